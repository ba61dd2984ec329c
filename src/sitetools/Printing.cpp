#include "Printing.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>

#include "SiteServices.h"
#include "core/base/Dispatcher.h"
#include "core/info/StatusWindows.h"
#include "platform/BusyCursor.h"
#include "platform/FileDialogs.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/Prompts.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"

namespace {

QFont printFont(bool bold)
{
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(9.75);
    f.setBold(bold);
    return f;
}

// Header block, in rows of the header font: the rule's row and an empty
// line, the four label lines, the second rule's row and an empty line.
constexpr int HeaderRows = 8;

// A little room for rounding, so a page that holds a line exactly keeps it.
constexpr qreal FitSlack = 1e-6;

QRectF printArea(QPrinter &printer)
{
    const QRect paint = printer.pageLayout().paintRectPixels(printer.resolution());
    return QRectF(paint.translated(-paint.topLeft()));
}

// The distance from one printed row to the next: the print font's own line
// spacing, which holds its tallest letters and its deepest tails, so no row
// touches the next whatever the paper.
qreal headerRowHeight(QPrinter &printer)
{
    return QFontMetricsF(printFont(true), &printer).lineSpacing();
}

qreal textRowHeight(QPrinter &printer)
{
    return QFontMetricsF(printFont(false), &printer).lineSpacing();
}

} // namespace

QString PrintTabSample()
{
    return QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
}

qreal EditorTabCharacters(const QPlainTextEdit &editor)
{
    // The editor lays its lines out on its viewport, in that device's metrics.
    const QString sample = PrintTabSample();
    const qreal sampleWidth = QFontMetricsF(editor.font(), editor.viewport()).horizontalAdvance(sample);
    if (sampleWidth <= 0)
        return 0;
    return editor.tabStopDistance() / (sampleWidth / sample.size());
}

qreal StandardTabCharacters()
{
    const RichEdit editor;
    return EditorTabCharacters(editor);
}

qreal PrintTabWidth(const PrintMeasure &plain, qreal tabCharacters)
{
    const QString sample = PrintTabSample();
    return tabCharacters * plain(sample) / sample.size();
}

QList<PrintRun> PrintRuns(const QString &line, const PrintMeasure &plain, qreal tabWidth)
{
    QList<PrintRun> runs;
    qreal x = 0;
    qsizetype from = 0;
    while (true) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'), from);
        const QString text = line.mid(from, tab < 0 ? -1 : tab - from);
        if (!text.isEmpty())
            runs.append({x, text});
        if (tab < 0)
            break;
        x += text.isEmpty() ? 0 : plain(text);
        // On to the next stop, also from a place that is one.
        if (tabWidth > 0)
            x = (std::floor(x / tabWidth + 1e-9) + 1) * tabWidth;
        from = tab + 1;
    }
    if (runs.isEmpty() || line.endsWith(QLatin1Char('\t')))
        runs.append({x, QString()});
    return runs;
}

QStringList PrintPieces(const QString &line)
{
    return SplitToWidth(line, {}, 0);
}

QStringList SplitToWidth(const QString &line, const PrintMeasure &measure, qreal width)
{
    if (line.size() <= PrintMaxLineLength && (!measure || measure(line) <= width))
        return {line};
    // Where a line may be cut: between characters as the reader sees them,
    // so no pair of surrogates or accent is torn from its letter.
    QList<qsizetype> cuts;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, line);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        cuts << at;
    QStringList parts;
    qsizetype from = 0;
    qsizetype first = 0;   // index in cuts of the first cut after from
    while (first < cuts.size()) {
        // Never more than 110 characters; only those are measured, so a
        // line of any length costs no more than its parts.
        const qsizetype longest = qMin<qsizetype>(first + PrintMaxLineLength, cuts.size()) - 1;
        qsizetype best = longest;
        if (measure && measure(line.mid(from, cuts.at(longest) - from)) > width) {
            // The longest run that fits, found by halving; at least one character.
            qsizetype lo = first, hi = longest - 1;
            best = first;
            while (lo <= hi) {
                const qsizetype mid = (lo + hi) / 2;
                if (measure(line.mid(from, cuts.at(mid) - from)) <= width) {
                    best = mid;
                    lo = mid + 1;
                } else {
                    hi = mid - 1;
                }
            }
        }
        parts << line.mid(from, cuts.at(best) - from);
        from = cuts.at(best);
        first = best + 1;
    }
    return parts;
}

