/*
 * Checks tokenizeHtml, which splits HTML text into tokens that carry a kind, a start and end
 * position in the text and whether they were closed; text between tags yields no token. The helper
 * describe renders a token list as one compact string, so each data row states its expected tokens
 * in a single line. The rows cover where tags, comments and declarations end, where the contents
 * of script, style, xmp, textarea, title and plaintext end, and the helpers tokenName,
 * sameNameIgnoringCase and tagHasAttribute.
 */
#include <QtTest>

#include "documents/HtmlTokenizer.h"

using namespace Qt::StringLiterals;

namespace {

// The tokens as "kind text", joined by "|": S start tag, E end tag,
// C comment, R raw text, X escapable raw text; "~" after a token the text
// ends inside of.
QString describe(const QString &text)
{
    QStringList out;
    for (const HtmlToken &t : tokenizeHtml(text)) {
        QString kind;
        switch (t.kind) {
        case HtmlTokenKind::StartTag: kind = u"S"_s; break;
        case HtmlTokenKind::EndTag: kind = u"E"_s; break;
        case HtmlTokenKind::Comment: kind = u"C"_s; break;
        case HtmlTokenKind::RawText: kind = u"R"_s; break;
        case HtmlTokenKind::EscapableRawText: kind = u"X"_s; break;
        }
        // end is exclusive: a token's text is the end - start characters from start.
        out << kind + text.mid(t.start, t.end - t.start) + (t.closed ? QString() : u"~"_s);
    }
    // No tokens give an empty string, which the rows without tokens expect as QString().
    return out.join(u'|');
}

} // namespace

class TstHtmlTokenizer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tagsAndComments_data();
    void tagsAndComments();
    void whereContentsEnd_data();
    void whereContentsEnd();
    void tagNames();
    void attributes_data();
    void attributes();
    void manyCommentsAndScriptsInOnePass();
};

void TstHtmlTokenizer::tagsAndComments_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tokens");
    QTest::newRow("tags and text") << u"a<B>b</B>c"_s << u"S<B>|E</B>"_s;
    QTest::newRow("quoted > in values") << u"<A TITLE=\"x>y\" HREF='p>q'>t"_s << u"S<A TITLE=\"x>y\" HREF='p>q'>"_s;
    // The quote in "it"s" follows no "=", so it opens no value and the first ">" ends the tag.
    QTest::newRow("a quote not after = quotes nothing") << u"<p it\"s>x\">"_s << u"S<p it\"s>"_s;
    // Blanks around "=" still start a value, and a quoted value runs over line breaks and ">".
    QTest::newRow("blanks round =, value over lines") << u"<a title = \"a\n>b\" >"_s << u"S<a title = \"a\n>b\" >"_s;
    QTest::newRow("name ended by a line break") << u"<BODY\nX=1>"_s << u"S<BODY\nX=1>"_s;
    // No token comes from "<" before a blank, "=", a non-ASCII letter or the end of the text.
    QTest::newRow("a < that opens nothing is text") << u"1 < 2 <= 3 <ä <"_s << QString();
    QTest::newRow("</ at the end is text") << u"a</"_s << QString();
    // "</>" becomes a comment token rather than an end tag.
    QTest::newRow("</> is dropped") << u"a</>b"_s << u"C</>"_s;
    // "</" followed by a non-letter is read as a comment up to the next ">".
    QTest::newRow("</ and no letter is a comment") << u"</ x>y"_s << u"C</ x>"_s;
    // A declaration ends at its first ">", quoted or not.
    QTest::newRow("declaration and processing")
        << u"<!DOCTYPE html PUBLIC \"a>b\"><?xml v?>"_s << u"C<!DOCTYPE html PUBLIC \"a>|C<?xml v?>"_s;
    QTest::newRow("comment holding > and --") << u"<!-- a > b -- c -->x"_s << u"C<!-- a > b -- c -->"_s;
    // A comment whose "-->" overlaps its opening "<!--" ends at once, so the "<b>" after it is a
    // tag.
    QTest::newRow("<!--> closes at once") << u"<!-->x<b>"_s << u"C<!-->|S<b>"_s;
    QTest::newRow("<!---> closes at once") << u"<!--->x<b>"_s << u"C<!--->|S<b>"_s;
    QTest::newRow("--!> closes") << u"<!-- a --!>x<b>"_s << u"C<!-- a --!>|S<b>"_s;
    QTest::newRow("more dashes close") << u"<!-- a ---->x"_s << u"C<!-- a ---->"_s;
    // "--!->" does not close, so the comment ends at the later "-->".
    QTest::newRow("--!-> does not close") << u"<!-- a --!-> b -->"_s << u"C<!-- a --!-> b -->"_s;
    QTest::newRow("unclosed comment runs to the end") << u"a <!-- b <P> c"_s << u"C<!-- b <P> c~"_s;
    QTest::newRow("unclosed tag runs to the end") << u"a <P x=\">\""_s << u"S<P x=\">\"~"_s;
    // Inside a comment "<script>" starts nothing, and the "ö" after it is plain text.
    QTest::newRow("a script start in a comment is none") << u"<!-- <script> -->ö"_s << u"C<!-- <script> -->"_s;
    QTest::newRow("a script start in a value is none")
        << u"<a title=\"<script>\">x</a>"_s << u"S<a title=\"<script>\">|E</a>"_s;
    // NOFRAMES contents are tokenized as markup, not held as raw text.
    QTest::newRow("NOFRAMES holds markup") << u"<noframes><body></noframes>"_s
                                           << u"S<noframes>|S<body>|E</noframes>"_s;
}

