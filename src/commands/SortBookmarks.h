#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>

#include "platform/DefaultInstance.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

// Sorting the selected lines and bookmarks in the active document.

namespace SortLines {
// The selected text as list items: one per line, a line's final carriage
// return dropped, an empty remainder after the last line break skipped (an
// empty line inside the selection is an empty item).
QStringList itemsOf(const QString &selection);
// Items in the order of a Swedish sorted list: case ignored, Å, Ä and Ö
// after Z; items that compare equal keep their order.
QStringList sorted(QStringList items);
// What an insert button writes: one item per line, each followed by suffix
// (lines), or the items separated by blanks (running text). endWithBreak:
// the replaced selection ended with a line break, and so does the block.
QString lines(const QStringList &items, const QString &suffix, bool endWithBreak);
QString runningText(const QStringList &items, bool endWithBreak);
} // namespace SortLines

namespace Bookmarks {
QString startMark();   // "<!===BOKMÄRKE:"
QString endMark();     // "===!>"
// Upper case character by character, so that positions stay those of the text.
QString upper(const QString &text);
// The line "<!===BOKMÄRKE:" name "===!>".
QString lineFor(const QString &name);
// One entry per bookmark line, in document order: the line in upper case up
// to and including its first end mark. A line without an end mark gives none.
QStringList entriesOf(const QString &text);
// Where what stands in text, case ignored; -1 when it does not.
int find(const QString &text, const QString &what);
} // namespace Bookmarks

void SortSelectedLines();
void InsertBookmark();
void FindBookmarks();

// "Så här ser de sorterade raderna ut:". Not modal; further sorting while it
// is open adds to its list.
class SortBox : public QDialog, public DefaultInstance<SortBox> {
    Q_OBJECT
    friend class DefaultInstance<SortBox>;

public:
    QListWidget *List1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;
    QPushButton *Command1 = nullptr;

    // Adds an item at its sorted place.
    void addItem(const QString &item);
    QStringList items() const;

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

private:
    SortBox();
    void insertItems(bool asLines);
};

// "Hoppa till bokmärke i hemsida". Not modal; its list is filled when it loads.
class BookmarkBox : public QDialog, public DefaultInstance<BookmarkBox> {
    Q_OBJECT
    friend class DefaultInstance<BookmarkBox>;

public:
    QLabel *Label1 = nullptr;
    QComboBox *Combo1 = nullptr;
    QPushButton *GoToIt = nullptr;
    QPushButton *DontFind = nullptr;

    void Form_Load();
    void GoToIt_Click();
    void DontFind_Click();

private:
    BookmarkBox();
};

// "Sortera", "Sök bokmärke" and "Lägg till bokmärke".
void registerSortBookmarkCommands();
