#pragma once
#include <QString>
#include <functional>

// The program's entry: builds the application object, runs Main and then
// the event loop until the main window closes.
int runOrbelune(int argc, char **argv);
// The same with the application object already made: Main, then the event
// loop unless the program was ended during the start-up, then the clean-up.
// Returns the program's exit status.
int RunProgram(const QString &commandLine);

// Makes the running application Swedish whatever the machine's locale:
// Swedish dates, numbers and type names, and Qt's own windows in Swedish.
void SetUpSwedish();

// Ends the program: the event loop ends, or, when it does not run yet, the
// start-up stops and the loop is never entered.
void RequestQuit();
bool QuitRequested();

// The start-up: refuses a second instance, shows the splash and the main
// window, loads the preferences, shows the tip of the day and today's note,
// opens the document named on the command line (the whole command line is
// one path) and offers an update check. False when the program must end at
// once (another instance runs, or the start-up failed and was reported).
bool Main(const QString &commandLine);

// The update offer, shown when a dial-up connection is up.
void CheckForUpdate();
// True when a dial-up connection is up; there is no dial-up here, so never.
bool IsOnline();

// A start-up step that cannot go on throws this; the start-up's error
// handling reports the number and offers to reset the settings.
struct StartupError {
    int number;
};
namespace StartupErrorNumber {
inline constexpr int OutOfMemory = 7;
inline constexpr int Internal = 51;
}

// The dial-up test, replaced by tests. An empty function restores the program's own.
void SetOnlineProbe(std::function<bool()> probe);
