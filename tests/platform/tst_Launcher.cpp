#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/Launcher.h"

using namespace Qt::StringLiterals;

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
};

QTEST_MAIN(TestLauncher)
#include "tst_Launcher.moc"
