#pragma once
#include <QString>

// The program's help: our own help files (HTML topics with an index of
// keywords and context numbers) under the installation's "hjälp" folder.
void ShowHelpKey(const QString &keyword);
void ShowHelpKey2(const QString &keyword);
void ShowTipsHelp();
void ShowHelpPopup(int contextNumber);
void ShowButtonHelp(const QString &key);
