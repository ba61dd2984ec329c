#pragma once

#include <QString>

// Copies sourceFolder + fileName into the working folder when automatic
// copying is on. Never removes the only copy (same file) and never builds a
// double separator.
void CopyToWorkDir(const QString &sourceFolder, const QString &fileName);
