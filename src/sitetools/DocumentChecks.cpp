/*
 * Checks the HTML document in the editor in three ways. It finds links whose target is missing
 * from the work folder, warns about capital letters in http links, and compares every tag with a
 * list of known codes, letting the user add unknown ones. DocChecks holds the text-only functions:
 * walkTags splits text into tags, checkLinks and brokenLinks resolve each page address through one
 * PathResolver, and the code-list helpers normalize and match tags. The free functions wrap these
 * with status messages, message boxes and editor selections. GranskaHtmlCodes keeps the reference
 * lines in memory and appends accepted codes to the reference file and, when it exists, to
 * koder.ini.
 */
#include "sitetools/DocumentChecks.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include "core/base/Dispatcher.h"
#include "commands/CommandHooks.h"
#include "commands/TagCommands.h"
#include "core/base/AppState.h"
#include "core/info/StatusWindows.h"
#include "documents/ColorCoding.h"
#include "documents/DocWriter.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "documents/HtmlTokenizer.h"
#include "documents/PageAddresses.h"
#include "documents/TagScanner.h"
#include "platform/AppPaths.h"
#include "platform/Prompts.h"
#include "platform/RichEdit.h"
#include "platform/SafeRead.h"
#include "platform/SafeWrite.h"
#include "platform/TextCodec.h"
#include "documents/LinkTree.h"
#include "sitetools/SiteServices.h"

