/*
 * Builds the side-panel page of marker pictures: ten pins and twelve code blocks, each a
 * MarkerPicture label placed at fixed coordinates in a frame and loaded from its own file in a
 * folder under the application's paths. LoadTaggPics clears every picture and then reloads those
 * whose files exist; a label without a file stays empty and starts no drag. A left-button drag
 * past the platform's start distance carries the label's image as image mime data with a copy
 * action, and when the drag ends the page reloads that one picture from disk.
 */
#include "sidepanel/PictureMarkerPage.h"

#include <QApplication>
#include <QDrag>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/help/Help.h"
#include "platform/AppPaths.h"
#include "platform/BusyCursor.h"
#include "sidepanel/PageIcons.h"

namespace {

// Places inside the frame, in pixels (15 twips each).
constexpr int PinLeft = 8;
// PinLeft, PinSize, BlockLeft, BlockWidth and BlockHeight are already pixels; only each row's top
// is given in twips and divided by 15.
constexpr int PinSize = 25;
constexpr int BlockLeft = 44;
constexpr int BlockWidth = 137;
constexpr int BlockHeight = 21;

const QString PinTip =
    QStringLiteral("Drag in denna nål i dokumentet och släpp den på aktuell plats för att skapa en markering");
const QString BlockTip =
    QStringLiteral("Drag in detta kodblock i dokumentet och släpp den på aktuell plats för att skapa en markering");

} // namespace

MarkerPicture::MarkerPicture(const QString &fileName, QWidget *parent) : QLabel(parent), m_fileName(fileName)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setCursor(Qt::OpenHandCursor);
}

// The file name is joined to the shared picture folder with "/".
QString MarkerPicture::picturePath() const
{
    return PictureMarkerPage::pictureFolder() + QLatin1Char('/') + m_fileName;
}

bool MarkerPicture::hasPicture() const
{
    // Empty after LoadTaggPics found no file for this label.
    return !pixmap().isNull();
}

QMimeData *MarkerPicture::dragData() const
{
    // No picture means no data, so mouseMoveEvent starts no drag.
    if (!hasPicture())
        return nullptr;
    auto *data = new QMimeData;
    // Only the image is carried, not its path.
    data->setImageData(pixmap().toImage());
    return data;
}

void MarkerPicture::mousePressEvent(QMouseEvent *event)
{
    // Only a left press arms a drag; the press point is also the drag's hot spot.
    m_pressed = event->button() == Qt::LeftButton;
    m_pressAt = event->position().toPoint();
    QLabel::mousePressEvent(event);
}

