#pragma once
#include <QString>
#include <QWidget>

#include "platform/DefaultWindow.h"

class QAction;
class QLabel;
class QMovie;
class QScrollArea;

// "Granska bild": one picture at its own size in a small tool window that
// takes the picture's size, within the screen (a larger picture scrolls); a picture whose path holds ".gif" plays in an
// animated view (an animated GIF moves). Shown without blocking; one default
// instance that the file page, the photo album and the picture overview share.
//
//   // show a picture (false, and nothing shown, when it cannot be read;
//   // the caller tells the user, if anyone)
//   GranskaBild::showPicture(path, caption);
//   // close it (the album does when it closes)
//   GranskaBild::unload();
class GranskaBild : public DefaultWindow<GranskaBild, QWidget> {
    Q_OBJECT
    friend class DefaultInstance<GranskaBild>;

public:
    // Loads, captions and shows the default instance without blocking,
    // reusing an open window.
    static bool showPicture(const QString &path, const QString &caption);

    // Loads the picture and sizes and places the window for it. False when
    // it cannot be read: the window keeps what it showed.
    bool loadPicture(const QString &path);
    // The path of the picture shown, empty before the first load.
    QString tag() const { return m_tag; }
    bool isAnimated() const { return m_animated; }

    QAction *Close = nullptr;     // "Stäng"
    QLabel *Picture1 = nullptr;   // the still picture
    QLabel *picAnim = nullptr;    // the animated picture
    QLabel *Note = nullptr;       // shown when the picture is too large for its own size
    QScrollArea *Area = nullptr;  // scrolls a picture larger than the screen

    void Close_Click();
    void Picture1_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Escape closes the view, as "Stäng" does.
    void keyPressEvent(QKeyEvent *event) override;

private:
    GranskaBild();
    void place(const QSize &pictureSize);
    QString m_tag;
    bool m_animated = false;
    QMovie *m_movie = nullptr;
};
