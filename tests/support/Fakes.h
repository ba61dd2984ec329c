#pragma once
#include <QHash>
#include <QList>
#include <QPageLayout>
#include <QPair>
#include <QStringList>
#include <functional>

#include "platform/Services.h"

// Scripted message and input boxes. Every box must have been scripted: an
// unscripted one fails the running test and answers Cancel (or the empty
// text), so no test ever waits on a modal window.
class FakePrompts : public Prompts {
public:
    struct Expectation {
        QString textContains;
        QString titleContains;
        int answer;
    };
    // The first scripted expectation whose texts match answers the box (its
    // text, or a line of its list, holds textContains).
    void expect(const QString &textContains, int answer, const QString &titleContains = QString());
    void expectInput(const QString &promptContains, const QString &answer);
    // Answers every box that nothing else matched; for tests that only look at the log.
    void answerAllWith(int answer) { m_fallback = answer; }
    // Runs as each message box comes up, before it is answered: a test makes
    // it do what a real box does to the windows around it.
    std::function<void(const MessageRequest &)> onShow;

    int messageBox(const MessageRequest &request) override;
    QString inputBox(const QString &prompt, const QString &title, const QString &defaultText) override;

    QList<MessageRequest> shown;          // every message box, in order
    QStringList inputPrompts;             // every input box's prompt
    QStringList inputTitles;              // and its title
    QStringList inputDefaults;            // and its default text
    bool allUsed() const { return m_expect.isEmpty() && m_inputs.isEmpty(); }
    QStringList pending() const;

private:
    QList<Expectation> m_expect;
    QList<QPair<QString, QString>> m_inputs;
    int m_fallback = 0;
};

class FakeFileDialogs : public FileDialogs {
public:
    QList<std::optional<QString>> openResults, saveResults, folderResults;
    QList<std::optional<QColor>> colorResults;
    QList<std::optional<QFont>> fontResults;
    QList<bool> printResults;
    QList<FileDialogRequest> requests;    // open and save requests, in order
    QStringList titles;                   // every dialog's title, in order

    std::optional<QString> openFile(const FileDialogRequest &request) override;
    std::optional<QString> saveFile(const FileDialogRequest &request) override;
    std::optional<QString> folder(const QString &title, const QString &startDir) override;
    std::optional<QColor> color(const QColor &initial, const QString &title) override;
    std::optional<QFont> font(const QFont &initial, const QString &title) override;
    QStringList printFiles;               // the file each print dialog proposed
    // What the user sets in the print dialog beside the printer; an accepted
    // dialog leaves it on the printer as Qt's own does.
    struct PrintChoices {
        int fromPage = 0;                 // "Sidor från" (0: every page)
        int toPage = 0;                   // "till"
        int copies = 1;                   // "Kopior"
        bool collate = true;              // "Sortera"
        bool reverse = false;             // "Omvänd ordning"
        // Paper, orientation and margins as set under "Egenskaper"; none: left as they are.
        std::optional<QPageLayout> paper{};
        QString outputFile{};             // a print to this PDF file; empty: the printer's own output
    };
    QList<PrintChoices> printChoices;     // for the next accepted print dialogs; none: the printer's own
    QList<PrintChoices> printOpened;      // what the printer held as each print dialog opened
    std::optional<PrintPages> print(QPrinter &printer, const QString &title, const QString &fileName) override;
};

class FakeLauncher : public Launcher {
public:
    struct Call {
        QString program;
        QStringList arguments;
        bool waited;
    };
    QList<Call> calls;
    QList<QUrl> opened;                   // every address handed to the desktop's opener
    std::optional<int> runResult = 0;     // no value: "could not be started"
    bool startResult = true;
    // Whether the desktop's opener opens what it is handed from now on. Its
    // answer comes as the real one's does, after the caller has gone on:
    // when the test lets the openers end (endOpens).
    bool openResult = true;
    // The programs the lookup finds, name to full path; no other program is
    // installed, whatever the machine running the tests has.
    QHash<QString, QString> installed;

    std::optional<int> runAndWait(const QString &program, const QStringList &arguments) override;
    bool startDetached(const QString &program, const QStringList &arguments, const QString &workingDir) override;
    void openWithDesktop(const QUrl &url, std::function<void(bool opened)> ended) override;
    // Every opener handed an address since the last call ends now, and its
    // caller hears whether it opened.
    void endOpens();
    QString findProgram(const QString &name) override { return installed.value(name); }
    // Makes the program installed in a made-up folder; returns its full path.
    QString install(const QString &name);

private:
    struct RunningOpener {
        std::function<void(bool)> ended;
        bool opens;
    };
    QList<RunningOpener> m_runningOpeners;
};

// The programs installed for as long as it lives, and no others.
class ProgramsInstalled {
public:
    ProgramsInstalled(FakeLauncher *launcher, const QStringList &names);
    ~ProgramsInstalled() { m_launcher->installed.clear(); }
    ProgramsInstalled(const ProgramsInstalled &) = delete;
    ProgramsInstalled &operator=(const ProgramsInstalled &) = delete;
    QString path(const QString &name) const { return m_launcher->installed.value(name); }

private:
    FakeLauncher *m_launcher;
};

class FakeClock : public Clock {
public:
    QDateTime current = QDateTime(QDate(2026, 12, 14), QTime(10, 30, 0));
    QDateTime now() const override { return current; }
};

class FakeSound : public Sound {
public:
    bool device = true;
    QStringList played;
    bool hasOutputDevice() override { return device; }
    void play(const QString &wavePath) override { played << wavePath; }
};

// Answers modal dialogs. The driver gets each dialog, unshown, and works it
// as the user would (clicks, ticks, accept, reject, close); the dialog's
// result when the driver returns is the answer, and a dialog the driver
// unloaded or deleted counts as rejected. With no driver a modal dialog fails
// the running test and counts as rejected, so no test ever waits on one.
class FakeModal : public ModalRunner {
public:
    using Driver = std::function<void(QDialog *dialog)>;
    Driver driver;
    QStringList shown;   // every dialog's title, in order

    int exec(QDialog *dialog) override;
};

class FakeTrash : public Trash {
public:
    QStringList trashed;
    // The place the trash lists each entry of trashed under: its own, or
    // the one moveToTrashAs named.
    QStringList shownAs;
    // Where what is trashed goes, under the name it is listed by ("-0001",
    // ... added when that is taken), to be looked at; when empty a file is
    // removed and a folder with all it holds.
    QString keepIn;
    bool moveToTrash(const QString &path) override;
    bool moveToTrashAs(const QString &path, const QString &shownAs) override;
    // Where keepIn holds the n-th entry trashed.
    QString kept(int n) const { return m_kept.value(n); }

private:
    QStringList m_kept;
};
