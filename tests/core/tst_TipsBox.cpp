/*
 * Tests the tips dialog. The tests cover how a random double maps to a 1-based tip number, how the
 * tips file is split into tips, how tips are drawn again, and what happens when the file is
 * missing or empty. They also cover the start-up checkbox writing ShowTip and selecting the
 * settings option, closing that unloads the dialog, and the encoding of the shipped file. Most
 * tests write app/quicktip.txt through loadWith and then take the default instance, which holds
 * that file's tips as soon as it is returned. Cleanup unloads both TipsBox and GlobSetup, so each
 * test gets a new instance that reads its own file.
 */
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTest>

#include "support/TestEnv.h"
#include "core/settings/GlobSetup.h"
#include "core/help/TipsBox.h"
#include "platform/AppPaths.h"
#include "platform/TextCodec.h"

namespace {
// Loads the default instance over a tips file of the given bytes.
TipsBox *loadWith(TestEnv &env, const QByteArray &bytes)
{
    // The file is written before instance() is called, because the tests expect the returned
    // instance to already hold these tips.
    env.writeFile(QStringLiteral("app/quicktip.txt"), bytes);
    return TipsBox::instance();
}
} // namespace

class tst_TipsBox : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void tipIndex_data();
    void tipIndex();
    void linesBecomeTips_data();
    void linesBecomeTips();
    void firstTipComesFromTheClockSeededSource();
    void nextTipDrawsAgain();
    void oneTipIsShownEveryTime();
    void missingFileExplainsItself();
    void emptyFileShowsNothing();
    void untickingWritesShowTipZero();
    void untickingSelectsTheSettingsOption();
    void okClosesAndUnloads();
    void shippedTipsFile();
};

void tst_TipsBox::cleanup()
{
    TipsBox::unload();
    GlobSetup::unload();
}

void tst_TipsBox::tipIndex_data()
{
    QTest::addColumn<double>("r");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("expected");
    // The expected values follow floor(r * count) + 1. For example, 0.333 of 3 gives floor(0.999)
    // + 1 = 1, 0.334 of 3 gives floor(1.002) + 1 = 2, and 0.5 of 50 gives 25 + 1 = 26.
    QTest::newRow("0 of 3") << 0.0 << 3 << 1;
    QTest::newRow("0.333 of 3") << 0.333 << 3 << 1;
    QTest::newRow("0.334 of 3") << 0.334 << 3 << 2;
    QTest::newRow("0.9999 of 3") << 0.9999 << 3 << 3;
    QTest::newRow("0.5 of 1") << 0.5 << 1 << 1;
    QTest::newRow("0.5 of 50") << 0.5 << 50 << 26;
    // With no tips the index is 0, the same CurrentTip value the missing-file test expects.
    QTest::newRow("no tips") << 0.5 << 0 << 0;
}

void tst_TipsBox::tipIndex()
{
    QFETCH(double, r);
    QFETCH(int, count);
    QFETCH(int, expected);
    QCOMPARE(TipsBox::TipIndex(r, count), expected);
}

void tst_TipsBox::linesBecomeTips_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("tips");
    QTest::newRow("CR LF") << QByteArray("Ett\r\nTv\xe5\r\n") << QStringList{"Ett", QStringLiteral("Två")};
    // An empty line in the middle is kept as an empty tip.
    QTest::newRow("empty line counts") << QByteArray("Ett\r\n\r\nTre\r\n") << QStringList{"Ett", "", "Tre"};
    // The final line break ends the last line without adding a trailing empty tip, so
    // "Ett\r\n\r\n" gives two tips, not three.
    QTest::newRow("empty last line") << QByteArray("Ett\r\n\r\n") << QStringList{"Ett", ""};
    QTest::newRow("no final break") << QByteArray("Ett\r\nTv\xe5") << QStringList{"Ett", QStringLiteral("Två")};
    QTest::newRow("LF only") << QByteArray("Ett\n\xd6ver\n") << QStringList{"Ett", QStringLiteral("Över")};
    // Tips are not trimmed, so leading and trailing blanks stay.
    QTest::newRow("blanks kept") << QByteArray("  indrag  \r\n") << QStringList{"  indrag  "};
}

