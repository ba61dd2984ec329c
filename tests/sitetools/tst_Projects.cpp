/*
 * Tests the project feature: the helpers that name, find and read project files, the configuration
 * dialog ProjektKonf that saves, edits and trashes them, and the window Projbox2 that lists
 * projects and opens their documents. Each test takes the dialogs through their singleton
 * instance() and drives their buttons and trees directly. Prompts, file dialogs, modal dialogs and
 * the trash are fakes held by TestEnv; a test queues answers before the click and checks
 * afterwards that every queued prompt was shown. cleanup() destroys both singletons after each
 * test, so every test starts from freshly built windows.
 */
#include <QtTest>

#include "core/base/Dispatcher.h"
#include "core/base/AppState.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "documents/Openmenu.h"
#include "sidepanel/LinkStructurePage.h"
#include "sidepanel/SidePanel.h"
#include "sitetools/Projects.h"
#include "support/MainWindowFixture.h"

using namespace Qt::StringLiterals;

namespace {

// Reads a whole file for byte comparison; a file that cannot be opened gives the marker
// "<missing>" rather than an empty array, so a missing file never passes a check that expects an
// empty file.
QByteArray content(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Collects the text of every row of a list widget, top to bottom, so whole lists can be compared
// in one QCOMPARE.
QStringList lines(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Collects column 0 of the top-level items only; child items are not included.
QStringList nodes(const QTreeWidget *tree)
{
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        out << tree->topLevelItem(i)->text(0);
    return out;
}

// Returns the path of each open document in the order given by DocumentsInBandOrder(), used to
// check which documents a project opened and in what order.
QStringList captions()
{
    QStringList out;
    for (const BandDocument &d : DocumentsInBandOrder())
        out << d.path;
    return out;
}

} // namespace

// Project files, the configuration dialog and opening a project's documents.
class TstProjects : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this after every test function and every data row; destroying both singletons
    // drops widget state such as list rows, tab index and visibility, which the next instance()
    // would otherwise inherit.
    void cleanup()
    {
        ProjektKonf::destroyInstance();
        Projbox2::destroyInstance();
    }

    void projectFileHelpers();
    void onDiskPathFindsTheRealCase();
    void roundTripThroughTheConfiguration();
    void pathsComeBackAsWritten_data();
    void pathsComeBackAsWritten();
    void configurationLettersAreEachTheirOwn();
    void configurationStartsInTheName();
    void savingAsksBeforeReplacingAndReportsFailure();
    void savingRefusesNamesThatAreNoFileName_data();
    void savingRefusesNamesThatAreNoFileName();
    void includeAddsTheChosenDocument();
    void removeAsksWithNoAsDefault();
    void deleteMovesToTheTrash();
    void projectListAndDocuments();
    void unreadableProjectIsReported();
    void openingOpensWhatExistsAndCountsWhatOpened();
    void openingAnEmptyProjectSaysNothing();
    void missingDocumentsAreToldInOneMessage();
    void damagedProjectIsRefused_data();
    void damagedProjectIsRefused();
    void refusingToCloseKeepsTheProjectClosed();
    void commandsAreRegistered();
};

void TstProjects::projectFileHelpers()
{
    TestEnv env;
    QCOMPARE(ProjectFile::folder(), env.appPath() + u"/projekt"_s);
    QCOMPARE(ProjectFile::pathOf(u"Webb"_s), env.appPath() + u"/projekt/Webb.prj"_s);
    // nameOf removes only the final ".prj", in any letter case, so a dotted name keeps its inner
    // dots: "min.sida.prj" gives "min.sida".
    QCOMPARE(ProjectFile::nameOf(u"/x/projekt/min.sida.prj"_s), u"min.sida"_s);
    QCOMPARE(ProjectFile::nameOf(u"/x/projekt/Gammal.PRJ"_s), u"Gammal"_s);

    // The file mixes CRLF and LF endings and has an empty line, to show that readLines splits on
    // both and drops empty lines.
    const QString file = env.writeFile(u"p.prj"_s, "/a/Ett.htm\r\n\r\nutan punkt\r\n/b/två.html\n");
    const std::optional<QStringList> read = ProjectFile::readLines(file);
    QVERIFY(read);
    QCOMPARE(*read, (QStringList{u"/a/Ett.htm"_s, u"utan punkt"_s, u"/b/två.html"_s}));
    // documents() filters the lines further: "utan punkt" is read by readLines but is not a
    // document.
    QCOMPARE(ProjectFile::documents(*read), (QStringList{u"/a/Ett.htm"_s, u"/b/två.html"_s}));
    // A file that cannot be read gives an empty optional, which is distinct from an empty list of
    // lines.
    QVERIFY(!ProjectFile::readLines(env.root() + u"/saknas.prj"_s));
}

void TstProjects::onDiskPathFindsTheRealCase()
{
    QTemporaryDir dir;
    const QString real = dir.path() + u"/Webb/Sidor/Index.HTM"_s;
    writeTestFile(real, "x");
    // A path spelled in the wrong case is resolved to the spelling on disk, folder by folder.
    QCOMPARE(ProjectFile::onDiskPath(dir.path() + u"/webb/sidor/index.htm"_s), real);
    QCOMPARE(ProjectFile::onDiskPath(real), real);
    // The "." and ".." segments are resolved before the lookup and do not appear in the result.
    QCOMPARE(ProjectFile::onDiskPath(dir.path() + u"/Webb/./Sidor/../Sidor/Index.HTM"_s), real);
    // When nothing matches, the input comes back unchanged rather than empty.
    QCOMPARE(ProjectFile::onDiskPath(dir.path() + u"/saknas.htm"_s), dir.path() + u"/saknas.htm"_s);
    // A relative line counts from the current folder.
    const QString old = QDir::currentPath();
    // The old current folder is restored before QCOMPARE, because a failing QCOMPARE returns from
    // the test and would leave later tests in the temporary folder.
    QDir::setCurrent(dir.path() + u"/Webb"_s);
    const QString found = ProjectFile::onDiskPath(u"sidor/index.HTM"_s);
    QDir::setCurrent(old);
    QCOMPARE(found, real);
    // Two names that differ only in case: no guess.
    writeTestFile(dir.path() + u"/Webb/Sidor/INDEX.HTM"_s, "y");
    // Once Index.HTM and INDEX.HTM both match the lowercase path, the path is returned as given
    // instead of picking one of them.
    QCOMPARE(ProjectFile::onDiskPath(dir.path() + u"/webb/sidor/index.htm"_s), dir.path() + u"/webb/sidor/index.htm"_s);
}

// Each letter of the configuration window leads to one place: Alt+S to the
// tab "Skapa/ändra projekt", the close button by a letter of its own.
void TstProjects::configurationLettersAreEachTheirOwn()
{
    TestEnv env;
    ProjektKonf *k = ProjektKonf::instance();
    // Maps each mnemonic to the first caption that used it, so a failing check names both captions
    // that share a letter.
    QHash<QKeySequence, QString> owners;
    QStringList captions;
    for (const QAbstractButton *b : k->findChildren<QAbstractButton *>())
        captions << b->text();
    for (int i = 0; i < k->SSTab1->count(); ++i)
        captions << k->SSTab1->tabText(i);
    for (const QString &caption : captions) {
        const QKeySequence letter = QKeySequence::mnemonic(caption);
        if (letter.isEmpty())
            continue;
        QVERIFY2(!owners.contains(letter),
                 qPrintable(owners.value(letter) + u" och "_s + caption + u" delar bokstav"_s));
        owners.insert(letter, caption);
    }
    // The close button must carry a mnemonic, because it is pressed by its letter below.
    QVERIFY(!QKeySequence::mnemonic(k->Command3->text()).isEmpty());

    // The test starts on tab 1 so that moving to tab 0 shows that Alt+S switched the tab.
    k->SSTab1->setCurrentIndex(1);
    k->show();
    QVERIFY(QTest::qWaitForWindowActive(k));
    QTest::keyClick(k, Qt::Key_S, Qt::AltModifier);
    QCOMPARE(k->SSTab1->currentIndex(), 0);
    // The window stays open, so Alt+S did not also trigger a button.
    QVERIFY(k->isVisible());
    const QKeySequence close = QKeySequence::mnemonic(k->Command3->text());
    // The key comes from the caption's own mnemonic, so the test does not depend on which letter
    // the close button uses.
    QTest::keyClick(k, Qt::Key(close[0].key()), close[0].keyboardModifiers());
    QTRY_VERIFY(!k->isVisible());
}

// Opened, the keys are in the project's name: what is typed goes there.
void TstProjects::configurationStartsInTheName()
{
    TestEnv env;
    ProjektKonf *k = ProjektKonf::instance();
    k->show();
    QVERIFY(QTest::qWaitForWindowActive(k));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(k->Text1));
    typeText(QApplication::focusWidget(), u"Webbplats"_s);
    QCOMPARE(k->Text1->text(), u"Webbplats"_s);
    // Typing a name is enough to enable the save button.
    QVERIFY(k->Command2->isEnabled());
}

