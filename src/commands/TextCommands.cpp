#include "TextCommands.h"

#include <algorithm>

#include <QFileInfo>
#include <QHash>
#include <QPointer>

#include "core/base/Dispatcher.h"
#include "commands/KonvertType.h"
#include "core/base/AppState.h"
#include "core/info/StatusWindows.h"
#include "documents/CssAddresses.h"
#include "documents/DocWriter.h"
#include "documents/FindReplace.h"
#include "documents/Form1.h"
#include "documents/HtmlTokenizer.h"
#include "documents/PageAddresses.h"
#include "platform/AppPaths.h"
#include "platform/BusyCursor.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"
#include "platform/TextCodec.h"

// ---------------------------------------------------------------------------
// Tables

QList<ConversionEntry> parseConversionTable(const QStringList &lines)
{
    QList<ConversionEntry> entries;
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1Char(';')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        entries.append({line.left(eq), line.mid(eq + 1)});
    }
    return entries;
}

// A row parseConversionTable takes: a file without one is no table.
static bool isConversionLine(const QString &line)
{
    return !line.startsWith(QLatin1Char(';')) && line.contains(QLatin1Char('='));
}

QList<ConversionEntry> conversionOrder(const QList<ConversionEntry> &table, ConvertDirection direction)
{
    if (direction == ConvertDirection::ToCodes)
        return table;
    return QList<ConversionEntry>(table.crbegin(), table.crend());
}

QString convertWithTable(QString text, const QList<ConversionEntry> &table, ConvertDirection direction)
{
    const bool toCodes = direction == ConvertDirection::ToCodes;
    for (const ConversionEntry &e : conversionOrder(table, direction)) {
        if (toCodes)
            replaceOutsideCodes(text, e.character, e.code);
        else
            ReplaceInString(text, e.code, e.character);
    }
    return text;
}

const QList<ConversionEntry> &swedishPairs()
{
    static const QList<ConversionEntry> pairs{
        {QStringLiteral("å"), QStringLiteral("&aring;")}, {QStringLiteral("ä"), QStringLiteral("&auml;")},
        {QStringLiteral("ö"), QStringLiteral("&ouml;")},  {QStringLiteral("Å"), QStringLiteral("&Aring;")},
        {QStringLiteral("Ä"), QStringLiteral("&Auml;")},  {QStringLiteral("Ö"), QStringLiteral("&Ouml;")},
    };
    return pairs;
}

QString conversionTableFile(int tableChoice)
{
    return AppPaths::path(tableChoice == 1 ? QStringLiteral("sys/konvert_tkn.dat")
                                           : QStringLiteral("sys/konvert_num.dat"));
}

QString stripHtmlTags(const QString &text)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('<'), i);
        if (open < 0) {
            out += QStringView(text).mid(i);
            break;
        }
        const qsizetype close = text.indexOf(QLatin1Char('>'), open + 1);
        if (close < 0) {
            // Not a tag: what follows is the user's text.
            out += QStringView(text).mid(i);
            break;
        }
        out += QStringView(text).mid(i, open - i);
        i = close + 1;
    }
    return out;
}

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiAlphanumeric(QChar c)
{
    return isAsciiLetter(c) || (c >= u'0' && c <= u'9');
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The spans of the tokens of a page that a conversion passes over.
QList<std::pair<int, int>> spansOf(QStringView text, bool rawTextOnly)
{
    QList<std::pair<int, int>> out;
    for (const HtmlToken &t : tokenizeHtml(text)) {
        // TEXTAREA and TITLE show character codes as characters: their
        // content is converted like the page's text.
        if (t.kind == HtmlTokenKind::EscapableRawText)
            continue;
        if (!rawTextOnly || t.kind == HtmlTokenKind::RawText)
            out.append({t.start, t.end});
    }
    return out;
}

} // namespace

QList<std::pair<int, int>> markupSpans(QStringView text)
{
    return spansOf(text, false);
}

