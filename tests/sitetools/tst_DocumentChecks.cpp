/*
 * Tests the editor's site tools with Qt Test: the tag walker, the link check against a temporary
 * folder that stands for the site, the code check against a reference list and a code library, the
 * browser previews and the fixed web pages. initTestCase builds the site once, and it lasts for
 * the whole case. Before each slot, init gives a fresh state and document whose work folder is
 * that site, and resets the fake launcher. Tests that expect a message box queue the expected text
 * and answer on the prompt helper before the call, then check that every queued prompt was used. A
 * watching fake launcher lets the preview tests end a started browser when they choose, well or
 * with a failure.
 */
#include <QtTest>

#include "core/base/Dispatcher.h"
#include "shell/RegisterAll.h"
#include "core/base/AppState.h"
#include "core/settings/GlobSetup.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "documents/LinkTree.h"
#include "platform/AppPaths.h"
#include "platform/ProgramWatch.h"
#include "platform/RichEdit.h"
#include "platform/TextCodec.h"
#include "sidepanel/CodeLibraryPage.h"
#include "sitetools/Browsers.h"
#include "sitetools/DocumentChecks.h"
#include "sitetools/SiteServices.h"
#include "support/DocumentCase.h"
#include "support/HandWrittenPage.h"
#include "support/MarkedText.h"

using namespace Qt::StringLiterals;

namespace {

// Settings section under which the preview tests read and write the browser path and the skip
// flag.
const QString Default = u"Default"_s;

// Returns the whole file, or an empty array when the file cannot be opened, so a missing file and
// an empty file compare alike.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the parent folders first so that nested names such as "under/djup.htm" can be written.
// On a failed open, QVERIFY returns from this helper only: the test is marked failed but the
// caller goes on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A cursor reports the format of the character before its position, so placing it at pos + 1 reads
// the character at pos itself; pos 0 reads the first character.
bool underlinedAt(RichEdit *ed, int pos)
{
    QTextCursor c(ed->document());
    c.setPosition(pos + 1);
    return c.charFormat().fontUnderline();
}

} // namespace

// The broken-link check over a small site, the code check with its updates
// of the reference list and the code library, and the browser previews and
// web pages.
namespace {
// The fake launcher that also watches what it starts: a started program
// runs until the test ends it, well or with a failure code.
class WatchingFakeLauncher : public FakeLauncher, public ProgramWatch {
public:
    // Records the call as an unwatched start would, with waited false. It keeps the ended callback
    // only when the start is set to succeed, so a failed start never reports an end later.
    bool startWatched(const QString &program, const QStringList &arguments,
                      std::function<void(bool ok)> ended) override
    {
        calls.append({program, arguments, false});
        if (startResult)
            running.append(std::move(ended));
        return startResult;
    }
    // Takes the list out before calling, so a callback that starts another program adds to the
    // fresh list and is not ended in this pass. Every program pending at the call ends once, all
    // with the same ok.
    void endStarted(bool ok)
    {
        const QList<std::function<void(bool)>> ending = std::exchange(running, {});
        for (const auto &ended : ending)
            ended(ok);
    }
    // Ended callbacks of the programs started and not yet ended, in the order they were started.
    QList<std::function<void(bool)>> running;
};
} // namespace

// Each slot runs between init and cleanup. The document and the work folder are reset for every
// test, while m_site and its files stay for the whole case, and tests add only the files they
// write themselves.
class TstDocumentChecks : public QObject {
    Q_OBJECT

    DocumentCase m_doc;
    // Set by init to the fresh document; its Text1 editor is the text most tests mark, check and
    // underline.
    Form1 *m_form = nullptr;
    // Deleted with its contents when the test object is destroyed, after cleanupTestCase.
    QTemporaryDir m_site;

    RichEdit *editor() const { return m_form->Text1; }
    QString site() const { return m_site.path(); }
    // The fake launcher of the document case's environment; previewInTheSecondBrowser points it at
    // its own watching launcher.
    FakeLauncher *launcher() const { return m_doc.env()->launcher; }

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase() { m_doc.stop(); }
    void init()
    {
        // The state is reset before the document is opened, so the new document starts from clean
        // defaults.
        m_doc.freshState();
        m_form = m_doc.freshDocument();
        QVERIFY(m_form);
        // The document's folder: the site.
        state().WorkDir = site() + u'/';
        // The launcher's history is cleared and both results set to success, so a test that makes
        // opening or starting fail does not affect the next one.
        launcher()->calls.clear();
        launcher()->opened.clear();
        launcher()->openResult = true;
        launcher()->startResult = true;
    }
    // Closes every document the test opened, so the next init starts with only its own fresh one.
    void cleanup() { m_doc.closeDocuments(); }

    // Each _data slot fills the table of rows, and the slot of the same name runs once for every
    // row.
    void walk_data();
    void walk();
    void linkCheckOverASite_data();
    void linkCheckOverASite();
    void addressesOutsideTheSiteInBothTools_data();
    void addressesOutsideTheSiteInBothTools();
    void brokenLinksAreCountedAndUnderlinedOnYes();
    void onlyTheBrokenTagsAreUnderlined();
    void caseOnlyMatchIsNamedInTheMessage();
    void answerNoUnderlinesNothing();
    void noBrokenLinksNoMessage();
    void toolRunsTheCheckOnTheActiveDocument();
    void handWrittenPageAsTheBrowserRequestsIt();
    void handWrittenPageUnderlinesWhatIsBroken();

    void knownCodes_data();
    void knownCodes();
    void codeToAdd_data();
    void codeToAdd();
    void linkCase_data();
    void linkCase();
    void appendKeepsTheFile_data();
    void appendKeepsTheFile();
    void codeCheckAddsAcceptedCodesToBothFiles();
    void codeCheckAsksAgainAfterNo();
    void codeCheckReportsAMissingBracket();
    void codeCheckWithoutReferenceFileStops();
    void codeCheckWithDamagedReferenceFileStops();
    void shippedReferenceListKnowsCommonTags();

    void previewInTheDefaultBrowser();
    void previewInTheSecondBrowser();
    void secondBrowserMissingFromTheSettings();
    void secondBrowserSearchedAgainOnRequest();
    void webResourceCollection();
    void webPagesAreWebAddresses();
    void homePageAddress_data();
    void homePageAddress();
    void desktopDefaultFromMimeapps_data();
    void desktopDefaultFromMimeapps();
    void toolsAreRegistered();
};

// The files only need to exist, so each one holds the single byte "x". Names with a blank, a
// non-ASCII letter and mixed case are here for the rows that test escapes, character references
// and case.
void TstDocumentChecks::initTestCase()
{
    // Everything below writes into the folder, so an invalid temporary folder stops the case
    // before the environment starts.
    QVERIFY(m_site.isValid());
    m_doc.start();
    // The site: pages, a picture and a sub-folder, one name in mixed case.
    for (const char *name : {"index.htm", "sida.htm", "p001.htm", "Blandat.HTM", "bild.gif", "under/djup.htm",
                             "under/ikon.gif", "handbok.pdf", "stil.css", "båt.gif", "med blank.gif"})
        writeBytes(site() + u'/' + QString::fromUtf8(name), "x");
    // The second group gives hem an index.html, hem2 an index.htm and utan only a page, and makes
    // sida2.htm a folder holding an index. The rows for folders written without "/" rely on these.
    QDir().mkpath(site() + u"/mapp.htm"_s);   // a folder with a page's name is no page
    // Folders a server answers with their index page, and one it cannot.
    for (const char *name : {"hem/index.html", "hem2/index.htm", "utan/sida.htm", "sida2.htm/index.htm"})
        writeBytes(site() + u'/' + QString::fromUtf8(name), "x");
}

// Each tag is written as its start position, a colon and its content without the brackets, with
// "!" added when the text ends before a closing ">". For example, "a<B>b</B>" gives 1:B for the
// "<" at index 1 and 5:/B for the one at index 5.
void TstDocumentChecks::walk_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("tags");   // "pos:content" and "!" for a tag without ">"
    QTest::newRow("two tags") << u"a<B>b</B>"_s << QStringList{u"1:B"_s, u"5:/B"_s};
    QTest::newRow("no tags") << u"bara text"_s << QStringList{};
    // The inner "<" does not start a new tag; the first ">" ends the tag, so its content is "a <b"
    // and the trailing "c>" is plain text.
    QTest::newRow("tag ends at the first >") << u"<a <b>c>"_s << QStringList{u"0:a <b"_s};
    // A ">" inside a quoted value belongs to the value.
    QTest::newRow("> in a quoted value") << u"<BODY ONLOAD=\"if (a>b) go()\">x<IMG SRC='a>b.gif'>"_s
                                         << QStringList{u"0:BODY ONLOAD=\"if (a>b) go()\""_s, u"30:IMG SRC='a>b.gif'"_s};
    // The unclosed last tag runs to the end of the text and is reported with its content but not
    // closed. In the quoted-value row, the IMG tag starts at 30 because the BODY tag fills indices
    // 0 to 28 and "x" stands at 29.
    QTest::newRow("last tag without >") << u"<P>x<IMG SRC"_s << QStringList{u"0:P"_s, u"4:IMG SRC!"_s};
    // A tag with nothing between its brackets is still reported, with empty content.
    QTest::newRow("empty tag") << u"<>"_s << QStringList{u"0:"_s};
}

