/*
 * The modal file-open dialog: it lists the files of one folder that match the chosen type pattern,
 * sorts them through a proxy model, shows them as a detailed or a plain list, and can preview a
 * file's text, properties or stored picture. ShowOpenmenu builds it, fills the six types and sets
 * the start folder while listing is blocked, then lists once and runs it modally. A change of
 * folder (Dir1_Change) or type (Combo1_Click) rebuilds the rows through FillFileList and
 * AddFileItem, then sorts once. Header clicks and menu entries share m_sortColumn, m_sortOrder and
 * m_currentSortEntry. Command5_Click or reject leaves the answer in AppState's ChosenFile and
 * ChosenPath, which ShowOpenmenu reads after the dialog closes.
 */
#include "Openmenu.h"

#include <QTreeWidget>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMimeDatabase>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>

#include "Documents.h"
#include "OpenmenuText.h"
#include "RecentFiles.h"
#include "core/base/Dispatcher.h"
#include "core/base/AppState.h"
#include "core/pickers/FolderBrowser.h"
#include "core/help/Help.h"
#include "core/base/MainWindow.h"
#include "core/pickers/Pickers.h"
#include "core/base/Version.h"
#include "platform/AppPaths.h"
#include "platform/BusyCursor.h"
#include "platform/CommandBarView.h"
#include "platform/Controls.h"
#include "platform/PathLabel.h"
#include "platform/Prompts.h"
#include "platform/Services.h"
#include "platform/TextCodec.h"

namespace {

// Layout values kept in twips are divided by 15 to get pixels, with integer division:
// WideListTwips gives 6555/15 = 437 pixels and NarrowListTwips gives 2000/15 = 133.
constexpr int TwipsPerPixel = 15;
constexpr int WideListTwips = 6555;
constexpr int NarrowListTwips = 2000;
// Every 25th entry lets pending paint events run, with user input excluded, so listing a folder of
// 100 files repaints 4 times.
constexpr int RepaintPeriod = 25;
// The preview shows the start of very large files only, so browsing never
// stalls on one; a page's title stands near its start anyway.
constexpr qint64 PreviewBytes = 1024 * 1024;

// SortRole holds the raw value a column sorts by: the name text, the size as qint64, the type text
// or the creation QDateTime. ChangedRole, on the name item only, holds the last-change time that
// the properties list shows.
constexpr int SortRole = Qt::UserRole;
constexpr int ChangedRole = Qt::UserRole + 1;

// This settings section and key hold the folder of the last file opened here. ShowOpenmenu falls
// back to it when the given start folder is unusable.
const QString DefaultSection = QStringLiteral("Default");
const QString LastUsedKey = QStringLiteral("LastUsedDirectory");

// Layout of the dialog, in pixels.
constexpr int ListLeft = 256;
// The file list and the preview area share this top and height, so in the narrow layout they sit
// side by side.
constexpr int ListTop = 72;
constexpr int ListHeight = 290;

// Names and types in the language's alphabetical order without regard to
// case; sizes as numbers and dates as dates.
class FileSortModel : public QSortFilterProxyModel {
public:
    explicit FileSortModel(QObject *parent) : QSortFilterProxyModel(parent)
    {
        // Case is ignored, and numeric mode is off, so "file10" sorts before "file2" character by
        // character.
        m_collator.setCaseSensitivity(Qt::CaseInsensitive);
        m_collator.setNumericMode(false);
    }

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override
    {
        // Each side is compared by its SortRole value, not by its display text. A size shown as
        // text would otherwise sort as text.
        const QVariant l = left.data(sortRole());
        const QVariant r = right.data(sortRole());
        if (l.typeId() == QMetaType::QString && r.typeId() == QMetaType::QString) {
            const int c = m_collator.compare(l.toString(), r.toString());
            // Names that the collator finds equal, such as "A.htm" and "a.htm", fall back to plain
            // QString order, so their order does not change from one sort to the next.
            if (c != 0)
                return c < 0;
            return l.toString() < r.toString();
        }
        // Non-string values, here qint64 sizes and QDateTime dates, go to the base comparison,
        // which compares them by value.
        return QSortFilterProxyModel::lessThan(left, right);
    }

private:
    // The collator takes the default locale at the moment the model is built.
    QCollator m_collator{QLocale()};
};

QString withSlash(const QString &folder)
{
    // An empty folder stays empty, so callers can still test for "no folder". "/home/x" becomes
    // "/home/x/", and a folder that already ends in a slash is returned unchanged.
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

// A start folder is usable when it is an existing absolute folder.
bool usableFolder(const QString &path)
{
    return !path.isEmpty() && QDir::isAbsolutePath(path) && QFileInfo(path).isDir();
}

QPixmap arrowPicture()
{
    // This is a transparent 24×10 picture with a filled dark-blue triangle pointing up, apex at
    // (12,0). It is placed as Pil under the active view button.
    QPixmap pix(24, 10);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 128));
    const QPointF tri[3] = {QPointF(12, 0), QPointF(20, 9), QPointF(4, 9)};
    p.drawPolygon(tri, 3);
    return pix;
}

