#include <QTest>

#include "commands/CommandHooks.h"
#include "commands/CommandIndex.h"
#include "core/settings/Setup.h"
#include "core/base/Dispatcher.h"
#include "core/base/Hooks.h"
#include "shell/RegisterAll.h"
#include "platform/AppPaths.h"
#include "platform/CommandBar.h"
#include "support/TestEnv.h"

using namespace Qt::StringLiterals;

// Which names have commands: every command registered through the one list,
// none by a static object.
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

    // Every name of the index has a real command, and no command stands under
    // a name that no tool carries.
    void everyIndexNameHasACommand()
    {
        registerAllCommands();
        const QStringList &index = commandIndex();
        QStringList silent;
        for (const QString &name : index)
            if (!Dispatcher::handler(name))
                silent << name;
        QVERIFY2(silent.isEmpty(), qPrintable(u"no handler: "_s + silent.join(u" | "_s)));

        QStringList outside;
        for (const QString &name : Dispatcher::commandNames())
            if (!index.contains(name))
                outside << name;
        QVERIFY2(outside.isEmpty(), qPrintable(u"handlers for names outside the index: "_s + outside.join(u" | "_s)));

        // Calling the list again changes nothing.
        const QStringList before = sorted(Dispatcher::commandNames());
        registerAllCommands();
        QCOMPARE(sorted(Dispatcher::commandNames()), before);
    }

    // What one room asks of another is answered once every unit is
    // registered, by one room each: a hook left out would make its step do nothing. Every hook
    // of every hooks struct is listed as it is made, so one that a new
    // member adds and no registration installs fails here.
    void everyHookIsInstalled()
    {
        registerAllCommands();
        const CommandHooks &c = commandHooks();
        QVERIFY(c.showDragMenuPage);
        QVERIFY(c.hideSidePanel);
        QVERIFY(c.askPageColors);
        QVERIFY(c.showLinkDialog);
        QVERIFY(c.showMailLinkDialog);
        QVERIFY(c.checkBrokenLinks);
        const SetupHooks &s = setupHooks();
        QVERIFY(s.detectBrowsers);
        QVERIFY(s.showFilePageFolder);

        // Every asking room's struct is there, none of them empty.
        QStringList structs;
        for (const HookBase *hook : HookBase::all())
            structs << QString::fromLatin1(hook->name()).section(u"::"_s, 0, 0);
        structs.removeDuplicates();
        QCOMPARE(sorted(structs), (QStringList{u"CommandHooks"_s, u"DialogHooks"_s, u"DocumentHooks"_s,
                                               u"MainWindowHooks"_s, u"MediaHooks"_s, u"PickerHooks"_s, u"SetupHooks"_s,
                                               u"SidePanelHooks"_s, u"TipsHooks"_s}));
        QCOMPARE(HookBase::notInstalled(), QStringList());
        // One room answers each question: a second room installing an answer
        // would silently replace the first. (The list has been called three
        // times by now, which is no second install.)
        QCOMPARE(HookBase::installedTwice(), QStringList());
    }
};

QTEST_MAIN(TestCommandRegistry)
#include "tst_CommandRegistry.moc"
