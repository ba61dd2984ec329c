#include "dialogs/DialogHooks.h"

DialogHooks &dialogHooks()
{
    static DialogHooks hooks;
    return hooks;
}

namespace {
// Made at load, so the check of what registration installed sees every hook.
[[maybe_unused]] const bool s_made = (dialogHooks(), true);
} // namespace