// Rebuilds the row's encoding from walkTags, so one list comparison checks the positions, the
// contents, the closed flags, their order and that nothing extra is returned.
void TstDocumentChecks::walk()
{
    QFETCH(QString, text);
    QFETCH(QStringList, tags);
    QStringList got;
    for (const DocChecks::Tag &t : DocChecks::walkTags(text))
        got << QString::number(t.pos) + u':' + t.content + (t.closed ? QString() : u"!"_s);
    QCOMPARE(got, tags);
}

void TstDocumentChecks::linkCheckOverASite_data()
{
    QTest::addColumn<QString>("tag");
    // "found", "broken" or "skipped" (not looked up at all).
    QTest::addColumn<QString>("result");

    // Addresses are looked up against the site folder, and only by the exact spelling on disk.
    QTest::newRow("page found") << u"<A HREF=\"sida.htm\">"_s << u"found"_s;
    QTest::newRow("page missing") << u"<A HREF=\"borta.htm\">"_s << u"broken"_s;
    // The anchor and the query are cut off before the lookup, so "sida.htm#mitt" looks up
    // "sida.htm".
    QTest::newRow("anchor left out") << u"<A HREF=\"sida.htm#mitt\">"_s << u"found"_s;
    QTest::newRow("query left out") << u"<A HREF=\"sida.htm?x=1\">"_s << u"found"_s;
    QTest::newRow("anchor of a missing page") << u"<A HREF=\"borta.htm#mitt\">"_s << u"broken"_s;
    // An address that begins with "#" names the page itself and yields no link at all, even when
    // what follows looks like a file name.
    QTest::newRow("only an anchor") << u"<A HREF=\"#topp.htm\">"_s << u"skipped"_s;
    // A backslash is read as a folder separator, so "under\djup.htm" finds the page in the
    // sub-folder.
    QTest::newRow("backslash below the folder") << u"<A HREF=\"under\\djup.htm\">"_s << u"found"_s;
    QTest::newRow("backslash to a missing page") << u"<A HREF=\"under\\borta.htm\">"_s << u"broken"_s;
    // A case-sensitive server finds a file only by its own spelling.
    QTest::newRow("mixed case as on disk") << u"<a href=\"Blandat.HTM\">"_s << u"found"_s;
    QTest::newRow("mixed case otherwise") << u"<a href=\"blandat.htm\">"_s << u"broken"_s;
    // Case counts in every part of the path, so a wrong case in the folder alone already breaks
    // the link.
    QTest::newRow("folder and file in another case") << u"<IMG SRC=\"UNDER\\Ikon.GIF\">"_s << u"broken"_s;

    // mapp.htm exists only as a folder, and a name without a trailing "/" must be a file or a
    // folder with an index page.
    QTest::newRow("a folder is no page") << u"<A HREF=\"mapp.htm\">"_s << u"broken"_s;
    // Folders below the page's own, written as a browser reads them.
    QTest::newRow("page in a folder") << u"<A HREF=\"under/djup.htm\">"_s << u"found"_s;
    QTest::newRow("missing page in a folder") << u"<A HREF=\"under/borta.htm\">"_s << u"broken"_s;
    QTest::newRow("missing folder") << u"<A HREF=\"sidor/finnsinte.htm\">"_s << u"broken"_s;
    QTest::newRow("folder in another case") << u"<A HREF=\"UNDER/djup.htm\">"_s << u"broken"_s;
    // ".." steps are resolved before the lookup, so "under/../sida.htm" names sida.htm in the site
    // folder.
    QTest::newRow("up and down again") << u"<A HREF=\"under/../sida.htm\">"_s << u"found"_s;
    QTest::newRow("picture in a folder") << u"<IMG SRC=\"under/ikon.gif\">"_s << u"found"_s;
    QTest::newRow("missing picture in a folder") << u"<IMG SRC=\"bilder/borta.gif\">"_s << u"broken"_s;
    // The "/" that closes an empty tag is not part of the address.
    QTest::newRow("picture closed with />") << u"<IMG SRC=\"bild.gif\" />"_s << u"found"_s;
    QTest::newRow("missing picture closed with />") << u"<img src=\"borta.gif\"/>"_s << u"broken"_s;
    QTest::newRow("picture in a folder closed with />") << u"<IMG SRC=\"under/ikon.gif\" />"_s << u"found"_s;
    // End tags are never looked up, whatever they carry.
    QTest::newRow("end tag") << u"</A HREF=\"borta.htm\">"_s << u"skipped"_s;
    // The server's root and other servers lie outside what the program knows.
    QTest::newRow("from the server's root") << u"<A HREF=\"/borta.htm\">"_s << u"skipped"_s;
    // Addresses from the server's root, from another server or with a scheme are passed over, not
    // called broken.
    QTest::newRow("picture from the server's root") << u"<IMG SRC=\"/bilder/borta.gif\">"_s << u"skipped"_s;
    QTest::newRow("picture on another server") << u"<IMG SRC=\"//example.com/borta.gif\">"_s << u"skipped"_s;
    QTest::newRow("web picture") << u"<IMG SRC=\"http://example.com/borta.gif\">"_s << u"skipped"_s;
    QTest::newRow("picture in the page") << u"<IMG SRC=\"data:image/gif;base64,R0lGOD.lh\">"_s << u"skipped"_s;
    // "http:" without slashes still counts as a scheme, so the address is skipped.
    QTest::newRow("absolute address") << u"<A HREF=\"http:borta.htm\">"_s << u"skipped"_s;
    // A query alone names the page itself, just as an anchor alone does.
    QTest::newRow("only a query") << u"<A HREF=\"?sok=1\">"_s << u"skipped"_s;
    // A browser reads "www." as the start of a file name in the page's folder.
    QTest::newRow("www address") << u"<A HREF=\"www.borta.htm\">"_s << u"broken"_s;
    // AREA is checked like A: its HREF is looked up.
    QTest::newRow("area tag") << u"<AREA HREF=\"borta.htm\" SHAPE=rect>"_s << u"broken"_s;
    QTest::newRow("picture found") << u"<IMG SRC=\"bild.gif\">"_s << u"found"_s;
    QTest::newRow("picture missing") << u"<IMG SRC=\"borta.gif\" ALT=\"x\">"_s << u"broken"_s;

    // Every start tag as the browser reads it, whatever the order of the
    // attributes and their quoting.
    QTest::newRow("class before href") << u"<a class=\"nav\" href=\"saknad3.htm\">"_s << u"broken"_s;
    // Which attribute comes first does not matter; only the attribute that names a file is read.
    QTest::newRow("alt before src") << u"<img alt=\"a\" src=\"saknad2.png\">"_s << u"broken"_s;
    QTest::newRow("two blanks before src") << u"<IMG  SRC=\"borta.gif\">"_s << u"broken"_s;
    QTest::newRow("style after href") << u"<a href=\"saknad8.htm\" style=\"color:red\">"_s << u"broken"_s;
    // An unquoted value ends at a blank or at the ">".
    QTest::newRow("unquoted value") << u"<a href=saknad5.htm>"_s << u"broken"_s;
    QTest::newRow("unquoted value found") << u"<a href=sida.htm>"_s << u"found"_s;
    QTest::newRow("single quotes") << u"<a href='saknad.htm'>"_s << u"broken"_s;
    // Only the address is looked up, never another attribute's value.
    QTest::newRow("single quotes and a title") << u"<a href='index.htm' title=\"Hem\">"_s << u"found"_s;
    // Values of title and name are never looked up, even when they look like page names, so this
    // tag yields nothing.
    QTest::newRow("a title only") << u"<a title=\"Hem.htm\" name=\"x.htm\">"_s << u"skipped"_s;
    // An attribute without "=" gives no address to look up.
    QTest::newRow("attribute without a value") << u"<a href>"_s << u"skipped"_s;
    // When an attribute is written twice only the first value is used, so the missing second page
    // is never looked up.
    QTest::newRow("written twice, the first counts") << u"<a href=\"sida.htm\" href=\"borta.htm\">"_s << u"found"_s;
    // Any kind of file, by any attribute that names one.
    QTest::newRow("document of another kind") << u"<a href=\"dok.pdf\">"_s << u"broken"_s;
    QTest::newRow("document of another kind found") << u"<a href=\"handbok.pdf\">"_s << u"found"_s;
    // The file type makes no difference: any existing name is found and any missing one is broken.
    QTest::newRow("not a page") << u"<A HREF=\"borta.txt\">"_s << u"broken"_s;
    QTest::newRow("style sheet") << u"<link rel=\"stylesheet\" href=\"stil.css\">"_s << u"found"_s;
    QTest::newRow("missing style sheet") << u"<LINK HREF=saknad.css REL=stylesheet>"_s << u"broken"_s;
    // The script tag's src is looked up; the text between the script tags is not read as tags.
    QTest::newRow("script") << u"<script src=\"saknad.js\"></script>"_s << u"broken"_s;
    QTest::newRow("page background") << u"<BODY BACKGROUND=\"saknad.gif\">"_s << u"broken"_s;
    QTest::newRow("frame") << u"<FRAME NAME=\"meny\" SRC=\"saknad.htm\">"_s << u"broken"_s;
    // Folders: an address ending in "/" needs the folder.
    QTest::newRow("missing folder") << u"<a href=\"saknad9/\">"_s << u"broken"_s;
    // An address ending in "/" needs a folder, and under exists as one.
    QTest::newRow("existing folder") << u"<a href=\"under/\">"_s << u"found"_s;
    // A trailing "/" after a file's name names no folder, so the link is broken.
    QTest::newRow("a page is no folder") << u"<a href=\"sida.htm/\">"_s << u"broken"_s;
    // "under/.." resolves to the site folder itself, which exists.
    QTest::newRow("back up to the folder") << u"<a href=\"under/..\">"_s << u"found"_s;
    QTest::newRow("the folder itself") << u"<a href=\"./\">"_s << u"found"_s;
    // Names read as the browser asks for them.
    QTest::newRow("character reference") << u"<img src=\"b&aring;t.gif\">"_s << u"found"_s;
    // Percent escapes are decoded before the lookup, so "%20" finds "med blank.gif". In the row
    // above, the character reference is decoded to find "båt.gif".
    QTest::newRow("percent escape") << u"<img src=\"med%20blank.gif\">"_s << u"found"_s;
    // A drive of the writer's computer is no scheme: nothing on the web.
    QTest::newRow("drive path") << u"<IMG SRC=\"C:\\Bilder\\bild.gif\">"_s << u"broken"_s;
    // A drive letter is not read as a scheme, so the address is looked up as a relative path and
    // found broken.
    QTest::newRow("drive path with /") << u"<img src=\"c:/bilder/bild.gif\">"_s << u"broken"_s;
    QTest::newRow("drive path in a link") << u"<a href='D:\\webb\\sida.htm'>"_s << u"broken"_s;
    // file: addresses are called broken, not skipped, since no served page can load a file from
    // the writer's disk.
    QTest::newRow("picture on the writer's disk") << u"<img src=\"file:///C:/Mina%20dokument/bild.jpg\">"_s
                                                  << u"broken"_s;
    // A folder without its "/": the server sends its index page.
    QTest::newRow("folder with index.html, no /") << u"<a href=\"hem\">"_s << u"found"_s;
    // A folder named without "/" is found when it holds index.html or index.htm, as the row above
    // and this one show.
    QTest::newRow("folder with index.htm, no /") << u"<a href=\"hem2\">"_s << u"found"_s;
    QTest::newRow("up to a folder with an index") << u"<a href=\"under/../hem\">"_s << u"found"_s;
    // utan holds only sida.htm and no index, so without the "/" nothing can be served.
    QTest::newRow("folder without an index, no /") << u"<a href=\"utan\">"_s << u"broken"_s;
    // under holds pages but no index file, so it is broken like utan.
    QTest::newRow("folder with pages, no index, no /") << u"<a href=\"under\">"_s << u"broken"_s;
    // With the trailing "/", the folder itself is enough, even without an index.
    QTest::newRow("folder without an index, with /") << u"<a href=\"utan/\">"_s << u"found"_s;
    // The folder's name must match on disk too, so "Hem" does not reach the index of hem.
    QTest::newRow("index in another case") << u"<a href=\"Hem\">"_s << u"broken"_s;
    // sida2.htm is a folder with an index, so a name that looks like a page is still found.
    QTest::newRow("folder named as a page, with an index") << u"<a href=\"sida2.htm\">"_s << u"found"_s;
    // Every address a browser loads or follows.
    QTest::newRow("form action") << u"<form method=post action=\"saknad.php\">"_s << u"broken"_s;
    // A form's action is looked up like any other address, whatever the attribute order.
    QTest::newRow("form action found") << u"<FORM ACTION=sida.htm METHOD=post>"_s << u"found"_s;
    // An empty action posts to the page itself and yields no link.
    QTest::newRow("form posting to itself") << u"<form action=\"\">"_s << u"skipped"_s;
    QTest::newRow("poster") << u"<video controls poster='saknad.jpg'>"_s << u"broken"_s;
    // Only the address of each srcset candidate is looked up; the descriptor after the blank is
    // dropped.
    QTest::newRow("srcset candidate") << u"<img srcset=\"saknad.gif 2x\">"_s << u"broken"_s;
    QTest::newRow("srcset candidate found") << u"<source srcset=\"bild.gif\" media=x>"_s << u"found"_s;
    // The url= part of a meta's content is read only when its http-equiv is refresh, in any case
    // and in any attribute order.
    QTest::newRow("meta refresh") << u"<meta http-equiv=\"refresh\" content=\"0; url=saknad.htm\">"_s
                                  << u"broken"_s;
    QTest::newRow("meta refresh found") << u"<META CONTENT='3;URL=sida.htm' HTTP-EQUIV=REFRESH>"_s << u"found"_s;
    // Without the refresh http-equiv, content is an ordinary value and is not looked up.
    QTest::newRow("content of another meta") << u"<meta name=x content=\"0; url=saknad.htm\">"_s << u"skipped"_s;
    // url() inside a style attribute names a file, with or without quotes around the address.
    QTest::newRow("url() in a style attribute") << u"<div style=\"background: url(saknad.gif)\">"_s
                                                << u"broken"_s;
    QTest::newRow("url() in a style attribute found") << u"<p style='color:red;background:url(\"bild.gif\")'>"_s
                                                      << u"found"_s;
    // A style element's text is searched for url() and @import, both with and without url().
    QTest::newRow("url() in a style element") << u"<style>p { background: url(saknad.gif) }</style>"_s
                                              << u"broken"_s;
    QTest::newRow("@import in a style element") << u"<STYLE>@import 'stil.css';</STYLE>"_s << u"found"_s;
    QTest::newRow("@import of a missing sheet") << u"<style type=text/css>@import url(saknad.css);</style>"_s
                                                << u"broken"_s;
    // A stylesheet comment is skipped, so the url() inside it is never looked up.
    QTest::newRow("comment of a style sheet") << u"<style>/* url(saknad.gif) */</style>"_s << u"skipped"_s;
    QTest::newRow("web address in a style") << u"<style>p { background: url(http://x.se/a.gif) }</style>"_s
                                            << u"skipped"_s;
    // What the browser reads as no tag loads nothing.
    QTest::newRow("in a comment") << u"<!-- <a href=\"borta.htm\"> -->"_s << u"skipped"_s;
    // Text inside a script element is not read as tags, even when it holds a whole IMG tag.
    QTest::newRow("in a script") << u"<script>t='<img src=\"borta.gif\">';</script>"_s << u"skipped"_s;
    // The opened quote never closes, so each following ">" falls inside the value. The tag runs to
    // the end of the text without a ">" and is not checked.
    QTest::newRow("a tag the text ends inside") << u"<A HREF=\"borta.htm>"_s << u"skipped"_s;
}

