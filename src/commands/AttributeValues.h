#pragma once
#include <QString>

// How a value goes into a tag the writers make. Most of them write their
// values bare, in upper-case tags; some always put them in double quotes.
// Either way the browser must read the value the user gave, whole.

// The value bare, as it stands, when a browser reads it whole; otherwise
// between double quotes, as quotedValue writes it. A browser ends a bare
// value at a blank or a ">", takes a quote at its start as the start of a
// quoted value, and reads the next attribute as the value of an empty one;
// older browsers also stop at "=" and "`", and a checker such as Tidy takes
// a "<" for the start of a tag. An "&" that would begin a character
// reference is written "&amp;", as in quotedValue.
QString attributeValue(const QString &value);

// The value between double quotes, each double quote of its own written as
// "&quot;" so that it does not end the attribute, and each "&" followed by
// "#" or a letter as "&amp;": a browser would read "a&reg_no=1" as
// "a®_no=1".
QString quotedValue(const QString &value);

// A file name (or path) as the address of that file: "%", "#" and "?" are
// written "%25", "%23" and "%3F", since a browser reads "%41" as "A", "#" as
// the start of a fragment and "?" as the start of a query; "\" is written
// "%5C", which a browser would read as "/", and a ":" before the first "/"
// "%3A", as "foto:1.gif" would be an address of the scheme "foto". Blanks and
// national letters stay as they are: browsers read them as written. Not for
// an address the user typed, which already means what it says.
QString fileAddress(const QString &fileName);

// A text (a file's name) as text of the page: each "<" written "&lt;" and
// each "&" "&amp;", so that a browser shows it as it is rather than reading
// a tag or a character reference in it.
QString pageText(const QString &text);
