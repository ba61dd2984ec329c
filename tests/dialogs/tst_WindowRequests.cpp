#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "shell/RegisterAll.h"
#include "core/base/AppState.h"
#include "core/base/Dispatcher.h"
#include "core/base/Preferences.h"
#include "core/pickers/FolderBrowser.h"
#include "core/base/MainWindow.h"
#include "core/settings/GlobSetup.h"
#include "dialogs/CodeWizard.h"
#include "dialogs/MailLink.h"
#include "dialogs/MapBox.h"
#include "dialogs/Tablebox.h"
#include "dialogs/UrlBox.h"
#include "documents/Form1.h"
#include "media/FileSelectBox.h"
#include "media/Fotolista.h"
#include "media/GetPicture.h"
#include "media/MediaHooks.h"
#include "platform/AppPaths.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"
#include "support/SmallScreen.h"
#include "support/DocumentCase.h"
#include "support/MarkedText.h"
#include "support/TestPictures.h"

using namespace Qt::StringLiterals;

// What one window asks of another, with every unit registered as at start:
// the click in the asking window opens the answering one, and what the user
// chooses there lands where it was asked for. No case scripts the notice of
// a window that is not there, so any request left unanswered fails.
class TstWindowRequests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void mailLinkPictureFromThePicker_data();
    void mailLinkPictureFromThePicker();
    void pickersStartWhereTheUserWorks_data();
    void pickersStartWhereTheUserWorks();
    void tableBackgroundFromTheBackgroundChooser();
    void tablePictureCellsFromThePictureDialog_data();
    void tablePictureCellsFromThePictureDialog();
    void pictureButtonAddressFromTheLinkDialog_data();
    void pictureButtonAddressFromTheLinkDialog();
    void pictureButtonLinkDialogClosed();
    void wizardLinkDialogLeavesTheRowInSight_data();
    void wizardLinkDialogLeavesTheRowInSight();
    void mapLinkDialogLeavesTheAreaInSight_data();
    void mapLinkDialogLeavesTheAreaInSight();
    void tableLinkDialogLeavesTheCellInSight_data();
    void tableLinkDialogLeavesTheCellInSight();
    void settingsFromThePictureDialogUnderTheWizard();

private:
    RichEdit *ed() const { return m_form->Text1; }
    QString pic(const QString &name) const { return m_pics.filePath(name); }
    void choose(QComboBox *list, const QString &text)
    {
        const int i = list->findText(text);
        QVERIFY2(i >= 0, qPrintable(text));
        list->setCurrentIndex(i);
    }

    DocumentCase m_doc;
    FakePrompts *m_prompts = nullptr;
    Form1 *m_form = nullptr;
    QTemporaryDir m_pics;
    QTemporaryDir m_work;
};

void TstWindowRequests::initTestCase()
{
    m_doc.start();
    registerAllCommands();
    QVERIFY(m_pics.isValid() && m_work.isValid());
    QVERIFY(TestPictures::writeGif(pic(u"sol.gif"_s), 120, 80));
    QVERIFY(TestPictures::writeGif(pic(u"Brev.gif"_s), 16, 12));
    QVERIFY(TestPictures::writeJpeg(pic(u"foto.jpg"_s), 200, 100));
}

void TstWindowRequests::cleanupTestCase()
{
    m_doc.stop();
}

void TstWindowRequests::init()
{
    m_prompts = m_doc.freshState();
    SettingsStore &s = Services::settings();
    s.set(u"Default"_s, u"ColorText"_s, QString::number(MarkedText::TextColor));
    s.set(u"Default"_s, u"RegMailLink"_s, u"a@b.se"_s);
    s.set(u"Default"_s, u"MyMailText"_s, u"Skriv till oss"_s);
    state().WorkDir = m_pics.path() + u'/';
    Prefs::AutoCopyYes.set(QStringLiteral("0"));
    // No folder chosen in a file dialog carries over from the previous case.
    auto dialogs = std::make_unique<FakeFileDialogs>();
    m_doc.env()->dialogs = dialogs.get();
    Services::setFileDialogs(std::move(dialogs));
    m_form = m_doc.freshDocument();
    QVERIFY(m_form);
}

