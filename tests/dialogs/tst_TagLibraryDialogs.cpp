/*
 * Drives the code wizard and the attribute dialog against a tag library file that is rewritten for
 * each case, and checks what they read, show and write into the active document. Each case runs in
 * a DocumentCase environment. init gives it fresh expected prompts, a known text colour, a
 * launcher with no editors installed and a new document. cleanup destroys every dialog singleton,
 * writes back the library saved in initTestCase and checks that every expected prompt was shown. A
 * modal driver answers the link, picture, colour and text-editor dialogs inside the wizard's
 * calls, so a case sets it before the click that opens one. In MarkedText texts "|" is the caret.
 */
#include <QtTest>

#include <QInputMethodEvent>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QWindow>

#include "core/base/AppState.h"
#include "core/base/MainWindow.h"
#include "core/base/Preferences.h"
#include "core/pickers/FolderBrowser.h"
#include "core/pickers/Pickers.h"
#include "dialogs/CodeWizard.h"
#include "dialogs/HtmlAttrib.h"
#include "documents/TagLibrary.h"
#include "dialogs/UrlBox.h"
#include "documents/DocWriter.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "core/base/PlainTextEditor.h"
#include "media/Fotolista.h"
#include "media/MediaHooks.h"
#include "media/PictureCommands.h"
#include "platform/AppPaths.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"
#include "support/BrowserReading.h"
#include "support/ChosenNames.h"
#include "support/DocumentCase.h"
#include "support/MainWindowFixture.h"
#include "support/MarkedText.h"
#include "support/TestPictures.h"

// The code wizard and the attribute dialog over the tag library.
namespace {

using WizardTag::Row;
using Rows = QList<Row>;

// Builds a run of n copies of c, the unit of the colour masks below; T(3) gives "TTT".
QString T(int n, char c = 'T')
{
    return QString(n, QLatin1Char(c));
}

// A start tag as the wizard colours it: the brackets in the text colour,
// everything between them in the colour of the letter.
QString tagMask(const QString &tag, char c = 'T')
{
    // For "<BR>" (four characters) this gives ".TT.": one "." for each bracket and one letter for
    // each character between them. An empty tag gives an empty mask, which the case with no tag
    // chosen relies on.
    return tag.isEmpty() ? QString() : QLatin1Char('.') + T(int(tag.size()) - 2, c) + QLatin1Char('.');
}

// A small library of its own, so that row numbers and values are known
// (Windows-1252, as the program's data files are).
const QByteArray TestLibrary = ":HTML-VERSION Test 1\r\n"
                               "<A>=HREF|(l\xe4nk),TARGET|_blank|_top\r\n"
                               "<IMG>=SRC|(bild),ALIGN|left|right\r\n"
                               "<BODY>=BGCOLOR|(#rrggbb)\r\n"
                               "<EMBED>=SRC|(ljudfil)\r\n"
                               "<P>=CLASS|(namn)|rubrik,TITLE|(text)\r\n";

// The refusal when no document is active; the wizard and the attribute dialog are both expected to
// show exactly this text.
const QString NoDocument = QStringLiteral("Det finns inget öppet dokument att infoga i...");

} // namespace

// Lets QTest carry a Row, and with it the Rows list, through the data columns of rows_data and
// writtenTag_data, where QFETCH reads them back.
Q_DECLARE_METATYPE(WizardTag::Row)

class TstTagLibraryDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // Worked out without windows.
    void rows_data();
    void rows();
    void writtenTag_data();
    void writtenTag();
    void pickersInAnyCase();
    void editorChoice();

    // The wizard.
    void toolShowsWizardWithoutBlocking();
    void emptyDocumentRefuses();
    void noDocumentRefuses();
    void missingLibrary();
    void emptyLibrary();
    void malformedLibraryLoadsWhatItCan();
    void choosingATagFillsRows();
    void valueButtonAndKeyboardOpenTheList();
    void manyAttributesGetARowEach();
    void linkComesFromTheLinkDialog();
    void linkGoesToTheRowThatAsked_data();
    void linkGoesToTheRowThatAsked();
    void wizardComesBackToTheFront();
    void pictureComesFromThePictureDialog();
    void colourPicker();
    void soundFile();
    void pickedFileNamesAsAddresses_data();
    void pickedFileNamesAsAddresses();
    void placeholderNotice();
    void typedValueKeepsItsCase();
    void lettersTypedAtOnceAfterAClickLandInTheCell_data();
    void lettersTypedAtOnceAfterAClickLandInTheCell();
    void composedLetterStartsTheCell_data();
    void composedLetterStartsTheCell();
    void valueKeysAsThePlatformGivesThem_data();
    void valueKeysAsThePlatformGivesThem();
    void wizardStartsInTheGrid_data();
    void wizardStartsInTheGrid();
    void tabGoesFromValueToValue_data();
    void tabGoesFromValueToValue();
    void wizardStaysOverTheMainWindow();
    void writesIntoTheActiveDocument();
    void cancelWritesNothing();
    void escapeAsksBeforeValuesAreLost_data();
    void escapeAsksBeforeValuesAreLost();
    void editingTheLibraryReadsItAgain();
    void editingWithoutAnEditorUsesTheOwnEditor();

    // The attribute dialog.
    void attributeOkNeedsAChoice();
    void attributeEmptyValue();
    void attributeWithoutDocument();

private:
    // Overwrites the file at TagLibrary::path() with the given bytes; the wizard's next read of
    // the library sees them.
    void useLibrary(const QByteArray &bytes);
    // Sets the current document's text, shows the wizard without blocking and returns the
    // instance, or null when the wizard refused to open.
    CodeWizard *openWizard(const QString &documentText = QStringLiteral("x|y"));
    CodeWizard *wizardOnTheTitle();
    // The current document's text control. It follows m_form, so reassigning m_form makes
    // openWizard set up another document.
    RichEdit *editor() const { return m_form->Text1; }

    // The test environment: documents, settings, the launcher, file dialogs and the modal driver
    // that answers dialogs.
    DocumentCase m_doc;
    // The library file as it was before any case ran, written back after each one.
    QByteArray m_shipped;
    // Prompts the current case expects; renewed by each init and checked in cleanup.
    FakePrompts *m_prompts = nullptr;
    // The document a case starts with; editor() reads its Text1.
    Form1 *m_form = nullptr;
};

void TstTagLibraryDialogs::initTestCase()
{
    // Registered once, so that MarkedText::run can reach the wizard by its command name in the
    // cases that open it that way.
    registerCodeWizardCommands();
    // The wizard's picture picker is the picture dialog's.
    registerPictureCommands();
    m_doc.start();
    // The shipped library must exist and be non-empty. cleanup writes these bytes back after every
    // case, and toolShowsWizardWithoutBlocking checks the wizard against them.
    QFile f(TagLibrary::path());
    QVERIFY(f.open(QIODevice::ReadOnly));
    m_shipped = f.readAll();
    QVERIFY(!m_shipped.isEmpty());
}

void TstTagLibraryDialogs::cleanupTestCase()
{
    // The singletons are destroyed before the environment stops, so no dialog outlives it.
    CodeWizard::destroyInstance();
    HtmlAttrib::destroyInstance();
    m_doc.stop();
}

void TstTagLibraryDialogs::init()
{
    // Fresh prompts for this case; every expect() added later must have been used by cleanup.
    m_prompts = m_doc.freshState();
    // The document text colour is set to MarkedText::TextColor, so that colourMask can mark
    // text-coloured characters with "." apart from the tag colours.
    Services::settings().set(QStringLiteral("Default"), QStringLiteral("ColorText"),
                             QString::number(MarkedText::TextColor));
    // No editor is installed and no launch is recorded unless a case adds one. A run result of 0
    // is an editor that starts and returns normally.
    m_doc.env()->launcher->installed.clear();
    m_doc.env()->launcher->calls.clear();
    m_doc.env()->launcher->runResult = 0;
    // Each case gets a new document; QVERIFY ends the case at once when none could be made.
    m_form = m_doc.freshDocument();
    QVERIFY(m_form);
}

void TstTagLibraryDialogs::cleanup()
{
    // The driver is cleared first, so a lambda that captures the finished case's locals cannot
    // answer a dialog raised during teardown.
    m_doc.env()->modal->driver = nullptr;
    // Every singleton a case can open is destroyed, so the next case starts with none left over
    // from this one.
    CodeWizard::destroyInstance();
    HtmlAttrib::destroyInstance();
    Colorpalett::destroyInstance();
    UrlBox::destroyInstance();
    Fotolista::destroyInstance();
    m_doc.closeDocuments();
    // Every case starts from the shipped library.
    useLibrary(m_shipped);
    // An expected prompt that was never shown fails the case; the pending texts, joined with "|",
    // are the failure message.
    QVERIFY2(m_prompts->allUsed(), qPrintable(m_prompts->pending().join(u'|')));
}

