/*
 * Builds a browsing widget from up to three parts chosen by flags: a box of locations (the root,
 * the home folder and mounted volumes), a tree from the current location down to the current
 * folder and its subfolders, and a list of that folder's files filtered by a pattern. setFolder is
 * the one place that changes the current folder: it checks the folder can be read, records it as
 * the last folder of its location, then updates the location box, the tree and the file list in
 * that order, and emits folderChanged only when the folder differs. Clicks in the tree and picks
 * in the location box come back through setFolder or setLocation, and the fill methods block their
 * widgets' signals so a rebuild never reads as a user's choice. Paths are kept absolute and
 * cleaned, without a trailing slash except for the root.
 */
#include "core/pickers/FolderBrowser.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QStorageInfo>
#include <QStyle>
#include <QStylePainter>
#include <QTreeWidget>

namespace {

// Each tree item keeps its folder's full path under this role, since captions below the top are
// only the last name.
constexpr int PathRole = Qt::UserRole;

// Kernel and container file systems hold nothing a user keeps pages in.
bool isPseudoVolume(const QStorageInfo &v)
{
    static const QList<QByteArray> pseudoTypes = {
        "proc", "sysfs", "tmpfs", "devtmpfs", "devpts", "cgroup", "cgroup2", "securityfs", "pstore",
        "bpf", "debugfs", "tracefs", "mqueue", "hugetlbfs", "fusectl", "configfs", "autofs",
        "binfmt_misc", "efivarfs", "rpc_pipefs", "nsfs", "ramfs", "squashfs", "fuse.portal", "overlay"};
    // fileSystemType is matched exactly against these names.
    if (pseudoTypes.contains(v.fileSystemType()))
        return true;
    const QString root = v.rootPath();
    static const QStringList hiddenRoots = {QStringLiteral("/proc"), QStringLiteral("/sys"), QStringLiteral("/dev"),
                                            QStringLiteral("/run"), QStringLiteral("/snap"), QStringLiteral("/boot"),
                                            QStringLiteral("/var/lib"), QStringLiteral("/etc")};
    // Removable media mounted under /run/media stay visible though /run is hidden, so this test
    // must come before the loop.
    if (root.startsWith(QStringLiteral("/run/media/")))
        return false;
    for (const QString &h : hiddenRoots) {
        // Adding the slash keeps a root such as /etcetera from counting as lying under /etc.
        if (root == h || root.startsWith(h + QLatin1Char('/')))
            return true;
    }
    return false;
}

bool isUnder(const QString &path, const QString &folder)
{
    // The root holds every absolute path; without this case folder + '/' would be '//' and match
    // nothing.
    if (folder == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    // A path is under a folder only at a name boundary: /data2 is not under /data.
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

QStringList subfoldersOf(const QString &folder)
{
    // QDir lets every symbolic link through as a folder, one to a device or
    // a FIFO too; only links that lead to a folder stay.
    const QDir dir(folder);
    QStringList names =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    names.removeIf([&](const QString &name) { return !QFileInfo(dir.filePath(name)).isDir(); });
    return names;
}

QTreeWidgetItem *findFolderItem(QTreeWidgetItem *item, const QString &path)
{
    // Only a branch whose path holds the target is searched further, so the walk follows the
    // target's path down instead of visiting the whole tree.
    const QString here = item->data(0, PathRole).toString();
    if (here == path)
        return item;
    if (!isUnder(path, here))
        return nullptr;
    for (int i = 0; i < item->childCount(); ++i) {
        if (QTreeWidgetItem *found = findFolderItem(item->child(i), path))
            return found;
    }
    return nullptr;
}

// Brings an item's children in line with the folder's subfolders, keeping
// the items (and what is open under them) of those that are still there.
void fillSubfolders(QTreeWidgetItem *item, const QIcon &closedIcon)
{
    const QString folder = item->data(0, PathRole).toString();
    QStringList paths;
    const QStringList names = subfoldersOf(folder);
    for (const QString &name : names)
        paths << (folder == QLatin1String("/") ? QLatin1Char('/') + name : folder + QLatin1Char('/') + name);
    // Stale children are removed from the end, so the indices of those not yet looked at stay
    // valid.
    for (int i = item->childCount() - 1; i >= 0; --i) {
        if (!paths.contains(item->child(i)->data(0, PathRole).toString()))
            delete item->takeChild(i);
    }
    // Children are then put in the order of paths: one already in place stays, one found further
    // on is moved up with its subtree, and a new folder gets a fresh closed item. With children
    // [a, c] and folders [a, b, c], a stays, a new b goes in at 1, and c is already at 2.
    for (int i = 0; i < paths.size(); ++i) {
        QTreeWidgetItem *at = i < item->childCount() ? item->child(i) : nullptr;
        if (at && at->data(0, PathRole).toString() == paths.at(i))
            continue;
        QTreeWidgetItem *child = nullptr;
        for (int j = i + 1; j < item->childCount() && !child; ++j) {
            if (item->child(j)->data(0, PathRole).toString() == paths.at(i))
                child = item->takeChild(j);
        }
        if (!child) {
            // names and paths come from the same list in the same order, so index i names the same
            // folder in both.
            child = new QTreeWidgetItem(QStringList{names.at(i)});
            child->setIcon(0, closedIcon);
            child->setData(0, PathRole, paths.at(i));
            child->setToolTip(0, paths.at(i));
        }
        item->insertChild(i, child);
    }
}

// A location's caption that is wider than the closed list shortens its path
// in the middle, so the note after it ("(hemkatalogen)") stays whole; the
// opened list shows it all.
class LocationCombo : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        painter.drawComplexControl(QStyle::CC_ComboBox, opt);
        QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
        // The icon takes part of the edit field, so the text's room shrinks by its width and a
        // small gap.
        if (!opt.currentIcon.isNull())
            field.setWidth(field.width() - opt.iconSize.width() - 4);
        opt.currentText = fitted(opt.currentText, field.width() - 4);
        painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
    }

private:
    QString fitted(const QString &caption, int width) const
    {
        const QFontMetrics fm = fontMetrics();
        if (fm.horizontalAdvance(caption) <= width)
            return caption;
        // A caption ending in ')' with ' (' after its first character has a note: the path before
        // it is shortened in the middle and the note added whole; when the note alone is wider
        // than the field, the path gets no room.
        const qsizetype note = caption.endsWith(QLatin1Char(')')) ? caption.lastIndexOf(QStringLiteral(" (")) : -1;
        if (note <= 0)
            return fm.elidedText(caption, Qt::ElideMiddle, width);
        const QString tail = caption.mid(note);
        return fm.elidedText(caption.left(note), Qt::ElideMiddle, qMax(0, width - fm.horizontalAdvance(tail))) + tail;
    }
};

// Typing selects an entry of the folder shown, as in a folder list: the
// view's own search would go through every row of the tree, the folder's
// ancestors too, and land anywhere.
class FolderTree : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    QString shownFolder;

