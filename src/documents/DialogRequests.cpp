/*
 * Keeps the dialog functions handed in at start-up in one function-local set of hooks and calls
 * them on request. A hook never set, or set to an empty function, does nothing.
 */
#include "documents/DialogRequests.h"

namespace DialogRequests {

namespace {

struct Hooks {
    Request showAttributes;
    Request closeAttributes;
    Request readPageColors;
};

Hooks &hooks()
{
    static Hooks h;
    return h;
}

void run(const Request &request)
{
    if (request)
        request();
}

} // namespace

void setAttributeDialog(Request show, Request close)
{
    // Each call replaces both hooks, so passing an empty show or close clears it.
    hooks().showAttributes = std::move(show);
    hooks().closeAttributes = std::move(close);
}

void showAttributeDialog()
{
    run(hooks().showAttributes);
}

void closeAttributeDialog()
{
    run(hooks().closeAttributes);
}

void setPageColorReader(Request read)
{
    hooks().readPageColors = std::move(read);
}

void readPageColors()
{
    run(hooks().readPageColors);
}

} // namespace DialogRequests
