#pragma once
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

#include "documents/HtmlTokenizer.h"

// Every address in a page that makes a browser load or follow a file, read
// once and the same way for every tool (the link check, the link-structure
// page, the picture and sound overviews, the statistics, Save As): the tags
// as the tokenizer finds them, attribute values as the attribute reader
// decodes them, and the addresses inside CSS as the style-sheet reader
// reads them. A tool that counts its own way would disagree with what the
// browser requests.

enum class PageAddressPlace : unsigned char {
    Attribute,        // the whole value of an address attribute (isFileAddressAttribute)
    Srcset,           // one candidate of a SRCSET, without its width or density
    Refresh,          // the address of a META refresh's CONTENT
    StyleAttribute,   // a url() or @import inside a STYLE attribute
    StyleElement,     // a url() or @import inside a STYLE element
};

struct PageAddress {
    PageAddressPlace place = PageAddressPlace::Attribute;
    // The start tag it stands in; for StyleElement the STYLE element's start tag.
    HtmlToken tag;
    // The tag's name in ASCII lower case ("img", "a", "style").
    QString tagName;
    // The attribute whose value holds the address (its value decoded, its
    // place as written); empty for StyleElement.
    HtmlAttribute attribute;
    // The address as the browser reads it: character references decoded,
    // CSS escapes read; blanks at either end as written (trimmedAddress).
    QString address;
    // Where what names the address stands, [start, end): for the places in
    // an attribute, in attribute.value (the whole value for Attribute; the
    // candidate for Srcset; the address for Refresh; the whole url(...) or
    // @import string for StyleAttribute); for StyleElement, in the page's
    // text. A tool that rewrites an address of an attribute writes the
    // whole value anew.
    qsizetype start = 0;
    qsizetype end = 0;
};

// The addresses of the page in text order. Tags a browser never acts on are
// passed over: those inside comments and script, and a tag the text ends
// inside of. Of an attribute written twice only the first counts.
void forEachPageAddress(QStringView text, const QList<HtmlToken> &tokens,
                        const std::function<void(const PageAddress &)> &f);
QList<PageAddress> pageAddresses(QStringView text);

// Where each candidate's address stands in a SRCSET value, [first, second),
// without its width or density, by the browser's srcset rules.
QList<std::pair<qsizetype, qsizetype>> srcsetCandidates(QStringView value);

// Where the address of a META refresh's CONTENT ("5; url='sida.htm'")
// stands, [first, second), read as the browser reads it; nothing when the
// content names no address.
std::optional<std::pair<qsizetype, qsizetype>> refreshAddress(QStringView content);

// Whether the start tag is a META refresh (HTTP-EQUIV="refresh", any case).
bool isRefreshTag(QStringView text, const HtmlToken &tag);