void TstProjects::roundTripThroughTheConfiguration()
{
    TestEnv env;
    ProjektKonf *k = ProjektKonf::instance();
    QCOMPARE(k->windowTitle(), u"Konfigurera projekt"_s);
    // Saving stays disabled while the name is empty.
    QVERIFY(!k->Command2->isEnabled());
    k->Text1->setText(u"Hemsidan"_s);
    QVERIFY(k->Command2->isEnabled());
    const QStringList docs{u"/webb/Index.htm"_s, u"/webb/Om oss.html"_s, u"/webb/ö/sida.htm"_s};
    k->List1->addItems(docs);
    k->Command2->click();
    // Saving under a new name shows no prompt at all.
    QVERIFY(env.prompts->shown.isEmpty());
    const QString file = env.appPath() + u"/projekt/Hemsidan.prj"_s;
    // Each line ends in CRLF, including the last one, and ö is written as one byte rather than as
    // UTF-8.
    QCOMPARE(content(file), QByteArray("/webb/Index.htm\r\n/webb/Om oss.html\r\n/webb/\xF6/sida.htm\r\n"));

    // Opening it for editing gives back the name and the same lines.
    k->Text1->setText(u"Annat"_s);
    k->List1->clear();
    // openResults is a queue that the fake file dialog takes answers from: a path stands for a
    // chosen file and an empty optional stands for Cancel.
    env.dialogs->openResults << std::optional<QString>(file);
    k->Command9->click();
    QCOMPARE(env.dialogs->requests.last().title, u"Hämta projekt:"_s);
    QCOMPARE(env.dialogs->requests.last().filter, u"Projekt (*.prj)|*.prj"_s);
    QCOMPARE(env.dialogs->requests.last().startDir, env.appPath() + u"/projekt"_s);
    QCOMPARE(k->Text1->text(), u"Hemsidan"_s);
    // Opening fills in the name from the file name and the list from the file's lines.
    QCOMPARE(lines(k->List1), docs);

    // Cancel puts the name back.
    env.dialogs->openResults << std::optional<QString>();
    k->Command9->click();
    // After Cancel the name is still the one loaded before, not cleared.
    QCOMPARE(k->Text1->text(), u"Hemsidan"_s);

    // A name with a dot is opened and saved under the same file.
    k->Text1->setText(u"sida.v2"_s);
    // Saves "sida.v2.prj"; reopening it gives back "sida.v2", not "sida".
    k->Command2->click();
    env.dialogs->openResults << std::optional<QString>(env.appPath() + u"/projekt/sida.v2.prj"_s);
    k->Text1->clear();
    k->Command9->click();
    QCOMPARE(k->Text1->text(), u"sida.v2"_s);

    // An empty list saves an empty file.
    k->List1->clear();
    k->Text1->setText(u"Tom"_s);
    k->Command2->click();
    QVERIFY(QFileInfo::exists(env.appPath() + u"/projekt/Tom.prj"_s));
    // An empty list still writes the file, with no bytes in it.
    QCOMPARE(content(env.appPath() + u"/projekt/Tom.prj"_s), QByteArray());
}