QList<QStringList> PaginateText(const QString &text, const PrintMeasure &measure, qreal width, int linesPerPage)
{
    linesPerPage = qBound(1, linesPerPage, PrintLinesPerPage);
    QStringList pieces;
    if (!text.isEmpty())
        pieces = text.split(QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        pieces.removeLast();
    QList<QStringList> pages;
    QStringList page;
    auto addLine = [&](const QString &line) {
        page << line;
        if (page.size() == linesPerPage) {
            pages << page;
            page.clear();
        }
    };
    for (QString piece : pieces) {
        if (piece.endsWith(QLatin1Char('\r')))
            piece.chop(1);
        if (piece.isEmpty()) {
            addLine(QString());
            continue;
        }
        for (const QString &part : SplitToWidth(piece, measure, width))
            addLine(part);
    }
    if (!page.isEmpty() || pages.isEmpty())
        pages << page;
    return pages;
}

QList<QPair<QString, QString>> PrintHeaderFields(const QString &name, int page, const QDateTime &now)
{
    const QLocale loc;
    return {
        {QStringLiteral("Dokument:"), name},
        {QStringLiteral("Datum:"), loc.toString(now.date(), QLocale::ShortFormat)},
        {QStringLiteral("Tid:"), loc.toString(now.time(), QLocale::ShortFormat)},
        {QStringLiteral("Sida:"), QString::number(page)},
    };
}

namespace {

// A text without tabs as it prints, in the printer's own resolution.
PrintMeasure plainMeasure(QPrinter &printer)
{
    const QFontMetricsF fm(printFont(false), &printer);
    return [fm](const QString &text) { return fm.horizontalAdvance(text); };
}

} // namespace

PrintMeasure PrintLineMeasure(QPrinter &printer, qreal tabCharacters)
{
    // Measured as the line is drawn: its runs between tabs, each where its tab stop puts it.
    const PrintMeasure plain = plainMeasure(printer);
    const qreal tabWidth = PrintTabWidth(plain, tabCharacters);
    return [plain, tabWidth](const QString &line) {
        const QList<PrintRun> runs = PrintRuns(line, plain, tabWidth);
        const PrintRun &last = runs.last();
        return last.x + (last.text.isEmpty() ? 0 : plain(last.text));
    };
}

QList<QPair<QString, QString>> PrintHeaderFieldsFor(QPrinter &printer, const QString &name, int page,
                                                    const QDateTime &now)
{
    QList<QPair<QString, QString>> fields = PrintHeaderFields(name, page, now);
    const QFontMetricsF fm(printFont(true), &printer);
    const qreal valueX = fm.horizontalAdvance(QString(30, QLatin1Char(' ')));
    // A path wider than the header keeps its start and its file name, as
    // the program's other long paths do.
    const qreal room = printArea(printer).width() - valueX;
    fields[0].second = fm.elidedText(fields[0].second, Qt::ElideMiddle, room);
    return fields;
}

qreal PrintLineWidth(QPrinter &printer)
{
    return printArea(printer).width();
}

int PrintLinesPerPageFor(QPrinter &printer)
{
    const qreal room = printArea(printer).height() - HeaderRows * headerRowHeight(printer);
    const qreal row = textRowHeight(printer);
    if (room <= 0 || row <= 0)
        return 0;
    return int(qMin<qreal>(PrintLinesPerPage, std::floor(room / row + FitSlack)));
}

QList<QStringList> PaginateTextFor(QPrinter &printer, const QString &text, qreal tabCharacters)
{
    return PaginateText(text, PrintLineMeasure(printer, tabCharacters), PrintLineWidth(printer),
                        PrintLinesPerPageFor(printer));
}

QList<int> PrintPageSequence(int pageCount, int fromPage, int toPage, bool reverse, int copies, bool collate)
{
    const int first = fromPage > 0 ? fromPage : 1;
    const int last = toPage > 0 ? qMin(toPage, pageCount) : pageCount;
    QList<int> set;
    for (int page = first; page <= last; ++page)
        set << page;
    if (reverse)
        std::reverse(set.begin(), set.end());
    copies = qMax(1, copies);
    QList<int> sequence;
    if (collate) {
        for (int copy = 0; copy < copies; ++copy)
            sequence += set;
    } else {
        for (int page : std::as_const(set))
            sequence += QList<int>(copies, page);
    }
    return sequence;
}

QList<int> PrintPageSequenceFor(const QPrinter &printer, int pageCount)
{
    const bool range = printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0;
    return PrintPageSequence(pageCount, range ? printer.fromPage() : 0, range ? printer.toPage() : 0,
                             printer.pageOrder() == QPrinter::LastPageFirst,
                             printer.supportsMultipleCopies() ? 1 : printer.copyCount(), printer.collateCopies());
}

bool PrintPagesTo(QPrinter &printer, const QList<QStringList> &pages, const QList<int> &sequence,
                  const QString &caption, qreal tabCharacters)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRectF area = printArea(printer);
    const QFont headFont = printFont(true);
    const QFont bodyFont = printFont(false);
    const QFontMetricsF headMetrics(headFont, &printer);
    const QFontMetricsF bodyMetrics(bodyFont, &printer);
    // Every row a whole line of its font apart, each text drawn from its
    // baseline and never clipped: a page that is short for sixty lines
    // takes fewer (PrintLinesPerPageFor), never squeezes them.
    const qreal headRow = headMetrics.lineSpacing();
    const qreal bodyRow = bodyMetrics.lineSpacing();
    const qreal valueX = headMetrics.horizontalAdvance(QString(30, QLatin1Char(' ')));
    const QDateTime now = Services::clock().now();
    const PrintMeasure plain = plainMeasure(printer);
    const qreal tabWidth = PrintTabWidth(plain, tabCharacters);
    QPen rule(Qt::black);
    rule.setWidthF(qMax<qreal>(1.0, printer.resolution() / 72.0));

    for (qsizetype sheet = 0; sheet < sequence.size(); ++sheet) {
        if (sheet > 0)
            printer.newPage();
        const int number = sequence.at(sheet);
        qreal y = area.top();
        painter.setFont(headFont);
        painter.setPen(rule);
        // The rule's whole width on the page, not half of it above the edge.
        const qreal ruleY = y + rule.widthF() / 2;
        painter.drawLine(QPointF(area.left(), ruleY), QPointF(area.right(), ruleY));
        y += headRow * 2;   // the rule's row and an empty line
        for (const auto &field : PrintHeaderFieldsFor(printer, caption, number, now)) {
            painter.drawText(QPointF(area.left(), y + headMetrics.ascent()), field.first);
            painter.drawText(QPointF(area.left() + valueX, y + headMetrics.ascent()), field.second);
            y += headRow;
        }
        painter.drawLine(QPointF(area.left(), y + headRow / 2), QPointF(area.right(), y + headRow / 2));
        // The text starts where the lines a page holds were counted from.
        y = area.top() + HeaderRows * headRow;
        painter.setFont(bodyFont);
        for (const QString &line : pages.at(number - 1)) {
            for (const PrintRun &run : PrintRuns(line, plain, tabWidth)) {
                if (!run.text.isEmpty())
                    painter.drawText(QPointF(area.left() + run.x, y + bodyMetrics.ascent()), run.text);
            }
            y += bodyRow;
        }
    }
    return painter.end();
}