void TstWindowRequests::cleanup()
{
    m_doc.env()->modal->driver = nullptr;
    Fotolista::destroyInstance();
    GetPicture::destroyInstance();
    UrlBox::destroyInstance();
    Tablebox::destroyInstance();
    MailLink::destroyInstance();
    FileSelectBox::destroyInstance();
    CodeWizard::destroyInstance();
    GlobSetup::destroyInstance();
    if (MapBox::isLoaded())
        MapBox::unload();
    m_doc.closeDocuments();
    QVERIFY2(m_prompts->allUsed(), qPrintable(m_prompts->pending().join(u'|')));
}

// ---------------------------------------------------------------------------
// The picture picker

// Each use of the picker, in order: "pick" chooses Brev.gif, "close" closes
// the window, "empty" presses OK with no file selected, which chooses
// nothing either: the text, or the picture chosen before, stays.
void TstWindowRequests::mailLinkPictureFromThePicker_data()
{
    QTest::addColumn<QStringList>("uses");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("written");
    const QString picture = uR"(<A HREF="mailto:a@b.se"><IMG SRC="Brev.gif" BORDER="0"></A>)"_s;
    const QString text = uR"(<A HREF="mailto:a@b.se">Skriv till oss</A>)"_s;
    QTest::newRow("picture chosen") << QStringList{u"pick"_s} << u"<Vald bild>"_s << picture;
    QTest::newRow("picker closed") << QStringList{u"close"_s} << u"Skriv till oss"_s << text;
    QTest::newRow("OK with no file") << QStringList{u"empty"_s} << u"Skriv till oss"_s << text;
    QTest::newRow("OK with no file after a picture") << QStringList{u"pick"_s, u"empty"_s} << u"<Vald bild>"_s
                                                     << picture;
}

void TstWindowRequests::mailLinkPictureFromThePicker()
{
    QFETCH(QStringList, uses);
    QFETCH(QString, shown);
    QFETCH(QString, written);
    QFile::remove(m_work.filePath(u"Brev.gif"_s));
    state().WorkDir = m_work.path() + u'/';
    Prefs::AutoCopyYes.set(QStringLiteral("1"));
    QString title;
    QString use;
    m_doc.env()->modal->driver = [&](QDialog *d) {
        auto *g = qobject_cast<GetPicture *>(d);
        QVERIFY(g);
        title = g->windowTitle();
        if (use == u"close"_s) {
            g->close();
            return;
        }
        QVERIFY(g->pointAt(m_pics.path()));
        if (use == u"pick"_s)
            QVERIFY(g->Dir1->selectFile(u"Brev.gif"_s));
        g->Command1->click();
    };
    MarkedText::setUp(ed(), u"|"_s);
    MailLink::showModeless();
    MailLink *m = MailLink::existing();
    QVERIFY(m);
    for (const QString &u : uses) {
        use = u;
        m->Command3->click();
    }
    const bool picked = uses.contains(u"pick"_s);
    QCOMPARE(title, u"Välj bild"_s);
    QCOMPARE(m->Text2->text(), shown);
    QCOMPARE(m->Text2->isEnabled(), !picked);
    m->Command2->click();
    QCOMPARE(ed()->text(), written);
    QVERIFY(!ed()->text().contains(u"Vald bild"_s));
    QCOMPARE(QFileInfo::exists(m_work.filePath(u"Brev.gif"_s)), picked);
}

// The pickers a Part opens on no folder of their own ("Välj bild" from the
// picture tool and from the e-mail link, "Flera bilder", the image-map
// editor's "Öppna ny bild...") open where the user works: the active
// document's folder, else the folder last chosen in a file dialog, else the
// installation folder.
void TstWindowRequests::pickersStartWhereTheUserWorks_data()
{
    QTest::addColumn<QString>("known");
    QTest::newRow("a saved document is active") << u"document"_s;
    QTest::newRow("an unsaved document, a file dialog used") << u"file dialog"_s;
    QTest::newRow("nothing known") << u"nothing"_s;
}

