/*
 * Finds and replaces text in the active document's editor. The shared AppState fields SearchText,
 * SearchDirection, SearchMatchCase, LastFoundPos and NewSearch are written by the two modeless
 * dialogs and read by FindNextIn. A find works out its starting point with SearchStart, finds the
 * match with FindOccurrence and selects it. A replace-all scans the text once with forwardSteps,
 * getting each position as the earlier replacements leave it. ApplyTextChanges then replays those
 * steps as one edit and shows progress once it has run for a second. ReplaceAllSteps does the same
 * work on a plain string and can also search backward.
 */
#include "FindReplace.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStringMatcher>
#include <QTextCursor>
#include <QVBoxLayout>

#include "core/base/AppState.h"
#include "core/base/MainWindow.h"
#include "core/info/StatusWindows.h"
#include "documents/DocWriter.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/BusyCursor.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"

namespace {

Qt::CaseSensitivity caseOf(bool matchCase)
{
    return matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

QString notFoundText()
{
    // Reads the current SearchText from state, so callers set it before asking for the message.
    return QStringLiteral("Kan inte hitta fler förekomster av \"") + state().SearchText + QStringLiteral("\"");
}

// The front of a text kept as a stack of pieces (the last piece comes first).
QString stackFront(const QList<QString> &stack, int n)
{
    // Takes from the last piece toward the first until n characters are gathered. For the stack
    // ["cd","ab"] and n 3 it gives "ab" then "c", that is "abc".
    QString out;
    for (qsizetype i = stack.size() - 1; i >= 0 && out.size() < n; --i)
        out += stack.at(i).left(n - out.size());
    return out;
}

void stackDropFront(QList<QString> &stack, int n)
{
    // Removes n characters from the front: whole pieces at the top first, then part of the next
    // one. For ["cd","ab"] and n 3 it leaves ["d"]. It stops quietly when the stack runs out.
    while (n > 0 && !stack.isEmpty()) {
        QString &top = stack.last();
        if (top.size() <= n) {
            n -= int(top.size());
            stack.removeLast();
        } else {
            top.remove(0, n);
            n = 0;
        }
    }
}

// The places a forward replace all replaces, each in the text as the
// replacements before it left it. The search text is read once, not at every
// occurrence (a page of 11 MB with 111,111 of them took a sixth of a second).
QList<int> forwardSteps(QStringView text, const QString &what, qsizetype withLength, int start,
                        Qt::CaseSensitivity cs)
{
    QList<int> steps;
    if (what.isEmpty() || start > text.size())
        return steps;
    const QStringMatcher matcher(what, cs);
    const qsizetype grow = withLength - what.size();
    qsizetype delta = 0;
    // Matches never overlap, because the next search begins after the whole match. Each position
    // is moved by delta, the growth from the replacements before it. Example: text "aXaXa", "X"
    // replaced by "YY", grow 1: the matches at 1 and 3 give steps 1 and 4. A negative start is
    // treated as 0.
    for (qsizetype p = matcher.indexIn(text, qMax(start, 0)); p >= 0; p = matcher.indexIn(text, p + what.size())) {
        steps << int(p + delta);
        delta += grow;
    }
    return steps;
}

// A long run of changes shows how far it has come from this long on.
constexpr qint64 kProgressAfterMs = 1000;

// Replays replace steps on the editor as one undoable edit; the caret ends
// after the last inserted text.
void applySteps(RichEdit *editor, const QList<int> &steps, int length, const QString &with,
                const QString &statusText = QString())
{
    // Each step replaces length characters at its position. The positions already count the
    // changes before them, so the steps must be applied in list order.
    QList<TextChange> changes;
    changes.reserve(steps.size());
    for (int p : steps)
        changes.append({p, length, with});
    ApplyTextChanges(editor, changes, statusText);
}

QWidget *dialogParent()
{
    return mainWindow();
}

void findNextWithMessage(const QString &title, const QString &suffix)
{
    RichEdit *editor = ActiveEditor();
    if (!editor || state().SearchText.isEmpty())
        return;
    // With no editor or an empty search nothing happens at all. The message appears only when the
    // search finds nothing more.
    if (!FindNextIn(editor))
        msgBox(title, notFoundText() + suffix, MsgIcon::Information, MsgButtons::OK);
}

// The direction group ("Neråt", "uppåt") and the case box, alike in both
// search dialogs.
void makeSearchOptions(QDialog *dialog, QGroupBox *&frame, QRadioButton *(&direction)[2], QCheckBox *&matchCase)
{
    frame = new QGroupBox(QStringLiteral("Sök"), dialog);
    // Index 1 is downward and index 0 upward, matching SearchDirection, where 1 searches forward
    // in FindOccurrence.
    direction[1] = new QRadioButton(QStringLiteral("Neråt"), frame);
    direction[1]->setToolTip(QStringLiteral("Sök till slutet av dokumentet"));
    direction[0] = new QRadioButton(QStringLiteral("uppåt"), frame);
    direction[0]->setToolTip(QStringLiteral("Sök till början av dokumentet"));
    auto *fl = new QHBoxLayout(frame);
    fl->addWidget(direction[1]);
    fl->addWidget(direction[0]);

    matchCase = new QCheckBox(QStringLiteral("Matcha versal/gemen"), dialog);
    matchCase->setToolTip(QStringLiteral("Utför sökning exakt enligt inskriven text"));
}

// Their handlers: a direction chosen and the case box changed.
template<class Dialog>
void connectSearchOptions(Dialog *dialog)
{
    // Only the button that turns on reports, so the two toggles caused by one choice set the
    // direction once.
    for (int i = 0; i < 2; ++i)
        QObject::connect(dialog->optDirection[i], &QRadioButton::toggled, dialog, [dialog, i](bool on) {
            if (on)
                dialog->optDirection_Click(i);
        });
    // Needs the dialog's members optDirection and chkCase and its handlers optDirection_Click and
    // chkCase_Click to be reachable from here.
    QObject::connect(dialog->chkCase, &QCheckBox::toggled, dialog, &Dialog::chkCase_Click);
}

} // namespace

void ApplyTextChanges(RichEdit *editor, const QList<TextChange> &changes, const QString &statusText)
{
    if (!editor || changes.isEmpty())
        return;
    const StatBox *box = StatBox::existing();
    // The status window is hidden at the end only if it was not showing before and this run showed
    // it.
    const bool statusShown = box && box->isVisible();
    bool statusOurs = false;
    BusyCursor busy;
    QElapsedTimer clock;
    clock.start();
    // The program's windows are drawn meanwhile, but nothing the user does
    // reaches the document before the last change is made.
    editor->replaceEach(changes, [&](qsizetype made) {
        // Before a second has passed, or with no status text, the callback only lets the program's
        // events run, keeping user input out.
        if (statusText.isEmpty() || clock.elapsed() < kProgressAfterMs) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            return;
        }
        const QLocale locale;
        ShowStatus(statusText + QLatin1Char(' ')
                   + QStringLiteral("%1 av %2").arg(locale.toString(made), locale.toString(changes.size())));
        statusOurs = !statusShown;
    });
    if (statusOurs)
        HideStatus();
}

