/*
 * Exercises the Colorboxen colour dialog through Qt Test in four areas. It reads a page's BODY
 * colours into five sample labels, and keeps named colour sets in the "Colors" settings section,
 * listing, showing, saving and deleting them. It also covers the palette pickers opened by the
 * five buttons and writing the chosen colours back into a document. One main window serves the
 * whole run. init gives each case fresh application state, an empty Colors section and a new
 * document, and requires the dialog to be unloaded; cleanup unloads the palette and the dialog,
 * closes documents and fails if an expected prompt was never shown. Modal dialogs are driven by a
 * callback stored in m_fx->env.modal->driver, which picks colours or clicks buttons in place of a
 * user. Each written page is checked both as text and as BrowserReading's tokenizer reads it.
 */
#include <QtTest>

#include "core/base/Dispatcher.h"
#include "core/base/AppState.h"
#include "core/base/Preferences.h"
#include "core/pickers/Pickers.h"
#include "commands/NewPage.h"
#include "dialogs/Colorboxen.h"
#include "dialogs/FramesetWriter.h"
#include "documents/DocWriter.h"
#include "documents/ColorCoding.h"
#include <QMdiArea>
#include <QMdiSubWindow>

#include "core/base/AppState.h"
#include "shell/MDIForm1.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/CommandBar.h"
#include "platform/RichEdit.h"
#include "support/MainWindowFixture.h"
#include "platform/Services.h"
#include "support/BrowserReading.h"
#include "support/DocumentCase.h"
#include "core/base/Helpers.h"

namespace {

// Colours are packed with red in the lowest byte and blue in the highest, so each trailing comment
// gives the HTML form. Blue is 16711680 = 0xFF0000 but is written 0000FF on a page.
constexpr int White = 16777215;
constexpr int Black = 0;
constexpr int Blue = 16711680;    // 0000FF
constexpr int Red = 255;          // FF0000
constexpr int Purple = 8388736;   // 800080
constexpr int Green = 65280;      // 00FF00
constexpr int Aqua = 16776960;    // 00FFFF
constexpr int Navy = 8388608;     // 000080
// In hex so the byte order shows: low byte FF is red, middle FF is green, high CC is blue, giving
// HTML #FFFFCC.
constexpr int LightYellow = 0xCCFFFF;   // FFFFCC

// A new page's colours, where a page names none: text, link, active link, visited link.
const QList<int> DefaultFore{Black, Blue, Aqua, Purple};
// The four label backgrounds of a white page, since the reader cases expect each label's
// background to equal the page background.
const QList<int> White4{White, White, White, White};

// Settings section of the stored sets. Each key is a set name and each value is five decimal
// colour numbers separated by commas, in the order background, text, link, active link, visited
// link; showingASet maps "Grön" that way.
const QString Colors = QStringLiteral("Colors");

// The nine colours of the samples: background, then for text, link, active
// link and visited link the text colour and the background.
struct Samples {
    int bg;
    // Text colours in the order of samplesOf's label list: text, link, active link, visited link.
    QList<int> fore;
    // Backgrounds of the same four labels in the same order; after a read or a background pick all
    // four equal bg.
    QList<int> back;
};

// Builds a fresh snapshot each call through Colorboxen's static colour getters, so a comparison
// sees the labels as they are at that moment, not as they were when the dialog was read.
Samples samplesOf(Colorboxen *b)
{
    Samples s;
    s.bg = Colorboxen::backColor(b->ColorNum);
    for (QLabel *l : {b->TxtColor, b->LinkColor, b->AlinkColor, b->VlinkColor}) {
        s.fore << Colorboxen::foreColor(l);
        s.back << Colorboxen::backColor(l);
    }
    return s;
}

// White page, black text, blue link, red active link, purple visited link.
void setClassic(Colorboxen *b)
{
    // Sets the five samples directly, without opening a palette, so no driver is needed.
    Colorboxen::setBackColor(b->ColorNum, White);
    Colorboxen::setForeColor(b->TxtColor, Black);
    Colorboxen::setForeColor(b->LinkColor, Blue);
    Colorboxen::setForeColor(b->AlinkColor, Red);
    Colorboxen::setForeColor(b->VlinkColor, Purple);
}

// The same colours as the user chooses them, with a stored set: all five
// are chosen, so all five are written.
void chooseClassic(Colorboxen *b)
{
    // Init cleared the section, so "Klassisk" is the only set. GetSavedColors lists it and selects
    // index 0, and Command2_Click ("Visa") applies it from that listing.
    Services::settings().set(QStringLiteral("Colors"), QStringLiteral("Klassisk"),
                             QStringLiteral("16777215,0,16711680,255,8388736"));
    b->GetSavedColors();
    b->Command2_Click();
}

// The BODY start tags of a page as a browser's tokenizer finds them.
QList<BrowserReading::StartTag> bodyTags(const QString &html)
{
    // The tokenizer skips comments and script text, so a BODY there is not returned. Upper-case
    // BODY tags pass the filter, so names come back in lower case.
    QList<BrowserReading::StartTag> tags = BrowserReading::readStartTags(html);
    tags.removeIf([](const BrowserReading::StartTag &t) { return t.name != QLatin1String("body"); });
    return tags;
}

// The attribute each picker button sets; ALinkCol the visited link, as its caption says.
const QHash<QString, QString> AttributeOfPicker{{"BgFärg", "bgcolor"}, {"TxtFärg", "text"}, {"LinkFärg", "link"},
                                                {"ALinkCol", "vlink"}, {"VlinkCol", "alink"}};

// The exact text PageText::bodyTag writes for the classic colours: upper-case names, six hex
// digits, no quotes, VLINK before ALINK. Cases use it both as a page to read and as expected
// output.
const QString ClassicBody =
    QStringLiteral("<BODY BGCOLOR=#FFFFFF TEXT=#000000 LINK=#0000FF VLINK=#800080 ALINK=#FF0000>");

} // namespace

// Each private slot is a case that QTest runs with init before it and cleanup after it. A slot
// named x_data fills the rows that x reads with QFETCH.
class TstColorboxen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void reader_data();
    void reader();
    void readerMakesTheDialogHidden();
    void readerStartsFromTheNewPageColoursEveryTime();
    void readerWithoutDocument();
    void unreadableValues_data();
    void unreadableValues();
    void bodyTagText();

    void listingSets();
    void listingWithoutSets();
    void listingMoreThanTheTable();
    void showingASet();
    void showingAHandEditedSet();
    void savingASet();
    void savingWithoutName();
    void deletingSets();

    void pickers_data();
    void pickers();

    void writing_data();
    void writing();
    void writingIntoTheBodyTag_data();
    void writingIntoTheBodyTag();
    void storedSetWritesAllFive();
    void nothingChosenChangesNothing_data();
    void nothingChosenChangesNothing();
    void sameColourQuestion();
    void onlyWhatWasPicked_data();
    void onlyWhatWasPicked();
    void framesetPage_data();
    void framesetPage();
    void writingInNewPageMode();
    void writingIntoTheDocumentActiveAtTheWrite();
    void writingIntoTheActiveDocumentWhenNoneWasRead();
    void writingWithoutDocument();
    void closingWithoutWriting();

    void commandShowsWithoutBlocking();
    void modalShowing();
    void loadingAColouredDocumentReadsColours();
    void plainLoadingDoesNotRead();

private:
    // instance() loads the dialog when none is loaded. listingSets sees sets stored before the
    // call, and closingWithoutWriting reads a new document's colours through it after a close.
    Colorboxen *box() { return Colorboxen::instance(); }
    // Each picker shown takes the colour after the ":" of the queue's first entry.
    void pickWith(QStringList &queue)
    {
        // The callback holds the queue by reference, so the queue must outlive every picker shown.
        // A failed QVERIFY inside it only leaves the callback, with the failure still recorded.
        m_fx->env.modal->driver = [&queue](QDialog *d) {
            auto *p = qobject_cast<Colorpalett *>(d);
            QVERIFY(p);
            QVERIFY(!queue.isEmpty());
            // Only the hex text after ":" is used, e.g. "LinkFärg:FF0000" gives "FF0000". Command2
            // confirms; the pickers case shows that closing the palette without it changes
            // nothing.
            p->HtmlColor1->clickColor(queue.takeFirst().section(u':', 1));
            p->Command2->click();
        };
    }
    // Clicks the picker buttons of picks ("button:colour") in turn, each
    // picker taking its colour.
    void pickAll(Colorboxen *b, const QStringList &picks)
    {
        // Copied into a member because the driver keeps its reference after pickAll returns, until
        // cleanup clears it.
        m_picks = picks;
        pickWith(m_picks);
        const QHash<QString, QPushButton *> buttons{{"BgFärg", b->BgFärg},     {"TxtFärg", b->TxtFärg},
                                                    {"LinkFärg", b->LinkFärg}, {"ALinkCol", b->ALinkCol},
                                                    {"VlinkCol", b->VlinkCol}};
        for (const QString &p : picks)
            buttons.value(p.section(u':', 0, 0))->click();
        // An entry left over means some click opened no palette.
        QVERIFY(m_picks.isEmpty());
    }
    // Replaces the whole text of the current m_form, the document the reads and writes act on
    // unless a case makes another.
    void setDocument(const QString &text) { m_form->Text1->setText(text); }
    QString documentText() const { return m_form->Text1->text(); }

    // Queue consumed by the palette driver that pickAll installs.
    QStringList m_picks;
    // Made once in initTestCase and deleted in cleanupTestCase. Its env.modal->driver runs in
    // place of every modal dialog.
    MainWindowWithEnv *m_fx = nullptr;
    // Supplies each case's fresh state and document, and closes the documents in cleanup.
    DocumentCase m_doc;
    // Fake message boxes for the case: expect() queues an awaited prompt and its answer, and shown
    // records every request in order.
    FakePrompts *m_prompts = nullptr;
    // The case's document. writingIntoTheActiveDocumentWhenNoneWasRead replaces it with one made
    // later.
    Form1 *m_form = nullptr;
};

