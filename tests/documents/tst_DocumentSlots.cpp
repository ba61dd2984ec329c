/*
 * Tests how the editor gives out and frees document slots, and how its windows, document band and
 * status band follow. Each test builds a fresh MainWindowWithEnv fixture. NewDocument and
 * OpenDocument fill numbered slots in the parallel DocWindows and DocStates arrays, and closing
 * frees them. Answers to prompts are queued on fx.env.prompts and save-dialog results on
 * fx.env.dialogs before the call that shows them, and allUsed confirms each queued answer was
 * used. The row count, the edited indicator and the working folder are read back from status tools
 * after typing, activating, switching and closing.
 */
#include <QLabel>
#include <QTest>

#include <QMdiArea>
#include <QMdiSubWindow>

#include "commands/BarCommands.h"
#include "core/base/AppState.h"
#include "shell/MDIForm1.h"
#include "documents/ColorCoding.h"
#include "documents/DocWriter.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/CommandBar.h"
#include "platform/RichEdit.h"
#include "support/MainWindowFixture.h"
#include "platform/AppPaths.h"

class TestDocumentSlots : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void slotRules_data();
    void slotRules();
    void newDocumentWindow();
    void lastCloseFreesTheSlotAndKeepsTheArrays();
    void activation();
    void activationIsOffWhileClosingAllWithoutSaving();
    void firstChangeMarksEdited();
    void closeDecision_data();
    void closeDecision();
    void closeQuestionText();
    void alreadyOpen();
    void closeAllDocuments();
    void minimisedDocumentsAreAskedAboutToo_data();
    void minimisedDocumentsAreAskedAboutToo();
    void rowCount();
    void openedFileShowsItsRows();
    void rowCountFollowsTheSwitch_data();
    void rowCountFollowsTheSwitch();
    void statusBandForgetsTheLastDocument_data();
    void statusBandForgetsTheLastDocument();
    void editedIndicatorSpeaksOfTheActiveDocument_data();
    void editedIndicatorSpeaksOfTheActiveDocument();
};

// "n" makes a new document, "cK" closes the one in slot K. Expected: the
// slot every "n" got, then the arrays' size.
void TestDocumentSlots::slotRules_data()
{
    QTest::addColumn<QString>("ops");
    QTest::addColumn<QList<int>>("slots");
    QTest::addColumn<int>("size");
    // An empty script leaves only slot 0, so both arrays start at size 1.
    QTest::newRow("right after start") << "" << QList<int>{} << 1;
    QTest::newRow("three new") << "n n n" << QList<int>{1, 2, 3} << 4;
    QTest::newRow("freed slot is reused") << "n n n c2 n" << QList<int>{1, 2, 3, 2} << 4;
    // Traced: slots 1, 2 and 3 are taken, then 3 and 1 are freed. The next new document gets 1,
    // the lowest free slot, and the one after gets 3. Only then does the array grow to slot 4,
    // giving size 5.
    QTest::newRow("lowest freed slot first") << "n n n c3 c1 n n n" << QList<int>{1, 2, 3, 1, 3, 4} << 5;
    // Closing every document frees slots 1 and 2, but the arrays stay at size 3.
    QTest::newRow("all closed, never shrunk") << "n n c1 c2" << QList<int>{1, 2} << 3;
    QTest::newRow("all closed, then new") << "n n c2 c1 n" << QList<int>{1, 2, 1} << 3;
    QTest::newRow("grows after reuse") << "n c1 n n" << QList<int>{1, 1, 2} << 3;
}

void TestDocumentSlots::slotRules()
{
    QFETCH(QString, ops);
    QFETCH(QList<int>, slots);
    QFETCH(int, size);
    // The fixture is built for each row, so slot numbering starts again from 1 in every case.
    MainWindowWithEnv fx;
    QVERIFY(!AnyDocumentsLeft());
    QList<int> got;
    // SkipEmptyParts makes the empty "right after start" script run no step at all.
    for (const QString &op : ops.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (op == QLatin1String("n")) {
            Form1 *f = NewDocument();
            got << f->Tag;
            // An unsaved document's caption is the fixed prefix followed by its slot number; for
            // example, slot 3 gives "Dokument:3".
            QCOMPARE(f->Caption(), QStringLiteral("Dokument:") + QString::number(f->Tag));
            QCOMPARE(DocWindows()[f->Tag], f);
        } else {
            // The slot number follows the "c", so "c12" closes slot 12.
            const int slot = op.mid(1).toInt();
            QVERIFY(MainWindowWithEnv::closeDoc(DocWindows()[slot]));
            // A closed slot is flagged Deleted in DocStates and its window pointer is cleared; it
            // is not removed from the arrays.
            QVERIFY(DocStates()[slot].Deleted);
            QCOMPARE(DocWindows()[slot], nullptr);
        }
    }
    QCOMPARE(got, slots);
    QCOMPARE(DocWindows().size(), size);
    QCOMPARE(DocStates().size(), size);
    QCOMPARE(DocWindows()[0], nullptr);   // slot 0 never holds a document
    // Counts the slots still in use from 1 upward. The band must hold exactly one tool per open
    // document, and AnyDocumentsLeft must agree with the count.
    int open = 0;
    for (int s = 1; s < size; ++s)
        open += DocStates()[s].Deleted ? 0 : 1;
    QCOMPARE(AnyDocumentsLeft(), open > 0);
    QCOMPARE(int(fx.docBand()->tools().size()), open);
}

