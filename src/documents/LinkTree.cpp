/*
 * Builds the link-structure tree from pages' text and the files on disk. Model::addDocument hangs
 * a page under the root; readPageText gives its text; addLinks takes the page's targets from
 * linkTargets and passes each to classify. classify sorts a target with reachOf and schemeOf, and
 * looks local ones up with the model's PathResolver, which caches each folder's listing until
 * Model::init clears it. A node's key is unique in the whole tree, so a target already present
 * anywhere is not added again.
 */
#include "documents/LinkTree.h"

#include <algorithm>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include "core/base/Helpers.h"
#include "documents/HtmlTokenizer.h"
#include "documents/PageAddresses.h"
#include "platform/SafeRead.h"
#include "platform/TextCodec.h"

namespace LinkTree {

namespace {

// Used only to reject a keyword match that continues a longer name. Since isLetterOrNumber is
// Unicode, "ähref" is rejected as well as "data-href".
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char(':');
}

// Besides the ASCII blanks, U+2029 and the no-break space also count, so an unquoted value "a.htm"
// followed by a no-break space ends before it.
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
           || c == QChar(0x2029) || c == QChar(0x00A0);
}

// A page read for its links is no larger than this.
constexpr qint64 MaxPageBytes = qint64(64) * 1024 * 1024;

} // namespace

namespace {

// A frameset page: a FRAME tag where a browser finds one.
bool holdsFrame(QStringView text, const QList<HtmlToken> &tokens)
{
    // Only closed start tags count, so a "<frame" the text ends inside of does not make a
    // frameset. Comments and script content are separate token kinds, so a FRAME written inside
    // them is never a StartTag here.
    for (const HtmlToken &t : tokens)
        if (t.kind == HtmlTokenKind::StartTag && t.closed && sameNameIgnoringCase(tokenName(text, t), u"frame"))
            return true;
    return false;
}

} // namespace

QString linkKeyword(const QString &text)
{
    return holdsFrame(text, tokenizeHtml(text)) ? QStringLiteral("frame src") : QStringLiteral("href");
}

// Plain text search, not the tokenizer: a match inside a comment, script or page text counts too.
// Example: position 0 and the text `<a HREF = "x.htm">` find HREF at 3, skip the blanks around
// "=", and give "x.htm", with position just past the closing quote.
bool ParseLinkTarget(const QString &keyword, const QString &text, qsizetype &position, QString &target)
{
    const qsizetype n = text.size();
    qsizetype from = qMax<qsizetype>(0, position);
    while (from < n) {
        const qsizetype at = text.indexOf(keyword, from, Qt::CaseInsensitive);
        if (at < 0)
            return false;
        // Moving from past the keyword first means a rejected match is never found again, so the
        // loop always moves forward.
        from = at + keyword.size();
        // Part of a longer name ("data-href", "hrefs") is not the attribute.
        if (at > 0 && isNameChar(text.at(at - 1)))
            continue;
        qsizetype i = from;
        while (i < n && isBlank(text.at(i)))
            ++i;
        if (i >= n || text.at(i) != QLatin1Char('='))
            continue;
        ++i;
        while (i < n && isBlank(text.at(i)))
            ++i;
        // The text ends right after "=", so no later value can exist.
        if (i >= n)
            return false;
        const QChar q = text.at(i);
        if (q == QLatin1Char('"') || q == QLatin1Char('\'')) {
            // A quote that is never closed stops the whole search rather than taking the rest of
            // the text.
            const qsizetype end = text.indexOf(q, i + 1);
            if (end < 0)
                return false;
            target = trimmedAddress(decodeAttributeValue(QStringView(text).mid(i + 1, end - i - 1)));
            position = end + 1;
            return true;
        }
        // An unquoted value runs to a blank or ">". "href=>" gives an empty target with position
        // left on the ">".
        qsizetype end = i;
        while (end < n && !isBlank(text.at(end)) && text.at(end) != QLatin1Char('>'))
            ++end;
        target = decodeAttributeValue(QStringView(text).mid(i, end - i));
        position = end;
        return true;
    }
    return false;
}

// A frameset page lists only FRAME SRC. Any other page lists every HREF plus IFRAME SRC. Addresses
// found outside attributes, such as a style's url(), are passed over.
QStringList linkTargets(const QString &text)
{
    const QList<HtmlToken> tokens = tokenizeHtml(text);
    const bool frameset = holdsFrame(text, tokens);
    // A page's inline frames are links of the page as much as its hyperlinks
    // are; they are listed with them in the order they stand.
    QStringList out;
    forEachPageAddress(text, tokens, [&](const PageAddress &a) {
        if (a.place != PageAddressPlace::Attribute)
            return;
        const bool link = frameset ? a.tagName == QLatin1String("frame") && a.attribute.name == QLatin1String("src")
                                   : a.attribute.name == QLatin1String("href")
                                         || (a.tagName == QLatin1String("iframe") && a.attribute.name == QLatin1String("src"));
        if (link)
            out << trimmedAddress(a.address);
    });
    return out;
}

