#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/DefaultWindow.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QMovie;
class QPushButton;

namespace Publication {
class Collector;
}

// The command "MakePublication": gathers the active, saved document and its
// files into the publication list window.
void CollectPublicationFiles();
void registerPublicationCommands();
// The note on files found outside the site's folder: "1 fil ligger", "2 filer ligger".
QString outsideFilesText(int count);

// "Publikationslista": the documents, pictures (and films) and sounds of a
// publication, which the user trims or adds to and then saves into a folder
// of its own under "publikationer". One default instance, shown without
// blocking; closing it discards the lists.
class ExportList : public DefaultWindow<ExportList> {
    Q_OBJECT
    friend class DefaultInstance<ExportList>;

public:
    ~ExportList() override;

    QLabel *Animation1 = nullptr;
    QLabel *Label4 = nullptr;          // the instructions
    QLabel *Label5 = nullptr;          // what is scanned or copied
    QLabel *Label1 = nullptr;          // "n dokument:"
    QListWidget *List1 = nullptr;      // documents
    QPushButton *Command6 = nullptr;   // add a document
    QPushButton *Command3 = nullptr;   // remove a document
    QLabel *Label2 = nullptr;          // "n bilder:"
    QListWidget *List2 = nullptr;      // pictures and films
    QPushButton *Command7 = nullptr;
    QPushButton *Command4 = nullptr;
    QLabel *Label3 = nullptr;          // "n ljud:"
    QListWidget *List3 = nullptr;      // sounds
    QPushButton *Command8 = nullptr;
    QPushButton *Command5 = nullptr;
    QCheckBox *DoLogg = nullptr;       // "Skapa och visa publikationsresultat"
    QPushButton *Command2 = nullptr;   // "&Spara"
    QPushButton *Command1 = nullptr;   // "&Avbryt"

    QString CurrentFile;   // the file being copied
    int CopyErrors = 0;    // 1 once a copy failed in the current publishing
    int CopiedCount = 0;   // files copied by the current publishing

    // The collection for a saved document, its path and text given: shows
    // the window, fills the lists (letting the window repaint as it goes)
    // and leaves it ready. Avbryt or closing the window stops it: the
    // window closes and says so, and the result is false.
    bool runCollection(const QString &documentPath, const QString &documentText);

    // The paths of a list, in the order shown.
    static QStringList paths(const QListWidget *list);
    // How many listed files lie outside the site's folder tree.
    int outsideCount() const;

    void AddNewFile(QListWidget *list, int filterIndex);
    void CountFiles();
    // Writes to the result log while logging is on: code 0 the closing
    // lines for the folder in text, any error code its lines with the
    // reason. The counts follow either way.
    void VisaFel(const QString &text, int code, const QString &reason = QString());

    void Command1_Click();
    void Command2_Click();
    void removeSelected(QListWidget *list);
    void Form_Load();

protected:
    void closeEvent(QCloseEvent *event) override;
    // Sees the program being asked to end (QEvent::Quit).
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ExportList();
    // Takes in what the collection found since the last call: into the
    // lists while they are short, else sorted into the waiting entries.
    // whole: the waiting entries go into the lists too.
    void syncLists(bool whole = true);
    // Puts the waiting entries into the lists in their places, letting the
    // window answer meanwhile when pump is set. False when stopped.
    bool fillWaiting(bool pump);
    // A line of the result log. Lines wait while the files are copied and
    // go into the message window together: one by one, a million lines
    // would take the message window half an hour.
    void logLine(const QString &line);
    void flushLog();
    // Lets the window repaint when it has waited long enough.
    void pumpEvents(bool force = false);
    bool playClip(const QString &relative);
    QListWidget *listOf(int kind) const;
    int kindOf(const QListWidget *list) const;

    std::unique_ptr<Publication::Collector> m_collector;
    QMovie *m_movie = nullptr;
    QString m_lastAddFolder;
    bool m_busy = false;
    bool m_cancel = false;
    // The program was asked to end. While the window works it refuses to
    // close, and Qt forgets such a quit: the work stops as with Avbryt, tells
    // what it left, and then ends the program itself.
    bool m_programEnding = false;
    // "Programmet avslutas." after what a stopped work tells, while the program ends.
    QString endingNote() const;
    qint64 m_lastPump = 0;
    qint64 m_nextSync = 0;
    QStringList m_logLines;
    // A list of a million entries is filled in order, not sorted in one go:
    // its entries wait here, sorted by the text shown, until the
    // collection ends.
    struct Entry {
        QString text, path;
        bool outside = false;
    };
    // Sorted runs, one per take; merged once, when they go into the list.
    std::vector<std::vector<Entry>> m_waiting[3];
    qsizetype waitingCount(int kind) const;
    bool m_holdLog = false;   // when the lists may take in what was found next
};
