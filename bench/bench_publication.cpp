// Gathering the publication of a site of 2,000 pages and 5,000 pictures in
// the publication list window: the total time, and the longest stretch in
// which the window got no turn of the event loop (it must stay a moment).
// Then a site whose one style sheet of some 50 MB names 1.2 million missing
// pictures: the collection alone, and collection and publishing (with the
// result log) in the window, each with the process's peak memory. And
// sites whose files share one folder (1,500 and 6,000 pictures, 20,000
// style sheets), collected, copied and checked: the time must grow with
// the number of files, not their square. Run each of those alone to see
// its own peak, or one row alone:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_publication oneFolder:"6000 pictures"
//   QT_QPA_PLATFORM=offscreen build/bench/bench_publication bigSheetCollector
//   QT_QPA_PLATFORM=offscreen build/bench/bench_publication bigSheetWindow
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/info/StatusWindows.h"
#include "platform/AppPaths.h"
#include "platform/Modal.h"
#include "platform/Services.h"
#include "sitetools/ExportList.h"
#include "sitetools/PublicationCollector.h"
#include "sitetools/Publisher.h"

namespace {

constexpr int Pages = 2000;
constexpr int Pictures = 5000;
constexpr int SheetAddresses = 1200000;

// Nothing may wait for a user here: a message box is printed and answered OK.
class NoPrompts : public Prompts {
public:
    int messageBox(const MessageRequest &r) override
    {
        qWarning("message box: %s", qPrintable(r.text));
        return Answer::OK;
    }
    QString inputBox(const QString &, const QString &, const QString &) override { return name; }
    QString name;
};

// The result log is not waited for: its size is noted and it is closed.
class NoModal : public ModalRunner {
public:
    int exec(QDialog *dialog) override
    {
        if (auto *g = qobject_cast<GlobalMessages *>(dialog))
            lines = g->Text1->blockCount();
        return QDialog::Rejected;
    }
    int lines = 0;
};

// The process's peak resident memory in MB.
qint64 peakMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() / 1024;
    return -1;
}

// Watches the event loop while work runs: a timer that should fire every
// few milliseconds notes the longest stretch without a turn, and names the
// long ones by what the scan line said before and after them.
class EventTurns {
public:
    explicit EventTurns(const QLabel *line = nullptr) : m_line(line)
    {
        m_tick.setInterval(2);
        QObject::connect(&m_tick, &QTimer::timeout, [this] { turn(); });
        m_since.start();
        m_tick.start();
        m_before = text();
    }
    // Ends the watch; the longest stretch in ms.
    qint64 stop()
    {
        turn();
        m_tick.stop();
        return m_longest;
    }
    int turns() const { return m_turns; }

private:
    QString text() const { return m_line ? m_line->text().left(60) : QString(); }
    void turn()
    {
        const qint64 gap = m_since.restart();
        ++m_turns;
        const QString now = text();
        if (gap > 200)
            qInfo("  %lld ms without a turn, from \"%s\" to \"%s\"", gap, qPrintable(m_before), qPrintable(now));
        m_longest = std::max(m_longest, gap);
        m_before = now;
    }
    QPointer<const QLabel> m_line;
    QTimer m_tick;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
    int m_turns = 0;
    QString m_before;
};

void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// Pages in 20 folders, each linking to the next page, to a page in another
// folder through "../", and back to the start; each names a few of the
// pictures, which lie in 10 folders of their own.
QString makeSite(const QString &root)
{
    for (int d = 0; d < 20; ++d)
        QDir().mkpath(root + QStringLiteral("/del%1").arg(d));
    for (int d = 0; d < 10; ++d)
        QDir().mkpath(root + QStringLiteral("/bilder/b%1").arg(d));
    const auto page = [](int i) { return QStringLiteral("del%1/sida%2.htm").arg(i % 20).arg(i); };
    for (int i = 0; i < Pages; ++i) {
        QByteArray html = "<HTML><HEAD><TITLE>Sida</TITLE></HEAD><BODY BGCOLOR=\"#FFFFFF\">\r\n";
        html += "<A HREF=\"../" + page((i + 1) % Pages).toUtf8() + "\">n\xe4sta</A>\r\n";
        html += "<A HREF=\"../" + page((i * 7 + 3) % Pages).toUtf8() + "#mitt\">hopp</A>\r\n";
        html += "<A HREF=\"../index.htm\">start</A> <A HREF=\"http://example.com/\">ute</A>\r\n";
        for (int k = 0; k < 3; ++k) {
            const int pic = (i * 3 + k) % Pictures;
            html += "<IMG ALIGN=\"left\" SRC=\"../bilder/b" + QByteArray::number(pic % 10) + "/bild" +
                    QByteArray::number(pic) + ".gif\" WIDTH=\"10\" HEIGHT=\"10\">\r\n";
        }
        for (int k = 0; k < 40; ++k)
            html += "<P>Text med <B>fet</B> och <I>kursiv</I> stil, rad " + QByteArray::number(k) + ".</P>\r\n";
        html += "</BODY></HTML>\r\n";
        put(root + QLatin1Char('/') + page(i), html);
    }
    for (int p = 0; p < Pictures; ++p)
        put(root + QStringLiteral("/bilder/b%1/bild%2.gif").arg(p % 10).arg(p), "GIF89a");
    QByteArray index = "<HTML><BODY><A HREF=\"" + page(0).toUtf8() + "\">in</A>\r\n";
    put(root + QStringLiteral("/index.htm"), index);
    return root + QStringLiteral("/index.htm");
}

