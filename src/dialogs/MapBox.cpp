#include "dialogs/MapBox.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>

#include "core/base/AppState.h"
#include "core/base/Helpers.h"
#include "core/base/PictureSize.h"
#include "core/help/Help.h"
#include "core/info/CopyToWorkDir.h"
#include "core/base/MainWindow.h"
#include "dialogs/MapWriter.h"
#include "dialogs/DialogHooks.h"
#include "dialogs/UrlBox.h"
#include "documents/DocWriter.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "documents/PickerStart.h"
#include "media/MediaHooks.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"
#include "platform/WindowPlacement.h"

namespace {
const QString OpeningCaption = QStringLiteral("Skapa bildmap/imagemap av Gif- eller Jpgbild");
const QString NoPictureCaption = QStringLiteral("Ingen bild laddad");
// How often a drag held outside the view scrolls the picture on.
constexpr int DragScrollMs = 50;
} // namespace

// The picture with its marks, and the dotted band of a drag in progress
// drawn as the inverse of what lies under it.
class MapCanvas : public QWidget {
public:
    explicit MapCanvas(MapBox *box) : QWidget(box), m_box(box)
    {
        setMouseTracking(false);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *e) override
    {
        QPainter p(this);
        // Only what is in sight: a photo is tens of millions of pixels.
        const QRect area = e->rect();
        p.fillRect(area, palette().color(QPalette::Window));
        if (!m_box->m_image.isNull())
            p.drawImage(area.topLeft(), m_box->m_image, area);
        if (m_box->m_dragging || m_box->m_asking) {
            p.setCompositionMode(QPainter::RasterOp_NotDestination);
            QPen pen(Qt::black, 1, Qt::DotLine);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRect(m_box->m_start, m_box->m_current).normalized());
        }
    }
    void mousePressEvent(QMouseEvent *e) override { m_box->Canvas_MouseDown(e->button(), e->position().toPoint()); }
    void mouseMoveEvent(QMouseEvent *e) override { m_box->Canvas_MouseMove(e->position().toPoint()); }
    void mouseReleaseEvent(QMouseEvent *e) override { m_box->Canvas_MouseUp(e->button(), e->position().toPoint()); }

private:
    MapBox *m_box;
};

// ---------------------------------------------------------------------------
// Opening and closing

void MapBox::showFor(const QString &picturePath, bool fromAlbum)
{
    const bool wasOpen = isLoaded();
    MapBox *w = instance();
    // Shown again without a picture (the picker cancelled): as it was.
    if (!wasOpen || !picturePath.isEmpty())
        w->openFrom(picturePath, fromAlbum);
    if (!w->isVisible())
        w->showMaximized();
    w->raise();
    w->activateWindow();
}

MapBox::MapBox()
    : DefaultWindow(mainWindow(), Qt::Window)
{
    setWindowTitle(OpeningCaption);
    m_markColour = MapWriter::MarkPurple;

    Canvas = new MapCanvas(this);
    // The canvas is the picture's size (at least the window's), so the
    // points the mouse gives are the picture's own, however far it is scrolled.
    Scroller = new QScrollArea(this);
    Scroller->setWidgetResizable(true);
    Scroller->setFrameShape(QFrame::NoFrame);
    Scroller->setWidget(Canvas);
    List1 = new QListWidget(this);
    List1->viewport()->installEventFilter(this);
    Katalog = new QLabel(this);
    Katalog->hide();
    m_stack = new QStackedWidget(this);
    m_stack->addWidget(Scroller);
    m_stack->addWidget(List1);
    setCentralWidget(m_stack);

    Arkiv = menuBar()->addMenu(QStringLiteral("&Arkiv"));
    GetGif = Arkiv->addAction(QStringLiteral("&Öppna ny bild..."), this, &MapBox::GetGif_Click);
    ResetBegin = Arkiv->addAction(QStringLiteral("&Nollställ allt och börja om"), this, &MapBox::ResetBegin_Click);
    Arkiv->addSeparator();
    SaveAll = Arkiv->addAction(QStringLiteral("&Spara och infoga bildmapp i dokumentet där markören är placerad"), this,
                               &MapBox::SaveAll_Click);
    Arkiv->addSeparator();
    Avsluta = Arkiv->addAction(QStringLiteral("&Avbryt"), this, &MapBox::Avsluta_Click);

    MarkColor = menuBar()->addMenu(QStringLiteral("&Markeringsfärg"));
    auto *colours = new QActionGroup(this);
    Purple = MarkColor->addAction(QStringLiteral("&Lila"));
    Green = MarkColor->addAction(QStringLiteral("&Grön"));
    Vit = MarkColor->addAction(QStringLiteral("G&rå"));
    for (QAction *a : {Purple, Green, Vit}) {
        a->setCheckable(true);
        colours->addAction(a);
        connect(a, &QAction::triggered, this, [this, a] { chooseMarkColour(a); });
    }
    Purple->setChecked(true);

    Maplista = menuBar()->addMenu(QStringLiteral("&Bildmapps-tabell"));
    Visa = Maplista->addAction(QStringLiteral("&Visa"), this, &MapBox::Visa_Click);
    Hidelist = Maplista->addAction(QStringLiteral("&Dölj"), this, &MapBox::Hidelist_Click);
    Visa->setCheckable(true);
    Hidelist->setCheckable(true);
    Hidelist->setChecked(true);
    Maplista->addSeparator();
    DelMap = Maplista->addAction(QStringLiteral("&Ta bort markerad rad"), this, &MapBox::DelMap_Click);
    DelMap->setEnabled(false);

    WhatMap = menuBar()->addAction(QStringLiteral("&Hjälp"));
    connect(WhatMap, &QAction::triggered, this, [] { ShowHelpKey2(QStringLiteral("imagemap")); });

    DragScroll = new QTimer(this);
    DragScroll->setInterval(DragScrollMs);
    connect(DragScroll, &QTimer::timeout, this, &MapBox::dragScrollTick);

    resize(640, 480);
    setPointer(Pointer::Cross);
}

