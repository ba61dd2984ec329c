#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

#include "core/base/Dispatcher.h"
#include "core/base/AppState.h"
#include "shell/MDIForm1.h"
#include "core/pickers/Pickers.h"
#include "shell/RegisterAll.h"
#include "support/MainWindowFixture.h"
#include "documents/Openmenu.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "documents/RecentFiles.h"
#include "platform/AppPaths.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"

// Saving, saving under a new name or as a template, and importing a file at the caret.
class TestFileCommands : public QObject {
    Q_OBJECT

    static void run(const QString &name)
    {
        const CommandHandler h = Dispatcher::handler(name);
        QVERIFY2(h, qPrintable(name));
        h(nullptr);
    }

    static QStringList recentFiles()
    {
        QStringList out;
        for (const auto &entry : Services::settings().list(QStringLiteral("Recent Files")))
            out << entry.second;
        return out;
    }

    static QByteArray bytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private Q_SLOTS:
    void initTestCase() { registerAllCommands(); }

    void saveUntitledCancelled()
    {
        MainWindowWithEnv fx;
        Form1 *f = NewDocument();
        MainWindowFixture::type(f, QStringLiteral("<TITLE>Min sida</TITLE>"));
        f->Text1->setSelStart(3);
        fx.env.dialogs->saveResults << std::nullopt;
        run(QStringLiteral("Spara"));
        // The page's title is proposed; nothing is saved and the caret is back.
        QCOMPARE(fx.env.dialogs->requests.size(), 1);
        QCOMPARE(fx.env.dialogs->requests[0].fileName, QStringLiteral("min_sida"));
        QVERIFY(f->Caption().startsWith(QStringLiteral("Dokument:")));
        QCOMPARE(f->Text1->selStart(), 3);
        QVERIFY(recentFiles().isEmpty());
    }

    // A new page's time stamp is written anew at its first save, longer than
    // before; the caret stays in front of the character it stood before.
    void saveKeepsTheCaretWhereAStampGrew()
    {
        MainWindowWithEnv fx;
        Form1 *f = NewDocument();
        MainWindowFixture::type(f, QStringLiteral("<!Tid: 1 Datum: 2>\nHej <b>hej</b> \n</BODY>"));
        f->Text1->setSelStart(int(f->Text1->text().indexOf(QStringLiteral("\n</BODY>"))));
        fx.env.dialogs->saveResults << fx.env.file(QStringLiteral("sida.htm"));
        run(QStringLiteral("Spara"));
        QVERIFY(!f->Caption().startsWith(QStringLiteral("Dokument:")));
        QVERIFY(f->Text1->text().contains(QStringLiteral(" Datum: 20")));
        QCOMPARE(f->Text1->selStart(), int(f->Text1->text().indexOf(QStringLiteral("\n</BODY>"))));
    }

    void saveTitledWritesWithoutQuestion()
    {
        MainWindowWithEnv fx;
        const QString path = fx.env.writeFile(QStringLiteral("sida.htm"), "gammal");
        NewDocument();
        fx.env.dialogs->saveResults << path;
        fx.env.prompts->expect(QStringLiteral("finns redan sparad"), Answer::Yes);
        run(QStringLiteral("SparaNyttDok"));
        QVERIFY(fx.env.prompts->allUsed()); // replacing the existing file was asked
        QCOMPARE(ActiveDocument()->Caption(), path);
        QCOMPARE(recentFiles(), QStringList{path});

        Form1 *f = ActiveDocument();
        MainWindowFixture::type(f, QStringLiteral("ny text"));
        const int shownBefore = fx.env.prompts->shown.size();
        run(QStringLiteral("Spara"));
        QCOMPARE(fx.env.prompts->shown.size(), shownBefore);
        QVERIFY(bytes(path).contains("ny text"));
        QCOMPARE(recentFiles(), QStringList{path});
    }

    void saveUnderNewNameCancelled()
    {
        MainWindowWithEnv fx;
        NewDocument();
        fx.env.dialogs->saveResults << std::nullopt;
        run(QStringLiteral("SparaNyttDok"));
        QCOMPARE(fx.env.dialogs->requests[0].fileName, QStringLiteral("dokument.htm"));
        QVERIFY(ActiveDocument()->Caption().startsWith(QStringLiteral("Dokument:")));
        QVERIFY(recentFiles().isEmpty());
    }

