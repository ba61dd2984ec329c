/*
 * Tests syntax help in a document window: the help strip shown under the editor while a start tag
 * is being typed, the end tag added when ">" closes it, the tag-family tip, help on the selected
 * text, and the notice shown when a data file is missing or damaged. The pure functions
 * helpLineText, endTagFromLines and tagFamilyTopic are checked on lines given directly. The other
 * tests type into a window from openDocument, which turns end tags and syntax help on and
 * assistance off before the window opens. init copies both data files fresh from the shipped
 * folder and forgets earlier notices, so tests that delete or damage a file, or wait for a notice,
 * do not affect each other. cleanup flushes deferred deletes before it closes documents and the
 * assistant.
 */
#include <QtTest>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include "core/base/AppState.h"
#include "core/base/Preferences.h"
#include "core/help/Assistant.h"
#include "core/help/HelpViewer.h"
#include "documents/ColorCoding.h"
#include "documents/Documents.h"
#include "documents/FindReplace.h"
#include "documents/Form1.h"
#include "documents/SyntaxHelp.h"
#include "platform/AppPaths.h"
#include "platform/RichEdit.h"
#include "platform/TextCodec.h"
#include "support/DocumentCase.h"

using namespace SyntaxHelp;

using namespace Qt::StringLiterals;

class TstSyntaxHelp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void helpLine_data();
    void helpLine();
    void endTag_data();
    void endTag();
    void shippedEndTags();
    void familyTopics();

    // In a document window.
    void helpLineWhileTyping();
    void helpLineKeywordKeepsCase();
    void unknownTagShowsNoLine();
    void resizeKeepsTheStrip();
    void missingLibrary();
    void missingEndTagFile();
    void dataFileToldAgainAfterItChanged();
    void bothFilesMissingOneNotice();
    void damagedDataFileIsTold_data();
    void damagedDataFileIsTold();
    void moreButtonOpensHelp();
    void helpOnSelectedText();
    void tagFamilyTip();
    void typedTagForgottenWhenCaretLeaves_data();
    void typedTagForgottenWhenCaretLeaves();
    void endTagAnswersThePage_data();
    void endTagAnswersThePage();

private:
    DocumentCase m_doc;
    // The harness's prompt fake returned by freshState; the tests use it to check that no question
    // box was shown, or to expect or answer one.
    FakePrompts *m_prompts = nullptr;
    Form1 *openDocument();
    // Converts twips to pixels at 1440 twips per inch: at 96 dpi, 735 twips is 49 pixels and 30
    // twips is 2.
    static int twipsY(const QWidget *w, int twips) { return qRound(twips * w->logicalDpiY() / 1440.0); }
    static int twipsX(const QWidget *w, int twips) { return qRound(twips * w->logicalDpiX() / 1440.0); }
};

void TstSyntaxHelp::initTestCase()
{
    m_doc.start();
}

void TstSyntaxHelp::cleanupTestCase()
{
    // The assistant window can outlive a test, so it is destroyed only if one exists.
    if (frmAssist::existing())
        frmAssist::destroyInstance();
    m_doc.stop();
}

void TstSyntaxHelp::init()
{
    m_prompts = m_doc.freshState();
    // Forgetting which files have already been reported lets each test see a notice again, even
    // for a file an earlier test reported.
    forgetDataFileNotices();
    for (const char *name : {"sys/codelib2.dat", "sys/endtaggs.dat"}) {
        const QString file = AppPaths::path(QString::fromLatin1(name));
        // QFile::copy fails when the target exists, so any old or damaged copy is removed first.
        QFile::remove(file);
        QVERIFY(QFile::copy(AppPaths::shippedDir() + QLatin1Char('/') + QString::fromLatin1(name), file));
    }
}

void TstSyntaxHelp::cleanup()
{
    forgetDataFileNotices();
    // Notices closed during the test are deleted with deleteLater; flushing here makes sure they
    // are gone before documents close and the next test starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_doc.closeDocuments();
    if (frmAssist::existing())
        frmAssist::destroyInstance();
}

