#include <QScopeGuard>
#include <QTextEdit>
#include <QtTest>

#include "core/info/StatusWindows.h"
#include "platform/AppPaths.h"
#include "platform/Prompts.h"
#include "shell/MDIForm1.h"
#include "sitetools/ExportList.h"
#include "sitetools/Publisher.h"
#include "support/SmallScreen.h"
#include "support/MainWindowFixture.h"

using namespace Qt::StringLiterals;

// The publication as a whole run: ending the program while it works, the
// limits of the result log's lists, the question about files outside the
// site on a small screen, and Avbryt right after that question.
namespace {

// The text of the message window the next modal showing brings up.
void captureLog(FakeModal *modal, QString *log)
{
    modal->driver = [log](QDialog *d) {
        auto *g = qobject_cast<GlobalMessages *>(d);
        QVERIFY(g);
        *log = g->Text1->toPlainText();
        d->accept();
    };
}

// A start page naming pictures: inside the site (bilder/), missing inside
// it (saknas/), outside it (../ute/), each as many as asked.
struct Site {
    QString root, site, start, text;

    Site(const QString &r, int pictures, int missing = 0, int outside = 0, bool outsideExist = true)
        : root(r), site(r + u"/site"_s), start(r + u"/site/start.htm"_s)
    {
        QByteArray page;
        for (int i = 0; i < pictures; ++i) {
            writeTestFile(site + u"/bilder/b%1.gif"_s.arg(i), "GIF89a");
            page += "<IMG SRC=\"bilder/b" + QByteArray::number(i) + ".gif\">\n";
        }
        for (int i = 0; i < missing; ++i)
            page += "<IMG SRC=\"saknas/s" + QByteArray::number(i) + ".gif\">\n";
        for (int i = 0; i < outside; ++i) {
            if (outsideExist)
                writeTestFile(root + u"/ute/u%1.gif"_s.arg(i), "GIF89a outside");
            page += "<IMG SRC=\"../ute/u" + QByteArray::number(i) + ".gif\">\n";
        }
        writeTestFile(start, page);
        text = QString::fromLatin1(page);
    }
};

// Runs the event loop of the program until something ends it, as the
// program's own does; a guard ends it after a long while with 99.
int runLoop(const std::function<void()> &start)
{
    QTimer::singleShot(0, start);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(60000);
    return QCoreApplication::exec();
}

// The lines of a list of the log that follow its heading, up to its empty line.
QStringList listAfter(const QStringList &lines, const QString &heading)
{
    const qsizetype at = lines.indexOf(heading);
    if (at < 0)
        return {u"<no heading: "_s + heading + u'>'};
    const qsizetype end = lines.indexOf(QString(), at);
    return lines.mid(at + 1, end - at - 1);
}

} // namespace

class TstPublicationFlow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        ExportList::destroyInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void endingTheProgramStopsThePublication_data();
    void endingTheProgramStopsThePublication();
    void everyListOfTheLogStopsAtTheLimit_data();
    void everyListOfTheLogStopsAtTheLimit();
    void outsideCopiedListStopsAtTheLimit();
    void outsideQuestionFitsASmallScreen();
    void avbrytRightAfterTheQuestion();
};

void TstPublicationFlow::endingTheProgramStopsThePublication_data()
{
    QTest::addColumn<QString>("stage");     // how the scan line begins
    QTest::addColumn<bool>("closeMain");    // the main window closed, else the program asked to end
    QTest::addColumn<int>("pictures");
    QTest::addColumn<QString>("message");   // %1: the publication folder
    QTest::addColumn<bool>("folderMade");
    const QString collecting = u"Insamlingen av filer avbröts. Inget publicerades."_s;
    const QString looking = u"Publiceringen avbröts innan någon fil kopierades. Inget publicerades."_s;
    const QString copying =
        u"Publiceringen avbröts! 0 av 301 filer hann kopieras till publikationskatalogen %1, som därför är "
        "ofullständig."_s;
    for (bool closeMain : {false, true}) {
        const char *how = closeMain ? "main window closed" : "program ended";
        QTest::addRow("collection, %s", how) << u"Scannar dokument: "_s << closeMain << 3000 << collecting << false;
        QTest::addRow("location check, %s", how)
            << u"Kontrollerar var filerna ligger"_s << closeMain << 3000 << looking << false;
        QTest::addRow("copy, %s", how) << u"Kopierar "_s << closeMain << 300 << copying << true;
    }
}

