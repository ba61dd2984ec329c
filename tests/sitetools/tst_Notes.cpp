/*
 * Tests the program's own notes with one shared DocumentCase: initTestCase starts it once, and
 * init and cleanup wrap each test in a fresh state, an emptied notes folder, blanked registrations
 * and a new unsaved document. Tests drive the note window's buttons directly. Each modal dialog
 * goes to whatever driver the test has set on the case's modal; the driver reads the dialog,
 * clicks or rejects it, and so lets the call that showed it return. Expected questions are queued
 * on m_prompts with expect(), and cleanup fails the test if any is left unshown. messagesOf wraps
 * one step and returns each message window it showed as a caption and text pair.
 */
#include <QtTest>

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include "core/base/Dispatcher.h"
#include "core/base/AppState.h"
#include "core/info/StatusWindows.h"
#include "core/base/Preferences.h"
#include "core/settings/GlobSetup.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/AppPaths.h"
#include "platform/Controls.h"
#include "platform/Services.h"
#include "platform/TextCodec.h"
#include "sitetools/Notes.h"
#include "sitetools/SiteServices.h"
#include "support/DocumentCase.h"
#include "support/MarkedText.h"
#include "support/TestPictures.h"

using namespace Qt::StringLiterals;

// Own notes: the note of a saved document, written in its window and shown
// when the document opens, and the day notes with their notebook.
class TstNotes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void derivedName_data();
    void derivedName();
    void noteFileNames();
    void noteOfFile_data();
    void noteOfFile();

    void unsavedDocumentIsRefused();
    void saveRegistersAndShowsAtOpen();
    void savingAgainKeepsOneHeader();
    void noteComesBackAsTyped_data();
    void noteComesBackAsTyped();
    void earlierNoteFilesReadAsBefore_data();
    void earlierNoteFilesReadAsBefore();
    void deleteOnlyUnregisters();
    void oldRegistrationStillLoads();
    void twoDocumentsKeepTheirNotesAcrossARestart_data();
    void twoDocumentsKeepTheirNotesAcrossARestart();
    void oldRegistrationOfAnotherCaseIsNotTaken();
    void failedSaveIsToldAndNotRegistered();
    void missingNoteFileShowsNothing();
    void noteWindowShowsItsWholeTitle();

    void dayNoteAtStart();
    void notebookButtonsHaveLettersOfTheirOwn();
    void notebookWritesTheDayNote();
    void notebookAsksBeforeAnotherDay_data();
    void notebookAsksBeforeAnotherDay();
    void notebookEmptyNoteRemovesTheDay();
    void notebookProgramWhenInstalled();
    void remindersOffer_data();
    void remindersOffer();

private:
    // A document window captioned with a saved path.
    Form1 *savedDocument(const QString &path);
    EgnaNotes *openNotes();
    // Runs the step and returns the message windows shown: caption, then text.
    QStringList messagesOf(const std::function<void()> &step);
    QString folderFile(const QString &relative) const { return m_files.filePath(relative); }

    DocumentCase m_doc;
    FakePrompts *m_prompts = nullptr;
    QTemporaryDir m_files;
};

void TstNotes::initTestCase()
{
    // The locale is set before the case starts, so the stamp built with QLocale() below and the
    // times the program formats share one locale.
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    m_doc.start();
    registerNoteCommands();
    QVERIFY(m_files.isValid());
    // Folders a and b hold same-named documents in two places; the test with folder A makes that
    // one itself.
    QVERIFY(QDir().mkpath(folderFile(u"a"_s)) && QDir().mkpath(folderFile(u"b"_s)));
}

void TstNotes::cleanupTestCase()
{
    m_doc.stop();
}

