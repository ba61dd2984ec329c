/*
 * Checks that each tool that follows an address in a page reads it the way the test-side
 * BrowserReading helpers do. The tools are the value decoder, the address-path helpers, the
 * attribute reader and tokenizer, the link check, the picture overview, the link tree, the
 * publication collector and publisher, and pageAddresses. The string cases compare decoded values
 * and resolved paths directly. The file cases write a page and the file its tag points to into a
 * QTemporaryDir, run each tool on that text, then publish into a sibling "ut" folder and compare
 * the bytes the published page loads. DocumentCase gives each test a fresh state and an active
 * document, which the conversion test needs.
 */
#include <QtTest>

#include "commands/TextCommands.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "documents/HtmlTokenizer.h"
#include "documents/LinkTree.h"
#include "media/MediaOverview.h"
#include "media/PictureTags.h"
#include "platform/RichEdit.h"
#include "sitetools/DocumentChecks.h"
#include "sitetools/PublicationCollector.h"
#include "sitetools/Publisher.h"
#include "support/BrowserReading.h"
#include "support/DocumentCase.h"
#include "support/HandWrittenPage.h"
#include "documents/PageAddresses.h"
#include "support/TestEnv.h"

using namespace Qt::StringLiterals;
using Publication::ListKind;

// Every tool that follows an address of a page reads it as a browser does:
// the file the link check, the picture overview, the link-structure page
// and the publication look for is the file the browser loads.
class TstAddressReading : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The document case is started once for the run and stopped once; init gives each test a fresh
    // state and a new active document.
    void initTestCase() { m_case.start(); }
    void cleanupTestCase() { m_case.stop(); }
    void init()
    {
        m_case.freshState();
        QVERIFY(m_case.freshDocument());
    }
    void cleanup() { m_case.closeDocuments(); }

    void valuesReadAsTheBrowserReadsThem_data();
    void valuesReadAsTheBrowserReadsThem();
    void percentEscapesOneByOne_data();
    void percentEscapesOneByOne();
    void referencesOfTheWholeStandard_data();
    void referencesOfTheWholeStandard();
    void attributesOfATag();
    void toolsFindTheFileTheBrowserLoads_data();
    void toolsFindTheFileTheBrowserLoads();
    void convertedPageIsPublishedWhole();
    void handWrittenPageIsReadOnce();

private:
    // The shared document case used by init and cleanup.
    DocumentCase m_case;
};

namespace {

// Returns the file's bytes as hex text, or an empty string if the file cannot be opened, so
// QCOMPARE shows readable bytes when two files differ.
QString readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().toHex()) : QString();
}

// The address a browser loads for a tag: the value of attribute, or, for
// "style", the address in the url() of the style attribute's text.
QString browserAddress(const QString &tag, const QString &attribute)
{
    // A tag the browser-style reader cannot read gives an empty address.
    const std::optional<BrowserReading::StartTag> t = BrowserReading::readStartTag(tag);
    if (!t)
        return QString();
    const QString value = t->value(attribute);
    // Any attribute except "style" holds the address directly.
    if (attribute != u"style")
        return value;
    // Captures an optional quote in group 1, the shortest text up to the same quote plus optional
    // blanks and ")" in group 2. For "background: url(50%.png)" it gives "50%.png". With no match,
    // captured(2) is empty. The pattern is static, so it is built only once.
    static const QRegularExpression url(uR"(url\(\s*(["']?)(.*?)\1\s*\))"_s);
    return url.match(value).captured(2);
}

} // namespace

