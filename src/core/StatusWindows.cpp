/*
 * Every status, wait, colour-coding and message call returns at once without showing or hiding
 * anything.
 */
#include "StatusWindows.h"

void ShowStatus(const QString &) {}
void HideStatus() {}
void ShowWaitAnim(const QString &) {}
void HideWaitAnim() {}
void BeginColorCoding() {}
void EndColorCoding() {}
void PrepareGlobalMessage(const QString &) {}
void AddGlobalMessage(const QString &) {}
void ShowGlobalMessages() {}