    void keyboardSearch(const QString &search) override
    {
        // The shown folder is looked up only when the tree has the single top item fillFolderTree
        // builds; with no such folder, no subfolders or no current row, typing does nothing.
        QTreeWidgetItem *shown = topLevelItemCount() == 1 ? findFolderItem(topLevelItem(0), shownFolder) : nullptr;
        QTreeWidgetItem *before = currentItem();
        if (!shown || shown->childCount() == 0 || !before)
            return;
        // The view searches among the siblings of the current row, starting
        // after it: from the last entry a new search starts at the first.
        if (before->parent() != shown)
            selectionModel()->setCurrentIndex(indexFromItem(shown->child(shown->childCount() - 1)),
                                              QItemSelectionModel::NoUpdate);
        QAbstractItemView::keyboardSearch(search);
        // Nothing matched: the row that was current stays so.
        if (currentItem() && !currentItem()->isSelected())
            selectionModel()->setCurrentIndex(indexFromItem(before), QItemSelectionModel::NoUpdate);
    }
};

QString locationCaption(const QString &location)
{
    if (location == QLatin1String("/"))
        return QStringLiteral("/ (rotkatalogen)");
    // The home folder is compared in cleaned form, the form locations are stored in.
    if (location == FolderBrowser::cleanFolder(QDir::homePath()))
        return location + QStringLiteral(" (hemkatalogen)");
    return location;
}

} // namespace

