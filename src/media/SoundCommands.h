#pragma once

// The sound and film tools of the command bar ("WAV-fil", "MID-fil",
// "AU-fil", "AVI/Filmklipp", "LiveAudio-objekt"), the sound overview
// ("Granska ljud") and the picture overview behind "Granska bilder".
void registerSoundCommands();

// The overviews for the active document, with the animated wait window up
// while they look through it.
void ShowPictureOverview();
void ShowSoundOverview();
