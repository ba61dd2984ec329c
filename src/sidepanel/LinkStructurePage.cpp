/*
 * Shows the link tree of a document in the side panel, keeping a LinkTree::Model and a list of
 * tree items indexed by node number in step with it. Every request (activation, opening, closing,
 * saving, the lock, the link filter) goes through follow, which records the wanted window and name
 * and builds at once when visible, else marks the page stale for showEvent. A build shows the
 * document's node, then after a zero-interval timer reads the window's text into a fresh model on
 * a thread-pool worker, hands it back to the window's thread, makes its items in timed batches
 * outside the view and swaps the finished tree in. m_generation tags each request so that the
 * result of an older one is dropped. dropBuild throws away partial work when the page hides,
 * clears or is destroyed.
 */
#include "sidepanel/LinkStructurePage.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

#include "core/base/Dispatcher.h"
#include "commands/NewPage.h"
#include "core/base/AppState.h"
#include "core/base/Helpers.h"
#include "core/base/Preferences.h"
#include "core/help/Help.h"
#include "core/base/MainWindow.h"
#include "documents/DocWriter.h"
#include "documents/DocumentEvents.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/BusyCursor.h"
#include "platform/CommandBar.h"
#include "platform/Prompts.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"
#include "sidepanel/PageIcons.h"

namespace {

const QString UnlockedTip = QStringLiteral("Uppdatera struktur när nytt dokumentfönster aktiveras...");
const QString LockedTip = QStringLiteral("Uppdatera ej struktur när nytt dokumentfönster aktiveras...");
const QString ShowDocuments = QStringLiteral("Visa dokument");
const QString ShowAll = QStringLiteral("Visa alla länkar");
const QString DocumentsTip = QStringLiteral("Visa länkar av typen <A HREF=\"*.htm\">");
const QString AllTip = QStringLiteral("Visa länkar av typen <A HREF=\"*.*\">");
// NodeRole stores an item's node index and ImageRole its picture number; nodeOf and imageOf read
// them back.
constexpr int NodeRole = Qt::UserRole;
constexpr int ImageRole = Qt::UserRole + 1;
// The longest the items of a read tree are made for in one turn of the event loop.
constexpr qint64 ItemTurnMs = 8;

// The folder the links of a document resolve against: its own, or for a
// page never saved (its caption is no path) the working folder.
QString folderOfDocument(const QString &name)
{
    // A saved document resolves against its own folder; otherwise WorkDir, and if that is empty
    // the StandKat preference.
    if (QFileInfo(name).isAbsolute())
        return folderPart(name);
    QString folder = state().WorkDir;
    if (folder.isEmpty())
        folder = Prefs::StandKat.get();
    return folder;
}

} // namespace

