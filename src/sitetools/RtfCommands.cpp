/*
 * Gives the editor three RTF commands: saving the active document as an RTF file, opening an RTF
 * file in a new document for viewing, and converting an RTF file to HTML with an external filter
 * program. The conversion works in a folder of its own. It copies the chosen file there as
 * temp.rtf, runs the filter, then reads back the files the filter writes beside it: temp.htm (the
 * page), temp.txt (the problems it found) and temp(.htm (a table of contents). Every file named
 * temp* in that folder is removed before the copy and after the results are read.
 * registerRtfCommands binds the functions to the dispatcher's command names.
 */
#include "RtfCommands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include "core/base/Dispatcher.h"
#include "commands/NewPage.h"
#include "core/base/AppState.h"
#include "core/base/Helpers.h"
#include "core/info/StatusWindows.h"
#include "documents/ColorCoding.h"
#include "documents/DocWriter.h"
#include "documents/DocumentFile.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "documents/RtfHtml.h"
#include "documents/RtfReader.h"
#include "documents/RtfView.h"
#include "documents/RtfWriter.h"
#include "platform/AppPaths.h"
#include "platform/BusyCursor.h"
#include "platform/Prompts.h"
#include "platform/RichEdit.h"
#include "platform/SafeRead.h"
#include "platform/SafeWrite.h"
#include "platform/Services.h"
#include "platform/TextCodec.h"

namespace RtfConversion {

// Takes the file name up to its first dot: "/x/Rapport.v2.rtf" gives "Rapport". A name without a
// dot ("README") or with nothing before the dot (".rtf") gives "temp".
QString baseName(const QString &fileName)
{
    const QString name = fileNamePart(fileName);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return QStringLiteral("temp");
    const QString base = name.left(dot);
    return base.isEmpty() ? QStringLiteral("temp") : base;
}

// Finds the head's closing marker in any letter case and returns what follows it. A page without
// the marker falls back to a fixed offset, and an empty string gives an empty result.
QString body(const QString &html)
{
    static const QString start = QStringLiteral("</head><body>");
    const qsizetype at = html.indexOf(start, 0, Qt::CaseInsensitive);
    if (at >= 0)
        return html.mid(at + start.size());
    return html.mid(12);
}

// Each match is replaced in place. The search goes on after the inserted text, so that text is
// never scanned again. The match is case-sensitive. The returned count decides which closing
// message ConvertRtfToHtml shows.
int markPicturePlaces(QString &body)
{
    static const QString link = QStringLiteral(">Click here for Picture </A>");
    static const QString place = QStringLiteral(">Plats för bild enligt originaldokumentet</A>");
    int count = 0;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = body.indexOf(link, from);
        if (at < 0)
            break;
        body.replace(at, link.size(), place);
        from = at + place.size();
        ++count;
    }
    return count;
}

// contents is taken by value, so the caller's string is not changed. With base "Rapport",
// "temp.html#RTFT" becomes "rapport.htm#RTFT", which is the lower-case name the converted document
// is given.
QString retargetContents(QString contents, const QString &baseName)
{
    return contents.replace(QStringLiteral("temp.html#RTFT"), baseName.toLower() + QStringLiteral(".htm#RTFT"));
}

// "rAPPORT" gives "Rapport"; an empty name gives an empty string.
QString capitalized(const QString &baseName)
{
    return baseName.left(1).toUpper() + baseName.mid(1).toLower();
}

} // namespace RtfConversion

