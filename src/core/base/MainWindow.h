#pragma once
#include <functional>

class CommandBar;
class QIcon;
class QMdiArea;
class QWidget;

// The main window's parts for the rooms below it, which may not include the
// main window itself. The main window hands them over when it is made and
// takes them back when it goes; each is nullptr while there is no main window,
// and none of these makes one.
QWidget *mainWindow();
CommandBar *mainBar();
QMdiArea *documentArea();
// The edited indicator's two pictures, as the main window loaded them (a null
// icon before that).
QIcon editedPicture(bool edited);

// The main window when there is one; else the one made by the installed maker
// (a document window needs a place to open even before the start-up ran, as in
// a test). nullptr when no maker is installed.
QWidget *ensureMainWindow();

// For the main window only.
struct MainWindowParts {
    QWidget *window = nullptr;
    CommandBar *bar = nullptr;
    QMdiArea *area = nullptr;
};
void setMainWindowParts(const MainWindowParts &parts);
void setEditedPictures(const QIcon &edited, const QIcon &notEdited);
void setMainWindowMaker(std::function<QWidget *()> maker);
