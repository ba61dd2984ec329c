#pragma once
#include <QString>

#include "documents/DocWriter.h"

// The tag the file page writes or drags into a document for a file of its
// tree, by the file's type: a link for a page, a picture, a background sound
// or a film. The file's name goes into HREF, SRC and DYNSRC as its address
// (fileAddress), every value by quotedValue; the texts a reader sees show
// the file's own name as it is, also where the name given is the way to the
// file: ALT by quotedValue, the link text by pageText.
namespace FileTreeTags {

// What a dragged file's text is coloured as.
enum DragKind { PictureKind = 0, LinkKind = 1, TagKind = 2 };

// The pieces the insert button writes for the file name (as it is on disk,
// or the way to the file from the page's folder)
// with a picture's size text; nothing for a type without a tag.
DocPieces insertPieces(const QString &name, const QString &sizeText);
// The one text a drag carries for the file, and its kind; false for a type
// without a tag.
bool dragText(const QString &name, const QString &sizeText, QString &text, int &kind);
// The colour a dropped text of that kind takes.
PieceRole roleOfKind(int kind);

} // namespace FileTreeTags