// A project lists its documents as they were included, whatever their
// names' bytes in Windows-1252 would look like; files written before read as
// they always did.
void TstProjects::pathsComeBackAsWritten_data()
{
    QTest::addColumn<QStringList>("docs");
    QTest::addColumn<QByteArray>("earlier");   // a file written before, or empty: saved here
    // These names must come back exactly as included, even though their characters could be
    // mistaken for another encoding.
    QTest::newRow("names whose Windows-1252 bytes make UTF-8")
        << QStringList{u"/webb/Ã¥ ser ut.htm"_s, u"/webb/index.htm"_s} << QByteArray();
    QTest::newRow("Swedish letters") << QStringList{u"/webb/ö/sida.htm"_s} << QByteArray();
    QTest::newRow("beyond Windows-1252") << QStringList{u"/webb/Ω.htm"_s, u"/webb/Ã¥.htm"_s} << QByteArray();
    QTest::newRow("earlier file, Windows-1252") << QStringList{u"/webb/ö/sida.htm"_s}
                                                << QByteArray("/webb/\xf6/sida.htm\r\n");
    QTest::newRow("earlier file, UTF-8") << QStringList{u"/webb/ö/sida.htm"_s}
                                         << QByteArray("/webb/\xc3\xb6/sida.htm\r\n");
}

