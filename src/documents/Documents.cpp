#include "Documents.h"

#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "core/base/Preferences.h"
#include "core/base/MainWindow.h"
#include "documents/DocumentEvents.h"
#include "documents/DocumentsInternal.h"
#include "documents/Form1.h"
#include "platform/Services.h"

// The slot arrays: entry 0 never holds a document; both grow together by
// one entry and never shrink while the program runs.
QList<Form1 *> &DocWindows()
{
    static QList<Form1 *> windows{nullptr};
    return windows;
}

QList<DocumentState> &DocStates()
{
    static QList<DocumentState> states{DocumentState{}};
    return states;
}

void ResetDocumentSlots()
{
    DocWindows() = QList<Form1 *>{nullptr};
    DocStates() = QList<DocumentState>{DocumentState{}};
}

namespace {
bool activationOn = false;
// The window in front when the outermost quiet began.
QPointer<Form1> activeBeforeQuiet;
}

bool DocumentActivationOn()
{
    return activationOn;
}

void SetDocumentActivation(bool on)
{
    activationOn = on;
}

QuietActivation::QuietActivation()
    : m_was(activationOn)
{
    if (m_was)
        activeBeforeQuiet = ActiveDocument();
    activationOn = false;
}

QuietActivation::~QuietActivation()
{
    activationOn = m_was;
    if (!m_was)
        return;
    // A close that stopped half-way (a question answered Avbryt) leaves
    // another window in front than the one the quiet began with; its
    // activation was passed over, so the working folder, the edited
    // indicator and the pages that follow the active document still speak
    // of a window that is gone. It is activated now.
    Form1 *front = ActiveDocument();
    const bool changed = front != activeBeforeQuiet.data();
    activeBeforeQuiet.clear();
    if (changed && front && !front->isUnloaded())
        front->Form_Activate();
}

bool OpenDocumentForUser(const QString &path)
{
    if (!OpenDocument(path))
        return false;
    Q_EMIT DocumentEvents::instance().openedByUser(path);
    return true;
}

void UserChoseActiveDocument()
{
    Form1 *active = ActiveDocument();
    Q_EMIT DocumentEvents::instance().openedByUser(active ? active->Caption() : QString());
}

void TellPageColorsChanged()
{
    Q_EMIT DocumentEvents::instance().pageColorsChanged();
}

Form1 *ActiveDocument()
{
    QMdiArea *area = documentArea();
    if (!area)
        return nullptr;
    QMdiSubWindow *s = area->currentSubWindow();
    if (!s)
        s = area->activeSubWindow();
    if (!s)
        return nullptr;
    return qobject_cast<Form1 *>(s->widget());
}

bool AnyDocumentsLeft()
{
    const QList<DocumentState> &states = DocStates();
    for (int slot = 1; slot < states.size(); ++slot)
        if (!states[slot].Deleted)
            return true;
    return false;
}

int GetFreeDocIndex()
{
    QList<DocumentState> &states = DocStates();
    QList<Form1 *> &windows = DocWindows();
    for (int slot = 1; slot < states.size(); ++slot) {
        if (states[slot].Deleted) {
            states[slot].Deleted = false;
            return slot;
        }
    }
    states.append(DocumentState{});
    windows.append(nullptr);
    return int(states.size()) - 1;
}

bool IsNeverSavedCaption(const QString &caption)
{
    return caption.left(9).toLower() == QLatin1String("dokument:");
}

QString StartTimeText()
{
    const QDateTime now = Services::clock().now();
    const QLocale loc;
    return loc.toString(now.date(), QLocale::ShortFormat) + QStringLiteral(", ")
           + loc.toString(now.time(), QLocale::ShortFormat);
}
