#pragma once
#include <QTemporaryDir>

#include "Fakes.h"

// A fresh world for one test: an installation folder and a settings folder
// inside a temporary folder, the shared variables at their start values, and
// fakes for every prompt, dialog (modal ones included), launch, clock and
// sound. Settings go to a real file inside the temporary folder.
class TestEnv {
public:
    // withInstall: fill the installation folder from the shipped tree.
    explicit TestEnv(bool withInstall = true);
    ~TestEnv();
    TestEnv(const TestEnv &) = delete;
    TestEnv &operator=(const TestEnv &) = delete;

    QString root() const { return m_dir.path(); }
    QString appPath() const;                    // the installation folder
    // The user's documents folder the desktop names (XDG_DOCUMENTS_DIR in
    // the test's own settings folder); not made.
    QString documentsPath() const;
    QString file(const QString &relative) const; // inside root()
    // Writes bytes to a file under root() and returns its path.
    QString writeFile(const QString &relative, const QByteArray &bytes) const;

    FakePrompts *prompts;
    FakeFileDialogs *dialogs;
    FakeLauncher *launcher;
    FakeClock *clock;
    FakeSound *sound;
    FakeTrash *trash;
    FakeModal *modal;

private:
    QTemporaryDir m_dir;
    QByteArray m_oldHome, m_oldConfig;
};

// Writes a file at a full path, making its folders; a test cannot go on without it.
void writeTestFile(const QString &path, const QByteArray &bytes);


// Fills the installation folder from the shipped tree in one quick copy
// (the program's own first-start copy makes every file durable, one by one).
void fillInstallation();

// Types text into a widget key by key, Swedish letters included
// (QTest::keyClicks cannot send "å", "ä", "ö" or "€").
void typeText(QWidget *widget, const QString &text);
// Delivers text as an input method commits it.
void commitText(QWidget *widget, const QString &text);
// Presses and releases a key with the text the platform gives it, by its
// name: "Backspace" (08), "Delete" (7F), "Ctrl+A" (01), "Ctrl+V" (16),
// "Ctrl+Z" (1A), "Left" (none). Shortcuts see it first, as they see a real
// key.
void pressPlatformKey(QWidget *widget, const QString &name);

// While it lives, no file can grow past the given size: writes fail as on a
// full disk, for root too.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    quint64 m_oldCur = 0, m_oldMax = 0;
};
