#include "media/MediaHooks.h"

MediaHooks &mediaHooks()
{
    static MediaHooks hooks;
    return hooks;
}

namespace {
// Made at load, so the check of what registration installed sees every hook.
[[maybe_unused]] const bool s_made = (mediaHooks(), true);
} // namespace
