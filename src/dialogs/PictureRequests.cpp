/*
 * Holds callbacks that the window layer installs with the set functions, and the request functions
 * run them when they are set and do nothing otherwise. All hooks live in one function-local
 * static, made on first use and shared by every caller. The pickers report through the app state,
 * and the request functions clear those fields first, so a caller reads the result there
 * afterwards.
 */
#include "dialogs/PictureRequests.h"

#include "core/base/AppState.h"

namespace PictureRequests {

namespace {

struct Hooks {
    Picker picker;
    Picker backgroundPicker;
    PictureDialog pictureDialog;
    Picker wizardPicker;
    std::function<void()> closer;
    Album album;
};

Hooks &hooks()
{
    static Hooks h;
    return h;
}

} // namespace

void setPicker(Picker picker)
{
    hooks().picker = std::move(picker);
}

void setBackgroundPicker(Picker picker)
{
    hooks().backgroundPicker = std::move(picker);
}

void setPictureDialog(PictureDialog dialog)
{
    hooks().pictureDialog = std::move(dialog);
}

void setWizardPicker(Picker picker)
{
    hooks().wizardPicker = std::move(picker);
}

void setPictureDialogCloser(std::function<void()> closer)
{
    hooks().closer = std::move(closer);
}

void setAlbum(Album album)
{
    hooks().album = std::move(album);
}

void pickPicture()
{
    // A picker that is not there chooses nothing: no earlier result is taken for a choice.
    state().ChosenPath.clear();
    if (hooks().picker)
        hooks().picker();
}

void chooseBackgroundPicture()
{
    AppState &st = state();
    st.ChosenPath.clear();
    // Both fields are cleared so that a missing or cancelled background picker leaves nothing to
    // take for a choice.
    st.ChosenFile.clear();
    if (hooks().backgroundPicker)
        hooks().backgroundPicker();
}

void showPictureDialog(const QString &pattern, bool allowImageMap)
{
    if (hooks().pictureDialog)
        hooks().pictureDialog(pattern, allowImageMap);
}

void pickPictureForWizard()
{
    if (hooks().wizardPicker)
        hooks().wizardPicker();
}

void closePictureDialog()
{
    if (hooks().closer)
        hooks().closer();
}

void showAlbum(const QString &folder)
{
    if (hooks().album)
        hooks().album(folder);
}

} // namespace PictureRequests
