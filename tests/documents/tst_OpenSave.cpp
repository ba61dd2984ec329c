#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QTest>
#include <QTimer>
#include <unistd.h>

#include <QMdiArea>
#include <QMdiSubWindow>

#include "core/base/AppState.h"
#include "core/base/Helpers.h"
#include "core/shell/MDIForm1.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/CommandBar.h"
#include "platform/RichEdit.h"
#include "support/MainWindowFixture.h"
#include "documents/DocumentsInternal.h"
#include "platform/AppPaths.h"

class TestOpenSave : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void openDocument();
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
    void stampsAreRewrittenOnSave();
    void charactersTheEncodingCannotHold_data();
    void charactersTheEncodingCannotHold();
    void saveStaysWithItsDocument();
    void saveAll();
    void saveAllStopsAtAFailure();
    void previewFile();
    void docTitle_data();
    void docTitle();
    void saveAsName_data();
    void saveAsName();
    void publication();
};

static QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

static Form1 *open(const QString &path)
{
    state().OpeningFileName = fileNamePart(path);
    return OpenDocument(path) ? ActiveDocument() : nullptr;
}

void TestOpenSave::openDocument()
{
    MainWindowWithEnv fx;
    const QString path = fx.env.writeFile(QStringLiteral("Sajt/Index.htm"), "<p>R\xe4ksm\xf6rg\xe5s</p>\r\n");
    Form1 *f = open(path);
    QVERIFY(f);
    QCOMPARE(f->Tag, 1);
    QCOMPARE(f->Caption(), path);
    QCOMPARE(f->Text1->text(), QStringLiteral("<p>Räksmörgås</p>\n"));
    QCOMPARE(f->format.lineBreak, TextCodec::LineBreak::CrLf);
    QCOMPARE(state().WorkDir, folderPart(path));
    QVERIFY(state().WorkDir.endsWith(QStringLiteral("/Sajt/")));
    QCOMPARE(fx.docCaptions(), QStringList{QStringLiteral("Index.htm")});
    QCOMPARE(fx.pressedTips(), QStringList{path});
    QVERIFY(!DocStates()[1].Dirty);
    QVERIFY(!f->Text1->document()->isUndoAvailable());
    QVERIFY(!f->StartTid->text().isEmpty());
    QCOMPARE(fx.statusTool(QStringLiteral("DocRed"))->caption(), QStringLiteral("Ej redigerat"));
}

void TestOpenSave::openRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "saknas.htm" << QByteArray() << "";
    QTest::newRow("folder") << "mapp" << QByteArray() << "katalog";
    QTest::newRow("nul bytes") << "bild.htm" << QByteArray("GIF89a\0\0\1", 9) << "NUL";
    QTest::newRow("editor-only character") << "konstig.htm" << QByteArray("a\xe2\x80\xa9\x62") << "specialtecken";
}

void TestOpenSave::openRefused()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    MainWindowWithEnv fx;
    QString path = fx.env.file(name);
    if (name == QLatin1String("mapp"))
        QDir().mkpath(path);
    else if (!bytes.isEmpty())
        fx.env.writeFile(name, bytes);
    fx.env.prompts->expect(QStringLiteral("Kan ej öppna filen: ") + path, Answer::OK, QStringLiteral("Öppna dokument"));
    QVERIFY(!OpenDocument(path));
    QVERIFY(fx.env.prompts->allUsed());
    QVERIFY(fx.env.prompts->shown.last().text.contains(reason));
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
    for (int c = 0x80; c <= 0x9F; ++c)
        high.append(char(c));
    QTest::newRow("windows-1252") << QByteArray("<p>\xe5\xe4\xf6 \xc5\xc4\xd6</p>\r\n<p>") + high + QByteArray("</p>\r\n");
    QTest::newRow("utf-8") << QByteArray("<p>\xc3\xa5\xc3\xa4\xc3\xb6 \xe2\x82\xac</p>\n");
    QTest::newRow("utf-8 bom crlf") << QByteArray("\xef\xbb\xbf<p>\xc3\xa5</p>\r\n");
    QTest::newRow("crlf") << QByteArray("<html>\r\n<body>\r\n</body>\r\n</html>\r\n");
    QTest::newRow("lf") << QByteArray("<html>\n<body>\n</body>\n</html>\n");
    QTest::newRow("no final line break") << QByteArray("<html>\r\n</html>");
    QTest::newRow("invalid utf-8") << QByteArray("\xc3\x28\xff\xfe\n");
    QTest::newRow("empty") << QByteArray();
}

