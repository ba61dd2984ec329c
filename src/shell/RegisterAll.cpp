/*
 * Gathers the registration function of every unit that owns commands and calls them all from one
 * function. runStartup calls that function once, after the settings files are settled and before
 * the main window is made.
 */
#include "shell/RegisterAll.h"

#include "commands/BarCommands.h"
#include "commands/TagCommands.h"
#include "commands/FontLists.h"
#include "commands/HeadCommands.h"
#include "commands/SnippetCommands.h"
#include "commands/TextCommands.h"
#include "commands/OwnButtons.h"
#include "commands/SortBookmarks.h"
#include "commands/WindowCommands.h"
#include "core/info/InfoWindows.h"
#include "core/settings/GlobSetup.h"
#include "shell/DocumentWiring.h"
#include "shell/MDIForm1.h"
#include "dialogs/CodeWizard.h"
#include "dialogs/Colorboxen.h"
#include "dialogs/EgenTextMassa.h"
#include "dialogs/FontTemplates.h"
#include "dialogs/HtmlAttrib.h"
#include "dialogs/Framebox.h"
#include "dialogs/MapBox.h"
#include "dialogs/StyleSheets.h"
#include "dialogs/Formbox.h"
#include "dialogs/RubbBox.h"
#include "dialogs/Tablebox.h"
#include "dialogs/UrlBox.h"
#include "documents/ColorCoding.h"
#include "documents/EditCommands.h"
#include "documents/Openmenu.h"
#include "documents/SyntaxHelp.h"
#include "sidepanel/SidePanel.h"
#include "sitetools/ExportList.h"
#include "sitetools/Printing.h"
#include "sitetools/Projects.h"
#include "sitetools/Shortcuts.h"
#include "sitetools/Statistics.h"
#include "media/PictureCommands.h"
#include "media/SoundCommands.h"
#include "sitetools/RtfCommands.h"
#include "sitetools/TcpBox.h"
#include "sitetools/Notes.h"
#include "sitetools/Browsers.h"
#include "sitetools/DocumentChecks.h"

void registerAllCommands()
{
    // The settings hooks, the main window's answers and the document wiring are bound first. Each
    // call after them binds the commands of one unit.
    registerSettingsHooks();
    registerMainWindow();
    // wireDocuments comes from shell/DocumentWiring.h. It is the one call in this list whose name
    // does not start with register.
    wireDocuments();
    registerFileCommands();
    registerEditSearchCommands();
    registerExitCommands();
    registerCloseCommands();
    registerHelpCommands();
    registerInfoCommands();
    registerColorboxenCommands();
    registerHtmlAttrib();
    registerCodeWizardCommands();
    registerFormboxCommands();
    registerUrlBoxCommands();
    registerTableboxCommands();
    registerRubbBoxCommands();
    registerClipboardCommands();
    registerColorCodingCommands();
    registerSyntaxHelpCommands();
    registerOpenmenuCommands();
    registerTagCommands();
    registerTextCommands();
    registerHeadCommands();
    registerSnippetCommands();
    registerFontCommands();
    registerFontTemplateCommands();
    registerStyleSheetCommands();
    registerNewPageCommands();
    registerOwnButtonCommands();
    registerOwnButtonSettingsCommands();
    registerSortBookmarkCommands();
    registerWindowCommands();
    registerSidePanelCommands();
    registerPublicationCommands();
    registerProjectCommands();
    registerShortcutCommands();
    registerPrintCommands();
    registerStatisticsCommands();
    registerPictureCommands();
    registerRtfCommands();
    registerNetworkToolCommands();
    registerSoundCommands();
    registerNoteCommands();
    registerFrameboxCommands();
    registerMapBoxCommands();
    registerBrowserCommands();
    // A new unit that owns commands needs its registration call added to this list, and its header
    // included above. Nothing else in the program calls these functions.
    registerDocumentCheckCommands();
}
