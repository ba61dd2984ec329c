#pragma once
#include <QString>

#include "core/base/Hooks.h"

// What the commands of this room ask of the rooms above it: the main window
// closed, the side panel shown or hidden, a dialog shown, a site tool run. Each room that answers
// installs its part when its own commands are registered, so nothing here
// includes it.
struct CommandHooks {
    // The main window's close, which ends the program: false when a document
    // the user chose to keep held it open.
    Hook<bool()> closeMainWindow{"CommandHooks::closeMainWindow"};
    // The side panel: the page for dragging tags, the panel hidden when the
    // last document has closed.
    Hook<void()> showDragMenuPage{"CommandHooks::showDragMenuPage"};
    Hook<void()> hideSidePanel{"CommandHooks::hideSidePanel"};
    // The page colours dialog asked modally for the colours of a new page
    // (it follows the active document's colours through DocumentEvents).
    Hook<void()> askPageColors{"CommandHooks::askPageColors"};
    // The link dialog (modal) and the mail-link dialog (not blocking).
    Hook<void()> showLinkDialog{"CommandHooks::showLinkDialog"};
    Hook<void()> showMailLinkDialog{"CommandHooks::showMailLinkDialog"};
    // The broken-link check on a document's text.
    Hook<void(const QString &text, const QString &caption)> checkBrokenLinks{"CommandHooks::checkBrokenLinks"};
};

CommandHooks &commandHooks();
