#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// The tag library "sys/codelib2.dat": one record per line, Windows-1252.
//   :HTML-VERSION ...                      the version line
//   <TABLE>=BORDER|0|1,WIDTH|(pixlar)|100%  a tag line: tag text, "=", items
// Items are separated by ",", an item's choices by "|"; the text before an
// item's first "|" is the attribute name. Every reader reads the file afresh
// and takes the first line that matches; nothing is cached.
namespace TagLibrary {

// The installation's library file.
QString path();
bool exists();

// The lines of the library (or of another data file of its kind), or
// nothing when it is missing or unreadable.
std::optional<QStringList> readLines(const QString &file = path());

// Splits at the separator: tokens at 1..n of result (index 0 holds an empty
// text) and n is returned; n is the number of separators plus one.
int ParseString(QStringList &result, const QString &text, const QString &separator);

// The text after a line's first "=", or nothing when the line has none.
std::optional<QString> attributeList(const QString &line);

struct AttributeItem {
    QString name;         // the text before the first "|", as written
    QStringList choices;  // the texts between the following "|"
    bool hasChoices = false; // the item holds a "|"
};
// One entry per item of an attribute list, in order.
QList<AttributeItem> parseAttributeList(const QString &list);

// Syntax help: the first line that begins, without regard to case, with the
// typed "<" and name followed by ">".
std::optional<QString> findSyntaxHelpLine(const QStringList &lines, const QString &typedTag);

// Attribute dialog: the first line that holds an "=" and whose characters
// from the second on, as many as the name has, equal the name without regard
// to case (a prefix test).
std::optional<QString> findAttribDialogLine(const QStringList &lines, const QString &tagName);

// Code wizard: every line that holds a ">", up to and including its first ">".
QStringList wizardTagEntries(const QStringList &lines);
// Code wizard: the first line whose text up to its first ">", upper-cased,
// equals the entry exactly and that holds an "=".
std::optional<QString> findWizardLine(const QStringList &lines, const QString &entry);
// The last version line without its leading colon, or the empty text.
QString versionLabel(const QStringList &lines);

// The attribute dialog's offers for a selected tag text: "NAME=choice" for
// every choice of every item (up to the 20th) whose upper-cased name with
// "=" the upper-cased selection does not hold yet.
QStringList missingAttributeEntries(const QString &selection, const QString &attributeList);
// The tag name of a selection: the text up to its first blank.
QString selectionTagName(const QString &selection);

} // namespace TagLibrary