LinkStructurePage::LinkStructurePage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LinkStructurePage"));
    // The two lock pictures are swapped on Command24 by Command24_Click.
    picUnlocked = sidePanelIcon(QStringLiteral("changes-allow"), QStyle::SP_DialogOpenButton);
    picLocked = sidePanelIcon(QStringLiteral("changes-prevent"), QStyle::SP_DialogNoButton);

    Command23 = new QToolButton(this);
    Command23->setObjectName(QStringLiteral("Command23"));
    Command23->setIcon(sidePanelIcon(QStringLiteral("document-open"), QStyle::SP_DirOpenIcon));
    Command23->setToolTip(QStringLiteral("Öppna markerat dokument i nytt fönster..."));
    // Disabled until a node is clicked, so Command23_Click always has a current item to look at.
    Command23->setEnabled(false);

    Command28 = new QPushButton(ShowDocuments, this);
    Command28->setObjectName(QStringLiteral("Command28"));
    Command28->setToolTip(DocumentsTip);

    Command24 = new QToolButton(this);
    Command24->setObjectName(QStringLiteral("Command24"));
    Command24->setIcon(picUnlocked);
    Command24->setToolTip(UnlockedTip);

    Command29 = new QToolButton(this);
    Command29->setObjectName(QStringLiteral("Command29"));
    Command29->setIcon(sidePanelIcon(QStringLiteral("help-browser"), QStyle::SP_DialogHelpButton));
    Command29->setToolTip(QStringLiteral("Mer information..."));

    Tree = new QTreeWidget(this);
    Tree->setObjectName(QStringLiteral("Tree"));
    Tree->setHeaderHidden(true);
    Tree->setColumnCount(1);
    Tree->setUniformRowHeights(true);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(Command23);
    buttons->addWidget(Command28, 1);
    buttons->addWidget(Command24);
    buttons->addWidget(Command29);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 0);
    lay->addLayout(buttons);
    lay->addWidget(Tree, 1);

    connect(Command23, &QToolButton::clicked, this, &LinkStructurePage::Command23_Click);
    connect(Command24, &QToolButton::clicked, this, &LinkStructurePage::Command24_Click);
    connect(Command28, &QPushButton::clicked, this, &LinkStructurePage::Command28_Click);
    connect(Command29, &QToolButton::clicked, this, &LinkStructurePage::Command29_Click);
    connect(&DocumentEvents::instance(), &DocumentEvents::saveEnded, this, &LinkStructurePage::documentSaved);
    // Started at the request, so it fires after the turn in which the
    // window asked for paints.
    m_readTimer = new QTimer(this);
    // One shot per request: startBuild starts it, follow and dropBuild stop it.
    m_readTimer->setSingleShot(true);
    m_readTimer->setInterval(0);
    connect(m_readTimer, &QTimer::timeout, this, &LinkStructurePage::readLinks);
    // Repeating: each timeout makes one batch of items until makeSomeItems stops it.
    m_itemTimer = new QTimer(this);
    m_itemTimer->setInterval(0);
    connect(m_itemTimer, &QTimer::timeout, this, &LinkStructurePage::makeSomeItems);
    connect(Tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        // In what-is-this mode a click only asks for help.
        if (WhatsThis::isOn())
            Tree_Click();
        else
            Tree_NodeClick(item);
    });
    // The page starts with only the root in the tree.
    TreeInit();
}

LinkStructurePage::~LinkStructurePage()
{
    // The items of a tree still being made are in no view yet.
    dropBuild();
}

// Maps a node's picture number to a theme icon with a style fallback; any unknown number gives an
// empty icon.
QIcon LinkStructurePage::iconFor(int image)
{
    switch (image) {
    case LinkTree::RootImage:
        return sidePanelIcon(QStringLiteral("folder"), QStyle::SP_DirIcon);
    case LinkTree::FoundImage:
        return sidePanelIcon(QStringLiteral("text-html"), QStyle::SP_FileIcon);
    case LinkTree::WebImage:
        return sidePanelIcon(QStringLiteral("network-workgroup"), QStyle::SP_DriveNetIcon);
    case LinkTree::FtpImage:
        return sidePanelIcon(QStringLiteral("folder-remote"), QStyle::SP_DriveNetIcon);
    case LinkTree::MailImage:
        return sidePanelIcon(QStringLiteral("mail-unread"), QStyle::SP_MessageBoxInformation);
    case LinkTree::MissingImage:
        return sidePanelIcon(QStringLiteral("dialog-error"), QStyle::SP_MessageBoxCritical);
    case LinkTree::AnchorImage:
        return sidePanelIcon(QStringLiteral("go-jump"), QStyle::SP_ArrowRight);
    default:
        return QIcon();
    }
}

int LinkStructurePage::nodeOf(const QTreeWidgetItem *item) const
{
    return item ? item->data(0, NodeRole).toInt() : -1;
}

int LinkStructurePage::imageOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, ImageRole).toInt() : 0;
}

QTreeWidgetItem *LinkStructurePage::makeItem(const LinkTree::Node &n, int index)
{
    auto *item = new QTreeWidgetItem;
    item->setText(0, n.text);
    // Links without a file (web, ftp, mail) show their key instead.
    item->setToolTip(0, n.file.isEmpty() ? n.key : n.file);
    item->setData(0, NodeRole, index);
    item->setData(0, ImageRole, n.image);
    // Icons are cached per picture number, so a large tree creates each icon only once.
    if (!m_icons.contains(n.image))
        m_icons.insert(n.image, iconFor(n.image));
    item->setIcon(0, m_icons.value(n.image));
    return item;
}

