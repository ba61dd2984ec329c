#include <QtTest>

#include "platform/SettingsStore.h"
#include "support/TestEnv.h"

#include <optional>
#include <string_view>
#include <sys/stat.h>

using namespace std::literals;

// Each private slot is one test run by QTest; a slot ending in _data fills the rows that its test
// of the same name is run once for, reading them with QFETCH.
class TestSettingsStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keysMatchWithoutCaseAndKeepFirstSpelling();
    void setManyIsOneWrite();
    void pathsAndOddTextsAreKeys_data();
    void pathsAndOddTextsAreKeys();
    void listingKeepsWriteOrder();
    void missingIsToldFromEmpty();
    void removeSectionLeavesOthers();
    void interruptedWriteLeavesOldFile();
    void garbledFileLoadsWhatItCanAndKeepsABackup();
    void unreadableFileIsNeverOverwritten();
    void specialFilesNeverHangTheLoad_data();
    void specialFilesNeverHangTheLoad();
    void everyTextRoundTrips_data();
    void everyTextRoundTrips();
    void backslashKeysStayApart();
    void existingFilesReadTheSame_data();
    void existingFilesReadTheSame();
    void controlCharactersNeverDamageTheFile();
    void damagedBackupsAreNeverReplaced();
    void noBackupNoRewrite();
    void windows1252FileKeepsItsLetters();
    void brokenUtf8StaysUtf8AndIsDamaged();
    void oversizedFileIsDamagedAndKeptWhole();
    void whatIsWrittenIsReadAgain_data();
    void whatIsWrittenIsReadAgain();
    void keysStayFoundAfterRemovals();
    void refusedChangeLeavesAllAsItWas_data();
    void refusedChangeLeavesAllAsItWas();
    void failedWriteIsAFailure_data();
    void failedWriteIsAFailure();
};

void TestSettingsStore::keysMatchWithoutCaseAndKeepFirstSpelling()
{
    TestEnv env(false);
    const QString path = env.file("s.ini");
    {
        SettingsStore s(path);
        // The two set() calls name the section and the key in different cases, so the second must
        // change the first entry rather than add one.
        s.set("Default", "SidFotLogo", "a.gif");
        s.set("DEFAULT", "sidfotlogo", "b.gif");
        QCOMPARE(s.get("default", "SidfotLogo"), QString("b.gif"));
    }
    // A second store on the same path reads only what the first one wrote to the file, so what
    // follows checks the disk and not the memory.
    SettingsStore again(path);
    QCOMPARE(again.list("Default").size(), 1);
    // The value is the later one, but the key keeps the spelling it was first written with.
    QCOMPARE(again.list("Default").first().first, QString("SidFotLogo"));
    QCOMPARE(again.sections(), QStringList{"Default"});
}

// Many keys set at once end as set() one by one would leave them, with the
// file written once; nothing new, nothing written.
void TestSettingsStore::setManyIsOneWrite()
{
    TestEnv env(false);
    const QString path = env.file("s.ini");
    SettingsStore s(path);
    s.set("StyleSheets", "Rubrik", "Arial");
    const int before = s.writeCount();
    // Worked through: Ny=1 is added, RUBRIK=Georgia changes the existing Rubrik and keeps that
    // spelling, ny=2 overwrites Ny, and Sist is kept with an empty value; all of this is one
    // write.
    s.setMany("stylesheets", {{"Ny", "1"}, {"RUBRIK", "Georgia"}, {"ny", "2"}, {"Sist", ""}});
    QCOMPARE(s.writeCount(), before + 1);
    const QList<QPair<QString, QString>> expected{{"Rubrik", "Georgia"}, {"Ny", "2"}, {"Sist", ""}};
    QCOMPARE(s.list("StyleSheets"), expected);
    QCOMPARE(SettingsStore(path).list("StyleSheets"), expected);
    QCOMPARE(SettingsStore(path).sections(), QStringList{"StyleSheets"});

    // Giving a key the value it already has, or an empty list, changes nothing, so the count must
    // not move.
    s.setMany("StyleSheets", {{"rubrik", "Georgia"}});
    s.setMany("StyleSheets", {});
    QCOMPARE(s.writeCount(), before + 1);
    // A section that did not exist yet is a change, so this costs exactly one more write.
    s.setMany("Ny sektion", {{"a", "b"}});
    QCOMPARE(s.writeCount(), before + 2);
    QCOMPARE(SettingsStore(path).get("ny sektion", "A"), QString("b"));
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
        // A second key is written after the odd one; if the odd key or value ran over into the
        // next line, the list below would not hold exactly 2 entries.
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
        // Written in the order 3, 1, 2 on purpose, so a listing sorted by name would fail the
        // checks below.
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
    // Built without a path; only the lookups in memory are used here.
    SettingsStore s;
    s.set("Default", "ColorTagg", "");
    // A key set to an empty string is present, so the empty value wins over the default that is
    // passed.
    QCOMPARE(s.get("Default", "ColorTagg", "32768"), QString(""));
    QCOMPARE(s.get("Default", "ColorRem", "255"), QString("255"));
    // A section that does not exist gives the default, the same as a missing key.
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
        // Removed by a name in a different case; the sections left keep the order in which they
        // were written.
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
    // The file as the first store left it, to compare with once the failed write is over.
    const QByteArray before = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    // Only one prompt is expected, even though two set() calls fail below.
    env.prompts->expect("kunde inte skrivas", Answer::OK);
    SettingsStore s(path);
    {
        // The limit holds only while this object lives, so it ends with the block and the checks
        // after it read the file freely.
        FileSizeLimit full(before.size() + 10);   // the disk fills up half-way through the write
        // A 4000-character value makes the new file larger than the limit allows, so this write
        // fails part way through.
        s.set("Default", "StandKat", QString(4000, QLatin1Char('x')));
        QVERIFY(!s.set("Default", "Other", "x"));   // reported once only
    }
    QVERIFY(s.writeFailed());
    // The refused write did not undo the change in memory.
    QCOMPARE(s.get("Default", "Other"), QString("x"));   // still in force this session
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    QVERIFY(env.prompts->allUsed());
    // A write cut off part way must not leave its temporary file in the folder.
    QCOMPARE(QDir(env.root()).entryList(QDir::Files), QStringList{"s.ini"});   // no temporary file left
}

