/*
 * Writes server-page statements, include directives, server-variable lines, listed ASP snippets
 * and form-field markup at the caret of the active document. Plain helpers build the text and the
 * caret position. The Insert functions write it through a DocWriter, then move the caret back with
 * LEFT key strings. The two list commands read a system list file, offer its entries in the shared
 * GlobalInputbox, and read the pick back from state().ChosenPath. registerSnippetCommands binds
 * each tool name to its function.
 */
#include "SnippetCommands.h"

#include <QComboBox>
#include <QFileInfo>

#include "core/base/Dispatcher.h"
#include "core/base/AppState.h"
#include "core/base/Helpers.h"
#include "core/pickers/Pickers.h"
#include "documents/DocWriter.h"
#include "documents/Form1.h"
#include "platform/AppPaths.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"
#include "platform/TextCodec.h"

// The dialog service returns an empty optional on cancel, which becomes the empty text here.
// Callers test for that with isEmpty.
QString ShowOpenDialog(const QString &title, const QString &fileName, const QString &filter,
                       const QString &initialFolder)
{
    FileDialogRequest request;
    request.title = title;
    request.startDir = initialFolder;
    request.fileName = fileName;
    request.filter = filter;
    return Services::fileDialogs().openFile(request).value_or(QString());
}

// caretBack counts characters from the end of the text. For "<% If  %>", going 3 left puts the
// caret between the two spaces, just before " %>". A value of 0 sends no keys at all.
const QList<StatementSnippet> &statementSnippets()
{
    static const QList<StatementSnippet> snippets{
        {QStringLiteral("end if"), QStringLiteral("<% End If %>"), 0},
        {QStringLiteral("else"), QStringLiteral("<% Else  %>"), 3},
        {QStringLiteral("if"), QStringLiteral("<% If  %>"), 3},
        {QStringLiteral("<%=%>"), QStringLiteral("<% =  %>"), 3},
        {QStringLiteral("<% %>"), QStringLiteral("<%  %>"), 3},
    };
    return snippets;
}

QString includeDirective(const QString &path)
{
    return QStringLiteral("<!--#include file=\"") + fileNamePart(path) + QStringLiteral("\"-->\n");
}

QString serverVariableLine(const QString &name)
{
    // The two spaces after SET leave a gap for the caret. With ServerVariableCaret at 4, the caret
    // lands right after "SET ".
    return QStringLiteral("SET  = <%= Request.ServerVariables(\"") + name + QStringLiteral("\") %>");
}

// Only truly empty lines are dropped. A line holding just spaces is kept as an entry.
QStringList listEntries(const QStringList &lines, bool upperCase)
{
    QStringList entries;
    for (const QString &line : lines)
        if (!line.isEmpty())
            entries << (upperCase ? line.toUpper() : line);
    return entries;
}

// Only the first "..." is removed, and any later ones stay in the text. Example: "<B>...</B>"
// gives text "<B></B>" with caret 3. A snippet without a marker gives caret equal to its length.
CaretSnippet splitCaretMarker(const QString &snippet)
{
    static const QString marker = QStringLiteral("...");
    const qsizetype at = snippet.indexOf(marker);
    if (at < 0)
        return {snippet, int(snippet.size())};
    return {snippet.left(at) + snippet.mid(at + marker.size()), int(at)};
}

