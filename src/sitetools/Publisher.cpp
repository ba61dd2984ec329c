#include "Publisher.h"

#include <QByteArrayMatcher>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSet>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "core/base/Helpers.h"
#include "commands/AttributeValues.h"
#include "platform/SafeRead.h"
#include "platform/SafeWrite.h"
#include "platform/SaveRecovery.h"
#include "platform/Services.h"
#include "platform/ShortText.h"
#include "platform/TextCodec.h"
#include "documents/DocumentFile.h"
#include "documents/HtmlTokenizer.h"
#include "documents/LinkTree.h"
#include "sitetools/PublicationCollector.h"

namespace Publication {

bool isValidName(const QString &name)
{
    const QString t = name.trimmed();
    if (t.isEmpty() || t == QLatin1String(".") || t == QLatin1String(".."))
        return false;
    return !t.contains(QLatin1Char('/')) && !t.contains(QLatin1Char('\\'));
}

QString errorLine(int code)
{
    switch (code) {
    case 53:
        return QStringLiteral("Fel 53, angiven fil saknades i källkatalogen: ");
    case 75:
        return QStringLiteral("Fel 75, fel sökväg eller så fanns denna fil redan i målkatalogen: ");
    case 76:
        return QStringLiteral("Fel 76, felaktig sökväg i käll- eller målkatalog: ");
    default:
        return QStringLiteral("Fel 57, filen kunde inte läsas eller skrivas: ");
    }
}

namespace {

CopyFailure readFailure(const QString &source, const QString &target, const FileRead &r,
                        LinkTree::PathResolver &resolver)
{
    CopyFailure f{source, target, 57, QString()};
    switch (r.status) {
    case FileRead::Status::Missing:
        f.code = 53;
        f.reason = QStringLiteral("Filen finns inte.");
        // A web server tells letter case apart, so a link spelt otherwise
        // than its file stays broken: name the file so the link can be mended.
        if (const QString real = resolver.resolve(QStringLiteral("/"), source).caseOnlyMatch;
            !real.isEmpty())
            f.reason += QStringLiteral(" Filen heter ") + real
                        + QStringLiteral(" på disken; rätta länken så att stora och små bokstäver stämmer.");
        break;
    case FileRead::Status::Directory:
        f.reason = QStringLiteral("Sökvägen leder till en katalog, inte en fil.");
        break;
    case FileRead::Status::Special:
        f.reason = QStringLiteral("Sökvägen leder inte till en vanlig fil utan till ") + specialFileKindText(r.kind)
                   + QLatin1Char('.');
        break;
    case FileRead::Status::TooBig:
        f.reason = QStringLiteral("Filen är för stor för att kopieras (%1 byte).").arg(r.size);
        break;
    case FileRead::Status::Incomplete:
        f.reason = QStringLiteral("Filen ändrades medan den lästes.");
        break;
    default:
        f.reason = fileErrorText(r.error) + QLatin1Char('.');
        break;
    }
    return f;
}

} // namespace

QString commonFolder(const QStringList &paths)
{
    QStringList common;
    bool first = true;
    for (const QString &path : paths) {
        QStringList parts = QDir::cleanPath(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (!parts.isEmpty())
            parts.removeLast();
        if (first) {
            common = parts;
            first = false;
            continue;
        }
        qsizetype same = 0;
        while (same < common.size() && same < parts.size() && common.at(same) == parts.at(same))
            ++same;
        common.resize(same);
    }
    if (first)
        return QString();
    return QLatin1Char('/') + common.join(QLatin1Char('/'));
}

namespace {

// path below base, without a leading "/".
QString below(const QString &base, const QString &path)
{
    return base == QLatin1String("/") ? path.mid(1) : path.mid(base.size() + 1);
}

// A folder name for the files from outside the top that none of the site's
// own names takes, letter case aside (a server may not tell it apart).
QString outsideFolderName(const QString &top, const QStringList &insidePaths)
{
    QSet<QString> taken;
    for (const QString &name : QDir(top).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        taken.insert(name.toLower());
    for (const QString &path : insidePaths)
        taken.insert(below(top, path).section(QLatin1Char('/'), 0, 0).toLower());
    QString name = QStringLiteral("extern");
    for (int k = 2; taken.contains(name); ++k)
        name = QStringLiteral("extern") + QString::number(k);
    return name;
}

// A name in the folder for files from outside for each of them (by where it
// really lies), in order: its own file name, never a path, so that nothing
// of the disk's layout or the user's name goes onto a server; where an
// earlier one has that name (letter case aside, as a server may not tell it
// apart) "-2", "-3" ... goes before its extension: "ute.gif", "ute-2.gif".
QHash<QString, QString> outsideNames(const QStringList &reals)
{
    QHash<QString, QString> names;
    QSet<QString> taken;
    for (const QString &real : reals) {
        const QString own = fileNamePart(real);
        qsizetype dot = own.lastIndexOf(QLatin1Char('.'));
        if (dot <= 0)
            dot = own.size();
        QString name = own;
        for (int k = 2; taken.contains(name.toLower()); ++k)
            name = own.left(dot) + QLatin1Char('-') + QString::number(k) + own.mid(dot);
        taken.insert(name.toLower());
        names.insert(real, name);
    }
    return names;
}

// What stands at a path that is no file, in words: "en katalog", "en FIFO
// (namngiven pipe)" ...
QString whatStandsAt(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || S_ISDIR(st.st_mode))
        return QStringLiteral("en katalog");
    if (S_ISFIFO(st.st_mode))
        return specialFileKindText(FileRead::Kind::Fifo);
    if (S_ISSOCK(st.st_mode))
        return specialFileKindText(FileRead::Kind::Socket);
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return specialFileKindText(FileRead::Kind::Device);
    return QStringLiteral("något som inte är en vanlig fil");
}

// What makes two listed files one published file: a file of the site is
// one per place (its path as listed), one from outside one per file (where
// it really lies).
const QString &publishedKey(const Sources &s, qsizetype i)
{
    return s.isOutside(i) ? s.real.at(i) : s.clean.at(i);
}

// Makes folder (below root, which is there) a real folder, each folder on
// the way too: a symbolic link on the way is removed, never followed, and
// a folder made in its place; what it led to is not touched. known holds
// the folders already made sure of. False when a folder cannot be made.
bool makeRealFolders(const QString &root, const QString &folder, QSet<QString> &known,
                     QList<ReplacedLink> &replaced)
{
    if (folder == root || known.contains(folder))
        return true;
    QString at = root;
    for (const QString &part : below(root, folder).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        at = joinPath(at, part);
        if (known.contains(at))
            continue;
        const QFileInfo info(at);
        if (info.isSymLink()) {
            const QString leadsTo = info.symLinkTarget();
            if (::unlink(QFile::encodeName(at).constData()) != 0)
                return false;
            replaced << ReplacedLink{at, leadsTo};
        }
        if (!QFileInfo(at).isDir() && !QDir().mkdir(at))
            return false;
        // Made by another in the meantime: it must still be a real folder.
        const QFileInfo made(at);
        if (made.isSymLink() || !made.isDir())
            return false;
        known.insert(at);
    }
    return true;
}

// Gives the published copies of pages and style sheets the addresses of
// the files from outside the top folder where they were published, and an
// outside page the addresses of the site's files where they lie in the
// publication. An address between two files of the site is left as
// written: the publication keeps their places.
class Relinker {
public:
    // An address is changed only to a file in ready (cleaned paths in the
    // publication): one that could not be copied keeps the address its
    // author wrote, which the check of the published pages then names.
    Relinker(const Sources &s, const QString &folder, const QString &outsideFolder,
             const QHash<QString, QString> &names, const QSet<QString> &ready)
        : m_s(s), m_folder(folder), m_outsideFolder(joinPath(folder, outsideFolder)), m_names(names), m_ready(ready)
    {
    }

    // The bytes of the page or style sheet at holder (as listed; outside:
    // it lies outside the top folder), published at target, with its
    // addresses changed; the bytes as they were when nothing changes or the
    // text would not come back byte for byte. Nothing when keepGoing, asked
    // between the steps and now and then among the addresses, said stop.
    std::optional<QByteArray> relink(const QByteArray &bytes, const QString &holder, bool outside,
                                     const QString &target, const std::function<bool()> &keepGoing)
    {
        bool going = true;
        const auto goOn = [&] { return going && (!keepGoing || (going = keepGoing())); };
        const bool page = isPage(target);
        if (!page && !isStyleSheet(target))
            return bytes;
        const TextCodec::Decoded d = TextCodec::decodeDocument(bytes);
        if (!goOn())
            return std::nullopt;
        // Only what reads back as it was is rewritten, every other byte kept.
        const auto encode = [&d](const QString &text, bool *ok) {
            return d.brokenUtf8 ? TextCodec::encodeCp1252(text, ok)
                                : TextCodec::encodeDocument(text, d.encoding, d.bom, ok);
        };
        bool ok = true;
        if (encode(d.text, &ok) != bytes || !ok)
            return bytes;
        if (!goOn())
            return std::nullopt;
        const bool utf8 = d.encoding == TextCodec::Encoding::Utf8 && !d.brokenUtf8;
        const QString holderFolder = folderPart(holder);
        const QString targetFolder = QFileInfo(target).path();
        qsizetype looked = 0;
        const auto replace = [&](const QString &value, bool address) -> std::optional<QString> {
            if ((++looked & 1023) == 0)
                goOn();
            if (!going)
                return std::nullopt;
            const QString path = UrlToLocalPath(value, holderFolder, m_s.base);
            if (path.isEmpty() || (!address && !kindOfFile(path)))
                return std::nullopt;
            const QString published = publishedAt(path, outside);
            if (published.isEmpty())
                return std::nullopt;
            QString written = fileAddress(QDir(targetFolder).relativeFilePath(published));
            // A letter the page's encoding cannot hold goes as the browser
            // sends it, in UTF-8.
            if (!utf8) {
                QString escaped;
                for (qsizetype i = 0; i < written.size(); ++i) {
                    const bool pair = written.at(i).isHighSurrogate() && i + 1 < written.size();
                    const QString letter = written.mid(i, pair ? 2 : 1);
                    i += pair ? 1 : 0;
                    if (TextCodec::fits(letter, d.encoding))
                        escaped += letter;
                    else
                        for (const char b : letter.toUtf8())
                            escaped += QLatin1Char('%') + QString::number(uchar(b), 16).toUpper();
                }
                written = escaped;
            }
            if (written == value.left(addressPathEnd(value)))
                return std::nullopt;
            return written;
        };
        const QString text = page ? replacePageAddresses(d.text, replace)
                                  : replaceStyleSheetAddresses(d.text, [&replace](const QString &a) {
                                        return replace(a, true);
                                    });
        if (!goOn())
            return std::nullopt;
        if (text == d.text)
            return bytes;
        const QByteArray out = encode(text, &ok);
        return ok ? out : bytes;
    }

private:
    // Where the file at path (as an address names it) lies in the
    // publication; empty when it was not published or its address from a
    // page of the site works as written.
    QString publishedAt(const QString &path, bool holderOutside)
    {
        const QString real = m_real.of(path);
        QString at;
        if (!isInside(real, m_s.realBase)) {
            const QString name = m_names.value(real);
            if (!name.isEmpty())
                at = joinPath(m_outsideFolder, name);
        } else if (holderOutside) {
            at = isInside(path, m_s.base) ? joinPath(m_folder, below(m_s.base, path))
                                          : joinPath(m_folder, below(m_s.realBase, real));
        }
        return at.isEmpty() || !m_ready.contains(QDir::cleanPath(at)) ? QString() : at;
    }

    const Sources &m_s;
    QString m_folder, m_outsideFolder;
    const QHash<QString, QString> &m_names;
    const QSet<QString> &m_ready;
    RealPaths m_real;
};

} // namespace

bool Sources::isOutside(qsizetype i) const
{
    return outside.at(i);
}

Sources findSources(const QStringList &sources, const QString &top, const std::function<bool()> &keepGoing)
{
    Sources s;
    RealPaths realPaths;
    s.listed = sources;
    s.clean.reserve(sources.size());
    s.real.reserve(sources.size());
    for (qsizetype i = 0; i < sources.size(); ++i) {
        if ((i & 1023) == 1023 && keepGoing && !keepGoing()) {
            s.complete = false;
            break;
        }
        s.clean << QDir::cleanPath(QFileInfo(sources.at(i)).absoluteFilePath());
        s.real << realPaths.of(s.clean.last());
    }
    // What was not looked at is not published.
    s.listed.resize(s.clean.size());
    s.base = top.isEmpty() ? commonFolder(s.clean) : QDir::cleanPath(QFileInfo(top).absoluteFilePath());
    s.realBase = s.base.isEmpty() ? s.base : realPaths.of(s.base);
    s.outside.reserve(s.real.size());
    for (qsizetype i = 0; i < s.real.size(); ++i) {
        if ((i & 1023) == 1023 && keepGoing && !keepGoing()) {
            s.complete = false;
            break;
        }
        s.outside << !isInside(s.real.at(i), s.realBase);
    }
    // What was not looked at is not published.
    s.listed.resize(s.outside.size());
    s.clean.resize(s.outside.size());
    s.real.resize(s.outside.size());
    return s;
}

PublishResult publishFiles(const QStringList &sources, const QString &folder, const QString &top,
                           const std::function<bool(const QString &source)> &progress, Outside outside)
{
    return publishFiles(findSources(sources, top), folder, progress, outside);
}

namespace {

// path as it is and, where symbolic links lead elsewhere, where it leads.
QString pathAndWhereItLeads(const QString &path, const QString &real)
{
    return real == path ? path : path + QStringLiteral(" (som leder till ") + real + QLatin1Char(')');
}

// Reads the size bytes of the open file fd whole, a piece at a time, and
// asks keepGoing between the pieces. Status Ok, Incomplete when the file
// is not that size any more, Failed with errno; *stopped when keepGoing said stop.
FileRead readWhole(int fd, qint64 size, const std::function<bool()> &keepGoing, bool *stopped)
{
    constexpr qint64 piece = qint64(4) * 1024 * 1024;
    FileRead r;
    r.size = size;
    r.bytes.resize(size);
    qint64 at = 0;
    while (at < size) {
        if (keepGoing && !keepGoing()) {
            *stopped = true;
            r.bytes.clear();
            return r;
        }
        const ssize_t n = ::pread(fd, r.bytes.data() + at, size_t(qMin(piece, size - at)), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            r.error = errno;
            r.bytes.clear();
            return r;
        }
        if (n == 0)
            break;
        at += n;
    }
    // Shorter or longer than it was when it was opened: another program writes it.
    char more = 0;
    if (at != size || ::pread(fd, &more, 1, size) != 0) {
        r.status = FileRead::Status::Incomplete;
        r.bytes.clear();
        return r;
    }
    r.status = FileRead::Status::Ok;
    return r;
}

// Whether the open file fd, of size bytes, may name one of the names: read
// a piece at a time, letter case aside, each name as written in UTF-8, in
// Windows-1252 and with its letters %-escaped. keepGoing is asked between
// the pieces (*stopped).
bool mayName(int fd, qint64 size, const QStringList &names, const std::function<bool()> &keepGoing, bool *stopped)
{
    QList<QByteArray> forms;
    for (const QString &name : names) {
        QByteArrayList ways{name.toUtf8(), QUrl::toPercentEncoding(name)};
        bool fits = true;
        const QByteArray cp1252 = TextCodec::encodeCp1252(name, &fits);
        if (fits)
            ways << cp1252;
        for (const QByteArray &way : std::as_const(ways))
            if (!way.isEmpty() && !forms.contains(way.toLower()))
                forms << way.toLower();
    }
    if (forms.isEmpty())
        return false;
    qsizetype longest = 0;
    QList<QByteArrayMatcher> matchers;
    for (const QByteArray &form : std::as_const(forms)) {
        matchers << QByteArrayMatcher(form);
        longest = qMax(longest, form.size());
    }
    constexpr qint64 piece = qint64(4) * 1024 * 1024;
    QByteArray buffer;
    qint64 at = 0;
    QByteArray tail;
    while (at < size) {
        if (keepGoing && !keepGoing()) {
            *stopped = true;
            return true;
        }
        buffer.resize(qMin(piece, size - at));
        const ssize_t n = ::pread(fd, buffer.data(), size_t(buffer.size()), at);
        if (n < 0 && errno == EINTR)
            continue;
        // What cannot be read is not known to name nothing.
        if (n <= 0)
            return true;
        buffer.resize(n);
        at += n;
        // A name may lie across two pieces.
        const QByteArray text = (tail + buffer).toLower();
        for (const QByteArrayMatcher &m : std::as_const(matchers))
            if (m.indexIn(text) >= 0)
                return true;
        tail = text.right(longest - 1);
    }
    return false;
}

// Removes what cut-off copies left under the program's temporary names in
// root and every folder below it (never through a symbolic link); each
// folder swept goes into swept. False when keepGoing said stop.
bool sweepFolders(const QString &root, QSet<QString> &swept, const std::function<bool()> &keepGoing)
{
    if (!QFileInfo(root).isDir())
        return true;
    removeLeftOverTemporaries(root);
    swept.insert(root);
    qsizetype looked = 0;
    for (QDirIterator it(root, QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        if ((++looked & 1023) == 0 && keepGoing && !keepGoing())
            return false;
        const QString folder = QDir::cleanPath(it.next());
        removeLeftOverTemporaries(folder);
        swept.insert(folder);
    }
    return true;
}

} // namespace

QString folderOverSite(const QString &folder, const QString &site, const QStringList &fileFolders)
{
    if (folder.isEmpty() || site.isEmpty())
        return QString();
    RealPaths realPaths;
    const QString f = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString w = QDir::cleanPath(QFileInfo(site).absoluteFilePath());
    const QString realF = realPaths.of(f);
    const QString realW = realPaths.of(w);
    const QString tail = QStringLiteral(". En publikation där skulle skriva över det den läser, så ingenting har "
                                        "skrivits. Välj ett annat namn för publikationen.");
    const QString start = QStringLiteral("Publikationskatalogen ") + pathAndWhereItLeads(f, realF);
    if (realF == realW)
        return start + QStringLiteral(" är webbplatsens egen mapp ") + pathAndWhereItLeads(w, realW) + tail;
    if (isInside(realW, realF))
        return start + QStringLiteral(" innehåller webbplatsens mapp ") + pathAndWhereItLeads(w, realW) + tail;
    // A new folder anywhere else, inside the site's folder too, is written
    // beside what is read: the home folder can hold both a site and the
    // program's own folder. Folders are compared whole ("sajt2" is not in
    // "sajt"), each where it really lies.
    QSet<QString> looked;
    for (const QString &fileFolder : fileFolders) {
        const QString d = QDir::cleanPath(QFileInfo(fileFolder).absoluteFilePath());
        if (looked.contains(d))
            continue;
        looked.insert(d);
        const QString realD = realPaths.of(d);
        if (realD == realF)
            return start + QStringLiteral(" är mappen ") + pathAndWhereItLeads(d, realD)
                   + QStringLiteral(", där filer som publiceras ligger") + tail;
        if (isInside(realD, realF))
            return start + QStringLiteral(" innehåller mappen ") + pathAndWhereItLeads(d, realD)
                   + QStringLiteral(", där filer som publiceras ligger") + tail;
    }
    return QString();
}

QStringList foldersOf(const QStringList &files)
{
    QStringList folders;
    QSet<QString> seen;
    for (const QString &file : files) {
        const QString folder = QFileInfo(QDir::cleanPath(file)).path();
        if (!seen.contains(folder)) {
            seen.insert(folder);
            folders << folder;
        }
    }
    return folders;
}

PublishResult publishFiles(const Sources &s, const QString &folder,
                           const std::function<bool(const QString &source)> &progress, Outside outside,
                           const std::function<bool()> &keepGoing)
{
    PublishResult result;
    const QStringList &sources = s.listed;
    result.base = s.base;
    // No caller may write a site over itself, nor over any file it reads:
    // each file counts by the folder it is listed in and where it really lies.
    result.refused = folderOverSite(folder, s.base, foldersOf(QStringList(s.clean) << s.real));
    if (!result.refused.isEmpty())
        return result;
    // A list of a million files takes seconds to go through even where
    // nothing is copied: Avbryt is heard on the way.
    const auto stopped = [&](qsizetype i) {
        if ((i & 1023) != 1023 || !keepGoing || keepGoing())
            return false;
        result.cancelled = true;
        return true;
    };
    QStringList inside, outsideReal;
    QSet<QString> seen;
    for (qsizetype i = 0; i < sources.size(); ++i) {
        if (stopped(i))
            return result;
        // A file of the site is published at each place the pages name it
        // by: reached through a symbolic link of the site ("alias/x.gif",
        // "genvag.gif") it is published there too, as the server would
        // serve it there. One from outside goes into its folder once.
        const QString &key = publishedKey(s, i);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        if (!s.isOutside(i))
            inside << s.clean.at(i);
        else if (outside == Outside::Copy)
            outsideReal << s.real.at(i);
        else
            result.leftOut << sources.at(i);
    }
    result.total = int(inside.size() + outsideReal.size());
    if (!outsideReal.isEmpty())
        result.outsideFolder = outsideFolderName(result.base, inside);
    const QHash<QString, QString> names = outsideNames(outsideReal);
    const bool folderOk = QFileInfo(folder).isDir();
    const QString root = QDir::cleanPath(folder);
    // Folders made sure of, and swept of what cut-off copies left, once each.
    QSet<QString> realFolders;
    QSet<QString> swept;
    // A killed publication's left-over may lie in a folder this one writes
    // nothing into.
    if (folderOk && !sweepFolders(root, swept, keepGoing)) {
        result.cancelled = true;
        return result;
    }
    // Only a file from outside moves: without one every address works as written.
    QSet<QString> ready;
    std::optional<Relinker> relinker;
    if (!names.isEmpty())
        relinker.emplace(s, folder, result.outsideFolder, names, ready);
    // Where each listed file is published: every file is placed by a path
    // without "..": below the top folder (as listed, so the site's
    // addresses keep working, or where it really lies), or in the folder
    // for those from outside under its own name; the target cannot leave
    // the publication folder.
    const auto targetOf = [&](qsizetype i) {
        const QString &path = s.clean.at(i);
        if (s.isOutside(i))
            return joinPath(joinPath(folder, result.outsideFolder), names.value(s.real.at(i)));
        if (isInside(path, s.base))
            return joinPath(folder, below(s.base, path));
        return joinPath(folder, below(s.realBase, s.real.at(i)));
    };
    const auto rewritten = [&](const QString &target) {
        return relinker && (isPage(target) || isStyleSheet(target));
    };
    // The names a page over the limit would have to name for its addresses
    // to change: those of the files from outside, as listed and as they are.
    QStringList outsideNamesListed;
    if (relinker) {
        for (qsizetype i = 0; i < sources.size(); ++i)
            if (s.isOutside(i))
                for (const QString &name : {fileNamePart(s.clean.at(i)), fileNamePart(s.real.at(i))})
                    if (!outsideNamesListed.contains(name))
                        outsideNamesListed << name;
    }
    LinkTree::PathResolver resolver;
    QSet<QString> done;
    // A page's addresses change only to files that were copied: every
    // other file goes first, then the pages and style sheets that are
    // rewritten, counting on each other only when each can be opened.
    QList<qsizetype> order, later;
    for (qsizetype i = 0; i < sources.size(); ++i) {
        if (s.isOutside(i) && outside == Outside::LeaveOut)
            continue;
        (rewritten(targetOf(i)) ? later : order) << i;
    }
    const qsizetype firstLater = order.size();
    order << later;
    for (qsizetype k = 0; k < order.size(); ++k) {
        if (stopped(k))
            break;
        const qsizetype i = order.at(k);
        if (k == firstLater) {
            QSet<QString> opened;
            for (const qsizetype j : std::as_const(later)) {
                int fd = -1;
                if (openRegularFile(sources.at(j), &fd).status == FileRead::Status::Ok)
                    ready.insert(QDir::cleanPath(targetOf(j)));
                if (fd >= 0)
                    ::close(fd);
            }
        }
        const QString &source = sources.at(i);
        const QString &path = s.clean.at(i);
        const QString &real = s.real.at(i);
        if (done.contains(publishedKey(s, i)))
            continue;
        done.insert(publishedKey(s, i));
        const bool isOutside = s.isOutside(i);
        if (progress && !progress(source)) {
            result.cancelled = true;
            break;
        }
        ++result.attempted;
        const QString target = targetOf(i);
        const auto failed = [&](int code, const QString &reason) {
            result.failures << CopyFailure{source, target, code, reason};
            ready.remove(QDir::cleanPath(target));
        };
        if (!folderOk || fileNamePart(path).isEmpty()) {
            failed(76, folderOk ? QStringLiteral("Sökvägen saknar filnamn.")
                                : QStringLiteral("Publikationskatalogen finns inte."));
            continue;
        }
        // Opened first: a file that cannot come leaves no empty folder
        // behind. Every file is streamed whatever its size; only a page or
        // style sheet whose addresses change is read whole.
        int sourceFd = -1;
        const FileRead r = openRegularFile(source, &sourceFd);
        const auto closeSource = qScopeGuard([&sourceFd] {
            if (sourceFd >= 0)
                ::close(sourceFd);
        });
        if (r.status != FileRead::Status::Ok) {
            ready.remove(QDir::cleanPath(target));
            result.failures << readFailure(source, target, r, resolver);
            continue;
        }
        bool rewrite = rewritten(target);
        if (rewrite && r.size > kMaxReadBytes) {
            // Too big to be read whole: copied as it is when it names no
            // file from outside (a page outside the site names the site's
            // files by where it lies, so always needs its addresses changed).
            bool stop = false;
            const bool named = isOutside || mayName(sourceFd, r.size, outsideNamesListed, keepGoing, &stop);
            if (stop) {
                result.cancelled = true;
                break;
            }
            if (named) {
                failed(57, QStringLiteral("Sidan %1 är för stor för att adresserna i den ska kunna ändras till de "
                                          "publicerade filernas (%2 byte; högst %3 byte läses in).")
                               .arg(source)
                               .arg(r.size)
                               .arg(kMaxReadBytes));
                continue;
            }
            rewrite = false;
        }
        QByteArray bytes;
        if (rewrite) {
            bool stop = false;
            const FileRead whole = readWhole(sourceFd, r.size, keepGoing, &stop);
            std::optional<QByteArray> changed;
            if (!stop && whole.status == FileRead::Status::Ok)
                changed = relinker->relink(whole.bytes, path, isOutside, target, keepGoing);
            if (stop || (whole.status == FileRead::Status::Ok && !changed)) {
                result.cancelled = true;
                break;
            }
            if (whole.status != FileRead::Status::Ok) {
                ready.remove(QDir::cleanPath(target));
                result.failures << readFailure(source, target, whole, resolver);
                continue;
            }
            bytes = std::move(*changed);
        }
        const QString targetFolder = QFileInfo(target).path();
        // A symbolic link in the publication folder is replaced, never
        // written through: it may lead anywhere on the disk.
        if (!makeRealFolders(root, QDir::cleanPath(targetFolder), realFolders, result.replacedLinks)) {
            failed(76, QStringLiteral("Katalogen %1 kunde inte skapas i publikationskatalogen.").arg(targetFolder));
            continue;
        }
        const QFileInfo targetInfo(target);
        // A file without any write permission is write-protected, also for
        // a user (root) whom the system would let replace it. A symbolic
        // link is replaced whatever it leads to.
        const bool link = targetInfo.isSymLink();
        const bool writeProtected =
            !targetInfo.isWritable() ||
            !(targetInfo.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
        if (!link && targetInfo.exists() && (!targetInfo.isFile() || writeProtected)) {
            failed(75, targetInfo.isFile() ? QStringLiteral("Filen i publikationskatalogen är skrivskyddad.")
                                           : QStringLiteral("I publikationskatalogen finns redan ")
                                                 + whatStandsAt(target) + QStringLiteral(" med samma namn."));
            continue;
        }
        const QString leadsTo = link ? targetInfo.symLinkTarget() : QString();
        // What saves cut off in a folder left there goes once, not at every
        // copy into it: listing a folder of thousands of files for each of
        // them made publishing take the square of the time.
        if (!swept.contains(QDir::cleanPath(targetFolder))) {
            swept.insert(QDir::cleanPath(targetFolder));
            removeLeftOverTemporaries(targetFolder);
        }
        QString why;
        bool replacedLink = false;
        bool copyStopped = false;
        // Avbryt is heard between the pieces of a long copy.
        const bool written =
            rewrite ? replaceFileAtomically(target, bytes, &why, &replacedLink)
                    : replaceFileWithCopy(sourceFd, r.size, target, &why, &replacedLink, keepGoing, &copyStopped);
        if (copyStopped) {
            result.cancelled = true;
            break;
        }
        if (!written) {
            failed(57, why.isEmpty() ? QStringLiteral("Okänt fel.") : why);
            continue;
        }
        if (replacedLink)
            result.replacedLinks << ReplacedLink{QDir::cleanPath(target), leadsTo};
        result.files << PublishedFile{source, target, isOutside};
        ready.insert(QDir::cleanPath(target));
        if (!isOutside && path != real)
            result.linkedPlaces << LinkedPlace{QDir::cleanPath(target), real};
        ++result.copied;
    }
    return result;
}


QList<OutsideFile> outsideFiles(const QStringList &sources, const QString &top)
{
    return outsideFiles(findSources(sources, top));
}

QList<OutsideFile> outsideFiles(const Sources &s, const std::function<bool()> &keepGoing)
{
    const QStringList &sources = s.listed;
    QList<OutsideFile> out;
    QSet<QString> seen;
    for (qsizetype i = 0; i < sources.size(); ++i) {
        if ((i & 1023) == 1023 && keepGoing && !keepGoing())
            break;
        if (!s.isOutside(i) || seen.contains(s.real.at(i)))
            continue;
        seen.insert(s.real.at(i));
        out << OutsideFile{sources.at(i), s.real.at(i), QString()};
    }
    return out;
}

namespace {

// "fil (leder till ...)": where a symbolic link really leads.
QString outsideFileText(const OutsideFile &f)
{
    QString text = f.source;
    if (QDir::cleanPath(f.source) != f.real)
        text += QStringLiteral(" (leder till ") + f.real + QLatin1Char(')');
    return text;
}

} // namespace

QString outsideQuestion(const QList<OutsideFile> &files, const QString &top)
{
    if (files.size() == 1)
        return QStringLiteral("Den här filen ligger utanför webbplatsens mapp ") + QDir::cleanPath(top)
               + QStringLiteral(" och kan vara privat.\n\nJa: filen kopieras till mappen extern/ i publikationen, och "
                                "de publicerade sidorna pekar på kopian där.\nNej: filen lämnas utanför publikationen, "
                                "och de sidor som använder den kommer att sakna den.");
    return QStringLiteral("Dessa filer ligger utanför webbplatsens mapp ") + QDir::cleanPath(top)
           + QStringLiteral(" och kan vara privata.\n\nJa: filerna kopieras till mappen extern/ i publikationen, och de "
                            "publicerade sidorna pekar på kopiorna där.\nNej: filerna lämnas utanför publikationen, och "
                            "de sidor som använder dem kommer att sakna dem.");
}

QStringList outsideQuestionList(const QList<OutsideFile> &files, const QString &top, int shown)
{
    const QString site = QDir::cleanPath(top);
    // A row fits a small screen: each path keeps its start, which names its
    // folder, and its end, which names the file; the middle goes. A page of
    // the site is named from the site's folder, which the question names.
    const auto row = [&](qsizetype i) {
        const OutsideFile &f = files.at(i);
        QString text = shortenedInMiddle(f.source, 70);
        if (QDir::cleanPath(f.source) != f.real)
            text += QStringLiteral(" (leder till ") + shortenedInMiddle(f.real, 70) + QLatin1Char(')');
        if (f.namedBy.isEmpty())
            return QStringList{text + QStringLiteral(", bifogad för hand")};
        const QString page = QDir::cleanPath(f.namedBy);
        return QStringList{text + QStringLiteral(", nämns i ")
                           + shortenedInMiddle(isInside(page, site) ? below(site, page) : page, 50)};
    };
    return limitedLines(files.size(), row, shown);
}

QStringList leftOutLines(const QList<OutsideFile> &files)
{
    if (files.isEmpty())
        return {};
    QStringList lines{QStringLiteral("Filer utanför webbplatsens mapp som inte kopierades; adresserna till dem "
                                     "fungerar inte i publikationen: ")};
    lines << limitedLines(files.size(), [&files](qsizetype i) {
        const OutsideFile &f = files.at(i);
        return QStringList{(f.namedBy.isEmpty() ? QString() : f.namedBy + QStringLiteral(": ")) + outsideFileText(f)};
    });
    lines << QString();
    return lines;
}

namespace {

enum class Lookup { Works, Stale, Missing };

// The files of one publication.
struct Published {
    QString root;
    QSet<QString> files;

    Published(const PublishResult &result, const QString &folder) : root(QDir::cleanPath(folder))
    {
        for (const PublishedFile &f : result.files)
            files.insert(QDir::cleanPath(f.target));
    }
    bool holds(const QString &path) const { return path == root || isInside(path, root); }
};

// Looks up a local address of a published page the way a server would, and
// whether what it finds belongs to this publication: a file left in the
// folder by an earlier publication would be served, but is not the site's.
Lookup lookUp(LinkTree::PathResolver &resolver, const Published &published, const QString &pageFolder,
              const QString &siteRoot, const QString &address, QString *caseOnlyMatch)
{
    // The file the browser asks for.
    const QString path = addressPath(address);
    // Only an anchor or a query: the page itself.
    if (path.isEmpty())
        return Lookup::Works;
    const QString from = path.startsWith(QLatin1Char('/')) ? siteRoot : pageFolder;
    const bool folderTarget = path.endsWith(QLatin1Char('/'));
    const auto noteCaseOnly = [&](const QString &match) {
        if (caseOnlyMatch->isEmpty() && !match.isEmpty())
            *caseOnlyMatch = QDir(pageFolder).relativeFilePath(match);
    };
    const auto ofThisPublication = [&](const QString &file) {
        return published.files.contains(QDir::cleanPath(file)) ? Lookup::Works : Lookup::Stale;
    };
    const auto find = [&](const QString &p) {
        const LinkTree::PathResolver::Result r = resolver.resolve(from, p);
        const QString found = QDir::cleanPath(r.path);
        // What lies outside the publication folder does not go to the server.
        if (r.exists && published.holds(found)) {
            // A folder is answered with its start page, whatever else it holds.
            if (r.isDir) {
                if (const QString index = folderIndexPage(found); !index.isEmpty())
                    return ofThisPublication(index);
                for (const QString &name : folderIndexNames())
                    noteCaseOnly(resolver.resolve(found, name).caseOnlyMatch);
                return Lookup::Missing;
            }
            if (!folderTarget)
                return ofThisPublication(found);
        }
        noteCaseOnly(r.caseOnlyMatch);
        return Lookup::Missing;
    };
    return find(path);
}

} // namespace

QList<AddressProblem> checkPublishedPages(const PublishResult &result, const QString &folder,
                                          const QString &siteFolder, const std::function<bool()> &keepGoing,
                                          QStringList *tooBig)
{
    const QString site = QDir::cleanPath(siteFolder);
    // The site's top folder in the publication, for addresses that start with "/".
    QString siteRoot = folder;
    if (!result.base.isEmpty() && site != result.base && isInside(site, result.base))
        siteRoot = joinPath(folder, QDir(result.base).relativeFilePath(site));
    LinkTree::PathResolver resolver;
    const Published published(result, folder);
    QList<AddressProblem> problems;
    qsizetype looked = 0;
    bool going = true;
    for (const PublishedFile &file : result.files) {
        if (!going || (keepGoing && !(going = keepGoing())))
            break;
        const bool page = isPage(file.target);
        if (!page && !isStyleSheet(file.target))
            continue;
        const FileRead read = readRegularFile(file.target);
        if (read.status == FileRead::Status::TooBig && tooBig)
            *tooBig << file.source;
        if (read.status != FileRead::Status::Ok)
            continue;
        const std::optional<QString> text = TextCodec::decodeDocument(read.bytes).text;
        const QString pageFolder = QFileInfo(file.target).path();
        QSet<QString> seen;
        const auto check = [&](const QString &address) {
            // A style sheet of a million addresses lets the window answer meanwhile.
            if ((++looked & 1023) == 0 && going && keepGoing)
                going = keepGoing();
            if (!going)
                return;
            const QString value = trimmedAddress(address);
            if (value.isEmpty() || value.startsWith(QLatin1Char('#')) || seen.contains(value))
                return;
            AddressProblem p{AddressProblem::Kind::LocalDisk, file.source, value, QString()};
            if (!isLocalDiskAddress(value, siteRoot)) {
                if (isExternal(value))
                    return;
                const Lookup found = lookUp(resolver, published, pageFolder, siteRoot, value, &p.caseOnlyMatch);
                if (found == Lookup::Works)
                    return;
                p.kind = found == Lookup::Stale ? AddressProblem::Kind::Stale : AddressProblem::Kind::Unresolved;
            }
            seen.insert(value);
            problems << p;
        };
        if (page) {
            forEachPageValue(*text, [&check](const QString &, const QString &value, bool address) {
                if (address)
                    check(value);
            });
        } else {
            for (const QString &address : styleSheetAddresses(*text))
                check(address);
        }
    }
    return problems;
}

QStringList leftoverFiles(const PublishResult &result, const QString &folder, const std::function<bool()> &keepGoing)
{
    const auto stop = [&keepGoing](qsizetype i) { return (i & 1023) == 1023 && keepGoing && !keepGoing(); };
    QSet<QString> copied;
    for (qsizetype i = 0; i < result.files.size(); ++i) {
        if (stop(i))
            return {};
        copied.insert(QDir::cleanPath(result.files.at(i).target));
    }
    const QString root = QDir::cleanPath(folder);
    QStringList left;
    qsizetype looked = 0;
    for (QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
         it.hasNext();) {
        if (stop(looked++))
            break;
        const QString path = QDir::cleanPath(it.next());
        if (!copied.contains(path))
            left << below(root, path);
    }
    left.sort();
    return left;
}

QString moreLine(qsizetype more)
{
    return QStringLiteral("… och ") + QString::number(more) + QStringLiteral(" till");
}

QStringList limitedLines(qsizetype count, const std::function<QStringList(qsizetype)> &linesOf, int shown)
{
    QStringList lines;
    const qsizetype listed = qMin<qsizetype>(count, qMax(shown, 0));
    for (qsizetype i = 0; i < listed; ++i)
        lines << linesOf(i);
    if (count > listed)
        lines << moreLine(count - listed);
    return lines;
}

QStringList addressLines(const QList<AddressProblem> &problems, int shown)
{
    QStringList lines;
    const auto section = [&](AddressProblem::Kind kind, const QString &heading) {
        QList<const AddressProblem *> ofKind;
        for (const AddressProblem &p : problems)
            if (p.kind == kind)
                ofKind << &p;
        if (ofKind.isEmpty())
            return;
        lines << heading;
        lines << limitedLines(
            ofKind.size(),
            [&ofKind](qsizetype i) {
                const AddressProblem &p = *ofKind.at(i);
                QString line = p.page + QStringLiteral(": ") + p.address;
                if (p.kind == AddressProblem::Kind::Stale)
                    line += QStringLiteral(" (finns bara kvar från en tidigare publikation)");
                else if (!p.caseOnlyMatch.isEmpty())
                    line += QStringLiteral(" (heter ") + p.caseOnlyMatch + QStringLiteral(" på disken)");
                return QStringList{line};
            },
            shown);
        lines << QString();
    };
    section(AddressProblem::Kind::LocalDisk,
            QStringLiteral("Adresser till filer på den egna datorn, som inte följer med publikationen: "));
    section(AddressProblem::Kind::Unresolved,
            QStringLiteral("Adresser som inte leder till någon fil i publikationskatalogen: "));
    section(AddressProblem::Kind::Stale,
            QStringLiteral("Adresser till filer som inte hör till denna publikation: "));
    return lines;
}

QStringList failureLines(const CopyFailure &failure)
{
    QString reason = failure.reason;
    if (!reason.isEmpty() && !reason.endsWith(QLatin1Char('.')))
        reason += QLatin1Char('.');
    return {errorLine(failure.code), failure.source + QStringLiteral(" -> ") + failure.target,
            QStringLiteral("Orsak: ") + reason, QString()};
}

QStringList failureListLines(const QList<CopyFailure> &failures)
{
    // Each failure's lines end in an empty line already.
    QStringList lines =
        limitedLines(failures.size(), [&failures](qsizetype i) { return failureLines(failures.at(i)); });
    if (failures.size() > LogEntriesShown)
        lines << QString();
    return lines;
}

namespace {

// "1 fil", "2 filer".
QString counted(qsizetype count, const QString &one, const QString &many)
{
    return QString::number(count) + QLatin1Char(' ') + (count == 1 ? one : many);
}

} // namespace

QString copiedLine(int copied, const QString &folder)
{
    return counted(copied, QStringLiteral("fil"), QStringLiteral("filer"))
           + QStringLiteral(" kopierades till publikationskatalogen ") + folder + QLatin1Char('.');
}

QStringList outsideLines(const PublishResult &result, const QString &folder)
{
    const QString root = QDir::cleanPath(folder);
    QList<const PublishedFile *> outside;
    for (const PublishedFile &f : result.files)
        if (f.outside)
            outside << &f;
    if (outside.isEmpty())
        return {};
    QStringList lines{QStringLiteral("Filer utanför webbplatsens mapp, publicerade i en egen mapp med dessa adresser "
                                     "från startsidans mapp: ")};
    lines << limitedLines(outside.size(), [&](qsizetype i) {
        const PublishedFile &f = *outside.at(i);
        return QStringList{f.source + QStringLiteral(": ") + below(root, QDir::cleanPath(f.target))};
    });
    lines << QString();
    return lines;
}

QStringList leftoverLines(const QStringList &leftovers)
{
    if (leftovers.isEmpty())
        return {};
    QStringList lines{QStringLiteral("Filer i publikationskatalogen som inte hör till denna publikation (de ligger "
                                     "kvar från tidigare, inget tas bort): ")};
    lines << limitedLines(leftovers.size(), [&leftovers](qsizetype i) { return QStringList{leftovers.at(i)}; });
    lines << QString();
    return lines;
}

QStringList replacedLinkLines(const PublishResult &result, const QString &folder)
{
    if (result.replacedLinks.isEmpty())
        return {};
    const QString root = QDir::cleanPath(folder);
    QStringList lines{QStringLiteral("Symboliska länkar i publikationskatalogen som ersattes av publicerade filer "
                                     "och mappar (det de ledde till är orört): ")};
    lines << limitedLines(result.replacedLinks.size(), [&](qsizetype i) {
        const ReplacedLink &link = result.replacedLinks.at(i);
        return QStringList{below(root, link.path) + QStringLiteral(" (ledde till ") + link.leadsTo + QLatin1Char(')')};
    });
    lines << QString();
    return lines;
}

QStringList linkedPlaceLines(const PublishResult &result, const QString &folder, const QString &realBase)
{
    if (result.linkedPlaces.isEmpty())
        return {};
    const QString root = QDir::cleanPath(folder);
    QStringList lines{QStringLiteral("Filer som sidorna når genom symboliska länkar i webbplatsens mapp, publicerade "
                                     "som egna kopior på varje plats där de används: ")};
    lines << limitedLines(result.linkedPlaces.size(), [&](qsizetype i) {
        const LinkedPlace &p = result.linkedPlaces.at(i);
        const QString real = isInside(p.real, realBase) ? below(realBase, p.real) : p.real;
        return QStringList{below(root, p.target) + QStringLiteral(" (samma fil som ") + real + QLatin1Char(')')};
    });
    lines << QString();
    return lines;
}

QString cancelledLine(const PublishResult &result, const QString &folder)
{
    // Stopped while the list was gone through, before the first copy.
    if (result.cancelled && result.total == 0 && result.attempted == 0)
        return QStringLiteral("Publiceringen avbröts innan någon fil kopierades till publikationskatalogen ") + folder
               + QLatin1Char('.');
    if (result.cancelled)
        return QStringLiteral("Publiceringen avbröts! ") + QString::number(result.copied) + QStringLiteral(" av ")
               + counted(result.total, QStringLiteral("fil"), QStringLiteral("filer"))
               + QStringLiteral(" hann kopieras till publikationskatalogen ") + folder
               + QStringLiteral(", som därför är ofullständig.");
    return QStringLiteral("Publiceringen avbröts innan adresserna i de publicerade sidorna hade kontrollerats. ")
           + copiedLine(result.copied, folder);
}

QStringList tooBigLines(const QStringList &notCollected, const QStringList &notChecked)
{
    // Each page once, in the order met, with what was not done.
    QStringList pages;
    QHash<QString, int> what;   // 1 not collected, 2 not checked
    const auto note = [&](const QStringList &list, int bit) {
        for (const QString &page : list) {
            const QString clean = QDir::cleanPath(page);
            if (!what.contains(clean))
                pages << page;
            what[clean] |= bit;
        }
    };
    note(notCollected, 1);
    note(notChecked, 2);
    if (pages.isEmpty())
        return {};
    const QString limit = QString::number(kMaxReadBytes / (1024 * 1024)) + QStringLiteral(" MB");
    QStringList lines = limitedLines(pages.size(), [&](qsizetype i) {
        const QString &page = pages.at(i);
        const int bits = what.value(QDir::cleanPath(page));
        QString line = (isStyleSheet(page) ? QStringLiteral("Formatmallen ") : QStringLiteral("Sidan ")) + page
                       + QStringLiteral(" är större än ") + limit + QStringLiteral(" och lästes inte: ");
        if (bits & 1)
            line += QStringLiteral("filer som bara den nämner kan saknas i publikationen");
        if (bits == 3)
            line += QStringLiteral(", och ");
        if (bits & 2)
            line += QStringLiteral("adresserna i den har inte kontrollerats");
        return QStringList{line + QLatin1Char('.')};
    });
    lines << QString();
    return lines;
}

QStringList summaryLines(const PublishResult &result, const QString &folder, int addressProblems, int unreadPages)
{
    QStringList lines;
    if (result.failures.isEmpty() && addressProblems == 0 && unreadPages == 0)
        lines << QStringLiteral("Publikation utfördes ok!");
    lines << copiedLine(result.copied, folder);
    if (!result.failures.isEmpty())
        lines << counted(result.failures.size(), QStringLiteral("fil"), QStringLiteral("filer"))
                     + QStringLiteral(" kunde inte kopieras.");
    if (addressProblems > 0)
        lines << counted(addressProblems, QStringLiteral("adress"), QStringLiteral("adresser"))
                     + QStringLiteral(" i de publicerade sidorna fungerar inte.");
    if (unreadPages > 0)
        lines << counted(unreadPages, QStringLiteral("sida"), QStringLiteral("sidor"))
                     + (unreadPages == 1 ? QStringLiteral(" lästes inte, eftersom den är för stor.")
                                         : QStringLiteral(" lästes inte, eftersom de är för stora."));
    return lines;
}

} // namespace Publication

namespace Publication {

namespace {

// The marks of the folders a replacement uses beside the publication it
// replaces, each followed by six letters of that replacement's own, "-" and
// the publication's name: one being written, one written whole, and (where
// the file system cannot swap two folders in one step) the old one on its
// way out.
const QString WritingMark = QStringLiteral(".orbelune-ny-");
const QString ReadyMark = QStringLiteral(".orbelune-klar-");
const QString OldMark = QStringLiteral(".orbelune-gammal-");
// A small file of this mark, with the same letters and name, stands beside
// the folders while the replacement may leave any of them: only folders
// whose file is there are the program's to sweep. A folder of such a name
// without it (put back from the trash, say) is the user's.
const QString RecordMark = QStringLiteral(".orbelune-ersattning-");
constexpr int TagLetters = 6;

QString randomTag()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString tag;
    for (int i = 0; i < TagLetters; ++i)
        tag += QLatin1Char(letters[QRandomGenerator::global()->bounded(36)]);
    return tag;
}

// One replacement's names beside the publication.
struct Beside {
    QString publications;   // the folder holding the publication
    QString name;           // the publication's own name
    QString tag;

    QString marked(const QString &mark) const { return joinPath(publications, mark + tag + QLatin1Char('-') + name); }
    QString target() const { return joinPath(publications, name); }
};

Beside besideOf(const QString &folder, const QString &tag)
{
    const QFileInfo info(QDir::cleanPath(folder));
    return Beside{info.path(), info.fileName(), tag};
}

// The replacement a name of the marks belongs to; nothing when the name is
// not one of them.
std::optional<Beside> ownerOf(const QString &publications, const QString &entry, const QString &mark)
{
    const qsizetype dash = mark.size() + TagLetters;
    if (!entry.startsWith(mark) || entry.size() <= dash + 1 || entry.at(dash) != QLatin1Char('-'))
        return std::nullopt;
    return Beside{publications, entry.mid(dash + 1), entry.mid(mark.size(), TagLetters)};
}

// Whether the replacement is the program's own and may still have left
// something: its record is there, a plain file.
bool recorded(const Beside &b)
{
    const QFileInfo record(b.marked(RecordMark));
    return record.isFile() && !record.isSymLink();
}

bool exists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Made before the replacement makes any folder of its own, with letters no
// name beside the publication holds.
std::optional<Beside> startRecord(const QString &folder)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        const Beside b = besideOf(folder, randomTag());
        if (exists(b.marked(WritingMark)) || exists(b.marked(ReadyMark)) || exists(b.marked(OldMark)))
            continue;
        QFile record(b.marked(RecordMark));
        if (record.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            record.close();
            return b;
        }
        if (!QFileInfo::exists(record.fileName()))
            return std::nullopt;
    }
    return std::nullopt;
}

// The record goes once none of the replacement's folders is left.
void endRecord(const Beside &b)
{
    for (const QString &mark : {WritingMark, ReadyMark, OldMark})
        if (exists(b.marked(mark)))
            return;
    QFile::remove(b.marked(RecordMark));
}

// Removes what a replacement wrote itself and will not use: never the
// user's, and never followed through a symbolic link.
bool removeOwn(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

// A publication on its way out goes to the trash as what it was: listed
// under the publication's name and place, so that putting it back puts it
// there, where the user sees it.
bool toTrash(const QString &path, const Beside &b)
{
    return Services::trash().moveToTrashAs(path, b.target());
}

// Two names swapped in one step: at every moment each stands for one whole
// publication. False with errno when the file system cannot.
bool exchange(const QString &a, const QString &b)
{
    return ::renameat2(AT_FDCWD, QFile::encodeName(a).constData(), AT_FDCWD, QFile::encodeName(b).constData(),
                       RENAME_EXCHANGE) == 0;
}

bool renamed(const QString &from, const QString &to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

QString movedPath(const QString &path, const QString &from, const QString &to)
{
    const QString clean = QDir::cleanPath(path);
    if (clean == from)
        return to;
    if (isInside(clean, from))
        return to + clean.mid(from.size());
    return path;
}

} // namespace

bool isTemporaryName(const QString &name)
{
    return name.trimmed().startsWith(QLatin1String(".orbelune-"));
}

QString beginReplacement(const QString &folder, QString *why)
{
    const std::optional<Beside> b = startRecord(folder);
    if (!b) {
        if (why)
            *why = QStringLiteral("Ingen fil kunde skapas i katalogen ") + besideOf(folder, QString()).publications;
        return QString();
    }
    const QString writing = b->marked(WritingMark);
    if (!QDir().mkdir(writing)) {
        endRecord(*b);
        if (why)
            *why = QStringLiteral("Katalogen ") + writing + QStringLiteral(" kunde inte skapas");
        return QString();
    }
    return writing;
}

Replaced finishReplacement(const QString &folder, const QString &written, QString *oldAt, QString *why)
{
    const QString target = QDir::cleanPath(folder);
    const QFileInfo writtenInfo(QDir::cleanPath(written));
    const std::optional<Beside> owner = ownerOf(writtenInfo.path(), writtenInfo.fileName(), WritingMark);
    if (!owner || owner->target() != target) {
        if (why)
            *why = QStringLiteral("Den nya publikationen skrevs inte bredvid den tidigare");
        return Replaced::Failed;
    }
    const Beside &b = *owner;
    const auto fail = [&](const QString &path, const QString &text) {
        if (why)
            *why = text + QStringLiteral(" (") + fileErrorText(errno) + QLatin1Char(')');
        removeOwn(path);
        endRecord(b);
        return Replaced::Failed;
    };
    // Whole before it goes near the old one: a replacement cut off from
    // here on leaves two whole publications, never half of one.
    const QString ready = b.marked(ReadyMark);
    if (!renamed(written, ready))
        return fail(written, QStringLiteral("Den nya publikationen kunde inte flyttas på plats"));
    QString old = ready;
    if (!exchange(target, ready)) {
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            return fail(ready, QStringLiteral("Den nya publikationen kunde inte flyttas på plats"));
        // Two steps where the file system cannot swap in one; a replacement
        // cut off between them is finished by the next (sweepReplacements).
        old = b.marked(OldMark);
        if (!renamed(target, old))
            return fail(ready, QStringLiteral("Den tidigare publikationen kunde inte flyttas undan"));
        if (!renamed(ready, target)) {
            const int error = errno;
            if (!renamed(old, target)) {
                // The old one stays whole beside; the next sweep puts it back.
                removeOwn(ready);
                errno = error;
                if (why)
                    *why = QStringLiteral("Den nya publikationen kunde inte flyttas på plats (")
                           + fileErrorText(error) + QLatin1Char(')');
                return Replaced::Failed;
            }
            errno = error;
            return fail(ready, QStringLiteral("Den nya publikationen kunde inte flyttas på plats"));
        }
    }
    if (toTrash(old, b)) {
        endRecord(b);
        return Replaced::Whole;
    }
    // The record stays: the next publication sends the old one to the trash.
    if (oldAt)
        *oldAt = old;
    return Replaced::OldKept;
}

void dropReplacement(const QString &written)
{
    const QFileInfo info(QDir::cleanPath(written));
    const std::optional<Beside> b = ownerOf(info.path(), info.fileName(), WritingMark);
    if (!b)
        return;
    removeOwn(written);
    endRecord(*b);
}

void sweepReplacements(const QString &publications)
{
    const QStringList entries =
        QDir(publications).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QList<Beside> records;
    for (const QString &entry : entries)
        if (const std::optional<Beside> b = ownerOf(publications, entry, RecordMark); b && recorded(*b))
            records << *b;
    for (const Beside &b : records) {
        // Never whole: only the new publication was written there.
        if (exists(b.marked(WritingMark)))
            removeOwn(b.marked(WritingMark));
        // A whole publication: the new one where the old still stands, the
        // old one where the new does, or the new one where a cut-off
        // replacement had moved the old one away. An old one on its way out
        // takes the place only where nothing else can.
        for (const QString &mark : {ReadyMark, OldMark}) {
            const QString path = b.marked(mark);
            if (!exists(path))
                continue;
            if (!exists(b.target()) && isValidName(b.name) && renamed(path, b.target()))
                continue;
            toTrash(path, b);
        }
        endRecord(b);
    }
}

void movedResult(PublishResult &result, const QString &from, const QString &to)
{
    const QString f = QDir::cleanPath(from);
    const QString t = QDir::cleanPath(to);
    for (PublishedFile &file : result.files)
        file.target = movedPath(file.target, f, t);
    for (CopyFailure &failure : result.failures)
        failure.target = movedPath(failure.target, f, t);
    for (ReplacedLink &link : result.replacedLinks)
        link.path = movedPath(link.path, f, t);
    for (LinkedPlace &place : result.linkedPlaces)
        place.target = movedPath(place.target, f, t);
}

} // namespace Publication
