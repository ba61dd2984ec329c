#include <QtTest>
#include <algorithm>

#include "core/base/Dispatcher.h"
#include "core/base/AppState.h"
#include "core/info/StatusWindows.h"
#include "dialogs/TableWriter.h"
#include "dialogs/UrlBox.h"
#include "documents/DocWriter.h"
#include "documents/Documents.h"
#include "documents/PageAddresses.h"
#include "documents/LinkTree.h"
#include "documents/Form1.h"
#include "media/PictureTags.h"
#include "sidepanel/FileTreeTags.h"
#include "shell/MDIForm1.h"
#include "platform/AppPaths.h"
#include "platform/RichEdit.h"
#include "platform/TextCodec.h"
#include "sitetools/ExportList.h"
#include "sitetools/PublicationCollector.h"
#include "sitetools/Publisher.h"
#include "support/BrowserReading.h"
#include "support/MainWindowFixture.h"

using namespace Qt::StringLiterals;
using Publication::ListKind;

namespace {

QByteArray content(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

// A small site under root/site: nested folders, links climbing with "../",
// a loop back to the start page, a picture outside the site, an external
// link between two local ones, a frame, anchors, and a page nobody links to.
struct Site {
    QString root, site, index;

    explicit Site(const QString &r) : root(r), site(r + u"/site"_s), index(r + u"/site/index.htm"_s)
    {
        writeTestFile(index, "<HTML><BODY BGCOLOR=\"#FFFFFF\">\r\n"
                     "<A HREF=\"sub/a.htm#top\">A</A>\r\n"
                     "<A HREF=\"http://example.com/x.htm\">ute</A>\r\n"
                     "<a href=\"b.htm\">B</a>\r\n"
                     "<IMG ALIGN=\"left\" SRC=\"pics/logo.gif\">\r\n"
                     "<A HREF=\"#lokal\">här</A> <A HREF=\"mailto:a@b.se\">post</A>\r\n"
                     "<BGSOUND SRC=\"ljud/intro.wav\">\r\n"
                     "</BODY></HTML>\r\n");
        writeTestFile(site + u"/sub/a.htm"_s, "<IMG SRC=\"../pics/top.jpg\">\r\n"
                                      "<A HREF=\"../index.htm\">tillbaka</A>\r\n"
                                      "<A HREF = 'deeper/c.htm'>C</A>\r\n"
                                      "<IMG SRC=\"../../outside.gif\">\r\n");
        writeTestFile(site + u"/sub/deeper/c.htm"_s, "<IMG SRC='../../pics/deep.gif'>\r\n"
                                             "<A HREF=\"../a.htm\">runt</A>\r\n"
                                             "<EMBED SRC=\"film.avi\" WIDTH=\"100\">\r\n");
        writeTestFile(site + u"/b.htm"_s, "<FRAMESET><FRAME SRC=\"frame.htm\"></FRAMESET>\r\n"
                                  "<LINK REL=\"stylesheet\" HREF=\"stil.css\">\r\n");
        writeTestFile(site + u"/frame.htm"_s, "<IMG SRC=pics/framepic.gif>\r\n");
        writeTestFile(site + u"/stil.css"_s, "body { color: black }\r\n");
        writeTestFile(site + u"/unlinked.htm"_s, "<IMG SRC=\"pics/never.gif\">\r\n");
        for (const char *pic : {"pics/logo.gif", "pics/top.jpg", "pics/deep.gif", "pics/framepic.gif",
                                "sub/deeper/film.avi", "ljud/intro.wav"})
            writeTestFile(site + u'/' + QString::fromLatin1(pic), QByteArray("data of ") + pic);
        writeTestFile(root + u"/outside.gif"_s, "GIF89a outside");
    }

    QString p(const QString &rel) const { return site + u'/' + rel; }

    QStringList documents() const
    {
        return sorted({index, p(u"sub/a.htm"_s), p(u"sub/deeper/c.htm"_s), p(u"b.htm"_s), p(u"frame.htm"_s),
                       p(u"stil.css"_s)});
    }
    QStringList pictures() const
    {
        return sorted({p(u"pics/logo.gif"_s), p(u"pics/top.jpg"_s), p(u"pics/deep.gif"_s), p(u"pics/framepic.gif"_s),
                       p(u"sub/deeper/film.avi"_s), root + u"/outside.gif"_s});
    }
    QStringList sounds() const { return {p(u"ljud/intro.wav"_s)}; }

    QString text() const
    {
        QFile f(index);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
};

QStringList texts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// The text of the message window the next modal showing brings up.
void captureLog(FakeModal *modal, QString *log)
{
    modal->driver = [log](QDialog *d) {
        auto *g = qobject_cast<GlobalMessages *>(d);
        QVERIFY(g);
        *log = g->windowTitle() + u'\n' + g->Text1->toPlainText();
        d->accept();
    };
}

} // namespace

Q_DECLARE_METATYPE(std::optional<ListKind>)

// Gathering a publication's files, the publication list window, and copying
// the files into the publication folder.
class TstPublication : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        ExportList::destroyInstance();
        GlobalMessages::destroyInstance();
    }

    void kindOfFile_data();
    void kindOfFile();
    void kindTableIsWhollyTested();
    void tagAttributes_data();
    void tagAttributes();
    void urlToLocalPath_data();
    void urlToLocalPath();
    void styleSheetAddresses_data();
    void styleSheetAddresses();
    void srcsetAddresses_data();
    void srcsetAddresses();
    void addressKinds_data();
    void addressKinds();
    void validNames_data();
    void validNames();
    void replacedAddressesReadAsWritten_data();
    void replacedAddressesReadAsWritten();

    void collectsTheSiteFollowingLinks();
    void refreshFormAndPosterArePublished();
    void progressCanStopTheWalk();
    void unreadableLinkedDocumentIsSkipped();
    void collectsFolderLinksAndStyleSheetFiles();
    void styleSheetWalkAlwaysEnds_data();
    void styleSheetWalkAlwaysEnds();
    void pageIsFollowedFromEveryAddress_data();
    void pageIsFollowedFromEveryAddress();
    void progressStopsTheStyleSheetWalk_data();
    void progressStopsTheStyleSheetWalk();

    void commonFolder_data();
    void commonFolder();
    void publishKeepsFoldersAndReportsEveryFailure();
    void failureLinesAndSummary();
    void outsideFilesGetAFolderOfTheirOwn();
    void publishedSiteKeepsItsFoldersAndEveryAddressResolves();
    void republishOverStaleFiles();
    void resultShowsAddressesThatDoNotWork_data();
    void resultShowsAddressesThatDoNotWork();
    void linksInThePublicationFolderAreReplaced_data();
    void linksInThePublicationFolderAreReplaced();
    void outsideFilesWorkWhereTheyArePublished();

    void windowListsWhatWasFoundAndMarksOutsideFiles();
    void removeAsksAndTheCountsFollow();
    void addingAFileScansIt();
    void savingPublishesAndLogs();
    void savingWithoutLogSummarisesFailures();
    void outsideFileIsToldWithoutTheLog();
    void outsideFilesOnlyWithTheUsersYes_data();
    void outsideFilesOnlyWithTheUsersYes();
    void outsideQuestionStaysReadable();
    void avbrytStopsTheCollection();
    void closingStopsThePublishing_data();
    void closingStopsThePublishing();
    void savingRefusesNamesThatAreNoFolderName_data();
    void savingRefusesNamesThatAreNoFolderName();
    void nameQuestionShortensADeepInstallation();
    void cancelOrNoLeavesTheWindowOpen();
    void missingAnimationIsReported();

    void commandRefusesUnsavedDocuments();
    void commandCollectsTheActiveDocument();
    void outsideNoteCountsInSwedish_data();
    void outsideNoteCountsInSwedish();
};

namespace {

// Every extension the collection takes, by list: each has its row below.
const QStringList PictureExtensions{u"gif"_s, u"jpg"_s,  u"jpeg"_s, u"jpe"_s, u"png"_s,  u"apng"_s,
                                    u"svg"_s, u"svgz"_s, u"webp"_s, u"avif"_s, u"ico"_s, u"bmp"_s,
                                    u"tif"_s, u"tiff"_s, u"avi"_s,  u"mp4"_s, u"m4v"_s,  u"webm"_s,
                                    u"ogv"_s, u"mov"_s,  u"mpg"_s,  u"mpeg"_s, u"wmv"_s};
const QStringList DocumentExtensions{u"html"_s, u"htm"_s, u"shtml"_s, u"xhtml"_s, u"css"_s, u"js"_s, u"mjs"_s};
const QStringList SoundExtensions{u"wav"_s, u"mid"_s, u"midi"_s, u"au"_s,   u"mp3"_s, u"ogg"_s, u"oga"_s,
                                  u"opus"_s, u"m4a"_s, u"aac"_s, u"flac"_s, u"wma"_s, u"aif"_s, u"aiff"_s};

} // namespace

void TstPublication::kindOfFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<std::optional<ListKind>>("kind");
    const auto rows = [](const QStringList &extensions, ListKind kind) {
        bool upper = false;
        for (const QString &e : extensions) {
            // Letter case does not count: every other row is in capitals.
            const QString name = u"/Sajt/fil."_s + (upper ? e.toUpper() : e);
            upper = !upper;
            QTest::newRow(qPrintable(e)) << name << std::optional(kind);
        }
    };
    rows(PictureExtensions, ListKind::Pictures);
    rows(DocumentExtensions, ListKind::Documents);
    rows(SoundExtensions, ListKind::Sounds);
    QTest::newRow("path in a folder") << u"Bilder/Knapp.PNG"_s << std::optional(ListKind::Pictures);
    QTest::newRow("Swedish name") << u"låt.mp3"_s << std::optional(ListKind::Sounds);
    QTest::newRow("a name holding an extension") << u"/x/author.htm.bak"_s << std::optional<ListKind>();
    QTest::newRow("folder with a dot") << u"/x.gif/readme"_s << std::optional<ListKind>();
    QTest::newRow("pdf") << u"prislista.pdf"_s << std::optional<ListKind>();
    QTest::newRow("no extension") << u"/x/README"_s << std::optional<ListKind>();
}

void TstPublication::kindOfFile()
{
    QFETCH(QString, path);
    QFETCH(std::optional<ListKind>, kind);
    QCOMPARE(Publication::kindOfFile(path), kind);
}

// The table holds no kind without its row above.
void TstPublication::kindTableIsWhollyTested()
{
    QCOMPARE(sorted(Publication::extensionsOf(ListKind::Pictures)), sorted(PictureExtensions));
    QCOMPARE(sorted(Publication::extensionsOf(ListKind::Documents)), sorted(DocumentExtensions));
    QCOMPARE(sorted(Publication::extensionsOf(ListKind::Sounds)), sorted(SoundExtensions));
}

void TstPublication::tagAttributes_data()
{
    using A = Publication::Attribute;
    QTest::addColumn<QString>("inner");
    QTest::addColumn<QList<A>>("attributes");
    QTest::newRow("double quotes") << u"IMG SRC=\"a.gif\""_s << QList<A>{{u"src"_s, u"a.gif"_s}};
    QTest::newRow("the file is not the first value")
        << u"IMG ALIGN=\"left\" SRC=\"x.gif\""_s << QList<A>{{u"align"_s, u"left"_s}, {u"src"_s, u"x.gif"_s}};
    QTest::newRow("blanks around =, single quotes") << u"a href = 'x y.htm'"_s << QList<A>{{u"href"_s, u"x y.htm"_s}};
    QTest::newRow("unquoted") << u"IMG SRC=pics/a.gif BORDER=0"_s
                              << QList<A>{{u"src"_s, u"pics/a.gif"_s}, {u"border"_s, u"0"_s}};
    QTest::newRow("no value") << u"INPUT CHECKED NAME=\"x\""_s
                              << QList<A>{{u"checked"_s, QString()}, {u"name"_s, u"x"_s}};
    QTest::newRow("unclosed quote takes the rest") << u"IMG SRC=\"a.gif BORDER=0"_s
                                                   << QList<A>{{u"src"_s, u"a.gif BORDER=0"_s}};
    QTest::newRow("quote inside the other quotes") << u"IMG ALT='\"x\"' SRC=\"b.gif\""_s
                                                   << QList<A>{{u"alt"_s, u"\"x\""_s}, {u"src"_s, u"b.gif"_s}};
    QTest::newRow("bare tag") << u"BR"_s << QList<A>{};
}

void TstPublication::tagAttributes()
{
    QFETCH(QString, inner);
    QFETCH(QList<Publication::Attribute>, attributes);
    QCOMPARE(Publication::tagAttributes(inner), attributes);
}

void TstPublication::urlToLocalPath_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("path");
    QTest::newRow("same folder") << u"a.htm"_s << u"/w/site/sub/a.htm"_s;
    QTest::newRow("climbs one folder") << u"../bilder/x.gif"_s << u"/w/site/bilder/x.gif"_s;
    QTest::newRow("climbs two folders") << u"../../x.gif"_s << u"/w/x.gif"_s;
    QTest::newRow("climbs above the disk's top") << u"../../../../../etc/passwd"_s << u"/etc/passwd"_s;
    QTest::newRow("dot folder") << u"./a/../b.htm"_s << u"/w/site/sub/b.htm"_s;
    QTest::newRow("anchor stripped") << u"a.htm#del2"_s << u"/w/site/sub/a.htm"_s;
    QTest::newRow("query stripped") << u"a.htm?x=1#y"_s << u"/w/site/sub/a.htm"_s;
    QTest::newRow("backslashes") << u"..\\bilder\\x.gif"_s << u"/w/site/bilder/x.gif"_s;
    QTest::newRow("from the site's root") << u"/bilder/x.gif"_s << u"/w/site/bilder/x.gif"_s;
    QTest::newRow("blanks around") << u"  a.htm "_s << u"/w/site/sub/a.htm"_s;
    QTest::newRow("anchor of this page") << u"#top"_s << QString();
    QTest::newRow("http") << u"http://example.com/a.htm"_s << QString();
    QTest::newRow("https any case") << u"HTTPS://example.com/a.gif"_s << QString();
    QTest::newRow("mailto") << u"mailto:a@b.se"_s << QString();
    QTest::newRow("javascript") << u"javascript:go('a.htm')"_s << QString();
    QTest::newRow("no scheme") << u"//cdn.example.com/a.gif"_s << QString();
    QTest::newRow("full path after three slashes") << u"///w/site/sub/Bilder/Karta.gif"_s << QString();
    QTest::newRow("the disk's root after two slashes") << u"//usr/share/bilder/x.gif"_s << QString();
    QTest::newRow("a folder") << u"bilder/"_s << QString();
    QTest::newRow("file address") << u"file:///home/anna/x.gif"_s << QString();
    QTest::newRow("drive") << u"C:\\Bilder\\x.gif"_s << QString();
    QTest::newRow("drive, forward slashes") << u"d:/x.gif"_s << QString();
    QTest::newRow("network share") << u"\\\\server\\bilder\\x.gif"_s << QString();
    QTest::newRow("the disk's root") << u"/usr/share/bilder/x.gif"_s << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TstPublication::urlToLocalPath()
{
    QFETCH(QString, value);
    QFETCH(QString, path);
    QCOMPARE(Publication::UrlToLocalPath(value, u"/w/site/sub/"_s, u"/w/site"_s), path);
}

void TstPublication::styleSheetAddresses_data()
{
    QTest::addColumn<QString>("css");
    QTest::addColumn<QStringList>("addresses");
    QTest::newRow("unquoted") << u"body { background: url(../img/bg.png) }"_s << QStringList{u"../img/bg.png"_s};
    QTest::newRow("quoted, blanks inside the brackets")
        << u"a { background: URL( \"Bilder/Sol.png\" ) } b { background: url( 'x y.gif' ) }"_s
        << QStringList{u"Bilder/Sol.png"_s, u"x y.gif"_s};
    QTest::newRow("imports") << u"@import \"bas.css\";\n@IMPORT 'tryck.css' print;\n@import url(skarm.css) screen;"_s
                             << QStringList{u"bas.css"_s, u"tryck.css"_s, u"skarm.css"_s};
    QTest::newRow("several in one rule")
        << u"div { background: url(a.png), url(\"b.webp\"); cursor: url(c.cur), auto }"_s
        << QStringList{u"a.png"_s, u"b.webp"_s, u"c.cur"_s};
    QTest::newRow("comments hide") << u"/* url(gammal.png) @import \"x.css\"; */ p { background: url(ny.png) }"_s
                                   << QStringList{u"ny.png"_s};
    QTest::newRow("strings are no addresses")
        << u"p::before { content: \"url(inte.png)\" } q::after { content: 'a\\'url(inte2.png)' }"_s
        << QStringList{};
    QTest::newRow("escapes") << u"a { background: url(sol\\(1\\).png) } b { background: url(\"\\62 g.png\") }"_s
                             << QStringList{u"sol(1).png"_s, u"bg.png"_s};
    QTest::newRow("a string going on on the next line")
        << u"a { background: url(\"lång\\\nbild.png\") }"_s << QStringList{u"långbild.png"_s};
    QTest::newRow("a string broken by a line's end") << u"a { background: url(\"bruten\n.png\") }"_s
                                                     << QStringList{};
    QTest::newRow("another function") << u"a { background: myurl(x.png); mask: -url(y.png) }"_s << QStringList{};
    QTest::newRow("empty") << u"a { background: url() } b { background: url(\"\") }"_s << QStringList{};
    QTest::newRow("unclosed comment") << u"a { background: url(a.png) } /* url(b.png)"_s
                                      << QStringList{u"a.png"_s};
    QTest::newRow("unclosed url") << u"a { background: url(a.png"_s << QStringList{u"a.png"_s};
    QTest::newRow("inline data and fragments")
        << u"a { background: url(data:image/png;base64,AAAA) } b { filter: url(#skugga) }"_s
        << QStringList{u"data:image/png;base64,AAAA"_s, u"#skugga"_s};
}

