#include <QRegularExpression>
#include <QTest>

#include <optional>

#include "core/base/Hooks.h"

using namespace Qt::StringLiterals;

// A hook answers with what its answering room installed; asked before that,
// it answers nothing and says so in the log, and the list of hooks names it
// until it is installed.
class TstHooks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void askedBeforeInstalled();
    void installedAnswers();
    void listedWhileItLives();
    void secondPlaceInstallingIsReported();
};

void TstHooks::askedBeforeInstalled()
{
    Hook<void()> show{"Test::show"};
    Hook<std::optional<QString>(int)> ask{"Test::ask"};
    QTest::ignoreMessage(QtWarningMsg, "Test::show asked, but no room has installed it");
    show();
    QTest::ignoreMessage(QtWarningMsg, "Test::ask asked, but no room has installed it");
    QCOMPARE(ask(3), std::optional<QString>());
    QVERIFY(!show);
}

void TstHooks::installedAnswers()
{
    Hook<QString(const QString &, int)> repeat{"Test::repeat"};
    repeat = [](const QString &text, int times) { return text.repeated(times); };
    QVERIFY(repeat);
    QCOMPARE(repeat(u"ab"_s, 3), u"ababab"_s);
    // Taken away again (as a test does), it is missing once more.
    repeat = nullptr;
    QVERIFY(!repeat);
    QVERIFY(HookBase::notInstalled().contains(u"Test::repeat"_s));
}

void TstHooks::listedWhileItLives()
{
    const qsizetype before = HookBase::all().size();
    {
        Hook<void(int)> count{"Test::count"};
        QCOMPARE(HookBase::all().size(), before + 1);
        QCOMPARE(HookBase::all().last(), static_cast<const HookBase *>(&count));
        QVERIFY(HookBase::notInstalled().contains(u"Test::count"_s));
        count = [](int) {};
        QVERIFY(!HookBase::notInstalled().contains(u"Test::count"_s));
    }
    QCOMPARE(HookBase::all().size(), before);
}

void TstHooks::secondPlaceInstallingIsReported()
{
    Hook<int()> ask{"Test::twice"};
    const auto registerUnit = [&ask] { ask = [] { return 1; }; };
    registerUnit();
    // The same unit registered again is no second answer.
    registerUnit();
    QCOMPARE(HookBase::installedTwice(), QStringList());

    QTest::ignoreMessage(QtCriticalMsg,
                         QRegularExpression(u"^Test::twice installed at \\S*tst_Hooks.cpp:\\d+ and again at "
                                            u"\\S*tst_Hooks.cpp:\\d+$"_s));
    ask = [] { return 2; };
    QCOMPARE(HookBase::installedTwice().size(), 1);
    QVERIFY(HookBase::installedTwice().constFirst().startsWith(u"Test::twice installed at "_s));
    QCOMPARE(ask(), 2);

    // A test that takes the answer away first installs its own without a report.
    ask = nullptr;
    ask = [] { return 3; };
    QCOMPARE(HookBase::installedTwice().size(), 1);
    QCOMPARE(ask(), 3);
}

QTEST_MAIN(TstHooks)
#include "tst_Hooks.moc"