// The first ":" decides. It must have a character before it, and that character run must begin
// with an ASCII letter and continue with ASCII letters, digits, "+", "." or "-". "mailto:x" gives
// "mailto". "1a:x" and "a/b:c" give empty, because of the leading digit and the "/".
QString schemeOf(const QString &target)
{
    const qsizetype colon = target.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        return QString();
    for (qsizetype i = 0; i < colon; ++i) {
        const QChar c = target.at(i);
        const bool ascii = c.unicode() < 128;
        const bool ok = (ascii && c.isLetter())
                        || (i > 0 && ((ascii && c.isDigit()) || c == QLatin1Char('+') || c == QLatin1Char('.')
                                      || c == QLatin1Char('-')));
        if (!ok)
            return QString();
    }
    return target.left(colon);
}

namespace {

// "C:\Bilder\bild.gif" and "c:/bilder": a drive of a computer, which a URL
// reader takes for a scheme of one letter.
bool isDrivePath(const QString &address)
{
    // Three characters are needed, so "C:" alone is no drive path; schemeOf then takes it for the
    // scheme "C".
    return address.size() > 2 && address.at(1) == QLatin1Char(':') && address.at(0).unicode() < 128
           && address.at(0).isLetter() && (address.at(2) == QLatin1Char('\\') || address.at(2) == QLatin1Char('/'));
}

} // namespace

Reach reachOf(const QString &address)
{
    const QString a = trimmedAddress(address);
    // Checked before the scheme because "C:/x" would otherwise have the scheme "C" and count as
    // Elsewhere.
    if (isDrivePath(a))
        return Reach::ThisDisk;
    const QString scheme = schemeOf(a);
    if (scheme.compare(QLatin1String("file"), Qt::CaseInsensitive) == 0)
        return Reach::ThisDisk;
    if (!scheme.isEmpty())
        return Reach::Elsewhere;
    // "\" is read as "/" here too.
    if (addressPath(a).startsWith(QLatin1Char('/')))
        return Reach::Server;
    return Reach::Site;
}

