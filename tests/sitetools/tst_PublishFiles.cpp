#include <QtTest>
#include <QCryptographicHash>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "core/base/Helpers.h"
#include "platform/Prompts.h"
#include "platform/SafeRead.h"
#include "core/info/StatusWindows.h"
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
    void fileOverTwoGibibytesIsCopiedByteForByte();
    void sourceThatGrowsDuringItsCopyFails();
    void srcsetNamesAnOutsideFileWithAComma_data();
    void srcsetNamesAnOutsideFileWithAComma();
    void folderOverTheSiteIsRefused_data();
    void folderOverTheSiteIsRefused();
    void windowRefusesAFolderOverTheSite_data();
    void windowRefusesAFolderOverTheSite();
    void refusedFilesKeepTheirAuthorsAddress_data();
    void refusedFilesKeepTheirAuthorsAddress();
    void pagesOverTheRewriteLimit_data();
    void pagesOverTheRewriteLimit();
    void avbrytIsHeardWhileAPageIsRewritten_data();
    void avbrytIsHeardWhileAPageIsRewritten();
    void leftOversOfAKilledPublicationGo_data();
    void leftOversOfAKilledPublicationGo();
    void whereAPublicationMayGo_data();
    void whereAPublicationMayGo();
    void pageOverTheReadLimitIsTold_data();
    void pageOverTheReadLimitIsTold();
    void publishingAgainReplacesThePublicationWhole();
    void leftOversOfACutOffReplacementAreSwept_data();
    void leftOversOfACutOffReplacementAreSwept();
    void folderLinksBackIntoTheSiteEnd();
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

// Whether two files hold the same bytes, reading only where either holds
// data: elsewhere both are holes, which read as zeros.
bool sameSparseBytes(const QString &a, const QString &b)
{
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    const qint64 size = fa.size();
    for (QFile *f : {&fa, &fb}) {
        const int fd = f->handle();
        for (off_t at = ::lseek(fd, 0, SEEK_DATA); at >= 0 && at < size; at = ::lseek(fd, at, SEEK_DATA)) {
            const off_t end = qMin<off_t>(::lseek(fd, at, SEEK_HOLE), size);
            for (; at < end; at += qMin<off_t>(4 * MB, end - at)) {
                const qint64 n = qMin<qint64>(4 * MB, end - at);
                if (!fa.seek(at) || !fb.seek(at) || fa.read(n) != fb.read(n))
                    return false;
            }
        }
    }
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

// Everything below root as it stands: each entry with what it is (a link
// with where it leads, a folder, a file with its bytes' hash), links never followed.
QStringList snapshot(const QString &root)
{
    QStringList out;
    for (QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        const QFileInfo info(path);
        QString what;
        if (info.isSymLink())
            what = u"-> "_s + info.symLinkTarget();
        else if (info.isDir())
            what = u"mapp"_s;
        else {
            QFile f(path);
            what = f.open(QIODevice::ReadOnly)
                       ? QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex())
                       : u"oläsbar"_s;
        }
        out << path.mid(root.size()) + u' ' + what;
    }
    out.sort();
    return out;
}

// The addresses of a srcset as a browser takes them: each candidate's
// address runs to the first blank, commas before it are passed over and
// commas at its end dropped.
QStringList browserSrcset(const QString &value)
{
    QStringList out;
    qsizetype i = 0;
    const auto blank = [&](qsizetype k) { return value.at(k).isSpace(); };
    while (i < value.size()) {
        while (i < value.size() && (blank(i) || value.at(i) == u','))
            ++i;
        const qsizetype start = i;
        while (i < value.size() && !blank(i))
            ++i;
        QString url = value.mid(start, i - start);
        if (url.isEmpty())
            break;
        bool descriptors = true;
        if (url.endsWith(u',')) {
            while (url.endsWith(u','))
                url.chop(1);
            descriptors = false;
        }
        out << url;
        // The descriptors run to the next comma.
        if (descriptors)
            while (i < value.size() && value.at(i) != u',')
                ++i;
    }
    return out;
}

// A sparse page of size bytes: head at its start, tail at its end, nothing between.
void makeSparsePage(const QString &path, qint64 size, const QByteArray &head, const QByteArray &tail)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.resize(size));
    QCOMPARE(f.write(head), head.size());
    QVERIFY(f.seek(size - tail.size()));
    QCOMPARE(f.write(tail), tail.size());
}

QByteArray content(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The files of the program's own temporary names in folder.
QStringList temporaries(const QString &folder)
{
    return QDir(folder).entryList({u".orbelune-*"_s}, QDir::Files | QDir::Hidden | QDir::System);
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
    QCOMPARE(r.failures.first().reason,
             kind == u"folder"   ? u"Sökvägen leder till en katalog, inte en fil."_s
             : kind == u"fifo"   ? u"Sökvägen leder inte till en vanlig fil utan till en namngiven pipe (FIFO)."_s
                                 : u"Sökvägen leder inte till en vanlig fil utan till en enhet i datorn."_s);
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
    QTest::newRow("FIFO") << u"fifo"_s << u"I publikationskatalogen finns redan en namngiven pipe (FIFO) med samma namn."_s;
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
    // Ja: the publication takes the name's place, never written through the
    // link: where it led is untouched, and the link itself is in the trash.
    QVERIFY(QDir(elsewhere).isEmpty());
    QVERIFY(!QFileInfo(folder).isSymLink());
    QCOMPARE(content(folder + u"/bild.gif"_s), QByteArray("GIF89a"));
    QCOMPARE(env.trash->trashed.size(), 1);
    QCOMPARE(QFileInfo(env.trash->trashed.first()).path(), env.appPath() + u"/publikationer"_s);
}

// A file past 2 GiB is copied whole: a mark past the 2 GiB line, where a
// 32-bit offset would wrap, lands where it was.
void TstPublishFiles::fileOverTwoGibibytesIsCopiedByteForByte()
{
    QTemporaryDir dir;
    const QString site = dir.path() + u"/sajt"_s;
    const QString film = site + u"/film.avi"_s;
    const qint64 size = 2 * 1024 * MB + 3 * MB + 5;
    const qint64 past = 2 * 1024 * MB + MB + 3;
    {
        QDir().mkpath(site);
        QFile f(film);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(size));
        for (const qint64 at : {qint64(0), past, size - 7}) {
            QVERIFY(f.seek(at));
            QCOMPARE(f.write("MARKE!!"), qint64(7));
        }
    }
    const QString out = dir.path() + u"/ut"_s;
    QVERIFY(QDir().mkpath(out));
    const Publication::PublishResult r = Publication::publishFiles({film}, out, site);
    QVERIFY2(r.failures.isEmpty(), qPrintable(r.failures.value(0).reason));
    QCOMPARE(r.copied, 1);
    QFile published(out + u"/film.avi"_s);
    QVERIFY(published.open(QIODevice::ReadOnly));
    QCOMPARE(published.size(), size);
    QVERIFY(published.seek(past));
    QCOMPARE(published.read(7), QByteArray("MARKE!!"));
    QVERIFY(sameSparseBytes(out + u"/film.avi"_s, film));
}

