/*
 * Tests the status box, the animated wait window and the global message window through the free
 * functions that show, fill and hide them. Each window is inspected through its static existing()
 * accessor, which is null once the window is gone. Each test builds a TestEnv and fills the
 * installation first. Prompts and modal dialogs go to the environment's fakes, so an expected
 * error box is scripted with expect() beforehand, and a driver closure answers the modal message
 * window in place of a user.
 */
#include <QtTest>
#include <filesystem>

#include "core/base/AppState.h"
#include "core/base/Preferences.h"
#include "shell/MDIForm1.h"
#include "core/info/StatusWindows.h"
#include "documents/ColorCoding.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/AppPaths.h"
#include "platform/RichEdit.h"
#include "support/MainWindowFixture.h"
#include "support/TestEnv.h"


class TestStatusWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void statusWindowShowsReplacesAndHides();
    void waitWindowAnimatesOnTop();
    void waitWindowWithoutItsAnimation();
    void colorCodingHidesTheEditorOnlyWhileColouringIsOn_data();
    void colorCodingHidesTheEditorOnlyWhileColouringIsOn();
    void messageWindowListsLinesInOrder();
    void messageWindowClosesWithOk();
};

void TestStatusWindows::cleanup()
{
    // Cleanup hides both status windows, unloads the message window and destroys the main window,
    // so no window from one test is still open in the next.
    HideStatus();
    HideWaitAnim();
    GlobalMessages::unload();
    MDIForm1::destroyInstance();
    // Flushing DeferredDelete events runs any pending deleteLater, so windows unloaded above are
    // really deleted before the next test checks existing().
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestStatusWindows::statusWindowShowsReplacesAndHides()
{
    TestEnv env(false);
    fillInstallation();
    HideStatus();   // nothing open: nothing happens
    QVERIFY(!StatBox::existing());

    ShowStatus("Kopierar fil till arbetskatalog...");
    StatBox *box = StatBox::existing();
    QVERIFY(box);
    QVERIFY(box->isVisible());
    QVERIFY(!box->isModal());
    QCOMPARE(box->StatText->text(), QStringLiteral("Kopierar fil till arbetskatalog..."));

    ShowStatus("Sparar inställningar och avslutar...");
    // The second ShowStatus must reuse the open box and only replace its text, which the pointer
    // comparison proves.
    QCOMPARE(StatBox::existing(), box);
    QCOMPARE(box->StatText->text(), QString::fromUtf8("Sparar inställningar och avslutar..."));

    // After hiding, existing() is null and the next ShowStatus must build a new box that shows the
    // new text.
    HideStatus();
    QVERIFY(!StatBox::existing());
    ShowStatus("Igen");
    QVERIFY(StatBox::existing());
    QCOMPARE(StatBox::existing()->StatText->text(), QStringLiteral("Igen"));
}

void TestStatusWindows::waitWindowAnimatesOnTop()
{
    TestEnv env(false);
    fillInstallation();
    ShowWaitAnim(QString::fromUtf8("Söker efter bilder..."));
    StatboxAnim *w = StatboxAnim::existing();
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(w->isAnimating());
    QVERIFY(w->Animation1->movie());
    QCOMPARE(w->StatText->text(), QString::fromUtf8("Söker efter bilder..."));
    // With the animation file installed, no prompt may appear.
    QVERIFY(env.prompts->shown.isEmpty());
    HideWaitAnim();
    QVERIFY(!StatboxAnim::existing());
}

void TestStatusWindows::waitWindowWithoutItsAnimation()
{
    TestEnv env(false);
    fillInstallation();
    const QString clip = AppPaths::path("sys/findfile.gif");
    // Removing the clip from the installation forces the missing-file path, and the QVERIFY proves
    // the file was there to remove.
    QVERIFY(QFile::remove(clip));
    // The scripted answer is consumed when the prompt appears, so allUsed() afterwards proves the
    // critical box was actually raised.
    env.prompts->expect("saknas, installera om detta program!", Answer::OK, "Fil saknas");
    ShowWaitAnim(QString::fromUtf8("Söker efter ljudfiler..."));
    QVERIFY(env.prompts->allUsed());
    QCOMPARE(env.prompts->shown.last().text, "Filen " + clip + " saknas, installera om detta program!");
    QCOMPARE(env.prompts->shown.last().icon, MsgIcon::Critical);
    StatboxAnim *w = StatboxAnim::existing();
    QVERIFY(w && w->isVisible());
    // Without its clip the window still opens and shows its text, but it does not animate.
    QVERIFY(!w->isAnimating());
    QCOMPARE(w->StatText->text(), QString::fromUtf8("Söker efter ljudfiler..."));

    // A damaged animation file is shown as no animation, without a crash.
    env.writeFile("app/sys/findfile.gif", "GIF89a not really");
    HideWaitAnim();
    // Reopening after the hide reads the clip again, so this time the damaged bytes written above
    // are loaded.
    ShowWaitAnim("Igen");
    QVERIFY(!StatboxAnim::existing()->isAnimating());
}

void TestStatusWindows::colorCodingHidesTheEditorOnlyWhileColouringIsOn_data()
{
    QTest::addColumn<int>("colorTaggsOn");
    QTest::newRow("on") << -1;
    QTest::newRow("off") << 0;
}

void TestStatusWindows::colorCodingHidesTheEditorOnlyWhileColouringIsOn()
{
    QFETCH(int, colorTaggsOn);
    TestEnv env(false);
    fillInstallation();
    Prefs::UseColorTaggs.set(QString::number(colorTaggsOn ? 1 : 0));
    MainWindowFixture fx;
    Form1 *doc = NewDocument();
    QVERIFY(doc);
    RichEdit *editor = doc->Text1;
    QVERIFY(editor->isVisible());

    BeginColorCoding();
    const bool on = colorTaggsOn != 0;
    // BeginColorCoding hides the editor and opens the wait window only when colouring is on. When
    // it is off, the editor stays visible and no wait window opens.
    QCOMPARE(editor->isVisible(), !on);
    QCOMPARE(StatboxAnim::existing() != nullptr, on);
    if (on)
        QCOMPARE(StatboxAnim::existing()->StatText->text(),
                 QString::fromUtf8("Bearbetar färgkodning av texten i dokumentet, vänta..."));
    // In both rows EndColorCoding must leave the editor visible and the wait window closed.
    EndColorCoding();
    QVERIFY(editor->isVisible());
    QVERIFY(!StatboxAnim::existing());
}

void TestStatusWindows::messageWindowListsLinesInOrder()
{
    TestEnv env(false);
    fillInstallation();
    PrepareGlobalMessage("Egen anteckning");
    AddGlobalMessage("första");
    // An empty line still adds a line break, so the three calls give "första\n\ntredje\n".
    AddGlobalMessage("");
    AddGlobalMessage("tredje");
    GlobalMessages *w = GlobalMessages::existing();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Egen anteckning"));
    QCOMPARE(w->Text1->toPlainText(), QString::fromUtf8("första\n\ntredje\n"));

    // Preparing again reuses the same window: its title changes and the old lines are cleared,
    // rather than a second window opening.
    PrepareGlobalMessage("Export");
    QCOMPARE(w->windowTitle(), QStringLiteral("Export"));
    QVERIFY(w->Text1->toPlainText().isEmpty());
    AddGlobalMessage("rad");
    QCOMPARE(w->Text1->toPlainText(), QStringLiteral("rad\n"));
}

void TestStatusWindows::messageWindowClosesWithOk()
{
    TestEnv env(false);
    fillInstallation();
    PrepareGlobalMessage("Meddelande");
    AddGlobalMessage("rad");
    bool answered = false;
    // The driver runs in place of the modal loop. It checks the window's content and default
    // button, then shows the window so the mouse click reaches OK.
    env.modal->driver = [&](QDialog *d) {
        auto *w = qobject_cast<GlobalMessages *>(d);
        QVERIFY(w);
        QCOMPARE(w->Text1->toPlainText(), QStringLiteral("rad\n"));
        QCOMPARE(w->Command1->text(), QStringLiteral("&OK"));
        QVERIFY(w->Command1->isDefault());
        w->show();
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        answered = true;
    };
    ShowGlobalMessages();
    QVERIFY(answered);
    // The fake records the title of each modal window it ran, so exactly one modal run is expected
    // here.
    QCOMPARE(env.modal->shown, QStringList{QStringLiteral("Meddelande")});
    QVERIFY(!GlobalMessages::existing());

    // The next use starts afresh, without the old lines; the close box unloads it too.
    PrepareGlobalMessage("Ny");
    QVERIFY(GlobalMessages::existing() != nullptr);
    QVERIFY(GlobalMessages::existing()->Text1->toPlainText().isEmpty());
    // This driver closes through the close box instead of OK, and the window must still unload.
    env.modal->driver = [](QDialog *d) {
        d->show();
        d->close();
    };
    ShowGlobalMessages();
    QVERIFY(!GlobalMessages::existing());
}

QTEST_MAIN(TestStatusWindows)
#include "tst_StatusWindows.moc"