void MapBox::openFrom(const QString &picturePath, bool fromAlbum)
{
    if (fromAlbum) {
        m_picturePath = picturePath;
        Katalog->setText(picturePath);
        setWindowTitle(picturePath);
        if (const Load l = loadPicture(picturePath); l != Load::Ok) {
            tellCannotOpen(picturePath, l);
            setWindowTitle(NoPictureCaption);
            setPointer(Pointer::Arrow);
            return;
        }
    } else if (!picturePath.isEmpty()) {
        if (const Load l = loadPicture(picturePath); l != Load::Ok) {
            // A picture the picker let through that cannot be read stays
            // unsaid; one that is too big is told, or nothing would say why.
            if (l == Load::TooBig)
                tellCannotOpen(picturePath, l);
            setPointer(Pointer::Arrow);
            return;
        }
        m_picturePath = picturePath;
        Katalog->setText(picturePath);
        setWindowTitle(fileNamePart(picturePath));
    }
    setPointer(Pointer::Cross);
}

MapBox::Load MapBox::loadPicture(const QString &path)
{
    clearPicture();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return Load::Failed;
    // Read as every other window reads a picture: within the decoding budget
    // they share, and turned by its orientation as browsers show it, so the
    // areas drawn fit the picture the page shows.
    const LoadedPicture picture = ::loadPicture(path);
    if (picture.image.isNull())
        return picture.tooBig ? Load::TooBig : Load::Failed;
    m_picture = picture.image.convertToFormat(QImage::Format_RGB32);
    m_image = m_picture;
    fitCanvas();
    return Load::Ok;
}

void MapBox::clearPicture()
{
    m_picture = QImage();
    m_image = QImage();
    fitCanvas();
}

void MapBox::fitCanvas()
{
    // The scroll area lets the canvas fill the window and no less than this.
    Canvas->setMinimumSize(m_image.size());
    Scroller->horizontalScrollBar()->setValue(0);
    Scroller->verticalScrollBar()->setValue(0);
    Canvas->update();
}

void MapBox::tellCannotOpen(const QString &path, Load why)
{
    msgBox(QStringLiteral("Bild kunde ej öppnas"),
           QStringLiteral("Kan ej öppna bilden ") + path
               + (why == Load::TooBig ? QStringLiteral(", den är för stor för att kunna visas!")
                                      : QStringLiteral(", den finns inte eller kan inte läsas!")),
           MsgIcon::Exclamation, MsgButtons::OK);
}

void MapBox::setPointer(Pointer p)
{
    m_pointer = p;
    switch (p) {
    case Pointer::Cross:
        Canvas->setCursor(Qt::CrossCursor);
        break;
    case Pointer::Arrow:
        Canvas->setCursor(Qt::ArrowCursor);
        break;
    case Pointer::Busy:
        Canvas->setCursor(Qt::WaitCursor);
        break;
    }
}

void MapBox::Avsluta_Click()
{
    close();
}

// ---------------------------------------------------------------------------
// Drawing

void MapBox::Canvas_MouseDown(Qt::MouseButton button, QPoint at)
{
    if (button == Qt::RightButton) {
        toggleTable();
        return;
    }
    DragScroll->stop();
    if (m_pointer == Pointer::Cross)
        m_dragging = true;
    m_start = at;
    m_current = at;
}

