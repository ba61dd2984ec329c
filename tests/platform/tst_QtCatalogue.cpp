/*
 * Checks that installSwedishQtCatalogue makes the texts Qt writes itself come out in Swedish:
 * stock buttons, the file, font and print dialogs, the printer properties window and the
 * right-click menus of text boxes. Each slot installs the catalogue and verifies that the install
 * succeeded before reading any text. Some slots ask QCoreApplication::translate directly by
 * context. Others build real widgets and read what they show through textsOf and menuTexts. The
 * slots ending in _data supply rows that the slot of the same name reads with QFETCH.
 */
#include "platform/QtCatalogue.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

// Each private slot is run by QtTest as one test. A slot with a _data twin runs once per row its
// twin adds.
class tst_QtCatalogue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void stockButtonsSpeakSwedish_data();
    void stockButtonsSpeakSwedish();
    void qtDialogsSpeakSwedish();
    void textsOfQtWindows_data();
    void textsOfQtWindows();
    void printerPropertiesSpeakSwedish();
    void textBoxMenusSpeakSwedish_data();
    void textBoxMenusSpeakSwedish();
};

void tst_QtCatalogue::stockButtonsSpeakSwedish_data()
{
    // The button is kept as an int and cast back to a StandardButton flag in the test.
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << QStringLiteral("Avbryt");
    QTest::newRow("Close") << int(QDialogButtonBox::Close) << QStringLiteral("Stäng");
    QTest::newRow("Save") << int(QDialogButtonBox::Save) << QStringLiteral("Spara");
}

void tst_QtCatalogue::stockButtonsSpeakSwedish()
{
    // The static makes the install run once for all rows of this slot; every row still verifies
    // its result.
    static const bool loaded = installSwedishQtCatalogue();
    QVERIFY(loaded);
    QFETCH(int, button);
    QFETCH(QString, caption);
    // The box holds only the one button of the row, so button() below finds it or returns null.
    QDialogButtonBox box{QDialogButtonBox::StandardButtons(button)};
    QPushButton *b = box.button(QDialogButtonBox::StandardButton(button));
    QVERIFY(b);
    // Mnemonic markers are dropped before comparing, so "&Avbryt" and "Avbryt" both match.
    QCOMPARE(b->text().remove(QLatin1Char('&')), caption);
}

// Gathers every text a user could read in the widget and all its descendants, since findChildren
// searches recursively. The texts come from labels, buttons, group box titles, tab captions and
// combo box items. The order does not matter because callers only test whether a text is
// contained.
static QStringList textsOf(const QWidget &w)
{
    QStringList out;
    for (const QLabel *l : w.findChildren<QLabel *>())
        out << l->text();
    for (const QAbstractButton *b : w.findChildren<QAbstractButton *>())
        out << b->text();
    for (const QGroupBox *g : w.findChildren<QGroupBox *>())
        out << g->title();
    for (const QTabWidget *t : w.findChildren<QTabWidget *>()) {
        for (int i = 0; i < t->count(); ++i)
            out << t->tabText(i);
    }
    for (const QComboBox *c : w.findChildren<QComboBox *>()) {
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
    }
    // The window's own caption is checked too.
    out << w.windowTitle();
    return out;
}

// The texts Qt's own font, folder and print windows show in English
// unless Swedish is supplied for them.
void tst_QtCatalogue::qtDialogsSpeakSwedish()
{
    QVERIFY(installSwedishQtCatalogue());
    // The comparison below is exact, ampersands included. So "&Choose" counts as English only with
    // its marker in that place.
    const QStringList english{QStringLiteral("Cancel"), QStringLiteral("Look in:"), QStringLiteral("&Choose"),
                              QStringLiteral("Font st&yle"), QStringLiteral("Effects"), QStringLiteral("&Print"),
                              QStringLiteral("P&roperties"), QStringLiteral("Location:"), QStringLiteral("Copies:"),
                              QStringLiteral("Printer")};
    QFileDialog folder;
    // Without this, the platform's own window may be used and findChildren would find none of Qt's
    // widgets.
    folder.setOption(QFileDialog::DontUseNativeDialog);
    folder.setFileMode(QFileDialog::Directory);
    QFontDialog font;
    font.setOption(QFontDialog::DontUseNativeDialog);
    QPrinter printer;
    QPrintDialog print(&printer);
    for (QWidget *w : std::initializer_list<QWidget *>{&folder, &font, &print}) {
        const QStringList texts = textsOf(*w);
        // An empty list would pass every check below, so it is a failure in itself.
        QVERIFY(!texts.isEmpty());
        // The failure message names the dialog's class and the English text found, e.g.
        // "QFontDialog: Effects".
        for (const QString &e : english)
            QVERIFY2(!texts.contains(e), qPrintable(QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(": ") + e));
    }
}

