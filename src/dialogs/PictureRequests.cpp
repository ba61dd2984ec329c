#include "dialogs/PictureRequests.h"

#include "core/base/AppState.h"

namespace PictureRequests {

namespace {

struct Hooks {
    Picker picker;
    Picker backgroundPicker;
    PictureDialog pictureDialog;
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
    st.ChosenFile.clear();
    if (hooks().backgroundPicker)
        hooks().backgroundPicker();
}

void showPictureDialog(const QString &pattern, bool allowImageMap)
{
    if (hooks().pictureDialog)
        hooks().pictureDialog(pattern, allowImageMap);
}

} // namespace PictureRequests
