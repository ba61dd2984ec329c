/*
 * Sorts file names into seven fixed web-file groups by their lower-case last suffix, lists the
 * files of a folder that fall into any group, and moves files to the trash through the platform
 * services. groups() is the one table that typeOf, groupOf and listedFiles all read. A group's
 * number is its index in that table. When a move to the trash fails, trashFailureReason turns the
 * failure into a sentence for the user.
 */
#include "documents/FileKinds.h"

#include <QDir>
#include <QFileInfo>

#include "platform/Services.h"

namespace FileKinds {

const QList<Group> &groups()
{
    // Built once, on the first call. The index of an entry is the group number that groupOf
    // returns, so reordering the entries changes those numbers.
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
    // For "a.b.htm" the dot is at 3 and mid(4) gives "htm". A name ending in a dot gives an empty
    // type, so it belongs to no group.
    return dot < 0 ? QString() : fileName.mid(dot + 1).toLower();
}

int groupOf(const QString &fileName)
{
    const QString type = typeOf(fileName);
    if (type.isEmpty())
        return -1;
    const QList<Group> &g = groups();
    // The first group whose suffixes hold the type wins. For example, "Page.HTML" gives "html",
    // which is group 0.
    for (int i = 0; i < g.size(); ++i)
        if (g.at(i).suffixes.contains(type))
            return i;
    return -1;
}

QStringList listedFiles(const QString &folder)
{
    QStringList out;
    const QDir dir(folder);
    // An empty string would make QDir refer to the current directory, so it is turned away before
    // the directory is read.
    if (folder.isEmpty() || !dir.exists())
        return out;
    // Hidden and system files are listed as well. Directories are not, and the names come back
    // sorted by name.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &name : names)
        if (groupOf(name) >= 0)
            out << name;
    return out;
}

int DeleteToRecycleBin(const QStringList &paths)
{
    int failed = 0;
    // An empty path counts as a failure without the trash being asked.
    for (const QString &path : paths)
        if (path.isEmpty() || !Services::trash().moveToTrash(path))
            ++failed;
    return failed;
}

QString trashFailureReason(const QString &path)
{
    const QFileInfo fi(path);
    // A dangling link is not reported as existing, because exists() follows the link, yet it is
    // still there to be moved.
    if (!fi.exists() && !fi.isSymLink())
        return QStringLiteral("Filen finns inte längre.");
    if (!QFileInfo(fi.absolutePath()).isWritable())
        return QStringLiteral("Du saknar rättighet att ändra i katalogen ") + fi.absolutePath() + QStringLiteral(".");
    return QStringLiteral("Papperskorgen kunde inte ta emot filen.");
}

} // namespace FileKinds