void TestSettingsStore::garbledFileLoadsWhatItCanAndKeepsABackup()
{
    TestEnv env(false);
    static const char raw[] = "[Default]\nShowTip=0\n\xff\xfe\x00garbage\nnot a key line\nBrYes=1\n";
    // Taking sizeof minus one keeps the NUL inside the literal and drops only the terminating one,
    // so the garbled bytes reach the file whole.
    const QByteArray garbled(raw, sizeof(raw) - 1);
    const QString path = env.writeFile("s.ini", garbled);
    SettingsStore s(path);
    // Lines that read well before and after the garbled ones are still loaded.
    QCOMPARE(s.loadProblem(), SettingsStore::LoadProblem::Damaged);
    QCOMPARE(s.get("Default", "ShowTip"), QString("0"));
    QCOMPARE(s.get("Default", "BrYes"), QString("1"));
    // The first write after a damaged load is what copies the old file aside to the .skadad name.
    s.set("Default", "ShowTip", "1");
    QFile backup(path + ".skadad");
    QVERIFY(backup.open(QIODevice::ReadOnly));
    QCOMPARE(backup.readAll(), garbled);
    SettingsStore again(path);
    // The rewritten file is whole again, so a new load finds no damage.
    QCOMPARE(again.loadProblem(), SettingsStore::LoadProblem::None);
    QCOMPARE(again.get("Default", "ShowTip"), QString("1"));
}

void TestSettingsStore::unreadableFileIsNeverOverwritten()
{
    if (::geteuid() == 0)
        QSKIP("root reads every file");
    TestEnv env(false);
    const QString path = env.writeFile("s.ini", "[Default]\nA=1\n");
    // Write-only permission makes the load fail to read the file even though it exists.
    QFile::setPermissions(path, QFile::WriteOwner);
    SettingsStore s(path);
    QCOMPARE(s.loadProblem(), SettingsStore::LoadProblem::Unreadable);
    // After an unreadable load, this set() must not replace the file the store could not read.
    s.set("Default", "B", "2");
    // Read permission is given back only so the test can check the content.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("[Default]\nA=1\n"));
}

// A FIFO in the settings file's place once hung the start for good: the
// load waited in open() for a writer that never came.
void TestSettingsStore::specialFilesNeverHangTheLoad_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("folder") << "folder";
}

void TestSettingsStore::specialFilesNeverHangTheLoad()
{
    QFETCH(QString, kind);
    TestEnv env(false);
    const QString path = env.file("Orbelune.ini");
    if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        QVERIFY(QDir().mkpath(path));
    SettingsStore s(path);
    // The FIFO and the folder are both reported as unreadable, and the lookup falls back to its
    // default.
    QCOMPARE(s.loadProblem(), SettingsStore::LoadProblem::Unreadable);
    QCOMPARE(s.get("Default", "A", "standard"), QStringLiteral("standard"));
    // Nothing is written over it either.
    s.set("Default", "A", "1");
    QVERIFY(s.writeFailed());
    // The path is still the FIFO or the folder; no regular file was made in its place.
    QVERIFY(!QFileInfo(path).isFile());
}