namespace DocChecks {

// Finds each '<' and asks tagEnd where that tag closes. A Tag holds the '<' position and the text
// between the brackets. When no end is found, the rest of the text becomes one tag with
// closed=false and the walk stops. For "a<b>c<d" this gives {1,"b",true}, then {5,"d",false}.
QList<Tag> walkTags(const QString &text)
{
    QList<Tag> tags;
    const qsizetype n = text.size();
    qsizetype from = 0;
    while (from < n) {
        const qsizetype lt = text.indexOf(QLatin1Char('<'), from);
        if (lt < 0)
            break;
        const qsizetype gt = tagEnd(text, lt + 1);
        if (gt < 0) {
            tags.append(Tag{int(lt), text.mid(lt + 1), false});
            break;
        }
        tags.append(Tag{int(lt), text.mid(lt + 1, gt - lt - 1), true});
        from = gt + 1;
    }
    return tags;
}

namespace {

// Whether what the address names is there as a browser would get it: a
// folder address ("bilder/", "..") needs the folder; any other the file
// itself, or a folder the server answers with its index page.
bool reaches(LinkTree::PathResolver &resolver, const LinkTree::PathResolver::Result &r, const QString &path)
{
    if (!r.exists)
        return false;
    // The last path segment decides the kind of address. "bilder/" and "../" give an empty
    // segment, so they need a folder. "a.html" needs a file, or a folder in which the resolver
    // finds an index page.
    const QString last = path.section(QLatin1Char('/'), -1);
    const bool folderAddress = last.isEmpty() || last == QLatin1String(".") || last == QLatin1String("..");
    if (folderAddress)
        return r.isDir;
    return !r.isDir || resolver.holdsIndexPage(r.path);
}

void look(LinkTree::PathResolver &resolver, const QString &folder, const QString &text, const PageAddress &a,
          QList<CheckedLink> &out)
{
    const QString address = trimmedAddress(a.address);
    // An address with a scheme ("http:", "data:") names no file of the site;
    // one from the web server's root or on another server lies outside what
    // the program knows of it. A file of the writer's own computer is broken.
    const LinkTree::Reach reach = LinkTree::reachOf(address);
    if (reach == LinkTree::Reach::Elsewhere || reach == LinkTree::Reach::Server)
        return;
    // The path below the document's folder, as the browser reads the value.
    const QString relative = addressPath(address);
    // Only an anchor or a query: a place in the document itself.
    if (relative.isEmpty())
        return;
    // a.tag.end is one past '>' here. For "<a href=x>" at 0 with end 10, the content is the 8
    // characters "a href=x".
    CheckedLink link;
    link.pos = a.tag.start;
    // Between the brackets: what the underline marks.
    link.content = text.mid(a.tag.start + 1, a.tag.end - a.tag.start - 2);
    link.address = a.address;
    // An address in a style element marks only its own span. An address in an attribute marks the
    // whole tag content, so the underline covers the tag between its brackets.
    if (a.place == PageAddressPlace::StyleElement) {
        link.value = text.mid(a.start, a.end - a.start);
        link.markStart = int(a.start);
        link.markLength = int(a.end - a.start);
    } else {
        link.value = text.mid(a.attribute.valueStart, a.attribute.valueEnd - a.attribute.valueStart);
        link.markStart = a.tag.start + 1;
        link.markLength = int(link.content.size());
    }
    // An address on this disk is added with only its path set and is never passed to the resolver.
    if (reach == LinkTree::Reach::ThisDisk) {
        link.path = relative;
        out.append(link);
        return;
    }
    const LinkTree::PathResolver::Result r = resolver.resolve(folder, relative);
    link.path = r.path;
    link.found = reaches(resolver, r, relative);
    // caseOnlyMatch is kept only for unfound links, so caseOnlyNote lists files whose names differ
    // only in letter case, and never working links.
    if (!link.found)
        link.caseOnlyMatch = r.caseOnlyMatch;
    out.append(link);
}

} // namespace

QList<CheckedLink> checkLinks(const QString &text, const QString &folder)
{
    QList<CheckedLink> out;
    LinkTree::PathResolver resolver;
    forEachPageAddress(text, tokenizeHtml(text),
                       [&](const PageAddress &a) { look(resolver, folder, text, a, out); });
    return out;
}

QString caseOnlyNote(const QList<CheckedLink> &broken, const QString &folder)
{
    QString note;
    for (const CheckedLink &l : broken) {
        if (l.caseOnlyMatch.isEmpty())
            continue;
        // Each line shows the address's path and the disk file relative to the folder. The
        // contains/endsWith pair skips a line that is already there, whether in the middle
        // (followed by '\n') or at the end, so two links to the same misnamed file give one line.
        const QString line = QStringLiteral("\n") + addressPath(trimmedAddress(l.address)) + QStringLiteral(" heter ")
                             + QDir(folder).relativeFilePath(l.caseOnlyMatch) + QStringLiteral(" på disken");
        if (!note.contains(line + QLatin1Char('\n')) && !note.endsWith(line))
            note += line;
    }
    // With no case-only mismatch the result is empty, so the caller's message gains nothing.
    if (note.isEmpty())
        return note;
    return QStringLiteral("\n\nStora och små bokstäver skiljer sig från filens namn (en webbserver skiljer på dem):")
           + note;
}

QList<CheckedLink> brokenLinks(const QString &text, const QString &folder)
{
    QList<CheckedLink> broken;
    for (const CheckedLink &l : checkLinks(text, folder))
        if (!l.found)
            broken.append(l);
    return broken;
}

QString linkCaseAddress(const QString &content)
{
    const QString lower = content.toLower();
    if (!lower.contains(QLatin1String("a href=")) || !lower.contains(QLatin1String("http://")) ||
        !lower.contains(QLatin1Char('.')))
        return QString();
    const qsizetype p = lower.indexOf(QLatin1String("http://"));
    const qsizetype q = content.indexOf(QLatin1Char('"'), p);
    // An address with no closing quote runs to the end of the tag.
    return q < 0 ? content.mid(p) : content.mid(p, q - p);
}

bool hasAsciiCapital(const QString &address)
{
    // Only A to Z count; capitals outside ASCII do not trigger the warning. An empty address gives
    // false.
    for (const QChar ch : address)
        if (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'))
            return true;
    return false;
}

namespace {

QString oneLine(QString text)
{
    // "\r\n" is replaced first, so it becomes one space rather than two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QChar::ParagraphSeparator, QLatin1Char(' '));
    return text;
}

} // namespace

bool isKnownCode(const QString &tag, const QStringList &referenceLines)
{
    // Tags that begin with "<!", with or without one blank after '<', are always known.
    if (tag.startsWith(QLatin1String("<!")) || tag.startsWith(QLatin1String("< !")))
        return true;
    // Matching is by substring of the lower-cased, one-line tag, so a reference line "a href="
    // accepts every tag that contains it. Blank reference lines are skipped because they would
    // match every tag.
    const QString x = oneLine(tag).toLower();
    for (const QString &line : referenceLines) {
        const QString code = line.trimmed();
        if (!code.isEmpty() && x.contains(code.toLower()))
            return true;
    }
    return false;
}

QString codeToAdd(const QString &selectedTag)
{
    // Cuts at the first '=' and keeps it, so "img src=x.gif" becomes "img src="; a tag without '='
    // is kept whole. Line breaks become spaces, so the code fits on one data line.
    const qsizetype eq = selectedTag.indexOf(QLatin1Char('='));
    return oneLine(eq < 0 ? selectedTag : selectedTag.left(eq + 1));
}

QString libraryMarkerLine(const QString &code)
{
    return QStringLiteral("Sparat via orbelune under autogranska=") + code;
}

bool appendDataLine(const QString &path, const QString &line)
{
    // Appends only to a file that already exists; a missing file gives false and is not created.
    return QFileInfo(path).isFile() && TextCodec::appendDataLine(path, line);
}

} // namespace DocChecks

namespace {

QString referencePath()
{
    return AppPaths::path(QStringLiteral("sys/refkoder.dat"));
}

QString libraryPath()
{
    return AppPaths::path(QStringLiteral("koder.ini"));
}

const QString CheckingCodes = QStringLiteral("Granskar HTML-koder enligt referensfil, vänta...");

} // namespace

bool IsKnownHtmlCode(const QString &tag)
{
    // The reference file is read on every call. When it cannot be read, every tag except the "<!"
    // ones counts as unknown.
    if (tag.startsWith(QLatin1String("<!")) || tag.startsWith(QLatin1String("< !")))
        return true;
    const std::optional<QStringList> lines = TextCodec::readDataLines(referencePath());
    return lines && DocChecks::isKnownCode(tag, *lines);
}

void ChkLinkCase(const QString &content)
{
    const QString address = DocChecks::linkCaseAddress(content);
    if (!DocChecks::hasAsciiCapital(address))
        return;
    msgBox(QStringLiteral("Varning: Stora bokstäver upptäckta i hyperlänk"),
           QStringLiteral("Hyperlänk: ") + address +
               QStringLiteral("\n\nStora bokstäver upptäckta i en av länkarna i ditt dokument, i de allra flesta fall "
                              "fungerar endast små bokstäver i länkar mot Unix-servrar, dock kan NT-servrar hantera "
                              "stora bokstäver även om det är sällsynt att de är konfigurerade för det..."),
           MsgIcon::Exclamation, MsgButtons::OK);
}

void CheckBrokenLinks(const QString &text, const QString &fileName)
{
    AppState &st = state();
    // A trailing '/' is dropped unless the folder is just "/". The same folder string goes to the
    // check and into the message.
    QString folder = st.WorkDir;
    if (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    ShowStatus(QStringLiteral("Kontrollerar länkstatus, vänta..."));
    // This first pass over the given text only counts and describes the broken links.
    const QList<DocChecks::CheckedLink> broken = DocChecks::brokenLinks(text, folder);
    HideStatus();
    if (broken.isEmpty())
        return;
    st.DialogAnswer =
        msgBox(QStringLiteral("Varning: ") + QString::number(broken.size()) +
                   QStringLiteral(" st brutna länkar finns i dokumentet"),
               QStringLiteral("Dokumentet ") + fileName +
                   QStringLiteral(" innehåller brutna länkar, där dokument- eller bildfiler i respektive länk saknas i "
                                  "katalogen ") +
                   folder + DocChecks::caseOnlyNote(broken, folder) +
                   QStringLiteral("\n\nVill du att dessa brutna länkar skall strykas under för att du skall kunna "
                                  "hitta samt åtgärda dem?"),
               MsgIcon::Exclamation, MsgButtons::YesNo, Answer::No, true);
    if (st.DialogAnswer != Answer::Yes)
        return;
    RichEdit *ed = ActiveEditor();
    if (!ed)
        return;
    ShowStatus(QStringLiteral("Stryker under brutna länkar, vänta..."));
    const int start = ed->selStart();
    const int length = ed->selLength();
    // The broken tags where they stand in the editor, and only they: the
    // same text elsewhere, or a working link that differs only in letter
    // case, stays as it is.
    QList<MarkRange> tags;
    // The editor's current text is checked again for marking, so the ranges match what is on
    // screen even if it differs from the text passed in.
    for (const DocChecks::CheckedLink &link : DocChecks::brokenLinks(ed->text(), folder))
        tags.append({link.markStart, link.markLength});
    MarkRanges(ed, tags, 255, 0, 1);
    // The selection saved before marking is restored, so the user's cursor and selection stay
    // where they were.
    ed->select(start, length);
    HideStatus();
}

void GranskaHtmlCodes()
{
    const QString reference = referencePath();
    if (!QFileInfo(reference).isFile()) {
        msgBox(QStringLiteral("Kan ej granska koder"),
               QStringLiteral("Referensfilen ") + reference + QStringLiteral(" saknas, granskning avbryts!"),
               MsgIcon::Exclamation, MsgButtons::OK);
        return;
    }
    // Read once before the walk (a file that cannot be read would make every
    // tag look unknown); what the check adds joins these lines at once, so
    // it counts for the rest of the walk.
    // An empty list is one to fill: the check adds the codes the user accepts.
    TextCodec::CheckedData read = TextCodec::readCheckedDataLines(reference);
    if (!read.ok() && read.problem != TextCodec::CheckedData::Problem::Empty) {
        msgBox(QStringLiteral("Kan ej granska koder"),
               QStringLiteral("Referensfilen ") + reference + QLatin1Char(' ') + read.why +
                   QStringLiteral(" Granskning avbryts!"),
               MsgIcon::Exclamation, MsgButtons::OK);
        return;
    }
    QStringList known = std::move(read.lines);
    // The QPointer becomes null if the document window is destroyed while a message box runs the
    // event loop. The doc checks after each box then stop the walk instead of using a deleted
    // editor.
    QPointer<Form1> doc = ActiveDocument();
    if (!doc)
        return;
    RichEdit *ed = doc->Text1;
    const QString text = ed->text();
    ShowStatus(CheckingCodes);
    for (const DocChecks::Tag &tag : DocChecks::walkTags(text)) {
        if (!doc)
            break;
        const QString &c = tag.content;
        // The selection covers the whole tag: the content plus '<' and '>' when the tag is closed,
        // or only '<' when it is not. A closed "b" at 1 selects 3 characters starting at 1.
        ed->select(tag.pos, int(c.size()) + (tag.closed ? 2 : 1));
        ChkLinkCase(c);
        if (!doc)
            break;
        const qsizetype inner = c.indexOf(QLatin1Char('<'));
        if (inner >= 0) {
            // The tag's own ">" is missing: only its part before the next "<" is examined.
            ed->select(tag.pos, int(inner) + 1);
            HideStatus();
            msgBox(QStringLiteral("Tecken saknas"), QStringLiteral("Avslutande tecken för html-tagg (>) saknas i markerad tagg!"),
                   MsgIcon::Exclamation, MsgButtons::OK);
            ShowStatus(CheckingCodes);
            if (!doc)
                break;
        }
        // The check uses the editor's selected text: the whole tag, or only the part up to the
        // next '<' when '>' is missing.
        const QString selected = ed->selText();
        if (DocChecks::isKnownCode(selected.toLower(), known))
            continue;
        HideStatus();
        const QString code = DocChecks::codeToAdd(selected);
        // An empty tag is never offered for adding. Declining leaves known unchanged, so the same
        // code is asked about again at its next tag.
        if (!c.isEmpty() &&
            msgBox(QStringLiteral("Okänd html-kod upptäckt"),
                   code + QStringLiteral("\n\nUppdatera referensfilen samt biblioteket med HTML-koder med denna kod?"),
                   MsgIcon::Question, MsgButtons::YesNo, Answer::No) == Answer::Yes) {
            // The code joins known before the write, so it is not asked about again during this
            // walk even when saving fails.
            known.append(code);
            // The library is written only after the reference file succeeds and only when
            // koder.ini exists; its line carries the marker prefix in front of the code.
            if (!DocChecks::appendDataLine(reference, code)) {
                msgBox(QStringLiteral("Kan ej uppdatera referensfilen"),
                       QStringLiteral("Koden kunde inte sparas i referensfilen ") + reference + QStringLiteral("!"),
                       MsgIcon::Exclamation, MsgButtons::OK);
            } else if (QFileInfo(libraryPath()).isFile() &&
                       !DocChecks::appendDataLine(libraryPath(), DocChecks::libraryMarkerLine(code))) {
                msgBox(QStringLiteral("Kan ej uppdatera biblioteket"),
                       QStringLiteral("Koden kunde inte sparas i biblioteket med HTML-koder ") + libraryPath() +
                           QStringLiteral("!"),
                       MsgIcon::Exclamation, MsgButtons::OK);
            }
        }
        ShowStatus(CheckingCodes);
    }
    HideStatus();
}

void registerDocumentCheckCommands()
{
    // The broken-link check is reached through the checkBrokenLinks hook. The tool registered
    // below only inserts tag 59 through AddTagg.
    commandHooks().checkBrokenLinks = [](const QString &text, const QString &caption) { CheckBrokenLinks(text, caption); };
    Dispatcher::registerCommand(QStringLiteral("Brutna länkar"), [](CommandTool *) { AddTagg(59); });
}
