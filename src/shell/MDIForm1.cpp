#include "shell/MDIForm1.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <cmath>
#include <memory>
#include <optional>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QRegion>
#include <QScreen>

#include "commands/BarLayout.h"
#include "commands/CommandHooks.h"
#include "core/base/AppState.h"
#include "core/settings/Setup.h"
#include "core/info/StatusWindows.h"
#include "documents/Documents.h"
#include "core/base/MainWindow.h"
#include "shell/DocumentWiring.h"
#include "shell/SingleInstance.h"
#include "shell/Startup.h"
#include "shell/frmSplash.h"
#include "platform/AppPaths.h"
#include "platform/CommandBar.h"
#include "platform/CommandBarView.h"
#include "platform/Services.h"
#include "sidepanel/SidePanel.h"

namespace {

// A document window opened before the start-up made the main window (as in a
// test) makes it; the program's own start makes it first. What the documents
// tell is wired as early, so it holds in a test as in the program.
[[maybe_unused]] const bool s_makerInstalled = [] {
    registerMainWindow();
    wireDocuments();
    return true;
}();

} // namespace

void registerMainWindow()
{
    mainWindowHooks().makeMainWindow = []() -> QWidget * { return MDIForm1::instance(); };
    commandHooks().closeMainWindow = [] {
        QWidget *main = mainWindow();
        return main ? main->close() : true;
    };
}

MDIForm1::MDIForm1()
{
    setWindowTitle(QStringLiteral("Orbelune"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildFrame();
    setMainWindowParts({this, barMain, mdiArea});
}

MDIForm1::~MDIForm1()
{
    setMainWindowParts({});
    // The drawing goes before the bar it draws, both while the window is still
    // whole; code that runs as the document windows go finds no bar.
    delete barView;
    barView = nullptr;
    delete barMain;
    barMain = nullptr;
    // A program without its main window must never keep a later start out.
    SingleInstance::program().release();
}

void MDIForm1::buildFrame()
{
    mdiArea = new QMdiArea(this);
    mdiArea->setViewMode(QMdiArea::SubWindowView);
    setCentralWidget(mdiArea);
    barMain = new CommandBar(this);

    setSidePanel(new SidePanel(this));
    // F6 goes between the side panel and the document, as in the desktop's own programs.
    auto *panelKey = new QAction(this);
    panelKey->setShortcut(QKeySequence(Qt::Key_F6));
    panelKey->setShortcutContext(Qt::WindowShortcut);
    connect(panelKey, &QAction::triggered, this, [] { SwitchPanelFocus(); });
    addAction(panelKey);

    connect(barMain, &CommandBar::toolClicked, this, &MDIForm1::barMain_Click);
    connect(barMain, &CommandBar::comboSelChange, this, &MDIForm1::barMain_ComboSelChange);
    connect(barMain, &CommandBar::bandOpened, this, &MDIForm1::barMain_BandOpen);
    connect(barMain, &CommandBar::bandClosed, this, &MDIForm1::barMain_BandClose);
    connect(barMain, &CommandBar::bandMoved, this, &MDIForm1::barMain_BandMove);
    connect(barMain, &CommandBar::bandResized, this, &MDIForm1::barMain_BandResize);
    connect(barMain, &CommandBar::preCustomizeMenu, this, &MDIForm1::barMain_PreCustomizeMenu);
}

namespace {

// The load and the exit go on after a step that fails: a half-set frame is
// better than no program.
template<typename F>
void ignoreErrors(F step)
{
    try {
        step();
    } catch (...) {
    }
}

// A placement value in twips; no value when it is not a number.
std::optional<int> twipsToPixels(const QString &text)
{
    bool ok = false;
    const double twips = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(twips) || std::abs(twips) > 1e8)
        return std::nullopt;
    return int(std::lround(twips / MDIForm1::TwipsPerPixel));
}

} // namespace

void MDIForm1::MDIForm_Load()
{
    SettingsStore &store = Services::settings();
    const QString section = QStringLiteral("Default");

    // Until a placement is stored the window fills the screen's free area:
    // maximising needs a window manager, and without one the window would
    // keep Qt's small first size, too narrow for the status band's fields.
    const bool placed = store.contains(section, QStringLiteral("FormWidth"))
                        && store.contains(section, QStringLiteral("FormHeight"));
    if (QScreen *screen = QGuiApplication::primaryScreen(); screen && !placed)
        setGeometry(screen->availableGeometry());

    // 0 normal, 1 minimised, 2 maximised.
    bool ok = false;
    const int ws = store.get(section, QStringLiteral("FormWindowState"), QStringLiteral("2")).trimmed().toInt(&ok);
    if (ok && ws >= 0 && ws <= 2) {
        Qt::WindowStates states = windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
        if (ws == 1)
            states |= Qt::WindowMinimized;
        else if (ws == 2)
            states |= Qt::WindowMaximized;
        setWindowState(states);
    }
    // Only a window in the normal state is placed; a value that is no number leaves that property.
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
        const auto current = [](int pixels) { return QString::number(pixels * TwipsPerPixel); };
        const std::optional<int> top = twipsToPixels(store.get(section, QStringLiteral("FormTop"), current(y())));
        const std::optional<int> left = twipsToPixels(store.get(section, QStringLiteral("FormLeft"), current(x())));
        const std::optional<int> w = twipsToPixels(store.get(section, QStringLiteral("FormWidth"), current(width())));
        const std::optional<int> h = twipsToPixels(store.get(section, QStringLiteral("FormHeight"), current(height())));
        const QRect wanted(QPoint(left.value_or(x()), top.value_or(y())),
                           QSize(w && *w > 0 ? *w : width(), h && *h > 0 ? *h : height()));
        const QRect placed = PlaceOnScreen(wanted);
        move(placed.topLeft());
        resize(placed.size());
    }
    QCoreApplication::processEvents();

    ignoreErrors([this] { InitializeBar(); });
    if (SidePanel *panel = sidePanel())
        panel->Command24->setIcon(panel->picUnlocked);
    ignoreErrors([] { SidePanelTreeInit(); });
    QDir::setCurrent(AppPaths::appPath());
    ignoreErrors([] { ResetDocumentSlots(); });
    state().SearchDirection = 1;
    SplashProgress(2);
    SplashStatus(QStringLiteral("Laddar egen meny"));
    SetDocumentActivation(true);
}