namespace {
// Literals may hold NULs: the length comes from the literal, not from a terminator.
QString u16(std::u16string_view v)
{
    return QString::fromUtf16(v.data(), qsizetype(v.size()));
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives an empty array, so a missing backup never matches real
    // content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// Whatever a key or value holds comes back from the file as it went in, and
// the file holds nothing the reader would take as damage or trim away.
void TestSettingsStore::everyTextRoundTrips_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // Each row puts something in the key or the value that a line-based file could lose, trim, cut
    // short or mistake for an escape.
    QTest::newRow("NUL") << QString("nul") << u16(u"a\u0000b"sv);
    QTest::newRow("NUL alone") << u16(u"\u0000"sv) << u16(u"\u0000"sv);
    QTest::newRow("other controls") << u16(u"k\u0001\u001f\u007f"sv) << u16(u"\u0007\u001b[0m\u0008"sv);
    QTest::newRow("tabs") << u16(u"\tkey\t"sv) << u16(u"\tmid\tdle\t"sv);
    QTest::newRow("form feed and vertical tab at ends") << "k" << u16(u"\u000b x \u000c"sv);
    QTest::newRow("unicode blanks at ends") << u16(u"\u00a0nbsp\u3000"sv)
                                            << u16(u"\u2028\u0085v\u2029\u00a0"sv);
    // A lone surrogate cannot be encoded as valid UTF-8 on its own, so the store has to write it
    // in some other form and still read it back.
    QTest::newRow("lone surrogates") << QString(QChar(0xd800)) + "k" << "v" + QString(QChar(0xdc00));
    QTest::newRow("pair kept") << u16(u"\U0001F600"sv) << u16(u"a\U0001F600b"sv);
    QTest::newRow("windows path") << "C:\\new\\table" << "C:\\new\\table";
    QTest::newRow("escape look-alikes") << "\\x41\\u00e5\\n" << "\\xzz\\u12\\_\\e\\";
    QTest::newRow("trailing backslash") << "dir\\" << "\\";
    QTest::newRow("blanks only") << "   " << " ";
}

void TestSettingsStore::everyTextRoundTrips()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    TestEnv env(false);
    const QString path = env.file("s.ini");
    {
        SettingsStore s(path);
        s.set("Sektion", key, value);
        s.set("Sektion", "efter", "x");
    }
    const QByteArray bytes = fileBytes(path);
    // Every byte must be printable or a newline, so no raw tab, carriage return or NUL reaches the
    // file; the cast to uchar keeps bytes of 0x80 and above from reading as negative.
    for (char b : bytes)
        QVERIFY2(uchar(b) >= 0x20 || b == '\n', qPrintable(QString("raw control byte %1").arg(int(uchar(b)))));
    // Decoding and encoding again give the same bytes only if the file is valid UTF-8 throughout.
    QVERIFY(QString::fromUtf8(bytes).toUtf8() == bytes);   // valid UTF-8 throughout
    SettingsStore again(path);
    QCOMPARE(again.loadProblem(), SettingsStore::LoadProblem::None);
    QCOMPARE(again.value("Sektion", key), std::optional<QString>(value));
    QCOMPARE(again.get("Sektion", "efter"), QString("x"));
    QCOMPARE(again.list("Sektion").size(), 2);
    // The odd key was written before efter, so it must also be listed first.
    QCOMPARE(again.list("Sektion").first().first, key);
}

void TestSettingsStore::backslashKeysStayApart()
{
    TestEnv env(false);
    const QString path = env.file("s.ini");
    {
        SettingsStore s(path);
        // Three keys that differ only in how backslashes and an n follow each other; an escape
        // form that read two of them the same way would leave fewer than 3 keys.
        s.set("S", "c\\\\d", "two");
        s.set("S", "c\\d", "one");
        s.set("S", "c\\nd", "n");
    }
    SettingsStore again(path);
    QCOMPARE(again.list("S").size(), 3);
    QCOMPARE(again.get("S", "c\\\\d"), QString("two"));
    QCOMPARE(again.get("S", "c\\d"), QString("one"));
    QCOMPARE(again.get("S", "c\\nd"), QString("n"));
    // A backslash followed by n in a key stays those two characters and never turns into a line
    // break.
    QVERIFY(!again.contains("S", "c\nd"));
}