// A source that another program writes to while it is copied is not put
// in place half old, half new: the copy fails, the file there stays.
void TstPublishFiles::sourceThatGrowsDuringItsCopyFails()
{
    QTemporaryDir dir;
    const QString site = dir.path() + u"/sajt"_s;
    const QString film = site + u"/film.avi"_s;
    makeSparseFile(film, 40 * MB);
    const QString out = dir.path() + u"/ut"_s;
    writeTestFile(out + u"/film.avi"_s, "den gamla");
    int asked = 0;
    const Publication::PublishResult r = Publication::publishFiles(
        Publication::findSources({film}, site), out, {}, Publication::Outside::Copy, [&] {
            // After the first piece another program adds to the file.
            if (++asked == 2) {
                QFile f(film);
                if (f.open(QIODevice::Append))
                    f.write("mer");
            }
            return true;
        });
    QVERIFY(asked >= 2);
    QVERIFY(!r.cancelled);
    QCOMPARE(r.copied, 0);
    QCOMPARE(r.failures.size(), 1);
    QVERIFY(!r.failures.first().reason.isEmpty());
    QCOMPARE(content(out + u"/film.avi"_s), QByteArray("den gamla"));
    QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{u"film.avi"_s});
}

void TstPublishFiles::srcsetNamesAnOutsideFileWithAComma_data()
{
    QTest::addColumn<QString>("name");      // of the file outside the site
    QTest::addColumn<QString>("written");   // how the srcset names it
    QTest::newRow("inside the name") << u"a,b.gif"_s << u"../ute/a,b.gif"_s;
    QTest::newRow("at the end of the name") << u"bild.gif,"_s << u"../ute/bild.gif%2C"_s;
    QTest::newRow("first in the name") << u",bild.gif"_s << u"../ute/,bild.gif"_s;
}

// A file from outside named in a srcset is published, and the published
// page's srcset leads a browser to it, whatever commas its name holds.
void TstPublishFiles::srcsetNamesAnOutsideFileWithAComma()
{
    QFETCH(QString, name);
    QFETCH(QString, written);
    QTemporaryDir dir;
    const QString site = dir.path() + u"/sajt"_s;
    const QString outsideFile = dir.path() + u"/ute/"_s + name;
    writeTestFile(outsideFile, "GIF89a ute");
    writeTestFile(site + u"/x.gif"_s, "GIF89a x");
    const QString text = u"<IMG SRC=\"x.gif\" SRCSET=\""_s + written + u" 2x, x.gif 1x\">"_s;
    writeTestFile(site + u"/index.htm"_s, text.toUtf8());
    QCOMPARE(BrowserReading::resolvedFile(browserSrcset(written + u" 2x, x.gif 1x"_s).first(), site + u'/'),
             outsideFile);

    Publication::Collector c(site);
    QVERIFY(c.ScanDocLinks(site + u"/index.htm"_s, text));
    const QStringList sources = allEntries(c);
    QVERIFY2(sources.contains(outsideFile), qPrintable(sources.join(u", "_s)));
    const QString out = dir.path() + u"/ut"_s;
    QVERIFY(QDir().mkpath(out));
    const Publication::PublishResult r = Publication::publishFiles(sources, out, site);
    QVERIFY2(r.failures.isEmpty(), qPrintable(r.failures.value(0).reason));
    const std::optional<BrowserReading::StartTag> img =
        BrowserReading::readStartTag(QString::fromUtf8(content(out + u"/index.htm"_s)));
    QVERIFY(img);
    const QStringList urls = browserSrcset(img->value(u"srcset"_s));
    QCOMPARE(urls.size(), 2);
    const QString loaded = BrowserReading::resolvedFile(urls.first(), out + u'/');
    QVERIFY2(loaded.startsWith(out + u'/' + r.outsideFolder + u'/'), qPrintable(urls.first()));
    QCOMPARE(content(loaded), QByteArray("GIF89a ute"));
    QCOMPARE(BrowserReading::resolvedFile(urls.at(1), out + u'/'), out + u"/x.gif"_s);
    QCOMPARE(Publication::checkPublishedPages(r, out, site), QList<Publication::AddressProblem>());
}

namespace {

// A site with a page, a picture and a folder reached through a symbolic
// link of its own, under dir/sajt; its listed files.
QStringList makeLinkedSite(const QString &dir)
{
    const QString site = dir + u"/sajt"_s;
    writeTestFile(site + u"/index.htm"_s, "<IMG SRC=\"bild.gif\"><A HREF=\"sidlank/c.htm\">c</A>");
    writeTestFile(site + u"/bild.gif"_s, "GIF89a");
    writeTestFile(site + u"/sidor/c.htm"_s, "<P>c</P>");
    QFile::link(u"sidor"_s, site + u"/sidlank"_s);
    return {site + u"/index.htm"_s, site + u"/bild.gif"_s, site + u"/sidlank/c.htm"_s, site + u"/sidor/c.htm"_s};
}

} // namespace

