/*
 * Writes text into a document's editor in pieces, each piece's role choosing its typing colour,
 * and keeps nested writes to one document inside one undo step. A DocWriter is taken for a
 * document or for the active one. Its Step objects register in a list of open steps shared by all
 * writers, where the innermost step names the editor that colorTarget, and so the SetColor
 * functions, act on. Each open Step that ends sets typing back to plain text, and the last one for
 * a document ends its edit step. keys replays a small key notation as caret moves and Enter
 * presses inside that same step.
 */
#include "DocWriter.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>

#include "core/base/AppState.h"
#include "core/base/Preferences.h"
#include "documents/ColorCoding.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "documents/TagScanner.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"

DocWriter::DocWriter(Form1 *document) : m_document(document) {}

namespace {

// One document's open undo step, held open by the editor's edit step; steps
// for the same document nest by depth.
struct OpenStep {
    // The QPointer turns null when the document window is destroyed, which colorTarget and the
    // Step destructor rely on.
    QPointer<Form1> document;
    // Shared so that moveOutsideBlock can hold its own reference across a move.
    std::shared_ptr<RichEdit::EditStep> block;
    // Counts the Steps opened for this document while it was innermost; the entry is removed only
    // when this drops to zero.
    int depth = 1;
};

// Innermost last. Writes run on the user-interface thread only.
QList<OpenStep> &openSteps()
{
    static QList<OpenStep> steps;
    return steps;
}

// Searches from the innermost step outward, so the nearest open step for the document wins. It
// returns null when none is open, which write uses to tell a write of its own from a nested one.
OpenStep *openStepFor(const Form1 *document)
{
    QList<OpenStep> &steps = openSteps();
    for (qsizetype i = steps.size() - 1; i >= 0; --i) {
        if (steps[i].document == document)
            return &steps[i];
    }
    return nullptr;
}

// Up, down, home and end go by screen lines, and the lines of text written
// inside an edit block are laid out only when it ends. So the step is
// paused around such a move and then taken up again.
template <typename Move>
void moveOutsideBlock(Form1 *document, Move &&move)
{
    OpenStep *step = openStepFor(document);
    if (!step) {
        move();
        return;
    }
    // Copied out before moving: step points into the list, which may change while move runs, and
    // the copy keeps the edit step alive for resume.
    const std::shared_ptr<RichEdit::EditStep> block = step->block;
    block->pause();
    move();
    block->resume();
}

// Where every write ends: typing goes on in plain text. A selection left for
// the user keeps its colours.
void endInText(Form1 *document)
{
    AppState &st = state();
    st.InTag = false;
    // With colouring off only InTag is reset, and the editor's colours are left alone.
    if (!document || !Prefs::UseColorTaggs.get())
        return;
    RichEdit *ed = document->Text1;
    if (ed->selLength() == 0)
        ed->setSelColor(ColorCoding::textColor());
}

enum class KeyKind { Left, Right, Up, Down, Home, End, Enter };

struct KeyStroke {
    KeyKind kind;
    int count;
};

// Reads "~" as one Enter and braced names as keys: "{LEFT 3}~{END}" gives Left×3, Enter×1, End×1.
// Names match case-insensitively, and a count follows one blank and must be a non-negative
// integer. HOME and END refuse a count, so "{HOME 2}" gives nothing, as do "{UP x}", an unclosed
// brace or any character outside braces. An empty notation gives an empty list.
std::optional<QList<KeyStroke>> parseKeys(const QString &notation)
{
    struct Name {
        QLatin1String name;
        KeyKind kind;
        bool counted;
    };
    static const Name names[] = {
        {QLatin1String("LEFT"), KeyKind::Left, true},   {QLatin1String("RIGHT"), KeyKind::Right, true},
        {QLatin1String("UP"), KeyKind::Up, true},       {QLatin1String("DOWN"), KeyKind::Down, true},
        {QLatin1String("HOME"), KeyKind::Home, false},  {QLatin1String("END"), KeyKind::End, false},
        {QLatin1String("ENTER"), KeyKind::Enter, true},
    };
    QList<KeyStroke> keys;
    qsizetype i = 0;
    while (i < notation.size()) {
        if (notation.at(i) == QLatin1Char('~')) {
            keys.append({KeyKind::Enter, 1});
            ++i;
            continue;
        }
        if (notation.at(i) != QLatin1Char('{'))
            return std::nullopt;
        const qsizetype close = notation.indexOf(QLatin1Char('}'), i + 1);
        if (close < 0)
            return std::nullopt;
        const QStringView inner = QStringView(notation).mid(i + 1, close - i - 1);
        i = close + 1;
        const qsizetype blank = inner.indexOf(QLatin1Char(' '));
        const QStringView word = blank < 0 ? inner : inner.left(blank);
        int count = 1;
        if (blank >= 0) {
            bool ok = false;
            count = inner.mid(blank + 1).toInt(&ok);
            if (!ok || count < 0)
                return std::nullopt;
        }
        const Name *found = nullptr;
        for (const Name &n : names) {
            if (word.compare(n.name, Qt::CaseInsensitive) == 0)
                found = &n;
        }
        if (!found || (blank >= 0 && !found->counted))
            return std::nullopt;
        keys.append({found->kind, count});
    }
    return keys;
}

// The changed copy is set back on the editor so the shown caret moves, and MoveAnchor drops any
// selection.
void moveCaret(RichEdit *ed, QTextCursor::MoveOperation op, int count)
{
    QTextCursor c = ed->textCursor();
    c.movePosition(op, QTextCursor::MoveAnchor, count);
    ed->setTextCursor(c);
}

} // namespace

