/*
 * Qt Test cases that drive the picker windows (colour palette, value input box, working-folder box
 * and favourite-folder list) and check what each one hands back. Each test builds a TestEnv.
 * Before a picker is shown, the test installs env.modal->driver, which receives the dialog and
 * clicks its buttons. Prompts are checked against scripted expectations, and colour-dialog answers
 * come from a queue. Results are read from AppState (ChosenColor, ChosenPath) or from
 * FavoritDirs::choose(). Favourites are written straight into the settings store, and cleanup
 * unloads every picker so each test starts from fresh instances.
 */
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include "core/base/AppState.h"
#include "core/pickers/FolderBrowser.h"
#include "core/settings/GlobSetup.h"
#include "core/pickers/Pickers.h"
#include "platform/PathLabel.h"
#include "support/TestEnv.h"

namespace {

// Writes the raw favourite text, "caption,folder", into the given slot of the "Default" section;
// an empty value leaves the slot free.
void setFavorite(int slot, const QString &value)
{
    Services::settings().set(QStringLiteral("Default"), Favorites::key(slot), value);
}

// Closes a window as its close box does.
void closeBox(QWidget *w)
{
    QCloseEvent e;
    // sendEvent delivers the event at once, so the dialog's close handling has already run when
    // this returns and the isLoaded checks that follow see its result.
    QCoreApplication::sendEvent(w, &e);
}

} // namespace

class tst_Pickers : public QObject {
    Q_OBJECT

private:
    QString m_folder;   // a folder with two pages, made per test

