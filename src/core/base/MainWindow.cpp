/*
 * Holds the main window's parts and the two edited pictures in one static, filled by the two
 * setters and read by the accessors.
 */
#include "core/base/MainWindow.h"

#include <QIcon>

#include "core/base/DefineHooks.h"

namespace {

struct Held {
    MainWindowParts parts;
    QIcon edited, notEdited;
};

Held &held()
{
    static Held h;
    return h;
}

} // namespace

QWidget *mainWindow()
{
    return held().parts.window;
}

CommandBar *mainBar()
{
    return held().parts.bar;
}

QMdiArea *documentArea()
{
    return held().parts.area;
}

QIcon editedPicture(bool edited)
{
    return edited ? held().edited : held().notEdited;
}

QWidget *ensureMainWindow()
{
    // The hook's answer is expected to call setMainWindowParts(); if it does not, or nothing is
    // installed, this still returns nullptr.
    if (!held().parts.window)
        mainWindowHooks().makeMainWindow();
    return held().parts.window;
}

void setMainWindowParts(const MainWindowParts &parts)
{
    held().parts = parts;
}

void setEditedPictures(const QIcon &edited, const QIcon &notEdited)
{
    held().edited = edited;
    held().notEdited = notEdited;
}

DEFINE_HOOKS(MainWindowHooks, mainWindowHooks)
