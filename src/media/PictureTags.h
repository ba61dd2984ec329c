#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include "documents/DocWriter.h"

// What the picture windows write, as pure functions of their choices. File
// names keep the letter case they have on disk: the server a page is
// published to tells Sol.GIF from sol.gif.
namespace PictureTags {

// The name that stands in SRC and ALT: the file name, or with withPath the
// full path after "//" ("///home/anna/Bilder/Sol.GIF", the form a browser
// reads as a file on this computer). The writers below put it into SRC,
// BACKGROUND and a link's HREF as fileAddress writes it, so that "#", "?"
// and "%" in a name still lead to the file; ALT and texts show the file's own
// name as it is, also where the name written is the way to the file.
QString reference(const QString &folder, const QString &name, bool withPath);

enum class Align { None, Left, Right };
QString alignText(Align align);

// The picture dialog's tag. The first that applies decides the kind: sized
// (the size box ticked), then button (the picture-button option), else plain.
enum class Kind { Sized, Button, Plain };
Kind kindOf(bool changeSize, bool pictureButton);

struct Choice {
    QString ref;
    Align align = Align::None;
    bool centred = false;
    // The size written by a sized tag: " WIDTH=" w " HEIGHT=" h, or empty
    // when the picture could not be measured.
    QString sizeText;
    QString url;      // a picture button's address
    QString extras;   // the link dialog's extra attributes, with a leading blank
};
// intoTableCell: a picture button in a table cell carries no extras.
QString fotolistaTag(Kind kind, const Choice &choice, bool intoTableCell = false);

// The background picture in a page's BODY tag.
QString backgroundAttr(const QString &name, bool fixed);   // [" BGPROPERTIES=FIXED"] " BACKGROUND="name""
QString newBodyTag(const QString &name, bool fixed);       // "<BODY" attr " >"

struct BackgroundPlan {
    // Where the attribute goes: before the ">" that closes each BODY start
    // tag, in text order; empty when the text has none (then a new BODY tag
    // goes to the caret). A tag that ends waiting for a value ("bgcolor=>")
    // would take the attribute for that value: it gets it right after its
    // name instead.
    QList<int> positions;
    // How many of those tags already have a background.
    int withBackground = 0;
};
// Every BODY start tag as a browser finds it, in any letter case and however
// its name ends (a blank, a line break, "/" or ">"); none inside a comment
// or the text of a SCRIPT, STYLE, XMP, TEXTAREA, TITLE or PLAINTEXT. A tag
// the text ends inside of is none.
BackgroundPlan planBackground(const QString &text);

// The multi-insert dialog: what its type text asks for.
enum class MultiType { Picture, Link, Neither };
MultiType multiTypeOf(const QString &typeText);

struct MultiFile {
    QString name;       // as the page names it: the name as listed, or the way to the file
    QString sizeText;   // pictures: the size attribute text (may be empty)
};
DocPieces multiInsertPieces(MultiType type, const QList<MultiFile> &files, bool separateLines, bool centre);

// The photo album's insert: "<", the IMG tag's inside, ">".
DocPieces albumPieces(const QString &name, const QString &sizeText);

} // namespace PictureTags
