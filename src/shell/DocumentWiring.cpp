/*
 * Connects each document event to the shell's handler for it, such as side-panel updates, tool
 * enabling, the broken-link check and the code check on save. Qt runs slots in the order they were
 * connected, so wiring before anything else connects makes these handlers run first.
 */
#include "shell/DocumentWiring.h"

#include "commands/ToolState.h"
#include "core/base/Helpers.h"
#include "core/base/Preferences.h"
#include "core/info/StatusWindows.h"
#include "dialogs/Colorboxen.h"
#include "documents/DocumentEvents.h"
#include "documents/Form1.h"
#include "platform/RichEdit.h"
#include "sidepanel/SidePanel.h"
#include "sitetools/SiteServices.h"

void wireDocuments()
{
    // A second call returns here, so no handler is connected twice and run twice per event.
    static bool wired = false;
    if (wired)
        return;
    wired = true;

    DocumentEvents *events = &DocumentEvents::instance();
    // The events object is also each connection's context, so every connection lasts as long as
    // that instance.
    QObject::connect(events, &DocumentEvents::opening, events, [] { EnableDocTools(); });
    QObject::connect(events, &DocumentEvents::loaded, events, [](Form1 *doc, const QString &path) {
        // A null document or the preference turned off skips both the check and hiding the status.
        if (!Prefs::ChkBrokenLinks.get() || !doc)
            return;
        CheckBrokenLinks(doc->Text1->text(), fileNamePart(path));
        HideStatus();
    });
    QObject::connect(events, &DocumentEvents::opened, events, [](Form1 *doc, const QString &path) {
        SidePanelDocumentOpened(doc);
        ShowDocNoteAtOpen(path);
    });
    QObject::connect(events, &DocumentEvents::openedByUser, events,
                     [](const QString &path) { LoadTreeDocument(path); });
    QObject::connect(events, &DocumentEvents::pageColorsChanged, events, [] { ReadBodyColors(); });
    QObject::connect(events, &DocumentEvents::saving, events, [](Form1 *) {
        // The check reads the active document, which the save made the one saved.
        if (Prefs::ChkCodeYes.get())
            GranskaHtmlCodes();
    });
    QObject::connect(events, &DocumentEvents::saveEnded, events, [] { FillFileTypeTree(); });
    QObject::connect(events, &DocumentEvents::activated, events, [](Form1 *doc) { SidePanelDocumentActivated(doc); });
    QObject::connect(events, &DocumentEvents::closed, events, [](Form1 *doc) { SidePanelDocumentClosed(doc); });
    QObject::connect(events, &DocumentEvents::lastClosed, events, [] {
        SidePanelTreeInit();
        DisableDocTools();
    });
}
