#pragma once
#include <QString>

// A tool whose window is not built yet says so instead of doing nothing.
void ShowNotBuiltNotice(const QString &caption);
