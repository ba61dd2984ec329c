/*
 * The table dialog: eight lists and four text fields set the table's attributes, a grid holds the
 * cell texts, and "Infoga" builds a TableWriter::Table from the controls and writes its pieces
 * into the active document. Text reaches a cell by typing into the grid (CellGrid hands keys to
 * Grid1_KeyPress), through the input box, or through the link and picture dialogs; for those,
 * beginCellRequest sets m_waitsForCell, and the hooks set in registerTableboxCommands let the
 * picture dialog write into the current cell. The border width chosen in the list also sets how
 * thick LineDelegate draws the cell borders, through m_lineWidth. Reset chooses list entries by
 * their index, so it needs the lists that Form_Load fills.
 */
#include "dialogs/Tablebox.h"

#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <functional>

#include "core/base/Dispatcher.h"
#include "core/base/AppState.h"
#include "core/base/Helpers.h"
#include "core/help/Help.h"
#include "core/info/CopyToWorkDir.h"
#include "core/info/StatusWindows.h"
#include "core/pickers/Pickers.h"
#include "core/base/MainWindow.h"
#include "dialogs/CellText.h"
#include "dialogs/DialogHooks.h"
#include "dialogs/UrlBox.h"
#include "documents/DocWriter.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "media/MediaHooks.h"
#include "platform/Controls.h"
#include "platform/PathLabel.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"
#include "platform/WindowPlacement.h"

