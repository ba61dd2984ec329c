#pragma once
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where a window goes that answers a part of another window (a row of a
// grid, an area marked in a picture): beside the asking window where the
// screen has room, over it only where not, and always inside the screen, so
// the user sees what asked while answering it.
namespace WindowPlacement {

// The places of both windows, frame corners in screen coordinates.
struct Places {
    QPoint window;   // the answering window
    QPoint asker;    // the asking window: where it was, unless it had to make room
};

// size: the answering window's frame; asker: the asking window's frame;
// keep: the part of the asker that asked (empty: the whole asker); screen:
// the screen's available area. In this order of preference:
//   1. beside the asker, to its right, left, below or above, as it stands
//      (an asker that may move first comes back from past the screen's edge
//      when the part that asked lies there);
//   2. when askerMayMove and the screen holds both side by side (or one
//      above the other), beside it after the asker moved as little as that
//      takes;
//   3. over the asker, against the screen's edge that leaves the least of
//      keep out of sight (then the least of the asker covered); when
//      askerMayMove, the asker slides inside the screen as far as that brings
//      more of keep into sight, and no further.
// A window larger than the screen keeps its top left corner on it.
Places besideAsker(const QSize &size, const QRect &asker, const QRect &keep, const QRect &screen,
                   bool askerMayMove);

// Moves window (not yet shown, or hidden) beside asker, and asker too when
// it must make room and is neither maximised nor full screen. keep is in
// asker's own coordinates (asker may be any part of the asking window);
// empty, it is the whole asker. A window not shown yet is taken to get a
// frame as large as the program's shown windows have.
void placeBeside(QWidget *window, QWidget *asker, const QRect &keep = QRect());

// The frame the window manager gives a window of ours that is neither
// maximised nor full screen: the largest the shown windows have (none while
// no window is shown).
QMargins usualFrame();

} // namespace WindowPlacement
