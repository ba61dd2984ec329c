/*
 * Builds and writes whole HTML pages and their parts. The PageText functions only assemble
 * DocPieces, which are pairs of role and text used for colour coding; nothing else touches the
 * window. The functions in the unnamed namespace read the new-page and logo settings, copy the
 * logo picture beside the page and decide between the logo block and a text link. The commands
 * then write the pieces through a DocWriter. CreateNewPage runs in this order: new window, title
 * question, header and head, colour question (whose dialog may write the BODY tag), then body,
 * logo, writing area and page end, and finally the caret placement.
 */
#include "NewPage.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>

#include "commands/AttributeValues.h"
#include "commands/BarCommands.h"
#include "commands/CommandHooks.h"
#include "core/base/Dispatcher.h"
#include "core/base/AppState.h"
#include "core/base/Helpers.h"
#include "core/base/Preferences.h"
#include "core/base/Version.h"
#include "core/settings/GlobSetup.h"
#include "documents/ColorCoding.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "documents/Stamps.h"
#include "platform/RichEdit.h"
#include "platform/SafeRead.h"
#include "platform/SafeWrite.h"
#include "platform/Services.h"

// ---------------------------------------------------------------------------
// What a page is made of

namespace PageText {

namespace {

// Wraps a text as a piece in the tag role.
DocPiece tag(const QString &text)
{
    return {PieceRole::Tag, text};
}

} // namespace

// For example, a location "0" with addLogo "1" gives Header and "1" gives Footer. Any other
// location, a missing one, or addLogo other than "1" (even with a location stored) gives Plain.
Layout layoutFor(const std::optional<QString> &logoLocation, const QString &addLogo)
{
    if (!logoLocation || addLogo != QLatin1String("1"))
        return Layout::Plain;
    if (*logoLocation == QLatin1String("0"))
        return Layout::Header;
    if (*logoLocation == QLatin1String("1"))
        return Layout::Footer;
    return Layout::Plain;
}

// Both values go through quotedValue; the caller adds any line break.
QString metaTag(const QString &name, const QString &value)
{
    return QStringLiteral("<META NAME=") + quotedValue(name) + QStringLiteral(" CONTENT=") + quotedValue(value)
           + QLatin1Char('>');
}

// Everything goes into a single comment-role piece. The time is written as "hh.mm", so five past
// two in the afternoon becomes "14.05", and the date as "yyMMdd".
DocPieces docTypeHeader(const QString &owner, const QDateTime &now)
{
    return {{PieceRole::Comment,
             QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML 3.2//EN\" \"html.dtd\">\n")
                 + Stamps::creatorStamp(owner) + QStringLiteral("\n<!Tid: ")
                 + now.time().toString(QStringLiteral("hh.mm")) + QStringLiteral(" Datum: ")
                 + now.date().toString(QStringLiteral("yyMMdd")) + QStringLiteral(">\n")}};
}

DocPieces head(const QString &title, const PageSettings &settings)
{
    // The META lines and the opening TITLE tag form one tag piece. The title is a separate text
    // piece so that it is coloured as text. An empty title adds no piece, leaving
    // "<TITLE></TITLE>".
    DocPieces pieces{tag(QStringLiteral("<HTML>\n<HEAD>\n") + metaTag(QStringLiteral("generator"), Version::AppTitle)
                         + QLatin1Char('\n') + metaTag(QStringLiteral("author"), settings.author) + QLatin1Char('\n')
                         + metaTag(QStringLiteral("description"), settings.description) + QLatin1Char('\n')
                         + metaTag(QStringLiteral("keywords"), settings.keywords) + QLatin1Char('\n')
                         + QStringLiteral("<TITLE>"))};
    if (!title.isEmpty())
        pieces.append({PieceRole::Text, title});
    pieces.append(tag(QStringLiteral("</TITLE>\n</HEAD>\n")));
    return pieces;
}

QString bodyTag(const PageColors &colors)
{
    // Each of the five colour numbers is turned into hex digits by LongToHexColor and put after a
    // "#", in the order background, text, link, visited link, active link.
    return QStringLiteral("<BODY BGCOLOR=#") + LongToHexColor(colors.background) + QStringLiteral(" TEXT=#")
           + LongToHexColor(colors.text) + QStringLiteral(" LINK=#") + LongToHexColor(colors.link)
           + QStringLiteral(" VLINK=#") + LongToHexColor(colors.vlink) + QStringLiteral(" ALINK=#")
           + LongToHexColor(colors.alink) + QLatin1Char('>');
}

DocPieces convertedHead(const QString &owner, const QString &fileName)
{
    // Unlike head(), there are no description or keywords META lines. The BODY tag with the
    // default colours and an empty line are in the same single tag piece.
    return {tag(QStringLiteral("<HTML>\n<HEAD>\n") + metaTag(QStringLiteral("generator"), Version::AppTitle)
                + QLatin1Char('\n') + metaTag(QStringLiteral("author"), owner) + QLatin1Char('\n')
                + QStringLiteral("<TITLE>Konverterat från ") + fileName + QStringLiteral("</TITLE>\n</HEAD>\n")
                + bodyTag(DefaultColors) + QStringLiteral("\n\n"))};
}

DocPieces plainBody()
{
    return {tag(QStringLiteral("<BODY>\n"))};
}

DocPieces writingArea()
{
    // CreateNewPage's caret arithmetic depends on this shape. The marker, its line break, then
    // four line breaks as text make the fourth character after the marker's end the start of the
    // third empty line.
    return {{PieceRole::Comment, StartMarker + QLatin1Char('\n')}, {PieceRole::Text, QStringLiteral("\n\n\n\n")}};
}

DocPieces rule()
{
    return {tag(QStringLiteral("<HR WIDTH=100%>\n"))};
}

DocPieces pageEnd()
{
    return {tag(QStringLiteral("</BODY>\n</HTML>\n"))};
}

// The picture is referred to by file name only, through fileAddress, which is why prepareLogo
// copies it into the working folder first. Each part carries its own role so that the link, the
// picture and the texts are coloured differently.
DocPieces logoBlock(const QString &logoFileName, const LogoSettings &logo)
{
    return {
        tag(QStringLiteral("<BR><P>\n")),
        // Closed, so that a browser does not hide the rest of the page in it.
        {PieceRole::Comment, QStringLiteral("<!---LOGOTYPE--->\n")},
        tag(QStringLiteral("<CENTER>\n")),
        {PieceRole::Link, QStringLiteral("<A HREF=") + quotedValue(logo.url) + QLatin1Char('>')},
        {PieceRole::Picture,
         QStringLiteral("<IMG SRC=") + quotedValue(fileAddress(logoFileName)) + QStringLiteral(" BORDER=")
             + quotedValue(QStringLiteral("0")) + QLatin1Char('>')},
        tag(QStringLiteral("</A>\n</CENTER>\n<BR>\n<CENTER>\n<ADDRESS><FONT SIZE=3><B>\n")),
        {PieceRole::Text, logo.text + QLatin1Char('\n')},
        tag(QStringLiteral("</B></ADDRESS></FONT SIZE>\n<ADDRESS><FONT SIZE=2>\n")),
        {PieceRole::Link, QStringLiteral("<A HREF=") + quotedValue(QStringLiteral("mailto:") + logo.mail)
                              + QStringLiteral(">\n")},
        {PieceRole::Text, QStringLiteral("Epost: ") + logo.mail + QLatin1Char('\n')},
        tag(QStringLiteral("</A>\n</ADDRESS></FONT SIZE>\n</CENTER>\n")),
    };
}

// A single piece in the Html role. With no picture, the stored link text itself becomes the link.
DocPieces logoTextLink(const LogoSettings &logo)
{
    return {{PieceRole::Html, QStringLiteral("<BR><P><A HREF=") + quotedValue(logo.url) + QLatin1Char('>') + logo.text
                                  + QStringLiteral("</A>")}};
}

QString missingLogoText(const QString &logoPath)
{
    return QStringLiteral("Filen ") + logoPath
           + QStringLiteral(" som används som logotypen saknas på hårddisken! Infogar en textlänk tills vidare...");
}

} // namespace PageText

