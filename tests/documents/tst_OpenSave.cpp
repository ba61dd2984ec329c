/*
 * Drives opening and saving of documents through the whole main window. MainWindowWithEnv builds
 * the window over a test environment: env.writeFile and env.file give paths in a scratch folder,
 * env.prompts answers message boxes from a script set with expect and records each one in shown,
 * and env.dialogs returns scripted file-dialog results and records each request. A test writes
 * bytes, opens them with OpenDocument or makes a page with NewDocument, types through the fixture
 * and saves with SaveDocument, then checks the bytes on disk, the caption, the dirty flag in
 * DocStates and the status tools. Every prompt a call shows is expected before the call, and
 * allUsed afterwards proves each was shown. The static helpers mimic how a browser picks and
 * applies a character set.
 */
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QMdiArea>
#include <QMdiSubWindow>

#include "core/base/AppState.h"
#include "core/base/Helpers.h"
#include "core/base/Preferences.h"
#include "shell/MDIForm1.h"
#include "documents/DocumentEvents.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/CommandBar.h"
#include "platform/RichEdit.h"
#include "platform/SaveRecovery.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "support/MainWindowFixture.h"
#include "documents/DocumentFile.h"
#include "documents/DocumentsInternal.h"
#include "platform/AppPaths.h"

// Each private slot is one test, run by QTest in declaration order; a slot ending in _data fills
// the rows for the slot of the same name without that suffix.
class TestOpenSave : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void openDocument();
    void keyTypedWhileOpeningIsAnEdit();
    void anInterruptedSaveIsSettledAtOpen();
    void openRefused_data();
    void openRefused();
    void roundTrip_data();
    void roundTrip();
    void saveKeepsTheExecBit();
    void saveThroughASymlink();
    void readOnlyFileIsAsked_data();
    void readOnlyFileIsAsked();
    void failedWriteLeavesTheOldFile_data();
    void failedWriteLeavesTheOldFile();
    void saveAsFollowsTheNewPath();
    void declinedReplaceStillRewritesStamps();
    void saveAsOntoAFileOpenInAnotherWindow_data();
    void saveAsOntoAFileOpenInAnotherWindow();
    void stampsAreRewrittenOnSave();
    void charactersTheEncodingCannotHold_data();
    void charactersTheEncodingCannotHold();
    void savedBytesAreWhatABrowserReads_data();
    void savedBytesAreWhatABrowserReads();
    void unwritableCharsetIsToldBeforeSaving_data();
    void unwritableCharsetIsToldBeforeSaving();
    void noticesAtOpen_data();
    void noticesAtOpen();
    void brokenUtf8IsNotDoubleEncoded();
    void windows1252WithValidPairIsNotBroken();
    void declaredCharsetDecidesForAscii_data();
    void declaredCharsetDecidesForAscii();
    void specialFileIsRefused();
    void changedOnDisk_data();
    void changedOnDisk();
    void savedStateIsRemembered();
    void saveAllAsksAboutChangedFiles();
    void saveStaysWithItsDocument();
    void saveAll();
    void saveAllStopsAtAFailure();
    void previewFile();
    void previewNeverTakesAUsersFile_data();
    void previewNeverTakesAUsersFile();
    void previewsGoAtExit();
    void docTitle_data();
    void docTitle();
    void saveAsName_data();
    void saveAsName();
    void newPageSavesWhereTheUserWorks_data();
    void newPageSavesWhereTheUserWorks();
    void publication();
};

using namespace Qt::StringLiterals;