int SearchStart(int caret, int lastFoundPos, bool newSearch)
{
    // Repeating a search from the match just found steps one past it, so the same match is not
    // found again. Example: caret 10, last found 10, not a new search gives a start of 11.
    const int skip = (caret == lastFoundPos && !newSearch) ? 1 : 0;
    return caret + skip;
}

int FindOccurrence(const QString &text, const QString &what, int start, int direction, bool matchCase)
{
    if (what.isEmpty())
        return -1;
    const Qt::CaseSensitivity cs = caseOf(matchCase);
    // Direction 1 searches forward; any other value searches backward.
    if (direction == 1) {
        if (start < 0)
            start = 0;
        if (start > text.size())
            return -1;
        return int(text.indexOf(what, start, cs));
    }
    // Backward searches begin two before start, but never later than the last place where a whole
    // match still fits. Example: text 20 characters long, search text 3, start 11 gives min(9, 17)
    // = 9, so matches beginning at 9 or earlier. Starting from a match at 10 with skip 1 therefore
    // passes over that match.
    int from = qMin(start - 2, int(text.size() - what.size()));
    if (from < 0)
        return -1;
    return int(text.lastIndexOf(what, from, cs));
}

// Returns each replaced position in the text as the replacements before it left it, and rewrites
// text in place. The text is left untouched when nothing is found.
QList<int> ReplaceAllSteps(QString &text, const QString &what, const QString &with, int start, int direction,
                           bool matchCase)
{
    QList<int> steps;
    if (what.isEmpty())
        return steps;
    const Qt::CaseSensitivity cs = caseOf(matchCase);
    const int wl = int(what.size());

    if (direction == 1) {
        steps = forwardSteps(text, what, with.size(), start, cs);
        if (steps.isEmpty())
            return steps;
        const qsizetype grow = with.size() - wl;
        QString out;
        out.reserve(text.size() + steps.size() * grow);
        qsizetype copied = 0;
        for (qsizetype i = 0; i < steps.size(); ++i) {
            // Subtracting i*grow turns a step back into an original position. Example: steps 1 and
            // 4 with grow 1 give 1 and 3.
            const qsizetype p = steps.at(i) - i * grow;   // in the text as it was
            out += QStringView(text).mid(copied, p - copied);
            out += with;
            copied = p + wl;
        }
        out += QStringView(text).mid(copied);
        text = out;
        return steps;
    }

    // Backward: each later step considers only occurrences that begin before
    // the one just replaced, in the text as it now stands, so one may reach
    // into the inserted replacement. The text after the searchable part is
    // kept as a stack of pieces, so a long document costs one pass.
    int from = start - 2;
    if (from < 0)
        return steps;
    // prefix is the part still open to the search, and tail stacks what lies after it, last piece
    // first. Each match found moves text from prefix onto tail.
    QString prefix = text;
    QList<QString> tail;
    for (;;) {
        int j = -1;
        if (!tail.isEmpty()) {
            const int plen = int(prefix.size());
            // Looks for a match that begins in prefix and runs on into tail. Example: prefix
            // length 10 and search length 3 try k = 9 and 8; at 9 the candidate is prefix's last
            // character plus the first two characters of tail.
            for (int k = qMin(from, plen - 1); k >= 0 && k > plen - wl; --k) {
                const QString candidate = prefix.mid(k) + stackFront(tail, wl - (plen - k));
                if (candidate.size() == wl && QString::compare(candidate, what, cs) == 0) {
                    j = k;
                    break;
                }
            }
        }
        if (j < 0) {
            // Otherwise the match must lie wholly within prefix, starting no later than its last
            // place that can still hold it.
            const int f = qMin(from, int(prefix.size()) - wl);
            if (f >= 0)
                j = int(prefix.lastIndexOf(what, f, cs));
        }
        if (j < 0)
            break;
        steps << j;
        const int inPrefix = int(prefix.size()) - j;
        // inPrefix is how many of the match's characters lie in prefix. A match wholly inside
        // prefix pushes the text after it onto tail. A match that runs into tail removes its
        // overhang from the front of tail instead.
        if (inPrefix >= wl) {
            const QString rest = prefix.mid(j + wl);
            if (!rest.isEmpty())
                tail.append(rest);
        } else {
            stackDropFront(tail, wl - inPrefix);
        }
        prefix.truncate(j);
        // The replacement is pushed last, so it sits at the front of what follows the new prefix
        // and can take part in a straddling match.
        if (!with.isEmpty())
            tail.append(with);
        // The next match must begin before this one.
        from = j - 1;
        if (from < 0)
            break;
    }
    if (!steps.isEmpty()) {
        // Joins the pieces back onto prefix, last piece first, which is their order in the text.
        for (qsizetype i = tail.size() - 1; i >= 0; --i)
            prefix += tail.at(i);
        text = prefix;
    }
    return steps;
}

