#include "commands/AddressCarry.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTextCursor>

#include "commands/AttributeValues.h"
#include "core/base/Helpers.h"
#include "core/info/CopyToWorkDir.h"
#include "core/pickers/FolderBrowser.h"
#include "documents/Form1.h"
#include "documents/HtmlTokenizer.h"
#include "platform/AppPaths.h"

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

} // namespace

QList<RichEdit::TextChange> carriedAddresses(const QString &text, const QString &from, const QString &to)
{
    QList<RichEdit::TextChange> changes;
    const QList<HtmlToken> tokens = tokenizeHtml(text);
    if (hasOwnBase(text, tokens))
        return changes;
    // Each file is taken in once: one question, one name, wherever the page names it.
    QHash<QString, QString> nameOf;
    // The names in the new folder that addresses of this page now lead to
    // bare. Another file of such a name is never put there: it would take
    // the place of the file those addresses want (the copy just made, or one
    // that was there already).
    QSet<QString> namedBare;
    int shift = 0;
    for (const HtmlToken &t : tokens) {
        if (t.kind != HtmlTokenKind::StartTag || !t.closed)
            continue;
        for (const HtmlAttribute &a : tagAttributes(text, t)) {
            if (!isFileAddressAttribute(a.name) || a.valueStart < 0 || !a.closed)
                continue;
            const QString address = trimmedAddress(a.value);
            if (!isRelative(address))
                continue;
            const QString path = addressPath(address);
            if (path.isEmpty())
                continue;
            const QString file = QDir::cleanPath(joinPath(from, path));
            if (!QFileInfo(file).isFile())
                continue;
            const QString key = QFileInfo(file).canonicalFilePath();
            auto known = nameOf.constFind(key);
            if (known == nameOf.cend()) {
                // Still reached from the new folder, perhaps the long way
                // round (up from the old folder and down again, which holds
                // only on this disk, not on a server whose top is the site):
                // the file is named by the shortest way, never copied.
                const QString there = QDir::cleanPath(joinPath(to, path));
                const bool reached = QFileInfo(there).canonicalFilePath() == key;
                const QString name = fileNamePart(file);
                if (!reached && sameBytesAt(file, there)) {
                    // A copy there already, which the address leads to as it stands.
                    if (QDir::cleanPath(path) == fileNamePart(there))
                        namedBare.insert(fileNamePart(there));
                    continue;
                }
                const WorkDirCopy copy = namedBare.contains(name) ? WorkDirCopy::Never : WorkDirCopy::AsSet;
                known = nameOf.insert(key, reached ? shortestWay(to, file)
                                                   : CopyToFolder(to, folderPart(file), name, copy));
                if (*known == name)
                    namedBare.insert(name);
            }
            // Named so already, as the browser reads it: left as written.
            if (*known == path)
                continue;
            const QString carried = fileAddress(*known) + address.mid(addressPathEnd(address));
            if (carried == address)
                continue;
            // A quoted value is written anew with its quotes, a bare one
            // bare where a browser still reads it whole.
            qsizetype start = a.valueStart;
            qsizetype end = a.valueEnd;
            QString written;
            if (a.quote.isNull()) {
                written = attributeValue(carried);
            } else {
                if (start < 1 || end >= text.size() || text.at(start - 1) != a.quote || text.at(end) != a.quote)
                    continue;
                --start;
                ++end;
                written = quotedValue(carried);
            }
            changes.append({int(start) + shift, int(end - start), written});
            shift += int(written.size() - (end - start));
        }
    }
    return changes;
}

bool carryAddresses(Form1 *document, const QString &from, const QString &to)
{
    QPointer<Form1> doc(document);
    if (!doc || !doc->Text1 || from.isEmpty() || to.isEmpty() || FolderBrowser::sameFolder(from, to))
        return false;
    // A template is no page of its folder: the pages made from it start in
    // the standard folder, which its addresses are left written for.
    if (FolderBrowser::sameFolder(to, AppPaths::path(QStringLiteral("mallar"))))
        return false;
    const QString text = doc->Text1->text();
    const QList<RichEdit::TextChange> changes = carriedAddresses(text, from, to);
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
