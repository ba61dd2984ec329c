/*
 * Tests the help, settings and companion-program commands by looking each tool up by name in the
 * dispatcher and calling its handler, as run() does. Each test builds a TestEnv whose scripted
 * prompts and recording launcher take the place of message boxes and process starts. The test then
 * checks which boxes appeared, with what text and icon, and which programs were asked to start.
 * initTestCase registers all commands once. cleanup closes the help viewer, hides the status note
 * and flushes deferred deletions, so no window carries over into the next test.
 */
#include <QtTest>

#include "core/base/Dispatcher.h"
#include "commands/HelpCommands.h"
#include "shell/RegisterAll.h"
#include "core/help/HelpViewer.h"
#include "core/info/StatusWindows.h"
#include "platform/AppPaths.h"
#include "platform/SettingsStore.h"
#include "support/TestEnv.h"

using namespace Qt::StringLiterals;

namespace {

// A failing QVERIFY2 returns only from this helper, so the failure is recorded, the handler is not
// called, and the calling test carries on.
void run(const QString &tool)
{
    const CommandHandler h = Dispatcher::handler(tool);
    QVERIFY2(h, qPrintable(tool));
    h(nullptr);
}

// A program file the companions' check finds.
void install(const QString &program)
{
    // QFile::open does not create missing directories, so the program's folder is made first.
    QDir().mkpath(QFileInfo(program).absolutePath());
    QFile f(program);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    // The owner-execute bit is added to the existing permissions, so the file is present and
    // executable by its owner.
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

} // namespace

// The help, settings and companion commands of the help and tools menus.
class TstHelpCommands : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every command is registered once, before any test asks the dispatcher for a handler.
    void initTestCase() { registerAllCommands(); }

    void cleanup()
    {
        if (HelpViewer *v = HelpViewer::existing())
            v->close();
        HideStatus();
        // Processes pending deleteLater requests now, so objects scheduled for deletion by the
        // close are gone before the next test starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Each help tool opens the help window at its own topic.
    void helpTopics_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("topic");
        // Topics are relative to the help folder; the test prefixes them with "/hjälp/" when
        // checking.
        QTest::newRow("ÖppnaHjälpfil") << u"ÖppnaHjälpfil"_s << u"orbelune/innehall.htm"_s;
        QTest::newRow("HowToUseHelp") << u"HowToUseHelp"_s << u"orbelune/hjalp_om_hjalpen.htm"_s;
        QTest::newRow("HTML-Verkstad") << u"HTML-Verkstad"_s << u"orbelune/html_verkstan.htm"_s;
        QTest::newRow("HtmlKoder") << u"HtmlKoder"_s << u"orbelune/html_koder.htm"_s;
        QTest::newRow("HelpSetup") << u"HelpSetup"_s << u"orbelune/installningar.htm"_s;
        QTest::newRow("News") << u"News"_s << u"orbelune/nyheter.htm"_s;
        QTest::newRow("HelpUse") << u"HelpUse"_s << u"orbelune/hur_anvander.htm"_s;
        QTest::newRow("WhatAnt") << u"WhatAnt"_s << u"orbelune/anteckningar.htm"_s;
    }
    void helpTopics()
    {
        QFETCH(QString, tool);
        QFETCH(QString, topic);
        TestEnv env;
        run(tool);
        HelpViewer *v = HelpViewer::existing();
        QVERIFY(v);
        QVERIFY(v->isVisible());
        // Only the tail of the topic is compared, so the check does not depend on where the
        // environment places the application folder.
        QVERIFY2(v->currentTopic().endsWith(u"/hjälp/"_s + topic), qPrintable(v->currentTopic()));
        QVERIFY(env.prompts->shown.isEmpty());
    }

    void helpFileMissing()
    {
        TestEnv env;
        // With the help file deleted from the application folder, the News tool must report it
        // missing instead of opening a topic.
        QFile::remove(AppPaths::path(u"hjälp/orbelune.hlp"_s));
        env.prompts->expect(u"orbelune.hlp saknas"_s, Answer::OK, u"Fil saknas"_s);
        run(u"News"_s);
        // allUsed confirms the scripted box was actually shown.
        QVERIFY(env.prompts->allUsed());
    }