void TstNotes::init()
{
    // The prompts object is new for each test; cleanup checks that all its expectations were used.
    m_prompts = m_doc.freshState();
    QDir(AppPaths::path(u"anteckningar"_s)).removeRecursively();
    // Registrations are blanked rather than removed; an empty value is what the tests below read
    // as no note.
    for (const auto &entry : Services::settings().list(Notes::Section))
        Services::settings().set(Notes::Section, entry.first, QString());
    // With reminders on, AnteckToDat asks nothing before the notebook; remindersOffer sets the
    // value itself.
    Prefs::ShowReminder.set(u"1"_s);
    // Both records are cleared so that counts such as a single launcher call concern this test
    // alone.
    m_doc.env()->launcher->calls.clear();
    m_doc.env()->modal->shown.clear();
    // The fresh document is unsaved, which unsavedDocumentIsRefused relies on.
    QVERIFY(m_doc.freshDocument());
}

void TstNotes::cleanup()
{
    // The driver goes first: a test's driver captures that test's locals by reference, and dialogs
    // shown while closing must not reach it.
    m_doc.env()->modal->driver = nullptr;
    // The singletons are destroyed so the next test builds new windows, and remindersOffer reads a
    // new settings window's visibility.
    EgnaNotes::destroyInstance();
    GlobalMessages::destroyInstance();
    GlobSetup::destroyInstance();
    m_doc.closeDocuments();
    // On failure, the prompts never shown are listed, joined by |.
    QVERIFY2(m_prompts->allUsed(), qPrintable(m_prompts->pending().join(u'|')));
}

Form1 *TstNotes::savedDocument(const QString &path)
{
    // Null when no document is active; callers verify the result.
    Form1 *f = ActiveDocument();
    if (f) {
        // A path as caption is what makes the document count as saved, and StartTid is the time
        // the note header takes.
        f->setCaption(path);
        f->StartTid->setText(u"2026-12-14 10:30"_s);
    }
    return f;
}

EgnaNotes *TstNotes::openNotes()
{
    // Returns null when the command refused to open the window, as for an unsaved document.
    MarkedText::run(u"AntToDoc"_s);
    return EgnaNotes::existing();
}

QStringList TstNotes::messagesOf(const std::function<void()> &step)
{
    QStringList shown;
    // Only GlobalMessages windows are recorded, but every dialog is rejected so that the step can
    // go on.
    m_doc.env()->modal->driver = [&shown](QDialog *d) {
        if (auto *g = qobject_cast<GlobalMessages *>(d))
            shown << g->windowTitle() << g->Text1->toPlainText();
        d->reject();
    };
    step();
    // Cleared so the driver, which holds a reference to the local list, cannot outlive it.
    m_doc.env()->modal->driver = nullptr;
    return shown;
}

// ---------------------------------------------------------------------------
// Names and contents

void TstNotes::derivedName_data()
{
    // Up to three characters after the first dot, or from the start when there is none, are
    // overwritten by an2 and the length kept: readme becomes an2dme, a.b.htm becomes a.an2tm, and
    // sida. has nothing to overwrite.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("note");
    QTest::newRow("htm") << u"index.htm"_s << u"index.an2"_s;
    QTest::newRow("html keeps its length") << u"index.html"_s << u"index.an2l"_s;
    QTest::newRow("short suffix") << u"x.js"_s << u"x.an"_s;
    QTest::newRow("no dot") << u"readme"_s << u"an2dme"_s;
    QTest::newRow("dot last") << u"sida."_s << u"sida."_s;
    QTest::newRow("two dots") << u"a.b.htm"_s << u"a.an2tm"_s;
}

void TstNotes::derivedName()
{
    QFETCH(QString, file);
    QFETCH(QString, note);
    QCOMPARE(Notes::derivedName(file), note);
}

void TstNotes::noteFileNames()
{
    // The eight hex digits depend on the whole path, so index.htm in two folders gets two names,
    // while the same path gives the same name each time.
    const QString a = Notes::noteFileName(u"/webb/a/index.htm"_s);
    const QString b = Notes::noteFileName(u"/webb/b/index.htm"_s);
    QVERIFY(a != b);
    for (const QString &n : {a, b}) {
        QVERIFY2(QRegularExpression(u"^index_[0-9a-f]{8}\\.an2$"_s).match(n).hasMatch(), qPrintable(n));
    }
    QCOMPARE(Notes::noteFileName(u"/webb/a/index.htm"_s), a);
    // A name without a dot gets the hash with no suffix after it.
    QVERIFY(QRegularExpression(u"^an2dme_[0-9a-f]{8}$"_s).match(Notes::noteFileName(u"/x/readme"_s)).hasMatch());
    QCOMPARE(Notes::dayNoteName(QDate(2026, 3, 7)), u"20260307.ant"_s);
}

