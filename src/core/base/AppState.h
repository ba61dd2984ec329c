#pragma once
#include <QString>

// The program's shared module variables, in one place, under the names the
// rest of the program uses. Flags that only ever hold true/false are bool;
// values that callers compare with numbers keep their numbers (1/0, -1/0).
struct AppState {
    // Shared results of pickers and small dialogs.
    QString ChosenPath;
    QString ChosenFile;
    QString ChosenColor;        // six hex digits RRGGBB, or NoColorChosen
    int DialogAnswer = 0;       // a dialog's choice, also the last message box's answer

    QString WorkDir;            // the working folder, with its trailing "/"
    QString OwnerName;          // the user's name

    // Start-up.
    bool SetupReady = false;
    // The settings were reset this session: the exit writes no old layout or placement back.
    bool SetupWasReset = false;

    // Find and replace.
    QString SearchText;
    int SearchMatchCase = 0;
    int SearchDirection = 1;    // 1 towards the end, 0 towards the beginning
    int LastFoundPos = 0;
    bool NewSearch = true;

    // Typing assistance, shared by all document windows.
    QString TypedBuf;
    QString HintBuf;
    QString LastTypedTag;
    bool HelpPaneShown = false;
    bool InTag = false;

    static AppState &get();
    // Back to the values at program start (tests).
    static void reset();
};

// The colour picker's "nothing chosen": four digits, so no colour text equals it.
inline const QString NoColorChosen = QStringLiteral("0000");

inline AppState &state() { return AppState::get(); }