void TstProjects::pathsComeBackAsWritten()
{
    QFETCH(QStringList, docs);
    QFETCH(QByteArray, earlier);
    TestEnv env;
    ProjektKonf *k = ProjektKonf::instance();
    const QString file = env.appPath() + u"/projekt/Webb.prj"_s;
    // An empty "earlier" means the file is saved through the dialog; otherwise its raw bytes are
    // written to stand for a file saved earlier.
    if (earlier.isEmpty()) {
        k->Text1->setText(u"Webb"_s);
        k->List1->addItems(docs);
        k->Command2->click();
        QVERIFY(env.prompts->shown.isEmpty());
    } else {
        writeTestFile(file, earlier);
    }
    k->Text1->clear();
    k->List1->clear();
    env.dialogs->openResults << std::optional<QString>(file);
    k->Command9->click();
    QCOMPARE(lines(k->List1), docs);
    // The same lines for the window that opens the project.
    QCOMPARE(ProjectFile::readLines(file), std::optional<QStringList>(docs));
}

void TstProjects::savingAsksBeforeReplacingAndReportsFailure()
{
    TestEnv env;
    const QString file = env.appPath() + u"/projekt/Webb.prj"_s;
    writeTestFile(file, "/gammal.htm\r\n");
    ProjektKonf *k = ProjektKonf::instance();
    k->Text1->setText(u"Webb"_s);
    k->List1->addItem(u"/ny.htm"_s);
    // Answering No to the overwrite question must leave the old file untouched.
    env.prompts->expect(u"Filen "_s + file + u" finns redan! Vill du skriva över den?"_s, Answer::No,
                        u"Spara projekt"_s);
    k->Command2->click();
    QVERIFY(env.prompts->allUsed());
    // No is the default button, so pressing Enter does not overwrite.
    QCOMPARE(env.prompts->shown.last().defaultButton, int(Answer::No));
    QCOMPARE(content(file), QByteArray("/gammal.htm\r\n"));

    // The second attempt answers Yes and replaces the content.
    env.prompts->expect(u"finns redan!"_s, Answer::Yes);
    k->Command2->click();
    QCOMPARE(content(file), QByteArray("/ny.htm\r\n"));

    // A folder in the file's place: the write fails and the user is told.
    QDir().mkpath(env.appPath() + u"/projekt/Mapp.prj"_s);
    k->Text1->setText(u"Mapp"_s);
    env.prompts->expect(u"finns redan!"_s, Answer::Yes);
    env.prompts->expect(u" kunde inte skrivas."_s, Answer::OK, u"Kan inte spara projekt"_s);
    k->Command2->click();
    QVERIFY(env.prompts->allUsed());
}

void TstProjects::savingRefusesNamesThatAreNoFileName_data()
{
    QTest::addColumn<QString>("name");
    // Each row is a name that does not stand for a single file name: dot names, path separators or
    // only a space.
    QTest::newRow("dot") << u"."_s;
    QTest::newRow("dot dot") << u".."_s;
    QTest::newRow("climbing") << u"../ut"_s;
    QTest::newRow("slash") << u"a/b"_s;
    QTest::newRow("backslash") << u"a\\b"_s;
    QTest::newRow("blank") << u" "_s;
}

void TstProjects::savingRefusesNamesThatAreNoFileName()
{
    QFETCH(QString, name);
    TestEnv env;
    ProjektKonf *k = ProjektKonf::instance();
    k->Text1->setText(name);
    k->List1->addItem(u"/a.htm"_s);
    env.prompts->expect(u"Ange endast ett projektnamn"_s, Answer::OK, u"Spara projekt"_s);
    k->Command2->click();
    QVERIFY(env.prompts->allUsed());
    // No file may be created in the project folder.
    QCOMPARE(QDir(env.appPath() + u"/projekt"_s).entryList(QDir::Files), QStringList());
    // "../ut" must not escape the project folder into the application folder either.
    QVERIFY(!QFileInfo::exists(env.appPath() + u"/ut.prj"_s));
}

