/*
 * Qt Test cases for the side panel's scripts page and picture-marker page, run against a real
 * document window that DocumentCase provides. Each test gets a fresh state, a fresh document and
 * new page objects in init. Cleanup deletes them, checks that every prompt queued through
 * FakePrompts was used, closes the documents and wipes the plugins and picture folders. Script
 * tests write files straight into the plugins folder, reload the page, click an item and then
 * press its buttons or call its handlers. Prompt answers are queued in advance, and modal editor
 * windows are handled through env()->modal->driver. Results are checked in the editor's text,
 * colours and caret, and in the bytes on disk.
 */
#include <QtTest>

#include "core/base/Helpers.h"
#include "core/base/Dispatcher.h"
#include "core/base/AppState.h"
#include "documents/ColorCoding.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/AppPaths.h"
#include "platform/RichEdit.h"
#include "platform/TextCodec.h"
#include "sidepanel/PictureMarkerPage.h"
#include "core/base/PlainTextEditor.h"
#include "sidepanel/ScriptsPage.h"
#include "sidepanel/SidePanel.h"
#include "support/DocumentCase.h"

using namespace Qt::StringLiterals;

// The scripts page with its script files and text editor window, and the
// picture-marker page, working on real document windows.
class TstScriptAndMarkerPages : public QObject {
    Q_OBJECT

    DocumentCase m_doc;
    // Set again in each init; the pages are deleted and nulled in cleanup so no page state, such
    // as SelectedScript, carries from one test to the next.
    Form1 *m_form = nullptr;
    ScriptsPage *m_scripts = nullptr;
    PictureMarkerPage *m_markers = nullptr;

    TestEnv *env() const { return m_doc.env(); }
    FakePrompts *prompts() const { return m_doc.prompts(); }
    RichEdit *editor() const { return m_form->Text1; }
    // Absolute path of the plugins folder, where the scripts page lists its .pli files and where
    // every script in these tests is written.
    static QString pluginDir() { return AppPaths::path(u"plugins"_s); }