void TstTagLibraryDialogs::useLibrary(const QByteArray &bytes)
{
    // Truncate drops whatever a longer earlier library left behind; the size comparison catches a
    // short write.
    QFile f(TagLibrary::path());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

CodeWizard *TstTagLibraryDialogs::openWizard(const QString &documentText)
{
    // The text is set before the wizard opens, because showModeless refuses an empty document (see
    // emptyDocumentRefuses).
    MarkedText::setUp(editor(), documentText);
    CodeWizard::showModeless();
    // existing() is null when showModeless refused; callers check it with QVERIFY.
    return CodeWizard::existing();
}

// The wizard of the test library's <P>, active, with the focus in its grid
// on the value of TITLE, not yet edited; nothing when it does not get there.
CodeWizard *TstTagLibraryDialogs::wizardOnTheTitle()
{
    // In TestLibrary, <P> has CLASS in row 0 and TITLE in row 1. Column 1 holds the values, so
    // cell (1, 1) is TITLE's value.
    useLibrary(TestLibrary);
    CodeWizard *w = openWizard();
    w->TaggCombo->setCurrentIndex(w->TaggCombo->findText(QStringLiteral("<P>")));
    w->activateWindow();
    // Focus moves only within an active window; if the window never becomes active, the caller's
    // QVERIFY fails instead of typing into nothing.
    if (!QTest::qWaitForWindowActive(w))
        return nullptr;
    w->DBGrid1->setFocus();
    w->DBGrid1->setCurrentCell(1, 1);
    // The focus must be on the grid itself and not on a cell editor, so that the first key a case
    // sends starts the edit.
    return QApplication::focusWidget() == w->DBGrid1 ? w : nullptr;
}

// ---------------------------------------------------------------------------
// Without windows

void TstTagLibraryDialogs::rows_data()
{
    // list is what follows "=" in a library line: items separated by ",", each one a name followed
    // by its choices separated by "|".
    QTest::addColumn<QString>("list");
    QTest::addColumn<Rows>("rows");
    // A Row is {name, value, choices}; rowsOf leaves every value empty.
    QTest::newRow("names upper-cased, values as written")
        << "border|0|1,Align|left" << Rows{{"BORDER", "", {"0", "1"}}, {"ALIGN", "", {"left"}}};
    // The row of an item without "|" keeps its place: the next row keeps its own values.
    QTest::newRow("item without bar") << "NOWRAP,ALIGN|left|right"
                                      << Rows{{"NOWRAP", "", {}}, {"ALIGN", "", {"left", "right"}}};
    QTest::newRow("empty list") << "" << Rows{};
    // Empty items between or after commas give no row: "A|x,,B|y," has four items and two rows.
    QTest::newRow("empty items") << "A|x,,B|y," << Rows{{"A", "", {"x"}}, {"B", "", {"y"}}};
    // An item with an empty name is dropped together with its choices.
    QTest::newRow("no name") << "|x,B|y" << Rows{{"B", "", {"y"}}};
    // A bar with nothing after it is one empty choice, not none; attributeEmptyValue shows it
    // written as CLASS="".
    QTest::newRow("empty choice") << "CLASS|" << Rows{{"CLASS", "", {""}}};
}

void TstTagLibraryDialogs::rows()
{
    QFETCH(QString, list);
    QFETCH(Rows, rows);
    // Row comparison covers name, value and choices, so a difference in any of them fails the
    // case.
    QCOMPARE(WizardTag::rowsOf(list), rows);
}

void TstTagLibraryDialogs::writtenTag_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QString>("text");
    QTest::addColumn<char>("colour");   // of the name and the attributes
    // Whether needsPlaceholderNotice asks for the warning after inserting.
    QTest::addColumn<bool>("notice");

    // BORDER's "1" is one of its choices and is written. WIDTH is left empty and is not written at
    // all.
    QTest::newRow("choice upper-cased, empty row left out")
        << "<TABLE>" << Rows{{"BORDER", "1", {"0", "1"}}, {"WIDTH", "", {"(pixlar)"}}}
        << "<TABLE BORDER=\"1\">" << 'T' << false;
    // ISMAP="" would make the picture a server-side map, WIDTH="" breaks its size.
    QTest::newRow("picture with empty rows")
        << "<IMG>" << Rows{{"SRC", "Bild.GIF", {"(bild)"}}, {"ISMAP", "", {"ismap"}}, {"WIDTH", "", {"(pixlar)"}},
                           {"HEIGHT", "", {"(pixlar)"}}, {"ALT", "Vår \"banner\"", {"(text)"}}}
        << "<IMG SRC=\"Bild.GIF\" ALT=\"Vår &quot;banner&quot;\">" << 'I' << false;
    // With every row empty, the tag is written bare.
    QTest::newRow("every row empty") << "<HR>" << Rows{{"SIZE", "", {"(pixlar)"}}, {"NOSHADE", "", {"noshade"}}}
                                     << "<HR>" << 'T' << false;
    // HREF's typed address keeps its case, while TARGET's "_top", which is a choice, is
    // upper-cased; the link tag is coloured 'L'.
    QTest::newRow("link keeps the address's case")
        << "<A>" << Rows{{"HREF", "Sidor/Om.HTML", {"(länk)"}}, {"TARGET", "_top", {"_blank", "_top"}}}
        << "<A HREF=\"Sidor/Om.HTML\" TARGET=\"_TOP\">" << 'L' << false;
    QTest::newRow("picture keeps the file's case")
        << "<IMG>" << Rows{{"SRC", "Bilder/Logo.GIF", {"(bild)"}}, {"ALIGN", "left", {"left", "right"}}}
        << "<IMG SRC=\"Bilder/Logo.GIF\" ALIGN=\"LEFT\">" << 'I' << false;
    // The picked colour is not one of BGCOLOR's choices, so it is written unchanged: "#ff00CC".
    QTest::newRow("colour as picked") << "<BODY>" << Rows{{"BGCOLOR", "#ff00CC", {"(#rrggbb)"}}}
                                      << "<BODY BGCOLOR=\"#ff00CC\">" << 'T' << false;
    // Only a value equal to a choice is upper-cased. "Left" differs from the choice "left" in case
    // and is written as typed.
    QTest::newRow("typed like a choice, other case")
        << "<P>" << Rows{{"ALIGN", "Left", {"left"}}} << "<P ALIGN=\"Left\">" << 'T' << false;
    // A placeholder chosen from the list is upper-cased like any other choice, and it still asks
    // for the notice.
    QTest::newRow("placeholder choice") << "<P>" << Rows{{"CLASS", "(namn)", {"(namn)", "rubrik"}}}
                                        << "<P CLASS=\"(NAMN)\">" << 'T' << true;
    // A typed value with parentheses asks for the notice too, although "(skript)" itself was never
    // chosen.
    QTest::newRow("typed parenthesis") << "<A>" << Rows{{"ONCLICK", "visa()", {"(skript)"}}}
                                       << "<A ONCLICK=\"visa()\">" << 'L' << true;
    // The entry's name is upper-cased even when it has no rows.
    QTest::newRow("no attributes, lower-case entry") << "<br>" << Rows{} << "<BR>" << 'T' << false;
    // No entry gives no text and, through tagMask, no mask.
    QTest::newRow("no tag chosen") << "" << Rows{} << "" << 'T' << false;
}

void TstTagLibraryDialogs::writtenTag()
{
    QFETCH(QString, entry);
    QFETCH(Rows, rows);
    QFETCH(QString, text);
    QFETCH(char, colour);
    QFETCH(bool, notice);
    // tagPieces returns the text together with its colours; piecesText and piecesMask read them
    // back for comparison with tagMask.
    const DocPieces pieces = WizardTag::tagPieces(entry, rows);
    QCOMPARE(piecesText(pieces), text);
    QCOMPARE(piecesMask(pieces), tagMask(text, colour));
    // The notice depends on the rows alone, not on the entry.
    QCOMPARE(WizardTag::needsPlaceholderNotice(rows), notice);
}

void TstTagLibraryDialogs::pickersInAnyCase()
{
    using WizardTag::Picker;
    // A placeholder matches in any case, non-ASCII letters included ("(LÄNK)"). A word without
    // parentheses, or a placeholder with no picker such as "(namn)", gives Picker::None.
    QCOMPARE(WizardTag::pickerFor(QStringLiteral("(#RRGGBB)")), Picker::Color);
    QCOMPARE(WizardTag::pickerFor(QStringLiteral("(LÄNK)")), Picker::Link);
    QCOMPARE(WizardTag::pickerFor(QStringLiteral("(länk)")), Picker::Link);
    QCOMPARE(WizardTag::pickerFor(QStringLiteral("(Ljudfil)")), Picker::Sound);
    QCOMPARE(WizardTag::pickerFor(QStringLiteral("(bild)")), Picker::Picture);
    QCOMPARE(WizardTag::pickerFor(QStringLiteral("(namn)")), Picker::None);
    QCOMPARE(WizardTag::pickerFor(QStringLiteral("bild")), Picker::None);
}

void TstTagLibraryDialogs::editorChoice()
{
    // A path that desktopTextEditorFor puts into the arguments; the file itself is never opened.
    const QString file = QStringLiteral("/hem/sys/codelib2.dat");
    FakeLauncher *launcher = m_doc.env()->launcher;
    // only() installs exactly the named programs, each at /usr/bin/<name>, and asks which editor
    // would open the file.
    const auto only = [launcher, file](const QStringList &installed) {
        launcher->installed.clear();
        for (const QString &p : installed)
            launcher->installed.insert(p, QStringLiteral("/usr/bin/") + p);
        return desktopTextEditorFor(file);
    };
    // With nothing installed there is no editor at all.
    QVERIFY(!only({}).has_value());
    // Every one waits until the user is done with the file.
    const auto kate = only({"kate", "leafpad"});
    QCOMPARE(kate->program, QStringLiteral("/usr/bin/kate"));
    QCOMPARE(kate->arguments, (QStringList{"--block", file}));
    // The choice here is the second program listed, which shows that the order of preference is
    // desktopTextEditorFor's own, not the order of the installed list.
    const auto gedit = only({"mousepad", "gedit"});
    QCOMPARE(gedit->arguments, (QStringList{"--wait", "--new-window", file}));
    const auto mousepad = only({"mousepad"});
    QCOMPARE(mousepad->arguments, (QStringList{"--disable-server", file}));
    // Cleared so that no program installed here stays visible to the rest of the run.
    launcher->installed.clear();
}

// ---------------------------------------------------------------------------
// The wizard

