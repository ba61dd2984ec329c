#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "shell/SingleInstance.h"

namespace {

// A start in a process of its own: it waits for the go byte, tries the lock,
// reports 'W' or 'L', and a winner runs on until the hold pipe closes.
pid_t startChild(const int go[2], const int report[2], const int hold[2])
{
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    // Only the parent may hold the other ends, or the hold pipe never reads its end.
    ::close(go[1]);
    ::close(report[0]);
    ::close(hold[1]);
    char c = 0;
    if (::read(go[0], &c, 1) != 1)
        ::_exit(2);
    SingleInstance start;
    const char result = start.tryAcquire() ? 'W' : 'L';
    if (::write(report[1], &result, 1) != 1)
        ::_exit(3);
    if (result == 'W')
        while (::read(hold[0], &c, 1) > 0) {
        }
    ::_exit(0);
}

bool socketAnswers()
{
    QLocalSocket socket;
    socket.connectToServer(SingleInstance::serverName());
    const bool answered = socket.waitForConnected(2000);
    socket.abort();
    return answered;
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void twoSimultaneousStartsGiveOneInstance();
    void aKilledHolderLeavesNoLockBehind();
    void theLoserLeavesTheWinnersLockAndSocket();
};

void TestSingleInstance::twoSimultaneousStartsGiveOneInstance()
{
    // ORBELUNE_RACE_ROUNDS runs the race longer by hand.
    const int rounds = qEnvironmentVariableIsSet("ORBELUNE_RACE_ROUNDS")
                           ? qEnvironmentVariableIntValue("ORBELUNE_RACE_ROUNDS")
                           : 20;
    for (int round = 0; round < rounds; ++round) {
        int go[2], report[2], hold[2];
        QVERIFY(::pipe(go) == 0 && ::pipe(report) == 0 && ::pipe(hold) == 0);
        const pid_t a = startChild(go, report, hold);
        const pid_t b = startChild(go, report, hold);
        QVERIFY(a > 0 && b > 0);
        ::close(go[0]);
        ::close(report[1]);
        ::close(hold[0]);
        QCOMPARE(::write(go[1], "gg", 2), ssize_t(2));
        char results[2] = {0, 0};
        qint64 got = 0;
        while (got < 2) {
            const ssize_t n = ::read(report[0], results + got, size_t(2 - got));
            if (n <= 0)
                break;
            got += n;
        }
        // While the winner runs, its socket answers: the loser took nothing from it.
        const bool answered = socketAnswers();
        ::close(hold[1]);
        ::close(go[1]);
        ::close(report[0]);
        int status = 0;
        ::waitpid(a, &status, 0);
        ::waitpid(b, &status, 0);
        QCOMPARE(got, qint64(2));
        const int winners = (results[0] == 'W') + (results[1] == 'W');
        QVERIFY2(winners == 1, qPrintable(QStringLiteral("round %1: %2 winners").arg(round).arg(winners)));
        QVERIFY2(answered, qPrintable(QStringLiteral("round %1: the winner's socket did not answer").arg(round)));
    }
}

void TestSingleInstance::aKilledHolderLeavesNoLockBehind()
{
    int go[2], report[2], hold[2];
    QVERIFY(::pipe(go) == 0 && ::pipe(report) == 0 && ::pipe(hold) == 0);
    const pid_t holder = startChild(go, report, hold);
    QCOMPARE(::write(go[1], "g", 1), ssize_t(1));
    char result = 0;
    QCOMPARE(::read(report[0], &result, 1), ssize_t(1));
    QCOMPARE(result, 'W');
    SingleInstance second;
    QVERIFY(!second.tryAcquire());
    // Killed: no chance to clean up, yet the lock is gone with the process.
    ::kill(holder, SIGKILL);
    int status = 0;
    ::waitpid(holder, &status, 0);
    for (int fd : {go[0], go[1], report[0], report[1], hold[0], hold[1]})
        ::close(fd);
    QVERIFY(QFileInfo::exists(SingleInstance::lockFilePath()));
    QVERIFY(second.tryAcquire());
    QVERIFY(socketAnswers());   // the dead holder's socket file was replaced
    second.release();
}

void TestSingleInstance::theLoserLeavesTheWinnersLockAndSocket()
{
    SingleInstance first;
    QVERIFY(first.tryAcquire());
    for (int i = 0; i < 3; ++i) {
        SingleInstance loser;
        QVERIFY(!loser.tryAcquire());
    }
    QVERIFY(QFileInfo::exists(SingleInstance::lockFilePath()));
    QVERIFY(socketAnswers());
    SingleInstance third;
    QVERIFY(!third.tryAcquire());
    first.release();
    QVERIFY(third.tryAcquire());
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_SingleInstance.moc"