Form1 *TstSyntaxHelp::openDocument()
{
    // AddStopTaggs set to "1" is what makes ">" add an end tag in these tests.
    Services::settings().set(QStringLiteral("Default"), QStringLiteral("AddStopTaggs"), QStringLiteral("1"));
    Prefs::SyntaxHelp.set(QStringLiteral("1"));
    // Assistance is off so the tip window does not appear unless a test turns it on, as
    // tagFamilyTip does.
    Prefs::AssistanceHelp.set(QStringLiteral("0"));
    Form1 *f = m_doc.freshDocument();
    // A fixed window size and processed events give the strip layout known sizes to measure
    // against.
    f->subWindow()->resize(700, 500);
    QCoreApplication::processEvents();
    return f;
}


void TstSyntaxHelp::helpLineWhileTyping()
{
    Form1 *f = openDocument();
    typeText(f->Text1, QStringLiteral("<table "));
    QVERIFY(state().HelpPaneShown);
    // The strip shows the tag in upper case, then each attribute followed by its choices, all
    // joined by "|", with a trailing blank.
    QVERIFY(f->hlpText->text().startsWith(QStringLiteral("<TABLE BORDER|0|1|2|(pixlar) WIDTH|(pixlar)|(procent)% ")));
    QVERIFY(f->hlpText->text().endsWith(QStringLiteral("DIR|ltr|rtl ")));
    // MoreHlpTag keeps the tag name as typed, lower case here; helpLineKeywordKeepsCase checks
    // upper case.
    QCOMPARE(f->MoreHlpTag, QStringLiteral("table"));
    QVERIFY(f->hlpText->isVisible());
    QVERIFY(f->MoreHlp->isVisible());
    // The strip: 30 + 735 twips under the editor, the button's 795 twips at its right end.
    const int h = f->height(), w = f->width();
    // The editor is shorter by the strip's 735 twips plus a 30-twip gap; at 96 dpi that is 49 + 2
    // = 51 pixels.
    QCOMPARE(f->Text1->height(), h - twipsY(f, 735) - twipsY(f, 30));
    QCOMPARE(f->hlpText->y(), f->Text1->height() + twipsY(f, 30));
    QCOMPARE(f->hlpText->width(), w - twipsX(f, 795));
    QCOMPARE(f->MoreHlp->x(), f->hlpText->width());
    QCOMPARE(f->MoreHlp->y(), f->hlpText->y());

    // The next character: the editor fills the window again, the line stays under it.
    typeText(f->Text1, QStringLiteral("b"));
    // The pane flag clears and the editor takes the whole window again, yet the help text widget
    // stays visible until ">".
    QVERIFY(!state().HelpPaneShown);
    QCOMPARE(f->Text1->geometry(), f->rect());
    QVERIFY(f->hlpText->isVisible());

    // ">" ends the help and adds the end tag.
    typeText(f->Text1, QStringLiteral("order=1>"));
    QVERIFY(f->hlpText->isHidden());
    QVERIFY(f->MoreHlp->isHidden());
    QCOMPARE(f->Text1->toRawText(), QStringLiteral("<table border=1></table>"));
    // The caret stops at 16, the length of "<table border=1>", which is between the start tag and
    // the added end tag.
    QCOMPARE(f->Text1->selStart(), 16);
}

void TstSyntaxHelp::helpLineKeywordKeepsCase()
{
    Form1 *f = openDocument();
    typeText(f->Text1, QStringLiteral("<TABLE "));
    QVERIFY(f->hlpText->text().startsWith(QStringLiteral("<TABLE BORDER")));
    QCOMPARE(f->MoreHlpTag, QStringLiteral("TABLE"));
}

void TstSyntaxHelp::unknownTagShowsNoLine()
{
    Form1 *f = openDocument();
    typeText(f->Text1, QStringLiteral("<xyz "));
    QVERIFY(!state().HelpPaneShown);
    QVERIFY(f->hlpText->isHidden());
    // Backspace is a typed character too: a corrected name is not found.
    typeText(f->Text1, QStringLiteral("<tablx"));
    QTest::keyClick(f->Text1, Qt::Key_Backspace);
    typeText(f->Text1, QStringLiteral("e "));
    QVERIFY(f->hlpText->isHidden());
}

