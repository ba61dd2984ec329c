#pragma once
#include <QList>
#include <QString>
#include <optional>
#include <utility>

// How a browser reads what the writers make: a start tag's attributes by
// the rules of the HTML tokenizer, character references in text and in
// attribute values, a string of a script, and the file an address in a page
// leads to. Tests read written HTML back through these, so that a value is
// checked as the browser will have it, not as the writer meant it.
namespace BrowserReading {

// Character references decoded: "&#n;", "&#xh;" (the ";" may be missing),
// the named references of Latin-1 and "&amp;", "&lt;", "&gt;", "&quot;",
// "&apos;", "&euro;". The names of Latin-1 and the four of markup are read
// without their ";" too; in an attribute value (inAttribute) such a name
// followed by "=", a letter or a digit is left as written, as browsers do.
QString decodeReferences(const QString &text, bool inAttribute);

// What a browser reads as the value of the first attribute of a tag's
// inside, such as «X=value Y=1>», and what it reads as the rest: the value
// double- or single-quoted or bare (ended by a blank or ">"), its character
// references decoded. Blanks before the value are passed over.
std::pair<QString, QString> readFirstValue(const QString &inside);

struct StartTag {
    QString name;                                    // lower case
    QList<std::pair<QString, QString>> attributes;   // names in lower case, values decoded, in order
    bool has(const QString &attribute) const;
    // The value of the first attribute of that name (later ones are dropped
    // by a browser); the empty text when there is none.
    QString value(const QString &attribute) const;
};

// Every start tag of the text in order, as a browser's tokenizer finds them:
// comments and end tags passed over, the contents of SCRIPT and STYLE read
// as text, a tag cut off by the end of the text dropped.
QList<StartTag> readStartTags(const QString &html);
// The first start tag, or nothing.
std::optional<StartTag> readStartTag(const QString &html);

// How a browser's tree builder begins a page (without templates and foreign
// content): the document's mode and what becomes of its body.
struct DocumentStart {
    // Anything but blanks and comments in front of the DOCTYPE, or a DOCTYPE
    // that is not «<!DOCTYPE html>» (a name other than html, or a public
    // identifier), turns on quirks mode.
    bool quirks = true;
    // A FRAMESET took the body's place.
    bool frameset = false;
    // The BODY element: the attributes of the BODY start tag that made it
    // (none when other content began the body), with those a later BODY
    // start tag adds; nothing with a frameset.
    std::optional<StartTag> body;
};
DocumentStart readDocumentStart(const QString &html);

// The text a browser shows for the page: what stands between the tags,
// comments and the contents of SCRIPT and STYLE left out, character
// references decoded; "<" before anything but a letter, "/", "!" or "?" is
// text.
QString readText(const QString &html);

// The string of a script that begins with the quote at from ("'" or a double
// quote), its escapes resolved; nothing when it is not a whole string (a
// line break in it, or no closing quote): the script then fails. end, when
// given, receives the position after the closing quote.
std::optional<QString> scriptString(const QString &script, qsizetype from, qsizetype *end = nullptr);

// The local file a browser loads for an address written in a page in folder
// (an absolute path ending in "/"): blanks at either end and line breaks
// dropped, "\" read as "/", percent-escapes decoded, a fragment or a query
// cut off the path, as a browser does before it asks for the file. An
// address with a scheme of its own ("foto:1.gif") leads to no file: the
// empty text.
QString resolvedFile(const QString &address, const QString &folder = QStringLiteral("/site/"));

} // namespace BrowserReading