QToolButton *viewButton(QWidget *parent, QStyle::StandardPixmap icon, const QString &tip, int leftTwips)
{
    QToolButton *b = makeIconButton(icon, tip, parent);
    b->setAutoRaise(true);
    // The left edge is converted from twips to pixels: 3960 gives 264 and 5580 gives 372.
    b->setGeometry(leftTwips / TwipsPerPixel, 8, 24, 24);
    return b;
}

} // namespace

// ---------------------------------------------------------------------------

int ShowOpenmenu(const QString &StartFolder, const QString &Type1, const QString &Type2, const QString &Type3,
                 const QString &Type4, const QString &Type5, const QString &Type6, const QString &Caption,
                 OpenmenuUse use)
{
    // The result stays 0 unless a file was chosen and passes the check below.
    int result = 0;
    // The dialog is parented to the main window. The QPointer becomes null if the dialog is
    // deleted during exec, so the later delete then deletes null.
    QPointer<Openmenu> dlg = new Openmenu(mainWindow());
    // One listing, once the type and the folder are both known.
    dlg->m_listingBlocked = true;
    // The first addItem moves the current index from -1 to 0 and fires Combo1_Click. Its
    // FillFileList returns at once because listing is still blocked.
    for (const QString &t : {Type1, Type2, Type3, Type4, Type5, Type6})
        dlg->Combo1->addItem(t);
    dlg->Combo1->setCurrentIndex(0);

    // A usable given folder wins, then the stored last-used folder. If neither is usable, start
    // stays empty and the browser keeps its own initial folder.
    QString start;
    if (usableFolder(StartFolder)) {
        start = StartFolder;
    } else {
        const QString last = Services::settings().get(DefaultSection, LastUsedKey);
        if (usableFolder(last))
            start = last;
    }
    // A folder that cannot be read leaves the dialog where it is.
    if (!start.isEmpty())
        dlg->Dir1->setFolder(start);
    // setFolder may already have run Dir1_Change, which records m_currentFolder even while listing
    // is blocked. The single listing here therefore uses the new folder and the chosen type.
    dlg->m_listingBlocked = false;
    dlg->FillFileList();

    dlg->setWindowTitle(Caption);
    // The keys go to the files first: the first Down moves in the list, not
    // to another file type.
    dlg->ListView1->currentWidget()->setFocus();
    // exec returns only after Command5_Click or reject has set or cleared ChosenFile and
    // ChosenPath.
    Services::modal().exec(dlg);
    delete dlg.data();

    // A file counts as chosen only when both fields are set. With NewFromFile the check for an
    // already-open document is skipped, so a file open in a window can still be returned.
    const AppState &st = state();
    if (!st.ChosenFile.isEmpty() && !st.ChosenPath.isEmpty()
        && (use == OpenmenuUse::NewFromFile || !ChkDocAlreadyOpen(st.ChosenFile)))
        result = 1;
    return result;
}

// ---------------------------------------------------------------------------

