#pragma once
#include <QString>

// The companion programs started from the help and information commands,
// looked for in the installation's "program" folder under their own names.
QString filmClipProgram();     // "program/kandoret"
QString siteViewerProgram();   // "program/dalvire"

// The fixed argument the companions that take one are started with.
QString companionLaunchArgument();

// The what-is-this help: help for the selected word, or the mode in which the
// next click on a tool shows that tool's help.
void StartBallongHelp();
