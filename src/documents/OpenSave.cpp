#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>

#include "core/base/AppState.h"
#include "core/base/Helpers.h"
#include "core/base/Preferences.h"
#include "core/base/Version.h"
#include "documents/ColorCoding.h"
#include "documents/DocumentEvents.h"
#include "documents/DocumentFile.h"
#include "documents/DocumentHooks.h"
#include "documents/Documents.h"
#include "documents/DocumentsInternal.h"
#include "documents/Form1.h"
#include "documents/RecentFiles.h"
#include "documents/RtfView.h"
#include "documents/Stamps.h"
#include "platform/AppPaths.h"
#include "platform/BusyCursor.h"
#include "platform/CommandBar.h"
#include "platform/RichEdit.h"
#include "platform/SafeRead.h"
#include "platform/SafeWrite.h"
#include "platform/SaveRecovery.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"

namespace {

const QString kSaveFilter = QStringLiteral(
    "Htm-dokument (*.htm)|*.htm|Html-dokument (*.html)|*.html| Html-dokument (*.shtml)|*.shtml|"
    "Html-dokument (*.dhtml)|*.dhtml|Active Server Page (*.asp)|*.asp|Mall-dokument (*.htm)|*.htm|"
    "Text (*.txt)|*.txt|PlugIns (*.pli)|*.pli|Cgi-script (*.cgi)|*.cgi|Pearl-script (*.pl)|*.pl|"
    "Unix-script (*.sh)|*.sh");

// Characters a proposed file name may not keep, in the order they are replaced.
const QStringList kBadNameChars = {
    QStringLiteral(" "), QStringLiteral("/"), QStringLiteral("\\"), QStringLiteral(":"), QStringLiteral("*"),
    QStringLiteral("?"), QStringLiteral("\""), QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("|"),
    QStringLiteral("´"), QStringLiteral("`"), QStringLiteral(";"), QStringLiteral(","), QStringLiteral("!"),
    QStringLiteral("%")};

// name with its last extension replaced by extension (".rtf"); a name
// without one gets it added.
QString withExtension(const QString &name, const QString &extension)
{
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return (dot > slash + 1 ? name.left(dot) : name) + extension;
}

// The page's title as a file name: the characters a name may not keep become "_".
QString nameFromTitle(const QString &text)
{
    QString name = GetDocTitle(text);
    for (const QString &c : kBadNameChars)
        name.replace(c, QStringLiteral("_"));
    return name;
}

// Both paths name the same existing file (or are the same text).
bool sameFile(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// The other open document window that has path for its file, if one has.
Form1 *otherWindowOf(const Form1 *doc, const QString &path)
{
    const QList<Form1 *> &windows = DocWindows();
    for (int slot = 1; slot < windows.size(); ++slot) {
        Form1 *f = windows.at(slot);
        if (!f || f == doc || f->isUnloaded() || (slot < DocStates().size() && DocStates().at(slot).Deleted))
            continue;
        if (!f->isNeverSaved() && sameFile(path, f->Caption()))
            return f;
    }
    return nullptr;
}

// Saving as a file that another window has open is asked first, No by
// default: after Yes that window's text is no longer the file's.
bool confirmReplaceOpenFile(const QString &path)
{
    return msgBox(QStringLiteral("Bekräfta"),
                  QStringLiteral("Filen ") + path
                      + QStringLiteral(" är öppen i ett annat fönster.\r\n\r\nVill du ersätta den med detta dokument? "
                                       "Det andra fönstret behåller sin text som ett nytt dokument som inte är sparat."),
                  MsgIcon::Question, MsgButtons::YesNo, Answer::No)
           == Answer::Yes;
}

// One window owns a path: the one that had it before keeps its text as a
// document never saved and changed, so closing it still asks where to save.
void releaseFile(Form1 *form)
{
    const int slot = form->Tag;
    const QString caption = QStringLiteral("Dokument:") + QString::number(slot);
    form->setCaption(caption);
    form->diskStamp = FileStamp{};
    if (CommandTool *t = DocTool(slot)) {
        t->setCaption(caption);
        t->setToolTip(caption);
        RefreshBar();
    }
    SetDocumentDirty(form);
}

// A file the user may not write is asked about first; Yes makes it writable.
bool confirmWritable(const QString &path)
{
    const QFileInfo fi(path);
    if (!fi.exists() || fi.isDir())
        return true;
    const bool readOnly = !fi.isWritable() || !(fi.permissions() & QFileDevice::WriteOwner);
    if (!readOnly)
        return true;
    const int answer = msgBox(QStringLiteral("Kan ej spara skrivskyddat dokument"),
                              QStringLiteral("Dokumentet ") + path
                                  + QStringLiteral(" är skrivskyddat! Vill du att programmet tar bort skrivskyddet så "
                                                   "att du kan spara dokumentet i alla fall?"),
                              MsgIcon::Question, MsgButtons::YesNo, Answer::Yes, true);
    if (answer == Answer::Yes) {
        // A failure shows when the file is written.
        QFile::setPermissions(path, fi.permissions() | QFileDevice::WriteOwner);
        return true;
    }
    msgBox(QStringLiteral("Spara avbryts"), QStringLiteral("Dokumentet ") + path + QStringLiteral(" kan ej sparas..."),
           MsgIcon::Exclamation, MsgButtons::OK, 0, true);
    return false;
}

// Another program may have changed the document's own file since it was read
// or saved here; overwriting that is asked first, No by default. A file that
// is gone is simply written.
bool confirmExternalChange(const Form1 *doc, const QString &path, const QString &title)
{
    if (!doc->diskStamp.valid || path != doc->Caption())
        return true;
    if (compareWithDisk(path, doc->diskStamp) != DiskChange::Changed)
        return true;
    return msgBox(title,
                  QStringLiteral("Filen ") + path
                      + QStringLiteral(" har ändrats av ett annat program sedan den öppnades eller sparades här.\r\n\r\n"
                                       "Vill du skriva över de ändringarna med dokumentet?"),
                  MsgIcon::Exclamation, MsgButtons::YesNo, Answer::No)
           == Answer::Yes;
}

// The head names a character set the program cannot write: told before
// anything is written, No by default. Yes saves the letters as they were
// read, and is not asked again for that set.
bool agreedToUnwritableCharset(const QString &charset, DocumentFormat &format, const QString &path)
{
    const QString as = TextCodec::encodingName(format.encoding);
    const int answer =
        msgBox(QStringLiteral("Spara dokument"),
               QStringLiteral("Dokumentet ") + path + QStringLiteral(" anger teckenkodningen \"") + charset
                   + QStringLiteral("\" i sitt huvud. Den teckenkodningen kan programmet inte skriva, så tecken "
                                    "utöver ASCII, som å, ä och ö, kan visas fel i webbläsare.\r\n\r\n"
                                    "Vill du ändå spara dokumentet med tecknen som ")
                   + as + QStringLiteral(", som programmet läste dem?"),
               MsgIcon::Question, MsgButtons::YesNo, Answer::No);
    if (answer != Answer::Yes) {
        msgBox(QStringLiteral("Spara dokument"),
               QStringLiteral("Dokumentet ") + path
                   + QStringLiteral(" sparades inte.\r\n\r\nÄndra teckenkodningen i dokumentets huvud till utf-8, "
                                    "så sparas alla tecken rätt."),
               MsgIcon::Exclamation, MsgButtons::OK);
        return false;
    }
    format.agreedCharset = charset;
    return true;
}

// The bytes to write for a document, in what a browser will read them by;
// a text that encoding cannot hold is saved as UTF-8 when the user agrees.
// No value: the user declined. No is the default: Yes changes the encoding
// of the whole file, and a document that was shown as Windows-1252 because
// its UTF-8 was broken would be stored double-encoded.
std::optional<QByteArray> bytesToSave(const QString &text, DocumentFormat &format, const QString &path)
{
    SaveEncoding plan = saveEncodingFor(text, format);
    if (!plan.unwritableCharset.isEmpty() && !agreedToUnwritableCharset(plan.unwritableCharset, plan.format, path))
        return std::nullopt;
    bool fits = true;
    QByteArray bytes = encodeDocumentText(text, plan.format, &fits);
    if (fits && readsBackAsWritten(text, plan.format, bytes)) {
        format = plan.format;
        return bytes;
    }
    const QString set = TextCodec::encodingName(plan.format.encoding);
    const bool mark = needsUtf8Mark(text, plan.format);
    const QString why = fits ? QStringLiteral(" innehåller tecken som, sparade som ") + set
                                   + QStringLiteral(", läses som andra tecken när dokumentet öppnas igen.")
                             : QStringLiteral(" innehåller tecken som inte kan sparas som ") + set + QLatin1Char('.');
    const int answer = msgBox(QStringLiteral("Spara dokument"),
                              QStringLiteral("Dokumentet ") + path + why + QStringLiteral("\r\n\r\n")
                                  + (mark ? QStringLiteral("Som UTF-8 får filen ett UTF-8-märke (BOM) först, så att "
                                                           "webbläsare läser tecknen rätt.\r\n\r\n")
                                          : QString())
                                  + QStringLiteral("Vill du spara dokumentet som UTF-8 i stället?"),
                              MsgIcon::Question, MsgButtons::YesNo, Answer::No);
    if (answer != Answer::Yes) {
        // A user who pressed Enter must not believe the file was written.
        msgBox(QStringLiteral("Spara dokument"),
               QStringLiteral("Dokumentet ") + path + QStringLiteral(" sparades inte.\r\n\r\nTa bort de tecken som inte kan sparas som ")
                   + set + QStringLiteral(", eller spara igen och svara Ja för att spara dokumentet som UTF-8."),
               MsgIcon::Exclamation, MsgButtons::OK);
        return std::nullopt;
    }
    format = plan.format;
    format.encoding = TextCodec::Encoding::Utf8;
    format.bom = mark;
    format.brokenUtf8 = false;
    return encodeDocumentText(text, format, nullptr);
}

const QString kPreviewName = QStringLiteral("tempfil.htm");
// The preview files the program wrote, by path, with what it wrote in them:
// a file of that name is replaced by the next preview only while it still
// holds just that.
const QString kPreviewSection = QStringLiteral("Preview Files");

QString previewMark(const QByteArray &bytes)
{
    return QString::number(bytes.size()) + QLatin1Char(':')
           + QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// A preview the program wrote at path, unchanged since, that no window has
// open as its document.
bool isOwnPreview(const QString &path)
{
    const std::optional<QString> mark = Services::settings().value(kPreviewSection, path);
    if (!mark)
        return false;
    const QFileInfo fi(path);
    const qint64 size = mark->section(QLatin1Char(':'), 0, 0).toLongLong();
    if (fi.isSymLink() || !fi.isFile() || fi.size() != size || otherWindowOf(nullptr, path))
        return false;
    const FileRead read = readRegularFile(path, size);
    return read.status == FileRead::Status::Ok && previewMark(read.bytes) == *mark;
}

// Where the preview of a page in folder goes: "tempfil.htm", or, when a
// file of that name is the user's, the first name after it that is free or
// a preview of the program's. The folder is the page's own, so that its
// relative addresses lead where they do from the page. Empty when none is.
QString previewFileIn(const QString &folder)
{
    for (int n = 0; n < 100; ++n) {
        const QString path =
            folder + (n == 0 ? kPreviewName : QStringLiteral("tempfil%1.htm").arg(n));
        const QFileInfo fi(path);
        if (!fi.exists() && !fi.isSymLink() && !otherWindowOf(nullptr, path))
            return path;
        if (isOwnPreview(path))
            return path;
        // A file that was a preview and is now the user's is no longer looked after.
        Services::settings().removeKey(kPreviewSection, path);
    }
    return QString();
}

// A document saved at path is the user's file, whatever was there before.
void forgetPreview(const QString &path)
{
    Services::settings().removeKey(kPreviewSection, path);
}

// The folder a document was last opened from or saved into, also from an
// earlier run: where the user is working on a site. The standard folder is
// only where a page starts out, not where the user keeps it.
const Pref<QString> LastDocumentFolder{DefaultSectionName, "LastDocumentFolder", {}, PrefRules::parseText};

void rememberDocumentFolder(const QString &path)
{
    const QString folder = folderPart(path);
    // The template folder is the program's own, hidden in its installation:
    // a page saved there as a template leaves the user's own folder the one
    // new pages are saved in. A project opens many documents from one
    // folder: written once.
    if (!folder.isEmpty() && LastDocumentFolder.stored() != folder && !isTemplatesFolder(folder))
        LastDocumentFolder.set(folder);
}

// Where the save dialog of a page opens: a saved page's own folder (the
// working folder); a new page's in the folder last worked in, while it is there.
QString saveDialogFolder(const Form1 *form)
{
    if (form && form->isNeverSaved()) {
        const QString last = LastDocumentFolder.get();
        if (!last.isEmpty() && QFileInfo(last).isDir())
            return last;
    }
    return state().WorkDir;
}

} // namespace

bool isTemplatesFolder(const QString &folder)
{
    const QString templates = QFileInfo(AppPaths::path(QStringLiteral("mallar"))).canonicalFilePath();
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return !templates.isEmpty() && (canonical == templates || canonical.startsWith(templates + u'/'));
}

bool OpenDocument(const QString &path)
{
    if (ChkDocAlreadyOpen(path))
        return false;
    // A save of this file cut off last time is settled before it is read.
    resolveInterruptedSaves(path);
    // The whole file is read and checked before any window is made: a file
    // that cannot be read whole never becomes a document.
    const DocumentRead read = readDocumentFile(path);
    if (read.status != DocumentRead::Status::Ok) {
        QString text = QStringLiteral("Kan ej öppna filen: ") + path;
        if (!read.reason.isEmpty())
            text += QStringLiteral("\r\n\r\n") + read.reason;
        msgBox(QStringLiteral("Öppna dokument"), text, MsgIcon::Information, MsgButtons::OK);
        return false;
    }
    AppState &st = state();
    BusyCursor wait;
    DocumentEvents &events = DocumentEvents::instance();
    Q_EMIT events.opening();
    const int slot = GetFreeDocIndex();
    Form1 *form = DocWindows()[slot];
    if (!form)
        form = CreateDocWindow(slot);
    QPointer<Form1> doc(form);
    form->Tag = slot;
    form->setCaption(path);
    form->format = read.format;
    form->diskStamp = read.stamp;
    DocStates()[slot].Dirty = false;
    ShowDocWindow(form);
    st.WorkDir = folderPart(path);
    // The tab is named after the file itself, never after a name another
    // opening left behind.
    const QString fileName = fileNamePart(path);
    AddDocTab(fileName, slot, st.WorkDir + fileName);
    LoadDocTextColored(slot, read.text);
    if (!doc)
        return true;
    // Shared, not copied: the editor keeps the text it was given.
    const QString textAtLoad = doc->Text1->text();
    if (!read.notices.isEmpty())
        msgBox(QStringLiteral("Öppna dokument"),
               path + QStringLiteral("\r\n\r\n") + read.notices.join(QStringLiteral("\r\n\r\n")),
               MsgIcon::Information, MsgButtons::OK);
    if (!doc)
        return true;
    // The row display was last set while the window was still empty.
    ShowRowCount();
    doc->StartTid->setText(StartTimeText());
    Q_EMIT events.loaded(doc, path);
    // A key typed while the window opened (the program turns to its events
    // on the way) is an edit that must not be forgotten at close; marks the
    // opening itself made (broken links underlined) are none.
    if (doc && slot < DocStates().size() && doc->Text1->text() == textAtLoad)
        DocStates()[slot].Dirty = false;
    ShowActiveDocEdited();
    rememberDocumentFolder(path);
    Q_EMIT events.opened(doc, st.WorkDir + fileName);
    return true;
}

QString GetSaveAsName(QString &defaultName)
{
    return GetSaveAsNameOf(ActiveDocument(), defaultName);
}

QString GetSaveAsNameOf(Form1 *form, QString &defaultName)
{
    const QString text = form ? form->Text1->text() : QString();
    // A page the program made under a name of its own (a converted document
    // and its table of contents link to each other by those names) keeps it.
    const QString given = UnsavedName(form);
    if (!given.isEmpty())
        defaultName = withExtension(fileNamePart(given), QStringLiteral(".htm"));
    else if (!text.isEmpty())
        defaultName = nameFromTitle(text);
    FileDialogRequest request;
    request.fileName = defaultName.toLower();
    request.startDir = saveDialogFolder(form);
    request.title = QStringLiteral("Spara som");
    request.filter = kSaveFilter;
    const std::optional<QString> chosen = Services::fileDialogs().saveFile(request);
    return chosen.value_or(QString());
}

bool SaveDocument(const QString &path, int askOverwrite)
{
    Form1 *form = ActiveDocument();
    return form ? SaveDocumentOf(form, path, askOverwrite) : false;
}

bool SaveDocumentOf(Form1 *form, const QString &path, int askOverwrite)
{
    QPointer<Form1> doc(form);
    if (!doc || path.isEmpty())
        return false;
    // The stamp rewrite and the code check look at the active document.
    ActivateDocWindow(doc);
    UpdateCreatedStamp(doc);
    Q_EMIT DocumentEvents::instance().saving(doc);
    if (!doc)
        return false;
    // A name picked in a dialog may be another file that exists: Enter keeps it.
    // The document's own file is simply saved.
    QPointer<Form1> owner;
    if (askOverwrite == -1 && !sameFile(path, doc->Caption())) {
        owner = otherWindowOf(doc, path);
        const bool agreed = owner ? confirmReplaceOpenFile(path)
                                  : ConfirmOverwrite(path, QStringLiteral("0"), QStringLiteral("Bekräfta"), Answer::No);
        if (!agreed || !doc)
            return false;
    }
    if (!confirmExternalChange(doc, path, QStringLiteral("Spara dokument")) || !doc)
        return false;
    if (!confirmWritable(path))
        return false;
    // Addresses written for the folder the page had lead elsewhere from
    // another one: they are carried over first, and taken back when nothing
    // is written.
    const bool carried = documentHooks().carryAddresses(doc, doc->workDir(), folderPart(path));
    if (!doc)
        return false;

    const QString text = doc->Text1->toRawText();
    const auto takeBackCarried = [&] {
        if (carried && doc && doc->Text1->toRawText() == text)
            doc->Text1->undo();
    };
    DocumentFormat format = doc->format;
    const std::optional<QByteArray> bytes = bytesToSave(text, format, path);
    if (!bytes) {
        takeBackCarried();
        return false;
    }
    QCoreApplication::processEvents();
    bool ok = false;
    QString error;
    {
        BusyCursor wait;
        ok = writeFileAtomically(path, *bytes, &error);
        QCoreApplication::processEvents();
        if (!ok) {
            takeBackCarried();
            msgBox(Version::AppTitle,
                   QStringLiteral("Fel: ") + error + QStringLiteral(", kunde ej spara dokument ") + path
                       + QStringLiteral("..."),
                   MsgIcon::Exclamation, MsgButtons::OK);
        } else if (doc) {
            const int slot = doc->Tag;
            if (CommandTool *t = DocTool(slot)) {
                t->setCaption(fileNamePart(path));
                t->setToolTip(path);
                RefreshBar();
            }
            doc->setCaption(path);
            forgetPreview(path);
            rememberDocumentFolder(path);
            if (owner)
                releaseFile(owner);
            // Saved under a new name, the document's folder is the working
            // folder, as it is after opening the document.
            if (ActiveDocument() == doc)
                state().WorkDir = folderPart(path);
            doc->format = format;
            doc->diskStamp = stampFile(path, *bytes);
            // What was typed while the file was being written is not in it.
            const bool unchanged = doc->Text1->toRawText() == text;
            if (slot > 0 && slot < DocStates().size() && unchanged)
                DocStates()[slot].Dirty = false;
            if (unchanged && ActiveDocument() == doc)
                SetDocNotEdited();
        }
        QCoreApplication::processEvents();
        Q_EMIT DocumentEvents::instance().saveEnded(path, ok);
    }
    return ok;
}

void SaveAllDocuments()
{
    for (int slot = 1; slot < DocStates().size(); ++slot) {
        if (DocStates()[slot].Deleted || !DocStates()[slot].Dirty)
            continue;
        QPointer<Form1> doc(DocWindows().value(slot));
        if (!doc || doc->isNeverSaved())
            continue;
        const QString name = doc->Caption();
        if (!confirmExternalChange(doc, name, QStringLiteral("Spara allt")) || !doc)
            continue;
        if (!confirmWritable(name))
            continue;
        const QString text = doc->Text1->toRawText();
        DocumentFormat format = doc->format;
        const std::optional<QByteArray> bytes = bytesToSave(text, format, name);
        if (!bytes)
            continue;
        BusyCursor wait;
        QCoreApplication::processEvents();
        QString error;
        if (!writeFileAtomically(name, *bytes, &error)) {
            msgBox(QStringLiteral("Spara allt"),
                   QStringLiteral("Ogiltigt namn angivet för dokument ") + name + QStringLiteral("...\r\n\r\n") + error,
                   MsgIcon::Question, MsgButtons::OK, 0, true);
            return;
        }
        forgetPreview(name);
        if (doc) {
            doc->format = format;
            doc->diskStamp = stampFile(name, *bytes);
            if (doc->Text1->toRawText() == text)
                DocStates()[slot].Dirty = false;
        }
    }
}

QString WritePreviewFile()
{
    AppState &st = state();
    st.ChosenPath = st.WorkDir;
    if (!st.ChosenPath.endsWith(QLatin1Char('/')))
        st.ChosenPath += QLatin1Char('/');
    BusyCursor wait;
    const auto fail = [&](const QString &target) {
        msgBox(QStringLiteral("Granska dokument i webläsare"),
               QStringLiteral("Kunde ej skapa tempfilen ") + target
                   + QStringLiteral(" för att granska dokumentet i webläsaren!"),
               MsgIcon::Exclamation, MsgButtons::OK);
        return QString();
    };
    const QString target = previewFileIn(st.ChosenPath);
    if (target.isEmpty())
        return fail(st.ChosenPath + kPreviewName);
    if (QFileInfo::exists(target) && !QFile::remove(target))
        return fail(target);
    Form1 *doc = ActiveDocument();
    if (!doc)
        return fail(target);
    // What a saved page would get, without a question: only a browser reads
    // the preview, and it takes UTF-8 by the mark.
    const QString text = doc->Text1->toRawText();
    DocumentFormat format = saveEncodingFor(text, doc->format).format;
    bool fits = true;
    QByteArray bytes = encodeDocumentText(text, format, &fits);
    if (!fits || !readsBackAsWritten(text, format, bytes)) {
        format.bom = needsUtf8Mark(text, format);
        format.encoding = TextCodec::Encoding::Utf8;
        bytes = encodeDocumentText(text, format, nullptr);
    }
    if (!writeFileAtomically(target, bytes))
        return fail(target);
    Services::settings().set(kPreviewSection, target, previewMark(bytes));
    QCoreApplication::processEvents();
    return target;
}

void KeepPreviewFile(const QString &path)
{
    const FileRead read = readRegularFile(path);
    if (read.status == FileRead::Status::Ok && Services::settings().contains(kPreviewSection, path))
        Services::settings().set(kPreviewSection, path, previewMark(read.bytes));
}

void RemovePreviewFiles()
{
    SettingsStore &store = Services::settings();
    for (const QPair<QString, QString> &entry : store.list(kPreviewSection)) {
        const QString &path = entry.first;
        // One the user has changed since is theirs now; one that cannot be
        // removed is still the program's, for the next preview to take.
        if (isOwnPreview(path) && !QFile::remove(path))
            continue;
        store.removeKey(kPreviewSection, path);
    }
}

QString ProposedNameAs(Form1 *form, const QString &extension)
{
    if (!form)
        return QString();
    if (!form->isNeverSaved())
        return withExtension(form->Caption(), extension);
    const QString given = UnsavedName(form);
    if (!given.isEmpty())
        return withExtension(fileNamePart(given), extension).toLower();
    QString name = nameFromTitle(form->Text1->text());
    if (name.isEmpty())
        name = QStringLiteral("dokument");
    return withExtension(name, extension).toLower();
}

QString GetDocTitle(const QString &text)
{
    const qsizetype a = text.indexOf(QLatin1String("<title>"), 0, Qt::CaseInsensitive);
    const qsizetype b = text.indexOf(QLatin1String("</title>"), 0, Qt::CaseInsensitive);
    if (a < 0 || b < 0 || b < a + 7)
        return QString();
    return text.mid(a + 7, b - a - 7);
}

void OpenPublication()
{
    const QString folder = AppPaths::path(QStringLiteral("publikationer"));
    if (!QFileInfo(folder).isDir()) {
        msgBox(QStringLiteral("Kataloger ej skapade"), QStringLiteral("Du har inte skapat någon publikationskatalog ännu..."),
               MsgIcon::Information, MsgButtons::OK);
        return;
    }
    FileDialogRequest request;
    request.title = QStringLiteral("Publikationskataloger");
    request.filter = QStringLiteral("Alla filer|*.*|Htm-dokument|*.htm|Html-dokument|*.html|Gif|*.gif|Jpg|*.jpg");
    request.startDir = folder;
    const std::optional<QString> chosen = Services::fileDialogs().openFile(request);
    if (!chosen || chosen->isEmpty())
        return;
    const QString path = *chosen;
    if (ChkDocAlreadyOpen(path))
        return;
    AppState &st = state();
    if (!OpenDocument(path))
        return;
    QString dir = folderPart(path);
    if (dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    st.WorkDir = dir;
    AddRecentFile(path);
}
