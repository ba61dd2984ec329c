#pragma once

// The general preferences of section "Default".
void LoadSetup();
void ResetToDefaultSetup();
// True once a reset has run this session: the exit then writes no old layout or placement.
bool DefaultSetupWasReset();