void MapBox::Canvas_MouseMove(QPoint at)
{
    if (!m_dragging)
        return;
    QWidget *view = Scroller->viewport();
    m_pointerInView = Canvas->mapTo(view, at);
    followPointer(at);
    // Held still past the edge, the mouse sends nothing more: the timer
    // takes the picture on until the mouse comes back or lets go.
    if (view->rect().contains(m_pointerInView))
        DragScroll->stop();
    else if (!DragScroll->isActive())
        DragScroll->start();
}

void MapBox::followPointer(QPoint at)
{
    m_current = MapWriter::onPicture(at, m_image.size());
    // A mark larger than the window: the picture follows the mouse.
    Scroller->ensureVisible(at.x(), at.y(), 0, 0);
    Canvas->update();
}

void MapBox::dragScrollTick()
{
    if (!m_dragging) {
        DragScroll->stop();
        return;
    }
    // The picture has moved under the mouse since it was last seen.
    followPointer(Canvas->mapFrom(Scroller->viewport(), m_pointerInView));
}

void MapBox::Canvas_MouseUp(Qt::MouseButton button, QPoint at)
{
    if (button == Qt::RightButton)
        return;
    m_dragging = false;
    DragScroll->stop();
    Canvas->update();
    if (m_pointer != Pointer::Cross)
        return;
    if (!MapWriter::isDrawnRightwardsDown(m_start, at)) {
        msgBox(QStringLiteral("Fel markeringsmetod"),
               QStringLiteral("Markera områden i bilden genom att dra musen från vänster ner mot höger!"),
               MsgIcon::Exclamation, MsgButtons::OK);
        return;
    }
    // Let go past the picture's edge, the area ends at the edge.
    m_start = MapWriter::onPicture(m_start, m_image.size());
    at = MapWriter::onPicture(at, m_image.size());
    const QPoint start = m_start;
    setPointer(Pointer::Busy);
    state().DialogAnswer = 0;
    // A link dialog that goes without answering counts as closed.
    m_areaLinked = false;
    // The user answers for the area still marked out, until the link is given or refused.
    m_current = at;
    m_asking = true;
    Canvas->update();
    QPointer<MapBox> self(this);
    // The area just marked stays in sight beside the dialog.
    WindowPlacement::placeBeside(UrlBox::instance(), Canvas, QRect(start, at).normalized());
    UrlBox::askMapArea(this, MapWriter::areaCoords(start, at, m_image.size()), [self](const QString &line) {
        if (!self)
            return;
        self->m_areaLinked = true;
        self->addAreaLine(line);
    });
    if (!self)
        return;
    m_asking = false;
    Canvas->update();
    if (m_areaLinked) {
        drawFinishedMark(start, at);
        QCoreApplication::processEvents();
    }
    if (!self)
        return;
    setPointer(Pointer::Cross);
    // The user goes on marking here: the editor, not the main window, is in front.
    raise();
    activateWindow();
}

void MapBox::drawFinishedMark(QPoint start, QPoint end)
{
    if (m_image.isNull())
        return;
    // The black border leaves the picture as it is; the inside is tinted.
    const QRect inside = QRect(start, end).adjusted(1, 1, -1, -1).intersected(m_image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(m_image.scanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x)
            line[x] = MapWriter::tinted(line[x], m_markColour);
    }
    Canvas->update();
}

void MapBox::addAreaLine(const QString &line)
{
    List1->addItem(line);
    List1->setCurrentRow(0);
    Canvas->update();
    show();
}

QStringList MapBox::areaLines() const
{
    QStringList out;
    for (int i = 0; i < List1->count(); ++i)
        out << List1->item(i)->text();
    return out;
}

void MapBox::chooseMarkColour(QAction *item)
{
    if (item == Green)
        m_markColour = MapWriter::MarkGreen;
    else if (item == Vit)
        m_markColour = MapWriter::MarkGrey;
    else
        m_markColour = MapWriter::MarkPurple;
    item->setChecked(true);
}

// ---------------------------------------------------------------------------
// The map table

bool MapBox::isTableShown() const
{
    return m_stack->currentWidget() == List1;
}

void MapBox::Visa_Click()
{
    Visa->setChecked(true);
    Hidelist->setChecked(false);
    m_stack->setCurrentWidget(List1);
    DelMap->setEnabled(true);
    Arkiv->menuAction()->setEnabled(false);
    MarkColor->menuAction()->setEnabled(false);
}

void MapBox::Hidelist_Click()
{
    Hidelist->setChecked(true);
    Visa->setChecked(false);
    m_stack->setCurrentWidget(Scroller);
    DelMap->setEnabled(false);
    Arkiv->menuAction()->setEnabled(true);
    MarkColor->menuAction()->setEnabled(true);
}