void TstAddressReading::valuesReadAsTheBrowserReadsThem_data()
{
    // Each row holds a value as written in the page and the file it must name below the page's
    // folder.
    QTest::addColumn<QString>("written");   // the attribute's value as it stands in the page
    QTest::addColumn<QString>("file");      // the file below the page's folder
    QTest::newRow("named") << u"b&aring;t.gif"_s << u"båt.gif"_s;
    QTest::newRow("named capital") << u"&Ouml;land.jpg"_s << u"Öland.jpg"_s;
    QTest::newRow("in a folder") << u"bilder/f&auml;lt.png"_s << u"bilder/fält.png"_s;
    QTest::newRow("decimal") << u"b&#229;t2.gif"_s << u"båt2.gif"_s;
    QTest::newRow("hexadecimal") << u"b&#xE5;t3.gif"_s << u"båt3.gif"_s;
    // A hexadecimal reference is decoded even with a capital X and no ";".
    QTest::newRow("hexadecimal, capital X, no ;") << u"b&#XE5t4.gif"_s << u"båt4.gif"_s;
    QTest::newRow("&amp; as the writers quote &") << u"a&amp;b.gif"_s << u"a&b.gif"_s;
    QTest::newRow("&#39; before a name, not an anchor") << u"c&#39;d.gif"_s << u"c'd.gif"_s;
    // An "&" that begins no known reference stays as written.
    QTest::newRow("& that begins no reference") << u"x&y.gif"_s << u"x&y.gif"_s;
    // "&copy" without ";" before "=" is left as it stands, and the query from "?" on is cut, so
    // only "sida.htm" remains.
    QTest::newRow("&copy without ; before = in a query") << u"sida.htm?a=1&copy=2"_s << u"sida.htm"_s;
    // The same "&copy" without ";" is decoded when a blank follows it, but stays as written before
    // a letter in the next row.
    QTest::newRow("&copy without ; before a blank") << u"&copy 2026.gif"_s << u"© 2026.gif"_s;
    QTest::newRow("&copy without ; before a letter") << u"a&copyx.gif"_s << u"a&copyx.gif"_s;
    QTest::newRow("%20 between folders") << u"bilder%20och%20ljud/h&auml;st10.htm"_s
                                          << u"bilder och ljud/häst10.htm"_s;
    // Two escapes of UTF-8 bytes make a single character.
    QTest::newRow("%xx of UTF-8") << u"h%C3%A4st.htm"_s << u"häst.htm"_s;
    // References are decoded first: "&#37;" becomes "%", making "100%25", and that escape then
    // decodes to "100%.gif".
    QTest::newRow("a reference to %") << u"100&#37;25.gif"_s << u"100%.gif"_s;
    // A "%" not followed by two hexadecimal digits stays as written.
    QTest::newRow("% before a dot") << u"50%.png"_s << u"50%.png"_s;
    QTest::newRow("% before one hex digit") << u"p%4.gif"_s << u"p%4.gif"_s;
    QTest::newRow("% before no hex digit") << u"x%zz.gif"_s << u"x%zz.gif"_s;
    // An escape at the very end of the address is still decoded.
    QTest::newRow("an escape that ends the address") << u"bild%41"_s << u"bildA"_s;
    // "%3F" and "%23" become "?" and "#" only after the query and anchor were cut off, so they
    // stay part of the file name.
    QTest::newRow("%3F decoded after the cut") << u"h%3Fx.htm"_s << u"h?x.htm"_s;
    QTest::newRow("%23 decoded after the cut") << u"h%23x.htm"_s << u"h#x.htm"_s;
    // A no-break space is kept at either end, unlike the plain blanks that are dropped in the
    // "blanks around" row.
    QTest::newRow("no-break space first") << u"&nbsp;y.gif"_s << u"\u00A0y.gif"_s;
    QTest::newRow("no-break space last") << u"z.gif&nbsp;"_s << u"z.gif\u00A0"_s;
    QTest::newRow("reference in the anchor") << u"sida.htm#&auml;ng"_s << u"sida.htm"_s;
    QTest::newRow("blanks around") << u" b&aring;t.gif "_s << u"båt.gif"_s;
    // "../" climbs out of the page's folder; cleanPath resolves it.
    QTest::newRow("climbing") << u"../ute/&ouml;.gif"_s << u"../ute/ö.gif"_s;
}

// Each value names the file the browser-style reader of the tests names.
void TstAddressReading::valuesReadAsTheBrowserReadsThem()
{
    QFETCH(QString, written);
    QFETCH(QString, file);
    const QString folder = u"/webb/sajt/"_s;
    // The program's decoder must give the same text as the browser-style decoder.
    QCOMPARE(decodeAttributeValue(written), BrowserReading::decodeReferences(written, true));
    // This is the file the browser would load, resolved against the page's folder.
    const QString browser = BrowserReading::resolvedFile(BrowserReading::decodeReferences(written, true), folder);
    QCOMPARE(QDir::cleanPath(folder + file), browser);
    // attributeAddressPath gets the raw value, so it must decode, cut and resolve by itself.
    QCOMPARE(QDir::cleanPath(folder + attributeAddressPath(written)), browser);
    // UrlToLocalPath gets the decoded value and must reach the same file.
    QCOMPARE(Publication::UrlToLocalPath(decodeAttributeValue(written), folder, folder), browser);
}