// Ending the program while the publication works: the work stops as with
// Avbryt, the message says what was left (and that the program ends), and
// then the event loop ends, so the process does.
void TstPublicationFlow::endingTheProgramStopsThePublication()
{
    QFETCH(QString, stage);
    QFETCH(bool, closeMain);
    QFETCH(int, pictures);
    QFETCH(QString, message);
    QFETCH(bool, folderMade);
    MainWindowWithEnv fixture;
    TestEnv &env = fixture.env;
    QTemporaryDir dir;
    const Site s(dir.path(), pictures);
    const bool collection = stage.startsWith(u"Scannar"_s);
    ExportList *w = ExportList::instance();
    QPointer<ExportList> guard(w);
    if (!collection) {
        QVERIFY(w->runCollection(s.start, s.text));
        QCOMPARE(w->List2->count(), pictures);
        env.prompts->expectInput(u"Ange namn"_s, u"Halv"_s);
    }
    const QString folder = env.appPath() + u"/publikationer/Halv"_s;
    env.prompts->expect((message.contains(u"%1"_s) ? message.arg(folder) : message)
                            + u"\n\nProgrammet avslutas."_s,
                        Answer::OK);

    bool ended = false;
    QTimer ender;
    ender.setInterval(0);
    connect(&ender, &QTimer::timeout, [&] {
        if (ended || !guard || !w->Label5->isVisible() || !w->Label5->text().startsWith(stage))
            return;
        ended = true;
        if (closeMain)
            fixture.main->close();
        else
            QCoreApplication::quit();
    });
    ender.start();
    bool collected = true;
    const int rc = runLoop([&] {
        if (collection)
            collected = w->runCollection(s.start, s.text);
        else
            w->Command2->click();
    });
    ender.stop();
    QCOMPARE(rc, 0);
    QVERIFY(ended);
    if (collection)
        QVERIFY(!collected);
    QVERIFY2(env.prompts->allUsed(), qPrintable(env.prompts->pending().join(u'\n')));
    QCOMPARE(QFileInfo::exists(folder), folderMade);
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    if (closeMain)
        QVERIFY(!fixture.main->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!ExportList::isLoaded());
}

void TstPublicationFlow::everyListOfTheLogStopsAtTheLimit_data()
{
    QTest::addColumn<bool>("outside");   // files outside the site, answered Nej; else failures and old files
    QTest::newRow("copy failures and old files") << false;
    QTest::newRow("outside files left out") << true;
}

