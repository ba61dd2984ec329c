/*
 * Tests the information windows in two layers: the pure text and layout helpers (InfoText and
 * ComputeCreditLayout), checked with fixed inputs and worked numbers, and the windows themselves,
 * Creditbox, SysBox and the about box, opened directly or through Dispatcher commands. Window
 * tests build a TestEnv and check its prompt recorder, env.prompts, for messages shown or not
 * shown. A closed window is expected to be gone only after deferred deletions run, so tests call
 * dropDeleted before asking isLoaded. initTestCase registers the commands once, and cleanup
 * removes any windows left open so that each test starts with none loaded.
 */
#include <QAudioDevice>
#include <QFile>
#include <QLabel>
#include <QMediaDevices>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cmath>

#include "support/TestEnv.h"
#include "core/base/Dispatcher.h"
#include "core/base/AppIcon.h"
#include "core/base/Version.h"
#include "core/info/InfoWindows.h"
#include "shell/MDIForm1.h"
#include "platform/AppPaths.h"
#include "platform/CommandBar.h"

namespace {
// Gives an empty string when the file cannot be opened; MemoryText of an empty string is itself
// empty, as memoryFromMeminfo checks.
QString readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Runs pending deleteLater deletions at once; the tests call it after a window closes and before
// checking that it is no longer loaded.
void dropDeleted()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

class tst_InfoWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Registered once for all tests; commandsShowTheWindowsWithoutBlocking checks that About,
    // TackTill and Systeminformation are then known to the Dispatcher.
    void initTestCase() { registerInfoCommands(); }
    void cleanup();

    void singleText_data();
    void singleText();
    void shortTexts();
    void languageInSwedish_data();
    void languageInSwedish();
    void memoryFromMeminfo();
    void processorFromCpuinfo();
    void creditLayout_data();
    void creditLayout();

    void creditsStandBelowThePicture();
    void creditsWithoutPicture();
    void creditsCloseOnEscape();
    void sysBoxShowsTrueValues();
    void aboutBoxDoesNotBlock();
    void aboutBoxShowsTheProgramsIconAndOneLine();
    void commandsShowTheWindowsWithoutBlocking();
};

void tst_InfoWindows::cleanup()
{
    // topLevelWidgets returns a list taken before the loop, so deleting w inside the loop does not
    // disturb the iteration. Windows are picked by object name, so other top-level widgets are
    // left alone.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("Creditbox") || w->objectName() == QLatin1String("SysBox")
            || w->objectName() == QLatin1String("AboutBox"))
            delete w;
    }
    // The about box is a child of the MDIForm1 instance, so destroying the form takes it along;
    // dropDeleted then clears anything still queued for deletion.
    MDIForm1::destroyInstance();
    dropDeleted();
}

// Numbers up to 9999999 come out whole; from eight digits on, the text switches to exponent form
// with at most six decimals. Trailing zeros are dropped, so 10^8 gives "1E+08".
void tst_InfoWindows::singleText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("expected");
    QTest::newRow("2") << 2.0 << "." << "2";
    QTest::newRow("256") << 256.0 << "." << "256";
    QTest::newRow("65536") << 65536.0 << "." << "65536";
    // 2^24 = 16777216, which as a mantissa is 1.6777216 and rounds to 1.677722.
    QTest::newRow("2^24") << std::pow(2.0, 24) << "." << "1.677722E+07";
    QTest::newRow("2^24 comma") << std::pow(2.0, 24) << "," << "1,677722E+07";
    QTest::newRow("2^32") << std::pow(2.0, 32) << "." << "4.294967E+09";
    QTest::newRow("10^8") << 1e8 << "." << "1E+08";
    QTest::newRow("9999999") << 9999999.0 << "." << "9999999";
}

void tst_InfoWindows::singleText()
{
    QFETCH(double, value);
    QFETCH(QString, decimal);
    QFETCH(QString, expected);
    // Only the first character of the decimal column is passed, as the decimal sign.
    QCOMPARE(InfoText::SingleText(value, decimal.at(0)), expected);
}

