// Closing documents from the command bar, and the commands that start other programs.

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QNetworkInterface>

#include "commands/BarCommands.h"
#include "core/base/Dispatcher.h"
#include "core/help/Help.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/AppPaths.h"
#include "platform/Prompts.h"
#include "platform/Services.h"

namespace {

// Closes only the active document, under a wait cursor; processEvents lets the close settle before
// the cursor is restored.
void CloseDok()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (Form1 *doc = ActiveDocument())
        CloseDocumentWindow(doc);
    QCoreApplication::processEvents();
    QApplication::restoreOverrideCursor();
}

void CloseAllDok()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Takes one document at a time until none is left; a null from NextOpenDocument also ends the
    // loop, even while AnyDocumentsLeft still reports true.
    while (AnyDocumentsLeft()) {
        Form1 *doc = NextOpenDocument();
        if (!doc)
            break;
        // A document the user chose to keep stops the loop; the ones not yet reached stay open.
        if (!CloseDocumentWindow(doc))
            break;
        QCoreApplication::processEvents();
    }
    QApplication::restoreOverrideCursor();
}

void CloseAllDokNoSave()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    {
        // The QuietActivation lasts for the whole loop and ends at the closing brace, before the
        // cursor is restored.
        const QuietActivation quiet;
        while (AnyDocumentsLeft()) {
            Form1 *doc = NextOpenDocument();
            // Each document is closed with its changes discarded, so no question is asked; a close
            // that fails anyway stops the loop.
            if (!doc || !CloseDocumentWindow(doc, UnsavedChanges::Discard))
                break;
        }
    }
    QApplication::restoreOverrideCursor();
}

// The companion's path under the program's folders, used both to check that it is there and to
// start it.
QString ftpProgram()
{
    return AppPaths::path(QStringLiteral("program/OrbeluneFtp"));
}

// The companion is shipped beside the program; without it there is nothing to start.
bool ftpProgramPresent()
{
    if (QFileInfo(ftpProgram()).isFile())
        return true;
    msgBox(QStringLiteral("FTP-programmet saknas"),
           QStringLiteral("Det medföljande programmet ") + ftpProgram()
               + QStringLiteral(" saknas! Installera om Orbelune och försök igen..."),
           MsgIcon::Exclamation, MsgButtons::OK);
    return false;
}

// One message for any program that could not be started, naming it by its path.
void couldNotStart(const QString &title, const QString &program)
{
    msgBox(title, QStringLiteral("Programmet ") + program + QStringLiteral(" kunde inte startas..."), MsgIcon::Exclamation,
           MsgButtons::OK);
}

void StartFtp()
{
    if (!ftpProgramPresent())
        return;
    // Started detached, so the command returns at once.
    if (!Services::launcher().startDetached(ftpProgram(), {}))
        couldNotStart(QStringLiteral("FTP - filöverföring"), ftpProgram());
}

void OpenFtp()
{
    if (!ftpProgramPresent())
        return;
    const QString folder = AppPaths::path(QStringLiteral("hämtade filer med ftp"));
    // The download folder is created when it is missing; if that fails, nothing is started.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        msgBox(QStringLiteral("FTP - filöverföring"),
               QStringLiteral("Mappen ") + folder + QStringLiteral(" kunde inte skapas..."), MsgIcon::Exclamation,
               MsgButtons::OK);
        return;
    }
    SettingsStore &ftp = Services::ftpSettings();
    // The folder is set as the companion's start folder only for this run: runAndWait blocks until
    // the program ends, and the entry is then cleared whether or not the start succeeded.
    ftp.set(QStringLiteral("default"), QStringLiteral("autostartkatalog"), folder);
    if (!Services::launcher().runAndWait(ftpProgram(), {}))
        couldNotStart(QStringLiteral("FTP - filöverföring"), ftpProgram());
    ftp.set(QStringLiteral("default"), QStringLiteral("autostartkatalog"), QString());
}

// There is no IP configuration program here: the machine's own addresses are shown instead.
void ShowIpInformation()
{
    QString text;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        // Only interfaces that are up are listed; each gives its name, its hardware address when
        // it has one, and one line per IP address.
        if (!(iface.flags() & QNetworkInterface::IsUp))
            continue;
        text += iface.humanReadableName() + QStringLiteral(":\r\n");
        if (!iface.hardwareAddress().isEmpty())
            text += QStringLiteral("  Fysisk adress: ") + iface.hardwareAddress() + QStringLiteral("\r\n");
        for (const QNetworkAddressEntry &entry : iface.addressEntries())
            text += QStringLiteral("  IP-adress: ") + entry.ip().toString() + QStringLiteral("\r\n");
    }
    // When no interface is up the text stays empty, and a fixed message is shown in its place.
    if (text.isEmpty())
        text = QStringLiteral("Inga aktiva nätverkskort hittades.");
    msgBox(QStringLiteral("IP-information"), text, MsgIcon::Information, MsgButtons::OK);
}

} // namespace

// Names must match the tool names exactly; "FTP" and "SaveFTP" run the same start, and the two
// publication entries open a help popup and OpenPublication.
void registerCloseCommands()
{
    Dispatcher::registerCommand(QStringLiteral("CloseDok"), [](CommandTool *) { CloseDok(); });
    Dispatcher::registerCommand(QStringLiteral("CloseAllDok"), [](CommandTool *) { CloseAllDok(); });
    Dispatcher::registerCommand(QStringLiteral("CloseAllDokNoSave"), [](CommandTool *) { CloseAllDokNoSave(); });
    Dispatcher::registerCommand(QStringLiteral("FTP"), [](CommandTool *) { StartFtp(); });
    Dispatcher::registerCommand(QStringLiteral("SaveFTP"), [](CommandTool *) { StartFtp(); });
    Dispatcher::registerCommand(QStringLiteral("OpenFTP"), [](CommandTool *) { OpenFtp(); });
    Dispatcher::registerCommand(QStringLiteral("IP-information"), [](CommandTool *) { ShowIpInformation(); });
    Dispatcher::registerCommand(QStringLiteral("WhatIsPublication"), [](CommandTool *) { ShowHelpPopup(1128); });
    Dispatcher::registerCommand(QStringLiteral("ShowPublication"), [](CommandTool *) { OpenPublication(); });
}