void TestDocumentSlots::newDocumentWindow()
{
    MainWindowWithEnv fx;
    // The test expects the stored value 65535 to come out as QColor(255, 255, 0). So the lowest
    // byte is read as red and the next byte as green.
    Services::settings().set(QStringLiteral("Default"), QStringLiteral("EditorBackColor"), QStringLiteral("65535"));
    NewDocument();
    // A first document is made so this one lands in slot 2. That shows the tag, caption, band tool
    // id and pressed tip all carry the same number.
    Form1 *f = NewDocument();
    QCOMPARE(ActiveDocument(), f);
    QCOMPARE(f->Tag, 2);
    QCOMPARE(f->Caption(), QStringLiteral("Dokument:2"));
    QCOMPARE(f->subWindow()->windowTitle(), QStringLiteral("Dokument:2"));
    // A new document counts as never saved; closeDecision relies on this to send a save through
    // the save-as dialog.
    QVERIFY(f->isNeverSaved());
    QVERIFY(f->Text1->text().isEmpty());
    // StartTid must be filled when the document is created; its exact text is not compared.
    QVERIFY(!f->StartTid->text().isEmpty());
    QCOMPARE(f->hlpText->text(), QStringLiteral("Syntaxhjälp för HTML-koder visas i detta fält vid behov...\r\n"));
    QCOMPARE(f->MoreHlp->text(), QStringLiteral("Mer..."));
    QCOMPARE(f->Text1->palette().color(QPalette::Base), QColor(255, 255, 0));
    QCOMPARE(f->Text1->font().family(), QStringLiteral("Arial"));
    QCOMPARE(f->Text1->font().pointSize(), 10);
    // Setting up the help texts and colour must not mark the new document as changed.
    QVERIFY(!DocStates()[2].Dirty);
    // New documents: Windows-1252, LF.
    QCOMPARE(f->format.encoding, TextCodec::Encoding::Windows1252);
    QCOMPARE(f->format.lineBreak, TextCodec::LineBreak::Lf);

    // The newest document's tool is added last in the band.
    CommandTool *t = fx.docBand()->tools().last();
    QCOMPARE(t->name(), QStringLiteral("docList"));
    QCOMPARE(t->id(), 2);
    QCOMPARE(t->caption(), QStringLiteral("Dokument:2"));
    QCOMPARE(t->toolTip(), QStringLiteral("Dokument:2"));
    QCOMPARE(t->displayStyle(), 3);
    QVERIFY(fx.docBand()->autoSize());
    // Only the active document's band tool is pressed.
    QCOMPARE(fx.pressedTips(), QStringList{QStringLiteral("Dokument:2")});
    QCOMPARE(fx.statusTool(QStringLiteral("DocRed"))->caption(), QStringLiteral("Ej redigerat"));
    QCOMPARE(fx.statusTool(QStringLiteral("DocRed"))->toolTip(), QStringLiteral("Aktuellt dokument är ej redigerat..."));
}

void TestDocumentSlots::lastCloseFreesTheSlotAndKeepsTheArrays()
{
    MainWindowWithEnv fx;
    Form1 *a = NewDocument();
    Form1 *b = NewDocument();
    QVERIFY(MainWindowWithEnv::closeDoc(b));
    QVERIFY(AnyDocumentsLeft());
    QCOMPARE(fx.docCaptions(), QStringList{QStringLiteral("Dokument:1")});
    QVERIFY(MainWindowWithEnv::closeDoc(a));
    QVERIFY(!AnyDocumentsLeft());
    QVERIFY(fx.docBand()->tools().isEmpty());
    QCOMPARE(DocStates().size(), 3);
    QCOMPARE(ActiveDocument(), nullptr);
}

