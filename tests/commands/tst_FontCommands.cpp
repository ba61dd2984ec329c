/*
 * Runs a Qt Test suite for the font commands. It covers the pure helpers that parse font template
 * files, take the value out of a size entry and build the face list. It also covers the three bar
 * combos (templates, sizes, faces), which insert FONT tags into the editor, and the two font-tool
 * commands that start outside programs. A DocumentCase fixture is started once per run: its
 * launcher records started programs and opened URLs, and FakePrompts scripts the message boxes
 * each test expects. Before each test, init resets settings and template files and opens a fresh
 * document, which fills the combos; cleanup closes documents and fails if a scripted prompt went
 * unshown. Editor contents use MarkedText notation, with | for the caret and [ ] for a selection.
 */
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTextDocument>
#include <QtTest>

#include "core/base/Dispatcher.h"
#include "commands/FontLists.h"
#include "shell/RegisterAll.h"
#include "core/base/AppState.h"
#include "core/base/Preferences.h"
#include "shell/MDIForm1.h"
#include "core/base/MainWindow.h"
#include "documents/Form1.h"
#include "platform/AppPaths.h"
#include "platform/CommandBar.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"
#include "platform/TextCodec.h"
#include "support/DocumentCase.h"
#include "support/MarkedText.h"

using namespace Qt::StringLiterals;

namespace {

using namespace MarkedText;

// Writes the given lines as the template file for a numbered slot; a failed write fails the
// current test through QVERIFY, which returns only from this helper.
void writeTemplate(int slot, const QStringList &lines)
{
    QVERIFY(TextCodec::writeDataLines(fontTemplatePath(slot), lines));
}

} // namespace

class TstFontCommands : public QObject {
    Q_OBJECT

    DocumentCase m_doc;
    // Replaced in every init by the prompts that freshState returns; cleanup checks that each
    // expected prompt was shown.
    FakePrompts *m_prompts = nullptr;
    // The document opened in init, whose editor every insertion test writes into.
    Form1 *m_form = nullptr;
    RichEdit *editor() const { return m_form->Text1; }

    // Looks a combo up by its caption through FontComboTool; when none is found it records a
    // failure naming the combo, then returns the null pointer it got.
    static CommandTool *combo(const QString &name)
    {
        CommandTool *t = FontComboTool(name);
        if (!t)
            QTest::qFail(qPrintable(u"no combo "_s + name), __FILE__, __LINE__);
        return t;
    }

private Q_SLOTS:
    // Builds the bar with its combos and registers the commands once for the whole run, before
    // init opens any document.
    void initTestCase()
    {
        m_doc.start();
        MDIForm1::instance()->InitializeBar();   // the designed bar with its three combos
        registerAllCommands();
    }
    void cleanupTestCase() { m_doc.stop(); }

    // Writes the ColorText setting from TextColor so colourMask can tell text from tag colour, and
    // switches off the help and conversion preferences. It removes the template files for slots 3
    // to 9 so those slots start empty, while slots 0 to 2 keep their files.
    void init()
    {
        m_prompts = m_doc.freshState();
        Services::settings().set(u"Default"_s, u"ColorText"_s, QString::number(TextColor));
        Prefs::SyntaxHelp.set(QStringLiteral("0"));
        Prefs::AssistanceHelp.set(QStringLiteral("0"));
        Prefs::BrYes.set(QStringLiteral("0"));
        Prefs::KonvSweCharYes.set(QStringLiteral("0"));
        for (int n = 3; n <= 9; ++n)
            QFile::remove(fontTemplatePath(n));
        m_doc.env()->launcher->calls.clear();
        m_doc.env()->launcher->opened.clear();
        m_form = m_doc.freshDocument();   // the first document fills the combos
        QVERIFY(m_form);
        QVERIFY(FontCombosReady());
    }

    // Ends What's This mode in case a test left it on, then reports the texts of any unused
    // prompts joined by '|'.
    void cleanup()
    {
        WhatsThis::end();
        m_doc.closeDocuments();
        QVERIFY2(m_prompts->allUsed(), qPrintable(m_prompts->pending().join(u'|')));
    }

