/*
 * Drives the link, mail-link and heading dialogs through their buttons, fields and keys against a
 * fresh document in each test, and checks the HTML each one writes, where it lands and the state
 * the dialog is left in. A scripted prompt object answers the input and message boxes in the order
 * the test lists them, and a modal driver acts as the user whenever a dialog is shown modally.
 * cleanup unloads the dialogs and fails the test if a scripted answer was never asked for. Many
 * checks read the written text back with BrowserReading, so quoting and escaping are judged by
 * what a browser would take from it rather than by the exact characters. Files come from the
 * fixture's temporary environment, and each file test sets the working folder in AppState itself.
 */
#include <QtTest>

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTreeWidget>

#include "core/base/Dispatcher.h"
#include "commands/TagCommands.h"
#include "core/base/AppState.h"
#include "core/base/Preferences.h"
#include "core/settings/GlobSetup.h"
#include "shell/MDIForm1.h"
#include "dialogs/MailLink.h"
#include "dialogs/OwnLinks.h"
#include "dialogs/DialogHooks.h"
#include "dialogs/RubbBox.h"
#include "dialogs/Tablebox.h"
#include "dialogs/UrlBox.h"
#include "documents/ColorCoding.h"
#include "documents/DocWriter.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"
#include "commands/AttributeValues.h"
#include "support/BrowserReading.h"
#include "support/ChosenNames.h"
#include "support/DocumentCase.h"
#include "support/MainWindowFixture.h"
#include "support/MarkedText.h"

namespace {

// Scripted prompts that also keep the default text every input box offered.
class DefaultsPrompts : public FakePrompts {
public:
    // Default texts in call order: first() is the first input box of the test and last() the most
    // recent. init installs a new prompt object for each test, so the list starts empty every
    // time.
    QStringList defaults;
    // Records the default before delegating, so the scripted answer and the base class's
    // bookkeeping of expected prompts work as they do without the override.
    QString inputBox(const QString &prompt, const QString &title, const QString &defaultText) override
    {
        defaults << defaultText;
        return FakePrompts::inputBox(prompt, title, defaultText);
    }
};

// Prompt and message texts that tests pass to expectInput and expect, so that each scripted answer
// is tied to the box that asks for it.
const QString StatusPrompt = QStringLiteral("Ange text som skall visas i webläsarens fot");
const QString FramePrompt = QStringLiteral("Ange namnet på den frame/ram-dokument");
const QString IntervalPrompt = QStringLiteral("Ange intervall i antal sekunder");
const QString EmptyFields = QStringLiteral("Ej godkänt värde för adress, båda värdena (Kommentar & Adress) måste "
                                           "finnas! Försök igen...");

QString L(int n) { return QString(n, u'L'); }
QString T(int n) { return QString(n, u'T'); }
QString I(int n) { return QString(n, u'I'); }
QString D(int n) { return QString(n, u'.'); }

// What a browser shows of a status text: the attribute's value as the
// browser reads it, character references decoded, then the script's string
// with its escapes undone. A null text when either would end before it
// should or the script would fail.
QString statusShown(const QString &extras)
{
    // The extras go into a minimal anchor with HREF=x. Exactly two attributes means the extras
    // added one onMouseOver attribute and no stray attribute split off where a quote ended too
    // early.
    const std::optional<BrowserReading::StartTag> tag =
        BrowserReading::readStartTag(QStringLiteral("<A HREF=x") + extras + QLatin1Char('>'));
    if (!tag || tag->attributes.size() != 2)
        return QString();
    // Looked up under the lower-case name the reader gives the written onMouseOver. A null result
    // then fails the startsWith check below.
    const QString script = tag->value(QStringLiteral("onmouseover"));
    const QString head = QStringLiteral("self.status=");
    if (!script.startsWith(head))
        return QString();
    // scriptString reports through end where the script's string literal stops. Only ";return
    // true" may follow, so a typed "';alert(1);'" that left the literal early leaves a different
    // tail, and the function returns a null text.
    qsizetype end = 0;
    const std::optional<QString> shown = BrowserReading::scriptString(script, head.size(), &end);
    if (!shown || script.mid(end) != QStringLiteral(";return true"))
        return QString();
    return *shown;
}

// Deletes every MDI child window and flushes deferred deletes so that the next step sees no open
// document at all. Loaded dialogs are left as they are, which is what the no-document tests need.
void clearDocuments(MainWindowWithEnv *fx)
{
    qDeleteAll(fx->main->mdiArea->subWindowList());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Each test runs between init, which gives it a fresh state, new scripted prompts and a new
// document, and cleanup, which unloads every dialog. Each data function feeds rows to the test of
// the same name.
class TstLinkDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // The link dialog.
    void linkTexts_data();
    void linkTexts();
    void statusTextComesBackWhole_data();
    void statusTextComesBackWhole();
    void typedValuesAreReadBackWhole_data();
    void typedValuesAreReadBackWhole();
    void requests_data();
    void requests();
    void linkColoursAndCaret();
    void emptyFieldsKeepTheDialogOpen();
    void secondAttemptHasOneTarget();
    void frameNameAskedAtEveryClick();
    void closingLeavesNoAnswer();
    void refreshMode_data();
    void refreshMode();
    void staleAnswerNeverMakesARefresh();
    void linkToolShowsModally();
    void insertWithoutDocument();
    void modelessWritesIntoTheActiveDocument();
    void fileFromDisk();
    void fileFromDiskCancelled();
    void fileFromDiskKeepsATypedDescription_data();
    void fileFromDiskKeepsATypedDescription();
    void fileFromDiskOverAnotherOfThatName_data();
    void fileFromDiskOverAnotherOfThatName();
    void pageIsLinkedWhereItLies_data();
    void pageIsLinkedWhereItLies();
    void localFileSkipsTheFieldCheck();
    void enterInsertsTheLink_data();
    void enterInsertsTheLink();
    void listEntries();
    void ownListInTheDialog();
    void treeFileLink();
    void treeFileLinkCancelled();
    void fileButtonAddressLeadsToTheFile_data();
    void fileButtonAddressLeadsToTheFile();
    void typedAddressReadBackAsTyped_data();
    void typedAddressReadBackAsTyped();

    // The mail link dialog.
    void mailText_data();
    void mailText();
    void mailPicture();
    void mailPickerCancelledKeepsThePicture();
    void linkedPictureLeadsToTheChosenOne_data();
    void linkedPictureLeadsToTheChosenOne();
    void mailEmptyValue();
    void mailReminderOnce();
    void mailToolWithoutDocument();
    void mailInsertWithoutDocument();

    // The heading dialog.
    void heading_data();
    void heading();
    void headingOptionsOnlyMoveThePreview();
    void headingClosedWritesNothing();

private:
    // The current test's document editor, where the link dialog writes when no other request is
    // pending.
    RichEdit *editor() const { return m_form->Text1; }
    // Goes through UrlBox::instance() at each call. After an unload, tests use it to check that
    // the next dialog starts without the previous one's marks.
    UrlBox *box() { return UrlBox::instance(); }
    // Fills the link dialog and presses "Infoga".
    void insertLink(const QString &url, const QString &description);
    // Where the dialog's address ends up.
    enum class Place { Document, TableCell, MapArea, TreePicture, Refresh };
    // The first start tag the dialog writes in that place, as a browser
    // reads it, once fill has set the dialog's boxes (the refresh is
    // answered with the interval "10").
    BrowserReading::StartTag writtenIn(Place place, const std::function<void(UrlBox *)> &fill);

    // Created once in initTestCase and shared by every test; it provides the main window, the
    // temporary files, the file-dialog results and the modal driver.
    MainWindowWithEnv *m_fx = nullptr;
    DocumentCase m_doc;
    // Not owned: init hands ownership of the prompt object to Services and keeps this pointer only
    // to script and inspect it.
    DefaultsPrompts *m_prompts = nullptr;
    // The document made in init; editor() returns its Text1.
    Form1 *m_form = nullptr;
};

// Registers the command sets the tools use before the single main window for the whole run is
// created.
void TstLinkDialogs::initTestCase()
{
    registerTagCommands();
    registerUrlBoxCommands();
    registerRubbBoxCommands();
    registerTableboxCommands();
    m_fx = new MainWindowWithEnv;
}

void TstLinkDialogs::cleanupTestCase()
{
    delete m_fx;
}

// The prompts are installed before the document is made, so this test's script is in place for
// everything that follows. WorkDir is cleared so that file tests choose their own working folder
// and no folder carries over from an earlier test.
void TstLinkDialogs::init()
{
    m_doc.freshState();
    auto prompts = std::make_unique<DefaultsPrompts>();
    m_prompts = prompts.get();
    Services::setPrompts(std::move(prompts));
    SetDocumentActivation(true);
    state().WorkDir.clear();
    m_form = m_doc.freshDocument();
    QVERIFY(m_form);
}

// Drops the modal driver and the picture hook first, because their lambdas capture the finished
// test's locals by reference. The dialogs are then unloaded, deferred deletes flushed and
// documents closed. The last check fails the test if a scripted answer was never asked for,
// listing the pending ones joined by '|'.
void TstLinkDialogs::cleanup()
{
    m_fx->env.modal->driver = nullptr;
    dialogHooks().pickPicture = nullptr;
    UrlBox::unload();
    MailLink::unload();
    RubbBox::unload();
    Tablebox::unload();
    GlobSetup::unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_doc.closeDocuments();
    QVERIFY2(m_prompts->allUsed(), qPrintable(m_prompts->pending().join(u'|')));
}

// Url takes the address and Adress the link text, as the expected tags show. Command3D4 is the
// insert button.
void TstLinkDialogs::insertLink(const QString &url, const QString &description)
{
    UrlBox *b = box();
    b->Url->setText(url);
    b->Adress->setText(description);
    b->Command3D4->click();
}

// ---------------------------------------------------------------------------
// The link dialog

void TstLinkDialogs::linkTexts_data()
{
    // 1 to 4 index Option1 to Option4 directly, through a null first slot in the test's array.
    QTest::addColumn<int>("target");       // 0 none, else Option1..Option4
    QTest::addColumn<QString>("frame");    // the frame-name answer (a null text is Cancel)
    QTest::addColumn<bool>("status");      // AddHelp ticked
    QTest::addColumn<QString>("statusAnswer");
    QTest::addColumn<QString>("startTag");

    // The status attribute for the answer "Hej". The "status text then target" row shows it comes
    // before any TARGET.
    const QString st = QStringLiteral(" onMouseOver=\"self.status='Hej';return true\"");
    QTest::newRow("no option") << 0 << QString() << false << QString() << "<A HREF=\"sida.htm\">";
    QTest::newRow("Option1 writes _top") << 1 << QString() << false << QString()
                                         << "<A HREF=\"sida.htm\" TARGET=\"_top\">";
    QTest::newRow("Option2 writes _blank") << 2 << QString() << false << QString()
                                           << "<A HREF=\"sida.htm\" TARGET=\"_blank\">";
    // Option3 adds no TARGET, so the tag is the same as with no option.
    QTest::newRow("Option3 writes nothing") << 3 << QString() << false << QString() << "<A HREF=\"sida.htm\">";
    QTest::newRow("Option4 default frame") << 4 << "Ram2" << false << QString()
                                           << "<A HREF=\"sida.htm\" TARGET=\"Ram2\">";
    // A cancelled frame prompt still writes TARGET, with an empty value.
    QTest::newRow("Option4 cancelled") << 4 << QString() << false << QString()
                                       << "<A HREF=\"sida.htm\" TARGET=\"\">";
    QTest::newRow("status text") << 0 << QString() << true << "Hej" << "<A HREF=\"sida.htm\"" + st + ">";
    QTest::newRow("status text then target") << 2 << QString() << true << "Hej"
                                             << "<A HREF=\"sida.htm\"" + st + " TARGET=\"_blank\">";
    // A cancelled status prompt writes no onMouseOver, but the chosen target stays.
    QTest::newRow("status cancelled") << 1 << QString() << true << QString()
                                      << "<A HREF=\"sida.htm\" TARGET=\"_top\">";
    // The attribute ends at the first double quote and the script's string
    // at the first "'": both are written so that neither ends early.
    QTest::newRow("quotes and a backslash in the status text")
        << 0 << QString() << true << "Annas \"A\" C:\\x"
        << "<A HREF=\"sida.htm\" onMouseOver=\"self.status='Annas &quot;A&quot; C:\\\\x';return true\">";
    // Inside the single-quoted script string an apostrophe is written as \', which keeps the
    // string from ending at it.
    QTest::newRow("apostrophe in the status text")
        << 0 << QString() << true << "it's"
        << "<A HREF=\"sida.htm\" onMouseOver=\"self.status='it\\'s';return true\">";
}

// Each row is a status text that must come back unchanged through statusShown. Together they cover
// the characters that end either the attribute or the script string, and the line breaks that end
// a script string.
void TstLinkDialogs::statusTextComesBackWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << QStringLiteral("Länk till sida.htm");
    QTest::newRow("double quotes") << QStringLiteral("Se \"A\"");
    QTest::newRow("apostrophe") << QStringLiteral("Annas sida, Anna's sida");
    QTest::newRow("backslashes") << QStringLiteral("C:\\mapp\\");
    // A typed backslash and apostrophe must come back as those two characters, so the backslash
    // must itself be escaped as well as the quote.
    QTest::newRow("escaped quote typed") << QStringLiteral("\\'");
    QTest::newRow("all three") << QStringLiteral("'\"\\ \\\"'");
    QTest::newRow("script typed") << QStringLiteral("';alert(1);'");
    // The input box keeps a pasted line break; a raw one ends the string.
    QTest::newRow("line break") << QStringLiteral("Första raden\nandra raden");
    QTest::newRow("CR LF") << QStringLiteral("Rad 1\r\nRad 2\r\n");
    QTest::newRow("line separators") << QString::fromUtf16(u"a\u2028b\u2029c");
    // A reference typed would be decoded into the script: "&#39;" is a "'".
    QTest::newRow("reference typed") << QStringLiteral("Anna&#39;s sida");
    QTest::newRow("ampersand before letters") << QStringLiteral("a&reg_no=1 &amp; &quot;");
    QTest::newRow("Swedish letters, tab, <") << QStringLiteral("Rökt lax\tå <b>");
}