// 1,050 entries of each list: the log lists 1,000 of each, then how many more.
void TstPublicationFlow::everyListOfTheLogStopsAtTheLimit()
{
    QFETCH(bool, outside);
    constexpr int Many = Publication::LogEntriesShown + 50;
    TestEnv env;
    QTemporaryDir dir;
    const Site s(dir.path(), 0, outside ? 0 : Many, outside ? Many : 0, false);
    const QString folder = env.appPath() + u"/publikationer/Stor"_s;
    if (!outside)
        for (int i = 0; i < Many; ++i)
            writeTestFile(folder + u"/gammalt/g%1.txt"_s.arg(i, 4, 10, QLatin1Char('0')), "old");
    ExportList *w = ExportList::instance();
    QVERIFY(w->runCollection(s.start, s.text));
    w->DoLogg->setChecked(true);
    env.prompts->expectInput(u"Ange namn"_s, u"Stor"_s);
    if (outside)
        env.prompts->expect(u"ligger utanför webbplatsens mapp"_s, Answer::No, u"Filer utanför webbplatsens mapp"_s);
    else
        env.prompts->expect(u"] finns redan sparad "_s, Answer::Yes, u"Skriv över katalog"_s);
    QString log;
    captureLog(env.modal, &log);
    w->Command2->click();
    QVERIFY(env.prompts->allUsed());
    const QStringList lines = log.split(u'\n');
    const QString more = u"… och 50 till"_s;

    const auto holdsIn = [&](const QStringList &in, const QString &heading, const QString &entryStart) {
        const QStringList list = listAfter(in, heading);
        QCOMPARE(list.size(), Publication::LogEntriesShown + 1);
        QCOMPARE(list.last(), more);
        for (qsizetype i = 0; i < list.size() - 1; ++i)
            QVERIFY2(list.at(i).startsWith(entryStart), qPrintable(list.at(i)));
    };
    const auto holds = [&](const QString &heading, const QString &entryStart) {
        holdsIn(lines, heading, entryStart);
    };
    if (outside) {
        holds(u"Filer utanför webbplatsens mapp som inte kopierades; adresserna till dem fungerar inte i "
              "publikationen: "_s,
              s.start + u": "_s + dir.path() + u"/ute/u"_s);
        // The question's own list stops at the same limit.
        const QStringList asked = env.prompts->shown.constLast().details;
        QCOMPARE(asked.size(), Publication::LogEntriesShown + 1);
        QCOMPARE(asked.last(), more);
        return;
    }
    // Ja replaced the old publication whole: its files went with it.
    QVERIFY(!QFileInfo::exists(folder + u"/gammalt"_s));
    QVERIFY2(!log.contains(u"Filer i publikationskatalogen"_s), qPrintable(log.left(2000)));
    QStringList old;
    for (int i = 0; i < Many; ++i)
        old << u"gammalt/g%1.txt"_s.arg(i, 4, 10, QLatin1Char('0'));
    holdsIn(Publication::leftoverLines(old),
            u"Filer i publikationskatalogen som inte hör till denna publikation (de ligger kvar från tidigare, inget "
            "tas bort): "_s,
            u"gammalt/g"_s);
    // The copy failures: four lines each, then how many more failed.
    const QString failure = u"Fel 53, angiven fil saknades i källkatalogen: "_s;
    const qsizetype first = lines.indexOf(failure);
    QVERIFY2(first >= 0, qPrintable(log.left(2000)));
    QCOMPARE(lines.count(failure), Publication::LogEntriesShown);
    const qsizetype after = first + 4 * Publication::LogEntriesShown;
    QCOMPARE(lines.at(after - 4), failure);
    QCOMPARE(lines.at(after), more);
    QCOMPARE(lines.at(after + 1), QString());
    // Every failure counts, listed or not.
    QVERIFY2(lines.contains(u"%1 filer kunde inte kopieras."_s.arg(Many)), qPrintable(log.right(3000)));
    QCOMPARE(w->CopiedCount, 1);
    QCOMPARE(w->CopyErrors, 1);
}

// The files copied from outside the site, as many: listed up to the limit.
void TstPublicationFlow::outsideCopiedListStopsAtTheLimit()
{
    Publication::PublishResult result;
    for (int i = 0; i < Publication::LogEntriesShown + 7; ++i)
        result.files << Publication::PublishedFile{u"/ute/u%1.gif"_s.arg(i), u"/p/extern/u%1.gif"_s.arg(i), true}
                     << Publication::PublishedFile{u"/w/b%1.gif"_s.arg(i), u"/p/b%1.gif"_s.arg(i), false};
    const QStringList lines = Publication::outsideLines(result, u"/p"_s);
    QCOMPARE(lines.size(), 1 + Publication::LogEntriesShown + 2);
    QCOMPARE(lines.at(1), u"/ute/u0.gif: extern/u0.gif"_s);
    QCOMPARE(lines.at(Publication::LogEntriesShown), u"/ute/u999.gif: extern/u999.gif"_s);
    QCOMPARE(lines.at(Publication::LogEntriesShown + 1), u"… och 7 till"_s);
    QCOMPARE(lines.last(), QString());
}

