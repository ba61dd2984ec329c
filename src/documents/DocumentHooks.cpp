/*
 * Defines documentHooks(), declared in the header, through the DEFINE_HOOKS macro.
 */
#include "documents/DocumentHooks.h"

#include "core/base/DefineHooks.h"

DEFINE_HOOKS(DocumentHooks, documentHooks)