// Each "%" with two hexadecimal digits is a byte, whatever other "%" of the
// address stand bare, as a browser asks the server for the file.
void TstAddressReading::percentEscapesOneByOne_data()
{
    // Each row holds an address and the file name it must give.
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("file");
    // The first "%" is followed by "%", so it stays bare, and "%41" after it still decodes to "A".
    QTest::newRow("bare % before an escape") << u"%%41b.gif"_s << u"%Ab.gif"_s;
    QTest::newRow("escapes of UTF-8 before a bare %") << u"h%C3%A4st%.htm"_s << u"häst%.htm"_s;
    // A bare "%" between escapes does not stop the escapes on either side from decoding.
    QTest::newRow("bare % between escapes of UTF-8") << u"%C3%A4%-%C3%B6.gif"_s << u"ä%-ö.gif"_s;
    QTest::newRow("an escape last, after a bare %") << u"50%-%41"_s << u"50%-A"_s;
}

void TstAddressReading::percentEscapesOneByOne()
{
    QFETCH(QString, address);
    QFETCH(QString, file);
    QCOMPARE(addressPath(address), file);
    // The folder is passed without a trailing "/", and the result is expected with one between
    // folder and file.
    QCOMPARE(Publication::UrlToLocalPath(address, u"/webb/sajt"_s, u"/webb/sajt"_s), u"/webb/sajt/"_s + file);
}

void TstAddressReading::referencesOfTheWholeStandard_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("read");
    // Named references beyond Latin-1 are decoded as well.
    QTest::newRow("beyond Latin-1") << u"&rarr;&hellip;&Omega;"_s << u"→…Ω"_s;
    // This name stands for two code points.
    QTest::newRow("two characters") << u"&NotEqualTilde;"_s << u"≂̸"_s;
    // The longest matching name wins: "&notin;" is read whole rather than as "&not" followed by
    // "in;".
    QTest::newRow("longest legacy name wins") << u"&notin;&not;x"_s << u"∉¬x"_s;
    // "&not" inside a longer unknown name, followed by a letter, is left as written.
    QTest::newRow("legacy name inside a longer word") << u"&notit;"_s << u"&notit;"_s;
    QTest::newRow("unknown name") << u"&bogus;"_s << u"&bogus;"_s;
    // Numbers 128–159 map to Windows-1252 characters, not to control codes.
    QTest::newRow("numbers of Windows-1252") << u"&#150;&#x80;&#153;"_s << u"–€™"_s;
    QTest::newRow("no digits") << u"&#;&#x;"_s << u"&#;&#x;"_s;
    // Zero, a number past the last code point and a surrogate each become U+FFFD.
    QTest::newRow("zero and out of range") << u"&#0;&#x110000;&#xD800;"_s << u"\uFFFD\uFFFD\uFFFD"_s;
    QTest::newRow("& at the end") << u"a&"_s << u"a&"_s;
}

void TstAddressReading::referencesOfTheWholeStandard()
{
    QFETCH(QString, written);
    QFETCH(QString, read);
    QCOMPARE(decodeAttributeValue(written), read);
}

