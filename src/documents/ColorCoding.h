#pragma once
#include <QList>
#include <QString>
#include <QStringView>

#include "documents/TagScanner.h"
#include "platform/RichEdit.h"

// Tag colour coding. The text between "<" and ">" of a comment, a link, a
// picture tag and any other tag each get their own colour; the brackets and
// everything outside tags keep the text colour. Colours are colour numbers
// (red in the low byte).

// Puts an opened file's text into the editor of the window at slot (the
// active one), coloured unless colouring is off or the text is longer than
// "MaxKbColorText" characters, and marks the document not edited.
void LoadDocTextColored(int slot, const QString &text);
// Inserts text at the caret of the active document (replacing a selection)
// and colours its tags; the caret ends after the inserted text. One write of
// the document writer (DocWriter), followed by a turn of the event loop.
void InsertTextColored(const QString &text);
// The same in a given editor, without the turn of the event loop: tags are
// coloured while tag colouring is on and the text is within "MaxKbColorText",
// behind the wait window; otherwise the text goes in plain, in the typing colour.
void InsertTextColored(RichEdit *editor, const QString &text);
// The wait window, and the active document's editor hidden, while a long
// text is coloured; both end with EndColorCoding. Nothing while tag
// colouring is off.
void BeginColorCoding();
void EndColorCoding();
// The command "Uppdatera färgkodning": recolours the whole active document.
void UpdateColorCoding();
// The command "SökBytMedFärg": asks for a colour and a text and colours
// every occurrence.
void FindAndColorText();
// Colours (colorFlag 1) and/or underlines (underlineFlag 1) every occurrence
// of text in the editor, case ignored, occurrences not overlapping. Returns
// their number, also left in DialogAnswer.
int MarkAllOccurrences(RichEdit *editor, const QString &text, int color, int colorFlag, int underlineFlag);
// A place in the editor's text.
struct MarkRange {
    int start = 0;
    int length = 0;
};
// Marks as MarkAllOccurrences does, the places given rather than those of a
// text, in the order given: the last one marked stays selected.
int MarkRanges(RichEdit *editor, const QList<MarkRange> &ranges, int color, int colorFlag, int underlineFlag);

// Typing colour while tag colouring is on, of the document being written
// while a DocWriter writes, else of the active document (DocWriter::setTyping
// tells which colour and what becomes of InTag).
void SetColorTagg();
void SetColorText();
void SetColorLink();
void SetColorImg();
void SetColorRem();
void SetColorRem2();
void SetColorBlack();

namespace ColorCoding {

// The setting "ColorText" (Prefs::ColorText).
int textColor();
// The setting "MaxKbColorText" (Prefs::MaxKbColorText): the longest text, in
// characters, that is coloured.
qint64 colorLimit();
// Tag colouring is on and a text of that length is within the limit.
bool shouldColor(qsizetype length);
// The colour of a kind of tag, from the loaded preferences.
int colorFor(TagKind kind);
// The runs that colour the tags of text, which stands at offset in the editor.
QList<RichEdit::ColorRun> colorRuns(QStringView text, int offset);
// The text as the editor holds it once inserted: one character per line
// break, no picture markers. Positions in it are editor positions.
QString editorText(const QString &text);
// Inserts text at the caret (replacing a selection) in the typing colour and
// colours its tags, as one step the user can undo. The caret ends after it.
// Returns where the text begins.
int insertAndColor(RichEdit *editor, const QString &text, bool setTextColor);

} // namespace ColorCoding

// The commands "Uppdatera färgkodning" and "SökBytMedFärg".
void registerColorCodingCommands();
