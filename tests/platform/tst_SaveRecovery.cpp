#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <memory>
#include <utility>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/SafeRead.h"
#include "platform/SafeWrite.h"
#include "platform/SaveRecovery.h"
#include "support/TestEnv.h"

namespace {

QByteArray content(char letter, qint64 size)
{
    QByteArray line(99, letter);
    line += '\n';
    QByteArray out;
    while (out.size() < size)
        out += line;
    out.truncate(size);
    return out;
}

QByteArray readAll(const QString &path)
{
    const FileRead r = readRegularFile(path);
    return r.status == FileRead::Status::Ok ? r.bytes : QByteArray("<unreadable>");
}

constexpr uid_t kNobody = 65534;

// Saves in a child process that is killed at the nth time the save reaches
// `step`. asNobody: the child writes as an ordinary user (root passes every
// permission check, so only that way does a folder refuse it).
void killedSave(const QString &path, const QByteArray &bytes, const QByteArray &step, int nth, bool asNobody = false)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (asNobody && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(5);
        int seen = 0;
        setInPlaceStepHook([&](const char *at) {
            if (step == at && ++seen == nth)
                ::raise(SIGKILL);
        });
        writeFileAtomically(path, bytes);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
}

} // namespace

class TestSaveRecovery : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void aKillAtAnyStepLosesNoVersion_data();
    void aKillAtAnyStepLosesNoVersion();
    void theUserMayKeepTheFileOrDecideLater_data();
    void theUserMayKeepTheFileOrDecideLater();
    void aSaveInPlaceLeavesNoCopyBehind();
    void theCopyIsOnTheDiskBeforeTheFileIsWritten();
    void leftOverTemporariesGoAtTheNextSave();
    void aCopyCutOffUnderItsTemporaryNameGoes_data();
    void aCopyCutOffUnderItsTemporaryNameGoes();
    void aCutOffSaveIsSweptWhereverItWas();
    void manySavesWriteTheRecordOncePerFolder();
    void aFolderStaysRecordedUntilSwept_data();
    void aFolderStaysRecordedUntilSwept();
    void foldersSavedInLatelyStayRecorded();
    void aRecordThatIsAFolderIsToldOnce();

private:
    QString makeLinkedFile(const QByteArray &bytes, bool folderWritable);
    std::unique_ptr<TestEnv> m_env;
    QString m_folder;
};

void TestSaveRecovery::init()
{
    m_env = std::make_unique<TestEnv>(false);
    m_folder = m_env->root() + QStringLiteral("/webb");
    QVERIFY(QDir().mkpath(m_folder));
}

void TestSaveRecovery::cleanup()
{
    ::chmod(QFile::encodeName(m_folder).constData(), 0755);
    setInPlaceStepHook({});
    m_env.reset();
}

// A document with a second hard link: a save must rewrite it in place to keep the link.
QString TestSaveRecovery::makeLinkedFile(const QByteArray &bytes, bool folderWritable)
{
    const QString path = m_folder + QStringLiteral("/sida.htm");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    f.close();
    if (::link(QFile::encodeName(path).constData(), QFile::encodeName(m_folder + "/länk.htm").constData()) != 0)
        return QString();
    if (!folderWritable)
        ::chmod(QFile::encodeName(m_folder).constData(), 0555);
    return path;
}

void TestSaveRecovery::aKillAtAnyStepLosesNoVersion_data()
{
    QTest::addColumn<QByteArray>("step");
    QTest::addColumn<int>("nth");
    QTest::addColumn<qint64>("newSize");
    QTest::addColumn<bool>("folderWritable");
    QTest::addColumn<QString>("expect");   // what the file holds after the kill

    const qint64 bigger = 3600 * 1024, smaller = 1500 * 1024;
    QTest::newRow("after the copy") << QByteArray("copied") << 1 << bigger << true << "old";
    QTest::newRow("after reserving room") << QByteArray("reserved") << 1 << bigger << true << "neither";
    QTest::newRow("after the first piece, growing") << QByteArray("piece") << 1 << bigger << true << "neither";
    QTest::newRow("after the second piece, growing") << QByteArray("piece") << 2 << bigger << true << "neither";
    QTest::newRow("after the first piece, shrinking") << QByteArray("piece") << 1 << smaller << true << "neither";
    QTest::newRow("before the truncation, shrinking") << QByteArray("piece") << 2 << smaller << true << "neither";
    QTest::newRow("after the truncation") << QByteArray("truncated") << 1 << smaller << true << "new";
    QTest::newRow("after the sync") << QByteArray("synced") << 1 << bigger << true << "new";
    QTest::newRow("after the check") << QByteArray("verified") << 1 << bigger << true << "new";
    QTest::newRow("read-only folder, first piece") << QByteArray("piece") << 1 << bigger << false << "neither";
    QTest::newRow("read-only folder, after the check") << QByteArray("verified") << 1 << smaller << false << "new";
}

