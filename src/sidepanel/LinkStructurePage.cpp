#include "sidepanel/LinkStructurePage.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/base/Dispatcher.h"
#include "commands/NewPage.h"
#include "core/base/AppState.h"
#include "core/base/Helpers.h"
#include "core/base/Preferences.h"
#include "core/help/Help.h"
#include "core/base/MainWindow.h"
#include "documents/DocWriter.h"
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
constexpr int NodeRole = Qt::UserRole;
constexpr int ImageRole = Qt::UserRole + 1;

// The folder the links of a document resolve against: its own, or for a
// page never saved (its caption is no path) the working folder.
QString folderOfDocument(const QString &name)
{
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
    picUnlocked = sidePanelIcon(QStringLiteral("changes-allow"), QStyle::SP_DialogOpenButton);
    picLocked = sidePanelIcon(QStringLiteral("changes-prevent"), QStyle::SP_DialogNoButton);

    Command23 = new QToolButton(this);
    Command23->setObjectName(QStringLiteral("Command23"));
    Command23->setIcon(sidePanelIcon(QStringLiteral("document-open"), QStyle::SP_DirOpenIcon));
    Command23->setToolTip(QStringLiteral("Öppna markerat dokument i nytt fönster..."));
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
    connect(Tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        // In what-is-this mode a click only asks for help.
        if (WhatsThis::isOn())
            Tree_Click();
        else
            Tree_NodeClick(item);
    });
    TreeInit();
}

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

// Makes the items of the nodes added since the last call; a node always
// comes after its parent, so the parent's item is there.
void LinkStructurePage::addItems()
{
    for (int i = int(m_items.size()); i < m_model.count(); ++i) {
        const LinkTree::Node &n = m_model.node(i);
        QTreeWidgetItem *item = new QTreeWidgetItem;
        item->setText(0, n.text);
        item->setToolTip(0, n.file.isEmpty() ? n.key : n.file);
        item->setData(0, NodeRole, i);
        item->setData(0, ImageRole, n.image);
        if (!m_icons.contains(n.image))
            m_icons.insert(n.image, iconFor(n.image));
        item->setIcon(0, m_icons.value(n.image));
        if (n.parent < 0)
            Tree->addTopLevelItem(item);
        else
            m_items.at(n.parent)->addChild(item);
        m_items.append(item);
    }
}

void LinkStructurePage::TreeInit()
{
    Tree->clear();
    m_items.clear();
    m_model.init();
    addItems();
    m_lastNode = 0;
    m_document.clear();
}

void LinkStructurePage::LoadTreeDocument(const QString &documentName)
{
    Command23->setEnabled(false);
    BusyCursor busy;
    if (documentName.isEmpty() || m_locked)
        return;
    RichEdit *editor = ActiveEditor();
    showDocument(documentName, editor ? editor->toRawText() : QString());
}

void LinkStructurePage::showDocument(const QString &documentName, const QString &text)
{
    TreeInit();
    const int doc = m_model.addDocument(documentName, folderOfDocument(documentName));
    if (doc < 0)
        return;
    m_document = documentName;
    if (m_model.node(doc).children.isEmpty())
        m_model.addLinks(doc, text);
    // One pass of adding, then one of showing: a site's worth of nodes goes in
    // without the view redrawing between them.
    Tree->setUpdatesEnabled(false);
    addItems();
    Tree->expandAll();
    Tree->setUpdatesEnabled(true);
}

void LinkStructurePage::showOpenDocument(Form1 *doc)
{
    Command23->setEnabled(false);
    BusyCursor busy;
    showDocument(doc->Caption(), doc->Text1->toRawText());
}

void LinkStructurePage::documentActivated(Form1 *doc)
{
    if (!doc || doc->isUnloaded() || m_locked || m_openingFromTree || doc->Caption() == m_document)
        return;
    showOpenDocument(doc);
}

void LinkStructurePage::documentOpened(Form1 *doc)
{
    if (!doc || doc->isUnloaded() || m_locked || m_openingFromTree || doc != ActiveDocument())
        return;
    showOpenDocument(doc);
}

void LinkStructurePage::documentClosed(Form1 *doc)
{
    if (!doc || m_document.isEmpty() || doc->Caption() != m_document)
        return;
    // While windows close without a word (all at once, or the program
    // ending) the one left in front is only passed through.
    Form1 *active = ActiveDocument();
    if (!m_locked && DocumentActivationOn() && active && active != doc && !active->isUnloaded()) {
        showOpenDocument(active);
        return;
    }
    Command23->setEnabled(false);
    TreeInit();
}

void LinkStructurePage::Tree_NodeClick(QTreeWidgetItem *item)
{
    const int node = nodeOf(item);
    if (node < 0 || node >= m_model.count())
        return;
    Command23->setEnabled(true);
    const LinkTree::Node &n = m_model.node(node);
    if (n.text == m_model.node(m_lastNode).text || n.key == LinkTree::RootKey)
        return;
    m_lastNode = node;
    // Web, ftp and e-mail links have no file here to read.
    if (n.file.isEmpty())
        return;
    const QString suffix = QFileInfo(n.file).suffix().toLower();
    if (!n.isFolder && (suffix == QLatin1String("txt") || suffix == QLatin1String("doc")))
        return;
    BusyCursor busy;
    QString text;
    const LinkTree::ReadResult read = n.isFolder ? LinkTree::ReadResult::Failed : LinkTree::readPageText(n.file, text);
    if (read == LinkTree::ReadResult::Missing) {
        busy.end();
        msgBox(QStringLiteral("Ogiltigt dokument"), QStringLiteral("Kunde ej öppna dokument..."), MsgIcon::Information);
    }
    item->setExpanded(true);
    if (m_model.node(node).children.isEmpty() && read == LinkTree::ReadResult::Ok) {
        m_model.addLinks(node, text);
        addItems();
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
    const QScopedValueRollback<bool> fromTree(m_openingFromTree, true);
    if (n.image == LinkTree::MissingImage && isPage) {
        const int answer = msgBox(
            QStringLiteral("Aktuellt dokument saknas på hårddisken"),
            QStringLiteral("Det dokument du vill öppna saknas på hårddisken fast det finns en länk till det från det "
                           "aktiva dokumentet i editorn. Vill du öppna ett nytt dokument med samma namn i stället, "
                           "för att skapa nytt innehåll i det?"),
            MsgIcon::Question, MsgButtons::YesNo, 0, true);
        state().DialogAnswer = answer;
        if (answer != Answer::Yes)
            return;
        CreateNewPage();
        Form1 *doc = ActiveDocument();
        if (!doc)
            return;
        // The page is saved where the link expects it.
        doc->setCaption(n.file);
        state().WorkDir = folderPart(n.file);
        if (CommandBar *bar = mainBar())
            if (CommandBand *band = bar->band(QStringLiteral("docList")))
                for (CommandTool *t : band->tools())
                    if (t->id() == doc->Tag) {
                        t->setCaption(n.text);
                        t->setToolTip(n.file);
                    }
        return;
    }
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
    if (RichEdit *editor = ActiveEditor())
        editor->setFocus();
}

void LinkStructurePage::Command28_Click()
{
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
    if (Form1 *doc = ActiveDocument())
        LoadTreeDocument(doc->Caption());
}

void LinkStructurePage::Command29_Click()
{
    ShowHelpPopup(1189);
}
