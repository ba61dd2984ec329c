#pragma once
#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>
#include <optional>

#include "documents/DocWriter.h"

class Form1;
class QMimeData;
class QWidget;

// Takes a drag from a side-panel page into one of the open documents: the
// drop reaches the editor's viewport, or the editor itself when the viewport
// takes no drops of its own. Only drops carrying the page's own format are
// taken; everything else is left to the editor.
class EditorDropFilter : public QObject {
public:
    // Writes the dragged data into the document at a viewport position;
    // false when nothing was written.
    using Handler = bool (*)(Form1 *document, const QPoint &viewportPos, const QMimeData *data);

    EditorDropFilter(const QString &format, Handler handler);

    bool eventFilter(QObject *watched, QEvent *event) override;
    // Puts the filter on every open document's editor for the length of one
    // drag, or takes it off again.
    void watchEditors(bool on);
    // One drag of data (taken over) out of source, the filter on the editors
    // while it runs. True when the drop landed in a document and was written.
    bool runDrag(QWidget *source, QMimeData *data);
    // Test seam: run in place of the drag's own event loop while the filter
    // is on, with the data dragged; an empty function restores the real drag.
    static void setDragRunner(std::function<void(QMimeData *data)> runner);

private:
    QString m_format;
    Handler m_handler;
    bool m_dropped = false;
};

// The document's writer with the caret put at a point of its editor's
// viewport, where a drop came down; nothing when the document has no editor
// or cannot be written.
std::optional<DocWriter> writerAtDropPoint(Form1 *document, const QPoint &viewportPos);