void TstSyntaxHelp::resizeKeepsTheStrip()
{
    Form1 *f = openDocument();
    typeText(f->Text1, QStringLiteral("<p x"));
    // After "x" the help is no longer shown, so the editor fills the window.
    QCOMPARE(f->Text1->geometry(), f->rect());
    f->subWindow()->resize(600, 420);
    QCoreApplication::processEvents();
    // When resized, the window lays out the strip under the editor again, and the button keeps its
    // right edge on the window's right edge.
    QCOMPARE(f->Text1->height(), f->height() - twipsY(f, 735) - twipsY(f, 30));
    QCOMPARE(f->MoreHlp->x() + f->MoreHlp->width(), f->width());
}

// The notice's text, empty when none is up.
static QString noticeText()
{
    QWidget *n = dataFileNotice();
    if (!n)
        return QString();
    const QList<QLabel *> labels = n->findChildren<QLabel *>();
    QString text;
    for (const QLabel *l : labels)
        text += l->text();
    return text;
}

// Every line of the notice's text has room: the wrapped label is as tall
// as its text needs at its width, and lies whole inside the window.
static bool noticeTextFits()
{
    QWidget *n = dataFileNotice();
    if (!n)
        return false;
    for (const QLabel *l : n->findChildren<QLabel *>()) {
        if (!l->wordWrap())
            continue;
        if (l->height() < l->heightForWidth(l->width()) || !n->rect().contains(l->geometry()))
            return false;
    }
    return true;
}

// Makes the document's window the active one with the keyboard in the
// editor, as while the user types; returns that window.
static QWidget *typingWindow(Form1 *f)
{
    QWidget *w = f->window();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w))
        return nullptr;
    f->Text1->setFocus();
    return QApplication::focusWidget() == f->Text1 ? w : nullptr;
}

void TstSyntaxHelp::missingLibrary()
{
    Form1 *f = openDocument();
    const QString lib = AppPaths::path(QStringLiteral("sys/codelib2.dat"));
    QVERIFY(QFile::remove(lib));
    QWidget *activeBefore = typingWindow(f);
    QVERIFY(activeBefore);
    // No question box: the fake prompts fail the test on any.
    typeText(f->Text1, QStringLiteral("<b "));
    QVERIFY(m_prompts->shown.isEmpty());
    QVERIFY(dataFileNotice());
    QVERIFY(dataFileNotice()->isVisible());
    // The notice names the full path of the missing library.
    QVERIFY(noticeText().contains(QStringLiteral("Datafilen ") + lib + QStringLiteral(" som innehåller syntaxhjälpen saknas!")));
    QVERIFY(noticeTextFits());
    // The keyboard stays where the user is typing.
    QVERIFY(!dataFileNotice()->isActiveWindow());
    QCOMPARE(QApplication::activeWindow(), activeBefore);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f->Text1));
    typeText(f->Text1, QStringLiteral(">text <i x>"));
    // The end tags still come from endtaggs.dat, which is present, so only the help line is
    // missing.
    QCOMPARE(f->Text1->toRawText(), QStringLiteral("<b >text <i x></i></b>"));
    // Said once: closed, it does not come back for the next tags.
    dataFileNotice()->close();
    // close uses deleteLater, so the deferred delete has to be flushed before dataFileNotice
    // returns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!dataFileNotice());
    typeText(f->Text1, QStringLiteral("<p a <table b "));
    QVERIFY(!dataFileNotice());
    QVERIFY(m_prompts->shown.isEmpty());
    QVERIFY(f->hlpText->isHidden());
}

