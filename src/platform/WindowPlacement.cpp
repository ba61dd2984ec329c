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

} // namespace

Places besideAsker(const QSize &size, const QRect &asker, const QRect &keepPart, const QRect &screen,
                   bool askerMayMove)
{
    const QRect keep = keepPart.isEmpty() ? asker : keepPart;
    const int besideY = fitSpan(asker.top(), size.height(), screen.top(), screen.height());
    const int besideX = fitSpan(asker.left(), size.width(), screen.left(), screen.width());

    const std::array<QPoint, 4> beside{QPoint(asker.right() + 1, besideY), QPoint(asker.left() - size.width(), besideY),
                                       QPoint(besideX, asker.bottom() + 1), QPoint(besideX, asker.top() - size.height())};
    for (const QPoint &at : beside)
        if (screen.contains(QRect(at, size)))
            return {at, asker.topLeft()};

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

    // Over the asker after all: beside the part that asked where that fits,
    // else wherever the least of it is covered.
    const std::array<int, 5> xs{asker.right() + 1, asker.left() - size.width(), keep.right() + 1,
                                keep.left() - size.width(), besideX};
    const std::array<int, 5> ys{besideY, keep.bottom() + 1, keep.top() - size.height(), screen.top(),
                                screen.top() + screen.height() - size.height()};
    QPoint chosen = fitInside(beside.front(), size, screen);
    qint64 leastKeep = std::numeric_limits<qint64>::max();
    qint64 leastAsker = std::numeric_limits<qint64>::max();
    for (int y : ys) {
        for (int x : xs) {
            const QPoint at = fitInside(QPoint(x, y), size, screen);
            const QRect r(at, size);
            const qint64 k = covered(r, keep);
            const qint64 a = covered(r, asker);
            if (k < leastKeep || (k == leastKeep && a < leastAsker)) {
                leastKeep = k;
                leastAsker = a;
                chosen = at;
            }
        }
    }
    return {chosen, asker.topLeft()};
}

namespace {

QMargins frameOf(const QWidget *w)
{
    const QRect outside = w->frameGeometry();
    const QRect inside = w->geometry();
    return {inside.left() - outside.left(), inside.top() - outside.top(), outside.right() - inside.right(),
            outside.bottom() - inside.bottom()};
}

// The frame the window manager gives a window of ours that is neither
// maximised nor full screen (a maximised one may lose its borders): the
// largest the shown windows have.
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

} // namespace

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
