/*
 * Checks FolderBrowser, a widget listing one folder's subfolders and files, against real temporary
 * trees on disk. initTestCase builds the shared tree once. In it, sidor holds two visible
 * subfolders, a hidden one, five visible files of mixed case and a hidden file, and annan stays
 * empty. m_root keeps the browser's cleaned form of the temporary path, so folder() can be
 * compared to it as text. Tests needing links, FIFOs or other layouts make their own temporary
 * directory. Moves are observed through folderChanged and locationChanged spies.
 */
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "core/pickers/FolderBrowser.h"

#include <sys/stat.h>

class tst_FolderBrowser : public QObject {
    Q_OBJECT

private:
    // Removed with all its contents when the test object is destroyed, after the last test
    // function.
    QTemporaryDir m_dir;
    QString m_root;

    // QVERIFY inside a void helper returns only from the helper, so a failed open is recorded
    // while the caller keeps going.
    static void touch(const QString &path)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Cleaned once here so every path built from m_root has the same form that folder()
        // returns, without a trailing slash.
        m_root = FolderBrowser::cleanFolder(m_dir.path());
        QDir d(m_root);
        QVERIFY(d.mkpath(QStringLiteral("sidor/bilder")));
        QVERIFY(d.mkpath(QStringLiteral("sidor/Arkiv")));
        QVERIFY(d.mkpath(QStringLiteral("sidor/.dold")));
        QVERIFY(d.mkpath(QStringLiteral("annan")));
        touch(m_root + QStringLiteral("/sidor/index.htm"));
        touch(m_root + QStringLiteral("/sidor/OM.HTM"));
        touch(m_root + QStringLiteral("/sidor/logo.gif"));
        touch(m_root + QStringLiteral("/sidor/bild.jpg"));
        touch(m_root + QStringLiteral("/sidor/README"));
        touch(m_root + QStringLiteral("/sidor/.dolt.htm"));
    }

    // Only folders are folders: a link to one is, a link to a device, a FIFO
    // or a link that leads nowhere is not.
    void onlyRealFoldersAreListed()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = FolderBrowser::cleanFolder(dir.path());
        QVERIFY(QDir(root).mkpath(QStringLiteral("riktig")));
        QVERIFY(QFile::link(root + QStringLiteral("/riktig"), root + QStringLiteral("/länk")));
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), root + QStringLiteral("/enhet")));
        QVERIFY(QFile::link(root + QStringLiteral("/finns-inte"), root + QStringLiteral("/bruten")));
        // Qt cannot create a FIFO, so the POSIX call is used; it returns 0 on success.
        QCOMPARE(::mkfifo(QFile::encodeName(root + QStringLiteral("/fifo")).constData(), 0600), 0);
        FolderBrowser b(FolderBrowser::Folders);
        QVERIFY(b.setFolder(root));
        QCOMPARE(b.subfolders(), QStringList({QStringLiteral("länk"), QStringLiteral("riktig")}));
    }

    void setFolderListsSubfoldersAndMatchingFiles()
    {
        FolderBrowser b;
        QSignalSpy moved(&b, &FolderBrowser::folderChanged);
        // The trailing slash is dropped, and a successful move emits folderChanged once with the
        // cleaned path.
        QVERIFY(b.setFolder(m_root + QStringLiteral("/sidor/")));
        QCOMPARE(b.folder(), m_root + QStringLiteral("/sidor"));
        QCOMPARE(moved.size(), 1);
        QCOMPARE(moved.at(0).at(0).toString(), m_root + QStringLiteral("/sidor"));
        // Hidden folders stay out; names sort without regard to case.
        QCOMPARE(b.subfolders(), QStringList({QStringLiteral("Arkiv"), QStringLiteral("bilder")}));
        // The default pattern lists every visible file.
        QCOMPARE(b.files().size(), 5);

        // The same folder again is no change.
        QVERIFY(b.setFolder(m_root + QStringLiteral("/sidor")));
        QCOMPARE(moved.size(), 1);
    }

    void pattern_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("expected");
        // Patterns match without regard to case and can be joined with semicolons. "*.*" matches
        // README, which has no dot, and an empty pattern means all files. Results sort without
        // case, so OM.HTM falls between logo.gif and README.
        QTest::newRow("htm, any case") << "*.htm" << QStringList{"index.htm", "OM.HTM"};
        QTest::newRow("two patterns") << "*.gif;*.jpg" << QStringList{"bild.jpg", "logo.gif"};
        QTest::newRow("windows all") << "*.*" << QStringList{"bild.jpg", "index.htm", "logo.gif", "OM.HTM", "README"};
        QTest::newRow("empty means all") << "" << QStringList{"bild.jpg", "index.htm", "logo.gif", "OM.HTM", "README"};
        QTest::newRow("nothing matches") << "*.bmp" << QStringList{};
    }

    void pattern()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, expected);
        FolderBrowser b(FolderBrowser::Files);
        QVERIFY(b.setFolder(m_root + QStringLiteral("/sidor")));
        b.setPattern(pattern);
        QCOMPARE(b.files(), expected);
        // The visible list widget must hold exactly as many rows as files() returns.
        QCOMPARE(b.fileList->count(), expected.size());
    }

    void missingFolderLeavesTheBrowserWhereItWas()
    {
        FolderBrowser b;
        QVERIFY(b.setFolder(m_root));
        QSignalSpy moved(&b, &FolderBrowser::folderChanged);
        // A missing path, a file and an empty string each return false and leave the folder and
        // the spy count as they were.
        QVERIFY(!b.setFolder(m_root + QStringLiteral("/finns-inte")));
        QVERIFY(!b.setFolder(m_root + QStringLiteral("/sidor/index.htm")));   // a file is no folder
        QVERIFY(!b.setFolder(QString()));
        QCOMPARE(b.folder(), m_root);
        QCOMPARE(moved.size(), 0);
    }

    void folderTreeShowsTheChainAndTheSubfolders()
    {
        FolderBrowser b;
        b.setLocations({m_root});
        QVERIFY(b.setFolder(m_root + QStringLiteral("/sidor")));
        QCOMPARE(b.location(), m_root);
        // The location on top, the current folder under it, its subfolders under that.
        QCOMPARE(b.folderTree->topLevelItemCount(), 1);
        QTreeWidgetItem *top = b.folderTree->topLevelItem(0);
        QCOMPARE(top->text(0), m_root);
        QCOMPARE(top->childCount(), 1);
        QTreeWidgetItem *current = top->child(0);
        QCOMPARE(current->text(0), QStringLiteral("sidor"));
        QCOMPARE(b.folderTree->currentItem(), current);
        // Arkiv and bilder in name order, so child(1) below is bilder.
        QCOMPARE(current->childCount(), 2);

        // A click on a subfolder moves there once the click has been delivered.
        QSignalSpy moved(&b, &FolderBrowser::folderChanged);
        // The signal is emitted as a click would emit it; the move is queued, so folderChanged
        // fires only after processEvents.
        Q_EMIT b.folderTree->itemClicked(current->child(1), 0);
        QCOMPARE(moved.size(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(moved.size(), 1);
        QCOMPARE(b.folder(), m_root + QStringLiteral("/sidor/bilder"));
    }

    // Typing a name selects the matching entry of the folder shown, never an
    // ancestor of it, and moves nowhere until Enter opens it.
    void typingSelectsAnEntryOfTheFolderShown_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("selected");   // empty: the folder shown stays current
        // "tmp" must select the entry tmp and not the ancestor tmp-sajt, whose name also starts
        // with it. "arkiv" matches only the ancestor arkiv, so the shown folder webb stays
        // current.
        QTest::newRow("whole name") << QStringLiteral("tmp") << QStringLiteral("tmp");
        QTest::newRow("longer name, other case") << QStringLiteral("tmpl") << QStringLiteral("Tmpl");
        QTest::newRow("first letter") << QStringLiteral("b") << QStringLiteral("bilder");
        QTest::newRow("only an ancestor matches") << QStringLiteral("arkiv") << QString();
        QTest::newRow("nothing matches") << QStringLiteral("xyz") << QString();
    }

    void typingSelectsAnEntryOfTheFolderShown()
    {
        QFETCH(QString, typed);
        QFETCH(QString, selected);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = FolderBrowser::cleanFolder(dir.path());
        const QString shown = root + QStringLiteral("/arkiv/tmp-sajt/webb");
        for (const char *sub : {"bilder", "tmp", "Tmpl"})
            QVERIFY(QDir(shown).mkpath(QString::fromLatin1(sub)));
        FolderBrowser b(FolderBrowser::Locations | FolderBrowser::Folders);
        b.setLocations({QStringLiteral("/")});
        QVERIFY(b.setFolder(shown));
        // However slowly the machine types, the letters make one name.
        const int interval = QApplication::keyboardInputInterval();
        // A long input interval stops the tree's keyboard search from starting over between
        // letters; the old value is restored right after.
        QApplication::setKeyboardInputInterval(60000);
        QTest::keyClicks(b.folderTree, typed);
        QApplication::setKeyboardInputInterval(interval);
        QTreeWidgetItem *current = b.folderTree->currentItem();
        QVERIFY(current);
        QCOMPARE(current->text(0), selected.isEmpty() ? QStringLiteral("webb") : selected);
        QVERIFY(current->isSelected());
        QCOMPARE(b.folder(), shown);
        if (selected.isEmpty())
            return;
        QTest::keyClick(b.folderTree, Qt::Key_Return);
        // QTRY_COMPARE polls because opening the entry takes effect later, through the event loop.
        QTRY_COMPARE(b.folder(), shown + QLatin1Char('/') + selected);
    }

    void fileSelectionSignals()
    {
        FolderBrowser b(FolderBrowser::Files);
        QVERIFY(b.setFolder(m_root + QStringLiteral("/sidor")));
        QSignalSpy clicked(&b, &FolderBrowser::fileClicked);
        QVERIFY(b.selectedFile().isEmpty());
        // An exact name is selected and reported once through fileClicked with that name.
        QVERIFY(b.selectFile(QStringLiteral("logo.gif")));
        QCOMPARE(b.selectedFile(), QStringLiteral("logo.gif"));
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.at(0).at(0).toString(), QStringLiteral("logo.gif"));
        QVERIFY(!b.selectFile(QStringLiteral("LOGO.GIF")));   // names are exact
        // Moving to another folder clears the selection.
        QVERIFY(b.setFolder(m_root + QStringLiteral("/annan")));
        QVERIFY(b.selectedFile().isEmpty());
    }

    void locationOf_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("locations");
        QTest::addColumn<QString>("expected");
        // The longest location containing the path as whole components wins, so /home/annabella
        // does not fall under /home/anna. With no locations, the root "/" is returned.
        const QStringList locs{"/", "/home/anna", "/media/anna/USB", "/media/anna/USB2"};
        QTest::newRow("root") << "/etc" << locs << "/";
        QTest::newRow("home") << "/home/anna/sidor" << locs << "/home/anna";
        QTest::newRow("home itself") << "/home/anna" << locs << "/home/anna";
        QTest::newRow("not a prefix by letters") << "/home/annabella" << locs << "/";
        QTest::newRow("longest wins") << "/media/anna/USB2/x" << locs << "/media/anna/USB2";
        QTest::newRow("no locations") << "/x" << QStringList{} << "/";
    }

    void locationOf()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, locations);
        QFETCH(QString, expected);
        QCOMPARE(FolderBrowser::locationOf(path, locations), expected);
    }

    void locationChangeGoesToTheLastFolderUsedThere()
    {
        FolderBrowser b;
        const QString a = m_root + QStringLiteral("/sidor");
        const QString other = m_root + QStringLiteral("/annan");
        b.setLocations({a, other});
        // The location follows the folder: a path inside sidor makes sidor current in locationList
        // as well.
        QVERIFY(b.setFolder(a + QStringLiteral("/bilder")));
        QCOMPARE(b.location(), a);
        QCOMPARE(b.locationList->currentData().toString(), a);

        QSignalSpy changed(&b, &FolderBrowser::locationChanged);
        QVERIFY(b.setLocation(other));
        QCOMPARE(b.folder(), other);
        QCOMPARE(changed.size(), 1);
        // Returning to a location reopens the last folder used there, sidor/bilder, not the
        // location's top.
        QVERIFY(b.setLocation(a));
        QCOMPARE(b.folder(), a + QStringLiteral("/bilder"));

        // A location that cannot be read keeps the folder and the list where they were.
        QVERIFY(!b.setLocation(m_root + QStringLiteral("/borta")));
        QCOMPARE(b.folder(), a + QStringLiteral("/bilder"));
        QCOMPARE(b.locationList->currentData().toString(), a);
    }

    void systemLocationsStartWithTheRoot()
    {
        // The list must begin with "/" and hold only existing folders outside /proc and /sys.
        const QStringList locs = FolderBrowser::systemLocations();
        QVERIFY(!locs.isEmpty());
        QCOMPARE(locs.first(), QStringLiteral("/"));
        for (const QString &l : locs) {
            QVERIFY2(!l.startsWith(QStringLiteral("/proc")) && !l.startsWith(QStringLiteral("/sys")), qPrintable(l));
            QVERIFY(QFileInfo(l).isDir());
        }
    }

    void foldersCompareAsRealPathsWithCase()
    {
        const QString sidor = m_root + QStringLiteral("/sidor");
        // Paths are compared after resolution, so a trailing slash or ".." makes no difference.
        // Case does, and an empty path never matches.
        QVERIFY(FolderBrowser::sameFolder(sidor, sidor + QStringLiteral("/")));
        QVERIFY(FolderBrowser::sameFolder(sidor, m_root + QStringLiteral("/annan/../sidor")));
        QVERIFY(!FolderBrowser::sameFolder(sidor, m_root + QStringLiteral("/SIDOR")));
        QVERIFY(!FolderBrowser::sameFolder(sidor, QString()));
        // A link to a folder is that folder.
        const QString link = m_root + QStringLiteral("/genväg");
        QVERIFY(QFile::link(sidor, link));
        QVERIFY(FolderBrowser::sameFolder(link, sidor));
        // The link is removed so later tests see the shared tree unchanged.
        QFile::remove(link);
    }

    void refreshAfterTheFolderWentAway()
    {
        // Made here and removed below, so the shared tree ends as it began.
        QDir(m_root).mkpath(QStringLiteral("tillfällig/under"));
        FolderBrowser b;
        QVERIFY(b.setFolder(m_root + QStringLiteral("/tillfällig/under")));
        QVERIFY(QDir(m_root + QStringLiteral("/tillfällig")).removeRecursively());
        // After its folder vanished, refresh moves up to m_root, the nearest ancestor that still
        // exists.
        b.refresh();
        QCOMPARE(b.folder(), m_root);
    }
};

QTEST_MAIN(tst_FolderBrowser)
#include "tst_FolderBrowser.moc"