void TstHtmlTokenizer::tagsAndComments()
{
    QFETCH(QString, text);
    QFETCH(QString, tokens);
    QCOMPARE(describe(text), tokens);
}

void TstHtmlTokenizer::whereContentsEnd_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tokens");
    // Script contents become one R token: "<b" and "</b>" inside are no tags, and the end tag
    // matches in capitals and with a blank before ">".
    QTest::newRow("script") << u"<SCRIPT x=1>if (a<b) s='</b>'</SCRIPT >c"_s
                            << u"S<SCRIPT x=1>|Rif (a<b) s='</b>'|E</SCRIPT >"_s;
    // "</scripts>" is not its end tag; "</script/>" is.
    QTest::newRow("only its own end tag ends a script")
        << u"<script>s='</scripts>'</script/>"_s << u"S<script>|Rs='</scripts>'|E</script/>"_s;
    // The long s "ſ" does not count as "s" in the end tag.
    QTest::newRow("a look-alike letter ends nothing")
        << u"<script>a</ſcript>b</script>"_s << u"S<script>|Ra</ſcript>b|E</script>"_s;
    // Without its ">" the trailing "</script" stays inside the raw text, which is reported closed.
    QTest::newRow("</script at the very end ends nothing") << u"<script>a</script"_s << u"S<script>|Ra</script"_s;
    QTest::newRow("empty script") << u"<SCRIPT></SCRIPT>"_s << u"S<SCRIPT>|E</SCRIPT>"_s;
    QTest::newRow("unclosed script runs to the end") << u"<SCRIPT>a<b"_s << u"S<SCRIPT>|Ra<b"_s;
    // A self-closing slash does not stop the switch to raw text.
    QTest::newRow("self-closing script still has content") << u"<script/>a<b>"_s << u"S<script/>|Ra<b>"_s;
    QTest::newRow("unclosed script tag") << u"<script"_s << u"S<script~"_s;
    // Escaped: "<!--" alone does not protect "</script>".
    QTest::newRow("escaped, </script> ends")
        << u"<script><!-- a </script>b -->"_s << u"S<script>|R<!-- a |E</script>"_s;
    // Double-escaped: after "<!--" and "<script", "</script>" only returns to escaped.
    QTest::newRow("double-escaped")
        << u"<script><!-- <script> ä </script> ä --></script>z"_s
        << u"S<script>|R<!-- <script> ä </script> ä -->|E</script>"_s;
    QTest::newRow("back in escaped, the next </script> ends")
        << u"<script><!--<script></script></script>x"_s << u"S<script>|R<!--<script></script>|E</script>"_s;
    QTest::newRow("--> leaves double-escaped")
        << u"<script><!-- <script> --> </script>x"_s << u"S<script>|R<!-- <script> --> |E</script>"_s;
    // "->" is not "-->", so double-escaped goes on and the first "</script>" stays inside.
    QTest::newRow("-> does not leave")
        << u"<script><!-- <script> -> </script></script>"_s << u"S<script>|R<!-- <script> -> </script>|E</script>"_s;
    QTest::newRow("<!--> leaves at once")
        << u"<script><!--> <script> </script>x"_s << u"S<script>|R<!--> <script> |E</script>"_s;
    // "<scripts" starts no double-escape, so the first "</script>" ends the script.
    QTest::newRow("<scripts is no script start")
        << u"<script><!-- <scripts> </script>x"_s << u"S<script>|R<!-- <scripts> |E</script>"_s;
    // "<SCRIPT/" starts the double-escape, and "</SCRIPT" followed by a line break leaves it.
    QTest::newRow("script start in capitals, name ended by /")
        << u"<script><!-- <SCRIPT/> </SCRIPT\n> --></script>"_s
        << u"S<script>|R<!-- <SCRIPT/> </SCRIPT\n> -->|E</script>"_s;
    QTest::newRow("style") << u"<style>p{content:\"</b>\"}</STYLE >"_s << u"S<style>|Rp{content:\"</b>\"}|E</STYLE >"_s;
    QTest::newRow("style knows no escaping")
        << u"<style><!-- <style> </style>x"_s << u"S<style>|R<!-- <style> |E</style>"_s;
    QTest::newRow("xmp") << u"<XMP><b>ä &auml;</b></XMP>"_s << u"S<XMP>|R<b>ä &auml;</b>|E</XMP>"_s;
    // textarea contents are X, escapable raw text, while xmp contents are R.
    QTest::newRow("textarea") << u"<textarea><b>&auml;</textarea>"_s << u"S<textarea>|X<b>&auml;|E</textarea>"_s;
    // Title contents end at the first "</title>" even inside "<!--"; the second "</title>" then
    // stands alone as an end tag.
    QTest::newRow("title ends inside a comment")
        << u"<title>a <!-- b </title> --></title>"_s << u"S<title>|Xa <!-- b |E</title>|E</title>"_s;
    // After plaintext the rest is raw text, and no end tag ends it.
    QTest::newRow("plaintext to the end") << u"<plaintext></plaintext><b>"_s << u"S<plaintext>|R</plaintext><b>"_s;
}