void TstTagLibraryDialogs::toolShowsWizardWithoutBlocking()
{
    // The caret follows <HTML>, so the document is not empty and the wizard opens.
    MarkedText::setUp(editor(), QStringLiteral("<HTML>|"));
    // The wizard is opened by its command's name, as the program's tool does, not by calling
    // showModeless directly.
    MarkedText::run(QStringLiteral("Kodguiden"));
    CodeWizard *w = CodeWizard::existing();
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QVERIFY(!w->isModal());
    QCOMPARE(w->windowTitle(), QStringLiteral("Kodguiden"));
    // The shipped library, whole and without complaint.
    const TagLibrary::Survey s = TagLibrary::survey(TagLibrary::readLines().value());
    QCOMPARE(w->TaggCombo->count(), s.entries.size());
    // The first entry is chosen on opening; in the shipped library that is <A>, with HREF in row
    // 0.
    QCOMPARE(w->TaggCombo->currentText(), QStringLiteral("<A>"));
    QVERIFY(w->Version->text().startsWith(QStringLiteral("HTML-VERSION 4.01")));
    QVERIFY(w->TaggLoaded);
    QVERIFY(w->Command1->isEnabled());
    QCOMPARE(w->DBGrid1->horizontalHeaderItem(0)->text(), QStringLiteral("Attribut"));
    QCOMPARE(w->DBGrid1->horizontalHeaderItem(1)->text(), QStringLiteral("Värde"));
    QCOMPARE(w->DBGrid1->item(0, 0)->text(), QStringLiteral("HREF"));
    // Names are read-only and values editable, so typing can only change column 1.
    QVERIFY(!(w->DBGrid1->item(0, 0)->flags() & Qt::ItemIsEditable));
    QVERIFY(w->DBGrid1->item(0, 1)->flags() & Qt::ItemIsEditable);
    // No prompt was shown, so the shipped library loaded without a report.
    QVERIFY(m_prompts->shown.isEmpty());
}

void TstTagLibraryDialogs::emptyDocumentRefuses()
{
    // The document from init is empty, so the wizard refuses and never loads; the prompt's title
    // is the wizard's name.
    m_prompts->expect(QStringLiteral("Du kan inte infoga HTML-koder från Kodguiden innan grundkoderna för dokumentet "
                                     "har skapats..."),
                      Answer::OK, QStringLiteral("Kodguiden"));
    CodeWizard::showModeless();
    QVERIFY(!CodeWizard::isLoaded());
    // expect() records the prompt that was shown; its icon is a warning, not a question.
    QCOMPARE(m_prompts->shown.last().icon, MsgIcon::Exclamation);
}

void TstTagLibraryDialogs::noDocumentRefuses()
{
    // With every document closed there is no active one, and the wizard refuses with the same text
    // the attribute dialog uses.
    m_doc.closeDocuments();
    QVERIFY(!ActiveDocument());
    m_prompts->expect(NoDocument, Answer::OK);
    CodeWizard::showModeless();
    QVERIFY(!CodeWizard::isLoaded());
}

void TstTagLibraryDialogs::missingLibrary()
{
    // The library is removed here; cleanup writes it back.
    QVERIFY(QFile::remove(TagLibrary::path()));
    m_prompts->expect(QStringLiteral("Datafilen ") + TagLibrary::path()
                          + QStringLiteral(" som innehåller kodbiblioteket saknas!"),
                      Answer::OK, QStringLiteral("Datafil saknas"));
    // After the report the wizard still opens, with an empty list and insert disabled.
    CodeWizard *w = openWizard();
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QCOMPARE(w->TaggCombo->count(), 0);
    QVERIFY(!w->Command1->isEnabled());
    // Called directly, bypassing the disabled button, insert still writes nothing.
    w->Command1_Click();
    QCOMPARE(MarkedText::marked(editor()), QStringLiteral("x|y"));
    // Editing the missing library reports it again instead of starting an editor, so no launch is
    // recorded.
    m_prompts->expect(QStringLiteral("Filen ") + TagLibrary::path() + QStringLiteral(" med koder saknas!"),
                      Answer::OK, QStringLiteral("Fil saknas"));
    w->Command4_Click();
    QVERIFY(m_doc.env()->launcher->calls.isEmpty());
}

void TstTagLibraryDialogs::emptyLibrary()
{
    // An empty file is a different case from a missing one: it is reported as holding no codes.
    useLibrary(QByteArray());
    m_prompts->expect(QStringLiteral(" innehåller inga html-koder."), Answer::OK, QStringLiteral("Kodguiden"));
    CodeWizard *w = openWizard();
    QVERIFY(w);
    QCOMPARE(w->TaggCombo->count(), 0);
    QCOMPARE(w->DBGrid1->rowCount(), 0);
    QVERIFY(!w->Command1->isEnabled());
    // No tag chosen: nothing to show help on, nothing to open.
    QVERIFY(!w->Command3->isEnabled());
    // A button press on row 0 of an empty grid opens no list.
    w->DBGrid1_ButtonClick(0);
    QVERIFY(!w->SubAttribs->isVisible());
}

void TstTagLibraryDialogs::malformedLibraryLoadsWhatItCan()
{
    // Line by line: free text, a tag without "=", a lower-case tag name, an attribute without
    // choices and an overlong line are each reported; the last line is good.
    QByteArray bytes = ":HTML-VERSION Trasig\r\n"
                       "Här står fri text\r\n"
                       "<BR>\r\n"
                       "<table>=BORDER|0\r\n"
                       "<TD>=NOWRAP,ALIGN|left|right\r\n"
                       "<PRE>=WIDTH|";
    // 1 << 20 is 1,048,576 'x' bytes on the <PRE> line, the line reported as Rad 6; <P> comes
    // after it.
    bytes += QByteArray(1 << 20, 'x') + "\r\n<P>=ALIGN|left\r\n";
    useLibrary(bytes);
    // The report is a single prompt that lists every bad line by its number.
    m_prompts->expect(QStringLiteral("kunde inte läsas in"), Answer::OK, QStringLiteral("Kodguiden"));
    CodeWizard *w = openWizard();
    QVERIFY(w);
    const QString report = m_prompts->shown.last().text;
    // Lines are counted from 1, with the version line as the first, so the free text is Rad 2.
    for (const QString &line : {QStringLiteral("Rad 2: "), QStringLiteral("Rad 3: <BR> "), QStringLiteral("Rad 4: <table> "),
                                QStringLiteral("Rad 5: attributet NOWRAP "), QStringLiteral("Rad 6: raden är längre")})
        QVERIFY2(report.contains(line), qPrintable(line));
    QCOMPARE(w->Version->text(), QStringLiteral("HTML-VERSION Trasig"));
    QStringList entries;
    for (int i = 0; i < w->TaggCombo->count(); ++i)
        entries << w->TaggCombo->itemText(i);
    // The free text and the overlong <PRE> line give no entry. <BR>, <table> and <TD> are listed
    // although reported, and <P>, which comes after the long line, is still read.
    QCOMPARE(entries, (QStringList{"<BR>", "<table>", "<TD>", "<P>"}));
    // The first entry cannot be chosen: no rows, nothing to write.
    QVERIFY(!w->TaggLoaded);
    QCOMPARE(w->DBGrid1->rowCount(), 0);
    QVERIFY(!w->Command1->isEnabled());
    // Nor the lower-case one.
    w->TaggCombo->setCurrentIndex(1);
    QVERIFY(!w->Command1->isEnabled());

    // The row without values keeps its place; the next row offers its own.
    w->TaggCombo->setCurrentIndex(2);
    QVERIFY(w->Command1->isEnabled());
    QCOMPARE(w->DBGrid1->rowCount(), 2);
    QCOMPARE(w->DBGrid1->item(0, 0)->text(), QStringLiteral("NOWRAP"));
    // NOWRAP has no choices, so its button opens nothing; ALIGN's button opens its two.
    w->DBGrid1_ButtonClick(0);
    QVERIFY(!w->SubAttribs->isVisible());
    w->DBGrid1_ButtonClick(1);
    QVERIFY(w->SubAttribs->isVisible());
    QCOMPARE(w->SubAttribs->count(), 2);
    QCOMPARE(w->SubAttribs->item(1)->text(), QStringLiteral("right"));
    w->SubAttribs->item(1)->setSelected(true);
    // The click is simulated by emitting itemClicked for the selected item; the list then closes
    // and the value lands in row 1.
    Q_EMIT w->SubAttribs->itemClicked(w->SubAttribs->item(1));
    QVERIFY(!w->SubAttribs->isVisible());
    QCOMPARE(w->DBGrid1->item(1, 1)->text(), QStringLiteral("right"));
    // Insert writes the chosen value upper-cased, leaves out the empty NOWRAP and closes the
    // wizard.
    w->Command1_Click();
    QCOMPARE(MarkedText::marked(editor()), QStringLiteral("x<TD ALIGN=\"RIGHT\">|y"));
    QVERIFY(!CodeWizard::isLoaded());
}

void TstTagLibraryDialogs::choosingATagFillsRows()
{
    useLibrary(TestLibrary);
    CodeWizard *w = openWizard();
    // The version line is shown as it stands, without its leading colon.
    QCOMPARE(w->Version->text(), QStringLiteral("HTML-VERSION Test 1"));
    QCOMPARE(w->TaggCombo->currentText(), QStringLiteral("<A>"));
    // SubAttribs_Click(row, value) sets a row's value as if it were picked from the list.
    w->SubAttribs_Click(1, QStringLiteral("_blank"));
    QCOMPARE(w->GridData.at(1).value, QStringLiteral("_blank"));
    // Another tag starts from empty rows.
    w->TaggCombo->setCurrentIndex(w->TaggCombo->findText(QStringLiteral("<IMG>")));
    // GridData holds each row's name, value and choices, and the cell texts follow it.
    QCOMPARE(w->GridData, (Rows{{"SRC", "", {"(bild)"}}, {"ALIGN", "", {"left", "right"}}}));
    QCOMPARE(w->DBGrid1->rowCount(), 2);
    QCOMPARE(w->DBGrid1->item(1, 1)->text(), QString());
    // Back to the first: its values are gone too.
    w->TaggCombo->setCurrentIndex(0);
    QCOMPARE(w->GridData.at(1).value, QString());
}