// The one reader of attributes gives what the browser-style reader gives,
// and where each value stands as written.
void TstAddressReading::attributesOfATag()
{
    // The tag mixes a single-quoted value with double quotes inside, blanks around "=", an
    // unquoted value, a reference, a name without a value and a repeated SRC.
    const QString tag = u"<IMG ALT='a \"b\"' SRC = b&aring;t.gif data-x=\"&amp;\" CHECKED SRC=\"andra.gif\">"_s;
    const std::optional<BrowserReading::StartTag> browser = BrowserReading::readStartTag(tag);
    QVERIFY(browser);
    // The reader gets the text after "<", so its positions are one less than positions in the tag.
    const QList<HtmlAttribute> read = readTagAttributes(QStringView(tag).mid(1));
    QStringList names;
    for (const HtmlAttribute &a : read) {
        names << a.name;
        // Only the first use of a name is compared with the browser-style reader, because the
        // repeated SRC is checked separately in the names list.
        if (!names.mid(0, names.size() - 1).contains(a.name))
            QCOMPARE(a.value, browser->value(a.name));
    }
    // Names come back lower-cased, in order, with the repeated SRC kept.
    QCOMPARE(names, (QStringList{u"alt"_s, u"src"_s, u"data-x"_s, u"checked"_s, u"src"_s}));
    QCOMPARE(read.at(1).quote, QChar());
    // valueStart and valueEnd span the raw, undecoded value; the 1 turns them into positions in
    // the whole tag.
    QCOMPARE(tag.mid(1 + read.at(1).valueStart, read.at(1).valueEnd - read.at(1).valueStart), u"b&aring;t.gif"_s);
    QCOMPARE(read.at(0).quote, QChar(u'\''));
    // Through the tokenizer, as the other commands ask.
    const QList<HtmlToken> tokens = tokenizeHtml(tag);
    // The first token is the IMG tag, and its attributes must match the direct reader one by one.
    const QList<HtmlAttribute> ofToken = tagAttributes(tag, tokens.first());
    QCOMPARE(ofToken.size(), read.size());
    for (qsizetype i = 0; i < read.size(); ++i) {
        QCOMPARE(ofToken.at(i).value, read.at(i).value);
        // Token positions count from the "<", hence the +1. A negative start from the reader, as
        // for CHECKED, is -1 here.
        QCOMPARE(ofToken.at(i).valueStart, read.at(i).valueStart < 0 ? -1 : read.at(i).valueStart + 1);
    }
    // Attribute names are matched whatever their case.
    QVERIFY(tagHasAttribute(tag, tokens.first(), u"Data-X"));
    // A value the text ends inside of runs to its end.
    const QList<HtmlAttribute> cut = readTagAttributes(u"IMG SRC=\"a&amp;b.gif BORDER=0");
    QCOMPARE(cut.size(), 1);
    QCOMPARE(cut.first().value, u"a&b.gif BORDER=0"_s);
    QVERIFY(!cut.first().closed);
}