void TstColorboxen::initTestCase()
{
    // Registers the dispatcher commands, so commandShowsWithoutBlocking can find the handler
    // "Grundfärgsättning".
    registerColorboxenCommands();
    // One main window for all cases: making it is slow. Its status band is
    // read by the loading case, so it is the full one rather than m_doc.start().
    m_fx = new MainWindowWithEnv;
}

void TstColorboxen::cleanupTestCase()
{
    // The dialog is unloaded before the main window is deleted.
    Colorboxen::unload();
    delete m_fx;
}

void TstColorboxen::init()
{
    // Resets application state and returns this case's prompt fake, whose expectations cleanup
    // checks.
    m_prompts = m_doc.freshState();
    SetDocumentActivation(true);
    // Every case starts without stored sets; listingWithoutSets and chooseClassic rely on this.
    Services::settings().removeSection(Colors);
    m_form = m_doc.freshDocument();
    QVERIFY(m_form);
    // A dialog left loaded would skip the listing and reading that loading does, so every case
    // must start with none.
    QVERIFY(!Colorboxen::isLoaded());
}

void TstColorboxen::cleanup()
{
    // Clears the callback, which may capture a finished case's locals by reference, before
    // anything later shows a modal dialog.
    m_fx->env.modal->driver = nullptr;
    Colorpalett::unload();
    Colorboxen::unload();
    m_doc.closeDocuments();
    // Fails the case when an expect()ed prompt was never shown, listing the pending ones joined by
    // "|".
    QVERIFY2(m_prompts->allUsed(), qPrintable(m_prompts->pending().join(u'|')));
}

// ---------------------------------------------------------------------------
// Reading

void TstColorboxen::reader_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<int>("bg");
    // The four text colours in samplesOf's order; every label background is expected to be bg.
    QTest::addColumn<QList<int>>("fore");   // text, link, active link, visited link

    // Where the page names no colour, the sample shows a new page's.
    QTest::newRow("no BODY") << "<html>\n<head></head>\n<p>x</p>\n" << White << DefaultFore;
    QTest::newRow("bare BODY") << "<html>\n<BODY>\n</html>" << White << DefaultFore;
    // Leading blanks before the tag do not stop it being read.
    QTest::newRow("indented") << "  <BODY BGCOLOR=#000000>" << Black << DefaultFore;
    // The tag need not start its line.
    QTest::newRow("after other text on its line") << "<html><body bgcolor=#000080>" << Navy << DefaultFore;
    // Reading gives ALINK=#FF0000 to the active link (third) and VLINK to the visited link
    // (fourth).
    QTest::newRow("all five") << "<html>\n" + ClassicBody + "\n<p>x</p>" << White
                              << QList<int>{Black, Blue, Red, Purple};
    QTest::newRow("any order, quotes, lower case")
        << "<body vlink='#800080' alink=\"#ff0000\" link=#0000ff text=\"#000000\" bgcolor=\"#ffffff\">" << White
        << QList<int>{Black, Blue, Red, Purple};
    QTest::newRow("colour names, any case")
        << "<body text=\"navy\" bgcolor=\"white\" link=Red vlink=PURPLE alink=lime>" << White
        << QList<int>{Navy, Red, Green, Purple};
    // Each of the three digits is doubled: #FFC reads as FFFFCC (LightYellow), #00f as 0000FF
    // (Blue).
    QTest::newRow("#RGB") << "<body bgcolor=\"#FFC\" text=#00f>" << LightYellow << QList<int>{Blue, Blue, Aqua, Purple};
    // Six hex digits are read without the "#".
    QTest::newRow("six digits without #") << "<body bgcolor=ffffcc text=\"000080\">" << LightYellow
                                          << QList<int>{Navy, Blue, Aqua, Purple};
    QTest::newRow("blanks around = and the value") << "<BODY BGCOLOR = \" #00FF00 \" TEXT =red>" << Green
                                                   << QList<int>{Red, Blue, Aqua, Purple};
    QTest::newRow("over several lines") << "<BODY\nBGCOLOR=#00FF00\n  TEXT=#FF0000\n>" << Green
                                        << QList<int>{Red, Blue, Aqua, Purple};
    QTest::newRow("other attributes around them")
        << "<body class=\"mork\" onload=\"if (a>b) start()\" text=\"navy\" bgcolor=\"#ffffcc\" style=\"margin:0\">"
        << LightYellow << QList<int>{Navy, Blue, Aqua, Purple};
    // &#35; decodes to "#" as in a browser, so the value reads as #00FF00.
    QTest::newRow("a character reference") << "<body bgcolor=\"&#35;00FF00\">" << Green << DefaultFore;
    // Only the first BODY tag is read, as in a browser.
    QTest::newRow("the first BODY tag") << "<BODY BGCOLOR=#00FF00>\n<BODY BGCOLOR=#000000>" << Green << DefaultFore;
    // With a duplicated name the first value counts, the second is ignored.
    QTest::newRow("a name given twice: the first") << "<BODY BGCOLOR=#FF0000 BGCOLOR=#00FF00>" << Red << DefaultFore;
    // The BODY in the comment and the one in the script text are not tags; only the third, with
    // lime, counts.
    QTest::newRow("BODY in a comment and a script")
        << "<!-- <body bgcolor=red> -->\n<script>document.write('<body bgcolor=blue>')</script>\n"
           "<body bgcolor=lime>"
        << Green << DefaultFore;
    // A different element name, so there is no BODY and every sample keeps a new page's colour.
    QTest::newRow("another tag") << "<bodyx bgcolor=red>" << White << DefaultFore;
    // Text after the tag's closing ">" is not read, even when it looks like an attribute.
    QTest::newRow("text after the tag starting with link") << "<BODY BGCOLOR=#00FF00> linkar=#FF0000" << Green
                                                           << DefaultFore;
    // An empty value reads as no colour and leaves white; the reader case also checks it raises no
    // prompt.
    QTest::newRow("an empty value") << "<BODY BGCOLOR=\"\" TEXT=#FF0000>" << White
                                    << QList<int>{Red, Blue, Aqua, Purple};
}

void TstColorboxen::reader()
{
    QFETCH(QString, document);
    QFETCH(int, bg);
    QFETCH(QList<int>, fore);
    setDocument(document);
    // Reading loads the dialog without showing it and fills the samples from the active document.
    ReadBodyColors();
    QVERIFY(Colorboxen::isLoaded());
    const Samples s = samplesOf(box());
    QCOMPARE(s.bg, bg);
    QCOMPARE(s.fore, fore);
    // Every label shows its colour on the page's background.
    QCOMPARE(s.back, (QList<int>{bg, bg, bg, bg}));
    QVERIFY(m_prompts->shown.isEmpty());
    // Shown, it reads the same.
    Colorboxen::showModeless();
    QCOMPARE(samplesOf(box()).bg, bg);
    QCOMPARE(samplesOf(box()).fore, fore);
    QVERIFY(m_prompts->shown.isEmpty());
}

void TstColorboxen::readerMakesTheDialogHidden()
{
    // A stored set, so loading lists and selects it while the document's colours still win.
    Services::settings().set(Colors, QStringLiteral("Svart"), QStringLiteral("0,16777215,16777215,16777215,16777215"));
    setDocument(QStringLiteral("<html>\n") + ClassicBody + QStringLiteral("\n"));
    ReadBodyColors();
    QVERIFY(Colorboxen::isLoaded());
    Colorboxen *b = box();
    QVERIFY(!b->isVisible());
    // The stored set is listed and selected, but the document's colours won.
    QCOMPARE(b->Combo1->currentText(), QStringLiteral("Svart"));
    QCOMPARE(samplesOf(b).bg, White);
    QCOMPARE(samplesOf(b).fore, (QList<int>{Black, Blue, Red, Purple}));

    // Shown later, the same window (no second load) shows the colours of
    // the document active then.
    setDocument(QStringLiteral("<BODY BGCOLOR=#00FF00>"));
    Colorboxen::showModeless();
    // The pointer is unchanged, so showModeless reused the hidden dialog and reread the now active
    // text.
    QCOMPARE(Colorboxen::existing(), b);
    QVERIFY(b->isVisible());
    QCOMPARE(b->Combo1->currentText(), QStringLiteral("Svart"));
    QCOMPARE(samplesOf(b).bg, 0x00FF00);
}

