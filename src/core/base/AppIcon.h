#pragma once
#include <QIcon>

// The program's own icon, in every size it is drawn in. It is built into the
// program, so it is there even when the installation folder is not whole.
QIcon ApplicationIcon();