void TstAddressReading::toolsFindTheFileTheBrowserLoads_data()
{
    QTest::addColumn<QString>("tag");
    // The attribute in which the browser finds the address.
    QTest::addColumn<QString>("attribute");   // where the browser finds the address
    // The tools that look at such a tag at all: c the link check, p the
    // picture overview, t the link-structure page. The publication always does.
    QTest::addColumn<QString>("tools");
    // IMG tags are seen by the link check and the picture overview, links by the link check and
    // the tree, and BODY background and style url() only by the link check.
    QTest::newRow("named") << u"<IMG SRC=\"b&aring;t.gif\">"_s << u"src"_s << u"cp"_s;
    QTest::newRow("named capital") << u"<IMG SRC=\"&Ouml;land.jpg\" BORDER=0>"_s << u"src"_s << u"cp"_s;
    QTest::newRow("in a folder") << u"<IMG SRC=\"bilder/f&auml;lt.png\">"_s << u"src"_s << u"cp"_s;
    QTest::newRow("decimal") << u"<IMG SRC=\"b&#229;t2.gif\">"_s << u"src"_s << u"cp"_s;
    QTest::newRow("hexadecimal") << u"<IMG SRC=\"b&#xe5;t3.gif\">"_s << u"src"_s << u"cp"_s;
    QTest::newRow("link") << u"<A HREF=\"v&auml;gen.htm\">v</A>"_s << u"href"_s << u"ct"_s;
    QTest::newRow("background") << u"<BODY BACKGROUND=\"h&ouml;st.jpg\">"_s << u"background"_s << u"c"_s;
    QTest::newRow("attributes in any order") << u"<img class=foto alt='B&aring;t' src=b&aring;t6.gif>"_s
                                             << u"src"_s << u"cp"_s;
    QTest::newRow("link, attributes in any order") << u"<a class=x target=_top href='v&auml;g2.htm'>v</a>"_s
                                                   << u"href"_s << u"ct"_s;
    QTest::newRow("&amp;") << u"<IMG SRC=\"a&amp;b.gif\">"_s << u"src"_s << u"cp"_s;
    QTest::newRow("&#39; before a name") << u"<IMG SRC=\"c&#39;d.gif\">"_s << u"src"_s << u"cp"_s;
    QTest::newRow("& written bare") << u"<IMG SRC=\"x&y.gif\">"_s << u"src"_s << u"cp"_s;
    QTest::newRow("&copy before = in a query") << u"<A HREF=\"sida.htm?a=1&copy=2\">s</A>"_s << u"href"_s
                                                << u"ct"_s;
    QTest::newRow("reference in a style attribute's url()")
        << u"<DIV STYLE=\"background: url(&quot;m&ouml;nster.png&quot;)\">"_s << u"style"_s << u"c"_s;
    QTest::newRow("%20 in a folder") << u"<A HREF=\"bilder%20och%20ljud/h&auml;st10.htm\">h</A>"_s << u"href"_s
                                     << u"ct"_s;
    QTest::newRow("unquoted") << u"<IMG SRC=b&aring;t5.gif ALT=b>"_s << u"src"_s << u"cp"_s;
    QTest::newRow("% before a dot") << u"<IMG SRC=\"50%.png\">"_s << u"src"_s << u"cp"_s;
    QTest::newRow("link, % before a dot") << u"<A HREF=\"50%.png\">50</A>"_s << u"href"_s << u"ct"_s;
    QTest::newRow("page, % before a dot") << u"<A HREF=\"50%.htm\">50</A>"_s << u"href"_s << u"ct"_s;
    QTest::newRow("% before one hex digit") << u"<IMG SRC=\"p%4.gif\">"_s << u"src"_s << u"cp"_s;
    QTest::newRow("% before no hex digit") << u"<IMG SRC=\"x%zz.gif\">"_s << u"src"_s << u"cp"_s;
    QTest::newRow("% in a style attribute's url()") << u"<DIV STYLE=\"background: url(50%.png)\">"_s
                                                     << u"style"_s << u"c"_s;
    QTest::newRow("no-break space first") << u"<IMG SRC=\"&nbsp;y.gif\">"_s << u"src"_s << u"cp"_s;
    QTest::newRow("link, no-break space first") << u"<A HREF=\"&nbsp;y.htm\">y</A>"_s << u"href"_s << u"ct"_s;
    QTest::newRow("no-break space in a style attribute's url()")
        << u"<DIV STYLE=\"background: url(&nbsp;m.png&nbsp;)\">"_s << u"style"_s << u"c"_s;
}

void TstAddressReading::toolsFindTheFileTheBrowserLoads()
{
    QFETCH(QString, tag);
    QFETCH(QString, attribute);
    QFETCH(QString, tools);
    // Everything is written below a temporary folder that is removed when the test ends.
    QTemporaryDir dir;
    const QString site = dir.path() + u"/sajt"_s;
    const QString index = site + u"/index.htm"_s;
    const QString text = u"<HTML><BODY>"_s + tag + u"</BODY></HTML>"_s;
    writeTestFile(index, text.toUtf8());
    // This is the file the browser would load for the tag; the check after it keeps the write
    // inside the temporary site.
    const QString file = BrowserReading::resolvedFile(browserAddress(tag, attribute), site + u'/');
    QVERIFY(file.startsWith(site + u'/'));
    // The content includes the path, so each target file has its own bytes for the later
    // comparison.
    writeTestFile(file, "GIF89a " + file.toUtf8());

    // The link check finds it there.
    const QList<DocChecks::CheckedLink> checked = DocChecks::checkLinks(text, site);
    // A tool that does not look at this kind of tag must return nothing; one that does must return
    // this file.
    QCOMPARE(checked.isEmpty(), !tools.contains(u'c'));
    for (const DocChecks::CheckedLink &l : checked) {
        QCOMPARE(l.path, file);
        QVERIFY(l.found);
    }
    QVERIFY(DocChecks::brokenLinks(text, site).isEmpty());

    // The picture overview does not call it missing, and shows that file.
    const QList<MediaOverview::Node> pictures = MediaOverview::nodes(text, MediaOverview::Kind::Pictures, site);
    QCOMPARE(pictures.isEmpty(), !tools.contains(u'p'));
    for (const MediaOverview::Node &n : pictures) {
        // Shown by the file's own name.
        QCOMPARE(site + u'/' + n.label, file);
        QCOMPARE(MediaOverview::resolve(site, n.name), file);
        QCOMPARE(n.bytes, QFileInfo(file).size());
    }

    // The link-structure page shows it found.
    LinkTree::Model tree;
    const int doc = tree.addDocument(index, site);
    tree.addLinks(doc, text);
    // Only links give the document children in the tree, each marked as a found image.
    QCOMPARE(tree.node(doc).children.isEmpty(), !tools.contains(u't'));
    for (const int child : tree.node(doc).children) {
        QCOMPARE(tree.node(child).file, file);
        QCOMPARE(tree.node(child).image, int(LinkTree::FoundImage));
    }

    // The publication lists it, publishes it, and the published page loads it.
    Publication::Collector c(site);
    QVERIFY(c.ScanDocLinks(index, text));
    QStringList sources;
    for (const ListKind kind : {ListKind::Documents, ListKind::Pictures, ListKind::Sounds})
        sources << c.entries(kind);
    // On failure the message lists what was collected from the three lists.
    QVERIFY2(sources.contains(file), qPrintable(sources.join(u", "_s)));
    const QString out = dir.path() + u"/ut"_s;
    QVERIFY(QDir().mkpath(out));
    const Publication::PublishResult r = Publication::publishFiles(sources, out, site);
    QVERIFY(r.failures.isEmpty());
    // The published copy is found by reading the same tag address against the output folder, and
    // its bytes must equal the source file's.
    const QString published = BrowserReading::resolvedFile(browserAddress(tag, attribute), out + u'/');
    QCOMPARE(readBytes(published), readBytes(file));
    QCOMPARE(Publication::checkPublishedPages(r, out, site), QList<Publication::AddressProblem>());
}

