// The own buttons: their texts in konfigdata, their captions, tooltips and
// icons in the command bar's stored layout.

#include "commands/OwnButtons.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include "commands/BarCommands.h"
#include "commands/BarLayout.h"
#include "core/base/Dispatcher.h"
#include "core/base/AppState.h"
#include "core/help/Help.h"
#include "core/info/StatusWindows.h"
#include "core/settings/GlobSetup.h"
#include "core/base/MainWindow.h"
#include "documents/ColorCoding.h"
#include "documents/DocWriter.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/AppPaths.h"
#include "platform/CommandBar.h"
#include "platform/Prompts.h"
#include "platform/RichEdit.h"
#include "platform/SafeRead.h"
#include "platform/SafeWrite.h"
#include "platform/Services.h"
#include "platform/TextCodec.h"

namespace OwnButtons {

// The tooltip a button carries before the user gives it one of their own.
QString deliveredToolTip()
{
    return QStringLiteral("Egen konfigurerbar knapp. Klicka på den lilla svarta pilen till höger för inställningar...");
}

// For example, the tool "Eget3" gives "konfigdata/Eget3.dat" under the installation folder.
QString dataFile(const QString &toolName)
{
    return AppPaths::path(QStringLiteral("konfigdata/") + toolName + QStringLiteral(".dat"));
}

// For example, "Länk" with number "3" gives "Länk (Knapp nr: 3)". A text that already holds
// "(Knapp nr: " is returned unchanged, so the suffix is never doubled.
QString storedToolTip(const QString &typed, const QString &number)
{
    if (typed.contains(QLatin1String("(Knapp nr: ")))
        return typed;
    return typed + QStringLiteral(" (Knapp nr: ") + number + QLatin1Char(')');
}

// Cuts at the first " (Knapp nr: ", so "Länk (Knapp nr: 3)" shows as "Länk". A text without it is
// shown whole.
QString shownToolTip(const QString &stored)
{
    const qsizetype at = stored.indexOf(QLatin1String(" (Knapp nr: "));
    return at < 0 ? stored : stored.left(at);
}

// An empty file counts as text (the empty text). Any other problem gives nothing and sets why,
// which must then point to a string.
std::optional<QString> storedText(const QString &path, QString *why)
{
    TextCodec::CheckedData read = TextCodec::readCheckedDataLines(path);
    if (read.ok() || read.problem == TextCodec::CheckedData::Problem::Empty)
        return std::move(read.text);
    *why = read.why;
    return std::nullopt;
}

// Drops one final line break, the one fileBytes adds. A box text "a\nb" is stored as "a\r\nb\r\n"
// and comes back as "a\nb".
QString textForBox(const QString &fileText)
{
    QString text = TextCodec::normalizeLineBreaks(fileText);
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

QByteArray fileBytes(const QString &boxText)
{
    QString text = TextCodec::normalizeLineBreaks(boxText);
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    text += QStringLiteral("\r\n");
    return TextCodec::encodeText(text);
}

// Case is ignored. "Egen knapp 7" gives "7", and a title without "knapp " gives the empty text.
QString resetCaption(const QString &title)
{
    const qsizetype at = title.indexOf(QLatin1String("knapp "), 0, Qt::CaseInsensitive);
    return at < 0 ? QString() : title.mid(at + 6);
}

// The button is looked for first in one child band of the "Flik-meny" band, then anywhere on the
// bar. Without a bar, the result is null.
CommandTool *findButton(const QString &toolName)
{
    CommandBar *bar = mainBar();
    if (!bar)
        return nullptr;
    if (CommandBand *tabs = bar->band(QStringLiteral("Flik-meny")))
        if (CommandBand *own = tabs->childBand(11))
            if (CommandTool *t = own->tool(toolName))
                return t;
    // The user may have moved the tab: the button is the same tool wherever it stands.
    return bar->tool(toolName);
}

// A path inside the installation folder is made relative to it, so "<root>/ikoner/a.png" gives
// "ikoner/a.png". Otherwise, or when the file has no canonical path, the path is returned as
// given.
QString pictureName(const QString &path)
{
    const QString root = QDir(AppPaths::appPath()).canonicalPath();
    const QString file = QFileInfo(path).canonicalFilePath();
    if (!root.isEmpty() && file.startsWith(root + QLatin1Char('/')))
        return file.mid(root.size() + 1);
    return path;
}

// Empty names, "theme:" names and relative names under "ikoner/" are kept as they are. Any other
// picture is read and stored in "ikoner/" under the first free name from stem, stem_2, stem_3 and
// so on, keeping its suffix. For example, "logo.png" goes to "ikoner/logo_2.png" when
// "ikoner/logo.png" holds other bytes.
std::optional<QString> keptIconName(const QString &name, QString *why)
{
    const QString folder = QStringLiteral("ikoner/");
    if (name.isEmpty() || name.startsWith(QLatin1String("theme:")) ||
        (!QDir::isAbsolutePath(name) && name.startsWith(folder)))
        return name;
    const QString source = QDir::isAbsolutePath(name) ? name : AppPaths::path(name);
    const FileRead read = readRegularFile(source);
    if (read.status != FileRead::Status::Ok) {
        if (why)
            *why = read.status == FileRead::Status::Missing  ? QStringLiteral("Filen finns inte längre")
                   : read.status == FileRead::Status::Failed ? fileErrorText(read.error)
                                                             : QStringLiteral("Filen kunde inte läsas");
        return std::nullopt;
    }
    const QFileInfo picked(source);
    const QString stem = picked.completeBaseName();
    const QString suffix = picked.suffix().isEmpty() ? QString() : QLatin1Char('.') + picked.suffix();
    for (int n = 1;; ++n) {
        const QString kept = folder + (n == 1 ? stem : stem + QLatin1Char('_') + QString::number(n)) + suffix;
        const QString path = AppPaths::path(kept);
        // A taken name, counting a dangling link as taken, is reused only if its bytes are the
        // same. The read is capped at the new picture's size, so a larger file never matches.
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
            const FileRead there = readRegularFile(path, read.bytes.size());
            if (there.status == FileRead::Status::Ok && there.bytes == read.bytes)
                return kept;
            continue;
        }
        // The folder is made first so that the first stored picture can be written.
        QDir().mkpath(AppPaths::path(folder));
        if (!writeFileAtomically(path, read.bytes, why))
            return std::nullopt;
        return kept;
    }
}

} // namespace OwnButtons

