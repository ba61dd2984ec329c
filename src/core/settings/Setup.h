#pragma once
#include <QString>
#include <QStringList>

// The general preferences of section "Default".
void LoadSetup();
void ResetToDefaultSetup();
// True once a reset has run this session: the exit then writes no old layout or placement.
bool DefaultSetupWasReset();

// The user's name from the account: the full name when the account has one, else the login name.
QString AccountOwnerName();
// The eight preference indicators of the status band "Statusrad", in band order.
QStringList StatusIndicatorNames();