// A page made with the program's own writers, converted with "å, ä, ö till
// HTML": every tool still finds every picture, and each one published loads
// in the published page, also one from outside the site.
void TstAddressReading::convertedPageIsPublishedWhole()
{
    QTemporaryDir dir;
    const QString site = dir.path() + u"/sajt"_s;
    // The picture outside the site sits in a sibling folder with a blank in its name and an "&" in
    // the file name.
    const QString outside = dir.path() + u"/egna bilder/ö&b.gif"_s;
    const QStringList names{u"båt.gif"_s, u"Öland.jpg"_s, u"a&b.gif"_s, u"c'd.gif"_s, u"höst.jpg"_s};
    for (const QString &name : names)
        writeTestFile(site + u'/' + name, "GIF89a " + name.toUtf8());
    writeTestFile(site + u"/bilder/fält.png"_s, "PNG fält");
    writeTestFile(outside, "GIF89a ute");

    using namespace PictureTags;
    // Builds a plain picture tag for a reference, with the program's own tag writer.
    const auto plain = [](const QString &ref) {
        Choice choice;
        choice.ref = ref;
        return fotolistaTag(Kind::Plain, choice);
    };
    // The body's background is the fifth name, so the collection below counts seven pictures: four
    // listed names, one in a folder, one outside the site and the background.
    QString text = newBodyTag(u"höst.jpg"_s, false) + u"\r\n<H1>Båtar på Öland</H1>\r\n"_s;
    for (const QString &name : names.mid(0, 4))
        text += plain(reference(site, name, false)) + u"\r\n"_s;
    text += plain(u"bilder/fält.png"_s) + u"\r\n"_s;
    text += plain(u"../egna bilder/ö&b.gif"_s) + u"\r\n"_s;

    // This is the document DocumentCase made in init.
    Form1 *form = ActiveDocument();
    QVERIFY(form);
    form->Text1->setText(text);
    form->Text1->setSelStart(0);
    // Converts the active document's text; afterwards the converted names must appear as
    // references and no raw "å" may remain.
    DoConvertSweChar();
    const QString converted = form->Text1->text();
    QVERIFY2(converted.contains(u"b&aring;t.gif"_s), qPrintable(converted));
    QVERIFY(converted.contains(u"&Ouml;land.jpg"_s));
    QVERIFY(!converted.contains(u'å'));
    const QString index = site + u"/index.htm"_s;
    // The converted page is written to disk, because the collector and publisher read the index
    // from there.
    writeTestFile(index, converted.toUtf8());

    QVERIFY(DocChecks::brokenLinks(converted, site).isEmpty());
    // Every picture node must have a size and no missing remark.
    for (const MediaOverview::Node &n : MediaOverview::nodes(converted, MediaOverview::Kind::Pictures, site))
        QVERIFY2(!n.label.endsWith(MediaOverview::MissingRemark) && n.bytes > 0, qPrintable(n.label));

    Publication::Collector c(site);
    QVERIFY(c.ScanDocLinks(index, converted));
    QStringList sources = c.entries(ListKind::Documents);
    sources << c.entries(ListKind::Pictures);
    QCOMPARE(c.count(ListKind::Pictures), 7);
    const QString out = dir.path() + u"/ut"_s;
    QVERIFY(QDir().mkpath(out));
    const Publication::PublishResult r = Publication::publishFiles(sources, out, site);
    QVERIFY(r.failures.isEmpty());
    // Files from outside the site are published into the "extern" folder.
    QCOMPARE(r.outsideFolder, u"extern"_s);
    QCOMPARE(Publication::checkPublishedPages(r, out, site), QList<Publication::AddressProblem>());

    // Every picture of the published page loads, read by the browser-style reader.
    const std::optional<QString> read = Publication::readPageText(out + u"/index.htm"_s);
    QVERIFY(read);
    const QString publishedText = *read;
    QStringList loaded;
    // Each start tag gives its src if it is an img and its background otherwise; tags with neither
    // are skipped.
    for (const BrowserReading::StartTag &t : BrowserReading::readStartTags(publishedText)) {
        const QString address = t.name == u"img" ? t.value(u"src"_s) : t.value(u"background"_s);
        if (address.isEmpty())
            continue;
        const QString file = BrowserReading::resolvedFile(address, out + u'/');
        QVERIFY2(QFileInfo(file).isFile(), qPrintable(address));
        loaded << QFileInfo(file).fileName();
    }
    QCOMPARE(loaded.size(), 7);
    QVERIFY(loaded.contains(u"ö&b.gif"_s));
    // The outside picture is addressed under "extern" with "&" written once as "&amp;", and
    // nothing is escaped twice.
    QVERIFY2(publishedText.contains(u"SRC=\"extern/ö&amp;b.gif\""_s), qPrintable(publishedText));
    QVERIFY(!publishedText.contains(u"&amp;amp;"_s));
}

