#pragma once
#include <QByteArray>
#include <QDialog>
#include <QString>

#include "platform/DefaultWindow.h"

class QLabel;
class QLineEdit;
class QPushButton;

// A shortcut to a saved document: a link file of the desktop (".desktop")
// in a folder the user chooses, the desktop itself for example.
namespace ShortcutFile {

// The link file's text for a shortcut of that name to the file at target.
QByteArray desktopEntry(const QString &name, const QString &target);
// Where the shortcut of that name goes in the folder.
QString pathFor(const QString &folder, const QString &name);

} // namespace ShortcutFile

// "Spara dokument som genväg": the document's path and a proposed name are
// filled in by the caller; the user picks the folder and saves. Shown
// without blocking; it stays open while the shortcut cannot be made.
class Shortcuts : public DefaultWindow<Shortcuts> {
    Q_OBJECT
    friend class DefaultInstance<Shortcuts>;

public:
    // Fills in the document and the proposed name, and shows the window.
    static void showFor(const QString &documentPath);

    QLabel *Sourcelabel = nullptr;          // "Originalfil:"
    QLineEdit *Sourcepath = nullptr;
    QLabel *Shortcutnamelabel = nullptr;    // "Namn på genväg:"
    QLineEdit *Shortcutname = nullptr;
    QLabel *Destinationlabel = nullptr;     // "Spara i:"
    QLineEdit *Destinationpath = nullptr;
    QPushButton *Browsedestination = nullptr;
    QPushButton *Create = nullptr;          // "&Spara"
    QPushButton *Cancel = nullptr;          // "&Avbryt"

    void Browsedestination_Click();
    void Create_Click();

private:
    Shortcuts();
    void Form_Load();
};

// The command "SparaGenväg": a shortcut to the active document, which is
// saved first when it never has been.
void SaveShortcut();
void registerShortcutCommands();
