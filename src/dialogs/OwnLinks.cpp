/*
 * Reads and appends the own link file of "address=description" lines, parses links out of HTML
 * bookmark lines and shortcut files, and shows them all in one two-column list widget. Each row
 * keeps its Source in column 0's UserRole, which picks its icon and tells LoadUrlList which rows
 * to replace. The buttons add rows from the own list, another HTML file, Netscape's bookmark file
 * or Internet Explorer's typed URLs and favourites. "Spara" appends the dialog's link and reloads.
 * Chosen file paths are remembered in the settings' "Default" section, and a click on a row
 * reaches the dialog through entryClicked.
 */
#include "OwnLinks.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/base/AppState.h"
#include "core/base/Helpers.h"
#include "core/pickers/Pickers.h"
#include "core/base/PlainTextEditor.h"
#include "platform/AppPaths.h"
#include "platform/BusyCursor.h"
#include "platform/Controls.h"
#include "platform/SafeRead.h"
#include "platform/SafeWrite.h"
#include "platform/Services.h"
#include "platform/TextCodec.h"

// ---------------------------------------------------------------------------
// Text work

namespace OwnLinks {

QString listPath()
{
    return AppPaths::path(QStringLiteral("urls.ini"));
}

std::optional<Entry> parseOwnLine(const QString &line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (line.isEmpty() || eq < 0 || !TextCodec::isTextLine(line))
        return std::nullopt;
    return Entry{line.mid(eq + 1), line.left(eq), OwnList};
}

QList<Entry> parseOwnList(const QStringList &lines)
{
    QList<Entry> list;
    for (const QString &line : lines)
        if (const std::optional<Entry> e = parseOwnLine(line))
            list << *e;
    return list;
}

QString ownLine(const QString &address, const QString &description)
{
    return address + QLatin1Char('=') + description;
}

// A missing file leaves the default status Missing with no entries. Status Unreadable is kept for
// a file that exists but whose lines could not be read.
ListRead readOwnList(const QString &path)
{
    ListRead r;
    if (!QFileInfo::exists(path))
        return r;
    const std::optional<QStringList> lines = TextCodec::readDataLines(path);
    if (!lines) {
        r.status = ListRead::Status::Unreadable;
        return r;
    }
    r.status = ListRead::Status::Ok;
    r.entries = parseOwnList(*lines);
    return r;
}

bool appendOwnLink(const QString &path, const QString &address, const QString &description, QString *why)
{
    // The file's bytes and encoding are read first so that the old lines can be kept as they are.
    // A new file starts as Windows-1252.
    QByteArray bytes;
    TextCodec::Encoding encoding = TextCodec::Encoding::Windows1252;
    if (QFileInfo::exists(path)) {
        const FileRead f = readRegularFile(path);
        if (f.status != FileRead::Status::Ok) {
            // Rewriting a file that could not be read whole would lose its links.
            if (why)
                *why = f.status == FileRead::Status::Failed ? fileErrorText(f.error)
                                                             : QStringLiteral("filen kunde inte läsas");
            return false;
        }
        bytes = f.bytes;
        encoding = TextCodec::decodeText(bytes).encoding;
        // Without this, the new line would be glued onto the file's last line.
        if (!bytes.isEmpty() && !bytes.endsWith('\n') && !bytes.endsWith('\r'))
            bytes += "\r\n";
    }
    const QString line = ownLine(address, description) + QStringLiteral("\r\n");
    bool fits = true;
    QByteArray added = encoding == TextCodec::Encoding::Utf8 ? line.toUtf8() : TextCodec::encodeCp1252(line, &fits);
    // A letter the file's encoding cannot hold, or bytes that would read back
    // as other letters: the whole file is written anew.
    const QString before = TextCodec::decodeText(bytes).text;
    // Compares the decoded text of old bytes plus new bytes with the old text plus the line. Any
    // difference, however the detected encoding or the bytes cause it, sends the whole text
    // through encodeText instead of appending.
    if (!fits || TextCodec::decodeText(bytes + added).text != before + line)
        return writeFileAtomically(path, TextCodec::encodeText(before + line), why);
    return writeFileAtomically(path, bytes + added, why);
}

std::optional<Entry> parseBookmarkLine(const QString &line)
{
    // A line of binary data in a damaged file is no bookmark.
    if (line.isEmpty() || !TextCodec::isTextLine(line))
        return std::nullopt;
    QString address, hrefAddress;
    const QStringList quoted = line.split(QLatin1Char('"'));
    for (qsizetype i = 0; i < quoted.size(); ++i) {
        const QString &part = quoted.at(i);
        qsizetype scheme = part.indexOf(QLatin1String("http://"));
        const qsizetype secure = part.indexOf(QLatin1String("https://"));
        if (scheme < 0 || (secure >= 0 && secure < scheme))
            scheme = secure;
        if (scheme < 0)
            continue;
        address = part.mid(scheme);
        // The link's own address, not an icon's or another attribute's.
        if (i > 0 && quoted.at(i - 1).trimmed().endsWith(QLatin1String("HREF="), Qt::CaseInsensitive)
            && hrefAddress.isEmpty())
            hrefAddress = address;
    }
    if (!hrefAddress.isEmpty())
        address = hrefAddress;
    QString description;
    // The part before the closing tag's '>' ends in "</A". Dropping its last three characters
    // leaves the link text, "X" in the example. The match is case-sensitive, so a line with "</a"
    // gets no description and no entry.
    for (const QString &part : line.split(QLatin1Char('>'))) {
        if (part.contains(QLatin1String("</A")))
            description = part.chopped(3);
        // Drops a trailing "</a>" in any case, for an address taken from text outside quotes.
        if (address.toLower().endsWith(QLatin1String("</a>")))
            address.chop(4);
    }
    if (address.isEmpty() || description.isEmpty())
        return std::nullopt;
    return Entry{description, address, HtmlFile};
}

QList<Entry> parseBookmarkLines(const QStringList &lines)
{
    QList<Entry> list;
    for (const QString &line : lines)
        if (const std::optional<Entry> e = parseBookmarkLine(line))
            list << *e;
    return list;
}

QList<Entry> parseFavorite(const QString &fileName, const QStringList &lines)
{
    QList<Entry> list;
    // The name is cut at the first dot, so "Min.sida.url" is listed as "Min". A file name without
    // a dot gives no entries at all.
    const qsizetype dot = fileName.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return list;
    for (const QString &line : lines) {
        if (!line.contains(QLatin1String("url"), Qt::CaseInsensitive))
            continue;
        Entry e{fileName.left(dot), QString(), Explorer};
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0)
            e.address = line.mid(eq + 1);
        list << e;
    }
    return list;
}

