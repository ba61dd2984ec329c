#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/TextCodec.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

// A small window of our own for editing a text file (a script file, for
// one) as plain text. The file is written back in the encoding and with the
// line breaks it was read with; a character the encoding cannot hold is
// never dropped: the user is asked, and the file is saved as UTF-8.
class PlainTextEditor : public QDialog {
    Q_OBJECT
public:
    explicit PlainTextEditor(QWidget *parent = nullptr);

    QPlainTextEdit *Text1 = nullptr;
    QPushButton *CmdSave = nullptr;    // "&Spara"
    QPushButton *CmdClose = nullptr;   // "&Stäng"

    // Reads the whole file; false (the user told) when it cannot be read whole.
    bool openFile(const QString &path);
    QString path() const { return m_path; }
    // Writes the text back; false (the user told) when nothing was written.
    bool save();

    // Closing with unsaved changes asks first.
    void reject() override;

private:
    QString m_path;
    TextCodec::Encoding m_encoding = TextCodec::Encoding::Windows1252;
    bool m_bom = false;
    TextCodec::LineBreak m_lineBreak = TextCodec::LineBreak::CrLf;
};

// Opens the file in the editor window and waits until the user closes it.
// False when the file could not be opened (the user was told).
bool EditTextFile(const QString &path);

// A graphical text editor started on a file and waited for: the first
// installed one of a short list, with the arguments that make it stay until
// the user closes the file (a second start of some editors hands the file to
// the one already running and returns at once). Nothing when none is found.
struct TextEditorCommand {
    QString program;
    QStringList arguments;
};
std::optional<TextEditorCommand> desktopTextEditorFor(const QString &file);

// One of the program's own list files (the tag library, the code library,
// the link lists) edited by the user as plain text: in the desktop's text
// editor when one is installed and starts, else in the editor window above;
// never as an HTML document. Returns when the editing is done, so the caller
// reads its list again. False when the file could not be opened.
bool EditListFile(const QString &path);
