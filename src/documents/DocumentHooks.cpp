#include "documents/DocumentHooks.h"

DocumentHooks &documentHooks()
{
    static DocumentHooks hooks;
    return hooks;
}

namespace {
// Made at load, so the check of what registration installed sees every hook.
[[maybe_unused]] const bool s_made = (documentHooks(), true);
} // namespace