// Texts Qt asks for in the windows it shows, by the context (its class) it
// asks them in, as the application's translators answer them.
void tst_QtCatalogue::textsOfQtWindows_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("swedish");
    // Each row is tagged "context: english", e.g. "QPageSetupWidget: Paper". The Swedish text is
    // read as UTF-8 for its å, ä and ö.
    const auto row = [](const char *context, const char *english, const char *swedish) {
        QTest::addRow("%s: %s", context, english) << QString::fromLatin1(context) << QString::fromLatin1(english)
                                                 << QString::fromUtf8(swedish);
    };
    // The printer's properties window: its own caption and tabs, ...
    row("QPrintPropertiesDialog", "Printer Properties", "Skrivaregenskaper");
    row("QPrintPropertiesDialog", "Job Options", "Utskriftsalternativ");
    row("QPrintPropertiesWidget", "Page", "Sida");
    row("QPrintPropertiesWidget", "Advanced", "Avancerat");
    // ... the page tab (Qt's page set-up), ...
    row("QPageSetupWidget", "Paper", "Papper");
    row("QPageSetupWidget", "Orientation", "Orientering");
    row("QPageSetupWidget", "Margins", "Marginaler");
    row("QPageSetupWidget", "Page Layout", "Sidlayout");
    row("QPageSetupWidget", "Page order:", "Sidordning:");
    row("QPageSetupWidget", "Millimeters (mm)", "Millimeter (mm)");
    row("QPageSetupWidget", "Portrait", "Stående");   // Qt's own catalogue
    row("QPrintDialog", "Left to Right, Top to Bottom", "Vänster till höger, uppifrån och ned");
    // ... and the job tab.
    row("QCupsJobWidget", "Job Control", "Jobbhantering");
    row("QCupsJobWidget", "Print Immediately", "Skriv ut genast");
    row("QCupsJobWidget", "Billing information:", "Faktureringsinformation:");
    row("QCupsJobWidget", "Job priority:", "Jobbprioritet:");
    row("QCupsJobWidget", "Banner Pages", "Försättsblad");
    row("QCupsJobWidget", "None", "Inget");
    // A word asked in another window stays that window's: "Page" of the
    // print dialog's own list is not the properties window's tab.
    row("QPrintSettingsOutput", "Pages", "Sidor");
    // The file dialogs' type column and side list.
    row("QAbstractFileIconProvider", "Folder", "Mapp");
    row("QAbstractFileIconProvider", "Drive", "Enhet");
    row("QFileSystemModel", "Computer", "Dator");
    // The file list's menu and the column header's menu ("Visa Storlek").
    row("QFileDialog", "&New Folder", "&Ny mapp");
    row("QFileDialog", "Show ", "Visa ");
    // The font dialog's styles as Qt names them.
    row("QFontDatabase", "Italic", "Kursiv");
    row("QFontDatabase", "Oblique", "Lutande");
    // The font dialog's writing systems.
    row("QFontDatabase", "Greek", "Grekiskt");
    row("QFontDatabase", "Cyrillic", "Kyrilliskt");
    row("QFontDatabase", "Simplified Chinese", "Förenklad kinesiska");
}

void tst_QtCatalogue::textsOfQtWindows()
{
    QVERIFY(installSwedishQtCatalogue());
    QFETCH(QString, context);
    QFETCH(QString, english);
    QFETCH(QString, swedish);
    // The context and source text must match byte for byte what Qt passes when it asks, so both go
    // in as Latin-1.
    QCOMPARE(QCoreApplication::translate(context.toLatin1().constData(), english.toLatin1().constData()), swedish);
}

// The print dialog's "Egenskaper" window as the user sees it: none of the
// texts Qt writes in it is left in English.
void tst_QtCatalogue::printerPropertiesSpeakSwedish()
{
    QVERIFY(installSwedishQtCatalogue());
    QPrinter printer;
    QPrintDialog print(&printer);
    // The button is found by its object name. It is null if the dialog has no properties button.
    auto *properties = print.findChild<QPushButton *>(QStringLiteral("properties"));
    QVERIFY(properties);
    QVERIFY(properties->isEnabled());
    QStringList texts;
    QString shown;
    // The window is modal: read it once it is up, then close it.
    QTimer::singleShot(0, &print, [&] {
        // The print dialog itself is not modal here, so any other active modal widget is the
        // window the click opened.
        if (QWidget *w = QApplication::activeModalWidget(); w && w != &print) {
            shown = QString::fromLatin1(w->metaObject()->className());
            texts = textsOf(*w);
            w->close();
        }
    });
    // This does not return until the properties window has been closed by the timer's lambda.
    properties->click();
    QCOMPARE(shown, QStringLiteral("QPrintPropertiesDialog"));
    const QStringList english{QStringLiteral("Printer Properties"), QStringLiteral("Page"),
                              QStringLiteral("Job Options"),        QStringLiteral("Advanced"),
                              QStringLiteral("Paper"),              QStringLiteral("Orientation"),
                              QStringLiteral("Margins"),            QStringLiteral("Page Layout"),
                              QStringLiteral("Page order:"),        QStringLiteral("Millimeters (mm)"),
                              QStringLiteral("Job Control"),        QStringLiteral("Print Immediately"),
                              QStringLiteral("Billing information:"), QStringLiteral("Job priority:"),
                              QStringLiteral("Banner Pages"),       QStringLiteral("None"),
                              QStringLiteral("Width:"),             QStringLiteral("Pages per sheet:")};
    for (const QString &e : english)
        QVERIFY2(!texts.contains(e), qPrintable(e));
    // Each Swedish word must be present. The message lists every text read, joined by '|', to show
    // what was there instead.
    for (const QString &s : {QStringLiteral("Skrivaregenskaper"), QStringLiteral("Sida"), QStringLiteral("Papper"),
                             QStringLiteral("Orientering"), QStringLiteral("Marginaler"), QStringLiteral("Sidlayout"),
                             QStringLiteral("Millimeter (mm)")})
        QVERIFY2(texts.contains(s), qPrintable(s + QStringLiteral(" in ") + texts.join(QLatin1Char('|'))));
}