void TstColorboxen::readerStartsFromTheNewPageColoursEveryTime()
{
    // First read puts black in the samples. The second read, of a page with no colours, must go
    // back to a new page's colours rather than keep black.
    setDocument(QStringLiteral("<BODY BGCOLOR=#000000 TEXT=#FFFFFF LINK=#FF0000 ALINK=#00FF00 VLINK=#000080>"));
    ReadBodyColors();
    QCOMPARE(samplesOf(box()).bg, Black);
    setDocument(QStringLiteral("<p>ingen färg</p>"));
    ReadBodyColors();
    const Samples s = samplesOf(box());
    QCOMPARE(s.bg, White);
    QCOMPARE(s.fore, DefaultFore);
    QCOMPARE(s.back, White4);
}

void TstColorboxen::readerWithoutDocument()
{
    setDocument(ClassicBody);
    ReadBodyColors();
    // Deletes every document window and flushes the deferred deletions, so ActiveDocument() is
    // null when the next read runs.
    qDeleteAll(m_fx->main->mdiArea->subWindowList());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!ActiveDocument());
    // With no document the read resets the samples to a new page's colours.
    ReadBodyColors();
    QCOMPARE(samplesOf(box()).bg, White);
    QCOMPARE(samplesOf(box()).fore, DefaultFore);
}

void TstColorboxen::unreadableValues_data()
{
    QTest::addColumn<QString>("document");
    // Each entry is "attribute as named in the prompt title|value as written".
    QTest::addColumn<QStringList>("told");   // title|value, in the order told
    QTest::addColumn<int>("bg");
    QTest::addColumn<QList<int>>("fore");
    // A browser makes a colour of these too, but not the one they seem to say.
    QTest::newRow("four digits, three without #, a word")
        << "<body bgcolor=\"#ffcc\" text=fff link=\"chucknorris\" alink=navy>"
        << QStringList{"BGCOLOR|#ffcc", "TEXT|fff", "LINK|chucknorris"} << White
        << QList<int>{Black, Blue, Navy, Purple};
    // Both values are refused, while BGCOLOR in the same tag is still read as green.
    QTest::newRow("transparent, a name with a blank")
        << "<BODY BGCOLOR=#00FF00 VLINK=transparent ALINK=\"light blue\">"
        << QStringList{"VLINK|transparent", "ALINK|light blue"} << Green << DefaultFore;
    // Inside single quotes the double quote and ">" belong to one value.
    QTest::newRow("a quote and > in the value") << "<BODY TEXT='12\">ab'>" << QStringList{"TEXT|12\">ab"} << White
                                                << DefaultFore;
}

// A value that reads as no colour is told when the dialog is shown, leaves
// its sample as a new page's, and stays in the page as it was written.
void TstColorboxen::unreadableValues()
{
    QFETCH(QString, document);
    QFETCH(QStringList, told);
    QFETCH(int, bg);
    QFETCH(QList<int>, fore);
    const QString page = "<html>\n<head></head>\n" + document + "\n<p>x</p>";
    setDocument(page);
    // Read on the way (a page opened), it says nothing.
    ReadBodyColors();
    QVERIFY(m_prompts->shown.isEmpty());
    // Unloaded so showModeless loads anew and reads with prompts.
    Colorboxen::unload();
    // One prompt per unreadable value, expected in the order the values appear.
    for (const QString &t : told) {
        const QString value = t.section(u'|', 1);
        m_prompts->expect("Ogiltigt färgvärde " + value + " angivet!", Answer::OK,
                          "Ogiltigt färgvärde för " + t.section(u'|', 0, 0));
    }
    Colorboxen::showModeless();
    // Exactly one prompt per value, each with the exclamation icon and an OK button only.
    QCOMPARE(m_prompts->shown.size(), told.size());
    for (qsizetype i = 0; i < told.size(); ++i) {
        const MessageRequest &r = m_prompts->shown.at(i);
        QCOMPARE(r.title, "Ogiltigt färgvärde för " + told.at(i).section(u'|', 0, 0));
        QCOMPARE(r.text, "Ogiltigt färgvärde " + told.at(i).section(u'|', 1) + " angivet!");
        QCOMPARE(r.icon, MsgIcon::Exclamation);
        QCOMPARE(r.buttons, MsgButtons::OK);
    }
    Colorboxen *b = box();
    QCOMPARE(samplesOf(b).bg, bg);
    QCOMPARE(samplesOf(b).fore, fore);

    // Another colour set and inserted: the unreadable ones stay as written.
    QStringList picked{"LinkFärg:FF0000"};
    pickWith(picked);
    b->LinkFärg->click();
    b->Command3D3->click();
    const QString after = documentText();
    // The original tag alone, read as a browser reads it, gives each attribute's value as written.
    const BrowserReading::StartTag before = *BrowserReading::readStartTag(document);
    const QList<BrowserReading::StartTag> bodies = bodyTags(after);
    QCOMPARE(bodies.size(), 1);
    // Every attribute but link, unreadable ones included, must keep its value as written.
    for (const auto &[name, value] : before.attributes) {
        if (name != u"link")
            QCOMPARE(bodies.first().value(name), value);
    }
    QCOMPARE(readHtmlColor(bodies.first().value(QStringLiteral("link"))), std::optional<int>(Red));
}

void TstColorboxen::bodyTagText()
{
    // bodyTag takes background, text, link, visited link, active link: here the fourth, Purple,
    // becomes VLINK and the fifth, Red, ALINK. That order differs from a stored set's.
    QCOMPARE(PageText::bodyTag({White, Black, Blue, Purple, Red}), ClassicBody);
    // The default active link is aqua, #00FFFF, the same as DefaultFore's third colour.
    QCOMPARE(PageText::bodyTag(PageText::DefaultColors),
             QStringLiteral("<BODY BGCOLOR=#FFFFFF TEXT=#000000 LINK=#0000FF VLINK=#800080 ALINK=#00FFFF>"));
    // Bytes are written lowest first: 0x123456 has red 0x56, green 0x34 and blue 0x12, so it
    // becomes TEXT=#563412.
    QCOMPARE(PageText::bodyTag({0xC0C0C0, 0x123456, 0, 0, 0}),
             QStringLiteral("<BODY BGCOLOR=#C0C0C0 TEXT=#563412 LINK=#000000 VLINK=#000000 ALINK=#000000>"));
}

// ---------------------------------------------------------------------------
// Stored sets

void TstColorboxen::listingSets()
{
    SettingsStore &st = Services::settings();
    st.set(Colors, QStringLiteral("Klassisk"), QStringLiteral("16777215,0,16711680,255,8388736"));
    st.set(Colors, QStringLiteral("Mörk"), QStringLiteral("0,16777215,65280,255,16711680"));
    Colorboxen *b = box();
    // Loading the dialog lists both stored sets in the combo.
    QCOMPARE(b->Combo1->count(), 2);
    QCOMPARE(b->Combo1->itemText(0), QStringLiteral("Klassisk"));
    QCOMPARE(b->Combo1->itemText(1), QStringLiteral("Mörk"));
    // SavedSetValues holds each listed set's stored text under the same index as its combo entry.
    QCOMPARE(b->SavedSetValues[1], QStringLiteral("0,16777215,65280,255,16711680"));
    QVERIFY(b->Command2->isEnabled());
    QVERIFY(b->Command3->isEnabled());
    // Not editable: a name for saving is typed into Text1.
    QVERIFY(!b->Combo1->isEditable());

    // Listing again selects and loads the first set.
    b->GetSavedColors();
    QCOMPARE(b->Combo1->currentIndex(), 0);
    const Samples s = samplesOf(b);
    QCOMPARE(s.bg, White);
    QCOMPARE(s.fore, (QList<int>{Black, Blue, Red, Purple}));
    QCOMPARE(s.back, (QList<int>{White, White, White, White}));
}

void TstColorboxen::listingWithoutSets()
{
    Colorboxen *b = box();
    QCOMPARE(b->Combo1->count(), 0);
    QVERIFY(!b->Command2->isEnabled());
    QVERIFY(!b->Command3->isEnabled());
    // Nothing chosen: "Visa" and "Radera" change nothing.
    setClassic(b);
    b->Command2_Click();
    b->Command3_Click();
    QCOMPARE(samplesOf(b).bg, White);
}

