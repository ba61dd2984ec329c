#include "PublicationCollector.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>

#include "commands/AttributeValues.h"
#include "core/base/Helpers.h"
#include "documents/CssAddresses.h"
#include "documents/PageAddresses.h"
#include "documents/HtmlTokenizer.h"
#include "documents/TagScanner.h"
#include "platform/SafeRead.h"
#include "platform/TextCodec.h"
#include "documents/LinkTree.h"

namespace Publication {

namespace {

// An absolute path cleaned, where climbing above the top of the disk stays
// at the top, as it does on the disk and on a server: "/../etc" is "/etc".
QString cleanAbsolute(const QString &path)
{
    QString clean = QDir::cleanPath(path);
    while (clean.startsWith(QLatin1String("/../")))
        clean.remove(0, 3);
    if (clean == QLatin1String("/.."))
        clean = QStringLiteral("/");
    return clean;
}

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

namespace {

// Where the inner text of every tag stands: from start up to end.
void forEachTagSpan(const QString &text, const std::function<void(qsizetype start, qsizetype end)> &f)
{
    qsizetype pos = 0;
    const qsizetype n = text.size();
    while (pos < n) {
        const qsizetype lt = text.indexOf(QLatin1Char('<'), pos);
        if (lt < 0)
            return;
        const qsizetype gt = tagEnd(text, lt + 1);
        if (gt < 0) {
            f(lt + 1, n);
            return;
        }
        f(lt + 1, gt);
        pos = gt + 1;
    }
}

} // namespace

void forEachTag(const QString &text, const std::function<void(QStringView inner)> &f)
{
    forEachTagSpan(text, [&](qsizetype start, qsizetype end) { f(QStringView(text).mid(start, end - start)); });
}

namespace {

// Where the text inside every <style> element of a page stands: from the
// first position up to the second.
QList<std::pair<qsizetype, qsizetype>> styleBlocks(const QString &text)
{
    QList<std::pair<qsizetype, qsizetype>> blocks;
    const qsizetype n = text.size();
    qsizetype pos = 0;
    for (;;) {
        const qsizetype lt = text.indexOf(QLatin1String("<style"), pos, Qt::CaseInsensitive);
        if (lt < 0)
            break;
        pos = lt + 6;
        if (pos < n && !text.at(pos).isSpace() && text.at(pos) != QLatin1Char('>') && text.at(pos) != QLatin1Char('/'))
            continue;   // another tag, such as <styles>
        const qsizetype gt = tagEnd(text, lt + 1);
        if (gt < 0)
            break;
        const qsizetype close = text.indexOf(QLatin1String("</style"), gt + 1, Qt::CaseInsensitive);
        blocks.append({gt + 1, close < 0 ? n : close});
        if (close < 0)
            break;
        pos = close + 7;
    }
    return blocks;
}

// Whether the tag whose inner text this is is a META refresh, read as the
// browser reads it: its CONTENT then names the page the browser goes to.
bool isRefresh(QStringView inner)
{
    if (inner.size() < 5 || !sameNameIgnoringCase(inner.left(4), u"meta") || !inner.at(4).isSpace())
        return false;
    const QString tag = QLatin1Char('<') + inner.toString() + QLatin1Char('>');
    const QList<HtmlToken> tokens = tokenizeHtml(tag);
    return !tokens.isEmpty() && isRefreshTag(tag, tokens.first());
}

} // namespace

QStringList styleSheetAddresses(const QString &css)
{
    QStringList out;
    forEachCssAddress(css, [&out](const QString &address, qsizetype, qsizetype) { out << address; });
    return out;
}

QStringList srcsetAddresses(const QString &value)
{
    QStringList out;
    for (const auto &[start, end] : srcsetCandidates(value))
        out << value.mid(start, end - start);
    return out;
}

void forEachPageValue(const QString &text,
                      const std::function<void(const QString &name, const QString &value, bool address)> &f)
{
    const QString style = QStringLiteral("style");
    forEachTag(text, [&](QStringView inner) {
        if (inner.isEmpty() || inner.front() == QLatin1Char('/') || inner.front() == QLatin1Char('!'))
            return;
        const bool refresh = isRefresh(inner);
        for (const Attribute &a : tagAttributes(inner.toString())) {
            if (refresh && a.name == QLatin1String("content")) {
                if (const auto span = refreshAddress(a.value))
                    f(a.name, a.value.mid(span->first, span->second - span->first), true);
            } else if (a.name == QLatin1String("srcset")) {
                for (const QString &address : srcsetAddresses(a.value))
                    f(a.name, address, true);
            } else if (a.name == style) {
                for (const QString &address : styleSheetAddresses(a.value))
                    f(a.name, address, true);
            } else {
                f(a.name, a.value, isAddressAttribute(a.name));
            }
        }
    });
    for (const auto &[start, end] : styleBlocks(text))
        for (const QString &address : styleSheetAddresses(text.mid(start, end - start)))
            f(style, address, true);
}

std::optional<QString> readPageText(const QString &path)
{
    const FileRead r = readRegularFile(path);
    if (r.status != FileRead::Status::Ok)
        return std::nullopt;
    return TextCodec::decodeDocument(r.bytes).text;
}

namespace {

// The kinds a page of today shows or loads, besides those of older pages: a
// site published without its PNG pictures, style sheet or script is not
// whole. Films go with the pictures.
struct KindTable {
    QHash<QString, ListKind> kinds;
    QStringList lists[ListCount];