QList<std::pair<int, int>> rawTextSpans(QStringView text)
{
    return spansOf(text, true);
}

qsizetype characterCodeLength(QStringView text, qsizetype at)
{
    const qsizetype n = text.size();
    if (at + 2 >= n || text.at(at) != u'&')
        return 0;
    qsizetype i = at + 1;
    if (text.at(i) == u'#') {
        ++i;
        const bool hex = i < n && (text.at(i) == u'x' || text.at(i) == u'X');
        if (hex)
            ++i;
        const qsizetype digits = i;
        while (i < n && (hex ? isHexDigit(text.at(i)) : text.at(i).isDigit() && text.at(i).unicode() < 128))
            ++i;
        if (i == digits)
            return 0;
    } else {
        if (!isAsciiLetter(text.at(i)))
            return 0;
        while (i < n && isAsciiAlphanumeric(text.at(i)))
            ++i;
    }
    return i < n && text.at(i) == u';' ? i + 1 - at : 0;
}

namespace {

// Attributes whose values a browser matches by their exact letter case.
// Addresses: a server that tells letter cases apart finds a file only by the
// name as written; those the page loads are the shared reader's
// (isFileAddressAttribute), these the others. Names: an element's own (ID,
// NAME, CLASS) and those that point at one (a label's FOR, the frame of a
// link's TARGET, a cell's HEADERS, ...); kept with the addresses, a fragment
// and the name it points at stay matched. A name under a prefix is read by
// its own part: "xlink:href" is an address as HREF is.
bool keepsItsCase(QStringView name)
{
    static const QStringList names{
        QStringLiteral("usemap"),   QStringLiteral("codebase"), QStringLiteral("cite"),
        QStringLiteral("longdesc"), QStringLiteral("classid"),  QStringLiteral("archive"),
        QStringLiteral("code"),     QStringLiteral("profile"),  QStringLiteral("manifest"),
        QStringLiteral("formaction"), QStringLiteral("icon"),   QStringLiteral("srcset"),
        QStringLiteral("pluginspage"),
        QStringLiteral("id"),       QStringLiteral("name"),     QStringLiteral("class"),
        QStringLiteral("for"),      QStringLiteral("target"),   QStringLiteral("headers"),
        QStringLiteral("list"),     QStringLiteral("form"),     QStringLiteral("itemref"),
        QStringLiteral("aria-activedescendant"), QStringLiteral("aria-controls"),
        QStringLiteral("aria-describedby"),      QStringLiteral("aria-details"),
        QStringLiteral("aria-errormessage"),     QStringLiteral("aria-flowto"),
        QStringLiteral("aria-labelledby"),       QStringLiteral("aria-owns")};
    const QStringView own = name.mid(name.lastIndexOf(u':') + 1);
    return isFileAddressAttribute(own) || names.contains(own);
}

// Whether the tag's VALUE is data the browser never shows but sends with
// the form or hands to a script: an option's (its text is what the list
// shows) and a hidden field's, a check box's or a radio button's. A server
// or a script compares it, or loads it as an address, by its letters.
bool valueIsData(QStringView element, const QList<HtmlAttribute> &attributes)
{
    if (sameNameIgnoringCase(element, u"option"))
        return true;
    if (!sameNameIgnoringCase(element, u"input"))
        return false;
    // Of a TYPE written twice the browser takes the first.
    for (const HtmlAttribute &a : attributes)
        if (a.name == QLatin1String("type"))
            return sameNameIgnoringCase(a.value, u"hidden") || sameNameIgnoringCase(a.value, u"checkbox")
                   || sameNameIgnoringCase(a.value, u"radio");
    return false;
}

// SVG and MathML: their attribute values are read by their letters (path
// data "M" and "m" go to different points, "userSpaceOnUse",
// "xMidYMid", gradients and clips found by their IDs).
bool isForeignRoot(QStringView element)
{
    return sameNameIgnoringCase(element, u"svg") || sameNameIgnoringCase(element, u"math");
}

// A server's directive in a comment ("<!--#include file=...-->", "#echo",
// "#config"): the server reads it, names and file names by their letters,
// before a browser ever sees the page.
bool isServerDirective(QStringView text, const HtmlToken &t)
{
    return t.kind == HtmlTokenKind::Comment && text.mid(t.start, t.end - t.start).startsWith(u"<!--#");
}

// Where the address of a META refresh's content begins: after the delay
// ("30; url=Sida.htm"), as the browser reads it.
qsizetype refreshAddressStart(QStringView content)
{
    qsizetype i = 0;
    while (i < content.size() && content.at(i).isSpace())
        ++i;
    while (i < content.size() && (content.at(i).isDigit() || content.at(i) == u'.'))
        ++i;
    return i;
}

// The one character a reference stands for; 0 when it stands for two.
char32_t referencedCharacter(QStringView reference)
{
    // Read alone, nothing after it can make it text.
    const QList<uint> decoded = decodeAttributeValue(reference).toUcs4();
    return decoded.size() == 1 ? char32_t(decoded.first()) : 0;
}

// "&#229;" as "&#197;", "&#xe5" as "&#xc5": the notation as written, the
// digits as many as before at least.
QString numericReference(QStringView reference, char32_t code)
{
    qsizetype digits = 2;
    const bool hex = reference.size() > 2 && (reference.at(2) == u'x' || reference.at(2) == u'X');
    if (hex)
        ++digits;
    qsizetype digitsEnd = reference.size();
    if (reference.endsWith(u';'))
        --digitsEnd;
    const QStringView written = reference.mid(digits, digitsEnd - digits);
    QString number = QString::number(uint(code), hex ? 16 : 10);
    const bool lowerDigits =
        std::any_of(written.begin(), written.end(), [](QChar c) { return c >= u'a' && c <= u'f'; });
    if (hex && !lowerDigits)
        number = number.toUpper();
    if (number.size() < written.size())
        number.prepend(QString(written.size() - number.size(), u'0'));
    return reference.left(digits).toString() + number + reference.mid(digitsEnd).toString();
}

// The reference written for its letter in the other case ("&aring;" as
// "&Aring;" in upper case), in the notation it was written in; empty when
// its character has no other case of one character, or a name stands for
// none. A name keeps its look: the one that differs only in letter case
// ("&ouml;", "&Ouml;"), and without ";" where a browser reads it so.
QString otherCaseReference(QStringView reference, bool upper)
{
    const char32_t c = referencedCharacter(reference);
    const char32_t other = upper ? QChar::toUpper(c) : QChar::toLower(c);
    if (c == 0 || other == c)
        return QString();
    if (reference.at(1) == u'#')
        return numericReference(reference, other);
    const QStringList names = characterReferenceNames(other);
    const bool withSemicolon = reference.endsWith(u';');
    const QStringView name = reference.mid(1, reference.size() - (withSemicolon ? 2 : 1));
    const auto sameName = [&](const QString &candidate, bool semicolon) {
        return candidate.endsWith(u';') == semicolon
               && sameNameIgnoringCase(QStringView(candidate).left(candidate.size() - (semicolon ? 1 : 0)), name);
    };
    for (const QString &candidate : names)
        if (sameName(candidate, withSemicolon))
            return u'&' + candidate;
    // The other name is read only with its ";" ("&yuml" gives "&Yuml;").
    for (const QString &candidate : names)
        if (sameName(candidate, true))
            return u'&' + candidate;
    for (const QString &candidate : names)
        if (candidate.endsWith(u';'))
            return u'&' + candidate;
    return QString();
}

struct ReferenceChange {
    qsizetype at;
    qsizetype length;
    QString written;
};

} // namespace

