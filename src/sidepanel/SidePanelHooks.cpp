#include "sidepanel/SidePanelHooks.h"

SidePanelHooks &sidePanelHooks()
{
    static SidePanelHooks hooks;
    return hooks;
}

namespace {
// Made at load, so the check of what registration installed sees every hook.
[[maybe_unused]] const bool s_made = (sidePanelHooks(), true);
} // namespace