void TstNotes::noteOfFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("note");
    // The header line and the blank line after it are dropped, CRLF becomes LF and the last line
    // break goes; an empty note gives a null string.
    QTest::newRow("as written") << u"Dokument från: 2026-12-14 10:30\r\n\r\nRad 1\r\nRad 2\r\n"_s << u"Rad 1\nRad 2"_s;
    QTest::newRow("empty note") << u"Dokument från: x\r\n\r\n\r\n"_s << QString();
    QTest::newRow("no header") << u"Bara text\n"_s << u"Bara text"_s;
    // Only one header is taken off, so a second one stacked under it stays in the note.
    QTest::newRow("old stacked headers lose the first")
        << u"Dokument från: 2\r\n\r\nDokument från: 1\r\n\r\nA\r\n"_s << u"Dokument från: 1\n\nA"_s;
}

void TstNotes::noteOfFile()
{
    QFETCH(QString, file);
    QFETCH(QString, note);
    QCOMPARE(Notes::noteOfFile(file), note);
    // What is written reads back as typed.
    const QString typed = u"Första raden\nandra"_s;
    // A round trip: the lines as written, joined by CRLF with a final CRLF as in a file, read back
    // as typed.
    QCOMPARE(Notes::noteOfFile(Notes::noteFileLines(u"t"_s, typed).join(u"\r\n"_s) + u"\r\n"_s), typed);
}

// ---------------------------------------------------------------------------
// The note of a document

void TstNotes::unsavedDocumentIsRefused()
{
    const QString caption = ActiveDocument()->Caption();
    // The prompt names the unsaved document's caption.
    m_prompts->expect(u"Du måste spara aktuellt dokument "_s + caption + u" innan du fortsätter..."_s, Answer::OK,
                      u"Ogiltigt dokumentnamn"_s);
    QVERIFY(!openNotes());
}

void TstNotes::saveRegistersAndShowsAtOpen()
{
    const QString path = folderFile(u"a/index.htm"_s);
    QVERIFY(savedDocument(path));
    EgnaNotes *w = openNotes();
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->txtDokument->text(), path);
    QCOMPARE(w->txtTid->text(), u"2026-12-14 10:30"_s);
    QVERIFY(w->txtNotes->toPlainText().isEmpty());
    // The save button stays off until there is text, and delete comes on with it.
    QVERIFY(!w->Command4->isEnabled());
    w->txtNotes->setPlainText(u"Byt bild på sidan\nKöp domän"_s);
    QVERIFY(w->Command4->isEnabled() && w->Command3->isEnabled());
    w->Command4->click();

    // The note file lives in the app's notes folder under the hashed name, and the registration
    // maps the path's key to that file.
    const QString noteFile = AppPaths::path(u"anteckningar/"_s + Notes::noteFileName(path));
    QCOMPARE(w->noteFile(), noteFile);
    QCOMPARE(Services::settings().get(Notes::Section, Notes::registrationKey(path)), noteFile);
    QFile f(noteFile);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Here the bytes are Windows-1252, 0xE5 for å, with a CRLF after each line and the header made
    // from the document's start time.
    QCOMPARE(f.readAll(), "Dokument fr\xe5n: 2026-12-14 10:30\r\n\r\nByt bild p\xe5 sidan\r\nK\xf6p dom\xe4n\r\n");
    QVERIFY(w->isVisible());

    // Opening the document shows the note with its header, captioned by the note file's time.
    const QString stamp = QLocale().toString(QFileInfo(noteFile).lastModified(), QLocale::ShortFormat);
    QCOMPARE(messagesOf([&] { ShowDocNoteAtOpen(path); }),
             QStringList({u"Egen anteckning för dokument skapad "_s + stamp,
                          u"Dokument från: 2026-12-14 10:30\n\nByt bild på sidan\nKöp domän\n"_s}));
    QVERIFY(state().ChosenPath.contains(u"Köp domän"_s));

    // The same through the open road, whose key is the document's path.
    QVERIFY(TestPictures::writeBytes(path, "<HTML></HTML>\r\n"));
    m_doc.closeDocuments();
    const QStringList shown = messagesOf([&] { QVERIFY(OpenDocument(path)); });
    // Two entries make one message window.
    QCOMPARE(shown.size(), 2);
    QVERIFY(shown.at(1).contains(u"Köp domän"_s));
}

