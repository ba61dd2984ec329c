/*
 * Qt Test suite for the program's help: the button-help table, the two installed help indexes and
 * their topic files, the designed tool layout whose captions must lead to help, and the help
 * viewer and pop-up windows with their placement and error prompts. One TestEnv installation lives
 * for the whole run and records every message box the help code asks for. Each test clears that
 * record in init() and, in cleanup(), closes any help window and fails if an expected prompt was
 * never shown. Tests that damage or rename the help file or a topic restore it with a scope guard,
 * so later tests see the installed files again.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextBrowser>

#include "core/base/Dispatcher.h"
#include "core/base/MainWindow.h"
#include "core/help/Help.h"
#include "core/help/HelpIndex.h"
#include "core/help/HelpViewer.h"
#include "platform/AppPaths.h"
#include "platform/CommandBar.h"
#include "support/TestEnv.h"

// Qt Test runs each private slot as one test, in declaration order; the static helpers reload the
// index or layout on every call, so no test shares a parsed object with another.
class tst_Help : public QObject {
    Q_OBJECT

private:
    // Both windows are reached through their existing() accessors; the posted DeferredDelete
    // events are flushed so any deleteLater queued by closing runs before the next test looks for
    // a window.
    static void closeHelpWindows()
    {
        if (HelpPopup *p = HelpPopup::existing())
            p->close();
        if (HelpViewer *v = HelpViewer::existing())
            v->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Reads the file at HelpFilePath() on each call, so a test that renamed it sees the change; an
    // unreadable index stops the whole run with qFatal instead of failing one test.
    static HelpIndex mainIndex()
    {
        const std::optional<HelpIndex> idx = HelpIndex::load(HelpFilePath());
        if (!idx)
            qFatal("help index missing");
        return *idx;
    }
    static QString contextTopic(int context) { return mainIndex().topicForContext(context); }
    static QString keywordTopic(const QString &kw) { return mainIndex().topicForKeyword(kw); }

    // A topic that exists and says something beyond its heading.
    static void checkTopic(const QString &path, const QString &what)
    {
        // A failed check returns only from this helper, so the caller's loop goes on and the label
        // in what names the entry that failed.
        QVERIFY2(!path.isEmpty(), qPrintable(what + ": no topic in the index"));
        QVERIFY2(QFileInfo(path).isFile(), qPrintable(what + ": missing file " + path));
        const QString text = HelpTopicText(path);
        // Blank lines are dropped before counting, so a topic needs two non-blank lines and more
        // than 60 characters; a lone 30-character heading fails both.
        const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(lines.size() >= 2 && text.size() > 60, qPrintable(what + ": empty topic " + path));
    }

    // Every tool as the designed layout places it: its name and the caption it shows there.
    struct Placement {
        QString name;
        QString caption;
        QString band;
    };
    // Loads the designed layout into a real CommandBar, so names and captions are those the
    // program would show; a layout that cannot be read stops the run with the reason.
    static QList<Placement> designedPlacements()
    {
        CommandBar bar;
        QString why;
        if (!bar.loadDesign(AppPaths::path(QStringLiteral("sys/standardmeny.json")), &why))
            qFatal("designed layout unreadable: %s", qPrintable(why));
        QList<Placement> out;
        // Breadth-first walk: child bands are appended to the list being walked and visited later,
        // which is why an index loop is used rather than range-for over a growing list. With top
        // bands A and B, and C inside A, the order is A, B, C.
        QList<CommandBand *> bands = bar.bands();
        for (int i = 0; i < bands.size(); ++i) {
            bands += bands.at(i)->childBands();
            for (CommandTool *t : bands.at(i)->tools())
                out.append({t->name(), t->caption(), bands.at(i)->name()});
        }
        // Tools sitting directly on the bar come last, with an empty band.
        for (CommandTool *t : bar.tools())
            out.append({t->name(), t->caption(), QString()});
        return out;
    }
    // Turns an optional target into comparable text: "none", the context number, or "keyword "
    // plus the keyword, so two lookups can be compared and a mismatch prints readably.
    static QString targetText(const std::optional<HelpTarget> &t)
    {
        if (!t)
            return QStringLiteral("none");
        return t->isContext() ? QString::number(t->context) : QStringLiteral("keyword ") + t->keyword;
    }
    // Looks a target up by context number or by keyword, whichever kind it holds.
    static QString topicOf(const HelpIndex &idx, const HelpTarget &t)
    {
        return t.isContext() ? idx.topicForContext(t.context) : idx.topicForKeyword(t.keyword);
    }

    // One installation for the whole run: filling it is the slow part.
    std::unique_ptr<TestEnv> m_env;

private Q_SLOTS:
    void initTestCase() { m_env = std::make_unique<TestEnv>(); }
    void cleanupTestCase() { m_env.reset(); }
    // Forget prompts recorded by the previous test, so counts and emptiness checks see only this
    // test's messages.
    void init() { m_env->prompts->shown.clear(); }
    void cleanup()
    {
        // Windows are closed before the prompt check so a failed check still leaves no window for
        // the next test.
        closeHelpWindows();
        QVERIFY2(m_env->prompts->allUsed(), qPrintable(m_env->prompts->pending().join(QLatin1Char(','))));
    }

    // The table must hold exactly 158 entries with no key twice; keys are matched exactly, so a
    // lower-case or trailing-blank variant finds nothing, while a trailing "..." or an accelerator
    // "&" does not stop a match.
    void tableHoldsEveryKeyOnce()
    {
        const QList<ButtonHelpEntry> &t = ButtonHelpTable();
        QCOMPARE(t.size(), 158);
        QSet<QString> keys;
        for (const ButtonHelpEntry &e : t)
            keys.insert(e.key);
        // A set of 158 keys equal in size to the table proves no key repeats.
        QCOMPARE(keys.size(), t.size());
        QCOMPARE(FindButtonHelp(QStringLiteral("Fönster/\"Frames\""))->context, 1011);
        QCOMPARE(FindButtonHelp(QStringLiteral("Justera textens mittlinje med bildens mittlinje  ( ABSMIDDLE)"))->context, 1122);
        QCOMPARE(FindButtonHelp(QStringLiteral("1137"))->keyword, QStringLiteral("Automatisk <BR>"));
        QVERIFY(!FindButtonHelp(QStringLiteral("fetstil")));
        QVERIFY(!FindButtonHelp(QStringLiteral("Fetstil ")));
        // Captions with "..." or an accelerator, and captions in other words.
        QCOMPARE(FindButtonHelp(QStringLiteral("Inställningar..."))->context, 6);
        QCOMPARE(FindButtonHelp(QStringLiteral("&Tabell..."))->context, 1109);
        QCOMPARE(FindButtonHelp(QStringLiteral("Kursiv"))->context, 1082);
        QCOMPARE(FindButtonHelp(QStringLiteral("Understruken"))->keyword, QStringLiteral("U"));
        QVERIFY(!FindButtonHelp(QStringLiteral("kursiv")));
    }

    // Every key of the button help leads to a topic that exists and is not empty.
    void everyTableTargetResolves()
    {
        // Every entry, context or keyword, must reach a topic that checkTopic accepts; the label
        // quotes the key so a failure names it.
        const HelpIndex idx = mainIndex();
        for (const ButtonHelpEntry &e : ButtonHelpTable()) {
            const QString topic = e.target.isContext() ? idx.topicForContext(e.target.context)
                                                       : idx.topicForKeyword(e.target.keyword);
            checkTopic(topic, QStringLiteral("\"%1\"").arg(e.key));
        }
    }

    // What the program's windows pass straight to the help, besides the table.
    void otherCallersResolve()
    {
        const HelpIndex idx = mainIndex();
        // Context numbers the program's windows ask for directly, outside the button table.
        for (int c : {1191, 1128, 250, 1189, 1171, 1190, 1180, 213})
            checkTopic(idx.topicForContext(c), QString::number(c));
        const QStringList keywords = {
            "Tips & Trix", "Automatisk kontroll av brutna länkar", "Syntaxhjälp - automatiskt hjälp med kodattribut",
            "Autokod", "Egna anteckningar", "Nytt dokument", "Ny menyhantering",
            "Konvertera RTF-dokument till HTML-dokument", "HTML-Verkstan för mer kunskaper", "Html koder",
            "Inställningsmenyn", "Nyheter i denna version", "Hur använder man Orbelune", "Externa länkar", "TABLE",
            "table", "FRAMES", "imagemap", "Style", "Text-hopp", "Script", "Hjälp om hjälpen"};
        for (const QString &k : keywords)
            checkTopic(idx.topicForKeyword(k), k);
    }

    void assistantKeywordsResolve()
    {
        // The assistant has its own index file; its contents topic and the listed keywords must
        // all resolve there, not in the main index.
        const std::optional<HelpIndex> idx = HelpIndex::load(AssistHelpFilePath());
        QVERIFY(idx);
        checkTopic(idx->contentsTopic(), QStringLiteral("assistant contents"));
        for (const char *k : {"Externa länkar", "Infoga flera bilder samtidigt", "Formulär - forms", "Frames",
                              "Imagemap", "Kolumner - tables", "Style Sheet", "Plugin´s"})
            checkTopic(idx->topicForKeyword(QString::fromUtf8(k)), QString::fromUtf8(k));
    }

    // No topic is empty and no link between topics leads nowhere.
    void everyTopicAndLinkExists()
    {
        // Both help files are walked; more than five topics each guards against an index that
        // parses to almost nothing.
        for (const QString &file : {HelpFilePath(), AssistHelpFilePath()}) {
            const std::optional<HelpIndex> idx = HelpIndex::load(file);
            QVERIFY(idx);
            const QStringList topics = idx->topicFiles();
            QVERIFY(topics.size() > 5);
            // Static so the pattern is compiled once; it captures whatever stands between the
            // quotes of each href.
            static const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
            for (const QString &t : topics) {
                checkTopic(t, t);
                QFile f(t);
                QVERIFY(f.open(QIODevice::ReadOnly));
                const QString html = QString::fromUtf8(f.readAll());
                auto it = href.globalMatch(html);
                while (it.hasNext()) {
                    // Each link is taken relative to the folder of the topic holding it: a topic
                    // /h/a.htm with href="b.htm" must have /h/b.htm beside it.
                    const QString target = QFileInfo(t).absolutePath() + QLatin1Char('/') + it.next().captured(1);
                    QVERIFY2(QFileInfo(target).isFile(), qPrintable(t + " links to " + target));
                }
            }
        }
    }

    // Rows show the key text rules: a trailing "..." (with or without a blank before it) or "…" is
    // cut, a single "&" is dropped and "&&" becomes "&", while inner dots, letter case, trailing
    // blanks and "?" stay; "..." alone leaves nothing.
    void keyText_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::newRow("dots") << "Inställningar..." << "Inställningar";
        QTest::newRow("dots after blank") << "Sök ..." << "Sök";
        QTest::newRow("ellipsis") << QString::fromUtf8("Tabell…") << "Tabell";
        QTest::newRow("accelerator") << "&Öppna" << "Öppna";
        QTest::newRow("ampersand") << "Vertikalt urymme ovan && under bild (VSPACE)"
                                   << "Vertikalt urymme ovan & under bild (VSPACE)";
        QTest::newRow("both") << "Fl&era bilder..." << "Flera bilder";
        QTest::newRow("inner dots") << "a...b" << "a...b";
        QTest::newRow("case and blanks count") << "fetstil " << "fetstil ";
        QTest::newRow("question") << "Vad är det här?" << "Vad är det här?";
        QTest::newRow("dots only") << "..." << "";
    }
    void keyText()
    {
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QCOMPARE(ButtonHelpKeyText(caption), text);
    }

    // The designed layout's captions are ours; the table's keys are the tools'
    // own names. A tool named by a key reaches that key's topic, whatever its caption.
    void designedToolsNamedByAKeyReachTheirTopic()
    {
        // Tools whose own name is a table key must reach through their caption the same target the
        // name has; more than 300 placements shows the whole layout was read.
        const QList<Placement> places = designedPlacements();
        QVERIFY(places.size() > 300);
        int checked = 0;
        for (const Placement &p : places) {
            // Tools named by a number are named by their command's number, not by a caption.
            bool number = false;
            // toInt sets number for names such as "7" or "12"; those tools are skipped along with
            // names not in the table and names equal to their caption, where the check would be
            // trivial.
            p.name.toInt(&number);
            const std::optional<HelpTarget> own = FindButtonHelp(p.name);
            if (!own || number || p.name == p.caption)
                continue;
            ++checked;
            // own is never empty here, so a caption with no entry shows as "none" against the
            // name's target in the message.
            QVERIFY2(targetText(FindButtonHelp(p.caption)) == targetText(own),
                     qPrintable(QStringLiteral("%1 \"%2\" in %3: %4, not %5")
                                    .arg(p.name, p.caption, p.band, targetText(FindButtonHelp(p.caption)),
                                         targetText(own))));
        }
        // At least 36 tools must have been compared, so a layout that lost its names cannot pass
        // by skipping everything.
        QVERIFY(checked >= 36);
    }

    // Tools whose names are not keys either, and the help they have.
    void designedToolsInOtherWords_data()
    {
        // Each row gives a tool's name and the table key whose target its caption must reach.
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("key");
        QTest::newRow("page colours") << "Grundfärgsättning" << "Grundfärger";
        QTest::newRow("clickable picture") << "Klickbar bild/bildmapp" << "Klickbar";
        QTest::newRow("background") << "Bakgrundsbild" << "Bakgrund";
        QTest::newRow("sort") << "Sortera" << "Sortera text";
        QTest::newRow("frames") << "Fönster/Ram" << "Fönster/\"Frames\"";
        QTest::newRow("css") << "CSS" << "Layout-mallar / CSS";
        QTest::newRow("date in words") << "Datum i  annat format" << "Datum bokstäver";
        QTest::newRow("time") << "Tid" << "Klockslag";
        QTest::newRow("colour") << "Färgvärde i hex" << "Färgvärde";
        QTest::newRow("undo") << "ÅngraGörOm" << "Ångra/gör om";
        QTest::newRow("bulleted list") << "Styckepunkter " << "Bomber";
        QTest::newRow("image align") << "ABSMIDDLE" << "Justera textens mittlinje med bildens mittlinje  ( ABSMIDDLE)";
        QTest::newRow("image space") << "VSPACE" << "Vertikalt urymme ovan && under bild (VSPACE)";
        QTest::newRow("own button") << "InstEget12" << "12";
        QTest::newRow("what is this") << "HelpAbout" << "Hjälp om knappar";
        QTest::newRow("browser") << "IE" << "Internet Explorer";
        QTest::newRow("preview pictures") << "Granska bilder" << "Bilder";
    }
    void designedToolsInOtherWords()
    {
        QFETCH(QString, tool);
        QFETCH(QString, key);
        const std::optional<HelpTarget> expected = FindButtonHelp(key);
        // The key itself must be in the table, or the row proves nothing.
        QVERIFY(expected);
        int seen = 0;
        // Every placement of that tool, in any band, must agree; seen > 0 requires the tool to be
        // in the layout at all.
        for (const Placement &p : designedPlacements()) {
            if (p.name != tool)
                continue;
            ++seen;
            QCOMPARE(targetText(FindButtonHelp(p.caption)), targetText(expected));
        }
        QVERIFY(seen > 0);
    }

    // Whatever a designed caption leads to exists, and the help window shows it
    // without asking anything; the rest say that help is missing.
    void everyDesignedToolReachesItsTopic()
    {
        TestEnv &env = *m_env;
        const HelpIndex idx = mainIndex();
        QSet<QString> done;
        int reached = 0;
        for (const Placement &p : designedPlacements()) {
            // A caption used in several bands is checked once.
            if (done.contains(p.caption))
                continue;
            done.insert(p.caption);
            const std::optional<HelpTarget> t = FindButtonHelp(p.caption);
            // Captions with no table entry are skipped here; more than 120 distinct captions must
            // still reach help.
            if (!t)
                continue;
            ++reached;
            const QString topic = topicOf(idx, *t);
            checkTopic(topic, QStringLiteral("%1 \"%2\"").arg(p.name, p.caption));
            ShowButtonHelp(p.caption);
            // Any prompt means help was reported missing; the caption is named in the failure.
            QVERIFY2(env.prompts->shown.isEmpty(), qPrintable(p.caption));
            // Context targets open the small pop-up, keyword targets the full viewer, whose search
            // note must stay hidden because the search found its topic.
            if (t->isContext()) {
                QVERIFY(HelpPopup::existing());
                QCOMPARE(HelpPopup::existing()->topic(), topic);
            } else {
                QVERIFY(HelpViewer::existing());
                QCOMPARE(HelpViewer::existing()->currentTopic(), topic);
                QVERIFY(HelpViewer::existing()->searchNote->isHidden());
            }
            // Closed before the next caption so existing() reflects only that caption's window.
            closeHelpWindows();
        }
        QVERIFY(reached > 120);
    }

    // Each caption the index ties to a tool is in the designed layout and leads somewhere.
    void indexButtonLinesAreUsed()
    {
        // Captions are stored in key-text form, the same form the index's knapp lines use.
        QSet<QString> captions;
        for (const Placement &p : designedPlacements())
            captions.insert(ButtonHelpKeyText(p.caption));
        // The face list asks by a key of its own.
        captions.insert(QStringLiteral("FontName"));
        // Status indicators change their captions while the program runs.
        for (const QString &status : QStringList{"Autokod", "Autokonv", "Br Länk", "Syntax", "Anteck"}) {
            // Both states of each indicator are allowed, e.g. "Syntax: Ja" and "Syntax: Nej".
            captions.insert(status + QStringLiteral(": Ja"));
            captions.insert(status + QStringLiteral(": Nej"));
        }
        QFile f(HelpFilePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The raw file is read rather than HelpIndex so every knapp line is seen as written; with
        // CRLF line ends the stray carriage return sits in the third field, which is not compared.
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        const HelpIndex idx = mainIndex();
        int count = 0;
        for (const QString &line : lines) {
            const QStringList fields = line.split(QLatin1Char('\t'));
            if (fields.value(0) != QStringLiteral("knapp"))
                continue;
            ++count;
            // Each knapp line has kind, caption and key, tab-separated.
            QCOMPARE(fields.size(), 3);
            QVERIFY2(captions.contains(fields.at(1)), qPrintable(fields.at(1)));
            const std::optional<HelpTarget> t = FindButtonHelp(fields.at(1));
            QVERIFY2(t, qPrintable(fields.at(1)));
            checkTopic(topicOf(idx, *t), fields.at(1));
        }
        // A file with no knapp lines at all would otherwise pass.
        QVERIFY(count > 0);
    }

    // Escape closes the help window wherever its focus is.
    void escapeClosesTheHelpWindow_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("search box") << QStringLiteral("search");
        QTest::newRow("keyword list") << QStringLiteral("list");
        QTest::newRow("topic") << QStringLiteral("topic");
        QTest::newRow("button") << QStringLiteral("button");
    }

    void escapeClosesTheHelpWindow()
    {
        QFETCH(QString, focus);
        ShowHelpKey(QStringLiteral("Fetstil"));
        // A QPointer becomes null if the viewer is deleted, so the check below accepts the window
        // either deleted or just hidden.
        QPointer<HelpViewer> v = HelpViewer::existing();
        QVERIFY(v);
        // The window must be active so the key event reaches the widget given focus.
        QVERIFY(QTest::qWaitForWindowActive(v));
        // Maps the row's focus name to a viewer widget; any other name gives the contents button.
        QWidget *target = focus == QLatin1String("search") ? static_cast<QWidget *>(v->searchEdit)
                          : focus == QLatin1String("list") ? static_cast<QWidget *>(v->keywordList)
                          : focus == QLatin1String("topic") ? static_cast<QWidget *>(v->browser)
                                                            : static_cast<QWidget *>(v->cmdContents);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        // Runs a deleteLater that closing may have queued, so v turns null before it is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!v || !v->isVisible());
        QVERIFY(!HelpViewer::existing() || !HelpViewer::existing()->isVisible());
    }

    // The help window opens below the main window's menu bar, whatever the screen.
    void helpWindowOpensClearOfTheMenuBar_data()
    {
        QTest::addColumn<QRect>("mainPlace");
        QTest::newRow("at the top") << QRect(0, 0, 900, 600);
        QTest::newRow("lower down") << QRect(60, 150, 700, 500);
    }

    void helpWindowOpensClearOfTheMenuBar()
    {
        QFETCH(QRect, mainPlace);
        // A real main window with one menu gives a menu bar whose bottom edge is known in screen
        // coordinates.
        QMainWindow main;
        main.menuBar()->addMenu(QStringLiteral("Arkiv"));
        main.setCentralWidget(new QWidget);
        main.setGeometry(mainPlace);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        setMainWindowParts({&main, nullptr, nullptr});
        ShowHelpKey(QStringLiteral("Fetstil"));
        // Cleared straight after the call because main is a local that dies with this test; later
        // tests must not be handed a destroyed window.
        setMainWindowParts({});
        HelpViewer *v = HelpViewer::existing();
        QVERIFY(v);
        QVERIFY(QTest::qWaitForWindowExposed(v));
        // The menu bar's lower edge in global coordinates; the viewer's frame top must be at or
        // below it.
        const int menuBottom = main.menuBar()->mapToGlobal(QPoint(0, main.menuBar()->height())).y();
        QVERIFY2(v->frameGeometry().top() >= menuBottom,
                 qPrintable(QStringLiteral("%1 < %2").arg(v->frameGeometry().top()).arg(menuBottom)));
        // The whole frame must also fit the screen's available area.
        QVERIFY(main.screen()->availableGeometry().contains(v->frameGeometry()));
    }

    void placeBelowKeepsInsideTheScreen_data()
    {
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<int>("clearBelow");
        QTest::addColumn<QRect>("place");
        const QRect screen(0, 0, 1024, 768);
        // On a 1024x768 screen the frame is right-aligned: 1024 - 840 = 184 for x, and y is the
        // clearance line, 50.
        QTest::newRow("room enough") << QSize(840, 600) << 50 << QRect(184, 50, 840, 600);
        // 740 does not fit below 50 on a 768-high screen, so the height is cut to 768 - 50 = 718.
        QTest::newRow("too tall: shortened") << QSize(840, 740) << 50 << QRect(184, 50, 840, 718);
        // A frame wider than the screen is narrowed to 1024 and starts at x 0.
        QTest::newRow("wider than the screen") << QSize(1200, 300) << 50 << QRect(0, 50, 1024, 300);
        // A clearance line above the screen is raised to its top, 0; x is 1024 - 400 = 624.
        QTest::newRow("line above the screen") << QSize(400, 300) << -20 << QRect(624, 0, 400, 300);
    }

    void placeBelowKeepsInsideTheScreen()
    {
        QFETCH(QSize, frame);
        QFETCH(int, clearBelow);
        QFETCH(QRect, place);
        QCOMPARE(HelpViewer::placeBelow(frame, clearBelow, QRect(0, 0, 1024, 768)), place);
    }

    // A search that finds nothing does not leave the last topic up as if it were the answer.
    void failedSearchReplacesTheOldTopic()
    {
        TestEnv &env = *m_env;
        // The viewer must already show a topic so the failed search has something to leave behind.
        ShowHelpKey(QStringLiteral("Fetstil"));
        HelpViewer *v = HelpViewer::existing();
        const QString fetstil = v->currentTopic();
        QCOMPARE(fetstil, keywordTopic(QStringLiteral("Fetstil")));
        // The prompt must be expected before the call that raises it; it is answered OK.
        env.prompts->expect(QStringLiteral("Denna funktion kunde inte hittas"), Answer::OK,
                            QStringLiteral("Hjälp saknades"));
        ShowButtonHelp(QStringLiteral("Tangentbord..."));
        QVERIFY(env.prompts->allUsed());
        // The caption is searched in key-text form, without its "...".
        QCOMPARE(v->searchText(), QStringLiteral("Tangentbord"));
        QVERIFY(v->searchNote->isVisibleTo(v));
        QVERIFY(v->searchNote->text().contains(QStringLiteral("Tangentbord")));
        QVERIFY(v->currentTopic() != fetstil);
        // The contents topic stands in place of the old one while the note names what was not
        // found.
        QCOMPARE(v->currentTopic(), mainIndex().contentsTopic());
        // Back leads to the topic shown before.
        QVERIFY(v->cmdBack->isEnabled());
        v->cmdBack->click();
        QCOMPARE(v->currentTopic(), fetstil);
        // A search that finds its topic hides the note again.
        ShowHelpKey(QStringLiteral("Kursiv"));
        QVERIFY(v->searchNote->isHidden());
        QCOMPARE(v->currentTopic(), contextTopic(1082));
    }

    void indexParsing()
    {
        // Sample index: tab-separated lines with CRLF ends, a # comment, a malformed line, and
        // topic names joined to the base folder given as the second argument.
        const HelpIndex idx = HelpIndex::parse(
            QStringLiteral("# kommentar\r\ntitel\tTest\r\ninnehåll\ta.htm\r\nkontext\t12\tb.htm\r\n"
                           "nyckelord\tTabell\tb.htm\r\nnyckelord\ttabell\tc.htm\r\nnyckelord\tStyle Sheet\tc.htm\r\n"
                           "nyckelord\tTabellmallar\td.htm\r\nnyckelord\tMin tabell\td.htm\r\nfel rad\r\n"
                           "knapp\tKursiv\tKursivera\r\nknapp\tKursiv\tFel\r\nknapp\tTom\t\r\n"),
            QStringLiteral("/hjälp"));
        QCOMPARE(idx.title(), QStringLiteral("Test"));
        QCOMPARE(idx.contentsTopic(), QStringLiteral("/hjälp/a.htm"));
        QCOMPARE(idx.topicForContext(12), QStringLiteral("/hjälp/b.htm"));
        QVERIFY(idx.topicForContext(13).isEmpty());
        // The first entry of a keyword wins, in any letter case.
        QCOMPARE(idx.topicForKeyword(QStringLiteral("TABELL")), QStringLiteral("/hjälp/b.htm"));
        QCOMPARE(idx.topicForKeyword(QStringLiteral("style sheet")), QStringLiteral("/hjälp/c.htm"));
        QVERIFY(idx.topicForKeyword(QStringLiteral("Tabe")).isEmpty());
        // Four keywords: the lower-case "tabell" line repeats "Tabell" in another case and does
        // not count.
        QCOMPARE(idx.keywords().size(), 4);
        // Matching is by contained text in any case, in file order, so "Min tabell" comes after
        // "Tabellmallar".
        QCOMPARE(idx.keywordsMatching(QStringLiteral("tabell")),
                 (QStringList{"Tabell", "Tabellmallar", "Min tabell"}));
        // A caption is compared as written; its first line wins.
        QCOMPARE(idx.buttonKey(QStringLiteral("Kursiv")), QStringLiteral("Kursivera"));
        QVERIFY(idx.buttonKey(QStringLiteral("kursiv")).isEmpty());
        // A knapp line with an empty key yields no key.
        QVERIFY(idx.buttonKey(QStringLiteral("Tom")).isEmpty());
    }

    // A context of 0 marks a keyword row; otherwise the pop-up must show that context's topic.
    void buttonHelpShowsItsTopic_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("context");
        QTest::addColumn<QString>("keyword");
        QTest::newRow("Fetstil") << "Fetstil" << 1054 << QString();
        QTest::newRow("Centrera") << "Centrera" << 67 << QString();
        QTest::newRow("Centrera (CENTER)") << "Centrera (CENTER)" << 1122 << QString();
        QTest::newRow("number key") << "7" << 1176 << QString();
        QTest::newRow("Stryk under") << "Stryk under" << 0 << "U";
        QTest::newRow("1137") << "1137" << 0 << "Automatisk <BR>";
        QTest::newRow("face list") << "FontName" << 0 << "Typsnitt";
    }
    void buttonHelpShowsItsTopic()
    {
        QFETCH(QString, key);
        QFETCH(int, context);
        QFETCH(QString, keyword);
        TestEnv &env = *m_env;
        // In what-is-this mode the pointer is the arrow with a question mark.
        WhatsThis::start();
        ShowButtonHelp(key);
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(!WhatsThis::isOn());
        QVERIFY(env.prompts->shown.isEmpty());
        if (context) {
            QVERIFY(HelpPopup::existing());
            QVERIFY(HelpPopup::existing()->isVisible());
            QCOMPARE(HelpPopup::existing()->topic(), contextTopic(context));
            // The pop-up must show real text, more than 20 characters, not only a title.
            QVERIFY(HelpPopup::existing()->browser->toPlainText().size() > 20);
        } else {
            QVERIFY(HelpViewer::existing());
            QVERIFY(HelpViewer::existing()->isVisible());
            QCOMPARE(HelpViewer::existing()->currentTopic(), keywordTopic(keyword));
            QCOMPARE(HelpViewer::existing()->searchText(), keyword);
        }
    }

    // None of these is a table key: lookup is case-sensitive, 41 has no entry, and "Tabel" is one
    // letter short.
    void unknownKeySaysSoAndSearches_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addRow("lower case") << "fetstil";
        QTest::addRow("number") << "41";
        QTest::addRow("near keyword") << "Tabel";
    }
    void unknownKeySaysSoAndSearches()
    {
        QFETCH(QString, key);
        TestEnv &env = *m_env;
        env.prompts->expect(QStringLiteral("Denna funktion kunde inte hittas, försöker söka efter den i hjälpfilen..."),
                            Answer::OK, QStringLiteral("Hjälp saknades"));
        WhatsThis::start();
        ShowButtonHelp(key);
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(!WhatsThis::isOn());
        // Exactly one message: information icon, OK only, system-modal.
        QCOMPARE(env.prompts->shown.size(), 1);
        const MessageRequest &m = env.prompts->shown.first();
        QCOMPARE(m.icon, MsgIcon::Information);
        QCOMPARE(m.buttons, MsgButtons::OK);
        QVERIFY(m.systemModal);
        HelpViewer *v = HelpViewer::existing();
        QVERIFY(v && v->isVisible());
        QCOMPARE(v->searchText(), key);
        // The keyword search finds what the index has under that text, whatever its case.
        const QString exact = keywordTopic(key);
        if (!exact.isEmpty()) {
            QCOMPARE(v->currentTopic(), exact);
        } else {
            QVERIFY(v->searchNote->isVisibleTo(v));
            QVERIFY(v->searchNote->text().contains(key));
        }
        // The keyword list filters by contained text, so "Tabel" still lists "Tabell".
        if (key == QStringLiteral("Tabel"))
            QVERIFY(v->listedKeywords().contains(QStringLiteral("Tabell")));
    }

    void keywordsIgnoreLetterCase()
    {
        // Both entry points, ShowHelpKey and ShowHelpKey2, must reach the same topic in either
        // case, and it must be context 1109's page.
        ShowHelpKey(QStringLiteral("table"));
        const QString lower = HelpViewer::existing()->currentTopic();
        ShowHelpKey2(QStringLiteral("TABLE"));
        QCOMPARE(HelpViewer::existing()->currentTopic(), lower);
        QCOMPARE(lower, contextTopic(1109));
    }

    void tipsTool()
    {
        // The tips tool opens the viewer on the "Tips & Trix" keyword topic, and the page must
        // mention tips.
        ShowTipsHelp();
        QCOMPARE(HelpViewer::existing()->currentTopic(), keywordTopic(QStringLiteral("Tips & Trix")));
        QVERIFY(HelpViewer::existing()->browser->toPlainText().contains(QStringLiteral("Tips")));
    }

    void contentsAndLinks()
    {
        // Contents opens the main help, whose window title is checked.
        ShowHelpContents();
        HelpViewer *v = HelpViewer::existing();
        QCOMPARE(v->currentTopic(), mainIndex().contentsTopic());
        QCOMPARE(v->windowTitle(), QStringLiteral("Orbelune Hjälp"));
        // A link in a topic leads to the topic it names.
        v->browser->setSource(QUrl::fromLocalFile(QFileInfo(v->currentTopic()).absolutePath() + QStringLiteral("/fetstil.htm")));
        QCOMPARE(v->currentTopic(), contextTopic(1054));
        QVERIFY(v->cmdBack->isEnabled());
        // Switching to the assistant file reuses the same viewer v, and its title changes with the
        // file.
        ShowHelpFileKey(AssistHelpFilePath(), QStringLiteral("Kolumner - tables"));
        QCOMPARE(v->windowTitle(), QStringLiteral("Orbelunes Assistent"));
        QVERIFY(v->browser->toPlainText().contains(QStringLiteral("tabell")));
    }

    void missingHelpFileIsReported()
    {
        TestEnv &env = *m_env;
        const QString kept = HelpFilePath() + QStringLiteral(".kvar");
        // The scope guard renames the file back even when a failed check returns early.
        QVERIFY(QFile::rename(HelpFilePath(), kept));
        const auto restore = qScopeGuard([&] { QFile::rename(kept, HelpFilePath()); });
        // ShowHelpKey and ShowHelpPopup report the missing file with different texts, each
        // expected in turn.
        env.prompts->expect(QStringLiteral("orbelune.hlp saknas, installera om detta program!"), Answer::OK,
                            QStringLiteral("Fil saknas"));
        ShowHelpKey(QStringLiteral("Fetstil"));
        env.prompts->expect(QStringLiteral("orbelune.hlp saknas"), Answer::OK, QStringLiteral("Fil saknas"));
        ShowHelpPopup(1054);
        QVERIFY(env.prompts->allUsed());
        // No pop-up may be left open when its file is missing.
        QVERIFY(!HelpPopup::existing());
    }

    // A help file that is there but damaged is told for what it is, not as missing.
    void damagedHelpFileIsReported_data()
    {
        QTest::addColumn<QByteArray>("bytes");   // empty: a folder in its place
        QTest::addColumn<QString>("why");
        // The folder row has no bytes; the test makes a directory where the file should be.
        QTest::newRow("folder") << QByteArray() << QStringLiteral("är ingen vanlig fil.");
        // The explicit size keeps every byte, including any after a zero byte, which the plain
        // char-pointer form would cut off.
        QTest::newRow("binary") << QByteArray("titel\t\x01\x02\x00x", 10) << QStringLiteral("innehåller binära data");
        QTest::newRow("utf-16") << QByteArray("\xff\xfet\0i\0t\0e\0l\0", 12) << QStringLiteral("är sparad som UTF-16");
    }
    void damagedHelpFileIsReported()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        TestEnv &env = *m_env;
        const QString path = HelpFilePath();
        const QString kept = path + QStringLiteral(".kvar");
        QVERIFY(QFile::rename(path, kept));
        // Removes whichever of a folder or a file was put at path, then moves the real file back.
        const auto restore = qScopeGuard([&] {
            QDir(path).removeRecursively();
            QFile::remove(path);
            QFile::rename(kept, path);
        });
        if (bytes.isEmpty()) {
            QVERIFY(QDir().mkpath(path));
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(bytes), bytes.size());
        }
        // Both calls must report the same text: "Filen", the full path, and the row's reason.
        const QString told = QStringLiteral("Filen ") + path + QLatin1Char(' ') + why;
        env.prompts->expect(told, Answer::OK, QStringLiteral("Hjälpfilen kan inte läsas"));
        ShowHelpKey(QStringLiteral("Fetstil"));
        env.prompts->expect(told, Answer::OK, QStringLiteral("Hjälpfilen kan inte läsas"));
        ShowHelpPopup(1054);
        QVERIFY(env.prompts->allUsed());
        QVERIFY(!HelpPopup::existing());
    }

    // A damaged topic shows what is wrong with it, never an empty page.
    void damagedTopicSaysWhy()
    {
        const QString topic = contextTopic(1054);
        const QString kept = topic + QStringLiteral(".kvar");
        // A copy is kept so the scope guard can put the real topic back after it is overwritten.
        QVERIFY(QFile::copy(topic, kept));
        const auto restore = qScopeGuard([&] {
            QFile::remove(topic);
            QFile::rename(kept, topic);
        });
        {
            QFile f(topic);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The explicit size keeps the bytes after the zero; all 10 must be written.
            QVERIFY(f.write(QByteArray("<p>\x00\x01\x02</p>", 10)) == 10);
        }
        // Text extraction gives nothing for this page, so checkTopic would reject it.
        QVERIFY(HelpTopicText(topic).isEmpty());
        ShowHelpKey(QStringLiteral("Fetstil"));
        HelpViewer *v = HelpViewer::existing();
        QVERIFY(v);
        // The viewer still reports the damaged topic as current, but its page explains why, with
        // no message box.
        QCOMPARE(v->currentTopic(), topic);
        const QString shown = v->browser->toPlainText();
        QVERIFY2(shown.contains(QStringLiteral("Hjälpavsnittet kan inte visas")), qPrintable(shown));
        QVERIFY(shown.contains(QStringLiteral("innehåller binära data")));
        QVERIFY(m_env->prompts->shown.isEmpty());
    }

    void unknownContextIsReported()
    {
        TestEnv &env = *m_env;
        // The prompt for an unknown context must mention the number; no pop-up may remain.
        env.prompts->expect(QStringLiteral("nummer 4711"), Answer::OK);
        ShowHelpPopup(4711);
        QVERIFY(env.prompts->allUsed());
        QVERIFY(!HelpPopup::existing());
    }

    // The window a pop-up's link opens is the whole help: its keyword list
    // is filled and a search in it finds its topics.
    void popupLinkOpensHelpWindow()
    {
        // Closed first so the pop-up and viewer found below are the ones this test opens.
        closeHelpWindows();
        ShowHelpPopup(1054);
        HelpPopup *p = HelpPopup::existing();
        QVERIFY(p);
        // Emitting anchorClicked stands for a click on a link inside the pop-up.
        Q_EMIT p->browser->anchorClicked(QUrl(QStringLiteral("kursiv.htm")));
        // Flushes a deleteLater the pop-up may have queued, so existing() reports it gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!HelpPopup::existing());
        HelpViewer *v = HelpViewer::existing();
        QVERIFY(v);
        QCOMPARE(v->currentTopic(), contextTopic(1082));
        QCOMPARE(v->helpFile(), HelpFilePath());
        // The viewer opened from a link lists every keyword of the main index, not just the linked
        // topic.
        QCOMPARE(v->listedKeywords().size(), mainIndex().keywords().size());
        QTest::keyClicks(v->searchEdit, QStringLiteral("Fetst"));
        QVERIFY(v->listedKeywords().contains(QStringLiteral("Fetstil")));
        // Return opens the first keyword the typed filter left in the list.
        QTest::keyClick(v->searchEdit, Qt::Key_Return);
        QCOMPARE(v->currentTopic(), keywordTopic(v->listedKeywords().first()));
        QVERIFY(m_env->prompts->shown.isEmpty());
    }
};

// QTEST_MAIN makes the QApplication the widget tests need; the moc include is required because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_Help)
#include "tst_Help.moc"
