#include "Documents.h"

// Placeholders; the documents unit replaces each of these.
QList<Form1 *> &DocWindows()
{
    static QList<Form1 *> w{nullptr};
    return w;
}
QList<DocumentState> &DocStates()
{
    static QList<DocumentState> s{DocumentState{}};
    return s;
}
void ResetDocumentSlots() {}
Form1 *ActiveDocument() { return nullptr; }
bool AnyDocumentsLeft() { return false; }
int GetFreeDocIndex() { return 1; }
Form1 *NewDocument() { return nullptr; }
QString SetEditorBackColor() { return QStringLiteral("16777215"); }
void AddDocTab(const QString &, int, const QString &) {}
void SelectDocTab(const QString &) {}
void SetDocNotEdited() {}
void SetDocEdited() {}
void ShowRowCount() {}
bool ChkDocAlreadyOpen(const QString &) { return false; }
bool CloseAllDocuments() { return true; }
void OpenDocument(const QString &) {}
QString GetSaveAsName(QString &) { return QString(); }
bool SaveDocument(const QString &, int) { return false; }
void SaveAllDocuments() {}
QString WritePreviewFile() { return QString(); }
QString GetDocTitle(const QString &) { return QString(); }
void OpenPublication() {}
