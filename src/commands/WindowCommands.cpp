// Edit, search and window commands of the command bar.

#include "commands/WindowCommands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QUrl>
#include <algorithm>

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

QList<QRect> tiles(int count, const QRect &area, Mode mode)
{
    QList<QRect> out;
    if (count <= 0 || area.isEmpty())
        return out;
    const bool stacked = mode == Mode::TileHorizontally;
    const int total = stacked ? area.height() : area.width();
    int start = 0;
    for (int i = 0; i < count; ++i) {
        const int end = int(qint64(total) * (i + 1) / count);
        if (stacked)
            out << QRect(area.left(), area.top() + start, area.width(), end - start);
        else
            out << QRect(area.left() + start, area.top(), end - start, area.height());
        start = end;
    }
    return out;
}

QList<QRect> cascade(int count, const QRect &area, int offset)
{
    QList<QRect> out;
    if (count <= 0 || area.isEmpty())
        return out;
    offset = std::max(offset, 1);
    // How many steps the smaller side takes before a window would be less
    // than half the area in that direction.
    const int room = std::min(area.width() - (area.width() + 1) / 2, area.height() - (area.height() + 1) / 2);
    const int steps = std::min(count, 1 + room / offset);
    const QSize size(area.width() - (steps - 1) * offset, area.height() - (steps - 1) * offset);
    for (int i = 0; i < count; ++i) {
        const int step = i % steps;
        out << QRect(area.topLeft() + QPoint(step * offset, step * offset), size);
    }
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
        if (minimised.isEmpty())
            return;
        const QList<QRect> places = iconPlaces(int(minimised.size()), inside, minimised.first()->size());
        for (qsizetype i = 0; i < minimised.size(); ++i)
            minimised[i]->move(places[i].topLeft());
        return;
    }
    if (mode == Mode::Cascade) {
        cascadeWindows(area, open, inside);
        return;
    }
    const QList<QRect> places = tiles(int(open.size()), inside, mode);
    for (qsizetype i = 0; i < open.size(); ++i) {
        if (open[i]->isMaximized())
            open[i]->showNormal();
        open[i]->setGeometry(places[i]);
    }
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
