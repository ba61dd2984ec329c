#include "sitetools/Projects.h"

#include <QFileInfo>

#include "documents/Documents.h"
#include "platform/AppPaths.h"
#include "platform/Prompts.h"
#include "platform/Services.h"
#include "platform/TextCodec.h"

void SaveProjectFile()
{
    FileDialogRequest r;
    r.title = QStringLiteral("Ange namn på projektet som alla öppna dokument skall sparas i:");
    r.startDir = AppPaths::path(QStringLiteral("projekt/"));
    r.fileName.clear();
    r.filter = QStringLiteral("Projekt (*.prj)|*.prj");
    r.filterIndex = 1;
    const std::optional<QString> chosen = Services::fileDialogs().saveFile(r);
    if (!chosen || chosen->isEmpty())
        return;
    QString name = *chosen;
    // A name typed without an extension becomes a project file all the same.
    if (QFileInfo(name).suffix().isEmpty() && !QFileInfo(name).fileName().isEmpty()) {
        while (name.endsWith(QLatin1Char('.')))
            name.chop(1);
        name += QStringLiteral(".prj");
    }
    if (QFileInfo::exists(name)) {
        const int answer = msgBox(QStringLiteral("Projektet finns redan"),
                                  QStringLiteral("Filen ") + name.toLower() +
                                      QStringLiteral(" finns redan! Vill du skriva över den?"),
                                  MsgIcon::Information, MsgButtons::YesNo, Answer::No);
        if (answer != Answer::Yes)
            return;
    }

    QStringList lines;
    for (const BandDocument &d : DocumentsInBandOrder()) {
        if (d.neverSaved) {
            msgBox(QStringLiteral("Dokument kan ej sparas i projekt"),
                   QStringLiteral("Dokument \"") + d.toolTip +
                       QStringLiteral("\" är inte sparat ännu, därför kan det inte infogas i projektet..."),
                   MsgIcon::Exclamation, MsgButtons::OK);
            continue;
        }
        lines << d.path;
    }
    if (!TextCodec::writeDataLines(name, lines)) {
        msgBox(QStringLiteral("Kan inte spara projekt"),
               QStringLiteral("Projektfilen ") + name +
                   QStringLiteral(" kunde inte skrivas. Kontrollera att mappen finns, att du får skriva i den och att disken inte är full."),
               MsgIcon::Critical, MsgButtons::OK);
    }
}