Openmenu::Openmenu(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Openmenu"));
    setWindowTitle(QStringLiteral("Öppna dokument"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    // The width depends on the list width: 256 + 437 + 10 = 703 pixels, and the height is 440.
    setFixedSize(ListLeft + WideListTwips / TwipsPerPixel + 10, 440);

    Label2 = new QLabel(QStringLiteral("Filformat:"), this);
    Label2->setGeometry(8, 6, 232, 18);
    Combo1 = new QComboBox(this);
    Combo1->setGeometry(8, 24, 232, 26);
    Label2->setBuddy(Combo1);

    Label1 = new QLabel(QStringLiteral("Kataloger:"), this);
    Label1->setGeometry(8, 56, 200, 18);
    Dir1 = new FolderBrowser(FolderBrowser::Locations | FolderBrowser::Folders, this);
    Dir1->setLabels(QString(), QString(), QString());
    Dir1->setGeometry(8, 76, 200, 290);
    // The buddy gives the label's mnemonic to the folder tree itself, not to the browser widget
    // around it.
    Label1->setBuddy(Dir1->folderTree);
    Command7 = new QToolButton(this);
    Command7->setIcon(style()->standardIcon(QStyle::SP_DirLinkIcon));
    Command7->setToolTip(QStringLiteral("Hoppa till favoritkatalog"));
    Command7->setGeometry(212, 76, 28, 26);

    // The twips values also go to movePil, which puts the arrow under the active button: 3960,
    // 4320, 4860, 5220 and 5580 twips become 264, 288, 324, 348 and 372 pixels.
    Command1 = viewButton(this, QStyle::SP_FileDialogListView, QStringLiteral("Lista..."), 3960);
    Command2 = viewButton(this, QStyle::SP_FileDialogDetailedView, QStringLiteral("Detaljerad lista..."), 4320);
    Command3 = viewButton(this, QStyle::SP_FileDialogInfoView, QStringLiteral("Egenskaper för dokument..."), 4860);
    Command4 = viewButton(this, QStyle::SP_FileDialogContentsView,
                          QStringLiteral("Förhandsgranska innehåll i dokument..."), 5220);
    Command6 = viewButton(this, QStyle::SP_DesktopIcon, QStringLiteral("Förhandsgranska bildklipp för dokument..."), 5580);
    Pil = new QLabel(this);
    Pil->setPixmap(arrowPicture());
    Pil->resize(24, 10);

    Check1 = new QCheckBox(QStringLiteral("Läs in all fildata"), this);
    Check1->setToolTip(QStringLiteral("Läser in all fildata för att kunna förhandsgranska. Tar något längre tid att "
                                      "bläddra mellan dokument i listan..."));
    // When this box is off, ListView1_ItemClick reads no file, and Check1_Click disables the three
    // preview buttons.
    Check1->setChecked(true);
    Check1->setGeometry(406, 10, 200, 22);
    Command29 = new QToolButton(this);
    Command29->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    Command29->setToolTip(QStringLiteral("Mer information..."));
    Command29->setAutoRaise(true);
    // This uses width(), so it must come after setFixedSize above. The same holds for the line and
    // the bottom buttons.
    Command29->setGeometry(width() - 36, 8, 26, 26);

    Line1 = new QFrame(this);
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    Line1->setGeometry(ListLeft - 8, 44, width() - ListLeft, 4);

    lbItemCount = new QLabel(QStringLiteral("0"), this);
    lbItemCount->setGeometry(ListLeft, 52, 300, 18);

    fileModel = new QStandardItemModel(0, 4, this);
    fileModel->setHorizontalHeaderLabels(
        {QStringLiteral("Filnamn"), QStringLiteral("Storlek"), QStringLiteral("Filtyp"), QStringLiteral("Skapad")});
    // The header labels above are in column order. ColSize, ColCreated and the other column
    // constants index into that same order.
    fileModel->horizontalHeaderItem(ColSize)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fileModel->horizontalHeaderItem(ColCreated)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sortModel = new FileSortModel(this);
    sortModel->setSourceModel(fileModel);
    sortModel->setSortRole(SortRole);
    // With dynamic sorting off, rows appended during a listing are not re-sorted one by one.
    // applySort sorts them once at the end.
    sortModel->setDynamicSortFilter(false);

    ListView1 = new QStackedWidget(this);
    detailView = new QTreeView(ListView1);
    detailView->setModel(sortModel);
    detailView->setRootIsDecorated(false);
    detailView->setItemsExpandable(false);
    detailView->setUniformRowHeights(true);
    detailView->setAllColumnsShowFocus(true);   // the whole row is selected
    detailView->setSelectionBehavior(QAbstractItemView::SelectRows);
    detailView->setSelectionMode(QAbstractItemView::SingleSelection);
    detailView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view does not sort on its own. A header click goes to ListView1_ColumnClick, which also
    // keeps the menu's check marks in step.
    detailView->setSortingEnabled(false);
    detailView->header()->setSectionsClickable(true);
    detailView->header()->setSortIndicatorShown(true);
    detailView->header()->setStretchLastSection(false);
    listView = new QListView(ListView1);
    listView->setModel(sortModel);
    // Both views share one selection model. A row picked in either view is the row that
    // selectedEntry and the currentRowChanged handler see.
    listView->setSelectionModel(detailView->selectionModel());
    listView->setSelectionBehavior(QAbstractItemView::SelectRows);
    listView->setViewMode(QListView::ListMode);
    listView->setFlow(QListView::TopToBottom);
    listView->setWrapping(true);
    listView->setResizeMode(QListView::Adjust);
    listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->addWidget(detailView);
    ListView1->addWidget(listView);
    // The detailed view is the stack's first page and the plain list its second. mnuView index 0
    // is the plain list and index 1 the detailed one.
    ListView1->setCurrentWidget(detailView);

    previewArea = new QStackedWidget(this);
    Granskabox = new QLabel(previewArea);
    Granskabox->setAlignment(Qt::AlignCenter);
    Granskabox->setFrameShape(QFrame::StyledPanel);
    Granskabox->setAutoFillBackground(true);
    // List1, the properties list, is a child laid over the picture box. Command6 hides it so that
    // only the picture shows.
    List1 = new QListWidget(Granskabox);
    RichTextBox1 = new QPlainTextEdit(previewArea);
    RichTextBox1->setReadOnly(true);
    RichTextBox1->setLineWrapMode(QPlainTextEdit::NoWrap);
    previewArea->addWidget(Granskabox);
    previewArea->addWidget(RichTextBox1);
    // The preview area stays hidden until setNarrow(true) makes room for it.
    previewArea->hide();

    // A folder too long for its line is shortened in the middle, keeping the
    // start and the folder's own name; its tooltip is whole.
    lblMessage = new PathLabel(QStringLiteral("Aktuell katalog:"), this);
    lblMessage->setGeometry(8, 404, 420, 20);
    Command5 = new QPushButton(QStringLiteral("&Öppna"), this);
    Command5->setToolTip(QStringLiteral("Öppna markerat dokument..."));
    Command5->setEnabled(false);
    Command5->setDefault(true);
    Exit = new QPushButton(QStringLiteral("&Avbryt"), this);
    // Only "Öppna" is a default button, so Enter opens the selected file and never cancels.
    Exit->setAutoDefault(false);
    Exit->setGeometry(width() - 98, 400, 88, 28);
    Command5->setGeometry(width() - 194, 400, 88, 28);

    mnuOptions = new QMenu(QStringLiteral("Meny"), this);
    mnuView[0] = mnuOptions->addAction(QStringLiteral("Lista"));
    mnuView[1] = mnuOptions->addAction(QStringLiteral("Detaljerad lista"));
    mnuOptions->addSeparator();
    // Each order entry does what its caption says.
    mnuSortAZ = mnuOptions->addAction(QStringLiteral("Stigande sortering"));
    mnuSortZA = mnuOptions->addAction(QStringLiteral("Fallande sortering"));
    mnuOptions->addSeparator();
    zzmnuOrderBy = mnuOptions->addMenu(QStringLiteral("Sortera efter"));
    const QStringList orderCaptions{QStringLiteral("Filnamn"), QStringLiteral("Storlek"), QStringLiteral("Filtyp"),
                                    QStringLiteral("Skapad")};
    for (int i = 0; i < 4; ++i)
        mnuOrder[i] = zzmnuOrderBy->addAction(orderCaptions.at(i));
    // These are plain checkable actions, not an action group. Only one check per group is kept by
    // hand through m_viewEntry, m_currentSortEntry and markOrderEntries.
    for (QAction *a : {mnuView[0], mnuView[1], mnuSortAZ, mnuSortZA, mnuOrder[0], mnuOrder[1], mnuOrder[2], mnuOrder[3]})
        a->setCheckable(true);
    // Its entries are chosen by letters too, as in every menu of the program.
    giveMenuLetters(mnuOptions);

    connect(Dir1, &FolderBrowser::folderChanged, this, [this] { Dir1_Change(); });
    // This also fires when ShowOpenmenu adds the types. That is why listing is blocked there.
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this] { Combo1_Click(); });
    connect(Command1, &QToolButton::clicked, this, &Openmenu::Command1_Click);
    connect(Command2, &QToolButton::clicked, this, &Openmenu::Command2_Click);
    connect(Command3, &QToolButton::clicked, this, &Openmenu::Command3_Click);
    connect(Command4, &QToolButton::clicked, this, &Openmenu::Command4_Click);
    connect(Command6, &QToolButton::clicked, this, &Openmenu::Command6_Click);
    connect(Command7, &QToolButton::clicked, this, &Openmenu::Command7_Click);
    connect(Command29, &QToolButton::clicked, this, &Openmenu::Command29_Click);
    connect(Command5, &QPushButton::clicked, this, &Openmenu::Command5_Click);
    connect(Exit, &QPushButton::clicked, this, &Openmenu::Exit_Click);
    connect(Check1, &QCheckBox::toggled, this, &Openmenu::Check1_Click);
    // A mouse click makes the row current before it selects it: the handler
    // takes the row the signal names, never the selection of the moment. A
    // row reached by the keyboard (Tab into the list makes the first row
    // current) is not selected by the view; it is selected here, as it is
    // what "Öppna" opens.
    connect(detailView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                QItemSelectionModel *sel = detailView->selectionModel();
                if (current.isValid() && !sel->isRowSelected(current.row(), current.parent()))
                    sel->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                ListView1_ItemClick(current);
            });
    connect(detailView->header(), &QHeaderView::sectionClicked, this, &Openmenu::ListView1_ColumnClick);
    for (QAbstractItemView *v : {static_cast<QAbstractItemView *>(detailView), static_cast<QAbstractItemView *>(listView)}) {
        // A double click opens the row through Command5_Click, which takes the current row.
        connect(v, &QAbstractItemView::doubleClicked, this, [this] { ListView1_DblClick(); });
        v->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(v, &QWidget::customContextMenuRequested, this,
                [this, v](const QPoint &pos) { mnuOptions->popup(v->viewport()->mapToGlobal(pos)); });
    }
    connect(mnuView[0], &QAction::triggered, this, [this] { mnuView_Click(0); });
    connect(mnuView[1], &QAction::triggered, this, [this] { mnuView_Click(1); });
    connect(mnuSortAZ, &QAction::triggered, this, &Openmenu::mnuSortAZ_Click);
    connect(mnuSortZA, &QAction::triggered, this, &Openmenu::mnuSortZA_Click);
    for (int i = 0; i < 4; ++i)
        connect(mnuOrder[i], &QAction::triggered, this, [this, i] { mnuOrder_Click(i); });

    // Form_Load runs after all connections exist, so its menu calls already drive the views and
    // the sort.
    Form_Load();
}

