/*
 * Manages the document windows in the main window's MDI area and their tabs in the command bar.
 * CreateDocWindow makes a Form1 for a slot and places its subwindow; NewDocument fills a free slot
 * with an empty document and adds its tab to the docList band. The status band's edited indicator
 * and row counter follow the active document. A slot indexes both DocWindows() and DocStates(),
 * and each band tool carries its slot as id and the document's path or caption as tool tip, which
 * the already-open test and DocumentsInBandOrder read back. Closing takes open documents one at a
 * time until none is left or one refuses.
 */
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyle>
#include <QPointer>

#include "core/base/AppState.h"
#include "core/base/MainWindow.h"
#include "documents/DocumentEvents.h"
#include "documents/ColorCoding.h"
#include "documents/Documents.h"
#include "documents/DocumentsInternal.h"
#include "documents/Form1.h"
#include "platform/CommandBar.h"
#include "platform/BusyCursor.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"

namespace {

// A dynamic property on the area, set on first hook, so the activation handler is connected once
// per area.
const char *const kHooked = "orbeluneDocumentHooks";

// Activation runs when another document window becomes the active child,
// not when the whole program merely gets the focus back.
void hookActivation(QMdiArea *area)
{
    if (area->property(kHooked).toBool())
        return;
    area->setProperty(kHooked, true);
    // The last activated window is shared by the handler's copies. A null activation leaves it
    // unchanged, so when focus returns to the same window it compares equal and Form_Activate is
    // not run again. A deleted window reads as null through QPointer.
    auto last = std::make_shared<QPointer<QMdiSubWindow>>();
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [last](QMdiSubWindow *s) {
        if (!s || s == last->data())
            return;
        *last = s;
        if (auto *f = qobject_cast<Form1 *>(s->widget()))
            f->Form_Activate();
    });
}

CommandBar *bar()
{
    return mainBar();
}

// What identifies a file for the already-open test: the real file, whatever
// way its path was written; the cleaned absolute path when it does not exist.
QString fileKey(const QString &path)
{
    // canonicalFilePath resolves links and is empty for a missing file. For a missing file the key
    // is the cleaned absolute path, so "a/./b/../c.htm" becomes ".../a/c.htm".
    const QFileInfo fi(path);
    const QString canonical = fi.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : canonical;
}

void setDocIndicator(bool edited)
{
    CommandTool *t = StatusTool(QStringLiteral("DocRed"));
    if (!t)
        return;
    // The picture is set only when a main window exists; caption and tool tip are set either way.
    if (mainWindow())
        t->setPicture(editedPicture(edited));
    t->setCaption(edited ? QStringLiteral("Redigerat") : QStringLiteral("Ej redigerat"));
    t->setToolTip(edited ? QStringLiteral("Aktuellt dokument är redigerat...")
                         : QStringLiteral("Aktuellt dokument är ej redigerat..."));
    RefreshBar();
}

// A new document window lies wholly inside the document area, a title bar's
// height down and right of the window made before it, and at the top left
// when that step would leave the area.
void placeDocWindow(QMdiArea *area, QMdiSubWindow *window)
{
    const QSize room = area->viewport()->size();
    // Two thirds of the room, no smaller than 480x320. A 1200x900 room gives 800x600, and a
    // 600x400 room gives 480x320.
    QSize size(qMax(480, room.width() * 2 / 3), qMax(320, room.height() * 2 / 3));
    if (!area->isVisible()) {
        // Not laid out yet, so its size says nothing: the area places the window when it is shown.
        window->resize(size);
        return;
    }
    // The minimum can exceed a small room, so a 400x300 room cuts 480x320 down to 400x300.
    size = size.boundedTo(room);
    const int step = qMax(16, window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window));
    QPoint at(0, 0);
    const QList<QMdiSubWindow *> made = area->subWindowList(QMdiArea::CreationOrder);
    // Walks back from the newest window and looks only at the newest visible one other than this.
    // If a title bar step from it fits, that is the spot, else (0,0). For example, a window at
    // (24,24) with step 24 in a 1200x900 room puts an 800x600 window at (48,48).
    for (auto it = made.crbegin(); it != made.crend(); ++it) {
        if (*it == window || !(*it)->isVisible())
            continue;
        const QPoint next = (*it)->pos() + QPoint(step, step);
        if (QRect(QPoint(0, 0), room).contains(QRect(next, size)))
            at = next;
        break;
    }
    window->setGeometry(QRect(at, size));
}

} // namespace

Form1 *CreateDocWindow(int slot)
{
    ensureMainWindow();
    QMdiArea *area = documentArea();
    hookActivation(area);
    auto *form = new Form1;
    // DocWindows() must already hold an entry at slot; the slot is kept both as Tag and as that
    // entry.
    form->Tag = slot;
    DocWindows()[slot] = form;
    QMdiSubWindow *s = area->addSubWindow(form);
    // Closing the subwindow deletes it and the form with it, which is why closers check a QPointer
    // afterwards.
    s->setAttribute(Qt::WA_DeleteOnClose);
    // The window menu's own Close carries Ctrl+W too; two window-wide
    // shortcuts on one key make Qt run neither, so the bar's keeps it.
    if (QMenu *menu = s->systemMenu())
        for (QAction *a : menu->actions())
            a->setShortcut({});
    placeDocWindow(area, s);
    return form;
}

