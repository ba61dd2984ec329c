#pragma once
#include <QDateTime>
#include <QList>
#include <QString>

class Form1;

// The stamp comments a page carries from its creation: the creator stamp
// "<!Skapad av " name " med " program ">" and the time and date stamp
// "<!Tid: " time " Datum: " date ">". Before every save they are brought up
// to date: the creator gets the current user's name, the time stamp the
// current time and date.
namespace Stamps {

// One stamp comment to rewrite: the characters from its "<!" to its ">"
// (both included) and what takes their place.
struct Edit {
    int pos = 0;
    int length = 0;
    QString replacement;
    bool operator==(const Edit &) const = default;
};

// The date in the Swedish short form "yyyy-mm-dd", as the date tools write it.
QString shortDate(const QDate &date);

// The rewritten creator stamp and time stamp, brackets included. The time
// is "hh.mm", the date in the Swedish short form.
QString creatorStamp(const QString &owner);
QString timeStamp(const QDateTime &now);

// Every stamp comment of the text that reads differently from today's, in
// text order. A stamp is found by its start, "<!skapad av" or "<!tid:" in
// any letter case, and ends at the first ">" after it on the same line; a
// start without a ">" on its line is no stamp (the comment goes on, or was
// never closed, and rewriting it would cut into what follows). Text before
// and after a stamp on its line is not part of it.
QList<Edit> edits(const QString &text, const QString &owner, const QDateTime &now);

// The text with the edits made (edits in text order, not overlapping).
QString apply(const QString &text, const QList<Edit> &edits);

// Where a position of the text before the edits stands after them: behind
// an edit it moves with the text, inside one it keeps its distance from the
// stamp's start as far as the new stamp reaches.
int mapPosition(int pos, const QList<Edit> &edits);

} // namespace Stamps

// Brings the stamp comments of the active document up to date.
void UpdateCreatedStamp();
// The same for a given document window. The caret (and a selection) stays
// where it was in the text, and the view where it was on screen; a document
// whose stamps are already up to date is not touched at all.
void UpdateCreatedStamp(Form1 *document);
