/*
 * Tests for the program's text commands: the character-to-code tables, both conversion directions,
 * the spans the converters treat as markup, tag removal, upper and lower case on a selection,
 * commenting out and line-break repair. Each slot either calls a pure helper such as
 * parseConversionTable, convertWithTable, markupSpans or stripHtmlTags, or sets up the editor with
 * marked text, runs a registered command by its tool name and compares the marked result. The
 * helpers in the anonymous namespace read a page the way a browser, a script or a server reads it,
 * so the case tests can show those readings stay unchanged. init() gives every slot fresh state,
 * prompts and a document, and cleanup() fails the slot if an expected prompt was never shown. A
 * slot that opens the table window must call answerTableWindow before run(), because the window is
 * answered through the modal driver.
 */
#include <algorithm>

#include <QFile>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextDocument>
#include <QtTest>

#include "core/base/Dispatcher.h"
#include "commands/KonvertType.h"
#include "shell/RegisterAll.h"
#include "commands/SnippetCommands.h"
#include "commands/TextCommands.h"
#include "core/base/AppState.h"
#include "core/base/Preferences.h"
#include "documents/Form1.h"
#include "platform/AppPaths.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"
#include "platform/TextCodec.h"
#include "support/BrowserReading.h"
#include "support/DocumentCase.h"
#include "support/MarkedText.h"

using namespace Qt::StringLiterals;

namespace {

using namespace MarkedText;

// "ab|cd" is a caret after "ab"; "a[bc]d" selects "bc".
std::optional<QList<ConversionEntry>> shippedTable(const QString &name)
{
    // The table is read from the working copy under "sys/", the file that missingTableFile and
    // damagedTableFile replace. A read failure gives nullopt, so the callers' QVERIFY(table) fails
    // instead of dereferencing an empty optional.
    const std::optional<QStringList> lines = TextCodec::readDataLines(AppPaths::path(u"sys/"_s + name));
    if (!lines)
        return std::nullopt;
    // The entries keep the file's line order, which shippedTablesCoverLatin1 depends on when it
    // checks that "&" comes first.
    return parseConversionTable(*lines);
}

// A page of a few hundred lines, as people write them: tags, links,
// comments, entities and Swedish letters on every line.
QString longPage(int lines)
{
    // The header already holds a comment with a Swedish letter, so the whole-page commands meet
    // markup they must leave alone before the first line of text.
    QString page = u"<HTML>\n<HEAD><TITLE>Sida</TITLE></HEAD>\n<!-- överst -->\n<BODY>\n"_s;
    for (int i = 0; i < lines; ++i)
        page += u"<P CLASS=\"rad\">Rad %1: Åsa &amp; Örjan äter gröt, é &lt;ok&gt; <A HREF=\"s%1.htm\">länk</A></P>\n"_s
                    .arg(i);
    // The closing tags go after the last generated line, so the page ends in a line break.
    return page + u"</BODY>\n</HTML>\n"_s;
}

// What a browser matches by exact letter case in a page: the in-page
// pointers that find nothing (a fragment without its ID or anchor, an SVG
// reference, "xlink:href" or a url() in any attribute, without its ID, a map
// without its NAME, a label without its element, a link without its frame,
// a class its <style> block does not name) and every address it loads.
struct CaseMatches {
    // Each entry is "name=value" for an attribute whose in-page pointer finds no target. Every
    // test that uses it expects the list to be empty.
    QStringList unmatched;
    // Addresses are collected in the order they are met: attribute addresses in tag order first,
    // then the style sheet's url() values. The tests compare the whole list before and after, so
    // the order matters.
    QStringList addresses;
};

// Reads the page's start tags once, checks every pointer attribute against the tags it can name,
// and gathers every address a browser would load. Comparisons are exact QString comparisons, so a
// pointer whose letter case no longer matches its target shows up in `unmatched`.
CaseMatches caseMatches(const QString &page)
{
    using BrowserReading::StartTag;
    // The same tag list feeds both the outer loop and every `named` lookup.
    const QList<StartTag> tags = BrowserReading::readStartTags(page);
    // True when some tag whose name is in `elements` (or any tag when `elements` is empty) has
    // `attribute` with exactly `name` as its value. The element names compared here are lower
    // case, so this relies on readStartTags giving lower-case names. The "a named anchor, lower"
    // row, written with "<A NAME=...>", expects its pointer to be found.
    const auto named = [&tags](const QString &name, const QString &attribute, const QStringList &elements) {
        return std::any_of(tags.cbegin(), tags.cend(), [&](const StartTag &t) {
            return (elements.isEmpty() || elements.contains(t.name)) && t.has(attribute) && t.value(attribute) == name;
        });
    };
    // The lazy `.*?` with DotMatchesEverything makes each STYLE block its own match, even across
    // lines. The regexes are static, so each is compiled once for all calls.
    static const QRegularExpression styleBlock(u"<style[^>]*>(.*?)</style"_s,
                                               QRegularExpression::CaseInsensitiveOption
                                                   | QRegularExpression::DotMatchesEverythingOption);
    // Captures the address after "url(", skipping spaces and one optional quote, up to the next
    // quote or ")". For `URL("Bilder/Bg Ett.gif")` it captures "Bilder/Bg Ett.gif", space
    // included.
    static const QRegularExpression cssUrl(u"url\\(\\s*['\"]?([^'\")]*)"_s, QRegularExpression::CaseInsensitiveOption);
    // Same shape, but only for a reference that starts with "#", and it captures the ID without
    // the "#": "url('#Klipp')" gives "Klipp".
    static const QRegularExpression elementUrl(u"url\\(\\s*['\"]?#([^'\")]*)"_s, QRegularExpression::CaseInsensitiveOption);
    // Anchored at the start of a refresh's CONTENT. It skips the delay digits, an optional ";" or
    // ",", an optional "url=" and an optional quote. "30; url=Sida.htm" gives "Sida.htm", and
    // "5;URL='Ny/Sida.htm'" gives "Ny/Sida.htm".
    static const QRegularExpression refreshUrl(u"^\\s*[\\d.]*\\s*[;,]?\\s*(?:url\\s*=\\s*)?['\"]?([^'\"]*)"_s,
                                               QRegularExpression::CaseInsensitiveOption);
    // Appends every url() address found in the CSS text, in order of appearance.
    const auto urlsOf = [](const QString &css, QStringList &out) {
        for (const QRegularExpressionMatch &m : cssUrl.globalMatch(css))
            out << m.captured(1);
    };
    // All STYLE blocks are joined into one sheet, so the class check below looks through every
    // block at once.
    QString styleSheet;
    for (const QRegularExpressionMatch &m : styleBlock.globalMatch(page))
        styleSheet += m.captured(1);
    CaseMatches found;
    // Every attribute of every tag is checked, whatever element carries it.
    for (const StartTag &t : tags) {
        for (const auto &[name, value] : t.attributes) {
            // Starts as matched, so an attribute that points at nothing in the page is never
            // reported.
            bool matched = true;
            // "#" alone is the top of the page.
            if ((name == u"href"_s || name == u"usemap"_s || name == u"xlink:href"_s) && value.startsWith(u'#')
                && value.size() > 1) {
                // The fragment without its "#". The size check above keeps "#" alone out, because
                // it names the top of the page rather than an ID.
                const QString fragment = value.mid(1);
                // A USEMAP fragment must name a MAP. Any other fragment matches an ID on any
                // element or an A's NAME, as "#Mitten" matches `<A NAME=Mitten>`.
                matched = name == u"usemap"_s ? named(fragment, u"name"_s, {u"map"_s})
                                              : named(fragment, u"id"_s, {}) || named(fragment, u"name"_s, {u"a"_s});
            } else if (name == u"for"_s) {
                // A FOR value must equal some element's ID.
                matched = named(value, u"id"_s, {});
            } else if (name == u"target"_s) {
                // A TARGET must equal the NAME of a FRAME or IFRAME.
                matched = named(value, u"name"_s, {u"frame"_s, u"iframe"_s});
            } else if (name == u"class"_s && !styleSheet.isEmpty()) {
                // This is a plain substring search: "nav" is found because the sheet holds ".nav {
                // color: red }". It runs only when the page has a STYLE block.
                matched = styleSheet.contains(u'.' + value);
            }
            // Any attribute may hold one or more "url(#id)" references, such as FILL or CLIP-PATH,
            // and each must find an ID. The `&&` keeps an earlier failure of the same attribute.
            for (const QRegularExpressionMatch &m : elementUrl.globalMatch(value))
                matched = matched && named(m.captured(1), u"id"_s, {});
            if (!matched)
                found.unmatched << name + u'=' + value;
            // HREF and SRC values are addresses as they stand, and a STYLE contributes its url()
            // values.
            if (name == u"href"_s || name == u"src"_s)
                found.addresses << value;
            else if (name == u"style"_s)
                urlsOf(value, found.addresses);
            else if (name == u"content"_s && t.value(u"http-equiv"_s).compare(u"refresh"_s, Qt::CaseInsensitive) == 0)
                found.addresses << refreshUrl.match(value).captured(1);
        }
    }
    // The style sheet's url() addresses are appended after all the attribute addresses.
    urlsOf(styleSheet, found.addresses);
    return found;
}

// What a browser runs of a page: each SCRIPT block as written, and each
// event attribute's value ("onload=...", any name beginning with "on") as
// read.
QStringList scriptsOf(const QString &page)
{
    // The `\b` keeps "<scripts" from opening a block. The lazy match ends at the first "</script"
    // followed by optional spaces and ">", and the content is captured exactly as written.
    static const QRegularExpression scriptBlock(u"<script\\b[^>]*>(.*?)</script\\s*>"_s,
                                                QRegularExpression::CaseInsensitiveOption
                                                    | QRegularExpression::DotMatchesEverythingOption);
    QStringList found;
    // Each block's body goes in unchanged, so any change of letter case inside a script makes the
    // before and after lists differ.
    for (const QRegularExpressionMatch &m : scriptBlock.globalMatch(page))
        found << m.captured(1);
    // Each event attribute is recorded as "name=value", so a change to the value's case is caught.
    for (const BrowserReading::StartTag &t : BrowserReading::readStartTags(page))
        for (const auto &[name, value] : t.attributes)
            if (name.startsWith(u"on"_s))
                found << name + u'=' + value;
    return found;
}

// Whether a browser shows a tag's VALUE: on a button and in a text field.
bool showsItsValue(const BrowserReading::StartTag &t)
{
    // The empty type covers an INPUT without TYPE, which the "values a form sends, lower" row
    // treats as a text field. Lower-casing the type first makes TYPE="TEXT" count too.
    static const QStringList shownTypes{u""_s, u"text"_s, u"button"_s, u"submit"_s, u"reset"_s};
    // Only INPUT elements are considered. A hidden field, a check box or a radio button shows no
    // value and falls to readByServersAndScripts instead.
    return t.name == u"input"_s && shownTypes.contains(t.value(u"type"_s).toLower());
}

// The values a browser shows of a page's tags: ALT, TITLE and a button's VALUE, as read.
QStringList shownValuesOf(const QString &page)
{
    // Values are collected in tag order and then attribute order. The caller compares them with
    // the case-changed list from the original page, so the order must stay the same.
    QStringList found;
    for (const BrowserReading::StartTag &t : BrowserReading::readStartTags(page))
        for (const auto &[name, value] : t.attributes)
            if (name == u"alt"_s || name == u"title"_s || (name == u"value"_s && showsItsValue(t)))
                found << value;
    return found;
}

// What a server or a script reads of a page but the reader never sees:
// each server directive ("<!--#include ...-->") as written, the VALUE of
// every option and of every other field that is not shown (hidden, check
// box, radio button), and every attribute of inline SVG, all as read.
QStringList readByServersAndScripts(const QString &page)
{
    // Only a comment that starts exactly with "<!--#" counts as a directive. "<!-- #include" with
    // a space is an ordinary comment, which "a comment is text" expects to change case.
    static const QRegularExpression directive(u"<!--#.*?-->"_s, QRegularExpression::DotMatchesEverythingOption);
    // The lazy match runs from an SVG start tag to the nearest "</svg>". An "<svg/>" with no end
    // tag after it gives no match.
    static const QRegularExpression svg(u"<svg\\b.*?</svg\\s*>"_s, QRegularExpression::CaseInsensitiveOption
                                                                 | QRegularExpression::DotMatchesEverythingOption);
    QStringList found;
    // The whole directive is recorded, delimiters included.
    for (const QRegularExpressionMatch &m : directive.globalMatch(page))
        found << m.captured();
    // A VALUE counts here when it sits on an OPTION, or on an INPUT that showsItsValue rejects
    // (hidden, checkbox, radio and other types). The tag name is recorded with it, so the lists
    // line up tag by tag.
    for (const BrowserReading::StartTag &t : BrowserReading::readStartTags(page))
        if (t.has(u"value"_s) && (t.name == u"option"_s || (t.name == u"input"_s && !showsItsValue(t))))
            found << t.name + u" value="_s + t.value(u"value"_s);
    // Each SVG block is read again as its own small page, and every attribute of every tag inside
    // it is recorded, names and values both.
    for (const QRegularExpressionMatch &m : svg.globalMatch(page))
        for (const BrowserReading::StartTag &t : BrowserReading::readStartTags(m.captured()))
            for (const auto &[name, value] : t.attributes)
                found << t.name + u' ' + name + u'=' + value;
    return found;
}

// How the table window is answered: 1 or 2 picks that table and OK, 0 closes
// the window by its title bar.
enum TableAnswer { CloseWindow = 0, HtmlCodes = 1, NumericCodes = 2 };

} // namespace

