#pragma once
#include <QString>
#include <functional>

class CommandTool;

// Commands are found by the clicked tool's name, exactly as written (case and
// blanks count). Each unit registers its own handlers, so a new command never
// needs a change here.
using CommandHandler = std::function<void(CommandTool *tool)>;

namespace Dispatcher {
void registerCommand(const QString &name, CommandHandler handler);
bool hasCommand(const QString &name);
// Runs the command of the tool's name; false when no command has that name.
bool dispatch(CommandTool *tool);
}

// Registers a handler when the library loads:
//   static CommandRegistration reg(u"Sök", [](CommandTool *) { ShowFindDialog(); });
struct CommandRegistration {
    CommandRegistration(const QString &name, CommandHandler handler) { Dispatcher::registerCommand(name, std::move(handler)); }
};
