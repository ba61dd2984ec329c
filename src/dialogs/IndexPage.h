#pragma once
#include <QString>

// The frames dialog's save dialog for its index page: the chosen full path,
// or the empty text on Cancel.
QString GetIndexPageName(const QString &folder, const QString &defaultName);
