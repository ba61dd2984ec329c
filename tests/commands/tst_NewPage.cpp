/*
 * Tests the new-page command and the HTML pieces it is built from: the time stamp, META tags, a
 * header or footer layout chosen from settings, the logo block, the colours dialog, and saving and
 * reopening. A DocumentCase fixture is started once; init() resets it before every test, installs
 * fresh RecordingPrompts, clears the page settings and fixes the clock. Tests script the two boxes
 * with scriptPage() and call makePage(), which requires a new active document and all scripted
 * boxes used. They then compare the editor text, the caret line and a colour mask with one letter
 * per character.
 */
#include <QtTest>
#include <algorithm>

#include "commands/BarCommands.h"
#include "core/base/Dispatcher.h"
#include "commands/NewPage.h"
#include "core/base/AppState.h"
#include "core/base/Preferences.h"
#include "core/settings/GlobSetup.h"
#include "core/pickers/Pickers.h"
#include "dialogs/Colorboxen.h"
#include "documents/ColorCoding.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/RichEdit.h"
#include "support/BrowserReading.h"
#include "support/ChosenNames.h"
#include "support/DocumentCase.h"

using namespace Qt::StringLiterals;

namespace {

// Stored as ColorText in init(); colourMask compares against it, and characters drawn in this
// colour show as '.'.
constexpr int TextColor = 0x123456;
// Set as the owner name in init(); it feeds the stamp line and the default author, description and
// keywords.
const QString Owner = u"Åsa Ö"_s;
// Lets a data row ask for a missing key, which differs from a stored empty string: an empty value
// is stored, while this sentinel removes the key.
const QString Absent = u"-"_s;   // a setting that is not stored

// The box answers as scripted and remembers the default answer it offered.
class RecordingPrompts : public FakePrompts {
public:
    QStringList defaults;
    QStringList titles;
    // Records the offered default and title first, then defers to FakePrompts, so scripted answers
    // still apply.
    QString inputBox(const QString &prompt, const QString &title, const QString &defaultText) override
    {
        defaults << defaultText;
        titles << title;
        return FakePrompts::inputBox(prompt, title, defaultText);
    }
};

const QString DocType = u"<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML 3.2//EN\" \"html.dtd\">\n"_s;

// The defaults match the clock fixed in init(): 14 December 2026 at 10:30 gives "10.30" and the
// two-digit year, month and day "261214".
QString stamps(const QString &time = u"10.30"_s, const QString &date = u"261214"_s)
{
    return DocType + u"<!Skapad av Åsa Ö med Orbelune>\n<!Tid: "_s + time + u" Datum: "_s + date + u">\n"_s;
}

QString metaLines(const QString &author, const QString &description, const QString &keywords)
{
    // Values are pasted in unescaped, so callers pass text already escaped, such as &quot; for a
    // double quote.
    return u"<META NAME=\"generator\" CONTENT=\"Orbelune\">\n<META NAME=\"author\" CONTENT=\""_s + author
           + u"\">\n<META NAME=\"description\" CONTENT=\""_s + description
           + u"\">\n<META NAME=\"keywords\" CONTENT=\""_s + keywords + u"\">\n"_s;
}

// From the DOCTYPE line to "</HEAD>", with the settings absent.
QString pageHead(const QString &title = u"Min sida"_s)
{
    // The META values are the defaults built from the owner name when the DefOpenValues keys are
    // absent. The title default matches scriptPage's.
    return stamps() + u"<HTML>\n<HEAD>\n"_s
           + metaLines(Owner, u"Välkommen till Åsa Ö´s hemsida!"_s, u"Åsa Ö,hemsida,sverige"_s) + u"<TITLE>"_s
           + title + u"</TITLE>\n</HEAD>\n"_s;
}

// The start marker is followed by five line breaks; a new page leaves the caret after the third.
const QString WritingArea = u"<!---Börja skriv här under--->\n\n\n\n\n"_s;
const QString Rule = u"<HR WIDTH=100%>\n"_s;
const QString PageEnd = u"</BODY>\n</HTML>\n"_s;
// What the page gets instead of the logo block when the stored picture file does not exist; it
// ends without a line break.
const QString TextLink = u"<BR><P><A HREF=\"http://x.se/\">Min text</A>"_s;
// Built from the SidfotUrl, SidFotText and MyMailLink values set in init(); the image source is
// the bare file name, not the stored path.
const QString LogoBlock = u"<BR><P>\n"
                          "<!---LOGOTYPE--->\n"
                          "<CENTER>\n"
                          "<A HREF=\"http://x.se/\"><IMG SRC=\"logo.gif\" BORDER=\"0\"></A>\n"
                          "</CENTER>\n"
                          "<BR>\n"
                          "<CENTER>\n"
                          "<ADDRESS><FONT SIZE=3><B>\n"
                          "Min text\n"
                          "</B></ADDRESS></FONT SIZE>\n"
                          "<ADDRESS><FONT SIZE=2>\n"
                          "<A HREF=\"mailto:a@b.se\">\n"
                          "Epost: a@b.se\n"
                          "</A>\n"
                          "</ADDRESS></FONT SIZE>\n"
                          "</CENTER>\n"_s;

void setSetting(const QString &key, const QString &value)
{
    // All page settings live in the Default section.
    if (value == Absent)
        Services::settings().removeKey(u"Default"_s, key);
    else
        Services::settings().set(u"Default"_s, key, value);
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as an empty array, so a missing file compares equal to no
    // content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The page skeleton of a new document and the logo block: what is written,
// in which colours, where the caret ends, and what the user is asked.
class TstNewPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // What the pieces are made of
    void timeAndDateStamp_data();
    void timeAndDateStamp();
    void metaTag_data();
    void metaTag();
    void layout_data();
    void layout();

    // The page
    void pageInEachLayout_data();
    void pageInEachLayout();
    void pageColours();
    void emptyDocumentWhenAskedFor();
    void titleBox_data();
    void titleBox();
    void metaValues_data();
    void metaValues();
    void longLinesDoNotMoveTheCaret();
    void pageColoursDialog_data();
    void pageColoursDialog();
    void coloursDialogOpenForAnotherDocument();
    void logoCopiedIntoWorkingFolder_data();
    void logoCopiedIntoWorkingFolder();
    void logoFileNameIsItsAddress_data();
    void logoFileNameIsItsAddress();
    void savedAndReopened();
    void toolMakesThePage();

    // The pieces other windows write with
    void convertedPageHead();
    void logoBlockAtCaretWithMissingPicture_data();
    void logoBlockAtCaretWithMissingPicture();

private:
    void scriptPage(const QString &title = u"Min sida"_s, int colours = Answer::No);
    Form1 *makePage();
    QString logoPath(bool exists) const;

    // Started once for the whole class and reset in init(); its environment and files persist
    // between tests.
    DocumentCase m_doc;
    // Non-owning; the object is owned by Services after init() moves it there, and is replaced
    // before each test.
    RecordingPrompts *m_prompts = nullptr;
};

void TstNewPage::initTestCase()
{
    m_doc.start();
    // The colours dialog a new page asks for.
    registerColorboxenCommands();
}

void TstNewPage::cleanupTestCase()
{
    m_doc.stop();
}

void TstNewPage::init()
{
    m_doc.freshState();
    // The raw pointer is kept before ownership moves, so tests can script and inspect the same
    // object Services uses.
    auto prompts = std::make_unique<RecordingPrompts>();
    m_prompts = prompts.get();
    Services::setPrompts(std::move(prompts));
    // Clears stored colour sets, so one saved by pageColoursDialog is not seen by a later test.
    Services::settings().removeSection(u"Colors"_s);
    // Every page setting is cleared first. The four below are then set to the values the logo
    // block and text colour expect.
    for (const char *key : {"ChkCreateNew", "MyTitle", "DefOpenValuesAuthor", "DefOpenValuesDescription",
                            "DefOpenValuesKeywords", "SidFotLocation", "AddLogoYes", "SidfotLogo", "SidfotUrl",
                            "SidFotText", "MyMailLink"})
        setSetting(QString::fromLatin1(key), Absent);
    setSetting(u"ColorText"_s, QString::number(TextColor));
    setSetting(u"SidfotUrl"_s, u"http://x.se/"_s);
    setSetting(u"SidFotText"_s, u"Min text"_s);
    setSetting(u"MyMailLink"_s, u"a@b.se"_s);
    AppState &st = state();
    st.OwnerName = Owner;
    Prefs::SyntaxHelp.set(QStringLiteral("0"));
    Prefs::AssistanceHelp.set(QStringLiteral("0"));
    // A fixed clock makes the stamp line predictable: "10.30" and "261214".
    m_doc.env()->clock->current = QDateTime(QDate(2026, 12, 14), QTime(10, 30, 0));
}

void TstNewPage::cleanup()
{
    // The drivers capture test locals by reference, so the driver is cleared before those locals
    // go out of scope.
    m_doc.env()->modal->driver = nullptr;
    Colorpalett::unload();
    // Unloading the palette and destroying the colours dialog lets the next test's isLoaded checks
    // start from false.
    Colorboxen::destroyInstance();
    m_doc.closeDocuments();
}

void TstNewPage::scriptPage(const QString &title, int colours)
{
    // The title box comes first, then the colour question. The question's default answer is No, so
    // no colours dialog opens unless a test asks for one.
    m_prompts->expectInput(u"Ange titel på din hemsida"_s, title);
    m_prompts->expect(u"Vill du använda färger i din hemsida?"_s, colours, u"Färgsättning"_s);
}

Form1 *TstNewPage::makePage()
{
    // The previous active document is remembered to prove that CreateNewPage made and activated a
    // new one.
    Form1 *before = ActiveDocument();
    CreateNewPage();
    Form1 *page = ActiveDocument();
    // QTest::qVerify is called directly because QVERIFY's bare return cannot leave a function that
    // returns a pointer; callers stop on the nullptr with their own QVERIFY(page).
    if (!QTest::qVerify(page && page != before, "new page active", "", __FILE__, __LINE__))
        return nullptr;
    if (!QTest::qVerify(m_prompts->allUsed(), "every scripted box used", "", __FILE__, __LINE__))
        return nullptr;
    return page;
}

QString TstNewPage::logoPath(bool exists) const
{
    // The existing logo is a small file written under bilder; the missing one is a path that no
    // test writes.
    if (exists)
        return m_doc.env()->writeFile(u"bilder/logo.gif"_s, "GIF89a-logo");
    return m_doc.env()->file(u"bilder/saknas.gif"_s);
}

// ---------------------------------------------------------------------------
// What the pieces are made of

void TstNewPage::timeAndDateStamp_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("expected");
    QTest::newRow("morning, one-digit parts") << QDateTime(QDate(2026, 1, 2), QTime(7, 5)) << stamps(u"07.05"_s, u"260102"_s);
    QTest::newRow("evening") << QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)) << stamps(u"23.59"_s, u"991231"_s);
}