// Whatever the user types, the browser's status bar shows exactly that.
void TstLinkDialogs::statusTextComesBackWhole()
{
    QFETCH(QString, text);
    // Calls LinkHtml::statusExtras directly, without the dialog, so no prompt is scripted. A null
    // statusShown result never equals a row, because every row's text is non-empty.
    const QString extras = LinkHtml::statusExtras(text);
    QCOMPARE(statusShown(extras), text);
}

// A frame name or a mail address with a double quote, an apostrophe, an
// "&" or a blank is what a browser reads as the target and the address.
void TstLinkDialogs::typedValuesAreReadBackWhole_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("double quote") << QStringLiteral("Ram \"2\"");
    QTest::newRow("apostrophe") << QStringLiteral("Anna's");
    QTest::newRow("ampersand") << QStringLiteral("a&reg_no=1");
    QTest::newRow("blank") << QStringLiteral("min ram");
}

// Checks the frame target and the mail address in one test. The editor is emptied in between so
// that readStartTag sees only the mail link.
void TstLinkDialogs::typedValuesAreReadBackWhole()
{
    QFETCH(QString, value);
    UrlBox::showModeless();
    // Scripted before the click, because Option4 asks for the frame name as soon as it is clicked.
    m_prompts->expectInput(FramePrompt, value);
    box()->Option4->click();
    insertLink(QStringLiteral("sida.htm"), QStringLiteral("Min sida"));
    std::optional<BrowserReading::StartTag> tag = BrowserReading::readStartTag(editor()->text());
    QVERIFY(tag);
    // Two attributes, HREF and TARGET. A quote or blank that split the value would add more.
    QCOMPARE(tag->attributes.size(), 2);
    QCOMPARE(tag->value(QStringLiteral("href")), QStringLiteral("sida.htm"));
    QCOMPARE(tag->value(QStringLiteral("target")), value);

    editor()->setText(QString());
    // A stored address is set first, so opening the mail dialog shows no reminder
    // (mailReminderOnce covers that path).
    Services::settings().set(QStringLiteral("Default"), QStringLiteral("RegMailLink"), QStringLiteral("a@b.se"));
    MailLink::showModeless();
    // Text1 holds the mail address, as mailReminderOnce shows when it fills Text1 from the stored
    // one. The typed value replaces the stored one for this link.
    MailLink::existing()->Text1->setText(value);
    MailLink::existing()->Command2->click();
    tag = BrowserReading::readStartTag(editor()->text());
    QVERIFY(tag);
    // A single attribute, HREF, whose value is "mailto:" followed by the typed value as a browser
    // decodes it.
    QCOMPARE(tag->attributes.size(), 1);
    QCOMPARE(tag->value(QStringLiteral("href")), QStringLiteral("mailto:") + value);
}

// Every target option with and without a status text, into the document.
void TstLinkDialogs::linkTexts()
{
    QFETCH(int, target);
    QFETCH(QString, frame);
    QFETCH(bool, status);
    QFETCH(QString, statusAnswer);
    QFETCH(QString, startTag);
    UrlBox::showModeless();
    UrlBox *b = box();
    // Index 0 is null, so a row's target number picks its option directly and 0 clicks nothing.
    QRadioButton *options[] = {nullptr, b->Option1, b->Option2, b->Option3, b->Option4};
    // The frame prompt is scripted before the status prompt, because the frame is asked at the
    // click and the status text only at insert.
    if (target == 4)
        m_prompts->expectInput(FramePrompt, frame);
    if (target)
        options[target]->click();
    if (status) {
        b->AddHelp->setChecked(true);
        m_prompts->expectInput(StatusPrompt, statusAnswer);
    }
    insertLink(QStringLiteral("sida.htm"), QStringLiteral("Min sida"));
    QCOMPARE(editor()->text(), startTag + QStringLiteral("Min sida</A>"));
    // A successful insert unloads the dialog.
    QVERIFY(!UrlBox::isLoaded());
    if (status)
        QCOMPARE(m_prompts->defaults.last(), QStringLiteral("Länk till sida.htm"));
    if (target == 4)
        QCOMPARE(m_prompts->defaults.first(), QStringLiteral("Ram2"));
}

// expected holds something different for each request: the table cell's text, the map line, the
// wizard or tree answer, or the dialog's linkExtras for the picture button. stillLoaded is true
// only for the picture button rows.
void TstLinkDialogs::requests_data()
{
    QTest::addColumn<QString>("request");   // table, map, wizard, tree, button
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("statusAnswer");   // empty: AddHelp not ticked
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("stillLoaded");

    const QString st = QStringLiteral(" onMouseOver=\"self.status='Hej';return true\"");
    QTest::newRow("table cell") << "table" << 0 << "" << "<A HREF=\"sida.htm\">Min sida</A>" << false;
    QTest::newRow("table cell, target and status")
        << "table" << 2 << "Hej" << "<A HREF=\"sida.htm\"" + st + " TARGET=\"_blank\">Min sida</A>" << false;
    // Every map row writes TARGET="_top" even without an option (see the status row), and Option1
    // adds a second one. The row pins down exactly that text.
    QTest::newRow("map area, Option1: _top twice")
        << "map" << 1 << "" << "<AREA SHAPE=\"RECT\" COORDS=\"12,30,140,95\" HREF=\"sida.htm\" TARGET=\"_top\" "
                              "TARGET=\"_top\">"
        << false;
    QTest::newRow("map area, status") << "map" << 0 << "Hej"
                                      << "<AREA SHAPE=\"RECT\" COORDS=\"12,30,140,95\" HREF=\"sida.htm\" "
                                         "TARGET=\"_top\""
                                             + st + ">"
                                      << false;
    // The wizard and tree requests receive only the address: neither the target nor the status
    // text is written.
    QTest::newRow("code wizard: the address alone") << "wizard" << 2 << "Hej" << "sida.htm" << false;
    QTest::newRow("file tree: the address alone") << "tree" << 2 << "" << "sida.htm" << false;
    // The target is not the picture dialog's: only the status text.
    QTest::newRow("picture button") << "button" << 2 << "Hej" << st << true;
    QTest::newRow("picture button, no status") << "button" << 1 << "" << "" << true;
}

