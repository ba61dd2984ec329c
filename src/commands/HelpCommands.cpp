// Help, settings and information commands of the command bar, and the
// settings commands that reach the recent files and the bar itself.

#include <QCoreApplication>

#include "commands/Dispatcher.h"
#include "core/settings/GlobSetup.h"
#include "core/help/Help.h"
#include "core/shell/MDIForm1.h"
#include "core/settings/Setup.h"
#include "documents/RecentFiles.h"
#include "platform/CommandBar.h"
#include "platform/Prompts.h"
#include "platform/Services.h"

namespace {

void startWhatIsThis(CommandTool *)
{
    MDIForm1::instance()->StartBallongHelp();
}

const CommandRegistration regWhatIsThis(QStringLiteral("Hjälp om knappar"), startWhatIsThis);
const CommandRegistration regHelpAbout(QStringLiteral("HelpAbout"), startWhatIsThis);

const CommandRegistration regSettings(QStringLiteral("Inställningar"), [](CommandTool *) {
    GlobSetup *dlg = GlobSetup::instance();
    dlg->show();
    dlg->raise();
    QCoreApplication::processEvents();
});

const CommandRegistration regEditMenuButtons(QStringLiteral("EditMenuButtons"), [](CommandTool *) {
    GlobSetup *dlg = GlobSetup::instance();
    dlg->show();
    dlg->raise();
    dlg->showBox(12);
    dlg->SetupMenuBox();
});

const CommandRegistration regDefaultSetup(QStringLiteral("DoDefaultSetup"), [](CommandTool *) { ResetToDefaultSetup(); });

const CommandRegistration regTips(QStringLiteral("Tips och trix"), [](CommandTool *) { ShowTipsHelp(); });

const CommandRegistration regPrintDoc(QStringLiteral("Skriv ut"), [](CommandTool *) { PrintDocument(); });

const CommandRegistration regForgetRecent(QStringLiteral("RaderaMRU"), [](CommandTool *) {
    if (msgBox(QStringLiteral("Radera sparade filnamn"),
               QStringLiteral("Vill du radera alla filnamn (ej filerna) som är sparade under Arkiv-menyn?"),
               MsgIcon::Question, MsgButtons::YesNo, Answer::No) != Answer::Yes)
        return;
    Services::settings().removeSection(QStringLiteral("Recent Files"));
    if (MDIForm1 *w = MDIForm1::existing())
        if (w->barMain)
            if (CommandBand *recent = w->barMain->band(QStringLiteral("RecentFiles")))
                recent->removeAllTools();
});

// The bar's own customise dialog.
const CommandRegistration regCustomize(QStringLiteral("Ändra menyer"), [](CommandTool *) {
    MDIForm1 *w = MDIForm1::existing();
    if (!w || !w->barMain)
        return;
    w->barMain->customize();
    w->barMain->refresh();
});

} // namespace