void TstPublication::styleSheetAddresses()
{
    QFETCH(QString, css);
    QFETCH(QStringList, addresses);
    QCOMPARE(Publication::styleSheetAddresses(css), addresses);
}

void TstPublication::srcsetAddresses_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("addresses");
    QTest::newRow("densities") << u"img/a.png 1x, img/a-2x.png 2x"_s << QStringList{u"img/a.png"_s, u"img/a-2x.png"_s};
    QTest::newRow("widths, blanks around")
        << u"  liten.webp  480w ,\n stor.webp 1200w  "_s << QStringList{u"liten.webp"_s, u"stor.webp"_s};
    QTest::newRow("no descriptors") << u"a.png, b.png"_s << QStringList{u"a.png"_s, u"b.png"_s};
    QTest::newRow("one") << u"bara.jpg"_s << QStringList{u"bara.jpg"_s};
    QTest::newRow("a comma inside an address")
        << u"data:image/png;base64,AAAA 1x, c.png 2x"_s << QStringList{u"data:image/png;base64,AAAA"_s, u"c.png"_s};
    QTest::newRow("empty") << QString() << QStringList{};
}

void TstPublication::srcsetAddresses()
{
    QFETCH(QString, value);
    QFETCH(QStringList, addresses);
    QCOMPARE(Publication::srcsetAddresses(value), addresses);
}

void TstPublication::addressKinds_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("external");
    QTest::addColumn<bool>("localDisk");
    QTest::newRow("another server, no scheme") << u"//cdn.example.com/a.gif"_s << true << false;
    QTest::newRow("another server named like a site folder") << u"//Bilder/a.gif"_s << true << false;
    QTest::newRow("picture dialog's full path") << u"///home/anna/Bilder/Karta.gif"_s << false << true;
    QTest::newRow("three slashes, drive") << u"///c:\\bilder\\sol.gif"_s << false << true;
    QTest::newRow("two slashes, the disk's root") << u"//usr/share/Karta.gif"_s << false << true;
    QTest::newRow("two slashes, drive") << u"//c:/bilder/sol.gif"_s << false << true;
    QTest::newRow("one slash, the disk's root") << u"/usr/share/Karta.gif"_s << false << true;
    QTest::newRow("one slash, the site's folder") << u"/Bilder/Karta.gif"_s << false << false;
    QTest::newRow("relative") << u"Bilder/Karta.gif"_s << false << false;
    QTest::newRow("http") << u"http://example.com/"_s << true << false;
}

void TstPublication::addressKinds()
{
    QFETCH(QString, value);
    QFETCH(bool, external);
    QFETCH(bool, localDisk);
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.path() + u"/Bilder"_s));
    QCOMPARE(Publication::isExternal(value), external);
    QCOMPARE(Publication::isLocalDiskAddress(value, dir.path()), localDisk);
}

void TstPublication::validNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << u"Min sida"_s << true;
    QTest::newRow("with a dot") << u"sida.v2"_s << true;
    QTest::newRow("Swedish letters") << u"Hemsidan på ön"_s << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("blanks") << u"   "_s << false;
    QTest::newRow("dot") << u"."_s << false;
    QTest::newRow("dot dot") << u".."_s << false;
    QTest::newRow("slash") << u"a/b"_s << false;
    QTest::newRow("climbing") << u"../ut"_s << false;
    QTest::newRow("backslash") << u"a\\b"_s << false;
}

void TstPublication::validNames()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QCOMPARE(Publication::isValidName(name), valid);
}

void TstPublication::replacedAddressesReadAsWritten_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("where");   // the attribute read back, or "<style>"
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("valueEnd");
    const QString moved = u"/site/extern/a b&c\"d'e(f),g.gif"_s;
    const QString other = u"/site/andra.gif"_s;
    QTest::newRow("double quotes") << u"<IMG SRC=\"../ute.gif\" ALT=\"Ute\">"_s << u"src"_s
                                   << QStringList{moved} << QString();
    QTest::newRow("single quotes, a fragment kept") << u"<A HREF='../ute.gif#del' TITLE=\"x\">"_s << u"href"_s
                                                    << QStringList{moved} << u"#del"_s;
    QTest::newRow("bare, a query kept") << u"<IMG SRC=../ute.gif?v=2 WIDTH=10>"_s << u"src"_s << QStringList{moved}
                                        << u"?v=2"_s;
    QTest::newRow("srcset") << u"<IMG SRCSET=\"../ute.gif 2x, andra.gif 3x\">"_s << u"srcset"_s
                            << QStringList{moved, other} << QString();
    QTest::newRow("style attribute") << u"<DIV STYLE=\"background: url('../ute.gif'); color: red\">"_s << u"style"_s
                                     << QStringList{moved} << QString();
    QTest::newRow("bare style attribute") << u"<DIV STYLE=background:url(../ute.gif)>"_s << u"style"_s
                                          << QStringList{moved} << QString();
    QTest::newRow("style block") << u"<STYLE>@import \"../ute.gif\"; p { background: url( ../ute.gif ) }\n"
                                    "h1 { background: url(andra.gif) }</STYLE><P>"_s
                                 << u"<style>"_s << QStringList{moved, moved, other} << QString();
    QTest::newRow("a value naming a file") << u"<PARAM NAME=\"film\" VALUE=\"../ute.gif\">"_s << u"value"_s
                                           << QStringList{moved} << QString();
    QTest::newRow("meta refresh, quoted") << u"<META HTTP-EQUIV=\"Refresh\" CONTENT=\"5; URL='../ute.gif#a'\">"_s
                                          << u"content"_s << QStringList{moved} << u"#a"_s;
    QTest::newRow("meta refresh, bare") << u"<meta content=0;url=../ute.gif http-equiv=refresh>"_s << u"content"_s
                                        << QStringList{moved} << QString();
    QTest::newRow("form action") << u"<FORM METHOD=post ACTION='../ute.gif'>"_s << u"action"_s << QStringList{moved}
                                 << QString();
    QTest::newRow("poster") << u"<VIDEO POSTER=../ute.gif CONTROLS>"_s << u"poster"_s << QStringList{moved}
                            << QString();
}

// An address given a new place is written so that a browser reads exactly
// that place, whatever the name holds, and nothing else of the page changes.
void TstPublication::replacedAddressesReadAsWritten()
{
    QFETCH(QString, page);
    QFETCH(QString, where);
    QFETCH(QStringList, files);
    QFETCH(QString, valueEnd);
    const auto replace = [](const QString &value, bool) -> std::optional<QString> {
        if (value.section(u'#', 0, 0).section(u'?', 0, 0) == "../ute.gif"_L1)
            return u"extern/a b&c\"d'e(f),g.gif"_s;
        return std::nullopt;
    };
    const QString text = u"<P>Före</P>\n"_s + page + u"\n<IMG SRC=\"andra.gif\"> Efter"_s;
    const QString out = Publication::replacePageAddresses(text, replace);
    QVERIFY(out.startsWith(u"<P>Före</P>\n"_s));
    QVERIFY(out.endsWith(u"\n<IMG SRC=\"andra.gif\"> Efter"_s));
    QStringList values;
    if (where == "<style>"_L1) {
        const qsizetype open = out.indexOf(u"<STYLE>"_s) + 7;
        values = Publication::styleSheetAddresses(out.mid(open, out.indexOf(u"</STYLE>"_s) - open));
    } else {
        const std::optional<BrowserReading::StartTag> tag = BrowserReading::readStartTag(out.mid(out.indexOf(u"\n<"_s) + 1));
        QVERIFY(tag);
        const QString value = tag->value(where);
        if (where == "srcset"_L1) {
            values = Publication::srcsetAddresses(value);
        } else if (where == "style"_L1) {
            values = Publication::styleSheetAddresses(value);
        } else if (where == "content"_L1) {
            const auto span = refreshAddress(value);
            QVERIFY(span);
            values << value.mid(span->first, span->second - span->first);
        } else {
            values << value;
        }
        // The other attributes of the tag are read as before.
        const std::optional<BrowserReading::StartTag> before = BrowserReading::readStartTag(page);
        for (const auto &[name, was] : before->attributes)
            if (name != where)
                QCOMPARE(tag->value(name), was);
    }
    QStringList loaded;
    for (const QString &value : std::as_const(values))
        loaded << BrowserReading::resolvedFile(value, u"/site/"_s);
    QCOMPARE(loaded, files);
    if (!valueEnd.isEmpty())
        QVERIFY2(values.first().endsWith(valueEnd), qPrintable(values.first()));
    // A page that names nothing to be moved comes back as it was.
    QCOMPARE(Publication::replacePageAddresses(u"<IMG SRC='andra.gif'><STYLE>p{}</STYLE>"_s, replace),
             u"<IMG SRC='andra.gif'><STYLE>p{}</STYLE>"_s);
    QCOMPARE(Publication::replaceStyleSheetAddresses(u"@import 'a.css';\np { background: url(../ute.gif) }"_s,
                                                     [&replace](const QString &a) { return replace(a, true); }),
             u"@import 'a.css';\np { background: url(extern/a\\20 b\\26 c\\22 d\\27 e\\28 f\\29 ,g.gif) }"_s);
}

// The page a META refresh goes to is published and followed as a link is,
// and so are a form's and a poster's files; the published page reaches them.
void TstPublication::refreshFormAndPosterArePublished()
{
    QTemporaryDir dir;
    const QString site = dir.path() + u"/sajt"_s;
    const QString index = site + u"/index.htm"_s;
    const QString text = u"<HEAD><meta content=\"3; URL='sidor/ny.htm'\" http-equiv=Refresh></HEAD>\n"
                         u"<form method=post action=\"skicka.php\"></form><video poster=bilder/affisch.jpg></video>\n"
                         u"<!-- <meta http-equiv=refresh content=\"0; url=gammal.htm\"> -->"_s;
    writeTestFile(index, text.toUtf8());
    writeTestFile(site + u"/sidor/ny.htm"_s, "<IMG SRC=\"ny.gif\">");
    writeTestFile(site + u"/sidor/ny.gif"_s, "GIF89a");
    writeTestFile(site + u"/skicka.php"_s, "<?php ?>");
    writeTestFile(site + u"/bilder/affisch.jpg"_s, "jpg");
    writeTestFile(site + u"/gammal.htm"_s, "x");
    Publication::Collector c(site);
    QVERIFY(c.ScanDocLinks(index, text));
    QStringList sources = c.entries(ListKind::Documents);
    QVERIFY2(sources.contains(site + u"/sidor/ny.htm"_s), qPrintable(sources.join(u", "_s)));
    QVERIFY(sources.contains(site + u"/skicka.php"_s));
    QVERIFY(c.entries(ListKind::Pictures).contains(site + u"/sidor/ny.gif"_s));
    QVERIFY(c.entries(ListKind::Pictures).contains(site + u"/bilder/affisch.jpg"_s));
    sources << c.entries(ListKind::Pictures);
    const QString out = dir.path() + u"/ut"_s;
    QVERIFY(QDir().mkpath(out));
    const Publication::PublishResult r = Publication::publishFiles(sources, out, site);
    QVERIFY(r.failures.isEmpty());
    QVERIFY(QFileInfo(out + u"/sidor/ny.htm"_s).isFile());
    QCOMPARE(Publication::checkPublishedPages(r, out, site), QList<Publication::AddressProblem>());
}

void TstPublication::collectsTheSiteFollowingLinks()
{
    QTemporaryDir dir;
    const Site s(dir.path());
    Publication::Collector c(s.site);
    QStringList read;
    c.progress = [&read](const QString &path) {
        read << path;
        return true;
    };
    QVERIFY(c.ScanDocLinks(s.index, s.text()));
    QCOMPARE(sorted(c.entries(ListKind::Documents)), s.documents());
    QCOMPARE(sorted(c.entries(ListKind::Pictures)), s.pictures());
    QCOMPARE(sorted(c.entries(ListKind::Sounds)), s.sounds());
    // The start page is listed once although a page links back to it, and
    // every linked page and style sheet is read once although the links run
    // in a loop.
    QCOMPARE(c.entries(ListKind::Documents).count(s.index), 1);
    QCOMPARE(sorted(read), sorted({s.p(u"sub/a.htm"_s), s.p(u"sub/deeper/c.htm"_s), s.p(u"b.htm"_s),
                                   s.p(u"frame.htm"_s), s.p(u"stil.css"_s)}));
    QVERIFY(c.isOutside(dir.path() + u"/outside.gif"_s));
    QVERIFY(!c.isOutside(s.p(u"sub/deeper/film.avi"_s)));
    QVERIFY(!c.contains(ListKind::Pictures, s.p(u"pics/never.gif"_s)));

    // Everything found was handed out once.
    const auto added = c.takeNew();
    QCOMPARE(added.size(), s.documents().size() + s.pictures().size() + s.sounds().size());
    QVERIFY(c.takeNew().isEmpty());
    c.remove(ListKind::Sounds, s.p(u"ljud/intro.wav"_s));
    QCOMPARE(c.count(ListKind::Sounds), 0);
    QVERIFY(c.AddExportListItem(ListKind::Sounds, s.p(u"ljud/intro.wav"_s)));
    QVERIFY(!c.AddExportListItem(ListKind::Sounds, s.p(u"ljud/intro.wav"_s)));
}

void TstPublication::progressCanStopTheWalk()
{
    QTemporaryDir dir;
    const Site s(dir.path());
    Publication::Collector c(s.site);
    int calls = 0;
    c.progress = [&calls](const QString &) { return ++calls < 2; };
    QVERIFY(!c.ScanDocLinks(s.index, s.text()));
    QCOMPARE(calls, 2);
}

void TstPublication::unreadableLinkedDocumentIsSkipped()
{
    QTemporaryDir dir;
    const QString start = dir.path() + u"/start.htm"_s;
    // A link to a folder named like a page (without a start page), and one
    // to a missing page.
    QDir().mkpath(dir.path() + u"/mapp.htm"_s);
    const QString text = u"<A HREF=\"mapp.htm\">x</A><A HREF=\"saknas.htm\">y</A><A HREF=\"saknas.gif\">z</A>"_s;
    Publication::Collector c(dir.path());
    QVERIFY(c.ScanDocLinks(start, text));
    // The missing files are named by a tag, so they are listed (the copy
    // reports them); neither is read. The folder has no page a server would
    // answer with, so nothing of it is (the address check names it).
    QCOMPARE(sorted(c.entries(ListKind::Documents)), sorted({start, dir.path() + u"/saknas.htm"_s}));
    QCOMPARE(c.entries(ListKind::Pictures), QStringList{dir.path() + u"/saknas.gif"_s});
    QVERIFY(!c.CollectDocFiles(dir.path() + u"/saknas.htm"_s));
}

