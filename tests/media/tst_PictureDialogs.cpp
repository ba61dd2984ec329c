/*
 * Works the picture windows the way a user does and checks the tags written, colour masks,
 * prompts, files copied and launcher calls. The windows are Fotolista, GetPicture, FileSelectBox,
 * Thumbnails and GranskaBild, reached through buttons, lists and commands that MarkedText::run
 * dispatches. initTestCase writes a set of test files into a temporary folder once; init points
 * WorkDir there, turns automatic copying off and opens a fresh document. The modal driver and
 * mediaHooks stand in for the user and for other windows. cleanup clears all of them and destroys
 * each window singleton, so nothing carries into the next case.
 */
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QImageReader>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>

#include "commands/BarCommands.h"
#include "core/base/Dispatcher.h"
#include "core/base/AppState.h"
#include "core/base/Preferences.h"
#include "core/pickers/FolderBrowser.h"
#include "core/pickers/Pickers.h"
#include "core/settings/GlobSetup.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "media/FileSelectBox.h"
#include "media/Fotolista.h"
#include "media/GetPicture.h"
#include "media/GranskaBild.h"
#include "media/PictureCommands.h"
#include "media/MediaHooks.h"
#include "core/base/PictureSize.h"
#include "media/Thumbnails.h"
#include "media/ViewMedia.h"
#include "platform/AppPaths.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"
#include "support/DocumentCase.h"
#include "support/MarkedText.h"
#include "support/TestPictures.h"
#include "support/BrowserReading.h"

using namespace Qt::StringLiterals;

namespace {

// Taken from MarkedText, so the ColorText setting written in init and the masks compared here
// always agree.
constexpr int TextColor = MarkedText::TextColor;

// Builds a run of n copies of c for spelling expected masks; for example, fill(u'I', 3) is "III".
QString fill(QChar c, qsizetype n)
{
    return QString(n, c);
}

} // namespace

// The picture windows as a user works them: the picture dialog, the picker,
// the multi-insert dialog, the photo album and the picture tools.
class TstPictureDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // The picture dialog.
    void gifToolInsertsThePicture();
    void jpgToolCaptionAndFolder();
    void pictureListHasRoomForNames();
    void pictureOverAnotherOfThatName_data();
    void pictureOverAnotherOfThatName();
    void twoPicturesOfOneNameInOnePage_data();
    void twoPicturesOfOneNameInOnePage();
    void insertWithoutFileIsRefused();
    void insertKeepsTheSelectionInFront();
    void enterInsertsTheRowWithTheFocus();
    void tagsByOption_data();
    void tagsByOption();
    void previewOfANonPicture();
    void deliveryIntoATableCell();
    void deliveryIntoTheCodeWizard();
    void pictureButton();
    void closingEndsThePictureButtonRequest();
    void backgroundThroughTheDialog();
    void searchColorLine_data();
    void searchColorLine();
    void editor_data();
    void editor();
    void mapEditorGetsThePicture();
    void startsInTheFolderSavedInto();

    // The picker and the picture tools.
    void pickerOk();
    void pickerClosedGivesNothing();
    void pickerSizeInKilobytes();
    void pickerFavouriteIsWhereToLook();
    void backgroundTool_data();
    void backgroundTool();
    void backgroundToolCancelled();
    void clickablePicture();
    void overviewRefusesAnUnsavedDocument();

    // The multi-insert dialog.
    void multiPictures();
    void multiCopyFollowsAutomaticCopying_data();
    void multiCopyFollowsAutomaticCopying();
    void multiLinks();
    void multiLinksThenPictures();
    void multiNothingMarked();
    void multiMarkAll();

    // The photo album.
    void albumPages();
    void albumDamagedPictureLeavesItsSlot();
    void albumInfoAndInsert();
    void albumInsertWithoutSelection();
    void albumShowsATurnedPhotoAsBrowsersDo();
    void albumFilters();
    void albumNamesHaveRoomForTheirLetters();
    void albumFullViewTakesTheKeys();

    // The preview window.
    void previewWindow();
    void pictureBeyondQtsDecodingLimit();
    void unreadableLocationIsReported();
    void pictureTooBigForAnyView();
    void previewOfATinyPictureKeepsItsCloseButton();

private:
    Form1 *doc() const { return m_form; }
    RichEdit *ed() const { return m_form->Text1; }
    // The folder filled in initTestCase; pic() joins a file name onto it.
    QString pictures() const { return m_pics.path(); }
    QString pic(const QString &name) const { return m_pics.filePath(name); }
    // Defined below; returns the Fotolista left open by the "GIF-bild" command, or null.
    Fotolista *openGif();
    void waitForAlbum(Thumbnails *t);

    DocumentCase m_doc;
    FakePrompts *m_prompts = nullptr;
    Form1 *m_form = nullptr;
    // Lives as long as the test object, so the files written in initTestCase last the whole run.
    QTemporaryDir m_pics;
    // An empty folder some cases use as the working folder or as the target of a save.
    QTemporaryDir m_work;
};

void TstPictureDialogs::initTestCase()
{
    // The default locale is Swedish for the whole run, set before any window is created.
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    m_doc.start();
    registerPictureCommands();
    QVERIFY(m_pics.isValid() && m_work.isValid());
    // Three GIFs of known pixel sizes; the albums and dialogs expect the sizes 120 x 80 and 75 x
    // 40 written here.
    QVERIFY(TestPictures::writeGif(pic(u"sol.gif"_s), 120, 80));
    QVERIFY(TestPictures::writeGif(pic(u"Moln.GIF"_s), 75, 40));
    // previewWindow expects this one to play as an animation.
    QVERIFY(TestPictures::writeGif(pic(u"snurra.gif"_s), 30, 20, 3));
    QVERIFY(TestPictures::writeJpeg(pic(u"foto.jpg"_s), 200, 100));
    // The bytes start like a GIF but are no picture, so the decode-failure paths are reached.
    QVERIFY(TestPictures::writeBytes(pic(u"trasig.gif"_s), "GIF89a inte alls en bild"));
    // sida.htm is the one non-picture file, used by the link cases; with "*.*" the folder holds
    // six files.
    QVERIFY(TestPictures::writeBytes(pic(u"sida.htm"_s), "<HTML></HTML>\r\n"));
}

void TstPictureDialogs::cleanupTestCase()
{
    m_doc.stop();
}

void TstPictureDialogs::init()
{
    m_prompts = m_doc.freshState();
    // An empty PhotoEdit leaves the picture editor to the desktop, unless an editor row sets it.
    Services::settings().set(u"Default"_s, u"ColorText"_s, QString::number(TextColor));
    Services::settings().set(u"Default"_s, u"PhotoEdit"_s, QString());
    // Dialogs that start in WorkDir open on the picture folder.
    state().WorkDir = pictures() + u'/';
    Prefs::AutoCopyYes.set(QStringLiteral("0"));
    // The fake launcher's records are cleared, so editor() counts only the calls its own row
    // makes.
    m_doc.env()->launcher->calls.clear();
    m_doc.env()->launcher->opened.clear();
    m_form = m_doc.freshDocument();
    QVERIFY(m_form);
}

void TstPictureDialogs::cleanup()
{
    // The drivers and hooks capture a case's locals by reference, and those locals no longer exist
    // once the case returns, so all of them are reset first.
    m_doc.env()->modal->driver = nullptr;
    // Back to no answers: a test installs those it watches.
    MediaHooks &hooks = mediaHooks();
    hooks.askPictureButtonAddress = nullptr;
    hooks.showMapEditor = nullptr;
    hooks.tableWaitsForCell = nullptr;
    hooks.writeTableCell = nullptr;
    hooks.writeCodeWizardCell = nullptr;
    // Each window singleton is destroyed, so the next case builds a new one with its default
    // options.
    Fotolista::destroyInstance();
    GetPicture::destroyInstance();
    FileSelectBox::destroyInstance();
    Thumbnails::destroyInstance();
    GranskaBild::destroyInstance();
    GlobSetup::destroyInstance();
    m_doc.closeDocuments();
    // Fails the case and lists each expected prompt that never appeared, joined with '|'.
    QVERIFY2(m_prompts->allUsed(), qPrintable(m_prompts->pending().join(u'|')));
}

Fotolista *TstPictureDialogs::openGif()
{
    // Runs the command as the menu would; callers check the result or use it directly.
    MarkedText::run(u"GIF-bild"_s);
    Fotolista *f = Fotolista::existing();
    return f;
}

// ---------------------------------------------------------------------------
// The picture dialog

void TstPictureDialogs::gifToolInsertsThePicture()
{
    // MarkedText puts the caret at '|', here between <P> and </P>.
    MarkedText::setUp(ed(), u"<P>|</P>"_s);
    Fotolista *f = openGif();
    QVERIFY(f);
    QVERIFY(f->isVisible());
    QCOMPARE(f->windowTitle(), u"Infoga GIF-bild"_s);
    // The dialog starts in WorkDir, which init points at the picture folder.
    QVERIFY(FolderBrowser::sameFolder(f->Dir1->folder(), pictures()));
    // The GIF pattern lists the four .gif files, Moln.GIF included despite its upper-case
    // extension; foto.jpg and sida.htm are left out.
    QCOMPARE(f->Dir1->files(), QStringList({u"Moln.GIF"_s, u"snurra.gif"_s, u"sol.gif"_s, u"trasig.gif"_s}));

    QVERIFY(f->Dir1->selectFile(u"sol.gif"_s));
    const qint64 bytes = QFileInfo(pic(u"sol.gif"_s)).size();
    // The caption gives the pixel size and the byte count. The byte count is read from the file,
    // so the check does not depend on how the GIF was encoded.
    QCOMPARE(f->windowTitle(), u"Storlek i pixels: 120 x 80, "_s + QString::number(bytes) + u" bytes"_s);
    QCOMPARE(f->previewSize(), std::optional<QSize>(QSize(120, 80)));
    // The shared result variables are left alone.
    QVERIFY(state().ChosenPath.isEmpty());
    QVERIFY(state().ChosenFile.isEmpty());

    // Command3D3 inserts in each window here.
    f->Command3D3->click();
    const QString tag = uR"(<IMG SRC="sol.gif" ALT="sol.gif" WIDTH=120 HEIGHT=80>)"_s;
    QCOMPARE(MarkedText::marked(ed()), u"<P>"_s + tag + u"|</P>"_s);
    // The three characters of <P> are in the text colour, the whole IMG tag including its brackets
    // is 'I', and the four characters of </P> are in the text colour again.
    QCOMPARE(colourMask(ed(), TextColor), u"..."_s + fill(u'I', tag.size()) + u"...."_s);
    // Inserting unloads the dialog.
    QVERIFY(!Fotolista::isLoaded());
}

