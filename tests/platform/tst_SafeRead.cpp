/*
 * Checks that a file read with readRegularFile carries a stamp, and that compareWithDisk uses that
 * stamp to tell whether the file on disk is the same, changed or gone. It also checks that
 * stampFile can stamp a file just written. diskChanges reads a file once, makes one change per
 * data row, then compares the disk against the stamp it kept. The rows show that the result
 * follows the bytes, not size, time or inode alone: a touch or an equal copy under a new inode is
 * Same, while other bytes of equal size and time are Changed.
 */
#include <QDir>
#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/SafeRead.h"
#include "support/TestEnv.h"

Q_DECLARE_METATYPE(DiskChange)

class TestSafeRead : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void diskChanges_data();
    void diskChanges();
    void stampOfAWrittenFile();
};

// Sets both the access time and the modification time to when. AT_FDCWD resolves a relative path
// from the working directory, and flag 0 follows symbolic links. A failed call fails the test, but
// QCOMPARE only returns from this helper, not from the calling test.
static void setModified(const QString &path, const timespec &when)
{
    const timespec times[2] = {when, when};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

void TestSafeRead::diskChanges_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<DiskChange>("result");
    // The change column names the step diskChanges takes after the first read, and result is what
    // compareWithDisk must then report.
    QTest::newRow("untouched") << "none" << DiskChange::Same;
    QTest::newRow("line added") << "append" << DiskChange::Changed;
    QTest::newRow("same size and time, other content") << "same-size" << DiskChange::Changed;
    QTest::newRow("only touched") << "touch" << DiskChange::Same;
    QTest::newRow("replaced by an equal copy") << "copy" << DiskChange::Same;
    QTest::newRow("replaced by a FIFO") << "fifo" << DiskChange::Changed;
    QTest::newRow("deleted") << "delete" << DiskChange::Gone;
    QTest::newRow("folder deleted") << "delete-folder" << DiskChange::Gone;
}

void TestSafeRead::diskChanges()
{
    QFETCH(QString, change);
    QFETCH(DiskChange, result);
    TestEnv env(false);
    const QString path = env.writeFile(QStringLiteral("mapp/a.htm"), "rad 1\n");
    const FileRead read = readRegularFile(path);
    QCOMPARE(read.status, FileRead::Status::Ok);
    QVERIFY(read.stamp.valid);
    const QByteArray native = QFile::encodeName(path);
    if (change == QLatin1String("append")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::Append));
        f.write("rad 2\n");
    } else if (change == QLatin1String("same-size")) {
        env.writeFile(QStringLiteral("mapp/a.htm"), "RAD 1\n");
        // Both texts are 6 bytes long, and the old modification time is put back, so only the
        // bytes differ from the stamp. mtimeNs is split into seconds and nanoseconds: 5000000001
        // gives 5 s and 1 ns.
        setModified(path, timespec{read.stamp.mtimeNs / 1000000000, long(read.stamp.mtimeNs % 1000000000)});
    } else if (change == QLatin1String("touch")) {
        // The bytes stay the same, and the modification time moves an hour past the stamp with its
        // nanoseconds dropped.
        setModified(path, timespec{read.stamp.mtimeNs / 1000000000 + 3600, 0});
    } else if (change == QLatin1String("copy")) {
        // Renaming an equal copy over the path gives it a new inode that holds the same bytes.
        const QString copy = env.writeFile(QStringLiteral("mapp/kopia"), "rad 1\n");
        QCOMPARE(::rename(QFile::encodeName(copy).constData(), native.constData()), 0);
    } else if (change == QLatin1String("fifo")) {
        QVERIFY(QFile::remove(path));
        // A FIFO now stands at the path, so the name exists but no longer leads to a regular file.
        QCOMPARE(::mkfifo(native.constData(), 0644), 0);
    } else if (change == QLatin1String("delete")) {
        QVERIFY(QFile::remove(path));
    } else if (change == QLatin1String("delete-folder")) {
        QVERIFY(QDir(env.file(QStringLiteral("mapp"))).removeRecursively());
    }
    QCOMPARE(compareWithDisk(path, read.stamp), result);
    // A default FileStamp compares as Same after every row's change, even when the file or its
    // folder was deleted.
    QCOMPARE(compareWithDisk(path, FileStamp()), DiskChange::Same);
}

void TestSafeRead::stampOfAWrittenFile()
{
    TestEnv env(false);
    const QString path = env.writeFile(QStringLiteral("a.htm"), "ny\n");
    // The stamp is made from the given bytes and the file at path; "ny\n" gives a size of 3.
    const FileStamp s = stampFile(path, "ny\n");
    QVERIFY(s.valid);
    QCOMPARE(s.size, 3);
    QCOMPARE(compareWithDisk(path, s), DiskChange::Same);
    // A missing file and a folder both give a stamp that is not valid.
    QVERIFY(!stampFile(env.file(QStringLiteral("saknas")), "x").valid);
    QVERIFY(!stampFile(env.root(), "x").valid);
}

QTEST_GUILESS_MAIN(TestSafeRead)
#include "tst_SafeRead.moc"
