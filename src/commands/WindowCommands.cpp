// Edit, search and window commands of the command bar.

#include "commands/WindowCommands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "core/base/Dispatcher.h"
#include "core/base/AppState.h"
#include "core/info/StatusWindows.h"
#include "core/base/MainWindow.h"
#include "documents/ColorCoding.h"
#include "documents/DocWriter.h"
#include "documents/DocumentFile.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/AppPaths.h"
#include "platform/Prompts.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"

QString spellCheckerProgram()
{
    return AppPaths::path(QStringLiteral("program/quessara"));
}

QString replaceInFilesProgram()
{
    return AppPaths::path(QStringLiteral("program/pelmora"));
}

void DoUndo()
{
    Form1 *doc = ActiveDocument();
    if (!doc)
        return;
    doc->setFocus();
    doc->Text1->undo();
    doc->Text1->setFocus();
}

void SelectAllText()
{
    if (RichEdit *ed = ActiveEditor())
        ed->select(0, ed->textLength());
}

void RunSpellChecker()
{
    const QString program = spellCheckerProgram();
    if (!QFileInfo(program).isFile()) {
        msgBox(QStringLiteral("Modul saknas"), QStringLiteral("Filen ") + program + QStringLiteral(" saknas!"),
               MsgIcon::Exclamation);
        return;
    }
    QPointer<Form1> doc = ActiveDocument();
    if (!doc)
        return;
    // The copy could not be written: it said so, and there is nothing to check.
    const QString copy = WritePreviewFile();
    if (copy.isEmpty())
        return;
    const bool hadFinalBreak = doc->Text1->toRawText().endsWith(QLatin1Char('\n'));
    // The path goes as one argument of its own, whatever it holds.
    if (!Services::launcher().runAndWait(program, {copy})) {
        msgBox(QStringLiteral("Rättstavning"), QStringLiteral("Programmet ") + program + QStringLiteral(" kunde inte startas..."),
               MsgIcon::Exclamation);
        return;
    }
    KeepPreviewFile(copy);
    AppState &st = state();
    st.DialogAnswer = msgBox(QStringLiteral("Uppdatera dokument"),
                             QStringLiteral("Vill du uppdatera aktuellt dokument med det stavningskontrollerade dokumentet?"),
                             MsgIcon::Question, MsgButtons::YesNo);
    if (st.DialogAnswer != Answer::Yes)
        return;
    // The checked copy is read whole before anything of the document goes.
    DocumentRead checked = readDocumentFile(copy);
    if (checked.status != DocumentRead::Status::Ok) {
        // The reason is a sentence of its own, full stop included.
        QString reason = checked.reason;
        while (reason.endsWith(QLatin1Char('.')))
            reason.chop(1);
        msgBox(QStringLiteral("Uppdatera dokument"),
               QStringLiteral("Det stavningskontrollerade dokumentet ") + copy + QStringLiteral(" kunde inte läsas") +
                   (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason) +
                   QStringLiteral(". Dokumentet lämnas oförändrat."),
               MsgIcon::Exclamation);
        return;
    }
    if (!doc || ActiveDocument() != doc)
        return;
    // The copy was written with a final line break the document may not have had.
    if (!hadFinalBreak && checked.text.endsWith(QLatin1Char('\n')))
        checked.text.chop(1);
    RichEdit *ed = doc->Text1;
    ed->select(0, ed->textLength());
    BeginColorCoding();
    InsertTextColored(checked.text);
    EndColorCoding();
    checked.text.clear();
    if (doc)
        doc->Text1->setSelStart(0);
    QCoreApplication::processEvents();
}