void TstDocumentChecks::linkCheckOverASite()
{
    QFETCH(QString, tag);
    QFETCH(QString, result);
    // The prefix "<P>Text " is 3 + 5 = 8 characters long, so every row's tag starts at index 8,
    // the pos expected for each link reported.
    const QString text = u"<P>Text "_s + tag + u" mer</P>"_s;
    const QList<DocChecks::CheckedLink> links = DocChecks::checkLinks(text, site());
    // A skipped row must give no link at all, not even a found one.
    if (result == "skipped"_L1) {
        QVERIFY(links.isEmpty());
        return;
    }
    // Each row yields exactly one link, reported at its tag's "<".
    QCOMPARE(links.size(), 1);
    QCOMPARE(links.first().found, result == "found"_L1);
    QCOMPARE(links.first().pos, 8);
    // brokenLinks must return just the links that checkLinks calls not found.
    QCOMPARE(DocChecks::brokenLinks(text, site()).size(), result == "broken"_L1 ? 1 : 0);
}

void TstDocumentChecks::addressesOutsideTheSiteInBothTools_data()
{
    // The link as written: "%SITE%" stands for the page's folder.
    QTest::addColumn<QString>("href");
    // The link check: "found", "broken" or "skipped".
    QTest::addColumn<QString>("check");
    // The picture of its node in "Dokumentstruktur", with documents shown
    // and with all links shown (0: not listed), and the file the node reads
    // and opens, in the page's folder (empty: none).
    QTest::addColumn<int>("documents");
    QTest::addColumn<int>("all");
    QTest::addColumn<QString>("file");

    // A column value of 0 means the node is not listed in that view; the three constants are the
    // pictures the model gives a node.
    const int found = LinkTree::FoundImage, missing = LinkTree::MissingImage, web = LinkTree::WebImage;
    // No browser loads a file of the disk from a served page.
    QTest::newRow("file: on a drive") << u"file:///C:/Mina%20dokument/dok.pdf"_s << u"broken"_s << missing << missing
                                      << QString();
    // Every file: address is broken for the check and shown as missing in both views, with no file
    // to open.
    QTest::newRow("file: of a home folder") << u"file:///home/eva/webb/sida.htm"_s << u"broken"_s << missing
                                            << missing << QString();
    // A file: address is broken even when it names a file the site has, once %SITE% is replaced by
    // the real folder.
    QTest::newRow("file: naming a file the site has") << u"file://%SITE%/handbok.pdf"_s << u"broken"_s << missing
                                                      << missing << QString();
    QTest::newRow("file: in capitals, on a server share") << u"FILE://server/delat/sida.htm"_s << u"broken"_s
                                                          << missing << missing << QString();
    QTest::newRow("drive path") << u"C:\\Mina dokument\\sida.htm"_s << u"broken"_s << missing << missing
                                << QString();
    // From the server's top: not a file of the page's folder, whatever it holds.
    QTest::newRow("server's root") << u"/dok.pdf"_s << u"skipped"_s << 0 << web << QString();
    // From the server's root the link is skipped by the check, left out when only documents are
    // shown, and shown with the web picture when all links are shown.
    QTest::newRow("server's root, a name the folder has") << u"/handbok.pdf"_s << u"skipped"_s << 0 << web
                                                          << QString();
    // A leading backslash counts as the server's root, just as "/" does.
    QTest::newRow("server's root with a backslash") << u"\\sida.htm"_s << u"skipped"_s << 0 << web << QString();
    QTest::newRow("another server") << u"//example.com/dok.pdf"_s << u"skipped"_s << 0 << web << QString();
    QTest::newRow("web address") << u"http://example.com/dok.pdf"_s << u"skipped"_s << 0 << web << QString();
    // Only addresses relative to the page's folder give a node with a file, whether the file
    // exists or not.
    QTest::newRow("the page's folder") << u"handbok.pdf"_s << u"found"_s << found << found << u"handbok.pdf"_s;
    QTest::newRow("missing from the page's folder") << u"dok.pdf"_s << u"broken"_s << missing << missing
                                                    << u"dok.pdf"_s;
}