// The QtTest class: every private slot is one test, and a slot ending in "_data" supplies the rows
// of the slot with the same name.
class TstTextCommands : public QObject {
    Q_OBJECT

    DocumentCase m_doc;
    // Replaced in each init() by freshState(). Tests register the messages they expect on it, and
    // cleanup() checks that all of them were used.
    FakePrompts *m_prompts = nullptr;
    // The document window from freshDocument(), new for each test. It is set in init(), so
    // editor() can be called only after init().
    Form1 *m_form = nullptr;
    // Every slot reads and drives the editor through this accessor.
    RichEdit *editor() const { return m_form->Text1; }

    // Installs the modal driver that answers the table window when a command shows it modally. It
    // must be called before run(), and again for each command that opens the window.
    void answerTableWindow(int answer)
    {
        // `answer` is captured by value, so the driver still holds it after this call returns.
        m_doc.env()->modal->driver = [answer](QDialog *d) {
            // A different dialog makes the cast give null, and QVERIFY then fails the test from
            // inside the driver.
            auto *k = qobject_cast<KonvertType *>(d);
            QVERIFY(k);
            QCOMPARE(k->windowTitle(), u"Välj teckentabell för konvertering"_s);
            // Every time the window opens, the second option must be the one already checked,
            // whichever table the previous run picked.
            QVERIFY(k->Option2->isChecked());   // the HTML-code table, every time
            // Closing without pressing Command1 leaves the command with no table, and
            // tableConversion then expects the text and the selection unchanged.
            if (answer == CloseWindow) {
                k->close();
                return;
            }
            (answer == NumericCodes ? k->Option1 : k->Option2)->click();
            k->Command1->click();
        };
    }

private Q_SLOTS:
    // Runs once before any test: the environment must be started before the commands are
    // registered, so that run(tool) can find each command by its tool name.
    void initTestCase()
    {
        m_doc.start();
        registerAllCommands();
    }
    void cleanupTestCase() { m_doc.stop(); }

    // Runs before every test, so no test sees the state, settings or document of the one before
    // it.
    void init()
    {
        m_prompts = m_doc.freshState();
        // The default text colour is set to TextColor, the base colour that the colour-mask checks
        // compare against.
        Services::settings().set(u"Default"_s, u"ColorText"_s, QString::number(TextColor));
        // These four preferences are set to "0" before each test, so a value left by an earlier
        // test cannot change a command's behaviour.
        Prefs::SyntaxHelp.set(QStringLiteral("0"));
        Prefs::AssistanceHelp.set(QStringLiteral("0"));
        Prefs::BrYes.set(QStringLiteral("0"));
        Prefs::KonvSweCharYes.set(QStringLiteral("0"));
        // Cleared so that tableConversion can require exactly one modal window title for its
        // single command.
        m_doc.env()->modal->shown.clear();
        m_form = m_doc.freshDocument();
        QVERIFY(m_form);
    }

    void cleanup()
    {
        // Destroys the table window before the documents close, so no window outlives its test.
        KonvertType::destroyInstance();
        m_doc.closeDocuments();
        // On failure the message lists the expected prompts that were never shown, joined by "|".
        QVERIFY2(m_prompts->allUsed(), qPrintable(m_prompts->pending().join(u'|')));
    }

    // ---- the table file ----

    void tableLines_data()
    {
        // Each row gives the raw lines and the characters and codes expected from them, in order.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("characters");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("one entry") << QStringList{u"é=&eacute;"_s} << QStringList{u"é"_s} << QStringList{u"&eacute;"_s};
        // A line that starts with ";" is skipped even though it contains "=".
        QTest::newRow("comment skipped whatever it holds")
            << QStringList{u";é=&eacute;"_s, u"å=&aring;"_s} << QStringList{u"å"_s} << QStringList{u"&aring;"_s};
        // A line without "=" gives no entry, and that includes empty and blank lines.
        QTest::newRow("no equals sign skipped") << QStringList{u"x"_s, u""_s, u"  "_s} << QStringList{}
                                                << QStringList{};
        // The line is split at its first "=" only, so "a=b=c" gives "a" and "b=c".
        QTest::newRow("a further = belongs to the code")
            << QStringList{u"a=b=c"_s} << QStringList{u"a"_s} << QStringList{u"b=c"_s};
        // Spaces are kept on both sides of the "=": "é " and "&eacute; ".
        QTest::newRow("nothing trimmed") << QStringList{u"é =&eacute; "_s} << QStringList{u"é "_s}
                                         << QStringList{u"&eacute; "_s};
        // Either side may be empty: "=x" gives an empty character and "y=" gives an empty code.
        QTest::newRow("empty fields") << QStringList{u"=x"_s, u"y="_s} << QStringList{u""_s, u"y"_s}
                                      << QStringList{u"x"_s, u""_s};
        // Only a ";" at the very start marks a comment, so "x;=y" gives the character "x;".
        QTest::newRow("a semicolon later in the line is no comment")
            << QStringList{u"x;=y"_s} << QStringList{u"x;"_s} << QStringList{u"y"_s};
    }