void TstNewPage::timeAndDateStamp()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, expected);
    const DocPieces pieces = PageText::docTypeHeader(Owner, now);
    QCOMPARE(piecesText(pieces), expected);
    // Every character of the stamp carries the same mark, 'R', so the stamp is a single colour
    // class.
    QCOMPARE(piecesMask(pieces), QString(expected.size(), u'R'));
}

void TstNewPage::metaTag_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << u"Åsa"_s << u"<META NAME=\"author\" CONTENT=\"Åsa\">"_s;
    QTest::newRow("empty") << u""_s << u"<META NAME=\"author\" CONTENT=\"\">"_s;
    // Only double quotes and an ampersand that would start an entity are escaped. Angle brackets
    // and single quotes stay as typed, and metaValues shows that a lone "& " stays as typed too.
    QTest::newRow("double quotes") << u"Kalle \"K\" Anka"_s << u"<META NAME=\"author\" CONTENT=\"Kalle &quot;K&quot; Anka\">"_s;
    // A browser reads the value as typed: "&amp;" would otherwise read as "&".
    QTest::newRow("other markup as typed") << u"<b>&amp; 'x'"_s
                                           << u"<META NAME=\"author\" CONTENT=\"<b>&amp;amp; 'x'\">"_s;
}

void TstNewPage::metaTag()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(PageText::metaTag(u"author"_s, value), expected);
}

