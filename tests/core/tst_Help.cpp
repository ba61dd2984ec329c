#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextBrowser>

#include "commands/Dispatcher.h"
#include "core/help/Help.h"
#include "core/help/HelpIndex.h"
#include "core/help/HelpViewer.h"
#include "platform/AppPaths.h"
#include "support/TestEnv.h"

class tst_Help : public QObject {
    Q_OBJECT

private:
    static void closeHelpWindows()
    {
        if (HelpPopup *p = HelpPopup::existing())
            p->close();
        if (HelpViewer *v = HelpViewer::existing())
            v->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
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
        QVERIFY2(!path.isEmpty(), qPrintable(what + ": no topic in the index"));
        QVERIFY2(QFileInfo(path).isFile(), qPrintable(what + ": missing file " + path));
        const QString text = HelpTopicText(path);
        const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(lines.size() >= 2 && text.size() > 60, qPrintable(what + ": empty topic " + path));
    }

    // One installation for the whole run: filling it is the slow part.
    std::unique_ptr<TestEnv> m_env;

private Q_SLOTS:
    void initTestCase() { m_env = std::make_unique<TestEnv>(); }
    void cleanupTestCase() { m_env.reset(); }
    void init() { m_env->prompts->shown.clear(); }
    void cleanup()
    {
        closeHelpWindows();
        QVERIFY2(m_env->prompts->allUsed(), qPrintable(m_env->prompts->pending().join(QLatin1Char(','))));
    }

    void tableHoldsEveryKeyOnce()
    {
        const QList<ButtonHelpEntry> &t = ButtonHelpTable();
        QCOMPARE(t.size(), 158);
        QSet<QString> keys;
        for (const ButtonHelpEntry &e : t)
            keys.insert(e.key);
        QCOMPARE(keys.size(), t.size());
        QCOMPARE(FindButtonHelp(QStringLiteral("Fönster/\"Frames\""))->context, 1011);
        QCOMPARE(FindButtonHelp(QStringLiteral("Justera textens mittlinje med bildens mittlinje  ( ABSMIDDLE)"))->context, 1122);
        QCOMPARE(FindButtonHelp(QStringLiteral("1137"))->keyword, QStringLiteral("Automatisk <BR>"));
        QVERIFY(!FindButtonHelp(QStringLiteral("fetstil")));
        QVERIFY(!FindButtonHelp(QStringLiteral("Fetstil ")));
    }

    // Every key of the button help leads to a topic that exists and is not empty.
    void everyTableTargetResolves()
    {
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
        for (const QString &file : {HelpFilePath(), AssistHelpFilePath()}) {
            const std::optional<HelpIndex> idx = HelpIndex::load(file);
            QVERIFY(idx);
            const QStringList topics = idx->topicFiles();
            QVERIFY(topics.size() > 5);
            static const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
            for (const QString &t : topics) {
                checkTopic(t, t);
                QFile f(t);
                QVERIFY(f.open(QIODevice::ReadOnly));
                const QString html = QString::fromUtf8(f.readAll());
                auto it = href.globalMatch(html);
                while (it.hasNext()) {
                    const QString target = QFileInfo(t).absolutePath() + QLatin1Char('/') + it.next().captured(1);
                    QVERIFY2(QFileInfo(target).isFile(), qPrintable(t + " links to " + target));
                }
            }
        }
    }

