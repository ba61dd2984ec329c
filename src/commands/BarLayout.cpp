#include "commands/BarLayout.h"

#include "core/settings/Setup.h"
#include "core/shell/MDIForm1.h"
#include "platform/AppPaths.h"

namespace BarLayout {

QString path()
{
    return AppPaths::path(QStringLiteral("sys/orbmeny.tb"));
}

CommandBar::RunTimeParts runTimeParts()
{
    CommandBar::RunTimeParts parts;
    parts.bands = {QStringLiteral("RecentFiles")};
    parts.toolsOf = {QStringLiteral("docList")};
    parts.restingLooks.insert(QStringLiteral("DocRed"),
                              {QStringLiteral("Ej redigerat"), QStringLiteral("Aktuellt dokument är ej redigerat..."),
                               QStringLiteral("ikoner/knappar/ej_redigerat.png")});
    parts.restingLooks.insert(QStringLiteral("RowCount"), {QStringLiteral("Rad: 0 / 0"), {}, {}});
    return parts;
}

bool save(QString *why)
{
    MDIForm1 *main = MDIForm1::existing();
    if (!main || !main->barMain || DefaultSetupWasReset() || main->KeepStoredLayout)
        return true;
    return main->barMain->saveLayout(path(), runTimeParts(), why);
}

} // namespace BarLayout
