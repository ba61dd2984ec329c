/*
 * Builds the program's main frame window. Its centre is a QMdiArea for the document windows, with
 * a command bar and a hidden left dock. That dock holds seven hidden pages and a hidden tool
 * button. The command bar's click, combo and band signals are routed to the barMain_ handlers. One
 * frame exists at a time: instance() creates it on demand, existing() only returns it and may give
 * null, and destroyInstance() deletes it.
 */
#include "MDIForm1.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QMdiArea>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/CommandBar.h"

namespace {
QPointer<MDIForm1> g_instance;
}

MDIForm1 *MDIForm1::instance()
{
    if (!g_instance)
        g_instance = new MDIForm1;
    return g_instance;
}

MDIForm1 *MDIForm1::existing()
{
    return g_instance;
}

void MDIForm1::destroyInstance()
{
    delete g_instance.data();
    g_instance = nullptr;
}

MDIForm1::MDIForm1()
{
    setWindowTitle(QStringLiteral("Orbelune"));
    // Closing must not delete the frame, so the pointers held to it stay valid after close.
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildFrame();
}

MDIForm1::~MDIForm1() = default;

void MDIForm1::buildFrame()
{
    mdiArea = new QMdiArea(this);
    mdiArea->setViewMode(QMdiArea::SubWindowView);
    setCentralWidget(mdiArea);
    barMain = new CommandBar(this);

    sidePanelDock = new QDockWidget(QStringLiteral("Sidopanel"), this);
    // QMainWindow's saveState and restoreState identify dock widgets by their object name.
    sidePanelDock->setObjectName(QStringLiteral("DragPlatta"));
    DragPlatta = new QWidget(sidePanelDock);
    auto *lay = new QVBoxLayout(DragPlatta);
    lay->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 7; ++i) {
        auto *page = new QWidget(DragPlatta);
        // The pages are named Dropbox0 to Dropbox6, matching their index in Dropbox.
        page->setObjectName(QStringLiteral("Dropbox%1").arg(i));
        page->hide();
        lay->addWidget(page);
        Dropbox.append(page);
    }
    Command24 = new QToolButton(DragPlatta);
    Command24->hide();
    sidePanelDock->setWidget(DragPlatta);
    addDockWidget(Qt::LeftDockWidgetArea, sidePanelDock);
    sidePanelDock->hide();

    connect(barMain, &CommandBar::toolClicked, this, &MDIForm1::barMain_Click);
    connect(barMain, &CommandBar::comboSelChange, this, &MDIForm1::barMain_ComboSelChange);
    connect(barMain, &CommandBar::bandOpened, this, &MDIForm1::barMain_BandOpen);
    connect(barMain, &CommandBar::bandClosed, this, &MDIForm1::barMain_BandClose);
    connect(barMain, &CommandBar::bandMoved, this, &MDIForm1::barMain_BandMove);
    connect(barMain, &CommandBar::bandResized, this, &MDIForm1::barMain_BandResize);
    connect(barMain, &CommandBar::preCustomizeMenu, this, &MDIForm1::barMain_PreCustomizeMenu);
}

void MDIForm1::showSidePanel(bool show)
{
    sidePanelDock->setVisible(show);
}

void MDIForm1::MDIForm_Load() {}

void MDIForm1::SaveSettingsOnExit() {}

void MDIForm1::closeEvent(QCloseEvent *event)
{
    // Accepting lets the window close; with WA_DeleteOnClose off it is only hidden.
    event->accept();
}
