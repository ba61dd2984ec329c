/*
 * Tests the other pages of the GlobSetup dialog: the footer logo copy into sys, the browse
 * buttons, the working folder and its checks, the favourite folder slots, the character table and
 * desktop settings buttons, and the help buttons. Each case builds a TestEnv whose fakes stand in
 * for message prompts, file dialogs, modal dialogs and the program launcher. The case queues the
 * prompts it expects with their answers, clicks a button of GlobSetup::instance(), and checks
 * env.prompts->allUsed(), the files on disk and the Default settings group. DesktopOverride and
 * qScopeGuard put back the environment a case changes.
 */
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QScopeGuard>
#include <QTreeWidget>

#include "core/base/AppState.h"
#include "core/base/Preferences.h"
#include "core/pickers/FolderBrowser.h"
#include "core/settings/GlobSetup.h"
#include "core/help/HelpViewer.h"
#include "core/pickers/Pickers.h"
#include "documents/Documents.h"
#include "core/base/PlainTextEditor.h"
#include "platform/AppPaths.h"
#include "support/TestEnv.h"

namespace {

// Settings group that every check in this file reads and writes.
const QString Def = QStringLiteral("Default");

SettingsStore &store()
{
    return Services::settings();
}

// Whole contents of the file, or an empty array when it cannot be opened, so a missing file
// compares as empty.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// First tree item whose caption matches exactly at any depth, or null when none does, because
// QList::value returns a default for a missing index.
QTreeWidgetItem *node(GlobSetup *d, const QString &caption)
{
    const QList<QTreeWidgetItem *> found = d->TreeView1->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    return found.value(0);
}

// While it lives, the running desktop is the given one.
class DesktopOverride {
public:
    // Saves the variable as it was (null when unset) before setting the new desktop.
    explicit DesktopOverride(const QByteArray &desktop) : m_desktop(qgetenv("XDG_CURRENT_DESKTOP"))
    {
        qputenv("XDG_CURRENT_DESKTOP", desktop);
    }
    ~DesktopOverride()
    {
        // A variable that was unset is unset again, not set to an empty value.
        if (m_desktop.isNull())
            qunsetenv("XDG_CURRENT_DESKTOP");
        else
            qputenv("XDG_CURRENT_DESKTOP", m_desktop);
    }

private:
    QByteArray m_desktop;
};

} // namespace