// Markup goes out as Tag pieces and visible text as Text pieces. The "..." in these texts is
// written as it stands; it is not passed through splitCaretMarker.
DocPieces formFieldPieces(const QString &tool)
{
    const auto tag = [](const QString &t) { return DocPiece{PieceRole::Tag, t}; };
    const auto text = [](const QString &t) { return DocPiece{PieceRole::Text, t}; };
    const QString br = QStringLiteral("\n");
    if (tool == QLatin1String("Radioknapp"))
        return {tag(QStringLiteral("<INPUT TYPE=\"radio\" NAME=\"Radioknapp1\"")), text(QStringLiteral(">Text1...") + br)};
    if (tool == QLatin1String("Kryssruta"))
        return {tag(QStringLiteral("<INPUT TYPE=\"checkbox\" NAME=\"Kryssruta1\"")),
                text(QStringLiteral(">Text1...") + br)};
    if (tool == QLatin1String("Knapp"))
        return {tag(QStringLiteral("<INPUT TYPE=\"submit\" NAME=\"Knapp1\" VALUE=\"OK\">")), text(br)};
    // This name has a non-ASCII letter, so it is compared as a full QString rather than through a
    // Latin-1 view.
    if (tool == QStringLiteral("Textfält"))
        return {tag(QStringLiteral("<INPUT TYPE=\"text\" NAME=\"Textfält1\" SIZE=40>")), text(br)};
    if (tool == QLatin1String("Textbox"))
        return {tag(QStringLiteral("<TEXTAREA NAME=\"Textbox1\" ROWS=5 COLS=40>")), text(QStringLiteral("Kommentar:")),
                tag(QStringLiteral("</TEXTAREA>")), text(br)};
    if (tool == QLatin1String("Lista")) {
        DocPieces pieces{tag(QStringLiteral("<SELECT NAME=\"Namn1\" SIZE=1>")), text(br)};
        // Writes three options, reading "Rad 1...", "Rad 2..." and "Rad 3...", each on its own
        // line.
        for (int row = 1; row <= 3; ++row)
            pieces << tag(QStringLiteral("<OPTION>")) << text(QStringLiteral("Rad %1...").arg(row) + br);
        pieces << tag(QStringLiteral("</SELECT>")) << text(br);
        return pieces;
    }
    return {};
}

// These names set the order of registration. Each must match a branch in formFieldPieces, or its
// tool writes nothing.
QStringList formFieldTools()
{
    return {QStringLiteral("Radioknapp"), QStringLiteral("Kryssruta"), QStringLiteral("Knapp"),
            QStringLiteral("Lista"),      QStringLiteral("Textbox"),   QStringLiteral("Textfält")};
}

namespace {

// The non-empty lines of a list file; no value (and the user told) when it is missing.
std::optional<QStringList> readListFile(const QString &relative, bool upperCase)
{
    const QString path = AppPaths::path(relative);
    const TextCodec::CheckedData read = TextCodec::readCheckedDataLines(path);
    // A missing list file, or a path that is not a file, gets the reinstall message. This test
    // comes before the damage test, so those two cases are not reported as unreadable.
    if (read.problem == TextCodec::CheckedData::Problem::Missing ||
        read.problem == TextCodec::CheckedData::Problem::NotAFile) {
        msgBox(QStringLiteral("Fil saknas"),
               QStringLiteral("Systemfilen ") + path + QStringLiteral(" saknas! Installera om programmet..."),
               MsgIcon::Exclamation, MsgButtons::OK);
        return std::nullopt;
    }
    // An empty list is one the user emptied; a damaged one is told.
    if (!read.ok() && read.problem != TextCodec::CheckedData::Problem::Empty) {
        msgBox(QStringLiteral("Systemfilen kan inte läsas"),
               QStringLiteral("Filen ") + path + QLatin1Char(' ') + read.why + QStringLiteral(" Installera om programmet..."),
               MsgIcon::Exclamation, MsgButtons::OK);
        return std::nullopt;
    }
    // An empty file reaches this line and yields an empty list. pickFromList then returns the
    // empty text without opening a window.
    return listEntries(read.lines, upperCase);
}

// The value picked in the list window, or the empty text.
QString pickFromList(const QStringList &entries, const QString &caption)
{
    // Cleared first, so an empty list, or a box closed without a choice, returns the empty text
    // rather than an earlier path.
    state().ChosenPath.clear();
    // A file without entries leaves nothing to offer.
    if (entries.isEmpty())
        return QString();
    GlobalInputbox::unload();   // each showing starts from a fresh window
    GlobalInputbox *box = GlobalInputbox::instance();
    box->Combo1->addItems(entries);
    box->setWindowTitle(caption);
    box->Combo1->setCurrentIndex(0);
    GlobalInputbox::showModal();
    // The window is unloaded only if the one still alive is the window filled here.
    if (GlobalInputbox *left = GlobalInputbox::existing())
        if (left == box)
            GlobalInputbox::unload();
    return state().ChosenPath;
}

} // namespace

void InsertStatement(const StatementSnippet &snippet)
{
    std::optional<DocWriter> w = DocWriter::forActive(DocWriter::IfNone::Quiet);
    if (!w)
        return;
    // The Step object lives until the function returns, so it spans both the write and the caret
    // keys.
    DocWriter::Step step(*w);
    w->write(PieceRole::Tag, snippet.text);
    if (snippet.caretBack > 0)
        w->keys(QStringLiteral("{LEFT %1}").arg(snippet.caretBack));
}

