#include <QDir>
#include <QFile>
#include <QTest>

#include "core/base/AppState.h"
#include "core/base/Dispatcher.h"
#include "core/base/Helpers.h"
#include "documents/DocumentEvents.h"
#include "documents/Documents.h"
#include "documents/DocumentsInternal.h"
#include "documents/Form1.h"
#include "documents/Openmenu.h"
#include "documents/RecentFiles.h"
#include "platform/CommandBar.h"
#include "platform/RichEdit.h"
#include "support/MainWindowFixture.h"

using namespace Qt::StringLiterals;

// What the documents tell the rooms above them, and when: each signal comes
// at its step of opening, saving, activating and closing, and what a
// receiver does there lands where that step says.
class TstDocumentEvents : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void newDocument();
    void openingAFile();
    void whatALoadedReceiverMarksIsNoEdit();
    void aFileThatCannotBeReadTellsNothing();
    void saving_data();
    void saving();
    void onlyTheLastCloseIsTold();
    void theOpenCommandTellsOfTheUsersChoice_data();
    void theOpenCommandTellsOfTheUsersChoice();
    void commandsAboveTellThroughThisRoom();

private:
    // Every signal as a line: its name and, where it has one, the path or
    // the document's caption.
    QStringList m_log;
    QList<QMetaObject::Connection> m_connections;
};

void TstDocumentEvents::initTestCase()
{
    registerOpenmenuCommands();
}

void TstDocumentEvents::init()
{
    m_log.clear();
    DocumentEvents *e = &DocumentEvents::instance();
    auto caption = [](Form1 *doc) { return doc ? doc->Caption() : u"-"_s; };
    m_connections = {
        connect(e, &DocumentEvents::opening, this, [this] { m_log << u"opening"_s; }),
        connect(e, &DocumentEvents::loaded, this,
                [this](Form1 *, const QString &path) { m_log << u"loaded "_s + path; }),
        connect(e, &DocumentEvents::opened, this,
                [this](Form1 *, const QString &path) { m_log << u"opened "_s + path; }),
        connect(e, &DocumentEvents::openedByUser, this,
                [this](const QString &path) { m_log << u"openedByUser "_s + path; }),
        connect(e, &DocumentEvents::saving, this,
                [this, caption](Form1 *doc) { m_log << u"saving "_s + caption(doc); }),
        connect(e, &DocumentEvents::saveEnded, this, [this](const QString &path, bool written) {
            m_log << u"saveEnded "_s + path + (written ? u" written"_s : u" failed"_s);
        }),
        connect(e, &DocumentEvents::activated, this,
                [this, caption](Form1 *doc) { m_log << u"activated "_s + caption(doc); }),
        connect(e, &DocumentEvents::closed, this,
                [this, caption](Form1 *doc) { m_log << u"closed "_s + caption(doc); }),
        connect(e, &DocumentEvents::lastClosed, this, [this] { m_log << u"lastClosed"_s; }),
    };
}

void TstDocumentEvents::cleanup()
{
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
}

void TstDocumentEvents::newDocument()
{
    MainWindowWithEnv fx;
    Form1 *f = NewDocument();
    QVERIFY(f);
    QCOMPARE(m_log, (QStringList{u"activated Dokument:1"_s, u"opening"_s}));
}

void TstDocumentEvents::openingAFile()
{
    MainWindowWithEnv fx;
    const QString path = fx.env.writeFile(u"Sajt/Index.htm"_s, "<p>text</p>\r\n");
    QVERIFY(OpenDocument(path));
    QCOMPARE(m_log, (QStringList{u"opening"_s, u"activated "_s + path, u"loaded "_s + path,
                                 u"opened "_s + folderPart(path) + u"Index.htm"_s}));
}