class tst_GlobSetupPages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // After each case, unloads the dialog, closes any help window a help button left open, and
    // processes deferred deletions.
    void cleanup()
    {
        GlobSetup::unload();
        if (HelpViewer *v = HelpViewer::existing())
            v->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // ---- logo copy ----

    void logoCopy_data()
    {
        QTest::addColumn<QString>("where");      // where the logo lies
        QTest::addColumn<QString>("inSys");      // what sys/logo.gif holds before, "-" for nothing
        QTest::addColumn<int>("answer");         // answer to the replace question, 0 for none asked
        QTest::addColumn<QString>("afterwards"); // what sys/logo.gif holds afterwards, "-" for nothing
        // A logo outside sys is copied to sys/logo.gif without a question when nothing is there,
        // or when identical bytes are already there.
        QTest::newRow("elsewhere, new name") << "elsewhere" << "-" << 0 << "ANVÄNDARENS";
        QTest::newRow("elsewhere, same bytes already there") << "elsewhere" << "ANVÄNDARENS" << 0 << "ANVÄNDARENS";
        // A different file of the same name in sys brings up the replace question: No keeps it and
        // Yes overwrites it.
        QTest::newRow("program file of that name, kept") << "elsewhere" << "PROGRAMMETS" << int(Answer::No)
                                                         << "PROGRAMMETS";
        QTest::newRow("program file of that name, replaced") << "elsewhere" << "PROGRAMMETS" << int(Answer::Yes)
                                                             << "ANVÄNDARENS";
        // A logo already in sys, reached directly or through a symbolic link, is left as it is and
        // raises no question.
        QTest::newRow("in sys already") << "sys" << "PROGRAMMETS" << 0 << "PROGRAMMETS";
        QTest::newRow("link into sys") << "link" << "PROGRAMMETS" << 0 << "PROGRAMMETS";
        // A logo path that does not exist leaves sys without a logo.gif.
        QTest::newRow("missing logo file") << "missing" << "-" << 0 << "-";
    }

    // Prepares sys/logo.gif and the logo path for the row, queues the replace question when the
    // row answers one, and clicks Command18. It then checks the file in sys and the stored
    // SidfotLogo.
    void logoCopy()
    {
        QFETCH(QString, where);
        QFETCH(QString, inSys);
        QFETCH(int, answer);
        QFETCH(QString, afterwards);
        TestEnv env;
        const QString sysLogo = AppPaths::path(QStringLiteral("sys/logo.gif"));
        QDir().mkpath(AppPaths::path(QStringLiteral("sys")));
        if (inSys != QLatin1String("-")) {
            QFile f(sysLogo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The file holds the row's text, so the final compare shows whose file ended up in
            // sys.
            f.write(inSys.toUtf8());
        }
        QString logo;
        if (where == QLatin1String("elsewhere")) {
            logo = env.writeFile(QStringLiteral("mina bilder/logo.gif"), QStringLiteral("ANVÄNDARENS").toUtf8());
        } else if (where == QLatin1String("sys")) {
            logo = sysLogo;
        } else if (where == QLatin1String("link")) {
            QDir().mkpath(env.file(QStringLiteral("länkar")));
            logo = env.file(QStringLiteral("länkar/logo.gif"));
            // The link points at sys/logo.gif itself, so a copy through it would copy the file
            // onto itself.
            QVERIFY(QFile::link(sysLogo, logo));
        } else {
            logo = env.file(QStringLiteral("finns-inte/logo.gif"));
        }
        // An answer of 0 means no question is expected; any prompt that is queued but never shown
        // makes allUsed fail.
        if (answer)
            env.prompts->expect(QStringLiteral("\"logo.gif\""), answer, QStringLiteral("Filen finns redan"));
        GlobSetup *d = GlobSetup::instance();
        d->SidfotLogo->setText(logo);
        d->Command18->click();
        QVERIFY(env.prompts->allUsed());
        if (answer)
            QCOMPARE(env.prompts->shown.value(0).defaultButton, int(Answer::No));
        if (afterwards == QLatin1String("-"))
            QVERIFY(!QFile::exists(sysLogo));
        else
            QCOMPARE(QString::fromUtf8(readAll(sysLogo)), afterwards);
        // The path is kept as entered, not the copy's.
        QCOMPARE(store().get(Def, QStringLiteral("SidfotLogo")), logo);
    }

    // The first queued open result, nullopt, acts as a cancelled dialog and leaves the field
    // unchanged; the second result replaces the field.
    void logoBrowse()
    {
        TestEnv env;
        GlobSetup *d = GlobSetup::instance();
        d->SidfotLogo->setText(QStringLiteral("/gammal/logo.gif"));
        env.dialogs->openResults << std::nullopt << QStringLiteral("/ny/logo.jpg");
        d->OpenLogo->click();
        QCOMPARE(d->SidfotLogo->text(), QStringLiteral("/gammal/logo.gif"));
        d->OpenLogo->click();
        QCOMPARE(d->SidfotLogo->text(), QStringLiteral("/ny/logo.jpg"));
        // Title and filter are checked on the first request, the cancelled one.
        QCOMPARE(env.dialogs->requests.value(0).title, QStringLiteral("Välj bild för logotype:"));
        QCOMPARE(env.dialogs->requests.value(0).filter, QStringLiteral("Gif Jpg|*.gif;*.jpg"));
    }

    void programBrowseButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("key");
        // Each row names a browse button, the dialog title it must use and the settings key its
        // path is stored under.
        QTest::newRow("Netscape") << "Command4" << "Sök och markera Netscape.exe:" << "PathNS";
        QTest::newRow("Internet Explorer") << "Command33" << "Sök och markera iexplore.exe:" << "PathIE";
        QTest::newRow("picture editor") << "Command5" << "Välj bildredigerings-program:" << "PhotoEdit";
    }

    // Each browse button fills its own line edit, and OK then stores that path under the row's key
    // and closes the dialog.
    void programBrowseButtons()
    {
        QFETCH(QString, button);
        QFETCH(QString, title);
        QFETCH(QString, key);
        TestEnv env;
        store().set(Def, QStringLiteral("SkipPathNS"), QStringLiteral("Yes"));
        GlobSetup *d = GlobSetup::instance();
        // An existing working folder, because OK refuses one that cannot take a page.
        d->StandKat->setText(env.root());
        env.dialogs->openResults << QStringLiteral("/usr/bin/program");
        // Picks the button and its line edit by the row's button name.
        QPushButton *b = button == QLatin1String("Command4") ? d->Command4 : button == QLatin1String("Command33") ? d->Command33 : d->Command5;
        QLineEdit *target = button == QLatin1String("Command4") ? d->PathNS : button == QLatin1String("Command33") ? d->PathIE : d->PhotoEdit;
        QCOMPARE(b->text(), QStringLiteral("Bläddra..."));
        b->click();
        QCOMPARE(target->text(), QStringLiteral("/usr/bin/program"));
        QCOMPARE(env.dialogs->requests.value(0).title, title);
        // Programs carry no ".exe" here: every file can be picked.
        QVERIFY(env.dialogs->requests.value(0).filter.endsWith(QStringLiteral("|*")));
        // The pick is the user's change of its page: OK stores it, as the
        // page's own "Verkställ" would.
        d->Command2->click();
        QVERIFY(env.prompts->allUsed());
        // OK closed the dialog.
        QVERIFY(!GlobSetup::isLoaded());
        QCOMPARE(store().get(Def, key), QStringLiteral("/usr/bin/program"));
    }

    // ---- working folder ----

    void workingFolderPage()
    {
        // Opening page 11 moves the folder list to the field's folder and writes the list's
        // spelling back. A missing folder leaves the list where it was. Command9 applies, creates
        // the folder and stores it.
        TestEnv env;
        const QString folder = FolderBrowser::cleanFolder(env.file(QStringLiteral("arbete")));
        QDir().mkpath(folder + QStringLiteral("/under"));
        GlobSetup *d = GlobSetup::instance();
        // The trailing slash is dropped, as the next compare shows.
        d->StandKat->setText(folder + QStringLiteral("/"));
        d->TreeView1_NodeClick(node(d, QStringLiteral("Standard arbetskatalog")));
        QCOMPARE(d->frontBox(), 11);
        QCOMPARE(d->Dir1->folder(), folder);
        QCOMPARE(d->StandKat->text(), folder);   // as the list gives it
        // The folder list writes the field.
        QVERIFY(d->Dir1->setFolder(folder + QStringLiteral("/under")));
        QCOMPARE(d->StandKat->text(), folder + QStringLiteral("/under"));
        // A folder that is missing leaves the list where it is.
        d->StandKat->setText(folder + QStringLiteral("/saknas"));
        d->TreeView1_NodeClick(node(d, QStringLiteral("Standard arbetskatalog")));
        QCOMPARE(d->Dir1->folder(), folder + QStringLiteral("/under"));
        // Apply makes the folder and tells when it takes effect.
        env.prompts->expect(QStringLiteral("förändras ej förrän"), Answer::OK, QStringLiteral("Viktigt"));
        d->Command9->click();
        // Apply created the missing folder.
        QVERIFY(QFileInfo(folder + QStringLiteral("/saknas")).isDir());
        QCOMPARE(store().get(Def, QStringLiteral("StandKat")), folder + QStringLiteral("/saknas"));
    }

    // A working folder no new page could be saved in is refused and told,
    // by "Verkställ" and by OK, which keeps the dialog open on the page; a
    // folder that can be made is made.
    void workingFolderThatTakesNoPageIsRefused_data()
    {
        QTest::addColumn<QString>("folder");   // "ROOT" stands for the test's own folder
        QTest::addColumn<QString>("message");  // empty: taken
        // A path that runs through a regular file cannot be created.
        QTest::newRow("below a file") << "ROOT/fil.txt/arbete" << "kunde inte skapas";
        QTest::newRow("a file") << "ROOT/fil.txt" << "kunde inte skapas";
        // No one, root included, can save a file there.
        QTest::newRow("a folder that takes no file") << "/proc" << "Det går inte att spara filer i standard "
                                                                    "arbetskatalog /proc (";
        // Two missing levels are created in one apply and accepted.
        QTest::newRow("two new levels") << "ROOT/nya/sidor" << "";
    }
    // Each row runs twice: first with Command9 on page 11, then with OK from page 7. Each pass has
    // its own TestEnv and dialog.
    void workingFolderThatTakesNoPageIsRefused()
    {
        QFETCH(QString, folder);
        QFETCH(QString, message);
        for (const bool ok : {false, true}) {
            TestEnv env;
            env.writeFile(QStringLiteral("fil.txt"), "text");
            const QString path = QString(folder).replace(QStringLiteral("ROOT"), env.root());
            GlobSetup *d = GlobSetup::instance();
            // The stored working folder before typing, used to show that a refused folder changes
            // nothing.
            const QString before = Prefs::StandKat.get();
            // OK brings a refused page to the front.
            d->showBox(ok ? 7 : 11);
            // Select-all followed by key clicks leaves exactly the path in the field, entered as a
            // user edit.
            d->StandKat->setFocus();
            d->StandKat->selectAll();
            QTest::keyClicks(d->StandKat, path);
            if (message.isEmpty())
                env.prompts->expect(QStringLiteral("förändras ej förrän"), Answer::OK, QStringLiteral("Viktigt"));
            else
                env.prompts->expect(message, Answer::OK, QStringLiteral("Fel arbetskatalog"));
            if (ok)
                d->Command2->click();
            else
                d->Command9->click();
            QVERIFY(env.prompts->allUsed());
            if (message.isEmpty()) {
                QVERIFY(QFileInfo(path).isDir());
                QCOMPARE(store().get(Def, QStringLiteral("StandKat")), path);
                // Apply keeps the dialog open, while OK with an accepted folder closes it.
                QCOMPARE(GlobSetup::isLoaded(), !ok);
            } else {
                QCOMPARE(env.prompts->shown.value(0).icon, MsgIcon::Exclamation);
                QCOMPARE(Prefs::StandKat.get(), before);
                QVERIFY(GlobSetup::isLoaded());
                // Either way, a refusal ends on the working folder page with the typed path still
                // in the field.
                QCOMPARE(d->frontBox(), 11);
                QCOMPARE(d->StandKat->text(), path);
            }
            // Unloaded inside the loop, so the OK pass does not reuse the apply pass's dialog.
            GlobSetup::unload();
        }
    }

    // A working folder typed without its way is taken from the home folder,
    // never from the folder the program stands in (its installation
    // folder), and is shown and kept whole; one that cannot be made there
    // is refused as any other.
    void relativeWorkingFolderIsTakenFromHome_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("folder");   // under the home folder
        QTest::addColumn<bool>("taken");
        QTest::newRow("a name") << "relsidor" << "relsidor" << true;
        QTest::newRow("two new levels") << "webb/sidor" << "webb/sidor" << true;
        // Dots and the closing slash are resolved: ./webb/../relsidor/ ends as relsidor under
        // home.
        QTest::newRow("dots and a closing slash") << "./webb/../relsidor/" << "relsidor" << true;
        // A leading ~/ counts as the home folder.
        QTest::newRow("the shell's home sign") << "~/relsidor" << "relsidor" << true;
        QTest::newRow("an existing folder") << "finns" << "finns" << true;
        // A path through a file is refused, and the message names the whole path under home.
        QTest::newRow("below a file") << "fil.txt/sidor" << "fil.txt/sidor" << false;
    }
    // Points HOME at a test folder and the current folder at the installation folder, types the
    // row's folder on page 11, and applies.
    void relativeWorkingFolderIsTakenFromHome()
    {
        QFETCH(QString, typed);
        QFETCH(QString, folder);
        QFETCH(bool, taken);
        TestEnv env;
        const QString home = FolderBrowser::cleanFolder(env.file(QStringLiteral("hem")));
        QVERIFY(QDir().mkpath(home + QStringLiteral("/finns")));
        env.writeFile(QStringLiteral("hem/fil.txt"), "text");
        const QByteArray oldHome = qgetenv("HOME");
        const QString oldCurrent = QDir::currentPath();
        qputenv("HOME", QFile::encodeName(home));
        // The program stands in its installation folder while it runs.
        QVERIFY(QDir::setCurrent(env.appPath()));
        // Puts HOME and the current folder back on every exit, including the early return of a
        // failed QVERIFY.
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", oldHome);
            QDir::setCurrent(oldCurrent);
        });
        // The expected full path, for example home/relsidor for the dotted row.
        const QString whole = home + QLatin1Char('/') + folder;
        const QString before = Prefs::StandKat.get();
        GlobSetup *d = GlobSetup::instance();
        d->showBox(11);
        d->StandKat->setFocus();
        d->StandKat->selectAll();
        QTest::keyClicks(d->StandKat, typed);
        if (taken)
            env.prompts->expect(QStringLiteral("förändras ej förrän"), Answer::OK, QStringLiteral("Viktigt"));
        else
            env.prompts->expect(QStringLiteral("Standard arbetskatalog ") + whole + QStringLiteral(" kunde inte skapas."),
                                Answer::OK, QStringLiteral("Fel arbetskatalog"));
        d->Command9->click();
        QVERIFY(env.prompts->allUsed());
        // Shown whole either way, so the user sees where it was looked for.
        QCOMPARE(d->StandKat->text(), whole);
        if (taken) {
            QVERIFY(QFileInfo(whole).isDir());
            QCOMPARE(store().get(Def, QStringLiteral("StandKat")), whole);
        } else {
            QCOMPARE(Prefs::StandKat.get(), before);
        }
        // Nothing is made in the installation folder.
        for (const char *name : {"relsidor", "webb", "~", "fil.txt", "finns"})
            QVERIFY2(!QFileInfo::exists(env.appPath() + QLatin1Char('/') + QLatin1String(name)), name);
        GlobSetup::unload();
    }

    // ---- favourite folders ----

    void favouriteSave()
    {
        TestEnv env;
        const QString a = FolderBrowser::cleanFolder(env.file(QStringLiteral("webb")));
        const QString upper = FolderBrowser::cleanFolder(env.file(QStringLiteral("Webb")));
        const QString b = FolderBrowser::cleanFolder(env.file(QStringLiteral("bilder")));
        QDir().mkpath(a);
        QDir().mkpath(upper);
        QDir().mkpath(b);
        GlobSetup *d = GlobSetup::instance();
        QVERIFY(d->Dir2->setFolder(a));
        d->FavNum->setValue(3);

        // A new favourite.
        env.prompts->expectInput(QStringLiteral("nå till katalogen ") + a + QLatin1Char(':'), QStringLiteral("Mina sidor"));
        d->FavButt->click();
        QVERIFY(env.prompts->allUsed());
        // Stored as name, comma, folder, and the status label shows the same text.
        QCOMPARE(store().get(Def, QStringLiteral("FavoriteDir2")), QStringLiteral("Mina sidor,") + a);
        QCOMPARE(d->Statbar->text(), QStringLiteral("Mina sidor,") + a);

        // The same folder again, however spelled, into any slot: refused.
        for (int slot : {3, 4}) {
            d->FavNum->setValue(slot);
            env.prompts->expect(QStringLiteral("\"Mina sidor,") + a + QLatin1Char('"'), Answer::OK,
                                QStringLiteral("Favoritkatalog finns redan sparad"));
            d->FavButt->click();
            QVERIFY(env.prompts->allUsed());
        }
        // A symbolic link to the saved folder counts as that folder and gets a different refusal.
        const QString link = env.file(QStringLiteral("genväg"));
        QVERIFY(QFile::link(a, link));
        QVERIFY(d->Dir2->setFolder(link));
        env.prompts->expect(QStringLiteral("Välj en annan katalog"), Answer::OK);
        d->FavButt->click();
        QVERIFY(env.prompts->allUsed());
        // Slot 4 (FavoriteDir3), the slot tried last, is still unset.
        QVERIFY(!store().contains(Def, QStringLiteral("FavoriteDir3")));

        // Letter case makes another folder.
        QVERIFY(d->Dir2->setFolder(upper));
        d->FavNum->setValue(5);
        env.prompts->expectInput(QStringLiteral("katalogen ") + upper, QStringLiteral("Stora"));
        d->FavButt->click();
        QCOMPARE(store().get(Def, QStringLiteral("FavoriteDir4")), QStringLiteral("Stora,") + upper);

        // An occupied slot warns and is overwritten when a name is given.
        QVERIFY(d->Dir2->setFolder(b));
        // Slot 3 already holds Mina sidor, so the warning comes first and the name question
        // follows.
        d->FavNum->setValue(3);
        env.prompts->expect(QStringLiteral("Du har redan sparat en favoritkatalog på plats nummer: 3"), Answer::OK,
                            QStringLiteral("Varning"));
        env.prompts->expectInput(QStringLiteral("katalogen ") + b, QStringLiteral("Bilder"));
        d->FavButt->click();
        QVERIFY(env.prompts->allUsed());
        QCOMPARE(store().get(Def, QStringLiteral("FavoriteDir2")), QStringLiteral("Bilder,") + b);
    }

    // A name containing a comma is refused, because the stored value is split at the comma between
    // name and folder; an empty answer saves nothing.
    void favouriteNameCannotHoldAComma()
    {
        TestEnv env;
        const QString a = FolderBrowser::cleanFolder(env.file(QStringLiteral("webb")));
        QDir().mkpath(a);
        GlobSetup *d = GlobSetup::instance();
        QVERIFY(d->Dir2->setFolder(a));
        env.prompts->expectInput(QStringLiteral("katalogen"), QStringLiteral("Sidor, gamla"));
        env.prompts->expect(QStringLiteral("får inte innehålla kommatecken"), Answer::OK, QStringLiteral("Ogiltigt namn"));
        d->FavButt->click();
        QVERIFY(env.prompts->allUsed());
        QVERIFY(!store().contains(Def, QStringLiteral("FavoriteDir0")));
        // Cancel (an empty answer) saves nothing either.
        env.prompts->expectInput(QStringLiteral("katalogen"), QString());
        d->FavButt->click();
        QVERIFY(!store().contains(Def, QStringLiteral("FavoriteDir0")));
        // Exactly one message was shown over both attempts: the comma refusal.
        QVERIFY(env.prompts->shown.size() == 1);
    }

    void favouriteDelete_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("key");
        // The first and last slot map to FavoriteDir0 and FavoriteDir49.
        QTest::newRow("first") << 1 << "FavoriteDir0";
        QTest::newRow("last") << 50 << "FavoriteDir49";
    }

    // Command27 empties the current slot, leaves the other slots alone and reports the slot number
    // in the status label.
    void favouriteDelete()
    {
        QFETCH(int, slot);
        QFETCH(QString, key);
        TestEnv env;
        store().set(Def, key, QStringLiteral("Hem,/home"));
        store().set(Def, QStringLiteral("FavoriteDir7"), QStringLiteral("Kvar,/tmp"));
        GlobSetup *d = GlobSetup::instance();
        d->FavNum->setValue(slot);
        QCOMPARE(d->Statbar->text(), QStringLiteral("Hem,/home"));
        d->Command27->click();
        // An engaged but empty optional: the key stays, with an empty value.
        QCOMPARE(store().value(Def, key), std::optional<QString>(QString()));
        QCOMPARE(store().get(Def, QStringLiteral("FavoriteDir7")), QStringLiteral("Kvar,/tmp"));
        QCOMPARE(d->Statbar->text(), QStringLiteral("Raderat sparad favoritkatalog på plats ") + QString::number(slot));
    }

    // Opening the favourites page (box 13) shows the stored text of the current slot; a slot with
    // nothing stored shows an empty label.
    void favouritePageShowsTheSlot()
    {
        TestEnv env;
        GlobSetup *d = GlobSetup::instance();
        store().set(Def, QStringLiteral("FavoriteDir0"), QStringLiteral("Hem,/home"));
        d->TreeView1_NodeClick(node(d, QStringLiteral("Egna favoritkataloger")));
        QCOMPARE(d->frontBox(), 13);
        QCOMPARE(d->Statbar->text(), QStringLiteral("Hem,/home"));
        // Slot 2 maps to FavoriteDir1, which was never set.
        d->FavNum->setValue(2);
        QVERIFY(d->Statbar->text().isEmpty());
    }

    // ---- stand-ins for Windows programs ----

    void characterTables()
    {
        // Command40 opens the character table through the launcher. Command41, whose table is
        // missing, reports it and opens nothing. When the launcher fails, the built-in plain-text
        // editor is shown modally on the file.
        TestEnv env;
        const QString tkn = AppPaths::path(QStringLiteral("sys/konvert_tkn.dat"));
        const QString num = AppPaths::path(QStringLiteral("sys/konvert_num.dat"));
        // Removing the numeric table makes Command41 find it missing.
        QFile::remove(num);
        QDir().mkpath(AppPaths::path(QStringLiteral("sys")));
        {
            QFile f(tkn);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("å,&aring;\r\n");
        }
        GlobSetup *d = GlobSetup::instance();
        QCOMPARE(d->Command40->toolTip(), QStringLiteral("Öppna teckentabell för redigering..."));
        d->Command40->click();
        QCOMPARE(env.launcher->opened, QList<QUrl>({QUrl::fromLocalFile(tkn)}));
        env.prompts->expect(QStringLiteral("Filen ") + num + QStringLiteral(" med teckentabellen för konvertering saknas!"),
                            Answer::OK, QStringLiteral("Fil saknas"));
        d->Command41->click();
        QVERIFY(env.prompts->allUsed());
        QCOMPARE(env.launcher->opened.size(), 1);

        // No program of the desktop for it: the own plain-text editor, never a document window.
        env.launcher->openResult = false;
        QString edited;
        // Records the path of the editor dialog and rejects it, so the modal call returns.
        env.modal->driver = [&](QDialog *dialog) {
            if (auto *ed = qobject_cast<PlainTextEditor *>(dialog))
                edited = ed->path();
            dialog->reject();
        };
        d->Command40->click();
        env.launcher->endOpens();
        env.modal->driver = nullptr;
        QCOMPARE(edited, tkn);
        // No document window became active.
        QVERIFY(!ActiveDocument());
    }

    void desktopSettingsButtons_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QByteArray>("desktop");
        QTest::addColumn<QString>("mouseProgram");   // empty: the buttons are off
        QTest::addColumn<QStringList>("mouseArguments");
        // GNOME's own program is started with the mouse page as its argument.
        QTest::newRow("GNOME") << QStringList{"gnome-control-center"} << QByteArray("GNOME") << "gnome-control-center"
                               << QStringList{"mouse"};
        // With both programs installed, the program of the running desktop is chosen.
        QTest::newRow("KDE first on KDE") << QStringList{"gnome-control-center", "systemsettings"}
                                          << QByteArray("KDE") << "systemsettings" << QStringList{"kcm_mouse"};
        // Xfce's separate mouse program is started with no arguments.
        QTest::newRow("Xfce panel program") << QStringList{"xfce4-settings-manager", "xfce4-mouse-settings"}
                                            << QByteArray("XFCE") << "xfce4-mouse-settings" << QStringList{};
        // A program of another desktop is used when it is the only one installed.
        QTest::newRow("another desktop's program") << QStringList{"cinnamon-settings"} << QByteArray("LXDE")
                                                   << "cinnamon-settings" << QStringList{"mouse"};
        // With no program installed, all five buttons are disabled.
        QTest::newRow("none installed") << QStringList{} << QByteArray("GNOME") << "" << QStringList{};
    }

    // Installs the row's fake programs and sets the desktop, then checks the state and tooltips of
    // the five buttons and what the mouse button starts.
    void desktopSettingsButtons()
    {
        QFETCH(QStringList, installed);
        QFETCH(QByteArray, desktop);
        QFETCH(QString, mouseProgram);
        QFETCH(QStringList, mouseArguments);
        TestEnv env;
        for (const QString &p : installed)
            env.launcher->install(p);
        DesktopOverride running(desktop);
        GlobSetup *d = GlobSetup::instance();
        const QList<QPushButton *> buttons{d->Command42, d->Command43, d->Command44, d->Command45, d->Command46};
        for (QPushButton *b : buttons) {
            QCOMPARE(b->isEnabled(), !mouseProgram.isEmpty());
            QVERIFY(!b->toolTip().isEmpty());
        }
        if (mouseProgram.isEmpty()) {
            QVERIFY(d->Command45->toolTip().contains(QStringLiteral("inget inställningsprogram")));
            // Even reached some other way, the button says why it does nothing.
            env.prompts->expect(QStringLiteral("inget inställningsprogram"), Answer::OK);
            d->Command45_Click();
            QVERIFY(env.prompts->allUsed());
            QVERIFY(env.launcher->calls.isEmpty());
            return;
        }
        d->Command45->click();
        QCOMPARE(env.launcher->calls.size(), 1);
        // The launcher receives the installed program's path from the fake's installed map.
        QCOMPARE(env.launcher->calls[0].program, env.launcher->installed.value(mouseProgram));
        QCOMPARE(env.launcher->calls[0].arguments, mouseArguments);
        // The program is started without waiting for it to end.
        QVERIFY(!env.launcher->calls[0].waited);
        // A program that will not start is told.
        env.launcher->startResult = false;
        env.prompts->expect(QStringLiteral("kunde inte startas"), Answer::OK);
        d->Command46->click();
        QVERIFY(env.prompts->allUsed());
    }

    // ---- help buttons ----

    void helpButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("helpFile");
        QTest::newRow("Autokod") << "Command39" << "hjälp/orbelune.hlp";
        QTest::newRow("anteckningar") << "Command28" << "hjälp/orbelune.hlp";
        QTest::newRow("nytt dokument") << "Command19" << "hjälp/orbelune.hlp";
        QTest::newRow("syntaxhjälp") << "HlpSyntax" << "hjälp/orbelune.hlp";
        QTest::newRow("brutna länkar") << "HlpLinks" << "hjälp/orbelune.hlp";
        QTest::newRow("fler tips") << "Command25" << "hjälp/orbelune.hlp";
        // Only the assistant button uses assist.hlp; the others share orbelune.hlp.
        QTest::newRow("assistenten") << "Command6" << "hjälp/assist.hlp";
    }

    // Every prompt is answered OK, so a missing help file cannot stall the case. It passes when
    // the help window shows the expected file, or when the last prompt's text starts with that
    // file's path.
    void helpButtons()
    {
        QFETCH(QString, button);
        QFETCH(QString, helpFile);
        TestEnv env;
        env.prompts->answerAllWith(Answer::OK);
        GlobSetup *d = GlobSetup::instance();
        const QHash<QString, QPushButton *> buttons{{"Command39", d->Command39}, {"Command28", d->Command28},
                                                    {"Command19", d->Command19}, {"HlpSyntax", d->HlpSyntax},
                                                    {"HlpLinks", d->HlpLinks},   {"Command25", d->Command25},
                                                    {"Command6", d->Command6}};
        QPushButton *b = buttons.value(button);
        QVERIFY(b);
        b->click();
        const QString expected = AppPaths::path(helpFile);
        // Either the help window opened that file, or its absence was told.
        if (HelpViewer *v = HelpViewer::existing(); v && v->isVisible()) {
            QCOMPARE(v->helpFile(), expected);
        } else {
            QVERIFY(!env.prompts->shown.isEmpty());
            QVERIFY(env.prompts->shown.last().text.startsWith(expected));
        }
    }
};

// Creates the application object and runs each private slot as a test function.
QTEST_MAIN(tst_GlobSetupPages)
#include "tst_GlobSetupPages.moc"