// A start page and its one style sheet naming SheetAddresses pictures that
// are not there, one rule a line.
QString makeBigSheetSite(const QString &root)
{
    QDir().mkpath(root + QStringLiteral("/stil"));
    QByteArray css;
    css.reserve(qsizetype(SheetAddresses) * 44);
    for (int i = 0; i < SheetAddresses; ++i)
        css += ".k" + QByteArray::number(i) + "{background:url(img/m" + QByteArray::number(i) + ".png)}\n";
    put(root + QStringLiteral("/stil/stor.css"), css);
    put(root + QStringLiteral("/index.htm"),
        "<HTML><HEAD><LINK REL=\"stylesheet\" HREF=\"stil/stor.css\"></HEAD><BODY>Stor</BODY></HTML>\r\n");
    qInfo("style sheet of %.1f MB naming %d missing pictures", double(css.size()) / 1e6, SheetAddresses);
    return root + QStringLiteral("/index.htm");
}

// A start page naming count pictures ("<IMG>") or style sheets ("<LINK>"),
// all in one folder.
QString makeOneFolderSite(const QString &root, int count, bool sheets)
{
    const QString folder = root + (sheets ? QStringLiteral("/stil") : QStringLiteral("/bilder"));
    QDir().mkpath(folder);
    QByteArray html = "<HTML><HEAD>\r\n";
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i);
        if (sheets) {
            html += "<LINK REL=\"stylesheet\" HREF=\"stil/s" + n + ".css\">\r\n";
            put(folder + QStringLiteral("/s%1.css").arg(i), ".k" + n + " { color: red }\n");
        } else {
            html += "<IMG SRC=\"bilder/b" + n + ".gif\" WIDTH=\"10\" HEIGHT=\"10\">\r\n";
            put(folder + QStringLiteral("/b%1.gif").arg(i), "GIF89a");
        }
    }
    html += "</HEAD><BODY>En mapp</BODY></HTML>\r\n";
    put(root + QStringLiteral("/index.htm"), html);
    return root + QStringLiteral("/index.htm");
}

} // namespace

