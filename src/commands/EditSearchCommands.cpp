// Search commands of the command bar.

#include "commands/Dispatcher.h"
#include "core/base/AppState.h"
#include "documents/FindReplace.h"

namespace {

const CommandRegistration regFind(QStringLiteral("Sök"), [](CommandTool *) { ShowFindDialog(); });

const CommandRegistration regFindNext(QStringLiteral("SökIgen"), [](CommandTool *) {
    if (state().SearchText.isEmpty())
        ShowFindDialog();
    else
        FindNextText();
});

const CommandRegistration regReplace(QStringLiteral("SökErsätt"), [](CommandTool *) {
    frmFindRepl *dlg = frmFindRepl::instance();
    dlg->show();
    dlg->raise();
});

} // namespace