void TstColorboxen::listingMoreThanTheTable()
{
    SettingsStore &st = Services::settings();
    // Stores 53 sets, "Set0" to "Set52"; each value's first field, the background, equals the
    // set's number.
    for (int i = 0; i < 53; ++i)
        st.set(Colors, QStringLiteral("Set%1").arg(i), QString::number(i) + QStringLiteral(",0,0,0,0"));
    Colorboxen *b = box();
    // The combo is filled up to SavedSetCapacity entries and no further.
    QCOMPARE(b->Combo1->count(), Colorboxen::SavedSetCapacity);
    QCOMPARE(b->Combo1->itemText(50), QStringLiteral("Set50"));
    QCOMPARE(b->SavedSetValues[50], QStringLiteral("50,0,0,0,0"));
    QVERIFY(b->Command2->isEnabled());
    QVERIFY(b->Command3->isEnabled());
    b->Combo1->setCurrentIndex(50);
    // Choosing index 50 loads at once; "50,0,0,0,0" gives a background of 50.
    QCOMPARE(samplesOf(b).bg, 50);
}

void TstColorboxen::showingASet()
{
    SettingsStore &st = Services::settings();
    st.set(Colors, QStringLiteral("Klassisk"), QStringLiteral("16777215,0,16711680,255,8388736"));
    st.set(Colors, QStringLiteral("Grön"), QStringLiteral("65280,255,0,16711680,16777215"));
    Colorboxen *b = box();
    // Choosing a name loads its set at once.
    b->Combo1->setCurrentIndex(1);
    Samples s = samplesOf(b);
    QCOMPARE(s.bg, Green);
    // Stored text colours 255, 0, 16711680, 16777215 give text Red, link Black, active link Blue,
    // visited link White.
    QCOMPARE(s.fore, (QList<int>{Red, Black, Blue, White}));
    QCOMPARE(s.back, (QList<int>{Green, Green, Green, Green}));
    // "Visa" loads from the last listing, not from the store.
    st.set(Colors, QStringLiteral("Grön"), QStringLiteral("0,0,0,0,0"));
    // Changes the background so that "Visa" visibly reloads the listed set.
    Colorboxen::setBackColor(b->ColorNum, Purple);
    b->Command2->click();
    QCOMPARE(samplesOf(b).bg, Green);
}

void TstColorboxen::showingAHandEditedSet()
{
    // Four fields only: "abc" is no number, 0 sets the text, " 16711680 " the link, and -5 is
    // refused, leaving the active link as it was.
    Services::settings().set(Colors, QStringLiteral("Trasig"), QStringLiteral("abc,0, 16711680 ,-5"));
    Colorboxen *b = box();
    // Starts from a new page's colours; red text is then set so the stored 0 can be seen to
    // replace it.
    b->setDefaults();
    Colorboxen::setForeColor(b->TxtColor, Red);
    b->Command2_Click();
    // What is a colour number is applied; the rest leaves its sample as it was.
    const Samples s = samplesOf(b);
    QCOMPARE(s.bg, White);
    QCOMPARE(s.fore, (QList<int>{Black, Blue, Aqua, Purple}));
    QCOMPARE(s.back, (QList<int>{White, White, White, White}));
}

void TstColorboxen::savingASet()
{
    SettingsStore &st = Services::settings();
    st.set(Colors, QStringLiteral("Gammal"), QStringLiteral("1,2,3,4,5"));
    Colorboxen *b = box();
    setClassic(b);
    b->Text1->setText(QStringLiteral("Klassisk blå"));
    // Command1 saves the samples under Text1's name as background, text, link, active link,
    // visited link.
    b->Command1->click();
    QCOMPARE(st.value(Colors, QStringLiteral("Klassisk blå")), QStringLiteral("16777215,0,16711680,255,8388736"));
    // Listed only the next time the sets are listed.
    QCOMPARE(b->Combo1->count(), 1);
    // An existing name is overwritten without a question.
    b->Text1->setText(QStringLiteral("Gammal"));
    b->Command1_Click();
    QCOMPARE(st.value(Colors, QStringLiteral("Gammal")), QStringLiteral("16777215,0,16711680,255,8388736"));
    QVERIFY(m_prompts->shown.isEmpty());
    // Relisting picks up the new name: two sets.
    b->GetSavedColors();
    QCOMPARE(b->Combo1->count(), 2);
}

void TstColorboxen::savingWithoutName()
{
    Colorboxen *b = box();
    // An empty name raises one information prompt, marked system modal, and stores nothing.
    m_prompts->expect(QStringLiteral("Du måste ange ett namn på din färg innan du kan spara den..."), Answer::OK,
                      QStringLiteral("Namn saknas"));
    b->Command1_Click();
    QCOMPARE(m_prompts->shown.size(), 1);
    QCOMPARE(m_prompts->shown.first().icon, MsgIcon::Information);
    QVERIFY(m_prompts->shown.first().systemModal);
    QVERIFY(Services::settings().list(Colors).isEmpty());
}

void TstColorboxen::deletingSets()
{
    SettingsStore &st = Services::settings();
    st.set(Colors, QStringLiteral("Första"), QStringLiteral("16777215,0,16711680,255,8388736"));
    st.set(Colors, QStringLiteral("Andra"), QStringLiteral("65280,255,0,16711680,16777215"));
    Colorboxen *b = box();

    // Command3 asks about the set selected in the combo, "Första" after loading. Answered No, the
    // set is kept, and No is the default button.
    m_prompts->expect(QStringLiteral("Radera Första från listan?"), Answer::No, QStringLiteral("Radera färgsättning"));
    b->Command3->click();
    QVERIFY(st.contains(Colors, QStringLiteral("Första")));
    QCOMPARE(m_prompts->shown.last().defaultButton, int(Answer::No));
    QCOMPARE(m_prompts->shown.last().icon, MsgIcon::Question);

    // Answered Yes, the set is removed from the store and the combo is relisted.
    m_prompts->expect(QStringLiteral("Radera Första från listan?"), Answer::Yes);
    b->Command3_Click();
    QVERIFY(!st.contains(Colors, QStringLiteral("Första")));
    QCOMPARE(b->Combo1->count(), 1);
    // The first remaining set is shown.
    QCOMPARE(samplesOf(b).bg, Green);

    // The only set gone: empty list, buttons off, samples as they were.
    m_prompts->expect(QStringLiteral("Radera Andra från listan?"), Answer::Yes);
    b->Command3_Click();
    QCOMPARE(b->Combo1->count(), 0);
    QVERIFY(!b->Command2->isEnabled());
    QVERIFY(!b->Command3->isEnabled());
    QCOMPARE(samplesOf(b).bg, Green);
}

// ---------------------------------------------------------------------------
// Pickers

void TstColorboxen::pickers_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("pick");   // empty: the picker is closed without a choice
    QTest::addColumn<int>("bg");
    QTest::addColumn<QList<int>>("fore");
    QTest::addColumn<QList<int>>("back");
    // A copy so the rows take a plain local list.
    const QList<int> white4 = White4;
    // A background pick recolours ColorNum and all four label backgrounds.
    QTest::newRow("Bakgrund") << "BgFärg" << "FF0000" << Red << DefaultFore << QList<int>{Red, Red, Red, Red};
    QTest::newRow("Text") << "TxtFärg" << "FF0000" << White << QList<int>{Red, Blue, Aqua, Purple} << white4;
    QTest::newRow("Länk") << "LinkFärg" << "FF0000" << White << QList<int>{Black, Red, Aqua, Purple} << white4;
    // The captions name the colour each button sets, crossing the control names.
    QTest::newRow("AnvLänk sets the visited link")
        << "ALinkCol" << "FF0000" << White << QList<int>{Black, Blue, Aqua, Red} << white4;
    QTest::newRow("AktLänk sets the active link")
        << "VlinkCol" << "FF0000" << White << QList<int>{Black, Blue, Red, Purple} << white4;
    // The palette is closed without a choice, so nothing changes.
    QTest::newRow("nothing chosen") << "BgFärg" << "" << White << DefaultFore << white4;
}

