/*
 * Holds one table mapping a command name to its handler; registerCommand adds or replaces an
 * entry, and dispatch looks up the tool's name and runs the matching handler.
 */
#include "Dispatcher.h"

#include <QHash>

#include "platform/CommandBar.h"

namespace {
QHash<QString, CommandHandler> &table()
{
    static QHash<QString, CommandHandler> t;
    return t;
}
} // namespace

namespace Dispatcher {

void registerCommand(const QString &name, CommandHandler handler)
{
    // A second registration under the same name replaces the first.
    table().insert(name, std::move(handler));
}

bool hasCommand(const QString &name)
{
    return table().contains(name);
}

bool dispatch(CommandTool *tool)
{
    if (!tool)
        return false;
    const auto it = table().constFind(tool->name());
    if (it == table().constEnd())
        return false;
    it.value()(tool);
    return true;
}

} // namespace Dispatcher