// Requests get their answer and the document gets nothing.
void TstLinkDialogs::requests()
{
    // The table request goes through the table dialog's link button and runs modelessly, so fill
    // is called directly. Every other kind is shown modally, and the modal driver calls fill while
    // the dialog is up.
    QFETCH(QString, request);
    QFETCH(int, target);
    QFETCH(QString, statusAnswer);
    QFETCH(QString, expected);
    QFETCH(bool, stillLoaded);
    AppState &st = state();
    QString received;
    // None stands for the table path. The lambda checks that b->request() equals kind, so for the
    // table the dialog must report no special request.
    UrlBox::Request kind = UrlBox::Request::None;
    if (request == u"table") {
        Tablebox::showModeless();
        Tablebox::existing()->Command3D3->click();   // "Länk": the table waits, the link dialog without blocking
        QVERIFY(UrlBox::isLoaded());
        QVERIFY(box()->isVisible());
    } else if (request == u"map") {
        kind = UrlBox::Request::MapArea;
    } else if (request == u"wizard") {
        kind = UrlBox::Request::WizardAddress;
    } else if (request == u"tree") {
        kind = UrlBox::Request::TreeFile;
    } else {
        kind = UrlBox::Request::PictureButton;
    }
    UrlBox *b = box();
    // QPointer because the modal showing may delete the dialog. The request is checked afterwards
    // only if the dialog survived.
    QPointer<UrlBox> shown(b);
    const auto fill = [&] {
        QVERIFY(b->request() == kind);
        QRadioButton *options[] = {nullptr, b->Option1, b->Option2, b->Option3, b->Option4};
        if (target)
            options[target]->click();
        // An empty answer means AddHelp is left unticked and no status prompt is scripted.
        if (!statusAnswer.isEmpty()) {
            b->AddHelp->setChecked(true);
            m_prompts->expectInput(StatusPrompt, statusAnswer);
        }
        insertLink(QStringLiteral("sida.htm"), QStringLiteral("Min sida"));
    };
    if (kind == UrlBox::Request::None) {
        fill();
    } else {
        m_fx->env.modal->driver = [&](QDialog *) { fill(); };
        // The map and the wizard say where the answer goes when they ask.
        const auto answer = [&](const QString &text) { received = text; };
        if (kind == UrlBox::Request::MapArea)
            UrlBox::askMapArea(nullptr, QStringLiteral("12,30,140,95"), answer);
        else if (kind == UrlBox::Request::WizardAddress)
            UrlBox::askAddress(nullptr, answer);
        else
            UrlBox::showModal(kind);
        // Once the showing is over, the dialog answers no request.
        if (shown)
            QVERIFY(shown->request() == UrlBox::Request::None);
    }
    // No request writes into the document. Each answer goes to its requester, checked below.
    QCOMPARE(editor()->text(), QString());
    QCOMPARE(UrlBox::isLoaded(), stillLoaded);
    if (request == u"table") {
        QCOMPARE(Tablebox::existing()->currentCellText(), expected);
        // The table dialog is still waiting for a cell after its link was filled in.
        QVERIFY(Tablebox::waitsForCell());
    } else if (request == u"map") {
        QCOMPARE(received, expected);
        // The map's answer comes only through the callback; nothing is left in ChosenPath.
        QVERIFY(st.ChosenPath.isEmpty());   // the line itself is the answer
    } else if (request == u"wizard") {
        QCOMPARE(received, expected);
    } else if (request == u"tree") {
        // The tree request's answer is read from ChosenFile in the shared AppState.
        QCOMPARE(st.ChosenFile, expected);
    } else {
        // The picture button hides the dialog but keeps it loaded with the address in Url and the
        // status attribute in linkExtras, for the picture dialog to collect.
        QVERIFY(!b->isVisible());
        QCOMPARE(b->Url->text(), QStringLiteral("sida.htm"));
        QCOMPARE(b->linkExtras(), expected);
    }
}

void TstLinkDialogs::linkColoursAndCaret()
{
    // In MarkedText notation, the brackets mark the selection and '|' the caret. The link replaces
    // "gammal", and the caret ends up after </A>.
    MarkedText::setUp(editor(), QStringLiteral("före [gammal] efter"));
    UrlBox::showModeless();
    insertLink(QStringLiteral("sida.htm"), QStringLiteral("Min sida"));
    QCOMPARE(MarkedText::marked(editor()),
             QStringLiteral("före <A HREF=\"sida.htm\">Min sida</A>| efter"));
    const QString mask = colourMask(editor(), ColorCoding::textColor());
    // Offset 5 skips "före ". The 31 characters cover the 19 of the start tag, the 8 of "Min sida"
    // and the 4 of "</A>".
    QCOMPARE(mask.mid(5, 31), L(19) + D(8) + T(4));
    QCOMPARE(editor()->typingColor(), ColorCoding::textColor());
    // InTag is false after the insert, so typing continues as plain text.
    QVERIFY(!state().InTag);
    // A single undo restores the selection's text, so the replacement and insertion form one step.
    editor()->undo();
    QCOMPARE(editor()->text(), QStringLiteral("före gammal efter"));
}

// The message, and the dialog stays as the user left it, to be mended.
void TstLinkDialogs::emptyFieldsKeepTheDialogOpen()
{
    // Address missing, description missing, and both missing. Each gets the same message and
    // leaves the dialog open.
    for (const QPair<QString, QString> &fields : {qMakePair(QString(), QStringLiteral("Min sida")),
                                                   qMakePair(QStringLiteral("sida.htm"), QString()),
                                                   qMakePair(QString(), QString())}) {
        // Called again on each pass while the dialog from the previous pass is still loaded.
        UrlBox::showModeless();
        m_prompts->expect(EmptyFields, Answer::OK, QStringLiteral("FEL UPPTÄCKT"));
        insertLink(fields.first, fields.second);
        QVERIFY(m_prompts->allUsed());
        // The message box is shown with the exclamation icon and a title that the script also
        // checks.
        QCOMPARE(m_prompts->shown.last().icon, MsgIcon::Exclamation);
        QVERIFY(UrlBox::isLoaded());
        QVERIFY(box()->isVisible());
        // The address box keeps what the user left in it, including an empty text.
        QCOMPARE(box()->Url->text(), fields.first);
        QCOMPARE(editor()->text(), QString());
    }
    // A table request with an empty description leaves the cell alone.
    Tablebox::showModeless();
    // The table route refuses an empty description too. The cell keeps its earlier text instead of
    // being overwritten.
    Tablebox *t = Tablebox::existing();
    t->setCurrentCellText(QStringLiteral("gammal"));
    t->Command3D3->click();
    m_prompts->expect(EmptyFields, Answer::OK);
    insertLink(QStringLiteral("sida.htm"), QString());
    QCOMPARE(t->currentCellText(), QStringLiteral("gammal"));
}

// A target chosen for a refused attempt is not written twice.
void TstLinkDialogs::secondAttemptHasOneTarget()
{
    // Option2 is clicked once before a refused attempt. The accepted second attempt must then
    // carry a single TARGET="_blank".
    UrlBox::showModeless();
    box()->Option2->click();
    m_prompts->expect(EmptyFields, Answer::OK);
    insertLink(QStringLiteral("sida.htm"), QString());
    insertLink(QStringLiteral("sida.htm"), QStringLiteral("Min sida"));
    QCOMPARE(editor()->text(), QStringLiteral("<A HREF=\"sida.htm\" TARGET=\"_blank\">Min sida</A>"));
}

// Each click on Option4 asks again, and Option4Tag keeps only the latest answer, here "Höger",
// which the link then uses.
void TstLinkDialogs::frameNameAskedAtEveryClick()
{
    UrlBox::showModeless();
    m_prompts->expectInput(FramePrompt, QStringLiteral("Vänster"));
    box()->Option4->click();
    m_prompts->expectInput(FramePrompt, QStringLiteral("Höger"));
    box()->Option4->click();
    QCOMPARE(box()->Option4Tag, QStringLiteral("Höger"));
    insertLink(QStringLiteral("a.htm"), QStringLiteral("A"));
    QCOMPARE(editor()->text(), QStringLiteral("<A HREF=\"a.htm\" TARGET=\"Höger\">A</A>"));
}

void TstLinkDialogs::closingLeavesNoAnswer()
{
    // Sentinel values show that neither Command3D2 nor closing the window writes to the shared
    // AppState.
    AppState &st = state();
    // Closing answers nothing: no shared variable is written for it.
    st.ChosenPath = QStringLiteral("orörd");
    st.ChosenFile = QStringLiteral("kvar.htm");
    UrlBox::showModeless();
    // Command3D2 is the close button; like closing the window, it unloads the dialog without
    // writing.
    box()->Command3D2->click();
    QVERIFY(!UrlBox::isLoaded());
    QCOMPARE(st.ChosenPath, QStringLiteral("orörd"));
    QCOMPARE(st.ChosenFile, QStringLiteral("kvar.htm"));

    UrlBox::showModeless();
    box()->close();
    QVERIFY(!UrlBox::isLoaded());
    QCOMPARE(st.ChosenPath, QStringLiteral("orörd"));
    QCOMPARE(editor()->text(), QString());
}

void TstLinkDialogs::refreshMode_data()
{
    // In the document strings, '|' marks the caret, as in MarkedText::setUp.
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("interval");   // null: cancelled
    QTest::addColumn<QString>("expected");
    // The address as it was typed: a case-sensitive server knows no other.
    const QString meta = QStringLiteral("<META HTTP-EQUIV=REFRESH CONTENT=\"10; URL=Nyheter/Index.HTM\">");
    // With a head, the META goes right after <HEAD> on its own line and the caret follows it,
    // wherever the caret was before.
    QTest::newRow("into the head") << "<HTML>\n<HEAD>\n<TITLE>x</TITLE>\n</HEAD>\n|"
                                   << "10" << "<HTML>\n<HEAD>\n" + meta + "|\n<TITLE>x</TITLE>\n</HEAD>\n";
    // <head> in lower case is found the same way.
    QTest::newRow("lower-case head") << "<html><head></head>|" << "10"
                                     << "<html><head>\n" + meta + "|</head>";
    // Without a head, the META goes in at the caret with no line break added.
    QTest::newRow("no head: at the caret") << "a|b" << "10" << "a" + meta + "|b";
    // A cancelled interval still writes the META, with nothing before "; URL=".
    QTest::newRow("interval cancelled") << "|" << QString()
                                        << "<META HTTP-EQUIV=REFRESH CONTENT=\"; URL=Nyheter/Index.HTM\">|";
}

void TstLinkDialogs::refreshMode()
{
    QFETCH(QString, document);
    QFETCH(QString, interval);
    QFETCH(QString, expected);
    MarkedText::setUp(editor(), document);
    // This tool opens the link dialog modelessly in page-refresh mode, with AddHelp disabled so
    // that no status text can be added to a META.
    MarkedText::run(QStringLiteral("Automatisk länkning"));
    QVERIFY(UrlBox::isLoaded());
    UrlBox *b = box();
    QVERIFY(b->isVisible());
    QVERIFY(b->isRefreshMode());
    QVERIFY(!b->AddHelp->isEnabled());
    // Option2 is clicked, but the expected META has no TARGET in any row: the target options are
    // ignored in refresh mode.
    b->Option2->click();
    m_prompts->expectInput(IntervalPrompt, interval);
    // The description may be empty.
    insertLink(QStringLiteral("Nyheter/Index.HTM"), QString());
    QCOMPARE(MarkedText::marked(editor()), expected);
    // The interval prompt offers "10" as its default.
    QCOMPARE(m_prompts->defaults.last(), QStringLiteral("10"));
    QVERIFY(!UrlBox::isLoaded());
    // No override cursor is left behind after the insert.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    const int at = int(expected.indexOf(u"<META"));
    // Selects the character after the META's '<' to check that the inserted tag is in the tag
    // colour preference.
    editor()->select(at + 1, 1);
    QCOMPARE(editor()->selColor(), Prefs::ColorTagg.get());
}

