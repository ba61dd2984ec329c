/*
 * Defines commandHooks() through the DEFINE_HOOKS macro.
 */
#include "commands/CommandHooks.h"

#include "core/base/DefineHooks.h"

DEFINE_HOOKS(CommandHooks, commandHooks)
