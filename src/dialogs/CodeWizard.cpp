#include "CodeWizard.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/base/Dispatcher.h"
#include "commands/AttributeValues.h"
#include "core/base/AppState.h"
#include "core/base/Helpers.h"
#include "core/base/MainWindow.h"
#include "core/help/Help.h"
#include "core/info/CopyToWorkDir.h"
#include "core/info/StatusWindows.h"
#include "core/pickers/Pickers.h"
#include "dialogs/CellText.h"
#include "dialogs/DialogHooks.h"
#include "documents/TagLibrary.h"
#include "dialogs/UrlBox.h"
#include "documents/DocWriter.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "core/base/PlainTextEditor.h"
#include "media/MediaHooks.h"
#include "sidepanel/SidePanelHooks.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"
#include "platform/WindowPlacement.h"

// ---------------------------------------------------------------------------
// The written tag

namespace WizardTag {

QList<Row> rowsOf(const QString &attributeList)
{
    QList<Row> rows;
    for (const TagLibrary::AttributeItem &a : TagLibrary::parseAttributeList(attributeList)) {
        // An empty item has nothing to write, and a value without a name
        // would give a tag no browser reads.
        if (a.name.isEmpty())
            continue;
        rows.append(Row{a.name.toUpper(), QString(), a.hasChoices ? a.choices : QStringList()});
    }
    return rows;
}

Picker pickerFor(const QString &choice)
{
    const QString c = choice.toLower();
    if (c == QLatin1String("(#rrggbb)"))
        return Picker::Color;
    if (c == QStringLiteral("(länk)"))
        return Picker::Link;
    if (c == QLatin1String("(ljudfil)"))
        return Picker::Sound;
    if (c == QLatin1String("(bild)"))
        return Picker::Picture;
    return Picker::None;
}

QString attributeText(const QList<Row> &rows)
{
    QString text;
    for (const Row &r : rows) {
        // An attribute left empty is left out: ISMAP="" alone would turn a
        // picture into a server-side map, WIDTH="" breaks its size.
        if (r.value.isEmpty())
            continue;
        const QString value = r.choices.contains(r.value) ? r.value.toUpper() : r.value;
        text += QLatin1Char(' ') + r.name.toUpper() + QLatin1Char('=') + quotedValue(value);
    }
    return text;
}

DocPieces tagPieces(const QString &entry, const QList<Row> &rows)
{
    if (entry.size() < 2)
        return {};
    const QString lower = entry.toLower();
    PieceRole role = PieceRole::Tag;
    if (lower == QLatin1String("<a>"))
        role = PieceRole::Link;
    else if (lower == QLatin1String("<img>"))
        role = PieceRole::Picture;
    const QString name = entry.mid(1, entry.size() - 2).toUpper();
    return {{PieceRole::Text, QStringLiteral("<")},
            {role, name + attributeText(rows)},
            {PieceRole::Text, QStringLiteral(">")}};
}

bool needsPlaceholderNotice(const QList<Row> &rows)
{
    return attributeText(rows).contains(QLatin1Char('('));
}

} // namespace WizardTag

// ---------------------------------------------------------------------------
// The value cells: the text, and a drop-down button where the library offers values

namespace {

// A value is one line without control characters, as the table dialog's
// cells are: what is pasted comes in so, and Backspace takes the whole
// character before the caret.
class ValueEditor : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->matches(QKeySequence::Paste)) {
            if (!isReadOnly())
                insert(asCellText(QGuiApplication::clipboard()->text()));
            event->accept();
            return;
        }
        const bool plain = !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
        if (event->key() == Qt::Key_Backspace && plain && !hasSelectedText() && cursorPosition() > 0) {
            const int caret = cursorPosition();
            const int from = int(lastCharacterStart(text().left(caret)));
            setSelection(from, caret - from);
            del();
            event->accept();
            return;
        }
        const QString typed = typedCellText(event);
        if (!typed.isEmpty()) {
            insert(typed);
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
};