void TstWindowRequests::pickersStartWhereTheUserWorks()
{
    QFETCH(QString, known);
    QTemporaryDir site;
    QVERIFY(site.isValid());
    const QString documentFolder = FolderBrowser::cleanFolder(site.path() + u"/Webb"_s);
    const QString dialogFolder = FolderBrowser::cleanFolder(site.path() + u"/Senast"_s);
    QVERIFY(QDir().mkpath(documentFolder) && QDir().mkpath(dialogFolder));
    if (known != u"nothing"_s) {
        m_doc.env()->dialogs->openResults << dialogFolder + u"/sida.htm"_s;
        QVERIFY(Services::fileDialogs().openFile(FileDialogRequest{}));
    }
    if (known == u"document"_s)
        m_form->setCaption(documentFolder + u"/Index.htm"_s);
    const QString expected = known == u"document"_s      ? documentFolder
                             : known == u"file dialog"_s ? dialogFolder
                                                         : FolderBrowser::cleanFolder(AppPaths::appPath());

    QStringList opened;
    m_doc.env()->modal->driver = [&](QDialog *d) {
        auto *g = qobject_cast<GetPicture *>(d);
        QVERIFY(g);
        opened << g->Dir1->folder();
        g->close();
    };
    Dispatcher::handler(u"Klickbar bild/bildmapp"_s)(nullptr);
    QCOMPARE(opened, QStringList{expected});

    MapBox *map = MapBox::existing();
    QVERIFY(map);
    m_doc.env()->dialogs->openResults << std::nullopt;
    map->GetGif_Click();
    QCOMPARE(m_doc.env()->dialogs->requests.last().title, u"Välj en Gif-bild att skapa map av:"_s);
    QCOMPARE(FolderBrowser::cleanFolder(m_doc.env()->dialogs->requests.last().startDir), expected);

    MailLink::showModeless();
    QVERIFY(MailLink::existing());
    MailLink::existing()->Command3->click();
    QCOMPARE(opened, (QStringList{expected, expected}));

    Dispatcher::handler(u"Flera bilder"_s)(nullptr);
    QVERIFY(FileSelectBox::existing());
    QCOMPARE(FileSelectBox::existing()->Dir1->folder(), expected);
}

void TstWindowRequests::tableBackgroundFromTheBackgroundChooser()
{
    const QString folder = AppPaths::path(u"bilder/bakgrundsbilder"_s);
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(TestPictures::writeGif(folder + u"/Prov.gif"_s, 8, 8));
    Tablebox::showModeless();
    Tablebox *t = Tablebox::existing();
    QVERIFY(t);
    QString title;
    QString opened;
    m_doc.env()->modal->driver = [&](QDialog *d) {
        auto *g = qobject_cast<GetPicture *>(d);
        QVERIFY(g);
        title = g->windowTitle();
        opened = g->Dir1->folder();
        QVERIFY(g->Dir1->selectFile(u"Prov.gif"_s));
        g->Command1->click();
    };
    t->Command7->click();
    QFile::remove(folder + u"/Prov.gif"_s);
    QCOMPARE(title, u"Välj bild att använda som bakgrundsbild"_s);
    QCOMPARE(opened, FolderBrowser::cleanFolder(folder));
    // Copying is off: the picture is named by the way to it where it lies.
    QCOMPARE(t->BgPic->text(), QDir(m_pics.path()).relativeFilePath(folder + u"/Prov.gif"_s));
    QCOMPARE(ed()->text(), QString());
}

// ---------------------------------------------------------------------------
// The picture dialog

