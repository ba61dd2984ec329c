#include <QTest>
#include <algorithm>

#include "commands/CommandIndex.h"
#include "commands/Dispatcher.h"
#include "commands/RegisterAll.h"
#include "platform/AppPaths.h"
#include "platform/CommandBar.h"
#include "support/TestEnv.h"

using namespace Qt::StringLiterals;

// The command-index names whose tool has no real command yet: a click shows
// the not-yet-built notice. Each name leaves this list when its command is
// built; the list is empty when the program is done. Kept sorted.
static const QStringList &notYetBuilt()
{
    static const QStringList names{

    };
    return names;
}

// Which names have commands: every command registered through the one list,
// none by a static object, and the placeholder notice told apart from a real command.
class TestCommandRegistry : public QObject {
    Q_OBJECT

    static QStringList sorted(QStringList list)
    {
        list.sort();
        return list;
    }

    // The designed layout as the program reads it.
    static bool loadDesign(CommandBar &bar)
    {
        QString why;
        const bool ok = bar.loadDesign(AppPaths::path(u"sys/standardmeny.json"_s), &why);
        if (!ok)
            qWarning("%s", qPrintable(why));
        return ok;
    }

private Q_SLOTS:
    // Runs first: before the one list is called, no unit has registered
    // anything on its own (such a command would vanish when the library is
    // linked statically).
    void nothingRegistersByItself()
    {
        QCOMPARE(Dispatcher::commandNames(), QStringList());
    }

    void notYetBuiltListIsWellFormed()
    {
        const QStringList &list = notYetBuilt();
        QVERIFY2(std::is_sorted(list.cbegin(), list.cend()), "keep notYetBuilt() sorted");
        QCOMPARE(QSet<QString>(list.cbegin(), list.cend()).size(), list.size());
        QStringList unknown;
        for (const QString &name : list)
            if (!commandIndex().contains(name))
                unknown << name;
        QVERIFY2(unknown.isEmpty(), qPrintable(u"not in the command index: "_s + unknown.join(u" | "_s)));
    }

    // The index and the designed layout name the same commands.
    void indexAgreesWithTheDesignedLayout()
    {
        TestEnv env;
        CommandBar bar;
        QVERIFY(loadDesign(bar));
        const QStringList &index = commandIndex();
        QCOMPARE(index.size(), 268);
        QCOMPARE(QSet<QString>(index.cbegin(), index.cend()).size(), 268);

        QStringList missing;
        for (const QString &name : index)
            if (name != "MRUFile"_L1 && name != "docList"_L1 && !bar.tool(name))
                missing << name;
        QVERIFY2(missing.isEmpty(), qPrintable(u"not in the designed layout: "_s + missing.join(u" | "_s)));

        // A designed button that runs on a click (no band of its own, or a split
        // one) is a command of the index.
        QStringList stray;
        for (CommandTool *t : bar.tools()) {
            if (t->kind() != CommandTool::Kind::Button)
                continue;
            if (!t->subBand().isEmpty() && !t->splitDropDown())
                continue;
            if (!index.contains(t->name()) && !stray.contains(t->name()))
                stray << t->name();
        }
        QVERIFY2(stray.isEmpty(), qPrintable(u"designed commands missing from the index: "_s + stray.join(u" | "_s)));
    }