void TstHtmlTokenizer::whereContentsEnd()
{
    QFETCH(QString, text);
    QFETCH(QString, tokens);
    QCOMPARE(describe(text), tokens);
}

void TstHtmlTokenizer::tagNames()
{
    // Names end at a line break, "/", a tab or a blank, and keep their case.
    const QString text = u"<BODY\nx=1><a/><Ta\tb></p >"_s;
    QStringList names;
    for (const HtmlToken &t : tokenizeHtml(text))
        names << tokenName(text, t).toString();
    QCOMPARE(names, (QStringList{u"BODY"_s, u"a"_s, u"Ta"_s, u"p"_s}));
    QVERIFY(sameNameIgnoringCase(u"BoDy", u"body"));
    // Only ASCII letters are folded: the long s and the Kelvin sign, which Unicode case folding
    // maps to "s" and "k", do not match.
    QVERIFY(!sameNameIgnoringCase(u"ſcript", u"script"));
    QVERIFY(!sameNameIgnoringCase(u"\u212Abd", u"kbd"));   // the Kelvin sign
}

void TstHtmlTokenizer::attributes_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("hasBackground");
    QTest::newRow("plain") << u"<body background=x.gif>"_s << true;
    QTest::newRow("capitals after a line break") << u"<BODY\nBACKGROUND=\"x.gif\">"_s << true;
    // An attribute without a value is found, matched without regard to case.
    QTest::newRow("without a value") << u"<body bgcolor=red Background>"_s << true;
    QTest::newRow("after a slash") << u"<body/background=x>"_s << true;
    QTest::newRow("after a quoted value with no blank") << u"<body a=\"1\"background=x>"_s << true;
    // Text inside a quoted value, or a name that only ends in "background", is no match.
    QTest::newRow("inside a value") << u"<body title=\"background=x\">"_s << false;
    QTest::newRow("a longer name") << u"<body data-background=x>"_s << false;
    QTest::newRow("none") << u"<body>"_s << false;
}

void TstHtmlTokenizer::attributes()
{
    QFETCH(QString, tag);
    QFETCH(bool, hasBackground);
    const QList<HtmlToken> tokens = tokenizeHtml(tag);
    QCOMPARE(tokens.size(), 1);
    QCOMPARE(tagHasAttribute(tag, tokens.first(), u"background"), hasBackground);
}

// Every comment and script is read once: a page of a few megabytes with a
// hundred thousand of each, none of them closed by "--!>", comes out whole.
void TstHtmlTokenizer::manyCommentsAndScriptsInOnePass()
{
    // Each piece yields four tokens: the comment, the script start tag, its raw contents and its
    // end tag; "text" yields none, and the dashes in "- b" and "c--" close nothing.
    const int count = 100000;
    const QString piece = u"<!-- a - b -->text<script>if (a<b) c--;</script>"_s;
    const QString text = piece.repeated(count);
    const QList<HtmlToken> tokens = tokenizeHtml(text);
    QCOMPARE(tokens.size(), 4 * count);
    // The last token must end at the end of the text, so no piece was lost.
    QCOMPARE(tokens.last().end, int(text.size()));
}

// QTEST_GUILESS_MAIN uses a QCoreApplication: the tokenizer needs no widgets.
QTEST_GUILESS_MAIN(TstHtmlTokenizer)
#include "tst_HtmlTokenizer.moc"