void TstTagLibraryDialogs::valueButtonAndKeyboardOpenTheList()
{
    useLibrary(TestLibrary);
    CodeWizard *w = openWizard();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QWidget *viewport = w->DBGrid1->viewport();
    // The rectangle of row 1, column 1: TARGET's value under <A>.
    const QRect cell = w->DBGrid1->visualRect(w->DBGrid1->model()->index(1, 1));
    // A click on the text of the cell is no press of its button.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(cell.left() + 5, cell.center().y()));
    QVERIFY(!w->SubAttribs->isVisible());
    // Four pixels from the right edge lands on the cell's button, which opens TARGET's list of two
    // choices.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(cell.right() - 4, cell.center().y()));
    QVERIFY(w->SubAttribs->isVisible());
    QCOMPARE(w->SubAttribs->count(), 2);
    QCOMPARE(w->SubAttribs->item(1)->text(), QStringLiteral("_top"));
    w->SubAttribs->hide();
    // F4 on a value cell opens the list of the current row, here HREF's with its placeholder.
    w->DBGrid1->setCurrentCell(0, 1);
    QTest::keyClick(w->DBGrid1, Qt::Key_F4);
    QVERIFY(w->SubAttribs->isVisible());
    QCOMPARE(w->SubAttribs->item(0)->text(), QStringLiteral("(länk)"));
    // Hidden again so that no list is still open at cleanup.
    w->SubAttribs->hide();
}

void TstTagLibraryDialogs::manyAttributesGetARowEach()
{
    // Builds "<DIV>=A1|v1,A2|v2,...,A40|v40" followed by CRLF, with no version line, so <DIV> is
    // the only entry and is chosen on opening.
    QByteArray line = "<DIV>=";
    for (int i = 1; i <= 40; ++i)
        line += "A" + QByteArray::number(i) + "|v" + QByteArray::number(i) + (i < 40 ? "," : "\r\n");
    useLibrary(line);
    CodeWizard *w = openWizard();
    QCOMPARE(w->DBGrid1->rowCount(), 40);
    QCOMPARE(w->DBGrid1->item(39, 0)->text(), QStringLiteral("A40"));
    // The last row's button opens that row's own list, whose first item is "v40".
    w->DBGrid1_ButtonClick(39);
    QCOMPARE(w->SubAttribs->item(0)->text(), QStringLiteral("v40"));
    w->SubAttribs_Click(39, QStringLiteral("v40"));
    w->Command1_Click();
    // Only the row given a value is written.
    QVERIFY(editor()->text().contains(QStringLiteral("<DIV A40=\"V40\">")));
}

// The wizard waits for the link dialog's answer; with it, the wizard is in
// front with the focus again, not the main window the link dialog left.
void TstTagLibraryDialogs::wizardComesBackToTheFront()
{
    useLibrary(TestLibrary);
    CodeWizard *w = openWizard();
    QVERIFY(w);
    QWidget *main = mainWindow();
    QVERIFY(main);
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    // The driver runs while the link dialog is modal. It enters an address, inserts, and then puts
    // the main window in front, as the closing dialog can leave it.
    m_doc.env()->modal->driver = [&](QDialog *d) {
        auto *u = qobject_cast<UrlBox *>(d);
        QVERIFY(u);
        u->Url->setText(QStringLiteral("sida.htm"));
        u->Command3D4->click();
        main->activateWindow();
    };
    w->SubAttribs_Click(0, QStringLiteral("(länk)"));
    // SubAttribs_Click returns only after the dialog has been answered, so the value is already in
    // the cell.
    QCOMPARE(w->DBGrid1->item(0, 1)->text(), QStringLiteral("sida.htm"));
    // QTRY_COMPARE waits, because activation arrives through window-system events.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(w));
}

void TstTagLibraryDialogs::linkComesFromTheLinkDialog()
{
    useLibrary(TestLibrary);
    CodeWizard *w = openWizard();
    // The defaults are the opposite of what is expected, so a driver that never ran fails both
    // checks.
    UrlBox::Request requestSeen = UrlBox::Request::None;
    bool optionsUsable = true;
    m_doc.env()->modal->driver = [&](QDialog *d) {
        auto *u = qobject_cast<UrlBox *>(d);
        QVERIFY(u);
        requestSeen = u->request();
        optionsUsable = u->Frame1->isEnabled();
        u->Url->setText(QStringLiteral("Sidor/Om.HTML"));
        u->Command3D4->click();
    };
    w->SubAttribs_Click(0, QStringLiteral("(länk)"));
    // The link dialog is asked for an address for the wizard, with its options frame disabled, and
    // is unloaded once it answers.
    QVERIFY(requestSeen == UrlBox::Request::WizardAddress);
    QVERIFY(!optionsUsable);
    QCOMPARE(w->DBGrid1->item(0, 1)->text(), QStringLiteral("Sidor/Om.HTML"));
    QVERIFY(!UrlBox::isLoaded());

    // Closed without inserting, the dialog leaves the value as it was.
    m_doc.env()->modal->driver = [](QDialog *d) { d->close(); };
    // The placeholder written in capitals still opens the link dialog.
    w->SubAttribs_Click(0, QStringLiteral("(LÄNK)"));
    QCOMPARE(w->GridData.at(0).value, QStringLiteral("Sidor/Om.HTML"));
    QVERIFY(!UrlBox::isLoaded());

    // TARGET's "_top" is a choice and is written as "_TOP"; the address keeps its case.
    w->SubAttribs_Click(1, QStringLiteral("_top"));
    w->Command1_Click();
    QCOMPARE(MarkedText::marked(editor()), QStringLiteral("x<A HREF=\"Sidor/Om.HTML\" TARGET=\"_TOP\">|y"));
    // In the mask, the "x" and "y" around the tag are in the text colour and the tag is in the
    // link colour 'L'.
    QCOMPARE(colourMask(editor(), MarkedText::TextColor),
             "." + tagMask(QStringLiteral("<A HREF=\"Sidor/Om.HTML\" TARGET=\"_TOP\">"), 'L') + ".");
}

// The link dialog stands over the wizard that asked, the wizard in sight
// under it, and its address goes into the row whose "(länk)" was chosen,
// wherever the grid's current cell stands when the answer comes.
void TstTagLibraryDialogs::linkGoesToTheRowThatAsked_data()
{
    QTest::addColumn<int>("current");   // the grid's current row around the asking
    QTest::newRow("the row that asked is current") << 1;
    QTest::newRow("a row above it is current") << 0;
    QTest::newRow("a row below it is current") << 2;
}

void TstTagLibraryDialogs::linkGoesToTheRowThatAsked()
{
    QFETCH(int, current);
    // NAME, HREF and TARGET are rows 0, 1 and 2. NAME and TARGET get values first, so an address
    // written into the wrong row would overwrite one of them.
    useLibrary(":HTML-VERSION Test 1\r\n<A>=NAME|(namn)|topp,HREF|(l\xe4nk),TARGET|_blank|_top\r\n");
    CodeWizard *w = openWizard();
    w->SubAttribs_Click(0, QStringLiteral("topp"));
    w->SubAttribs_Click(2, QStringLiteral("_blank"));
    QWidget *owner = nullptr;
    bool wizardInSight = false;
    // Inside the dialog the driver records the dialog's parent and whether the wizard is visible
    // and not minimized, then moves the current cell as a user might.
    m_doc.env()->modal->driver = [&](QDialog *d) {
        auto *u = qobject_cast<UrlBox *>(d);
        QVERIFY(u);
        owner = u->parentWidget();
        wizardInSight = w->isVisible() && !w->isMinimized();
        w->DBGrid1->setCurrentCell(current, 1);
        u->Url->setText(QStringLiteral("sida.htm"));
        u->Command3D4->click();
    };
    w->DBGrid1->setCurrentCell(current, 1);
    w->SubAttribs_Click(1, QStringLiteral("(länk)"));
    // The dialog's parent is the wizard, not the main window.
    QCOMPARE(owner, static_cast<QWidget *>(w));
    QVERIFY(wizardInSight);
    const QStringList expected{QStringLiteral("topp"), QStringLiteral("sida.htm"), QStringLiteral("_blank")};
    // Every row keeps or gets its expected value, in GridData and in the grid alike.
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(w->GridData.at(row).value, expected.at(row));
        QCOMPARE(w->DBGrid1->item(row, 1)->text(), expected.at(row));
    }
}