    // Real commands are exactly the index without the not-yet-built names, and
    // every name of the index answers a click.
    void handlersMatchWhatIsBuilt()
    {
        registerAllCommands();
        const QStringList &index = commandIndex();
        QStringList realButListed, placeholderButNotListed, silent;
        for (const QString &name : index) {
            if (!Dispatcher::hasCommand(name)) {
                silent << name;
                continue;
            }
            const bool listed = notYetBuilt().contains(name);
            if (!Dispatcher::isNotYetBuilt(name) && listed)
                realButListed << name;
            if (Dispatcher::isNotYetBuilt(name) && !listed)
                placeholderButNotListed << name;
        }
        QVERIFY2(silent.isEmpty(), qPrintable(u"no handler at all: "_s + silent.join(u" | "_s)));
        QVERIFY2(realButListed.isEmpty(),
                 qPrintable(u"built now, remove from notYetBuilt(): "_s + realButListed.join(u" | "_s)));
        QVERIFY2(placeholderButNotListed.isEmpty(),
                 qPrintable(u"no real handler, yet not in notYetBuilt(): "_s + placeholderButNotListed.join(u" | "_s)));

        // No command under a name that no tool carries.
        QStringList outside;
        for (const QString &name : Dispatcher::commandNames())
            if (!index.contains(name))
                outside << name;
        QVERIFY2(outside.isEmpty(), qPrintable(u"handlers for names outside the index: "_s + outside.join(u" | "_s)));

        // Calling the list again changes nothing.
        const QStringList before = sorted(Dispatcher::commandNames());
        registerAllCommands();
        QCOMPARE(sorted(Dispatcher::commandNames()), before);
        for (const QString &name : index)
            QCOMPARE(Dispatcher::isNotYetBuilt(name), notYetBuilt().contains(name));
    }

    // Every not-yet-built tool of the designed layout says so, under its caption.
    void notYetBuiltToolsShowTheNotice()
    {
        TestEnv env;
        registerAllCommands();
        CommandBar bar;
        QVERIFY(loadDesign(bar));
        env.prompts->answerAllWith(Answer::OK);
        for (const QString &name : notYetBuilt()) {
            CommandTool *tool = bar.tool(name);
            QVERIFY2(tool, qPrintable(name));
            const qsizetype before = env.prompts->shown.size();
            QVERIFY2(Dispatcher::dispatch(tool), qPrintable(name));
            QVERIFY2(env.prompts->shown.size() == before + 1, qPrintable(name));
            const MessageRequest &box = env.prompts->shown.last();
            QCOMPARE(box.text, u"Den här funktionen är inte färdig ännu."_s);
            QCOMPARE(box.title, tool->caption().isEmpty() ? name : tool->caption());
            QCOMPARE(box.icon, MsgIcon::Information);
        }
    }

    void placeholderNeverHidesARealCommand()
    {
        TestEnv env;
        int ran = 0;
        const QString name = u"Provkommando"_s;
        Dispatcher::registerCommand(name, [&ran](CommandTool *) { ++ran; });
        Dispatcher::registerNotYetBuilt(name);
        QVERIFY(!Dispatcher::isNotYetBuilt(name));
        CommandTool tool(nullptr, name);
        QVERIFY(Dispatcher::dispatch(&tool));
        QCOMPARE(ran, 1);
        QVERIFY(env.prompts->shown.isEmpty());

        // A real command registered later takes the placeholder's place.
        const QString later = u"Senare kommando"_s;
        Dispatcher::registerNotYetBuilt(later);
        QVERIFY(Dispatcher::isNotYetBuilt(later));
        Dispatcher::registerCommand(later, [&ran](CommandTool *) { ++ran; });
        QVERIFY(!Dispatcher::isNotYetBuilt(later));
        CommandTool laterTool(nullptr, later);
        QVERIFY(Dispatcher::dispatch(&laterTool));
        QCOMPARE(ran, 2);
        QVERIFY(env.prompts->shown.isEmpty());

        // Without a caption the notice is titled with the tool's name.
        const QString bare = u"Utan rubrik"_s;
        Dispatcher::registerNotYetBuilt(bare);
        env.prompts->expect(u"inte färdig ännu"_s, Answer::OK, bare);
        CommandTool bareTool(nullptr, bare);
        bareTool.setCaption(QString());
        QVERIFY(Dispatcher::dispatch(&bareTool));
        QVERIFY(env.prompts->allUsed());
        QCOMPARE(env.prompts->shown.last().title, bare);

        for (const QString &n : {name, later, bare})
            Dispatcher::unregisterCommand(n);
        QVERIFY(!Dispatcher::isNotYetBuilt(bare));
    }
};

QTEST_MAIN(TestCommandRegistry)
#include "tst_CommandRegistry.moc"