    // Builds "webb" with a "bilder" subfolder and two pages, index.htm and om.htm. The path goes
    // through FolderBrowser::cleanFolder so that later string comparisons with folder() and
    // ChosenPath use the same form of the path the pickers produce.
    void makeFolder(TestEnv &env)
    {
        m_folder = FolderBrowser::cleanFolder(env.file(QStringLiteral("webb")));
        QDir().mkpath(m_folder + QStringLiteral("/bilder"));
        env.writeFile(QStringLiteral("webb/index.htm"), "<html>");
        env.writeFile(QStringLiteral("webb/om.htm"), "<html>");
    }

private Q_SLOTS:
    // The pickers are reached through instance(), so each one is unloaded here. Deferred deletions
    // are then flushed, so any window that unload scheduled with deleteLater is destroyed and the
    // next test gets a new instance.
    void cleanup()
    {
        Colorpalett::unload();
        FavoritDirs::unload();
        WorkdirBox::unload();
        GlobalInputbox::unload();
        GlobSetup::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Six digit values per channel over three channels give 6 × 6 × 6 = 216. With all 216 entries
    // distinct and each matching the pattern, the list is exactly that cube. NoColorChosen has
    // length 4 and is not in the list, so it can never be mistaken for a real colour.
    void paletteHas216WebColours()
    {
        const QStringList colors = HtmlColorPalette::colors();
        QCOMPARE(colors.size(), 216);
        QCOMPARE(QSet<QString>(colors.begin(), colors.end()).size(), 216);
        // The back-references make each channel's two digits equal: "33CC99" matches, while
        // "3C3C3C" does not.
        static const QRegularExpression web(QStringLiteral("^([0369CF])\\1([0369CF])\\2([0369CF])\\3$"));
        for (const QString &c : colors)
            QVERIFY2(web.match(c).hasMatch(), qPrintable(c));
        QVERIFY(colors.contains(QStringLiteral("000000")));
        QVERIFY(colors.contains(QStringLiteral("FFFFFF")));
        QVERIFY(NoColorChosen.size() == 4 && !colors.contains(NoColorChosen));
    }

    void paletteMouseClickReportsTheCellsColour()
    {
        TestEnv env;
        Colorpalett *p = Colorpalett::instance();
        // The point (10,10) falls in the first cell, which yields "000000". One click sets
        // AppState::ChosenColor and the palette widget's value together.
        QTest::mouseClick(p->HtmlColor1, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(state().ChosenColor, QStringLiteral("000000"));
        // Top row, last cell: the third red block, no green, full blue.
        QTest::mouseClick(p->HtmlColor1, Qt::LeftButton, {}, QPoint(2 + 17 * 16 + 8, 10));
        QCOMPARE(state().ChosenColor, QStringLiteral("6600FF"));
        QCOMPARE(p->HtmlColor1->value(), QStringLiteral("6600FF"));
        QVERIFY(Colorpalett::isLoaded());   // a click keeps the window open
    }

    // What each picker hands back, for every way it can end.
    void resultSemantics_data()
    {
        // The prefix of each scenario ("palette", "input", "workdir", "fav") selects the branch in
        // resultSemantics that drives the matching picker.
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("expected");   // "{dir}" stands for the test folder
        QTest::newRow("palette: colour clicked, OK") << "paletteClickOk" << "33CC99";
        QTest::newRow("palette: nothing chosen, OK") << "paletteOk" << NoColorChosen;
        QTest::newRow("palette: colour clicked, close box") << "paletteClickClose" << "33CC99";
        QTest::newRow("palette: nothing, close box") << "paletteClose" << NoColorChosen;
        QTest::newRow("palette: double click") << "paletteDouble" << "FF0000";
        QTest::newRow("palette: more colours, OK") << "paletteMore" << "1A2B3C";
        // The colour dialog is cancelled, so the earlier cell click stands and the answer stays
        // 33CC99.
        QTest::newRow("palette: more colours cancelled") << "paletteMoreCancel" << "33CC99";
        // A cell click after a colour from the dialog wins, so the answer is 33CC99, not 1A2B3C.
        QTest::newRow("palette: more, then a click") << "paletteMoreThenClick" << "33CC99";
        QTest::newRow("input box: OK") << "inputOk" << "Request.Form";
        QTest::newRow("input box: OK, no item") << "inputOkEmpty" << "";
        // Cancelling or closing the input box gives an empty answer even when an item is selected.
        QTest::newRow("input box: Avbryt with an item") << "inputCancel" << "";
        QTest::newRow("input box: close box") << "inputClose" << "";
        QTest::newRow("input box: Enter in the list") << "inputEnter" << "Request.QueryString";
        QTest::newRow("workdir: OK with a file") << "workdirFile" << "{dir}/om.htm";
        // Without a file the answer is the folder plus one slash; in the root it stays "/" rather
        // than "//".
        QTest::newRow("workdir: OK without a file") << "workdirNoFile" << "{dir}/";
        QTest::newRow("workdir: OK in the root") << "workdirRoot" << "/";
        QTest::newRow("workdir: Avbryt") << "workdirCancel" << "";
        QTest::newRow("workdir: favourite, then Avbryt") << "workdirFavCancel" << "";
        QTest::newRow("workdir: favourite, then OK") << "workdirFavOk" << "{dir}/bilder/";
        QTest::newRow("favourites: chosen") << "favOk" << "{dir}/bilder";
        QTest::newRow("favourites: Avbryt") << "favCancel" << "";
    }

    // Each branch installs a driver, shows its picker, and compares the value left behind with the
    // row's expectation after "{dir}" has been replaced.
    void resultSemantics()
    {
        QFETCH(QString, scenario);
        QFETCH(QString, expected);
        TestEnv env;
        makeFolder(env);
        // The placeholder can only be filled after makeFolder, because the folder path is known
        // only at run time.
        expected.replace(QStringLiteral("{dir}"), m_folder);
        // Slot 0 holds the only favourite, so topLevelItem(0) in every driver below is the
        // "bilder" entry.
        setFavorite(0, QStringLiteral("Bilder,") + m_folder + QStringLiteral("/bilder"));
        AppState &s = state();

        if (scenario.startsWith(QStringLiteral("palette"))) {
            env.modal->driver = [&](QDialog *d) {
                auto *p = qobject_cast<Colorpalett *>(d);
                QVERIFY(p);
                // ChosenColor is set to ABCDEF just before showModal, yet the driver sees
                // NoColorChosen. Showing therefore resets the choice, which is why the "nothing
                // chosen" rows expect NoColorChosen and not ABCDEF.
                QCOMPARE(s.ChosenColor, NoColorChosen);   // every show starts from nothing chosen
                if (scenario == QLatin1String("paletteClickOk")) {
                    // The lower-case "33cc99" still gives the expected "33CC99", so the chosen
                    // colour is stored in upper case.
                    p->HtmlColor1->clickColor(QStringLiteral("33cc99"));
                    p->Command2->click();
                } else if (scenario == QLatin1String("paletteOk")) {
                    p->Command2->click();
                } else if (scenario == QLatin1String("paletteClickClose")) {
                    p->HtmlColor1->clickColor(QStringLiteral("33CC99"));
                    closeBox(p);
                } else if (scenario == QLatin1String("paletteClose")) {
                    closeBox(p);
                } else if (scenario == QLatin1String("paletteDouble")) {
                    // No button is clicked here, yet the row expects FF0000 and the palette
                    // unloaded, so a double click both chooses the colour and closes the window.
                    Q_EMIT p->HtmlColor1->colorDoubleClicked(QStringLiteral("FF0000"));
                } else if (scenario == QLatin1String("paletteMore")) {
                    // The queued colour is the next answer of the colour dialog that Command1
                    // opens. The palette stays open afterwards, and OK then keeps 1A2B3C.
                    env.dialogs->colorResults << QColor(0x1A, 0x2B, 0x3C);
                    p->Command1->click();
                    QVERIFY(Colorpalett::isLoaded());   // stays open
                    p->Command2->click();
                } else if (scenario == QLatin1String("paletteMoreCancel")) {
                    p->HtmlColor1->clickColor(QStringLiteral("33CC99"));
                    // std::nullopt plays a cancelled colour dialog.
                    env.dialogs->colorResults << std::nullopt;
                    p->Command1->click();
                    p->Command2->click();
                } else if (scenario == QLatin1String("paletteMoreThenClick")) {
                    env.dialogs->colorResults << QColor(0x1A, 0x2B, 0x3C);
                    p->Command1->click();
                    p->HtmlColor1->clickColor(QStringLiteral("33CC99"));
                    p->Command2->click();
                }
                // Every palette scenario, whichever way it ends, must leave the palette unloaded.
                QVERIFY(!Colorpalett::isLoaded());
            };
            s.ChosenColor = QStringLiteral("ABCDEF");
            Colorpalett::showModal();
            QCOMPARE(s.ChosenColor, expected);
            // Only the "More colours" scenarios open the colour dialog, so only they have a
            // recorded title to check.
            if (scenario.startsWith(QStringLiteral("paletteMore")))
                QCOMPARE(env.dialogs->titles.value(0), QStringLiteral("Välj färg för typsnitt i hemsida:"));
            return;
        }

        if (scenario.startsWith(QStringLiteral("input"))) {
            GlobalInputbox *box = GlobalInputbox::instance();
            // The box starts with its own title; the test then sets a caller's title on it before
            // showing.
            QCOMPARE(box->windowTitle(), QStringLiteral("Välj värde"));
            box->setWindowTitle(QStringLiteral("Server variabler"));
            // The "inputOkEmpty" row leaves the combo without items, so OK has nothing to hand
            // back and the answer is empty.
            if (scenario != QLatin1String("inputOkEmpty")) {
                box->Combo1->addItems({QStringLiteral("Request.Form"), QStringLiteral("Request.QueryString")});
                box->Combo1->setCurrentIndex(0);
            }
            // ChosenPath is cleared first, so an empty expectation can only be met by the box
            // leaving it empty.
            s.ChosenPath.clear();
            env.modal->driver = [&](QDialog *d) {
                QCOMPARE(d, box);
                if (scenario == QLatin1String("inputOk") || scenario == QLatin1String("inputOkEmpty"))
                    box->Command1->click();
                else if (scenario == QLatin1String("inputCancel"))
                    box->Command2->click();
                else if (scenario == QLatin1String("inputEnter")) {
                    // The box is shown before the key click. Return in the combo, with the second
                    // item current, ends the box with that item, just as OK would.
                    box->show();
                    box->Combo1->setCurrentIndex(1);
                    QTest::keyClick(box->Combo1, Qt::Key_Return);
                }
                else
                    closeBox(box);
                QVERIFY(!GlobalInputbox::isLoaded());
            };
            GlobalInputbox::showModal();
            QCOMPARE(s.ChosenPath, expected);
            return;
        }

        if (scenario.startsWith(QStringLiteral("workdir"))) {
            s.ChosenPath.clear();
            WorkdirBox *box = WorkdirBox::instance();
            QCOMPARE(box->Dir1->pattern(), QStringLiteral("*.htm"));
            QCOMPARE(box->Label1->text(), QStringLiteral("Tillgängliga html-dokument:"));
            // setFolder reports success; the folder must exist for the listing checks below.
            QVERIFY(box->Dir1->setFolder(m_folder));
            env.modal->driver = [&](QDialog *d) {
                // The favourite button (Command2) opens FavoritDirs through the same driver. That
                // call picks the only favourite, confirms, and returns early so the workdir checks
                // below do not run against the favourites window.
                if (auto *fav = qobject_cast<FavoritDirs *>(d)) {
                    fav->TreeView1_NodeClick(fav->TreeView1->topLevelItem(0));
                    fav->Command1->click();
                    return;
                }
                QCOMPARE(d, box);
                if (scenario == QLatin1String("workdirFile")) {
                    // Only *.htm files are listed, in name order, and the "bilder" subfolder is
                    // not among them.
                    QCOMPARE(box->Dir1->files(), QStringList({"index.htm", "om.htm"}));
                    QVERIFY(box->Dir1->selectFile(QStringLiteral("om.htm")));
                    box->Command3D3->click();
                } else if (scenario == QLatin1String("workdirNoFile")) {
                    box->Command3D3->click();
                } else if (scenario == QLatin1String("workdirRoot")) {
                    QVERIFY(box->Dir1->setFolder(QStringLiteral("/")));
                    box->Command3D3->click();
                } else if (scenario == QLatin1String("workdirCancel")) {
                    box->Command3D1->click();
                } else if (scenario == QLatin1String("workdirFavCancel")) {
                    box->Command2->click();
                    // Jumping to a favourite moves the box into "bilder" but leaves ChosenPath
                    // empty; only the box's own OK (Command3D3) writes the answer.
                    QCOMPARE(box->Dir1->folder(), m_folder + QStringLiteral("/bilder"));
                    QVERIFY(s.ChosenPath.isEmpty());
                    box->Command3D1->click();
                } else if (scenario == QLatin1String("workdirFavOk")) {
                    box->Command2->click();
                    box->Command3D3->click();
                }
                QVERIFY(!WorkdirBox::isLoaded());
            };
            WorkdirBox::showModal();
            QCOMPARE(s.ChosenPath, expected);
            return;
        }

        // Favourites.
        env.modal->driver = [&](QDialog *d) {
            auto *fav = qobject_cast<FavoritDirs *>(d);
            QVERIFY(fav);
            // Exactly one entry, the one written into slot 0 at the start of the test.
            QCOMPARE(fav->TreeView1->topLevelItemCount(), 1);
            if (scenario == QLatin1String("favOk")) {
                fav->TreeView1_NodeClick(fav->TreeView1->topLevelItem(0));
                // After a node click, Label2 shows the chosen favourite's folder.
                QCOMPARE(fav->Label2->text(), m_folder + QStringLiteral("/bilder"));
                fav->Command1->click();
            } else {
                // Cancelling after a node click still gives an empty answer.
                fav->TreeView1_NodeClick(fav->TreeView1->topLevelItem(0));
                fav->Command2->click();
            }
            QVERIFY(!FavoritDirs::isLoaded());
        };
        s.ChosenPath = QStringLiteral("något gammalt");   // no other window's value leaks into the answer
        // choose() returns the answer directly instead of leaving it in AppState.
        QCOMPARE(FavoritDirs::choose(), expected);
    }

    void workdirJoinsWithOneSeparator_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("expected");
        QTest::newRow("folder and file") << "/home/anna/webb" << "index.htm" << "/home/anna/webb/index.htm";
        QTest::newRow("folder, no file") << "/home/anna/webb" << "" << "/home/anna/webb/";
        QTest::newRow("root and file") << "/" << "a.htm" << "/a.htm";
        QTest::newRow("root, no file") << "/" << "" << "/";
        // A folder that already ends in a slash does not get a second one.
        QTest::newRow("folder given with its slash") << "/tmp/" << "a.htm" << "/tmp/a.htm";
    }

    void workdirJoinsWithOneSeparator()
    {
        QFETCH(QString, folder);
        QFETCH(QString, file);
        QFETCH(QString, expected);
        QCOMPARE(WorkdirBox::joinPath(folder, file), expected);
    }

    // Two entries are unusable: one has no comma, and one points to a folder that does not exist.
    // Each raises one warning prompt while the list is built, and loading goes on past them. The
    // free slot is skipped without a prompt. The duplicate folder is listed under its own caption,
    // and slot 49 is still read. That leaves four captions and the count "4 st bokmärken".
    void favoritesListSkipsBadEntriesAndKeepsLoading()
    {
        TestEnv env;
        makeFolder(env);
        const QString bilder = m_folder + QStringLiteral("/bilder");
        setFavorite(0, QStringLiteral("Webb,") + m_folder);
        setFavorite(2, m_folder);                                              // no comma
        setFavorite(3, QStringLiteral("Borta,") + m_folder + QStringLiteral("/borta"));  // missing folder
        setFavorite(5, QStringLiteral("Bilder,") + bilder);
        setFavorite(6, QStringLiteral("Bilder igen,") + bilder);                 // the same folder twice
        setFavorite(7, QString());                                             // a free slot
        setFavorite(49, QStringLiteral("Sist,") + bilder + QStringLiteral("/"));
        env.prompts->expect(QStringLiteral("\"") + m_folder + QStringLiteral("\" som du sparat"), Answer::OK,
                            QStringLiteral("Varning angående favoritkataloger"));
        env.prompts->expect(QStringLiteral("\"") + m_folder + QStringLiteral("/borta\" som du sparat"), Answer::OK,
                            QStringLiteral("Varning angående favoritkataloger"));
        FavoritDirs *fav = FavoritDirs::instance();
        // Both expected warnings must have been used by the time instance() returns, so they are
        // raised while the list is built rather than later.
        QVERIFY(env.prompts->allUsed());
        QStringList captions;
        for (int i = 0; i < fav->TreeView1->topLevelItemCount(); ++i)
            captions << fav->TreeView1->topLevelItem(i)->text(0);
        QCOMPARE(captions, QStringList({"Webb", "Bilder", "Bilder igen", "Sist"}));
        QCOMPARE(fav->Label1->text(), QStringLiteral("4 st bokmärken"));
        // No favourite is selected yet, so the folder line is empty.
        QVERIFY(fav->Label2->text().isEmpty());
        // The stored values stay as they were.
        QCOMPARE(Favorites::value(2), m_folder);
    }

    // A chosen folder too long for its line is shortened in the middle, its
    // own name in sight and the whole in the tooltip; the picker keeps its
    // width.
    void favoritesLongFolderKeepsThePickerWidth()
    {
        // Twelve nested folders with long names make a path whose text is wider than the folder
        // line. The check at the end confirms the text really overflows, so the width checks test
        // something.
        TestEnv env;
        makeFolder(env);
        QString deep = m_folder;
        for (int i = 0; i < 12; ++i)
            deep += QStringLiteral("/undermapp med ett långt namn %1").arg(i);
        deep += QStringLiteral("/Sista");
        QVERIFY(QDir().mkpath(deep));
        setFavorite(0, QStringLiteral("Djup,") + deep);
        FavoritDirs *fav = FavoritDirs::instance();
        fav->show();
        QVERIFY(QTest::qWaitForWindowExposed(fav));
        // The window width and minimum size hint are taken before the click, to show that setting
        // the long path resizes neither.
        const int width = fav->width();
        const int least = fav->minimumSizeHint().width();
        fav->TreeView1_NodeClick(fav->TreeView1->topLevelItem(0));
        QCOMPARE(fav->Label2->text(), deep);
        QVERIFY(!fav->Label2->wordWrap());
        // Pending events and a repaint are processed first, so any layout change caused by the new
        // text has happened before the widths are measured.
        QCoreApplication::processEvents();
        fav->Label2->repaint();
        QCOMPARE(fav->width(), width);
        QCOMPARE(fav->minimumSizeHint().width(), least);
        QVERIFY(fav->Label2->fontMetrics().horizontalAdvance(deep) > fav->Label2->contentsRect().width());
        QCOMPARE(fav->Label2->toolTip(), deep);
        FavoritDirs::unload();
    }

    // OK without a selected favourite only raises a prompt. The picker stays loaded and
    // folderChosen is never emitted.
    void favoritesOkWithoutChoiceAsks()
    {
        TestEnv env;
        makeFolder(env);
        setFavorite(0, QStringLiteral("Webb,") + m_folder);
        FavoritDirs *fav = FavoritDirs::instance();
        QSignalSpy chosen(fav, &FavoritDirs::folderChosen);
        env.prompts->expect(QStringLiteral("Välj ett bokmärke först..."), Answer::OK, QStringLiteral("Inget val utfört"));
        fav->Command1->click();
        QVERIFY(env.prompts->allUsed());
        QVERIFY(FavoritDirs::isLoaded());
        QCOMPARE(chosen.count(), 0);
    }

    void favoritesWithoutAnyOpenTheSettingsPage()
    {
        TestEnv env;
        // With the settings hooks registered, OK on an empty list opens the settings dialog
        // (GlobSetup); the driver records which page it opens on.
        registerSettingsHooks();
        Services::settings().set(QStringLiteral("Default"), QStringLiteral("SkipPathNS"), QStringLiteral("Yes"));
        FavoritDirs *fav = FavoritDirs::instance();
        QCOMPARE(fav->Label1->text(), QStringLiteral("0 st bokmärken"));
        QCOMPARE(fav->Label2->text(),
                 QStringLiteral("Bokmärken till dina favoritkataloger saknas! Klicka på OK för att skapa nya..."));
        // Shown whole: the notice wraps within the picker, and the picker
        // stays on the screen.
        fav->show();
        QVERIFY(QTest::qWaitForWindowExposed(fav));
        QVERIFY(fav->Label2->wordWrap());
        // The label must be at least as tall as its wrapped text needs at its width, so no line of
        // the notice is cut off.
        QVERIFY2(fav->Label2->height() >= fav->Label2->heightForWidth(fav->Label2->width()),
                 qPrintable(QStringLiteral("%1 < %2").arg(fav->Label2->height()).arg(
                     fav->Label2->heightForWidth(fav->Label2->width()))));
        // The wrapped notice needs more than one line of text, so the wrapping check above is not
        // met by a single line.
        QVERIFY(fav->Label2->heightForWidth(fav->Label2->width()) > fav->Label2->fontMetrics().height());
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(fav->frameGeometry()));
        int frontPage = -1;
        bool settingsShown = false;
        env.modal->driver = [&](QDialog *d) {
            auto *setup = qobject_cast<GlobSetup *>(d);
            QVERIFY(setup);
            settingsShown = true;
            frontPage = setup->frontBox();
        };
        QSignalSpy chosen(fav, &FavoritDirs::folderChosen);
        fav->Command1->click();
        QVERIFY(settingsShown);
        QCOMPARE(frontPage, 13);
        // After opening the settings, the picker unloads without emitting folderChosen.
        QVERIFY(!FavoritDirs::isLoaded());
        QCOMPARE(chosen.count(), 0);
    }