QString PrintFileProposal(const QString &name)
{
    const QFileInfo info(name);
    QString file = info.fileName();
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        file.truncate(dot);
    if (file.isEmpty())
        file = QStringLiteral("dokument");
    file += QStringLiteral(".pdf");
    const QString folder = name.contains(QLatin1Char('/')) ? info.absolutePath() : QString();
    if (!folder.isEmpty() && info.isAbsolute() && QFileInfo(folder).isDir())
        return QDir(folder).filePath(file);
    return QDir(QDir::homePath()).filePath(file);
}

void PrintTextPages(const QString &text, const QString &caption, QPrinter &printer, const QString &fileName,
                    qreal tabCharacters)
{
    const std::optional<PrintPages> asked = Services::fileDialogs().print(printer, QStringLiteral("Skriv ut"), fileName);
    if (!asked)
        return;
    if (asked->from > 0 && asked->to > 0 && asked->from > asked->to) {
        msgBox(QStringLiteral("Utskrift"),
               QStringLiteral("Sidorna från %1 till %2 går inte att skriva ut: den första sidan kommer efter den sista. "
                              "Ange den lägre sidan först. Inget skrevs ut.")
                   .arg(asked->from)
                   .arg(asked->to),
               MsgIcon::Exclamation, MsgButtons::OK);
        return;
    }
    if (PrintLinesPerPageFor(printer) < 1) {
        msgBox(QStringLiteral("Utskrift"),
               QStringLiteral("Sidan är för liten: med det pappersformat och de marginaler som är valda får ingen rad "
                              "plats under sidhuvudet. Välj ett större papper eller mindre marginaler. Inget skrevs ut."),
               MsgIcon::Exclamation, MsgButtons::OK);
        return;
    }
    BusyCursor busy;
    ShowStatus(QStringLiteral("Skriver ut dokument, vänta..."));
    const QList<QStringList> pages = PaginateTextFor(printer, text, tabCharacters);
    const QList<int> sequence = PrintPageSequenceFor(printer, int(pages.size()));
    // A range past the end prints nothing, so no empty file or sheet is made.
    const bool ok = sequence.isEmpty() || PrintPagesTo(printer, pages, sequence, caption, tabCharacters);
    HideStatus();
    busy.end();
    if (sequence.isEmpty()) {
        const QString count = pages.size() == 1 ? QStringLiteral("1 sida")
                                                : QStringLiteral("%1 sidor").arg(pages.size());
        msgBox(QStringLiteral("Utskrift"),
               QStringLiteral("Dokumentet har bara %1, så sidorna från %2 till %3 finns inte. Inget skrevs ut.")
                   .arg(count)
                   .arg(printer.fromPage())
                   .arg(printer.toPage()),
               MsgIcon::Exclamation, MsgButtons::OK);
    } else if (!ok)
        msgBox(QStringLiteral("Utskrift"),
               QStringLiteral("Dokumentet kunde inte skrivas ut. Kontrollera skrivaren, eller vid utskrift till fil att mappen finns och går att skriva i."),
               MsgIcon::Exclamation, MsgButtons::OK);
}

