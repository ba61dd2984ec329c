/*
 * Builds the right-edge dock of seven stacked page slots and gives the rest of the program free
 * functions that reach it through one registered instance. Each slot holds one widget, swapped by
 * putInSlot; setPageWidget also stores the page's load callback. The command-bar tools show a page
 * with LoadDropbox, then run its load, then move the keys into it with focusPage. Every free
 * function goes through sidePanel() and does nothing while no panel exists.
 */
#include "sidepanel/SidePanel.h"
#include "sidepanel/TextJumpPage.h"
#include "sidepanel/PictureMarkerPage.h"
#include "sidepanel/ScriptsPage.h"
#include "sidepanel/CodeLibraryPage.h"
#include "sidepanel/SearchMarkPage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "commands/CommandHooks.h"
#include "core/base/Dispatcher.h"
#include "core/settings/Setup.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/AppPaths.h"
#include "platform/CommandBar.h"
#include "platform/Prompts.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"
#include "sidepanel/FilePage.h"
#include "sidepanel/LinkStructurePage.h"
#include "sidepanel/PageIcons.h"

namespace {

// Guarded pointer: it reads as nullptr once the panel is destroyed, so sidePanel() never hands out
// a dangling panel.
QPointer<SidePanel> g_panel;

// A slot's content sits in a layout of its own, so a page set later
// replaces the placeholder and fills the slot as the placeholder did.
void putInSlot(QWidget *slot, QWidget *content)
{
    auto *lay = static_cast<QVBoxLayout *>(slot->layout());
    // Every item is taken out, not only the first, so afterwards the slot holds just the new
    // content, which pageWidget relies on.
    while (QLayoutItem *item = lay->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            // Out of sight at once: the page that takes its place is shown now.
            w->hide();
            // Deferred to the event loop, so the old widget stays valid until control returns
            // there.
            w->deleteLater();
        }
        delete item;
    }
    content->setParent(slot);
    lay->addWidget(content);
    content->show();
}

QWidget *titlePlaceholder(int page)
{
    auto *w = new QWidget;
    auto *lay = new QVBoxLayout(w);
    auto *title = new QLabel(SidePanel::pageTitle(page), w);
    title->setObjectName(QStringLiteral("PageTitle"));
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    title->setWordWrap(true);
    lay->addWidget(title);
    lay->addStretch(1);
    return w;
}

void writeShowDragMenu(const QString &value)
{
    Services::settings().set(QStringLiteral("Default"), QStringLiteral("ShowDragMenuYes"), value);
}

} // namespace

QIcon sidePanelIcon(const QString &themeName, QStyle::StandardPixmap fallback)
{
    // A null result means no theme picture has that name; the style's standard pixmap stands in.
    QIcon icon = CommandBar::resolvePicture(QStringLiteral("theme:") + themeName);
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(fallback);
    return icon;
}

QString SidePanel::pageTitle(int page)
{
    // Indexed by page number in Page enum order; other numbers give an empty title.
    static const char *const titles[PageCount] = {"Infoga/granska olika filtyper", "Extra HTML-koder",
                                                  "Sök och markera text", "Bildmarkera texter", "Texthopp",
                                                  "Scriptfiler", "Dokumentstruktur"};
    return page >= 0 && page < PageCount ? QString::fromUtf8(titles[page]) : QString();
}