// ---------------------------------------------------------------------------
// Pieces

QString piecesText(const DocPieces &pieces)
{
    // The text the pieces leave in the editor, each converted as editorText does, so positions in
    // it are editor positions.
    QString text;
    for (const DocPiece &p : pieces)
        text += ColorCoding::editorText(p.text);
    return text;
}

QString piecesMask(const DocPieces &pieces)
{
    QString mask;
    for (const DocPiece &p : pieces) {
        const QString t = ColorCoding::editorText(p.text);
        QChar letter = QLatin1Char('.');
        switch (p.role) {
        case PieceRole::Tag:
            letter = QLatin1Char('T');
            break;
        case PieceRole::Link:
            letter = QLatin1Char('L');
            break;
        case PieceRole::Picture:
            letter = QLatin1Char('I');
            break;
        case PieceRole::Comment:
            letter = QLatin1Char('R');
            break;
        case PieceRole::Text:
        case PieceRole::Html:
            break;
        }
        const qsizetype at = mask.size();
        mask += QString(t.size(), letter);
        if (p.role != PieceRole::Html)
            continue;
        // Passing at as the offset makes the run positions mask positions rather than positions
        // within the piece.
        forEachTag(t, int(at), [&](const TagRun &r) {
            // Indexed by TagKind in the order Rem, Link, Img, Tagg, the same order colorRuns
            // builds its colours in.
            static constexpr char letters[] = {'R', 'L', 'I', 'T'};
            mask.replace(r.pos, r.length, QString(r.length, QLatin1Char(letters[int(r.kind)])));
        });
    }
    return mask;
}

// ---------------------------------------------------------------------------
// Taking a writer

std::optional<DocWriter> DocWriter::forActive(IfNone ifNone)
{
    return forDocument(ActiveDocument(), ifNone);
}

std::optional<DocWriter> DocWriter::forDocument(Form1 *document, IfNone ifNone)
{
    if (document)
        return DocWriter(document);
    // With no document, Tell shows a message first, while Quiet returns nothing silently.
    if (ifNone == IfNone::Tell)
        msgBox(QStringLiteral("Dokument saknas"), QStringLiteral("Det finns inget öppet dokument att infoga i..."),
               MsgIcon::Information);
    return std::nullopt;
}

