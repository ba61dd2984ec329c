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

// A line longer than this is no tag line the dialogs take: a tag with every
// attribute of HTML and its values is a few thousand characters, and a
// runaway line (a file that is no library, a lost line break) would fill the
// lists with garbage and hold the user up.
constexpr qsizetype MaxLineLength = 32768;

// What a reading of the library found that it could not use as written.
struct Skipped {
    enum class Why {
        NoTagText,      // a text line that holds no ">": no tag, ignored
        NoAttributes,   // a tag line without "=": listed, but it cannot be chosen
        NotUpperCase,   // a tag text in lower or mixed case: listed, but never found
        NoChoices,      // an attribute item without "|": a row without values to pick
        NoName,         // an attribute item with no name before its "|": left out
        TooLong,        // longer than MaxLineLength: left out
    };
    int line;           // 1-based line number in the file
    Why why;
    QString what;       // the tag text or the attribute concerned (empty for whole lines)
};

// The code wizard's reading of the whole library: its tag entries in file
// order, the version label, and everything it had to pass over.
struct Survey {
    QStringList entries;
    QString version;
    QList<Skipped> skipped;
};
Survey survey(const QStringList &lines);
// The user's account of what was passed over: one line per finding, at most
// `shown` of them, then how many more there were. Empty when nothing was.
QString skippedReport(const QList<Skipped> &skipped, int shown = 20);

} // namespace TagLibrary
