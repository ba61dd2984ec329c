#pragma once
#include <QHash>
#include <QIcon>
#include <QList>
#include <QWidget>

#include "documents/LinkTree.h"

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
    static QIcon iconFor(int image);

    LinkTree::Model m_model;
    QList<QTreeWidgetItem *> m_items;   // by node number
    QHash<int, QIcon> m_icons;
    int m_lastNode = 0;                 // the node expanded last (LastTreeNode)
    bool m_locked = false;
};