void ShowDocWindow(Form1 *form)
{
    QMdiSubWindow *s = form->subWindow();
    if (!s)
        return;
    // Shown before it takes focus and is activated, so the editor can get the keyboard.
    s->show();
    form->Text1->setFocus();
    ActivateDocWindow(form);
}

void ActivateDocWindow(Form1 *form)
{
    QMdiArea *area = documentArea();
    QMdiSubWindow *s = form ? form->subWindow() : nullptr;
    // Does nothing without an area or subwindow, or when the window is already current.
    if (!area || !s || area->currentSubWindow() == s)
        return;
    area->setActiveSubWindow(s);
}

CommandBand *DocBand()
{
    CommandBar *b = bar();
    return b ? b->band(QStringLiteral("docList")) : nullptr;
}

CommandTool *DocTool(int slot)
{
    CommandBand *band = DocBand();
    if (!band)
        return nullptr;
    // A tool counts only when both its name and its id match, so other tools in the band are
    // skipped.
    for (CommandTool *t : band->tools())
        if (t->name() == QLatin1String("docList") && t->id() == slot)
            return t;
    return nullptr;
}

CommandTool *StatusTool(const QString &name)
{
    CommandBar *b = bar();
    CommandBand *band = b ? b->band(QStringLiteral("Statusrad")) : nullptr;
    return band ? band->tool(name) : nullptr;
}

void RefreshBar()
{
    if (CommandBar *b = bar())
        b->refresh();
}

void RemoveDocTool(int slot)
{
    CommandBand *band = DocBand();
    // DocTool finds its band the same way, so band is non-null whenever a tool is found.
    if (CommandTool *t = DocTool(slot)) {
        band->removeTool(t);
        RefreshBar();
    }
}

void DocumentsEmptied()
{
    // lastClosed is emitted before the status band is reset, so receivers run before the indicator
    // and counter change.
    Q_EMIT DocumentEvents::instance().lastClosed();
    // With no document left the status band speaks of none.
    SetDocNotEdited();
    if (CommandTool *t = StatusTool(QStringLiteral("RowCount")))
        t->setCaption(QStringLiteral("Rad: 0 / 0"));
}

Form1 *NewDocument()
{
    BusyCursor busy;
    const int slot = GetFreeDocIndex();
    // A form still held by the slot is reused; otherwise a window is made. Either way its format,
    // stamp and templates are reset to those of a new document.
    Form1 *form = DocWindows()[slot];
    if (!form)
        form = CreateDocWindow(slot);
    form->Tag = slot;
    // Slot 3 gives "Dokument:3", used as caption, tab caption and tab tool tip.
    const QString caption = QStringLiteral("Dokument:") + QString::number(slot);
    form->setCaption(caption);
    form->format = DocumentFormat{};
    form->diskStamp = FileStamp{};
    form->templateFiles.clear();
    form->StartTid->setText(StartTimeText());
    DocStates()[slot].Dirty = false;
    ShowDocWindow(form);
    Q_EMIT DocumentEvents::instance().opening();
    SetColorText();
    // Dirty is cleared again after showing, the opening signal and SetColorText, so nothing those
    // steps set leaves a new document marked edited.
    DocStates()[slot].Dirty = false;
    SetDocNotEdited();
    AddDocTab(caption, slot, caption);
    return form;
}

void AddDocTab(const QString &caption, int slot, const QString &toolTip)
{
    if (CommandBand *band = DocBand()) {
        CommandTool *t = band->addTool(slot, QStringLiteral("docList"));
        band->setAutoSize(true);
        t->setDisplayStyle(3);
        t->setId(slot);
        t->setToolTip(toolTip);
        if (CommandBar *b = bar()) {
            if (CommandBand *drag = b->band(QStringLiteral("Drag och Släpp meny")))
                if (CommandTool *open = drag->tool(QStringLiteral("OpenDoc")))
                    t->setPicture(open->picture(), open->pictureName());
        }
        t->setCaption(caption);
        RefreshBar();
    }
    // Runs also without a band, where SelectDocTab returns at once.
    SelectDocTab(toolTip);
}

void SelectDocTab(const QString &name)
{
    CommandBand *band = DocBand();
    if (!band)
        return;
    for (CommandTool *t : band->tools()) {
        if (t->name() != QLatin1String("docList"))
            continue;
        t->setPressed(false);
        // Each docList tab is released, then pressed again if its tool tip equals name ignoring
        // case.
        if (t->toolTip().toLower() == name.toLower())
            t->setPressed(true);
    }
}

void SetDocNotEdited()
{
    setDocIndicator(false);
}

void SetDocEdited()
{
    setDocIndicator(true);
}