void InsertIncludeFile()
{
    if (!ActiveEditor())
        return;
    // The chosen path stays in the shared state after the command ends.
    state().ChosenPath = ShowOpenDialog(QStringLiteral("Inkludera fil:"), QString(),
                                        QStringLiteral("Htm-dokument|*.htm|Html-dokument|*.html|Style Sheet|*.css|"
                                                       "Asp-fil|*.inc"),
                                        QString());
    if (state().ChosenPath.isEmpty())
        return;
    // The writer is fetched only after the dialog closes. If there is no active document by then,
    // nothing is written, but focus is still restored.
    if (std::optional<DocWriter> w = DocWriter::forActive(DocWriter::IfNone::Quiet))
        w->write(PieceRole::Comment, includeDirective(state().ChosenPath));
    focusActiveEditor();
}

void InsertServerVariable()
{
    if (!ActiveEditor())
        return;
    const std::optional<QStringList> entries = readListFile(QStringLiteral("sys/asp.dat"), false);
    if (!entries)
        return;
    const QString answer = pickFromList(*entries, QStringLiteral("Server variabler"));
    if (!answer.isEmpty()) {
        if (std::optional<DocWriter> w = DocWriter::forActive(DocWriter::IfNone::Quiet)) {
            const QString line = serverVariableLine(answer);
            // ChosenPath is overwritten with the whole written line.
            state().ChosenPath = line;
            DocWriter::Step step(*w);
            w->write(PieceRole::Tag, line);
            // Example: for "HTTP_HOST" the line is 50 characters long. Going 46 left puts the
            // caret at index 4, after "SET ".
            w->keys(QStringLiteral("{LEFT %1}").arg(line.size() - ServerVariableCaret));
        }
    }
    focusActiveEditor();
}

void InsertAspSnippet()
{
    if (!ActiveEditor())
        return;
    const std::optional<QStringList> entries = readListFile(QStringLiteral("sys/asptagg.dat"), true);
    if (!entries)
        return;
    const QString answer = pickFromList(*entries, QStringLiteral("ASP Koder"));
    if (!answer.isEmpty()) {
        if (std::optional<DocWriter> w = DocWriter::forActive(DocWriter::IfNone::Quiet)) {
            const CaretSnippet snippet = splitCaretMarker(answer);
            // DialogAnswer is set only when the answer held a marker; otherwise it keeps its
            // earlier value.
            if (answer.contains(QStringLiteral("...")))
                state().DialogAnswer = snippet.caret + 1;
            DocWriter::Step step(*w);
            w->write(PieceRole::Tag, snippet.text);
            // Example: "<B>...</B>" writes "<B></B>" (7 characters) with caret 3, so the caret
            // goes 4 left. Without a marker, back is 0 and no keys are sent.
            const qsizetype back = snippet.text.size() - snippet.caret;
            if (back > 0)
                w->keys(QStringLiteral("{LEFT %1}").arg(back));
        }
    }
    focusActiveEditor();
}

void InsertFormField(const QString &tool)
{
    std::optional<DocWriter> w = DocWriter::forActive(DocWriter::IfNone::Quiet);
    if (!w)
        return;
    RichEdit *ed = w->editor();
    // Selected text stays; the field follows it.
    ed->setSelStart(ed->selStart() + ed->selLength());
    w->write(formFieldPieces(tool));
    if (tool == QLatin1String("Lista"))
        state().DialogAnswer = 4;   // the row counter ends past the last row
}

void registerSnippetCommands()
{
    using Dispatcher::registerCommand;
    // Each snippet is captured by value, so the lambda does not depend on the static list's
    // lifetime.
    for (const StatementSnippet &s : statementSnippets())
        registerCommand(s.tool, [s](CommandTool *) { InsertStatement(s); });
    registerCommand(QStringLiteral("Infoga fil"), [](CommandTool *) { InsertIncludeFile(); });
    registerCommand(QStringLiteral("Server variabler"), [](CommandTool *) { InsertServerVariable(); });
    registerCommand(QStringLiteral("ASP Taggar"), [](CommandTool *) { InsertAspSnippet(); });
    for (const QString &tool : formFieldTools())
        registerCommand(tool, [tool](CommandTool *) { InsertFormField(tool); });
}