void tst_TipsBox::linesBecomeTips()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, tips);
    TestEnv env(false);
    TipsBox *box = loadWith(env, bytes);
    QCOMPARE(box->tips(), tips);
    // CurrentTip is 1-based, so the label must show the tip at CurrentTip - 1.
    QVERIFY(box->CurrentTip >= 1 && box->CurrentTip <= tips.size());
    QCOMPARE(box->lblTipText->text(), tips.at(box->CurrentTip - 1));
}

void tst_TipsBox::firstTipComesFromTheClockSeededSource()
{
    TestEnv env(false);
    QByteArray bytes;
    for (int i = 1; i <= 40; ++i)
        bytes += "Tips " + QByteArray::number(i) + "\r\n";
    TipsBox *box = loadWith(env, bytes);
    // A generator seeded with the fake clock's milliseconds, cut to 32 bits, must yield the same
    // first double the dialog drew. That ties the first tip to the clock.
    QRandomGenerator expected(quint32(env.clock->current.toMSecsSinceEpoch()));
    const int index = TipsBox::TipIndex(expected.generateDouble(), 40);
    QCOMPARE(box->CurrentTip, index);
    QCOMPARE(box->lblTipText->text(), QStringLiteral("Tips %1").arg(index));
}

void tst_TipsBox::nextTipDrawsAgain()
{
    TestEnv env(false);
    TipsBox *box = loadWith(env, "A\r\nB\r\nC\r\nD\r\n");
    // Each click takes one value. With 4 tips, 0.0 gives 1, 0.74 gives floor(2.96) + 1 = 3, 0.75
    // gives floor(3.0) + 1 = 4, and 0.74 gives 3 again.
    QList<double> randoms{0.0, 0.74, 0.75, 0.74};
    box->setRandomSource([&randoms] { return randoms.takeFirst(); });
    QList<int> seen;
    QStringList shown;
    for (int i = 0; i < 4; ++i) {
        box->cmdNextTip->click();
        seen << box->CurrentTip;
        shown << box->lblTipText->text();
    }
    // The tip shown before may come again.
    QCOMPARE(seen, (QList<int>{1, 3, 4, 3}));
    QCOMPARE(shown, (QStringList{"A", "C", "D", "C"}));
}

void tst_TipsBox::oneTipIsShownEveryTime()
{
    TestEnv env(false);
    TipsBox *box = loadWith(env, "Bara ett tips\r\n");
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(box->lblTipText->text(), QStringLiteral("Bara ett tips"));
        box->cmdNextTip->click();
    }
}

void tst_TipsBox::missingFileExplainsItself()
{
    TestEnv env(false);
    QFile::remove(AppPaths::path(QStringLiteral("quicktip.txt")));
    TipsBox *box = TipsBox::instance();
    // LoadTips fails for an empty path and for a file that does not exist. After the failure, the
    // label holds the explanation checked below.
    QVERIFY(!box->LoadTips(QString()));
    QVERIFY(!box->LoadTips(env.file(QStringLiteral("saknas.txt"))));
    const QString text = box->lblTipText->text();
    QVERIFY(text.startsWith(QStringLiteral("Filen quicktip.txt saknas? ")));
    QVERIFY(text.contains(QStringLiteral("Skapa en textfil med namnet quicktip.txt via t ex NotePad med 1 tips per rad. ")));
    QVERIFY(text.endsWith(QStringLiteral("Spara den sedan i samma katalog som detta program... ")));
    // Next tip neither replaces the explanation nor moves CurrentTip away from 0.
    box->cmdNextTip->click();
    QCOMPARE(box->lblTipText->text(), text);
    QCOMPARE(box->CurrentTip, 0);
}

void tst_TipsBox::emptyFileShowsNothing()
{
    TestEnv env(false);
    // An empty file is not treated as missing: there are no tips, and the label stays blank
    // instead of showing the explanation.
    TipsBox *box = loadWith(env, QByteArray());
    QVERIFY(box->tips().isEmpty());
    QVERIFY(box->lblTipText->text().isEmpty());
    box->cmdNextTip->click();
    QVERIFY(box->lblTipText->text().isEmpty());
}