void TstWindowRequests::tablePictureCellsFromThePictureDialog_data()
{
    QTest::addColumn<bool>("gif");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("imageMap");
    QTest::addColumn<QString>("cell");
    QTest::newRow("JPG-bild") << false << u"Infoga JPG-bild"_s << u"foto.jpg"_s << true
                              << uR"(<IMG SRC="foto.jpg" ALT="foto.jpg" WIDTH=200 HEIGHT=100>)"_s;
    QTest::newRow("GIF-bild") << true << u"Infoga GIF-bild"_s << u"sol.gif"_s << false
                              << uR"(<IMG SRC="sol.gif" ALT="sol.gif" WIDTH=120 HEIGHT=80>)"_s;
}

void TstWindowRequests::tablePictureCellsFromThePictureDialog()
{
    QFETCH(bool, gif);
    QFETCH(QString, caption);
    QFETCH(QString, file);
    QFETCH(bool, imageMap);
    QFETCH(QString, cell);
    MarkedText::setUp(ed(), u"abc|"_s);
    Tablebox::showModeless();
    Tablebox *t = Tablebox::existing();
    choose(t->Colsar, u"2"_s);
    t->Grid1->setCurrentCell(0, 1);
    (gif ? t->SSCommand3 : t->Command3D5)->click();

    Fotolista *f = Fotolista::existing();
    QVERIFY(f);
    QVERIFY(f->isVisible());
    QVERIFY(!f->isModal());
    QCOMPARE(f->windowTitle(), caption);
    QCOMPARE(f->SSCommand1->isEnabled(), imageMap);
    QVERIFY(f->Dir1->selectFile(file));
    f->Command3D3->click();
    QCOMPARE(t->cellText(0, 1), cell);
    QCOMPARE(t->cellText(0, 0), QString());
    QCOMPARE(MarkedText::marked(ed()), u"abc|"_s);
    QVERIFY(!Fotolista::isLoaded());
    QVERIFY(Tablebox::isLoaded());
}

void TstWindowRequests::pictureButtonAddressFromTheLinkDialog_data()
{
    QTest::addColumn<bool>("intoTable");
    QTest::addColumn<QString>("tag");
    // The status text belongs to a link in the document; a cell gets the link without it.
    QTest::newRow("document") << false
                              << uR"(<A HREF="http://www.example.se/" onMouseOver="self.status='Hej';return true">)"
                                 uR"(<IMG SRC="sol.gif" ALT="sol.gif" BORDER="0"></A>)"_s;
    QTest::newRow("table cell") << true
                                << uR"(<A HREF="http://www.example.se/"><IMG SRC="sol.gif" ALT="sol.gif" BORDER="0"></A>)"_s;
}

void TstWindowRequests::pictureButtonAddressFromTheLinkDialog()
{
    QFETCH(bool, intoTable);
    QFETCH(QString, tag);
    MarkedText::setUp(ed(), u"|"_s);
    Tablebox *t = nullptr;
    if (intoTable) {
        Tablebox::showModeless();
        t = Tablebox::existing();
        t->SSCommand3->click();
    } else {
        MarkedText::run(u"GIF-bild"_s);
    }
    Fotolista *f = Fotolista::existing();
    QVERIFY(f);
    QVERIFY(f->Dir1->selectFile(u"sol.gif"_s));

    QWidget *owner = nullptr;
    UrlBox::Request mode = UrlBox::Request::None;
    m_doc.env()->modal->driver = [&](QDialog *d) {
        auto *u = qobject_cast<UrlBox *>(d);
        QVERIFY(u);
        owner = u->parentWidget();
        mode = u->request();
        u->Url->setText(u"http://www.example.se/"_s);
        u->AddHelp->setChecked(true);
        u->Command3D4->click();
    };
    m_prompts->expectInput(u"statusmenyn"_s, u"Hej"_s);
    f->MakeButtPic->click();
    QCOMPARE(owner, f);
    QVERIFY(mode == UrlBox::Request::PictureButton);
    // The link dialog has gone; what it prepared waits for the picture's insert.
    QVERIFY(!UrlBox::isLoaded());
    QVERIFY(!f->ChangeSize->isChecked());

    f->Command3D3->click();
    if (intoTable) {
        QCOMPARE(t->currentCellText(), tag);
        QCOMPARE(ed()->text(), QString());
    } else {
        QCOMPARE(ed()->text(), tag);
    }
    QVERIFY(!Fotolista::isLoaded());
}

