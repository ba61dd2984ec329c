/*
 * Defines dialogHooks(), through which the element dialogs reach the picture windows' hooks.
 */
#include "dialogs/DialogHooks.h"

#include "core/base/DefineHooks.h"

DEFINE_HOOKS(DialogHooks, dialogHooks)