void TstProjects::includeAddsTheChosenDocument()
{
    TestEnv env;
    const QString page = env.writeFile(u"webb/Sida.htm"_s, "<HTML>");
    // The last used folder decides where the open dialog starts, so Sida.htm is listed there
    // without navigating.
    Services::settings().set(u"Default"_s, u"LastUsedDirectory"_s, env.root() + u"/webb/"_s);
    ProjektKonf *k = ProjektKonf::instance();
    QStringList types;
    QString caption;
    // The driver runs while the modal dialog is open; it records the caption and file types,
    // clicks the entry and confirms with Command5.
    env.modal->driver = [&](QDialog *d) {
        auto *o = qobject_cast<Openmenu *>(d);
        QVERIFY(o);
        caption = o->windowTitle();
        for (int i = 0; i < o->Combo1->count(); ++i)
            types << o->Combo1->itemText(i);
        QVERIFY(o->clickEntry(u"Sida.htm"_s));
        o->Command5->click();
    };
    k->Command1->click();
    QCOMPARE(caption, u"Inkludera dokument"_s);
    QCOMPARE(types, (QStringList{u"HTM-dokument (*.htm)"_s, u"HTML-dokument (*.html)"_s, u"CGI-script (*.cgi)"_s,
                                 u"UNIX-script (*.sh)"_s, u"Active server page (*.asp)"_s,
                                 u"Text-dokument (*.txt)"_s}));
    // The full path of the chosen document is added, not only its file name.
    QCOMPARE(lines(k->List1), QStringList{page});

    // Cancelled: nothing added.
    env.modal->driver = [](QDialog *d) { d->reject(); };
    k->Command1->click();
    QCOMPARE(k->List1->count(), 1);
}

void TstProjects::removeAsksWithNoAsDefault()
{
    TestEnv env;
    ProjektKonf *k = ProjektKonf::instance();
    // With no row selected, removing asks nothing and does nothing.
    k->Command4->click();   // nothing selected: nothing asked
    QVERIFY(env.prompts->shown.isEmpty());
    k->List1->addItems({u"/A/Ett.htm"_s, u"/A/Två.htm"_s});
    k->List1->setCurrentRow(1);
    // Row 1 is selected, so the question names /A/Två.htm.
    env.prompts->expect(u"Ta bort dokument /A/Två.htm?"_s, Answer::No, u"Radera dokument"_s);
    k->Command4->click();
    QCOMPARE(k->List1->count(), 2);
    // No is the default, so Enter keeps the document.
    QCOMPARE(env.prompts->shown.last().defaultButton, int(Answer::No));
    env.prompts->expect(u"Ta bort dokument"_s, Answer::Yes);
    k->Command4->click();
    QCOMPARE(lines(k->List1), QStringList{u"/A/Ett.htm"_s});
    QVERIFY(env.prompts->allUsed());
}

void TstProjects::deleteMovesToTheTrash()
{
    TestEnv env;
    const QString file = env.appPath() + u"/projekt/Bort.prj"_s;
    writeTestFile(file, "/a.htm\r\n/b.htm\r\n");
    ProjektKonf *k = ProjektKonf::instance();
    // The delete button stays disabled until a project has been chosen with Command7.
    QVERIFY(!k->Command8->isEnabled());

    // Nothing chosen: nothing is touched.
    env.dialogs->openResults << std::optional<QString>();
    k->Command7->click();
    // Even a cancelled choice enables deleting, but with nothing chosen the click shows no prompt
    // and trashes nothing.
    QVERIFY(k->Command8->isEnabled());
    k->Command8->click();
    QVERIFY(env.prompts->shown.isEmpty());
    QVERIFY(env.trash->trashed.isEmpty());

    env.dialogs->openResults << std::optional<QString>(file);
    k->Command7->click();
    // The chosen project's path and its lines are shown in Text3 and List3 before anything is
    // deleted.
    QCOMPARE(k->Text3->text(), file);
    QCOMPARE(lines(k->List3), (QStringList{u"/a.htm"_s, u"/b.htm"_s}));
    env.prompts->expect(u"Ta bort projekt "_s + file + u'?', Answer::No, u"Radera projekt"_s);
    k->Command8->click();
    QVERIFY(env.trash->trashed.isEmpty());
    env.prompts->expect(u"Ta bort projekt "_s, Answer::Yes);
    k->Command8->click();
    // A confirmed delete hands the file to the trash service instead of removing it.
    QCOMPARE(env.trash->trashed, QStringList{file});
    QVERIFY(k->Text3->text().isEmpty());
    // After deleting, both the path field and the member list are cleared.
    QCOMPARE(k->List3->count(), 0);

    // Gone in the meantime: told, nothing trashed.
    k->Text3->setText(env.appPath() + u"/projekt/Borta.prj"_s);
    env.prompts->expect(u"Ta bort projekt "_s, Answer::Yes);
    env.prompts->expect(u"/projekt/Borta.prj saknas!"_s, Answer::OK, u"Radera projekt"_s);
    k->Command8->click();
    QVERIFY(env.prompts->allUsed());
    QCOMPARE(env.trash->trashed.size(), 1);
}