    KindTable()
    {
        const auto add = [this](ListKind kind, std::initializer_list<const char *> extensions) {
            for (const char *e : extensions) {
                kinds.insert(QString::fromLatin1(e), kind);
                lists[int(kind)] << QString::fromLatin1(e);
            }
        };
        add(ListKind::Pictures, {"gif", "jpg", "jpeg", "jpe", "png", "apng", "svg", "svgz", "webp", "avif", "ico",
                                 "bmp", "tif", "tiff", "avi", "mp4", "m4v", "webm", "ogv", "mov", "mpg", "mpeg",
                                 "wmv"});
        add(ListKind::Documents, {"html", "htm", "shtml", "xhtml", "css", "js", "mjs"});
        add(ListKind::Sounds, {"wav", "mid", "midi", "au", "mp3", "ogg", "oga", "opus", "m4a", "aac", "flac", "wma",
                               "aif", "aiff"});
    }
};

const KindTable &kindTable()
{
    static const KindTable table;
    return table;
}

} // namespace

std::optional<ListKind> kindOfFile(const QString &path)
{
    const QHash<QString, ListKind> &kinds = kindTable().kinds;
    const auto it = kinds.constFind(suffixOf(path));
    if (it == kinds.cend())
        return std::nullopt;
    return *it;
}

QStringList extensionsOf(ListKind kind)
{
    return kindTable().lists[int(kind)];
}

bool isPage(const QString &path)
{
    static const QStringList pages{QStringLiteral("htm"), QStringLiteral("html"), QStringLiteral("shtml"),
                                   QStringLiteral("xhtml")};
    return pages.contains(suffixOf(path));
}

bool isStyleSheet(const QString &path)
{
    return suffixOf(path) == QLatin1String("css");
}

const QStringList &folderIndexNames()
{
    static const QStringList names{QStringLiteral("index.htm"), QStringLiteral("index.html"),
                                   QStringLiteral("default.htm"), QStringLiteral("default.html")};
    return names;
}

QString folderIndexPage(const QString &folder)
{
    // A server looks the names up as they are spelt: "Index.htm" is not one.
    for (const QString &name : folderIndexNames()) {
        const QString page = joinPath(folder, name);
        if (QFileInfo(page).isFile())
            return page;
    }
    return QString();
}

bool isAddressAttribute(const QString &name)
{
    return isFileAddressAttribute(name);
}

QList<Attribute> tagAttributes(const QString &inner)
{
    QList<Attribute> out;
    for (const HtmlAttribute &a : readTagAttributes(inner))
        out << Attribute{a.name, a.value};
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
    const QString v = trimmedAddress(value);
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
    QString v = trimmedAddress(value);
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
    const QString v = trimmedAddress(value);
    if (v.isEmpty() || isExternal(v) || isLocalDiskAddress(v, siteFolder))
        return QString();
    // The file the browser asks for: "my%20page.htm" is "my page.htm".
    const QString file = addressPath(v);
    if (file.isEmpty())
        return QString();
    const QString base = file.startsWith(QLatin1Char('/')) ? siteFolder : folder;
    const QString path = cleanAbsolute(base + QLatin1Char('/') + file);
    // A server answers a folder's address, with or without its last "/",
    // with the folder's start page.
    if (file.endsWith(QLatin1Char('/')) || QFileInfo(path).isDir())
        return folderIndexPage(path);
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
    static const QStringList kinds{QStringLiteral("asp"), QStringLiteral("cgi"), QStringLiteral("sh"),
                                   QStringLiteral("txt")};
    return isPage(path) || kinds.contains(suffixOf(path));
}

QString RealPaths::of(const QString &path)
{
    const QString clean =
        cleanAbsolute(path.startsWith(QLatin1Char('/')) ? path : QFileInfo(path).absoluteFilePath());
    const qsizetype slash = clean.lastIndexOf(QLatin1Char('/'));
    if (slash < 0 || clean == QLatin1String("/"))
        return clean;
    const QString textFolder = slash == 0 ? QStringLiteral("/") : clean.left(slash);
    const QString realFolder = folder(textFolder);
    // Most files lie in real folders: their path is shared, not copied.
    const QString candidate = realFolder == textFolder ? clean : joinPath(realFolder, clean.mid(slash + 1));
    // Only the last part can still be a link: its folder is real.
    const QFileInfo info(candidate);
    if (info.isSymLink()) {
        const QString real = info.canonicalFilePath();
        if (!real.isEmpty())
            return real;
    }
    return candidate;
}

bool RealPaths::leadsBack(const QString &path)
{
    const QStringList parts =
        cleanAbsolute(path.startsWith(QLatin1Char('/')) ? path : QFileInfo(path).absoluteFilePath())
            .split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Each folder on the way is known by where it really lies; a step that
    // comes out where the way has been already went through a link back
    // ("x" leading to "." or ".."): following on would go round and round,
    // each round a new address. A folder passed through a link counts with
    // the folders it really lies in.
    QSet<QString> passed{QStringLiteral("/")};
    QString text = QStringLiteral("/");
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        text = joinPath(text, parts.at(i));
        const QString real = folder(text);
        if (passed.contains(real))
            return true;
        for (QString up = real; !passed.contains(up);
             up = up.left(qMax<qsizetype>(up.lastIndexOf(QLatin1Char('/')), 1)))
            passed.insert(up);
    }
    return false;
}

QString RealPaths::folder(const QString &cleanFolder)
{
    // Up to the nearest folder known or there, then down again, remembering
    // each; no recursion, however deep the path.
    QStringList below;
    QString at = cleanFolder;
    QString real;
    for (;;) {
        if (const auto it = m_folders.constFind(at); it != m_folders.constEnd()) {
            real = *it;
            break;
        }
        const QString canonical = at == QLatin1String("/") ? at : QFileInfo(at).canonicalFilePath();
        if (!canonical.isEmpty()) {
            real = canonical;
            m_folders.insert(at, real);
            break;
        }
        const qsizetype slash = at.lastIndexOf(QLatin1Char('/'));
        below.prepend(at.mid(slash + 1));
        at = slash <= 0 ? QStringLiteral("/") : at.left(slash);
    }
    for (const QString &name : std::as_const(below)) {
        at = joinPath(at, name);
        real = joinPath(real, name);
        m_folders.insert(at, real);
    }
    return real;
}

Collector::Collector(const QString &siteFolder) : m_site(QDir::cleanPath(siteFolder))
{
    m_realSite = m_real.of(m_site);
}

bool Collector::isOutside(const QString &path) const
{
    // A listed file was looked up when it was listed.
    for (const QSet<QString> &set : m_sets)
        if (set.contains(path))
            return m_outside.contains(path);
    return !isInside(m_real.of(path), m_realSite);
}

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
        // The page a META refresh goes to is followed as a link is.
        if (isRefresh(inner)) {
            for (const Attribute &a : tagAttributes(tag))
                if (a.name == QLatin1String("content"))
                    if (const auto span = refreshAddress(a.value))
                        if (const QString path = UrlToLocalPath(a.value.mid(span->first, span->second - span->first),
                                                                folder, m_site);
                            !path.isEmpty())
                            links << path;
            return;
        }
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

bool Collector::keepGoing(const QString &path)
{
    if (!m_stopped && progress && !progress(path))
        m_stopped = true;
    return !m_stopped;
}

bool Collector::ScanDocLinks(const QString &documentPath, const QString &documentText)
{
    const QString start = QDir::cleanPath(documentPath);
    AddExportListItem(ListKind::Documents, start);
    // A page of the site is followed from every address it is reached by,
    // each address once: what its addresses name from there is published
    // there, as a server serves it. An address that goes round a loop of
    // symbolic links a second time is listed with its files but leads no
    // further, so the walk ends; each page's links are still followed from
    // the first address it was reached by. A page from outside the site is
    // published once, so it is followed once.
    QSet<QString> addresses{start};
    QSet<QString> followed{m_real.of(start)};   // pages by where they really lie
    QList<std::pair<QString, QString>> pending;   // a page to read, and the page that links to it

    const auto walkText = [&](const QString &holder, const QString &text) {
        collectTextFiles(holder, text);
        for (const QString &link : linksOf(text, folderPart(holder))) {
            const QString real = m_real.of(link);
            const bool outside = isOutside(link);
            if (outside ? followed.contains(real) : addresses.contains(link))
                continue;
            addresses.insert(link);
            // Pictures and sounds reached by a link are listed by their tags.
            const std::optional<ListKind> kind = kindOfFile(link);
            if (kind && *kind != ListKind::Documents)
                continue;
            if (!QFileInfo(link).isFile()) {
                // Spelt in another letter case than its file: listed, so the
                // publishing reports it as missing and names the file.
                if (!m_resolver.resolve(QStringLiteral("/"), link).caseOnlyMatch.isEmpty()
                    && AddExportListItem(ListKind::Documents, link))
                    m_namedBy.insert(link, holder);
                continue;
            }
            if (!isFollowedDocument(link)) {
                addFound(ListKind::Documents, link, holder);
                continue;
            }
            if (followed.contains(real) && m_real.leadsBack(link)) {
                if (AddExportListItem(ListKind::Documents, link))
                    m_namedBy.insert(link, holder);
                if (const std::optional<QString> again = readText(link))
                    collectTextFiles(link, *again);
                continue;
            }
            followed.insert(real);
            pending.append({link, holder});
        }
    };

    walkText(start, documentText);
    while (!pending.isEmpty() && !m_stopped) {
        const auto [path, holder] = pending.takeLast();
        if (!keepGoing(path))
            break;
        const std::optional<QString> text = readText(path);
        // A linked file that cannot be read is neither listed nor scanned.
        if (!text)
            continue;
        if (AddExportListItem(ListKind::Documents, path))
            m_namedBy.insert(path, holder);
        walkText(path, *text);
    }
    return !m_stopped;
}

std::optional<QString> Collector::readText(const QString &path)
{
    const FileRead r = readRegularFile(path);
    if (r.status == FileRead::Status::TooBig) {
        const QString clean = QDir::cleanPath(path);
        if (!m_tooBigSeen.contains(clean)) {
            m_tooBigSeen.insert(clean);
            m_tooBig << path;
        }
    }
    if (r.status != FileRead::Status::Ok)
        return std::nullopt;
    return TextCodec::decodeDocument(r.bytes).text;
}

bool Collector::CollectDocFiles(const QString &path)
{
    if (isStyleSheet(path)) {
        if (m_sheetsRead.contains(m_real.of(path)))
            return true;
        const bool read = readStyleSheet(path);
        readWaitingStyleSheets();
        return read;
    }
    const std::optional<QString> text = readText(path);
    if (!text)
        return false;
    collectTextFiles(path, *text);
    return true;
}

void Collector::collectTextFiles(const QString &holderPath, const QString &text)
{
    qsizetype values = 0;
    forEachPageValue(text, [&](const QString &, const QString &value, bool address) {
        // A page of a million tags lets the window answer meanwhile.
        if ((++values & 1023) == 0)
            keepGoing(holderPath);
        if (m_stopped)
            return;
        // Besides addresses, any value naming a file of a known kind
        // counts, as a PARAM's VALUE="film.avi" does.
        if (address || value.contains(QLatin1Char('.')))
            addNamed(value, address, holderPath);
    });
    readWaitingStyleSheets();
}

void Collector::addNamed(const QString &value, bool address, const QString &holder)
{
    const QString path = UrlToLocalPath(value, folderPart(holder), m_site);
    if (path.isEmpty())
        return;
    // A text that is no address (a picture's ALT, its file's own name)
    // names a file only where there is one.
    if (!address && !QFileInfo(path).isFile())
        return;
    if (const std::optional<ListKind> kind = kindOfFile(path))
        addFound(*kind, path, holder);
    else if (address && QFileInfo(path).isFile())
        addFound(ListKind::Documents, path, holder);
}

void Collector::addFound(ListKind kind, const QString &path, const QString &holder)
{
    if (AddExportListItem(kind, path))
        m_namedBy.insert(path, holder);
    // Read later, from a list of its own: sheets import sheets to any depth.
    if (isStyleSheet(path))
        m_sheetsWaiting << path;
}

bool Collector::readStyleSheet(const QString &path)
{
    const QString real = m_real.of(path);
    const std::optional<QString> text = readText(path);
    if (!text)
        return false;
    m_sheetsRead.insert(real);
    // An address in a style sheet counts from the sheet's own folder.
    const QStringList addresses = styleSheetAddresses(*text);
    for (qsizetype i = 0; i < addresses.size(); ++i) {
        // A sheet of a million addresses lets the window answer meanwhile.
        if ((i & 1023) == 1023 && !keepGoing(path))
            break;
        addNamed(addresses.at(i), true, path);
    }
    return true;
}

bool Collector::readWaitingStyleSheets()
{
    while (m_nextSheet < m_sheetsWaiting.size() && !m_stopped) {
        const QString path = m_sheetsWaiting.at(m_nextSheet++);
        // A sheet imports others, which may import it again, by any path.
        if (m_sheetsRead.contains(m_real.of(path)))
            continue;
        if (!keepGoing(path))
            break;
        readStyleSheet(path);
    }
    m_sheetsWaiting.clear();
    m_nextSheet = 0;
    return !m_stopped;
}

bool Collector::AddExportListItem(ListKind kind, const QString &path)
{
    const int k = int(kind);
    if (m_sets[k].contains(path))
        return false;
    // A file from outside reached by two paths (a symbolic link) is
    // published once; one of the site at each place its pages name it by,
    // as a server serves it at each.
    const QString real = m_real.of(path);
    const bool outside = !isInside(real, m_realSite);
    const QString key = listedKey(path, real, outside);
    if (m_listed.contains(key))
        return false;
    m_listed.insert(key, path);
    if (outside)
        m_outside.insert(path);
    m_sets[k].insert(path);
    m_lists[k] << path;
    m_new.append({kind, path});
    return true;
}

void Collector::remove(ListKind kind, const QString &path)
{
    const int k = int(kind);
    if (!m_sets[k].remove(path))
        return;
    m_lists[k].removeOne(path);
    const bool outside = m_outside.remove(path);
    const QString key = listedKey(path, m_real.of(path), outside);
    if (m_listed.value(key) == path)
        m_listed.remove(key);
    m_namedBy.remove(path);
}

QString Collector::listedKey(const QString &path, const QString &real, bool outside)
{
    return outside ? real : QDir::cleanPath(path);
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

namespace {

// One piece of a text to be replaced.
struct Edit {
    qsizetype start, end;
    QString text;
};

// The text with the edits made, in order; one that overlaps an earlier one
// is left out.
QString applyEdits(const QString &text, QList<Edit> edits)
{
    if (edits.isEmpty())
        return text;
    std::stable_sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) { return a.start < b.start; });
    QString out;
    out.reserve(text.size() + 64);
    qsizetype at = 0;
    for (const Edit &e : std::as_const(edits)) {
        if (e.start < at)
            continue;
        out += QStringView(text).mid(at, e.start - at);
        out += e.text;
        at = e.end;
    }
    out += QStringView(text).mid(at);
    return out;
}

using AddressReplacer = std::function<std::optional<QString>(const QString &value, bool address)>;

// The edits that give the addresses of a style sheet's text their new form.
QList<Edit> styleSheetEdits(const QString &css, const AddressReplacer &replace)
{
    QList<Edit> edits;
    forEachCssAddress(css, [&](const QString &address, qsizetype start, qsizetype end) {
        if (const std::optional<QString> path = replace(address, true))
            edits.append({start, end, cssUrl(*path + address.mid(addressPathEnd(address)))});
    });
    return edits;
}

} // namespace