void TestDocumentSlots::activation()
{
    MainWindowWithEnv fx;
    Form1 *a = NewDocument();
    Form1 *b = NewDocument();
    // Typing in b marks it changed, and because b is active the status band shows this at once.
    MainWindowWithEnv::type(b, QStringLiteral("<p>"));
    QCOMPARE(fx.statusTool(QStringLiteral("DocRed"))->caption(), QStringLiteral("Redigerat"));

    MainWindowWithEnv::activate(a);
    QCOMPARE(ActiveDocument(), a);
    // Before StandKat is set, an unsaved document's working folder falls back to the Webbsidor
    // folder under the documents path.
    QCOMPARE(state().WorkDir, fx.env.documentsPath() + QStringLiteral("/Webbsidor"));
    QCOMPARE(fx.statusTool(QStringLiteral("DocRed"))->caption(), QStringLiteral("Ej redigerat"));
    QCOMPARE(fx.pressedTips(), QStringList{QStringLiteral("Dokument:1")});

    // The setting is stored only now, so the next activation shows it is read when a document is
    // activated.
    Services::settings().set(QStringLiteral("Default"), QStringLiteral("StandKat"), QStringLiteral("/srv/webb/"));
    MainWindowWithEnv::activate(b);
    QCOMPARE(state().WorkDir, QStringLiteral("/srv/webb/"));
    QCOMPARE(fx.statusTool(QStringLiteral("DocRed"))->caption(), QStringLiteral("Redigerat"));
    QCOMPARE(fx.statusTool(QStringLiteral("DocRed"))->toolTip(), QStringLiteral("Aktuellt dokument är redigerat..."));
    QCOMPARE(fx.pressedTips(), QStringList{QStringLiteral("Dokument:2")});

    // A saved document's folder, with its trailing "/", becomes the working folder.
    a->setCaption(QStringLiteral("/hem/Sajt/Index.htm"));
    // The band tool's tooltip is changed as well, because pressedTips reads tooltips and the saved
    // name must appear there.
    fx.docBand()->tools().first()->setToolTip(QStringLiteral("/hem/Sajt/Index.htm"));
    MainWindowWithEnv::activate(a);
    // The folder part of "/hem/Sajt/Index.htm" is "/hem/Sajt/", kept with its trailing slash.
    QCOMPARE(state().WorkDir, QStringLiteral("/hem/Sajt/"));
    QCOMPARE(fx.pressedTips(), QStringList{QStringLiteral("/hem/Sajt/Index.htm")});
}

void TestDocumentSlots::activationIsOffWhileClosingAllWithoutSaving()
{
    MainWindowWithEnv fx;
    Form1 *a = NewDocument();
    NewDocument();
    // A marker value that any activation would overwrite.
    state().WorkDir = QStringLiteral("/orörd/");
    // With activation handling off, bringing a forward must leave WorkDir unchanged and keep slot
    // 2's band tool pressed.
    SetDocumentActivation(false);
    MainWindowWithEnv::activate(a);
    QCOMPARE(state().WorkDir, QStringLiteral("/orörd/"));
    QCOMPARE(fx.pressedTips(), QStringList{QStringLiteral("Dokument:2")});
}

void TestDocumentSlots::firstChangeMarksEdited()
{
    MainWindowWithEnv fx;
    Form1 *f = NewDocument();
    QVERIFY(!DocStates()[1].Dirty);
    // One typed character is enough to flag the document Dirty and switch the band to the edited
    // caption.
    typeText(f->Text1, QStringLiteral("å"));
    QVERIFY(DocStates()[1].Dirty);
    QCOMPARE(fx.statusTool(QStringLiteral("DocRed"))->caption(), QStringLiteral("Redigerat"));
    // A colour change alone is not an edit.
    Form1 *g = NewDocument();
    // Only the selection colour changes here, so slot 2 must stay clean.
    g->Text1->setSelColor(255);
    QVERIFY(!DocStates()[2].Dirty);
}