void TstSyntaxHelp::missingEndTagFile()
{
    Form1 *f = openDocument();
    const QString ends = AppPaths::path(QStringLiteral("sys/endtaggs.dat"));
    QVERIFY(QFile::remove(ends));
    QVERIFY(typingWindow(f));
    typeText(f->Text1, QStringLiteral("<b>x<i>y"));
    QVERIFY(m_prompts->shown.isEmpty());
    // With no end tag file, ">" adds nothing.
    QCOMPARE(f->Text1->toRawText(), QStringLiteral("<b>x<i>y"));
    QVERIFY(noticeText().contains(ends + QStringLiteral(" som innehåller syntaxhjälpen saknas! Installera om programmet...")));
    // Two tags were closed, yet the path appears only once in the notice.
    QCOMPARE(noticeText().count(ends), 1);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f->Text1));
    // The help line of the library still works.
    typeText(f->Text1, QStringLiteral("<table "));
    // The library is still present, so the help strip works without the end tag file.
    QVERIFY(f->hlpText->isVisible());
}

// Once the file is back the help works again; a new fault is told again.
void TstSyntaxHelp::dataFileToldAgainAfterItChanged()
{
    Form1 *f = openDocument();
    const QString lib = AppPaths::path(QStringLiteral("sys/codelib2.dat"));
    QVERIFY(QFile::remove(lib));
    typeText(f->Text1, QStringLiteral("<b "));
    QVERIFY(dataFileNotice());
    dataFileNotice()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY(QFile::copy(AppPaths::shippedDir() + QStringLiteral("/sys/codelib2.dat"), lib));
    typeText(f->Text1, QStringLiteral("><table "));
    QVERIFY(!dataFileNotice());
    QVERIFY(f->hlpText->isVisible());

    // Now a folder stands where the file was: it cannot be read.
    QVERIFY(QFile::remove(lib));
    // A folder at the file's path cannot be read as a file, which gives a reason different from a
    // missing file.
    QVERIFY(QDir().mkpath(lib));
    typeText(f->Text1, QStringLiteral("> <p "));
    QVERIFY(noticeText().contains(lib + QStringLiteral(" som innehåller syntaxhjälpen är ingen vanlig fil.")));
    QVERIFY(m_prompts->shown.isEmpty());
    // The folder must be removed, or the next init could not copy the shipped file back to this
    // path.
    QVERIFY(QDir(lib).removeRecursively());
}

// Both files gone: one window tells of both, each once.
void TstSyntaxHelp::bothFilesMissingOneNotice()
{
    Form1 *f = openDocument();
    const QString lib = AppPaths::path(QStringLiteral("sys/codelib2.dat"));
    const QString ends = AppPaths::path(QStringLiteral("sys/endtaggs.dat"));
    QVERIFY(QFile::remove(lib));
    QVERIFY(QFile::remove(ends));
    // Three tags each try to read both files, yet every path is reported once.
    typeText(f->Text1, QStringLiteral("<b c>d<i e>f<u g>"));
    QCOMPARE(f->Text1->toRawText(), QStringLiteral("<b c>d<i e>f<u g>"));
    QCOMPARE(noticeText().count(lib), 1);
    QCOMPARE(noticeText().count(ends), 1);
    // Counts the visible top-level widgets named DataFileNotice, so that one notice for both files
    // can be told apart from a notice for each file.
    const QList<QWidget *> notices = [] {
        QList<QWidget *> out;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("DataFileNotice") && w->isVisible())
                out << w;
        return out;
    }();
    QCOMPARE(notices.size(), 1);
}

void TstSyntaxHelp::damagedDataFileIsTold_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("why");
    // The length is given explicitly because the bytes contain NULs, which would end a C string.
    const QByteArray utf16("\xff\xfe<\0b\0>\0<\0/\0b\0>\0\r\0\n\0", 20);
    const QByteArray binary("\x89PNG\r\n\x1a\n\0\0\0\rIHDR<b></b>", 23);
    // Each of the four kinds of damage is tried on each of the two files, giving eight rows.
    for (const char *name : {"sys/codelib2.dat", "sys/endtaggs.dat"}) {
        const QString file = QString::fromLatin1(name);
        QTest::addRow("%s utf-16", name) << file << utf16 << u"är sparad som UTF-16"_s;
        QTest::addRow("%s binary", name) << file << binary << u"innehåller binära data"_s;
        QTest::addRow("%s empty", name) << file << QByteArray() << u"är tom."_s;
        // The lines hold no angle-bracket tags, so none of them counts as a valid line.
        QTest::addRow("%s no tags", name) << file << QByteArray("b\r\ni\r\n") << u"innehåller inga giltiga rader"_s;
    }
}