Openmenu::~Openmenu() = default;

void Openmenu::Form_Load()
{
    setNarrow(false);
    movePil(4320);
    // The list's menu shows from the start what the list is: the detailed
    // view, sorted by name from A to Z.
    mnuView_Click(1);
    mnuOrder_Click(ColName);
    // The 437 pixels are split as 123, 72, 131 and 109 − 4 = 105 for name, size, type and date.
    const int w = WideListTwips / TwipsPerPixel;
    // Name and type take the most room; the date needs room for a long format.
    detailView->setColumnWidth(ColName, w * 17 / 60);   // widened to the names by each listing
    detailView->setColumnWidth(ColSize, w * 10 / 60);
    detailView->setColumnWidth(ColType, w * 18 / 60);
    detailView->setColumnWidth(ColCreated, w * 15 / 60 - 4);
    // The folder the browser starts in is the current folder; nothing is
    // listed before a type is chosen.
    m_currentFolder = withSlash(Dir1->folder());
    lblMessage->setText(QStringLiteral("Aktuell katalog: ") + m_currentFolder);
}

bool Openmenu::listNarrowed() const
{
    return m_narrow;
}

void Openmenu::setNarrow(bool narrow)
{
    m_narrow = narrow;
    // The narrow list is 133 pixels wide. The preview then starts at 256 + 133 + 4 = 393 and is
    // 256 + 437 − 393 = 300 pixels wide.
    const int w = (narrow ? NarrowListTwips : WideListTwips) / TwipsPerPixel;
    ListView1->setGeometry(ListLeft, ListTop, w, ListHeight);
    previewArea->setVisible(narrow);
    if (narrow) {
        const int left = ListLeft + w + 4;
        previewArea->setGeometry(left, ListTop, ListLeft + WideListTwips / TwipsPerPixel - left, ListHeight);
        // The properties list is sized to cover the whole picture box.
        List1->setGeometry(Granskabox->rect());
    }
}

