// Every window that writes into "the document" writes into the document
// window that is active at the moment of the write, whichever it was opened
// from; with no document it tells the user, writes nothing and stays open
// with what the user entered.
#include <QtTest>

#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <functional>

#include "core/base/AppState.h"
#include "core/base/Preferences.h"
#include "core/pickers/FolderBrowser.h"
#include "dialogs/CodeWizard.h"
#include "commands/NewPage.h"
#include "dialogs/Colorboxen.h"
#include "dialogs/Formbox.h"
#include "dialogs/MailLink.h"
#include "dialogs/StyleInsert.h"
#include "dialogs/Tablebox.h"
#include "documents/TagLibrary.h"
#include "dialogs/UrlBox.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "media/EmbedBox.h"
#include "media/FileSelectBox.h"
#include "media/Fotolista.h"
#include "media/Ljudbox.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"
#include "support/DocumentCase.h"
#include "support/MainWindowFixture.h"
#include "support/TestPictures.h"

using namespace Qt::StringLiterals;

namespace {

// The page every new document gets in this test. Its only body text is "Text", and each document
// that must stay untouched is compared against this string exactly.
const QString Page = u"<HTML><HEAD><TITLE>Sida</TITLE></HEAD>\n<BODY>\nText\n</BODY></HTML>\n"_s;
// The notice a write must show when no document is open; it is answered with OK.
const QString NoDocument = u"Det finns inget öppet dokument att infoga i..."_s;
// The user picks a stored set of black on white with "Visa": every colour
// of it is written, into the page's own BODY tag.
void chooseStoredColours(Colorboxen *c)
{
    // The stored colours become black on white in the written tag: the first value 16777215 is
    // 0xFFFFFF, written as BGCOLOR=#FFFFFF, and the second value 0 is written as TEXT=#000000.
    Services::settings().set(u"Colors"_s, u"Vit"_s, u"16777215,0,16711680,255,8388736"_s);
    c->GetSavedColors();
    c->Command2_Click();
}

const QString FormAddress = u"Vill du posta detta formulär till denna Email-adress?"_s;

// One writing window: how it is opened, what the user enters before a write
// (entered again after a document change where the window follows the new
// document, as the page colours do), the write itself, a text the user typed
// that must survive a refused write, and what the write leaves in the document.
struct WritingWindow {
    QString name;
    std::function<void()> open;
    std::function<void()> enter;
    std::function<void(FakePrompts *)> write;
    // Looks the window up each time it is called, so after a reopen it returns the instance that
    // exists then, or null.
    std::function<QWidget *()> window;
    // Reads back the input that the refused write must leave unchanged, as a string, so every kind
    // of window can be compared the same way.
    std::function<QString()> typed;
    QString written;
};

} // namespace

class TstWritingWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void writesIntoTheActiveDocument_data();
    void writesIntoTheActiveDocument();
    void pageColoursReadAfterALoadWriteIntoTheActiveDocument();
    void pageColoursFollowTheActiveDocument();

private:
    Form1 *newPage();
    static void closeAll();
    QList<WritingWindow> windows();

    // Created in initTestCase and deleted in cleanupTestCase, so one main window serves every
    // case.
    MainWindowWithEnv *m_fx = nullptr;
    DocumentCase m_doc;
    FakePrompts *m_prompts = nullptr;
    // Lives for the whole run; the picture, the sound and, in one case, a coloured page are
    // written into it.
    QTemporaryDir m_files;
};

void TstWritingWindows::initTestCase()
{
    m_fx = new MainWindowWithEnv;
    QVERIFY(m_files.isValid());
    // Sol.gif (12 by 8) and the 300-byte Regn.wav are the files that the picture, multi-insert,
    // sound and LiveAudio cases select.
    QVERIFY(TestPictures::writeGif(m_files.filePath(u"Sol.gif"_s), 12, 8));
    QVERIFY(TestPictures::writeBytes(m_files.filePath(u"Regn.wav"_s), QByteArray(300, 'r')));
    // The tag library is truncated and rewritten so that the code wizard case has an "<HR>" entry
    // to pick.
    QFile lib(TagLibrary::path());
    QVERIFY(lib.open(QIODevice::WriteOnly | QIODevice::Truncate));
    lib.write(":HTML-VERSION Test\r\n<HR>=SIZE|2\r\n");
}

void TstWritingWindows::cleanupTestCase()
{
    delete m_fx;
}

