#pragma once
#include <QString>
#include <functional>

// How the element dialogs and the side panel reach the picture windows
// (src/media): the modal picture picker, the background-picture chooser, the
// picture dialog answering a table cell or the code wizard, and the photo
// album. The picture windows hand their own functions in here when they
// register their commands at start-up.
namespace PictureRequests {

// The modal picture picker. On a choice ChosenPath holds the picture's
// folder (ending with "/") and ChosenFile its file name; otherwise
// ChosenPath is empty.
using Picker = std::function<void()>;
// The picture dialog shown without blocking, its file list on pattern
// ("*.jpg", "*.gif"); allowImageMap false disables its image-map button.
// While TableRequest is set its insert puts the IMG tag into the table
// dialog's current cell (Tablebox::setCurrentCellText).
using PictureDialog = std::function<void(const QString &pattern, bool allowImageMap)>;
// The photo album of a folder, shown without blocking.
using Album = std::function<void(const QString &folder)>;

void setPicker(Picker picker);
void setBackgroundPicker(Picker picker);
void setPictureDialog(PictureDialog dialog);
void setWizardPicker(Picker picker);
void setPictureDialogCloser(std::function<void()> closer);
void setAlbum(Album album);

// GetPicture: ChosenPath and ChosenFile as above.
void pickPicture();
// ChooseBackgroundPicture: empties ChosenPath and ChosenFile, then the picker
// in the background-pictures folder.
void chooseBackgroundPicture();
void showPictureDialog(const QString &pattern, bool allowImageMap);
// The picture dialog as the code wizard's picker, shown modally: a picture's
// name is all it gives, from the GIF and JPEG files, into the wizard's
// current row.
void pickPictureForWizard();
// The picture dialog unloaded when it is there (an image map has been written
// for its picture).
void closePictureDialog();
void showAlbum(const QString &folder);

} // namespace PictureRequests
