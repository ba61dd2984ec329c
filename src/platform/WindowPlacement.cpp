#include "WindowPlacement.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <array>
#include <limits>
#include <optional>

namespace WindowPlacement {

namespace {

// The start of a span of length `length` as near `wanted` as the range
// [start, start + extent) allows; a span longer than the range starts with it.
int fitSpan(int wanted, int length, int start, int extent)
{
    if (length >= extent)
        return start;
    return std::clamp(wanted, start, start + extent - length);
}

qint64 covered(const QRect &a, const QRect &b)
{
    const QRect both = a.intersected(b);
    return both.isEmpty() ? 0 : qint64(both.width()) * both.height();
}

qint64 area(const QRect &r)
{
    return r.isEmpty() ? 0 : qint64(r.width()) * r.height();
}

QPoint fitInside(QPoint at, const QSize &size, const QRect &screen)
{
    return {fitSpan(at.x(), size.width(), screen.left(), screen.width()),
            fitSpan(at.y(), size.height(), screen.top(), screen.height())};
}

// The asker moved as little as it takes to have the window beside it, in
// the direction given; nothing when the screen cannot hold both that way.
std::optional<Places> makeRoom(const QSize &size, const QRect &asker, const QRect &screen, Qt::Edge side)
{
    const bool across = side == Qt::RightEdge || side == Qt::LeftEdge;
    if (across ? asker.width() + size.width() > screen.width() || std::max(asker.height(), size.height()) > screen.height()
               : asker.height() + size.height() > screen.height() || std::max(asker.width(), size.width()) > screen.width())
        return std::nullopt;
    QPoint moved = fitInside(asker.topLeft(), asker.size(), screen);
    QPoint window;
    switch (side) {
    case Qt::RightEdge:
        moved.rx() = std::min(moved.x(), screen.left() + screen.width() - size.width() - asker.width());
        window = {moved.x() + asker.width(), moved.y()};
        break;
    case Qt::LeftEdge:
        moved.rx() = std::max(moved.x(), screen.left() + size.width());
        window = {moved.x() - size.width(), moved.y()};
        break;
    case Qt::BottomEdge:
        moved.ry() = std::min(moved.y(), screen.top() + screen.height() - size.height() - asker.height());
        window = {moved.x(), moved.y() + asker.height()};
        break;
    case Qt::TopEdge:
        moved.ry() = std::max(moved.y(), screen.top() + size.height());
        window = {moved.x(), moved.y() - size.height()};
        break;
    }
    return Places{fitInside(window, size, screen), moved};
}

// The window over the asker, and how much of the part that asked is out of
// sight with it there (covered, or past the screen's edge).
struct Over {
    QPoint window;
    qint64 keepHidden;
    qint64 askerCovered;
};

// Over the asker after all: beside the part that asked where that fits,
// else wherever the least of it is covered (then the least of the asker).
Over overAsker(const QSize &size, const QRect &asker, const QRect &keep, const QRect &screen)
{
    const int besideY = fitSpan(asker.top(), size.height(), screen.top(), screen.height());
    const int besideX = fitSpan(asker.left(), size.width(), screen.left(), screen.width());
    const std::array<int, 5> xs{asker.right() + 1, asker.left() - size.width(), keep.right() + 1,
                                keep.left() - size.width(), besideX};
    const std::array<int, 5> ys{besideY, keep.bottom() + 1, keep.top() - size.height(), screen.top(),
                                screen.top() + screen.height() - size.height()};
    Over best{fitInside(QPoint(asker.right() + 1, besideY), size, screen), std::numeric_limits<qint64>::max(),
              std::numeric_limits<qint64>::max()};
    for (int y : ys) {
        for (int x : xs) {
            const QPoint at = fitInside(QPoint(x, y), size, screen);
            const QRect r(at, size);
            // What of the part that asked lies past the screen's edge is out of sight as well.
            const qint64 k = covered(r, keep) + area(keep) - covered(keep, screen);
            const qint64 a = covered(r, asker);
            if (k < best.keepHidden || (k == best.keepHidden && a < best.askerCovered))
                best = {at, k, a};
        }
    }
    return best;
}

// The asker (inside the screen) slid along one axis as far as it takes for
// the window to stand beside the part that asked, against the screen's edge
// on the given side, but no further than the asker stays on the screen.
QPoint slideToward(Qt::Edge side, const QSize &size, const QRect &asker, const QRect &keep, const QRect &screen)
{
    const QPoint start = asker.topLeft();
    const int screenRight = screen.left() + screen.width();
    const int screenBottom = screen.top() + screen.height();
    int dx = 0;
    int dy = 0;
    switch (side) {
    case Qt::RightEdge:   // the window right of the part that asked
        dx = std::max(std::min(0, screenRight - size.width() - keep.right() - 1), screen.left() - start.x());
        break;
    case Qt::LeftEdge:
        dx = std::min(std::max(0, screen.left() + size.width() - keep.left()), screenRight - asker.width() - start.x());
        break;
    case Qt::BottomEdge:
        dy = std::max(std::min(0, screenBottom - size.height() - keep.bottom() - 1), screen.top() - start.y());
        break;
    case Qt::TopEdge:
        dy = std::min(std::max(0, screen.top() + size.height() - keep.top()), screenBottom - asker.height() - start.y());
        break;
    }
    // An asker larger than the screen that way cannot slide along it.
    if ((side == Qt::RightEdge || side == Qt::LeftEdge) && asker.width() > screen.width())
        dx = 0;
    if ((side == Qt::BottomEdge || side == Qt::TopEdge) && asker.height() > screen.height())
        dy = 0;
    return start + QPoint(dx, dy);
}

} // namespace

Places besideAsker(const QSize &size, const QRect &asker, const QRect &keepPart, const QRect &screen,
                   bool askerMayMove)
{
    const QRect keep = keepPart.isEmpty() ? asker : keepPart;
    const int besideY = fitSpan(asker.top(), size.height(), screen.top(), screen.height());
    const int besideX = fitSpan(asker.left(), size.width(), screen.left(), screen.width());

    // An asker that can move does so rather than leave the part that asked
    // past the screen's edge.
    const bool keepOnScreen = screen.contains(keep) || !askerMayMove;
    const std::array<QPoint, 4> beside{QPoint(asker.right() + 1, besideY), QPoint(asker.left() - size.width(), besideY),
                                       QPoint(besideX, asker.bottom() + 1), QPoint(besideX, asker.top() - size.height())};
    if (keepOnScreen) {
        for (const QPoint &at : beside)
            if (screen.contains(QRect(at, size)))
                return {at, asker.topLeft()};
    }

    if (askerMayMove) {
        std::optional<Places> best;
        int leastMove = std::numeric_limits<int>::max();
        for (Qt::Edge side : {Qt::RightEdge, Qt::LeftEdge, Qt::BottomEdge, Qt::TopEdge}) {
            const std::optional<Places> p = makeRoom(size, asker, screen, side);
            if (!p)
                continue;
            const int move = (p->asker - asker.topLeft()).manhattanLength();
            if (move < leastMove) {
                leastMove = move;
                best = p;
            }
        }
        if (best)
            return *best;
    }

    const Over stays = overAsker(size, asker, keep, screen);
    Places chosen{stays.window, asker.topLeft()};
    if (!askerMayMove || stays.keepHidden == 0)
        return chosen;

    // The screen holds the two windows only over each other: the asker slides
    // as far as that brings more of the part that asked into sight, no further.
    const QPoint inside = fitInside(asker.topLeft(), asker.size(), screen);
    const QRect askerInside(inside, asker.size());
    const QRect keepInside = keep.translated(inside - asker.topLeft());
    std::array<QPoint, 5> slid{inside};
    int n = 1;
    for (Qt::Edge side : {Qt::RightEdge, Qt::LeftEdge, Qt::BottomEdge, Qt::TopEdge})
        slid[n++] = slideToward(side, size, askerInside, keepInside, screen);
    std::optional<Over> best;
    QPoint bestAt;
    int leastMove = 0;
    for (const QPoint &at : slid) {
        const QPoint by = at - asker.topLeft();
        const Over o = overAsker(size, asker.translated(by), keep.translated(by), screen);
        const int move = by.manhattanLength();
        if (!best || o.keepHidden < best->keepHidden || (o.keepHidden == best->keepHidden && move < leastMove)) {
            best = o;
            bestAt = at;
            leastMove = move;
        }
    }
    if (best->keepHidden < stays.keepHidden)
        chosen = {best->window, bestAt};
    return chosen;
}

namespace {

QMargins frameOf(const QWidget *w)
{
    const QRect outside = w->frameGeometry();
    const QRect inside = w->geometry();
    return {inside.left() - outside.left(), inside.top() - outside.top(), outside.right() - inside.right(),
            outside.bottom() - inside.bottom()};
}

} // namespace

// A maximised window may have lost its borders, so it does not count.
QMargins usualFrame()
{
    QMargins most;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *w : windows) {
        if (!w->isVisible() || (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            continue;
        const QMargins m = frameOf(w);
        most = QMargins(std::max(most.left(), m.left()), std::max(most.top(), m.top()),
                        std::max(most.right(), m.right()), std::max(most.bottom(), m.bottom()));
    }
    return most;
}

void placeBeside(QWidget *window, QWidget *asker, const QRect &keep)
{
    if (!window || !asker)
        return;
    QWidget *askingWindow = asker->window();
    const QRect askerFrame = askingWindow->frameGeometry();
    QSize size = window->frameGeometry().size();
    // Before its first showing a window knows nothing of its frame.
    if (!window->testAttribute(Qt::WA_WState_Created) || size == window->size())
        size = window->size().expandedTo(window->minimumSizeHint()).grownBy(usualFrame());
    const QRect keepOnScreen = keep.isEmpty() ? QRect() : QRect(asker->mapToGlobal(keep.topLeft()), keep.size());
    const QScreen *screen = askingWindow->screen() ? askingWindow->screen() : QApplication::primaryScreen();
    if (!screen)
        return;
    const bool mayMove = !(askingWindow->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
    const Places places = besideAsker(size, askerFrame, keepOnScreen, screen->availableGeometry(), mayMove);
    if (places.asker != askerFrame.topLeft())
        askingWindow->move(places.asker);
    window->move(places.window);
}

} // namespace WindowPlacement
