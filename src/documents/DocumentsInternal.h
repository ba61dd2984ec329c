#pragma once
#include <QString>

class CommandBand;
class CommandTool;
class Form1;

// Shared by the documents unit's own files; other areas use Documents.h.

// Sets the document's dirty flag. The status band's edited indicator always
// speaks of the active document, so it follows only when form is that one.
void SetDocumentDirty(Form1 *form);
// The edited indicator set from the active document's dirty flag.
void ShowActiveDocEdited();

// "dokument:" (any case) starts the caption of a document never saved.
bool IsNeverSavedCaption(const QString &caption);

// A new document window in slot, not yet shown.
Form1 *CreateDocWindow(int slot);
// Shows the window and makes it the active child (its Form_Activate runs).
void ShowDocWindow(Form1 *form);
// Makes the window the active child without yielding.
void ActivateDocWindow(Form1 *form);

// The document band and the status band's tools; nullptr when missing.
CommandBand *DocBand();
CommandTool *DocTool(int slot);
CommandTool *StatusTool(const QString &name);
void RefreshBar();
void RemoveDocTool(int slot);
// The last document window closed.
void DocumentsEmptied();

// The save-as dialog and the save, for a given document window.
QString GetSaveAsNameOf(Form1 *form, QString &defaultName);
bool SaveDocumentOf(Form1 *form, const QString &path, int askOverwrite);

// "date, time" in the system's short formats, now.
QString StartTimeText();
