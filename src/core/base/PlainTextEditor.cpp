/*
 * Edits a text file as plain text in a modal dialog, and can run an installed desktop editor
 * instead, with the dialog as fallback. openFile must succeed before save writes anything: it
 * remembers the file's encoding, byte order mark and line-break style, and save applies them
 * again. Closing without saving goes through reject, which asks first when the text was changed.
 */
#include "core/base/PlainTextEditor.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/Helpers.h"
#include "platform/Modal.h"
#include "platform/Prompts.h"
#include "platform/SafeRead.h"
#include "platform/SafeWrite.h"
#include "platform/Services.h"

namespace {

// A text file edited here is read whole into the window.
constexpr qint64 MaxEditBytes = qint64(32) * 1024 * 1024;

// Shown after the file name in the window title, and used as the title of the unsaved-changes
// question.
const QString Title = QStringLiteral("Textredigerare");

} // namespace

PlainTextEditor::PlainTextEditor(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PlainTextEditor"));
    setWindowTitle(Title);
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    CmdSave = new QPushButton(QStringLiteral("&Spara"), this);
    CmdSave->setObjectName(QStringLiteral("CmdSave"));
    CmdSave->setToolTip(QStringLiteral("Spara filen och stäng fönstret"));
    CmdClose = new QPushButton(QStringLiteral("S&täng"), this);
    CmdClose->setObjectName(QStringLiteral("CmdClose"));
    CmdClose->setToolTip(QStringLiteral("Stäng fönstret utan att spara"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CmdSave);
    buttons->addWidget(CmdClose);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(Text1, 1);
    lay->addLayout(buttons);
    resize(640, 480);

    // The dialog closes only after a successful write; when save fails or the user declines UTF-8,
    // it stays open with the text kept.
    connect(CmdSave, &QPushButton::clicked, this, [this] {
        if (save())
            accept();
    });
    // Routed to the overridden reject, so this button asks about unsaved changes like any other
    // close.
    connect(CmdClose, &QPushButton::clicked, this, &PlainTextEditor::reject);
}

bool PlainTextEditor::openFile(const QString &path)
{
    const FileRead f = readRegularFile(path, MaxEditBytes);
    if (f.status != FileRead::Status::Ok) {
        const QString why = f.status == FileRead::Status::TooBig ? QStringLiteral("Filen är för stor.")
                            : f.status == FileRead::Status::Failed ? fileErrorText(f.error)
                                                                     : QString();
        msgBox(QStringLiteral("Fil kan ej läsas"),
               QStringLiteral("Filen ") + path + QStringLiteral(" kunde inte läsas in för redigering. ") + why,
               MsgIcon::Exclamation);
        return false;
    }
    const TextCodec::Decoded d = TextCodec::decodeText(f.bytes);
    // These fields change only after a successful read, so a failed open leaves the editor's file
    // as it was.
    m_path = path;
    m_encoding = d.encoding;
    m_bom = d.bom;
    // The file's own line-break style, with CrLf given as the default, is kept so that save can
    // write the file with it again.
    m_lineBreak = TextCodec::detectLineBreak(d.text, TextCodec::LineBreak::CrLf);
    Text1->setPlainText(TextCodec::normalizeLineBreaks(d.text));
    // Cleared after the editor is filled, so loading the text does not count as an unsaved change
    // when closing.
    Text1->document()->setModified(false);
    setWindowTitle(QFileInfo(path).fileName() + QStringLiteral(" - ") + Title);
    return true;
}

bool PlainTextEditor::save()
{
    // With no successful openFile there is no path, so nothing is written and the user is not
    // told.
    if (m_path.isEmpty())
        return false;
    const QString text = TextCodec::applyLineBreaks(Text1->toPlainText(), m_lineBreak);
    bool fits = true;
    QByteArray bytes = TextCodec::encodeDocument(text, m_encoding, m_bom, &fits);
    if (!fits) {
        if (msgBox(QStringLiteral("Spara fil"),
                   QStringLiteral("Texten innehåller tecken som inte kan sparas i filens teckenkodning "
                                  "(Windows-1252).\n\nVill du spara filen som UTF-8?"),
                   MsgIcon::Question, MsgButtons::YesNo)
            != Answer::Yes)
            return false;
        // The switch lasts: later saves from this window write UTF-8 without asking again.
        m_encoding = TextCodec::Encoding::Utf8;
        bytes = TextCodec::encodeDocument(text, m_encoding, m_bom, &fits);
    }
    // Decodes the bytes as openFile would on the next open, so any difference means the file would
    // not read back as written.
    if (TextCodec::decodeText(bytes).text != text) {
        // Windows-1252 bytes that make valid UTF-8 would be read back as other
        // letters: the mark keeps them as typed.
        m_encoding = TextCodec::Encoding::Utf8;
        m_bom = true;
        bytes = TextCodec::encodeDocument(text, m_encoding, m_bom);
    }
    QString why;
    // On failure the modified flag stays set, so closing afterwards still asks.
    if (!writeFileAtomically(m_path, bytes, &why)) {
        msgBox(QStringLiteral("Spara fil"), QStringLiteral("Filen ") + m_path + QStringLiteral(" kunde inte sparas. ") + why,
               MsgIcon::Critical);
        return false;
    }
    Text1->document()->setModified(false);
    return true;
}

void PlainTextEditor::reject()
{
    if (Text1->document()->isModified()
        && msgBox(Title, QStringLiteral("Ändringarna i filen har inte sparats. Vill du stänga ändå?"),
                  MsgIcon::Question, MsgButtons::YesNo, Answer::No)
               != Answer::Yes)
        return;
    QDialog::reject();
}

// True means only that the file opened; the user may still have closed the dialog without saving.
bool EditTextFile(const QString &path)
{
    PlainTextEditor editor;
    if (!editor.openFile(path))
        return false;
    Services::modal().exec(&editor);
    return true;
}

std::optional<TextEditorCommand> desktopTextEditorFor(const QString &file)
{
    struct Known {
        const char *program;
        QStringList waitArguments;
    };
    // Checked in this order, and the first installed one wins; the file goes after the arguments
    // that keep the editor running until it is closed.
    static const Known known[] = {
        {"gedit", {QStringLiteral("--wait"), QStringLiteral("--new-window")}},
        {"kate", {QStringLiteral("--block")}},
        {"kwrite", {}},
        {"mousepad", {QStringLiteral("--disable-server")}},
        {"leafpad", {}},
    };
    for (const Known &k : known) {
        const QString path = Services::launcher().findProgram(QString::fromLatin1(k.program));
        if (!path.isEmpty())
            return TextEditorCommand{path, k.waitArguments + QStringList{file}};
    }
    return std::nullopt;
}

bool EditListFile(const QString &path)
{
    // The dialog is used both when no editor is found and when RunAndWait reports failure.
    if (const std::optional<TextEditorCommand> editor = desktopTextEditorFor(path))
        if (RunAndWait(editor->program, editor->arguments))
            return true;
    return EditTextFile(path);
}
