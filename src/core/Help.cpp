/*
 * Each help entry point takes its argument and returns without showing anything.
 */
#include "Help.h"

void ShowHelpKey(const QString &) {}
void ShowHelpKey2(const QString &) {}
void ShowTipsHelp() {}
void ShowHelpPopup(int) {}
void ShowButtonHelp(const QString &) {}
