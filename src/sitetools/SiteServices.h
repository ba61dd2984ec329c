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
void PrintTextPages(const QString &text, const QString &caption);