// Whatever a message box or another dialog left in DialogAnswer, a link stays a link.
void TstLinkDialogs::staleAnswerNeverMakesARefresh()
{
    // A leftover value in the shared DialogAnswer must not switch the dialog into refresh mode.
    state().DialogAnswer = 1;
    UrlBox::showModeless();
    QVERIFY(!box()->isRefreshMode());
    QVERIFY(box()->AddHelp->isEnabled());
    insertLink(QStringLiteral("sida.htm"), QStringLiteral("Min sida"));
    QCOMPARE(editor()->text(), QStringLiteral("<A HREF=\"sida.htm\">Min sida</A>"));

    // The refresh dialog opened again as the link tool's is a link dialog.
    MarkedText::run(QStringLiteral("Automatisk länkning"));
    // The refresh dialog is open modelessly here when the external-link tool is run.
    QVERIFY(box()->isRefreshMode());
    // The driver asserts that the modally shown dialog is a UrlBox in link mode, and then inserts
    // a link to b.htm.
    m_fx->env.modal->driver = [&](QDialog *d) {
        auto *u = qobject_cast<UrlBox *>(d);
        QVERIFY(u);
        QVERIFY(!u->isRefreshMode());
        u->Url->setText(QStringLiteral("b.htm"));
        u->Adress->setText(QStringLiteral("B"));
        u->Command3D4->click();
    };
    editor()->setText(QString());
    MarkedText::run(QStringLiteral("Extern länk"));
    QCOMPARE(editor()->text(), QStringLiteral("<A HREF=\"b.htm\">B</A>"));
}

void TstLinkDialogs::linkToolShowsModally()
{
    // The driver runs once while the dialog is shown modally, checks its initial state and inserts
    // a link. shown proves it ran exactly once.
    int shown = 0;
    m_fx->env.modal->driver = [&](QDialog *d) {
        ++shown;
        auto *u = qobject_cast<UrlBox *>(d);
        QVERIFY(u);
        QCOMPARE(u->windowTitle(), QStringLiteral("Externa länkar (URL)"));
        QVERIFY(u->Frame1->isEnabled());
        // No target option is preselected, SSOption2 is checked and Frame1 is enabled for a plain
        // link.
        QVERIFY(!u->Option1->isChecked() && !u->Option2->isChecked() && !u->Option3->isChecked()
                && !u->Option4->isChecked());
        QVERIFY(u->SSOption2->isChecked());
        u->Url->setText(QStringLiteral("http://example.se/"));
        u->Adress->setText(QStringLiteral("Exempel"));
        u->Command3D4->click();
    };
    MarkedText::setUp(editor(), QStringLiteral("x|y"));
    MarkedText::run(QStringLiteral("Extern länk"));
    QCOMPARE(shown, 1);
    QCOMPARE(MarkedText::marked(editor()), QStringLiteral("x<A HREF=\"http://example.se/\">Exempel</A>|y"));
    // One undo step for the whole link.
    editor()->undo();
    QCOMPARE(editor()->text(), QStringLiteral("xy"));
}

// No document: the notice, and the dialog stays open with what was typed.
void TstLinkDialogs::insertWithoutDocument()
{
    // The dialog is opened while a document exists, and then every document is closed under it.
    UrlBox::showModeless();
    clearDocuments(m_fx);
    m_prompts->expect(QStringLiteral("Det finns inget öppet dokument"), Answer::OK, QStringLiteral("Dokument saknas"));
    insertLink(QStringLiteral("sida.htm"), QStringLiteral("Min sida"));
    QVERIFY(UrlBox::isLoaded());
    QVERIFY(box()->isVisible());
    QCOMPARE(box()->Adress->text(), QStringLiteral("Min sida"));

    // The same in page-refresh mode, before any question.
    UrlBox::showRefresh();
    m_prompts->expect(QStringLiteral("Det finns inget öppet dokument"), Answer::OK);
    box()->Command3D4->click();
    QVERIFY(box()->isVisible());
    QVERIFY(m_prompts->inputPrompts.isEmpty());
}

void TstLinkDialogs::modelessWritesIntoTheActiveDocument()
{
    // The refresh dialog is opened while the first document is active, and then a second document
    // becomes the active one.
    MarkedText::run(QStringLiteral("Automatisk länkning"));
    Form1 *other = NewDocument();
    QVERIFY(other);
    QCOMPARE(ActiveDocument(), other);
    m_prompts->expectInput(IntervalPrompt, QStringLiteral("5"));
    insertLink(QStringLiteral("a.htm"), QString());
    // The insert goes to the document that is active when Insert is pressed; the first editor
    // stays empty.
    QCOMPARE(other->Text1->text(), QStringLiteral("<META HTTP-EQUIV=REFRESH CONTENT=\"5; URL=a.htm\">"));
    QCOMPARE(editor()->text(), QString());
}

void TstLinkDialogs::fileFromDisk()
{
    // Layout: the chosen picture lies in webb/Bilder/ and the working folder is webb/.
    const QString work = m_fx->env.file(QStringLiteral("webb/"));
    QDir().mkpath(work);
    const QString picture = m_fx->env.writeFile(QStringLiteral("webb/Bilder/Logo.GIF"), "GIF89a");
    AppState &st = state();
    st.WorkDir = work;
    // With automatic copying on, the chosen file is copied into the working folder, and the link
    // uses its bare name.
    Prefs::AutoCopyYes.set(QStringLiteral("1"));
    UrlBox::showModeless();
    m_fx->env.dialogs->openResults << picture;
    box()->SSCommand1->click();
    const FileDialogRequest r = m_fx->env.dialogs->requests.last();
    QCOMPARE(r.title, QStringLiteral("Skapa länk till Html-dokument:"));
    // The file dialog opens in the working folder with filter index 2 selected; the filter string
    // begins with the all-files entry.
    QCOMPARE(r.filterIndex, 2);
    QCOMPARE(r.startDir, work);
    QVERIFY(r.filter.startsWith(QStringLiteral("Alla filer (*.*)|*.*|Html Filer")));
    // The name as it is on disk, so that the link finds the copy.
    QCOMPARE(box()->Url->text(), QStringLiteral("Logo.GIF"));
    QCOMPARE(box()->Adress->text(), QStringLiteral("Logo.GIF"));
    // linkIsLocalFile marks the address as a file picked from disk. localFileSkipsTheFieldCheck
    // shows it lets the insert go through with an empty description.
    QVERIFY(box()->linkIsLocalFile());
    QVERIFY(QFileInfo::exists(work + QStringLiteral("Logo.GIF")));
    box()->Command3D4->click();
    QCOMPARE(editor()->text(), QStringLiteral("<A HREF=\"Logo.GIF\">Logo.GIF</A>"));
    // The mark went with the dialog: the next one starts without it.
    QVERIFY(!UrlBox::isLoaded());
    QVERIFY(!box()->linkIsLocalFile());

    // Copying off: nothing copied, and the link leads to the file where it lies.
    QFile::remove(work + QStringLiteral("Logo.GIF"));
    Prefs::AutoCopyYes.set(QStringLiteral("0"));
    UrlBox::showModeless();
    m_fx->env.dialogs->openResults << picture;
    box()->SSCommand1->click();
    QVERIFY(!QFileInfo::exists(work + QStringLiteral("Logo.GIF")));
    // With copying off, the address is the path relative to the working folder, "Bilder/Logo.GIF".
    QCOMPARE(box()->Url->text(), QStringLiteral("Bilder/Logo.GIF"));
    QCOMPARE(box()->Adress->text(), QStringLiteral("Logo.GIF"));
}

void TstLinkDialogs::fileFromDiskOverAnotherOfThatName_data()
{
    // "other" is different bytes under the same name, "folder" is a directory named program.zip
    // and "same" is a byte-identical copy.
    QTest::addColumn<QString>("there");   // what the working folder holds under the name
    // The answer to the replace question; 0 means the row expects no question at all.
    QTest::addColumn<int>("answer");      // 0: nothing is asked
    QTest::addColumn<QString>("href");
    // When the site's own file is kept, the link points to the sub-folder's file where it lies.
    QTest::newRow("Nej keeps both") << "other" << int(Answer::No) << "filer/program.zip";
    QTest::newRow("question closed") << "other" << int(Answer::Cancel) << "filer/program.zip";
    QTest::newRow("Ja replaces") << "other" << int(Answer::Yes) << "program.zip";
    QTest::newRow("copy impossible: a folder of that name") << "folder" << 0 << "filer/program.zip";
    // Identical bytes need no question, and the bare name is correct because the two files have
    // the same contents.
    QTest::newRow("same bytes already there") << "same" << 0 << "program.zip";
}

// A site's program.zip and its sub-folder's program.zip are two files: the
// site's own is replaced only after Ja, and the link a browser follows leads
// to the file the user chose, whatever the answer.
void TstLinkDialogs::fileFromDiskOverAnotherOfThatName()
{
    QFETCH(QString, there);
    QFETCH(int, answer);
    QFETCH(QString, href);
    // A path that cannot be read, such as the directory in the "folder" row, gives a marker that
    // equals neither file's bytes.
    const auto readAll = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<oläsbar>");
    };
    const QByteArray site = "PK webbplatsens program\r\n";
    // The two contents differ in length so that the question's byte counts tell the two files
    // apart.
    const QByteArray sub = "PK underavdelningens program, som är längre\r\n";
    const QString work = m_fx->env.file(QStringLiteral("webb/"));
    const QString own = work + QStringLiteral("program.zip");
    // Cleared first so that earlier rows leave neither copies nor folders behind.
    QDir(work).removeRecursively();
    if (there == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(own));
    else
        m_fx->env.writeFile(QStringLiteral("webb/program.zip"), there == QLatin1String("same") ? sub : site);
    const QString chosen = m_fx->env.writeFile(QStringLiteral("webb/filer/program.zip"), sub);
    state().WorkDir = work;
    Prefs::AutoCopyYes.set(QStringLiteral("1"));
    UrlBox::showModeless();
    m_fx->env.dialogs->openResults << chosen;
    if (answer)
        m_prompts->expect(QStringLiteral("finns redan en annan fil med namnet program.zip"), answer,
                          QStringLiteral("Kopiera fil till arbetskatalog"));
    box()->SSCommand1->click();
    QVERIFY(m_prompts->allUsed());
    if (answer) {
        const MessageRequest asked = m_prompts->shown.last();
        // The default button of the replace question is No.
        QCOMPARE(asked.defaultButton, int(Answer::No));
        // The question names both full paths, each followed by its byte count: the site's file
        // with site.size() bytes and the chosen one with sub.size() bytes.
        QVERIFY(asked.text.contains(own + QStringLiteral(" (%1 byte").arg(site.size())));
        QVERIFY(asked.text.contains(chosen + QStringLiteral(" (%1 byte").arg(sub.size())));
    } else {
        QVERIFY(m_prompts->shown.isEmpty());
    }
    QCOMPARE(box()->Url->text(), href);
    QCOMPARE(box()->Adress->text(), QStringLiteral("program.zip"));
    if (there != QLatin1String("folder"))
        QCOMPARE(readAll(own), there == QLatin1String("other") && answer != Answer::Yes ? site : sub);
    QCOMPARE(readAll(chosen), sub);
    box()->Command3D4->click();
    const std::optional<BrowserReading::StartTag> link = BrowserReading::readStartTag(editor()->text());
    QVERIFY(link);
    QCOMPARE(link->value(QStringLiteral("href")), href);
    // In every row the link, resolved against the working folder, leads to the chosen file's
    // bytes, whichever address form was used.
    QCOMPARE(readAll(BrowserReading::resolvedFile(link->value(QStringLiteral("href")), work)), sub);
    QCOMPARE(BrowserReading::readText(editor()->text()), QStringLiteral("program.zip"));
}