void tst_TipsBox::untickingWritesShowTipZero()
{
    TestEnv env(false);
    TipsBox *box = loadWith(env, "A\r\n");
    // The start-up ticks the box before showing it: nothing is written.
    box->chkLoadTipsAtStartup->setChecked(true);
    // Ticking the box through code writes nothing, so the key must still be absent from the
    // settings.
    QVERIFY(!Services::settings().contains(QStringLiteral("Default"), QStringLiteral("ShowTip")));
    box->show();
    // Clicking 5 pixels in from the left edge hits the checkbox's indicator. Unticking by a user
    // action must write ShowTip = 0 under Default.
    QTest::mouseClick(box->chkLoadTipsAtStartup, Qt::LeftButton, {}, QPoint(5, box->chkLoadTipsAtStartup->height() / 2));
    QVERIFY(!box->chkLoadTipsAtStartup->isChecked());
    QCOMPARE(Services::settings().get(QStringLiteral("Default"), QStringLiteral("ShowTip")), QStringLiteral("0"));
    // Ticking it again in the same showing writes nothing back.
    box->chkLoadTipsAtStartup->click();
    QVERIFY(box->chkLoadTipsAtStartup->isChecked());
    QCOMPARE(Services::settings().get(QStringLiteral("Default"), QStringLiteral("ShowTip")), QStringLiteral("0"));
}

void tst_TipsBox::untickingSelectsTheSettingsOption()
{
    // This test builds the environment with its default argument and registers the settings hooks
    // before it opens GlobSetup.
    TestEnv env;
    registerSettingsHooks();
    GlobSetup *setup = GlobSetup::instance();
    QVERIFY(setup->TipsYes && setup->TipsNo);
    setup->TipsYes->setChecked(true);
    TipsBox *box = loadWith(env, "A\r\n");
    box->chkLoadTipsAtStartup->setChecked(true);
    // The click unticks the box set on the line above, and with the hooks registered this must
    // also move the settings dialog's option from TipsYes to TipsNo.
    box->chkLoadTipsAtStartup->click();
    QVERIFY(setup->TipsNo->isChecked());
    QVERIFY(!setup->TipsYes->isChecked());
}

void tst_TipsBox::okClosesAndUnloads()
{
    TestEnv env(false);
    TipsBox *box = loadWith(env, "A\r\n");
    QCOMPARE(box->windowTitle(), QStringLiteral("Tips om Orbelune"));
    QVERIFY(box->isModal());
    QCOMPARE(box->Label1->text(), QStringLiteral("Visste du att..."));
    QCOMPARE(box->chkLoadTipsAtStartup->text(), QStringLiteral("&Visa tips nästa gång"));
    QCOMPARE(box->cmdNextTip->text(), QStringLiteral("&Nästa tips"));
    box->show();
    box->cmdOK->click();
    QVERIFY(!box->isVisible());
    // OK hides the dialog. Only after the deferred deletions are flushed does isLoaded() report it
    // gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!TipsBox::isLoaded());

    // Escape unloads it as the close box does.
    box = TipsBox::instance();
    box->show();
    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(!box->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!TipsBox::isLoaded());
}

void tst_TipsBox::shippedTipsFile()
{
    // This test reads the real shipped quicktip.txt instead of writing its own.
    TestEnv env;
    QFile f(AppPaths::path(QStringLiteral("quicktip.txt")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The program's own data files: Windows-1252 with CR LF.
    QCOMPARE(TextCodec::decodeDocument(bytes).encoding, TextCodec::Encoding::Windows1252);
    QVERIFY(bytes.endsWith("\r\n"));
    // Equal counts of CR LF and LF mean no line ends in a bare LF.
    QCOMPARE(bytes.count("\r\n"), bytes.count('\n'));
    TipsBox *box = TipsBox::instance();
    QVERIFY(box->tips().size() >= 40);
    for (const QString &tip : box->tips())
        QVERIFY2(!tip.trimmed().isEmpty(), "an empty tip in the shipped file");
    // At least one tip must contain ä, which shows that a non-ASCII letter survives decoding of
    // the shipped file.
    QVERIFY(box->tips().join(QLatin1Char(' ')).contains(QStringLiteral("ä")));
}

QTEST_MAIN(tst_TipsBox)
#include "tst_TipsBox.moc"