// When the file cannot be opened a marker text is returned instead of an empty array, so a missing
// file never equals empty expected content; changedOnDisk's row for a deleted folder expects this
// marker.
static QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// How a browser given the file without a character set chooses one: the
// mark first, then a meta declaration within the first 1024 bytes, else
// Windows-1252 (which is also what the Latin-1 names mean to it).
static QString browserEncoding(const QByteArray &bytes)
{
    // A UTF-8 mark at the very start decides before any declaration is looked at.
    if (bytes.startsWith("\xef\xbb\xbf"))
        return QStringLiteral("utf-8");
    // Captures the name after "charset=" inside any meta tag, quoted or not, in any letter case,
    // so both a charset attribute and an http-equiv content attribute match.
    static const QRegularExpression meta(QStringLiteral("<meta[^>]*charset\\s*=\\s*[\"']?([a-z0-9_.:-]+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    // Only the first 1024 bytes are searched, each byte read as one Latin-1 character so no byte
    // can break the match; a declaration further in, as in the "utf-8 declared too late" row,
    // falls to the default.
    const QRegularExpressionMatch m = meta.match(QString::fromLatin1(bytes.left(1024)));
    const QString name = m.hasMatch() ? m.captured(1).toLower() : QString();
    // "utf8" is taken as "utf-8".
    if (name == QLatin1String("utf-8") || name == QLatin1String("utf8"))
        return QStringLiteral("utf-8");
    if (name == QLatin1String("iso-8859-15") || name == QLatin1String("l9"))
        return QStringLiteral("iso-8859-15");
    // Every other name, iso-8859-1 among them, and no declaration at all, lead to windows-1252.
    return QStringLiteral("windows-1252");
}

// The text a browser shows for the bytes, by the encoding it chose.
static QString browserText(const QByteArray &bytes)
{
    // Decodes by the encoding browserEncoding chose, so the text and the choice always agree.
    const QString encoding = browserEncoding(bytes);
    if (encoding == QLatin1String("utf-8"))
        return QString::fromUtf8(bytes.startsWith("\xef\xbb\xbf") ? bytes.mid(3) : bytes);
    // Indexed by byte minus 0x80, for the 32 bytes 0x80 to 0x9F; every other byte maps to the code
    // point of the same value.
    static const char16_t cp1252[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    // Holds only the bytes where iso-8859-15 gives a character other than the one of the same
    // value; value(b, b) passes every other byte through.
    static const QHash<uchar, char16_t> latin9 = {{0xA4, 0x20AC}, {0xA6, 0x0160}, {0xA8, 0x0161}, {0xB4, 0x017D},
                                                  {0xB8, 0x017E}, {0xBC, 0x0152}, {0xBD, 0x0153}, {0xBE, 0x0178}};
    QString text;
    // One character per byte, so the text is exactly as long as the bytes.
    for (const char c : bytes) {
        const uchar b = uchar(c);
        if (encoding == QLatin1String("iso-8859-15"))
            text += QChar(latin9.value(b, b));
        else
            text += QChar(b >= 0x80 && b < 0xA0 ? cp1252[b - 0x80] : char16_t(b));
    }
    return text;
}

// Takes the active document as the one just opened, and gives nullptr whenever OpenDocument
// refuses.
static Form1 *open(const QString &path)
{
    return OpenDocument(path) ? ActiveDocument() : nullptr;
}

void TestOpenSave::openDocument()
{
    // Each test builds its own window and environment, so no document, prompt or setting carries
    // over from another.
    MainWindowWithEnv fx;
    // writeFile returns the absolute path; the bytes are single-byte text ending in CR LF.
    const QString path = fx.env.writeFile(QStringLiteral("Sajt/Index.htm"), "<p>R\xe4ksm\xf6rg\xe5s</p>\r\n");
    Form1 *f = open(path);
    QVERIFY(f);
    // The first document gets Tag 1; DocStates is indexed by that tag.
    QCOMPARE(f->Tag, 1);
    QCOMPARE(f->Caption(), path);
    // The CR LF is shown as "\n" in the editor, and format.lineBreak keeps CrLf so a save writes
    // it back.
    QCOMPARE(f->Text1->text(), QStringLiteral("<p>Räksmörgås</p>\n"));
    QCOMPARE(f->format.lineBreak, TextCodec::LineBreak::CrLf);
    // Opening sets WorkDir to the file's folder, which folderPart gives with a trailing "/".
    QCOMPARE(state().WorkDir, folderPart(path));
    QVERIFY(state().WorkDir.endsWith(QStringLiteral("/Sajt/")));
    // The document band shows only the file name, while the tool's tip holds the full path.
    QCOMPARE(fx.docCaptions(), QStringList{QStringLiteral("Index.htm")});
    QCOMPARE(fx.pressedTips(), QStringList{path});
    QVERIFY(!DocStates()[1].Dirty);
    // Loading the text leaves nothing to undo.
    QVERIFY(!f->Text1->document()->isUndoAvailable());
    QVERIFY(!f->StartTid->text().isEmpty());
    // The DocRed status tool shows its caption for an unchanged document;
    // keyTypedWhileOpeningIsAnEdit checks the one for a changed document.
    QCOMPARE(fx.statusTool(QStringLiteral("DocRed"))->caption(), QStringLiteral("Ej redigerat"));
}

// The program turns to its events while a document opens (the wait window
// goes away): a key typed then goes in, and the document is edited.
void TestOpenSave::keyTypedWhileOpeningIsAnEdit()
{
    MainWindowWithEnv fx;
    const QString path = fx.env.writeFile(QStringLiteral("Sajt/Index.htm"), "<p>Text</p>\r\n");
    // The loaded signal marks the moment the program turns to its events; a key click sent then
    // lands in the editor before OpenDocument returns.
    const QMetaObject::Connection typing =
        connect(&DocumentEvents::instance(), &DocumentEvents::loaded, this,
                [](Form1 *doc, const QString &) { QTest::keyClick(doc->Text1, Qt::Key_X); });
    Form1 *f = open(path);
    // Disconnected at once, so the lambda cannot fire for any later load in this test.
    disconnect(typing);
    QVERIFY(f);
    // The cursor is at the start after loading, so the typed x comes first.
    QCOMPARE(f->Text1->text(), QStringLiteral("x<p>Text</p>\n"));
    QVERIFY(DocStates()[1].Dirty);
    QCOMPARE(fx.statusTool(QStringLiteral("DocRed"))->caption(), QStringLiteral("Redigerat"));
}

// A save in place cut off by the end of the program leaves new bytes, then
// old ones, then the room it had taken (NULs): a file that cannot be opened.
// The copy kept of the old version is offered before the file is read.
void TestOpenSave::anInterruptedSaveIsSettledAtOpen()
{
    MainWindowWithEnv fx;
    const QByteArray old = "<p>gammal text som var sparad</p>\r\n";
    const QString path = fx.env.writeFile(QStringLiteral("Sajt/sida.htm"), old);
    const QByteArray fresh = "<p>ny text som aldrig blev hel</p>\r\n<p>mer</p>\r\n";
    {
        // A raw descriptor, since keepCopyBeforeRewrite works on an open file together with its
        // encoded path.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
        QVERIFY(fd >= 0);
        int error = 0;
        // A non-empty result means a copy of the old bytes was kept; fresh is what the rewrite was
        // about to write.
        QVERIFY(!keepCopyBeforeRewrite(QFile::encodeName(path), fd, fresh, &error).isEmpty());
        ::close(fd);
    }
    // What an in-place rewrite cut off after 20 bytes leaves: the new start, the old rest from the
    // same offset, and ten NUL bytes for the room the longer new text had taken.
    const QByteArray cutOff = fresh.left(20) + old.mid(20) + QByteArray(10, '\0');
    fx.env.writeFile(QStringLiteral("Sajt/sida.htm"), cutOff);

    // Answering Yes takes the kept copy; the question must come before the file is read.
    fx.env.prompts->expect(QStringLiteral("Orbelune avslutades mitt i en sparning av ") + path, Answer::Yes,
                           QStringLiteral("Avbruten sparning"));
    Form1 *f = open(path);
    QVERIFY(fx.env.prompts->allUsed());
    QVERIFY(f);
    // The editor gets the old text, its CR LF shown as "\n".
    QCOMPARE(f->Text1->text(), QStringLiteral("<p>gammal text som var sparad</p>\n"));
    // The damaged bytes are not lost: they are kept beside the file, under its name plus
    // ".skadad".
    QCOMPARE(readAll(path + QStringLiteral(".skadad")), cutOff);
    // Once settled, no kept copy is left for the path.
    QVERIFY(keptCopiesOf(path).isEmpty());
}

void TestOpenSave::openRefused_data()
{
    // reason is a word the refusal must contain; the missing-file row gives an empty one, which
    // every text contains.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "saknas.htm" << QByteArray() << "";
    QTest::newRow("folder") << "mapp" << QByteArray() << "katalog";
    // Bytes with NULs, as in an image file, are refused.
    QTest::newRow("nul bytes") << "bild.htm" << QByteArray("GIF89a\0\0\1", 9) << "NUL";
    // A file holding the row's editor-only character is refused as well.
    QTest::newRow("editor-only character") << "konstig.htm" << QByteArray("a\xe2\x80\xa9\x62") << "specialtecken";
}

void TestOpenSave::openRefused()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    MainWindowWithEnv fx;
    QString path = fx.env.file(name);
    // The folder row makes a directory at the path; the missing-file row writes nothing, as its
    // bytes are empty.
    if (name == QLatin1String("mapp"))
        QDir().mkpath(path);
    else if (!bytes.isEmpty())
        fx.env.writeFile(name, bytes);
    fx.env.prompts->expect(QStringLiteral("Kan ej öppna filen: ") + path, Answer::OK, QStringLiteral("Öppna dokument"));
    // OpenDocument returns false on refusal, after the notice is shown.
    QVERIFY(!OpenDocument(path));
    QVERIFY(fx.env.prompts->allUsed());
    QVERIFY(fx.env.prompts->shown.last().text.contains(reason));
    // The refusal is an Information notice, not an error.
    QCOMPARE(fx.env.prompts->shown.last().icon, MsgIcon::Information);
    // No window, no slot, no tool.
    QCOMPARE(DocStates().size(), 1);
    QVERIFY(fx.docBand()->tools().isEmpty());
    QCOMPARE(ActiveDocument(), nullptr);
}

void TestOpenSave::roundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QByteArray high;
    // The 32 bytes from 0x80 to 0x9F, where browserText's windows-1252 table applies, must survive
    // a round trip too.
    for (int c = 0x80; c <= 0x9F; ++c)
        high.append(char(c));
    QTest::newRow("windows-1252") << QByteArray("<p>\xe5\xe4\xf6 \xc5\xc4\xd6</p>\r\n<p>") + high + QByteArray("</p>\r\n");
    QTest::newRow("utf-8") << QByteArray("<p>\xc3\xa5\xc3\xa4\xc3\xb6 \xe2\x82\xac</p>\n");
    QTest::newRow("utf-8 bom crlf") << QByteArray("\xef\xbb\xbf<p>\xc3\xa5</p>\r\n");
    QTest::newRow("crlf") << QByteArray("<html>\r\n<body>\r\n</body>\r\n</html>\r\n");
    QTest::newRow("lf") << QByteArray("<html>\n<body>\n</body>\n</html>\n");
    QTest::newRow("no final line break") << QByteArray("<html>\r\n</html>");
    QTest::newRow("cr") << QByteArray("<html>\r<body>\r</body>\r</html>\r");
    QTest::newRow("no line break at all") << QByteArray("<p>hej</p>");
    QTest::newRow("ascii declared utf-8") << QByteArray("<head><meta charset=\"utf-8\"></head>\n");
    // Bytes that are not valid UTF-8 must come back unchanged as well.
    QTest::newRow("invalid utf-8") << QByteArray("\xc3\x28\xff\xfe\n");
    // An empty file opens and saves as an empty file.
    QTest::newRow("empty") << QByteArray();
}

void TestOpenSave::roundTrip()
{
    QFETCH(QByteArray, bytes);
    MainWindowWithEnv fx;
    const QString path = fx.env.writeFile(QStringLiteral("rund.htm"), bytes);
    Form1 *f = open(path);
    QVERIFY(f);
    // Saving unchanged to its own path (second argument 0) must give back the bytes exactly:
    // encoding, mark, line breaks and a missing final break.
    QVERIFY(SaveDocument(f->Caption(), 0));
    QCOMPARE(readAll(path), bytes);
    // No row may raise a prompt, neither at open nor at save.
    QVERIFY(fx.env.prompts->shown.isEmpty());
}

void TestOpenSave::saveKeepsTheExecBit()
{
    MainWindowWithEnv fx;
    const QString path = fx.env.writeFile(QStringLiteral("skript.sh"), "#!/bin/sh\necho hej\n");
    // Owner read, write and execute; group and others read and execute.
    const auto perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                       | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    QVERIFY(QFile::setPermissions(path, perms));
    Form1 *f = open(path);
    // type puts the text after the last line; the save gives that line the file's line break.
    MainWindowWithEnv::type(f, QStringLiteral("exit 0"));
    QVERIFY(SaveDocument(path, 0));
    QCOMPARE(readAll(path), QByteArray("#!/bin/sh\necho hej\nexit 0\n"));
    // The save must not reset the permissions the file had.
    QCOMPARE(QFile::permissions(path) & 0x7077, perms);
}

void TestOpenSave::saveThroughASymlink()
{
    MainWindowWithEnv fx;
    const QString target = fx.env.writeFile(QStringLiteral("riktig/sida.htm"), "<p>\n");
    const QString link = fx.env.file(QStringLiteral("länk.htm"));
    // link is a symbolic link to target, which lives in another folder.
    QVERIFY(QFile::link(target, link));
    Form1 *f = open(link);
    MainWindowWithEnv::type(f, QStringLiteral("ny"));
    QVERIFY(SaveDocument(link, 0));
    // The save writes through the link: the link stays a link with the same target, the target
    // gets the text, and the caption keeps the link's path.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), target);
    QCOMPARE(readAll(target), QByteArray("<p>\nny\n"));
    QCOMPARE(f->Caption(), link);
}

void TestOpenSave::readOnlyFileIsAsked_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes makes it writable and saves") << int(Answer::Yes);
    QTest::newRow("No saves nothing") << int(Answer::No);
}

void TestOpenSave::readOnlyFileIsAsked()
{
    QFETCH(int, answer);
    MainWindowWithEnv fx;
    const QString path = fx.env.writeFile(QStringLiteral("skyddad.htm"), "gammal\n");
    // Read-only, and executable too: the question does not depend on other bits.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup));
    Form1 *f = open(path);
    MainWindowWithEnv::type(f, QStringLiteral("ny"));
    // The question is asked before anything is written; on No a second notice says the save is
    // cancelled.
    fx.env.prompts->expect(QStringLiteral("är skrivskyddat!"), answer, QStringLiteral("Kan ej spara skrivskyddat dokument"));
    if (answer == Answer::No)
        fx.env.prompts->expect(QStringLiteral(" kan ej sparas..."), Answer::OK, QStringLiteral("Spara avbryts"));
    const bool saved = SaveDocument(path, 0);
    QVERIFY(fx.env.prompts->allUsed());
    // The question is system modal.
    QVERIFY(fx.env.prompts->shown.first().systemModal);
    QCOMPARE(fx.env.prompts->shown.first().text,
             QStringLiteral("Dokumentet ") + path
                 + QStringLiteral(" är skrivskyddat! Vill du att programmet tar bort skrivskyddet så att du kan spara "
                                  "dokumentet i alla fall?"));
    if (answer == Answer::Yes) {
        QVERIFY(saved);
        QCOMPARE(readAll(path), QByteArray("gammal\nny\n"));
        // Yes adds the owner's write permission, keeps the execute bit, saves and clears the
        // changed flag.
        QVERIFY(QFile::permissions(path) & QFileDevice::WriteOwner);
        QVERIFY(QFile::permissions(path) & QFileDevice::ExeOwner);
        QVERIFY(!DocStates()[1].Dirty);
    } else {
        QVERIFY(!saved);
        QCOMPARE(readAll(path), QByteArray("gammal\n"));
        // No writes nothing and leaves the document changed.
        QVERIFY(DocStates()[1].Dirty);
    }
}

void TestOpenSave::failedWriteLeavesTheOldFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("reason");
    // reason is the phrase the error message names; each row makes the write fail another way.
    QTest::newRow("full disk") << "full" << "Filen blir för stor";
    QTest::newRow("new name in a read-only folder") << "folder" << "Behörighet saknas";
    QTest::newRow("folder gone") << "gone" << "Mappen finns inte";
}