// A damaged file is told, with what is wrong, once; typing goes on.
void TstSyntaxHelp::damagedDataFileIsTold()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    Form1 *f = openDocument();
    const QString path = AppPaths::path(file);
    QFile out(path);
    // Truncate replaces the copy that init made, so only these bytes remain; an empty QByteArray
    // leaves an empty file.
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(out.write(bytes), bytes.size());
    out.close();
    typeText(f->Text1, QStringLiteral("<b x>y<i z>"));
    QVERIFY(m_prompts->shown.isEmpty());
    QVERIFY(noticeText().contains(path + QStringLiteral(" som innehåller syntaxhjälpen ") + why));
    QCOMPARE(noticeText().count(path), 1);
    dataFileNotice()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The same damaged file, after its notice is closed, is not reported again while typing goes
    // on.
    typeText(f->Text1, QStringLiteral("<p a "));
    QVERIFY(!dataFileNotice());
}

void TstSyntaxHelp::moreButtonOpensHelp()
{
    // Every prompt is answered OK rather than failing the test, so any prompt shown on the way to
    // help does not stop it.
    m_prompts->answerAllWith(Answer::OK);
    Form1 *f = openDocument();
    typeText(f->Text1, QStringLiteral("<table "));
    f->MoreHlp->click();
    QVERIFY(HelpViewer::existing());
    QCOMPARE(HelpViewer::existing()->searchText(), QStringLiteral("table"));
    // The wait cursor must not remain after help opens.
    QCOMPARE(f->cursor().shape(), Qt::ArrowCursor);
}

void TstSyntaxHelp::helpOnSelectedText()
{
    Form1 *f = openDocument();
    LoadDocTextColored(f->Tag, QStringLiteral("ett <table> två"));
    // With nothing selected, the one expected prompt is shown with this message and title.
    m_prompts->expect(QStringLiteral("Du måste markera den text du vill få hjälp om, försök igen..."), Answer::OK,
                        QStringLiteral("Hjälp om markerad text"));
    HelpOnSelText();
    QVERIFY(m_prompts->allUsed());
    QCOMPARE(m_prompts->shown.size(), 1);
    m_prompts->answerAllWith(Answer::OK);
    // In "ett <table> två", "t" of "två" is at index 12, so the selection 12, 3 covers "två".
    f->Text1->select(12, 3);
    HelpOnSelText();
    QVERIFY(HelpViewer::existing());
    QCOMPARE(HelpViewer::existing()->searchText(), QStringLiteral("två"));
}

void TstSyntaxHelp::tagFamilyTip()
{
    Form1 *f = openDocument();
    Prefs::AssistanceHelp.set(QStringLiteral("1"));
    typeText(f->Text1, QStringLiteral("<table> "));
    // A tag closed right after its name gives no tip; the tip window may not exist at all.
    QVERIFY(!frmAssist::existing() || frmAssist::existing()->helpKeyword().isEmpty());
    typeText(f->Text1, QStringLiteral("x <table "));
    QVERIFY(frmAssist::existing());
    // A start tag typed with a blank after its name brings up the tip for its family topic.
    QCOMPARE(frmAssist::existing()->helpKeyword(), QStringLiteral("Kolumner - tables"));
    QCOMPARE(frmAssist::existing()->tipText(),
             QStringLiteral("Klicka här om du vill veta hur du kan hantera \"Kolumner - tables\" i detta program..."));
}