void TstPublishFiles::folderOverTheSiteIsRefused_data()
{
    QTest::addColumn<QString>("folder");   // from the temporary folder
    QTest::addColumn<QString>("link");     // a symbolic link made first, from the temporary folder
    QTest::addColumn<QString>("leadsTo");
    QTest::addColumn<QString>("how");      // in the refusal; empty: the site is published there
    QTest::newRow("the site's folder") << u"sajt"_s << QString() << QString() << u"är webbplatsens egen mapp"_s;
    QTest::newRow("a link to the site's folder")
        << u"lank"_s << u"lank"_s << u"sajt"_s << u"är webbplatsens egen mapp"_s;
    QTest::newRow("the folder that holds the site") << u"."_s << QString() << QString() << u"innehåller webbplatsens mapp"_s;
    QTest::newRow("a link to the folder that holds the site")
        << u"upp"_s << u"upp"_s << u"."_s << u"innehåller webbplatsens mapp"_s;
    QTest::newRow("a folder of the site's files") << u"sajt/sidor"_s << QString() << QString() << u"är mappen"_s;
    QTest::newRow("the site's linked folder") << u"sajt/sidlank"_s << QString() << QString() << u"är mappen"_s;
    QTest::newRow("the folder of a file from outside") << u"ute/djup"_s << QString() << QString() << u"är mappen"_s;
    QTest::newRow("a folder that holds a file's folder")
        << u"ute"_s << QString() << QString() << u"innehåller mappen"_s;
    QTest::newRow("a new folder in the site") << u"sajt/ut"_s << QString() << QString() << QString();
    QTest::newRow("a new folder in the site through a link") << u"lank/ut"_s << u"lank"_s << u"sajt"_s << QString();
    QTest::newRow("a new folder in a file's folder") << u"ute/djup/ny"_s << QString() << QString() << QString();
    QTest::newRow("sajt2 beside sajt") << u"sajt2"_s << QString() << QString() << QString();
    QTest::newRow("djup2 beside a file's folder") << u"ute/djup2"_s << QString() << QString() << QString();
    QTest::newRow("beside the site") << u"ut"_s << QString() << QString() << QString();
}

// The lowest publishing call writes nothing into what it reads, nor around
// it: the site's folder, a folder that holds it, a folder of the files or
// one that holds such a folder, however the folder is named; every file and
// link stays as it was, and the refusal says why in Swedish. A new folder
// anywhere else takes the publication, inside the site's folder too, and
// folders are told apart by whole names.
void TstPublishFiles::folderOverTheSiteIsRefused()
{
    QFETCH(QString, folder);
    QFETCH(QString, link);
    QFETCH(QString, leadsTo);
    QFETCH(QString, how);
    QTemporaryDir dir;
    QStringList sources = makeLinkedSite(dir.path());
    writeTestFile(dir.path() + u"/ute/djup/x.gif"_s, "GIF89a ute");
    sources << dir.path() + u"/ute/djup/x.gif"_s;
    if (!link.isEmpty())
        QVERIFY(QFile::link(QDir(dir.path()).absoluteFilePath(leadsTo), dir.path() + u'/' + link));
    const QString out = QDir::cleanPath(dir.path() + u'/' + folder);
    if (how.isEmpty())
        QVERIFY(QDir().mkpath(out));
    const QStringList before = snapshot(dir.path());
    int started = 0;
    const Publication::PublishResult r = Publication::publishFiles(sources, out, dir.path() + u"/sajt"_s,
                                                                   [&started](const QString &) {
                                                                       ++started;
                                                                       return true;
                                                                   });
    if (!how.isEmpty()) {
        QVERIFY2(r.refused.contains(how), qPrintable(r.refused));
        QVERIFY(r.refused.startsWith(u"Publikationskatalogen "_s + out));
        QVERIFY(r.refused.contains(u"ingenting har skrivits"_s));
        QCOMPARE(started, 0);
        QCOMPARE(r.copied, 0);
        QCOMPARE(snapshot(dir.path()), before);
        QCOMPARE(readLink(dir.path() + u"/sajt/sidlank"_s), dir.path() + u"/sajt/sidor"_s);
        return;
    }
    QVERIFY2(r.refused.isEmpty(), qPrintable(r.refused));
    QVERIFY(r.failures.isEmpty());
    QCOMPARE(r.copied, 5);
    QCOMPARE(content(out + u"/index.htm"_s), content(dir.path() + u"/sajt/index.htm"_s));
    QCOMPARE(content(out + u'/' + r.outsideFolder + u"/x.gif"_s), QByteArray("GIF89a ute"));
    // What was there is as it was; only the publication's own folder is new.
    const QString realDir = QFileInfo(dir.path()).canonicalFilePath();
    const QString added = QFileInfo(out).canonicalFilePath().mid(realDir.size());
    const auto besideIt = [&added](QStringList entries) {
        entries.removeIf([&added](const QString &entry) {
            return entry.startsWith(added + u' ') || entry.startsWith(added + u'/');
        });
        return entries;
    };
    QCOMPARE(besideIt(snapshot(dir.path())), besideIt(before));
}

void TstPublishFiles::windowRefusesAFolderOverTheSite_data()
{
    QTest::addColumn<QString>("leadsTo");   // the publication's name is a link there; empty: the site lies in it
    QTest::newRow("the name leads to the site") << u"sajt"_s;
    QTest::newRow("the name leads into the site") << u"sajt/sidor"_s;
    QTest::newRow("the site lies in the publication") << QString();
}