void TestDocumentSlots::closeDecision_data()
{
    QTest::addColumn<bool>("neverSaved");
    QTest::addColumn<bool>("dirty");
    QTest::addColumn<int>("answer");      // the close question's answer, 0: not asked
    QTest::addColumn<QString>("saveAs");  // "", "cancel", "new", "existing"
    QTest::addColumn<int>("replace");     // the replace question's answer, 0: not asked
    QTest::addColumn<bool>("failWrite");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("written");

    // The columns in order are: neverSaved, dirty, close answer, save-as choice, replace answer,
    // failWrite, expected closed, expected written.
    QTest::newRow("unchanged: no question") << false << false << 0 << "" << 0 << false << true << false;
    QTest::newRow("unchanged new: no question") << true << false << 0 << "" << 0 << false << true << false;
    QTest::newRow("No: closed unsaved") << false << true << int(Answer::No) << "" << 0 << false << true << false;
    QTest::newRow("Cancel: stays open") << false << true << int(Answer::Cancel) << "" << 0 << false << false << false;
    QTest::newRow("Yes: saved and closed") << false << true << int(Answer::Yes) << "" << 0 << false << true << true;
    // A failed write keeps the document open and changed; the failure prompt is answered OK.
    QTest::newRow("Yes, write fails: stays open") << false << true << int(Answer::Yes) << "" << 0 << true << false << false;
    QTest::newRow("Yes, new, save-as cancelled: stays open")
        << true << true << int(Answer::Yes) << "cancel" << 0 << false << false << false;
    QTest::newRow("Yes, new, new name: saved and closed")
        << true << true << int(Answer::Yes) << "new" << 0 << false << true << true;
    // Choosing an existing file for save-as raises a replace question. Answering No keeps the
    // document open and leaves the file untouched.
    QTest::newRow("Yes, new, existing file kept: stays open")
        << true << true << int(Answer::Yes) << "existing" << int(Answer::No) << false << false << false;
    QTest::newRow("Yes, new, existing file replaced")
        << true << true << int(Answer::Yes) << "existing" << int(Answer::Yes) << false << true << true;
}

void TestDocumentSlots::closeDecision()
{
    QFETCH(bool, neverSaved);
    QFETCH(bool, dirty);
    QFETCH(int, answer);
    QFETCH(QString, saveAs);
    QFETCH(int, replace);
    QFETCH(bool, failWrite);
    QFETCH(bool, closed);
    QFETCH(bool, written);

    MainWindowWithEnv fx;
    const QByteArray before("gammal\n");
    // Three paths are used: named is opened as a saved document, existing is a file a save-as may
    // overwrite, and fresh does not exist yet.
    const QString named = fx.env.writeFile(QStringLiteral("sajt/sida.htm"), before);
    const QString existing = fx.env.writeFile(QStringLiteral("sajt/finns.htm"), before);
    const QString fresh = fx.env.file(QStringLiteral("sajt/ny.htm"));
    Form1 *f = nullptr;
    // target is the file whose content is checked afterwards. For a saved document it is its own
    // file. For a new one it is fresh only on a "new" save-as, and existing otherwise.
    QString target = named;
    if (neverSaved) {
        f = NewDocument();
        target = saveAs == QLatin1String("new") ? fresh : existing;
    } else {
        QVERIFY(OpenDocument(named));
        f = ActiveDocument();
    }
    if (dirty)
        MainWindowWithEnv::type(f, QStringLiteral("ny text"));
    // Each prompt is queued before the close so its answer is ready. Rows with answer 0 queue no
    // close question.
    if (answer)
        fx.env.prompts->expect(QStringLiteral("har ändrats"), answer, QStringLiteral("Bekräfta"));
    if (saveAs == QLatin1String("cancel"))
        fx.env.dialogs->saveResults << std::nullopt;
    else if (!saveAs.isEmpty())
        fx.env.dialogs->saveResults << target;
    if (replace)
        fx.env.prompts->expect(QStringLiteral("finns redan sparad"), replace);
    if (failWrite)
        fx.env.prompts->expect(QStringLiteral("kunde ej spara dokument"), Answer::OK);
    // Cleared so that any value the close writes into ChosenPath would show up below.
    state().ChosenPath.clear();
    bool didClose = false;
    {
        // The unique_ptr holds the limit only around the close call and destroys it before the
        // file checks. Without failWrite it holds nothing.
        std::unique_ptr<FileSizeLimit> full(failWrite ? new FileSizeLimit(3) : nullptr);
        didClose = MainWindowWithEnv::closeDoc(f);
    }
    QCOMPARE(didClose, closed);
    // On failure, the message lists the prompts that were queued but never shown.
    QVERIFY2(fx.env.prompts->allUsed(), qPrintable(fx.env.prompts->pending().join(QLatin1Char(';'))));
    QCOMPARE(AnyDocumentsLeft(), !closed);
    // The refusal is told by the close itself, never through a shared variable.
    QVERIFY(state().ChosenPath.isEmpty());
    if (!closed) {
        // A refused close must keep the typed text and the Dirty flag.
        QVERIFY(DocStates()[1].Dirty);
        QVERIFY(f->Text1->text().endsWith(QStringLiteral("ny text")));
    }
    QFile file(target);
    QVERIFY(!written || file.open(QIODevice::ReadOnly));
    const QByteArray now = written ? file.readAll() : QByteArray();
    if (written)
        QCOMPARE(now, neverSaved ? QByteArray("ny text\n") : QByteArray("gammal\nny text\n"));
    else if (QFileInfo::exists(target))
        QCOMPARE([&] { QFile g(target); g.open(QIODevice::ReadOnly); return g.readAll(); }(), before);
    // fresh may exist only when it was the chosen save-as target and the write succeeded.
    QVERIFY(!QFileInfo::exists(fresh) || (written && target == fresh));
}

