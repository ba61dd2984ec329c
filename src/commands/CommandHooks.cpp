#include "commands/CommandHooks.h"

CommandHooks &commandHooks()
{
    static CommandHooks hooks;
    return hooks;
}
