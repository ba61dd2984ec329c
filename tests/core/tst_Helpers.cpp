/*
 * Tests the program's helper functions with Qt Test: the string tokenizers, path splitting and
 * joining, conversions between hex colour text and numbers, INI and registry reads, program
 * launching, overwrite questions, sound playback and, above all, copying a chosen file into the
 * working folder. Each _data slot fills a table of rows, and the slot of the same name runs once
 * per row. Most tests build a TestEnv, set a preference and state().WorkDir, and call the helper.
 * They then check the returned name, the bytes on disk, the questions recorded by env.prompts and
 * whether a StatBox window was shown.
 */
#include <QtTest>
#include <QApplication>
#include <QLabel>
#include <unistd.h>

#include "core/base/AppState.h"
#include "core/base/Preferences.h"
#include "core/base/Helpers.h"
#include "core/info/CopyToWorkDir.h"
#include "core/info/StatusWindows.h"
#include "commands/AttributeValues.h"
#include "support/BrowserReading.h"
#include "support/TestEnv.h"

using PartFn = QString (*)(QString &, const QString &, bool &);
// Registers the tokenizer function-pointer type with Qt's meta-type system, so it can be a column
// of test data and be read back with QFETCH.
Q_DECLARE_METATYPE(PartFn)

namespace {

// Counts how often a window of that name was shown while it lives.
class ShowWatcher : public QObject {
public:
    // Filters the events of the whole application, not of one object, so a window that the helper
    // under test creates and shows is seen as it appears.
    explicit ShowWatcher(const QString &name) : m_name(name) { qApp->installEventFilter(this); }
    // Removing the filter on destruction keeps a watcher from counting windows in later tests once
    // it has gone out of scope.
    ~ShowWatcher() override { qApp->removeEventFilter(this); }
    // Counts Show events for objects with the watched name, so a window that is shown, hidden and
    // shown again counts twice.
    int shown = 0;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Matches by object name, so any object with that name counts, not one particular
        // instance.
        if (e->type() == QEvent::Show && o->objectName() == m_name)
            ++shown;
        // Returning false lets every event go on to its target: the filter only observes.
        return false;
    }

private:
    QString m_name;
};

// A registry with exactly one readable value, the default value of the .htm key under ClassesRoot.
// Every write is recorded rather than stored.
class OneValueRegistry : public Registry {
public:
    std::optional<QString> readString(RegRoot root, const QString &keyPath, const QString &valueName) override
    {
        if (root == RegRoot::ClassesRoot && keyPath == QLatin1String(".htm") && valueName.isEmpty())
            return QStringLiteral("htmlfile");
        return std::nullopt;
    }
    // Keeps only the key path and the value, joined as key=value, so a test can compare the exact
    // key path the caller built.
    void writeString(RegRoot, const QString &keyPath, const QString &, const QString &value) override
    {
        written << keyPath + QLatin1Char('=') + value;
    }
    QStringList written;
};

// Filler content of n 'x' bytes, for cases where only a file's size or a byte position matters.
QByteArray bytes(int n)
{
    return QByteArray(n, 'x');
}

// A missing or unopenable file gives a marker instead of an empty array, so it cannot match
// expected empty content.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Gives a file a fixed modification time, so that messages printing a file's date and time can be
// compared as exact text.
void setModified(const QString &path, const QDateTime &when)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
}

} // namespace

// Qt Test runs each private slot as a test function. A slot ending in _data fills the table for
// the slot of the same name, which then runs once per row.
class TestHelpers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tokenizers_data();
    void tokenizers();
    void tokenizerNeverSetsTheFlag();
    void pathFlagAndPartFlagAreSeparate();
    void pathPart_data();
    void pathPart();
    void partsWithoutSideEffects_data();
    void partsWithoutSideEffects();
    void joinsWithOneSeparator_data();
    void joinsWithOneSeparator();
    void folderPartIsTheWorkingFolder_data();
    void folderPartIsTheWorkingFolder();
    void hexColorToLong_data();
    void hexColorToLong();
    void longToHexColor_data();
    void longToHexColor();
    void readHtmlColor_data();
    void readHtmlColor();
    void iniValues();
    void systemQueries();
    void registryStandIn();
    void runAndWaitReportsAProgramThatDidNotStart();
    void confirmOverwrite();
    void copyToWorkDir_data();
    void copyToWorkDir();
    void copyToWorkDirNeverDeletesTheOnlyCopy();
    void copyToWorkDirAsksBeforeReplacingAnotherFile_data();
    void copyToWorkDirAsksBeforeReplacingAnotherFile();
    void copyToWorkDirNamesTheChosenFile_data();
    void copyToWorkDirNamesTheChosenFile();
    void copyToWorkDirAsksNothingAboutTheSameFile_data();
    void copyToWorkDirAsksNothingAboutTheSameFile();
    void copyToWorkDirLeavesItsOwnCopiesAlone_data();
    void copyToWorkDirLeavesItsOwnCopiesAlone();
    void copyToWorkDirSurvivesFailures();
    void copiesKnowTheChosenFile_data();
    void copiesKnowTheChosenFile();
    void copyShowsTheStatusWindowForBigFiles_data();
    void copyShowsTheStatusWindowForBigFiles();
    void comparingBigFilesShowsThatItWorks_data();
    void comparingBigFilesShowsThatItWorks();
    void playSoundFile();
};

// Builds the same ten cases for each of the three tokenizers, so all three are held to one
// behaviour; each row name begins with the function's name.
void TestHelpers::tokenizers_data()
{
    QTest::addColumn<PartFn>("fn");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<QStringList>("parts");

    const QList<QPair<const char *, PartFn>> fns = {
        {"GetNextPart", &GetNextPart}, {"GetNextPart2", &GetNextPart2}, {"GetNextPathPart", &GetNextPathPart}};
    for (const auto &f : fns) {
        // row() starts a named row and already supplies the function pointer, so each case only
        // adds the text, the delimiter and the expected parts.
        auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s: %s", f.first, name) << f.second; };
        row("trailing delimiter gives a final empty part") << "a,b," << "," << QStringList{"a", "b", ""};
        row("no delimiter") << "abc" << "," << QStringList{"abc"};
        row("leading delimiter") << ",a" << "," << QStringList{"", "a"};
        // Empty text still yields one empty part, not none, so a caller's loop always makes at
        // least one call.
        row("empty text") << "" << "," << QStringList{""};
        row("only delimiters") << ",," << "," << QStringList{"", "", ""};
        row("tag text") << "<b>x</b>" << "<" << QStringList{"", "b>x", "/b>"};
        // Matching is case-sensitive: the lower-case x in "axbXc" is not a delimiter, so only the
        // upper-case X splits the text.
        row("case counts") << "axbXc" << "X" << QStringList{"axb", "c"};
        // An absolute path begins with an empty part before its first slash.
        row("path") << "/home/anna/webb/index.htm" << "/" << QStringList{"", "home", "anna", "webb", "index.htm"};
        row("control character") << "rad1\trad2" << "\t" << QStringList{"rad1", "rad2"};
        // Non-ASCII letters must come back whole, as single QString characters.
        row("swedish letters") << "å-ä-ö" << "-" << QStringList{"å", "ä", "ö"};
    }
}