// What the link check calls broken the link structure shows as missing, and
// what the check passes over the structure never calls missing.
void TstDocumentChecks::addressesOutsideTheSiteInBothTools()
{
    QFETCH(QString, href);
    QFETCH(QString, check);
    QFETCH(int, documents);
    QFETCH(int, all);
    QFETCH(QString, file);
    // The placeholder becomes the real site folder, so the file: row names a file that exists.
    href.replace(u"%SITE%"_s, site());
    const QString text = u"<p><a href=\""_s + href + u"\">dok</a></p>"_s;

    const QList<DocChecks::CheckedLink> links = DocChecks::checkLinks(text, site());
    // The text holds one anchor, so the check returns at most one link.
    QVERIFY(links.size() <= 1);
    // The single link, or its absence, is turned into the row's word so one comparison covers all
    // three cases.
    QCOMPARE(links.isEmpty() ? u"skipped"_s : links.first().found ? u"found"_s : u"broken"_s, check);

    // A fresh model is built for each setting, so the two views cannot share nodes.
    for (const bool showAll : {false, true}) {
        LinkTree::Model m;
        m.showAllLinks = showAll;
        // The document node stands for index.htm in the site, and addLinks parses the anchor text
        // under it.
        const int doc = m.addDocument(site() + u"/index.htm"_s, site());
        m.addLinks(doc, text);
        const QList<int> children = m.node(doc).children;
        const int image = showAll ? all : documents;
        // A view in which the row is not listed must add no child node at all.
        QCOMPARE(children.size(), image ? 1 : 0);
        if (!image)
            continue;
        const LinkTree::Node &n = m.node(children.first());
        QCOMPARE(n.text, href);
        QCOMPARE(n.image, image);
        // The node's file is the site path joined with the row's name, or empty when the row has
        // no file.
        QCOMPARE(n.file, file.isEmpty() ? QString() : site() + u'/' + file);
    }
}

// The link check looks up every local address the browser asks for, and
// calls broken exactly those the site does not have.
void TstDocumentChecks::handWrittenPageAsTheBrowserRequestsIt()
{
    QTemporaryDir root;
    // write stores the page and its files under the temporary root and returns the folder that
    // holds the page.
    const QString folder = HandWrittenPage::write(root.path());
    QStringList browser;
    // Only the requests that stay on the site are compared, each with whether the site can serve
    // it.
    for (const HandWrittenPage::Request &r : HandWrittenPage::requests())
        if (r.local)
            browser << r.address + (r.served ? u" finns"_s : u" saknas"_s);
    QStringList checked;
    for (const DocChecks::CheckedLink &l : DocChecks::checkLinks(HandWrittenPage::text(), folder))
        checked << l.address + (l.found ? u" finns"_s : u" saknas"_s);
    // The lists must match in content and in order, so the check reports links in the order the
    // page asks for them.
    QCOMPARE(checked, browser);
}

// "Brutna länkar" over the page: the count of the message, and on Yes each
// broken tag underlined, and in the STYLE element the url() that names the
// missing picture; nothing else, in one undo step.
void TstDocumentChecks::handWrittenPageUnderlinesWhatIsBroken()
{
    // Registers the commands so the tool can be run by its name.
    registerAllCommands();
    QTemporaryDir root;
    const QString folder = HandWrittenPage::write(root.path());
    // The check looks up links in the work folder, so it is pointed at the folder of the
    // handwritten page.
    state().WorkDir = folder + u'/';
    // The "|" at the end marks where the caret is placed after the text.
    MarkedText::setUp(editor(), HandWrittenPage::text() + u"|"_s);
    int broken = 0;
    for (const HandWrittenPage::Request &r : HandWrittenPage::requests())
        broken += r.local && !r.served;
    // The page has eight local requests the site cannot serve, and that count must appear in the
    // message's title.
    QCOMPARE(broken, 8);
    // The prompt must contain the given text, is answered Yes, and must carry the given title.
    m_doc.prompts()->expect(u"innehåller brutna länkar"_s, Answer::Yes,
                            u"Varning: 8 st brutna länkar finns i dokumentet"_s);
    MarkedText::run(u"Brutna länkar"_s);
    QVERIFY(m_doc.prompts()->allUsed());
    const QString text = editor()->text();
    QList<std::pair<int, int>> marked;
    for (const QString &tag : {u"img class=foto alt=Borta src=borta.jpg"_s,
                               u"img src=\"liten.jpg\" srcset=\"liten.jpg 1x, stor.jpg 2x\" alt=\"\""_s,
                               u"A HREF=\"kontakt.htm\""_s, u"a href=\"../tom\""_s,
                               u"form method=post action=\"skicka.php\""_s,
                               u"video poster=affisch.jpg src=\"film.mp4\" controls"_s,
                               u"img src=\"C:\\Bilder\\bild.gif\""_s}) {
        // The mark starts one after the "<" and spans the tag's content, so neither bracket may be
        // underlined.
        const qsizetype at = text.indexOf(u'<' + tag + u'>');
        QVERIFY2(at >= 0, qPrintable(tag));
        marked.append({int(at) + 1, int(tag.size())});
    }
    // "url(monster.png)" is 4 + 11 + 1 = 16 characters, and the whole span is underlined inside
    // the STYLE element.
    const qsizetype url = text.indexOf(u"url(monster.png)"_s);
    QVERIFY(url >= 0);
    marked.append({int(url), 16});
    // Every character is checked: it must be underlined exactly when it lies inside one of the
    // marks.
    for (int k = 0; k < int(text.size()); ++k) {
        bool inside = false;
        for (const auto &[start, length] : marked)
            inside = inside || (k >= start && k < start + length);
        QVERIFY2(underlinedAt(editor(), k) == inside, qPrintable(text.mid(k, 30)));
    }
    // One undo must take all the underlines away, so they were applied as a single step.
    editor()->document()->undo();
    for (int k = 0; k < editor()->textLength(); ++k)
        QVERIFY(!underlinedAt(editor(), k));
}

void TstDocumentChecks::brokenLinksAreCountedAndUnderlinedOnYes()
{
    const QString broken = u"A HREF=\"borta.htm\""_s;
    // The broken tag appears twice, and with the missing picture that gives three broken links,
    // while the link to sida.htm is good.
    MarkedText::setUp(editor(), u"<"_s + broken + u">a</A> <IMG SRC=\"saknas.gif\"> <A HREF=\"sida.htm\">b</A> <"_s +
                                    broken + u">c</A> |x"_s);
    // The caret is kept to check that the underlining does not move it.
    const int caret = editor()->selStart();
    // The document's name appears in the message as it was passed, here in capitals.
    m_doc.prompts()->expect(u"Dokumentet INDEX.HTM innehåller brutna länkar"_s, Answer::Yes,
                            u"Varning: 3 st brutna länkar finns i dokumentet"_s);
    CheckBrokenLinks(editor()->text(), u"INDEX.HTM"_s);
    QVERIFY(m_doc.prompts()->allUsed());
    const MessageRequest &box = m_doc.prompts()->shown.last();
    // The message names the site folder, the work folder set by init, just before its question.
    QVERIFY(box.text.contains(u"saknas i katalogen "_s + site() + u"\n\nVill du att"_s));
    QCOMPARE(box.icon, MsgIcon::Exclamation);
    QCOMPARE(box.buttons, MsgButtons::YesNo);
    // The default answer is No, so pressing Enter leaves the text untouched.
    QCOMPARE(box.defaultButton, int(Answer::No));
    QVERIFY(box.systemModal);
    // Both copies of the broken link and the picture; the good link stays as it was.
    const QString text = editor()->text();
    // indexOf finds the "A" just after the "<", which lies inside the underlined span.
    QVERIFY(underlinedAt(editor(), int(text.indexOf(broken))));
    QVERIFY(underlinedAt(editor(), int(text.lastIndexOf(broken))));
    QVERIFY(underlinedAt(editor(), int(text.indexOf(u"IMG"_s))));
    QVERIFY(!underlinedAt(editor(), int(text.indexOf(u"sida.htm"_s))));
    // Position 0 is the first "<", which stays plain even though its tag is broken.
    QVERIFY(!underlinedAt(editor(), 0));   // the bracket
    QCOMPARE(editor()->selStart(), caret);
    // Underlining changes the text, so the document is marked as changed.
    QVERIFY(DocStates()[m_form->Tag].Dirty);
}

