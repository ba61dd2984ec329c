#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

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

void TestSaveRecovery::leftOverTemporariesGoAtTheNextSave()
{
    const QString leftOver = m_env->writeFile("webb/.orbelune-3k9x2a.tmp", "avbruten sparning");
    const QString held = m_env->writeFile("webb/.orbelune-77abc.tmp", "sparning som pågår");
    const QString foreign = m_env->writeFile("webb/.orbelune-notes.txt", "annat");
    const QString userTmp = m_env->writeFile("webb/mitt.tmp", "användarens");
    // A save still running holds its temporary file locked.
    const int fd = ::open(QFile::encodeName(held).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);

    QVERIFY(writeFileAtomically(m_folder + "/index.htm", "<html>\n"));
    QVERIFY(!QFileInfo::exists(leftOver));
    QVERIFY(QFileInfo::exists(held));
    QVERIFY(QFileInfo::exists(foreign));
    QVERIFY(QFileInfo::exists(userTmp));
    ::close(fd);

    // At start the same happens in the folders of the files used lately.
    resolveInterruptedSavesIn({m_folder});
    QVERIFY(!QFileInfo::exists(held));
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
    const QString ownLeft = keptCopyFolder() + QStringLiteral("/.orbelune-5z0k1.tmp");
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

QTEST_GUILESS_MAIN(TestSaveRecovery)
#include "tst_SaveRecovery.moc"
