#include "SidePanel.h"

#include "core/shell/MDIForm1.h"

// The side panel's pages come with their own work; until then the frame's
// calls find an empty panel.
void ArrangeSidePanels() {}
void FillFileTypeTree() {}
void MDIForm1::TreeInit() {}
void MDIForm1::CheckWhatToLoad() {}
void MDIForm1::LoadTreeDocument(const QString &) {}