void Openmenu::movePil(int twips)
{
    m_pilLeft = twips;
    // The arrow's y of 34 places it just below the view buttons, which span y 8 to 32.
    Pil->move(twips / TwipsPerPixel, 34);
}

QString Openmenu::GetFullPath() const
{
    // GetFullPath is the browser's current folder with a slash, and is empty when it has none.
    // Previews build file paths from it.
    return withSlash(Dir1->folder());
}

QString Openmenu::GetTypePattern() const
{
    // The pattern comes from the displayed type caption. FillFileList treats an empty pattern as
    // nothing to list.
    return OpenmenuText::GetTypePattern(Combo1->currentText());
}

void Openmenu::ClearAll()
{
    List1->clear();
    RichTextBox1->clear();
    Granskabox->setPixmap(QPixmap());
}

void Openmenu::Dir1_Change()
{
    // A selection in the old folder no longer applies, so its previews are cleared before the new
    // folder is listed.
    ClearAll();
    m_currentFolder = withSlash(Dir1->folder());
    lblMessage->setText(QStringLiteral("Aktuell katalog: ") + m_currentFolder);
    if (!m_currentFolder.isEmpty())
        FillFileList();
}

void Openmenu::Combo1_Click()
{
    if (!m_currentFolder.isEmpty())
        FillFileList();
}

