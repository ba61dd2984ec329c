#pragma once
#include <QByteArray>
#include <QString>

// Replaces a file's content in one step: the new bytes go to a temporary file
// beside it, which takes the old file's place only when every byte was
// written. A failed write (full disk, no permission) leaves the old file
// whole. A symbolic link is kept and its target replaced; permissions stay.
bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *errorString = nullptr);