void TestSaveRecovery::aKillAtAnyStepLosesNoVersion()
{
    QFETCH(QByteArray, step);
    QFETCH(int, nth);
    QFETCH(qint64, newSize);
    QFETCH(bool, folderWritable);
    QFETCH(QString, expect);

    const QByteArray old = content('a', 3 * 1024 * 1024 + 17);
    const QByteArray fresh = content('b', newSize);
    const QString path = makeLinkedFile(old, folderWritable);
    QVERIFY(!path.isEmpty());
    const bool asNobody = !folderWritable && ::geteuid() == 0;
    if (asNobody) {
        // The file is the ordinary user's, its folder and everything else root's.
        ::chmod(QFile::encodeName(m_env->root()).constData(), 0755);
        ::chmod(QFile::encodeName(m_env->appPath()).constData(), 0755);
        QVERIFY(QDir().mkpath(keptCopyFolder()));
        QCOMPARE(::chown(QFile::encodeName(keptCopyFolder()).constData(), kNobody, kNobody), 0);
        QCOMPARE(::chown(QFile::encodeName(path).constData(), kNobody, kNobody), 0);
    }
    killedSave(path, fresh, step, nth, asNobody);

    const QByteArray now = readAll(path);
    const QList<KeptCopy> copies = keptCopiesOf(path);
    QCOMPARE(now == old ? QStringLiteral("old") : now == fresh ? QStringLiteral("new") : QStringLiteral("neither"),
             expect);
    // The old version is kept somewhere whatever the file holds.
    QCOMPARE(copies.size(), 1);
    QByteArray kept;
    QVERIFY(readKeptContent(copies.first(), &kept));
    QCOMPARE(kept.size(), old.size());
    QVERIFY(kept == old);
    QCOMPARE(QFileInfo(copies.first().path).absolutePath(),
             folderWritable ? m_folder : QFileInfo(keptCopyFolder()).absoluteFilePath());

    // The cut-off file is kept where the old one's copy could go.
    const QString damagedAs = (::access(QFile::encodeName(m_folder).constData(), W_OK) == 0 ? m_folder : keptCopyFolder()) +
                              QStringLiteral("/sida.htm.skadad");
    if (expect == QLatin1String("neither")) {
        m_env->prompts->expect("Orbelune avslutades mitt i en sparning av " + path, Answer::Yes, "Avbruten sparning");
        resolveInterruptedSaves(path);
        QVERIFY(m_env->prompts->allUsed());
        QVERIFY(readAll(path) == old);
        QVERIFY(readAll(m_folder + "/länk.htm") == old);   // the link still shares the file
        QVERIFY(readAll(damagedAs) == now);
    } else {
        // The save had not begun or had ended whole: nothing to ask.
        resolveInterruptedSaves(path);
        QVERIFY(m_env->prompts->shown.isEmpty());
        QVERIFY(readAll(path) == now);
        QVERIFY(!QFileInfo::exists(damagedAs));
    }
    QVERIFY(keptCopiesOf(path).isEmpty());
}

void TestSaveRecovery::theUserMayKeepTheFileOrDecideLater_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("copyStays");
    QTest::newRow("Nej keeps the file as it is") << int(Answer::No) << false;
    QTest::newRow("Avbryt leaves both") << int(Answer::Cancel) << true;
}