void TstNotes::savingAgainKeepsOneHeader()
{
    const QString path = folderFile(u"a/sida.html"_s);
    QVERIFY(savedDocument(path));
    EgnaNotes *w = openNotes();
    QVERIFY(w);
    w->txtNotes->setPlainText(u"Först"_s);
    w->Command4->click();
    QPointer<EgnaNotes> old(w);
    // Command2 closes the window: it is unloaded at once, while the object itself goes later,
    // hence the wait on the pointer.
    w->Command2->click();
    QVERIFY(!EgnaNotes::isLoaded());
    QTRY_VERIFY(!old);

    w = openNotes();
    QVERIFY(w);
    QCOMPARE(w->txtNotes->toPlainText(), u"Först"_s);
    // A note read back can be saved again at once.
    QVERIFY(w->Command4->isEnabled());
    w->txtNotes->appendPlainText(u"Sedan"_s);
    w->Command4->click();
    const std::optional<QString> text = TextCodec::readDataFile(w->noteFile());
    QVERIFY(text);
    // Saved twice, the file still has one header, since the window holds the note without it.
    QCOMPARE(*text, u"Dokument från: 2026-12-14 10:30\r\n\r\nFörst\r\nSedan\r\n"_s);
}

// What is typed is what the note shows again, whatever its bytes in
// Windows-1252 would look like.
void TstNotes::noteComesBackAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    // Text made of characters whose Windows-1252 bytes form valid UTF-8 must not be read back as
    // other letters.
    QTest::newRow("Windows-1252 bytes that make UTF-8") << u"Ã¥ ser ut"_s;
    QTest::newRow("Swedish letters") << u"Köp domän €"_s;
    QTest::newRow("beyond Windows-1252") << u"Ω och Ã¥"_s;
}

void TstNotes::noteComesBackAsTyped()
{
    QFETCH(QString, typed);
    const QString path = folderFile(u"a/index.htm"_s);
    QVERIFY(savedDocument(path));
    EgnaNotes *w = openNotes();
    QVERIFY(w);
    w->txtNotes->setPlainText(typed);
    w->Command4->click();
    w->Command2->click();
    // The reopened window has to be a new one that reads the file.
    QTRY_VERIFY(!EgnaNotes::isLoaded());
    w = openNotes();
    QVERIFY(w);
    QCOMPARE(w->txtNotes->toPlainText(), typed);
    QCOMPARE(messagesOf([&] { ShowDocNoteAtOpen(path); }).value(1),
             u"Dokument från: 2026-12-14 10:30\n\n"_s + typed + u"\n"_s);
}

void TstNotes::earlierNoteFilesReadAsBefore_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("Windows-1252") << QByteArray("Dokument fr\xe5n: 2026-12-14\r\n\r\nK\xf6p dom\xe4n\r\n");
    QTest::newRow("UTF-8") << QByteArray("Dokument fr\xc3\xa5n: 2026-12-14\r\n\r\nK\xc3\xb6p dom\xc3\xa4n\r\n");
}