void TstTagLibraryDialogs::pictureComesFromThePictureDialog()
{
    // The folder holds a GIF, a JPEG and a page; only the two pictures may appear in the dialog.
    QTemporaryDir pictures;
    QVERIFY(pictures.isValid());
    QVERIFY(TestPictures::writeGif(pictures.filePath(QStringLiteral("Logo.GIF")), 20, 10));
    QVERIFY(TestPictures::writeJpeg(pictures.filePath(QStringLiteral("foto.jpg")), 20, 10));
    QVERIFY(TestPictures::writeBytes(pictures.filePath(QStringLiteral("sida.htm")), "<HTML>"));
    // The work folder is the temporary one, whose files the picture dialog lists below.
    state().WorkDir = pictures.path() + QLatin1Char('/');
    Prefs::AutoCopyYes.set(QStringLiteral("0"));

    useLibrary(TestLibrary);
    // The caret is at the end of "a", so the tag is appended.
    CodeWizard *w = openWizard(QStringLiteral("a|"));
    w->TaggCombo->setCurrentIndex(w->TaggCombo->findText(QStringLiteral("<IMG>")));
    bool requestSeen = false;
    m_doc.env()->modal->driver = [&](QDialog *d) {
        auto *f = qobject_cast<Fotolista *>(d);
        QVERIFY(f);
        // The dialog knows it is serving the wizard.
        requestSeen = f->isForCodeWizard();
        // Only a picture can be chosen there, from the GIF and JPEG files.
        for (QWidget *c : std::initializer_list<QWidget *>{f->AsBack, f->MakeButtPic, f->AlignLeft, f->AlignCenter,
                                                            f->AlignRight, f->Option3D1, f->ChangeSize, f->SSCommand1})
            QVERIFY2(!c->isEnabled(), qPrintable(c->property("text").toString()));
        QCOMPARE(f->windowTitle(), QStringLiteral("Infoga bild"));
        QStringList files = f->Dir1->files();
        // Sorted without regard to case, so the comparison does not depend on the listing's order.
        files.sort(Qt::CaseInsensitive);
        QCOMPARE(files, QStringList({QStringLiteral("foto.jpg"), QStringLiteral("Logo.GIF")}));
        QVERIFY(f->Dir1->selectFile(QStringLiteral("Logo.GIF")));
        // Command3D3 hands the selected file back; the cell receives only its name.
        f->Command3D3->click();
    };
    w->SubAttribs_Click(0, QStringLiteral("(bild)"));
    QVERIFY(requestSeen);
    QCOMPARE(w->DBGrid1->item(0, 1)->text(), QStringLiteral("Logo.GIF"));
    QVERIFY(!Fotolista::isLoaded());
    // Nothing went into the document yet.
    QCOMPARE(editor()->text(), QStringLiteral("a"));

    // Closed without a choice, the dialog leaves the picture already in the row.
    m_doc.env()->modal->driver = [](QDialog *d) { d->close(); };
    w->SubAttribs_Click(0, QStringLiteral("(bild)"));
    QCOMPARE(w->GridData.at(0).value, QStringLiteral("Logo.GIF"));
    QVERIFY(!Fotolista::isLoaded());

    w->Command1_Click();
    const QString img = QStringLiteral("<IMG SRC=\"Logo.GIF\">");
    QCOMPARE(editor()->text(), QStringLiteral("a") + img);
    // The mask is "a" in the text colour, then the picture tag coloured 'I'; no text follows the
    // caret.
    QCOMPARE(colourMask(editor(), MarkedText::TextColor), "." + tagMask(img, 'I'));
}

void TstTagLibraryDialogs::colourPicker()
{
    useLibrary(TestLibrary);
    CodeWizard *w = openWizard();
    w->TaggCombo->setCurrentIndex(w->TaggCombo->findText(QStringLiteral("<BODY>")));
    // The driver reads pick each time the palette opens; emptying it makes the next opening close
    // without a choice.
    QString pick = QStringLiteral("FF00CC");
    int shown = 0;
    m_doc.env()->modal->driver = [&](QDialog *d) {
        auto *p = qobject_cast<Colorpalett *>(d);
        QVERIFY(p);
        // shown counts the palettes opened, which proves the second click opened one.
        ++shown;
        if (pick.isEmpty()) {
            p->close();
            return;
        }
        p->HtmlColor1->clickColor(pick);
        p->Command2->click();
    };
    w->SubAttribs_Click(0, QStringLiteral("(#rrggbb)"));
    // The palette's "FF00CC" arrives with "#" in front.
    QCOMPARE(w->GridData.at(0).value, QStringLiteral("#FF00CC"));
    // Closed without a choice: the value stays, even with the picker's last colour still about.
    pick.clear();
    w->SubAttribs_Click(0, QStringLiteral("(#RRGGBB)"));
    QCOMPARE(shown, 2);
    QCOMPARE(w->GridData.at(0).value, QStringLiteral("#FF00CC"));
    QCOMPARE(w->DBGrid1->item(0, 1)->text(), QStringLiteral("#FF00CC"));
}

void TstTagLibraryDialogs::soundFile()
{
    useLibrary(TestLibrary);
    // writeFile puts the sound under the environment's root and returns its path, which the open
    // dialog below hands back.
    const QString source = m_doc.env()->writeFile(QStringLiteral("ljud/Klick.WAV"), "RIFF");
    const QString work = m_doc.env()->root() + QStringLiteral("/arbete/");
    QVERIFY(QDir().mkpath(work));
    CodeWizard *w = openWizard();
    w->TaggCombo->setCurrentIndex(w->TaggCombo->findText(QStringLiteral("<EMBED>")));
    state().WorkDir = work;
    // With AutoCopyYes set to "1", the picked file is copied into the work folder and the row
    // holds only its name.
    Prefs::AutoCopyYes.set(QStringLiteral("1"));
    FakeFileDialogs *dialogs = m_doc.env()->dialogs;
    // Answers for the next two open dialogs: first the file, then a cancel.
    dialogs->openResults << source << std::nullopt;
    w->SubAttribs_Click(0, QStringLiteral("(ljudfil)"));
    // requests records each open dialog's title and filter.
    QCOMPARE(dialogs->requests.last().title, QStringLiteral("Välj ljudfil:"));
    QCOMPARE(dialogs->requests.last().filter, QStringLiteral("Ljud (*.wav;*.mid;*.au)|*.wav;*.mid;*.au"));
    QCOMPARE(w->GridData.at(0).value, QStringLiteral("Klick.WAV"));
    QVERIFY(QFileInfo::exists(work + QStringLiteral("Klick.WAV")));
    // Cancelled: unchanged.
    w->SubAttribs_Click(0, QStringLiteral("(ljudfil)"));
    QCOMPARE(w->GridData.at(0).value, QStringLiteral("Klick.WAV"));
    w->Command1_Click();
    // Insert writes the name as picked, not upper-cased.
    QCOMPARE(MarkedText::marked(editor()), QStringLiteral("x<EMBED SRC=\"Klick.WAV\">|y"));
}

// A picture or sound picked for a row, named with "#", "?", "%", "&" or a
// double quote: the row holds its address, and the tag loads that file.
void TstTagLibraryDialogs::pickedFileNamesAsAddresses_data()
{
    // Each row supplies a name with one of those characters; the sound names serve the picture
    // half as well.
    ChosenNames::addRows(ChosenNames::sounds);
}

void TstTagLibraryDialogs::pickedFileNamesAsAddresses()
{
    QFETCH(QString, name);
    useLibrary(TestLibrary);
    const QString work = m_doc.env()->root() + QStringLiteral("/arbete/");
    QVERIFY(QDir().mkpath(work));
    state().WorkDir = work;
    // Reads the document's first start tag the way a browser would. Anything other than the
    // expected tag with exactly one attribute gives an empty string, which fails the comparison;
    // otherwise SRC is resolved against the work folder.
    const auto writtenSource = [&](const QString &tag) {
        const std::optional<BrowserReading::StartTag> read = BrowserReading::readStartTag(editor()->text());
        if (!read || read->name != tag || read->attributes.size() != 1)
            return QString();
        return BrowserReading::resolvedFile(read->value(QStringLiteral("src")), work);
    };

    // The picture dialog answers the wizard through its hook, with the name.
    CodeWizard *w = openWizard();
    w->TaggCombo->setCurrentIndex(w->TaggCombo->findText(QStringLiteral("<IMG>")));
    // writeCodeWizardCell writes into the current cell, so SRC's value cell is made current first.
    w->DBGrid1->setCurrentCell(0, 1);
    mediaHooks().writeCodeWizardCell(name);
    w->Command1_Click();
    // The written address must load exactly the file with that name in the work folder.
    QCOMPARE(writtenSource(QStringLiteral("img")), work + name);

    // The sound file is given the same name, for the open dialog to return.
    const QString source = m_doc.env()->writeFile(QStringLiteral("ljud/") + name, "RIFF");
    // Insert closed the wizard, so it is opened again, and openWizard resets the text to "x|y".
    w = openWizard();
    w->TaggCombo->setCurrentIndex(w->TaggCombo->findText(QStringLiteral("<EMBED>")));
    // One answer is queued: the file just written.
    m_doc.env()->dialogs->openResults << source;
    w->SubAttribs_Click(0, QStringLiteral("(ljudfil)"));
    w->Command1_Click();
    QCOMPARE(writtenSource(QStringLiteral("embed")), work + name);
}

void TstTagLibraryDialogs::placeholderNotice()
{
    useLibrary(TestLibrary);
    CodeWizard *w = openWizard();
    w->TaggCombo->setCurrentIndex(w->TaggCombo->findText(QStringLiteral("<P>")));
    // CLASS gets the placeholder from its list, so insert has to warn.
    w->SubAttribs_Click(0, QStringLiteral("(namn)"));
    m_prompts->expect(QStringLiteral("De attribut som står innanför paranteser i infogad html-kod, måste ersättas "
                                     "manuellt av dig för att html-koden skall fungera korrekt!"),
                      Answer::OK, QStringLiteral("Viktigt om infogad kod"));
    w->Command1_Click();
    // The notice only informs; it asks nothing.
    QCOMPARE(m_prompts->shown.last().icon, MsgIcon::Information);
    // The notice comes after the tag is in place.
    QCOMPARE(MarkedText::marked(editor()), QStringLiteral("x<P CLASS=\"(NAMN)\">|y"));
}

void TstTagLibraryDialogs::typedValueKeepsItsCase()
{
    useLibrary(TestLibrary);
    CodeWizard *w = openWizard();
    w->TaggCombo->setCurrentIndex(w->TaggCombo->findText(QStringLiteral("<P>")));
    // The values are set straight in the cells, TITLE before CLASS, yet they are written in row
    // order, CLASS first.
    w->DBGrid1->item(1, 1)->setText(QStringLiteral("Om Åsa"));
    w->DBGrid1->item(0, 1)->setText(QStringLiteral("rubrik"));
    w->Command1_Click();
    // Only "rubrik", which equals a choice, is upper-cased; the typed title keeps its case.
    QCOMPARE(MarkedText::marked(editor()), QStringLiteral("x<P CLASS=\"RUBRIK\" TITLE=\"Om Åsa\">|y"));
}

void TstTagLibraryDialogs::lettersTypedAtOnceAfterAClickLandInTheCell_data()
{
    // true: (1, 1) is already current when it is clicked; false: the current cell is (0, 0),
    // CLASS's name.
    QTest::addColumn<bool>("selectedFirst");
    QTest::newRow("click on the selected cell") << true;
    QTest::newRow("click on another cell") << false;
}

