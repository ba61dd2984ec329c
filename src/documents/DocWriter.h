#pragma once
#include <QList>
#include <QPointer>
#include <QString>
#include <optional>

class Form1;
class RichEdit;

// Writing HTML into a document window. Every dialog, command and side-panel
// page that writes into a document takes a DocWriter for it and writes
// through it, so that what the colour setters, the undo history and the
// typing-assistance flags see is the same everywhere:
//
//   - each call that writes is one undo step (several calls become one with
//     a DocWriter::Step);
//   - each write ends with the caret's typing colour the text colour and
//     InTag false, so the user types on in plain text whatever the last piece
//     was (with tag colouring off nothing is coloured, and InTag still ends
//     false; a selection the write leaves keeps its colours);
//   - the colour setters (SetColorTagg and the rest) colour the document
//     being written while a write runs, not the active one.
//
// A window writes into the document that is active at the moment of the
// write, whichever it was opened from; it keeps no document of its own
// across the user's actions. Without a document it shows the notice, writes
// nothing and stays open with what the user has entered:
//
//   // on its insert button, before anything else is done
//   std::optional<DocWriter> w = DocWriter::forActive();
//   if (!w)
//       return;                                          // the user was told; the window stays
//   w->write(bodyPieces(...));                           // a pure function beside the dialog
//   w->keys(QStringLiteral("{DOWN 2}"));
//
// and a tag tool writes a pair around the selection:
//
//   if (std::optional<DocWriter> w = DocWriter::forActive(DocWriter::IfNone::Quiet))
//       w->wrapSelection(QStringLiteral("B"), QStringLiteral("/B"));
//
// Nothing here yields to the event loop: when a write returns, the text, the
// caret and the colours are in place.

// What a piece of written text is, and so the colour it gets while tag
// colouring is on (the colours of the settings; Html is coloured tag by tag).
enum class PieceRole {
    Text,      // plain text: the text colour
    Tag,       // the inside of a tag: the tag colour
    Link,      // a link tag: the link colour
    Picture,   // a picture tag: the picture colour
    Comment,   // a comment: the comment colour
    Html,      // mixed text and tags: each tag in its kind's colour, the rest in the text colour
};

struct DocPiece {
    PieceRole role;
    QString text;
    bool operator==(const DocPiece &) const = default;
};

using DocPieces = QList<DocPiece>;

// The text pieces put into an editor: one character per line break.
QString piecesText(const DocPieces &pieces);
// One letter per character of piecesText, the letters the tests read an
// editor's colours with: T tag, L link, I picture, R comment, . text.
QString piecesMask(const DocPieces &pieces);

class DocWriter {
public:
    // What to do when there is no document to write in: show the notice
    // "Dokument saknas" once, or say nothing (for commands that simply do
    // nothing without a document).
    enum class IfNone { Tell, Quiet };

    // The active document window: what every window that writes into "the
    // document" takes, at the moment it writes.
    static std::optional<DocWriter> forActive(IfNone ifNone = IfNone::Tell);
    // A chosen document window, for the few writers that make their own
    // window (a new page) or serve one window's own keys; nullptr (a closed
    // window's QPointer) counts as none.
    static std::optional<DocWriter> forDocument(Form1 *document, IfNone ifNone = IfNone::Tell);

    // The editor the colour setters colour: while a write runs, that of the
    // document being written (nullptr once it was closed), otherwise the
    // active document's.
    static RichEdit *colorTarget();
    // Sets the typing colour of role at editor's caret and InTag, as the
    // colour setters do: only while tag colouring is on; Tag, Link and
    // Picture set InTag, Text clears it, Comment leaves it. Text already
    // there keeps its colour: with a selection, the colour is for what
    // replaces the selection (RichEdit::setTypingColor). Html counts as Text.
    static void setTyping(RichEdit *editor, PieceRole role);

    // nullptr once the window has been closed; every write then does nothing.
    Form1 *document() const;
    RichEdit *editor() const;

    // Writes at the caret, replacing a selection; the caret ends after the text.
    void write(PieceRole role, const QString &text);
    void write(const DocPieces &pieces);

    // Writes the pair "<" start ">" and "<" end ">" around the selection,
    // the brackets in the text colour and start and end in the tag colour.
    // With a selection the selected text stays as it is between the tags, the
    // caret ends behind the end tag, and the result is "<" start ">" selection
    // "<" end ">" (also when end is empty: then no end tag is written and the
    // result ends in "<>"). With nothing selected both tags are written, the
    // caret ends between them, and the result is empty. An empty end writes
    // only the start tag.
    QString wrapSelection(const QString &start, const QString &end);

    // Caret moves in the key notation the windows use, one after another:
    // "{LEFT n}", "{RIGHT n}", "{UP n}", "{DOWN n}" (n presses, 1 when left
    // out; up and down go by screen lines, as the arrow keys do), "{HOME}"
    // and "{END}" (the screen line), "~" or "{ENTER n}" (Enter). The moves
    // are cursor operations and drop a selection. Enter goes through the
    // document window's own key handling, so typing assistance acts on it as
    // when the user presses Enter (an automatic "<BR>", for one). False, and
    // nothing done, when the notation holds anything else or the document
    // has been closed.
    bool keys(const QString &notation);

    // Makes every write of the writer (or of another writer for the same
    // document) while it lives one undo step. Ending it leaves the typing
    // colour the text colour and InTag false. Steps nest.
    //
    //   DocWriter::Step step(*w);
    //   w->write(PieceRole::Tag, QStringLiteral("<UL>\n"));
    //   const QString n = inputBox(...);   // still the same step
    //   w->write(PieceRole::Text, n);
    class Step {
    public:
        explicit Step(const DocWriter &writer);
        ~Step();
        Step(const Step &) = delete;
        Step &operator=(const Step &) = delete;

    private:
        bool m_open = false;
    };

private:
    // Made where Form1 is complete: its pointer converts to QObject there.
    explicit DocWriter(Form1 *document);
    void writePiece(RichEdit *editor, const DocPiece &piece);
    QPointer<Form1> m_document;
};

// The active document window's editor, or nullptr.
RichEdit *ActiveEditor();
// Gives the active document's editor the keyboard (after a tool or a window
// had it); nothing without a document.
void focusActiveEditor();
