#include "FontLists.h"

#include <QFileInfo>
#include <QFontDatabase>

#include "core/shell/Shell.h"
#include "core/info/StatusWindows.h"
#include "platform/AppPaths.h"
#include "platform/CommandBar.h"
#include "platform/TextCodec.h"

CommandTool *FontComboTool(const QString &name)
{
    CommandBar *bar = mainBar();
    if (!bar)
        return nullptr;
    if (CommandBand *standard = bar->band(QStringLiteral("Standard")))
        if (CommandTool *t = standard->tool(name))
            return t;
    return bar->tool(name);
}

void LoadFontTemplates()
{
    CommandTool *combo = FontComboTool(QStringLiteral("Fontmallar"));
    if (!combo)
        return;
    QStringList entries;
    for (int n = 0; n <= 9; ++n) {
        const QString path = AppPaths::path(QStringLiteral("konfigdata/prefont%1.dat").arg(n));
        QString entry = EmptyFontTemplate;
        if (QFileInfo(path).isFile()) {
            const std::optional<QStringList> lines = TextCodec::readDataLines(path);
            if (lines && !lines->isEmpty() && lines->first().contains(QLatin1String("Template:")))
                entry = lines->first().mid(9);
        }
        entries << entry;
    }
    combo->setItems(entries);
    combo->setListIndex(0);
    combo->setComboStyle(1);
}

void LoadFontSizes()
{
    CommandTool *combo = FontComboTool(QStringLiteral("Fontstorlek"));
    if (!combo)
        return;
    QStringList entries{QStringLiteral("Minska typsnitt: -1"), QStringLiteral("Öka typsnitt: +1")};
    for (int n = 1; n <= 9; ++n)
        entries << QStringLiteral("Annan storlek: %1").arg(n);
    combo->setItems(entries);
    combo->setListIndex(0);
    combo->setComboStyle(1);
}

void FillFontCombo()
{
    CommandTool *combo = FontComboTool(QStringLiteral("Infoga typsnitt"));
    if (!combo)
        return;
    const QStringList faces = QFontDatabase::families();
    const bool many = faces.size() > 101;
    if (many)
        ShowStatus(QStringLiteral("Läser in %1 st befintliga typsnitt...").arg(faces.size()));
    combo->setItems(faces);
    combo->setComboStyle(3);
    combo->setText(QStringLiteral("Arial"));
    if (many)
        HideStatus();
}