void TestOpenSave::roundTrip()
{
    QFETCH(QByteArray, bytes);
    MainWindowWithEnv fx;
    const QString path = fx.env.writeFile(QStringLiteral("rund.htm"), bytes);
    Form1 *f = open(path);
    QVERIFY(f);
    QVERIFY(SaveDocument(f->Caption(), 0));
    QCOMPARE(readAll(path), bytes);
    QVERIFY(fx.env.prompts->shown.isEmpty());
}

void TestOpenSave::saveKeepsTheExecBit()
{
    MainWindowWithEnv fx;
    const QString path = fx.env.writeFile(QStringLiteral("skript.sh"), "#!/bin/sh\necho hej\n");
    const auto perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                       | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    QVERIFY(QFile::setPermissions(path, perms));
    Form1 *f = open(path);
    MainWindowWithEnv::type(f, QStringLiteral("exit 0"));
    QVERIFY(SaveDocument(path, 0));
    QCOMPARE(readAll(path), QByteArray("#!/bin/sh\necho hej\nexit 0\n"));
    QCOMPARE(QFile::permissions(path) & 0x7077, perms);
}

void TestOpenSave::saveThroughASymlink()
{
    MainWindowWithEnv fx;
    const QString target = fx.env.writeFile(QStringLiteral("riktig/sida.htm"), "<p>\n");
    const QString link = fx.env.file(QStringLiteral("länk.htm"));
    QVERIFY(QFile::link(target, link));
    Form1 *f = open(link);
    MainWindowWithEnv::type(f, QStringLiteral("ny"));
    QVERIFY(SaveDocument(link, 0));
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
    fx.env.prompts->expect(QStringLiteral("är skrivskyddat!"), answer, QStringLiteral("Kan ej spara skrivskyddat dokument"));
    if (answer == Answer::No)
        fx.env.prompts->expect(QStringLiteral(" kan ej sparas..."), Answer::OK, QStringLiteral("Spara avbryts"));
    const bool saved = SaveDocument(path, 0);
    QVERIFY(fx.env.prompts->allUsed());
    QVERIFY(fx.env.prompts->shown.first().systemModal);
    QCOMPARE(fx.env.prompts->shown.first().text,
             QStringLiteral("Dokumentet ") + path
                 + QStringLiteral(" är skrivskyddat! Vill du att programmet tar bort skrivskyddet så att du kan spara "
                                  "dokumentet i alla fall?"));
    if (answer == Answer::Yes) {
        QVERIFY(saved);
        QCOMPARE(readAll(path), QByteArray("gammal\nny\n"));
        QVERIFY(QFile::permissions(path) & QFileDevice::WriteOwner);
        QVERIFY(QFile::permissions(path) & QFileDevice::ExeOwner);
        QVERIFY(!DocStates()[1].Dirty);
    } else {
        QVERIFY(!saved);
        QCOMPARE(readAll(path), QByteArray("gammal\n"));
        QVERIFY(DocStates()[1].Dirty);
    }
}

void TestOpenSave::failedWriteLeavesTheOldFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("full disk") << "full";
    QTest::newRow("read-only folder") << "folder";
    QTest::newRow("folder gone") << "gone";
}

