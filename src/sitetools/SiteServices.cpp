#include "SiteServices.h"

void ShowDayNote() {}
void OpenHomePage() {}
void ConnectNetscape() {}
void ConnectIExplorer() {}
void CheckBrokenLinks(const QString &, const QString &) {}
void ShowDocNoteAtOpen(const QString &) {}
void GranskaHtmlCodes() {}