void Openmenu::FillFileList()
{
    if (m_listingBlocked)
        return;
    BusyCursor busy(Qt::BusyCursor);
    const QString pattern = GetTypePattern();
    // Without a pattern or a folder the old rows stay, and the count below still reports them.
    if (!pattern.isEmpty() && !m_currentFolder.isEmpty()) {
        // The icon cache is emptied for each listing, so icons are looked up again per folder.
        m_icons.clear();
        fileModel->removeRows(0, fileModel->rowCount());
        // Windows' search matched patterns without regard to case; so does this.
        const QStringList names = QDir(m_currentFolder).entryList(
            QStringList{pattern}, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Unsorted);
        int found = 0;
        for (const QString &name : names) {
            AddFileItem(name);
            // A large folder shows its progress while it is read.
            if (++found % RepaintPeriod == 0)
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        // Sorting runs after all rows are in, then the name column is widened to fit them.
        applySort();
        fitNameColumn();
    }
    lbItemCount->setText(QString::number(fileModel->rowCount()) + QStringLiteral(" dokument"));
}

QIcon Openmenu::iconFor(const QString &path, const QString &typeKey, bool ownIcon)
{
    // Icons are cached by MIME type name, so each type is looked up once per listing. A file with
    // its own icon is cached under its full path. Example: twenty .htm files cost one lookup.
    const QString key = ownIcon ? path : typeKey;
    const auto it = m_icons.constFind(key);
    if (it != m_icons.constEnd())
        return it.value();
    static QFileIconProvider provider;
    const QIcon icon = provider.icon(QFileInfo(path));
    m_icons.insert(key, icon);
    return icon;
}

void Openmenu::AddFileItem(const QString &name)
{
    // NoDotAndDotDot already keeps these names out of the listing. This guards other callers.
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return;
    const QString path = m_currentFolder + name;
    const QFileInfo fi(path);
    static const QMimeDatabase mimes;
    // Folders get the directory type. Files are typed by extension only, so listing never reads a
    // file's contents.
    const QMimeType mime = fi.isDir() ? mimes.mimeTypeForName(QStringLiteral("inode/directory"))
                                      : mimes.mimeTypeForFile(fi.fileName(), QMimeDatabase::MatchExtension);
    // The type column shows the type's description in lower case, or the MIME name when there is
    // no description.
    QString type = mime.comment().toLower();
    if (type.isEmpty())
        type = mime.name();
    // Launchers carry their own pictures; everything else shares its type's.
    const bool ownIcon = fi.isFile() && fi.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0;
    // The file system may not record when a file was made; then its last change stands in.
    QDateTime created = fi.birthTime();
    if (!created.isValid())
        created = fi.lastModified();

    auto *nameItem = new QStandardItem(iconFor(path, mime.name(), ownIcon), name);
    nameItem->setData(name, SortRole);
    nameItem->setData(fi.lastModified(), ChangedRole);
    // Folders show and sort with size 0.
    auto *sizeItem = new QStandardItem(OpenmenuText::FormatSizeKb(fi.isDir() ? 0 : fi.size()));
    sizeItem->setData(fi.isDir() ? qint64(0) : fi.size(), SortRole);
    sizeItem->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *typeItem = new QStandardItem(type);
    typeItem->setData(type, SortRole);
    auto *dateItem = new QStandardItem(OpenmenuText::FileTimeToDateStr(created));
    dateItem->setData(created, SortRole);
    dateItem->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QStandardItem *i : {nameItem, sizeItem, typeItem, dateItem})
        i->setEditable(false);
    // The row is added to the source model. Its place in the view is set later by applySort on the
    // proxy.
    fileModel->appendRow({nameItem, sizeItem, typeItem, dateItem});
}

void Openmenu::fitNameColumn()
{
    // Long names are shown whole; the list scrolls sideways when they need it.
    const int designed = WideListTwips / TwipsPerPixel * 17 / 60;
    detailView->resizeColumnToContents(ColName);
    if (detailView->columnWidth(ColName) < designed)
        detailView->setColumnWidth(ColName, designed);
}

void Openmenu::applySort()
{
    sortModel->sort(m_sortColumn, m_sortOrder);
    // The header's sort arrow follows the sort state, also when a menu entry set it.
    detailView->header()->setSortIndicator(m_sortColumn, m_sortOrder);
}

void Openmenu::markOrderEntries()
{
    mnuSortAZ->setChecked(m_sortOrder == Qt::AscendingOrder);
    mnuSortZA->setChecked(m_sortOrder == Qt::DescendingOrder);
}

QStringList Openmenu::entries() const
{
    QStringList out;
    // The names are listed in the order they are shown, since the rows are read through the proxy.
    for (int r = 0; r < sortModel->rowCount(); ++r)
        out << sortModel->index(r, ColName).data(Qt::DisplayRole).toString();
    return out;
}

QStringList Openmenu::entryColumns(const QString &name) const
{
    // The search uses the unsorted source model and returns the four display texts of the first
    // exact match. It returns an empty list when no row has that name.
    for (int r = 0; r < fileModel->rowCount(); ++r) {
        if (fileModel->item(r, ColName)->text() == name) {
            QStringList out;
            for (int c = 0; c < 4; ++c)
                out << fileModel->item(r, c)->text();
            return out;
        }
    }
    return {};
}

QString Openmenu::selectedEntry() const
{
    // The row with the focus is the one that opens, also after Ctrl and a
    // click took its selection away; else what is selected.
    const QItemSelectionModel *sel = detailView->selectionModel();
    if (sel->currentIndex().isValid())
        return entryAt(sel->currentIndex());
    // The plain list selects single cells, the detailed one whole rows.
    const QModelIndexList picked = sel->selectedIndexes();
    return picked.isEmpty() ? QString() : entryAt(picked.first());
}

