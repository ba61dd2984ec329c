#pragma once
#include <QString>
#include <functional>
#include <optional>

class QWidget;

// Where the picture windows and the side panel meet the element dialogs,
// which they may not include. Each dialog installs its hook when it registers
// its commands at start-up.
namespace PictureSeams {

// The link dialog asked for a picture button's address: shown modally over
// owner; the address typed, or nothing when the user closed it. The link dialog leaves the
// extra attributes in state().LinkExtras and closes itself afterwards.
using AskAddress = std::function<std::optional<QString>(QWidget *owner)>;
void setAskPictureButtonAddress(AskAddress hook);
std::optional<QString> askPictureButtonAddress(QWidget *owner);

// The image-map editor, shown without blocking for a picture (full path;
// empty opens it without one). fromAlbum: the photo list chose it, else the
// picture picker.
using ShowMapEditor = std::function<void(const QString &picturePath, bool fromAlbum)>;
void setShowMapEditor(ShowMapEditor hook);
void showMapEditor(const QString &picturePath, bool fromAlbum);

// A picture's tag or reference written into the current cell of the table
// dialog's grid (state().TableRequest true) or the code wizard's attribute
// grid (Fotolista::showForCodeWizard). False when no such grid is there.
using WriteCell = std::function<void(const QString &text)>;
void setTableCellWriter(WriteCell hook);
void setCodeWizardCellWriter(WriteCell hook);
bool writeTableCell(const QString &text);
bool writeCodeWizardCell(const QString &text);

// The overview of the pictures a saved document uses ("Granska bilder"),
// given the document's full path.
using ShowOverview = std::function<void(const QString &documentPath)>;
void setShowPictureOverview(ShowOverview hook);
void showPictureOverview(const QString &documentPath);

// The file page's picture made a link: the link dialog asks for the address,
// then the picture (fileName in folder, copied beside the document) goes in
// as a link at the active document's caret. Nothing when it is closed.
using InsertPictureLink = std::function<void(const QString &folder, const QString &fileName)>;
void setInsertPictureLink(InsertPictureLink hook);
void insertPictureLink(const QString &folder, const QString &fileName);

// The code wizard, shown without blocking.
using ShowWindow = std::function<void()>;
void setShowCodeWizard(ShowWindow hook);
void showCodeWizard();

// Back to nothing installed (tests).
void reset();

} // namespace PictureSeams