// The window tells a publication folder over the site before any question
// and asks for another name; nothing is written.
void TstPublishFiles::windowRefusesAFolderOverTheSite()
{
    QFETCH(QString, leadsTo);
    TestEnv env;
    QTemporaryDir dir;
    const QString publications = env.appPath() + u"/publikationer"_s;
    QVERIFY(QDir().mkpath(publications));
    const QString named = publications + u"/namn"_s;
    const QString base = leadsTo.isEmpty() ? named : dir.path();
    makeLinkedSite(base);
    if (!leadsTo.isEmpty())
        QVERIFY(QFile::link(base + u'/' + leadsTo, named));
    const QStringList before = snapshot(base);

    ExportList *w = ExportList::instance();
    const QString start = base + u"/sajt/index.htm"_s;
    QVERIFY(w->runCollection(start, QString::fromUtf8(content(start))));
    env.prompts->expectInput(u"Ange namn"_s, u"namn"_s);
    env.prompts->expect(u"Publikationskatalogen "_s + named, Answer::OK, u"Publikationen kan inte sparas"_s);
    env.prompts->expectInput(u"Ange namn"_s, QString());
    w->Command2->click();
    QVERIFY(env.prompts->allUsed());
    QCOMPARE(env.prompts->shown.size(), 1);
    QVERIFY(env.prompts->shown.first().text.contains(base + u"/sajt"_s));
    QCOMPARE(snapshot(base), before);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstPublishFiles::refusedFilesKeepTheirAuthorsAddress_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("address");   // as the page names it
    QTest::addColumn<QString>("words");     // what it is, in the refusal
    QTest::newRow("a link to a device") << u"device"_s << u"zero"_s << u"en enhet i datorn"_s;
    QTest::newRow("a FIFO") << u"fifo"_s << u"../ute/ror"_s << u"en namngiven pipe (FIFO)"_s;
    QTest::newRow("a socket") << u"socket"_s << u"../ute/uttag"_s << u"en socket"_s;
}

// A file from outside that is refused is not pointed at: the published
// page keeps the author's address, the log names the author's page and
// address, and the refusal says what the file is. A file from outside
// that was copied is pointed at as before.
void TstPublishFiles::refusedFilesKeepTheirAuthorsAddress()
{
    QFETCH(QString, kind);
    QFETCH(QString, address);
    QFETCH(QString, words);
    QTemporaryDir dir;
    const QString site = dir.path() + u"/sajt"_s;
    writeTestFile(dir.path() + u"/ute/bra.gif"_s, "GIF89a bra");
    const QString special = QDir::cleanPath(site + u'/' + address);
    QVERIFY(QDir().mkpath(site));
    if (kind == u"device") {
        QVERIFY(QFile::link(u"/dev/zero"_s, special));
    } else if (kind == u"fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(special).constData(), 0600), 0);
    } else {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        sockaddr_un at{};
        at.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(special);
        QVERIFY(size_t(path.size()) < sizeof(at.sun_path));
        memcpy(at.sun_path, path.constData(), size_t(path.size()));
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&at), sizeof(at)), 0);
        ::close(fd);
    }
    const QString text = u"<IMG SRC=\"../ute/bra.gif\"><IMG SRC=\""_s + address + u"\">"_s;
    writeTestFile(site + u"/index.htm"_s, text.toUtf8());
    const QString out = dir.path() + u"/ut"_s;
    QVERIFY(QDir().mkpath(out));
    const Publication::PublishResult r =
        Publication::publishFiles({site + u"/index.htm"_s, dir.path() + u"/ute/bra.gif"_s, special}, out, site);
    QCOMPARE(r.failures.size(), 1);
    QCOMPARE(r.failures.first().reason, u"Sökvägen leder inte till en vanlig fil utan till "_s + words + u'.');
    QCOMPARE(r.copied, 2);
    const QString published = QString::fromUtf8(content(out + u"/index.htm"_s));
    const QList<BrowserReading::StartTag> tags = BrowserReading::readStartTags(published);
    QCOMPARE(tags.size(), 2);
    QCOMPARE(tags.at(0).value(u"src"_s), r.outsideFolder + u"/bra.gif"_s);
    QCOMPARE(tags.at(1).value(u"src"_s), address);
    QCOMPARE(QDir(out + u'/' + r.outsideFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{u"bra.gif"_s});
    const QList<Publication::AddressProblem> problems = Publication::checkPublishedPages(r, out, site);
    QCOMPARE(problems.size(), 1);
    QCOMPARE(problems.first().page, site + u"/index.htm"_s);
    QCOMPARE(problems.first().address, address);
}

void TstPublishFiles::pagesOverTheRewriteLimit_data()
{
    QTest::addColumn<QByteArray>("tail");       // at the end of the big page
    QTest::addColumn<bool>("published");
    QTest::newRow("names nothing from outside") << QByteArray("<P>slut</P>") << true;
    QTest::newRow("names a file from outside") << QByteArray("<IMG SRC=\"../ute/bra bild.gif\">") << false;
    QTest::newRow("names it %-escaped, in other letter case")
        << QByteArray("<IMG SRC=\"../ute/BRA%20bild.GIF\">") << false;
}

