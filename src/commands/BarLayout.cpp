/*
 * Manages the main command bar's layout file: its path, the run-time parts kept out of it, and a
 * flag that start-up sets to block saving. save writes through the bar's saveLayout, except when
 * there is no bar, the settings were reset, or the flag is set.
 */
#include "commands/BarLayout.h"

#include "core/settings/Setup.h"
#include "core/base/MainWindow.h"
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

namespace {
bool s_leaveStored = false;
}

void leaveStoredLayout(bool leave)
{
    s_leaveStored = leave;
}

bool leavesStoredLayout()
{
    return s_leaveStored;
}

bool save(QString *why)
{
    CommandBar *bar = mainBar();
    // Each of these skips returns true, so callers see no failure.
    if (!bar || DefaultSetupWasReset() || s_leaveStored)
        return true;
    return bar->saveLayout(path(), runTimeParts(), why);
}

} // namespace BarLayout