class ValueCellDelegate : public QStyledItemDelegate {
public:
    ValueCellDelegate(CodeWizard *wizard, QObject *parent) : QStyledItemDelegate(parent), m_wizard(wizard) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *editor = new ValueEditor(parent);
        editor->setFrame(false);
        return editor;
    }
    // Dropped or pasted through the editor's own menu, text comes in
    // without passing its keys.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (const auto *line = qobject_cast<QLineEdit *>(editor))
            model->setData(index, asCellText(line->text()), Qt::EditRole);
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }

    static QRect buttonRect(const QRect &cell)
    {
        const int w = qMin(cell.height(), 22);
        return QRect(cell.right() - w + 1, cell.top(), w, cell.height());
    }
    // True when the point lies on the drop-down button of the cell.
    bool onButton(const QModelIndex &index, const QRect &cell, const QPoint &at) const
    {
        return hasButton(index) && buttonRect(cell).contains(at);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (!hasButton(index)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem text(option);
        const QRect button = buttonRect(option.rect);
        text.rect.setRight(button.left() - 1);
        QStyledItemDelegate::paint(painter, text, index);
        QStyle *style = option.widget ? option.widget->style() : QApplication::style();
        QStyleOptionButton b;
        b.rect = button;
        b.state = QStyle::State_Enabled | QStyle::State_Raised;
        b.palette = option.palette;
        style->drawControl(QStyle::CE_PushButtonBevel, &b, painter, option.widget);
        QStyleOption arrow;
        arrow.rect = button.adjusted(5, 5, -5, -5);
        arrow.state = QStyle::State_Enabled;
        arrow.palette = option.palette;
        style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, option.widget);
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        const QEvent::Type t = event->type();
        if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease || t == QEvent::MouseButtonDblClick) {
            const auto *me = static_cast<QMouseEvent *>(event);
            if (onButton(index, option.rect, me->position().toPoint())) {
                if (t == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton)
                    m_wizard->DBGrid1_ButtonClick(index.row());
                return true;
            }
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

    // Escape while a value is being typed hands the value in, then goes on
    // as the wizard's own Escape: what the user typed is thrown away only
    // after the wizard's question, never by the cell's own undoing.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *editor = qobject_cast<QWidget *>(object);
        if (editor && event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Cancel)) {
            Q_EMIT commitData(editor);
            Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
            m_wizard->reject();
            return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override
    {
        QRect r = option.rect;
        if (hasButton(index))
            r.setRight(buttonRect(option.rect).left() - 1);
        editor->setGeometry(r);
    }

private:
    bool hasButton(const QModelIndex &index) const
    {
        return index.column() == 1 && index.row() >= 0 && index.row() < m_wizard->GridData.size()
               && !m_wizard->GridData.at(index.row()).choices.isEmpty();
    }
    CodeWizard *m_wizard;
};

// Tab and Shift+Tab go from value to value, also while one is being typed:
// an attribute's name takes no text, and a letter typed on it would be lost.
// Past the first or the last value they leave the grid.
class AttributeGrid : public QTableWidget {
public:
    using QTableWidget::QTableWidget;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        if (action != MoveNext && action != MovePrevious)
            return QTableWidget::moveCursor(action, modifiers);
        const QModelIndex now = currentIndex();
        int row;
        if (!now.isValid())
            row = action == MoveNext ? 0 : rowCount() - 1;
        else if (action == MoveNext)
            row = now.column() == 0 ? now.row() : now.row() + 1;
        else
            row = now.row() - 1;
        if (row < 0 || row >= rowCount())
            return QModelIndex();
        return model()->index(row, 1);
    }
    // Tab in the last value (Shift+Tab in the first) hands it in and goes
    // on out of the grid, as it does when the value is not being typed.
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        const bool next = hint == QAbstractItemDelegate::EditNextItem;
        if ((next || hint == QAbstractItemDelegate::EditPreviousItem)
            && !moveCursor(next ? MoveNext : MovePrevious, Qt::NoModifier).isValid()) {
            QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
            QWidget::focusNextPrevChild(next);
            return;
        }
        QTableWidget::closeEditor(editor, hint);
    }
};

