#pragma once

#include <QString>

// Copies sourceFolder + fileName into the working folder when automatic
// copying is on. Never removes the only copy (same file) and never builds a
// double separator. A different file under that name in the working folder
// is replaced only when the user says so ("Nej" is the default, and keeps
// both files as they are); a file already there with the same content, or
// the very file itself, asks nothing and copies nothing. The question is a
// modal message box: never call this while a drag is under way.
//
// Returns the name the page is to use for the file, as a path (not yet an
// address): the bare fileName when the working folder holds the chosen
// bytes under it (the copy made, or the same file already there), when
// copying is off, or when there is no such file; otherwise (Nej, a closed
// question, a failed copy) the way from the working folder to the chosen
// file where it lies, such as "sidor/index.htm" or "../bilder/logo.gif",
// since the bare name would lead to the other file or to none.
[[nodiscard]] QString CopyToWorkDir(const QString &sourceFolder, const QString &fileName);