void TestHelpers::tokenizers()
{
    QFETCH(PartFn, fn);
    QFETCH(QString, text);
    QFETCH(QString, delimiter);
    QFETCH(QStringList, parts);
    TestEnv env(false);
    // The flag starts true, and the loop keeps calling while it stays set; the tokenizer clears it
    // when it hands out the last part.
    bool flag = true;
    QStringList got;
    // The cap of 100 parts stops a tokenizer that never clears the flag from looping forever; such
    // a tokenizer then fails the comparison instead of hanging.
    while (flag && got.size() < 100)
        got << fn(text, delimiter, flag);
    QCOMPARE(got, parts);
    // Each call removes the returned part and its delimiter from the text, so nothing is left
    // after the last part.
    QVERIFY(text.isEmpty());
    QVERIFY(!flag);
}

// With the flag already false, the tokenizer still returns the first part and shortens the text,
// but it does not turn the flag on. A caller must therefore start the flag at true before looping.
void TestHelpers::tokenizerNeverSetsTheFlag()
{
    TestEnv env(false);
    bool more = false;
    QString text = QStringLiteral("a,b");
    QCOMPARE(GetNextPart(text, QStringLiteral(","), more), QStringLiteral("a"));
    QCOMPARE(text, QStringLiteral("b"));
    QVERIFY(!more);
}

// GetPathPart takes no flag argument, so a single call with mode 3 on a fresh path must find the
// last segment by itself.
void TestHelpers::pathFlagAndPartFlagAreSeparate()
{
    TestEnv env(false);
    QString path = QStringLiteral("/home/anna/a.htm");
    QCOMPARE(GetPathPart(path, 3), QStringLiteral("a.htm"));
}

// Mode 2 asks for the folder with its trailing slash and mode 3 for the file name; any other mode
// gives an empty string.
void TestHelpers::pathPart_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expected");
    QTest::newRow("file name of a full path") << "/home/anna/webb/index.htm" << 3 << "index.htm";
    QTest::newRow("folder of a full path") << "/home/anna/webb/index.htm" << 2 << "/home/anna/webb/";
    // A bare name has no folder part, and a path that ends in a slash has no name part.
    QTest::newRow("bare name, folder") << "index.htm" << 2 << "";
    QTest::newRow("bare name, name") << "index.htm" << 3 << "index.htm";
    QTest::newRow("folder path, name") << "/home/anna/webb/" << 3 << "";
    QTest::newRow("folder path, folder") << "/home/anna/webb/" << 2 << "/home/anna/webb/";
    // A file in the root gives "/" as its folder, not an empty string.
    QTest::newRow("file in the root") << "/index.htm" << 2 << "/";
    QTest::newRow("blanks and letters") << "/home/anna/Mina sidor/Så här.htm" << 3 << "Så här.htm";
    QTest::newRow("other mode") << "/home/anna/webb/index.htm" << 1 << "";
    QTest::newRow("empty path") << "" << 2 << "";
}

void TestHelpers::pathPart()
{
    QFETCH(QString, path);
    QFETCH(int, mode);
    QFETCH(QString, expected);
    TestEnv env(false);
    QCOMPARE(GetPathPart(path, mode), expected);
    // GetPathPart consumes its argument: the caller's path is empty afterwards for every mode,
    // including the modes that return nothing.
    QVERIFY(path.isEmpty());
}

void TestHelpers::partsWithoutSideEffects_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::newRow("full path") << "/home/anna/webb/index.htm" << "/home/anna/webb/" << "index.htm";
    QTest::newRow("bare name") << "index.htm" << "" << "index.htm";
    QTest::newRow("folder path") << "/home/anna/webb/" << "/home/anna/webb/" << "";
    QTest::newRow("file in the root") << "/index.htm" << "/" << "index.htm";
    QTest::newRow("blanks and letters") << "/home/anna/Mina sidor/Så här.htm" << "/home/anna/Mina sidor/" << "Så här.htm";
    QTest::newRow("empty path") << "" << "" << "";
}

// The same parts as GetPathPart, with the caller's text, the working folder
// and the tokenizer flags left as they were.
void TestHelpers::partsWithoutSideEffects()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QFETCH(QString, name);
    TestEnv env(false);
    // A distinct working folder lets the test detect any write to it by folderPart or
    // fileNamePart.
    state().WorkDir = QStringLiteral("/somewhere/else/");
    const QString before = path;
    QCOMPARE(folderPart(path), folder);
    QCOMPARE(fileNamePart(path), name);
    QCOMPARE(path, before);
    QCOMPARE(state().WorkDir, QStringLiteral("/somewhere/else/"));
    // GetPathPart empties its argument, so each mode gets a fresh copy; its results must agree
    // with the side-effect-free functions row for row.
    QString copy = path;
    QCOMPARE(GetPathPart(copy, 2), folder);
    copy = path;
    QCOMPARE(GetPathPart(copy, 3), name);
}

void TestHelpers::joinsWithOneSeparator_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("joined");
    QTest::newRow("folder and name") << "/home/anna/webb" << "index.htm" << "/home/anna/webb/index.htm";
    QTest::newRow("folder with its slash") << "/home/anna/webb/" << "index.htm" << "/home/anna/webb/index.htm";
    // Extra slashes on both sides collapse: a folder ending in // and a name starting with / still
    // join with a single slash.
    QTest::newRow("doubled slashes") << "/home/anna/webb//" << "/index.htm" << "/home/anna/webb/index.htm";
    QTest::newRow("root") << "/" << "index.htm" << "/index.htm";
    // With no folder, the name comes back alone rather than as an absolute "/index.htm".
    QTest::newRow("no folder") << "" << "index.htm" << "index.htm";
    // Slashes inside the name are kept; the joined path goes down into the name's own sub-folder.
    QTest::newRow("name with a folder") << "/webb" << "bilder/a.gif" << "/webb/bilder/a.gif";
}

// One join for every caller: exactly one "/" between folder and name.
void TestHelpers::joinsWithOneSeparator()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, joined);
    QCOMPARE(joinPath(folder, name), joined);
}

void TestHelpers::folderPartIsTheWorkingFolder_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::newRow("full path") << "/home/anna/webb/index.htm" << "/home/anna/webb/";
    QTest::newRow("bare name") << "index.htm" << "";
    QTest::newRow("folder with separator") << "/home/anna/webb/" << "/home/anna/webb/";
}

void TestHelpers::folderPartIsTheWorkingFolder()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    TestEnv env(false);
    state().WorkDir = QStringLiteral("/somewhere/else/");
    QCOMPARE(GetFolderPart(path), folder);
    // GetFolderPart also stores the folder it returns as the working folder, replacing the
    // previous value, even when that folder is empty for a bare name.
    QCOMPARE(state().WorkDir, folder);
    // Like GetPathPart, it leaves the caller's path empty.
    QVERIFY(path.isEmpty());
}