void TstWritingWindows::init()
{
    // Each case starts with a fresh prompt fake; cleanup checks that every prompt it was told to
    // expect was shown.
    m_prompts = m_doc.freshState();
    SetDocumentActivation(true);
    // Kept with a trailing slash, like the StandKat folder below.
    state().WorkDir = m_files.path() + u'/';
    Prefs::AutoCopyYes.set(QStringLiteral("0"));
    Services::settings().set(u"Default"_s, u"RegMailLink"_s, u"a@b.se"_s);
    // A page never saved works in this folder, where the pictures and sounds are.
    Services::settings().set(u"Default"_s, u"StandKat"_s, m_files.path() + u'/');
}

void TstWritingWindows::cleanup()
{
    Tablebox::unload();
    MailLink::unload();
    UrlBox::unload();
    CodeWizard::unload();
    Colorboxen::unload();
    Formbox::unload();
    StyleInsert::unload();
    Ljudbox::destroyInstance();
    EmbedBox::destroyInstance();
    Fotolista::unload();
    FileSelectBox::destroyInstance();
    // Flushes objects queued with deleteLater, so windows unloaded above are gone before the
    // documents close and before the next case opens new ones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_doc.closeDocuments();
    // Fails the case if any expected prompt was not shown, and lists the ones still pending.
    QVERIFY2(m_prompts->allUsed(), qPrintable(m_prompts->pending().join(u'|')));
}

Form1 *TstWritingWindows::newPage()
{
    // NewDocument can return null; callers verify the pointer. The caret is put before "Text", so
    // writes land inside BODY and not in the head.
    Form1 *f = NewDocument();
    if (f) {
        f->Text1->setText(Page);
        f->Text1->setSelStart(f->Text1->text().indexOf(u"Text"_s));
    }
    return f;
}

// Closes every document the way the user does, changes unsaved.
void TstWritingWindows::closeAll()
{
    // Each pass closes the active document. The loop stops when a close fails, since the same
    // document would otherwise stay active and the loop would never end.
    while (Form1 *f = ActiveDocument())
        if (!MainWindowFixture::closeDoc(f, UnsavedChanges::Discard))
            break;
}