// The entries of a box's right-click menu as shown, without the keys Qt
// writes after a tab.
static QStringList menuTexts(QMenu *menu)
{
    QStringList out;
    // Separators have no text and are skipped. The shortcut after a tab is cut off, e.g.
    // "&Kopiera\tCtrl+C" gives "&Kopiera".
    for (const QAction *a : menu->actions()) {
        if (!a->isSeparator())
            out << a->text().section(QLatin1Char('\t'), 0, 0);
    }
    return out;
}

// The right-click menu of text boxes of several lines says what the one-line
// boxes' menu says, whatever the machine's language.
void tst_QtCatalogue::textBoxMenusSpeakSwedish_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("texts");
    // The plain and rich text boxes share these entries. The read-only browser offers only
    // copying, copying a link and selecting all.
    const QStringList editing{QStringLiteral("&Ångra"),      QStringLiteral("&Gör om"),  QStringLiteral("Klipp &ut"),
                              QStringLiteral("&Kopiera"),    QStringLiteral("Klistra &in"), QStringLiteral("Ta bort"),
                              QStringLiteral("Markera alla")};
    QTest::newRow("plain text") << QStringLiteral("QPlainTextEdit") << editing;
    QTest::newRow("rich text") << QStringLiteral("QTextEdit") << editing;
    QTest::newRow("read only") << QStringLiteral("QTextBrowser")
                               << QStringList{QStringLiteral("&Kopiera"), QStringLiteral("Kopiera &länkplats"),
                                              QStringLiteral("Markera alla")};
}

void tst_QtCatalogue::textBoxMenusSpeakSwedish()
{
    QFETCH(QString, box);
    QFETCH(QStringList, texts);
    QVERIFY(installSwedishQtCatalogue());
    const QLocale before;
    // A German default locale shows that the menu texts follow the installed catalogue and not the
    // locale. The guard puts the old default back when the slot returns, also when a check fails
    // early.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    QPlainTextEdit plain(QStringLiteral("text"));
    QTextEdit rich(QStringLiteral("text"));
    QTextBrowser browser;
    std::unique_ptr<QMenu> menu;   // a child of its box: gone before it
    // The link gives the browser's menu its "copy link location" entry when asked at a point over
    // the link.
    browser.setHtml(QStringLiteral("<a href=\"x.htm\">text</a>"));
    if (box == QLatin1String("QPlainTextEdit"))
        menu.reset(plain.createStandardContextMenu());
    else if (box == QLatin1String("QTextEdit"))
        menu.reset(rich.createStandardContextMenu());
    else
        menu.reset(browser.createStandardContextMenu(QPoint(2, 2)));
    // A null menu would make the checks below dereference nothing.
    QVERIFY(menu);
    const QStringList shown = menuTexts(menu.get());
    for (const QString &t : texts)
        QVERIFY2(shown.contains(t), qPrintable(t + QStringLiteral(" not in ") + shown.join(QLatin1Char('|'))));
    // Every entry the one-line boxes have is worded as there.
    QLineEdit line(QStringLiteral("text"));
    std::unique_ptr<QMenu> lineMenu(line.createStandardContextMenu());
    // Entries that read the same once ampersands are removed must also put their mnemonic in the
    // same place. For example, "Klipp &ut" against "Kl&ipp ut" fails.
    for (const QString &t : menuTexts(lineMenu.get())) {
        const QString bare = QString(t).remove(QLatin1Char('&'));
        for (const QString &s : shown) {
            if (QString(s).remove(QLatin1Char('&')) == bare)
                QCOMPARE(s, t);
        }
    }
    // No entry may be left as Qt's English wording, whatever its mnemonic.
    for (const QString &s : shown) {
        const QString bare = QString(s).remove(QLatin1Char('&'));
        for (const char *english : {"Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All", "Copy Link Location"})
            QVERIFY2(bare != QLatin1String(english), english);
    }
}

// Builds the main function that creates the application object and runs every slot of the class.
QTEST_MAIN(tst_QtCatalogue)
#include "tst_QtCatalogue.moc"