void TestOpenSave::failedWriteLeavesTheOldFile()
{
    QFETCH(QString, how);
    QFETCH(QString, reason);
    // root is not stopped by a read-only folder, so that row cannot fail there.
    if (how == QLatin1String("folder") && geteuid() == 0)
        QSKIP("root writes into read-only folders");
    MainWindowWithEnv fx;
    // The old file is 4096 bytes; the typed text adds 8192 more, past the 6000-byte limit the
    // full-disk row sets, so that write fails partway through.
    const QByteArray old(4096, 'x');
    const QString path = fx.env.writeFile(QStringLiteral("mapp/sida.htm"), old);
    Form1 *f = open(path);
    MainWindowWithEnv::type(f, QString(8192, QLatin1Char('y')));
    const QString folder = fx.env.file(QStringLiteral("mapp"));
    QString target = path;
    // This row saves under a new name in a folder made read-only, so no new file can be made
    // there.
    if (how == QLatin1String("folder")) {
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        target = fx.env.file(QStringLiteral("mapp/ny.htm"));
    }
    // This row saves into a folder that does not exist.
    if (how == QLatin1String("gone"))
        target = fx.env.file(QStringLiteral("borta/sida.htm"));
    fx.env.prompts->expect(QStringLiteral("Fel: ") + reason + QStringLiteral(", kunde ej spara dokument ") + target
                               + QStringLiteral("..."),
                           Answer::OK, QStringLiteral("Orbelune"));
    bool saved = true;
    {
        // The limit is held only around the save, so the checks after it read and write without
        // it.
        std::unique_ptr<FileSizeLimit> full(how == QLatin1String("full") ? new FileSizeLimit(6000) : nullptr);
        saved = SaveDocument(target, 0);
    }
    // Write permission comes back before any check, so a failing check cannot leave the folder
    // locked for cleanup.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(!saved);
    QVERIFY(fx.env.prompts->allUsed());
    // The old file keeps all its bytes, whatever failed.
    QCOMPARE(readAll(path), old);
    // Nothing else is left in the folder, hidden files counted: no half-written new file or
    // temporary copy.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("sida.htm")});
    QVERIFY(DocStates()[1].Dirty);
    // The document keeps its old path in caption and tip, and stays changed.
    QCOMPARE(f->Caption(), path);
    QCOMPARE(fx.docBand()->tools().first()->toolTip(), path);
}

void TestOpenSave::saveAsFollowsTheNewPath()
{
    MainWindowWithEnv fx;
    const QString path = fx.env.writeFile(QStringLiteral("a.htm"), "a\r\n");
    Form1 *f = open(path);
    MainWindowWithEnv::type(f, QStringLiteral("b"));
    // Typing has marked the document changed.
    QCOMPARE(fx.statusTool(QStringLiteral("DocRed"))->caption(), QStringLiteral("Redigerat"));
    const QString other = fx.env.file(QStringLiteral("ny/Kopia.htm"));
    // The folder is made first; a save into a missing folder fails, as the "gone" row of
    // failedWriteLeavesTheOldFile shows.
    QDir().mkpath(folderPart(other));
    // The second argument -1 saves under a new name.
    QVERIFY(SaveDocument(other, -1));   // nothing there: no question
    QVERIFY(fx.env.prompts->shown.isEmpty());
    QCOMPARE(readAll(other), QByteArray("a\r\nb\r\n"));   // the document's own line breaks
    QCOMPARE(readAll(path), QByteArray("a\r\n"));
    // Caption, band text, tip, changed flag and the DocRed caption all move to the new file.
    QCOMPARE(f->Caption(), other);
    QCOMPARE(fx.docCaptions(), QStringList{QStringLiteral("Kopia.htm")});
    QCOMPARE(fx.docBand()->tools().first()->toolTip(), other);
    QVERIFY(!DocStates()[1].Dirty);
    QCOMPARE(fx.statusTool(QStringLiteral("DocRed"))->caption(), QStringLiteral("Ej redigerat"));
}

void TestOpenSave::declinedReplaceStillRewritesStamps()
{
    MainWindowWithEnv fx;
    // The owner's name goes into the rewritten stamp.
    state().OwnerName = QStringLiteral("Åsa");
    const QString existing = fx.env.writeFile(QStringLiteral("finns.htm"), "orörd\n");
    Form1 *f = NewDocument();
    // A stamp line naming someone else and another program, which a save replaces.
    MainWindowWithEnv::type(f, QStringLiteral("<!Skapad av X med Y>\n<p>"));
    // Saving onto the existing file asks before replacing it; No leaves the file as it was.
    fx.env.prompts->expect(QStringLiteral("finns redan sparad"), Answer::No);
    QVERIFY(!SaveDocument(existing, -1));
    QCOMPARE(readAll(existing), QByteArray("orörd\n"));
    // The stamp is rewritten in the editor although the save was declined, so the rewrite comes
    // before the replace question.
    QCOMPARE(f->Text1->text(), QStringLiteral("<!Skapad av Åsa med Orbelune>\n<p>"));
    // The page still has no file and stays changed.
    QVERIFY(f->isNeverSaved());
    QVERIFY(DocStates()[1].Dirty);
}

void TestOpenSave::saveAsOntoAFileOpenInAnotherWindow_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("otherChanged");
    // The No row changes the older window too, so No must leave its changed flag as it was; the
    // Yes rows try the older window changed and unchanged.
    QTest::newRow("Nej") << int(Answer::No) << true;
    QTest::newRow("Ja, the other window changed") << int(Answer::Yes) << true;
    QTest::newRow("Ja, the other window as read") << int(Answer::Yes) << false;
}

// Saving as a file another window has open says so, No by default. After Ja
// one window owns the path: the one saved. The other keeps its text, as a
// changed document never saved, so nobody's text is lost and no save of
// the older window replaces the newer file without a question.
void TestOpenSave::saveAsOntoAFileOpenInAnotherWindow()
{
    QFETCH(int, answer);
    QFETCH(bool, otherChanged);
    MainWindowWithEnv fx;
    const QString path = fx.env.writeFile(QStringLiteral("webb/sida.htm"), "gammal\n");
    Form1 *older = open(path);
    QVERIFY(older);
    // Text is typed into the older window only in the otherChanged rows.
    if (otherChanged)
        MainWindowWithEnv::type(older, QStringLiteral("ändrad "));
    const QString olderText = older->Text1->text();
    // The newer window is a new page, activated so SaveDocument acts on it.
    Form1 *newer = NewDocument();
    MainWindowWithEnv::activate(newer);
    MainWindowWithEnv::type(newer, QStringLiteral("ny text"));

    fx.env.prompts->expect(QStringLiteral("är öppen i ett annat fönster"), answer, QStringLiteral("Bekräfta"));
    // The save returns true only after Yes.
    QCOMPARE(SaveDocument(path, -1), answer == Answer::Yes);
    QVERIFY(fx.env.prompts->allUsed());
    const MessageRequest asked = fx.env.prompts->shown.last();
    QCOMPARE(asked.text, QStringLiteral("Filen ") + path
                             + QStringLiteral(" är öppen i ett annat fönster.\r\n\r\nVill du ersätta den med detta "
                                              "dokument? Det andra fönstret behåller sin text som ett nytt dokument "
                                              "som inte är sparat."));
    QCOMPARE(asked.icon, MsgIcon::Question);
    // No is the default button, so Enter keeps the file.
    QCOMPARE(asked.defaultButton, int(Answer::No));
    // Whatever the answer, the older window's text is untouched.
    QCOMPARE(older->Text1->text(), olderText);
    if (answer == Answer::No) {
        QCOMPARE(readAll(path), QByteArray("gammal\n"));
        QCOMPARE(older->Caption(), path);
        QVERIFY(newer->isNeverSaved());
        QCOMPARE(DocStates()[older->Tag].Dirty, otherChanged);
        return;
    }
    QCOMPARE(readAll(path), QByteArray("ny text\n"));
    QCOMPARE(newer->Caption(), path);
    // After Yes the older window gets the unsaved name built from "Dokument:" and its tag, and
    // stays changed so its text is not lost.
    const QString unsaved = QStringLiteral("Dokument:") + QString::number(older->Tag);
    QCOMPARE(older->Caption(), unsaved);
    QVERIFY(older->isNeverSaved());
    QVERIFY(DocStates()[older->Tag].Dirty);
    QVERIFY(!DocStates()[newer->Tag].Dirty);
    // The older window shows its unsaved name and the newer the file's name.
    QCOMPARE(fx.docCaptions(), (QStringList{unsaved, QStringLiteral("sida.htm")}));
    QCOMPARE(fx.docBand()->tools().first()->toolTip(), unsaved);
    // The path is the saved window's alone: it is open once, and saving it
    // again asks nothing.
    QCOMPARE(fx.pressedTips(), QStringList{path});
    MainWindowWithEnv::type(newer, QStringLiteral("!"));
    // The newer window saves to the path again without a question: the prompt count stays at one.
    QVERIFY(SaveDocument(path, 0));
    QCOMPARE(fx.env.prompts->shown.size(), 1);
    QCOMPARE(readAll(path), QByteArray("ny text!\n"));
    // Opening the path once more is refused as already open, and the notice quotes the path.
    fx.env.prompts->expect(QStringLiteral("redan öppnat"), Answer::OK);
    QVERIFY(!OpenDocument(path));
    QVERIFY(fx.env.prompts->shown.last().text.contains(QStringLiteral("\"") + path + QStringLiteral("\"")));
    QCOMPARE(fx.env.prompts->shown.size(), 2);
}

void TestOpenSave::stampsAreRewrittenOnSave()
{
    MainWindowWithEnv fx;
    state().OwnerName = QStringLiteral("Nisse");
    // Two stamp lines at the top and two later, one in capitals and one in lower case; all four
    // must be rewritten.
    const QString path = fx.env.writeFile(
        QStringLiteral("stamp.htm"),
        "<!DOCTYPE HTML>\n<!Skapad av Gammal med Annat>\n<!Tid: 01.02 Datum: 990101>\n<p>text</p>\n"
        "xx <!SKAPAD AV b>\n<!tid: sist>");
    Form1 *f = open(path);
    // The cursor position must survive the rewrite.
    f->Text1->setSelStart(20);
    QVERIFY(SaveDocument(path, 0));
    const QString date = QStringLiteral("2026-12-14");   // Swedish, whatever the locale
    // The expected stamps hold one fixed time and date, which the test environment must give the
    // save for the comparison to hold.
    const QString expected = QStringLiteral("<!DOCTYPE HTML>\n<!Skapad av Nisse med Orbelune>\n<!Tid: 10.30 Datum: ") + date
                             + QStringLiteral(">\n<p>text</p>\nxx <!Skapad av Nisse med Orbelune>\n<!Tid: 10.30 Datum: ")
                             + date + QStringLiteral(">");
    // Every stamp, whatever its case or content, takes the same form with the owner's name, in the
    // editor as well as on disk.
    QCOMPARE(f->Text1->text(), expected);
    QCOMPARE(f->Text1->selStart(), 20);
    QCOMPARE(QString::fromUtf8(readAll(path)), expected);   // no final break: the file had none
}

