#pragma once
#include "core/base/Hooks.h"

class CommandBar;
class QIcon;
class QMdiArea;
class QWidget;

// The main window's parts for the rooms below it, which may not include the
// main window itself: data to reach into, never a way to ask the main window
// for something. The main window hands them over when it is made and takes
// them back when it goes; each is nullptr while there is no main window, and
// none of these makes one.
QWidget *mainWindow();
CommandBar *mainBar();
QMdiArea *documentArea();
// The edited indicator's two pictures, as the main window loaded them (a null
// icon before that).
QIcon editedPicture(bool edited);

// The main window when there is one; else the one MainWindowHooks makes (a
// document window needs a place to open even before the start-up ran, as in a
// test).
QWidget *ensureMainWindow();

// What the rooms below the main window ask of it; the main window's own room
// installs it.
struct MainWindowHooks {
    // Makes the main window, which hands over its parts.
    Hook<QWidget *()> makeMainWindow{"MainWindowHooks::makeMainWindow"};
};
MainWindowHooks &mainWindowHooks();

// For the main window only.
struct MainWindowParts {
    QWidget *window = nullptr;
    CommandBar *bar = nullptr;
    QMdiArea *area = nullptr;
};
void setMainWindowParts(const MainWindowParts &parts);
void setEditedPictures(const QIcon &edited, const QIcon &notEdited);
