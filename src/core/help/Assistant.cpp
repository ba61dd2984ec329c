/*
 * Runs the assistant's window effects on timers and drives the assistant window through its
 * phases. A WindowEffect, made a child of the window it moves, sets the window to one outer
 * rectangle from AssistGeometry per 15 ms tick and then runs its done step; FinishWindowEffects
 * finds it by object name and ends it at once. AnimateAssist turns an anchor into a one-pixel
 * start or end: opening zooms out from it and then grows, closing zooms back and closes. frmAssist
 * goes NotLoaded, Opening, Shown, Closing and back; an opening asked for while it is busy waits as
 * pending until finishClose, and the blink runs from a queue on a single-shot timer.
 */
#include "core/help/Assistant.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <memory>

#include "core/help/AssistGeometry.h"
#include "core/help/Help.h"
#include "core/base/Helpers.h"
#include "platform/AppPaths.h"
#include "platform/Services.h"

using AssistGeometry::WinRect;

namespace {

// The screen cannot show hundreds of frames, and the effects must stay short
// while the user goes on typing: a zoom takes about 150 ms, a growth 240 ms.
constexpr int FrameIntervalMs = 15;
// An opening zoom gets its start rectangle prepended, so it takes 11 ticks; a growth is at most 16
// sampled rectangles plus the window's own place.
constexpr int ZoomFrames = 10;
constexpr int GrowthFrames = 16;

// The window is the client area plus a 2-pixel border on each side: 59 + 4 by 43 + 4 gives 63 by
// 47, with the picture label at (2, 2).
constexpr int BorderPx = 2;
constexpr int ClientWidth = 59;
constexpr int ClientHeight = 43;

// Dynamic property, true while an effect moves the window and false once it ends; frmAssist::event
// hides the picture when it changes, and paintEvent draws the moving frame from it.
const char *const EffectProperty = "orbWindowEffect";

// The anchor of the latest AnimateAssist call that got past its early returns, whichever window it
// was for; anchors 10 and 11 are stored too, so a closing goes back the way its opening came.
int g_lastAnimateMode = 0;

// Moves a window through a list of outer rectangles, one per timer tick.
class WindowEffect : public QObject {
public:
    // Parenting to the window lets runningEffect find the effect as a direct child and ties its
    // life to the window. The first step runs at once, so the window is at the first rectangle
    // without waiting a tick; an empty list finishes inside the constructor, running done before
    // the caller's new returns, and the timer is then never started.
    WindowEffect(QWidget *window, QList<WinRect> rects, std::function<void()> done)
        : QObject(window), m_window(window), m_rects(std::move(rects)), m_done(std::move(done))
    {
        setObjectName(QStringLiteral("WindowEffect"));
        m_window->setProperty(EffectProperty, true);
        m_timer.setInterval(FrameIntervalMs);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { step(); });
        step();
        if (!m_finished)
            m_timer.start();
    }

    // Ending twice does nothing. An early end still leaves the window at the last rectangle, as a
    // full run would. The done function is moved out of the member before it is called, so the
    // member is empty while it runs.
    void finish()
    {
        if (m_finished)
            return;
        m_finished = true;
        m_timer.stop();
        if (m_window && !m_rects.isEmpty())
            setOuterRect(m_window, m_rects.last());
        if (m_window)
            m_window->setProperty(EffectProperty, false);
        // Leave the window at once, so that the done step can start the next effect.
        setParent(nullptr);
        deleteLater();
        if (m_done) {
            auto done = std::move(m_done);
            done();
        }
    }

    // Turns a wanted outer rectangle into client geometry by taking off the frame margins the
    // window has now: margins of 4 on the left and 24 on top, 8 across and 28 down in all, turn a
    // target of (0, 0, 50, 40) into a client at x 4, y 24, 42 by 12. Width and height are held at
    // 1 or more, since effect frames shrink to one pixel or, for the column (0, 0, 1, 0), to no
    // height.
    static void setOuterRect(QWidget *w, const WinRect &r)
    {
        const QRect frame = w->frameGeometry();
        const QRect geo = w->geometry();
        QRect inner(r.left + (geo.left() - frame.left()), r.top + (geo.top() - frame.top()),
                    r.width() - (frame.width() - geo.width()), r.height() - (frame.height() - geo.height()));
        inner.setWidth(qMax(1, inner.width()));
        inner.setHeight(qMax(1, inner.height()));
        w->setGeometry(inner);
    }

private:
    // Each tick sets the next rectangle; the tick after the last one, or any tick once the window
    // is gone, ends the effect. With the first step run by the constructor, n rectangles end after
    // n ticks: ten zoom frames take 150 ms.
    void step()
    {
        if (!m_window || m_index >= m_rects.size()) {
            finish();
            return;
        }
        setOuterRect(m_window, m_rects.at(m_index++));
    }