// The text is read as RRGGBB, but the number holds red in the low byte: "FF0000" gives 0x0000FF =
// 255, and "0000FF" gives 0xFF0000 = 16711680.
void TestHelpers::hexColorToLong_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    QTest::newRow("green") << "008000" << 32768;
    QTest::newRow("purple") << "800080" << 8388736;
    QTest::newRow("red") << "FF0000" << 255;
    QTest::newRow("blue") << "0000FF" << 16711680;
    QTest::newRow("white") << "FFFFFF" << 16777215;
    QTest::newRow("lower case") << "ff0000" << 255;
    QTest::newRow("blanks skipped") << " FF 00\t00" << 255;
    QTest::newRow("seven digits: the low six") << "1FF0000" << 255;
    // Reading stops at G with 0x80 read. That counts as 000080, blue in the last digits, and so
    // becomes 0x800000 = 8388608.
    QTest::newRow("stops at a non-digit") << "80G000" << 8388608;
    QTest::newRow("empty") << "" << 0;
    // A leading # is not skipped: reading stops at once and the result is 0, the same as for empty
    // text.
    QTest::newRow("hash first") << "#FF0000" << 0;
}

void TestHelpers::hexColorToLong()
{
    QFETCH(QString, text);
    QFETCH(int, number);
    QCOMPARE(HexColorToLong(text), number);
}

void TestHelpers::longToHexColor_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("red") << 255 << "FF0000";
    QTest::newRow("dark blue") << 8388608 << "000080";
    QTest::newRow("black") << 0 << "000000";
    QTest::newRow("white") << 16777215 << "FFFFFF";
    QTest::newRow("green") << 32768 << "008000";
    // The three bytes are written low byte first: 0x123456 gives 56, then 34, then 12.
    QTest::newRow("mixed") << 0x123456 << "563412";
}

void TestHelpers::longToHexColor()
{
    QFETCH(int, number);
    QFETCH(QString, text);
    QCOMPARE(LongToHexColor(number), text);
    // Converting back must give the original number, so the two functions undo each other for
    // every row.
    QCOMPARE(HexColorToLong(LongToHexColor(number)), number);
}

// Results use the same byte order as HexColorToLong: #FFFFCC, with red FF, green FF and blue CC,
// becomes 0xCCFFFF.
void TestHelpers::readHtmlColor_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("number");   // -1: no colour
    QTest::newRow("#RRGGBB") << "#FFFFCC" << 0xCCFFFF;
    QTest::newRow("lower case") << "#ffffcc" << 0xCCFFFF;
    // A three-digit form doubles each digit, so #FFC reads as #FFFFCC.
    QTest::newRow("#RGB") << "#FFC" << 0xCCFFFF;
    // #0a9 expands to 00AA99, which in this byte order is 0x99AA00.
    QTest::newRow("#RGB mixed") << "#0a9" << 0x99AA00;
    // Six hex digits are accepted without a #, but three are not, as a later row shows.
    QTest::newRow("six digits without #") << "000080" << 0x800000;
    QTest::newRow("blanks at either end") << " \t#00FF00\n " << 0x00FF00;
    QTest::newRow("white") << "white" << 0xFFFFFF;
    // Colour names match regardless of letter case.
    QTest::newRow("navy, any case") << "NaVy" << 0x800000;
    QTest::newRow("lime") << "lime" << 0x00FF00;
    QTest::newRow("long name") << "lightgoldenrodyellow" << 0xD2FAFA;
    QTest::newRow("grey spelt with e") << "darkgrey" << 0xA9A9A9;
    QTest::newRow("rebeccapurple") << "rebeccapurple" << 0x993366;
    // A browser makes some other colour of these, or none.
    QTest::newRow("three digits without #") << "FFC" << -1;
    QTest::newRow("four digits") << "#FFCC" << -1;
    QTest::newRow("seven digits") << "#FFFFCC0" << -1;
    QTest::newRow("not hex") << "#GGHHII" << -1;
    QTest::newRow("a word") << "chucknorris" << -1;
    QTest::newRow("a name with a blank") << "light blue" << -1;
    QTest::newRow("transparent") << "transparent" << -1;
    QTest::newRow("a hash alone") << "#" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("rgb()") << "rgb(1,2,3)" << -1;
    // Quotes are not stripped: a value still wrapped in them is rejected.
    QTest::newRow("quotes kept by a reader") << "\"#FFFFFF\"" << -1;
}

void TestHelpers::readHtmlColor()
{
    QFETCH(QString, value);
    QFETCH(int, number);
    // The global function is called with :: because this test slot has the same name.
    const std::optional<int> read = ::readHtmlColor(value);
    // An empty optional, meaning no colour, is turned into -1 so it can be compared with the
    // table.
    QCOMPARE(read.value_or(-1), number);
}

void TestHelpers::iniValues()
{
    TestEnv env(false);
    // A 400-character value exercises the length limit on what ReadIniString returns.
    const QString longValue(400, QLatin1Char('v'));
    // The file uses CRLF line ends and a non-ASCII description; the description must come back as
    // the same text.
    const QString ini = env.writeFile("plugin.pli", "[Plugin]\r\nDescription=Skript för bilder\r\nLong=" +
                                                        longValue.toLatin1() + "\r\n");
    QCOMPARE(ReadIniString("Plugin", "Description", "-", ini), QString::fromUtf8("Skript för bilder"));
    // Section and key names match regardless of letter case.
    QCOMPARE(ReadIniString("plugin", "description", "-", ini), QString::fromUtf8("Skript för bilder"));
    // The default is returned alike for a missing key, a missing section and a missing file.
    QCOMPARE(ReadIniString("Plugin", "Missing", "standard", ini), QStringLiteral("standard"));
    QCOMPARE(ReadIniString("Other", "Description", "standard", ini), QStringLiteral("standard"));
    QCOMPARE(ReadIniString("Plugin", "Description", "standard", env.file("nothing.ini")), QStringLiteral("standard"));
    // Values longer than the limit are cut to their first 299 characters.
    QCOMPARE(ReadIniString("Plugin", "Long", "", ini), longValue.left(299));
    // GetIniValue has no default argument and gives an empty string for a key that is absent.
    QCOMPARE(GetIniValue("Plugin", "Missing", ini), QString());
    QCOMPARE(GetIniValue("boot.description", "display.drv", "system.ini"), QString());
}

void TestHelpers::systemQueries()
{
    // Only lower bounds and shapes are checked, because the actual values depend on the machine
    // running the tests.
    QVERIFY(GetScreenColors() >= 2.0f);
    // The folder comes back with a trailing slash, ready to have a name appended.
    QVERIFY(GetWindowsDir().endsWith(QLatin1Char('/')));
    const WinVersion v = GetWinVersion();
    QVERIFY(v.major > 0);
    // The major and minor numbers must be the first two numbers of the kernel version that Qt
    // reports.
    QVERIFY(QSysInfo::kernelVersion().startsWith(QString::number(v.major) + QLatin1Char('.') + QString::number(v.minor)));
}