void TstDocumentChecks::onlyTheBrokenTagsAreUnderlined()
{
    // Each tag of the page and whether it is broken.
    const QList<std::pair<QString, bool>> tags = {
        {u"<A HREF=\"p001.htm\">"_s, false},
        {u"<A HREF=\"P001.HTM\">"_s, true},
        {u"<A HREF=\"under/djup.htm\">"_s, false},
        {u"<A HREF=\"sidor/finnsinte.htm\">"_s, true},
        {u"<A HREF=\"saknas.htm\">"_s, true},
        {u"<IMG SRC=\"under/ikon.gif\" />"_s, false},
        {u"<IMG SRC=\"bilder/borta.gif\" />"_s, true},
        {u"<img src=\"bild.gif\"/>"_s, false},
        {u"<A HREF=\"/p002.htm\">"_s, false},   // from the server's root: passed over
        {u"<img src=\"file:///C:/Mina%20dokument/bild.jpg\">"_s, true},   // the writer's own disk
        {u"<A HREF=\"p001.htm\">"_s, false},
        // However the tag is written, and whatever kind of file it names.
        {u"<a class=\"nav\" href=\"saknad3.htm\">"_s, true},
        {u"<img alt=\"a\" src=\"saknad2.png\">"_s, true},
        {u"<a href=saknad5.htm>"_s, true},
        {u"<a href=\"dok.pdf\">"_s, true},
        {u"<a href=\"saknad9/\">"_s, true},
        {u"<a href=\"saknad8.htm\" style=\"color:red\">"_s, true},
        {u"<a href='index.htm' title=\"Hem\">"_s, false},
        {u"<a href=\"under/\">"_s, false},
        {u"<img src=\"b&aring;t.gif\" alt=\"Båt\">"_s, false},
        {u"<img src=\"med%20blank.gif\">"_s, false},
        {u"<a href=\"sida.htm?sok=1\">"_s, false},
        {u"<a href=\"#topp\">"_s, false},
        {u"<a href=\"//example.com/saknas.htm\">"_s, false},
        {u"<a href=\"https://example.com/Saknas.htm\">"_s, false},
        // Two missing files in one tag: two broken links, one tag underlined.
        {u"<img src=\"saknad2.png\" lowsrc=\"saknad4.gif\">"_s, true},
    };
    // Each tag is followed by "text</A>" and a line break; starts records the index of each tag's
    // "<".
    QString page = u"<P>"_s;
    QList<int> starts;
    for (const auto &t : tags) {
        starts << int(page.size());
        page += t.first + u"text</A>\n"_s;
    }
    // The broken names in plain text are no tags.
    page += u"A HREF=\"P001.HTM\" och bilder/borta.gif|"_s;
    MarkedText::setUp(editor(), page);
    const int caret = editor()->selStart();
    // Thirteen broken links: eleven tags with one each and the last tag with two, yet that tag is
    // underlined only once.
    m_doc.prompts()->expect(u"innehåller brutna länkar"_s, Answer::Yes, u"Varning: 13 st brutna länkar"_s);
    CheckBrokenLinks(editor()->text(), u"index.htm"_s);
    QVERIFY(m_doc.prompts()->allUsed());
    for (qsizetype i = 0; i < tags.size(); ++i) {
        const int start = starts.at(i);
        const int length = int(tags.at(i).first.size());
        const QString what = tags.at(i).first;
        // In each tag, the "<" and the ">" stay plain, and every character between them follows
        // the tag's broken flag.
        QVERIFY2(!underlinedAt(editor(), start), qPrintable(what));   // the "<"
        for (int k = start + 1; k < start + length - 1; ++k)
            QVERIFY2(underlinedAt(editor(), k) == tags.at(i).second, qPrintable(what));
        QVERIFY2(!underlinedAt(editor(), start + length - 1), qPrintable(what));   // the ">"
    }
    // The names after the last tag are plain text, not tags, so nothing from there to the end may
    // be underlined.
    const int plain = int(editor()->text().lastIndexOf(u"A HREF"_s));
    for (int k = plain; k < editor()->textLength(); ++k)
        QVERIFY(!underlinedAt(editor(), k));
    QCOMPARE(editor()->selStart(), caret);
    // One step: undo takes every underline away again.
    editor()->document()->undo();
    for (int k = 0; k < editor()->textLength(); ++k)
        QVERIFY(!underlinedAt(editor(), k));
}

void TstDocumentChecks::caseOnlyMatchIsNamedInTheMessage()
{
    const QString text = u"<A HREF=\"blandat.htm\">a</A> <IMG SRC=\"under\\Ikon.gif\"> <A HREF=\"blandat.htm\">"_s
                         u" <A HREF=\"borta.htm\">"_s;
    // Four broken links: blandat.htm twice, the picture with the wrong case, and borta.htm.
    const QList<DocChecks::CheckedLink> broken = DocChecks::brokenLinks(text, site());
    QCOMPARE(broken.size(), 4);
    // caseOnlyMatch is the full path of the file that matches only when case is ignored, spelled
    // as on disk.
    QCOMPARE(broken.at(0).caseOnlyMatch, site() + u"/Blandat.HTM"_s);
    QCOMPARE(broken.at(1).caseOnlyMatch, site() + u"/under/ikon.gif"_s);
    // A missing name with no file of another case gives an empty match.
    QCOMPARE(broken.at(3).caseOnlyMatch, QString());
    MarkedText::setUp(editor(), text + u"|"_s);
    m_doc.prompts()->expect(u"innehåller brutna länkar"_s, Answer::No, u"Varning: 4 st"_s);
    CheckBrokenLinks(editor()->text(), u"Start.htm"_s);
    QVERIFY(m_doc.prompts()->allUsed());
    const QString message = m_doc.prompts()->shown.last().text;
    // Each value once, with the name the file has on disk.
    QVERIFY2(message.contains(u"\nblandat.htm heter Blandat.HTM på disken\nunder/Ikon.gif heter under/ikon.gif på disken\n\nVill du"_s),
             qPrintable(message));
    QCOMPARE(message.count(u"heter Blandat.HTM"_s), 1);
    // A name with no case-only match gets no such line.
    QVERIFY(!message.contains(u"borta.htm heter"_s));
}

void TstDocumentChecks::answerNoUnderlinesNothing()
{
    MarkedText::setUp(editor(), u"<A HREF=\"borta.htm\">a</A>|"_s);
    m_doc.prompts()->expect(u"innehåller brutna länkar"_s, Answer::No, u"Varning: 1 st"_s);
    CheckBrokenLinks(editor()->text(), u"x.htm"_s);
    QVERIFY(m_doc.prompts()->allUsed());
    // The answer is stored in the state's DialogAnswer, and No leaves the text without underlines.
    QCOMPARE(state().DialogAnswer, int(Answer::No));
    for (int i = 0; i < editor()->textLength(); ++i)
        QVERIFY(!underlinedAt(editor(), i));
}

void TstDocumentChecks::noBrokenLinksNoMessage()
{
    // Neither plain text nor a text whose links are all good may show any message.
    for (const QString &text : {u"bara text"_s, u"<A HREF=\"sida.htm\">a</A><IMG SRC=\"bild.gif\">"_s}) {
        CheckBrokenLinks(text, u"x.htm"_s);
        QVERIFY(m_doc.prompts()->shown.isEmpty());
    }
}

void TstDocumentChecks::toolRunsTheCheckOnTheActiveDocument()
{
    registerAllCommands();
    MarkedText::setUp(editor(), u"<A HREF=\"borta.htm\">a</A>|"_s);
    // Run as a tool, the check names the active document in its message.
    m_doc.prompts()->expect(u"Dokumentet Dokument:"_s, Answer::No, u"Varning: 1 st"_s);
    MarkedText::run(u"Brutna länkar"_s);
    QVERIFY(m_doc.prompts()->allUsed());
    // Answered No, the text, the caret and the selection stay as they were.
    QCOMPARE(MarkedText::marked(editor()), u"<A HREF=\"borta.htm\">a</A>|"_s);
}

// ---------------------------------------------------------------------------
// The code check

void TstDocumentChecks::knownCodes_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("known");
    QTest::newRow("listed, other case") << u"<b>"_s << true;
    // The tag is known because it contains the trimmed entry "<FONT SIZE=", whatever values
    // follow.
    QTest::newRow("contains a trimmed code") << u"<font size=\"3\" color=red>"_s << true;
    QTest::newRow("not listed") << u"<i>"_s << false;
    // Comments and declarations are always known, even with a blank after the "<".
    QTest::newRow("comment") << u"<!-- x -->"_s << true;
    QTest::newRow("spaced declaration") << u"< !DOCTYPE html>"_s << true;
    // A line break inside the tag is read as a blank, so the tag still matches "<FONT SIZE=".
    QTest::newRow("line break inside the tag") << u"<font\nsize=2>"_s << true;
    QTest::newRow("blank lines match nothing") << u"<q>"_s << false;
}

