#pragma once
#include <QString>

#include "core/base/Hooks.h"

// What the side panel's pages ask of the picture windows (src/media) and the
// element dialogs (src/dialogs) beside them, which they may not include. Each
// of those rooms installs its part when it registers its commands.
struct SidePanelHooks {
    // The photo album of a folder, shown without blocking (media).
    Hook<void(const QString &folder)> showAlbum{"SidePanelHooks::showAlbum"};
    // The file page's picture made a link: the link dialog asks for the
    // address, then the picture (fileName in folder, copied beside the
    // document) goes in as a link at the active document's caret; nothing
    // when the dialog is closed (dialogs).
    Hook<void(const QString &folder, const QString &fileName)> insertPictureLink{"SidePanelHooks::insertPictureLink"};
    // The code wizard, shown without blocking (dialogs).
    Hook<void()> showCodeWizard{"SidePanelHooks::showCodeWizard"};
};

SidePanelHooks &sidePanelHooks();
