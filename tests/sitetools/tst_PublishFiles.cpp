#include <QtTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/base/Helpers.h"
#include "platform/Prompts.h"
#include "sitetools/ExportList.h"
#include "sitetools/PublicationCollector.h"
#include "sitetools/Publisher.h"
#include "support/BrowserReading.h"
#include "support/Fakes.h"
#include "support/TestEnv.h"

using namespace Qt::StringLiterals;
using Publication::ListKind;

// Publishing copies every file whatever its size, streamed and atomically;
// a symbolic link of the site gives a file a place of its own in the
// publication; what stands in the way is named.
class TstPublishFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void largeFileIsStreamedByteForByte();
    void stoppingDuringACopyActsAtOnce();
    void specialSourcesAreRefused_data();
    void specialSourcesAreRefused();
    void linksInsideTheSiteArePublishedAtEachPlace_data();
    void linksInsideTheSiteArePublishedAtEachPlace();
    void whatStandsInTheWayIsNamed_data();
    void whatStandsInTheWayIsNamed();
    void linkedPublicationFolderQuestionSaysWhereItLeads();
};

namespace {

constexpr qint64 MB = 1024 * 1024;

// The most memory the process has held so far, in bytes.
qint64 peakMemory()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

// A sparse file of size bytes with a few marks of data in it.
void makeSparseFile(const QString &path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.resize(size));
    for (const qint64 at : {qint64(0), size / 2 + 12345, size - 7}) {
        QVERIFY(f.seek(at));
        QCOMPARE(f.write("MARKE!!"), qint64(7));
    }
}

// Whether two files hold the same bytes, read a piece at a time.
bool sameBytes(const QString &a, const QString &b)
{
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd())
        if (fa.read(4 * MB) != fb.read(4 * MB))
            return false;
    return true;
}

QStringList allEntries(const Publication::Collector &c)
{
    QStringList out;
    for (const ListKind kind : {ListKind::Documents, ListKind::Pictures, ListKind::Sounds})
        out << c.entries(kind);
    return out;
}

QString readLink(const QString &path)
{
    return QFileInfo(path).isSymLink() ? QFileInfo(path).symLinkTarget() : QString();
}

} // namespace

// A film of 300 MB named by a page is published whole, byte for byte, and
// the process never holds it in memory.
void TstPublishFiles::largeFileIsStreamedByteForByte()
{
    QTemporaryDir dir;
    const QString site = dir.path() + u"/sajt"_s;
    const QString film = site + u"/film/stor film.avi"_s;
    makeSparseFile(film, 300 * MB);
    const QString text = u"<EMBED SRC=\"film/stor%20film.avi\"><A HREF=\"film/stor film.avi\">film</A>"_s;
    writeTestFile(site + u"/index.htm"_s, text.toUtf8());
    Publication::Collector c(site);
    QVERIFY(c.ScanDocLinks(site + u"/index.htm"_s, text));
    QCOMPARE(c.entries(ListKind::Pictures), QStringList{film});

    const QString out = dir.path() + u"/ut"_s;
    QVERIFY(QDir().mkpath(out));
    const qint64 before = peakMemory();
    int asked = 0;
    const Publication::PublishResult r =
        Publication::publishFiles(Publication::findSources(allEntries(c), site), out, {}, Publication::Outside::Copy,
                                  [&asked] { return ++asked > 0; });
    const qint64 grown = peakMemory() - before;
    QVERIFY2(r.failures.isEmpty(), qPrintable(r.failures.value(0).reason));
    QCOMPARE(r.copied, 2);
    QVERIFY(asked > 0);
    const QString published = out + u"/film/stor film.avi"_s;
    QCOMPARE(QFileInfo(published).size(), 300 * MB);
    QVERIFY(sameBytes(published, film));
    QVERIFY2(grown < 64 * MB, qPrintable(QString::number(grown / MB) + u" MB"_s));
    // Nothing of the copy's own is left beside it.
    QCOMPARE(QDir(out + u"/film"_s).entryList(QDir::Files | QDir::Hidden), QStringList{u"stor film.avi"_s});
    QCOMPARE(Publication::checkPublishedPages(r, out, site), QList<Publication::AddressProblem>());
}

