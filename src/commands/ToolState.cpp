/*
 * Switches the command-bar tools between the state with no document open and the state with one.
 * EnableBaseTools sets the named file-menu tools and the recent-files band. EnableDocTools turns
 * every tool on, then may show the drag menu page. DisableDocTools does nothing while any document
 * remains; otherwise it turns everything off and the base tools back on.
 */
#include "ToolState.h"

#include <QCoreApplication>

#include "commands/CommandHooks.h"
#include "commands/FontLists.h"
#include "core/base/MainWindow.h"
#include "documents/Documents.h"
#include "platform/CommandBar.h"
#include "platform/Services.h"

namespace {
CommandBar *bar()
{
    return mainBar();
}

void setAll(CommandBar *b, bool enabled)
{
    const QList<CommandTool *> all = b->tools();
    for (CommandTool *t : all)
        t->setEnabled(enabled);
}
} // namespace

void EnableBaseTools(bool enabled)
{
    CommandBar *b = bar();
    if (!b)
        return;
    // Every copy of a tool, so its state is the same on every band that shows it.
    static const char *const base[] = {"Arkiv", "Nytt dokument", "Öppna", "OpenUsed", "open",
                                       "end", "OpenDokmall", "Öppna projekt", "OpenInternet"};
    for (const char *name : base)
        for (CommandTool *t : b->toolsNamed(QString::fromUtf8(name)))
            t->setEnabled(enabled);
    // The recent files open a document as the open command does, so they go with it.
    if (CommandBand *recent = b->band(QStringLiteral("RecentFiles")))
        for (CommandTool *t : recent->tools())
            t->setEnabled(enabled);
    // These are set to true even when enabled is false, so credits and about can always be opened.
    static const char *const always[] = {"Övrigt", "TackTill", "About"};
    for (const char *name : always)
        for (CommandTool *t : b->toolsNamed(QString::fromUtf8(name)))
            t->setEnabled(true);
}

void EnableDocTools()
{
    CommandBar *b = bar();
    if (b)
        setAll(b, true);
    FillFontCombosOnce();
    QCoreApplication::processEvents();
    // The setting defaults to "1", so the page shows unless a different value is stored.
    if (Services::settings().get(QStringLiteral("Default"), QStringLiteral("ShowDragMenuYes"), QStringLiteral("1")) ==
        QLatin1String("1")) {
        commandHooks().showDragMenuPage();
    }
}

void DisableDocTools()
{
    if (AnyDocumentsLeft())
        return;
    if (CommandBar *b = bar())
        setAll(b, false);
    // This must follow setAll(false); in the other order, the base tools would end up disabled
    // too.
    EnableBaseTools(true);
    commandHooks().hideSidePanel();
}
