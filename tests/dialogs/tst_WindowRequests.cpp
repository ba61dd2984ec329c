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
    QCOMPARE(t->BgPic->text(), u"Prov.gif"_s);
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

QTEST_MAIN(TstWindowRequests)
#include "tst_WindowRequests.moc"
