#pragma once
#include <QList>
#include <QString>

class Form1;

// One document slot's state. Slot 0 never holds a document.
struct DocumentState {
    bool Deleted = false;
    bool Dirty = false;
    int Reserved = 0;
};

// Parallel arrays indexed by slot number, grown by one and never shrunk.
QList<Form1 *> &DocWindows();
QList<DocumentState> &DocStates();
// Back to the single element 0 (the main window's load; tests).
void ResetDocumentSlots();

// Whether a document window that becomes the active one does its work (the
// working folder, the edited indicator, the document band). Off until the
// main window has loaded; the main window turns it on at the end of its load.
bool DocumentActivationOn();
void SetDocumentActivation(bool on);
// While one lives, activating a document window changes nothing (all closed without saving, the program ending).
// Activation is as before when it goes, and a window left in front that was not in front when it began (the
// closing stopped half-way) is activated then.
class QuietActivation {
public:
    QuietActivation();
    ~QuietActivation();
    QuietActivation(const QuietActivation &) = delete;
    QuietActivation &operator=(const QuietActivation &) = delete;

private:
    bool m_was;
};

// The active document window of the main window, or nullptr.
Form1 *ActiveDocument();

bool AnyDocumentsLeft();
int GetFreeDocIndex();
// Creates an empty document window in a free slot and returns it.
Form1 *NewDocument();
void AddDocTab(const QString &caption, int slot, const QString &toolTip);
// The open documents in the order of the document band: the band tool's tip
// (the name the user sees), the full path (the caption of one never saved)
// and whether the document was ever saved.
struct BandDocument {
    QString toolTip;
    QString path;
    bool neverSaved = false;
};
QList<BandDocument> DocumentsInBandOrder();
void SelectDocTab(const QString &name);
void SetDocNotEdited();
void SetDocEdited();
void ShowRowCount();
bool ChkDocAlreadyOpen(const QString &path);
// False when the user cancelled a close; the caller stops then.
bool CloseAllDocuments();
// What closing a changed document does with its changes: ask whether to
// save them, or let them go without a question.
enum class UnsavedChanges { Ask, Discard };
// The document to close next: the active one, otherwise the first slot that
// still holds one. A minimised window's document counts: Qt hides a
// minimised window's contents, and skipping it would end the program over
// its unsaved changes. Null when every document is closed or closing.
Form1 *NextOpenDocument();
// Closes one document window as the user does; true when it closed.
bool CloseDocumentWindow(Form1 *doc, UnsavedChanges changes = UnsavedChanges::Ask);
// Closes every document window without the close-all question (the
// shut-down): each changed document asks about itself, unless its changes
// are discarded. False when one was kept open; the caller stops then.
bool CloseDocumentWindows(UnsavedChanges changes = UnsavedChanges::Ask);

// False when nothing was opened (already open, unreadable; the user was told).
bool OpenDocument(const QString &path);
// Opens a file the user chose by a command (the open dialog, a recent file)
// as OpenDocument does; once it is open, the rooms that follow the user's
// document are told (the link structure shows it). Not for the start-up's
// document, nor for each of a project's.
bool OpenDocumentForUser(const QString &path);
// The user came to the document that is now the active one by a command (its
// window chosen in the document band, a project's documents opened, a
// download opened): the rooms that follow the user's document are told, with
// no document when none is open.
void UserChoseActiveDocument();
// A command read text into the active document or wrote a colour into it:
// the rooms that read the page colours are told.
void TellPageColorsChanged();
// Whether folder is the program's template folder "mallar" or lies in it.
bool isTemplatesFolder(const QString &folder);
QString GetSaveAsName(QString &defaultName);
// The name a save under another type proposes (extension ".rtf"): a saved
// document's path, a new document's given name or its title, with the
// extension in place of the document's own.
QString ProposedNameAs(Form1 *form, const QString &extension);
// askOverwrite -1 asks before replacing an existing file. True when written.
bool SaveDocument(const QString &path, int askOverwrite);
void SaveAllDocuments();
// Writes the active document as "tempfil.htm" in the working folder (another
// free name beside it when a file of that name is the user's); its path, or
// empty when it could not be written (told).
QString WritePreviewFile();
// The preview file at path, changed by a companion program the program ran
// on it, is still the program's own, for the next preview to replace.
void KeepPreviewFile(const QString &path);
// At exit: the preview files the program wrote are removed, each only while
// it still holds what the program wrote there, and forgotten.
void RemovePreviewFiles();
QString GetDocTitle(const QString &text);
void OpenPublication();
