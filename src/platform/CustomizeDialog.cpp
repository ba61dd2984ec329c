/*
 * A modal dialog for editing a command bar's bands: on one page the user picks a band, then
 * renames, deletes, resets, shows or hides it and reorders or removes its tools; on the other page
 * the user copies tools from a library of designed bands into a chosen band, by button or by drag
 * and drop. The library is a second CommandBar, owned by the dialog and filled from the bar's
 * design data, so resetting a band rebuilds it from the band of the same name there. Each edit
 * changes the live bar's model first and then calls refreshAll, which refills every list from the
 * model. ToolListWidget does not move its own rows; it reports moves and library drops as signals.
 */
#include "CustomizeDialog.h"
#include "RoomyRows.h"
#include "CommandBar.h"
#include "Prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// The drag format that only the library list produces. ToolListWidget accepts a drag from another
// widget only when it carries this format.
const char *kMime = "application/x-orbelune-tool";

// Library entries carry "category\nindex" so a drop knows where it came from.
class LibraryList : public QListWidget {
public:
    using QListWidget::QListWidget;
    QString category;

protected:
    QMimeData *mimeData(const QList<QListWidgetItem *> &items) const override
    {
        // Without a selected item the data is empty and has no kMime format, so no ToolListWidget
        // accepts the drop. For category "Arkiv" and row index 3 the payload is "Arkiv\n3".
        auto *data = new QMimeData;
        if (!items.isEmpty())
            data->setData(QLatin1String(kMime),
                          (category + QLatin1Char('\n') + QString::number(items.first()->data(Qt::UserRole).toInt())).toUtf8());
        return data;
    }
    // Advertising only kMime keeps the library's rows from being dropped as plain item data.
    QStringList mimeTypes() const override { return {QLatin1String(kMime)}; }
};

// A separator has no caption of its own, so it gets a drawn line. A tool with an empty caption
// falls back to its name, so no row is ever blank.
QString toolText(const CommandTool *t)
{
    if (t->kind() == CommandTool::Kind::Separator)
        return QStringLiteral("————————");
    QString caption = t->caption();
    if (caption.isEmpty())
        caption = t->name();
    return caption;
}
} // namespace

// ---------------------------------------------------------------- ToolListWidget

