/*
 * Provides sidePanelHooks(), declared in its header, through the shared DEFINE_HOOKS macro.
 */
#include "sidepanel/SidePanelHooks.h"

#include "core/base/DefineHooks.h"

DEFINE_HOOKS(SidePanelHooks, sidePanelHooks)
