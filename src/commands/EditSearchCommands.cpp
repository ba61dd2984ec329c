// Search commands of the command bar.

#include "commands/BarCommands.h"
#include "core/base/Dispatcher.h"
#include "core/base/AppState.h"
#include "documents/FindReplace.h"

void registerEditSearchCommands()
{
    Dispatcher::registerCommand(QStringLiteral("Sök"), [](CommandTool *) { ShowFindDialog(); });
    Dispatcher::registerCommand(QStringLiteral("SökIgen"), [](CommandTool *) {
        // With no earlier search text there is nothing to find again, so the find dialog opens
        // instead.
        if (state().SearchText.isEmpty())
            ShowFindDialog();
        else
            FindNextText();
    });
    Dispatcher::registerCommand(QStringLiteral("SökErsätt"), [](CommandTool *) {
        // The dialog returned by instance() is shown and raised, which brings it to the front if
        // it was already open.
        frmFindRepl *dlg = frmFindRepl::instance();
        dlg->show();
        dlg->raise();
    });
}
