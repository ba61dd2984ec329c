#pragma once
#include <QObject>

class Form1;

// What happens to the document windows, for the windows above this room
// that show something of the active document and must follow it.
class DocumentEvents : public QObject {
    Q_OBJECT
public:
    static DocumentEvents &instance();

Q_SIGNALS:
    // A document window became the active one.
    void activated(Form1 *document);
    // The last document window has closed.
    void lastClosed();
};