// Folder links reach the folder's start page; style sheets, <style> blocks,
// style attributes and srcset name files as tags do, each address counted
// from the file that holds it.
void TstPublication::collectsFolderLinksAndStyleSheetFiles()
{
    QTemporaryDir dir;
    const QString site = dir.path() + u"/sajt"_s;
    const QString index = site + u"/index.htm"_s;
    const QString text =
        u"<HTML><HEAD><LINK REL=\"stylesheet\" HREF=\"css/sajt.css\">\n"
        "<STYLE TYPE=\"text/css\">@import \"css/extra.css\";\nbody { background: url('img/bg.png') }</STYLE></HEAD>\n"
        "<BODY><A HREF=\"Nyheter/\">Nyheter</A> <A HREF=\"Arkiv\">Arkiv</A> <A HREF=\"Tom/\">Tom</A>\n"
        "<A HREF=\"Fel/\">Fel</A> <A HREF=\"sidor/Nytt.shtml\">Nytt</A> <A HREF=\"Båda/\">Båda</A>\n"
        "<DIV STYLE=\"background-image: url(img/ruta.png)\">x</DIV>\n"
        "<IMG SRC=\"img/a.png\" SRCSET=\"img/a-2x.png 2x, img/a-3x.webp 3x\">\n"
        "<PICTURE><SOURCE SRCSET=\"img/foto.avif\" TYPE=\"image/avif\"></PICTURE>\n"
        "<!-- <IMG SRC=\"img/bortkommenterad.png\"> --></BODY></HTML>\n"_s;
    writeTestFile(index, text.toUtf8());
    writeTestFile(site + u"/css/sajt.css"_s, "@import url(tryck.css) print;\n"
                                     ".x { background: url(../img/bg2.jpg) } /* url(../img/aldrig.png) */\n"
                                     "@font-face { font-family: Sans; src: url(\"../typsnitt/sans.woff2\") }\n");
    // The sheets import each other.
    writeTestFile(site + u"/css/tryck.css"_s, "@import \"sajt.css\";\nli { list-style-image: url(\"../img/punkt.svg\") }\n");
    writeTestFile(site + u"/css/extra.css"_s, "h1 { background: url(/img/rubrik.png) }\n");
    writeTestFile(site + u"/typsnitt/sans.woff2"_s, "font");
    writeTestFile(site + u"/img/bg.png"_s, "bg");
    writeTestFile(site + u"/Nyheter/index.htm"_s, "<IMG SRC=\"bild.jpg\">");
    // Both names a server tries: the first one wins.
    writeTestFile(site + u"/Arkiv/index.html"_s, "<IMG SRC=\"gammal.gif\">");
    writeTestFile(site + u"/Arkiv/default.htm"_s, "<IMG SRC=\"aldrig.gif\">");
    writeTestFile(site + u"/Båda/index.htm"_s, "<IMG SRC=\"båda.gif\">");
    writeTestFile(site + u"/Båda/index.html"_s, "<IMG SRC=\"aldrig.gif\">");
    writeTestFile(site + u"/Tom/annat.htm"_s, "<IMG SRC=\"aldrig.gif\">");
    // Spelt otherwise than a server looks it up.
    writeTestFile(site + u"/Fel/Index.htm"_s, "<IMG SRC=\"aldrig.gif\">");
    writeTestFile(site + u"/sidor/Nytt.shtml"_s, "<IMG SRC=\"nytt.png\">");

    Publication::Collector c(site);
    QVERIFY(c.ScanDocLinks(index, text));
    const auto p = [&site](const char *rel) { return site + u'/' + QString::fromUtf8(rel); };
    QCOMPARE(sorted(c.entries(ListKind::Documents)),
             sorted({index, p("Nyheter/index.htm"), p("Arkiv/index.html"), p("Båda/index.htm"), p("sidor/Nytt.shtml"),
                     p("css/sajt.css"),
                     p("css/tryck.css"), p("css/extra.css"), p("typsnitt/sans.woff2")}));
    QCOMPARE(sorted(c.entries(ListKind::Pictures)),
             sorted({p("img/bg.png"), p("img/ruta.png"), p("img/a.png"), p("img/a-2x.png"), p("img/a-3x.webp"),
                     p("img/foto.avif"), p("img/bg2.jpg"), p("img/punkt.svg"), p("img/rubrik.png"),
                     p("Nyheter/bild.jpg"), p("Arkiv/gammal.gif"), p("Båda/båda.gif"), p("sidor/nytt.png")}));

    // A style sheet added by hand is read too, and what it imports.
    writeTestFile(dir.path() + u"/eget/egen.css"_s, "@import 'mer.css'; p { background: url(egen.png) }");
    writeTestFile(dir.path() + u"/eget/mer.css"_s, "p { background: url(mer.png) }");
    Publication::Collector hand(site);
    QVERIFY(hand.CollectDocFiles(dir.path() + u"/eget/egen.css"_s));
    QCOMPARE(hand.entries(ListKind::Documents), QStringList{dir.path() + u"/eget/mer.css"_s});
    QCOMPARE(sorted(hand.entries(ListKind::Pictures)),
             sorted({dir.path() + u"/eget/egen.png"_s, dir.path() + u"/eget/mer.png"_s}));
    QVERIFY(!hand.CollectDocFiles(dir.path() + u"/eget/saknas.css"_s));
}

namespace {

// A site whose start page loads css/s0.css and links to pages; the style
// sheets and pages a row asks for, and what the walk must list.
struct SheetSite {
    QString site, index, text;
    QStringList documents, pictures;   // each once, as the walk lists them
    qsizetype reads = 0;               // the files read, the start page not counted

    SheetSite(const QString &root, const QString &shape, int chain = 20000) : site(root + u"/site"_s)
    {
        index = site + u"/index.htm"_s;
        text = u"<LINK REL=\"stylesheet\" HREF=\"css/s0.css\">"_s;
        documents << index;
        if (shape == u"chain") {
            // Each sheet imports the next one and the first again.
            for (int i = 0; i < chain; ++i) {
                QByteArray css = "@import \"s" + QByteArray::number(i + 1) + ".css\";\n@import 's0.css';\n";
                if (i + 1 == chain)
                    css = "@import url(s0.css);\nbody { background: url(../img/slut.png) }\n";
                writeTestFile(site + u"/css/s%1.css"_s.arg(i), css);
                documents << site + u"/css/s%1.css"_s.arg(i);
            }
            reads = documents.size() - 1;
            pictures << site + u"/img/slut.png"_s;
        } else if (shape == u"links") {
            // Two links to their own folder, beside the sheets, and one at the top of the site.
            writeTestFile(site + u"/css/s0.css"_s, "@import \"a/s0.css\";\n@import \"b/s0.css\";\n@import \"a/b/t.css\";\n"
                                           "body { background: url(b/a/bild.png) }\n");
            writeTestFile(site + u"/css/t.css"_s, "@import \"b/s0.css\";\n@import \"../../a/a/a/t.css\";\n"
                                          "p { background: url(a/bild.png) }\n");
            writeTestFile(site + u"/css/bild.png"_s, "picture");
            QVERIFY(QFile::link(u"."_s, site + u"/css/a"_s));
            QVERIFY(QFile::link(u"."_s, site + u"/css/b"_s));
            QVERIFY(QFile::link(u"."_s, site + u"/rund"_s));
            text += u"<A HREF=\"rund/index.htm\">hem</A><A HREF=\"rund/rund/sida.htm\">sida</A>"_s;
            writeTestFile(site + u"/sida.htm"_s, "<A HREF=\"rund/sida.htm\">igen</A><A HREF=\"rund/rund/rund/index.htm\">hem</A>"
                                         "<IMG SRC=\"rund/css/bild.png\">");
            // A sheet is read once, but listed (and published) at every
            // place an address names it by: the server serves each of them.
            // A page is read where it is first reached, and at each place a
            // link reaches it by that does not go back round "rund".
            documents << site + u"/css/s0.css"_s << site + u"/css/a/b/t.css"_s << site + u"/rund/rund/sida.htm"_s;
            reads = documents.size() - 1;
            // At every other place a sheet or a page names its files from
            // there, one level on, and leads no further.
            for (const char *place : {"css/a/s0.css", "css/b/s0.css", "css/a/b/b/s0.css", "css/a/a/a/t.css",
                                      "rund/css/s0.css", "rund/index.htm", "rund/rund/index.htm",
                                      "rund/rund/rund/sida.htm", "rund/rund/rund/rund/sida.htm",
                                      "rund/rund/rund/rund/rund/index.htm", "rund/rund/rund/rund/rund/css/s0.css",
                                      "rund/rund/rund/rund/rund/rund/index.htm",
                                      "rund/rund/rund/rund/rund/rund/rund/sida.htm"})
                documents << site + u'/' + QString::fromLatin1(place);
            pictures << site + u"/css/b/a/bild.png"_s << site + u"/css/a/b/a/bild.png"_s
                     << site + u"/rund/rund/rund/css/bild.png"_s << site + u"/rund/rund/rund/rund/css/bild.png"_s;
        }
        writeTestFile(index, text.toUtf8());
    }
};

} // namespace

void TstPublication::styleSheetWalkAlwaysEnds_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<bool>("publish");
    // Copying 20,000 files, each made durable, is a matter of the disk, not of the walk.
    QTest::newRow("an @import chain 20,000 sheets deep") << u"chain"_s << false;
    QTest::newRow("symbolic links to their own folder") << u"links"_s << true;
}