void TstNewPage::layout_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("addLogo");
    QTest::addColumn<int>("expected");
    const int plain = int(PageText::Layout::Plain);
    // A Header layout needs a location of exactly "0" and a Footer needs exactly "1", each with a
    // logo answer of exactly "1". Anything else gives Plain, including a missing, empty or unknown
    // location and " 1".
    QTest::newRow("nothing stored") << Absent << u"1"_s << plain;
    QTest::newRow("header") << u"0"_s << u"1"_s << int(PageText::Layout::Header);
    QTest::newRow("footer") << u"1"_s << u"1"_s << int(PageText::Layout::Footer);
    QTest::newRow("no logo asked for") << u"1"_s << u"0"_s << plain;
    QTest::newRow("other location") << u"2"_s << u"1"_s << plain;
    QTest::newRow("empty location") << u""_s << u"1"_s << plain;
    QTest::newRow("logo answer not exactly 1") << u"0"_s << u" 1"_s << plain;
}

void TstNewPage::layout()
{
    QFETCH(QString, location);
    QFETCH(QString, addLogo);
    QFETCH(int, expected);
    // The sentinel becomes nullopt because layoutFor tells a missing location apart from a stored
    // one.
    const std::optional<QString> stored = location == Absent ? std::nullopt : std::optional<QString>(location);
    QCOMPARE(int(PageText::layoutFor(stored, addLogo)), expected);
}

// ---------------------------------------------------------------------------
// The page

void TstNewPage::pageInEachLayout_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("addLogo");
    QTest::addColumn<bool>("logoExists");
    QTest::addColumn<QString>("body");     // between "<BODY>" and "</BODY>"
    QTest::addColumn<bool>("missingMessage");
    QTest::addColumn<int>("caretLine");

    QTest::newRow("first use: no location stored") << Absent << Absent << true << WritingArea << false << 16;
    QTest::newRow("no logo asked for") << u"0"_s << u"0"_s << true << WritingArea << false << 16;
    QTest::newRow("unknown location") << u"2"_s << u"1"_s << true << WritingArea << false << 16;
    QTest::newRow("header") << u"0"_s << u"1"_s << true << LogoBlock + Rule + WritingArea << false << 33;
    QTest::newRow("header, picture missing") << u"0"_s << u"1"_s << false << TextLink + Rule + WritingArea << true << 17;
    QTest::newRow("footer") << u"1"_s << u"1"_s << true << WritingArea + Rule + LogoBlock << false << 16;
    // AddLogoYes is absent here, yet the footer is written, so the page reads a missing logo
    // answer as asking for one; pageColours relies on the same.
    QTest::newRow("footer, picture missing") << u"1"_s << Absent << false << WritingArea + Rule + TextLink << true << 16;
}

