#include "SiteServices.h"

void PrintTextPages(const QString &, const QString &) {}
