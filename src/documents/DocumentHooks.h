#pragma once
#include "core/base/Hooks.h"

#include <QString>

class Form1;

// What the documents ask of the rooms above them, which they may not
// include: the attribute dialog the editor opens for the tag under a right
// click (the dialogs install it when their commands are registered), and
// the addresses of a page saved into another folder (the commands).
struct DocumentHooks {
    // Opens the attribute dialog for the tag text selected in the active
    // editor.
    Hook<void()> showAttributeDialog{"DocumentHooks::showAttributeDialog"};
    // Closes the attribute dialog when it is open.
    Hook<void()> closeAttributeDialog{"DocumentHooks::closeAttributeDialog"};
    // Before the document is written into the folder to: carries its
    // addresses, written for the folder from, over to that folder as one
    // undo step (nothing when the two are one folder). True when its text
    // changed.
    Hook<bool(Form1 *document, const QString &from, const QString &to)> carryAddresses{
        "DocumentHooks::carryAddresses"};
};

DocumentHooks &documentHooks();