void TstNewPage::pageInEachLayout()
{
    QFETCH(QString, location);
    QFETCH(QString, addLogo);
    QFETCH(bool, logoExists);
    QFETCH(QString, body);
    QFETCH(bool, missingMessage);
    QFETCH(int, caretLine);

    setSetting(u"SidFotLocation"_s, location);
    setSetting(u"AddLogoYes"_s, addLogo);
    const QString logo = logoPath(logoExists);
    setSetting(u"SidfotLogo"_s, logo);
    // The expected warning is built from the same path, so its text matches exactly.
    const QString missing = PageText::missingLogoText(logo);
    if (missingMessage)
        m_prompts->expect(missing, Answer::OK, u"Bild saknas"_s);
    scriptPage();
    GlobSetup::instance();   // open: it goes away unapplied

    Form1 *page = makePage();
    QVERIFY(page);
    // The settings window opened above is closed by the time the page is made.
    QVERIFY(!GlobSetup::isLoaded());
    RichEdit *ed = page->Text1;
    QCOMPARE(ed->text(), pageHead() + u"<BODY>\n"_s + body + PageEnd);

    // The caret at the start of the third empty line under the start marker.
    QVERIFY(ed->text().left(ed->selStart()).endsWith(u"<!---Börja skriv här under--->\n\n\n"_s));
    QCOMPARE(ed->caretLine(), caretLine);
    QCOMPARE(ed->selLength(), 0);
    QVERIFY(!Colorboxen::isLoaded());
    QCOMPARE(ed->typingColor(), TextColor);
    QVERIFY(!state().InTag);

    // The questions, in order.
    QCOMPARE(m_prompts->titles, QStringList{u"Titel på hemsidan"_s});
    // The colour question is always shown first; a missing-picture warning, when due, comes after
    // it.
    QCOMPARE(m_prompts->shown.size(), missingMessage ? 2 : 1);
    const MessageRequest &question = m_prompts->shown.first();
    QCOMPARE(question.icon, MsgIcon::Question);
    QCOMPARE(question.buttons, MsgButtons::YesNo);
    // Yes is the default button even though scriptPage answers No.
    QCOMPARE(question.defaultButton, int(Answer::Yes));
    if (missingMessage) {
        QCOMPARE(m_prompts->shown.last().text, missing);
        QCOMPARE(m_prompts->shown.last().icon, MsgIcon::Exclamation);
    }
}

void TstNewPage::pageColours()
{
    setSetting(u"SidFotLocation"_s, u"1"_s);
    setSetting(u"SidfotLogo"_s, logoPath(true));
    scriptPage(u"Rubrik"_s);
    Form1 *page = makePage();
    QVERIFY(page);
    const QString text = page->Text1->text();
    const QString mask = colourMask(page->Text1, TextColor);
    QCOMPARE(mask.size(), text.size());
    // A line break reads as the colour of the line after it: parts are
    // compared without their last one.
    const auto bare = [](const QString &part) { return part.endsWith(u'\n') ? part.chopped(1) : part; };
    // indexOf finds the first occurrence, so each part checked here must appear first where the
    // test means it.
    const auto maskOf = [&](const QString &part) { return mask.mid(text.indexOf(part), bare(part).size()); };
    const auto all = [&](const QString &part, char16_t letter) { return QString(bare(part).size(), QChar(letter)); };

    // The stamp, start marker and LOGOTYPE line are marked 'R', tags 'T', the link start 'L' and
    // the image tag 'I'. The title and mail text carry the text colour, '.'.
    QCOMPARE(maskOf(stamps()), all(stamps(), u'R'));
    for (const QString &tag : {u"<HTML>\n<HEAD>\n"_s, u"<TITLE>"_s, u"</TITLE>\n</HEAD>\n<BODY>\n"_s, PageEnd, Rule,
                               u"</A>\n</CENTER>\n"_s})
        QCOMPARE(maskOf(tag), all(tag, u'T'));
    QCOMPARE(maskOf(u"Rubrik"_s), u"......"_s);
    const QString marker = u"<!---Börja skriv här under--->"_s;
    QCOMPARE(maskOf(marker), all(marker, u'R'));
    QCOMPARE(maskOf(u"<!---LOGOTYPE--->\n"_s), all(u"<!---LOGOTYPE--->\n"_s, u'R'));
    QCOMPARE(maskOf(u"<A HREF=\"http://x.se/\">"_s), all(u"<A HREF=\"http://x.se/\">"_s, u'L'));
    QCOMPARE(maskOf(u"<IMG SRC=\"logo.gif\" BORDER=\"0\">"_s), all(u"<IMG SRC=\"logo.gif\" BORDER=\"0\">"_s, u'I'));
    QCOMPARE(maskOf(u"Epost: a@b.se\n"_s), all(u"Epost: a@b.se\n"_s, u'.'));
}