void tst_InfoWindows::shortTexts()
{
    QCOMPARE(InfoText::ScreenSizeText(800, 600), QStringLiteral("800 x 600"));
    QCOMPARE(InfoText::SoundCardText(0), QStringLiteral("Nej"));
    QCOMPARE(InfoText::SoundCardText(2), QStringLiteral("Ja: 2"));
    const QLocale sv(QLocale::Swedish, QLocale::Sweden);
    // gb is 2^30 bytes, so gb * 3 / 2 is 1.5 GB free of 250 GB, shown with one decimal in Swedish
    // as "1,5 GB ledigt av 250,0 GB".
    const qint64 gb = 1024LL * 1024 * 1024;
    QCOMPARE(InfoText::DiskText(gb * 3 / 2, gb * 250),
             sv.toString(1.5, 'f', 1) + QStringLiteral(" GB ledigt av ") + sv.toString(250.0, 'f', 1) + QStringLiteral(" GB"));
    // No disk at all gives no text rather than "0,0 GB".
    QVERIFY(InfoText::DiskText(0, 0).isEmpty());
}

// The system's language is named in Swedish, whatever language the system
// itself speaks; one the program has no Swedish name for goes by its code.
void tst_InfoWindows::languageInSwedish_data()
{
    // A known language is shown as its Swedish name followed by the code in parentheses; an
    // unknown code such as tlh_XX is shown bare.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("shown");
    QTest::newRow("German") << "de_DE" << QStringLiteral("tyska (de_DE)");
    QTest::newRow("Swedish") << "sv_SE" << QStringLiteral("svenska (sv_SE)");
    QTest::newRow("Swedish in Finland") << "sv_FI" << QStringLiteral("svenska (sv_FI)");
    QTest::newRow("Norwegian Bokmål") << "nb_NO" << QStringLiteral("norskt bokmål (nb_NO)");
    QTest::newRow("Northern Sami") << "se_NO" << QStringLiteral("nordsamiska (se_NO)");
    QTest::newRow("English, United States") << "en_US" << QStringLiteral("engelska (en_US)");
    QTest::newRow("unknown language") << "tlh_XX" << QStringLiteral("tlh_XX");
    // LC_ALL=C or POSIX: no language set, said in Swedish too.
    QTest::newRow("C") << "C" << QStringLiteral("ingen språkinställning (C)");
    QTest::newRow("POSIX") << "POSIX" << QStringLiteral("ingen språkinställning (POSIX)");
    QTest::newRow("C with a code set") << "C.UTF-8" << QStringLiteral("ingen språkinställning (C.UTF-8)");
    // ca_ES begins with a c but must not count as the C locale: only C, POSIX, or C followed by a
    // code set do.
    QTest::newRow("Catalan is no C") << "ca_ES" << QStringLiteral("katalanska (ca_ES)");
}

void tst_InfoWindows::languageInSwedish()
{
    QFETCH(QString, locale);
    QFETCH(QString, shown);
    QCOMPARE(InfoText::LanguageText(locale), shown);
}

void tst_InfoWindows::memoryFromMeminfo()
{
    const QLocale sv(QLocale::Swedish, QLocale::Sweden);
    // Free memory is taken from MemAvailable, not MemFree. The kB values are divided by 1024 and
    // truncated: 16318412 / 1024 = 15935.9 gives 15935, and 8000000 / 1024 = 7812.5 gives 7812.
    const QString meminfo = QStringLiteral("MemTotal:       16318412 kB\nMemFree:         1234567 kB\n"
                                           "MemAvailable:    8000000 kB\nBuffers:          100000 kB\n");
    QCOMPARE(InfoText::MemoryText(meminfo), sv.toString(15935) + QStringLiteral(" MB, varav ") + sv.toString(7812)
                                                + QStringLiteral(" MB ledigt"));
    // With no MemAvailable line, only the total is shown: 2048 kB / 1024 = 2 MB, with no free
    // part.
    QCOMPARE(InfoText::MemoryText(QStringLiteral("MemTotal: 2048 kB\n")), QStringLiteral("2 MB"));
    QVERIFY(InfoText::MemoryText(QString()).isEmpty());
}

void tst_InfoWindows::processorFromCpuinfo()
{
    const QString x86 = QStringLiteral("processor\t: 0\nvendor_id\t: GenuineIntel\n"
                                       "model name\t: Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz\nprocessor\t: 1\n");
    // The model name line is used, followed by architecture and core count in parentheses; one
    // core takes the singular "kärna".
    QCOMPARE(InfoText::ProcessorText(x86, QStringLiteral("x86_64"), 4),
             QStringLiteral("Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz (x86_64, 4 kärnor)"));
    // Without a model name, architecture and core count stand alone, with no parentheses.
    QCOMPARE(InfoText::ProcessorText(QStringLiteral("processor : 0\n"), QStringLiteral("arm64"), 1),
             QStringLiteral("arm64, 1 kärna"));
}

