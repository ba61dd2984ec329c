#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

class Form1;
class RichEdit;
namespace Rtf {
struct Document;
}

// The reader's model into an editor, replacing its text: the runs with their
// bold, italic, underline, size and colour, the cells of a table row
// separated by tabs, a picture as the placeholder "[Bild]". Not an edit the
// user can undo, and the document counts as not changed afterwards.
void loadRtfView(RichEdit *editor, const Rtf::Document &document);
// The same straight from RTF bytes, each paragraph shown as soon as it is
// read; returns what was wrong with the file.
QStringList loadRtfView(RichEdit *editor, const QByteArray &rtf);

// Gives a document that was never saved a name to show. It stays a document
// never saved, so its first save asks for a file name: the caption keeps
// "Dokument:" and the slot, with the name after them, and the document
// band's button shows the name (or buttonCaption when one is given).
void ShowUnsavedName(Form1 *form, const QString &name, const QString &buttonCaption = QString());
// The name ShowUnsavedName gave a document that is still never saved; empty
// for any other document.
QString UnsavedName(const Form1 *form);
