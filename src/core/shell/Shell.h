#pragma once

class CommandBar;
class QMdiArea;
class QWidget;

// The main window's parts for the subsystems that need nothing else of it.
// Each is nullptr while there is no main window; none of them makes one.
QWidget *mainWindow();
CommandBar *mainBar();
QMdiArea *documentArea();