QString replaceStyleSheetAddresses(const QString &css,
                                   const std::function<std::optional<QString>(const QString &address)> &replace)
{
    return applyEdits(css, styleSheetEdits(css, [&replace](const QString &value, bool) { return replace(value); }));
}

QString replacePageAddresses(const QString &text, const AddressReplacer &replace)
{
    QList<Edit> edits;
    forEachTagSpan(text, [&](qsizetype innerStart, qsizetype innerEnd) {
        const QStringView inner = QStringView(text).mid(innerStart, innerEnd - innerStart);
        if (inner.isEmpty() || inner.front() == QLatin1Char('/') || inner.front() == QLatin1Char('!'))
            return;
        const bool refresh = isRefresh(inner);
        for (const HtmlAttribute &a : readTagAttributes(inner)) {
            if (a.valueStart < 0)
                continue;
            // Values are changed as the browser reads them, references
            // decoded, and written back so that they read as meant.
            const QString &value = a.value;
            // The whole value as written, its quotes included.
            const qsizetype from = innerStart + a.valueStart - (a.quote.isNull() ? 0 : 1);
            const qsizetype to = innerStart + a.valueEnd + (a.quote.isNull() || !a.closed ? 0 : 1);
            QString newValue;
            if (refresh && a.name == QLatin1String("content")) {
                const auto span = refreshAddress(value);
                if (!span)
                    continue;
                const QString address = value.mid(span->first, span->second - span->first);
                const std::optional<QString> path = replace(address, true);
                if (!path)
                    continue;
                // A quote would end an address the content quotes.
                QString written = *path;
                written.replace(QLatin1Char('\''), QLatin1String("%27")).replace(QLatin1Char('"'), QLatin1String("%22"));
                newValue = value.left(span->first) + written + address.mid(addressPathEnd(address))
                           + value.mid(span->second);
            } else if (a.name == QLatin1String("srcset")) {
                QList<Edit> parts;
                for (const auto &[start, end] : srcsetCandidates(value)) {
                    const QString address = value.mid(start, end - start);
                    const std::optional<QString> path = replace(address, true);
                    if (!path)
                        continue;
                    // A blank or a comma would end the address in a srcset.
                    QString written = *path;
                    written.replace(QLatin1Char(' '), QLatin1String("%20")).replace(QLatin1Char(','), QLatin1String("%2C"));
                    parts.append({start, end, written + address.mid(addressPathEnd(address))});
                }
                if (parts.isEmpty())
                    continue;
                newValue = applyEdits(value, parts);
            } else if (a.name == QLatin1String("style")) {
                const QList<Edit> parts = styleSheetEdits(value, replace);
                if (parts.isEmpty())
                    continue;
                newValue = applyEdits(value, parts);
            } else {
                const bool address = isAddressAttribute(a.name);
                if (!address && !value.contains(QLatin1Char('.')))
                    continue;
                const std::optional<QString> path = replace(value, address);
                if (!path)
                    continue;
                newValue = *path + value.mid(addressPathEnd(value));
            }
            // Between double quotes, each quote and "&" of its own written
            // so that the browser reads the value back as it is here.
            edits.append({from, to, quotedValue(newValue)});
        }
    });
    for (const auto &[start, end] : styleBlocks(text)) {
        for (Edit e : styleSheetEdits(text.mid(start, end - start), replace)) {
            e.start += start;
            e.end += start;
            edits.append(e);
        }
    }
    return applyEdits(text, edits);
}

} // namespace Publication