namespace {

using namespace RtfConversion;

// The work folder the conversion copies its input into and reads the filter's output from.
QString filterFolder()
{
    return AppPaths::path(QStringLiteral("sys/filter"));
}

// The work files of a conversion; one left from an earlier run that broke
// off must not be taken for this run's result.
void removeWorkFiles()
{
    // Matches only files, hidden and system ones included; subfolders stay. A file that cannot be
    // removed is passed over without notice.
    QDir dir(filterFolder());
    const QStringList names = dir.entryList({QStringLiteral("temp*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names)
        dir.remove(name);
}

// Every failure path of the conversion comes here after ShowStatus, so the status window is hidden
// before the error is shown.
void conversionFailed(const QString &text)
{
    HideStatus();
    msgBox(QStringLiteral("Fel under konvertering"), text, MsgIcon::Exclamation);
}

// What the reader found wrong, shown once the user can see what was read.
void tellProblems(const QString &file, const QStringList &problems, const QString &what)
{
    // what is the verb put into the message ("läsas" or "konverteras"), so one text serves both
    // import and conversion.
    if (problems.isEmpty())
        return;
    msgBox(QStringLiteral("Ofullständig RTF-fil"),
           QStringLiteral("RTF-filen ") + file + QStringLiteral(" är skadad och kunde bara ") + what
               + QStringLiteral(" delvis:\n\n") + problems.join(QLatin1Char('\n')),
           MsgIcon::Exclamation);
}

// Gives nullopt when the path is not a regular file or reading it does not succeed. The conversion
// treats that as a failed conversion for the page and as empty contents for the table of contents.
std::optional<QString> readConverted(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    const DocumentRead read = readDocumentFile(path);
    if (read.status != DocumentRead::Status::Ok)
        return std::nullopt;
    return read.text;
}

// The insertion must sit between the begin and end calls of the color coding; each caller goes
// through here to keep that pair.
void insertConverted(const QString &text)
{
    BeginColorCoding();
    InsertTextColored(text);
    EndColorCoding();
}

} // namespace

// The installed program folder is tried first, then the folder of the running executable. An empty
// result means the filter is missing, which ConvertRtfToHtml checks before it closes any document.
QString rtfFilterProgram()
{
    const QString installed = AppPaths::path(QStringLiteral("program/zebrunt"));
    if (QFileInfo(installed).isFile())
        return installed;
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/zebrunt");
    if (QFileInfo(beside).isFile())
        return beside;
    return QString();
}

// doc is a guarded pointer because the modal dialogs let the document close meanwhile. It is
// checked again after each dialog.
void SaveAsRtf(const QString &verb, const QString &proposedName)
{
    QPointer<Form1> doc = ActiveDocument();
    if (!doc || !doc->Text1)
        return;
    FileDialogRequest request;
    request.title = verb + QStringLiteral(" som Rtf-fil:");
    request.fileName = proposedName;
    request.startDir = state().WorkDir;
    request.filter = QStringLiteral("RTF-fil|*.rtf");
    const std::optional<QString> chosen = Services::fileDialogs().saveFile(request);
    if (!chosen || chosen->isEmpty() || !doc)
        return;
    const QString path = *chosen;
    // Replacing any file with RTF, the document's own source above all,
    // needs a deliberate Ja: Enter keeps the file.
    if (!ConfirmOverwrite(path, QStringLiteral("0"), verb + QStringLiteral(" som Rtf-fil"), Answer::No) || !doc)
        return;
    // Coloring still pending is finished first, so the runs taken from the editor are complete.
    doc->Text1->finishColoring();
    const QByteArray bytes = RtfWriter::write(RtfWriter::runsOf(doc->Text1->document()));
    QString why;
    // The file is replaced whole or not at all; on failure the reason from the write is added to
    // the message.
    if (!writeFileAtomically(path, bytes, &why))
        msgBox(QStringLiteral("Fel vid sparande"),
               QStringLiteral("Filen ") + path + QStringLiteral(" kunde inte sparas som RTF-fil. ") + why,
               MsgIcon::Exclamation);
}

// The file is read under a busy cursor within a size limit, loaded into a new document, and then
// marked unedited.
void ImportRtfView()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Importera Rtf-fil för visning:");
    request.filter = QStringLiteral("RTF-fil från MS Word|*.rtf");
    const std::optional<QString> chosen = Services::fileDialogs().openFile(request);
    if (!chosen || chosen->isEmpty())
        return;
    const QString path = *chosen;

    QByteArray rtf;
    {
        BusyCursor busy;
        // The editor holds every character with its format, many times the
        // file's size: a larger file would take memory the open documents need.
        const FileRead file = readRegularFile(path, RtfHtml::kMaxRtfViewBytes);
        // The size is shown in megabytes with one decimal, for example 31457280 bytes as "30.0".
        // busy.end() runs before each message so the cursor is normal while it shows.
        if (file.status == FileRead::Status::TooBig) {
            busy.end();
            msgBox(QStringLiteral("Fel vid import"),
                   QStringLiteral("Filen ") + path + QStringLiteral(" är för stor för att visas i editorn (%1 MB; högst %2 MB). "
                                                                "Konvertera den till HTML i stället...")
                       .arg(QString::number(double(file.size) / (1024 * 1024), 'f', 1))
                       .arg(RtfHtml::kMaxRtfViewBytes / (1024 * 1024)),
                   MsgIcon::Exclamation);
            return;
        }
        if (file.status != FileRead::Status::Ok) {
            busy.end();
            msgBox(QStringLiteral("Fel vid import"),
                   QStringLiteral("Filen ") + path + QStringLiteral(" kunde inte läsas..."), MsgIcon::Exclamation);
            return;
        }
        rtf = file.bytes;
    }

    // When no new document can be made, the bytes read are dropped without a message.
    Form1 *form = NewDocument();
    if (!form || !form->Text1)
        return;
    QStringList problems;
    {
        BusyCursor busy;
        problems = loadRtfView(form->Text1, rtf);
        // The bytes are released once loaded, since the editor's copy is much larger.
        rtf = QByteArray();
    }
    // For viewing only: a save never goes back to the RTF file without a new name.
    ShowUnsavedName(form, path.toUpper(), fileNamePart(path));
    // The Tag is used as an index only when it is within the document states. Index 0 is never
    // marked clean.
    if (form->Tag > 0 && form->Tag < DocStates().size())
        DocStates()[form->Tag].Dirty = false;
    SetDocNotEdited();

    // The problems are shown after the document has been loaded, so the user can compare them with
    // what was read.
    tellProblems(path, problems, QStringLiteral("läsas"));
    msgBox(QStringLiteral("Information om layouten i detta dokument"),
           QStringLiteral("Dokumentet du just importerat i editorn visas med samma layout som det såg ut i programmet "
                          "det skapades med! Detta görs för att du skall kunna skapa ny HTML-layout, och kunna använda "
                          "den ordinarie layouten som referens.\n\n"
                          "Observera att layouten bara återges delvis: stycken, fetstil, kursiv stil, understrykning, "
                          "teckenstorlekar och färger visas, men inte typsnitt och sidlayout; tabeller visas som text "
                          "och bilder som platshållare.\n\n"
                          "När dokumentet sparas (i HTM eller HTML-format) så är dokumentet är klart att användas i en "
                          "webläsare..."),
           MsgIcon::Information);
}

void ConvertRtfToHtml()
{
    // Said before anything is closed, so a missing filter costs the user nothing.
    const QString filter = rtfFilterProgram();
    if (filter.isEmpty()) {
        msgBox(QStringLiteral("Fil saknas"),
               AppPaths::path(QStringLiteral("program/zebrunt")) + QStringLiteral(" saknas, installera om detta program!"),
               MsgIcon::Exclamation);
        return;
    }
    // If the user refuses to close the open documents, nothing is read or written.
    if (!CloseAllDocuments())
        return;

    FileDialogRequest request;
    request.title = QStringLiteral("Välj RTF-fil för konvertering:");
    request.filter = QStringLiteral("RTF-filer (*.rtf)|*.rtf");
    request.filterIndex = 1;
    const std::optional<QString> chosen = Services::fileDialogs().openFile(request);
    if (!chosen || chosen->isEmpty())
        return;
    const QString source = *chosen;

    ShowStatus(QStringLiteral("Analyserar RTF-fil, vänta..."));
    const QString folder = filterFolder();
    const QString rtfCopy = folder + QStringLiteral("/temp.rtf");
    // Read before the work files are cleared: the chosen file may be one of them.
    const FileRead file = readRegularFile(source, RtfHtml::kMaxRtfBytes);
    if (file.status != FileRead::Status::Ok) {
        conversionFailed(QStringLiteral("Filen ") + source + QStringLiteral(" kunde inte läsas, funktionen avbryts..."));
        return;
    }
    // The folder is made if needed. Old temp files are cleared before the copy, so output from a
    // broken-off earlier run is not read as this run's result.
    QDir().mkpath(folder);
    removeWorkFiles();
    QString why;
    // An atomic write, so the filter never sees a half-written copy.
    if (!writeFileAtomically(rtfCopy, file.bytes, &why)) {
        conversionFailed(QStringLiteral("En kopia av filen ") + source + QStringLiteral(" kunde inte göras i ") + folder
                         + QStringLiteral(". ") + why);
        return;
    }
    const QString base = baseName(source);

    // The filter writes its files beside its input.
    RunAndWait(filter, {rtfCopy});
    // A missing or unreadable temp.htm is the only sign the filter failed; its exit status is not
    // looked at.
    const std::optional<QString> html = readConverted(folder + QStringLiteral("/temp.htm"));
    if (!html) {
        conversionFailed(QStringLiteral("Konvertering till HTML-kod misslyckades tyvärr, funktionen avbryts..."));
        return;
    }
    QStringList problems;
    // The problem list is optional: if temp.txt is absent or unreadable, no problems are reported.
    if (QFileInfo(folder + QStringLiteral("/temp.txt")).isFile())
        problems = TextCodec::readDataLines(folder + QStringLiteral("/temp.txt")).value_or(QStringList());

    // The header, head and body are inserted after NewDocument, into the document it makes.
    Form1 *converted = NewDocument();
    QCoreApplication::processEvents();
    ShowStatus(QStringLiteral("Skapar nytt dokument, vänta..."));
    InsertDocTypeHeader();
    InsertConvertedDocHead(source);
    QString text = body(*html);
    const int pictures = markPicturePlaces(text);
    insertConverted(text);
    ShowUnsavedName(converted, base.toLower() + QStringLiteral(".htm"));

    bool contentsMade = false;
    // This file exists only when the filter made a table of contents; only then is the user asked
    // about one.
    const QString contentsFile = folder + QStringLiteral("/temp(.htm");
    if (QFileInfo(contentsFile).isFile()) {
        const int answer =
            msgBox(QStringLiteral("Skapa innehållsföreteckning"),
                   QStringLiteral("Ett separat dokument med en Innehållsförteckning för det konverterade dokumentet ")
                       + base + QStringLiteral(".htm med klickbara länkar kan skapas. Vill du att denna fil skall skapas?"),
                   MsgIcon::Question, MsgButtons::YesNo, 0, true);
        if (answer == Answer::Yes) {
            Form1 *index = NewDocument();
            QCoreApplication::processEvents();
            ShowStatus(QStringLiteral("Skapar Index-dokument, vänta..."));
            InsertDocTypeHeader();
            InsertConvertedDocHead(source);
            // With no active document to write to, the heading is skipped quietly and the contents
            // are still inserted.
            if (std::optional<DocWriter> w = DocWriter::forActive(DocWriter::IfNone::Quiet))
                w->write(PieceRole::Tag, QStringLiteral("<H2>Innehållsförteckning för dokument ") + capitalized(base)
                                             + QStringLiteral(".htm</H2>\n"));
            // If the contents cannot be read, body of an empty string yields empty text, so the
            // index document gets only its head and heading.
            const std::optional<QString> contents = readConverted(contentsFile);
            insertConverted(retargetContents(body(contents.value_or(QString())), base));
            ShowUnsavedName(index, QStringLiteral("index.htm"));
            contentsMade = true;
        }
    }

    // Cleared only after every output has been read, including the contents.
    removeWorkFiles();
    HideStatus();
    // The active editor is focused with its cursor at the start of the text.
    if (RichEdit *editor = ActiveEditor()) {
        editor->setFocus();
        editor->setSelStart(0);
    }

    tellProblems(source, problems, QStringLiteral("konverteras"));
    QString closing = QStringLiteral("Konvertering till HTML-kod är utförd, från en kopia av filen ") + source
                      + QStringLiteral(".\n\n");
    // The choice of text follows the count from markPicturePlaces: above zero, the user is told to
    // fix the picture links and copy the pictures into the work folder.
    if (pictures > 0)
        closing += QStringLiteral("De platser där det kanske fanns bilder på i originaltexten, har nu markerats ut med "
                                  "bildlänkar, men du måste manuellt justera dessa länkar så att rätt bilder passar in "
                                  "genom att byta ut bildernas namn samt kopiera dem till katalogen ")
                   + state().WorkDir
                   + QStringLiteral(" eftersom detta nya dokument har denna katalog som arbetskatalog just nu...");
    else
        closing += QStringLiteral("Inga bildlänkar hittades i originaltexten...");
    msgBox(QStringLiteral("Importfunktion klar"), closing, MsgIcon::Information);
    // Shown only when the index document was made, since its links name the other document's file.
    if (contentsMade)
        msgBox(QStringLiteral("Viktigt att tänka på om innehållsföretckningen"),
               QStringLiteral("Om du vill granska dessa båda dokument i editorn med en webläsare, måste du först spara "
                              "vart och ett av dem i samma katalog. Tänk även på att länkarna i Index.htm refererar till "
                              "det andra dokumentets filnamn, ändrar du på något av detta innan du sparar dokumenten, så "
                              "måste du ändra på båda ställena annars fungerar ej länkhanteringen från sidan med "
                              "Innehållsförteckningen..."),
               MsgIcon::Information);
}

// Both "Rtf-dokument för Word" and "Exportera" lead to SaveAsRtf and differ only in the verb of
// the dialogs. The proposed name is worked out when the command runs, from the document active at
// that moment.
void registerRtfCommands()
{
    // The document's name as an RTF file, never the document's own file.
    auto rtfName = [] { return ProposedNameAs(ActiveDocument(), QStringLiteral(".rtf")); };
    Dispatcher::registerCommand(QStringLiteral("Rtf-dokument för Word"), [rtfName](CommandTool *) {
        if (ActiveDocument())
            SaveAsRtf(QStringLiteral("Spara"), rtfName());
    });
    Dispatcher::registerCommand(QStringLiteral("Exportera"), [rtfName](CommandTool *) {
        if (ActiveDocument())
            SaveAsRtf(QStringLiteral("Exportera"), rtfName());
    });
    Dispatcher::registerCommand(QStringLiteral("ImportRtf"), [](CommandTool *) { ImportRtfView(); });
    Dispatcher::registerCommand(QStringLiteral("StartKonvert"), [](CommandTool *) { ConvertRtfToHtml(); });
}
