#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>

#include "core/base/Dispatcher.h"
#include "core/base/AppState.h"
#include "core/base/Preferences.h"
#include "core/base/Helpers.h"
#include "core/pickers/FolderBrowser.h"
#include "dialogs/UrlBox.h"
#include "media/Fotolista.h"
#include "shell/MDIForm1.h"
#include "core/pickers/Pickers.h"
#include "shell/RegisterAll.h"
#include "support/MainWindowFixture.h"
#include "documents/Openmenu.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "documents/RecentFiles.h"
#include "platform/AppPaths.h"
#include "platform/CommandBar.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"
#include "support/BrowserReading.h"
#include "support/TestPictures.h"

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

    // The files a browser loads for the page's pictures and links, read from
    // the page's folder: the bytes of each, in the page's order.
    static QList<QByteArray> loaded(const QString &html, const QString &folder)
    {
        QList<QByteArray> out;
        for (const BrowserReading::StartTag &t : BrowserReading::readStartTags(html)) {
            if (t.name == QLatin1String("img"))
                out << bytes(BrowserReading::resolvedFile(t.value(QStringLiteral("src")), folder));
            else if (t.name == QLatin1String("a"))
                out << bytes(BrowserReading::resolvedFile(t.value(QStringLiteral("href")), folder));
        }
        return out;
    }

    static QStringList addresses(const QString &html)
    {
        QStringList out;
        for (const BrowserReading::StartTag &t : BrowserReading::readStartTags(html))
            out << t.value(t.name == QLatin1String("a") ? QStringLiteral("href") : QStringLiteral("src"));
        return out;
    }

    // The addresses of files in the page: every HREF and SRC, in order.
    static QStringList fileAddresses(const QString &html)
    {
        QStringList out;
        for (const BrowserReading::StartTag &t : BrowserReading::readStartTags(html))
            for (const auto &[name, value] : t.attributes)
                if (name == QLatin1String("href") || name == QLatin1String("src"))
                    out << value;
        return out;
    }

    // The bytes a browser loads for each of those addresses, read from the
    // page's folder; for a style sheet also what its url() load, read from
    // the sheet's own folder.
    static QList<QByteArray> reached(const QString &html, const QString &folder)
    {
        static const QRegularExpression url(QStringLiteral("url\\(([^)]*)\\)"));
        QList<QByteArray> out;
        for (const QString &address : fileAddresses(html)) {
            const QString file = BrowserReading::resolvedFile(address, folder);
            out << bytes(file);
            if (!file.endsWith(QLatin1String(".css")))
                continue;
            for (auto m = url.globalMatch(QString::fromUtf8(bytes(file))); m.hasNext();)
                out << bytes(BrowserReading::resolvedFile(m.next().captured(1), folderPart(file)));
        }
        return out;
    }

    // New pages start in the folder relative (made), and chosen files are
    // copied into a page's folder or not.
    static QString useStandardFolder(MainWindowWithEnv &fx, const QString &relative, bool copying)
    {
        Prefs::AutoCopyYes.set(copying ? QStringLiteral("1") : QStringLiteral("0"));
        const QString standard = fx.env.file(relative);
        QDir().mkpath(standard);
        Prefs::StandKat.set(standard);
        return standard;
    }

    // A picture put in with "GIF-bild" and a page linked with the link
    // dialog's file button, as the user does it.
    static void insertPictureAndPage(MainWindowWithEnv &fx, const QString &picture, const QString &page)
    {
        run(QStringLiteral("GIF-bild"));
        Fotolista *f = Fotolista::existing();
        QVERIFY(f);
        QVERIFY(f->Dir1->setFolder(QFileInfo(picture).absolutePath()));
        QVERIFY(f->Dir1->selectFile(QFileInfo(picture).fileName()));
        f->Command3D3->click();
        UrlBox::showModeless();
        fx.env.dialogs->openResults << page;
        UrlBox::existing()->SSCommand1->click();
        UrlBox::existing()->Command3D4->click();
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

    // The first save of a new page, with "Spara" as with "kopia med nytt
    // namn", puts it in the recent files; saving it again does not move it.
    void firstSaveOfANewPageIsRemembered()
    {
        MainWindowWithEnv fx;
        const QString first = fx.env.file(QStringLiteral("första.htm"));
        const QString second = fx.env.file(QStringLiteral("andra.htm"));
        Form1 *f = NewDocument();
        MainWindowFixture::type(f, QStringLiteral("<P>ett</P>"));
        fx.env.dialogs->saveResults << first;
        run(QStringLiteral("Spara"));
        QCOMPARE(f->Caption(), first);
        QCOMPARE(recentFiles(), QStringList{first});
        Form1 *g = NewDocument();
        MainWindowFixture::type(g, QStringLiteral("<P>två</P>"));
        fx.env.dialogs->saveResults << second;
        run(QStringLiteral("Spara"));
        QCOMPARE(recentFiles(), (QStringList{second, first}));
        // Saved again under its own name: the list stays as it is.
        MainWindowFixture::activate(f);
        MainWindowFixture::type(f, QStringLiteral("<P>mer</P>"));
        run(QStringLiteral("Spara"));
        QVERIFY(bytes(first).contains("mer"));
        QCOMPARE(recentFiles(), (QStringList{second, first}));
        CommandBand *band = fx.main->barMain->band(QStringLiteral("RecentFiles"));
        QVERIFY(band);
        QCOMPARE(band->tools().size(), 2);
    }

    // A page whose picture and link were put in for one folder, then saved
    // into another: every address still leads a browser to the chosen
    // file's bytes, before the save from the old folder and after it from
    // the new one, in the editor and in the file written. A picture goes
    // through the same copy as when it was put in (the copy named bare, or
    // the way to it where it lies); a page is linked where it lies. One undo
    // takes the whole carrying back.
    void saveIntoAnotherFolderCarriesTheAddresses_data()
    {
        QTest::addColumn<QString>("how");        // "new" page from the standard folder, or "saved" page saved elsewhere
        QTest::addColumn<bool>("copying");
        QTest::addColumn<QString>("siteHas");    // the new folder holds under the picture's name: "nothing", "other", "same"
        QTest::addColumn<int>("answer");         // to replacing the other picture; 0: nothing asked
        QTest::addColumn<QString>("src");        // the picture's address after the save
        QTest::newRow("new page, copying on") << "new" << true << "nothing" << 0 << "bild.gif";
        QTest::newRow("new page, another bild.gif there, Nej")
            << "new" << true << "other" << int(Answer::No) << "../../nya/bild.gif";
        QTest::newRow("new page, another bild.gif there, Ja") << "new" << true << "other" << int(Answer::Yes) << "bild.gif";
        QTest::newRow("new page, the same picture there") << "new" << true << "same" << 0 << "bild.gif";
        QTest::newRow("new page, copying off") << "new" << false << "nothing" << 0 << "../../bilder/bild.gif";
        QTest::newRow("new page, copying off, another there")
            << "new" << false << "other" << 0 << "../../bilder/bild.gif";
        QTest::newRow("saved page, copying on") << "saved" << true << "nothing" << 0 << "bild.gif";
        QTest::newRow("saved page, copying off") << "saved" << false << "nothing" << 0 << "../../bilder/bild.gif";
        QTest::newRow("saved page, another bild.gif there, Nej")
            << "saved" << true << "other" << int(Answer::No) << "../../nya/bild.gif";
    }

    void saveIntoAnotherFolderCarriesTheAddresses()
    {
        QFETCH(QString, how);
        QFETCH(bool, copying);
        QFETCH(QString, siteHas);
        QFETCH(int, answer);
        QFETCH(QString, src);
        MainWindowWithEnv fx;
        const QString standard = useStandardFolder(fx, QStringLiteral("nya"), copying);
        const QByteArray picture = TestPictures::gifBytes(12, 8);
        const QByteArray sitesOwn = TestPictures::gifBytes(30, 20);
        const QByteArray pageBytes = "<html>sidan som länkas</html>";
        const QString chosenPicture = fx.env.writeFile(QStringLiteral("bilder/bild.gif"), picture);
        const QString chosenPage = fx.env.writeFile(QStringLiteral("sidor/sida.htm"), pageBytes);
        const QString site = fx.env.file(QStringLiteral("webb/sajt/"));
        QVERIFY(QDir().mkpath(site));
        if (siteHas != QLatin1String("nothing"))
            QVERIFY(TestPictures::writeBytes(site + QStringLiteral("bild.gif"), siteHas == QLatin1String("same") ? picture : sitesOwn));

        // Where the page's addresses are written for: the standard folder, or
        // the folder the page was saved in before.
        QString before = standard + u'/';
        Form1 *f = nullptr;
        if (how == QLatin1String("new")) {
            f = NewDocument();
        } else {
            QVERIFY(OpenDocument(fx.env.writeFile(QStringLiteral("nya/sida1.htm"), "")));
            f = ActiveDocument();
        }
        QVERIFY(f);
        insertPictureAndPage(fx, chosenPicture, chosenPage);
        const QString written = f->Text1->text();
        QCOMPARE(loaded(written, before), (QList<QByteArray>{picture, pageBytes}));
        QCOMPARE(QFileInfo::exists(standard + QStringLiteral("/bild.gif")), copying);

        const QString target = site + QStringLiteral("ny.htm");
        fx.env.dialogs->saveResults << target;
        if (answer)
            fx.env.prompts->expect(QStringLiteral("finns redan en annan fil med namnet bild.gif"), answer,
                                   QStringLiteral("Kopiera fil till arbetskatalog"));
        run(how == QLatin1String("new") ? QStringLiteral("Spara") : QStringLiteral("SparaNyttDok"));
        QVERIFY(fx.env.prompts->allUsed());
        if (!answer)
            QVERIFY(fx.env.prompts->shown.isEmpty());
        QCOMPARE(f->Caption(), target);
        const QString carried = f->Text1->text();
        QCOMPARE(addresses(carried), (QStringList{src, QStringLiteral("../../sidor/sida.htm")}));
        QCOMPARE(loaded(carried, site), (QList<QByteArray>{picture, pageBytes}));
        QCOMPARE(loaded(QString::fromUtf8(bytes(target)), site), (QList<QByteArray>{picture, pageBytes}));
        // A page is never copied into the new folder.
        QVERIFY(!QFileInfo::exists(site + QStringLiteral("sida.htm")));
        if (siteHas == QLatin1String("other"))
            QCOMPARE(bytes(site + QStringLiteral("bild.gif")), answer == Answer::Yes ? picture : sitesOwn);
        QVERIFY(!DocStates().at(f->Tag).Dirty);

        // One step takes the carrying back.
        f->Text1->undo();
        QCOMPARE(f->Text1->text(), written);
    }

    // A page moved through the program's own saves: the first save of a new
    // page whose files were put in for the standard folder, "kopia med nytt
    // namn" into another folder and back. After each save every address
    // leads a browser to the bytes it led to before, in the editor and in
    // the file written, and is written the shortest way from the page's new
    // folder (never up and down again through a folder the two share, which
    // holds on this disk only, not on a server whose top is the site). A
    // page and a style sheet are linked where they lie, never copied; two
    // files of one name in one page are two files, and nothing is asked.
    void movedPageKeepsEveryAddress_data()
    {
        QTest::addColumn<bool>("copying");
        QTest::addColumn<QString>("start");   // the folder of the page opened, or "" for a new page
        QTest::addColumn<QString>("text");    // "" for a new page: a picture and a page put in with the windows
        QTest::addColumn<QStringList>("moves");
        QTest::addColumn<QStringList>("expected");   // the addresses after the last save
        QTest::addColumn<QStringList>("absent");     // files that no save may have made
        QTest::addColumn<QStringList>("copies");     // copies there before: "copy=original"
        const QString site = QStringLiteral("web/site");
        const QString other = QStringLiteral("web/annan");
        const QString pictureAndPage = QStringLiteral("<IMG SRC=\"bilder/bild.gif\"><A HREF=\"../syskon/sida2.htm\">s</A>");
        QTest::newRow("new page, copying off") << false << QString() << QString() << QStringList{site}
                                               << QStringList{"bilder/bild.gif", "../syskon/sida2.htm"}
                                               << QStringList{"web/site/bild.gif", "web/site/sida2.htm"} << QStringList{};
        QTest::newRow("new page, copying on") << true << QString() << QString() << QStringList{site}
                                              << QStringList{"bild.gif", "../syskon/sida2.htm"}
                                              << QStringList{"web/site/sida2.htm"} << QStringList{};
        QTest::newRow("there and back, copying off")
            << false << site << pictureAndPage << QStringList{other, site}
            << QStringList{"bilder/bild.gif", "../syskon/sida2.htm"} << QStringList{"web/annan/bild.gif"} << QStringList{};
        QTest::newRow("there and back, copying on")
            << true << site << pictureAndPage << QStringList{other, site}
            << QStringList{"bild.gif", "../syskon/sida2.htm"} << QStringList{"web/annan/sida2.htm"} << QStringList{};
        QTest::newRow("the long way round, copying on")
            << true << other
            << QStringLiteral("<IMG SRC=\"../site/./bilder/bild.gif\"><A HREF=\"../../web/syskon/sida2.htm#del\">s</A>")
            << QStringList{site} << QStringList{"bilder/bild.gif", "../syskon/sida2.htm#del"}
            << QStringList{"web/site/bild.gif"} << QStringList{};
        QTest::newRow("two files of one name")
            << true << site << QStringLiteral("<IMG SRC=\"logo.gif\"><IMG SRC=\"bilder/logo.gif?v=2\">")
            << QStringList{other} << QStringList{"logo.gif", "../site/bilder/logo.gif?v=2"} << QStringList{} << QStringList{};
        QTest::newRow("two files of one name, there and back")
            << true << site << QStringLiteral("<IMG SRC=\"logo.gif\"><IMG SRC=\"bilder/logo.gif\">")
            << QStringList{other, site} << QStringList{"logo.gif", "bilder/logo.gif"} << QStringList{} << QStringList{};
        QTest::newRow("style sheet with url(), copying on")
            << true << site << QStringLiteral("<LINK REL=\"stylesheet\" HREF=\"stil.css\"><IMG SRC=\"bilder/bild.gif\">")
            << QStringList{other} << QStringList{"../site/stil.css", "bild.gif"}
            << QStringList{"web/annan/stil.css", "web/annan/bg.gif"} << QStringList{};
        QTest::newRow("style sheet, there and back")
            << true << site << QStringLiteral("<LINK REL=stylesheet HREF=stil.css>") << QStringList{other, site}
            << QStringList{"stil.css"} << QStringList{"web/annan/stil.css"} << QStringList{};
        QTest::newRow("two files of one name, the first one's copy there")
            << true << site << QStringLiteral("<IMG SRC=\"logo.gif\"><IMG SRC=\"bilder/logo.gif\">")
            << QStringList{other} << QStringList{"logo.gif", "../site/bilder/logo.gif"} << QStringList{}
            << QStringList{"web/annan/logo.gif=web/site/logo.gif"};
        QTest::newRow("frameset page, first save")
            << true << QString()
            << QStringLiteral("<FRAMESET COLS=\"20%,*\"><FRAME SRC=\"../../web/site/meny.htm\" NAME=\"Ram1\">"
                              "<FRAME SRC=\"../../web/site/main.htm\" NAME=\"Ram2\"></FRAMESET>")
            << QStringList{site} << QStringList{"meny.htm", "main.htm"} << QStringList{} << QStringList{};
    }

    void movedPageKeepsEveryAddress()
    {
        QFETCH(bool, copying);
        QFETCH(QString, start);
        QFETCH(QString, text);
        QFETCH(QStringList, moves);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, absent);
        QFETCH(QStringList, copies);
        MainWindowWithEnv fx;
        const QString standard = useStandardFolder(fx, QStringLiteral("Documents/Webbsidor"), copying);
        fx.env.writeFile(QStringLiteral("web/site/bilder/bild.gif"), TestPictures::gifBytes(12, 8));
        fx.env.writeFile(QStringLiteral("web/site/logo.gif"), TestPictures::gifBytes(20, 10));
        fx.env.writeFile(QStringLiteral("web/site/bilder/logo.gif"), TestPictures::gifBytes(7, 7));
        fx.env.writeFile(QStringLiteral("web/site/stil.css"), "body { background: url(stil/bg.gif) }\r\n");
        fx.env.writeFile(QStringLiteral("web/site/stil/bg.gif"), TestPictures::gifBytes(3, 4));
        fx.env.writeFile(QStringLiteral("web/site/meny.htm"), "<html>meny</html>");
        fx.env.writeFile(QStringLiteral("web/site/main.htm"), "<html>huvudsida</html>");
        fx.env.writeFile(QStringLiteral("web/syskon/sida2.htm"), "<html>syskon</html>");
        QVERIFY(QDir().mkpath(fx.env.file(QStringLiteral("web/annan"))));
        for (const QString &copy : copies)
            fx.env.writeFile(copy.section(u'=', 0, 0), bytes(fx.env.file(copy.section(u'=', 1))));

        Form1 *f = nullptr;
        QString folder;
        if (start.isEmpty()) {
            f = NewDocument();
            QVERIFY(f);
            folder = standard + u'/';
            if (text.isEmpty())
                insertPictureAndPage(fx, fx.env.file(QStringLiteral("web/site/bilder/bild.gif")),
                                     fx.env.file(QStringLiteral("web/syskon/sida2.htm")));
            else
                f->Text1->setText(text);
        } else {
            QVERIFY(OpenDocument(fx.env.writeFile(start + QStringLiteral("/sida.htm"), text.toUtf8())));
            f = ActiveDocument();
            folder = fx.env.file(start) + u'/';
        }
        const QList<QByteArray> before = reached(f->Text1->text(), folder);
        QVERIFY(!before.isEmpty());
        QVERIFY(!before.contains(QByteArray()));

        for (const QString &move : moves) {
            const QString target = fx.env.file(move + QStringLiteral("/ny.htm"));
            fx.env.dialogs->saveResults << target;
            run(f->isNeverSaved() ? QStringLiteral("Spara") : QStringLiteral("SparaNyttDok"));
            QCOMPARE(f->Caption(), target);
            folder = fx.env.file(move) + u'/';
            QCOMPARE(reached(f->Text1->text(), folder), before);
            QCOMPARE(reached(QString::fromUtf8(bytes(target)), folder), before);
        }
        QCOMPARE(fileAddresses(f->Text1->text()), expected);
        QVERIFY(fx.env.prompts->shown.isEmpty());
        for (const QString &file : absent)
            QVERIFY2(!QFileInfo::exists(fx.env.file(file)), qPrintable(file));
    }

    // Saved into the folder its addresses were written for, under another
    // name or the same, a page keeps its text: nothing is copied or asked.
    void saveIntoTheSameFolderChangesNothing()
    {
        MainWindowWithEnv fx;
        Prefs::AutoCopyYes.set(QStringLiteral("1"));
        const QString site = fx.env.file(QStringLiteral("sajt/"));
        fx.env.writeFile(QStringLiteral("sajt/bild.gif"), TestPictures::gifBytes(5, 5));
        const QString text = QStringLiteral("<IMG SRC=\"bild.gif\"><A HREF=\"../sidor/sida.htm\">sida</A>");
        fx.env.writeFile(QStringLiteral("sidor/sida.htm"), "<html></html>");
        QVERIFY(OpenDocument(fx.env.writeFile(QStringLiteral("sajt/a.htm"), text.toUtf8())));
        Form1 *f = ActiveDocument();
        fx.env.dialogs->saveResults << site + QStringLiteral("b.htm");
        run(QStringLiteral("SparaNyttDok"));
        QVERIFY(fx.env.prompts->shown.isEmpty());
        QCOMPARE(f->Text1->text(), text);
        QCOMPARE(QDir(site).entryList(QDir::Files), (QStringList{QStringLiteral("a.htm"), QStringLiteral("b.htm"),
                                                                 QStringLiteral("bild.gif")}));
    }

    // Addresses that lead to no file of the old folder, lead elsewhere than
    // the disk, or stand where a browser reads no address are left as they
    // are; an address's query and fragment stay with it.
    void onlyAddressesOfFilesAreCarried()
    {
        MainWindowWithEnv fx;
        Prefs::AutoCopyYes.set(QStringLiteral("0"));
        fx.env.writeFile(QStringLiteral("gammal/sida.htm"), "<html>sidan</html>");
        const QString text = QStringLiteral(
            "<A HREF=\"sida.htm?a=1&amp;b=2#del\">s</A>\n"
            "<A HREF='sida.htm'>enkla citattecken</A> <A HREF=sida.htm>utan</A>\n"
            "<A HREF=\"saknas.htm\">finns inte</A> <A HREF=\"http://example.org/sida.htm\">webb</A>\n"
            "<A HREF=\"#topp\">ankare</A> <A HREF=\"mailto:a@example.org\">brev</A>\n"
            "<!-- <A HREF=\"sida.htm\"> --> <SCRIPT>x = '<A HREF=\"sida.htm\">';</SCRIPT> sida.htm\n");
        QVERIFY(OpenDocument(fx.env.writeFile(QStringLiteral("gammal/a.htm"), text.toUtf8())));
        Form1 *f = ActiveDocument();
        const QString moved = fx.env.file(QStringLiteral("ny/"));
        QVERIFY(QDir().mkpath(moved));
        fx.env.dialogs->saveResults << moved + QStringLiteral("a.htm");
        run(QStringLiteral("SparaNyttDok"));
        QString expected = text;
        expected.replace(QStringLiteral("\"sida.htm?"), QStringLiteral("\"../gammal/sida.htm?"));
        expected.replace(QStringLiteral("'sida.htm'"), QStringLiteral("\"../gammal/sida.htm\""));
        expected.replace(QStringLiteral("HREF=sida.htm>"), QStringLiteral("HREF=../gammal/sida.htm>"));
        QCOMPARE(f->Text1->text(), expected);
    }

    // A page with a BASE of its own names its files from there, not from
    // its folder: nothing of it is carried.
    void pageWithItsOwnBaseIsLeftAlone()
    {
        MainWindowWithEnv fx;
        Prefs::AutoCopyYes.set(QStringLiteral("1"));
        fx.env.writeFile(QStringLiteral("gammal/bild.gif"), TestPictures::gifBytes(3, 3));
        const QString text = QStringLiteral("<BASE HREF=\"http://example.org/\"><IMG SRC=\"bild.gif\">");
        QVERIFY(OpenDocument(fx.env.writeFile(QStringLiteral("gammal/a.htm"), text.toUtf8())));
        const QString moved = fx.env.file(QStringLiteral("ny/"));
        QVERIFY(QDir().mkpath(moved));
        fx.env.dialogs->saveResults << moved + QStringLiteral("a.htm");
        run(QStringLiteral("SparaNyttDok"));
        QCOMPARE(ActiveDocument()->Text1->text(), text);
        QVERIFY(!QFileInfo::exists(moved + QStringLiteral("bild.gif")));
    }

    // Pages made from a template start in the standard folder: saved as a
    // template, a new page keeps the addresses written for that folder, and
    // nothing is copied among the templates.
    void templateKeepsItsAddresses()
    {
        MainWindowWithEnv fx;
        Prefs::AutoCopyYes.set(QStringLiteral("0"));
        const QString standard = fx.env.file(QStringLiteral("nya"));
        QVERIFY(QDir().mkpath(standard));
        Prefs::StandKat.set(standard);
        fx.env.writeFile(QStringLiteral("bilder/bild.gif"), TestPictures::gifBytes(3, 3));
        Form1 *f = NewDocument();
        const QString text = QStringLiteral("<IMG SRC=\"../bilder/bild.gif\">");
        f->Text1->setText(text);
        const QString target = AppPaths::path(QStringLiteral("mallar/med bild.htm"));
        fx.env.dialogs->saveResults << target;
        run(QStringLiteral("SaveDokMall"));
        QCOMPARE(f->Caption(), target);
        QCOMPARE(f->Text1->text(), text);
        QVERIFY(!QFileInfo::exists(AppPaths::path(QStringLiteral("mallar/bild.gif"))));
    }

    // A save that writes nothing leaves the addresses as they were written
    // for the page's own folder.
    void saveThatFailsTakesTheCarryingBack()
    {
        MainWindowWithEnv fx;
        Prefs::AutoCopyYes.set(QStringLiteral("0"));
        fx.env.writeFile(QStringLiteral("gammal/bild.gif"), TestPictures::gifBytes(3, 3));
        const QString text = QStringLiteral("<IMG SRC=\"bild.gif\">");
        QVERIFY(OpenDocument(fx.env.writeFile(QStringLiteral("gammal/a.htm"), text.toUtf8())));
        // A folder where the file should be: the write fails.
        const QString target = fx.env.file(QStringLiteral("ny/a.htm"));
        QVERIFY(QDir().mkpath(target));
        fx.env.dialogs->saveResults << target;
        fx.env.prompts->expect(QStringLiteral("kunde ej spara dokument"), Answer::OK);
        run(QStringLiteral("SparaNyttDok"));
        QVERIFY(fx.env.prompts->allUsed());
        QCOMPARE(ActiveDocument()->Text1->text(), text);
        QCOMPARE(ActiveDocument()->Caption(), fx.env.file(QStringLiteral("gammal/a.htm")));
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
        QCOMPARE(state().WorkDir, fx.env.documentsPath() + QStringLiteral("/Webbsidor"));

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
