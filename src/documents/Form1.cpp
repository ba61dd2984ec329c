/*
 * Builds the document window and feeds its editor's Qt events into the Text1_* handlers. The
 * window holds a RichEdit, a hidden syntax-help line with its "Mer..." button, and a hidden label.
 * The event filter turns key events into a key code plus shift mask and mouse events into a button
 * mask plus twips, so handlers can swallow or replace keys. Closing runs closeEvent, then
 * Form_QueryUnload (the save question), then Form_Unload, which marks the slot's state deleted and
 * empties its DocWindows slot. Activation refreshes the shared work folder, the edited flag, the
 * tab and the row display.
 */
#include "Form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolTip>

#include "core/base/AppState.h"
#include "core/base/Helpers.h"
#include "core/base/Preferences.h"
#include "documents/ColorCoding.h"
#include "documents/DocumentEvents.h"
#include "documents/DocumentsInternal.h"
#include "documents/Documents.h"
#include "documents/SyntaxHelp.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"

namespace {

// Packs the modifiers into the mask the handlers use; Ctrl+Shift gives 1 | 2 = 3.
int shiftState(Qt::KeyboardModifiers m)
{
    int s = 0;
    if (m & Qt::ShiftModifier)
        s |= 1;
    if (m & Qt::ControlModifier)
        s |= 2;
    if (m & Qt::AltModifier)
        s |= 4;
    return s;
}

// A press or release event carries one button here, while a move carries every button held, so
// several bits can be set.
int buttonNumber(Qt::MouseButtons b)
{
    int n = 0;
    if (b & Qt::LeftButton)
        n |= 1;
    if (b & Qt::RightButton)
        n |= 2;
    if (b & Qt::MiddleButton)
        n |= 4;
    return n;
}

} // namespace

Form1::Form1(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    Text1 = new RichEdit(this);
    Text1->setContextMenuPolicy(Qt::NoContextMenu);   // the right button has its own use
    // Key and focus events arrive at the editor itself, while mouse events arrive at its viewport,
    // so both are filtered.
    Text1->installEventFilter(this);
    Text1->viewport()->installEventFilter(this);
    connect(Text1, &RichEdit::change, this, &Form1::Text1_Change);
    // Text pasted or dropped in any way has its tags coloured, as "Klistra in" does.
    Text1->setColorRule(&ColorCoding::colorRuns);

    hlpText = new QLineEdit(this);
    hlpText->setFont(QFont(QStringLiteral("Times New Roman")));
    QPalette tip = hlpText->palette();
    tip.setColor(QPalette::Base, QToolTip::palette().color(QPalette::ToolTipBase));
    tip.setColor(QPalette::Text, QToolTip::palette().color(QPalette::ToolTipText));
    hlpText->setPalette(tip);
    hlpText->setText(QStringLiteral("Syntaxhjälp för HTML-koder visas i detta fält vid behov...\r\n"));
    hlpText->hide();

    MoreHlp = new QPushButton(QStringLiteral("Mer..."), this);
    MoreHlp->setToolTip(QStringLiteral("Visa mer hjälp ur hjälpfilen om aktuell HTML-kod"));
    MoreHlp->hide();
    connect(MoreHlp, &QPushButton::clicked, this, &Form1::MoreHlp_Click);

    StartTid = new QLabel(this);
    StartTid->hide();

    Form_Load();
}

Form1::~Form1()
{
    QList<Form1 *> &w = DocWindows();
    // Only a slot that still points at this window is emptied, so a slot already given to another
    // window keeps it.
    if (Tag > 0 && Tag < w.size() && w[Tag] == this)
        w[Tag] = nullptr;
}

QString Form1::Caption() const
{
    return windowTitle();
}

void Form1::setCaption(const QString &caption)
{
    setWindowTitle(caption);
}

bool Form1::isNeverSaved() const
{
    return IsNeverSavedCaption(Caption());
}

QString Form1::workDir() const
{
    const QString folder = folderPart(Caption());
    // A caption with no folder part, as for a document never saved, falls back to the StandKat
    // preference.
    return folder.isEmpty() ? Prefs::StandKat.get() : folder;
}