// Neither answer loses a letter: Yes writes UTF-8 that reads back as the
// editor shows it, No writes nothing.
void TestOpenSave::charactersTheEncodingCannotHold_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QByteArray>("saved");   // with Yes
    // The Yes rows expect the UTF-8 mark at the start, then the page's old text and the typed line
    // in UTF-8.
    QTest::newRow("Yes: UTF-8") << "\xe5\n"_ba << int(Answer::Yes) << "\xef\xbb\xbf\xc3\xa5\n\xce\xa9\n"_ba;
    QTest::newRow("No: nothing written") << "\xe5\n"_ba << int(Answer::No) << QByteArray();
    // A page declaring windows-1252, holding the bytes the row's name describes.
    const QByteArray lo = "<meta charset=windows-1252>\n<td>L\xd6\xa0</td>\n";
    QTest::newRow("LÖ and a no-break space, Yes")
        << lo << int(Answer::Yes)
        << "\xef\xbb\xbf<meta charset=windows-1252>\n<td>L\xc3\x96\xc2\xa0</td>\n\xce\xa9\n"_ba;
    QTest::newRow("LÖ and a no-break space, No") << lo << int(Answer::No) << QByteArray();
}

void TestOpenSave::charactersTheEncodingCannotHold()
{
    QFETCH(QByteArray, file);
    QFETCH(int, answer);
    QFETCH(QByteArray, saved);
    MainWindowWithEnv fx;
    const QString path = fx.env.writeFile(QStringLiteral("grek.htm"), file);
    Form1 *f = open(path);
    // Opening these files asks nothing.
    QVERIFY(fx.env.prompts->shown.isEmpty());
    // The editor's raw text before typing, to compare with the file read back.
    const QString read = f->Text1->toRawText();
    MainWindowWithEnv::type(f, QStringLiteral("Ω"));
    // The typed character does not fit the file's encoding, so the save asks whether to write
    // UTF-8.
    fx.env.prompts->expect(QStringLiteral("UTF-8"), answer);
    if (answer != Answer::Yes)
        fx.env.prompts->expect(QStringLiteral("sparades inte"), Answer::OK);
    QCOMPARE(SaveDocument(path, 0), answer == Answer::Yes);
    QVERIFY(fx.env.prompts->allUsed());
    // Enter must not change the file's encoding.
    QCOMPARE(fx.env.prompts->shown.first().defaultButton, int(Answer::No));
    if (answer == Answer::Yes) {
        QCOMPARE(readAll(path), saved);
        // Decoding the saved bytes as an open would gives the old text plus the typed line, so no
        // letter is lost.
        QCOMPARE(decodeDocumentBytes(saved).text, read + QStringLiteral("Ω\n"));
        // The document keeps UTF-8 as its encoding afterwards.
        QCOMPARE(f->format.encoding, TextCodec::Encoding::Utf8);
        QVERIFY(SaveDocument(path, 0));   // asked once only
    } else {
        QCOMPARE(readAll(path), file);
        // On No the editor still holds the typed character and the file its old bytes.
        QCOMPARE(decodeDocumentBytes(file).text + QStringLiteral("Ω"), f->Text1->toRawText());
        QVERIFY(DocStates()[1].Dirty);
    }
}

// What is typed is what the browser reads: the saved bytes (and the
// preview's) read by a browser's rules give the editor's text.
void TestOpenSave::savedBytesAreWhatABrowserReads_data()
{
    QTest::addColumn<QByteArray>("file");     // empty: a new page
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("asked");       // the question answered Yes; empty: none
    QTest::addColumn<QString>("told");        // the notice at opening; empty: none
    QTest::addColumn<QString>("encoding");    // what the browser reads the saved bytes by
    QTest::addColumn<bool>("marked");
    QTest::addColumn<QByteArray>("bytes");    // the bytes saved, when they matter; empty: not looked at
    // The question asked in the rows where the typed text cannot be saved in the page's own set.
    const QString toUtf8 = QStringLiteral("Vill du spara dokumentet som UTF-8 i stället?");
    // A page declaring iso-8859-15, shared by three rows.
    const QByteArray latin9 = "<head><meta charset=\"iso-8859-15\"></head>\n<p>\xa4 5</p>\n";

    // A new page that declares UTF-8 is saved as UTF-8, without a mark and without a question.
    QTest::newRow("new page declaring utf-8")
        << QByteArray() << u"<html><head><meta charset=\"utf-8\"></head><body>å é €</body></html>"_s << QString()
        << QString() << u"utf-8"_s << false
        << "<html><head><meta charset=\"utf-8\"></head><body>\xc3\xa5 \xc3\xa9 \xe2\x82\xac</body></html>\n"_ba;
    // An ASCII page gets a UTF-8 declaration typed into its head; the save follows that
    // declaration.
    QTest::newRow("ascii page, utf-8 typed into its head")
        << "<html><head>\n"_ba
        << u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n</head><body>å é €</body>"_s
        << QString() << QString() << u"utf-8"_s << false << QByteArray();
    // Plain ASCII typed into the page leaves its own bytes as they were.
    QTest::newRow("iso-8859-15 page keeps its €") << latin9 << u"x"_s << QString() << QString() << u"iso-8859-15"_s
                                                  << false << latin9 + "x\n";
    // Characters the declared set holds are written in it, one byte each.
    QTest::newRow("Š and € typed into iso-8859-15") << latin9 << u"Š€"_s << QString() << QString()
                                                     << u"iso-8859-15"_s << false << latin9 + "\xa6\xa4\n";
    // After Yes the whole page is written in UTF-8 with the mark, the page's earlier characters
    // converted too.
    QTest::newRow("Yes to utf-8 keeps the page's €")
        << latin9 << u"Ω"_s << u"inte kan sparas som ISO-8859-15"_s << QString() << u"utf-8"_s << true
        << "\xef\xbb\xbf<head><meta charset=\"iso-8859-15\"></head>\n<p>\xe2\x82\xac 5</p>\n\xce\xa9\n"_ba;
    QTest::newRow("windows-1252 declared, € typed")
        << "<head><meta charset=windows-1252></head>\n"_ba << u"€"_s << QString() << QString() << u"windows-1252"_s
        << false << "<head><meta charset=windows-1252></head>\n\x80\n"_ba;
    // With no declaration the file stays windows-1252, as a browser reads it.
    QTest::newRow("no declaration: as it always was")
        << "<p>b\xe5t</p>\n"_ba << u"ä"_s << QString() << QString() << u"windows-1252"_s << false
        << "<p>b\xe5t</p>\n\xe4\n"_ba;
    // A character windows-1252 lacks needs the question; after Yes the file gets the mark, since
    // no declaration says UTF-8.
    QTest::newRow("no declaration, Ω") << "<p>b\xe5t</p>\n"_ba << u"Ω"_s << toUtf8 << QString() << u"utf-8"_s << true
                                       << QByteArray();
    // Declaring iso-8859-1 changes nothing: the browser reads it as windows-1252 anyway.
    QTest::newRow("iso-8859-1 declared, Ω")
        << "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\"></head>\n<p>b\xe5t</p>\n"_ba
        << u"Ω"_s << toUtf8 << QString() << u"utf-8"_s << true << QByteArray();
    // The head says UTF-8: the page's letters are turned into UTF-8 without a question.
    QTest::newRow("utf-8 declared over windows-1252 bytes")
        << "<head><META CHARSET=UTF-8></head>\n<p>b\xe5t</p>\n"_ba << u"Ω"_s << QString() << QString() << u"utf-8"_s
        << false << "<head><META CHARSET=UTF-8></head>\n<p>b\xc3\xa5t</p>\n\xce\xa9\n"_ba;
    // Further in than a browser looks for it.
    QTest::newRow("utf-8 declared too late")
        << (QByteArray("<head><!--") + QByteArray(1100, 'x') + "--><meta charset=utf-8></head>\n<p>b\xe5t</p>\n")
        << u"Ω"_s << toUtf8 << QString() << u"utf-8"_s << true << QByteArray();
    // A UTF-8 file under a head naming iso-8859-1 is told at open, then saved as the head says, so
    // a browser reads it right.
    QTest::newRow("utf-8 file under a latin-1 head")
        << "<meta charset=iso-8859-1>\n<p>b\xc3\xa5t</p>\n"_ba << u"ä"_s << QString()
        << u"Filen är skriven i UTF-8, men dess huvud anger teckenkodningen \"iso-8859-1\""_s << u"windows-1252"_s
        << false << "<meta charset=iso-8859-1>\n<p>b\xe5t</p>\n\xe4\n"_ba;
    // "LÖ" and a no-break space are one UTF-8 character by chance.
    const QByteArray lo = "<head><meta charset=windows-1252></head>\n<td>L\xd6\xa0</td>\n";
    // Single-byte text that happens to form a valid UTF-8 character is still windows-1252 here,
    // saved back byte for byte.
    QTest::newRow("LÖ and a no-break space under windows-1252")
        << lo << u"x"_s << QString() << QString() << u"windows-1252"_s << false << lo + "x\n";
    // With a character the set lacks, Yes converts those bytes to UTF-8 with the rest of the page.
    QTest::newRow("LÖ and a no-break space under windows-1252, Ω")
        << lo << u"Ω"_s << toUtf8 << QString() << u"utf-8"_s << true
        << "\xef\xbb\xbf<head><meta charset=windows-1252></head>\n<td>L\xc3\x96\xc2\xa0</td>\n\xce\xa9\n"_ba;
    // Saved as the head says, "Å" and a no-break space make such a character.
    QTest::newRow("utf-8 Å and a no-break space under windows-1252")
        << "<meta charset=windows-1252>\n<td>\xc3\x85\xc2\xa0</td>\n"_ba << u"x"_s << QString()
        << u"Filen är skriven i UTF-8, men dess huvud anger teckenkodningen \"windows-1252\""_s << u"windows-1252"_s
        << false << "<meta charset=windows-1252>\n<td>\xc5\xa0</td>\nx\n"_ba;
    // Without a head such bytes are read as UTF-8: the page is not written as them.
    QTest::newRow("new page, LÖ and a no-break space")
        << QByteArray() << u"<td>LÖ\u00a0</td>"_s << u"läses som andra tecken när dokumentet öppnas igen"_s
        << QString() << u"utf-8"_s << true << "\xef\xbb\xbf<td>L\xc3\x96\xc2\xa0</td>\n"_ba;
}

