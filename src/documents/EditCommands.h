#pragma once

// The clipboard commands of the active document's editor, plain text only.
// Paste colours the tags of the pasted text.
void EditCopy();
void EditCut();
void EditPaste();

// The commands "Kopiera", "Klipp ut" and "Klistra in".
void registerClipboardCommands();