// A page too big to be read whole is published as any file when its
// addresses need no change; one that names a file from outside fails, and
// says which page and the limit.
void TstPublishFiles::pagesOverTheRewriteLimit()
{
    QFETCH(QByteArray, tail);
    QFETCH(bool, published);
    QTemporaryDir dir;
    const QString site = dir.path() + u"/sajt"_s;
    writeTestFile(dir.path() + u"/ute/bra bild.gif"_s, "GIF89a bra");
    writeTestFile(site + u"/index.htm"_s, "<IMG SRC=\"../ute/bra bild.gif\"><A HREF=\"stor.htm\">stor</A>");
    const QString big = site + u"/stor.htm"_s;
    const qint64 size = kMaxReadBytes + 44 * MB;
    makeSparsePage(big, size, "<HTML><A HREF=\"index.htm\">tillbaka</A>", tail);
    const QString out = dir.path() + u"/ut"_s;
    QVERIFY(QDir().mkpath(out));
    const Publication::PublishResult r = Publication::publishFiles(
        {site + u"/index.htm"_s, big, dir.path() + u"/ute/bra bild.gif"_s}, out, site);
    QCOMPARE(QFileInfo::exists(out + u"/stor.htm"_s), published);
    if (published) {
        QVERIFY2(r.failures.isEmpty(), qPrintable(r.failures.value(0).reason));
        QVERIFY(sameSparseBytes(out + u"/stor.htm"_s, big));
    } else {
        QCOMPARE(r.failures.size(), 1);
        QCOMPARE(r.failures.first().source, big);
        QVERIFY2(r.failures.first().reason.contains(big), qPrintable(r.failures.first().reason));
        QVERIFY(r.failures.first().reason.contains(QString::number(kMaxReadBytes)));
        QVERIFY(r.failures.first().reason.contains(QString::number(size)));
    }
    // The page that needed its address changed leads to the copy.
    const std::optional<BrowserReading::StartTag> img =
        BrowserReading::readStartTag(QString::fromUtf8(content(out + u"/index.htm"_s)));
    QVERIFY(img);
    QCOMPARE(BrowserReading::resolvedFile(img->value(u"src"_s), out + u'/'),
             out + u'/' + r.outsideFolder + u"/bra bild.gif"_s);
}

void TstPublishFiles::avbrytIsHeardWhileAPageIsRewritten_data()
{
    QTest::addColumn<int>("stopAt");   // the question, once the page is begun, answered with Avbryt
    QTest::newRow("while it is read") << 1;
    QTest::newRow("while it is rewritten") << 2;
}

// Avbryt is heard while a page whose addresses change is read and
// rewritten: it stops there and the page is not put in place.
void TstPublishFiles::avbrytIsHeardWhileAPageIsRewritten()
{
    QFETCH(int, stopAt);
    QTemporaryDir dir;
    const QString site = dir.path() + u"/sajt"_s;
    writeTestFile(dir.path() + u"/ute/bra.gif"_s, "GIF89a bra");
    writeTestFile(site + u"/bild.gif"_s, "GIF89a");
    writeTestFile(site + u"/index.htm"_s, "<IMG SRC=\"../ute/bra.gif\"><IMG SRC=\"bild.gif\">");
    const QString out = dir.path() + u"/ut"_s;
    QVERIFY(QDir().mkpath(out));
    bool begun = false;
    int asked = 0;
    const Publication::PublishResult r = Publication::publishFiles(
        Publication::findSources({site + u"/index.htm"_s, site + u"/bild.gif"_s, dir.path() + u"/ute/bra.gif"_s},
                                 site),
        out,
        [&](const QString &source) {
            begun = begun || source.endsWith(u"index.htm"_s);
            return true;
        },
        Publication::Outside::Copy, [&] { return !begun || ++asked < stopAt; });
    QVERIFY(begun);
    QCOMPARE(asked, stopAt);
    QVERIFY(r.cancelled);
    QVERIFY(!QFileInfo::exists(out + u"/index.htm"_s));
    QCOMPARE(temporaries(out), QStringList());
}

void TstPublishFiles::leftOversOfAKilledPublicationGo_data()
{
    QTest::addColumn<QString>("leftOver");   // in the publication folder
    QTest::newRow("a folder nothing is published into") << u"gammal/.orbelune-abc123.tmp"_s;
    QTest::newRow("deep below") << u"a/b/c/.orbelune-x9.tmp"_s;
    QTest::newRow("the publication folder, its files all below") << u".orbelune-q.tmp"_s;
}

// What a killed publication left under the program's temporary names goes
// from every folder of the publication, not only from those written into;
// a folder behind a symbolic link is not the publication's and keeps its own.
void TstPublishFiles::leftOversOfAKilledPublicationGo()
{
    QFETCH(QString, leftOver);
    QTemporaryDir dir;
    const QString site = dir.path() + u"/sajt"_s;
    writeTestFile(site + u"/bilder/x.gif"_s, "GIF89a");
    const QString out = dir.path() + u"/ut"_s;
    writeTestFile(out + u'/' + leftOver, QByteArray(1000, 'x'));
    writeTestFile(dir.path() + u"/annat/.orbelune-l.tmp"_s, "not the publication's");
    QVERIFY(QFile::link(dir.path() + u"/annat"_s, out + u"/lank"_s));
    const Publication::PublishResult r = Publication::publishFiles({site + u"/bilder/x.gif"_s}, out, site);
    QVERIFY(r.failures.isEmpty());
    QCOMPARE(r.copied, 1);
    QVERIFY(!QFileInfo::exists(out + u'/' + leftOver));
    QVERIFY(QFileInfo::exists(dir.path() + u"/annat/.orbelune-l.tmp"_s));
    QVERIFY(!Publication::leftoverFiles(r, out).contains(leftOver));
}

void TstPublishFiles::whereAPublicationMayGo_data()
{
    QTest::addColumn<QString>("start");     // the start page, from the home folder ("app": the installation folder)
    QTest::addColumn<QString>("picture");   // a picture it names, from the home folder
    QTest::addColumn<QString>("name");      // of the publication
    QTest::addColumn<QString>("how");       // in the refusal; empty: it publishes
    QTest::newRow("a site in the home folder") << u"index.htm"_s << u"bilder/bild.gif"_s << u"namn"_s << QString();
    QTest::newRow("a page in the installation folder")
        << u"app/nerladdat via http.htm"_s << u"app/hamtad.gif"_s << u"hamtad"_s << QString();
    QTest::newRow("a new folder in the site's own folder")
        << u"app/publikationer/index.htm"_s << u"app/publikationer/bild.gif"_s << u"namn"_s << QString();
    QTest::newRow("the site's folder")
        << u"app/publikationer/namn/index.htm"_s << u"app/publikationer/namn/bild.gif"_s << u"namn"_s
        << u"är webbplatsens egen mapp"_s;
    QTest::newRow("a folder holding the site")
        << u"app/publikationer/namn/sajt/index.htm"_s << u"app/publikationer/namn/sajt/bild.gif"_s << u"namn"_s
        << u"innehåller webbplatsens mapp"_s;
    QTest::newRow("a picture's folder")
        << u"sajt/index.htm"_s << u"app/publikationer/namn/bild.gif"_s << u"namn"_s << u"är mappen"_s;
    QTest::newRow("a folder holding a picture's folder")
        << u"sajt/index.htm"_s << u"app/publikationer/namn/djup/bild.gif"_s << u"namn"_s << u"innehåller mappen"_s;
    QTest::newRow("a new folder in a picture's folder")
        << u"sajt/index.htm"_s << u"app/publikationer/bild.gif"_s << u"namn"_s << QString();
    QTest::newRow("sajt2 beside the site sajt")
        << u"app/publikationer/sajt/index.htm"_s << u"app/publikationer/sajt/bild.gif"_s << u"sajt2"_s << QString();
    QTest::newRow("sajt beside the site sajt2")
        << u"app/publikationer/sajt2/index.htm"_s << u"app/publikationer/sajt2/bild.gif"_s << u"sajt"_s << QString();
    QTest::newRow("sajt beside a picture's folder sajt2")
        << u"index.htm"_s << u"app/publikationer/sajt2/bild.gif"_s << u"sajt"_s << QString();
}

