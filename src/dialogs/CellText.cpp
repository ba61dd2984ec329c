/*
 * Turns pasted text and key presses into one-line grid cell text: asCellText maps line breaks to
 * blanks and drops other control characters, typedCellText filters what a key types, and
 * lastCharacterStart finds where Backspace starts taking.
 */
#include "dialogs/CellText.h"

#include <QKeyEvent>

#include "platform/ShortText.h"

namespace {

bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

bool breaksTheLine(QChar c)
{
    switch (c.unicode()) {
    case u'\t':
    case u'\n':
    case 0x0B:   // vertical tab
    case 0x0C:   // form feed
    case u'\r':
    case 0x85:   // next line
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

} // namespace

QString asCellText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // Skipping the CR leaves one blank for a CR LF pair, so "a\r\nb" gives "a b".
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            continue;   // CR LF is one line break
        if (breaksTheLine(c))
            out += u' ';
        else if (!isControl(c))
            out += c;
    }
    return out;
}

QString typedCellText(const QKeyEvent *event)
{
    // Ctrl+Alt leaves held equal to both flags, not to Ctrl alone, so AltGr text still passes.
    const Qt::KeyboardModifiers held = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (held == Qt::ControlModifier)
        return QString();
    QString out;
    for (const QChar c : event->text())
        if (!isControl(c))
            out += c;
    return out;
}

qsizetype lastCharacterStart(const QString &text)
{
    // The search starts from the last code unit.
    return text.isEmpty() ? 0 : characterStartAtOrBefore(text, text.size() - 1);
}