    // A name picked in a save dialog that is another existing file is asked
    // about, with Nej as the button Enter presses; Nej writes nothing and
    // leaves the document, its name and the recent files as they were.
    void replacingAnotherFileIsAsked_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<bool>("saved");
        QTest::newRow("Spara, never saved") << QStringLiteral("Spara") << false;
        QTest::newRow("kopia med nytt namn") << QStringLiteral("SparaNyttDok") << true;
        QTest::newRow("kopia, never saved") << QStringLiteral("SparaNyttDok") << false;
        QTest::newRow("mall-dokument") << QStringLiteral("SaveDokMall") << true;
        QTest::newRow("RTF-dokument för Word") << QStringLiteral("Rtf-dokument för Word") << true;
        QTest::newRow("Exportera, never saved") << QStringLiteral("Exportera") << false;
    }

    void replacingAnotherFileIsAsked()
    {
        QFETCH(QString, tool);
        QFETCH(bool, saved);
        MainWindowWithEnv fx;
        const QString other = fx.env.writeFile(QStringLiteral("annan.htm"), "annan text");
        const QString earlier = fx.env.file(QStringLiteral("tidigare.htm"));
        AddRecentFile(earlier);
        if (saved) {
            const QString own = fx.env.writeFile(QStringLiteral("egen.htm"), "<P>egen</P>");
            QVERIFY(OpenDocument(own));
        } else {
            NewDocument();
        }
        Form1 *f = ActiveDocument();
        MainWindowFixture::type(f, QStringLiteral("<P>ny text</P>"));
        const QString caption = f->Caption();

        fx.env.dialogs->saveResults << other;
        fx.env.prompts->expect(QStringLiteral("finns redan sparad"), Answer::No);
        run(tool);
        QVERIFY(fx.env.prompts->allUsed());
        QCOMPARE(fx.env.prompts->shown.size(), 1);
        QCOMPARE(fx.env.prompts->shown.at(0).defaultButton, int(Answer::No));
        QCOMPARE(bytes(other), QByteArray("annan text"));
        QCOMPARE(f->Caption(), caption);
        QVERIFY(DocStates().at(f->Tag).Dirty);
        QCOMPARE(recentFiles(), QStringList{earlier});
    }

    // The document's own file is no other file: saving under its own name asks nothing.
    void savingUnderOwnNameAsksNothing()
    {
        MainWindowWithEnv fx;
        const QString own = fx.env.writeFile(QStringLiteral("egen.htm"), "<P>egen</P>");
        QVERIFY(OpenDocument(own));
        MainWindowFixture::type(ActiveDocument(), QStringLiteral("<P>mer</P>"));
        fx.env.dialogs->saveResults << own;
        run(QStringLiteral("SparaNyttDok"));
        QVERIFY(fx.env.prompts->shown.isEmpty());
        QVERIFY(bytes(own).contains("<P>mer</P>"));
        QCOMPARE(recentFiles(), QStringList{own});
    }

    void saveAsTemplate()
    {
        MainWindowWithEnv fx;
        Form1 *f = NewDocument();
        MainWindowFixture::type(f, QStringLiteral("<P>mall</P>"));
        fx.env.dialogs->saveResults << std::nullopt;
        run(QStringLiteral("SaveDokMall"));
        QCOMPARE(fx.env.dialogs->requests[0].title, QStringLiteral("Spara som mall"));
        QCOMPARE(fx.env.dialogs->requests[0].startDir, AppPaths::path(QStringLiteral("mallar")));
        QCOMPARE(fx.env.dialogs->requests[0].filter, QStringLiteral("Mall-dokument|*.htm"));
        QVERIFY(f->Caption().startsWith(QStringLiteral("Dokument:")));

        const QString target = AppPaths::path(QStringLiteral("mallar/egen"));
        fx.env.dialogs->saveResults << target;
        run(QStringLiteral("SaveDokMall"));
        QVERIFY(bytes(target + QStringLiteral(".htm")).startsWith("<P>mall</P>"));
        QVERIFY(recentFiles().isEmpty());
    }

    void templateRoundTrip()
    {
        MainWindowWithEnv fx;
        Form1 *f = NewDocument();
        MainWindowFixture::type(f, QStringLiteral("<P>Välkommen</P>"));
        const QString target = AppPaths::path(QStringLiteral("mallar/runda.htm"));
        fx.env.dialogs->saveResults << target;
        run(QStringLiteral("SaveDokMall"));
        const QByteArray saved = bytes(target);
        QVERIFY(saved.startsWith("<P>V\xe4lkommen</P>"));
        QCOMPARE(f->Caption(), target);
        // The page that wrote the template goes first (the template open as a
        // document is templateOpenAsDocumentMakesNewPage's case).
        run(QStringLiteral("CloseAllDokNoSave"));
        QVERIFY(!AnyDocumentsLeft());

        state().WorkDir = QStringLiteral("/annan/");
        QString caption;
        fx.env.modal->driver = [&caption](QDialog *d) {
            if (auto *o = qobject_cast<Openmenu *>(d)) {
                caption = o->windowTitle();
                QVERIFY(o->clickEntry(QStringLiteral("runda.htm")));
                o->Command5->click();
            }
        };
        run(QStringLiteral("OpenDokmall"));
        fx.env.modal->driver = nullptr;
        QCOMPARE(caption, QStringLiteral("Öppna malldokument"));
        // A new untitled page holding the template's whole text; the template itself is not opened.
        Form1 *page = ActiveDocument();
        QVERIFY(page);
        QVERIFY(page->Caption().startsWith(QStringLiteral("Dokument:")));
        QCOMPARE(page->Text1->toRawText(), QString::fromLatin1(saved).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QCOMPARE(state().WorkDir, AppPaths::path(QStringLiteral("nyafiler")));

        // A template removed before it is read: the message, and an empty new page stays open.
        fx.env.modal->driver = [&target](QDialog *d) {
            if (auto *o = qobject_cast<Openmenu *>(d)) {
                QVERIFY(o->clickEntry(QStringLiteral("runda.htm")));
                QFile::remove(target);
                o->Command5->click();
            }
        };
        fx.env.prompts->expect(QStringLiteral("Dokumentmallen ") + target + QStringLiteral(" saknas..."), Answer::OK,
                               QStringLiteral("Fil saknas"));
        run(QStringLiteral("OpenDokmall"));
        fx.env.modal->driver = nullptr;
        QVERIFY(fx.env.prompts->allUsed());
        QVERIFY(ActiveDocument() != page);
        QVERIFY(ActiveDocument()->Text1->toRawText().isEmpty());
    }

    // A template that is also open as a document still makes a new page:
    // the template's text in an untitled document, its own window untouched.
    void templateOpenAsDocumentMakesNewPage()
    {
        MainWindowWithEnv fx;
        Form1 *f = NewDocument();
        MainWindowFixture::type(f, QStringLiteral("<P>Öppen mall</P>"));
        const QString target = AppPaths::path(QStringLiteral("mallar/oppen.htm"));
        fx.env.dialogs->saveResults << target;
        run(QStringLiteral("SaveDokMall"));
        QCOMPARE(f->Caption(), target);
        const QByteArray saved = bytes(target);

        fx.env.modal->driver = [](QDialog *d) {
            if (auto *o = qobject_cast<Openmenu *>(d)) {
                QVERIFY(o->clickEntry(QStringLiteral("oppen.htm")));
                o->Command5->click();
            }
        };
        run(QStringLiteral("OpenDokmall"));
        fx.env.modal->driver = nullptr;
        QVERIFY(fx.env.prompts->shown.isEmpty());   // no "redan öppnat"
        Form1 *page = ActiveDocument();
        QVERIFY(page && page != f);
        QVERIFY(page->isNeverSaved());
        QCOMPARE(page->Text1->toRawText(),
                 QString::fromLatin1(saved).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QCOMPARE(f->Caption(), target);
        QCOMPARE(bytes(target), saved);
    }

    void shippedTemplatesAreCp1252WithCrLf()
    {
        TestEnv env;
        const QStringList names = QDir(AppPaths::path(QStringLiteral("mallar"))).entryList({QStringLiteral("*.htm")});
        QVERIFY(names.size() >= 3);
        for (const QString &name : names) {
            const QByteArray b = bytes(AppPaths::path(QStringLiteral("mallar/")) + name);
            QVERIFY2(b.endsWith("</HTML>\r\n"), qPrintable(name));
            QCOMPARE(b.count('\n'), b.count("\r\n"));
            QVERIFY2(!b.contains("\xc3"), qPrintable(name)); // no UTF-8 sequences
        }
    }

    void importAtCaret_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("expected");
        QTest::newRow("No changes nothing") << int(Answer::No) << QStringLiteral("AB");
        QTest::newRow("Yes inserts at the caret") << int(Answer::Yes) << QStringLiteral("A<B>räksmörgås</B>\nB");
    }

    void importAtCaret()
    {
        QFETCH(int, answer);
        QFETCH(QString, expected);
        MainWindowWithEnv fx;
        Form1 *f = NewDocument();
        MainWindowFixture::type(f, QStringLiteral("AB"));
        f->Text1->setSelStart(1);
        const QString path = fx.env.writeFile(QStringLiteral("Del.HTM"), "<B>r\xe4ksm\xf6rg\xe5s</B>\r\n");
        fx.env.dialogs->openResults << path;
        fx.env.prompts->expect(QStringLiteral("Vill du importera ") + path, answer,
                               QStringLiteral("Importera annat dokument"));
        run(QStringLiteral("ImportWinfile"));
        QVERIFY(fx.env.prompts->allUsed());
        QCOMPARE(fx.env.dialogs->requests[0].filterIndex, 2);
        QCOMPARE(f->Text1->toRawText(), expected);
    }

    void importUnreadable()
    {
        MainWindowWithEnv fx;
        Form1 *f = NewDocument();
        MainWindowFixture::type(f, QStringLiteral("AB"));
        const QString path = fx.env.file(QStringLiteral("borta.htm"));
        fx.env.dialogs->openResults << path;
        fx.env.prompts->expect(QStringLiteral("Vill du importera"), Answer::Yes);
        fx.env.prompts->expect(QStringLiteral("Fel uppstod vid inläsning av ") + path + QStringLiteral(", försök igen..."),
                               Answer::OK, QStringLiteral("Fel under importering av dokument uppstod"));
        run(QStringLiteral("ImportWinfile"));
        QVERIFY(fx.env.prompts->allUsed());
        QCOMPARE(f->Text1->toRawText(), QStringLiteral("AB"));

        // A cancelled dialog asks nothing.
        fx.env.dialogs->openResults << std::nullopt;
        run(QStringLiteral("ImportWinfile"));
        QVERIFY(fx.env.prompts->allUsed());
    }
};

QTEST_MAIN(TestFileCommands)
#include "tst_FileCommands.moc"