void TstNotes::earlierNoteFilesReadAsBefore()
{
    QFETCH(QByteArray, bytes);
    const QString path = folderFile(u"b/sida.htm"_s);
    // A file of the classic, unhashed name, registered with the bare path as key as earlier notes
    // were; both encodings must read alike.
    const QString note = m_doc.env()->writeFile(u"app/anteckningar/sida.an2"_s, bytes);
    Services::settings().set(Notes::Section, path, note);
    QCOMPARE(messagesOf([&] { ShowDocNoteAtOpen(path); }).value(1),
             u"Dokument från: 2026-12-14\n\nKöp domän\n"_s);
}

void TstNotes::deleteOnlyUnregisters()
{
    const QString path = folderFile(u"a/index.htm"_s);
    QVERIFY(savedDocument(path));
    EgnaNotes *w = openNotes();
    QVERIFY(w);
    w->txtNotes->setPlainText(u"Anteckning"_s);
    w->Command4->click();
    const QString noteFile = w->noteFile();
    w->Command3->click();
    // Delete leaves the file on disk; it only blanks the registration.
    QVERIFY(QFileInfo::exists(noteFile));
    // The key is still there with an empty value, which shows no note at open.
    QCOMPARE(Services::settings().value(Notes::Section, Notes::registrationKey(path)), std::optional<QString>(QString()));
    QVERIFY(messagesOf([&] { ShowDocNoteAtOpen(path); }).isEmpty());
}

// The note shown with a page has a long title; the window shows it whole.
void TstNotes::noteWindowShowsItsWholeTitle()
{
    const QString path = folderFile(u"b/sida.htm"_s);
    const QString note = m_doc.env()->writeFile(u"app/anteckningar/sida.an2"_s, "Dokument fr\xe5n: 2026-12-14\r\n\r\nText\r\n");
    Services::settings().set(Notes::Section, path, note);
    QString title;
    int width = 0;
    QRect screen;
    QRect place;
    m_doc.env()->modal->driver = [&](QDialog *d) {
        title = d->windowTitle();
        width = d->width();
        screen = d->screen()->availableGeometry();
        place = d->geometry();
        d->reject();
    };
    ShowDocNoteAtOpen(path);
    QVERIFY(title.startsWith(u"Egen anteckning för dokument skapad "_s));
    // The window is at least as wide as its title needs, or as the screen when that is narrower.
    QVERIFY2(width >= std::min(titleBarWidth(title), screen.width()),
             qPrintable(u"%1 < %2"_s.arg(width).arg(titleBarWidth(title))));
    // Widened, it still lies within the screen's available area.
    QVERIFY(place.left() >= screen.left() && place.right() <= screen.right());
}

void TstNotes::oldRegistrationStillLoads()
{
    // A note saved under the classic name before names carried a hash.
    const QString path = folderFile(u"b/index.htm"_s);
    const QString old = m_doc.env()->writeFile(u"app/anteckningar/index.an2"_s,
                                                "Dokument fr\xe5n: 1999-01-01\r\n\r\nGammal\r\n");
    Services::settings().set(Notes::Section, path, old);
    QVERIFY(savedDocument(path));
    EgnaNotes *w = openNotes();
    QVERIFY(w);
    QCOMPARE(w->txtNotes->toPlainText(), u"Gammal"_s);
    QVERIFY(messagesOf([&] { ShowDocNoteAtOpen(path); }).value(1).contains(u"Gammal"_s));
    // Saved again it gets a name of its own.
    w->Command4->click();
    QCOMPARE(Notes::registeredNote(path), w->noteFile());
    QVERIFY(w->noteFile() != old);
}

void TstNotes::twoDocumentsKeepTheirNotesAcrossARestart_data()
{
    QTest::addColumn<QString>("one");
    QTest::addColumn<QString>("other");
    QTest::newRow("same name in two folders") << u"a/index.htm"_s << u"b/index.htm"_s;
    // Settings keys match without regard to case; the documents do not.
    QTest::newRow("names differing in case") << u"a/index.htm"_s << u"a/Index.htm"_s;
    QTest::newRow("folders differing in case") << u"a/index.htm"_s << u"A/index.htm"_s;
}

