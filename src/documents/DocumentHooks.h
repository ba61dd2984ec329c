#pragma once
#include "core/base/Hooks.h"

// What the documents ask of the dialogs above them (src/dialogs), which they
// may not include: the attribute dialog the editor opens for the tag under a
// right click. The dialogs install it when their commands are registered.
struct DocumentHooks {
    // Opens the attribute dialog for the tag text selected in the active
    // editor.
    Hook<void()> showAttributeDialog{"DocumentHooks::showAttributeDialog"};
    // Closes the attribute dialog when it is open.
    Hook<void()> closeAttributeDialog{"DocumentHooks::closeAttributeDialog"};
};

DocumentHooks &documentHooks();