bool FindNextIn(RichEdit *editor)
{
    AppState &s = state();
    if (!editor || s.SearchText.isEmpty())
        return false;
    // The selection start stands for the caret.
    const int start = SearchStart(editor->selStart(), s.LastFoundPos, s.NewSearch);
    const int found = FindOccurrence(editor->text(), s.SearchText, start, s.SearchDirection, s.SearchMatchCase != 0);
    if (found >= 0)
        editor->select(found, int(s.SearchText.size()));
    // Set even when nothing was found, when it is the unchanged caret. Clearing NewSearch makes a
    // repeat search skip past this match.
    s.LastFoundPos = editor->selStart();
    s.NewSearch = false;
    return found >= 0;
}

int ReplaceAllIn(RichEdit *editor, const QString &replacement)
{
    AppState &s = state();
    // Returns the number of replacements made, and 0 when there is no editor or no search text.
    if (!editor || s.SearchText.isEmpty())
        return 0;
    // Every occurrence in the document, as the button says, wherever the
    // caret stands and whichever way the search goes.
    const QList<int> steps =
        forwardSteps(editor->text(), s.SearchText, replacement.size(), 0, caseOf(s.SearchMatchCase != 0));
    // The program turns to its events meanwhile: a window closed then takes
    // its editor along.
    const QPointer<RichEdit> alive(editor);
    applySteps(editor, steps, int(s.SearchText.size()), replacement, QStringLiteral("Ersätter text i dokumentet..."));
    // The editor can be deleted while events run during the replace. Its position is then not
    // read, and the search state is left as it was.
    if (!alive)
        return int(steps.size());
    s.LastFoundPos = editor->selStart();
    s.NewSearch = false;
    return int(steps.size());
}