void TstNewPage::emptyDocumentWhenAskedFor()
{
    // With ChkCreateNew set to "0" no box is scripted, so any prompt at all would be unexpected;
    // the result is a blank, never-saved document.
    setSetting(u"ChkCreateNew"_s, u"0"_s);
    Form1 *page = makePage();
    QVERIFY(page);
    QCOMPARE(page->Text1->text(), QString());
    QVERIFY(page->isNeverSaved());
    QVERIFY(m_prompts->shown.isEmpty());
    QVERIFY(m_prompts->inputPrompts.isEmpty());
}

void TstNewPage::titleBox_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QString>("storedAfter");

    // The offered default is the stored MyTitle, even when empty; with none stored it is "Skapad
    // av " followed by the owner name.
    QTest::newRow("first use") << Absent << u"Min sida"_s << u"Skapad av Åsa Ö"_s << u"Min sida"_s;
    QTest::newRow("last title offered") << u"Gammal"_s << u"Ny"_s << u"Gammal"_s << u"Ny"_s;
    // An empty answer counts as cancelled: the stored title is left as it was, or stays absent.
    // The page is still written, with an empty TITLE element.
    QTest::newRow("cancelled") << u"Gammal"_s << u""_s << u"Gammal"_s << u"Gammal"_s;
    QTest::newRow("cancelled on first use") << Absent << u""_s << u"Skapad av Åsa Ö"_s << Absent;
    QTest::newRow("stored empty title offered as it is") << u""_s << u"x"_s << u""_s << u"x"_s;
}

void TstNewPage::titleBox()
{
    QFETCH(QString, stored);
    QFETCH(QString, answer);
    QFETCH(QString, offered);
    QFETCH(QString, storedAfter);
    setSetting(u"MyTitle"_s, stored);
    scriptPage(answer);
    Form1 *page = makePage();
    QVERIFY(page);
    QCOMPARE(m_prompts->defaults, QStringList{offered});
    QCOMPARE(m_prompts->titles, QStringList{u"Titel på hemsidan"_s});
    const std::optional<QString> after = Services::settings().value(u"Default"_s, u"MyTitle"_s);
    // A missing key maps to the sentinel, so rows can expect "still absent".
    QCOMPARE(after.value_or(Absent), storedAfter);
    QVERIFY(page->Text1->text().contains(u"\n<TITLE>"_s + answer + u"</TITLE>\n"_s));
}

void TstNewPage::metaValues_data()
{
    QTest::addColumn<QString>("author");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("keywords");
    QTest::addColumn<QString>("expected");

    QTest::newRow("defaults from the user's name")
        << Absent << Absent << Absent
        << metaLines(Owner, u"Välkommen till Åsa Ö´s hemsida!"_s, u"Åsa Ö,hemsida,sverige"_s);
    // Stored empty values stay empty instead of falling back to the owner-name defaults.
    QTest::newRow("stored empty values stay empty") << u""_s << u""_s << u""_s << metaLines({}, {}, {});
    QTest::newRow("stored values as they are, quotes escaped")
        << u"Kalle \"K\" Anka"_s << u"Om <b>oss</b> & \"dem\""_s << u"a,b"_s
        << metaLines(u"Kalle &quot;K&quot; Anka"_s, u"Om <b>oss</b> & &quot;dem&quot;"_s, u"a,b"_s);
}

void TstNewPage::metaValues()
{
    QFETCH(QString, author);
    QFETCH(QString, description);
    QFETCH(QString, keywords);
    QFETCH(QString, expected);
    setSetting(u"DefOpenValuesAuthor"_s, author);
    setSetting(u"DefOpenValuesDescription"_s, description);
    setSetting(u"DefOpenValuesKeywords"_s, keywords);
    scriptPage();
    Form1 *page = makePage();
    QVERIFY(page);
    // Anchoring between "<HEAD>" and "<TITLE>" requires exactly these four lines, in this order,
    // with nothing between them.
    QVERIFY2(page->Text1->text().contains(u"<HTML>\n<HEAD>\n"_s + expected + u"<TITLE>"_s),
             qPrintable(page->Text1->text()));
}