    QPointer<QWidget> m_window;
    QList<WinRect> m_rects;
    std::function<void()> m_done;
    QTimer m_timer;
    int m_index = 0;
    bool m_finished = false;
};

// Only an unfinished effect is found, since finish takes the effect off the window before it is
// deleted. A null window has none.
WindowEffect *runningEffect(QWidget *window)
{
    return window ? window->findChild<WindowEffect *>(QStringLiteral("WindowEffect"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

// The outer rectangle, frame included, with exclusive right and bottom edges.
WinRect outerRect(QWidget *w)
{
    return WinRect::fromQRect(w->frameGeometry());
}

// The whole primary screen, panels included; with no screen, an all-zero rectangle.
WinRect desktopRect()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? WinRect::fromQRect(screen->geometry()) : WinRect{0, 0, 0, 0};
}

// Falls back to (0, 0) when the program has no active window.
QPoint activeWindowTopLeft()
{
    QWidget *active = QApplication::activeWindow();
    return active ? active->frameGeometry().topLeft() : QPoint(0, 0);
}

// The closing road shared by the corner and notification-area anchors.
void zoomBackAndClose(QWidget *window, const WinRect &target, std::function<void()> done)
{
    // The place is read before the zoom starts, while the window still has its full size. The done
    // step hides, resizes and closes the window only if it still exists, and calls done in every
    // case.
    const WinRect place = outerRect(window);
    QPointer<QWidget> guard(window);
    new WindowEffect(window, AssistGeometry::ZoomSequence(place, target, ZoomFrames),
                     [guard, place, done = std::move(done)] {
                         if (guard) {
                             // Hidden before it is resized, so the jump back to full size is never
                             // seen.
                             guard->hide();
                             // Back to its own size, so that a later opening starts from it.
                             WindowEffect::setOuterRect(guard, place);
                             guard->close();
                         }
                         if (done)
                             done();
                     });
}

// The growth target is the window's current place, so the caller puts it there first (Form_Load
// centres it). The start rectangle is prepended and set before show, so the window appears as the
// one-pixel anchor rather than at full size. The growth runs from the done step; if the window is
// gone by then, done runs alone.
void zoomOutAndGrow(QWidget *window, const WinRect &from, int steps, int growthKind, std::function<void()> done)
{
    const WinRect place = outerRect(window);
    QList<WinRect> zoom = AssistGeometry::ZoomSequence(from, place, ZoomFrames);
    zoom.prepend(from);
    QPointer<QWidget> guard(window);
    WindowEffect::setOuterRect(window, from);
    window->show();
    new WindowEffect(window, zoom, [guard, steps, growthKind, done = std::move(done)] {
        if (guard)
            ExplodeWindow(guard, steps, growthKind, done);
        else if (done)
            done();
    });
}

} // namespace

// ---------------------------------------------------------------------------
// The effects.

int LastAnimateMode()
{
    return g_lastAnimateMode;
}

bool WindowEffectRunning(QWidget *window)
{
    return runningEffect(window) != nullptr;
}

// Loops because a done step may start the next effect: finishing an opening zoom starts the
// growth, and the next pass finishes that too. The guard stops the loop once a done step has
// destroyed the window.
bool FinishWindowEffects(QWidget *window)
{
    bool any = false;
    QPointer<QWidget> guard(window);
    while (guard) {
        WindowEffect *e = runningEffect(guard);
        if (!e)
            break;
        any = true;
        e->finish();
    }
    return any;
}

// A null window, or closing 1 on a window already hidden, only runs done. Any closing other than 0
// takes the closing road, and only 1 is checked for a hidden window. A running effect is finished
// first, so outerRect reads the place where it ended.
void AnimateAssist(QWidget *window, int anchor, int closing, int steps, int growthKind, std::function<void()> done)
{
    if (!window) {
        if (done)
            done();
        return;
    }
    if (closing == 1 && !window->isVisible()) {
        if (done)
            done();
        return;
    }
    const auto point = AssistGeometry::AnchorPoint(anchor, desktopRect(), QCursor::pos(), activeWindowTopLeft());
    g_lastAnimateMode = anchor;
    // Anchors 10 and 11 have no point and take the notification-area road.
    if (!point) {
        AnimateTrayWindow(window, closing, growthKind, std::move(done));
        return;
    }
    FinishWindowEffects(window);
    const WinRect anchorRect = AssistGeometry::AnchorRect(*point);
    if (closing == 0)
        zoomOutAndGrow(window, anchorRect, AssistGeometry::EffectiveSteps(steps), growthKind, std::move(done));
    else
        zoomBackAndClose(window, anchorRect, std::move(done));
}

// Only closing 0 and 1 are taken; any other value just runs done. An opening here grows in 900
// steps.
void AnimateTrayWindow(QWidget *window, int closing, int growthKind, std::function<void()> done)
{
    if (!window || (closing != 0 && closing != 1)) {
        if (done)
            done();
        return;
    }
    // Linux desktops do not tell other programs where their notification
    // area is, so the column of a missing one is used: the screen's corner.
    const WinRect column = AssistGeometry::TrayColumn(std::nullopt);
    FinishWindowEffects(window);
    if (closing == 0)
        zoomOutAndGrow(window, column, 900, growthKind, std::move(done));
    else
        zoomBackAndClose(window, column, std::move(done));
}

// The full growth is built, then cut to at most 16 rectangles; SampleSteps gives 1-based step
// numbers, hence i - 1. The window's own place is appended, so every kind ends at the true size,
// and the window is set to the first frame before it is shown.
void ExplodeWindow(QWidget *window, int steps, int growthKind, std::function<void()> done)
{
    if (!window) {
        if (done)
            done();
        return;
    }
    FinishWindowEffects(window);
    const WinRect place = outerRect(window);
    const QList<WinRect> all = AssistGeometry::GrowthSequence(place, steps, growthKind);
    QList<WinRect> frames;
    for (int i : AssistGeometry::SampleSteps(int(all.size()), GrowthFrames))
        frames.append(all.at(i - 1));
    frames.append(place);
    QPointer<QWidget> guard(window);
    WindowEffect::setOuterRect(window, frames.first());
    window->show();
    new WindowEffect(window, frames, [guard, done = std::move(done)] {
        if (guard) {
            guard->show();
            guard->raise();
        }
        if (done)
            done();
    });
}

// ---------------------------------------------------------------------------
// The assistant window.

void ShowAssistTip(const QString &tipText, const QString &helpKeyword)
{
    frmAssist::instance()->open(tipText, helpKeyword);
}

// A frameless tool window that stays on top and never takes the focus. The four pictures are read
// by frame number; a file that fails to load leaves a null pixmap, so that frame shows nothing.
// The custom pointer has its hot spot at (13, 9); without the image the pointing hand is used.
frmAssist::frmAssist()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("frmAssist"));
    setWindowTitle(QString());
    // The editor keeps the keyboard: the figure is only looked at and clicked.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    setMinimumSize(1, 1);
    resize(ClientWidth + 2 * BorderPx, ClientHeight + 2 * BorderPx);

    for (int n : {0, 1, 2, 22}) {
        QPixmap pix;
        pix.load(AppPaths::path(QStringLiteral("sys/assist%1.bmp").arg(n)));
        Image1.insert(n, pix);
    }

    imgPic = new QLabel(this);
    imgPic->setObjectName(QStringLiteral("imgPic"));
    imgPic->setGeometry(BorderPx, BorderPx, ClientWidth, ClientHeight);
    imgPic->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    imgPic->setFocusPolicy(Qt::NoFocus);
    QPixmap pointer(AppPaths::path(QStringLiteral("sys/assistpekare.png")));
    imgPic->setCursor(pointer.isNull() ? QCursor(Qt::PointingHandCursor) : QCursor(pointer, 13, 9));
    // The label's events go through eventFilter, which turns a left click into imgPic_Click.
    imgPic->installEventFilter(this);

    Timer1 = new QTimer(this);
    // Repeats every 1200 ms while loaded, each tick starting a blink unless one is still playing.
    Timer1->setInterval(1200);
    connect(Timer1, &QTimer::timeout, this, &frmAssist::Timer1_Timer);

    m_blinkTimer = new QTimer(this);
    m_blinkTimer->setSingleShot(true);
    connect(m_blinkTimer, &QTimer::timeout, this, &frmAssist::playNextBlink);

    // The generator is shared so the std::function stays copyable; the seed is the clock's
    // milliseconds cut to 32 bits.
    auto gen = std::make_shared<QRandomGenerator>(quint32(Services::clock().now().toMSecsSinceEpoch()));
    m_random = [gen] { return gen->generateDouble(); };

    // Leaving the program closes the tip; closeAssist ignores this when nothing is shown.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s != Qt::ApplicationActive)
            Form_LostFocus();
    });
    // A null focus window, as when focus leaves the program, is left to the state signal above.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *w) {
        if (!m_watching || !w)
            return;
        if (w == windowHandle()) {
            // A platform that activates every window it shows gets the
            // keyboard handed straight back to where the user types.
            if (m_home)
                m_home->activateWindow();
            return;
        }
        if (m_home && w == m_home->windowHandle())
            return;
        // The focus went to another window: the user went on elsewhere.
        Form_LostFocus();
    });
}

