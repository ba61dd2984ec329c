#include "sitetools/Telnet.h"

#include <QFileInfo>

#include "platform/FileDialogs.h"
#include "platform/Prompts.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"

namespace Telnet {

std::optional<Command> inTerminal(const QString &program, const QStringList &arguments)
{
    // Each terminal takes the program to run in its own way; everything after
    // the marker goes to the program as it stands.
    struct Known {
        const char *name;
        const char *marker;
    };
    static const Known known[] = {
        {"x-terminal-emulator", "-e"}, {"gnome-terminal", "--"}, {"konsole", "-e"},   {"xfce4-terminal", "-x"},
        {"mate-terminal", "-x"},       {"lxterminal", "-e"},     {"qterminal", "-e"}, {"xterm", "-e"},
    };
    for (const Known &k : known) {
        const QString path = Services::launcher().findProgram(QString::fromLatin1(k.name));
        if (!path.isEmpty())
            return Command{path, QStringList{QString::fromLatin1(k.marker), program} + arguments};
    }
    return std::nullopt;
}

QString preferredTerminal()
{
    return QStringLiteral("x-terminal-emulator");
}

QString systemProgramFolder()
{
    return QStringLiteral("/usr/bin/");
}

} // namespace Telnet

namespace {

const QString Section = QStringLiteral("Default");
const QString Key = QStringLiteral("TelnetApplication");

// Telnet and the terminal are the system's programs, not the editor's: the
// user installs the package that holds them.
void missingFile(const QString &path, const QString &package)
{
    msgBox(QStringLiteral("Fil saknas"),
           QStringLiteral("Filen ") + path + QStringLiteral(" för Telnet-modulen saknas! Installera paketet ") + package
               + QStringLiteral(" (till exempel med \"sudo apt install ") + package
               + QStringLiteral("\") för att åtgärda detta..."),
           MsgIcon::Exclamation);
}

void cannotStart(const QString &program)
{
    msgBox(QStringLiteral("Telnet"), QStringLiteral("Programmet ") + program + QStringLiteral(" kunde inte startas..."),
           MsgIcon::Exclamation);
}

void startStandardTelnet()
{
    const QString telnet = Services::launcher().findProgram(QStringLiteral("telnet"));
    if (telnet.isEmpty()) {
        missingFile(Telnet::systemProgramFolder() + QStringLiteral("telnet"), QStringLiteral("telnet"));
        return;
    }
    const std::optional<Telnet::Command> cmd = Telnet::inTerminal(telnet, {});
    if (!cmd) {
        missingFile(Telnet::systemProgramFolder() + Telnet::preferredTerminal(), QStringLiteral("xterm"));
        return;
    }
    if (!Services::launcher().startDetached(cmd->program, cmd->arguments))
        cannotStart(cmd->program);
}

} // namespace

void StartTelnet()
{
    SettingsStore &store = Services::settings();
    // Choosing a program leads back to the question, so Yes then starts it.
    for (;;) {
        const int answer = msgBox(QStringLiteral("Välj Telnet-programvara"),
                                  QStringLiteral("Vill du använda ett annat program än standard Telnet-program för Unix-emulering?"),
                                  MsgIcon::Information, MsgButtons::YesNo);
        if (answer != Answer::Yes) {
            startStandardTelnet();
            return;
        }
        const QString own = store.get(Section, Key, QString());
        if (!own.isEmpty()) {
            if (!QFileInfo(own).isFile()) {
                msgBox(QStringLiteral("Telnet-program saknas"),
                       QStringLiteral("Programmet ") + own +
                           QStringLiteral(" för Unix-emulering mot server med saknas på angiven plats på hårddisken!"),
                       MsgIcon::Exclamation);
                return;
            }
            if (!Services::launcher().startDetached(own, {}))
                cannotStart(own);
            return;
        }
        FileDialogRequest request;
        request.title = QStringLiteral("Välj Telnet-program att använda i Orbelune:");
        request.filter = QStringLiteral("Program (*)|*");
        request.filterIndex = 1;
        const std::optional<QString> chosen = Services::fileDialogs().openFile(request);
        if (!chosen || chosen->isEmpty())
            return;
        store.set(Section, Key, *chosen);
    }
}
