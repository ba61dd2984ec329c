/*
 * Makes a desktop link file that points at a saved document. ShortcutFile builds the entry's text
 * and its path. The Shortcuts window collects the document, the shortcut's name and the folder.
 * SaveShortcut, run by the command "SparaGenväg", first saves an active document that has never
 * been saved, then fills in the window through showFor and shows it. Create_Click checks every
 * field, asks before replacing an existing file, writes the entry in one step and makes it
 * runnable. After any failure the window stays open so the user can correct the fields.
 */
#include "sitetools/Shortcuts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

#include "core/base/Dispatcher.h"
#include "core/base/Helpers.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/FileDialogs.h"
#include "platform/Prompts.h"
#include "platform/SafeWrite.h"
#include "platform/Services.h"

namespace ShortcutFile {

namespace {

// A value of a desktop entry: a backslash and the white-space escapes are
// written as escapes, so a value stays on its one line.
QString escaped(const QString &value)
{
    // Each character is copied, or replaced by its escape. For example, a name holding "a", a tab
    // and "b" becomes the five characters a\tb, so the value cannot spill onto a second line of
    // the entry.
    QString out;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default: out += c;
        }
    }
    // Only a leading space is written as \s: readers of desktop entries drop white space at the
    // start of a value, and the escape keeps it.
    if (out.startsWith(QLatin1Char(' ')))
        out.replace(0, 1, QStringLiteral("\\s"));
    return out;
}

} // namespace

// Type=Link with a URL key is the desktop entry form for a link to a document rather than a
// program to run.
QByteArray desktopEntry(const QString &name, const QString &target)
{
    // The address is written percent-encoded: nothing of the path can break the line.
    const QString url = QString::fromLatin1(QUrl::fromLocalFile(target).toEncoded());
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Version=1.0\n"
                                        "Type=Link\n"
                                        "Name=") +
                         escaped(name) + QStringLiteral("\nURL=") + url + QStringLiteral("\nIcon=text-html\n");
    // Desktop entries are read as UTF-8, so a name with å, ä or ö is kept as typed.
    return text.toUtf8();
}

// The ".desktop" suffix is added after the whole name. For example, "Genväg till a.htm" in the
// folder /home/u/Skrivbord becomes "Genväg till a.htm.desktop" there. Create_Click checks the name
// with isPlainFileName before calling this.
QString pathFor(const QString &folder, const QString &name)
{
    return joinPath(folder, name + QStringLiteral(".desktop"));
}

} // namespace ShortcutFile

// Builds three label-and-field rows, with the browse button beside the folder field, and puts
// Spara and Avbryt at the right below them.
Shortcuts::Shortcuts()
{
    setObjectName(QStringLiteral("Shortcuts"));
    setWindowTitle(QStringLiteral("Spara dokument som genväg"));
    setModal(false);

    auto *lay = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    Sourcelabel = new QLabel(QStringLiteral("Originalfil:"), this);
    Sourcepath = new QLineEdit(this);
    Shortcutnamelabel = new QLabel(QStringLiteral("Namn på genväg:"), this);
    Shortcutname = new QLineEdit(this);
    Destinationlabel = new QLabel(QStringLiteral("Spara i:"), this);
    Destinationpath = new QLineEdit(this);
    Browsedestination = new QPushButton(QStringLiteral("Bläddra"), this);
    Browsedestination->setToolTip(QStringLiteral("Visa kataloglista..."));
    // No button becomes the default when it gets the focus, so Enter in a field neither browses
    // nor saves.
    Browsedestination->setAutoDefault(false);
    Sourcelabel->setBuddy(Sourcepath);
    Shortcutnamelabel->setBuddy(Shortcutname);
    Destinationlabel->setBuddy(Destinationpath);
    grid->addWidget(Sourcelabel, 0, 0);
    grid->addWidget(Sourcepath, 0, 1, 1, 2);
    grid->addWidget(Shortcutnamelabel, 1, 0);
    grid->addWidget(Shortcutname, 1, 1, 1, 2);
    grid->addWidget(Destinationlabel, 2, 0);
    grid->addWidget(Destinationpath, 2, 1);
    grid->addWidget(Browsedestination, 2, 2);
    grid->setColumnStretch(1, 1);
    lay->addLayout(grid);

    auto *row = new QHBoxLayout;
    Create = new QPushButton(QStringLiteral("&Spara"), this);
    Cancel = new QPushButton(QStringLiteral("&Avbryt"), this);
    Create->setAutoDefault(false);
    Cancel->setAutoDefault(false);
    row->addStretch(1);
    row->addWidget(Create);
    row->addWidget(Cancel);
    lay->addLayout(row);
    resize(500, 170);

    connect(Browsedestination, &QPushButton::clicked, this, &Shortcuts::Browsedestination_Click);
    connect(Create, &QPushButton::clicked, this, &Shortcuts::Create_Click);
    // Avbryt closes the window instead of rejecting it, because the window is not modal.
    connect(Cancel, &QPushButton::clicked, this, &QWidget::close);
}