// A page is linked where it lies and never copied: a copy would be a frozen
// page whose own links lead elsewhere. Nothing is asked, whatever the
// working folder holds under the name, copying on or off; a browser
// following the link loads the chosen page.
void TstLinkDialogs::pageIsLinkedWhereItLies_data()
{
    // The working folder is sajt/sidor/, so a chosen path outside it gives an href beginning with
    // ../.
    QTest::addColumn<QString>("chosen");   // under the site's folder; the page is in sidor/
    QTest::addColumn<bool>("copying");
    QTest::addColumn<QString>("href");
    QTest::newRow("the site's start page, from a sub-folder's page") << "index.htm" << true << "../index.htm";
    QTest::newRow("the start page, copying off") << "index.htm" << false << "../index.htm";
    QTest::newRow("a page of another sub-folder") << "blogg/2024/inlägg 3.htm" << true << "../blogg/2024/inlägg 3.htm";
    QTest::newRow("a page beside it") << "sidor/blommor.htm" << true << "blommor.htm";
    // sidor/om.htm exists with other content, so a copy or a bare name would lead to the wrong
    // page.
    QTest::newRow("a page of the same name elsewhere") << "arkiv/om.htm" << true << "../arkiv/om.htm";
    QTest::newRow("a page of the same name, copying off") << "arkiv/om.htm" << false << "../arkiv/om.htm";
}

void TstLinkDialogs::pageIsLinkedWhereItLies()
{
    QFETCH(QString, chosen);
    QFETCH(bool, copying);
    QFETCH(QString, href);
    const auto readAll = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<oläsbar>");
    };
    // The site folder is removed first so that no file from an earlier row counts in the before
    // listing.
    const QString site = m_fx->env.file(QStringLiteral("sajt/"));
    QDir(site).removeRecursively();
    const QString work = site + QStringLiteral("sidor/");
    m_fx->env.writeFile(QStringLiteral("sajt/sidor/blommor.htm"), "<html>blommor</html>");
    m_fx->env.writeFile(QStringLiteral("sajt/sidor/om.htm"), "<html>sidornas om</html>");
    const QByteArray page = "<html>den valda sidan " + chosen.toUtf8() + "</html>";
    const QString path = m_fx->env.writeFile(QStringLiteral("sajt/") + chosen, page);
    // The working folder's file listing before the choice; it must be the same afterwards, showing
    // that nothing was copied.
    const QStringList before = QDir(work).entryList(QDir::Files);
    state().WorkDir = work;
    Prefs::AutoCopyYes.set(copying ? QStringLiteral("1") : QStringLiteral("0"));
    UrlBox::showModeless();
    m_fx->env.dialogs->openResults << path;
    box()->SSCommand1->click();
    QVERIFY(m_prompts->shown.isEmpty());
    QCOMPARE(QDir(work).entryList(QDir::Files), before);
    // Url is compared through fileAddress(href), which is the form the address box holds for a
    // chosen file's path.
    QCOMPARE(box()->Url->text(), fileAddress(href));
    box()->Command3D4->click();
    const std::optional<BrowserReading::StartTag> link = BrowserReading::readStartTag(editor()->text());
    QVERIFY(link);
    QCOMPARE(readAll(BrowserReading::resolvedFile(link->value(QStringLiteral("href")), work)), page);
    // The link text is the page's file name.
    QCOMPARE(BrowserReading::readText(editor()->text()), QFileInfo(path).fileName());
}

void TstLinkDialogs::enterInsertsTheLink_data()
{
    // Looked up in the widgets hash of the test; a name missing from the hash fails
    // QVERIFY(target).
    QTest::addColumn<QString>("focus");   // the object name of the widget that has the focus
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("inserted");
    QTest::newRow("description box, Return") << "Adress" << int(Qt::Key_Return) << true;
    QTest::newRow("address box, Enter") << "Url" << int(Qt::Key_Enter) << true;
    QTest::newRow("target option, Return") << "Option3" << int(Qt::Key_Return) << true;
    QTest::newRow("own list, Return") << "ListView1" << int(Qt::Key_Return) << true;
    QTest::newRow("Infoga, Return") << "Command3D4" << int(Qt::Key_Return) << true;
    QTest::newRow("Stäng, Return") << "Command3D2" << int(Qt::Key_Return) << false;
}

// "Infoga" is the dialog's main button: Enter inserts from wherever the
// focus is, except on another button, which answers Enter itself.
void TstLinkDialogs::enterInsertsTheLink()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(bool, inserted);
    UrlBox::showModeless();
    UrlBox *b = box();
    b->Url->setText(QStringLiteral("sida.htm"));
    b->Adress->setText(QStringLiteral("Sidan"));
    // Maps each row's focus name to the dialog's widget.
    const QHash<QString, QWidget *> widgets{{"Adress", b->Adress},       {"Url", b->Url},
                                            {"Option3", b->Option3},     {"ListView1", b->ListView1},
                                            {"Command3D4", b->Command3D4}, {"Command3D2", b->Command3D2}};
    QWidget *target = widgets.value(focus);
    QVERIFY(target);
    target->setFocus();
    QTest::keyClick(target, Qt::Key(key));
    QCOMPARE(editor()->text(), inserted ? QStringLiteral("<A HREF=\"sida.htm\">Sidan</A>") : QString());
    QVERIFY(!UrlBox::isLoaded());
}

void TstLinkDialogs::fileFromDiskCancelled()
{
    UrlBox::showModeless();
    box()->Url->setText(QStringLiteral("kvar.htm"));
    // A nullopt result stands for the file dialog being cancelled: the address stays, and the
    // local-file mark is not set.
    m_fx->env.dialogs->openResults << std::nullopt;
    box()->SSCommand1->click();
    QVERIFY(!box()->linkIsLocalFile());
    QCOMPARE(box()->Url->text(), QStringLiteral("kvar.htm"));
}

// A chosen file fills the description only where the user has not written
// one: an empty box, or one the dialog itself filled (from an earlier file
// or a list entry) and the user left as it was.
void TstLinkDialogs::fileFromDiskKeepsATypedDescription_data()
{
    // "typed" goes through typeText, which types into the box; it differs from setText, which the
    // dialog itself uses when it fills the box.
    QTest::addColumn<QString>("before");        // how the box got its text before the file is chosen
    QTest::addColumn<QString>("description");   // what it holds afterwards, and the link shows
    QTest::newRow("empty") << "" << "Logo.GIF";
    QTest::newRow("typed") << "typed" << "Vår logga";
    QTest::newRow("an earlier file") << "file" << "Logo.GIF";
    QTest::newRow("an earlier file, then edited") << "file, edited" << "Första.htm, ändrad";
    QTest::newRow("a list entry") << "list" << "Logo.GIF";
    QTest::newRow("a list entry, then edited") << "list, edited" << "Exempel, ändrad";
}

void TstLinkDialogs::fileFromDiskKeepsATypedDescription()
{
    QFETCH(QString, before);
    QFETCH(QString, description);
    const QString work = m_fx->env.file(QStringLiteral("webb/"));
    const QString first = m_fx->env.writeFile(QStringLiteral("webb/Första.htm"), "<html>");
    const QString picture = m_fx->env.writeFile(QStringLiteral("webb/Bilder/Logo.GIF"), "GIF89a");
    state().WorkDir = work;
    // Copying is off, so the picture's address is Bilder/Logo.GIF relative to the working folder.
    Prefs::AutoCopyYes.set(QStringLiteral("0"));
    UrlBox::showModeless();
    UrlBox *b = box();
    if (before == QLatin1String("typed")) {
        b->Adress->setFocus();
        typeText(b->Adress, QStringLiteral("Vår logga"));
    } else if (before.startsWith(QLatin1String("file"))) {
        m_fx->env.dialogs->openResults << first;
        b->SSCommand1->click();
        QCOMPARE(b->Adress->text(), QStringLiteral("Första.htm"));
    } else if (before.startsWith(QLatin1String("list"))) {
        // A list entry whose first column, "Exempel", becomes the description.
        auto *item = new QTreeWidgetItem(b->ListView1, {QStringLiteral("Exempel"), QStringLiteral("http://example.se/")});
        b->ListView1_ItemClick(item);
    }
    if (before.endsWith(QLatin1String("edited"))) {
        b->Adress->setFocus();
        // end(false) moves the cursor to the end without selecting, so the typed text is appended.
        b->Adress->end(false);
        typeText(b->Adress, QStringLiteral(", ändrad"));
    }
    m_fx->env.dialogs->openResults << picture;
    b->SSCommand1->click();
    QCOMPARE(b->Url->text(), QStringLiteral("Bilder/Logo.GIF"));
    QCOMPARE(b->Adress->text(), description);
    b->Command3D4->click();
    QCOMPARE(editor()->text(), QStringLiteral("<A HREF=\"Bilder/Logo.GIF\">") + description + QStringLiteral("</A>"));
}