// ---------------------------------------------------------------------------
// Reading the settings, finding the logo

namespace {

using namespace PageText;

// Every key is read from the default section; a missing key gives the fallback.
QString setting(const char *key, const QString &fallback = QString())
{
    return Services::settings().get(defaultSection(), QString::fromLatin1(key), fallback);
}

// The defaults are built from the owner name: an owner "X" gives the description "Välkommen till
// X´s hemsida!" and the keywords "X,hemsida,sverige". The location is read as an optional, so an
// absent key later gives the Plain layout.
PageSettings readPageSettings()
{
    const QString owner = state().OwnerName;
    PageSettings s;
    s.author = setting("DefOpenValuesAuthor", owner);
    s.description =
        setting("DefOpenValuesDescription", QStringLiteral("Välkommen till ") + owner + QStringLiteral("´s hemsida!"));
    s.keywords = setting("DefOpenValuesKeywords", owner + QStringLiteral(",hemsida,sverige"));
    s.logoLocation = Services::settings().value(defaultSection(), QStringLiteral("SidFotLocation"));
    s.addLogo = setting("AddLogoYes", QStringLiteral("1"));
    return s;
}

// The logo block ready to be written, or the text link and the path of the
// missing picture.
struct LogoPlan {
    DocPieces pieces;
    std::optional<QString> missingPath;
};

// A copy of the picture in the working folder, so that the page's relative
// SRC finds it. A file of that name already there is the user's and stays
// as it is (it may be the logo itself); a failing copy is passed over.
void copyLogoToWorkDir(const QString &logoPath, const QString &fileName)
{
    const QString workDir = state().WorkDir;
    // With no working folder or no file name there is nowhere to copy to, and the page is written
    // all the same.
    if (workDir.isEmpty() || fileName.isEmpty())
        return;
    const QString target = joinPath(workDir, fileName);
    if (QFileInfo::exists(target))
        return;
    // Only a successful read is written. A failed read, like a failed write, gives no message.
    const FileRead read = readRegularFile(logoPath);
    if (read.status == FileRead::Status::Ok)
        writeFileAtomically(target, read.bytes);
}

// There are three outcomes. No path chosen gives a text link with nothing to report. A path that
// is not a visible regular file gives a text link plus that path for the message. Otherwise the
// picture is copied and the full block is built.
LogoPlan prepareLogo()
{
    LogoSettings logo;
    logo.logoPath = setting("SidfotLogo");
    logo.url = setting("SidfotUrl");
    logo.text = setting("SidFotText");
    logo.mail = setting("MyMailLink");
    const QFileInfo info(logo.logoPath);
    // No logo chosen is no missing file: the text link, and nothing to tell.
    if (logo.logoPath.isEmpty())
        return {logoTextLink(logo), std::nullopt};
    if (!info.isFile() || info.isHidden())
        return {logoTextLink(logo), logo.logoPath};
    QString path = logo.logoPath;
    // The part GetPathPart returns is kept in ChosenPath and used as the file name both for the
    // copy in the working folder and for the SRC.
    state().ChosenPath = GetPathPart(path, 3);
    const QString fileName = state().ChosenPath;
    copyLogoToWorkDir(logo.logoPath, fileName);
    QCoreApplication::processEvents();
    return {logoBlock(fileName, logo), std::nullopt};
}

// Says nothing when no path is recorded, including for a default LogoPlan, as in the Plain layout.
void tellMissingLogo(const LogoPlan &plan)
{
    if (plan.missingPath)
        msgBox(QStringLiteral("Bild saknas"), missingLogoText(*plan.missingPath), MsgIcon::Exclamation,
               MsgButtons::OK);
}

// Without an editor the position is 0.
int caretPosition(const DocWriter &w)
{
    RichEdit *ed = w.editor();
    return ed ? ed->selStart() : 0;
}

} // namespace

