#pragma once

#include <QString>

// Copies sourceFolder + fileName into the working folder when automatic
// copying is on. Never removes the only copy (same file) and never builds a
// double separator. A different file under that name in the working folder
// is replaced only when the user says so ("Nej" is the default, and keeps
// both files as they are); a file already there with the same content, or
// the very file itself, asks nothing and copies nothing. The question is a
// modal message box: never call this while a drag is under way.
void CopyToWorkDir(const QString &sourceFolder, const QString &fileName);
