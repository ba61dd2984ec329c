/*
 * Geometry with no state for the assistant's animations: its anchor point on the desktop, the
 * frames of a window growing from an edge, a corner or its centre, the frames of one rectangle
 * moving into another, which steps to keep when frames are limited, and the blink frames. Right
 * and bottom edges lie one past the last pixel, and every fraction goes through nearest.
 */
#include "core/help/AssistGeometry.h"

#include <cmath>

namespace AssistGeometry {

// nearest(2.5) is 2 and nearest(3.5) is 4.
int nearest(double value)
{
    // The default rounding mode sends halves to the even neighbour.
    return int(std::nearbyint(value));
}

// Anchors 1 to 8 walk the top, middle and bottom rows from left to right, skipping the top-left
// corner. On a desktop 0,0,1920,1080, anchor 5 gives (1919, 540). Unknown numbers give the origin.
std::optional<QPoint> AnchorPoint(int anchor, const WinRect &desktop, QPoint cursor, QPoint activeWindowTopLeft)
{
    const double w = desktop.right - desktop.left;
    const double h = desktop.bottom - desktop.top;
    switch (anchor) {
    case 1:
        return QPoint(nearest(w / 2), 0);
    case 2:
        return QPoint(desktop.right - 1, 0);
    case 3:
        return QPoint(0, nearest(h / 2));
    case 4:
    case 9:
        return QPoint(nearest(w / 2), nearest(h / 2));
    case 5:
        return QPoint(desktop.right - 1, nearest(h / 2));
    case 6:
        return QPoint(0, desktop.bottom - 1);
    case 7:
        return QPoint(nearest(w / 2), desktop.bottom - 1);
    case 8:
        return QPoint(desktop.right - 1, desktop.bottom - 1);
    case 10:
    case 11:
        return std::nullopt;
    case 12:
        return cursor;
    case 13:
        return activeWindowTopLeft;
    default:
        return QPoint(0, 0);
    }
}

WinRect AnchorRect(QPoint p)
{
    return {p.x(), p.y(), p.x() + 1, p.y() + 1};
}

WinRect TrayColumn(const std::optional<WinRect> &notifyArea)
{
    const WinRect r = notifyArea.value_or(WinRect{});
    // The middle of the notification area: left 1800 and right 1900 give the column 1850 to 1851
    // over its full height.
    const int left = nearest(r.right - (r.right - r.left) / 2.0);
    return {left, r.top, left + 1, r.bottom};
}

int EffectiveSteps(int steps)
{
    return steps > 0 ? steps : 900;
}

std::optional<WinRect> GrowthRect(const WinRect &window, int i, int steps, int kind)
{
    // Width and height grow by i/steps, and kind picks what stays fixed. Window 0,0,200,100 with
    // steps 4, i 1 and kind 7 gives 50 by 25 at 75,38, because 37.5 rounds to even.
    if (steps <= 0 || kind < 0 || kind > 8)
        return std::nullopt;
    const int W = window.right - window.left;
    const int H = window.bottom - window.top;
    const double f = double(i) / double(steps);
    const int w = nearest(f * W);
    const int h = nearest(f * H);
    const int cx = nearest((W - w) / 2.0 + window.left);
    const int cy = nearest((H - h) / 2.0 + window.top);
    const int l = window.left, t = window.top, r = window.right;
    switch (kind) {
    case 0:
        return WinRect{l, cy, l + W, cy + h};
    case 1:
        return WinRect{l, t, l + w, t + H};
    case 2:
        return WinRect{r - w, t, r, t + H};
    case 3:
        return WinRect{r - w, t, r, t + h};
    case 4:
        return WinRect{r - w, cy, r, cy + h};
    case 5:
        return WinRect{l, cy, l + w, cy + h};
    case 6:
        return WinRect{l, t, l + w, t + h};
    case 7:
        return WinRect{cx, cy, cx + w, cy + h};
    default: // 8
        return WinRect{l, t, l + W, t + h};
    }
}

QList<WinRect> GrowthSequence(const WinRect &window, int steps, int kind)
{
    QList<WinRect> out;
    if (kind < 0 || kind > 8)
        return out;
    const int n = EffectiveSteps(steps);
    out.reserve(n);
    // The loop starts at 1, so the first frame already has a size and the last one equals the
    // window.
    for (int i = 1; i <= n; ++i) {
        if (const auto r = GrowthRect(window, i, n, kind))
            out.append(*r);
    }
    return out;
}

QList<int> SampleSteps(int count, int maxFrames)
{
    QList<int> out;
    if (count <= 0 || maxFrames <= 0)
        return out;
    if (count <= maxFrames) {
        for (int i = 1; i <= count; ++i)
            out.append(i);
        return out;
    }
    // Picks are spread evenly and end on count: 10 steps in 4 frames give 3, 5, 8, 10.
    for (int k = 1; k <= maxFrames; ++k) {
        // Ceiling of k * count / maxFrames, in whole numbers.
        const int i = int((qint64(k) * count + maxFrames - 1) / maxFrames);
        if (out.isEmpty() || out.last() != i)
            out.append(i);
    }
    return out;
}

QList<WinRect> ZoomSequence(const WinRect &from, const WinRect &to, int frames)
{
    QList<WinRect> out;
    if (frames <= 0)
        frames = 1;
    // The from rectangle itself is never emitted; the last frame is exactly to, and a frames value
    // of 0 or less gives only that frame.
    for (int j = 1; j <= frames; ++j) {
        const double f = double(j) / frames;
        auto mix = [f](int a, int b) { return nearest(a + (b - a) * f); };
        out.append({mix(from.left, to.left), mix(from.top, to.top), mix(from.right, to.right), mix(from.bottom, to.bottom)});
    }
    return out;
}

QList<BlinkFrame> BlinkSequence(bool introPlayed, bool repeat)
{
    QList<BlinkFrame> out;
    if (!introPlayed)
        out << BlinkFrame{22, 400} << BlinkFrame{2, 200};
    out << BlinkFrame{0, 100} << BlinkFrame{1, 100};
    if (repeat)
        out << BlinkFrame{0, 100} << BlinkFrame{1, 100};
    return out;
}

bool BlinkRepeats(double r)
{
    // True for r from 0.5 up to but not including 1.5: an r of 0.3 gives false, and 0.7 gives
    // true.
    return 1 + int(2.0 * r) == 2;
}

} // namespace AssistGeometry