// ---------------------------------------------------------------------------
// The commands

void InsertDocTypeHeader()
{
    // With no active document nothing is written.
    if (std::optional<DocWriter> w = DocWriter::forActive(DocWriter::IfNone::Quiet))
        w->write(docTypeHeader(state().OwnerName, Services::clock().now()));
}

void InsertConvertedDocHead(const QString &convertedFile)
{
    // Only the file-name part of the converted file's path goes into the title.
    if (std::optional<DocWriter> w = DocWriter::forActive(DocWriter::IfNone::Quiet))
        w->write(convertedHead(state().OwnerName, fileNamePart(convertedFile)));
}

void InsertSidfot()
{
    // The plan is prepared before the writer is looked up, so the picture is copied, and a missing
    // one reported, even when no document is active.
    const LogoPlan plan = prepareLogo();
    if (std::optional<DocWriter> w = DocWriter::forActive(DocWriter::IfNone::Quiet))
        w->write(plan.pieces);
    tellMissingLogo(plan);
}

void CreateNewPage()
{
    AppState &st = state();
    // Open without blocking, it would apply nothing the page reads anyway.
    if (GlobSetup::isLoaded())
        GlobSetup::unload();

    // A QPointer, because the window can be closed while events run during the dialogs below. Each
    // !doc check follows such a point.
    QPointer<Form1> doc = NewDocument();
    QCoreApplication::processEvents();
    if (!doc)
        return;
    // A stored "0" leaves the new document empty apart from the colour setup; the default is "1".
    if (setting("ChkCreateNew", QStringLiteral("1")) == QLatin1String("0")) {
        SetColorText();
        return;
    }

    // The stored title, or "Skapad av " plus the owner, is offered as the default. A non-empty
    // answer becomes the next default. An empty one keeps the stored title and gives a page with
    // an empty TITLE.
    const QString title = inputBox(
        QStringLiteral("Ange titel på din hemsida, denna titel visas sedan i alla webläsare på internet:"),
        QStringLiteral("Titel på hemsidan"), setting("MyTitle", QStringLiteral("Skapad av ") + st.OwnerName));
    if (!title.isEmpty())
        Services::settings().set(defaultSection(), QStringLiteral("MyTitle"), title);

    // The writer is bound to the new document rather than to whichever window is active.
    std::optional<DocWriter> w = DocWriter::forDocument(doc, DocWriter::IfNone::Quiet);
    if (!w)
        return;
    const PageSettings settings = readPageSettings();
    {
        DocWriter::Step step(*w);
        // The header and head are written before the colour question, so the colour dialog writes
        // its BODY tag after them.
        w->write(docTypeHeader(st.OwnerName, Services::clock().now()));
        w->write(head(title, settings));
    }

    // Yes is the default answer.
    const int colours = msgBox(QStringLiteral("Färgsättning"), QStringLiteral("Vill du använda färger i din hemsida?"),
                               MsgIcon::Question, MsgButtons::YesNo, Answer::Yes);
    if (!doc)
        return;
    bool bodyWritten = false;
    if (colours == Answer::Yes) {
        // Whether the colour dialog wrote a BODY tag is judged only by whether the editor's text
        // changed: any change counts as written.
        const QString before = doc->Text1->text();
        commandHooks().askPageColors();
        QCoreApplication::processEvents();
        if (!doc)
            return;
        bodyWritten = doc->Text1->text() != before;
    }
    // Everything from here goes after what is written so far.
    doc->Text1->setSelStart(doc->Text1->textLength());

    const Layout layout = layoutFor(settings.logoLocation, settings.addLogo);
    LogoPlan logo;
    // The logo is read and copied only for a header or footer. In the Plain layout, logo keeps
    // empty pieces and no missing path.
    if (layout != Layout::Plain)
        logo = prepareLogo();
    if (!doc)
        return;
    int marker = 0;
    {
        DocWriter::Step step(*w);
        // A page without a BODY start tag is no page: the plain one stands
        // in when the colours dialog was closed without inserting.
        if (!bodyWritten)
            w->write(plainBody());
        switch (layout) {
        case Layout::Header:
            w->write(logo.pieces);
            w->write(rule());
            // The caret is taken just before the writing area is written, so marker is where the
            // start marker begins.
            marker = caretPosition(*w);
            w->write(writingArea());
            break;
        case Layout::Footer:
            marker = caretPosition(*w);
            w->write(writingArea());
            w->write(rule());
            w->write(logo.pieces);
            break;
        case Layout::Plain:
            marker = caretPosition(*w);
            w->write(writingArea());
            break;
        }
        w->write(pageEnd());
    }
    // Any message about the picture comes only after the whole page is written.
    tellMissingLogo(logo);
    if (!doc)
        return;

    // The caret goes to the start of the third empty line under the start
    // marker, whatever stands above it and however the lines wrap.
    doc->Text1->setFocus();
    // For example, with the marker at 300 and StartMarker L characters long, the caret goes to 300
    // + L + 3: past the marker's line break and the first two empty lines.
    doc->placeCaretQuietly(marker + int(StartMarker.size()) + 3);
    QCoreApplication::processEvents();
    ShowRowCount();
}

void registerNewPageCommands()
{
    // The single tool that starts a new page.
    Dispatcher::registerCommand(QStringLiteral("Nytt dokument"), [](CommandTool *) { CreateNewPage(); });
}
