// Help, settings and information commands of the command bar, and the
// settings commands that reach the recent files and the bar itself.

#include <QCoreApplication>
#include <QFileInfo>
#include <QList>
#include <utility>

#include "commands/HelpCommands.h"
#include "commands/BarCommands.h"
#include "core/base/Dispatcher.h"
#include "core/settings/GlobSetup.h"
#include "core/help/Help.h"
#include "core/info/StatusWindows.h"
#include "core/base/MainWindow.h"
#include "core/settings/Setup.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/AppPaths.h"
#include "platform/CommandBar.h"
#include "platform/Prompts.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"

// Resolves the companion's relative name through AppPaths::path; StartFilmClips checks that the
// result is a file before it tries to start it.
QString filmClipProgram()
{
    return AppPaths::path(QStringLiteral("program/kandoret"));
}

QString siteViewerProgram()
{
    return AppPaths::path(QStringLiteral("program/dalvire"));
}

// A non-empty selection in the active document's editor is taken as a help keyword and shown at
// once. Otherwise the user is told to click and the what-is-this mode is started after the message
// box returns.
void StartBallongHelp()
{
    Form1 *doc = ActiveDocument();
    // With no active document, or one without an editor, the selection counts as empty, so the
    // click mode is used.
    const QString selected = (doc && doc->Text1) ? doc->Text1->selText() : QString();
    if (!selected.isEmpty()) {
        ShowHelpKey(selected);
        return;
    }
    msgBox(QStringLiteral("Utökad information"),
           QStringLiteral("Klicka på det område eller den knapp du vill ha mer information om..."),
           MsgIcon::Information, MsgButtons::OK, 0, true);
    WhatsThis::start();
}

// StartSiteViewer puts a slash in front of this text, so the companion is started with the single
// argument "/4817".
QString companionLaunchArgument()
{
    return QStringLiteral("4817");
}

namespace {

// An adapter with the dispatcher's handler signature; the tool that was clicked is not used.
void startWhatIsThis(CommandTool *)
{
    StartBallongHelp();
}

// A companion that will not start is said so; a missing one is caught before.
void startCompanion(const QString &program, const QStringList &arguments)
{
    // startDetached does not wait for the program, so only a failure to start is reported here.
    // Anything that goes wrong later in the companion is not seen.
    if (!Services::launcher().startDetached(program, arguments))
        msgBox(QStringLiteral("Programtillbehör saknas"),
               QStringLiteral("Programmet ") + program + QStringLiteral(" kunde inte startas..."), MsgIcon::Exclamation);
}

// isFile rejects a folder of that name as well as a missing path. In both cases the user gets the
// "not in this version" message and nothing is started.
void StartFilmClips()
{
    const QString program = filmClipProgram();
    if (!QFileInfo(program).isFile()) {
        msgBox(QStringLiteral("Programtillbehör saknas"),
               QStringLiteral("Tillbehörsprogrammet ") + program +
                   QStringLiteral(" saknas i denna version. Filmklippen medföljer endast i CD-versionen av Orbelune..."),
               MsgIcon::Exclamation);
        return;
    }
    startCompanion(program, {});
}

void StartSiteViewer()
{
    const QString program = siteViewerProgram();
    if (!QFileInfo(program).isFile()) {
        msgBox(QStringLiteral("Programfil saknas"),
               QStringLiteral("Tillbehörsprogrammet ") + program +
                   QStringLiteral(" saknas! Installera om Orbelune för att åtgärda detta..."),
               MsgIcon::Exclamation);
        return;
    }
    // The status window is hidden as soon as startCompanion returns. Because the start is
    // detached, it covers only the launch and not the program's loading.
    ShowStatus(QStringLiteral("Laddar Dalvire..."));
    startCompanion(program, {QStringLiteral("/") + companionLaunchArgument()});
    HideStatus();
}

void confirmDone(const QString &text)
{
    msgBox(QStringLiteral("Klart"), text, MsgIcon::Information);
}

} // namespace