// At the window's own size the picture list is as wide as the folder tree
// beside it, and an ordinary picture name shows whole, however long the
// place in the drive box above the tree.
void TstPictureDialogs::pictureListHasRoomForNames()
{
    Fotolista *f = openGif();
    QVERIFY(f);
    FolderBrowser *b = f->Dir1;
    // An 81-character location is made current in the drive box above the tree.
    const QString longPlace = u"/home/"_s + QString(60, u'x') + u" (hemkatalogen)"_s;
    b->locationList->addItem(longPlace);
    b->locationList->setCurrentIndex(b->locationList->count() - 1);
    f->resize(860, 640);
    f->Dir1->updateGeometry();
    // Lets the resize and the geometry update take effect before any widths are read.
    QCoreApplication::processEvents();
    // The picture list may be at most 2 pixels narrower than the folder tree.
    QVERIFY2(b->fileList->width() >= b->folderTree->width() - 2,
             qPrintable(u"Bilder: %1 px, Kataloger: %2 px"_s.arg(b->fileList->width()).arg(b->folderTree->width())));
    const QString name = u"sommarbild-2026-1.gif"_s;
    // The name needs its full text width plus 24 pixels inside the list's viewport.
    QVERIFY(b->fileList->viewport()->width() >= b->fileList->fontMetrics().horizontalAdvance(name) + 24);
}

void TstPictureDialogs::pictureOverAnotherOfThatName_data()
{
    QTest::addColumn<QString>("window");   // "Infoga bild" or "Flera bilder"
    QTest::addColumn<QString>("there");    // what the working folder holds under the name
    QTest::addColumn<int>("answer");       // 0: nothing is asked
    QTest::addColumn<bool>("copied");      // the tag names a copy beside the page
    QTest::newRow("Nej keeps both") << "bild" << "other" << int(Answer::No) << false;
    QTest::newRow("question closed") << "bild" << "other" << int(Answer::Cancel) << false;
    QTest::newRow("Ja replaces") << "bild" << "other" << int(Answer::Yes) << true;
    // A folder named sol.gif in the site blocks the copy: nothing is asked, and the tag names the
    // picture where it lies.
    QTest::newRow("copy impossible: a folder of that name") << "bild" << "folder" << 0 << false;
    // Identical bytes are already there: nothing is asked, and the tag names the file beside the
    // page.
    QTest::newRow("same bytes already there") << "bild" << "same" << 0 << true;
    QTest::newRow("several pictures, Nej") << "flera" << "other" << int(Answer::No) << false;
    QTest::newRow("several pictures, Ja") << "flera" << "other" << int(Answer::Yes) << true;
}

// The site's own picture of that name is another picture: replacing it is
// asked, and the picture the page shows is the one chosen whatever the
// answer: the copy beside the page, or the picture where it lies.
void TstPictureDialogs::pictureOverAnotherOfThatName()
{
    QFETCH(QString, window);
    QFETCH(QString, there);
    QFETCH(int, answer);
    QFETCH(bool, copied);
    // A file that cannot be opened reads as a marker no picture's bytes can equal, so a missing
    // file fails the comparisons.
    const auto readAll = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<oläsbar>");
    };
    QTemporaryDir site;
    QVERIFY(site.isValid());
    // Two different GIFs: the site's own is 10 x 10, and the chosen one is 120 x 80, the same size
    // sol.gif had from initTestCase.
    const QByteArray own = TestPictures::gifBytes(10, 10);
    const QByteArray chosen = TestPictures::gifBytes(120, 80);
    if (there == u"folder"_s)
        QVERIFY(QDir().mkpath(site.filePath(u"sol.gif"_s)));
    else
        QVERIFY(TestPictures::writeBytes(site.filePath(u"sol.gif"_s), there == u"same"_s ? chosen : own));
    // The picture folder's sol.gif is rewritten with the chosen bytes, so the comparisons below
    // know exactly what it holds.
    QVERIFY(TestPictures::writeBytes(pic(u"sol.gif"_s), chosen));
    // With copying on, an insert copies into this site folder.
    state().WorkDir = site.path() + u'/';
    Prefs::AutoCopyYes.set(QStringLiteral("1"));
    MarkedText::setUp(ed(), u"|"_s);
    // answer 0 means no prompt is expected; otherwise the overwrite question must appear and get
    // that answer.
    if (answer)
        m_prompts->expect(u"finns redan en annan fil med namnet sol.gif"_s, answer, u"Kopiera fil till arbetskatalog"_s);
    if (window == u"bild"_s) {
        Fotolista *f = openGif();
        QVERIFY(f);
        QVERIFY(f->Dir1->setFolder(pictures()));
        QVERIFY(f->Dir1->selectFile(u"sol.gif"_s));
        f->Command3D3->click();
    } else {
        MarkedText::run(u"Flera bilder"_s);
        FileSelectBox *b = FileSelectBox::existing();
        QVERIFY(b);
        // Check3 starts ticked because AutoCopyYes is "1".
        QVERIFY(b->Check3->isChecked());
        QVERIFY(b->Dir1->setFolder(pictures()));
        b->markFiles({u"sol.gif"_s});
        b->Command3D3->click();
    }
    QVERIFY(m_prompts->allUsed());
    // When it is asked, the question's default button is No.
    if (answer)
        QCOMPARE(m_prompts->shown.last().defaultButton, int(Answer::No));
    else
        QVERIFY(m_prompts->shown.isEmpty());
    // The document is read as a browser reads it: its first start tag must be img.
    const std::optional<BrowserReading::StartTag> tag = BrowserReading::readStartTag(ed()->text());
    QVERIFY(tag);
    QCOMPARE(tag->name, u"img"_s);
    const QString src = tag->value(u"src"_s);
    // The bare name means the copy beside the page; any other address leads to the picture where
    // it lies.
    QCOMPARE(src == u"sol.gif"_s, copied);
    // Either way, the address resolved from the site folder leads to the chosen bytes.
    QCOMPARE(readAll(BrowserReading::resolvedFile(src, site.path() + u'/')), chosen);
    QVERIFY(ed()->text().contains(u"WIDTH=120 HEIGHT=80"_s));
    // The site's own file is replaced only when the answer is Yes.
    if (there == u"other"_s)
        QCOMPARE(readAll(site.filePath(u"sol.gif"_s)), answer == Answer::Yes ? chosen : own);
    // The picture chosen from is never changed.
    QCOMPARE(readAll(pic(u"sol.gif"_s)), chosen);
}

void TstPictureDialogs::twoPicturesOfOneNameInOnePage_data()
{
    QTest::addColumn<QString>("first");    // the window each picture is inserted by: "bild" or "flera"
    QTest::addColumn<QString>("second");
    QTest::newRow("Infoga bild twice") << "bild" << "bild";
    QTest::newRow("Flera bilder twice") << "flera" << "flera";
    QTest::newRow("Infoga bild, then Flera bilder") << "bild" << "flera";
}

// Two different pictures of one name from two folders, inserted into one new
// page with copying on: the first is copied beside the page, the second is
// named where it lies. Nothing is asked and the copy made for the page is
// never replaced, so each tag shows its own picture.
void TstPictureDialogs::twoPicturesOfOneNameInOnePage()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    const auto readAll = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<oläsbar>");
    };
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString site = root.filePath(u"nya sidor"_s) + u'/';
    const QString summer = root.filePath(u"sommar"_s);
    const QString winter = root.filePath(u"vinter"_s);
    QVERIFY(QDir().mkpath(site) && QDir().mkpath(summer) && QDir().mkpath(winter));
    // Different sizes, 120 x 80 and 30 x 20, so the WIDTH and HEIGHT written tell the two pictures
    // apart.
    const QByteArray summerBytes = TestPictures::gifBytes(120, 80);
    const QByteArray winterBytes = TestPictures::gifBytes(30, 20);
    QVERIFY(TestPictures::writeBytes(summer + u"/bild.gif"_s, summerBytes));
    QVERIFY(TestPictures::writeBytes(winter + u"/bild.gif"_s, winterBytes));
    state().WorkDir = site;
    Prefs::AutoCopyYes.set(QStringLiteral("1"));
    MarkedText::setUp(ed(), u"|"_s);
    // Inserts bild.gif from the given folder through the named window.
    const auto insert = [&](const QString &window, const QString &folder) {
        if (window == u"bild"_s) {
            Fotolista *f = openGif();
            QVERIFY(f);
            QVERIFY(f->Dir1->setFolder(folder));
            QVERIFY(f->Dir1->selectFile(u"bild.gif"_s));
            f->Command3D3->click();
        } else {
            MarkedText::run(u"Flera bilder"_s);
            FileSelectBox *b = FileSelectBox::existing();
            QVERIFY(b);
            QVERIFY(b->Check3->isChecked());
            QVERIFY(b->Dir1->setFolder(folder));
            b->markFiles({u"bild.gif"_s});
            b->Command3D3->click();
        }
    };
    insert(first, summer);
    insert(second, winter);
    // Neither insert asks anything, because the second is not copied over the first.
    QVERIFY(m_prompts->shown.isEmpty());
    const QList<BrowserReading::StartTag> tags = BrowserReading::readStartTags(ed()->text());
    QCOMPARE(tags.size(), 2);
    // The first insert was copied, so its tag names the bare file.
    QCOMPARE(tags.at(0).value(u"src"_s), u"bild.gif"_s);
    QCOMPARE(readAll(BrowserReading::resolvedFile(tags.at(0).value(u"src"_s), site)), summerBytes);
    // The second tag's address resolves to the winter picture where it lies, not to the copy.
    QCOMPARE(readAll(BrowserReading::resolvedFile(tags.at(1).value(u"src"_s), site)), winterBytes);
    QCOMPARE(readAll(site + u"bild.gif"_s), summerBytes);
    // The site folder holds only the one copy, counting hidden files too.
    QCOMPARE(QDir(site).entryList(QDir::Files | QDir::Hidden), QStringList{u"bild.gif"_s});
    // The sizes written are each picture's own.
    QVERIFY(ed()->text().contains(u"WIDTH=120 HEIGHT=80"_s));
    QVERIFY(ed()->text().contains(u"WIDTH=30 HEIGHT=20"_s));
}

void TstPictureDialogs::jpgToolCaptionAndFolder()
{
    // An empty folder, so the dialog's folder can be told apart from the picture folder.
    state().WorkDir = m_work.path() + u'/';
    MarkedText::run(u"JPG-bild"_s);
    Fotolista *f = Fotolista::existing();
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), u"Infoga JPG-bild"_s);
    QVERIFY(FolderBrowser::sameFolder(f->Dir1->folder(), m_work.path()));
    // The JPG command sets its own pattern and caption.
    QCOMPARE(f->Dir1->pattern(), u"*.jpg"_s);
    // A pattern of both keeps the caption it has.
    f->setWindowTitle(u"Infoga bild"_s);
    // Setting a pattern of both types keeps the caption the case set by hand.
    f->setPattern(u"*.jpg;*.gif"_s);
    QCOMPARE(f->windowTitle(), u"Infoga bild"_s);
}