void TstNotes::twoDocumentsKeepTheirNotesAcrossARestart()
{
    QFETCH(QString, one);
    QFETCH(QString, other);
    // Only a and b exist; the A folder of the last row is made here.
    QVERIFY(QDir().mkpath(QFileInfo(folderFile(other)).path()));
    const QString first = folderFile(one);
    const QString second = folderFile(other);
    for (const QString &path : {first, second}) {
        QVERIFY(savedDocument(path));
        EgnaNotes *w = openNotes();
        QVERIFY(w);
        w->txtNotes->setPlainText(u"Om "_s + path);
        w->Command4->click();
        // Destroyed so the next document's openNotes builds a new window.
        EgnaNotes::destroyInstance();
    }
    // The settings as a new start reads them.
    Services::setSettings(std::make_unique<SettingsStore>(Services::settings().filePath()));
    for (const QString &path : {first, second}) {
        const QStringList shown = messagesOf([&] { ShowDocNoteAtOpen(path); });
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown.at(1).endsWith(u"Om "_s + path + u'\n'), qPrintable(shown.at(1)));
        QVERIFY(savedDocument(path));
        EgnaNotes *w = openNotes();
        QVERIFY(w);
        QCOMPARE(w->txtNotes->toPlainText(), u"Om "_s + path);
        EgnaNotes::destroyInstance();
    }
}

void TstNotes::oldRegistrationOfAnotherCaseIsNotTaken()
{
    // Written before registrations were keyed by a hash: the key is a path,
    // and it belongs to the document spelt exactly like it.
    const QString old = m_doc.env()->writeFile(u"app/anteckningar/index.an2"_s,
                                                "Dokument fr\xe5n: 1999-01-01\r\n\r\nGammal\r\n");
    Services::settings().set(Notes::Section, folderFile(u"b/Gammal.htm"_s), old);
    QCOMPARE(Notes::registeredNote(folderFile(u"b/Gammal.htm"_s)), old);
    // A key from before hashing matches only the path spelt exactly like it.
    QCOMPARE(Notes::registeredNote(folderFile(u"b/gammal.htm"_s)), QString());
    QVERIFY(messagesOf([&] { ShowDocNoteAtOpen(folderFile(u"b/gammal.htm"_s)); }).isEmpty());
}

void TstNotes::failedSaveIsToldAndNotRegistered()
{
    const QString path = folderFile(u"a/index.htm"_s);
    QVERIFY(savedDocument(path));
    EgnaNotes *w = openNotes();
    QVERIFY(w);
    w->txtNotes->setPlainText(u"En lång anteckning som inte får plats"_s);
    m_prompts->expect(u"Anteckningen kunde inte sparas i filen "_s + w->noteFile(), Answer::OK);
    {
        // While the limit is alive the save is expected to fail; the block ends it before the
        // checks.
        FileSizeLimit full(8);
        w->Command4->click();
    }
    // Nothing is registered under the path and no partial file is left.
    QVERIFY(Services::settings().get(Notes::Section, path).isEmpty());
    QVERIFY(!QFileInfo::exists(w->noteFile()));
}

void TstNotes::missingNoteFileShowsNothing()
{
    const QString path = folderFile(u"a/index.htm"_s);
    // A registration to a file that is not there shows no message and opens an empty note.
    Services::settings().set(Notes::Section, path, AppPaths::path(u"anteckningar/borta.an2"_s));
    QVERIFY(messagesOf([&] { ShowDocNoteAtOpen(path); }).isEmpty());
    QVERIFY(savedDocument(path));
    EgnaNotes *w = openNotes();
    QVERIFY(w && w->txtNotes->toPlainText().isEmpty());
}

// ---------------------------------------------------------------------------
// Day notes

void TstNotes::dayNoteAtStart()
{
    QVERIFY(messagesOf([] { ShowDayNote(); }).isEmpty());
    m_doc.env()->writeFile(u"app/anteckningar/20261213.ant"_s, "I g\xe5r\r\n");
    // Only the note of the case's day, 2026-12-14, is shown at start; the day before's file is
    // not.
    QVERIFY(messagesOf([] { ShowDayNote(); }).isEmpty());
    m_doc.env()->writeFile(u"app/anteckningar/20261214.ant"_s, "Ring Bo\r\nK\xf6p mj\xf6lk\r\n");
    QCOMPARE(messagesOf([] { ShowDayNote(); }),
             QStringList({u"Egen anteckning 2026-12-14"_s, u"Ring Bo\nKöp mjölk\n"_s}));
}