void TstDocumentChecks::knownCodes()
{
    QFETCH(QString, tag);
    QFETCH(bool, known);
    // The list holds entries with stray blanks and entries that are empty or only blanks. Entries
    // are trimmed and matched without regard to case, and blank entries never match, which the
    // "<q>" row checks.
    QCOMPARE(DocChecks::isKnownCode(tag, {u"<B>"_s, u"  "_s, u""_s, u"  <FONT SIZE=  "_s}), known);
}

void TstDocumentChecks::codeToAdd_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("code");
    // The code is cut just after the first "=", so every FONT tag with a SIZE matches the entry
    // later.
    QTest::newRow("up to the first =") << u"<FONT SIZE=3 COLOR=red>"_s << u"<FONT SIZE="_s;
    QTest::newRow("whole tag without =") << u"<BLINK>"_s << u"<BLINK>"_s;
    // A line break in the tag becomes a blank in the stored code.
    QTest::newRow("line break becomes a blank") << u"<TABLE\nBORDER=1>"_s << u"<TABLE BORDER="_s;
}

void TstDocumentChecks::codeToAdd()
{
    QFETCH(QString, tag);
    QFETCH(QString, code);
    QCOMPARE(DocChecks::codeToAdd(tag), code);
}

void TstDocumentChecks::linkCase_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("warns");
    // Warns when the address has an ASCII capital anywhere.
    QTest::newRow("capitals") << u"A HREF=\"http://www.Exempel.se/Sida.htm\""_s << u"http://www.Exempel.se/Sida.htm"_s
                              << true;
    QTest::newRow("small letters") << u"a href=\"http://www.exempel.se/\""_s << u"http://www.exempel.se/"_s << false;
    // Capitals outside A to Z do not count, so this address gives no warning.
    QTest::newRow("national capitals only") << u"A HREF=\"http://www.exempel.se/Åka\""_s
                                            << u"http://www.exempel.se/Åka"_s << false;
    // Without a closing quote, the address runs to the end of the content.
    QTest::newRow("no closing quote") << u"A HREF=\"HTTP://WWW.X.SE"_s << u"HTTP://WWW.X.SE"_s << true;
    // A relative link has no scheme, so it gives no address and no warning.
    QTest::newRow("relative link") << u"A HREF=\"Sida.htm\""_s << QString() << false;
    // A blank around "=" is not read as HREF followed by a value, so no address is found.
    QTest::newRow("blank around =") << u"A HREF = \"http://www.X.se/\""_s << QString() << false;
}

void TstDocumentChecks::linkCase()
{
    QFETCH(QString, content);
    QFETCH(QString, address);
    QFETCH(bool, warns);
    // Checks the extracted address first; ChkLinkCase must then show exactly one warning when the
    // row warns, and none otherwise.
    QCOMPARE(DocChecks::linkCaseAddress(content), address);
    if (warns)
        m_doc.prompts()->expect(u"Hyperlänk: "_s + address + u"\n\nStora bokstäver upptäckta"_s, Answer::OK,
                                u"Varning: Stora bokstäver upptäckta i hyperlänk"_s);
    ChkLinkCase(content);
    QVERIFY(m_doc.prompts()->allUsed());
    QCOMPARE(m_doc.prompts()->shown.size(), warns ? 1 : 0);
}

void TstDocumentChecks::appendKeepsTheFile_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QByteArray>("after");
    // A Windows-1252 file with CRLF breaks gets the new line in the same encoding and with the
    // same breaks.
    QTest::newRow("Windows-1252") << QByteArray("<B>\r\n<\xC5>\r\n") << u"<FONT SIZE="_s
                                  << QByteArray("<B>\r\n<\xC5>\r\n<FONT SIZE=\r\n");
    // A last line without a break gets one before the new line is added.
    QTest::newRow("last line without its break") << QByteArray("<B>") << u"<I>"_s << QByteArray("<B>\r\n<I>\r\n");
    QTest::newRow("empty file") << QByteArray() << u"<I>"_s << QByteArray("<I>\r\n");
    // A file with LF breaks keeps LF for the new line.
    QTest::newRow("LF file keeps its line breaks") << QByteArray("<B>\n") << u"<I>"_s << QByteArray("<B>\n<I>\n");
    QTest::newRow("UTF-8 file stays UTF-8") << QByteArray("<\xC3\x85>\r\n") << u"<Ä>"_s
                                            << QByteArray("<\xC3\x85>\r\n<\xC3\x84>\r\n");
    // When the new line cannot be written in Windows-1252, the whole file is rewritten as UTF-8,
    // its old line included, as the expected bytes show.
    QTest::newRow("a character outside Windows-1252") << QByteArray("<\xC5>\r\n") << u"<Ω>"_s
                                                      << QByteArray("<\xC3\x85>\r\n<\xCE\xA9>\r\n");
}

void TstDocumentChecks::appendKeepsTheFile()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, line);
    QFETCH(QByteArray, after);
    const QString file = site() + u"/append.dat"_s;
    writeBytes(file, before);
    QVERIFY(DocChecks::appendDataLine(file, line));
    QCOMPARE(readBytes(file), after);
    // A missing file gives false and is not created.
    QVERIFY(!DocChecks::appendDataLine(site() + u"/saknas.dat"_s, line));
}

void TstDocumentChecks::codeCheckAddsAcceptedCodesToBothFiles()
{
    const QString reference = AppPaths::path(u"sys/refkoder.dat"_s);
    const QString library = AppPaths::path(u"koder.ini"_s);
    // The reference list knows only p and its end tag; since case is ignored, "<P>" and "</P>"
    // pass without a question.
    writeBytes(reference, "<p>\r\n</p>\r\n");
    writeBytes(library, "Fet=<B>...</B>\r\n");
    // Three questions: "<FONT SIZE=" and "</FONT>" are accepted and "<BLINK>" refused. The second
    // FONT tag is already known once the first is accepted, and the comment is always known.
    MarkedText::setUp(editor(), u"<P><FONT SIZE=3>a</FONT></P> <font size=5>b <!-- c --> <BLINK>|"_s);
    m_doc.prompts()->expect(u"<FONT SIZE=\n\nUppdatera referensfilen"_s, Answer::Yes, u"Okänd html-kod upptäckt"_s);
    m_doc.prompts()->expect(u"</FONT>\n\n"_s, Answer::Yes);
    m_doc.prompts()->expect(u"<BLINK>\n\n"_s, Answer::No);
    GranskaHtmlCodes();
    QVERIFY2(m_doc.prompts()->allUsed(), qPrintable(m_doc.prompts()->pending().join(u", "_s)));
    // The second FONT tag was known by then; the comment always is.
    QCOMPARE(m_doc.prompts()->shown.size(), 3);
    const MessageRequest &q = m_doc.prompts()->shown.first();
    QCOMPARE(q.icon, MsgIcon::Question);
    QCOMPARE(q.defaultButton, int(Answer::No));
    // Accepted codes are appended to the reference list in the file's own CRLF style, in the order
    // they were asked.
    QCOMPARE(readBytes(reference), QByteArray("<p>\r\n</p>\r\n<FONT SIZE=\r\n</FONT>\r\n"));
    // Each accepted code is also stored in the library as a labelled line, after the existing
    // entries.
    QCOMPARE(readBytes(library), QByteArray("Fet=<B>...</B>\r\n"
                                            "Sparat via orbelune under autogranska=<FONT SIZE=\r\n"
                                            "Sparat via orbelune under autogranska=</FONT>\r\n"));
    // The selection stays on the last tag examined.
    QCOMPARE(editor()->selText(), u"<BLINK>"_s);
    // The library page finds the saved codes under their group.
    const CodeLibrary::Library lib = CodeLibrary::parse(*TextCodec::readDataLines(library));
    // The code library reads the saved lines under the group "Autogranska", the last one being the
    // end tag.
    QCOMPARE(lib.codes.last().parent, u"Autogranska"_s);
    QCOMPARE(lib.codes.last().text, u"</FONT>"_s);

    // Without a library file only the reference list grows.
    QFile::remove(library);
    // The text is emptied first so the new markup holds only the one tag.
    editor()->setText(QString());
    MarkedText::setUp(editor(), u"<Q>|"_s);
    m_doc.prompts()->expect(u"<Q>\n\n"_s, Answer::Yes);
    GranskaHtmlCodes();
    QVERIFY(readBytes(reference).endsWith("<Q>\r\n"));
    // Without a library file the check does not create one.
    QVERIFY(!QFileInfo::exists(library));
}