    // A picker the showing left loaded answers later clicks to nobody.
    void favoritesLeftLoadedAnswerNoOneLater()
    {
        // The driver does nothing, so choose() returns empty and leaves the picker loaded. A later
        // node click and OK then emit folderChosen once and unload the picker, with no caller
        // waiting for the answer.
        TestEnv env;
        makeFolder(env);
        setFavorite(0, QStringLiteral("Bilder,") + m_folder + QStringLiteral("/bilder"));
        env.modal->driver = [](QDialog *) {};
        QCOMPARE(FavoritDirs::choose(), QString());
        QVERIFY(FavoritDirs::isLoaded());
        FavoritDirs *fav = FavoritDirs::existing();
        QSignalSpy chosen(fav, &FavoritDirs::folderChosen);
        fav->TreeView1_NodeClick(fav->TreeView1->topLevelItem(0));
        fav->Command1->click();
        QCOMPARE(chosen.count(), 1);
        QVERIFY(!FavoritDirs::isLoaded());
    }

    // The favourite-folder button of the windows with folder lists.
    void jumpToFavoriteFolder_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("expectedFolder");   // "{dir}" is the test's folder
        QTest::newRow("chosen") << "ok" << "{dir}/bilder";
        QTest::newRow("Avbryt") << "cancel" << "{dir}";
        QTest::newRow("folder gone since listed") << "gone" << "{dir}";
        QTest::newRow("window unloaded meanwhile") << "ownerGone" << "{dir}";
    }

    void jumpToFavoriteFolder()
    {
        QFETCH(QString, scenario);
        QFETCH(QString, expectedFolder);
        TestEnv env;
        makeFolder(env);
        const QString target = m_folder + QStringLiteral("/bilder");
        setFavorite(0, QStringLiteral("Bilder,") + target);
        FolderBrowser browser;
        QVERIFY(browser.setFolder(m_folder));
        // The owner is a plain widget. The QPointer becomes null when the "ownerGone" driver
        // deletes it, so the final delete removes the owner only if it is still alive.
        auto *owner = new QWidget;
        QPointer<QWidget> ownerAlive(owner);
        env.modal->driver = [&](QDialog *d) {
            auto *fav = qobject_cast<FavoritDirs *>(d);
            QVERIFY(fav);
            if (scenario == QLatin1String("cancel")) {
                fav->Command2->click();
                return;
            }
            fav->TreeView1_NodeClick(fav->TreeView1->topLevelItem(0));
            // The folder is removed after it was selected but before OK. OK then raises the
            // scripted error prompt, and the browser stays where it was.
            if (scenario == QLatin1String("gone"))
                QVERIFY(QDir(target).removeRecursively());
            else if (scenario == QLatin1String("ownerGone"))
                delete owner;
            fav->Command1->click();
        };
        if (scenario == QLatin1String("gone"))
            env.prompts->expect(QStringLiteral("Vald enhet ej tillgänglig..."), Answer::OK, QStringLiteral("Fel"));
        ::jumpToFavoriteFolder(owner, &browser);
        QVERIFY(env.prompts->allUsed());
        // Only the "ok" row moves the browser into "bilder"; cancelling, a vanished folder and a
        // deleted owner all leave it in the test folder.
        QCOMPARE(browser.folder(), QString(expectedFolder).replace(QStringLiteral("{dir}"), m_folder));
        delete ownerAlive.data();
    }

    void favoritesEntryParsing_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("hasComma");
        QTest::newRow("plain") << "Webb,/home/anna/webb" << "Webb" << "/home/anna/webb" << true;
        QTest::newRow("comma in the folder") << "Arkiv,/data/a,b" << "Arkiv" << "/data/a,b" << true;
        QTest::newRow("no comma") << "/home/anna" << "" << "/home/anna" << false;
        QTest::newRow("empty label") << ",/home" << "" << "/home" << true;
    }

    // The value is split at its first comma only, so "Arkiv,/data/a,b" keeps "/data/a,b" as its
    // folder. Without a comma, the whole value is the folder, the label is empty and hasComma is
    // false.
    void favoritesEntryParsing()
    {
        QFETCH(QString, value);
        QFETCH(QString, label);
        QFETCH(QString, folder);
        QFETCH(bool, hasComma);
        const Favorites::Entry e = Favorites::parse(value);
        QCOMPARE(e.label, label);
        QCOMPARE(e.folder, folder);
        QCOMPARE(e.hasComma, hasComma);
    }

    void pickerCaptions()
    {
        TestEnv env;
        QCOMPARE(Colorpalett::instance()->windowTitle(), QStringLiteral("Färglåda (216 färger)"));
        QCOMPARE(Colorpalett::instance()->Command1->text(), QStringLiteral("&Fler färger"));
        QCOMPARE(Colorpalett::instance()->Command2->toolTip(), QStringLiteral("Infoga färgval"));
        QCOMPARE(FavoritDirs::instance()->windowTitle(), QStringLiteral("Hoppa till favoritkatalog"));
        QCOMPARE(FavoritDirs::instance()->Command1->toolTip(), QStringLiteral("Använd vald favoritkatalog"));
        QCOMPARE(FavoritDirs::instance()->Command2->text(), QStringLiteral("&Avbryt"));
        QCOMPARE(WorkdirBox::instance()->windowTitle(), QStringLiteral("Välj ny katalog"));
        QCOMPARE(WorkdirBox::instance()->Command2->text(), QStringLiteral("Hoppa till favoritkatalog"));
        QCOMPARE(WorkdirBox::instance()->Dir1->locationLabel->text(), QStringLiteral("Enhet:"));
        QCOMPARE(WorkdirBox::instance()->Dir1->folderLabel->text(), QStringLiteral("Katalog:"));
    }
};

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_Pickers)
#include "tst_Pickers.moc"