const QString Title = QStringLiteral("Kodguiden");

} // namespace

// ---------------------------------------------------------------------------
// The dialog

void CodeWizard::showModeless()
{
    ShowStatus(QStringLiteral("Laddar Kodguiden, vänta..."));
    CodeWizard *w = instance();
    HideStatus();
    if (!isLoaded() || existing() != w)
        return;
    w->bringForward();
}

void CodeWizard::bringForward()
{
    show();
    raise();
    activateWindow();
}

// Over the main window: a click on a document leaves it in front, and the
// keys typed into it stay out of the page.
CodeWizard::CodeWizard()
    : DefaultDialog(mainWindow())
{
    setWindowTitle(Title);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    Label1 = new QLabel(QStringLiteral("Html-koder"), this);
    TaggCombo = new QComboBox(this);
    TaggCombo->setToolTip(QStringLiteral("Välj den html-kod du vill infoga i dokumentet "));
    TaggCombo->setMaxVisibleItems(20);
    TaggCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    TaggCombo->setMinimumContentsLength(14);
    Label1->setBuddy(TaggCombo);
    Version = new QLabel(this);

    DBGrid1 = new AttributeGrid(0, 2, this);
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Attribut"), QStringLiteral("Värde")});
    DBGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->verticalHeader()->setVisible(false);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // A click on the selected cell edits it at once, not after the view's
    // wait for a double click: keys typed during that wait would start no
    // edit and be lost, and the editor opened late would take only the rest.
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);
    DBGrid1->setItemDelegateForColumn(1, new ValueCellDelegate(this, DBGrid1));
    DBGrid1->setMinimumSize(380, 240);
    DBGrid1->installEventFilter(this);
    DBGrid1->viewport()->installEventFilter(this);
    connect(DBGrid1, &QTableWidget::clicked, this, [this](const QModelIndex &index) {
        const bool startsEdit = index.isValid() && index == m_clickEdits;
        m_clickEdits = QPersistentModelIndex();
        if (startsEdit && index == DBGrid1->currentIndex())
            DBGrid1->edit(index);
    });

    // The values of one row, dropped down under its cell like a combo box's list.
    SubAttribs = new QListWidget(this);
    SubAttribs->setWindowFlags(Qt::Popup);
    SubAttribs->hide();

    Command1 = new QPushButton(QStringLiteral("Infoga"), this);
    Command1->setToolTip(QStringLiteral("Infoga vald html-kod på den plats där markören stod i ditt dokument "));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("Avbryt"), this);
    Command2->setToolTip(QStringLiteral("Avbryt denna funktion "));
    Command2->setAutoDefault(false);
    Command3 = new QPushButton(this);
    Command3->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    Command3->setToolTip(QStringLiteral("Visa mer hjälp om aktuell HTML-kod"));
    Command3->setAutoDefault(false);
    Command4 = new QPushButton(QStringLiteral("Ändra"), this);
    Command4->setToolTip(QStringLiteral("Ändra i listan med koder"));
    Command4->setAutoDefault(false);

    auto *top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addWidget(TaggCombo, 1);
    top->addWidget(Command3);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command4);
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Version);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);

    connect(TaggCombo, &QComboBox::currentIndexChanged, this, [this] { TaggCombo_Click(); });
    connect(DBGrid1, &QTableWidget::itemChanged, this, &CodeWizard::gridItemChanged);
    connect(SubAttribs, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        if (!SubAttribs->isVisible() || !item)
            return;
        SubAttribs->hide();
        SubAttribs_Click(m_dropRow, item->text());
    });
    connect(SubAttribs, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        if (!SubAttribs->isVisible() || !item)
            return;
        SubAttribs->hide();
        SubAttribs_Click(m_dropRow, item->text());
    });
    connect(Command1, &QPushButton::clicked, this, &CodeWizard::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &CodeWizard::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &CodeWizard::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &CodeWizard::Command4_Click);
    updateButtons();
}