QList<Entry> readFavorites(const QString &folder)
{
    QList<Entry> list;
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return list;
    // Only plain files, sorted by name. A file whose lines cannot be read is skipped without
    // notice.
    for (const QFileInfo &f : dir.entryInfoList(QDir::Files, QDir::Name)) {
        const std::optional<QStringList> lines = TextCodec::readDataLines(f.filePath());
        if (lines)
            list << parseFavorite(f.fileName(), *lines);
    }
    return list;
}

} // namespace OwnLinks

// ---------------------------------------------------------------------------
// The list and its buttons

namespace {

const QString DefaultSection = QStringLiteral("Default");
const QString AppTitle = QStringLiteral("Orbelune");

// The same standard icons as the three source buttons. OwnList and any other value fall through to
// the home folder icon.
QIcon sourceIcon(const QWidget *w, int source)
{
    switch (source) {
    case OwnLinks::Explorer:
        return w->style()->standardIcon(QStyle::SP_DriveNetIcon);
    case OwnLinks::HtmlFile:
        return w->style()->standardIcon(QStyle::SP_FileIcon);
    default:
        break;
    }
    return w->style()->standardIcon(QStyle::SP_DirHomeIcon);
}

// Programs that edit a plain text file, the desktop's first.
const QStringList TextEditors{QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"), QStringLiteral("mousepad"),
                              QStringLiteral("kate"),              QStringLiteral("kwrite"), QStringLiteral("pluma"),
                              QStringLiteral("xed"),               QStringLiteral("featherpad"), QStringLiteral("leafpad")};

} // namespace

