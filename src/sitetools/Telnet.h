#pragma once
#include <QString>
#include <QStringList>
#include <functional>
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
// its arguments; nothing when none is installed. findProgram gives a program's
// full path from its name, empty when it is not installed.
std::optional<Command> inTerminal(const QString &program, const QStringList &arguments,
                                  const std::function<QString(const QString &)> &findProgram);
// The terminal looked for first, named in the message when none is found.
QString preferredTerminal();
// Where the system's programs are, with a trailing "/": where telnet is looked
// for in the message when it is missing.
QString systemProgramFolder();

} // namespace Telnet
