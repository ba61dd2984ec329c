#pragma once
#include <QWidget>

#include "platform/DefaultInstance.h"

class QLabel;
class QProgressBar;

// The start-up window: the splash picture with the version, a progress bar
// (0 to 5) and a status line. A key press or a click closes it; later steps
// of the start-up then report to nobody.
class frmSplash : public QWidget, public DefaultInstance<frmSplash> {
    Q_OBJECT
    friend class DefaultInstance<frmSplash>;

public:
    static void unload();           // hides it, releases the picture and forgets it

    // The picture of the installation, "sys/splash2.gif".
    static QString pictureFile();

    QLabel *Picture = nullptr;      // the window's picture
    QLabel *Version = nullptr;
    QProgressBar *Progress = nullptr;
    QLabel *LoadStat = nullptr;

    // Lays the three controls out from the window's size.
    void FixaPos();
    bool hasPicture() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    frmSplash();
    void Form_Load();
};

// The start-up's progress on the splash (nothing happens once it is closed).
void SplashProgress(int value);
// The status line: the text followed by "...".
void SplashStatus(const QString &text);
