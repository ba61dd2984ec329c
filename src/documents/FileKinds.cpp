#include "documents/FileKinds.h"

#include <QDir>
#include <QFileInfo>

#include "documents/Form1.h"
#include "platform/Services.h"

namespace FileKinds {

const QList<Group> &groups()
{
    static const QList<Group> list{
        {QStringLiteral("DocR"), QStringLiteral("HTML-DOKUMENT"), 1, {QStringLiteral("htm"), QStringLiteral("html")}},
        {QStringLiteral("GifR"), QStringLiteral("GIF-BILDER"), 2, {QStringLiteral("gif")}},
        {QStringLiteral("JpgR"), QStringLiteral("JPG-BILDER"), 5, {QStringLiteral("jpg")}},
        {QStringLiteral("WavR"), QStringLiteral("WAV-LJUD"), 4, {QStringLiteral("wav")}},
        {QStringLiteral("MidR"), QStringLiteral("MID-LJUD"), 4, {QStringLiteral("mid")}},
        {QStringLiteral("AuR"), QStringLiteral("AU-LJUD"), 4, {QStringLiteral("au")}},
        {QStringLiteral("AviR"), QStringLiteral("AVI-FILM"), 3, {QStringLiteral("avi")}},
    };
    return list;
}

QString typeOf(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.mid(dot + 1).toLower();
}

int groupOf(const QString &fileName)
{
    const QString type = typeOf(fileName);
    if (type.isEmpty())
        return -1;
    const QList<Group> &g = groups();
    for (int i = 0; i < g.size(); ++i)
        if (g.at(i).suffixes.contains(type))
            return i;
    return -1;
}

QStringList listedFiles(const QString &folder)
{
    QStringList out;
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return out;
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &name : names)
        if (groupOf(name) >= 0)
            out << name;
    return out;
}

namespace {
const QString Q = QStringLiteral("\"");
}

DocPieces insertPieces(const QString &name, const QString &sizeText)
{
    const QString type = typeOf(name);
    const DocPiece open{PieceRole::Text, QStringLiteral("<")};
    const DocPiece close{PieceRole::Text, QStringLiteral(">")};
    if (type == QLatin1String("avi"))
        return {open,
                {PieceRole::Picture, QStringLiteral("IMG SRC=") + Q + QStringLiteral("orbelune.gif") + Q
                                         + QStringLiteral(" DYNSRC=") + Q + name + Q
                                         + QStringLiteral(" START=MOUSEOVER,FILEOPEN")},
                close};
    if (type == QLatin1String("mid") || type == QLatin1String("au") || type == QLatin1String("wav"))
        return {open, {PieceRole::Tag, QStringLiteral("BGSOUND SRC=") + Q + name + Q}, close};
    if (type == QLatin1String("htm") || type == QLatin1String("html"))
        return {open,
                {PieceRole::Link, QStringLiteral("A HREF=") + Q + name + Q + QStringLiteral(">Länk till ") + name
                                      + QStringLiteral("</A")},
                close};
    if (type == QLatin1String("gif") || type == QLatin1String("jpg")) {
        const QString alt = type == QLatin1String("gif") ? QStringLiteral("GIF-bild: ") : QStringLiteral("JPG-bild: ");
        return {open,
                {PieceRole::Picture, QStringLiteral("IMG SRC=") + Q + name + Q + QStringLiteral(" ALT=") + Q + alt
                                         + name + Q + QStringLiteral(" BORDER=") + Q + QStringLiteral("0") + Q
                                         + sizeText},
                close};
    }
    return {};
}

bool dragText(const QString &name, const QString &sizeText, QString &text, int &kind)
{
    const DocPieces pieces = insertPieces(name, sizeText);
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

int DeleteToRecycleBin(const QStringList &paths)
{
    int failed = 0;
    for (const QString &path : paths)
        if (path.isEmpty() || !Services::trash().moveToTrash(path))
            ++failed;
    return failed;
}

QString trashFailureReason(const QString &path)
{
    const QFileInfo fi(path);
    if (!fi.exists() && !fi.isSymLink())
        return QStringLiteral("Filen finns inte längre.");
    if (!QFileInfo(fi.absolutePath()).isWritable())
        return QStringLiteral("Du saknar rättighet att ändra i katalogen ") + fi.absolutePath() + QStringLiteral(".");
    return QStringLiteral("Papperskorgen kunde inte ta emot filen.");
}

} // namespace FileKinds