void TestOpenSave::failedWriteLeavesTheOldFile()
{
    QFETCH(QString, how);
    if (how == QLatin1String("folder") && geteuid() == 0)
        QSKIP("root writes into read-only folders");
    MainWindowWithEnv fx;
    const QByteArray old(4096, 'x');
    const QString path = fx.env.writeFile(QStringLiteral("mapp/sida.htm"), old);
    Form1 *f = open(path);
    MainWindowWithEnv::type(f, QString(8192, QLatin1Char('y')));
    const QString folder = fx.env.file(QStringLiteral("mapp"));
    QString target = path;
    if (how == QLatin1String("folder"))
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    if (how == QLatin1String("gone"))
        target = fx.env.file(QStringLiteral("borta/sida.htm"));
    fx.env.prompts->expect(QStringLiteral(", kunde ej spara dokument ") + target + QStringLiteral("..."), Answer::OK,
                           QStringLiteral("Orbelune"));
    bool saved = true;
    {
        std::unique_ptr<FileSizeLimit> full(how == QLatin1String("full") ? new FileSizeLimit(6000) : nullptr);
        saved = SaveDocument(target, 0);
    }
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(!saved);
    QVERIFY(fx.env.prompts->allUsed());
    QCOMPARE(readAll(path), old);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("sida.htm")});
    QVERIFY(DocStates()[1].Dirty);
    QCOMPARE(f->Caption(), path);
    QCOMPARE(fx.docBand()->tools().first()->toolTip(), path);
}

void TestOpenSave::saveAsFollowsTheNewPath()
{
    MainWindowWithEnv fx;
    const QString path = fx.env.writeFile(QStringLiteral("a.htm"), "a\r\n");
    Form1 *f = open(path);
    MainWindowWithEnv::type(f, QStringLiteral("b"));
    QCOMPARE(fx.statusTool(QStringLiteral("DocRed"))->caption(), QStringLiteral("Redigerat"));
    const QString other = fx.env.file(QStringLiteral("ny/Kopia.htm"));
    QDir().mkpath(folderPart(other));
    QVERIFY(SaveDocument(other, -1));   // nothing there: no question
    QVERIFY(fx.env.prompts->shown.isEmpty());
    QCOMPARE(readAll(other), QByteArray("a\r\nb\r\n"));   // the document's own line breaks
    QCOMPARE(readAll(path), QByteArray("a\r\n"));
    QCOMPARE(f->Caption(), other);
    QCOMPARE(fx.docCaptions(), QStringList{QStringLiteral("Kopia.htm")});
    QCOMPARE(fx.docBand()->tools().first()->toolTip(), other);
    QVERIFY(!DocStates()[1].Dirty);
    QCOMPARE(fx.statusTool(QStringLiteral("DocRed"))->caption(), QStringLiteral("Ej redigerat"));
}

void TestOpenSave::declinedReplaceStillRewritesStamps()
{
    MainWindowWithEnv fx;
    state().OwnerName = QStringLiteral("Åsa");
    const QString existing = fx.env.writeFile(QStringLiteral("finns.htm"), "orörd\n");
    Form1 *f = NewDocument();
    MainWindowWithEnv::type(f, QStringLiteral("<!Skapad av X med Y>\n<p>"));
    fx.env.prompts->expect(QStringLiteral("finns redan sparad"), Answer::No);
    QVERIFY(!SaveDocument(existing, -1));
    QCOMPARE(readAll(existing), QByteArray("orörd\n"));
    QCOMPARE(f->Text1->text(), QStringLiteral("<!Skapad av Åsa med Orbelune>\n<p>"));
    QVERIFY(f->isNeverSaved());
    QVERIFY(DocStates()[1].Dirty);
}

