#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <QWidget>

#include "documents/DocWriter.h"

class CodeLibraryPage;
class Form1;
class QLabel;
class QMimeData;
class QPushButton;

// The code library "koder.ini": ready-made HTML snippets ("codes") under
// the letter of their tag, special characters under "Special", and the codes
// the code check saved under "Autogranska". Pure text work, no widgets.
namespace CodeLibrary {

enum Image { GroupImage = 1, CodeImage = 3, SavedGroupImage = 4 };

inline const QString SavedMarker = QStringLiteral("sparat via orbelune under autogranska=");

// One node of the tree: its parent's key, its own key (unique in the tree)
// and its text (for a code node, the code itself).
struct Node {
    QString parent;   // empty for a group node
    QString key;
    QString text;
    int image = CodeImage;
    bool operator==(const Node &) const = default;
};

// The groups in their order: "A" to "Z", "Special", "Autogranska".
QList<Node> groups();

struct Library {
    QList<Node> codes;   // the code nodes the tree takes, in file order
    int count = 0;       // every accepted line, also those the tree refuses
};
// Files each line by the first rule that takes it: a special character
// ("=&" in it), a saved code (the marker line), a library code ("=" and
// ">...<" in it); anything else is skipped and not counted. A line whose key
// is taken, or whose code's second character names no group, is counted
// but left out.
Library parse(const QStringList &lines);

// "HTML-koder:" and the count and " st".
QString countCaption(int count);

// What a drop of code writes, and where the caret ends (an offset into the
// written text). Without a placeholder ("..." at the 1-based position
// placeholder) the whole code goes in the tag colour and the caret ends
// after it. With one, the placeholder is left out and the caret ends in its
// place; the code's first and last characters and those on each side of the
// placeholder (the angle brackets of a start tag, "..." and an end tag) take
// the text colour, the rest the tag colour.
struct Drop {
    DocPieces pieces;
    int caret = 0;
};
Drop dropPieces(const QString &code, int placeholder);

} // namespace CodeLibrary

// The library's tree: a drag starts only from a code node just pressed.
class CodeTreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit CodeTreeView(CodeLibraryPage *page, QWidget *parent = nullptr);

protected:
    void startDrag(Qt::DropActions supportedActions) override;

private:
    CodeLibraryPage *m_page;
};

// Page 1 of the side panel: the code library. "Infoga" writes the clicked
// code at the caret and selects its placeholder; a code dragged into a
// document goes in at the drop point with the placeholder taken out and the
// caret in its place. Group nodes insert and drag nothing.
class CodeLibraryPage : public QWidget {
    Q_OBJECT
public:
    explicit CodeLibraryPage(QWidget *parent = nullptr);

    QPushButton *Command10 = nullptr;   // "Infoga"
    QPushButton *Command9 = nullptr;    // "Redigera"
    QPushButton *Command16 = nullptr;   // "Kodguid"
    QPushButton *Command12 = nullptr;   // "+" / "-"
    QLabel *DescText = nullptr;
    CodeTreeView *TreeView2 = nullptr;

    // The code of the node last clicked; empty until the first click.
    QString SelectedCodeText;
    // The 1-based position of the first "..." in it, 0 when none (or after
    // a node was expanded or collapsed). The page's own: nothing else
    // writes it.
    int placeholder() const { return m_placeholder; }
    bool groupSelected() const { return m_groupSelected; }
    bool dragArmed() const { return m_dragArmed; }

    // The page tool: "Läser in lista...", then the load.
    void load();
    // Rebuilds the tree from "koder.ini".
    void LaddaKoder();

    void Command9_Click();
    void Command10_Click();
    void Command12_Click();
    void Command16_Click();
    void TreeView2_Click();
    void TreeView2_NodeClick(QTreeWidgetItem *node);
    void TreeView2_Expand();
    void TreeView2_Collapse();
    void TreeView2_OLEStartDrag();

    // What a drag of the clicked node carries; nullptr for a group node or
    // before any click.
    QMimeData *makeDragData() const;
    // Writes a dropped code into the document at the drop point through the
    // document writer. False when the data is no code of the library.
    static bool dropCode(Form1 *document, const QPoint &viewportPos, const QMimeData *data);

    // The node with a key, or nullptr.
    QTreeWidgetItem *node(const QString &key) const;

private:
    int m_placeholder = 0;
    bool m_groupSelected = false;
    bool m_dragArmed = false;
};