// The one reader gives every address of a hand-written page the browser
// asks for, in its order, and the values of the tags are those the
// browser-style reader of the tests reads.
void TstAddressReading::handWrittenPageIsReadOnce()
{
    const QString text = HandWrittenPage::text();
    QStringList read;
    // pageAddresses gives each address in text order; each one is turned into a "where: address"
    // label in the form the requests list uses.
    for (const PageAddress &a : pageAddresses(text)) {
        QString where;
        switch (a.place) {
        case PageAddressPlace::Attribute: where = a.tagName + u' ' + a.attribute.name; break;
        case PageAddressPlace::Srcset: where = a.tagName + u" srcset"_s; break;
        case PageAddressPlace::Refresh: where = u"meta refresh"_s; break;
        case PageAddressPlace::StyleAttribute: where = a.tagName + u" style"_s; break;
        case PageAddressPlace::StyleElement:
            where = text.mid(a.start, 4) == u"url("_s ? u"style url"_s : u"style @import"_s;
            break;
        }
        read << where + u": "_s + a.address;
    }
    QStringList browser;
    const QList<BrowserReading::StartTag> tags = BrowserReading::readStartTags(text);
    for (const HandWrittenPage::Request &r : HandWrittenPage::requests()) {
        browser << r.where + u": "_s + r.address;
        // Requests in srcset, style and meta refresh are not single attribute values, so only
        // plain attributes are checked against the browser-style tags.
        const QStringList parts = r.where.split(u' ');
        if (parts.at(1) == u"srcset"_s || parts.at(1) == u"style"_s || parts.at(0) == u"style"_s
            || parts.at(0) == u"meta"_s)
            continue;
        bool seen = false;
        for (const BrowserReading::StartTag &t : tags)
            seen = seen || (t.name == parts.at(0) && t.value(parts.at(1)) == r.address);
        QVERIFY2(seen, qPrintable(r.where + u": "_s + r.address));
    }
    // The same list in the same order shows that each address is read once and none is missed.
    QCOMPARE(read, browser);
}

QTEST_MAIN(TstAddressReading)
#include "tst_AddressReading.moc"