CodeWizard::~CodeWizard()
{
    // The dialog's own destructor hides it, and a cell being edited then
    // hands in its text: the rows it would go to are gone by then.
    disconnect(DBGrid1, nullptr, this, nullptr);
}

void CodeWizard::Form_Load()
{
    std::optional<DocWriter> w = DocWriter::forActive(DocWriter::IfNone::Tell);
    if (!w) {
        unload();
        return;
    }
    if (w->editor()->text().isEmpty()) {
        msgBox(Title,
               QStringLiteral("Du kan inte infoga HTML-koder från Kodguiden innan grundkoderna för dokumentet har "
                              "skapats..."),
               MsgIcon::Exclamation);
        unload();
        return;
    }
    CodeLibFile = TagLibrary::path();
    if (fillTagList(true))
        TaggCombo_Click();
    // The marked value cell is where the user goes on: typed letters go into
    // it, and the arrows move between the rows, never to another tag.
    if (DBGrid1->rowCount() > 0)
        DBGrid1->setFocus();
}

bool CodeWizard::fillTagList(bool tellSkipped)
{
    {
        const QSignalBlocker block(TaggCombo);
        TaggCombo->clear();
    }
    Version->clear();
    const QFileInfo fi(CodeLibFile);
    m_libSize = fi.exists() ? fi.size() : -1;
    m_libModified = fi.exists() ? fi.lastModified() : QDateTime();
    if (!fi.isFile()) {
        msgBox(QStringLiteral("Datafil saknas"),
               QStringLiteral("Datafilen ") + CodeLibFile + QStringLiteral(" som innehåller kodbiblioteket saknas!"),
               MsgIcon::Exclamation);
        return false;
    }
    const std::optional<QStringList> lines = TagLibrary::readLines(CodeLibFile);
    if (!lines) {
        msgBox(QStringLiteral("Datafil saknas"),
               QStringLiteral("Datafilen ") + CodeLibFile
                   + QStringLiteral(" som innehåller kodbiblioteket kan inte läsas!"),
               MsgIcon::Exclamation);
        return false;
    }
    const TagLibrary::Survey s = TagLibrary::survey(*lines);
    Version->setText(s.version);
    {
        const QSignalBlocker block(TaggCombo);
        TaggCombo->addItems(s.entries);
        TaggCombo->setCurrentIndex(s.entries.isEmpty() ? -1 : 0);
    }
    const QString report = TagLibrary::skippedReport(s.skipped);
    if (s.entries.isEmpty()) {
        msgBox(Title,
               QStringLiteral("Kodbiblioteket ") + CodeLibFile + QStringLiteral(" innehåller inga html-koder.")
                   + (report.isEmpty() ? QString() : QStringLiteral("\n\n") + report),
               MsgIcon::Information);
    } else if (tellSkipped && !report.isEmpty()) {
        msgBox(Title,
               QStringLiteral("Allt i kodbiblioteket ") + CodeLibFile
                   + QStringLiteral(" kunde inte läsas in som det står:\n\n") + report,
               MsgIcon::Information);
    }
    return true;
}

void CodeWizard::TaggCombo_Click()
{
    SubAttribs->hide();
    TaggLoaded = false;
    GridData.clear();
    const QString entry = TaggCombo->currentText();
    std::optional<QString> line;
    if (!entry.isEmpty()) {
        if (const std::optional<QStringList> lines = TagLibrary::readLines(CodeLibFile))
            line = TagLibrary::findWizardLine(*lines, entry);
    }
    if (line)
        RunParser(TagLibrary::attributeList(*line).value_or(QString()));
    else
        LoadGridTaggs(0);
    TaggLoaded = line.has_value();
    updateButtons();
}