RichEdit *DocWriter::colorTarget()
{
    const QList<OpenStep> &steps = openSteps();
    // With no write open this is the active editor; otherwise it is the innermost step's
    // document's editor, or null once that document has closed.
    if (steps.isEmpty())
        return ActiveEditor();
    const Form1 *f = steps.last().document;
    return f ? f->Text1 : nullptr;
}

void DocWriter::setTyping(RichEdit *editor, PieceRole role)
{
    AppState &st = state();
    // With colouring off neither the colour nor InTag changes. Comment leaves InTag as it was, and
    // InTag is set even when editor is null.
    if (!Prefs::UseColorTaggs.get())
        return;
    int color = 0;
    switch (role) {
    case PieceRole::Tag:
        color = Prefs::ColorTagg.get();
        st.InTag = true;
        break;
    case PieceRole::Link:
        color = Prefs::ColorLink.get();
        st.InTag = true;
        break;
    case PieceRole::Picture:
        color = Prefs::ColorImg.get();
        st.InTag = true;
        break;
    case PieceRole::Comment:
        color = Prefs::ColorRem.get();
        break;
    case PieceRole::Text:
    case PieceRole::Html:
        color = ColorCoding::textColor();
        st.InTag = false;
        break;
    }
    if (editor)
        editor->setTypingColor(color);
}

Form1 *DocWriter::document() const
{
    return m_document.data();
}

RichEdit *DocWriter::editor() const
{
    // Null once the document has closed.
    return m_document ? m_document->Text1 : nullptr;
}

// ---------------------------------------------------------------------------
// Steps

DocWriter::Step::Step(const DocWriter &writer)
{
    Form1 *f = writer.document();
    if (!f)
        return;
    m_open = true;
    QList<OpenStep> &steps = openSteps();
    // Nests only when this document's step is the innermost one; under another document's step it
    // gets a new entry with a new edit step.
    if (!steps.isEmpty() && steps.last().document == f) {
        ++steps.last().depth;
        return;
    }
    OpenStep step;
    step.document = f;
    step.block = std::make_shared<RichEdit::EditStep>(f->Text1);
    steps.append(step);
}

DocWriter::Step::~Step()
{
    if (!m_open)
        return;
    QList<OpenStep> &steps = openSteps();
    if (steps.isEmpty())
        return;
    // Every Step's end, nested or not, sends typing back to plain text.
    endInText(steps.last().document);
    if (--steps.last().depth > 0)
        return;
    // A closed document's step has no document left; ending it does nothing.
    steps.takeLast().block->pause();
}

// ---------------------------------------------------------------------------
// Writing

void DocWriter::writePiece(RichEdit *editor, const DocPiece &piece)
{
    // Html goes through InsertTextColored, which colours the tags inside it or, above the size
    // limit, inserts it plain.
    if (piece.role == PieceRole::Html) {
        InsertTextColored(editor, piece.text);
        return;
    }
    // The selection goes first, so that the piece takes its role's colour
    // at the caret rather than colouring the text it replaces.
    if (editor->selLength() > 0)
        editor->setSelText(QString());
    setTyping(editor, piece.role);
    editor->setSelText(ColorCoding::editorText(piece.text));
}

void DocWriter::write(PieceRole role, const QString &text)
{
    write(DocPieces{DocPiece{role, text}});
}

void DocWriter::write(const DocPieces &pieces)
{
    if (!m_document)
        return;
    // A write of its own (no step around it that may move the shown caret
    // next) keeps the caret out of sight until it ends: placed after each
    // piece, the caret had the line laid out again for each (a tenth of a
    // second for an end tag at the end of a very long line).
    RichEdit *ed = m_document->Text1;
    // Decided before the Step below opens, since that Step would make every write look nested.
    const bool own = !openStepFor(m_document);
    const bool wasHidden = ed->hideSelection();
    if (own)
        ed->setHideSelection(true);
    {
        Step step(*this);
        for (const DocPiece &p : pieces) {
            // A piece may close the document, leaving the QPointer null, so writing stops at once.
            if (!m_document)
                return;
            writePiece(m_document->Text1, p);
        }
    }
    if (own && m_document)
        ed->setHideSelection(wasHidden);
}