    static void writeBytes(const QString &path, const QByteArray &bytes)
    {
        // The folder may have been removed by cleanup or by a test, so it is created before
        // writing; QVERIFY here only leaves this helper, not the calling test.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
    }
    static QByteArray readBytes(const QString &path)
    {
        QFile f(path);
        // An unreadable file yields a fixed marker text instead of an empty array, so a byte
        // comparison against expected content fails visibly rather than matching an empty result.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<saknas>");
    }
    // A script file in the plugins folder, Windows-1252 with CR LF.
    static void writeScript(const QString &name, const QString &text)
    {
        // Goes through encodeCp1252, so a name like "hälsning" is stored with one byte per
        // character, as the page expects of a .pli file.
        writeBytes(pluginDir() + u'/' + name, TextCodec::encodeCp1252(text));
    }
    QStringList listed() const
    {
        // Names in list order as the page shows them, read straight from the Javafiler widget.
        QStringList out;
        for (int i = 0; i < m_scripts->Javafiler->count(); ++i)
            out << m_scripts->Javafiler->item(i)->text();
        return out;
    }
    void click(const QString &name)
    {
        // Only an exact name match counts; the first match is passed to the click handler
        // directly, the same as a user selecting the item.
        const QList<QListWidgetItem *> items = m_scripts->Javafiler->findItems(name, Qt::MatchExactly);
        QVERIFY2(!items.isEmpty(), qPrintable(name));
        m_scripts->Javafiler_Click(items.first());
    }
    void setText(const QString &text, int caret)
    {
        // Sets the editor text, then the caret; insertions and drops in the tests land at this
        // caret.
        editor()->setText(text);
        editor()->setSelStart(caret);
    }
    // A dragged script dropped onto the editor's viewport at the place of
    // character pos (no drag runs in a test, so the drop reaches the
    // filter the page installs on the editors straight away).
    bool dropScriptAt(const QMimeData *data, int pos)
    {
        QTextCursor c(editor()->document());
        c.setPosition(pos);
        // The drop point is the centre of the caret rectangle at pos, so the filter can map it
        // back to that character position.
        const QPoint at = editor()->cursorRect(c).center();
        QDropEvent drop(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        // Both the filter's return value and the event's accepted flag must hold; either alone is
        // not a handled drop.
        return ScriptsPage::dropFilter()->eventFilter(editor()->viewport(), &drop) && drop.isAccepted();
    }
    // What the editor does with a dropped marker at pos: it takes the drag's
    // data in as it takes pasted data.
    void dropMarkerAt(QMimeData *data, int pos)
    {
        editor()->setSelStart(pos);
        // QClipboard takes ownership of the mime data, so the caller must not delete it after this
        // call.
        QGuiApplication::clipboard()->setMimeData(data);
        editor()->paste();
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_doc.start();
        // Registers the side panel command handlers that the pageTool tests look up through
        // Dispatcher.
        registerSidePanelCommands();
    }
    void cleanupTestCase() { m_doc.stop(); }
    void init()
    {
        m_doc.freshState();
        // Clears the record of modal dialogs shown and any driver left by an earlier test, so the
        // tests' shown.isEmpty() checks count only their own dialogs.
        env()->modal->shown.clear();
        env()->modal->driver = nullptr;
        m_form = m_doc.freshDocument();
        QVERIFY(m_form);
        m_scripts = new ScriptsPage;
        m_markers = new PictureMarkerPage;
    }
    void cleanup()
    {
        delete m_scripts;
        delete m_markers;
        m_scripts = nullptr;
        m_markers = nullptr;
        // Fails the test if a queued prompt answer was never asked for, and lists the pending ones
        // in the message.
        QVERIFY2(prompts()->allUsed(), qPrintable(prompts()->pending().join(u" | "_s)));
        m_doc.closeDocuments();
        // Deletes everything tests wrote into the plugins and picture folders before
        // fillInstallation runs.
        QDir(pluginDir()).removeRecursively();
        QDir(PictureMarkerPage::pictureFolder()).removeRecursively();
        fillInstallation();
    }

    // --- script files ---

    void scriptOf_data()
    {
        QTest::addColumn<QString>("file");
        // The "-" sentinel means scriptOf must return no value at all, unlike an empty string,
        // which is a found marker with nothing after it.
        QTest::addColumn<QString>("script");   // "-": none
        QTest::newRow("as the page writes it")
            << u"[Orbelune PlugIn]\r\nDescription=x\r\n\r\nStart:\r\n<SCRIPT>\r\n</SCRIPT>\r\n"_s
            << u"\r\n<SCRIPT>\r\n</SCRIPT>\r\n"_s;
        QTest::newRow("marker in capitals") << u"START:\r\nalert(1)"_s << u"\r\nalert(1)"_s;
        // Only the first "Start:" counts, matched in any letter case; later markers stay part of
        // the script text.
        QTest::newRow("first marker wins") << u"start:a\r\nStart:b"_s << u"a\r\nStart:b"_s;
        // A marker with nothing after it still yields a value, the empty string.
        QTest::newRow("marker at the very end") << u"x\r\nStart:"_s << QString();
        QTest::newRow("no marker") << u"[Orbelune PlugIn]\r\nDescription=x\r\n<SCRIPT>"_s << u"-"_s;
        // The colon is required: "Start" alone is not a marker.
        QTest::newRow("marker without colon") << u"Start\r\n<SCRIPT>"_s << u"-"_s;
    }
    void scriptOf()
    {
        QFETCH(QString, file);
        QFETCH(QString, script);
        // Returns the text following the first "Start:" marker, with the marker itself removed, or
        // nothing when no marker is found.
        const std::optional<QString> got = ScriptFiles::scriptOf(file);
        if (script == u"-"_s) {
            QVERIFY(!got);
            return;
        }
        QVERIFY(got);
        QCOMPARE(*got, script);
    }

    void plainFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        // Plain names may contain blanks and letters outside ASCII; anything with a folder part, a
        // dot-only name, blanks only or a line break is rejected.
        QTest::newRow("default") << u"nytt script.pli"_s << true;
        QTest::newRow("swedish letters") << u"hälsning.pli"_s << true;
        QTest::newRow("parent folder") << u"../ut.pli"_s << false;
        QTest::newRow("dots alone") << u".."_s << false;
        QTest::newRow("slash") << u"under/ut.pli"_s << false;
        QTest::newRow("absolute") << u"/tmp/ut.pli"_s << false;
        QTest::newRow("backslash") << u"under\\ut.pli"_s << false;
        QTest::newRow("blanks only") << u"   "_s << false;
        QTest::newRow("line break") << u"a\nb.pli"_s << false;
    }
    void plainFileNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QCOMPARE(isPlainFileName(name), plain);
    }

    void shippedScriptsAreWellFormed()
    {
        const QStringList files = QDir(pluginDir()).entryList({u"*.pli"_s}, QDir::Files);
        // At least five shipped scripts are expected in the installation.
        QVERIFY(files.size() >= 5);
        for (const QString &name : files) {
            const QByteArray bytes = readBytes(pluginDir() + u'/' + name);
            // Windows-1252 with CR LF only.
            QVERIFY2(!bytes.contains("\n") || bytes.count("\n") == bytes.count("\r\n"), qPrintable(name));
            QVERIFY2(TextCodec::decodeDocument(bytes).encoding == TextCodec::Encoding::Windows1252, qPrintable(name));
            QVERIFY2(ScriptFiles::descriptionOf(pluginDir() + u'/' + name) != u"Beskrivning saknas..."_s,
                     qPrintable(name));
            const std::optional<QString> script = ScriptFiles::readScript(pluginDir() + u'/' + name);
            // The script part, read back with line breaks turned into LF, starts with the break
            // that follows "Start:" and holds a complete JavaScript block.
            QVERIFY2(script && script->contains(u"<SCRIPT LANGUAGE=\"JavaScript\">"_s)
                         && script->contains(u"</SCRIPT>"_s) && script->startsWith(u'\n'),
                     qPrintable(name));
        }
    }

    // --- the page ---

    void reloadListsAndCounts()
    {
        // The caption stays empty until the first reload.
        QVERIFY(m_scripts->Tree3Label->text().isEmpty());
        writeScript(u"a.pli"_s, u"Start:\r\nx"_s);
        writeBytes(pluginDir() + u"/inte.txt"_s, "Start:\r\n");
        // Counted after writing, so it includes the shipped scripts as well as a.pli; the .txt
        // file must not be listed even though it holds a marker.
        const int count = int(QDir(pluginDir()).entryList({u"*.pli"_s}, QDir::Files).size());
        m_scripts->ReloadJavaScript();
        QCOMPARE(m_scripts->Javafiler->count(), count);
        QVERIFY(listed().contains(u"a.pli"_s));
        QVERIFY(!listed().contains(u"inte.txt"_s));
        // With, say, six .pli files the caption starts with "6" followed by the fixed text.
        QCOMPARE(m_scripts->Tree3Label->text(),
                 QString::number(count)
                     + u" st tillgängliga script. Dra in och släpp dem i dokumentet eller Infoga dem..."_s);
    }

    void reloadWithoutFolderChangesNothing()
    {
        // Without a plugins folder, reload leaves the caption alone and the list stays empty.
        QDir(pluginDir()).removeRecursively();
        m_scripts->Tree3Label->setText(u"förut"_s);
        m_scripts->ReloadJavaScript();
        QCOMPARE(m_scripts->Tree3Label->text(), u"förut"_s);
        QCOMPARE(m_scripts->Javafiler->count(), 0);
    }

    void clickShowsDescription_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("shown");
        QTest::newRow("described") << u"[Orbelune PlugIn]\r\nFrom=Eva\r\nDescription=Visar datum\r\nStart:\r\n"_s
                                   << u"Visar datum"_s;
        // Both the section header and the key are matched in any letter case.
        QTest::newRow("key in other case") << u"[orbelune plugin]\r\ndescription=Liten hälsning\r\n"_s
                                           << u"Liten hälsning"_s;
        QTest::newRow("no description line") << u"[Orbelune PlugIn]\r\nFrom=Eva\r\nStart:\r\n"_s
                                             << u"Beskrivning saknas..."_s;
        // A Description key outside the plugin section is ignored, so the fallback text is shown.
        QTest::newRow("description in another section") << u"[Annat]\r\nDescription=x\r\n"_s
                                                        << u"Beskrivning saknas..."_s;
    }
    void clickShowsDescription()
    {
        QFETCH(QString, file);
        QFETCH(QString, shown);
        writeScript(u"b.pli"_s, file);
        m_scripts->ReloadJavaScript();
        click(u"b.pli"_s);
        // A click also records the file name in SelectedScript, which the insert, edit and drag
        // actions read later.
        QCOMPARE(m_scripts->SelectedScript, u"b.pli"_s);
        QCOMPARE(m_scripts->Tree3Label->text(), shown);
    }

    // Inserting: the script goes in at the caret, starting with the line
    // break after "Start:", its tags coloured; any other answer or a file
    // that is missing or has no marker writes nothing.
    void insert_data()
    {
        // A null file means the script is clicked while its file exists and is deleted just before
        // the insert.
        QTest::addColumn<QString>("file");       // empty: no such file
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("result");
        const QString script = u"[Orbelune PlugIn]\r\nDescription=d\r\n\r\nStart:\r\n<SCRIPT>\r\nx=1;\r\n</SCRIPT>\r\n"_s;
        // Text goes in at caret 2 with CR LF turned into LF; the answer No leaves "abcd" as it is.
        QTest::newRow("yes") << script << int(Answer::Yes) << u"ab\n<SCRIPT>\nx=1;\n</SCRIPT>\ncd"_s;
        QTest::newRow("no") << script << int(Answer::No) << u"abcd"_s;
        QTest::newRow("marker in capitals") << u"START:<B>fet</B>"_s << int(Answer::Yes) << u"ab<B>fet</B>cd"_s;
        QTest::newRow("no marker") << u"Description=d\r\n<SCRIPT>"_s << int(Answer::Yes) << u"abcd"_s;
        QTest::newRow("file gone") << QString() << int(Answer::Yes) << u"abcd"_s;
    }
    void insert()
    {
        QFETCH(QString, file);
        QFETCH(int, answer);
        QFETCH(QString, result);
        // A stub with a marker is written even for the missing-file row, so the item exists to be
        // clicked.
        writeScript(u"c.pli"_s, file.isNull() ? u"Start:x"_s : file);
        m_scripts->ReloadJavaScript();
        click(u"c.pli"_s);
        if (file.isNull())
            QFile::remove(pluginDir() + u"/c.pli"_s);
        setText(u"abcd"_s, 2);
        // The queued answer is given to the confirmation prompt that names the selected file and
        // has the title "Infoga script".
        prompts()->expect(u"Infoga script 'c.pli' i dokumentet där markören är placerad?"_s, answer, u"Infoga script"_s);
        m_scripts->Command14->click();
        QCOMPARE(editor()->text(), result);
        // The editor must still be visible to the form after the insert, whatever the answer was.
        QVERIFY(editor()->isVisibleTo(m_form));
        if (result.contains(u"<B>"_s)) {
            // The tags in the tag colour, the caret after the script.
            QCOMPARE(colourMask(editor(), ColorCoding::textColor()).mid(2, 10), u".T.....TT."_s);
            // The caret ends after the inserted script: 2 plus its 10 characters gives 12.
            QCOMPARE(editor()->selStart(), 12);
        }
    }

    void insertWithoutDocumentOrSelection()
    {
        writeScript(u"d.pli"_s, u"Start:<P>"_s);
        m_scripts->ReloadJavaScript();
        // Nothing clicked yet: the question names no script and nothing is written.
        setText(u"x"_s, 1);
        // With no item clicked, SelectedScript is empty, so the question shows empty quotes and
        // the answer Yes still writes nothing.
        prompts()->expect(u"Infoga script '' i dokumentet"_s, Answer::Yes);
        m_scripts->Command14_Click();
        QCOMPARE(editor()->text(), u"x"_s);
        // No document open: the question, then nothing.
        click(u"d.pli"_s);
        // With every document closed, the question is still asked, but there is no editor to write
        // into and no document is opened.
        m_doc.closeDocuments();
        prompts()->expect(u"Infoga script 'd.pli'"_s, Answer::Yes);
        m_scripts->Command14_Click();
        QVERIFY(!ActiveDocument());
    }

    void dragCarriesTheScriptAndDropsThroughTheWriter()
    {
        // Before any click: the notice and no drag.
        prompts()->expect(u"Markera det javascript du vill använda och försök igen..."_s, Answer::OK,
                          u"Välj javascript"_s);
        // With no script selected, starting a drag shows the notice and returns no data.
        QVERIFY(!m_scripts->Javafiler_OLEStartDrag());

        writeScript(u"e.pli"_s, u"Description=d\r\nstart:\r\n<SCRIPT>\r\n</SCRIPT>"_s);
        writeScript(u"utan.pli"_s, u"Description=d\r\n<SCRIPT>"_s);
        m_scripts->ReloadJavaScript();
        click(u"utan.pli"_s);
        // A selected file without a "Start:" marker also gives no drag data, and no prompt.
        QVERIFY(!m_scripts->Javafiler_OLEStartDrag());
        click(u"e.pli"_s);
        std::unique_ptr<QMimeData> data(m_scripts->Javafiler_OLEStartDrag());
        QVERIFY(data);
        // The drag carries the script part only, from the line break after the lower-case marker,
        // with line breaks turned into LF.
        QCOMPARE(data->text(), u"\n<SCRIPT>\n</SCRIPT>"_s);

        setText(u"ett två"_s, 0);
        QVERIFY(dropScriptAt(data.get(), 3));
        // Dropped at position 3, between "ett" and the blank; the 19 characters of the script go
        // in there.
        QCOMPARE(editor()->text(), u"ett\n<SCRIPT>\n</SCRIPT> två"_s);
        QCOMPARE(colourMask(editor(), ColorCoding::textColor()), u".....TTTTTT...TTTTTTT....."_s);
        // The caret ends after the drop: 3 plus 19 gives 22.
        QCOMPARE(editor()->selStart(), 22);
    }

    // --- editing and new scripts ---

    void editMissingFileTells()
    {
        m_scripts->SelectedScript = u"borta.pli"_s;
        // Editing a file that does not exist shows the notice with the full path and opens no
        // editor window.
        prompts()->expect(u"Filen "_s + pluginDir() + u"/borta.pli saknas..."_s, Answer::OK, u"Fil saknas"_s);
        m_scripts->Command15->click();
        QVERIFY(env()->modal->shown.isEmpty());
    }

    // The editor window keeps the file's encoding and CR LF line breaks.
    void editWritesBackInTheFilesForm()
    {
        writeScript(u"f.pli"_s, u"Description=gammal\r\nStart:\r\nåäö\r\n"_s);
        m_scripts->ReloadJavaScript();
        click(u"f.pli"_s);
        QString seen;
        // Runs when the editor dialog is shown modally: it records the text as loaded, replaces it
        // and saves through the Save button.
        env()->modal->driver = [&](QDialog *d) {
            auto *ed = qobject_cast<PlainTextEditor *>(d);
            QVERIFY(ed);
            seen = ed->Text1->toPlainText();
            ed->Text1->setPlainText(u"Description=ny\nStart:\nåäö €\n"_s);
            ed->CmdSave->click();
        };
        m_scripts->Command15->click();
        // The editor shows the file with LF line breaks, while on disk they are CR LF.
        QCOMPARE(seen, u"Description=gammal\nStart:\nåäö\n"_s);
        // Written back in Windows-1252 with CR LF; the euro sign also fits into one byte of that
        // encoding.
        QCOMPARE(readBytes(pluginDir() + u"/f.pli"_s), QByteArray("Description=ny\r\nStart:\r\n\xE5\xE4\xF6 \x80\r\n"));
        // SelectedScript still names the edited file after saving.
        QCOMPARE(m_scripts->SelectedScript, u"f.pli"_s);
    }

    void editorAsksBeforeLosingAnything()
    {
        const QString path = pluginDir() + u"/g.pli"_s;
        writeScript(u"g.pli"_s, u"Start:\r\nx\r\n"_s);
        {
            // A character Windows-1252 lacks: No keeps the file and the window open.
            PlainTextEditor ed;
            QVERIFY(ed.openFile(path));
            // The arrow is not in Windows-1252, so saving must ask whether to switch to UTF-8.
            ed.Text1->setPlainText(u"Start:\n→\n"_s);
            prompts()->expect(u"Vill du spara filen som UTF-8?"_s, Answer::No);
            QVERIFY(!ed.save());
            // Answering No makes save fail and leaves the file's bytes as they were.
            QCOMPARE(readBytes(path), QByteArray("Start:\r\nx\r\n"));
            prompts()->expect(u"Vill du spara filen som UTF-8?"_s, Answer::Yes);
            QVERIFY(ed.save());
            // Answering Yes writes UTF-8, still with CR LF line breaks.
            QCOMPARE(readBytes(path), u"Start:\r\n→\r\n"_s.toUtf8());
            // Closing with changes asks; No keeps the window.
            ed.show();
            ed.Text1->appendPlainText(u"mer"_s);
            prompts()->expect(u"Ändringarna i filen har inte sparats"_s, Answer::No);
            // An unsaved change makes reject ask first; No keeps the window open, Yes closes it.
            ed.reject();
            QVERIFY(ed.isVisible());
            prompts()->expect(u"Ändringarna i filen har inte sparats"_s, Answer::Yes);
            ed.reject();
            QVERIFY(!ed.isVisible());
        }
        // A file that cannot be read whole is not opened at all.
        prompts()->expect(u"kunde inte läsas in för redigering"_s, Answer::OK, u"Fil kan ej läsas"_s);
        // The plugins folder itself is passed as a file path; it cannot be read, so a notice is
        // shown and no editor window opens.
        QVERIFY(!EditTextFile(pluginDir()));
        QVERIFY(env()->modal->shown.isEmpty());
    }

    void newScriptIsWrittenAndOpened()
    {
        // The owner name fills the From line of the new file, written in Windows-1252.
        state().OwnerName = u"Åsa Ek"_s;
        m_scripts->ReloadJavaScript();
        const QString caption = m_scripts->Tree3Label->text();
        const int before = m_scripts->Javafiler->count();
        // Queued answers for the two input prompts, in the order the page asks them: the file
        // name, then the description.
        prompts()->expectInput(u"Ange namn på den fil scriptet skall sparas i, samt lägg till filändelsen (.pli):"_s,
                               u"nytt script.pli"_s);
        prompts()->expectInput(u"Ange en beskrivning av vad det nya scriptet utför:"_s, u"Visar klockan"_s);
        QString opened;
        env()->modal->driver = [&](QDialog *d) {
            auto *ed = qobject_cast<PlainTextEditor *>(d);
            QVERIFY(ed);
            opened = ed->path();
            // Closes the editor window that opens on the new file at once, after recording which
            // path it was opened on.
            d->reject();
        };
        m_scripts->Command7->click();
        const QString path = pluginDir() + u"/nytt script.pli"_s;
        QCOMPARE(opened, path);
        // The input prompts' titles and default values are checked in the order the page asked for
        // them.
        QCOMPARE(prompts()->inputTitles, (QStringList{u"Skapa nytt script"_s, u"Beskrivning av script"_s}));
        QCOMPARE(prompts()->inputDefaults, (QStringList{u"nytt script.pli"_s, u"Script som..."_s}));
        // Header section, a blank line, the marker and an empty JavaScript block, each line ending
        // in CR LF.
        QCOMPARE(readBytes(path), QByteArray("[Orbelune PlugIn]\r\nFrom=\xC5sa Ek\r\nDescription=Visar klockan\r\n\r\n"
                                             "Start:\r\n<SCRIPT LANGUAGE=\"JavaScript\">\r\n\r\n\r\n</SCRIPT>\r\n"));
        QCOMPARE(m_scripts->Javafiler->count(), before + 1);
        // The list grows by one, but the caption is left as it was before.
        QCOMPARE(m_scripts->Tree3Label->text(), caption);
        // Read back as the page reads it.
        QCOMPARE(ScriptFiles::descriptionOf(path), u"Visar klockan"_s);
        QCOMPARE(*ScriptFiles::readScript(path), u"\n<SCRIPT LANGUAGE=\"JavaScript\">\n\n\n</SCRIPT>\n"_s);

        // The same name again: the notice, and the file stays as it is.
        prompts()->expectInput(u"Ange namn på den fil"_s, u"nytt script.pli"_s);
        prompts()->expect(u"Filen "_s + path + u" finns redan, använd ett annat filnamn..."_s, Answer::OK,
                          u"Scriptfil finns redan"_s);
        m_scripts->Command7_Click();
        // The second attempt shows only the notice, so the one editor window opened by the first
        // run is still the only dialog recorded.
        QCOMPARE(env()->modal->shown.size(), 1);
    }

    void newScriptRefusesOtherPlacesAndCancel_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("cancel") << QString();
        QTest::newRow("parent folder") << u"../ut.pli"_s;
        QTest::newRow("absolute path") << u"/tmp/ut.pli"_s;
        QTest::newRow("subfolder") << u"sub/ut.pli"_s;
    }
    void newScriptRefusesOtherPlacesAndCancel()
    {
        QFETCH(QString, name);
        m_scripts->ReloadJavaScript();
        // Both folders are listed before and after, to prove that no file was written either
        // beside or inside the plugins folder.
        const QStringList before = QDir(AppPaths::appPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const QStringList pluginsBefore = QDir(pluginDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        prompts()->expectInput(u"Ange namn på den fil"_s, name);
        if (!name.isNull())
            prompts()->expect(u"Ange bara ett filnamn, utan katalog"_s, Answer::OK, u"Skapa nytt script"_s);
        m_scripts->Command7_Click();
        QCOMPARE(QDir(AppPaths::appPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        QCOMPARE(QDir(pluginDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), pluginsBefore);
        // Passes unless this is the absolute-path row and the file exists at that path.
        QVERIFY(!QFile::exists(u"/tmp/ut.pli"_s) || name != u"/tmp/ut.pli"_s);
        QVERIFY(env()->modal->shown.isEmpty());
    }

    void pageToolLoadsThePage()
    {
        writeScript(u"h.pli"_s, u"Start:"_s);
        // Calls the handler registered under this command id with no argument; it must show the
        // scripts page already loaded with the list.
        Dispatcher::handler(u"76"_s)(nullptr);
        auto *page = qobject_cast<ScriptsPage *>(sidePanel()->pageWidget(SidePanel::Scripts));
        QVERIFY(page);
        QCOMPARE(sidePanel()->shownPage(), int(SidePanel::Scripts));
        // The file written just before the command must appear exactly once.
        QVERIFY(page->Javafiler->findItems(u"h.pli"_s, Qt::MatchExactly).size() == 1);
        QVERIFY(page->Tree3Label->text().contains(u" st tillgängliga script."_s));
    }

    // --- picture markers ---

    void markersStandInTheirPlaces_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("topTwips");
        // Pins are 360 twips apart from 180 (PinPic1 at 180, PinPic10 at 3420); buttons are 300
        // apart from 180 (Picture5 at 180, Picture3 at 3480). Note that PinPic4 comes before
        // PinPic3.
        const struct {
            const char *object, *file;
            int top;
        } rows[] = {{"PinPic1", "pin_black.gif", 180},         {"PinPic2", "pin_blue.gif", 540},
                    {"PinPic4", "pin_lightblue.gif", 900},     {"PinPic3", "pin_green.gif", 1260},
                    {"PinPic5", "pin_lightgreen.gif", 1620},   {"PinPic6", "pin_orange.gif", 1980},
                    {"PinPic7", "pin_pink.gif", 2340},         {"PinPic8", "pin_purple.gif", 2700},
                    {"PinPic9", "pin_red.gif", 3060},          {"PinPic10", "pin_yellow.gif", 3420},
                    {"Picture5", "butt_inledning.gif", 180},   {"Picture8", "butt_pic.gif", 480},
                    {"Picture7", "butt_link.gif", 780},        {"Picture4", "butt_form.gif", 1080},
                    {"Picture12", "butt_table.gif", 1380},     {"Picture11", "butt_stycketext.gif", 1680},
                    {"Picture9", "butt_sidfot.gif", 1980},     {"Picture10", "butt_sidhuvud.gif", 2280},
                    {"Picture6", "butt_javascript.gif", 2580}, {"Picture14", "butt_vbscript.gif", 2880},
                    {"Picture13", "butt_testkod.gif", 3180},   {"Picture3", "butt_comment.gif", 3480}};
        for (const auto &r : rows)
            QTest::newRow(r.object) << QString::fromLatin1(r.object) << QString::fromLatin1(r.file) << r.top;
    }
    void markersStandInTheirPlaces()
    {
        QFETCH(QString, object);
        QFETCH(QString, file);
        QFETCH(int, topTwips);
        // The page holds 22 markers: ten pins and twelve buttons.
        QCOMPARE(m_markers->markers().size(), 22);
        auto *m = m_markers->Frame3->findChild<MarkerPicture *>(object);
        QVERIFY(m);
        QCOMPARE(m->fileName(), file);
        // Twips are turned into pixels at 15 per pixel: PinPic2 at 540 twips stands at y = 36.
        QCOMPARE(m->y(), topTwips / 15);
        // A new page has no pictures until LoadTaggPics runs.
        QVERIFY(!m->hasPicture());
        // The shipped picture is there and is loaded.
        m_markers->LoadTaggPics();
        QVERIFY(m->hasPicture());
        // Pins are 25 by 25 pixels, and the button pictures are 137 by 21.
        const QSize want = object.startsWith(u"Pin"_s) ? QSize(25, 25) : QSize(137, 21);
        QCOMPARE(QImage(m->picturePath()).size(), want);
    }

    void missingPicturesLeaveMarkersEmpty()
    {
        const QString dir = PictureMarkerPage::pictureFolder();
        QVERIFY(QDir(dir).removeRecursively());
        m_markers->LoadTaggPics();
        for (MarkerPicture *m : m_markers->markers())
            QVERIFY2(!m->hasPicture(), qPrintable(m->objectName()));
        // Missing pictures raise no prompt; the markers are simply left empty.
        QVERIFY(prompts()->shown.isEmpty());

        // Only the red pin: only PinPic9, also on the next load.
        QDir().mkpath(dir);
        QVERIFY(QFile::copy(QDir(AppPaths::shippedDir()).filePath(u"sys/bokmarksbilder/pin_red.gif"_s),
                            dir + u"/pin_red.gif"_s));
        // Two rounds show that loading again gives the same result: only PinPic9, which maps to
        // pin_red.gif, has a picture.
        for (int round = 0; round < 2; ++round) {
            m_markers->LoadTaggPics();
            for (MarkerPicture *m : m_markers->markers())
                QCOMPARE(m->hasPicture(), m == m_markers->PinPic9);
        }
        // A picture gone since the last load: the next load clears it.
        QFile::remove(dir + u"/pin_red.gif"_s);
        m_markers->LoadTaggPics();
        // Loading again after the file is gone clears the picture that an earlier load had set.
        QVERIFY(!m_markers->PinPic9->hasPicture());
    }

    void dragCompletionRestoresThePicture()
    {
        m_markers->LoadTaggPics();
        m_markers->PinPic2->setPixmap(QPixmap());
        // After a drag has emptied a marker, completing the drag reloads its picture from the
        // file.
        m_markers->markerDragCompleted(m_markers->PinPic2);
        QVERIFY(m_markers->PinPic2->hasPicture());
        // Its file gone: the marker is left as it is.
        QVERIFY(QFile::remove(m_markers->Picture7->picturePath()));
        m_markers->markerDragCompleted(m_markers->Picture7);
        // Once the file is gone, completing the drag leaves the marker as it is, so one that still
        // shows a picture keeps it.
        QVERIFY(m_markers->Picture7->hasPicture());
        m_markers->Picture7->setPixmap(QPixmap());
        m_markers->markerDragCompleted(m_markers->Picture7);
        QVERIFY(!m_markers->Picture7->hasPicture());
        // A marker that is empty and has no file offers no drag data.
        QVERIFY(!m_markers->Picture7->dragData());
    }

    // A dropped marker shows in the editor and is never saved.
    void droppedMarkerIsNotSaved()
    {
        m_markers->LoadTaggPics();
        setText(u"<P>ett</P>\n<P>två</P>"_s, 0);
        const QString path = env()->file(u"sida.htm"_s);
        // Saved once before any drop, so the later save can be compared byte for byte.
        QVERIFY(SaveDocument(path, 0));
        const QByteArray saved = readBytes(path);
        QMimeData *pin = m_markers->PinPic9->dragData();
        QVERIFY(pin && pin->hasImage());
        QCOMPARE(pin->imageData().value<QImage>().size(), QSize(25, 25));
        // Both markers go in through the paste path, at positions 6 and 11; the clipboard takes
        // ownership of each mime object.
        dropMarkerAt(pin, 6);
        dropMarkerAt(m_markers->Picture12->dragData(), 11);
        QCOMPARE(editor()->pictureCount(), 2);
        // The raw text holds no trace of the two pictures, which is why saving gives the same
        // bytes.
        QCOMPARE(editor()->toRawText(), u"<P>ett</P>\n<P>två</P>"_s);
        QVERIFY(SaveDocument(path, 0));
        QCOMPARE(readBytes(path), saved);
        // Saving does not remove the dropped pictures from the editor.
        QCOMPARE(editor()->pictureCount(), 2);
    }

    void pageToolLoadsTheMarkers()
    {
        // The handler registered under this command id shows the marker page with every marker's
        // picture loaded.
        Dispatcher::handler(u"21"_s)(nullptr);
        auto *page = qobject_cast<PictureMarkerPage *>(sidePanel()->pageWidget(SidePanel::PictureMarkers));
        QVERIFY(page);
        QCOMPARE(sidePanel()->shownPage(), int(SidePanel::PictureMarkers));
        QCOMPARE(page->Label11->text(), u"Temporära bildmarkeringar"_s);
        for (MarkerPicture *m : page->markers())
            QVERIFY2(m->hasPicture(), qPrintable(m->objectName()));
    }
};

QTEST_MAIN(TstScriptAndMarkerPages)
#include "tst_ScriptAndMarkerPages.moc"