// Avbryt during a long copy is heard before the next piece: the copy stops
// there, nothing is put in place, the file there before stays as it was.
void TstPublishFiles::stoppingDuringACopyActsAtOnce()
{
    QTemporaryDir dir;
    const QString site = dir.path() + u"/sajt"_s;
    const QString film = site + u"/film.avi"_s;
    makeSparseFile(film, 300 * MB);
    const QString out = dir.path() + u"/ut"_s;
    writeTestFile(out + u"/film.avi"_s, "den gamla");
    int asked = 0;
    int askedAfterNo = 0;
    bool said = false;
    QStringList started;
    const Publication::PublishResult r = Publication::publishFiles(
        Publication::findSources({film, site + u"/efter.gif"_s}, site), out,
        [&started](const QString &source) {
            started << source;
            return true;
        },
        Publication::Outside::Copy,
        [&] {
            if (said)
                ++askedAfterNo;
            // The first piece is copied, then the user says Avbryt.
            said = ++asked == 2;
            return !said;
        });
    QVERIFY(said);
    QCOMPARE(askedAfterNo, 0);
    QVERIFY(r.cancelled);
    QCOMPARE(r.copied, 0);
    QVERIFY(r.failures.isEmpty());
    QCOMPARE(started, QStringList{film});
    QFile old(out + u"/film.avi"_s);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("den gamla"));
    QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList{u"film.avi"_s});
}

void TstPublishFiles::specialSourcesAreRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << u"fifo"_s;
    QTest::newRow("device") << u"device"_s;
    QTest::newRow("folder") << u"folder"_s;
}

// A FIFO or a device listed as a file is refused before it is opened: the
// publishing neither waits for a writer nor copies without end.
void TstPublishFiles::specialSourcesAreRefused()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString site = dir.path() + u"/sajt"_s;
    QVERIFY(QDir().mkpath(site));
    QString source = site + u"/ljud.wav"_s;
    if (kind == u"fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(source).constData(), 0600), 0);
    else if (kind == u"device")
        QVERIFY(QFile::link(u"/dev/zero"_s, source));
    else
        QVERIFY(QDir().mkpath(source));
    const QString out = dir.path() + u"/ut"_s;
    QVERIFY(QDir().mkpath(out));
    const Publication::PublishResult r = Publication::publishFiles({source}, out, site);
    QCOMPARE(r.failures.size(), 1);
    QCOMPARE(r.failures.first().code, 57);
    QCOMPARE(r.failures.first().reason, kind == u"folder" ? u"Sökvägen leder till en katalog, inte en fil."_s
                                                          : u"Sökvägen leder inte till en vanlig fil."_s);
    QCOMPARE(r.copied, 0);
    QVERIFY(!QFileInfo::exists(out + u"/ljud.wav"_s));
}

void TstPublishFiles::linksInsideTheSiteArePublishedAtEachPlace_data()
{
    QTest::addColumn<QString>("link");     // made in the site
    QTest::addColumn<QString>("target");   // what it leads to, from where it stands
    QTest::addColumn<QString>("address");  // how the page names the picture through it
    QTest::newRow("a folder") << u"alias"_s << u"bilder"_s << u"alias/x.gif"_s;
    QTest::newRow("a file") << u"genvag.gif"_s << u"bilder/x.gif"_s << u"genvag.gif"_s;
    QTest::newRow("a folder, the page there too") << u"ali"_s << u"bilder"_s << u"ali/sida.htm"_s;
}

// Every address that loads from the site loads from the publication: a
// file reached through a symbolic link of the site is published there too,
// as a file of its own (never as a link), and the log says so.
void TstPublishFiles::linksInsideTheSiteArePublishedAtEachPlace()
{
    QFETCH(QString, link);
    QFETCH(QString, target);
    QFETCH(QString, address);
    QTemporaryDir dir;
    const QString site = dir.path() + u"/sajt"_s;
    writeTestFile(site + u"/bilder/x.gif"_s, "GIF89a x");
    writeTestFile(site + u"/bilder/sida.htm"_s, "<IMG SRC=\"x.gif\">");
    QVERIFY(QFile::link(target, site + u'/' + link));
    const QString text = u"<IMG SRC=\"bilder/x.gif\"><A HREF=\"bilder/sida.htm\">s</A><A HREF=\""_s + address
                         + u"\">genom länken</A><IMG SRC=\""_s + address + u"\">"_s;
    writeTestFile(site + u"/index.htm"_s, text.toUtf8());

    Publication::Collector c(site);
    QVERIFY(c.ScanDocLinks(site + u"/index.htm"_s, text));
    const QStringList sources = allEntries(c);
    QVERIFY2(sources.contains(site + u'/' + address), qPrintable(sources.join(u", "_s)));
    QVERIFY(sources.contains(site + u"/bilder/x.gif"_s));

    const QString out = dir.path() + u"/ut"_s;
    QVERIFY(QDir().mkpath(out));
    const Publication::PublishResult r = Publication::publishFiles(sources, out, site);
    QVERIFY(r.failures.isEmpty());
    QVERIFY(r.outsideFolder.isEmpty());
    // Both addresses load, each from a real file of the publication.
    for (const QString &a : {u"bilder/x.gif"_s, address}) {
        const QString published = BrowserReading::resolvedFile(a, out + u'/');
        QVERIFY2(QFileInfo(published).isFile(), qPrintable(a));
        QVERIFY(!QFileInfo(published).isSymLink());
        QVERIFY(!QFileInfo(QFileInfo(published).path()).isSymLink());
        QVERIFY(sameBytes(published, site + u'/' + a));
    }
    const QList<Publication::AddressProblem> problems = Publication::checkPublishedPages(r, out, site);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.value(0).page + u": "_s + problems.value(0).address + u" in "_s
                                            + sources.join(u", "_s)));
    const QStringList lines = Publication::linkedPlaceLines(r, out, site);
    QVERIFY(!lines.isEmpty());
    QVERIFY(lines.first().startsWith(u"Filer som sidorna når genom symboliska länkar"_s));
    const QString real = address == u"genvag.gif" ? u"bilder/x.gif"_s : u"bilder/"_s + QFileInfo(address).fileName();
    QVERIFY2(lines.contains(address + u" (samma fil som "_s + real + u')'), qPrintable(lines.join(u'\n')));
}

