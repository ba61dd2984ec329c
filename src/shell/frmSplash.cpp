/*
 * Builds the splash window that the start-up reports to: a frameless window with a picture label
 * filling it, and a version line, a five-step progress bar and a status line stacked near its
 * bottom. Form_Load loads the picture from the installation, sizes the window to it, lays the
 * three controls out through FixaPos and centres the window on the primary screen. SplashProgress
 * and SplashStatus reach the window only through the default instance, so they do nothing once a
 * key press, a click or unload has let it go.
 */
#include "shell/frmSplash.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <cmath>

#include "core/base/Version.h"
#include "platform/AppPaths.h"
#include "platform/Services.h"

namespace {
constexpr int DesignedWidth = 480;
constexpr int DesignedHeight = 300;
}

frmSplash::frmSplash()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(Version::AppTitle);
    // Closing alone does not delete the window; unload hides it and hands it back to the default
    // instance.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Strong focus lets the window take the key press that closes it.
    setFocusPolicy(Qt::StrongFocus);
    resize(DesignedWidth, DesignedHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x14, 0x3c, 0x66));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    Picture = new QLabel(this);
    // The picture starts at the designed size; Form_Load resizes both the window and this label to
    // the loaded picture.
    Picture->setGeometry(0, 0, DesignedWidth, DesignedHeight);
    // Clicks pass through the picture to the window, so mousePressEvent sees them.
    Picture->setAttribute(Qt::WA_TransparentForMouseEvents);

    Version = new QLabel(this);
    Version->setTextFormat(Qt::PlainText);
    Version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Version->setFixedHeight(20);
    Progress = new QProgressBar(this);
    // Five steps: the start-up moves the bar through SplashProgress.
    Progress->setRange(0, 5);
    Progress->setValue(0);
    Progress->setTextVisible(false);
    Progress->setFixedHeight(14);
    LoadStat = new QLabel(QStringLiteral("Initierar programmet..."), this);
    LoadStat->setTextFormat(Qt::PlainText);
    LoadStat->setFixedHeight(20);
    for (QLabel *l : {Version, LoadStat}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, QColor(0xf0, 0xf4, 0xf8));
        l->setPalette(p);
    }
}

void frmSplash::Form_Load()
{
    const QString file = pictureFile();
    QPixmap pm;
    if (QFileInfo::exists(file))
        pm.load(file);
    if (!pm.isNull()) {
        Picture->setPixmap(pm);
        QCoreApplication::processEvents();
        resize(pm.size());
        Picture->setGeometry(0, 0, pm.width(), pm.height());
        // FixaPos has to come after the resize, because it lays the controls out from the window's
        // current size.
        FixaPos();
        QCoreApplication::processEvents();
    } else {
        // A file that is there but cannot be read is as good as missing.
        msgBox(QStringLiteral("Fil saknas"),
               QStringLiteral("Bildfilen ") + file + QStringLiteral(" saknas, installera om programmet!"),
               MsgIcon::Exclamation);
        // Without a picture the window keeps the designed 480 by 300, and the controls are laid
        // out for that.
        FixaPos();
    }
    Version->setText(Version::text());
    // Centring comes last, after any resize, so a picture of any size ends up centred.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - QPoint(width() / 2, height() / 2));
}

QString frmSplash::pictureFile()
{
    return AppPaths::path(QStringLiteral("sys/splash2.gif"));
}

bool frmSplash::hasPicture() const
{
    return !Picture->pixmap().isNull();
}

void frmSplash::FixaPos()
{
    const int w = width();
    const int h = height();
    // Traced for 480 by 300: b = 432 and x = 24, y = lround(240 × 0.95) = 228, so the version sits
    // at 228, the bar at 248, the status line at 262, and the last control ends at 282.
    const int b = int(std::lround(w * 0.9));
    const int x = (w - b) / 2;
    const int y = int(std::lround(std::lround(h * 0.8) * 0.95));
    Version->setGeometry(x, y, b, Version->height());
    Progress->setGeometry(x, Version->y() + Version->height(), b, Progress->height());
    LoadStat->setGeometry(x, Progress->y() + Progress->height(), b, LoadStat->height());
}

void frmSplash::unload()
{
    // Only an existing instance is acted on; when there is none, nothing is created just to be
    // unloaded.
    frmSplash *s = existing();
    if (!s)
        return;
    s->hide();
    s->Picture->clear();
    DefaultInstance<frmSplash>::unload();
    // Lets the hide reach the screen before the start-up goes on.
    QCoreApplication::processEvents();
}

void frmSplash::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    // Only the default instance closes itself; any other instance just swallows the key or click.
    if (isDefaultInstance(this))
        unload();
}

void frmSplash::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (isDefaultInstance(this))
        unload();
}

void SplashProgress(int value)
{
    if (frmSplash *s = frmSplash::existing())
        s->Progress->setValue(value);
}

void SplashStatus(const QString &text)
{
    if (frmSplash *s = frmSplash::existing())
        s->LoadStat->setText(text + QStringLiteral("..."));
    // Main runs before the event loop, so without this the new status would not be painted until
    // the start-up ends.
    QCoreApplication::processEvents();
}