QMdiSubWindow *Form1::subWindow() const
{
    return qobject_cast<QMdiSubWindow *>(parentWidget());
}

void Form1::Form_Load()
{
    Text1->setBackColor(Prefs::EditorBackColor.get());
}

void Form1::Form_Activate()
{
    // The tag typed in the window left behind is no tag of this one.
    ForgetTypedTag();
    // While activation is switched off, or after unload, activation only forgets the typed tag.
    if (!DocumentActivationOn() || m_unloaded)
        return;
    state().WorkDir = workDir();
    if (Tag > 0 && Tag < DocStates().size() && DocStates()[Tag].Dirty)
        SetDocEdited();
    else
        SetDocNotEdited();
    SelectDocTab(Caption());
    // The editor's focus cannot be relied on to show the rows: it may come
    // while the window left behind is still the active one, or not at all
    // while another window of the program is in front.
    ShowRowCount();
    Q_EMIT DocumentEvents::instance().activated(this);
}

bool Form1::closeWindow(bool discardChanges)
{
    // The close can delete this window, so the flag is reset only if the window still exists.
    QPointer<Form1> self(this);
    m_discardChanges = discardChanges;
    QMdiSubWindow *sub = subWindow();
    const bool closed = sub ? sub->close() : close();
    if (self)
        m_discardChanges = false;
    return closed;
}

void Form1::placeCaretQuietly(int position)
{
    QPointer<Form1> self(this);
    // While set, Text1_KeyUp leaves the row display alone for the key releases that processEvents
    // delivers.
    m_placingCaret = true;
    Text1->setSelStart(position);
    Text1->ensureCursorVisible();
    QCoreApplication::processEvents();
    if (self)
        m_placingCaret = false;
}

bool Form1::Form_QueryUnload()
{
    if (m_discardChanges)
        return true;
    if (Tag <= 0 || Tag >= DocStates().size() || !DocStates()[Tag].Dirty)
        return true;

    QPointer<Form1> self(this);
    // Brings this document to the front so the user sees which one the question is about; the
    // pending events may close it meanwhile.
    ActivateDocWindow(this);
    QCoreApplication::processEvents();
    if (!self)
        return true;

    const int answer = msgBox(QStringLiteral("Bekräfta"),
                              QStringLiteral("Text i dokument [") + Caption() + QStringLiteral("] har ändrats!\r\n\r\n")
                                  + QStringLiteral("Vill du spara dokumentet med utförda ändringar?"),
                              MsgIcon::Question, MsgButtons::YesNoCancel, Answer::Yes);
    if (answer == Answer::No)
        return true;
    if (answer == Answer::Yes) {
        // The text is kept unless it really reached its file.
        bool saved = false;
        // A document never saved asks for a name, offering "dokument.htm"; an empty path (the
        // dialog cancelled) leaves saved false, so the close is cancelled.
        if (isNeverSaved()) {
            QString name = QStringLiteral("dokument.htm");
            const QString path = GetSaveAsNameOf(this, name);
            if (!path.isEmpty())
                saved = SaveDocumentOf(this, path, -1);
        } else {
            saved = SaveDocumentOf(this, Caption(), 0);
        }
        // A window that vanished during the save has nothing left to keep open.
        if (saved || !self)
            return true;
    }
    // Cancel, or a failed save, keeps the window and its text.
    return false;
}

void Form1::Form_Unload()
{
    // Runs once; later calls (another close of an unloaded window) return at once.
    if (m_unloaded)
        return;
    m_unloaded = true;
    QPointer<Form1> self(this);
    // Hidden first, with the events run, so the window is gone from view before its tool and state
    // are removed.
    hide();
    QCoreApplication::processEvents();
    RemoveDocTool(Tag);
    if (Tag > 0 && Tag < DocStates().size())
        DocStates()[Tag].Deleted = true;
    if (self)
        Q_EMIT DocumentEvents::instance().closed(this);
    // When no document remains, DocumentsEmptied runs after this window's closed signal.
    if (!AnyDocumentsLeft())
        DocumentsEmptied();
    if (self && Tag > 0 && Tag < DocWindows().size() && DocWindows()[Tag] == this)
        DocWindows()[Tag] = nullptr;
}