class BenchPublication : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_index;
    NoPrompts *m_prompts = nullptr;
    NoModal *m_modal = nullptr;

    QHash<QString, qint64> m_oneFolderMs;

    QString bigSheetSite()
    {
        const QString root = m_dir.path() + QStringLiteral("/stor");
        if (!QFileInfo::exists(root + QStringLiteral("/index.htm")))
            makeBigSheetSite(root);
        return root + QStringLiteral("/index.htm");
    }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("ORBELUNE_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/app")));
        QDir().mkpath(m_dir.path() + QStringLiteral("/app/sys"));
        QFile::copy(AppPaths::shippedDir() + QStringLiteral("/sys/findfile.gif"),
                    m_dir.path() + QStringLiteral("/app/sys/findfile.gif"));
        auto prompts = std::make_unique<NoPrompts>();
        m_prompts = prompts.get();
        Services::setPrompts(std::move(prompts));
        auto modal = std::make_unique<NoModal>();
        m_modal = modal.get();
        Services::setModal(std::move(modal));
        QElapsedTimer t;
        t.start();
        m_index = makeSite(m_dir.path() + QStringLiteral("/webb"));
        qInfo("site of %d pages and %d pictures made in %lld ms", Pages, Pictures, t.elapsed());
    }

    // The collection alone, without a window.
    void collector()
    {
        QFile f(m_index);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(f.readAll());
        QElapsedTimer t;
        t.start();
        Publication::Collector c(m_dir.path() + QStringLiteral("/webb"));
        QVERIFY(c.ScanDocLinks(m_index, text));
        qInfo("collector: %lld ms, %d documents, %d pictures", t.elapsed(), c.count(Publication::ListKind::Documents),
              c.count(Publication::ListKind::Pictures));
        QCOMPARE(c.count(Publication::ListKind::Documents), Pages + 1);
        QCOMPARE(c.count(Publication::ListKind::Pictures), Pictures);
    }

    // In the window: the lists fill as it goes, and the event loop gets its turns.
    void window()
    {
        QFile f(m_index);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(f.readAll());
        ExportList *w = ExportList::instance();
        QElapsedTimer t;
        t.start();
        EventTurns turns(w->Label5);
        QVERIFY(w->runCollection(m_index, text));
        const qint64 longest = turns.stop();
        qInfo("window: %lld ms in all, %d event-loop turns, longest wait %lld ms", t.elapsed(), turns.turns(),
              longest);
        qInfo("lists: %d documents, %d pictures", w->List1->count(), w->List2->count());
        QCOMPARE(w->List1->count(), Pages + 1);
        QCOMPARE(w->List2->count(), Pictures);
        ExportList::destroyInstance();
    }

    void oneFolder_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("sheets");
        QTest::newRow("1500 pictures") << 1500 << false;
        QTest::newRow("6000 pictures") << 6000 << false;
        QTest::newRow("20000 style sheets") << 20000 << true;
    }

    // Collected, copied into a new publication folder and checked, as the
    // window does it, then copied again over that publication.
    void oneFolder()
    {
        QFETCH(int, count);
        QFETCH(bool, sheets);
        const QString root = m_dir.path() + QStringLiteral("/enmapp%1").arg(count);
        const QString index = makeOneFolderSite(root + QStringLiteral("/webb"), count, sheets);
        QFile f(index);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(f.readAll());
        QElapsedTimer all, t;
        all.start();
        t.start();
        Publication::Collector c(QFileInfo(index).path());
        QVERIFY(c.ScanDocLinks(index, text));
        const qint64 collected = t.restart();
        QStringList sources = c.entries(Publication::ListKind::Documents);
        sources << c.entries(Publication::ListKind::Pictures);
        const Publication::Sources found = Publication::findSources(sources, c.siteFolder());
        const QString out = root + QStringLiteral("/ut");
        QVERIFY(QDir().mkpath(out));
        const Publication::PublishResult result = Publication::publishFiles(found, out);
        const qint64 copied = t.restart();
        const QList<Publication::AddressProblem> problems = Publication::checkPublishedPages(result, out, result.base);
        const qint64 checked = t.restart();
        const qint64 total = all.elapsed();
        QCOMPARE(result.copied, count + 1);
        QVERIFY(problems.isEmpty());
        const Publication::PublishResult again = Publication::publishFiles(found, out);
        const qint64 recopied = t.elapsed();
        QCOMPARE(again.copied, count + 1);
        qInfo("one folder, %d %s: %lld ms in all (collected %lld, copied %lld, checked %lld); copied again over "
              "it in %lld ms",
              count, sheets ? "style sheets" : "pictures", total, collected, copied, checked, recopied);
        m_oneFolderMs.insert(QString::fromLatin1(QTest::currentDataTag()), total);
        if (count == 6000 && m_oneFolderMs.contains(QStringLiteral("1500 pictures")))
            qInfo("  6000 / 1500 pictures: time ratio %.1f (4 is linear)",
                  double(total) / double(std::max<qint64>(1, m_oneFolderMs.value(QStringLiteral("1500 pictures")))));
    }

    // The 50 MB style sheet, gathered without a window.
    void bigSheetCollector()
    {
        const QString index = bigSheetSite();
        QElapsedTimer t;
        t.start();
        Publication::Collector c(QFileInfo(index).path());
        QVERIFY(c.ScanDocLinks(index, QStringLiteral("<LINK REL=\"stylesheet\" HREF=\"stil/stor.css\">")));
        qInfo("big sheet, collector: %lld ms, %d documents, %d pictures, peak %lld MB", t.elapsed(),
              c.count(Publication::ListKind::Documents), c.count(Publication::ListKind::Pictures), peakMb());
        QCOMPARE(c.count(Publication::ListKind::Pictures), SheetAddresses);
    }

    // The 50 MB style sheet in the window: gathered, then published with
    // the result log on. A tick every 10 s tells how far the copying is.
    void bigSheetWindow()
    {
        const QString index = bigSheetSite();
        ExportList *w = ExportList::instance();
        QElapsedTimer t;
        t.start();
        QTimer tick;
        tick.setInterval(10000);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            qInfo("  %lld s: %d listed pictures, %d files counted as copied, peak %lld MB", t.elapsed() / 1000,
                  w->List2->count(), w->CopiedCount, peakMb());
        });
        tick.start();
        auto turns = std::make_unique<EventTurns>(w->Label5);
        QVERIFY(w->runCollection(index, QStringLiteral("<LINK REL=\"stylesheet\" HREF=\"stil/stor.css\">")));
        qint64 longest = turns->stop();
        qInfo("big sheet, window collection: %lld ms, %d pictures listed, longest wait %lld ms, peak %lld MB",
              t.elapsed(), w->List2->count(), longest, peakMb());
        QCOMPARE(w->List2->count(), SheetAddresses);
        w->DoLogg->setChecked(true);
        m_prompts->name = QStringLiteral("Stor");
        qint64 firstCopy = -1;
        QTimer copying;
        copying.setInterval(2);
        QObject::connect(&copying, &QTimer::timeout, [&] {
            if (firstCopy < 0 && w->CopiedCount > 0)
                firstCopy = t.elapsed();
        });
        copying.start();
        t.restart();
        turns = std::make_unique<EventTurns>(w->Label5);
        w->Command2->click();
        longest = turns->stop();
        copying.stop();
        tick.stop();
        qInfo("big sheet, publishing with the log: %lld ms (first copy after %lld ms), %d log lines, longest wait "
              "%lld ms, peak %lld MB",
              t.elapsed(), firstCopy, m_modal->lines, longest, peakMb());
        ExportList::destroyInstance();
        GlobalMessages::destroyInstance();
    }
};

QTEST_MAIN(BenchPublication)
#include "bench_publication.moc"
