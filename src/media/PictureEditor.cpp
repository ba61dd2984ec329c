/*
 * Starts the picture editor named by the PhotoEdit setting, or hands the picture to the desktop's
 * own program when the setting is empty. Any failure is reported and opens the settings dialog on
 * the picture-editor page.
 */
#include "media/PictureEditor.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QUrl>

#include "core/base/Helpers.h"
#include "core/base/ModalRequest.h"
#include "core/base/Preferences.h"
#include "core/settings/GlobSetup.h"
#include "platform/Services.h"

namespace {

// The settings page index, used both to open that page and to name the way to it in messages.
constexpr int PictureEditorPage = 8;

void showEditorSettings()
{
    GlobSetup *dlg = GlobSetup::instance();
    dlg->showBox(PictureEditorPage);
    // What the user types next is the editor's path.
    dlg->PhotoEdit->setFocus();
    // Asked from the picture dialog the code wizard waits for, the settings
    // must stand over that dialog to be reached at all.
    showOverModalDialog(dlg);
    QCoreApplication::processEvents();
}

} // namespace

EditorRun RunPictureEditor(const QString &picturePath)
{
    // Trimmed, so a setting of only blanks counts as empty and the desktop opener is used.
    const QString editor = Services::settings().get(defaultSection(), QStringLiteral("PhotoEdit")).trimmed();
    if (editor.isEmpty()) {
        // Returns Opened without waiting; the callback runs only if the desktop has no program for
        // the file.
        Services::launcher().openUrl(QUrl::fromLocalFile(picturePath), [] {
            msgBox(QStringLiteral("Program saknas"),
                   QStringLiteral("Program att redigera bilder med ej konfigurerat! Se \"")
                       + GlobSetup::wayToPage(PictureEditorPage) + QStringLiteral("\"..."),
                   MsgIcon::Exclamation);
            showEditorSettings();
        });
        return EditorRun::Opened;
    }
    // A missing program file fails before RunAndWait is tried; a false from RunAndWait takes the
    // same path.
    if (!QFileInfo(editor).isFile() || !RunAndWait(editor, {picturePath})) {
        msgBox(QStringLiteral("Program saknas"),
               QStringLiteral("Programmet ") + editor
                   + QStringLiteral(" för att redigera bilder med saknas på angiven plats på hårddisken! Se \"")
                   + GlobSetup::wayToPage(PictureEditorPage) + QStringLiteral("\"..."),
               MsgIcon::Exclamation);
        showEditorSettings();
        return EditorRun::Failed;
    }
    return EditorRun::Waited;
}
