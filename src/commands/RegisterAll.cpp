/*
 * Registers every command group with the dispatcher, one call per group. It then walks the command
 * index so that any indexed name that none of those groups registered still gets an entry, marked
 * as not yet built.
 */
#include "commands/RegisterAll.h"

#include "commands/BarCommands.h"
#include "commands/CommandIndex.h"
#include "commands/Dispatcher.h"
#include "commands/TagCommands.h"
#include "commands/FontLists.h"
#include "commands/HeadCommands.h"
#include "commands/SnippetCommands.h"
#include "commands/TextCommands.h"
#include "commands/OwnButtons.h"
#include "commands/SortBookmarks.h"
#include "commands/WindowCommands.h"
#include "core/info/InfoWindows.h"
#include "dialogs/Colorboxen.h"
#include "documents/ColorCoding.h"
#include "documents/EditCommands.h"
#include "documents/Openmenu.h"
#include "documents/SyntaxHelp.h"
#include "sitetools/RtfCommands.h"

void registerAllCommands()
{
    registerFileCommands();
    registerEditSearchCommands();
    registerExitCommands();
    registerCloseCommands();
    registerHelpCommands();
    registerInfoCommands();
    registerColorboxenCommands();
    registerClipboardCommands();
    registerColorCodingCommands();
    registerSyntaxHelpCommands();
    registerOpenmenuCommands();
    registerTagCommands();
    registerTextCommands();
    registerHeadCommands();
    registerSnippetCommands();
    registerFontCommands();
    registerNewPageCommands();
    registerOwnButtonCommands();
    registerSortBookmarkCommands();
    registerWindowCommands();
    registerRtfCommands();

    // This loop runs after every group call, so it only sees names that none of them registered.
    // As a result, the dispatcher ends up holding an entry for each name in the index.
    for (const QString &name : commandIndex())
        if (!Dispatcher::hasCommand(name))
            Dispatcher::registerNotYetBuilt(name);
}
