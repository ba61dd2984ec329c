#pragma once
#include <QString>

// A path or address too long for a message keeps its beginning and its end,
// which tell the user most (the drive or server, the file name), and loses
// its middle to an ellipsis. The result is at most maxChars characters long;
// a character pair (surrogates, a letter and its combining accent) is never
// split.
QString shortenedInMiddle(const QString &text, int maxChars = 80);

// Where the character the reader sees at pos begins: pos itself when it
// starts one, else the start of the character it lies inside (a surrogate
// pair, a letter with its combining accents, an emoji with its modifiers).
qsizetype characterStartAtOrBefore(const QString &text, qsizetype pos);