// Makes the items of the nodes added since the last call; a node always
// comes after its parent, so the parent's item is there.
void LinkStructurePage::addItems()
{
    // Starts at the count of existing items, so only nodes added since the last call get items;
    // this needs m_items and the model to be reset together, as clearTree does.
    for (int i = int(m_items.size()); i < m_model.count(); ++i) {
        const LinkTree::Node &n = m_model.node(i);
        QTreeWidgetItem *item = makeItem(n, i);
        if (n.parent < 0)
            Tree->addTopLevelItem(item);
        else
            m_items.at(n.parent)->addChild(item);
        m_items.append(item);
    }
}

void LinkStructurePage::clearTree()
{
    // A partial tree made outside the view is deleted before the view is cleared.
    dropBuild();
    Tree->clear();
    m_items.clear();
    m_model.init();
    // After init the model holds only the root, so this makes the single root item.
    addItems();
    m_lastNode = 0;
    m_document.clear();
    m_window.clear();
}

void LinkStructurePage::TreeInit()
{
    // Raising the generation makes a worker result still on its way be ignored; unlike clearTree,
    // this also forgets what was wanted next.
    ++m_generation;
    m_readTimer->stop();
    m_stale = false;
    m_wanted.clear();
    m_wantsWindow = false;
    m_wantedName.clear();
    clearTree();
}

void LinkStructurePage::LoadTreeDocument(const QString &documentName)
{
    Command23->setEnabled(false);
    // Command23 is disabled even when nothing is rebuilt.
    if (documentName.isEmpty() || m_locked)
        return;
    // The active window is passed, so the links are later read from its text.
    follow(ActiveDocument(), documentName);
}

void LinkStructurePage::showDocument(const QString &documentName, const QString &text)
{
    // Built synchronously from the given text; m_wanted stays null after TreeInit, so follows()
    // never matches this tree.
    TreeInit();
    m_wantedName = documentName;
    const int doc = m_model.addDocument(documentName, folderOfDocument(documentName));
    // A refused document leaves only the root.
    if (doc < 0)
        return;
    m_document = documentName;
    ++m_builds;
    // Links are added only while the document node has none, so they are never added twice.
    if (m_model.node(doc).children.isEmpty())
        m_model.addLinks(doc, text);
    // One pass of adding, then one of showing: a site's worth of nodes goes in
    // without the view redrawing between them.
    Tree->setUpdatesEnabled(false);
    addItems();
    Tree->expandAll();
    Tree->setUpdatesEnabled(true);
}

void LinkStructurePage::follow(Form1 *doc, const QString &name)
{
    // A build under way for what was wanted before is of no use any more.
    ++m_generation;
    // A read still pending for the previous request must not start.
    m_readTimer->stop();
    m_wanted = doc;
    // Remembers that a window was asked for, so that startBuild can tell a window closed since
    // from a request made without one.
    m_wantsWindow = doc != nullptr;
    m_wantedName = name;
    m_stale = true;
    if (isVisible())
        startBuild();
}

bool LinkStructurePage::follows(const Form1 *doc) const
{
    // Matches only the same window under its current caption; a window renamed since no longer
    // matches, so activating it rebuilds.
    return doc && m_wanted.data() == doc && m_wantedName == doc->Caption();
}

void LinkStructurePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_stale)
        startBuild();
}

void LinkStructurePage::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Out of view (another page, the panel closed; not the main window
    // minimised) the links are not read: they are when it is back in view.
    if (!m_building || event->spontaneous())
        return;
    // With the generation raised, a worker result arriving later fails the check in linksRead.
    ++m_generation;
    dropBuild();
    m_stale = true;
}