void TstSyntaxHelp::typedTagForgottenWhenCaretLeaves_data()
{
    QTest::addColumn<QString>("move");
    QTest::addColumn<QString>("typedBefore");
    QTest::newRow("click") << "click" << "<table ";
    QTest::newRow("left arrow") << "left" << "<table ";
    QTest::newRow("right arrow") << "right" << "<table ";
    QTest::newRow("up arrow") << "up" << "<table ";
    QTest::newRow("down arrow") << "down" << "<table ";
    QTest::newRow("home") << "home" << "<table ";
    QTest::newRow("end") << "end" << "<table ";
    QTest::newRow("page up") << "pageup" << "<table ";
    QTest::newRow("page down") << "pagedown" << "<table ";
    // Half a tag name typed, then the caret moved: the rest typed elsewhere
    // does not complete it.
    QTest::newRow("click inside the name") << "click" << "<tab";
    QTest::newRow("another window") << "new window" << "<table ";
    QTest::newRow("back to the first window") << "back" << "<table ";
}

// A start tag typed in the middle of a line, the caret moved away by the
// key, a tag typed there: its own end tag follows, never the one left behind.
void TstSyntaxHelp::typedTagForgottenWhenCaretLeaves()
{
    QFETCH(QString, move);
    QFETCH(QString, typedBefore);
    Form1 *first = openDocument();
    first->Text1->setText(QStringLiteral("ab\ncd\nef"));
    // Position 4 is before "d", in the middle of the middle line, so every key and the click move
    // the caret away from it.
    first->Text1->setSelStart(4);
    Form1 *target = first;
    if (move == QLatin1String("back")) {
        Form1 *second = m_doc.freshDocument();
        QVERIFY(second);
        typeText(second->Text1, typedBefore);
        // The tag is typed in a second window, then the first is made active again; its end tag
        // must not appear in the first.
        first->subWindow()->mdiArea()->setActiveSubWindow(first->subWindow());
        QCoreApplication::processEvents();
        QCOMPARE(ActiveDocument(), first);
        first->Text1->setFocus();
    } else {
        typeText(first->Text1, typedBefore);
        const int typedAt = first->Text1->selStart();
        if (move == QLatin1String("click")) {
            QTextCursor c(first->Text1->document());
            c.setPosition(0);
            // The click falls just right of the centre of position 0's cursor rectangle, so the
            // caret lands at 0 or 1, hence the check for less than 2.
            QTest::mouseClick(first->Text1->viewport(), Qt::LeftButton, {},
                              first->Text1->cursorRect(c).center() + QPoint(1, 0));
            QVERIFY(first->Text1->selStart() < 2);
        } else if (move == QLatin1String("new window")) {
            target = m_doc.freshDocument();
            QVERIFY(target);
        } else {
            static const QHash<QString, Qt::Key> keys{{"left", Qt::Key_Left},     {"right", Qt::Key_Right},
                                                      {"up", Qt::Key_Up},         {"down", Qt::Key_Down},
                                                      {"home", Qt::Key_Home},     {"end", Qt::Key_End},
                                                      {"pageup", Qt::Key_PageUp}, {"pagedown", Qt::Key_PageDown}};
            QVERIFY(keys.contains(move));
            QTest::keyClick(first->Text1, keys.value(move));
            // A key that did not move the caret would not test forgetting, so the move itself is
            // checked.
            QVERIFY(first->Text1->selStart() != typedAt);
        }
    }
    // "le" would finish a remembered "<tab" as "table", so "</table>" shows up only if the typed
    // tag was not forgotten.
    typeText(target->Text1, QStringLiteral("le <b>"));
    const QString text = target->Text1->toRawText();
    QVERIFY2(text.contains(QStringLiteral("<b></b>")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("</table>")), qPrintable(text));
}

