#pragma once
#include <QDialog>
#include <QList>
#include <QString>

#include "platform/DefaultInstance.h"
#include "platform/RichEdit.h"

class QCheckBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// Find and replace in the active document. The search state (SearchText,
// SearchMatchCase, SearchDirection, LastFoundPos, NewSearch) lives in
// AppState, shared with the command bar's find tools.

// The search step, without an editor. It starts one character past the caret
// when the caret still stands where the last search left it (unless the
// search text changed since).
int SearchStart(int caret, int lastFoundPos, bool newSearch);
// Forward (direction 1): the first occurrence beginning at start or later.
// Backward (0): the nearest occurrence beginning at start - 2 or before.
// Without matchCase, letters compare without regard to case and lengths never
// change, so positions stay those of the text. -1 when nothing is found or
// what is empty. There is no wrap-around.
int FindOccurrence(const QString &text, const QString &what, int start, int direction, bool matchCase);
// Replace all from start in the direction: each step replaces the occurrence
// it found and goes on right after the inserted text (forward) or before the
// replaced occurrence (backward), so a replacement holding the search text
// ends. Changes text and returns the positions replaced, each in the text as
// it stood at that step. Nothing happens when what is empty.
QList<int> ReplaceAllSteps(QString &text, const QString &what, const QString &with, int start, int direction,
                           bool matchCase);

// One replacement in a text: length characters at pos become text.
using TextChange = RichEdit::TextChange;

// Makes the changes in the editor one after another, each at its position
// in the text as the ones before it left it, as one undo step
// (RichEdit::replaceEach): undo and redo put the caret back where the user
// was, the rest of the text keeps its colours, and the caret ends after the
// last change's text. With the busy pointer; the program turns to its events
// (not the user's) about every 40 ms meanwhile, and where it takes longer
// than a second the status window shows statusText (when given) and how many
// of the changes are made.
void ApplyTextChanges(RichEdit *editor, const QList<TextChange> &changes, const QString &statusText = QString());

// The editor-bound steps, on the given editor with the shared search state.
// True when an occurrence was selected; false leaves the selection as it was.
bool FindNextIn(RichEdit *editor);
// Replaces every occurrence in the whole text, with the state's case and
// whatever the caret and the direction, as one undo step; returns how many.
int ReplaceAllIn(RichEdit *editor, const QString &replacement);

// On the active document.
void FindNextText();
// Mode 0: find next with the replace dialog's message; 1: replace all with
// the replace dialog's replacement.
void ReplaceText(int mode);
void ReplaceAllInDoc(const QString &searchText, const QString &replacement);
QString ReplaceInString(QString &text, const QString &searchText, const QString &replacement);
QString ReplaceCharInName(QString &text, const QString &character, const QString &replacement);
// Every CR TAB pair and every LF without its CR become CR LF.
QString FixLineBreaksInText(const QString &text);
void FixLineBreaks();

// Fills and shows the find dialog (tools "Sök" and "SökIgen").
void ShowFindDialog();

// "Sökning i dokument". Not modal; one instance, unloaded when it closes.
class frmFind : public QDialog, public DefaultInstance<frmFind> {
    Q_OBJECT
    friend class DefaultInstance<frmFind>;

public:
    QLabel *Label1 = nullptr;
    QPlainTextEdit *Text1 = nullptr;
    QGroupBox *Frame1 = nullptr;
    QRadioButton *optDirection[2] = {nullptr, nullptr};
    QCheckBox *chkCase = nullptr;
    QPushButton *cmdFind = nullptr;
    QPushButton *cmdcancel = nullptr;

    void Form_Load();
    void Text1_Change();
    void optDirection_Click(int index);
    void chkCase_Click();
    void cmdFind_Click();
    void cmdCancel_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    frmFind();
    ~frmFind() override;
};

// "Ersätt text i dokument". Not modal; one instance, unloaded when it closes.
class frmFindRepl : public QDialog, public DefaultInstance<frmFindRepl> {
    Q_OBJECT
    friend class DefaultInstance<frmFindRepl>;

public:
    QLabel *Label1 = nullptr;
    QLineEdit *Text1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *Text2 = nullptr;
    QGroupBox *Frame1 = nullptr;
    QRadioButton *optDirection[2] = {nullptr, nullptr};
    QCheckBox *chkCase = nullptr;
    QPushButton *cmdFind = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *cmdcancel = nullptr;

    void Form_Load();
    void Text1_Change();
    void Text2_Change();
    void optDirection_Click(int index);
    void chkCase_Click();
    void cmdFind_Click();
    void Command1_Click();
    void Command2_Click();
    void cmdCancel_Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    frmFindRepl();
    ~frmFindRepl() override;
    void enableReplaceButtons();
};
