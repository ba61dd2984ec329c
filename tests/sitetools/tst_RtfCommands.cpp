/*
 * Tests run the RTF commands by the names the command bar uses, inside a MainWindowWithEnv fixture
 * whose file dialogs and message boxes are scripted. Queued saveResults and openResults answer the
 * dialogs in order, each expected prompt is matched and answered, and allUsed checks that every
 * expected prompt appeared. Conversion tests copy the built filter program into the installation's
 * program folder and swap in a launcher that really runs it while recording each command line.
 * Afterwards they check the opened documents, the files left in the filter folder and the names
 * proposed on saving. The last tests call the pure RtfConversion helpers directly.
 */
#include <QDir>
#include <QFile>
#include <QTest>

#include "core/base/Dispatcher.h"
#include "shell/RegisterAll.h"
#include "core/base/AppState.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "documents/RtfReader.h"
#include "platform/AppPaths.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"
#include "sitetools/RtfCommands.h"
#include "support/MainWindowFixture.h"

using namespace Qt::StringLiterals;

namespace {

// Runs programs for real (the conversion filter), and remembers what it ran.
class RunningLauncher : public QtLauncher {
public:
    // One entry per call, in call order, each holding the program followed by its arguments;
    // conversionWithContents compares entry 0 with the exact command line it expects.
    QList<QStringList> runs;
    // The call is recorded before it is handed on, so it is logged even if the real run fails; the
    // base result is returned unchanged, so the command under test sees the real outcome.
    std::optional<int> runAndWait(const QString &program, const QStringList &arguments) override
    {
        runs << (QStringList{program} + arguments);
        return QtLauncher::runAndWait(program, arguments);
    }
};

// The sample has two styled headings (s1, s2) to give a contents list, two picture groups to give
// two picture places, and a table row; the tests expect anchors RTFT1 and RTFT2, two marked
// picture places and the cell text Ålder from it.
const QByteArray kReport = "{\\rtf1\\ansi\\ansicpg1252{\\stylesheet{\\s1 heading 1;}{\\s2 heading 2;}}\n"
            "\\pard\\s1 Inledning\\par\n"
            "\\pard\\plain Text med {\\b fet} stil och en bild {\\pict\\pngblip 89504e47} h\\'e4r.\\par\n"
            "\\pard\\s2 Siffror\\par\n"
            "\\trowd\\pard\\intbl Namn\\cell \\'c5lder\\cell\\row\n"
            "\\pard Slut {\\pict\\jpegblip ffd8}\\par}";

} // namespace

// Saving as RTF, viewing an RTF file and converting one to HTML, as the
// user reaches them from the command bar.
class TestRtfCommands : public QObject {
    Q_OBJECT

    static void run(const QString &name)
    {
        // QVERIFY2 names the missing command in the failure, but it only returns from this helper,
        // so the calling test carries on after a failed lookup.
        const CommandHandler h = Dispatcher::handler(name);
        QVERIFY2(h, qPrintable(name));
        h(nullptr);
    }