void tst_InfoWindows::creditLayout_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("textTop");
    QTest::addColumn<int>("labelWidth");
    QTest::addColumn<int>("margin");
    // Worked rule: the margin is width / 20 in integer division, and the label width is width
    // minus two margins. For 6000 that gives 300 and 5400; 6001 gives 300 and 5401, and 1500 gives
    // 75 and 1350. textTop is passed in unchanged as the first label's top.
    QTest::newRow("6000 wide") << 6000 << 4620 << 5400 << 300;
    QTest::newRow("odd width") << 6001 << 4620 << 5401 << 300;
    QTest::newRow("small") << 1500 << 1120 << 1350 << 75;
}

void tst_InfoWindows::creditLayout()
{
    QFETCH(int, width);
    QFETCH(int, textTop);
    QFETCH(int, labelWidth);
    QFETCH(int, margin);
    // With textTop 4620, the labels stack at 4620, 5020, 5320, 5620 and 5920, and the last ends at
    // 6170.
    const QList<int> heights{400, 300, 300, 300, 250};
    const CreditLayout l = ComputeCreditLayout(width, textTop, heights, QSize(1200, 375));
    QCOMPARE(l.labels.size(), 5);
    QCOMPARE(l.labels.first().top(), textTop);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(l.labels.at(i).width(), labelWidth);
        QCOMPARE(l.labels.at(i).left(), margin);
        QCOMPARE(l.labels.at(i).height(), heights.at(i));
        if (i > 0)   // each right under the one above, none over another
            QCOMPARE(l.labels.at(i).top(), l.labels.at(i - 1).top() + heights.at(i - 1));
    }
    // The button sits CreditGap below the last label and is centred: (6000 - 1200) / 2 = 2400. The
    // window ends CreditGap below the button.
    QCOMPARE(l.button.top(), l.labels.last().top() + l.labels.last().height() + CreditGap);
    QCOMPARE(l.button.left(), (width - 1200) / 2);
    QCOMPARE(l.button.size(), QSize(1200, 375));
    QCOMPARE(l.windowHeight, l.button.top() + l.button.height() + CreditGap);
}

// The picture has text of its own: the credit lines stand below it, apart
// from each other, and the window grows to hold them and the button.
void tst_InfoWindows::creditsStandBelowThePicture()
{
    TestEnv env;
    QImage img(480, 360, QImage::Format_RGB32);
    img.fill(QColor(200, 220, 255));
    // PNG data is saved under the .gif name, and the box is still expected to load a picture from
    // it.
    QVERIFY(img.save(AppPaths::path(QStringLiteral("sys/splash2.gif")), "PNG"));
    Creditbox *box = Creditbox::instance();
    // The box takes the picture's width, so the layout rule gives a margin of 480 / 20 = 24 and
    // labels 480 - 48 = 432 wide, within one pixel.
    QCOMPARE(box->width(), 480);
    QVERIFY(!box->picture().isNull());
    const QList<QLabel *> labels{box->Label10, box->Label5, box->Label3, box->Label12, box->Label1};
    for (int i = 0; i < labels.size(); ++i) {
        QVERIFY(!labels.at(i)->text().isEmpty());
        QVERIFY(qAbs(labels.at(i)->width() - 432) <= 1);
        QVERIFY(qAbs(labels.at(i)->x() - 24) <= 1);
        QVERIFY2(labels.at(i)->y() >= 360, "a credit line lies over the picture");
        // Each label is at least as tall as its size hint, so no line of text is cut off.
        QVERIFY(labels.at(i)->height() >= labels.at(i)->sizeHint().height());
        if (i > 0)
            QVERIFY(labels.at(i)->y() > labels.at(i - 1)->geometry().bottom());
    }
    QVERIFY(box->Command1->y() > box->Label1->geometry().bottom());
    QVERIFY(qAbs(box->Command1->x() - (480 - box->Command1->width()) / 2) <= 1);
    QCOMPARE(box->Command1->text(), QStringLiteral("&OK"));
    QVERIFY(box->Command1->geometry().bottom() < box->height());
    // With the picture present, no prompt may be shown.
    QVERIFY(env.prompts->shown.isEmpty());

    box->show();
    box->Command1->click();
    QVERIFY(!box->isVisible());
    // Closing through OK also releases the picture, and after deferred deletions the box is no
    // longer loaded.
    QVERIFY(box->picture().isNull());
    dropDeleted();
    QVERIFY(!Creditbox::isLoaded());
}