QString changeCaseOfSelection(QStringView text, qsizetype start, qsizetype end, bool upper)
{
    start = qBound(qsizetype(0), start, text.size());
    end = qBound(start, end, text.size());
    QList<bool> keep(end - start, false);
    const auto protect = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = qMax(from, start); i < qMin(to, end); ++i)
            keep[i - start] = true;
    };
    const auto isKept = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = qMax(from, start); i < qMin(to, end); ++i)
            if (keep[i - start])
                return true;
        return false;
    };
    // A reference never runs over a line break: read from the line's start,
    // a region is read from there on, so one that begins before the
    // selection is seen whole.
    qsizetype lineStart = start;
    while (lineStart > 0 && text.at(lineStart - 1) != u'\n')
        --lineStart;
    // Character references where a browser reads them, by its rules for
    // text or for an attribute value. One wholly selected takes its letter
    // in the other case; the rest of them stay as written: "&ARING;" names
    // no character, and one only partly selected is no letter to change,
    // nor is one within what keeps its case ("url(B&aring;t.gif)" names
    // the file "Båt.gif").
    QList<ReferenceChange> changes;
    const auto readReferences = [&](qsizetype from, qsizetype to, bool inAttribute) {
        from = qMax(from, lineStart);
        to = qMin(to, text.size());
        if (from >= to || from >= end)
            return;
        const QStringView region = text.left(to);
        for (qsizetype i = from; i < qMin(to, end);) {
            qsizetype length = region.at(i) == u'&' ? characterReferenceLength(region, i) : 0;
            // In a value "&copy=1" is text: the value's own reading decides.
            if (length && inAttribute) {
                const QStringView read = region.mid(i, qMin(length + 1, to - i));
                if (decodeAttributeValue(read) == read)
                    length = 0;
            }
            if (!length) {
                ++i;
                continue;
            }
            const bool inKept = isKept(i, i + length);
            protect(i, i + length);
            if (!inKept && i >= start && i + length <= end) {
                const QString written = otherCaseReference(region.mid(i, length), upper);
                if (!written.isEmpty())
                    changes.append({i, length, written});
            }
            i += length;
        }
    };
    QStringView element;   // the name of the last start tag
    int foreignDepth = 0;     // how deep in SVG or MathML the last start tag stands
    qsizetype textFrom = 0;   // where the page's text between the tokens begins
    qsizetype textTo = text.size();
    for (const HtmlToken &t : tokenizeHtml(text)) {
        if (t.start >= end) {
            textTo = t.start;
            break;
        }
        readReferences(textFrom, t.start, false);
        textFrom = t.end;
        bool foreign = foreignDepth > 0;   // this tag is SVG's or MathML's
        if (t.kind == HtmlTokenKind::StartTag) {
            element = tokenName(text, t);
            if (isForeignRoot(element)) {
                foreign = true;
                if (t.closed && text.at(t.end - 2) != u'/')
                    ++foreignDepth;
            }
        } else if (t.kind == HtmlTokenKind::EndTag && foreignDepth > 0 && isForeignRoot(tokenName(text, t))) {
            --foreignDepth;
        }
        if (t.end <= start)
            continue;
        if (isServerDirective(text, t)) {
            protect(t.start, t.end);
            continue;
        }
        // TITLE and TEXTAREA read references as the text does; a comment's
        // are read so too, as the text it may hold for an old browser.
        if (t.kind == HtmlTokenKind::EscapableRawText || t.kind == HtmlTokenKind::Comment)
            readReferences(t.start, t.end, false);
        // A style sheet names classes, elements by their ID and addresses,
        // all matched by case; its own words read alike in any case. A
        // script names its functions, variables, elements and files by case.
        if (t.kind == HtmlTokenKind::RawText
            && (sameNameIgnoringCase(element, u"style") || sameNameIgnoringCase(element, u"script")))
            protect(t.start, t.end);
        if (t.kind != HtmlTokenKind::StartTag)
            continue;
        const QList<HtmlAttribute> attributes = tagAttributes(text, t);
        const bool refresh = isRefreshTag(text, t);
        const bool data = valueIsData(element, attributes);
        for (const HtmlAttribute &a : attributes) {
            if (a.valueStart < 0)
                continue;
            const QStringView raw = text.mid(a.valueStart, a.valueEnd - a.valueStart);
            // An event's value is a script; a form's hidden data and SVG's
            // values are read by their letters whole.
            if (foreign || keepsItsCase(a.name) || a.name.startsWith(QLatin1String("on"))
                || (data && a.name == QLatin1String("value"))) {
                protect(a.valueStart, a.valueEnd);
                continue;
            }
            // A url() finds its file or its element ("url(#Grad1)") by its
            // letters, in a STYLE and in any other attribute alike.
            forEachCssAddress(raw.toString(), [&](const QString &, qsizetype from, qsizetype to) {
                protect(a.valueStart + from, a.valueStart + to);
            });
            if (refresh && a.name == QLatin1String("content"))
                protect(a.valueStart + refreshAddressStart(raw), a.valueEnd);
            readReferences(a.valueStart, a.valueEnd, true);
        }
    }
    readReferences(textFrom, textTo, false);
    QString out;
    out.reserve(end - start);
    qsizetype nextChange = 0;
    for (qsizetype from = start; from < end;) {
        if (nextChange < changes.size() && changes.at(nextChange).at == from) {
            out += changes.at(nextChange).written;
            from += changes.at(nextChange).length;
            ++nextChange;
            continue;
        }
        const qsizetype limit = nextChange < changes.size() ? changes.at(nextChange).at : end;
        qsizetype to = from;
        const bool kept = keep[from - start];
        while (to < limit && keep[to - start] == kept)
            ++to;
        const QStringView part = text.mid(from, to - from);
        out += kept ? part.toString() : upper ? part.toString().toUpper() : part.toString().toLower();
        from = to;
    }
    return out;
}