FolderBrowser::FolderBrowser(Parts parts, QWidget *parent) : QWidget(parent), m_parts(parts)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);

    locationLabel = new QLabel(this);
    locationList = new LocationCombo(this);
    // A long place (a home folder's path) is shortened in the box and shown
    // whole in its list: it must not widen the folder column and leave the
    // file names beside it a sliver.
    locationList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    locationList->setMinimumContentsLength(12);
    locationLabel->setBuddy(locationList);
    folderLabel = new QLabel(this);
    auto *tree = new FolderTree(this);
    folderTree = tree;
    folderTree->setHeaderHidden(true);
    folderTree->setRootIsDecorated(false);
    folderTree->setIndentation(14);
    folderTree->setMinimumHeight(120);
    folderLabel->setBuddy(folderTree);
    fileLabel = new QLabel(this);
    fileList = new QListWidget(this);
    fileList->setMinimumHeight(80);
    fileLabel->setBuddy(fileList);

    // With files beside folders the lists stand in two columns, as in a
    // classic open dialog; one part alone fills the widget.
    const bool twoColumns = (parts & Files) && (parts & (Locations | Folders));
    const int fileColumn = twoColumns ? 1 : 0;
    int row = 0;
    if (parts & Locations) {
        grid->addWidget(locationLabel, row++, 0);
        grid->addWidget(locationList, row++, 0);
    } else {
        locationLabel->hide();
        locationList->hide();
    }
    if (parts & Folders) {
        grid->addWidget(folderLabel, row++, 0);
        grid->addWidget(folderTree, row++, 0);
        grid->setRowStretch(row - 1, 1);
    } else {
        folderLabel->hide();
        folderTree->hide();
    }
    if (parts & Files) {
        // In two columns the files sit beside the other parts: the label at row 0 and the list
        // from row 1 over all remaining rows, so with locations and folders (rows 0 to 3) the list
        // spans rows 1 to 3.
        const int fileRow = twoColumns ? 0 : row;
        grid->addWidget(fileLabel, fileRow, fileColumn);
        grid->addWidget(fileList, fileRow + 1, fileColumn, twoColumns ? qMax(1, row - 1) : 1, 1);
        if (!twoColumns)
            grid->setRowStretch(fileRow + 1, 1);
    } else {
        fileLabel->hide();
        fileList->hide();
    }
    if (twoColumns) {
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
    }
    for (QLabel *l : {locationLabel, folderLabel, fileLabel})
        l->setVisible(false);

    if (parts & Locations)
        m_locations = systemLocations();
    fillLocationList();

    connect(locationList, &QComboBox::activated, this, &FolderBrowser::onLocationPicked);
    // The tree is rebuilt after a click has been delivered, never inside it.
    auto open = [this](QTreeWidgetItem *item) {
        // The path is taken by value before the queued call, because the rebuild may delete the
        // clicked item.
        const QString path = item->data(0, PathRole).toString();
        QMetaObject::invokeMethod(
            this,
            [this, path] {
                if (setFolder(path))
                    return;
                // The list points at the folder whose files are shown, and a
                // folder that has gone leaves it.
                fillFolderTree();
                Q_EMIT folderUnreadable(path);
            },
            Qt::QueuedConnection);
    };
    connect(folderTree, &QTreeWidget::itemClicked, this, open);
    connect(folderTree, &QTreeWidget::itemActivated, this, open);
    connect(fileList, &QListWidget::itemSelectionChanged, this, [this] {
        const QString name = selectedFile();
        // A cleared selection sends nothing.
        if (!name.isEmpty())
            Q_EMIT fileClicked(name);
    });
    connect(fileList, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { Q_EMIT fileActivated(item->text()); });

    // The widget opens at the working directory; when that cannot be read, no folder is set and
    // the tree and file list stay empty.
    setFolder(QDir::currentPath());
}

void FolderBrowser::setLabels(const QString &locationText, const QString &folderText, const QString &fileText)
{
    const QList<QPair<QLabel *, QString>> labels = {
        {locationLabel, locationText}, {folderLabel, folderText}, {fileLabel, fileText}};
    const Part owners[] = {Locations, Folders, Files};
    for (int i = 0; i < 3; ++i) {
        labels[i].first->setText(labels[i].second);
        labels[i].first->setVisible((m_parts & owners[i]) && !labels[i].second.isEmpty());
    }
}

