/*
 * Tests the writing side: the error texts from fileErrorText, writeFileAtomically,
 * replaceFileAtomically and StagedFile. A failed write must leave the old bytes and no temporary
 * file beside them. A file with a second hard link, or one in a folder the writer can't change, is
 * rewritten in place under the same inode. A plain file is replaced by a new inode that keeps its
 * permission bits, and a FIFO is refused. asOrdinaryUser lets the permission cases mean something
 * under root by running the write in a forked child.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/SafeWrite.h"
#include "platform/SaveRecovery.h"
#include "support/TestEnv.h"

namespace {

// The result of one write: whether it succeeded, and the error text it reported. The same shape
// comes back from a write in this process and from one in the child, where the text crosses a
// pipe.
struct Outcome {
    bool ok = false;
    QString error;
};

// The user and group id that asOrdinaryUser hands the test tree to and switches the child to;
// ownerIsKept also uses it as the other owner.
constexpr uid_t kNobody = 65534;

// Root passes every permission check, so as root the write runs in a child
// process that has dropped to an ordinary user, and the test folder is
// handed to that user first.
Outcome asOrdinaryUser(const QString &root, const std::function<Outcome()> &write)
{
    // Not root, so permission checks already apply and the write can run right here.
    if (::geteuid() != 0)
        return write();
    const QByteArray top = QFile::encodeName(root);
    if (::chown(top.constData(), kNobody, kNobody) != 0)
        return {false, QStringLiteral("chown failed")};
    // Hands over every entry below root as well; lchown changes a symbolic link itself, not what
    // it points to.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        if (::lchown(QFile::encodeName(it.next()).constData(), kNobody, kNobody) != 0)
            return {false, QStringLiteral("chown failed")};
    int fds[2];
    if (::pipe(fds) != 0)
        return {false, QStringLiteral("pipe failed")};
    // In the child, the group is dropped before the user, since once setuid has run the group
    // could no longer be changed. Exit code 2 means dropping failed, 3 means the pipe write
    // failed, and 1 means the write failed; _exit skips the atexit handlers and stdio flushing
    // inherited from the test process.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(2);
        const Outcome o = write();
        const QByteArray text = o.error.toUtf8();
        if (::write(fds[1], text.constData(), size_t(text.size())) < 0)
            ::_exit(3);
        ::_exit(o.ok ? 0 : 1);
    }
    ::close(fds[1]);
    // The parent closed its own write end above, so this loop gets end of file once the child
    // exits and its end closes.
    QByteArray said;
    char buf[256];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
        said.append(buf, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The outcome counts as ok only when the child exited normally with status 0.
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0, QString::fromUtf8(said)};
}

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    // "<unreadable>" lets a missing file be compared as a value; the staged-file test uses it as
    // the content before a first write.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

struct stat statOf(const QString &path)
{
    // Zeroed first, so a failed stat gives inode 0 and mode 0 rather than stack garbage.
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

Outcome write(const QString &path, const QByteArray &bytes)
{
    Outcome o;
    o.ok = writeFileAtomically(path, bytes, &o.error);
    return o;
}

} // namespace

class TestSafeWrite : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void errorTexts_data();
    void errorTexts();
    void qtFileErrorsInSwedish();
    void failuresAreSwedishAndLeaveTheOldFile_data();
    void failuresAreSwedishAndLeaveTheOldFile();
    void writableFileInAReadOnlyFolder();
    void hardLinksAreKept();
    void ownerIsKept();
    void replaceKeepsPermissions();
    void specialFileIsNotReplaced();
    void replacingNeverWritesThrough_data();
    void replacingNeverWritesThrough();
    void stagedFileTakesItsPlaceOnlyOnCommit_data();
    void stagedFileTakesItsPlaceOnlyOnCommit();
};

void TestSafeWrite::errorTexts_data()
{
    // The errno values are paired: ENOENT and ENOTDIR share a text, as do EACCES and EPERM, and
    // ENOSPC and EDQUOT. Any code not listed, EXDEV here, gets the general text with its number.
    QTest::addColumn<int>("err");
    QTest::addColumn<QString>("text");
    QTest::newRow("missing folder") << ENOENT << "Mappen finns inte";
    QTest::newRow("file where a folder should be") << ENOTDIR << "Mappen finns inte";
    QTest::newRow("no permission") << EACCES << "Behörighet saknas";
    QTest::newRow("not permitted") << EPERM << "Behörighet saknas";
    QTest::newRow("disk full") << ENOSPC << "Disken är full";
    QTest::newRow("quota") << EDQUOT << "Disken är full";
    QTest::newRow("read-only file system") << EROFS << "Filsystemet är skrivskyddat";
    QTest::newRow("other, with its number") << EXDEV << QStringLiteral("Oväntat systemfel (felnummer %1)").arg(EXDEV);
}

void TestSafeWrite::errorTexts()
{
    QFETCH(int, err);
    QFETCH(QString, text);
    QCOMPARE(fileErrorText(err), text);
}

// fileErrorText also takes a QFile and maps its last failed open; a QFile that opened gets an
// empty string.
void TestSafeWrite::qtFileErrorsInSwedish()
{
    TestEnv env(false);
    QFile f(env.file(QStringLiteral("saknas/fil.txt")));
    QVERIFY(!f.open(QIODevice::WriteOnly));
    QCOMPARE(fileErrorText(f), QStringLiteral("Mappen finns inte"));
    QFile fine(env.file(QStringLiteral("fil.txt")));
    QVERIFY(fine.open(QIODevice::WriteOnly));
    QCOMPARE(fileErrorText(fine), QString());
}

void TestSafeWrite::failuresAreSwedishAndLeaveTheOldFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("error");
    QTest::newRow("missing folder") << "gone" << "Mappen finns inte";
    QTest::newRow("new file in a read-only folder") << "folder" << "Behörighet saknas";
    QTest::newRow("size limit") << "limit" << "Filen blir för stor";
    QTest::newRow("size limit, linked file written in place") << "limit-linked" << "Filen blir för stor";
    QTest::newRow("name is a folder") << "dir" << "Det finns en mapp med samma namn";
}

void TestSafeWrite::failuresAreSwedishAndLeaveTheOldFile()
{
    QFETCH(QString, how);
    QFETCH(QString, error);
    TestEnv env(false);
    // The old file is 4096 bytes and the new text 8192, so the 6000 limit of the limit rows lets
    // the old size through but not the new one.
    const QByteArray old(4096, 'x');
    const QString path = env.writeFile(QStringLiteral("mapp/gammal.txt"), old);
    const QString folder = env.file(QStringLiteral("mapp"));
    QString target = path;
    if (how == QLatin1String("gone"))
        target = env.file(QStringLiteral("borta/ny.txt"));
    if (how == QLatin1String("folder"))
        target = folder + QStringLiteral("/ny.txt");
    if (how == QLatin1String("dir"))
        target = folder;
    if (how == QLatin1String("limit-linked"))   // a second name makes the write go in place
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(env.file("hårdlänk")).constData()), 0);
    const QByteArray bytes(8192, 'y');
    Outcome o;
    if (how == QLatin1String("folder")) {
        // The folder is made read-only inside the child, so no new name can be made in it. It is
        // put back to 0755 afterwards whatever the outcome.
        o = asOrdinaryUser(env.root(), [&] {
            ::chmod(QFile::encodeName(folder).constData(), 0555);
            return write(target, bytes);
        });
        ::chmod(QFile::encodeName(folder).constData(), 0755);
    } else {
        // A FileSizeLimit is made only for the two limit rows and is held only for this write; for
        // the other rows the pointer stays null.
        std::unique_ptr<FileSizeLimit> limit(how.startsWith(QLatin1String("limit")) ? new FileSizeLimit(6000) : nullptr);
        o = write(target, bytes);
    }
    QVERIFY(!o.ok);
    QCOMPARE(o.error, error);
    // Whatever failed, the old 4096 bytes must still be at the original path.
    QCOMPARE(contentOf(path), old);
    // No temporary file is left behind.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("gammal.txt")});
}

void TestSafeWrite::writableFileInAReadOnlyFolder()
{
    TestEnv env(false);
    const QString path = env.writeFile(QStringLiteral("mapp/sida.htm"), "gammal\n");
    const QString folder = env.file(QStringLiteral("mapp"));
    // This gives 0700 for the owner plus group read, which is 0740 and is checked after the write.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                            | QFileDevice::ReadGroup));
    // The folder is read-only, so nothing can be made beside the file. The write must therefore
    // succeed in place: same inode, same mode and no extra entry.
    const ino_t inode = statOf(path).st_ino;
    const Outcome o = asOrdinaryUser(env.root(), [&] {
        ::chmod(QFile::encodeName(folder).constData(), 0555);
        return write(path, "ny och längre text\n");
    });
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    QVERIFY2(o.ok, qPrintable(o.error));
    QCOMPARE(contentOf(path), QByteArray("ny och längre text\n"));
    QCOMPARE(statOf(path).st_ino, inode);
    QCOMPARE(statOf(path).st_mode & 07777, mode_t(0740));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("sida.htm")});

    // Shorter than before: nothing of the old text is left at the end.
    const Outcome shorter = asOrdinaryUser(env.root(), [&] {
        ::chmod(QFile::encodeName(folder).constData(), 0555);
        // A text shorter than the last one checks that the file is cut to the new length.
        return write(path, "kort\n");
    });
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    QVERIFY2(shorter.ok, qPrintable(shorter.error));
    QCOMPARE(contentOf(path), QByteArray("kort\n"));
}

void TestSafeWrite::hardLinksAreKept()
{
    TestEnv env(false);
    const QString path = env.writeFile(QStringLiteral("a.txt"), "gammal\n");
    const QString other = env.file(QStringLiteral("b.txt"));
    QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    const ino_t inode = statOf(path).st_ino;
    QString error;
    // With two names the file is written in place: both names see the new bytes, the inode and the
    // link count of 2 stay, and no temporary file is left.
    QVERIFY(writeFileAtomically(path, "ny\n", &error));
    QCOMPARE(contentOf(path), QByteArray("ny\n"));
    QCOMPARE(contentOf(other), QByteArray("ny\n"));
    QCOMPARE(statOf(path).st_ino, inode);
    QCOMPARE(statOf(path).st_nlink, nlink_t(2));
    QCOMPARE(QDir(env.root()).entryList(QDir::Files | QDir::Hidden), (QStringList{"a.txt", "b.txt"}));
}

void TestSafeWrite::ownerIsKept()
{
    if (::geteuid() != 0)
        QSKIP("only root can make a file that belongs to another user");
    TestEnv env(false);
    const QString path = env.writeFile(QStringLiteral("annans.txt"), "gammal\n");
    const QByteArray native = QFile::encodeName(path);
    // The file belongs to another user with mode 0664. Writing it as root must keep the owner,
    // group, inode and mode.
    QCOMPARE(::chown(native.constData(), kNobody, kNobody), 0);
    QCOMPARE(::chmod(native.constData(), 0664), 0);
    const ino_t inode = statOf(path).st_ino;
    QVERIFY(writeFileAtomically(path, "ny\n"));
    QCOMPARE(contentOf(path), QByteArray("ny\n"));
    const struct stat st = statOf(path);
    QCOMPARE(st.st_uid, kNobody);
    QCOMPARE(st.st_gid, gid_t(kNobody));
    QCOMPARE(st.st_ino, inode);
    QCOMPARE(st.st_mode & 07777, mode_t(0664));
}

void TestSafeWrite::replaceKeepsPermissions()
{
    TestEnv env(false);
    const QString path = env.writeFile(QStringLiteral("skript.sh"), "#!/bin/sh\n");
    const QByteArray native = QFile::encodeName(path);
    QCOMPARE(::chmod(native.constData(), 0751), 0);
    const ino_t inode = statOf(path).st_ino;
    // The mode 0751 survives even though the path ends up with a new inode.
    QVERIFY(writeFileAtomically(path, "#!/bin/sh\nexit 0\n"));
    QCOMPARE(contentOf(path), QByteArray("#!/bin/sh\nexit 0\n"));
    QCOMPARE(statOf(path).st_mode & 07777, mode_t(0751));
    QVERIFY(statOf(path).st_ino != inode);   // replaced in one step, not rewritten
    // A new file gets the usual permissions.
    QVERIFY(writeFileAtomically(env.file(QStringLiteral("ny.txt")), "x"));
    // The umask can only be read by setting it, so 022 is set and the old value is put back at
    // once. With a mask of 022 the new file must be 0644.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    QCOMPARE(statOf(env.file(QStringLiteral("ny.txt"))).st_mode & 07777, mode_t(0666 & ~mask));
}

void TestSafeWrite::specialFileIsNotReplaced()
{
    TestEnv env(false);
    const QString fifo = env.file(QStringLiteral("rör"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    QString error;
    // The write is refused with an error text, and the FIFO itself is left in place.
    QVERIFY(!writeFileAtomically(fifo, "x", &error));
    QCOMPARE(error, QStringLiteral("Sökvägen leder inte till en vanlig fil"));
    QVERIFY(S_ISFIFO(statOf(fifo).st_mode));
}

void TestSafeWrite::replacingNeverWritesThrough_data()
{
    QTest::addColumn<QString>("kind");
    // The link column is the value replaceFileAtomically must report through replaced: true only
    // for the three symbolic-link rows.
    QTest::addColumn<bool>("link");
    QTest::newRow("plain file") << "file" << false;
    QTest::newRow("symbolic link to a file") << "symlink" << true;
    QTest::newRow("symbolic link to a folder") << "folderlink" << true;
    QTest::newRow("symbolic link to nothing") << "dangling" << true;
    QTest::newRow("hard link") << "hardlink" << false;
}

// A copy into a folder the program fills itself replaces what stands at its
// path: what a link leads to, elsewhere, keeps its bytes. It leaves the
// folder's left-overs to its caller.
void TestSafeWrite::replacingNeverWritesThrough()
{
    QFETCH(QString, kind);
    QFETCH(bool, link);
    TestEnv env(false);
    QVERIFY(QDir().mkpath(env.file(QStringLiteral("hem/mapp"))));
    QVERIFY(QDir().mkpath(env.file(QStringLiteral("pub"))));
    const QString home = env.writeFile(QStringLiteral("hem/fil.txt"), "hemma\n");
    // A temporary file left by some other save; replaceFileAtomically must leave it alone.
    const QString leftOver = env.writeFile(QStringLiteral("pub/.orbelune-abc123.tmp"), "avbruten");
    const QString path = env.file(QStringLiteral("pub/fil.txt"));
    const QByteArray native = QFile::encodeName(path);
    if (kind == "file")
        env.writeFile(QStringLiteral("pub/fil.txt"), "gammal\n");
    else if (kind == "symlink")
        QCOMPARE(::symlink(QFile::encodeName(home).constData(), native.constData()), 0);
    else if (kind == "folderlink")
        QCOMPARE(::symlink(QFile::encodeName(env.file(QStringLiteral("hem/mapp"))).constData(), native.constData()), 0);
    else if (kind == "dangling")
        QCOMPARE(::symlink(QFile::encodeName(env.file(QStringLiteral("hem/ny.txt"))).constData(), native.constData()), 0);
    else
        QCOMPARE(::link(QFile::encodeName(home).constData(), native.constData()), 0);

    QString error;
    // replaced starts as the opposite of the expected value, so the check below proves the call
    // set it.
    bool replaced = !link;
    QVERIFY2(replaceFileAtomically(path, "publicerad\n", &error, &replaced), qPrintable(error));
    QCOMPARE(replaced, link);
    // The path is now a plain file with the new bytes. The link targets keep their bytes: hem
    // holds only its two entries, hem/mapp stays empty, and the dangling target was never made.
    QVERIFY(!QFileInfo(path).isSymLink());
    QCOMPARE(contentOf(path), QByteArray("publicerad\n"));
    QCOMPARE(contentOf(home), QByteArray("hemma\n"));
    QCOMPARE(QDir(env.file(QStringLiteral("hem"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList{"fil.txt", "mapp"}));
    QVERIFY(QDir(env.file(QStringLiteral("hem/mapp"))).isEmpty());
    QVERIFY(QFileInfo::exists(leftOver));

    // An ordinary save takes what its own file's cut-off saves left, and nothing else.
    const QString own = env.writeFile(QStringLiteral("pub/") + saveTemporaryName(QStringLiteral("sparad.txt"), 1), "avbruten");
    QVERIFY(writeFileAtomically(env.file(QStringLiteral("pub/sparad.txt")), "sparad\n"));
    QVERIFY(!QFileInfo::exists(own));
    QVERIFY(QFileInfo::exists(leftOver));
}

void TestSafeWrite::stagedFileTakesItsPlaceOnlyOnCommit_data()
{
    QTest::addColumn<QString>("kind");   // what stands at the path
    QTest::addColumn<bool>("commit");
    // Three kinds of what stands at the path, each committed or given up, make six rows.
    for (const char *kind : {"nothing", "file", "hard link"}) {
        QTest::addRow("%s, committed", kind) << QString::fromLatin1(kind) << true;
        QTest::addRow("%s, given up", kind) << QString::fromLatin1(kind) << false;
    }
}

// Written beside the file at once, put in its place only by commit: given up
// on, the file is as it was and nothing is left beside it. A committed file
// keeps its permissions and its further hard links, as writeFileAtomically's would.
void TestSafeWrite::stagedFileTakesItsPlaceOnlyOnCommit()
{
    QFETCH(QString, kind);
    QFETCH(bool, commit);
    TestEnv env(false);
    const QString path = env.file(QStringLiteral("sida.htm"));
    const QString other = env.file(QStringLiteral("länk.htm"));
    QStringList names{QStringLiteral("sida.htm")};
    if (kind != "nothing") {
        env.writeFile(QStringLiteral("sida.htm"), "gammal\n");
        // Owner read and write plus group read is 0640, which a commit must keep.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    }
    if (kind == "hard link") {
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
        // Prepended because the list is sorted by name and länk.htm comes before sida.htm.
        names.prepend(QStringLiteral("länk.htm"));
    }
    const QByteArray before = kind == "nothing" ? QByteArray("<unreadable>") : QByteArray("gammal\n");
    {
        // The block ends the StagedFile's life; without a commit, nothing it wrote is left
        // afterwards.
        StagedFile staged;
        QString error;
        QVERIFY2(staged.stage(path, "ny\n", &error), qPrintable(error));
        // Staging alone must not touch what stands at the path.
        QCOMPARE(contentOf(path), before);
        if (commit)
            QVERIFY2(staged.commit(&error), qPrintable(error));
    }
    // Only when nothing stood at the path and the staged file was given up does the folder end up
    // empty.
    QCOMPARE(QDir(env.root()).entryList(QDir::Files | QDir::Hidden), kind == "nothing" && !commit ? QStringList() : names);
    if (!commit) {
        QCOMPARE(contentOf(path), before);
        return;
    }
    QCOMPARE(contentOf(path), QByteArray("ny\n"));
    // Owner, group and other bits are compared, with setuid, setgid and sticky masked off.
    if (kind != "nothing")
        QCOMPARE(statOf(path).st_mode & 0777, mode_t(0640));
    if (kind == "hard link")
        QCOMPARE(contentOf(other), QByteArray("ny\n"));
}

QTEST_GUILESS_MAIN(TestSafeWrite)
#include "tst_SafeWrite.moc"