void TstColorboxen::pickers()
{
    QFETCH(QString, button);
    QFETCH(QString, pick);
    QFETCH(int, bg);
    QFETCH(QList<int>, fore);
    QFETCH(QList<int>, back);
    Colorboxen *b = box();
    b->setDefaults();
    // Counts the palettes shown: one click must open exactly one.
    int shown = 0;
    m_fx->env.modal->driver = [&](QDialog *d) {
        auto *p = qobject_cast<Colorpalett *>(d);
        QVERIFY(p);
        ++shown;
        if (pick.isEmpty()) {
            // Closes without Command2, the "nothing chosen" path.
            p->close();
            return;
        }
        p->HtmlColor1->clickColor(pick);
        p->Command2->click();
    };
    QPushButton *buttons[] = {b->BgFärg, b->TxtFärg, b->LinkFärg, b->ALinkCol, b->VlinkCol};
    const QStringList names{QStringLiteral("BgFärg"), QStringLiteral("TxtFärg"), QStringLiteral("LinkFärg"),
                            QStringLiteral("ALinkCol"), QStringLiteral("VlinkCol")};
    // The row's button name gives the index into the button array.
    buttons[names.indexOf(button)]->click();
    QCOMPARE(shown, 1);
    const Samples s = samplesOf(b);
    QCOMPARE(s.bg, bg);
    QCOMPARE(s.fore, fore);
    QCOMPARE(s.back, back);
}

// ---------------------------------------------------------------------------
// Writing

void TstColorboxen::writing_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("expected");
    // The inserted tag is always followed by a line break in these rows.
    const QString body = ClassicBody + QLatin1Char('\n');
    // Goes on the line after </head>, so the head's own line break stays before the tag.
    QTest::newRow("after the head and its line break")
        << "<html>\n<head>\n<title>x</title>\n</head>\n<p>text</p>\n"
        << "<html>\n<head>\n<title>x</title>\n</head>\n" + body + "<p>text</p>\n";
    // A head end at the very end of the text is found in upper case, and the tag goes after its
    // line break.
    QTest::newRow("upper-case head at the very end") << "<HTML><HEAD></HEAD>\n" << "<HTML><HEAD></HEAD>\n" + body;
    QTest::newRow("no head: at the start") << "<p>text</p>" << body + "<p>text</p>";
    // An empty document gets the tag and its line break alone.
    QTest::newRow("empty document") << "" << body;
    // Never inside the text that follows the end tag.
    QTest::newRow("head not followed by a line break") << "<head></head><p>x" << "<head></head>" + body + "<p>x";
    // The </head> inside the comment is skipped; the real one on the next line counts.
    QTest::newRow("a head end in a comment is none")
        << "<head><!-- </head> -->\n</head>\n<p>x" << "<head><!-- </head> -->\n</head>\n" + body + "<p>x";
    // A BODY a browser does not see is no BODY of the page.
    QTest::newRow("BODY only in a comment") << "<head></head>\n<!-- <BODY BGCOLOR=#000000> -->\n"
                                            << "<head></head>\n" + body + "<!-- <BODY BGCOLOR=#000000> -->\n";
    // Without a head end: after what a browser reads before the body, never
    // in front of a DOCTYPE (quirks mode) or a comment that starts the page.
    QTest::newRow("DOCTYPE, title and text")
        << "<!DOCTYPE html>\n<title>Sida</title>\n<p>text</p>\n"
        << "<!DOCTYPE html>\n<title>Sida</title>\n" + body + "<p>text</p>\n";
    QTest::newRow("DOCTYPE after a comment")
        << "<!-- Skapad för hand -->\n<!DOCTYPE html>\n<p>text</p>"
        << "<!-- Skapad för hand -->\n<!DOCTYPE html>\n" + body + "<p>text</p>";
    QTest::newRow("a comment starts the page") << "<!-- meny -->\n<p>text</p>" << "<!-- meny -->\n" + body + "<p>text</p>";
    // The "<" in the script text, and head elements such as META, LINK, STYLE and BASE, do not
    // start the body; the tag goes before the first P.
    QTest::newRow("head elements, a script with a <")
        << "<!DOCTYPE html>\n<html lang=sv>\n<head>\n<meta charset=\"utf-8\">\n<link rel=stylesheet href=s.css>\n"
           "<style>p { margin: 0 }</style>\n<script>if (a<b) go();</script>\n<base href=\"/\">\n<p>text</p>"
        << "<!DOCTYPE html>\n<html lang=sv>\n<head>\n<meta charset=\"utf-8\">\n<link rel=stylesheet href=s.css>\n"
           "<style>p { margin: 0 }</style>\n<script>if (a<b) go();</script>\n<base href=\"/\">\n" + body + "<p>text</p>";
    // Tags inside NOSCRIPT in the head do not count as the body starting.
    QTest::newRow("tags in NOSCRIPT in the head")
        << "<head>\n<noscript><link rel=stylesheet href=n.css><p>x</p></noscript>\n<title>x</title>\n<p>text</p>"
        << "<head>\n<noscript><link rel=stylesheet href=n.css><p>x</p></noscript>\n<title>x</title>\n" + body
               + "<p>text</p>";
    // Text directly after the title starts the body, so the tag goes before "Hej" on the same
    // line.
    QTest::newRow("text right after the title") << "<!DOCTYPE html><title>x</title>Hej"
                                                 << "<!DOCTYPE html><title>x</title>" + body + "Hej";
    // Once the body has begun, a head element there does not move it.
    QTest::newRow("a META after the text") << "<title>x</title>\n<p>text</p>\n<meta name=a content=b>\n"
                                           << "<title>x</title>\n" + body + "<p>text</p>\n<meta name=a content=b>\n";
    // Nothing here starts a body, so the tag goes at the very end.
    QTest::newRow("only a DOCTYPE and a comment") << "<!DOCTYPE html>\n<!-- tom -->\n"
                                                  << "<!DOCTYPE html>\n<!-- tom -->\n" + body;
    // A tag cut off by the end of the page is dropped, and stays at the end.
    QTest::newRow("an unfinished tag at the end") << "<!DOCTYPE html>\n<title>x</title>\n<p"
                                                  << "<!DOCTYPE html>\n<title>x</title>\n" + body + "<p";
}

// A page without a BODY tag gets one, with all five colours, after its head.
void TstColorboxen::writing()
{
    QFETCH(QString, document);
    QFETCH(QString, expected);
    setDocument(document);
    Colorboxen *b = box();
    // Applies a stored set, so all five colours count as chosen and are written.
    chooseClassic(b);
    // Cleared first so the check after the write shows that inserting marks the document changed.
    DocStates()[m_form->Tag].Dirty = false;
    b->Command3D3->click();
    QCOMPARE(documentText(), expected);
    QVERIFY(m_prompts->shown.isEmpty());
    // A successful write unloads the dialog and raises no prompt.
    QVERIFY(!Colorboxen::isLoaded());
    // Typing goes on in plain text after the line.
    QCOMPARE(m_form->Text1->typingColor(), ColorCoding::textColor());
    QVERIFY(!state().InTag);
    // The tag is written in the tag colour.
    const int at = int(expected.indexOf(ClassicBody));
    // Selects the character after "<", inside the written tag, to check its colour.
    m_form->Text1->select(at + 1, 1);
    QCOMPARE(m_form->Text1->selColor(), Prefs::ColorTagg.get());
    QVERIFY(DocStates()[m_form->Tag].Dirty);
    // As a browser builds the page: the body has the colours, and the mode
    // the page had (a DOCTYPE first is standards mode) is kept.
    const BrowserReading::DocumentStart before = BrowserReading::readDocumentStart(document);
    const BrowserReading::DocumentStart after = BrowserReading::readDocumentStart(documentText());
    QCOMPARE(after.quirks, before.quirks);
    QVERIFY(after.body);
    const std::pair<QString, QString> colours[] = {
        {"bgcolor", "#FFFFFF"}, {"text", "#000000"}, {"link", "#0000FF"}, {"vlink", "#800080"}, {"alink", "#FF0000"}};
    for (const auto &[name, value] : colours)
        QCOMPARE(after.body->value(name), value);
    // One undo restores the original text, so the insertion is a single undo step.
    m_form->Text1->undo();
    QCOMPARE(documentText(), document);
}

