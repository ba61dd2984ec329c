#include "commands/AddressCarry.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTextCursor>
#include <algorithm>
#include <optional>

#include "commands/AttributeValues.h"
#include "core/base/Helpers.h"
#include "core/info/CopyToWorkDir.h"
#include "core/pickers/FolderBrowser.h"
#include "documents/CssAddresses.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "documents/HtmlTokenizer.h"
#include "documents/PageAddresses.h"

namespace AddressCarry {

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// An address a browser reads from the page's own folder: no scheme
// ("http:", "mailto:"), not from the top of a server or disk ("/", "//",
// which lead to the same place from any folder).
bool isRelative(const QString &address)
{
    if (address.isEmpty() || address.front() == u'/' || address.front() == u'\\')
        return false;
    if (!isAsciiLetter(address.front()))
        return true;
    for (qsizetype i = 1; i < address.size(); ++i) {
        const QChar c = address.at(i);
        if (c == u':')
            return false;
        if (!(isAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.'))
            return true;
    }
    return true;
}

// The two paths lead to the same bytes: the very file, or a copy.
bool sameBytesAt(const QString &a, const QString &b)
{
    const QFileInfo fa(a), fb(b);
    if (!fb.isFile())
        return false;
    if (fa.canonicalFilePath() == fb.canonicalFilePath())
        return true;
    return fa.size() == fb.size() && sameFileContent(a, b);
}

bool hasOwnBase(const QString &text, const QList<HtmlToken> &tokens)
{
    for (const HtmlToken &t : tokens) {
        if (t.kind != HtmlTokenKind::StartTag || !t.closed || !sameNameIgnoringCase(tokenName(text, t), u"base"))
            continue;
        for (const HtmlAttribute &a : tagAttributes(text, t))
            if (a.name == QLatin1String("href"))
                return true;
    }
    return false;
}

// One piece of text to be written anew, [start, end) of the text it stands in.
struct Piece {
    qsizetype start = 0;
    qsizetype end = 0;
    QString text;
};

// The text with the pieces, in text order and not overlapping, written in.
QString withPieces(const QString &text, const QList<Piece> &pieces)
{
    QString out;
    qsizetype at = 0;
    for (const Piece &p : pieces) {
        out += QStringView(text).mid(at, p.start - at);
        out += p.text;
        at = p.end;
    }
    out += QStringView(text).mid(at);
    return out;
}

// An address as a candidate of a SRCSET: a blank or a comma in it would end
// it there, "%20" and "%2C" lead to the same file.
QString asSrcsetCandidate(const QString &address)
{
    QString out = address;
    return out.replace(QLatin1Char(' '), QLatin1String("%20")).replace(QLatin1Char(','), QLatin1String("%2C"));
}

// An address in a META refresh's content: a quote in it would end the
// address where the browser reads one around it.
QString asRefreshAddress(const QString &address)
{
    QString out = address;
    return out.replace(QLatin1Char('\''), QLatin1String("%27")).replace(QLatin1Char('"'), QLatin1String("%22"));
}

// What a relative address of a page in folder leads to on this disk: the
// path of the file or folder, clean; nothing for any other address.
std::optional<QString> pathReached(const QString &address, const QString &folder)
{
    if (!isRelative(address))
        return std::nullopt;
    const QString path = addressPath(address);
    if (path.isEmpty())
        return std::nullopt;
    const QString reached = QDir::cleanPath(joinPath(folder, path));
    if (!QFileInfo::exists(reached))
        return std::nullopt;
    return reached;
}

} // namespace

QList<RichEdit::TextChange> carriedAddresses(const QString &text, const QString &from, const QString &to,
                                             const CarryRules &rules)
{
    QList<RichEdit::TextChange> changes;
    const QList<HtmlToken> tokens = tokenizeHtml(text);
    if (hasOwnBase(text, tokens))
        return changes;
    const bool oneFolder = FolderBrowser::sameFolder(from, to);
    // Each file is taken in once: one question, one name, wherever the page names it.
    QHash<QString, QString> nameOf;
    // The names in the new folder that addresses of this page now lead to
    // bare. Another file of such a name is never put there: it would take
    // the place of the file those addresses want (the copy just made, or one
    // that was there already).
    QSet<QString> namedBare;
    // The address that leads from `to` to the file address leads to from
    // `from`, as a path; nothing when address is to stay as written.
    const auto carriedPath = [&](const QString &address) -> std::optional<QString> {
        const std::optional<QString> reachedFrom = pathReached(address, from);
        if (!reachedFrom)
            return std::nullopt;
        const QString path = addressPath(address);
        if (QFileInfo(*reachedFrom).isDir()) {
            // A folder is never copied: its files are the site's. It is
            // named the shortest way, "/" kept or left out as written (a
            // server answers "finns" with the way to "finns/"), and never
            // empty, which would name the page itself.
            if (oneFolder)
                return std::nullopt;
            QString way = shortestWay(to, *reachedFrom);
            if (way.isEmpty())
                way = QStringLiteral(".");
            if (path.endsWith(u'/') && !way.endsWith(u'/'))
                way += u'/';
            return way == path ? std::nullopt : std::optional<QString>(way);
        }
        if (!QFileInfo(*reachedFrom).isFile())
            return std::nullopt;
        QString file = *reachedFrom;
        if (rules.ownCopiesAsChosen)
            file = chosenFileOfCopy(file).value_or(file);
        const QString key = QFileInfo(file).canonicalFilePath();
        const bool takenIn = rules.takeIn.contains(key);
        if (oneFolder && !takenIn)
            return std::nullopt;
        auto known = nameOf.constFind(key);
        if (known == nameOf.cend()) {
            // Still reached from the new folder, perhaps the long way
            // round (up from the old folder and down again, which holds
            // only on this disk, not on a server whose top is the site):
            // the file is named by the shortest way, never copied. A file
            // to be taken in is so only where it lies in the new folder or
            // below it: the way its address took is no site's.
            const QString there = QDir::cleanPath(joinPath(to, path));
            const bool reached = takenIn ? !shortestWay(to, file).startsWith(QLatin1String("../"))
                                         : QFileInfo(there).canonicalFilePath() == key;
            const QString name = fileNamePart(file);
            if (rules.whereTheyLie) {
                known = nameOf.insert(key, shortestWay(to, file));
            } else {
                if (!reached && !takenIn && sameBytesAt(file, there)) {
                    // A copy there already, which the address leads to as it stands.
                    if (QDir::cleanPath(path) == fileNamePart(there))
                        namedBare.insert(fileNamePart(there));
                    return std::nullopt;
                }
                const WorkDirCopy copy = namedBare.contains(name) ? WorkDirCopy::Never : rules.copying;
                known = nameOf.insert(key, reached ? shortestWay(to, file) : CopyToFolder(to, folderPart(file), name, copy));
            }
            if (*known == name)
                namedBare.insert(name);
        }
        // Named so already, as the browser reads it: left as written.
        if (*known == path)
            return std::nullopt;
        return *known;
    };

    // What is written anew, in the page's text: an attribute's whole value
    // (with all the addresses of a SRCSET or a STYLE carried in it at once)
    // or an address of a STYLE element.
    QList<Piece> pieces;
    // The attribute being read and its carried parts, in its decoded value.
    HtmlAttribute attribute;
    QList<Piece> parts;
    const auto writeAttribute = [&] {
        if (parts.isEmpty())
            return;
        const QString value = withPieces(attribute.value, parts);
        parts.clear();
        // A quoted value is written anew with its quotes, a bare one
        // bare where a browser still reads it whole.
        qsizetype start = attribute.valueStart;
        qsizetype end = attribute.valueEnd;
        if (attribute.quote.isNull()) {
            pieces.append({start, end, attributeValue(value)});
            return;
        }
        if (start < 1 || end >= text.size() || text.at(start - 1) != attribute.quote || text.at(end) != attribute.quote)
            return;
        pieces.append({start - 1, end + 1, quotedValue(value)});
    };

    forEachPageAddress(text, tokens, [&](const PageAddress &a) {
        const bool inAttribute = a.place != PageAddressPlace::StyleElement;
        if (inAttribute && a.attribute.valueStart != attribute.valueStart) {
            writeAttribute();
            attribute = a.attribute;
        }
        if (inAttribute && !a.attribute.closed)
            return;
        const QString address = trimmedAddress(a.address);
        const std::optional<QString> path = carriedPath(address);
        if (!path)
            return;
        const QString rest = address.mid(addressPathEnd(address));
        const QString carried = fileAddress(*path) + rest;
        if (carried == address)
            return;
        switch (a.place) {
        case PageAddressPlace::Attribute:
            parts.append({a.start, a.end, carried});
            break;
        case PageAddressPlace::Srcset:
            parts.append({a.start, a.end, asSrcsetCandidate(fileAddress(*path)) + rest});
            break;
        case PageAddressPlace::Refresh:
            parts.append({a.start, a.end, asRefreshAddress(fileAddress(*path)) + rest});
            break;
        case PageAddressPlace::StyleAttribute:
            parts.append({a.start, a.end, cssUrl(carried)});
            break;
        case PageAddressPlace::StyleElement:
            pieces.append({a.start, a.end, cssUrl(carried)});
            break;
        }
    });
    writeAttribute();

    std::sort(pieces.begin(), pieces.end(), [](const Piece &x, const Piece &y) { return x.start < y.start; });
    qsizetype shift = 0;
    for (const Piece &p : std::as_const(pieces)) {
        changes.append({int(p.start + shift), int(p.end - p.start), p.text});
        shift += p.text.size() - (p.end - p.start);
    }
    return changes;
}

QString carriedText(const QString &text, const QString &from, const QString &to, const CarryRules &rules)
{
    QString out = text;
    if (from.isEmpty() || to.isEmpty() || (rules.takeIn.isEmpty() && FolderBrowser::sameFolder(from, to)))
        return out;
    for (const RichEdit::TextChange &c : carriedAddresses(text, from, to, rules))
        out.replace(c.pos, c.length, c.text);
    return out;
}

QSet<QString> namedFiles(const QString &text, const QString &folder)
{
    QSet<QString> files;
    const QList<HtmlToken> tokens = tokenizeHtml(text);
    if (hasOwnBase(text, tokens))
        return files;
    forEachPageAddress(text, tokens, [&](const PageAddress &a) {
        if (a.place != PageAddressPlace::StyleElement && !a.attribute.closed)
            return;
        const std::optional<QString> reached = pathReached(trimmedAddress(a.address), folder);
        if (reached && QFileInfo(*reached).isFile())
            files.insert(QFileInfo(*reached).canonicalFilePath());
    });
    return files;
}

bool carryAddresses(Form1 *document, const QString &from, const QString &to)
{
    QPointer<Form1> doc(document);
    if (!doc || !doc->Text1 || from.isEmpty() || to.isEmpty())
        return false;
    CarryRules rules;
    if (doc->isNeverSaved()) {
        rules.ownCopiesAsChosen = true;
        rules.takeIn = doc->templateFiles;
    }
    rules.whereTheyLie = isTemplatesFolder(to);
    if (rules.takeIn.isEmpty() && FolderBrowser::sameFolder(from, to))
        return false;
    const QString text = doc->Text1->text();
    const QList<RichEdit::TextChange> changes = carriedAddresses(text, from, to, rules);
    // The questions about files of the same name may have closed the window
    // or let its text change: the positions are the old text's.
    if (!doc || !doc->Text1 || changes.isEmpty() || doc->Text1->text() != text)
        return false;
    RichEdit *editor = doc->Text1;
    // A cursor of the document's own follows the changes; the caret stays
    // where the user left it.
    const QTextCursor kept = editor->textCursor();
    editor->replaceEach(changes);
    editor->setTextCursor(kept);
    return true;
}

} // namespace AddressCarry