SidePanel::SidePanel(QMainWindow *mainWindow) : QDockWidget(QStringLiteral("Sidopanel"), mainWindow)
{
    setObjectName(QStringLiteral("DragPlatta"));
    // The panel is closed through its tool ("98"), which remembers it; it
    // stays at its edge.
    setFeatures(QDockWidget::NoDockWidgetFeatures);
    // The panel narrows the document area when it appears (with the first
    // document, placed before it): no document window may then reach
    // under the panel, out of the user's sight.
    connect(this, &QDockWidget::visibilityChanged, this, [mainWindow](bool visible) {
        // Hidden also while the main window is being taken down: touch nothing then.
        if (!visible)
            return;
        auto *area = qobject_cast<QMdiArea *>(mainWindow->centralWidget());
        if (!area || !mainWindow->layout())
            return;
        // Applies the main layout now, so the viewport size read next already excludes the newly
        // shown panel.
        mainWindow->layout()->activate();
        const QRect room(QPoint(0, 0), area->viewport()->size());
        for (QMdiSubWindow *w : area->subWindowList()) {
            if (w->isMaximized() || w->isMinimized() || room.contains(w->geometry()))
                continue;
            // Size is bounded first, so the clamp's upper limits are never negative; e.g. viewport
            // 800x600, window 300x200 at (700, 50): size stays, x is bounded to 0..500 and becomes
            // 500, y stays 50.
            QRect g(w->pos(), w->size().boundedTo(room.size()));
            g.moveTo(qBound(0, g.x(), room.width() - g.width()), qBound(0, g.y(), room.height() - g.height()));
            w->setGeometry(g);
        }
    });
    // Stack index equals page number, which shownPage and LoadDropbox both rely on.
    DragPlatta = new QStackedWidget(this);
    DragPlatta->setMinimumWidth(240);
    m_load.resize(PageCount);
    for (int i = 0; i < PageCount; ++i) {
        auto *slot = new QWidget;
        slot->setObjectName(QStringLiteral("Dropbox%1").arg(i));
        auto *lay = new QVBoxLayout(slot);
        lay->setContentsMargins(0, 0, 0, 0);
        DragPlatta->addWidget(slot);
        Dropbox.append(slot);
    }
    // The file and link pages go straight in, not through setPageWidget, so their load callbacks
    // (from the resize above) stay empty and runPageLoad does nothing for them.
    filePage = new FilePage;
    putInSlot(Dropbox.at(Files), filePage);
    linkPage = new LinkStructurePage;
    putInSlot(Dropbox.at(LinkStructure), linkPage);
    // These placeholders for pages 1..5 are all replaced just below, and putInSlot schedules each
    // for deletion.
    for (int i = CodeLibrary; i <= Scripts; ++i)
        putInSlot(Dropbox.at(i), titlePlaceholder(i));
    auto *jump = new TextJumpPage;
    // Each callback holds its page by raw pointer; the page lives in its slot, owned by the panel.
    setPageWidget(TextJump, jump, [jump] { jump->CheckWhatToLoad(); });
    auto *markers = new PictureMarkerPage;
    setPageWidget(PictureMarkers, markers, [markers] { markers->LoadTaggPics(); });
    auto *scripts = new ScriptsPage;
    setPageWidget(Scripts, scripts, [scripts] { scripts->ReloadJavaScript(); });
    auto *codes = new CodeLibraryPage;
    setPageWidget(CodeLibrary, codes, [codes] { codes->load(); });
    auto *marks = new SearchMarkPage;
    setPageWidget(SearchMark, marks, [marks] { marks->load(); });
    Command24 = linkPage->Command24;
    picUnlocked = linkPage->picUnlocked;
    picLocked = linkPage->picLocked;
    DragPlatta->setCurrentIndex(LinkStructure);
    setWidget(DragPlatta);
    mainWindow->addDockWidget(Qt::RightDockWidgetArea, this);
    hide();
}

void SidePanel::setPageWidget(int page, QWidget *widget, std::function<void()> load)
{
    if (page < 0 || page >= PageCount || !widget)
        return;
    // The typed pointer follows the new widget; a widget of another class makes it nullptr, and
    // the free functions that use it then do nothing.
    if (page == Files)
        filePage = qobject_cast<FilePage *>(widget);
    if (page == LinkStructure) {
        linkPage = qobject_cast<LinkStructurePage *>(widget);
        Command24 = linkPage ? linkPage->Command24 : nullptr;
    }
    putInSlot(Dropbox.at(page), widget);
    // Stored even when empty, so a page set without a load stops running the previous page's load.
    m_load[page] = std::move(load);
}

QWidget *SidePanel::pageWidget(int page) const
{
    if (page < 0 || page >= PageCount)
        return nullptr;
    QLayout *lay = Dropbox.at(page)->layout();
    for (int i = 0; i < lay->count(); ++i)
        if (QWidget *w = lay->itemAt(i)->widget())
            return w;
    return nullptr;
}

void SidePanel::runPageLoad(int page)
{
    if (page >= 0 && page < PageCount && m_load.at(page))
        m_load.at(page)();
}

