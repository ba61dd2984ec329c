#include "PublicationCollector.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "core/base/Helpers.h"
#include "documents/TagScanner.h"
#include "platform/SafeRead.h"
#include "platform/TextCodec.h"
#include "documents/LinkTree.h"

namespace Publication {

namespace {

QString suffixOf(const QString &path)
{
    const QString name = fileNamePart(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

bool isBlank(QChar c)
{
    return c.isSpace();
}

} // namespace

void forEachTag(const QString &text, const std::function<void(QStringView inner)> &f)
{
    qsizetype pos = 0;
    const qsizetype n = text.size();
    while (pos < n) {
        const qsizetype lt = text.indexOf(QLatin1Char('<'), pos);
        if (lt < 0)
            return;
        const qsizetype gt = tagEnd(text, lt + 1);
        if (gt < 0) {
            f(QStringView(text).mid(lt + 1));
            return;
        }
        f(QStringView(text).mid(lt + 1, gt - lt - 1));
        pos = gt + 1;
    }
}

std::optional<QString> readPageText(const QString &path)
{
    const FileRead r = readRegularFile(path);
    if (r.status != FileRead::Status::Ok)
        return std::nullopt;
    return TextCodec::decodeDocument(r.bytes).text;
}

std::optional<ListKind> kindOfFile(const QString &path)
{
    // The kinds a page of today shows or loads, besides those of older
    // pages: a site published without its PNG pictures, style sheet or
    // script is not whole. Films go with the pictures.
    static const QHash<QString, ListKind> kinds = [] {
        QHash<QString, ListKind> k;
        for (const char *s : {"gif", "jpg", "jpeg", "jpe", "png", "apng", "svg", "svgz", "webp", "avif", "ico",
                              "bmp", "tif", "tiff", "avi", "mp4", "m4v", "webm", "ogv", "mov", "mpg", "mpeg", "wmv"})
            k.insert(QString::fromLatin1(s), ListKind::Pictures);
        for (const char *s : {"html", "htm", "shtml", "xhtml", "css", "js", "mjs"})
            k.insert(QString::fromLatin1(s), ListKind::Documents);
        for (const char *s : {"wav", "mid", "midi", "au", "mp3", "ogg", "oga", "opus", "m4a", "aac", "flac", "wma",
                              "aif", "aiff"})
            k.insert(QString::fromLatin1(s), ListKind::Sounds);
        return k;
    }();
    const auto it = kinds.constFind(suffixOf(path));
    if (it == kinds.cend())
        return std::nullopt;
    return *it;
}

bool isPage(const QString &path)
{
    static const QStringList pages{QStringLiteral("htm"), QStringLiteral("html"), QStringLiteral("shtml"),
                                   QStringLiteral("xhtml")};
    return pages.contains(suffixOf(path));
}

bool isAddressAttribute(const QString &name)
{
    static const QStringList names{QStringLiteral("href"),   QStringLiteral("src"),    QStringLiteral("background"),
                                   QStringLiteral("lowsrc"), QStringLiteral("dynsrc"), QStringLiteral("data")};
    return names.contains(name);
}

QList<Attribute> tagAttributes(const QString &inner)
{
    QList<Attribute> out;
    const qsizetype n = inner.size();
    qsizetype i = 0;
    // The tag's name first.
    while (i < n && isBlank(inner.at(i)))
        ++i;
    while (i < n && !isBlank(inner.at(i)))
        ++i;
    while (i < n) {
        while (i < n && isBlank(inner.at(i)))
            ++i;
        if (i >= n)
            break;
        const qsizetype nameStart = i;
        while (i < n && !isBlank(inner.at(i)) && inner.at(i) != QLatin1Char('='))
            ++i;
        Attribute a;
        a.name = inner.mid(nameStart, i - nameStart).toLower();
        qsizetype j = i;
        while (j < n && isBlank(inner.at(j)))
            ++j;
        if (j < n && inner.at(j) == QLatin1Char('=')) {
            ++j;
            while (j < n && isBlank(inner.at(j)))
                ++j;
            if (j < n && (inner.at(j) == QLatin1Char('"') || inner.at(j) == QLatin1Char('\''))) {
                const QChar quote = inner.at(j);
                const qsizetype close = inner.indexOf(quote, j + 1);
                // An unclosed quote takes the rest of the tag.
                const qsizetype end = close < 0 ? n : close;
                a.value = inner.mid(j + 1, end - j - 1);
                i = close < 0 ? n : close + 1;
            } else {
                const qsizetype start = j;
                while (j < n && !isBlank(inner.at(j)))
                    ++j;
                a.value = inner.mid(start, j - start);
                i = j;
            }
        }
        if (a.name.isEmpty()) {
            // A stray character such as "=" alone: pass it.
            ++i;
            continue;
        }
        out << a;
    }
    return out;
}

namespace {

// "/" and a name at the top of the disk ("/home", "/media"): no site has
// such a folder, so an address starting there means this computer's disk.
bool namesDiskTopFolder(const QString &first)
{
    if (first.isEmpty() || first == QLatin1String(".") || first == QLatin1String(".."))
        return false;
    return QFileInfo(QLatin1Char('/') + first).isDir();
}

// v starts with "//". Three slashes are a full path of this computer (the
// picture dialog writes "///home/anna/Bilder/Sol.gif"), and so is "//"
// followed by a drive or by a folder at the top of the disk; any other
// "//name/" is the address of another server.
bool isDiskPathAfterSlashes(const QString &v)
{
    if (v.startsWith(QLatin1String("///")))
        return true;
    const QString rest = v.mid(2);
    if (rest.size() >= 2 && rest.at(0).unicode() < 128 && rest.at(0).isLetter() && rest.at(1) == QLatin1Char(':'))
        return true;
    return namesDiskTopFolder(rest.section(QLatin1Char('/'), 0, 0));
}

} // namespace

bool isExternal(const QString &value)
{
    const QString v = value.trimmed();
    if (v.startsWith(QLatin1String("//")))
        return !isDiskPathAfterSlashes(v);
    // A scheme: a letter, then letters, digits, "+", "-" or ".", then ":".
    // One letter alone is a drive ("C:"), which stays a path.
    qsizetype i = 0;
    if (v.isEmpty() || !(v.at(0).isLetter() && v.at(0).unicode() < 128))
        return false;
    ++i;
    while (i < v.size()) {
        const QChar c = v.at(i);
        if (c == QLatin1Char(':'))
            return i >= 2;
        if (!((c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('+') || c == QLatin1Char('-') ||
              c == QLatin1Char('.')))
            return false;
        ++i;
    }
    return false;
}

bool isLocalDiskAddress(const QString &value, const QString &siteFolder)
{
    QString v = value.trimmed();
    if (v.startsWith(QLatin1String("file:"), Qt::CaseInsensitive) || v.startsWith(QLatin1String("\\\\")))
        return true;
    if (v.size() >= 2 && v.at(0).unicode() < 128 && v.at(0).isLetter() && v.at(1) == QLatin1Char(':'))
        return true;
    v.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (v.startsWith(QLatin1String("//")))
        return isDiskPathAfterSlashes(v);
    if (!v.startsWith(QLatin1Char('/')))
        return false;
    // "/Bilder/x.gif" counted from the site's own top folder is an address a
    // server serves; "/home/..." is not, as no site has such a folder.
    const QString first = v.section(QLatin1Char('/'), 1, 1);
    if (first.isEmpty() || QFileInfo::exists(joinPath(siteFolder, first)))
        return false;
    return namesDiskTopFolder(first);
}

QString UrlToLocalPath(const QString &value, const QString &folder, const QString &siteFolder)
{
    QString v = value.trimmed();
    if (v.isEmpty() || isExternal(v) || isLocalDiskAddress(v, siteFolder))
        return QString();
    const qsizetype cut = [&v] {
        const qsizetype hash = v.indexOf(QLatin1Char('#'));
        const qsizetype query = v.indexOf(QLatin1Char('?'));
        if (hash < 0)
            return query;
        if (query < 0)
            return hash;
        return qMin(hash, query);
    }();
    if (cut >= 0)
        v.truncate(cut);
    v.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (v.isEmpty() || v.endsWith(QLatin1Char('/')))
        return QString();
    const QString base = v.startsWith(QLatin1Char('/')) ? siteFolder : folder;
    QString path = QDir::cleanPath(base + QLatin1Char('/') + v);
    // "my%20page.htm" names "my page.htm" when only that one exists.
    if (v.contains(QLatin1Char('%')) && !QFileInfo::exists(path)) {
        const QString decoded =
            QDir::cleanPath(base + QLatin1Char('/') + QUrl::fromPercentEncoding(v.toUtf8()));
        if (QFileInfo::exists(decoded))
            path = decoded;
    }
    return path;
}

bool isInside(const QString &path, const QString &siteFolder)
{
    QString site = QDir::cleanPath(siteFolder);
    if (site.isEmpty())
        return false;
    if (!site.endsWith(QLatin1Char('/')))
        site += QLatin1Char('/');
    return QDir::cleanPath(path).startsWith(site);
}

bool isFollowedDocument(const QString &path)
{
    static const QStringList kinds{QStringLiteral("htm"), QStringLiteral("html"), QStringLiteral("asp"),
                                   QStringLiteral("cgi"), QStringLiteral("sh"),  QStringLiteral("txt")};
    return kinds.contains(suffixOf(path));
}

Collector::Collector(const QString &siteFolder) : m_site(QDir::cleanPath(siteFolder)) {}

QStringList Collector::linksOf(const QString &text, const QString &folder) const
{
    QStringList links;
    forEachTag(text, [&](QStringView inner) {
        const QString tag = inner.toString();
        qsizetype k = 0;
        while (k < tag.size() && isBlank(tag.at(k)))
            ++k;
        qsizetype e = k;
        while (e < tag.size() && !isBlank(tag.at(e)))
            ++e;
        const QString name = tag.mid(k, e - k);
        const bool frame = name.compare(QLatin1String("frame"), Qt::CaseInsensitive) == 0
                           || name.compare(QLatin1String("iframe"), Qt::CaseInsensitive) == 0;
        // Frame and inline-frame sources and hyperlinks are followed; "href" of any tag counts.
        if (!frame && !tag.contains(QLatin1String("href"), Qt::CaseInsensitive))
            return;
        for (const Attribute &a : tagAttributes(tag)) {
            if (a.name == QLatin1String("href") || (frame && a.name == QLatin1String("src"))) {
                const QString path = UrlToLocalPath(a.value, folder, m_site);
                if (!path.isEmpty())
                    links << path;
            }
        }
    });
    return links;
}

bool Collector::ScanDocLinks(const QString &documentPath, const QString &documentText)
{
    const QString start = QDir::cleanPath(documentPath);
    AddExportListItem(ListKind::Documents, start);
    QSet<QString> visited{start};
    QStringList pending;

    const auto walkText = [&](const QString &holder, const QString &text) {
        collectTextFiles(holder, text);
        for (const QString &link : linksOf(text, folderPart(holder))) {
            if (visited.contains(link))
                continue;
            visited.insert(link);
            // Pictures and sounds reached by a link are listed by their tags.
            const std::optional<ListKind> kind = kindOfFile(link);
            if (kind && *kind != ListKind::Documents)
                continue;
            if (!QFileInfo(link).isFile()) {
                // Spelt in another letter case than its file: listed, so the
                // publishing reports it as missing and names the file.
                if (!LinkTree::PathResolver().resolve(QStringLiteral("/"), link).caseOnlyMatch.isEmpty())
                    AddExportListItem(ListKind::Documents, link);
                continue;
            }
            if (isFollowedDocument(link))
                pending << link;
            else
                AddExportListItem(ListKind::Documents, link);
        }
    };

    walkText(start, documentText);
    while (!pending.isEmpty()) {
        const QString path = pending.takeLast();
        if (progress && !progress(path))
            return false;
        const std::optional<QString> text = readPageText(path);
        // A linked file that cannot be read is neither listed nor scanned.
        if (!text)
            continue;
        AddExportListItem(ListKind::Documents, path);
        walkText(path, *text);
    }
    return true;
}

bool Collector::CollectDocFiles(const QString &path)
{
    const std::optional<QString> text = readPageText(path);
    if (!text)
        return false;
    collectTextFiles(path, *text);
    return true;
}

void Collector::collectTextFiles(const QString &holderPath, const QString &text)
{
    const QString folder = folderPart(holderPath);
    forEachTag(text, [&](QStringView inner) {
        // End tags and comments name no file.
        if (inner.isEmpty() || inner.front() == QLatin1Char('/') || inner.front() == QLatin1Char('!'))
            return;
        for (const Attribute &a : tagAttributes(inner.toString())) {
            const bool address = isAddressAttribute(a.name);
            // Besides addresses, any value naming a file of a known kind
            // counts, as a PARAM's VALUE="film.avi" does.
            if (!address && !a.value.contains(QLatin1Char('.')))
                continue;
            const QString path = UrlToLocalPath(a.value, folder, m_site);
            if (path.isEmpty())
                continue;
            if (const std::optional<ListKind> kind = kindOfFile(path))
                AddExportListItem(*kind, path);
            else if (address && QFileInfo(path).isFile())
                AddExportListItem(ListKind::Documents, path);
        }
    });
}

bool Collector::AddExportListItem(ListKind kind, const QString &path)
{
    const int k = int(kind);
    if (m_sets[k].contains(path))
        return false;
    m_sets[k].insert(path);
    m_lists[k] << path;
    m_new.append({kind, path});
    return true;
}

void Collector::remove(ListKind kind, const QString &path)
{
    const int k = int(kind);
    if (m_sets[k].remove(path))
        m_lists[k].removeOne(path);
}

bool Collector::contains(ListKind kind, const QString &path) const
{
    return m_sets[int(kind)].contains(path);
}

QStringList Collector::entries(ListKind kind) const
{
    return m_lists[int(kind)];
}

QList<std::pair<ListKind, QString>> Collector::takeNew()
{
    QList<std::pair<ListKind, QString>> out;
    out.swap(m_new);
    return out;
}

int Collector::count(ListKind kind) const
{
    return int(m_lists[int(kind)].size());
}

} // namespace Publication
