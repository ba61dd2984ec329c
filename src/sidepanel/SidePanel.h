#pragma once
#include <QString>

// The side panel's services used by the frame and the documents.
void ArrangeSidePanels();
void FillFileTypeTree();