void TestOpenSave::savedBytesAreWhatABrowserReads()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, typed);
    QFETCH(QString, asked);
    QFETCH(QString, told);
    QFETCH(QString, encoding);
    QFETCH(bool, marked);
    QFETCH(QByteArray, bytes);
    MainWindowWithEnv fx;
    QDir().mkpath(AppPaths::appPath() + QStringLiteral("/nyafiler"));
    // A new page saves to ny.htm, which does not exist yet; the other rows open a file written
    // from the row's bytes.
    const QString path = file.isEmpty() ? fx.env.file(QStringLiteral("ny.htm"))
                                        : fx.env.writeFile(QStringLiteral("båt.htm"), file);
    // A notice at open must be expected before the open.
    if (!told.isEmpty())
        fx.env.prompts->expect(told, Answer::OK, QStringLiteral("Öppna dokument"));
    Form1 *f = file.isEmpty() ? NewDocument() : open(path);
    QVERIFY(f);
    QVERIFY(fx.env.prompts->allUsed());
    // Prompts seen at open are counted, so the later checks count only what saving asks.
    const qsizetype shownAtOpen = fx.env.prompts->shown.size();
    MainWindowWithEnv::type(f, typed);
    // The preview is written as the save will be, without a question.
    const QString preview = WritePreviewFile();
    QVERIFY(!preview.isEmpty());
    QCOMPARE(fx.env.prompts->shown.size(), shownAtOpen);
    if (!asked.isEmpty())
        fx.env.prompts->expect(asked, Answer::Yes, QStringLiteral("Spara dokument"));
    QVERIFY(SaveDocument(path, 0));
    QVERIFY(fx.env.prompts->allUsed());
    QCOMPARE(fx.env.prompts->shown.size(), shownAtOpen + (asked.isEmpty() ? 0 : 1));
    const QByteArray saved = readAll(path);
    if (!asked.isEmpty())   // the question tells what the file gets
        QCOMPARE(fx.env.prompts->shown.last().text.contains(QStringLiteral("BOM")), marked);
    // The saved bytes must make a browser choose the row's encoding, with a mark exactly when the
    // row says so.
    QCOMPARE(browserEncoding(saved), encoding);
    QCOMPARE(saved.startsWith("\xef\xbb\xbf"), marked);
    QString shown = f->Text1->toRawText();
    // Every saved file ends in a line break, which the editor's text may lack, so one is added
    // before comparing.
    if (!shown.endsWith(QLatin1Char('\n')))
        shown += QLatin1Char('\n');
    // A browser reading the saved bytes shows exactly the editor's text.
    QCOMPARE(browserText(saved), shown);
    // Opened again, the page shows what was saved.
    QCOMPARE(decodeDocumentBytes(saved).text, shown);
    if (!bytes.isEmpty())
        QCOMPARE(saved, bytes);
    // The preview holds the very bytes the save wrote.
    QCOMPARE(readAll(preview), saved);
    // Saved again: the same bytes, nothing asked.
    MainWindowWithEnv::type(f, QStringLiteral("y"));
    // A second save keeps the chosen encoding and asks nothing more.
    QVERIFY(SaveDocument(path, 0));
    QCOMPARE(fx.env.prompts->shown.size(), shownAtOpen + (asked.isEmpty() ? 0 : 1));
    QCOMPARE(browserText(readAll(path)), f->Text1->toRawText() + QLatin1Char('\n'));
}

// A head that names a set the program cannot write is told before anything
// is written; a text of ASCII alone is the same in every such set.
void TestOpenSave::unwritableCharsetIsToldBeforeSaving_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("answer");   // 0: not asked
    // A page declaring iso-8859-2, a set the program cannot write, holding bytes of that set.
    const QByteArray latin2 = "<head><meta charset=\"iso-8859-2\"></head>\n<p>\xb3\xf3" "d\xbc</p>\n";
    QTest::newRow("Yes: the page's bytes kept") << latin2 << int(Answer::Yes);
    QTest::newRow("No: nothing written") << latin2 << int(Answer::No);
    // An ASCII page declaring koi8-r is written without a question, since its text is the same in
    // any such set.
    QTest::newRow("ascii alone: not asked") << "<head><meta charset=koi8-r></head>\n"_ba << 0;
}

void TestOpenSave::unwritableCharsetIsToldBeforeSaving()
{
    QFETCH(QByteArray, file);
    QFETCH(int, answer);
    MainWindowWithEnv fx;
    const QString path = fx.env.writeFile(QStringLiteral("polska.htm"), file);
    Form1 *f = open(path);
    QVERIFY(f);
    QVERIFY(fx.env.prompts->shown.isEmpty());
    MainWindowWithEnv::type(f, QStringLiteral("x"));
    QByteArray onDiskWhenAsked;
    // Records the file as it is when the first prompt appears, to prove nothing was written before
    // asking.
    fx.env.prompts->onShow = [&](const MessageRequest &) {
        if (onDiskWhenAsked.isEmpty())
            onDiskWhenAsked = readAll(path);
    };
    if (answer) {
        fx.env.prompts->expect(QStringLiteral("anger teckenkodningen \"iso-8859-2\""), answer,
                               QStringLiteral("Spara dokument"));
        if (answer == Answer::No)
            fx.env.prompts->expect(QStringLiteral(" sparades inte."), Answer::OK);
    }
    // Only No cancels; the ASCII row and Yes both save.
    QCOMPARE(SaveDocument(path, 0), answer != Answer::No);
    QVERIFY(fx.env.prompts->allUsed());
    if (!answer) {
        QVERIFY(fx.env.prompts->shown.isEmpty());
        QCOMPARE(readAll(path), file + "x\n");
        return;
    }
    // When asked, the file still held its first bytes.
    QCOMPARE(onDiskWhenAsked, file);
    // No is the default, so Enter leaves the page unwritten.
    QCOMPARE(fx.env.prompts->shown.first().defaultButton, int(Answer::No));
    if (answer == Answer::No) {
        // The notice after No mentions utf-8.
        QVERIFY(fx.env.prompts->shown.last().text.contains(QStringLiteral("utf-8")));
        QCOMPARE(readAll(path), file);
        QVERIFY(DocStates()[1].Dirty);
        return;
    }
    // Yes keeps the page's bytes and appends the typed ASCII line.
    QCOMPARE(readAll(path), file + "x\n");
    // Asked once for that set.
    MainWindowWithEnv::type(f, QStringLiteral("y"));
    QVERIFY(SaveDocument(path, 0));
    // A later save asks nothing more: one prompt in all.
    QCOMPARE(fx.env.prompts->shown.size(), 1);
    QCOMPARE(readAll(path), file + "xy\n");
}

void TestOpenSave::noticesAtOpen_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("told");
    QTest::addColumn<QByteArray>("saved");
    // A file mixing CR LF and LF is told at open, and the save gives every line the break the
    // notice names, the typed one included.
    QTest::newRow("mixed line breaks")
        << QByteArray("<p>a</p>\r\n<p>b</p>\n<p>c</p>\r\n")
        << QStringLiteral("Filen har blandade radbrytningar. När den sparas får alla rader samma radbrytning: "
                          "CR LF (Windows).")
        << QByteArray("<p>a</p>\r\n<p>b</p>\r\n<p>c</p>\r\nx\r\n");
    // A lone CR inside a line counts as a mixed break too; here the notice names LF.
    QTest::newRow("lone cr inside a line")
        << QByteArray("a\nb\rc\n")
        << QStringLiteral("Filen har blandade radbrytningar. När den sparas får alla rader samma radbrytning: "
                          "LF (Linux och macOS).")
        << QByteArray("a\nb\nc\nx\n");
    // Invalid UTF-8 is told and shown as Windows-1252, and the save writes the bytes back
    // unchanged before the typed line.
    QTest::newRow("utf-8 with a bad byte")
        << QByteArray("<p>\xc3\xa5\xe5</p>\n")
        << QStringLiteral("Filen är inte giltig UTF-8: den innehåller byte som inte hör till något UTF-8-tecken. "
                          "Den visas därför som Windows-1252")
        << QByteArray("<p>\xc3\xa5\xe5</p>\nx\n");
}

void TestOpenSave::noticesAtOpen()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, told);
    QFETCH(QByteArray, saved);
    MainWindowWithEnv fx;
    const QString path = fx.env.writeFile(QStringLiteral("blandat.htm"), bytes);
    fx.env.prompts->expect(told, Answer::OK, QStringLiteral("Öppna dokument"));
    Form1 *f = open(path);
    QVERIFY(f);
    QVERIFY(fx.env.prompts->allUsed());
    QCOMPARE(fx.env.prompts->shown.size(), 1);
    // The notice starts with the path and a blank line.
    QVERIFY(fx.env.prompts->shown.first().text.startsWith(path + QStringLiteral("\r\n\r\n")));
    QCOMPARE(fx.env.prompts->shown.first().icon, MsgIcon::Information);
    // A notice at open does not mark the document changed.
    QVERIFY(!DocStates()[1].Dirty);
    // Told once: the save asks nothing.
    MainWindowFixture::type(f, QStringLiteral("x"));
    // Told once at open, the save asks nothing.
    QVERIFY(SaveDocument(path, 0));
    QCOMPARE(fx.env.prompts->shown.size(), 1);
    QCOMPARE(readAll(path), saved);
}

void TestOpenSave::brokenUtf8IsNotDoubleEncoded()
{
    MainWindowWithEnv fx;
    const QByteArray bytes("<p>R\xc3\xa4ksm\xc3\xb6rg\xe5s</p>\n");
    const QString path = fx.env.writeFile(QStringLiteral("trasig.htm"), bytes);
    // The file is told as invalid UTF-8 at open.
    fx.env.prompts->expect(QStringLiteral("inte giltig UTF-8"), Answer::OK);
    Form1 *f = open(path);
    // Each UTF-8 pair shows as two characters, as Windows-1252 reads them, and the lone byte as
    // one, so a save without new characters would write the same bytes back.
    QCOMPARE(f->Text1->text(), QStringLiteral("<p>RÃ¤ksmÃ¶rgås</p>\n"));
    MainWindowFixture::type(f, QStringLiteral("Ω"));
    // The user takes the default answer.
    fx.env.prompts->expect(QStringLiteral("Vill du spara dokumentet som UTF-8 i stället?"), Answer::No);
    // and is told that nothing was saved, and how to save.
    fx.env.prompts->expect(QStringLiteral(" sparades inte."), Answer::OK);
    QVERIFY(!SaveDocument(path, 0));
    QVERIFY(fx.env.prompts->allUsed());
    // The UTF-8 question, second to last, defaults to No.
    QCOMPARE(fx.env.prompts->shown.at(fx.env.prompts->shown.size() - 2).defaultButton, int(Answer::No));
    const MessageRequest &told = fx.env.prompts->shown.last();
    // The closing notice is an Exclamation that names the path; its text also holds the hint the
    // next check looks for.
    QCOMPARE(told.icon, MsgIcon::Exclamation);
    QVERIFY(told.text.contains(path));
    QVERIFY(told.text.contains(QStringLiteral("svara Ja")));
    // The file keeps its bytes and the document stays changed.
    QCOMPARE(readAll(path), bytes);
    QVERIFY(DocStates()[1].Dirty);
}

