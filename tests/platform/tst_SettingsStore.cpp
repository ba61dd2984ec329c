#include <QtTest>

#include "platform/SettingsStore.h"
#include "support/TestEnv.h"

class TestSettingsStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keysMatchWithoutCaseAndKeepFirstSpelling();
    void pathsAndOddTextsAreKeys_data();
    void pathsAndOddTextsAreKeys();
    void listingKeepsWriteOrder();
    void missingIsToldFromEmpty();
    void removeSectionLeavesOthers();
    void interruptedWriteLeavesOldFile();
    void garbledFileLoadsWhatItCanAndKeepsABackup();
    void unreadableFileIsNeverOverwritten();
};

void TestSettingsStore::keysMatchWithoutCaseAndKeepFirstSpelling()
{
    TestEnv env(false);
    const QString path = env.file("s.ini");
    {
        SettingsStore s(path);
        s.set("Default", "SidFotLogo", "a.gif");
        s.set("DEFAULT", "sidfotlogo", "b.gif");
        QCOMPARE(s.get("default", "SidfotLogo"), QString("b.gif"));
    }
    SettingsStore again(path);
    QCOMPARE(again.list("Default").size(), 1);
    QCOMPARE(again.list("Default").first().first, QString("SidFotLogo"));
    QCOMPARE(again.sections(), QStringList{"Default"});
}

void TestSettingsStore::pathsAndOddTextsAreKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("path") << "/home/anna/webb/index.htm" << "/home/anna/anteckningar/1.ant";
    QTest::newRow("equals") << "a=b" << "x=y";
    QTest::newRow("brackets") << "[not a section]" << "[v]";
    QTest::newRow("semicolon") << ";comment?" << ";";
    QTest::newRow("backslash") << "C:\\webb\\index.htm" << "\\\\server\\share";
    QTest::newRow("swedish") << "/tmp/åäö ÅÄÖ.htm" << "Välkommen till Åsa´s hemsida!";
    QTest::newRow("blanks kept") << " lead and trail " << "  two  ";
    QTest::newRow("line breaks") << "a\nb" << "line1\r\nline2";
}

void TestSettingsStore::pathsAndOddTextsAreKeys()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    TestEnv env(false);
    const QString path = env.file("s.ini");
    {
        SettingsStore s(path);
        s.set("anteckningar", key, value);
        s.set("anteckningar", "other", "x");
    }
    SettingsStore again(path);
    QCOMPARE(again.loadProblem(), SettingsStore::LoadProblem::None);
    QCOMPARE(again.value("anteckningar", key), std::optional<QString>(value));
    QCOMPARE(again.list("anteckningar").size(), 2);
}

void TestSettingsStore::listingKeepsWriteOrder()
{
    TestEnv env(false);
    const QString path = env.file("s.ini");
    {
        SettingsStore s(path);
        for (const char *k : {"RecentFile3", "RecentFile1", "RecentFile2"})
            s.set("Recent Files", k, k);
        s.set("Recent Files", "RECENTFILE3", "changed");   // a change keeps the place
    }
    SettingsStore again(path);
    const auto l = again.list("recent files");
    QCOMPARE(l.size(), 3);
    QCOMPARE(l[0], qMakePair(QString("RecentFile3"), QString("changed")));
    QCOMPARE(l[1].first, QString("RecentFile1"));
    QCOMPARE(l[2].first, QString("RecentFile2"));
}

void TestSettingsStore::missingIsToldFromEmpty()
{
    SettingsStore s;
    s.set("Default", "ColorTagg", "");
    QCOMPARE(s.get("Default", "ColorTagg", "32768"), QString(""));
    QCOMPARE(s.get("Default", "ColorRem", "255"), QString("255"));
    QCOMPARE(s.get("Nosuch", "ColorRem", "255"), QString("255"));
    QVERIFY(s.value("Default", "ColorTagg").has_value());
    QVERIFY(!s.value("Default", "ColorRem").has_value());
    s.removeKey("default", "colortagg");
    QVERIFY(!s.contains("Default", "ColorTagg"));
}

void TestSettingsStore::removeSectionLeavesOthers()
{
    TestEnv env(false);
    const QString path = env.file("s.ini");
    {
        SettingsStore s(path);
        s.set("Default", "A", "1");
        s.set("Recent Files", "RecentFile1", "/x.htm");
        s.set("Colors", "Blå", "255");
        s.removeSection("default");
    }
    SettingsStore again(path);
    QCOMPARE(again.sections(), (QStringList{"Recent Files", "Colors"}));
    QCOMPARE(again.get("Colors", "blå"), QString("255"));
}

void TestSettingsStore::interruptedWriteLeavesOldFile()
{
    TestEnv env(false);
    const QString path = env.file("s.ini");
    {
        SettingsStore s(path);
        s.set("Default", "StandKat", "/home/a");
    }
    const QByteArray before = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    env.prompts->expect("kunde inte skrivas", Answer::OK);
    SettingsStore s(path);
    {
        FileSizeLimit full(before.size() + 10);   // the disk fills up half-way through the write
        s.set("Default", "StandKat", QString(4000, QLatin1Char('x')));
        s.set("Default", "Other", "x");   // reported once only
    }
    QVERIFY(s.writeFailed());
    QCOMPARE(s.get("Default", "Other"), QString("x"));   // still in force this session
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    QVERIFY(env.prompts->allUsed());
    QCOMPARE(QDir(env.root()).entryList(QDir::Files), QStringList{"s.ini"});   // no temporary file left
}

void TestSettingsStore::garbledFileLoadsWhatItCanAndKeepsABackup()
{
    TestEnv env(false);
    static const char raw[] = "[Default]\nShowTip=0\n\xff\xfe\x00garbage\nnot a key line\nBrYes=1\n";
    const QByteArray garbled(raw, sizeof(raw) - 1);
    const QString path = env.writeFile("s.ini", garbled);
    SettingsStore s(path);
    QCOMPARE(s.loadProblem(), SettingsStore::LoadProblem::Damaged);
    QCOMPARE(s.get("Default", "ShowTip"), QString("0"));
    QCOMPARE(s.get("Default", "BrYes"), QString("1"));
    s.set("Default", "ShowTip", "1");
    QFile backup(path + ".skadad");
    QVERIFY(backup.open(QIODevice::ReadOnly));
    QCOMPARE(backup.readAll(), garbled);
    SettingsStore again(path);
    QCOMPARE(again.loadProblem(), SettingsStore::LoadProblem::None);
    QCOMPARE(again.get("Default", "ShowTip"), QString("1"));
}

void TestSettingsStore::unreadableFileIsNeverOverwritten()
{
    if (::geteuid() == 0)
        QSKIP("root reads every file");
    TestEnv env(false);
    const QString path = env.writeFile("s.ini", "[Default]\nA=1\n");
    QFile::setPermissions(path, QFile::WriteOwner);
    SettingsStore s(path);
    QCOMPARE(s.loadProblem(), SettingsStore::LoadProblem::Unreadable);
    s.set("Default", "B", "2");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("[Default]\nA=1\n"));
}

QTEST_MAIN(TestSettingsStore)
#include "tst_SettingsStore.moc"