void tst_InfoWindows::creditsWithoutPicture()
{
    TestEnv env;
    QFile::remove(AppPaths::path(QStringLiteral("sys/splash2.gif")));
    env.prompts->expect(QStringLiteral("sys/splash2.gif saknas, installera om programmet!"), Answer::OK,
                        QStringLiteral("Fil saknas"));
    Creditbox *box = Creditbox::instance();
    QVERIFY(env.prompts->allUsed());
    // The missing picture gives exactly one prompt, with an exclamation icon, that names the full
    // path under AppPaths::appPath().
    QCOMPARE(env.prompts->shown.size(), 1);
    QCOMPARE(env.prompts->shown.first().text,
             QStringLiteral("Bildfilen ") + AppPaths::appPath() + QStringLiteral("/sys/splash2.gif saknas, installera om programmet!"));
    QCOMPARE(env.prompts->shown.first().icon, MsgIcon::Exclamation);
    QVERIFY(box->picture().isNull());
    // Without a picture, the box still gets a width and lays out its labels.
    QVERIFY(box->width() > 0 && box->Label10->width() > 0);
}

// The window has no frame and so no close box: Escape closes it wherever the
// focus is in it, as the tool "Tack till" opened it.
void tst_InfoWindows::creditsCloseOnEscape()
{
    TestEnv env;
    QImage img(200, 100, QImage::Format_RGB32);
    img.fill(Qt::darkBlue);
    QVERIFY(img.save(AppPaths::path(QStringLiteral("sys/splash2.gif")), "PNG"));
    // The same path runs twice, first with the Escape key sent to the window and then to the OK
    // button, and each time through the TackTill tool.
    for (const bool onButton : {false, true}) {
        CommandBar bar;
        CommandTool credits(&bar, QStringLiteral("TackTill"));
        QVERIFY(Dispatcher::dispatch(&credits));
        Creditbox *box = Creditbox::instance();
        QVERIFY(box->isVisible());
        // The cast gives both branches of the conditional the same type.
        QWidget *target = onButton ? static_cast<QWidget *>(box->Command1) : box;
        QTest::keyClick(target, Qt::Key_Escape);
        QVERIFY2(!box->isVisible(), onButton ? "focus on OK" : "focus on the window");
        dropDeleted();
        QVERIFY(!Creditbox::isLoaded());
    }
    QVERIFY(env.prompts->shown.isEmpty());
}

void tst_InfoWindows::sysBoxShowsTrueValues()
{
    TestEnv env;
    SysBox *box = SysBox::instance();
    QCOMPARE(box->windowTitle(), QStringLiteral("Systeminformation"));
    const QList<QLabel *> values{box->WinVers, box->Proc,   box->PCTyp,  box->MatteProc, box->TBord,
                                 box->Vdriver, box->ScrSize, box->ScrCol, box->Ljudkort};
    QStringList captions;
    for (QLabel *v : values) {
        // The caption of the label is used as the failure message, so a "?" value names its row.
        QVERIFY2(v->text() != QStringLiteral("?"), qPrintable(box->captionOf(v)));
        captions << box->captionOf(v);
    }
    // The captions are checked in order, so adding a row or moving one must update this list.
    QCOMPARE(captions, (QStringList{"Operativsystem:", "Processor:", "Minne:", "Disk:", QStringLiteral("Språk:"),
                                    "Grafiksystem:", QStringLiteral("Skärm upplösning:"), QStringLiteral("Antal färger:"),
                                    "Ljudkort:"}));
    QVERIFY(box->WinVers->text().contains(QSysInfo::kernelVersion()));
    QVERIFY(box->Proc->text().contains(QSysInfo::currentCpuArchitecture()));
    QCOMPARE(box->TBord->text(), InfoText::LanguageText(QGuiApplication::inputMethod()->locale().name()));
    // Free memory moves between two reads; the total does not.
    const auto total = [](const QString &t) { return t.section(QStringLiteral(", "), 0, 0); };
    QCOMPARE(total(box->PCTyp->text()), total(InfoText::MemoryText(readFile(QStringLiteral("/proc/meminfo")))));
    QScreen *screen = box->screen();
    QCOMPARE(box->ScrSize->text(), InfoText::ScreenSizeText(screen->size().width(), screen->size().height()));
    // The colour count is 2^depth in SingleText form, with the system decimal sign, so a depth of
    // 24 gives "1.677722E+07" where the point is the sign.
    QCOMPARE(box->ScrCol->text(), InfoText::SingleText(std::pow(2.0, screen->depth()), QLocale::system().decimalPoint().at(0)));
    QCOMPARE(box->Ljudkort->text(), InfoText::SoundCardText(int(QMediaDevices::audioOutputs().size())));
    QCOMPARE(box->Vdriver->text(), QGuiApplication::platformName());   // "offscreen" under test
    QCOMPARE(box->Command3D2->text(), QStringLiteral("OK"));
    box->show();
    box->Command3D2->click();
    QVERIFY(!box->isVisible());
    dropDeleted();
    // Closing through OK and running deferred deletions unloads the box.
    QVERIFY(!SysBox::isLoaded());
}