void TstDocumentChecks::codeCheckAsksAgainAfterNo()
{
    writeBytes(AppPaths::path(u"sys/refkoder.dat"_s), "<p>\r\n");
    MarkedText::setUp(editor(), u"<BLINK><BLINK><>|"_s);
    // An answer of No is not remembered, so the second "<BLINK>" is asked about again.
    m_doc.prompts()->expect(u"<BLINK>"_s, Answer::No);
    m_doc.prompts()->expect(u"<BLINK>"_s, Answer::No);
    GranskaHtmlCodes();
    QVERIFY(m_doc.prompts()->allUsed());
    // The empty tag is not offered.
    QCOMPARE(m_doc.prompts()->shown.size(), 2);
    QCOMPARE(readBytes(AppPaths::path(u"sys/refkoder.dat"_s)), QByteArray("<p>\r\n"));
    // The reference test reads the file as it is now.
    QVERIFY(IsKnownHtmlCode(u"<P>"_s));
    QVERIFY(!IsKnownHtmlCode(u"<blink>"_s));
    QVERIFY(DocChecks::appendDataLine(AppPaths::path(u"sys/refkoder.dat"_s), u"<BLINK>"_s));
    QVERIFY(IsKnownHtmlCode(u"<blink>"_s));
}

void TstDocumentChecks::codeCheckReportsAMissingBracket()
{
    writeBytes(AppPaths::path(u"sys/refkoder.dat"_s), "<p>\r\n<b\r\n");
    // The first tag ends at the first ">" as "<B text <P", and it is known through the "<b" line,
    // so the only message is about the last "<" without ">".
    MarkedText::setUp(editor(), u"<B text <P> slut <B x"_s);
    m_doc.prompts()->expect(u"Avslutande tecken för html-tagg (>) saknas i markerad tagg!"_s, Answer::OK,
                            u"Tecken saknas"_s);
    GranskaHtmlCodes();
    QVERIFY(m_doc.prompts()->allUsed());
    QCOMPARE(m_doc.prompts()->shown.size(), 1);
    // The last "<" without ">" is selected to the end of the text.
    QCOMPARE(editor()->selText(), u"<B x"_s);
}

void TstDocumentChecks::codeCheckWithoutReferenceFileStops()
{
    // Without the reference file the check stops after one message and leaves the text, the caret
    // and the selection as they were.
    QFile::remove(AppPaths::path(u"sys/refkoder.dat"_s));
    MarkedText::setUp(editor(), u"<BLINK>|"_s);
    m_doc.prompts()->expect(u"refkoder.dat saknas, granskning avbryts!"_s, Answer::OK, u"Kan ej granska koder"_s);
    GranskaHtmlCodes();
    QVERIFY(m_doc.prompts()->allUsed());
    QCOMPARE(m_doc.prompts()->shown.size(), 1);
    QCOMPARE(MarkedText::marked(editor()), u"<BLINK>|"_s);
}

void TstDocumentChecks::codeCheckWithDamagedReferenceFileStops()
{
    const QString reference = AppPaths::path(u"sys/refkoder.dat"_s);
    // The length 8 keeps the NUL bytes in the array; without it the array would end at the first
    // NUL and the file would hold no binary data.
    writeBytes(reference, QByteArray("<P>\r\n\x00\x01\x02", 8));
    MarkedText::setUp(editor(), u"<BLINK>|"_s);
    m_doc.prompts()->expect(u"Referensfilen "_s + reference + u" innehåller binära data"_s, Answer::OK,
                            u"Kan ej granska koder"_s);
    GranskaHtmlCodes();
    QVERIFY(m_doc.prompts()->allUsed());
    QCOMPARE(m_doc.prompts()->shown.size(), 1);
    QCOMPARE(MarkedText::marked(editor()), u"<BLINK>|"_s);
}

void TstDocumentChecks::shippedReferenceListKnowsCommonTags()
{
    const QString shipped = AppPaths::shippedDir() + u"/sys/refkoder.dat"_s;
    const QByteArray bytes = readBytes(shipped);
    QVERIFY(!bytes.isEmpty());
    // The counts are equal only when every line break is CRLF, with no bare LF anywhere.
    QCOMPARE(bytes.count("\r\n"), bytes.count('\n'));
    const QStringList lines = *TextCodec::readDataLines(shipped);
    // Common tags in either case, with attributes, must be known to the shipped list, and made-up
    // ones must not.
    for (const QString &tag : {u"<html>"_s, u"</html>"_s, u"<a href=\"x.htm\">"_s, u"<img src=\"a.gif\" alt=\"\">"_s,
                               u"<table border=1 width=\"100%\">"_s, u"<td colspan=2>"_s, u"</td>"_s, u"<br>"_s,
                               u"<font size=2 face=arial>"_s, u"<body bgcolor=#ffffff>"_s, u"<meta name=\"x\">"_s})
        QVERIFY2(DocChecks::isKnownCode(tag, lines), qPrintable(tag));
    for (const QString &tag : {u"<bogus>"_s, u"<ix>"_s, u"</blah>"_s})
        QVERIFY2(!DocChecks::isKnownCode(tag, lines), qPrintable(tag));
}

// ---------------------------------------------------------------------------
// Previews and web pages

void TstDocumentChecks::previewInTheDefaultBrowser()
{
    MarkedText::setUp(editor(), u"<HTML>x</HTML>|"_s);
    // The preview writes the text to tempfil.htm in the work folder, records that path as
    // ChosenPath and opens it as a local file URL.
    PreviewInDefaultBrowser();
    const QString preview = site() + u"/tempfil.htm"_s;
    QCOMPARE(state().ChosenPath, preview);
    QCOMPARE(launcher()->opened, QList<QUrl>{QUrl::fromLocalFile(preview)});
    QVERIFY(readBytes(preview).startsWith("<HTML>x</HTML>"));

    // Nothing on the desktop could show it: the user is told.
    launcher()->openResult = false;
    m_doc.prompts()->expect(u"Ingen standard-webläsare kunde visa "_s + preview, Answer::OK,
                            u"Granska dokument i webläsare"_s);
    PreviewInDefaultBrowser();
    launcher()->endOpens();
    QVERIFY(m_doc.prompts()->allUsed());
}

void TstDocumentChecks::previewInTheSecondBrowser()
{
    // The program's own launcher watches the browsers it starts; so does this one.
    auto watching = std::make_unique<WatchingFakeLauncher>();
    // The raw pointer stays usable after ownership moves to Services, and the environment's
    // launcher points at it, so launcher() sees the same calls.
    WatchingFakeLauncher *watcher = watching.get();
    m_doc.env()->launcher = watcher;
    Services::setLauncher(std::move(watching));
    // The path has a blank and is set both in the settings and in the dialog's field, and it must
    // reach the launcher as one program.
    Services::settings().set(Default, u"PathNS"_s, u"/opt/webb läsare/bin"_s);
    GlobSetup::instance()->PathNS->setText(u"/opt/webb läsare/bin"_s);
    MarkedText::setUp(editor(), u"<P>x|"_s);
    DoPreviewNetscape();
    // One start, with the temporary file as the only argument, not waited for.
    QCOMPARE(launcher()->calls.size(), 1);
    QCOMPARE(launcher()->calls.first().program, u"/opt/webb läsare/bin"_s);
    QCOMPARE(launcher()->calls.first().arguments, QStringList{site() + u"/tempfil.htm"_s});
    QVERIFY(!launcher()->calls.first().waited);

    // No file to show: nothing is started.
    QVERIFY(!PreviewInNetscape(QString(), false));
    QCOMPARE(launcher()->calls.size(), 1);

    // A browser that ends well (it showed the page, or handed it to the
    // browser already running) says nothing.
    watcher->endStarted(true);
    QVERIFY(m_doc.prompts()->shown.isEmpty());

    // One that starts and ends at once with a failure (Chromium run by root)
    // showed nothing: told as the default browser's failure is.
    QVERIFY(PreviewInNetscape(site() + u"/sida.htm"_s, false));
    QVERIFY(m_doc.prompts()->shown.isEmpty());
    m_doc.prompts()->expect(u"Webläsaren /opt/webb läsare/bin kunde inte visa "_s + site() + u"/sida.htm"_s,
                            Answer::OK, u"Granska dokument i webläsare"_s);
    // Only an end with failure brings the message, naming the browser and the file.
    watcher->endStarted(false);
    QVERIFY(m_doc.prompts()->allUsed());
    QCOMPARE(m_doc.prompts()->shown.last().icon, MsgIcon::Exclamation);

    // A start that fails returns false and shows its message at once, without any end callback.
    launcher()->startResult = false;
    m_doc.prompts()->expect(u"kunde inte startas"_s, Answer::OK, u"Webläsaren kan ej startas"_s);
    QVERIFY(!PreviewInNetscape(site() + u"/sida.htm"_s, true));
    QVERIFY(m_doc.prompts()->allUsed());
}

void TstDocumentChecks::secondBrowserMissingFromTheSettings()
{
    GlobSetup::instance()->PathNS->setText(u"/usr/bin/x"_s);
    // The settings value is empty while the dialog field still holds a path; the settings decide,
    // so the browser counts as missing.
    Services::settings().set(Default, u"PathNS"_s, QString());
    // The message names the way to the page it brings forward.
    m_doc.prompts()->expect(u"Programfil för webläsaren ej angivet under \""_s + GlobSetup::wayToPage(0) + u"\""_s,
                            Answer::OK, u"Webläsare saknas i Inställningar"_s);
    QVERIFY(!PreviewInNetscape(site() + u"/sida.htm"_s, false));
    QVERIFY(m_doc.prompts()->allUsed());
    QVERIFY(launcher()->calls.isEmpty());
    // The message brings the settings dialog forward on its first page, the one the message names.
    QVERIFY(GlobSetup::instance()->isVisible());
    QCOMPARE(GlobSetup::instance()->frontBox(), 0);
    // The dialog is hidden so later tests do not find it open.
    GlobSetup::instance()->hide();
}