// Files written before the control-character forms existed, and hand-written
// lines, read as they always did.
void TestSettingsStore::existingFilesReadTheSame_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << QByteArray("StandKat=/home/anna/webb") << "StandKat" << "/home/anna/webb";
    QTest::newRow("swedish") << QByteArray("Hälsning=Välkommen, Åsa!") << QString::fromUtf8("Hälsning")
                             << QString::fromUtf8("Välkommen, Åsa!");
    // From this row, a doubled backslash in the file reads as one backslash, and \e in a key reads
    // as an equals sign.
    QTest::newRow("written escapes") << QByteArray("C:\\\\new\\\\table\\e1=C:\\\\new\\\\table") << "C:\\new\\table=1"
                                     << "C:\\new\\table";
    // From this row, \_ reads as a blank that is kept at either end, and \r and \n read as
    // line-break characters.
    QTest::newRow("line breaks and end blanks") << QByteArray("\\_k=\\_a\\r\\nb\\_") << " k" << " a\r\nb ";
    // Backslash sequences the reader does not know, such as \t here, are kept as written.
    QTest::newRow("unknown escapes stay") << QByteArray("P=C:\\temp\\users\\x\\u12") << "P" << "C:\\temp\\users\\x\\u12";
    QTest::newRow("blanks around") << QByteArray("  K  =  v w  ") << "K" << "v w";
}

void TestSettingsStore::existingFilesReadTheSame()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, key);
    QFETCH(QString, value);
    TestEnv env(false);
    // Written with CRLF line ends, the way such files may come; the \r must not end up in any key
    // or value.
    const QString path = env.writeFile("s.ini", "[Default]\r\n" + line + "\r\n");
    SettingsStore s(path);
    QCOMPARE(s.loadProblem(), SettingsStore::LoadProblem::None);
    QCOMPARE(s.value("Default", key), std::optional<QString>(value));
}

// A value with a NUL once made the file count as damaged at every start.
void TestSettingsStore::controlCharactersNeverDamageTheFile()
{
    TestEnv env(false);
    const QString path = env.file("s.ini");
    const QString odd = u16(u"x\u0000y\u0001"sv);
    // Three loads in a row: from the second one on, the value written by the load before must come
    // back unchanged and the file must load as undamaged.
    for (int start = 0; start < 3; ++start) {
        SettingsStore s(path);
        QCOMPARE(s.loadProblem(), SettingsStore::LoadProblem::None);
        if (start > 0)
            QCOMPARE(s.get("Default", "Udda"), odd);
        s.set("Default", "Udda", odd);
        s.set("Default", "Start", QString::number(start));
    }
    // With no damage ever found, no .skadad backup is made.
    QCOMPARE(QDir(env.root()).entryList(QDir::Files), QStringList{"s.ini"});
}

void TestSettingsStore::damagedBackupsAreNeverReplaced()
{
    TestEnv env(false);
    const QString path = env.file("s.ini");
    QList<QByteArray> originals;
    // Each damaged load keeps its backup under a name that is not yet taken: .skadad, then
    // .skadad.1, then .skadad.2.
    QStringList expected = {path + ".skadad", path + ".skadad.1", path + ".skadad.2"};
    for (int start = 0; start < 3; ++start) {
        QByteArray garbled("[Default]\nA=1\n");
        // Appending a single NUL character adds the damage; the number makes each of the three
        // files different from the others.
        garbled += QByteArray("unreadable line ") + QByteArray::number(start) + '\0' + "\n";
        originals << garbled;
        env.writeFile("s.ini", garbled);
        SettingsStore s(path);
        QCOMPARE(s.loadProblem(), SettingsStore::LoadProblem::Damaged);
        QCOMPARE(s.backupPath(), expected.at(start));
        s.set("Default", "A", "2");
        // A second write after the same load must not make another backup.
        s.set("Default", "B", "3");   // one backup per load
        QCOMPARE(s.get("Default", "A"), QString("2"));
    }
    for (int i = 0; i < 3; ++i)
        QCOMPARE(fileBytes(expected.at(i)), originals.at(i));
    // The settings file plus its three backups.
    QCOMPARE(QDir(env.root()).entryList(QDir::Files).size(), 4);
    SettingsStore clean(path);
    QCOMPARE(clean.loadProblem(), SettingsStore::LoadProblem::None);
}

