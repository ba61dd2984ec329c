#pragma once
#include <QList>
#include <QString>
#include <QStringList>

struct DocPiece;

// Server-page script and form fields written at the caret.

// The open-file dialog: title, proposed file name, filter in the
// "description|pattern|..." form and start folder. The chosen file's full
// path, or the empty text when the user cancelled.
QString ShowOpenDialog(const QString &title, const QString &fileName, const QString &filter,
                       const QString &initialFolder);

// A statement tool's text and how far back from its end the caret goes.
struct StatementSnippet {
    QString tool;
    QString text;
    int caretBack;
};
const QList<StatementSnippet> &statementSnippets();

// «<!--#include file="name"-->» and a line feed, for the file's name without its folder.
QString includeDirective(const QString &path);
// «SET  = <%= Request.ServerVariables("name") %>»; the caret goes after "SET ".
QString serverVariableLine(const QString &name);
constexpr int ServerVariableCaret = 4;

// The entries a list file offers: every line that is not empty, in file
// order, upper-cased when asked.
QStringList listEntries(const QStringList &lines, bool upperCase);

// A snippet with its first "..." taken out: the text written and where in it
// the caret goes (the end when there was no marker).
struct CaretSnippet {
    QString text;
    int caret;
    bool operator==(const CaretSnippet &) const = default;
};
CaretSnippet splitCaretMarker(const QString &snippet);

// The pieces a form-field tool writes (empty for any other name).
QList<DocPiece> formFieldPieces(const QString &tool);
QStringList formFieldTools();

void InsertStatement(const StatementSnippet &snippet);
void InsertIncludeFile();
void InsertServerVariable();
void InsertAspSnippet();
void InsertFormField(const QString &tool);

void registerSnippetCommands();