void TstWindowRequests::pictureButtonLinkDialogClosed()
{
    MarkedText::setUp(ed(), u"|"_s);
    MarkedText::run(u"GIF-bild"_s);
    Fotolista *f = Fotolista::existing();
    QVERIFY(f);
    int shown = 0;
    m_doc.env()->modal->driver = [&](QDialog *d) {
        ++shown;
        d->close();
    };
    f->MakeButtPic->click();
    QCOMPARE(shown, 1);
    QVERIFY(!UrlBox::isLoaded());
    // Closed, the link dialog answers no link: no address and no extras.
    QVERIFY(!mediaHooks().askPictureButtonAddress(f));
    QCOMPARE(shown, 2);
    QVERIFY(f->isVisible());
    // The dialog is still the user's: another option inserts a plain picture.
    f->Option3D1->click();
    QVERIFY(f->Dir1->selectFile(u"sol.gif"_s));
    f->Command3D3->click();
    QCOMPARE(ed()->text(), uR"(<IMG SRC="sol.gif" ALT="sol.gif" BORDER="0">)"_s);
}

// ---------------------------------------------------------------------------
// Where the answering window stands, on a screen of 1024 x 768 (main below)

namespace {

QRect screenArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The main window as the user has it on a small screen: over all of it.
void mainWindowOverTheScreen()
{
    QWidget *main = mainWindow();
    main->setGeometry(screenArea());
    QCoreApplication::processEvents();
}

QString describe(const QRect &r)
{
    return u"%1,%2 %3x%4"_s.arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

// The link dialog (580 x 620) answers a row of the wizard (402 x 340) from
// beside it: the row that asked stays in sight, both windows on the screen.
void TstWindowRequests::wizardLinkDialogLeavesTheRowInSight_data()
{
    QTest::addColumn<QString>("where");   // where the wizard stands when asked
    QTest::addColumn<int>("row");
    QTest::newRow("where it opens, first row") << u"opened"_s << 0;
    QTest::newRow("where it opens, a lower row") << u"opened"_s << 1;
    QTest::newRow("at the left edge") << u"left"_s << 0;
    QTest::newRow("at the right edge") << u"right"_s << 0;
    QTest::newRow("at the bottom right") << u"bottom right"_s << 0;
}

void TstWindowRequests::wizardLinkDialogLeavesTheRowInSight()
{
    QFETCH(QString, where);
    QFETCH(int, row);
    QCOMPARE(screenArea().size(), QSize(1024, 768));
    mainWindowOverTheScreen();
    MarkedText::setUp(ed(), u"x|"_s);
    CodeWizard::showModeless();
    CodeWizard *w = CodeWizard::existing();
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    choose(w->TaggCombo, row == 0 ? u"<A>"_s : u"<IMG>"_s);
    // <A>: HREF is the first row; <IMG>: LONGDESC, further down.
    int asking = 0;
    if (row != 0) {
        for (asking = 0; asking < w->GridData.size(); ++asking)
            if (w->GridData.at(asking).name == u"LONGDESC"_s)
                break;
        QVERIFY(asking > 0 && asking < w->GridData.size());
    }
    // The user opens the row's list where the row is in sight.
    w->DBGrid1->setCurrentCell(asking, 1);
    w->DBGrid1->scrollTo(w->DBGrid1->model()->index(asking, 1));
    const QRect area = screenArea();
    const QRect frame = w->frameGeometry();
    if (where == u"left"_s)
        w->move(area.topLeft() + QPoint(0, 100));
    else if (where == u"right"_s)
        w->move(area.right() + 1 - frame.width(), area.top() + 100);
    else if (where == u"bottom right"_s)
        w->move(area.bottomRight() + QPoint(1, 1) - QPoint(frame.width(), frame.height()));
    QCoreApplication::processEvents();

    QRect dialog, rowOnScreen, wizard;
    m_doc.env()->modal->driver = [&](QDialog *d) {
        auto *u = qobject_cast<UrlBox *>(d);
        QVERIFY(u);
        // Shown as the modal showing shows it.
        u->show();
        QVERIFY(QTest::qWaitForWindowExposed(u));
        dialog = u->frameGeometry();
        wizard = w->frameGeometry();
        const QRect cells = w->DBGrid1->visualRect(w->DBGrid1->model()->index(asking, 0))
                                .united(w->DBGrid1->visualRect(w->DBGrid1->model()->index(asking, 1)));
        rowOnScreen = QRect(w->DBGrid1->viewport()->mapToGlobal(cells.topLeft()), cells.size());
        u->Url->setText(u"sida.htm"_s);
        u->Command3D4->click();
    };
    w->SubAttribs_Click(asking, u"(länk)"_s);
    QVERIFY2(!dialog.isEmpty(), "the link dialog was not shown");
    QVERIFY2(area.contains(dialog), qPrintable(describe(dialog)));
    QVERIFY2(area.contains(wizard), qPrintable(describe(wizard)));
    QVERIFY2(!dialog.intersects(rowOnScreen), qPrintable(describe(dialog) + u" over "_s + describe(rowOnScreen)));
    // Both fit side by side on this screen: nothing of the wizard is covered.
    QVERIFY2(!dialog.intersects(wizard), qPrintable(describe(dialog) + u" over "_s + describe(wizard)));
    QCOMPARE(w->DBGrid1->item(asking, 1)->text(), u"sida.htm"_s);
}

// The map editor opens maximised: the link dialog stands over it, clear of
// the area just marked.
void TstWindowRequests::mapLinkDialogLeavesTheAreaInSight_data()
{
    QTest::addColumn<QRect>("marked");   // in the picture's pixels
    QTest::addColumn<QRect>("normal");   // where the user put the editor; empty: maximised, as it opens
    QTest::addColumn<bool>("whole");     // whether the screen has room for the whole area beside the dialog
    QTest::newRow("at the left") << QRect(QPoint(20, 30), QPoint(200, 150)) << QRect() << true;
    QTest::newRow("at the right") << QRect(QPoint(800, 300), QPoint(990, 450)) << QRect() << true;
    QTest::newRow("at the top, over the whole width") << QRect(QPoint(1, 1), QPoint(990, 40)) << QRect() << true;
    // Not maximised, near the screen's right edge: the dialog (584 wide)
    // fits neither left nor right of the area, so the editor moves over.
    QTest::newRow("not maximised, near the right edge")
        << QRect(QPoint(150, 100), QPoint(400, 250)) << QRect(324, 60, 700, 560) << true;
    // The editor goes as far as the screen's edge, and the area is partly in sight.
    QTest::newRow("not maximised, the screen's edge in the way")
        << QRect(QPoint(250, 100), QPoint(600, 250)) << QRect(100, 60, 924, 560) << false;
}

void TstWindowRequests::mapLinkDialogLeavesTheAreaInSight()
{
    QFETCH(QRect, marked);
    QFETCH(QRect, normal);
    QFETCH(bool, whole);
    QCOMPARE(screenArea().size(), QSize(1024, 768));
    const QString picture = m_work.filePath(u"karta.png"_s);
    QImage white(1000, 600, QImage::Format_RGB32);
    white.fill(Qt::white);
    QVERIFY(white.save(picture));
    mediaHooks().showMapEditor(picture, false);
    MapBox *m = MapBox::existing();
    QVERIFY(m);
    QVERIFY(QTest::qWaitForWindowExposed(m));
    QVERIFY(m->isMaximized());
    if (!normal.isEmpty()) {
        m->showNormal();
        m->setGeometry(normal);
        QTRY_VERIFY(!m->isMaximized() && m->geometry() == normal);
    }
    const QRect before = m->frameGeometry();
    QRect dialog, markedOnScreen, editor;
    m_doc.env()->modal->driver = [&](QDialog *d) {
        auto *u = qobject_cast<UrlBox *>(d);
        QVERIFY(u);
        u->show();
        QVERIFY(QTest::qWaitForWindowExposed(u));
        dialog = u->frameGeometry();
        editor = m->frameGeometry();
        markedOnScreen = QRect(m->Canvas->mapToGlobal(marked.topLeft()), marked.size());
        u->Url->setText(u"sida.htm"_s);
        u->Command3D4->click();
    };
    QTest::mousePress(m->Canvas, Qt::LeftButton, {}, marked.topLeft());
    QTest::mouseMove(m->Canvas, marked.center());
    QTest::mouseRelease(m->Canvas, Qt::LeftButton, {}, marked.bottomRight());
    QVERIFY2(!dialog.isEmpty(), "the link dialog was not shown");
    const QRect area = screenArea();
    QVERIFY2(area.contains(dialog), qPrintable(describe(dialog)));
    QVERIFY2(area.contains(editor), qPrintable(describe(editor)));
    // Where even the screen's edge leaves too little room, the editor goes
    // to it and as much of the area as can be is in sight.
    QRect inSight = markedOnScreen;
    if (!whole) {
        QCOMPARE(editor.left(), area.left());
        inSight.setWidth(markedOnScreen.width() / 2);
    }
    QVERIFY2(!dialog.intersects(inSight), qPrintable(describe(dialog) + u" over "_s + describe(inSight)));
    // A maximised editor stays as it is.
    if (normal.isEmpty())
        QCOMPARE(editor, before);
    QCOMPARE(m->List1->count(), 1);
}

// "Länk" of the table dialog: the link dialog stands beside the cell that
// asked, not over it, both windows on the screen.
void TstWindowRequests::tableLinkDialogLeavesTheCellInSight_data()
{
    QTest::addColumn<QString>("where");   // where the table dialog stands when asked
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::newRow("where it opens, first cell") << u"opened"_s << 0 << 0;
    QTest::newRow("where it opens, last cell") << u"opened"_s << 2 << 2;
    QTest::newRow("at the left edge") << u"left"_s << 0 << 2;
    QTest::newRow("at the right edge") << u"right"_s << 2 << 0;
    QTest::newRow("at the bottom right") << u"bottom right"_s << 2 << 2;
}

void TstWindowRequests::tableLinkDialogLeavesTheCellInSight()
{
    QFETCH(QString, where);
    QFETCH(int, row);
    QFETCH(int, column);
    QCOMPARE(screenArea().size(), QSize(1024, 768));
    mainWindowOverTheScreen();
    MarkedText::setUp(ed(), u"x|"_s);
    Tablebox::showModeless();
    Tablebox *t = Tablebox::existing();
    QVERIFY(t);
    QVERIFY(QTest::qWaitForWindowExposed(t));
    choose(t->Rowsar, u"3"_s);
    choose(t->Colsar, u"3"_s);
    const QRect area = screenArea();
    const QRect frame = t->frameGeometry();
    if (where == u"left"_s)
        t->move(area.topLeft() + QPoint(0, 60));
    else if (where == u"right"_s)
        t->move(area.right() + 1 - frame.width(), area.top() + 60);
    else if (where == u"bottom right"_s)
        t->move(area.bottomRight() + QPoint(1, 1) - QPoint(frame.width(), frame.height()));
    QCoreApplication::processEvents();
    t->Grid1->setCurrentCell(row, column);

    t->Command3D3->click();
    UrlBox *u = UrlBox::existing();
    QVERIFY(u && u->isVisible() && !u->isModal());
    QVERIFY(QTest::qWaitForWindowExposed(u));
    const QRect dialog = u->frameGeometry();
    const QRect table = t->frameGeometry();
    const QRect cell = t->Grid1->visualRect(t->Grid1->model()->index(row, column));
    QVERIFY(t->Grid1->viewport()->rect().contains(cell));
    const QRect cellOnScreen(t->Grid1->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    QVERIFY2(area.contains(dialog), qPrintable(describe(dialog)));
    QVERIFY2(area.contains(table), qPrintable(describe(table)));
    QVERIFY2(!dialog.intersects(cellOnScreen), qPrintable(describe(dialog) + u" over "_s + describe(cellOnScreen)));

    // The link still goes into the cell that asked.
    u->Url->setText(u"sida.htm"_s);
    u->Adress->setText(u"Min sida"_s);
    u->Command3D4->click();
    QVERIFY(t->cellText(row, column).contains(u"sida.htm"_s));
}

// "Redigera" in the picture dialog the wizard waits for, with no picture
// editor set and no desktop program for the picture: after the notice the
// settings window stands over the picture dialog, is the window the keys go
// to, and takes what the user types.
void TstWindowRequests::settingsFromThePictureDialogUnderTheWizard()
{
    Services::settings().set(u"Default"_s, u"PhotoEdit"_s, QString());
    m_doc.env()->launcher->openResult = false;
    mainWindowOverTheScreen();
    MarkedText::setUp(ed(), u"x|"_s);
    CodeWizard::showModeless();
    CodeWizard *w = CodeWizard::existing();
    QVERIFY(w);
    choose(w->TaggCombo, u"<IMG>"_s);
    QCOMPARE(w->GridData.at(0).name, u"SRC"_s);

    m_doc.env()->modal->shown.clear();
    const QString typed = u"/usr/bin/gimp"_s;
    QPointer<Fotolista> picture;
    QPointer<GlobSetup> settings;
    bool settingsOverThePictureDialog = false;
    bool settingsActive = false;
    QString settingsText;
    m_prompts->expect(u"Program att redigera bilder med ej konfigurerat!"_s, Answer::OK, u"Program saknas"_s);
    // Each modal showing as QDialog::exec makes it: modal to the whole
    // program, shown, and the window the keys go to.
    m_doc.env()->modal->driver = [&](QDialog *d) {
        d->setWindowModality(Qt::ApplicationModal);
        d->show();
        // Not qWaitForWindowActive: it counts a window active whose
        // transient parent is. The activation the showing asked for is
        // waiting in the queue.
        QTRY_VERIFY(QGuiApplication::focusWindow() == d->windowHandle());
        if (auto *f = qobject_cast<Fotolista *>(d)) {
            picture = f;
            QVERIFY(f->Dir1->selectFile(u"sol.gif"_s));
            f->Command3D1->click();
            // The desktop has no program for the picture either.
            m_doc.env()->launcher->endOpens();
            if (f)
                f->close();
            return;
        }
        auto *g = qobject_cast<GlobSetup *>(d);
        QVERIFY(g);
        settings = g;
        settingsOverThePictureDialog =
            picture && g->windowHandle()->transientParent() == picture->windowHandle();
        settingsActive = QApplication::activeWindow() == g && QGuiApplication::focusWindow() == g->windowHandle();
        QCOMPARE(g->frontBox(), 8);
        // Typed as the window system delivers keys: a window that a modal
        // dialog blocks would get none of them.
        for (const QChar c : typed)
            QTest::keyClick(QGuiApplication::focusWindow(), c.toLatin1());
        settingsText = g->PhotoEdit->text();
        g->close();
    };
    w->SubAttribs_Click(0, u"(bild)"_s);
    QVERIFY(settings.isNull() || !settings->isVisible());
    QCOMPARE(m_doc.env()->modal->shown,
             (QStringList{u"Infoga bild"_s, u"Inställningar i Orbelune"_s}));
    QVERIFY(settingsOverThePictureDialog);
    QVERIFY(settingsActive);
    QCOMPARE(settingsText, typed);
    // Closed without a picture, the wizard's row is as it was.
    QCOMPARE(w->GridData.at(0).value, QString());
}

int main(int argc, char *argv[])
{
    // The answering windows are placed for a small screen: 1024 x 768.
    const SmallScreen screen(1024, 768);
    QApplication app(argc, argv);
    TstWindowRequests test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_WindowRequests.moc"