void TestDocumentSlots::closeQuestionText()
{
    MainWindowWithEnv fx;
    Form1 *f = NewDocument();
    MainWindowWithEnv::type(f, QStringLiteral("x"));
    // Cancel keeps the close short; only the fields of the shown request are checked.
    fx.env.prompts->expect(QStringLiteral("har ändrats"), Answer::Cancel);
    QVERIFY(!MainWindowWithEnv::closeDoc(f));
    const MessageRequest &m = fx.env.prompts->shown.last();
    QCOMPARE(m.title, QStringLiteral("Bekräfta"));
    // The bracketed name is the document's own caption, here that of slot 1.
    QCOMPARE(m.text, QStringLiteral("Text i dokument [Dokument:1] har ändrats!\r\n\r\nVill du spara dokumentet med utförda ändringar?"));
    QCOMPARE(m.buttons, MsgButtons::YesNoCancel);
    QCOMPARE(m.icon, MsgIcon::Question);
    QCOMPARE(m.defaultButton, int(Answer::Yes));
}

void TestDocumentSlots::alreadyOpen()
{
    MainWindowWithEnv fx;
    const QString path = fx.env.writeFile(QStringLiteral("sajt/a.htm"), "a\n");
    const QString other = fx.env.writeFile(QStringLiteral("sajt/A.htm"), "A\n");
    // A link to the same file, so the check must follow links to their target.
    QVERIFY(QFile::link(path, fx.env.file(QStringLiteral("sajt/länk.htm"))));
    // With no document open, the check returns false and shows nothing.
    QVERIFY(!ChkDocAlreadyOpen(path));   // nothing open
    // A new document takes slot 1, so the opened file goes to slot 2.
    NewDocument();
    QVERIFY(OpenDocument(path));
    // Opening a file that is not yet open raises no prompt.
    QVERIFY(fx.env.prompts->shown.isEmpty());

    // The same file, however its path is written, is refused with its stored name.
    for (const QString &same : {path, fx.env.file(QStringLiteral("sajt/../sajt/./a.htm")),
                                fx.env.file(QStringLiteral("sajt/länk.htm"))}) {
        // The prompt is queued again on each pass, since every refusal shows one.
        fx.env.prompts->expect(QStringLiteral("som du försökte öppna är redan öppnat!"), Answer::OK,
                               QStringLiteral("Dokument redan öppnat"));
        QVERIFY2(ChkDocAlreadyOpen(same), qPrintable(same));
        // The message names the path as stored for the open document, not the spelling that was
        // passed in.
        QCOMPARE(fx.env.prompts->shown.last().text,
                 QStringLiteral("Dokumentet \"") + path + QStringLiteral("\" som du försökte öppna är redan öppnat!"));
    }
    fx.env.prompts->expect(QStringLiteral("redan öppnat"), Answer::OK);
    // OpenDocument runs the same check and returns false for a file that is already open.
    QVERIFY(!OpenDocument(path));
    // The refused open adds no slot: slot 0, the new document and the opened file make three.
    QCOMPARE(DocStates().size(), 3);
    // Letter case tells files apart here; a new document's caption is no file.
    QVERIFY(!ChkDocAlreadyOpen(other));
    // The unsaved document's caption must not match as a file name.
    QVERIFY(!ChkDocAlreadyOpen(QStringLiteral("Dokument:1")));
    QVERIFY(fx.env.prompts->allUsed());
}