void TstColorboxen::writingIntoTheBodyTag_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QStringList>("picks");   // picker button:colour, in order
    QTest::addColumn<QString>("expected");
    // Only the value changes, in place, with its quotes kept, written as upper-case hex.
    QTest::newRow("only the background, other attributes kept")
        << "<body text=\"navy\" bgcolor=\"#ffffcc\" class=\"mork\" onload=\"start()\">" << QStringList{"BgFärg:CCFFCC"}
        << "<body text=\"navy\" bgcolor=\"#CCFFCC\" class=\"mork\" onload=\"start()\">";
    QTest::newRow("colours first, bare values")
        << "<BODY BGCOLOR=#000000 TEXT=#FFFFFF CLASS=mork ONLOAD=\"start()\">" << QStringList{"BgFärg:000080"}
        << "<BODY BGCOLOR=#000080 TEXT=#FFFFFF CLASS=mork ONLOAD=\"start()\">";
    // 'white' becomes '#FFFFCC' in its single quotes; the missing TEXT is appended in upper case
    // here, while the lower-case tag of the next row gets "link".
    QTest::newRow("single quotes, a name, mixed case; a missing one added")
        << "<Body BgColor='white' id='sida'>" << QStringList{"TxtFärg:FF0000", "BgFärg:FFFFCC"}
        << "<Body BgColor='#FFFFCC' id='sida' TEXT=#FF0000>";
    QTest::newRow("added in the tag's lower case") << "<body class=\"mork\">" << QStringList{"LinkFärg:FF0000"}
                                                   << "<body class=\"mork\" link=#FF0000>";
    // ALinkCol writes vlink and VlinkCol writes alink; both are appended, and the unpicked
    // bgcolor=#FFC stays as written.
    QTest::newRow("visited and active links") << "<body bgcolor=#FFC text=navy>"
                                              << QStringList{"ALinkCol:FF0000", "VlinkCol:00FF00", "TxtFärg:000000"}
                                              << "<body bgcolor=#FFC text=#000000 vlink=#FF0000 alink=#00FF00>";
    // Nothing is removed, so nothing is told.
    QTest::newRow("the background picture stays")
        << "<BODY BACKGROUND=\"bilder/rutor.gif\" BGCOLOR=#FFFFFF STYLE=\"margin: 0\">" << QStringList{"BgFärg:FFFFCC"}
        << "<BODY BACKGROUND=\"bilder/rutor.gif\" BGCOLOR=#FFFFCC STYLE=\"margin: 0\">";
    QTest::newRow("over several lines")
        << "<body\n  bgcolor=\"#ffffff\"\n  text=\"#000000\"\n  style=\"margin: 0\">" << QStringList{"TxtFärg:000080"}
        << "<body\n  bgcolor=\"#ffffff\"\n  text=\"#000080\"\n  style=\"margin: 0\">";
    // The page's "white" is the colour picked, so the text stays unchanged and the undo check
    // below is skipped.
    QTest::newRow("the colour the page names stays as written") << "<body bgcolor=\"white\">"
                                                                << QStringList{"BgFärg:FFFFFF"}
                                                                << "<body bgcolor=\"white\">";
    // A valueless attribute gets "=" and the colour.
    QTest::newRow("an attribute without a value") << "<body bgcolor text=navy>" << QStringList{"BgFärg:FFFFCC"}
                                                  << "<body bgcolor=#FFFFCC text=navy>";
    // "class= " becomes class="", and the new attribute goes before the trailing blank and ">".
    QTest::newRow("an = without a value, last") << "<body class= >" << QStringList{"LinkFärg:FF0000"}
                                                << "<body class=\"\" link=#FF0000 >";
    QTest::newRow("a colour's = without a value") << "<body bgcolor= >" << QStringList{"BgFärg:FFFFCC", "TxtFärg:FF0000"}
                                                  << "<body bgcolor=#FFFFCC text=#FF0000 >";
    // The attribute is put before the "/", with a blank between.
    QTest::newRow("a slash after the name") << "<body/>" << QStringList{"BgFärg:FFFFCC"}
                                            << "<body bgcolor=#FFFFCC />";
    QTest::newRow("a > inside a quoted value") << "<body onload=\"if (a>b) go()\" bgcolor=#000000>"
                                               << QStringList{"BgFärg:FFFFCC"}
                                               << "<body onload=\"if (a>b) go()\" bgcolor=#FFFFCC>";
    // Only the first of two same-named attributes, the one a browser reads, is changed.
    QTest::newRow("a name given twice: the first changes")
        << "<BODY BGCOLOR=#000000 BGCOLOR=#FFFFFF>" << QStringList{"BgFärg:FFFFCC"}
        << "<BODY BGCOLOR=#FFFFCC BGCOLOR=#FFFFFF>";
    QTest::newRow("a second BODY tag is left alone") << "<BODY BGCOLOR=#000000>\n<BODY BGCOLOR=#111111>"
                                                     << QStringList{"BgFärg:FFFFCC"}
                                                     << "<BODY BGCOLOR=#FFFFCC>\n<BODY BGCOLOR=#111111>";
}

// "Infoga färger" on a page with its own BODY tag: only the colours the user
// set are written, in that tag; a browser reads them, and everything else of
// the tag as it was.
void TstColorboxen::writingIntoTheBodyTag()
{
    QFETCH(QString, tag);
    QFETCH(QStringList, picks);
    QFETCH(QString, expected);
    // The tag sits between a fixed head and tail, so the whole text can be compared.
    const QString head = QStringLiteral("<html>\n<head><title>x</title></head>\n");
    const QString tail = QStringLiteral("\n<p>Hej</p>\n</body>\n</html>\n");
    const QString page = head + tag + tail;
    setDocument(page);
    // Shown first so the dialog reads this page before the picks.
    Colorboxen::showModeless();
    Colorboxen *b = box();
    pickAll(b, picks);
    b->Command3D3->click();
    QVERIFY(!Colorboxen::isLoaded());
    QVERIFY(m_prompts->shown.isEmpty());
    QCOMPARE(documentText(), head + expected + tail);

    // As a browser reads it: one BODY, the picked colours, the rest unchanged.
    const QList<BrowserReading::StartTag> bodies = bodyTags(documentText());
    // Writing may not add or lose a BODY tag.
    QCOMPARE(bodies.size(), bodyTags(page).size());
    const BrowserReading::StartTag before = bodyTags(page).first();
    const BrowserReading::StartTag after = bodies.first();
    QSet<QString> picked;
    // Every picked attribute must read as its colour; HexColorToLong turns the hex text into the
    // same packed number.
    for (const QString &p : picks) {
        const QString name = AttributeOfPicker.value(p.section(u':', 0, 0));
        picked << name;
        QCOMPARE(readHtmlColor(after.value(name)), std::optional<int>(HexColorToLong(p.section(u':', 1))));
    }
    // Every attribute not picked keeps its value.
    for (const auto &[name, value] : before.attributes)
        if (!picked.contains(name))
            QCOMPARE(after.value(name), value);
    // No attribute appears that was neither there before nor picked.
    for (const auto &[name, value] : after.attributes)
        QVERIFY2(before.has(name) || picked.contains(name), qPrintable(name));

    // One change, undone at once.
    if (expected != tag) {
        m_form->Text1->undo();
        QCOMPARE(documentText(), page);
    }
}

void TstColorboxen::storedSetWritesAllFive()
{
    Services::settings().set(Colors, QStringLiteral("Klassisk"), QStringLiteral("16777215,0,16711680,255,8388736"));
    const QString page = QStringLiteral("<head></head>\n<body class=\"mork\" bgcolor=\"#000000\">\n");
    setDocument(page);
    Colorboxen::showModeless();
    Colorboxen *b = box();
    // Read after the listing: the page's colours are shown, none chosen.
    QCOMPARE(samplesOf(b).bg, Black);
    // "Visa" loads "Klassisk" and counts all five as chosen. bgcolor is rewritten in its quotes
    // and the other four are appended in the tag's lower case.
    b->Command2->click();
    b->Command3D3->click();
    QCOMPARE(documentText(), QStringLiteral("<head></head>\n<body class=\"mork\" bgcolor=\"#FFFFFF\" text=#000000 "
                                            "link=#0000FF vlink=#800080 alink=#FF0000>\n"));
}

void TstColorboxen::nothingChosenChangesNothing_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("a BODY of its own") << "<head></head>\n<body text=navy>\n";
    QTest::newRow("no BODY") << "<!DOCTYPE html>\n<title>x</title>\n<p>x</p>\n";
}

void TstColorboxen::nothingChosenChangesNothing()
{
    // Opened and inserted at once: the page keeps what it had, also the
    // colours it does not name (a browser's own active-link colour, say).
    QFETCH(QString, page);
    setDocument(page);
    Colorboxen::showModeless();
    // Inserting with nothing picked changes no text, yet still closes the dialog.
    box()->Command3D3->click();
    QVERIFY(!Colorboxen::isLoaded());
    QCOMPARE(documentText(), page);
}

void TstColorboxen::sameColourQuestion()
{
    const QString doc = QStringLiteral("<head></head>\n<p>x</p>");
    setDocument(doc);
    Colorboxen *b = box();
    // Text and background picked as the same navy.
    pickAll(b, {"TxtFärg:000080", "BgFärg:000080"});
    const QString question = QStringLiteral("Du har valt att använda samma färg på både bakgrund och text i ditt "
                                            "dokument! Detta innebär att du inte kommer att kunna se texten i den "
                                            "färdiga hemsidan. Vill du verkligen använda denna färgsättning?");
    m_prompts->expect(question, Answer::No, QStringLiteral("Varning"));
    // Answered No, nothing is written, the dialog stays loaded and the answer is kept in
    // state().DialogAnswer.
    b->Command3D3_Click();
    QCOMPARE(documentText(), doc);
    QVERIFY(Colorboxen::isLoaded());
    QCOMPARE(state().DialogAnswer, int(Answer::No));
    const MessageRequest r = m_prompts->shown.last();
    QCOMPARE(r.defaultButton, int(Answer::No));
    QVERIFY(r.systemModal);

    m_prompts->expect(question, Answer::Yes);
    // Answered Yes, only the two picked colours are written. BGCOLOR comes before TEXT although
    // the text was picked first.
    b->Command3D3_Click();
    QCOMPARE(documentText(), QStringLiteral("<head></head>\n<BODY BGCOLOR=#000080 TEXT=#000080>\n<p>x</p>"));
    QVERIFY(!Colorboxen::isLoaded());
}