    static QByteArray bytes(const QString &path)
    {
        QFile f(path);
        // A missing or unreadable file gives an empty array, so a content comparison fails instead
        // of the test stopping.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The filter's working folder: the conversion copies its source here as temp.rtf, and
    // workFiles checks what is left in it.
    static QString filterFolder() { return AppPaths::path(u"sys/filter"_s); }

    static QStringList workFiles()
    {
        // Hidden files are listed too, so any dot-file left behind counts as a leftover.
        return QDir(filterFolder()).entryList(QDir::Files | QDir::Hidden);
    }

    // The filter this build made, where an installation keeps it.
    static void installFilter()
    {
        // The same path appears in the missing-filter message and as the first argument the
        // launcher records.
        const QString target = AppPaths::path(u"program/zebrunt"_s);
        QDir().mkpath(AppPaths::path(u"program"_s));
        // QFile::copy does not overwrite an existing file, so a filter left by an earlier install
        // is removed first.
        QFile::remove(target);
        QVERIFY(QFile::copy(QStringLiteral(RTF_FILTER_PROGRAM), target));
        // Owner execute permission is needed for the launcher to start the copied program.
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    static RunningLauncher *runForReal()
    {
        // Services takes ownership, and the raw pointer is kept only to read runs after the
        // command has finished.
        auto launcher = std::make_unique<RunningLauncher>();
        RunningLauncher *out = launcher.get();
        Services::setLauncher(std::move(launcher));
        return out;
    }

    // Null and hidden windows are skipped, so only documents the user could see are counted.
    static QList<Form1 *> openDocuments()
    {
        QList<Form1 *> out;
        for (Form1 *f : DocWindows())
            if (f && !f->isHidden())
                out << f;
        return out;
    }

private Q_SLOTS:
    // Registration happens once, before any test, so that Dispatcher::handler can find every
    // command name.
    void initTestCase() { registerAllCommands(); }

    // ---- save as RTF ----

    void saveAsRtf_data()
    {
        // Two command names lead to the same save-as-RTF action, each with its own dialog title.
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("title");
        QTest::newRow("Word") << u"Rtf-dokument för Word"_s << u"Spara som Rtf-fil:"_s;
        QTest::newRow("export") << u"Exportera"_s << u"Exportera som Rtf-fil:"_s;
    }

    // There are three rounds: choosing the page itself and declining the overwrite, choosing a
    // real RTF path, and cancelling the dialog.
    void saveAsRtf()
    {
        QFETCH(QString, tool);
        QFETCH(QString, title);
        MainWindowWithEnv fx;
        const QString page = fx.env.writeFile(u"sida.htm"_s, "<P>gammal</P>");
        Form1 *f = NewDocument();
        MainWindowFixture::type(f, u"<P>Smörgåsbord</P>\nrad två"_s);
        f->setCaption(page);   // a saved document: its caption is its path

        // The document's name as an RTF file is proposed, never the page
        // itself; picking the page anyway asks, and Enter keeps it.
        const QString rtf = fx.env.file(u"sida.rtf"_s);
        // Choosing the existing page brings up the question; answering No leaves the page with the
        // bytes it had, as the check below confirms.
        fx.env.dialogs->saveResults << page;
        fx.env.prompts->expect(u"finns redan sparad"_s, Answer::No);
        run(tool);
        QVERIFY(fx.env.prompts->allUsed());
        const FileDialogRequest &r = fx.env.dialogs->requests.at(0);
        QCOMPARE(r.title, title);
        QCOMPARE(r.fileName, rtf);
        QCOMPARE(r.filter, u"RTF-fil|*.rtf"_s);
        QCOMPARE(fx.env.prompts->shown.last().defaultButton, int(Answer::No));
        QCOMPARE(bytes(page), QByteArray("<P>gammal</P>"));

        fx.env.dialogs->saveResults << rtf;
        run(tool);
        // The written file is read back with the program's own RTF reader; no problems means it
        // parsed completely, and the plain text keeps the typed tags and letters such as ö and å
        // as literal text.
        const Rtf::Document doc = Rtf::read(bytes(rtf));
        QVERIFY(doc.problems.isEmpty());
        QCOMPARE(Rtf::plainText(doc), u"<P>Smörgåsbord</P>\nrad två"_s);
        // The document keeps its own file.
        QCOMPARE(f->Caption(), page);

        // A cancelled dialog only raises the request count to 3, one dialog per run, with no extra
        // question.
        fx.env.dialogs->saveResults << std::nullopt;
        run(tool);
        QCOMPARE(fx.env.dialogs->requests.size(), 3);
    }

    void saveAsRtfFailureIsReported()
    {
        MainWindowWithEnv fx;
        NewDocument();
        // The chosen path lies under folders that do not exist, so writing fails, and the expected
        // prompt shows that the failure is reported.
        fx.env.dialogs->saveResults << fx.env.file(u"finns/inte/alls.rtf"_s);
        fx.env.prompts->expect(u"kunde inte sparas som RTF-fil"_s, Answer::OK);
        run(u"Exportera"_s);
        QVERIFY(fx.env.prompts->allUsed());
    }

    // ---- view an RTF file ----

    void importShowsAnUnsavedView()
    {
        MainWindowWithEnv fx;
        const QString path = fx.env.writeFile(u"Brev.rtf"_s,
                                              "{\\rtf1\\pard Hej {\\b d\\'e4r}!\\par\\trowd\\pard\\intbl A\\cell B\\cell\\row}");
        fx.env.dialogs->openResults << path;
        fx.env.prompts->expect(u"Observera att layouten bara återges delvis"_s, Answer::OK,
                               u"Information om layouten i detta dokument"_s);
        run(u"ImportRtf"_s);
        QVERIFY(fx.env.prompts->allUsed());
        QCOMPARE(fx.env.dialogs->requests.at(0).title, u"Importera Rtf-fil för visning:"_s);
        QCOMPARE(fx.env.dialogs->requests.at(0).filter, u"RTF-fil från MS Word|*.rtf"_s);

        Form1 *f = ActiveDocument();
        QVERIFY(f);
        QCOMPARE(f->Text1->toRawText(), u"Hej där!\nA\tB"_s);
        // The caption ends with the path in upper case, while docCaptions lists the file name as
        // it is spelt.
        QVERIFY(f->Caption().endsWith(path.toUpper()));
        QCOMPARE(fx.docCaptions(), QStringList{u"Brev.rtf"_s});
        // A freshly imported view starts clean, so closing it asks nothing.
        QVERIFY(!DocStates().at(f->Tag).Dirty);

        // Never saved: saving asks for a name, the RTF file's as a web page,
        // and the RTF file is left alone.
        QVERIFY(f->isNeverSaved());
        // Cancelling the save dialog is enough to see the proposed name: the base name in lower
        // case with .htm.
        fx.env.dialogs->saveResults << std::nullopt;
        run(u"Spara"_s);
        QCOMPARE(fx.env.dialogs->requests.size(), 2);
        QCOMPARE(fx.env.dialogs->requests.at(1).fileName, u"brev.htm"_s);
        QVERIFY(bytes(path).startsWith("{\\rtf1"));
    }

    void importOfDamagedFileSaysSo()
    {
        MainWindowWithEnv fx;
        // Groups that are never closed: the partial-read warning comes before the layout notice,
        // and the text up to the cut is kept.
        const QString path = fx.env.writeFile(u"trasig.rtf"_s, "{\\rtf1\\pard Bara {\\b halva");
        fx.env.dialogs->openResults << path;
        fx.env.prompts->expect(u"kunde bara läsas delvis"_s, Answer::OK, u"Ofullständig RTF-fil"_s);
        fx.env.prompts->expect(u"Observera att layouten"_s, Answer::OK);
        run(u"ImportRtf"_s);
        QVERIFY(fx.env.prompts->allUsed());
        QCOMPARE(ActiveDocument()->Text1->toRawText(), u"Bara halva"_s);
    }

    void importCancelledOrUnreadable()
    {
        MainWindowWithEnv fx;
        // First a cancelled dialog, then a file that does not exist; neither leaves a document
        // open.
        fx.env.dialogs->openResults << std::nullopt;
        run(u"ImportRtf"_s);
        QVERIFY(openDocuments().isEmpty());

        fx.env.dialogs->openResults << fx.env.file(u"saknas.rtf"_s);
        fx.env.prompts->expect(u"kunde inte läsas"_s, Answer::OK);
        run(u"ImportRtf"_s);
        QVERIFY(fx.env.prompts->allUsed());
        QVERIFY(openDocuments().isEmpty());
    }

    // ---- convert RTF to HTML ----

    void missingFilterIsToldBeforeAnythingCloses()
    {
        MainWindowWithEnv fx;
        Form1 *f = NewDocument();
        MainWindowFixture::type(f, u"osparat"_s);
        // Precondition: nothing has been installed yet in this test's environment.
        QVERIFY(rtfFilterProgram().isEmpty());
        fx.env.prompts->expect(AppPaths::path(u"program/zebrunt"_s) + u" saknas"_s, Answer::OK, u"Fil saknas"_s);
        run(u"StartKonvert"_s);
        QVERIFY(fx.env.prompts->allUsed());
        // A single prompt shows the filter is checked before the save-and-close question is asked.
        QCOMPARE(fx.env.prompts->shown.size(), 1);   // no close-all question
        QVERIFY(fx.env.dialogs->requests.isEmpty());
        QCOMPARE(openDocuments(), QList<Form1 *>{f});
        QCOMPARE(f->Text1->toRawText(), u"osparat"_s);
    }

    void keepingDocumentsOrCancellingLeavesNothing()
    {
        MainWindowWithEnv fx;
        installFilter();
        Form1 *f = NewDocument();
        // Answering No to the close question stops before any file dialog, and the document stays
        // open.
        fx.env.prompts->expect(u"måste du spara samt stänga"_s, Answer::No);
        run(u"StartKonvert"_s);
        QVERIFY(fx.env.dialogs->requests.isEmpty());
        QCOMPARE(openDocuments(), QList<Form1 *>{f});

        // Closing them and then cancelling the choice of file.
        fx.env.prompts->expect(u"måste du spara samt stänga"_s, Answer::Yes);
        // After Yes, the unsaved new document closes with no further prompt; cancelling the file
        // choice must leave the filter folder empty.
        fx.env.dialogs->openResults << std::nullopt;
        run(u"StartKonvert"_s);
        QVERIFY(fx.env.prompts->allUsed());
        QCOMPARE(fx.env.dialogs->requests.at(0).title, u"Välj RTF-fil för konvertering:"_s);
        QCOMPARE(fx.env.dialogs->requests.at(0).filter, u"RTF-filer (*.rtf)|*.rtf"_s);
        QVERIFY(openDocuments().isEmpty());
        QVERIFY(workFiles().isEmpty());
    }

    void conversionWithContents()
    {
        MainWindowWithEnv fx;
        installFilter();
        RunningLauncher *launcher = runForReal();
        const QString source = fx.env.writeFile(u"Rapport.Final.rtf"_s, kReport);
        fx.env.dialogs->openResults << source;
        // The base name comes from Rapport.Final.rtf cut at its first dot, as in the baseNames
        // rows; the prompts are expected in this order: contents question, finish message, then
        // the reminder about links.
        fx.env.prompts->expect(u"för det konverterade dokumentet Rapport.htm med klickbara länkar"_s, Answer::Yes,
                               u"Skapa innehållsföreteckning"_s);
        fx.env.prompts->expect(u"från en kopia av filen "_s + source + u"."_s, Answer::OK, u"Importfunktion klar"_s);
        fx.env.prompts->expect(u"länkarna i Index.htm"_s, Answer::OK, u"Viktigt att tänka på"_s);
        run(u"StartKonvert"_s);
        // On failure, the expected prompts that never appeared are printed, joined by bars.
        QVERIFY2(fx.env.prompts->allUsed(), qPrintable(fx.env.prompts->pending().join(u" | "_s)));

        QCOMPARE(launcher->runs.size(), 1);
        // The filter runs exactly once, on the copy temp.rtf in the filter folder and not on the
        // chosen source.
        QCOMPARE(launcher->runs.at(0), (QStringList{AppPaths::path(u"program/zebrunt"_s), filterFolder() + u"/temp.rtf"_s}));
        // A successful conversion leaves no work files behind.
        QVERIFY(workFiles().isEmpty());

        const QList<Form1 *> docs = openDocuments();
        QCOMPARE(docs.size(), 2);
        // The converted page is captioned in lower case, followed by the contents page.
        QCOMPARE(fx.docCaptions(), (QStringList{u"rapport.htm"_s, u"index.htm"_s}));
        const QString page = docs.at(0)->Text1->toRawText();
        QVERIFY(page.startsWith(u"<!DOCTYPE HTML PUBLIC"_s));
        QVERIFY(page.contains(u"<TITLE>Konverterat från Rapport.Final.rtf</TITLE>"_s));
        QVERIFY(page.contains(u"<H1><A NAME=\"RTFT1\">Inledning</A></H1>"_s));
        QVERIFY(page.contains(u"<TR><TD>Namn</TD><TD>Ålder</TD></TR>"_s));
        // Two picture groups in kReport give exactly two marked places, and none of the filter's
        // picture link text is left.
        QCOMPARE(page.count(u">Plats för bild enligt originaldokumentet</A>"_s), 2);
        QVERIFY(!page.contains(u"Click here for Picture"_s));
        QVERIFY(page.trimmed().endsWith(u"</BODY>\n</HTML>"_s));

        const QString index = docs.at(1)->Text1->toRawText();
        QVERIFY(index.contains(u"<H2>Innehållsförteckning för dokument Rapport.htm</H2>\n"_s));
        QVERIFY(index.contains(u"<A HREF=\"rapport.htm#RTFT1\">Inledning</A>"_s));
        QVERIFY(index.contains(u"rapport.htm#RTFT2"_s));
        // Contents links point at rapport.htm, with the filter's temp.html name replaced.
        QVERIFY(!index.contains(u"temp.html"_s));

        // The closing message names the working folder for the pictures.
        bool named = false;
        // The result from the last message with this title is the one that counts.
        for (const MessageRequest &m : fx.env.prompts->shown)
            if (m.title == u"Importfunktion klar"_s)
                named = m.text.contains(u"kopiera dem till katalogen "_s + state().WorkDir);
        QVERIFY(named);

        // Both are new documents: the first save of each proposes the name
        // the other links by, as a web page; an export the same name as RTF.
        // Nothing is written beside anything.
        const QStringList names{u"rapport"_s, u"index"_s};
        for (int i = 0; i < docs.size(); ++i) {
            Form1 *d = docs.at(i);
            QVERIFY(d->isNeverSaved());
            MainWindowFixture::activate(d);
            QCOMPARE(ActiveDocument(), d);
            const qsizetype before = fx.env.dialogs->requests.size();
            // Two cancelled answers are queued, one for Spara's dialog and one for Exportera's.
            fx.env.dialogs->saveResults << std::nullopt << std::nullopt;
            run(u"Spara"_s);
            run(u"Exportera"_s);
            QCOMPARE(fx.env.dialogs->requests.size(), before + 2);
            QCOMPARE(fx.env.dialogs->requests.at(before).fileName, names.at(i) + u".htm"_s);
            QCOMPARE(fx.env.dialogs->requests.at(before + 1).fileName, names.at(i) + u".rtf"_s);
        }
        // Relative paths check that nothing was written into the current working directory.
        QVERIFY(!QFile::exists(u"rapport.htm"_s));
        QVERIFY(!QFile::exists(u"index.htm"_s));
    }

    void conversionWithoutContents()
    {
        MainWindowWithEnv fx;
        installFilter();
        runForReal();
        // A name with no dot gets the base temp, as in the no-dot baseNames row, hence the caption
        // temp.htm.
        const QString source = fx.env.writeFile(u"ANTECKNING"_s, "{\\rtf1\\pard Bara text\\par}");
        fx.env.dialogs->openResults << source;
        fx.env.prompts->expect(u"Inga bildlänkar hittades i originaltexten..."_s, Answer::OK, u"Importfunktion klar"_s);
        run(u"StartKonvert"_s);
        QVERIFY(fx.env.prompts->allUsed());
        QCOMPARE(fx.env.prompts->shown.size(), 1);   // no contents question: no headings
        QCOMPARE(fx.docCaptions(), QStringList{u"temp.htm"_s});
        QVERIFY(ActiveDocument()->Text1->toRawText().contains(u"<P>Bara text</P>"_s));
        // The converted page opens with the cursor at its start.
        QCOMPARE(ActiveDocument()->Text1->selStart(), 0);
    }

    void contentsDeclined()
    {
        MainWindowWithEnv fx;
        installFilter();
        runForReal();
        fx.env.dialogs->openResults << fx.env.writeFile(u"Rapport.rtf"_s, kReport);
        // Declining the contents gives one document, and the second prompt is the finish message
        // about picture links.
        fx.env.prompts->expect(u"Innehållsförteckning för det konverterade"_s, Answer::No);
        fx.env.prompts->expect(u"markerats ut med bildlänkar"_s, Answer::OK);
        run(u"StartKonvert"_s);
        QVERIFY(fx.env.prompts->allUsed());
        QCOMPARE(fx.env.prompts->shown.size(), 2);
        QCOMPARE(openDocuments().size(), 1);
        QVERIFY(workFiles().isEmpty());
    }

    void damagedFileIsConvertedAsFarAsItGoes()
    {
        MainWindowWithEnv fx;
        installFilter();
        runForReal();
        // The last group is never closed; the \'f6 escape must survive into the first paragraph.
        fx.env.dialogs->openResults << fx.env.writeFile(u"trasig.rtf"_s, "{\\rtf1\\pard F\\'f6rsta\\par\\pard Andra {\\b halv");
        fx.env.prompts->expect(u"kunde bara konverteras delvis"_s, Answer::OK, u"Ofullständig RTF-fil"_s);
        fx.env.prompts->expect(u"Konvertering till HTML-kod är utförd"_s, Answer::OK);
        run(u"StartKonvert"_s);
        QVERIFY(fx.env.prompts->allUsed());
        const QString page = ActiveDocument()->Text1->toRawText();
        QVERIFY(page.contains(u"<P>Första</P>"_s));
        QVERIFY(page.contains(u"<P>Andra <B>halv</B></P>"_s));
    }

    void failedFilterOpensNothing()
    {
        MainWindowWithEnv fx;
        // No installFilter here: a script that exits without writing anything takes the filter's
        // place.
        runForReal();
        // A filter that writes nothing, and a page left from an earlier run that must not pass for its work.
        const QString filter = AppPaths::path(u"program/zebrunt"_s);
        QDir().mkpath(AppPaths::path(u"program"_s));
        QFile script(filter);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexit 0\n");
        script.close();
        QVERIFY(QFile::setPermissions(filter, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QDir().mkpath(filterFolder());
        fx.env.writeFile(u"old.htm"_s, "x");
        // A stale temp.htm in the filter folder must not be opened as if the filter had produced
        // it.
        QVERIFY(QFile::copy(fx.env.file(u"old.htm"_s), filterFolder() + u"/temp.htm"_s));

        fx.env.dialogs->openResults << fx.env.writeFile(u"Rapport.rtf"_s, kReport);
        fx.env.prompts->expect(u"Konvertering till HTML-kod misslyckades tyvärr, funktionen avbryts..."_s, Answer::OK,
                               u"Fel under konvertering"_s);
        run(u"StartKonvert"_s);
        QVERIFY(fx.env.prompts->allUsed());
        QVERIFY(openDocuments().isEmpty());
        // After the failure the stale temp.htm is gone and only the copied source temp.rtf
        // remains.
        QCOMPARE(workFiles(), QStringList{u"temp.rtf"_s});
    }

    void baseNames_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("base");
        // The base is cut at the first dot of the file name; a dot only in the folder, or a name
        // that starts with a dot, gives temp.
        QTest::newRow("one dot") << u"/a/Rapport.rtf"_s << u"Rapport"_s;
        QTest::newRow("two dots") << u"/a/Rapport.Final.rtf"_s << u"Rapport"_s;
        QTest::newRow("no dot") << u"/a.b/Rapport"_s << u"temp"_s;
        QTest::newRow("leading dot") << u"/a/.rtf"_s << u"temp"_s;
    }

    void baseNames()
    {
        QFETCH(QString, file);
        QFETCH(QString, base);
        QCOMPARE(RtfConversion::baseName(file), base);
    }

    void bodyAndMarkers()
    {
        // The body is found whatever the case of the tags; the second case shows input with no
        // BODY tag, where 4 of its 16 characters come back.
        QCOMPARE(RtfConversion::body(u"<html><HEAD></Head><BODY>rest</body>"_s), u"rest</body>"_s);
        QCOMPARE(RtfConversion::body(u"0123456789abcdef"_s), u"cdef"_s);
        QString body = u"a<A HREF=\"x\">Click here for Picture </A>b<a>Click here for Picture </a>"
                       "<A HREF=\"y\">Click here for Picture </A>"_s;
        // Only upper-case anchors count: the lower-case a link keeps its text, so 2 of the 3 are
        // replaced.
        QCOMPARE(RtfConversion::markPicturePlaces(body), 2);   // the case counts
        QCOMPARE(body, u"a<A HREF=\"x\">Plats för bild enligt originaldokumentet</A>b<a>Click here for Picture </a>"
                       "<A HREF=\"y\">Plats för bild enligt originaldokumentet</A>"_s);
        // The filter's temp.html target becomes the lower-cased base with .htm, and the anchor
        // after # is kept.
        QCOMPARE(RtfConversion::retargetContents(u"<A HREF=\"temp.html#RTFT3\">x</A>"_s, u"Rapport"_s),
                 u"<A HREF=\"rapport.htm#RTFT3\">x</A>"_s);
        // The first letter is raised and the rest lowered, so rAPPORT becomes Rapport.
        QCOMPARE(RtfConversion::capitalized(u"rAPPORT"_s), u"Rapport"_s);
    }
};

QTEST_MAIN(TestRtfCommands)
#include "tst_RtfCommands.moc"