void FindNextText()
{
    findNextWithMessage(QStringLiteral("Sökning klar"), QString());
}

void ReplaceText(int mode)
{
    // Mode 1 replaces every occurrence. Any other mode finds the next one and gives the "to
    // replace" message when none is left.
    if (mode != 1) {
        findNextWithMessage(QStringLiteral("Klart"), QStringLiteral(" att ersätta..."));
        return;
    }
    RichEdit *editor = ActiveEditor();
    if (!editor || state().SearchText.isEmpty())
        return;
    const frmFindRepl *dlg = frmFindRepl::existing();
    // The replacement comes from the open replace dialog, and is empty when none is open.
    const QString replacement = dlg ? dlg->Text2->text() : QString();
    ReplaceAllIn(editor, replacement);
    // The message shows after every replace-all, whatever the count.
    msgBox(QStringLiteral("Klart"), notFoundText() + QStringLiteral(" att ersätta..."), MsgIcon::Information,
           MsgButtons::OK);
}

void ReplaceAllInDoc(const QString &searchText, const QString &replacement)
{
    RichEdit *editor = ActiveEditor();
    if (!editor || searchText.isEmpty())
        return;
    // Case-sensitive over the whole document. It has no status text, so it shows no progress and
    // leaves the search state alone.
    const QList<int> steps = forwardSteps(editor->text(), searchText, replacement.size(), 0, Qt::CaseSensitive);
    applySteps(editor, steps, int(searchText.size()), replacement);
}

QString ReplaceInString(QString &text, const QString &searchText, const QString &replacement)
{
    // Forward from 0 and case-sensitive. text is changed in place and also returned.
    if (!searchText.isEmpty())
        ReplaceAllSteps(text, searchText, replacement, 0, 1, true);
    return text;
}

QString ReplaceCharInName(QString &text, const QString &character, const QString &replacement)
{
    // Each occurrence is overwritten in place, so the name keeps its length.
    if (!character.isEmpty() && !replacement.isEmpty())
        text.replace(character.at(0), replacement.at(0));
    return text;
}