void TstColorboxen::onlyWhatWasPicked_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QStringList>("picks");   // picker button:colour, in order
    QTest::addColumn<QString>("expected");
    const QString head = QStringLiteral("<html>\n<head></head>\n");
    QTest::newRow("no colours yet, the background")
        << head + "<p>x</p>" << QStringList{"BgFärg:000080"} << head + "<BODY BGCOLOR=#000080>\n<p>x</p>";
    QTest::newRow("no colours yet, the link")
        << head + "<p>x</p>" << QStringList{"LinkFärg:FF0000"} << head + "<BODY LINK=#FF0000>\n<p>x</p>";
    // VlinkCol sets alink to FF0000 and ALinkCol sets vlink to 008000; written VLINK=#008000 then
    // ALINK=#FF0000.
    QTest::newRow("no colours yet, the two links")
        << head + "<p>x</p>" << QStringList{"VlinkCol:FF0000", "ALinkCol:008000"}
        << head + "<BODY VLINK=#008000 ALINK=#FF0000>\n<p>x</p>";
    QTest::newRow("a DOCTYPE page without a head end, the background")
        << "<!DOCTYPE html>\n<title>Sida</title>\n<p>x</p>" << QStringList{"BgFärg:000080"}
        << "<!DOCTYPE html>\n<title>Sida</title>\n<BODY BGCOLOR=#000080>\n<p>x</p>";
    QTest::newRow("a coloured page, the background")
        << head + "<BODY BGCOLOR=#000000 TEXT=#FFFFFF LINK=#FFFF00 VLINK=#C0C0C0 ALINK=#FF0000>\n<p>x</p>"
        << QStringList{"BgFärg:000080"}
        << head + "<BODY BGCOLOR=#000080 TEXT=#FFFFFF LINK=#FFFF00 VLINK=#C0C0C0 ALINK=#FF0000>\n<p>x</p>";
    // Colours already named stay, and the picked link is appended after them.
    QTest::newRow("a page naming two colours, the link")
        << head + "<BODY BGCOLOR=#000000 TEXT=#FFFFFF>\n<p>x</p>" << QStringList{"LinkFärg:FF0000"}
        << head + "<BODY BGCOLOR=#000000 TEXT=#FFFFFF LINK=#FF0000>\n<p>x</p>";
}

// The dialog opens on the page's colours, and a new page's where it names
// none; inserting writes only the colours picked. One the page does not
// name stays the browser's own: no aqua active links nobody asked for.
void TstColorboxen::onlyWhatWasPicked()
{
    QFETCH(QString, document);
    QFETCH(QStringList, picks);
    QFETCH(QString, expected);
    setDocument(document);
    Colorboxen::showModeless();
    Colorboxen *b = Colorboxen::existing();
    QVERIFY(b);
    pickAll(b, picks);
    b->Command3D3->click();
    QVERIFY(!Colorboxen::isLoaded());
    QVERIFY(m_prompts->shown.isEmpty());
    QCOMPARE(documentText(), expected);

    // As a browser builds it: the page keeps its mode, and its body has the
    // colours picked and those the page named, nothing else.
    const BrowserReading::DocumentStart before = BrowserReading::readDocumentStart(document);
    const BrowserReading::DocumentStart after = BrowserReading::readDocumentStart(documentText());
    QCOMPARE(after.quirks, before.quirks);
    QVERIFY(after.body && before.body);
    QSet<QString> names;
    for (const QString &p : picks) {
        names << AttributeOfPicker.value(p.section(u':', 0, 0));
        // Each picked attribute must read as "#" and its hex text, e.g. "#000080".
        QCOMPARE(after.body->value(AttributeOfPicker.value(p.section(u':', 0, 0))), "#" + p.section(u':', 1));
    }
    for (const auto &[name, value] : before.body->attributes)
        names << name;
    // The body's attributes are exactly the picked ones plus those the page had, nothing more.
    QCOMPARE(after.body->attributes.size(), names.size());
}

void TstColorboxen::framesetPage_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("frameset");   // as a browser builds the page
    QTest::addColumn<QString>("expected");   // after inserting, on a page that is no frameset page
    // The page as "Ramar (frames)..." writes it.
    const auto framesWindowPage = [](int frames) {
        FramesetWriter::Frameset f;
        f.frames = frames;
        f.documents = QStringList{"meny.htm", "start.htm", "fot.htm", "info.htm"};
        QString page;
        for (const DocPiece &p : PageText::docTypeHeader("Anna", QDateTime(QDate(2024, 5, 1), QTime(12, 0)))
                                     + FramesetWriter::pagePieces("Ramar", f))
            page += p.text;
        return page.remove(u'\r');
    };
    // The frames window's pages, two to four frames, are all frameset pages.
    QTest::newRow("two frames from the frames window") << framesWindowPage(2) << true << QString();
    QTest::newRow("three frames from the frames window") << framesWindowPage(3) << true << QString();
    QTest::newRow("four frames from the frames window") << framesWindowPage(4) << true << QString();
    // That BODY is the text for a browser without frames: no colour of it shows.
    QTest::newRow("by hand, a BODY in NOFRAMES")
        << "<HTML>\n<HEAD><TITLE>Ramar</TITLE></HEAD>\n<FRAMESET COLS=\"20%,*\">\n<FRAME SRC=meny.htm>\n"
           "<FRAME SRC=start.htm>\n<NOFRAMES><BODY BGCOLOR=#FFFFFF>Din webbläsare visar inte ramar.</BODY></NOFRAMES>\n"
           "</FRAMESET>\n</HTML>\n"
        << true << QString();
    QTest::newRow("by hand, DOCTYPE and a comment, no head")
        << "<!DOCTYPE html>\n<!-- ramar -->\n<frameset rows=\"50,*\"><frame src=a.htm><frame src=b.htm></frameset>"
        << true << QString();
    // An empty DIV before it still leaves the FRAMESET in use.
    QTest::newRow("an empty DIV before the FRAMESET")
        << "<title>x</title>\n<div></div>\n<frameset cols=\"50%,*\"><frame src=a.htm></frameset>" << true << QString();
    // Where a browser drops the FRAMESET the page has a body of its own.
    QTest::newRow("a FRAMESET after text")
        << "<title>x</title>\nVälkommen\n<frameset cols=\"50%,*\"><frame src=a.htm></frameset>" << false
        << "<title>x</title>\n<BODY BGCOLOR=#FFFFCC>\nVälkommen\n<frameset cols=\"50%,*\"><frame src=a.htm></frameset>";
    QTest::newRow("a FRAMESET after a picture")
        << "<img src=a.gif>\n<frameset cols=\"50%,*\"><frame src=a.htm></frameset>" << false
        << "<BODY BGCOLOR=#FFFFCC>\n<img src=a.gif>\n<frameset cols=\"50%,*\"><frame src=a.htm></frameset>";
    // A BODY already there: bgcolor is added to it in lower case.
    QTest::newRow("a FRAMESET after the BODY")
        << "<head></head>\n<body>\n<frameset cols=\"50%,*\"></frameset>" << false
        << "<head></head>\n<body bgcolor=#FFFFCC>\n<frameset cols=\"50%,*\"></frameset>";
    // A FRAMESET only in a comment is none; the page gets a BODY as usual.
    QTest::newRow("a FRAMESET in a comment") << "<head></head>\n<!-- <frameset cols=\"50%,*\"> -->\n<p>x</p>" << false
                                             << "<head></head>\n<BODY BGCOLOR=#FFFFCC>\n<!-- <frameset cols=\"50%,*\"> "
                                                "-->\n<p>x</p>";
}