void TstPictureDialogs::insertWithoutFileIsRefused()
{
    MarkedText::setUp(ed(), u"abc|"_s);
    Fotolista *f = openGif();
    // With no file selected, Command3D3 shows this prompt, writes nothing and keeps the dialog
    // loaded.
    m_prompts->expect(u"Markera en fil först..."_s, Answer::OK, u"Fil saknas"_s);
    f->Command3D3->click();
    QCOMPARE(MarkedText::marked(ed()), u"abc|"_s);
    QVERIFY(Fotolista::isLoaded());
    // The same for the editor and the image map.
    m_prompts->expect(u"Markera en fil först..."_s, Answer::OK, u"Fil saknas"_s);
    // Command3D1 refuses the same way.
    f->Command3D1->click();
    m_prompts->expect(u"Markera en fil först..."_s, Answer::OK, u"Fil saknas"_s);
    // SSCommand1 refuses the same way.
    f->SSCommand1->click();
    // No program was started by any of the refused buttons.
    QVERIFY(m_doc.env()->launcher->calls.isEmpty());
}

void TstPictureDialogs::insertKeepsTheSelectionInFront()
{
    // The brackets select "Se här:"; the tag is written after the selection, and the caret ends
    // after the tag.
    MarkedText::setUp(ed(), u"[Se här:] slut"_s);
    Fotolista *f = openGif();
    // With ChangeSize off, BORDER="0" is written instead of WIDTH and HEIGHT.
    f->ChangeSize->setChecked(false);
    QVERIFY(f->Dir1->selectFile(u"Moln.GIF"_s));
    f->Command3D3->click();
    // The file name keeps its case.
    const QString tag = uR"(<IMG SRC="Moln.GIF" ALT="Moln.GIF" BORDER="0">)"_s;
    QCOMPARE(MarkedText::marked(ed()), u"Se här:"_s + tag + u"| slut"_s);
    // The 7 characters of "Se här:" are in the text colour, the tag is 'I', and " slut" adds 5
    // more characters in the text colour.
    QCOMPARE(colourMask(ed(), TextColor), fill(u'.', 7) + fill(u'I', tag.size()) + fill(u'.', 5));
}

// Enter in the file list answers the row with the focus, also when Ctrl
// and a click took its selection away and the focus moved on without
// selecting: that picture is written, with its own size.
void TstPictureDialogs::enterInsertsTheRowWithTheFocus()
{
    MarkedText::setUp(ed(), u"|"_s);
    Fotolista *f = openGif();
    f->Dir1->setFolder(FolderBrowser::canonicalFolder(pictures()));
    f->ChangeSize->setChecked(true);
    f->activateWindow();
    // The dialog must be the active window before the mouse clicks and the key click go to its
    // list.
    QVERIFY(QTest::qWaitForWindowActive(f));
    QListWidget *list = f->Dir1->fileList;
    list->setFocus();
    const QList<QListWidgetItem *> moln = list->findItems(u"Moln.GIF"_s, Qt::MatchExactly);
    const QList<QListWidgetItem *> sol = list->findItems(u"sol.gif"_s, Qt::MatchExactly);
    QVERIFY(!moln.isEmpty() && !sol.isEmpty());
    const QPoint molnAt = list->visualItemRect(moln.first()).center();
    // The click selects Moln.GIF, and the Ctrl-click on the same row deselects it while leaving it
    // current.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, molnAt);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, molnAt);
    QVERIFY(list->selectedItems().isEmpty());
    QCOMPARE(list->currentItem(), moln.first());
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(m_prompts->shown.isEmpty());
    // ChangeSize is ticked, so the row's own size, 75 x 40, is written.
    QCOMPARE(ed()->text(), uR"(<IMG SRC="Moln.GIF" ALT="Moln.GIF" WIDTH=75 HEIGHT=40>)"_s);

    // The focus moved on to another row without selecting it.
    ed()->setText(QString());
    f = openGif();
    f->Dir1->setFolder(FolderBrowser::canonicalFolder(pictures()));
    f->ChangeSize->setChecked(true);
    list = f->Dir1->fileList;
    QVERIFY(f->Dir1->selectFile(u"Moln.GIF"_s));
    // NoUpdate moves the current row to sol.gif and leaves the selection on Moln.GIF.
    list->setCurrentItem(list->findItems(u"sol.gif"_s, Qt::MatchExactly).first(), QItemSelectionModel::NoUpdate);
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(m_prompts->shown.isEmpty());
    // Enter writes the current row, sol.gif, not the selected Moln.GIF.
    QCOMPARE(ed()->text(), uR"(<IMG SRC="sol.gif" ALT="sol.gif" WIDTH=120 HEIGHT=80>)"_s);
}

void TstPictureDialogs::tagsByOption_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<bool>("sized");
    QTest::addColumn<bool>("withPath");
    QTest::addColumn<QString>("expected");
    // The full-path row expects "//" before the canonical picture folder.
    const QString full = u"//"_s + FolderBrowser::canonicalFolder(pictures()) + u"/sol.gif"_s;
    QTest::newRow("sized") << QString() << true << false << uR"(<IMG SRC="sol.gif" ALT="sol.gif" WIDTH=120 HEIGHT=80>)"_s;
    QTest::newRow("sized right") << u"AlignRight"_s << true << false
                                 << uR"(<IMG SRC="sol.gif" ALT="sol.gif" ALIGN=RIGHT WIDTH=120 HEIGHT=80>)"_s;
    // Alignment is written as an ALIGN attribute before BORDER.
    QTest::newRow("plain left") << u"AlignLeft"_s << false << false
                                << uR"(<IMG SRC="sol.gif" ALT="sol.gif" ALIGN=LEFT BORDER="0">)"_s;
    // Centre wraps the tag in CENTER instead of writing an ALIGN attribute.
    QTest::newRow("plain centred") << u"AlignCenter"_s << false << false
                                   << uR"(<CENTER><IMG SRC="sol.gif" ALT="sol.gif" BORDER="0"></CENTER>)"_s;
    // Option3D1 clears the alignment, so no ALIGN is written.
    QTest::newRow("reset alignment") << u"Option3D1"_s << false << false
                                     << uR"(<IMG SRC="sol.gif" ALT="sol.gif" BORDER="0">)"_s;
    QTest::newRow("full path") << QString() << false << true
                               << u"<IMG SRC=\""_s + full + u"\" ALT=\"sol.gif\" BORDER=\"0\">"_s;
}

void TstPictureDialogs::tagsByOption()
{
    QFETCH(QString, option);
    QFETCH(bool, sized);
    QFETCH(bool, withPath);
    QFETCH(QString, expected);
    MarkedText::setUp(ed(), u"|"_s);
    Fotolista *f = openGif();
    f->Dir1->setFolder(FolderBrowser::canonicalFolder(pictures()));
    // For the reset row, right alignment is set first so that Option3D1 has something to clear.
    if (option == u"Option3D1"_s)
        f->AlignRight->click();
    // Maps the option name to its button; an empty option leaves the dialog's defaults.
    QRadioButton *b = option == u"AlignRight"_s    ? f->AlignRight
                      : option == u"AlignLeft"_s   ? f->AlignLeft
                      : option == u"AlignCenter"_s ? f->AlignCenter
                      : option == u"Option3D1"_s   ? f->Option3D1
                                                   : nullptr;
    if (b)
        b->click();
    f->ChangeSize->setChecked(sized);
    f->PictPath->setChecked(withPath);
    QVERIFY(f->Dir1->selectFile(u"sol.gif"_s));
    f->Command3D3->click();
    QCOMPARE(ed()->text(), expected);
}

void TstPictureDialogs::previewOfANonPicture()
{
    Fotolista *f = openGif();
    QVERIFY(f->Dir1->selectFile(u"sol.gif"_s));
    const QString before = f->windowTitle();
    m_prompts->expect(u"Okänt bildformat upptäckt vid inläsning av bilden!"_s, Answer::OK, u"Bild kan ej visas"_s);
    // Selecting trasig.gif raises the unknown-format prompt and keeps the caption from sol.gif.
    QVERIFY(f->Dir1->selectFile(u"trasig.gif"_s));
    QCOMPARE(f->windowTitle(), before);
    // No size is taken from the picture shown before.
    QVERIFY(!f->previewSize().has_value());
    MarkedText::setUp(ed(), u"|"_s);
    f->Command3D3->click();
    // The picture is still inserted, but without WIDTH and HEIGHT, since no size is known.
    QCOMPARE(ed()->text(), uR"(<IMG SRC="trasig.gif" ALT="trasig.gif">)"_s);
}

void TstPictureDialogs::deliveryIntoATableCell()
{
    QString cell;
    mediaHooks().writeTableCell = [&cell](const QString &t) { cell = t; };
    MarkedText::setUp(ed(), u"abc|"_s);
    // While tableWaitsForCell answers true, the insert goes to writeTableCell instead of the
    // document.
    mediaHooks().tableWaitsForCell = [] { return true; };
    Fotolista *f = openGif();
    f->ChangeSize->setChecked(false);
    QVERIFY(f->Dir1->selectFile(u"sol.gif"_s));
    f->Command3D3->click();
    // The cell gets the same tag the document would get with ChangeSize off.
    QCOMPARE(cell, uR"(<IMG SRC="sol.gif" ALT="sol.gif" BORDER="0">)"_s);
    QCOMPARE(MarkedText::marked(ed()), u"abc|"_s);
}

void TstPictureDialogs::deliveryIntoTheCodeWizard()
{
    QString cell;
    mediaHooks().writeCodeWizardCell = [&cell](const QString &t) { cell = t; };
    MarkedText::setUp(ed(), u"abc|"_s);
    bool forWizard = false;
    // The driver runs while the dialog is shown modally, and records whether the dialog was opened
    // for the code wizard.
    m_doc.env()->modal->driver = [&forWizard](QDialog *d) {
        auto *f = qobject_cast<Fotolista *>(d);
        QVERIFY(f);
        forWizard = f->isForCodeWizard();
        QVERIFY(f->Dir1->selectFile(u"Moln.GIF"_s));
        f->Command3D3->click();
    };
    Fotolista::showForCodeWizard();
    QVERIFY(forWizard);
    // The code wizard gets the bare file name, not a tag.
    QCOMPARE(cell, u"Moln.GIF"_s);
    QCOMPARE(MarkedText::marked(ed()), u"abc|"_s);
    QVERIFY(!Fotolista::isLoaded());
    // Shown again on its own, it writes into the document.
    Fotolista *f = openGif();
    QVERIFY(!f->isForCodeWizard());
}

