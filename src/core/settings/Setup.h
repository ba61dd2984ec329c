#pragma once
#include <QString>
#include <QStringList>

#include "core/base/Hooks.h"

// The general preferences of section "Default".
void LoadSetup();
void ResetToDefaultSetup();
// True once a reset has run this session: the exit then writes no old layout or placement.
bool DefaultSetupWasReset();

// The user's name from the account: the full name when the account has one, else the login name.
QString AccountOwnerName();
// The eight preference indicators of the status band "Statusrad", in band order.
QStringList StatusIndicatorNames();

// What loading the preferences asks of the rooms above this one: the browser
// detection, and the file page shown the folder it showed last. Those rooms
// install their part when their commands are registered.
struct SetupHooks {
    Hook<void()> detectBrowsers{"SetupHooks::detectBrowsers"};
    Hook<void(const QString &folder)> showFilePageFolder{"SetupHooks::showFilePageFolder"};
};
SetupHooks &setupHooks();