void TestHelpers::registryStandIn()
{
    TestEnv env(false);
    // The result is pre-filled, so the test can see that a failed read clears it rather than
    // leaving the old text.
    QString result = QStringLiteral("left over");
    // Before a registry is installed in this test, reading the .htm key fails.
    QVERIFY(!GetRegString(quint32(RegRoot::ClassesRoot), ".htm", "", result));
    QVERIFY(result.isEmpty());
    SetRegString("shell\\Redigera med Orbelune\\command", "htmlfile", "x %1");   // dropped, no failure

    auto reg = std::make_unique<OneValueRegistry>();
    OneValueRegistry *r = reg.get();
    // The service takes ownership of the registry, while the raw pointer r stays usable for
    // inspecting what was written.
    Services::setRegistry(std::move(reg));
    QVERIFY(GetRegString(quint32(RegRoot::ClassesRoot), ".htm", "", result));
    QCOMPARE(result, QStringLiteral("htmlfile"));
    SetRegString("shell\\Redigera med Orbelune\\command", "htmlfile", "x %1");
    // SetRegString takes the sub-key first and the class second, but it writes under class\sub-key
    // with the value unchanged.
    QCOMPARE(r->written, QStringList{"htmlfile\\shell\\Redigera med Orbelune\\command=x %1"});
}

void TestHelpers::runAndWaitReportsAProgramThatDidNotStart()
{
    TestEnv env(false);
    // Returns true because the program started. Arguments containing blanks are passed as single
    // list items, not split.
    QVERIFY(RunAndWait("charmap", {"-a", "fil med blanksteg.txt"}));
    QCOMPARE(env.launcher->calls.size(), 1);
    QCOMPARE(env.launcher->calls.at(0).program, QStringLiteral("charmap"));
    QCOMPARE(env.launcher->calls.at(0).arguments, (QStringList{"-a", "fil med blanksteg.txt"}));
    // waited records that the caller blocked until the program ended.
    QVERIFY(env.launcher->calls.at(0).waited);
    // With no run result, the launcher reports that nothing started, and RunAndWait returns false.
    env.launcher->runResult = std::nullopt;
    QVERIFY(!RunAndWait("/nowhere/program"));
    env.launcher->runResult = 3;   // ran, and failed on its own: it did start
    QVERIFY(RunAndWait("false"));
}

void TestHelpers::confirmOverwrite()
{
    TestEnv env(false);
    // A path that does not exist needs no question and is allowed at once.
    QCOMPARE(ConfirmOverwrite(env.file("new.htm"), "0", "Spara som"), true);
    QVERIFY(env.prompts->shown.isEmpty());

    const QString file = env.writeFile("webb/Index.htm", "<html>");
    // A fixed modification time makes the date and time in the question predictable.
    setModified(file, QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
    // Queues the answer for a question whose text contains this phrase and whose title is the one
    // given.
    env.prompts->expect("Vill du ersätta den?", Answer::No, "Spara som");
    QCOMPARE(ConfirmOverwrite(file, "0", "Spara som"), false);
    const MessageRequest &asked = env.prompts->shown.last();
    // The message shows the path in brackets and the file's modification date to the minute, then
    // asks its question in a separate paragraph.
    QCOMPARE(asked.text, "En fil eller katalog med namn [" + file + "] finns redan sparad 2024-03-05 14:07!\n\n"
                         "Vill du ersätta den?");
    QCOMPARE(asked.icon, MsgIcon::Question);
    QCOMPARE(asked.buttons, MsgButtons::YesNo);
    // Yes is the default button here, unlike the copy question, where No is the default.
    QCOMPARE(asked.defaultButton, int(Answer::Yes));
    env.prompts->expect("Vill du ersätta den?", Answer::Yes);
    QCOMPARE(ConfirmOverwrite(file, "0", "Spara som"), true);

    // A folder counts only with bit 16.
    const QString folder = env.file("webb");
    const int before = env.prompts->shown.size();
    // With the flag value "0", an existing folder is treated as free and nothing is asked.
    QCOMPARE(ConfirmOverwrite(folder, "0", "Publicera"), true);
    QCOMPARE(env.prompts->shown.size(), before);
    env.prompts->expect("finns redan sparad", Answer::No, "Publicera");
    // With 16 in the flags, the folder raises the question too, and answering No refuses the
    // overwrite.
    QCOMPARE(ConfirmOverwrite(folder, "16", "Publicera"), false);
    // allUsed confirms that every queued answer was used, so no expected question was skipped.
    QVERIFY(env.prompts->allUsed());
}

// Each row drops the trailing slash from one side, to check that folder and name are never joined
// without a separator.
void TestHelpers::copyToWorkDir_data()
{
    QTest::addColumn<QString>("sourceFolder");
    QTest::addColumn<QString>("workDir");
    QTest::newRow("both with separators") << "bilder/" << "webb/";
    QTest::newRow("source without separator") << "bilder" << "webb/";
    QTest::newRow("working folder without separator") << "bilder/" << "webb";
}

void TestHelpers::copyToWorkDir()
{
    QFETCH(QString, sourceFolder);
    QFETCH(QString, workDir);
    TestEnv env(false);
    env.writeFile("bilder/båt.gif", "GIF89a");
    QDir().mkpath(env.file("webb"));
    // Automatic copying is turned on by setting the preference to "1".
    Prefs::AutoCopyYes.set(QStringLiteral("1"));
    state().WorkDir = env.file(workDir);
    // With copying on, the returned name is the bare file name, to be read relative to the working
    // folder.
    QCOMPARE(CopyToWorkDir(env.file(sourceFolder), QString::fromUtf8("båt.gif")), QString::fromUtf8("båt.gif"));
    QCOMPARE(readAll(env.file("webb/båt.gif")), QByteArray("GIF89a"));
    // The working folder ends up with exactly one file, hidden files included.
    QCOMPARE(QDir(env.file("webb")).entryList(QDir::Files | QDir::Hidden), QStringList{QString::fromUtf8("båt.gif")});
    // Guards against a join that drops the slash and writes a sibling file named after the folder
    // and the file together.
    QVERIFY(!QFileInfo::exists(env.file("webbbåt.gif")));

    // Off, or without a working folder: nothing is copied. Off, the name is
    // the way to the file where it lies.
    QFile::remove(env.file("webb/båt.gif"));
    Prefs::AutoCopyYes.set(QStringLiteral("0"));
    // With copying off, the name leads from the working folder to the source: up one level, then
    // into bilder.
    QCOMPARE(CopyToWorkDir(env.file(sourceFolder), QString::fromUtf8("båt.gif")), QString::fromUtf8("../bilder/båt.gif"));
    QVERIFY(!QFileInfo::exists(env.file("webb/båt.gif")));
    Prefs::AutoCopyYes.set(QStringLiteral("1"));
    state().WorkDir.clear();
    // With no working folder, the bare name is still returned although nothing was copied.
    QCOMPARE(CopyToWorkDir(env.file(sourceFolder), QString::fromUtf8("båt.gif")), QString::fromUtf8("båt.gif"));
    QVERIFY(!QFileInfo::exists(env.file("webb/båt.gif")));
}

void TestHelpers::copyToWorkDirNeverDeletesTheOnlyCopy()
{
    TestEnv env(false);
    const QString file = env.writeFile("webb/logo.gif", bytes(20000));
    Prefs::AutoCopyYes.set(QStringLiteral("1"));
    // Three spellings of one folder, one of them with a .. step, must all be recognised as the
    // source's own folder.
    for (const QString &workDir : {env.file("webb/"), env.file("webb"), env.file("webb/../webb/")}) {
        state().WorkDir = workDir;
        // Copying a file onto itself must leave all 20000 of its bytes in place.
        QCOMPARE(CopyToWorkDir(env.file("webb/"), "logo.gif"), QString("logo.gif"));
        QCOMPARE(readAll(file), bytes(20000));
    }
    // No second file or temporary file is left beside the original.
    QCOMPARE(QDir(env.file("webb")).entryList(QDir::Files | QDir::Hidden), QStringList{"logo.gif"});
}

// A picture of a site's sub-folder under a name the working folder already
// has is another file: replacing it is asked, "Nej" the default, and the
// question names both files with their sizes and dates.
void TestHelpers::copyToWorkDirAsksBeforeReplacingAnotherFile_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<QString>("written");
    QTest::newRow("Nej keeps both") << int(Answer::No) << false << "bilder/logo.gif";
    // Closing the question counts the same as answering No.
    QTest::newRow("question closed") << int(Answer::Cancel) << false << "bilder/logo.gif";
    QTest::newRow("Ja replaces") << int(Answer::Yes) << true << "logo.gif";
}

