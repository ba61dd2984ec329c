#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <utility>

#include "documents/FindReplace.h"

// Commands that rewrite text already in the active document: the character
// tables and the Swedish letters to and from HTML codes, removal of every
// tag, line-break repair, case of the selection and commenting it out.

// One line of a character table: "character=code", split at the first "=".
struct ConversionEntry {
    QString character;
    QString code;
    bool operator==(const ConversionEntry &) const = default;
};

// The entries of a table file's lines, in file order. A line starting with
// ";" and a line without "=" are skipped; nothing is trimmed, and a further
// "=" belongs to the code.
QList<ConversionEntry> parseConversionTable(const QStringList &lines);

enum class ConvertDirection { ToCodes, FromCodes };

// The entries in the order a conversion applies them: file order towards the
// codes, reverse order back. The tables list "&" first, so decoding handles
// it last and "&amp;lt;" comes back as "&lt;", not "<".
QList<ConversionEntry> conversionOrder(const QList<ConversionEntry> &table, ConvertDirection direction);
// Every entry replaced in turn over the result of the ones before it; exact
// case, and text a replacement put in is not searched again by that entry.
// Towards the codes, a character code already in the text stays as it is.
QString convertWithTable(QString text, const QList<ConversionEntry> &table, ConvertDirection direction);
// Every occurrence of from replaced by to, as ReplaceInString does, except
// within the character codes of the text: converted again, "&ouml;" would
// become "&amp;ouml;", which a browser shows as "&ouml;".
void replaceOutsideCodes(QString &text, const QString &from, const QString &to);
// The length of the character code ("&name;", "&#n;" or "&#xh;") that starts
// at text[at], or 0.
qsizetype characterCodeLength(QStringView text, qsizetype at);

// The changes that convert a whole page with entries (in the order
// conversionOrder gives), in ascending order and not overlapping, positions
// in text as it is. Each spot takes the first entry that matches there.
// Without the user's selection a page's markup is left alone, found as a
// browser finds it (HtmlTokenizer): with outsideMarkup, tags and comments are
// not touched, and in both directions the entries for "<", ">", '"' and "&"
// are passed over, so neither a tag nor an entity written on purpose
// changes. The contents of SCRIPT, STYLE, XMP and PLAINTEXT are never
// touched, with outsideMarkup or without: a browser reads no character codes
// there, so a code would reach the script, or the screen, as it stands.
// TEXTAREA and TITLE hold text with codes, and are converted.
// Towards the codes, the character codes already in the text stay.
QList<TextChange> wholePageChanges(const QString &text, const QList<ConversionEntry> &ordered, bool toCodes,
                                   bool outsideMarkup);
// The markup of a page: [start, end) of every tag, comment and content of a
// SCRIPT, STYLE, XMP or PLAINTEXT element, in order.
QList<std::pair<int, int>> markupSpans(QStringView text);
// Only the contents of the SCRIPT, STYLE, XMP and PLAINTEXT elements, in order.
QList<std::pair<int, int>> rawTextSpans(QStringView text);

// The part [start, end) of a page's text in upper (or lower) case: its text,
// tag names and attribute names, and the letters its character references
// stand for: "&aring;" becomes "&Aring;", "&#229;" "&#197;" and "&#xe5;"
// "&#xc5;", in the notation written. A reference stays as written where its
// character has no other case of one character or no name stands for that
// ("&amp;", "&nbsp;", "&szlig;"), and where the part only touches it. They
// are read as a browser reads them ("&nbsp" and "&auml" without ";" in the
// text, "&aumlx" in an attribute value is text). What a browser would then
// read differently stays as written: the values of attributes that hold
// addresses (HREF, SRC, BACKGROUND, ACTION, USEMAP and the like, under a
// prefix too, "xlink:href": a server that tells letter cases apart would not
// find the file), a url() in any attribute's value ("url(#Grad1)" in an SVG
// FILL as in a STYLE) and the address after a META refresh's delay; the
// values that name an element or point at one (ID, NAME, CLASS, FOR,
// TARGET, HEADERS and the like), so that "#topp" still finds ID="topp" and a
// map its NAME; a <style> block, whose selectors name classes and IDs; what
// runs as a script, a <script> block and the value of an event attribute
// ("onload", any name beginning with "on"), which name functions, elements
// and files by their case; the VALUE a form sends or a script reads but the
// page never shows, of an OPTION and of an INPUT of TYPE hidden, checkbox
// or radio; every attribute value within SVG and MathML (path data,
// "userSpaceOnUse"); and a server's directive, "<!--#include ...-->", whole.
// Other comments change as text.
QString changeCaseOfSelection(QStringView text, qsizetype start, qsizetype end, bool upper);

// "å" "&aring;", "ä" "&auml;", "ö" "&ouml;", "Å" "&Aring;", "Ä" "&Auml;", "Ö" "&Ouml;".
const QList<ConversionEntry> &swedishPairs();

// The table file the table dialog's answer picks (1 the HTML codes, else the
// numeric ones), as a path under the installation folder.
QString conversionTableFile(int tableChoice);

// The text without its tags. A tag runs from "<" to the next ">"; a "<" with
// no ">" after it is text, and so is everything after it, and a ">" outside a
// tag stays: nothing but whole tags is ever removed.
QString stripHtmlTags(const QString &text);

// What the status window says while a conversion runs.
enum class ConversionKind { HtmlToOther, OtherToHtml, HtmlToSwedish, SwedishToHtml };
QString conversionStatusText(ConversionKind kind, bool withSelection);

// The tools, on the active document. Back to characters, a selection keeps
// "&lt;", "&gt;", "&amp;" and "&quot;" as they are, as the whole page does.
void DoConvertHTMLToOtherChar();
void DoConvertOtherToHTMLChar();
void DoConvertHTMLChar();
void DoConvertSweChar();
void DoTextFormat();
void RemoveAllHtmlCodes();
void SelToLowerCase();
void SelToUpperCase();
void CommentOutSelection();

void registerTextCommands();
