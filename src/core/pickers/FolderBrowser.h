#pragma once
#include <QHash>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QGridLayout;
class QLabel;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

// A folder browser in three parts that a window takes as it needs them: a
// list of locations (the mounted volumes and the home folder, where a drive
// list would stand elsewhere), the folder tree of the current folder (its
// ancestors down from the location, then its subfolders) and the files of
// the current folder that match a pattern. A click on a folder moves there.
//
// Folders are given absolute, with "/" and without a trailing "/" (the root
// is "/"). Everything is read at once when the folder changes, so callers and
// tests see the new lists as soon as setFolder returns.
class FolderBrowser : public QWidget {
    Q_OBJECT
public:
    enum Part { Locations = 0x1, Folders = 0x2, Files = 0x4 };
    Q_DECLARE_FLAGS(Parts, Part)

    explicit FolderBrowser(Parts parts = Parts(Locations | Folders | Files), QWidget *parent = nullptr);

    Parts parts() const { return m_parts; }

    // Locations. The list is read from the system when the browser is made.
    QStringList locations() const { return m_locations; }
    void setLocations(const QStringList &locations);
    QString location() const;
    // Moves the folder list to the folder last used on that location (at
    // first its top). False, and nothing moves, when it cannot be read.
    bool setLocation(const QString &location);
    // The mounted volumes worth offering, the root and the home folder first.
    static QStringList systemLocations();
    // The longest location that holds the path ("/" when none does).
    static QString locationOf(const QString &path, const QStringList &locations);

    // The current folder. setFolder is false, and nothing moves, when the
    // path is not a folder that can be read.
    QString folder() const { return m_folder; }
    bool setFolder(const QString &path);
    // Names of the subfolders listed under the current folder.
    QStringList subfolders() const;

    // File patterns separated by ";" ("*.gif;*.jpg"); letter case does not count.
    QString pattern() const { return m_pattern; }
    void setPattern(const QString &pattern);
    QStringList files() const;
    // The selected file's name, empty when none is selected.
    QString selectedFile() const;
    // Selects a file as a click would; false when it is not listed.
    bool selectFile(const QString &name);
    // Reads the current folder again.
    void refresh();

    // Captions over the three parts; an empty text hides its caption.
    void setLabels(const QString &locationText, const QString &folderText, const QString &fileText);

    // The parts' widgets and captions, for windows that word or size them.
    QLabel *locationLabel = nullptr;
    QComboBox *locationList = nullptr;
    QLabel *folderLabel = nullptr;
    QTreeWidget *folderTree = nullptr;
    QLabel *fileLabel = nullptr;
    QListWidget *fileList = nullptr;

    // A path as it is compared: the real path when it exists (links
    // resolved), otherwise the cleaned absolute path; letter case counts.
    static QString canonicalFolder(const QString &path);
    static bool sameFolder(const QString &a, const QString &b);
    // The cleaned absolute form that the browser reports.
    static QString cleanFolder(const QString &path);

Q_SIGNALS:
    void locationChanged(const QString &location);
    void folderChanged(const QString &folder);
    // A file was selected (by mouse or keys) or double-clicked.
    void fileClicked(const QString &name);
    void fileActivated(const QString &name);
    // The user picked a location that cannot be read; nothing moved.
    void locationUnreadable(const QString &path);
    // The same for a folder clicked in the folder list; the list shows the
    // current folder again, its subfolders read anew.
    void folderUnreadable(const QString &path);

private:
    void fillLocationList();
    void syncLocationList();
    void fillFolderTree();
    void fillFileList();
    void onLocationPicked(int index);

    Parts m_parts;
    QStringList m_locations;
    QHash<QString, QString> m_lastFolder;   // location -> last folder used there
    QString m_folder;
    QString m_pattern = QStringLiteral("*");
};

Q_DECLARE_OPERATORS_FOR_FLAGS(FolderBrowser::Parts)