    // ---- the template file ----

    void templateFile_data()
    {
        // The colour is read as an integer whose low byte is red, so 255 becomes FF0000 and
        // 16711680 (0xFF0000) becomes 0000FF.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("color");   // "none": no COLOR attribute
        QTest::newRow("as the dialog writes it")
            << QStringList{u"Template:Rubrik"_s, u"Font:Verdana"_s, u"Size:Storlek 3"_s, u"Color: 255"_s}
            << u"Verdana"_s << u"3"_s << u"FF0000"_s;
        QTest::newRow("blue is the high byte") << QStringList{u"Color: 16711680"_s} << u""_s << u""_s << u"0000FF"_s;
        // A key is found anywhere in a line, but its value is read at the fixed column after the
        // key, so "XFont:Arial" read from column 5 gives ":Arial".
        QTest::newRow("values at fixed columns, keys anywhere")
            << QStringList{u"XFont:Arial"_s, u"Size:Storlek 12"_s, u"xColor:  42"_s} << u":Arial"_s << u"12"_s
            << u"2A0000"_s;
        QTest::newRow("a later line wins") << QStringList{u"Font:A"_s, u"Font:B"_s} << u"B"_s << u""_s << u"none"_s;
        QTest::newRow("colour not a number") << QStringList{u"Font:A"_s, u"Color: röd"_s} << u"A"_s << u""_s
                                             << u"none"_s;
        // 16777216 is 0x1000000, one past the largest 24-bit colour, so no colour is kept.
        QTest::newRow("colour out of range") << QStringList{u"Color: 16777216"_s} << u""_s << u""_s << u"none"_s;
        QTest::newRow("empty file") << QStringList{} << u""_s << u""_s << u"none"_s;
        QTest::newRow("Swedish face name") << QStringList{u"Font:Åbo Sans"_s} << u"Åbo Sans"_s << u""_s << u"none"_s;
    }