// A file taken from disk is written even after the description was emptied,
// and into the table's cell the table dialog comes to the front again.
void TstLinkDialogs::localFileSkipsTheFieldCheck()
{
    // sida.htm lies in the fixture root, and that root is set as the working folder.
    const QString file = m_fx->env.writeFile(QStringLiteral("sida.htm"), "<html>");
    // The page lies in the working folder: its link is its bare name.
    state().WorkDir = m_fx->env.root() + u'/';
    Tablebox::showModeless();
    Tablebox *t = Tablebox::existing();
    // The table's link button opens the link dialog for the current cell.
    t->Command3D3->click();
    m_fx->env.dialogs->openResults << file;
    box()->SSCommand1->click();
    // The description is emptied after the file was chosen; the insert still goes through because
    // the address came from disk.
    box()->Adress->clear();
    // The table dialog is hidden so that the check below shows the insert brought it back.
    t->hide();
    box()->Command3D4->click();
    // The cell gets a link with an empty text.
    QCOMPARE(t->currentCellText(), QStringLiteral("<A HREF=\"sida.htm\"></A>"));
    QVERIFY(t->isVisible());
    QVERIFY(!UrlBox::isLoaded());
}

void TstLinkDialogs::listEntries()
{
    UrlBox::showModeless();
    UrlBox *b = box();
    auto *item = new QTreeWidgetItem(b->ListView1, {QStringLiteral("Exempel"), QStringLiteral("http://example.se/")});
    // An entry with no second column: choosing it clears the address box.
    auto *bare = new QTreeWidgetItem(b->ListView1, {QStringLiteral("Utan adress")});
    b->ListView1_ItemClick(item);
    QCOMPARE(b->Url->text(), QStringLiteral("http://example.se/"));
    QCOMPARE(b->Adress->text(), QStringLiteral("Exempel"));
    b->ListView1_ItemClick(bare);
    QCOMPARE(b->Url->text(), QString());
    // SSOption1 hides the address column and SSOption2 shows it again.
    b->SSOption1->click();
    QVERIFY(b->ListView1->isColumnHidden(1));
    b->SSOption2->click();
    QVERIFY(!b->ListView1->isColumnHidden(1));
}

// The own link list lives in the link dialog: its entries fill the dialog's
// boxes and "Spara" stores what the boxes hold.
void TstLinkDialogs::ownListInTheDialog()
{
    // One line per entry, in the form address=description.
    m_fx->env.writeFile(QStringLiteral("app/urls.ini"), "www.gammal.se=Gammal sida\r\n");
    UrlBox::showModeless();
    UrlBox *b = box();
    QVERIFY(b->Links);
    QVERIFY(b->Links->isVisibleTo(b));
    // The dialog's ListView1 is the same widget as the one inside its own-links panel, so entries
    // fill the dialog's boxes directly.
    QCOMPARE(b->ListView1, b->Links->ListView1);

    // SSCommand2 loads the stored list; the check afterwards expects the single entry from the
    // file.
    b->Links->SSCommand2->click();
    QCOMPARE(b->ListView1->topLevelItemCount(), 1);
    // The signal is emitted directly, as a click on the first entry would emit it.
    Q_EMIT b->ListView1->itemClicked(b->ListView1->topLevelItem(0), 0);
    QCOMPARE(b->Url->text(), QStringLiteral("www.gammal.se"));
    QCOMPARE(b->Adress->text(), QStringLiteral("Gammal sida"));

    b->Url->setText(QStringLiteral("https://ny.se/"));
    b->Adress->setText(QStringLiteral("Ny sida"));
    // Command3D1 appends what the boxes hold as a new address=description line after the existing
    // one.
    b->Links->Command3D1->click();
    QFile f(OwnLinks::listPath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("www.gammal.se=Gammal sida\r\nhttps://ny.se/=Ny sida\r\n"));
}

