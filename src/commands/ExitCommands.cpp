// Ending the program from the command bar.

#include "commands/BarCommands.h"
#include "commands/CommandHooks.h"
#include "core/base/Dispatcher.h"
#include "core/base/AppState.h"
#include "core/base/MainWindow.h"
#include "documents/Documents.h"
#include "core/pickers/Pickers.h"
#include "platform/BusyCursor.h"

#include <QWidget>

void registerExitCommands()
{
    Dispatcher::registerCommand(QStringLiteral("end"), [](CommandTool *) {
        BusyCursor busy;
        state().ChosenPath.clear();
        // A document the user chose to keep keeps the program running; the
        // window then left in front is activated when the quiet goes, as
        // though the user had come to it.
        const QuietActivation quiet;
        Colorpalett::unload();
        // The normal shut-down: every document asks about its changes first.
        if (mainWindow())
            commandHooks().closeMainWindow();
        busy.end();
    });
}