void TestOpenSave::windows1252WithValidPairIsNotBroken()
{
    MainWindowWithEnv fx;
    // "Ö" and a no-break space read together as one UTF-8 character; the
    // other letters do not, so the file is Windows-1252 and nothing is told.
    const QByteArray bytes("<p>\xd6\xa0stra g\xe5rden</p>\n");
    const QString path = fx.env.writeFile(QStringLiteral("gammal.htm"), bytes);
    Form1 *f = open(path);
    // Shown as Windows-1252, one character per byte.
    QCOMPARE(f->Text1->text(), QStringLiteral("<p>Ö\u00a0stra gården</p>\n"));
    QVERIFY(fx.env.prompts->shown.isEmpty());
    // Saved back byte for byte, without a question.
    QVERIFY(SaveDocument(path, 0));
    QCOMPARE(readAll(path), bytes);
}

void TestOpenSave::declaredCharsetDecidesForAscii_data()
{
    // An ASCII head with or without a declared charset; typed holds the bytes the three typed
    // letters must become.
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("typed");
    // A declared UTF-8 in either form, quoted or not, in capitals or not, makes the letters UTF-8.
    QTest::newRow("meta charset utf-8") << QByteArray("<head><meta charset=\"utf-8\"></head>\n")
                                        << QByteArray("\xc3\xa5\xc3\xa4\xc3\xb6\n");
    QTest::newRow("content-type, capitals, no quotes")
        << QByteArray("<HEAD><META HTTP-EQUIV=Content-Type CONTENT=text/html;CHARSET=UTF-8></HEAD>\n")
        << QByteArray("\xc3\xa5\xc3\xa4\xc3\xb6\n");
    // windows-1252, iso-8859-1 and no declaration give one byte per letter.
    QTest::newRow("windows-1252") << QByteArray("<head><meta charset=windows-1252></head>\n")
                                  << QByteArray("\xe5\xe4\xf6\n");
    QTest::newRow("iso-8859-1") << QByteArray("<head><meta content=\"text/html; charset=iso-8859-1\"></head>\n")
                                << QByteArray("\xe5\xe4\xf6\n");
    QTest::newRow("none") << QByteArray("<head><title>Hem</title></head>\n") << QByteArray("\xe5\xe4\xf6\n");
}

void TestOpenSave::declaredCharsetDecidesForAscii()
{
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, typed);
    MainWindowWithEnv fx;
    const QString path = fx.env.writeFile(QStringLiteral("ascii.htm"), head);
    Form1 *f = open(path);
    MainWindowFixture::type(f, QStringLiteral("åäö"));
    QVERIFY(SaveDocument(path, 0));
    // No row asks: each declared set can hold the letters.
    QVERIFY(fx.env.prompts->shown.isEmpty());
    QCOMPARE(readAll(path), head + typed);
}

void TestOpenSave::specialFileIsRefused()
{
    MainWindowWithEnv fx;
    const QString path = fx.env.file(QStringLiteral("rör.htm"));
    // A FIFO at the document's path; opening it for reading would block until a writer came.
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    fx.env.prompts->expect(QStringLiteral("Kan ej öppna filen: ") + path, Answer::OK, QStringLiteral("Öppna dokument"));
    QVERIFY(!OpenDocument(path));   // returns at once instead of waiting for a writer
    QVERIFY(fx.env.prompts->allUsed());
    // The notice says the path is not a regular file.
    QVERIFY(fx.env.prompts->shown.last().text.contains(QStringLiteral("ingen vanlig fil")));
    QCOMPARE(DocStates().size(), 1);
}

// Sets both the access and the modification time, at full precision, so a test can put a file's
// time back to what it was.
static void setModified(const QString &path, const timespec &when)
{
    const timespec times[2] = {when, when};
    // QCOMPARE in a void helper ends the helper only; the test is still marked failed.
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// Returns the modification time with nanoseconds; a failed stat leaves it zero.
static timespec modifiedAt(const QString &path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mtim;
}

void TestOpenSave::changedOnDisk_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("answer");   // 0: not asked
    QTest::addColumn<QByteArray>("after");
    // The file after a save of the typed line; a row expecting it has been saved.
    const QByteArray mine("rad 1\nmin rad\n");
    // Another program appends a line: the save asks, No keeps that program's file, Yes replaces it
    // with the editor's text.
    QTest::newRow("line added, No keeps it") << "append" << int(Answer::No) << QByteArray("rad 1\nannan rad\n");
    QTest::newRow("line added, Yes overwrites") << "append" << int(Answer::Yes) << mine;
    // Same size and same time but other content is still caught, so the check cannot rest on size
    // and time alone.
    QTest::newRow("same size and time, other content") << "same-size" << int(Answer::No) << QByteArray("RAD 1\n");
    // Replaced by a rename: another file at the same path.
    QTest::newRow("replaced by another program") << "replace" << int(Answer::No) << QByteArray("ny fil\n");
    // A newer time with unchanged content asks nothing and saves.
    QTest::newRow("only touched") << "touch" << 0 << mine;
    // A deleted file is written again without a question.
    QTest::newRow("deleted") << "delete" << 0 << mine;
    // With its folder gone the save fails with an error, and readAll's marker stands for no file.
    QTest::newRow("folder deleted too") << "delete-folder" << 0 << QByteArray("<unreadable>");
}

void TestOpenSave::changedOnDisk()
{
    QFETCH(QString, change);
    QFETCH(int, answer);
    QFETCH(QByteArray, after);
    MainWindowWithEnv fx;
    const QString path = fx.env.writeFile(QStringLiteral("mapp/delad.htm"), "rad 1\n");
    Form1 *f = open(path);
    MainWindowFixture::type(f, QStringLiteral("min rad"));
    // Taken after the open and before the change, for the same-size row to restore.
    const timespec opened = modifiedAt(path);
    if (change == QLatin1String("append")) {
        QFile other(path);
        QVERIFY(other.open(QIODevice::Append));
        other.write("annan rad\n");
    } else if (change == QLatin1String("same-size")) {
        fx.env.writeFile(QStringLiteral("mapp/delad.htm"), "RAD 1\n");
        // Puts the time back, so only the content differs.
        setModified(path, opened);
    } else if (change == QLatin1String("replace")) {
        const QString copy = fx.env.writeFile(QStringLiteral("mapp/kopia"), "ny fil\n");
        // rename puts a different file at the path, as a program that saves through a copy does.
        QVERIFY(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()) == 0);
    } else if (change == QLatin1String("touch")) {
        // One hour later, with the content the same.
        setModified(path, timespec{opened.tv_sec + 3600, 0});
    } else if (change == QLatin1String("delete")) {
        QVERIFY(QFile::remove(path));
    } else {
        QVERIFY(QDir(fx.env.file(QStringLiteral("mapp"))).removeRecursively());
        // The error for a missing folder comes instead of the question.
        fx.env.prompts->expect(QStringLiteral("Fel: Mappen finns inte, kunde ej spara dokument"), Answer::OK);
    }
    if (answer)
        fx.env.prompts->expect(QStringLiteral("Filen ") + path
                                   + QStringLiteral(" har ändrats av ett annat program sedan den öppnades"),
                               answer, QStringLiteral("Spara dokument"));
    const bool saved = SaveDocument(path, 0);
    QVERIFY(fx.env.prompts->allUsed());
    QCOMPARE(readAll(path), after);
    // The save succeeds exactly when the editor's text is on disk afterwards.
    QCOMPARE(saved, after == "rad 1\nmin rad\n");
    // A failed or declined save leaves the document changed.
    QCOMPARE(DocStates()[1].Dirty, !saved);
    if (answer) {
        QCOMPARE(fx.env.prompts->shown.first().defaultButton, int(Answer::No));
        // The question offers Yes and No, with No the default.
        QCOMPARE(fx.env.prompts->shown.first().buttons, MsgButtons::YesNo);
    }
}

void TestOpenSave::savedStateIsRemembered()
{
    MainWindowWithEnv fx;
    const QString path = fx.env.writeFile(QStringLiteral("a.htm"), "a\n");
    Form1 *f = open(path);
    MainWindowFixture::type(f, QStringLiteral("b"));
    QVERIFY(SaveDocument(path, 0));
    MainWindowFixture::type(f, QStringLiteral("\nc"));
    QVERIFY(SaveDocument(path, 0));   // its own save is no change by another program
    QVERIFY(fx.env.prompts->shown.isEmpty());
    QCOMPARE(readAll(path), QByteArray("a\nb\nc\n"));

    // Saved under a new name, that file is the one watched.
    const QString other = fx.env.file(QStringLiteral("b.htm"));
    // A save under a new name makes that file the one whose outside changes are watched.
    QVERIFY(SaveDocument(other, -1));
    QFile out(other);
    QVERIFY(out.open(QIODevice::Append));
    // Another program appends to the new file.
    out.write("extern\n");
    out.close();
    MainWindowFixture::type(f, QStringLiteral("d"));
    fx.env.prompts->expect(QStringLiteral("har ändrats av ett annat program"), Answer::No);
    // The next save to it asks; No leaves the other program's line in place.
    QVERIFY(!SaveDocument(other, 0));
    QVERIFY(fx.env.prompts->allUsed());
    QCOMPARE(readAll(other), QByteArray("a\nb\nc\nextern\n"));
}

void TestOpenSave::saveAllAsksAboutChangedFiles()
{
    MainWindowWithEnv fx;
    const QString p1 = fx.env.writeFile(QStringLiteral("1.htm"), "1\n");
    const QString p2 = fx.env.writeFile(QStringLiteral("2.htm"), "2\n");
    Form1 *d1 = open(p1);
    Form1 *d2 = open(p2);
    MainWindowFixture::type(d1, QStringLiteral("x"));
    MainWindowFixture::type(d2, QStringLiteral("x"));
    // 1.htm is rewritten behind the program's back; 2.htm is not.
    fx.env.writeFile(QStringLiteral("1.htm"), "1 och mer\n");
    fx.env.prompts->expect(QStringLiteral("Filen ") + p1 + QStringLiteral(" har ändrats av ett annat program"),
                           Answer::No, QStringLiteral("Spara allt"));
    // Save all asks about the changed file under its own title; No skips that file and still saves
    // the next one.
    SaveAllDocuments();
    QVERIFY(fx.env.prompts->allUsed());
    QCOMPARE(readAll(p1), QByteArray("1 och mer\n"));
    QCOMPARE(readAll(p2), QByteArray("2\nx\n"));
    QVERIFY(DocStates()[1].Dirty);
    QVERIFY(!DocStates()[2].Dirty);
}