// Whatever happened to the text between a start tag and the next ">", the
// end tag answers the tag that ">" closes as the page holds it.
void TstSyntaxHelp::endTagAnswersThePage_data()
{
    QTest::addColumn<QString>("before");    // the text, the caret at its end
    QTest::addColumn<QString>("between");   // what happens after "<table " is typed
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    // "<table " is seven characters, so seven Backspaces remove all of it, and "<p>" then gets its
    // own end tag.
    QTest::newRow("seven Backspaces") << "" << "backspace 7" << "<p>" << "<p></p>";
    // Six Backspaces leave the "<", and typing "b>" after it makes "<b>".
    QTest::newRow("Backspace to the <, another name") << "" << "backspace 6" << "b>" << "<b></b>";
    QTest::newRow("Backspace into the name, retyped") << "" << "backspace 3" << "le>" << "<table></table>";
    // The undo leaves the "<", so the typed "<p>" follows it.
    QTest::newRow("undo") << "" << "undo" << "<p>" << "<<p></p>";
    // The caret starts at 0 for this row, so "<table " comes before "<h1>"; the found "Rubrik"
    // stays selected and is replaced by "<i>".
    QTest::newRow("a find") << "<h1>Rubrik</h1>" << "find Rubrik" << "<i>" << "<table <h1><i></i></h1>";
    QTest::newRow("its own >, typed later") << "" << "" << "border=1>" << "<table border=1></table>";
    // Per the expected text, the first ">" adds nothing, and "</table>" comes only after the later
    // ">".
    QTest::newRow("a > before: no tag to close") << "" << "type >" << " x>" << "<table > x></table>";
    QTest::newRow("a tag typed without a blank before") << "x" << "backspace 7" << "<b>" << "x<b></b>";
    // An end tag typed by hand gets no end tag of its own.
    QTest::newRow("a typed end tag") << "<b>x" << "backspace 7" << "</b>" << "<b>x</b>";
    QTest::newRow("an element without end tag") << "" << "backspace 7" << "<br>" << "<br>";
}

void TstSyntaxHelp::endTagAnswersThePage()
{
    QFETCH(QString, before);
    QFETCH(QString, between);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    Form1 *f = openDocument();
    m_prompts->answerAllWith(Answer::OK);
    LoadDocTextColored(f->Tag, before);
    // Find rows start with the caret at the beginning of the text; the other rows start with it at
    // the end.
    f->Text1->setSelStart(between.startsWith(QLatin1String("find")) ? 0 : f->Text1->textLength());
    typeText(f->Text1, QStringLiteral("<table "));
    if (between.startsWith(QLatin1String("backspace"))) {
        // mid(10) skips "backspace " and leaves the count.
        for (int i = between.mid(10).toInt(); i > 0; --i)
            QTest::keyClick(f->Text1, Qt::Key_Backspace);
    } else if (between == QLatin1String("undo")) {
        QTest::keyClick(f->Text1, Qt::Key_Z, Qt::ControlModifier);
        // Checks that the undo removed the typed name before the row's text is typed.
        QVERIFY2(!f->Text1->toRawText().contains(QStringLiteral("table")), qPrintable(f->Text1->toRawText()));
    } else if (between.startsWith(QLatin1String("find"))) {
        ShowFindDialog();
        frmFind *find = frmFind::existing();
        QVERIFY(find);
        // mid(5) skips "find " and leaves the text to search for.
        find->Text1->setPlainText(between.mid(5));
        find->cmdFind_Click();
        QCOMPARE(f->Text1->selText(), between.mid(5));
        find->cmdCancel_Click();
        QCoreApplication::processEvents();
        // Focus is given back to the editor after the find dialog closes, so the next keys reach
        // the page.
        f->Text1->setFocus();
    } else if (between.startsWith(QLatin1String("type"))) {
        typeText(f->Text1, between.mid(5));
    }
    typeText(f->Text1, typed);
    QCOMPARE(f->Text1->toRawText(), after);
}

void TstSyntaxHelp::helpLine_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("text");
    // Each comma-separated attribute becomes its own word, with its "|" choices kept and a blank
    // after the last one.
    QTest::newRow("table") << "<table" << "<TABLE>=BORDER|0|1,WIDTH" << "<TABLE BORDER|0|1 WIDTH ";
    QTest::newRow("no attributes") << "<br" << "<BR>" << "<BR ";
    // An empty list after "=" still gives the blank after the tag plus the trailing blank, which
    // makes two.
    QTest::newRow("empty list") << "<b" << "<B>=" << "<B  ";
    // Only the first "=" after the tag separates the tag from its list; the one in "b=c" stays
    // part of a choice.
    QTest::newRow("equals in choices") << "<x" << "<X>=A|b=c,D|" << "<X A|b=c D| ";
}

