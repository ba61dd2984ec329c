#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QGroupBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The ready links of the link dialog: the own link list "urls.ini" in the
// installation folder (one "address=description" line per link) and links
// read from HTML files such as a browser's exported bookmarks. Pure text
// work, so it can be checked without a window.
namespace OwnLinks {

// The small icon of an entry, which tells where it came from.
enum Source { Explorer = 1, HtmlFile = 2, OwnList = 3 };

struct Entry {
    QString description;
    QString address;
    int source = OwnList;
    bool operator==(const Entry &) const = default;
};

QString listPath();   // the installation folder's "urls.ini"

// A line of the own list: split at its first "=", address before it,
// description after it (which may hold "=" itself). Nothing for an empty
// line or one without "=".
std::optional<Entry> parseOwnLine(const QString &line);
QList<Entry> parseOwnList(const QStringList &lines);
// The line that "Spara" appends: the address whole, "=", the description.
QString ownLine(const QString &address, const QString &description);

struct ListRead {
    enum class Status { Ok, Missing, Unreadable };
    Status status = Status::Missing;
    QList<Entry> entries;
};
ListRead readOwnList(const QString &path);
// Appends one line, creating the file when it is missing; the lines already
// there are kept byte for byte. False, with the reason, when it fails.
bool appendOwnLink(const QString &path, const QString &address, const QString &description,
                   QString *why = nullptr);

// A link of one line of an HTML file: the address from the line's quoted
// parts (the HREF value when it is an http:// or https:// address, else the
// last quoted part holding one), the description from the text that ends in
// "</A". Nothing unless both are found.
std::optional<Entry> parseBookmarkLine(const QString &line);
QList<Entry> parseBookmarkLines(const QStringList &lines);
// The entries of one Internet shortcut file: one per line that holds "url"
// in any case, named after the file up to its first "."; the address is what
// follows the line's first "=".
QList<Entry> parseFavorite(const QString &fileName, const QStringList &lines);
// The entries of every file of the folder (no subfolders), by file name;
// none when the folder is missing. A file that cannot be read adds nothing.
QList<Entry> readFavorites(const QString &folder);

} // namespace OwnLinks

// The link list of the link dialog with the buttons that fill it: the own
// list (read, save the dialog's link, edit in a text editor), another HTML
// file, and the two browser imports. The dialog embeds it, tells it where
// its address and description boxes are (setLinkSource) and takes a click
// on an entry from entryClicked. Entries are only added, except that the own
// list's entries always show the file as it is now, once.
class OwnLinkList : public QWidget {
    Q_OBJECT
public:
    explicit OwnLinkList(QWidget *parent = nullptr);

    // The link that "Spara" stores: the dialog's address box (Url) and
    // description box (Adress).
    struct Link {
        QString address;
        QString description;
    };
    void setLinkSource(std::function<Link()> source) { m_source = std::move(source); }

    QGroupBox *Frame = nullptr;             // "Länklistor"
    QTreeWidget *ListView1 = nullptr;       // "Beskrivning", "Adress"
    QPushButton *Command1 = nullptr;        // "Välj annan fil"
    QPushButton *NetscapeButt = nullptr;
    QPushButton *IexploreButt = nullptr;
    QPushButton *SSCommand2 = nullptr;      // the own list
    QPushButton *Command3D1 = nullptr;      // "Spara"
    QPushButton *Command3D3 = nullptr;      // "Ändra"

    QList<OwnLinks::Entry> entries() const;
    // Where the Internet Explorer favourites would be.
    static QString favoritesFolder();

    void LoadUrlList();
    void Command3D1_Click();
    void Command3D3_Click();
    void SSCommand2_Click();
    void Command1_Click();
    void NetscapeButt_Click();
    void IexploreButt_Click();
    void ListView1_ColumnClick(int column);
    void GetBookmarkManual();
    // The open dialog for a bookmark file; the path, or empty on Cancel.
    static QString GetProj(const QString &startFolder, const QString &fileName);

Q_SIGNALS:
    void entryClicked(const QString &description, const QString &address);

private:
    void addEntries(const QList<OwnLinks::Entry> &list);
    // Reads the links of an HTML file; false when it could not be read.
    bool readLinksFrom(const QString &path);
    std::function<Link()> m_source;
};
