/*
 * Drives the own-button text dialog through its buttons and key events. TestEnv supplies scripted
 * prompt answers, file-dialog results and a temporary folder. Each test gets a new TestEnv in
 * init. Cleanup destroys the dialog singleton and fails the test if any expected prompt was never
 * shown. The cases cover loading a text file with the 29000-character cut, the typing limit of the
 * text box, keeping an over-long stored text whole, pasting, choosing a bitmap icon and the reset
 * button.
 */
#include <QtTest>

#include "commands/OwnButtons.h"
#include "core/base/AppState.h"
#include "dialogs/EgenTextMassa.h"
#include "platform/AppPaths.h"
#include "support/TestEnv.h"

using namespace Qt::StringLiterals;

// The own-button dialog's buttons, without the command bar.
class TstEgenTextMassa : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> m_env;
    // Every access goes through the singleton, which cleanup destroys after each test.
    EgenTextMassa *dlg() { return EgenTextMassa::instance(); }
    // Length in characters of the box's plain text, the measure the length limits are checked
    // against.
    int boxLength() { return int(dlg()->Text1->toPlainText().size()); }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        // Cleared so that paste starts with nothing in the clipboard and meets the empty-clipboard
        // prompt first.
        QApplication::clipboard()->clear();
    }
    void cleanup()
    {
        EgenTextMassa::destroyInstance();
        // The failure message lists the expected prompts still pending, joined with '|', so a
        // prompt that never came is named.
        QVERIFY2(m_env->prompts->allUsed(), qPrintable(m_env->prompts->pending().join(u'|')));
        m_env.reset();
    }

    // Loading a file: the first 29000 characters at most, with a warning when cut.
    void loadFromFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("warned");
        // "<HR>\r\n" is six bytes but five characters once the CRLF becomes a single newline,
        // which the comparison below also does.
        QTest::newRow("small") << "<HR>\r\n"_ba << 5 << false;
        QTest::newRow("exactly 29000") << QByteArray(29000, 'a') << 29000 << false;
        // One character over the limit is enough for both the cut and the warning.
        QTest::newRow("29001") << QByteArray(29001, 'a') << 29000 << true;
        QTest::newRow("much more") << QByteArray(100000, 'b') << 29000 << true;
    }
    void loadFromFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, expected);
        QFETCH(bool, warned);
        const QString path = m_env->writeFile(u"text.htm"_s, content);
        // The file dialog must be asked to start in WorkDir, which is set with a trailing slash.
        state().WorkDir = m_env->root() + u'/';
        m_env->dialogs->openResults = {path};
        // Only the cut loads expect the warning prompt; the others expect none.
        if (warned)
            m_env->prompts->expect(u"större än de maximalt tillåtna 30 Kb"_s, Answer::OK, u"Varning"_s);
        // Old text that the load must replace entirely, not add to.
        dlg()->Text1->setPlainText(u"förut"_s);
        dlg()->SSCommand1->click();
        QCOMPARE(boxLength(), expected);
        // The expected text is the file read as Latin-1, with CRLF turned into LF and cut to the
        // expected number of characters.
        QCOMPARE(dlg()->Text1->toPlainText(), QString::fromLatin1(content).replace(u"\r\n"_s, u"\n"_s).left(expected));
        if (warned) {
            QCOMPARE(m_env->prompts->shown.last().icon, MsgIcon::Exclamation);
            QVERIFY(m_env->prompts->shown.last().systemModal);
        }
        // The last file-dialog request is checked for its title, its start folder and a filter
        // list that begins with the two HTML types.
        const FileDialogRequest &req = m_env->dialogs->requests.last();
        QCOMPARE(req.title, u"Läs in text:"_s);
        QCOMPARE(req.startDir, state().WorkDir);
        QVERIFY(req.filter.startsWith(u"Htm-dokument|*.htm|Html-dokument|*.html|"_s));
    }

    void loadCancelledOrMissingKeepsTheText_data()
    {
        QTest::addColumn<std::optional<QString>>("choice");
        // An empty optional stands for the user cancelling the file dialog.
        QTest::newRow("cancelled") << std::optional<QString>();
        QTest::newRow("no such file") << std::optional<QString>(u"/finns/inte.htm"_s);
    }
    void loadCancelledOrMissingKeepsTheText()
    {
        QFETCH(std::optional<QString>, choice);
        m_env->dialogs->openResults = {choice};
        dlg()->Text1->setPlainText(u"kvar"_s);
        dlg()->SSCommand1->click();
        QCOMPARE(dlg()->Text1->toPlainText(), u"kvar"_s);
    }

    // Typing stops at the limit, wherever the caret stands.
    void typingStopsAtTheLimit()
    {
        // The box starts two characters short of the limit, so of the four typed characters only
        // "a" and "b" fit.
        dlg()->setBoxText(QString(OwnButtons::MaxText - 2, u'x'));
        QTextCursor c = dlg()->Text1->textCursor();
        c.setPosition(10);
        dlg()->Text1->setTextCursor(c);
        QTest::keyClicks(dlg()->Text1, u"abcd"_s);
        QCOMPARE(boxLength(), OwnButtons::MaxText);
        // Worked example: the caret is at 10 and "ab" is inserted there, while the x that followed
        // stays, so positions 10 to 12 read "abx".
        QCOMPARE(dlg()->Text1->toPlainText().mid(10, 3), u"abx"_s);
        // The button-text box and the tooltip box carry their own fixed limits of 30 and 100.
        QCOMPARE(dlg()->Knapptext->maxLength(), 30);
        QCOMPARE(dlg()->ToolText->maxLength(), 100);
    }

    // A stored text longer than the limit is shown whole; what is typed into
    // it is held to the limit, and the text already there is never cut.
    void storedTextOverTheLimitStaysWhole()
    {
        // The text is 11000 characters over the limit and has a marked end, so a cut at either end
        // would show.
        const QString stored = QString(OwnButtons::MaxText + 11000, u'x') + u"slut"_s;
        dlg()->setStoredText(stored);
        QCOMPARE(dlg()->Text1->toPlainText(), stored);
        QTextCursor c = dlg()->Text1->textCursor();
        c.setPosition(10);
        dlg()->Text1->setTextCursor(c);
        // Nothing typed is taken while the text is over the limit, so the text stays equal to the
        // stored one.
        QTest::keyClicks(dlg()->Text1, u"ab"_s);
        QCOMPARE(dlg()->Text1->toPlainText(), stored);
        // Deleting still works over the limit: Backspace and Delete each remove one character, and
        // the end "xslut" stays.
        QTest::keyClick(dlg()->Text1, Qt::Key_Backspace);
        QCOMPARE(boxLength(), int(stored.size()) - 1);
        QTest::keyClick(dlg()->Text1, Qt::Key_Delete);
        QCOMPARE(boxLength(), int(stored.size()) - 2);
        QVERIFY(dlg()->Text1->toPlainText().endsWith(u"xslut"_s));
    }

    void paste()
    {
        // With the clipboard empty, paste shows this information prompt and leaves the box
        // unchanged.
        m_env->prompts->expect(u"Det finns ingen urklippt text i klippbordet..."_s, Answer::OK, u"Viktigt"_s);
        dlg()->Text1->setPlainText(u"kvar"_s);
        dlg()->Command2->click();
        QCOMPARE(dlg()->Text1->toPlainText(), u"kvar"_s);
        QCOMPARE(m_env->prompts->shown.last().icon, MsgIcon::Information);

        // Markup is pasted as plain text with its tags, and the CRLF becomes a single newline.
        QApplication::clipboard()->setText(u"<B>klistrad</B>\r\nrad"_s);
        dlg()->Command2->click();
        QCOMPARE(dlg()->Text1->toPlainText(), u"<B>klistrad</B>\nrad"_s);
    }

    // Only a readable bitmap becomes the new icon; anything else leaves the choice as it was.
    void icon_data()
    {
        QTest::addColumn<QString>("chosen");   // relative to the installation folder; empty: cancelled
        QTest::addColumn<QString>("iconName");
        QTest::addColumn<bool>("complaint");
        QTest::newRow("bitmap") << u"ikoner/sol.bmp"_s << u"ikoner/sol.bmp"_s << false;
        // A GIF is not a bitmap, so the icon name stays empty and no complaint is shown.
        QTest::newRow("GIF") << u"sys/findfile.gif"_s << QString() << false;
        QTest::newRow("cancelled") << QString() << QString() << false;
        QTest::newRow("broken bitmap") << u"ikoner/trasig.bmp"_s << QString() << true;
    }
    void icon()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, iconName);
        QFETCH(bool, complaint);
        // A file holding text instead of image data, copied into the installation's icon folder
        // for the broken-bitmap row.
        m_env->writeFile(u"trasig.bmp"_s, "inte en bild");
        QFile::copy(m_env->root() + u"/trasig.bmp"_s, AppPaths::path(u"ikoner/trasig.bmp"_s));
        // An empty choice becomes an empty optional, which means the dialog was cancelled.
        m_env->dialogs->openResults = {chosen.isEmpty() ? std::optional<QString>() : AppPaths::path(chosen)};
        if (complaint)
            m_env->prompts->expect(u"kunde inte läsas"_s, Answer::OK, u"Byt ikon på knapp"_s);
        dlg()->Command3->click();
        QCOMPARE(dlg()->iconName(), iconName);
        // The icon preview is enabled exactly when an icon name is set.
        QCOMPARE(dlg()->icoPicture->isEnabled(), !iconName.isEmpty());
        // The icon chooser offers only .bmp files.
        QCOMPARE(m_env->dialogs->requests.last().filter, u"*.bmp"_s);
    }

    void reset()
    {
        // Reset is expected to give the button text "3", the number at the end of this title.
        dlg()->setWindowTitle(u"Inställningar för knapp 3"_s);
        dlg()->Knapptext->setText(u"Eget"_s);
        dlg()->ToolText->setText(u"Tips"_s);
        dlg()->Text1->setPlainText(u"text"_s);
        dlg()->Command4->click();
        QCOMPARE(dlg()->Knapptext->text(), u"3"_s);
        // The tooltip goes back to the delivered one, the text box empties, and the default icon
        // is set and enabled.
        QCOMPARE(dlg()->ToolText->text(), OwnButtons::deliveredToolTip());
        QCOMPARE(dlg()->Text1->toPlainText(), QString());
        QVERIFY(dlg()->icoPicture->isEnabled());
        QCOMPARE(dlg()->iconName(), EgenTextMassa::defaultIconName());
    }
};

QTEST_MAIN(TstEgenTextMassa)
#include "tst_EgenTextMassa.moc"
