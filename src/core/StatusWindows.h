#pragma once
#include <QString>

// Busy and message windows.
void ShowStatus(const QString &message);     // plain status window, not blocking
void HideStatus();
void ShowWaitAnim(const QString &message);   // animated wait window, on top
void HideWaitAnim();                         // unloads the animated wait window
void BeginColorCoding();                     // wait window and hidden editor while recolouring
void EndColorCoding();
void PrepareGlobalMessage(const QString &caption);
void AddGlobalMessage(const QString &line);
// Shows the message window modally (the callers' last step).
void ShowGlobalMessages();