QList<WritingWindow> TstWritingWindows::windows()
{
    // Captured by value in the file-picking entries, because the list outlives this call.
    const QString folder = m_files.path();
    return {
        {u"table"_s, [] { Tablebox::showModeless(); },
         [] {}, [](FakePrompts *) { Tablebox::existing()->Command3D4_Click(); },
         [] { return static_cast<QWidget *>(Tablebox::existing()); },
         [] { return Tablebox::existing()->Rowsar->currentText(); }, u"<TABLE"_s},
        {u"mail link"_s, [] { MailLink::showModeless(); },
         [] { MailLink::existing()->Text1->setText(u"anna@exempel.se"_s); },
         [](FakePrompts *) { MailLink::existing()->Command2_Click(); },
         [] { return static_cast<QWidget *>(MailLink::existing()); },
         [] { return MailLink::existing()->Text1->text(); }, u"mailto:anna@exempel.se"_s},
        {u"link"_s, [] { UrlBox::showModeless(); },
         [] {
             UrlBox::existing()->Url->setText(u"Sida.htm"_s);
             UrlBox::existing()->Adress->setText(u"Min sida"_s);
         },
         [](FakePrompts *) { UrlBox::existing()->Command3D4_Click(); },
         [] { return static_cast<QWidget *>(UrlBox::existing()); },
         [] { return UrlBox::existing()->Url->text(); }, u"Sida.htm\">Min sida</A>"_s},
        {u"code wizard"_s, [] { CodeWizard::showModeless(); },
         [] {
             CodeWizard *w = CodeWizard::existing();
             w->TaggCombo->setCurrentIndex(w->TaggCombo->findText(u"<HR>"_s));
         },
         [](FakePrompts *) { CodeWizard::existing()->Command1_Click(); },
         [] { return static_cast<QWidget *>(CodeWizard::existing()); },
         [] { return CodeWizard::existing()->TaggCombo->currentText(); }, u"<HR"_s},
        {u"page colours"_s, [] { Colorboxen::showModeless(); },
         [] {
             Colorboxen *c = Colorboxen::existing();
             chooseStoredColours(c);
             c->Text1->setText(u"Min färg"_s);
         },
         [](FakePrompts *) { Colorboxen::existing()->Command3D3_Click(); },
         [] { return static_cast<QWidget *>(Colorboxen::existing()); },
         [] { return Colorboxen::existing()->Text1->text(); }, u"<BODY BGCOLOR=#FFFFFF TEXT=#000000"_s},
        {u"form"_s, [] { Formbox::showModeless(); },
         [] {},
         [](FakePrompts *p) {
             // The address is asked only when a document is active. With none, the no-document
             // notice is the one prompt expected, and an extra expected input would be left unused
             // and fail cleanup.
             if (ActiveDocument())
                 p->expectInput(FormAddress, u"svar@firma.se"_s);
             Formbox::existing()->Command3D4_Click();
         },
         [] { return static_cast<QWidget *>(Formbox::existing()); },
         [] { return Formbox::existing()->Rows->currentText(); }, u"mailto:svar@firma.se"_s},
        {u"style"_s, [] { StyleInsert::showModeless(); },
         [] { StyleInsert::existing()->Option4->setChecked(true); },
         [](FakePrompts *) { StyleInsert::existing()->Command2_Click(); },
         [] { return static_cast<QWidget *>(StyleInsert::existing()); },
         [] { return QString::number(StyleInsert::existing()->Option4->isChecked()); }, u"{"_s},
        {u"sound"_s, [] { Ljudbox::showFor(u"Infoga ljudfil i WAV-format:"_s, u"*.wav"_s, false); },
         [folder] {
             Ljudbox::existing()->Dir1->setFolder(folder);
             Ljudbox::existing()->Dir1->selectFile(u"Regn.wav"_s);
         },
         [](FakePrompts *) { Ljudbox::existing()->Command3D3_Click(); },
         [] { return static_cast<QWidget *>(Ljudbox::existing()); },
         [] { return Ljudbox::existing()->Dir1->selectedFile(); }, u"Regn.wav"_s},
        {u"LiveAudio"_s, [] { EmbedBox::showDialog(); },
         [folder] {
             EmbedBox::existing()->Dir1->setFolder(folder);
             EmbedBox::existing()->Dir1->selectFile(u"Regn.wav"_s);
         },
         [](FakePrompts *) { EmbedBox::existing()->Command3D3_Click(); },
         [] { return static_cast<QWidget *>(EmbedBox::existing()); },
         [] { return EmbedBox::existing()->Dir1->selectedFile(); }, u"Regn.wav"_s},
        {u"picture"_s, [] { Fotolista::showWithPattern(u"*.gif"_s); },
         [folder] {
             Fotolista::existing()->Dir1->setFolder(folder);
             Fotolista::existing()->Dir1->selectFile(u"Sol.gif"_s);
         },
         [](FakePrompts *) { Fotolista::existing()->Command3D3_Click(); },
         [] { return static_cast<QWidget *>(Fotolista::existing()); },
         [] { return Fotolista::existing()->Dir1->selectedFile(); }, u"Sol.gif"_s},
        {u"multi-insert"_s,
         [] { FileSelectBox::showFor(u"Infoga flera bilder samtidigt"_s, {u"*.gif;*.jpg"_s}); },
         [folder] {
             FileSelectBox::existing()->Dir1->setFolder(folder);
             FileSelectBox::existing()->markFiles({u"Sol.gif"_s});
         },
         [](FakePrompts *) { FileSelectBox::existing()->Command3D3_Click(); },
         [] { return static_cast<QWidget *>(FileSelectBox::existing()); },
         [] { return FileSelectBox::existing()->markedFiles().join(u','); }, u"Sol.gif"_s},
    };
}

void TstWritingWindows::writesIntoTheActiveDocument_data()
{
    // Rows carry only an index into windows(); the test builds the list again and takes that
    // entry.
    QTest::addColumn<int>("index");
    const QList<WritingWindow> all = windows();
    for (int i = 0; i < all.size(); ++i)
        QTest::newRow(qPrintable(all.at(i).name)) << i;
}