// When the damaged file cannot be kept aside, it is not overwritten either.
void TestSettingsStore::noBackupNoRewrite()
{
    TestEnv env(false);
    QByteArray garbled("[Default]\nA=1\n");
    // The 4000 bytes make the file too big to copy aside under the limit of 100 set below.
    garbled += QByteArray(4000, 'z') + '\0' + "\n";
    const QString path = env.writeFile("s.ini", garbled);
    SettingsStore s(path);
    QCOMPARE(s.loadProblem(), SettingsStore::LoadProblem::Damaged);
    env.prompts->expect("kunde inte göras", Answer::OK, "Inställningar kan inte sparas");
    {
        FileSizeLimit full(100);   // the copy fails half-way
        s.set("Default", "A", "2");
    }
    QVERIFY(s.writeFailed());
    QVERIFY(env.prompts->allUsed());
    // The change is kept in memory even though nothing could be written.
    QCOMPARE(s.get("Default", "A"), QString("2"));
    // The damaged file is left as it was, since it could not be copied aside first.
    QCOMPARE(fileBytes(path), garbled);
}

// A file written by an older program in Windows-1252: read with its
// letters, written back whole in UTF-8, read the same again.
void TestSettingsStore::windows1252FileKeepsItsLetters()
{
    TestEnv env(false);
    const QByteArray cp1252("[Default]\r\nMyTitle=\xc5sa \xd6" "berg\r\n"
                            "[Recent Files]\r\n/home/\xe5sa/f\xf6rsta.htm=1\r\n"
                            "[Colors]\r\nHavsbl\xe5=#0000FF\r\n");
    const QString path = env.writeFile("s.ini", cp1252);
    const QString title = QString::fromUtf8("Åsa Öberg");
    const QString recent = QString::fromUtf8("/home/åsa/första.htm");
    const QString colour = QString::fromUtf8("Havsblå");
    {
        SettingsStore s(path);
        // The file is taken as Windows-1252 and read with no damage, so the strings built above
        // must come out.
        QCOMPARE(s.loadProblem(), SettingsStore::LoadProblem::None);
        QCOMPARE(s.get("Default", "MyTitle"), title);
        QCOMPARE(s.list("Recent Files").value(0).first, recent);
        QCOMPARE(s.get("Colors", colour), QStringLiteral("#0000FF"));
        // Writing a change rewrites the whole file, which is when it becomes UTF-8.
        s.set("Default", "ShowTip", "0");   // the first write rewrites the file
    }
    const QByteArray written = fileBytes(path);
    QVERIFY(written.contains(title.toUtf8()));
    QVERIFY(written.contains(recent.toUtf8()));
    QVERIFY(written.contains(colour.toUtf8()));
    SettingsStore again(path);
    QCOMPARE(again.loadProblem(), SettingsStore::LoadProblem::None);
    QCOMPARE(again.get("Default", "MyTitle"), title);
    QCOMPARE(again.list("Recent Files").value(0).first, recent);
    QCOMPARE(again.get("Colors", colour), QStringLiteral("#0000FF"));
    QCOMPARE(QDir(env.root()).entryList(QDir::Files), QStringList{"s.ini"});   // nothing to keep aside
}

// UTF-8 with a broken byte is a damaged UTF-8 file, not Windows-1252: its
// good letters stay as they are and the original is kept.
void TestSettingsStore::brokenUtf8StaysUtf8AndIsDamaged()
{
    TestEnv env(false);
    const QByteArray broken = QString::fromUtf8("[Default]\nMyTitle=Åsa Öberg\nSidFotText=").toUtf8() +
                              QByteArray("hej \xe5 d\xe5\n");
    const QString path = env.writeFile("s.ini", broken);
    SettingsStore s(path);
    // Only the last line holds the broken bytes; the lines before it are valid UTF-8 and must read
    // as UTF-8, not as Windows-1252.
    QCOMPARE(s.loadProblem(), SettingsStore::LoadProblem::Damaged);
    QCOMPARE(s.get("Default", "MyTitle"), QString::fromUtf8("Åsa Öberg"));
    s.set("Default", "ShowTip", "0");
    // The backup holds the original bytes, not a version with the broken bytes replaced.
    QCOMPARE(fileBytes(path + ".skadad"), broken);
}