void TstLinkDialogs::treeFileLink()
{
    // A 120×45 image so that the written picture tag carries WIDTH=120 and HEIGHT=45.
    QImage img(120, 45, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QString folder = m_fx->env.file(QStringLiteral("bilder/"));
    QDir().mkpath(folder);
    QVERIFY(img.save(folder + QStringLiteral("Knapp.png"), "PNG"));
    const QString work = m_fx->env.file(QStringLiteral("arbete/"));
    QDir().mkpath(work);
    state().WorkDir = work;
    Prefs::AutoCopyYes.set(QStringLiteral("1"));
    // A stale ChosenFile that must be cleared before the dialog shows, as the driver checks.
    state().ChosenFile = QStringLiteral("gammal.htm");
    m_fx->env.modal->driver = [&](QDialog *d) {
        auto *u = qobject_cast<UrlBox *>(d);
        QVERIFY(u);
        // For a tree file, Frame1 is disabled and the dialog reports the TreeFile request.
        QVERIFY(!u->Frame1->isEnabled());
        QVERIFY(u->request() == UrlBox::Request::TreeFile);
        QVERIFY(state().ChosenFile.isEmpty());
        u->Url->setText(QStringLiteral("Sidor/Start.HTM"));
        u->Command3D4->click();
    };
    MarkedText::setUp(editor(), QStringLiteral("|"));
    InsertLinkToTreeFile(folder, QStringLiteral("Knapp.png"));
    const QString expected = QStringLiteral("<A HREF=\"Sidor/Start.HTM\"><IMG SRC=\"Knapp.png\" BORDER=\"0\" "
                                            "WIDTH=120 HEIGHT=45></A>");
    QCOMPARE(editor()->text(), expected);
    // The mask covers all 82 characters of the written text: 26 for the anchor start tag, 52 for
    // the picture tag and 4 for </A>.
    QCOMPARE(colourMask(editor(), ColorCoding::textColor()),
             D(1) + L(24) + D(2) + I(50) + D(2) + T(2) + D(1));
    // Copying is on, so the picture is copied into the working folder and SRC is its bare name.
    QVERIFY(QFileInfo::exists(work + QStringLiteral("Knapp.png")));
}

void TstLinkDialogs::treeFileLinkCancelled()
{
    state().ChosenFile = QStringLiteral("gammal.htm");
    // The driver presses the close button instead of inserting.
    m_fx->env.modal->driver = [&](QDialog *d) { qobject_cast<UrlBox *>(d)->Command3D2->click(); };
    InsertLinkToTreeFile(m_fx->env.root(), QStringLiteral("x.gif"));
    QCOMPARE(editor()->text(), QString());
    QVERIFY(!UrlBox::isLoaded());
}

// Each place has its own way of being opened. For the modal places, the driver runs fill and
// insert while the dialog is shown.
BrowserReading::StartTag TstLinkDialogs::writtenIn(Place place, const std::function<void(UrlBox *)> &fill)
{
    QString written;
    const auto insert = [&] {
        fill(box());
        box()->Command3D4->click();
    };
    // Cleared so that the text read afterwards holds only what this place wrote.
    editor()->setText(QString());
    switch (place) {
    case Place::Document:
        UrlBox::showModeless();
        insert();
        written = editor()->text();
        break;
    case Place::TableCell: {
        Tablebox::showModeless();
        Tablebox *t = Tablebox::existing();
        t->Command3D3->click();
        insert();
        written = t->currentCellText();
        // The table dialog is unloaded, so the next place does not find it still waiting for a
        // cell.
        Tablebox::unload();
        break;
    }
    case Place::MapArea:
        m_fx->env.modal->driver = [&](QDialog *) { insert(); };
        // The map line is taken from the callback, not from the editor.
        UrlBox::askMapArea(nullptr, QStringLiteral("1,2,3,4"), [&](const QString &line) { written = line; });
        break;
    case Place::TreePicture:
        m_fx->env.modal->driver = [&](QDialog *) { insert(); };
        InsertLinkToTreeFile(m_fx->env.root(), QStringLiteral("knapp.gif"));
        written = editor()->text();
        break;
    case Place::Refresh:
        MarkedText::run(QStringLiteral("Automatisk länkning"));
        m_prompts->expectInput(IntervalPrompt, QStringLiteral("10"));
        insert();
        written = editor()->text();
        break;
    }
    // The driver is reset and the link dialog unloaded so that each call starts with a fresh
    // dialog.
    m_fx->env.modal->driver = nullptr;
    UrlBox::unload();
    // When nothing readable was written, this gives an empty StartTag, so the caller's comparisons
    // fail instead of dereferencing an empty optional.
    return BrowserReading::readStartTag(written).value_or(BrowserReading::StartTag{});
}

// A page picked with the file button whose name holds "#", "?", "%", a blank
// or national letters: the link leads a browser to that very file, in the
// document, in a table cell and in an image map.
void TstLinkDialogs::fileButtonAddressLeadsToTheFile_data()
{
    ChosenNames::addRows(ChosenNames::pages);
}

void TstLinkDialogs::fileButtonAddressLeadsToTheFile()
{
    QFETCH(QString, name);
    const QString folder = m_fx->env.file(QStringLiteral("webb/"));
    const QString file = m_fx->env.writeFile(QStringLiteral("webb/") + name, "<html>");
    state().WorkDir = folder;
    // The same pick, with the same check on the description, is used in every place, and then
    // again inside the edited case.
    const auto pick = [&](UrlBox *b) {
        m_fx->env.dialogs->openResults << file;
        b->SSCommand1->click();
        // The description as the page's text.
        QCOMPARE(b->Adress->text(), pageText(name));
    };
    for (const Place place : {Place::Document, Place::TableCell, Place::MapArea}) {
        const BrowserReading::StartTag tag = writtenIn(place, pick);
        // The image map writes an area tag; the other places write an anchor.
        QCOMPARE(tag.name, place == Place::MapArea ? QStringLiteral("area") : QStringLiteral("a"));
        // Resolved against the working folder, the href must name the chosen file itself.
        QCOMPARE(BrowserReading::resolvedFile(tag.value(QStringLiteral("href")), folder), file);
        if (place == Place::Document)   // a browser shows the file's name
            QCOMPARE(BrowserReading::readText(editor()->text()), name);
    }
    // The box shows the address; what the user adds to it stands as typed,
    // and the name in it is not made an address a second time.
    const BrowserReading::StartTag edited = writtenIn(Place::Document, [&](UrlBox *b) {
        pick(b);
        QCOMPARE(b->Url->text(), fileAddress(name));
        b->Url->setText(b->Url->text() + QStringLiteral("#mitten"));
    });
    QCOMPARE(edited.value(QStringLiteral("href")), fileAddress(name) + QStringLiteral("#mitten"));
    QCOMPARE(BrowserReading::resolvedFile(edited.value(QStringLiteral("href")), folder), file);
}

// An address typed with a blank, a double quote, an "&" or "&copy=" is the
// address a browser reads, wherever the dialog writes it.
void TstLinkDialogs::typedAddressReadBackAsTyped_data()
{
    ChosenNames::addRows(ChosenNames::typedAddresses);
}

void TstLinkDialogs::typedAddressReadBackAsTyped()
{
    QFETCH(QString, name);
    const auto type = [&](UrlBox *b) {
        b->Url->setText(name);
        b->Adress->setText(QStringLiteral("Sidan"));
    };
    const QList<std::pair<Place, int>> places{
        {Place::Document, 1}, {Place::TableCell, 1}, {Place::MapArea, 4}, {Place::TreePicture, 1}};
    for (const auto &[place, attributes] : places) {
        const BrowserReading::StartTag tag = writtenIn(place, type);
        QCOMPARE(tag.value(QStringLiteral("href")), name);
        QCOMPARE(tag.attributes.size(), attributes);
    }
    const BrowserReading::StartTag meta = writtenIn(Place::Refresh, type);
    QCOMPARE(meta.name, QStringLiteral("meta"));
    // The META has HTTP-EQUIV and CONTENT, and the typed address follows "10; URL=" unchanged.
    QCOMPARE(meta.attributes.size(), 2);
    QCOMPARE(meta.value(QStringLiteral("content")), QStringLiteral("10; URL=") + name);
}

// ---------------------------------------------------------------------------
// The mail link dialog

void TstLinkDialogs::mailText_data()
{
    QTest::addColumn<QString>("document");
    // An empty stored text makes the dialog offer "Skicka brev till mig...".
    QTest::addColumn<QString>("storedText");   // "MyMailText" before
    // A null value leaves Text2 as the dialog loaded it.
    QTest::addColumn<QString>("typedText");    // null: as loaded
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("storedAfter");
    QTest::newRow("default text") << "x|y" << "" << QString()
                                  << "x<A HREF=\"mailto:anna@exempel.se\">Skicka brev till mig...</A>|y"
                                  << "Skicka brev till mig...";
    QTest::newRow("remembered text") << "|" << "Maila mig" << QString()
                                     << "<A HREF=\"mailto:anna@exempel.se\">Maila mig</A>|" << "Maila mig";
    // A selection becomes the address in place of the stored one, and the link replaces it.
    QTest::newRow("selection is the address") << "Skriv till [info]!" << "" << "Hej"
                                              << "Skriv till <A HREF=\"mailto:info\">Hej</A>|!" << "Hej";
    // The link text is written exactly as typed, with no escaping of < or ".
    QTest::newRow("text written unchanged") << "|" << "" << "<b>\"x\""
                                            << "<A HREF=\"mailto:anna@exempel.se\"><b>\"x\"</A>|" << "<b>\"x\"";
}

void TstLinkDialogs::mailText()
{
    QFETCH(QString, document);
    QFETCH(QString, storedText);
    QFETCH(QString, typedText);
    QFETCH(QString, expected);
    QFETCH(QString, storedAfter);
    SettingsStore &s = Services::settings();
    // Stored before the tool runs, so the dialog opens with this address and without the reminder.
    s.set(QStringLiteral("Default"), QStringLiteral("RegMailLink"), QStringLiteral("anna@exempel.se"));
    s.set(QStringLiteral("Default"), QStringLiteral("MyMailText"), storedText);
    MarkedText::setUp(editor(), document);
    MarkedText::run(QStringLiteral("Epost-länk"));
    QVERIFY(MailLink::isLoaded());
    MailLink *m = MailLink::existing();
    QVERIFY(m->isVisible());
    // The mail dialog is shown modelessly.
    QVERIFY(!m->isModal());
    QCOMPARE(m->windowTitle(), QStringLiteral("Skapa Epost-länk"));
    if (!typedText.isNull())
        m->Text2->setText(typedText);
    m->Command2->click();
    QCOMPARE(MarkedText::marked(editor()), expected);
    // The link text used is stored as MyMailText for the next time.
    QCOMPARE(s.get(QStringLiteral("Default"), QStringLiteral("MyMailText")), storedAfter);
    QVERIFY(!MailLink::isLoaded());
    // Start tag in the link colour, the text in the text colour, the end tag in the tag colour.
    const QString mask = colourMask(editor(), ColorCoding::textColor());
    const int at = int(editor()->text().indexOf(u"<A HREF"));
    const int startLength = int(editor()->text().indexOf(u'>', at)) - at + 1;
    const int textLength = int(editor()->text().indexOf(u"</A>")) - at - startLength;
    QCOMPARE(mask.mid(at, startLength + textLength + 4), L(startLength) + D(textLength) + T(4));
}

void TstLinkDialogs::mailPicture()
{
    Services::settings().set(QStringLiteral("Default"), QStringLiteral("RegMailLink"), QStringLiteral("a@b.se"));
    Services::settings().set(QStringLiteral("Default"), QStringLiteral("MyMailText"), QStringLiteral("Gammal"));
    const QString folder = m_fx->env.file(QStringLiteral("bilder/"));
    m_fx->env.writeFile(QStringLiteral("bilder/Brev.gif"), "GIF89a");
    const QString work = m_fx->env.file(QStringLiteral("arbete/"));
    QDir().mkpath(work);
    state().WorkDir = work;
    Prefs::AutoCopyYes.set(QStringLiteral("1"));
    // The hook stands in for the picture picker and reports its choice through the shared
    // ChosenPath and ChosenFile.
    dialogHooks().pickPicture = [&] {
        state().ChosenPath = folder;
        state().ChosenFile = QStringLiteral("Brev.gif");
    };
    MailLink::showModeless();
    MailLink *m = MailLink::existing();
    m->Command3->click();
    // Once a picture is chosen, Text2 shows a placeholder and is disabled.
    QCOMPARE(m->Text2->text(), QStringLiteral("<Vald bild>"));
    QVERIFY(!m->Text2->isEnabled());
    m->Command2->click();
    QCOMPARE(editor()->text(), QStringLiteral("<A HREF=\"mailto:a@b.se\"><IMG SRC=\"Brev.gif\" BORDER=\"0\"></A>"));
    QCOMPARE(colourMask(editor(), ColorCoding::textColor()), L(24) + I(31) + T(4));
    QVERIFY(QFileInfo::exists(work + QStringLiteral("Brev.gif")));
    // A picture link leaves the stored link text as it was.
    QCOMPARE(Services::settings().get(QStringLiteral("Default"), QStringLiteral("MyMailText")),
             QStringLiteral("Gammal"));
    QVERIFY(!MailLink::isLoaded());
}

void TstLinkDialogs::linkedPictureLeadsToTheChosenOne_data()
{
    QTest::addColumn<bool>("mail");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("src");
    // After Nej the picture stays where it lies, and SRC leads there from the working folder.
    // After Ja it is copied over the working folder's file.
    QTest::newRow("mail link, Nej") << true << int(Answer::No) << "../bilder/Brev.gif";
    QTest::newRow("mail link, Ja") << true << int(Answer::Yes) << "Brev.gif";
    QTest::newRow("file page's picture link, Nej") << false << int(Answer::No) << "../bilder/Brev.gif";
    QTest::newRow("file page's picture link, Ja") << false << int(Answer::Yes) << "Brev.gif";
}

// A picture of the same name as another one in the working folder: the page
// shows the picture the user chose, copied after Ja, where it lies after Nej.
void TstLinkDialogs::linkedPictureLeadsToTheChosenOne()
{
    QFETCH(bool, mail);
    QFETCH(int, answer);
    QFETCH(QString, src);
    const auto readAll = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<oläsbar>");
    };
    const QString folder = m_fx->env.file(QStringLiteral("bilder/"));
    // Two files named Brev.gif with different bytes: the chosen one in bilder/ and another one in
    // arbete/, the working folder.
    m_fx->env.writeFile(QStringLiteral("bilder/Brev.gif"), "GIF89a vald");
    const QString work = m_fx->env.file(QStringLiteral("arbete/"));
    m_fx->env.writeFile(QStringLiteral("arbete/Brev.gif"), "GIF89a annan");
    state().WorkDir = work;
    Prefs::AutoCopyYes.set(QStringLiteral("1"));
    // The replace question is asked once, in both the mail route and the tree-file route.
    m_prompts->expect(QStringLiteral("finns redan en annan fil med namnet Brev.gif"), answer);
    if (mail) {
        Services::settings().set(QStringLiteral("Default"), QStringLiteral("RegMailLink"), QStringLiteral("a@b.se"));
        dialogHooks().pickPicture = [&] {
            state().ChosenPath = folder;
            state().ChosenFile = QStringLiteral("Brev.gif");
        };
        MailLink::showModeless();
        MailLink::existing()->Command3->click();
        MailLink::existing()->Command2->click();
    } else {
        m_fx->env.modal->driver = [&](QDialog *d) {
            auto *u = qobject_cast<UrlBox *>(d);
            QVERIFY(u);
            u->Url->setText(QStringLiteral("start.htm"));
            u->Command3D4->click();
        };
        InsertLinkToTreeFile(folder, QStringLiteral("Brev.gif"));
    }
    QVERIFY(m_prompts->allUsed());
    // The anchor first and the picture second.
    const QList<BrowserReading::StartTag> tags = BrowserReading::readStartTags(editor()->text());
    QCOMPARE(tags.size(), 2);
    QCOMPARE(tags.at(1).name, QStringLiteral("img"));
    QCOMPARE(tags.at(1).value(QStringLiteral("src")), src);
    // In every row the picture's src, resolved against the working folder, gives the chosen
    // picture's bytes.
    QCOMPARE(readAll(BrowserReading::resolvedFile(src, work)), QByteArray("GIF89a vald"));
}

void TstLinkDialogs::mailPickerCancelledKeepsThePicture()
{
    Services::settings().set(QStringLiteral("Default"), QStringLiteral("RegMailLink"), QStringLiteral("a@b.se"));
    // The first click chooses a picture. The second runs the picker with choose false, so it
    // returns without choosing, and the first picture must stay.
    bool choose = true;
    dialogHooks().pickPicture = [&] {
        if (!choose)
            return;
        state().ChosenPath = m_fx->env.root() + QLatin1Char('/');
        state().ChosenFile = QStringLiteral("brev.gif");
    };
    MailLink::showModeless();
    MailLink *m = MailLink::existing();
    m->Command3->click();
    choose = false;
    m->Command3->click();
    QCOMPARE(m->Text2->text(), QStringLiteral("<Vald bild>"));
    // The picker emptied ChosenPath; another window's use of it changes nothing here.
    state().ChosenPath.clear();
    m->Command2->click();
    QCOMPARE(editor()->text(), QStringLiteral("<A HREF=\"mailto:a@b.se\"><IMG SRC=\"brev.gif\" BORDER=\"0\"></A>"));
}

void TstLinkDialogs::mailEmptyValue()
{
    Services::settings().set(QStringLiteral("Default"), QStringLiteral("RegMailLink"), QStringLiteral("a@b.se"));
    Services::settings().set(QStringLiteral("Default"), QStringLiteral("MyMailText"), QStringLiteral("Gammal"));
    MailLink::showModeless();
    // With Text2 empty, the insert is refused with a message.
    MailLink::existing()->Text2->clear();
    m_prompts->expect(QStringLiteral("Något värde saknas, försök igen..."), Answer::OK, QStringLiteral("Fel"));
    MailLink::existing()->Command2->click();
    QCOMPARE(m_prompts->shown.last().icon, MsgIcon::Exclamation);
    QCOMPARE(editor()->text(), QString());
    // Unlike the link dialog, the mail dialog is unloaded after this message, and the stored text
    // stays as it was.
    QVERIFY(!MailLink::isLoaded());
    QCOMPARE(Services::settings().get(QStringLiteral("Default"), QStringLiteral("MyMailText")),
             QStringLiteral("Gammal"));
}

