#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// Working on a server over telnet: the user's own terminal program (chosen
// once, kept in the setting "TelnetApplication"), or the system's telnet
// program in the desktop's terminal window.
void StartTelnet();

namespace Telnet {

struct Command {
    QString program;
    QStringList arguments;
};
// The first installed terminal of a short list, set to run the program with
// its arguments; nothing when none is installed.
std::optional<Command> inTerminal(const QString &program, const QStringList &arguments);
// Whether the program opens a window of its own: one of the terminals
// above, or a program whose desktop entry runs it without a terminal. Any
// other (ssh, telnet, a script) is run in a terminal window.
bool opensOwnWindow(const QString &program);
// The terminal looked for first, named in the message when none is found.
QString preferredTerminal();
// Where the system's programs are, with a trailing "/": where telnet is looked
// for in the message when it is missing.
QString systemProgramFolder();

} // namespace Telnet
