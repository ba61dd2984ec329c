#include "media/GranskaBild.h"

#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QMovie>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include "core/base/MainWindow.h"
#include "core/base/PictureSize.h"

GranskaBild::GranskaBild()
    : DefaultWindow(mainWindow(), Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Granska bild"));
    auto *bar = new QMenuBar(this);
    Close = bar->addAction(QStringLiteral("Stäng"));
    Note = new QLabel(this);
    Note->setWordWrap(true);
    Note->setContentsMargins(4, 2, 4, 2);
    Note->hide();
    auto *content = new QWidget;
    Picture1 = new QLabel(content);
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Picture1->setContentsMargins(0, 0, 0, 0);
    Picture1->installEventFilter(this);
    picAnim = new QLabel(content);
    picAnim->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picAnim->hide();
    // A picture larger than the screen scrolls inside a window that fits it.
    Area = new QScrollArea(this);
    Area->setFrameShape(QFrame::NoFrame);
    Area->setWidget(content);
    Area->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->setMenuBar(bar);
    lay->addWidget(Note);
    lay->addWidget(Area);
    connect(Close, &QAction::triggered, this, &GranskaBild::Close_Click);
}

bool GranskaBild::showPicture(const QString &path, const QString &caption)
{
    GranskaBild *w = instance();
    if (!w->loadPicture(path))
        return false;
    w->setWindowTitle(caption);
    w->show();
    w->raise();
    // The view is what the user turns to: its keys (Escape among them) are
    // its own, not those of the window it was opened from.
    w->activateWindow();
    w->Area->setFocus(Qt::ActiveWindowFocusReason);
    return true;
}

static QRect screenArea()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

bool GranskaBild::loadPicture(const QString &path)
{
    const LoadedPicture picture = loadFullPicture(path, screenArea().size());
    if (picture.image.isNull())
        return false;
    const QImage &image = picture.image;
    m_tag = path;
    Note->setText(TooBigForFullSize);
    Note->setVisible(picture.tooBig);
    // As the preview always has: ".gif" anywhere in the path plays it. A
    // picture too large for a full-size view stands still, reduced.
    m_animated = path.toLower().contains(QLatin1String(".gif")) && !picture.tooBig;
    if (m_movie) {
        picAnim->setMovie(nullptr);
        delete m_movie;
        m_movie = nullptr;
    }
    if (m_animated) {
        m_movie = new QMovie(path, QByteArray(), this);
        picAnim->setMovie(m_movie);
        picAnim->setFixedSize(image.size());
        Picture1->hide();
        picAnim->show();
        m_movie->start();
    } else {
        Picture1->setPixmap(QPixmap::fromImage(image));
        Picture1->setFixedSize(image.size());
        picAnim->hide();
        Picture1->show();
    }
    Area->widget()->setFixedSize(image.size());
    place(image.size());
    return true;
}

void GranskaBild::place(const QSize &pictureSize)
{
    const QRect area = screenArea();
    QWidget *bar = layout()->menuBar();
    const int menu = bar ? bar->sizeHint().height() : 0;
    // The menu with "Stäng" stays whole above a picture narrower than it.
    const int least = qMax(160, bar ? bar->sizeHint().width() : 0);
    const int width = qMax(least, pictureSize.width());
    const int note = Note->isHidden() ? 0 : Note->heightForWidth(width);
    // The window frame is not known before the first show; leave room for it.
    const QSize frame = isVisible() ? frameGeometry().size() - size() : QSize(16, 40);
    const QSize room = area.size() - frame;
    QSize wanted(width, pictureSize.height() + menu + note);
    if (wanted.width() > room.width() || wanted.height() > room.height()) {
        // Scrolling: the bars need their room beside the picture.
        const int scroll = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        wanted += QSize(scroll, scroll);
    }
    setFixedSize(wanted.boundedTo(room));
    // The top-left corner goes to the middle of the screen, moved back as
    // far as needed to keep the window wholly on it.
    QPoint at(area.left() + area.width() / 2, area.top() + area.height() / 2);
    const QSize outer = size() + frame;
    at.setX(qMax(area.left(), qMin(at.x(), area.right() + 1 - outer.width())));
    at.setY(qMax(area.top(), qMin(at.y(), area.bottom() + 1 - outer.height())));
    move(at);
}

void GranskaBild::Close_Click()
{
    unload();
}

void GranskaBild::Picture1_Click()
{
    unload();
}

void GranskaBild::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Close_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool GranskaBild::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Picture1 && event->type() == QEvent::MouseButtonPress) {
        Picture1_Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
