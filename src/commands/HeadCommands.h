#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

class DocWriter;

// Attributes added to the tag being typed, META lines in the head of the
// page, the date and time, a link to a folder and the character map.

// The texts the attribute tools write.
QString attributeText(const QString &name);   // « NAME="" », a blank at either end
QString alignText(const QString &value);      // « ALIGN="value" », a blank at either end
QString targetText(const QString &value);     // « TARGET="value"», a blank in front only
// The target of the fixed kinds: 1 "_self", 2 "_top", 3 "_blank", 5 "_parent";
// any other kind (4 is asked for) gives the empty text.
QString fixedTargetValue(int kind);

// Appends the text to the selection (after saying so) or writes it at the caret.
void InsertAttribute(const QString &name);
void InsertAlign(const QString &value);
void InsertTarget(int kind);

// Where a line goes into the head: right after the first "<head>", found
// whatever its case; -1 when the text holds none (a head tag with attributes
// is not one).
int headSectionPos(const QString &text);
// Opens an empty line right after the first "<head>" of the document and
// leaves the caret at its start, nothing selected; false (and nothing
// changed) without one.
bool GotoHeadSection(DocWriter &writer);
// The same in the active document.
bool GotoHeadSection();
// The line, in the tag colour, on a new line after "<head>" (or at the caret
// when there is none).
void InsertInHead(const QString &line);

// One META tool: what it asks and the line it writes.
struct MetaTool {
    enum class Default { None, Fixed, Today, Owner };
    QString tool;
    QString title;
    QString prompt;
    Default defaultKind;
    QString fixedDefault;
    bool httpEquiv;
    QString name;
};
const QList<MetaTool> &metaTools();
// «<META NAME="name" CONTENT="content">», or with HTTP-EQUIV; a double quote
// in the answer goes in as "&quot;".
QString metaLine(bool httpEquiv, const QString &name, const QString &content);
// The default answer the tool's input box offers.
QString metaDefault(const MetaTool &tool);
// Asks for the value and writes the line; an empty answer writes nothing.
void AddMetaLine(const MetaTool &tool);

void AddAutoRefresh();
void AddKatalogLink();

// The date and time texts, in Swedish, each followed by one blank.
QString dateInWords(const QDate &date);    // "måndag, 14 december 2026 "
QString dateInDigits(const QDate &date);   // "2026-12-14 "
QString timeOfDay(const QTime &time);      // "10:30:00 "

// The desktop's character map, or our own character table when none is installed.
void ShowCharacterMap();

void registerHeadCommands();