frmAssist::~frmAssist()
{
    // Takes the application-wide filter off, if it is on.
    watchFocus(false);
}

QString frmAssist::tipText() const
{
    // The tip text is kept only as the picture's tooltip.
    return imgPic->toolTip();
}

bool frmAssist::blinkRunning() const
{
    return m_blinkTimer->isActive();
}

// The signal is sent only on a real change.
void frmAssist::setPhase(Phase phase)
{
    if (m_phase == phase)
        return;
    m_phase = phase;
    Q_EMIT phaseChanged(phase);
}

// Each opening starts from frame 0 and a fresh list of frames shown, at full size and centred on
// the primary screen: on 1920 by 1080, the 63 by 47 window goes to (928, 516). That place is what
// the opening growth targets.
void frmAssist::Form_Load()
{
    m_framesShown.clear();
    showFrame(0);
    resize(ClientWidth + 2 * BorderPx, ClientHeight + 2 * BorderPx);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move(s.left() + (s.width() - width()) / 2, s.top() + (s.height() - height()) / 2);
    }
    Timer1->start();
}

// While a tip is opening, shown or closing, the request waits and the current tip closes; each
// request overwrites the pending text and key, so only the last one opens. In Closing, closeAssist
// returns at once and finishClose opens the pending tip when the zoom back ends.
void frmAssist::open(const QString &tipText, const QString &keyword)
{
    if (m_phase == Phase::Opening || m_phase == Phase::Shown || m_phase == Phase::Closing) {
        // The tip shown goes back to its corner first; the new one follows.
        m_hasPending = true;
        m_pendingTip = tipText;
        m_pendingKey = keyword;
        closeAssist();
        return;
    }
    m_pendingTip = tipText;
    m_pendingKey = keyword;
    openNow();
}