    void templateFile()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, face);
        QFETCH(QString, size);
        QFETCH(QString, color);
        const FontTemplate t = parseFontTemplate(lines);
        QCOMPARE(t.face, face);
        QCOMPARE(t.size, size);
        // Maps a missing colour to "none" so rows can state that no COLOR attribute applies.
        QCOMPARE(t.color.value_or(u"none"_s), color);
    }

    void sizeValue_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("value");
        // The value is everything after the first colon, leading space kept; an entry with no
        // colon is returned whole.
        QTest::newRow("other size") << u"Annan storlek: 3"_s << u" 3"_s;
        QTest::newRow("smaller") << u"Minska typsnitt: -1"_s << u" -1"_s;
        QTest::newRow("no colon") << u"7"_s << u"7"_s;
        QTest::newRow("first colon only") << u"a:b:c"_s << u"b:c"_s;
    }

    void sizeValue()
    {
        QFETCH(QString, entry);
        QFETCH(QString, value);
        QCOMPARE(fontSizeValue(entry), value);
    }

    // ---- picks in the combos ----

    void templatePick_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("written");
        // The face is written with ",Arial" as a fallback, a plain number size goes unquoted, and
        // the colour is written as #RRGGBB.
        QTest::newRow("full template") << QStringList{u"Template:Rubrik"_s, u"Font:Verdana"_s, u"Size:Storlek 3"_s,
                                                      u"Color: 255"_s}
                                       << u"Rubrik"_s << u"<FONT FACE=\"Verdana,Arial\" SIZE=3 COLOR=#FF0000>"_s;
        // Bare, the empty size would take " COLOR=#000000" for its value.
        QTest::newRow("no size line") << QStringList{u"Template:T"_s, u"Font:Arial"_s, u"Color: 0"_s} << u"T"_s
                                      << u"<FONT FACE=\"Arial,Arial\" SIZE=\"\" COLOR=#000000>"_s;
        // A size that is not a single number is quoted, and quotes in the face name become &quot;.
        QTest::newRow("typed size and face with quotes")
            << QStringList{u"Template:T"_s, u"Font:\"Min\" stil"_s, u"Size:Storlek 3 4"_s} << u"T"_s
            << u"<FONT FACE=\"&quot;Min&quot; stil,Arial\" SIZE=\"3 4\">"_s;
        QTest::newRow("colour not a number: no COLOR")
            << QStringList{u"Template:T"_s, u"Font:Arial"_s, u"Size:Storlek 2"_s, u"Color: blå"_s} << u"T"_s
            << u"<FONT FACE=\"Arial,Arial\" SIZE=2>"_s;
        // A file with no Template: line is listed under EmptyFontTemplate, yet picking it still
        // inserts its tag.
        QTest::newRow("no name: a dash entry that still inserts")
            << QStringList{u"Font:Tahoma"_s, u"Size:Storlek 1"_s, u"Color: 65280"_s} << EmptyFontTemplate
            << u"<FONT FACE=\"Tahoma,Arial\" SIZE=1 COLOR=#00FF00>"_s;
    }

    void templatePick()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, listed);
        QFETCH(QString, written);
        // Slot 4 is one of the slots init emptied, so only this file can fill it.
        writeTemplate(4, lines);
        LoadFontTemplates();
        CommandTool *templates = combo(u"Fontmallar"_s);
        // The combo always lists ten slots; slot 5 has no file and so shows EmptyFontTemplate.
        QCOMPARE(templates->items().size(), 10);
        QCOMPARE(templates->items().at(4), listed);
        QCOMPARE(templates->items().at(5), EmptyFontTemplate);
        setUp(editor(), u"x|y"_s);
        templates->pick(4);
        QCOMPARE(marked(editor()), u"x"_s + written + u"|y"_s);
        // The brackets in the text colour, what stands between them in the tag colour.
        QCOMPARE(colourMask(editor(), TextColor),
                 u".."_s + QString(written.size() - 2, u'T') + u".."_s);
        // Focus must return to the editor; the check is skipped when no window is active, as in a
        // headless run.
        QVERIFY(editor()->hasFocus() || !QApplication::activeWindow());
    }

    void shippedTemplatesAreListed()
    {
        LoadFontTemplates();
        const QStringList items = combo(u"Fontmallar"_s)->items();
        // The three shipped templates fill the first three slots, which init never removes.
        QCOMPARE(items.mid(0, 3), QStringList({u"Brödtext"_s, u"Rubrik"_s, u"Varning"_s}));
        setUp(editor(), u"|"_s);
        combo(u"Fontmallar"_s)->pick(1);
        QCOMPARE(editor()->text(), u"<FONT FACE=\"Arial,Arial\" SIZE=5 COLOR=#000080>"_s);
    }

    void templatePickRefused_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("before");
        // Slot 6 has no file, so the pick does nothing and shows no message.
        QTest::newRow("empty slot: nothing, no message") << 6 << u"x|"_s;
        // A pick with selected text is refused with an information message and leaves the text as
        // it was.
        QTest::newRow("selected text: told, nothing written") << 0 << u"[ord]"_s;
    }

    void templatePickRefused()
    {
        QFETCH(int, slot);
        QFETCH(QString, before);
        LoadFontTemplates();
        setUp(editor(), before);
        // Only the selection row expects the message, and it is recognised by the '[' in its
        // starting text.
        const bool told = before.contains(u'[');
        if (told)
            m_prompts->expect(u"Du kan inte använda markerad text med denna funktion..."_s, Answer::OK, u"Viktigt"_s);
        combo(u"Fontmallar"_s)->pick(slot);
        QCOMPARE(m_prompts->shown.size(), told ? 1 : 0);
        if (told)
            QCOMPARE(m_prompts->shown.first().icon, MsgIcon::Information);
        QCOMPARE(marked(editor()), before);
    }

    void sizePick_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("mask");
        // " 5" is the value after the colon, so the tag is "<FONT SIZE= 5>": 12 tag-coloured
        // characters between two text-coloured brackets.
        QTest::newRow("at the caret") << u"Annan storlek: 5"_s << u"|"_s << u"<FONT SIZE= 5>|"_s
                                      << u"."_s + QString(12, u'T') + u"."_s;
        // With a selection, the text is wrapped and the caret ends after "</FONT SIZE>", whose 10
        // inner characters take the tag colour; the five dots are '>', "abc" and '<'.
        QTest::newRow("around the selection")
            << u"Annan storlek: 5"_s << u"[abc]"_s << u"<FONT SIZE= 5>abc</FONT SIZE>|"_s
            << u"."_s + QString(12, u'T') + u"....."_s + QString(10, u'T') + u"."_s;
        QTest::newRow("smaller") << u"Minska typsnitt: -1"_s << u"|"_s << u"<FONT SIZE= -1>|"_s
                                 << u"."_s + QString(13, u'T') + u"."_s;
    }

    void sizePick()
    {
        QFETCH(QString, entry);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, mask);
        CommandTool *sizes = combo(u"Fontstorlek"_s);
        const int index = int(sizes->items().indexOf(entry));
        QVERIFY(index >= 0);
        setUp(editor(), before);
        sizes->pick(index);
        QCOMPARE(marked(editor()), after);
        QCOMPARE(colourMask(editor(), TextColor), mask);
        // One undo restores the plain text, so each insertion, wrapping included, forms a single
        // undo step.
        editor()->document()->undo();
        QCOMPARE(editor()->text(), QString(before).remove(u'|').remove(u'[').remove(u']'));
    }

    void facePick_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("mask");
        // Unlike the size tag, the face tags are tag-coloured in full, brackets included, and the
        // closing "</FONT FACE>" is 12 such characters.
        const QString open = u"<FONT FACE=\"Times New Roman,Arial\">"_s;
        QTest::newRow("at the caret") << u"|"_s << open + u"|"_s << QString(open.size(), u'T');
        QTest::newRow("around the selection") << u"[abc]"_s << open + u"abc</FONT FACE>|"_s
                                              << QString(open.size(), u'T') + u"..."_s + QString(12, u'T');
    }

    void facePick()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, mask);
        CommandTool *faces = combo(u"Infoga typsnitt"_s);
        faces->setItems({u"Times New Roman"_s, u"Verdana"_s});
        setUp(editor(), before);
        faces->pick(0);
        QCOMPARE(marked(editor()), after);
        QCOMPARE(colourMask(editor(), TextColor), mask);
        // The picked face is also stored in the shared state as ChosenPath.
        QCOMPARE(state().ChosenPath, u"Times New Roman"_s);
        // No override cursor may be left set after the pick.
        QVERIFY(!QApplication::overrideCursor());
    }

    void picksWaitForTheFill()
    {
        // After ResetFontCombos the combos count as unfilled, and a pick in any of them changes
        // nothing until they are filled again.
        ResetFontCombos();
        setUp(editor(), u"x|"_s);
        combo(u"Fontstorlek"_s)->pick(3);
        combo(u"Fontmallar"_s)->pick(0);
        combo(u"Infoga typsnitt"_s)->pick(0);
        QCOMPARE(marked(editor()), u"x|"_s);
    }

    // Only the first document fills the combos, so a face list set by hand survives the opening of
    // another document.
    void secondDocumentDoesNotRefill()
    {
        CommandTool *faces = combo(u"Infoga typsnitt"_s);
        faces->setItems({u"Bara denna"_s});
        QVERIFY(m_doc.freshDocument());
        QCOMPARE(faces->items(), QStringList{u"Bara denna"_s});
    }

    // In What's This mode a face pick shows help, answered by answerAllWith, instead of inserting,
    // and it ends the mode.
    void whatIsThisFacePickShowsHelp()
    {
        m_prompts->answerAllWith(Answer::OK);
        CommandTool *faces = combo(u"Infoga typsnitt"_s);
        faces->setItems({u"Verdana"_s});
        setUp(editor(), u"x|"_s);
        WhatsThis::start();
        faces->pick(0);
        QCOMPARE(marked(editor()), u"x|"_s);
        QVERIFY(!WhatsThis::isOn());
        // The size combo has no help of its own: it inserts as usual.
        WhatsThis::start();
        // Index 2 of the size combo carries the value " 1".
        combo(u"Fontstorlek"_s)->pick(2);
        QCOMPARE(marked(editor()), u"x<FONT SIZE= 1>|"_s);
    }

    // ---- the face list ----

    void faceNames_data()
    {
        QTest::addColumn<QStringList>("families");
        QTest::addColumn<QStringList>("faces");
        // A trailing bracketed foundry is dropped, and names that are then equal are kept once.
        QTest::newRow("foundry dropped") << QStringList{u"Nimbus Sans [urw]"_s, u"C059 [UKWN]"_s}
                                         << QStringList{u"C059"_s, u"Nimbus Sans"_s};
        QTest::newRow("one per family") << QStringList{u"Nimbus Sans [urw]"_s, u"Nimbus Sans"_s, u"Nimbus Sans [UKWN]"_s}
                                        << QStringList{u"Nimbus Sans"_s};
        // Sorting ignores case and follows Swedish order, where Å, Ä and Ö come after Z.
        QTest::newRow("Swedish order") << QStringList{u"Öland"_s, u"Zapf"_s, u"Åre"_s, u"Ängel"_s, u"arial"_s, u"Bitter"_s}
                                       << QStringList{u"arial"_s, u"Bitter"_s, u"Zapf"_s, u"Åre"_s, u"Ängel"_s, u"Öland"_s};
        QTest::newRow("brackets inside kept") << QStringList{u"Font [a] Pro"_s} << QStringList{u"Font [a] Pro"_s};
        QTest::newRow("empty") << QStringList{} << QStringList{};
    }

    void faceNames()
    {
        QFETCH(QStringList, families);
        QFETCH(QStringList, faces);
        QCOMPARE(fontFaceNames(families), faces);
    }

    // ---- the font tools ----

    void fontViewerMissing()
    {
        // No desktop viewer is installed and the bundled viewer is removed, so the command only
        // warns and starts nothing.
        ProgramsInstalled programs(m_doc.env()->launcher, {});
        const QString viewer = AppPaths::path(u"program/vimbrel"_s);
        QFile::remove(viewer);
        m_prompts->expect(u"Tillbehörsprogrammet "_s + viewer + u" saknas. Installera om Orbelune..."_s, Answer::OK,
                          u"Programtillbehör saknas"_s);
        run(u"Granska typsnitt"_s);
        QCOMPARE(m_prompts->shown.last().icon, MsgIcon::Exclamation);
        QVERIFY(m_doc.env()->launcher->calls.isEmpty());
    }

    void desktopFontViewerWithoutCompanion_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("started");
        QTest::newRow("gnome-font-viewer") << QStringList{u"gnome-font-viewer"_s} << u"gnome-font-viewer"_s;
        QTest::newRow("font-manager") << QStringList{u"font-manager"_s} << u"font-manager"_s;
        QTest::newRow("both") << QStringList{u"font-manager"_s, u"gnome-font-viewer"_s} << u"gnome-font-viewer"_s;
    }

    // Without the bundled viewer, a desktop viewer is started with no arguments and without
    // waiting; gnome-font-viewer is chosen when both are installed.
    void desktopFontViewerWithoutCompanion()
    {
        QFETCH(QStringList, installed);
        QFETCH(QString, started);
        ProgramsInstalled programs(m_doc.env()->launcher, installed);
        QFile::remove(AppPaths::path(u"program/vimbrel"_s));
        setUp(editor(), u"x|"_s);
        run(u"Granska typsnitt"_s);   // no message: an unscripted one fails the test
        QCOMPARE(m_doc.env()->launcher->calls.size(), 1);
        QCOMPARE(m_doc.env()->launcher->calls.first().program, programs.path(started));
        QVERIFY(m_doc.env()->launcher->calls.first().arguments.isEmpty());
        QVERIFY(!m_doc.env()->launcher->calls.first().waited);
        QCOMPARE(marked(editor()), u"x|"_s);
    }

    void desktopFontViewerFailsToStart()
    {
        ProgramsInstalled programs(m_doc.env()->launcher, {u"gnome-font-viewer"_s});
        const QString viewer = AppPaths::path(u"program/vimbrel"_s);
        QFile::remove(viewer);
        // The start is made to fail, so the same missing-program message appears once; startResult
        // is set back right after the run, before any check can return early.
        m_doc.env()->launcher->startResult = false;
        m_prompts->expect(u"Tillbehörsprogrammet "_s + viewer + u" saknas. Installera om Orbelune..."_s, Answer::OK,
                          u"Programtillbehör saknas"_s);
        run(u"Granska typsnitt"_s);
        m_doc.env()->launcher->startResult = true;
        QCOMPARE(m_prompts->shown.size(), 1);
    }

    void fontViewer_data()
    {
        QTest::addColumn<std::optional<QString>>("lastViewed");
        QTest::newRow("left a face") << std::optional<QString>(u"Georgia"_s);
        QTest::newRow("left nothing") << std::optional<QString>();
    }

    // An empty file is enough for the bundled viewer to count as present. It is started and waited
    // for, and then the face combo shows the LastViewedFont setting, or empty text when that key
    // is absent.
    void fontViewer()
    {
        QFETCH(std::optional<QString>, lastViewed);
        const QString viewer = AppPaths::path(u"program/vimbrel"_s);
        QDir().mkpath(AppPaths::path(u"program"_s));
        QFile f(viewer);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        if (lastViewed)
            Services::settings().set(u"Default"_s, u"LastViewedFont"_s, *lastViewed);
        else
            Services::settings().removeKey(u"Default"_s, u"LastViewedFont"_s);
        setUp(editor(), u"x|"_s);
        run(u"Granska typsnitt"_s);
        QCOMPARE(m_doc.env()->launcher->calls.size(), 1);
        QCOMPARE(m_doc.env()->launcher->calls.first().program, viewer);
        QVERIFY(m_doc.env()->launcher->calls.first().arguments.isEmpty());
        QVERIFY(m_doc.env()->launcher->calls.first().waited);
        QCOMPARE(combo(u"Infoga typsnitt"_s)->text(), lastViewed.value_or(QString()));
        QCOMPARE(marked(editor()), u"x|"_s);   // nothing inserted
        QFile::remove(viewer);
    }

    // With a font manager installed, Editera typsnitt starts it without waiting and opens no URL.
    void fontManagerInstalled()
    {
        ProgramsInstalled programs(m_doc.env()->launcher, {u"gnome-font-viewer"_s});
        run(u"Editera typsnitt"_s);
        QCOMPARE(m_doc.env()->launcher->calls.size(), 1);
        QCOMPARE(m_doc.env()->launcher->calls.first().program, programs.path(u"gnome-font-viewer"_s));
        QVERIFY(!m_doc.env()->launcher->calls.first().waited);
        QVERIFY(m_doc.env()->launcher->opened.isEmpty());
    }

    // Without a manager, the user's fonts folder under the generic data location is opened as a
    // local URL, and the folder exists afterwards.
    void fontFolderWithoutManager()
    {
        ProgramsInstalled programs(m_doc.env()->launcher, {});
        const QString folder =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/fonts"_s;
        run(u"Editera typsnitt"_s);
        QVERIFY(m_doc.env()->launcher->calls.isEmpty());
        QCOMPARE(m_doc.env()->launcher->opened, QList<QUrl>{QUrl::fromLocalFile(folder)});
        QVERIFY(QFileInfo(folder).isDir());
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstFontCommands)
#include "tst_FontCommands.moc"