void TestOpenSave::stampsAreRewrittenOnSave()
{
    MainWindowWithEnv fx;
    state().OwnerName = QStringLiteral("Nisse");
    const QString path = fx.env.writeFile(
        QStringLiteral("stamp.htm"),
        "<!DOCTYPE HTML>\n<!Skapad av Gammal med Annat>\n<!Tid: 01.02 Datum: 990101>\n<p>text</p>\n"
        "xx <!SKAPAD AV b>\n<!tid: sist>");
    Form1 *f = open(path);
    f->Text1->setSelStart(20);
    QVERIFY(SaveDocument(path, 0));
    const QString date = QLocale::system().toString(QDate(2026, 12, 14), QLocale::ShortFormat);
    const QString expected = QStringLiteral("<!DOCTYPE HTML>\n<!Skapad av Nisse med Orbelune>\n<!Tid: 10.30 Datum: ") + date
                             + QStringLiteral(">\n<p>text</p>\nx!Skapad av Nisse med Orbelune>\n<!Tid: 10.30 Datum: ")
                             + date + QStringLiteral(">");
    QCOMPARE(f->Text1->text(), expected);
    QCOMPARE(f->Text1->selStart(), 0);
    QCOMPARE(QString::fromUtf8(readAll(path)), expected);   // no final break: the file had none
}

void TestOpenSave::charactersTheEncodingCannotHold_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes: UTF-8") << int(Answer::Yes);
    QTest::newRow("No: nothing written") << int(Answer::No);
}

void TestOpenSave::charactersTheEncodingCannotHold()
{
    QFETCH(int, answer);
    MainWindowWithEnv fx;
    const QString path = fx.env.writeFile(QStringLiteral("grek.htm"), "\xe5\n");
    Form1 *f = open(path);
    MainWindowWithEnv::type(f, QStringLiteral("Ω"));
    fx.env.prompts->expect(QStringLiteral("UTF-8"), answer);
    QCOMPARE(SaveDocument(path, 0), answer == Answer::Yes);
    QVERIFY(fx.env.prompts->allUsed());
    if (answer == Answer::Yes) {
        QCOMPARE(readAll(path), QByteArray("\xc3\xa5\n\xce\xa9\n"));
        QCOMPARE(f->format.encoding, TextCodec::Encoding::Utf8);
        QVERIFY(SaveDocument(path, 0));   // asked once only
    } else {
        QCOMPARE(readAll(path), QByteArray("\xe5\n"));
        QVERIFY(DocStates()[1].Dirty);
    }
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
    QVERIFY(SaveDocument(pathA, 0));
    QCOMPARE(ActiveDocument(), b);
    QCOMPARE(readAll(pathA), QByteArray("a\nA\n"));
    QCOMPARE(readAll(pathB), QByteArray("b\n"));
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
    Form1 *d2 = NewDocument();
    Form1 *d3 = open(p3);
    open(p4);
    MainWindowWithEnv::type(d1, QStringLiteral("x"));
    MainWindowWithEnv::type(d2, QStringLiteral("x"));
    MainWindowWithEnv::type(d3, QStringLiteral("x"));
    SaveAllDocuments();
    QVERIFY(fx.env.prompts->shown.isEmpty());
    QCOMPARE(readAll(p1), QByteArray("1\nx\n"));
    QCOMPARE(readAll(p3), QByteArray("3\r\nx\r\n"));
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
    QVERIFY(QDir(fx.env.file(QStringLiteral("borta"))).removeRecursively());
    fx.env.prompts->expect(QStringLiteral("Ogiltigt namn angivet för dokument ") + p1, Answer::OK,
                           QStringLiteral("Spara allt"));
    SaveAllDocuments();
    QVERIFY(fx.env.prompts->allUsed());
    QVERIFY(DocStates()[1].Dirty);
    QVERIFY(DocStates()[2].Dirty);
    QCOMPARE(readAll(p2), QByteArray("2\n"));
}