// Form_Load comes first so the growth targets the centred place; the focused window is noted
// before watching starts, so the watcher can hand the keyboard back to it. Anchor 0 with steps 0
// opens with 900 growth steps of kind 7. The done step sets Shown only if the phase is still
// Opening, since a close begun meanwhile has set Closing.
void frmAssist::openNow()
{
    m_hasPending = false;
    Form_Load();
    imgPic->setToolTip(m_pendingTip);
    m_tag = m_pendingKey;
    setPhase(Phase::Opening);
    m_home = QApplication::activeWindow();
    watchFocus(true);
    QPointer<frmAssist> self(this);
    AnimateAssist(this, 0, 0, 0, 7, [self] {
        if (self && self->m_phase == Phase::Opening)
            self->setPhase(Phase::Shown);
    });
    const QString wav = AppPaths::path(QStringLiteral("sys/notify.wav"));
    if (QFile::exists(wav))
        PlaySoundFile(wav);
}

// Nothing happens while not loaded or already closing, so repeated focus losses start a single
// closing. An opening is finished first and its done step sets Shown, so phaseChanged reports
// Shown, then Closing. If the window is hidden, AnimateAssist runs the done step at once and
// finishClose follows immediately.
void frmAssist::closeAssist()
{
    if (m_phase == Phase::NotLoaded || m_phase == Phase::Closing)
        return;
    if (m_phase == Phase::Opening)
        FinishWindowEffects(this);
    setPhase(Phase::Closing);
    watchFocus(false);
    stopBlink();
    Timer1->stop();
    QPointer<frmAssist> self(this);
    AnimateAssist(this, LastAnimateMode(), 1, 0, 7, [self] {
        if (self)
            self->finishClose();
    });
}

// Only a close still under way is finished. IntroPlayed is reset so the next opening plays the
// opening frames again, and a pending request opens now.
void frmAssist::finishClose()
{
    if (m_phase != Phase::Closing)
        return;
    hide();
    IntroPlayed = false;
    setPhase(Phase::NotLoaded);
    if (m_hasPending)
        openNow();
}

