/*
 * Finds the creator and time stamp comments in a document's text, builds their current wording and
 * rewrites them in the editor. edits scans the text line by line for the nearer of the two stamp
 * starts, closes each stamp at the next '>' on that line and keeps only stamps whose text differs
 * from today's. apply and UpdateCreatedStamp both work from the last edit to the first, so the
 * positions of earlier edits stay valid. mapPosition then carries the caret and the selection
 * across the change, which is why UpdateCreatedStamp takes the edits from the editor's current
 * text before it writes anything.
 */
#include "Stamps.h"

#include <QPointer>
#include <QScrollBar>
#include <optional>

#include "core/base/AppState.h"
#include "core/base/Version.h"
#include "documents/DocWriter.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"

namespace Stamps {

namespace {

// Lower-case search keys; they are matched case-insensitively, so "<!Skapad av" and "<!TID:" are
// found too.
const QString CreatorStart = QStringLiteral("<!skapad av");
const QString TimeStart = QStringLiteral("<!tid:");

// The stamp beginning first at or after from within [from, lineEnd).
struct Found {
    qsizetype pos = -1;
    bool creator = false;
};

// Returns the nearer of the two starts at or after from; the two keys differ after "<!", so they
// never match at the same position.
Found nextStart(QStringView line, qsizetype from)
{
    const qsizetype c = line.indexOf(CreatorStart, from, Qt::CaseInsensitive);
    const qsizetype t = line.indexOf(TimeStart, from, Qt::CaseInsensitive);
    if (c < 0 && t < 0)
        return {};
    if (t < 0 || (c >= 0 && c < t))
        return {c, true};
    return {t, false};
}

} // namespace

QString shortDate(const QDate &date)
{
    // Swedish digits whatever the machine's locale: the pages are Swedish.
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString creatorStamp(const QString &owner)
{
    return QStringLiteral("<!Skapad av ") + owner + QStringLiteral(" med ") + Version::AppTitle + QLatin1Char('>');
}

QString timeStamp(const QDateTime &now)
{
    return QStringLiteral("<!Tid: ") + now.time().toString(QStringLiteral("hh.mm")) + QStringLiteral(" Datum: ")
           + shortDate(now.date()) + QLatin1Char('>');
}

QList<Edit> edits(const QString &text, const QString &owner, const QDateTime &now)
{
    QList<Edit> found;
    const QStringView all(text);
    // Most documents hold no stamp at all: one look decides.
    if (!all.contains(CreatorStart, Qt::CaseInsensitive) && !all.contains(TimeStart, Qt::CaseInsensitive))
        return found;
    const QString creator = creatorStamp(owner);
    const QString time = timeStamp(now);
    qsizetype lineStart = 0;
    // The <= also visits the empty line after a final '\n'; after the last line lineStart becomes
    // size()+1 and the loop ends.
    while (lineStart <= all.size()) {
        qsizetype lineEnd = all.indexOf(QLatin1Char('\n'), lineStart);
        if (lineEnd < 0)
            lineEnd = all.size();
        const QStringView line = all.mid(lineStart, lineEnd - lineStart);
        qsizetype from = 0;
        for (;;) {
            const Found start = nextStart(line, from);
            if (start.pos < 0)
                break;
            // The search begins past the "<!" of the match; a start with no '>' later on the line
            // ends the scan of this line.
            const qsizetype close = line.indexOf(QLatin1Char('>'), start.pos + 2);
            if (close < 0)
                break;
            const QString &replacement = start.creator ? creator : time;
            const QStringView old = line.mid(start.pos, close + 1 - start.pos);
            // An up-to-date stamp gives no edit, so a document whose stamps are current yields an
            // empty list.
            if (old != replacement)
                found.append(Edit{int(lineStart + start.pos), int(old.size()), replacement});
            from = close + 1;
        }
        lineStart = lineEnd + 1;
    }
    return found;
}

QString apply(const QString &text, const QList<Edit> &edits)
{
    QString out = text;
    // Backwards, so each replacement leaves the positions of the earlier edits untouched.
    for (qsizetype i = edits.size() - 1; i >= 0; --i)
        out.replace(edits.at(i).pos, edits.at(i).length, edits.at(i).replacement);
    return out;
}

int mapPosition(int pos, const QList<Edit> &edits)
{
    int shift = 0;
    for (const Edit &e : edits) {
        // Edits are in text order, so the first edit at or after pos ends the search; only earlier
        // edits shift it.
        if (pos <= e.pos)
            break;
        const int newLength = int(e.replacement.size());
        // Example with one edit at pos 10, length 5, replacement of 8 characters: pos 10 stays 10,
        // pos 12 lies inside and becomes 10 + min(2, 8) = 12, pos 20 lies behind and moves by 8 -
        // 5 to 23.
        if (pos < e.pos + e.length)
            return e.pos + shift + qMin(pos - e.pos, newLength);
        shift += newLength - e.length;
    }
    return pos + shift;
}

} // namespace Stamps

void UpdateCreatedStamp()
{
    UpdateCreatedStamp(ActiveDocument());
}

void UpdateCreatedStamp(Form1 *document)
{
    // Quiet: a document the writer cannot take returns here without a message.
    std::optional<DocWriter> w = DocWriter::forDocument(document, DocWriter::IfNone::Quiet);
    if (!w)
        return;
    RichEdit *ed = w->editor();
    const QList<Stamps::Edit> edits =
        Stamps::edits(ed->text(), state().OwnerName, Services::clock().now());
    if (edits.isEmpty())
        return;

    const int start = ed->selStart();
    const int end = start + ed->selLength();
    // Selection ends and scroll position are taken before the writes, which move the caret.
    const int scroll = ed->verticalScrollBar()->value();
    {
        DocWriter::Step step(*w);
        // From the last to the first, so that the positions found still
        // hold. The brackets stay as they are, in the colour they have; only
        // the comment text between them is written anew.
        for (qsizetype i = edits.size() - 1; i >= 0 && w->document(); --i) {
            // Selecting pos+1 with length-2 picks only the text between "<" and ">", and the
            // replacement is cut the same way; the loop also stops once the writer has no document
            // any more.
            const Stamps::Edit &e = edits.at(i);
            ed->select(e.pos + 1, e.length - 2);
            w->write(PieceRole::Comment, e.replacement.mid(1, e.replacement.size() - 2));
        }
    }
    // The document may be gone after the writes; then caret and scroll are left alone.
    if (!w->document())
        return;
    // Both ends are mapped from the positions before the edits, since the edits hold positions of
    // the old text.
    const int newStart = Stamps::mapPosition(start, edits);
    const int newEnd = Stamps::mapPosition(end, edits);
    ed->select(newStart, newEnd - newStart);
    ed->verticalScrollBar()->setValue(scroll);
}
