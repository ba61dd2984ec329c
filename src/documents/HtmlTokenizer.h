#pragma once
#include <QList>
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
