#pragma once
#include <QDateTime>
#include <QDialog>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

class FolderBrowser;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QListView;
class QListWidget;
class QMenu;
class QModelIndex;
class QPlainTextEdit;
class QPushButton;
class QSortFilterProxyModel;
class QStackedWidget;
class QStandardItemModel;
class QToolButton;
class QTreeView;

// The program's own dialog for choosing an HTML, script or text file, with
// a text preview, a property list and page pictures from "Dokumentbilder".
//
// Returns 1 when a file was chosen that is not open yet (any file for
// NewFromFile), else 0. The chosen file's name is in state().ChosenPath and
// its full path in state().ChosenFile (both empty when nothing was chosen). Starts in StartFolder when it is an
// existing absolute folder, else in "LastUsedDirectory", else in the current
// folder. Each type is a description with a pattern in parentheses,
// "HTM-dokument (*.htm)".
// NewFromFile: the file's text becomes a new page (a template), so a file
// that is open as a document is chosen like any other.
enum class OpenmenuUse { Open, NewFromFile };
int ShowOpenmenu(const QString &StartFolder, const QString &Type1, const QString &Type2, const QString &Type3,
                 const QString &Type4, const QString &Type5, const QString &Type6, const QString &Caption,
                 OpenmenuUse use = OpenmenuUse::Open);

class Openmenu : public QDialog {
    Q_OBJECT
public:
    explicit Openmenu(QWidget *parent = nullptr);
    ~Openmenu() override;

    // Columns of the file list.
    enum Column { ColName = 0, ColSize = 1, ColType = 2, ColCreated = 3 };

    QLabel *Label2 = nullptr;           // "Filformat:"
    QComboBox *Combo1 = nullptr;        // file types
    QLabel *Label1 = nullptr;           // "Kataloger:"
    FolderBrowser *Dir1 = nullptr;      // locations (the drive list) and folders
    QToolButton *Command7 = nullptr;    // favourite folder
    QToolButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr,
                *Command6 = nullptr;    // views
    QLabel *Pil = nullptr;              // the arrow under the view last chosen
    QCheckBox *Check1 = nullptr;        // "Läs in all fildata"
    QToolButton *Command29 = nullptr;   // help
    QFrame *Line1 = nullptr;
    QLabel *lbItemCount = nullptr;
    QStackedWidget *ListView1 = nullptr;   // the file list: detailed and plain views of one model
    QTreeView *detailView = nullptr;
    QListView *listView = nullptr;
    QStandardItemModel *fileModel = nullptr;
    QSortFilterProxyModel *sortModel = nullptr;
    QStackedWidget *previewArea = nullptr;
    QLabel *Granskabox = nullptr;       // page picture; holds List1
    QListWidget *List1 = nullptr;       // property list
    QPlainTextEdit *RichTextBox1 = nullptr;   // text preview
    QLabel *lblMessage = nullptr;
    QPushButton *Command5 = nullptr;    // "&Öppna"
    QPushButton *Exit = nullptr;        // "&Avbryt"

    QMenu *mnuOptions = nullptr;
    QAction *mnuView[2] = {nullptr, nullptr};
    QAction *mnuSortAZ = nullptr;       // ascending, "Stigande sortering"
    QAction *mnuSortZA = nullptr;       // descending, "Fallande sortering"
    QMenu *zzmnuOrderBy = nullptr;      // "Sortera efter"
    QAction *mnuOrder[4] = {nullptr, nullptr, nullptr, nullptr};

    // The folder listed, with its trailing "/".
    QString currentFolder() const { return m_currentFolder; }
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    int currentSortEntry() const { return m_currentSortEntry; }
    // Left edge of the arrow, in twips.
    int pilLeftTwips() const { return m_pilLeft; }
    bool listNarrowed() const;
    // Entry names in the order shown, and the texts of one entry's columns.
    QStringList entries() const;
    QStringList entryColumns(const QString &name) const;
    // The entry with the focus (which is shown selected), else the one
    // selected; empty when there is none.
    QString selectedEntry() const;
    // Selects an entry as a click on it does; false when it is not listed.
    bool clickEntry(const QString &name);

    // Handlers.
    void Form_Load();
    void Dir1_Change();
    void Combo1_Click();
    void FillFileList();
    // An entry becomes current (a click, a key): the preview and the property
    // list show it and "&Öppna" is enabled.
    void ListView1_ItemClick(const QModelIndex &index);
    void ListView1_ColumnClick(int column);
    void ListView1_DblClick();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command29_Click();
    void Check1_Click();
    void Exit_Click();
    void mnuView_Click(int index);
    void mnuOrder_Click(int index);
    void mnuSortAZ_Click();
    void mnuSortZA_Click();

    // Procedures of the window.
    void ClearAll();
    void LoadSnapshot(const QString &name);
    QString GetFullPath() const;
    QString GetTypePattern() const;

    // "&Avbryt", Escape and the close box: nothing is chosen.
    void reject() override;

private:
    void AddFileItem(const QString &name);
    void setNarrow(bool narrow);
    void movePil(int twips);
    void applySort();
    void fitNameColumn();
    QString entryAt(const QModelIndex &index) const;
    void markOrderEntries();
    QIcon iconFor(const QString &path, const QString &typeKey, bool ownIcon);

    QString m_currentFolder;
    int m_sortColumn = ColName;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    int m_currentSortEntry = 0;
    int m_pilLeft = 0;
    int m_viewEntry = -1;
    bool m_narrow = false;
    bool m_listingBlocked = false;
    QHash<QString, QIcon> m_icons;
    friend int ShowOpenmenu(const QString &, const QString &, const QString &, const QString &, const QString &,
                            const QString &, const QString &, const QString &, OpenmenuUse);
};

// The command "Öppna".
void registerOpenmenuCommands();
