/*
 * One function-local static holds the state; reset() overwrites it with default values.
 */
#include "core/base/AppState.h"

AppState &AppState::get()
{
    static AppState s;
    return s;
}

void AppState::reset()
{
    get() = AppState();
}
