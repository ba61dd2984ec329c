// Help, settings and information commands of the command bar, and the
// settings commands that reach the recent files and the bar itself.

#include <QCoreApplication>

#include "commands/BarCommands.h"
#include "commands/Dispatcher.h"
#include "core/settings/GlobSetup.h"
#include "core/help/Help.h"
#include "core/shell/MDIForm1.h"
#include "core/shell/Shell.h"
#include "core/settings/Setup.h"
#include "platform/CommandBar.h"
#include "platform/Prompts.h"
#include "platform/Services.h"
#include "sitetools/Printing.h"

namespace {

void startWhatIsThis(CommandTool *)
{
    MDIForm1::instance()->StartBallongHelp();
}

} // namespace

void registerHelpCommands()
{
    Dispatcher::registerCommand(QStringLiteral("Hjälp om knappar"), startWhatIsThis);
    Dispatcher::registerCommand(QStringLiteral("HelpAbout"), startWhatIsThis);
    Dispatcher::registerCommand(QStringLiteral("Inställningar"), [](CommandTool *) {
        GlobSetup *dlg = GlobSetup::instance();
        dlg->show();
        dlg->raise();
        QCoreApplication::processEvents();
    });
    Dispatcher::registerCommand(QStringLiteral("EditMenuButtons"), [](CommandTool *) {
        GlobSetup *dlg = GlobSetup::instance();
        dlg->show();
        dlg->raise();
        dlg->showBox(12);
        dlg->SetupMenuBox();
    });
    Dispatcher::registerCommand(QStringLiteral("DoDefaultSetup"), [](CommandTool *) { ResetToDefaultSetup(); });
    Dispatcher::registerCommand(QStringLiteral("Tips och trix"), [](CommandTool *) { ShowTipsHelp(); });
    Dispatcher::registerCommand(QStringLiteral("Skriv ut"), [](CommandTool *) { PrintDocument(); });
    Dispatcher::registerCommand(QStringLiteral("RaderaMRU"), [](CommandTool *) {
        if (msgBox(QStringLiteral("Radera sparade filnamn"),
                   QStringLiteral("Vill du radera alla filnamn (ej filerna) som är sparade under Arkiv-menyn?"),
                   MsgIcon::Question, MsgButtons::YesNo, Answer::No) != Answer::Yes)
            return;
        Services::settings().removeSection(QStringLiteral("Recent Files"));
        if (CommandBar *bar = mainBar())
            if (CommandBand *recent = bar->band(QStringLiteral("RecentFiles")))
                recent->removeAllTools();
    });
    // The bar's own customise dialog.
    Dispatcher::registerCommand(QStringLiteral("Ändra menyer"), [](CommandTool *) {
        CommandBar *bar = mainBar();
        if (!bar)
            return;
        bar->customize();
        bar->refresh();
    });
}