// A file past any sane size is not read (it would hold up the start): it is
// damaged, and kept whole beside the new file before the first write.
void TestSettingsStore::oversizedFileIsDamagedAndKeptWhole()
{
    TestEnv env(false);
    QByteArray big("[Default]\nShowTip=0\n");
    const QByteArray line("; ------------------------------------------------------------\n");
    big.reserve(SettingsStore::kMaxFileBytes + line.size());
    // The loop stops only once the size is past the cap, so the file is at least one byte too
    // large.
    while (big.size() <= SettingsStore::kMaxFileBytes)
        big += line;
    const QString path = env.writeFile("s.ini", big);
    SettingsStore s(path);
    QCOMPARE(s.loadProblem(), SettingsStore::LoadProblem::TooLarge);
    // A file that is too large is not read at all, so even its first key is missing.
    QVERIFY(!s.value("Default", "ShowTip"));
    s.set("Default", "BrYes", "1");
    QVERIFY(fileBytes(path + ".skadad") == big);
    SettingsStore again(path);
    QCOMPARE(again.loadProblem(), SettingsStore::LoadProblem::None);
    // The new file holds only the key set after the load; ShowTip from the oversized file is not
    // carried over.
    QCOMPARE(again.list("Default"), (QList<QPair<QString, QString>>{{"BrYes", "1"}}));
}

// Entries whose file would be this many bytes bigger than the cap allows
// (negative: that much room left), as one import of many lines.
static QList<QPair<QString, QString>> entriesFor(qint64 fileBytes)
{
    QList<QPair<QString, QString>> entries;
    const QString value(90, QLatin1Char('v'));
    qint64 size = 0;
    // Each entry adds its key length, 90 for the value and two more; the loop stops once fewer
    // than 120 bytes are left. With fileBytes 300: 98 bytes, then 196, and then 196 + 120 is not
    // below 300, so 2 entries come out. A zero or negative target gives none.
    for (int i = 0; size + 120 < fileBytes; ++i) {
        entries.append({QStringLiteral("Mall %1").arg(i), value});
        size += entries.last().first.size() + value.size() + 2;
    }
    return entries;
}

void TestSettingsStore::whatIsWrittenIsReadAgain_data()
{
    // The entries alone take about this many bytes; the keys set before them add a little more.
    QTest::addColumn<qint64>("added");   // bytes the entries take in the file
    QTest::addColumn<bool>("taken");
    // 4096 bytes below the cap leaves room for the two keys set first, so the import is taken.
    QTest::newRow("just below the cap") << SettingsStore::kMaxFileBytes - 4096 << true;
    QTest::newRow("past the cap") << SettingsStore::kMaxFileBytes + 600 * 1024 << false;
}

// Whatever the store writes, the next start reads; what would pass the cap
// is refused and everything stays as it was, in memory and on the disk.
void TestSettingsStore::whatIsWrittenIsReadAgain()
{
    QFETCH(qint64, added);
    QFETCH(bool, taken);
    TestEnv env(false);
    const QString path = env.file("s.ini");
    SettingsStore s(path);
    s.set("Default", "ShowTip", "0");
    s.set("StyleSheets", "Rubrik", "Arial");
    const QByteArray before = fileBytes(path);
    const QList<QPair<QString, QString>> entries = entriesFor(added);
    // Refusing is not a write failure: setMany returns false but writeFailed() stays false.
    QCOMPARE(s.setMany("StyleSheets", entries), taken);
    QVERIFY(!s.writeFailed());
    SettingsStore again(path);
    QCOMPARE(again.loadProblem(), SettingsStore::LoadProblem::None);
    QCOMPARE(again.get("Default", "ShowTip"), QString("0"));
    // One more than the entries, since StyleSheets already held Rubrik.
    QCOMPARE(again.list("StyleSheets").size(), taken ? entries.size() + 1 : 1);
    QCOMPARE(s.list("StyleSheets"), again.list("StyleSheets"));
    // When the import is refused, neither the file nor the sections in memory may have changed.
    if (!taken) {
        QCOMPARE(fileBytes(path), before);
        QCOMPARE(s.sections(), (QStringList{"Default", "StyleSheets"}));
    }

    // One value past what is left: refused and told, each time, and nothing of it stays behind.
    const QByteArray written = fileBytes(path);
    // Sized to the room the file has left plus 10 characters, so the value alone already takes the
    // file past the cap.
    const QString big(int(SettingsStore::kMaxFileBytes - written.size()) + 10, QLatin1Char('x'));
    // Two tries, because a refusal for size is reported each time, unlike a failed write.
    for (int attempt = 0; attempt < 2; ++attempt) {
        env.prompts->expect("större än 8 MB", Answer::OK, "Inställningar kan inte sparas");
        QVERIFY(!s.set("Default", "Stor", big));
        QVERIFY(env.prompts->allUsed());
        QVERIFY(!s.contains("Default", "Stor"));
        QCOMPARE(s.lastSaveProblem(), SettingsStore::SaveProblem::TooLarge);
    }
    QVERIFY(!s.writeFailed());
    QCOMPARE(fileBytes(path), written);
    QCOMPARE(SettingsStore(path).loadProblem(), SettingsStore::LoadProblem::None);
    // The next change that is written does not bring it along.
    QVERIFY(s.removeKey("Default", "ShowTip"));
    QVERIFY(!SettingsStore(path).contains("Default", "Stor"));
    QVERIFY(!SettingsStore(path).contains("Default", "ShowTip"));
}