namespace {

// Inserts a data file's whole text, its final line break included; a file
// that holds no text is told and nothing is inserted.
void insertFileText(const QString &path)
{
    QString why;
    const std::optional<QString> text = OwnButtons::storedText(path, &why);
    if (!text) {
        msgBox(QStringLiteral("Egen knapp"),
               QStringLiteral("Filen ") + path + QLatin1Char(' ') + why +
                   QStringLiteral(" Knappens text infogas därför inte. Rätta eller ta bort filen för att ge "
                                  "knappen en ny text."),
               MsgIcon::Exclamation);
        return;
    }
    // The inserted text is wrapped in the colour-coding calls so that it is coloured like typed
    // code.
    BeginColorCoding();
    InsertTextColored(TextCodec::normalizeLineBreaks(*text));
    EndColorCoding();
}

} // namespace

void InsertEgetText(const QString &toolName)
{
    const QString path = OwnButtons::dataFile(toolName);
    // A missing file gets an informational message here. A present file that cannot be read is
    // reported by insertFileText instead.
    if (!QFileInfo::exists(path)) {
        msgBox(QStringLiteral("Egen konfiguration saknas"),
               QStringLiteral("Datafilen ") + path +
                   QStringLiteral(" med textinnehåll för denna knapp är ej skapad, klicka på den lilla svarta pilen "
                                  "till höger om knappen för att skapa ny konfiguration..."),
               MsgIcon::Information);
        return;
    }
    insertFileText(path);
    // Hands the focus back to the editor after the button click.
    focusActiveEditor();
}

// The filter lists pairs of label and pattern separated by "|". Cancelling gives the empty text.
QString ShowOpenTextDialog(const QString &title)
{
    FileDialogRequest request;
    request.title = title;
    request.filter = QStringLiteral("Htm-dokument|*.htm|Html-dokument|*.html|Mall-dokument|*.htm|Text|*.txt|"
                                    "PlugIns|*.pli|Cgi-script|*.cgi|Pearl-script|*.pl|Unix-script|*.sh");
    request.startDir = state().WorkDir;
    return Services::fileDialogs().openFile(request).value_or(QString());
}

void InsertEgenKnapp(int n)
{
    // These buttons use "eknapp<n>.dat", not the tool-name files of InsertEgetText.
    const QString path = AppPaths::path(QStringLiteral("konfigdata/eknapp") + QString::number(n) + QStringLiteral(".dat"));
    if (QFileInfo::exists(path)) {
        insertFileText(path);
        focusActiveEditor();
        return;
    }
    msgBox(QStringLiteral("Datafil saknas"),
           QStringLiteral("Datafilen ") + path +
               QStringLiteral(" med textinnehåll för denna knapp saknas, se meny Inställningar\\Inställningar\\Egna "
                              "knappar..."),
           MsgIcon::Exclamation);
    // After the message, the settings dialog opens on the box that holds the own buttons' texts.
    GlobSetup *dlg = GlobSetup::instance();
    dlg->showBox(12);
    dlg->showInFront();
}

void registerOwnButtonCommands()
{
    // Each "EgetN" tool is bound to its own name, captured by value, which chooses its data file.
    for (int n = 1; n <= OwnButtons::Count; ++n) {
        const QString own = QStringLiteral("Eget") + QString::number(n);
        Dispatcher::registerCommand(own, [own](CommandTool *) { InsertEgetText(own); });
    }
    Dispatcher::registerCommand(QStringLiteral("Menysystemet - skapa egna menyer samt menyknappar"),
                                [](CommandTool *) { ShowHelpKey(QStringLiteral("Ny menyhantering")); });
}