void TestOpenSave::previewFile()
{
    MainWindowWithEnv fx;
    const QString folder = AppPaths::appPath() + QStringLiteral("/nyafiler");
    QDir().mkpath(folder);
    Form1 *f = NewDocument();
    MainWindowWithEnv::type(f, QStringLiteral("<p>å"));
    QCOMPARE(state().WorkDir, folder);
    fx.env.writeFile(QStringLiteral("app/nyafiler/tempfil.htm"), "gammal förhandsvisning");
    const QString preview = WritePreviewFile();
    QCOMPARE(preview, folder + QStringLiteral("/tempfil.htm"));
    QCOMPARE(state().ChosenPath, folder + QStringLiteral("/"));
    QCOMPARE(readAll(preview), QByteArray("<p>\xe5\n"));
    QVERIFY(DocStates()[1].Dirty);   // a preview is no save

    state().WorkDir = fx.env.file(QStringLiteral("finns-inte/"));
    fx.env.prompts->expect(QStringLiteral("Kunde ej skapa tempfilen ") + state().WorkDir
                               + QStringLiteral("tempfil.htm för att granska dokumentet i webläsaren!"),
                           Answer::OK, QStringLiteral("Granska dokument i webläsare"));
    QCOMPARE(WritePreviewFile(), QString());
    QVERIFY(fx.env.prompts->allUsed());
}

void TestOpenSave::docTitle_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << "<html><title>Hem</title>" << "Hem";
    QTest::newRow("capitals, blanks kept") << "<TITLE>  Min Sida </TITLE>" << "  Min Sida ";
    QTest::newRow("empty element") << "<title></title>" << "";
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
    QTest::newRow("empty keeps the default") << "" << false << "dokument.htm";
    QTest::newRow("title cleaned, lower case") << "<TITLE>Min Sida! 100%</TITLE>" << false << "min_sida__100_";
    QTest::newRow("every bad character") << "<title>a/b\\c:d*e?f\"g<h>i|j´k`l;m,n</title>" << false
                                         << "a_b_c_d_e_f_g_h_i_j_k_l_m_n";
    QTest::newRow("text without title") << "<p>hej</p>" << false << "";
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
    fx.env.dialogs->saveResults << (cancel ? std::nullopt : std::optional<QString>(chosen));
    QString name = QStringLiteral("dokument.htm");
    QCOMPARE(GetSaveAsName(name), cancel ? QString() : chosen);
    const FileDialogRequest &r = fx.env.dialogs->requests.last();
    QCOMPARE(r.fileName, proposed);
    QCOMPARE(r.title, QStringLiteral("Spara som"));
    QCOMPARE(r.startDir, state().WorkDir);
    QVERIFY(r.filter.startsWith(QStringLiteral("Htm-dokument (*.htm)|*.htm|Html-dokument (*.html)|*.html| Html-dokument (*.shtml)")));
    QVERIFY(r.filter.endsWith(QStringLiteral("|Unix-script (*.sh)|*.sh")));
}

void TestOpenSave::publication()
{
    MainWindowWithEnv fx;
    const QString folder = AppPaths::appPath() + QStringLiteral("/publikationer");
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
    fx.env.dialogs->openResults << std::nullopt << page << page;
    OpenPublication();
    QVERIFY(!AnyDocumentsLeft());
    QCOMPARE(fx.env.dialogs->requests.last().title, QStringLiteral("Publikationskataloger"));
    QCOMPARE(fx.env.dialogs->requests.last().startDir, folder);

    OpenPublication();
    QCOMPARE(ActiveDocument()->Caption(), page);
    QCOMPARE(state().WorkDir, folder + QStringLiteral("/pub1"));
    QCOMPARE(state().OpeningFileName, QStringLiteral("index.htm"));

    fx.env.prompts->expect(QStringLiteral("redan öppnat"), Answer::OK);
    OpenPublication();
    QVERIFY(fx.env.prompts->allUsed());
    QCOMPARE(DocStates().size(), 2);
}

QTEST_MAIN(TestOpenSave)
#include "tst_OpenSave.moc"
