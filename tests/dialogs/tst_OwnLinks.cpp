/*
 * Tests the own-links list dialog (OwnLinkList) and the OwnLinks helpers it is built on.
 * Data-driven cases first check the parsers for own-list lines, bookmark HTML lines and .url
 * favourites, and appending to the list file; the later cases drive the dialog's buttons and
 * slots. Each test function gets a fresh TestEnv, which supplies the prompts, file dialogs, modal
 * driver, launcher and settings the dialog uses. The dialog is built lazily by list(), and its
 * link source reads m_address and m_description, so a test sets those fields before it saves.
 * cleanup fails the test if any prompt it expected was never shown.
 */
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "core/base/AppState.h"
#include "core/pickers/Pickers.h"
#include "dialogs/OwnLinks.h"
#include "core/base/PlainTextEditor.h"
#include "platform/Services.h"
#include "support/TestEnv.h"

using namespace Qt::StringLiterals;
using OwnLinks::Entry;


namespace {

// Settings section under which the dialog keeps the paths of the last bookmark files it read
// (TempBookmarkFile, NetscapeBookmarkFile, IExplorerBookmarkFile).
const QString Default = u"Default"_s;

// Returns the raw bytes, or an empty array when the file cannot be opened, so the expected line
// endings are compared exactly and not as decoded text.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// A registry holding the values a test gives it.
class FakeRegistry : public Registry {
public:
    // A key path and a value name are joined with '|' into one key, so a test inserts e.g.
    // "Software\\...\\TypedURLs|url1" and readString finds it under the same pair.
    QHash<QString, QString> values;   // "key|value name"
    // Any pair not inserted gives nullopt, which the dialog treats as the registry having nothing
    // there.
    std::optional<QString> readString(RegRoot, const QString &keyPath, const QString &valueName) override
    {
        const auto it = values.constFind(keyPath + u'|' + valueName);
        if (it == values.cend())
            return std::nullopt;
        return *it;
    }
    // Writes are dropped, so the registry only ever holds what the test inserted.
    void writeString(RegRoot, const QString &, const QString &, const QString &) override {}
};

// A Netscape bookmark file as browsers still export it.
const QByteArray Bookmarks = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\r\n"
                             "<TITLE>Bookmarks</TITLE>\r\n"
                             "<DL><p>\r\n"
                             "    <DT><A HREF=\"http://www.exempel.se/\" ADD_DATE=\"1\">Exempel</A>\r\n"
                             "    <DT><A HREF=\"https://s\xe4ker.se/sida\" ICON_URI=\"https://s\xe4ker.se/favicon.ico\">"
                             "S\xe4ker sida</A>\r\n"
                             "    <DT><H3>Mapp</H3>\r\n"
                             "</DL><p>\r\n";

} // namespace

class TstOwnLinks : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> m_env;
    // Created on first use by list(), so a test can write files and settings before the dialog
    // exists; reset by reopened() and cleanup.
    std::unique_ptr<OwnLinkList> m_list;
    // What the link source hands over as the new link's address and description; cleared in init
    // so every test starts with empty boxes.
    QString m_address, m_description;

    // Builds the dialog only once per m_list lifetime; later calls return the same object.
    OwnLinkList *list()
    {
        if (!m_list) {
            m_list = std::make_unique<OwnLinkList>();
            // The lambda captures this and reads the fields when a save asks for them, so changing
            // m_address between two clicks saves two different links, as savingAndReloading does.
            m_list->setLinkSource([this] { return OwnLinkList::Link{m_address, m_description}; });
        }
        return m_list.get();
    }
    // Closes the list as the dialog's unloading does, and opens a new one.
    OwnLinkList *reopened()
    {
        // The old dialog is destroyed before the new one is built, so nothing it shows carries
        // over into the reopened one.
        m_list.reset();
        return list();
    }
    // Valid only between init and cleanup, because m_env is created in init and reset in cleanup.
    FakePrompts *prompts() const { return m_env->prompts; }

