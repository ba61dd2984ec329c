#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/DefaultWindow.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// Writes the paths of the open, saved documents into a project file (.prj)
// the user names; a document never saved is left out with a warning.
void SaveProjectFile();

// The tools "Öppna projekt", "EditProjekt" and "SaveProject".
void registerProjectCommands();

// Project files: "projekt/<name>.prj" in the installation folder, one
// document path per line (CR LF), no header; empty lines mean nothing.
namespace ProjectFile {

QString folder();
QString pathOf(const QString &name);
// The project's name: the file name without its ".prj".
QString nameOf(const QString &path);
// The largest project file read: a list of paths, a few thousand at most.
constexpr qint64 MaxBytes = qint64(4) * 1024 * 1024;
// The non-empty lines exactly as written; nothing when the file cannot be
// read or is no project file (not text, or lines that cannot be paths), and
// then *why says what is wrong, in Swedish, to follow "den ".
std::optional<QStringList> readLines(const QString &path, QString *why = nullptr);
// The lines that name documents: those holding a ".".
QStringList documents(const QStringList &lines);
// The file a project line names as it is spelt on disk: a line written on
// a system that ignores letter case still finds its file. A path that is
// not absolute counts from the current folder. Unchanged (made absolute)
// when nothing on disk matches.
QString onDiskPath(const QString &line);

} // namespace ProjectFile

// The one message for the documents of a project that were not found.
QString missingDocumentsText(const QStringList &missing);

// "Konfigurera projekt": creates, edits and deletes project files. Shown
// modally; its controls keep their contents while it stays loaded.
class ProjektKonf : public QDialog, public DefaultInstance<ProjektKonf> {
    Q_OBJECT
    friend class DefaultInstance<ProjektKonf>;

public:
    static void showModal();

    QTabWidget *SSTab1 = nullptr;
    QLabel *Label5 = nullptr;
    QPushButton *Command3 = nullptr;   // "St&äng"
    // "&Skapa/ändra projekt"
    QLineEdit *Text1 = nullptr;        // the project's name
    QPushButton *Command9 = nullptr;   // "Öppna"
    QToolButton *Command1 = nullptr;   // include a document
    QListWidget *List1 = nullptr;      // the documents
    QToolButton *Command4 = nullptr;   // remove the selected document
    QPushButton *Command2 = nullptr;   // "S&para projekt"
    // "Radera projekt"
    QToolButton *Command7 = nullptr;   // choose the project
    QLineEdit *Text3 = nullptr;        // its file
    QListWidget *List3 = nullptr;      // its lines
    QPushButton *Command8 = nullptr;   // "Radera projekt"

    // Lets the user pick a project file and loads its path into nameBox and
    // its non-empty lines into listBox; nothing changes on Cancel.
    void GetProj(QLineEdit *nameBox, QListWidget *listBox);

    void Command1_Click();
    void Command2_Click();
    void Command4_Click();
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();

private:
    ProjektKonf();
    QString m_includeFolder;   // where the next include starts
};

// "Öppna projekt": the projects, the documents of the one clicked, and
// opening them all at once. Shown without blocking.
class Projbox2 : public DefaultWindow<Projbox2> {
    Q_OBJECT
    friend class DefaultInstance<Projbox2>;

public:
    static void showModeless();

    QLabel *Label3 = nullptr;          // "n st projekt:"
    QTreeWidget *TreeView1 = nullptr;  // the projects
    QLabel *Label2 = nullptr;          // "n st projektmedlemmar/dokument:"
    QTreeWidget *TreeView2 = nullptr;  // the documents of the project clicked
    QPushButton *Command4 = nullptr;   // "&Öppna"
    QPushButton *Command3 = nullptr;   // "Konfigurera"
    QPushButton *Command1 = nullptr;   // "&Avbryt"

    void ReloadBooks();
    void ReloadDocs(const QString &projectPath);
    void TreeView1_NodeClick(QTreeWidgetItem *node);
    void Command4_Click();

protected:
    bool event(QEvent *e) override;

private:
    Projbox2();
};