OwnLinkList::OwnLinkList(QWidget *parent)
    : QWidget(parent)
{
    Frame = new QGroupBox(QStringLiteral("Länklistor"), this);
    Command1 = makeButton(QStringLiteral("Välj annan fil"),
                          QStringLiteral("Välj en annan HTM-fil med sparade länkar, t ex \"bookmark.htm\"..."), Frame);
    NetscapeButt = makeButton(QString(), QStringLiteral("Läs in sparade bokmärken från Netscape Navigator..."), Frame);
    NetscapeButt->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    IexploreButt = makeButton(QString(), QStringLiteral("Läs in inskrivna länkar samt sparade bokmärken från IExplorer..."),
                              Frame);
    IexploreButt->setIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
    SSCommand2 = makeButton(QString(), QStringLiteral("Läs in egna sparade länkar från listan..."), Frame);
    SSCommand2->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
    auto *sources = new QHBoxLayout(Frame);
    sources->addWidget(SSCommand2);
    sources->addWidget(NetscapeButt);
    sources->addWidget(IexploreButt);
    sources->addWidget(Command1);
    sources->addStretch(1);
    sources->setContentsMargins(0, 4, 0, 0);

    ListView1 = new QTreeWidget(this);
    ListView1->setColumnCount(2);
    ListView1->setHeaderLabels({QStringLiteral("Beskrivning"), QStringLiteral("Adress")});
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    // Without clickable sections, sectionClicked never reaches ListView1_ColumnClick.
    ListView1->header()->setSectionsClickable(true);
    ListView1->setMinimumHeight(120);
    // A description reads as a phrase: room for one beside the address.
    ListView1->setColumnWidth(0, 240);

    Command3D1 = makeButton(QStringLiteral("Spara"), QStringLiteral("Spara aktuell länk i egen länklista..."), this);
    Command3D3 = makeButton(QStringLiteral("Ändra"), QStringLiteral("Ändra länkar i egen lista"), this);
    auto *own = new QVBoxLayout;
    own->addWidget(Command3D1);
    own->addWidget(Command3D3);
    own->addStretch(1);
    auto *listRow = new QHBoxLayout;
    listRow->addWidget(ListView1, 1);
    listRow->addLayout(own);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The source buttons sit below the list, at its left, where the link
    // dialog's hint sends the user.
    layout->addLayout(listRow, 1);
    layout->addWidget(Frame);

    connect(Command1, &QPushButton::clicked, this, &OwnLinkList::Command1_Click);
    connect(NetscapeButt, &QPushButton::clicked, this, &OwnLinkList::NetscapeButt_Click);
    connect(IexploreButt, &QPushButton::clicked, this, &OwnLinkList::IexploreButt_Click);
    connect(SSCommand2, &QPushButton::clicked, this, &OwnLinkList::SSCommand2_Click);
    connect(Command3D1, &QPushButton::clicked, this, &OwnLinkList::Command3D1_Click);
    connect(Command3D3, &QPushButton::clicked, this, &OwnLinkList::Command3D3_Click);
    connect(ListView1->header(), &QHeaderView::sectionClicked, this, &OwnLinkList::ListView1_ColumnClick);
    // Column 0 holds the description and column 1 the address, in the order entryClicked declares
    // them.
    connect(ListView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item, int) {
        if (item)
            Q_EMIT entryClicked(item->text(0), item->text(1));
    });
}

