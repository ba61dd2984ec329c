#include "sitetools/Telnet.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/FileDialogs.h"
#include "platform/Prompts.h"
#include "platform/SafeRead.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"

namespace {

// Each terminal takes the program to run in its own way; everything after
// the marker goes to the program as it stands.
struct KnownTerminal {
    const char *name;
    const char *marker;
};
const KnownTerminal KnownTerminals[] = {
    {"x-terminal-emulator", "-e"}, {"gnome-terminal", "--"}, {"konsole", "-e"},   {"xfce4-terminal", "-x"},
    {"mate-terminal", "-x"},       {"lxterminal", "-e"},     {"qterminal", "-e"}, {"xterm", "-e"},
};

// The program an Exec line of a desktop entry starts: its first word, which
// may stand in double quotes.
QString execProgram(const QString &exec)
{
    const QString line = exec.trimmed();
    if (line.startsWith(QLatin1Char('"'))) {
        const qsizetype end = line.indexOf(QLatin1Char('"'), 1);
        return end > 0 ? line.mid(1, end - 1) : QString();
    }
    return line.section(QLatin1Char(' '), 0, 0);
}

// What the desktop's entry for the program says of it: nothing when it has
// none; otherwise whether it asks for a terminal ("Terminal=true").
std::optional<bool> desktopEntryWantsTerminal(const QString &program)
{
    const QString name = QFileInfo(program).fileName();
    for (const QString &folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const FileRead f = readRegularFile(it.next(), 256 * 1024);
            if (f.status != FileRead::Status::Ok)
                continue;
            bool inEntry = false;
            QString exec;
            QString terminal;
            for (const QString &raw : QString::fromUtf8(f.bytes).split(QLatin1Char('\n'))) {
                const QString line = raw.trimmed();
                if (line.startsWith(QLatin1Char('[')))
                    inEntry = line == QLatin1String("[Desktop Entry]");
                else if (inEntry && line.startsWith(QLatin1String("Exec=")))
                    exec = line.mid(5);
                else if (inEntry && line.startsWith(QLatin1String("Terminal=")))
                    terminal = line.mid(9).trimmed();
            }
            const QString started = execProgram(exec);
            if (started.isEmpty())
                continue;
            const bool same = started.contains(QLatin1Char('/'))
                                  ? started == program
                                  : started == name && Services::launcher().findProgram(started) == program;
            if (same)
                return terminal.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        }
    }
    return std::nullopt;
}

} // namespace

namespace Telnet {

std::optional<Command> inTerminal(const QString &program, const QStringList &arguments)
{
    for (const KnownTerminal &k : KnownTerminals) {
        const QString path = Services::launcher().findProgram(QString::fromLatin1(k.name));
        if (!path.isEmpty())
            return Command{path, QStringList{QString::fromLatin1(k.marker), program} + arguments};
    }
    return std::nullopt;
}

bool opensOwnWindow(const QString &program)
{
    const QString name = QFileInfo(program).fileName();
    for (const KnownTerminal &k : KnownTerminals) {
        if (name == QLatin1String(k.name))
            return true;
    }
    const std::optional<bool> wantsTerminal = desktopEntryWantsTerminal(program);
    return wantsTerminal && !*wantsTerminal;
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

// A program started in the desktop's terminal window; without a terminal,
// the message names the one looked for first and its package.
void startInTerminal(const QString &program)
{
    const std::optional<Telnet::Command> cmd = Telnet::inTerminal(program, {});
    if (!cmd) {
        missingFile(Telnet::systemProgramFolder() + Telnet::preferredTerminal(), QStringLiteral("xterm"));
        return;
    }
    if (!Services::launcher().startDetached(cmd->program, cmd->arguments))
        cannotStart(cmd->program);
}

void startStandardTelnet()
{
    const QString telnet = Services::launcher().findProgram(QStringLiteral("telnet"));
    if (telnet.isEmpty()) {
        missingFile(Telnet::systemProgramFolder() + QStringLiteral("telnet"), QStringLiteral("telnet"));
        return;
    }
    startInTerminal(telnet);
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
            // A console program (ssh, telnet) shows nothing without a terminal window.
            if (!Telnet::opensOwnWindow(own))
                startInTerminal(own);
            else if (!Services::launcher().startDetached(own, {}))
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
