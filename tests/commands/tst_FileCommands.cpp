#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include "commands/Dispatcher.h"
#include "core/base/AppState.h"
#include "core/shell/MDIForm1.h"
#include "core/pickers/Pickers.h"
#include "commands/RegisterAll.h"
#include "support/MainWindowFixture.h"
#include "documents/Openmenu.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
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
        // The open dialog refuses a file that is open, so the page that wrote it goes first.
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
        fx.env.prompts->expect(QStringLiteral("Vill du importera ") + path.toLower(), answer,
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
