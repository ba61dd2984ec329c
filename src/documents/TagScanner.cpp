#include "TagScanner.h"

namespace {

inline char16_t upper(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
}

} // namespace

TagKind classifyTag(QStringView t)
{
    if (!t.isEmpty() && t.front() == u'!')
        return TagKind::Rem;
    if (t.size() >= 3) {
        const char16_t a = upper(t[0].unicode()), b = upper(t[1].unicode()), c = upper(t[2].unicode());
        // Exactly one blank between A and H: "A  HREF", "A\tHREF" and "A NAME" are ordinary tags.
        if (a == u'A' && b == u' ' && c == u'H')
            return TagKind::Link;
        if (a == u'I' && b == u'M' && c == u'G')
            return TagKind::Img;
    }
    return TagKind::Tagg;
}

QList<TagRun> scanTags(QStringView text, int offset)
{
    QList<TagRun> runs;
    // A rough guess that avoids most reallocations on ordinary HTML.
    runs.reserve(qMin<qsizetype>(text.size() / 24 + 16, 1 << 22));
    forEachTag(text, offset, [&runs](const TagRun &r) { runs.append(r); });
    return runs;
}

qsizetype tagEnd(QStringView text, qsizetype from)
{
    const qsizetype n = text.size();
    bool afterEquals = false;
    for (qsizetype i = qMax<qsizetype>(0, from); i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'>')
            return i;
        if (afterEquals && (c == u'"' || c == u'\'')) {
            // A quote never closed quotes nothing: the tag then ends at its next ">".
            if (const qsizetype close = text.indexOf(QChar(c), i + 1); close >= 0) {
                i = close;
                afterEquals = false;
                continue;
            }
        }
        if (c == u'=')
            afterEquals = true;
        else if (!(c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == 0x2029))
            afterEquals = false;
    }
    return -1;
}