    // A missing companion is named with its full path and nothing starts.
    void companionMissing_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("tail");
        QTest::newRow("Filmklipp") << u"Filmklipp"_s << u"Programtillbehör saknas"_s
                                   << u"/program/kandoret saknas i denna version. Filmklippen medföljer endast i "
                                      "CD-versionen av Orbelune..."_s;
        QTest::newRow("Dalvire") << u"Dalvire"_s << u"Programfil saknas"_s
                                 << u"/program/dalvire saknas! Installera om Orbelune för att åtgärda detta..."_s;
    }
    void companionMissing()
    {
        QFETCH(QString, tool);
        QFETCH(QString, title);
        QFETCH(QString, tail);
        TestEnv env;
        // The expected text embeds env.appPath(), so the message must name the full path: with an
        // application path of /env, the Dalvire text would read "Tillbehörsprogrammet
        // /env/program/dalvire saknas!..."
        const QString text = u"Tillbehörsprogrammet "_s + env.appPath() + tail;
        env.prompts->expect(text, Answer::OK, title);
        run(tool);
        QVERIFY(env.prompts->allUsed());
        // The recorded box is checked directly for its exact text and its exclamation icon.
        QCOMPARE(env.prompts->shown.first().text, text);
        QCOMPARE(env.prompts->shown.first().icon, MsgIcon::Exclamation);
        // An empty launcher record shows that nothing was started once the companion was found
        // missing.
        QVERIFY(env.launcher->calls.isEmpty());
    }

    void companionStarts_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("Filmklipp") << u"Filmklipp"_s << u"program/kandoret"_s << QStringList();
        // Filmklipp starts with no arguments; Dalvire gets one argument, a slash followed by
        // companionLaunchArgument().
        QTest::newRow("Dalvire") << u"Dalvire"_s << u"program/dalvire"_s
                                 << QStringList{u"/"_s + companionLaunchArgument()};
    }
    void companionStarts()
    {
        QFETCH(QString, tool);
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        TestEnv env;
        install(AppPaths::path(program));
        run(tool);
        QCOMPARE(env.launcher->calls.size(), 1);
        QCOMPARE(env.launcher->calls.first().program, AppPaths::path(program));
        QCOMPARE(env.launcher->calls.first().arguments, arguments);
        // The launch must not wait for the companion to finish.
        QVERIFY(!env.launcher->calls.first().waited);
        QVERIFY(env.prompts->shown.isEmpty());
        // The loading note is gone once the viewer has been started.
        QVERIFY(!StatBox::existing() || !StatBox::existing()->isVisible());

        // The program file is still installed, so the only failure the second run can meet is the
        // launcher's refusal to start it, and that must produce a message.
        env.launcher->startResult = false;
        env.prompts->expect(u"kunde inte startas"_s, Answer::OK);
        run(tool);
        QVERIFY(env.prompts->allUsed());
    }

    void launchArgumentIsFourDigits()
    {
        // The pattern is anchored at both ends, so the argument must be exactly four digits; it is
        // static so it is compiled once.
        static const QRegularExpression four(u"^[0-9]{4}$"_s);
        QVERIFY(four.match(companionLaunchArgument()).hasMatch());
    }

    // Each writes its own key, and nothing else, and says so every time.
    void settingsCommands_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("VisaStartmeny") << u"VisaStartmeny"_s << u"ShowStartMenu"_s << u"1"_s
                                       << u"Nästa gång du startar programmet så kommer startmenyn med snabbval att visas igen..."_s;
        QTest::newRow("ChkDefWebbrowser") << u"ChkDefWebbrowser"_s << u"ChkDefBrowser"_s << QString()
                                          << u"Standard-webläsare kontrolleras f.o.m nästa uppstart av detta program."_s;
    }
    void settingsCommands()
    {
        QFETCH(QString, tool);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, text);
        TestEnv env;
        SettingsStore &store = Services::settings();
        // The key starts at "0" and an unrelated key is stored alongside it, so the test can see
        // both what changes and what must not.
        store.set(u"Default"_s, key, u"0"_s);
        store.set(u"Default"_s, u"ShowTip"_s, u"1"_s);
        // Two runs show that the confirmation appears every time, even when the value has already
        // been written.
        for (int i = 0; i < 2; ++i) {
            env.prompts->expect(text, Answer::OK, u"Klart"_s);
            run(tool);
            QVERIFY(env.prompts->allUsed());
            QCOMPARE(env.prompts->shown.last().icon, MsgIcon::Information);
            QCOMPARE(env.prompts->shown.last().text, text);
            // For ChkDefWebbrowser the expected value is an empty string, so the key is kept with
            // an empty value rather than removed.
            QCOMPARE(store.value(u"Default"_s, key), std::optional<QString>(value));
        }
        // Two entries in the Default section mean the command added no key beyond the two set
        // above.
        QCOMPARE(store.list(u"Default"_s).size(), 2);
        QCOMPARE(store.get(u"Default"_s, u"ShowTip"_s), u"1"_s);
    }
};

// QTEST_MAIN creates the application object and runs the private slots; the moc include is needed
// because the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(TstHelpCommands)
#include "tst_HelpCommands.moc"