void TstPictureDialogs::pictureButton()
{
    int asked = 0;
    // The hook stands in for the link dialog: it counts its calls and returns the address and the
    // target text.
    mediaHooks().askPictureButtonAddress = [&asked](QWidget *) -> std::optional<PictureButtonLink> {
        ++asked;
        return PictureButtonLink{u"http://www.example.se/"_s, uR"( TARGET="_blank")"_s};
    };
    MarkedText::setUp(ed(), u"|"_s);
    Fotolista *f = openGif();
    QVERIFY(f->Dir1->selectFile(u"sol.gif"_s));
    f->MakeButtPic->click();
    QCOMPARE(asked, 1);
    // Making a button picture unticks ChangeSize, so no WIDTH or HEIGHT is written.
    QVERIFY(!f->ChangeSize->isChecked());
    f->Command3D3->click();
    const QString tag =
        uR"(<A HREF="http://www.example.se/" TARGET="_blank"><IMG SRC="sol.gif" ALT="sol.gif" BORDER="0"></A>)"_s;
    QCOMPARE(ed()->text(), tag);
    // The whole link, A tags included, is in the picture colour.
    QCOMPARE(colourMask(ed(), TextColor), fill(u'I', tag.size()));
    QVERIFY(!Fotolista::isLoaded());
}

void TstPictureDialogs::closingEndsThePictureButtonRequest()
{
    // The user closes the link dialog without an address.
    int asked = 0;
    mediaHooks().askPictureButtonAddress = [&asked](QWidget *) -> std::optional<PictureButtonLink> {
        ++asked;
        return std::nullopt;
    };
    Fotolista *f = openGif();
    f->MakeButtPic->click();
    QCOMPARE(asked, 1);
    // Command3D2 closes the dialog without inserting.
    f->Command3D2->click();
    QVERIFY(!Fotolista::isLoaded());

    // A new dialog asks for the address again, so the first request ended when its window closed.
    f = openGif();
    f->MakeButtPic->click();
    QCOMPARE(asked, 2);
    // Closing the window directly also unloads the dialog.
    f->close();
    QVERIFY(!Fotolista::isLoaded());
}

void TstPictureDialogs::backgroundThroughTheDialog()
{
    MarkedText::setUp(ed(), u"<HTML>\n<BODY>\n|text"_s);
    Fotolista *f = openGif();
    // AsBack unticks ChangeSize.
    f->AsBack->click();
    QVERIFY(!f->ChangeSize->isChecked());
    QVERIFY(f->Dir1->selectFile(u"Moln.GIF"_s));
    m_prompts->expect(u"Vill du att bakgrundsbilden skall vara fixerad?"_s, Answer::No);
    f->Command3D3->click();
    // BACKGROUND is added to the BODY tag on the line before the caret, not written at the caret.
    QCOMPARE(ed()->text(), u"<HTML>\n<BODY BACKGROUND=\"Moln.GIF\">\ntext"_s);
    QVERIFY(!Fotolista::isLoaded());
}

void TstPictureDialogs::searchColorLine_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("fixed");
    QTest::addColumn<bool>("warned");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("mask");
    const QString attr = uR"( BACKGROUND="moln.gif")"_s;
    const QString fixedAttr = uR"( BGPROPERTIES=FIXED BACKGROUND="moln.gif")"_s;
    // The text set up carries no tag colour, so only the new attribute shows 'T': five dots for
    // "<BODY", then six for ">\ntext".
    QTest::newRow("bare tag") << u"<BODY>\n|text"_s << int(Answer::No) << false
                              << u"<BODY"_s + attr + u">\n|text"_s
                              << fill(u'.', 5) + fill(u'T', attr.size()) + fill(u'.', 6);
    // Answering Yes puts BGPROPERTIES=FIXED before BACKGROUND. The BODY tag after the caret is
    // found too, and the 26 dots cover "text\n<body bgcolor=#FFFFFF".
    QTest::newRow("fixed, last line") << u"text|\n<body bgcolor=#FFFFFF>"_s << int(Answer::Yes) << false
                                      << u"text|\n<body bgcolor=#FFFFFF"_s + fixedAttr + u">"_s
                                      << fill(u'.', 26) + fill(u'T', fixedAttr.size()) + u"."_s;
    // Every BODY tag gets the attribute.
    QTest::newRow("two tags") << u"|<BODY>\n<BODY>"_s << int(Answer::No) << false
                              << u"|<BODY"_s + attr + u">\n<BODY"_s + attr + u">"_s
                              << fill(u'.', 5) + fill(u'T', attr.size()) + fill(u'.', 7) + fill(u'T', attr.size())
                                     + u"."_s;
    // An existing BACKGROUND raises the warning, and the new attribute is still added after it.
    QTest::newRow("old background") << u"<BODY BACKGROUND=\"a.gif\">|"_s << int(Answer::No) << true
                                    << u"<BODY BACKGROUND=\"a.gif\""_s + attr + u">|"_s
                                    << fill(u'.', 24) + fill(u'T', attr.size()) + u"."_s;
    // A script that writes "<body>" and a comment that holds an old BODY tag
    // stay as they are, byte for byte; the old background in the comment is
    // no background of the page.
    const QString head = u"<HTML><HEAD><SCRIPT>document.write(\"<body>\");</SCRIPT>\n"
                         u"<!-- <BODY BACKGROUND=\"a.gif\"> -->\n</HEAD>\n<BODY"_s;
    QTest::newRow("script and comment left alone") << head + u">\n|text"_s << int(Answer::No) << false
                                                   << head + attr + u">\n|text"_s
                                                   << fill(u'.', head.size()) + fill(u'T', attr.size())
                                                          + fill(u'.', 6);
    // Only a script holds "<body>", so a new 29-character tag is written at the caret, all of it
    // 'T'.
    QTest::newRow("only a script's body: new tag at the caret")
        << u"<SCRIPT>document.write(\"<body>\")</SCRIPT>|"_s << int(Answer::No) << false
        << u"<SCRIPT>document.write(\"<body>\")</SCRIPT><BODY BACKGROUND=\"moln.gif\" >|"_s
        << fill(u'.', 41) + fill(u'T', 29);
    const QString body = uR"(<BODY BACKGROUND="moln.gif" >)"_s;
    // With no BODY tag at all, the new tag goes at the caret, after "<HTML> ".
    QTest::newRow("none: new tag at the caret") << u"<HTML> |"_s << int(Answer::No) << false
                                                << u"<HTML> "_s + body + u"|"_s
                                                << fill(u'.', 7) + fill(u'T', body.size());
}

void TstPictureDialogs::searchColorLine()
{
    QFETCH(QString, before);
    QFETCH(int, fixed);
    QFETCH(bool, warned);
    QFETCH(QString, after);
    QFETCH(QString, mask);
    MarkedText::setUp(ed(), before);
    // The fixing question comes in every row, each with its own answer.
    m_prompts->expect(u"Vill du att bakgrundsbilden skall vara fixerad?"_s, fixed,
                      u"Fixera bakgrundsbild (endast Internet Explorer)"_s);
    if (warned)
        m_prompts->expect(u"Det finns redan en bakgrundsbild i BODY-taggen!"_s, Answer::OK,
                          u"Gammal bakgrundsbild upptäckt"_s);
    // The static SearchColorLine is called directly: it works on the document and leaves no dialog
    // loaded.
    Fotolista::SearchColorLine(u"moln.gif"_s);
    // The '|' marks only the caret, so it is removed before the raw comparison.
    QCOMPARE(ed()->text(), QString(after).remove(u'|'));
    QCOMPARE(colourMask(ed(), TextColor), mask);
    // One undo step takes it all back.
    ed()->undo();
    QCOMPARE(ed()->text(), QString(before).remove(u'|'));
    QVERIFY(!Fotolista::isLoaded());
}

void TstPictureDialogs::editor_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("waited");
    QTest::addColumn<bool>("opened");         // handed to the desktop's opener
    QTest::addColumn<bool>("desktopOpens");   // and the desktop has a program for it
    // Each message whole: the page it sends the user to is the picture
    // editor's, by the way the menus lead there.
    QTest::newRow("desktop's program") << QString() << QString() << false << true << true;
    // The desktop has no program for the file, so the configuration message is shown along with
    // the settings window.
    QTest::newRow("desktop without a program for it")
        << QString()
        << u"Program att redigera bilder med ej konfigurerat! Se \"Verktyg > Inställningar > ÖVRIGT > "
           u"Egen bild-editor\"..."_s
        << false << true << false;
    // /bin/true stands for a configured program that exists: it is started and waited on, and a
    // reminder is shown.
    QTest::newRow("set and there") << u"/bin/true"_s
                                   << u"Om du har redigerat bilden sol.gif måste du klicka på den igen för att "
                                      u"uppdatera den i fönstret..."_s
                                   << true << false << true;
    // The configured program is missing, so nothing is launched and the settings window is shown.
    QTest::newRow("set and missing") << u"/finns/inte/bildprogram"_s
                                     << u"Programmet /finns/inte/bildprogram för att redigera bilder med saknas på "
                                        u"angiven plats på hårddisken! Se \"Verktyg > Inställningar > ÖVRIGT > "
                                        u"Egen bild-editor\"..."_s
                                     << false << false << true;
}

void TstPictureDialogs::editor()
{
    QFETCH(QString, setting);
    QFETCH(QString, message);
    QFETCH(bool, waited);
    QFETCH(bool, opened);
    QFETCH(bool, desktopOpens);
    Services::settings().set(u"Default"_s, u"PhotoEdit"_s, setting);
    Fotolista *f = openGif();
    QVERIFY(f->Dir1->selectFile(u"sol.gif"_s));
    if (!message.isEmpty())
        m_prompts->expect(message, Answer::OK);
    FakeLauncher *l = m_doc.env()->launcher;
    // openResult decides whether the fake desktop opener succeeds.
    l->openResult = desktopOpens;
    f->Command3D1->click();
    l->endOpens();
    // Restored to true after the click, so no later step sees a failing opener.
    l->openResult = true;
    if (message.isEmpty()) {
        QVERIFY(m_prompts->shown.isEmpty());
    } else {
        QCOMPARE(m_prompts->shown.size(), 1);
        QCOMPARE(m_prompts->shown.first().text, message);
        QCOMPARE(m_prompts->shown.first().title, waited ? u"Viktigt"_s : u"Program saknas"_s);
    }
    // The path that both the launcher call and the desktop opener are expected to get.
    const QString path = f->selectedPath();
    if (waited) {
        QCOMPARE(l->calls.size(), 1);
        // The configured program is started directly, not through the desktop opener.
        QCOMPARE(l->calls.first().program, setting);
        // The picture is one argument, however its path is spelt.
        QCOMPARE(l->calls.first().arguments, QStringList{path});
        QVERIFY(l->calls.first().waited);
    } else {
        QVERIFY(l->calls.isEmpty());
    }
    QCOMPARE(l->opened.isEmpty(), !opened);
    if (opened)
        QCOMPARE(l->opened.first(), QUrl::fromLocalFile(path));
    // The settings window shows unless a configured program was waited on or the desktop opened
    // the file. The "desktop without a program" row has opened true and desktopOpens false, so it
    // shows.
    const bool settingsShown = !waited && !(opened && desktopOpens);
    QCOMPARE(GlobSetup::isLoaded() && GlobSetup::existing()->isVisible(), settingsShown);
    // The settings window opens on box 8 in every row that shows it.
    if (settingsShown)
        QCOMPARE(GlobSetup::existing()->frontBox(), 8);
}