QRect MDIForm1::PlaceOnScreen(const QRect &wanted)
{
    QRegion desktop;
    QScreen *best = QGuiApplication::primaryScreen();
    qint64 bestShare = 0;
    for (QScreen *screen : QGuiApplication::screens()) {
        const QRect avail = screen->availableGeometry();
        desktop += avail;
        const QRect common = avail.intersected(wanted);
        const qint64 share = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        if (share > bestShare) {
            bestShare = share;
            best = screen;
        }
    }
    // Where the user left it, also across two screens, as long as all of it can be seen.
    if (!best || QRegion(wanted).subtracted(desktop).isEmpty())
        return wanted;
    // Otherwise on the screen that shows most of it (the main screen when none does),
    // made no larger than that screen and moved just enough to lie wholly on it.
    const QRect avail = best->availableGeometry();
    const QSize size = wanted.size().boundedTo(avail.size());
    const int x = qBound(avail.left(), wanted.x(), avail.left() + avail.width() - size.width());
    const int y = qBound(avail.top(), wanted.y(), avail.top() + avail.height() - size.height());
    return QRect(QPoint(x, y), size);
}

void MDIForm1::SaveSettingsOnExit()
{
    ShowStatus(QStringLiteral("Sparar inställningar och avslutar..."));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // The same save as every other one: without the recent files, the documents
    // or a document's status, and nothing after a reset of the settings.
    BarLayout::save();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // After a reset the defaults must survive this exit: nothing old is written back.
    const bool keepDefaults = DefaultSetupWasReset();

    if (!keepDefaults) {
        SettingsStore &store = Services::settings();
        const QString section = QStringLiteral("Default");
        int ws = 0;
        if (windowState() & Qt::WindowMinimized)
            ws = 1;
        else if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
            ws = 2;
        store.set(section, QStringLiteral("FormWindowState"), QString::number(ws));
        store.set(section, QStringLiteral("FormLeft"), QString::number(x() * TwipsPerPixel));
        store.set(section, QStringLiteral("FormTop"), QString::number(y() * TwipsPerPixel));
        store.set(section, QStringLiteral("FormWidth"), QString::number(width() * TwipsPerPixel));
        store.set(section, QStringLiteral("FormHeight"), QString::number(height() * TwipsPerPixel));
    }
    HideStatus();
}

void MDIForm1::MDIForm_Unload()
{
    ignoreErrors([this] { SaveSettingsOnExit(); });
    // The previews would otherwise stay in the site's folders for good.
    RemovePreviewFiles();
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    // The settings are written: a new start may begin now, even while this
    // process is still winding down.
    SingleInstance::program().release();
    // Also when the window is closed before the event loop runs (during the
    // start-up), where a plain quit would be lost.
    RequestQuit();
}

QMenu *MDIForm1::createPopupMenu()
{
    // Qt's own menu holds the bars' own show/hide actions, whose texts are
    // the bars' captions and serve elsewhere: the menu shown holds stand-ins
    // that carry the keys.
    std::unique_ptr<QMenu> own(QMainWindow::createPopupMenu());
    if (!own)
        return nullptr;
    auto *shown = new QMenu(this);
    for (QAction *a : own->actions()) {
        if (a->isSeparator()) {
            shown->addSeparator();
            continue;
        }
        QAction *item = shown->addAction(a->text());
        item->setCheckable(a->isCheckable());
        item->setChecked(a->isChecked());
        item->setEnabled(a->isEnabled());
        item->setVisible(a->isVisible());
        connect(item, &QAction::triggered, a, &QAction::trigger);
    }
    giveMenuLetters(shown);
    return shown;
}

void MDIForm1::closeEvent(QCloseEvent *event)
{
    // Each document asks about its own changes; a Cancel keeps everything open.
    if (!CloseDocumentWindows()) {
        event->ignore();
        return;
    }
    event->accept();
    MDIForm_Unload();
}