ToolListWidget::ToolListWidget(QWidget *parent) : QListWidget(parent)
{
    // Drops both reorder the list and receive library tools. Single selection lets currentRow
    // stand for the dragged row in dropEvent.
    setAcceptDrops(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void ToolListWidget::dragEnterEvent(QDragEnterEvent *event)
{
    // Only two kinds of drag are accepted: a reorder within this list and a tool from the library.
    // Anything else is refused at once, so no drop cursor appears for it.
    if (event->source() == this || event->mimeData()->hasFormat(QLatin1String(kMime)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ToolListWidget::dragMoveEvent(QDragMoveEvent *event)
{
    // The same test is repeated while the drag moves, so the cursor stays right over every row.
    if (event->source() == this || event->mimeData()->hasFormat(QLatin1String(kMime)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ToolListWidget::dropEvent(QDropEvent *event)
{
    QListWidgetItem *over = itemAt(event->position().toPoint());
    // A drop below the last row or on empty space gives -1.
    const int row = over ? this->row(over) : -1;
    if (event->source() == this) {
        const int from = currentRow();
        // IgnoreAction stops Qt from moving the row itself. The dialog changes the model and
        // refills the list, so a move by Qt here would count the row twice.
        event->setDropAction(Qt::IgnoreAction);   // the model moves it; the list is filled again
        event->accept();
        // A drop past the end moves the tool to the last place. With 5 rows, dragging row 1 below
        // them emits rowMoved(1, 4).
        if (from >= 0)
            Q_EMIT rowMoved(from, row < 0 ? count() - 1 : row);
        return;
    }
    if (event->mimeData()->hasFormat(QLatin1String(kMime))) {
        // CopyAction leaves the dragged row in the library list; only the target band gains the
        // tool.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        // A row of -1 goes on unchanged as the insert position, the same value the Add button
        // passes.
        Q_EMIT libraryDropped(QString::fromUtf8(event->mimeData()->data(QLatin1String(kMime))), row);
        return;
    }
    event->ignore();
}

// ---------------------------------------------------------------- CustomizeDialog

QStringList CustomizeDialog::defaultTexts()
{
    // The index of each entry is the fixed index the dialog uses in m_texts, so the list's order
    // must not change. Entries 4 and 12, and 5 and 16, share a text but serve different places:
    // the button, then the prompt title.
    return {QStringLiteral("Egna inställningar av menyer"), QStringLiteral("Menyer"), QStringLiteral("Knappar"),
            QStringLiteral("Tillgängliga menyer"), QStringLiteral("Ny meny"), QStringLiteral("Döp om meny"),
            QStringLiteral("Radera meny"), QStringLiteral("Återställ meny"), QStringLiteral("Bibliotek"),
            QStringLiteral("Dra och släpp valfri knapp till program-meny"), QStringLiteral("Beskrivining"),
            QStringLiteral("Stäng"), QStringLiteral("Ny meny"), QStringLiteral("Ange namn på ny meny:"),
            QStringLiteral("OK"), QStringLiteral("Avbryt"), QStringLiteral("Döp om meny"),
            QStringLiteral("Är du säker?"), QStringLiteral("Radera meny"), QStringLiteral("Meny finns redan...")};
}

CustomizeDialog::CustomizeDialog(CommandBar *bar, QWidget *parent)
    : QDialog(parent), m_bar(bar), m_library(new CommandBar(this))
{
    // The bar's texts override these defaults position by position. If the bar gives 5 texts,
    // entries 5 to 19 come from defaultTexts, so every m_texts.at up to 19 below is in range.
    m_texts = bar->customizeTexts();
    const QStringList defaults = defaultTexts();
    while (m_texts.size() < defaults.size())
        m_texts.append(defaults.at(m_texts.size()));
    // Without design data the library stays empty: no categories, and no band can be reset.
    if (!bar->designData().isEmpty())
        m_library->setDesignData(bar->designData());

    setWindowTitle(m_texts.at(0));
    setModal(true);
    resize(760, 520);

    pages = new QTabWidget(this);

    // The bands and their tools.
    auto *menusPage = new QWidget;
    bandsLabel = new QLabel(m_texts.at(3));
    bandList = new QListWidget;
    newButton = new QPushButton(m_texts.at(4));
    renameButton = new QPushButton(m_texts.at(5));
    deleteButton = new QPushButton(m_texts.at(6));
    resetButton = new QPushButton(m_texts.at(7));
    bandShown = new QCheckBox(QStringLiteral("Visa menyn"));
    auto *toolsLabel = new QLabel(QStringLiteral("Knappar i vald meny:"));
    bandTools = new ToolListWidget;
    upButton = new QPushButton(QStringLiteral("Flytta upp"));
    downButton = new QPushButton(QStringLiteral("Flytta ner"));
    removeButton = new QPushButton(QStringLiteral("Ta bort knapp"));
    {
        auto *grid = new QGridLayout(menusPage);
        auto *left = new QVBoxLayout;
        left->addWidget(bandsLabel);
        left->addWidget(bandList, 1);
        left->addWidget(bandShown);
        auto *bandButtons = new QVBoxLayout;
        // The spacer lines up the first band button with the top of the band list instead of with
        // its label.
        bandButtons->addSpacing(bandsLabel->sizeHint().height());
        for (QPushButton *b : {newButton, renameButton, deleteButton, resetButton})
            bandButtons->addWidget(b);
        bandButtons->addStretch(1);
        auto *right = new QVBoxLayout;
        right->addWidget(toolsLabel);
        right->addWidget(bandTools, 1);
        auto *toolButtons = new QHBoxLayout;
        toolButtons->addWidget(upButton);
        toolButtons->addWidget(downButton);
        toolButtons->addWidget(removeButton);
        right->addLayout(toolButtons);
        grid->addLayout(left, 0, 0);
        grid->addLayout(bandButtons, 0, 1);
        grid->addLayout(right, 0, 2);
        grid->setColumnStretch(0, 2);
        grid->setColumnStretch(2, 3);
    }
    pages->addTab(menusPage, m_texts.at(1));

    // The library of designed tools.
    auto *toolsPage = new QWidget;
    libraryLabel = new QLabel(m_texts.at(8));
    categoryList = new QListWidget;
    auto *lib = new LibraryList;
    lib->setDragEnabled(true);
    lib->setDragDropMode(QAbstractItemView::DragOnly);
    libraryTools = lib;
    dragHint = new QLabel(m_texts.at(9));
    dragHint->setWordWrap(true);
    targetBand = new QComboBox;
    // Its list shows the menus' whole names; the closed box may be narrower,
    // so that the library beside it has the room for its names.
    targetBand->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // 12 characters sets the closed box's least width. The drop-down list still widens to the
    // longest band label.
    targetBand->setMinimumContentsLength(12);
    targetTools = new ToolListWidget;
    addButton = new QPushButton(QStringLiteral("Lägg till  >>"));
    descriptionLabel = new QLabel(m_texts.at(10));
    descriptionText = new QLabel;
    descriptionText->setWordWrap(true);
    descriptionText->setFrameShape(QFrame::StyledPanel);
    descriptionText->setMinimumHeight(48);
    descriptionText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    {
        auto *grid = new QGridLayout(toolsPage);
        grid->addWidget(libraryLabel, 0, 0, 1, 2);
        grid->addWidget(categoryList, 1, 0);
        grid->addWidget(libraryTools, 1, 1);
        auto *middle = new QVBoxLayout;
        middle->addStretch(1);
        middle->addWidget(addButton);
        middle->addStretch(1);
        grid->addLayout(middle, 1, 2);
        auto *right = new QVBoxLayout;
        right->addWidget(dragHint);
        auto *to = new QHBoxLayout;
        to->addWidget(new QLabel(QStringLiteral("Till meny:")));
        to->addWidget(targetBand, 1);
        right->addLayout(to);
        right->addWidget(targetTools, 1);
        grid->addLayout(right, 0, 3, 2, 1);
        grid->addWidget(descriptionLabel, 2, 0, 1, 4);
        grid->addWidget(descriptionText, 3, 0, 1, 4);
        grid->setColumnStretch(0, 2);
        grid->setColumnStretch(1, 3);
        grid->setColumnStretch(3, 3);
    }
    pages->addTab(toolsPage, m_texts.at(2));

    closeButton = new QPushButton(m_texts.at(11));
    auto *main = new QVBoxLayout(this);
    main->addWidget(pages, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(closeButton);
    main->addLayout(bottom);

    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    for (QListWidget *list : {bandList, static_cast<QListWidget *>(bandTools), categoryList, libraryTools,
                              static_cast<QListWidget *>(targetTools)})
        list->setItemDelegate(new RoomyRows(list));
    // Changing the band refills its tool list and the shown box before the buttons are enabled,
    // because updateButtons reads the refilled tool list's row count.
    connect(bandList, &QListWidget::currentRowChanged, this, [this] {
        fillBandTools();
        updateButtons();
    });
    connect(newButton, &QPushButton::clicked, this, [this] { newMenu(); });
    connect(renameButton, &QPushButton::clicked, this, [this] { renameMenu(selectedBand()); });
    connect(deleteButton, &QPushButton::clicked, this, [this] { deleteMenu(selectedBand()); });
    connect(resetButton, &QPushButton::clicked, this, [this] { resetMenu(selectedBand()); });
    connect(bandShown, &QCheckBox::toggled, this, [this](bool on) { setBandShown(selectedBand(), on); });
    connect(upButton, &QPushButton::clicked, this, [this] {
        const int r = bandTools->currentRow();
        // moveTool refuses out-of-range moves, so Up on row 0 does nothing and the selection
        // stays.
        if (moveTool(selectedBand(), r, r - 1))
            bandTools->setCurrentRow(r - 1);
    });
    connect(downButton, &QPushButton::clicked, this, [this] {
        const int r = bandTools->currentRow();
        if (moveTool(selectedBand(), r, r + 1))
            bandTools->setCurrentRow(r + 1);
    });
    connect(removeButton, &QPushButton::clicked, this, [this] { removeTool(selectedBand(), bandTools->currentRow()); });
    // A drag within the band's tool list reorders the selected band; the same signal from the
    // target list reorders the band chosen in the combo.
    connect(bandTools, &ToolListWidget::rowMoved, this, [this](int from, int to) { moveTool(selectedBand(), from, to); });
    connect(bandTools, &ToolListWidget::currentRowChanged, this, [this] { updateButtons(); });
    connect(categoryList, &QListWidget::currentRowChanged, this, [this] { fillLibrary(); });
    connect(libraryTools, &QListWidget::currentRowChanged, this, [this](int row) {
        descriptionText->clear();
        // The category item stores the library band's name, and each library row stores its index
        // in that band, so the tool is found again by name plus index.
        CommandBand *b = m_library->band(categoryList->currentItem() ? categoryList->currentItem()->data(Qt::UserRole).toString() : QString());
        QListWidgetItem *it = libraryTools->item(row);
        if (!b || !it)
            return;
        const CommandTool *t = b->tools().value(it->data(Qt::UserRole).toInt());
        if (t)
            descriptionText->setText(t->toolTip().isEmpty() ? toolText(t) : t->toolTip());
    });
    connect(targetBand, &QComboBox::currentIndexChanged, this, [this] { fillTargetTools(); });
    connect(addButton, &QPushButton::clicked, this, [this] {
        if (!categoryList->currentItem() || !libraryTools->currentItem())
            return;
        // The tool goes into the band named by the combo's data, not by its shown label, which for
        // a child band is "Parent / Child".
        addTool(targetBand->currentData().toString(), categoryList->currentItem()->data(Qt::UserRole).toString(),
                libraryTools->currentItem()->data(Qt::UserRole).toInt(), -1);
    });
    connect(targetTools, &ToolListWidget::libraryDropped, this, [this](const QString &entry, int row) {
        const QStringList parts = entry.split(QLatin1Char('\n'));
        // A payload without exactly one newline is dropped silently.
        if (parts.size() == 2)
            addTool(targetBand->currentData().toString(), parts.at(0), parts.at(1).toInt(), row);
    });
    connect(targetTools, &ToolListWidget::rowMoved, this,
            [this](int from, int to) { moveTool(targetBand->currentData().toString(), from, to); });

    // Only bands, and their child bands, that have tools become categories. The item's text is its
    // label and its data is the band's name.
    for (CommandBand *b : m_library->bands()) {
        QList<CommandBand *> all{b};
        all += b->childBands();
        for (CommandBand *c : all) {
            if (c->tools().isEmpty())
                continue;
            auto *it = new QListWidgetItem(bandLabel(c), categoryList);
            it->setData(Qt::UserRole, c->name());
        }
    }
    // The lists of the library are as wide as their longest names: a cut
    // name ("Nytt dokume") leaves the user guessing which tool it is.
    fitWidthToRows(categoryList);
    // Every category's rows are put in at once only to measure the widest name. The list is then
    // cleared, and selecting the first category below refills it with that category alone.
    for (CommandBand *b : m_library->bands()) {
        addLibraryRows(b);
        for (CommandBand *c : b->childBands())
            addLibraryRows(c);
    }
    fitWidthToRows(libraryTools);
    libraryTools->clear();

    fillBands();
    // fillBands blocked the band list's signals, so this selection is what first triggers
    // fillBandTools and updateButtons.
    if (bandList->count() > 0)
        bandList->setCurrentRow(0);
    if (categoryList->count() > 0)
        categoryList->setCurrentRow(0);
    updateButtons();
}

void CustomizeDialog::fitWidthToRows(QListWidget *list)
{
    const int scrollBar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    // The width is the widest row, plus both frame edges, a scroll bar and 8 pixels of slack. For
    // a 180 px row, a 1 px frame and a 16 px bar: 180 + 2 + 16 + 8 = 206.
    list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth() + scrollBar + 8);
}

void CustomizeDialog::addLibraryRows(const CommandBand *band)
{
    // The row stores the tool's index in its band, not a pointer, because drag data and the Add
    // button address library tools as category and index.
    for (int i = 0; i < band->tools().size(); ++i) {
        const CommandTool *t = band->tools().at(i);
        auto *it = new QListWidgetItem(t->picture(), toolText(t), libraryTools);
        it->setData(Qt::UserRole, i);
    }
}

QString CustomizeDialog::bandLabel(const CommandBand *band) const
{
    // Child bands show under their parent's caption, so two child bands with the same caption can
    // still be told apart.
    if (band->parentBand())
        return band->parentBand()->caption() + QStringLiteral(" / ") + band->caption();
    return band->caption();
}

QStringList CustomizeDialog::libraryCategories() const
{
    QStringList out;
    for (int i = 0; i < categoryList->count(); ++i)
        out << categoryList->item(i)->data(Qt::UserRole).toString();
    return out;
}

QString CustomizeDialog::selectedBand() const
{
    QListWidgetItem *it = bandList->currentItem();
    return it ? it->data(Qt::UserRole).toString() : QString();
}

void CustomizeDialog::selectBand(const QString &name)
{
    // Band names are unique, so the first match is the only one. If nothing matches, the selection
    // is left as fillBands left it.
    for (int i = 0; i < bandList->count(); ++i)
        if (bandList->item(i)->data(Qt::UserRole).toString() == name) {
            bandList->setCurrentRow(i);
            return;
        }
}

void CustomizeDialog::fillBands()
{
    // The blockers keep clear() and the refill from firing selection changes while the lists are
    // half built; fillTargetTools below is therefore called directly.
    const QSignalBlocker block(bandList);
    const QSignalBlocker block2(targetBand);
    const QString keepTarget = targetBand->currentData().toString();
    bandList->clear();
    targetBand->clear();
    // Every band and child band appears in the band list, but only those that take tools appear as
    // targets in the combo.
    for (CommandBand *b : m_bar->bands()) {
        QList<CommandBand *> all{b};
        all += b->childBands();
        for (CommandBand *c : all) {
            auto *it = new QListWidgetItem(bandLabel(c), bandList);
            it->setData(Qt::UserRole, c->name());
            if (takesTools(c))
                targetBand->addItem(bandLabel(c), c->name());
        }
    }
    const int t = targetBand->findData(keepTarget);
    // The chosen target is kept by band name across a refill. If that band is gone, the first
    // target is chosen instead.
    targetBand->setCurrentIndex(t >= 0 ? t : 0);
    fillTargetTools();
}

void CustomizeDialog::fillBandTools()
{
    bandTools->clear();
    CommandBand *b = m_bar->band(selectedBand());
    {
        // Blocked so that showing the band's state does not call setBandShown and write it back.
        const QSignalBlocker block(bandShown);
        bandShown->setChecked(b && b->isVisible());
        // Only top-level bands other than pop-ups can be hidden from here; child bands and pop-ups
        // show no hide choice.
        bandShown->setEnabled(b && !b->parentBand() && b->kind() != CommandBand::Kind::Popup);
    }
    if (!b)
        return;
    for (CommandTool *t : b->tools())
        new QListWidgetItem(t->picture(), toolText(t), bandTools);
}

void CustomizeDialog::fillLibrary()
{
    libraryTools->clear();
    QListWidgetItem *cat = categoryList->currentItem();
    const QString name = cat ? cat->data(Qt::UserRole).toString() : QString();
    static_cast<LibraryList *>(libraryTools)->category = name;
    if (CommandBand *b = m_library->band(name))
        addLibraryRows(b);
}

void CustomizeDialog::fillTargetTools()
{
    targetTools->clear();
    CommandBand *b = m_bar->band(targetBand->currentData().toString());
    if (!b)
        return;
    for (CommandTool *t : b->tools())
        new QListWidgetItem(t->picture(), toolText(t), targetTools);
}

void CustomizeDialog::updateButtons()
{
    const QString name = selectedBand();
    CommandBand *b = m_bar->band(name);
    const bool isProtected = m_bar->protectedBands().contains(name);
    // Bands refilled at each start cannot be renamed. Protected and child bands cannot be deleted,
    // and only a band with a designed namesake in the library can be reset.
    renameButton->setEnabled(b && !rebuiltAtStart(name));
    deleteButton->setEnabled(b && !isProtected && !b->parentBand());
    resetButton->setEnabled(b && m_library->band(name));
    const int row = bandTools->currentRow();
    upButton->setEnabled(b && row > 0);
    // With 4 rows, Down is enabled for rows 0 to 2; with no selection (-1) both Up and Down are
    // off.
    downButton->setEnabled(b && row >= 0 && row < bandTools->count() - 1);
    removeButton->setEnabled(b && row >= 0);
}

void CustomizeDialog::refreshAll(const QString &keepBand)
{
    // fillBands leaves the band list unselected with its signals blocked, so selectBand's
    // selection fires the usual refill. The explicit fillBandTools still empties the tool list
    // when keepBand is not found.
    fillBands();
    selectBand(keepBand);
    fillBandTools();
    fillTargetTools();
    updateButtons();
}

CommandBand *CustomizeDialog::menuBarBand() const
{
    for (CommandBand *b : m_bar->bands())
        if (b->kind() == CommandBand::Kind::MenuBar)
            return b;
    return nullptr;
}

bool CustomizeDialog::nameTaken(const QString &name, const CommandBand *except) const
{
    for (CommandBand *b : m_bar->bands()) {
        QList<CommandBand *> all{b};
        all += b->childBands();
        for (CommandBand *c : all)
            if (c != except && (c->name().compare(name, Qt::CaseInsensitive) == 0 ||
                                c->caption().compare(name, Qt::CaseInsensitive) == 0))
                return true;
    }
    return false;
}

bool CustomizeDialog::newMenu()
{
    // A cancelled prompt returns empty text, which like a name of blanks creates nothing.
    const QString name = inputBox(m_texts.at(13), m_texts.at(12)).trimmed();
    if (name.isEmpty())
        return false;
    if (nameTaken(name, nullptr)) {
        msgBox(m_texts.at(0), m_texts.at(19), MsgIcon::Exclamation);
        return false;
    }
    // The typed text is both the band's name and its caption. A title tool whose subBand is the
    // new band goes on the menu bar, if there is one, so the menu can be opened.
    CommandBand *menu = m_bar->addBand(name, CommandBand::Kind::Popup);
    menu->setCaption(name);
    if (CommandBand *mb = menuBarBand()) {
        CommandTool *title = m_bar->createTool(name);
        title->setCaption(name);
        title->setSubBand(name);
        mb->insertTool(title);
    }
    refreshAll(name);
    return true;
}

bool CustomizeDialog::rebuiltAtStart(const QString &bandName) const
{
    // The bands the program fills anew at every start (the recent files, the
    // open documents) are its own, like their tools: the recent files' band is
    // made anew under the program's name, so a new name would not last.
    const CommandBar::RunTimeParts &parts = m_bar->runTimeParts();
    return parts.bands.contains(bandName) || parts.toolsOf.contains(bandName);
}

bool CustomizeDialog::renameMenu(const QString &bandName)
{
    CommandBand *b = m_bar->band(bandName);
    if (!b || rebuiltAtStart(bandName))
        return false;
    const QString name = inputBox(m_texts.at(13), m_texts.at(16), b->caption()).trimmed();
    if (name.isEmpty() || name == b->caption())
        return false;
    if (nameTaken(name, b)) {
        msgBox(m_texts.at(0), m_texts.at(19), MsgIcon::Exclamation);
        return false;
    }
    // The band keeps its name, which the program addresses it by; what the user sees changes.
    b->setCaption(name);
    // Every tool that opens the band, such as its title on the menu bar, takes the new caption, so
    // the menu shows one name everywhere.
    for (CommandTool *t : m_bar->tools())
        if (t->subBand() == bandName)
            t->setCaption(name);
    refreshAll(bandName);
    return true;
}

bool CustomizeDialog::deleteMenu(const QString &bandName)
{
    CommandBand *b = m_bar->band(bandName);
    if (!b || b->parentBand() || m_bar->protectedBands().contains(bandName))
        return false;
    if (msgBox(m_texts.at(18), m_texts.at(17), MsgIcon::Question, MsgButtons::YesNo, Answer::No) != Answer::Yes)
        return false;
    // Tools opening the band are taken out of every band and child band first, so no title is left
    // that opens a removed band. The list is copied before removing so the loop does not walk a
    // list that shrinks.
    for (CommandBand *owner : m_bar->bands()) {
        QList<CommandBand *> all{owner};
        all += owner->childBands();
        for (CommandBand *c : all) {
            const QList<CommandTool *> tools = c->tools();
            for (CommandTool *t : tools)
                if (t->subBand() == bandName)
                    c->removeTool(t);
        }
    }
    m_bar->removeBand(bandName);
    refreshAll(QString());
    // After the refresh no band is selected; choosing the first keeps the tool list and buttons
    // tied to a band.
    if (bandList->count() > 0 && bandList->currentRow() < 0)
        bandList->setCurrentRow(0);
    return true;
}

bool CustomizeDialog::resetMenu(const QString &bandName)
{
    CommandBand *live = m_bar->band(bandName);
    CommandBand *designed = m_library->band(bandName);
    if (!live || !designed)
        return false;
    // The designed tools come back through addTool, which reuses a live tool with the same name,
    // caption and id. A tool that is still live elsewhere keeps its state here.
    live->removeAllTools();
    for (int i = 0; i < designed->tools().size(); ++i)
        addTool(bandName, bandName, i, -1);
    live->setCaption(designed->caption());
    // Whatever opens the band shows its designed caption again.
    for (CommandTool *t : m_bar->tools()) {
        if (t->subBand() != bandName)
            continue;
        for (CommandBand *db : m_library->bands()) {
            QList<CommandBand *> all{db};
            all += db->childBands();
            for (CommandBand *c : all)
                for (CommandTool *dt : c->tools())
                    if (dt->name() == t->name() && dt->subBand() == bandName)
                        t->setCaption(dt->caption());
        }
    }
    refreshAll(bandName);
    return true;
}

bool CustomizeDialog::moveTool(const QString &bandName, int from, int to)
{
    CommandBand *b = m_bar->band(bandName);
    // Both indexes must lie in the band and differ; on a refusal nothing refreshes and the caller
    // keeps its selection.
    if (!b || from < 0 || to < 0 || from >= b->tools().size() || to >= b->tools().size() || from == to)
        return false;
    b->moveTool(from, to);
    refreshAll(selectedBand());
    // The refresh rebuilt the tool list, so the moved tool is selected again at its new row. Moves
    // in a target band other than the selected one leave the selection alone.
    if (bandName == selectedBand())
        bandTools->setCurrentRow(to);
    return true;
}

bool CustomizeDialog::removeTool(const QString &bandName, int index)
{
    CommandBand *b = m_bar->band(bandName);
    if (!b || index < 0 || index >= b->tools().size())
        return false;
    // The tool is removed from this band by pointer; the same tool shared with other bands stays
    // there.
    b->removeTool(b->tools().at(index));
    refreshAll(selectedBand());
    return true;
}

bool CustomizeDialog::takesTools(const CommandBand *band) const
{
    // A band the program fills anew at every run (the recent files, the open
    // documents) would lose at the next start what the user put in it.
    return band->kind() != CommandBand::Kind::Tabbed && band->kind() != CommandBand::Kind::Status &&
           m_bar->runTimeParts().keepsTools(band->name());
}

bool CustomizeDialog::addTool(const QString &bandName, const QString &category, int index, int position)
{
    CommandBand *target = m_bar->band(bandName);
    CommandBand *source = m_library->band(category);
    if (!target || !takesTools(target) || !source || index < 0 || index >= source->tools().size())
        return false;
    const CommandTool *src = source->tools().at(index);
    if (src->kind() == CommandTool::Kind::Separator) {
        // Each separator added is a new tool named "-" with an empty caption; separators are never
        // shared.
        CommandTool *sep = m_bar->createTool(QStringLiteral("-"), CommandTool::Kind::Separator);
        sep->setCaption(QString());
        target->insertTool(sep, position);
        refreshAll(selectedBand());
        return true;
    }
    // The tool the bar already has is shared, so its state holds in the new place too.
    CommandTool *live = nullptr;
    // A live tool counts as the designed one only when its name, caption and id all match. A
    // renamed or recaptioned copy is left alone and a new tool is made.
    for (CommandTool *t : m_bar->toolsNamed(src->name()))
        if (t->caption() == src->caption() && t->id() == src->id()) {
            live = t;
            break;
        }
    // A band holding the matching tool already gets a separate copy, not the same tool a second
    // time.
    if (live && !target->tools().contains(live)) {
        target->insertTool(live, position);
    } else {
        CommandTool *t = m_bar->createTool(src->name(), src->kind());
        t->setCaption(src->caption());
        t->setToolTip(src->toolTip());
        t->setPicture(src->picture(), src->pictureName());
        t->setSubBand(src->subBand());
        t->setDisplayStyle(src->displayStyle());
        t->setCaptionPosition(src->captionPosition());
        t->setSplitDropDown(src->splitDropDown());
        t->setVisible(src->isVisible());
        t->setId(src->id());
        // The designed key comes with the tool: a reset menu is the menu as designed.
        t->setShortcut(src->shortcut());
        // The copy starts enabled like the first live tool of the same name, or enabled when there
        // is none.
        const QList<CommandTool *> same = m_bar->toolsNamed(src->name());
        t->setEnabled(same.isEmpty() ? true : same.first()->isEnabled());
        target->insertTool(t, position);
    }
    refreshAll(selectedBand());
    return true;
}

void CustomizeDialog::setBandShown(const QString &bandName, bool shown)
{
    CommandBand *b = m_bar->band(bandName);
    if (!b)
        return;
    // This changes only the model's visibility. When the dialog sets the box's state itself in
    // fillBandTools, it blocks the box's signals, so only a click by the user reaches here.
    b->setVisible(shown);
}
