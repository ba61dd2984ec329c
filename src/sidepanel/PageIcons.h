#pragma once
#include <QIcon>
#include <QStyle>

// An icon of the installed theme for the side panel's buttons and trees,
// else the style's own picture of the same meaning.
QIcon sidePanelIcon(const QString &themeName, QStyle::StandardPixmap fallback);
