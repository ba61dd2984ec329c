#pragma once
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWindow>

#include "platform/Services.h"

// Shows a dialog modally for one request of its own: the window holds the
// request in its member while this showing lasts, and answers none after it,
// even when it stays loaded (hidden, or left open without an answer). A
// dialog already up without blocking is shown again, now modally.
//
//   execWithRequest(w, &UrlBox::m_asked, UrlBox::Asked{UrlBox::Request::MapArea, coords, answer});
//
// The member is given from inside the class, which may name its private ones;
// its value-initialised state (false, the first enumerator) means no request.
template<class Window, class Request>
int execWithRequest(Window *w, Request Window::*member, Request request)
{
    if (w->isVisible())
        w->hide();
    QPointer<Window> self(w);
    w->*member = request;
    const int result = Services::modal().exec(w);
    if (self)
        self->*member = Request{};
    return result;
}

// Shows a window the user asked for, as it is shown from the main window:
// without blocking. While a modal dialog is up, though, a window shown so
// stands behind that dialog and gets no keys; it is then shown modally, over
// the dialog it was opened from and belonging to it, and this returns when
// it closes.
inline void showOverModalDialog(QDialog *w)
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || modal == w) {
        w->show();
        w->raise();
        w->activateWindow();
        return;
    }
    if (w->isVisible())
        w->hide();
    w->createWinId();
    QPointer<QDialog> self(w);
    if (QWindow *handle = w->windowHandle())
        handle->setTransientParent(modal->window()->windowHandle());
    Services::modal().exec(w);
    // Shown later from the main window, it belongs to no dialog.
    if (self && self->windowHandle())
        self->windowHandle()->setTransientParent(self->parentWidget() ? self->parentWidget()->window()->windowHandle()
                                                                      : nullptr);
}