void TstPictureDialogs::mapEditorGetsThePicture()
{
    QString given;
    bool givenFromAlbum = false;
    // The hook stands in for the image map editor and records the path and the flag it is given.
    mediaHooks().showMapEditor = [&](const QString &p, bool fromAlbum) {
        given = p;
        givenFromAlbum = fromAlbum;
    };
    Fotolista *f = openGif();
    QVERIFY(f->Dir1->selectFile(u"sol.gif"_s));
    f->SSCommand1->click();
    // SSCommand1 hands over the selected path with fromAlbum true.
    QCOMPARE(given, f->selectedPath());
    QVERIFY(givenFromAlbum);
}

// Saved under a name, the document's folder is where the picture dialog
// starts and where an inserted picture is copied, as after opening it: the
// tag's bare file name then names a file beside the page.
void TstPictureDialogs::startsInTheFolderSavedInto()
{
    registerFileCommands();
    QTemporaryDir site;
    QVERIFY(QDir().mkpath(site.filePath(u"Bilder"_s)));
    QVERIFY(TestPictures::writeGif(site.filePath(u"Bilder/Logo.gif"_s), 12, 8));
    // newFiles is the WorkDir before any save, so a copy there would show the save did not move
    // the working folder.
    const QString newFiles = AppPaths::path(u"nyafiler"_s) + u'/';
    state().WorkDir = newFiles;
    Prefs::AutoCopyYes.set(u"1"_s);
    FakeFileDialogs *dialogs = m_doc.env()->dialogs;

    // The first save of a new document asks for its name ("Spara som").
    dialogs->saveResults << std::optional<QString>(m_work.filePath(u"Utkast.htm"_s));
    // A new document's first save asks for a name, and the fake dialog returns the queued path.
    MarkedText::run(u"Spara"_s);
    QCOMPARE(doc()->Caption(), m_work.filePath(u"Utkast.htm"_s));
    Fotolista *f = openGif();
    QVERIFY(FolderBrowser::sameFolder(f->Dir1->folder(), m_work.path()));
    // Destroyed so the next openGif builds a new dialog, which starts in the folder of the latest
    // save.
    Fotolista::destroyInstance();

    // Saved again under a new name in the site's folder.
    dialogs->saveResults << std::optional<QString>(site.filePath(u"Index.htm"_s));
    // SparaNyttDok takes the next queued name.
    MarkedText::run(u"SparaNyttDok"_s);
    QCOMPARE(doc()->Caption(), site.filePath(u"Index.htm"_s));
    f = openGif();
    QVERIFY(FolderBrowser::sameFolder(f->Dir1->folder(), site.path()));
    f->Dir1->setFolder(site.filePath(u"Bilder"_s));
    QVERIFY(f->Dir1->selectFile(u"Logo.gif"_s));
    f->Command3D3->click();
    QVERIFY(ed()->text().contains(uR"(<IMG SRC="Logo.gif")"_s));
    // The picture is copied beside the page, in the site folder.
    QVERIFY(QFileInfo(site.filePath(u"Logo.gif"_s)).isFile());
    // Nothing is copied into the earlier working folder.
    QVERIFY(!QFileInfo::exists(newFiles + u"Logo.gif"_s));
}

// ---------------------------------------------------------------------------
// The picker and the picture tools

void TstPictureDialogs::pickerOk()
{
    // A stale ChosenFile shows that the result is overwritten, not kept.
    state().ChosenFile = u"gammal.gif"_s;
    GetPicture *p = GetPicture::instance();
    QVERIFY(p->pointAt(pictures()));
    m_doc.env()->modal->driver = [](QDialog *d) {
        auto *g = qobject_cast<GetPicture *>(d);
        QVERIFY(g);
        QVERIFY(g->Dir1->selectFile(u"Moln.GIF"_s));
        g->Command1->click();
    };
    // showModal returns true when a file was chosen.
    QVERIFY(GetPicture::showModal());
    // ChosenPath is the cleaned folder with a trailing '/', and ChosenFile is the bare name.
    QCOMPARE(state().ChosenPath, FolderBrowser::cleanFolder(pictures()) + u'/');
    QCOMPARE(state().ChosenFile, u"Moln.GIF"_s);

    // OK with no file chooses nothing, as closing the window does.
    p = GetPicture::instance();
    // From "/" no file is selected before OK.
    QVERIFY(p->pointAt(u"/"_s));
    m_doc.env()->modal->driver = [](QDialog *d) { qobject_cast<GetPicture *>(d)->Command1->click(); };
    // OK with no file returns false and clears both results.
    QVERIFY(!GetPicture::showModal());
    QCOMPARE(state().ChosenPath, QString());
    QCOMPARE(state().ChosenFile, QString());
    QVERIFY(!GetPicture::isLoaded());
}

void TstPictureDialogs::pickerClosedGivesNothing()
{
    GetPicture *p = GetPicture::instance();
    QVERIFY(p->pointAt(pictures()));
    m_doc.env()->modal->driver = [](QDialog *d) {
        auto *g = qobject_cast<GetPicture *>(d);
        QVERIFY(g->Dir1->selectFile(u"sol.gif"_s));
        // clickedPath gives the folder and the file joined by '/', without setting the shared
        // results.
        QCOMPARE(g->clickedPath(), g->Dir1->folder() + u"/sol.gif"_s);
        g->close();
    };
    // A stale value that closing the window must clear.
    state().ChosenFile = u"från förra gången.gif"_s;
    QVERIFY(!GetPicture::showModal());
    QCOMPARE(state().ChosenPath, QString());
    QCOMPARE(state().ChosenFile, QString());
    QVERIFY(!GetPicture::isLoaded());
}

// The favourite folder moves the lists; it is never taken for a chosen picture.
void TstPictureDialogs::pickerFavouriteIsWhereToLook()
{
    const QString under = pictures() + u"/under"_s;
    QVERIFY(QDir().mkpath(under));
    // A favourite entry is stored as a name, a comma and a folder.
    Services::settings().set(u"Default"_s, Favorites::key(0), u"Under,"_s + under);
    GetPicture *p = GetPicture::instance();
    QVERIFY(p->pointAt(pictures()));
    // The driver works the favourites dialog: it clicks the first node and then OK.
    m_doc.env()->modal->driver = [](QDialog *d) {
        auto *fav = qobject_cast<FavoritDirs *>(d);
        QVERIFY(fav);
        fav->TreeView1_NodeClick(fav->TreeView1->topLevelItem(0));
        fav->Command1->click();
    };
    // Command2 opens the favourites dialog.
    p->Command2->click();
    QVERIFY(FolderBrowser::sameFolder(p->Dir1->folder(), under));
    QVERIFY(state().ChosenPath.isEmpty());
    QVERIFY(state().ChosenFile.isEmpty());
    // Unloaded and the favourite removed, since the key lives in the shared settings.
    GetPicture::unload();
    Services::settings().removeKey(u"Default"_s, Favorites::key(0));
    QVERIFY(QDir(under).removeRecursively());
}

void TstPictureDialogs::pickerSizeInKilobytes()
{
    QTemporaryDir dir;
    QByteArray big = TestPictures::gifBytes(10, 10);
    // Padded with zero bytes to 3000 bytes in all, which the picker shows as "3 Kb".
    big.append(QByteArray(3000 - big.size(), '\0'));
    QVERIFY(TestPictures::writeBytes(dir.filePath(u"stor.gif"_s), big));
    GetPicture *p = GetPicture::instance();
    QVERIFY(p->pointAt(dir.path()));
    QVERIFY(p->Dir1->selectFile(u"stor.gif"_s));
    QCOMPARE(p->Size->text(), u"3 Kb"_s);
    // The trailing zeros do not stop the preview from loading.
    QVERIFY(!p->Picture1->pixmap().isNull());
    // Selecting a file alone does not set the shared result.
    QVERIFY(state().ChosenPath.isEmpty());
}

void TstPictureDialogs::backgroundTool_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<bool>("warned");
    // 20000 bytes is the largest size without the warning; one byte more raises it.
    QTest::newRow("20000 bytes") << 20000 << false;
    QTest::newRow("20001 bytes") << 20001 << true;
}

void TstPictureDialogs::backgroundTool()
{
    QFETCH(int, bytes);
    QFETCH(bool, warned);
    // The background picture folder lies under AppPaths, not in a temporary folder, so the files
    // are removed at the end.
    const QString folder = AppPaths::path(u"bilder/bakgrundsbilder"_s);
    QVERIFY(QDir().mkpath(folder));
    QByteArray data = TestPictures::gifBytes(8, 8);
    // Zero bytes bring the file to the exact size the row names.
    data.append(QByteArray(bytes - data.size(), '\0'));
    QVERIFY(TestPictures::writeBytes(folder + u"/Prov.gif"_s, data));
    state().WorkDir = m_work.path() + u'/';
    // Copying is on, so the chosen picture is copied into m_work.
    Prefs::AutoCopyYes.set(QStringLiteral("1"));

    MarkedText::setUp(ed(), u"<BODY>\n|"_s);
    QString title;
    // The driver records the picker's caption and chooses the padded picture.
    m_doc.env()->modal->driver = [&title](QDialog *d) {
        auto *g = qobject_cast<GetPicture *>(d);
        title = g->windowTitle();
        QVERIFY(g->Dir1->selectFile(u"Prov.gif"_s));
        g->Command1->click();
    };
    if (warned)
        m_prompts->expect(u"större än 20 Kb"_s, Answer::OK, u"Varning"_s);
    m_prompts->expect(u"Vill du att bakgrundsbilden skall vara fixerad?"_s, Answer::No);
    MarkedText::run(u"Bakgrundsbild"_s);
    QCOMPARE(title, u"Välj bild att använda som bakgrundsbild"_s);
    // BACKGROUND goes into the BODY tag on the line before the caret.
    QCOMPARE(ed()->text(), u"<BODY BACKGROUND=\"Prov.gif\">\n"_s);
    // Copied into the working folder under its own name.
    QVERIFY(QFileInfo::exists(m_work.filePath(u"Prov.gif"_s)));
    // The files are removed by hand, since they lie outside any temporary folder.
    QFile::remove(folder + u"/Prov.gif"_s);
    QFile::remove(m_work.filePath(u"Prov.gif"_s));
}