void MapBox::toggleTable()
{
    if (isTableShown())
        Hidelist_Click();
    else
        Visa_Click();
}

bool MapBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == List1->viewport() && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        toggleTable();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MapBox::DelMap_Click()
{
    QListWidgetItem *item = List1->currentItem();
    QPointer<MapBox> self(this);
    const int answer = msgBox(QStringLiteral("Ta bort map från lista"),
                              QStringLiteral("Vill du ta bort vald map ") + (item ? item->text() : QString())
                                  + QLatin1Char('?'),
                              MsgIcon::Information, MsgButtons::YesNo, Answer::No);
    if (!self || answer != Answer::Yes || !item)
        return;
    delete List1->takeItem(List1->row(item));
    List1->update();
}

// ---------------------------------------------------------------------------
// Another picture, starting over, saving

void MapBox::GetGif_Click()
{
    FileDialogRequest r;
    r.title = QStringLiteral("Välj en Gif-bild att skapa map av:");
    r.filter = QStringLiteral("Gif, Jpg och Png (*.gif;*.jpg;*.png)|*.gif;*.jpg;*.jpeg;*.png");
    r.filterIndex = 1;
    r.startDir = PickerStartFolder();
    QPointer<MapBox> self(this);
    const std::optional<QString> chosen = Services::fileDialogs().openFile(r);
    if (!self || !chosen || chosen->isEmpty())
        return;
    m_picturePath = *chosen;
    Katalog->setText(*chosen);
    setWindowTitle(*chosen);
    if (const Load l = loadPicture(*chosen); l != Load::Ok) {
        tellCannotOpen(*chosen, l);
        setWindowTitle(NoPictureCaption);
        setPointer(Pointer::Arrow);
        return;
    }
    setPointer(Pointer::Cross);
}

void MapBox::ResetBegin_Click()
{
    clearPicture();
    if (!m_picturePath.isEmpty()) {
        const Load l = loadPicture(m_picturePath);
        if (l == Load::Ok) {
            setPointer(Pointer::Cross);
        } else if (l == Load::TooBig) {
            tellCannotOpen(m_picturePath, l);
            setPointer(Pointer::Arrow);
        } else {
            msgBox(QStringLiteral("Bild kunde ej läsas"),
                   QStringLiteral("Bilden ") + m_picturePath
                       + QStringLiteral(" kunde inte hittas vid ny inläsning, du måste hämta den själv..."),
                   MsgIcon::Exclamation, MsgButtons::OK);
            setPointer(Pointer::Arrow);
        }
    }
    List1->clear();
}

void MapBox::SaveAll_Click()
{
    if (!hasPicture()) {
        msgBox(QStringLiteral("Bild saknas"),
               QStringLiteral("Det finns ingen bild att göra en bildmapp av, öppna en bild först med \"Öppna ny "
                              "bild...\"!"),
               MsgIcon::Exclamation, MsgButtons::OK);
        return;
    }
    if (!DocWriter::forActive())
        return;
    QPointer<MapBox> self(this);
    QString name;
    for (;;) {
        name = inputBox(QStringLiteral("Ange ett unikt namn för denna map:"), QStringLiteral("Ange namn"));
        // Cancel writes nothing, and the areas stay for another try.
        if (!self || name.isNull())
            return;
        if (name.isEmpty())
            continue;
        Form1 *doc = ActiveDocument();
        if (!doc) {
            DocWriter::forActive();
            return;
        }
        if (!MapWriter::mapNameUsed(doc->Text1->text(), name))
            break;
        msgBox(QStringLiteral("Namn fanns redan"),
               QStringLiteral("Angivet namn används redan på en annan map i dokumentet i editorn, välj ett annat!"),
               MsgIcon::Exclamation, MsgButtons::OK);
        if (!self)
            return;
    }

    const QString fileName = fileNamePart(m_picturePath);
    const QString picture = CopyToWorkDir(folderPart(m_picturePath), fileName);
    std::optional<DocWriter> w = DocWriter::forActive();
    if (!w || !self)
        return;
    w->write(MapWriter::mapPieces(picture, name, areaLines()));
    dialogHooks().closePictureDialog();
    // Not close(): deleted from inside its close event, the window would go
    // in the processEvents below while its menu is still at work.
    unload();
    QCoreApplication::processEvents();
}

void registerMapBoxCommands()
{
    mediaHooks().showMapEditor = [](const QString &picturePath, bool fromAlbum) {
        MapBox::showFor(picturePath, fromAlbum);
    };
}
