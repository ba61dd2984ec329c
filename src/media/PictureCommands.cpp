/*
 * Wires the picture tools into the program. The dialog and side-panel hooks get calls into the
 * picture windows, and the command-bar commands are registered under their Swedish names. The
 * background-picture flow shares state with the modal picker: ChooseBackgroundPicture clears
 * state().ChosenPath and ChosenFile, the picker fills them, and InsertBackgroundPicture reads them
 * afterwards. The clearing must come before the picker shows, or a cancel would reuse an earlier
 * choice.
 */
#include "media/PictureCommands.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>

#include "core/base/Dispatcher.h"
#include "core/base/AppState.h"
#include "core/base/Helpers.h"
#include "core/info/CopyToWorkDir.h"
#include "dialogs/DialogHooks.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "media/FileSelectBox.h"
#include "media/Fotolista.h"
#include "media/GetPicture.h"
#include "media/MediaHooks.h"
#include "media/SoundCommands.h"
#include "sidepanel/SidePanelHooks.h"
#include "media/Thumbnails.h"
#include "platform/AppPaths.h"
#include "platform/Prompts.h"
#include "platform/Services.h"

void ChooseBackgroundPicture()
{
    GetPicture *picker = GetPicture::instance();
    picker->setWindowTitle(QStringLiteral("Välj bild att använda som bakgrundsbild"));
    AppState &st = state();
    st.ChosenPath.clear();
    st.ChosenFile.clear();
    const QString folder = AppPaths::path(QStringLiteral("bilder/bakgrundsbilder"));
    // Only an existing folder is pointed at.
    if (QFileInfo(folder).isDir())
        picker->pointAt(folder);
    // Blocks until the picker closes, so the state read by the caller is final.
    GetPicture::showModal();
}

void InsertBackgroundPicture()
{
    ChooseBackgroundPicture();
    AppState &st = state();
    // Either field empty means the picker was closed without a choice.
    if (st.ChosenPath.isEmpty() || st.ChosenFile.isEmpty())
        return;
    const QString name = st.ChosenFile;
    const QString path = joinPath(st.ChosenPath, name);
    // The copy is made before the size check; the size is read from the original file, and the
    // copy's name is what goes on.
    const QString written = CopyToWorkDir(st.ChosenPath, name);
    // A 20,000-byte limit: a 25,000-byte picture warns but is still used.
    if (QFileInfo(path).size() > 20000)
        msgBox(QStringLiteral("Varning"),
               QStringLiteral("Bilden som du tänker använda som bakgrundsbild är större än 20 Kb, detta medför att det "
                              "kan ta ganska lång tid att läsa in den färdiga hemsidan via internet..."),
               MsgIcon::Exclamation);
    Fotolista::SearchColorLine(written);
}

void registerPictureCommands()
{
    // The element dialogs and the side panel ask for pictures; these windows answer.
    DialogHooks &dialogs = dialogHooks();
    dialogs.pickPicture = [] { GetPicture::showModal(); };
    dialogs.chooseBackgroundPicture = [] { ChooseBackgroundPicture(); };
    dialogs.showPictureDialog = [](const QString &pattern, bool allowImageMap) {
        // Only a request that has no use for an image map turns the button off;
        // the others leave it as the open dialog has it.
        if (!allowImageMap)
            Fotolista::instance()->SSCommand1->setEnabled(false);
        Fotolista::showWithPattern(pattern);
    };
    dialogs.pickPictureForWizard = [] { Fotolista::showForCodeWizard(); };
    dialogs.closePictureDialog = [] {
        // Only an open dialog is unloaded.
        if (Fotolista::isLoaded())
            Fotolista::unload();
    };
    sidePanelHooks().showAlbum = [](const QString &folder) { Thumbnails::showAlbum(folder); };
    Dispatcher::registerCommand(QStringLiteral("GIF-bild"), [](CommandTool *) {
        Fotolista::showWithPattern(QStringLiteral("*.gif"));
    });
    Dispatcher::registerCommand(QStringLiteral("JPG-bild"), [](CommandTool *) {
        Fotolista::showWithPattern(QStringLiteral("*.jpg"));
    });
    Dispatcher::registerCommand(QStringLiteral("Bakgrundsbild"), [](CommandTool *) { InsertBackgroundPicture(); });
    Dispatcher::registerCommand(QStringLiteral("Klickbar bild/bildmapp"), [](CommandTool *) {
        AppState &st = state();
        // Only ChosenFile is cleared, but the picture needs both fields, so a cancelled picker
        // opens the map editor without a picture.
        st.ChosenFile.clear();
        GetPicture::showModal();
        const QString picture =
            st.ChosenPath.isEmpty() || st.ChosenFile.isEmpty() ? QString() : joinPath(st.ChosenPath, st.ChosenFile);
        // false: the picture came from the picture picker, not the photo list.
        mediaHooks().showMapEditor(picture, false);
        QCoreApplication::processEvents();
    });
    Dispatcher::registerCommand(QStringLiteral("Flera bilder"), [](CommandTool *) {
        FileSelectBox::showFor(QStringLiteral("Infoga flera bilder samtidigt"),
                               {QStringLiteral("*.gif;*.jpg"), QStringLiteral("*.gif"), QStringLiteral("*.jpg")});
    });
    Dispatcher::registerCommand(QStringLiteral("Flera länkar"), [](CommandTool *) {
        FileSelectBox::showFor(QStringLiteral("Infoga flera länkar samtidigt"),
                               {QStringLiteral("*.htm;*.html"), QStringLiteral("*.exe"), QStringLiteral("*.zip"),
                                QStringLiteral("*.*")});
    });
    Dispatcher::registerCommand(QStringLiteral("Fotoalbum"), [](CommandTool *) {
        state().DialogAnswer = 0;
        Thumbnails::showAlbum(state().WorkDir);
    });
    Dispatcher::registerCommand(QStringLiteral("Granska bilder"), [](CommandTool *) {
        Form1 *doc = ActiveDocument();
        if (!doc)
            return;
        // A never-saved document has no folder, so MediaOverview::resolve finds no file for any
        // relative picture name.
        if (doc->isNeverSaved()) {
            msgBox(QStringLiteral("Kan ej visa infogade bilder"),
                   QStringLiteral("Du måste spara aktuellt dokument, innan bilderna kan visas..."), MsgIcon::Exclamation);
            return;
        }
        ShowPictureOverview();
    });
}
