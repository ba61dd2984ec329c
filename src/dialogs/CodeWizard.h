#pragma once
#include <QPersistentModelIndex>
#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/DefaultWindow.h"

// The pieces a writer takes (documents/DocWriter.h).
struct DocPiece;
using DocPieces = QList<DocPiece>;

class Form1;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

// The tag the code wizard writes, worked out without any window.
namespace WizardTag {

// One attribute row: its name (upper case), its value and the values the
// library offers for it, as written there.
struct Row {
    QString name;
    QString value;
    QStringList choices;
    bool operator==(const Row &) const = default;
};

// One row per attribute item of a tag line's attribute list, in order. An
// item without "|" is a row with no values to pick; an empty item (an empty
// list, a doubled ",") and an item with no name before its "|" give none.
QList<Row> rowsOf(const QString &attributeList);

// The four values in parentheses that open a picker instead of going into the tag.
enum class Picker { None, Color, Link, Sound, Picture };
Picker pickerFor(const QString &choice);

// The attribute text: for every row with a value a blank, the name, "=" and
// the value in double quotes (a double quote in it written "&quot;"); rows
// left empty are left out. A value that is one of the row's own
// choices is written in capitals like the name; anything else (a file name,
// an address, a colour, an anchor, text the user typed) keeps its case, as
// a web server on a case-sensitive file system needs it.
QString attributeText(const QList<Row> &rows);

// The whole start tag for the chosen entry ("<" name ">"): "<" and ">" in the
// text colour, the name and the attributes in the colour of a link tag for
// A, of a picture tag for IMG, of a tag otherwise. No line break.
DocPieces tagPieces(const QString &entry, const QList<Row> &rows);

// True when the written attributes hold a "(": a value for the user to replace.
bool needsPlaceholderNotice(const QList<Row> &rows);

} // namespace WizardTag

// "Kodguiden": builds one start tag from the tag library. The user picks a
// tag, fills in the attribute values (from the library's values, a colour,
// an address, a sound file, a picture or by hand) and writes the tag at the
// caret of the document the wizard was opened for. Shown without blocking;
// one default instance, closed after writing.
class CodeWizard : public DefaultDialog<CodeWizard> {
    Q_OBJECT
    friend class DefaultInstance<CodeWizard>;

public:
    // The tool "Kodguiden": the status window while loading, then shown
    // without blocking. Does nothing more when loading closed the wizard.
    static void showModeless();

    QLabel *Label1 = nullptr;         // "Html-koder"
    QComboBox *TaggCombo = nullptr;   // the library's tags
    QLabel *Version = nullptr;        // the library's version line
    QTableWidget *DBGrid1 = nullptr;  // "Attribut" and "Värde"
    QListWidget *SubAttribs = nullptr;  // the values of one row, dropped down under it
    QPushButton *Command1 = nullptr;  // "Infoga"
    QPushButton *Command2 = nullptr;  // "Avbryt"
    QPushButton *Command3 = nullptr;  // help on the chosen tag
    QPushButton *Command4 = nullptr;  // "Ändra"

    // The library file.
    QString CodeLibFile;
    // The chosen tag's rows; row r of the grid is GridData[r].
    QList<WizardTag::Row> GridData;
    bool TaggLoaded = false;

    void Form_Load();
    // Fills the rows from one tag line's attribute list and lays out the grid.
    void RunParser(const QString &attributeList);
    void LoadGridTaggs(int rows);
    void TaggCombo_Click();
    // The drop-down button of a value cell: shows that row's values.
    void DBGrid1_ButtonClick(int row);
    // A value taken from the list of a row.
    void SubAttribs_Click(int row, const QString &entry);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

    // The link and picture dialogs answer here: the value of the row whose
    // button was pressed (the current row).
    void setCurrentValue(const QString &value);

    // Reads the library again (after it was edited): the tag list and the
    // version, keeping the chosen tag and its values when it is still there.
    void reloadLibrary();


protected:
    // Escape: with values filled in, only after the user agrees to lose them.
    std::optional<DiscardQuestion> discardQuestion() const override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CodeWizard();
    ~CodeWizard() override;
    // Lists the library's tags; false when the library is missing.
    bool fillTagList(bool tellSkipped);
    void setValue(int row, const QString &value);
    // Shown in front with the focus: opened, or come back to from a picker.
    void bringForward();
    void gridItemChanged(QTableWidgetItem *item);
    void updateButtons();
    // The library as it was when last read, to see an edit made meanwhile.
    qint64 m_libSize = -1;
    QDateTime m_libModified;
    int m_dropRow = -1;
    // The cell that was already the current one when the mouse was pressed
    // on it: its click starts the edit.
    QPersistentModelIndex m_clickEdits;
};

// The command "Kodguiden".
void registerCodeWizardCommands();
