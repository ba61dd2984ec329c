#pragma once
#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>

#include "platform/DefaultWindow.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Own notes: one note per saved document, shown each time the document is
// opened, and one note per day, shown at start while reminders are on
// ("ShowReminder"). Notes live in the installation's "anteckningar" folder;
// a document's note is registered in the settings section "anteckningar"
// under a key made from the document's full path (registrationKey), with the
// note file's full path as value.
//
// ShowDayNote and ShowDocNoteAtOpen are declared for the start-up and the
// documents in sitetools/SiteServices.h.
namespace Notes {

inline const QString Section = QStringLiteral("anteckningar");

// The classic note name of a document's file name: from the character after
// the first "." the next three characters become "an2", never past the end
// and never changing the length ("index.html" gives "index.an2l", "x.js"
// "x.an", "readme" "an2dme").
QString derivedName(const QString &fileName);
// The note file of a document: the classic name with a short hash of the
// document's full path before its first "." (at the end when it has none),
// so documents of one name in different folders keep notes of their own.
QString noteFileName(const QString &documentPath);
// The day note's file name: "yyyyMMdd.ant".
QString dayNoteName(const QDate &date);

// A note file's lines: "Dokument från: " and the time, an empty line, the note.
QStringList noteFileLines(const QString &startTime, const QString &note);
// The note as typed: a note file's text without its header and without the
// line break written after the note; line breaks as "\n".
QString noteOfFile(const QString &fileText);

// The note file registered for a document, empty when none.
// The settings key of a document's note: "sha1-" and the SHA-1 of the full
// path in hex. Settings keys match without regard to letter case, so a key
// holding the path itself would give "/a/Index.htm" and "/a/index.htm" one
// note; their hashes differ in more than case.
QString registrationKey(const QString &documentPath);
// Sets (or, with an empty noteFile, clears) the document's registration.
void registerNote(const QString &documentPath, const QString &noteFile);
QString registeredNote(const QString &documentPath);

} // namespace Notes

// The notes tools: "AntToDoc" and "AnteckToDat".
void registerNoteCommands();

// The notebook for the day notes (the built-in one while no notebook program
// is installed), then the offer to switch reminders on.
void RunNotebook();
void ChkNotesEnabled();
// The notes window for the active document; a document never saved is refused.
void ShowDocNote();

// "Egna anteckningar för dokument": the note of one saved document. Shown
// without blocking; it keeps the document it was loaded for until closed.
class EgnaNotes : public DefaultWindow<EgnaNotes> {
    Q_OBJECT
    friend class DefaultInstance<EgnaNotes>;

public:
    void OpenNote();
    void Command4_Click();   // "&Spara"
    void Command3_Click();   // "&Radera"
    void Command2_Click();   // "&OK"

    QLineEdit *txtDokument = nullptr;
    QLineEdit *txtTid = nullptr;
    QPlainTextEdit *txtNotes = nullptr;
    QLabel *Label3 = nullptr;
    QPushButton *Command4 = nullptr;
    QPushButton *Command3 = nullptr;
    QPushButton *Command2 = nullptr;

    // The note file a save writes.
    QString noteFile() const { return m_noteFile; }
    void reject() override { Command2_Click(); }

private:
    EgnaNotes();
    void Form_Load();
    QString m_noteFile;
};

// "Anteckningsbok": the day notes, one file per date, written and read back.
// Shown modally; a changed note is offered for saving before another date is
// shown or the window closes.
class DayNotebook : public QDialog {
    Q_OBJECT

public:
    explicit DayNotebook(QWidget *parent = nullptr);

    QDateEdit *Datum = nullptr;
    QPlainTextEdit *txtNote = nullptr;
    QPushButton *Spara = nullptr;
    QPushButton *Stang = nullptr;

    QDate shownDate() const { return m_date; }
    // Writes the shown day's note (an empty note removes the day's file);
    // false, after telling the user, when it could not be written.
    bool save();
    void showDate(const QDate &date);

    void reject() override;

private:
    // True when the window may go on: nothing changed, or the user answered.
    bool offerSave();
    QDate m_date;
    bool m_dirty = false;
};
