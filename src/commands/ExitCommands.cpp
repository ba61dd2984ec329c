// Ending the program and printing from the command bar.

#include <QApplication>

#include "commands/BarCommands.h"
#include "commands/Dispatcher.h"
#include "core/base/AppState.h"
#include "core/shell/Shell.h"
#include "core/pickers/Pickers.h"
#include "sitetools/Printing.h"

void registerExitCommands()
{
    Dispatcher::registerCommand(QStringLiteral("end"), [](CommandTool *) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        state().ChosenPath.clear();
        state().ActivateEnabled = false;
        Colorpalett::unload();
        // The normal shut-down: every document asks about its changes first.
        QWidget *main = mainWindow();
        const bool closed = main ? main->close() : true;
        QApplication::restoreOverrideCursor();
        if (!closed) {
            // A document the user chose to keep keeps the program running, and windows are
            // activated as before.
            state().ActivateEnabled = true;
        }
    });
    Dispatcher::registerCommand(QStringLiteral("Print"), [](CommandTool *) { PrintDocument(); });
}
