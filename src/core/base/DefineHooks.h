#pragma once
#include "core/base/Hooks.h"

// Defines a hooks struct's accessor in the asking room's source. The struct
// is made when the program loads, so the check after registration sees every
// hook of it, asked yet or not.
#define DEFINE_HOOKS(Struct, accessor)                                         \
    Struct &accessor()                                                         \
    {                                                                          \
        static Struct hooks;                                                   \
        return hooks;                                                          \
    }                                                                          \
    namespace {                                                                \
    [[maybe_unused]] const bool accessor##MadeAtLoad = (accessor(), true);     \
    }