// Centres the window on the free area of the primary screen. Without a screen, the position is
// left as it is.
void Shortcuts::Form_Load()
{
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
}

// Both fields are filled in again on every call, so a window already open for another document is
// reused with the new path. The folder typed earlier is kept.
void Shortcuts::showFor(const QString &documentPath)
{
    Shortcuts *w = instance();
    w->Sourcepath->setText(documentPath);
    // The proposed name is "Genväg till " followed by what fileNamePart gives of the document's
    // path.
    w->Shortcutname->setText(QStringLiteral("Genväg till ") + fileNamePart(documentPath));
    w->show();
    w->raise();
    // raise and activateWindow bring an already open window to the front, with the keys going to
    // it.
    w->activateWindow();
}

void Shortcuts::Browsedestination_Click()
{
    // The dialog starts in the typed folder only when that folder exists. Otherwise it starts on
    // the desktop.
    QString start = Destinationpath->text();
    if (start.isEmpty() || !QFileInfo(start).isDir())
        start = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const std::optional<QString> chosen =
        Services::fileDialogs().folder(QStringLiteral("Tips: Du kan även spara dokumentet direkt på skrivbordet"), start);
    // If the dialog is cancelled, or gives an empty answer, the folder field keeps what it had.
    if (!chosen || chosen->isEmpty())
        return;
    Destinationpath->setText(QDir::fromNativeSeparators(*chosen));
}

// Writes the shortcut and closes the window on success. Every failure leaves the window open with
// its fields, so the user can correct them.
void Shortcuts::Create_Click()
{
    const QString folder = Destinationpath->text();
    const QString name = Shortcutname->text();
    const QString target = Sourcepath->text();
    // One message covers both bad input and a failed write.
    const auto fail = [] {
        msgBox(QStringLiteral("Skapa genväg"),
               QStringLiteral("Genvägen kunde ej skapas! Data saknas, eller så innehåller namnet på genvägen en sökväg "
                              "vilket ej är tillåtet. Åtgärda detta och försök igen eller avbryt..."),
               MsgIcon::Exclamation, MsgButtons::OK, 0, true);
    };
    // Checked before anything is written: an empty folder would put the
    // shortcut in the program's current folder.
    if (folder.isEmpty() || !QFileInfo(folder).isDir() || !isPlainFileName(name) || target.isEmpty() ||
        !QFileInfo(target).isFile()) {
        // Reached when a field is empty, the folder or the target does not exist, or
        // isPlainFileName rejects the shortcut's name.
        fail();
        return;
    }
    const QString path = ShortcutFile::pathFor(folder, name);
    // If the user declines to replace the file, the window stays open with no message.
    if (!ConfirmOverwrite(path, QStringLiteral("0"), QStringLiteral("Skapa genväg")))
        return;
    // writeFileAtomically is given the whole entry, so a failed write is reported with the same
    // message as bad input.
    if (!writeFileAtomically(path, ShortcutFile::desktopEntry(name, target))) {
        fail();
        return;
    }
    // A link file on the desktop is offered as a launcher only when it may be run.
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                               QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // Closed only after the entry is written.
    close();
}

// Nothing happens without an active document.
void SaveShortcut()
{
    Form1 *doc = ActiveDocument();
    if (!doc)
        return;
    QString c = doc->Caption();
    // A document that was never saved has no file to point at. It is saved under a name the user
    // chooses, with "Dokument.htm" proposed.
    if (doc->isNeverSaved()) {
        msgBox(QStringLiteral("Skapa genväg"),
               QStringLiteral("En genväg kan ej skapas till ett dokument som ej ännu är sparat. Klicka på OK för att spara först..."),
               MsgIcon::Information, MsgButtons::OK);
        QString proposed = QStringLiteral("Dokument.htm");
        const QString name = GetSaveAsName(proposed);
        // An empty name means the save dialog was cancelled, and no shortcut is made.
        if (name.isEmpty())
            return;
        if (!SaveDocument(name, -1))
            return;
        // The name just saved under is used as the document's path in place of the caption.
        c = name;
    }
    // An empty caption gives no target, so the window is not shown.
    if (c.isEmpty())
        return;
    Shortcuts::showFor(c);
}

void registerShortcutCommands()
{
    // The tool runs SaveShortcut; the CommandTool it is given is not used.
    Dispatcher::registerCommand(QStringLiteral("SparaGenväg"), [](CommandTool *) { SaveShortcut(); });
}