// Each button of the notebook answers Alt and a letter of its own.
void TstNotes::notebookButtonsHaveLettersOfTheirOwn()
{
    int shown = 0;
    m_doc.env()->modal->driver = [&shown](QDialog *d) {
        auto *book = qobject_cast<DayNotebook *>(d);
        QVERIFY(book);
        ++shown;
        QHash<QKeySequence, QString> owners;
        for (const QPushButton *b : book->findChildren<QPushButton *>()) {
            // Each button's text must give an Alt letter, and no two may share one.
            const QKeySequence letter = QKeySequence::mnemonic(b->text());
            QVERIFY2(!letter.isEmpty(), qPrintable(b->text()));
            QVERIFY2(!owners.contains(letter), qPrintable(owners.value(letter) + u" / "_s + b->text()));
            owners.insert(letter, b->text());
        }
        // Spara answers Alt+S and Stang Alt+T.
        QCOMPARE(QKeySequence::mnemonic(book->Spara->text()), QKeySequence(Qt::AltModifier | Qt::Key_S));
        QCOMPARE(QKeySequence::mnemonic(book->Stang->text()), QKeySequence(Qt::AltModifier | Qt::Key_T));
        book->Stang->click();
    };
    MarkedText::run(u"AnteckToDat"_s);
    // The notebook is shown once.
    QCOMPARE(shown, 1);
}

void TstNotes::notebookWritesTheDayNote()
{
    QStringList titles;
    m_doc.env()->modal->driver = [&titles](QDialog *d) {
        auto *book = qobject_cast<DayNotebook *>(d);
        QVERIFY(book);
        titles << book->windowTitle();
        // The notebook opens on today, with nothing for it yet.
        QCOMPARE(book->Datum->date(), QDate(2026, 12, 14));
        QVERIFY(book->txtNote->toPlainText().isEmpty());
        book->txtNote->setPlainText(u"Möte kl 9\nLämna bilen"_s);
        book->Spara->click();
        book->Stang->click();
    };
    MarkedText::run(u"AnteckToDat"_s);
    QCOMPARE(titles, QStringList{u"Anteckningsbok"_s});
    const std::optional<QString> text = TextCodec::readDataFile(AppPaths::path(u"anteckningar/20261214.ant"_s));
    QVERIFY(text);
    // The day note is written with CRLF after each line, including the last.
    QCOMPARE(*text, u"Möte kl 9\r\nLämna bilen\r\n"_s);
    // What the notebook wrote is what the start shows.
    QCOMPARE(messagesOf([] { ShowDayNote(); }).value(1), u"Möte kl 9\nLämna bilen\n"_s);

    // The notebook opened again reads it back.
    m_doc.env()->modal->driver = [](QDialog *d) {
        auto *book = qobject_cast<DayNotebook *>(d);
        QVERIFY(book);
        QCOMPARE(book->txtNote->toPlainText(), u"Möte kl 9\nLämna bilen"_s);
        book->Stang->click();
    };
    MarkedText::run(u"AnteckToDat"_s);
}

void TstNotes::notebookAsksBeforeAnotherDay_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saved");
    QTest::newRow("yes") << int(Answer::Yes) << true;
    QTest::newRow("no") << int(Answer::No) << false;
}