void TestDocumentSlots::closeAllDocuments()
{
    MainWindowWithEnv fx;
    // With nothing open, close-all succeeds at once without its opening question.
    QVERIFY(CloseAllDocuments());   // nothing open: no question
    QVERIFY(fx.env.prompts->shown.isEmpty());

    NewDocument();
    Form1 *b = NewDocument();
    NewDocument();
    // Answering No to the opening question stops close-all before any window closes, so all three
    // tools stay.
    fx.env.prompts->expect(QStringLiteral("Innan du fortsätter"), Answer::No);
    QVERIFY(!CloseAllDocuments());
    QCOMPARE(fx.docBand()->tools().size(), 3);

    // A Cancel in a close question stops the close-all and says so.
    MainWindowWithEnv::type(b, QStringLiteral("ändrad"));
    MainWindowWithEnv::activate(b);
    // The third argument also checks the prompt's title.
    fx.env.prompts->expect(QStringLiteral("Innan du fortsätter"), Answer::Yes,
                           QStringLiteral("Öppnade dokument måste stängas pga av vald funktion"));
    // b is active and is the only changed document. Cancel on its question makes CloseAllDocuments
    // return false.
    fx.env.prompts->expect(QStringLiteral("har ändrats"), Answer::Cancel);
    QVERIFY(!CloseAllDocuments());
    QVERIFY(AnyDocumentsLeft());
    // Slot 2, which is b's slot, still holds its window.
    QVERIFY(DocWindows()[2]);
    // The one asked first was kept: the loop stopped there.
    QCOMPARE(fx.docBand()->tools().size(), 3);

    fx.env.prompts->expect(QStringLiteral("Innan du fortsätter"), Answer::Yes);
    // This time, No to b's question discards its changes and every document closes.
    fx.env.prompts->expect(QStringLiteral("har ändrats"), Answer::No);
    QVERIFY(CloseAllDocuments());
    QVERIFY(!AnyDocumentsLeft());
    QVERIFY(fx.env.prompts->allUsed());

    // Closing all without saving asks nothing.
    Form1 *c = NewDocument();
    MainWindowWithEnv::type(c, QStringLiteral("x"));
    // Discard closes a changed document without any question, so none is queued.
    QVERIFY(MainWindowWithEnv::closeDoc(c, UnsavedChanges::Discard));
    QVERIFY(!AnyDocumentsLeft());

    // The shut-down's close: no close-all question, each changed document asks.
    NewDocument();
    Form1 *d = NewDocument();
    MainWindowWithEnv::type(d, QStringLiteral("x"));
    // CloseDocumentWindows asks no close-all question; only d's change raises a prompt, and Cancel
    // leaves both documents open.
    fx.env.prompts->expect(QStringLiteral("har ändrats"), Answer::Cancel);
    QVERIFY(!CloseDocumentWindows());
    QVERIFY(AnyDocumentsLeft());
    // No discards d's change and lets the shut-down close finish.
    fx.env.prompts->expect(QStringLiteral("har ändrats"), Answer::No);
    QVERIFY(CloseDocumentWindows());
    QVERIFY(!AnyDocumentsLeft());
    QVERIFY(fx.env.prompts->allUsed());
}

// Qt hides the contents of a minimised window; a changed document there must
// still be asked about, or the shut-down would let its changes go unasked.
void TestDocumentSlots::minimisedDocumentsAreAskedAboutToo_data()
{
    QTest::addColumn<bool>("activeMinimised");
    QTest::addColumn<bool>("shutDown");
    QTest::newRow("shut-down, another minimised") << false << true;
    QTest::newRow("shut-down, the active one minimised") << true << true;
    QTest::newRow("close all, another minimised") << false << false;
    QTest::newRow("close all, the active one minimised") << true << false;
}

void TestDocumentSlots::minimisedDocumentsAreAskedAboutToo()
{
    QFETCH(bool, activeMinimised);
    QFETCH(bool, shutDown);
    MainWindowWithEnv fx;
    Form1 *open = NewDocument();
    Form1 *changed = NewDocument();
    MainWindowWithEnv::type(changed, QStringLiteral("ändrad"));
    // When activeMinimised is false, open is brought forward so the minimised document sits behind
    // it. Otherwise changed, made last, stays active while minimised.
    if (!activeMinimised)
        MainWindowWithEnv::activate(open);
    changed->subWindow()->showMinimized();
    // Lets the minimise take effect before checking that the document's content is hidden.
    QCoreApplication::processEvents();
    QVERIFY(changed->isHidden());

    // Close-all needs its opening question answered Yes first; the shut-down close asks none.
    const auto closeAll = [&] {
        if (shutDown)
            return CloseDocumentWindows();
        fx.env.prompts->expect(QStringLiteral("Innan du fortsätter"), Answer::Yes);
        return CloseAllDocuments();
    };
    fx.env.prompts->expect(QStringLiteral("har ändrats"), Answer::Cancel);
    // Cancel on the minimised document's question must stop either kind of close.
    QVERIFY(!closeAll());
    QVERIFY(AnyDocumentsLeft());
    // The refused close must not have unloaded the changed document.
    QVERIFY(!changed->isUnloaded());
    // No on the second attempt discards the change and lets every document close.
    fx.env.prompts->expect(QStringLiteral("har ändrats"), Answer::No);
    QVERIFY(closeAll());
    QVERIFY(!AnyDocumentsLeft());
    QVERIFY(fx.env.prompts->allUsed());
}