// Every letter typed right after a click on a value cell lands in it; none
// is lost while the view waits to see whether a double click follows.
void TstTagLibraryDialogs::lettersTypedAtOnceAfterAClickLandInTheCell()
{
    QFETCH(bool, selectedFirst);
    useLibrary(TestLibrary);
    CodeWizard *w = openWizard();
    w->TaggCombo->setCurrentIndex(w->TaggCombo->findText(QStringLiteral("<P>")));
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->DBGrid1->setFocus();
    w->DBGrid1->setCurrentCell(selectedFirst ? 1 : 0, selectedFirst ? 1 : 0);
    const QRect cell = w->DBGrid1->visualRect(w->DBGrid1->model()->index(1, 1));
    // Clicks on the text of TITLE's value, away from its button.
    QTest::mouseClick(w->DBGrid1->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 5, cell.center().y()));
    // Each letter goes to whatever has the focus: the first one opens the cell's editor and the
    // rest follow into it.
    for (const QChar c : QStringLiteral("Sida.htm")) {
        QWidget *target = QApplication::focusWidget();
        QVERIFY(target);
        QTest::keyClick(target, c.toLatin1());
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();   // the view takes the value once the key is handled
    QCOMPARE(w->DBGrid1->item(1, 1)->text(), QStringLiteral("Sida.htm"));
    // The wait for a double click is long over: nothing opens over the cell later.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    QCOMPARE(w->DBGrid1->item(1, 1)->text(), QStringLiteral("Sida.htm"));
    // After the edit ends, the focus is back on the grid.
    QCOMPARE(QApplication::focusWidget(), w->DBGrid1);
    w->Command1_Click();
    // The edited TITLE is the only value, so it alone is written, in its typed case.
    QCOMPARE(MarkedText::marked(editor()), QStringLiteral("x<P TITLE=\"Sida.htm\">|y"));

    // The wizard destroyed while a cell is being edited (the program ends).
    w = openWizard();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->DBGrid1->setFocus();
    w->DBGrid1->setCurrentCell(0, 1);
    // R opens an editor on CLASS's value. Destroying the wizard with that editor still open must
    // leave nothing loaded.
    QTest::keyClick(w->DBGrid1, Qt::Key_R);
    QVERIFY(QApplication::focusWidget() != w->DBGrid1);
    CodeWizard::destroyInstance();
    QVERIFY(!CodeWizard::isLoaded());
}

// A letter made with a dead key comes as the input method's committed
// text; typed on a value cell before any edit began, it starts the edit and
// is the value's first letter, as a typed key is.
void TstTagLibraryDialogs::composedLetterStartsTheCell_data()
{
    QTest::addColumn<QString>("committed");
    QTest::addColumn<QString>("typed");
    QTest::newRow("é, then x") << QStringLiteral("é") << QStringLiteral("x");
    QTest::newRow("a tilde, then a name") << QStringLiteral("~") << QStringLiteral("anna/");
}

void TstTagLibraryDialogs::composedLetterStartsTheCell()
{
    QFETCH(QString, committed);
    QFETCH(QString, typed);
    CodeWizard *w = wizardOnTheTitle();
    QVERIFY(w);
    // The grid must report input methods as enabled, or the platform would not send it composed
    // text.
    QInputMethodQueryEvent asked(Qt::ImEnabled);
    QApplication::sendEvent(w->DBGrid1, &asked);
    QVERIFY(asked.value(Qt::ImEnabled).toBool());
    QInputMethodEvent composed;
    composed.setCommitString(committed);
    // The commit goes to the grid itself, since no editor is open yet.
    QApplication::sendEvent(QApplication::focusWidget(), &composed);
    // The typed letters go to the editor that the commit opened.
    typeText(QApplication::focusWidget(), typed);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    // For the first row, "é" and then "x" give "éx".
    QCOMPARE(w->DBGrid1->item(1, 1)->text(), committed + typed);
    QCOMPARE(QApplication::focusWidget(), w->DBGrid1);
    // In an edit already begun, the editor takes it itself.
    QTest::keyClick(w->DBGrid1, Qt::Key_F2);
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(editor && editor != w->DBGrid1);
    // End puts the caret after the value, so the next commit is appended.
    QTest::keyClick(editor, Qt::Key_End);
    QInputMethodEvent more;
    more.setCommitString(QStringLiteral("ü"));
    QApplication::sendEvent(editor, &more);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(w->DBGrid1->item(1, 1)->text(), committed + typed + QStringLiteral("ü"));
}

// Keys as the platform delivers them, with their text, on a value cell: a
// key that commands types nothing (Delete comes with 7F, Ctrl+V with 16,
// Ctrl+Z with 1A, Ctrl+A with 01), Ctrl+V puts the clipboard's text in as
// one line, also on a cell not yet edited, and Backspace takes the
// character before the caret as the reader sees it.
void TstTagLibraryDialogs::valueKeysAsThePlatformGivesThem_data()
{
    QTest::addColumn<QStringList>("steps");   // "type x", "key Name" (pressPlatformKey)
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("value");
    const QString lines = QStringLiteral("ett\r\ntvå\ntre\x01\x7f\u009b!");
    // Delete with the caret at the end of "ab" removes nothing and types no character.
    QTest::newRow("Delete") << QStringList{"type ab", "key Delete", "type Z"} << QString() << QStringLiteral("abZ");
    QTest::newRow("Ctrl+V on the cell") << QStringList{"key Ctrl+V"} << lines << QStringLiteral("ett två tre!");
    QTest::newRow("Ctrl+V while typing") << QStringList{"type a ", "key Ctrl+V", "type ."} << lines
                                         << QStringLiteral("a ett två tre!.");
    // Ctrl+A selects "ab", and the "c" typed next replaces it.
    QTest::newRow("Ctrl+A") << QStringList{"type ab", "key Ctrl+A", "type c"} << QString() << QStringLiteral("c");
    // Ctrl+Z undoes the typing, so "c" is all that remains.
    QTest::newRow("Ctrl+Z") << QStringList{"type ab", "key Ctrl+Z", "type c"} << QString() << QStringLiteral("c");
    // Each Backspace case removes one whole visible character whatever its code units: a surrogate
    // pair, two regional indicators, or a letter with a combining accent.
    QTest::newRow("Backspace after an emoji")
        << QStringList{"type A😀", "key Backspace", "type B"} << QString() << QStringLiteral("AB");
    QTest::newRow("Backspace after a flag")
        << QStringList{"type A🇸🇪", "key Backspace", "type B"} << QString() << QStringLiteral("AB");
    QTest::newRow("Backspace after a letter and its accent")
        << QStringList{QStringLiteral("type Ae\u0301"), "key Backspace", "type B"} << QString() << QStringLiteral("AB");
    // Left steps over the emoji with its skin-tone modifier as one unit, so Backspace removes it
    // and leaves "AB".
    QTest::newRow("Backspace in the middle")
        << QStringList{"type A👍🏽B", "key Left", "key Backspace"} << QString() << QStringLiteral("AB");
}

void TstTagLibraryDialogs::valueKeysAsThePlatformGivesThem()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, clipboard);
    QFETCH(QString, value);
    // The clipboard is set before the wizard opens; the rows without a paste set it empty.
    QGuiApplication::clipboard()->setText(clipboard);
    CodeWizard *w = wizardOnTheTitle();
    QVERIFY(w);
    for (const QString &step : steps) {
        const QString arg = step.section(u' ', 1);
        if (step.startsWith(QLatin1String("type"))) {
            // Key by key to whatever has the focus: the first one opens the editor.
            for (qsizetype i = 0; i < arg.size(); ++i) {
                // A high surrogate is sent together with its low one, so "A😀" goes as "A" and then
                // the two-unit emoji; a flag goes as two such pairs.
                const qsizetype length = arg.at(i).isHighSurrogate() ? 2 : 1;
                typeText(QApplication::focusWidget(), arg.mid(i, length));
                i += length - 1;
            }
        } else
            pressPlatformKey(QApplication::focusWidget(), arg);
    }
    QVERIFY(QApplication::focusWidget() != w->DBGrid1);   // the value is being edited
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(w->DBGrid1->item(1, 1)->text(), value);
    w->Command1_Click();
    // The value goes into the tag exactly as edited.
    QCOMPARE(MarkedText::marked(editor()), QStringLiteral("x<P TITLE=\"") + value + QStringLiteral("\">|y"));
}

void TstTagLibraryDialogs::wizardStartsInTheGrid_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("row");        // the grid's current row afterwards
    QTest::addColumn<bool>("editing");   // a cell editor took the key
    QTest::newRow("Down moves to the next attribute") << int(Qt::Key_Down) << 1 << false;
    QTest::newRow("a letter starts the marked value") << int(Qt::Key_S) << 0 << true;
}

// Opened, the wizard has the focus in its grid on the marked value cell:
// the first key works there, and the tag chosen stays the same.
void TstTagLibraryDialogs::wizardStartsInTheGrid()
{
    QFETCH(int, key);
    QFETCH(int, row);
    QFETCH(bool, editing);
    useLibrary(TestLibrary);
    CodeWizard *w = openWizard();
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    // The tag chosen on opening, kept to check that the key does not change it.
    const QString tag = w->TaggCombo->currentText();
    QVERIFY(w->DBGrid1->rowCount() > 1);
    // Opening puts the current cell on the first value.
    QCOMPARE(w->DBGrid1->currentRow(), 0);
    QCOMPARE(w->DBGrid1->currentColumn(), 1);
    // The key goes to the focus widget, which is expected to be the grid, not the list of tags.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(w->TaggCombo->currentText(), tag);
    QCOMPARE(w->DBGrid1->currentRow(), row);
    QWidget *now = QApplication::focusWidget();
    // A cell editor sits inside the viewport, so focus there but not on the grid means the key
    // started an edit.
    QCOMPARE(now != w->DBGrid1 && w->DBGrid1->viewport()->isAncestorOf(now), editing);
}