void TestHelpers::copyToWorkDirAsksBeforeReplacingAnotherFile()
{
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    QFETCH(QString, written);
    TestEnv env(false);
    // The two files differ in content and size, so the question shows two different sizes.
    const QByteArray site = "GIF89a webbplatsens logga\r\n";
    const QByteArray sub = QByteArray("GIF89a underavdelningens logga\r\n") + bytes(20000);
    const QString own = env.writeFile("webb/logo.gif", site);
    const QString chosen = env.writeFile("webb/bilder/logo.gif", sub);
    // Fixed times give the two dates that the question prints.
    setModified(own, QDateTime(QDate(2026, 11, 2), QTime(9, 15)));
    setModified(chosen, QDateTime(QDate(2026, 12, 1), QTime(17, 40)));
    Prefs::AutoCopyYes.set(QStringLiteral("1"));
    state().WorkDir = env.file("webb/");
    ShowWatcher status(QStringLiteral("StatBox"));

    // The answer changes from row to row; the title identifies the copy question.
    env.prompts->expect("finns redan en annan fil med namnet logo.gif", answer, "Kopiera fil till arbetskatalog");
    // The name written leads to the chosen picture: the copy, or the picture where it lies.
    QCOMPARE(CopyToWorkDir(env.file("webb/bilder/"), "logo.gif"), written);
    QVERIFY(env.prompts->allUsed());
    const MessageRequest &asked = env.prompts->shown.last();
    // The sizes are 27 bytes for the site's logo (6 + 1 + 12 + 1 + 5 + 2 characters) and 20032 for
    // the chosen file (32 header bytes plus 20000 filler). The larger size is printed with a
    // non-breaking space as the thousands separator.
    QCOMPARE(asked.text,
             QString("I arbetskatalogen finns redan en annan fil med namnet logo.gif:\r\n" + own + " (27 byte, ändrad "
                     "2026-11-02 09:15)\r\n\r\nVill du ersätta den med " + chosen + QString::fromUtf8(" (20\u00a0032 byte, "
                     "ändrad 2026-12-01 17:40)?\r\n\r\nNej lämnar båda filerna som de är.")));
    QCOMPARE(asked.icon, MsgIcon::Question);
    QCOMPARE(asked.buttons, MsgButtons::YesNo);
    QCOMPARE(asked.defaultButton, int(Answer::No));
    // Byte for byte: the site's picture is untouched on Nej, the chosen one always.
    QCOMPARE(readAll(own), replaced ? sub : site);
    QCOMPARE(readAll(chosen), sub);
    // Still one file in webb: on No nothing is added beside it, and on Yes the copy replaces it
    // under the same name.
    QCOMPARE(QDir(env.file("webb")).entryList(QDir::Files | QDir::Hidden), QStringList{"logo.gif"});
    // The status window tells of a copy that is made, after the question.
    QCOMPARE(status.shown, replaced ? 1 : 0);
    // The status window is closed again by the time CopyToWorkDir returns.
    QVERIFY(!StatBox::existing());
}

// The name written for a chosen file leads a browser to that file's bytes
// from the page's folder, copied or not: the bare name only where the
// working folder holds those bytes under it, else the way to the file. A
// page or a style sheet is never copied: a copy would read its own
// addresses from another folder.
void TestHelpers::copyToWorkDirNamesTheChosenFile_data()
{
    QTest::addColumn<QString>("name");      // a picture in bilder/ or a page in sidor/
    QTest::addColumn<QString>("copying");   // "on", "off", or "never" (on, but the caller's box says no)
    QTest::addColumn<QString>("there");     // the working folder holds: "nothing", "same" bytes, an "other" file, or the chosen file is "itself" there
    QTest::addColumn<int>("answer");        // to the question about another file; 0: none asked
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("copied");
    // way is the name leading from webb/ to the source, used when nothing is copied.
    const QString way = "../bilder/bild.gif";
    QTest::newRow("picture, on") << "bild.gif" << "on" << "nothing" << 0 << "bild.gif" << true;
    // Identical bytes already in the working folder count as the copy: the bare name is used,
    // nothing is written and nothing is asked.
    QTest::newRow("picture, on, same bytes there") << "bild.gif" << "on" << "same" << 0 << "bild.gif" << false;
    QTest::newRow("picture, on, other there, Nej") << "bild.gif" << "on" << "other" << int(Answer::No) << way << false;
    QTest::newRow("picture, on, other there, Ja") << "bild.gif" << "on" << "other" << int(Answer::Yes) << "bild.gif"
                                                  << true;
    QTest::newRow("picture, on, itself") << "bild.gif" << "on" << "itself" << 0 << "bild.gif" << false;
    QTest::newRow("picture, off") << "bild.gif" << "off" << "nothing" << 0 << way << false;
    // Even with copying off, identical bytes already in place let the bare name be used.
    QTest::newRow("picture, off, same bytes there") << "bild.gif" << "off" << "same" << 0 << "bild.gif" << false;
    QTest::newRow("picture, off, other there") << "bild.gif" << "off" << "other" << 0 << way << false;
    QTest::newRow("picture, off, itself") << "bild.gif" << "off" << "itself" << 0 << "bild.gif" << false;
    QTest::newRow("picture, not to be copied") << "bild.gif" << "never" << "nothing" << 0 << way << false;
    QTest::newRow("picture, not to be copied, same there") << "bild.gif" << "never" << "same" << 0 << "bild.gif"
                                                            << false;
    const QString page = "../sidor/sida.htm";
    QTest::newRow("page, on") << "sida.htm" << "on" << "nothing" << 0 << page << false;
    QTest::newRow("page, on, same bytes there") << "sida.htm" << "on" << "same" << 0 << page << false;
    QTest::newRow("page, on, other there") << "sida.htm" << "on" << "other" << 0 << page << false;
    // A page that is already in the working folder is named bare, even though pages are never
    // copied.
    QTest::newRow("page, on, itself") << "sida.htm" << "on" << "itself" << 0 << "sida.htm" << false;
    QTest::newRow("page, off") << "sida.htm" << "off" << "nothing" << 0 << page << false;
    // The page check ignores the letter case of the extension.
    QTest::newRow("page named .HTML") << "Sida.HTML" << "on" << "nothing" << 0 << "../sidor/Sida.HTML" << false;
    // A style sheet reads its url() from its own folder: a copy of it alone
    // would lose its pictures.
    const QString sheet = "../sidor/stil.css";
    QTest::newRow("style sheet, on") << "stil.css" << "on" << "nothing" << 0 << sheet << false;
    QTest::newRow("style sheet, on, same bytes there") << "stil.css" << "on" << "same" << 0 << sheet << false;
    QTest::newRow("style sheet, on, other there") << "stil.css" << "on" << "other" << 0 << sheet << false;
    QTest::newRow("style sheet, on, itself") << "stil.css" << "on" << "itself" << 0 << "stil.css" << false;
    QTest::newRow("style sheet named .CSS, off") << "Stil.CSS" << "off" << "nothing" << 0 << "../sidor/Stil.CSS"
                                                 << false;
}