void TstPictureDialogs::backgroundToolCancelled()
{
    // The installation brings background pictures of its own.
    const QDir shipped(AppPaths::path(u"bilder/bakgrundsbilder"_s));
    // The shipped folder must hold at least one GIF or JPEG for the picker to show.
    QVERIFY(!shipped.entryList({u"*.gif"_s, u"*.jpg"_s}, QDir::Files).isEmpty());
    MarkedText::setUp(ed(), u"<BODY>\n|"_s);
    m_doc.env()->modal->driver = [](QDialog *d) {
        auto *g = qobject_cast<GetPicture *>(d);
        QVERIFY(g->Dir1->files().size() > 0);
        QVERIFY(g->Dir1->selectFile(g->Dir1->files().first()));
        // A file is selected and the window is then closed, which chooses nothing.
        g->close();
    };
    MarkedText::run(u"Bakgrundsbild"_s);
    // The document is unchanged.
    QCOMPARE(ed()->text(), u"<BODY>\n"_s);
    QVERIFY(state().ChosenPath.isEmpty());
}

void TstPictureDialogs::clickablePicture()
{
    QStringList given;
    mediaHooks().showMapEditor = [&given](const QString &p, bool fromAlbum) {
        QVERIFY(!fromAlbum);
        given << p;
    };
    // The driver captures this to reach pictures(), then chooses sol.gif.
    m_doc.env()->modal->driver = [this](QDialog *d) {
        auto *g = qobject_cast<GetPicture *>(d);
        QVERIFY(g->pointAt(pictures()));
        QVERIFY(g->Dir1->selectFile(u"sol.gif"_s));
        g->Command1->click();
    };
    MarkedText::run(u"Klickbar bild/bildmapp"_s);
    // In the second run the picker is closed, and the map editor is still called, with an empty
    // path.
    m_doc.env()->modal->driver = [](QDialog *d) { d->close(); };
    MarkedText::run(u"Klickbar bild/bildmapp"_s);
    // Both calls reach the map editor, each with fromAlbum false.
    QCOMPARE(given, QStringList({FolderBrowser::cleanFolder(pictures()) + u"/sol.gif"_s, QString()}));
}

void TstPictureDialogs::overviewRefusesAnUnsavedDocument()
{
    // While the document has no saved name, the overview is refused with this prompt.
    m_prompts->expect(u"Du måste spara aktuellt dokument, innan bilderna kan visas..."_s, Answer::OK,
                      u"Kan ej visa infogade bilder"_s);
    MarkedText::run(u"Granska bilder"_s);
    QVERIFY(!ViewPics::existing());
    // Saved, the overview lists the document itself.
    doc()->setCaption(pic(u"sida.htm"_s));
    // A caption naming a file counts as saved.
    MarkedText::run(u"Granska bilder"_s);
    QVERIFY(ViewPics::existing());
    QCOMPARE(ViewPics::existing()->document(), doc());
    ViewPics::destroyInstance();
}

// ---------------------------------------------------------------------------
// The multi-insert dialog

void TstPictureDialogs::multiPictures()
{
    MarkedText::setUp(ed(), u"|"_s);
    MarkedText::run(u"Flera bilder"_s);
    FileSelectBox *b = FileSelectBox::existing();
    QVERIFY(b && b->isVisible());
    QCOMPARE(b->windowTitle(), u"Infoga flera bilder samtidigt"_s);
    // The picture command offers three file types, and the links command four.
    QCOMPARE(b->Combo1->count(), 3);
    QCOMPARE(b->Combo1->currentText(), u"*.gif;*.jpg"_s);
    QVERIFY(b->Frame1->isVisible());
    QVERIFY(b->Dir1->setFolder(pictures()));
    b->markFiles({u"Moln.GIF"_s, u"foto.jpg"_s, u"trasig.gif"_s});
    // At 50%, foto.jpg's 200 x 100 becomes 100 x 50, and Moln.GIF's 75 x 40 becomes 38 x 20.
    b->Slider1->setValue(50);
    QCOMPARE(b->Label5->text(), u"Visa bilder i 50% storlek"_s);
    b->Check1->setChecked(true);
    b->Command3D3->click();
    // The files are written in name order, ignoring case, whatever order they were marked in.
    // trasig.gif gets no size, since it cannot be read.
    QCOMPARE(ed()->text(),
             u"<IMG SRC=\"foto.jpg\" ALT=\"Bild: foto.jpg\" BORDER=\"0\" WIDTH=100 HEIGHT=50><BR>\n"
             "<IMG SRC=\"Moln.GIF\" ALT=\"Bild: Moln.GIF\" BORDER=\"0\" WIDTH=38 HEIGHT=20><BR>\n"
             "<IMG SRC=\"trasig.gif\" ALT=\"Bild: trasig.gif\" BORDER=\"0\"><BR>\n"_s);
    QVERIFY(!FileSelectBox::isLoaded());
    // One undo step.
    ed()->undo();
    // One undo takes back every tag.
    QCOMPARE(ed()->text(), QString());
}

void TstPictureDialogs::multiCopyFollowsAutomaticCopying_data()
{
    QTest::addColumn<int>("autoCopy");
    QTest::addColumn<bool>("ticked");   // "Kopiera till arbetskatalogen"
    QTest::addColumn<bool>("links");    // "Flera länkar" over every file, a page among them
    QTest::newRow("pictures, copying on, box ticked") << 1 << true << false;
    QTest::newRow("pictures, copying on, box unticked") << 1 << false << false;
    QTest::newRow("pictures, copying off, box ticked") << 0 << true << false;
    QTest::newRow("pictures, copying off, box unticked") << 0 << false << false;
    QTest::newRow("links, copying on, box ticked") << 1 << true << true;
    QTest::newRow("links, copying off, box unticked") << 0 << false << true;
}

// Each address the window writes leads a browser from the page's folder to
// the marked file's bytes: the bare name where the working folder holds the
// file (copied there, as it is spelt, only with the box ticked and copying
// on), else the way to it where it lies. A page is never copied. The box
// starts as the setting stands.
void TstPictureDialogs::multiCopyFollowsAutomaticCopying()
{
    QFETCH(int, autoCopy);
    QFETCH(bool, ticked);
    QFETCH(bool, links);
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString folder = work.path() + u'/';
    state().WorkDir = folder;
    Prefs::AutoCopyYes.set(QString::number(autoCopy));
    MarkedText::setUp(ed(), u"|"_s);
    MarkedText::run(links ? u"Flera länkar"_s : u"Flera bilder"_s);
    FileSelectBox *b = FileSelectBox::existing();
    QVERIFY(b);
    // Check3 starts as AutoCopyYes stands.
    QCOMPARE(b->Check3->isChecked(), autoCopy == 1);
    b->Check3->setChecked(ticked);
    // Index 3 is "*.*", so sida.htm can be marked.
    if (links)
        b->Combo1->setCurrentIndex(3);   // "*.*"
    QVERIFY(b->Dir1->setFolder(pictures()));
    const QStringList marked = links ? QStringList{u"Moln.GIF"_s, u"sida.htm"_s} : QStringList{u"Moln.GIF"_s, u"foto.jpg"_s};
    b->markFiles(marked);
    b->Command3D3->click();
    const QList<BrowserReading::StartTag> tags = BrowserReading::readStartTags(ed()->text());
    QCOMPARE(tags.size(), marked.size());
    QStringList named;
    for (const BrowserReading::StartTag &t : tags) {
        const QString address = t.value(links ? u"href"_s : u"src"_s);
        // Each address is resolved from the working folder as a browser would resolve it.
        const QString loaded = BrowserReading::resolvedFile(address, folder);
        const QString name = QFileInfo(loaded).fileName();
        named << name;
        // The bytes reached must be the marked file's own.
        QFile chosen(pic(name)), got(loaded);
        QVERIFY(chosen.open(QIODevice::ReadOnly) && got.open(QIODevice::ReadOnly));
        QCOMPARE(got.readAll(), chosen.readAll());
        // A file is copied only with the box ticked, copying on and a name that is not .htm.
        const bool copied = ticked && autoCopy == 1 && !name.endsWith(u".htm"_s);
        // A copied file is named bare, and a file that was not copied gets a way to where it lies.
        QCOMPARE(address == name, copied);
        QCOMPARE(QFileInfo::exists(folder + name), copied);
        // The texts show the file's own name, not the way to it.
        if (!links)
            QCOMPARE(t.value(u"alt"_s), u"Bild: "_s + name);
    }
    // Each marked file is named once, in any order.
    named.sort(Qt::CaseInsensitive);
    QStringList expected = marked;
    expected.sort(Qt::CaseInsensitive);
    QCOMPARE(named, expected);
    // The link texts are the file names, in name order ignoring case.
    if (links)
        QCOMPARE(BrowserReading::readText(ed()->text()), u"Moln.GIFsida.htm"_s);
}

void TstPictureDialogs::multiLinks()
{
    MarkedText::setUp(ed(), u"|"_s);
    MarkedText::run(u"Flera länkar"_s);
    FileSelectBox *b = FileSelectBox::existing();
    QCOMPARE(b->windowTitle(), u"Infoga flera länkar samtidigt"_s);
    QCOMPARE(b->Combo1->currentText(), u"*.htm;*.html"_s);
    QVERIFY(!b->Frame1->isVisible());
    b->Combo1->setCurrentIndex(3);
    QCOMPARE(b->Combo1->currentText(), u"*.*"_s);
    QVERIFY(b->Dir1->setFolder(pictures()));
    // With "*.*" the folder lists all six files.
    QCOMPARE(b->Label4->text(), u"Antal filer: 6"_s);
    b->markFiles({u"sida.htm"_s});
    // Check2 wraps what is written in CENTER tags.
    b->Check2->setChecked(true);
    b->Command3D3->click();
    const QString link = uR"(<A HREF="sida.htm">sida.htm</A>)"_s;
    QCOMPARE(ed()->text(), u"<CENTER>\n"_s + link + u"</CENTER>\n"_s);
    // A line break reads as the colour of the line it starts.
    QCOMPARE(colourMask(ed(), TextColor), fill(u'T', 8) + fill(u'L', link.size() + 1) + fill(u'T', 10));
}

// Shown again by the other command while open, the window takes that
// command's caption, file types and options, and writes what they mean.
void TstPictureDialogs::multiLinksThenPictures()
{
    MarkedText::setUp(ed(), u"|"_s);
    MarkedText::run(u"Flera länkar"_s);
    FileSelectBox *b = FileSelectBox::existing();
    QVERIFY(b && !b->Frame1->isVisible());
    // The picture command run while the window is open reuses the same window.
    MarkedText::run(u"Flera bilder"_s);
    QCOMPARE(FileSelectBox::existing(), b);
    QCOMPARE(b->windowTitle(), u"Infoga flera bilder samtidigt"_s);
    QCOMPARE(b->Combo1->count(), 3);
    QCOMPARE(b->Combo1->currentText(), u"*.gif;*.jpg"_s);
    QVERIFY(b->Frame1->isVisible());
    QVERIFY(b->Dir1->setFolder(pictures()));
    b->markFiles({u"trasig.gif"_s});
    b->Command3D3->click();
    QVERIFY2(ed()->text().startsWith(u"<IMG SRC=\"trasig.gif\" ALT=\"Bild: trasig.gif\""_s), qPrintable(ed()->text()));
    QVERIFY(!ed()->text().contains(u"<A "_s));

    // And back: pictures, then links.
    MarkedText::setUp(ed(), u"|"_s);
    MarkedText::run(u"Flera bilder"_s);
    b = FileSelectBox::existing();
    MarkedText::run(u"Flera länkar"_s);
    QCOMPARE(b->windowTitle(), u"Infoga flera länkar samtidigt"_s);
    // Back to links, the fourth file type, "*.*", is offered again.
    QCOMPARE(b->Combo1->count(), 4);
    QCOMPARE(b->Combo1->currentText(), u"*.htm;*.html"_s);
    QVERIFY(!b->Frame1->isVisible());
}