// Tab and Shift+Tab go from value to value, typed or not, and from an
// attribute's name to a value; a letter typed after them goes into a value,
// none is lost on a name. Past the last value (before the first) they leave
// the grid. The keys as the platform gives them: Tab with its character.
void TstTagLibraryDialogs::tabGoesFromValueToValue_data()
{
    QTest::addColumn<QPoint>("from");          // the current cell: column, row
    QTest::addColumn<QStringList>("steps");    // "type x", "tab", "backtab"
    QTest::addColumn<QStringList>("values");   // of ALIGN, WIDTH and TITLE afterwards
    QTest::addColumn<QString>("end");          // "at" and a row, "out forward" or "out backward"
    // Trace: ALIGN's value is typed, Tab hands "left" in and moves to WIDTH, where "50%" is typed,
    // and Tab again moves to TITLE; the Return below hands the last value in.
    QTest::newRow("typing, Tab, typing")
        << QPoint(1, 0) << QStringList{"type left", "tab", "type 50%", "tab", "type Öppna"}
        << QStringList{"left", "50%", QStringLiteral("Öppna")} << "at 2";
    QTest::newRow("Tab on a value not being typed") << QPoint(1, 0) << QStringList{"tab", "type 5"}
                                                     << QStringList{"", "5", ""} << "at 1";
    // Shift+Tab from TITLE while typing keeps "t" and moves to WIDTH.
    QTest::newRow("Shift+Tab while typing") << QPoint(1, 2) << QStringList{"type t", "backtab", "type 5"}
                                            << QStringList{"", "5", "t"} << "at 1";
    // From a name, Tab goes to the value in the same row.
    QTest::newRow("Tab on a name goes to its value") << QPoint(0, 1) << QStringList{"tab", "type 5"}
                                                      << QStringList{"", "5", ""} << "at 1";
    // Shift+Tab from WIDTH's name goes to ALIGN's value, the one above it.
    QTest::newRow("Shift+Tab on a name goes to the value above") << QPoint(0, 1) << QStringList{"backtab", "type r"}
                                                                  << QStringList{"r", "", ""} << "at 0";
    // Three Tabs from ALIGN pass WIDTH and TITLE and then leave the grid.
    QTest::newRow("Tab through every value and out") << QPoint(1, 0) << QStringList{"tab", "tab", "tab"}
                                                      << QStringList{"", "", ""} << "out forward";
    QTest::newRow("Tab while typing the last value") << QPoint(1, 2) << QStringList{"type t", "tab"}
                                                      << QStringList{"", "", "t"} << "out forward";
    QTest::newRow("Shift+Tab while typing the first value") << QPoint(1, 0) << QStringList{"type l", "backtab"}
                                                             << QStringList{"l", "", ""} << "out backward";
    QTest::newRow("Shift+Tab back through every value and out")
        << QPoint(1, 2) << QStringList{"backtab", "backtab", "backtab"} << QStringList{"", "", ""} << "out backward";
}

void TstTagLibraryDialogs::tabGoesFromValueToValue()
{
    QFETCH(QPoint, from);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, values);
    QFETCH(QString, end);
    // Three rows: ALIGN with a choice list, and WIDTH and TITLE with placeholders.
    useLibrary(":HTML-VERSION Test 1\r\n<TD>=ALIGN|left|right,WIDTH|(tal),TITLE|(text)\r\n");
    CodeWizard *w = openWizard();
    QVERIFY(w);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(w->DBGrid1->rowCount(), 3);
    w->DBGrid1->setFocus();
    // QPoint's x is the column and its y the row.
    w->DBGrid1->setCurrentCell(from.y(), from.x());
    // Waits until the grid has the focus, since every step goes to the focus widget.
    QTRY_COMPARE(QApplication::focusWidget(), w->DBGrid1);
    for (const QString &step : steps) {
        QWidget *target = QApplication::focusWidget();
        QVERIFY(target);
        if (step.startsWith(QLatin1String("type "))) {
            // Key by key to whatever has the focus: the first one opens the editor.
            for (const QChar c : step.mid(5))
                typeText(QApplication::focusWidget(), QString(c));
        } else if (step == QLatin1String("tab"))
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_Tab, QStringLiteral("\t"), Qt::NoModifier);
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_Backtab, QString(), Qt::ShiftModifier);
    }
    QWidget *now = QApplication::focusWidget();
    QVERIFY(now);
    // Inside the grid means the grid itself or one of its cell editors.
    const bool inGrid = now == w->DBGrid1 || w->DBGrid1->isAncestorOf(now);
    if (end.startsWith(QLatin1String("at "))) {
        QVERIFY(inGrid);
        QCOMPARE(w->DBGrid1->currentRow(), end.mid(3).toInt());
        QCOMPARE(w->DBGrid1->currentColumn(), 1);
        if (now != w->DBGrid1)
            QTest::keyClick(now, Qt::Key_Return);   // the value being typed is handed in
        QCoreApplication::processEvents();
    } else {
        QVERIFY(!inGrid);
        // Forward to "Infoga", back to the list of tags.
        QCOMPARE(now, end == QLatin1String("out forward") ? static_cast<QWidget *>(w->Command1)
                                                          : static_cast<QWidget *>(w->TaggCombo));
    }
    QStringList got;
    // The values of all three rows, whether typed, handed in or left empty.
    for (const Row &r : w->GridData)
        got << r.value;
    QCOMPARE(got, values);
    // The names are unchanged, so no letter landed on a name.
    for (int r = 0; r < 3; ++r)
        QCOMPARE(w->DBGrid1->item(r, 0)->text(), (QStringList{"ALIGN", "WIDTH", "TITLE"}.at(r)));
}

// The wizard is a window of the main window's: a click on a document leaves
// it in front, and what is typed into it stays out of the page.
void TstTagLibraryDialogs::wizardStaysOverTheMainWindow()
{
    useLibrary(TestLibrary);
    QWidget *main = mainWindow();
    QVERIFY(main);
    QVERIFY(QTest::qWaitForWindowExposed(main));
    // The document has text, so the wizard opens through its command.
    MarkedText::setUp(editor(), QStringLiteral("x|y"));
    MarkedText::run(QStringLiteral("Kodguiden"));
    CodeWizard *w = CodeWizard::existing();
    QVERIFY(w && w->isVisible());
    // The wizard is a top-level window of its own, yet a child of the main window, and its native
    // window is transient for the main window's.
    QVERIFY(w->isWindow());
    QCOMPARE(w->parentWidget(), main);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->windowHandle()->transientParent(), main->windowHandle());
    // The user clicks into the page and comes back: still the main window's.
    main->activateWindow();
    editor()->setFocus();
    QTRY_COMPARE(QApplication::activeWindow(), main);
    QVERIFY(w->isVisible());
    // With the main window active again, the wizard is still shown and still tied to it.
    QCOMPARE(w->windowHandle()->transientParent(), main->windowHandle());
}

void TstTagLibraryDialogs::writesIntoTheActiveDocument()
{
    useLibrary(TestLibrary);
    Form1 *first = m_form;
    CodeWizard *w = openWizard();
    // A second document opens after the wizard and becomes the active one.
    Form1 *second = m_doc.freshDocument();
    QVERIFY(second);
    QCOMPARE(ActiveDocument(), second);
    MarkedText::setUp(second->Text1, QStringLiteral("p|q"));
    // The <A> entry is chosen, and only TARGET gets a value.
    w->SubAttribs_Click(1, QStringLiteral("_blank"));
    w->Command1_Click();
    QCOMPARE(MarkedText::marked(second->Text1), QStringLiteral("p<A TARGET=\"_BLANK\">|q"));
    // The first document, where the wizard was opened, is left untouched.
    QCOMPARE(MarkedText::marked(first->Text1), QStringLiteral("x|y"));

    // Its document closed in the meantime: the active one.
    m_form = second;
    w = openWizard(QStringLiteral("a|"));
    Form1 *third = m_doc.freshDocument();
    QVERIFY(third);
    MarkedText::setUp(third->Text1, QStringLiteral("b|"));
    // The document the wizard was opened on is closed without saving, and the third is then made
    // active.
    QVERIFY(MainWindowFixture::closeDoc(second, UnsavedChanges::Discard));
    MainWindowFixture::activate(third);
    QCOMPARE(ActiveDocument(), third);
    w->Command1_Click();
    // No value was given, so the bare tag goes in.
    QCOMPARE(MarkedText::marked(third->Text1), QStringLiteral("b<A>|"));
}

void TstTagLibraryDialogs::cancelWritesNothing()
{
    useLibrary(TestLibrary);
    CodeWizard *w = openWizard();
    w->SubAttribs_Click(1, QStringLiteral("_blank"));
    // Cancel closes the wizard and leaves the document as it was, with TARGET's value unused.
    w->Command2->click();
    QVERIFY(!CodeWizard::isLoaded());
    QCOMPARE(MarkedText::marked(editor()), QStringLiteral("x|y"));
}

// Escape, quickly pressed and often meant for something else, throws away
// what the user filled in only after asking, as the table dialog does.
void TstTagLibraryDialogs::escapeAsksBeforeValuesAreLost_data()
{
    QTest::addColumn<QString>("filled");   // none, typed (handed in), typing (editor still open), chosen
    QTest::addColumn<int>("answer");        // 0: no question
    QTest::addColumn<QString>("kept");      // the TITLE or CLASS value left; empty: the wizard closed
    QTest::newRow("nothing filled in") << "none" << 0 << QString();
    // typed: "Sida" is handed in with Return; answering No keeps it.
    QTest::newRow("typed value, Nej") << "typed" << int(Answer::No) << "Sida";
    QTest::newRow("typed value, Ja") << "typed" << int(Answer::Yes) << QString();
    // typing: Escape arrives while the editor is still open, and No still keeps the text being
    // typed.
    QTest::newRow("value being typed, Nej") << "typing" << int(Answer::No) << "Sida";
    QTest::newRow("value being typed, Ja") << "typing" << int(Answer::Yes) << QString();
    // chosen: CLASS gets "rubrik" from the list; this case has only the No answer.
    QTest::newRow("value from the list, Nej") << "chosen" << int(Answer::No) << "rubrik";
}

