/*
 * Tests for the drawing of a CommandBar model as Qt widgets by CommandBarView, and for
 * CustomizeDialog working on the same model. Each test builds a World from a JSON design, changes
 * the model through CommandBar, CommandBand and CommandTool, then reads back the drawn menus,
 * toolbars, tabs, buttons and combos, or the signals the bar emits for clicks, picks and band
 * moves. Some changes show at once, some after refresh(), and some only after QTRY waits for a
 * drawing made later. Two free functions, menuLetters and menuLetterCaption, are also checked on
 * their own through data tables.
 */
#include <QAction>
#include <QEventLoop>
#include <QHelpEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "platform/CommandBar.h"
#include "platform/CommandBarView.h"
#include "platform/CustomizeDialog.h"
#include "platform/RichEdit.h"
#include "support/TestEnv.h"

using namespace Qt::StringLiterals;

// The drawn command bar and its customise dialog.
class TestCommandBarView : public QObject {
    Q_OBJECT

    QByteArray design() const
    {
        // The design used by most tests. "subBand" links a tool to the popup band it opens, and
        // "split" on such a tool gives it its own button with an arrow. "Öppna" is placed both in
        // the Arkiv popup and on Standard, where the entry overrides the caption and repeats
        // Ctrl+O. "Fetstil" sits on both the Verktyg toolbar and the Text tab, so it has two
        // buttons. docList starts with no tools. Several tests patch this text with
        // QByteArray::replace, which needs an exact substring match.
        return R"json({
          "format": "orbelune-standardmeny", "version": 1,
          "tools": {
            "Arkiv": {"caption": "Arkiv", "subBand": "Arkiv"},
            "Övrigt": {"caption": "Övrigt", "subBand": "Övrigt"},
            "Spara": {"caption": "Spara", "picture": "theme:document-save", "shortcut": "Ctrl+S"},
            "Öppna": {"caption": "Öppna dokument", "picture": "theme:document-open", "shortcut": "Ctrl+O"},
            "About": {"caption": "Om Orbelune..."},
            "Fetstil": {"caption": "Fetstil", "picture": "theme:format-text-bold"},
            "ALIGN": {"caption": "Justering", "picture": "theme:format-justify-fill", "subBand": "Justering"},
            "LEFT": {"caption": "Vänster (LEFT)"},
            "Eget1": {"caption": "1", "picture": "ikoner/knappar/eget.png", "subBand": "Justering", "split": true},
            "Fontstorlek": {"kind": "combo", "caption": "Fontstorlek"},
            "AppTitle": {"kind": "label", "caption": "Orbelune"}
          },
          "bands": [
            {"name": "Menyrad", "kind": "menubar", "tools": ["Arkiv", "Övrigt"]},
            {"name": "Arkiv", "caption": "Arkiv", "kind": "popup", "tools": ["Öppna", "-", "Spara"]},
            {"name": "Övrigt", "caption": "Övrigt", "kind": "popup", "tools": ["About"]},
            {"name": "Justering", "caption": "Justering", "kind": "popup", "tools": ["LEFT"]},
            {"name": "Standard", "kind": "toolbar", "line": 0, "style": 2,
             "tools": [{"tool": "Öppna", "caption": "Öppna", "shortcut": "Ctrl+O"}, "Spara", "-", "Fontstorlek"]},
            {"name": "Verktyg", "kind": "toolbar", "line": 0, "offset": 1, "style": 2, "tools": ["Fetstil"]},
            {"name": "Flik-meny", "kind": "tabbed", "line": 1, "style": 3, "captionPos": 4,
             "tabs": [{"name": "Flik-Text", "caption": "Text", "tools": ["Fetstil", "ALIGN"]},
                      {"name": "Egna knappar", "caption": "Egna knappar", "tools": ["Eget1"]}]},
            {"name": "docList", "kind": "toolbar", "dock": "bottom", "tools": []},
            {"name": "Statusrad", "kind": "status", "tools": ["AppTitle"]}
          ]})json";
    }

    // Members are built in declaration order, so env exists before the window, and the bar is made
    // as the window's child before the constructor body runs.
    struct World {
        TestEnv env;
        QMainWindow window;
        // Parented to the window, so the bar is deleted together with it when the World goes out
        // of scope.
        CommandBar *bar = new CommandBar(&window);
        CommandBarView *view = nullptr;
        // The design is loaded before the view is made. Tests read the drawn menus and toolbars
        // right after construction without calling refresh, so the view draws what the model holds
        // when it is created.
        World(const QByteArray &design)
        {
            bar->setDesignData(design);
            view = new CommandBarView(bar, &window);
            window.resize(1200, 600);
        }
        // QVERIFY on failure only returns from show() itself, so the calling test goes on after a
        // failed exposure.
        void show()
        {
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
        }
    };

    // Keeps only the BarButtons among the widgets the view reports for a tool, in the view's
    // order, so combos are skipped. n picks one of them, and the function returns nullptr when
    // there are n or fewer. For example, Fetstil gives two buttons, the Verktyg one at 0 and the
    // tab one at 1.
    static BarButton *buttonOf(CommandBarView *view, CommandTool *tool, int n = 0)
    {
        QList<BarButton *> out;
        for (QWidget *w : view->widgets(tool))
            if (auto *b = qobject_cast<BarButton *>(w))
                out << b;
        return n < out.size() ? out.at(n) : nullptr;
    }