void TestHelpers::copyToWorkDirNamesTheChosenFile()
{
    QFETCH(QString, name);
    QFETCH(QString, copying);
    QFETCH(QString, there);
    QFETCH(int, answer);
    QFETCH(QString, written);
    QFETCH(bool, copied);
    TestEnv env(false);
    // Pictures are placed in bilder and all other files in sidor; only the .gif ending decides
    // which.
    const QString folder = name.endsWith(".gif") ? QString("bilder") : QString("sidor");
    // The chosen bytes include the file name, so rows with different names never share content.
    const QByteArray chosenBytes = "GIF89a det valda " + name.toUtf8();
    const QByteArray otherBytes = "GIF89a en annan fil";
    const QString work = env.file("webb/");
    QDir().mkpath(work);
    // For "itself", the source is written straight into the working folder.
    const QString source = env.writeFile((there == "itself" ? QString("webb") : folder) + "/" + name, chosenBytes);
    if (there == "same")
        env.writeFile("webb/" + name, chosenBytes);
    else if (there == "other")
        env.writeFile("webb/" + name, otherBytes);
    // "never" leaves the preference on, so only the WorkDirCopy::Never argument keeps the file
    // from being copied.
    Prefs::AutoCopyYes.set(copying == "off" ? QString("0") : QString("1"));
    state().WorkDir = work;
    if (answer)
        env.prompts->expect("finns redan en annan fil med namnet " + name, answer, "Kopiera fil till arbetskatalog");
    const QString sourceFolder = QFileInfo(source).absolutePath();
    // CopyToFolder is given the target folder and a copy choice directly; CopyToWorkDir is given
    // neither.
    const QString got = copying == "never" ? CopyToFolder(work, sourceFolder, name, WorkDirCopy::Never)
                                           : CopyToWorkDir(sourceFolder, name);
    QCOMPARE(got, written);
    QVERIFY(env.prompts->allUsed());
    if (!answer)
        QVERIFY(env.prompts->shown.isEmpty());
    // Read as a browser reads the page's address, from the working folder.
    QCOMPARE(readAll(BrowserReading::resolvedFile(fileAddress(got), work)), chosenBytes);
    // The source file keeps its bytes in every row.
    QCOMPARE(readAll(source), chosenBytes);
    if (there == "other" && !copied)
        QCOMPARE(readAll(work + name), otherBytes);
    if (there == "nothing")
        QCOMPARE(QFileInfo::exists(work + name), copied);
    QVERIFY(!StatBox::existing());
}

// Nothing to replace: the very file, the same file by another way (a
// symbolic or hard link), or a copy made earlier with the same bytes.
void TestHelpers::copyToWorkDirAsksNothingAboutTheSameFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("the file itself") << "itself";
    QTest::newRow("folder reached by a symbolic link") << "symlink";
    QTest::newRow("hard link") << "hardlink";
    QTest::newRow("earlier copy, same bytes") << "copy";
}

void TestHelpers::copyToWorkDirAsksNothingAboutTheSameFile()
{
    QFETCH(QString, how);
    TestEnv env(false);
    const QByteArray picture = bytes(30000);
    const QString source = env.writeFile("bilder/logo.gif", picture);
    QDir().mkpath(env.file("webb"));
    QString sourceFolder = env.file("bilder/");
    // "itself": the working folder is the source folder itself, given without a trailing slash.
    if (how == "itself") {
        state().WorkDir = env.file("bilder");
    } else if (how == "symlink") {
        // The source is reached through a symbolic link to its folder, while the working folder
        // names the real folder.
        QVERIFY(QFile::link(env.file("bilder"), env.file("genväg")));
        state().WorkDir = env.file("bilder/");
        sourceFolder = env.file("genväg/");
    } else if (how == "hardlink") {
        // POSIX link() gives the same file a second name in webb and returns 0 on success.
        QCOMPARE(::link(QFile::encodeName(source).constData(), QFile::encodeName(env.file("webb/logo.gif")).constData()), 0);
        state().WorkDir = env.file("webb/");
    } else {
        env.writeFile("webb/logo.gif", picture);
        state().WorkDir = env.file("webb/");
    }
    Prefs::AutoCopyYes.set(QStringLiteral("1"));
    QCOMPARE(CopyToWorkDir(sourceFolder, "logo.gif"), QString("logo.gif"));
    QVERIFY(env.prompts->shown.isEmpty());
    QCOMPARE(readAll(source), picture);
    // WorkDir may lack a trailing slash here; the doubled slash this leaves in other rows still
    // names the same file on POSIX.
    QCOMPARE(readAll(state().WorkDir + "/logo.gif"), picture);
    if (how == "hardlink")
        QCOMPARE(QFileInfo(source).size(), qint64(picture.size()));
}