    void indexParsing()
    {
        const HelpIndex idx = HelpIndex::parse(
            QStringLiteral("# kommentar\r\ntitel\tTest\r\ninnehåll\ta.htm\r\nkontext\t12\tb.htm\r\n"
                           "nyckelord\tTabell\tb.htm\r\nnyckelord\ttabell\tc.htm\r\nnyckelord\tStyle Sheet\tc.htm\r\n"
                           "nyckelord\tTabellmallar\td.htm\r\nnyckelord\tMin tabell\td.htm\r\nfel rad\r\n"),
            QStringLiteral("/hjälp"));
        QCOMPARE(idx.title(), QStringLiteral("Test"));
        QCOMPARE(idx.contentsTopic(), QStringLiteral("/hjälp/a.htm"));
        QCOMPARE(idx.topicForContext(12), QStringLiteral("/hjälp/b.htm"));
        QVERIFY(idx.topicForContext(13).isEmpty());
        // The first entry of a keyword wins, in any letter case.
        QCOMPARE(idx.topicForKeyword(QStringLiteral("TABELL")), QStringLiteral("/hjälp/b.htm"));
        QCOMPARE(idx.topicForKeyword(QStringLiteral("style sheet")), QStringLiteral("/hjälp/c.htm"));
        QVERIFY(idx.topicForKeyword(QStringLiteral("Tabe")).isEmpty());
        QCOMPARE(idx.keywords().size(), 4);
        QCOMPARE(idx.keywordsMatching(QStringLiteral("tabell")),
                 (QStringList{"Tabell", "Tabellmallar", "Min tabell"}));
    }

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
            QVERIFY(HelpPopup::existing()->browser->toPlainText().size() > 20);
        } else {
            QVERIFY(HelpViewer::existing());
            QVERIFY(HelpViewer::existing()->isVisible());
            QCOMPARE(HelpViewer::existing()->currentTopic(), keywordTopic(keyword));
            QCOMPARE(HelpViewer::existing()->searchText(), keyword);
        }
    }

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
        if (key == QStringLiteral("Tabel"))
            QVERIFY(v->listedKeywords().contains(QStringLiteral("Tabell")));
    }

    void keywordsIgnoreLetterCase()
    {
        ShowHelpKey(QStringLiteral("table"));
        const QString lower = HelpViewer::existing()->currentTopic();
        ShowHelpKey2(QStringLiteral("TABLE"));
        QCOMPARE(HelpViewer::existing()->currentTopic(), lower);
        QCOMPARE(lower, contextTopic(1109));
    }

    void tipsTool()
    {
        ShowTipsHelp();
        QCOMPARE(HelpViewer::existing()->currentTopic(), keywordTopic(QStringLiteral("Tips & Trix")));
        QVERIFY(HelpViewer::existing()->browser->toPlainText().contains(QStringLiteral("Tips")));
    }

    void contentsAndLinks()
    {
        ShowHelpContents();
        HelpViewer *v = HelpViewer::existing();
        QCOMPARE(v->currentTopic(), mainIndex().contentsTopic());
        QCOMPARE(v->windowTitle(), QStringLiteral("Orbelune Hjälp"));
        // A link in a topic leads to the topic it names.
        v->browser->setSource(QUrl::fromLocalFile(QFileInfo(v->currentTopic()).absolutePath() + QStringLiteral("/fetstil.htm")));
        QCOMPARE(v->currentTopic(), contextTopic(1054));
        QVERIFY(v->cmdBack->isEnabled());
        ShowHelpFileKey(AssistHelpFilePath(), QStringLiteral("Kolumner - tables"));
        QCOMPARE(v->windowTitle(), QStringLiteral("Orbelunes Assistent"));
        QVERIFY(v->browser->toPlainText().contains(QStringLiteral("tabell")));
    }

    void missingHelpFileIsReported()
    {
        TestEnv &env = *m_env;
        const QString kept = HelpFilePath() + QStringLiteral(".kvar");
        QVERIFY(QFile::rename(HelpFilePath(), kept));
        const auto restore = qScopeGuard([&] { QFile::rename(kept, HelpFilePath()); });
        env.prompts->expect(QStringLiteral("orbelune.hlp saknas, installera om detta program!"), Answer::OK,
                            QStringLiteral("Fil saknas"));
        ShowHelpKey(QStringLiteral("Fetstil"));
        env.prompts->expect(QStringLiteral("orbelune.hlp saknas"), Answer::OK, QStringLiteral("Fil saknas"));
        ShowHelpPopup(1054);
        QVERIFY(env.prompts->allUsed());
        QVERIFY(!HelpPopup::existing());
    }

    void unknownContextIsReported()
    {
        TestEnv &env = *m_env;
        env.prompts->expect(QStringLiteral("nummer 4711"), Answer::OK);
        ShowHelpPopup(4711);
        QVERIFY(env.prompts->allUsed());
        QVERIFY(!HelpPopup::existing());
    }

    void popupLinkOpensHelpWindow()
    {
        ShowHelpPopup(1054);
        HelpPopup *p = HelpPopup::existing();
        QVERIFY(p);
        Q_EMIT p->browser->anchorClicked(QUrl(QStringLiteral("kursiv.htm")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!HelpPopup::existing());
        QCOMPARE(HelpViewer::existing()->currentTopic(), contextTopic(1082));
    }
};

QTEST_MAIN(tst_Help)
#include "tst_Help.moc"