void TestDocumentSlots::rowCount()
{
    MainWindowWithEnv fx;
    Form1 *f = NewDocument();
    ShowRowCount();
    // An empty new document shows row 1 of 1.
    QCOMPARE(fx.statusTool(QStringLiteral("RowCount"))->caption(), QStringLiteral("Rad: 1 / 1"));
    f->Text1->setText(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9\n10"));
    // Traced: in "1\n2\n3\n...", offset 5 is the line feed after "3", which is still on row 3 of
    // the 10 rows.
    f->Text1->setSelStart(5);
    // Called again so the display reads the caret's row after the text change.
    ShowRowCount();
    QCOMPARE(fx.statusTool(QStringLiteral("RowCount"))->caption(), QStringLiteral("Rad: 3 / 10"));
}

void TestDocumentSlots::openedFileShowsItsRows()
{
    MainWindowWithEnv fx;
    // Eight rows joined by seven CR LF pairs, with no break after the last row, so the display
    // must count 8.
    const QString path = fx.env.writeFile(QStringLiteral("åtta.htm"), "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8");
    QVERIFY(OpenDocument(path));
    // Lets queued events run so the row display is filled after opening, with the caret on the
    // first row.
    QCoreApplication::processEvents();
    QCOMPARE(fx.statusTool(QStringLiteral("RowCount"))->caption(), QStringLiteral("Rad: 1 / 8"));
}

// However the user goes to another document, the row display tells of the
// document now in front, before any key moves its caret; also when the
// switch is made while another window of the program is the active one (the
// editor then gets no focus event to show its rows by).
void TestDocumentSlots::rowCountFollowsTheSwitch_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("fromOtherWindow");
    QTest::newRow("document band") << "band" << false;
    QTest::newRow("document band, from another window") << "band" << true;
    QTest::newRow("window chosen, from another window") << "window" << true;
    QTest::newRow("next window, from another window") << "next" << true;
}

void TestDocumentSlots::rowCountFollowsTheSwitch()
{
    QFETCH(QString, way);
    QFETCH(bool, fromOtherWindow);
    registerFileCommands();
    MainWindowWithEnv fx;
    Form1 *a = NewDocument();
    a->Text1->setText(QStringLiteral("1\n2\n3"));
    // Offset 2 in "1\n2\n3" is the "2", so a is expected at row 2 of 3.
    a->Text1->setSelStart(2);
    Form1 *b = NewDocument();
    b->Text1->setText(QStringLiteral("1\n2\n3\n4\n5\n6\n7"));
    // b's caret at the end of its seven rows gives row 7 of 7.
    b->Text1->setSelStart(b->Text1->textLength());
    // Waits until b's editor has focus so the starting display belongs to b.
    QTRY_COMPARE(QApplication::focusWidget(), b->Text1);
    ShowRowCount();
    CommandTool *rows = fx.statusTool(QStringLiteral("RowCount"));
    QCOMPARE(rows->caption(), QStringLiteral("Rad: 7 / 7"));
    // Declared at function scope so that, when shown, it stays the active window during both
    // switches.
    QWidget other;
    if (fromOtherWindow) {
        other.show();
        other.activateWindow();
        // Waits until the other window really is active before switching.
        QTRY_COMPARE(QApplication::activeWindow(), &other);
    }

    const auto switchTo = [&](Form1 *f) {
        if (way == QLatin1String("band")) {
            CommandTool *tool = nullptr;
            // Finds the document's band tool by matching the tool's id to the document's slot tag.
            for (CommandTool *t : fx.docBand()->tools())
                if (t->id() == f->Tag)
                    tool = t;
            QVERIFY(tool);
            tool->click();
        } else if (way == QLatin1String("window")) {
            MainWindowWithEnv::activate(f);
        } else {
            // With two documents, moving to the next subwindow alternates between a and b, so the
            // same call serves both switches.
            fx.main->mdiArea->activateNextSubWindow();
        }
        // Lets the activation's events run before the active document and the row display are
        // checked.
        QCoreApplication::processEvents();
        QCOMPARE(ActiveDocument(), f);
    };
    switchTo(a);
    QCOMPARE(rows->caption(), QStringLiteral("Rad: 2 / 3"));
    switchTo(b);
    QCOMPARE(rows->caption(), QStringLiteral("Rad: 7 / 7"));
}

// However the last window goes, the status band no longer tells of it.
void TestDocumentSlots::statusBandForgetsTheLastDocument_data()
{
    QTest::addColumn<bool>("allAtOnce");
    QTest::newRow("one by one") << false;
    QTest::newRow("close all") << true;
}