void TstNewPage::longLinesDoNotMoveTheCaret()
{
    // A title far wider than the window wraps over several screen lines.
    const QString title = QString(600, u'x');
    scriptPage(title);
    Form1 *page = makePage();
    QVERIFY(page);
    RichEdit *ed = page->Text1;
    QCOMPARE(ed->text(), pageHead(title) + u"<BODY>\n"_s + WritingArea + PageEnd);
    QVERIFY(ed->text().left(ed->selStart()).endsWith(u"<!---Börja skriv här under--->\n\n\n"_s));
    // The caret line is still 16, as with a short title, so caretLine counts line breaks in the
    // text and not wrapped display lines.
    QCOMPARE(ed->caretLine(), 16);
}

void TstNewPage::pageColoursDialog_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("bodyLine");
    QTest::newRow("colours inserted")
        << u"insert"_s << u"<BODY BGCOLOR=#FFFFFF TEXT=#000000 LINK=#0000FF VLINK=#800080 ALINK=#FF0000>\n"_s;
    QTest::newRow("closed with its cancel button") << u"cancel"_s << u"<BODY>\n"_s;
    QTest::newRow("closed by the window's close box") << u"close"_s << u"<BODY>\n"_s;
}

void TstNewPage::pageColoursDialog()
{
    QFETCH(QString, how);
    QFETCH(QString, bodyLine);
    int shown = 0;
    bool modeWhileShown = false;
    // The driver runs for each dialog the environment shows modally; it counts the openings and
    // records whether the dialog was in new-page mode.
    m_doc.env()->modal->driver = [&](QDialog *d) {
        auto *b = qobject_cast<Colorboxen *>(d);
        QVERIFY(b);
        ++shown;
        modeWhileShown = b->isNewPageMode();
        // The user shows a stored set: all five colours chosen.
        Services::settings().set(u"Colors"_s, u"Klassisk"_s, u"16777215,0,16711680,255,8388736"_s);
        // Loads the colour set just stored, as if the user had chosen it.
        b->GetSavedColors();
        if (how == u"insert")
            b->Command3D3->click();
        else if (how == u"cancel")
            b->Command3D1->click();
        else
            b->close();
    };
    // Answering Yes to the colour question is what opens the colours dialog.
    scriptPage(u"Min sida"_s, Answer::Yes);
    Form1 *page = makePage();
    QVERIFY(page);
    QCOMPARE(shown, 1);
    QVERIFY(modeWhileShown);
    // The dialog is unloaded once the page is written, whichever way it was closed.
    QVERIFY(!Colorboxen::isLoaded());
    RichEdit *ed = page->Text1;
    QCOMPARE(ed->text(), pageHead() + bodyLine + WritingArea + PageEnd);
    QCOMPARE(ed->caretLine(), 16);
}

void TstNewPage::coloursDialogOpenForAnotherDocument()
{
    Form1 *other = m_doc.freshDocument();
    QVERIFY(other);
    other->Text1->setText(u"<BODY BGCOLOR=#000000>\n<p>annan</p>"_s);
    // The colours dialog is opened without a modal loop, as if it were working for the other
    // document.
    Colorboxen::showModeless();
    QVERIFY(Colorboxen::isLoaded());
    // Captured by reference, so the second palette opening sees the colour changed at the start of
    // the dialog's own handling.
    QString pick = u"FFFF00"_s;
    m_doc.env()->modal->driver = [&](QDialog *d) {
        if (auto *p = qobject_cast<Colorpalett *>(d)) {
            p->HtmlColor1->clickColor(pick);
            p->Command2->click();
            return;
        }
        auto *b = qobject_cast<Colorboxen *>(d);
        QVERIFY(b);
        // From here the driver answers for the new page's dialog. It picks the text colour through
        // the palette, which now clicks this value, then inserts.
        pick = u"008000"_s;
        b->TxtFärg->click();
        b->Command3D3->click();
    };
    // A background picked for the other document, not inserted there.
    Colorboxen::existing()->BgFärg->click();
    scriptPage(u"Min sida"_s, Answer::Yes);
    Form1 *page = makePage();
    QVERIFY(page);
    QCOMPARE(other->Text1->text(), u"<BODY BGCOLOR=#000000>\n<p>annan</p>"_s);
    // The new page had no colours to read: the dialog started afresh, so
    // neither the other document's colours nor the one picked for it go in.
    QCOMPARE(page->Text1->text(), pageHead() + u"<BODY TEXT=#008000>\n"_s + WritingArea + PageEnd);
}

void TstNewPage::logoCopiedIntoWorkingFolder_data()
{
    QTest::addColumn<QByteArray>("already");   // a file of that name in the folder
    QTest::newRow("none there") << QByteArray();
    QTest::newRow("the user's own file there") << QByteArray("egen bild");
}

