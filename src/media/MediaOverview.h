#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What the picture and sound overviews find in a document, as pure
// functions. Only the document's own text is read, as a browser reads it
// (pageAddresses): the pictures are the SRC of every IMG tag and each
// candidate of a SRCSET, the sounds the SRC of every BGSOUND tag, however
// the tag is written (attributes in any order, quoted either way or not at
// all, any letter case); tags inside comments and scripts, and a tag the
// text ends inside of, name nothing. A name is the address as the page
// writes it. Names are resolved against the document's folder, never the
// program's current folder.
namespace MediaOverview {

enum class Kind { Pictures, Sounds };

// Every name in text order, repeats included.
QStringList references(const QString &text, Kind kind);

// The file a name as written refers to in the document's folder, read as
// the browser reads it (attributeAddressPath: "b&aring;t.gif" is "båt.gif",
// "%20" a blank, "#..." and "?..." cut off); absolute names stand for
// themselves; the empty text for an address with a scheme ("http://...")
// and, with no folder (a document never saved), for every relative name.
QString resolve(const QString &folder, const QString &name);

// The remarks after a name in the tree.
inline const QString MissingRemark = QStringLiteral(" (fil saknas...)");
inline const QString RepeatRemark = QStringLiteral(" (används redan)");

// A name as the tree shows it: the file's own name, as the browser reads
// the address ("100%25%20r&ouml;d.gif" is "100% röd.gif", "nr%20%237.gif"
// is "nr #7.gif", "#..." and "?..." left out); an address with a scheme,
// or one whose escapes stand for no text, as it is written.
QString shownName(const QString &written);

struct Node {
    QString name;         // as written in the tag: what "Gå till" and the lookups use
    QString label;        // the name as shown and its remark
    int picture = 0;      // image-list number; 0 for none
    bool repeat = false;  // a sound listed again
    qint64 bytes = 0;     // size of the file on disk, 0 when missing
};
// The tree's children: pictures once each, with the missing-file remark
// when the file is not in the folder; sounds as often as they are used,
// each repeat marked.
QList<Node> nodes(const QString &text, Kind kind, const QString &folder);

// Image-list picture of a name: pictures 3 JPEG, 2 GIF; sounds 2 WAV, 3 MIDI,
// 4 AU; 0 for anything else. The document itself is 1.
int pictureNumber(const QString &name, Kind kind);

// The name of a node's label without its remark.
QString nameOfLabel(const QString &label);

// The window's caption while it lists count files.
QString caption(int count, Kind kind);

// The transfer time over a modem: 6 seconds per 10,000 bytes at 14,400
// bit/s (factor 6), 3 at 28,800 (factor 3), in whole seconds followed by
// " sek"; no digits when it rounds to 0.
QString modemTime(qint64 bytes, int factor);

// Where the first tag that names the file stands (a tag references() reads
// the name from, the name as it is written), from its "<" to its ">"
// included; nothing when no tag names it.
struct Span {
    int start = 0;
    int length = 0;
};
std::optional<Span> findTag(const QString &text, Kind kind, const QString &name);

} // namespace MediaOverview