void TstWritingWindows::writesIntoTheActiveDocument()
{
    QFETCH(int, index);
    // The case works on its own copy of that one entry.
    const WritingWindow w = windows().at(index);

    // Opened with A active, written with B active: B gets it, A is untouched.
    Form1 *a = newPage();
    Form1 *b = newPage();
    QVERIFY(a && b);
    MainWindowFixture::activate(a);
    QCOMPARE(ActiveDocument(), a);
    // Opened while A is active, so anything the window takes from the document at open time comes
    // from A.
    w.open();
    QVERIFY(w.window() && w.window()->isVisible());
    MainWindowFixture::activate(b);
    QCOMPARE(ActiveDocument(), b);
    w.enter();
    w.write(m_prompts);
    // Compared case-insensitively, since the expected snippets are matched without regard to
    // letter case; the failure message shows B's whole text.
    QVERIFY2(b->Text1->text().contains(w.written, Qt::CaseInsensitive), qPrintable(b->Text1->text()));
    QCOMPARE(a->Text1->text(), Page);

    // No document: the notice, nothing written, the window open with its input.
    w.open();
    QVERIFY(w.window());
    MainWindowFixture::activate(a);
    w.enter();
    // The window must stay open and keep its input while every document closes under it.
    closeAll();
    QVERIFY(!ActiveDocument());
    QVERIFY(w.window() && w.window()->isVisible());
    // Taken before the refused write, so a write that cleared or changed the input would show up
    // in the comparison.
    const QString typedBefore = w.typed();
    m_prompts->expect(NoDocument, Answer::OK, u"Dokument saknas"_s);
    w.write(m_prompts);
    QVERIFY(m_prompts->allUsed());
    QVERIFY(w.window() && w.window()->isVisible());
    QCOMPARE(w.typed(), typedBefore);

    // A document opened again: the write lands there.
    Form1 *c = newPage();
    QVERIFY(c);
    QCOMPARE(ActiveDocument(), c);
    w.enter();
    w.write(m_prompts);
    QVERIFY2(c->Text1->text().contains(w.written, Qt::CaseInsensitive), qPrintable(c->Text1->text()));
}

// The colour reader that runs after a coloured load chooses no document:
// "Infoga färger" writes into the one the user is in.
void TstWritingWindows::pageColoursReadAfterALoadWriteIntoTheActiveDocument()
{
    // With colour tags on, opening a page that has body colours loads the colour window, as the
    // check on isLoaded below confirms.
    Prefs::UseColorTaggs.set(QStringLiteral("1"));
    Form1 *mine = newPage();
    QVERIFY(mine);
    const QString coloured = m_files.filePath(u"farg.htm"_s);
    QVERIFY(TestPictures::writeBytes(coloured, "<HTML><HEAD></HEAD>\r\n<BODY BGCOLOR=#112233 TEXT=#445566>\r\nx\r\n</BODY></HTML>\r\n"));
    QVERIFY(OpenDocument(coloured));
    Form1 *loaded = ActiveDocument();
    // Opening the file made it the active document, a different one from the page made first.
    QVERIFY(loaded && loaded != mine);
    const QString loadedText = loaded->Text1->text();
    QVERIFY(Colorboxen::isLoaded());
    // The user goes back to the first page before showing the colour window, so the write must go
    // there and not into the document that was loaded.
    MainWindowFixture::activate(mine);

    Colorboxen::showModeless();
    Colorboxen *c = Colorboxen::existing();
    // The samples are those of the document on screen, which has no colours.
    QCOMPARE(Colorboxen::backColor(c->ColorNum), PageText::DefaultColors.background);
    chooseStoredColours(c);
    c->Command3D3_Click();
    QVERIFY(mine->Text1->text().contains(u"<BODY BGCOLOR=#FFFFFF TEXT=#000000"_s));
    // The loaded page is unchanged, so the colours were not written into it.
    QCOMPARE(loaded->Text1->text(), loadedText);
}

void TstWritingWindows::pageColoursFollowTheActiveDocument()
{
    Form1 *plain = newPage();
    // Made with NewDocument rather than newPage, because its text is replaced with a coloured page
    // at once.
    Form1 *coloured = NewDocument();
    QVERIFY(plain && coloured);
    coloured->Text1->setText(u"<HTML><HEAD></HEAD>\n<BODY BGCOLOR=#0000FF TEXT=#FF0000>\n</BODY></HTML>\n"_s);
    MainWindowFixture::activate(plain);
    Colorboxen::showModeless();
    Colorboxen *c = Colorboxen::existing();
    QCOMPARE(Colorboxen::backColor(c->ColorNum), PageText::DefaultColors.background);
    // Switching documents alone updates the samples, with no reopening of the window.
    MainWindowFixture::activate(coloured);
    QCOMPARE(Colorboxen::backColor(c->ColorNum), 0xFF0000);   // red in the low byte: #0000FF is blue
    QCOMPARE(Colorboxen::foreColor(c->TxtColor), 0x0000FF);
    MainWindowFixture::activate(plain);
    // Going back to the page without colours restores the default samples.
    QCOMPARE(Colorboxen::backColor(c->ColorNum), PageText::DefaultColors.background);
}

QTEST_MAIN(TstWritingWindows)
#include "tst_WritingWindows.moc"
