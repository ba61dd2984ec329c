#include "RecentFiles.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

#include "core/shell/MDIForm1.h"
#include "documents/Documents.h"
#include "documents/DocumentsInternal.h"
#include "documents/Form1.h"
#include "platform/AppPaths.h"
#include "platform/CommandBar.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"
#include "platform/TextCodec.h"
#include "sitetools/SiteServices.h"

namespace {

const QString kSection = QStringLiteral("Recent Files");
const QString kBand = QStringLiteral("RecentFiles");
const QString kTool = QStringLiteral("MRUFile");
constexpr int kMaxRecent = 10;

QString recentKey(int n)
{
    return QStringLiteral("RecentFile%1").arg(n);
}

CommandBar *mainBar()
{
    MDIForm1 *m = MDIForm1::existing();
    return m ? m->barMain : nullptr;
}

// The stored paths in the order of their key numbers, "RecentFile1" first,
// whatever order the store lists them in.
QStringList storedRecentFiles()
{
    static const QRegularExpression keyRe(QStringLiteral("^RecentFile(\\d+)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    struct Entry {
        int number;
        QString path;
    };
    QList<Entry> entries;
    for (const auto &kv : Services::settings().list(kSection)) {
        const QRegularExpressionMatch m = keyRe.match(kv.first);
        if (m.hasMatch() && !kv.second.isEmpty())
            entries.append({m.captured(1).toInt(), kv.second});
    }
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
    if (Services::settings().get(kSection, recentKey(1)).isEmpty())
        return;
    const QStringList files = storedRecentFiles();
    CommandBand *band = bar->band(kBand);
    if (band)
        band->removeAllTools();
    else
        band = bar->addBand(kBand, CommandBand::Kind::Popup);
    band->setKind(CommandBand::Kind::Popup);
    for (const QString &f : files) {
        CommandTool *t = band->addTool(0, kTool);
        t->setCaption(f);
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
    if (!IsInRecentFiles(bar, fileName))
        SaveRecentFile(fileName);
    LoadRecentFiles(bar);
}

void AddRecentFile(const QString &fileName)
{
    AddRecentFile(mainBar(), fileName);
}

QString GetIndexPageName(const QString &folder, const QString &defaultName)
{
    FileDialogRequest r;
    r.title = QStringLiteral("Spara Index-sida");
    r.startDir = folder;
    r.fileName = defaultName;
    r.filter = QStringLiteral("Htm-dokument|*.htm|Html-dokument|*.html");
    const std::optional<QString> chosen = Services::fileDialogs().saveFile(r);
    return chosen.value_or(QString());
}

void SaveProjectFile()
{
    FileDialogRequest r;
    r.title = QStringLiteral("Ange namn på projektet som alla öppna dokument skall sparas i:");
    r.startDir = AppPaths::path(QStringLiteral("projekt/"));
    r.fileName.clear();
    r.filter = QStringLiteral("Projekt (*.prj)|*.prj");
    r.filterIndex = 1;
    const std::optional<QString> chosen = Services::fileDialogs().saveFile(r);
    if (!chosen || chosen->isEmpty())
        return;
    QString name = *chosen;
    // A name typed without an extension becomes a project file all the same.
    if (QFileInfo(name).suffix().isEmpty() && !QFileInfo(name).fileName().isEmpty()) {
        while (name.endsWith(QLatin1Char('.')))
            name.chop(1);
        name += QStringLiteral(".prj");
    }
    if (QFileInfo::exists(name)) {
        const int answer = msgBox(QStringLiteral("Projektet finns redan"),
                                  QStringLiteral("Filen ") + name.toLower() +
                                      QStringLiteral(" finns redan! Vill du skriva över den?"),
                                  MsgIcon::Information, MsgButtons::YesNo, Answer::No);
        if (answer != Answer::Yes)
            return;
    }

    QStringList lines;
    if (CommandBand *band = DocBand()) {
        for (CommandTool *t : band->tools()) {
            if (t->name() != QLatin1String("docList"))
                continue;
            const int slot = t->id();
            Form1 *form = slot > 0 && slot < DocWindows().size() ? DocWindows().at(slot) : nullptr;
            // Whether the document was ever saved is its own state; a folder
            // whose name holds "dokument:" is still a saved document's path.
            const bool neverSaved = form ? form->isNeverSaved() : IsNeverSavedCaption(t->toolTip());
            if (neverSaved) {
                msgBox(QStringLiteral("Dokument kan ej sparas i projekt"),
                       QStringLiteral("Dokument \"") + t->toolTip() +
                           QStringLiteral("\" är inte sparat ännu, därför kan det inte infogas i projektet..."),
                       MsgIcon::Exclamation, MsgButtons::OK);
                continue;
            }
            lines << (form ? form->Caption() : t->toolTip());
        }
    }
    if (!TextCodec::writeDataLines(name, lines)) {
        msgBox(QStringLiteral("Kan inte spara projekt"),
               QStringLiteral("Projektfilen ") + name +
                   QStringLiteral(" kunde inte skrivas. Kontrollera att mappen finns, att du får skriva i den och att disken inte är full."),
               MsgIcon::Critical, MsgButtons::OK);
    }
}

void PrintDocument()
{
    Form1 *form = ActiveDocument();
    const QString text = form ? form->Text1->toRawText() : QString();
    if (text.isEmpty()) {
        msgBox(QStringLiteral("Utskrift"), QStringLiteral("Finns inget att skriva ut..."), MsgIcon::Exclamation,
               MsgButtons::OK);
        return;
    }
    PrintTextPages(text, form->Caption());
}
