#pragma once
#include <QObject>
#include <QString>

class Form1;

// What happens to the document windows, for the rooms above this one, which
// this room may not call. Each signal is emitted at its step of the documents'
// own work, which goes on only when every receiver has run: a receiver
// connected directly works in the order of those steps.
class DocumentEvents : public QObject {
    Q_OBJECT
public:
    static DocumentEvents &instance();

Q_SIGNALS:
    // A document is about to stand in a window of its own: a new one (its
    // window already shown), or a file read whole, before its window is made.
    void opening();
    // An opened file's text stands in its window and does not count as
    // unchanged yet: what marks the text now is no edit of the user's. path
    // is the file.
    void loaded(Form1 *document, const QString &path);
    // A file was opened into its window and counts as unchanged: the last
    // step of opening it. path is the file as the working folder names it.
    void opened(Form1 *document, const QString &path);
    // The user brought a document forward with a command: opened it (the
    // open dialog, a recent file, a template, a project, a download) or chose
    // its window in the document band; not at start-up, and once for all of a
    // project's documents. path is the caption of the document the user is in
    // now (empty when none is); the link structure follows it.
    void openedByUser(const QString &path);
    // The active document's page colours may have changed: its text was read
    // in or replaced, or a colour was written into it.
    void pageColorsChanged();
    // A document is about to be saved; it was made the active one.
    void saving(Form1 *document);
    // A save to path has ended: written tells whether the file was written.
    void saveEnded(const QString &path, bool written);
    // A document window became the active one.
    void activated(Form1 *document);
    // A document window has closed: it is out of sight and out of the
    // document band, its caption still names it. The last one's closing is
    // followed by lastClosed.
    void closed(Form1 *document);
    // The last document window has closed.
    void lastClosed();
};