void TstDocumentChecks::secondBrowserSearchedAgainOnRequest()
{
    GlobSetup::instance()->PathNS->setText(QString());
    // Even with the skip flag set to Yes, an empty path brings the question.
    Services::settings().set(Default, u"SkipPathNS"_s, u"Yes"_s);
    Services::settings().set(Default, u"PathNS"_s, QString());
    const QString chromium = site() + u"/bin/chromium"_s;
    writeBytes(chromium, "#!/bin/sh\n");
    // The fake launcher reports chromium installed at the script written in the site.
    launcher()->installed.insert(u"chromium"_s, chromium);
    m_doc.prompts()->expect(u"Ingen webläsare för granskning är angiven!"_s, Answer::Yes, u"Programfil saknas"_s);
    m_doc.prompts()->expect(u"Webläsaren "_s + chromium + u" upptäckt"_s, Answer::OK, u"Automatisk koppling till webläsare"_s);
    // The search only stores the found path and returns false; nothing is started, as the empty
    // calls list shows.
    QVERIFY(!PreviewInNetscape(site() + u"/sida.htm"_s, false));
    launcher()->installed.clear();
    QVERIFY2(m_doc.prompts()->allUsed(), qPrintable(m_doc.prompts()->pending().join(u", "_s)));
    QCOMPARE(m_doc.prompts()->shown.first().icon, MsgIcon::Question);
    QCOMPARE(Services::settings().get(Default, u"PathNS"_s), chromium);
    QCOMPARE(GlobSetup::instance()->PathNS->text(), chromium);
    // Storing the found path leaves the skip flag as it was.
    QCOMPARE(Services::settings().get(Default, u"SkipPathNS"_s), u"Yes"_s);
    QVERIFY(launcher()->calls.isEmpty());

    // Answered No: nothing is searched.
    GlobSetup::instance()->PathNS->setText(QString());
    m_doc.prompts()->expect(u"Ingen webläsare för granskning är angiven!"_s, Answer::No);
    QVERIFY(!PreviewInNetscape(site() + u"/sida.htm"_s, false));
    // After No, nothing is searched, so the question is the only new message: three in all.
    QCOMPARE(m_doc.prompts()->shown.size(), 3);
}

void TstDocumentChecks::webResourceCollection()
{
    const QString index = AppPaths::path(u"sys/tarvik webresurs/index.html"_s);
    QVERIFY(QFileInfo(index).isFile());
    OpenWebResurs();
    QCOMPARE(launcher()->opened, QList<QUrl>{QUrl::fromLocalFile(index)});
    // Every page of the collection links only to pages that are there.
    const QString folder = QFileInfo(index).absolutePath();
    // Each page of the collection, decoded from Windows-1252, must have links and none broken.
    for (const QString &page : QDir(folder).entryList({u"*.html"_s}, QDir::Files)) {
        const QString text = TextCodec::decodeCp1252(readBytes(folder + u'/' + page));
        QVERIFY2(DocChecks::brokenLinks(text, folder).isEmpty(), qPrintable(page));
        QVERIFY2(!DocChecks::checkLinks(text, folder).isEmpty(), qPrintable(page));
    }

    // The index is renamed away and renamed back before any check, so a failing check cannot leave
    // it missing for later tests.
    QFile::rename(index, index + u".bak"_s);
    m_doc.prompts()->expect(u"Filen "_s + index + u" saknas! Installera om programmet..."_s, Answer::OK,
                            u"Tarvik Webresurs kan ej startas"_s);
    OpenWebResurs();
    QFile::rename(index + u".bak"_s, index);
    QVERIFY(m_doc.prompts()->allUsed());
    QVERIFY(m_doc.prompts()->shown.last().systemModal);
    // With the index missing, nothing new is opened: the one open is from the first call.
    QCOMPARE(launcher()->opened.size(), 1);
}

void TstDocumentChecks::webPagesAreWebAddresses()
{
    OpenWebResursOnline();
    OpenNewsPage();
    OpenWorkshopPage();
    // Each of the three functions opens one web address, over http or https, with a host.
    QCOMPARE(launcher()->opened.size(), 3);
    QSet<QUrl> distinct;
    for (const QUrl &url : launcher()->opened) {
        QVERIFY2(url.scheme() == "https"_L1 || url.scheme() == "http"_L1, qPrintable(url.toString()));
        QVERIFY(!url.host().isEmpty());
        distinct.insert(url);
    }
    // The three addresses must all differ.
    QCOMPARE(distinct.size(), 3);

    // When the page cannot be opened, the message holds the news page's address and is shown when
    // the open ends.
    launcher()->openResult = false;
    m_doc.prompts()->expect(NewsPageAddress(), Answer::OK, u"Sidan kan inte visas"_s);
    OpenNewsPage();
    launcher()->endOpens();
    QVERIFY(m_doc.prompts()->allUsed());
}

void TstDocumentChecks::homePageAddress_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("address");   // empty: none
    // The address is trimmed of the blanks around it.
    QTest::newRow("plain line") << QStringList{u"  http://www.a.se/  "_s} << u"http://www.a.se/"_s;
    QTest::newRow("the last line wins") << QStringList{u"http://www.a.se/"_s, u"text"_s, u"https://b.se/x"_s}
                                        << u"https://b.se/x"_s;
    // Text before the address on the last line, such as a label, is dropped.
    QTest::newRow("labelled last line") << QStringList{u"http://www.a.se/"_s, u"Hemsida: http://www.B.se/Start.htm"_s}
                                        << u"http://www.B.se/Start.htm"_s;
    // The address ends at the first blank, in any case of the scheme.
    QTest::newRow("text after the address") << QStringList{u"HTTP://c.se/ (ny)"_s} << u"HTTP://c.se/"_s;
    // Lines without an address give no value, which reads as an empty string here.
    QTest::newRow("no address") << QStringList{u"Hemsida:"_s, QString()} << QString();
    // A scheme with nothing after it is passed over, so the earlier line's address is used.
    QTest::newRow("broken address passed over") << QStringList{u"http://d.se/"_s, u"http://"_s} << u"http://d.se/"_s;
}

void TstDocumentChecks::homePageAddress()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, address);
    QCOMPARE(homePageIn(lines).value_or(QString()), address);
}

void TstDocumentChecks::desktopDefaultFromMimeapps_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("entry");
    // The user's file has an added association and a default list; only the first entry of the
    // default list counts.
    const QString user = u"[Added Associations]\ntext/html=gedit.desktop;\n[Default Applications]\n"
                         "text/html=firefox-esr.desktop;chromium.desktop;\n"_s;
    const QString system = u"[Default Applications]\r\ntext/html=epiphany.desktop\r\n"
                           "x-scheme-handler/http=falkon.desktop;\r\n"_s;
    // Files are read in the given order, and the first with a default wins.
    QTest::newRow("the user's file first") << QStringList{user, system} << u"firefox-esr.desktop"_s;
    // An empty string in the list counts as a file with nothing in it, so the second file's
    // default is used.
    QTest::newRow("the system's default") << QStringList{QString(), system} << u"epiphany.desktop"_s;
    // Without a text/html default, the default for http addresses is used.
    QTest::newRow("only an http handler") << QStringList{u"[Default Applications]\nx-scheme-handler/http=falkon.desktop\n"_s}
                                          << u"falkon.desktop"_s;
    // An added association is not a default, so the result is empty.
    QTest::newRow("an added association is no default") << QStringList{u"[Added Associations]\ntext/html=gedit.desktop;\n"_s}
                                                        << QString();
    QTest::newRow("nothing") << QStringList{} << QString();
}

void TstDocumentChecks::desktopDefaultFromMimeapps()
{
    QFETCH(QStringList, files);
    QFETCH(QString, entry);
    QCOMPARE(BrowserDetection::defaultEntryIn(files), entry);
    // entryName drops the ".desktop" suffix from an entry's name.
    QCOMPARE(BrowserDetection::entryName(u"orbelune-testar-inget.desktop"_s), u"orbelune-testar-inget"_s);
}

void TstDocumentChecks::toolsAreRegistered()
{
    registerAllCommands();
    // Each tool must be registered with the dispatcher under its name.
    for (const QString &tool : {u"IE"_s, u"Netscape"_s, u"Tarvik Webresurs OffLine"_s, u"Tarvik Webresurs OnLine"_s,
                                u"ConnectHome"_s, u"ConnectToNews"_s, u"ConnectToHtmlShop"_s, u"Brutna länkar"_s})
        QVERIFY2(Dispatcher::hasCommand(tool), qPrintable(tool));
    // Running the workshop tool by name opens the same address WorkshopPageAddress returns.
    MarkedText::run(u"ConnectToHtmlShop"_s);
    QCOMPARE(launcher()->opened, QList<QUrl>{QUrl(WorkshopPageAddress())});
}

// Creates the application object and runs every slot of the test class.
QTEST_MAIN(TstDocumentChecks)
#include "tst_DocumentChecks.moc"
