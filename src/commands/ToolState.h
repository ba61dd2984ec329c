#pragma once

// Which command-bar tools can be used. Without a document only the base tools
// (the file menu's ways to open or create a document, exit, the recent files,
// and "Övrigt" with credits and about) can be clicked; with one, every tool.
void EnableBaseTools(bool enabled);
// A document was opened or created: every tool, the font combos (filled the
// first time) and, unless the user last closed it, the side panel.
void EnableDocTools();
// A document window closed: back to the base tools when none is left.
void DisableDocTools();