// Twelve outside files with paths of 200 characters, on a screen of
// 1024 x 768: the question as the publication asks it, shown by the
// program's own message window, stays on the screen with its text, its list
// and its buttons in sight; the list scrolls.
void TstPublicationFlow::outsideQuestionFitsASmallScreen()
{
    QTemporaryDir dir;
    MessageRequest question;
    {
        TestEnv env;
        const QString start = dir.path() + u"/site/start.htm"_s;
        QByteArray page;
        for (int i = 0; i < 12; ++i) {
            const QString folder = u"ute/m%1/"_s.arg(i, 2, 10, QLatin1Char('0'));
            const QString name = QString(200 - int(dir.path().size()) - 1 - int(folder.size()) - 11, u'x')
                                 + u"-bild%1.gif"_s.arg(i, 2, 10, QLatin1Char('0'));
            const QString path = dir.path() + u'/' + folder + name;
            QCOMPARE(path.size(), 200);
            writeTestFile(path, "GIF89a");
            page += "<IMG SRC=\"../" + (folder + name).toUtf8() + "\">\n";
        }
        writeTestFile(start, page);
        ExportList *w = ExportList::instance();
        QVERIFY(w->runCollection(start, QString::fromUtf8(page)));
        QCOMPARE(w->outsideCount(), 12);
        env.prompts->expectInput(u"Ange namn"_s, u"Liten"_s);
        env.prompts->expect(u"Dessa filer ligger utanför webbplatsens mapp"_s, Answer::No,
                            u"Filer utanför webbplatsens mapp"_s);
        env.prompts->answerAllWith(Answer::OK);
        QString log;
        captureLog(env.modal, &log);
        w->Command2->click();
        QVERIFY(!env.prompts->shown.isEmpty());
        question = env.prompts->shown.first();
    }
    QCOMPARE(question.details.size(), 12);
    QVERIFY(question.text.contains(u"Ja: "_s));
    QVERIFY(question.text.contains(u"Nej: "_s));

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(screen.size(), QSize(1024, 768));
    QtPrompts prompts;
    bool looked = false;
    const auto look = [&](const std::function<void(QDialog *)> &answer) {
        QTimer::singleShot(0, [&, answer] {
            auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(d);
            // A failed check still lets the window go.
            QPointer<QDialog> open(d);
            const auto closeAnyway = qScopeGuard([open] {
                if (open && open->isVisible())
                    open->reject();
            });
            looked = true;
            const auto onScreen = [&](QWidget *part) {
                const QRect r(part->mapToGlobal(QPoint(0, 0)), part->size());
                QVERIFY2(part->isVisible() && screen.contains(r),
                         qPrintable(u"%1 at %2,%3 %4x%5"_s.arg(QString::fromLatin1(part->metaObject()->className()))
                                        .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
                QVERIFY(d->rect().contains(QRect(part->mapTo(d, QPoint(0, 0)), part->size())));
            };
            onScreen(d);
            // Room left for the frame the window manager adds.
            QVERIFY(d->frameGeometry().bottom() + 30 <= screen.bottom());
            QStringList buttons;
            for (QPushButton *b : d->findChildren<QPushButton *>()) {
                onScreen(b);
                buttons << b->text();
            }
            QCOMPARE(buttons, (QStringList{u"&Ja"_s, u"&Nej"_s}));
            QTextEdit *said = nullptr;
            for (QTextEdit *t : d->findChildren<QTextEdit *>())
                if (t->toPlainText() == question.text)
                    said = t;
            QVERIFY(said);
            onScreen(said);
            // The whole text shows.
            QVERIFY(said->document()->size().height() <= said->viewport()->height());
            auto *list = d->findChild<QListWidget *>();
            QVERIFY(list);
            onScreen(list);
            QCOMPARE(list->count(), 12);
            // At least three rows in sight.
            QVERIFY(list->viewport()->height() >= 3 * list->sizeHintForRow(0));
            for (int i = 0; i < list->count(); ++i)
                QCOMPARE(list->item(i)->text(), question.details.at(i));
            answer(d);
        });
    };
    // Nej is the default button: Enter answers it; and each button answers as named.
    look([](QDialog *d) { QTest::keyClick(d, Qt::Key_Return); });
    QCOMPARE(prompts.messageBox(question), int(Answer::No));
    QVERIFY(looked);
    for (const auto &[name, answer] : {std::pair{u"&Ja"_s, int(Answer::Yes)}, std::pair{u"&Nej"_s, int(Answer::No)}}) {
        looked = false;
        look([name](QDialog *d) {
            for (QPushButton *b : d->findChildren<QPushButton *>())
                if (b->text() == name)
                    b->click();
        });
        QCOMPARE(prompts.messageBox(question), answer);
        QVERIFY(looked);
    }
    // Escape gives the last button, as in every message box without Avbryt.
    looked = false;
    look([](QDialog *d) { QTest::keyClick(d, Qt::Key_Escape); });
    QCOMPARE(prompts.messageBox(question), int(Answer::No));
    QVERIFY(looked);
}

// Avbryt pressed right after the question, where only files outside the
// site are listed and the answer leaves them out: nothing is copied, but
// the list is gone through all the same, and the window hears Avbryt on the
// way, within a fraction of a second.
void TstPublicationFlow::avbrytRightAfterTheQuestion()
{
    TestEnv env;
    QTemporaryDir dir;
    constexpr int Outside = 20000;
    const Site s(dir.path(), 0, 0, Outside, false);
    ExportList *w = ExportList::instance();
    QVERIFY(w->runCollection(s.start, s.text));
    // Only the outside files: the start page is taken off the list.
    w->List1->setCurrentRow(0);
    env.prompts->expect(u"Ta bort "_s, Answer::Yes, u"Ta bort fil från lista"_s);
    w->removeSelected(w->List1);
    QCOMPARE(w->List1->count(), 0);
    QCOMPARE(w->List2->count(), Outside);

    env.prompts->expectInput(u"Ange namn"_s, u"Avbruten"_s);
    env.prompts->expect(u"ligger utanför webbplatsens mapp"_s, Answer::No, u"Filer utanför webbplatsens mapp"_s);
    const QString folder = env.appPath() + u"/publikationer/Avbruten"_s;
    env.prompts->expect(u"Publiceringen avbröts innan någon fil kopierades till publikationskatalogen "_s + folder
                            + u'.',
                        Answer::OK, u"Publiceringen avbröts"_s);
    QElapsedTimer sinceClick;
    QPointer<ExportList> guard(w);
    env.prompts->onShow = [&](const MessageRequest &r) {
        if (!r.title.startsWith(u"Filer utanför"_s))
            return;
        // Pressed as soon as the window answers after the question.
        QTimer::singleShot(0, [&] {
            if (!guard)
                return;
            sinceClick.start();
            w->Command1->click();
        });
    };
    w->Command2->click();
    QVERIFY(sinceClick.isValid());
    QVERIFY2(sinceClick.elapsed() < 1000, qPrintable(QString::number(sinceClick.elapsed())));
    QVERIFY2(env.prompts->allUsed(), qPrintable(env.prompts->pending().join(u'\n')));
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!ExportList::isLoaded());
}

int main(int argc, char *argv[])
{
    // The question is shown on a small screen: 1024 x 768.
    const SmallScreen screen(1024, 768);
    QApplication app(argc, argv);
    // As in the program: the loop ends when the program is ended, not when
    // its last window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    TstPublicationFlow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_PublicationFlow.moc"
