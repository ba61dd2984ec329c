/*
 * Loading and resetting do nothing, and a reset is never reported.
 */
#include "Setup.h"

void LoadSetup() {}
void ResetToDefaultSetup() {}
bool DefaultSetupWasReset() { return false; }