void CodeWizard::RunParser(const QString &attributeList)
{
    GridData = WizardTag::rowsOf(attributeList);
    LoadGridTaggs(int(GridData.size()));
}

void CodeWizard::LoadGridTaggs(int rows)
{
    const QSignalBlocker block(DBGrid1);
    DBGrid1->clearContents();
    DBGrid1->setRowCount(rows);
    for (int r = 0; r < rows && r < GridData.size(); ++r) {
        auto *name = new QTableWidgetItem(GridData.at(r).name);
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        DBGrid1->setItem(r, 0, name);
        auto *value = new QTableWidgetItem(GridData.at(r).value);
        value->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        DBGrid1->setItem(r, 1, value);
    }
    if (rows > 0)
        DBGrid1->setCurrentCell(0, 1);
}

void CodeWizard::gridItemChanged(QTableWidgetItem *item)
{
    if (!TaggLoaded || !item || item->column() != 1 || item->row() >= GridData.size())
        return;
    GridData[item->row()].value = item->text();
}

void CodeWizard::setValue(int row, const QString &value)
{
    if (row < 0 || row >= GridData.size())
        return;
    GridData[row].value = value;
    if (QTableWidgetItem *item = DBGrid1->item(row, 1)) {
        const QSignalBlocker block(DBGrid1);
        item->setText(value);
    }
}

void CodeWizard::setCurrentValue(const QString &value)
{
    setValue(DBGrid1->currentRow(), value);
}

void CodeWizard::DBGrid1_ButtonClick(int row)
{
    if (!TaggLoaded || row < 0 || row >= GridData.size() || GridData.at(row).choices.isEmpty())
        return;
    m_dropRow = row;
    DBGrid1->setCurrentCell(row, 1);
    SubAttribs->clear();
    SubAttribs->addItems(GridData.at(row).choices);
    SubAttribs->setCurrentRow(0);
    const QRect cell = DBGrid1->visualRect(DBGrid1->model()->index(row, 1));
    const int visible = int(qMin<qsizetype>(GridData.at(row).choices.size(), 12));
    const int height = visible * qMax(SubAttribs->sizeHintForRow(0), 16) + 2 * SubAttribs->frameWidth() + 2;
    SubAttribs->setGeometry(QRect(DBGrid1->viewport()->mapToGlobal(cell.bottomLeft()),
                                  QSize(qMax(cell.width(), 120), height)));
    SubAttribs->show();
    SubAttribs->raise();
    SubAttribs->setFocus();
}

void CodeWizard::SubAttribs_Click(int row, const QString &entry)
{
    if (!TaggLoaded || row < 0 || row >= GridData.size())
        return;
    DBGrid1->setCurrentCell(row, 1);
    AppState &st = state();
    // The list goes before a picker opens over the wizard.
    SubAttribs->hide();
    switch (WizardTag::pickerFor(entry)) {
    case WizardTag::Picker::Color: {
        // A picker left loaded from an earlier use would keep its last colour.
        st.ChosenColor = NoColorChosen;
        Colorpalett::showModal();
        if (!st.ChosenColor.isEmpty() && st.ChosenColor != NoColorChosen)
            setValue(row, QLatin1Char('#') + st.ChosenColor);
        break;
    }
    case WizardTag::Picker::Link: {
        // Closed without an insert, the link dialog leaves the row as it was.
        UrlBox *box = UrlBox::instance();
        box->Frame1->setEnabled(false);
        // The row that asked stays in sight beside the dialog.
        const QRect asking = DBGrid1->visualRect(DBGrid1->model()->index(row, 0))
                                 .united(DBGrid1->visualRect(DBGrid1->model()->index(row, 1)));
        WindowPlacement::placeBeside(box, DBGrid1->viewport(), asking);
        st.DialogAnswer = 0;
        QPointer<CodeWizard> self(this);
        UrlBox::askAddress(this, [self, row](const QString &address) {
            if (self)
                self->setValue(row, address);
        });
        if (self)
            bringForward();
        break;
    }
    case WizardTag::Picker::Sound: {
        FileDialogRequest request;
        request.title = QStringLiteral("Välj ljudfil:");
        request.filter = QStringLiteral("Ljud (*.wav;*.mid;*.au)|*.wav;*.mid;*.au");
        const std::optional<QString> file = Services::fileDialogs().openFile(request);
        if (!file || file->isEmpty())
            break;
        setValue(row, fileAddress(CopyToWorkDir(folderPart(*file), fileNamePart(*file))));
        break;
    }
    case WizardTag::Picker::Picture: {
        // The picture dialog puts the picture's name into the current row itself.
        QPointer<CodeWizard> self(this);
        dialogHooks().pickPictureForWizard();
        if (self)
            bringForward();
        break;
    }
    case WizardTag::Picker::None:
        setValue(row, entry);
        break;
    }
}

