#pragma once
#include <QString>

// The tag tools: each passes a tag code to AddTagg, which writes its HTML
// construct at the caret of the active document. Codes without a construct
// (47, 49 and 50, whose tools only open a drop-down band, and every value
// outside the table) write nothing; so does every code without a document.
void AddTagg(int code);

// Writes "<" start ">" before the selection and "<" end ">" after it (no end
// tag when end is empty). With a selection the selected text stays where it
// is and the answer is the whole text now standing there, "<>" at its end
// when end is empty; with nothing selected the caret ends between the two
// tags and the answer is empty.
QString AddCode(const QString &start, const QString &end);

// A colour picked in the colour picker: around the selection as a FONT COLOR
// pair, or as the start tag alone; nothing when the picker closed unchosen.
void ChangeHexColor();
// The picked colour's six hex digits alone, then the page colours read again.
void ChangeOnlyHexColor();
// The mail-link dialog, without blocking.
void AddMailTagg();

// The tag tools and the colour-value and mail-link tools.
void registerTagCommands();
