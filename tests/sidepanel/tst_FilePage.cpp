/*
 * Drives the side panel's file page against a folder of web files written under the fixture's
 * root. init builds a new main window fixture and registers the commands the page's buttons reach.
 * It seeds the colour and help preferences, writes pages, pictures, sounds, a film and an empty
 * sub-folder, shows the page and points it at that folder. Each test selects nodes through
 * click(), then calls the page's insert, drag, delete, open, preview and properties methods. It
 * checks document text, files on disk, settings and the prompts FakePrompts recorded, with drags
 * fed through a runner set on EditorDropFilter and modal dialogs answered by the fixture's modal
 * driver.
 */
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <sys/stat.h>
#include <unistd.h>

#include "core/base/Dispatcher.h"
#include "core/base/AppState.h"
#include "core/base/Preferences.h"
#include "core/pickers/FolderBrowser.h"
#include "core/settings/Setup.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "dialogs/UrlBox.h"
#include "media/PictureCommands.h"
#include "media/Thumbnails.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"
#include "documents/FileKinds.h"
#include "sidepanel/EditorDrops.h"
#include "sidepanel/FilePage.h"
#include "sidepanel/LinkStructurePage.h"
#include "sidepanel/SidePanel.h"
#include "support/BrowserReading.h"
#include "support/ChosenNames.h"
#include "support/DocumentCase.h"
#include "support/MainWindowFixture.h"
#include "support/TestPictures.h"

using namespace Qt::StringLiterals;

namespace {

// Default text colour written to the settings in init; colourMask compares each character's colour
// against it, and the tests expect characters in this colour to read as '.' in the mask.
constexpr int TextColor = 0x123456;

// A trash that takes nothing.
class RefusingTrash : public Trash {
public:
    // Every request is refused, so DeleteTreeFile takes its failure path;
    // deleteThatFailsKeepsTheNodeAndSaysWhy installs it with Services::setTrash.
    bool moveToTrash(const QString &) override { return false; }
    // Refuses as well, so whichever of the two calls the page makes, the move fails.
    bool moveToTrashAs(const QString &, const QString &) override { return false; }
};

// The smallest GIF picture: one pixel.
const QByteArray OnePixelGif = QByteArray::fromHex(
    "47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b");

} // namespace

// The file page: the folder's web files grouped by type, and what its
// buttons and its drag do with the file clicked there.
class TestFilePage : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindowWithEnv> m_fx;
    // The folder init points the page at, under the fixture's root; every expected path in the
    // tests is built from it without a trailing slash.
    QString m_folder;

    // Creates the file's parent folders first, so nested paths such as bilder/bild.gif can be
    // written, then replaces any existing file with the given bytes. QVERIFY inside this void
    // helper returns only from the helper, so a failed open records a failure while the calling
    // test carries on.
    static void write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Reaches the page through the side panel on every call, so it follows the fixture that init
    // rebuilds for each test.
    FilePage *page() const { return sidePanel()->filePage; }
    // FakePrompts of the fixture's environment: tests queue expected messages with expect or
    // answerAllWith and read back what was shown from its shown list.
    FakePrompts *prompts() const { return m_fx->env.prompts; }

    // Looks only at top-level group nodes and compares the caption exactly, such as HTML-DOKUMENT;
    // with no match it returns nullptr, which children() turns into an empty list.
    QTreeWidgetItem *group(const QString &text) const
    {
        QTreeWidget *t = page()->TreeView1;
        for (int i = 0; i < t->topLevelItemCount(); ++i)
            if (t->topLevelItem(i)->text(0) == text)
                return t->topLevelItem(i);
        return nullptr;
    }

    // The picture preview window on screen, or nullptr.
    static QWidget *shownPicturePreview()
    {
        // Picks the preview by object name and visibility, so a preview closed by an earlier step
        // is not found again.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == u"GranskaBild"_s && w->isVisible())
                return w;
        return nullptr;
    }

    // Searches only the level under the groups and returns the first child whose caption matches
    // exactly; the comparison is case-sensitive, so Index.HTM and index.htm are different names
    // here.
    QTreeWidgetItem *fileNode(const QString &text) const
    {
        QTreeWidget *t = page()->TreeView1;
        for (int i = 0; i < t->topLevelItemCount(); ++i)
            for (int j = 0; j < t->topLevelItem(i)->childCount(); ++j)
                if (t->topLevelItem(i)->child(j)->text(0) == text)
                    return t->topLevelItem(i)->child(j);
        return nullptr;
    }

    // Captions of the children in tree order; a null item yields an empty list because the loop
    // condition tests item before childCount.
    static QStringList children(QTreeWidgetItem *item)
    {
        QStringList out;
        for (int i = 0; item && i < item->childCount(); ++i)
            out << item->child(i)->text(0);
        return out;
    }

    // Clicks a node as the user does.
    void click(const QString &text)
    {
        // File names are tried before group captions, so a text that named both would select the
        // file.
        QTreeWidgetItem *item = fileNode(text);
        if (!item)
            item = group(text);
        // Neither a file nor a group has this caption: the test fails with the text as its
        // message.
        QVERIFY2(item, qPrintable(text));
        // The tree's current item is set before the handler runs, so the selection the tree
        // reports matches the item the handler is given, as after a real click.
        page()->TreeView1->setCurrentItem(item);
        page()->TreeView1_NodeClick(item);
    }

    static void run(const QString &tool)
    {
        // The dispatcher is asked for the handler registered under the given name; a name with no
        // handler fails the test, otherwise it is called with a null argument.
        const CommandHandler h = Dispatcher::handler(tool);
        QVERIFY2(h, qPrintable(tool));
        h(nullptr);
    }

    Form1 *newDocument()
    {
        // NewDocument creates the window and the fixture makes it the active document, so the
        // page's insert and drag find it; nullptr is passed on for the caller's QVERIFY.
        Form1 *f = NewDocument();
        if (f)
            MainWindowFixture::activate(f);
        return f;
    }