namespace {

QPrinter *s_sessionPrinter = nullptr;

// One printer for the whole session: what was chosen in the print dialog
// and under its "Egenskaper" (the printer, paper, orientation, margins)
// is where the next print starts. Gone with the application, before the
// print support it uses.
QPrinter &sessionPrinter()
{
    if (!s_sessionPrinter) {
        s_sessionPrinter = new QPrinter(QPrinter::HighResolution);
        qAddPostRoutine([] {
            delete s_sessionPrinter;
            s_sessionPrinter = nullptr;
        });
    }
    return *s_sessionPrinter;
}

} // namespace

void PrintTextPages(const QString &text, const QString &caption, const QString &fileName, qreal tabCharacters)
{
    QPrinter &printer = sessionPrinter();
    // The pages and the copies asked for belong to one print, not to the next
    // document's.
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(0, 0);
    printer.setCopyCount(1);
    // The job's name in the printer queue; a full path here would also become
    // part of Qt's own output-file proposal.
    printer.setDocName(QFileInfo(caption).fileName());
    PrintTextPages(text, caption, printer, fileName, tabCharacters);
}

void PrintDocument()
{
    Form1 *form = ActiveDocument();
    const QString text = form ? form->Text1->toRawText() : QString();
    if (text.isEmpty()) {
        msgBox(QStringLiteral("Utskrift"), QStringLiteral("Finns inget att skriva ut..."), MsgIcon::Exclamation,
               MsgButtons::OK);
        return;
    }
    PrintTextPages(text, form->Caption(), PrintFileProposal(ProposedNameAs(form, QStringLiteral(".pdf"))),
                   EditorTabCharacters(*form->Text1));
}

void registerPrintCommands()
{
    Dispatcher::registerCommand(QStringLiteral("Print"), [](CommandTool *) { PrintDocument(); });
    Dispatcher::registerCommand(QStringLiteral("Skriv ut"), [](CommandTool *) { PrintDocument(); });
}
