/*
 * Tests the own-button commands by driving a shown main window fixture. Each test clicks a command
 * tool by name through the dispatcher. When a modal dialog opens, a driver lambda set on the
 * fixture works the EgenTextMassa dialog before the click returns. Data-driven rows check the
 * OwnButtons helpers for the tooltip suffix, box text, file bytes and reset caption. The
 * end-to-end tests check the data file under konfigdata, the layout written to sys/orbmeny.tb and
 * a fresh CommandBar that loads the design and then that layout. Expected prompts are queued on
 * FakePrompts before the click, and cleanup fails any test that leaves one unused.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include "core/base/Dispatcher.h"
#include "commands/OwnButtons.h"
#include "core/base/AppState.h"
#include "core/settings/GlobSetup.h"
#include "dialogs/EgenTextMassa.h"
#include "documents/ColorCoding.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/AppPaths.h"
#include "platform/CommandBar.h"
#include "platform/RichEdit.h"
#include "platform/TextCodec.h"
#include "support/MainWindowFixture.h"

using namespace Qt::StringLiterals;

namespace {

// Returns "<missing>" when the file cannot be opened, so a missing file never compares equal to
// expected bytes such as an empty file or a lone "\r\n".
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The tooltip the designed bar gives an own button before any OK. Tests compare against it with
// and without the " (Knapp nr: n)" suffix.
const QString Delivered = u"Egen konfigurerbar knapp. Klicka på den lilla svarta pilen till höger för inställningar..."_s;

// What the user does in the own-button dialog.
struct Edit {
    // An unset field is left untouched in the dialog, so the dialog keeps whatever it loaded for
    // that field.
    std::optional<QString> caption, tip, text;
    // When set, the reset button Command4 is clicked before any field is typed, so fields given
    // together with reset would override the reset values.
    bool reset = false;
    // True clicks Command1 (OK); false calls reject, which stores nothing.
    bool ok = true;
    // Sets all three fields; a default-constructed Edit instead opens the dialog and presses OK
    // without changing anything.
    static Edit fields(const QString &caption, const QString &tip, const QString &text, bool ok = true)
    {
        Edit e;
        e.caption = caption;
        e.tip = tip;
        e.text = text;
        e.ok = ok;
        return e;
    }
    // Only resets, then presses OK.
    static Edit resetOnly()
    {
        Edit e;
        e.reset = true;
        return e;
    }
    // Changes only the box text and keeps the caption and tooltip as loaded.
    static Edit textOnly(const QString &text)
    {
        Edit e;
        e.text = text;
        return e;
    }
};

} // namespace

class TstOwnButtons : public QObject {
    Q_OBJECT

    MainWindowWithEnv *m_fx = nullptr;
    // A fresh document from init for each test, closed with changes discarded in cleanup.
    Form1 *m_doc = nullptr;

    FakePrompts *prompts() { return m_fx->env.prompts; }
    CommandTool *tool(const QString &name) { return m_fx->bar()->tool(name); }

    // A QVERIFY in this helper returns only from the helper. The calling test goes on but is
    // already marked failed.
    void click(const QString &name)
    {
        CommandTool *t = tool(name);
        QVERIFY2(t, qPrintable(name));
        QVERIFY(Dispatcher::dispatch(t));
    }

    // Clicks the settings tool of button n and works the dialog.
    void edit(int n, const Edit &e)
    {
        // The fixture runs this driver when the settings dialog is shown modally. The Edit is
        // captured by value because the lambda outlives this call's arguments.
        m_fx->env.modal->driver = [e](QDialog *d) {
            auto *dlg = qobject_cast<EgenTextMassa *>(d);
            QVERIFY(dlg);
            // Reset comes first so that any caption, tip or text given afterwards wins over the
            // reset values.
            if (e.reset)
                dlg->Command4->click();
            if (e.caption)
                dlg->Knapptext->setText(*e.caption);
            if (e.tip)
                dlg->ToolText->setText(*e.tip);
            if (e.text)
                dlg->setBoxText(*e.text);
            if (e.ok)
                dlg->Command1->click();
            else
                dlg->reject();
        };
        // Settings tools are named InstEget followed by the button number, e.g. InstEget12 for
        // button 12.
        click(u"InstEget"_s + QString::number(n));
        // Cleared right after the click so no later dialog is worked by this lambda.
        m_fx->env.modal->driver = nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // One fixture serves every test, so files written under AppPaths persist between tests;
        // tests remove the files they depend on first.
        m_fx = new MainWindowWithEnv({.bar = MainWindowFixture::Bar::Designed, .show = true, .activate = true});
        // Both registrations happen before any click; without them the dispatcher has nothing to
        // run for the Eget and InstEget tools.
        registerOwnButtonCommands();
        registerOwnButtonSettingsCommands();
    }
    void cleanupTestCase() { delete m_fx; }

    void init()
    {
        // Inserts from the Eget tools are checked in m_doc->Text1, so the new document must also
        // be the active one.
        m_doc = NewDocument();
        QVERIFY(m_doc);
        QCOMPARE(ActiveDocument(), m_doc);
    }

    void cleanup()
    {
        // Cleared again in case a test failed between setting a driver and clearing it.
        m_fx->env.modal->driver = nullptr;
        // Fails the test if any expected prompt was never shown and lists those prompts joined by
        // '|'.
        QVERIFY2(prompts()->allUsed(), qPrintable(prompts()->pending().join(u'|')));
        MainWindowFixture::closeDoc(m_doc, UnsavedChanges::Discard);
    }

    // storedToolTip appends " (Knapp nr: n)" unless the typed text already holds the marker. For
    // example "Min signatur" with "12" becomes "Min signatur (Knapp nr: 12)", and an empty text
    // gives the suffix alone with its leading space.
    void toolTipForms_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("delivered") << Delivered << Delivered + u" (Knapp nr: 12)"_s;
        QTest::newRow("own") << u"Min signatur"_s << u"Min signatur (Knapp nr: 12)"_s;
        QTest::newRow("empty: the suffix alone") << QString() << u" (Knapp nr: 12)"_s;
        QTest::newRow("typed with the marker") << u"Sidfot(Knapp nr: 3)"_s << u"Sidfot(Knapp nr: 3)"_s;
    }
    void toolTipForms()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(OwnButtons::storedToolTip(typed, u"12"_s), stored);
        // The dialog shows what was typed, so OK without a change stores the same again.
        if (!typed.contains(u"(Knapp nr: "_s)) {
            // Rows whose typed text already holds the marker are stored as typed, so only the
            // suffixed rows are checked for a lossless round trip through shownToolTip.
            QCOMPARE(OwnButtons::shownToolTip(stored), typed);
            QCOMPARE(OwnButtons::storedToolTip(OwnButtons::shownToolTip(stored), u"12"_s), stored);
        }
    }

    // What the data file holds goes into the box and back unchanged.
    void dataFileRoundTrip_data()
    {
        // file is what lies on disk, box is what the dialog shows, and written is what fileBytes
        // gives for that box text.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QByteArray>("written");
        // CRLF becomes LF in the box and the final break is dropped. Writing restores CRLF and one
        // final break, so "text" with no break comes back as "text\r\n".
        QTest::newRow("two lines") << "rad1\r\nrad2\r\n"_ba << u"rad1\nrad2"_s << "rad1\r\nrad2\r\n"_ba;
        QTest::newRow("only the final break") << "\r\n"_ba << QString() << "\r\n"_ba;
        QTest::newRow("empty last line kept") << "a\r\n\r\n"_ba << u"a\n"_s << "a\r\n\r\n"_ba;
        QTest::newRow("no final break") << "text"_ba << u"text"_s << "text\r\n"_ba;
        QTest::newRow("LF file") << "a\nb\n"_ba << u"a\nb"_s << "a\r\nb\r\n"_ba;
        // The bytes have to read as the Swedish letters in the box and be written back byte for
        // byte.
        QTest::newRow("Windows-1252") << "r\xe4ksm\xf6rg\xe5s\r\n"_ba << u"räksmörgås"_s << "r\xe4ksm\xf6rg\xe5s\r\n"_ba;
        // Windows-1252 would make valid UTF-8 of it: the mark keeps it as typed.
        QTest::newRow("marked UTF-8") << "\xef\xbb\xbf\xc3\x83\xc2\xa5 ser ut\r\n"_ba << u"Ã¥ ser ut"_s
                                      << "\xef\xbb\xbf\xc3\x83\xc2\xa5 ser ut\r\n"_ba;
        // UTF-8 without the mark reads correctly, but it is written back in the single-byte form,
        // so written differs from file.
        QTest::newRow("UTF-8 written before") << "\xc3\xa5 ser ut\r\n"_ba << u"å ser ut"_s << "\xe5 ser ut\r\n"_ba;
        // Text that Windows-1252 cannot hold is written back in its original bytes.
        QTest::newRow("beyond Windows-1252") << "\xce\xa9 \xc3\xa5\r\n"_ba << u"Ω å"_s << "\xce\xa9 \xc3\xa5\r\n"_ba;
    }

    // What is typed in the dialog is what the button inserts, whatever its
    // bytes in Windows-1252 would look like.
    void typedTextIsInsertedAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        // Every row holds characters whose Windows-1252 bytes could be mistaken for another
        // encoding on the next read.
        QTest::newRow("Windows-1252 bytes that make UTF-8") << u"Ã¥ ser ut"_s;
        QTest::newRow("the same on the second line") << u"<P>rad ett</P>\nÃ¶ och Ã¤"_s;
        QTest::newRow("the bytes of the UTF-8 mark first") << u"ï»¿start"_s;
        QTest::newRow("Swedish letters") << u"räksmörgås €"_s;
        QTest::newRow("beyond Windows-1252") << u"Ω och Ã¥"_s;
    }
    void typedTextIsInsertedAsTyped()
    {
        QFETCH(QString, typed);
        // OK stores only the box text; caption and tooltip keep their loaded values.
        edit(14, Edit::textOnly(typed));
        // Emptied so the comparison covers the whole inserted text.
        m_doc->Text1->setText(QString());
        click(u"Eget14"_s);
        // A click inserts the box text followed by one line break, matching the final break the
        // file always gets.
        QCOMPARE(m_doc->Text1->text(), typed + u"\n"_s);
        // And the dialog shows it again as it was typed.
        QString shown;
        // This driver only reads the box and rejects, so the stored text is not rewritten. It
        // captures shown by reference and is cleared before shown goes out of scope.
        m_fx->env.modal->driver = [&shown](QDialog *d) {
            auto *dlg = qobject_cast<EgenTextMassa *>(d);
            shown = dlg->Text1->toPlainText();
            dlg->reject();
        };
        click(u"InstEget14"_s);
        m_fx->env.modal->driver = nullptr;
        QCOMPARE(shown, typed);
    }
    void dataFileRoundTrip()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, box);
        QFETCH(QByteArray, written);
        const QString path = m_fx->env.writeFile(u"rundtur.dat"_s, file);
        // Returns an empty optional when the file cannot be read as text, so the QVERIFY guards
        // the dereference below.
        const std::optional<QString> text = TextCodec::readDataFile(path);
        QVERIFY(text);
        QCOMPARE(OwnButtons::textForBox(*text), box);
        QCOMPARE(OwnButtons::fileBytes(box), written);
    }

    void resetCaption_data()
    {
        // resetCaption takes the number after the last word of the title, ignoring case. A title
        // that does not end in a number gives an empty caption.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("caption");
        QTest::newRow("delivered") << u"Inställningar för knapp 12"_s << u"12"_s;
        QTest::newRow("capitals") << u"INSTÄLLNINGAR FÖR KNAPP 7"_s << u"7"_s;
        QTest::newRow("renamed tool") << u"Min knapp"_s << QString();
        QTest::newRow("knapp at the end") << u"Egen knapp "_s << QString();
    }
    void resetCaption()
    {
        QFETCH(QString, title);
        QFETCH(QString, caption);
        QCOMPARE(OwnButtons::resetCaption(title), caption);
    }

    void missingDataFileIsReported()
    {
        // Removed first so the click finds no data file, whatever an earlier run left behind.
        const QString path = AppPaths::path(u"konfigdata/Eget5.dat"_s);
        QFile::remove(path);
        prompts()->expect(u"Datafilen "_s + path + u" med textinnehåll för denna knapp är ej skapad"_s, Answer::OK,
                          u"Egen konfiguration saknas"_s);
        click(u"Eget5"_s);
        // A missing file is reported as information, and nothing is inserted.
        QCOMPARE(prompts()->shown.last().icon, MsgIcon::Information);
        QCOMPARE(m_doc->Text1->text(), QString());
    }

    void clickInsertsTheWholeText()
    {
        // The folder may not exist yet in a fresh environment.
        QDir().mkpath(AppPaths::path(u"konfigdata"_s));
        QFile f(AppPaths::path(u"konfigdata/Eget3.dat"_s));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<B>fet</B>\r\nslut\r\n");
        f.close();
        m_doc->Text1->setText(u"[]"_s);
        // The caret sits between the brackets, so the inserted text must land inside them.
        m_doc->Text1->setSelStart(1);
        click(u"Eget3"_s);
        QCOMPARE(m_doc->Text1->text(), u"[<B>fet</B>\nslut\n]"_s);
        // The caret ends after the insert: 1 for "[" plus the 16 characters of
        // "<B>fet</B>\nslut\n" gives 17.
        QCOMPARE(m_doc->Text1->selStart(), 17);
    }

    // One click is one write, however many lines its text has: one Ctrl+Z
    // takes it all back and leaves nothing more to undo.
    void clickIsOneUndoStep_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("inserted");
        QTest::newRow("one line") << QByteArray("<B>fet</B>\r\n") << u"<B>fet</B>\n"_s;
        QTest::newRow("two lines") << QByteArray("<B>rad ett</B>\r\nrad tva\r\n") << u"<B>rad ett</B>\nrad tva\n"_s;
        QTest::newRow("three lines, an empty one") << QByteArray("<P>\r\n\r\n</P>\r\n") << u"<P>\n\n</P>\n"_s;
    }
    void clickIsOneUndoStep()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, inserted);
        QDir().mkpath(AppPaths::path(u"konfigdata"_s));
        QFile f(AppPaths::path(u"konfigdata/Eget4.dat"_s));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(stored);
        f.close();
        RichEdit *ed = m_doc->Text1;
        ed->setText(u"[]"_s);
        ed->setSelStart(1);
        // Emptying the stack first lets isUndoAvailable below prove that the click added exactly
        // one step.
        ed->document()->clearUndoRedoStacks();
        click(u"Eget4"_s);
        QCOMPARE(ed->text(), u"["_s + inserted + u"]"_s);
        QTest::keyClick(ed, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ed->text(), u"[]"_s);
        QVERIFY(!ed->document()->isUndoAvailable());
    }

    // OK stores caption, tooltip and icon in the stored layout at once, and
    // the text in its file; the next start reads the same back.
    void okSurvivesARestart()
    {
        const QString data = AppPaths::path(u"konfigdata/Eget2.dat"_s);
        const QString layout = AppPaths::path(u"sys/orbmeny.tb"_s);
        // Both files are removed so that what is checked below can only come from this OK.
        QFile::remove(data);
        QFile::remove(layout);
        // A bitmap named in capitals is taken.
        QVERIFY(QFile::copy(AppPaths::path(u"ikoner/hus.bmp"_s), AppPaths::path(u"ikoner/HUS.BMP"_s)));
        // The fake file dialog answers the next open request with this path.
        m_fx->env.dialogs->openResults = {AppPaths::path(u"ikoner/HUS.BMP"_s)};
        m_fx->env.modal->driver = [](QDialog *d) {
            auto *dlg = qobject_cast<EgenTextMassa *>(d);
            // Before any change the dialog shows the title with the number, the number as caption,
            // the delivered tooltip and a disabled icoPicture.
            QCOMPARE(dlg->windowTitle(), u"Inställningar för knapp 2"_s);
            QCOMPARE(dlg->Knapptext->text(), u"2"_s);
            QCOMPARE(dlg->ToolText->text(), Delivered);
            QVERIFY(!dlg->icoPicture->isEnabled());
            dlg->Knapptext->setText(u"Hus"_s);
            dlg->ToolText->setText(u"Länk till startsidan"_s);
            // Command3 asks the file dialog for an icon; the request is recorded and checked after
            // the click.
            dlg->Command3->click();
            dlg->setBoxText(u"<A HREF=\"/\">Hem</A>\nrad två"_s);
            dlg->Command1->click();
        };
        click(u"InstEget2"_s);
        QCOMPARE(m_fx->env.dialogs->requests.last().title, u"Välj ikon:"_s);
        QCOMPARE(m_fx->env.dialogs->requests.last().startDir, AppPaths::path(u"ikoner"_s));

        CommandTool *own = tool(u"Eget2"_s);
        QCOMPARE(own->caption(), u"Hus"_s);
        QCOMPARE(own->toolTip(), u"Länk till startsidan (Knapp nr: 2)"_s);
        QCOMPARE(own->pictureName(), u"ikoner/HUS.BMP"_s);
        QVERIFY(!own->picture().isNull());
        // The box lines are stored with CRLF and a final break, with the Swedish letter in its
        // single-byte form.
        const QByteArray bytes = "<A HREF=\"/\">Hem</A>\r\nrad tv\xe5\r\n"_ba;
        QCOMPARE(readBytes(data), bytes);
        QVERIFY(QFileInfo::exists(layout));

        // Repeated OKs change nothing.
        edit(2, Edit());
        edit(2, Edit());
        QCOMPARE(readBytes(data), bytes);
        QCOMPARE(own->toolTip(), u"Länk till startsidan (Knapp nr: 2)"_s);
        QCOMPARE(own->caption(), u"Hus"_s);

        // The next start: the designed bar, then the stored layout.
        CommandBar again;
        // Design first and then layout, the same order as a start; the layout only overrides tools
        // the design defines.
        QVERIFY(again.loadDesign(AppPaths::path(u"sys/standardmeny.json"_s)));
        QVERIFY(again.loadLayout(layout));
        CommandTool *restored = again.tool(u"Eget2"_s);
        QVERIFY(restored);
        QCOMPARE(restored->caption(), u"Hus"_s);
        QCOMPARE(restored->toolTip(), u"Länk till startsidan (Knapp nr: 2)"_s);
        QCOMPARE(restored->pictureName(), u"ikoner/HUS.BMP"_s);
        QVERIFY(!restored->picture().isNull());
        // Light grey is the transparent colour of a bitmap icon.
        const QImage drawn = restored->picture().pixmap(16, 16).toImage();
        QCOMPARE(qAlpha(drawn.pixel(0, 0)), 0);
        QVERIFY(qAlpha(drawn.pixel(8, 8)) > 0);
        // Removed so later tests that pick an icon do not find this copy.
        QFile::remove(AppPaths::path(u"ikoner/HUS.BMP"_s));
    }

    // A stored text longer than the box takes when it is typed or loaded
    // (written by hand, or stored before the limit): OK without a change
    // writes back the very bytes, and nothing is said.
    void okKeepsALongStoredText()
    {
        QByteArray bytes;
        // Lines are added until the text reaches at least 40000 bytes. The check below makes the
        // test fail if MaxText is ever raised near that size.
        for (int line = 0; bytes.size() < 40000; ++line)
            bytes += "<P>rad " + QByteArray::number(line) + " r\xe4ksm\xf6rg\xe5s</P>\r\n";
        QVERIFY(bytes.size() > OwnButtons::MaxText + 10000);
        QDir().mkpath(AppPaths::path(u"konfigdata"_s));
        const QString data = AppPaths::path(u"konfigdata/Eget7.dat"_s);
        QFile f(data);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        // The prompt count before the click, used to show that OK raises no message about the
        // length.
        const qsizetype messages = prompts()->shown.size();
        int shown = 0;
        m_fx->env.modal->driver = [&shown](QDialog *d) {
            auto *dlg = qobject_cast<EgenTextMassa *>(d);
            // The length of the loaded text; more than MaxText proves the box was not cut at the
            // typing limit.
            shown = int(dlg->Text1->toPlainText().size());
            dlg->Command1->click();
        };
        click(u"InstEget7"_s);
        QVERIFY(shown > OwnButtons::MaxText);
        QCOMPARE(readBytes(data), bytes);
        QCOMPARE(prompts()->shown.size(), messages);
    }

    // The layout written at an own button's OK holds the user's arrangement,
    // never what this run shows: no document tools, no recent files, the
    // status texts at rest; the running bar keeps all of it.
    void okStoresNoRunTimeTools()
    {
        const QString layout = AppPaths::path(u"sys/orbmeny.tb"_s);
        QFile::remove(layout);
        // A second edited document gives the document band two tools and the edited status text.
        Form1 *second = NewDocument();
        QVERIFY(second);
        MainWindowFixture::type(second, u"<P>ändrad"_s);
        CommandBar *bar = m_fx->bar();
        CommandBand *recent = bar->band(u"RecentFiles"_s);
        QVERIFY(recent);
        // A recent-file entry is added at index 0 so the test can check it stays out of the stored
        // layout.
        recent->addTool(0, u"MRUFile"_s)->setCaption(u"/home/anna/a.htm"_s);
        QCOMPARE(m_fx->docBand()->tools().size(), 2);
        QCOMPARE(m_fx->statusTool(u"DocRed"_s)->caption(), u"Redigerat"_s);
        const QString rows = u"Rad: 3 / 40"_s;   // as the caret line of a longer page shows it
        m_fx->statusTool(u"RowCount"_s)->setCaption(rows);

        // Only an own button's OK writes the layout checked below.
        edit(8, Edit::fields(u"Sidfot"_s, u"Min sidfot"_s, u"<HR>"_s));
        QVERIFY(QFileInfo::exists(layout));
        QFile f(layout);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QJsonObject root = QJsonDocument::fromJson(f.readAll()).object();
        QStringList bands;
        // Collects the stored band names. The docList band must be stored but with no tools in it.
        for (const QJsonValue v : root.value(u"bands"_s).toArray()) {
            const QJsonObject b = v.toObject();
            bands << b.value(u"name"_s).toString();
            if (bands.last() == u"docList"_s)
                QCOMPARE(b.value(u"tools"_s).toArray().size(), 0);
        }
        QVERIFY(bands.contains(u"docList"_s));
        // The recent-files band is not stored at all.
        QVERIFY(!bands.contains(u"RecentFiles"_s));
        QHash<QString, QJsonObject> tools;
        for (const QJsonValue v : root.value(u"tools"_s).toArray())
            tools.insert(v.toObject().value(u"name"_s).toString(), v.toObject());
        QVERIFY(!tools.contains(u"docList"_s));
        QVERIFY(!tools.contains(u"MRUFile"_s));
        // The status tools are stored with their resting caption, tooltip and picture, not this
        // run's "Redigerat" and row count.
        QCOMPARE(tools.value(u"DocRed"_s).value(u"caption"_s).toString(), u"Ej redigerat"_s);
        QCOMPARE(tools.value(u"DocRed"_s).value(u"tooltip"_s).toString(), u"Aktuellt dokument är ej redigerat..."_s);
        QCOMPARE(tools.value(u"DocRed"_s).value(u"picture"_s).toString(), u"ikoner/knappar/ej_redigerat.png"_s);
        QCOMPARE(tools.value(u"RowCount"_s).value(u"caption"_s).toString(), u"Rad: 0 / 0"_s);
        QCOMPARE(tools.value(u"Eget8"_s).value(u"caption"_s).toString(), u"Sidfot"_s);

        // The next start after a crash: no document buttons, the own button as set.
        CommandBar again;
        QVERIFY(again.loadDesign(AppPaths::path(u"sys/standardmeny.json"_s)));
        QVERIFY(again.loadLayout(layout));
        QVERIFY(again.band(u"docList"_s)->tools().isEmpty());
        QVERIFY(again.toolsNamed(u"docList"_s).isEmpty());
        QCOMPARE(again.tool(u"Eget8"_s)->toolTip(), u"Min sidfot (Knapp nr: 8)"_s);

        // This run goes on with what it shows.
        QCOMPARE(m_fx->docBand()->tools().size(), 2);
        QCOMPARE(recent->tools().size(), 1);
        QCOMPARE(m_fx->statusTool(u"DocRed"_s)->caption(), u"Redigerat"_s);
        QCOMPARE(m_fx->statusTool(u"RowCount"_s)->caption(), rows);
        // The second document and the recent entry are removed so later tests start with one
        // document and an empty recent band.
        QVERIFY(MainWindowFixture::closeDoc(second, UnsavedChanges::Discard));
        recent->removeAllTools();
    }

    // A picked icon outside the installation is copied into its ikoner
    // folder, and the layout names the copy: deleting the picked file loses
    // nothing at the next start.
    void pickedIconSurvivesItsSource()
    {
        const QString layout = AppPaths::path(u"sys/orbmeny.tb"_s);
        // Picked from a folder under the environment root, outside the installation's ikoner
        // folder.
        const QString picked = m_fx->env.root() + u"/egna bilder/stjärna.bmp"_s;
        QVERIFY(QDir().mkpath(QFileInfo(picked).path()));
        QVERIFY(QFile::copy(AppPaths::path(u"ikoner/hus.bmp"_s), picked));
        // Another picture already holds that name in ikoner: it is not replaced.
        const QByteArray other = readBytes(AppPaths::path(u"ikoner/sol.bmp"_s));
        const QString taken = AppPaths::path(u"ikoner/stjärna.bmp"_s);
        // Occupies the picked file's name in ikoner, so the copy must take a new name: "_2" is
        // added before the extension.
        QVERIFY(QFile::copy(AppPaths::path(u"ikoner/sol.bmp"_s), taken));

        // Answers the file dialog with the picked file, picks the icon and presses OK, then
        // returns the picture name the button stored.
        const auto pick = [&](int n) {
            m_fx->env.dialogs->openResults = {picked};
            m_fx->env.modal->driver = [](QDialog *d) {
                auto *dlg = qobject_cast<EgenTextMassa *>(d);
                dlg->Command3->click();
                dlg->Command1->click();
            };
            click(u"InstEget"_s + QString::number(n));
            m_fx->env.modal->driver = nullptr;
            return tool(u"Eget"_s + QString::number(n))->pictureName();
        };
        const QString kept = pick(10);
        QCOMPARE(kept, u"ikoner/stjärna_2.bmp"_s);
        // The kept copy has the bytes of the picked file.
        QCOMPARE(readBytes(AppPaths::path(kept)), readBytes(picked));
        QCOMPARE(readBytes(taken), other);
        // The same picture once more takes the copy already made.
        QCOMPARE(pick(11), kept);
        QVERIFY(!QFileInfo::exists(AppPaths::path(u"ikoner/stjärna_3.bmp"_s)));

        // The source is deleted before the restart, so the restored icon can only come from the
        // copy.
        QVERIFY(QFile::remove(picked));
        CommandBar again;
        QVERIFY(again.loadDesign(AppPaths::path(u"sys/standardmeny.json"_s)));
        QVERIFY(again.loadLayout(layout));
        CommandTool *restored = again.tool(u"Eget10"_s);
        QCOMPARE(restored->pictureName(), kept);
        QVERIFY(!restored->picture().isNull());
        // Both files are removed so later picks see the ikoner folder without them.
        for (const QString &name : {kept, u"ikoner/stjärna.bmp"_s})
            QFile::remove(AppPaths::path(name));
    }

    // A picture that cannot be copied leaves the button's icon as it was and says so.
    void iconThatCannotBeCopied()
    {
        // The icon before the attempt, which must still be in place afterwards.
        const QString before = tool(u"Eget13"_s)->pictureName();
        const QString picked = m_fx->env.root() + u"/flyktig.bmp"_s;
        QVERIFY(QFile::copy(AppPaths::path(u"ikoner/hus.bmp"_s), picked));
        m_fx->env.dialogs->openResults = {picked};
        m_fx->env.modal->driver = [picked](QDialog *d) {
            auto *dlg = qobject_cast<EgenTextMassa *>(d);
            dlg->Command3->click();
            QFile::remove(picked);   // gone before OK
            dlg->Knapptext->setText(u"Ny"_s);
            dlg->Command1->click();
        };
        // The failed copy is reported, and the other changes from the same OK are still stored.
        prompts()->expect(u"Ikonen "_s + picked + u" kunde inte kopieras till "_s, Answer::OK, u"Egen knapp"_s);
        click(u"InstEget13"_s);
        QCOMPARE(tool(u"Eget13"_s)->pictureName(), before);
        QCOMPARE(tool(u"Eget13"_s)->caption(), u"Ny"_s);
    }

    void firstOkOnADeliveredButton()
    {
        // With no data file, OK writes the empty box as a single "\r\n", as the "only the final
        // break" round-trip row does.
        QFile::remove(AppPaths::path(u"konfigdata/Eget9.dat"_s));
        edit(9, Edit());
        QCOMPARE(tool(u"Eget9"_s)->caption(), u"9"_s);
        QCOMPARE(tool(u"Eget9"_s)->toolTip(), Delivered + u" (Knapp nr: 9)"_s);
        QCOMPARE(readBytes(AppPaths::path(u"konfigdata/Eget9.dat"_s)), "\r\n"_ba);
    }

    void closingWithoutOkChangesNothing()
    {
        const QString data = AppPaths::path(u"konfigdata/Eget6.dat"_s);
        QFile::remove(data);
        // ok is false, so the dialog is rejected after typing and nothing reaches the button or
        // the disk.
        edit(6, Edit::fields(u"Ändrad"_s, u"Ny tips"_s, u"text"_s, false));
        QCOMPARE(tool(u"Eget6"_s)->caption(), u"6"_s);
        QCOMPARE(tool(u"Eget6"_s)->toolTip(), Delivered);
        QVERIFY(!QFileInfo::exists(data));
    }

    void resetBringsBackTheDeliveredButton()
    {
        edit(12, Edit::fields(u"Sidfot"_s, u"Min sidfot"_s, u"<HR>"_s));
        QCOMPARE(tool(u"Eget12"_s)->caption(), u"Sidfot"_s);
        // Reset after a custom setting brings back the number caption, the delivered tooltip, the
        // default icon and an empty text.
        edit(12, Edit::resetOnly());
        CommandTool *own = tool(u"Eget12"_s);
        QCOMPARE(own->caption(), u"12"_s);
        QCOMPARE(own->toolTip(), Delivered + u" (Knapp nr: 12)"_s);
        QCOMPARE(own->pictureName(), EgenTextMassa::defaultIconName());
        QCOMPARE(readBytes(AppPaths::path(u"konfigdata/Eget12.dat"_s)), "\r\n"_ba);
        // The button now inserts one line break and says nothing.
        click(u"Eget12"_s);
        QCOMPARE(m_doc->Text1->text(), u"\n"_s);
    }

    // A stored text that cannot be read is told, and OK keeps that file as
    // it was while caption and tooltip are still saved.
    void unreadableTextIsKept_data() { damagedFiles(); }
    // Both rows come from damagedFiles, with a folder standing in for the file when bytes is
    // empty.
    void unreadableTextIsKept()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        const QString data = AppPaths::path(u"konfigdata/Eget4.dat"_s);
        placeDamaged(data, bytes);
        // placeDamaged's checks return only from placeDamaged, so the test stops here if one of
        // them failed.
        if (QTest::currentTestFailed())
            return;
        bool readOnly = false;
        m_fx->env.modal->driver = [&readOnly](QDialog *d) {
            auto *dlg = qobject_cast<EgenTextMassa *>(d);
            QVERIFY(dlg);
            // An unreadable text leaves the box read-only with SSCommand1 disabled.
            readOnly = dlg->Text1->isReadOnly() && !dlg->SSCommand1->isEnabled();
            QVERIFY(dlg->Text1->toPlainText().isEmpty());
            dlg->ToolText->setText(u"Ny tipsruta"_s);
            // Even with "x" set in the box, OK must leave the damaged file's bytes unchanged.
            dlg->setBoxText(u"x"_s);
            dlg->Command1->click();
        };
        // The message opens with the file path followed by the reason from the data row.
        prompts()->expect(u"Filen "_s + data + u" "_s + why, Answer::OK, u"Egen knapp"_s);
        click(u"InstEget4"_s);
        m_fx->env.modal->driver = nullptr;
        QVERIFY(readOnly);
        QCOMPARE(tool(u"Eget4"_s)->toolTip(), u"Ny tipsruta (Knapp nr: 4)"_s);
        QVERIFY(prompts()->shown.last().text.contains(u"OK sparar ingen ny text"_s));
        // For a folder row, the folder is still there and is removed recursively; otherwise the
        // file still holds the same bytes.
        if (bytes.isEmpty()) {
            QVERIFY(QFileInfo(data).isDir());
            QVERIFY(QDir(data).removeRecursively());
        } else {
            QCOMPARE(readBytes(data), bytes);
            QVERIFY(QFile::remove(data));
        }
    }

    // A click on a button whose file holds no text tells why and inserts
    // nothing, as the button's dialog refuses to show it.
    void damagedTextIsNeverInserted_data() { damagedFiles(); }
    void damagedTextIsNeverInserted()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        const QString data = AppPaths::path(u"konfigdata/Eget1.dat"_s);
        placeDamaged(data, bytes);
        if (QTest::currentTestFailed())
            return;
        // The caret is placed inside existing text, so any insert would change it.
        m_doc->Text1->setText(u"<P>före</P>"_s);
        m_doc->Text1->setSelStart(3);
        prompts()->expect(u"Filen "_s + data + u" "_s + why, Answer::OK, u"Egen knapp"_s);
        click(u"Eget1"_s);
        // Checked here as well as in cleanup, so the icon and text checks below read the message
        // this click showed.
        QVERIFY(prompts()->allUsed());
        QCOMPARE(prompts()->shown.last().icon, MsgIcon::Exclamation);
        QVERIFY(prompts()->shown.last().text.contains(u"infogas därför inte"_s));
        QCOMPARE(m_doc->Text1->text(), u"<P>före</P>"_s);
        if (bytes.isEmpty())
            QVERIFY(QDir(data).removeRecursively());
        else
            QCOMPARE(readBytes(data), bytes);
        QFile::remove(data);
    }

    void numberedOwnText()
    {
        // Numbered own texts use eknapp<n>.dat, apart from the EgetN.dat files of the own buttons.
        const QString path = AppPaths::path(u"konfigdata/eknapp3.dat"_s);
        QFile::remove(path);
        prompts()->expect(u"Datafilen "_s + path + u" med textinnehåll för denna knapp saknas"_s, Answer::OK,
                          u"Datafil saknas"_s);
        // With the file missing, an exclamation prompt is shown and then the GlobSetup dialog is
        // left visible.
        InsertEgenKnapp(3);
        QCOMPARE(prompts()->shown.last().icon, MsgIcon::Exclamation);
        QVERIFY(GlobSetup_isShown());

        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // With the file present, the same call inserts its text with CRLF turned into LF.
        f.write("<P>\r\n");
        f.close();
        InsertEgenKnapp(3);
        QCOMPARE(m_doc->Text1->text(), u"<P>\n"_s);
    }

private:
    // Puts the damaged file of a row where a button keeps its text: the
    // bytes, or a folder where they are empty.
    static void placeDamaged(const QString &data, const QByteArray &bytes)
    {
        // Both a file and a folder of that name are cleared, so either form left by an earlier row
        // goes away.
        QFile::remove(data);
        QDir(data).removeRecursively();
        if (bytes.isEmpty()) {
            QVERIFY(QDir().mkpath(data));
        } else {
            QFile f(data);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The length is checked so a short write cannot go unnoticed.
            QCOMPARE(f.write(bytes), bytes.size());
        }
    }

    // Data files that hold no text; empty bytes stand for a folder in the file's place.
    static void damagedFiles()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("why");
        QTest::newRow("folder") << QByteArray() << u"är ingen vanlig fil."_s;
        // The explicit length keeps the bytes after the NUL, which the char-pointer constructor
        // would otherwise stop at.
        QTest::newRow("binary") << QByteArray("<P>\x01\x02\x00\xff\r\n", 9) << u"innehåller binära data"_s;
        QTest::newRow("utf-16") << QByteArray("\xff\xfe<\0P\0>\0\r\0\n\0", 12) << u"är sparad som UTF-16"_s;
        // 4096 bytes from a fixed seed, so the row holds the same bytes on every run.
        QByteArray noise(4096, '\0');
        QRandomGenerator seeded(78);
        for (char &c : noise)
            c = char(seeded.bounded(256));
        QTest::newRow("random bytes") << noise << u"innehåller binära data"_s;
    }

    static bool GlobSetup_isShown()
    {
        // existing gives null when the dialog was never made. Unloading it afterwards keeps later
        // tests from finding it open.
        GlobSetup *dlg = GlobSetup::existing();
        const bool shown = dlg && dlg->isVisible();
        GlobSetup::unload();
        return shown;
    }
};

QTEST_MAIN(TstOwnButtons)
#include "tst_OwnButtons.moc"