void TstProjects::projectListAndDocuments()
{
    TestEnv env;
    writeTestFile(env.appPath() + u"/projekt/Beta.prj"_s, "/b/Ett.htm\r\n\r\nutan punkt\r\n/b/TVÅ.htm\r\n");
    writeTestFile(env.appPath() + u"/projekt/alfa.v2.prj"_s, "/a/x.htm\r\n");
    // The .txt file is not a project and must not be listed.
    writeTestFile(env.appPath() + u"/projekt/inte projekt.txt"_s, "/a/x.htm\r\n");
    Projbox2 *b = Projbox2::instance();
    QCOMPARE(b->windowTitle(), u"Öppna projekt"_s);
    b->ReloadBooks();
    // The list is sorted without regard to letter case: "alfa.v2" comes before "Beta", although
    // 'B' sorts before 'a' by character code.
    QCOMPARE(nodes(b->TreeView1), (QStringList{u"alfa.v2"_s, u"Beta"_s}));
    QCOMPARE(b->Label3->text(), u"2 st projekt:"_s);

    // Item 1 is Beta; its tree drops the empty line and "utan punkt", leaving 2 members.
    b->TreeView1_NodeClick(b->TreeView1->topLevelItem(1));
    QCOMPARE(nodes(b->TreeView2), (QStringList{u"/b/Ett.htm"_s, u"/b/TVÅ.htm"_s}));
    QCOMPARE(b->Label2->text(), u"2 st projektmedlemmar/dokument:"_s);
    // A name with a dot finds its own file.
    b->TreeView1_NodeClick(b->TreeView1->topLevelItem(0));
    QCOMPARE(nodes(b->TreeView2), QStringList{u"/a/x.htm"_s});
    QVERIFY(env.prompts->shown.isEmpty());

    // The configuration dialog shows every non-empty line of the same file.
    ProjektKonf *k = ProjektKonf::instance();
    env.dialogs->openResults << std::optional<QString>(env.appPath() + u"/projekt/Beta.prj"_s);
    k->Command9->click();
    // The configuration dialog shows readLines, so "utan punkt" is kept here even though the
    // project window leaves it out.
    QCOMPARE(lines(k->List1), (QStringList{u"/b/Ett.htm"_s, u"utan punkt"_s, u"/b/TVÅ.htm"_s}));
}

void TstProjects::unreadableProjectIsReported()
{
    TestEnv env;
    Projbox2 *b = Projbox2::instance();
    // A leftover row checks that a failed load clears the member tree.
    b->TreeView2->addTopLevelItem(new QTreeWidgetItem(QStringList{u"/gammal.htm"_s}));
    const QString missing = env.appPath() + u"/projekt/Borta.prj"_s;
    env.prompts->expect(u"Projektfil '"_s + missing + u"' är ogiltig!"_s, Answer::OK, u"Kan inte öppna projekt"_s);
    b->ReloadDocs(missing);
    QVERIFY(env.prompts->allUsed());
    QCOMPARE(b->TreeView2->topLevelItemCount(), 0);
}

