#pragma once
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "documents/LinkTree.h"

// Gathering the files of a publication: a saved document, the documents its
// frame links and hyperlinks lead to (followed to any depth), and the
// pictures, films, sounds and documents the tags of each reached document
// name. No windows here: the publication list window shows what this finds.
namespace Publication {

// The three lists of a publication.
enum class ListKind { Documents = 0, Pictures = 1, Sounds = 2 };
constexpr int ListCount = 3;

// The list a file belongs to by its extension (any case): pictures and films
// (".gif", ".jpg", ".jpeg", ".png", ".svg", ".webp", ".ico", ".avi", ".mp4"
// ...), sounds (".wav", ".mid", ".au", ".mp3", ".ogg" ...), documents
// (".htm", ".html") with the style sheets and scripts they load (".css",
// ".js"); nothing for any other file.
std::optional<ListKind> kindOfFile(const QString &path);
// The extensions (lower case, without the dot) that kindOfFile puts into a list.
QStringList extensionsOf(ListKind kind);

// A web page: ".htm", ".html", ".shtml", ".xhtml".
bool isPage(const QString &path);
// A style sheet: ".css".
bool isStyleSheet(const QString &path);

// The page a web server answers a folder's address with: the first of
// "index.htm", "index.html", "default.htm", "default.html" the folder holds,
// spelt exactly so; empty when it holds none.
QString folderIndexPage(const QString &folder);
const QStringList &folderIndexNames();

// The attributes whose value is an address a browser loads or follows:
// HREF, SRC, BACKGROUND, LOWSRC, DYNSRC, DATA, ACTION and POSTER
// (isFileAddressAttribute; name lower-cased).
bool isAddressAttribute(const QString &name);

// One attribute of a tag: its name lower-cased and its value as the
// browser reads it, without quotes and its character references decoded.
struct Attribute {
    QString name;
    QString value;
    bool operator==(const Attribute &) const = default;
};
// The attributes of a tag's inner text (the text between "<" and ">"):
// name="value", name='value', name=value, with or without blanks around "=",
// read by the one reader of attribute values (readTagAttributes).
QList<Attribute> tagAttributes(const QString &inner);

// A value that leads off the local disk: any scheme ("http:", "https:",
// "mailto:", "ftp:", "javascript:", "file:" ...) or another server's
// "//name/..." (not "///..." nor "//home/...", which are paths of this disk).
bool isExternal(const QString &value);

// A value that names a place on this computer's own disk, which no copy can
// make work on a server: "file:", a drive ("C:\..."), a network share
// ("\\server\..."), a full path after three slashes ("///home/..."), or a
// path from the disk's root after one or two slashes ("/home/...",
// "//home/...") whose first folder is one of the disk's and not one of the
// site's (siteFolder).
bool isLocalDiskAddress(const QString &value, const QString &siteFolder);

// Calls f with the inner text of every tag of text, in order (a ">" inside a
// quoted value does not end the tag). A "<" with no ">" after it makes the
// rest of the text the last tag.
void forEachTag(const QString &text, const std::function<void(QStringView inner)> &f);

// The addresses a style sheet's text loads, in order: every url(...) and
// every @import "...", with CSS escapes read and comments passed over.
QStringList styleSheetAddresses(const QString &css);
// The addresses of a srcset value ("a.png 1x, b.png 2x"), without their
// width or density.
QStringList srcsetAddresses(const QString &value);
// Every value of a page that may name a file, with its attribute's name
// (lower-cased) and whether a browser loads or follows it (address): each
// value of the page's tags, but a srcset's addresses one by one and, for a
// style attribute and a <style> block (both named "style"), the addresses
// of their style sheet text, and for a META refresh the address of its
// CONTENT (refreshAddress). End tags and comments name nothing.
void forEachPageValue(const QString &text,
                      const std::function<void(const QString &name, const QString &value, bool address)> &f);

// The text of a page with some of its addresses changed. replace is asked
// about each value forEachPageValue reports that may name a file (each
// address, and any other value with a "."), as the browser reads it (a
// style attribute's and a srcset's text decoded before it is taken apart),
// and whether a browser loads or follows it; it answers with the new address for the
// file, or nothing to leave the value alone. The value's own fragment or
// query ("#...", "?...") stays behind the new address. Each new address is
// written as a browser will read it: the attribute's whole new value
// between double quotes (quotedValue), never quoted twice, in a srcset
// with its blanks and commas escaped, in style
// sheet text as a url() with CSS escapes. Nothing else of the text changes.
QString replacePageAddresses(const QString &text,
                             const std::function<std::optional<QString>(const QString &value, bool address)> &replace);
// The same for the addresses of a style sheet's text (styleSheetAddresses);
// an @import's string becomes a url().
QString replaceStyleSheetAddresses(const QString &css,
                                   const std::function<std::optional<QString>(const QString &address)> &replace);

// The text of a page on disk, decoded as documents are; nothing when it
// cannot be read.
std::optional<QString> readPageText(const QString &path);

// The file a link value (as the browser reads it: tagAttributes,
// forEachPageValue) names, for a document in folder: its file part as the
// browser asks for it (addressPath: anchor and query cut off, "%xx"
// decoded, "\" read as "/"), "../" climbing from the
// folder, a leading "/" counted from siteFolder; a folder's address names
// the page a server answers it with (folderIndexPage). Empty for an
// external value, one on the computer's own disk (isLocalDiskAddress), a
// folder without such a page, or one that names no file (an anchor of the
// same page).
QString UrlToLocalPath(const QString &value, const QString &folder, const QString &siteFolder);

// True when path lies inside the site's folder tree.
bool isInside(const QString &path, const QString &siteFolder);

// Where files really lie: every symbolic link on the way followed, each
// folder looked up once, so that checking many files of few folders costs a
// look-up per file, not one per folder of its path.
class RealPaths {
public:
    // The absolute path with its symbolic links followed. For a path that
    // is not there, the real path of the nearest folder above it that is,
    // followed by the rest as written.
    QString of(const QString &path);
    // Whether the way to path passes a symbolic link that leads back to a
    // folder the way has already passed through (the folder the link lies
    // in, or one above it): an address that goes round a loop of links.
    bool leadsBack(const QString &path);

private:
    QString folder(const QString &cleanFolder);
    QHash<QString, QString> m_folders;
};

// Documents whose links are followed: web pages (isPage) and the other
// kinds of file the program opens as documents (".asp", ".cgi", ".sh", ".txt").
bool isFollowedDocument(const QString &path);

class Collector {
public:
    // siteFolder: the folder of the published document; files outside it
    // are collected but flagged.
    explicit Collector(const QString &siteFolder);

