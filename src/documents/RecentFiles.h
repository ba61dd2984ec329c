#pragma once
#include <QString>

class CommandBar;

// The last ten files opened or saved under a new name: kept in the settings
// section "Recent Files" ("RecentFile1" is the newest) and shown as the
// tools of the band "RecentFiles", the submenu of the Arkiv menu's "OpenUsed".
// Every recent-file tool is named "MRUFile" and carries the full path as caption.
void AddRecentFile(const QString &fileName);
bool IsInRecentFiles(const QString &fileName);
void SaveRecentFile(const QString &fileName);
void LoadRecentFiles();
// The same on a given command bar (the forms above use the main window's).
void AddRecentFile(CommandBar *bar, const QString &fileName);
bool IsInRecentFiles(CommandBar *bar, const QString &fileName);
void LoadRecentFiles(CommandBar *bar);
