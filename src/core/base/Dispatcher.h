#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class CommandTool;

// Commands are found by the clicked tool's name, exactly as written (case and
// blanks count). Each unit has a registration function for its own handlers;
// registerAllCommands() (RegisterAll.h) calls them all.
using CommandHandler = std::function<void(CommandTool *tool)>;

namespace Dispatcher {
void registerCommand(const QString &name, CommandHandler handler);
bool hasCommand(const QString &name);
// Runs the command of the tool's name; false when no command has that name.
// A command that fails is reported to the user and the program goes on.
bool dispatch(CommandTool *tool);
// The handler registered under the name (empty when none); tests put it back
// after replacing it.
CommandHandler handler(const QString &name);
void unregisterCommand(const QString &name);
QStringList commandNames();

// Picks in the combo tools of the bar (font templates, sizes and faces),
// found by the combo tool's name in the same exact way.
void registerComboHandler(const QString &name, CommandHandler handler);
bool dispatchCombo(CommandTool *tool);
}

// The what-is-this help mode: while it is on, the next click on a tool (or on
// another part of the main window that takes part) only shows the help for
// what was clicked. The mouse pointer is the what's-this arrow meanwhile.
namespace WhatsThis {
bool isOn();
void start();
// Back to normal; the pointer too.
void end();
}
