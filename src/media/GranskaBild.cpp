#include "media/GranskaBild.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QMovie>
#include <QScreen>
#include <QVBoxLayout>

#include "core/shell/Shell.h"

GranskaBild::GranskaBild()
    : QWidget(mainWindow(), Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Granska bild"));
    auto *bar = new QMenuBar(this);
    Close = bar->addAction(QStringLiteral("Stäng"));
    Picture1 = new QLabel(this);
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Picture1->setContentsMargins(0, 0, 0, 0);
    Picture1->installEventFilter(this);
    picAnim = new QLabel(this);
    picAnim->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picAnim->hide();
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->setMenuBar(bar);
    lay->addWidget(Picture1);
    lay->addWidget(picAnim);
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
    return true;
}

bool GranskaBild::loadPicture(const QString &path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    m_tag = path;
    // As the preview always has: ".gif" anywhere in the path plays it.
    m_animated = path.toLower().contains(QLatin1String(".gif"));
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
    place(image.size());
    return true;
}

void GranskaBild::place(const QSize &pictureSize)
{
    const int menu = layout()->menuBar() ? layout()->menuBar()->sizeHint().height() : 0;
    setFixedSize(pictureSize.width(), pictureSize.height() + menu);
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The top-left corner goes to the middle of the screen, moved back as
    // far as needed to keep a picture that fits the screen wholly on it.
    const QRect area = screen->availableGeometry();
    QPoint at(area.left() + area.width() / 2, area.top() + area.height() / 2);
    const QSize outer = frameGeometry().size().expandedTo(size());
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

bool GranskaBild::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Picture1 && event->type() == QEvent::MouseButtonPress) {
        Picture1_Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void GranskaBild::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (isDefaultInstance(this))
        unload();
}