// Each handler is registered under its tool name. "Hjälp om knappar" and "HelpAbout" share the
// same what-is-this handler.
void registerHelpCommands()
{
    Dispatcher::registerCommand(QStringLiteral("Hjälp om knappar"), startWhatIsThis);
    Dispatcher::registerCommand(QStringLiteral("HelpAbout"), startWhatIsThis);
    Dispatcher::registerCommand(QStringLiteral("Inställningar"), [](CommandTool *) {
        GlobSetup::instance()->showInFront();
        // Lets the settings dialog paint before the command returns.
        QCoreApplication::processEvents();
    });
    Dispatcher::registerCommand(QStringLiteral("EditMenuButtons"), [](CommandTool *) {
        GlobSetup *dlg = GlobSetup::instance();
        // The dialog is brought forward first, then switched to one of its boxes, and its menu box
        // is set up.
        dlg->showInFront();
        dlg->showBox(12);
        dlg->SetupMenuBox();
    });
    Dispatcher::registerCommand(QStringLiteral("DoDefaultSetup"), [](CommandTool *) { ResetToDefaultSetup(); });
    Dispatcher::registerCommand(QStringLiteral("Tips och trix"), [](CommandTool *) { ShowTipsHelp(); });
    Dispatcher::registerCommand(QStringLiteral("RaderaMRU"), [](CommandTool *) {
        // The default answer is No, and any answer other than Yes leaves both the stored list and
        // the bar untouched.
        if (msgBox(QStringLiteral("Radera sparade filnamn"),
                   QStringLiteral("Vill du radera alla filnamn (ej filerna) som är sparade under Arkiv-menyn?"),
                   MsgIcon::Question, MsgButtons::YesNo, Answer::No) != Answer::Yes)
            return;
        // The stored section is removed first, then the RecentFiles band is emptied so that the
        // visible list matches. Without a bar or that band, only the stored part is cleared.
        Services::settings().removeSection(QStringLiteral("Recent Files"));
        if (CommandBar *bar = mainBar())
            if (CommandBand *recent = bar->band(QStringLiteral("RecentFiles")))
                recent->removeAllTools();
    });
    Dispatcher::registerCommand(QStringLiteral("ÖppnaHjälpfil"), [](CommandTool *) { ShowHelpContents(); });
    Dispatcher::registerCommand(QStringLiteral("HowToUseHelp"), [](CommandTool *) { ShowHelpOnHelp(); });
    // Help-file topics by their index keywords.
    const QList<std::pair<const char *, const char *>> topics{
        {"HTML-Verkstad", "HTML-Verkstan för mer kunskaper"},
        {"HtmlKoder", "Html koder"},
        {"HelpSetup", "Inställningsmenyn"},
        {"News", "Nyheter i denna version"},
        {"HelpUse", "Hur använder man Orbelune"},
        {"WhatAnt", "Egna anteckningar"},
    };
    // Each keyword is turned from UTF-8 into a QString once and captured by value, so every lambda
    // owns its own key. The keywords hold non-ASCII letters, which is why UTF-8 is used.
    for (const auto &[tool, keyword] : topics) {
        const QString key = QString::fromUtf8(keyword);
        Dispatcher::registerCommand(QString::fromUtf8(tool), [key](CommandTool *) { ShowHelpKey(key); });
    }
    Dispatcher::registerCommand(QStringLiteral("Filmklipp"), [](CommandTool *) { StartFilmClips(); });
    Dispatcher::registerCommand(QStringLiteral("Dalvire"), [](CommandTool *) { StartSiteViewer(); });
    Dispatcher::registerCommand(QStringLiteral("VisaStartmeny"), [](CommandTool *) {
        // Stores "1" so that the start menu shows again; per the confirmation, it takes effect
        // only at the next start.
        Services::settings().set(QStringLiteral("Default"), QStringLiteral("ShowStartMenu"), QStringLiteral("1"));
        confirmDone(QStringLiteral("Nästa gång du startar programmet så kommer startmenyn med snabbval att visas igen..."));
    });
    Dispatcher::registerCommand(QStringLiteral("ChkDefWebbrowser"), [](CommandTool *) {
        // Clears the setting to an empty text; per the confirmation, the default browser is
        // checked again from the next start.
        Services::settings().set(QStringLiteral("Default"), QStringLiteral("ChkDefBrowser"), QString());
        confirmDone(QStringLiteral("Standard-webläsare kontrolleras f.o.m nästa uppstart av detta program."));
    });
    // The bar's own customise dialog.
    Dispatcher::registerCommand(QStringLiteral("Ändra menyer"), [](CommandTool *) {
        CommandBar *bar = mainBar();
        if (!bar)
            return;
        // The bar is refreshed after customising so that it shows the changes made in the dialog.
        bar->customize();
        bar->refresh();
    });
}
