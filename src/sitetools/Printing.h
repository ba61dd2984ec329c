#pragma once
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QPrinter;

// Printing a document's text: pages of 60 lines under a header naming the
// document, lines longer than 110 characters split into pieces of 110.
constexpr int PrintLinesPerPage = 60;
constexpr int PrintMaxLineLength = 110;

// The text as printed pages, each a list of at most 60 lines. Every document
// line prints (an empty one as an empty line); a line break at the very end
// starts no further line.
QList<QStringList> PaginateText(const QString &text);
// The header's four label lines ("Dokument:", "Datum:", "Tid:", "Sida:") and their values.
QList<QPair<QString, QString>> PrintHeaderFields(const QString &name, int page, const QDateTime &now);

// Hands the active document's text to printing; an empty document is refused.
void PrintDocument();
// The tools "Print" and "Skriv ut".
void registerPrintCommands();

// The file a print to a file proposes for a document named name (a full
// path or a bare file name): the name with ".pdf", in the document's folder
// when that exists, else in the home folder.
QString PrintFileProposal(const QString &name);

// Shows the print dialog for the printer and prints; nothing on Cancel.
// fileName is what a print to a file proposes.
void PrintTextPages(const QString &text, const QString &caption, QPrinter &printer,
                    const QString &fileName = QString());
// Prints on a printer that is already set up; false when the printer could not be started.
bool PrintTextPagesTo(QPrinter &printer, const QString &text, const QString &caption);
