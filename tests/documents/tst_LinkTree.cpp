/*
 * Exercises the LinkTree functions against a small site written once into a temporary folder.
 * linkTargets scans page text for link targets in order, schemeOf and reachOf sort one address,
 * and classify turns one target into a Node with an absolute key, a display text and a picture
 * constant. Model joins them into a tree: addDocument makes the node for a page, addLinks
 * classifies each target of that page's text and adds only keys not already in the model, and find
 * looks a node up by key. The site under m_site is shared by every test; initTestCase fills it,
 * and two tests add files of their own beside it.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "documents/LinkTree.h"
#include "support/HandWrittenPage.h"

using namespace Qt::StringLiterals;
using namespace LinkTree;

// The link scanner, the path resolver and the tree builder over a small site
// on disk: relative links, "../", anchors and queries, names whose letter case
// differs from the disk, a missing page, folders, and pages linking back.
class TestLinkTree : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Absolute path of the "site" folder inside m_dir; classify and addDocument get it as the site
    // root, and every key the tests compare starts with it.
    QString m_site;

    // Makes the file's folders before writing, so one call can create nested names such as
    // "Sub/deep.htm"; the bytes go to disk as given, with no encoding step, so each test controls
    // exactly what readPageText will see.
    void write(const QString &relative, const QByteArray &bytes)
    {
        const QString path = m_site + u'/' + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        // A failing QVERIFY here returns from write only, but the running test is still marked as
        // failed.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Absolute path of a name under the site; expected keys and file names are built with it so
    // they match what classify produces.
    QString site(const QString &relative) const { return m_site + u'/' + relative; }

private Q_SLOTS:
    // Runs once before every test. index.htm links page1.htm twice and once more with an anchor, a
    // page in Sub, a page that does not exist and loop.htm, which links back; Sub/deep.htm reaches
    // up with "../", once with a query and once into a folder that does not exist.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_site = m_dir.path() + u"/site"_s;
        write(u"index.htm"_s,
              "<A HREF=\"page1.htm\">1</A> <a href='Sub/deep.htm'>d</a> <a href=\"missing.htm\">m</a>\n"
              "<a href=\"page1.htm#top\">t</a> <a href=\"loop.htm\">l</a> <a href=\"page1.htm\">again</a>\n");
        write(u"page1.htm"_s, "<a href=\"index.htm\">home</a>");
        write(u"loop.htm"_s, "<a href=\"index.htm\">back</a> <a href=\"page1.htm\">p</a>");
        write(u"Sub/deep.htm"_s, "<a href=\"../index.htm\">up</a> <a href=\"../page1.htm?x=1\">q</a>"
                                  " <a href=\"../nowhere/x.htm\">x</a>");
        // Folders with no file: "empty" holds nothing at all, and "Sub/inner" makes Sub hold a
        // folder beside deep.htm; the folder rows of classifiesLocalTargets depend on both.
        QDir().mkpath(site(u"empty"_s));
        QDir().mkpath(site(u"Sub/inner"_s));
        // A folder name with blanks and a file name with a non-ASCII letter: the file the "%20"
        // rows find once their escapes are decoded.
        write(u"bilder och ljud/häst10.htm"_s, "h");
        // An index page, which is why "Hem" counts as found even when written without its slash,
        // while "Sub" and "empty" do not.
        write(u"Hem/index.html"_s, "<a href=\"../page1.htm\">");
    }

    void parseTakesTheAttributeValue_data()
    {
        // Each row pairs a page text with the exact list linkTargets must return: document order,
        // repeats kept.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("targets");
        QTest::newRow("double quotes") << u"<a href=\"a.htm\">"_s << QStringList{u"a.htm"_s};
        QTest::newRow("single quotes") << u"<a href='a.htm'>"_s << QStringList{u"a.htm"_s};
        QTest::newRow("upper case, blanks round =") << u"<A HREF = \"Index.HTM\">"_s << QStringList{u"Index.HTM"_s};
        // An unquoted value is the link, not the next quoted value of the tag.
        QTest::newRow("unquoted then a quoted attribute") << u"<a href=page.htm class=\"x\">"_s
                                                          << QStringList{u"page.htm"_s};
        QTest::newRow("unquoted up to >") << u"<a href=page.htm>p</a>"_s << QStringList{u"page.htm"_s};
        // An empty value still gives one entry, a null QString, not an empty list.
        QTest::newRow("empty value") << u"<a href=\"\">"_s << QStringList{QString()};
        QTest::newRow("a longer name is not the attribute") << u"<a data-href=\"x.htm\" href=\"y.htm\">"_s
                                                            << QStringList{u"y.htm"_s};
        QTest::newRow("the word in text is no attribute") << u"see href here <a href=\"y.htm\">"_s
                                                          << QStringList{u"y.htm"_s};
        // A quote that is never closed gives no target at all, rather than the rest of the text.
        QTest::newRow("no closing quote") << u"<a href=\"a.htm>"_s << QStringList{};
        // The tags a browser finds, written every way, and no others.
        QTest::newRow("attributes in any order") << u"<a class=meny target=_top href='om.htm'>"_s
                                                 << QStringList{u"om.htm"_s};
        QTest::newRow("in a comment") << u"<!-- <a href=\"gammal.htm\"> --><a href=ny.htm>"_s
                                      << QStringList{u"ny.htm"_s};
        QTest::newRow("in a script") << u"<script>s = \"<a href='x.htm'>\";</script><a href=y.htm>"_s
                                     << QStringList{u"y.htm"_s};
        // Two attributes whose names differ only in letter case are one attribute, and only the
        // first value counts.
        QTest::newRow("first of a repeated attribute") << u"<a href=a.htm HREF=b.htm>"_s << QStringList{u"a.htm"_s};
        // Blanks inside the quotes around the value are trimmed off.
        QTest::newRow("value with blanks around") << u"<a href=\" a.htm \">"_s << QStringList{u"a.htm"_s};
        QTest::newRow("frame in a comment makes no frameset")
            << u"<!-- <frame src=\"a.htm\"> --><a href=\"b.htm\">"_s << QStringList{u"b.htm"_s};
        QTest::newRow("the word in text makes no frameset") << u"<p>frame src</p><a href=\"b.htm\">"_s
                                                            << QStringList{u"b.htm"_s};
        QTest::newRow("several, in order") << u"<a href=\"1.htm\"><a href=\"2.htm\"><a href=\"1.htm\">"_s
                                           << QStringList{u"1.htm"_s, u"2.htm"_s, u"1.htm"_s};
        // A frameset page lists its frames only.
        QTest::newRow("frame src wins") << u"<FRAME SRC=\"a.htm\"><a href=\"b.htm\">"_s << QStringList{u"a.htm"_s};
        // "frame src" inside "iframe src" makes no frameset page: its links stay.
        QTest::newRow("inline frame beside links")
            << u"<a href=\"a.htm\">a</a><iframe src=\"Ram.htm\"></iframe><A HREF=\"b.htm\">"_s
            << QStringList{u"a.htm"_s, u"Ram.htm"_s, u"b.htm"_s};
        // An inline frame's src counts as a target just as an href does.
        QTest::newRow("inline frame alone") << u"<IFRAME SRC='x.htm' width=5>"_s << QStringList{u"x.htm"_s};
        // Character references are decoded in the target: named, numeric and "&amp;" alike.
        QTest::newRow("references read as the browser reads them")
            << u"<a href=\"v&auml;g.htm\"><a href='c&#39;d.htm'><a href=a&amp;b.htm>"_s
            << QStringList{u"väg.htm"_s, u"c'd.htm"_s, u"a&b.htm"_s};
        // Once the page is a frameset, an iframe's src is dropped along with the href links; only
        // frame src targets remain.
        QTest::newRow("frameset with an inline frame in a frame's page")
            << u"<frame src=\"a.htm\"><iframe src=\"i.htm\"><a href=\"b.htm\">"_s << QStringList{u"a.htm"_s};
    }

    void parseTakesTheAttributeValue()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, targets);
        // Compares the whole list, so order, duplicates and the null entry of an empty value all
        // matter.
        QCOMPARE(linkTargets(text), targets);
    }

    // A scheme is only the text before a colon that comes ahead of any "?" or "/":
    // "page.htm?t=10:30" and "sub/a:b.htm" have none, and such addresses give a null QString.
    void schemes_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("scheme");
        QTest::newRow("http") << u"http://www.x.se/a.htm"_s << u"http"_s;
        QTest::newRow("mailto") << u"mailto:a@b.se"_s << u"mailto"_s;
        QTest::newRow("javascript") << u"javascript:go()"_s << u"javascript"_s;
        QTest::newRow("colon in a query") << u"page.htm?t=10:30"_s << QString();
        QTest::newRow("colon after a slash") << u"sub/a:b.htm"_s << QString();
        QTest::newRow("plain") << u"a.htm"_s << QString();
    }

    void schemes()
    {
        QFETCH(QString, target);
        QFETCH(QString, scheme);
        QCOMPARE(schemeOf(target), scheme);
    }

    void reach_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("reach");
        // The Reach values go into the rows as int, the column type, and reach() casts reachOf's
        // result the same way before comparing.
        const int site = int(Reach::Site), server = int(Reach::Server), elsewhere = int(Reach::Elsewhere),
                  disk = int(Reach::ThisDisk);
        // ThisDisk: any "file:" address, whatever its letter case or slashes, and a drive letter
        // followed by ":" and a slash or backslash.
        QTest::newRow("file: on a drive") << u"file:///C:/Mina%20dokument/bild.jpg"_s << disk;
        QTest::newRow("file: of a home folder") << u"file:///home/eva/bild.jpg"_s << disk;
        QTest::newRow("file: in capitals") << u"FILE://server/delat/a.htm"_s << disk;
        QTest::newRow("file: without slashes") << u"file:bild.gif"_s << disk;
        QTest::newRow("drive path") << u"C:\\Bilder\\bild.gif"_s << disk;
        QTest::newRow("drive path with /") << u"d:/webb/sida.htm"_s << disk;
        // Server: a path from the server's root, with "/" or "\", also after leading blanks, or
        // "//" naming another host.
        QTest::newRow("server's root") << u"/dok.pdf"_s << server;
        QTest::newRow("server's root with a backslash") << u"\\dok.pdf"_s << server;
        QTest::newRow("blanks before the server's root") << u"  /dok.pdf"_s << server;
        QTest::newRow("another server") << u"//example.com/a.gif"_s << server;
        // Elsewhere: any other scheme; "c:bild.gif" has a one-letter scheme but no slash after the
        // colon, so it is not read as a drive path.
        QTest::newRow("web") << u"http://www.x.se/a.htm"_s << elsewhere;
        QTest::newRow("data") << u"data:image/gif;base64,R0lG"_s << elsewhere;
        QTest::newRow("a scheme of one letter without a path") << u"c:bild.gif"_s << elsewhere;
        // Site: relative names, "../", a colon after a slash, a bare anchor, and a query whose "/"
        // does not start the address.
        QTest::newRow("the page's folder") << u"dok.pdf"_s << site;
        QTest::newRow("a folder up") << u"../dok.pdf"_s << site;
        QTest::newRow("colon after a slash") << u"sub/a:b.htm"_s << site;
        QTest::newRow("a place in the page") << u"#topp"_s << site;
        QTest::newRow("a query holding /") << u"?sida=/dok.pdf"_s << site;
    }

    void reach()
    {
        QFETCH(QString, address);
        QFETCH(int, reach);
        QCOMPARE(int(reachOf(address)), reach);
    }

    // Names resolve as a case-sensitive server resolves them. Keys are
    // absolute paths as written; the text shows the target, and the name on
    // disk where only letter case differs.
    void classifiesLocalTargets_data()
    {
        // Each row is one target linked from site/index.htm; key is the expected Node key relative
        // to the site, text the shown text, image the picture constant as int.
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("key");      // under the site folder
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("image");
        QTest::newRow("exact") << u"page1.htm"_s << u"page1.htm"_s << u"page1.htm"_s << int(FoundImage);
        // Letter case counts: the name matches on disk only case-insensitively, so the picture is
        // MissingImage and the text adds the name as the disk has it, "page1.htm" against
        // "Page1.HTM".
        QTest::newRow("other letter case") << u"Page1.HTM"_s << u"Page1.HTM"_s
                                           << u"Page1.HTM (heter page1.htm på disken)"_s << int(MissingImage);
        QTest::newRow("folder in other case") << u"sub/Deep.htm"_s << u"sub/Deep.htm"_s
                                              << u"sub/Deep.htm (heter Sub/deep.htm på disken)"_s << int(MissingImage);
        // A target naming a folder gets "/" added to its key, here after a case-insensitive match
        // to "Sub".
        QTest::newRow("folder target in other case") << u"sub"_s << u"sub/"_s << u"sub/ (heter Sub på disken)"_s
                                                     << int(MissingImage);
        // The note gives the whole path as the disk has it, even when only the file's part differs
        // in case.
        QTest::newRow("folder exact, file in other case") << u"Sub/Deep.htm"_s << u"Sub/Deep.htm"_s
                                                          << u"Sub/Deep.htm (heter Sub/deep.htm på disken)"_s
                                                          << int(MissingImage);
        QTest::newRow("missing page") << u"missing.htm"_s << u"missing.htm"_s << u"missing.htm"_s
                                      << int(MissingImage);
        // An anchor's picture is AnchorImage whether its page exists or not.
        QTest::newRow("anchor") << u"page1.htm#top"_s << u"page1.htm#top"_s << u"page1.htm#top"_s
                                << int(AnchorImage);
        QTest::newRow("anchor of a missing page") << u"gone.htm#top"_s << u"gone.htm#top"_s << u"gone.htm#top"_s
                                                  << int(AnchorImage);
        // A query stays in key and text but is not part of the name looked up, so page1.htm is
        // found.
        QTest::newRow("query is not part of the name") << u"page1.htm?x=1"_s << u"page1.htm?x=1"_s
                                                       << u"page1.htm?x=1"_s << int(FoundImage);
        // "../" is resolved against the linking page's folder, so "../site/page1.htm" gets the
        // same key as "page1.htm", while the text keeps the target as written.
        QTest::newRow("parent folder") << u"../site/page1.htm"_s << u"page1.htm"_s << u"../site/page1.htm"_s
                                       << int(FoundImage);
        // A folder as a server answers it: written with "/", there when the
        // folder is; without it, by its index page.
        QTest::newRow("folder with a file, no index") << u"Sub"_s << u"Sub/"_s << u"Sub/"_s << int(MissingImage);
        QTest::newRow("folder with a file, written with /") << u"Sub/"_s << u"Sub/"_s << u"Sub/"_s
                                                            << int(FoundImage);
        // Without "/", a folder is missing unless it holds an index page; with "/", it is found
        // whenever the folder exists, even empty or holding only a folder.
        QTest::newRow("folder without a file") << u"empty"_s << u"empty/"_s << u"empty/"_s << int(MissingImage);
        QTest::newRow("empty folder, written with /") << u"empty/"_s << u"empty/"_s << u"empty/"_s
                                                      << int(FoundImage);
        QTest::newRow("folder with only a folder") << u"Sub/inner/"_s << u"Sub/inner/"_s << u"Sub/inner/"_s
                                                   << int(FoundImage);
        QTest::newRow("folder with an index") << u"Hem"_s << u"Hem/"_s << u"Hem/"_s << int(FoundImage);
        QTest::newRow("folder with an index, written with /") << u"Hem/"_s << u"Hem/"_s << u"Hem/"_s
                                                              << int(FoundImage);
        // A folder that does not exist is missing even written with "/", and so is any name under
        // it.
        QTest::newRow("missing folder, written with /") << u"nosuch/"_s << u"nosuch/"_s << u"nosuch/"_s
                                                        << int(MissingImage);
        QTest::newRow("under a missing folder") << u"nosuch/x.htm"_s << u"nosuch/x.htm"_s << u"nosuch/x.htm"_s
                                                << int(MissingImage);
        // An empty value names the site root: the test maps the empty key column to m_site plus
        // "/", and the text shows "/".
        QTest::newRow("empty value") << QString() << u""_s << u"/"_s << int(FoundImage);
        // A bare anchor belongs to the linking page, so its key starts with index.htm.
        QTest::newRow("the page itself") << u"#local"_s << u"index.htm#local"_s << u"#local"_s << int(AnchorImage);
        // The file the browser asks for: references and "%xx" decoded.
        // Looked up as the browser asks for it, shown as the page writes it.
        QTest::newRow("%20 in a folder") << u"bilder%20och%20ljud/h%C3%A4st10.htm"_s
                                         << u"bilder och ljud/häst10.htm"_s
                                         << u"bilder%20och%20ljud/h%C3%A4st10.htm"_s << int(FoundImage);
        QTest::newRow("%20, a missing page") << u"bilder%20och%20ljud/ny.htm#a"_s << u"bilder och ljud/ny.htm#a"_s
                                             << u"bilder%20och%20ljud/ny.htm#a"_s << int(AnchorImage);
        // An escape that is not valid UTF-8 decodes to U+FFFD in the key; the text keeps the
        // escape as written.
        QTest::newRow("escape of no UTF-8 letter") << u"b%E5t.htm"_s << u"b\uFFFDt.htm"_s << u"b%E5t.htm"_s
                                                   << int(MissingImage);
        // "%25" and "%23" decode to characters of the name, so the "#" from "%23" is no anchor and
        // the picture is MissingImage, not AnchorImage.
        QTest::newRow("%25 and %23") << u"100%25%20r%C3%B6d%20%237.htm"_s << u"100% röd #7.htm"_s
                                     << u"100%25%20r%C3%B6d%20%237.htm"_s << int(MissingImage);
        // The "x" before the anchor is keyed as a folder, "/" added, and the "#" left after it
        // still makes the picture AnchorImage.
        QTest::newRow("anchor after a name without a dot") << u"x#y.htm"_s << u"x/#y.htm"_s << u"x#y.htm"_s
                                                           << int(AnchorImage);
        // The folder "Hem" gets its "/" before the query, and is found by its index page.
        QTest::newRow("folder with a query") << u"Hem?a=1"_s << u"Hem/?a=1"_s << u"Hem?a=1"_s << int(FoundImage);
        // A backslash becomes "/" in the key, so the file is found, while the text keeps the
        // backslash.
        QTest::newRow("backslash kept") << u"Sub\\deep.htm"_s << u"Sub/deep.htm"_s << u"Sub\\deep.htm"_s
                                        << int(FoundImage);
    }

    void classifiesLocalTargets()
    {
        QFETCH(QString, target);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(int, image);
        PathResolver resolver;
        Node n;
        // showAll is false; every local target is listed even then, so classify must return true
        // for each row.
        QVERIFY(classify(target, site(u"index.htm"_s), m_site, false, resolver, n));
        // An empty key column stands for the site root itself, m_site with a trailing "/".
        QCOMPARE(n.key, key.isEmpty() ? m_site + u'/' : site(key));
        QCOMPARE(n.text, text);
        QCOMPARE(n.image, image);
    }

    void classifiesAddresses_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("showAll");
        QTest::addColumn<int>("image");   // 0: never listed
        // With showAll false a web address is not listed; the same address with showAll gives
        // WebImage.
        QTest::newRow("web, documents only") << u"http://www.x.se/a.htm"_s << false << 0;
        QTest::newRow("web") << u"http://www.x.se/a.htm"_s << true << int(WebImage);
        QTest::newRow("secure web") << u"https://www.x.se"_s << true << int(WebImage);
        // A file of the writer's disk is missing wherever the page is served.
        QTest::newRow("file") << u"file:///tmp/a.htm"_s << true << int(MissingImage);
        // Addresses on the writer's disk are listed even with showAll false, and always as
        // missing.
        QTest::newRow("file, documents only") << u"file:///C:/Mina%20dokument/a.htm"_s << false
                                              << int(MissingImage);
        QTest::newRow("drive path") << u"C:\\webb\\a.htm"_s << false << int(MissingImage);
        // From the server's top, even a name the page's folder has: no file here answers it.
        QTest::newRow("from the server's top, documents only") << u"/page1.htm"_s << false << 0;
        QTest::newRow("from the server's top") << u"/page1.htm"_s << true << int(WebImage);
        QTest::newRow("another server") << u"//example.com/page1.htm"_s << true << int(WebImage);
        // "FTP:" in capitals still gives FtpImage.
        QTest::newRow("ftp") << u"FTP://ftp.x.se/"_s << true << int(FtpImage);
        QTest::newRow("mail") << u"mailto:a@b.se"_s << true << int(MailImage);
        // Script and news addresses are never listed, even with showAll.
        QTest::newRow("script") << u"javascript:go()"_s << true << 0;
        QTest::newRow("news") << u"news:comp.x"_s << true << 0;
    }

    void classifiesAddresses()
    {
        QFETCH(QString, target);
        QFETCH(bool, showAll);
        QFETCH(int, image);
        PathResolver resolver;
        Node n;
        // The return value says whether the target becomes a node at all; rows with image 0 expect
        // false, and n is then not checked.
        QCOMPARE(classify(target, site(u"index.htm"_s), m_site, showAll, resolver, n), image != 0);
        if (image) {
            QCOMPARE(n.image, image);
            // A listed address keeps the target as both key and text, and its file stays empty:
            // there is nothing local to read, so the expansion in
            // expandingFollowsThePagesFolderAndEnds skips such nodes.
            QCOMPARE(n.key, target);
            QCOMPARE(n.text, target);
            QVERIFY(n.file.isEmpty());
        }
    }

    // The document and its links, each once; a repeated link in another
    // spelling is the same file.
    void buildsTheFirstLevel()
    {
        QFile f(site(u"index.htm"_s));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Read as Latin-1 here rather than through readPageText; index.htm is plain ASCII, so the
        // text comes out the same.
        const QString text = QString::fromLatin1(f.readAll());
        Model m;
        // The first document of a model gets index 1, with parent 0, the index the expansion loop
        // below starts past.
        const int doc = m.addDocument(site(u"index.htm"_s), m_site);
        QCOMPARE(doc, 1);
        QCOMPARE(m.node(doc).text, u"index.htm"_s);
        QCOMPARE(m.node(doc).parent, 0);
        // index.htm has six links: the second plain "page1.htm" has the same key as the first and
        // is not added, while "page1.htm#top" has a key of its own, so 5; "A HREF" in capitals
        // counts like the rest.
        QCOMPARE(m.addLinks(doc, text), 5);
        QStringList texts;
        QList<int> images;
        for (int c : m.node(doc).children) {
            texts << m.node(c).text;
            images << m.node(c).image;
        }
        // Children keep the order the links have in the page.
        QCOMPARE(texts, (QStringList{u"page1.htm"_s, u"Sub/deep.htm"_s, u"missing.htm"_s, u"page1.htm#top"_s,
                                     u"loop.htm"_s}));
        // missing.htm gets MissingImage, and page1.htm#top gets AnchorImage even though page1.htm
        // exists.
        QCOMPARE(images, (QList<int>{FoundImage, FoundImage, MissingImage, AnchorImage, FoundImage}));
        // Adding the same document again gives its node, not a second one.
        QCOMPARE(m.addDocument(site(u"index.htm"_s), m_site), doc);
    }

    // Links resolve against the linking page's own folder, and a page that
    // links back adds nothing: the walk ends.
    void expandingFollowsThePagesFolderAndEnds()
    {
        Model m;
        const int doc = m.addDocument(site(u"index.htm"_s), m_site);
        QString text;
        // readPageText fills text and says how the read went; only Ok gives a text worth scanning.
        QCOMPARE(readPageText(site(u"index.htm"_s), text), ReadResult::Ok);
        m.addLinks(doc, text);
        // find takes the absolute key and returns a positive index when the node exists.
        const int deep = m.find(site(u"Sub/deep.htm"_s));
        QVERIFY(deep > 0);
        // The node's file is the path on disk that readPageText reads for it.
        QCOMPARE(readPageText(m.node(deep).file, text), ReadResult::Ok);
        // "../index.htm" is the document itself; "../page1.htm?x=1" is new.
        QCOMPARE(m.addLinks(deep, text), 2);
        QStringList texts;
        for (int c : m.node(deep).children)
            texts << m.node(c).text;
        QCOMPARE(texts, (QStringList{u"../page1.htm?x=1"_s, u"../nowhere/x.htm"_s}));
        // The missing folder "nowhere" makes x.htm under it MissingImage.
        QCOMPARE(m.node(m.find(site(u"nowhere/x.htm"_s))).image, int(MissingImage));

        const int loop = m.find(site(u"loop.htm"_s));
        QCOMPARE(readPageText(site(u"loop.htm"_s), text), ReadResult::Ok);
        // loop.htm links only to index.htm and page1.htm, both already in the model, so nothing is
        // added and the walk stops there.
        QCOMPARE(m.addLinks(loop, text), 0);

        // Expanding every node until nothing is added comes to an end.
        int rounds = 0;
        // Expands every node again and again until a round adds nothing, capped at 50 rounds so a
        // walk that never ended fails the check below instead of hanging.
        for (bool grew = true; grew && rounds < 50; ++rounds) {
            grew = false;
            for (int i = 1; i < m.count(); ++i) {
                // Nodes without a file, such as addresses elsewhere, and folders are not read.
                if (m.node(i).file.isEmpty() || m.node(i).isFolder)
                    continue;
                if (readPageText(m.node(i).file, text) == ReadResult::Ok && m.addLinks(i, text) > 0)
                    grew = true;
            }
        }
        QVERIFY(rounds < 50);
        // Index 0 plus eight nodes: index.htm, page1.htm, Sub/deep.htm, missing.htm,
        // page1.htm#top, loop.htm, page1.htm?x=1 and nowhere/x.htm; page1.htm links only back to
        // index.htm, and the two missing pages cannot be read, so they add nothing.
        QCOMPARE(m.count(), 9);
    }

    // A page holding an inline frame shows its links and the frame's page,
    // and one linked in the wrong letter case is shown as missing.
    void inlineFramePageInTheTree()
    {
        // The page holds an IFRAME and two links; Nyheter.htm links back to it, and kontakt.htm is
        // linked in lower case while the file is Kontakt.htm.
        write(u"ramar/Start.htm"_s, "<p>Start</p><IFRAME SRC=\"Nyheter.htm\" WIDTH=\"300\"></IFRAME>\n"
                                    "<a href=\"Meny.htm\">meny</a> <a href=\"kontakt.htm\">k</a>");
        write(u"ramar/Nyheter.htm"_s, "<a href=\"Start.htm\">tillbaka</a>");
        write(u"ramar/Meny.htm"_s, "x");
        write(u"ramar/Kontakt.htm"_s, "x");
        Model m;
        // The ramar folder is the site root here, so targets resolve beside Start.htm.
        const int doc = m.addDocument(site(u"ramar/Start.htm"_s), site(u"ramar"_s));
        QString text;
        QCOMPARE(readPageText(site(u"ramar/Start.htm"_s), text), ReadResult::Ok);
        // Three children: the iframe's page first, as it comes first in the text, then both links.
        QCOMPARE(m.addLinks(doc, text), 3);
        QStringList texts;
        QList<int> images;
        for (int c : m.node(doc).children) {
            texts << m.node(c).text;
            images << m.node(c).image;
        }
        // The lower-case link gets the name on disk in its text and MissingImage, as a
        // case-sensitive server would answer it.
        QCOMPARE(texts, (QStringList{u"Nyheter.htm"_s, u"Meny.htm"_s, u"kontakt.htm (heter Kontakt.htm på disken)"_s}));
        QCOMPARE(images, (QList<int>{FoundImage, FoundImage, MissingImage}));
    }

    // The tree of a hand-written page lists every link the browser can
    // follow from it, found where the server has it.
    void handWrittenPageAsTheBrowserRequestsIt()
    {
        QTemporaryDir root;
        // HandWrittenPage::write puts the page and its files under root and returns the page's
        // folder.
        const QString folder = HandWrittenPage::write(root.path());
        // Once with documents only, once with every link listed.
        for (const bool all : {false, true}) {
            // Each link as "address picture": the address as written, and
            // the picture the browser's answer gives it.
            QStringList browser;
            // Each request carries the address as written, whether it is local, and whether the
            // server would serve it.
            for (const HandWrittenPage::Request &r : HandWrittenPage::requests({u"a href"_s})) {
                // The expected picture starts from whether the request was served; anchors, mailto
                // and http addresses then take their own pictures.
                int image = r.served ? FoundImage : MissingImage;
                if (r.address.startsWith(u'#'))
                    image = AnchorImage;
                else if (r.address.startsWith(u"mailto:"_s))
                    image = MailImage;
                else if (r.address.startsWith(u"http:"_s))
                    image = WebImage;
                // Without showAll, only local addresses and anchors are expected in the tree.
                if (r.local || image == AnchorImage || all)
                    browser << r.address + u' ' + QString::number(image);
            }
            Model m;
            // showAllLinks on the model plays the part classify's showAll argument has in
            // classifiesAddresses.
            m.showAllLinks = all;
            const int doc = m.addDocument(folder + u"/index.htm"_s, folder);
            // The links come from HandWrittenPage::text(), not from disk, while the path given to
            // addDocument still decides where they resolve.
            m.addLinks(doc, HandWrittenPage::text());
            QStringList tree;
            for (const int c : m.node(doc).children) {
                QString shown = m.node(c).text;
                // A folder written without its "/" is shown with it.
                if (shown.endsWith(u'/') && !HandWrittenPage::text().contains(u'"' + shown + u'"'))
                    shown.chop(1);
                tree << shown + u' ' + QString::number(m.node(c).image);
            }
            // Same order and same pictures as the browser's requests.
            QCOMPARE(tree, browser);
        }
    }

    void unsavedPageResolvesAgainstTheGivenFolder()
    {
        Model m;
        // A name that is not a path still works as a document; its links resolve against the
        // folder given, m_site.
        const int doc = m.addDocument(u"Dokument:3"_s, m_site);
        // The node's text is the name exactly as given.
        QCOMPARE(m.node(doc).text, u"Dokument:3"_s);
        QCOMPARE(m.addLinks(doc, u"<a href=\"page1.htm\">"_s), 1);
        // The child's key is the absolute path under m_site.
        QCOMPARE(m.node(m.node(doc).children.first()).key, site(u"page1.htm"_s));
        QCOMPARE(m.node(m.node(doc).children.first()).image, int(FoundImage));
    }

    void readsPagesWholeOrSaysWhy()
    {
        QString text;
        // A file that is not there gives Missing.
        QCOMPARE(readPageText(site(u"nothere.htm"_s), text), ReadResult::Missing);
        // A folder exists but cannot be read as a page, so the result is Failed, not Missing.
        QCOMPARE(readPageText(site(u"Sub"_s), text), ReadResult::Failed);
        // Bytes that form valid UTF-8 are decoded as UTF-8.
        write(u"utf8.htm"_s, "<a href=\"\xc3\xa5.htm\">");
        QCOMPARE(readPageText(site(u"utf8.htm"_s), text), ReadResult::Ok);
        QCOMPARE(linkTargets(text), QStringList{u"å.htm"_s});
        // Bytes that are not valid UTF-8 are decoded another way, and the test expects the same
        // target as from the UTF-8 file.
        write(u"latin.htm"_s, "<a href=\"\xe5.htm\">");
        QCOMPARE(readPageText(site(u"latin.htm"_s), text), ReadResult::Ok);
        QCOMPARE(linkTargets(text), QStringList{u"å.htm"_s});
    }
};

// The tests use no widgets, so the main needs no GUI application.
QTEST_GUILESS_MAIN(TestLinkTree)
#include "tst_LinkTree.moc"