QList<OwnLinks::Entry> OwnLinkList::entries() const
{
    QList<OwnLinks::Entry> list;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = ListView1->topLevelItem(i);
        // The source comes from the UserRole that addEntries sets. A row made any other way reads
        // 0 there.
        list << OwnLinks::Entry{item->text(0), item->text(1), item->data(0, Qt::UserRole).toInt()};
    }
    return list;
}

QString OwnLinkList::favoritesFolder()
{
    // The folder name is appended directly, with no separator added here.
    return GetWindowsDir() + QStringLiteral("favoriter");
}

// Appends at the end without checking for duplicates. The stored source is what entries() and
// LoadUrlList read back.
void OwnLinkList::addEntries(const QList<OwnLinks::Entry> &list)
{
    for (const OwnLinks::Entry &e : list) {
        auto *item = new QTreeWidgetItem(ListView1, {e.description, e.address});
        item->setIcon(0, sourceIcon(this, e.source));
        item->setData(0, Qt::UserRole, e.source);
    }
}

void OwnLinkList::LoadUrlList()
{
    const QString path = OwnLinks::listPath();
    const OwnLinks::ListRead read = OwnLinks::readOwnList(path);
    // A missing file leaves the rows as they are, with no message.
    if (read.status == OwnLinks::ListRead::Status::Missing)
        return;
    if (read.status == OwnLinks::ListRead::Status::Unreadable) {
        msgBox(QStringLiteral("Fil kan inte läsas"), QStringLiteral("Filen ") + path + QStringLiteral(" kan inte läsas!"),
               MsgIcon::Exclamation, MsgButtons::OK);
        return;
    }
    BusyCursor busy;
    // The own list's entries show the file as it is now, each link once.
    for (int i = ListView1->topLevelItemCount() - 1; i >= 0; --i)
        if (ListView1->topLevelItem(i)->data(0, Qt::UserRole).toInt() == OwnLinks::OwnList)
            delete ListView1->takeTopLevelItem(i);
    addEntries(read.entries);
}

void OwnLinkList::SSCommand2_Click()
{
    LoadUrlList();
    // Later refreshes of the own list come from "Spara" and the built-in editor, not from this
    // button.
    SSCommand2->setEnabled(false);
}

void OwnLinkList::Command3D1_Click()
{
    // With no link source set, the empty Link fails the check below and the error is shown.
    const Link link = m_source ? m_source() : Link{};
    if (link.address.isEmpty() || link.description.isEmpty()) {
        msgBox(QStringLiteral("FEL UPPTÄCKT"), QStringLiteral("Kommentar eller adress saknas för ny länk, försök igen!"),
               MsgIcon::Exclamation, MsgButtons::OK);
        return;
    }
    const QString path = OwnLinks::listPath();
    QString why;
    bool saved = false;
    {
        // The busy cursor is scoped so it ends before any message box.
        BusyCursor busy;
        saved = OwnLinks::appendOwnLink(path, link.address, link.description, &why);
    }
    if (!saved) {
        msgBox(QStringLiteral("Fel vid sparande"),
               QStringLiteral("Länken kunde inte sparas i ") + path + QStringLiteral(": ") + why, MsgIcon::Exclamation,
               MsgButtons::OK);
        return;
    }
    LoadUrlList();
}

void OwnLinkList::Command3D3_Click()
{
    const QString path = OwnLinks::listPath();
    if (!QFileInfo::exists(path)) {
        msgBox(QStringLiteral("Fil saknas"), QStringLiteral("Filen innehållande länkar är inte skapad ännu!"),
               MsgIcon::Exclamation, MsgButtons::OK);
        return;
    }
    const QString editor = Services::launcher().findFirstProgram(TextEditors);
    // A desktop editor runs on its own, so the list is not reloaded after it.
    if (!editor.isEmpty() && Services::launcher().startDetached(editor, {path}))
        return;
    // No text editor of the desktop: the program's own, and the list as edited.
    QPointer<OwnLinkList> self(this);
    if (EditTextFile(path) && self)
        LoadUrlList();
}

