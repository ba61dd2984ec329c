/*
 * Qt Test suite for the Openmenu open-document dialog and its helper functions. Table tests check
 * the pure text helpers (type pattern, size in kb, page picture name, property lines, preview
 * decoding) without any environment. Widget tests build an Openmenu directly, point its folder
 * browser at a fixture folder and check the listing, preview, views, sorting and menus. Modal
 * tests go through ShowOpenmenu or the dispatched "Öppna" command, with a driver callback on the
 * TestEnv that works the dialog. Results are then read back from state() (ChosenPath, ChosenFile)
 * and from the "Default" settings.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

#include "core/base/Dispatcher.h"
#include "core/base/AppState.h"
#include "core/pickers/FolderBrowser.h"
#include "shell/MDIForm1.h"
#include "core/pickers/Pickers.h"
#include "documents/Documents.h"
#include "documents/DocumentsInternal.h"
#include "documents/Form1.h"
#include "documents/Openmenu.h"
#include "documents/OpenmenuText.h"
#include "documents/RecentFiles.h"
#include "platform/AppPaths.h"
#include "platform/CommandBar.h"
#include "platform/RichEdit.h"
#include "support/TestEnv.h"

using namespace OpenmenuText;

namespace {
// Type-list entries shared by several tests; the pattern in parentheses decides which names are
// listed, and Htm is also the first type ShowOpenmenu is given.
const QString Htm = QStringLiteral("HTM-dokument (*.htm)");
const QString Txt = QStringLiteral("Text-dokument (*.txt)");

// Joins the item texts with '|' so a whole property list is compared in one QCOMPARE, and a
// mismatch prints every line at once.
QString listItems(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out.join(QLatin1Char('|'));
}
} // namespace

class tst_Openmenu : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void previewOfACutFile_data();
    void previewOfACutFile();
    // Runs once before the tests; openCommandOpensTheDocument relies on the "Öppna" command being
    // known to the Dispatcher afterwards.
    void initTestCase() { registerOpenmenuCommands(); }
    void init();
    void cleanup();

    void typePattern_data();
    void typePattern();
    void sizeText_data();
    void sizeText();
    void pagePictureName_data();
    void pagePictureName();
    void propertyLines_data();
    void propertyLines();

    void listsTheFolderByPattern();
    void entryClickFillsThePreviewAndProperties();
    void mouseClicksShowTheClickedEntry();
    void nameColumnFitsTheNames();
    void folderClickKeepsTheTree();
    void withoutFileDataOnlyOpenIsEnabled();
    void pagePictureView();
    void viewButtons();
    void sizesAndDatesSortAsValues();
    void headerClicksAndOrderMenu();
    void orderEntriesDoWhatTheySay();
    void menuMarksWhatTheListShows_data();
    void menuMarksWhatTheListShows();
    void favouriteFolder();

    void openReturnsTheRealName();
    void startFolderFallsBack();
    void cancelChoosesNothing();
    void openWithoutSelectionChoosesNothing();
    void keysOpenTheRowWithTheFocus_data();
    void keysOpenTheRowWithTheFocus();
    void startsInTheFileListAndEnterOpensTheFocusedRow();
    void alreadyOpenGivesZero();
    void openCommandOpensTheDocument();

private:
    // A folder of fixture files: returns its path (no trailing "/").
    QString makeSite();
    // Shows the dialog through ShowOpenmenu; the driver works it.
    int runDialog(const QString &start, const std::function<void(Openmenu *)> &drive);
    // Per-test environment (temporary files, modal driver, expected prompts). It is created in
    // init and deleted in cleanup, and it stays null for the pure table tests.
    TestEnv *m_env = nullptr;
    // Fixture folder path without a trailing slash; tests append "/" whenever they compare it with
    // currentFolder().
    QString m_site;
};

void tst_Openmenu::init()
{
    // The table tests of the pure texts need no installation.
    static const QStringList pure{"typePattern", "sizeText", "pagePictureName", "propertyLines"};
    // The name must match the test function exactly; a pure test gets no TestEnv and no fixture
    // folder.
    if (pure.contains(QLatin1String(QTest::currentTestFunction())))
        return;
    m_env = new TestEnv;
    m_site = makeSite();
}

void tst_Openmenu::cleanup()
{
    // A pure test created nothing, so there is nothing to tear down.
    if (!m_env)
        return;
    // The MDI window and the document slots are cleared while the environment still exists, and
    // only then is the environment deleted.
    MDIForm1::destroyInstance();
    ResetDocumentSlots();
    delete m_env;
    m_env = nullptr;
}

QString tst_Openmenu::makeSite()
{
    // The title holds a non-ASCII byte and CRLF line ends; the preview test expects both decoded,
    // with LF line ends.
    m_env->writeFile(QStringLiteral("site/Index.HTM"),
                     "<html><head><title>Min f\xf6rsta sida</title></head>\r\n<body>Hej</body></html>\r\n");
    // Sizes are shown as bytes/1000 + 1, so 8500 bytes gives 9 kb.
    m_env->writeFile(QStringLiteral("site/nio.htm"), QByteArray(8500, 'a'));     // 9 kb
    // 9500/1000 + 1 = 10 kb; as text "10 kb" sorts before "9 kb", which is what the sort tests
    // rely on.
    m_env->writeFile(QStringLiteral("site/tio.htm"), QByteArray(9500, 'b'));     // 10 kb
    m_env->writeFile(QStringLiteral("site/anteckning.txt"), "text\r\n");
    // A folder whose name matches *.htm: it appears as a list entry and also as a folder in the
    // tree.
    QDir().mkpath(m_env->file(QStringLiteral("site/gamla.htm")));
    // A folder that does not match the pattern, so it shows only in the folder tree.
    QDir().mkpath(m_env->file(QStringLiteral("site/undermapp")));
    return m_env->file(QStringLiteral("site"));
}

int tst_Openmenu::runDialog(const QString &start, const std::function<void(Openmenu *)> &drive)
{
    // The driver is called for every modal dialog; the cast skips any dialog that is not an
    // Openmenu, such as a message box.
    m_env->modal->driver = [drive](QDialog *d) {
        if (auto *o = qobject_cast<Openmenu *>(d))
            drive(o);
    };
    // Six type entries in this order, then the caption. Tests read the return value as 1 when a
    // file was opened and 0 when nothing was chosen.
    return ShowOpenmenu(start, Htm, QStringLiteral("HTML-dokument (*.html)"), QStringLiteral("HTML-dokument (*.shtml)"),
                        QStringLiteral("HTML-dokument (*.dhtml)"), QStringLiteral("Active server page (*.asp)"), Txt,
                        QStringLiteral("Öppna dokument"));
}

// ---------------------------------------------------------------------------

void tst_Openmenu::typePattern_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("pattern");
    // The pattern is the text inside the first pair of parentheses; it is empty when there are no
    // parentheses, when they are reversed, or when nothing is between them.
    QTest::newRow("htm") << Htm << "*.htm";
    QTest::newRow("asp") << "Active server page (*.asp)" << "*.asp";
    QTest::newRow("first parentheses") << "Ett (*.a) två (*.b)" << "*.a";
    QTest::newRow("no parentheses") << "Alla filer" << "";
    QTest::newRow("closing first") << "x) (y" << "";
    QTest::newRow("empty parentheses") << "Inget ()" << "";
    QTest::newRow("empty entry") << "" << "";
}

void tst_Openmenu::typePattern()
{
    QFETCH(QString, entry);
    QFETCH(QString, pattern);
    QCOMPARE(GetTypePattern(entry), pattern);
}

// Every row follows bytes/1000 + 1, grouped by the locale's separator: 0 and 999 give 1, 1000 and
// 1499 give 2, and 9500 gives 10.
void tst_Openmenu::sizeText_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("swedish");
    QTest::addColumn<QString>("english");
    // Swedish groups thousands with a no-break space, while English uses a comma.
    const QString nbsp(QChar(0x00A0));
    QTest::newRow("0 bytes") << qint64(0) << "1 kb" << "1 kb";
    QTest::newRow("999 bytes") << qint64(999) << "1 kb" << "1 kb";
    QTest::newRow("1000 bytes") << qint64(1000) << "2 kb" << "2 kb";
    QTest::newRow("1499 bytes") << qint64(1499) << "2 kb" << "2 kb";
    QTest::newRow("9500 bytes") << qint64(9500) << "10 kb" << "10 kb";
    // 1234567/1000 + 1 = 1235, shown as "1 235" or "1,235".
    QTest::newRow("1 234 567 bytes") << qint64(1234567) << "1" + nbsp + "235 kb" << "1,235 kb";
    // 5000000000 does not fit in 32 bits; 5000000000/1000 + 1 = 5000001.
    QTest::newRow("5 GB") << qint64(5000000000LL) << "5" + nbsp + "000" + nbsp + "001 kb" << "5,000,001 kb";
}

void tst_Openmenu::sizeText()
{
    QFETCH(qint64, size);
    QFETCH(QString, swedish);
    QFETCH(QString, english);
    QCOMPARE(FormatSizeKb(size, QLocale(QLocale::Swedish, QLocale::Sweden)), swedish);
    QCOMPARE(FormatSizeKb(size, QLocale(QLocale::English, QLocale::UnitedStates)), english);
}

// The picture name is the document name up to its first dot plus "gif": "my.page.htm" gives
// "my.gif", "README" gives "gif", and ".htaccess" gives ".gif".
void tst_Openmenu::pagePictureName_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("picture");
    QTest::newRow("index.htm") << "index.htm" << "index.gif";
    QTest::newRow("two dots") << "my.page.htm" << "my.gif";
    QTest::newRow("no dot") << "README" << "gif";
    QTest::newRow("leading dot") << ".htaccess" << ".gif";
    QTest::newRow("letter case kept") << "Index.HTM" << "Index.gif";
}

void tst_Openmenu::pagePictureName()
{
    QFETCH(QString, document);
    QFETCH(QString, picture);
    QCOMPARE(SnapshotName(document), picture);
}

// Each locale row gives the expected date line, with its trailing blank, and the start of the time
// line.
void tst_Openmenu::propertyLines_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("dateLine");
    QTest::addColumn<QString>("timeLine");
    QTest::newRow("Swedish") << QLocale(QLocale::Swedish, QLocale::Sweden) << "Datum:  1998-08-30 "
                             << "Tid:        14:05:00";
    // A date of another length still splits at the blank after it.
    QTest::newRow("American") << QLocale(QLocale::English, QLocale::UnitedStates) << "Datum:  8/30/98 "
                              << "Tid:        2:05:00";
    // A date with blanks of its own.
    QTest::newRow("C") << QLocale::c() << "Datum:  30 Aug 1998 " << "Tid:        14:05:00";
}

void tst_Openmenu::propertyLines()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, dateLine);
    QFETCH(QString, timeLine);
    // A fixed afternoon time, so a 12-hour locale shows "2:05:00" and a 24-hour locale shows
    // "14:05:00".
    const QDateTime changed(QDate(1998, 8, 30), QTime(14, 5, 0));
    const QStringList lines = PropertyLines(QStringLiteral("/home/anna/webb"), QStringLiteral("index.htm"),
                                            QStringLiteral("html-dokument"), changed, QStringLiteral("2 kb"),
                                            QStringLiteral("Välkommen"), locale);
    // Ten lines: folder, name, type, blank, date, time, size, blank, title heading, title.
    QCOMPARE(lines.size(), 10);
    QCOMPARE(lines.at(4), dateLine);
    // Only the start of the time line is compared, so anything the locale adds after the time goes
    // unchecked.
    QVERIFY2(lines.at(5).startsWith(timeLine), qPrintable(lines.at(5)));
    // The date and time lines are blanked so the other eight lines can be compared exactly,
    // whatever the locale.
    QStringList rest = lines;
    rest[4].clear();
    rest[5].clear();
    QCOMPARE(rest, (QStringList{"Katalog: /home/anna/webb", "Filnamn: index.htm", "Filtyp:     html-dokument", "", "",
                                "", "Storlek:  2 kb", "", QStringLiteral("Titel på dokumentet:"),
                                QStringLiteral("Välkommen")}));
}

// ---------------------------------------------------------------------------

void tst_Openmenu::listsTheFolderByPattern()
{
    // A dialog built directly has an empty type list, so each test adds the types it needs before
    // setting the folder.
    Openmenu dlg;
    dlg.Combo1->addItems({Htm, Txt});
    QVERIFY(dlg.Dir1->setFolder(m_site));
    // The current folder is reported with a trailing slash, and the message label repeats it.
    QCOMPARE(dlg.currentFolder(), m_site + QStringLiteral("/"));
    QCOMPARE(dlg.lblMessage->text(), QStringLiteral("Aktuell katalog: ") + m_site + QStringLiteral("/"));
    // Sorted by name; the pattern ignores letter case; a folder matching it is listed too.
    QCOMPARE(dlg.entries(), (QStringList{"gamla.htm", "Index.HTM", "nio.htm", "tio.htm"}));
    // The count includes the matching folder gamla.htm, giving 4.
    QCOMPARE(dlg.lbItemCount->text(), QStringLiteral("4 dokument"));
    const QStringList nio = dlg.entryColumns(QStringLiteral("nio.htm"));
    // FormatSizeKb is called here with its default locale, so the column text is whatever the
    // dialog's locale produces.
    QCOMPARE(nio.value(Openmenu::ColSize), FormatSizeKb(8500));
    QVERIFY(!nio.value(Openmenu::ColType).isEmpty());
    // The type column is shown in lower case.
    QCOMPARE(nio.value(Openmenu::ColType), nio.value(Openmenu::ColType).toLower());
    QVERIFY(!nio.value(Openmenu::ColCreated).isEmpty());
    QCOMPARE(dlg.fileModel->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Filnamn"));
    QCOMPARE(dlg.fileModel->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Storlek"));
    QCOMPARE(dlg.fileModel->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Filtyp"));
    QCOMPARE(dlg.fileModel->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Skapad"));

    // Switching the type relists the folder right away, with *.txt only.
    dlg.Combo1->setCurrentIndex(1);
    QCOMPARE(dlg.entries(), QStringList{"anteckning.txt"});
    QCOMPARE(dlg.lbItemCount->text(), QStringLiteral("1 dokument"));

    // Renaming the current item does not change the index, so Combo1_Click is called directly to
    // relist with *.gif, which no fixture matches.
    dlg.Combo1->setItemText(1, QStringLiteral("Bilder (*.gif)"));
    dlg.Combo1_Click();
    QVERIFY(dlg.entries().isEmpty());
    QCOMPARE(dlg.lbItemCount->text(), QStringLiteral("0 dokument"));
}

void tst_Openmenu::entryClickFillsThePreviewAndProperties()
{
    Openmenu dlg;
    dlg.Combo1->addItem(Htm);
    QVERIFY(dlg.Dir1->setFolder(m_site));
    // Command5 is the open button; it stays disabled until an entry is chosen.
    QVERIFY(!dlg.Command5->isEnabled());
    QVERIFY(dlg.clickEntry(QStringLiteral("Index.HTM")));
    QVERIFY(dlg.Command5->isEnabled());
    QCOMPARE(dlg.selectedEntry(), QStringLiteral("Index.HTM"));
    QCOMPARE(dlg.RichTextBox1->toPlainText(),
             QStringLiteral("<html><head><title>Min första sida</title></head>\n<body>Hej</body></html>\n"));

    const QString path = m_site + QStringLiteral("/Index.HTM");
    const QStringList columns = dlg.entryColumns(QStringLiteral("Index.HTM"));
    // The expected lines come from PropertyLines itself, fed with the dialog's own type and size
    // columns, the file's modification time and the title taken from the <title> tag.
    const QStringList expected = PropertyLines(m_site, QStringLiteral("Index.HTM"), columns.value(Openmenu::ColType),
                                               QFileInfo(path).lastModified(), columns.value(Openmenu::ColSize),
                                               QStringLiteral("Min första sida"));
    QCOMPARE(listItems(dlg.List1), expected.join(QLatin1Char('|')));
    QCOMPARE(dlg.List1->item(1)->text(), QStringLiteral("Filnamn: Index.HTM"));
    // Index.HTM is under 1000 bytes, so its size is 0 + 1 = 1 kb.
    QCOMPARE(dlg.List1->item(6)->text(), QStringLiteral("Storlek:  1 kb"));
    QCOMPARE(dlg.List1->item(9)->text(), QStringLiteral("Min första sida"));

    // A folder listed as an entry has no text; its lines still come.
    QVERIFY(dlg.clickEntry(QStringLiteral("gamla.htm")));
    // The folder entry gets an empty preview and an empty title line, but the property list still
    // has all ten lines.
    QVERIFY(dlg.RichTextBox1->toPlainText().isEmpty());
    QCOMPARE(dlg.List1->count(), 10);
    QVERIFY(dlg.List1->item(9)->text().isEmpty());
}

// The view makes a clicked row current before it selects it; what the
// dialog shows must be the row clicked, from the first click on.
void tst_Openmenu::mouseClicksShowTheClickedEntry()
{
    Openmenu dlg;
    dlg.Combo1->addItem(Htm);
    QVERIFY(dlg.Dir1->setFolder(m_site));
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // Finds the row by its name in the sort model, so the click lands on the row as the view shows
    // it; a name that is not listed fails the test.
    auto clickRow = [&](QAbstractItemView *view, const QString &name) {
        for (int r = 0; r < dlg.sortModel->rowCount(); ++r) {
            const QModelIndex idx = dlg.sortModel->index(r, Openmenu::ColName);
            if (idx.data().toString() != name)
                continue;
            const QRect rect = view->visualRect(idx);
            QVERIFY2(rect.isValid(), qPrintable(name));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
            return;
        }
        QFAIL(qPrintable(name + QStringLiteral(" not listed")));
    };
    QVERIFY(!dlg.Command5->isEnabled());
    // nio.htm comes again at the end, so a dialog that showed the previous or stale row instead of
    // the clicked one would fail at some step.
    for (const QString &name : {QStringLiteral("nio.htm"), QStringLiteral("Index.HTM"), QStringLiteral("tio.htm"),
                                QStringLiteral("nio.htm")}) {
        clickRow(dlg.detailView, name);
        QCOMPARE(dlg.selectedEntry(), name);
        QVERIFY(dlg.Command5->isEnabled());
        QCOMPARE(dlg.List1->item(1)->text(), QStringLiteral("Filnamn: ") + name);
        const QString preview = dlg.RichTextBox1->toPlainText();
        // Only Index.HTM holds HTML, and tio.htm consists only of 'b' bytes, so the preview's
        // first character tells which file is shown.
        QCOMPARE(preview.startsWith(QStringLiteral("<html>")), name == QStringLiteral("Index.HTM"));
        QCOMPARE(preview.startsWith(QLatin1Char('b')), name == QStringLiteral("tio.htm"));
    }
    // The plain list shares the selection, and the same holds there.
    dlg.Command1_Click();
    QCoreApplication::processEvents();
    clickRow(dlg.listView, QStringLiteral("Index.HTM"));
    QCOMPARE(dlg.List1->item(1)->text(), QStringLiteral("Filnamn: Index.HTM"));
    // The open button takes what was clicked.
    dlg.Command5->click();
    // Even in a non-modal dialog, the open button stores the full path of the clicked entry in
    // state().
    QCOMPARE(state().ChosenFile, m_site + QStringLiteral("/Index.HTM"));
}

void tst_Openmenu::nameColumnFitsTheNames()
{
    const QString longName = QStringLiteral("en_sida_med_ett_mycket_långt_namn_som_inte_ryms_i_en_smal_kolumn.htm");
    m_env->writeFile(QStringLiteral("site/") + longName, "x");
    Openmenu dlg;
    dlg.Combo1->addItem(Htm);
    QVERIFY(dlg.Dir1->setFolder(m_site));
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // Pixel width of the long name in the view's font; the name column has to be wider than this.
    const int needed = dlg.detailView->fontMetrics().horizontalAdvance(longName);
    QVERIFY2(dlg.detailView->columnWidth(Openmenu::ColName) > needed,
             qPrintable(QStringLiteral("%1 <= %2").arg(dlg.detailView->columnWidth(Openmenu::ColName)).arg(needed)));
    // Short names keep the designed width.
    dlg.Combo1->addItem(Txt);
    dlg.Combo1->setCurrentIndex(1);
    QCOMPARE(dlg.entries(), QStringList{"anteckning.txt"});
    // Lower bound in integer arithmetic: 6555/15 = 437, 437*17 = 7429, 7429/60 = 123 pixels.
    QVERIFY(dlg.detailView->columnWidth(Openmenu::ColName) >= 6555 / 15 * 17 / 60);
    // Once the long name is no longer listed, the column goes back below that name's width.
    QVERIFY(dlg.detailView->columnWidth(Openmenu::ColName) < needed);
}

// A click on a folder lists it; the tree keeps the folders it showed.
void tst_Openmenu::folderClickKeepsTheTree()
{
    Openmenu dlg;
    dlg.Combo1->addItem(Htm);
    QVERIFY(dlg.Dir1->setFolder(m_site));
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QTreeWidget *tree = dlg.Dir1->folderTree;
    QTreeWidgetItem *site = tree->currentItem();
    QVERIFY(site);
    // The tree shows only folders, so the fixture folder has two children: gamla.htm and
    // undermapp, in that order.
    QCOMPARE(site->childCount(), 2);
    QTreeWidgetItem *top = tree->topLevelItem(0);
    const QString topText = top->text(0);
    QTreeWidgetItem *sub = site->child(1);
    QCOMPARE(sub->text(0), QStringLiteral("undermapp"));
    // This folder is created after the tree was built, so it can only appear under undermapp if
    // the click reads that folder again.
    QVERIFY(QDir().mkpath(m_site + QStringLiteral("/undermapp/djupare")));

    // Scrolls the item into view, clicks its centre and lets the click be handled before anything
    // is checked.
    auto clickItem = [&](QTreeWidgetItem *item) {
        tree->scrollToItem(item);
        const QRect rect = tree->visualItemRect(item);
        QVERIFY(rect.isValid());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        QCoreApplication::processEvents();
    };
    clickItem(sub);
    QCOMPARE(dlg.currentFolder(), m_site + QStringLiteral("/undermapp/"));
    // The same top-level item object must remain, with its text unchanged, which proves the tree
    // was not rebuilt.
    QCOMPARE(tree->topLevelItemCount(), 1);
    QCOMPARE(tree->topLevelItem(0), top);
    QCOMPARE(top->text(0), topText);
    // The neighbour is still there, and the clicked folder opened to its own.
    QCOMPARE(site->childCount(), 2);
    QCOMPARE(site->child(0)->text(0), QStringLiteral("gamla.htm"));
    QCOMPARE(tree->currentItem(), sub);
    QCOMPARE(sub->childCount(), 1);
    QCOMPARE(sub->child(0)->text(0), QStringLiteral("djupare"));

    // Back up one: the folders below stay in the tree.
    clickItem(site);
    QCOMPARE(dlg.currentFolder(), m_site + QStringLiteral("/"));
    QCOMPARE(tree->currentItem(), site);
    // The same child object is still in place, and it keeps the folder it opened.
    QCOMPARE(site->child(1), sub);
    QCOMPARE(sub->childCount(), 1);
    QCOMPARE(dlg.entries(), (QStringList{"gamla.htm", "Index.HTM", "nio.htm", "tio.htm"}));
}

void tst_Openmenu::withoutFileDataOnlyOpenIsEnabled()
{
    Openmenu dlg;
    dlg.Combo1->addItem(Htm);
    QVERIFY(dlg.Dir1->setFolder(m_site));
    // With Check1 off, the three preview buttons are disabled and choosing an entry fills neither
    // the text, the properties nor the picture; the open button still works.
    dlg.Check1->setChecked(false);
    QVERIFY(!dlg.Command3->isEnabled());
    QVERIFY(!dlg.Command4->isEnabled());
    QVERIFY(!dlg.Command6->isEnabled());
    QVERIFY(dlg.Command1->isEnabled() && dlg.Command2->isEnabled());
    QVERIFY(dlg.clickEntry(QStringLiteral("Index.HTM")));
    QVERIFY(dlg.Command5->isEnabled());
    QVERIFY(dlg.RichTextBox1->toPlainText().isEmpty());
    QCOMPARE(dlg.List1->count(), 0);
    QVERIFY(dlg.Granskabox->pixmap().isNull());
    dlg.Check1->setChecked(true);
    QVERIFY(dlg.Command3->isEnabled() && dlg.Command4->isEnabled() && dlg.Command6->isEnabled());
}

void tst_Openmenu::pagePictureView()
{
    // The picture is stored in PNG format under the name SnapshotName gives for Index.HTM, which
    // is "Index.gif".
    QImage pic(40, 30, QImage::Format_RGB32);
    pic.fill(Qt::blue);
    QDir().mkpath(AppPaths::path(QStringLiteral("Dokumentbilder")));
    QVERIFY(pic.save(AppPaths::path(QStringLiteral("Dokumentbilder/Index.gif")), "PNG"));
    Openmenu dlg;
    dlg.Combo1->addItem(Htm);
    QVERIFY(dlg.Dir1->setFolder(m_site));
    // Command6 switches to the picture view, which hides the property list.
    dlg.Command6_Click();
    QVERIFY(dlg.List1->isHidden());
    QVERIFY(dlg.clickEntry(QStringLiteral("Index.HTM")));
    QVERIFY(!dlg.Granskabox->pixmap().isNull());
    // The property list is filled also while hidden.
    QCOMPARE(dlg.List1->count(), 10);
    QVERIFY(dlg.clickEntry(QStringLiteral("nio.htm")));   // no picture for it
    QVERIFY(dlg.Granskabox->pixmap().isNull());
    // In the property view the picture is cleared.
    dlg.Command3_Click();
    QVERIFY(dlg.clickEntry(QStringLiteral("Index.HTM")));
    QVERIFY(dlg.Granskabox->pixmap().isNull());
}

void tst_Openmenu::viewButtons()
{
    Openmenu dlg;
    // The initial layout matches what Command2 restores: position 4320, a wide list and the detail
    // view checked in the menu.
    QCOMPARE(dlg.pilLeftTwips(), 4320);
    QVERIFY(!dlg.listNarrowed());
    QCOMPARE(dlg.ListView1->currentWidget(), static_cast<QWidget *>(dlg.detailView));
    QVERIFY(!dlg.mnuView[0]->isChecked() && dlg.mnuView[1]->isChecked());
    QCOMPARE(dlg.ListView1->width(), 6555 / 15);
    QCOMPARE(dlg.Command1->toolTip(), QStringLiteral("Lista..."));
    QCOMPARE(dlg.Command6->toolTip(), QStringLiteral("Förhandsgranska bildklipp för dokument..."));

    // Each step clicks one view button and gives the position and list width expected after it.
    struct Step {
        std::function<void()> click;
        int pil;
        bool narrow;
    };
    // Command3, Command4 and Command6 narrow the list and move the position further each time;
    // Command1 and Command2 widen it again, and Command2 ends back at 4320.
    const QList<Step> steps = {
        {[&] { dlg.Command3_Click(); }, 4860, true},
        {[&] { dlg.Command4_Click(); }, 5220, true},
        {[&] { dlg.Command6_Click(); }, 5580, true},
        {[&] { dlg.Command1_Click(); }, 3960, false},
        {[&] { dlg.Command2_Click(); }, 4320, false},
    };
    for (const Step &s : steps) {
        s.click();
        QCOMPARE(dlg.pilLeftTwips(), s.pil);
        QCOMPARE(dlg.listNarrowed(), s.narrow);
        // The list is 2000/15 = 133 pixels wide when narrowed and 6555/15 = 437 pixels when wide.
        QCOMPARE(dlg.ListView1->width(), (s.narrow ? 2000 : 6555) / 15);
    }
    // Command3 shows the picture box together with the property list; Command4 shows the text
    // preview instead.
    dlg.Command3_Click();
    QCOMPARE(dlg.previewArea->currentWidget(), static_cast<QWidget *>(dlg.Granskabox));
    QVERIFY(!dlg.List1->isHidden());
    dlg.Command4_Click();
    QCOMPARE(dlg.previewArea->currentWidget(), static_cast<QWidget *>(dlg.RichTextBox1));
    dlg.Command1_Click();
    QCOMPARE(dlg.ListView1->currentWidget(), static_cast<QWidget *>(dlg.listView));
    QVERIFY(dlg.mnuView[0]->isChecked());
    dlg.Command2_Click();
    QCOMPARE(dlg.ListView1->currentWidget(), static_cast<QWidget *>(dlg.detailView));
    QVERIFY(!dlg.mnuView[0]->isChecked() && dlg.mnuView[1]->isChecked());
}

void tst_Openmenu::sizesAndDatesSortAsValues()
{
    Openmenu dlg;
    dlg.Combo1->addItem(Htm);
    QVERIFY(dlg.Dir1->setFolder(m_site));
    // By size: 9 kb before 10 kb, though "10 kb" comes first as text.
    dlg.mnuOrder_Click(Openmenu::ColSize);
    const QStringList bySize = dlg.entries();
    QVERIFY(bySize.indexOf(QStringLiteral("nio.htm")) < bySize.indexOf(QStringLiteral("tio.htm")));

    // By date: give the entries creation dates whose texts sort the other way.
    const QLocale american(QLocale::English, QLocale::UnitedStates);
    // As text, "1/2/24" < "12/30/23" < "3/5/23" < "6/1/25" gives Index, nio, tio, gamla. By value
    // the order is tio, nio, Index, gamla, which is the order expected below.
    const QList<QPair<QString, QDateTime>> dates = {
        {QStringLiteral("Index.HTM"), QDateTime(QDate(2024, 1, 2), QTime(9, 0))},    // "1/2/24"
        {QStringLiteral("nio.htm"), QDateTime(QDate(2023, 12, 30), QTime(9, 0))},    // "12/30/23"
        {QStringLiteral("tio.htm"), QDateTime(QDate(2023, 3, 5), QTime(9, 0))},      // "3/5/23"
        {QStringLiteral("gamla.htm"), QDateTime(QDate(2025, 6, 1), QTime(9, 0))},    // "6/1/25"
    };
    // Rewrites the created column in the model: the shown text and the UserRole value that sorting
    // has to use.
    for (int r = 0; r < dlg.fileModel->rowCount(); ++r) {
        const QString name = dlg.fileModel->item(r, 0)->text();
        for (const auto &[n, when] : dates) {
            if (n == name) {
                QStandardItem *it = dlg.fileModel->item(r, Openmenu::ColCreated);
                it->setText(FileTimeToDateStr(when, american));
                it->setData(when, Qt::UserRole);
            }
        }
    }
    dlg.mnuOrder_Click(Openmenu::ColCreated);
    QCOMPARE(dlg.entries(), (QStringList{"tio.htm", "nio.htm", "Index.HTM", "gamla.htm"}));
}

void tst_Openmenu::headerClicksAndOrderMenu()
{
    Openmenu dlg;
    dlg.Combo1->addItem(Htm);
    QVERIFY(dlg.Dir1->setFolder(m_site));
    // A fresh dialog sorts by name, ascending, with order entry 0 and the A-Z item checked.
    QCOMPARE(dlg.sortColumn(), int(Openmenu::ColName));
    QCOMPARE(dlg.currentSortEntry(), 0);
    QVERIFY(dlg.mnuSortAZ->isChecked() && dlg.mnuOrder[0]->isChecked());
    for (QAction *a : {dlg.mnuSortZA, dlg.mnuOrder[1], dlg.mnuOrder[2], dlg.mnuOrder[3]})
        QVERIFY(!a->isChecked());

    // A first click on another column sorts it descending and moves the checks to entry 1 and Z-A.
    dlg.ListView1_ColumnClick(Openmenu::ColSize);
    QCOMPARE(dlg.sortColumn(), int(Openmenu::ColSize));
    QCOMPARE(dlg.sortOrder(), Qt::DescendingOrder);
    QVERIFY(dlg.mnuOrder[1]->isChecked() && !dlg.mnuOrder[0]->isChecked());
    QVERIFY(dlg.mnuSortZA->isChecked() && !dlg.mnuSortAZ->isChecked());
    QStringList e = dlg.entries();
    QVERIFY(e.indexOf(QStringLiteral("tio.htm")) < e.indexOf(QStringLiteral("nio.htm")));

    // A second click on the same column flips the order to ascending.
    dlg.ListView1_ColumnClick(Openmenu::ColSize);
    QCOMPARE(dlg.sortOrder(), Qt::AscendingOrder);
    QVERIFY(dlg.mnuSortAZ->isChecked() && !dlg.mnuSortZA->isChecked());
    e = dlg.entries();
    QVERIFY(e.indexOf(QStringLiteral("nio.htm")) < e.indexOf(QStringLiteral("tio.htm")));

    // A third click makes it descending again; choosing Filtyp from the order menu then starts
    // that column ascending.
    dlg.ListView1_ColumnClick(Openmenu::ColSize);
    dlg.mnuOrder_Click(Openmenu::ColType);
    QCOMPARE(dlg.sortColumn(), int(Openmenu::ColType));
    QCOMPARE(dlg.sortOrder(), Qt::AscendingOrder);
    QCOMPARE(dlg.currentSortEntry(), 2);
    QVERIFY(dlg.mnuOrder[2]->isChecked() && !dlg.mnuOrder[1]->isChecked());
    QVERIFY(dlg.mnuSortAZ->isChecked() && !dlg.mnuSortZA->isChecked());
    // The folder's type sorts apart from the pages' type.
    e = dlg.entries();
    const QString folderType = dlg.entryColumns(QStringLiteral("gamla.htm")).value(Openmenu::ColType);
    const QString pageType = dlg.entryColumns(QStringLiteral("nio.htm")).value(Openmenu::ColType);
    QVERIFY(folderType != pageType);
    // The folder comes first exactly when its type text sorts before the page type in the locale.
    QCOMPARE(e.first() == QStringLiteral("gamla.htm"), QString::localeAwareCompare(folderType, pageType) < 0);
}

void tst_Openmenu::orderEntriesDoWhatTheySay()
{
    Openmenu dlg;
    dlg.Combo1->addItem(Htm);
    QVERIFY(dlg.Dir1->setFolder(m_site));
    QAction *descending = nullptr;
    QAction *ascending = nullptr;
    QStringList captions;
    // Separators are recorded as "-" so the whole menu layout can be compared as one list.
    for (QAction *a : dlg.mnuOptions->actions()) {
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
        if (a->text() == QStringLiteral("&Fallande sortering"))
            descending = a;
        if (a->text() == QStringLiteral("&Stigande sortering"))
            ascending = a;
    }
    // Each entry has a letter of its own, in the menu and in the submenu.
    QCOMPARE(captions, (QStringList{"&Lista", "&Detaljerad lista", "-", "&Stigande sortering", "&Fallande sortering",
                                    "-", "S&ortera efter"}));
    QVERIFY(descending && ascending);
    descending->trigger();
    // Descending by name ignores letter case, so Index.HTM falls between nio.htm and gamla.htm.
    QCOMPARE(dlg.entries(), (QStringList{"tio.htm", "nio.htm", "Index.HTM", "gamla.htm"}));
    QVERIFY(descending->isChecked() && !ascending->isChecked());
    ascending->trigger();
    QCOMPARE(dlg.entries(), (QStringList{"gamla.htm", "Index.HTM", "nio.htm", "tio.htm"}));
    QVERIFY(ascending->isChecked() && !descending->isChecked());
    QStringList orderBy;
    for (QAction *a : dlg.zzmnuOrderBy->actions())
        orderBy << a->text();
    QCOMPARE(orderBy, (QStringList{"&Filnamn", "&Storlek", "F&iltyp", "S&kapad"}));

    // Opened by the file list, the letter chooses the entry.
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // In the main options menu only "&Fallande sortering" has the letter F, since "&Filnamn" is in
    // the submenu, so pressing F chooses descending.
    dlg.mnuOptions->popup(dlg.mapToGlobal(QPoint(40, 40)));
    QTRY_VERIFY(dlg.mnuOptions->isVisible());
    QTest::keyClick(dlg.mnuOptions, Qt::Key_F);
    QTRY_VERIFY(!dlg.mnuOptions->isVisible());
    QVERIFY(descending->isChecked() && !ascending->isChecked());
    QCOMPARE(dlg.entries(), (QStringList{"tio.htm", "nio.htm", "Index.HTM", "gamla.htm"}));
}

// The list's menu marks the view, the order and the sort column the list
// shows, from the moment the dialog opens; every opening starts afresh.
void tst_Openmenu::menuMarksWhatTheListShows_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QStringList>("marked");
    QTest::addColumn<QStringList>("order");   // the entries, when the row knows them
    const QStringList byName{"gamla.htm", "Index.HTM", "nio.htm", "tio.htm"};
    // An empty step opens the dialog and changes nothing.
    QTest::newRow("as opened") << "" << QStringList{"Detaljerad lista", "Stigande sortering", "Filnamn"} << byName;
    QTest::newRow("plain list") << "list" << QStringList{"Lista", "Stigande sortering", "Filnamn"} << byName;
    // No entry order is given for this row, so only the checked menu items are compared.
    QTest::newRow("size header") << "header"
                                 << QStringList{"Detaljerad lista", "Fallande sortering", "Storlek"} << QStringList{};
    QTest::newRow("opened again after a sort")
        << "again" << QStringList{"Detaljerad lista", "Stigande sortering", "Filnamn"} << byName;
}

void tst_Openmenu::menuMarksWhatTheListShows()
{
    QFETCH(QString, step);
    QFETCH(QStringList, marked);
    QFETCH(QStringList, order);
    // The first run sorts by size and exits; the second run must start with the default view and
    // order again.
    if (step == QLatin1String("again"))
        runDialog(m_site, [](Openmenu *d) {
            d->ListView1_ColumnClick(Openmenu::ColSize);
            d->Exit->click();
        });
    QStringList got;
    QStringList entries;
    runDialog(m_site, [&](Openmenu *d) {
        if (step == QLatin1String("list"))
            d->Command1_Click();
        else if (step == QLatin1String("header"))
            d->ListView1_ColumnClick(Openmenu::ColSize);
        // Checked actions are collected in menu order, first the options menu and then the order
        // submenu, with '&' removed so they compare as plain captions.
        QList<QAction *> actions = d->mnuOptions->actions();
        actions << d->zzmnuOrderBy->actions();
        for (QAction *a : std::as_const(actions))
            if (a->isChecked())
                got << a->text().remove(QLatin1Char('&'));
        entries = d->entries();
        d->Exit->click();
    });
    QCOMPARE(got, marked);
    if (!order.isEmpty())
        QCOMPARE(entries, order);
}

void tst_Openmenu::favouriteFolder()
{
    Openmenu dlg;
    dlg.Combo1->addItem(Htm);
    QVERIFY(dlg.Dir1->setFolder(m_site));
    const QString sub = m_site + QStringLiteral("/undermapp");
    const QString gone = m_env->file(QStringLiteral("borta/"));
    QVERIFY(QDir().mkpath(gone));
    // A favourite is stored as "caption,path". The first one points at undermapp with a trailing
    // slash; the second at a folder that is removed during the test.
    Services::settings().set(QStringLiteral("Default"), Favorites::key(0), QStringLiteral("Under,") + sub + u'/');
    Services::settings().set(QStringLiteral("Default"), Favorites::key(1), QStringLiteral("Borta,") + gone);
    // The picker answers with the favourite of the given row; removeFirst goes
    // away after the picker listed it.
    const auto chooseFavourite = [](int row, const QString &removeFirst) {
        return [row, removeFirst](QDialog *d) {
            auto *fav = qobject_cast<FavoritDirs *>(d);
            QVERIFY(fav);
            fav->TreeView1_NodeClick(fav->TreeView1->topLevelItem(row));
            if (!removeFirst.isEmpty())
                QVERIFY(QDir(removeFirst).removeRecursively());
            fav->Command1->click();
        };
    };
    // The picker chooses the first favourite and nothing is removed.
    m_env->modal->driver = chooseFavourite(0, QString());
    dlg.Command7_Click();
    QCOMPARE(dlg.currentFolder(), sub + QStringLiteral("/"));
    // undermapp holds no .htm file, so the list is empty.
    QCOMPARE(dlg.lbItemCount->text(), QStringLiteral("0 dokument"));

    // A favourite that is gone: the message, and the dialog stays where it was.
    m_env->modal->driver = chooseFavourite(1, gone);
    // The invalid-folder message must be shown once and answered with OK.
    m_env->prompts->expect(QStringLiteral("Ogiltig enhet vald! Försök igen..."), Answer::OK);
    dlg.Command7_Click();
    QVERIFY(m_env->prompts->allUsed());
    // The message is shown with the exclamation icon and as system modal.
    QCOMPARE(m_env->prompts->shown.last().icon, MsgIcon::Exclamation);
    QVERIFY(m_env->prompts->shown.last().systemModal);
    QCOMPARE(dlg.currentFolder(), sub + QStringLiteral("/"));
}

// ---------------------------------------------------------------------------

void tst_Openmenu::openReturnsTheRealName()
{
    QString caption;
    const int result = runDialog(m_site, [&caption](Openmenu *d) {
        caption = d->windowTitle();
        QVERIFY(d->clickEntry(QStringLiteral("Index.HTM")));
        d->Command5->click();
    });
    // Opening returns 1 and keeps the caption passed to ShowOpenmenu.
    QCOMPARE(result, 1);
    QCOMPARE(caption, QStringLiteral("Öppna dokument"));
    // ChosenPath is the name with its letter case as it is on disk, and ChosenFile is the full
    // path.
    QCOMPARE(state().ChosenPath, QStringLiteral("Index.HTM"));
    QCOMPARE(state().ChosenFile, m_site + QStringLiteral("/Index.HTM"));
    // A successful open stores the folder, with its trailing slash, as LastUsedDirectory.
    QCOMPARE(Services::settings().get(QStringLiteral("Default"), QStringLiteral("LastUsedDirectory")),
             m_site + QStringLiteral("/"));
}

void tst_Openmenu::startFolderFallsBack()
{
    Services::settings().set(QStringLiteral("Default"), QStringLiteral("LastUsedDirectory"), m_site + QStringLiteral("/"));
    // A Windows-style path, an empty start, a relative path and a missing folder all fall back to
    // LastUsedDirectory.
    for (const QString &start : {QStringLiteral("C:\\Webb"), QString(), QStringLiteral("relativ/mapp"),
                                 m_env->file(QStringLiteral("finns-inte"))}) {
        QString folder;
        runDialog(start, [&folder](Openmenu *d) {
            folder = d->currentFolder();
            d->Exit->click();
        });
        QCOMPARE(folder, m_site + QStringLiteral("/"));
    }
    // No usable setting either: the current folder.
    Services::settings().set(QStringLiteral("Default"), QStringLiteral("LastUsedDirectory"),
                             m_env->file(QStringLiteral("borta/")));
    QString folder;
    runDialog(QString(), [&folder](Openmenu *d) {
        folder = d->currentFolder();
        d->Exit->click();
    });
    QCOMPARE(folder, FolderBrowser::cleanFolder(QDir::currentPath()) + QStringLiteral("/"));
}

void tst_Openmenu::cancelChoosesNothing()
{
    // Earlier values are set so the test can check that cancelling clears them, not just that it
    // leaves them alone.
    state().ChosenPath = QStringLiteral("gammalt");
    state().ChosenFile = QStringLiteral("/gammalt");
    const int result = runDialog(m_site, [](Openmenu *d) {
        QVERIFY(d->clickEntry(QStringLiteral("nio.htm")));
        d->show();
        d->close();   // the close box
    });
    QCOMPARE(result, 0);
    QVERIFY(state().ChosenPath.isEmpty());
    QVERIFY(state().ChosenFile.isEmpty());
    // Cancelling does not store a last-used folder.
    QVERIFY(!Services::settings().contains(QStringLiteral("Default"), QStringLiteral("LastUsedDirectory")));

    // The Exit button also returns 0 and leaves no chosen file.
    QCOMPARE(runDialog(m_site, [](Openmenu *d) { d->Exit->click(); }), 0);
    QVERIFY(state().ChosenFile.isEmpty());
}

void tst_Openmenu::openWithoutSelectionChoosesNothing()
{
    // Calling the open handler with no entry chosen returns 0 and chooses nothing.
    const int result = runDialog(m_site, [](Openmenu *d) { d->Command5_Click(); });
    QCOMPARE(result, 0);
    QVERIFY(state().ChosenPath.isEmpty());
    QVERIFY(state().ChosenFile.isEmpty());
}

// From the keyboard alone: Tab into the list gives a row the focus, and that
// row is shown as chosen and is what Enter or Alt+Ö opens.
void tst_Openmenu::keysOpenTheRowWithTheFocus_data()
{
    QTest::addColumn<bool>("plainList");
    QTest::addColumn<QList<int>>("keys");   // pressed in the list once Tab has put the focus there
    QTest::addColumn<QString>("opened");
    // The modifier and the key are packed into one int and split again with KeyboardModifierMask
    // in the test.
    const int altO = int(Qt::AltModifier) | int(Qt::Key_Odiaeresis);
    // Tab gives the focus to the first row by name, gamla.htm, so that row is what Enter or Alt+Ö
    // opens.
    QTest::newRow("Tab, Enter") << false << QList<int>{Qt::Key_Return} << QStringLiteral("gamla.htm");
    QTest::newRow("Tab, Alt+Ö") << false << QList<int>{altO} << QStringLiteral("gamla.htm");
    QTest::newRow("plain list: Tab, Enter") << true << QList<int>{Qt::Key_Return} << QStringLiteral("gamla.htm");
}

void tst_Openmenu::keysOpenTheRowWithTheFocus()
{
    QFETCH(bool, plainList);
    QFETCH(QList<int>, keys);
    QFETCH(QString, opened);
    QStringList shownChosen;
    const int result = runDialog(m_site, [&](Openmenu *d) {
        if (plainList)
            d->Command1_Click();
        d->show();
        QVERIFY(QTest::qWaitForWindowActive(d));
        QAbstractItemView *view = plainList ? static_cast<QAbstractItemView *>(d->listView) : d->detailView;
        d->Combo1->setFocus();
        // At most 20 Tabs, so a broken tab order fails at the QCOMPARE below instead of looping
        // forever.
        for (int i = 0; i < 20 && QApplication::focusWidget() != view; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), view);
        // Giving the list the focus alone makes a row chosen, so the open button is already
        // enabled.
        QVERIFY(d->Command5->isEnabled());
        for (const int key : keys) {
            const auto modifiers = Qt::KeyboardModifiers(key & int(Qt::KeyboardModifierMask));
            const auto code = Qt::Key(key & ~int(Qt::KeyboardModifierMask));
            // For a key that should open, the selected rows are recorded first, since the dialog
            // closes on the key press.
            const bool answers = code == Qt::Key_Return || code == Qt::Key_Odiaeresis;
            if (answers) {
                // What the list shows as chosen is the row that opens.
                for (const QModelIndex &i : d->detailView->selectionModel()->selectedRows())
                    shownChosen << i.siblingAtColumn(Openmenu::ColName).data().toString();
            }
            if (modifiers & Qt::AltModifier) {
                // A button's letter is found by the window, as a real key press is.
                QTest::keyClick(d->windowHandle(), code, modifiers);
                QTRY_VERIFY(!d->isVisible());
            } else {
                QTest::keyClick(QApplication::focusWidget(), code, modifiers);
            }
            // The dialog has answered, so no further keys are sent.
            if (answers)
                break;
        }
    });
    QCOMPARE(result, 1);
    QCOMPARE(shownChosen, QStringList{opened});
    QCOMPARE(state().ChosenPath, opened);
    QCOMPARE(state().ChosenFile, m_site + QStringLiteral("/") + opened);
}

// Opened, the keys are in the file list: Down moves there and leaves the
// file type alone. Ctrl and a click on the row with the focus take its
// selection away; Enter still opens that row.
void tst_Openmenu::startsInTheFileListAndEnterOpensTheFocusedRow()
{
    QString typeShown;
    QString focused;
    // Starts at -1 so a count that was never read cannot pass as 0.
    qsizetype selectedRows = -1;
    const int result = runDialog(m_site, [&](Openmenu *d) {
        d->show();
        QVERIFY(QTest::qWaitForWindowActive(d));
        // When the dialog opens, the focus is already in the detail view and not in the type list.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(d->detailView));
        // Two Down presses move within the list; the type shown afterwards proves the keys did not
        // reach Combo1.
        QTest::keyClick(d->detailView, Qt::Key_Down);
        QTest::keyClick(d->detailView, Qt::Key_Down);
        typeShown = d->Combo1->currentText();
        const QModelIndex current = d->detailView->currentIndex();
        QVERIFY(current.isValid());
        focused = current.siblingAtColumn(Openmenu::ColName).data().toString();
        // A Ctrl-click on the current row clears its selection but leaves it current.
        QTest::mouseClick(d->detailView->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          d->detailView->visualRect(current).center());
        selectedRows = d->detailView->selectionModel()->selectedRows().size();
        QCOMPARE(d->detailView->currentIndex().row(), current.row());
        QTest::keyClick(d->detailView, Qt::Key_Return);
    });
    QCOMPARE(typeShown, Htm);
    // No row is selected, yet Enter still opens the row with the focus.
    QCOMPARE(selectedRows, 0);
    QCOMPARE(result, 1);
    QVERIFY(!focused.isEmpty());
    QCOMPARE(state().ChosenPath, focused);
    QCOMPARE(state().ChosenFile, m_site + QStringLiteral("/") + focused);
}

void tst_Openmenu::alreadyOpenGivesZero()
{
    MDIForm1::instance()->show();
    const QString path = m_site + QStringLiteral("/nio.htm");
    // nio.htm is opened in the main window first, so opening it again from the dialog hits the
    // already-open case.
    QVERIFY(OpenDocument(path));
    m_env->prompts->expect(QStringLiteral("är redan öppnat"), Answer::OK);
    const int result = runDialog(m_site, [](Openmenu *d) {
        QVERIFY(d->clickEntry(QStringLiteral("nio.htm")));
        // A double click opens the chosen entry, the same way as the open button.
        d->ListView1_DblClick();
    });
    QCOMPARE(result, 0);
    QVERIFY(m_env->prompts->allUsed());
    // The dialog returns 0, but ChosenFile still holds the path of the entry that was chosen.
    QCOMPARE(state().ChosenFile, path);
}

void tst_Openmenu::openCommandOpensTheDocument()
{
    MDIForm1::instance()->show();
    // WorkDir sets where the command's dialog starts, so Index.HTM is listed there.
    state().WorkDir = m_site + QStringLiteral("/");
    QVERIFY(Dispatcher::hasCommand(QStringLiteral("Öppna")));
    QStringList types;
    m_env->modal->driver = [&types](QDialog *d) {
        auto *o = qobject_cast<Openmenu *>(d);
        QVERIFY(o);
        for (int i = 0; i < o->Combo1->count(); ++i)
            types << o->Combo1->itemText(i);
        QVERIFY(o->clickEntry(QStringLiteral("Index.HTM")));
        o->Command5->click();
    };
    CommandBar bar;
    // A tool carrying the command name "Öppna" is dispatched the same way a click on the command
    // bar would be.
    CommandTool tool(&bar, QStringLiteral("Öppna"));
    QVERIFY(Dispatcher::dispatch(&tool));
    // The command passes all six document types, in this order.
    QCOMPARE(types, (QStringList{"HTM-dokument (*.htm)", "HTML-dokument (*.html)", "HTML-dokument (*.shtml)",
                                 "HTML-dokument (*.dhtml)", "Active server page (*.asp)", "Text-dokument (*.txt)"}));
    const QString path = m_site + QStringLiteral("/Index.HTM");
    Form1 *doc = ActiveDocument();
    QVERIFY(doc);
    QCOMPARE(doc->Caption(), path);
    QVERIFY(doc->Text1->toRawText().contains(QStringLiteral("Min första sida")));
    // Opening through the command also adds the file to the recent files.
    QVERIFY(IsInRecentFiles(path));
}

void tst_Openmenu::previewOfACutFile_data()
{
    QTest::addColumn<QByteArray>("prefix");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<QString>("text");
    // The string ends in a letter that takes two bytes in UTF-8; chopped(1) leaves only its first
    // byte.
    const QByteArray utf8 = QStringLiteral("<TITLE>Gräns</TITLE>\r\nÅ").toUtf8();
    QTest::newRow("UTF-8, cut inside a letter") << utf8.chopped(1) << true << QStringLiteral("<TITLE>Gräns</TITLE>\n");
    // The text ends in the first two bytes of a three-byte sequence, and that unfinished sequence
    // is dropped.
    QTest::newRow("UTF-8, cut inside a 3-byte sign")
        << QByteArray("Gr\xc3\xa4ns \xe2\x82") << true << QStringLiteral("Gräns ");
    // The whole last letter is kept, and CRLF becomes LF.
    QTest::newRow("UTF-8, cut between letters") << utf8 << true << QStringLiteral("<TITLE>Gräns</TITLE>\nÅ");
    // These bytes are not valid UTF-8, so they are read as Windows-1252, and the last letter is
    // kept even though the file is cut.
    QTest::newRow("Windows-1252 keeps its last letter")
        << QByteArray("Gr\xe4ns \xe5") << true << QStringLiteral("Gräns å");
    // A whole file that ends in a broken sequence is broken UTF-8: read as Windows-1252.
    QTest::newRow("whole file, broken end") << QByteArray("Gr\xc3\xa4ns \xc3") << false
                                            << QStringLiteral("GrÃ¤ns Ã");
}

void tst_Openmenu::previewOfACutFile()
{
    QFETCH(QByteArray, prefix);
    QFETCH(bool, cut);
    QFETCH(QString, text);
    // cut says whether the bytes are only the start of a longer file; only then may an unfinished
    // UTF-8 sequence at the end be dropped.
    QCOMPARE(PreviewText(prefix, cut), text);
}

// Creates the application object and runs every private slot as a test; the moc include is needed
// because Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(tst_Openmenu)
#include "tst_Openmenu.moc"
