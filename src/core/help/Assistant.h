#pragma once
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "platform/DefaultInstance.h"

class QLabel;
class QTimer;

// The tip assistant: a small figure without a title bar that zooms out of a
// corner of the screen while the user types, blinks, and closes again.
//
// Callers use ShowAssistTip only. It returns at once: every effect runs on
// timers, so the editor keeps the keyboard focus and every keystroke is
// handled while the figure moves.
void ShowAssistTip(const QString &tipText, const QString &helpKeyword);

// The effects, usable with any top-level window. They move and size the
// window itself and return at once; done runs when the effect has ended
// (also when it had nothing to do).
// anchor: 0-13 (see AssistGeometry::AnchorPoint; 10 and 11 the notification
// area); closing: 0 opening, 1 closing; steps 0 or fewer mean 900;
// growthKind 0-8 (7 grows from the centre), other values draw nothing.
void AnimateAssist(QWidget *window, int anchor, int closing, int steps, int growthKind,
                   std::function<void()> done = {});
void AnimateTrayWindow(QWidget *window, int closing, int growthKind, std::function<void()> done = {});
void ExplodeWindow(QWidget *window, int steps, int growthKind, std::function<void()> done = {});
// The anchor of the last effect that ran; a closing assistant returns to it.
int LastAnimateMode();
// Ends the window's running effect at once, with its done step (also the
// effects that step starts). True when one was running.
bool FinishWindowEffects(QWidget *window);
// True while an effect moves the window.
bool WindowEffectRunning(QWidget *window);

// The assistant window. One default instance, made hidden on first use; it
// outlives its closing, and each opening runs its Form_Load.
class frmAssist : public QWidget, public DefaultInstance<frmAssist, NoLoadStep> {
    Q_OBJECT
    friend class DefaultInstance<frmAssist, NoLoadStep>;

public:
    enum class Phase { NotLoaded, Opening, Shown, Closing };

    QLabel *imgPic = nullptr;
    QHash<int, QPixmap> Image1;       // frames 0, 1, 2 and 22
    QTimer *Timer1 = nullptr;
    bool IntroPlayed = false;

    Phase phase() const { return m_phase; }
    QString tipText() const;
    QString helpKeyword() const { return m_tag; }
    int currentFrame() const { return m_frame; }
    bool blinkRunning() const;
    // The figure's pictures in the order shown since the window was last loaded.
    const QList<int> &framesShown() const { return m_framesShown; }

    // Handlers.
    void Form_Load();
    void Timer1_Timer();
    void imgPic_Click();
    void Form_LostFocus();
    // Starts the closing road: the zoom back, then the window is hidden.
    void closeAssist();

    // A uniform number in [0, 1) for the blink's repeat; seeded from the clock
    // unless a test gives its own source.
    void setRandomSource(std::function<double()> source) { m_random = std::move(source); }
    // Runs every pending effect and wait to its end (the next frame, the next
    // window state); true when something was pending.
    bool advance();

Q_SIGNALS:
    void phaseChanged(frmAssist::Phase phase);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    frmAssist();
    ~frmAssist() override;
    friend void ShowAssistTip(const QString &, const QString &);

    void open(const QString &tipText, const QString &keyword);
    void openNow();
    void finishClose();
    void setPhase(Phase phase);
    void showFrame(int frame);
    void playNextBlink();
    void stopBlink();
    void watchFocus(bool on);

    Phase m_phase = Phase::NotLoaded;
    QString m_tag;
    int m_frame = -1;
    QList<int> m_framesShown;
    QList<std::pair<int, int>> m_blinkQueue;
    QTimer *m_blinkTimer = nullptr;
    std::function<double()> m_random;
    bool m_hasPending = false;
    QString m_pendingTip, m_pendingKey;
    bool m_watching = false;
    QPointer<QWidget> m_home;   // the window that had the focus when the tip opened
};