void replaceOutsideCodes(QString &text, const QString &from, const QString &to)
{
    if (from.isEmpty() || !text.contains(from))
        return;
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        if (const qsizetype code = characterCodeLength(text, i)) {
            out += QStringView(text).mid(i, code);
            i += code;
        } else if (QStringView(text).mid(i, from.size()) == from) {
            out += to;
            i += from.size();
        } else {
            out += text.at(i++);
        }
    }
    text = out;
}

// An entry that would make markup or undo it: the characters "<", ">", '"'
// and "&" themselves, or one whose replacement holds a tag bracket.
static bool touchesMarkup(const ConversionEntry &e, bool toCodes)
{
    const QString &to = toCodes ? e.code : e.character;
    const bool markupCharacter = e.character.size() == 1 && QStringLiteral("<>\"&").contains(e.character);
    return markupCharacter || to.contains(u'<') || to.contains(u'>');
}

QList<TextChange> wholePageChanges(const QString &text, const QList<ConversionEntry> &ordered, bool toCodes,
                                   bool outsideMarkup)
{
    // The entries by the first character of what they look for.
    QHash<QChar, QList<qsizetype>> byFirst;
    for (qsizetype k = 0; k < ordered.size(); ++k) {
        const ConversionEntry &e = ordered.at(k);
        const QString &from = toCodes ? e.character : e.code;
        if (from.isEmpty() || touchesMarkup(e, toCodes))
            continue;
        byFirst[from.at(0)].append(k);
    }
    QList<TextChange> changes;
    if (byFirst.isEmpty())
        return changes;
    const QList<std::pair<int, int>> markup = outsideMarkup ? markupSpans(text) : rawTextSpans(text);
    qsizetype nextSpan = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        if (nextSpan < markup.size() && i >= markup.at(nextSpan).first) {
            i = qMax(i, qsizetype(markup.at(nextSpan).second));
            ++nextSpan;
            continue;
        }
        if (toCodes) {
            if (const qsizetype code = characterCodeLength(text, i)) {
                i += code;
                continue;
            }
        }
        const qsizetype limit = nextSpan < markup.size() ? markup.at(nextSpan).first : n;
        const auto found = byFirst.constFind(text.at(i));
        bool replaced = false;
        if (found != byFirst.cend()) {
            for (qsizetype k : *found) {
                const ConversionEntry &e = ordered.at(k);
                const QString &from = toCodes ? e.character : e.code;
                if (i + from.size() <= limit && QStringView(text).mid(i, from.size()) == from) {
                    changes.append({int(i), int(from.size()), toCodes ? e.code : e.character});
                    i += from.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            ++i;
    }
    return changes;
}

QString conversionStatusText(ConversionKind kind, bool withSelection)
{
    switch (kind) {
    case ConversionKind::HtmlToOther:
        return withSelection ? QStringLiteral("Konverterar markerade HTML-tecken...")
                             : QStringLiteral("Konverterar alla HTML-tecken...");
    case ConversionKind::OtherToHtml:
        return withSelection ? QStringLiteral("Konverterar markerad text...") : QStringLiteral("Konverterar all text...");
    case ConversionKind::HtmlToSwedish:
        return withSelection ? QStringLiteral("Konverterar markerad text till svenska tecken...")
                             : QStringLiteral("Konverterar all text till svenska tecken...");
    case ConversionKind::SwedishToHtml:
        return withSelection ? QStringLiteral("Konverterar markerad text till HTML-tecken...")
                             : QStringLiteral("Konverterar all text till HTML-tecken...");
    }
    return QString();
}

// ---------------------------------------------------------------------------
// Conversions

namespace {

// Each conversion ends the same way: the caret at the former selection start,
// the editor focused, the status window gone.
struct ConversionEnd {
    QPointer<RichEdit> editor;
    int start;
    ~ConversionEnd()
    {
        HideStatus();
        if (!editor)
            return;
        editor->setSelStart(qMin(start, editor->textLength()));
        editor->setFocus();
    }
};

// The selection, or the whole document, converted by the entries in order.
void convertDocument(DocWriter &w, const QList<ConversionEntry> &ordered, bool toCodes, bool outsideMarkup)
{
    RichEdit *ed = w.editor();
    const QString selected = ed->selText();
    if (!selected.isEmpty()) {
        QString copy = selected;
        for (const ConversionEntry &e : ordered) {
            // Markup shown as text in the selection ("&lt;B&gt;") stays shown:
            // made live, it would run on over the rest of the page.
            if (!toCodes && touchesMarkup(e, false))
                continue;
            if (toCodes)
                replaceOutsideCodes(copy, e.character, e.code);
            else
                ReplaceInString(copy, e.code, e.character);
        }
        if (copy != selected)
            w.write(PieceRole::Html, copy);
        return;
    }
    const QList<TextChange> changes = wholePageChanges(ed->text(), ordered, toCodes, outsideMarkup);
    if (changes.isEmpty())
        return;
    // Made from the end, each change's position is still that of the text
    // as it was read. Only the occurrences change, so the colours of the
    // rest stay.
    const QList<TextChange> fromTheEnd(changes.crbegin(), changes.crend());
    const DocWriter::Step step(w);
    ApplyTextChanges(ed, fromTheEnd);
}

void convertByTable(ConversionKind kind)
{
    std::optional<DocWriter> w = DocWriter::forActive(DocWriter::IfNone::Quiet);
    if (!w)
        return;
    RichEdit *ed = w->editor();
    const int start = ed->selStart();
    // Closed without OK: nothing is converted and the selection stays.
    const int choice = KonvertType::choose();
    if (choice == 0 || !w->document())
        return;
    ConversionEnd end{ed, start};
    const QString path = conversionTableFile(choice);
    const bool withSelection = ed->selLength() > 0;
    ShowStatus(conversionStatusText(kind, withSelection));
    BusyCursor busy;
    const TextCodec::CheckedData read = TextCodec::readCheckedDataLines(path, isConversionLine);
    if (read.problem == TextCodec::CheckedData::Problem::Missing ||
        read.problem == TextCodec::CheckedData::Problem::NotAFile) {
        busy.end();
        msgBox(QStringLiteral("Fil saknas"),
               QStringLiteral("Filen ") + path + QStringLiteral(" med teckentabellen saknas! Funktionen avbryts..."),
               MsgIcon::Exclamation, MsgButtons::OK);
        return;
    }
    if (!read.ok() && read.problem != TextCodec::CheckedData::Problem::Empty) {
        busy.end();
        msgBox(QStringLiteral("Teckentabellen kan inte läsas"),
               QStringLiteral("Filen ") + path + QLatin1Char(' ') + read.why + QStringLiteral(" Funktionen avbryts..."),
               MsgIcon::Exclamation, MsgButtons::OK);
        return;
    }
    const ConvertDirection direction =
        kind == ConversionKind::OtherToHtml ? ConvertDirection::ToCodes : ConvertDirection::FromCodes;
    // A page converted whole keeps its markup: tags, comments and entities
    // written on purpose were never meant as text to convert.
    const bool toCodes = direction == ConvertDirection::ToCodes;
    convertDocument(*w, conversionOrder(parseConversionTable(read.lines), direction), toCodes, toCodes);
}

void convertSwedish(ConversionKind kind)
{
    std::optional<DocWriter> w = DocWriter::forActive(DocWriter::IfNone::Quiet);
    if (!w)
        return;
    RichEdit *ed = w->editor();
    ConversionEnd end{ed, ed->selStart()};
    ShowStatus(conversionStatusText(kind, ed->selLength() > 0));
    BusyCursor busy;
    convertDocument(*w, swedishPairs(), kind == ConversionKind::SwedishToHtml, false);
}

void changeSelectionCase(bool upper)
{
    std::optional<DocWriter> w = DocWriter::forActive(DocWriter::IfNone::Quiet);
    if (!w)
        return;
    RichEdit *ed = w->editor();
    const int start = ed->selStart();
    const int length = ed->selLength();
    if (length == 0) {
        msgBox(QStringLiteral("Stopp"), QStringLiteral("Ingen text markerad, finns inget att göra..."),
               MsgIcon::Exclamation);
        return;
    }
    // Read in the page around it: a reference or an address the selection
    // only touches stays as written too. The mapping may change the length
    // ("ß" becomes "SS").
    const QString converted = changeCaseOfSelection(ed->text(), start, start + length, upper);
    w->write(PieceRole::Html, converted);
    if (w->document())
        ed->select(start, int(converted.size()));
}

} // namespace

void DoConvertHTMLToOtherChar()
{
    convertByTable(ConversionKind::HtmlToOther);
}

void DoConvertOtherToHTMLChar()
{
    convertByTable(ConversionKind::OtherToHtml);
}

void DoConvertHTMLChar()
{
    convertSwedish(ConversionKind::HtmlToSwedish);
}

void DoConvertSweChar()
{
    convertSwedish(ConversionKind::SwedishToHtml);
}

void DoTextFormat()
{
    std::optional<DocWriter> w = DocWriter::forActive(DocWriter::IfNone::Quiet);
    if (!w)
        return;
    state().DialogAnswer =
        msgBox(QStringLiteral("Information"),
               QStringLiteral("Denna funktion skapar nya radbrytningar i aktuellt dokument. Detta skall användas då du "
                              "har ett dokument där textmassan saknar giltiga radbrytningar, d.v.s att texten har "
                              "blivit en enda lång mening. Du kan ångra funktionen i ett steg med Ångra. Vill du använda "
                              "denna funktion på hela ditt dokument?"),
               MsgIcon::Question, MsgButtons::YesNo, Answer::No, true);
    if (state().DialogAnswer != Answer::Yes || !w->document())
        return;
    RichEdit *ed = w->editor();
    ShowStatus(QStringLiteral("Formaterar texten i aktuellt dokument..."));
    {
        BusyCursor busy;
        ed->setHideSelection(true);
        DocWriter::Step step(*w);
        FixLineBreaks();
    }
    if (w->document()) {
        ed->setHideSelection(false);
        ed->setSelStart(0);
        ed->setFocus();
    }
    HideStatus();
}

void RemoveAllHtmlCodes()
{
    std::optional<DocWriter> w = DocWriter::forActive(DocWriter::IfNone::Quiet);
    if (!w)
        return;
    state().DialogAnswer =
        msgBox(QStringLiteral("Radera alla HTML-koder"),
               QStringLiteral("Denna funktion raderar alla HTML-koder från aktuellt dokument. Du kan ångra funktionen i "
                              "ett steg med Ångra. Vill du fortsätta?"),
               MsgIcon::Question, MsgButtons::YesNo, Answer::No, true);
    if (state().DialogAnswer != Answer::Yes || !w->document())
        return;
    RichEdit *ed = w->editor();
    QString stripped = stripHtmlTags(ed->text());
    stripped.remove(QChar::ObjectReplacementCharacter);   // picture markers are no text
    BusyCursor busy;
    ShowStatus(QStringLiteral("Raderar alla HTML-koder från dokumentet, vänta..."));
    {
        // One step: the user can take it back with undo.
        DocWriter::Step step(*w);
        ed->select(0, ed->textLength());
        ed->setSelText(QString());
        ed->setSelColor(0);
        ed->setSelText(stripped);
    }
    HideStatus();
}

void SelToLowerCase()
{
    changeSelectionCase(false);
}

void SelToUpperCase()
{
    changeSelectionCase(true);
}

void CommentOutSelection()
{
    std::optional<DocWriter> w = DocWriter::forActive(DocWriter::IfNone::Quiet);
    if (!w || w->editor()->textLength() == 0)
        return;
    const QString selected = w->editor()->selText();
    if (selected.isEmpty()) {
        msgBox(QStringLiteral("Bortkommentera text"),
               QStringLiteral("Du måste markera text innan du kan bortkommentera den! Försök igen..."),
               MsgIcon::Exclamation);
        return;
    }
    // Closed with "--" so that the comment ends where the selection did.
    w->write({{PieceRole::Text, QStringLiteral("<")},
              {PieceRole::Comment, QStringLiteral("!---") + selected + QStringLiteral("---")},
              {PieceRole::Text, QStringLiteral(">")}});
}

void registerTextCommands()
{
    using Dispatcher::registerCommand;
    registerCommand(QStringLiteral("HTML till övriga tecken"), [](CommandTool *) { DoConvertHTMLToOtherChar(); });
    registerCommand(QStringLiteral("Övriga tecken till HTML"), [](CommandTool *) { DoConvertOtherToHTMLChar(); });
    registerCommand(QStringLiteral("HTMLSve"), [](CommandTool *) { DoConvertHTMLChar(); });
    registerCommand(QStringLiteral("SveHTML"), [](CommandTool *) { DoConvertSweChar(); });
    registerCommand(QStringLiteral("FormatText"), [](CommandTool *) { DoTextFormat(); });
    registerCommand(QStringLiteral("Radera alla HTML-koder"), [](CommandTool *) { RemoveAllHtmlCodes(); });
    registerCommand(QStringLiteral("Gemener"), [](CommandTool *) { SelToLowerCase(); });
    registerCommand(QStringLiteral("Versaler"), [](CommandTool *) { SelToUpperCase(); });
    registerCommand(QStringLiteral("Bortkommentera"), [](CommandTool *) { CommentOutSelection(); });
}
