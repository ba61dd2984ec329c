#pragma once
#include <QHash>
#include <QIcon>
#include <QList>
#include <QWidget>

#include "documents/LinkTree.h"

class Form1;
class QToolButton;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// Page 6 of the side panel: the link structure of the active document. The
// tree under the root holds the document and its links, found or missing;
// a click on a link reads that page and adds its links under it. The tree's
// work is LinkTree::Model; this page shows it.
class LinkStructurePage : public QWidget {
    Q_OBJECT
public:
    explicit LinkStructurePage(QWidget *parent = nullptr);

    QToolButton *Command23 = nullptr;   // open the selected document
    QPushButton *Command28 = nullptr;   // "Visa dokument" / "Visa alla länkar"
    QToolButton *Command24 = nullptr;   // the lock
    QToolButton *Command29 = nullptr;   // help
    QTreeWidget *Tree = nullptr;
    QIcon picUnlocked, picLocked;

    // Only the root.
    void TreeInit();
    // Rebuilds the tree for the active document, named by its caption;
    // nothing while locked or for an empty name.
    void LoadTreeDocument(const QString &documentName);
    // The tree of a document with the given text, lock or not.
    void showDocument(const QString &documentName, const QString &text);
    // The name of the document the tree was built for; empty while it shows none.
    QString shownDocument() const { return m_document; }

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

private:
    void addItems();
    // The tree of an open document from the text its window holds now.
    void showOpenDocument(Form1 *doc);
    static QIcon iconFor(int image);

    LinkTree::Model m_model;
    QList<QTreeWidgetItem *> m_items;   // by node number
    QHash<int, QIcon> m_icons;
    int m_lastNode = 0;                 // the node expanded last (LastTreeNode)
    QString m_document;                 // the document the tree was built for
    bool m_openingFromTree = false;     // Command23 is opening or making a page
    bool m_locked = false;
};