void TstProjects::openingOpensWhatExistsAndCountsWhatOpened()
{
    MainWindowWithEnv fx;
    // The link structure in view, where its tree is built.
    LoadDropbox(SidePanel::LinkStructure);
    QTemporaryDir dir;
    writeTestFile(dir.path() + u"/Webb/Index.htm"_s, "<HTML>ett</HTML>");
    writeTestFile(dir.path() + u"/Webb/Om.htm"_s, "<HTML>om</HTML>");
    // Written where letter case did not matter; the page is opened as the disk spells it.
    writeTestFile(ProjectFile::pathOf(u"Webb"_s), (dir.path() + u"/webb/INDEX.htm\r\n"_s + dir.path() +
                                           u"/Webb/saknas.htm\r\n"_s + dir.path() + u"/Webb/Om.htm\r\n"_s +
                                           dir.path() + u"/Webb/Index.htm\r\n"_s)
                                              .toUtf8());
    Projbox2 *b = Projbox2::instance();
    b->ReloadBooks();
    b->TreeView1_NodeClick(b->TreeView1->topLevelItem(0));
    // The member tree lists all four lines, including the missing page and the duplicate.
    QCOMPARE(b->TreeView2->topLevelItemCount(), 4);
    FakePrompts *p = fx.env.prompts;
    // The same page twice: the second is refused as already open and not counted.
    p->expect(u"som du försökte öppna är redan öppnat!"_s, Answer::OK);
    p->expect(u"Dokumentet "_s + dir.path() + u"/Webb/saknas.htm saknas, kan ej öppnas..."_s, Answer::OK,
              u"Fil saknas"_s);
    // Traced: INDEX.htm opens as Index.htm, saknas.htm is reported missing, Om.htm opens, and the
    // second Index.htm is refused as already open, so the count is 2.
    p->expect(u"2 dokument öppnades från projektet."_s, Answer::OK, u"Klart"_s);
    QPointer<Projbox2> guard(b);
    b->Command4->click();
    QVERIFY(p->allUsed());
    QCOMPARE(p->shown.last().icon, MsgIcon::Information);
    // Documents open in the order of the file's lines, each named as the disk spells it.
    QCOMPARE(captions(), (QStringList{dir.path() + u"/Webb/Index.htm"_s, dir.path() + u"/Webb/Om.htm"_s}));
    QCOMPARE(state().WorkDir, dir.path() + u"/Webb/"_s);
    // After opening, the project window is unloaded.
    QVERIFY(!Projbox2::isLoaded());
    // The side panel's link structure shows the document active afterwards.
    QTreeWidgetItem *root = sidePanel()->linkPage->Tree->topLevelItem(0);
    QVERIFY(root && root->childCount() == 1);
    // Om.htm is the last document that opened successfully, and the link structure shows only it.
    QCOMPARE(root->child(0)->text(0), u"Om.htm"_s);
}

void TstProjects::openingAnEmptyProjectSaysNothing()
{
    MainWindowWithEnv fx;
    // An empty project opens nothing, shows no prompt, not even a count of zero, and still closes
    // the project window.
    writeTestFile(ProjectFile::pathOf(u"Tom"_s), "");
    Projbox2 *b = Projbox2::instance();
    b->ReloadBooks();
    b->TreeView1_NodeClick(b->TreeView1->topLevelItem(0));
    b->Command4->click();
    QVERIFY(fx.env.prompts->shown.isEmpty());
    QVERIFY(!Projbox2::isLoaded());
}

void TstProjects::missingDocumentsAreToldInOneMessage()
{
    MainWindowWithEnv fx;
    QTemporaryDir dir;
    writeTestFile(dir.path() + u"/finns.htm"_s, "<HTML>ja</HTML>");
    QByteArray project;
    // Forty missing pages come before one that exists.
    for (int i = 1; i <= 40; ++i)
        project += (dir.path() + u"/borta%1.htm\r\n"_s.arg(i)).toUtf8();
    project += (dir.path() + u"/finns.htm\r\n"_s).toUtf8();
    writeTestFile(ProjectFile::pathOf(u"Flyttad"_s), project);
    Projbox2 *b = Projbox2::instance();
    b->ReloadBooks();
    b->TreeView1_NodeClick(b->TreeView1->topLevelItem(0));
    FakePrompts *p = fx.env.prompts;
    p->expect(u"40 dokument i projektet saknas, kan ej öppnas:\n\n"_s + dir.path() + u"/borta1.htm\n"_s, Answer::OK,
              u"Fil saknas"_s);
    p->expect(u"1 dokument öppnades från projektet."_s, Answer::OK, u"Klart"_s);
    b->Command4->click();
    QVERIFY2(p->allUsed(), qPrintable(p->pending().join(u'|')));
    // All missing pages are reported in one message, followed by the count: two prompts in total.
    QCOMPARE(p->shown.size(), 2);
    const QString told = p->shown.first().text;
    QVERIFY(told.contains(dir.path() + u"/borta15.htm"_s));
    QVERIFY(!told.contains(dir.path() + u"/borta16.htm"_s));
    // The message lists the first 15 missing paths, borta1 to borta15, and sums up the rest: 40 −
    // 15 = 25.
    QVERIFY(told.endsWith(u"... och 25 till."_s));
    QCOMPARE(captions(), QStringList{dir.path() + u"/finns.htm"_s});
}

