#pragma once
#include <QPointer>
#include <QTreeWidget>
#include <QWidget>

class Form1;
class FolderBrowser;
class QMimeData;
class QPushButton;
class QToolButton;
class QTreeWidgetItem;
class FilePage;

// The file tree: a drag starts only after a click on a file node.
class FileTreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit FileTreeView(FilePage *page, QWidget *parent = nullptr);

protected:
    void startDrag(Qt::DropActions supportedActions) override;

private:
    FilePage *m_page;
};

// Page 0 of the side panel: the web files of a folder grouped by type, and
// what can be done with the file clicked there: insert or drag its tag into
// the active document, preview or play it, open it, send it to the trash,
// show its properties, insert it as a clickable picture.
class FilePage : public QWidget {
    Q_OBJECT
public:
    explicit FilePage(QWidget *parent = nullptr);

    // Locations and folders in one (the drive and folder lists); its folder
    // is the page's folder.
    FolderBrowser *Dir1 = nullptr;
    FileTreeView *TreeView1 = nullptr;
    QPushButton *Command20 = nullptr;   // "Infoga fil"
    QToolButton *Command21 = nullptr;   // help
    QToolButton *Command32 = nullptr;   // photo album
    QToolButton *Command33 = nullptr;   // preview
    QToolButton *Command38 = nullptr;   // properties
    QToolButton *Command35 = nullptr;   // clickable picture
    QToolButton *Command36 = nullptr;   // delete
    QToolButton *Command37 = nullptr;   // open
    QToolButton *Command8 = nullptr;    // favourite folder
    QPushButton *Command13 = nullptr;   // "+"
    QPushButton *Command17 = nullptr;   // "Uppdatera"

    // The clicked file: its name as the tree shows it (lower case) and its
    // full path; both empty after a click on a group node or a refill.
    QString TreeFileName;
    QString TreeFilePath;
    // The page's folder, without a trailing "/" (the root is "/").
    QString folder() const;
    // Moves the page to a folder (its change handler follows); false when it
    // cannot be read.
    bool setFolder(const QString &path);

    void FillFileTypeTree();
    void TreeView1_NodeClick(QTreeWidgetItem *item);
    void TreeView1_Click();
    void Dir1_Change();
    void Drive1_Change(const QString &pickedLocation);
    void Command8_Click();
    void Command13_Click();
    void Command17_Click();

    void InsertFileTag();
    void GranskaTreeFile();
    void DeleteTreeFile();
    void OpenTreeFile();
    void ShowFileProperties();
    void Command35_Click();
    void Command32_Click();
    void Command21_Click();

    // The drag of the clicked file; a drag can start only after a click on a
    // file node, and the next needs another click.
    bool dragArmed() const { return m_dragArmed; }
    void TreeView1_OLEStartDrag();
    // What the drag carries, made without starting it; nullptr when nothing
    // would be dragged (no document open, nothing or no taggable file clicked).
    QMimeData *makeDragData();
    // Takes a dropped file text for the document at the drop point; the drag
    // writes it there through the document writer once it is over. False when
    // the data is not a file of this page.
    static bool dropFileText(Form1 *document, const QPoint &viewportPos, const QMimeData *data);
    // The filter that the open documents' editors and their viewports get
    // while a drag runs, for tests that deliver a drop themselves.
    static QObject *dropFilter();

private:
    void setSelectionButtons(bool file, bool picture, bool document);
    QString m_fileName;             // the clicked file's name on disk
    bool m_dragArmed = false;
    QPointer<QWidget> m_picturePreview;
};