QString DocWriter::wrapSelection(const QString &start, const QString &end)
{
    if (!m_document)
        return QString();
    RichEdit *ed = m_document->Text1;
    // One Step around both tags makes them a single undo step; the writes inside only deepen it.
    Step step(*this);
    const DocPieces startTag{{PieceRole::Text, QStringLiteral("<")}, {PieceRole::Tag, start},
                             {PieceRole::Text, QStringLiteral(">")}};
    const DocPieces endTag{{PieceRole::Text, QStringLiteral("<")}, {PieceRole::Tag, end},
                           {PieceRole::Text, QStringLiteral(">")}};
    const QString selected = ed->selText();
    if (!selected.isEmpty()) {
        const int length = ed->selLength();
        // Places the caret at the selection's start with nothing selected, so the start tag is
        // inserted there instead of replacing the selected text.
        ed->setSelStart(ed->selStart());
        write(startTag);
        // After the start tag the caret stands just past it, so adding the selection's length
        // brings it to the end of the wrapped text, where the end tag goes.
        ed->setSelStart(ed->selStart() + length);
        if (!end.isEmpty())
            write(endTag);
        // Only a wrapped selection returns the resulting markup; with nothing selected the result
        // is empty.
        return QLatin1Char('<') + start + QLatin1Char('>') + selected + QLatin1Char('<') + end + QLatin1Char('>');
    }
    write(startTag);
    if (!end.isEmpty()) {
        write(endTag);
        if (m_document)
            ed->setSelStart(ed->selStart() - int(ColorCoding::editorText(end).size()) - 2);
    }
    return QString();
}

bool DocWriter::keys(const QString &notation)
{
    // An unreadable notation or a closed document writes nothing and returns false. Once parsed,
    // it returns true even if the document closes midway.
    const std::optional<QList<KeyStroke>> presses = parseKeys(notation);
    if (!presses || !m_document)
        return false;
    Step step(*this);
    RichEdit *ed = m_document->Text1;
    // The moves and the editor's own Enter work on the cursor it shows.
    const bool hidden = ed->hideSelection();
    ed->setHideSelection(false);
    for (const KeyStroke &k : *presses) {
        if (!m_document)
            return true;
        switch (k.kind) {
        case KeyKind::Left:
            moveCaret(ed, QTextCursor::PreviousCharacter, k.count);
            break;
        case KeyKind::Right:
            moveCaret(ed, QTextCursor::NextCharacter, k.count);
            break;
        case KeyKind::Up:
            moveOutsideBlock(m_document, [&] { moveCaret(ed, QTextCursor::Up, k.count); });
            break;
        case KeyKind::Down:
            moveOutsideBlock(m_document, [&] { moveCaret(ed, QTextCursor::Down, k.count); });
            break;
        case KeyKind::Home:
            moveOutsideBlock(m_document, [&] { moveCaret(ed, QTextCursor::StartOfLine, 1); });
            break;
        case KeyKind::End:
            moveOutsideBlock(m_document, [&] { moveCaret(ed, QTextCursor::EndOfLine, 1); });
            break;
        case KeyKind::Enter:
            // Sent as real key events so the editor's own Enter handling runs; the document is
            // checked after each event, as handling it may close it.
            for (int i = 0; i < k.count && m_document; ++i) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
                QCoreApplication::sendEvent(ed, &press);
                if (!m_document)
                    break;
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
                QCoreApplication::sendEvent(ed, &release);
            }
            break;
        }
    }
    if (m_document)
        ed->setHideSelection(hidden);
    return true;
}

// Null when no document is active.
RichEdit *ActiveEditor()
{
    Form1 *f = ActiveDocument();
    return f ? f->Text1 : nullptr;
}

void focusActiveEditor()
{
    if (RichEdit *ed = ActiveEditor())
        ed->setFocus();
}