// True whenever the file's lines could be read, even if no line holds a link.
bool OwnLinkList::readLinksFrom(const QString &path)
{
    const std::optional<QStringList> lines = TextCodec::readDataLines(path);
    if (!lines)
        return false;
    addEntries(OwnLinks::parseBookmarkLines(*lines));
    return true;
}

void OwnLinkList::Command1_Click()
{
    // Every message box and modal dialog below may outlive this widget, so self is checked after
    // each one.
    QPointer<OwnLinkList> self(this);
    SettingsStore &st = Services::settings();
    QString path = st.get(DefaultSection, QStringLiteral("TempBookmarkFile"));
    int answer = Answer::No;
    if (!path.isEmpty())
        answer = msgBox(QStringLiteral("Använda samma fil som sist?"),
                        QStringLiteral("Vill du använda den senaste öppnade filen ") + path + QStringLiteral(" igen?"),
                        MsgIcon::Question, MsgButtons::YesNo, 0, true);
    if (!self)
        return;
    if (path.isEmpty() || answer == Answer::No) {
        // Cleared first so that a cancelled dialog leaves an empty path rather than an earlier
        // choice.
        state().ChosenPath.clear();
        WorkdirBox *box = WorkdirBox::instance();
        box->setWindowTitle(QStringLiteral("Välj annan fil med länkar"));
        WorkdirBox::showModal();
        if (!self)
            return;
        path = state().ChosenPath;
    }
    if (path.isEmpty())
        return;
    BusyCursor busy;
    if (!readLinksFrom(path)) {
        busy.end();
        msgBox(QStringLiteral("Fil kan inte läsas"),
               QStringLiteral("Filen ") + path + QStringLiteral(" innnehåller inga giltiga länkar!"),
               MsgIcon::Exclamation, MsgButtons::OK);
        return;
    }
    // The path is remembered only after a successful read, so the next click offers it again.
    st.set(DefaultSection, QStringLiteral("TempBookmarkFile"), path);
}

QString OwnLinkList::GetProj(const QString &startFolder, const QString &fileName)
{
    FileDialogRequest r;
    // The filter lists label|pattern pairs, and filterIndex chooses which one is shown first.
    r.filter = QStringLiteral("Alla (*.htm)|*.htm|favorite (favorite.htm)|favorite.htm|bookmark (bookmark.htm)|bookmark.htm");
    // Callers name a file rather than a folder here; only a real folder is a start.
    r.startDir = QFileInfo(startFolder).isDir() ? startFolder : QString();
    r.filterIndex = 1;
    r.title = QStringLiteral("Bokmärken från webläsare, fil bookmark.htm eller globhist.htm:");
    r.fileName = fileName;
    return Services::fileDialogs().openFile(r).value_or(QString());
}

void OwnLinkList::GetBookmarkManual()
{
    msgBox(QStringLiteral("Kan ej hitta Netscapes fil med sparade adresser"),
           AppTitle + QStringLiteral(" har ej lyckats hitta Netscapes fil 'bookmark.htm' med sparade adresser! Du kan "
                                     "försöka att söka efter den själv..."),
           MsgIcon::Exclamation, MsgButtons::OK);
    // Stores the chosen path, or an empty one on Cancel. An empty one makes the next Netscape
    // click look in the registry again.
    Services::settings().set(DefaultSection, QStringLiteral("NetscapeBookmarkFile"),
                             GetProj(QStringLiteral("bookmark.htm"), QString()));
}