// A change the file cannot hold is refused whatever it changes: the
// settings are as they were before it, in memory and in the file, and
// whatever is done next with them works as if it had never been tried.
void TestSettingsStore::refusedChangeLeavesAllAsItWas_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("a new key") << "new key";
    QTest::newRow("a new value of a key") << "new value";
    QTest::newRow("a key of a new section") << "new section";
    QTest::newRow("many keys of a new section") << "many, new section";
    QTest::newRow("many keys of a section") << "many";
}

void TestSettingsStore::refusedChangeLeavesAllAsItWas()
{
    QFETCH(QString, change);
    TestEnv env(false);
    const QString path = env.file("s.ini");
    SettingsStore s(path);
    QVERIFY(s.set("Default", "ShowTip", "0"));
    QVERIFY(s.set("StyleSheets", "Rubrik", "Arial"));
    QVERIFY(s.set("StyleSheets", "Brödtext", "Georgia"));
    // Near the cap, as after an import of many templates.
    QVERIFY(s.setMany("Colors", entriesFor(SettingsStore::kMaxFileBytes - 64 * 1024)));
    const QByteArray before = fileBytes(path);
    const QStringList sections = s.sections();
    const auto styles = s.list("StyleSheets");
    const QString big(100 * 1024, QLatin1Char('x'));
    // The existing section is named in lower case, so refusing it must not rename StyleSheets
    // either.
    const QString section = change.contains("new section") ? QStringLiteral("Ny") : QStringLiteral("stylesheets");
    if (change.startsWith("many")) {
        // setMany gives no prompt of its own; the refusal is seen only from its return value and
        // lastSaveProblem().
        QVERIFY(!s.setMany(section, {{"rubrik", "Verdana"}, {"Stor", big}}));
        QCOMPARE(s.lastSaveProblem(), SettingsStore::SaveProblem::TooLarge);
    } else {
        env.prompts->expect("större än 8 MB", Answer::OK, "Inställningar kan inte sparas");
        // For "new value" the key RUBRIK already exists as Rubrik, so the refusal must also keep
        // its old value and spelling.
        QVERIFY(!s.set(section, change == "new value" ? QStringLiteral("RUBRIK") : QStringLiteral("Stor"), big));
        QVERIFY(env.prompts->allUsed());
    }
    QCOMPARE(s.sections(), sections);
    QCOMPARE(s.list("StyleSheets"), styles);
    // The refused key is not left behind in memory, not even with an empty value.
    QCOMPARE(s.get(section, "Stor", "standard"), QStringLiteral("standard"));
    QVERIFY(!s.writeFailed());
    QCOMPARE(fileBytes(path), before);

    // The keys and sections that were there, and the one refused, take changes as ever.
    QVERIFY(s.set(section, "Stor", "liten"));
    QVERIFY(s.set("StyleSheets", "rubrik", "Times"));
    QVERIFY(s.removeKey("StyleSheets", "Brödtext"));
    QCOMPARE(s.get(section, "STOR"), QStringLiteral("liten"));
    SettingsStore again(path);
    QCOMPARE(again.get(section, "Stor"), QStringLiteral("liten"));
    QCOMPARE(again.get("StyleSheets", "Rubrik"), QStringLiteral("Times"));
    QVERIFY(!again.contains("StyleSheets", "Brödtext"));
    QCOMPARE(again.sections(), s.sections());
    QCOMPARE(again.list(section), s.list(section));
}

// A file that cannot be written: a change of one key stays in force for this
// run and is told once, until a write works again; many keys at once are
// taken all or not at all, and the caller tells it.
void TestSettingsStore::failedWriteIsAFailure_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("the disk is full") << "full";
    QTest::newRow("the file is read-only") << "read-only";
}