// However the sheets import each other and however links lead round,
// every sheet is read once and every page once at each place it is
// followed from, and each is listed and published once at each place the
// addresses name.
void TstPublication::styleSheetWalkAlwaysEnds()
{
    QFETCH(QString, shape);
    QFETCH(bool, publish);
    QTemporaryDir dir;
    const SheetSite s(dir.path(), shape);
    Publication::Collector c(s.site);
    QStringList read;
    // A walk that would go round for ever is stopped at its first read too many.
    c.progress = [&read, limit = s.reads](const QString &path) {
        read << path;
        return read.size() <= limit;
    };
    QVERIFY(c.ScanDocLinks(s.index, s.text));
    QCOMPARE(sorted(c.entries(ListKind::Documents)), sorted(s.documents));
    QCOMPARE(sorted(c.entries(ListKind::Pictures)), sorted(s.pictures));
    QCOMPARE(c.count(ListKind::Sounds), 0);
    // Everything but the start page was read, once.
    QCOMPARE(read.size(), s.reads);
    QCOMPARE(QSet<QString>(read.cbegin(), read.cend()).size(), read.size());
    if (!publish)
        return;

    const QString out = dir.path() + u"/ut"_s;
    QVERIFY(QDir().mkpath(out));
    QStringList sources = c.entries(ListKind::Documents);
    sources << c.entries(ListKind::Pictures);
    const Publication::PublishResult r = Publication::publishFiles(sources, out, s.site);
    QVERIFY(r.failures.isEmpty());
    QVERIFY(r.outsideFolder.isEmpty());
    QStringList published;
    for (QDirIterator it(out, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        published << QDir(out).relativeFilePath(it.next());
    QStringList expected;
    for (const QString &p : std::as_const(sources))
        expected << QDir(s.site).relativeFilePath(p);
    QCOMPARE(sorted(published), sorted(expected));
    QCOMPARE(content(out + u"/css/a/b/t.css"_s), content(s.site + u"/css/t.css"_s));
}

namespace {

// The files a browser loads from the published start page, following every
// link to a page of the publication as a visitor would: each file with
// whether it is there.
QMap<QString, bool> browseFrom(const QString &startPage)
{
    QMap<QString, bool> loaded;
    QStringList pages{startPage};
    while (!pages.isEmpty()) {
        const QString page = pages.takeFirst();
        const std::optional<QString> text = Publication::readPageText(page);
        if (!text)
            continue;
        for (const BrowserReading::StartTag &t : BrowserReading::readStartTags(*text)) {
            const QString address = t.name == u"a" ? t.value(u"href"_s) : t.value(u"src"_s);
            if (address.isEmpty())
                continue;
            const QString file = BrowserReading::resolvedFile(address, QFileInfo(page).path() + u'/');
            if (loaded.contains(file))
                continue;
            loaded.insert(file, QFileInfo(file).isFile());
            if (t.name == u"a" && loaded.value(file))
                pages << file;
        }
    }
    return loaded;
}

} // namespace

void TstPublication::pageIsFollowedFromEveryAddress_data()
{
    QTest::addColumn<QString>("link");         // the symbolic link in the site, and where it leads
    QTest::addColumn<QString>("leadsTo");
    QTest::addColumn<QStringList>("links");    // the start page's links to a.htm
    QTest::addColumn<QString>("second");       // the second place of sidor/, in the publication
    // The link leads back to a folder the address passed through, and the
    // page two steps on is reached there only after it was followed elsewhere.
    QTest::addColumn<bool>("loop");
    QTest::newRow("linked folder") << u"sidlank"_s << u"sidor"_s
                                   << QStringList{u"sidor/a.htm"_s, u"sidlank/a.htm"_s} << u"sidlank"_s << false;
    QTest::newRow("linked folder reached first")
        << u"sidlank"_s << u"sidor"_s << QStringList{u"sidlank/a.htm"_s, u"sidor/a.htm"_s} << u"sidlank"_s << false;
    QTest::newRow("loop link") << u"loop"_s << u"."_s << QStringList{u"sidor/a.htm"_s, u"loop/sidor/a.htm"_s}
                               << u"loop/sidor"_s << true;
    QTest::newRow("loop link reached first")
        << u"loop"_s << u"."_s << QStringList{u"loop/sidor/a.htm"_s, u"sidor/a.htm"_s} << u"loop/sidor"_s << false;
    QTest::newRow("loop link inside the linked folder")
        << u"sidor/upp"_s << u".."_s << QStringList{u"sidor/a.htm"_s, u"sidor/upp/sidor/a.htm"_s}
        << u"sidor/upp/sidor"_s << true;
}

// A page reached by a second address inside the site (a linked folder) is
// published at each, and so is everything it leads to from there: the
// pictures of a page two steps on load at both places, and no address is
// called broken. Through a link back to a folder the address has passed
// (a loop), the page is listed with the files it names and not followed:
// the walk ends there, and the address check names what that leaves out.
void TstPublication::pageIsFollowedFromEveryAddress()
{
    QFETCH(QString, link);
    QFETCH(QString, leadsTo);
    QFETCH(QStringList, links);
    QFETCH(QString, second);
    QFETCH(bool, loop);
    QTemporaryDir dir;
    const QString site = dir.path() + u"/site"_s;
    QString text = u"<HTML><BODY>"_s;
    for (const QString &l : links)
        text += u"<A HREF=\""_s + l + u"\">a</A>\n"_s;
    text += u"</BODY></HTML>\n"_s;
    const QString index = site + u"/index.htm"_s;
    writeTestFile(index, text.toUtf8());
    writeTestFile(site + u"/sidor/a.htm"_s, "<A HREF=\"c.htm\">c</A>\n");
    writeTestFile(site + u"/sidor/c.htm"_s, "<IMG SRC=\"pic.gif\">\n");
    writeTestFile(site + u"/sidor/pic.gif"_s, "GIF89a pic");
    QVERIFY(QFile::link(leadsTo, site + u'/' + link));

    Publication::Collector c(site);
    QVERIFY(c.ScanDocLinks(index, text));
    QStringList sources = c.entries(ListKind::Documents);
    sources << c.entries(ListKind::Pictures);
    for (const QString &place : {u"sidor"_s, second})
        for (const QString &file : {u"a.htm"_s, u"c.htm"_s, u"pic.gif"_s})
            QVERIFY2(sources.contains(site + u'/' + place + u'/' + file) != (loop && place == second && file == u"pic.gif"_s),
                     qPrintable(sources.join(u", "_s)));

    const QString out = dir.path() + u"/ut"_s;
    QVERIFY(QDir().mkpath(out));
    const Publication::PublishResult r = Publication::publishFiles(sources, out, site);
    QVERIFY(r.failures.isEmpty());
    if (loop) {
        QCOMPARE(Publication::checkPublishedPages(r, out, site),
                 (QList<Publication::AddressProblem>{{Publication::AddressProblem::Kind::Unresolved,
                                                      site + u'/' + second + u"/c.htm"_s, u"pic.gif"_s, QString()}}));
        return;
    }
    QCOMPARE(Publication::checkPublishedPages(r, out, site), QList<Publication::AddressProblem>());
    const QMap<QString, bool> loaded = browseFrom(out + u"/index.htm"_s);
    for (auto it = loaded.cbegin(); it != loaded.cend(); ++it)
        QVERIFY2(it.value(), qPrintable(it.key()));
    for (const QString &place : {u"sidor"_s, second}) {
        QVERIFY2(loaded.contains(out + u'/' + place + u"/pic.gif"_s), qPrintable(place));
        QCOMPARE(content(out + u'/' + place + u"/pic.gif"_s), QByteArray("GIF89a pic"));
    }
}

void TstPublication::progressStopsTheStyleSheetWalk_data()
{
    QTest::addColumn<int>("chain");   // sheets in the chain
    QTest::addColumn<int>("rules");   // pictures named by the last sheet
    QTest::newRow("in a chain of sheets") << 50 << 1;
    QTest::newRow("in a long sheet") << 1 << 5000;
}

void TstPublication::progressStopsTheStyleSheetWalk()
{
    QFETCH(int, chain);
    QFETCH(int, rules);
    QTemporaryDir dir;
    const SheetSite s(dir.path(), u"chain"_s, chain);
    QByteArray css = "@import 's0.css';\n";
    for (int i = 0; i < rules; ++i)
        css += ".k" + QByteArray::number(i) + " { background: url(../img/b" + QByteArray::number(i) + ".png) }\n";
    writeTestFile(s.site + u"/css/s%1.css"_s.arg(chain - 1), css);
    Publication::Collector c(s.site);
    int calls = 0;
    c.progress = [&calls](const QString &) { return ++calls < 3; };
    QVERIFY(!c.ScanDocLinks(s.index, s.text));
    QVERIFY(c.stopped());
    QCOMPARE(calls, 3);
    QVERIFY(c.count(ListKind::Documents) < chain + 1 || c.count(ListKind::Pictures) < rules);
}

void TstPublication::commonFolder_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QString>("folder");
    QTest::newRow("one folder") << QStringList{u"/w/site/a.htm"_s, u"/w/site/b.gif"_s} << u"/w/site"_s;
    QTest::newRow("sub-folders") << QStringList{u"/w/site/Sidor/a.htm"_s, u"/w/site/Index.htm"_s,
                                                u"/w/site/Bilder/b.gif"_s}
                                 << u"/w/site"_s;
    QTest::newRow("only sub-folders") << QStringList{u"/w/site/Sidor/a.htm"_s, u"/w/site/Bilder/b.gif"_s}
                                      << u"/w/site"_s;
    QTest::newRow("names that start alike") << QStringList{u"/w/site/a.htm"_s, u"/w/site2/b.htm"_s} << u"/w"_s;
    QTest::newRow("letter case counts") << QStringList{u"/w/Site/a.htm"_s, u"/w/site/b.htm"_s} << u"/w"_s;
    QTest::newRow("one file") << QStringList{u"/w/site/a.htm"_s} << u"/w/site"_s;
    QTest::newRow("nothing shared") << QStringList{u"/home/a.htm"_s, u"/tmp/b.gif"_s} << u"/"_s;
    QTest::newRow("none") << QStringList{} << QString();
}

void TstPublication::commonFolder()
{
    QFETCH(QStringList, paths);
    QFETCH(QString, folder);
    QCOMPARE(Publication::commonFolder(paths), folder);
}

void TstPublication::publishKeepsFoldersAndReportsEveryFailure()
{
    QTemporaryDir dir;
    const QString src = dir.path() + u"/src"_s;
    const QString out = dir.path() + u"/ut"_s;
    writeTestFile(src + u"/a.htm"_s, "A");
    writeTestFile(src + u"/bilder/b.gif"_s, "B");
    writeTestFile(src + u"/annan/b.gif"_s, "other B");
    writeTestFile(src + u"/skyddad.gif"_s, "new");
    writeTestFile(out + u"/skyddad.gif"_s, "old");
    writeTestFile(out + u"/kvar.txt"_s, "kept");
    QVERIFY(QFile::setPermissions(out + u"/skyddad.gif"_s, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    const QStringList sources{src + u"/a.htm"_s,      src + u"/bilder/b.gif"_s, src + u"/saknas.wav"_s,
                              src + u"/annan/b.gif"_s, src + u"/skyddad.gif"_s,  src + u"/a.htm"_s};
    QStringList seen;
    const Publication::PublishResult r =
        Publication::publishFiles(sources, out, QString(), [&seen](const QString &s) {
            seen << s;
            return true;
        });
    QCOMPARE(r.attempted, 5);
    QCOMPARE(seen.size(), 5);
    QCOMPARE(r.copied, 3);
    QCOMPARE(r.failures.size(), 2);
    QCOMPARE(r.base, src);

    QCOMPARE(r.failures.at(0).source, src + u"/saknas.wav"_s);
    QCOMPARE(r.failures.at(0).code, 53);
    QCOMPARE(r.failures.at(0).target, out + u"/saknas.wav"_s);
    QCOMPARE(r.failures.at(1).source, src + u"/skyddad.gif"_s);
    QCOMPARE(r.failures.at(1).code, 75);
    QVERIFY(r.failures.at(1).reason.contains(u"skrivskyddad"_s));

    // Each file keeps its folder below the sources' common folder, so two
    // files of one name from two folders are both published.
    QCOMPARE(content(out + u"/a.htm"_s), QByteArray("A"));
    QCOMPARE(content(out + u"/bilder/b.gif"_s), QByteArray("B"));
    QCOMPARE(content(out + u"/annan/b.gif"_s), QByteArray("other B"));
    QVERIFY(!QFileInfo::exists(out + u"/b.gif"_s));
    QCOMPARE(content(out + u"/skyddad.gif"_s), QByteArray("old"));
    QCOMPARE(content(out + u"/kvar.txt"_s), QByteArray("kept"));
    QCOMPARE(r.files.size(), 3);
    QCOMPARE(r.files.at(1).source, src + u"/bilder/b.gif"_s);
    QCOMPARE(r.files.at(1).target, out + u"/bilder/b.gif"_s);

    // A file where a folder must be made: that file fails, the others go on.
    const QString blocked = dir.path() + u"/hinder"_s;
    writeTestFile(blocked + u"/bilder"_s, "a file, not a folder");
    const Publication::PublishResult b =
        Publication::publishFiles({src + u"/bilder/b.gif"_s, src + u"/a.htm"_s}, blocked);
    QCOMPARE(b.copied, 1);
    QCOMPARE(b.failures.size(), 1);
    QCOMPARE(b.failures.first().code, 76);
    QVERIFY(b.failures.first().reason.contains(blocked + u"/bilder kunde inte skapas"_s));

    // Into a folder that is not there, every file fails with the reason.
    const Publication::PublishResult none = Publication::publishFiles({src + u"/a.htm"_s}, dir.path() + u"/nej"_s);
    QCOMPARE(none.copied, 0);
    QCOMPARE(none.failures.size(), 1);
    QCOMPARE(none.failures.first().code, 76);
}

void TstPublication::failureLinesAndSummary()
{
    const Publication::CopyFailure f{u"/s/a.gif"_s, u"/p/a.gif"_s, 53, u"Filen finns inte."_s};
    QCOMPARE(Publication::failureLines(f),
             (QStringList{u"Fel 53, angiven fil saknades i källkatalogen: "_s, u"/s/a.gif -> /p/a.gif"_s,
                          u"Orsak: Filen finns inte."_s, QString()}));
    Publication::PublishResult ok;
    ok.attempted = ok.copied = 0;
    QCOMPARE(Publication::summaryLines(ok, u"/p"_s),
             (QStringList{u"Publikation utfördes ok!"_s, u"0 filer kopierades till publikationskatalogen /p."_s}));
    Publication::PublishResult bad;
    bad.attempted = 2;
    bad.copied = 1;
    bad.failures << f;
    QCOMPARE(Publication::summaryLines(bad, u"/p"_s, 1),
             (QStringList{u"1 fil kopierades till publikationskatalogen /p."_s, u"1 fil kunde inte kopieras."_s,
                          u"1 adress i de publicerade sidorna fungerar inte."_s}));
    // A long kind of address is cut short in the log.
    QList<Publication::AddressProblem> many;
    for (int i = 0; i < 5; ++i)
        many << Publication::AddressProblem{Publication::AddressProblem::Kind::Unresolved, u"/s/a.css"_s,
                                            u"b%1.png"_s.arg(i), QString()};
    QCOMPARE(Publication::addressLines(many, 2),
             (QStringList{u"Adresser som inte leder till någon fil i publikationskatalogen: "_s, u"/s/a.css: b0.png"_s,
                          u"/s/a.css: b1.png"_s, u"… och 3 till"_s, QString()}));
    QCOMPARE(Publication::moreLine(7), u"… och 7 till"_s);
    bad.attempted = 5;
    bad.copied = 3;
    bad.failures << f;
    QCOMPARE(Publication::summaryLines(bad, u"/p"_s, 3),
             (QStringList{u"3 filer kopierades till publikationskatalogen /p."_s, u"2 filer kunde inte kopieras."_s,
                          u"3 adresser i de publicerade sidorna fungerar inte."_s}));
}

// The start page's folder stays the top of the publication; files from
// outside it go into a folder of their own that no name of the site takes,
// keeping the folders they lie in below the folder common to them.
void TstPublication::outsideFilesGetAFolderOfTheirOwn()
{
    QTemporaryDir dir;
    const QString site = dir.path() + u"/medsol/site"_s;
    writeTestFile(site + u"/index.htm"_s, "start");
    writeTestFile(site + u"/img/a.png"_s, "a");
    writeTestFile(dir.path() + u"/medsol/extern/sol.png"_s, "sun");
    writeTestFile(dir.path() + u"/annat/sol.png"_s, "another sun");
    writeTestFile(dir.path() + u"/tredje/SOL.png"_s, "a third sun");
    writeTestFile(dir.path() + u"/annat/LICENS"_s, "license");
    writeTestFile(dir.path() + u"/tredje/licens"_s, "another license");
    const QStringList sources{site + u"/index.htm"_s, dir.path() + u"/medsol/extern/sol.png"_s, site + u"/img/a.png"_s,
                              dir.path() + u"/annat/sol.png"_s, dir.path() + u"/tredje/SOL.png"_s,
                              dir.path() + u"/annat/LICENS"_s, dir.path() + u"/tredje/licens"_s};

    const QString out = dir.path() + u"/ut"_s;
    QVERIFY(QDir().mkpath(out));
    const Publication::PublishResult r = Publication::publishFiles(sources, out, site + u'/');
    QCOMPARE(r.copied, 7);
    QCOMPARE(r.base, site);
    QCOMPARE(r.outsideFolder, u"extern"_s);
    QCOMPARE(content(out + u"/index.htm"_s), QByteArray("start"));
    QCOMPARE(content(out + u"/img/a.png"_s), QByteArray("a"));
    // Each under its own name, never its folders: a number where names meet,
    // letter case aside, as a server may not tell it apart.
    QCOMPARE(content(out + u"/extern/sol.png"_s), QByteArray("sun"));
    QCOMPARE(content(out + u"/extern/sol-2.png"_s), QByteArray("another sun"));
    QCOMPARE(content(out + u"/extern/SOL-3.png"_s), QByteArray("a third sun"));
    QCOMPARE(content(out + u"/extern/LICENS"_s), QByteArray("license"));
    QCOMPARE(content(out + u"/extern/licens-2"_s), QByteArray("another license"));
    QCOMPARE(QDir(out + u"/extern"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    QCOMPARE(Publication::outsideLines(r, out),
             (QStringList{u"Filer utanför webbplatsens mapp, publicerade i en egen mapp med dessa adresser från "
                          "startsidans mapp: "_s,
                          dir.path() + u"/medsol/extern/sol.png: extern/sol.png"_s,
                          dir.path() + u"/annat/sol.png: extern/sol-2.png"_s,
                          dir.path() + u"/tredje/SOL.png: extern/SOL-3.png"_s,
                          dir.path() + u"/annat/LICENS: extern/LICENS"_s,
                          dir.path() + u"/tredje/licens: extern/licens-2"_s, QString()}));

    // The site has a folder of that name (in other letter case), and a
    // listed file uses the next one: the name goes on to one that is free.
    writeTestFile(site + u"/Extern/x.htm"_s, "x");
    writeTestFile(site + u"/extern2/y.htm"_s, "y");
    const QString again = dir.path() + u"/ut2"_s;
    QVERIFY(QDir().mkpath(again));
    const Publication::PublishResult r2 =
        Publication::publishFiles({site + u"/index.htm"_s, dir.path() + u"/annat/sol.png"_s}, again, site);
    QCOMPARE(r2.outsideFolder, u"extern3"_s);
    QCOMPARE(content(again + u"/extern3/sol.png"_s), QByteArray("another sun"));

    // Nothing from outside: no folder for it, no lines.
    const Publication::PublishResult inside =
        Publication::publishFiles({site + u"/index.htm"_s}, dir.path() + u"/ut2"_s, site);
    QVERIFY(inside.outsideFolder.isEmpty());
    QVERIFY(Publication::outsideLines(inside, again).isEmpty());
}

// The addresses a browser takes from style sheet text, found here by plain
// patterns of their own: url(...) and @import "...".
QStringList cssAddressesOf(const QString &css)
{
    static const QRegularExpression comment(u"/\\*.*?\\*/"_s, QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression address(
        u"url\\(\\s*['\"]?([^'\")\\s]+)['\"]?\\s*\\)|@import\\s+['\"]([^'\"]+)['\"]"_s,
        QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    const QString text = QString(css).remove(comment);
    for (auto it = address.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out << (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1));
    }
    return out;
}

// A site with pages, pictures of today's kinds (PNG, JPEG, SVG, WebP), a
// style sheet importing another and naming pictures, a <style> block, a
// style attribute, a srcset, a PDF, a script, a link to a folder and two
// different pictures of one name, its pages written by the program's own
// writers, collected and published through the publication window with a
// picture from outside the site attached by hand; then every address of
// every published page and style sheet is looked up the way a
// case-sensitive web server would.
void TstPublication::publishedSiteKeepsItsFoldersAndEveryAddressResolves()
{
    TestEnv env;
    QTemporaryDir dir;
    const QString site = dir.path() + u"/Webbplats"_s;
    writeTestFile(site + u"/Logo.gif"_s, "the site's logo");
    writeTestFile(site + u"/Sidor/Logo.gif"_s, "the pages' own logo");
    writeTestFile(site + u"/Bilder/Sol.jpg"_s, "sun");
    writeTestFile(site + u"/Bilder/Sol-2x.jpg"_s, "big sun");
    writeTestFile(site + u"/Bilder/Sol-3x.webp"_s, "bigger sun");
    writeTestFile(site + u"/Bilder/Moln.JPG"_s, "clouds");
    writeTestFile(site + u"/Bilder/Knapp.png"_s, "button");
    writeTestFile(site + u"/Bilder/Foto.jpeg"_s, "photo");
    writeTestFile(site + u"/Bilder/Karta.svg"_s, "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
    writeTestFile(site + u"/Bilder/Bakgrund.png"_s, "background");
    writeTestFile(site + u"/Bilder/Rubrik.svg"_s, "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
    writeTestFile(site + u"/Bilder/Ruta.png"_s, "box");
    writeTestFile(site + u"/Bilder/Kant.jpg"_s, "edge");
    writeTestFile(site + u"/Ljud/Hej.wav"_s, "hello");
    writeTestFile(site + u"/Stil/Sajt.css"_s, "@import url(\"Tryck.css\") print;\n"
                                      "body { background: url(../Bilder/Bakgrund.png) } /* url(../Bilder/Gammal.png) */\n");
    writeTestFile(site + u"/Stil/Tryck.css"_s, "h1 { background: url('../Bilder/Rubrik.svg') }\n");
    writeTestFile(site + u"/Skript/Meny.js"_s, "var meny = 1;");
    writeTestFile(site + u"/Dokument/Prislista.pdf"_s, "%PDF-1.4");
    writeTestFile(site + u"/Nyheter/index.htm"_s,
          "<HTML><BODY><IMG SRC=\"Nytt.webp\"><A HREF=\"../Index.htm\">Hem</A></BODY></HTML>\n");
    writeTestFile(site + u"/Nyheter/Nytt.webp"_s, "news");
    // Beside the site's files, a file no page names stays out.
    writeTestFile(site + u"/Bilder/Oanvänd.png"_s, "unused");
    // A picture from outside the site's folder, attached by hand.
    const QString outside = dir.path() + u"/Annat/Utsikt.png"_s;
    writeTestFile(outside, "view");

    const auto picture = [](const QString &ref) {
        PictureTags::Choice c;
        c.ref = ref;
        return PictureTags::fotolistaTag(PictureTags::Kind::Plain, c) + u'\n';
    };
    // The start page: a style sheet, a <style> block and a script in its
    // head, a picture from the file page and two from the picture dialog, a
    // table of links from the link dialog, a sound, a picture named from the
    // site's top folder, an object showing a drawing, a PDF and a folder.
    TableWriter::Table table;
    table.columns = u"2"_s;
    table.cells = {{LinkHtml::cellLink(u"Sidor/Om.htm"_s, u"Om oss"_s, QString()),
                    LinkHtml::cellLink(u"Sidor/Galleri.htm#topp"_s, u"Galleri"_s, QString())}};
    const QString index = site + u"/Index.htm"_s;
    const QString indexText =
        u"<HTML><HEAD><LINK REL=\"stylesheet\" HREF=\"Stil/Sajt.css\">\n"
        "<STYLE>.ruta { background: url(Bilder/Ruta.png) }</STYLE>\n"
        "<SCRIPT SRC=\"Skript/Meny.js\"></SCRIPT></HEAD><BODY>\n"_s
        + piecesText(FileTreeTags::insertPieces(u"Logo.gif"_s, QString())) + picture(u"Bilder/Sol.jpg"_s)
        + picture(u"Bilder/Knapp.png"_s) + piecesText(TableWriter::tablePieces(table))
        + u"<BGSOUND SRC=\"Ljud/Hej.wav\">\n<IMG SRC=\"/Bilder/Moln.JPG\">\n"
          "<OBJECT DATA=\"Bilder/Karta.svg\" TYPE=\"image/svg+xml\"></OBJECT>\n"
          "<A HREF=\"Dokument/Prislista.pdf\">Priser</A> <A HREF=\"Nyheter/\">Nyheter</A>\n</BODY></HTML>\n"_s;
    writeTestFile(index, indexText.toUtf8());
    writeTestFile(site + u"/Sidor/Om.htm"_s,
          (u"<HTML><HEAD><LINK REL=\"stylesheet\" HREF=\"../Stil/Sajt.css\">"
           "<SCRIPT SRC=\"../Skript/Meny.js\"></SCRIPT></HEAD><BODY BACKGROUND=\"../Bilder/Moln.JPG\">\n"
           "<DIV STYLE=\"border-image: url('../Bilder/Kant.jpg') 30\">x</DIV>\n"_s
           + piecesText(FileTreeTags::insertPieces(u"Logo.gif"_s, QString())) + picture(u"../Bilder/Foto.jpeg"_s)
           + piecesText(LinkHtml::pictureLink(u"../Index.htm"_s, u"../Bilder/Sol.jpg"_s, QString()))
           + piecesText(LinkHtml::documentLink(u"Galleri.htm"_s, u"Galleri"_s, QString())) + u"</BODY></HTML>\n"_s)
              .toUtf8());
    writeTestFile(site + u"/Sidor/Galleri.htm"_s,
          "<HTML><BODY><A NAME=\"topp\"></A><IMG SRC=\"../Logo.gif\">"
          "<IMG SRC=\"../Bilder/Sol.jpg\" SRCSET=\"../Bilder/Sol-2x.jpg 2x, ../Bilder/Sol-3x.webp 3x\">"
          "<IMG SRC=\"../Bilder/Karta.svg\"><A HREF=\"Om.htm\">Om oss</A></BODY></HTML>\n");

    ExportList *w = ExportList::instance();
    QVERIFY(w->runCollection(index, indexText));
    const auto p = [&site](const char *rel) { return site + u'/' + QString::fromUtf8(rel); };
    QCOMPARE(ExportList::paths(w->List1),
             sorted({index, p("Sidor/Galleri.htm"), p("Sidor/Om.htm"), p("Stil/Sajt.css"), p("Stil/Tryck.css"),
                     p("Skript/Meny.js"), p("Dokument/Prislista.pdf"), p("Nyheter/index.htm")}));
    QCOMPARE(ExportList::paths(w->List2),
             sorted({p("Logo.gif"), p("Sidor/Logo.gif"), p("Bilder/Sol.jpg"), p("Bilder/Sol-2x.jpg"),
                     p("Bilder/Sol-3x.webp"), p("Bilder/Moln.JPG"), p("Bilder/Knapp.png"), p("Bilder/Foto.jpeg"),
                     p("Bilder/Karta.svg"), p("Bilder/Bakgrund.png"), p("Bilder/Rubrik.svg"), p("Bilder/Ruta.png"),
                     p("Bilder/Kant.jpg"), p("Nyheter/Nytt.webp")}));
    QCOMPARE(ExportList::paths(w->List3), QStringList{p("Ljud/Hej.wav")});
    env.dialogs->openResults << std::optional<QString>(outside);
    w->Command7->click();
    QVERIFY(ExportList::paths(w->List2).contains(outside));

    w->DoLogg->setChecked(true);
    env.prompts->expectInput(u"Ange namn"_s, u"Min sajt"_s);
    env.prompts->expect(outside + u", bifogad för hand"_s, Answer::Yes, u"Filer utanför webbplatsens mapp"_s);
    QString log;
    captureLog(env.modal, &log);
    w->Command2->click();
    QVERIFY(env.prompts->allUsed());
    const QStringList lines = log.split(u'\n');
    QVERIFY2(lines.contains(u"Publikation utfördes ok!"_s), qPrintable(log));
    QVERIFY2(log.contains(u"24 filer kopierades"_s), qPrintable(log));
    // Where the outside picture went, for the user to write its address.
    QVERIFY2(lines.contains(outside + u": extern/Utsikt.png"_s), qPrintable(log));

    // The start page at the top, the site's own layout below it, both logos
    // each from its own folder, and the outside picture in a folder of its own.
    const QString folder = env.appPath() + u"/publikationer/Min sajt"_s;
    QStringList published;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        published << QDir(folder).relativeFilePath(it.next());
    QCOMPARE(sorted(published),
             sorted({u"Index.htm"_s, u"Logo.gif"_s, u"Sidor/Om.htm"_s, u"Sidor/Galleri.htm"_s, u"Sidor/Logo.gif"_s,
                     u"Bilder/Sol.jpg"_s, u"Bilder/Sol-2x.jpg"_s, u"Bilder/Sol-3x.webp"_s, u"Bilder/Moln.JPG"_s,
                     u"Bilder/Knapp.png"_s, u"Bilder/Foto.jpeg"_s, u"Bilder/Karta.svg"_s, u"Bilder/Bakgrund.png"_s,
                     u"Bilder/Rubrik.svg"_s, u"Bilder/Ruta.png"_s, u"Bilder/Kant.jpg"_s, u"Ljud/Hej.wav"_s,
                     u"Stil/Sajt.css"_s, u"Stil/Tryck.css"_s, u"Skript/Meny.js"_s, u"Dokument/Prislista.pdf"_s,
                     u"Nyheter/index.htm"_s, u"Nyheter/Nytt.webp"_s, u"extern/Utsikt.png"_s}));
    for (const QString &rel : std::as_const(published))
        QCOMPARE(content(folder + u'/' + rel), content(rel.startsWith(u"extern/"_s) ? outside : site + u'/' + rel));

    // Every local address of every published page and style sheet names a
    // published file, spelt as it is on disk; a folder's address its start page.
    LinkTree::PathResolver resolver;
    int addresses = 0;
    QSet<QString> named;
    for (const QString &rel : std::as_const(published)) {
        const bool sheet = rel.endsWith(u".css"_s);
        if (!rel.endsWith(u".htm"_s) && !sheet)
            continue;
        const QString text = QString::fromUtf8(content(folder + u'/' + rel));
        QStringList values;
        if (sheet) {
            values = cssAddressesOf(text);
        } else {
            Publication::forEachTag(text, [&](QStringView inner) {
                for (const Publication::Attribute &a : Publication::tagAttributes(inner.toString())) {
                    if (a.name == "srcset"_L1) {
                        for (const QString &candidate : a.value.split(u','))
                            values << candidate.trimmed().section(u' ', 0, 0);
                    } else if (a.name == "style"_L1) {
                        values << cssAddressesOf(a.value);
                    } else if (a.name == "href"_L1 || a.name == "src"_L1 || a.name == "background"_L1
                               || a.name == "data"_L1) {
                        values << a.value;
                    }
                }
            });
            static const QRegularExpression styleBlock(u"<style[^>]*>(.*?)</style>"_s,
                                                       QRegularExpression::CaseInsensitiveOption
                                                           | QRegularExpression::DotMatchesEverythingOption);
            for (auto it = styleBlock.globalMatch(text); it.hasNext();)
                values << cssAddressesOf(it.next().captured(1));
        }
        for (const QString &value : std::as_const(values)) {
            if (value.startsWith(u'#') || value.startsWith("http:"_L1))
                continue;
            ++addresses;
            const QString path = value.section(u'#', 0, 0);
            const QString from = path.startsWith(u'/') ? folder : QFileInfo(folder + u'/' + rel).path();
            LinkTree::PathResolver::Result r = resolver.resolve(from, path);
            if (path.endsWith(u'/') && r.exists && r.isDir)
                r = resolver.resolve(r.path, u"index.htm"_s);
            QVERIFY2(r.exists && !r.isDir, qPrintable(rel + u": "_s + value));
            named.insert(QDir(folder).relativeFilePath(r.path));
        }
    }
    // Index: style sheet, <style> block, script, three pictures, two table
    // links, the sound, the top-folder picture, the drawing, the PDF, the
    // folder; Om: style sheet, script, background, style attribute, two
    // pictures, picture link and its picture, a link; Galleri: three
    // pictures, two more in a srcset, a link; Nyheter: a picture, the way
    // home; the style sheets: an import and two pictures.
    QCOMPARE(addresses, 33);
    // Every published file is named by a page or a style sheet (the start
    // page by the way home), but the outside picture, which none names yet.
    QVERIFY(!named.contains(u"extern/Utsikt.png"_s));
    QCOMPARE(named.size(), published.size() - 1);
}

// Published once, then a page, a picture and a folder renamed on disk in
// other letter case, a page no longer linked, and published into the same
// folder again: the old files stay in the folder (the user decides about
// them) and a server would serve them, so the addresses that reach them are
// named in the result, not counted as working, and every file this
// publication did not copy is listed.
void TstPublication::republishOverStaleFiles()
{
    TestEnv env;
    env.trash->keepIn = env.root() + u"/papperskorg"_s;
    QTemporaryDir dir;
    const QString site = dir.path() + u"/Sajt"_s;
    const QString index = site + u"/Index.htm"_s;
    const QString links = u"<A HREF=\"Kontakt.htm\">Kontakt</A><IMG SRC=\"Bilder/Logo.png\">"
                          "<A HREF=\"Nyheter/\">Nyheter</A>"_s;
    QString indexText = u"<HTML><BODY>"_s + links + u"<A HREF=\"Om.htm\">Om</A></BODY></HTML>\n"_s;
    writeTestFile(index, indexText.toUtf8());
    writeTestFile(site + u"/Kontakt.htm"_s, "<HTML><BODY><A HREF=\"Index.htm\">Hem</A></BODY></HTML>\n");
    writeTestFile(site + u"/Om.htm"_s, "<HTML><BODY><IMG SRC=\"Bilder/Team.webp\"></BODY></HTML>\n");
    writeTestFile(site + u"/Bilder/Logo.png"_s, "logo");
    writeTestFile(site + u"/Bilder/Team.webp"_s, "team");
    writeTestFile(site + u"/Nyheter/index.htm"_s, "<HTML><BODY><IMG SRC=\"Bild.svg\"></BODY></HTML>\n");
    writeTestFile(site + u"/Nyheter/Bild.svg"_s, "<svg/>");
    const QString folder = env.appPath() + u"/publikationer/Sajt"_s;

    const auto publish = [&](bool again) {
        ExportList *w = ExportList::instance();
        QString log;
        if (!w->runCollection(index, indexText))
            return log;
        w->DoLogg->setChecked(true);
        env.prompts->expectInput(u"Ange namn"_s, u"Sajt"_s);
        if (again)
            env.prompts->expect(u"] finns redan sparad "_s, Answer::Yes, u"Skriv över katalog"_s);
        captureLog(env.modal, &log);
        w->Command2->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return log;
    };
    const QString first = publish(false);
    QVERIFY2(first.contains(u"Publikation utfördes ok!"_s), qPrintable(first));
    QVERIFY2(first.contains(u"7 filer kopierades"_s), qPrintable(first));
    QVERIFY2(!first.contains(u"Filer i publikationskatalogen"_s), qPrintable(first));
    QVERIFY(env.prompts->allUsed());

    QVERIFY(QFile::rename(site + u"/Kontakt.htm"_s, site + u"/kontakt.htm"_s));
    QVERIFY(QFile::rename(site + u"/Bilder/Logo.png"_s, site + u"/Bilder/logo.png"_s));
    QVERIFY(QDir(site).rename(u"Nyheter"_s, u"nyheter"_s));
    indexText = u"<HTML><BODY>"_s + links + u"</BODY></HTML>\n"_s;
    writeTestFile(index, indexText.toUtf8());
    const QString second = publish(true);
    QVERIFY(env.prompts->allUsed());
    const QStringList lines = second.split(u'\n');
    QVERIFY2(lines.contains(u"Fel 53, angiven fil saknades i källkatalogen: "_s), qPrintable(second));
    QVERIFY2(second.contains(u"Filen heter "_s + site + u"/kontakt.htm på disken"_s), qPrintable(second));
    QVERIFY2(second.contains(u"Filen heter "_s + site + u"/Bilder/logo.png på disken"_s), qPrintable(second));
    // Ja replaced the publication whole: what the renamed files were
    // published as is gone with the old one, so their addresses are told.
    const qsizetype heading = lines.indexOf(u"Adresser som inte leder till någon fil i publikationskatalogen: "_s);
    QVERIFY2(heading >= 0, qPrintable(second));
    QCOMPARE(lines.mid(heading + 1, 4),
             (QStringList{index + u": Kontakt.htm"_s, index + u": Bilder/Logo.png"_s, index + u": Nyheter/"_s,
                          QString()}));
    QVERIFY2(lines.contains(u"3 adresser i de publicerade sidorna fungerar inte."_s), qPrintable(second));
    QVERIFY(!lines.contains(u"Publikation utfördes ok!"_s));
    QVERIFY2(!second.contains(u"Filer i publikationskatalogen"_s), qPrintable(second));
    QVERIFY2(!second.contains(u"tidigare publikation"_s), qPrintable(second));
    // Nothing of the old publication stays in it; the old one is in the trash, whole.
    for (const QString &old : {u"Kontakt.htm"_s, u"Bilder/Logo.png"_s, u"Om.htm"_s, u"Bilder/Team.webp"_s,
                               u"Nyheter/index.htm"_s})
        QVERIFY2(!QFileInfo::exists(folder + u'/' + old), qPrintable(old));
    QCOMPARE(env.trash->trashed.size(), 1);
    const QString trashed = env.trash->kept(0);
    QCOMPARE(content(trashed + u"/Kontakt.htm"_s), content(site + u"/kontakt.htm"_s));
    QCOMPARE(content(trashed + u"/Bilder/Logo.png"_s), QByteArray("logo"));
    QCOMPARE(content(trashed + u"/Om.htm"_s), content(site + u"/Om.htm"_s));
    QCOMPARE(content(trashed + u"/Bilder/Team.webp"_s), QByteArray("team"));
}

void TstPublication::resultShowsAddressesThatDoNotWork_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("sheet");   // Stil/sajt.css, when not empty
    QTest::addColumn<bool>("logging");
    QTest::addColumn<QStringList>("lines");   // %1 the page, %2 the style sheet

    const QString local = u"Adresser till filer på den egna datorn, som inte följer med publikationen: "_s;
    const QString missing = u"Adresser som inte leder till någon fil i publikationskatalogen: "_s;
    const QString failed = u"Fel 53, angiven fil saknades i källkatalogen: "_s;
    QTest::newRow("file address") << u"<IMG SRC=\"file:///home/anna/Sol.jpg\">"_s << QString() << true
                                  << QStringList{local, u"%1: file:///home/anna/Sol.jpg"_s};
    QTest::newRow("drive, no log") << u"<IMG SRC=\"C:\\Bilder\\Sol.jpg\">"_s << QString() << false
                                   << QStringList{local, u"%1: C:\\Bilder\\Sol.jpg"_s};
    QTest::newRow("the disk's root") << u"<A HREF=\"/usr/share/sida.htm\">x</A>"_s << QString() << true
                                     << QStringList{local, u"%1: /usr/share/sida.htm"_s};
    // What the picture dialog writes with "Inkludera komplett sökväg till bild".
    QTest::newRow("full path after three slashes, no log")
        << u"<IMG SRC=\"///home/anna/Bilder/Karta.gif\" ALT=\"///home/anna/Bilder/Karta.gif\">"_s << QString()
        << false << QStringList{local, u"%1: ///home/anna/Bilder/Karta.gif"_s};
    QTest::newRow("the disk's root after two slashes")
        << u"<IMG SRC=\"Bilder/Sol.png\"><IMG SRC=\"//usr/share/Karta.gif\">"_s << QString() << true
        << QStringList{local, u"%1: //usr/share/Karta.gif"_s};
    // A missing file of no kind the collection knows is not listed, so only
    // the address check can tell.
    QTest::newRow("a file not collected, no log")
        << u"<IMG SRC=\"Bilder/Sol.png\"><OBJECT DATA=\"Bilder/Karta.dat\"></OBJECT>"_s << QString() << false
        << QStringList{missing, u"%1: Bilder/Karta.dat"_s};
    QTest::newRow("letter case, no log")
        << u"<IMG SRC=\"Bilder/Sol.jpg\"><A HREF=\"bilder/Sol.jpg\">stor</A>"_s << QString() << false
        << QStringList{failed, missing, u"%1: bilder/Sol.jpg (heter Bilder/Sol.jpg på disken)"_s};
    // A folder a server answers with nothing, though another published file
    // lies in it; and one whose start page is spelt otherwise.
    QTest::newRow("a folder without a start page, no log")
        << u"<IMG SRC=\"Bilder/Sol.jpg\"><A HREF=\"Bilder/\">bilder</A>"_s << QString() << false
        << QStringList{missing, u"%1: Bilder/"_s};
    QTest::newRow("a folder whose start page is spelt otherwise")
        << u"<A HREF=\"Arkiv/\">arkiv</A><A HREF=\"Arkiv/Index.HTM\">x</A>"_s << QString() << true
        << QStringList{missing, u"%1: Arkiv/ (heter Arkiv/Index.HTM på disken)"_s};
    // Files a style sheet, a style attribute and a srcset name, missing on disk.
    QTest::newRow("a style sheet's picture")
        << u"<LINK REL=\"stylesheet\" HREF=\"Stil/sajt.css\">"_s
        << u"body { background: url(../Bilder/Sol.jpg) }\nh1 { background: url('../Bilder/Saknas.png') }"_s << true
        << QStringList{failed, u"%2/Bilder/Saknas.png -> "_s, missing, u"%2/Stil/sajt.css: ../Bilder/Saknas.png"_s};
    QTest::newRow("a style sheet imported, no log")
        << u"<STYLE>@import 'Stil/sajt.css';</STYLE>"_s << u"@import \"borta.css\";"_s << false
        << QStringList{failed, missing, u"%2/Stil/sajt.css: borta.css"_s};
    QTest::newRow("a style attribute's picture, no log")
        << u"<P STYLE=\"background: url('Bilder/Moln.png'); color: red\">x</P>"_s << QString() << false
        << QStringList{failed, missing, u"%1: Bilder/Moln.png"_s};
    QTest::newRow("a srcset's picture, no log")
        << u"<IMG SRC=\"Bilder/Sol.png\" SRCSET=\"Bilder/Sol.png 1x, Bilder/Sol-2x.png 2x\">"_s << QString() << false
        << QStringList{failed, missing, u"%1: Bilder/Sol-2x.png"_s};
    QTest::newRow("everything works, no log")
        << u"<IMG SRC=\"Bilder/Sol.jpg\"><A HREF=\"#topp\">upp</A><A HREF=\"Nyheter/\">nytt</A>"
           "<P STYLE=\"background: url(data:image/png;base64,AAAA)\">x</P>"_s
        << QString() << false << QStringList{};
}

void TstPublication::resultShowsAddressesThatDoNotWork()
{
    QFETCH(QString, page);
    QFETCH(QString, sheet);
    QFETCH(bool, logging);
    QFETCH(QStringList, lines);
    TestEnv env;
    QTemporaryDir dir;
    const QString index = dir.path() + u"/Index.htm"_s;
    writeTestFile(index, page.toUtf8());
    writeTestFile(dir.path() + u"/Bilder/Sol.jpg"_s, "sun");
    writeTestFile(dir.path() + u"/Bilder/Sol.png"_s, "sun");
    writeTestFile(dir.path() + u"/Nyheter/index.htm"_s, "<HTML></HTML>");
    writeTestFile(dir.path() + u"/Arkiv/Index.HTM"_s, "<HTML></HTML>");
    if (!sheet.isEmpty())
        writeTestFile(dir.path() + u"/Stil/sajt.css"_s, sheet.toUtf8());
    ExportList *w = ExportList::instance();
    QVERIFY(w->runCollection(index, page));
    w->DoLogg->setChecked(logging);
    env.prompts->expectInput(u"Ange namn"_s, u"Prov"_s);
    QString log;
    captureLog(env.modal, &log);
    w->Command2->click();
    QVERIFY(env.prompts->allUsed());
    // Nothing but the name was asked: what is wrong is in the result window.
    QCOMPARE(env.prompts->shown.size(), 0);
    if (lines.isEmpty()) {
        QVERIFY(env.modal->shown.isEmpty());
        return;
    }
    const QStringList shown = log.split(u'\n');
    QCOMPARE(shown.first(), u"Publikationsinformation"_s);
    qsizetype at = 0;
    for (const QString &line : std::as_const(lines)) {
        const QString expected = QString(line).replace(u"%1"_s, index).replace(u"%2"_s, dir.path());
        // A line ending in a blank is the start of the line.
        const auto found = std::find_if(shown.cbegin() + at, shown.cend(), [&expected](const QString &l) {
            return expected.endsWith(u' ') ? l.startsWith(expected) : l == expected;
        });
        QVERIFY2(found != shown.cend(), qPrintable(expected + u"\n--\n"_s + log));
        at = found - shown.cbegin() + 1;
    }
    QVERIFY(!shown.contains(u"Publikation utfördes ok!"_s));
    QVERIFY2(shown.contains(u"1 adress i de publicerade sidorna fungerar inte."_s), qPrintable(log));
}

namespace {

// Every file and link below folder, with its bytes or where it leads.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> all;
    for (QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QFileInfo info(it.next());
        all.insert(QDir(folder).relativeFilePath(info.filePath()),
                   info.isSymLink() ? "-> " + info.symLinkTarget().toUtf8()
                   : info.isDir()   ? QByteArray("<dir>")
                                    : content(info.filePath()));
    }
    return all;
}

void symlink(const QString &target, const QString &link)
{
    QDir().mkpath(QFileInfo(link).path());
    QVERIFY2(QFile::link(target, link), qPrintable(link));
}

} // namespace

void TstPublication::linksInThePublicationFolderAreReplaced_data()
{
    QTest::addColumn<bool>("logging");
    QTest::newRow("with the log") << true;
    QTest::newRow("without the log") << false;
}

// Symbolic links in an earlier publication of the name, where a published
// file or folder goes, to files and folders of the home folder, at the top
// and deeper down: Ja puts the new publication in its place whole, and
// nothing a link led to is written.
void TstPublication::linksInThePublicationFolderAreReplaced()
{
    QFETCH(bool, logging);
    TestEnv env;
    QTemporaryDir dir;
    const QString home = dir.path() + u"/hem"_s;
    writeTestFile(home + u"/favicon.ico"_s, "the home icon");
    writeTestFile(home + u"/js/app.js"_s, "the home script");
    writeTestFile(home + u"/djup/c/bild.gif"_s, "a home picture");
    writeTestFile(home + u"/d.gif"_s, "another home picture");
    const QString site = dir.path() + u"/site"_s;
    const QString index = site + u"/index.htm"_s;
    const QString text = u"<LINK REL=\"icon\" HREF=\"favicon.ico\"><SCRIPT SRC=\"js/app.js\"></SCRIPT>"
                         "<IMG SRC=\"a/b/c/bild.gif\"><IMG SRC=\"a/d.gif\">"_s;
    writeTestFile(index, text.toUtf8());
    writeTestFile(site + u"/favicon.ico"_s, "the site's icon");
    writeTestFile(site + u"/js/app.js"_s, "the site's script");
    writeTestFile(site + u"/a/b/c/bild.gif"_s, "the site's picture");
    writeTestFile(site + u"/a/d.gif"_s, "the site's other picture");

    const QString folder = env.appPath() + u"/publikationer/Länkad"_s;
    symlink(home + u"/favicon.ico"_s, folder + u"/favicon.ico"_s);
    symlink(home + u"/js"_s, folder + u"/js"_s);
    symlink(home + u"/djup"_s, folder + u"/a/b"_s);
    symlink(home + u"/d.gif"_s, folder + u"/a/d.gif"_s);
    // What a save cut off in the publication folder left goes too.
    writeTestFile(folder + u"/a/.orbelune-k3x9.tmp"_s, "cut off");
    const QMap<QString, QByteArray> homeBefore = snapshot(home);

    ExportList *w = ExportList::instance();
    QVERIFY(w->runCollection(index, text));
    w->DoLogg->setChecked(logging);
    env.prompts->expectInput(u"Ange namn"_s, u"Länkad"_s);
    env.prompts->expect(u"finns redan sparad"_s, Answer::Yes, u"Skriv över katalog"_s);
    QString log;
    captureLog(env.modal, &log);
    w->Command2->click();
    QVERIFY(env.prompts->allUsed());

    QCOMPARE(snapshot(home), homeBefore);
    QCOMPARE(snapshot(folder),
             (QMap<QString, QByteArray>{{u"index.htm"_s, text.toUtf8()},
                                        {u"favicon.ico"_s, "the site's icon"},
                                        {u"js"_s, "<dir>"},
                                        {u"js/app.js"_s, "the site's script"},
                                        {u"a"_s, "<dir>"},
                                        {u"a/b"_s, "<dir>"},
                                        {u"a/b/c"_s, "<dir>"},
                                        {u"a/b/c/bild.gif"_s, "the site's picture"},
                                        {u"a/d.gif"_s, "the site's other picture"}}));
    // The old publication, links and all, went to the trash whole: nothing
    // was written through a link, so no link had to be replaced.
    QCOMPARE(env.trash->trashed, QStringList{env.trash->trashed.value(0)});
    QVERIFY(QFileInfo(env.trash->trashed.first()).fileName().contains(u"Länkad"_s));
    QVERIFY2(!log.contains(u"Symboliska länkar"_s), qPrintable(log));
    if (logging)
        QVERIFY2(log.split(u'\n').contains(u"5 filer kopierades till publikationskatalogen "_s + folder + u'.'),
                 qPrintable(log));
}

// Ja to the files outside the site's folder: each is published under its
// own name in a folder of its own, two of one name under two names, and the
// published pages and style sheets lead there, so that a browser loads
// them; the user's own files stay as they were.
void TstPublication::outsideFilesWorkWhereTheyArePublished()
{
    TestEnv env;
    QTemporaryDir dir;
    const QString root = dir.path();
    const QString site = root + u"/site"_s;
    const QString index = site + u"/index.htm"_s;
    // A Windows-1252 page, with letters of its own that must stay so.
    const QByteArray indexBytes = "<HTML><HEAD><LINK REL=\"stylesheet\" HREF=\"stil/s.css\"></HEAD><BODY>"
                                  "<P>Tv\xe5 \xe5snor</P>\r\n<IMG SRC=\"../bilder/ute.gif\">\r\n"
                                  "<IMG SRC='../andra/ute.gif' ALT=\"Andra\">\r\n<IMG SRC=\"img/l\xe4nk.png\">\r\n"
                                  "<A HREF=\"../annat/sida.htm#mitt\">Sidan</A>\r\n</BODY></HTML>\r\n";
    writeTestFile(index, indexBytes);
    const QByteArray sheetBytes = "body { background: url(../../bilder/bakgrund.png) }\n";
    writeTestFile(site + u"/stil/s.css"_s, sheetBytes);
    writeTestFile(site + u"/pics/logo.gif"_s, "the site's logo");
    writeTestFile(root + u"/bilder/ute.gif"_s, "outside one");
    writeTestFile(root + u"/andra/ute.gif"_s, "outside two");
    writeTestFile(root + u"/bilder/bakgrund.png"_s, "background");
    writeTestFile(root + u"/privat/foto.png"_s, "private photo");
    symlink(root + u"/privat/foto.png"_s, site + u"/img/länk.png"_s);
    const QByteArray otherPage = "<IMG SRC=\"../site/pics/logo.gif\"><IMG SRC=\"../bilder/ute.gif\">"
                                 "<A HREF=\"../site/index.htm\">Hem</A>";
    writeTestFile(root + u"/annat/sida.htm"_s, otherPage);
    const QMap<QString, QByteArray> before = snapshot(root);

    ExportList *w = ExportList::instance();
    QVERIFY(w->runCollection(index, QString::fromLatin1(indexBytes)));
    w->DoLogg->setChecked(true);
    env.prompts->expectInput(u"Ange namn"_s, u"Ute"_s);
    env.prompts->expect(QString(), Answer::Yes, u"Filer utanför webbplatsens mapp"_s);
    QString log;
    captureLog(env.modal, &log);
    w->Command2->click();
    QVERIFY(env.prompts->allUsed());
    QVERIFY2(log.split(u'\n').contains(u"Publikation utfördes ok!"_s), qPrintable(log));

    const QString folder = env.appPath() + u"/publikationer/Ute"_s;
    // Under "extern" files alone, by their own names: no folder of the disk.
    const QStringList outside = QDir(folder + u"/extern"_s).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QCOMPARE(sorted(outside),
             sorted({u"ute.gif"_s, u"ute-2.gif"_s, u"foto.png"_s, u"bakgrund.png"_s, u"sida.htm"_s}));
    for (const QString &name : outside)
        QVERIFY2(QFileInfo(folder + u"/extern/"_s + name).isFile(), qPrintable(name));

    // What a browser loads from the published pages and style sheet.
    const auto loads = [&](const QString &page) {
        QStringList out;
        const QString pageFolder = QFileInfo(page).path() + u'/';
        for (const BrowserReading::StartTag &tag :
             BrowserReading::readStartTags(TextCodec::decodeDocument(content(page)).text)) {
            if (!tag.has(u"src"_s) && !tag.has(u"href"_s))
                continue;
            const QString address = tag.has(u"src"_s) ? tag.value(u"src"_s) : tag.value(u"href"_s);
            const QString file = BrowserReading::resolvedFile(address, pageFolder);
            out << (file.endsWith(u".htm"_s) || file.endsWith(u".css"_s)
                        ? QDir(folder).relativeFilePath(file)
                        : QString::fromUtf8(content(file)));
        }
        return out;
    };
    const QStringList fromIndex = loads(folder + u"/index.htm"_s);
    QCOMPARE(fromIndex.mid(0, 4), (QStringList{u"stil/s.css"_s, u"outside one"_s, u"outside two"_s,
                                               u"private photo"_s}));
    QVERIFY(fromIndex.at(4).startsWith(u"extern/sida"_s));
    const QString sidaPath = folder + u'/' + fromIndex.at(4);
    QCOMPARE(loads(sidaPath), (QStringList{u"the site's logo"_s, u"outside one"_s, u"index.htm"_s}));
    const QString publishedSheet = QString::fromUtf8(content(folder + u"/stil/s.css"_s));
    const QStringList sheetAddresses = Publication::styleSheetAddresses(publishedSheet);
    QCOMPARE(sheetAddresses.size(), 1);
    QCOMPARE(content(BrowserReading::resolvedFile(sheetAddresses.first(), folder + u"/stil/"_s)),
             QByteArray("background"));
    // The fragment stays, the page stays Windows-1252 and the rest of it as it was.
    const QByteArray published = content(folder + u"/index.htm"_s);
    QVERIFY(published.contains("#mitt\">Sidan</A>"));
    QVERIFY(published.contains("<P>Tv\xe5 \xe5snor</P>\r\n"));
    QVERIFY(published.contains("ALT=\"Andra\">\r\n"));
    // The user's files, all of them, as they were.
    QCOMPARE(snapshot(root), before);
}

void TstPublication::windowListsWhatWasFoundAndMarksOutsideFiles()
{
    TestEnv env;
    QTemporaryDir dir;
    const Site s(dir.path());
    ExportList *w = ExportList::instance();
    QCOMPARE(w->windowTitle(), u"Publikationslista"_s);
    QVERIFY(!w->Command1->isEnabled());
    QVERIFY(!w->Command2->isEnabled());
    QVERIFY(!w->DoLogg->isChecked());

    QVERIFY(w->runCollection(s.index, s.text()));
    QCOMPARE(w->windowTitle(), s.index);
    QCOMPARE(ExportList::paths(w->List1), s.documents());
    QCOMPARE(ExportList::paths(w->List2), s.pictures());
    QCOMPARE(ExportList::paths(w->List3), s.sounds());
    QCOMPARE(w->Label1->text(), u"6 dokument:"_s);
    QCOMPARE(w->Label2->text(), u"6 bilder:"_s);
    QCOMPARE(w->Label3->text(), u"1 ljud:"_s);
    QVERIFY(w->Command1->isEnabled());
    QVERIFY(w->Command2->isEnabled());
    QVERIFY(!w->Label4->isHidden());
    QVERIFY(w->Label5->isHidden());
    QVERIFY(w->Animation1->isHidden());

    // The picture outside the site's folder is there, and plainly marked.
    QCOMPARE(w->outsideCount(), 1);
    const QStringList shown = texts(w->List2);
    const QString outside = dir.path() + u"/outside.gif"_s;
    const auto marked = std::find_if(shown.cbegin(), shown.cend(),
                                     [&outside](const QString &t) { return t.startsWith(outside); });
    QVERIFY(marked != shown.cend());
    QVERIFY(marked->contains(u"utanför webbplatsens mapp"_s));
    QCOMPARE(texts(w->List1), s.documents());

    // A second collection while the window is open adds nothing twice.
    QVERIFY(w->runCollection(s.index, s.text()));
    QCOMPARE(ExportList::paths(w->List1), s.documents());
    QVERIFY(env.prompts->shown.isEmpty());
}

void TstPublication::removeAsksAndTheCountsFollow()
{
    TestEnv env;
    QTemporaryDir dir;
    const Site s(dir.path());
    ExportList *w = ExportList::instance();
    QVERIFY(w->runCollection(s.index, s.text()));

    env.prompts->expect(u"Ingen fil markerad!"_s, Answer::OK, u"Fel"_s);
    w->Command5->click();
    QVERIFY(env.prompts->allUsed());

    w->List3->setCurrentRow(0);
    const QString wav = s.p(u"ljud/intro.wav"_s);
    env.prompts->expect(u"Ta bort "_s + wav + u'?', Answer::No, u"Ta bort fil från lista"_s);
    w->Command5->click();
    QCOMPARE(w->List3->count(), 1);
    QCOMPARE(env.prompts->shown.last().defaultButton, int(Answer::Yes));

    env.prompts->expect(u"Ta bort "_s + wav + u'?', Answer::Yes);
    w->Command5->click();
    QCOMPARE(w->List3->count(), 0);
    QCOMPARE(w->Label3->text(), u"0 ljud:"_s);

    w->List1->setCurrentRow(0);
    env.prompts->expect(u"Ta bort "_s, Answer::Yes);
    w->Command3->click();
    QCOMPARE(w->Label1->text(), u"5 dokument:"_s);
    QVERIFY(env.prompts->allUsed());
}

void TstPublication::addingAFileScansIt()
{
    TestEnv env;
    QTemporaryDir dir;
    const Site s(dir.path());
    const QString extra = dir.path() + u"/extra/Sida.htm"_s;
    writeTestFile(extra, "<IMG SRC=\"egen.gif\"><A HREF=\"vidare.htm\">v</A>");
    writeTestFile(dir.path() + u"/extra/vidare.htm"_s, "<IMG SRC=\"aldrig.gif\">");
    ExportList *w = ExportList::instance();
    QVERIFY(w->runCollection(s.index, s.text()));

    env.dialogs->openResults << std::optional<QString>(extra);
    w->Command7->click();   // the pictures list's button
    const FileDialogRequest first = env.dialogs->requests.last();
    QCOMPARE(first.title, u"Bifoga annan fil:"_s);
    // It opens in the site's folder on the pictures, and offers every kind
    // the collection takes, and all files.
    QCOMPARE(first.startDir, s.site);
    QCOMPARE(first.filterIndex, 3);
    const QStringList filter = first.filter.split(u'|');
    QCOMPARE(filter.size(), 10);
    QCOMPARE(filter.at(0), u"Alla filer (*.*)"_s);
    QCOMPARE(filter.at(1), u"*.*"_s);
    QCOMPARE(filter.at(4), u"Bilder och filmer"_s);
    QStringList offered;
    for (qsizetype i = 3; i < filter.size(); i += 2)
        offered << filter.at(i).split(u';');
    for (const ListKind kind : {ListKind::Documents, ListKind::Pictures, ListKind::Sounds})
        for (const QString &extension : Publication::extensionsOf(kind))
            QVERIFY2(offered.contains(u"*."_s + extension), qPrintable(extension));
    QVERIFY(filter.at(5).split(u';').contains(u"*.webp"_s));
    // The file goes into the list of the button used; what it names joins
    // the lists, one level deep only.
    QVERIFY(ExportList::paths(w->List2).contains(extra));
    QVERIFY(ExportList::paths(w->List2).contains(dir.path() + u"/extra/egen.gif"_s));
    QVERIFY(ExportList::paths(w->List1).contains(dir.path() + u"/extra/vidare.htm"_s));
    QVERIFY(!ExportList::paths(w->List2).contains(dir.path() + u"/extra/aldrig.gif"_s));
    QCOMPARE(w->Label2->text(), u"8 bilder:"_s);

    // The same file again, in another letter case: refused.
    env.dialogs->openResults << std::optional<QString>(dir.path() + u"/extra/SIDA.htm"_s);
    env.prompts->expect(u" är redan bifogad! Radera den befintliga filen först, och försök igen..."_s, Answer::OK,
                        u"Bifoga annan fil avbryts"_s);
    w->Command7->click();
    QVERIFY(env.prompts->allUsed());
    QCOMPARE(env.dialogs->requests.last().startDir, dir.path() + u"/extra/"_s);

    // Cancel changes nothing.
    env.dialogs->openResults << std::optional<QString>();
    w->Command6->click();
    QCOMPARE(env.dialogs->requests.last().filterIndex, 2);
    QCOMPARE(w->List1->count(), 7);
    env.dialogs->openResults << std::optional<QString>();
    w->Command8->click();
    QCOMPARE(env.dialogs->requests.last().filterIndex, 4);
    QVERIFY(env.dialogs->requests.last().filter.split(u'|').at(7).split(u';').contains(u"*.ogg"_s));

    // A style sheet added by hand names its pictures.
    writeTestFile(dir.path() + u"/extra/Egen.css"_s, "p { background: url(\"Mönster.png\") }");
    env.dialogs->openResults << std::optional<QString>(dir.path() + u"/extra/Egen.css"_s);
    w->Command6->click();
    QVERIFY(ExportList::paths(w->List1).contains(dir.path() + u"/extra/Egen.css"_s));
    QVERIFY(ExportList::paths(w->List2).contains(dir.path() + u"/extra/Mönster.png"_s));
    QCOMPARE(w->List1->count(), 8);

    // A page that cannot be read is added and its reading failure told.
    env.dialogs->openResults << std::optional<QString>(dir.path() + u"/borta.htm"_s);
    env.prompts->expect(u"Kan ej öppna filen: "_s + dir.path() + u"/borta.htm"_s, Answer::OK,
                        u"Fel vid inläsning av fil"_s);
    w->Command6->click();
    QVERIFY(env.prompts->allUsed());
    QCOMPARE(w->List1->count(), 9);
}

void TstPublication::savingPublishesAndLogs()
{
    TestEnv env;
    QTemporaryDir dir;
    const Site s(dir.path());
    // A second picture of one name, from another folder.
    writeTestFile(s.p(u"sub/logo.gif"_s), "another logo");
    ExportList *w = ExportList::instance();
    QVERIFY(w->runCollection(s.index, s.text()));
    env.dialogs->openResults << std::optional<QString>(s.p(u"sub/logo.gif"_s));
    w->Command7->click();

    // The publication folder exists already, with a write-protected file
    // where a published one goes; a listed file is gone since it was
    // found. The start page's folder is the top of the publication,
    // whatever lies outside it.
    env.trash->keepIn = env.root() + u"/papperskorg"_s;
    const QString folder = env.appPath() + u"/publikationer/Webben"_s;
    writeTestFile(folder + u"/pics/top.jpg"_s, "old top");
    writeTestFile(folder + u"/annat.txt"_s, "kept");
    QVERIFY(QFile::setPermissions(folder + u"/pics/top.jpg"_s, QFile::ReadOwner));
    QVERIFY(QFile::remove(s.p(u"pics/deep.gif"_s)));

    w->DoLogg->setChecked(true);
    env.prompts->expectInput(u"Ange namn för den publikationskatalog"_s, u"Webben"_s);
    env.prompts->expect(u"] finns redan sparad "_s, Answer::Yes, u"Skriv över katalog"_s);
    env.prompts->expect(dir.path() + u"/outside.gif, nämns i sub/a.htm"_s, Answer::Yes,
                        u"Filer utanför webbplatsens mapp"_s);
    QString log;
    captureLog(env.modal, &log);
    QPointer<ExportList> guard(w);
    w->Command2->click();
    QVERIFY(env.prompts->allUsed());
    QVERIFY(env.prompts->inputPrompts.first().contains(env.appPath() + u"/publikationer/\":"_s));

    const QStringList lines = log.split(u'\n');
    QCOMPARE(lines.first(), u"Publikationsinformation"_s);
    QVERIFY2(lines.contains(u"Fel 53, angiven fil saknades i källkatalogen: "_s), qPrintable(log));
    QVERIFY(lines.contains(s.p(u"pics/deep.gif"_s) + u" -> "_s + folder + u"/pics/deep.gif"_s));
    QVERIFY(lines.contains(u"Orsak: Filen finns inte."_s));
    QVERIFY(!lines.contains(u"Publikation utfördes ok!"_s));
    // 6 documents, 7 pictures, 1 sound; one failed. The page naming it is told.
    QVERIFY2(lines.contains(u"13 filer kopierades till publikationskatalogen "_s + folder + u'.'), qPrintable(log));
    QVERIFY2(lines.contains(u"Adresser som inte leder till någon fil i publikationskatalogen: "_s), qPrintable(log));
    QVERIFY2(lines.contains(s.p(u"sub/deeper/c.htm"_s) + u": ../../pics/deep.gif"_s), qPrintable(log));
    // The picture outside the site's folder has a folder of its own, and the
    // published page that climbed to it leads there.
    QVERIFY2(lines.contains(dir.path() + u"/outside.gif: extern/outside.gif"_s), qPrintable(log));
    QVERIFY2(!log.contains(u"../../outside.gif"_s), qPrintable(log));
    QVERIFY2(lines.contains(u"1 adress i de publicerade sidorna fungerar inte."_s), qPrintable(log));
    QVERIFY(content(folder + u"/sub/a.htm"_s).contains("<IMG SRC=\"../extern/outside.gif\">"));
    QVERIFY(content(s.p(u"sub/a.htm"_s)).contains("<IMG SRC=\"../../outside.gif\">"));
    // Ja replaced the old publication whole: it is in the trash as it was,
    // and nothing of it stands in the way or stays.
    QVERIFY2(!log.contains(u"Filer i publikationskatalogen"_s), qPrintable(log));
    QCOMPARE(env.trash->trashed.size(), 1);
    const QString trashed = env.trash->kept(0);
    QCOMPARE(content(trashed + u"/annat.txt"_s), QByteArray("kept"));
    QCOMPARE(content(trashed + u"/pics/top.jpg"_s), QByteArray("old top"));
    QCOMPARE(content(folder + u"/pics/top.jpg"_s), QByteArray("data of pics/top.jpg"));
    QCOMPARE(w->CopiedCount, 13);
    QCOMPARE(w->CopyErrors, 1);

    QVERIFY(QFileInfo::exists(folder + u"/index.htm"_s));
    QVERIFY(QFileInfo::exists(folder + u"/sub/deeper/c.htm"_s));
    QVERIFY(QFileInfo::exists(folder + u"/ljud/intro.wav"_s));
    QVERIFY(QFileInfo::exists(folder + u"/extern/outside.gif"_s));
    QVERIFY(!QFileInfo::exists(folder + u"/annat.txt"_s));
    // The two logo pictures are both there, each in its own folder.
    QCOMPARE(content(folder + u"/pics/logo.gif"_s), QByteArray("data of pics/logo.gif"));
    QCOMPARE(content(folder + u"/sub/logo.gif"_s), QByteArray("another logo"));
    // The window closes after the publishing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!ExportList::isLoaded());
}

void TstPublication::savingWithoutLogSummarisesFailures()
{
    TestEnv env;
    QTemporaryDir dir;
    const QString start = dir.path() + u"/start.htm"_s;
    writeTestFile(start, "x");
    ExportList *w = ExportList::instance();
    QVERIFY(w->runCollection(start, u"<IMG SRC=\"saknas.gif\">"_s));
    env.prompts->expectInput(u"Ange namn"_s, u"Tom"_s);
    env.prompts->expect(u"1 av 2 filer kunde inte kopieras till publikationskatalogen "_s, Answer::OK,
                        u"Publikationen är ofullständig"_s);
    w->Command2->click();
    QVERIFY(env.prompts->allUsed());
    QVERIFY(env.prompts->shown.last().text.contains(u"saknas.gif: Filen finns inte."_s));
    QVERIFY(env.modal->shown.isEmpty());
    QVERIFY(QFileInfo::exists(env.appPath() + u"/publikationer/Tom/start.htm"_s));
}

// Where a file from outside the site went is told without the log too: no
// page can name it before the user knows.
void TstPublication::outsideFileIsToldWithoutTheLog()
{
    TestEnv env;
    QTemporaryDir dir;
    const QString start = dir.path() + u"/site/start.htm"_s;
    writeTestFile(start, "<IMG SRC=\"sol.png\">");
    writeTestFile(dir.path() + u"/site/sol.png"_s, "sun");
    writeTestFile(dir.path() + u"/extern/sol.png"_s, "another sun");
    ExportList *w = ExportList::instance();
    QVERIFY(w->runCollection(start, u"<IMG SRC=\"sol.png\">"_s));
    env.dialogs->openResults << std::optional<QString>(dir.path() + u"/extern/sol.png"_s);
    w->Command7->click();
    QVERIFY(!w->DoLogg->isChecked());
    env.prompts->expectInput(u"Ange namn"_s, u"Ute"_s);
    env.prompts->expect(dir.path() + u"/extern/sol.png, bifogad för hand"_s, Answer::Yes,
                        u"Filer utanför webbplatsens mapp"_s);
    QString log;
    captureLog(env.modal, &log);
    w->Command2->click();
    QVERIFY(env.prompts->allUsed());
    const QStringList lines = log.split(u'\n');
    QVERIFY2(lines.contains(dir.path() + u"/extern/sol.png: extern/sol.png"_s), qPrintable(log));
    QVERIFY2(lines.contains(u"Publikation utfördes ok!"_s), qPrintable(log));
    QVERIFY2(lines.contains(u"3 filer kopierades till publikationskatalogen "_s + env.appPath()
                            + u"/publikationer/Ute."_s),
             qPrintable(log));
    const QString folder = env.appPath() + u"/publikationer/Ute"_s;
    QCOMPARE(content(folder + u"/start.htm"_s), content(start));
    QCOMPARE(content(folder + u"/sol.png"_s), QByteArray("sun"));
    QCOMPARE(content(folder + u"/extern/sol.png"_s), QByteArray("another sun"));
}

void TstPublication::outsideFilesOnlyWithTheUsersYes_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("answered no") << false;
    QTest::newRow("answered yes") << true;
}

// A style sheet that climbs out of the site, and symbolic links in the site
// that lead out of it, to a file and to a folder: what they name is copied
// only after one question, whose answer is no unless the user says yes.
void TstPublication::outsideFilesOnlyWithTheUsersYes()
{
    QFETCH(bool, yes);
    TestEnv env;
    QTemporaryDir dir;
    const QString root = dir.path();
    // Four steps up from the site's style sheets lead to root.
    const QString site = root + u"/x/y/site"_s;
    const QString index = site + u"/index.htm"_s;
    const QString sheet = site + u"/css/s.css"_s;
    writeTestFile(root + u"/etc/passwd"_s, "root:x:0:0 (our own)");
    writeTestFile(root + u"/privat/foto.png"_s, "private photo");
    writeTestFile(root + u"/privat/mapp/bild.gif"_s, "private picture");
    writeTestFile(site + u"/img/sol.png"_s, "sun");
    QVERIFY(QFile::link(root + u"/privat/foto.png"_s, site + u"/img/foto.png"_s));
    QVERIFY(QFile::link(root + u"/privat/mapp"_s, site + u"/delad"_s));
    // And steps enough to reach the top of the disk, one more than needed.
    const QString toTop = u"../"_s.repeated(int(QDir::cleanPath(site + u"/css"_s).count(u'/')) + 1);
    writeTestFile(sheet, "body { background: url(../../../../etc/passwd) }\n"
                 "p { background: url(" + toTop.toUtf8() + "etc/passwd) }\n"
                 "h1 { background: url(../img/sol.png) }\n");
    const QString text = u"<LINK REL=\"stylesheet\" HREF=\"css/s.css\"><IMG SRC=\"img/foto.png\">"
                         "<IMG SRC=\"delad/bild.gif\">"_s;
    writeTestFile(index, text.toUtf8());

    ExportList *w = ExportList::instance();
    QVERIFY(w->runCollection(index, text));
    w->DoLogg->setChecked(true);
    env.prompts->expectInput(u"Ange namn"_s, u"Ut"_s);
    env.prompts->expect(u"Dessa filer ligger utanför webbplatsens mapp "_s + site, yes ? Answer::Yes : Answer::No,
                        u"Filer utanför webbplatsens mapp"_s);
    QString log;
    captureLog(env.modal, &log);
    w->Command2->click();
    QVERIFY(env.prompts->allUsed());

    // One question, no the default, naming each file with what names it.
    QCOMPARE(env.prompts->shown.size(), 1);
    const MessageRequest &question = env.prompts->shown.first();
    QCOMPARE(question.defaultButton, int(Answer::No));
    QCOMPARE(question.icon, MsgIcon::Question);
    const QString asked = question.text + u'\n' + question.details.join(u'\n');
    const QStringList outside{
        root + u"/etc/passwd, nämns i css/s.css"_s,
        u"\n/etc/passwd, nämns i css/s.css"_s,
        site + u"/img/foto.png (leder till "_s + root + u"/privat/foto.png), nämns i index.htm"_s,
        site + u"/delad/bild.gif (leder till "_s + root + u"/privat/mapp/bild.gif), nämns i index.htm"_s};
    for (const QString &line : outside)
        QVERIFY2(asked.contains(line), qPrintable(line + u"\n--\n"_s + asked));
    QVERIFY(!asked.contains(u"sol.png"_s));

    const QString folder = env.appPath() + u"/publikationer/Ut"_s;
    QStringList published;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        published << QDir(folder).relativeFilePath(it.next());
    QStringList expected{u"index.htm"_s, u"css/s.css"_s, u"img/sol.png"_s};
    const QStringList lines = log.split(u'\n');
    const QString leftOut =
        u"Filer utanför webbplatsens mapp som inte kopierades; adresserna till dem fungerar inte i publikationen: "_s;
    if (yes) {
        // Each under its own name in a folder of their own, and the
        // published page and style sheet lead there.
        expected << u"extern/passwd"_s << u"extern/passwd-2"_s << u"extern/foto.png"_s << u"extern/bild.gif"_s;
        QCOMPARE(sorted(published), sorted(expected));
        const QString publishedSheet = QString::fromUtf8(content(folder + u"/css/s.css"_s));
        QStringList loaded;
        for (const QString &address : Publication::styleSheetAddresses(publishedSheet))
            loaded << QString::fromUtf8(content(BrowserReading::resolvedFile(address, folder + u"/css/"_s)));
        QCOMPARE(loaded, (QStringList{u"root:x:0:0 (our own)"_s, QString::fromUtf8(content(u"/etc/passwd"_s)),
                                      u"sun"_s}));
        QStringList pictures;
        for (const BrowserReading::StartTag &tag : BrowserReading::readStartTags(
                 QString::fromUtf8(content(folder + u"/index.htm"_s))))
            if (tag.name == "img"_L1)
                pictures << QString::fromUtf8(content(BrowserReading::resolvedFile(tag.value(u"src"_s), folder + u'/')));
        QCOMPARE(pictures, (QStringList{u"private photo"_s, u"private picture"_s}));
        QVERIFY2(lines.contains(site + u"/img/foto.png: extern/foto.png"_s), qPrintable(log));
        QVERIFY(!lines.contains(leftOut));
        QVERIFY2(lines.contains(u"Publikation utfördes ok!"_s), qPrintable(log));
        // The user's own files are as they were.
        QCOMPARE(content(sheet), QByteArray("body { background: url(../../../../etc/passwd) }\n"
                                            "p { background: url(") + toTop.toUtf8() + "etc/passwd) }\n"
                                            "h1 { background: url(../img/sol.png) }\n");
        QCOMPARE(content(index), text.toUtf8());
    } else {
        QCOMPARE(sorted(published), sorted(expected));
        QVERIFY(!QFileInfo::exists(folder + u"/extern"_s));
        // The log names each as an address that will not work.
        const qsizetype at = lines.indexOf(leftOut);
        QVERIFY2(at >= 0, qPrintable(log));
        QCOMPARE(sorted(lines.mid(at + 1, 4)),
                 sorted({sheet + u": "_s + root + u"/etc/passwd"_s, sheet + u": /etc/passwd"_s,
                         index + u": "_s + site + u"/img/foto.png (leder till "_s + root + u"/privat/foto.png)"_s,
                         index + u": "_s + site + u"/delad/bild.gif (leder till "_s + root
                             + u"/privat/mapp/bild.gif)"_s}));
        QCOMPARE(lines.at(at + 5), QString());
        QVERIFY2(lines.contains(sheet + u": ../../../../etc/passwd"_s), qPrintable(log));
        QVERIFY(!lines.contains(u"Publikation utfördes ok!"_s));
    }
}

// The question says what each answer does; the files go in its list, each
// path shortened in the middle, and the list stops at the limit.
void TstPublication::outsideQuestionStaysReadable()
{
    QList<Publication::OutsideFile> files;
    for (int i = 0; i < 40; ++i)
        files << Publication::OutsideFile{u"/hem/f%1.png"_s.arg(i), u"/hem/f%1.png"_s.arg(i),
                                          i == 0 ? QString() : u"/w/site/index.htm"_s};
    const QString text = Publication::outsideQuestion(files, u"/w/site/"_s);
    QCOMPARE(text, u"Dessa filer ligger utanför webbplatsens mapp /w/site och kan vara privata.\n\n"
                   "Ja: filerna kopieras till mappen extern/ i publikationen, och de publicerade sidorna pekar på "
                   "kopiorna där.\nNej: filerna lämnas utanför publikationen, och de sidor som använder dem kommer "
                   "att sakna dem."_s);
    QVERIFY(Publication::outsideQuestion(files.mid(0, 1), u"/w/site"_s)
                .startsWith(u"Den här filen ligger utanför webbplatsens mapp /w/site och kan vara privat.\n\nJa: "_s));
    const QStringList rows = Publication::outsideQuestionList(files, u"/w/site/"_s, 12);
    QCOMPARE(rows.size(), 13);
    QCOMPARE(rows.first(), u"/hem/f0.png, bifogad för hand"_s);
    // A page of the site is named from the site's folder.
    QCOMPARE(rows.at(11), u"/hem/f11.png, nämns i index.htm"_s);
    QCOMPARE(rows.last(), u"… och 28 till"_s);
    QCOMPARE(Publication::outsideQuestionList(files, u"/w/site"_s).size(), 40);

    // Long paths keep their beginning and their file name.
    const QString folder = u"/hem/"_s + u"mapp/"_s.repeated(40);
    const QString page = u"/w/"_s + u"sida/"_s.repeated(30) + u"index.htm"_s;
    const Publication::OutsideFile link{folder + u"bild.png"_s, folder + u"ute/riktig.png"_s, page};
    const QString row = Publication::outsideQuestionList({link}, u"/w/site"_s).constFirst();
    QVERIFY2(row.size() <= 70 + 70 + 50 + 30, qPrintable(row));
    QVERIFY2(row.startsWith(u"/hem/mapp/"_s), qPrintable(row));
    QCOMPARE(row.count(QChar(0x2026)), 3);
    QVERIFY2(row.contains(u"mapp/bild.png (leder till /hem/mapp/"_s), qPrintable(row));
    QVERIFY2(row.contains(u"ute/riktig.png), nämns i /w/sida/"_s), qPrintable(row));
    QVERIFY2(row.endsWith(u"sida/index.htm"_s), qPrintable(row));
}

// Avbryt while the collection walks a long chain of style sheets: the walk
// stops at once, the window closes and says so.
void TstPublication::avbrytStopsTheCollection()
{
    TestEnv env;
    QTemporaryDir dir;
    const SheetSite s(dir.path(), u"chain"_s, 2000);
    ExportList *w = ExportList::instance();
    QPointer<ExportList> guard(w);
    bool clicked = false, enabled = false;
    QTimer clicker;
    clicker.setInterval(0);
    connect(&clicker, &QTimer::timeout, [&] {
        // The scan line names a file only while the walk runs.
        if (clicked || !guard || !w->Label5->text().startsWith(u"Scannar dokument: /"_s))
            return;
        clicked = true;
        enabled = w->Command1->isEnabled();
        w->Command1->click();
    });
    clicker.start();
    env.prompts->expect(u"Insamlingen av filer avbröts. Inget publicerades."_s, Answer::OK, u"Publicera dokument"_s);
    QVERIFY(!w->runCollection(s.index, s.text));
    clicker.stop();
    QVERIFY(clicked);
    QVERIFY(enabled);
    QVERIFY(env.prompts->allUsed());
    QVERIFY(guard);
    QVERIFY2(w->List1->count() < 10, qPrintable(QString::number(w->List1->count())));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!ExportList::isLoaded());
}

// Closing the window while the publishing runs stops it, in each of its
// stages: while it looks up where the listed files really lie (which takes
// a while for many files, so it must answer), nothing is copied; while the
// files are copied, it tells how far it came.
void TstPublication::closingStopsThePublishing_data()
{
    QTest::addColumn<QString>("stage");     // how the scan line begins
    QTest::addColumn<int>("pictures");
    QTest::addColumn<QString>("message");   // %1: the publication folder
    QTest::addColumn<bool>("folderMade");
    QTest::addColumn<bool>("replacing");   // an earlier publication of the name, answered Ja
    QTest::newRow("looking up the files")
        << u"Kontrollerar var filerna ligger"_s << 3000
        << u"Publiceringen avbröts innan någon fil kopierades. Inget publicerades."_s << false << false;
    QTest::newRow("copying") << u"Kopierar "_s << 300
                             << u"Publiceringen avbröts! 0 av 301 filer hann kopieras till publikationskatalogen %1"_s
                             << true << false;
    QTest::newRow("copying a replacement")
        << u"Kopierar "_s << 300 << u"Publiceringen avbröts! Den tidigare publikationen i %1 är kvar som den var."_s
        << true << true;
}

void TstPublication::closingStopsThePublishing()
{
    QFETCH(QString, stage);
    QFETCH(int, pictures);
    QFETCH(QString, message);
    QFETCH(bool, folderMade);
    QFETCH(bool, replacing);
    TestEnv env;
    QTemporaryDir dir;
    const QString publications = env.appPath() + u"/publikationer"_s;
    if (replacing)
        writeTestFile(publications + u"/Halv/gammal.htm"_s, "the old publication");
    const QString start = dir.path() + u"/start.htm"_s;
    QByteArray page;
    for (int i = 0; i < pictures; ++i) {
        writeTestFile(dir.path() + u"/bilder/b%1.gif"_s.arg(i), "GIF89a");
        page += "<IMG SRC=\"bilder/b" + QByteArray::number(i) + ".gif\">";
    }
    writeTestFile(start, page);
    ExportList *w = ExportList::instance();
    QVERIFY(w->runCollection(start, QString::fromLatin1(page)));
    QCOMPARE(w->List2->count(), pictures);
    QPointer<ExportList> guard(w);
    bool closed = false;
    QTimer closer;
    closer.setInterval(0);
    connect(&closer, &QTimer::timeout, [&] {
        if (closed || !guard || !w->Label5->isVisible() || !w->Label5->text().startsWith(stage))
            return;
        closed = true;
        w->close();
        // Closing is refused until the work has let go.
        QVERIFY(guard && w->isVisible());
    });
    closer.start();
    env.prompts->expectInput(u"Ange namn"_s, u"Halv"_s);
    if (replacing)
        env.prompts->expect(u"] finns redan sparad "_s, Answer::Yes, u"Skriv över katalog"_s);
    const QString folder = publications + u"/Halv"_s;
    env.prompts->expect(message.contains(u"%1"_s) ? message.arg(folder) : message, Answer::OK,
                        u"Publiceringen avbröts"_s);
    w->Command2->click();
    closer.stop();
    QVERIFY(closed);
    QVERIFY(env.prompts->allUsed());
    QCOMPARE(QFileInfo::exists(folder), folderMade);
    // A replacement stopped half-way leaves the old publication as it was,
    // and nothing of the new one beside it.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             replacing ? QStringList{u"gammal.htm"_s} : QStringList());
    QCOMPARE(QDir(publications).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
             folderMade ? 1 : 0);
    QVERIFY(env.trash->trashed.isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!ExportList::isLoaded());
}

void TstPublication::savingRefusesNamesThatAreNoFolderName_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("dot") << u"."_s;
    QTest::newRow("dot dot") << u".."_s;
    QTest::newRow("climbing") << u"../../ut"_s;
    QTest::newRow("slash") << u"a/b"_s;
    QTest::newRow("backslash") << u"a\\b"_s;
    QTest::newRow("blanks") << u"  "_s;
}

// The name question names the publications' folder by its beginning and
// end: a deep installation folder in whole would fill the question.
void TstPublication::nameQuestionShortensADeepInstallation()
{
    TestEnv env;
    QTemporaryDir dir;
    const QString start = dir.path() + u"/start.htm"_s;
    writeTestFile(start, "x");
    ExportList *w = ExportList::instance();
    QVERIFY(w->runCollection(start, QString()));
    const QByteArray home = qgetenv("ORBELUNE_HOME");
    const QString deep = env.root() + u"/"_s + QString(120, u'd') + u"/"_s + QString(120, u'e') + u"/app"_s;
    qputenv("ORBELUNE_HOME", QFile::encodeName(deep));
    env.prompts->expectInput(u"Ange namn"_s, QString());
    w->Command2->click();
    qputenv("ORBELUNE_HOME", home);
    QVERIFY(env.prompts->allUsed());
    const QString prompt = env.prompts->inputPrompts.value(0);
    QCOMPARE(env.prompts->inputTitles.value(0), u"Namnge denna publikation"_s);
    // Its beginning and end stay, the middle gives way: at most 80 characters.
    const QString intro = u"Ange namn för den publikationskatalog som alla insamlade filer skall sparas under. "
                          u"Katalogen skapas under strukturen \""_s;
    QVERIFY2(prompt.startsWith(intro + env.root().left(10)), qPrintable(prompt));
    QVERIFY2(prompt.endsWith(u"eeee/app/publikationer/\":"_s), qPrintable(prompt));
    QVERIFY(prompt.contains(QChar(0x2026)));
    QVERIFY2(prompt.size() <= intro.size() + 80 + 2, qPrintable(prompt));
}

void TstPublication::savingRefusesNamesThatAreNoFolderName()
{
    QFETCH(QString, name);
    TestEnv env;
    QTemporaryDir dir;
    const QString start = dir.path() + u"/start.htm"_s;
    writeTestFile(start, "x");
    ExportList *w = ExportList::instance();
    QVERIFY(w->runCollection(start, QString()));
    const QStringList before = QDir(env.appPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    env.prompts->expectInput(u"Ange namn"_s, name);
    env.prompts->expect(u"Ange endast ett katalognamn! Försök igen..."_s, Answer::OK, u"Fel"_s);
    env.prompts->expectInput(u"Ange namn"_s, QString());
    w->Command2->click();
    QVERIFY(env.prompts->allUsed());
    QCOMPARE(env.prompts->inputPrompts.size(), 2);
    QCOMPARE(QDir(env.appPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QCOMPARE(QDir(env.appPath() + u"/publikationer"_s).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
    QVERIFY(!QFileInfo::exists(env.root() + u"/ut"_s));
    QVERIFY(ExportList::isLoaded());
}

void TstPublication::cancelOrNoLeavesTheWindowOpen()
{
    TestEnv env;
    QTemporaryDir dir;
    const QString start = dir.path() + u"/start.htm"_s;
    writeTestFile(start, "x");
    QDir().mkpath(env.appPath() + u"/publikationer/Finns"_s);
    ExportList *w = ExportList::instance();
    QVERIFY(w->runCollection(start, QString()));
    env.prompts->expectInput(u"Ange namn"_s, u"Finns"_s);
    env.prompts->expect(u"Vill du ersätta den?"_s, Answer::No);
    w->Command2->click();
    QVERIFY(env.prompts->allUsed());
    QVERIFY(!QFileInfo::exists(env.appPath() + u"/publikationer/Finns/start.htm"_s));
    QVERIFY(ExportList::isLoaded());
    QVERIFY(!w->isHidden());
    w->Command1->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!ExportList::isLoaded());
}

void TstPublication::missingAnimationIsReported()
{
    TestEnv env;
    QVERIFY(QFile::remove(env.appPath() + u"/sys/findfile.gif"_s));
    env.prompts->expect(env.appPath() + u"/sys/findfile.gif saknas, installera om detta program!"_s, Answer::OK,
                        u"Fil saknas"_s);
    ExportList *w = ExportList::instance();
    QVERIFY(env.prompts->allUsed());
    QCOMPARE(env.prompts->shown.last().icon, MsgIcon::Critical);
    QVERIFY(w->Animation1->isHidden());

    // The copy animation is our own and shipped.
    QVERIFY(QFileInfo(AppPaths::shippedDir() + u"/sys/filecopy.gif"_s).isFile());
    QVERIFY(QMovie(AppPaths::shippedDir() + u"/sys/filecopy.gif"_s).frameCount() > 1);
}

void TstPublication::commandRefusesUnsavedDocuments()
{
    MainWindowWithEnv fx;
    FakePrompts *p = fx.env.prompts;
    p->expect(u"Det finns inget öppet dokument att publicera..."_s, Answer::OK, u"Publicera dokument"_s);
    CollectPublicationFiles();

    Form1 *doc = NewDocument();
    QVERIFY(doc);
    p->expect(u"Aktuellt dokument är tomt! Finns inget att publicera..."_s, Answer::OK, u"Publicera dokument"_s);
    CollectPublicationFiles();

    DocStates()[doc->Tag].Dirty = true;
    p->expect(u"Du måste spara aktuellt dokument först innan du kan skapa publikation av det!"_s, Answer::OK,
              u"Publicera dokument"_s);
    CollectPublicationFiles();
    QVERIFY(p->allUsed());
    QVERIFY(!ExportList::isLoaded());
}

void TstPublication::outsideNoteCountsInSwedish_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    QTest::newRow("one") << 1
                         << u"1 fil ligger utanför webbplatsens mapp och är markerad i listorna; ta bort den om den "
                            "inte ska publiceras."_s;
    QTest::newRow("several") << 3
                             << u"3 filer ligger utanför webbplatsens mapp och är markerade i listorna; ta bort dem "
                                "om de inte ska publiceras."_s;
}

void TstPublication::outsideNoteCountsInSwedish()
{
    QFETCH(int, count);
    QFETCH(QString, text);
    QCOMPARE(outsideFilesText(count), text);
}

// The command collects the active document's files and leads the user on to
// the lists: the message that ends the collection hands the focus back to
// the main window as it closes, and the list window comes to the front.
void TstPublication::commandCollectsTheActiveDocument()
{
    MainWindowWithEnv fx;
    QTemporaryDir dir;
    const Site s(dir.path());
    QVERIFY(OpenDocument(s.index));
    FakePrompts *p = fx.env.prompts;
    QWidget *main = fx.main;
    p->onShow = [main](const MessageRequest &) {
        main->activateWindow();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), main, 10000);
    };
    p->expect(u"Lägg till eller ta bort filer efter behov"_s, Answer::OK, u"Insamling av filer är klar"_s);
    registerPublicationCommands();
    QVERIFY(Dispatcher::hasCommand(u"MakePublication"_s));
    Dispatcher::handler(u"MakePublication"_s)(nullptr);
    p->onShow = nullptr;
    QVERIFY(p->allUsed());
    QVERIFY(p->shown.last().text.contains(u"1 fil ligger utanför webbplatsens mapp"_s));
    ExportList *w = ExportList::existing();
    QVERIFY(w);
    QCOMPARE(ExportList::paths(w->List1), s.documents());
    QCOMPARE(ExportList::paths(w->List2), s.pictures());
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget *>(w), 10000);
}

QTEST_MAIN(TstPublication)
#include "tst_Publication.moc"
