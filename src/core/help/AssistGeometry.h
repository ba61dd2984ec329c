#pragma once
#include <QList>
#include <QPoint>
#include <QRect>
#include <optional>

// The arithmetic behind the assistant's zoom and growth effects, kept apart
// from any window so it can be checked on its own. Rectangles are screen
// rectangles in pixels with exclusive right and bottom edges, as a window's
// outer frame is reported (left, top, right, bottom).
namespace AssistGeometry {

struct WinRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    QRect toQRect() const { return QRect(left, top, right - left, bottom - top); }
    static WinRect fromQRect(const QRect &r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
    friend bool operator==(const WinRect &, const WinRect &) = default;
};

// Rounds to the nearest whole number, halves to the even neighbour.
int nearest(double value);

// The point an anchor number stands for on a desktop rectangle. Anchors 10
// and 11 (the notification area) have no point here: no value. Anchor 12 is
// the mouse pointer, 13 the active window's top-left corner; unknown numbers,
// negative ones included, mean the top-left corner of the screen.
std::optional<QPoint> AnchorPoint(int anchor, const WinRect &desktop, QPoint cursor, QPoint activeWindowTopLeft);
// The one-pixel rectangle at a point.
WinRect AnchorRect(QPoint p);
// The one-pixel-wide column through the horizontal middle of the notification
// area; without one, the column of an all-zero rectangle: (0, 0, 1, 0).
WinRect TrayColumn(const std::optional<WinRect> &notifyArea);

// Steps 0 or fewer mean 900.
int EffectiveSteps(int steps);
// The rectangle of step i (1..steps) of a growth kind over the window's
// place; no value for kinds that draw nothing.
std::optional<WinRect> GrowthRect(const WinRect &window, int i, int steps, int kind);
// Every rectangle of a growth, in drawing order (empty for kinds that draw nothing).
QList<WinRect> GrowthSequence(const WinRect &window, int steps, int kind);
// At most maxFrames step numbers out of 1..count, evenly spread, always
// ending with count; the screen cannot show hundreds of frames anyway.
QList<int> SampleSteps(int count, int maxFrames);
// The frames of a zoom from one rectangle to another, the last one being the target.
QList<WinRect> ZoomSequence(const WinRect &from, const WinRect &to, int frames);

// One picture of the blink and how long it stays before the next.
struct BlinkFrame {
    int frame;
    int waitMs;
    friend bool operator==(const BlinkFrame &, const BlinkFrame &) = default;
};
// The figure's pictures for one timer tick: the opening frames until they
// have been played once, then the blink, twice when repeat is set.
QList<BlinkFrame> BlinkSequence(bool introPlayed, bool repeat);
// A uniform number in [0, 1) decides whether the blink repeats (1 + int(2r) == 2).
bool BlinkRepeats(double r);

} // namespace AssistGeometry
