#pragma once
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

class QPlainTextEdit;
class QPrinter;

// Printing a document's text: pages of 60 lines under a header naming the
// document (fewer where the paper is too short for 60 whole lines, so every
// row keeps the print font's full line spacing), a line longer than the page
// takes cut into printed lines of at most 110 characters (as the reader
// counts characters) and no wider than the page, each cut where the first of
// the two limits falls. A tab moves on to the next stop, where the editor
// puts its stops, so columns lined up with tabs on screen stay lined up.
constexpr int PrintLinesPerPage = 60;
constexpr int PrintMaxLineLength = 110;

// The width a line takes when it is printed.
using PrintMeasure = std::function<qreal(const QString &)>;

// A piece of a printed line between its tabs, and where it starts.
struct PrintRun {
    qreal x = 0;
    QString text;
};
// Text that stands for a font's characters in general. The editor's tab
// stop is carried to paper as a number of this text's average characters,
// so text that reaches a stop in the editor's font reaches the same stop in
// the print font, whatever their sizes and the resolutions they are drawn in.
QString PrintTabSample();
// The distance between the editor's tab stops in average characters of its
// own font, measured as it lays out its text.
qreal EditorTabCharacters(const QPlainTextEdit &editor);
// The same for the document editor as it starts out.
qreal StandardTabCharacters();
// The distance between tab stops on paper: tabCharacters average characters
// of the sample by plain, the measure of a text without tabs.
qreal PrintTabWidth(const PrintMeasure &plain, qreal tabCharacters);
// The line's runs between its tabs, each placed where its tab stop puts it
// (the next stop after the text before it); a line ending in a tab ends in
// an empty run at the stop it reaches.
QList<PrintRun> PrintRuns(const QString &line, const PrintMeasure &plain, qreal tabWidth);
// A document line in pieces of at most 110 characters as a reader sees
// them: never between the halves of a pair of surrogates, nor between a
// letter and its accent.
QStringList PrintPieces(const QString &line);

// The text as printed pages, each a list of at most linesPerPage lines (1 to
// 60). Every document line prints (an empty one as an empty line); a line
// break at the very end starts no further line. A long line is cut as SplitToWidth cuts it, so
// every character reaches the paper; each part is a line of the page.
QList<QStringList> PaginateText(const QString &text, const PrintMeasure &measure = {}, qreal width = 0,
                                int linesPerPage = PrintLinesPerPage);
// The printed lines of one document line, in order: each at most 110
// characters as the reader counts them and, with a measure, no wider than
// width. Each ends where the first of the two limits falls, so every one
// but the last is full and no short stub is left between them; a single
// character wider than width stands alone.
QStringList SplitToWidth(const QString &line, const PrintMeasure &measure, qreal width);

// The document's pages (numbered from 1) in the order they go onto paper:
// those from fromPage to toPage (0 for both: every page; a range running
// past the last page ends there), the last first when reverse, and copies
// times over: whole sets one after the other when collate, else each page's
// copies together. Empty when the range starts after the last page.
QList<int> PrintPageSequence(int pageCount, int fromPage, int toPage, bool reverse, int copies, bool collate);
// The same as the print dialog left the choices on the printer. Copies a
// printer makes itself (a print queue does) are not laid out a second time;
// printing to a file makes none, so they are laid out here.
QList<int> PrintPageSequenceFor(const QPrinter &printer, int pageCount);

// How the printing code measures a text line on this printer (its tabs
// laid out every tabCharacters, as EditorTabCharacters tells them), and
// the width it has for one.
PrintMeasure PrintLineMeasure(QPrinter &printer, qreal tabCharacters = StandardTabCharacters());
qreal PrintLineWidth(QPrinter &printer);
// How many text lines a page of this printer holds under its header, every
// row the print font's line spacing from the next: 60, or fewer on a page
// too short for them (landscape, a small paper, wide margins); 0 when not
// even one fits.
int PrintLinesPerPageFor(QPrinter &printer);
// The pages as they print on this printer.
QList<QStringList> PaginateTextFor(QPrinter &printer, const QString &text,
                                   qreal tabCharacters = StandardTabCharacters());
// The header's four label lines ("Dokument:", "Datum:", "Tid:", "Sida:") and their values.
QList<QPair<QString, QString>> PrintHeaderFields(const QString &name, int page, const QDateTime &now);
// The same as printed on this printer: a name wider than the header has
// room for is shortened in its middle.
QList<QPair<QString, QString>> PrintHeaderFieldsFor(QPrinter &printer, const QString &name, int page,
                                                    const QDateTime &now);

// Hands the active document's text to printing, its tabs as its editor
// lays them out, on the printer of the session; an empty document is
// refused.
void PrintDocument();
// The tools "Print" and "Skriv ut".
void registerPrintCommands();

// The file a print to a file proposes for a document named name (a full
// path or a bare file name): the name with ".pdf", in the document's folder
// when that exists, else in the home folder.
QString PrintFileProposal(const QString &name);

// Shows the print dialog for the printer and prints; nothing on Cancel.
// fileName is what a print to a file proposes; tabCharacters where the
// editor the text comes from puts its tab stops. Pages asked for backwards
// ("from 5 to 3"), past the end, or a page with no room for a line are
// told and nothing is printed.
void PrintTextPages(const QString &text, const QString &caption, QPrinter &printer,
                    const QString &fileName = QString(), qreal tabCharacters = StandardTabCharacters());
// Prints pages (as PaginateTextFor gives them) on a printer that is already
// set up, in the order sequence names them, each under the header of its
// own page number; false when the printer could not be started.
bool PrintPagesTo(QPrinter &printer, const QList<QStringList> &pages, const QList<int> &sequence,
                  const QString &caption, qreal tabCharacters = StandardTabCharacters());