void CodeWizard::Command1_Click()
{
    if (!TaggLoaded)
        return;
    // A value still being typed counts: leaving its editor puts it in the row.
    if (DBGrid1->viewport()->isAncestorOf(QApplication::focusWidget()))
        DBGrid1->setFocus();
    std::optional<DocWriter> w = DocWriter::forActive();
    if (!w)
        return;
    hide();
    w->write(WizardTag::tagPieces(TaggCombo->currentText(), GridData));
    if (WizardTag::needsPlaceholderNotice(GridData))
        msgBox(QStringLiteral("Viktigt om infogad kod"),
               QStringLiteral("De attribut som står innanför paranteser i infogad html-kod, måste ersättas manuellt "
                              "av dig för att html-koden skall fungera korrekt!"),
               MsgIcon::Information);
    Form1 *doc = w->document();
    unload();
    if (doc)
        doc->Text1->setFocus();
}

void CodeWizard::Command2_Click()
{
    close();
}

std::optional<DiscardQuestion> CodeWizard::discardQuestion() const
{
    for (const WizardTag::Row &row : GridData) {
        if (!row.value.isEmpty())
            return DiscardQuestion{QStringLiteral("STÄNG KODGUIDEN"),
                                   QStringLiteral("Attributens värden har inte infogats i dokumentet.\n\n"
                                                  "Vill du stänga Kodguiden och radera värdena?")};
    }
    return std::nullopt;
}

void CodeWizard::Command3_Click()
{
    const QString entry = TaggCombo->currentText();
    if (entry.size() >= 2)
        ShowHelpKey(entry.mid(1, entry.size() - 2));
}

void CodeWizard::Command4_Click()
{
    if (CodeLibFile.isEmpty())
        CodeLibFile = TagLibrary::path();
    if (!QFileInfo(CodeLibFile).isFile()) {
        msgBox(QStringLiteral("Fil saknas"),
               QStringLiteral("Filen ") + CodeLibFile + QStringLiteral(" med koder saknas!"), MsgIcon::Exclamation);
        return;
    }
    QPointer<CodeWizard> self(this);
    if (EditListFile(CodeLibFile) && self)
        reloadLibrary();
}

void CodeWizard::reloadLibrary()
{
    const QString entry = TaggCombo->currentText();
    const QList<WizardTag::Row> before = GridData;
    if (!fillTagList(true)) {
        TaggCombo_Click();
        return;
    }
    const int at = TaggCombo->findText(entry);
    if (at >= 0) {
        const QSignalBlocker block(TaggCombo);
        TaggCombo->setCurrentIndex(at);
    }
    TaggCombo_Click();
    if (at < 0)
        return;
    // What the user filled in stays where the attribute is still offered.
    for (int r = 0; r < GridData.size(); ++r) {
        for (const WizardTag::Row &old : before) {
            if (old.name == GridData.at(r).name && !old.value.isEmpty()) {
                setValue(r, old.value);
                break;
            }
        }
    }
}

