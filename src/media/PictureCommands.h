#pragma once

// The picture tools of the command bar: "GIF-bild", "JPG-bild",
// "Bakgrundsbild", "Klickbar bild/bildmapp", "Flera bilder", "Flera länkar",
// "Fotoalbum" and "Granska bilder".
void registerPictureCommands();

// The picture picker on the installation's background pictures
// ("bilder/bakgrundsbilder") when that folder exists. Afterwards
// state().ChosenPath and state().ChosenFile hold the chosen picture, or are
// both empty when the picker was closed without OK.
void ChooseBackgroundPicture();

// The background-picture command: the picker, then the picture as the
// background of the active document's page.
void InsertBackgroundPicture();