// A copy the program made into the working folder is what a page there
// names by that name: another file of the name, chosen later, is named where
// it lies, without a question, and the copy stays. Once the user has put
// another file in its place, or chooses the very file again after changing
// it, it is the ordinary question about a file that is there.
void TestHelpers::copyToWorkDirLeavesItsOwnCopiesAlone_data()
{
    QTest::addColumn<QString>("between");   // what happens after the first copy
    QTest::addColumn<QString>("second");    // the folder the second file of the name comes from
    QTest::addColumn<int>("answer");        // 0: nothing is asked
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("copyHolds"); // whose bytes webb/bild.gif holds at the end
    QTest::newRow("another file of the name") << "nothing" << "vinter" << 0 << "../vinter/bild.gif" << "sommar";
    QTest::newRow("big files") << "big" << "vinter" << 0 << "../vinter/bild.gif" << "sommar";
    QTest::newRow("the copy's folder by another way") << "link" << "vinter" << 0 << "../vinter/bild.gif"
                                                      << "sommar";
    // Identical content from another folder is accepted as the existing copy and named bare.
    QTest::newRow("the same bytes from elsewhere") << "same" << "vinter" << 0 << "bild.gif" << "sommar";
    QTest::newRow("the same file, changed since, Ja") << "source changed" << "sommar" << int(Answer::Yes)
                                                      << "bild.gif" << "sommar";
    // No keeps the old copy, so the page is pointed at the changed source where it lies.
    QTest::newRow("the same file, changed since, Nej") << "source changed" << "sommar" << int(Answer::No)
                                                       << "../sommar/bild.gif" << "old sommar";
    QTest::newRow("the user's file put in its place") << "user's file" << "vinter" << int(Answer::No)
                                                      << "../vinter/bild.gif" << "user";
    // Once the copy is gone, the second file of the name is copied freely.
    QTest::newRow("the copy removed") << "removed" << "vinter" << 0 << "bild.gif" << "vinter";
}

void TestHelpers::copyToWorkDirLeavesItsOwnCopiesAlone()
{
    QFETCH(QString, between);
    QFETCH(QString, second);
    QFETCH(int, answer);
    QFETCH(QString, written);
    QFETCH(QString, copyHolds);
    TestEnv env(false);
    // "big" makes each file 30000 bytes, past the 10000 bytes above which a copy shows the status
    // window.
    const int size = between == "big" ? 30000 : 40;
    QHash<QString, QByteArray> bytesOf;
    bytesOf["sommar"] = "GIF89a sommar" + bytes(size);
    // For "same", the second file has exactly the first file's bytes.
    bytesOf["vinter"] = between == "same" ? bytesOf["sommar"] : "GIF89a vinter" + bytes(size);
    bytesOf["user"] = "GIF89a användarens egen";
    env.writeFile("sommar/bild.gif", bytesOf["sommar"]);
    env.writeFile("vinter/bild.gif", bytesOf["vinter"]);
    QDir().mkpath(env.file("webb"));
    Prefs::AutoCopyYes.set(QStringLiteral("1"));
    state().WorkDir = env.file("webb/");
    // The first call makes the program's own copy of the sommar picture in webb.
    QCOMPARE(CopyToWorkDir(env.file("sommar/"), "bild.gif"), QString("bild.gif"));
    const QString copy = env.file("webb/bild.gif");
    QCOMPARE(readAll(copy), bytesOf["sommar"]);

    if (between == "link") {
        QVERIFY(QFile::link(env.file("webb"), env.file("genväg")));
        // The working folder is now reached through a link, so the copy must be recognised by
        // another path.
        state().WorkDir = env.file("genväg/");
    } else if (between == "source changed") {
        // The old bytes are kept under their own key, because the copy in webb still holds them.
        bytesOf["old sommar"] = bytesOf["sommar"];
        bytesOf["sommar"] = "GIF89a sommar, ändrad";
        env.writeFile("sommar/bild.gif", bytesOf["sommar"]);
    } else if (between == "user's file") {
        // The user's own file now takes the copy's place under the same name.
        env.writeFile("webb/bild.gif", bytesOf["user"]);
    } else if (between == "removed") {
        QVERIFY(QFile::remove(copy));
    }
    if (answer)
        env.prompts->expect("finns redan en annan fil med namnet bild.gif", answer, "Kopiera fil till arbetskatalog");
    const QString got = CopyToWorkDir(env.file(second + "/"), "bild.gif");
    QCOMPARE(got, written);
    QVERIFY(env.prompts->allUsed());
    if (!answer)
        QVERIFY(env.prompts->shown.isEmpty());
    // Each name leads a browser from the page's folder to the file chosen.
    QCOMPARE(readAll(BrowserReading::resolvedFile(fileAddress(got), env.file("webb/"))), bytesOf[second]);
    QCOMPARE(readAll(copy), bytesOf[copyHolds]);
    QCOMPARE(QDir(env.file("webb")).entryList(QDir::Files | QDir::Hidden), QStringList{"bild.gif"});
    QVERIFY(!StatBox::existing());
}

// A copy the program made stands for the file the user chose while it is
// as the program wrote it and that file is still there; any other file of
// the folder stands for itself.
void TestHelpers::copiesKnowTheChosenFile_data()
{
    QTest::addColumn<QString>("after");     // what happens after the copy is made
    QTest::addColumn<QString>("asked");     // the file asked about, in the working folder
    QTest::addColumn<QString>("expected");  // the chosen file, or "" for none
    QTest::newRow("the copy") << "nothing" << "bild.gif" << "sommar/bild.gif";
    QTest::newRow("the copy by another way") << "link" << "bild.gif" << "sommar/bild.gif";
    QTest::newRow("the chosen file changed since") << "source changed" << "bild.gif" << "sommar/bild.gif";
    QTest::newRow("the user's file put in its place") << "user's file" << "bild.gif" << "";
    QTest::newRow("the chosen file removed") << "source removed" << "bild.gif" << "";
    QTest::newRow("the copy removed") << "copy removed" << "bild.gif" << "";
    QTest::newRow("a file the program did not copy") << "nothing" << "egen.gif" << "";
    // Bytes identical to a source that were already in place before copying do not make the file
    // the program's copy.
    QTest::newRow("the same bytes there already") << "nothing" << "samma.gif" << "";
}

void TestHelpers::copiesKnowTheChosenFile()
{
    QFETCH(QString, after);
    QFETCH(QString, asked);
    QFETCH(QString, expected);
    TestEnv env(false);
    env.writeFile("sommar/bild.gif", "GIF89a sommar");
    env.writeFile("sommar/samma.gif", "GIF89a samma");
    env.writeFile("webb/samma.gif", "GIF89a samma");
    env.writeFile("webb/egen.gif", "GIF89a egen");
    Prefs::AutoCopyYes.set(QStringLiteral("1"));
    state().WorkDir = env.file("webb/");
    // Copies sommar/bild.gif into the empty place in webb, making webb/bild.gif the program's
    // copy.
    QCOMPARE(CopyToWorkDir(env.file("sommar/"), "bild.gif"), QString("bild.gif"));
    QCOMPARE(CopyToWorkDir(env.file("sommar/"), "samma.gif"), QString("samma.gif"));
    QString folder = env.file("webb/");
    if (after == "link") {
        QVERIFY(QFile::link(env.file("webb"), env.file("genväg")));
        folder = env.file("genväg/");
    } else if (after == "source changed") {
        env.writeFile("sommar/bild.gif", "GIF89a sommar, ändrad");
    } else if (after == "user's file") {
        env.writeFile("webb/bild.gif", "GIF89a användarens egen");
    } else if (after == "source removed") {
        QVERIFY(QFile::remove(env.file("sommar/bild.gif")));
    } else if (after == "copy removed") {
        QVERIFY(QFile::remove(env.file("webb/bild.gif")));
    }
    // chosenFileOfCopy gives the chosen source for a copy the program made, or nothing for any
    // other file.
    const std::optional<QString> chosen = chosenFileOfCopy(folder + asked);
    // Compared as canonical paths, so the link row matches the real sommar file.
    QCOMPARE(chosen.value_or(QString()),
             expected.isEmpty() ? QString() : QFileInfo(env.file(expected)).canonicalFilePath());
}

