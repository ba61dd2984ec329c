#pragma once
#include <QHash>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "documents/LinkTree.h"

class Form1;
class QToolButton;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

// Page 6 of the side panel: the link structure of the active document. The
// tree under the root holds the document and its links, found or missing;
// a click on a link reads that page and adds its links under it. The tree's
// work is LinkTree::Model; this page shows it.
//
// The tree is built only while the page is in view, and when it comes into
// view for the document it should show then. The document's node comes at
// once; its links are read from the window's text after the window has had
// its turn to paint, on a worker thread, and their items are made a part per
// turn of the event loop, so a big page holds up neither its own opening nor
// typing nor a switch of windows. A later request (another document, a new
// name) replaces a build under way; a build is given up when the page goes
// out of view and made again when it comes back.
class LinkStructurePage : public QWidget {
    Q_OBJECT
public:
    explicit LinkStructurePage(QWidget *parent = nullptr);
    ~LinkStructurePage() override;

    QToolButton *Command23 = nullptr;   // open the selected document
    QPushButton *Command28 = nullptr;   // "Visa dokument" / "Visa alla länkar"
    QToolButton *Command24 = nullptr;   // the lock
    QToolButton *Command29 = nullptr;   // help
    QTreeWidget *Tree = nullptr;
    QIcon picUnlocked, picLocked;

    // Only the root.
    void TreeInit();
    // Rebuilds the tree for the active document, named by its caption (as
    // above: now in view, else when the page comes into view); nothing while
    // locked or for an empty name.
    void LoadTreeDocument(const QString &documentName);
    // The tree of a document with the given text, lock or not, at once.
    void showDocument(const QString &documentName, const QString &text);
    // The name of the document the tree was built for; empty while it shows none.
    QString shownDocument() const { return m_document; }
    // The document's links are being read or shown; the tree holds only
    // the root and the document until they are.
    bool isBuilding() const { return m_building; }
    // Trees built since the page was made (each one read from a window's
    // text or given to showDocument).
    int buildCount() const { return m_builds; }
    // When set, a tree read on the worker is handed back through it on the
    // window's thread, to be taken (take) when the holder chooses; a test
    // holds one back so that a newer request overtakes it at a known point.
    // Unset, it is taken at once.
    static inline std::function<void(std::function<void()> take)> readTreeArrived;

    // The tree follows the active document, as the lock's tooltip promises,
    // except for a page opened from the tree itself: the user goes on
    // walking the site there.
    // Another document window became the active one: its tree is shown,
    // unless the page is locked or shows that document already.
    void documentActivated(Form1 *doc);
    // A file has been read into its window (the window was activated while
    // still empty): its tree is built again from its text, when it is the
    // active document and the page is not locked.
    void documentOpened(Form1 *doc);
    // A document window has closed: the tree of that document goes, for the
    // active document's while the page is not locked and windows are
    // activated as usual, else for none.
    void documentClosed(Form1 *doc);
    // A save to path has ended. The document the tree is of, saved under a
    // new name, keeps its tree under that name, locked or not.
    void documentSaved(const QString &path, bool written);

    void Tree_NodeClick(QTreeWidgetItem *item);
    void Tree_Click();
    void Command23_Click();
    void Command24_Click();
    void Command28_Click();
    void Command29_Click();

    bool isLocked() const { return m_locked; }
    bool showAllLinks() const { return m_model.showAllLinks; }
    const LinkTree::Model &model() const { return m_model; }
    // The node of an item (-1 for none).
    int nodeOf(const QTreeWidgetItem *item) const;
    // The node picture of an item (1 to 7).
    static int imageOf(const QTreeWidgetItem *item);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void addItems();
    QTreeWidgetItem *makeItem(const LinkTree::Node &node, int index);
    // The tree is to show doc (null: the active editor has none) under name:
    // built now while the page is in view, else when it comes into view.
    void follow(Form1 *doc, const QString &name);
    // Whether the tree shows, or is being built for, doc under its caption.
    bool follows(const Form1 *doc) const;
    // The document's node now; its links from the window's text later.
    void startBuild();
    void readLinks();
    void linksRead(int generation, LinkTree::Model model);
    void makeSomeItems();
    void showBuiltTree();
    // Forgets a build under way (its result, when it comes, is dropped).
    void dropBuild();
    // Only the root; what is wanted next is left as it is.
    void clearTree();
    static QIcon iconFor(int image);

    LinkTree::Model m_model;
    QList<QTreeWidgetItem *> m_items;   // by node number
    QHash<int, QIcon> m_icons;
    int m_lastNode = 0;                 // the node expanded last (LastTreeNode)
    QString m_document;                 // the document the tree was built for
    QPointer<Form1> m_window;           // its window, while it has one
    QPointer<Form1> m_wanted;           // the window the tree is to show next ...
    QString m_wantedName;               // ... under this name
    bool m_wantsWindow = false;         // whether it was asked for with a window
    bool m_stale = false;               // asked for while out of view
    bool m_building = false;
    int m_generation = 0;               // the build whose result is awaited
    int m_builds = 0;
    QString m_buildFolder;              // where the document's links resolve
    QTimer *m_readTimer = nullptr;      // reads the text once the window has painted
    QTimer *m_itemTimer = nullptr;      // shows a read tree a part per turn
    LinkTree::Model m_built;            // a tree read, its items being made ...
    QList<QTreeWidgetItem *> m_builtItems;   // ... out of the view, by node number
    bool m_openingFromTree = false;     // Command23 is opening or making a page
    bool m_locked = false;
};