void tst_InfoWindows::aboutBoxDoesNotBlock()
{
    TestEnv env;
    QWidget owner;
    QPixmap pix(32, 32);
    pix.fill(Qt::red);
    owner.setWindowIcon(QIcon(pix));
    // The call returns with the box already visible, so the box is application-modal without
    // blocking the caller.
    QDialog *box = ShowAboutBox(&owner, QStringLiteral("Orbelune"), QStringLiteral("En rad till"));
    QVERIFY(box->isVisible());
    QCOMPARE(box->windowModality(), Qt::ApplicationModal);
    // The title is "Om" followed by the name, and the icon label is filled from the owner's window
    // icon, here a red pixmap.
    QCOMPARE(box->windowTitle(), QStringLiteral("Om Orbelune"));
    QCOMPARE(box->findChild<QLabel *>(QStringLiteral("title"))->text(), QStringLiteral("Orbelune"));
    QCOMPARE(box->findChild<QLabel *>(QStringLiteral("second"))->text(), QStringLiteral("En rad till"));
    QVERIFY(!box->findChild<QLabel *>(QStringLiteral("icon"))->pixmap().isNull());
    box->accept();
    QVERIFY(!box->isVisible());
}

void tst_InfoWindows::aboutBoxShowsTheProgramsIconAndOneLine()
{
    TestEnv env;
    CommandBar bar;
    CommandTool about(&bar, QStringLiteral("About"));
    QVERIFY(Dispatcher::dispatch(&about));
    // The About command puts its dialog under the MDIForm1 instance as a child named AboutBox.
    QDialog *box = MDIForm1::instance()->findChild<QDialog *>(QStringLiteral("AboutBox"));
    QVERIFY(box && box->isVisible());
    const QLabel *icon = box->findChild<QLabel *>(QStringLiteral("icon"));
    QCOMPARE(icon->pixmap().toImage(), ApplicationIcon().pixmap(48, 48).toImage());
    // "..., Version 6.6" on one line, whole.
    const QLabel *second = box->findChild<QLabel *>(QStringLiteral("second"));
    QVERIFY(second->text().endsWith(Version::text()));
    // Less than two line spacings high means the version line did not wrap.
    QVERIFY2(second->height() < 2 * second->fontMetrics().lineSpacing(), qPrintable(QString::number(second->height())));
    // At least as wide as the text's advance, so the line is not clipped.
    QVERIFY(second->width() >= second->fontMetrics().horizontalAdvance(second->text()));
    box->accept();
}

void tst_InfoWindows::commandsShowTheWindowsWithoutBlocking()
{
    TestEnv env;
    CommandBar bar;
    for (const QString &name : {QStringLiteral("About"), QStringLiteral("TackTill"), QStringLiteral("Systeminformation")})
        QVERIFY2(Dispatcher::hasCommand(name), qPrintable(name));

    // Each window must still be visible after the next command runs, which shows that no command
    // waits for its window to close; cleanup removes them afterwards.
    CommandTool credits(&bar, QStringLiteral("TackTill"));
    QVERIFY(Dispatcher::dispatch(&credits));
    QVERIFY(Creditbox::isLoaded() && Creditbox::instance()->isVisible());

    CommandTool sys(&bar, QStringLiteral("Systeminformation"));
    QVERIFY(Dispatcher::dispatch(&sys));
    QVERIFY(SysBox::isLoaded() && SysBox::instance()->isVisible());

    CommandTool about(&bar, QStringLiteral("About"));
    QVERIFY(Dispatcher::dispatch(&about));
    QDialog *box = MDIForm1::instance()->findChild<QDialog *>(QStringLiteral("AboutBox"));
    QVERIFY(box && box->isVisible());
    QCOMPARE(box->findChild<QLabel *>(QStringLiteral("title"))->text(), QStringLiteral("Orbelune"));
    QVERIFY(!box->findChild<QLabel *>(QStringLiteral("second"))->text().isEmpty());
    box->accept();
}

QTEST_MAIN(tst_InfoWindows)
#include "tst_InfoWindows.moc"