void Form1::closeEvent(QCloseEvent *event)
{
    // An unloaded window closes without asking again.
    if (m_unloaded) {
        event->accept();
        return;
    }
    if (!Form_QueryUnload()) {
        event->ignore();
        return;
    }
    event->accept();
    Form_Unload();
    // Closed on its own rather than through its sub-window: take that along.
    if (QMdiSubWindow *s = subWindow()) {
        // Deleted later so this close event finishes before its holder goes.
        s->setAttribute(Qt::WA_DeleteOnClose);
        s->deleteLater();
    }
}

void Form1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Text1) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            // The re-sent event of a replaced character goes straight to the editor without
            // running the handlers again.
            if (m_forwarding)
                return false;
            auto *ke = static_cast<QKeyEvent *>(event);
            int keyCode = ke->key();
            Text1_KeyDown(keyCode, shiftState(ke->modifiers()));
            // A key swallowed in KeyDown gets no KeyPress.
            if (keyCode == 0)
                return true;
            // Keys that type nothing, and menu keys, reach the editor unchanged.
            if (ke->text().isEmpty() || RichEdit::isMenuKey(ke))
                return false;
            // KeyPress sees only the first UTF-16 unit of the typed text.
            const int typed = ke->text().at(0).unicode();
            int keyAscii = typed;
            Text1_KeyPress(keyAscii);
            if (keyAscii == 0)
                return true;
            // A changed character is typed as a new key event. For example, with conversion on, a
            // Swedish letter makes KeyPress insert its entity name and return ';', which this
            // event then types.
            if (keyAscii != typed) {
                QKeyEvent other(QEvent::KeyPress, ke->key(), ke->modifiers(), QString(QChar(keyAscii)));
                m_forwarding = true;
                QApplication::sendEvent(Text1, &other);
                m_forwarding = false;
                return true;
            }
            return false;
        }
        case QEvent::KeyRelease: {
            auto *ke = static_cast<QKeyEvent *>(event);
            // Auto-repeat releases are skipped, so a held key gives one KeyUp.
            if (!ke->isAutoRepeat())
                Text1_KeyUp(ke->key(), shiftState(ke->modifiers()));
            return false;
        }
        case QEvent::FocusIn:
            Text1_GotFocus();
            return false;
        default:
            return false;
        }
    }
    if (watched == Text1->viewport()) {
        // Pixels become twips at 1440 per inch of logical DPI; at 96 dpi, 48 px gives 720 twips.
        // qMax keeps a zero DPI from dividing by zero.
        const auto twips = [this](const QPointF &p, int *x, int *y) {
            *x = int(p.x() * 1440.0 / qMax(1, Text1->logicalDpiX()));
            *y = int(p.y() * 1440.0 / qMax(1, Text1->logicalDpiY()));
        };
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *me = static_cast<QMouseEvent *>(event);
            int x = 0, y = 0;
            twips(me->position(), &x, &y);
            Text1_MouseDown(buttonNumber(me->button()), shiftState(me->modifiers()), x, y);
            return false;
        }
        case QEvent::MouseMove: {
            auto *me = static_cast<QMouseEvent *>(event);
            int x = 0, y = 0;
            twips(me->position(), &x, &y);
            Text1_MouseMove(buttonNumber(me->buttons()), shiftState(me->modifiers()), x, y);
            return false;
        }
        case QEvent::MouseButtonRelease: {
            auto *me = static_cast<QMouseEvent *>(event);
            int x = 0, y = 0;
            twips(me->position(), &x, &y);
            Text1_MouseUp(buttonNumber(me->button()), shiftState(me->modifiers()), x, y);
            if (me->button() == Qt::LeftButton)
                Text1_Click();
            return false;
        }
        default:
            return false;
        }
    }
    // Events of other watched objects go to the base class.
    return QWidget::eventFilter(watched, event);
}