void TstPublishFiles::whatStandsInTheWayIsNamed_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO") << u"fifo"_s << u"I publikationskatalogen finns redan en FIFO (namngiven pipe) med samma namn."_s;
    QTest::newRow("folder") << u"folder"_s << u"I publikationskatalogen finns redan en katalog med samma namn."_s;
}

// What stands where a file is to be published, and is no file, is named
// as what it is, and left as it is.
void TstPublishFiles::whatStandsInTheWayIsNamed()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString site = dir.path() + u"/sajt"_s;
    writeTestFile(site + u"/x.gif"_s, "GIF89a");
    const QString out = dir.path() + u"/ut"_s;
    QVERIFY(QDir().mkpath(out));
    const QByteArray inTheWay = QFile::encodeName(out + u"/x.gif"_s);
    if (kind == u"fifo")
        QCOMPARE(::mkfifo(inTheWay.constData(), 0600), 0);
    else
        QVERIFY(QDir().mkpath(out + u"/x.gif"_s));
    const Publication::PublishResult r = Publication::publishFiles({site + u"/x.gif"_s}, out, site);
    QCOMPARE(r.failures.size(), 1);
    QCOMPARE(r.failures.first().code, 75);
    QCOMPARE(r.failures.first().reason, reason);
    QCOMPARE(Publication::failureLines(r.failures.first()).value(2), u"Orsak: "_s + reason);
    struct stat st {};
    QCOMPARE(::lstat(inTheWay.constData(), &st), 0);
    QVERIFY(kind == u"fifo" ? S_ISFIFO(st.st_mode) : S_ISDIR(st.st_mode));
}

// A publication folder that is a symbolic link is used, but the question
// before it is replaced names where it leads, so that Ja is an informed
// answer; Nej leaves everything.
void TstPublishFiles::linkedPublicationFolderQuestionSaysWhereItLeads()
{
    TestEnv env;
    QTemporaryDir dir;
    const QString start = dir.path() + u"/sajt/start.htm"_s;
    writeTestFile(start, "<IMG SRC=\"bild.gif\">");
    writeTestFile(dir.path() + u"/sajt/bild.gif"_s, "GIF89a");
    const QString elsewhere = dir.path() + u"/någon annanstans"_s;
    QVERIFY(QDir().mkpath(elsewhere));
    const QString folder = env.appPath() + u"/publikationer/namn"_s;
    QVERIFY(QDir().mkpath(env.appPath() + u"/publikationer"_s));
    QVERIFY(QFile::link(elsewhere, folder));

    for (const int answer : {int(Answer::No), int(Answer::Yes)}) {
        ExportList *w = ExportList::instance();
        QVERIFY(w->runCollection(start, u"<IMG SRC=\"bild.gif\">"_s));
        env.prompts->expectInput(u"Ange namn"_s, u"namn"_s);
        env.prompts->expect(u"] finns redan sparad"_s, answer, u"Skriv över katalog"_s);
        w->Command2->click();
        QVERIFY(env.prompts->allUsed());
        const QString question = env.prompts->shown.last().text;
        QVERIFY2(question.contains(u"["_s + folder + u"]"_s), qPrintable(question));
        QVERIFY2(question.contains(u"Namnet är en symbolisk länk som leder till ["_s + elsewhere + u"]"_s),
                 qPrintable(question));
        if (answer == Answer::No) {
            QVERIFY(QDir(elsewhere).isEmpty());
            w->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Ja: the files went where the link leads, and the link is still a link.
    QVERIFY(QFileInfo::exists(elsewhere + u"/bild.gif"_s));
    QCOMPARE(readLink(folder), elsewhere);
}

QTEST_MAIN(TstPublishFiles)
#include "tst_PublishFiles.moc"