void TstProjects::damagedProjectIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("why");
    // The value (i * 37) % 256 runs through every byte value in each 256 bytes, including zero, so
    // the content cannot pass as text.
    QByteArray binary(4096, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 37) % 256);
    QTest::newRow("binary") << binary << u"Den innehåller binära data och är ingen textfil."_s;
    // The length is given explicitly, because the data holds zero bytes that would end a C string
    // early.
    QTest::newRow("utf-16") << QByteArray("\xff\xfe/\0a\0.\0h\0t\0m\0\r\0\n\0", 18) << u"Den är sparad som UTF-16"_s;
    // One byte over ProjectFile::MaxBytes is enough to be refused.
    QTest::newRow("too large") << QByteArray(ProjectFile::MaxBytes + 1, 'x') << u"Den är för stor (4.0 MB)"_s;
    QTest::newRow("a line that is no path")
        << ("/a.htm\r\n" + QByteArray(3000, 'x') + ".htm\r\n") << u"Den innehåller rader som inte är sökvägar till dokument (rad 2)."_s;
}

// A file that is no project is refused whole: no members listed, nothing opened.
void TstProjects::damagedProjectIsRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    TestEnv env;
    const QString path = ProjectFile::pathOf(u"Skadad"_s);
    writeTestFile(path, bytes);
    Projbox2 *b = Projbox2::instance();
    b->ReloadBooks();
    // The project window shows the general invalid-file text followed by the reason from the data
    // row.
    env.prompts->expect(u"Projektfil '"_s + path + u"' är ogiltig! "_s + why, Answer::OK, u"Kan inte öppna projekt"_s);
    b->TreeView1_NodeClick(b->TreeView1->topLevelItem(0));
    QVERIFY2(env.prompts->allUsed(), qPrintable(env.prompts->pending().join(u'|')));
    QCOMPARE(b->TreeView2->topLevelItemCount(), 0);
    QCOMPARE(b->Label2->text(), u"0 st projektmedlemmar/dokument:"_s);

    // Nor is it taken in for editing.
    ProjektKonf *k = ProjektKonf::instance();
    k->List1->addItem(u"/förra.htm"_s);
    env.dialogs->openResults << std::optional<QString>(path);
    // The configuration dialog shows only the reason, under its own title.
    env.prompts->expect(why, Answer::OK, u"Kan inte öppna projekt"_s);
    k->Command9->click();
    QVERIFY(env.prompts->allUsed());
    // A refused file leaves the list as it was, rather than clearing it.
    QCOMPARE(lines(k->List1), QStringList{u"/förra.htm"_s});
}

void TstProjects::refusingToCloseKeepsTheProjectClosed()
{
    MainWindowWithEnv fx;
    QTemporaryDir dir;
    writeTestFile(dir.path() + u"/a.htm"_s, "a");
    writeTestFile(ProjectFile::pathOf(u"P"_s), (dir.path() + u"/a.htm\r\n"_s).toUtf8());
    // An open document makes opening a project ask first that all documents be saved and closed.
    QVERIFY(NewDocument());
    Projbox2 *b = Projbox2::instance();
    b->show();
    b->ReloadBooks();
    b->TreeView1_NodeClick(b->TreeView1->topLevelItem(0));
    fx.env.prompts->expect(u"Innan du fortsätter måste du spara samt stänga samtliga öppnade dokument!"_s, Answer::No);
    b->Command4->click();
    QVERIFY(fx.env.prompts->allUsed());
    // Answering No keeps the project window loaded and visible, and opens nothing besides the
    // existing document.
    QVERIFY(Projbox2::isLoaded());
    QVERIFY(b->isVisible());
    QCOMPARE(DocumentsInBandOrder().size(), 1);
}

void TstProjects::commandsAreRegistered()
{
    TestEnv env;
    registerProjectCommands();
    QVERIFY(Dispatcher::hasCommand(u"Öppna projekt"_s));
    // The handler is called with nullptr and must still load and show the project window.
    Dispatcher::handler(u"Öppna projekt"_s)(nullptr);
    QVERIFY(Projbox2::isLoaded());
    QVERIFY(Projbox2::existing()->isVisible());

    QString shown;
    // The driver records which modal dialog was shown and accepts it, so exec returns.
    env.modal->driver = [&shown](QDialog *d) {
        shown = d->windowTitle();
        d->accept();
    };
    Dispatcher::handler(u"EditProjekt"_s)(nullptr);
    QCOMPARE(shown, u"Konfigurera projekt"_s);
    // The configuration button of the project window shows the same dialog.
    shown.clear();
    // Command3 of the project window opens the same configuration dialog as the EditProjekt
    // command.
    Projbox2::existing()->Command3->click();
    QCOMPARE(shown, u"Konfigurera projekt"_s);
}

// QTEST_MAIN supplies main() with a QApplication, which the widgets need; the .moc include is
// required because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstProjects)
#include "tst_Projects.moc"