    // Called before each linked document or style sheet is read, and now
    // and then while a long one is taken apart, with its path. Returning
    // false stops the walk, for good.
    std::function<bool(const QString &path)> progress;
    // True once progress stopped the walk.
    bool stopped() const { return m_stopped; }

    // The walk from a saved document whose text is given: the document
    // itself, every document reached through its frame links and hyperlinks
    // (links resolved against the folder of the document that holds them),
    // and the files every reached document names. False when progress
    // stopped it. A page of the site reached by two paths (a symbolic link
    // of the site) is listed and followed at both, each path once; a path
    // that goes round a loop of links (leadsBack) is listed with the files
    // it names but not followed further, once the page was followed from
    // another path. A page from outside the site is
    // known by where it really lies (RealPaths) and followed once.
    bool ScanDocLinks(const QString &documentPath, const QString &documentText);

    // One file read from disk and scanned one level deep (no links
    // followed): the files its tags name join the lists, those of a known
    // kind (kindOfFile) by any attribute, whether they exist or not (the
    // copy reports a missing one), any other file by an address when it
    // exists (into the documents list). A style sheet, this one or one that
    // joins the lists, is read for the files it loads, and so on through
    // its @imports, each read once, however deep they go or however they
    // loop. False when the file could not be read.
    bool CollectDocFiles(const QString &path);
    // The same for a text already read, held by a file at holderPath.
    void collectTextFiles(const QString &holderPath, const QString &text);

    // Adds a path to a list unless the list has it (exact text), a list
    // has it in another spelling of the same path, or, for a file that
    // really lies outside the site, a list has it by another path. A file
    // of the site reached through a symbolic link of the site is listed at
    // each place, as it is published at each. True when added.
    bool AddExportListItem(ListKind kind, const QString &path);
    // Forgets an entry, so it can be added again.
    void remove(ListKind kind, const QString &path);
    bool contains(ListKind kind, const QString &path) const;

    // Every entry of a list, in the order found.
    QStringList entries(ListKind kind) const;
    // The entries added since the last call, in the order found, with their list.
    QList<std::pair<ListKind, QString>> takeNew();
    int count(ListKind kind) const;

    QString siteFolder() const { return m_site; }
    // Whether the file really lies outside the site's folder: a symbolic
    // link inside the site that leads out of it counts as outside.
    bool isOutside(const QString &path) const;
    // The pages and style sheets that were not read because they are
    // larger than a file read whole may be (kMaxReadBytes), in the order
    // met: the files only they name are not collected.
    QStringList tooBig() const { return m_tooBig; }
    // The page or style sheet whose tag or rule named a listed file first;
    // empty for the start page and files added by hand.
    QString namedBy(const QString &path) const { return m_namedBy.value(path); }

private:
    // The links of a text to follow: frame sources and hyperlinks.
    QStringList linksOf(const QString &text, const QString &folder) const;
    // Adds a file found by an address in holder; a style sheet waits to be read.
    void addFound(ListKind kind, const QString &path, const QString &holder);
    // Adds the file a value in the file holder names, by its kind.
    void addNamed(const QString &value, bool address, const QString &holder);
    // Reads one style sheet; those it imports wait their turn. False when
    // it could not be read.
    bool readStyleSheet(const QString &path);
    // Reads the style sheets that wait, one after the other. False when
    // progress stopped it.
    bool readWaitingStyleSheets();
    // Asks progress whether to go on.
    bool keepGoing(const QString &path);
    // The text of a page or style sheet; one too big to read is noted.
    std::optional<QString> readText(const QString &path);

    QString m_site;
    mutable RealPaths m_real;
    QString m_realSite;
    LinkTree::PathResolver m_resolver;
    QSet<QString> m_sheetsRead;   // by real path
    QStringList m_sheetsWaiting;
    qsizetype m_nextSheet = 0;
    QSet<QString> m_sets[ListCount];
    QStringList m_lists[ListCount];
    // What makes two paths one entry: where a file from outside really
    // lies, the cleaned path of one of the site.
    static QString listedKey(const QString &path, const QString &real, bool outside);
    QHash<QString, QString> m_listed;   // listedKey -> listed path
    QSet<QString> m_outside;                  // listed paths that lie outside, found when listed
    QHash<QString, QString> m_namedBy;
    QList<std::pair<ListKind, QString>> m_new;
    bool m_stopped = false;
    QStringList m_tooBig;
    QSet<QString> m_tooBigSeen;
};

} // namespace Publication