void TstPictureDialogs::multiNothingMarked()
{
    MarkedText::setUp(ed(), u"a|b"_s);
    MarkedText::run(u"Flera bilder"_s);
    FileSelectBox *b = FileSelectBox::existing();
    b->Check2->setChecked(true);
    b->Command3D3->click();
    // With nothing marked and Check2 ticked, only the CENTER pair is written, each tag on its own
    // line, and the caret lands after it.
    QCOMPARE(MarkedText::marked(ed()), u"a<CENTER>\n</CENTER>\n|b"_s);
    QVERIFY(!FileSelectBox::isLoaded());
}

void TstPictureDialogs::multiMarkAll()
{
    MarkedText::run(u"Flera bilder"_s);
    FileSelectBox *b = FileSelectBox::existing();
    QVERIFY(b->Dir1->setFolder(pictures()));
    // Check4 marks every listed file, and a second click unmarks them all.
    b->Check4->click();
    QCOMPARE(b->markedFiles(), b->Dir1->files());
    // Four GIFs and foto.jpg match the picture pattern.
    QCOMPARE(b->markedFiles().size(), 5);
    b->Check4->click();
    QVERIFY(b->markedFiles().isEmpty());
    // Command3D1 closes the window without inserting.
    b->Command3D1->click();
    QVERIFY(!FileSelectBox::isLoaded());
}

// ---------------------------------------------------------------------------
// The photo album

void TstPictureDialogs::waitForAlbum(Thumbnails *t)
{
    // Thumbnails load in the background. This waits up to 20 seconds for none to be pending and
    // fails the case otherwise.
    QTRY_COMPARE_WITH_TIMEOUT(t->pendingCount(), 0, 20000);
}

void TstPictureDialogs::albumPages()
{
    QTemporaryDir dir;
    // Thirteen pictures, one more than a page of 12 slots, named with two digits so that name
    // order is number order.
    for (int i = 1; i <= 13; ++i)
        QVERIFY(TestPictures::writeGif(dir.filePath(u"bild%1.gif"_s.arg(i, 2, 10, QLatin1Char('0'))), 20 + i, 10));
    Thumbnails::showAlbum(dir.path());
    Thumbnails *t = Thumbnails::existing();
    QVERIFY(t && t->isVisible());
    QCOMPARE(t->windowTitle(), u"Fotoalbum: 13 bilder, "_s + FolderBrowser::cleanFolder(dir.path()));
    // The page buttons show the first and last slot numbers of the current page: 1 and 12, then 13
    // and 24.
    QCOMPARE(t->Command4->text(), u"1"_s);
    QCOMPARE(t->Command5->text(), u"12"_s);
    // Back is disabled on the first page and forward on the last.
    QVERIFY(!t->Command4->isEnabled());
    QVERIFY(t->Command5->isEnabled());
    waitForAlbum(t);
    for (int i = 0; i < 12; ++i)
        QCOMPARE(t->Bildnamn[size_t(i)]->text(), u"bild%1.gif"_s.arg(i + 1, 2, 10, QLatin1Char('0')));

    t->Command5->click();
    // pageStart counts from zero, so the second page starts at 12.
    QCOMPARE(t->pageStart(), 12);
    QCOMPARE(t->Command4->text(), u"13"_s);
    QCOMPARE(t->Command5->text(), u"24"_s);
    QVERIFY(t->Command4->isEnabled());
    QVERIFY(!t->Command5->isEnabled());
    waitForAlbum(t);
    QCOMPARE(t->Bildnamn[0]->text(), u"bild13.gif"_s);
    for (int i = 1; i < 12; ++i)
        QVERIFY(t->Bildnamn[size_t(i)]->text().isEmpty());
    // A press on an empty slot does nothing.
    t->slotPressed(5, Qt::LeftButton);
    QVERIFY(t->selectedName().isEmpty());

    t->Command4->click();
    QCOMPARE(t->pageStart(), 0);
    // Opening again keeps folder and page.
    t->Command5->click();
    // Opened again with another folder, the album keeps its window, folder and page.
    Thumbnails::showAlbum(pictures());
    QCOMPARE(Thumbnails::existing(), t);
    QCOMPARE(t->pageStart(), 12);

    // Exactly twelve: neither page button.
    QVERIFY(QFile::remove(dir.filePath(u"bild13.gif"_s)));
    // With bild13.gif removed, 12 pictures fill one page exactly.
    t->setAlbumFolder(dir.path());
    t->Command4->click();
    QVERIFY(!t->Command4->isEnabled());
    QVERIFY(!t->Command5->isEnabled());
    // Command6 closes the album.
    t->Command6->click();
    QVERIFY(!Thumbnails::isLoaded());
}

void TstPictureDialogs::albumDamagedPictureLeavesItsSlot()
{
    Thumbnails::showAlbum(pictures());
    Thumbnails *t = Thumbnails::existing();
    waitForAlbum(t);
    // foto.jpg, Moln.GIF, snurra.gif, sol.gif, trasig.gif
    QCOMPARE(t->files().size(), 5);
    QCOMPARE(t->Bildnamn[3]->text(), u"sol.gif"_s);
    // trasig.gif, the fifth file, shows no name in its slot.
    QVERIFY(t->Bildnamn[4]->text().isEmpty());
    QCOMPARE(t->slotTag(0), u"Nej"_s);   // 200 x 100 is reduced
    QCOMPARE(t->slotTag(1), u"Ja"_s);
    // 200 x 100 is reduced to 96 x 48, keeping its 2:1 shape.
    QCOMPARE(t->picture2[0]->size(), QSize(96, 48));
    QCOMPARE(t->Picture1[0]->toolTip(), u"Klicka med höger musknapp för att se bild i originalstorlek..."_s);
    QCOMPARE(t->Picture1[2]->toolTip(), u"Klicka med höger musknapp för att se bild e.v animerad..."_s);
    QCOMPARE(t->Picture1[4]->toolTip(), u"Normal storlek, ej animerad..."_s);
}

void TstPictureDialogs::albumInfoAndInsert()
{
    MarkedText::setUp(ed(), u"x|y"_s);
    Thumbnails::showAlbum(pictures());
    Thumbnails *t = Thumbnails::existing();
    waitForAlbum(t);
    t->slotPressed(0, Qt::LeftButton);
    QCOMPARE(t->selectedName(), u"foto.jpg"_s);
    QCOMPARE(t->Label3->text(), u"Information om bild 1"_s);
    QCOMPARE(t->Picname->text(), u"foto.jpg"_s);
    // The byte count is shown in the same form byteCountText gives.
    QCOMPARE(t->SizeKb->text(), byteCountText(QFileInfo(pic(u"foto.jpg"_s)).size()));
    // Width first, as every window writes a size.
    QCOMPARE(t->SizePixels->text(), u"200 x 100"_s);
    QCOMPARE(t->Zoom->text(), u"Nej"_s);
    QVERIFY(!t->LastEdited->text().isEmpty());

    // A right click shows the picture at its own size.
    t->slotPressed(3, Qt::RightButton);
    QVERIFY(GranskaBild::isLoaded());
    QCOMPARE(GranskaBild::existing()->windowTitle(), u"sol.gif"_s);
    // A right click shows the picture but leaves the selection on foto.jpg.
    QCOMPARE(t->selectedName(), u"foto.jpg"_s);

    t->slotPressed(1, Qt::LeftButton);
    // Inserting asks first, with Yes accepted.
    m_prompts->expect(u"Infoga Moln.GIF där markören är placerad i dokumentet?"_s, Answer::Yes, u"Infoga bild"_s);
    t->Command8->click();
    const QString inside = uR"(IMG SRC="Moln.GIF" ALT="Bild: Moln.GIF" BORDER="0" WIDTH=75 HEIGHT=40)"_s;
    QCOMPARE(MarkedText::marked(ed()), u"x<"_s + inside + u">|y"_s);
    // Here the brackets stay in the text colour and only the inside of the tag is 'I'.
    QCOMPARE(colourMask(ed(), TextColor), u".."_s + fill(u'I', inside.size()) + u".."_s);

    m_prompts->expect(u"Infoga Moln.GIF"_s, Answer::No);
    // Answering No writes nothing.
    t->Command8->click();
    QCOMPARE(MarkedText::marked(ed()), u"x<"_s + inside + u">|y"_s);
    t->Command6->click();
    QVERIFY(!GranskaBild::isLoaded());
}

// A camera's portrait stored 400 x 300 on its side: the thumbnail stands
// up and the size reads 300 x 400, as a browser shows the photo.
void TstPictureDialogs::albumShowsATurnedPhotoAsBrowsersDo()
{
    QTemporaryDir dir;
    QVERIFY(TestPictures::writeBytes(dir.filePath(u"kamera.jpg"_s), TestPictures::jpegWithOrientation(400, 300, 6)));
    Thumbnails::showAlbum(dir.path());
    Thumbnails *t = Thumbnails::existing();
    waitForAlbum(t);
    QCOMPARE(t->Bildnamn[0]->text(), u"kamera.jpg"_s);
    // The thumbnail is taller than it is wide.
    QVERIFY(t->picture2[0]->height() > t->picture2[0]->width());
    t->slotPressed(0, Qt::LeftButton);
    QCOMPARE(t->SizePixels->text(), u"300 x 400"_s);
}

void TstPictureDialogs::albumInsertWithoutSelection()
{
    Thumbnails::showAlbum(pictures());
    Thumbnails *t = Thumbnails::existing();
    m_prompts->expect(u"Ingen bild vald"_s, Answer::OK, u"Kan ej infoga bild"_s);
    // Both buttons refuse without a selection, each with its own title.
    t->Command8->click();
    m_prompts->expect(u"Ingen bild vald"_s, Answer::OK, u"Bild kan ej redigeras"_s);
    t->Command9->click();
    QVERIFY(ed()->text().isEmpty());
}