// A check run when the text has been loaded may mark it (the link check
// underlines); the document still counts as unchanged once it is open.
void TstDocumentEvents::whatALoadedReceiverMarksIsNoEdit()
{
    MainWindowWithEnv fx;
    const QString path = fx.env.writeFile(u"sida.htm"_s, "<a href=\"borta.htm\">x</a>\r\n");
    bool dirtyWhenOpened = true;
    QString statusWhenOpened;
    auto marking = connect(&DocumentEvents::instance(), &DocumentEvents::loaded, this, [](Form1 *doc) {
        doc->Text1->select(0, 2);
        doc->Text1->setSelUnderline(true);
    });
    auto opened = connect(&DocumentEvents::instance(), &DocumentEvents::opened, this, [&](Form1 *doc) {
        dirtyWhenOpened = DocStates()[doc->Tag].Dirty;
        statusWhenOpened = fx.statusTool(u"DocRed"_s)->caption();
    });
    const bool ok = OpenDocument(path);
    disconnect(marking);
    disconnect(opened);
    QVERIFY(ok);
    Form1 *f = ActiveDocument();
    QVERIFY(f);
    QVERIFY(!dirtyWhenOpened);
    QCOMPARE(statusWhenOpened, u"Ej redigerat"_s);
    QVERIFY(!DocStates()[f->Tag].Dirty);
    f->Text1->select(0, 2);
    QVERIFY(f->Text1->selUnderline());
}

void TstDocumentEvents::aFileThatCannotBeReadTellsNothing()
{
    MainWindowWithEnv fx;
    const QString path = fx.env.file(u"saknas.htm"_s);
    fx.env.prompts->expect(u"Kan ej öppna filen: "_s + path, Answer::OK, u"Öppna dokument"_s);
    QVERIFY(!OpenDocument(path));
    QVERIFY(fx.env.prompts->allUsed());
    QVERIFY(m_log.isEmpty());
}

void TstDocumentEvents::saving_data()
{
    QTest::addColumn<bool>("folderGone");
    QTest::newRow("written") << false;
    QTest::newRow("failed") << true;
}

// The receivers of "saving" run before the file is written, with the saved
// document active; "saveEnded" comes after every save, a failed one too.
void TstDocumentEvents::saving()
{
    QFETCH(bool, folderGone);
    MainWindowWithEnv fx;
    const QString a = fx.env.writeFile(u"a.htm"_s, "a\r\n");
    const QString b = fx.env.writeFile(u"b.htm"_s, "b\r\n");
    QVERIFY(OpenDocument(a));
    Form1 *docA = ActiveDocument();
    QVERIFY(OpenDocument(b));
    QVERIFY(ActiveDocument() != docA);
    MainWindowFixture::type(docA, u"ny"_s);
    const QString target = folderGone ? fx.env.file(u"borta/a.htm"_s) : a;
    Form1 *activeWhenSaving = nullptr;
    QByteArray fileWhenSaving;
    auto seen = connect(&DocumentEvents::instance(), &DocumentEvents::saving, this, [&] {
        activeWhenSaving = ActiveDocument();
        QFile file(a);
        if (file.open(QIODevice::ReadOnly))
            fileWhenSaving = file.readAll();
    });
    if (folderGone)
        fx.env.prompts->expect(u"kunde ej spara dokument "_s + target, Answer::OK);
    m_log.clear();
    const bool saved = SaveDocumentOf(docA, target, 0);
    disconnect(seen);
    QCOMPARE(saved, !folderGone);
    QVERIFY(fx.env.prompts->allUsed());
    QCOMPARE(activeWhenSaving, docA);
    QCOMPARE(fileWhenSaving, QByteArray("a\r\n"));
    const QStringList told = m_log.filter(QRegularExpression(u"^sav"_s));
    QCOMPARE(told, (QStringList{u"saving "_s + a, u"saveEnded "_s + target + (folderGone ? u" failed"_s : u" written"_s)}));
}

void TstDocumentEvents::onlyTheLastCloseIsTold()
{
    MainWindowWithEnv fx;
    Form1 *first = NewDocument();
    Form1 *second = NewDocument();
    QVERIFY(first && second);
    bool documentsLeftWhenTold = true;
    auto seen = connect(&DocumentEvents::instance(), &DocumentEvents::lastClosed, this,
                        [&] { documentsLeftWhenTold = AnyDocumentsLeft(); });
    m_log.clear();
    QVERIFY(MainWindowFixture::closeDoc(second));
    QVERIFY(m_log.contains(u"closed Dokument:2"_s));
    QVERIFY(!m_log.contains(u"lastClosed"_s));
    m_log.clear();
    QVERIFY(MainWindowFixture::closeDoc(first));
    disconnect(seen);
    // Every window's closing is told, by its caption; the last one's is followed by lastClosed.
    QCOMPARE(m_log, (QStringList{u"closed Dokument:1"_s, u"lastClosed"_s}));
    QVERIFY(!documentsLeftWhenTold);
}

