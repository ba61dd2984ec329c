#include "media/MediaOverview.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <cmath>

#include "documents/HtmlTokenizer.h"
#include "documents/TagScanner.h"

namespace MediaOverview {

namespace {

QString startOf(Kind kind)
{
    return kind == Kind::Pictures ? QStringLiteral("<IMG SRC=\"") : QStringLiteral("<BGSOUND SRC=\"");
}

} // namespace

QStringList references(const QString &text, Kind kind)
{
    const QString start = startOf(kind);
    QStringList names;
    qsizetype from = 0;
    while (true) {
        const qsizetype p1 = text.indexOf(start, from, Qt::CaseInsensitive);
        if (p1 < 0)
            break;
        const qsizetype nameStart = p1 + start.size();
        const qsizetype p2 = text.indexOf(QLatin1Char('"'), nameStart);
        if (p2 < 0)
            break;
        names << text.mid(nameStart, p2 - nameStart);
        from = p2 + 1;
    }
    return names;
}

QString resolve(const QString &folder, const QString &written)
{
    if (written.isEmpty() || written.contains(QLatin1String("://")))
        return QString();
    // The file the browser loads: "b&aring;t.gif" is "båt.gif".
    const QString name = attributeAddressPath(written);
    if (name.isEmpty())
        return QString();
    if (QFileInfo(name).isAbsolute())
        return QDir::cleanPath(name);
    // A document never saved has no folder to look in.
    if (folder.isEmpty())
        return QString();
    return QDir::cleanPath(QDir(folder).absoluteFilePath(name));
}

QString shownName(const QString &written)
{
    if (written.contains(QLatin1String("://")))
        return written;
    const QString name = attributeAddressPath(written);
    // An escape that stands for no letter ("%E5" alone) names no file a
    // user could recognise: the address as written tells more.
    if (name.isEmpty() || name.contains(QChar(QChar::ReplacementCharacter)))
        return written;
    return name;
}

QList<Node> nodes(const QString &text, Kind kind, const QString &folder)
{
    QList<Node> list;
    QSet<QString> seen;
    for (const QString &name : references(text, kind)) {
        Node n;
        n.name = name;
        n.picture = pictureNumber(name, kind);
        if (seen.contains(name)) {
            if (kind == Kind::Pictures)
                continue;
            n.label = shownName(name) + RepeatRemark;
            n.repeat = true;
            list << n;
            continue;
        }
        seen.insert(name);
        const QString path = resolve(folder, name);
        const QFileInfo fi(path);
        const bool there = !path.isEmpty() && fi.isFile();
        n.bytes = there ? fi.size() : 0;
        n.label = shownName(name) + (kind == Kind::Pictures && !there ? MissingRemark : QString());
        list << n;
    }
    return list;
}

int pictureNumber(const QString &name, Kind kind)
{
    const QString lower = name.toLower();
    if (kind == Kind::Pictures) {
        if (lower.contains(QLatin1String(".jpg")))
            return 3;
        if (lower.contains(QLatin1String(".gif")))
            return 2;
        return 0;
    }
    if (lower.contains(QLatin1String(".wav")))
        return 2;
    if (lower.contains(QLatin1String(".mid")))
        return 3;
    if (lower.contains(QLatin1String(".au")))
        return 4;
    return 0;
}

QString nameOfLabel(const QString &label)
{
    for (const QString &remark : {MissingRemark, RepeatRemark})
        if (label.endsWith(remark))
            return label.left(label.size() - remark.size());
    return label;
}

QString caption(int count, Kind kind)
{
    return QString::number(count)
           + (kind == Kind::Pictures ? QStringLiteral(" olika bilder används i dokumentet")
                                     : QStringLiteral(" ljudfiler finns i dokumentet"));
}

QString modemTime(qint64 bytes, int factor)
{
    const long long seconds = std::llround(double(bytes) / 10000.0 * factor);
    return (seconds == 0 ? QString() : QString::number(seconds)) + QStringLiteral(" sek");
}

std::optional<Span> findTag(const QString &text, Kind kind, const QString &name)
{
    if (name.isEmpty())
        return std::nullopt;
    const QString start = startOf(kind);
    const QString wanted = name + QLatin1Char('"');
    qsizetype from = 0;
    while (true) {
        const qsizetype p = text.indexOf(start, from, Qt::CaseInsensitive);
        if (p < 0)
            return std::nullopt;
        const qsizetype nameStart = p + start.size();
        if (QStringView(text).mid(nameStart, wanted.size()) == wanted) {
            const qsizetype close = tagEnd(text, nameStart + wanted.size());
            const qsizetype end = close < 0 ? text.size() : close + 1;
            return Span{int(p), int(end - p)};
        }
        from = nameStart;
    }
}

} // namespace MediaOverview
