#pragma once
#include <QString>

// The folder of the file (or the folder itself) last chosen in an open, save
// or folder dialog shown through Services::fileDialogs(): where the user last
// worked. Empty before the first choice, and again once the file dialogs are
// replaced (Services::setFileDialogs, Services::reset).
QString lastChosenFolder();
