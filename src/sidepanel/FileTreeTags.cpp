/*
 * Turns a file name into the three document pieces of a tag for it, chosen by the file's type, and
 * derives from them what a drag carries. insertPieces is the one place a tag is built. dragText
 * flattens its result through piecesText and maps the middle piece's role to a DragKind.
 * roleOfKind maps a kind back to a role for the drop. A type without a tag gives no pieces, which
 * dragText reports as false.
 */
#include "sidepanel/FileTreeTags.h"

#include "commands/AttributeValues.h"
#include "core/base/Helpers.h"
#include "documents/FileKinds.h"

namespace FileTreeTags {

namespace {

QString source(const QString &name)
{
    // The name goes through fileAddress and then quotedValue, so every SRC, DYNSRC and HREF value
    // is quoted the same way.
    return quotedValue(fileAddress(name));
}

} // namespace

DocPieces insertPieces(const QString &name, const QString &sizeText)
{
    const QString type = FileKinds::typeOf(name);
    // The reader's texts show the file by its own name, not by the way to it.
    const QString own = fileNamePart(name);
    // The brackets are plain text around the middle piece, so only that piece carries the role
    // that colours it; dragText counts on exactly these three pieces.
    const DocPiece open{PieceRole::Text, QStringLiteral("<")};
    const DocPiece close{PieceRole::Text, QStringLiteral(">")};
    // A film gets the fixed picture file as SRC and the file itself as DYNSRC.
    if (type == QLatin1String("avi"))
        return {open,
                {PieceRole::Picture, QStringLiteral("IMG SRC=") + quotedValue(QStringLiteral("orbelune.gif"))
                                         + QStringLiteral(" DYNSRC=") + source(name)
                                         + QStringLiteral(" START=MOUSEOVER,FILEOPEN")},
                close};
    if (type == QLatin1String("mid") || type == QLatin1String("au") || type == QLatin1String("wav"))
        return {open, {PieceRole::Tag, QStringLiteral("BGSOUND SRC=") + source(name)}, close};
    // The closing "</A" has no ">" because the close piece supplies it; the link text uses only
    // the own name, so "site/a.htm" shows as "a.htm".
    if (type == QLatin1String("htm") || type == QLatin1String("html"))
        return {open,
                {PieceRole::Link, QStringLiteral("A HREF=") + source(name) + QStringLiteral(">Länk till ") + pageText(own)
                                      + QStringLiteral("</A")},
                close};
    if (type == QLatin1String("gif") || type == QLatin1String("jpg")) {
        const QString alt = type == QLatin1String("gif") ? QStringLiteral("GIF-bild: ") : QStringLiteral("JPG-bild: ");
        // sizeText is appended as given right after the BORDER value, so the caller supplies any
        // leading space.
        return {open,
                {PieceRole::Picture, QStringLiteral("IMG SRC=") + source(name) + QStringLiteral(" ALT=")
                                         + quotedValue(alt + own) + QStringLiteral(" BORDER=")
                                         + quotedValue(QStringLiteral("0")) + sizeText},
                close};
    }
    return {};
}

bool dragText(const QString &name, const QString &sizeText, QString &text, int &kind)
{
    const DocPieces pieces = insertPieces(name, sizeText);
    // Every tag-bearing type gives three pieces, so any other count is the empty list; text and
    // kind are then left untouched.
    if (pieces.size() != 3)
        return false;
    text = piecesText(pieces);
    switch (pieces.at(1).role) {
    case PieceRole::Picture:
        kind = PictureKind;
        break;
    case PieceRole::Link:
        kind = LinkKind;
        break;
    default:
        kind = TagKind;
        break;
    }
    return true;
}

// Any kind other than PictureKind or LinkKind, e.g. 7, maps to Tag.
PieceRole roleOfKind(int kind)
{
    switch (kind) {
    case PictureKind:
        return PieceRole::Picture;
    case LinkKind:
        return PieceRole::Link;
    default:
        return PieceRole::Tag;
    }
}

} // namespace FileTreeTags
