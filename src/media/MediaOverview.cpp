#include "media/MediaOverview.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <cmath>

#include "documents/HtmlTokenizer.h"
#include "documents/PageAddresses.h"

namespace MediaOverview {

namespace {

struct Reference {
    QString written;      // the address as the page writes it
    HtmlToken tag;        // the tag it stands in
};

// A decoded address written so that the browser reads it back as it is.
QString asWritten(const QString &address)
{
    QString out = address;
    return out.replace(QLatin1Char('&'), QLatin1String("&amp;"));
}

// The candidate of a SRCSET as written in the page: the value as written
// taken apart the same way; where references make the two readings differ
// (a comma or blank written as a reference), the candidate as read.
QString writtenCandidate(const QString &text, const PageAddress &a)
{
    const QList<std::pair<qsizetype, qsizetype>> read = srcsetCandidates(a.attribute.value);
    const QString raw = text.mid(a.attribute.valueStart, a.attribute.valueEnd - a.attribute.valueStart);
    const QList<std::pair<qsizetype, qsizetype>> written = srcsetCandidates(raw);
    for (qsizetype i = 0; i < read.size(); ++i)
        if (read.at(i).first == a.start && written.size() == read.size())
            return raw.mid(written.at(i).first, written.at(i).second - written.at(i).first);
    return asWritten(a.address);
}

QList<Reference> referencesOf(const QString &text, Kind kind)
{
    QList<Reference> out;
    forEachPageAddress(text, tokenizeHtml(text), [&](const PageAddress &a) {
        if (kind == Kind::Sounds) {
            if (a.place == PageAddressPlace::Attribute && a.tagName == QLatin1String("bgsound")
                && a.attribute.name == QLatin1String("src"))
                out.append({text.mid(a.attribute.valueStart, a.attribute.valueEnd - a.attribute.valueStart), a.tag});
            return;
        }
        if (a.place == PageAddressPlace::Attribute && a.tagName == QLatin1String("img")
            && a.attribute.name == QLatin1String("src"))
            out.append({text.mid(a.attribute.valueStart, a.attribute.valueEnd - a.attribute.valueStart), a.tag});
        else if (a.place == PageAddressPlace::Srcset)
            out.append({writtenCandidate(text, a), a.tag});
    });
    return out;
}

} // namespace

QStringList references(const QString &text, Kind kind)
{
    QStringList names;
    for (const Reference &r : referencesOf(text, kind))
        names << r.written;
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
    for (const Reference &r : referencesOf(text, kind))
        if (r.written == name)
            return Span{r.tag.start, r.tag.end - r.tag.start};
    return std::nullopt;
}

} // namespace MediaOverview