// No address stored: the reminder and the settings page once, then the
// dialog opens with whatever the user applied there (or nothing).
void TstLinkDialogs::mailReminderOnce()
{
    // The stored address is removed so that opening the dialog starts with the reminder.
    Services::settings().removeKey(QStringLiteral("Default"), QStringLiteral("RegMailLink"));
    // The reminder names the way to the page it brings forward.
    const QString reminder = QStringLiteral("Du har inte angivet någon epost-adress under \"")
                             + GlobSetup::wayToPage(1) + QStringLiteral("\"!");
    m_prompts->expect(reminder, Answer::OK, QStringLiteral("Din/företagets epost-adress saknas"));
    int shown = 0;
    m_fx->env.modal->driver = [&](QDialog *d) {
        auto *g = qobject_cast<GlobSetup *>(d);
        QVERIFY(g);
        ++shown;
        // The settings dialog opens on the box at index 1, the page the reminder names.
        QCOMPARE(g->frontBox(), 1);
        Services::settings().set(QStringLiteral("Default"), QStringLiteral("RegMailLink"),
                                 QStringLiteral("ny@exempel.se"));
        g->close();
    };
    MailLink::showModeless();
    // The reminder and the settings dialog each come once per opening; shown keeps counting across
    // the rounds below.
    QCOMPARE(shown, 1);
    QCOMPARE(MailLink::existing()->Text1->text(), QStringLiteral("ny@exempel.se"));
    MailLink::unload();

    // Cancelled in the settings: reminded once and opened with an empty address.
    Services::settings().removeKey(QStringLiteral("Default"), QStringLiteral("RegMailLink"));
    m_prompts->expect(reminder, Answer::OK);
    m_fx->env.modal->driver = [&](QDialog *d) {
        ++shown;
        d->close();
    };
    MailLink::showModeless();
    QCOMPARE(shown, 2);
    QVERIFY(MailLink::existing()->isVisible());
    QCOMPARE(MailLink::existing()->Text1->text(), QString());
    // Two rounds so far, each with only the reminder as a message.
    QCOMPARE(m_prompts->shown.size(), 2);
    MailLink::unload();

    // Typed in the settings window and confirmed with OK, without its page's
    // own "Verkställ": OK applies the page, and the dialog opens with it.
    Services::settings().removeKey(QStringLiteral("Default"), QStringLiteral("RegMailLink"));
    m_prompts->expect(reminder, Answer::OK);
    m_fx->env.modal->driver = [&](QDialog *d) {
        auto *g = qobject_cast<GlobSetup *>(d);
        QVERIFY(g);
        ++shown;
        // Done in the driver, as existing comment explains; only the mail address is then typed,
        // with keyClicks.
        g->StandKat->setText(QDir::tempPath());   // as the preference load fills it
        QTest::keyClicks(g->EpostAdress, QStringLiteral("skrivet@exempel.se"));
        // Command2 is the settings dialog's OK button. It stores the typed address and unloads the
        // settings dialog.
        g->Command2->click();
    };
    MailLink::showModeless();
    QCOMPARE(shown, 3);
    QCOMPARE(MailLink::existing()->Text1->text(), QStringLiteral("skrivet@exempel.se"));
    QCOMPARE(Services::settings().get(QStringLiteral("Default"), QStringLiteral("RegMailLink")),
             QStringLiteral("skrivet@exempel.se"));
    QVERIFY(!GlobSetup::isLoaded());

    // Typed and closed with Avbryt: nothing is kept.
    Services::settings().removeKey(QStringLiteral("Default"), QStringLiteral("RegMailLink"));
    // Unloaded before the round so that opening again goes through the reminder.
    MailLink::unload();
    m_prompts->expect(reminder, Answer::OK);
    m_fx->env.modal->driver = [&](QDialog *d) {
        auto *g = qobject_cast<GlobSetup *>(d);
        QVERIFY(g);
        QTest::keyClicks(g->EpostAdress, QStringLiteral("bort@exempel.se"));
        // Cancel discards the typed address: nothing is stored, and the dialog opens empty.
        g->CancelButton->click();
    };
    MailLink::showModeless();
    QCOMPARE(MailLink::existing()->Text1->text(), QString());
    QVERIFY(!Services::settings().contains(QStringLiteral("Default"), QStringLiteral("RegMailLink")));
    QVERIFY(m_prompts->allUsed());
}

void TstLinkDialogs::mailToolWithoutDocument()
{
    clearDocuments(m_fx);
    // With no document, the mail tool opens nothing and shows no message.
    MarkedText::run(QStringLiteral("Epost-länk"));
    QVERIFY(!MailLink::isLoaded());
    QVERIFY(m_prompts->shown.isEmpty());
}

void TstLinkDialogs::mailInsertWithoutDocument()
{
    Services::settings().set(QStringLiteral("Default"), QStringLiteral("RegMailLink"), QStringLiteral("a@b.se"));
    MailLink::showModeless();
    // Documents are closed only after the dialog is open. The insert then reports the missing
    // document and keeps the dialog loaded and visible.
    clearDocuments(m_fx);
    m_prompts->expect(QStringLiteral("Det finns inget öppet dokument"), Answer::OK, QStringLiteral("Dokument saknas"));
    MailLink::existing()->Command2->click();
    QVERIFY(MailLink::isLoaded());
    QVERIFY(MailLink::existing()->isVisible());
}

// ---------------------------------------------------------------------------
// The heading dialog

void TstLinkDialogs::heading_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("document");
    // Indexes Attr1 to Attr3 in the driver's array.
    QTest::addColumn<int>("choice");   // 0 left, 1 centre, 2 right
    QTest::addColumn<QString>("expected");
    // Compared after '?' in the mask is turned into '.'. The first row's mask has 2 + 13 + 2 + 3 +
    // 2 = 22 characters, the length of "a<H1 ALIGN=LEFT></H1>b".
    QTest::addColumn<QString>("mask");
    QTest::newRow("H1, no selection") << "H1" << "a|b" << 0 << "a<H1 ALIGN=LEFT>|</H1>b"
                                      << D(2) + T(13) + D(2) + T(3) + D(2);
    // A selection goes between the tags and the caret ends up after the end tag.
    QTest::newRow("H2 centred around Välkommen") << "H2" << "[Välkommen]" << 1
                                                 << "<H2 ALIGN=CENTER>Välkommen</H2>|" << T(17) + D(9) + T(5);
    QTest::newRow("H6 right, no selection") << "H6" << "|" << 2 << "<H6 ALIGN=RIGHT>|</H6>"
                                            << D(1) + T(14) + D(2) + T(3) + D(1);
    QTest::newRow("H3 left around a selection") << "H3" << "x [rubrik] y" << 0
                                                << "x <H3 ALIGN=LEFT>rubrik</H3>| y"
                                                << D(2) + T(15) + D(6) + T(5) + D(2);
}

void TstLinkDialogs::heading()
{
    QFETCH(QString, tool);
    QFETCH(QString, document);
    QFETCH(int, choice);
    QFETCH(QString, expected);
    QFETCH(QString, mask);
    MarkedText::setUp(editor(), document);
    // Kept so that a single undo can be checked to restore it exactly.
    const QString original = editor()->text();
    const QString selected = editor()->selText();
    int shown = 0;
    m_fx->env.modal->driver = [&](QDialog *d) {
        auto *r = qobject_cast<RubbBox *>(d);
        QVERIFY(r);
        ++shown;
        QCOMPARE(r->windowTitle(), QStringLiteral("Infoga rubrik"));
        QVERIFY(r->Attr1->isChecked());
        // Label1 previews the selected text, or RubbBox::Prompt when nothing is selected.
        QCOMPARE(r->Label1->text(), selected.isEmpty() ? QString::fromUtf16(RubbBox::Prompt) : selected);
        // Attr1 is checked when the dialog opens; the row's choice is clicked and then Command1
        // confirms.
        QRadioButton *options[] = {r->Attr1, r->Attr2, r->Attr3};
        options[choice]->click();
        r->Command1->click();
    };
    MarkedText::run(tool);
    QCOMPARE(shown, 1);
    QCOMPARE(MarkedText::marked(editor()), expected);
    QCOMPARE(colourMask(editor(), MarkedText::TextColor).replace(u'?', u'.'),
             mask);
    // After the run, the tool's name is left in ChosenFile and any selected text in ChosenPath.
    QCOMPARE(state().ChosenFile, tool);
    if (!selected.isEmpty())
        QCOMPARE(state().ChosenPath, selected);
    QVERIFY(!RubbBox::isLoaded());
    // Typing continues in the plain text colour after the heading is inserted.
    QCOMPARE(editor()->typingColor(), ColorCoding::textColor());
    // The heading and the caret move are one undo step.
    editor()->undo();
    QCOMPARE(editor()->text(), original);
}

void TstLinkDialogs::headingOptionsOnlyMoveThePreview()
{
    // Uses the dialog without running a tool. The options move only Label1's alignment and write
    // nothing into the document.
    RubbBox *r = RubbBox::instance();
    r->Attr2->click();
    QVERIFY(r->Label1->alignment() & Qt::AlignHCenter);
    r->Attr3->click();
    QVERIFY(r->Label1->alignment() & Qt::AlignRight);
    r->Attr1->click();
    QVERIFY(r->Label1->alignment() & Qt::AlignLeft);
    QCOMPARE(editor()->text(), QString());
}

void TstLinkDialogs::headingClosedWritesNothing()
{
    MarkedText::setUp(editor(), QStringLiteral("[Rubrik]"));
    // The driver closes the dialog without confirming.
    m_fx->env.modal->driver = [&](QDialog *d) { d->close(); };
    MarkedText::run(QStringLiteral("H4"));
    // The selected text stays in the document, with no tags around it.
    QCOMPARE(editor()->text(), QStringLiteral("Rubrik"));
    QVERIFY(!RubbBox::isLoaded());
    // The next opening starts afresh.
    QCOMPARE(RubbBox::instance()->Label1->text(), QString::fromUtf16(RubbBox::Prompt));
}

// QTEST_MAIN supplies main, creating the application object the widgets need and then running each
// test slot with its init and cleanup.
QTEST_MAIN(TstLinkDialogs)
#include "tst_LinkDialogs.moc"
