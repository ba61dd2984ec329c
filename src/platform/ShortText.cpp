/*
 * Shortens text by cutting out its middle at grapheme boundaries found with QTextBoundaryFinder.
 * The two boundary helpers move each cut inward, so the head only shrinks and the tail only starts
 * later, which keeps the result within maxChars.
 */
#include "platform/ShortText.h"

#include <QTextBoundaryFinder>

qsizetype characterStartAtOrBefore(const QString &text, qsizetype pos)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(pos);
    if (finder.isAtBoundary())
        return pos;
    const qsizetype before = finder.toPreviousBoundary();
    return before < 0 ? 0 : before;
}

namespace {

qsizetype boundaryAtOrAfter(const QString &text, qsizetype pos)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(pos);
    if (finder.isAtBoundary())
        return pos;
    const qsizetype after = finder.toNextBoundary();
    return after < 0 ? text.size() : after;
}

} // namespace

QString shortenedInMiddle(const QString &text, int maxChars)
{
    if (maxChars < 1)
        maxChars = 1;
    if (text.size() <= maxChars)
        return text;
    const QChar ellipsis(0x2026);
    // For example, maxChars 10 on a text of 20 units gives keep 9, head 4 and tail 5. headEnd is
    // at most 4 and tailStart at least 15, so the result holds at most 10 units.
    const qsizetype keep = maxChars - 1;
    // The end usually names the file, so it gets the larger half.
    const qsizetype head = keep / 2;
    const qsizetype tail = keep - head;
    const qsizetype headEnd = characterStartAtOrBefore(text, head);
    const qsizetype tailStart = boundaryAtOrAfter(text, text.size() - tail);
    return text.left(headEnd) + ellipsis + text.mid(tailStart);
}