QString FolderBrowser::cleanFolder(const QString &path)
{
    if (path.isEmpty())
        return QString();
    // Relative paths are resolved against the working directory first; '/a/b/../c/' becomes
    // '/a/c'.
    QString p = QDir::cleanPath(QDir::fromNativeSeparators(QFileInfo(path).absoluteFilePath()));
    if (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

QString FolderBrowser::canonicalFolder(const QString &path)
{
    if (path.isEmpty())
        return QString();
    const QString real = QFileInfo(path).canonicalFilePath();
    // A path that does not exist has no canonical form and falls back to the cleaned one, so
    // missing paths compare by spelling.
    return real.isEmpty() ? cleanFolder(path) : real;
}

bool FolderBrowser::sameFolder(const QString &a, const QString &b)
{
    // An empty path matches nothing, not even another empty one.
    if (a.isEmpty() || b.isEmpty())
        return false;
    return canonicalFolder(a) == canonicalFolder(b);
}

QStringList FolderBrowser::systemLocations()
{
    QStringList out{QStringLiteral("/")};
    const QString home = cleanFolder(QDir::homePath());
    // Home comes second, unless it is the root or not a folder.
    if (!home.isEmpty() && home != QLatin1String("/") && QFileInfo(home).isDir())
        out << home;
    const QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo &v : volumes) {
        if (!v.isValid() || !v.isReady() || isPseudoVolume(v))
            continue;
        const QString root = cleanFolder(v.rootPath());
        // A volume whose root is already listed, such as the one mounted at '/', is skipped, so
        // each location appears once.
        if (root.isEmpty() || out.contains(root) || !QFileInfo(root).isDir())
            continue;
        out << root;
    }
    return out;
}

QString FolderBrowser::locationOf(const QString &path, const QStringList &locations)
{
    const QString p = cleanFolder(path);
    QString best;
    for (const QString &loc : locations) {
        // The longest listed location holding the path wins: with '/' and '/media/disk' listed,
        // '/media/disk/docs' lies in '/media/disk'.
        if (isUnder(p, loc) && loc.size() > best.size())
            best = loc;
    }
    return best.isEmpty() ? QStringLiteral("/") : best;
}

void FolderBrowser::setLocations(const QStringList &locations)
{
    m_locations.clear();
    for (const QString &l : locations) {
        const QString c = cleanFolder(l);
        if (!c.isEmpty() && !m_locations.contains(c))
            m_locations << c;
    }
    fillLocationList();
}

void FolderBrowser::fillLocationList()
{
    // The box is refilled with its signals blocked, so the refill sends no change of selection.
    QSignalBlocker block(locationList);
    locationList->clear();
    for (const QString &loc : m_locations) {
        // Only the home folder gets the home icon; the root and every volume get the drive icon.
        QIcon icon = style()->standardIcon(loc == QLatin1String("/") ? QStyle::SP_DriveHDIcon
                                           : loc == cleanFolder(QDir::homePath()) ? QStyle::SP_DirHomeIcon
                                                                                  : QStyle::SP_DriveHDIcon);
        locationList->addItem(icon, locationCaption(loc), loc);
    }
    syncLocationList();
}

QString FolderBrowser::location() const
{
    return locationOf(m_folder, m_locations);
}

void FolderBrowser::syncLocationList()
{
    QSignalBlocker block(locationList);
    const QString loc = location();
    int index = locationList->findData(loc);
    // A location missing from the box, such as '/' when setLocations left it out, is added so the
    // box still names it; with no folder set the index stays -1 and the box shows nothing.
    if (index < 0 && !m_folder.isEmpty()) {
        // A folder outside every listed location still shows where it lies.
        locationList->addItem(style()->standardIcon(QStyle::SP_DriveHDIcon), locationCaption(loc), loc);
        index = locationList->count() - 1;
    }
    locationList->setCurrentIndex(index);
}

bool FolderBrowser::setLocation(const QString &location)
{
    const QString loc = cleanFolder(location);
    // The last folder visited under this location is reopened while it is still a folder;
    // otherwise the location itself.
    QString target = m_lastFolder.value(loc, loc);
    if (!QFileInfo(target).isDir())
        target = loc;
    if (setFolder(target)) {
        Q_EMIT locationChanged(loc);
        return true;
    }
    // On failure the box goes back to the location of the folder still shown.
    syncLocationList();
    return false;
}

void FolderBrowser::onLocationPicked(int index)
{
    const QString loc = locationList->itemData(index).toString();
    // Picking the location already shown does nothing, so the folder open under it stays.
    if (loc == location())
        return;
    if (!setLocation(loc))
        Q_EMIT locationUnreadable(loc);
}

bool FolderBrowser::setFolder(const QString &path)
{
    const QString p = cleanFolder(path);
    if (p.isEmpty())
        return false;
    const QFileInfo fi(p);
    // A folder that is missing or cannot be read changes nothing, and false is returned.
    if (!fi.isDir() || !fi.isReadable() || !QDir(p).isReadable())
        return false;
    const bool changed = p != m_folder;
    m_folder = p;
    // The location is taken after the new folder is set, so the folder is recorded under its own
    // location for setLocation to return to.
    m_lastFolder.insert(location(), p);
    syncLocationList();
    fillFolderTree();
    fillFileList();
    if (changed)
        Q_EMIT folderChanged(m_folder);
    return true;
}

void FolderBrowser::fillFolderTree()
{
    QSignalBlocker block(folderTree);
    // The tree's typing search looks for this folder among its items.
    static_cast<FolderTree *>(folderTree)->shownFolder = m_folder;
    if (m_folder.isEmpty()) {
        folderTree->clear();
        return;
    }
    const QString loc = location();
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    // A folder the tree already shows (a click on it, a refresh) leaves the
    // tree as the user sees it: the folder opens to its subfolders and
    // becomes the current one, its neighbours stay where they were.
    QTreeWidgetItem *top = folderTree->topLevelItemCount() == 1 ? folderTree->topLevelItem(0) : nullptr;
    // The tree is kept only while its top is still this location and it already holds the folder.
    if (top && top->data(0, PathRole).toString() == loc) {
        if (QTreeWidgetItem *item = findFolderItem(top, m_folder)) {
            fillSubfolders(item, closedIcon);
            item->setIcon(0, openIcon);
            item->setExpanded(true);
            folderTree->setCurrentItem(item);
            folderTree->scrollToItem(item);
            return;
        }
    }
    folderTree->clear();
    // The chain from the location down to the current folder.
    QStringList chain;
    // Walks up one parent at a time to the location or the root: for '/media/disk/a/b' under
    // '/media/disk' the chain is '/media/disk', '/media/disk/a', '/media/disk/a/b'.
    for (QString p = m_folder;; p = cleanFolder(QFileInfo(p).path())) {
        chain.prepend(p);
        if (p == loc || p == QLatin1String("/"))
            break;
    }
    QTreeWidgetItem *parent = nullptr;
    for (const QString &p : chain) {
        // The top item shows the location's full path, the items below only their last name.
        const QString caption = parent ? QFileInfo(p).fileName() : p;
        auto *item = parent ? new QTreeWidgetItem(parent, {caption}) : new QTreeWidgetItem(folderTree, {caption});
        item->setIcon(0, openIcon);
        item->setData(0, PathRole, p);
        item->setToolTip(0, p);
        item->setExpanded(true);
        parent = item;
    }
    QTreeWidgetItem *current = parent;
    fillSubfolders(current, closedIcon);
    current->setExpanded(true);
    folderTree->setCurrentItem(current);
    folderTree->scrollToItem(current);
}

QStringList FolderBrowser::subfolders() const
{
    if (m_folder.isEmpty())
        return {};
    return subfoldersOf(m_folder);
}

void FolderBrowser::setPattern(const QString &pattern)
{
    // A blank pattern lists every file.
    m_pattern = pattern.trimmed().isEmpty() ? QStringLiteral("*") : pattern;
    fillFileList();
}

QStringList FolderBrowser::files() const
{
    if (m_folder.isEmpty())
        return {};
    QStringList filters;
    // Patterns are separated by ';': '*.txt; *.htm' gives the two filters '*.txt' and '*.htm'.
    for (const QString &f : m_pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        filters << f.trimmed();
    // Windows' "*.*" means every file, with or without a dot.
    for (QString &f : filters) {
        if (f == QLatin1String("*.*"))
            f = QStringLiteral("*");
    }
    return QDir(m_folder).entryList(filters, QDir::Files, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
}

void FolderBrowser::fillFileList()
{
    QSignalBlocker block(fileList);
    fileList->clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
    for (const QString &name : files())
        new QListWidgetItem(icon, name, fileList);
}

QString FolderBrowser::selectedFile() const
{
    const QList<QListWidgetItem *> sel = fileList->selectedItems();
    return sel.isEmpty() ? QString() : sel.first()->text();
}

bool FolderBrowser::selectFile(const QString &name)
{
    // The name must match exactly, case included.
    const QList<QListWidgetItem *> found = fileList->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found.isEmpty())
        return false;
    fileList->setCurrentItem(found.first());
    found.first()->setSelected(true);
    return true;
}

void FolderBrowser::refresh()
{
    if (m_folder.isEmpty())
        return;
    if (!QFileInfo(m_folder).isDir()) {
        // The folder went away: go up to the nearest one that is left.
        QString p = m_folder;
        // The walk ends at the root at the latest, which setFolder then opens if it can be read.
        while (p != QLatin1String("/") && !QFileInfo(p).isDir())
            p = cleanFolder(QFileInfo(p).path());
        setFolder(p);
        return;
    }
    // The selected name is chosen again after the refill with signals blocked, so no fileClicked
    // is sent for a choice the user did not make anew.
    const QString selected = selectedFile();
    fillFolderTree();
    fillFileList();
    if (!selected.isEmpty()) {
        QSignalBlocker block(fileList);
        selectFile(selected);
    }
}