private Q_SLOTS:
    // Checks that one design yields a menu bar, popups, toolbars, a tab widget, a status bar label
    // and a combo.
    void drawsEveryKindOfBand()
    {
        World w(design());
        QMenuBar *mb = w.window.menuBar();
        // Two menu bar entries, one for each tool in the Menyrad band. Each entry's menu is the
        // very QMenu the view returns for the linked popup band.
        QCOMPARE(mb->actions().size(), 2);
        QCOMPARE(mb->actions().at(0)->text(), QStringLiteral("&Arkiv"));
        QCOMPARE(mb->actions().at(0)->menu(), w.view->menu(QStringLiteral("Arkiv")));
        QMenu *file = w.view->menu(QStringLiteral("Arkiv"));
        // Three entries for ["Öppna", "-", "Spara"], where the "-" is drawn as a separator.
        QCOMPARE(file->actions().size(), 3);
        QVERIFY(file->actions().at(1)->isSeparator());
        // The popup entry uses the tool's own caption; the "Öppna" caption given on the Standard
        // entry applies only there.
        QCOMPARE(file->actions().at(0)->text(), QStringLiteral("Öppna dokument"));
        QVERIFY(w.view->toolBar(QStringLiteral("Standard")));
        QVERIFY(w.view->toolBar(QStringLiteral("Flik-meny")));
        QTabWidget *tabs = w.view->tabWidget(QStringLiteral("Flik-meny"));
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabText(1), QStringLiteral("Egna knappar"));
        QCOMPARE(tabs->tabPosition(), QTabWidget::North);
        // A tool on a toolbar and a tab is one tool with a button on each.
        CommandTool *bold = w.bar->tool(QStringLiteral("Fetstil"));
        QCOMPARE(w.view->widgets(bold).size(), 2);
        // A tool with a drop-down band opens it; an own button runs itself and opens it by its arrow.
        BarButton *align = buttonOf(w.view, w.bar->tool(QStringLiteral("ALIGN")));
        // ALIGN opens the Justering popup through its subBand, and with no "split" it gets
        // InstantPopup.
        QCOMPARE(align->menu(), w.view->menu(QStringLiteral("Justering")));
        QCOMPARE(align->popupMode(), QToolButton::InstantPopup);
        // Eget1 is marked "split": true in the design, which gives MenuButtonPopup.
        QCOMPARE(buttonOf(w.view, w.bar->tool(QStringLiteral("Eget1")))->popupMode(), QToolButton::MenuButtonPopup);
        // The status band's label tool is drawn as a BarButton on the window's status bar.
        QVERIFY(w.view->statusBar()->findChildren<BarButton *>().size() >= 1);
        // A tool of kind "combo" is drawn as a BarCombo.
        QVERIFY(w.window.findChild<BarCombo *>());
    }

    // Each row gives the main menu captions, optional given positions (an empty list means none
    // are given, -1 means choose), and the expected index of the keyed character in each caption,
    // or -1 for none.
    void mainMenusTakeTheFirstFreeLetter_data()
    {
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QList<int>>("given");
        QTest::addColumn<QList<int>>("letters");
        // Trace: Format takes F, so Fönster takes ö at 1. Övrigt finds ö taken (case is ignored),
        // v taken by Verktyg, r by Redigera and i by Infoga, so it takes g at 4.
        QTest::newRow("designed menus") << QStringList{u"Arkiv"_s, u"Redigera"_s, u"Infoga"_s, u"Format"_s,
                                                       u"Verktyg"_s, u"Fönster"_s, u"Hjälp"_s, u"Övrigt"_s}
                                        << QList<int>{} << QList<int>{0, 0, 0, 0, 0, 1, 0, 4};
        // arkiv takes a; Arkiv2 finds A taken and takes r at 1; ÅÄÖ takes Å; åx finds å taken and
        // takes x at 1.
        QTest::newRow("case is one letter") << QStringList{u"arkiv"_s, u"Arkiv2"_s, u"ÅÄÖ"_s, u"åx"_s}
                                            << QList<int>{} << QList<int>{0, 1, 0, 1};
        // "& 1 2" has no letters, so it falls back to the digit 1 at index 2. "-" has neither
        // letters nor digits, so it gets -1.
        QTest::newRow("signs are no letters, digits come last") << QStringList{u"& 1 2"_s, u"Tabeller & ramar"_s, u"-"_s}
                                              << QList<int>{} << QList<int>{2, 0, -1};
        // Here ab takes a, BA takes b, and AB has nothing left. In the next row, ab first takes a,
        // then moves to b so that "A" can have a, giving {1, 0}.
        QTest::newRow("all taken") << QStringList{u"ab"_s, u"BA"_s, u"AB"_s} << QList<int>{} << QList<int>{0, 0, -1};
        // A caption whose letters are all taken gets one freed by one before
        // it that can move to a free letter of its own.
        QTest::newRow("freed for a later one") << QStringList{u"ab"_s, u"A"_s} << QList<int>{} << QList<int>{1, 0};
        // Chain: ab takes a and bc takes b. Then "a" needs a, so ab moves to b, which pushes bc on
        // to c, giving {1, 1, 0}. In the digit row, ab and ba hold a and b with no way to move, so
        // "a 12" takes 1 at 2 and "b 1 2" takes 2 at 4.
        QTest::newRow("freed along a chain") << QStringList{u"ab"_s, u"bc"_s, u"a"_s} << QList<int>{}
                                             << QList<int>{1, 1, 0};
        // One whose letters cannot be freed takes a digit of its own.
        QTest::newRow("then a digit") << QStringList{u"ab"_s, u"ba"_s, u"a 12"_s, u"b 1 2"_s} << QList<int>{}
                                      << QList<int>{0, 0, 2, 4};
        // A given key stays where it is given and is never freed for another.
        QTest::newRow("given keys") << QStringList{u"1 abc"_s, u"2 abc"_s, u"10 abc"_s, u"abc"_s, u"a"_s}
                                    << QList<int>{0, 0, 1, -1, -1} << QList<int>{0, 0, 1, 1, 0};
        // Given keys: 1, 2 and 0 are fixed. abc first takes a, then gives it to "a" and moves to
        // b, giving 1. Given letter: "1 a" holds a at 2, which is never freed, and "a" has no
        // digit to fall back on, so it gets -1.
        QTest::newRow("given letter") << QStringList{u"1 a"_s, u"a"_s} << QList<int>{2, -1} << QList<int>{2, -1};
    }

    void mainMenusTakeTheFirstFreeLetter()
    {
        QFETCH(QStringList, captions);
        QFETCH(QList<int>, given);
        QFETCH(QList<int>, letters);
        // menuLetters takes the captions and given positions and returns one position per caption.
        QCOMPARE(menuLetters(captions, given), letters);
    }

    // Rows of caption, position to key, and expected text: an & goes before the keyed character
    // and every & already in the caption is doubled.
    void menuLetterCaptionKeepsOtherAmpersands_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("shown");
        QTest::newRow("first") << u"Arkiv"_s << 0 << u"&Arkiv"_s;
        QTest::newRow("inside") << u"Fönster"_s << 1 << u"F&önster"_s;
        // "R&D" with position 2 (D): the & becomes "&&" and "&D" follows, so the result is
        // "R&&&D".
        QTest::newRow("after an ampersand") << u"R&D"_s << 2 << u"R&&&D"_s;
        QTest::newRow("before an ampersand") << u"A&B"_s << 0 << u"&A&&B"_s;
        // A position of -1 keys nothing and only doubles the existing ampersands.
        QTest::newRow("none") << u"T&B"_s << -1 << u"T&&B"_s;
    }

    void menuLetterCaptionKeepsOtherAmpersands()
    {
        QFETCH(QString, caption);
        QFETCH(int, position);
        QFETCH(QString, shown);
        QCOMPARE(menuLetterCaption(caption, position), shown);
    }

    // Checks that the main menu letters appear only in the drawn menu bar, while the model keeps
    // the captions it was given.
    void menuBarShowsLettersButKeepsTheCaptions()
    {
        World w(design());
        QMenuBar *mb = w.window.menuBar();
        QCOMPARE(mb->actions().at(0)->text(), u"&Arkiv"_s);
        QCOMPARE(mb->actions().at(1)->text(), u"&Övrigt"_s);
        // The model and what the customise dialog lists keep the captions as given.
        QCOMPARE(w.bar->tool(u"Arkiv"_s)->caption(), u"Arkiv"_s);
        QCOMPARE(w.bar->band(u"Arkiv"_s)->caption(), u"Arkiv"_s);
        // Only the main menus get letters.
        QCOMPARE(w.view->menu(u"Arkiv"_s)->actions().at(0)->text(), u"Öppna dokument"_s);
        // A new caption takes the letters anew, in the menus' order.
        w.bar->tool(u"Arkiv"_s)->setCaption(u"Övrigt & annat"_s);
        // No refresh is called, so a caption change re-keys the menu bar at once. The first menu
        // now takes Ö at 0 and its & is doubled; the second, Övrigt, loses Ö and takes v at 1.
        QCOMPARE(mb->actions().at(0)->text(), u"&Övrigt && annat"_s);
        QCOMPARE(mb->actions().at(1)->text(), u"Ö&vrigt"_s);
        QCOMPARE(w.bar->tool(u"Arkiv"_s)->caption(), u"Övrigt & annat"_s);
    }

    // key, where the focus is, what opens; the editor's text never changes.
    void menusOpenFromTheKeyboard_data()
    {
        // Key and modifiers are stored as ints and cast back in the test. menu is the expected
        // menu bar index, or -1 when no menu should open.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("menu");
        QTest::newRow("F10 opens the first menu") << int(Qt::Key_F10) << int(Qt::NoModifier) << 0;
        QTest::newRow("Alt+A") << int(Qt::Key_A) << int(Qt::AltModifier) << 0;
        // Alt+Ö reaches the second menu because its drawn text is "&Övrigt".
        QTest::newRow("Alt+Ö") << int(Qt::Key_Odiaeresis) << int(Qt::AltModifier) << 1;
        QTest::newRow("Alt+Z: no menu") << int(Qt::Key_Z) << int(Qt::AltModifier) << -1;
    }

    // A RichEdit holds the focus, so the key is sent to it first. The test expects the menu to
    // open and the editor's text to stay "<p>", which means the key was not handled as typing.
    void menusOpenFromTheKeyboard()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, menu);
        World w(design());
        auto *editor = new RichEdit;
        w.window.setCentralWidget(editor);
        editor->setText(u"<p>"_s);
        w.show();
        // The window is made active and waited on before the keys go in, since Alt and F10 are
        // only checked here against an active window.
        w.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        editor->setFocus();
        QMenuBar *mb = w.window.menuBar();
        QTest::keyClick(editor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(editor->text(), u"<p>"_s);
        // When no menu should open, the menu bar must have no active action, and there is no popup
        // to close.
        if (menu < 0) {
            QVERIFY(!mb->activeAction());
            return;
        }
        QCOMPARE(mb->activeAction(), mb->actions().at(menu));
        // The popup shows later than the key press, hence QTRY.
        QTRY_VERIFY(mb->actions().at(menu)->menu()->isVisible());
        mb->actions().at(menu)->menu()->hide();
    }

    // When a tool has F10 as its own shortcut, F10 runs that tool once and does not open the menu
    // bar.
    void aToolsOwnF10Wins()
    {
        QByteArray d = design();
        // The replace only works if the substring matches design() exactly; if it does not, About
        // gets no shortcut.
        d.replace(R"("About": {"caption": "Om Orbelune..."})", R"("About": {"caption": "Om Orbelune...", "shortcut": "F10"})");
        World w(d);
        int clicked = 0;
        // Adds the bool result, so only clicks on About are counted.
        connect(w.bar, &CommandBar::toolClicked, this, [&](CommandTool *t) { clicked += t->name() == u"About"_s; });
        w.show();
        w.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        QTest::keyClick(&w.window, Qt::Key_F10);
        QCOMPARE(clicked, 1);
        QVERIFY(!w.window.menuBar()->activeAction());
    }

    // Checks that a status label narrower than its caption shows a shortened caption with a
    // trailing ellipsis.
    void squeezedStatusCaptionsEndInAnEllipsis()
    {
        World w(design());
        w.show();
        CommandTool *title = w.bar->tool(QStringLiteral("AppTitle"));
        title->setCaption(QStringLiteral("Rad: 221671 / 221675"));
        BarButton *b = buttonOf(w.view, title);
        QVERIFY(b);
        // The full caption shows only after the layout has run, so the test waits for it.
        QTRY_COMPARE(b->shownCaption(), QStringLiteral("Rad: 221671 / 221675"));
        // Narrower than its caption: letters go at the end, marked, never at both edges.
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("Rad: 22")));
        QTRY_VERIFY(b->shownCaption() != title->caption());
        const QString shown = b->shownCaption();
        QVERIFY2(shown.endsWith(QChar(0x2026)) && shown.startsWith(QStringLiteral("Ra")), qPrintable(shown));
        QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), b->mapToGlobal(QPoint(2, 2)));
        // sendEvent returns what the button's event handler returns, so the test expects the
        // button to handle the tooltip event.
        QVERIFY(QCoreApplication::sendEvent(b, &tip));
    }

    // Checks that disabling a tool greys every widget and action the view drew for it, except
    // labels.
    void enabledHoldsEverywhere()
    {
        World w(design());
        CommandTool *bold = w.bar->tool(QStringLiteral("Fetstil"));
        bold->setEnabled(false);
        for (QWidget *x : w.view->widgets(bold))
            QVERIFY(!x->isEnabled());
        QVERIFY(!w.view->action(bold)->isEnabled());
        CommandTool *file = w.bar->tool(QStringLiteral("Arkiv"));
        file->setEnabled(false);
        // Arkiv is the tool behind the first menu bar entry, so disabling it disables that entry.
        QVERIFY(!w.window.menuBar()->actions().at(0)->isEnabled());
        bold->setEnabled(true);
        for (QWidget *x : w.view->widgets(bold))
            QVERIFY(x->isEnabled());
        // A label only shows a state and is never greyed.
        CommandTool *title = w.bar->tool(QStringLiteral("AppTitle"));
        title->setEnabled(false);
        // A label is never greyed, while a combo is.
        QVERIFY(w.view->widgets(title).at(0)->isEnabled());
        CommandTool *combo = w.bar->tool(QStringLiteral("Fontstorlek"));
        combo->setEnabled(false);
        QVERIFY(!w.view->widgets(combo).at(0)->isEnabled());
    }

    // Trace of clicks.size(): 1 after the Fetstil click, 2 after the About action. The disabled
    // button adds none, Ctrl+S makes 3 and Ctrl+O makes 4. Ctrl+O is set on two entries but yields
    // exactly one signal, carrying the Öppna tool.
    void clicksReachTheBar()
    {
        World w(design());
        w.show();
        QSignalSpy clicks(w.bar, &CommandBar::toolClicked);
        CommandTool *bold = w.bar->tool(QStringLiteral("Fetstil"));
        // The window has to be shown before mouse clicks reach the buttons.
        QTest::mouseClick(buttonOf(w.view, bold), Qt::LeftButton);
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(clicks.last().at(0).value<CommandTool *>(), bold);
        w.view->action(w.bar->tool(QStringLiteral("About")))->trigger();
        QCOMPARE(clicks.last().at(0).value<CommandTool *>()->name(), QStringLiteral("About"));
        bold->setEnabled(false);
        QTest::mouseClick(buttonOf(w.view, bold), Qt::LeftButton);
        QCOMPARE(clicks.size(), 2);
        // Ctrl+S belongs to "Spara"; the second "Öppna" gives way to the first.
        QTest::keyClick(&w.window, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(clicks.last().at(0).value<CommandTool *>()->name(), QStringLiteral("Spara"));
        QTest::keyClick(&w.window, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(clicks.size(), 4);
        QCOMPARE(clicks.last().at(0).value<CommandTool *>(), w.bar->tool(QStringLiteral("Öppna")));
    }

    // A command may change the bar and let events run (the exit saves the
    // layout so, a dialog runs its own loop): the bar is drawn anew while the
    // menu entry, button or combo that started the command is still at work.
    void commandsThatRedrawTheBarKeepWhatRunsThem_data()
    {
        // The kind of widget that starts the command: a menu entry's QAction, a toolbar BarButton,
        // or a BarCombo pick.
        QTest::addColumn<QString>("how");
        QTest::newRow("menu entry") << "entry";
        QTest::newRow("toolbar button") << "button";
        QTest::newRow("combo pick") << "combo";
    }

    // The handler adds a band and runs events twice, which redraws the bar while the starting
    // widget is still delivering its signal. The starter is held in a QPointer so its deletion
    // shows as null.
    void commandsThatRedrawTheBarKeepWhatRunsThem()
    {
        QFETCH(QString, how);
        World w(design());
        w.show();
        // The combo case uses Fontstorlek and needs two items so that Key_Down changes the
        // selection and emits comboSelChange; the others use Spara.
        CommandTool *tool = w.bar->tool(how == QLatin1String("combo") ? QStringLiteral("Fontstorlek") : QStringLiteral("Spara"));
        if (how == QLatin1String("combo"))
            tool->setItems({QStringLiteral("1"), QStringLiteral("2")});
        int ran = 0;
        // Both signals share this handler, so ran counts one command whichever way it started.
        const auto redraw = [&](CommandTool *) {
            ++ran;
            w.bar->addBand(QStringLiteral("Ny"));
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
        };
        connect(w.bar, &CommandBar::toolClicked, this, redraw);
        connect(w.bar, &CommandBar::comboSelChange, this, redraw);
        QPointer<QObject> starter;
        if (how == QLatin1String("entry"))
            starter = w.view->action(tool);
        else if (how == QLatin1String("button"))
            starter = buttonOf(w.view, tool);
        else
            starter = w.view->widgets(tool).value(0);
        QVERIFY(starter);

        // The start runs from a zero timer inside a running QEventLoop, as user input would,
        // rather than straight from the test function.
        bool lived = false;
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            if (auto *entry = qobject_cast<QAction *>(starter))
                entry->trigger();
            else if (auto *button = qobject_cast<BarButton *>(starter))
                QTest::mouseClick(button, Qt::LeftButton);
            else if (auto *combo = qobject_cast<BarCombo *>(starter))
                QTest::keyClick(combo, Qt::Key_Down);
            // Read right after the command, while the redraw's leftovers are still pending.
            lived = !starter.isNull();
            loop.quit();
        });
        loop.exec();
        // The handler ran exactly once, so the redraw did not deliver the signal again.
        QCOMPARE(ran, 1);
        QVERIFY(w.view->toolBar(QStringLiteral("Ny")));   // drawn anew during the command
        QVERIFY(lived);
        // Once the command is over, what the old drawing held goes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(starter.isNull());
    }

    // Checks that the BarCombo mirrors its tool's items, index and text, and that only user picks
    // are reported.
    void comboFollowsTheTool()
    {
        World w(design());
        QSignalSpy picks(w.bar, &CommandBar::comboSelChange);
        CommandTool *combo = w.bar->tool(QStringLiteral("Fontstorlek"));
        auto *box = qobject_cast<BarCombo *>(w.view->widgets(combo).at(0));
        QVERIFY(box);
        // With no text set, the caption shows as the placeholder hint.
        QCOMPARE(box->placeholderText(), QStringLiteral("Fontstorlek"));
        combo->setItems({QStringLiteral("Minska typsnitt: -1"), QStringLiteral("Annan storlek: 2")});
        // Setting items and the index from code changes the box but emits no comboSelChange, as
        // picks.size() staying 0 shows.
        combo->setListIndex(0);
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->currentIndex(), 0);
        QCOMPARE(picks.size(), 0);
        // Emitting activated(1) acts as the user's pick: one signal, and the tool's text becomes
        // item 1.
        Q_EMIT box->activated(1);   // what a pick by the user delivers
        QCOMPARE(picks.size(), 1);
        QCOMPARE(combo->text(), QStringLiteral("Annan storlek: 2"));
        combo->setText(QStringLiteral("Arial"));
        // A text that is not one of the items clears the index to -1 and shows as the placeholder.
        QCOMPARE(box->currentIndex(), -1);
        QCOMPARE(box->placeholderText(), QStringLiteral("Arial"));
        // The text set is the combo's value: drawn as text is, dark while
        // enabled and grey while disabled, never as a grey hint.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            QCOMPARE(box->palette().color(group, QPalette::PlaceholderText),
                     box->palette().color(group, QPalette::ButtonText));
        // Without a text the caption is a hint again.
        combo->setText(QString());
        // An empty text restores the caption as the hint and the application's placeholder colour.
        QCOMPARE(box->placeholderText(), QStringLiteral("Fontstorlek"));
        QCOMPARE(box->palette().color(QPalette::Active, QPalette::PlaceholderText),
                 QApplication::palette().color(QPalette::Active, QPalette::PlaceholderText));
    }

    // Checks how a button places its caption relative to its icon for each display style and
    // caption position.
    void captionPositionsAndStyles()
    {
        World w(design());
        CommandTool *bold = w.bar->tool(QStringLiteral("Fetstil"));
        // Index 1 is the tab's button; index 0 is the one on the Verktyg toolbar.
        BarButton *b = buttonOf(w.view, bold, 1);   // the one on the tab
        QVERIFY(b);
        // The tool's style is 2, from the Verktyg band, even though the tab band has style 3, so
        // with style 2 no caption is drawn.
        QCOMPARE(bold->displayStyle(), 2);          // first placed on an icons-only toolbar
        QVERIFY(b->textRect().isNull());
        bold->setDisplayStyle(3);
        bold->setCaptionPosition(4);
        // Each change is followed by a resize to the new size hint, so the text and icon rects are
        // measured on fresh geometry.
        b->resize(b->sizeHint());
        QVERIFY(b->textRect().top() > b->iconRect().bottom());          // below
        bold->setCaptionPosition(3);
        b->resize(b->sizeHint());
        QVERIFY(b->textRect().bottom() < b->iconRect().top());          // above
        bold->setCaptionPosition(1);
        b->resize(b->sizeHint());
        QVERIFY(b->textRect().right() < b->iconRect().left());          // left
        bold->setCaptionPosition(2);
        b->resize(b->sizeHint());
        QVERIFY(b->textRect().left() > b->iconRect().right());          // right
        // Style 1 draws text only and style 2 icon only, and the rects follow at once without a
        // resize.
        bold->setDisplayStyle(1);
        QVERIFY(b->iconRect().isNull());
        QVERIFY(!b->textRect().isNull());
        bold->setDisplayStyle(2);
        QVERIFY(!b->iconRect().isNull());
        QVERIFY(b->textRect().isNull());
        // Icons only without an icon: the caption stands in.
        CommandTool *left = w.bar->tool(QStringLiteral("LEFT"));
        // LEFT has no picture. It is inserted on Verktyg and refresh() draws it there.
        w.bar->band(QStringLiteral("Verktyg"))->insertTool(left);
        w.bar->refresh();
        left->setDisplayStyle(2);
        BarButton *lb = buttonOf(w.view, left);
        // With style 2 and no icon, the button shows its caption instead.
        QVERIFY(lb->iconRect().isNull());
        QVERIFY(!lb->textRect().isNull());
        // Pressed.
        bold->setPressed(true);
        // A pressed tool shows as a checked action.
        QVERIFY(w.view->action(bold)->isChecked());
    }

    // Checks the tab position and the background picture applied to toolbars.
    void tabPositionAndBackground()
    {
        World w(design());
        // Tab position 2 maps to QTabWidget::South, after a refresh.
        w.bar->band(QStringLiteral("Flik-meny"))->setTabPosition(2);
        w.bar->refresh();
        QCOMPARE(w.view->tabWidget(QStringLiteral("Flik-meny"))->tabPosition(), QTabWidget::South);
        // The picture is written as a red 8x8 file under the test environment's folder, so the bar
        // loads it from disk.
        const QString pic = w.env.file(QStringLiteral("bak.png"));
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::red);
        QVERIFY(img.save(pic));
        w.bar->setBackgroundPicture(pic);
        w.bar->refresh();
        QToolBar *tb = w.view->toolBar(QStringLiteral("Standard"));
        // With a picture set, the toolbar fills its background with a textured brush.
        QVERIFY(tb->autoFillBackground());
        QVERIFY(!tb->palette().brush(QPalette::Window).texture().isNull());
        // The style shades the bars from the brush's colour: the picture's, never black.
        QCOMPARE(tb->palette().brush(QPalette::Window).color(), QColor(Qt::red));
        // An empty path removes the picture, and after refresh the toolbar no longer fills its
        // background.
        w.bar->setBackgroundPicture(QString());
        w.bar->refresh();
        QVERIFY(!w.view->toolBar(QStringLiteral("Standard"))->autoFillBackground());
    }

    // Checks that the view redraws only what changed, and that it keeps working as tools are
    // deleted and added.
    void followsStructureChanges()
    {
        World w(design());
        QToolBar *standard = w.view->toolBar(QStringLiteral("Standard"));
        QMenu *file = w.view->menu(QStringLiteral("Arkiv"));
        // A refresh with nothing changed draws nothing anew (the row display refreshes on every key).
        w.bar->refresh();
        // The same QToolBar pointer after refresh() shows nothing was drawn anew.
        QCOMPARE(w.view->toolBar(QStringLiteral("Standard")), standard);
        CommandBand *docs = w.bar->band(QStringLiteral("docList"));
        // An empty toolbar band is drawn but hidden.
        QVERIFY(w.view->toolBar(QStringLiteral("docList"))->isHidden());   // nothing to show yet
        // No refresh is called, so the new tool's button comes from a later drawing and the test
        // waits for it.
        CommandTool *d = docs->addTool(3, QStringLiteral("docList"));
        d->setCaption(QStringLiteral("index.htm"));
        QTRY_VERIFY(w.view->toolBar(QStringLiteral("docList")) && !w.view->widgets(d).isEmpty());
        QVERIFY(!w.view->toolBar(QStringLiteral("docList"))->isHidden());
        // A caption change on a pressed tool shows at once in the button text.
        d->setPressed(true);
        d->setCaption(QStringLiteral("annan.htm"));
        QCOMPARE(buttonOf(w.view, d)->text(), QStringLiteral("annan.htm"));
        // With its tools removed, the band hides again.
        docs->removeAllTools();
        QTRY_VERIFY(w.view->toolBar(QStringLiteral("docList"))->isHidden());
        // Only the document band was drawn anew.
        QCOMPARE(w.view->toolBar(QStringLiteral("Standard")), standard);
        QCOMPARE(w.view->menu(QStringLiteral("Arkiv")), file);
        // A pop-up's tools change: its menu is filled again, the tool that opens it keeps it.
        CommandTool *extra = w.bar->band(QStringLiteral("Arkiv"))->addTool(0, QStringLiteral("MRUFile"));
        // The new entry is appended to the Arkiv popup; after refresh the same QMenu is refilled
        // and its last action runs the new tool.
        extra->setCaption(QStringLiteral("/hem/a.htm"));
        w.bar->refresh();
        QCOMPARE(w.view->menu(QStringLiteral("Arkiv")), file);
        QCOMPARE(file->actions().last()->text(), QStringLiteral("/hem/a.htm"));
        QSignalSpy clicks(w.bar, &CommandBar::toolClicked);
        file->actions().last()->trigger();
        QCOMPARE(clicks.size(), 1);
        // A deleted tool and a new one: the new one is drawn and clickable.
        for (int round = 0; round < 3; ++round) {
            // Each round removes the tools, flushes deferred deletes so the old tools and buttons
            // are really gone, then adds a new tool and refreshes. The click must report the new
            // tool each time.
            docs->removeAllTools();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            CommandTool *again = docs->addTool(round, QStringLiteral("docList"));
            w.bar->refresh();
            QVERIFY(buttonOf(w.view, again));
            QTest::mouseClick(buttonOf(w.view, again), Qt::LeftButton);
            QCOMPARE(clicks.last().at(0).value<CommandTool *>(), again);
        }
    }

    // Checks the signals for moved, closed and opened bands, and that captureLayout writes the
    // window's placement back into the model.
    void bandEventsAndPlaces()
    {
        World w(design());
        w.show();
        QSignalSpy moved(w.bar, &CommandBar::bandMoved);
        QSignalSpy closed(w.bar, &CommandBar::bandClosed);
        QSignalSpy opened(w.bar, &CommandBar::bandOpened);
        QToolBar *tools = w.view->toolBar(QStringLiteral("Verktyg"));
        // The toolbar is moved into the left area directly, as a drag would, and bandMoved arrives
        // later.
        w.window.addToolBar(Qt::LeftToolBarArea, tools);   // what a drag to the left side does
        QTRY_VERIFY(moved.size() > 0);
        w.view->captureLayout();
        QCOMPARE(w.bar->band(QStringLiteral("Verktyg"))->dock(), CommandBand::Dock::Left);
        QCOMPARE(w.bar->band(QStringLiteral("Standard"))->dock(), CommandBand::Dock::Top);
        QCOMPARE(w.bar->band(QStringLiteral("Flik-meny"))->dockLine(), 1);
        tools->hide();
        // Hiding the toolbar emits bandClosed at once, and after the next capture the band is
        // invisible.
        QVERIFY(closed.size() > 0);
        w.view->captureLayout();
        QVERIFY(!w.bar->band(QStringLiteral("Verktyg"))->isVisible());
        // Drawn again from the model, the band keeps its side.
        w.bar->band(QStringLiteral("Verktyg"))->setVisible(true);
        // After setVisible(true) and refresh, the toolbar comes back in the left area it was
        // captured in.
        w.bar->refresh();
        QCOMPARE(w.window.toolBarArea(w.view->toolBar(QStringLiteral("Verktyg"))), Qt::LeftToolBarArea);
        // Opening a popup emits bandOpened.
        w.view->menu(QStringLiteral("Arkiv"))->popup(QPoint(10, 10));
        QVERIFY(opened.size() > 0);
        w.view->menu(QStringLiteral("Arkiv"))->hide();
        // A switched tab is remembered without the bar being drawn anew.
        w.view->tabWidget(QStringLiteral("Flik-meny"))->setCurrentIndex(1);
        // The tab index is kept in the band as the tab changes, with no refresh needed.
        QCOMPARE(w.bar->band(QStringLiteral("Flik-meny"))->currentTab(), 1);
    }

    // Checks the customise dialog's texts against the default list and the bar's own texts.
    void customizeDialogTexts()
    {
        World w(design());
        CustomizeDialog dlg(w.bar);
        const QStringList t = CustomizeDialog::defaultTexts();
        // Twenty default texts; entries 0 to 11 label the title, the two tabs, the labels and the
        // buttons in this order.
        QCOMPARE(t.size(), 20);
        QCOMPARE(dlg.windowTitle(), t.at(0));
        QCOMPARE(dlg.pages->tabText(0), t.at(1));
        QCOMPARE(dlg.pages->tabText(1), t.at(2));
        QCOMPARE(dlg.bandsLabel->text(), t.at(3));
        QCOMPARE(dlg.newButton->text(), t.at(4));
        QCOMPARE(dlg.renameButton->text(), t.at(5));
        QCOMPARE(dlg.deleteButton->text(), t.at(6));
        QCOMPARE(dlg.resetButton->text(), t.at(7));
        QCOMPARE(dlg.libraryLabel->text(), t.at(8));
        QCOMPARE(dlg.dragHint->text(), t.at(9));
        QCOMPARE(dlg.descriptionLabel->text(), t.at(10));
        QCOMPARE(dlg.closeButton->text(), t.at(11));
        // The bar's own texts win over the defaults.
        w.bar->setCustomizeTexts(QStringLiteral("Titel;Band"));
        // The own texts are split on ";" and replace defaults from the start. The dialog reads
        // them when it is built, so it is made after setCustomizeTexts. Entries not given keep
        // their defaults, as the second tab shows.
        CustomizeDialog own(w.bar);
        QCOMPARE(own.windowTitle(), QStringLiteral("Titel"));
        QCOMPARE(own.pages->tabText(0), QStringLiteral("Band"));
        QCOMPARE(own.pages->tabText(1), t.at(2));
    }

    // Drives the dialog's menu actions with prompt answers queued in the environment before each
    // call.
    void customizeMenus()
    {
        World w(design());
        CustomizeDialog dlg(w.bar);
        // New menu: asked with its title and prompt, shown in the menu bar.
        w.env.prompts->expectInput(QStringLiteral("Ange namn på ny meny:"), QStringLiteral("Mina saker"));
        // A new menu is a Popup band named by the answer, plus a tool appended to Menyrad whose
        // subBand is that name.
        QVERIFY(dlg.newMenu());
        QVERIFY(w.env.prompts->inputPrompts.contains(QStringLiteral("Ange namn på ny meny:")));
        QCOMPARE(w.bar->band(QStringLiteral("Mina saker"))->kind(), CommandBand::Kind::Popup);
        QCOMPARE(w.bar->band(QStringLiteral("Menyrad"))->tools().last()->subBand(), QStringLiteral("Mina saker"));
        // A name already taken.
        w.env.prompts->expectInput(QStringLiteral("Ange namn"), QStringLiteral("arkiv"));
        // "arkiv" clashes with the existing Arkiv, so names are compared without regard to case;
        // the clash is reported and newMenu fails.
        w.env.prompts->expect(QStringLiteral("Meny finns redan..."), Answer::OK);
        QVERIFY(!dlg.newMenu());
        // Rename: the band keeps its name, the user sees the new one.
        w.env.prompts->expectInput(QStringLiteral("Ange namn"), QStringLiteral("Filer"));
        // Rename changes only the captions of the band and of its opening tool; the band is still
        // looked up as "Arkiv".
        QVERIFY(dlg.renameMenu(QStringLiteral("Arkiv")));
        QCOMPARE(w.bar->band(QStringLiteral("Arkiv"))->caption(), QStringLiteral("Filer"));
        QCOMPARE(w.bar->tool(QStringLiteral("Arkiv"))->caption(), QStringLiteral("Filer"));
        // The menu bar shows the new caption after refresh, keyed on its first letter.
        w.bar->refresh();
        QCOMPARE(w.window.menuBar()->actions().at(0)->text(), QStringLiteral("&Filer"));
        // Delete asks first; No keeps the menu.
        w.env.prompts->expect(QStringLiteral("Är du säker?"), Answer::No, QStringLiteral("Radera meny"));
        // With No, nothing is deleted and the call returns false.
        QVERIFY(!dlg.deleteMenu(QStringLiteral("Mina saker")));
        QVERIFY(w.bar->band(QStringLiteral("Mina saker")));
        w.env.prompts->expect(QStringLiteral("Är du säker?"), Answer::Yes, QStringLiteral("Radera meny"));
        QVERIFY(dlg.deleteMenu(QStringLiteral("Mina saker")));
        QVERIFY(!w.bar->band(QStringLiteral("Mina saker")));
        // Deleting the menu also removes its tool from Menyrad, which goes back to the two
        // designed tools.
        QCOMPARE(w.bar->band(QStringLiteral("Menyrad"))->tools().size(), 2);
        // Bands the program needs cannot be deleted.
        w.bar->setProtectedBands({QStringLiteral("Standard")});
        // A protected band cannot be deleted, and its delete button is disabled when it is
        // selected.
        QVERIFY(!dlg.deleteMenu(QStringLiteral("Standard")));
        dlg.selectBand(QStringLiteral("Standard"));
        QVERIFY(!dlg.deleteButton->isEnabled());
        // Reset brings the designed tools and caption back.
        CommandBand *file = w.bar->band(QStringLiteral("Arkiv"));
        // Arkiv drops from three tools to two before the reset.
        QVERIFY(dlg.removeTool(QStringLiteral("Arkiv"), 0));
        QCOMPARE(file->tools().size(), 2);
        // Reset restores the designed tools and order, and also undoes the earlier rename on both
        // the band and its tool.
        QVERIFY(dlg.resetMenu(QStringLiteral("Arkiv")));
        QCOMPARE(file->tools().size(), 3);
        QCOMPARE(file->caption(), QStringLiteral("Arkiv"));
        QCOMPARE(w.bar->tool(QStringLiteral("Arkiv"))->caption(), QStringLiteral("Arkiv"));
        QCOMPARE(file->tools().at(0)->name(), QStringLiteral("Öppna"));
        // allUsed confirms that every queued prompt answer was consumed.
        QVERIFY(w.env.prompts->allUsed());
    }

    // Checks moving, adding and removing tools through the dialog, band showing, and that
    // customize() opens this dialog.
    void customizeTools()
    {
        World w(design());
        CustomizeDialog dlg(w.bar);
        CommandBand *file = w.bar->band(QStringLiteral("Arkiv"));
        // Moving index 2 to 0 turns [Öppna, -, Spara] into [Spara, Öppna, -].
        QVERIFY(dlg.moveTool(QStringLiteral("Arkiv"), 2, 0));
        QCOMPARE(file->tools().at(0)->name(), QStringLiteral("Spara"));
        // Index 9 is out of range, so the move fails.
        QVERIFY(!dlg.moveTool(QStringLiteral("Arkiv"), 0, 9));
        // From the library: a tool the bar has is shared, so its state holds in the new place.
        const int cat = int(dlg.libraryCategories().indexOf(QStringLiteral("Flik-Text")));
        QVERIFY(cat >= 0);
        // Category "Flik-Text" lists the tab's tools; item 0 is Fetstil, inserted at position 1.
        // Since the bar already has that tool, the very same object is placed, so its state is
        // shared.
        QVERIFY(dlg.addTool(QStringLiteral("Arkiv"), QStringLiteral("Flik-Text"), 0, 1));
        QCOMPARE(file->tools().at(1), w.bar->tool(QStringLiteral("Fetstil")));
        // Already there: a copy of its own.
        QVERIFY(dlg.addTool(QStringLiteral("Arkiv"), QStringLiteral("Flik-Text"), 0, -1));
        // Adding again with -1 appends; since Fetstil is already in Arkiv, a separate tool with
        // the same name and caption is made.
        QCOMPARE(w.bar->toolsNamed(QStringLiteral("Fetstil")).size(), 2);
        QCOMPARE(file->tools().last()->caption(), QStringLiteral("Fetstil"));
        // An unknown category adds nothing.
        QVERIFY(!dlg.addTool(QStringLiteral("Arkiv"), QStringLiteral("Finns inte"), 0, -1));
        // Removing the copy leaves one tool named Fetstil.
        QVERIFY(dlg.removeTool(QStringLiteral("Arkiv"), int(file->tools().size()) - 1));
        QCOMPARE(w.bar->toolsNamed(QStringLiteral("Fetstil")).size(), 1);
        // Showing and hiding a toolbar.
        dlg.setBandShown(QStringLiteral("Verktyg"), false);
        QVERIFY(!w.bar->band(QStringLiteral("Verktyg"))->isVisible());
        // The dialog is what the bar's customise shows.
        bool shown = false;
        // The environment's modal driver receives the dialog that customize() runs, and the test
        // checks its type.
        w.env.modal->driver = [&](QDialog *d) { shown = qobject_cast<CustomizeDialog *>(d) != nullptr; };
        w.bar->customize();
        QVERIFY(shown);
    }

    // A band hidden and a menu reset in the customise dialog stay so when
    // the bar is drawn anew and after a restart (the layout saved and loaded).
    void customizeChangesLast()
    {
        // Adds an "end" tool with Ctrl+Q to the design and appends it to the Arkiv popup, so the
        // reset and the saved layout must carry a shortcut too.
        QByteArray d = design();
        d.replace(R"("About": {"caption": "Om Orbelune..."})",
                  R"("About": {"caption": "Om Orbelune..."}, "end": {"caption": "Avsluta", "shortcut": "Ctrl+Q"})");
        d.replace(R"("tools": ["Öppna", "-", "Spara"])", R"("tools": ["Öppna", "-", "Spara", "end"])");
        // The folder is made outside the first World, so the layout file outlives that World's own
        // environment.
        QTemporaryDir keep;   // outlives the first run's own folders
        QVERIFY(keep.isValid());
        const QString layout = keep.filePath(u"orbmeny.tb"_s);
        {
            World w(d);
            w.show();
            CustomizeDialog dlg(w.bar);
            dlg.selectBand(u"Standard"_s);
            QVERIFY(dlg.bandShown->isChecked());
            // Unticking the box hides the band in the model at once.
            dlg.bandShown->click();
            QVERIFY(!w.bar->band(u"Standard"_s)->isVisible());
            // The bar is drawn anew while the dialog is open, and at its end.
            QCoreApplication::processEvents();
            // Neither running events nor a redraw brings the band back.
            w.bar->refresh();
            QVERIFY(!w.bar->band(u"Standard"_s)->isVisible());
            QVERIFY(w.view->toolBar(u"Standard"_s)->isHidden());
            // Selecting another band and then Standard again reloads the box from the model, which
            // must now be unticked.
            dlg.selectBand(u"Verktyg"_s);
            dlg.selectBand(u"Standard"_s);
            QVERIFY(!dlg.bandShown->isChecked());

            // "Återställ meny" brings the designed menu back, keys included.
            CommandBand *file = w.bar->band(u"Arkiv"_s);
            // Empties Arkiv one tool at a time at index 0; the flush deletes the removed tools
            // before the reset.
            while (!file->tools().isEmpty())
                QVERIFY(dlg.removeTool(u"Arkiv"_s, 0));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(dlg.resetMenu(u"Arkiv"_s));
            w.bar->refresh();
            QStringList names;
            for (CommandTool *t : file->tools())
                names << t->name();
            // The reset rebuilds the designed list, separator included, with each tool's shortcut
            // from the design.
            QCOMPARE(names, (QStringList{u"Öppna"_s, u"-"_s, u"Spara"_s, u"end"_s}));
            QCOMPARE(file->tools().at(0)->shortcut(), QKeySequence(u"Ctrl+O"_s));
            QCOMPARE(file->tools().at(2)->shortcut(), QKeySequence(u"Ctrl+S"_s));
            CommandTool *end = file->tools().at(3);
            QCOMPARE(end->shortcut(), QKeySequence(u"Ctrl+Q"_s));
            QCOMPARE(w.view->action(end)->shortcut(), QKeySequence(u"Ctrl+Q"_s));
            // Ctrl+Q is known to the bar as a shortcut, not only set on the action.
            QVERIFY(w.bar->isShortcut(Qt::Key_Q, Qt::ControlModifier));
            // The layout is saved while Standard is hidden, so the hidden state goes into the
            // file.
            QVERIFY(w.bar->saveLayout(layout));
            QVERIFY(!w.bar->band(u"Standard"_s)->isVisible());
        }

        // The next start.
        World again(d);
        // The layout is loaded into a fresh World made from the same design, before it is shown.
        QVERIFY(again.bar->loadLayout(layout));
        again.show();
        again.bar->refresh();
        QVERIFY(!again.bar->band(u"Standard"_s)->isVisible());
        QVERIFY(again.view->toolBar(u"Standard"_s)->isHidden());
        CommandBand *file = again.bar->band(u"Arkiv"_s);
        QCOMPARE(file->tools().size(), 4);
        CommandTool *end = file->tools().at(3);
        QCOMPARE(end->shortcut(), QKeySequence(u"Ctrl+Q"_s));
        QCOMPARE(again.view->action(end)->shortcut(), QKeySequence(u"Ctrl+Q"_s));
        CustomizeDialog dlg(again.bar);
        dlg.selectBand(u"Standard"_s);
        QVERIFY(!dlg.bandShown->isChecked());
        // Ticked again, it shows again.
        dlg.bandShown->click();
        // Ticking the box again shows the band in the model and, after refresh, on screen.
        again.bar->refresh();
        QVERIFY(again.bar->band(u"Standard"_s)->isVisible());
        QVERIFY(!again.view->toolBar(u"Standard"_s)->isHidden());
    }

    // The items of a menu get letters as the menu is drawn: each the first
    // letter of its caption that no item above it took. The captions the
    // model keeps do not change.
    void menuItemsTakeTheFirstFreeLetter_data()
    {
        // Captions in menu order and the drawn texts expected after the menu is about to show.
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("shown");
        // Trace: Ljud och film finds L taken by Länkar and takes j. Formulärfält finds F taken and
        // takes o. Auto-uppdatering takes u, and Layoutmall finds L and a taken and takes y.
        QTest::newRow("Infoga")
            << QStringList{u"Tabell..."_s, u"Formulär..."_s, u"Ramar (frames)..."_s, u"Kodguiden..."_s,
                           u"Länkar"_s, u"Bilder"_s, u"Ljud och film"_s, u"Formulärfält"_s, u"ASP-script"_s,
                           u"META"_s, u"Auto-uppdatering..."_s, u"Layoutmall (CSS)..."_s, u"Datum och tid"_s,
                           u"Specialtecken..."_s, u"Inkludera fil..."_s, u"Egna knappar"_s}
            << QStringList{u"&Tabell..."_s, u"&Formulär..."_s, u"&Ramar (frames)..."_s, u"&Kodguiden..."_s,
                           u"&Länkar"_s, u"&Bilder"_s, u"L&jud och film"_s, u"F&ormulärfält"_s, u"&ASP-script"_s,
                           u"&META"_s, u"A&uto-uppdatering..."_s, u"La&youtmall (CSS)..."_s, u"&Datum och tid"_s,
                           u"&Specialtecken..."_s, u"&Inkludera fil..."_s, u"&Egna knappar"_s};
        // Spara takes S and its & is doubled; Stäng then takes t.
        QTest::newRow("ampersands stay") << QStringList{u"Spara & stäng"_s, u"Stäng"_s}
                                         << QStringList{u"&Spara && stäng"_s, u"S&täng"_s};
        // "a b" finds both letters taken above it and is drawn unchanged. Unlike the main menus,
        // an item above is not moved to free a letter.
        QTest::newRow("no letter left") << QStringList{u"ab"_s, u"ba"_s, u"a b"_s} << QStringList{u"&ab"_s, u"&ba"_s, u"a b"_s};
        // Trace: Öppna annat finds Ö taken and takes p. Spara finds S and p taken and takes a.
        // Spara som takes r, and Stäng alla dokument utan att spara ends at d.
        QTest::newRow("Arkiv")
            << QStringList{u"Nytt dokument"_s, u"Öppna dokument"_s, u"Öppna annat"_s, u"Senast öppnade"_s,
                           u"Spara"_s, u"Spara som"_s, u"Spara alla öppnade..."_s, u"Importera"_s, u"Exportera"_s,
                           u"Konvertera RTF till HTML"_s, u"Publikation"_s, u"Granska i webbläsare"_s,
                           u"Skriv ut"_s, u"Stäng aktuellt dokument"_s, u"Stäng alla dokument"_s,
                           u"Stäng alla dokument utan att spara"_s, u"Radera sparade filnamn..."_s, u"Avsluta"_s}
            << QStringList{u"&Nytt dokument"_s, u"&Öppna dokument"_s, u"Ö&ppna annat"_s, u"&Senast öppnade"_s,
                           u"Sp&ara"_s, u"Spa&ra som"_s, u"Spara a&lla öppnade..."_s, u"&Importera"_s,
                           u"&Exportera"_s, u"&Konvertera RTF till HTML"_s, u"Pu&blikation"_s,
                           u"&Granska i webbläsare"_s, u"Skri&v ut"_s, u"S&täng aktuellt dokument"_s,
                           u"St&äng alla dokument"_s, u"Stäng alla &dokument utan att spara"_s,
                           u"Radera sparade &filnamn..."_s, u"Avsl&uta"_s};
        QStringList own, ownShown;
        for (int n = 1; n <= 15; ++n)
            own << u"Inställningar för knapp %1"_s.arg(n);
        // A series is keyed by its numbers where they are free, the rest by
        // the letters of the words they share.
        for (int n = 1; n <= 9; ++n)
            ownShown << u"Inställningar för knapp &%1"_s.arg(n);
        // Items 1 to 9 take their digits. Item 10 finds 1 taken and takes 0. Items 11 to 15 take
        // I, n, s, t and ä from the shared words in turn.
        ownShown << u"Inställningar för knapp 1&0"_s << u"&Inställningar för knapp 11"_s
                 << u"I&nställningar för knapp 12"_s << u"In&ställningar för knapp 13"_s
                 << u"Ins&tällningar för knapp 14"_s << u"Inst&ällningar för knapp 15"_s;
        // Fifteen numbered items form a series, so numbers are keyed first.
        QTest::newRow("Egna knappar: numbers first") << own << ownShown;
        QStringList headings, headingsShown;
        for (int n = 1; n <= 6; ++n) {
            headings << u"Rubrik %1 (H%1)"_s.arg(n);
            headingsShown << u"Rubrik &%1 (H%1)"_s.arg(n);
        }
        // The key goes on the series number after "Rubrik ", not on the digit inside "(H1)".
        QTest::newRow("Rubrik: numbers, not the H's digits") << headings << headingsShown;
        // A number alone is no series; a digit taken is left to the next.
        QTest::newRow("one number is no series") << QStringList{u"Visa 3 kolumner"_s, u"Kolumner"_s}
                                                 << QStringList{u"&Visa 3 kolumner"_s, u"&Kolumner"_s};
        // Digits inside a word are not a series: Sida2 takes S and Sida3 takes i.
        QTest::newRow("a number inside a word is none") << QStringList{u"Sida2"_s, u"Sida3"_s}
                                                         << QStringList{u"&Sida2"_s, u"S&ida3"_s};
        // Rad 1 and Rad 2 take 1 and 2, so Kolumn 1 and Kolumn 2 fall back to K and o.
        QTest::newRow("two series, one digit") << QStringList{u"Rad 1"_s, u"Rad 2"_s, u"Kolumn 1"_s, u"Kolumn 2"_s}
                                               << QStringList{u"Rad &1"_s, u"Rad &2"_s, u"&Kolumn 1"_s,
                                                              u"K&olumn 2"_s};
    }

    // Builds a popup from the row's captions and checks the letters given when it is about to
    // show.
    void menuItemsTakeTheFirstFreeLetter()
    {
        QFETCH(QStringList, captions);
        QFETCH(QStringList, shown);
        World w(design());
        // A fresh Popup band keeps the test's items apart from the designed menus.
        CommandBand *menu = w.bar->addBand(u"Prov"_s, CommandBand::Kind::Popup);
        menu->setCaption(u"Prov"_s);
        QList<CommandTool *> tools;
        for (int i = 0; i < captions.size(); ++i) {
            CommandTool *t = w.bar->createTool(u"prov%1"_s.arg(i));
            t->setCaption(captions.at(i));
            menu->insertTool(t);
            tools << t;
            // A separator is inserted after the second item, so the letters also have to run
            // across separators.
            if (i == 1)
                menu->insertTool(w.bar->createTool(u"-"_s, CommandTool::Kind::Separator));
        }
        // The popup is drawn by refresh(), and letters are assigned when aboutToShow is emitted,
        // here directly.
        w.bar->refresh();
        QMenu *m = w.view->menu(u"Prov"_s);
        QVERIFY(m);
        Q_EMIT m->aboutToShow();
        QStringList texts;
        for (CommandTool *t : tools)
            texts << w.view->action(t)->text();
        QCOMPARE(texts, shown);
        for (int i = 0; i < tools.size(); ++i)
            QCOMPARE(tools.at(i)->caption(), captions.at(i));
        // A tool's change keeps its letter.
        tools.first()->setEnabled(false);
        // Disabling a tool redraws its action, and the letter it already has is kept.
        QCOMPARE(w.view->action(tools.first())->text(), shown.first());
    }

    // Numbered items (the recent files) are keyed by their numbers, whatever
    // their captions share; the others take letters around them.
    void numberedItemsTakeTheirNumbers()
    {
        // Checks that items with a menu number are keyed by that number, and that another item's
        // own leading digit gets no key.
        World w(design());
        CommandBand *menu = w.bar->addBand(u"Senaste"_s, CommandBand::Kind::Popup);
        const auto fill = [&](const QStringList &paths) {
            menu->removeAllTools();
            for (int i = 0; i < paths.size(); ++i) {
                // Each entry gets menu number i + 1, which is drawn as an "N " prefix keyed on the
                // number.
                CommandTool *t = menu->addTool(0, u"MRUFile"_s);
                t->setCaption(paths.at(i));
                t->setMenuNumber(i + 1);
            }
            CommandTool *clear = menu->addTool(0, u"Rensa"_s);
            // The last entry's caption starts with "1", but 1 is taken by the first entry, so it
            // takes R and its & is doubled.
            clear->setCaption(u"1 Rensa & börja om"_s);
            w.bar->refresh();
            QMenu *m = w.view->menu(u"Senaste"_s);
            // The view is asked again after refresh, and letters are assigned by emitting
            // aboutToShow.
            Q_EMIT m->aboutToShow();
            QStringList texts;
            for (QAction *a : m->actions())
                texts << a->text();
            return texts;
        };
        QStringList paths;
        for (int n = 1; n <= 10; ++n)
            paths << u"/hem/anna/webb/sida%1.htm"_s.arg(n);
        QStringList shown = fill(paths);
        // Ten numbered entries plus the clear entry, with no separator.
        QCOMPARE(shown.size(), 11);
        QCOMPARE(shown.first(), u"&1 /hem/anna/webb/sida1.htm"_s);
        QCOMPARE(shown.at(1), u"&2 /hem/anna/webb/sida2.htm"_s);
        // Entry 10 finds 1 taken and takes 0.
        QCOMPARE(shown.at(9), u"1&0 /hem/anna/webb/sida10.htm"_s);
        QCOMPARE(shown.last(), u"1 &Rensa && börja om"_s);
        // The model keeps the path as its caption.
        QCOMPARE(menu->tools().first()->caption(), paths.first());

        // A file added in front: every entry has the key of its new place.
        paths.prepend(u"/hem/anna/webb/ny.htm"_s);
        // The list stays at ten entries, and refilling numbers each path by its new place.
        paths.removeLast();
        shown = fill(paths);
        QCOMPARE(shown.first(), u"&1 /hem/anna/webb/ny.htm"_s);
        QCOMPARE(shown.at(1), u"&2 /hem/anna/webb/sida1.htm"_s);

        // The number's key runs the entry.
        w.show();
        QMenu *m = w.view->menu(u"Senaste"_s);
        QSignalSpy clicked(w.bar, &CommandBar::toolClicked);
        // The popup must actually be visible for its key to work.
        m->popup(w.window.mapToGlobal(QPoint(20, 20)));
        QTRY_VERIFY(m->isVisible());
        // Key 2 runs the second entry, which after the prepend holds the path that was first
        // before.
        QTest::keyClick(m, Qt::Key_2);
        QTRY_COMPARE(clicked.size(), 1);
        QCOMPARE(clicked.first().first().value<CommandTool *>()->caption(), u"/hem/anna/webb/sida1.htm"_s);
    }

    // Alt and the menu's letter open it; the item's letter then runs the item.
    void menuItemRunsByItsLetter()
    {
        World w(design());
        w.show();
        w.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        QSignalSpy clicked(w.bar, &CommandBar::toolClicked);
        // Alt+A opens Arkiv through its "&Arkiv" text.
        QTest::keyClick(&w.window, Qt::Key_A, Qt::AltModifier);
        QMenu *file = w.view->menu(u"Arkiv"_s);
        QTRY_VERIFY(file->isVisible());
        // Spara is at index 2 after Öppna and the separator. Öppna dokument took Ö and the
        // separator takes nothing, so Spara gets S.
        QCOMPARE(w.view->action(w.bar->band(u"Arkiv"_s)->tools().at(2))->text(), u"&Spara"_s);
        QTest::keyClick(file, Qt::Key_S);
        QTRY_COMPARE(clicked.size(), 1);
        QCOMPARE(clicked.first().first().value<CommandTool *>()->name(), u"Spara"_s);
    }
};

// QTEST_MAIN creates the application and runs each private slot in turn, once for each data row
// where a _data function exists. The moc include is needed because the Q_OBJECT class is declared
// in this .cpp.
QTEST_MAIN(TestCommandBarView)
#include "tst_CommandBarView.moc"