bool Openmenu::clickEntry(const QString &name)
{
    // A row is found by its shown name. The function returns false when no row has it.
    for (int r = 0; r < sortModel->rowCount(); ++r) {
        const QModelIndex idx = sortModel->index(r, ColName);
        if (idx.data(Qt::DisplayRole).toString() != name)
            continue;
        QItemSelectionModel *sel = detailView->selectionModel();
        // On a row that is already current and selected, setCurrentIndex would emit no
        // currentRowChanged, so the handler is called directly. Otherwise the signal's lambda
        // selects the row and runs the handler.
        if (sel->currentIndex().row() == r && sel->isRowSelected(r, QModelIndex())) {
            ListView1_ItemClick(idx);
        } else {
            sel->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
        return true;
    }
    return false;
}

QString Openmenu::entryAt(const QModelIndex &index) const
{
    if (!index.isValid())
        return QString();
    // Any column's index is mapped to the name column of the same row, so a click on the size or
    // date gives the file name.
    const QModelIndex nameIndex = index.siblingAtColumn(ColName);
    return nameIndex.data(Qt::DisplayRole).toString();
}

void Openmenu::ListView1_ItemClick(const QModelIndex &index)
{
    // The previous file's preview is cleared first, also when the new row has no name.
    ClearAll();
    const QString name = entryAt(index);
    if (GetFullPath().isEmpty() || name.isEmpty())
        return;
    if (Check1->isChecked()) {
        const QString path = GetFullPath() + name;
        QString text;
        QFile f(path);
        // Only regular files are read, and at most PreviewBytes of them. The second argument tells
        // PreviewText that the file was cut off, and a folder gives empty text.
        if (QFileInfo(path).isFile() && f.open(QIODevice::ReadOnly))
            text = OpenmenuText::PreviewText(f.read(PreviewBytes), f.size() > PreviewBytes);
        RichTextBox1->setPlainText(text);
        // The stored picture is loaded only in picture mode, with List1 hidden. When the
        // properties list covers the box, the picture is cleared instead.
        if (List1->isHidden())
            LoadSnapshot(name);
        else
            Granskabox->setPixmap(QPixmap());
        const QStringList columns = entryColumns(name);
        QDateTime changed;
        // The last-change time comes from the name item's ChangedRole. If names repeat, the last
        // match wins.
        for (int r = 0; r < fileModel->rowCount(); ++r) {
            if (fileModel->item(r, ColName)->text() == name)
                changed = fileModel->item(r, ColName)->data(ChangedRole).toDateTime();
        }
        List1->clear();
        // The title is taken from the text that was read, so an unread or cut-off file may give an
        // empty title.
        List1->addItems(OpenmenuText::PropertyLines(Dir1->folder(), name, columns.value(ColType), changed,
                                                    columns.value(ColSize), GetDocTitle(text)));
    }
    // Once a named row has been current, "Öppna" stays enabled, since nothing here disables it
    // again.
    Command5->setEnabled(true);
}

void Openmenu::LoadSnapshot(const QString &name)
{
    BusyCursor busy;
    const QString path = AppPaths::path(QStringLiteral("Dokumentbilder/") + OpenmenuText::SnapshotName(name));
    QPixmap pix;
    if (QFileInfo(path).isFile() && pix.load(path) && !pix.isNull()) {
        const QSize room = previewArea->size();
        // Pictures are only made smaller, keeping their aspect. A smaller picture is shown at its
        // own size, centered.
        if (pix.width() > room.width() || pix.height() > room.height())
            pix = pix.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        Granskabox->setPixmap(pix);
    } else {
        Granskabox->setPixmap(QPixmap());
    }
}

void Openmenu::ListView1_ColumnClick(int column)
{
    if (column < 0 || column > 3)
        return;
    m_sortColumn = column;
    // The order flips on every header click, whichever column is clicked. Clicking a new column
    // while the sort is ascending therefore sorts it descending.
    m_sortOrder = m_sortOrder == Qt::DescendingOrder ? Qt::AscendingOrder : Qt::DescendingOrder;
    applySort();
    // The check moves from the previous order entry to the clicked column's entry.
    mnuOrder[m_currentSortEntry]->setChecked(false);
    mnuOrder[column]->setChecked(true);
    m_currentSortEntry = column;
    markOrderEntries();
}

void Openmenu::mnuOrder_Click(int index)
{
    if (index < 0 || index > 3)
        return;
    mnuOrder[m_currentSortEntry]->setChecked(false);
    mnuOrder[index]->setChecked(true);
    m_currentSortEntry = index;
    m_sortColumn = index;
    // A column chosen from the menu always starts in ascending order.
    m_sortOrder = Qt::AscendingOrder;
    applySort();
    markOrderEntries();
}

void Openmenu::mnuSortAZ_Click()
{
    m_sortOrder = Qt::AscendingOrder;
    applySort();
    markOrderEntries();
}

void Openmenu::mnuSortZA_Click()
{
    m_sortOrder = Qt::DescendingOrder;
    applySort();
    markOrderEntries();
}

void Openmenu::mnuView_Click(int index)
{
    if (index < 0 || index > 1)
        return;
    // m_viewEntry is negative before the first call, so there is then nothing to uncheck.
    if (m_viewEntry >= 0)
        mnuView[m_viewEntry]->setChecked(false);
    mnuView[index]->setChecked(true);
    m_viewEntry = index;
    ListView1->setCurrentWidget(index == 0 ? static_cast<QWidget *>(listView) : static_cast<QWidget *>(detailView));
    applySort();
}

void Openmenu::Command1_Click()
{
    // The list is brought back to the wide layout and the preview is hidden.
    ListView1->raise();
    setNarrow(false);
    mnuView_Click(0);
    movePil(3960);
}

void Openmenu::Command2_Click()
{
    ListView1->raise();
    setNarrow(false);
    mnuView_Click(1);
    movePil(4320);
}

void Openmenu::Command3_Click()
{
    // Properties mode shows List1 over the picture box.
    List1->show();
    previewArea->setCurrentWidget(Granskabox);
    setNarrow(true);
    movePil(4860);
}

void Openmenu::Command4_Click()
{
    previewArea->setCurrentWidget(RichTextBox1);
    setNarrow(true);
    movePil(5220);
}

void Openmenu::Command6_Click()
{
    List1->hide();
    previewArea->setCurrentWidget(Granskabox);
    setNarrow(true);
    movePil(5580);
}

void Openmenu::Check1_Click()
{
    const bool on = Check1->isChecked();
    for (QToolButton *b : {Command3, Command4, Command6})
        b->setEnabled(on);
}

void Openmenu::Command5_Click()
{
    AppState &st = state();
    // Both fields are cleared first. Closing with no selected name then still counts as "nothing
    // chosen", and ShowOpenmenu returns 0.
    st.ChosenPath.clear();
    st.ChosenFile.clear();
    const QString name = selectedEntry();
    if (!m_currentFolder.isEmpty() && !name.isEmpty()) {
        // The last-used folder is stored only when a file was chosen.
        Services::settings().set(DefaultSection, LastUsedKey, m_currentFolder);
        // The name as it is on disk: Linux tells letter cases apart.
        st.ChosenPath = name;
        // ChosenPath holds the bare file name and ChosenFile the full path.
        st.ChosenFile = m_currentFolder + name;
    }
    done(QDialog::Accepted);
}

void Openmenu::ListView1_DblClick()
{
    Command5_Click();
}

void Openmenu::Exit_Click()
{
    reject();
}

void Openmenu::reject()
{
    // Esc and the window's close button also end in reject, so every cancel clears the answer.
    AppState &st = state();
    st.ChosenPath.clear();
    st.ChosenFile.clear();
    QDialog::reject();
}

void Openmenu::Command7_Click()
{
    QString folder = FavoritDirs::choose();
    if (folder.isEmpty())
        return;
    // Trailing slashes are trimmed, but a lone "/" is kept as the root.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    // setFolder returns false for a folder it cannot show. The browser then stays where it was and
    // the user is told.
    if (!Dir1->setFolder(folder))
        msgBox(Version::AppTitle, QStringLiteral("Ogiltig enhet vald! Försök igen..."), MsgIcon::Exclamation,
               MsgButtons::OK, 0, true);
}

void Openmenu::Command29_Click()
{
    ShowHelpPopup(1191);
}

void registerOpenmenuCommands()
{
    Dispatcher::registerCommand(QStringLiteral("Öppna"), [](CommandTool *) {
        AppState &st = state();
        // The dialog opens at the working folder with six HTML and text types, and the use
        // argument takes its default.
        const int chosen = ShowOpenmenu(st.WorkDir, QStringLiteral("HTM-dokument (*.htm)"), QStringLiteral("HTML-dokument (*.html)"),
                                        QStringLiteral("HTML-dokument (*.shtml)"), QStringLiteral("HTML-dokument (*.dhtml)"),
                                        QStringLiteral("Active server page (*.asp)"), QStringLiteral("Text-dokument (*.txt)"),
                                        QStringLiteral("Öppna dokument"));
        // Any result other than 1 means no usable file was chosen.
        if (chosen != 1)
            return;
        const QString file = st.ChosenFile;
        // A file that could not be opened is neither shown nor remembered.
        if (!OpenDocumentForUser(file))
            return;
        AddRecentFile(file);
    });
}