// Through the window: a site kept in the home folder (which holds the
// installation folder), or a page in the installation folder, publishes
// under a new name; a name that would write over, into or through what the
// publication reads is refused before any question, and another is asked for.
void TstPublishFiles::whereAPublicationMayGo()
{
    QFETCH(QString, start);
    QFETCH(QString, picture);
    QFETCH(QString, name);
    QFETCH(QString, how);
    TestEnv env;
    const QString home = env.root();
    const QString page = home + u'/' + start;
    const QString pic = home + u'/' + picture;
    const QString site = QFileInfo(page).path();
    const QString address = QDir(site).relativeFilePath(pic);
    const QString text = u"<HTML><IMG SRC=\""_s + address + u"\"></HTML>"_s;
    writeTestFile(page, text.toUtf8());
    writeTestFile(pic, "GIF89a");
    const QString publications = env.appPath() + u"/publikationer"_s;
    const QString folder = publications + u'/' + name;
    const bool outside = !Publication::isInside(pic, site);
    const QStringList before = snapshot(publications);

    ExportList *w = ExportList::instance();
    QPointer<ExportList> guard(w);
    QVERIFY(w->runCollection(page, text));
    env.prompts->expectInput(u"Ange namn"_s, name);
    if (!how.isEmpty()) {
        env.prompts->expect(u"Publikationskatalogen "_s + folder, Answer::OK, u"Publikationen kan inte sparas"_s);
        env.prompts->expectInput(u"Ange namn"_s, QString());
    } else if (outside) {
        env.prompts->expect(u"ligger utanför webbplatsens mapp"_s, Answer::Yes, u"Filer utanför webbplatsens mapp"_s);
    }
    env.modal->driver = [](QDialog *d) { d->accept(); };
    w->Command2->click();
    QVERIFY(env.prompts->allUsed());
    if (!how.isEmpty()) {
        const QString refusal = env.prompts->shown.first().text;
        QVERIFY2(refusal.contains(how), qPrintable(refusal));
        QCOMPARE(snapshot(publications), before);
        QVERIFY(guard);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return;
    }
    // A picture from outside is published in a folder of its own, and the page leads there.
    QString publishedText = text;
    if (outside)
        publishedText.replace(address, u"extern/bild.gif"_s);
    QCOMPARE(content(folder + u'/' + QFileInfo(page).fileName()), publishedText.toUtf8());
    const QString published = outside ? folder + u"/extern/bild.gif"_s : folder + u'/' + address;
    QCOMPARE(content(published), QByteArray("GIF89a"));
    QCOMPARE(content(pic), QByteArray("GIF89a"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!ExportList::isLoaded());
}

void TstPublishFiles::pageOverTheReadLimitIsTold_data()
{
    QTest::addColumn<bool>("logging");
    QTest::newRow("with the log") << true;
    QTest::newRow("without the log") << false;
}

// A page too big to be read whole is published, but neither the files
// only it names nor its addresses can be looked at: the result says so,
// naming the page and the limit, and does not call the publication ok.
void TstPublishFiles::pageOverTheReadLimitIsTold()
{
    QFETCH(bool, logging);
    TestEnv env;
    QTemporaryDir dir;
    const QString site = dir.path() + u"/sajt"_s;
    const QString index = site + u"/index.htm"_s;
    const QByteArray text = "<A HREF=\"stor.htm\">stor</A><IMG SRC=\"bild.gif\">";
    writeTestFile(index, text);
    writeTestFile(site + u"/bild.gif"_s, "GIF89a");
    writeTestFile(site + u"/bara-stor.gif"_s, "GIF89a stor");
    const QString big = site + u"/stor.htm"_s;
    makeSparsePage(big, kMaxReadBytes + MB, "<HTML><IMG SRC=\"bara-stor.gif\">", "</HTML>");

    ExportList *w = ExportList::instance();
    QVERIFY(w->runCollection(index, QString::fromUtf8(text)));
    QCOMPARE(ExportList::paths(w->List2), QStringList{site + u"/bild.gif"_s});
    w->DoLogg->setChecked(logging);
    env.prompts->expectInput(u"Ange namn"_s, u"Stor"_s);
    QString log;
    env.modal->driver = [&log](QDialog *d) {
        if (auto *g = qobject_cast<GlobalMessages *>(d))
            log = g->Text1->toPlainText();
        d->accept();
    };
    w->Command2->click();
    QVERIFY(env.prompts->allUsed());
    const QString folder = env.appPath() + u"/publikationer/Stor"_s;
    const QStringList lines = log.split(u'\n');
    QVERIFY2(lines.contains(u"Sidan "_s + big + u" är större än 256 MB och lästes inte: filer som bara den nämner kan "
                                                "saknas i publikationen, och adresserna i den har inte kontrollerats."_s),
             qPrintable(log));
    QVERIFY2(!lines.contains(u"Publikation utfördes ok!"_s), qPrintable(log));
    QVERIFY2(lines.contains(u"3 filer kopierades till publikationskatalogen "_s + folder + u'.'), qPrintable(log));
    QVERIFY2(lines.contains(u"1 sida lästes inte, eftersom den är för stor."_s), qPrintable(log));
    QVERIFY(sameSparseBytes(folder + u"/stor.htm"_s, big));
}

// Ja to replacing a publication of the same name: the new one takes its
// place whole, nothing of the old one stays in it (not a page the site no
// longer has, nor a file the user put there), and the old one goes to the
// trash, whole, never deleted. Nothing of the program's is left beside it.
void TstPublishFiles::publishingAgainReplacesThePublicationWhole()
{
    TestEnv env;
    env.trash->keepIn = env.root() + u"/papperskorg"_s;
    QTemporaryDir dir;
    const QString site = dir.path() + u"/sajt"_s;
    const QString index = site + u"/index.htm"_s;
    QByteArray text = "<A HREF=\"sidor/om.htm\">Om</A><IMG SRC=\"bild.gif\">";
    writeTestFile(index, text);
    writeTestFile(site + u"/bild.gif"_s, "GIF89a");
    writeTestFile(site + u"/sidor/om.htm"_s, "<P>om</P>");
    const QString publications = env.appPath() + u"/publikationer"_s;
    const QString folder = publications + u"/Sajt"_s;

    const auto publish = [&](bool again) {
        ExportList *w = ExportList::instance();
        QString log;
        if (!w->runCollection(index, QString::fromUtf8(text)))
            return log;
        w->DoLogg->setChecked(true);
        env.prompts->expectInput(u"Ange namn"_s, u"Sajt"_s);
        if (again)
            env.prompts->expect(u"] finns redan sparad "_s, Answer::Yes, u"Skriv över katalog"_s);
        env.modal->driver = [&log](QDialog *d) {
            if (auto *g = qobject_cast<GlobalMessages *>(d))
                log = g->Text1->toPlainText();
            d->accept();
        };
        w->Command2->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return log;
    };
    QVERIFY(publish(false).contains(u"Publikation utfördes ok!"_s));
    QVERIFY(QFileInfo::exists(folder + u"/sidor/om.htm"_s));
    writeTestFile(folder + u"/egen.txt"_s, "the user's own");
    const QStringList old = snapshot(folder);

    text = "<IMG SRC=\"bild.gif\">";
    writeTestFile(index, text);
    const QString again = publish(true);
    QVERIFY(env.prompts->allUsed());
    QVERIFY2(again.contains(u"Publikation utfördes ok!"_s), qPrintable(again));
    QVERIFY2(again.contains(u"2 filer kopierades till publikationskatalogen "_s + folder + u'.'), qPrintable(again));
    QVERIFY2(!again.contains(u"Filer i publikationskatalogen"_s), qPrintable(again));
    QStringList now = snapshot(folder);
    QCOMPARE(now.size(), 2);
    QVERIFY(now.at(0).startsWith(u"/bild.gif "_s));
    QVERIFY(now.at(1).startsWith(u"/index.htm "_s));
    QCOMPARE(content(folder + u"/index.htm"_s), text);
    // The old publication is in the trash as it was, listed under its own
    // name and place, where putting it back puts it.
    QCOMPARE(env.trash->trashed.size(), 1);
    QCOMPARE(env.trash->shownAs, QStringList{folder});
    QCOMPARE(env.trash->kept(0), env.trash->keepIn + u"/Sajt"_s);
    QCOMPARE(snapshot(env.trash->kept(0)), old);
    QCOMPARE(QDir(publications).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{u"Sajt"_s});
}

void TstPublishFiles::leftOversOfACutOffReplacementAreSwept_data()
{
    QTest::addColumn<QString>("leftOver");      // beside the publication "Sajt"
    QTest::addColumn<bool>("recorded");         // whether the replacement's record stands beside it
    QTest::addColumn<QString>("leftHolds");     // which publication it holds: "ny" or "gammal"
    QTest::addColumn<QString>("sajtBefore");    // what "Sajt" holds; empty: it is not there
    QTest::addColumn<QString>("sajtAfter");
    QTest::addColumn<bool>("trashed");          // whether the left-over went to the trash
    QTest::newRow("a new one half written")
        << u".orbelune-ny-a1b2c3-Sajt"_s << true << u"ny"_s << u"gammal"_s << u"gammal"_s << false;
    QTest::newRow("a new one written whole, not yet in place")
        << u".orbelune-klar-a1b2c3-Sajt"_s << true << u"ny"_s << u"gammal"_s << u"gammal"_s << true;
    QTest::newRow("the old one, swapped out")
        << u".orbelune-klar-a1b2c3-Sajt"_s << true << u"gammal"_s << u"ny"_s << u"ny"_s << true;
    QTest::newRow("a new one whole, the old one moved away")
        << u".orbelune-klar-a1b2c3-Sajt"_s << true << u"ny"_s << QString() << u"ny"_s << false;
    QTest::newRow("the old one on its way out")
        << u".orbelune-gammal-a1b2c3-Sajt"_s << true << u"gammal"_s << u"ny"_s << u"ny"_s << true;
    QTest::newRow("the old one moved away, the new one never in place")
        << u".orbelune-gammal-a1b2c3-Sajt"_s << true << u"gammal"_s << QString() << u"gammal"_s << false;
    // Not recorded: a folder the user put back from the trash (as earlier
    // versions named it there), or made. It is the user's and stays.
    QTest::newRow("put back, of a new one's name")
        << u".orbelune-ny-a1b2c3-Sajt"_s << false << u"ny"_s << u"gammal"_s << u"gammal"_s << false;
    QTest::newRow("put back, of a whole one's name")
        << u".orbelune-klar-a1b2c3-Sajt"_s << false << u"gammal"_s << u"ny"_s << u"ny"_s << false;
    QTest::newRow("put back, of a whole one's name, nothing in place")
        << u".orbelune-klar-a1b2c3-Sajt"_s << false << u"gammal"_s << QString() << QString() << false;
    QTest::newRow("put back, of an old one's name")
        << u".orbelune-gammal-a1b2c3-Sajt"_s << false << u"gammal"_s << u"ny"_s << u"ny"_s << false;
}

// What a replacement cut off at any moment left beside the publication goes
// at the next publication: a half-written new one is removed, a whole one
// goes to the trash under the publication's own name and place, or into the
// place a cut-off replacement left empty, and the replacement's record goes
// with the last of them. Only what a replacement recorded is touched: a
// folder of the program's names without the record stays. The publication
// under the name stays whole, other publications are not touched, and a
// name of the program's own is not taken for a publication.
void TstPublishFiles::leftOversOfACutOffReplacementAreSwept()
{
    QFETCH(QString, leftOver);
    QFETCH(bool, recorded);
    QFETCH(QString, leftHolds);
    QFETCH(QString, sajtBefore);
    QFETCH(QString, sajtAfter);
    QFETCH(bool, trashed);
    TestEnv env;
    env.trash->keepIn = env.root() + u"/papperskorg"_s;
    const QString publications = env.appPath() + u"/publikationer"_s;
    writeTestFile(publications + u'/' + leftOver + u"/index.htm"_s, leftHolds.toUtf8());
    const QString record = publications + u"/.orbelune-ersattning-a1b2c3-Sajt"_s;
    if (recorded)
        writeTestFile(record, QByteArray());
    if (!sajtBefore.isEmpty())
        writeTestFile(publications + u"/Sajt/index.htm"_s, sajtBefore.toUtf8());
    writeTestFile(publications + u"/Annan/index.htm"_s, "annan");
    writeTestFile(publications + u"/.dold/index.htm"_s, "dold");

    const QString start = env.root() + u"/sajt/start.htm"_s;
    writeTestFile(start, "x");
    ExportList *w = ExportList::instance();
    QVERIFY(w->runCollection(start, QString()));
    env.prompts->expectInput(u"Ange namn"_s, u".orbelune-ny-a1b2c3-Sajt"_s);
    env.prompts->expect(u"använder programmet självt"_s, Answer::OK, u"Fel"_s);
    env.prompts->expectInput(u"Ange namn"_s, QString());
    w->Command2->click();
    QVERIFY(env.prompts->allUsed());

    QCOMPARE(content(publications + u"/Sajt/index.htm"_s), sajtAfter.toUtf8());
    QCOMPARE(content(publications + u"/Annan/index.htm"_s), QByteArray("annan"));
    QStringList left{u".dold"_s, u"Annan"_s};
    if (!sajtAfter.isEmpty())
        left << u"Sajt"_s;
    if (!recorded) {
        left << leftOver;
        QCOMPARE(content(publications + u'/' + leftOver + u"/index.htm"_s), leftHolds.toUtf8());
    }
    left.sort();
    QStringList entries =
        QDir(publications).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    entries.sort();
    QCOMPARE(entries, left);
    QCOMPARE(env.trash->trashed, trashed ? QStringList{publications + u'/' + leftOver} : QStringList());
    if (trashed) {
        QCOMPARE(env.trash->shownAs, QStringList{publications + u"/Sajt"_s});
        QCOMPARE(content(env.trash->keepIn + u"/Sajt/index.htm"_s), leftHolds.toUtf8());
    }
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Symbolic links back into the site ("x" leading to "."), five of them in a
// site of ten pages whose every page names each: an address through such a
// link is listed with the files its page names, not followed, so the walk
// ends with a few files per link instead of thousands, and publishing them
// ends too.
void TstPublishFiles::folderLinksBackIntoTheSiteEnd()
{
    QTemporaryDir dir;
    const QString site = dir.path() + u"/sajt"_s;
    QByteArray links;
    for (int k = 1; k <= 5; ++k)
        links += "<A HREF=\"x" + QByteArray::number(k) + "/index.htm\">x</A>";
    for (int p = 1; p <= 9; ++p)
        links += "<A HREF=\"sida" + QByteArray::number(p) + ".htm\">s</A>";
    const QByteArray text = "<IMG SRC=\"bild.gif\">" + links;
    writeTestFile(site + u"/index.htm"_s, text);
    for (int p = 1; p <= 9; ++p)
        writeTestFile(site + u"/sida%1.htm"_s.arg(p), text);
    writeTestFile(site + u"/bild.gif"_s, "GIF89a");
    for (int k = 1; k <= 5; ++k)
        QVERIFY(QFile::link(u"."_s, site + u"/x%1"_s.arg(k)));

    Publication::Collector c(site);
    QVERIFY(c.ScanDocLinks(site + u"/index.htm"_s, QString::fromUtf8(text)));
    const QStringList documents = c.entries(ListKind::Documents);
    // The ten pages where they are; through each link the page it names,
    // with the picture and the 14 pages that page names, and no further.
    QCOMPARE(documents.size(), 10 + 5 * (1 + 14));
    QCOMPARE(c.entries(ListKind::Pictures).size(), 1 + 5);
    for (const QString &d : documents)
        QVERIFY2(QDir(site).relativeFilePath(d).count(u'/') <= 2, qPrintable(d));
    QVERIFY(documents.contains(site + u"/x3/index.htm"_s));
    QVERIFY(documents.contains(site + u"/x3/sida7.htm"_s));
    QVERIFY(documents.contains(site + u"/x3/x2/index.htm"_s));

    const QString out = dir.path() + u"/ut"_s;
    QVERIFY(QDir().mkpath(out));
    const Publication::PublishResult r =
        Publication::publishFiles(allEntries(c), out, site);
    QVERIFY(r.failures.isEmpty());
    QCOMPARE(r.copied, 85 + 6);
}

QTEST_MAIN(TstPublishFiles)
#include "tst_PublishFiles.moc"
