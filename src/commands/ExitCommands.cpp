// Ending the program and printing from the command bar.

#include "commands/Dispatcher.h"
#include "core/base/AppState.h"
#include "core/shell/MDIForm1.h"
#include "core/pickers/Pickers.h"
#include "documents/RecentFiles.h"
#include "platform/BusyCursor.h"

namespace {

const CommandRegistration regEnd(QStringLiteral("end"), [](CommandTool *) {
    BusyCursor busy;
    state().ChosenPath.clear();
    state().ActivateEnabled = false;
    Colorpalett::unload();
    // The normal shut-down: every document asks about its changes first.
    MDIForm1 *main = MDIForm1::existing();
    const bool closed = main ? main->close() : true;
    busy.end();
    if (!closed) {
        // A document the user chose to keep keeps the program running, and windows are
        // activated as before.
        state().ActivateEnabled = true;
    }
});

const CommandRegistration regPrint(QStringLiteral("Print"), [](CommandTool *) { PrintDocument(); });

} // namespace
