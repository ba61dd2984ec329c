/*
 * Keeps the recent-file list both as settings keys named RecentFileN and as the tools of a command
 * bar's popup band; AddRecentFile keeps the two in step. SaveRecentFile moves each stored entry up
 * one key number and writes the new path to RecentFile1. LoadRecentFiles then rebuilds the band's
 * tools from storedRecentFiles, in key order. IsInRecentFiles looks at the tool captions when the
 * band exists and at the stored list otherwise, comparing case-sensitively in both.
 */
#include "RecentFiles.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

#include "core/base/MainWindow.h"
#include "documents/Documents.h"
#include "documents/DocumentsInternal.h"
#include "documents/Form1.h"
#include "platform/AppPaths.h"
#include "platform/CommandBar.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"
#include "platform/TextCodec.h"

namespace {

const QString kSection = QStringLiteral("Recent Files");
const QString kBand = QStringLiteral("RecentFiles");
const QString kTool = QStringLiteral("MRUFile");
constexpr int kMaxRecent = 10;

QString recentKey(int n)
{
    return QStringLiteral("RecentFile%1").arg(n);
}

// The stored paths in the order of their key numbers, "RecentFile1" first,
// whatever order the store lists them in.
QStringList storedRecentFiles()
{
    // Key names match without regard to case. The number is read as an integer, so "RecentFile01"
    // and "RecentFile1" both sort as 1.
    static const QRegularExpression keyRe(QStringLiteral("^RecentFile(\\d+)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    struct Entry {
        int number;
        QString path;
    };
    QList<Entry> entries;
    for (const auto &kv : Services::settings().list(kSection)) {
        const QRegularExpressionMatch m = keyRe.match(kv.first);
        // Keys with an empty value are left out and leave no gap in the result.
        if (m.hasMatch() && !kv.second.isEmpty())
            entries.append({m.captured(1).toInt(), kv.second});
    }
    // The stable sort keeps the store's order among keys with equal numbers.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry &a, const Entry &b) { return a.number < b.number; });
    QStringList out;
    for (const Entry &e : entries)
        out << e.path;
    return out;
}

} // namespace

bool IsInRecentFiles(CommandBar *bar, const QString &fileName)
{
    CommandBand *band = bar ? bar->band(kBand) : nullptr;
    if (!band) {
        // Without the band (no main window) the stored list answers.
        return storedRecentFiles().contains(fileName, Qt::CaseSensitive);
    }
    for (CommandTool *t : band->tools()) {
        if (t->caption() == fileName)
            return true;
    }
    return false;
}

bool IsInRecentFiles(const QString &fileName)
{
    return IsInRecentFiles(mainBar(), fileName);
}

void SaveRecentFile(const QString &fileName)
{
    SettingsStore &s = Services::settings();
    // Copies from the top down (9 to 10, then 8 to 9, down to 1 to 2), so no value is overwritten
    // before it has been copied. The old value of RecentFile10 is lost.
    for (int i = kMaxRecent - 1; i >= 1; --i) {
        const QString v = s.get(kSection, recentKey(i));
        if (!v.isEmpty())
            s.set(kSection, recentKey(i + 1), v);
    }
    s.set(kSection, recentKey(1), fileName);
}

void LoadRecentFiles(CommandBar *bar)
{
    if (!bar)
        return;
    // When nothing is stored under RecentFile1, the band is left as it is, even if it already
    // exists.
    if (Services::settings().get(kSection, recentKey(1)).isEmpty())
        return;
    const QStringList files = storedRecentFiles();
    CommandBand *band = bar->band(kBand);
    // An existing band is cleared and reused; setKind makes it a popup in both cases.
    if (band)
        band->removeAllTools();
    else
        band = bar->addBand(kBand, CommandBand::Kind::Popup);
    band->setKind(CommandBand::Kind::Popup);
    // Each entry is keyed by its place in the list, not by letters of a path
    // the entries share.
    for (int i = 0; i < files.size(); ++i) {
        CommandTool *t = band->addTool(0, kTool);
        t->setCaption(files.at(i));
        // The menu numbers run 1, 2, 3… in list order.
        t->setMenuNumber(i + 1);
    }
}

void LoadRecentFiles()
{
    LoadRecentFiles(mainBar());
}

void AddRecentFile(CommandBar *bar, const QString &fileName)
{
    if (fileName.isEmpty())
        return;
    // A path that is already listed keeps its place and is not moved to the top, but the band is
    // still rebuilt.
    if (!IsInRecentFiles(bar, fileName))
        SaveRecentFile(fileName);
    LoadRecentFiles(bar);
}

void AddRecentFile(const QString &fileName)
{
    AddRecentFile(mainBar(), fileName);
}