QString FixLineBreaksInText(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // CR TAB becomes CR LF. Example: "a\r\tb\nc" becomes "a\r\nb\r\nc". A lone CR followed by
        // anything else stays as it is.
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\t')) {
            out += QStringLiteral("\r\n");
            ++i;
        } else if (c == QLatin1Char('\n') && (i == 0 || text.at(i - 1) != QLatin1Char('\r'))) {
            out += QStringLiteral("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

void FixLineBreaks()
{
    // In the editor every line break is already one proper break; what can be
    // left are CR TAB pairs, each of which becomes a line break.
    RichEdit *editor = ActiveEditor();
    if (!editor)
        return;
    QString text = editor->text();
    // With no CR in the text there is nothing to change, so the scan is skipped.
    if (!text.contains(QLatin1Char('\r')))
        return;
    // Each two-character CR TAB becomes one LF, a growth of -1, so each step sits one character
    // earlier than the last would in the original text.
    const QList<int> steps = forwardSteps(text, QStringLiteral("\r\t"), 1, 0, Qt::CaseSensitive);
    applySteps(editor, steps, 2, QStringLiteral("\n"));
}

void ShowFindDialog()
{
    frmFind *d = frmFind::instance();
    RichEdit *editor = ActiveEditor();
    const QString sel = editor ? editor->selText() : QString();
    // A selection in the editor takes the place of the last search text.
    d->Text1->setPlainText(!sel.isEmpty() ? sel : state().SearchText);
    // A new search does not skip past the caret, so a match at the caret is found first.
    state().NewSearch = true;
    // The case box is only checked here, never cleared.
    if (state().SearchMatchCase != 0)
        d->chkCase->setChecked(true);
    d->show();
    d->raise();
    d->activateWindow();
    d->Text1->setFocus();
    d->Text1->selectAll();
}

// ---------------------------------------------------------------- frmFind

frmFind::frmFind()
    : QDialog(dialogParent())
{
    // A closed dialog deletes itself, so the next opening builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(QStringLiteral("Sökning i dokument"));

    Label1 = new QLabel(QStringLiteral("Sök efter:"), this);
    Text1 = new QPlainTextEdit(this);
    Text1->setToolTip(QStringLiteral("Text att söka efter"));
    Text1->setTabChangesFocus(true);
    // Three lines of the box's font, plus 12 pixels.
    Text1->setFixedHeight(Text1->fontMetrics().lineSpacing() * 3 + 12);
    // The dialog filters the box's keys so that Enter searches and Escape closes.
    Text1->installEventFilter(this);
    Label1->setBuddy(Text1);

    makeSearchOptions(this, Frame1, optDirection, chkCase);

    cmdFind = new QPushButton(QStringLiteral("&Sök"), this);
    cmdFind->setToolTip(QStringLiteral("Startar sökning"));
    cmdFind->setDefault(true);
    cmdcancel = new QPushButton(QStringLiteral("S&täng"), this);
    cmdcancel->setToolTip(QStringLiteral("Avbryt sökning"));
    cmdcancel->setAutoDefault(false);

    auto *grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, Qt::AlignTop);
    grid->addWidget(Text1, 0, 1, 1, 2);
    grid->addWidget(Frame1, 1, 1);
    grid->addWidget(chkCase, 2, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdFind);
    buttons->addWidget(cmdcancel);
    buttons->addStretch(1);
    grid->addLayout(buttons, 0, 3, 3, 1);

    connect(Text1, &QPlainTextEdit::textChanged, this, &frmFind::Text1_Change);
    connectSearchOptions(this);
    connect(cmdFind, &QPushButton::clicked, this, &frmFind::cmdFind_Click);
    connect(cmdcancel, &QPushButton::clicked, this, &frmFind::cmdCancel_Click);
}

frmFind::~frmFind() = default;

void frmFind::Form_Load()
{
    // Find stays disabled until text is typed. Direction 0 restores upward; any other value
    // restores downward.
    cmdFind->setEnabled(false);
    optDirection[state().SearchDirection == 0 ? 0 : 1]->setChecked(true);
}

void frmFind::Text1_Change()
{
    // Changed text starts a new search, so the next find does not skip past the caret.
    state().NewSearch = true;
    cmdFind->setEnabled(!Text1->toPlainText().isEmpty());
}

void frmFind::optDirection_Click(int index)
{
    state().SearchDirection = index;
}

void frmFind::chkCase_Click()
{
    state().SearchMatchCase = chkCase->isChecked() ? 1 : 0;
}

void frmFind::cmdFind_Click()
{
    state().SearchText = Text1->toPlainText();
    FindNextText();
}

void frmFind::cmdCancel_Click()
{
    // The search text and the case box are kept for the next time a dialog opens.
    state().SearchText = Text1->toPlainText();
    state().SearchMatchCase = chkCase->isChecked() ? 1 : 0;
    close();
}

bool frmFind::eventFilter(QObject *watched, QEvent *event)
{
    // The search box is several lines high, but Enter searches and Escape
    // closes, as in any find dialog.
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Shift+Enter reaches the box and inserts a line break.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !(k->modifiers() & Qt::ShiftModifier)) {
            if (cmdFind->isEnabled())
                cmdFind_Click();
            // Enter is used up even when Find is disabled, so no line break goes into the box.
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            cmdCancel_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmFind::keyPressEvent(QKeyEvent *event)
{
    // Escape is also handled here for when the focus is not in the search box.
    if (event->key() == Qt::Key_Escape) {
        cmdCancel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---------------------------------------------------------------- frmFindRepl

frmFindRepl::frmFindRepl()
    : QDialog(dialogParent())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(QStringLiteral("Ersätt text i dokument"));

    Label1 = new QLabel(QStringLiteral("Sök efter:"), this);
    Text1 = new QLineEdit(this);
    Text1->setToolTip(QStringLiteral("Text att söka efter"));
    Label1->setBuddy(Text1);
    Label2 = new QLabel(QStringLiteral("Ersätt med:"), this);
    Text2 = new QLineEdit(this);
    Text2->setToolTip(QStringLiteral("Text att ersätta med"));
    Label2->setBuddy(Text2);

    makeSearchOptions(this, Frame1, optDirection, chkCase);

    cmdFind = new QPushButton(QStringLiteral("&Sök"), this);
    cmdFind->setToolTip(QStringLiteral("Sök efter aktuell text"));
    cmdFind->setDefault(true);
    Command1 = new QPushButton(QStringLiteral("&Ersätt"), this);
    Command1->setToolTip(QStringLiteral("Ersätt markerad text"));
    Command1->setAutoDefault(false);
    Command2 = new QPushButton(QStringLiteral("Ersätt &alla"), this);
    Command2->setToolTip(QStringLiteral("Ersätt samtliga funna sökbegrepp i dokumentet"));
    Command2->setAutoDefault(false);
    cmdcancel = new QPushButton(QStringLiteral("S&täng"), this);
    cmdcancel->setToolTip(QStringLiteral("Avbryt sökning"));
    cmdcancel->setAutoDefault(false);
    // All three stay disabled until the text boxes change.
    cmdFind->setEnabled(false);
    Command1->setEnabled(false);
    Command2->setEnabled(false);

    auto *grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Text1, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(Text2, 1, 1);
    grid->addWidget(Frame1, 2, 1);
    grid->addWidget(chkCase, 3, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdFind);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addWidget(cmdcancel);
    buttons->addStretch(1);
    grid->addLayout(buttons, 0, 2, 4, 1);

    connect(Text1, &QLineEdit::textChanged, this, &frmFindRepl::Text1_Change);
    connect(Text2, &QLineEdit::textChanged, this, &frmFindRepl::Text2_Change);
    connectSearchOptions(this);
    connect(cmdFind, &QPushButton::clicked, this, &frmFindRepl::cmdFind_Click);
    connect(Command1, &QPushButton::clicked, this, &frmFindRepl::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmFindRepl::Command2_Click);
    connect(cmdcancel, &QPushButton::clicked, this, &frmFindRepl::cmdCancel_Click);
}

frmFindRepl::~frmFindRepl() = default;

void frmFindRepl::Form_Load()
{
    RichEdit *editor = ActiveEditor();
    const QString sel = editor ? editor->selText() : QString();
    // Setting the text fires Text1_Change, which turns Find on and marks a new search.
    if (!sel.isEmpty())
        Text1->setText(sel);
    else
        cmdFind->setEnabled(false);
    // Setting these fires their handlers, which write the same values back into state.
    chkCase->setChecked(state().SearchMatchCase != 0);
    optDirection[state().SearchDirection == 0 ? 0 : 1]->setChecked(true);
}

void frmFindRepl::enableReplaceButtons()
{
    // Replacing needs both a text to look for and one to put in its place.
    const bool on = !Text1->text().isEmpty() && !Text2->text().isEmpty();
    Command1->setEnabled(on);
    Command2->setEnabled(on);
}

void frmFindRepl::Text1_Change()
{
    state().NewSearch = true;
    cmdFind->setEnabled(!Text1->text().isEmpty());
    enableReplaceButtons();
}

void frmFindRepl::Text2_Change()
{
    enableReplaceButtons();
}

void frmFindRepl::optDirection_Click(int index)
{
    state().SearchDirection = index;
}

void frmFindRepl::chkCase_Click()
{
    state().SearchMatchCase = chkCase->isChecked() ? 1 : 0;
}

void frmFindRepl::cmdFind_Click()
{
    state().SearchText = Text1->text();
    ReplaceText(0);
}

void frmFindRepl::Command1_Click()
{
    if (Text1->text().isEmpty())
        return;
    // Only a selection is replaced; with none, the search below selects the
    // next occurrence for the next click.
    if (RichEdit *editor = ActiveEditor()) {
        // What is selected is replaced as it stands. The find that follows then selects the next
        // occurrence.
        if (editor->selLength() > 0)
            editor->setSelText(Text2->text());
    }
    state().SearchText = Text1->text();
    ReplaceText(0);
}

void frmFindRepl::Command2_Click()
{
    if (Text1->text().isEmpty())
        return;
    state().SearchText = Text1->text();
    // The replacement text is read from this dialog's Text2 inside ReplaceText.
    ReplaceText(1);
}

void frmFindRepl::cmdCancel_Click()
{
    state().SearchText = Text1->text();
    state().SearchMatchCase = chkCase->isChecked() ? 1 : 0;
    close();
}

void frmFindRepl::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the dialog, like its button "S&täng".
    if (event->key() == Qt::Key_Escape) {
        cmdCancel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}
