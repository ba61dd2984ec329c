#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The two checks over a document's text: the broken-link check (local
// files a page names missing from the document's folder) and the code
// check (tags missing from the reference list "sys/refkoder.dat", which the
// user may add to it and, as marker lines, to the code library "koder.ini").
// The text work is here as plain functions; CheckBrokenLinks and
// GranskaHtmlCodes (SiteServices.h) put them to work on a document window.
namespace DocChecks {

// One tag of the walk: the position of its "<" and the text after it up to
// the first ">" (to the end of the text when no ">" follows: closed false).
// A tag always ends at the first ">", even when another "<" comes first.
struct Tag {
    int pos = 0;
    QString content;
    bool closed = true;
};
QList<Tag> walkTags(const QString &text);

// An address of a page that the link check looks up.
struct CheckedLink {
    int pos = 0;          // the "<" of the tag it stands in (for a STYLE element's content, of its start tag)
    QString content;      // that tag's content, between its brackets
    QString value;        // what names the address as written: an attribute's value, or a url() or @import of a STYLE element
    QString address;      // the address as the browser reads it
    QString path;         // the file looked for
    bool found = false;
    QString caseOnlyMatch; // not found, but there in another letter case: its path on disk
    // What a broken address underlines in the text: the tag's content, or
    // for an address in a STYLE element its url(...) or @import string.
    int markStart = 0;
    int markLength = 0;
};
// Every address of a file in the text that the check looks up, each with the
// file it names in folder and whether that file is there. The addresses are
// those a browser loads or follows (pageAddresses): every attribute that
// names a file (isFileAddressAttribute: HREF, SRC, ACTION, POSTER, ...),
// every candidate of a SRCSET, the address of a META refresh and each url()
// and @import of STYLE attributes and elements, in the tags a browser finds,
// whatever the attribute order and quoting. Where an address leads is read
// as the link structure reads it (LinkTree::reachOf). Passed over: an
// address with a scheme ("http:"), and one from the server's root ("/..."
// or "//..."), which lies outside what the program knows of the site, and
// one of only "#..." or "?...". A "file:" address or a drive path
// ("C:\Bilder\bild.gif") names the writer's own disk: a browser on the web
// loads nothing from there, so it is broken. A value is looked
// up as the browser reads it: "b&aring;t.gif" is "båt.gif", "#..." and
// "?..." are left out, "%xx" decoded, and "/" or "\" separate folders below
// folder. An address ending in "/", "." or ".." names a folder, which must
// be there; any other a file, or a folder holding an index page
// ("index.htm", "index.html"), which a server sends for it. A name must be
// spelt as on disk, as a case-sensitive web server wants it (caseOnlyMatch
// names the file when only letter case differs).
QList<CheckedLink> checkLinks(const QString &text, const QString &folder);
// Those of them that are missing.
QList<CheckedLink> brokenLinks(const QString &text, const QString &folder);
// The lines the broken-link message adds for links that name a file in the
// wrong letter case: each such value with the file's name on disk
// (relative to folder); empty when there is none.
QString caseOnlyNote(const QList<CheckedLink> &broken, const QString &folder);

// The absolute address of a link tag's content that the case check looks
// at: from "http://" up to the next double quote (or the content's end);
// empty when the content is no such link.
QString linkCaseAddress(const QString &content);
// The address holds a capital letter A to Z (national capitals do not count).
bool hasAsciiCapital(const QString &address);

// A tag (brackets included, in any case) is known: a comment or document
// type declaration, or it contains one of the reference codes (each trimmed,
// empty ones skipped), letter case ignored. A line break inside the tag
// counts as a blank.
bool isKnownCode(const QString &tag, const QStringList &referenceLines);
// What a tag unknown to the reference list adds to it: the tag up to and
// including its first "=", or the whole tag; line breaks become blanks so
// the code stays one line of the file.
QString codeToAdd(const QString &selectedTag);
// The marker line that puts a code into the code library.
QString libraryMarkerLine(const QString &code);

// Appends one line to an existing data file, keeping what is there: a last
// line without its line break gets one first, the file's encoding and line
// breaks are kept (Windows-1252 turns to UTF-8 only when the line needs it).
// False when the file is missing or could not be read or written.
bool appendDataLine(const QString &path, const QString &line);

} // namespace DocChecks

// The reference test of the code check: reads "sys/refkoder.dat" each time,
// so a code added during a check counts at once.
bool IsKnownHtmlCode(const QString &tag);
// Warns about capitals in the absolute address of a link tag's content.
void ChkLinkCase(const QString &content);

// The command "Brutna länkar".
void registerDocumentCheckCommands();