void TstNewPage::logoCopiedIntoWorkingFolder()
{
    QFETCH(QByteArray, already);
    const QString work = m_doc.env()->file(u"arbete"_s);
    QVERIFY(QDir().mkpath(work));
    const QString copy = work + u"/logo.gif"_s;
    // The environment outlives a single row, so a copy left by an earlier row is removed first.
    QFile::remove(copy);
    if (!already.isEmpty())
        m_doc.env()->writeFile(u"arbete/logo.gif"_s, already);
    SetDocumentActivation(false);
    state().WorkDir = work + u'/';
    setSetting(u"SidFotLocation"_s, u"1"_s);
    setSetting(u"SidfotLogo"_s, logoPath(true));
    scriptPage();
    Form1 *page = makePage();
    QVERIFY(page);
    // The chosen path becomes the copied file's bare name.
    QCOMPARE(state().ChosenPath, u"logo.gif"_s);
    // A file of the same name already in the working folder is kept, not overwritten; otherwise
    // the logo's bytes are copied there.
    QCOMPARE(readAll(copy), already.isEmpty() ? QByteArray("GIF89a-logo") : already);
    QVERIFY(page->Text1->text().contains(LogoBlock));
}

// A logo whose name holds "#", "?", "%" or a double quote: the page's
// picture is the copy in the working folder, whatever the name.
void TstNewPage::logoFileNameIsItsAddress_data()
{
    // Adds one row per file name in a "name" column, fetched by the test below.
    ChosenNames::addRows(ChosenNames::sounds);
}

void TstNewPage::logoFileNameIsItsAddress()
{
    QFETCH(QString, name);
    // The trailing slash lets work + name form the copy's full path.
    const QString work = m_doc.env()->file(u"arbete/"_s);
    QVERIFY(QDir().mkpath(work));
    SetDocumentActivation(false);
    state().WorkDir = work;
    setSetting(u"SidFotLocation"_s, u"1"_s);
    setSetting(u"SidfotLogo"_s, m_doc.env()->writeFile(u"bilder/"_s + name, "GIF89a-logo"));
    setSetting(u"SidfotUrl"_s, u"http://x.se/?a=1&copy=2"_s);
    scriptPage();
    Form1 *page = makePage();
    QVERIFY(page);
    QVERIFY(QFileInfo::exists(work + name));
    // The start tags are read as a browser would, so the check uses parsed attribute values rather
    // than raw text.
    const QList<BrowserReading::StartTag> tags = BrowserReading::readStartTags(page->Text1->text());
    const auto img = std::find_if(tags.cbegin(), tags.cend(), [](const auto &t) { return t.name == u"img"_s; });
    QVERIFY(img != tags.cend());
    // The image source, resolved against the working folder, must name the copy.
    QCOMPARE(BrowserReading::resolvedFile(img->value(u"src"_s), work), work + name);
    // The home page's address, typed in the settings, stands as typed.
    QCOMPARE((img - 1)->value(u"href"_s), u"http://x.se/?a=1&copy=2"_s);
}

void TstNewPage::savedAndReopened()
{
    setSetting(u"DefOpenValuesAuthor"_s, u"Åsa \"Ö\""_s);
    // "Ö´" in Windows-1252 is also a UTF-8 sequence, and a reopened file
    // holding one is told to be broken UTF-8: a description without it.
    setSetting(u"DefOpenValuesDescription"_s, u"Välkommen hit!"_s);
    scriptPage(u"Hälsningar"_s);
    Form1 *page = makePage();
    QVERIFY(page);
    // Saved an hour later: the time stamp follows, in the short date format.
    m_doc.env()->clock->current = QDateTime(QDate(2026, 12, 14), QTime(11, 45, 0));
    const QString path = m_doc.env()->file(u"sparat/sida.htm"_s);
    QVERIFY(QDir().mkpath(m_doc.env()->file(u"sparat"_s)));
    // Saving rewrites the stamp line with the current clock, so the saved time is 11.45 and not
    // 10.30.
    QVERIFY(SaveDocument(path, 0));
    const QString date = u"2026-12-14"_s;   // Swedish, whatever the machine's locale
    const QString expected = DocType + u"<!Skapad av Åsa Ö med Orbelune>\n<!Tid: 11.45 Datum: "_s + date
                             + u">\n<HTML>\n<HEAD>\n"_s
                             + metaLines(u"Åsa &quot;Ö&quot;"_s, u"Välkommen hit!"_s, u"Åsa Ö,hemsida,sverige"_s)
                             + u"<TITLE>Hälsningar</TITLE>\n</HEAD>\n<BODY>\n"_s + WritingArea + PageEnd;
    // A new document is written in Windows-1252 with the platform's line breaks.
    QCOMPARE(readAll(path), expected.toLatin1());
    QCOMPARE(page->Caption(), path);

    m_doc.closeDocuments();
    // Reopening must give back exactly the saved text, accented letters included.
    QVERIFY(OpenDocument(path));
    QVERIFY(ActiveDocument());
    QCOMPARE(ActiveDocument()->Text1->text(), expected);
}