void StartReplaceInFiles()
{
    const QString program = replaceInFilesProgram();
    if (!QFileInfo(program).isFile()) {
        msgBox(QStringLiteral("Programtillbehör saknas"),
               QStringLiteral("Tillbehörsprogrammet ") + program + QStringLiteral(" saknas. Installera om Orbelune..."),
               MsgIcon::Exclamation);
        return;
    }
    if (!Services::launcher().startDetached(program, {}))
        msgBox(QStringLiteral("Programtillbehör saknas"),
               QStringLiteral("Programmet ") + program + QStringLiteral(" kunde inte startas..."), MsgIcon::Exclamation);
}

void OpenFileManager()
{
    QString folder = state().WorkDir;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    Services::launcher().openUrl(QUrl::fromLocalFile(folder), [folder] {
        msgBox(QStringLiteral("Utforskaren"),
               QStringLiteral("Filhanteraren kunde inte startas för mappen ") + folder + QStringLiteral("..."),
               MsgIcon::Exclamation);
    });
}

namespace WindowArrangement {

QList<QRect> tiles(int count, const QRect &area, Mode mode, const QSize &minimum)
{
    QList<QRect> out;
    if (count <= 0 || area.isEmpty())
        return out;
    // Lines are rows when tiling horizontally, columns when tiling
    // vertically; the area's length is shared among the lines, each line's
    // breadth among its windows.
    const bool rows = mode != Mode::TileVertically;
    const int length = rows ? area.height() : area.width();
    const int breadth = rows ? area.width() : area.height();
    const int leastThick = std::max(0, rows ? minimum.height() : minimum.width());
    const int leastCell = std::max(0, rows ? minimum.width() : minimum.height());
    auto share = [](int have, int least) { return least > 0 ? double(have) / least : 1e9; };
    // One window a line (plain strips) when that keeps the minimum, else as
    // few as keep it, else as many as come closest to it.
    int perLine = 0;
    int closest = 1;
    double closestShare = -1;
    for (int n = 1; n <= count && perLine == 0; ++n) {
        const int lines = (count + n - 1) / n;
        const int thick = length / lines;
        const int cell = breadth / n;
        if (thick >= leastThick && cell >= leastCell) {
            perLine = n;
        } else if (const double s = std::min(share(thick, leastThick), share(cell, leastCell)); s > closestShare) {
            closestShare = s;
            closest = n;
        }
    }
    if (perLine == 0)
        perLine = closest;
    const int lines = (count + perLine - 1) / perLine;
    for (int i = 0; i < count; ++i) {
        const int line = i / perLine;
        const int inLine = std::min(perLine, count - line * perLine);
        const int at = i % perLine;
        const int a0 = int(qint64(length) * line / lines);
        const int a1 = int(qint64(length) * (line + 1) / lines);
        const int b0 = int(qint64(breadth) * at / inLine);
        const int b1 = int(qint64(breadth) * (at + 1) / inLine);
        if (rows)
            out << QRect(area.left() + b0, area.top() + a0, b1 - b0, a1 - a0);
        else
            out << QRect(area.left() + a0, area.top() + b0, a1 - a0, b1 - b0);
    }
    return out;
}

QList<QRect> cascade(int count, const QRect &area, int offset)
{
    QList<QRect> out;
    if (count <= 0 || area.isEmpty())
        return out;
    offset = std::max(offset, 1);
    // Each window keeps at least half the area in each direction. Down: as
    // many steps as that leaves room for, then a new round at the top.
    // Across: every window a step to the right of the one before, also the
    // first of a new round, so that no round covers the last one's title bars
    // whole; where the width has not room for that many steps, they shrink
    // as far as it takes.
    const int roomDown = area.height() - (area.height() + 1) / 2;
    const int roomAcross = area.width() - (area.width() + 1) / 2;
    const int stepsDown = std::min(count, 1 + roomDown / offset);
    const int across = count > 1 ? std::min(offset, roomAcross / (count - 1)) : 0;
    const QSize size(area.width() - (count - 1) * across, area.height() - (stepsDown - 1) * offset);
    for (int i = 0; i < count; ++i)
        out << QRect(area.topLeft() + QPoint(i * across, (i % stepsDown) * offset), size);
    return out;
}

QList<QRect> iconPlaces(int count, const QRect &area, const QSize &iconSize)
{
    QList<QRect> out;
    if (count <= 0 || iconSize.isEmpty())
        return out;
    const int perRow = std::max(1, area.width() / iconSize.width());
    for (int i = 0; i < count; ++i) {
        const int row = i / perRow;
        const int col = i % perRow;
        out << QRect(QPoint(area.left() + col * iconSize.width(), area.bottom() + 1 - (row + 1) * iconSize.height()),
                     iconSize);
    }
    return out;
}

QSize minimumTileSize(const QList<QMdiSubWindow *> &windows)
{
    int height = 0;
    for (QMdiSubWindow *w : windows) {
        // The title bar and the frame around the document.
        const QMargins frame = w->contentsMargins();
        int text = tileLines * w->fontMetrics().lineSpacing();
        if (auto *doc = qobject_cast<Form1 *>(w->widget())) {
            const RichEdit *ed = doc->Text1;
            text = 2 * ed->frameWidth() + 2 * int(std::ceil(ed->document()->documentMargin())) +
                   tileLines * ed->fontMetrics().lineSpacing();
        }
        height = std::max(height, frame.top() + frame.bottom() + text);
    }
    return QSize(tileWidth, height);
}

namespace {

// The height of a document window's title bar, as its style draws it.
int titleBarHeight(QMdiSubWindow *w)
{
    QStyleOptionTitleBar option;
    option.initFrom(w);
    option.titleBarFlags = w->windowFlags();
    option.titleBarState = int(w->windowState());
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SC_None;
    option.text = w->windowTitle();
    return w->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, w);
}

// QMdiArea's own cascade gives each window its size hint, which for a
// document window is a bare title bar; here each gets the size of the area
// less the offsets. frontFirst holds the active window first.
void cascadeWindows(QMdiArea *area, const QList<QMdiSubWindow *> &frontFirst, const QRect &inside)
{
    if (frontFirst.isEmpty())
        return;
    QMdiSubWindow *active = area->currentSubWindow();
    // A maximised window would take the others with it when it is raised.
    for (QMdiSubWindow *w : frontFirst)
        if (w->isMaximized())
            w->showNormal();
    const QList<QRect> places = cascade(int(frontFirst.size()), inside, titleBarHeight(frontFirst.first()));
    // The back window at the top left, the active one last and in front.
    for (qsizetype i = 0; i < frontFirst.size(); ++i) {
        QMdiSubWindow *w = frontFirst.at(frontFirst.size() - 1 - i);
        w->setGeometry(places.at(i));
        w->raise();
    }
    if (active && frontFirst.contains(active))
        area->setActiveSubWindow(active);
}

// Minimised windows in their rows at the bottom of the area.
void placeIcons(const QList<QMdiSubWindow *> &minimised, const QRect &inside)
{
    if (minimised.isEmpty())
        return;
    const QList<QRect> places = iconPlaces(int(minimised.size()), inside, minimised.first()->size());
    for (qsizetype i = 0; i < minimised.size() && i < places.size(); ++i)
        minimised[i]->move(places[i].topLeft());
}

// The part of the area the open windows are arranged in: above the icons of
// the minimised windows, which keep their places. Icons dragged up into the
// upper half would leave too little room above them, so those go back into
// their rows first.
QRect roomAboveIcons(const QList<QMdiSubWindow *> &minimised, const QRect &inside)
{
    if (minimised.isEmpty())
        return inside;
    auto highestTop = [&minimised] {
        int top = minimised.first()->y();
        for (QMdiSubWindow *w : minimised)
            top = std::min(top, w->y());
        return top;
    };
    int top = highestTop();
    if (top < inside.top() + inside.height() / 2) {
        placeIcons(minimised, inside);
        top = highestTop();
    }
    const QRect room(inside.topLeft(), QPoint(inside.right(), top - 1));
    // So many icons that nothing is left above them: the windows go over them.
    return room.isEmpty() ? inside : room;
}

// A minimised window left active would take the typed keys out of sight; the
// open window used last takes over.
void activateOpenWindow(QMdiArea *area, const QList<QMdiSubWindow *> &open)
{
    QMdiSubWindow *current = area->currentSubWindow();
    if (open.isEmpty() || (current && !current->isMinimized()))
        return;
    area->setActiveSubWindow(open.first());
    if (auto *doc = qobject_cast<Form1 *>(open.first()->widget()))
        doc->Text1->setFocus();
}

} // namespace