void TestSettingsStore::failedWriteIsAFailure()
{
    QFETCH(QString, how);
    if (how == "read-only" && ::geteuid() == 0)
        QSKIP("root writes every file");
    TestEnv env(false);
    const QString path = env.file("s.ini");
    SettingsStore s(path);
    QVERIFY(s.set("Default", "ShowTip", "0"));
    QVERIFY(s.set("StyleSheets", "Rubrik", "Arial"));
    const QByteArray before = fileBytes(path);
    // An optional, so the size limit can start in refuse() and end in allow() rather than at the
    // end of a block.
    std::optional<FileSizeLimit> full;
    const auto refuse = [&] {
        if (how == "full")
            full.emplace(before.size() + 10);
        else
            QFile::setPermissions(path, QFile::ReadOwner);
    };
    const auto allow = [&] {
        full.reset();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    };
    refuse();
    const QList<QPair<QString, QString>> many{{"Ny", "Verdana"}, {"rubrik", QString(100, QLatin1Char('y'))}};
    // The longer Rubrik value cannot fit in the 10 bytes of room, so the whole list is refused and
    // Ny is not added either.
    QVERIFY(!s.setMany("StyleSheets", many));
    QCOMPARE(s.lastSaveProblem(), SettingsStore::SaveProblem::WriteFailed);
    QVERIFY(!s.lastSaveError().isEmpty());
    // No prompt from setMany; its caller is the one to report it.
    QVERIFY(env.prompts->shown.isEmpty());
    QCOMPARE(s.list("StyleSheets"), (QList<QPair<QString, QString>>{{"Rubrik", "Arial"}}));
    QVERIFY(!s.setMany("Ny sektion", many));
    // A setMany that failed must not create the section it named.
    QVERIFY(!s.sections().contains("Ny sektion"));

    env.prompts->expect("kunde inte skrivas", Answer::OK, "Inställningar kan inte sparas");
    const QString longer(100, QLatin1Char('1'));
    QVERIFY(!s.set("Default", "ShowTip", longer));
    // The second failure returns false but gives no second prompt.
    QVERIFY(!s.set("Default", "BrYes", longer));   // told once
    QVERIFY(env.prompts->allUsed());
    QCOMPARE(s.get("Default", "ShowTip"), longer);   // in force this run
    allow();
    // With the failures over, the file is still exactly as it was before them.
    QCOMPARE(fileBytes(path), before);

    QVERIFY(s.set("Default", "Autokod", "1"));
    // The next write that works also carries the change that was refused before and kept in
    // memory.
    QCOMPARE(SettingsStore(path).get("Default", "ShowTip"), longer);
    refuse();
    env.prompts->expect("kunde inte skrivas", Answer::OK, "Inställningar kan inte sparas");
    // A write that worked resets the once-only warning, so the next failure is reported again.
    QVERIFY(!s.removeKey("Default", "Autokod"));   // told again after a write that worked
    QVERIFY(env.prompts->allUsed());
    allow();
}

// Keys and sections are found by their names after others were removed
// before them, in any letter case.
void TestSettingsStore::keysStayFoundAfterRemovals()
{
    TestEnv env(false);
    const QString path = env.file("s.ini");
    SettingsStore s(path);
    for (const char *key : {"Ett", "Två", "Tre", "Fyra"})
        s.set("Recent Files", key, key);
    s.set("Colors", "Röd", "1");
    s.set("StyleSheets", "Rubrik", "Arial");
    s.removeKey("recent files", "TVÅ");
    s.removeKey("Recent Files", "ett");
    s.removeSection("COLORS");
    QCOMPARE(s.get("Recent Files", "tre"), QString("Tre"));
    QCOMPARE(s.get("RECENT FILES", "fyra"), QString("Fyra"));
    QVERIFY(!s.value("Recent Files", "Två"));
    QCOMPARE(s.get("stylesheets", "RUBRIK"), QString("Arial"));
    s.set("Recent Files", "tre", "3");
    s.set("Recent Files", "Ett", "1");
    s.set("colors", "Blå", "2");
    // Tre keeps its place when changed; Ett was removed, so setting it again puts it at the end.
    const QList<QPair<QString, QString>> recent = {{"Tre", "3"}, {"Fyra", "Fyra"}, {"Ett", "1"}};
    QCOMPARE(s.list("Recent Files"), recent);
    // Colors was removed, so the section comes back with the spelling of this new set(), colors.
    QCOMPARE(s.sections(), (QStringList{"Recent Files", "StyleSheets", "colors"}));
    SettingsStore again(path);
    QCOMPARE(again.list("Recent Files"), recent);
    QCOMPARE(again.get("StyleSheets", "Rubrik"), QString("Arial"));
    // The file spells the section colors, but it is found under Colors all the same.
    QCOMPARE(again.get("Colors", "blå"), QString("2"));
}

// QTest creates the application object and runs each test slot of the class in the order declared.
QTEST_MAIN(TestSettingsStore)
#include "tst_SettingsStore.moc"