private Q_SLOTS:
    void init()
    {
        // A new fixture for every test function and data row; cleanup released the previous one.
        m_fx = std::make_unique<MainWindowWithEnv>();
        // The side panel's commands must be registered before run() below looks one up by name.
        registerSidePanelCommands();
        // The link dialog and the photo album answer the page's picture buttons.
        registerUrlBoxCommands();
        // Picture commands are registered so Command32 can open the album and Command35 the link
        // dialog.
        registerPictureCommands();
        SettingsStore &s = Services::settings();
        // Fixes the colour colourMask compares against, and removes the MaxKbColorText key so no
        // stored value for it carries over.
        s.set(u"Default"_s, u"ColorText"_s, QString::number(TextColor));
        s.removeKey(u"Default"_s, u"MaxKbColorText"_s);
        // Colour tags on, so the insert and drop tests see tag colours in the mask; both help
        // preferences are off.
        Prefs::UseColorTaggs.set(QStringLiteral("1"));
        Prefs::SyntaxHelp.set(QStringLiteral("0"));
        Prefs::AssistanceHelp.set(QStringLiteral("0"));
        // All test files sit under filer inside the fixture's root.
        m_folder = m_fx->env.root() + u"/filer"_s;
        // Index.HTM links to page.html, which openOpensTheDocumentAndItsLinks later finds in the
        // link tree.
        write(m_folder + u"/Index.HTM"_s, "<a href=\"page.html\">p</a>");
        // 40000 characters, more than the 29000 the preview window shows.
        write(m_folder + u"/page.html"_s, QByteArray(40000, 'x'));
        // A name that is only a suffix still counts as a page.
        write(m_folder + u"/.htm"_s, "x");
        // Two dots: the group comes from the last suffix, gif.
        write(m_folder + u"/logo.old.gif"_s, OnePixelGif);
        // Mixed-case suffix, for the tests that keep names as spelt on disk.
        write(m_folder + u"/Banner.GIF"_s, OnePixelGif);
        // A gif suffix over bytes that are no picture, so measuring and previewing it fail.
        write(m_folder + u"/trasig.gif"_s, "no picture");
        // One file for each sound group and the film group; readme.txt fits no group and never
        // appears in the tree.
        write(m_folder + u"/clip.avi"_s, "avi");
        write(m_folder + u"/song.wav"_s, "wav");
        write(m_folder + u"/tune.mid"_s, "mid");
        write(m_folder + u"/noise.au"_s, "au");
        write(m_folder + u"/readme.txt"_s, "txt");
        // An empty sub-folder: pointing the page at it leaves every group without children.
        QDir().mkpath(m_folder + u"/tom"_s);
        // A real 7 x 5 JPEG, whose size the insert, preview and properties tests expect.
        QVERIFY(QImage(7, 5, QImage::Format_RGB32).save(m_folder + u"/photo.jpg"_s, "JPG"));
        // Runs the command registered under this name before the page gets its folder; the first
        // test expects the file page to be the one shown once init is done.
        run(u"25"_s);
        // setFolder fills the tree and, as folderIsRememberedAndRestored shows, stores the folder
        // under Default/DragDir.
        QVERIFY(page()->setFolder(m_folder));
    }

    void cleanup()
    {
        // Releases the fixture built in init together with everything it owns, before the next
        // test's init.
        m_fx.reset();
    }

    // Seven groups in their order; a file goes by its last suffix, shown as
    // it is spelt on disk; other files are left out.
    void treeGroupsTheFilesByType()
    {
        // After init the side panel shows the file page.
        QCOMPARE(sidePanel()->shownPage(), int(SidePanel::Files));
        QTreeWidget *t = page()->TreeView1;
        QStringList groups;
        for (int i = 0; i < t->topLevelItemCount(); ++i)
            groups << t->topLevelItem(i)->text(0);
        // The order is fixed, not alphabetical: pages, the two picture kinds, the three sound
        // kinds, then film.
        QCOMPARE(groups, (QStringList{u"HTML-DOKUMENT"_s, u"GIF-BILDER"_s, u"JPG-BILDER"_s, u"WAV-LJUD"_s,
                                      u"MID-LJUD"_s, u"AU-LJUD"_s, u"AVI-FILM"_s}));
        // Children are in name order as spelt on disk: .htm before Index.HTM before page.html,
        // Banner.GIF before logo.old.gif before trasig.gif.
        QCOMPARE(children(group(u"HTML-DOKUMENT"_s)), (QStringList{u".htm"_s, u"Index.HTM"_s, u"page.html"_s}));
        QCOMPARE(children(group(u"GIF-BILDER"_s)), (QStringList{u"Banner.GIF"_s, u"logo.old.gif"_s, u"trasig.gif"_s}));
        QCOMPARE(children(group(u"JPG-BILDER"_s)), QStringList{u"photo.jpg"_s});
        QCOMPARE(children(group(u"WAV-LJUD"_s)), QStringList{u"song.wav"_s});
        QCOMPARE(children(group(u"MID-LJUD"_s)), QStringList{u"tune.mid"_s});
        QCOMPARE(children(group(u"AU-LJUD"_s)), QStringList{u"noise.au"_s});
        QCOMPARE(children(group(u"AVI-FILM"_s)), QStringList{u"clip.avi"_s});

        // An empty folder still shows all seven groups, each with no children.
        QVERIFY(page()->setFolder(m_folder + u"/tom"_s));
        QCOMPARE(t->topLevelItemCount(), 7);
        for (int i = 0; i < 7; ++i)
            QCOMPARE(t->topLevelItem(i)->childCount(), 0);
    }

    // groupOf gives the group's index in the tree order, or -1 when the name fits no group. Traced
    // cases: logo.old.gif takes its last suffix gif, group 1; Index.HTM matches regardless of
    // case, group 0; a.htm.bak ends in bak, so -1; htm has no dot, so -1 though it spells a page
    // type; x.AVI is group 6, film.
    void typeIsTheLastSuffix_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("group");
        QTest::newRow("two dots") << u"logo.old.gif"_s << 1;
        QTest::newRow("upper case") << u"Index.HTM"_s << 0;
        QTest::newRow("only a suffix") << u".htm"_s << 0;
        QTest::newRow("html") << u"a.html"_s << 0;
        QTest::newRow("no dot") << u"htm"_s << -1;
        QTest::newRow("other") << u"a.htm.bak"_s << -1;
        QTest::newRow("film") << u"x.AVI"_s << 6;
    }

    void typeIsTheLastSuffix()
    {
        QFETCH(QString, name);
        QFETCH(int, group);
        QCOMPARE(FileKinds::groupOf(name), group);
    }

    // canDelete, picture and open are the expected enabled states of Command36, Command35 and
    // Command37; a group row expects all three off.
    void clickSetsTheSelectionAndButtons_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<bool>("canDelete");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("open");
        QTest::newRow("group") << u"HTML-DOKUMENT"_s << false << false << false;
        QTest::newRow("picture") << u"photo.jpg"_s << true << true << false;
        QTest::newRow("page") << u"page.html"_s << true << false << true;
        QTest::newRow("sound") << u"song.wav"_s << true << false << false;
    }

    void clickSetsTheSelectionAndButtons()
    {
        QFETCH(QString, node);
        QFETCH(bool, canDelete);
        QFETCH(bool, picture);
        QFETCH(bool, open);
        // Index.HTM is clicked first in every row, so a group click must also clear a selection
        // made before it.
        click(u"Index.HTM"_s);
        click(node);
        // Command36 and the drag follow whether a file node is selected, Command35 is on only for
        // a picture and Command37 only for a page; a group leaves name and path empty.
        QCOMPARE(page()->Command36->isEnabled(), canDelete);
        QCOMPARE(page()->Command35->isEnabled(), picture);
        QCOMPARE(page()->Command37->isEnabled(), open);
        QCOMPARE(page()->TreeFileName, canDelete ? node : QString());
        QCOMPARE(page()->TreeFilePath, canDelete ? m_folder + u'/' + node : QString());
        QCOMPARE(page()->dragArmed(), canDelete);
        // These three stay enabled whatever node is clicked.
        QVERIFY(page()->Command20->isEnabled() && page()->Command33->isEnabled() && page()->Command38->isEnabled());
    }

    // The path keeps the name as it is on disk.
    void selectionKeepsTheNameOnDisk()
    {
        click(u"Index.HTM"_s);
        QCOMPARE(page()->TreeFileName, u"Index.HTM"_s);
        QCOMPARE(page()->TreeFilePath, m_folder + u"/Index.HTM"_s);
        // The free functions report the same selection outside the page object; the folder comes
        // without a trailing slash.
        QCOMPARE(FilePageFilePath(), m_folder + u"/Index.HTM"_s);
        QCOMPARE(FilePageFolder(), m_folder);
    }

    void refillForgetsTheSelection()
    {
        click(u"photo.jpg"_s);
        // Refilling the tree drops the selection: name and path empty, the file buttons off and
        // the drag disarmed.
        page()->Command17_Click();
        QVERIFY(page()->TreeFileName.isEmpty() && page()->TreeFilePath.isEmpty());
        QVERIFY(!page()->Command35->isEnabled() && !page()->Command36->isEnabled() && !page()->Command37->isEnabled());
        QVERIFY(!page()->dragArmed());
        click(u"photo.jpg"_s);
        // FillFileTypeTree, as run after a save, clears a fresh selection the same way.
        FillFileTypeTree();   // as after a save
        QVERIFY(page()->TreeFileName.isEmpty());
    }

    void folderIsRememberedAndRestored()
    {
        // init's setFolder already stored the shown folder under Default/DragDir.
        QCOMPARE(Services::settings().get(u"Default"_s, u"DragDir"_s, QString()), m_folder);
        QVERIFY(page()->setFolder(m_folder + u"/tom"_s));
        QCOMPARE(Services::settings().get(u"Default"_s, u"DragDir"_s, QString()), m_folder + u"/tom"_s);
        // The first folder is put back in the settings; LoadSetup reads it and moves the page
        // there, every prompt during the load answered OK.
        Services::settings().set(u"Default"_s, u"DragDir"_s, m_folder);
        prompts()->answerAllWith(Answer::OK);
        LoadSetup();
        QCOMPARE(page()->folder(), m_folder);
        QVERIFY(fileNode(u"photo.jpg"_s));
        // A folder that is gone leaves the page where it is.
        Services::settings().set(u"Default"_s, u"DragDir"_s, m_folder + u"/borta"_s);
        // The stored folder does not exist, so the page stays where it was.
        LoadSetup();
        QCOMPARE(page()->folder(), m_folder);
    }

    void saveShowsTheNewFile()
    {
        Form1 *f = newDocument();
        QVERIFY(f);
        MainWindowFixture::type(f, u"<P>"_s);
        // Every question SaveDocument asks is answered No.
        prompts()->answerAllWith(Answer::No);
        QVERIFY(SaveDocument(m_folder + u"/ny.htm"_s, 0));
        // Saving into the shown folder adds the new file to the tree without a manual refill.
        QVERIFY(fileNode(u"ny.htm"_s));
    }

    void insertWritesTheFilesTag_data()
    {
        // inside is the expected text between the two typed characters without its outer brackets;
        // colour is the mask letter the tag's characters take.
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("inside");
        QTest::addColumn<QChar>("colour");
        // A page is never copied: it is linked where it lies.
        QTest::newRow("page") << u"page.html"_s << u"A HREF=\"../filer/page.html\">Länk till page.html</A"_s
                              << QChar(u'L');
        // WIDTH and HEIGHT come from the 7 x 5 picture written in init.
        QTest::newRow("picture with its size") << u"photo.jpg"_s
                                               << u"IMG SRC=\"photo.jpg\" ALT=\"JPG-bild: photo.jpg\" BORDER=\"0\" WIDTH=7 HEIGHT=5"_s
                                               << QChar(u'I');
        // trasig.gif cannot be measured, so the tag ends after BORDER with no size.
        QTest::newRow("picture that cannot be read") << u"trasig.gif"_s
                                                     << u"IMG SRC=\"trasig.gif\" ALT=\"GIF-bild: trasig.gif\" BORDER=\"0\""_s
                                                     << QChar(u'I');
        // A film is written as an IMG of orbelune.gif with the film as DYNSRC.
        QTest::newRow("film") << u"clip.avi"_s
                              << u"IMG SRC=\"orbelune.gif\" DYNSRC=\"clip.avi\" START=MOUSEOVER,FILEOPEN"_s << QChar(u'I');
        // A sound is written as BGSOUND.
        QTest::newRow("sound") << u"tune.mid"_s << u"BGSOUND SRC=\"tune.mid\""_s << QChar(u'T');
        // The name as it is on disk: a case-sensitive server finds nothing else.
        QTest::newRow("page in mixed case") << u"Index.HTM"_s
                                            << u"A HREF=\"../filer/Index.HTM\">Länk till Index.HTM</A"_s << QChar(u'L');
        QTest::newRow("picture in mixed case")
            << u"Banner.GIF"_s << u"IMG SRC=\"Banner.GIF\" ALT=\"GIF-bild: Banner.GIF\" BORDER=\"0\" WIDTH=1 HEIGHT=1"_s
            << QChar(u'I');
    }

    void insertWritesTheFilesTag()
    {
        QFETCH(QString, node);
        QFETCH(QString, inside);
        QFETCH(QChar, colour);
        Form1 *f = newDocument();
        QVERIFY(f);
        MainWindowFixture::type(f, u"ab"_s);
        // Cursor between a and b, so the tag lands at position 1.
        f->Text1->setSelStart(1);
        const QString work = m_fx->env.root() + u"/arbete/"_s;
        QDir().mkpath(work);
        // WorkDir is the folder copies are made into; the test checks it below.
        state().WorkDir = work;
        // Copying on: files that are not pages are copied into WorkDir.
        Prefs::AutoCopyYes.set(QStringLiteral("1"));
        click(node);
        // The confirmation must come with this title, and its default button must be Yes.
        prompts()->expect(u"Infoga vald filtyp i dokumentet där markören är placerad?"_s, Answer::Yes,
                          u"Infoga filtyp i dokument"_s);
        page()->InsertFileTag();
        QVERIFY(prompts()->allUsed());
        QCOMPARE(prompts()->shown.last().defaultButton, int(Answer::Yes));
        QCOMPARE(f->Text1->text(), u"a<"_s + inside + u">b"_s);
        // The mask from '<' through '>' must read '.' at both ends and the kind's letter between;
        // for tune.mid, inside is 22 characters, so the expected string is '.', 22 T and '.'.
        QCOMPARE(colourMask(f->Text1, TextColor).mid(1, inside.size() + 2),
                 u'.' + QString(inside.size(), colour) + u'.');
        // The name is taken from the selected path, so the check below follows the file as spelt
        // on disk.
        const QString name = QFileInfo(page()->TreeFilePath).fileName();
        // A copy exists in WorkDir exactly when the file's type is neither htm nor html.
        QCOMPARE(QFile::exists(work + name), FileKinds::typeOf(name) != u"htm"_s && FileKinds::typeOf(name) != u"html"_s);
    }

    void insertAskedNoOrWithoutDocumentWritesNothing()
    {
        click(u"page.html"_s);
        // With no document open InsertFileTag returns before asking anything.
        page()->InsertFileTag();   // no document: no question either
        QVERIFY(prompts()->shown.isEmpty());
        Form1 *f = newDocument();
        QVERIFY(f);
        const QString work = m_fx->env.root() + u"/arbete/"_s;
        QDir().mkpath(work);
        state().WorkDir = work;
        // Answered No: nothing is written and nothing is copied.
        prompts()->expect(u"Infoga vald filtyp"_s, Answer::No);
        page()->InsertFileTag();
        QCOMPARE(f->Text1->text(), QString());
        QVERIFY(!QFile::exists(work + u"page.html"_s));
        // A group node is no file: no question is asked, so the count stays at the one from the
        // No.
        click(u"HTML-DOKUMENT"_s);
        page()->InsertFileTag();
        QCOMPARE(prompts()->shown.size(), 1);
    }

    void dragCarriesTheTagAndItsKind_data()
    {
        // kind is the value makeDragData leaves in state().DialogAnswer: 0 for a picture, 1 for a
        // page, 2 for a sound.
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::newRow("page") << u"page.html"_s << u"<A HREF=\"page.html\">Länk till page.html</A>"_s << 1;
        QTest::newRow("gif") << u"logo.old.gif"_s
                             << u"<IMG SRC=\"logo.old.gif\" ALT=\"GIF-bild: logo.old.gif\" BORDER=\"0\" WIDTH=1 HEIGHT=1>"_s
                             << 0;
        QTest::newRow("sound") << u"song.wav"_s << u"<BGSOUND SRC=\"song.wav\">"_s << 2;
        QTest::newRow("picture in mixed case")
            << u"Banner.GIF"_s
            << u"<IMG SRC=\"Banner.GIF\" ALT=\"GIF-bild: Banner.GIF\" BORDER=\"0\" WIDTH=1 HEIGHT=1>"_s << 0;
    }

    void dragCarriesTheTagAndItsKind()
    {
        QFETCH(QString, node);
        QFETCH(QString, text);
        QFETCH(int, kind);
        click(node);
        // Without a document there is no drag data; the node is clicked again once the document
        // exists.
        QVERIFY(!page()->makeDragData());   // no document open
        QVERIFY(newDocument());
        click(node);
        // The returned QMimeData is owned by the caller and held in a unique_ptr here.
        std::unique_ptr<QMimeData> data(page()->makeDragData());
        QVERIFY(data);
        QCOMPARE(data->text(), text);
        QCOMPARE(state().DialogAnswer, kind);
        // A group click disarms the drag and makeDragData returns null.
        click(u"GIF-BILDER"_s);
        QVERIFY(!page()->makeDragData());
        QVERIFY(!page()->dragArmed());
    }

    // A file named with "#", "?", "%", "&" or a double quote: the tag the
    // insert button writes and the one a drag carries load that file.
    void fileNamesAsAddresses_data()
    {
        // One row per sound and page name from ChosenNames, each fetched below as name.
        ChosenNames::addRows(ChosenNames::sounds + ChosenNames::pages);
    }

    void fileNamesAsAddresses()
    {
        QFETCH(QString, name);
        // Each row writes its file into namn; chopped(1) drops the trailing slash before
        // setFolder.
        const QString folder = m_fx->env.root() + u"/namn/"_s;
        write(folder + name, "x");
        QVERIFY(page()->setFolder(folder.chopped(1)));
        Form1 *f = newDocument();
        QVERIFY(f);
        // A page in the files' own folder names them bare.
        state().WorkDir = folder;
        click(name);
        prompts()->expect(u"Infoga vald filtyp"_s, Answer::Yes);
        page()->InsertFileTag();
        click(name);
        std::unique_ptr<QMimeData> data(page()->makeDragData());
        QVERIFY(data);
        // The text written by the insert and the text the drag carries are parsed the same way, as
        // a browser would read them.
        for (const QString &written : {f->Text1->text(), data->text()}) {
            const std::optional<BrowserReading::StartTag> tag = BrowserReading::readStartTag(written);
            QVERIFY2(tag, qPrintable(written));
            QString address;
            // A page is an A closed by </A> whose text is Länk till plus the name; the other two
            // branches read DYNSRC of an IMG or SRC of a BGSOUND.
            if (tag->name == u"a"_s) {
                address = tag->value(u"href"_s);
                QVERIFY(written.endsWith(u"</A>"_s));
                QCOMPARE(BrowserReading::readText(written), u"Länk till "_s + name);
            } else if (tag->name == u"img"_s) {
                QCOMPARE(tag->value(u"src"_s), u"orbelune.gif"_s);
                address = tag->value(u"dynsrc"_s);
            } else {
                QCOMPARE(tag->name, u"bgsound"_s);
                address = tag->value(u"src"_s);
            }
            // An IMG carries three attributes and the others one, so no extra attribute slips into
            // the tag.
            QCOMPARE(tag->attributes.size(), tag->name == u"img"_s ? 3 : 1);
            // Resolving the written address against the folder must give back the file's own path,
            // so characters with a meaning in an address must stay part of the name.
            QCOMPARE(BrowserReading::resolvedFile(address, folder), folder + name);
        }
    }

    // The file is copied into the working folder under the name it has on
    // disk (a lower-cased copy leaves the page's tag pointing at nothing on a
    // case-sensitive server) once the drop has landed and the drag is over,
    // never while it runs; a cancelled drag copies nothing. A page is never
    // copied. Whatever is copied, the address dropped leads to the file. The
    // next drag needs a new click.
    void dropCopiesTheFileOnceTheDragIsOver_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<bool>("autoCopy");
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<bool>("copied");
        // Mixed case checks that the copy keeps the name as spelt on disk.
        QTest::newRow("picture in mixed case") << u"Banner.GIF"_s << true << true << true;
        QTest::newRow("page in mixed case") << u"Index.HTM"_s << true << true << false;
        QTest::newRow("copying off") << u"Banner.GIF"_s << false << true << false;
        // Not dropped: the runner returns without any drop event, as a cancelled drag.
        QTest::newRow("drag cancelled") << u"Banner.GIF"_s << true << false << false;
    }

    void dropCopiesTheFileOnceTheDragIsOver()
    {
        QFETCH(QString, node);
        QFETCH(bool, autoCopy);
        QFETCH(bool, dropped);
        QFETCH(bool, copied);
        Form1 *f = newDocument();
        QVERIFY(f);
        const QString work = m_fx->env.root() + u"/dragarbete/"_s;
        QVERIFY(QDir().mkpath(work));
        state().WorkDir = work;
        // StandKat is set to the same folder as WorkDir.
        Prefs::StandKat.set(work);
        Prefs::AutoCopyYes.set(autoCopy ? QStringLiteral("1") : QStringLiteral("0"));
        click(node);
        QVERIFY(page()->dragArmed());
        // Starts with a marker entry so the empty comparison below also proves the runner ran.
        QStringList copiedWhileDragging{u"?"_s};
        QString dragged;
        // TreeView1_OLEStartDrag calls this runner with its drag data, and the copy must not
        // happen until the runner has returned.
        EditorDropFilter::setDragRunner([&](QMimeData *data) {
            dragged = data->text();
            if (dropped) {
                // Let go over the document, as the drag manager hands it on.
                QDropEvent drop(QPointF(1, 1), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
                // The drop goes to the page's drop filter on the editor's viewport, which must
                // report it handled.
                QVERIFY(FilePage::dropFilter()->eventFilter(f->Text1->viewport(), &drop));
            }
            // Lists the work folder while still inside the drag; it must be empty.
            copiedWhileDragging = QDir(work).entryList(QDir::Files);
        });
        page()->TreeView1_OLEStartDrag();
        // Reset before the checks, so a failed check below still leaves later drags without this
        // runner.
        EditorDropFilter::setDragRunner({});
        QCOMPARE(copiedWhileDragging, QStringList());
        QCOMPARE(QDir(work).entryList(QDir::Files), copied ? QStringList{node} : QStringList());
        if (copied)
            QCOMPARE(QFile(work + node).size(), QFile(m_folder + u'/' + node).size());
        // The drag text names the file in double quotes, exactly as spelt on disk.
        QVERIFY(dragged.contains(u'"' + node + u'"'));
        if (dropped) {
            const std::optional<BrowserReading::StartTag> tag = BrowserReading::readStartTag(f->Text1->text());
            QVERIFY(tag);
            // A page is read by its HREF, a picture or sound by its SRC.
            const QString address = tag->value(tag->name == u"a"_s ? u"href"_s : u"src"_s);
            // With a copy the bare name resolves inside the work folder; without one the address
            // is something other than the bare name and resolves back to the file in filer.
            QCOMPARE(BrowserReading::resolvedFile(address, work),
                     copied ? work + node : QDir::cleanPath(m_folder + u'/' + node));
            QCOMPARE(address == node, copied);
        } else {
            QCOMPARE(f->Text1->text(), QString());
        }
        // The drag is over: a new click is needed before the next drag.
        QVERIFY(!page()->dragArmed());
        QVERIFY(prompts()->shown.isEmpty());
    }

    // A site with bild.gif and bilder/bild.gif, two pictures: the sub-folder's
    // taken from the file page into a page of the site. The site's own
    // bild.gif is replaced only after Ja, asked once the drag is over, and Nej
    // leaves both as they were; either way the picture a browser loads is the
    // one chosen.
    void subFolderPictureIntoTheSitesPage_data()
    {
        // answer is the reply to the overwrite question; Cancel behaves as No. src is the expected
        // address: the bare bild.gif after Yes, because the site's own bild.gif now holds the
        // sub-folder's bytes, otherwise bilder/bild.gif.
        QTest::addColumn<bool>("byDrag");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("src");
        QTest::newRow("dragged, Nej") << true << int(Answer::No) << u"bilder/bild.gif"_s;
        QTest::newRow("dragged, question closed") << true << int(Answer::Cancel) << u"bilder/bild.gif"_s;
        QTest::newRow("dragged, Ja") << true << int(Answer::Yes) << u"bild.gif"_s;
        QTest::newRow("Infoga fil, Nej") << false << int(Answer::No) << u"bilder/bild.gif"_s;
        QTest::newRow("Infoga fil, Ja") << false << int(Answer::Yes) << u"bild.gif"_s;
    }

    void subFolderPictureIntoTheSitesPage()
    {
        QFETCH(bool, byDrag);
        QFETCH(int, answer);
        QFETCH(QString, src);
        const QString site = m_fx->env.root() + u"/sajt"_s;
        // Both pictures share the GIF start but differ in length, so the byte counts in the
        // question and the bytes read back tell them apart.
        const QByteArray sitePicture = OnePixelGif + "webbplatsens egen";
        const QByteArray subPicture = OnePixelGif + "underavdelningens, som är längre";
        write(site + u"/index.htm"_s, "<html><title>Start</title></html>\r\n");
        write(site + u"/bild.gif"_s, sitePicture);
        write(site + u"/bilder/bild.gif"_s, subPicture);
        Prefs::AutoCopyYes.set(QStringLiteral("1"));
        QVERIFY(OpenDocument(site + u"/index.htm"_s));
        Form1 *f = ActiveDocument();
        QVERIFY(f);
        // Opening index.htm makes the site folder WorkDir, where a copy of bilder/bild.gif would
        // land on the site's own bild.gif.
        QVERIFY(FolderBrowser::sameFolder(state().WorkDir, site));
        QVERIFY(page()->setFolder(site + u"/bilder"_s));
        click(u"bild.gif"_s);
        // Cursor at the document's start, where the tag must land.
        f->Text1->setSelStart(0);

        // The overwrite question is expected on both routes with this title, answered with the
        // row's reply.
        prompts()->expect(u"finns redan en annan fil med namnet bild.gif"_s, answer, u"Kopiera fil till arbetskatalog"_s);
        if (byDrag) {
            // -1 shows whether the runner ran; it must record 0 prompts, since the question waits
            // until the drag is over.
            qsizetype askedWhileDragging = -1;
            EditorDropFilter::setDragRunner([&](QMimeData *data) {
                QDropEvent drop(QPointF(1, 1), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
                QVERIFY(FilePage::dropFilter()->eventFilter(f->Text1->viewport(), &drop));
                askedWhileDragging = prompts()->shown.size();
            });
            page()->TreeView1_OLEStartDrag();
            EditorDropFilter::setDragRunner({});
            QCOMPARE(askedWhileDragging, 0);
        } else {
            // The insert route asks its own confirmation as well, answered Yes.
            prompts()->expect(u"Infoga vald filtyp i dokumentet där markören är placerad?"_s, Answer::Yes);
            page()->InsertFileTag();
        }
        QVERIFY(prompts()->allUsed());
        const MessageRequest asked = prompts()->shown.last();
        // The overwrite question defaults to No.
        QCOMPARE(asked.defaultButton, int(Answer::No));
        // Both files are named with their byte count and modification time.
        QVERIFY(asked.text.contains(site + u"/bild.gif ("_s + QString::number(sitePicture.size()) + u" byte, ändrad "_s));
        QVERIFY(asked.text.contains(site + u"/bilder/bild.gif ("_s + QString::number(subPicture.size())
                                    + u" byte, ändrad "_s));
        // Written once, where the drop came down, before what was there.
        const QString text = f->Text1->text();
        QVERIFY(text.startsWith(u"<IMG SRC="_s));
        const QList<BrowserReading::StartTag> tags = BrowserReading::readStartTags(text);
        QVERIFY(!tags.isEmpty());
        QCOMPARE(tags.first().value(u"src"_s), src);
        QCOMPARE(tags.first().value(u"alt"_s), u"GIF-bild: bild.gif"_s);
        const auto readAll = [](const QString &path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<oläsbar>");
        };
        // Whatever was answered, the address resolved from the site folder reads the sub-folder's
        // bytes.
        QCOMPARE(readAll(BrowserReading::resolvedFile(src, site + u'/')), subPicture);
        // The site's own picture is replaced only after Yes.
        QCOMPARE(readAll(site + u"/bild.gif"_s), answer == Answer::Yes ? subPicture : sitePicture);
        QCOMPARE(readAll(site + u"/bilder/bild.gif"_s), subPicture);
    }

    // A sub-folder's index.htm taken into the site's own index.htm: a page
    // is linked where it lies, never copied over the site's start page, and
    // nothing is asked.
    void subPageIsLinkedWhereItLies_data()
    {
        QTest::addColumn<bool>("byDrag");
        QTest::addColumn<bool>("copying");
        QTest::newRow("dragged") << true << true;
        QTest::newRow("dragged, copying off") << true << false;
        QTest::newRow("Infoga fil") << false << true;
    }

    void subPageIsLinkedWhereItLies()
    {
        QFETCH(bool, byDrag);
        QFETCH(bool, copying);
        const QString site = m_fx->env.root() + u"/sajt"_s;
        // The start page already links sidor/index.htm, the page taken in below.
        const QByteArray startPage = "<html><title>Start</title><a href=\"sidor/index.htm\">Mer</a></html>\r\n";
        const QByteArray subPage = "<html><title>Undersida</title>Text som bara undersidan har.</html>\r\n";
        write(site + u"/index.htm"_s, startPage);
        write(site + u"/sidor/index.htm"_s, subPage);
        // Copying on or off, a page is still never copied.
        Prefs::AutoCopyYes.set(copying ? QStringLiteral("1") : QStringLiteral("0"));
        QVERIFY(OpenDocument(site + u"/index.htm"_s));
        Form1 *f = ActiveDocument();
        QVERIFY(f);
        QVERIFY(page()->setFolder(site + u"/sidor"_s));
        click(u"index.htm"_s);
        f->Text1->setSelStart(0);
        if (byDrag) {
            EditorDropFilter::setDragRunner([&](QMimeData *data) {
                QDropEvent drop(QPointF(1, 1), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
                QVERIFY(FilePage::dropFilter()->eventFilter(f->Text1->viewport(), &drop));
            });
            page()->TreeView1_OLEStartDrag();
            EditorDropFilter::setDragRunner({});
        } else {
            prompts()->expect(u"Infoga vald filtyp i dokumentet där markören är placerad?"_s, Answer::Yes);
            page()->InsertFileTag();
        }
        QVERIFY(prompts()->allUsed());
        // The drag asks nothing; the insert asks only its confirmation.
        QCOMPARE(prompts()->shown.size(), byDrag ? 0 : 1);
        const QList<BrowserReading::StartTag> tags = BrowserReading::readStartTags(f->Text1->text());
        QVERIFY(!tags.isEmpty());
        // The link is sidor/index.htm, relative to the site folder, in both routes.
        QCOMPARE(tags.first().value(u"href"_s), u"sidor/index.htm"_s);
        QVERIFY(f->Text1->text().startsWith(u"<A HREF=\"sidor/index.htm\">Länk till index.htm</A>"_s));
        const auto readAll = [](const QString &path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<oläsbar>");
        };
        // Both pages are unchanged byte for byte.
        QCOMPARE(readAll(site + u"/index.htm"_s), startPage);
        QCOMPARE(readAll(site + u"/sidor/index.htm"_s), subPage);
    }

    // Two pages of a site side by side, the one in blogg/2024/ active: a
    // picture dropped on the other, index.htm, is copied into (or named from)
    // index.htm's folder, the folder of the document that takes the drop;
    // nothing goes into blogg/2024/, and the active page is untouched.
    void dropOnAWindowThatIsNotActive_data()
    {
        QTest::addColumn<bool>("copying");
        // src is the address expected in index.htm: the bare name of a copy beside it, or the path
        // into bilder when copying is off.
        QTest::addColumn<QString>("src");
        QTest::newRow("copying on") << true << u"båt bild.jpg"_s;
        QTest::newRow("copying off") << false << u"bilder/båt bild.jpg"_s;
    }

    void dropOnAWindowThatIsNotActive()
    {
        QFETCH(bool, copying);
        QFETCH(QString, src);
        const QString site = m_fx->env.root() + u"/sajt"_s;
        write(site + u"/index.htm"_s, "<html><body></body></html>");
        write(site + u"/blogg/2024/inlägg 3.htm"_s, "<html><body>Inlägg</body></html>");
        const QByteArray picture = "JPEG-bytes av båten";
        write(site + u"/bilder/båt bild.jpg"_s, picture);
        Prefs::AutoCopyYes.set(copying ? QStringLiteral("1") : QStringLiteral("0"));
        QVERIFY(OpenDocument(site + u"/index.htm"_s));
        Form1 *index = ActiveDocument();
        // The post is opened last, so it is the active document and WorkDir follows it into
        // blogg/2024.
        QVERIFY(OpenDocument(site + u"/blogg/2024/inlägg 3.htm"_s));
        Form1 *post = ActiveDocument();
        QVERIFY(index && post && index != post);
        QVERIFY(FolderBrowser::sameFolder(state().WorkDir, site + u"/blogg/2024"_s));
        const QString postText = post->Text1->text();
        // Cursor at the start of index, the window that takes the drop.
        index->Text1->setSelStart(0);
        QVERIFY(page()->setFolder(site + u"/bilder"_s));
        click(u"båt bild.jpg"_s);
        EditorDropFilter::setDragRunner([&](QMimeData *data) {
            QDropEvent drop(QPointF(1, 1), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
            // The drop goes to index's viewport though the post is the active window.
            QVERIFY(FilePage::dropFilter()->eventFilter(index->Text1->viewport(), &drop));
        });
        page()->TreeView1_OLEStartDrag();
        EditorDropFilter::setDragRunner({});
        QVERIFY(prompts()->shown.isEmpty());
        const std::optional<BrowserReading::StartTag> img = BrowserReading::readStartTag(index->Text1->text());
        QVERIFY(img);
        QCOMPARE(img->name, u"img"_s);
        QCOMPARE(img->value(u"src"_s), src);
        QCOMPARE(img->value(u"alt"_s), u"JPG-bild: båt bild.jpg"_s);
        // The address is resolved from the site folder, index.htm's folder, and must load the
        // picture's bytes.
        QFile loaded(BrowserReading::resolvedFile(img->value(u"src"_s), site + u'/'));
        QVERIFY(loaded.open(QIODevice::ReadOnly));
        QCOMPARE(loaded.readAll(), picture);
        // A copy appears beside index.htm only with copying on.
        QCOMPARE(QFileInfo::exists(site + u"/båt bild.jpg"_s), copying);
        // Nothing was copied into the active post's folder.
        QCOMPARE(QDir(site + u"/blogg/2024"_s).entryList(QDir::Files), QStringList{u"inlägg 3.htm"_s});
        QCOMPARE(post->Text1->text(), postText);
    }

    // A folder the user may not read, double-clicked in the folder list: the
    // user is told why in Swedish, the page stays on the folder it shows
    // and the list points at that folder again. A folder gone since the
    // list was read is told as gone and leaves the list.
    void unreadableFolderIsTold_data()
    {
        // gone picks between a folder without read rights and one deleted after the list was read.
        QTest::addColumn<bool>("gone");
        QTest::newRow("not allowed to read") << false;
        QTest::newRow("gone since it was listed") << true;
    }

    void unreadableFolderIsTold()
    {
        QFETCH(bool, gone);
        // Created inside the shown folder, so the folder list shows it after refresh.
        const QString locked = m_folder + u"/låst"_s;
        QVERIFY(QDir().mkpath(locked));
        FolderBrowser *dir = page()->Dir1;
        dir->refresh();
        QTreeWidgetItem *item = nullptr;
        // Walks the whole folder tree and stops at the first row captioned låst.
        for (QTreeWidgetItemIterator it(dir->folderTree); *it && !item; ++it)
            if ((*it)->text(0) == u"låst"_s)
                item = *it;
        QVERIFY(item);
        // Remembered so the check below can show the page's file list did not change.
        const QStringList filesShown = children(group(u"HTML-DOKUMENT"_s));
        QVERIFY(!filesShown.isEmpty());

        // Root reads every folder: the folder is tried as an ordinary user
        // would, with root's rights held back until it is done.
        const bool asRoot = ::geteuid() == 0;
        // Root's rights and the folder's mode come back however the row
        // ends, so a failure here leaves no later test without them.
        const auto giveBack = [&] {
            // Only a run that began as root and has dropped its effective id takes root back; the
            // saved id of 0 kept by setresuid allows it.
            if (asRoot && ::geteuid() != 0)
                (void)::setresuid(0, 0, 0);
            ::chmod(QFile::encodeName(locked).constData(), 0755);
        };
        // The guard calls giveBack if a check below returns early; after the prompt it is
        // dismissed and giveBack is called by hand.
        auto restore = qScopeGuard(giveBack);
        if (gone) {
            QVERIFY(QDir(locked).removeRecursively());
        } else {
            // Mode 0: no one but root may list låst.
            QCOMPARE(::chmod(QFile::encodeName(locked).constData(), 0), 0);
            if (asRoot) {
                // The root folder and the shown folder are opened to all, so once the ids are
                // changed only låst refuses.
                for (const QString &open : {m_fx->env.root(), m_folder})
                    QCOMPARE(::chmod(QFile::encodeName(open).constData(), 0755), 0);
                // Real and effective ids become 65534, the saved id stays 0; where that fails the
                // row is skipped, with the guard restoring the mode.
                if (::setresuid(65534, 65534, 0) != 0)
                    QSKIP("root cannot take an ordinary user's rights here");
            }
        }
        // Gone and unreadable each expect their own text and title, answered OK.
        prompts()->expect(gone ? u"finns inte längre"_s : u"Du har inte behörighet att läsa katalogen "_s + locked,
                          Answer::OK, gone ? u"Katalogen finns inte"_s : u"Katalogen kan ej läsas"_s);
        dir->folderTree->setCurrentItem(item);
        // Emits itemActivated as a double click would, so the folder list's own handler runs.
        Q_EMIT dir->folderTree->itemActivated(item, 0);
        // Polls with event processing until the expected prompt has been used, so the handler may
        // answer later in the event loop.
        QTRY_VERIFY(prompts()->allUsed());
        restore.dismiss();
        giveBack();
        // A root run is back to effective id 0; otherwise the effective id equals the real one.
        QCOMPARE(::geteuid(), asRoot ? 0u : ::getuid());

        QCOMPARE(prompts()->shown.size(), 1);
        QCOMPARE(prompts()->shown.first().icon, MsgIcon::Exclamation);
        // The page stays on the folder it showed, with the same files.
        QCOMPARE(page()->folder(), m_folder);
        QCOMPARE(children(group(u"HTML-DOKUMENT"_s)), filesShown);
        QVERIFY(dir->folderTree->currentItem());
        // The list's current row is the shown folder again, recognised by its tooltip holding the
        // full path.
        QCOMPARE(dir->folderTree->currentItem()->toolTip(0), m_folder);
        QStringList listed;
        for (QTreeWidgetItemIterator it(dir->folderTree); *it; ++it)
            listed << (*it)->text(0);
        // A gone folder leaves the list; the unreadable one stays in it.
        QCOMPARE(listed.contains(u"låst"_s), !gone);
    }

    // The drop lands at the drop point as one piece in the colour of its
    // kind, through the document writer, once the drag is over, and is
    // undone in one step.
    void droppedFileLandsAsALink()
    {
        // A new page works in the files' own folder: the link names the page bare.
        Prefs::StandKat.set(m_folder);
        Form1 *f = newDocument();
        QVERIFY(f);
        MainWindowFixture::type(f, u"xy"_s);
        // The cursor sits after xy, but the drop point below decides where the link goes.
        f->Text1->setSelStart(2);
        click(u"page.html"_s);
        // Cursor rectangle at the document's start; a drop one pixel right of its left edge on its
        // middle line lands before x.
        const QRect first = f->Text1->cursorRect(QTextCursor(f->Text1->document()));
        bool accepted = false;
        EditorDropFilter::setDragRunner([&](QMimeData *data) {
            // The drag manager hands the drop to the editor under the pointer,
            // where the filter takes it first.
            QDropEvent drop(QPointF(first.left() + 1, first.center().y()), Qt::CopyAction, data, Qt::LeftButton,
                            Qt::NoModifier);
            QVERIFY(FilePage::dropFilter()->eventFilter(f->Text1->viewport(), &drop));
            // Records whether the filter accepted the drop.
            accepted = drop.isAccepted();
        });
        page()->TreeView1_OLEStartDrag();
        EditorDropFilter::setDragRunner({});
        QVERIFY(accepted);
        const QString link = u"<A HREF=\"page.html\">Länk till page.html</A>"_s;
        // The link lands before xy, at the drop point rather than at the cursor.
        QCOMPARE(f->Text1->text(), link + u"xy"_s);
        // Every character of the link, link.size() of them, reads L in the mask.
        QCOMPARE(colourMask(f->Text1, TextColor).left(link.size()), QString(link.size(), u'L'));
        QCOMPARE(state().InTag, false);
        // A single undo removes the whole link.
        f->Text1->undo();
        QCOMPARE(f->Text1->text(), u"xy"_s);
    }

    void deleteAsksAndTrashes()
    {
        // Without a selection DeleteTreeFile asks nothing.
        page()->DeleteTreeFile();   // nothing clicked
        QVERIFY(prompts()->shown.isEmpty());
        click(u"Index.HTM"_s);
        prompts()->expect(u"Vill du radera filen "_s, Answer::No, u"Radera markerad fil"_s);
        page()->DeleteTreeFile();
        const MessageRequest asked = prompts()->shown.last();
        // The question names the full path on disk.
        QCOMPARE(asked.text, u"Vill du radera filen "_s + m_folder + u"/Index.HTM"_s + u" från hårddisken?"_s);
        QCOMPARE(asked.defaultButton, int(Answer::No));
        QVERIFY(asked.systemModal);
        // DeleteTreeFile leaves the reply in state().DialogAnswer.
        QCOMPARE(state().DialogAnswer, int(Answer::No));
        QVERIFY(QFile::exists(m_folder + u"/Index.HTM"_s));
        QVERIFY(fileNode(u"Index.HTM"_s));

        prompts()->expect(u"Vill du radera filen "_s, Answer::Yes);
        page()->DeleteTreeFile();
        // Yes hands the path to the fixture's trash, which records it.
        QCOMPARE(m_fx->env.trash->trashed, QStringList{m_folder + u"/Index.HTM"_s});
        QVERIFY(!fileNode(u"index.htm"_s));
        // The selection and Command36 are cleared after a delete.
        QVERIFY(page()->TreeFileName.isEmpty());
        QVERIFY(!page()->Command36->isEnabled());
    }

    void deleteThatFailsKeepsTheNodeAndSaysWhy()
    {
        // Installs the refusing trash for the rest of this test.
        Services::setTrash(std::make_unique<RefusingTrash>());
        click(u"song.wav"_s);
        prompts()->expect(u"Vill du radera filen "_s, Answer::Yes);
        prompts()->expect(u"kunde inte flyttas till papperskorgen"_s, Answer::OK, u"Radera markerad fil"_s);
        page()->DeleteTreeFile();
        QVERIFY(prompts()->allUsed());
        // The failure message carries the reason the trash gave.
        QVERIFY(prompts()->shown.last().text.contains(u"Papperskorgen kunde inte ta emot filen."_s));
        QVERIFY(fileNode(u"song.wav"_s));
        // The node and the selection stay.
        QCOMPARE(page()->TreeFileName, u"song.wav"_s);

        // A file that went away meanwhile is told as such.
        QVERIFY(QFile::remove(m_folder + u"/song.wav"_s));
        prompts()->expect(u"Vill du radera filen "_s, Answer::Yes);
        prompts()->expect(u"Filen finns inte längre."_s, Answer::OK);
        page()->DeleteTreeFile();
        QVERIFY(prompts()->allUsed());
    }

    void openOpensTheDocumentAndItsLinks()
    {
        // Without a selection OpenTreeFile does nothing.
        page()->OpenTreeFile();   // nothing clicked
        QVERIFY(prompts()->shown.isEmpty());
        click(u"photo.jpg"_s);
        // A file that is not a page only gets an information prompt.
        prompts()->expect(u"Denna funktion fungerar endast med markerade dokument..."_s, Answer::OK, u"Information"_s);
        page()->OpenTreeFile();
        QVERIFY(prompts()->allUsed());

        click(u"Index.HTM"_s);
        page()->OpenTreeFile();
        Form1 *doc = ActiveDocument();
        QVERIFY(doc);
        QCOMPARE(doc->Caption(), m_folder + u"/Index.HTM"_s);
        // WorkDir becomes the opened file's folder, with a trailing slash.
        QCOMPARE(state().WorkDir, m_folder + u'/');
        QCOMPARE(Services::settings().get(u"Recent Files"_s, u"RecentFile1"_s, QString()), m_folder + u"/Index.HTM"_s);
        // The link tree shows the document at once as the first child of its root; its links are
        // filled in afterwards.
        QTreeWidgetItem *root = sidePanel()->linkPage->Tree->topLevelItem(0);
        QCOMPARE(root->child(0)->text(0), u"Index.HTM"_s);
        // Its links are read beside the window's work.
        QTRY_VERIFY_WITH_TIMEOUT(!sidePanel()->linkPage->isBuilding(), 30000);
        root = sidePanel()->linkPage->Tree->topLevelItem(0);
        QCOMPARE(root->child(0)->child(0)->text(0), u"page.html"_s);

        // Opening the same file again is refused with a prompt and still leaves one document.
        prompts()->expect(u"som du försökte öppna är redan öppnat!"_s, Answer::OK);
        page()->OpenTreeFile();
        QVERIFY(prompts()->allUsed());
        QCOMPARE(DocumentsInBandOrder().size(), 1);
    }

    void previewByType()
    {
        // A page: its first 29000 characters in the preview window.
        click(u"page.html"_s);
        QString title, shown;
        // The modal driver records the dialog's title and text, then rejects it.
        m_fx->env.modal->driver = [&](QDialog *d) {
            title = d->windowTitle();
            if (auto *t = d->findChild<QPlainTextEdit *>(u"Text1"_s))
                shown = t->toPlainText();
            d->reject();
        };
        page()->GranskaTreeFile();
        // The caption says max 29 Kb, and exactly 29000 of the 40000 characters are shown.
        QCOMPARE(title, u"Visar max 29 Kb av "_s + m_folder + u"/page.html"_s);
        QCOMPARE(shown, QString(29000, u'x'));

        // A film goes to the desktop's player.
        click(u"clip.avi"_s);
        page()->GranskaTreeFile();
        // The film is opened through the launcher's open; nothing goes through its calls list.
        QCOMPARE(m_fx->env.launcher->opened, QList<QUrl>{QUrl::fromLocalFile(m_folder + u"/clip.avi"_s)});
        QVERIFY(m_fx->env.launcher->calls.isEmpty());
        // No player on the desktop: said once its opener has ended, not before.
        m_fx->env.launcher->openResult = false;
        page()->GranskaTreeFile();
        prompts()->expect(u"Det finns inget program som kan spela upp filen "_s + m_folder + u"/clip.avi!"_s,
                          Answer::OK, u"Kan ej spela upp fil"_s);
        m_fx->env.launcher->endOpens();
        // Put back so later opens succeed.
        m_fx->env.launcher->openResult = true;
        QVERIFY(prompts()->allUsed());

        // A wave sound plays, or is refused without a sound device.
        click(u"song.wav"_s);
        page()->GranskaTreeFile();
        // A wave file goes to the sound service, which records the path.
        QCOMPARE(m_fx->env.sound->played, QStringList{m_folder + u"/song.wav"_s});
        // Without a sound device the same call shows a refusal instead.
        m_fx->env.sound->device = false;
        prompts()->expect(u"Du kan inte lyssna på denna ljudfil tyvärr!"_s, Answer::OK, u"Ljudkort saknas"_s);
        page()->GranskaTreeFile();

        click(u"noise.au"_s);
        prompts()->expect(u"Tyvärr så stöder inte programmet ljudfiler av typen .au ännu..."_s, Answer::OK,
                          u"Kan ej spela upp ljudfil"_s);
        page()->GranskaTreeFile();

        click(u"trasig.gif"_s);
        // A picture that cannot be read gives an error prompt naming its path.
        prompts()->expect(u"Kunde ej läsa in filen "_s + m_folder + u"/trasig.gif!"_s, Answer::OK, u"Fel uppstod"_s);
        page()->GranskaTreeFile();
        QVERIFY(prompts()->allUsed());

        click(u"photo.jpg"_s);
        page()->GranskaTreeFile();
        QWidget *preview = shownPicturePreview();
        QVERIFY(preview);
        // The caption gives the pixel size and the file's byte count.
        QCOMPARE(preview->windowTitle(),
                 u"Pixels 7 x 5, %1 bytes"_s.arg(QFileInfo(m_folder + u"/photo.jpg"_s).size()));
        preview->close();

        // Nothing clicked: nothing happens.
        click(u"AVI-FILM"_s);
        page()->GranskaTreeFile();
        // Still the two opens of clip.avi: the group click launched nothing.
        QCOMPARE(m_fx->env.launcher->opened.size(), 2);
    }

    // A picture larger than the screen is decoded reduced to fit it, while
    // the caption still gives the picture's own size.
    void largePicturePreviewIsScaled()
    {
        // 4000 x 3000 pixels, larger than the screen the test expects.
        QVERIFY(QImage(4000, 3000, QImage::Format_RGB32).save(m_folder + u"/stor.jpg"_s, "JPG"));
        QVERIFY(page()->setFolder(m_folder));
        click(u"stor.jpg"_s);
        page()->GranskaTreeFile();
        QWidget *preview = shownPicturePreview();
        QVERIFY(preview);
        QCOMPARE(preview->windowTitle(),
                 u"Pixels 4000 x 3000, %1 bytes"_s.arg(QFileInfo(m_folder + u"/stor.jpg"_s).size()));
        QLabel *label = preview->findChild<QLabel *>();
        QVERIFY(label);
        const QSize shown = label->pixmap().size();
        // The available size of the screen the preview is on.
        const QSize screen = preview->screen()->availableSize();
        QVERIFY2(shown.width() <= screen.width() && shown.height() <= screen.height(),
                 qPrintable(u"%1 x %2"_s.arg(shown.width()).arg(shown.height())));
        // A shown size of zero would pass the bounds check above, so a positive width is checked
        // too.
        QVERIFY(shown.width() > 0);
        preview->close();
    }

    // A picture's size, width first, as a browser shows the picture: a
    // camera's portrait stored 400 x 300 on its side is 300 x 400.
    void propertiesShowTheFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("orientation");   // 0: a picture without one
        // orientation is the value written into kamera.jpg; 0 rows use photo.jpg as written in
        // init.
        QTest::addColumn<QString>("size");
        QTest::newRow("photo") << u"photo.jpg"_s << 0 << u"7 x 5"_s;
        // Orientation 6 turns the stored 400 x 300 on its side, so 300 x 400; orientation 3 turns
        // it half round and keeps 400 x 300.
        QTest::newRow("portrait on its side") << u"kamera.jpg"_s << 6 << u"300 x 400"_s;
        QTest::newRow("upside down") << u"kamera.jpg"_s << 3 << u"400 x 300"_s;
    }
    void propertiesShowTheFile()
    {
        QFETCH(QString, name);
        QFETCH(int, orientation);
        QFETCH(QString, size);
        // Rows with an orientation write kamera.jpg and refill the tree so it can be clicked.
        if (orientation) {
            write(m_folder + u'/' + name, TestPictures::jpegWithOrientation(400, 300, orientation));
            QVERIFY(page()->setFolder(m_folder));
        }
        // With nothing selected no dialog is shown.
        page()->ShowFileProperties();
        QVERIFY(m_fx->env.modal->shown.isEmpty());
        click(name);
        QStringList texts;
        m_fx->env.modal->driver = [&](QDialog *d) {
            for (QLabel *l : d->findChildren<QLabel *>())
                texts << l->text();
            d->reject();
        };
        page()->ShowFileProperties();
        // The dialog's title names the file.
        QCOMPARE(m_fx->env.modal->shown, QStringList{u"Egenskaper för "_s + name});
        QVERIFY(texts.contains(u"JPG-BILDER"_s));
        QVERIFY2(texts.contains(size + u" pixels"_s), qPrintable(texts.join(u" | "_s)));
        QVERIFY(texts.contains(m_folder));

        // The preview's caption says the same.
        m_fx->env.modal->driver = nullptr;
        page()->GranskaTreeFile();
        QWidget *preview = shownPicturePreview();
        QVERIFY(preview);
        QCOMPARE(preview->windowTitle(),
                 u"Pixels %1, %2 bytes"_s.arg(size).arg(QFileInfo(m_folder + u'/' + name).size()));
        preview->close();
    }

    void clickablePictureGoesToTheLinkDialog()
    {
        click(u"page.html"_s);
        // Command35 refuses anything that is not a picture.
        prompts()->expect(u"Denna funktion fungerar bara med bilder..."_s, Answer::OK, u"Viktigt"_s);
        page()->Command35_Click();
        QVERIFY(prompts()->allUsed());

        // A picture whose name on disk is not in lower case: the copy and the
        // measuring find it, the picture is named as it is spelt on disk and
        // the typed address keeps the case it was typed in.
        write(m_folder + u"/Knapp.GIF"_s, OnePixelGif);
        QVERIFY(page()->setFolder(m_folder));
        Form1 *doc = newDocument();
        QVERIFY(doc);
        doc->Text1->clear();
        const QString work = m_fx->env.root() + u"/arbete/"_s;
        QVERIFY(QDir().mkpath(work));
        state().WorkDir = work;
        Prefs::AutoCopyYes.set(QStringLiteral("1"));
        click(u"Knapp.GIF"_s);
        QVERIFY(page()->Command35->isEnabled());
        // Starts at None, so the check below proves the dialog was given a request.
        UrlBox::Request request = UrlBox::Request::None;
        // Starts true, so the check below proves Frame1 was disabled.
        bool options = true;
        m_fx->env.modal->driver = [&](QDialog *d) {
            auto *u = qobject_cast<UrlBox *>(d);
            QVERIFY(u);
            request = u->request();
            options = u->Frame1->isEnabled();
            // The address is typed in mixed case and must reach the document unchanged.
            u->Url->setText(u"Sidor/Start.HTM"_s);
            u->Command3D4->click();
        };
        page()->Command35->click();
        // The dialog is opened for the tree's file, with Frame1 disabled.
        QVERIFY(request == UrlBox::Request::TreeFile);
        QVERIFY(!options);
        // The typed address kept as typed, the picture named as on disk, and its 1 x 1 size
        // measured from the file.
        const QString link = uR"(<A HREF="Sidor/Start.HTM"><IMG SRC="Knapp.GIF" BORDER="0" WIDTH=1 HEIGHT=1></A>)"_s;
        QCOMPARE(doc->Text1->text(), link);
        // The picture was copied into the work folder under its name on disk.
        QVERIFY(QFileInfo::exists(work + u"Knapp.GIF"_s));
        // The dialog is no longer loaded once it has finished.
        QVERIFY(!UrlBox::isLoaded());

        // Closed without an address, the link dialog leaves the document as it was.
        m_fx->env.modal->driver = [](QDialog *d) { d->close(); };
        page()->Command35->click();
        QCOMPARE(doc->Text1->text(), link);
        QVERIFY(!UrlBox::isLoaded());
    }

    void albumOpensOnThePagesFolder()
    {
        // The page's folder, not the working folder.
        state().WorkDir = m_fx->env.root() + u'/';
        QVERIFY(page()->setFolder(m_folder + u"/tom"_s));
        page()->Command32->click();
        // The command leaves 1 in state().DialogAnswer.
        QCOMPARE(state().DialogAnswer, 1);
        Thumbnails *album = Thumbnails::existing();
        QVERIFY(album);
        QVERIFY(album->isVisible());
        // The album opens on the page's folder, with a trailing slash added.
        QCOMPARE(album->albumFolder(), page()->folder() + u'/');
        QVERIFY(album->albumFolder().endsWith(u"/filer/tom/"_s));
        // Waits up to 20 s until the album has nothing left pending.
        QTRY_COMPARE_WITH_TIMEOUT(album->pendingCount(), 0, 20000);
        // Destroys the album instance so no later test finds it.
        Thumbnails::destroyInstance();
    }
};

// Creates the application object the widgets need and runs each private slot as a test, with init
// before and cleanup after each one.
QTEST_MAIN(TestFilePage)
#include "tst_FilePage.moc"