void TstNewPage::toolMakesThePage()
{
    // Registering the new-page commands makes "Nytt dokument" available to the dispatcher; its
    // handler builds the same page as CreateNewPage.
    registerNewPageCommands();
    const CommandHandler h = Dispatcher::handler(u"Nytt dokument"_s);
    QVERIFY(h);
    scriptPage();
    h(nullptr);
    QVERIFY(m_prompts->allUsed());
    QVERIFY(ActiveDocument());
    QCOMPARE(ActiveDocument()->Text1->text(), pageHead() + u"<BODY>\n"_s + WritingArea + PageEnd);
}

// ---------------------------------------------------------------------------
// The pieces other windows write with

void TstNewPage::convertedPageHead()
{
    Form1 *f = m_doc.freshDocument();
    QVERIFY(f);
    f->Text1->setText(u"FÖRE\nEFTER"_s);
    // The caret sits after "FÖRE\n", so both header pieces go in between the two lines, in call
    // order.
    f->Text1->setSelStart(5);
    setSetting(u"DefOpenValuesAuthor"_s, u"används inte"_s);
    state().OwnerName = u"Kalle \"K\""_s;
    InsertDocTypeHeader();
    InsertConvertedDocHead(m_doc.env()->file(u"rtf/Brev från mor.rtf"_s));
    // The owner name appears unescaped in the stamp line and escaped in the author META. The
    // stored author is ignored, and the title is "Konverterat från " plus the file name.
    const QString head =
        DocType + u"<!Skapad av Kalle \"K\" med Orbelune>\n<!Tid: 10.30 Datum: 261214>\n<HTML>\n<HEAD>\n"_s
        + u"<META NAME=\"generator\" CONTENT=\"Orbelune\">\n<META NAME=\"author\" CONTENT=\"Kalle &quot;K&quot;\">\n"_s
        + u"<TITLE>Konverterat från Brev från mor.rtf</TITLE>\n</HEAD>\n"_s
        + u"<BODY BGCOLOR=#FFFFFF TEXT=#000000 LINK=#0000FF VLINK=#800080 ALINK=#00FFFF>\n\n"_s;
    QCOMPARE(f->Text1->text(), u"FÖRE\n"_s + head + u"EFTER"_s);
    // The caret is left just after everything inserted.
    QCOMPARE(f->Text1->selStart(), int(5 + head.size()));
    const QString mask = colourMask(f->Text1, TextColor);
    const qsizetype html = head.indexOf(u"<HTML>"_s);
    // The stamp before "<HTML>" is marked 'R'; its last line break is left out because it takes
    // the colour of the line after it.
    QCOMPARE(mask.mid(5, html - 1), QString(html - 1, u'R'));
    // From "<HTML>" on, the whole head is marked 'T', title and META values included.
    QCOMPARE(mask.mid(5 + html, head.size() - html - 1), QString(head.size() - html - 1, u'T'));
    QCOMPARE(f->Text1->typingColor(), TextColor);
}

void TstNewPage::logoBlockAtCaretWithMissingPicture_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("nothing stored") << QString();
    QTest::newRow("stored, gone") << logoPath(false);
}

void TstNewPage::logoBlockAtCaretWithMissingPicture()
{
    Form1 *f = m_doc.freshDocument();
    QVERIFY(f);
    f->Text1->setText(u"<p>\n</p>"_s);
    f->Text1->setSelStart(4);
    // A marker value shows that inserting the text link leaves the chosen path untouched, unlike a
    // copied logo.
    state().ChosenPath = u"orörd"_s;
    QFETCH(QString, stored);
    setSetting(u"SidfotLogo"_s, stored);
    // Nothing stored is no logo: the text link, and no message. A stored
    // picture that is gone is told of.
    if (!stored.isEmpty())
        m_prompts->expect(PageText::missingLogoText(stored), Answer::OK, u"Bild saknas"_s);
    InsertSidfot();
    QVERIFY(m_prompts->allUsed());
    QCOMPARE(m_prompts->shown.size(), stored.isEmpty() ? 0 : 1);
    QCOMPARE(f->Text1->text(), u"<p>\n"_s + TextLink + u"</p>"_s);
    // The caret ends right after the inserted link.
    QCOMPARE(f->Text1->selStart(), int(4 + TextLink.size()));
    QCOMPARE(state().ChosenPath, u"orörd"_s);
    const QString mask = colourMask(f->Text1, TextColor);
    QCOMPARE(mask.mid(4 + TextLink.indexOf(u"Min text"_s), 8), u"........"_s);
    // The tag colour coding leaves the brackets in the text colour.
    QCOMPARE(mask.mid(4 + TextLink.indexOf(u"<A HREF"_s), 2), u".L"_s);
}

// QTEST_MAIN creates the application object and runs the slots; the moc include supports the
// Q_OBJECT class defined in this file.
QTEST_MAIN(TstNewPage)
#include "tst_NewPage.moc"