void TstPictureDialogs::albumFilters()
{
    Thumbnails::showAlbum(pictures());
    Thumbnails *t = Thumbnails::existing();
    // Command2 keeps the JPEG, Command1 the GIFs and Command3 all five.
    t->Command2->click();
    QCOMPARE(t->files(), QStringList{u"foto.jpg"_s});
    t->Command1->click();
    QCOMPARE(t->files(), QStringList({u"Moln.GIF"_s, u"snurra.gif"_s, u"sol.gif"_s, u"trasig.gif"_s}));
    t->Command3->click();
    QCOMPARE(t->files().size(), 5);
    // Waits for the loads that the last filter started before cleanup destroys the window.
    waitForAlbum(t);
}

// A name label holds two lines of its font with the marks above the
// capitals ("Ö", "Å") and what hangs below the line, whatever font the
// name's font turns out to be.
void TstPictureDialogs::albumNamesHaveRoomForTheirLetters()
{
    Thumbnails::showAlbum(pictures());
    Thumbnails *t = Thumbnails::existing();
    QVERIFY(t);
    waitForAlbum(t);
    for (QLabel *name : t->Bildnamn) {
        const QFontMetrics fm(name->font());
        const QRect inside = name->contentsRect();
        // above is the larger of the font's ascent and how far capitals with marks rise.
        const int above = qMax(fm.ascent(), -fm.boundingRect(u"ÖÅÄÉ"_s).top());
        // below is the larger of the font's descent and how far letters below the line reach; the
        // +1 is there because QRect::bottom is the last row, not one past it.
        const int below = qMax(fm.descent(), fm.boundingRect(u"gjpqyÖ"_s).bottom() + 1);
        // The first line's baseline lies an ascent below the top of the
        // text: what rises higher must still be inside the label.
        QVERIFY2(inside.top() + fm.ascent() >= above,
                 qPrintable(u"%1 %2 %3"_s.arg(inside.top()).arg(fm.ascent()).arg(above)));
        // The second line's descenders too.
        QVERIFY2(inside.top() + fm.ascent() + fm.lineSpacing() + below <= name->height(),
                 qPrintable(u"%1 %2 %3 %4"_s.arg(inside.top()).arg(fm.lineSpacing()).arg(below).arg(name->height())));
        // The label is at least as tall as one line's full height.
        QVERIFY(name->height() >= above + below);
    }
}

// The full-size view opened from the album takes the keys: Escape closes it
// and leaves the album open behind it.
void TstPictureDialogs::albumFullViewTakesTheKeys()
{
    Thumbnails::showAlbum(pictures());
    Thumbnails *t = Thumbnails::existing();
    QVERIFY(t);
    waitForAlbum(t);
    t->activateWindow();
    // The album must be the application's active window before the right click.
    QTRY_COMPARE(QApplication::activeWindow(), t);
    t->slotPressed(3, Qt::RightButton);
    GranskaBild *g = GranskaBild::existing();
    QVERIFY(g && g->isVisible());
    // A tool window counts as active with the window it belongs to, so the
    // application's own active window is what tells.
    QTRY_COMPARE(QApplication::activeWindow(), g);
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QCOMPARE(focus->window(), g);
    // Escape goes to the focus widget, which must belong to the full-size view.
    QTest::keyClick(focus, Qt::Key_Escape);
    // Deferred deletions are delivered, so a window closed with deleteLater is really gone before
    // isLoaded is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!GranskaBild::isLoaded());
    QVERIFY(Thumbnails::isLoaded());
    QVERIFY(t->isVisible());
}

void TstPictureDialogs::previewWindow()
{
    QVERIFY(GranskaBild::showPicture(pic(u"foto.jpg"_s), u"foto.jpg"_s));
    GranskaBild *g = GranskaBild::existing();
    QVERIFY(g->isVisible());
    QVERIFY(!g->isAnimated());
    QCOMPARE(g->Picture1->size(), QSize(200, 100));
    // A still picture sets the window to exactly its own width.
    QVERIFY(g->width() == 200);
    // A path with ".gif" in it plays; the picture view is hidden, so only
    // the menu closes the window.
    QVERIFY(GranskaBild::showPicture(pic(u"snurra.gif"_s), u"snurra"_s));
    // The same window is reused for the next picture.
    QCOMPARE(GranskaBild::existing(), g);
    QVERIFY(g->isAnimated());
    QVERIFY(g->picAnim->isVisible());
    QVERIFY(!g->Picture1->isVisible());
    // A file that is no picture changes nothing.
    QVERIFY(!GranskaBild::showPicture(pic(u"trasig.gif"_s), u"trasig"_s));
    // After the failed call, the window still holds the animated picture's path.
    QCOMPARE(g->tag(), pic(u"snurra.gif"_s));
    g->Close->trigger();
    QVERIFY(!GranskaBild::isLoaded());
}

// 6000 x 6000 pixels take 144 MB decoded, more than Qt decodes by default.
void TstPictureDialogs::pictureBeyondQtsDecodingLimit()
{
    QTemporaryDir dir;
    // A PNG stored under a .gif name, so the size is read from the content, not from the name.
    const QString path = dir.filePath(u"stor.gif"_s);   // a PNG by its content
    QVERIFY(TestPictures::writePng(path, 6000, 6000));
    // The limit is in megabytes: 128 is below the 144 needed at 4 bytes a pixel, since 6000 x 6000
    // x 4 = 144,000,000.
    QImageReader::setAllocationLimit(128);
    QVERIFY(QImageReader(path).read().isNull());   // what Qt alone makes of it

    // The program's own loader still reads the full size.
    QCOMPARE(pictureSize(path), std::optional<QSize>(QSize(6000, 6000)));
    const LoadedPicture thumb = loadPicture(path, QSize(400, 300));
    QCOMPARE(thumb.natural, QSize(6000, 6000));
    // Scaled to fit 400 x 300 with its square shape kept, the thumbnail is 300 x 300.
    QCOMPARE(thumb.image.size(), QSize(300, 300));
    QVERIFY(!thumb.tooBig);
    // The centre pixel has the colour the picture was written with.
    QCOMPARE(thumb.image.pixelColor(150, 150), QColor(200, 60, 40));

    // The picture dialog previews it reduced and takes its own size.
    state().WorkDir = dir.path() + u'/';
    Fotolista *f = openGif();
    QVERIFY(f->Dir1->selectFile(u"stor.gif"_s));
    QCOMPARE(f->previewSize(), std::optional<QSize>(QSize(6000, 6000)));
    // The preview fits inside Bildram.
    QVERIFY(f->Picture2->width() <= f->Bildram->width());
    QVERIFY(f->windowTitle().startsWith(u"Storlek i pixels: 6000 x 6000"_s));

    // The preview window shows it at its own size, scrolling, inside the screen.
    const QString still = dir.filePath(u"stor.png"_s);   // a ".gif" name would play it
    // The copy's .png name keeps the preview from treating the picture as an animation.
    QVERIFY(QFile::copy(path, still));
    QVERIFY(GranskaBild::showPicture(still, u"stor"_s));
    GranskaBild *g = GranskaBild::existing();
    QVERIFY(!g->isAnimated());
    QCOMPARE(g->Picture1->size(), QSize(6000, 6000));
    // No note is shown for a picture that decodes.
    QVERIFY(g->Note->isHidden());
    const QRect screen = g->screen()->availableGeometry();
    QVERIFY(g->width() <= screen.width() && g->height() <= screen.height());
    // The window fits the available screen, and the picture scrolls both ways.
    QVERIFY(screen.contains(g->geometry()));
    QVERIFY(g->Area->horizontalScrollBar()->maximum() > 0);
    QVERIFY(g->Area->verticalScrollBar()->maximum() > 0);
}

// A location that cannot be read (a drive gone, a mount that fails) is
// reported, and the lists stay where they were.
void TstPictureDialogs::unreadableLocationIsReported()
{
    QTemporaryDir gone;
    const QString missing = gone.path() + u"/borta"_s;
    for (const QString &window : {u"picture dialog"_s, u"picker"_s, u"multi-insert"_s}) {
        FolderBrowser *browser = nullptr;
        if (window == u"picture dialog"_s)
            browser = openGif()->Dir1;
        else if (window == u"picker"_s)
            browser = GetPicture::instance()->Dir1;
        else
            browser = FileSelectBox::instance()->Dir1;
        QVERIFY2(browser, qPrintable(window));
        const QString before = browser->folder();
        // Offers "/" and a folder that no longer exists as locations.
        browser->setLocations({u"/"_s, missing});
        const int index = browser->locationList->findData(missing);
        QVERIFY(index >= 0);
        m_prompts->expect(u"Vald enhet ej tillgänglig..."_s, Answer::OK, u"Fel"_s);
        // Emits the activation a user's choice in the drive box would send.
        Q_EMIT browser->locationList->activated(index);
        QVERIFY2(m_prompts->allUsed(), qPrintable(window));
        // The lists stay in the folder they showed before.
        QCOMPARE(browser->folder(), before);
    }
}

// 20000 x 20000 pixels would take 1.5 GB: not decoded, and the user is told why.
void TstPictureDialogs::pictureTooBigForAnyView()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"enorm.gif"_s);
    QVERIFY(TestPictures::writeBytes(path, TestPictures::hollowGifBytes(20000, 20000)));
    // The size is still read from the header.
    QCOMPARE(pictureSize(path), std::optional<QSize>(QSize(20000, 20000)));
    const LoadedPicture picture = loadPicture(path, QSize(400, 300));
    QVERIFY(picture.image.isNull());
    QVERIFY(picture.tooBig);
    // The decoding limit stays at or below MaxDecodeMegabytes.
    QVERIFY(QImageReader::allocationLimit() <= MaxDecodeMegabytes);

    state().WorkDir = dir.path() + u'/';
    Fotolista *f = openGif();
    // Selecting the picture in the dialog shows the too-big prompt.
    m_prompts->expect(TooBigToShow, Answer::OK, u"Bild kan ej visas"_s);
    QVERIFY(f->Dir1->selectFile(u"enorm.gif"_s));
    // The preview window refuses the picture too.
    QVERIFY(!GranskaBild::showPicture(path, u"enorm"_s));
}

void TstPictureDialogs::previewOfATinyPictureKeepsItsCloseButton()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"liten.jpg"_s);
    QVERIFY(TestPictures::writeJpeg(path, 30, 30));
    QVERIFY(GranskaBild::showPicture(path, u"liten"_s));
    GranskaBild *g = GranskaBild::existing();
    QCOMPARE(g->Picture1->size(), QSize(30, 30));
    auto *bar = g->findChild<QMenuBar *>();
    QVERIFY(bar);
    // The menu bar is at least its preferred width and lies inside the window, so Close shows
    // whole next to a 30-pixel picture.
    QVERIFY(bar->width() >= bar->sizeHint().width());
    QVERIFY(g->rect().contains(bar->geometry()));
    QVERIFY(bar->rect().contains(bar->actionGeometry(g->Close)));
    QVERIFY(!bar->actionGeometry(g->Close).isEmpty());
}

QTEST_MAIN(TstPictureDialogs)
#include "tst_PictureDialogs.moc"
