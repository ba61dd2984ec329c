#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

#include "platform/Prompts.h"

// Small shared procedures used by every part of the program.
// Paths use "/" as the separator; a folder part ends with "/".

// Tokenizers: the text before the first delimiter; the text keeps what
// follows. No delimiter left: the whole text, the text becomes empty and the
// caller's end flag more turns false. They never set it true: a caller sets
// it before its loop and loops while it holds.
QString GetNextPart(QString &text, const QString &delimiter, bool &more);
QString GetNextPart2(QString &text, const QString &delimiter, bool &more);
QString GetNextPathPart(QString &text, const QString &delimiter, bool &more);

// The folder part with its trailing "/" (empty without a "/") and the
// file-name part of a path. They change nothing else: use these unless the
// caller needs the working folder set (GetFolderPart).
QString folderPart(const QString &path);
QString fileNamePart(const QString &path);

// Mode 2: the folder part with its trailing "/", mode 3: the file-name part,
// any other mode: the empty text. Empties the caller's variable.
QString GetPathPart(QString &path, int mode);
// The folder part with its trailing "/", also stored as the working folder
// (state().WorkDir). Empties the caller's variable.
QString GetFolderPart(QString &path);

// Joins a folder and a name with exactly one "/" between them.
QString joinPath(const QString &folder, const QString &name);
// A name the user gave for a file of ours: not blank, no folder separator
// ("/" or "\"), no "..", no control character, so joined to its folder it
// stays in that folder.
bool isPlainFileName(const QString &name);

// Colour text "RRGGBB" <-> colour number (red in the low byte).
int HexColorToLong(const QString &colorText);
QString LongToHexColor(int color);
// The colour number of a colour attribute's value (BGCOLOR, TEXT, COLOR...)
// in the forms that read as what they say in every browser: "#RGB",
// "#RRGGBB", six hex digits without "#" and the colour names ("white",
// "navy", "lightgoldenrodyellow"), any letter case, blanks at either end
// dropped. Nothing for any other text: a browser would make some colour of
// "FFF" (#0F0F0F) or "#FFCC" as well, but not the one the page's author meant.
std::optional<int> readHtmlColor(QStringView value);

// A value of an INI file, at most 299 characters; the default when missing.
QString ReadIniString(const QString &section, const QString &key, const QString &defaultText, const QString &iniFile);
QString GetIniValue(const QString &section, const QString &key, const QString &iniFile);

// 2 to the power of the screen's colour depth.
float GetScreenColors();
// The system's own configuration folder with its trailing "/" (stands in for the Windows folder).
QString GetWindowsDir();
struct WinVersion {
    int major = 0;
    int minor = 0;
    int platformId = 0;
};
// The operating system's version (kernel version here).
WinVersion GetWinVersion();

// Stand-ins for the registry: reads find nothing, writes are dropped.
void SetRegString(const QString &subKey, const QString &keyPath, const QString &value);
bool GetRegString(quint32 root, const QString &keyPath, const QString &valueName, QString &result);

// Starts the program with its arguments and waits for its end. False when it
// could not be started (the caller decides what to tell the user).
bool RunAndWait(const QString &program, const QStringList &arguments = {});

// True when path may be written: nothing of that name and kind exists, or the
// user agreed to replace it. attributeMask "0": files; "16": folders too.
// defaultAnswer is the button Enter presses (an Answer value, Yes unless given).
// When the path is a symbolic link the question also names where it leads.
bool ConfirmOverwrite(const QString &path, const QString &attributeMask, const QString &title, int defaultAnswer = Answer::Yes);

// True when both files hold the same bytes (a copy made earlier, or the same
// file by another name); read a piece at a time, never whole.
bool sameFileContent(const QString &a, const QString &b);

// Plays a wave file without waiting; silent without an output device.
void PlaySoundFile(const QString &wavePath);