void OwnLinkList::NetscapeButt_Click()
{
    QPointer<OwnLinkList> self(this);
    SettingsStore &st = Services::settings();
    BusyCursor busy;
    QString path = st.get(DefaultSection, QStringLiteral("NetscapeBookmarkFile"));
    // The order is the remembered path, then the registry's File Location if that file exists,
    // then a manual search. After a manual search the local path stays empty, so the chosen file
    // is read on the next click.
    if (path.isEmpty()) {
        QString found;
        if (GetRegString(quint32(RegRoot::CurrentUser), QStringLiteral("Software\\Netscape\\Netscape Navigator\\Bookmark List"),
                         QStringLiteral("File Location"), found)
            && QFileInfo::exists(found)) {
            path = found;
            st.set(DefaultSection, QStringLiteral("NetscapeBookmarkFile"), path);
        } else {
            busy.end();
            GetBookmarkManual();
        }
    }
    if (path.isEmpty() || !self)
        return;
    // A remembered file that is gone is replaced by a new choice, or by an empty one on Cancel.
    // The new file is read on the next click.
    if (!QFileInfo::exists(path)) {
        busy.end();
        msgBox(QStringLiteral("Fil saknas"), QStringLiteral("Filen ") + path + QStringLiteral(" saknas!"),
               MsgIcon::Exclamation, MsgButtons::OK);
        st.set(DefaultSection, QStringLiteral("NetscapeBookmarkFile"), GetProj(QStringLiteral("bookmark.htm"), path));
        return;
    }
    if (!readLinksFrom(path)) {
        busy.end();
        msgBox(QStringLiteral("Fil kan inte läsas"), QStringLiteral("Filen ") + path + QStringLiteral(" kan inte läsas!"),
               MsgIcon::Exclamation, MsgButtons::OK);
        return;
    }
    st.set(DefaultSection, QStringLiteral("NetscapeBookmarkFile"), path);
    // Disabled only after a successful read, so a failure can be tried again.
    NetscapeButt->setEnabled(false);
}

void OwnLinkList::IexploreButt_Click()
{
    QPointer<OwnLinkList> self(this);
    SettingsStore &st = Services::settings();
    BusyCursor busy;
    // The setting only decides whether the registry is read. Once a path is stored there, later
    // clicks skip the typed URLs, and this function reads no file from it.
    if (st.get(DefaultSection, QStringLiteral("IExplorerBookmarkFile")).isEmpty()) {
        const QString key = QStringLiteral("software\\microsoft\\Internet Explorer\\TypedURLs");
        QString value;
        if (GetRegString(quint32(RegRoot::CurrentUser), key, QStringLiteral("url1"), value)) {
            QList<OwnLinks::Entry> typed;
            // Reads url1 to url100 and skips missing numbers. Each typed address serves as both
            // description and address.
            for (int n = 1; n <= 100; ++n)
                if (GetRegString(quint32(RegRoot::CurrentUser), key, QStringLiteral("url%1").arg(n), value))
                    typed << OwnLinks::Entry{value, value, OwnLinks::Explorer};
            addEntries(typed);
        } else {
            busy.end();
            msgBox(QStringLiteral("Kan ej hitta Internet Explorers fil med sparade adresser"),
                   AppTitle + QStringLiteral(" har ej lyckats hitta Internet Explorers fil med sparade adresser! Du kan "
                                             "försöka att söka efter den själv..."),
                   MsgIcon::Exclamation, MsgButtons::OK);
            st.set(DefaultSection, QStringLiteral("IExplorerBookmarkFile"),
                   GetProj(QStringLiteral("bookmark.htm"), QString()));
        }
    }
    if (!self)
        return;
    // The favourites folder is read on every click that gets this far, whichever branch ran above.
    IexploreButt->setEnabled(false);
    addEntries(OwnLinks::readFavorites(favoritesFolder()));
}

void OwnLinkList::ListView1_ColumnClick(int column)
{
    const QString header = ListView1->headerItem()->text(column);
    // Only the two known headers sort. Sorting is always ascending, so clicking the same header
    // again does not reverse the order.
    if (header != QLatin1String("Adress") && header != QLatin1String("Beskrivning"))
        return;
    ListView1->sortItems(column, Qt::AscendingOrder);
}