namespace {

// The grid takes typed characters into the current cell rather than into an
// editor of its own, and tells the dialog of double-clicks and the right button.
class CellGrid : public QTableWidget {
public:
    explicit CellGrid(QWidget *parent) : QTableWidget(parent)
    {
        // A view that edits nothing itself gets no text from the input
        // method, and the letters made with dead keys would be lost.
        setAttribute(Qt::WA_InputMethodEnabled);
    }
    // Called with the text to append to the current cell, or with an empty text and true for
    // Backspace. The three callbacks are called without a check, so the dialog sets all of them
    // before the grid gets any event.
    std::function<void(const QString &typed, bool backspace)> onKey;
    std::function<void()> onDoubleClick;
    std::function<void()> onRightButton;

protected:
    // The order matters: Ctrl+Tab, then Enter, Backspace, Paste and keys with a text; only what is
    // left reaches the view.
    void keyPressEvent(QKeyEvent *event) override
    {
        const int key = event->key();
        const bool tab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
        if (tab && (event->modifiers() & Qt::ControlModifier)) {
            // Ctrl+Tab leaves the grid wherever the current cell is.
            QWidget::focusNextPrevChild(key == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
            return;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Not typed: a line break in a cell would break the table's
            // lines. Enter goes on to the next cell (Shift+Enter back) while
            // the user fills the grid, as in the desktop's table editors;
            // "Infoga" writes the table.
            stepCell(!(event->modifiers() & Qt::ShiftModifier));
            return;
        }
        // Tab and Escape carry a text of their own ("\t", "\x1b"), so without this flag they would
        // be typed into the cell instead of moving.
        const bool moves = tab || key == Qt::Key_Escape;
        if (!moves && key == Qt::Key_Backspace) {
            onKey(QString(), true);
            return;
        }
        if (!moves && event->matches(QKeySequence::Paste)) {
            // The clipboard text is appended as it stands; setCellText then makes it one line.
            onKey(QGuiApplication::clipboard()->text(), false);
            return;
        }
        // A key with a text is the cell's, also one that types nothing
        // (Delete, Ctrl+Z): the view would move or select on it.
        if (!moves && !event->text().isEmpty()) {
            onKey(typedCellText(event), false);
            return;
        }
        QTableWidget::keyPressEvent(event);
    }
    // Letters made with a dead key or a compose key come as the input
    // method's committed text, not as key presses: they are typed too.
    void inputMethodEvent(QInputMethodEvent *event) override
    {
        if (!event->commitString().isEmpty())
            onKey(event->commitString(), false);
        event->accept();
    }
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override
    {
        // Reporting the input method as enabled lets it send committed text even though no editor
        // is ever open.
        if (query == Qt::ImEnabled)
            return isEnabled();
        return QTableWidget::inputMethodQuery(query);
    }
    // Row by row; the first and the last cell are as far as it goes.
    void stepCell(bool forward)
    {
        // Steps through the cells as one row-by-row index. In a 3×2 grid, (1,1) forward gives
        // 1*2+1+1 = 4, which is cell (2,0); on the last cell (2,1), 6 is bounded to 5 and the cell
        // stays. With no current cell it goes to (0,0).
        const int rows = rowCount();
        const int columns = columnCount();
        if (rows <= 0 || columns <= 0)
            return;
        int at = 0;
        if (currentRow() >= 0 && currentColumn() >= 0)
            at = qBound(0, currentRow() * columns + currentColumn() + (forward ? 1 : -1), rows * columns - 1);
        setCurrentCell(at / columns, at % columns);
    }
    // Tab goes from cell to cell and on out of the grid after its last cell
    // (Shift+Tab before its first), as in the desktop's own tables.
    bool focusNextPrevChild(bool next) override
    {
        const int row = currentRow();
        const int column = currentColumn();
        // Forward with no current cell or on the last cell, and backward on the first cell or with
        // none, focus leaves the grid; anywhere else the view moves one cell.
        const bool atTheEdge = next ? row < 0 || (row == rowCount() - 1 && column == columnCount() - 1)
                                    : row <= 0 && column <= 0;
        return atTheEdge ? QWidget::focusNextPrevChild(next) : QTableWidget::focusNextPrevChild(next);
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        // Handled as a press first, so the clicked cell becomes current before the dialog works on
        // the current cell.
        QTableWidget::mousePressEvent(event);
        onDoubleClick();
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // The press never reaches the view, so the current cell stays where it was and the delete
        // question is about that cell, not the one clicked.
        if (event->button() == Qt::RightButton) {
            onRightButton();
            return;
        }
        QTableWidget::mousePressEvent(event);
    }
};

// Cell borders drawn as wide as the table's border will be.
class LineDelegate : public QStyledItemDelegate {
public:
    // width points at the dialog's m_lineWidth and is read at each paint, so a new width needs
    // only a repaint.
    LineDelegate(QObject *parent, const int *width) : QStyledItemDelegate(parent), m_width(width) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        QPen pen(option.palette.color(QPalette::Mid));
        pen.setWidth(*m_width);
        pen.setJoinStyle(Qt::MiterJoin);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        const int half = *m_width / 2;
        // The rectangle is pulled in by half the pen width, plus one pixel on the right and bottom
        // for an odd width: width 3 gives adjusted(1, 1, -2, -2), width 4 gives adjusted(2, 2, -2,
        // -2).
        painter->drawRect(option.rect.adjusted(half, half, -half - (*m_width % 2), -half - (*m_width % 2)));
        painter->restore();
    }

private:
    const int *m_width;
};

// Not editable, so only the entries the list holds can be chosen.
QComboBox *makeList(const QString &tip, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setEditable(false);
    c->setToolTip(tip);
    return c;
}

} // namespace

void Tablebox::showModeless()
{
    Tablebox *w = instance();
    w->show();
    w->raise();
    w->activateWindow();
}

bool Tablebox::waitsForCell()
{
    // Read through existing(), not through instance() as showModeless does; false when existing()
    // gives none.
    const Tablebox *t = existing();
    return t && t->m_waitsForCell;
}

