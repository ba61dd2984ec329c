/*
 * Shows the user's note for today as a global message. The note is read from a file in the
 * program's data folder that is named by the date. ShowDocNoteAtOpen takes a path and does nothing
 * with it.
 */
#include "SiteServices.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>

#include "core/base/AppState.h"
#include "core/base/Helpers.h"
#include "core/info/StatusWindows.h"
#include "platform/AppPaths.h"
#include "platform/Services.h"
#include "platform/TextCodec.h"

namespace {

// Day notes are named by the date, so they sort in date order.
QString dayNoteFile(const QDate &date)
{
    // The yyyy-MM-dd pattern pads the month and day to two digits, so the file names also sort in
    // date order as plain text.
    return AppPaths::path(QStringLiteral("anteckningar/") + date.toString(QStringLiteral("yyyy-MM-dd")) +
                          QStringLiteral(".ant"));
}

} // namespace

void ShowDayNote()
{
    // Today's date comes from Services::clock rather than straight from the system.
    const QDate today = Services::clock().now().date();
    const QString file = dayNoteFile(today);
    // No note for today is not an error: nothing is shown.
    if (!QFileInfo(file).isFile())
        return;
    const std::optional<QStringList> lines = TextCodec::readDataLines(file);
    // A note that exists but cannot be read is reported with its full path.
    if (!lines) {
        msgBox(QStringLiteral("Anteckningen kan inte läsas"),
               QStringLiteral("Dagens anteckning ") + file + QStringLiteral(" kan inte läsas."), MsgIcon::Exclamation);
        return;
    }
    // A beep, then a message headed with the date, with each line of the note added in order.
    QApplication::beep();
    PrepareGlobalMessage(QStringLiteral("Egen anteckning ") + today.toString(QStringLiteral("yyyy-MM-dd")));
    for (const QString &line : *lines)
        AddGlobalMessage(line);
    ShowGlobalMessages();
}

// Takes the path of a document being opened and does nothing with it.
void ShowDocNoteAtOpen(const QString &) {}
