#pragma once
#include <functional>

// How the documents reach the dialogs above them (src/dialogs), which they
// may not include: the attribute dialog the editor opens for the tag under a
// right click, and the page colours dialog, whose samples follow an opened
// document. The start-up hands the dialogs' functions in here; a request
// with none handed in does nothing.
namespace DialogRequests {

using Request = std::function<void()>;

// show opens the attribute dialog for the tag text selected in the active
// editor; close closes it when it is open.
void setAttributeDialog(Request show, Request close);
void showAttributeDialog();
void closeAttributeDialog();

// Reads the active document's page colours into the page colours dialog.
void setPageColorReader(Request read);
void readPageColors();

} // namespace DialogRequests
