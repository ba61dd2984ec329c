#pragma once
#include <QDialog>
#include <QStringList>
#include <functional>

#include "core/base/Hooks.h"
#include "platform/DefaultWindow.h"

class QCheckBox;
class QLabel;
class QPushButton;

// The tip of the day, "Tips om Orbelune": one tip at random from
// "quicktip.txt" in the installation folder, one tip per line.
//
// The start-up ticks the check box and shows the default instance modally.
// "OK" and the close box close and unload it.
class TipsBox : public DefaultDialog<TipsBox> {
    Q_OBJECT
    friend class DefaultInstance<TipsBox>;

public:
    QLabel *Label1 = nullptr;
    QLabel *lblTipText = nullptr;
    QLabel *Image1 = nullptr;
    QCheckBox *chkLoadTipsAtStartup = nullptr;
    QPushButton *cmdNextTip = nullptr;
    QPushButton *cmdOK = nullptr;

    // 1-based index into tips(); 0 before a tip was drawn.
    int CurrentTip = 0;
    const QStringList &tips() const { return m_tips; }

    // Reads the tips file; false when the path is empty or no file is there.
    bool LoadTips(const QString &path);
    // Shows tip CurrentTip; with no tips nothing changes.
    void DisplayCurrentTip();

    // A uniform number in [0, 1): seeded from the clock at load; tests give their own.
    void setRandomSource(std::function<double()> source) { m_random = std::move(source); }
    // The tip number a random number r in [0, 1) picks out of count tips (1..count).
    static int TipIndex(double r, int count);

    void Form_Load();
    void cmdNextTip_Click();
    void cmdOK_Click();
    void chkLoadTipsAtStartup_Click();

private:
    TipsBox();
    ~TipsBox() override;
    void ShowRandomTip();

    QStringList m_tips;
    std::function<double()> m_random;
};

// What the tip of the day asks of the settings room when its tick for the
// start-up showing is cleared: the settings window's own option set to match.
// The settings room installs it when it is registered; not installed, it
// does nothing.
struct TipsHooks {
    Hook<void()> showTipsOffInSettings{"TipsHooks::showTipsOffInSettings"};
};
TipsHooks &tipsHooks();