void TstDocumentEvents::theOpenCommandTellsOfTheUsersChoice_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<bool>("told");
    QTest::newRow("a file that opens") << u"Index.htm"_s << true;
    QTest::newRow("a file that cannot be read") << u"Trasig.htm"_s << false;
    QTest::newRow("cancel") << QString() << false;
}

// The open command's file is told as the user's choice, after it is open;
// opening a file any other way is not (OpenDocument alone told nothing of it
// above).
void TstDocumentEvents::theOpenCommandTellsOfTheUsersChoice()
{
    QFETCH(QString, choice);
    QFETCH(bool, told);
    MainWindowWithEnv fx;
    const QString index = fx.env.writeFile(u"Sajt/Index.htm"_s, "<p>text</p>\r\n");
    fx.env.writeFile(u"Sajt/Trasig.htm"_s, QByteArray("GIF89a\0\0\1", 9));
    const QString site = folderPart(index);
    state().WorkDir = site;
    fx.env.modal->driver = [&choice](QDialog *d) {
        auto *o = qobject_cast<Openmenu *>(d);
        QVERIFY(o);
        if (choice.isEmpty()) {
            d->reject();
            return;
        }
        QVERIFY(o->clickEntry(choice));
        o->Command5->click();
    };
    if (choice == u"Trasig.htm"_s)
        fx.env.prompts->expect(u"Kan ej öppna filen: "_s + site + choice, Answer::OK, u"Öppna dokument"_s);
    CommandBar bar;
    CommandTool tool(&bar, u"Öppna"_s);
    QVERIFY(Dispatcher::dispatch(&tool));
    QVERIFY(fx.env.prompts->allUsed());
    const QStringList byUser = m_log.filter(QRegularExpression(u"^openedByUser "_s));
    if (!told) {
        QVERIFY(byUser.isEmpty());
        return;
    }
    QCOMPARE(byUser, QStringList{u"openedByUser "_s + index});
    // Told once the document is open, as the last word of the command.
    QCOMPARE(m_log.mid(m_log.size() - 2), (QStringList{u"opened "_s + index, u"openedByUser "_s + index}));
    QVERIFY(IsInRecentFiles(index));
}

// The commands of the rooms above tell what the user did through this room's
// functions, which emit the signals; a file that does not open tells nothing.
void TstDocumentEvents::commandsAboveTellThroughThisRoom()
{
    MainWindowWithEnv fx;
    UserChoseActiveDocument();
    QCOMPARE(m_log, QStringList{u"openedByUser "_s});   // no document: the structure is emptied

    const QString first = fx.env.writeFile(u"Sajt/Index.htm"_s, "<p>text</p>\r\n");
    const QString second = fx.env.writeFile(u"Sajt/Om.htm"_s, "<p>om</p>\r\n");
    m_log.clear();
    QVERIFY(OpenDocumentForUser(first));
    QCOMPARE(m_log.mid(m_log.size() - 2), (QStringList{u"opened "_s + first, u"openedByUser "_s + first}));

    // Already open: nothing opens and nothing is told.
    m_log.clear();
    fx.env.prompts->expect(u"Dokumentet \""_s + first, Answer::OK, u"Dokument redan öppnat"_s);
    QVERIFY(!OpenDocumentForUser(first));
    QVERIFY(fx.env.prompts->allUsed());
    QVERIFY(m_log.filter(QRegularExpression(u"^openedByUser"_s)).isEmpty());

    QVERIFY(OpenDocument(second));
    m_log.clear();
    UserChoseActiveDocument();
    QCOMPARE(m_log, QStringList{u"openedByUser "_s + second});

    int colours = 0;
    auto seen = connect(&DocumentEvents::instance(), &DocumentEvents::pageColorsChanged, this, [&] { ++colours; });
    TellPageColorsChanged();
    disconnect(seen);
    QCOMPARE(colours, 1);
}

QTEST_MAIN(TstDocumentEvents)
#include "tst_DocumentEvents.moc"