void frmAssist::Form_LostFocus()
{
    closeAssist();
}

void frmAssist::imgPic_Click()
{
    // Copied before closing, since a pending tip opened by the close may replace m_tag.
    const QString keyword = m_tag;
    closeAssist();
    ShowHelpFileKey(AssistHelpFilePath(), keyword);
}

void frmAssist::Timer1_Timer()
{
    if (blinkRunning())
        return;
    const bool repeat = AssistGeometry::BlinkRepeats(m_random ? m_random() : 0.0);
    m_blinkQueue.clear();
    for (const auto &f : AssistGeometry::BlinkSequence(IntroPlayed, repeat))
        m_blinkQueue.append({f.frame, f.waitMs});
    playNextBlink();
}

// Each call shows one frame and waits its time on the single-shot timer, whose timeout calls this
// again. An empty queue means the sequence was played through, so later ticks leave the opening
// frames out.
void frmAssist::playNextBlink()
{
    if (m_blinkQueue.isEmpty()) {
        IntroPlayed = true;
        return;
    }
    const auto [frame, wait] = m_blinkQueue.takeFirst();
    showFrame(frame);
    // A wait on a timer, never a sleep: keystrokes go on being handled.
    m_blinkTimer->start(wait);
}

// Clearing the queue too keeps a later playNextBlink from going on with the old sequence.
void frmAssist::stopBlink()
{
    m_blinkTimer->stop();
    m_blinkQueue.clear();
}

// A frame with no picture gets an empty pixmap from the hash.
void frmAssist::showFrame(int frame)
{
    m_frame = frame;
    m_framesShown.append(frame);
    imgPic->setPixmap(Image1.value(frame));
}

// Pending effects come first, ending with their done steps; otherwise a running blink wait is cut
// short and the next frame shown at once. Called repeatedly, it plays everything through until it
// returns false.
bool frmAssist::advance()
{
    if (FinishWindowEffects(this))
        return true;
    if (m_blinkTimer->isActive()) {
        m_blinkTimer->stop();
        playNextBlink();
        return true;
    }
    return false;
}

// When on, the filter sees the events of every object in the program; it is on from an opening
// until its closing starts.
void frmAssist::watchFocus(bool on)
{
    if (on == m_watching)
        return;
    m_watching = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

// A click counts only as a left-button release inside the picture while the tip is Shown, and it
// is then consumed. While watching, a press on a widget of any other window closes the tip;
// objects that are not widgets are passed by.
bool frmAssist::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type t = event->type();
    if (watched == imgPic && t == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton && imgPic->rect().contains(me->position().toPoint())
            && m_phase == Phase::Shown) {
            imgPic_Click();
            return true;
        }
    }
    if (m_watching && (t == QEvent::MouseButtonPress || t == QEvent::NonClientAreaMouseButtonPress)) {
        // A click anywhere else in the program takes the user's attention away.
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && w->window() != this)
            Form_LostFocus();
    }
    return QWidget::eventFilter(watched, event);
}

// Closing an opening or shown tip through the window system becomes the animated close; once
// Closing, the close() from the zoom back's done step is accepted.
void frmAssist::closeEvent(QCloseEvent *event)
{
    if (m_phase == Phase::Opening || m_phase == Phase::Shown) {
        event->ignore();
        closeAssist();
        return;
    }
    event->accept();
}

// The picture is hidden while an effect moves the window and shown again when it ends.
bool frmAssist::event(QEvent *event)
{
    if (event->type() == QEvent::DynamicPropertyChange
        && static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName() == EffectProperty)
        imgPic->setVisible(!property(EffectProperty).toBool());
    return QWidget::event(event);
}

// drawRect with a one-pixel pen covers one pixel more than the width and height, so the outline's
// rectangle is shrunk by one.
void frmAssist::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    if (property(EffectProperty).toBool()) {
        // While moving, the window is a filled frame in the caption colour.
        p.fillRect(r, palette().color(QPalette::Active, QPalette::Highlight));
        p.setPen(Qt::black);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        return;
    }
    p.fillRect(r, palette().color(QPalette::Window));
    // A raised border, as a small dialog frame.
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(palette().color(QPalette::Shadow));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    // A second, dark line one pixel inside the bottom and right edges deepens the raised look.
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
    p.drawLine(r.right() - 1, r.top() + 1, r.right() - 1, r.bottom() - 1);
}
