/*
 * Keeps one DocumentEvents object, made on first call, for every sender and receiver.
 */
#include "documents/DocumentEvents.h"

DocumentEvents &DocumentEvents::instance()
{
    static DocumentEvents events;
    return events;
}