void CodeWizard::updateButtons()
{
    Command1->setEnabled(TaggLoaded);
    Command3->setEnabled(!TaggCombo->currentText().isEmpty());
}

void CodeWizard::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || CodeLibFile.isEmpty())
        return;
    const QFileInfo fi(CodeLibFile);
    const qint64 size = fi.exists() ? fi.size() : -1;
    const QDateTime modified = fi.exists() ? fi.lastModified() : QDateTime();
    if (size != m_libSize || modified != m_libModified)
        reloadLibrary();
}

bool CodeWizard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *me = static_cast<QMouseEvent *>(event);
        const QPoint at = me->position().toPoint();
        const QModelIndex index = DBGrid1->indexAt(at);
        const auto *cells = static_cast<const ValueCellDelegate *>(DBGrid1->itemDelegateForColumn(1));
        const bool onButton = cells->onButton(index, DBGrid1->visualRect(index), at);
        m_clickEdits = me->button() == Qt::LeftButton && !onButton && index.isValid()
                               && index == DBGrid1->currentIndex()
                               && DBGrid1->selectionModel()->isSelected(index)
                           ? QPersistentModelIndex(index)
                           : QPersistentModelIndex();
    }
    // A letter made with a dead key or a compose key, typed on a cell that
    // is not being edited yet, starts the edit as a typed key does and goes
    // into it: the view would open the editor without it.
    if (watched == DBGrid1 && event->type() == QEvent::InputMethod) {
        auto *ime = static_cast<QInputMethodEvent *>(event);
        const QModelIndex index = DBGrid1->currentIndex();
        if (!ime->commitString().isEmpty() && index.isValid() && !DBGrid1->indexWidget(index)
            && (index.flags() & Qt::ItemIsEditable)) {
            DBGrid1->edit(index);
            if (QWidget *editor = DBGrid1->indexWidget(index)) {
                QApplication::sendEvent(editor->focusProxy() ? editor->focusProxy() : editor, ime);
                return true;
            }
        }
    }
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The keyboard's way to the values: F4 or Alt+Down, as in a combo box.
        if (key->key() == Qt::Key_F4 || (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier))) {
            DBGrid1_ButtonClick(DBGrid1->currentRow());
            return true;
        }
        // Pasted on a value cell not being edited, the clipboard's text
        // becomes the value, as a typed letter begins a new one; the view
        // itself pastes nothing.
        const QModelIndex index = DBGrid1->currentIndex();
        if (key->matches(QKeySequence::Paste) && index.isValid() && !DBGrid1->indexWidget(index)
            && (index.flags() & Qt::ItemIsEditable)) {
            DBGrid1->edit(index);
            if (QWidget *editor = DBGrid1->indexWidget(index)) {
                QApplication::sendEvent(editor->focusProxy() ? editor->focusProxy() : editor, key);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CodeWizard::closeEvent(QCloseEvent *event)
{
    SubAttribs->hide();
    DefaultDialog::closeEvent(event);
}

void registerCodeWizardCommands()
{
    Dispatcher::registerCommand(QStringLiteral("Kodguiden"), [](CommandTool *) { CodeWizard::showModeless(); });
    // The picture dialog answers the wizard's "(bild)" rows with the
    // picture's name (or path): the row gets it as an address, as a picked
    // sound does.
    const auto intoCurrentRow = [](const QString &picture) {
        if (CodeWizard *w = CodeWizard::existing())
            w->setCurrentValue(fileAddress(picture));
    };
    mediaHooks().writeCodeWizardCell = intoCurrentRow;
    sidePanelHooks().showCodeWizard = [] { CodeWizard::showModeless(); };
}
