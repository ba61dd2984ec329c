#pragma once

// Brings the creator and date stamp comments of the active document up to date.
void UpdateCreatedStamp();

class RichEdit;
// The same for a given editor.
void UpdateCreatedStamp(RichEdit *editor);
