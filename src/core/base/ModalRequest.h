#pragma once
#include <QDialog>
#include <QPointer>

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
