/*
 * Asks the shared file-dialog service for a save path, starting in the given folder with the
 * suggested name filled in.
 */
#include "dialogs/IndexPage.h"

#include "platform/Services.h"

QString GetIndexPageName(const QString &folder, const QString &defaultName)
{
    FileDialogRequest r;
    r.title = QStringLiteral("Spara Index-sida");
    r.startDir = folder;
    r.fileName = defaultName;
    r.filter = QStringLiteral("Htm-dokument|*.htm|Html-dokument|*.html");
    const std::optional<QString> chosen = Services::fileDialogs().saveFile(r);
    // A cancelled dialog gives no value, which becomes the empty text.
    return chosen.value_or(QString());
}
