#pragma once
#include <QList>
#include <QStringList>
#include <QStringView>

// Where a browser's tokenizer finds the markup of a page: tags, comments and
// the contents of the elements whose text is no markup. Commands that must
// not touch what a browser reads as script, or must find a tag only where a
// browser finds it, ask here rather than search for "<name".
//
// The text between the tokens is the page's text. A "<" that opens nothing
// ("1 < 2", "<ä", a "<" or "</" at the very end) is text too.

enum class HtmlTokenKind : unsigned char {
    StartTag,   // "<name ...>"
    EndTag,     // "</name ...>"
    // "<!-- ... -->", and what a browser takes for one or drops: "<!DOCTYPE
    // ...>", "<!...>", "<?...>", "</ ...>" (each to its first ">") and "</>".
    Comment,
    // The content of SCRIPT, STYLE, XMP and PLAINTEXT: shown or run as it is
    // written, with neither tags nor character codes in it.
    RawText,
    // The content of TEXTAREA and TITLE: no tags in it, but character codes
    // are read as the characters they stand for.
    EscapableRawText,
};

struct HtmlToken {
    int start = 0;   // [start, end) in the text
    int end = 0;
    HtmlTokenKind kind = HtmlTokenKind::StartTag;
    // A tag's name, [nameStart, nameEnd), in the letter case written; empty
    // for the other kinds.
    int nameStart = 0;
    int nameEnd = 0;
    // False for a tag or comment the text ends inside of; its token then runs
    // to the end of the text. A browser drops such a tag.
    bool closed = true;

    bool operator==(const HtmlToken &) const = default;
};

// The tokens of a page, in text order and not overlapping; one linear pass.
// Where an element's content ends follows the HTML tokenizer:
// - SCRIPT: at the first "</script" followed by a blank, "/" or ">" (any
//   letter case), except inside "<!--" ... "-->" after a "<script" there
//   (the escaped and double-escaped script states): such a "</script>" only
//   leaves that inner part.
// - STYLE, XMP, TEXTAREA, TITLE: at the first "</name" followed by a blank,
//   "/" or ">", whatever stands before it.
// - PLAINTEXT: never; the rest of the page is its content.
// A content that the text ends inside of runs to the end; an empty content
// gives no token. A start tag's end is its first ">" outside a quoted
// attribute value (a quote opens a value only right after "=").
//
// NOFRAMES, NOSCRIPT, NOEMBED and IFRAME hold markup here: their content is
// the page for a reader without frames, scripts or plug-ins, so their tags
// are found and their text is converted.
QList<HtmlToken> tokenizeHtml(QStringView text);

// The name of a tag token as written (empty for the other kinds).
inline QStringView tokenName(QStringView text, const HtmlToken &token)
{
    return text.mid(token.nameStart, token.nameEnd - token.nameStart);
}

// True when a is b in ASCII letter case only ("ſcript" is no "script").
bool sameNameIgnoringCase(QStringView a, QStringView b);

// Whether the start tag of the token carries the attribute, read as a
// browser reads the tag's attributes (names in any letter case).
bool tagHasAttribute(QStringView text, const HtmlToken &tag, QStringView attribute);

// ---- Attribute values and addresses, read as a browser reads them. Every
// tool that follows an address of a page (the link check, the picture
// overview, the link-structure page, the publication and its rewriting of
// addresses) reads it here, so that all of them find the file the browser
// loads.

// One attribute of a start tag.
struct HtmlAttribute {
    QString name;    // in ASCII lower case
    QString value;   // its character references decoded (decodeAttributeValue); empty without a value
    // Where the value stands as written, without its quotes, relative to the
    // text the tag was read from; -1 when the attribute has no value.
    qsizetype valueStart = -1;
    qsizetype valueEnd = -1;
    QChar quote;          // the quote it stands in; null for a bare value
    bool closed = true;   // false when the text ends inside its quotes
    bool operator==(const HtmlAttribute &) const = default;
};

// The attributes of a tag whose text starts at its name (the text after its
// "<"), in order, by the tokenizer's tag states: names end at a blank, "/",
// ">" or "="; a value is double- or single-quoted, or bare up to a blank or
// ">"; the tag ends at its first ">" outside a quoted value. A text that
// ends inside a quoted value gives that value up to the end. An attribute
// named twice is given twice (a browser keeps the first).
QList<HtmlAttribute> readTagAttributes(QStringView tag);
// Those of a start tag token of text; positions in text.
QList<HtmlAttribute> tagAttributes(QStringView text, const HtmlToken &tag);

// An attribute value as written turned into the value a browser reads: its
// character references decoded by the standard's rules for attribute
// values. "&#229;", "&#xE5;" and "&aring;" are "å", "&amp;" is "&"; a
// reference the standard also knows without its ";" ("&copy") is read so
// too, except before "=" or a letter or digit ("?a&copy=1" stays as it is);
// "&" that begins no reference stays "&".
QString decodeAttributeValue(QStringView raw);

// The length of the character reference whose "&" stands at at, as a
// browser reads it in a page's text: "&aring;", "&#229;", "&#xE5;", and the
// names the standard also reads without their ";" ("&nbsp b", "&auml");
// 0 when that "&" begins none ("& b", "&x y").
qsizetype characterReferenceLength(QStringView text, qsizetype at);
// The names of the references that stand for the one character c, as the
// standard's table writes them: with their ";", and also without it where a
// browser reads them so ("aring;" and "aring" for "å"), in the table's
// order; empty when no name stands for it.
QStringList characterReferenceNames(char32_t c);

// An address without what a browser's URL reader drops at either end: ASCII
// blanks and control characters. A no-break space there is part of the
// name: "&nbsp;y.gif" names a file whose name begins with one.
QString trimmedAddress(QStringView address);
// Where the file part of an address ends: at its first "?" or "#".
qsizetype addressPathEnd(QStringView address);
// The file part of an address, as the browser asks for it: blanks at either
// end and line breaks and tabs dropped, cut at the first "?" or "#", "\"
// read as "/", and "%xx" decoded (UTF-8). "bilder%20och%20ljud/h%C3%A4st.htm"
// is "bilder och ljud/häst.htm"; a "%" without two hexadecimal digits after
// it stays ("50%.png"). The address is an attribute's value as the browser
// reads it (decodeAttributeValue), or a style sheet's url().
QString addressPath(QStringView address);
// The file part of an attribute value as written: decodeAttributeValue, then addressPath.
QString attributeAddressPath(QStringView raw);
// The attributes whose value is an address of a file a browser loads or
// follows: HREF, SRC, BACKGROUND, LOWSRC, DYNSRC, DATA, ACTION and POSTER
// (name lower-cased).
bool isFileAddressAttribute(QStringView name);
