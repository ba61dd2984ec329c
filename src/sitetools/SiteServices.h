#pragma once
#include <QString>

// Site and document tools used by the start-up, the preference load and the documents.
void ShowDayNote();
void OpenHomePage();
void ConnectNetscape();
void ConnectIExplorer();
void CheckBrokenLinks(const QString &text, const QString &fileName);
void ShowDocNoteAtOpen(const QString &path);
void GranskaHtmlCodes();
// On the printer of the session, so the paper, orientation and margins
// chosen stay for the next print. fileName: the file a print to a file
// proposes; tabCharacters: where the text's editor puts its tab stops
// (EditorTabCharacters).
void PrintTextPages(const QString &text, const QString &caption, const QString &fileName, qreal tabCharacters);
