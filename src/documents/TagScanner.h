#pragma once
#include <QList>
#include <QStringView>

// Which colour a tag's text takes. The brackets are never part of a run:
// they keep the text colour.
enum class TagKind : unsigned char {
    Rem,   // comments and declarations: the text starts with "!"
    Link,  // "A H..." (a href), any letter case
    Img,   // "IMG...", any letter case
    Tagg,  // every other tag, end tags included
};

// One tag's text, between its "<" and the next ">" (or the end of the text
// when no ">" follows), as a position in the scanned text.
struct TagRun {
    int pos = 0;
    int length = 0;
    TagKind kind = TagKind::Tagg;
    bool operator==(const TagRun &o) const { return pos == o.pos && length == o.length && kind == o.kind; }
};

// The colour rule for one tag's text (without its brackets).
TagKind classifyTag(QStringView tagText);

// Calls fn(TagRun) for every tag of the text, in order; the pass behind scanTags.
template <typename Fn>
void forEachTag(QStringView text, int offset, Fn &&fn)
{
    const qsizetype n = text.size();
    qsizetype from = 0;
    while (from < n) {
        const qsizetype lt = text.indexOf(u'<', from);
        if (lt < 0)
            return;
        const qsizetype start = lt + 1;
        const qsizetype gt = text.indexOf(u'>', start);
        const qsizetype end = gt < 0 ? n : gt;
        if (end > start)
            fn(TagRun{int(start + offset), int(end - start), classifyTag(text.mid(start, end - start))});
        if (gt < 0)
            return;
        from = gt + 1;
    }
}

// One linear pass over the text: every tag where it stands, in order, with
// offset added to each position (where the text starts in the editor). Empty
// tag texts ("<>" or a final "<") give no run: there is nothing to colour, so
// a text of fewer than two characters never gives one.
QList<TagRun> scanTags(QStringView text, int offset = 0);

// Where a tag ends: the position of the first ">" at or after from that
// stands outside a quoted attribute value; -1 when none follows. from is the
// tag's "<" or any position inside the tag before its first value. A quote
// (double or single) opens a value only right after "=" (blanks between are
// allowed), so an apostrophe in an unquoted word does not; a quote that is
// never closed quotes nothing.
qsizetype tagEnd(QStringView text, qsizetype from);