void arrange(Mode mode)
{
    QMdiArea *area = documentArea();
    if (!area)
        return;
    QList<QMdiSubWindow *> open, minimised;
    // The active window first, then the others from the most recently used.
    QList<QMdiSubWindow *> order = area->subWindowList(QMdiArea::ActivationHistoryOrder);
    std::reverse(order.begin(), order.end());
    for (QMdiSubWindow *w : order) {
        if (!w->isVisible() && !w->isMinimized())
            continue;
        (w->isMinimized() ? minimised : open) << w;
    }
    const QRect inside = area->viewport()->rect();
    if (mode == Mode::ArrangeIcons) {
        placeIcons(minimised, inside);
    } else {
        const QRect room = roomAboveIcons(minimised, inside);
        if (mode == Mode::Cascade) {
            cascadeWindows(area, open, room);
        } else {
            const QList<QRect> places = tiles(int(open.size()), room, mode, minimumTileSize(open));
            for (qsizetype i = 0; i < open.size() && i < places.size(); ++i) {
                if (open[i]->isMaximized())
                    open[i]->showNormal();
                open[i]->setGeometry(places[i]);
            }
        }
    }
    activateOpenWindow(area, open);
    // An icon behind an open window could not be found again. (An icon that
    // loses the activation goes to the back, so this comes after it.)
    for (QMdiSubWindow *w : minimised)
        w->raise();
}

} // namespace WindowArrangement

