/*
 * Tests the colour and look pages of the GlobSetup dialog. Presets and colour buttons only fill
 * the swatches, and the apply button Command21 is what writes them into the Default settings
 * group. The look buttons change the running main command bar at once and write no setting. Every
 * test case builds a TestEnv, whose modal driver answers the colour palette, and takes
 * GlobSetup::instance(). fillBar builds a known bar before a look case, and tabTools collects the
 * tools a look button is expected to change.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include "core/base/AppState.h"
#include "core/pickers/FolderBrowser.h"
#include "core/settings/GlobSetup.h"
#include "shell/MDIForm1.h"
#include "core/pickers/Pickers.h"
#include "platform/AppPaths.h"
#include "platform/CommandBar.h"
#include "support/TestEnv.h"

namespace {

// Settings group that every check in this file reads.
const QString Def = QStringLiteral("Default");

// Shorthand for the settings service whose Default group the apply button fills.
SettingsStore &store()
{
    return Services::settings();
}

// The main window's command bar: the look buttons act on this bar, and cleanupTestCase destroys
// the window that owns it.
CommandBar *mainBar()
{
    return MDIForm1::instance()->barMain;
}

// The tabbed band with its thirteen tabs of two tools each, and a toolbar
// beside it that the look page must leave alone.
void fillBar(int style, int position)
{
    CommandBar *bar = mainBar();
    // Clearing first leaves exactly one tabbed band and one toolbar, whatever an earlier case left
    // on the bar.
    bar->clear();
    CommandBand *tabs = bar->addBand(QStringLiteral("Flik-meny"), CommandBand::Kind::Tabbed);
    // Tab tool ids run 1 to 26 over the 13 tabs, and the outside tool takes 100, so no two ids are
    // equal.
    int id = 1;
    for (int i = 0; i < 13; ++i) {
        CommandBand *tab = tabs->addChildBand(QStringLiteral("Flik%1").arg(i));
        for (int t = 0; t < 2; ++t) {
            CommandTool *tool = tab->addTool(id, QStringLiteral("Verktyg%1").arg(id));
            ++id;
            // Every tool starts with the given style and caption position, so a case can tell
            // which tools a button changed.
            tool->setDisplayStyle(style);
            tool->setCaptionPosition(position);
        }
    }
    CommandBand *other = bar->addBand(QStringLiteral("Standard"), CommandBand::Kind::Toolbar);
    CommandTool *outside = other->addTool(100, QStringLiteral("Öppna"));
    outside->setDisplayStyle(style);
    outside->setCaptionPosition(position);
}

// Collects the tools of each child band of the tabbed band, 13 × 2 = 26 after fillBar; band() is
// used unchecked, so the tabbed band must exist.
QList<CommandTool *> tabTools()
{
    QList<CommandTool *> out;
    for (CommandBand *tab : mainBar()->band(QStringLiteral("Flik-meny"))->childBands())
        out << tab->tools();
    return out;
}

// Saves a solid 40×20 picture as BMP and returns whether saving worked; it gives the menu picture
// list one file that loads.
bool writeBmp(const QString &path, QColor color)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(color);
    return image.save(path, "BMP");
}

} // namespace

class tst_GlobSetupLook : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test function: it unloads both dialogs and processes pending deferred
    // deletions, so objects scheduled for deletion are gone before the next case.
    void cleanup()
    {
        GlobSetup::unload();
        Colorpalett::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The main window outlives the single cases and is destroyed once, after the last one.
    void cleanupTestCase() { MDIForm1::destroyInstance(); }

    // ---- colours ----

    void presetsGiveTheirColourTexts_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QStringList>("expected");   // key=value after apply
        // Standard sets every colour, including a fixed editor background.
        QTest::newRow("Standard") << "Standard"
                                  << QStringList{"UseColorTaggs=1", "ColorImg=8388736", "ColorLink=8388608",
                                                 "ColorTagg=32768", "ColorRem=255", "EditorBackColor=16777215",
                                                 "ColorText=4210752", "MaxKbColorText=50000"};
        // Orbelune expects EditorBackColor=123456, which is the value the test puts in the swatch
        // before clicking.
        QTest::newRow("Orbelune") << "Orbelune"
                                  << QStringList{"UseColorTaggs=1", "ColorImg=8388736", "ColorLink=8421376",
                                                 "ColorTagg=12582912", "ColorRem=192", "EditorBackColor=123456",
                                                 "ColorText=0", "MaxKbColorText=50000"};
    }

    // Clicks a preset, checks that nothing is stored, applies, and then compares the whole Default
    // group in list order against the row's key=value texts.
    void presetsGiveTheirColourTexts()
    {
        QFETCH(QString, preset);
        QFETCH(QStringList, expected);
        TestEnv env;
        GlobSetup *d = GlobSetup::instance();
        // Ticked first, so both rows expect UseColorTaggs=1 whatever the dialog loaded.
        d->UseColorTaggs->setChecked(true);
        d->EditBackCol->setBackColor(123456);   // "Orbelune" leaves the background as it is
        // Command1 carries the Standard preset and Command8 the Orbelune one; the caption check
        // catches a swapped button.
        QPushButton *button = preset == QLatin1String("Standard") ? d->Command1 : d->Command8;
        QCOMPARE(button->text(), preset);
        button->click();
        // A preset alone writes nothing.
        QVERIFY(store().list(Def).isEmpty());
        // Only this click fills the Default group.
        d->Command21->click();
        QStringList written;
        for (const auto &kv : store().list(Def))
            written << kv.first + QLatin1Char('=') + kv.second;
        QCOMPARE(written, expected);
    }

    void colourButtonsPickIntoTheirSwatch_data()
    {
        QTest::addColumn<int>("button");
        // One row for each index into the button–swatch pairs below.
        for (int i = 0; i < 6; ++i)
            QTest::newRow(QByteArray::number(i)) << i;
    }

    void colourButtonsPickIntoTheirSwatch()
    {
        QFETCH(int, button);
        TestEnv env;
        GlobSetup *d = GlobSetup::instance();
        // Each Ändra button paired with the swatch it must fill.
        const QList<QPair<QPushButton *, ColorSwatch *>> pairs{
            {d->CodeColor, d->ColorTagg}, {d->CommentColor, d->ColorRem}, {d->Command29, d->ColorImg},
            {d->Command30, d->ColorLink}, {d->Command32, d->ColorText},   {d->Command17, d->EditBackCol}};
        QPushButton *b = pairs[button].first;
        ColorSwatch *swatch = pairs[button].second;
        QCOMPARE(b->text(), QStringLiteral("Ändra"));
        QCOMPARE(b->toolTip(), QStringLiteral("Öppna färghanterare"));
        // A known start value, so a cancelled pick can be told apart from a reset.
        swatch->setBackColor(42);

        // Closed without a colour: the swatch stays.
        env.modal->driver = [](QDialog *dlg) { qobject_cast<Colorpalett *>(dlg)->Command2->click(); };
        b->click();
        QCOMPARE(swatch->backColor(), 42);

        // A colour picked: red in the low byte.
        env.modal->driver = [](QDialog *dlg) {
            auto *p = qobject_cast<Colorpalett *>(dlg);
            p->HtmlColor1->clickColor(QStringLiteral("336699"));
            p->Command2->click();
        };
        b->click();
        // Hex 336699 has red 0x33, green 0x66 and blue 0x99; kept with red in the low byte it
        // reads 0x996633.
        QCOMPARE(swatch->backColor(), 0x996633);
        // Picking only fills the swatch; nothing is stored before apply.
        QVERIFY(store().list(Def).isEmpty());
    }

    // With colouring unticked, apply still stores the swatch colours and the size limit.
    void unticking_colouring_applies_with_the_swatches()
    {
        TestEnv env;
        GlobSetup *d = GlobSetup::instance();
        QCOMPARE(d->UseColorTaggs->text(), QStringLiteral("Använd färgsättning:"));
        d->UseColorTaggs->setChecked(false);
        d->ColorTagg->setBackColor(32768);
        // Surrounding spaces and the leading zero go away on apply: " 080000 " is stored as 80000.
        d->MaxKb->setEditText(QStringLiteral(" 080000 "));
        d->Command21->click();
        QCOMPARE(store().get(Def, QStringLiteral("UseColorTaggs")), QStringLiteral("0"));
        QCOMPARE(store().get(Def, QStringLiteral("ColorTagg")), QStringLiteral("32768"));
        QCOMPARE(store().get(Def, QStringLiteral("MaxKbColorText")), QStringLiteral("80000"));
    }

    // ---- the command bar's look ----

    void lookButtonsChangeTheRunningBar_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("initStyle");
        QTest::addColumn<int>("initPosition");
        QTest::addColumn<bool>("initPosBox");
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("posBox");
        // Standard sets both values and disables the position group. The style buttons keep the
        // starting position (for example 2,3 becomes 1,3), and the position buttons keep the
        // starting style.
        QTest::newRow("Standard") << "Standard" << 1 << 1 << true << 3 << 4 << false;
        QTest::newRow("Både ikoner och texter") << "Både ikoner och texter" << 1 << 1 << false << 3 << 1 << true;
        QTest::newRow("Endast texter") << "Endast texter" << 2 << 3 << false << 1 << 3 << true;
        QTest::newRow("Endast ikoner") << "Endast ikoner" << 1 << 1 << true << 2 << 1 << false;
        QTest::newRow("Höger om ikon") << "Höger om ikon" << 1 << 1 << true << 1 << 2 << true;
        QTest::newRow("Vänster om ikon") << "Vänster om ikon" << 2 << 3 << true << 2 << 1 << true;
        QTest::newRow("Över ikon") << "Över ikon" << 1 << 1 << true << 1 << 3 << true;
        QTest::newRow("Under ikon") << "Under ikon" << 1 << 1 << true << 1 << 4 << true;
    }

    // Finds the button by its caption on page Box[12] and clicks it. It then checks all 26 tab
    // tools, the position group, a single refresh of the bar, and that the toolbar tool kept its
    // starting look.
    void lookButtonsChangeTheRunningBar()
    {
        QFETCH(QString, button);
        QFETCH(int, initStyle);
        QFETCH(int, initPosition);
        QFETCH(bool, initPosBox);
        QFETCH(int, style);
        QFETCH(int, position);
        QFETCH(bool, posBox);
        TestEnv env;
        fillBar(initStyle, initPosition);
        GlobSetup *d = GlobSetup::instance();
        // The starting state is set explicitly, so each row shows whether the button changes it or
        // leaves it.
        d->PosBox->setEnabled(initPosBox);
        QPushButton *b = nullptr;
        // If no caption matches, b stays null and the next check fails.
        for (QPushButton *p : d->Box[12]->findChildren<QPushButton *>())
            if (p->text() == button)
                b = p;
        QVERIFY(b);
        QSignalSpy refreshed(mainBar(), &CommandBar::refreshed);
        b->click();
        const QList<CommandTool *> tools = tabTools();
        QCOMPARE(tools.size(), 26);
        for (CommandTool *t : tools) {
            QCOMPARE(t->displayStyle(), style);
            QCOMPARE(t->captionPosition(), position);
        }
        QCOMPARE(d->PosBox->isEnabled(), posBox);
        // Exactly one refreshed emission is expected for the one click.
        QCOMPARE(refreshed.size(), 1);
        CommandTool *outside = mainBar()->band(QStringLiteral("Standard"))->tool(QStringLiteral("Öppna"));
        // The tool in the other band keeps its starting look.
        QCOMPARE(outside->displayStyle(), initStyle);
        QCOMPARE(outside->captionPosition(), initPosition);
        QVERIFY(store().list(Def).isEmpty());   // the look page writes no setting
    }

    // Command48 sets the tabbed band's tab position to 2 and Command47 sets it to 1, with one
    // refresh per click.
    void tabPosition()
    {
        TestEnv env;
        fillBar(3, 2);
        GlobSetup *d = GlobSetup::instance();
        CommandBand *tabs = mainBar()->band(QStringLiteral("Flik-meny"));
        QSignalSpy refreshed(mainBar(), &CommandBar::refreshed);
        d->Command48->click();
        QCOMPARE(tabs->tabPosition(), 2);
        d->Command47->click();
        QCOMPARE(tabs->tabPosition(), 1);
        QCOMPARE(refreshed.size(), 2);
        QCOMPARE(d->Command48->text(), QStringLiteral("Placera flikarna under knapparna"));
    }

    // With no tabbed band on the bar, both clicks must do no harm and the position group ends
    // disabled.
    void lookButtonsWithoutTheTabbedBand()
    {
        TestEnv env;
        mainBar()->clear();
        GlobSetup *d = GlobSetup::instance();
        d->Command7->click();
        d->Command48->click();
        QVERIFY(!d->PosBox->isEnabled());
    }

    // Removes the menu picture folder and opens the look page through its tree node; the picture
    // list and Command38 must then be disabled.
    void menuPicturesWithoutTheirFolder()
    {
        TestEnv env;
        QDir(AppPaths::path(QStringLiteral("sys/meny"))).removeRecursively();
        GlobSetup *d = GlobSetup::instance();
        QTreeWidgetItem *look = d->TreeView1->findItems(QStringLiteral("Ändra utseende"),
                                                         Qt::MatchExactly | Qt::MatchRecursive).value(0);
        // The node handler is called directly, as a click on the node would call it; the look page
        // is box 12.
        d->TreeView1_NodeClick(look);
        QCOMPARE(d->frontBox(), 12);
        QVERIFY(!d->File1->isEnabled());
        QVERIFY(!d->Command38->isEnabled());
    }

    // Relies on the pictures shipped in sys/meny: at least four names are listed, and each one
    // loads as an image from that folder.
    void shippedMenuPicturesAreListedAndLoad()
    {
        TestEnv env;
        GlobSetup *d = GlobSetup::instance();
        d->SetupMenuBox();
        QVERIFY(d->File1->isEnabled());
        const QStringList files = d->File1->files();
        QVERIFY(files.size() >= 4);
        for (const QString &f : files)
            QVERIFY2(!QImage(AppPaths::path(QStringLiteral("sys/meny/") + f)).isNull(), qPrintable(f));
    }

    // A file ending in .bmp is listed even when it does not decode, but only a picture that loads
    // can be applied as the bar background.
    void menuPictureBecomesTheBackground()
    {
        TestEnv env;
        fillBar(3, 2);
        const QString folder = AppPaths::path(QStringLiteral("sys/meny"));
        // Only the pictures of this case, not the shipped ones.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        QVERIFY(writeBmp(folder + QStringLiteral("/blå.bmp"), Qt::blue));
        {
            QFile broken(folder + QStringLiteral("/trasig.bmp"));
            QVERIFY(broken.open(QIODevice::WriteOnly));
            broken.write("inte en bild");
        }
        // A text file in the folder is not expected in the list.
        env.writeFile(QStringLiteral("app/sys/meny/läsmig.txt"), "text");
        GlobSetup *d = GlobSetup::instance();
        d->SetupMenuBox();
        QVERIFY(d->File1->isEnabled());
        QCOMPARE(d->File1->files(), QStringList({"blå.bmp", "trasig.bmp"}));
        // No file is selected yet, so the apply button starts disabled.
        QVERIFY(!d->Command38->isEnabled());

        QVERIFY(d->File1->selectFile(QStringLiteral("trasig.bmp")));
        QVERIFY(!d->Command38->isEnabled());
        // A file that does not decode shows this text in the preview instead of a picture.
        QCOMPARE(d->Picture4->text(), QStringLiteral("Bilden kan inte visas"));

        QVERIFY(d->File1->selectFile(QStringLiteral("blå.bmp")));
        QVERIFY(d->Command38->isEnabled());
        QVERIFY(!d->Picture4->pixmap().isNull());
        d->Command38->click();
        // The stored path is the cleaned folder followed by the file name.
        QCOMPARE(mainBar()->backgroundPicture(), FolderBrowser::cleanFolder(folder) + QStringLiteral("/blå.bmp"));
        // Command31 clears the bar's background picture.
        d->Command31->click();
        QVERIFY(mainBar()->backgroundPicture().isEmpty());
    }
};

// Creates the application object and runs each private slot as a test function.
QTEST_MAIN(tst_GlobSetupLook)
#include "tst_GlobSetupLook.moc"