    void tableLines()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, characters);
        QFETCH(QStringList, codes);
        // Parsed straight from the row's lines, with no file involved.
        const QList<ConversionEntry> table = parseConversionTable(lines);
        QStringList gotCharacters, gotCodes;
        // The entries are split into two lists so that both the order and the contents are
        // compared.
        for (const ConversionEntry &e : table) {
            gotCharacters << e.character;
            gotCodes << e.code;
        }
        QCOMPARE(gotCharacters, characters);
        QCOMPARE(gotCodes, codes);
    }

    // Both directions with the shipped tables, over "&", Swedish letters and
    // entities already in the text.
    void shippedTablesBothWays_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("coded");
        // The named table codes "&" as "&amp;" and also codes "<", ">" and the double quote, as
        // well as letters and "©".
        QTest::newRow("named") << u"konvert_tkn.dat"_s << u"Åsa & Örjan <b> \"ja\" © ÿ"_s
                               << u"&Aring;sa &amp; &Ouml;rjan &lt;b&gt; &quot;ja&quot; &copy; &yuml;"_s;
        // The numeric table uses decimal code points: "€" becomes "&#8364;" and "ÿ" becomes
        // "&#255;".
        QTest::newRow("numeric") << u"konvert_num.dat"_s << u"Åsa & Örjan <b> € ÿ"_s
                                 << u"&#197;sa &#38; &#214;rjan &#60;b&#62; &#8364; &#255;"_s;
        // Text with nothing from the table passes through unchanged in both directions.
        QTest::newRow("no special characters") << u"konvert_tkn.dat"_s << u"abc 123"_s << u"abc 123"_s;
    }

    void shippedTablesBothWays()
    {
        QFETCH(QString, file);
        QFETCH(QString, plain);
        QFETCH(QString, coded);
        const std::optional<QList<ConversionEntry>> table = shippedTable(file);
        QVERIFY(table);
        // Coding the plain text must give the coded text exactly, and decoding the coded text must
        // give the plain text back.
        QCOMPARE(convertWithTable(plain, *table, ConvertDirection::ToCodes), coded);
        QCOMPARE(convertWithTable(coded, *table, ConvertDirection::FromCodes), plain);
    }

    // Codes already in the text are not coded again: "&ouml;" coded again
    // would show as "&ouml;". Each letter is coded once, and the codes go to
    // the letters and back unchanged.
    void codesStayCodes_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("coded");
        // Text made only of codes comes out unchanged, because no "&" in it is coded again.
        QTest::newRow("all codes") << u"konvert_tkn.dat"_s << u"Sm&ouml;r &amp; br&ouml;d"_s
                                   << u"Sm&ouml;r &amp; br&ouml;d"_s;
        // In mixed text only the bare "&" and "ö" are coded. The existing "&ouml;" stays as it is.
        QTest::newRow("codes and letters") << u"konvert_tkn.dat"_s << u"Sm&ouml;r & bröd"_s
                                           << u"Sm&ouml;r &amp; br&ouml;d"_s;
        // Numeric codes, the hexadecimal "&#xE5;" among them, stay as written, and only the bare
        // "ö" becomes "&#246;".
        QTest::newRow("numeric and hexadecimal") << u"konvert_num.dat"_s << u"&#60; &#xE5; ö &#38;"_s
                                                 << u"&#60; &#xE5; &#246; &#38;"_s;
        // A named code is a whole code even with the numeric table, so "&auml;" and "&amp;lt;"
        // stay and only "ä" is coded.
        QTest::newRow("named codes in a numeric table")
            << u"konvert_num.dat"_s << u"&auml; &amp;lt; ä"_s << u"&auml; &amp;lt; &#228;"_s;
        // Only a whole code is one: the "&" of anything else is coded.
        QTest::newRow("no codes") << u"konvert_tkn.dat"_s << u"AT&T & &; &#; &#x; &1;"_s
                                  << u"AT&amp;T &amp; &amp;; &amp;#; &amp;#x; &amp;1;"_s;
    }

    void codesStayCodes()
    {
        QFETCH(QString, file);
        QFETCH(QString, text);
        QFETCH(QString, coded);
        const std::optional<QList<ConversionEntry>> table = shippedTable(file);
        QVERIFY(table);
        // Coding must add codes only where bare characters were.
        QCOMPARE(convertWithTable(text, *table, ConvertDirection::ToCodes), coded);
        // Coding the result again changes nothing.
        QCOMPARE(convertWithTable(coded, *table, ConvertDirection::ToCodes), coded);
        // Decoding and then coding again must return exactly the coded text.
        QCOMPARE(convertWithTable(convertWithTable(coded, *table, ConvertDirection::FromCodes), *table,
                                  ConvertDirection::ToCodes),
                 coded);
    }

    // A coded "&" is decoded once only: "&amp;lt;" is the text "&lt;".
    void ampersandDecodedLast_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("coded");
        QTest::addColumn<QString>("plain");
        // "&amp;lt;" decodes to "&lt;", not to "<". The "&" is decoded once, after the other
        // codes.
        QTest::newRow("named") << u"konvert_tkn.dat"_s << u"&amp;lt;&amp;auml;"_s << u"&lt;&auml;"_s;
        // The same rule holds for the numeric "&#38;": "&#38;#60;" becomes "&#60;".
        QTest::newRow("numeric") << u"konvert_num.dat"_s << u"&#38;#60;"_s << u"&#60;"_s;
    }

    void ampersandDecodedLast()
    {
        QFETCH(QString, file);
        QFETCH(QString, coded);
        QFETCH(QString, plain);
        const std::optional<QList<ConversionEntry>> table = shippedTable(file);
        QVERIFY(table);
        QCOMPARE(convertWithTable(coded, *table, ConvertDirection::FromCodes), plain);
    }

    // The files hold what their names promise: every Latin-1 character, "&"
    // first, the same characters in the same order in both; each letter from
    // À to ÿ goes to its code and back unchanged.
    void shippedTablesCoverLatin1()
    {
        // Both tables are read from their working copies, and both must be readable.
        const std::optional<QList<ConversionEntry>> named = shippedTable(u"konvert_tkn.dat"_s);
        const std::optional<QList<ConversionEntry>> numeric = shippedTable(u"konvert_num.dat"_s);
        QVERIFY(named && numeric);
        // "&" comes first in both files.
        QCOMPARE(named->first().character, u"&"_s);
        QCOMPARE(numeric->first().character, u"&"_s);
        // Together with the per-index checks below, this makes the two files list the same
        // characters in the same order.
        QCOMPARE(named->size(), numeric->size());
        // A named code is "&", a letter, letters or digits, and ";".
        const QRegularExpression namedCode(u"^&[A-Za-z][A-Za-z0-9]*;$"_s);
        QStringList characters;
        for (qsizetype i = 0; i < named->size(); ++i) {
            const ConversionEntry &n = named->at(i);
            const ConversionEntry &c = numeric->at(i);
            // Each entry codes exactly one character.
            QCOMPARE(n.character.size(), 1);
            QCOMPARE(c.character, n.character);
            QVERIFY2(namedCode.match(n.code).hasMatch(), qPrintable(n.code));
            // The numeric code is the decimal code point: "é" is 233, so the entry must be
            // "&#233;".
            QCOMPARE(c.code, u"&#%1;"_s.arg(n.character.at(0).unicode()));
            characters << n.character;
        }
        // Every character from 0xA0 to 0xFF must appear in the table. A failure names the missing
        // one in hexadecimal.
        for (ushort u = 0xA0; u <= 0xFF; ++u)
            QVERIFY2(characters.contains(QString(QChar(u))), qPrintable(QString::number(u, 16)));
        // The markup characters that the named row of shippedTablesBothWays codes are checked as
        // well.
        for (const char *special : {"<", ">", "\""})
            QVERIFY(characters.contains(QString::fromLatin1(special)));

        // Each letter from 0xC0 to 0xFF must code to something that starts with "&", ends with ";"
        // and differs from the letter, and must decode back with both tables.
        for (ushort u = 0xC0; u <= 0xFF; ++u) {
            const QString letter(QChar{u});
            // `&*named` takes the address of the value held by the optional, so the same loop body
            // runs over both tables.
            for (const QList<ConversionEntry> *table : {&*named, &*numeric}) {
                const QString coded = convertWithTable(letter, *table, ConvertDirection::ToCodes);
                QVERIFY2(coded.startsWith(u'&') && coded.endsWith(u';') && coded != letter, qPrintable(coded));
                QCOMPARE(convertWithTable(coded, *table, ConvertDirection::FromCodes), letter);
            }
        }
    }

    // Windows-1252 with CR LF, as every data file of the program.
    void shippedTablesAreWindows1252WithCrLf_data()
    {
        QTest::addColumn<QString>("file");
        // The conversion tables and the other data files are all checked for the same encoding and
        // line ends.
        for (const char *f : {"sys/konvert_tkn.dat", "sys/konvert_num.dat", "sys/asp.dat", "sys/asptagg.dat",
                              "konfigdata/prefont0.dat", "konfigdata/prefont1.dat", "konfigdata/prefont2.dat"})
            QTest::newRow(f) << QString::fromLatin1(f);
    }

    void shippedTablesAreWindows1252WithCrLf()
    {
        QFETCH(QString, file);
        // This reads the shipped copy under shippedDir(), the source that missingTableFile and
        // damagedTableFile restore the working copy from.
        QFile f(AppPaths::shippedDir() + u'/' + file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(!bytes.isEmpty());
        // The file must end with a CR LF.
        QVERIFY(bytes.endsWith("\r\n"));
        // Every LF has a CR before it, and the next check makes every CR have an LF after it, so
        // no line end is a lone CR or LF.
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
        QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));
        // Read as Windows-1252 and written back, the bytes are the same.
        QCOMPARE(TextCodec::encodeCp1252(TextCodec::decodeCp1252(bytes)), bytes);
        // The document decoder must also detect these bytes as Windows-1252.
        QCOMPARE(TextCodec::decodeDocument(bytes).encoding, TextCodec::Encoding::Windows1252);
    }

    // ---- conversions in a document ----

    void tableConversion_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // The command that codes characters, and below it the one that decodes them. Both open the
        // table window.
        const QString toCodes = u"Övriga tecken till HTML"_s;
        const QString toText = u"HTML till övriga tecken"_s;
        // Only the selection is coded, and afterwards the caret sits at the selection's start with
        // nothing selected.
        QTest::newRow("selection to codes") << toCodes << int(HtmlCodes) << u"x [å & ä] y"_s
                                            << u"x |&aring; &amp; &auml; y"_s;
        // With no selection the whole document is converted and the caret keeps its offset. It was
        // at 6, after "å&amp;", and offset 6 now falls inside "&aring;". The existing "&amp;" is
        // not coded again.
        QTest::newRow("whole document to codes, caret back where it was, entity kept")
            << toCodes << int(HtmlCodes) << u"å&amp;|ö"_s << u"&aring|;&amp;&ouml;"_s;
        // When nothing needs converting, the text and the caret are unchanged.
        QTest::newRow("numeric, nothing to convert") << toCodes << int(NumericCodes) << u"a|bc"_s << u"a|bc"_s;
        // The numeric table codes both a letter and "<" in a selection: "Ö<" becomes
        // "&#214;&#60;".
        QTest::newRow("numeric selection") << toCodes << int(NumericCodes) << u"[Ö<]"_s << u"|&#214;&#60;"_s;
        // Codes already in the selection stay as written, whether named, decimal or hexadecimal.
        // Only the bare "ö" and "&" are coded.
        QTest::newRow("selection holding codes to codes")
            << toCodes << int(HtmlCodes) << u"x [Sm&ouml;r &amp; bröd &#246; &#xF6;] y"_s
            << u"x |Sm&ouml;r &amp; br&ouml;d &#246; &#xF6; y"_s;
        // In a numeric selection only the bare "ä" and "&" are coded. The named "&auml;" and the
        // "&#38;" already there are kept.
        QTest::newRow("numeric selection holding codes")
            << toCodes << int(NumericCodes) << u"[&auml; &#38; ä &]"_s << u"|&auml; &#38; &#228; &#38;"_s;
        // Markup shown in the selection stays shown, as on the whole page:
        // made live, an unclosed <B> would turn the rest of the page bold.
        QTest::newRow("selection back to text, letters only")
            << toText << int(HtmlCodes) << u"a [&lt;B&gt;&auml; &amp;lt;&Aring; &quot;x&quot;] b"_s
            << u"a |&lt;B&gt;ä &amp;lt;Å &quot;x&quot; b"_s;
        // Decoding a numeric selection also keeps "&#60;", "&#62;", "&#38;" and "&#34;", and
        // decodes only "&#228;".
        QTest::newRow("numeric selection back, letters only")
            << toText << int(NumericCodes) << u"[&#60;B&#62;&#228; &#38; &#34;]"_s << u"|&#60;B&#62;ä &#38; &#34;"_s;
        // A code at position 0 of the document is decoded. "&amp;amp;" and "&lt;" stay, and the
        // caret stays at the end.
        QTest::newRow("whole document back, first character a match, markup codes kept")
            << toText << int(HtmlCodes) << u"&auml;x&amp;amp; &lt;|"_s << u"äx&amp;amp; &lt;|"_s;
        // Decoding the whole page with the numeric table keeps "&#38;#60;" and "&#34;" and decodes
        // only "&#229;".
        QTest::newRow("numeric back, markup codes kept")
            << toText << int(NumericCodes) << u"&#38;#60; &#229; &#34;|"_s << u"&#38;#60; å &#34;|"_s;
        // Closing the window converts nothing and the selection is left as it was.
        QTest::newRow("closed window converts nothing, selection kept")
            << toCodes << int(CloseWindow) << u"x [å] y"_s << u"x [å] y"_s;
    }

    void tableConversion()
    {
        QFETCH(QString, tool);
        QFETCH(int, answer);
        QFETCH(QString, before);
        QFETCH(QString, after);
        // setUp places the text and the caret or selection from the "|" and "[...]" marks.
        setUp(editor(), before);
        answerTableWindow(answer);
        run(tool);
        // Both the text and the resulting caret or selection are compared through the marks.
        QCOMPARE(marked(editor()), after);
        // Exactly one modal window was shown, the table window, identified by its title.
        QCOMPARE(m_doc.env()->modal->shown, QStringList{u"Välj teckentabell för konvertering"_s});
        // The selection must be visible again after the command.
        QCOMPARE(editor()->hideSelection(), false);
        // The table picked is stored as DialogAnswer. It is checked only when the window was not
        // simply closed.
        if (answer != CloseWindow)
            QCOMPARE(state().DialogAnswer, answer);
    }

    // Without a selection the whole page is converted and its markup stays:
    // tags, comments, entities and the quotes of attribute values as written,
    // the letters of the text converted, in one undo step.
    void wholePageKeepsItsMarkup_data()
    {
        // Each row picks a table and gives the codes that table uses for "é" and "å".
        QTest::addColumn<int>("table");
        QTest::addColumn<QString>("eAcute");
        QTest::addColumn<QString>("aRing");
        QTest::newRow("named codes") << int(HtmlCodes) << u"&eacute;"_s << u"&aring;"_s;
        QTest::newRow("numeric codes") << int(NumericCodes) << u"&#233;"_s << u"&#229;"_s;
    }

    void wholePageKeepsItsMarkup()
    {
        QFETCH(int, table);
        QFETCH(QString, eAcute);
        QFETCH(QString, aRing);
        // The page has a Swedish letter in a comment, inside an event attribute and inside an ALT
        // value, plus a bare "<", quotes and entities in the text. None of these may change.
        const QString page =
            u"<!DOCTYPE HTML>\n<HTML><HEAD><TITLE>Café</TITLE></HEAD>\n"
            u"<!-- é i en kommentar > kvar -->\n"
            u"<BODY ONLOAD=\"if (a>b) visa('é')\">\n"
            u"<P ALIGN=\"center\">Åsa &amp; Örjan: 1 < 2, \"citat\" &lt;B&gt; &nbsp;é</P>\n"
            u"<IMG SRC=\"bild.gif\" ALT=\"Vår é\">\n</BODY></HTML>|"_s;
        // The caret is at the end, so no selection exists and the whole page is converted.
        setUp(editor(), page);
        answerTableWindow(table);
        run(u"Övriga tecken till HTML"_s);
        // "%1" appears twice (the title's "Café" and the "é" after "&nbsp;"), "%2" is "Å" and "%3"
        // is "Ö". Everything else is the page as written, with the caret mark removed.
        const QString expected =
            u"<!DOCTYPE HTML>\n<HTML><HEAD><TITLE>Caf%1</TITLE></HEAD>\n"
            u"<!-- é i en kommentar > kvar -->\n"
            u"<BODY ONLOAD=\"if (a>b) visa('é')\">\n"
            u"<P ALIGN=\"center\">%2sa &amp; %3rjan: 1 < 2, \"citat\" &lt;B&gt; &nbsp;%1</P>\n"
            u"<IMG SRC=\"bild.gif\" ALT=\"Vår é\">\n</BODY></HTML>"_s.arg(
                eAcute, table == HtmlCodes ? u"&Aring;"_s : u"&#197;"_s,
                table == HtmlCodes ? u"&Ouml;"_s : u"&#214;"_s);
        QCOMPARE(editor()->text(), expected);
        // A single undo must bring back the original page.
        editor()->undo();
        // The expected text is the original page without its caret mark.
        QCOMPARE(editor()->text(), QString(page).remove(u'|'));
        // No undo step is left, so the whole conversion was one step.
        QVERIFY(!editor()->document()->isUndoAvailable());

        // And back: the letters come back, the markup codes stay codes.
        editor()->setText(QString());
        // A short page holding the table's code for "å" next to the markup codes.
        setUp(editor(), u"<P>"_s + aRing + u" &lt;B&gt; &amp; &quot;x&quot; &#60;|</P>"_s);
        answerTableWindow(table);
        run(u"HTML till övriga tecken"_s);
        // Only the letter is decoded. "&lt;", "&amp;", "&quot;" and "&#60;" stay codes, because
        // decoding them would turn them into live markup.
        QCOMPARE(editor()->text(), u"<P>å &lt;B&gt; &amp; &quot;x&quot; &#60;</P>"_s);
    }

    // A selection is the user's choice: the table applies in full there.
    void selectionConvertsMarkupCharacters()
    {
        // The whole paragraph content is selected, tags and all.
        setUp(editor(), u"<P>[<B>å & \"x\"</B>]</P>"_s);
        answerTableWindow(HtmlCodes);
        run(u"Övriga tecken till HTML"_s);
        // Inside a selection the table applies in full: tag brackets, "&" and quotes are coded
        // along with the letter.
        QCOMPARE(editor()->text(), u"<P>&lt;B&gt;&aring; &amp; &quot;x&quot;&lt;/B&gt;</P>"_s);
    }

    // A selection of codes goes to letters and back unchanged; its letters
    // are coded once.
    void selectionOfCodesBackAndForth_data()
    {
        QTest::addColumn<QString>("toCodes");
        QTest::addColumn<QString>("toLetters");
        QTest::addColumn<int>("table");
        QTest::addColumn<QString>("coded");
        QTest::addColumn<QString>("letters");
        // Each row names the coding tool, the decoding tool, the table window's answer and the two
        // forms of the same text.
        QTest::newRow("named table") << u"Övriga tecken till HTML"_s << u"HTML till övriga tecken"_s << int(HtmlCodes)
                                     << u"Sm&ouml;r &amp; br&ouml;d &eacute;"_s << u"Smör &amp; bröd é"_s;
        QTest::newRow("numeric table") << u"Övriga tecken till HTML"_s << u"HTML till övriga tecken"_s
                                       << int(NumericCodes) << u"Sm&#246;r &#38; br&#246;d"_s << u"Smör &#38; bröd"_s;
        // 0 means this pair of tools opens no table window.
        QTest::newRow("Swedish letters") << u"SveHTML"_s << u"HTMLSve"_s << 0 << u"Sm&ouml;r &amp; br&ouml;d"_s
                                         << u"Smör &amp; bröd"_s;
    }

    void selectionOfCodesBackAndForth()
    {
        QFETCH(QString, toCodes);
        QFETCH(QString, toLetters);
        QFETCH(int, table);
        QFETCH(QString, coded);
        QFETCH(QString, letters);
        // Each call starts from an empty editor and selects the given text inside a paragraph.
        const auto convert = [&](const QString &tool, const QString &selected) {
            editor()->setText(QString());
            setUp(editor(), u"<P>["_s + selected + u"]</P>"_s);
            if (table)
                answerTableWindow(table);
            run(tool);
            // Strips the 3 characters of "<P>" and the 4 of "</P>": 3 + 4 = 7 characters fewer
            // than the whole text.
            return editor()->text().mid(3, editor()->text().size() - 7);
        };
        // Coding text that is already coded changes nothing.
        QCOMPARE(convert(toCodes, coded), coded);
        // Decoding turns the letters back but keeps "&amp;" or "&#38;".
        QCOMPARE(convert(toLetters, coded), letters);
        // Coding the decoded letters gives the original coded text.
        QCOMPARE(convert(toCodes, letters), coded);
    }

    // SCRIPT and STYLE hold no character codes: a browser hands their text to
    // the script and the style sheet as it stands, and XMP shows it as it
    // stands. Both whole-page conversions leave them alone, both ways, to
    // where a browser ends them (a "</script>" inside "<!-- <script>" does
    // not), and convert the page's text, TEXTAREA and TITLE included.
    void scriptAndStyleLeftAlone_data()
    {
        QTest::addColumn<QString>("toCodes");
        QTest::addColumn<QString>("toLetters");
        QTest::addColumn<int>("table");
        QTest::addColumn<QStringList>("codes");   // the codes of "é", "å", "ö", "Å", "Ö"
        // The Swedish-letter tools leave "é" as it is, so its "code" in this row is the letter
        // itself.
        QTest::newRow("Swedish letters") << u"SveHTML"_s << u"HTMLSve"_s << 0
                                         << QStringList{u"é"_s, u"&aring;"_s, u"&ouml;"_s, u"&Aring;"_s, u"&Ouml;"_s};
        QTest::newRow("named table")
            << u"Övriga tecken till HTML"_s << u"HTML till övriga tecken"_s << int(HtmlCodes)
            << QStringList{u"&eacute;"_s, u"&aring;"_s, u"&ouml;"_s, u"&Aring;"_s, u"&Ouml;"_s};
        QTest::newRow("numeric table") << u"Övriga tecken till HTML"_s << u"HTML till övriga tecken"_s
                                       << int(NumericCodes)
                                       << QStringList{u"&#233;"_s, u"&#229;"_s, u"&#246;"_s, u"&#197;"_s, u"&#214;"_s};
    }

    void scriptAndStyleLeftAlone()
    {
        QFETCH(QString, toCodes);
        QFETCH(QString, toLetters);
        QFETCH(int, table);
        QFETCH(QStringList, codes);
        // "%1" to "%5" stand for é, å, ö, Å and Ö, in the title, the text and the TEXTAREA. The
        // STYLE, SCRIPT and XMP bodies hold letters and codes that must stay as written.
        // "</SCRIPTS>" does not end a script, while "</Script >" does.
        const QString page =
            u"<HTML><HEAD><TITLE>Caf%1 p%2 %3n</TITLE>\n"
            u"<STYLE TYPE=\"text/css\">\np:before { content: \"på é &auml; &#233;\" }\n</STYLE>\n"
            u"<script language=\"JavaScript\">\ndocument.title='Hej på dig, Café';\n"
            u"if (a<b && c) x='&ouml; &eacute; Ö';\n</script>\n"
            u"</HEAD><BODY>%4sa %1 <SCRIPT>var s=\"</SCRIPTS> ö\";</Script >%5l\n"
            u"<SCRIPT><!-- <script> s=\"ä &auml; &#228;\"; </script> t=\"ö &ouml;\"; --></SCRIPT>\n"
            u"<XMP>ä &auml; &#228; <b>ö</b></XMP><TEXTAREA>%4 <b>%3</b></TEXTAREA></BODY></HTML>"_s;
        // The page with letters in every placeholder.
        const QString letters = page.arg(u"é"_s, u"å"_s, u"ö"_s, u"Å"_s, u"Ö"_s);
        // The same page with that row's codes in every placeholder.
        const QString coded = page.arg(codes.at(0), codes.at(1), codes.at(2), codes.at(3), codes.at(4));

        setUp(editor(), letters);
        if (table)
            answerTableWindow(table);
        run(toCodes);
        // Only the placeholders changed.
        QCOMPARE(editor()->text(), coded);

        // The table window is answered again, because each command opens it anew.
        if (table)
            answerTableWindow(table);
        run(toLetters);
        // Decoding brings back exactly the page the test started with.
        QCOMPARE(editor()->text(), letters);
    }

    void markupOfAPage_data()
    {
        QTest::addColumn<QString>("text");
        // Each span is read back as text, and the spans are joined with "|" for comparison.
        QTest::addColumn<QString>("markup");   // the spans' text joined by "|"
        // Tags and comments are markup, and a ">" inside a comment does not end it.
        QTest::newRow("tags and comment") << u"a<B>b</B><!-- c > d -->e"_s << u"<B>|</B>|<!-- c > d -->"_s;
        // A ">" inside a quoted attribute value does not end the tag, whether the quotes are
        // double or single.
        QTest::newRow("quoted >") << u"<A TITLE=\"x>y\" HREF='p>q'>t"_s << u"<A TITLE=\"x>y\" HREF='p>q'>"_s;
        // A "<" that opens no tag, comment or declaration is text, so this row has no spans.
        QTest::newRow("a < that opens nothing is text") << u"1 < 2 <= 3 <"_s << QString();
        QTest::newRow("declaration and processing") << u"<!DOCTYPE x><?xml v?>"_s << u"<!DOCTYPE x>|<?xml v?>"_s;
        // A tag with no ">" runs to the end of the text.
        QTest::newRow("unclosed tag runs to the end") << u"a <P x"_s << u"<P x"_s;
        QTest::newRow("unclosed comment runs to the end") << u"a <!-- b <P> c"_s << u"<!-- b <P> c"_s;
        // A SCRIPT or STYLE gives three spans: start tag, body and end tag. The end tag may have a
        // space before ">".
        QTest::newRow("script and style content")
            << u"a<SCRIPT x=1>if (a<b) s='ö'</SCRIPT>b<style>p{}</STYLE >c"_s
            << u"<SCRIPT x=1>|if (a<b) s='ö'|</SCRIPT>|<style>|p{}|</STYLE >"_s;
        // "</scripts>" is not a script end tag, and "</script/>" is one.
        QTest::newRow("a script ends only at its own end tag")
            << u"<script>s='</scripts></b>'</script/>"_s << u"<script>|s='</scripts></b>'|</script/>"_s;
        // An empty script still yields an empty body span between its tags.
        QTest::newRow("empty script") << u"<SCRIPT></SCRIPT>ö"_s << u"<SCRIPT>|</SCRIPT>"_s;
        // An unclosed script's body runs to the end of the text.
        QTest::newRow("unclosed script runs to the end") << u"<SCRIPT>a<b"_s << u"<SCRIPT>|a<b"_s;
        // A "<script>" inside a comment opens no script, so the "ö" after the comment is text.
        QTest::newRow("scripts inside a comment are none") << u"<!-- <script> -->ö"_s << u"<!-- <script> -->"_s;
        // Inside a script, "<!-- <script>" keeps the next "</script>" from ending it. The script
        // ends at the "</script>" after "-->".
        QTest::newRow("a script's </script> inside <!-- <script> does not end it")
            << u"<script><!-- <script>a</script>ö --></script>ö"_s
            << u"<script>|<!-- <script>a</script>ö -->|</script>"_s;
        // An XMP body is a span, as written, while the bodies of TEXTAREA and TITLE are text, so
        // they yield no span and the "<b>" inside them counts as text.
        QTest::newRow("xmp content, textarea and title text")
            << u"<XMP><b>ö</b></XMP><TEXTAREA><b>ö</b></TEXTAREA><title><b></title>"_s
            << u"<XMP>|<b>ö</b>|</XMP>|<TEXTAREA>|</TEXTAREA>|<title>|</title>"_s;
    }

    void markupOfAPage()
    {
        QFETCH(QString, text);
        QFETCH(QString, markup);
        QStringList got;
        // Each span is a start offset and an end offset, where the end is one past the last
        // character, as used by mid(start, end - start).
        for (const auto &[start, end] : markupSpans(text))
            got << text.mid(start, end - start);
        QCOMPARE(got.join(u'|'), markup);
    }

    void missingTableFile()
    {
        // The working copy of the numeric table, the one the command reads.
        const QString num = AppPaths::path(u"sys/konvert_num.dat"_s);
        // With the file gone, picking the numeric table must end in the message below.
        QVERIFY(QFile::remove(num));
        setUp(editor(), u"a [ö] b"_s);
        answerTableWindow(NumericCodes);
        // The message includes the full path of the missing file.
        m_prompts->expect(u"Filen "_s + num + u" med teckentabellen saknas! Funktionen avbryts..."_s, Answer::OK,
                          u"Fil saknas"_s);
        run(u"Övriga tecken till HTML"_s);
        // This message is shown with the exclamation icon.
        QCOMPARE(m_prompts->shown.last().icon, MsgIcon::Exclamation);
        // The text is not converted, but the selection is still collapsed to a caret at its start.
        QCOMPARE(marked(editor()), u"a |ö b"_s);
        // The working copy is restored from the shipped one, so later tests find the table again.
        QVERIFY(QFile::copy(AppPaths::shippedDir() + u"/sys/konvert_num.dat"_s, num));
    }

    // A damaged table is told with what is wrong, and nothing is converted.
    void damagedTableFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("why");
        // Bytes written in UTF-16 form are refused, and the message says so.
        QTest::newRow("utf-16") << QByteArray("\xff\xfe\xd6\0=\0&\0", 8) << u"är sparad som UTF-16"_s;
        // A file whose lines all lack "=" or start with ";" yields no entries and is refused as
        // having no valid rows.
        QTest::newRow("no rows") << QByteArray("inget här\r\n; en kommentar=x\r\n") << u"innehåller inga giltiga rader."_s;
    }
    void damagedTableFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        const QString num = AppPaths::path(u"sys/konvert_num.dat"_s);
        {
            QFile f(num);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // All the bytes must be written, or the test does not check what the row intends.
            QCOMPARE(f.write(bytes), bytes.size());
        }
        setUp(editor(), u"a [ö] b"_s);
        answerTableWindow(NumericCodes);
        // The message is "Filen", the path and then the row's reason.
        m_prompts->expect(u"Filen "_s + num + u" "_s + why, Answer::OK, u"Teckentabellen kan inte läsas"_s);
        run(u"Övriga tecken till HTML"_s);
        // Nothing is converted, and the selection becomes a caret at its start, as when the file
        // is missing.
        QCOMPARE(marked(editor()), u"a |ö b"_s);
        // The damaged file is replaced by the shipped copy for the tests that follow.
        QVERIFY(QFile::remove(num));
        QVERIFY(QFile::copy(AppPaths::shippedDir() + u"/sys/konvert_num.dat"_s, num));
    }

    void swedishLetters_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // Only the selection is coded. The "ö" after it stays a letter.
        QTest::newRow("selection to codes") << u"SveHTML"_s << u"[Åsa äter] ö"_s << u"|&Aring;sa &auml;ter ö"_s;
        // Without a selection the whole document is coded, but only å, ä, ö, Å, Ä and Ö. "é" is
        // left as it is.
        QTest::newRow("whole document to codes") << u"SveHTML"_s << u"|åäöÅÄÖ é"_s
                                                 << u"|&aring;&auml;&ouml;&Aring;&Auml;&Ouml; é"_s;
        // Decoding matches letter case exactly, so "&ARING;" stays as written.
        QTest::newRow("back, exact case only") << u"HTMLSve"_s << u"&Aring; &ARING; &ouml;|"_s << u"Å &ARING; ö|"_s;
        // Only the selected "&auml;" is decoded. The one before the selection stays.
        QTest::newRow("back in the selection") << u"HTMLSve"_s << u"&auml; [&auml;]"_s << u"&auml; |ä"_s;
    }

    void swedishLetters()
    {
        QFETCH(QString, tool);
        QFETCH(QString, before);
        QFETCH(QString, after);
        // These tools open no table window, so no driver is needed.
        setUp(editor(), before);
        run(tool);
        QCOMPARE(marked(editor()), after);
    }

    // ---- the other transforms ----

    void removeAllTags_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // Tags are removed and a lone ">" stays as text.
        QTest::newRow("tags go, a stray > stays") << u"a<b>c</b> > d"_s << u"ac > d"_s;
        // An unclosed "<" keeps everything from it to the end.
        QTest::newRow("an unclosed < keeps the rest") << u"x<y"_s << u"x<y"_s;
        // After complete tags are removed, a later unclosed "<" still keeps the rest.
        QTest::newRow("unclosed after a tag") << u"<b>x</b> 1 < 2 och mer"_s << u"x 1 < 2 och mer"_s;
        // A "<" inside a tag does not start another tag. Everything up to the first ">" goes.
        QTest::newRow("a < inside a tag ends at its >") << u"<a<b>c"_s << u"c"_s;
        QTest::newRow("comment") << u"<!-- hej -->text"_s << u"text"_s;
        QTest::newRow("empty tag") << u"a<>b"_s << u"ab"_s;
        // A tag goes but the line breaks around it stay, so "<BR>" leaves no line break of its
        // own.
        QTest::newRow("line breaks kept") << u"<P>\nrad 1<BR>\nrad 2"_s << u"\nrad 1\nrad 2"_s;
        QTest::newRow("no tags") << u"bara text"_s << u"bara text"_s;
        // Empty text gives empty text.
        QTest::newRow("nothing") << u""_s << u""_s;
    }

    void removeAllTags()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        // stripHtmlTags works on a string alone, with no editor.
        QCOMPARE(stripHtmlTags(before), after);
    }

    void removeAllTagsInTheDocument_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("No keeps the document") << int(Answer::No);
        QTest::newRow("Yes removes the tags") << int(Answer::Yes);
    }

    void removeAllTagsInTheDocument()
    {
        QFETCH(int, answer);
        // The text ends in an unclosed "<I", which must survive the removal.
        const QString text = u"<B>fet</B> text > 3 <I"_s;
        // The caret is placed at the end with no selection, and the question is asked either way.
        setUp(editor(), text + u'|');
        m_prompts->expect(u"Denna funktion raderar alla HTML-koder från aktuellt dokument"_s, answer,
                          u"Radera alla HTML-koder"_s);
        run(u"Radera alla HTML-koder"_s);
        // The details of the question as shown: icon, buttons, default button and modality.
        const MessageRequest &asked = m_prompts->shown.last();
        QCOMPARE(asked.icon, MsgIcon::Question);
        QCOMPARE(asked.buttons, MsgButtons::YesNo);
        // No is the default button, so pressing Enter keeps the document.
        QCOMPARE(asked.defaultButton, int(Answer::No));
        QVERIFY(asked.systemModal);
        // It is one undo step, and the question says so.
        QVERIFY(asked.text.contains(u"Du kan ångra funktionen i ett steg med Ångra."_s));
        QVERIFY(!asked.text.contains(u"kan inte ångras"_s));
        // The answer given is stored as DialogAnswer.
        QCOMPARE(state().DialogAnswer, answer);
        // Answering No leaves the text unchanged.
        if (answer == Answer::No) {
            QCOMPARE(editor()->text(), text);
            return;
        }
        // The tags are gone. "> 3" and the unclosed "<I" stay as text.
        QCOMPARE(editor()->text(), u"fet text > 3 <I"_s);
        // 15 is the length of "fet text > 3 <I", and every character gets the mark ".".
        QCOMPARE(colourMask(editor(), 0), QString(15, u'.'));   // all black
        // One undo restores the document with its tags.
        editor()->document()->undo();
        QCOMPARE(editor()->text(), text);
    }

    void caseOfTheSelection_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // Lower case turns Swedish capitals into their small letters inside the selection, and the
        // selection stays in place.
        QTest::newRow("lower, Swedish letters") << u"Gemener"_s << u"x [ÅÄÖ ABC] y"_s << u"x [åäö abc] y"_s;
        // Upper case changes tag names too: "<b>" becomes "<B>".
        QTest::newRow("upper") << u"Versaler"_s << u"[<b>åäö</b>]"_s << u"[<B>ÅÄÖ</B>]"_s;
        // "ß" grows to "SS", and the selection grows to cover the longer text.
        QTest::newRow("upper that grows") << u"Versaler"_s << u"a [straße] b"_s << u"a [STRASSE] b"_s;
        // A letter's code changes with the letter; "&ARING;" would name nothing
        // and "&LT;B&GT;" would show as text.
        QTest::newRow("upper, named codes")
            << u"Versaler"_s << u"[&aring; &lt;b&gt; a&amp;b]"_s << u"[&Aring; &lt;B&gt; A&amp;B]"_s;
        // A hexadecimal code follows its letter while keeping the case of its digits: "&#xe5;"
        // becomes "&#xc5;", and "&#229;" becomes "&#197;".
        QTest::newRow("upper, numeric codes")
            << u"Versaler"_s << u"[x&#xe5;y &#229;z]"_s << u"[X&#xc5;Y &#197;Z]"_s;
        // Lower case keeps the "X" of "&#X" and the upper-case digits: "&#XC5;" becomes "&#XE5;",
        // and "&#XE5;", already small "å", stays.
        QTest::newRow("lower, codes") << u"Gemener"_s << u"[&Aring;B &Ouml;&#XE5;C &#XC5;]"_s
                                      << u"[&aring;b &ouml;&#XE5;c &#XE5;]"_s;
        // An "&" that starts no known code is text, so the letters after it change case. "&aring"
        // without ";" still becomes "&Aring".
        QTest::newRow("an ampersand that starts no code")
            << u"Versaler"_s << u"[a & b; &x y; &aring]"_s << u"[A & B; &X Y; &Aring]"_s;
        // A reference the selection only touches is read whole, as the browser reads it.
        QTest::newRow("a reference partly selected") << u"Versaler"_s << u"p&[aring];l"_s << u"p&[aring];l"_s;
        // Only "p" changes. The partly selected reference after it stays.
        QTest::newRow("a reference's start selected") << u"Versaler"_s << u"[p&ar]ing;l"_s << u"[P&ar]ing;l"_s;
        // Only the "L" after the reference changes.
        QTest::newRow("a reference's end selected") << u"Gemener"_s << u"P&Au[ml;L]"_s << u"P&Au[ml;l]"_s;
        // References that lie wholly inside the selection change with their letters.
        QTest::newRow("a reference whole at the selection's edges")
            << u"Gemener"_s << u"X[&Auml;Y&Ouml;]Z"_s << u"X[&auml;y&ouml;]Z"_s;
        // A browser reads "&nbsp", "&auml", "&#229" and "&#xe5" without ";", and "&not" at the
        // start of "&notit;", so only the text after the read name changes case.
        QTest::newRow("references a browser reads without ;")
            << u"Versaler"_s << u"[a&nbsp b &auml &auml;x &notit; &#229 &#xe5 &aumlx]"_s
            << u"[A&nbsp B &Auml &Auml;X &notIT; &#197 &#xc5 &AumlX]"_s;
        // "&Yuml" is no name: the upper-case one is read only with its ";".
        QTest::newRow("a name read only with ;")
            << u"Versaler"_s << u"[&yuml &yuml;]"_s << u"[&Yuml; &Yuml;]"_s;
        // The names of other letters get their lower-case form, whether or not they end in ";".
        QTest::newRow("names of other letters, lower")
            << u"Gemener"_s << u"[&ETH; &THORN &AElig; &OElig; &Scaron; &Alpha; &Sigma; &Ccaron;]"_s
            << u"[&eth; &thorn &aelig; &oelig; &scaron; &alpha; &sigma; &ccaron;]"_s;
        // A letter with several names takes one a browser reads as its other case.
        QTest::newRow("a letter of several names")
            << u"Versaler"_s << u"[&sigmaf; &epsiv; &micro;]"_s << u"[&Sigma; &Epsilon; &Mu;]"_s;
        // Decimal and hexadecimal codes of other letters get the code of their other case, and
        // leading zeros and the "x" stay as written.
        QTest::newRow("numbers of other letters")
            << u"Versaler"_s << u"[&#154; &#255; &#x101; &#x00e5 &#0229;]"_s
            << u"[&#352; &#376; &#x100; &#x00c5 &#0197;]"_s;
        // Codes of characters with no other case are left as written.
        QTest::newRow("codes without a case pair")
            << u"Versaler"_s << u"[&amp; &nbsp; &copy; &#38; &#8364; &#x20AC; &#0; &imath; &hearts;]"_s
            << u"[&amp; &nbsp; &copy; &#38; &#8364; &#x20AC; &#0; &imath; &hearts;]"_s;
        // In an attribute value "&aumlx" is text, as a browser reads it there.
        QTest::newRow("codes in a value")
            << u"Versaler"_s << u"[<img alt=\"b&aring;t &auml;r\" title=&aumlx>]"_s
            << u"[<IMG ALT=\"B&Aring;T &Auml;R\" TITLE=&AUMLX>]"_s;
        // XMP shows its "&aring;" as written, so its letters are text.
        QTest::newRow("a code shown as text") << u"Versaler"_s << u"[<xmp>&aring;</xmp>]"_s
                                              << u"[<XMP>&ARING;</XMP>]"_s;
        // Addresses keep their case: a server that tells cases apart finds the file only so.
        QTest::newRow("a link's address")
            << u"Versaler"_s << u"[Se <a href=\"Bilder/Sida.htm\">vår sida</a> nu]"_s
            << u"[SE <A HREF=\"Bilder/Sida.htm\">VÅR SIDA</A> NU]"_s;
        // SRC, LOWSRC and DYNSRC keep their case, while ALT and the tag and attribute names are
        // lower-cased.
        QTest::newRow("picture addresses, lower")
            << u"Gemener"_s << u"[<IMG SRC='Bild.GIF' ALT=\"En Bild\" LOWSRC=Liten.GIF DYNSRC=\"Film.AVI\">]"_s
            << u"[<img src='Bild.GIF' alt=\"en bild\" lowsrc=Liten.GIF dynsrc=\"Film.AVI\">]"_s;
        // Each address-holding attribute keeps its value while its name is upper-cased.
        QTest::newRow("every kind of address")
            << u"Versaler"_s
            << u"[<form action=Skicka.asp><body background=\"Bg.gif\"><object data=\"F.mov\" codebase=\"Kod/\" "
               "classid=\"Cl.class\"><q cite=\"Ref.htm\"><img usemap=\"#Karta\" longdesc=L.htm>"
               "<video poster=\"P.jpg\"><applet code=\"A.class\" archive=\"A.jar\">]"_s
            << u"[<FORM ACTION=Skicka.asp><BODY BACKGROUND=\"Bg.gif\"><OBJECT DATA=\"F.mov\" CODEBASE=\"Kod/\" "
               "CLASSID=\"Cl.class\"><Q CITE=\"Ref.htm\"><IMG USEMAP=\"#Karta\" LONGDESC=L.htm>"
               "<VIDEO POSTER=\"P.jpg\"><APPLET CODE=\"A.class\" ARCHIVE=\"A.jar\">]"_s;
        // A selection that starts inside an address leaves the address alone and changes only the
        // text after it.
        QTest::newRow("selection starting inside an address")
            << u"Versaler"_s << u"<a href=\"Bil[der/Sida.htm\">vår] sida</a>"_s
            << u"<a href=\"Bil[der/Sida.htm\">VÅR] sida</a>"_s;
        // A selection that ends inside an address changes what comes before it, and the address
        // stays.
        QTest::newRow("selection ending inside an address")
            << u"Versaler"_s << u"[x <img src=\"Bi]ld.gif\">"_s << u"[X <IMG SRC=\"Bi]ld.gif\">"_s;
        // "href=" in ordinary text is not an attribute, so all of it is upper-cased.
        QTest::newRow("an address in the text is text")
            << u"Versaler"_s << u"[se href=bild.gif]"_s << u"[SE HREF=BILD.GIF]"_s;
        // Read by a script or sent to a server, never shown: a letter of
        // it changed is another value ("Bilder/Rulle2.gif" not found).
        QTest::newRow("an option's value")
            << u"Versaler"_s << u"[<option value=\"Bilder/Rulle2.gif\">Rulle tv&aring;</option>]"_s
            << u"[<OPTION VALUE=\"Bilder/Rulle2.gif\">RULLE TV&Aring;</OPTION>]"_s;
        // Hidden, checkbox and radio values keep their case. A text field's value and the value of
        // an INPUT without TYPE are shown, so they are lower-cased.
        QTest::newRow("values a form sends, lower")
            << u"Gemener"_s
            << u"[<INPUT TYPE=Hidden NAME=Steg VALUE=\"Steg2\"><INPUT TYPE=\"CHECKBOX\" VALUE=Ja>"
               "<INPUT TYPE=radio VALUE='&Aring;sa'><INPUT TYPE=\"Text\" VALUE=\"Ditt Namn\"><INPUT VALUE=\"Ort\">]"_s
            << u"[<input type=hidden name=Steg value=\"Steg2\"><input type=\"checkbox\" value=Ja>"
               "<input type=radio value='&Aring;sa'><input type=\"text\" value=\"ditt namn\"><input value=\"ort\">]"_s;
        // Of a TYPE written twice the browser takes the first: a text field, shown.
        QTest::newRow("a field's type written twice")
            << u"Versaler"_s << u"[<input type=\"text\" type=\"hidden\" value=\"Abc\">]"_s
            << u"[<INPUT TYPE=\"TEXT\" TYPE=\"HIDDEN\" VALUE=\"ABC\">]"_s;
        // A server directive stays as written while the text around it changes.
        QTest::newRow("a server include")
            << u"Versaler"_s << u"[Meny: <!--#include file=\"meny.inc\"--> och text]"_s
            << u"[MENY: <!--#include file=\"meny.inc\"--> OCH TEXT]"_s;
        // A selection inside a directive changes nothing.
        QTest::newRow("a selection within a server include")
            << u"Versaler"_s << u"<!--#include file=\"[meny].inc\"-->"_s << u"<!--#include file=\"[meny].inc\"-->"_s;
        // Ordinary comments are text, including "<!-- #include" with a space after "<!--".
        QTest::newRow("a comment is text")
            << u"Versaler"_s << u"[<!-- Meny &ouml;verst --><!-- #include file=\"x.inc\" -->]"_s
            << u"[<!-- MENY &Ouml;VERST --><!-- #INCLUDE FILE=\"X.INC\" -->]"_s;
        // SVG shapes kept in a file of their own, to be included into a page's SVG.
        QTest::newRow("references in any attribute")
            << u"Versaler"_s
            << u"[<rect fill=\"url(#Grad1) Red\" clip-path=\"url('#Klipp')\" stroke=\"Navy\">"
               "<use xlink:href=\"#Prick\" xlink:title=\"En prick\">]"_s
            << u"[<RECT FILL=\"url(#Grad1) RED\" CLIP-PATH=\"url('#Klipp')\" STROKE=\"NAVY\">"
               "<USE XLINK:HREF=\"#Prick\" XLINK:TITLE=\"EN PRICK\">]"_s;
        // Inside SVG only names and text change. MathML attribute values stay as well.
        QTest::newRow("within SVG every value as written")
            << u"Versaler"_s
            << u"[<svg viewBox=\"0 0 9 9\"><path d=\"m1 1 l5 0 z\" stroke-linecap=\"round\"/>"
               "<text x=\"1\">Hej</text></svg> Text <math><mi mathvariant=\"bold\">x</mi></math>]"_s
            << u"[<SVG VIEWBOX=\"0 0 9 9\"><PATH D=\"m1 1 l5 0 z\" STROKE-LINECAP=\"round\"/>"
               "<TEXT X=\"1\">HEJ</TEXT></SVG> TEXT <MATH><MI MATHVARIANT=\"bold\">X</MI></MATH>]"_s;
        // Values after the end of an SVG, and after an "<svg/>", are treated normally again.
        QTest::newRow("values after an SVG")
            << u"Versaler"_s << u"<svg><circle r=\"1\"/></svg><svg/>[<img alt=\"Bild\" title=\"En\">]"_s
            << u"<svg><circle r=\"1\"/></svg><svg/>[<IMG ALT=\"BILD\" TITLE=\"EN\">]"_s;
        // The address reads "Båt.gif": in it the coded letter stays too.
        QTest::newRow("a coded letter in an address")
            << u"Versaler"_s
            << u"[<p style=\"background:url(B&aring;t.gif)\" title=\"B&aring;t\">"
               "<meta http-equiv=\"refresh\" content=\"0; url=B&aring;t.htm\">]"_s
            << u"[<P STYLE=\"BACKGROUND:url(B&aring;t.gif)\" TITLE=\"B&Aring;T\">"
               "<META HTTP-EQUIV=\"REFRESH\" CONTENT=\"0; url=B&aring;t.htm\">]"_s;
        // Around an unselected-case code, each "ß" still grows to "SS" and "&szlig;" stays.
        QTest::newRow("code that grows beside one")
            << u"Versaler"_s << u"[ß&szlig;ß]"_s << u"[SS&szlig;SS]"_s;
    }

    void caseOfTheSelection()
    {
        QFETCH(QString, tool);
        QFETCH(QString, before);
        QFETCH(QString, after);
        setUp(editor(), before);
        run(tool);
        QCOMPARE(marked(editor()), after);
    }

    // A whole page in upper (lower) case, read back as a browser matches
    // it: every fragment still finds its ID or anchor, a map its NAME, a
    // label its element, a link its frame, a class its style, and every
    // address (a STYLE's url(), a refresh's) loads the same file; the text
    // the reader sees has changed.
    void caseKeepsWhatABrowserMatches_data()
    {
        // Each row holds the tool, the page and the expected page after the whole page is selected
        // and changed.
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("after");
        // The fragment keeps "topp" exactly, so it still finds its ID.
        QTest::newRow("an in-page link")
            << u"Versaler"_s << u"<p id=\"topp\">Överst</p>\n<a href=\"#topp\">upp</a>"_s
            << u"<P ID=\"topp\">ÖVERST</P>\n<A HREF=\"#topp\">UPP</A>"_s;
        QTest::newRow("a named anchor, lower")
            << u"Gemener"_s << u"<A NAME=Mitten>Här</A> <A HREF='#Mitten'>Dit</A>"_s
            << u"<a name=Mitten>här</a> <a href='#Mitten'>dit</a>"_s;
        QTest::newRow("an image map")
            << u"Versaler"_s
            << u"<img src=\"Karta.gif\" usemap=\"#karta\"><map name=\"karta\"><area shape=\"rect\" "
               "coords=\"0,0,9,9\" href=\"Sida.htm\" alt=\"Sida\"></map>"_s
            << u"<IMG SRC=\"Karta.gif\" USEMAP=\"#karta\"><MAP NAME=\"karta\"><AREA SHAPE=\"RECT\" "
               "COORDS=\"0,0,9,9\" HREF=\"Sida.htm\" ALT=\"SIDA\"></MAP>"_s;
        // The url() inside STYLE keeps its case, while the rest of the STYLE value is upper-cased.
        QTest::newRow("a picture in a STYLE")
            << u"Versaler"_s << u"<body style=\"background:url(Bilder/Bg.gif)\">Text</body>"_s
            << u"<BODY STYLE=\"BACKGROUND:url(Bilder/Bg.gif)\">TEXT</BODY>"_s;
        // The same for a quoted url() with a space. The CSS words around it are lower-cased.
        QTest::newRow("a quoted picture in a STYLE, lower")
            << u"Gemener"_s << u"<DIV STYLE='Color:Red; Background: URL(\"Bilder/Bg Ett.gif\") No-Repeat'>X</DIV>"_s
            << u"<div style='color:red; background: URL(\"Bilder/Bg Ett.gif\") no-repeat'>x</div>"_s;
        // CONTENT of a refresh keeps the address after "url=".
        QTest::newRow("a refresh")
            << u"Versaler"_s << u"<meta http-equiv=\"refresh\" content=\"30; url=Sida.htm\">"_s
            << u"<META HTTP-EQUIV=\"REFRESH\" CONTENT=\"30; url=Sida.htm\">"_s;
        QTest::newRow("a refresh, content first, lower")
            << u"Gemener"_s << u"<META CONTENT=\"5;URL='Ny/Sida.htm'\" HTTP-EQUIV=Refresh>"_s
            << u"<meta content=\"5;URL='Ny/Sida.htm'\" http-equiv=refresh>"_s;
        // A CONTENT that is not a refresh is shown text, so it is upper-cased.
        QTest::newRow("content that is no refresh")
            << u"Versaler"_s << u"<meta name=\"keywords\" content=\"båt, hav\">"_s
            << u"<META NAME=\"keywords\" CONTENT=\"BÅT, HAV\">"_s;
        // The class name keeps its case so that the style block still names it.
        QTest::newRow("a class and its style block")
            << u"Versaler"_s
            << u"<style>.nav { color: red } #topp { margin: 0 }</style><p class=\"nav\" id=\"topp\">Meny</p>"_s
            << u"<STYLE>.nav { color: red } #topp { margin: 0 }</STYLE><P CLASS=\"nav\" ID=\"topp\">MENY</P>"_s;
        // FOR keeps its case so the label still finds its field. TYPE is upper-cased.
        QTest::newRow("a label")
            << u"Versaler"_s << u"<label for=\"f1\">Namn</label><input id=\"f1\" name=\"namn\" type=\"text\">"_s
            << u"<LABEL FOR=\"f1\">NAMN</LABEL><INPUT ID=\"f1\" NAME=\"namn\" TYPE=\"TEXT\">"_s;
        // TARGET keeps its case so the link still finds the frame's NAME.
        QTest::newRow("a link into a frame")
            << u"Versaler"_s
            << u"<frameset cols=\"20%,*\"><frame src=\"Meny.htm\" name=\"Huvud\"></frameset>"
               "<a href=\"Sida2.htm\" target=\"Huvud\">Nästa</a>"_s
            << u"<FRAMESET COLS=\"20%,*\"><FRAME SRC=\"Meny.htm\" NAME=\"Huvud\"></FRAMESET>"
               "<A HREF=\"Sida2.htm\" TARGET=\"Huvud\">NÄSTA</A>"_s;
        QTest::newRow("all of them in one page")
            << u"Versaler"_s
            << u"<html><head><meta http-equiv=\"refresh\" content=\"30; url=Sida.htm\"></head>\n"
               "<body style=\"background:url(Bilder/Bg.gif)\">\n<p id=\"topp\" class=\"nav\">Överst</p>\n"
               "<img src=\"Karta.gif\" usemap=\"#karta\"><map name=\"karta\"></map>\n"
               "<label for=\"f1\">Namn</label> <input id=\"f1\">\n<a href=\"#topp\">Upp</a>\n</body></html>"_s
            << u"<HTML><HEAD><META HTTP-EQUIV=\"REFRESH\" CONTENT=\"30; url=Sida.htm\"></HEAD>\n"
               "<BODY STYLE=\"BACKGROUND:url(Bilder/Bg.gif)\">\n<P ID=\"topp\" CLASS=\"nav\">ÖVERST</P>\n"
               "<IMG SRC=\"Karta.gif\" USEMAP=\"#karta\"><MAP NAME=\"karta\"></MAP>\n"
               "<LABEL FOR=\"f1\">NAMN</LABEL> <INPUT ID=\"f1\">\n<A HREF=\"#topp\">UPP</A>\n</BODY></HTML>"_s;
    }

    void caseKeepsWhatABrowserMatches()
    {
        QFETCH(QString, tool);
        QFETCH(QString, page);
        QFETCH(QString, after);
        // The page as given must already have every pointer matched, so a mismatch afterwards
        // comes from the command.
        const CaseMatches before = caseMatches(page);
        QCOMPARE(before.unmatched, QStringList());
        // The whole page is selected, because the case tools refuse to work without a selection.
        setUp(editor(), u'[' + page + u']');
        run(tool);
        QCOMPARE(editor()->text(), after);
        const CaseMatches now = caseMatches(after);
        QCOMPARE(now.unmatched, QStringList());
        // The same addresses, in the same order, with the same letter case.
        QCOMPARE(now.addresses, before.addresses);
        const QString seen = BrowserReading::readText(page);
        // The text a browser shows has changed as a whole to the tool's case.
        QCOMPARE(BrowserReading::readText(after), tool == u"Versaler"_s ? seen.toUpper() : seen.toLower());
    }

    // A whole page in upper (lower) case, read back as a browser runs and
    // shows it: its scripts, and the values of its event attributes, are
    // as they were, byte for byte; so is what a server or a script reads
    // (a server's directives, the values of options and hidden fields,
    // inline SVG), and every SVG reference still finds its element; the
    // text it shows, with the letters its character codes stand for, is
    // the text it showed in the other case.
    void caseKeepsScriptsAndTurnsCodedLetters_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("after");
        // A page with a script, event attributes, an ID and coded letters in the title and text.
        const QString scripted =
            u"<html><head><title>Svar p&aring; fr&aring;gan</title>\n"
            "<script type=\"text/javascript\">\nfunction visa() {\n"
            "  document.getElementById('Svar').innerHTML = 'R&auml;tt, Åsa!';\n}\n</script>\n</head>\n"
            "<body onload=\"visa()\">\n<p id=\"Svar\">Vem &auml;r &aring;sa?</p>\n"
            "<img src=\"Bilder/Rulle1.gif\" onmouseover=\"this.src='Bilder/Rulle2.gif'\" "
            "onMouseOut=this.src='Bilder/Rulle1.gif' alt=\"Rulle\">\n"
            "<a href=\"#\" ONCLICK=\"return Visa('Svar')\">&Ouml;rebro</a>\n</body></html>"_s;
        QTest::newRow("a script and event attributes, upper")
            << u"Versaler"_s << scripted
            << u"<HTML><HEAD><TITLE>SVAR P&Aring; FR&Aring;GAN</TITLE>\n"
               "<SCRIPT TYPE=\"TEXT/JAVASCRIPT\">\nfunction visa() {\n"
               "  document.getElementById('Svar').innerHTML = 'R&auml;tt, Åsa!';\n}\n</SCRIPT>\n</HEAD>\n"
               "<BODY ONLOAD=\"visa()\">\n<P ID=\"Svar\">VEM &Auml;R &Aring;SA?</P>\n"
               "<IMG SRC=\"Bilder/Rulle1.gif\" ONMOUSEOVER=\"this.src='Bilder/Rulle2.gif'\" "
               "ONMOUSEOUT=this.src='Bilder/Rulle1.gif' ALT=\"RULLE\">\n"
               "<A HREF=\"#\" ONCLICK=\"return Visa('Svar')\">&Ouml;REBRO</A>\n</BODY></HTML>"_s;
        QTest::newRow("a script and event attributes, lower")
            << u"Gemener"_s << scripted
            << u"<html><head><title>svar p&aring; fr&aring;gan</title>\n"
               "<script type=\"text/javascript\">\nfunction visa() {\n"
               "  document.getElementById('Svar').innerHTML = 'R&auml;tt, Åsa!';\n}\n</script>\n</head>\n"
               "<body onload=\"visa()\">\n<p id=\"Svar\">vem &auml;r &aring;sa?</p>\n"
               "<img src=\"Bilder/Rulle1.gif\" onmouseover=\"this.src='Bilder/Rulle2.gif'\" "
               "onmouseout=this.src='Bilder/Rulle1.gif' alt=\"rulle\">\n"
               "<a href=\"#\" onclick=\"return Visa('Svar')\">&ouml;rebro</a>\n</body></html>"_s;
        // Named codes of letters follow their letter to the upper-case name: "&aring;" becomes
        // "&Aring;" and "&thorn;" becomes "&THORN;".
        QTest::newRow("named codes of letters, upper")
            << u"Versaler"_s
            << u"<p>&aring;sa &Ouml;rebro &eacute;t&eacute; &aelig;r&oslash; &thorn;&auml;\n&uuml;ber</p>"_s
            << u"<P>&Aring;SA &Ouml;REBRO &Eacute;T&Eacute; &AElig;R&Oslash; &THORN;&Auml;\n&Uuml;BER</P>"_s;
        QTest::newRow("named codes of letters, lower")
            << u"Gemener"_s << u"<P>&Aring;SA &ouml;REBRO &Eacute;T&Eacute; &AElig;R&Oslash; &THORN;&Auml;</P>"_s
            << u"<p>&aring;sa &ouml;rebro &eacute;t&eacute; &aelig;r&oslash; &thorn;&auml;</p>"_s;
        // Numeric codes change to the other case's code point, keeping "x" or "X", the case of the
        // digits and any missing ";".
        QTest::newRow("numeric codes of letters, upper")
            << u"Versaler"_s << u"<p>&#229;sa &#xF6;l &#xe4;ng &#228 &#x00e9;</p>"_s
            << u"<P>&#197;SA &#xD6;L &#xc4;NG &#196 &#x00c9;</P>"_s;
        QTest::newRow("numeric codes of letters, lower")
            << u"Gemener"_s << u"<P>&#197;SA &#XD6;L &#x00C4;NG &#214</P>"_s
            << u"<p>&#229;sa &#XF6;l &#x00E4;ng &#246</p>"_s;
        // Codes with no case pair stay. "&lt;b&gt;" keeps its names while the "b" between them is
        // text and becomes "B".
        QTest::newRow("codes without a case pair, upper")
            << u"Versaler"_s << u"<p>Fisk &amp; chips&nbsp;&copy; &#38; &#8364; &lt;b&gt; &#8482;</p>"_s
            << u"<P>FISK &amp; CHIPS&nbsp;&copy; &#38; &#8364; &lt;B&gt; &#8482;</P>"_s;
        // Lower case leaves "&szlig;" and "&AMP;" as written.
        QTest::newRow("codes without a case pair, lower")
            << u"Gemener"_s << u"<P>GATA &szlig; &AMP; &amp; &copy; &#8364;</P>"_s
            << u"<p>gata &szlig; &AMP; &amp; &copy; &#8364;</p>"_s;
        // SRC keeps "&aring;", ALT and TITLE change their codes, and the VALUE of a button is
        // upper-cased. The onclick value stays as written.
        QTest::newRow("codes in the values shown")
            << u"Versaler"_s
            << u"<img src=\"B&aring;t.gif\" alt=\"En b&aring;t &auml;r h&auml;r\" title=&aumlx>"
               "<input type=\"button\" value=\"&Ouml;ppna\" onclick=\"visa('&ouml;')\">"_s
            << u"<IMG SRC=\"B&aring;t.gif\" ALT=\"EN B&Aring;T &Auml;R H&Auml;R\" TITLE=&AUMLX>"
               "<INPUT TYPE=\"BUTTON\" VALUE=\"&Ouml;PPNA\" ONCLICK=\"visa('&ouml;')\">"_s;
        // The script loads the chosen option's value as a picture; the
        // server compares the fields' values by their letters.
        const QString options =
            u"<form action=\"Svar.asp\">\n<select name=\"bild\" onchange=\"document.images.Rulle.src=this.value\">\n"
            "<option value=\"Bilder/Rulle1.gif\" selected>Rulle ett</option>\n"
            "<option value=\"Bilder/Rulle2.gif\">Rulle tv&aring;</option>\n"
            "<option value=Bilder/R&aring;tt.gif>R&aring;tt</option>\n</select>\n"
            "<img name=\"Rulle\" src=\"Bilder/Rulle1.gif\" alt=\"Vald bild\">\n"
            "<input type=\"hidden\" name=\"steg\" value=\"Steg2\">\n"
            "<input type=\"checkbox\" name=\"nyhet\" value=\"Ja\">Nyheter\n"
            "<input type=\"radio\" name=\"svar\" value=\"&Aring;sa\">&Aring;sa\n"
            "<input type=\"text\" name=\"namn\" value=\"Ditt namn\">\n"
            "<input type=\"submit\" value=\"Skicka\">\n</form>"_s;
        QTest::newRow("options a script loads and fields a server reads, upper")
            << u"Versaler"_s << options
            << u"<FORM ACTION=\"Svar.asp\">\n<SELECT NAME=\"bild\" ONCHANGE=\"document.images.Rulle.src=this.value\">\n"
               "<OPTION VALUE=\"Bilder/Rulle1.gif\" SELECTED>RULLE ETT</OPTION>\n"
               "<OPTION VALUE=\"Bilder/Rulle2.gif\">RULLE TV&Aring;</OPTION>\n"
               "<OPTION VALUE=Bilder/R&aring;tt.gif>R&Aring;TT</OPTION>\n</SELECT>\n"
               "<IMG NAME=\"Rulle\" SRC=\"Bilder/Rulle1.gif\" ALT=\"VALD BILD\">\n"
               "<INPUT TYPE=\"HIDDEN\" NAME=\"steg\" VALUE=\"Steg2\">\n"
               "<INPUT TYPE=\"CHECKBOX\" NAME=\"nyhet\" VALUE=\"Ja\">NYHETER\n"
               "<INPUT TYPE=\"RADIO\" NAME=\"svar\" VALUE=\"&Aring;sa\">&Aring;SA\n"
               "<INPUT TYPE=\"TEXT\" NAME=\"namn\" VALUE=\"DITT NAMN\">\n"
               "<INPUT TYPE=\"SUBMIT\" VALUE=\"SKICKA\">\n</FORM>"_s;
        QTest::newRow("options and fields written in capitals, lower")
            << u"Gemener"_s
            << u"<SELECT NAME=Lista><OPTION VALUE=\"SV\">SVENSKA<OPTION VALUE='En'>ENGELSKA</SELECT>"
               "<INPUT TYPE=Hidden VALUE=\"ID-42\"><INPUT VALUE=\"SKRIV H&Auml;R\">"_s
            << u"<select name=Lista><option value=\"SV\">svenska<option value='En'>engelska</select>"
               "<input type=hidden value=\"ID-42\"><input value=\"skriv h&auml;r\">"_s;
        // What "Infoga fil" writes, beside the other directives a server
        // reads; a comment of the page's own is its text.
        const QString included = u"<html><body>\n"_s + includeDirective(u"/site/Delar/meny.inc"_s)
                                 + u"<!--#include virtual=\"/Delar/Fot.inc\" -->\n"
                                   "<!--#config timefmt=\"%Y-%m-%d\" --><p>Uppdaterad <!--#echo var=\"LAST_MODIFIED\" --></p>\n"
                                   "<!-- Meny &ouml;verst -->\n</body></html>"_s;
        QTest::newRow("server includes, upper")
            << u"Versaler"_s << included
            << u"<HTML><BODY>\n<!--#include file=\"meny.inc\"-->\n<!--#include virtual=\"/Delar/Fot.inc\" -->\n"
               "<!--#config timefmt=\"%Y-%m-%d\" --><P>UPPDATERAD <!--#echo var=\"LAST_MODIFIED\" --></P>\n"
               "<!-- MENY &Ouml;VERST -->\n</BODY></HTML>"_s;
        QTest::newRow("server includes written in capitals, lower")
            << u"Gemener"_s << u"<P>MENY: <!--#INCLUDE FILE=\"MENY.INC\"--> SLUT</P>"_s
            << u"<p>meny: <!--#INCLUDE FILE=\"MENY.INC\"--> slut</p>"_s;
        // Inline SVG with IDs, url(#...) references and both xlink:href and href uses, followed by
        // ordinary text.
        const QString svg =
            u"<p>Figur</p>\n<svg width=\"120\" height=\"60\" viewBox=\"0 0 120 60\" "
            "xmlns:xlink=\"http://www.w3.org/1999/xlink\" preserveAspectRatio=\"xMidYMid meet\">\n"
            "<defs><linearGradient id=\"Grad1\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" x2=\"120\">"
            "<stop offset=\"0\" stop-color=\"Gold\"/><stop offset=\"1\" stop-color=\"Red\"/></linearGradient>\n"
            "<clipPath id=\"Klipp\"><rect width=\"60\" height=\"60\"/></clipPath>\n"
            "<circle id=\"Prick\" r=\"4\"/></defs>\n"
            "<ellipse cx=\"60\" cy=\"30\" rx=\"50\" ry=\"25\" fill=\"url(#Grad1)\" clip-path=\"url(#Klipp)\"/>\n"
            "<path d=\"M10 50 l20 -20 h30 z\" stroke=\"Navy\" fill=\"none\"/>\n"
            "<use xlink:href=\"#Prick\" x=\"100\" y=\"10\"/><use href=\"#Prick\" x=\"110\" y=\"10\"/>\n"
            "<text x=\"10\" y=\"20\">Figur &aring;tta</text>\n</svg>\n<p title=\"Slut\">Efter figuren</p>"_s;
        QTest::newRow("inline SVG, upper")
            << u"Versaler"_s << svg
            << u"<P>FIGUR</P>\n<SVG WIDTH=\"120\" HEIGHT=\"60\" VIEWBOX=\"0 0 120 60\" "
               "XMLNS:XLINK=\"http://www.w3.org/1999/xlink\" PRESERVEASPECTRATIO=\"xMidYMid meet\">\n"
               "<DEFS><LINEARGRADIENT ID=\"Grad1\" GRADIENTUNITS=\"userSpaceOnUse\" X1=\"0\" X2=\"120\">"
               "<STOP OFFSET=\"0\" STOP-COLOR=\"Gold\"/><STOP OFFSET=\"1\" STOP-COLOR=\"Red\"/></LINEARGRADIENT>\n"
               "<CLIPPATH ID=\"Klipp\"><RECT WIDTH=\"60\" HEIGHT=\"60\"/></CLIPPATH>\n"
               "<CIRCLE ID=\"Prick\" R=\"4\"/></DEFS>\n"
               "<ELLIPSE CX=\"60\" CY=\"30\" RX=\"50\" RY=\"25\" FILL=\"url(#Grad1)\" CLIP-PATH=\"url(#Klipp)\"/>\n"
               "<PATH D=\"M10 50 l20 -20 h30 z\" STROKE=\"Navy\" FILL=\"none\"/>\n"
               "<USE XLINK:HREF=\"#Prick\" X=\"100\" Y=\"10\"/><USE HREF=\"#Prick\" X=\"110\" Y=\"10\"/>\n"
               "<TEXT X=\"10\" Y=\"20\">FIGUR &Aring;TTA</TEXT>\n</SVG>\n<P TITLE=\"SLUT\">EFTER FIGUREN</P>"_s;
        QTest::newRow("inline SVG, lower")
            << u"Gemener"_s
            << u"<SVG VIEWBOX=\"0 0 9 9\"><DEFS><PATTERN ID=\"Fyll\" PATTERNUNITS=\"userSpaceOnUse\"/></DEFS>"
               "<PATH D=\"M1 1 L8 8 Z\" FILL=\"URL(#Fyll)\"/><TEXT>HEJ</TEXT></SVG>"
               "<SVG/><IMG ALT=\"EFTER\" SRC=\"B.GIF\">"_s
            << u"<svg viewbox=\"0 0 9 9\"><defs><pattern id=\"Fyll\" patternunits=\"userSpaceOnUse\"/></defs>"
               "<path d=\"M1 1 L8 8 Z\" fill=\"URL(#Fyll)\"/><text>hej</text></svg>"
               "<svg/><img alt=\"efter\" src=\"B.GIF\">"_s;
    }

    void caseKeepsScriptsAndTurnsCodedLetters()
    {
        QFETCH(QString, tool);
        QFETCH(QString, page);
        QFETCH(QString, after);
        // Which way the tool changes case, used to build the expected readings.
        const bool upper = tool == u"Versaler"_s;
        // Changes each string in a list to the tool's case, for comparing the values a browser
        // shows.
        const auto changed = [upper](const QStringList &list) {
            QStringList out;
            for (const QString &s : list)
                out << (upper ? s.toUpper() : s.toLower());
            return out;
        };
        // The window is shown and exposed, so the command runs on an editor that has been laid
        // out.
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        editor()->setText(page);
        // Selects the whole text the way Ctrl+A does.
        editor()->select(0, editor()->textLength());   // Ctrl+A
        run(tool);
        QCOMPARE(editor()->text(), after);
        // The whole text is still selected afterwards, at its new length.
        QCOMPARE(editor()->selStart(), 0);
        QCOMPARE(editor()->selLength(), editor()->textLength());
        // Scripts and event values are unchanged, character for character.
        QCOMPARE(scriptsOf(after), scriptsOf(page));
        // Directives, option and hidden values, and every SVG attribute are unchanged.
        QCOMPARE(readByServersAndScripts(after), readByServersAndScripts(page));
        // Every address loads the same file as before.
        QCOMPARE(caseMatches(after).addresses, caseMatches(page).addresses);
        // Every pointer matches before and after, SVG references included.
        QCOMPARE(caseMatches(page).unmatched, QStringList());
        QCOMPARE(caseMatches(after).unmatched, QStringList());
        const QString seen = BrowserReading::readText(page);
        // The text a browser shows, with coded letters read as letters, has changed case as a
        // whole.
        QCOMPARE(BrowserReading::readText(after), upper ? seen.toUpper() : seen.toLower());
        // The shown values change exactly as the visible text does.
        QCOMPARE(shownValuesOf(after), changed(shownValuesOf(page)));
    }

    void caseWithoutSelection_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::newRow("Gemener") << u"Gemener"_s;
        QTest::newRow("Versaler") << u"Versaler"_s;
    }

    void caseWithoutSelection()
    {
        QFETCH(QString, tool);
        // A caret with no selection, which both case tools refuse.
        setUp(editor(), u"ABC|"_s);
        // The refusal message, answered OK.
        m_prompts->expect(u"Ingen text markerad, finns inget att göra..."_s, Answer::OK, u"Stopp"_s);
        run(tool);
        QCOMPARE(m_prompts->shown.last().icon, MsgIcon::Exclamation);
        // Text and caret are unchanged.
        QCOMPARE(marked(editor()), u"ABC|"_s);
    }

    void commentOut()
    {
        // The selection is "hej" in the middle of the line.
        setUp(editor(), u"a [hej] b"_s);
        run(u"Bortkommentera"_s);
        // The selection is wrapped in "<!---" and "--->", and the caret goes after the wrapper.
        QCOMPARE(marked(editor()), u"a <!---hej--->| b"_s);
        // The colour mask of the line, compared against TextColor as its base colour.
        QCOMPARE(colourMask(editor(), TextColor), u"...RRRRRRRRRR..."_s);
        // A single undo removes the wrapper.
        editor()->document()->undo();
        QCOMPARE(editor()->text(), u"a hej b"_s);
    }

    void commentOutRefused_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("told");
        // An empty document: the command does nothing and shows nothing.
        QTest::newRow("empty document: nothing, no message") << u"|"_s << false;
        // Text with no selection gets the message.
        QTest::newRow("nothing selected") << u"abc|"_s << true;
    }

    void commentOutRefused()
    {
        QFETCH(QString, before);
        QFETCH(bool, told);
        setUp(editor(), before);
        if (told)
            m_prompts->expect(u"Du måste markera text innan du kan bortkommentera den! Försök igen..."_s, Answer::OK,
                              u"Bortkommentera text"_s);
        run(u"Bortkommentera"_s);
        // The message is shown once or not at all, as the row says.
        QCOMPARE(m_prompts->shown.size(), told ? 1 : 0);
        // Text and caret are unchanged in both cases.
        QCOMPARE(marked(editor()), before);
    }

    // Every command that rewrites the whole page, on a long page in a shown
    // window with the caret in the middle: the text changes, one undo takes
    // it all back with the caret where it was, and redo brings it again.
    void wholePageCommandsOnALongPage_data()
    {
        // The tool's name, as given to run().
        QTest::addColumn<QString>("tool");
        // For the tools that open the table window, this is the answer to give it.
        QTest::addColumn<int>("table");      // the table window's answer, 0: no window
        // A question the command asks, answered Yes by its start.
        QTest::addColumn<QString>("question");   // a question answered Yes, empty: none
        // The case tools and commenting out need a selection, so those rows select the whole page.
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<QString>("expectIn");   // a piece the result holds; empty: the page stays as it was
        // Each row names a piece of text the result must hold, which shows the command changed
        // something.
        QTest::newRow("Swedish letters to codes") << u"SveHTML"_s << 0 << QString() << false << u"&Aring;sa"_s;
        QTest::newRow("codes to Swedish letters") << u"HTMLSve"_s << 0 << QString() << false << u"Åsa &amp; Örjan äter"_s;
        QTest::newRow("characters to codes") << u"Övriga tecken till HTML"_s << int(HtmlCodes) << QString()
                                             << false << u"&eacute;"_s;
        QTest::newRow("characters to numeric codes") << u"Övriga tecken till HTML"_s << int(NumericCodes)
                                                     << QString() << false << u"&#233;"_s;
        QTest::newRow("codes to characters") << u"HTML till övriga tecken"_s << int(HtmlCodes) << QString()
                                             << false << u"Örjan äter gröt, é &lt;ok&gt;"_s;
        // The rows that select everything expect the whole page changed, as "ÅSA" shows.
        QTest::newRow("upper case") << u"Versaler"_s << 0 << QString() << true << u"ÅSA"_s;
        QTest::newRow("lower case") << u"Gemener"_s << 0 << QString() << true << u"<p class"_s;
        QTest::newRow("remove codes") << u"Radera alla HTML-koder"_s << 0
                                      << u"Denna funktion raderar alla HTML-koder"_s << false << u"Rad 1: "_s;
        QTest::newRow("comment out") << u"Bortkommentera"_s << 0 << QString() << true << u"<!---<HTML>"_s;
        // An empty expected piece means the page must stay as it was.
        QTest::newRow("line-break repair") << u"FormatText"_s << 0
                                           << u"Denna funktion skapar nya radbrytningar"_s << false << QString();
    }

    void wholePageCommandsOnALongPage()
    {
        QFETCH(QString, tool);
        QFETCH(int, table);
        QFETCH(QString, question);
        QFETCH(bool, selectAll);
        QFETCH(QString, expectIn);
        // 300 generated lines, with the caret set in the middle.
        QString page = longPage(300);
        // The decoding tools get a page with "&auml;ter" in every line, so they have codes to
        // decode.
        if (tool == u"HTMLSve"_s || tool == u"HTML till övriga tecken"_s)
            page.replace(u"äter"_s, u"&auml;ter"_s);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        editor()->setText(page);
        // The undo stack is cleared, so the single undo step checked below can only be the
        // command's own.
        editor()->document()->clearUndoRedoStacks();
        // The caret offset the undo must restore.
        const int caret = int(page.size() / 2);
        if (selectAll)
            editor()->select(0, editor()->textLength());
        else
            editor()->setSelStart(caret);
        // The editor's text as it stands before the command.
        const QString before = editor()->text();
        if (table)
            answerTableWindow(table);
        if (!question.isEmpty())
            m_prompts->expect(question, Answer::Yes);
        run(tool);
        // Pending events are handled so the editor is laid out and drawn before its text is read.
        QCoreApplication::processEvents();   // the editor is laid out and drawn
        const QString after = editor()->text();
        // The selection is visible again after the command.
        QCOMPARE(editor()->hideSelection(), false);
        if (expectIn.isEmpty()) {
            // The editor holds every line break as one already: nothing to mend.
            QCOMPARE(after, before);
            return;
        }
        // On failure the first 300 characters of the result are shown.
        QVERIFY2(after.contains(expectIn), qPrintable(after.left(300)));
        // One undo must restore the whole page.
        editor()->undo();
        QCoreApplication::processEvents();
        QCOMPARE(editor()->text(), before);
        // Nothing is left to undo, so the command was one step.
        QVERIFY(!editor()->document()->isUndoAvailable());
        // When there was no selection, the caret returns to where it was.
        if (!selectAll)
            QCOMPARE(editor()->textCursor().position(), caret);
        // Redo gives back exactly the changed page.
        editor()->redo();
        QCoreApplication::processEvents();
        QCOMPARE(editor()->text(), after);
    }

    void lineBreakRepair_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("No") << int(Answer::No);
        QTest::newRow("Yes") << int(Answer::Yes);
    }

    void lineBreakRepair()
    {
        QFETCH(int, answer);
        // A selection inside the line, which the command does not keep.
        setUp(editor(), u"rad ett [rad] två"_s);
        // The question the command asks, answered by the row.
        m_prompts->expect(u"Denna funktion skapar nya radbrytningar i aktuellt dokument."_s, answer,
                          u"Information"_s);
        run(u"FormatText"_s);
        const MessageRequest &asked = m_prompts->shown.last();
        // Icon, buttons, default button and modality of the question.
        QCOMPARE(asked.icon, MsgIcon::Question);
        QCOMPARE(asked.buttons, MsgButtons::YesNo);
        QCOMPARE(asked.defaultButton, int(Answer::No));
        QVERIFY(asked.systemModal);
        // The question says the command can be undone in one step.
        QVERIFY(asked.text.contains(u"Du kan ångra funktionen i ett steg med Ångra."_s));
        QVERIFY(!asked.text.contains(u"kan inte ångras"_s));
        // The answer given is stored as DialogAnswer.
        QCOMPARE(state().DialogAnswer, answer);
        // Afterwards the caret is at the start and the selection shows again.
        QCOMPARE(marked(editor()), answer == Answer::Yes ? u"|rad ett rad två"_s : u"rad ett [rad] två"_s);
        // The selection shows again either way.
        QCOMPARE(editor()->hideSelection(), false);
    }
};

// Creates the application and runs every test slot of the class in order.
QTEST_MAIN(TstTextCommands)
#include "tst_TextCommands.moc"