void TstSyntaxHelp::helpLine()
{
    QFETCH(QString, tag);
    QFETCH(QString, line);
    QFETCH(QString, text);
    QCOMPARE(helpLineText(tag, line), text);
}

void TstSyntaxHelp::endTag_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("end");
    QTest::newRow("table") << "<table>" << "/table";
    // Mixed case gives the end tag as the line has it, in lower case; an all upper-case tag gives
    // an upper-case end tag.
    QTest::newRow("Table") << "<Table>" << "/table";
    QTest::newRow("TABLE") << "<TABLE>" << "/TABLE";
    QTest::newRow("b") << "<b>" << "/b";
    // The first line that holds "<i>" is used even though "<i>" is not at its start, so the answer
    // comes from that line rather than from "<i></i>".
    QTest::newRow("found anywhere in a line") << "<i>" << "/e";
    QTest::newRow("unknown") << "<xyz>" << "";
    // A tag that follows other characters directly gets no end tag.
    QTest::newRow("not at a word start") << "x<b>" << "";
    QTest::newRow("typed end tag") << "</b>" << "";
    QTest::newRow("typed end tag upper") << "</TABLE>" << "";
    // "<odd> </odd>" has no "><" in it, so its line yields nothing.
    QTest::newRow("line without ><") << "<odd>" << "";
}

void TstSyntaxHelp::endTag()
{
    QFETCH(QString, tag);
    QFETCH(QString, end);
    // The same fixed lines are used for every row; the rows differ only in the tag.
    const QStringList lines{"<em></em> <i>", "<b></b>", "<odd> </odd>", "<table></table>", "<i></i>"};
    QCOMPARE(endTagFromLines(tag, lines), end);
}

void TstSyntaxHelp::shippedEndTags()
{
    // The shipped file is copied in place by init; value() unwraps the read result.
    const QStringList lines = TextCodec::readDataLines(AppPaths::path(QStringLiteral("sys/endtaggs.dat"))).value();
    const QStringList withEnd = QStringLiteral(
        "a abbr acronym address applet b bdo big blockquote body button caption center cite code colgroup dd del "
        "dfn dir div dl dt em fieldset font form frameset h1 h2 h3 h4 h5 h6 head html i iframe ins kbd label "
        "legend li map menu noframes noscript object ol optgroup option p pre q s samp script select small span "
        "strike strong style sub sup table tbody td textarea tfoot th thead title tr tt u ul var").split(QLatin1Char(' '));
    for (const QString &name : withEnd)
        QCOMPARE(endTagFromLines(QLatin1Char('<') + name + QLatin1Char('>'), lines), QLatin1Char('/') + name);
    const QStringList voids = QStringLiteral("area base basefont br col frame hr img input isindex link meta param")
                                  .split(QLatin1Char(' '));
    for (const QString &name : voids)
        QCOMPARE(endTagFromLines(QLatin1Char('<') + name + QLatin1Char('>'), lines), QString());
    // The number of lines equals the number of names with an end tag, so the file holds no line
    // beyond them.
    QCOMPARE(lines.size(), withEnd.size());
}

void TstSyntaxHelp::familyTopics()
{
    QCOMPARE(tagFamilyTopic("table"), QStringLiteral("Kolumner - tables"));
    QCOMPARE(tagFamilyTopic("TABLE"), QStringLiteral("Kolumner - tables"));
    QCOMPARE(tagFamilyTopic("script"), QStringLiteral("Plugin´s"));
    QCOMPARE(tagFamilyTopic("area"), QStringLiteral("Imagemap"));
    QCOMPARE(tagFamilyTopic("form"), QStringLiteral("Formulär - forms"));
    // A trailing ">" makes it not a bare name, so no topic is found.
    QCOMPARE(tagFamilyTopic("table>"), QString());
    // Frameset belongs to no family here, although table does.
    QCOMPARE(tagFamilyTopic("frameset"), QString());
}

// Creates the application and runs every slot of TstSyntaxHelp, with init and cleanup around each
// one.
QTEST_MAIN(TstSyntaxHelp)
#include "tst_SyntaxHelp.moc"
