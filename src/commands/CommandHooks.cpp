#include "commands/CommandHooks.h"

CommandHooks &commandHooks()
{
    static CommandHooks hooks;
    return hooks;
}

namespace {
// Made at load, so the check of what registration installed sees every hook.
[[maybe_unused]] const bool s_made = (commandHooks(), true);
} // namespace