void LinkStructurePage::startBuild()
{
    m_stale = false;
    Command23->setEnabled(false);
    clearTree();
    Form1 *doc = m_wanted;
    const QString name = m_wantedName;
    // A window closed while the page was out of view has no tree to show.
    if (name.isEmpty() || (m_wantsWindow && (!doc || doc->isUnloaded())))
        return;
    // Kept for the worker, which gets it by value.
    m_buildFolder = folderOfDocument(name);
    const int node = m_model.addDocument(name, m_buildFolder);
    if (node < 0)
        return;
    m_document = name;
    m_window = doc;
    addItems();
    Tree->expandAll();
    // Set before the read timer starts, because readLinks and makeSomeItems do nothing without it.
    m_building = true;
    m_readTimer->start();
}

void LinkStructurePage::readLinks()
{
    if (!m_building)
        return;
    // The text is taken here on the window's thread; a window gone since gives an empty text, so
    // the worker finds no links.
    const QString text = m_window && !m_window->isUnloaded() ? m_window->Text1->toRawText() : QString();
    const int generation = m_generation;
    const QString name = m_document;
    const QString folder = m_buildFolder;
    const bool allLinks = m_model.showAllLinks;
    // Everything the worker needs is copied by value, and self turns null if the page is destroyed
    // before the result returns.
    const QPointer<LinkStructurePage> self(this);
    // The model reads nothing but the text given and the disk.
    QThreadPool::globalInstance()->start([self, generation, name, folder, allLinks, text] {
        // Each worker fills its own model, so nothing of the page's model is shared across
        // threads.
        LinkTree::Model model;
        model.showAllLinks = allLinks;
        const int node = model.addDocument(name, folder);
        if (node >= 0)
            model.addLinks(node, text);
        // Back on the window's thread; the page may be gone by then.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, model]() {
                const auto take = [self, generation, model] {
                    if (self)
                        self->linksRead(generation, model);
                };
                // The hook may hold the result back; a newer request in the meantime raises the
                // generation and the held result is dropped.
                if (readTreeArrived)
                    readTreeArrived(take);
                else
                    take();
            },
            Qt::QueuedConnection);
    });
}

void LinkStructurePage::linksRead(int generation, LinkTree::Model model)
{
    // Only the result of the latest request is taken, and only while a build is still under way.
    if (generation != m_generation || !m_building)
        return;
    // The items are made out of the view and put in at once when all are
    // there; until then the document's node stays as it is.
    m_built = std::move(model);
    m_builtItems.clear();
    m_itemTimer->start();
    // The first batch is made now; the timer makes the rest, one batch per turn.
    makeSomeItems();
}

void LinkStructurePage::makeSomeItems()
{
    if (!m_building) {
        m_itemTimer->stop();
        return;
    }
    QElapsedTimer spent;
    spent.start();
    // The time is checked only every 256 items (after i = 255, 511, ...), so a batch is at least
    // 256 items unless the tree ends first, and ends at the first check past 8 ms.
    while (m_builtItems.size() < m_built.count()) {
        const int i = int(m_builtItems.size());
        const LinkTree::Node &n = m_built.node(i);
        QTreeWidgetItem *item = makeItem(n, i);
        if (n.parent >= 0)
            m_builtItems.at(n.parent)->addChild(item);
        m_builtItems.append(item);
        if (i % 256 == 255 && spent.elapsed() >= ItemTurnMs)
            return;
    }
    m_itemTimer->stop();
    showBuiltTree();
}

void LinkStructurePage::showBuiltTree()
{
    // The page's own filter setting is kept across the swap, since the built model carries the
    // setting captured at read time.
    const bool allLinks = m_model.showAllLinks;
    // The exchange leaves m_built empty, so a later dropBuild has nothing left to delete.
    m_model = std::exchange(m_built, LinkTree::Model());
    m_model.showAllLinks = allLinks;
    m_building = false;
    ++m_builds;
    Tree->setUpdatesEnabled(false);
    // The root and document items made in startBuild are deleted here.
    Tree->clear();
    m_items = std::exchange(m_builtItems, {});
    if (!m_items.isEmpty())
        Tree->addTopLevelItem(m_items.constFirst());
    Tree->expandAll();
    Tree->setUpdatesEnabled(true);
    // A fresh tree has nothing expanded by a click yet.
    m_lastNode = 0;
}