private Q_SLOTS:
    // Runs before each test function and before each data row, so no files, settings or queued
    // answers survive from one case to the next.
    void init()
    {
        m_env = std::make_unique<TestEnv>(false);
        m_address.clear();
        m_description.clear();
    }
    // The list is destroyed first, while the environment it was built in still exists; prompts are
    // checked before the environment is reset, because prompts() reads through m_env.
    void cleanup()
    {
        m_list.reset();
        WorkdirBox::destroyInstance();
        QVERIFY2(prompts()->allUsed(), qPrintable(prompts()->pending().join(u'|')));
        m_env.reset();
    }

    // ---- text ----

    void ownLines_data()
    {
        QTest::addColumn<QString>("line");
        // The "-" marks a line that gives no entry, so one column covers both outcomes.
        QTest::addColumn<QString>("description");   // "-": skipped
        QTest::addColumn<QString>("address");
        QTest::newRow("plain") << u"sida.htm=Min sida"_s << u"Min sida"_s << u"sida.htm"_s;
        // An empty address is still an entry; only a line without '=' gives none.
        QTest::newRow("empty address") << u"=tom"_s << u"tom"_s << u""_s;
        QTest::newRow("no equals sign") << u"ingen likhet"_s << u"-"_s << u""_s;
        QTest::newRow("empty") << u""_s << u"-"_s << u""_s;
        QTest::newRow("whole address kept") << u"http://www.exempel.se/=Exempel"_s << u"Exempel"_s
                                            << u"http://www.exempel.se/"_s;
        QTest::newRow("old line without scheme, as it stands") << u"www.exempel.se=Gammal"_s << u"Gammal"_s
                                                               << u"www.exempel.se"_s;
        // The split is at the first '=': "sok.asp?q=1=Sök" gives the address "sok.asp?q" and the
        // description "1=Sök".
        QTest::newRow("split at the first equals sign") << u"sok.asp?q=1=Sök"_s << u"1=Sök"_s << u"sok.asp?q"_s;
    }
    void ownLines()
    {
        QFETCH(QString, line);
        QFETCH(QString, description);
        QFETCH(QString, address);
        const std::optional<Entry> e = OwnLinks::parseOwnLine(line);
        QCOMPARE(e ? e->description : u"-"_s, description);
        if (e) {
            QCOMPARE(e->address, address);
            // Each parsed own-list line is tagged OwnList, which lets the dialog tell it apart
            // from entries read from other files.
            QCOMPARE(e->source, int(OwnLinks::OwnList));
        }
    }

    void bookmarkLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("description");   // "-": no entry
        QTest::addColumn<QString>("address");
        // Only an upper-case end tag, a lower-case http or https scheme and a non-empty link text
        // give an entry; the rows "lower-case end tag", "capital scheme" and "other scheme" give
        // none.
        QTest::newRow("Netscape line") << u"<DT><A HREF=\"http://www.exempel.se/\" ADD_DATE=\"1\">Exempel</A>"_s
                                       << u"Exempel"_s << u"http://www.exempel.se/"_s;
        QTest::newRow("https") << u"<DT><A HREF=\"https://säker.se/\">Säker</A>"_s << u"Säker"_s
                               << u"https://säker.se/"_s;
        // With both HREF and ICON_URI on the line, HREF is taken even though it is not the last
        // quoted address.
        QTest::newRow("the HREF, not the icon's address")
            << u"<DT><A HREF=\"https://a.se/\" ICON_URI=\"https://a.se/favicon.ico\">A</A>"_s << u"A"_s
            << u"https://a.se/"_s;
        // Without HREF the last quoted address on the line is taken, here Y's.
        QTest::newRow("without HREF the last address") << u"<A X=\"http://a.se/\" Y=\"http://b.se/\">B</A>"_s
                                                        << u"B"_s << u"http://b.se/"_s;
        QTest::newRow("empty link text") << u"<A HREF=\"http://a.se/\"></A>"_s << u"-"_s << u""_s;
        QTest::newRow("lower-case end tag") << u"<a href=\"http://a.se/\">A</a>"_s << u"-"_s << u""_s;
        QTest::newRow("capital scheme") << u"<A HREF=\"HTTP://A.SE/\">A</A>"_s << u"-"_s << u""_s;
        QTest::newRow("other scheme") << u"<A HREF=\"ftp://a.se/\">A</A>"_s << u"-"_s << u""_s;
        QTest::newRow("no link") << u"<H3>Mapp</H3>"_s << u"-"_s << u""_s;
        QTest::newRow("empty line") << u""_s << u"-"_s << u""_s;
    }
    void bookmarkLines()
    {
        QFETCH(QString, line);
        QFETCH(QString, description);
        QFETCH(QString, address);
        const std::optional<Entry> e = OwnLinks::parseBookmarkLine(line);
        QCOMPARE(e ? e->description : u"-"_s, description);
        if (e) {
            QCOMPARE(e->address, address);
            // Bookmark lines are tagged HtmlFile.
            QCOMPARE(e->source, int(OwnLinks::HtmlFile));
        }
    }

    void favorites()
    {
        // The "[InternetShortcut]" line gives nothing, while the URL line gives the address; the
        // description is the file name before ".url".
        QCOMPARE(OwnLinks::parseFavorite(u"Nyheter.url"_s, {u"[InternetShortcut]"_s, u"URL=http://nyheter.se/"_s}),
                 (QList<Entry>{{u"Nyheter"_s, u"http://nyheter.se/"_s, OwnLinks::Explorer}}));
        // The name is cut at its first dot, so "Två.rader.url" becomes "Två"; the line "BaseURL"
        // gives a second entry with an empty address.
        QCOMPARE(OwnLinks::parseFavorite(u"Två.rader.url"_s, {u"URL=http://a.se/"_s, u"BaseURL"_s}),
                 (QList<Entry>{{u"Två"_s, u"http://a.se/"_s, OwnLinks::Explorer}, {u"Två"_s, u""_s, OwnLinks::Explorer}}));
        // A name without a dot gives no entries at all.
        QVERIFY(OwnLinks::parseFavorite(u"utanpunkt"_s, {u"URL=http://a.se/"_s}).isEmpty());

        const QString folder = m_env->file(u"favoriter"_s);
        m_env->writeFile(u"favoriter/B.url"_s, "[InternetShortcut]\r\nURL=http://b.se/\r\n");
        m_env->writeFile(u"favoriter/A.url"_s, "URL=http://a.se/\r\n");
        QDir().mkpath(folder + u"/undermapp"_s);
        m_env->writeFile(u"favoriter/undermapp/C.url"_s, "URL=http://c.se/\r\n");
        // Only .url files directly in the folder are read, not the subfolder's C.url, and A comes
        // before B although B was written first.
        QCOMPARE(OwnLinks::readFavorites(folder),
                 (QList<Entry>{{u"A"_s, u"http://a.se/"_s, OwnLinks::Explorer}, {u"B"_s, u"http://b.se/"_s, OwnLinks::Explorer}}));
        // A folder that does not exist gives an empty list, not an error.
        QVERIFY(OwnLinks::readFavorites(m_env->file(u"saknas"_s)).isEmpty());
    }

    void appending()
    {
        const QString path = OwnLinks::listPath();
        // The first append creates the file with one CRLF-terminated "address=description" line.
        QVERIFY(OwnLinks::appendOwnLink(path, u"http://a.se/"_s, u"Sök"_s));
        QCOMPARE(fileBytes(path), "http://a.se/=S\xf6k\r\n"_ba);
        // The lines there are kept as they are; a last line without a break gets one.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Lines are written with LF only and the last has no line break, to see that appending
        // leaves existing line endings alone.
        f.write("gammal.htm=Gammal\nutan=brytning");
        f.close();
        QVERIFY(OwnLinks::appendOwnLink(path, u"b.htm"_s, u"B"_s));
        // A CRLF is added after the unterminated last line before the new line, so "utan=brytning"
        // and "b.htm=B" do not run together.
        QCOMPARE(fileBytes(path), "gammal.htm=Gammal\nutan=brytning\r\nb.htm=B\r\n"_ba);

        // A file that cannot be read is not written over.
        QString why;
        // The environment's root is a folder, so it cannot be read as the list file; the call
        // returns false and fills why instead of writing.
        QVERIFY(!OwnLinks::appendOwnLink(m_env->root(), u"c"_s, u"C"_s, &why));
        QVERIFY(!why.isEmpty());
    }

    // ---- the list ----

    void savingWithAnEmptyBox_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("description");
        QTest::newRow("no address") << u""_s << u"Text"_s;
        QTest::newRow("no description") << u"a.htm"_s << u""_s;
    }
    void savingWithAnEmptyBox()
    {
        QFETCH(QString, address);
        QFETCH(QString, description);
        // The link source hands over these values when the save button asks for them.
        m_address = address;
        m_description = description;
        prompts()->expect(u"Kommentar eller adress saknas för ny länk, försök igen!"_s, Answer::OK, u"FEL UPPTÄCKT"_s);
        // click() goes through the button's signal, so this also checks that the button is wired
        // to its slot.
        list()->Command3D1->click();
        QCOMPARE(prompts()->shown.first().icon, MsgIcon::Exclamation);
        // The refused link never creates the list file.
        QVERIFY(!QFileInfo::exists(OwnLinks::listPath()));
    }

    // Saved whole, shown once however often the list is saved or read, and read back alike.
    void savingAndReloading()
    {
        // The list file already holds an old line without a scheme before the dialog exists.
        m_env->writeFile(u"app/urls.ini"_s, "www.gammal.se=Gammal\r\n");
        OwnLinkList *l = list();
        m_address = u"http://www.exempel.se/"_s;
        m_description = u"Exempel"_s;
        // The first save goes through the button and the second calls the slot directly; both
        // append to the file.
        l->Command3D1->click();
        m_address = u"HTTPS://Säker.se/"_s;
        m_description = u"Säker"_s;
        l->Command3D1_Click();
        const QList<Entry> expected{{u"Gammal"_s, u"www.gammal.se"_s, OwnLinks::OwnList},
                                    {u"Exempel"_s, u"http://www.exempel.se/"_s, OwnLinks::OwnList},
                                    {u"Säker"_s, u"HTTPS://Säker.se/"_s, OwnLinks::OwnList}};
        // The old line appears though nothing was loaded, because a save reads the whole own list
        // back; the address is kept as typed, capitals included.
        QCOMPARE(l->entries(), expected);
        QCOMPARE(fileBytes(OwnLinks::listPath()),
                 "www.gammal.se=Gammal\r\nhttp://www.exempel.se/=Exempel\r\nHTTPS://S\xe4ker.se/=S\xe4ker\r\n"_ba);
        // Loading again after a save neither duplicates the own lines nor prompts, and leaves the
        // load button disabled.
        l->SSCommand2->click();
        QCOMPARE(l->entries(), expected);
        QVERIFY(!l->SSCommand2->isEnabled());
        QVERIFY(prompts()->shown.isEmpty());

        l = reopened();
        // A reopened dialog shows nothing until its own list is loaded.
        QVERIFY(l->entries().isEmpty());   // nothing is read when the dialog opens
        l->SSCommand2_Click();
        QCOMPARE(l->entries(), expected);
    }

    void ownListBesideOtherEntries()
    {
        const QString bookmarks = m_env->writeFile(u"bokm.htm"_s, Bookmarks);
        // A stored last file makes Command1 ask whether to use it again instead of opening the
        // file chooser; Yes reads its two links.
        Services::settings().set(Default, u"TempBookmarkFile"_s, bookmarks);
        prompts()->expect(u"Vill du använda den senaste öppnade filen"_s, Answer::Yes);
        OwnLinkList *l = list();
        l->Command1_Click();
        m_address = u"a.htm"_s;
        m_description = u"A"_s;
        l->Command3D1_Click();
        // The same link is saved twice, so the file holds two own lines.
        l->Command3D1_Click();
        // The file's entries stay; the own list shows its two lines.
        QCOMPARE(l->entries().size(), 4);
        QCOMPARE(l->entries().at(0).source, int(OwnLinks::HtmlFile));
        QCOMPARE(l->entries().at(3), (Entry{u"A"_s, u"a.htm"_s, OwnLinks::OwnList}));
    }

    void ownListMissingOrUnreadable()
    {
        OwnLinkList *l = list();
        // A list file that does not exist is no error: nothing shown, no prompt, and the button
        // still becomes disabled.
        l->SSCommand2_Click();
        QVERIFY(l->entries().isEmpty());
        QVERIFY(!l->SSCommand2->isEnabled());
        QVERIFY(prompts()->shown.isEmpty());

        // A folder where the file should be: reported, nothing read, nothing written.
        QVERIFY(QDir().mkpath(OwnLinks::listPath()));
        prompts()->expect(u"Filen "_s + OwnLinks::listPath() + u" kan inte läsas!"_s, Answer::OK,
                          u"Fil kan inte läsas"_s);
        l->LoadUrlList();
        QVERIFY(l->entries().isEmpty());
        m_address = u"a.htm"_s;
        m_description = u"A"_s;
        prompts()->expect(u"Länken kunde inte sparas i "_s + OwnLinks::listPath(), Answer::OK, u"Fel vid sparande"_s);
        l->Command3D1_Click();
        QVERIFY(l->entries().isEmpty());
    }

    void editingTheList()
    {
        prompts()->expect(u"Filen innehållande länkar är inte skapad ännu!"_s, Answer::OK, u"Fil saknas"_s);
        list()->Command3D3->click();
        // With no list file yet, only the message is shown and nothing is launched.
        QVERIFY(m_env->launcher->calls.isEmpty());

        m_env->writeFile(u"app/urls.ini"_s, "a.htm=A\r\n");
        // Without a desktop text editor the program's own editor opens the
        // list as plain text, and the list shows what the user saved there.
        QString editedPath;
        // Drives the program's own editor if it opens: it appends a line, saves through the editor
        // and accepts, as a user would.
        m_env->modal->driver = [&](QDialog *d) {
            auto *ed = qobject_cast<PlainTextEditor *>(d);
            QVERIFY(ed);
            editedPath = ed->path();
            ed->Text1->setPlainText(ed->Text1->toPlainText() + u"b.htm=B\n"_s);
            QVERIFY(ed->save());
            d->accept();
        };
        list()->Command3D3_Click();
        // The driver captures editedPath by reference, which ends with this function, so the
        // driver is cleared before it could run again.
        m_env->modal->driver = nullptr;
        // A text editor of the desktop with the file as its one argument, not waited for.
        if (!m_env->launcher->calls.isEmpty()) {
            QCOMPARE(m_env->launcher->calls.first().arguments, QStringList{OwnLinks::listPath()});
            QVERIFY(!m_env->launcher->calls.first().waited);
            QVERIFY(editedPath.isEmpty());
        } else {
            QCOMPARE(editedPath, OwnLinks::listPath());
            QVERIFY(m_env->launcher->opened.isEmpty());
            const QList<OwnLinks::Entry> shown = list()->entries();
            // The dialog re-reads the list after the editor closes, so the line added there is
            // shown.
            QVERIFY(std::any_of(shown.begin(), shown.end(),
                                [](const OwnLinks::Entry &e) { return e.address == u"b.htm"_s; }));
        }
    }

    void otherFile()
    {
        const QString bookmarks = m_env->writeFile(u"bokm.htm"_s, Bookmarks);
        QString title;
        // Plays the file chooser: it checks that ChosenPath was cleared before it opened, then
        // leaves the chosen path there and closes, which is how the chooser reports a choice.
        m_env->modal->driver = [&](QDialog *d) {
            title = d->windowTitle();
            QVERIFY(state().ChosenPath.isEmpty());
            state().ChosenPath = bookmarks;   // as its OK button leaves it
            d->close();
        };
        OwnLinkList *l = list();
        l->Command1->click();
        QCOMPARE(title, u"Välj annan fil med länkar"_s);
        const QList<Entry> read{{u"Exempel"_s, u"http://www.exempel.se/"_s, OwnLinks::HtmlFile},
                                {u"Säker sida"_s, u"https://säker.se/sida"_s, OwnLinks::HtmlFile}};
        QCOMPARE(l->entries(), read);
        // After a good read the file's path is remembered for the next Command1 question.
        QCOMPARE(Services::settings().get(Default, u"TempBookmarkFile"_s), bookmarks);
        QVERIFY(l->Command1->isEnabled());

        // The same file again: its entries are added once more.
        state().DialogAnswer = 1;
        prompts()->expect(u"Vill du använda den senaste öppnade filen "_s + bookmarks + u" igen?"_s, Answer::Yes,
                          u"Använda samma fil som sist?"_s);
        l->Command1_Click();
        // Answering Yes reads the same two links again, so the list now holds four entries.
        QCOMPARE(l->entries().size(), 4);
        QVERIFY(prompts()->shown.last().systemModal);
        QCOMPARE(state().DialogAnswer, 1);

        // Another one that cannot be read: told, nothing added, the last good file kept.
        const QString missing = m_env->file(u"saknas.htm"_s);
        m_env->modal->driver = [&](QDialog *d) {
            state().ChosenPath = missing;
            d->close();
        };
        // No to reusing the last file opens the chooser, which returns a missing file.
        prompts()->expect(u"Vill du använda"_s, Answer::No);
        prompts()->expect(u"Filen "_s + missing + u" innnehåller inga giltiga länkar!"_s, Answer::OK,
                          u"Fil kan inte läsas"_s);
        l->Command1_Click();
        QCOMPARE(l->entries().size(), 4);
        // The unreadable file adds nothing and does not replace the remembered good file.
        QCOMPARE(Services::settings().get(Default, u"TempBookmarkFile"_s), bookmarks);

        // Cancelled: nothing.
        m_env->modal->driver = [](QDialog *d) { d->close(); };
        prompts()->expect(u"Vill du använda"_s, Answer::No);
        l->Command1_Click();
        QCOMPARE(l->entries().size(), 4);
    }

    void netscape()
    {
        const QString bookmarks = m_env->writeFile(u"bookmark.htm"_s, Bookmarks);
        OwnLinkList *l = list();
        // Nothing in the registry here: the user is asked to find the file.
        prompts()->expect(u"Orbelune har ej lyckats hitta Netscapes fil 'bookmark.htm' med sparade adresser!"_s,
                          Answer::OK, u"Kan ej hitta Netscapes fil med sparade adresser"_s);
        // The queued path is what the file dialog will return when the dialog asks the user to
        // find the file.
        m_env->dialogs->openResults << bookmarks;
        l->NetscapeButt->click();
        QCOMPARE(m_env->dialogs->requests.last().title,
                 u"Bokmärken från webläsare, fil bookmark.htm eller globhist.htm:"_s);
        QCOMPARE(m_env->dialogs->requests.last().filter,
                 u"Alla (*.htm)|*.htm|favorite (favorite.htm)|favorite.htm|bookmark (bookmark.htm)|bookmark.htm"_s);
        // The chosen file is remembered at once, but its links are only read on the next click.
        QCOMPARE(Services::settings().get(Default, u"NetscapeBookmarkFile"_s), bookmarks);
        QVERIFY(l->entries().isEmpty());   // read at the next click
        QVERIFY(l->NetscapeButt->isEnabled());

        l->NetscapeButt_Click();
        QCOMPARE(l->entries().size(), 2);
        // Once the links are read the button is disabled, so they cannot be added twice.
        QVERIFY(!l->NetscapeButt->isEnabled());

        // A stored file that is gone: told, and the user chooses again.
        Services::settings().set(Default, u"NetscapeBookmarkFile"_s, m_env->file(u"borta.htm"_s));
        l = reopened();
        prompts()->expect(u"Filen "_s + m_env->file(u"borta.htm"_s) + u" saknas!"_s, Answer::OK, u"Fil saknas"_s);
        // A nullopt result cancels the file dialog.
        m_env->dialogs->openResults << std::nullopt;
        l->NetscapeButt_Click();
        // The file dialog opens on the remembered missing path, and cancelling it clears the
        // setting.
        QCOMPARE(m_env->dialogs->requests.last().fileName, m_env->file(u"borta.htm"_s));
        QCOMPARE(Services::settings().get(Default, u"NetscapeBookmarkFile"_s), QString());
        QVERIFY(l->entries().isEmpty());
    }

    void netscapeFromTheRegistry()
    {
        const QString bookmarks = m_env->writeFile(u"bookmark.htm"_s, Bookmarks);
        auto reg = std::make_unique<FakeRegistry>();
        // A registry value under this key and value name points at the bookmark file, so no prompt
        // or file dialog is needed.
        reg->values.insert(u"Software\\Netscape\\Netscape Navigator\\Bookmark List|File Location"_s, bookmarks);
        Services::setRegistry(std::move(reg));
        list()->NetscapeButt_Click();
        QCOMPARE(list()->entries().size(), 2);
        QCOMPARE(Services::settings().get(Default, u"NetscapeBookmarkFile"_s), bookmarks);
    }

    void explorer()
    {
        OwnLinkList *l = list();
        prompts()->expect(u"Orbelune har ej lyckats hitta Internet Explorers fil med sparade adresser!"_s, Answer::OK,
                          u"Kan ej hitta Internet Explorers fil med sparade adresser"_s);
        // The file need not exist; choosing it only stores its path.
        m_env->dialogs->openResults << u"/valfri/fil.htm"_s;
        l->IexploreButt->click();
        QCOMPARE(Services::settings().get(Default, u"IExplorerBookmarkFile"_s), u"/valfri/fil.htm"_s);
        // The button is disabled even though no entries were read.
        QVERIFY(!l->IexploreButt->isEnabled());
        QVERIFY(l->entries().isEmpty());

        // With a stored file the typed addresses are not looked for.
        l = reopened();
        // With a stored file the handler shows no prompt and still disables the button; cleanup
        // would fail on any unexpected prompt.
        l->IexploreButt_Click();
        QVERIFY(!l->IexploreButt->isEnabled());
    }

    void explorerTypedAddresses()
    {
        auto reg = std::make_unique<FakeRegistry>();
        const QString key = u"software\\microsoft\\Internet Explorer\\TypedURLs|"_s;
        reg->values.insert(key + u"url1"_s, u"http://ett.se/"_s);
        // url2 is missing yet url3 is still read, so a gap in the numbering does not end the scan;
        // each address also serves as its description.
        reg->values.insert(key + u"url3"_s, u"http://tre.se/"_s);
        Services::setRegistry(std::move(reg));
        list()->IexploreButt_Click();
        QCOMPARE(list()->entries(), (QList<Entry>{{u"http://ett.se/"_s, u"http://ett.se/"_s, OwnLinks::Explorer},
                                                   {u"http://tre.se/"_s, u"http://tre.se/"_s, OwnLinks::Explorer}}));
    }

    void sortingAndClicking()
    {
        // Descriptions and addresses are in opposite order, so each sort puts a different line
        // first.
        m_env->writeFile(u"app/urls.ini"_s, "b.htm=A\r\na.htm=B\r\n");
        OwnLinkList *l = list();
        l->LoadUrlList();
        // Column 1 sorts by address and column 0 by description.
        l->ListView1_ColumnClick(1);
        QCOMPARE(l->entries().first().address, u"a.htm"_s);
        l->ListView1_ColumnClick(0);
        QCOMPARE(l->entries().first().description, u"A"_s);

        QSignalSpy clicked(l, &OwnLinkList::entryClicked);
        // After sorting by description, row 1 is "B" with address "a.htm".
        QTreeWidgetItem *item = l->ListView1->topLevelItem(1);
        // Emitting itemClicked directly runs the connected slot without needing mouse geometry;
        // entryClicked carries the description, then the address.
        Q_EMIT l->ListView1->itemClicked(item, 0);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.first(), (QList<QVariant>{u"B"_s, u"a.htm"_s}));
    }
};

QTEST_MAIN(TstOwnLinks)
#include "tst_OwnLinks.moc"