void MarkerPicture::mouseMoveEvent(QMouseEvent *event)
{
    // Until the pointer has moved the start distance from the press, the label handles the move as
    // usual.
    if (!m_pressed || !(event->buttons() & Qt::LeftButton)
        || (event->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return QLabel::mouseMoveEvent(event);
    // Cleared first so one press starts at most one drag.
    m_pressed = false;
    QMimeData *data = dragData();
    if (!data)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(pixmap());
    // The picture stays under the pointer where it was grabbed.
    drag->setHotSpot(m_pressAt);
    // exec returns when the drag ends, so dragCompleted is emitted whether the drop happened or
    // was cancelled.
    drag->exec(Qt::CopyAction);
    Q_EMIT dragCompleted();
}

PictureMarkerPage::PictureMarkerPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PictureMarkerPage"));
    Label11 = new QLabel(QStringLiteral("Temporära bildmarkeringar"), this);
    Label11->setObjectName(QStringLiteral("Label11"));
    Command30 = new QToolButton(this);
    Command30->setObjectName(QStringLiteral("Command30"));
    Command30->setIcon(sidePanelIcon(QStringLiteral("help-browser"), QStyle::SP_DialogHelpButton));
    Command30->setIconSize(QSize(18, 18));
    Command30->setToolTip(QStringLiteral("Hjälp om denna meny"));
    Frame3 = new QFrame(this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Frame3->setFrameShape(QFrame::StyledPanel);
    Frame3->setFixedSize(189, 261);

    // One row of the table: the member to fill, its object name, its picture file, its top in
    // twips and whether it is a pin.
    struct Place {
        MarkerPicture **member;
        const char *object;
        const char *file;
        int top;   // twips
        bool pin;
    };
    const Place places[] = {
        {&PinPic1, "PinPic1", "pin_black.gif", 180, true},
        {&PinPic2, "PinPic2", "pin_blue.gif", 540, true},
        {&PinPic4, "PinPic4", "pin_lightblue.gif", 900, true},
        {&PinPic3, "PinPic3", "pin_green.gif", 1260, true},
        {&PinPic5, "PinPic5", "pin_lightgreen.gif", 1620, true},
        {&PinPic6, "PinPic6", "pin_orange.gif", 1980, true},
        {&PinPic7, "PinPic7", "pin_pink.gif", 2340, true},
        {&PinPic8, "PinPic8", "pin_purple.gif", 2700, true},
        {&PinPic9, "PinPic9", "pin_red.gif", 3060, true},
        {&PinPic10, "PinPic10", "pin_yellow.gif", 3420, true},
        {&Picture5, "Picture5", "butt_inledning.gif", 180, false},
        {&Picture8, "Picture8", "butt_pic.gif", 480, false},
        {&Picture7, "Picture7", "butt_link.gif", 780, false},
        {&Picture4, "Picture4", "butt_form.gif", 1080, false},
        {&Picture12, "Picture12", "butt_table.gif", 1380, false},
        {&Picture11, "Picture11", "butt_stycketext.gif", 1680, false},
        {&Picture9, "Picture9", "butt_sidfot.gif", 1980, false},
        {&Picture10, "Picture10", "butt_sidhuvud.gif", 2280, false},
        {&Picture6, "Picture6", "butt_javascript.gif", 2580, false},
        {&Picture14, "Picture14", "butt_vbscript.gif", 2880, false},
        {&Picture13, "Picture13", "butt_testkod.gif", 3180, false},
        {&Picture3, "Picture3", "butt_comment.gif", 3480, false},
    };
    for (const Place &p : places) {
        auto *m = new MarkerPicture(QString::fromLatin1(p.file), Frame3);
        m->setObjectName(QString::fromLatin1(p.object));
        // Twips to pixels, e.g. 540 / 15 = 36; the last pin at 3420 gives 228, and 228 + 25 = 253
        // fits the frame's height of 261.
        const int top = p.top / 15;
        if (p.pin)
            m->setGeometry(PinLeft, top, PinSize, PinSize);
        else
            m->setGeometry(BlockLeft, top, BlockWidth, BlockHeight);
        m->setToolTip(p.pin ? PinTip : BlockTip);
        *p.member = m;
        m_markers << m;
        // The lambda captures the label, so the page reloads only the picture that was dragged.
        connect(m, &MarkerPicture::dragCompleted, this, [this, m] { markerDragCompleted(m); });
    }

    auto *head = new QHBoxLayout;
    head->addWidget(Label11, 1);
    head->addWidget(Command30);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addLayout(head);
    lay->addWidget(Frame3);
    lay->addStretch(1);

    connect(Command30, &QToolButton::clicked, this, &PictureMarkerPage::Command30_Click);
}

QString PictureMarkerPage::pictureFolder()
{
    return AppPaths::path(QStringLiteral("sys/bokmarksbilder"));
}

void PictureMarkerPage::LoadTaggPics()
{
    BusyCursor busy;
    // All are cleared first, so a label whose file has gone shows nothing rather than an old
    // picture.
    for (MarkerPicture *m : std::as_const(m_markers))
        m->setPixmap(QPixmap());
    for (MarkerPicture *m : std::as_const(m_markers)) {
        const QString path = m->picturePath();
        // A missing file or a folder leaves the label empty.
        if (!QFileInfo(path).isFile())
            continue;
        const QPixmap pic(path);
        if (!pic.isNull())
            m->setPixmap(pic);
    }
}

void PictureMarkerPage::markerDragCompleted(MarkerPicture *marker)
{
    // A null marker is ignored.
    if (!marker)
        return;
    const QString path = marker->picturePath();
    // If the file has gone, the label keeps the picture it has.
    if (!QFileInfo(path).isFile())
        return;
    const QPixmap pic(path);
    if (!pic.isNull())
        marker->setPixmap(pic);
}

void PictureMarkerPage::Command30_Click()
{
    ShowHelpPopup(1180);
}
