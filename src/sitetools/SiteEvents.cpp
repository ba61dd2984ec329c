/*
 * Gives the one SiteEvents object that all callers share, made on first use.
 */
#include "sitetools/SiteEvents.h"

SiteEvents &SiteEvents::instance()
{
    static SiteEvents events;
    return events;
}