void TestDocumentSlots::statusBandForgetsTheLastDocument()
{
    QFETCH(bool, allAtOnce);
    MainWindowWithEnv fx;
    Form1 *a = NewDocument();
    Form1 *b = NewDocument();
    // Seven typed rows leave the caret on row 7; Key_Up moves it to row 6.
    MainWindowFixture::type(b, QStringLiteral("1\n2\n3\n4\n5\n6\n7"));
    QTest::keyClick(b->Text1, Qt::Key_Up);
    QCOMPARE(fx.statusTool(QStringLiteral("RowCount"))->caption(), QStringLiteral("Rad: 6 / 7"));
    QCOMPARE(fx.statusTool(QStringLiteral("DocRed"))->caption(), QStringLiteral("Redigerat"));
    // No save questions.
    if (allAtOnce) {
        // With Discard, CloseDocumentWindows closes everything without questions, so none is
        // queued.
        QVERIFY(CloseDocumentWindows(UnsavedChanges::Discard));
    } else {
        QVERIFY(MainWindowFixture::closeDoc(b, UnsavedChanges::Discard));
        // After b closes, a is still open, so it is the last close that must clear the band.
        QVERIFY(AnyDocumentsLeft());
        QVERIFY(MainWindowFixture::closeDoc(a, UnsavedChanges::Discard));
    }
    QVERIFY(!AnyDocumentsLeft());
    CommandTool *edited = fx.statusTool(QStringLiteral("DocRed"));
    // With no document left, the row display reads 0 of 0 and the edited indicator goes back to
    // its unedited caption and tooltip.
    QCOMPARE(fx.statusTool(QStringLiteral("RowCount"))->caption(), QStringLiteral("Rad: 0 / 0"));
    QCOMPARE(edited->caption(), QStringLiteral("Ej redigerat"));
    QCOMPARE(edited->toolTip(), QStringLiteral("Aktuellt dokument är ej redigerat..."));
}

// Whatever changes a document (typing, a program write, marking, the broken
// link underline), the band shows the state of the document on screen.
void TestDocumentSlots::editedIndicatorSpeaksOfTheActiveDocument_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("program write") << "write";
    QTest::newRow("marking") << "mark";
    QTest::newRow("underline") << "underline";
}

void TestDocumentSlots::editedIndicatorSpeaksOfTheActiveDocument()
{
    QFETCH(QString, change);
    MainWindowWithEnv fx;
    Form1 *a = NewDocument();
    Form1 *b = NewDocument();
    a->Text1->setText(QStringLiteral("ett två ett"));
    b->Text1->setText(QStringLiteral("ett två ett"));
    // Both are reset to clean after setText, so only changeIn decides the Dirty flags below.
    DocStates()[a->Tag].Dirty = false;
    DocStates()[b->Tag].Dirty = false;
    MainWindowWithEnv::activate(a);
    // b is activated last, so it is the active document and the band starts out showing b.
    MainWindowWithEnv::activate(b);
    CommandTool *edited = fx.statusTool(QStringLiteral("DocRed"));
    QCOMPARE(edited->caption(), QStringLiteral("Ej redigerat"));
    const auto changeIn = [&](Form1 *f) {
        if (change == QLatin1String("write")) {
            // forDocument returns an optional; the text is written only when a writer comes back.
            if (std::optional<DocWriter> w = DocWriter::forDocument(f, DocWriter::IfNone::Quiet))
                w->write(PieceRole::Text, QStringLiteral("x"));
        } else {
            // The last two arguments choose the change: 1 and 0 for "mark", 0 and 1 for
            // "underline".
            MarkAllOccurrences(f->Text1, QStringLiteral("ett"), 255, change == QLatin1String("mark") ? 1 : 0,
                               change == QLatin1String("underline") ? 1 : 0);
        }
    };

    // A change in a window behind leaves the band with the active one.
    changeIn(a);
    QVERIFY(DocStates()[a->Tag].Dirty);
    QCOMPARE(edited->caption(), QStringLiteral("Ej redigerat"));
    // A change in the active one shows at once.
    changeIn(b);
    QVERIFY(DocStates()[b->Tag].Dirty);
    QCOMPARE(edited->caption(), QStringLiteral("Redigerat"));
    // Moving between them, the band follows.
    DocStates()[b->Tag].Dirty = false;
    MainWindowWithEnv::activate(a);
    QCOMPARE(edited->caption(), QStringLiteral("Redigerat"));
    MainWindowWithEnv::activate(b);
    QCOMPARE(edited->caption(), QStringLiteral("Ej redigerat"));
}

QTEST_MAIN(TestDocumentSlots)
#include "tst_DocumentSlots.moc"
