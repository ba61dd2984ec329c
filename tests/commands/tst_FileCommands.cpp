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
#include "core/info/CopyToWorkDir.h"
#include "core/pickers/FolderBrowser.h"
#include "dialogs/UrlBox.h"
#include "media/Fotolista.h"
#include "shell/MDIForm1.h"
#include "core/pickers/Pickers.h"
#include "shell/RegisterAll.h"
#include "support/MainWindowFixture.h"
#include "documents/Openmenu.h"
#include "documents/DocumentFile.h"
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
    static void insertPicture(const QString &picture)
    {
        run(QStringLiteral("GIF-bild"));
        Fotolista *f = Fotolista::existing();
        QVERIFY(f);
        QVERIFY(f->Dir1->setFolder(QFileInfo(picture).absolutePath()));
        QVERIFY(f->Dir1->selectFile(QFileInfo(picture).fileName()));
        f->Command3D3->click();
    }

    static void insertPictureAndPage(MainWindowWithEnv &fx, const QString &picture, const QString &page)
    {
        insertPicture(picture);
        UrlBox::showModeless();
        fx.env.dialogs->openResults << page;
        UrlBox::existing()->SSCommand1->click();
        UrlBox::existing()->Command3D4->click();
    }


    // ---- What a browser loads for a page, read its own way: every address
    // attribute, each SRCSET candidate with its descriptor, a META refresh's
    // address, url() and @import in STYLE attributes and elements, and what
    // the style sheets named load from their own folders.

    // A style sheet's text with its escapes read ("\28 " and "\(" are "(").
    static QString cssUnescaped(const QString &s)
    {
        static const QRegularExpression escape(QStringLiteral("\\\\(?:([0-9a-fA-F]{1,6})[ \\t\\n]?|(.))"));
        QString out;
        qsizetype at = 0;
        for (auto m = escape.globalMatch(s); m.hasNext();) {
            const QRegularExpressionMatch e = m.next();
            out += s.mid(at, e.capturedStart() - at);
            if (e.capturedLength(1)) {
                const char32_t code = e.captured(1).toUInt(nullptr, 16);
                out += QString::fromUcs4(&code, 1);
            } else {
                out += e.captured(2);
            }
            at = e.capturedEnd();
        }
        return out + s.mid(at);
    }

    static QStringList cssAddressesOf(QString css)
    {
        static const QRegularExpression comment(QStringLiteral("/\\*.*?\\*/"),
                                                QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression address(
            QStringLiteral("@import\\s*(?:\"((?:[^\"\\\\]|\\\\.)*)\"|'((?:[^'\\\\]|\\\\.)*)')"
                           "|\\burl\\(\\s*(?:\"((?:[^\"\\\\]|\\\\.)*)\"|'((?:[^'\\\\]|\\\\.)*)'|((?:[^)\\\\\\s]|\\\\[0-9a-fA-F]{1,6}\\s?|\\\\.)*))\\s*\\)"),
            QRegularExpression::CaseInsensitiveOption);
        css.replace(comment, QStringLiteral(" "));
        QStringList out;
        for (auto m = address.globalMatch(css); m.hasNext();) {
            const QRegularExpressionMatch a = m.next();
            for (int i = 1; i <= 5; ++i)
                if (a.capturedStart(i) >= 0)
                    out << cssUnescaped(a.captured(i));
        }
        return out;
    }

    // The candidates of a SRCSET by the browser's rules: address, descriptor.
    static QList<std::pair<QString, QString>> srcsetOf(const QString &value)
    {
        QList<std::pair<QString, QString>> out;
        qsizetype i = 0;
        const qsizetype n = value.size();
        while (i < n) {
            while (i < n && (value.at(i).isSpace() || value.at(i) == u','))
                ++i;
            const qsizetype start = i;
            while (i < n && !value.at(i).isSpace())
                ++i;
            QString address = value.mid(start, i - start);
            QString descriptor;
            if (address.endsWith(u',')) {
                while (address.endsWith(u','))
                    address.chop(1);
            } else {
                const qsizetype from = i;
                while (i < n && value.at(i) != u',')
                    ++i;
                descriptor = value.mid(from, i - from).trimmed();
            }
            if (!address.isEmpty())
                out.append({address, descriptor});
        }
        return out;
    }

    // The address of a META refresh's content.
    static QString refreshOf(const QString &content)
    {
        static const QRegularExpression refresh(QStringLiteral("^\\s*[0-9.]+\\s*[;,]?\\s*(?:url\\s*=\\s*)?(['\"]?)(.*)$"),
                                                QRegularExpression::CaseInsensitiveOption
                                                    | QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch m = refresh.match(content);
        if (!m.hasMatch())
            return QString();
        QString address = m.captured(2);
        if (!m.captured(1).isEmpty() && address.contains(m.captured(1)))
            address = address.left(address.indexOf(m.captured(1)));
        return address;
    }

    // Every address a browser requests for the page, in order.
    static QStringList requestedBy(const QString &html)
    {
        static const QStringList addressAttributes{"href", "src", "background", "lowsrc", "dynsrc", "data", "action", "poster"};
        static const QRegularExpression styleElement(QStringLiteral("<style\\b[^>]*>(.*?)</style"),
                                                     QRegularExpression::CaseInsensitiveOption
                                                         | QRegularExpression::DotMatchesEverythingOption);
        QStringList out;
        for (const BrowserReading::StartTag &t : BrowserReading::readStartTags(html)) {
            QStringList seen;
            for (const auto &[name, value] : t.attributes) {
                if (seen.contains(name))
                    continue;
                seen << name;
                if (addressAttributes.contains(name)) {
                    out << value;
                } else if (name == QLatin1String("srcset")) {
                    for (const auto &[address, descriptor] : srcsetOf(value))
                        out << address << QStringLiteral("beskrivning:") + descriptor;
                } else if (name == QLatin1String("style")) {
                    out << cssAddressesOf(value);
                } else if (name == QLatin1String("content") && t.name == QLatin1String("meta")
                           && t.value(QStringLiteral("http-equiv")).compare(QLatin1String("refresh"), Qt::CaseInsensitive) == 0) {
                    out << refreshOf(value);
                }
            }
        }
        for (auto m = styleElement.globalMatch(html); m.hasNext();)
            out << cssAddressesOf(m.next().captured(1));
        return out;
    }

    // What the browser gets for each of those addresses, read from the
    // page's folder: a file's bytes (and, for a style sheet, what its own
    // addresses load from its folder); an address that leads to no file
    // here, as written.
    static QStringList loadedBy(const QString &html, const QString &folder)
    {
        QStringList out;
        for (const QString &address : requestedBy(html)) {
            if (address.startsWith(QLatin1String("beskrivning:"))) {
                out << address;
                continue;
            }
            const QString file = BrowserReading::resolvedFile(address, folder);
            if (file.isEmpty() || !QFileInfo(file).isFile()) {
                out << QStringLiteral("ingen fil:") + address;
                continue;
            }
            const QByteArray b = bytes(file);
            out << QString::fromLatin1(b.toHex());
            if (file.endsWith(QLatin1String(".css")))
                for (const QString &inner : cssAddressesOf(QString::fromUtf8(b)))
                    out << QString::fromLatin1(bytes(BrowserReading::resolvedFile(inner, folderPart(file))).toHex());
        }
        return out;
    }

    // The files of a folder, sorted.
    static QStringList filesIn(const QString &folder)
    {
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }

    // Where a browser goes for each address, read from the page's folder:
    // the canonical path of the file or folder, with the "/" a folder's
    // address ends in (a server answers a folder's name without it with the
    // way to the folder with it); an address that leads nowhere, as written.
    static QStringList placesOf(const QStringList &addresses, const QString &folder)
    {
        QStringList out;
        for (const QString &address : addresses) {
            const QString target = BrowserReading::resolvedFile(address, folder);
            const QString canonical = QFileInfo(target).canonicalFilePath();
            out << (canonical.isEmpty() ? QStringLiteral("ingenstans:") + address
                                        : canonical + (target.endsWith(u'/') ? QStringLiteral("/") : QString()));
        }
        return out;
    }

    // Opens the template name as a new page with "dokument-mall".
    static void pageFromTemplate(MainWindowWithEnv &fx, const QString &name)
    {
        fx.env.modal->driver = [name](QDialog *d) {
            if (auto *o = qobject_cast<Openmenu *>(d)) {
                QVERIFY(o->clickEntry(name));
                o->Command5->click();
            }
        };
        run(QStringLiteral("OpenDokmall"));
        fx.env.modal->driver = nullptr;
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
    // the way to it where it lies; for a new page the way to the picture
    // chosen, not to the copy in the standard folder it waited in); a page
    // is linked where it lies. One undo takes the whole carrying back.
    void saveIntoAnotherFolderCarriesTheAddresses_data()
    {
        QTest::addColumn<QString>("how");        // "new" page from the standard folder, or "saved" page saved elsewhere
        QTest::addColumn<bool>("copying");
        QTest::addColumn<QString>("siteHas");    // the new folder holds under the picture's name: "nothing", "other", "same"
        QTest::addColumn<int>("answer");         // to replacing the other picture; 0: nothing asked
        QTest::addColumn<QString>("src");        // the picture's address after the save
        QTest::newRow("new page, copying on") << "new" << true << "nothing" << 0 << "bild.gif";
        QTest::newRow("new page, another bild.gif there, Nej")
            << "new" << true << "other" << int(Answer::No) << "../../bilder/bild.gif";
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

    // Links to folders, with their "/" or without, saved under a new name
    // into a folder below, beside, above, or the one a link names: each
    // leads the browser to the folder it led to, its "/" kept or left out
    // as written, and nothing of a folder is copied, with copying on.
    void folderLinksAreCarried_data()
    {
        QTest::addColumn<QString>("into");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("a folder below") << QStringLiteral("site/sidor/arkiv")
                                        << QStringList{"../../", "../under/", "../../finns", "../../finns/",
                                                       "../../finns/index.htm"};
        QTest::newRow("a folder beside") << QStringLiteral("site/andra")
                                         << QStringList{"../", "../sidor/under/", "../finns", "../finns/",
                                                        "../finns/index.htm"};
        QTest::newRow("the folder above") << QStringLiteral("site")
                                          << QStringList{"./", "sidor/under/", "finns", "finns/", "finns/index.htm"};
        QTest::newRow("the folder a link names")
            << QStringLiteral("site/sidor/under")
            << QStringList{"../../", "./", "../../finns", "../../finns/", "../../finns/index.htm"};
    }

    void folderLinksAreCarried()
    {
        QFETCH(QString, into);
        QFETCH(QStringList, expected);
        MainWindowWithEnv fx;
        Prefs::AutoCopyYes.set(QStringLiteral("1"));
        fx.env.writeFile(QStringLiteral("site/finns/index.htm"), "<html>finns</html>");
        fx.env.writeFile(QStringLiteral("site/sidor/under/sida.htm"), "<html>under</html>");
        QVERIFY(QDir().mkpath(fx.env.file(QStringLiteral("site/sidor/arkiv"))));
        QVERIFY(QDir().mkpath(fx.env.file(QStringLiteral("site/andra"))));
        const QString text = QStringLiteral(
            "<A HREF=\"../\">Hem</A> <A HREF=\"under/\">Under</A> <A HREF=\"../finns\">Finns</A>\n"
            "<META HTTP-EQUIV=\"refresh\" CONTENT=\"5; URL=../finns/\">\n<A HREF=\"../finns/index.htm\">Fil</A>\n");
        QVERIFY(OpenDocument(fx.env.writeFile(QStringLiteral("site/sidor/lank.htm"), text.toUtf8())));
        Form1 *f = ActiveDocument();
        QVERIFY(f);
        const QStringList places = placesOf(requestedBy(text), fx.env.file(QStringLiteral("site/sidor/")));
        QVERIFY(places.filter(QStringLiteral("ingenstans:")).isEmpty());
        const QString folder = fx.env.file(into) + u'/';
        const QStringList held = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);

        fx.env.dialogs->saveResults << folder + QStringLiteral("lank.htm");
        run(QStringLiteral("SparaNyttDok"));
        QVERIFY(fx.env.prompts->shown.isEmpty());
        QCOMPARE(f->Caption(), folder + QStringLiteral("lank.htm"));
        QCOMPARE(requestedBy(f->Text1->text()), expected);
        QCOMPARE(placesOf(requestedBy(f->Text1->text()), folder), places);
        const DocumentRead written = readDocumentFile(folder + QStringLiteral("lank.htm"));
        QCOMPARE(written.status, DocumentRead::Status::Ok);
        QCOMPARE(placesOf(requestedBy(written.text), folder), places);
        QStringList after = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
        QVERIFY(after.removeOne(QStringLiteral("lank.htm")));
        QCOMPARE(after, held);
    }

    // A template names the files where the user keeps them, also with
    // copying on, and also where a copy of the same bytes lies among the
    // templates already: nothing is copied into the templates folder.
    void templateNamesFilesWhereTheyLie_data()
    {
        QTest::addColumn<bool>("copying");
        QTest::addColumn<bool>("sameBytesThere");
        QTest::newRow("copying off") << false << false;
        QTest::newRow("copying on") << true << false;
        QTest::newRow("copying on, the same bytes among the templates") << true << true;
    }

    void templateNamesFilesWhereTheyLie()
    {
        QFETCH(bool, copying);
        QFETCH(bool, sameBytesThere);
        MainWindowWithEnv fx;
        useStandardFolder(fx, QStringLiteral("nya"), copying);
        const QString picture = fx.env.writeFile(QStringLiteral("bilder/bild.gif"), TestPictures::gifBytes(3, 3));
        const QString templates = AppPaths::path(QStringLiteral("mallar/"));
        if (sameBytesThere)
            QVERIFY(TestPictures::writeBytes(templates + QStringLiteral("bild.gif"), bytes(picture)));
        const QStringList held = filesIn(templates);
        Form1 *f = NewDocument();
        f->Text1->setText(QStringLiteral("<IMG SRC=\"../bilder/bild.gif\">"));
        const QString target = templates + QStringLiteral("med bild.htm");
        fx.env.dialogs->saveResults << target;
        run(QStringLiteral("SaveDokMall"));
        QVERIFY(fx.env.prompts->shown.isEmpty());
        QCOMPARE(f->Caption(), target);
        QCOMPARE(addresses(f->Text1->text()), QStringList{shortestWay(templates, picture)});
        QCOMPARE(placesOf(addresses(QString::fromLatin1(bytes(target))), templates),
                 QStringList{QFileInfo(picture).canonicalFilePath()});
        QStringList now = filesIn(templates);
        QVERIFY(now.removeOne(QStringLiteral("med bild.htm")));
        QCOMPARE(now, held);
    }

    // The template folder is the program's own: a page saved there as a
    // template does not make it the folder a new page is offered to be saved
    // in; the folder last worked in stays.
    void newPageIsNotOfferedTheTemplateFolder()
    {
        MainWindowWithEnv fx;
        useStandardFolder(fx, QStringLiteral("nya"), false);
        QVERIFY(OpenDocument(fx.env.writeFile(QStringLiteral("site/ny.htm"), "<P>ny</P>")));
        const QString site = QFileInfo(fx.env.file(QStringLiteral("site/ny.htm"))).absolutePath() + u'/';
        fx.env.dialogs->saveResults << AppPaths::path(QStringLiteral("mallar/min mall.htm"));
        run(QStringLiteral("SaveDokMall"));
        QVERIFY(QFileInfo::exists(AppPaths::path(QStringLiteral("mallar/min mall.htm"))));
        NewDocument();
        fx.env.dialogs->saveResults << std::optional<QString>();
        run(QStringLiteral("SparaNyttDok"));
        QCOMPARE(fx.env.dialogs->requests.last().startDir, site);
    }

    // Save As into another folder carries every address a browser loads or
    // follows, wherever it stands: SRCSET candidates (a blank or comma of a
    // name written %20 and %2C), url() and @import in STYLE attributes and
    // elements, a META refresh, a FORM's ACTION, a VIDEO's POSTER. Before
    // the save from the old folder and after it from the new one, in the
    // editor and in the file, every address leads the browser to the same
    // bytes (a style sheet's own addresses too), every other address stays,
    // and what else a value says is kept. One undo takes it all back.
    void saveAsCarriesEveryAddressOfThePage_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("kept");   // a value that must still stand in the page as the browser reads it
        const QString srcset = QStringLiteral(
            "<IMG SRC=\"bilder/a.gif\" SRCSET=\"bilder/a.gif 1x, bilder/stor%20bild.gif 2x,bilder/b,c.gif 3x, "
            "http://example.org/c.gif 4x\" ALT=\"a\">\n<IMG SRCSET=bilder/b,c.gif>\n");
        const QString styleAttribute = QStringLiteral(
            "<DIV STYLE=\"background-image: url('bilder/stor bild.gif'), url(bilder/a.gif); font-family: &quot;Arial&quot;\">x</DIV>\n"
            "<P STYLE='background: url(\"bilder/p&amp;q.gif\") no-repeat'>y</P>\n");
        const QString styleElement = QStringLiteral(
            "<STYLE TYPE=\"text/css\">\n@import \"tryck.css\";\n@import url(stil.css) screen;\n"
            "body { background: url( bilder/bak.gif ) }\nh1 { background: url(\"bilder/p&q.gif\") } /* url(bilder/a.gif) */\n"
            "h2 { background: url(http://example.org/bak.gif) }\n</STYLE>\n");
        const QString refresh = QStringLiteral(
            "<META HTTP-EQUIV=\"Refresh\" CONTENT=\"5; URL='sidor/nästa.htm'\">\n"
            "<META CONTENT=\"0;url=sidor/n&auml;sta.htm#del\" HTTP-EQUIV=refresh>\n");
        const QString formAndPoster = QStringLiteral(
            "<FORM ACTION=\"cgi/skicka.cgi?x=1\" METHOD=post></FORM>\n<VIDEO POSTER=\"bilder/a.gif\" SRC=\"film/f.mp4\"></VIDEO>\n");
        for (const bool copying : {false, true}) {
            const QString how = copying ? QStringLiteral(", copying on") : QStringLiteral(", copying off");
            QTest::addRow("srcset%s", qPrintable(how)) << srcset << QString();
            QTest::addRow("style attribute%s", qPrintable(how)) << styleAttribute << QStringLiteral("no-repeat");
            QTest::addRow("style element%s", qPrintable(how)) << styleElement << QString();
            QTest::addRow("meta refresh%s", qPrintable(how)) << refresh << QString();
            QTest::addRow("form action and poster%s", qPrintable(how)) << formAndPoster << QString();
            QTest::addRow("all in one page%s", qPrintable(how))
                << QStringLiteral("<HTML><HEAD>") + refresh + styleElement + QStringLiteral("</HEAD><BODY>") + srcset
                       + styleAttribute + formAndPoster + QStringLiteral("</BODY></HTML>")
                << QStringLiteral("font-family: \"Arial\"");
        }
    }

    void saveAsCarriesEveryAddressOfThePage()
    {
        QFETCH(QString, page);
        QFETCH(QString, kept);
        const bool copying = QString::fromLatin1(QTest::currentDataTag()).endsWith(QLatin1String("on"));
        MainWindowWithEnv fx;
        Prefs::AutoCopyYes.set(copying ? QStringLiteral("1") : QStringLiteral("0"));
        fx.env.writeFile(QStringLiteral("web/site/bilder/a.gif"), TestPictures::gifBytes(12, 8));
        fx.env.writeFile(QStringLiteral("web/site/bilder/stor bild.gif"), TestPictures::gifBytes(20, 10));
        fx.env.writeFile(QStringLiteral("web/site/bilder/b,c.gif"), TestPictures::gifBytes(7, 7));
        fx.env.writeFile(QStringLiteral("web/site/bilder/p&q.gif"), TestPictures::gifBytes(5, 6));
        fx.env.writeFile(QStringLiteral("web/site/bilder/bak.gif"), TestPictures::gifBytes(3, 4));
        fx.env.writeFile(QStringLiteral("web/site/sidor/nästa.htm"), "<html>n\xe4sta</html>");
        fx.env.writeFile(QStringLiteral("web/site/stil.css"), "body { background: url(bilder/bak.gif) }\r\n");
        fx.env.writeFile(QStringLiteral("web/site/tryck.css"), "p { background: url('bilder/a.gif') }\r\n");
        fx.env.writeFile(QStringLiteral("web/site/cgi/skicka.cgi"), "#!/bin/sh\n");
        fx.env.writeFile(QStringLiteral("web/site/film/f.mp4"), "film");
        const QString site = fx.env.file(QStringLiteral("web/site/"));
        const QString moved = fx.env.file(QStringLiteral("web/annan/"));
        QVERIFY(QDir().mkpath(moved));
        QVERIFY(OpenDocument(fx.env.writeFile(QStringLiteral("web/site/sida.htm"), page.toUtf8())));
        Form1 *f = ActiveDocument();
        QVERIFY(f);
        const QString before = f->Text1->text();
        const QStringList loads = loadedBy(before, site);
        QVERIFY2(loads.size() - loads.filter(QStringLiteral("ingen fil:")).size() >= 2, qPrintable(loads.join(u'\n')));

        const QString target = moved + QStringLiteral("sida.htm");
        fx.env.dialogs->saveResults << target;
        run(QStringLiteral("SparaNyttDok"));
        QVERIFY(fx.env.prompts->shown.isEmpty());
        QCOMPARE(f->Caption(), target);
        const QString after = f->Text1->text();
        QVERIFY(after != before);
        QCOMPARE(loadedBy(after, moved), loads);
        const DocumentRead written = readDocumentFile(target);
        QCOMPARE(written.status, DocumentRead::Status::Ok);
        QCOMPARE(loadedBy(written.text, moved), loads);
        // Pages and style sheets are linked where they lie, never copied.
        for (const QString name : {"nästa.htm", "stil.css", "tryck.css"})
            QVERIFY2(!QFileInfo::exists(moved + name), qPrintable(name));
        if (!kept.isEmpty()) {
            QStringList values;
            for (const BrowserReading::StartTag &t : BrowserReading::readStartTags(after))
                for (const auto &attribute : t.attributes)
                    values << attribute.second;
            QVERIFY2(!values.filter(kept).isEmpty(), qPrintable(values.join(u'\n')));
        }
        f->Text1->undo();
        QCOMPARE(f->Text1->text(), before);
    }

    // One file named in SRC, SRCSET, a STYLE attribute and a STYLE element
    // is one file: one question about the other file of its name in the new
    // folder, and Nej names it where it lies in all four places.
    void oneQuestionPerFileWhereverItStands()
    {
        MainWindowWithEnv fx;
        Prefs::AutoCopyYes.set(QStringLiteral("1"));
        const QByteArray picture = TestPictures::gifBytes(12, 8);
        const QByteArray other = TestPictures::gifBytes(30, 20);
        fx.env.writeFile(QStringLiteral("web/site/bilder/a.gif"), picture);
        const QString moved = folderPart(fx.env.writeFile(QStringLiteral("web/annan/a.gif"), other));
        const QString page = QStringLiteral(
            "<STYLE>p { background: url(bilder/a.gif) }</STYLE>\n<IMG SRC=\"bilder/a.gif\" SRCSET=\"bilder/a.gif 2x\">\n"
            "<DIV STYLE=\"background: url(bilder/a.gif)\">x</DIV>\n");
        QVERIFY(OpenDocument(fx.env.writeFile(QStringLiteral("web/site/sida.htm"), page.toUtf8())));
        Form1 *f = ActiveDocument();
        fx.env.dialogs->saveResults << moved + QStringLiteral("sida.htm");
        fx.env.prompts->expect(QStringLiteral("finns redan en annan fil med namnet a.gif"), Answer::No,
                               QStringLiteral("Kopiera fil till arbetskatalog"));
        run(QStringLiteral("SparaNyttDok"));
        QVERIFY(fx.env.prompts->allUsed());
        QCOMPARE(fx.env.prompts->shown.size(), 1);
        const QString hex = QString::fromLatin1(picture.toHex());
        QCOMPARE(loadedBy(f->Text1->text(), moved), (QStringList{hex, hex, QStringLiteral("beskrivning:2x"), hex, hex}));
        QCOMPARE(bytes(moved + QStringLiteral("a.gif")), other);
    }

    // A page saved as a template ("mall-dokument"), a new page made from that
    // template ("dokument-mall") and saved for the first time into another
    // folder: the template read from its own folder, the new page before its
    // first save from the folder it lives in, and the page saved, each
    // leads the browser to the same files as the page it came from. Making
    // the page copies nothing anywhere and leaves the working folder where
    // every new page has it; a picture put in before the first save goes
    // with the rest.
    void pageFromTemplateLoadsWhereverItIsSaved_data()
    {
        QTest::addColumn<bool>("copying");
        QTest::addColumn<bool>("insertPicture");
        QTest::newRow("copying off") << false << false;
        QTest::newRow("copying on") << true << false;
        QTest::newRow("copying off, a picture put in") << false << true;
        QTest::newRow("copying on, a picture put in") << true << true;
    }

    void pageFromTemplateLoadsWhereverItIsSaved()
    {
        QFETCH(bool, copying);
        QFETCH(bool, insertPicture);
        MainWindowWithEnv fx;
        const QString standard = useStandardFolder(fx, QStringLiteral("nya"), copying) + u'/';
        fx.env.writeFile(QStringLiteral("site/bilder/a.gif"), TestPictures::gifBytes(12, 8));
        fx.env.writeFile(QStringLiteral("site/bilder/stor bild.gif"), TestPictures::gifBytes(20, 10));
        fx.env.writeFile(QStringLiteral("site/bilder/bak.gif"), TestPictures::gifBytes(3, 4));
        fx.env.writeFile(QStringLiteral("site/sidor/nästa.htm"), "<html>n\xe4sta</html>");
        fx.env.writeFile(QStringLiteral("site/stil.css"), "body { background: url(bilder/bak.gif) }\r\n");
        fx.env.writeFile(QStringLiteral("site/tryck.css"), "p { background: url('bilder/a.gif') }\r\n");
        const QString photo = fx.env.writeFile(QStringLiteral("foton/foto.gif"), TestPictures::gifBytes(9, 9));
        const QString site = fx.env.file(QStringLiteral("site/"));
        const QString under = fx.env.file(QStringLiteral("site/under/"));
        QVERIFY(QDir().mkpath(under));
        const QString text = QStringLiteral(
            "<HTML><HEAD><LINK REL=\"stylesheet\" HREF=\"stil.css\">\n"
            "<STYLE>@import \"tryck.css\";\nh1 { background: url(bilder/bak.gif) }</STYLE></HEAD>\n"
            "<BODY BACKGROUND=\"bilder/bak.gif\">\n"
            "<IMG SRC=\"bilder/a.gif\" SRCSET=\"bilder/a.gif 1x, bilder/stor%20bild.gif 2x\">\n"
            "<A HREF=\"sidor/nästa.htm\">nästa</A> <A HREF=\"index.htm\">hem</A> <A HREF=\"http://example.org/\">ute</A>\n"
            "<DIV STYLE=\"background: url('bilder/stor bild.gif')\">x</DIV>\n</BODY></HTML>\n");
        QVERIFY(OpenDocument(fx.env.writeFile(QStringLiteral("site/ny.htm"), text.toUtf8())));
        Form1 *original = ActiveDocument();
        QVERIFY(original);
        const QStringList loads = loadedBy(text, site);
        QCOMPARE(loads.filter(QStringLiteral("ingen fil:")),
                 (QStringList{QStringLiteral("ingen fil:index.htm"), QStringLiteral("ingen fil:http://example.org/")}));

        // Saved as a template: the template reads its files from its own folder.
        const QString templates = AppPaths::path(QStringLiteral("mallar/"));
        const QString templateFile = templates + QStringLiteral("med bilder.htm");
        fx.env.dialogs->saveResults << templateFile;
        run(QStringLiteral("SaveDokMall"));
        QCOMPARE(original->Caption(), templateFile);
        const DocumentRead templateText = readDocumentFile(templateFile);
        QCOMPARE(templateText.status, DocumentRead::Status::Ok);
        QCOMPARE(loadedBy(templateText.text, templates), loads);
        QVERIFY(fx.env.prompts->shown.isEmpty());

        // A new page from it lives in the standard folder until its first
        // save, its addresses read from there; making it copies nothing.
        const QStringList templatesHeld = filesIn(templates);
        const QStringList standardHeld = filesIn(standard);
        fx.env.modal->driver = [](QDialog *d) {
            if (auto *o = qobject_cast<Openmenu *>(d)) {
                QVERIFY(o->clickEntry(QStringLiteral("med bilder.htm")));
                o->Command5->click();
            }
        };
        run(QStringLiteral("OpenDokmall"));
        fx.env.modal->driver = nullptr;
        Form1 *page = ActiveDocument();
        QVERIFY(page && page != original);
        QVERIFY(page->isNeverSaved());
        QCOMPARE(state().WorkDir, Prefs::StandKat.get());
        QCOMPARE(loadedBy(page->Text1->text(), standard), loads);
        QCOMPARE(filesIn(templates), templatesHeld);
        QCOMPARE(filesIn(standard), standardHeld);
        QVERIFY(fx.env.prompts->shown.isEmpty());

        QStringList expected = loads;
        if (insertPicture) {
            page->Text1->setSelStart(page->Text1->text().indexOf(QStringLiteral("</BODY>")));
            run(QStringLiteral("GIF-bild"));
            Fotolista *fl = Fotolista::existing();
            QVERIFY(fl);
            QVERIFY(fl->Dir1->setFolder(QFileInfo(photo).absolutePath()));
            QVERIFY(fl->Dir1->selectFile(QFileInfo(photo).fileName()));
            fl->Command3D3->click();
            // Among the tags, before what the STYLE block loads (listed last).
            expected.insert(expected.size() - 3, QString::fromLatin1(bytes(photo).toHex()));
            QCOMPARE(loadedBy(page->Text1->text(), standard), expected);
        }

        // The first save carries them on: every file loads in the folder the page is saved in.
        const QString saved = under + QStringLiteral("ny5.htm");
        fx.env.dialogs->saveResults << saved;
        run(QStringLiteral("Spara"));
        QCOMPARE(page->Caption(), saved);
        QCOMPARE(loadedBy(page->Text1->text(), under), expected);
        const DocumentRead written = readDocumentFile(saved);
        QCOMPARE(written.status, DocumentRead::Status::Ok);
        QCOMPARE(loadedBy(written.text, under), expected);
        QVERIFY(fx.env.prompts->shown.isEmpty());
        // Pages and style sheets are never copied, pictures only with copying on.
        for (const QString name : {"nästa.htm", "stil.css", "tryck.css"}) {
            QVERIFY2(!QFileInfo::exists(templates + name), qPrintable(name));
            QVERIFY2(!QFileInfo::exists(under + name), qPrintable(name));
        }
        QCOMPARE(QFileInfo::exists(under + QStringLiteral("a.gif")), copying);
        QVERIFY(!QFileInfo::exists(templates + QStringLiteral("a.gif")));
        // The template stays as it was written.
        QCOMPARE(readDocumentFile(templateFile).text, templateText.text);
    }

    // A page of a site saved as a template with copying on; a page made from
    // that template and saved for the first time, with copying on or off,
    // into the standard folder it was made in or into the site. Each
    // picture leads the browser to the picture of the site: copied into
    // the page's folder with copying on, named where it lies with copying
    // off, and named where it lies in the page's folder or below it. No
    // address leads into the templates folder, and nothing is copied there.
    void pageFromTemplateTakesItsPicturesAtItsFirstSave_data()
    {
        QTest::addColumn<bool>("copying");
        QTest::addColumn<QString>("into");          // the folder of the first save
        QTest::addColumn<QStringList>("expected");  // the pictures' addresses after it
        QTest::addColumn<QStringList>("leadTo");    // the files they lead to
        QTest::newRow("standard folder, copying on")
            << true << QStringLiteral("nya") << QStringList{"bak.gif", "a.gif"} << QStringList{"nya/bak.gif", "nya/a.gif"};
        QTest::newRow("standard folder, copying off")
            << false << QStringLiteral("nya") << QStringList{"../site/bilder/bak.gif", "../site/bilder/a.gif"}
            << QStringList{"site/bilder/bak.gif", "site/bilder/a.gif"};
        QTest::newRow("a folder of the site, copying on")
            << true << QStringLiteral("site/under4") << QStringList{"bak.gif", "a.gif"}
            << QStringList{"site/under4/bak.gif", "site/under4/a.gif"};
        QTest::newRow("a folder of the site, copying off")
            << false << QStringLiteral("site/under4") << QStringList{"../bilder/bak.gif", "../bilder/a.gif"}
            << QStringList{"site/bilder/bak.gif", "site/bilder/a.gif"};
        QTest::newRow("the site's own folder, copying on")
            << true << QStringLiteral("site") << QStringList{"bilder/bak.gif", "bilder/a.gif"}
            << QStringList{"site/bilder/bak.gif", "site/bilder/a.gif"};
        QTest::newRow("the site's own folder, copying off")
            << false << QStringLiteral("site") << QStringList{"bilder/bak.gif", "bilder/a.gif"}
            << QStringList{"site/bilder/bak.gif", "site/bilder/a.gif"};
    }

    void pageFromTemplateTakesItsPicturesAtItsFirstSave()
    {
        QFETCH(bool, copying);
        QFETCH(QString, into);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, leadTo);
        MainWindowWithEnv fx;
        const QString standard = useStandardFolder(fx, QStringLiteral("nya"), true) + u'/';
        const QByteArray picture = TestPictures::gifBytes(12, 8);
        const QByteArray background = TestPictures::gifBytes(3, 4);
        fx.env.writeFile(QStringLiteral("site/bilder/a.gif"), picture);
        fx.env.writeFile(QStringLiteral("site/bilder/bak.gif"), background);
        QVERIFY(QDir().mkpath(fx.env.file(QStringLiteral("site/under4"))));
        const QString text = QStringLiteral("<HTML><BODY BACKGROUND=\"bilder/bak.gif\">\n<IMG SRC=\"bilder/a.gif\">\n</BODY></HTML>\n");
        QVERIFY(OpenDocument(fx.env.writeFile(QStringLiteral("site/ny.htm"), text.toUtf8())));
        const QString templates = AppPaths::path(QStringLiteral("mallar/"));
        const QStringList templatesHeld = filesIn(templates);
        fx.env.dialogs->saveResults << templates + QStringLiteral("egen.htm");
        run(QStringLiteral("SaveDokMall"));
        const DocumentRead templateText = readDocumentFile(templates + QStringLiteral("egen.htm"));
        QCOMPARE(templateText.status, DocumentRead::Status::Ok);
        QCOMPARE(placesOf(requestedBy(templateText.text), templates),
                 placesOf(requestedBy(text), fx.env.file(QStringLiteral("site/"))));
        const QStringList filesInTemplates = filesIn(templates);
        QStringList now = filesInTemplates;
        QVERIFY(now.removeOne(QStringLiteral("egen.htm")));
        QCOMPARE(now, templatesHeld);

        Prefs::AutoCopyYes.set(copying ? QStringLiteral("1") : QStringLiteral("0"));
        const QStringList standardHeld = filesIn(standard);
        pageFromTemplate(fx, QStringLiteral("egen.htm"));
        Form1 *page = ActiveDocument();
        QVERIFY(page && page->isNeverSaved());
        QCOMPARE(filesIn(standard), standardHeld);

        const QString folder = fx.env.file(into) + u'/';
        fx.env.dialogs->saveResults << folder + QStringLiteral("sida.htm");
        run(QStringLiteral("Spara"));
        QVERIFY(fx.env.prompts->shown.isEmpty());
        QCOMPARE(page->Caption(), folder + QStringLiteral("sida.htm"));
        QCOMPARE(requestedBy(page->Text1->text()), expected);
        QStringList files;
        for (const QString &file : leadTo)
            files << QFileInfo(fx.env.file(file)).canonicalFilePath();
        QCOMPARE(placesOf(expected, folder), files);
        const DocumentRead written = readDocumentFile(folder + QStringLiteral("sida.htm"));
        QCOMPARE(placesOf(requestedBy(written.text), folder), files);
        QCOMPARE(loadedBy(written.text, folder),
                 (QStringList{QString::fromLatin1(background.toHex()), QString::fromLatin1(picture.toHex())}));
        QCOMPARE(filesIn(templates), filesInTemplates);
        QCOMPARE(readDocumentFile(templates + QStringLiteral("egen.htm")).text, templateText.text);
    }

    // A new page with two pictures of one name: the first put in is copied
    // into the standard folder, the second, put in front of it, would take
    // that copy's place and is named where it lies. At the page's first
    // save the program's copy stands for the picture the user chose: each
    // address leads the browser to the picture chosen, none into the
    // standard folder the page only waited in, and nothing is asked.
    void firstSaveTakesTheChosenFileForTheProgramsCopy_data()
    {
        QTest::addColumn<bool>("copyFirst");       // the program's copy stands first in the page
        QTest::addColumn<bool>("copyingAtSave");
        QTest::addColumn<QString>("into");
        QTest::addColumn<QStringList>("expected"); // the addresses in the page's order
        QTest::addColumn<QStringList>("chosen");   // the pictures they lead to, in that order
        QTest::newRow("the copy first") << true << true << QStringLiteral("site/d1/d2")
                                        << QStringList{"bild.gif", "../../../foton/c/bild.gif"}
                                        << QStringList{"foton/a/bild.gif", "foton/c/bild.gif"};
        QTest::newRow("the other picture first") << false << true << QStringLiteral("site/d1/d2")
                                                 << QStringList{"bild.gif", "../../../foton/a/bild.gif"}
                                                 << QStringList{"foton/c/bild.gif", "foton/a/bild.gif"};
        QTest::newRow("copying turned off before the save")
            << true << false << QStringLiteral("site/d1/d2")
            << QStringList{"../../../foton/a/bild.gif", "../../../foton/c/bild.gif"}
            << QStringList{"foton/a/bild.gif", "foton/c/bild.gif"};
        QTest::newRow("saved into the standard folder")
            << true << true << QStringLiteral("Documents/Webbsidor")
            << QStringList{"bild.gif", "../../foton/c/bild.gif"}
            << QStringList{"Documents/Webbsidor/bild.gif", "foton/c/bild.gif"};
    }

    void firstSaveTakesTheChosenFileForTheProgramsCopy()
    {
        QFETCH(bool, copyFirst);
        QFETCH(bool, copyingAtSave);
        QFETCH(QString, into);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, chosen);
        MainWindowWithEnv fx;
        const QString standard = useStandardFolder(fx, QStringLiteral("Documents/Webbsidor"), true) + u'/';
        const QString a = fx.env.writeFile(QStringLiteral("foton/a/bild.gif"), TestPictures::gifBytes(12, 8));
        const QString c = fx.env.writeFile(QStringLiteral("foton/c/bild.gif"), TestPictures::gifBytes(30, 20));
        QVERIFY(QDir().mkpath(fx.env.file(QStringLiteral("site/d1/d2"))));
        Form1 *f = NewDocument();
        QVERIFY(f);
        insertPicture(a);
        QCOMPARE(addresses(f->Text1->text()), QStringList{QStringLiteral("bild.gif")});
        QCOMPARE(bytes(standard + QStringLiteral("bild.gif")), bytes(a));
        f->Text1->setSelStart(copyFirst ? int(f->Text1->text().size()) : 0);
        insertPicture(c);
        QCOMPARE(addresses(f->Text1->text()).size(), 2);
        QVERIFY(fx.env.prompts->shown.isEmpty());

        Prefs::AutoCopyYes.set(copyingAtSave ? QStringLiteral("1") : QStringLiteral("0"));
        const QString folder = fx.env.file(into) + u'/';
        fx.env.dialogs->saveResults << folder + QStringLiteral("sida.htm");
        run(QStringLiteral("Spara"));
        QVERIFY(fx.env.prompts->shown.isEmpty());
        QCOMPARE(f->Caption(), folder + QStringLiteral("sida.htm"));
        QCOMPARE(addresses(f->Text1->text()), expected);
        QList<QByteArray> chosenBytes;
        for (const QString &file : chosen)
            chosenBytes << bytes(fx.env.file(file));
        QCOMPARE(loaded(f->Text1->text(), folder), chosenBytes);
        QCOMPARE(loaded(QString::fromUtf8(bytes(folder + QStringLiteral("sida.htm"))), folder), chosenBytes);
        if (folder != standard)
            for (const QString &place : placesOf(addresses(f->Text1->text()), folder))
                QVERIFY2(!place.startsWith(QFileInfo(standard).canonicalFilePath()), qPrintable(place));
    }

    // The shipped templates name no file of their own folder: a page made
    // from each holds the template's text as written ("index.htm" is the
    // site's own start page, wherever the page is saved).
    void shippedTemplatesMakePagesAsWritten()
    {
        MainWindowWithEnv fx;
        const QString templates = AppPaths::path(QStringLiteral("mallar/"));
        const QStringList names = filesIn(templates);
        QVERIFY(names.size() >= 3);
        for (const QString &name : names) {
            fx.env.modal->driver = [&name](QDialog *d) {
                if (auto *o = qobject_cast<Openmenu *>(d)) {
                    QVERIFY(o->clickEntry(name));
                    o->Command5->click();
                }
            };
            run(QStringLiteral("OpenDokmall"));
            fx.env.modal->driver = nullptr;
            Form1 *page = ActiveDocument();
            QVERIFY(page && page->isNeverSaved());
            QCOMPARE(page->Text1->toRawText(), readDocumentFile(templates + name).text.replace(QStringLiteral("\r\n"),
                                                                                           QStringLiteral("\n")));
            // The status bar tells the rows of the page made, not of the
            // empty window it was made in.
            QCOMPARE(fx.statusTool(QStringLiteral("RowCount"))->caption(),
                     QStringLiteral("Rad: %1 / %2").arg(page->Text1->caretLine()).arg(page->Text1->lineCount()));
            QVERIFY(page->Text1->lineCount() > 1);
        }
        QVERIFY(fx.env.prompts->shown.isEmpty());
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
