#include <QtTest>

#include "dialogs/FramesetWriter.h"
#include "dialogs/MapWriter.h"
#include "dialogs/TableWriter.h"
#include "dialogs/UrlBox.h"
#include "documents/DocWriter.h"
#include "documents/Form1.h"
#include "documents/TagScanner.h"
#include "media/PictureTags.h"
#include "sidepanel/FileTreeTags.h"
#include "platform/SafeWrite.h"
#include "sitetools/PublicationCollector.h"
#include "sitetools/Publisher.h"
#include "support/TestPictures.h"

using namespace Qt::StringLiterals;

// A small site made by the program's own writers, with file names in mixed
// case as a user's files are, published and then read as a case-sensitive
// web server would serve it.
class TstSiteEndToEnd : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString site() const { return m_dir.path() + u"/sajt"_s; }
    QString published() const { return m_dir.path() + u"/publicerad"_s; }

    static QByteArray readBytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void writePage(const QString &name, const QString &text)
    {
        QVERIFY(writeFileAtomically(site() + u'/' + name, text.toUtf8()));
    }

    // Every tag of a page, found as the checks find them: a ">" inside a
    // quoted value does not end the tag.
    static QStringList tagsOf(const QString &text)
    {
        QStringList tags;
        for (qsizetype lt = text.indexOf(u'<'); lt >= 0; lt = text.indexOf(u'<', lt + 1)) {
            const qsizetype gt = tagEnd(text, lt + 1);
            if (gt < 0)
                break;
            tags << text.mid(lt + 1, gt - lt - 1);
            lt = gt;
        }
        return tags;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void publishedSiteResolvesCaseExactly()
    {
        QVERIFY(QDir().mkpath(site()) && QDir().mkpath(published()));
        // The files as they are spelt on disk.
        QVERIFY(TestPictures::writeBytes(site() + u"/Karta.GIF"_s, TestPictures::gifBytes(1, 1)));
        QVERIFY(TestPictures::writeBytes(site() + u"/Banner.GIF"_s, TestPictures::gifBytes(1, 1)));
        QVERIFY(TestPictures::writeBytes(site() + u"/Moln.JPG"_s, "jpg"));

        // The frameset page over a menu and a start page.
        FramesetWriter::Frameset frames;
        frames.frames = 2;
        frames.documents = {u"Meny.htm"_s, u"Start.HTM"_s};
        writePage(u"Ramar.htm"_s, piecesText(FramesetWriter::pagePieces(u"Vår sajt"_s, frames)));

        // The menu: a table whose cells hold links written by the link dialog.
        TableWriter::Table table;
        table.columns = u"2"_s;
        table.cells = {{LinkHtml::cellLink(u"Start.HTM"_s, u"Start"_s, QString()),
                        LinkHtml::cellLink(u"Om_Oss.html"_s, u"Om oss"_s, QString())}};
        writePage(u"Meny.htm"_s, u"<HTML><BODY>\n"_s + piecesText(TableWriter::tablePieces(table))
                                     + u"\n</BODY></HTML>\n"_s);

        // The start page: a body whose ONLOAD holds a ">", the background
        // put into it, an image map on a mixed-case picture and a picture
        // from the file page.
        QString start = u"<HTML><BODY ONLOAD=\"if (a>b) go()\">\n"_s;
        const QStringList areas{LinkHtml::areaLine(u"0,0,10,10"_s, u"Om_Oss.html"_s, QString())};
        start += piecesText(MapWriter::mapPieces(u"Karta.GIF"_s, u"karta"_s, areas));
        start += piecesText(FileTreeTags::insertPieces(u"Banner.GIF"_s, u" WIDTH=1 HEIGHT=1"_s));
        start += u"\n</BODY></HTML>\n"_s;
        const PictureTags::BackgroundPlan plan = PictureTags::planBackground(start);
        QCOMPARE(plan.positions.size(), 1);
        start.insert(plan.positions.first(), PictureTags::backgroundAttr(u"Moln.JPG"_s, false));
        writePage(u"Start.HTM"_s, start);
        writePage(u"Om_Oss.html"_s, u"<HTML><BODY><A HREF=\"Ramar.htm\" TARGET=\"_top\">Hem</A></BODY></HTML>"_s);

        // Publishing starts at the frameset page.
        Publication::Collector collector(site());
        const QString first = site() + u"/Ramar.htm"_s;
        QVERIFY(collector.ScanDocLinks(first, QString::fromUtf8(readBytes(first))));
        QStringList sources;
        for (Publication::ListKind kind :
             {Publication::ListKind::Documents, Publication::ListKind::Pictures, Publication::ListKind::Sounds})
            sources << collector.entries(kind);
        const Publication::PublishResult result = Publication::publishFiles(sources, published());
        for (const Publication::CopyFailure &f : result.failures)
            QFAIL(qPrintable(f.source + u": "_s + f.reason));
        QCOMPARE(result.copied, 7);

        // Every address of every published page names a published file as it
        // is spelt, and no attribute value holds a tag or another attribute.
        const QStringList pages = QDir(published()).entryList({u"*.htm"_s, u"*.HTM"_s, u"*.html"_s}, QDir::Files);
        QCOMPARE(pages.size(), 4);
        int addresses = 0;
        for (const QString &page : pages) {
            const QString text = QString::fromUtf8(readBytes(published() + u'/' + page));
            for (const QString &tag : tagsOf(text)) {
                for (const Publication::Attribute &a : Publication::tagAttributes(tag)) {
                    QVERIFY2(!a.value.contains(u'<') && !a.value.contains(u"=\""_s),
                             qPrintable(page + u": "_s + tag));
                    if (a.name != "href"_L1 && a.name != "src"_L1 && a.name != "background"_L1)
                        continue;
                    if (a.value.startsWith(u'#') || Publication::isExternal(a.value))
                        continue;
                    ++addresses;
                    QVERIFY2(QFileInfo(published() + u'/' + a.value).isFile(),
                             qPrintable(page + u": "_s + a.value));
                }
            }
        }
        // Two frames, two cell links, the map's picture and area, the file-page
        // picture, the background and the way home.
        QCOMPARE(addresses, 9);
        QVERIFY(readBytes(published() + u"/Start.HTM"_s)
                    .contains("<BODY ONLOAD=\"if (a>b) go()\" BACKGROUND=\"Moln.JPG\">"));
    }

    // A frame page linked in another letter case than its file is listed and
    // reported as missing, with the name it has on disk.
    void caseOnlyLinkIsReportedWithItsRealName()
    {
        const QString folder = m_dir.path() + u"/fel"_s;
        // Beside the site: a publication never lies in the site it publishes.
        const QString out = m_dir.path() + u"/fel-ut"_s;
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QDir().mkpath(out));
        QVERIFY(TestPictures::writeBytes(folder + u"/Meny.htm"_s, "<HTML></HTML>"));
        const QString first = folder + u"/Ramar.htm"_s;
        const QByteArray page = "<FRAMESET COLS=\"20%,*\"><FRAME SRC=\"meny.htm\"><IFRAME SRC=\"Ny.htm\"></FRAMESET>";
        QVERIFY(TestPictures::writeBytes(first, page));
        QVERIFY(TestPictures::writeBytes(folder + u"/Ny.htm"_s, "<IMG SRC=\"Bild.gif\">"));
        QVERIFY(TestPictures::writeBytes(folder + u"/Bild.gif"_s, TestPictures::gifBytes(1, 1)));
        Publication::Collector collector(folder);
        QVERIFY(collector.ScanDocLinks(first, QString::fromLatin1(page)));
        const QStringList documents = collector.entries(Publication::ListKind::Documents);
        QVERIFY(documents.contains(folder + u"/meny.htm"_s));
        // An inline frame's page is followed like a frame's.
        QVERIFY(documents.contains(folder + u"/Ny.htm"_s));
        QVERIFY(collector.contains(Publication::ListKind::Pictures, folder + u"/Bild.gif"_s));

        const Publication::PublishResult result = Publication::publishFiles(documents, out);
        QCOMPARE(result.failures.size(), 1);
        const Publication::CopyFailure &f = result.failures.first();
        QCOMPARE(f.code, 53);
        QCOMPARE(f.source, folder + u"/meny.htm"_s);
        QVERIFY2(f.reason.contains(u"Filen heter "_s + folder + u"/Meny.htm på disken"_s), qPrintable(f.reason));
    }
};

QTEST_GUILESS_MAIN(TstSiteEndToEnd)
#include "tst_SiteEndToEnd.moc"