bool SidePanel::focusShownPage()
{
    // A hidden panel gives shownPage() -1 and pageWidget(-1) nullptr, so it returns false here.
    QWidget *page = pageWidget(shownPage());
    if (!page || !isVisible())
        return false;
    // Walking the focus chain from the dock back round to it yields candidates in Tab order; the
    // first fitting control inside the page wins.
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (page->isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
    return false;
}

int SidePanel::shownPage() const
{
    return isHidden() ? -1 : DragPlatta->currentIndex();
}

bool SidePanel::isPageShown(int page) const
{
    // The page >= 0 test keeps -1 from matching a hidden panel's -1.
    return page >= 0 && shownPage() == page;
}

void SidePanel::LoadDropbox(int page)
{
    // HidePanel (27) must be tested before the range check, which would reject it.
    if (page == HidePanel) {
        hide();
        writeShowDragMenu(QStringLiteral("0"));
        return;
    }
    if (page < 0 || page >= PageCount)
        return;
    show();
    DragPlatta->setCurrentIndex(page);
    setWindowTitle(pageTitle(page));
    // Runs after show and setCurrentIndex, since it skips a hidden panel and lays out only the
    // current page.
    ArrangeSidePanels();
    // Handles pending events now, so the show and layout take effect before the setting is written
    // and before a tool runs the page's load.
    QCoreApplication::processEvents();
    writeShowDragMenu(QStringLiteral("1"));
}

void SidePanel::TreeInit()
{
    if (linkPage)
        linkPage->TreeInit();
}

void SidePanel::LoadTreeDocument(const QString &path)
{
    if (linkPage)
        linkPage->LoadTreeDocument(path);
}

void SidePanel::CheckWhatToLoad()
{
    runPageLoad(TextJump);
}

SidePanel *sidePanel()
{
    return g_panel;
}

void setSidePanel(SidePanel *panel)
{
    g_panel = panel;
}

void showSidePanel(bool show)
{
    if (SidePanel *p = sidePanel())
        p->setVisible(show);
}

void showDragMenuPage()
{
    SidePanel *p = sidePanel();
    if (!p)
        return;
    // Unlike LoadDropbox, nothing is written to the settings and no events are processed.
    p->setVisible(true);
    p->DragPlatta->setCurrentIndex(SidePanel::LinkStructure);
    p->setWindowTitle(SidePanel::pageTitle(SidePanel::LinkStructure));
    ArrangeSidePanels();
}

void LoadDropbox(int page)
{
    if (SidePanel *p = sidePanel())
        p->LoadDropbox(page);
}

void ArrangeSidePanels()
{
    SidePanel *p = sidePanel();
    if (!p || p->isHidden())
        return;
    // The pages whose main list follows the panel's height; the marker
    // page's pictures keep their places.
    const int page = p->shownPage();
    // The picture-marker page is never re-laid out here, and -1 (nothing shown) has no slot to
    // index.
    if (page == SidePanel::PictureMarkers || page < 0)
        return;
    QWidget *slot = p->Dropbox.at(page);
    if (QLayout *lay = slot->layout())
        lay->activate();
    if (QWidget *content = p->pageWidget(page))
        if (QLayout *lay = content->layout())
            lay->activate();
}

void ChkTreeAction(QTreeWidget *tree, QAbstractButton *button)
{
    if (!tree || !button)
        return;
    if (button->text() == QLatin1String("+")) {
        button->setText(QStringLiteral("-"));
        tree->expandAll();
    } else if (button->text() == QLatin1String("-")) {
        button->setText(QStringLiteral("+"));
        tree->collapseAll();
    }
}

void FillFileTypeTree()
{
    if (SidePanel *p = sidePanel())
        if (p->filePage)
            p->filePage->FillFileTypeTree();
}

void LoadTreeDocument(const QString &path)
{
    if (SidePanel *p = sidePanel())
        p->LoadTreeDocument(path);
}

void SidePanelTreeInit()
{
    if (SidePanel *p = sidePanel())
        p->TreeInit();
}

void SidePanelDocumentActivated(Form1 *doc)
{
    SidePanel *p = sidePanel();
    if (!p)
        return;
    // The link page hears of every activation; the text-jump list is rescanned only while that
    // page is the one shown.
    if (p->linkPage)
        p->linkPage->documentActivated(doc);
    if (p->isPageShown(SidePanel::TextJump))
        p->CheckWhatToLoad();
}

void SidePanelDocumentOpened(Form1 *doc)
{
    if (SidePanel *p = sidePanel())
        if (p->linkPage)
            p->linkPage->documentOpened(doc);
}

void SidePanelDocumentClosed(Form1 *doc)
{
    if (SidePanel *p = sidePanel())
        if (p->linkPage)
            p->linkPage->documentClosed(doc);
}

bool SwitchPanelFocus()
{
    SidePanel *p = sidePanel();
    const QWidget *focus = QApplication::focusWidget();
    const bool inPanel = p && focus && p->isAncestorOf(focus);
    // From outside the panel focus goes to the shown page if it has a control to take it; from
    // inside, or failing that, it goes to the active document's editor.
    if (!inPanel && p && p->focusShownPage())
        return true;
    Form1 *doc = ActiveDocument();
    if (!doc || !doc->Text1)
        return false;
    doc->Text1->setFocus(Qt::ShortcutFocusReason);
    return true;
}

QString FilePageFolder()
{
    SidePanel *p = sidePanel();
    return p && p->filePage ? p->filePage->folder() : QString();
}

QString FilePageFilePath()
{
    SidePanel *p = sidePanel();
    return p && p->filePage ? p->filePage->TreeFilePath : QString();
}

void SetFilePageFolder(const QString &folder)
{
    if (SidePanel *p = sidePanel())
        if (p->filePage)
            p->filePage->setFolder(folder);
}

namespace {

QString activeCaption()
{
    Form1 *doc = ActiveDocument();
    return doc ? doc->Caption() : QString();
}

// A page chosen by the user is where the keys go next.
void focusPage(int page)
{
    if (SidePanel *p = sidePanel())
        if (p->isPageShown(page))
            p->focusShownPage();
}

} // namespace

void registerSidePanelCommands()
{
    CommandHooks &hooks = commandHooks();
    hooks.showDragMenuPage = [] { showDragMenuPage(); };
    hooks.hideSidePanel = [] { showSidePanel(false); };
    setupHooks().showFilePageFolder = [](const QString &folder) { SetFilePageFolder(folder); };
    // Each page tool keeps this order: LoadDropbox shows the page, its load runs once it is
    // visible, and focusPage moves the keys into it last.
    Dispatcher::registerCommand(QStringLiteral("25"), [](CommandTool *) {
        LoadDropbox(SidePanel::Files);
        FillFileTypeTree();
        focusPage(SidePanel::Files);
    });
    Dispatcher::registerCommand(QStringLiteral("3"), [](CommandTool *) {
        LoadDropbox(SidePanel::CodeLibrary);
        if (SidePanel *p = sidePanel())
            p->runPageLoad(SidePanel::CodeLibrary);
        focusPage(SidePanel::CodeLibrary);
    });
    Dispatcher::registerCommand(QStringLiteral("77"), [](CommandTool *) {
        // The page lists the reference codes: without them it is not shown.
        const QString data = AppPaths::path(QStringLiteral("sys/refkoder.dat"));
        // Checked before anything is shown: without the data file a message appears and the panel
        // stays as it was.
        if (!QFileInfo(data).isFile()) {
            msgBox(QStringLiteral("Fil saknas"),
                   QStringLiteral("Datafilen ") + data + QStringLiteral(" med koder saknas för tillfället!"),
                   MsgIcon::Exclamation);
            return;
        }
        LoadDropbox(SidePanel::SearchMark);
        if (SidePanel *p = sidePanel())
            p->runPageLoad(SidePanel::SearchMark);
        focusPage(SidePanel::SearchMark);
    });
    Dispatcher::registerCommand(QStringLiteral("21"), [](CommandTool *) {
        LoadDropbox(SidePanel::PictureMarkers);
        if (SidePanel *p = sidePanel())
            p->runPageLoad(SidePanel::PictureMarkers);
        focusPage(SidePanel::PictureMarkers);
    });
    Dispatcher::registerCommand(QStringLiteral("89"), [](CommandTool *) {
        LoadDropbox(SidePanel::TextJump);
        if (SidePanel *p = sidePanel())
            p->CheckWhatToLoad();
        focusPage(SidePanel::TextJump);
    });
    Dispatcher::registerCommand(QStringLiteral("76"), [](CommandTool *) {
        LoadDropbox(SidePanel::Scripts);
        if (SidePanel *p = sidePanel())
            p->runPageLoad(SidePanel::Scripts);
        focusPage(SidePanel::Scripts);
    });
    Dispatcher::registerCommand(QStringLiteral("93"), [](CommandTool *) {
        LoadDropbox(SidePanel::LinkStructure);
        // The active document's caption serves as the path; with no active document it is empty.
        LoadTreeDocument(activeCaption());
        focusPage(SidePanel::LinkStructure);
    });
    Dispatcher::registerCommand(QStringLiteral("98"), [](CommandTool *) {
        // showSidePanel hides without touching the settings; LoadDropbox(HidePanel) hides again
        // and writes "0".
        showSidePanel(false);
        LoadDropbox(SidePanel::HidePanel);
    });
}