void LinkStructurePage::dropBuild()
{
    m_itemTimer->stop();
    m_readTimer->stop();
    // Deleting the root item deletes all its children; these items belong to no view, so this list
    // is their only owner.
    if (!m_builtItems.isEmpty())
        delete m_builtItems.constFirst();
    m_builtItems.clear();
    m_built = LinkTree::Model();
    m_building = false;
}

void LinkStructurePage::documentActivated(Form1 *doc)
{
    // Windows activated while Command23 opens a page are ignored, so the tree keeps showing the
    // site being walked.
    if (!doc || doc->isUnloaded() || m_locked || m_openingFromTree || follows(doc))
        return;
    follow(doc, doc->Caption());
}

void LinkStructurePage::documentOpened(Form1 *doc)
{
    if (!doc || doc->isUnloaded() || m_locked || m_openingFromTree || doc != ActiveDocument())
        return;
    follow(doc, doc->Caption());
}

void LinkStructurePage::documentClosed(Form1 *doc)
{
    // Closing any window other than the wanted one changes nothing.
    if (!doc || doc != m_wanted.data())
        return;
    // While windows close without a word (all at once, or the program
    // ending) the one left in front is only passed through; it is followed
    // when it is activated.
    Form1 *active = ActiveDocument();
    // Otherwise the tree is cleared to the root, and the next activation rebuilds it.
    if (!m_locked && DocumentActivationOn() && active && active != doc && !active->isUnloaded()) {
        follow(active, active->Caption());
        return;
    }
    Command23->setEnabled(false);
    TreeInit();
}

void LinkStructurePage::documentSaved(const QString &path, bool written)
{
    Form1 *doc = m_wanted;
    // Only a written save of the wanted window whose caption is now path, and not already shown
    // under that name, is followed; the lock is not checked.
    if (!written || !doc || doc->isUnloaded() || doc->Caption() != path || m_wantedName == path)
        return;
    follow(doc, path);
}

void LinkStructurePage::Tree_NodeClick(QTreeWidgetItem *item)
{
    const int node = nodeOf(item);
    // An item from a tree that has been replaced may hold an index past the model's end.
    if (node < 0 || node >= m_model.count())
        return;
    Command23->setEnabled(true);
    const LinkTree::Node &n = m_model.node(node);
    // A second click on a node with the same text as the one expanded last, or a click on the
    // root, only enables Command23.
    if (n.text == m_model.node(m_lastNode).text || n.key == LinkTree::RootKey)
        return;
    // The document's own links come from its window's text, being read now.
    if (m_building && n.parent == 0)
        return;
    // Recorded only once the node is actually going to be expanded.
    m_lastNode = node;
    // Web, ftp and e-mail links have no file here to read.
    if (n.file.isEmpty())
        return;
    const QString suffix = QFileInfo(n.file).suffix().toLower();
    // Text and doc files are not read for links.
    if (!n.isFolder && (suffix == QLatin1String("txt") || suffix == QLatin1String("doc")))
        return;
    BusyCursor busy;
    QString text;
    // A folder counts as failed: no message and no links.
    const LinkTree::ReadResult read = n.isFolder ? LinkTree::ReadResult::Failed : LinkTree::readPageText(n.file, text);
    // Only a missing file brings a message; any other failure is silent. The busy cursor ends
    // before the box.
    if (read == LinkTree::ReadResult::Missing) {
        busy.end();
        msgBox(QStringLiteral("Ogiltigt dokument"), QStringLiteral("Kunde ej öppna dokument..."), MsgIcon::Information);
    }
    item->setExpanded(true);
    // Links are read in only on the first expansion; a node that already has children keeps them.
    if (m_model.node(node).children.isEmpty() && read == LinkTree::ReadResult::Ok) {
        m_model.addLinks(node, text);
        addItems();
        // Expanded again after the new children exist.
        item->setExpanded(true);
    }
}