void TestSaveRecovery::theUserMayKeepTheFileOrDecideLater()
{
    QFETCH(int, answer);
    QFETCH(bool, copyStays);
    const QByteArray old = content('a', 2 * 1024 * 1024 + 5);
    const QString path = makeLinkedFile(old, true);
    killedSave(path, content('b', 3 * 1024 * 1024), "piece", 1);
    const QByteArray now = readAll(path);
    QVERIFY(now != old);

    m_env->prompts->expect("Orbelune avslutades mitt i en sparning av", answer);
    resolveInterruptedSaves(path);
    QCOMPARE(m_env->prompts->shown.size(), 1);
    QCOMPARE(m_env->prompts->shown.first().buttons, MsgButtons::YesNoCancel);
    QVERIFY(readAll(path) == now);
    QCOMPARE(keptCopiesOf(path).size(), copyStays ? 1 : 0);
    if (copyStays) {
        // Asked again at the next open, or at start.
        m_env->prompts->expect("Orbelune avslutades mitt i en sparning av", Answer::Yes);
        resolveInterruptedSavesIn({m_folder});
        QVERIFY(readAll(path) == old);
        QVERIFY(keptCopiesOf(path).isEmpty());
    }
}

void TestSaveRecovery::aSaveInPlaceLeavesNoCopyBehind()
{
    const QString path = makeLinkedFile("gammal\n", true);
    QVERIFY(writeFileAtomically(path, "ny text\n"));
    QCOMPARE(readAll(m_folder + "/länk.htm"), QByteArray("ny text\n"));
    QCOMPARE(QDir(m_folder).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// A copy still in the disk's cache is lost with the power, and with it the
// only whole version once the rewrite has begun: the copy and its name are
// synced before the first byte of the file changes.
void TestSaveRecovery::theCopyIsOnTheDiskBeforeTheFileIsWritten()
{
    const QByteArray old = content('a', 2 * 1024 * 1024 + 3);
    const QString path = makeLinkedFile(old, true);
    QStringList steps;
    QList<bool> fileStillOld;
    setInPlaceStepHook([&](const char *step) {
        steps << QString::fromLatin1(step);
        fileStillOld << (readAll(path) == old);
    });
    QVERIFY(writeFileAtomically(path, content('b', 1024)));
    setInPlaceStepHook({});

    const qsizetype synced = steps.indexOf(QStringLiteral("copy synced"));
    const qsizetype named = steps.indexOf(QStringLiteral("copy folder synced"));
    const qsizetype written = steps.indexOf(QStringLiteral("piece"));
    QVERIFY2(synced >= 0 && named >= 0 && written >= 0, qPrintable(steps.join(u',')));
    QVERIFY2(synced < named && named < written, qPrintable(steps.join(u',')));
    QVERIFY(fileStillOld.at(synced));
    QVERIFY(fileStillOld.at(named));
    QVERIFY(!fileStillOld.at(written));
}

// A save looks for what cut-off saves of its own file left, by the file's
// name, and takes it; what saves of other files left, under their names or
// under names of no file, stays until the start sweeps the folder.
void TestSaveRecovery::leftOverTemporariesGoAtTheNextSave()
{
    const auto own = [this](const QString &name, int slot) {
        return m_env->writeFile("webb/" + saveTemporaryName(name, slot), "avbruten sparning");
    };
    const QString leftOver = own("index.htm", 0);
    const QString laterSlot = own("index.htm", 7);
    const QString held = own("index.htm", 3);
    const QString otherFile = own("annan.htm", 0);
    const QString noFile = m_env->writeFile("webb/.orbelune-3k9x2a.tmp", "avbruten sparning");
    const QString foreign = m_env->writeFile("webb/.orbelune-notes.txt", "annat");
    const QString userTmp = m_env->writeFile("webb/mitt.tmp", "användarens");
    // A save still running holds its temporary file locked.
    const int fd = ::open(QFile::encodeName(held).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);

    QVERIFY(writeFileAtomically(m_folder + "/index.htm", "<html>\n"));
    QCOMPARE(readAll(m_folder + "/index.htm"), QByteArray("<html>\n"));
    QVERIFY(!QFileInfo::exists(leftOver));
    QVERIFY(!QFileInfo::exists(laterSlot));
    QVERIFY(QFileInfo::exists(held));
    for (const QString &stays : {otherFile, noFile, foreign, userTmp})
        QVERIFY2(QFileInfo::exists(stays), qPrintable(stays));
    ::close(fd);

    // At start the folders the record names, and those of the files used lately, are swept whole.
    QCOMPARE(resolveInterruptedSavesIn({m_folder}), QStringList());
    for (const QString &gone : {held, otherFile, noFile})
        QVERIFY2(!QFileInfo::exists(gone), qPrintable(gone));
    QVERIFY(QFileInfo::exists(foreign));
    QVERIFY(QFileInfo::exists(userTmp));
}

void TestSaveRecovery::aCopyCutOffUnderItsTemporaryNameGoes_data()
{
    QTest::addColumn<QString>("then");
    QTest::newRow("the page saved whole") << "save";
    QTest::newRow("the page opened") << "open";
    QTest::newRow("the next start") << "start";
}

// A save in place cut off while it kept the old content leaves that copy
// under a temporary name, beside the page or in the program's own folder.
// The page itself was not touched yet, so the copy holds nothing the page
// does not: it goes at the page's next open, once the page (always rewritten
// in place) is saved whole, or at the next start.
void TestSaveRecovery::aCopyCutOffUnderItsTemporaryNameGoes()
{
    QFETCH(QString, then);
    const QByteArray old = content('a', 5 * 1024 * 1024);
    const QString path = makeLinkedFile(old, true);
    QVERIFY(!path.isEmpty());
    killedSave(path, content('b', 1024 * 1024), "copy synced", 1);
    const QStringList pattern{QStringLiteral(".orbelune-*.tmp")};
    const QStringList left = QDir(m_folder).entryList(pattern, QDir::Files | QDir::Hidden);
    QCOMPARE(left.size(), 1);
    QVERIFY(QFileInfo(m_folder + u'/' + left.first()).size() > old.size());
    QVERIFY(readAll(path) == old);
    QVERIFY(keptCopiesOf(path).isEmpty());
    // One left in the program's own folder by a page whose folder took no new file.
    QVERIFY(QDir().mkpath(keptCopyFolder()));
    const QString ownLeft = keptCopyFolder() + u'/' + saveTemporaryName(QStringLiteral("sida.htm"), 4);
    {
        QFile f(ownLeft);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write("Orbelune-sparkopia 1\n"), qint64(21));
    }

    if (then == QLatin1String("save")) {
        QVERIFY(writeFileAtomically(path, "ny text\n"));
        QCOMPARE(readAll(m_folder + QStringLiteral("/länk.htm")), QByteArray("ny text\n"));
    } else if (then == QLatin1String("open")) {
        resolveInterruptedSaves(path);
        QVERIFY(readAll(path) == old);
    } else {
        resolveInterruptedSavesIn({m_folder});
    }
    QVERIFY(m_env->prompts->shown.isEmpty());
    QCOMPARE(QDir(m_folder).entryList(pattern, QDir::Files | QDir::Hidden), QStringList());
    QVERIFY(!QFileInfo::exists(ownLeft));
}

// A page no list of the program names (opened from the command line, or
// gone from the recent files) whose save was cut off: the record of saves
// under way names its folder, so the start sweeps it there.
void TestSaveRecovery::aCutOffSaveIsSweptWhereverItWas()
{
    QVERIFY(QDir().mkpath(m_env->appPath() + QStringLiteral("/sys")));
    const QString path = makeLinkedFile(content('a', 256 * 1024), true);
    QVERIFY(!path.isEmpty());
    killedSave(path, content('b', 1024), "copy synced", 1);
    const QStringList pattern{QStringLiteral(".orbelune-*.tmp")};
    QCOMPARE(QDir(m_folder).entryList(pattern, QDir::Files | QDir::Hidden).size(), 1);

    // What the start does.
    const QStringList folders = foldersWithSavesUnderWay();
    QVERIFY2(folders.contains(m_folder), qPrintable(folders.join(u'|')));
    resolveInterruptedSavesIn(folders);
    forgetFinishedSaves();
    QCOMPARE(QDir(m_folder).entryList(pattern, QDir::Files | QDir::Hidden), QStringList());
    QVERIFY(!QFileInfo::exists(savesUnderWayRecordPath()));
    QVERIFY(!foldersWithSavesUnderWay().contains(m_folder));
    QVERIFY(m_env->prompts->shown.isEmpty());
}

// Saves in a folder the record already names write nothing more; a new
// folder costs one small write, and the record stays short.
void TestSaveRecovery::manySavesWriteTheRecordOncePerFolder()
{
    QVERIFY(QDir().mkpath(m_env->appPath() + QStringLiteral("/sys")));
    const QString record = savesUnderWayRecordPath();
    const auto inode = [&record] {
        struct stat st {};
        return ::stat(QFile::encodeName(record).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const auto recorded = [&record] { return readAll(record).split('\n').size() - 1; };
    QVERIFY(writeFileAtomically(m_folder + QStringLiteral("/index.htm"), "<html>\n"));
    const ino_t first = inode();
    QVERIFY(first != 0);
    QCOMPARE(readAll(record), QFile::encodeName(m_folder) + '\n');
    for (int i = 0; i < 200; ++i) {
        QVERIFY(writeFileAtomically(m_folder + QStringLiteral("/sida%1.htm").arg(i), "text\n"));
        // as a publication copies into its folder
        QVERIFY(replaceFileAtomically(m_folder + QStringLiteral("/kopia%1.htm").arg(i), "text\n"));
    }
    QCOMPARE(inode(), first);

    for (int i = 0; i < 50; ++i) {
        const QString other = m_env->root() + QStringLiteral("/mapp%1").arg(i);
        QVERIFY(QDir().mkpath(other));
        QVERIFY(writeFileAtomically(other + QStringLiteral("/sida.htm"), "text\n"));
        QVERIFY(readAll(record).contains(QFile::encodeName(other) + '\n'));
        QVERIFY(recorded() <= 32);
    }
    // A whole end leaves nothing to sweep.
    forgetFinishedSaves();
    QVERIFY(!QFileInfo::exists(record));
}

void TestSaveRecovery::aFolderStaysRecordedUntilSwept_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::newRow("a save under way") << "save";
    QTest::newRow("a left-over a save holds") << "held";
    QTest::newRow("a copy the user decides on later") << "copy";
    QTest::newRow("a folder that cannot be read") << "unreadable";
}

// What the start does with the record: a folder it could not sweep whole,
// and one where a save still runs, stay in it through the end of the run
// and the next start, until a start sweeps them.
void TestSaveRecovery::aFolderStaysRecordedUntilSwept()
{
    QFETCH(QString, obstacle);
    if (obstacle == "unreadable" && ::geteuid() == 0)
        QSKIP("root reads every folder");
    QVERIFY(QDir().mkpath(m_env->appPath() + QStringLiteral("/sys")));
    const auto start = [] {
        resolveInterruptedSavesIn(foldersWithSavesUnderWay());
        forgetFinishedSaves();
    };
    const QString path = m_folder + QStringLiteral("/sida.htm");
    QVERIFY(writeFileAtomically(path, "<html>\n"));
    QVERIFY(foldersWithSavesUnderWay().contains(m_folder));
    std::unique_ptr<SaveUnderWay> underWay;
    int fd = -1;
    const QString held = m_folder + u'/' + saveTemporaryName(QStringLiteral("sida.htm"), 2);
    if (obstacle == "save") {
        underWay = std::make_unique<SaveUnderWay>(m_folder);
    } else if (obstacle == "held") {
        QVERIFY(QFile(held).open(QIODevice::WriteOnly));
        fd = ::open(QFile::encodeName(held).constData(), O_RDONLY | O_CLOEXEC);
        QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    } else if (obstacle == "copy") {
        const QString linked = makeLinkedFile(content('a', 256 * 1024), true);
        killedSave(linked, content('b', 3600 * 1024), "piece", 1);
        QCOMPARE(keptCopiesOf(linked).size(), 1);
        m_env->prompts->expect("Orbelune avslutades mitt i en sparning", Answer::Cancel);
    } else {
        QCOMPARE(::chmod(QFile::encodeName(m_folder).constData(), 0), 0);
    }

    start();
    QVERIFY(foldersWithSavesUnderWay().contains(m_folder));
    forgetFinishedSaves();   // as the program ends
    QVERIFY(foldersWithSavesUnderWay().contains(m_folder));
    QVERIFY2(m_env->prompts->allUsed(), qPrintable(m_env->prompts->pending().join(u'|')));

    // The obstacle gone, the next start sweeps the folder and lets it go.
    underWay.reset();
    if (fd >= 0)
        ::close(fd);
    if (obstacle == "copy")
        m_env->prompts->expect("Orbelune avslutades mitt i en sparning", Answer::No);
    ::chmod(QFile::encodeName(m_folder).constData(), 0755);
    start();
    QVERIFY(!foldersWithSavesUnderWay().contains(m_folder));
    QVERIFY(!QFileInfo::exists(held));
    QVERIFY(keptCopiesIn({m_folder}).isEmpty());
    QVERIFY2(m_env->prompts->allUsed(), qPrintable(m_env->prompts->pending().join(u'|')));
}

// Saves in many folders in turn: past 32 folders only the folder whose saves
// ended longest ago leaves the record, so a folder saved in again and again,
// and those saved in lately, are still in it and their saves write nothing.
void TestSaveRecovery::foldersSavedInLatelyStayRecorded()
{
    QVERIFY(QDir().mkpath(m_env->appPath() + QStringLiteral("/sys")));
    const QString record = savesUnderWayRecordPath();
    const auto save = [](const QString &folder) {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeFileAtomically(folder + QStringLiteral("/sida.htm"), "text\n"));
    };
    const auto folder = [this](int i) { return m_env->root() + QStringLiteral("/mapp%1").arg(i); };
    int writes = 0;
    QByteArray last = readAll(record);
    const auto wrote = [&] {
        const QByteArray now = readAll(record);
        return std::exchange(last, now) != now;
    };
    save(m_folder);
    QVERIFY(wrote());
    for (int i = 0; i < 40; ++i) {
        save(folder(i));
        writes += wrote();
        save(m_folder);   // the page the user keeps working on
        QVERIFY2(!wrote(), qPrintable(QString::number(i)));
        QVERIFY(readAll(record).split('\n').size() - 1 <= 32);
    }
    QCOMPARE(writes, 40);
    // The 31 folders saved in last are all still recorded.
    for (int i = 39; i >= 9; --i) {
        save(folder(i));
        QVERIFY2(!wrote(), qPrintable(QString::number(i)));
    }
    save(folder(0));
    QVERIFY(wrote());
    forgetFinishedSaves();
    QVERIFY(!QFileInfo::exists(record));
}

// Where the record should be there is a folder: saves go on, and the user
// is told once that a cut-off save cannot be swept wherever it was.
void TestSaveRecovery::aRecordThatIsAFolderIsToldOnce()
{
    QVERIFY(QDir().mkpath(savesUnderWayRecordPath()));
    m_env->prompts->expect(savesUnderWayRecordPath(), Answer::OK, QStringLiteral("Avbrutna sparningar"));
    for (int i = 0; i < 3; ++i) {
        const QString other = m_env->root() + QStringLiteral("/mapp%1").arg(i);
        QVERIFY(QDir().mkpath(other));
        QVERIFY(writeFileAtomically(other + QStringLiteral("/sida.htm"), "text\n"));
        QVERIFY(writeFileAtomically(m_folder + QStringLiteral("/sida%1.htm").arg(i), "text\n"));
    }
    foldersWithSavesUnderWay();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QVERIFY2(m_env->prompts->allUsed(), qPrintable(m_env->prompts->pending().join(u'|')));
    QCOMPARE(m_env->prompts->shown.size(), 1);
    QVERIFY(QFileInfo(savesUnderWayRecordPath()).isDir());
}

QTEST_GUILESS_MAIN(TestSaveRecovery)
#include "tst_SaveRecovery.moc"