void TestOpenSave::saveStaysWithItsDocument()
{
    MainWindowWithEnv fx;
    const QString pathA = fx.env.writeFile(QStringLiteral("a.htm"), "a\n");
    const QString pathB = fx.env.writeFile(QStringLiteral("b.htm"), "b\n");
    Form1 *b = open(pathB);
    Form1 *a = open(pathA);
    MainWindowWithEnv::type(b, QStringLiteral("B"));
    MainWindowWithEnv::type(a, QStringLiteral("A"));
    // The user switches to the other window while the save yields.
    QTimer::singleShot(0, b, [b] { MainWindowWithEnv::activate(b); });
    // The save still writes the document it was called for, not the one active when it ends.
    QVERIFY(SaveDocument(pathA, 0));
    QCOMPARE(ActiveDocument(), b);
    QCOMPARE(readAll(pathA), QByteArray("a\nA\n"));
    QCOMPARE(readAll(pathB), QByteArray("b\n"));
    // Only a's flag is cleared; b keeps its change and its path.
    QVERIFY(!DocStates()[a->Tag].Dirty);
    QVERIFY(DocStates()[b->Tag].Dirty);
    QCOMPARE(a->Caption(), pathA);
    QCOMPARE(b->Caption(), pathB);
    // The indicator belongs to the active, still changed document.
    QCOMPARE(fx.statusTool(QStringLiteral("DocRed"))->caption(), QStringLiteral("Redigerat"));
}

void TestOpenSave::saveAll()
{
    MainWindowWithEnv fx;
    const QString p1 = fx.env.writeFile(QStringLiteral("1.htm"), "1\n");
    const QString p3 = fx.env.writeFile(QStringLiteral("3.htm"), "3\r\n");
    const QString p4 = fx.env.writeFile(QStringLiteral("4.htm"), "4\n");
    Form1 *d1 = open(p1);
    // A new page with no file.
    Form1 *d2 = NewDocument();
    Form1 *d3 = open(p3);
    // A document that stays unchanged.
    open(p4);
    MainWindowWithEnv::type(d1, QStringLiteral("x"));
    MainWindowWithEnv::type(d2, QStringLiteral("x"));
    MainWindowWithEnv::type(d3, QStringLiteral("x"));
    // Save all writes only changed documents that have a file, with no prompt; the new page keeps
    // its text and changed flag.
    SaveAllDocuments();
    QVERIFY(fx.env.prompts->shown.isEmpty());
    QCOMPARE(readAll(p1), QByteArray("1\nx\n"));
    // Each file keeps its own line break.
    QCOMPARE(readAll(p3), QByteArray("3\r\nx\r\n"));
    // The unchanged file is left as it was.
    QCOMPARE(readAll(p4), QByteArray("4\n"));
    QVERIFY(!DocStates()[1].Dirty);
    QVERIFY(DocStates()[2].Dirty);
    QVERIFY(!DocStates()[3].Dirty);
    QVERIFY(d2->isNeverSaved());
}

void TestOpenSave::saveAllStopsAtAFailure()
{
    MainWindowWithEnv fx;
    const QString p1 = fx.env.writeFile(QStringLiteral("borta/1.htm"), "1\n");
    const QString p2 = fx.env.writeFile(QStringLiteral("2.htm"), "2\n");
    Form1 *d1 = open(p1);
    Form1 *d2 = open(p2);
    MainWindowWithEnv::type(d1, QStringLiteral("x"));
    MainWindowWithEnv::type(d2, QStringLiteral("x"));
    // The first document's folder is removed, so its save cannot succeed.
    QVERIFY(QDir(fx.env.file(QStringLiteral("borta"))).removeRecursively());
    // The error shown for it carries the save-all title.
    fx.env.prompts->expect(QStringLiteral("Ogiltigt namn angivet för dokument ") + p1, Answer::OK,
                           QStringLiteral("Spara allt"));
    SaveAllDocuments();
    QVERIFY(fx.env.prompts->allUsed());
    QVERIFY(DocStates()[1].Dirty);
    // After the failure save all stops: the second document is not written and stays changed.
    QVERIFY(DocStates()[2].Dirty);
    QCOMPARE(readAll(p2), QByteArray("2\n"));
}

void TestOpenSave::previewFile()
{
    MainWindowWithEnv fx;
    // A folder in the documents folder, made before the new page.
    const QString folder = fx.env.documentsPath() + QStringLiteral("/Webbsidor");
    QDir().mkpath(folder);
    Form1 *f = NewDocument();
    MainWindowWithEnv::type(f, QStringLiteral("<p>å"));
    // A new page works in that folder, so WorkDir points at it.
    QCOMPARE(state().WorkDir, folder);
    const QString preview = WritePreviewFile();
    // The preview is tempfil.htm in WorkDir, and ChosenPath becomes that folder with "/".
    QCOMPARE(preview, folder + QStringLiteral("/tempfil.htm"));
    QCOMPARE(state().ChosenPath, folder + QStringLiteral("/"));
    // The typed letter becomes a single byte, as in a page with no declaration.
    QCOMPARE(readAll(preview), QByteArray("<p>\xe5\n"));
    QVERIFY(DocStates()[1].Dirty);   // a preview is no save
    // The next preview replaces the program's own file.
    // A character Windows-1252 lacks: the browser is still to read UTF-8.
    MainWindowWithEnv::type(f, QStringLiteral("Ω"));
    // The next preview reuses the same file.
    QCOMPARE(WritePreviewFile(), preview);
    // A character outside Windows-1252 makes the preview's bytes read as UTF-8 by a browser.
    QCOMPARE(browserEncoding(readAll(preview)), QStringLiteral("utf-8"));
    // Still only one file in the folder.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("tempfil.htm")});

    // A WorkDir that does not exist: the preview fails with a notice naming the file it tried, and
    // returns an empty string.
    state().WorkDir = fx.env.file(QStringLiteral("finns-inte/"));
    fx.env.prompts->expect(QStringLiteral("Kunde ej skapa tempfilen ") + state().WorkDir
                               + QStringLiteral("tempfil.htm för att granska dokumentet i webläsaren!"),
                           Answer::OK, QStringLiteral("Granska dokument i webläsare"));
    QCOMPARE(WritePreviewFile(), QString());
    QVERIFY(fx.env.prompts->allUsed());
}

// The preview's file never takes the name of a file the user has: the
// user's file stays as it was, and the preview goes beside it, in the same
// folder, so that the page's relative addresses still lead where they do.
void TestOpenSave::previewNeverTakesAUsersFile_data()
{
    QTest::addColumn<QString>("situation");
    QTest::newRow("a page named tempfil.htm is open") << u"open"_s;
    QTest::newRow("a file of that name the program did not write") << u"foreign"_s;
    QTest::newRow("a preview the user has changed since") << u"changed"_s;
    QTest::newRow("a preview changed to the same size") << u"same size"_s;
    QTest::newRow("a preview the user saved a page over") << u"saved"_s;
}

void TestOpenSave::previewNeverTakesAUsersFile()
{
    QFETCH(QString, situation);
    MainWindowWithEnv fx;
    const QString page = fx.env.writeFile(QStringLiteral("webb/index.htm"), "<p>index</p>\n");
    const QString folder = folderPart(page);
    const QString tempfil = folder + QStringLiteral("tempfil.htm");
    QByteArray users = "<p>sparad</p>\n";
    Form1 *f = nullptr;
    // The user's own page named tempfil.htm is open.
    if (situation == QLatin1String("open")) {
        fx.env.writeFile(QStringLiteral("webb/tempfil.htm"), users);
        f = open(tempfil);
    } else if (situation == QLatin1String("foreign")) {
        fx.env.writeFile(QStringLiteral("webb/tempfil.htm"), users);
        f = open(page);
    } else {
        f = open(page);
        // The first preview takes tempfil.htm; the rows below then change it in different ways.
        QCOMPARE(WritePreviewFile(), tempfil);
        if (situation == QLatin1String("changed")) {
            // Lines appended by the user.
            users = readAll(tempfil) + "<p>min rad</p>\n";
            fx.env.writeFile(QStringLiteral("webb/tempfil.htm"), users);
        } else if (situation == QLatin1String("same size")) {
            // A change to the same size, so size alone cannot reveal it.
            users = readAll(tempfil).replace("index", "INDEX");
            QCOMPARE(users.size(), readAll(tempfil).size());
            fx.env.writeFile(QStringLiteral("webb/tempfil.htm"), users);
        } else {
            // Saved with the very bytes the preview holds, and closed.
            users = readAll(tempfil);
            // The user saves a page over the preview, with the preview's own bytes, then closes
            // it.
            fx.env.prompts->expect(QStringLiteral("finns redan"), Answer::Yes);
            QVERIFY(SaveDocument(tempfil, -1));
            QCOMPARE(readAll(tempfil), users);
            QVERIFY(MainWindowFixture::closeDoc(f, UnsavedChanges::Discard));
            f = open(page);
        }
    }
    QVERIFY(f);
    MainWindowWithEnv::type(f, QStringLiteral("<p>utkast</p>"));
    const QString preview = WritePreviewFile();
    // The preview goes to tempfil1.htm beside the user's file.
    QCOMPARE(preview, folder + QStringLiteral("tempfil1.htm"));
    QCOMPARE(state().WorkDir, folder);
    QVERIFY(readAll(preview).endsWith("<p>utkast</p>\n"));
    // The user's file keeps its bytes.
    QCOMPARE(readAll(tempfil), users);
    // The next preview takes its own file again.
    MainWindowWithEnv::type(f, QStringLiteral("<p>mer</p>"));
    // The next preview reuses tempfil1.htm.
    QCOMPARE(WritePreviewFile(), preview);
    QVERIFY(readAll(preview).endsWith("<p>mer</p>\n"));
    QCOMPARE(readAll(tempfil), users);
    QVERIFY(fx.env.prompts->allUsed());
}