void LinkStructurePage::Tree_Click()
{
    if (!WhatsThis::isOn())
        return;
    WhatsThis::end();
    ShowHelpPopup(250);
}

void LinkStructurePage::Command23_Click()
{
    QTreeWidgetItem *item = Tree->currentItem();
    const int node = nodeOf(item);
    if (node < 0 || node >= m_model.count())
        return;
    const LinkTree::Node n = m_model.node(node);
    const bool isPage = !n.file.isEmpty() && !n.isFolder;
    // Set until this method returns, so windows that open or activate meanwhile don't replace the
    // tree.
    const QScopedValueRollback<bool> fromTree(m_openingFromTree, true);
    if (n.image == LinkTree::MissingImage && isPage) {
        const int answer = msgBox(
            QStringLiteral("Aktuellt dokument saknas på hårddisken"),
            QStringLiteral("Det dokument du vill öppna saknas på hårddisken fast det finns en länk till det från det "
                           "aktiva dokumentet i editorn. Vill du öppna ett nytt dokument med samma namn i stället, "
                           "för att skapa nytt innehåll i det?"),
            MsgIcon::Question, MsgButtons::YesNo, 0, true);
        // The answer is also kept in the shared state.
        state().DialogAnswer = answer;
        if (answer != Answer::Yes)
            return;
        CreateNewPage();
        Form1 *doc = ActiveDocument();
        if (!doc)
            return;
        // The page is saved where the link expects it.
        doc->setCaption(n.file);
        // The new page's folder becomes the working folder.
        state().WorkDir = folderPart(n.file);
        // The entry in the docList band whose id is the window's Tag takes the link's text and
        // path.
        if (CommandBar *bar = mainBar())
            if (CommandBand *band = bar->band(QStringLiteral("docList")))
                for (CommandTool *t : band->tools())
                    if (t->id() == doc->Tag) {
                        t->setCaption(n.text);
                        t->setToolTip(n.file);
                    }
        return;
    }
    // Case-insensitive, so ".HTML" also matches.
    if (n.text.contains(QLatin1String(".htm"), Qt::CaseInsensitive) && isPage) {
        OpenDocument(n.file);
        return;
    }
    if (n.text.contains(QLatin1Char('#'))) {
        msgBox(QStringLiteral("Lokal länk kan ej öppnas"),
               QStringLiteral("Du har markerat en lokal länk, detta är en länk till ett speciell plats i dokumentet i "
                              "editorn och inte till ett annat dokument..."),
               MsgIcon::Information);
        return;
    }
    msgBox(QStringLiteral("Ogiltigt dokument"), QStringLiteral("Markerat dokument kan ej öppnas..."),
           MsgIcon::Information);
}

void LinkStructurePage::Command24_Click()
{
    m_locked = !m_locked;
    Command24->setIcon(m_locked ? picLocked : picUnlocked);
    Command24->setToolTip(m_locked ? LockedTip : UnlockedTip);
    Command24->update();
    // Unlocked, the tree is the active document's again at once.
    if (Form1 *doc = ActiveDocument(); !m_locked && doc && !doc->isUnloaded() && !follows(doc))
        follow(doc, doc->Caption());
    if (RichEdit *editor = ActiveEditor())
        editor->setFocus();
}

void LinkStructurePage::Command28_Click()
{
    // The button's text is the filter state: each click switches to the other text and setting.
    if (Command28->text() == ShowDocuments) {
        Command28->setText(ShowAll);
        Command28->setToolTip(AllTip);
        m_model.showAllLinks = true;
    } else if (Command28->text() == ShowAll) {
        Command28->setText(ShowDocuments);
        Command28->setToolTip(DocumentsTip);
        m_model.showAllLinks = false;
    }
    Command28->update();
    // LoadTreeDocument skips a locked page, so the new filter then applies from the next build.
    if (Form1 *doc = ActiveDocument())
        LoadTreeDocument(doc->Caption());
}

void LinkStructurePage::Command29_Click()
{
    ShowHelpPopup(1189);
}