void registerWindowCommands()
{
    using WindowArrangement::Mode;
    Dispatcher::registerCommand(QStringLiteral("Ångra/gör om"), [](CommandTool *) { DoUndo(); });
    Dispatcher::registerCommand(QStringLiteral("ÅngraGörOm"), [](CommandTool *) { DoUndo(); });
    Dispatcher::registerCommand(QStringLiteral("MarkeraAllt"), [](CommandTool *) { SelectAllText(); });
    // Tools that do nothing at all.
    for (const char *name : {"PasteDel", "AddSelText", "SökFilerIDisk"})
        Dispatcher::registerCommand(QString::fromUtf8(name), [](CommandTool *) {});
    Dispatcher::registerCommand(QStringLiteral("Rättstavning"), [](CommandTool *) { RunSpellChecker(); });
    Dispatcher::registerCommand(QStringLiteral("SökBytutIFiler"), [](CommandTool *) { StartReplaceInFiles(); });
    Dispatcher::registerCommand(QStringLiteral("Utforskaren"), [](CommandTool *) { OpenFileManager(); });
    Dispatcher::registerCommand(QStringLiteral("miWCascade"), [](CommandTool *) { WindowArrangement::arrange(Mode::Cascade); });
    Dispatcher::registerCommand(QStringLiteral("Justera horisontalt"),
                                [](CommandTool *) { WindowArrangement::arrange(Mode::TileHorizontally); });
    Dispatcher::registerCommand(QStringLiteral("Justera vertikalt"),
                                [](CommandTool *) { WindowArrangement::arrange(Mode::TileVertically); });
    Dispatcher::registerCommand(QStringLiteral("OrdnaIkoner"),
                                [](CommandTool *) { WindowArrangement::arrange(Mode::ArrangeIcons); });
}