void SetDocumentDirty(Form1 *form)
{
    QList<DocumentState> &states = DocStates();
    // Slot 0 and any Tag outside DocStates() are ignored. The indicator changes only when the form
    // is the active one.
    if (!form || form->Tag <= 0 || form->Tag >= states.size())
        return;
    states[form->Tag].Dirty = true;
    if (form == ActiveDocument())
        SetDocEdited();
}

void ShowActiveDocEdited()
{
    const Form1 *form = ActiveDocument();
    const QList<DocumentState> &states = DocStates();
    setDocIndicator(form && form->Tag > 0 && form->Tag < states.size() && states[form->Tag].Dirty);
}

void ShowRowCount()
{
    Form1 *f = ActiveDocument();
    CommandTool *t = StatusTool(QStringLiteral("RowCount"));
    if (!f || !t)
        return;
    // Caret line and line count, such as "Rad: 12 / 40".
    t->setCaption(QStringLiteral("Rad: ") + QString::number(f->Text1->caretLine()) + QStringLiteral(" / ")
                  + QString::number(f->Text1->lineCount()));
    // The new caption redraws its own tool; refreshing the whole bar on every
    // keystroke would cost more than the keystroke.
}

bool ChkDocAlreadyOpen(const QString &path)
{
    const QString key = fileKey(path);
    QStringList names;
    CommandBand *band = DocBand();
    // Tab tool tips are used when the band exists; without it, the captions of windows that were
    // saved.
    if (band) {
        for (CommandTool *t : band->tools())
            if (t->name() == QLatin1String("docList"))
                names << t->toolTip();
    } else {
        for (Form1 *f : std::as_const(DocWindows()))
            if (f && !IsNeverSavedCaption(f->Caption()))
                names << f->Caption();
    }
    bool result = false;
    for (const QString &name : std::as_const(names)) {
        // Never-saved captions name no file and are skipped. Each match shows its own message, and
        // one match is enough for true.
        if (IsNeverSavedCaption(name) || fileKey(name) != key)
            continue;
        msgBox(QStringLiteral("Dokument redan öppnat"),
               QStringLiteral("Dokumentet \"") + name + QStringLiteral("\" som du försökte öppna är redan öppnat!"),
               MsgIcon::Information, MsgButtons::OK);
        result = true;
    }
    return result;
}

bool CloseAllDocuments()
{
    if (!AnyDocumentsLeft())
        return true;
    const int answer = msgBox(
        QStringLiteral("Öppnade dokument måste stängas pga av vald funktion"),
        QStringLiteral("Innan du fortsätter måste du spara samt stänga samtliga öppnade dokument! Programmet stänger "
                       "oredigerade dokument automatiskt, och frågar dig om du vill spara redigerade dokument först "
                       "innan de stängs. Vill du fortsätta?"),
        MsgIcon::Question, MsgButtons::YesNo, Answer::Yes);
    if (answer != Answer::Yes)
        return false;
    return CloseDocumentWindows();
}

bool CloseDocumentWindow(Form1 *doc, UnsavedChanges changes)
{
    // closeWindow can delete the form, so a form that is gone counts as closed even when false
    // came back. Discard asks it to close without saving.
    QPointer<Form1> guard(doc);
    const bool closed = doc->closeWindow(changes == UnsavedChanges::Discard);
    return closed || !guard;
}

Form1 *NextOpenDocument()
{
    // The active document comes first, then slots from 1 up, skipping states marked Deleted.
    const auto open = [](Form1 *f) { return f && !f->isUnloaded(); };
    if (Form1 *f = ActiveDocument(); open(f))
        return f;
    const QList<Form1 *> &windows = DocWindows();
    for (int slot = 1; slot < windows.size(); ++slot) {
        if (slot < DocStates().size() && DocStates().at(slot).Deleted)
            continue;
        if (Form1 *f = windows.at(slot); open(f))
            return f;
    }
    return nullptr;
}

bool CloseDocumentWindows(UnsavedChanges changes)
{
    while (AnyDocumentsLeft()) {
        Form1 *f = NextOpenDocument();
        if (!f)
            break;
        // A refused close stops the loop with false, leaving the remaining documents open.
        if (!CloseDocumentWindow(f, changes))
            return false;
    }
    return true;
}

QList<BandDocument> DocumentsInBandOrder()
{
    QList<BandDocument> out;
    CommandBand *band = DocBand();
    if (!band)
        return out;
    for (CommandTool *t : band->tools()) {
        if (t->name() != QLatin1String("docList"))
            continue;
        // A slot outside DocWindows() gives no form, and then path and neverSaved come from the
        // tool tip alone.
        const int slot = t->id();
        Form1 *form = slot > 0 && slot < DocWindows().size() ? DocWindows().at(slot) : nullptr;
        // Whether the document was ever saved is its own state; a folder
        // whose name holds "dokument:" is still a saved document's path.
        BandDocument d;
        d.toolTip = t->toolTip();
        d.path = form ? form->Caption() : t->toolTip();
        d.neverSaved = form ? form->isNeverSaved() : IsNeverSavedCaption(t->toolTip());
        out << d;
    }
    return out;
}
