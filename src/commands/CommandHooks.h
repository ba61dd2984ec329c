#pragma once
#include <QString>
#include <functional>

// What the commands of this room ask of the rooms above it: the side panel
// told, a dialog shown, a site tool run. Each room that answers installs its
// part when its own commands are registered, so nothing here includes it.
// A part that is not installed does nothing.
struct CommandHooks {
    // The side panel: the link structure of a document, the page for
    // dragging tags, the panel hidden when the last document has closed.
    std::function<void(const QString &path)> showLinkStructure;
    std::function<void()> showDragMenuPage;
    std::function<void()> hideSidePanel;
    // The page colours dialog asked modally for the colours of a new page
    // (its following of the active document's colours goes through
    // documents/DialogRequests).
    std::function<void()> askPageColors;
    // The link dialog (modal) and the mail-link dialog (not blocking).
    std::function<void()> showLinkDialog;
    std::function<void()> showMailLinkDialog;
    // The broken-link check on a document's text.
    std::function<void(const QString &text, const QString &caption)> checkBrokenLinks;
};

CommandHooks &commandHooks();

// Calls the hook when it is installed.
template <typename Hook, typename... Args>
void callHook(const Hook &hook, Args &&...args)
{
    if (hook)
        hook(std::forward<Args>(args)...);
}
