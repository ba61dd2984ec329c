#pragma once
#include <QString>

class QKeyEvent;

// The text of a grid cell of the element dialogs (the table dialog's cells,
// the code wizard's values). A cell holds one line of what the page shows
// or an attribute reads, never a control character: the page would carry
// it as a byte no browser shows, and a file saved in a single-byte set as
// a "?".

// Text as a cell takes it, pasted or put in by any other way: a line break
// (CR LF, CR, LF, a line or paragraph separator) or a tab becomes a blank,
// so that the words of a pasted line or row stay apart; every other control
// character (C0, DEL, C1) is dropped.
QString asCellText(const QString &text);

// The text a key press types into a cell: nothing for a key that commands
// rather than types. Ctrl+V, Ctrl+Z and Ctrl+A come with the control
// characters 16, 1A and 01 as their text, Delete with 7F, Backspace with
// 08; AltGr, which some platforms report as Ctrl+Alt, still types.
QString typedCellText(const QKeyEvent *event);

// Where Backspace at the end of text takes from: the start of the last
// character as the reader sees it, an emoji with its modifiers or a letter
// with its accents whole, a surrogate pair never split. 0 for an empty text.
qsizetype lastCharacterStart(const QString &text);
