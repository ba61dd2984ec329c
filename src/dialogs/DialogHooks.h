#pragma once
#include <QString>

#include "core/base/Hooks.h"

// What the element dialogs ask of the picture windows beside them
// (src/media), which they may not include. The picture windows install these
// when they register their commands.
struct DialogHooks {
    // The modal picture picker. On a choice state().ChosenPath holds the
    // picture's folder (ending with "/") and ChosenFile its file name;
    // otherwise it leaves them as they were, so the asker empties ChosenPath
    // first.
    Hook<void()> pickPicture{"DialogHooks::pickPicture"};
    // The picker in the background-pictures folder, with ChosenPath and
    // ChosenFile as above (the asker empties both first).
    Hook<void()> chooseBackgroundPicture{"DialogHooks::chooseBackgroundPicture"};
    // The picture dialog shown without blocking, its file list on pattern
    // ("*.jpg", "*.gif"); allowImageMap false disables its image-map button.
    // While the table dialog waits for a cell (Tablebox::waitsForCell) its
    // insert puts the IMG tag into that dialog's current cell.
    Hook<void(const QString &pattern, bool allowImageMap)> showPictureDialog{"DialogHooks::showPictureDialog"};
    // The picture dialog as the code wizard's picker, shown modally: a
    // picture's name is all it gives, from the GIF and JPEG files, into the
    // wizard's current row.
    Hook<void()> pickPictureForWizard{"DialogHooks::pickPictureForWizard"};
    // The picture dialog unloaded when it is there (an image map has been
    // written for its picture).
    Hook<void()> closePictureDialog{"DialogHooks::closePictureDialog"};
};

DialogHooks &dialogHooks();