void TestHelpers::copyToWorkDirSurvivesFailures()
{
    TestEnv env(false);
    env.writeFile("bilder/logo.gif", "new");
    QDir().mkpath(env.file("webb/logo.gif"));   // a folder of that name is never replaced
    Prefs::AutoCopyYes.set(QStringLiteral("1"));
    state().WorkDir = env.file("webb/");
    // Not copied: the page names the picture where it lies.
    QCOMPARE(CopyToWorkDir(env.file("bilder/"), "logo.gif"), QString("../bilder/logo.gif"));
    QVERIFY(QFileInfo(env.file("webb/logo.gif")).isDir());

    // A missing source or a working folder that is gone: nothing copied, nothing said.
    QCOMPARE(CopyToWorkDir(env.file("bilder/"), "saknas.gif"), QString("saknas.gif"));
    state().WorkDir = env.file("borta/");
    QCOMPARE(CopyToWorkDir(env.file("bilder/"), "logo.gif"), QString("../bilder/logo.gif"));
    // The missing working folder is not created to receive the copy.
    QVERIFY(!QFileInfo::exists(env.file("borta")));
    QVERIFY(env.prompts->shown.isEmpty());
    QVERIFY(!StatBox::existing());
}

void TestHelpers::copyShowsTheStatusWindowForBigFiles_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("shown");
    // 10000 bytes is the largest size copied without the status window; one byte more shows it
    // exactly once.
    QTest::newRow("10000 bytes") << 10000 << 0;
    QTest::newRow("10001 bytes") << 10001 << 1;
}

void TestHelpers::copyShowsTheStatusWindowForBigFiles()
{
    QFETCH(int, size);
    QFETCH(int, shown);
    TestEnv env(false);
    env.writeFile("bilder/stor.gif", bytes(size));
    QDir().mkpath(env.file("webb"));
    Prefs::AutoCopyYes.set(QStringLiteral("1"));
    state().WorkDir = env.file("webb/");
    ShowWatcher watcher(QStringLiteral("StatBox"));
    QCOMPARE(CopyToWorkDir(env.file("bilder/"), "stor.gif"), QString("stor.gif"));
    QCOMPARE(watcher.shown, shown);
    QVERIFY(!StatBox::existing());   // closed again either way
    // The copy is complete at either size.
    QCOMPARE(QFileInfo(env.file("webb/stor.gif")).size(), qint64(size));
}

// Two big files of the same size are read through before anything is
// asked: the user sees the busy pointer and a status line meanwhile, and the
// question, when it comes, stands alone with the ordinary pointer.
void TestHelpers::comparingBigFilesShowsThatItWorks_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("sameBytes");
    QTest::addColumn<int>("statusShown");
    QTest::newRow("big, other bytes") << 200000 << false << 1;
    QTest::newRow("big, same bytes") << 200000 << true << 1;
    QTest::newRow("small, other bytes") << 10000 << false << 0;
}

void TestHelpers::comparingBigFilesShowsThatItWorks()
{
    QFETCH(int, size);
    QFETCH(bool, sameBytes);
    QFETCH(int, statusShown);
    TestEnv env(false);
    QByteArray other = bytes(size);
    // Flipping the lowest bit of the last byte keeps the sizes equal, so the files can only be
    // told apart by reading to the end.
    if (!sameBytes)
        other[size - 1] = char(other.at(size - 1) ^ 1);
    env.writeFile("bilder/stor.gif", bytes(size));
    env.writeFile("webb/stor.gif", other);
    Prefs::AutoCopyYes.set(QStringLiteral("1"));
    state().WorkDir = env.file("webb/");

    // A local filter that notes, at the moment the status window appears, how often it showed,
    // whether the wait cursor was set and what its text said.
    class Watch : public QObject {
    public:
        int shown = 0;
        QString text;
        bool busy = false;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Show && o->objectName() == QLatin1String("StatBox")) {
                ++shown;
                // Only an override cursor with the wait shape counts as busy.
                busy = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
                if (auto *box = StatBox::existing())
                    text = box->StatText->text();
            }
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    // Both flags start true, so a question that is never shown cannot pass the checks made for
    // rows that expect one.
    bool statusWhileAsked = true;
    bool busyWhileAsked = true;
    // Runs as the question appears and records whether the status window is still visible and
    // whether the wait cursor is still set.
    env.prompts->onShow = [&](const MessageRequest &) {
        statusWhileAsked = StatBox::existing() && StatBox::existing()->isVisible();
        busyWhileAsked = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    };
    if (!sameBytes)
        env.prompts->expect("finns redan en annan fil med namnet stor.gif", Answer::No);
    const QString written = CopyToWorkDir(env.file("bilder/"), "stor.gif");
    // The filter and the hook are removed before the checks, so nothing after this point is
    // observed.
    qApp->removeEventFilter(&watch);
    env.prompts->onShow = nullptr;

    QCOMPARE(written, sameBytes ? QString("stor.gif") : QString("../bilder/stor.gif"));
    QVERIFY(env.prompts->allUsed());
    QCOMPARE(watch.shown, statusShown);
    if (statusShown) {
        QCOMPARE(watch.text, QString::fromUtf8("Jämför filen med den i arbetskatalogen..."));
        QVERIFY(watch.busy);
    }
    if (!sameBytes) {
        // The status window is closed and the wait cursor restored before the question appears.
        QVERIFY(!statusWhileAsked);
        QVERIFY(!busyWhileAsked);
    }
    QVERIFY(!StatBox::existing());
    // No override cursor is left behind once the call returns.
    QVERIFY(!QApplication::overrideCursor());
    // The working folder's file is unchanged in every row, either because No was answered or
    // because the bytes were the same.
    QCOMPARE(readAll(env.file("webb/stor.gif")), other);
}

void TestHelpers::playSoundFile()
{
    TestEnv env(false);
    PlaySoundFile("/x/notify.wav");
    // The environment's sound service records each file it is asked to play.
    QCOMPARE(env.sound->played, QStringList{"/x/notify.wav"});
    // With no sound device, the second call plays nothing and the list stays as it was.
    env.sound->device = false;
    PlaySoundFile("/x/other.wav");
    QCOMPARE(env.sound->played, QStringList{"/x/notify.wav"});
}

// QTEST_MAIN creates the QApplication that the windows and event filters need, then runs every
// test slot.
QTEST_MAIN(TestHelpers)
#include "tst_Helpers.moc"