void TstNotes::notebookAsksBeforeAnotherDay()
{
    QFETCH(int, answer);
    QFETCH(bool, saved);
    // A note for the next day already exists, so changing the date loads it.
    m_doc.env()->writeFile(u"app/anteckningar/20261215.ant"_s, "Imorgon\r\n");
    // Leaving a changed note for another day asks first; yes saves the 14th, no drops it.
    m_prompts->expect(u"Anteckningen för 2026-12-14 är ändrad. Vill du spara den?"_s, answer, u"Anteckningsbok"_s);
    m_doc.env()->modal->driver = [](QDialog *d) {
        auto *book = qobject_cast<DayNotebook *>(d);
        QVERIFY(book);
        book->txtNote->setPlainText(u"Idag"_s);
        book->Datum->setDate(QDate(2026, 12, 15));
        QCOMPARE(book->shownDate(), QDate(2026, 12, 15));
        // After the change the notebook shows the other day's note.
        QCOMPARE(book->txtNote->toPlainText(), u"Imorgon"_s);
        // Nothing changed since: closing asks nothing.
        book->Stang->click();
    };
    MarkedText::run(u"AnteckToDat"_s);
    QCOMPARE(QFileInfo::exists(AppPaths::path(u"anteckningar/20261214.ant"_s)), saved);
}

void TstNotes::notebookEmptyNoteRemovesTheDay()
{
    // An empty note saved removes the day's file instead of writing an empty one.
    const QString day = m_doc.env()->writeFile(u"app/anteckningar/20261214.ant"_s, "Inställt\r\n");
    m_doc.env()->modal->driver = [](QDialog *d) {
        auto *book = qobject_cast<DayNotebook *>(d);
        QVERIFY(book);
        QCOMPARE(book->txtNote->toPlainText(), u"Inställt"_s);
        book->txtNote->clear();
        book->Spara->click();
        book->Stang->click();
    };
    MarkedText::run(u"AnteckToDat"_s);
    QVERIFY(!QFileInfo::exists(day));
    QVERIFY(messagesOf([] { ShowDayNote(); }).isEmpty());
}

void TstNotes::notebookProgramWhenInstalled()
{
    // With this program in the notes folder, AnteckToDat starts it and waits, instead of opening
    // the notebook.
    const QString program = m_doc.env()->writeFile(u"app/anteckningar/nodrava"_s, "#!/bin/sh\n");
    MarkedText::run(u"AnteckToDat"_s);
    QCOMPARE(m_doc.env()->launcher->calls.size(), 1);
    QCOMPARE(m_doc.env()->launcher->calls.first().program, program);
    QCOMPARE(m_doc.env()->launcher->calls.first().arguments.size(), 1);
    // One argument of four characters is passed.
    QCOMPARE(m_doc.env()->launcher->calls.first().arguments.first().size(), 4);
    QVERIFY(m_doc.env()->launcher->calls.first().waited);
    QVERIFY(!m_doc.env()->modal->shown.contains(u"Anteckningsbok"_s));
}

void TstNotes::remindersOffer_data()
{
    QTest::addColumn<bool>("on");
    // Zero means no question is expected.
    QTest::addColumn<int>("answer");   // 0: no question
    QTest::addColumn<bool>("settings");
    QTest::newRow("already on") << true << 0 << false;
    QTest::newRow("off, yes") << false << int(Answer::Yes) << true;
    QTest::newRow("off, no") << false << int(Answer::No) << false;
}

void TstNotes::remindersOffer()
{
    QFETCH(bool, on);
    QFETCH(int, answer);
    QFETCH(bool, settings);
    // The stored setting counts, not what a settings window's box shows.
    Prefs::ShowReminder.set(on ? u"1"_s : u"0"_s);
    // The box is set against the stored value to show that the stored one decides.
    GlobSetup::instance()->ShowRemind->setChecked(!on);
    GlobSetup::instance()->hide();
    if (answer)
        m_prompts->expect(u"Du har inte aktiverat funktionen Egna anteckningar!"_s, answer, u"Viktigt"_s);
    // Any other dialog is rejected so that the command returns.
    m_doc.env()->modal->driver = [](QDialog *d) { d->reject(); };
    MarkedText::run(u"AnteckToDat"_s);
    // The settings window is shown only when reminders were off and the answer was yes.
    QCOMPARE(GlobSetup::instance()->isVisible(), settings);
}

QTEST_MAIN(TstNotes)
#include "tst_Notes.moc"
