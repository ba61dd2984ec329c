#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/Launcher.h"
#include "platform/ProgramWatch.h"
#include "support/DesktopOpener.h"

using namespace Qt::StringLiterals;
using Ending = FakeDesktopOpener::Ending;

// Programs are found by name on the search path, the one place the program
// asks the machine what is installed.
class TestLauncher : public QObject {
    Q_OBJECT

    QTemporaryDir m_bin;
    QByteArray m_oldPath;

    void make(const QString &name, bool runnable)
    {
        QFile f(m_bin.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
        if (runnable)
            p |= QFile::ExeOwner;
        QVERIFY(f.setPermissions(p));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_bin.isValid());
        make(u"kate"_s, true);
        make(u"gedit"_s, true);
        make(u"leafpad"_s, false);
        m_oldPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(m_bin.path()));
    }
    void cleanupTestCase() { qputenv("PATH", m_oldPath); }

    // A watched start tells how the program ended: well, with a failure
    // code, or not started at all. Scripts of the test's own stand for them.
    void watchedStart_data()
    {
        QTest::addColumn<QByteArray>("script");   // empty: no such program
        QTest::addColumn<bool>("started");
        QTest::addColumn<bool>("ok");
        QTest::newRow("ends well") << QByteArray("#!/bin/sh\nexit 0\n") << true << true;
        QTest::newRow("ends at once with a failure") << QByteArray("#!/bin/sh\nexit 1\n") << true << false;
        QTest::newRow("killed") << QByteArray("#!/bin/sh\nkill -9 $$\n") << true << false;
        QTest::newRow("not there") << QByteArray() << false << false;
    }
    void watchedStart()
    {
        QFETCH(QByteArray, script);
        QFETCH(bool, started);
        QFETCH(bool, ok);
        const QString path = m_bin.filePath(u"webblasare"_s);
        QFile::remove(path);
        if (!script.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(script);
            f.close();
            QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        QtWatchingLauncher launcher;
        int ends = 0;
        bool endedWell = false;
        QCOMPARE(launcher.startWatched(path, {u"sida.htm"_s}, [&](bool good) {
            ++ends;
            endedWell = good;
        }),
                 started);
        if (started) {
            QTRY_COMPARE_WITH_TIMEOUT(ends, 1, 60000);
            QCOMPARE(endedWell, ok);
        }
        QTest::qWait(10);
        QCOMPARE(ends, started ? 1 : 0);
    }

    void findProgram_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        QTest::newRow("installed") << u"kate"_s << true;
        QTest::newRow("not installed") << u"mousepad"_s << false;
        QTest::newRow("a file that cannot run") << u"leafpad"_s << false;
        QTest::newRow("no name") << QString() << false;
    }
    void findProgram()
    {
        QFETCH(QString, name);
        QFETCH(bool, found);
        QtLauncher launcher;
        QCOMPARE(launcher.findProgram(name), found ? m_bin.filePath(name) : QString());
    }

    // The order of the names decides, not the order on the search path.
    void firstOfSeveral_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("found");
        QTest::newRow("first installed") << QStringList{u"gedit"_s, u"kate"_s} << u"gedit"_s;
        QTest::newRow("other order") << QStringList{u"kate"_s, u"gedit"_s} << u"kate"_s;
        QTest::newRow("missing ones passed over") << QStringList{u"mousepad"_s, u"leafpad"_s, u"kate"_s}
                                                  << u"kate"_s;
        QTest::newRow("none installed") << QStringList{u"mousepad"_s, u"leafpad"_s} << QString();
        QTest::newRow("no names") << QStringList() << QString();
    }
    void firstOfSeveral()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, found);
        QtLauncher launcher;
        QCOMPARE(launcher.findFirstProgram(names), found.isEmpty() ? QString() : m_bin.filePath(found));
    }

    // The desktop's opener runs as a process of our own whose end is
    // watched: its exit code says whether anything opened. The answer comes
    // from the event loop, never while the caller waits.
    void openWithTheDesktop_data()
    {
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<QUrl>("address");
        QTest::addColumn<bool>("opened");
        const QUrl file = QUrl::fromLocalFile(u"/tmp/Mina sidor/a \"b\"; c & d $(e) å.htm"_s);
        const QUrl web(u"http://www.example.se/sök?a=1&b=2;c"_s);
        QTest::newRow("a program took the file") << Ending::Opens << file << true;
        QTest::newRow("a program took the address") << Ending::Opens << web << true;
        QTest::newRow("no program for it") << Ending::FindsNoProgram << file << false;
        QTest::newRow("the opener was killed") << Ending::IsKilled << web << false;
        QTest::newRow("no opener on the desktop") << Ending::NotInstalled << file << false;
    }
    void openWithTheDesktop()
    {
        QFETCH(Ending, ending);
        QFETCH(QUrl, address);
        QFETCH(bool, opened);
        FakeDesktopOpener opener(ending);
        QtLauncher launcher;
        QList<bool> answers;
        launcher.openWithDesktop(address, [&answers](bool o) { answers << o; });
        QVERIFY(answers.isEmpty());
        while (answers.isEmpty())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
        QCOMPARE(answers, QList<bool>{opened});
        // One argument, the address encoded, whatever it holds: no shell
        // splits it, and it never reads as an option.
        if (ending != Ending::NotInstalled)
            QCOMPARE(opener.arguments(), QStringList{QString::fromLatin1(address.toEncoded())});
    }
};

QTEST_MAIN(TestLauncher)
#include "tst_Launcher.moc"
