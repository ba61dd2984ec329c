/*
 * Shows a path on one line, eliding its middle to fit the contents width, with the whole path as
 * tooltip only when cut; with word wrap on it acts as a plain label.
 */
#include "platform/PathLabel.h"

#include <QPainter>
#include <QStyle>
#include <algorithm>

QSize PathLabel::minimumSizeHint() const
{
    // The smaller of the label's own width and twelve average characters plus margins, so a short
    // text keeps its own.
    const QSize least = QLabel::minimumSizeHint();
    if (wordWrap())
        return least;
    // Room for a few characters on each side of the ellipsis.
    return {std::min(least.width(), fontMetrics().averageCharWidth() * 12 + contentsMargins().left()
                                        + contentsMargins().right()),
            least.height()};
}

void PathLabel::paintEvent(QPaintEvent *event)
{
    if (wordWrap()) {
        setToolTip(QString());
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    const QRect area = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width());
    setToolTip(shown == text() ? QString() : text());
    style()->drawItemText(&p, area, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
}
