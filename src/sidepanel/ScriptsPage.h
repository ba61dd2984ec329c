#pragma once
#include <QListWidget>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

class Form1;
class QLabel;
class QMimeData;
class QPushButton;
class QToolButton;
class ScriptsPage;

// Script files (".pli"): one snippet each, in the installation's "plugins"
// folder. Single-byte text with CR LF, read both as an INI file (the key
// "Description" of the section "Orbelune PlugIn") and as plain text: the
// script is everything after the first "start:" (any case), beginning with
// the line break that ends that line. The rest is the user's to edit.
namespace ScriptFiles {

// The script of a file's text (line breaks as they are), or nothing when the
// text holds no "start:".
std::optional<QString> scriptOf(const QString &fileText);
// The lines of a new script file, as the page writes it.
QStringList newFileLines(const QString &author, const QString &description);
// "n st tillgängliga script. ..."
QString countCaption(int count);
// The description shown when a file is clicked ("Beskrivning saknas..."
// when the file has none).
QString descriptionOf(const QString &path);
// The script of the file at path, line breaks as "\n"; nothing when the file
// is missing, unreadable or holds no "start:".
std::optional<QString> readScript(const QString &path);

} // namespace ScriptFiles

// The list of script files: a drag from it carries the clicked entry's script.
class ScriptList : public QListWidget {
    Q_OBJECT
public:
    explicit ScriptList(ScriptsPage *page, QWidget *parent = nullptr);

protected:
    void startDrag(Qt::DropActions supportedActions) override;

private:
    ScriptsPage *m_page;
};

// Page 5 of the side panel: the script files, the clicked one's description,
// and buttons to insert, edit and create scripts.
class ScriptsPage : public QWidget {
    Q_OBJECT
public:
    explicit ScriptsPage(QWidget *parent = nullptr);

    QPushButton *Command14 = nullptr;   // "Infoga"
    QPushButton *Command15 = nullptr;   // "Redigera"
    QPushButton *Command7 = nullptr;    // "Nytt"
    QToolButton *Command31 = nullptr;   // help
    QLabel *Tree3Label = nullptr;       // the count, then the clicked script's description
    ScriptList *Javafiler = nullptr;    // the ".pli" files of the folder

    // The file name (without folder) of the entry last clicked.
    QString SelectedScript;

    // The folder the list shows (no trailing "/").
    QString folder() const { return m_folder; }
    // The file the page's commands mean: the folder, "/" and SelectedScript.
    QString selectedPath() const;

    // The page's tool: lists the "plugins" folder of the installation and
    // shows the count; without the folder nothing changes.
    void ReloadJavaScript();
    // Lists the folder's ".pli" files again (the entry last clicked stays marked).
    void refreshList();

    void Javafiler_Click(QListWidgetItem *item);
    // What a drag from the list carries: the script as text, or nothing
    // (with the notice when no entry was clicked yet). The caller owns it.
    QMimeData *Javafiler_OLEStartDrag();
    void Command14_Click();
    void Command15_Click();
    void Command7_Click();
    void Command31_Click();

    // Writes a dragged script into the document at a point of its editor's
    // viewport, through the document writer; false when data is no script.
    static bool dropScript(Form1 *document, const QPoint &viewportPos, const QMimeData *data);
    // The filter those editors get, for tests that deliver a drop themselves.
    static QObject *dropFilter();

private:
    QString m_folder;
};
