#pragma once
#include <QImage>
#include <QMainWindow>
#include <QPoint>
#include <QString>
#include <QStringList>

#include "platform/DefaultWindow.h"

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QScrollArea;
class QStackedWidget;
class QTimer;

// "Skapa bildmap/imagemap av Gif- eller Jpgbild": the image map editor. The
// picture is shown at its own size, scrolled when it is larger than the
// window, so every part of it can be marked; the user drags rectangles on it
// (right and down), the link dialog gives each its AREA line in the map
// table, and "Spara och infoga bildmapp..." writes the IMG tag with USEMAP
// and the MAP element at the caret of the active document. One default
// instance, shown without blocking.
class MapBox : public DefaultWindow<MapBox, QMainWindow> {
    Q_OBJECT
    friend class DefaultInstance<MapBox>;

public:
    // The pointer, which also tells whether marking is possible.
    enum class Pointer { Cross, Arrow, Busy };

    // Opened for a picture (full path): from the photo album, or from the
    // picture picker (empty: the picker was cancelled).
    static void showFor(const QString &picturePath, bool fromAlbum);

    Pointer pointer() const { return m_pointer; }
    bool hasPicture() const { return !m_picture.isNull(); }
    QString picturePath() const { return m_picturePath; }
    // The picture as shown, finished marks included.
    const QImage &shownImage() const { return m_image; }
    QStringList areaLines() const;
    bool isTableShown() const;
    int markColour() const { return m_markColour; }

    QWidget *Canvas = nullptr;        // the drawing surface: the picture's own pixels
    QScrollArea *Scroller = nullptr;  // scrolls Canvas over a picture larger than the window
    QListWidget *List1 = nullptr;     // the map table
    QLabel *Katalog = nullptr;        // the picture path (not shown)
    QMenu *Arkiv = nullptr;
    QAction *GetGif = nullptr;        // "Öppna ny bild..."
    QAction *ResetBegin = nullptr;    // "Nollställ allt och börja om"
    QAction *SaveAll = nullptr;       // "Spara och infoga bildmapp i dokumentet där markören är placerad"
    QAction *Avsluta = nullptr;       // "Avbryt"
    QMenu *MarkColor = nullptr;
    QAction *Purple = nullptr;        // "Lila"
    QAction *Green = nullptr;         // "Grön"
    QAction *Vit = nullptr;           // "Grå"
    QMenu *Maplista = nullptr;
    QAction *Visa = nullptr;
    QAction *Hidelist = nullptr;      // "Dölj"
    QAction *DelMap = nullptr;        // "Ta bort markerad rad"
    QAction *WhatMap = nullptr;       // "Hjälp"
    // Runs while a drag holds the mouse outside the view: the picture goes
    // on scrolling towards it.
    QTimer *DragScroll = nullptr;

    // Mouse events of the picture (pixels from its top-left corner, wherever
    // it is scrolled to).
    void Canvas_MouseDown(Qt::MouseButton button, QPoint at);
    void Canvas_MouseMove(QPoint at);
    void Canvas_MouseUp(Qt::MouseButton button, QPoint at);
    void Visa_Click();
    void Hidelist_Click();
    void DelMap_Click();
    void GetGif_Click();
    void ResetBegin_Click();
    void SaveAll_Click();
    void Avsluta_Click();
    void chooseMarkColour(QAction *item);
    // Public and empty: nothing calls it.
    void ChangeBock() {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MapBox();
    void openFrom(const QString &picturePath, bool fromAlbum);
    enum class Load { Ok, Failed, TooBig };
    Load loadPicture(const QString &path);
    void clearPicture();
    // The canvas takes the picture's size, scrolled back to its top-left corner.
    void fitCanvas();
    void setPointer(Pointer p);
    void toggleTable();
    void tellCannotOpen(const QString &path, Load why);
    void drawFinishedMark(QPoint start, QPoint end);
    // The drag's corner goes to the point under the mouse (on the picture),
    // and the view scrolls to bring that point into sight.
    void followPointer(QPoint at);
    void dragScrollTick();
    void addAreaLine(const QString &line);
    friend class MapCanvas;

    QStackedWidget *m_stack = nullptr;
    QImage m_picture;
    QImage m_image;
    QString m_picturePath;
    Pointer m_pointer = Pointer::Cross;
    int m_markColour = 0;
    bool m_dragging = false;
    bool m_asking = false;       // the link dialog asks for the area just marked
    bool m_areaLinked = false;   // the link dialog delivered the area being marked
    QPoint m_start;
    QPoint m_current;
    // Where the mouse of a drag was last seen, in the view's own pixels: the
    // picture moves under it while it is held still outside.
    QPoint m_pointerInView;
};

void registerMapBoxCommands();