void TstTagLibraryDialogs::escapeAsksBeforeValuesAreLost()
{
    QFETCH(QString, filled);
    QFETCH(int, answer);
    QFETCH(QString, kept);
    CodeWizard *w = wizardOnTheTitle();
    QVERIFY(w);
    // Row 1 is TITLE; the chosen case uses CLASS in row 0.
    int row = 1;
    if (filled == QLatin1String("chosen")) {
        row = 0;
        w->SubAttribs_Click(0, QStringLiteral("rubrik"));
        // The focus is put back on the grid after picking from the list, so that Escape goes
        // there.
        w->DBGrid1->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), w->DBGrid1);
    } else if (filled != QLatin1String("none")) {
        // The letters go to the grid, and the first one opens TITLE's editor.
        for (const QChar c : QStringLiteral("Sida"))
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QVERIFY(QApplication::focusWidget() != w->DBGrid1);   // the value's editor
        if (filled == QLatin1String("typed")) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCoreApplication::processEvents();
            QCOMPARE(QApplication::focusWidget(), w->DBGrid1);
        }
    }
    const QString question = QStringLiteral("Attributens värden har inte infogats i dokumentet.");
    // An answer of 0 expects no prompt at all.
    if (answer)
        m_prompts->expect(question, answer, QStringLiteral("STÄNG KODGUIDEN"));
    // As the platform gives it: with its control character.
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_Escape, QString(QChar(0x1b)),
                        Qt::NoModifier);
    // Lets the question or the closing take place before the checks.
    QCoreApplication::processEvents();
    if (answer) {
        QCOMPARE(m_prompts->shown.size(), 1);
        const MessageRequest r = m_prompts->shown.last();
        // The prompt adds its question after a blank line. Its default button is No, so a hasty
        // Enter keeps the values.
        QCOMPARE(r.text, question + QStringLiteral("\n\nVill du stänga Kodguiden och radera värdena?"));
        QCOMPARE(r.icon, MsgIcon::Question);
        QCOMPARE(r.buttons, MsgButtons::YesNo);
        QCOMPARE(r.defaultButton, int(Answer::No));
    } else {
        QVERIFY(m_prompts->shown.isEmpty());
    }
    if (kept.isEmpty()) {
        // The closing of the wizard is waited for with QTRY.
        QTRY_VERIFY(!CodeWizard::isLoaded());
    } else {
        QCOMPARE(CodeWizard::existing(), w);
        QVERIFY(w->isVisible());
        // The kept value is the same in GridData and in the grid.
        QCOMPARE(w->GridData.at(row).value, kept);
        QCOMPARE(w->DBGrid1->item(row, 1)->text(), kept);
    }
    // Closed or kept, nothing went into the document.
    QCOMPARE(MarkedText::marked(editor()), QStringLiteral("x|y"));
}

void TstTagLibraryDialogs::editingTheLibraryReadsItAgain()
{
    useLibrary(TestLibrary);
    CodeWizard *w = openWizard();
    w->TaggCombo->setCurrentIndex(w->TaggCombo->findText(QStringLiteral("<IMG>")));
    w->SubAttribs_Click(1, QStringLiteral("right"));
    // An editor is installed; launching it only records the call.
    m_doc.env()->launcher->installed.insert(QStringLiteral("kwrite"), QStringLiteral("/usr/bin/kwrite"));
    // What the user does in the editor: a new tag, and IMG gets one more attribute.
    useLibrary(":HTML-VERSION Test 2\r\n<IMG>=BORDER|0,ALIGN|left|right|center\r\n<HR>=SIZE|1\r\n");
    // The library was rewritten before the click, so the file read again after the editor returns
    // is the edited one.
    w->Command4_Click();
    const QList<FakeLauncher::Call> &calls = m_doc.env()->launcher->calls;
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].program, QStringLiteral("/usr/bin/kwrite"));
    QCOMPARE(calls[0].arguments, QStringList{TagLibrary::path()});
    // waited shows the wizard waited for the editor before reading the library again.
    QVERIFY(calls[0].waited);
    QCOMPARE(w->Version->text(), QStringLiteral("HTML-VERSION Test 2"));
    QCOMPARE(w->TaggCombo->count(), 2);
    // The chosen tag stays chosen, with what the user filled in.
    QCOMPARE(w->TaggCombo->currentText(), QStringLiteral("<IMG>"));
    // The rows follow the new library: BORDER is new and empty, and ALIGN keeps "right" and gains
    // a choice.
    QCOMPARE(w->GridData, (Rows{{"BORDER", "", {"0"}}, {"ALIGN", "right", {"left", "right", "center"}}}));
    QCOMPARE(w->DBGrid1->item(1, 1)->text(), QStringLiteral("right"));
}

void TstTagLibraryDialogs::editingWithoutAnEditorUsesTheOwnEditor()
{
    useLibrary(TestLibrary);
    CodeWizard *w = openWizard();
    // An editor that does not start counts as none.
    m_doc.env()->launcher->installed.insert(QStringLiteral("gedit"), QStringLiteral("/usr/bin/gedit"));
    m_doc.env()->launcher->runResult = std::nullopt;
    // The library opens as plain text in the program's own editor, never as
    // an HTML document; what the user saves there is read again.
    QString editedPath;
    // The driver plays the user in the program's own text editor: it checks the text, replaces it,
    // saves and closes.
    m_doc.env()->modal->driver = [&](QDialog *d) {
        auto *ed = qobject_cast<PlainTextEditor *>(d);
        QVERIFY(ed);
        editedPath = ed->path();
        // The text starts as the file does, with its line ends shown as "\n".
        QVERIFY(ed->Text1->toPlainText().startsWith(QStringLiteral(":HTML-VERSION Test 1\n<A>=HREF|(länk)")));
        ed->Text1->setPlainText(QStringLiteral(":HTML-VERSION Test 2\n<A>=HREF|(länk)\n<HR>=SIZE|1\n"));
        QVERIFY(ed->save());
        d->accept();
    };
    w->Command4_Click();
    // Cleared at once, so no later dialog in this case meets this driver.
    m_doc.env()->modal->driver = nullptr;
    // The launch that failed is still recorded: one call.
    QCOMPARE(m_doc.env()->launcher->calls.size(), 1);
    QCOMPARE(editedPath, TagLibrary::path());
    // The active document is still the first one, since the library was not opened as a document.
    QCOMPARE(ActiveDocument(), m_form);
    QCOMPARE(w->Version->text(), QStringLiteral("HTML-VERSION Test 2"));
    QCOMPARE(w->TaggCombo->count(), 2);
    // The wizard stays open, with the library read again.
    QVERIFY(CodeWizard::isLoaded());
    w->TaggCombo->setCurrentIndex(w->TaggCombo->findText(QStringLiteral("<A>")));
    w->Command1_Click();
    QCOMPARE(MarkedText::marked(editor()), QStringLiteral("x<A>|y"));
}

// ---------------------------------------------------------------------------
// The attribute dialog

void TstTagLibraryDialogs::attributeOkNeedsAChoice()
{
    // With "table" marked in the document, the dialog lists attributes from the shipped library.
    MarkedText::setUp(editor(), QStringLiteral("<[table]>"));
    HtmlAttrib *d = HtmlAttrib::instance();
    // At least one attribute is listed but none is chosen, so both buttons start disabled.
    QVERIFY(d->Hotmeny->count() > 0);
    QVERIFY(!d->Command1->isEnabled());
    QVERIFY(!d->Command21->isEnabled());
    // Nothing chosen: nothing is written, not even a blank.
    d->Command1_Click();
    QCOMPARE(MarkedText::marked(editor()), QStringLiteral("<[table]>"));
    // Command1 did nothing, and the dialog is still open.
    QVERIFY(HtmlAttrib::isLoaded());
    // Choosing a row enables both buttons; clearing the selection disables Command1 again.
    d->Hotmeny->setCurrentRow(0);
    QVERIFY(d->Command1->isEnabled());
    QVERIFY(d->Command21->isEnabled());
    d->Hotmeny->clearSelection();
    QVERIFY(!d->Command1->isEnabled());
}

void TstTagLibraryDialogs::attributeEmptyValue()
{
    // A library with no version line, in which CLASS has one empty choice.
    useLibrary("<P>=CLASS|,ALIGN|left\r\n");
    MarkedText::setUp(editor(), QStringLiteral("<[p]>text"));
    HtmlAttrib *d = HtmlAttrib::instance();
    QCOMPARE(d->Hotmeny->count(), 2);
    // The empty choice is listed as the bare name followed by "=".
    QCOMPARE(d->Hotmeny->item(0)->text(), QStringLiteral("CLASS="));
    d->Hotmeny->setCurrentRow(0);
    d->Command1_Click();
    // The value is written as CLASS="" after the tag name, which keeps its lower case; the caret
    // ends after the tag's ">", and the dialog closes.
    QCOMPARE(MarkedText::marked(editor()), QStringLiteral("<p CLASS=\"\">|text"));
    QVERIFY(!HtmlAttrib::isLoaded());
}

void TstTagLibraryDialogs::attributeWithoutDocument()
{
    MarkedText::setUp(editor(), QStringLiteral("<[table]>"));
    HtmlAttrib *d = HtmlAttrib::instance();
    // A row is chosen while a document is still open.
    d->Hotmeny->setCurrentRow(0);
    // The document goes away between choosing and inserting, so inserting refuses and the dialog
    // closes.
    m_doc.closeDocuments();
    m_prompts->expect(NoDocument, Answer::OK);
    d->Command1_Click();
    QVERIFY(!HtmlAttrib::isLoaded());
}

// QTEST_MAIN builds the application object and runs every private slot as a case; the .moc include
// is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TstTagLibraryDialogs)
#include "tst_TagLibraryDialogs.moc"