Tablebox::Tablebox()
    : DefaultDialog(mainWindow())
{
    setWindowTitle(QStringLiteral("Kolumn-meny"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(false);

    auto *intro = new QLabel(
        QStringLiteral("Denna meny skapar kolumner, som kan innehålla länkar, bilder eller vanlig text. Ange antal "
                       "rader och kolumner, fyll i cellerna genom att skriva direkt i dem eller med knapparna under "
                       "tabellen, och tryck sedan på Infoga."),
        this);
    intro->setWordWrap(true);

    Rowsar = makeList(QStringLiteral("Antal rader vertikalt"), this);
    Colsar = makeList(QStringLiteral("Antal rader horisontalt"), this);
    AlignType = makeList(QStringLiteral("Tabellens placering i hemsidan"), this);
    ColAlign = makeList(QStringLiteral("Placering av innehållet i kolumnen"), this);
    BordWidth = makeList(QStringLiteral("Tjockleken på tabellens ramar"), this);
    RViddProc = makeList(QStringLiteral("Tabellens totala vidd"), this);
    CellSpac = makeList(QStringLiteral("Utrymmet utanför cellramarna"), this);
    CellPadd = makeList(QStringLiteral("Utrymme mellan innehållet i cellen samt cellramarna"), this);
    ColorLight = new QLineEdit(this);
    ColorDark = new QLineEdit(this);
    BgColor = new QLineEdit(this);
    BgPic = new QLineEdit(this);
    {
        QPalette p = BgColor->palette();
        p.setColor(QPalette::Text, Qt::white);
        BgColor->setPalette(p);
    }
    Command4 = makeButton(QStringLiteral("..."), QStringLiteral("Visa lista med färger"), this);
    Command5 = makeButton(QStringLiteral("..."), QStringLiteral("Visa lista med färger"), this);
    Command6 = makeButton(QStringLiteral("..."), QStringLiteral("Visa lista med färger"), this);
    Command7 = makeButton(QStringLiteral("..."), QStringLiteral("Visa lista med bilder"), this);
    for (QPushButton *b : {Command4, Command5, Command6, Command7})
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
    for (QLineEdit *e : {ColorLight, ColorDark, BgColor, BgPic})
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 10);

    auto *settings = new QGridLayout;
    // Each settings pair takes two grid columns: the label, whose buddy the field is, at column,
    // and the field (with its button beside it, if any) at column + 1. Three pairs side by side
    // fill columns 0 to 5, and only the last field column stretches.
    const auto addRow = [settings](int row, int column, const QString &label, QWidget *field, QWidget *button) {
        auto *l = new QLabel(label);
        l->setBuddy(field);
        settings->addWidget(l, row, column);
        if (button) {
            auto *pair = new QHBoxLayout;
            pair->addWidget(field, 1);
            pair->addWidget(button);
            settings->addLayout(pair, row, column + 1);
        } else {
            settings->addWidget(field, row, column + 1);
        }
    };
    addRow(0, 0, QStringLiteral("Antal rader:"), Rowsar, nullptr);
    addRow(1, 0, QStringLiteral("Antal kolumner:"), Colsar, nullptr);
    addRow(2, 0, QStringLiteral("Placera i hemsida:"), AlignType, nullptr);
    addRow(3, 0, QStringLiteral("Innehåll i kolumn:"), ColAlign, nullptr);
    addRow(0, 2, QStringLiteral("Ramtjocklek:"), BordWidth, nullptr);
    addRow(1, 2, QStringLiteral("Tabellvidd:"), RViddProc, nullptr);
    addRow(2, 2, QStringLiteral("Cellutrymme:"), CellSpac, nullptr);
    addRow(3, 2, QStringLiteral("Cellfyllnad:"), CellPadd, nullptr);
    addRow(0, 4, QStringLiteral("Ljus ramfärg:"), ColorLight, Command4);
    addRow(1, 4, QStringLiteral("Mörk ramfärg:"), ColorDark, Command5);
    addRow(2, 4, QStringLiteral("Bakgrundsfärg:"), BgColor, Command6);
    addRow(3, 4, QStringLiteral("Bakgrundsbild:"), BgPic, Command7);
    settings->setColumnStretch(5, 1);

    auto *cells = new CellGrid(this);
    Grid1 = cells;
    Grid1->setToolTip(QStringLiteral("Skriv in värde direkt eller använd någon av knapparna nedan"));
    // No cell editor ever opens: every change comes through onKey or the buttons.
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->setShowGrid(false);
    Grid1->setWordWrap(true);
    // The built-in grid lines are off, so the delegate's borders are the only lines shown.
    Grid1->setItemDelegate(new LineDelegate(Grid1, &m_lineWidth));
    Grid1->setMinimumSize(480, 200);
    cells->onKey = [this](const QString &typed, bool backspace) { Grid1_KeyPress(typed, backspace); };
    cells->onDoubleClick = [this] { Grid1_DblClick(); };
    cells->onRightButton = [this] { Grid1_RightButton(); };

    CellFrame = new QGroupBox(QStringLiteral("Infoga i celler"), this);
    SSCommand1 = makeButton(QStringLiteral("&Text"), QStringLiteral("Lägg till text i markerad cell"), CellFrame);
    Command3D3 = makeButton(QStringLiteral("&Länk"), QStringLiteral("Lägg till en länk i markerad cell"), CellFrame);
    Command3D5 = makeButton(QStringLiteral("JPG-bild"), QStringLiteral("Lägg till bild i markerad cell"), CellFrame);
    SSCommand3 = makeButton(QStringLiteral("GIF-bild"), QStringLiteral("Lägg till bild i markerad cell"), CellFrame);
    auto *cellButtons = new QHBoxLayout(CellFrame);
    for (QPushButton *b : {SSCommand1, Command3D3, Command3D5, SSCommand3})
        cellButtons->addWidget(b);
    SSCommand2 = makeButton(QStringLiteral("Radera cell"), QString(), this);
    ResetValues = makeButton(QStringLiteral("Nollställ allt"), QString(), this);

    TemplateFrame = new QGroupBox(QStringLiteral("Mallar"), this);
    Command2 = makeButton(QStringLiteral("Hämta"), QStringLiteral("Läs in en tidigare sparad tabell"), TemplateFrame);
    Command1 = makeButton(QStringLiteral("Spara"), QStringLiteral("Spara tabell för att använda den igen"), TemplateFrame);
    Command3 = makeButton(QStringLiteral("Radera"), QStringLiteral("Radera sparad tabell"), TemplateFrame);
    auto *mallLabel = new QLabel(QStringLiteral("Mallfil:"), TemplateFrame);
    // The template's path, shortened in the middle where it is too long:
    // the dialog keeps its width.
    Mallfil = new PathLabel(TemplateFrame);
    auto *templates = new QGridLayout(TemplateFrame);
    templates->addWidget(Command2, 0, 0);
    templates->addWidget(Command1, 0, 1);
    templates->addWidget(Command3, 0, 2);
    templates->addWidget(mallLabel, 1, 0);
    templates->addWidget(Mallfil, 1, 1, 1, 2);

    auto *middle = new QHBoxLayout;
    middle->addWidget(CellFrame);
    middle->addWidget(SSCommand2, 0, Qt::AlignBottom);
    middle->addWidget(ResetValues, 0, Qt::AlignBottom);
    middle->addStretch(1);
    middle->addWidget(TemplateFrame);

    Command3D4 = makeButton(QStringLiteral("&Infoga"), QString(), this);
    Command3D2 = makeButton(QStringLiteral("&Stäng"), QString(), this);
    Command28 = makeButton(QStringLiteral("?"), QStringLiteral("Mer information..."), this);
    // Enter in a field inserts the table (in the grid it goes to the next
    // cell); on a button it clicks that button.
    Command3D4->setDefault(true);
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(true);
    auto *closing = new QHBoxLayout;
    closing->addWidget(Command28);
    closing->addStretch(1);
    closing->addWidget(Command3D4);
    closing->addWidget(Command3D2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(settings);
    layout->addWidget(Grid1, 1);
    layout->addLayout(middle);
    layout->addLayout(closing);
    resize(820, 600);

    // These handlers run only when the index really changes; that is why Reset calls
    // BordWidth_Click itself.
    connect(Rowsar, &QComboBox::currentIndexChanged, this, [this](int) { Rowsar_Click(); });
    connect(Colsar, &QComboBox::currentIndexChanged, this, [this](int) { Colsar_Click(); });
    connect(BordWidth, &QComboBox::currentIndexChanged, this, [this](int) { BordWidth_Click(); });
    connect(SSCommand1, &QPushButton::clicked, this, &Tablebox::SSCommand1_Click);
    connect(SSCommand2, &QPushButton::clicked, this, &Tablebox::SSCommand2_Click);
    connect(Command3D3, &QPushButton::clicked, this, &Tablebox::Command3D3_Click);
    connect(Command3D5, &QPushButton::clicked, this, &Tablebox::Command3D5_Click);
    connect(SSCommand3, &QPushButton::clicked, this, &Tablebox::SSCommand3_Click);
    connect(Command4, &QPushButton::clicked, this, &Tablebox::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Tablebox::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Tablebox::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &Tablebox::Command7_Click);
    connect(ResetValues, &QPushButton::clicked, this, &Tablebox::Reset);
    connect(Command3D4, &QPushButton::clicked, this, &Tablebox::Command3D4_Click);
    connect(Command3D2, &QPushButton::clicked, this, &Tablebox::Command3D2_Click);
    connect(Command28, &QPushButton::clicked, this, &Tablebox::Command28_Click);
    connect(Command1, &QPushButton::clicked, this, &Tablebox::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Tablebox::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Tablebox::Command3_Click);
}

// ---------------------------------------------------------------------------
// Loading and the lists

void Tablebox::Form_Load()
{
    // Entry i - 1 holds the number i, so index 99 is "100" and index 0 is "1".
    for (int i = 1; i <= 100; ++i) {
        const QString n = QString::number(i);
        for (QComboBox *c : {Rowsar, Colsar, CellSpac, CellPadd, RViddProc})
            c->addItem(n);
    }
    for (int i = 0; i <= 10; ++i)
        BordWidth->addItem(QString::number(i));
    for (QComboBox *c : {AlignType, ColAlign})
        c->addItems({QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")});
    Reset();
    Grid1->setColumnWidth(0, ColumnWidth);
}

void Tablebox::Reset()
{
    Rowsar->setCurrentIndex(0);
    Colsar->setCurrentIndex(0);
    BordWidth->setCurrentIndex(0);
    // Index 1 is "Center".
    AlignType->setCurrentIndex(1);
    ColAlign->setCurrentIndex(0);
    CellSpac->setCurrentIndex(0);
    CellPadd->setCurrentIndex(0);
    for (QLineEdit *e : {ColorLight, ColorDark, BgColor, BgPic})
        e->clear();
    Mallfil->clear();
    // Set directly, because Rowsar and Colsar may already be at "1" and then their handlers would
    // not run.
    Grid1->setRowCount(1);
    Grid1->setColumnCount(1);
    setCurrentCellText(QString());
    // Index 99 is a table width of "100" percent.
    RViddProc->setCurrentIndex(99);
    BordWidth->setCurrentIndex(1);
    // The lists' own handlers ran only where the choice changed.
    BordWidth_Click();
}

void Tablebox::SetColBredd()
{
    for (int c = 0; c < Grid1->columnCount(); ++c)
        Grid1->setColumnWidth(c, ColumnWidth);
}

void Tablebox::Rowsar_Click()
{
    // toInt gives 0 for an empty text or one that is not a number; qMax keeps at least one row.
    Grid1->setRowCount(qMax(1, Rowsar->currentText().toInt()));
    SetColBredd();
}

void Tablebox::Colsar_Click()
{
    // Likewise at least one column for any text.
    Grid1->setColumnCount(qMax(1, Colsar->currentText().toInt()));
    SetColBredd();
}

void Tablebox::BordWidth_Click()
{
    const int width = BordWidth->currentText().toInt();
    // A border of "0" still draws 1-pixel cell lines, so the cells stay visible; "3" draws 3
    // pixels.
    m_lineWidth = width <= 0 ? 1 : width;
    Grid1->viewport()->update();
}

int Tablebox::gridLineWidth() const
{
    return m_lineWidth;
}

// ---------------------------------------------------------------------------
// Cells

QString Tablebox::cellText(int row, int column) const
{
    const QTableWidgetItem *item = Grid1->item(row, column);
    // A cell never written has no item and reads as empty.
    return item ? item->text() : QString();
}

void Tablebox::setCellText(int row, int column, const QString &text)
{
    // A position outside the grid is ignored.
    if (row < 0 || column < 0 || row >= Grid1->rowCount() || column >= Grid1->columnCount())
        return;
    // Whatever way it comes (typed, pasted, the input box, a template
    // saved before), the cell holds one line without control characters.
    const QString line = asCellText(text);
    if (QTableWidgetItem *item = Grid1->item(row, column))
        item->setText(line);
    else
        Grid1->setItem(row, column, new QTableWidgetItem(line));
}

QString Tablebox::currentCellText() const
{
    // With no current cell (-1), cell (0,0) is used; setCurrentCellText and fillCurrentRow do the
    // same.
    return cellText(qMax(0, Grid1->currentRow()), qMax(0, Grid1->currentColumn()));
}

void Tablebox::setCurrentCellText(const QString &text)
{
    setCellText(qMax(0, Grid1->currentRow()), qMax(0, Grid1->currentColumn()), text);
}

void Tablebox::fillCurrentRow()
{
    // Gives the current row the height FilledRowHeight, with room for wrapped text.
    Grid1->setRowHeight(qMax(0, Grid1->currentRow()), FilledRowHeight);
}

void Tablebox::Grid1_DblClick()
{
    SSCommand1_Click();
}

void Tablebox::SSCommand1_Click()
{
    // The input box waits while events keep running, so the dialog may be gone when it returns;
    // self is checked before any member is touched. An empty answer leaves the cell as it was, so
    // this box never clears a cell; "Radera cell" does.
    QPointer<Tablebox> self(this);
    const QString answer =
        inputBox(QStringLiteral("Mata in text för denna kolumn:"), QStringLiteral("Ny text"), currentCellText());
    if (!self || answer.isEmpty())
        return;
    setCurrentCellText(answer);
    fillCurrentRow();
}

void Tablebox::Grid1_KeyPress(const QString &typed, bool backspace)
{
    QString text = currentCellText();
    if (backspace) {
        // Backspace in an empty cell does nothing.
        if (text.isEmpty())
            return;
        text.truncate(lastCharacterStart(text));
    } else {
        text += typed;
    }
    setCurrentCellText(text);
}

void Tablebox::Grid1_RightButton()
{
    SSCommand2_Click();
}

void Tablebox::SSCommand2_Click()
{
    QPointer<Tablebox> self(this);
    // The question shows the cell's text, and No is the default answer.
    const int answer = msgBox(QStringLiteral("RADERA TEXT I KOLUMN"),
                              QStringLiteral("Vill du radera denna text? \n\n") + currentCellText(),
                              MsgIcon::Information, MsgButtons::YesNo, Answer::No);
    if (self && answer == Answer::Yes)
        setCurrentCellText(QString());
}

// Sets the column widths and the row height before the request, and marks the dialog as waiting,
// so the picture dialog's answer reaches the current cell through writeTableCell.
void Tablebox::beginCellRequest()
{
    SetColBredd();
    fillCurrentRow();
    m_waitsForCell = true;
}

void Tablebox::Command3D3_Click()
{
    beginCellRequest();
    state().DialogAnswer = 0;
    // The cell that asked stays in sight beside the link dialog.
    const QModelIndex cell = Grid1->model()->index(qMax(0, Grid1->currentRow()), qMax(0, Grid1->currentColumn()));
    Grid1->scrollTo(cell);
    // Placed beside the part of the cell that is visible in the viewport, after scrolling it into
    // sight.
    WindowPlacement::placeBeside(UrlBox::instance(), Grid1->viewport(),
                                 Grid1->visualRect(cell).intersected(Grid1->viewport()->rect()));
    UrlBox::showModeless();
    QCoreApplication::processEvents();
}

void Tablebox::Command3D5_Click()
{
    beginCellRequest();
    dialogHooks().showPictureDialog(QStringLiteral("*.jpg"), true);
    QCoreApplication::processEvents();
}

void Tablebox::SSCommand3_Click()
{
    beginCellRequest();
    dialogHooks().showPictureDialog(QStringLiteral("*.gif"), false);
    QCoreApplication::processEvents();
}

// ---------------------------------------------------------------------------
// Colours and the background picture

void Tablebox::pickColor(QLineEdit *box)
{
    // The palette runs modally and leaves its choice in state().ChosenColor; NoColorChosen, an
    // empty choice or a closed dialog leaves the field unchanged.
    QPointer<Tablebox> self(this);
    Colorpalett::showModal();
    const QString chosen = state().ChosenColor;
    if (!self || chosen == NoColorChosen || chosen.isEmpty())
        return;
    box->setText(chosen);
    QPalette p = box->palette();
    // The field's text is painted in the colour it names, as a sample.
    p.setColor(QPalette::Text, RichEdit::toQColor(HexColorToLong(chosen)));
    box->setPalette(p);
}

void Tablebox::Command4_Click()
{
    pickColor(ColorLight);
}

void Tablebox::Command5_Click()
{
    pickColor(ColorDark);
}

void Tablebox::Command6_Click()
{
    pickColor(BgColor);
}

void Tablebox::Command7_Click()
{
    QPointer<Tablebox> self(this);
    AppState &st = state();
    // Cleared first, so a choice left from an earlier call is not taken for this one's answer.
    st.ChosenPath.clear();
    st.ChosenFile.clear();
    dialogHooks().chooseBackgroundPicture();
    if (!self || st.ChosenPath.isEmpty() || st.ChosenFile.isEmpty())
        return;
    const QString folder = st.ChosenPath;
    const QString file = st.ChosenFile;
    // The field gets what CopyToWorkDir returns, not the chosen folder and file.
    const QString written = CopyToWorkDir(folder, file);
    // The size is that of the chosen file: one of 25000 bytes is warned about but used all the
    // same.
    if (QFileInfo(joinPath(folder, file)).size() > 20000)
        msgBox(QStringLiteral("Varning"),
               QStringLiteral("Bilden som du tänker använda som bakgrundsbild är större än 20 Kb, detta medför att "
                              "det kan ta ganska lång tid att läsa in den färdiga hemsidan via internet..."),
               MsgIcon::Exclamation, MsgButtons::OK);
    // The warning box also lets events run, so the dialog is checked again.
    if (self)
        BgPic->setText(written);
}

// ---------------------------------------------------------------------------
// Writing and closing

TableWriter::Table Tablebox::table() const
{
    TableWriter::Table t;
    t.placement = AlignType->currentText();
    t.width = RViddProc->currentText();
    t.border = BordWidth->currentText();
    t.spacing = CellSpac->currentText();
    t.padding = CellPadd->currentText();
    t.colorLight = ColorLight->text();
    t.colorDark = ColorDark->text();
    t.bgColor = BgColor->text();
    t.bgPicture = BgPic->text();
    t.cellAlign = ColAlign->currentText();
    // The column count as the list shows it; TableWriter starts a new row each time this many
    // cells have been written, so with "2" a 2×2 grid gives a second "<TR>" after its first two
    // cells.
    t.columns = Colsar->currentText();
    // A fresh Table holds one empty cell; it is cleared so that only the grid's cells are written.
    t.cells.clear();
    for (int r = 0; r < Grid1->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < Grid1->columnCount(); ++c)
            row << cellText(r, c);
        t.cells << row;
    }
    return t;
}

void Tablebox::Command3D4_Click()
{
    std::optional<DocWriter> w = DocWriter::forActive();
    // With no active document nothing is written and the dialog stays open.
    if (!w)
        return;
    w->write(TableWriter::tablePieces(table()));
    if (RichEdit *ed = w->editor())
        ed->setFocus();
    // Closed only after the table is written and the editor has the focus.
    Command3D2_Click();
}

void Tablebox::Command3D2_Click()
{
    unload();
    QCoreApplication::processEvents();
}

bool Tablebox::hasFilledCells() const
{
    for (int r = 0; r < Grid1->rowCount(); ++r)
        for (int c = 0; c < Grid1->columnCount(); ++c)
            if (!cellText(r, c).isEmpty())
                return true;
    return false;
}

std::optional<DiscardQuestion> Tablebox::discardQuestion() const
{
    // Only a grid with text in some cell gives a question.
    if (!hasFilledCells())
        return std::nullopt;
    return DiscardQuestion{QStringLiteral("STÄNG KOLUMN-MENY"),
                           QStringLiteral("Tabellens celler innehåller text som inte har infogats i dokumentet."
                                          "\n\nVill du stänga menyn och radera texten?")};
}

void Tablebox::Command28_Click()
{
    ShowHelpKey(QStringLiteral("TABLE"));
}

void registerTableboxCommands()
{
    Dispatcher::registerCommand(QStringLiteral("Tabell"), [](CommandTool *) {
        // The status text stays up while the dialog is built and shown.
        ShowStatus(QStringLiteral("Laddar kolumn-meny, vänta..."));
        Tablebox::showModeless();
        HideStatus();
    });
    // The picture dialog answers a cell request into the current cell.
    mediaHooks().tableWaitsForCell = [] { return Tablebox::waitsForCell(); };
    mediaHooks().writeTableCell = [](const QString &text) {
        if (Tablebox *t = Tablebox::existing())
            t->setCurrentCellText(text);
    };
}
