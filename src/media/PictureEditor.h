#pragma once
#include <QString>

// The user's picture editor: the program of the setting "PhotoEdit", started
// with the picture's path as its one argument and waited for; with the
// setting empty, the desktop's own program for the file (not waited for).
// A program that is missing or cannot be started is reported and the
// settings dialog opens on its picture-editor page; when the desktop has no
// program for the file, that comes once its opener has ended.
enum class EditorRun {
    Waited,    // the set program ran and has ended
    Opened,    // handed to the desktop's opener
    Failed,    // reported to the user
};
EditorRun RunPictureEditor(const QString &picturePath);