// The previews the program wrote go when it ends, so they do not stay in the
// site's folders; what the user has put in their place stays.
void TestOpenSave::previewsGoAtExit()
{
    MainWindowWithEnv fx;
    const QString kept = fx.env.writeFile(QStringLiteral("webb/index.htm"), "<p>index</p>\n");
    const QString changed = fx.env.writeFile(QStringLiteral("annan/sida.htm"), "<p>sida</p>\n");
    // The third folder already has the user's tempfil.htm, so its page's preview becomes
    // tempfil1.htm.
    const QString users = fx.env.writeFile(QStringLiteral("tredje/tempfil.htm"), "<p>min</p>\n");
    const QString third = fx.env.writeFile(QStringLiteral("tredje/sida.htm"), "<p>tredje</p>\n");
    QStringList previews;
    // Each page is opened and previewed once, without change.
    for (const QString &page : {kept, changed, third}) {
        open(page);
        previews << WritePreviewFile();
    }
    QCOMPARE(previews.last(), folderPart(third) + QStringLiteral("tempfil1.htm"));
    // Changed outside the program, to the same size.
    QByteArray edited = readAll(previews.at(1)).replace("sida", "SIDA");
    writeTestFile(previews.at(1), edited);
    // The previews were written for documents that were never changed: no question.
    QVERIFY(fx.main->close());
    QVERIFY(fx.env.prompts->shown.isEmpty());
    // The untouched previews are deleted at exit.
    QVERIFY(!QFileInfo::exists(previews.at(0)));
    QVERIFY(!QFileInfo::exists(previews.at(2)));
    // The changed one stays, as do the user's file and the pages.
    QCOMPARE(readAll(previews.at(1)), edited);
    QCOMPARE(readAll(users), QByteArray("<p>min</p>\n"));
    QCOMPARE(readAll(kept), QByteArray("<p>index</p>\n"));
    // Nothing is looked after any more: the changed one is the user's now.
    QVERIFY(Services::settings().list(QStringLiteral("Preview Files")).isEmpty());
}

void TestOpenSave::docTitle_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    // GetDocTitle takes the text between "<title>" and the next "</title>", in any letter case,
    // blanks and line breaks kept.
    QTest::newRow("plain") << "<html><title>Hem</title>" << "Hem";
    QTest::newRow("capitals, blanks kept") << "<TITLE>  Min Sida </TITLE>" << "  Min Sida ";
    QTest::newRow("empty element") << "<title></title>" << "";
    // An end before the start, or no end at all, gives an empty title.
    QTest::newRow("end before start") << "</title>x<title>" << "";
    QTest::newRow("no end") << "<title>x" << "";
    QTest::newRow("line break inside") << "<title>a\nb</title>" << "a\nb";
}

void TestOpenSave::docTitle()
{
    QFETCH(QString, text);
    QFETCH(QString, title);
    QCOMPARE(GetDocTitle(text), title);
}

void TestOpenSave::saveAsName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("proposed");
    // Empty text leaves the name given, dokument.htm.
    QTest::newRow("empty keeps the default") << "" << false << "dokument.htm";
    // The title is lower-cased and each blank or unwanted character becomes "_": "Min Sida! 100%"
    // gives "min_sida__100_", from the blank, "!", blank and "%".
    QTest::newRow("title cleaned, lower case") << "<TITLE>Min Sida! 100%</TITLE>" << false << "min_sida__100_";
    QTest::newRow("every bad character") << "<title>a/b\\c:d*e?f\"g<h>i|j´k`l;m,n</title>" << false
                                         << "a_b_c_d_e_f_g_h_i_j_k_l_m_n";
    // Text without a title proposes an empty name.
    QTest::newRow("text without title") << "<p>hej</p>" << false << "";
    // Cancel returns an empty string; the default is still what was proposed.
    QTest::newRow("cancelled") << "" << true << "dokument.htm";
}

void TestOpenSave::saveAsName()
{
    QFETCH(QString, text);
    QFETCH(bool, cancel);
    QFETCH(QString, proposed);
    MainWindowWithEnv fx;
    Form1 *f = NewDocument();
    MainWindowWithEnv::type(f, text);
    const QString chosen = fx.env.file(QStringLiteral("vald.htm"));
    // nullopt stands for cancelling the dialog.
    fx.env.dialogs->saveResults << (cancel ? std::nullopt : std::optional<QString>(chosen));
    QString name = QStringLiteral("dokument.htm");
    QCOMPARE(GetSaveAsName(name), cancel ? QString() : chosen);
    // The last dialog request shows what was proposed and where the dialog started.
    const FileDialogRequest &r = fx.env.dialogs->requests.last();
    QCOMPARE(r.fileName, proposed);
    QCOMPARE(r.title, QStringLiteral("Spara som"));
    // The dialog starts in WorkDir.
    QCOMPARE(r.startDir, state().WorkDir);
    QVERIFY(r.filter.startsWith(QStringLiteral("Htm-dokument (*.htm)|*.htm|Html-dokument (*.html)|*.html| Html-dokument (*.shtml)")));
    QVERIFY(r.filter.endsWith(QStringLiteral("|Unix-script (*.sh)|*.sh")));
}

// A new page is saved where the user is working: in the folder a document
// was last opened from or saved into, also after a restart, not in the
// standard folder. A page with a file of its own starts in its own folder.
void TestOpenSave::newPageSavesWhereTheUserWorks_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("newPage");
    QTest::addColumn<QString>("start");
    // "standard" means Prefs::StandKat; any other start is a folder under the environment.
    QTest::newRow("nothing opened or saved yet") << u""_s << true << u"standard"_s;
    QTest::newRow("a page opened") << u"open"_s << true << u"site/"_s;
    QTest::newRow("a page saved into another folder") << u"save as"_s << true << u"annan/"_s;
    QTest::newRow("a new page saved") << u"save new"_s << true << u"annan/"_s;
    QTest::newRow("after a restart") << u"restart"_s << true << u"site/"_s;
    QTest::newRow("that folder gone since") << u"gone"_s << true << u"standard"_s;
    QTest::newRow("a saved page: its own folder") << u"open other"_s << false << u"site/"_s;
}

void TestOpenSave::newPageSavesWhereTheUserWorks()
{
    QFETCH(QString, before);
    QFETCH(bool, newPage);
    QFETCH(QString, start);
    MainWindowWithEnv fx;
    const QString page = fx.env.writeFile(QStringLiteral("site/index.htm"), "<p>index</p>\n");
    const QString other = fx.env.file(QStringLiteral("annan/"));
    QDir().mkpath(other);
    // The page is opened in every row but the first and "save new".
    Form1 *pageDoc = before.isEmpty() || before == QLatin1String("save new") ? nullptr : open(page);
    if (before == QLatin1String("save as")) {
        // Saving the page into annan/ makes that the working folder.
        QVERIFY(SaveDocument(other + QStringLiteral("kopia.htm"), -1));
    } else if (before == QLatin1String("save new")) {
        MainWindowWithEnv::type(NewDocument(), QStringLiteral("<p>ny</p>"));
        QVERIFY(SaveDocument(other + QStringLiteral("ny.htm"), -1));
    } else if (before == QLatin1String("open other")) {
        QVERIFY(open(fx.env.writeFile(QStringLiteral("annan/sida.htm"), "<p>sida</p>\n")));
        MainWindowFixture::activate(pageDoc);
    } else if (before == QLatin1String("restart")) {
        QVERIFY(MainWindowFixture::closeDoc(pageDoc));
        // A new SettingsStore on the same file stands for a restart: only what was written there
        // is known.
        const QString file = Services::settings().filePath();
        Services::setSettings(std::make_unique<SettingsStore>(file));
    } else if (before == QLatin1String("gone")) {
        QVERIFY(MainWindowFixture::closeDoc(pageDoc));
        // The page is closed and its folder removed, so the dialog falls back to the standard
        // folder.
        QVERIFY(QDir(folderPart(page)).removeRecursively());
    }
    if (newPage)
        NewDocument();
    // Only the last row makes no new page; its active document is the saved page.
    QCOMPARE(ActiveDocument()->isNeverSaved(), newPage);
    const QString expected = start == QLatin1String("standard") ? Prefs::StandKat.get() : fx.env.file(start);
    // The dialog is cancelled; only its start folder matters.
    fx.env.dialogs->saveResults << std::nullopt;
    QString name = QStringLiteral("dokument.htm");
    QCOMPARE(GetSaveAsName(name), QString());
    QCOMPARE(fx.env.dialogs->requests.last().startDir, expected);
    QVERIFY(fx.env.prompts->allUsed());
}

void TestOpenSave::publication()
{
    MainWindowWithEnv fx;
    const QString folder = AppPaths::appPath() + QStringLiteral("/publikationer");
    // With no publication folder, a notice and no dialog.
    QDir(folder).removeRecursively();
    fx.env.prompts->expect(QStringLiteral("Du har inte skapat någon publikationskatalog ännu..."), Answer::OK,
                           QStringLiteral("Kataloger ej skapade"));
    OpenPublication();
    QVERIFY(fx.env.dialogs->requests.isEmpty());

    QDir().mkpath(folder + QStringLiteral("/pub1"));
    const QString page = folder + QStringLiteral("/pub1/index.htm");
    QFile out(page);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("<p>\n");
    out.close();
    // Three scripted answers: cancel, then the page twice.
    fx.env.dialogs->openResults << std::nullopt << page << page;
    OpenPublication();
    // Cancelling opens nothing.
    QVERIFY(!AnyDocumentsLeft());
    QCOMPARE(fx.env.dialogs->requests.last().title, QStringLiteral("Publikationskataloger"));
    // The dialog starts in the publication folder.
    QCOMPARE(fx.env.dialogs->requests.last().startDir, folder);

    OpenPublication();
    QCOMPARE(ActiveDocument()->Caption(), page);
    // WorkDir is the page's folder, here without a trailing "/".
    QCOMPARE(state().WorkDir, folder + QStringLiteral("/pub1"));
    QCOMPARE(DocTool(ActiveDocument()->Tag)->caption(), QStringLiteral("index.htm"));

    // The same page once more is refused as already open.
    fx.env.prompts->expect(QStringLiteral("redan öppnat"), Answer::OK);
    OpenPublication();
    QVERIFY(fx.env.prompts->allUsed());
    // Still one document: slot 0 and its slot.
    QCOMPARE(DocStates().size(), 2);
}

// A full application, since the tests build widgets.
QTEST_MAIN(TestOpenSave)
#include "tst_OpenSave.moc"
