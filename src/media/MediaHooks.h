#pragma once
#include <QString>
#include <optional>

#include "core/base/Hooks.h"

class QWidget;

// What the link dialog answers for a picture button.
struct PictureButtonLink {
    QString address;
    QString extras;   // the link's extra attributes, with a leading blank
};

// What the picture windows ask of the element dialogs beside them
// (src/dialogs), which they may not include. Each answering unit installs
// its part when it registers its commands.
struct MediaHooks {
    // The link dialog asked for a picture button's address: shown modally
    // over owner; the address typed with the link's extra attributes, or
    // nothing when the user closed it. The link dialog closes itself
    // afterwards.
    Hook<std::optional<PictureButtonLink>(QWidget *owner)> askPictureButtonAddress{
        "MediaHooks::askPictureButtonAddress"};
    // The image-map editor, shown without blocking for a picture (full path;
    // empty opens it without one). fromAlbum: the photo list chose it, else
    // the picture picker.
    Hook<void(const QString &picturePath, bool fromAlbum)> showMapEditor{"MediaHooks::showMapEditor"};
    // Whether the table dialog is there and waits for a link or picture for
    // its current cell; it waits from its first cell request until it closes.
    Hook<bool()> tableWaitsForCell{"MediaHooks::tableWaitsForCell"};
    // A picture's tag or reference written into the current cell of the
    // table dialog's grid (while tableWaitsForCell) or of the code wizard's
    // attribute grid (Fotolista::showForCodeWizard); nothing when that
    // window is not there.
    Hook<void(const QString &text)> writeTableCell{"MediaHooks::writeTableCell"};
    Hook<void(const QString &text)> writeCodeWizardCell{"MediaHooks::writeCodeWizardCell"};
};

MediaHooks &mediaHooks();
