#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The link structure of a document, without any widget: a scanner that finds
// the link targets of a page's text, a resolver that finds a target on disk,
// and the tree the link-structure page shows, built one level at a time.
namespace LinkTree {

// The node pictures, as the page's buttons read them back.
enum Image { RootImage = 1, FoundImage = 2, WebImage = 3, FtpImage = 4, MailImage = 5, MissingImage = 6, AnchorImage = 7 };

inline const QString RootKey = QStringLiteral("[DOKUMENT-STRUKTUR]");

// "frame src" when the page holds a FRAME tag that a browser finds (not in a
// comment or a script; an IFRAME is no frame), else "href": a frameset page
// lists its frames and nothing else.
QString linkKeyword(const QString &text);

// The next value of keyword (an attribute name; letter case does not count)
// at or after position: the attribute must be followed by "=", and its value
// is taken in double or single quotes, or unquoted up to a blank or ">",
// and given as the browser reads it (decodeAttributeValue: "v&auml;g.htm"
// is "väg.htm"). position moves past the value; false when no further
// value is found.
bool ParseLinkTarget(const QString &keyword, const QString &text, qsizetype &position, QString &target);

// Every link target of the text in order, as the browser reads it
// (pageAddresses): the frame sources of a frameset page, else the HREF of
// every tag and the inline-frame sources. Tags inside comments and scripts
// and a tag the text ends inside of hold none.
QStringList linkTargets(const QString &text);

// The scheme of an address ("http" for "http://x.se"): letters, digits and
// "+.-" before the first ":" that comes before any "/", "?" or "#"; empty for
// a local target.
QString schemeOf(const QString &target);

// Where an address of a page on a web server leads, as a browser there reads
// it (address as the browser reads the value; blanks at either end count for
// nothing). The link check and the link structure both go by it, so what one
// looks up the other shows as found or missing, and what one passes over the
// other does not call missing.
enum class Reach {
    // A file or folder from the page's folder on, or a place in the page
    // itself ("#top", "?a=b"): what the program can look up.
    Site,
    // From the server's root ("/dok.pdf", "\dok.pdf") or on another server
    // ("//example.com/a.gif"): outside what the program knows of the site.
    Server,
    // An address with a scheme a browser follows elsewhere ("http:", "mailto:", "data:").
    Elsewhere,
    // "file:" (any file: address) or a drive path ("C:\Bilder\bild.gif"):
    // a file of the computer the page was written on, which no browser
    // loads from a served page.
    ThisDisk,
};
Reach reachOf(const QString &address);

// Finds local files the way a case-sensitive web server would: every part of
// the path must be spelt as on disk. A path that exists only when letter case
// is ignored is not found; its spelling on disk is given beside it so the
// user can mend the link. Folder listings are read once per resolver, so one
// resolver serves a whole build.
class PathResolver {
public:
    struct Result {
        QString path;        // absolute and cleaned, as written
        bool exists = false;
        bool isDir = false;
        // Not found, but there when letter case is ignored: that path as it is spelt on disk.
        QString caseOnlyMatch;
    };
    // Forgets what was read: the next look-ups read the folders again.
    void clear() { m_listings.clear(); }
    // relative is read against folder; a leading "/" counts as the folder itself.
    Result resolve(const QString &folder, const QString &relative);
    // True when the folder holds at least one file.
    bool holdsFile(const QString &folder);
    // True when the folder holds a page a web server answers the folder's
    // address with: "index.htm" or "index.html", spelt exactly so.
    bool holdsIndexPage(const QString &folder);

private:
    Result resolveParts(const QString &folder, const QString &relative, bool ignoreCase);
    struct Entry {
        QString name;
        bool isDir = false;
    };
    struct Listing {
        bool readable = false;
        QHash<QString, bool> exact;        // name on disk -> is a folder
        QHash<QString, Entry> byLower;     // lower-case name -> the first entry of that spelling
        bool hasFile = false;
    };
    const Listing &listing(const QString &folder);
    QHash<QString, Listing> m_listings;
};

struct Node {
    QString key;       // unique in the tree: an absolute path (with "#..." or "?..."), or the address itself
    QString text;      // as shown: the target as written, with the spelling on disk when only letter case differs
    int image = 0;
    QString file;      // the local file or folder the node names; empty for web, ftp and e-mail links
    bool isFolder = false;
    QString linkFolder; // the folder the node's own links resolve against
    int parent = -1;
    QList<int> children;
};

// One link of the page pageFile (empty for a page never saved), whose links
// resolve against folder; false when such a link is never listed. Read by
// reachOf: a "file:" address or a drive path is always listed, as missing;
// one from the server's root or another server is listed, like a web
// address, only with all links shown, since no file here answers it. A local
// target is looked up by the file the browser asks for (addressPath:
// "#..." and "?..." cut off, "%xx" decoded); one whose last part has no dot
// names a folder. As a server answers: a target ending in "/" is found when
// the folder is there; one without "/" when the file is there, or a folder
// holding an index page (holdsIndexPage), which the server sends for it.
bool classify(const QString &target, const QString &pageFile, const QString &folder, bool showAllLinks,
              PathResolver &resolver, Node &out);

// The tree: node 0 is the root, every other node hangs under one parent.
class Model {
public:
    Model() { init(); }
    // Only the root left.
    void init();
    // The document's node under the root (the one already there when its key
    // is). Its links resolve against folder (for a page never saved, whose
    // caption is no path, the working folder).
    int addDocument(const QString &path, const QString &folder);
    // Adds a node under parent for every link of text that is not in the tree
    // yet; links resolve against the folder of the parent's file. Returns the
    // number of nodes added.
    int addLinks(int parent, const QString &text);

    bool showAllLinks = false;

    int count() const { return int(m_nodes.size()); }
    const Node &node(int index) const { return m_nodes.at(index); }
    int find(const QString &key) const { return m_byKey.value(key, -1); }
    // Folders are read from disk once per model until init().
    PathResolver &resolver() { return m_resolver; }

private:
    int add(int parent, Node node);
    QList<Node> m_nodes;
    QHash<QString, int> m_byKey;
    PathResolver m_resolver;
};

// The text of a linked local file, read whole (UTF-8 when it is valid UTF-8
// with a multi-byte sequence, else Windows-1252).
enum class ReadResult { Ok, Missing, Failed };
ReadResult readPageText(const QString &path, QString &text);

} // namespace LinkTree