// "Infoga färger" on a page of frames writes nothing, and says why: the
// colours belong in the frames' own pages. A BODY in front of the FRAMESET
// would make a browser show an empty page instead of the frames.
void TstColorboxen::framesetPage()
{
    QFETCH(QString, page);
    QFETCH(bool, frameset);
    QFETCH(QString, expected);
    // Checks first that BrowserReading agrees with the row's frameset flag, so the row itself is
    // right.
    QCOMPARE(BrowserReading::readDocumentStart(page).frameset, frameset);
    setDocument(page);
    Colorboxen::showModeless();
    Colorboxen *b = box();
    pickAll(b, {"BgFärg:FFFFCC"});
    if (frameset) {
        // A frameset page raises one prompt, writes nothing, and leaves the dialog loaded with the
        // background still chosen.
        m_prompts->expect(QStringLiteral("Denna sida består av ramar (FRAMESET)"), Answer::OK,
                          QStringLiteral("Sida med ramar"));
        b->Command3D3->click();
        QVERIFY(m_prompts->allUsed());
        QVERIFY(m_prompts->shown.last().text.contains(QStringLiteral("i de sidor som visas i ramarna")));
        QCOMPARE(documentText(), page);
        // Still open with the colour picked, for the frames' pages.
        QVERIFY(Colorboxen::isLoaded());
        QVERIFY(b->isChosen(BodyColors::Attribute::BgColor));
        return;
    }
    b->Command3D3->click();
    QVERIFY(m_prompts->shown.isEmpty());
    QCOMPARE(documentText(), expected);
    const BrowserReading::DocumentStart after = BrowserReading::readDocumentStart(documentText());
    QVERIFY(!after.frameset);
    // The written BODY carries the picked background as a browser reads it.
    QCOMPARE(after.body->value("bgcolor"), QStringLiteral("#FFFFCC"));
}

void TstColorboxen::writingInNewPageMode()
{
    const QString head = QStringLiteral("<HTML>\n<HEAD>\n<TITLE>Ny</TITLE>\n</HEAD>\n");
    setDocument(head);
    // Puts the caret after the head before showing.
    m_form->Text1->setSelStart(int(head.size()));
    Colorboxen *b = box();
    bool newPageMode = false;
    m_fx->env.modal->driver = [&](QDialog *) {
        // Captured while the dialog is modal, before the insert closes it.
        newPageMode = b->isNewPageMode();
        chooseClassic(b);
        b->Command3D3_Click();
    };
    // The driver runs while the modal dialog is up and inserts before showModal returns.
    Colorboxen::showModal();
    QVERIFY(newPageMode);
    QCOMPARE(documentText(), head + ClassicBody + QLatin1Char('\n'));
    QVERIFY(!Colorboxen::isLoaded());
    QCOMPARE(m_form->Text1->typingColor(), ColorCoding::textColor());
    QVERIFY(!state().InTag);
}

void TstColorboxen::writingIntoTheDocumentActiveAtTheWrite()
{
    const QString doc = QStringLiteral("<head></head>\n<p>x</p>");
    setDocument(doc);
    Colorboxen::showModeless();
    Colorboxen *b = box();
    // The user moves on to another window before inserting.
    Form1 *other = NewDocument();
    QVERIFY(other);
    QCOMPARE(ActiveDocument(), other);
    chooseClassic(b);
    b->Command3D3->click();
    // The colours go into the document active at the insert, not the one read when the dialog
    // opened.
    QCOMPARE(other->Text1->text(), ClassicBody + QLatin1Char('\n'));
    QCOMPARE(documentText(), doc);
    QCOMPARE(other->Text1->typingColor(), ColorCoding::textColor());
    QVERIFY(!state().InTag);
}

void TstColorboxen::writingIntoTheActiveDocumentWhenNoneWasRead()
{
    // No documents exist when the dialog loads, so it reads none.
    qDeleteAll(m_fx->main->mdiArea->subWindowList());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Colorboxen *b = box();
    chooseClassic(b);
    // A page made after the dialog: it has read no document's colours.
    m_form = NewDocument();
    QVERIFY(m_form);
    b->Command3D3->click();
    QCOMPARE(documentText(), ClassicBody + QLatin1Char('\n'));
}

void TstColorboxen::writingWithoutDocument()
{
    Colorboxen *b = box();
    chooseClassic(b);
    qDeleteAll(m_fx->main->mdiArea->subWindowList());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_prompts->expect(QStringLiteral("Det finns inget öppet dokument"), Answer::OK, QStringLiteral("Dokument saknas"));
    // With no document a prompt is raised and the dialog stays loaded.
    b->Command3D3_Click();
    QVERIFY(Colorboxen::isLoaded());
}

void TstColorboxen::closingWithoutWriting()
{
    setDocument(QStringLiteral("<p>x</p>"));
    // Command3D1 closes the modal dialog, which unloads it.
    m_fx->env.modal->driver = [](QDialog *d) { qobject_cast<Colorboxen *>(d)->Command3D1->click(); };
    Colorboxen::showModal();
    QVERIFY(!Colorboxen::isLoaded());

    // Left open by the new page's question, it is no longer in its mode.
    m_fx->env.modal->driver = [](QDialog *) {};
    Colorboxen::showModal();
    QVERIFY(Colorboxen::isLoaded());
    // After a modal show that was left open, the dialog is out of new-page mode, and stays out
    // when shown modeless.
    QVERIFY(!box()->isNewPageMode());
    Colorboxen::showModeless();
    QVERIFY(!box()->isNewPageMode());
    // Closing unloads the dialog without writing.
    box()->close();
    QVERIFY(!Colorboxen::isLoaded());
    QCOMPARE(documentText(), QStringLiteral("<p>x</p>"));

    // Made again, it loads again.
    setDocument(ClassicBody);
    QCOMPARE(samplesOf(box()).bg, White);
}

// ---------------------------------------------------------------------------
// How it is opened

void TstColorboxen::commandShowsWithoutBlocking()
{
    setDocument(ClassicBody);
    // Looks up the command registered in initTestCase; h(nullptr) runs it with no argument.
    const CommandHandler h = Dispatcher::handler(QStringLiteral("Grundfärgsättning"));
    QVERIFY(h);
    h(nullptr);
    QVERIFY(Colorboxen::isLoaded());
    Colorboxen *b = box();
    QVERIFY(b->isVisible());
    // The command shows the dialog modeless, with the document's colours read.
    QVERIFY(!b->isModal());
    QCOMPARE(b->windowTitle(), QStringLiteral("Färger i hemsida"));
    QCOMPARE(samplesOf(b).bg, White);
}

void TstColorboxen::modalShowing()
{
    const QString head = QStringLiteral("<HTML>\n<HEAD>\n</HEAD>\n");
    setDocument(head);
    m_form->Text1->setSelStart(int(head.size()));
    int shown = 0;
    // Must run exactly once: one modal show, then an insert that closes the dialog.
    m_fx->env.modal->driver = [&](QDialog *d) {
        auto *b = qobject_cast<Colorboxen *>(d);
        QVERIFY(b);
        ++shown;
        chooseClassic(b);
        b->Command3D3->click();
    };
    Colorboxen::showModal();
    QCOMPARE(shown, 1);
    QCOMPARE(documentText(), head + ClassicBody + QLatin1Char('\n'));
    QVERIFY(!Colorboxen::isLoaded());
}

void TstColorboxen::loadingAColouredDocumentReadsColours()
{
    // CRLF line breaks, as a file on disk may have.
    const QString path = m_fx->env.writeFile(QStringLiteral("sida.htm"),
                                             "<html>\r\n<head></head>\r\n<body bgcolor=\"#00FF00\" text=\"#FF0000\">"
                                             "\r\n</body>\r\n</html>\r\n");
    QVERIFY(OpenDocument(path));
    Form1 *f = ActiveDocument();
    QVERIFY(f);
    // Opening a page with colours loads the dialog hidden, with the page's colours read.
    QVERIFY(Colorboxen::isLoaded());
    Colorboxen *b = Colorboxen::existing();
    QVERIFY(!b->isVisible());
    QCOMPARE(samplesOf(b).bg, Green);
    QCOMPARE(samplesOf(b).fore.first(), Red);
    // Reading the colours neither marks the document changed nor changes the status band's
    // "DocRed" caption.
    QVERIFY(!DocStates()[f->Tag].Dirty);
    QCOMPARE(m_fx->statusTool(QStringLiteral("DocRed"))->caption(), QStringLiteral("Ej redigerat"));
}

void TstColorboxen::plainLoadingDoesNotRead()
{
    // Colour coding off, so the text is loaded the plain way and no colours are read.
    Prefs::UseColorTaggs.set(QStringLiteral("0"));
    LoadDocTextColored(m_form->Tag, ClassicBody);
    QCOMPARE(documentText(), ClassicBody);
    QVERIFY(!Colorboxen::isLoaded());

    // Too long to colour: the plain way as well.
    Prefs::UseColorTaggs.set(QStringLiteral("1"));
    // MaxKbColorText set low; it is removed again at the end of the case.
    Services::settings().set(QStringLiteral("Default"), QStringLiteral("MaxKbColorText"), QStringLiteral("10"));
    Form1 *other = NewDocument();
    LoadDocTextColored(other->Tag, ClassicBody);
    QVERIFY(!Colorboxen::isLoaded());
    Services::settings().removeKey(QStringLiteral("Default"), QStringLiteral("MaxKbColorText"));
}

// QTEST_MAIN makes the application and runs every slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TstColorboxen)
#include "tst_Colorboxen.moc"
