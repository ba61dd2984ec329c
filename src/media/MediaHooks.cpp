/*
 * Provides mediaHooks() and its MediaHooks object by way of DEFINE_HOOKS.
 */
#include "media/MediaHooks.h"

#include "core/base/DefineHooks.h"

DEFINE_HOOKS(MediaHooks, mediaHooks)
