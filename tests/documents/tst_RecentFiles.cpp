/*
 * Exercises the recent-files list, the index-page name dialog, saving a project file and the print
 * entry against one shared test installation. Recent-file tests add paths through AddRecentFile
 * and compare two things: the RecentFileN keys in the settings store, and the captions of the
 * RecentFiles band. Project and print tests build a hidden main window with documents through
 * Documents3. Before each call they queue answers on TestEnv's dialogs and prompts. init clears
 * the app state, the recent-files section and what the dialogs and prompts recorded, and cleanup
 * fails a test whose expected prompts were not all used.
 */
#include <QDir>
#include <QFile>
#include <QTest>

#include "core/base/AppState.h"
#include "shell/MDIForm1.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "documents/RecentFiles.h"
#include "dialogs/IndexPage.h"
#include "sitetools/Printing.h"
#include "sitetools/Projects.h"
#include "platform/AppPaths.h"
#include "platform/CommandBar.h"
#include "platform/RichEdit.h"
#include "support/MainWindowFixture.h"
#include "support/TestEnv.h"

namespace {
// Settings section that holds the RecentFileN keys; init removes it before every test, so each
// test starts with an empty list.
const QString Section = QStringLiteral("Recent Files");

// Captions of the RecentFiles band's tools in band order, or an empty list when the bar has no
// such band, so a test can set the menu beside what the store holds.
QStringList captions(CommandBar &bar)
{
    QStringList out;
    if (CommandBand *b = bar.band(QStringLiteral("RecentFiles")))
        for (CommandTool *t : b->tools())
            out << t->caption();
    return out;
}

// Reads up to RecentFile11, one more than the list keeps, so a kept eleventh entry would show up
// here; only empty values at the end are dropped.
QStringList stored()
{
    QStringList out;
    for (int i = 1; i <= 11; ++i)
        out << Services::settings().get(Section, QStringLiteral("RecentFile%1").arg(i));
    while (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

// The main window with its document band and some open documents.
struct Documents3 {
    // Hidden and not activated, with no status tools: these tests need only the document band and
    // the forms it lists.
    MainWindowFixture window{{.show = false, .activate = false, .statusTools = {}}};

    // A new document; a non-empty path makes it a saved one.
    Form1 *add(const QString &path, const QString &text = QString())
    {
        // The form's tool in the document band is found by an id equal to the form's Tag; it gets
        // the full path as tooltip and the bare file name as caption.
        Form1 *f = NewDocument();
        if (!path.isEmpty()) {
            f->setCaption(path);
            for (CommandTool *t : window.docBand()->tools())
                if (t->id() == f->Tag) {
                    t->setToolTip(path);
                    t->setCaption(QFileInfo(path).fileName());
                }
        }
        // Text is set even for unsaved documents, so the print test can make a document with
        // nothing in it.
        f->Text1->setText(text);
        return f;
    }
};

// A file that cannot be opened gives a marker instead of an empty array, so it never matches
// expected bytes, even empty ones.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}
} // namespace

// Test functions share one TestEnv built in initTestCase and destroyed in cleanupTestCase; init
// resets the per-test state, so the functions may run in any order.
class tst_RecentFiles : public QObject {
    Q_OBJECT

    // One installation for the whole run: filling it is the slow part.
    std::unique_ptr<TestEnv> m_env;

private Q_SLOTS:
    void initTestCase() { m_env = std::make_unique<TestEnv>(); }
    void cleanupTestCase() { m_env.reset(); }
    void init()
    {
        AppState::reset();
        m_env->prompts->shown.clear();
        // Clearing the section means every test's stored() and LoadRecentFiles see only the keys
        // that test wrote.
        Services::settings().removeSection(QStringLiteral("Recent Files"));
        m_env->dialogs->requests.clear();
        m_env->dialogs->titles.clear();
    }
    // The failure message lists the prompts still pending, so a test whose expected prompt never
    // appeared names it.
    void cleanup() { QVERIFY2(m_env->prompts->allUsed(), qPrintable(m_env->prompts->pending().join(QLatin1Char(',')))); }
    // Eleven distinct paths are added. Each goes in front, and only ten are kept, so sida1, added
    // first, drops out. Every tool is named MRUFile with id 0, and the band keeps its Popup kind.
    void elevenOpensKeepTheNewestTen()
    {
        CommandBar bar;
        bar.addBand(QStringLiteral("RecentFiles"), CommandBand::Kind::Popup);
        QStringList expected;
        for (int i = 1; i <= 11; ++i) {
            const QString p = QStringLiteral("/webb/sida%1.htm").arg(i);
            AddRecentFile(&bar, p);
            expected.prepend(p);
        }
        expected.removeLast();   // the first file dropped out
        // stored() reads eleven keys, so a store that kept an eleventh entry would fail this
        // comparison.
        QCOMPARE(stored(), expected);
        QCOMPARE(captions(bar), expected);
        for (CommandTool *t : bar.band(QStringLiteral("RecentFiles"))->tools()) {
            QCOMPARE(t->name(), QStringLiteral("MRUFile"));
            QCOMPARE(t->id(), 0);
        }
        QCOMPARE(bar.band(QStringLiteral("RecentFiles"))->kind(), CommandBand::Kind::Popup);
    }

    // Each entry is numbered by its place, the newest 1, so its menu key
    // follows the list and not the letters of its path.
    void entriesAreNumberedByTheirPlace()
    {
        CommandBar bar;
        // Collects each tool's menu number in band order.
        const auto numbers = [&bar] {
            QList<int> out;
            for (CommandTool *t : bar.band(QStringLiteral("RecentFiles"))->tools())
                out << t->menuNumber();
            return out;
        };
        for (int i = 1; i <= 10; ++i)
            AddRecentFile(&bar, QStringLiteral("/hem/anna/webb/sida%1.htm").arg(i));
        QCOMPARE(numbers(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        // With the list full, a new path goes in front and the oldest drops out, and the numbers
        // stay 1 to 10.
        AddRecentFile(&bar, QStringLiteral("/hem/anna/webb/ny.htm"));
        QCOMPARE(numbers(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        QCOMPARE(bar.band(QStringLiteral("RecentFiles"))->tools().first()->caption(),
                 QStringLiteral("/hem/anna/webb/ny.htm"));
        // A gap among the stored keys leaves none in the numbers.
        Services::settings().removeSection(Section);
        // Only keys 1 and 3 are set; loading gives two tools numbered 1 and 2, not 1 and 3.
        Services::settings().set(Section, QStringLiteral("RecentFile1"), QStringLiteral("/ett.htm"));
        Services::settings().set(Section, QStringLiteral("RecentFile3"), QStringLiteral("/tre.htm"));
        LoadRecentFiles(&bar);
        QCOMPARE(numbers(), (QList<int>{1, 2}));
    }

    // Adding a path already listed changes neither band nor store: /a.htm stays last instead of
    // moving to the front. The lookup is case-sensitive, so /B.htm is not found.
    void readdingKeepsTheOrder()
    {
        CommandBar bar;
        for (const char *p : {"/a.htm", "/b.htm", "/c.htm"})
            AddRecentFile(&bar, QString::fromUtf8(p));
        const QStringList before = {"/c.htm", "/b.htm", "/a.htm"};
        QCOMPARE(captions(bar), before);
        AddRecentFile(&bar, QStringLiteral("/a.htm"));
        QCOMPARE(captions(bar), before);
        QCOMPARE(stored(), before);
        QVERIFY(IsInRecentFiles(&bar, QStringLiteral("/b.htm")));
        QVERIFY(!IsInRecentFiles(&bar, QStringLiteral("/B.htm")));
    }

    // Two paths that differ only in letter case make two entries, the later one first.
    void lettercaseMakesTwoEntries()
    {
        CommandBar bar;
        AddRecentFile(&bar, QStringLiteral("/Webb/Index.htm"));
        AddRecentFile(&bar, QStringLiteral("/webb/index.htm"));
        QCOMPARE(captions(bar), (QStringList{"/webb/index.htm", "/Webb/Index.htm"}));
    }

    // An empty path is ignored by both the band and the store.
    void emptyNameChangesNothing()
    {
        CommandBar bar;
        AddRecentFile(&bar, QStringLiteral("/a.htm"));
        AddRecentFile(&bar, QString());
        QCOMPARE(captions(bar), QStringList{"/a.htm"});
        QCOMPARE(stored(), QStringList{"/a.htm"});
    }

    // The band follows the key numbers, whatever order the store lists them in.
    void bandFollowsKeyNumbers()
    {
        SettingsStore &s = Services::settings();
        s.set(Section, QStringLiteral("RecentFile10"), QStringLiteral("/tio.htm"));
        s.set(Section, QStringLiteral("RecentFile3"), QStringLiteral("/tre.htm"));
        // The test expects this lower-case key to be read as RecentFile1, and keys 4 to 9, which
        // are missing, to be skipped up to RecentFile10.
        s.set(Section, QStringLiteral("recentfile1"), QStringLiteral("/ett.htm"));
        s.set(Section, QStringLiteral("RecentFile2"), QStringLiteral("/två.htm"));
        CommandBar bar;
        CommandBand *band = bar.addBand(QStringLiteral("RecentFiles"), CommandBand::Kind::Popup);
        // A stale tool already in the band must be replaced by the load, not kept beside the
        // stored entries.
        band->addTool(0, QStringLiteral("MRUFile"))->setCaption(QStringLiteral("/gammal.htm"));
        LoadRecentFiles(&bar);
        QCOMPARE(captions(bar), (QStringList{"/ett.htm", "/två.htm", "/tre.htm", "/tio.htm"}));
    }

    // With no RecentFile1, the load leaves the band's existing tool alone even though RecentFile2
    // is set.
    void emptyFirstKeyLeavesTheBand()
    {
        Services::settings().set(Section, QStringLiteral("RecentFile2"), QStringLiteral("/två.htm"));
        CommandBar bar;
        bar.addBand(QStringLiteral("RecentFiles"), CommandBand::Kind::Popup)
            ->addTool(0, QStringLiteral("MRUFile"))
            ->setCaption(QStringLiteral("/kvar.htm"));
        LoadRecentFiles(&bar);
        QCOMPARE(captions(bar), QStringList{"/kvar.htm"});
    }

    void withoutMainWindowTheStoreAnswers()
    {
        // The overloads without a bar work on the store alone; re-adding /a.htm keeps it in its
        // place, so the order is b then a.
        AddRecentFile(QStringLiteral("/a.htm"));
        AddRecentFile(QStringLiteral("/b.htm"));
        AddRecentFile(QStringLiteral("/a.htm"));
        QCOMPARE(stored(), (QStringList{"/b.htm", "/a.htm"}));
        QVERIFY(IsInRecentFiles(QStringLiteral("/a.htm")));
    }

    void indexPageName()
    {
        TestEnv &env = *m_env;
        // Two answers are queued: a chosen path, then a cancel, used by the second call below.
        env.dialogs->saveResults << QStringLiteral("/webb/index.htm") << std::nullopt;
        QCOMPARE(GetIndexPageName(QStringLiteral("/webb/"), QStringLiteral("index.htm")),
                 QStringLiteral("/webb/index.htm"));
        // The first request records the title, start folder, proposed file name and the
        // pipe-separated filter the dialog was given.
        const FileDialogRequest &r = env.dialogs->requests.first();
        QCOMPARE(r.title, QStringLiteral("Spara Index-sida"));
        QCOMPARE(r.startDir, QStringLiteral("/webb/"));
        QCOMPARE(r.fileName, QStringLiteral("index.htm"));
        QCOMPARE(r.filter, QStringLiteral("Htm-dokument|*.htm|Html-dokument|*.html"));
        // With an empty folder and the cancel still queued, the result must be an empty string.
        QCOMPARE(GetIndexPageName(QString(), QStringLiteral("index.htm")), QString());
    }

    // Three documents, one never saved. The project lists only the two saved paths, in band order.
    // The unsaved one produces exactly one OK prompt, which names its caption.
    void projectSkipsNeverSavedDocuments()
    {
        TestEnv &env = *m_env;
        Documents3 docs;
        docs.add(QStringLiteral("/webb/Första.htm"));
        Form1 *unsaved = docs.add(QString());
        // A saved document whose folder name holds "Dokument:" belongs in the project.
        docs.add(QStringLiteral("/webb/Dokument: gamla/tredje.htm"));
        // The chosen project path lies in the installation's projekt folder, which is also the
        // expected start folder of the dialog.
        const QString prj = AppPaths::path(QStringLiteral("projekt/mitt.prj"));
        env.dialogs->saveResults << prj;
        env.prompts->expect(QStringLiteral("Dokument \"") + unsaved->Caption() +
                                QStringLiteral("\" är inte sparat ännu, därför kan det inte infogas i projektet..."),
                            Answer::OK, QStringLiteral("Dokument kan ej sparas i projekt"));
        SaveProjectFile();
        QVERIFY(env.prompts->allUsed());
        QCOMPARE(env.prompts->shown.size(), 1);
        const FileDialogRequest &r = env.dialogs->requests.first();
        QCOMPARE(r.title, QStringLiteral("Ange namn på projektet som alla öppna dokument skall sparas i:"));
        QCOMPARE(r.filter, QStringLiteral("Projekt (*.prj)|*.prj"));
        // Both sides are made absolute, so a relative or differently written form of the same
        // projekt folder still matches.
        QCOMPARE(QDir(r.startDir).absolutePath(), QDir(AppPaths::path(QStringLiteral("projekt"))).absolutePath());
        QVERIFY(r.fileName.isEmpty());
        // Windows-1252 with CR LF, in the document band's order.
        QCOMPARE(readAll(prj), QByteArray("/webb/F\xf6rsta.htm\r\n/webb/Dokument: gamla/tredje.htm\r\n"));
    }

    // Each SaveProjectFile asks for a name, so the same path is queued twice. The first overwrite
    // prompt, with No as its default button, is answered No and leaves the old content. The
    // second, answered Yes, replaces it.
    void existingProjectAnsweredNo()
    {
        TestEnv &env = *m_env;
        Documents3 docs;
        docs.add(QStringLiteral("/webb/a.htm"));
        const QString prj = env.writeFile(QStringLiteral("Gammalt.prj"), "/old.htm\r\n");
        env.dialogs->saveResults << prj << prj;
        env.prompts->expect(QStringLiteral("Filen ") + prj +
                                QStringLiteral(" finns redan! Vill du skriva över den?"),
                            Answer::No, QStringLiteral("Projektet finns redan"));
        SaveProjectFile();
        QCOMPARE(readAll(prj), QByteArray("/old.htm\r\n"));
        QCOMPARE(env.prompts->shown.first().defaultButton, int(Answer::No));
        env.prompts->expect(QStringLiteral("finns redan"), Answer::Yes);
        SaveProjectFile();
        QCOMPARE(readAll(prj), QByteArray("/webb/a.htm\r\n"));
    }

    // The save dialog hands back the name as typed; a project file always ends in ".prj".
    void projectNameGetsItsExtension_data()
    {
        // Rows pair the name typed in the dialog with the file that must be written.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        // An extension is added only when the name has none. A trailing dot is replaced, and a dot
        // in a folder name does not count. An existing extension, .PRJ or another, is kept as
        // typed.
        QTest::newRow("bare name") << "mittprojekt" << "mittprojekt.prj";
        QTest::newRow("trailing dot") << "mittprojekt." << "mittprojekt.prj";
        QTest::newRow("dotted folder") << "mapp.d/mittprojekt" << "mapp.d/mittprojekt.prj";
        QTest::newRow("has prj") << "mitt.prj" << "mitt.prj";
        QTest::newRow("upper case") << "MITT.PRJ" << "MITT.PRJ";
        QTest::newRow("other extension") << "mitt.projekt" << "mitt.projekt";
    }
    void projectNameGetsItsExtension()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        TestEnv &env = *m_env;
        Documents3 docs;
        docs.add(QStringLiteral("/webb/a.htm"));
        // Each row gets its own folder named by its data tag, so a file from one row cannot
        // satisfy another.
        const QString folder = env.file(QStringLiteral("namn/") + QLatin1String(QTest::currentDataTag()));
        // The mapp.d folder must exist for the dotted-folder row to be written at all.
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/mapp.d")));
        env.dialogs->saveResults << folder + QLatin1Char('/') + typed;
        SaveProjectFile();
        QCOMPARE(readAll(folder + QLatin1Char('/') + written), QByteArray("/webb/a.htm\r\n"));
        // When an extension was added, nothing may also be written under the bare typed name.
        if (written != typed)
            QVERIFY(!QFileInfo(folder + QLatin1Char('/') + typed).isFile());
    }

    // The replace question is about the file that would be replaced.
    void bareNameAsksAboutThePrjFile()
    {
        // The typed name is finns, and finns.prj already exists. The prompt must name the .prj
        // path, and answering No writes neither file.
        TestEnv &env = *m_env;
        Documents3 docs;
        docs.add(QStringLiteral("/webb/a.htm"));
        const QString prj = env.writeFile(QStringLiteral("finns.prj"), "/old.htm\r\n");
        env.dialogs->saveResults << env.file(QStringLiteral("finns"));
        env.prompts->expect(QStringLiteral("Filen ") + prj + QStringLiteral(" finns redan!"), Answer::No,
                            QStringLiteral("Projektet finns redan"));
        SaveProjectFile();
        QCOMPARE(readAll(prj), QByteArray("/old.htm\r\n"));
        QVERIFY(!QFileInfo::exists(env.file(QStringLiteral("finns"))));
    }

    void projectCancelledOrUnwritable()
    {
        TestEnv &env = *m_env;
        Documents3 docs;
        docs.add(QStringLiteral("/webb/a.htm"));
        // Three answers in order: a cancel, an empty name, and a path inside folders that do not
        // exist.
        env.dialogs->saveResults << std::nullopt << QString() << env.file(QStringLiteral("saknas/mapp/p.prj"));
        SaveProjectFile();
        // Cancel and empty name both end without any prompt.
        SaveProjectFile();
        QVERIFY(env.prompts->shown.isEmpty());
        env.prompts->expect(QStringLiteral("kunde inte skrivas"), Answer::OK, QStringLiteral("Kan inte spara projekt"));
        // The missing folders are not created: the save shows the cannot-save prompt and leaves no
        // file behind.
        SaveProjectFile();
        QVERIFY(env.prompts->allUsed());
        QVERIFY(!QFile::exists(env.file(QStringLiteral("saknas/mapp/p.prj"))));
    }

    void printEntry()
    {
        TestEnv &env = *m_env;
        Documents3 docs;
        docs.add(QString());
        env.prompts->expect(QStringLiteral("Finns inget att skriva ut..."), Answer::OK, QStringLiteral("Utskrift"));
        PrintDocument();
        QVERIFY(env.prompts->allUsed());
        QVERIFY(env.dialogs->titles.isEmpty());
        docs.add(QStringLiteral("/webb/a.htm"), QStringLiteral("<P>text</P>"));
        env.dialogs->printResults << false;   // cancelled in the print dialog
        PrintDocument();
        QCOMPARE(env.dialogs->titles.size(), 1);
        QCOMPARE(env.prompts->shown.size(), 1);
        // A print to a file proposes the document's name as PDF: beside the
        // document, or in the home folder when its folder is gone.
        QCOMPARE(env.dialogs->printFiles.last(), QDir::home().filePath(QStringLiteral("a.pdf")));
        // This page's folder exists, so the PDF is proposed beside it; only the last suffix is
        // replaced, so .v2 stays in the name.
        const QString page = env.file(QStringLiteral("Statistik.v2.htm"));
        docs.add(page, QStringLiteral("<P>text</P>"));
        env.dialogs->printResults << false;
        PrintDocument();
        QCOMPARE(env.dialogs->printFiles.last(), env.file(QStringLiteral("Statistik.v2.pdf")));
    }
};

QTEST_MAIN(tst_RecentFiles)
#include "tst_RecentFiles.moc"