// Cached by the folder string exactly as given. An unreadable or missing folder is cached as an
// empty listing and is not read again until clear(). The returned reference is valid only until
// the next insert into m_listings, so callers finish with it before calling listing again.
const PathResolver::Listing &PathResolver::listing(const QString &folder)
{
    auto it = m_listings.find(folder);
    if (it != m_listings.end())
        return *it;
    Listing l;
    const QDir dir(folder);
    l.readable = dir.exists() && dir.isReadable();
    if (l.readable) {
        QDirIterator di(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (di.hasNext()) {
            di.next();
            const QFileInfo fi = di.fileInfo();
            const bool isDir = fi.isDir();
            const QString name = fi.fileName();
            l.exact.insert(name, isDir);
            const QString lower = name.toLower();
            // When two names differ only in case, the one met first in directory order wins, and
            // that order is not fixed.
            if (!l.byLower.contains(lower))
                l.byLower.insert(lower, Entry{name, isDir});
            if (!isDir)
                l.hasFile = true;
        }
    }
    return *m_listings.insert(folder, l);
}

// The case-insensitive pass runs only when the exact one fails. It fills caseOnlyMatch, while path
// keeps the spelling as written. Folders read by the first pass come from the cache.
PathResolver::Result PathResolver::resolve(const QString &folder, const QString &relative)
{
    Result r = resolveParts(folder, relative, false);
    if (!r.exists) {
        const Result loose = resolveParts(folder, relative, true);
        if (loose.exists)
            r.caseOnlyMatch = loose.path;
    }
    return r;
}

// The base folder's parts are taken as existing folders without looking them up. SkipEmptyParts
// makes a leading "/" in relative count as the folder itself.
PathResolver::Result PathResolver::resolveParts(const QString &folder, const QString &relative, bool ignoreCase)
{
    struct Part {
        QString name;
        bool found;
        bool isDir;
    };
    QList<Part> stack;
    const QString base = QDir::cleanPath(QDir(folder).absolutePath());
    for (const QString &p : base.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        stack.append(Part{p, true, true});
    const auto pathOf = [&stack] {
        QString s;
        for (const Part &p : stack)
            s += QLatin1Char('/') + p.name;
        return s.isEmpty() ? QStringLiteral("/") : s;
    };

    Result r;
    for (const QString &p : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (p == QLatin1String("."))
            continue;
        // ".." drops the last part even if it was never found, as a browser does. With folder
        // "/site", "sub/../a.htm" is found when /site/a.htm exists, whether or not "sub" does. At
        // the root, ".." stays at the root.
        if (p == QLatin1String("..")) {
            if (!stack.isEmpty())
                stack.removeLast();
            continue;
        }
        // Below a missing part, or below a file, nothing is listed, and each later part is marked
        // not found.
        const bool parentFound = stack.isEmpty() || (stack.last().found && stack.last().isDir);
        Part part{p, false, false};
        if (parentFound) {
            const Listing &l = listing(pathOf());
            // The exact spelling wins even in the case-insensitive pass.
            if (auto e = l.exact.constFind(p); e != l.exact.constEnd()) {
                part = Part{p, true, *e};
            } else if (auto c = l.byLower.constFind(p.toLower()); ignoreCase && c != l.byLower.constEnd()) {
                part = Part{c->name, true, c->isDir};
            }
        }
        stack.append(part);
    }
    r.path = pathOf();
    // Every part was dropped by "..": the result is the root, an existing folder.
    if (stack.isEmpty()) {
        r.exists = true;
        r.isDir = true;
    } else {
        // Only the parts still on the stack count; a missing part removed by ".." does not.
        bool all = true;
        for (const Part &p : stack)
            all = all && p.found;
        r.exists = all;
        r.isDir = all && stack.last().isDir;
    }
    return r;
}

bool PathResolver::holdsFile(const QString &folder)
{
    // cleanPath makes "a/" and "a" share one cache entry.
    return listing(QDir::cleanPath(folder)).hasFile;
}

bool PathResolver::holdsIndexPage(const QString &folder)
{
    const Listing &l = listing(QDir::cleanPath(folder));
    for (const QString &name : {QStringLiteral("index.htm"), QStringLiteral("index.html")}) {
        const auto e = l.exact.constFind(name);
        // The entry must be a file; a folder named "index.htm" does not count.
        if (e != l.exact.constEnd() && !*e)
            return true;
    }
    return false;
}

bool classify(const QString &target, const QString &pageFile, const QString &folder, bool showAllLinks,
              PathResolver &resolver, Node &out)
{
    // A ThisDisk target is always listed, as missing. Server targets, and only http, https, ftp
    // and mailto among the Elsewhere ones, are listed, and only with showAllLinks; "data:" and
    // other schemes return false. The key is the address itself, so the same address under two
    // pages appears once.
    const Reach reach = reachOf(target);
    if (reach != Reach::Site) {
        // None of these names a file the program can find: the node is the
        // address itself, with no file to read or open.
        int image = 0;
        if (reach == Reach::ThisDisk) {
            // Broken wherever the page is served, as the link check says:
            // listed with the missing local links.
            image = MissingImage;
        } else if (showAllLinks) {
            const QString scheme = schemeOf(target).toLower();
            if (reach == Reach::Server || scheme == QLatin1String("http") || scheme == QLatin1String("https"))
                image = WebImage;
            else if (scheme == QLatin1String("ftp"))
                image = FtpImage;
            else if (scheme == QLatin1String("mailto"))
                image = MailImage;
        }
        if (!image)
            return false;
        out = Node{};
        out.key = target;
        out.text = target;
        out.image = image;
        return true;
    }

    // The file the browser asks for: "bilder%20och%20ljud/" is the folder
    // "bilder och ljud".
    QString path = addressPath(target);
    const QString suffix = target.mid(addressPathEnd(target));
    // An empty target becomes "/", which resolve reads as the folder itself, written as a folder.
    if (path.isEmpty() && suffix.isEmpty())
        path = QStringLiteral("/");

    out = Node{};
    bool exists = false;
    // Only "#..." or "?...": the key is the page file plus the suffix. An unsaved page uses its
    // folder with "/" instead, and such a target never counts as existing.
    if (path.isEmpty()) {
        // "#top" and "?a=b": the page itself.
        out.file = pageFile;
        out.key = (pageFile.isEmpty() ? QDir::cleanPath(folder) + QLatin1Char('/') : pageFile) + suffix;
        out.text = target;
        exists = !pageFile.isEmpty() && QFileInfo(pageFile).isFile();
        out.linkFolder = pageFile.isEmpty() ? folder : folderPart(pageFile);
    } else {
        const QString last = fileNamePart(path);
        const bool writtenAsFolder =
            path.endsWith(QLatin1Char('/')) || last == QLatin1String(".") || last == QLatin1String("..");
        bool folderTarget = writtenAsFolder;
        // "sub" becomes "sub/". A file named "LICENSE" is also taken for a folder, and since it is
        // not a folder it is shown as missing.
        if (!folderTarget && !last.contains(QLatin1Char('.'))) {
            path += QLatin1Char('/');
            folderTarget = true;
        }
        const PathResolver::Result r = resolver.resolve(folder, path);
        // As a server answers the address: a folder written with its "/" is
        // there when the folder is; without it, the server sends the
        // folder's index page, and without one nothing a browser can show.
        if (writtenAsFolder)
            exists = r.exists && r.isDir;
        else if (r.exists && r.isDir)
            exists = resolver.holdsIndexPage(r.path);
        else
            exists = r.exists && !folderTarget;
        out.file = r.path;
        out.isFolder = folderTarget;
        // A folder's own links resolve inside it; a file's resolve in the folder holding it.
        out.linkFolder = folderTarget ? r.path : folderPart(r.path);
        QString key = r.path;
        // The trailing "/" gives "sub" and "sub/" one key. A suffix keeps "a.htm#x" apart from
        // "a.htm".
        if (folderTarget && !key.endsWith(QLatin1Char('/')))
            key += QLatin1Char('/');
        out.key = key + suffix;
        // Shown as the page writes it ("b%E5t.htm", "x#y.htm"), with a "/"
        // after a bare name taken for a folder ("sub" is "sub/").
        out.text = target;
        if (folderTarget && suffix.isEmpty() && !target.endsWith(QLatin1Char('/'))
            && !target.endsWith(QLatin1Char('\\')))
            out.text += QLatin1Char('/');
        // Found only when letter case is ignored: a case-sensitive server
        // would not find it either, so say what the file is called.
        if (!exists && !r.caseOnlyMatch.isEmpty())
            out.text += QStringLiteral(" (heter ") + QDir(folder).relativeFilePath(r.caseOnlyMatch)
                        + QStringLiteral(" på disken)");
    }
    // Any "#" in the target gives the anchor picture, whether or not the file exists.
    if (target.contains(QLatin1Char('#')))
        out.image = AnchorImage;
    else
        out.image = exists ? FoundImage : MissingImage;
    return true;
}

// Clearing the resolver makes the next build read the folders again. The root is always index 0
// under RootKey, so a link with that key would be rejected.
void Model::init()
{
    m_nodes.clear();
    m_byKey.clear();
    m_resolver.clear();
    Node root;
    root.key = RootKey;
    root.text = RootKey;
    root.image = RootImage;
    m_nodes.append(root);
    m_byKey.insert(root.key, 0);
}

// A duplicate key anywhere in the tree returns -1 and adds nothing. parent is not range-checked
// here.
int Model::add(int parent, Node node)
{
    if (m_byKey.contains(node.key))
        return -1;
    node.parent = parent;
    const int index = int(m_nodes.size());
    m_byKey.insert(node.key, index);
    m_nodes.append(node);
    m_nodes[parent].children.append(index);
    return index;
}

int Model::addDocument(const QString &path, const QString &folder)
{
    // Returns the node with that key wherever it hangs, even a link node deeper in the tree.
    if (const int existing = find(path); existing >= 0)
        return existing;
    Node doc;
    doc.key = path;
    doc.text = fileNamePart(path);
    if (doc.text.isEmpty())
        doc.text = path;
    doc.image = FoundImage;
    // A caption that is no absolute path names no file.
    doc.file = QFileInfo(path).isAbsolute() ? path : QString();
    doc.linkFolder = folder;
    return add(0, doc);
}

int Model::addLinks(int parent, const QString &text)
{
    // An index outside the tree adds nothing.
    if (parent < 0 || parent >= count())
        return 0;
    const Node &from = m_nodes.at(parent);
    // Copied before the loop, because add appends to m_nodes, after which from may no longer refer
    // to the node.
    const QString folder = from.linkFolder;
    // A folder node's file is the folder, not a page, so its "#..." links key under the folder.
    const QString pageFile = from.isFolder ? QString() : from.file;
    int added = 0;
    for (const QString &target : linkTargets(text)) {
        Node n;
        if (!classify(target, pageFile, folder, showAllLinks, m_resolver, n))
            continue;
        if (add(parent, n) >= 0)
            ++added;
    }
    return added;
}

ReadResult readPageText(const QString &path, QString &text)
{
    // Cleared first, so any result but Ok leaves text empty. Any status other than Ok and Missing
    // is Failed.
    text.clear();
    const FileRead read = readRegularFile(path, MaxPageBytes);
    if (read.status == FileRead::Status::Missing)
        return ReadResult::Missing;
    if (read.status != FileRead::Status::Ok)
        return ReadResult::Failed;
    text = TextCodec::decodeDocument(read.bytes).text;
    return ReadResult::Ok;
}

} // namespace LinkTree
