#pragma once
#include <QLabel>
#include <QList>
#include <QString>
#include <QWidget>

class QFrame;
class QMimeData;
class QToolButton;

// One marker picture of the page: dragging it starts a drag of its picture,
// which a document's editor takes in at the drop point. The picture is
// shown in the editor only; it is never part of the saved text.
class MarkerPicture : public QLabel {
    Q_OBJECT
public:
    MarkerPicture(const QString &fileName, QWidget *parent);

    // The picture file's name in the marker folder.
    QString fileName() const { return m_fileName; }
    // Its full path under the installation folder.
    QString picturePath() const;
    bool hasPicture() const;
    // What a drag carries: the picture; nullptr while there is none.
    QMimeData *dragData() const;

Q_SIGNALS:
    // A drag that started here has ended, dropped or not.
    void dragCompleted();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QString m_fileName;
    QPoint m_pressAt;
    bool m_pressed = false;
};

// Page 3 of the side panel: ten coloured pins and twelve labelled code
// blocks, temporary markers the user drags into a document.
class PictureMarkerPage : public QWidget {
    Q_OBJECT
public:
    explicit PictureMarkerPage(QWidget *parent = nullptr);

    QLabel *Label11 = nullptr;          // "Temporära bildmarkeringar"
    QToolButton *Command30 = nullptr;   // help
    QFrame *Frame3 = nullptr;           // holds the markers

    MarkerPicture *PinPic1 = nullptr, *PinPic2 = nullptr, *PinPic3 = nullptr, *PinPic4 = nullptr,
                  *PinPic5 = nullptr, *PinPic6 = nullptr, *PinPic7 = nullptr, *PinPic8 = nullptr,
                  *PinPic9 = nullptr, *PinPic10 = nullptr;
    MarkerPicture *Picture3 = nullptr, *Picture4 = nullptr, *Picture5 = nullptr, *Picture6 = nullptr,
                  *Picture7 = nullptr, *Picture8 = nullptr, *Picture9 = nullptr, *Picture10 = nullptr,
                  *Picture11 = nullptr, *Picture12 = nullptr, *Picture13 = nullptr, *Picture14 = nullptr;

    // The 22 markers, pins first, each group from top to bottom.
    const QList<MarkerPicture *> &markers() const { return m_markers; }

    // The marker folder: "sys/bokmarksbilder" under the installation folder.
    static QString pictureFolder();

    // Clears every marker, then loads each one whose picture file exists.
    void LoadTaggPics();
    // After a drag from the marker: its picture again, when the file is there.
    void markerDragCompleted(MarkerPicture *marker);
    void Command30_Click();

private:
    QList<MarkerPicture *> m_markers;
};
