/*
 * Lets a drag from a side panel land in the document editors. An EditorDropFilter watches each
 * document's editor and its viewport, but only while its own drag runs, and passes a drop in its
 * format to a handler with the document and a viewport position. runDrag installs the filters,
 * runs the drag through QDrag or through a runner set by setDragRunner, removes the filters and
 * reports whether a handler took the drop. writerAtDropPoint moves the editor's caret to the drop
 * point and asks for a quiet writer for that document.
 */
#include "sidepanel/EditorDrops.h"

#include <QCoreApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>

#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/RichEdit.h"

EditorDropFilter::EditorDropFilter(const QString &format, Handler handler)
    : m_format(format), m_handler(handler)
{
}

bool EditorDropFilter::eventFilter(QObject *watched, QEvent *event)
{
    // Every other event passes through, drag enter and move included, so the editor still draws
    // its own drop caret.
    if (event->type() != QEvent::Drop)
        return false;
    auto *drop = static_cast<QDropEvent *>(event);
    if (!drop->mimeData() || !drop->mimeData()->hasFormat(m_format))
        return false;
    for (Form1 *f : DocWindows()) {
        if (!f || !f->Text1)
            continue;
        QPoint pos = drop->position().toPoint();
        if (f->Text1 == watched)
            pos = f->Text1->viewport()->mapFrom(f->Text1, pos);
        else if (f->Text1->viewport() != watched)
            continue;
        // The first document whose widget saw the drop and whose handler accepts it takes the
        // drop. A refused drop goes back to the editor's own handling.
        if (m_handler(f, pos, drop->mimeData())) {
            m_dropped = true;
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            // The editor saw the drag come but not the drop: it forgets the
            // drop caret it drew only when the drag leaves.
            QDragLeaveEvent leave;
            QCoreApplication::sendEvent(f->Text1->viewport(), &leave);
            return true;
        }
    }
    return false;
}

void EditorDropFilter::watchEditors(bool on)
{
    for (Form1 *f : DocWindows()) {
        if (!f || !f->Text1)
            continue;
        for (QObject *o : {static_cast<QObject *>(f->Text1), static_cast<QObject *>(f->Text1->viewport())}) {
            // Removing first keeps a second install from doubling the filter. With on false the
            // call only removes it.
            o->removeEventFilter(this);
            if (on)
                o->installEventFilter(this);
        }
    }
}

namespace {

std::function<void(QMimeData *)> &dragRunner()
{
    static std::function<void(QMimeData *)> runner;
    return runner;
}

} // namespace

void EditorDropFilter::setDragRunner(std::function<void(QMimeData *data)> runner)
{
    dragRunner() = std::move(runner);
}

bool EditorDropFilter::runDrag(QWidget *source, QMimeData *data)
{
    m_dropped = false;
    watchEditors(true);
    if (dragRunner()) {
        dragRunner()(data);
        // With a runner the data is deleted here; with QDrag, the drag owns it.
        delete data;
    } else {
        auto *drag = new QDrag(source);
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction);
    }
    watchEditors(false);
    // m_dropped was cleared at the start, so this reports only the drag just run.
    return m_dropped;
}

std::optional<DocWriter> writerAtDropPoint(Form1 *document, const QPoint &viewportPos)
{
    if (!document || !document->Text1)
        return std::nullopt;
    RichEdit *editor = document->Text1;
    // cursorForPosition takes viewport coordinates, which is what the filter hands on.
    editor->setTextCursor(editor->cursorForPosition(viewportPos));
    return DocWriter::forDocument(document, DocWriter::IfNone::Quiet);
}
