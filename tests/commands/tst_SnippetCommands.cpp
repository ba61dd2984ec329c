/*
 * Tests the snippet tools: ASP statements, include directives, the server-variable and ASP-snippet
 * lists, and form fields. Each tool is run on a fresh document and checked for the text it writes,
 * where the caret ends up and how the characters are coloured. initTestCase starts the shared
 * DocumentCase environment and registers all commands. init resets the prompts, preferences and
 * recorded dialogs before opening a new document. The list window is answered by a modal driver
 * installed through answerList, and file choices come from queued fake dialog results. Tests that
 * rewrite a data file under sys/ copy the shipped file back once they finish.
 */
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTextDocument>
#include <QtTest>

#include "core/base/Dispatcher.h"
#include "shell/RegisterAll.h"
#include "commands/SnippetCommands.h"
#include "core/base/AppState.h"
#include "core/base/Preferences.h"
#include "core/pickers/Pickers.h"
#include "documents/DocWriter.h"
#include "documents/Form1.h"
#include "platform/AppPaths.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"
#include "platform/TextCodec.h"
#include "support/DocumentCase.h"
#include "support/MarkedText.h"

using namespace Qt::StringLiterals;

namespace {

using namespace MarkedText;

// The colour letters of the characters other than line breaks (a line
// break reads as the colour of what follows it).
QString maskOfCharacters(RichEdit *ed)
{
    // Builds the result by skipping every '\n' position, so mask and text must be the same length.
    // For example, text "a\nb" with mask "T.." gives "T.".
    const QString text = ed->text();
    const QString mask = colourMask(ed, TextColor);
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.at(i) != u'\n')
            out += mask.at(i);
    return out;
}

// Writes a list file as the program ships its data: Windows-1252, CR LF.
void writeListFile(const QString &relative, const QByteArray &bytes)
{
    // Writes the bytes exactly as given, so the Windows-1252 encoding and the CR LF endings come
    // from the caller's literal.
    QFile f(AppPaths::path(relative));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

void restoreListFile(const QString &relative)
{
    // QFile::copy does not overwrite an existing file, so the changed file is removed first;
    // otherwise the copy fails and the check fails.
    QFile::remove(AppPaths::path(relative));
    QVERIFY(QFile::copy(AppPaths::shippedDir() + u'/' + relative, AppPaths::path(relative)));
}

} // namespace

class TstSnippetCommands : public QObject {
    Q_OBJECT

    DocumentCase m_doc;
    // Replaced in every init by freshState; cleanup uses it to check that each expected prompt was
    // shown.
    FakePrompts *m_prompts = nullptr;
    Form1 *m_form = nullptr;
    RichEdit *editor() const { return m_form->Text1; }

    // The list window: records what it offers and under which caption, then
    // takes the entry at index (-1: Cancel).
    QStringList m_offered;
    QString m_caption;
    void answerList(int index)
    {
        // The driver runs when the tool shows its modal list box. It checks that the box is a
        // GlobalInputbox, records the caption and every combo entry, then clicks a button.
        m_doc.env()->modal->driver = [this, index](QDialog *d) {
            auto *box = qobject_cast<GlobalInputbox *>(d);
            QVERIFY(box);
            m_caption = box->windowTitle();
            for (int i = 0; i < box->Combo1->count(); ++i)
                m_offered << box->Combo1->itemText(i);
            // The list always opens with its first entry preselected, whatever index the test will
            // pick.
            QCOMPARE(box->Combo1->currentIndex(), 0);
            if (index < 0) {
                // Command2 is the button the -1 rows use, and those rows expect the text left as
                // it was.
                box->Command2->click();
                return;
            }
            box->Combo1->setCurrentIndex(index);
            box->Command1->click();
        };
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_doc.start();
        registerAllCommands();
    }
    void cleanupTestCase() { m_doc.stop(); }

    void init()
    {
        m_prompts = m_doc.freshState();
        // The text colour setting is TextColor, the colour colourMask compares against, so '.' and
        // 'T' in the masks mean the same in every test.
        Services::settings().set(u"Default"_s, u"ColorText"_s, QString::number(TextColor));
        // Each of these preferences is put back to "0" so that a value set by one test cannot
        // change what the next test's tool writes.
        Prefs::SyntaxHelp.set(QStringLiteral("0"));
        Prefs::AssistanceHelp.set(QStringLiteral("0"));
        Prefs::BrYes.set(QStringLiteral("0"));
        Prefs::KonvSweCharYes.set(QStringLiteral("0"));
        m_offered.clear();
        m_caption.clear();
        m_doc.env()->modal->shown.clear();
        m_doc.env()->dialogs->requests.clear();
        m_form = m_doc.freshDocument();
        QVERIFY(m_form);
    }

    void cleanup()
    {
        // The list box is a single shared instance; destroying it means each test meets a newly
        // built box.
        GlobalInputbox::destroyInstance();
        m_doc.closeDocuments();
        // On failure the message lists the expected prompts that never came, joined by '|'.
        QVERIFY2(m_prompts->allUsed(), qPrintable(m_prompts->pending().join(u'|')));
    }

    void statements_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("after");
        QTest::newRow("end if, caret after") << u"end if"_s << u"x<% End If %>|"_s;
        QTest::newRow("else") << u"else"_s << u"x<% Else | %>"_s;
        QTest::newRow("if") << u"if"_s << u"x<% If | %>"_s;
        QTest::newRow("expression") << u"<%=%>"_s << u"x<% = | %>"_s;
        QTest::newRow("script") << u"<% %>"_s << u"x<% | %>"_s;
    }

    void statements()
    {
        QFETCH(QString, tool);
        QFETCH(QString, after);
        setUp(editor(), u"x[sel]"_s);
        run(tool);
        QCOMPARE(marked(editor()), after);
        // Worked example: "x<% Else | %>" has 13 characters. Dropping the 'x' and the '|' marker
        // leaves 11 'T', after the one '.' for the 'x' typed in the text colour.
        QCOMPARE(colourMask(editor(), TextColor), u"."_s + QString(after.size() - 2, u'T'));
        // Typing goes on in the text colour.
        QCOMPARE(editor()->typingColor(), TextColor);
    }

    void includeFile_data()
    {
        QTest::addColumn<std::optional<QString>>("chosen");
        QTest::addColumn<QString>("after");
        QTest::newRow("only the name, a line feed after it")
            << std::optional<QString>(u"/hem/sidor/delar/meny.inc"_s) << u"x<!--#include file=\"meny.inc\"-->\n|"_s;
        QTest::newRow("cancelled") << std::optional<QString>() << u"x|"_s;
    }

    void includeFile()
    {
        QFETCH(std::optional<QString>, chosen);
        QFETCH(QString, after);
        // The queued result is what the open dialog returns; an empty optional plays the part of
        // Cancel.
        m_doc.env()->dialogs->openResults = {chosen};
        setUp(editor(), u"x|"_s);
        run(u"Infoga fil"_s);
        QCOMPARE(marked(editor()), after);
        QCOMPARE(m_doc.env()->dialogs->requests.size(), 1);
        const FileDialogRequest &asked = m_doc.env()->dialogs->requests.first();
        QCOMPARE(asked.title, u"Inkludera fil:"_s);
        QCOMPARE(asked.filter, u"Htm-dokument|*.htm|Html-dokument|*.html|Style Sheet|*.css|Asp-fil|*.inc"_s);
        // The dialog opens without a preset file name.
        QVERIFY(asked.fileName.isEmpty());
        if (chosen)
            QCOMPARE(colourMask(editor(), TextColor).mid(1, 31), QString(31, u'R'));
    }

    void serverVariable_data()
    {
        QTest::addColumn<int>("pick");
        QTest::addColumn<QString>("after");
        QTest::newRow("first entry, caret after SET and a blank")
            << 0 << u"x SET | = <%= Request.ServerVariables(\"HTTP_HOST\") %>"_s;
        QTest::newRow("an entry with blanks, kept as it is")
            << 1 << u"x SET | = <%= Request.ServerVariables(\" Remote_Addr \") %>"_s;
        QTest::newRow("cancelled") << -1 << u"x |"_s;
    }

    void serverVariable()
    {
        QFETCH(int, pick);
        QFETCH(QString, after);
        // Entries are separated by empty lines, which are dropped. The entry with blanks is
        // offered and written with its blanks kept.
        writeListFile(u"sys/asp.dat"_s, "HTTP_HOST\r\n\r\n Remote_Addr \r\n\r\n");
        answerList(pick);
        setUp(editor(), u"x |"_s);
        run(u"Server variabler"_s);
        QCOMPARE(m_caption, u"Server variabler"_s);
        QCOMPARE(m_offered, QStringList({u"HTTP_HOST"_s, u" Remote_Addr "_s}));
        QCOMPARE(marked(editor()), after);
        restoreListFile(u"sys/asp.dat"_s);
    }

    void shippedServerVariables()
    {
        // Uses the shipped asp.dat as it is and cancels, so only the offered names are checked and
        // nothing is written.
        answerList(-1);
        run(u"Server variabler"_s);
        for (const char *name : {"HTTP_USER_AGENT", "REMOTE_ADDR", "QUERY_STRING", "SCRIPT_NAME", "SERVER_NAME"})
            QVERIFY2(m_offered.contains(QString::fromLatin1(name)), name);
    }

    void aspSnippet_data()
    {
        QTest::addColumn<int>("pick");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("marker");   // DialogAnswer: where the marker stood, from 1
        // Worked example: in <% RESPONSE.WRITE "..." %> the marker starts after the 19 characters
        // up to and including the opening quote, so DialogAnswer is 20 and the caret sits between
        // the quotes.
        QTest::newRow("marker in the middle") << 0 << u"x<% RESPONSE.WRITE \"|\" %>"_s << 20;
        QTest::newRow("no marker: caret after") << 1 << u"x<% SESSION.ABANDON %>|"_s << 0;
        QTest::newRow("marker at the end") << 2 << u"x<% = NOW() %>|"_s << 14;
        QTest::newRow("two markers: the first is the caret") << 3 << u"x<% DIM |, ... %>"_s << 8;
        QTest::newRow("cancelled") << -1 << u"x|"_s << 0;
    }

    void aspSnippet()
    {
        QFETCH(int, pick);
        QFETCH(QString, after);
        QFETCH(int, marker);
        // The list is offered in upper case and without its empty lines. The "..." after a closing
        // %> still counts as a marker, as shown by the 1-based value 14 in the "marker at the end"
        // row.
        writeListFile(u"sys/asptagg.dat"_s,
                      "<% Response.Write \"...\" %>\r\n\r\n<% Session.Abandon %>\r\n<% = Now() %>...\r\n"
                      "<% Dim ..., ... %>\r\n");
        answerList(pick);
        setUp(editor(), u"x|"_s);
        run(u"ASP Taggar"_s);
        QCOMPARE(m_caption, u"ASP Koder"_s);
        QCOMPARE(m_offered, QStringList({u"<% RESPONSE.WRITE \"...\" %>"_s, u"<% SESSION.ABANDON %>"_s,
                                         u"<% = NOW() %>..."_s, u"<% DIM ..., ... %>"_s}));
        QCOMPARE(marked(editor()), after);
        QCOMPARE(state().DialogAnswer, marker);
        restoreListFile(u"sys/asptagg.dat"_s);
    }

    void shippedSnippetsHaveMarkers()
    {
        // readDataLines gives no value when the file cannot be read, and that fails the test here.
        const std::optional<QStringList> lines = TextCodec::readDataLines(AppPaths::path(u"sys/asptagg.dat"_s));
        QVERIFY(lines);
        const QStringList entries = listEntries(*lines, true);
        QVERIFY(entries.size() >= 10);
        int marked = 0;
        for (const QString &e : entries) {
            QVERIFY2(e.startsWith(u"<%"_s) && e.endsWith(u"%>"_s), qPrintable(e));
            marked += e.contains(u"..."_s) ? 1 : 0;
        }
        // Integer division: with 11 entries, at least 5 must contain a marker.
        QVERIFY(marked >= entries.size() / 2);
    }

    void missingListFile_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("file");
        QTest::newRow("server variables") << u"Server variabler"_s << u"sys/asp.dat"_s;
        QTest::newRow("snippets") << u"ASP Taggar"_s << u"sys/asptagg.dat"_s;
    }

    void missingListFile()
    {
        QFETCH(QString, tool);
        QFETCH(QString, file);
        // The removal must succeed, so the shipped file has to be present before the test starts.
        QVERIFY(QFile::remove(AppPaths::path(file)));
        // The warning names the full path of the missing file; OK is the answer and "Fil saknas"
        // the title.
        m_prompts->expect(u"Systemfilen "_s + AppPaths::path(file) + u" saknas! Installera om programmet..."_s,
                          Answer::OK, u"Fil saknas"_s);
        run(tool);
        QCOMPARE(m_prompts->shown.last().icon, MsgIcon::Exclamation);
        // After the warning no list window is opened.
        QVERIFY(m_doc.env()->modal->shown.isEmpty());
        restoreListFile(file);
    }

    // A damaged list is told for what it is, not as missing and not as empty.
    void damagedListFileIsTold()
    {
        // The length of 14 is given explicitly because the embedded zero byte would otherwise end
        // the literal early.
        writeListFile(u"sys/asptagg.dat"_s, QByteArray("<% A %>\r\n\x00\x01\x02\r\n", 14));
        m_prompts->expect(u"Filen "_s + AppPaths::path(u"sys/asptagg.dat"_s) + u" innehåller binära data"_s, Answer::OK,
                          u"Systemfilen kan inte läsas"_s);
        run(u"ASP Taggar"_s);
        QVERIFY(m_doc.env()->modal->shown.isEmpty());
        restoreListFile(u"sys/asptagg.dat"_s);
    }

    void emptyListFileShowsNoList()
    {
        // A file of nothing but empty lines yields no entries, so no list is shown and the text is
        // unchanged.
        writeListFile(u"sys/asp.dat"_s, "\r\n\r\n");
        setUp(editor(), u"x|"_s);
        run(u"Server variabler"_s);
        QVERIFY(m_doc.env()->modal->shown.isEmpty());
        QCOMPARE(marked(editor()), u"x|"_s);
        restoreListFile(u"sys/asp.dat"_s);
    }

    void caretMarker_data()
    {
        QTest::addColumn<QString>("snippet");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::newRow("none") << u"<% A %>"_s << u"<% A %>"_s << 7;
        QTest::newRow("middle") << u"<% A(...) %>"_s << u"<% A() %>"_s << 5;
        QTest::newRow("start") << u"...X"_s << u"X"_s << 0;
        // Only the first three of the four dots are taken as the marker, leaving "a.b" with the
        // caret at 1.
        QTest::newRow("four dots: the first three") << u"a....b"_s << u"a.b"_s << 1;
        QTest::newRow("only the first of two") << u"a...b...c"_s << u"ab...c"_s << 1;
    }

    void caretMarker()
    {
        QFETCH(QString, snippet);
        QFETCH(QString, text);
        QFETCH(int, caret);
        QCOMPARE(splitCaretMarker(snippet), (CaretSnippet{text, caret}));
    }

    void formFields_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("mask");
        QTest::newRow("radio button, after the selection")
            << u"Radioknapp"_s << u"[val]"_s << u"val<INPUT TYPE=\"radio\" NAME=\"Radioknapp1\">Text1...\n|"_s
            << u"..."_s + QString(38, u'T') + QString(9, u'.');
        QTest::newRow("check box") << u"Kryssruta"_s << u"|"_s
                                   << u"<INPUT TYPE=\"checkbox\" NAME=\"Kryssruta1\">Text1...\n|"_s
                                   << QString(40, u'T') + QString(9, u'.');
        QTest::newRow("button") << u"Knapp"_s << u"|"_s << u"<INPUT TYPE=\"submit\" NAME=\"Knapp1\" VALUE=\"OK\">\n|"_s
                                << QString(46, u'T');
        QTest::newRow("text field") << u"Textfält"_s << u"|"_s << u"<INPUT TYPE=\"text\" NAME=\"Textfält1\" SIZE=40>\n|"_s
                                    << QString(44, u'T');
        QTest::newRow("text box") << u"Textbox"_s << u"|"_s
                                  << u"<TEXTAREA NAME=\"Textbox1\" ROWS=5 COLS=40>Kommentar:</TEXTAREA>\n|"_s
                                  << QString(41, u'T') + QString(10, u'.') + QString(11, u'T');
        QTest::newRow("list") << u"Lista"_s << u"|"_s
                              << u"<SELECT NAME=\"Namn1\" SIZE=1>\n<OPTION>Rad 1...\n<OPTION>Rad 2...\n"
                                 u"<OPTION>Rad 3...\n</SELECT>\n|"_s
                              << QString(28, u'T') + (QString(8, u'T') + QString(8, u'.')).repeated(3)
                                     + QString(9, u'T');
    }

    void formFields()
    {
        QFETCH(QString, tool);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, mask);
        setUp(editor(), before);
        run(tool);
        QCOMPARE(marked(editor()), after);
        QCOMPARE(maskOfCharacters(editor()), mask);
        if (tool == "Lista"_L1)
            QCOMPARE(state().DialogAnswer, 4);
        // One undo removes the whole field, so the text returns to the starting text with its '|',
        // '[' and ']' markers stripped.
        editor()->document()->undo();
        QCOMPARE(editor()->text(), QString(before).remove(u'|').remove(u'[').remove(u']'));
    }

    void openDialogGivesThePathOrNothing()
    {
        FakeFileDialogs *d = m_doc.env()->dialogs;
        // Results are consumed in order: the first call gets the path and the second gets the
        // empty optional, which comes back as an empty QString.
        d->openResults = {std::optional<QString>(u"/hem/a.htm"_s), std::nullopt};
        QCOMPARE(ShowOpenDialog(u"Titel"_s, u"a.htm"_s, u"Alla|*.*"_s, u"/hem"_s), u"/hem/a.htm"_s);
        QCOMPARE(d->requests.last().startDir, u"/hem"_s);
        QCOMPARE(d->requests.last().fileName, u"a.htm"_s);
        QCOMPARE(ShowOpenDialog(u"Titel"_s, u"a.htm"_s, u"Alla|*.*"_s, u"/hem"_s), QString());
    }
};

QTEST_MAIN(TstSnippetCommands)
#include "tst_SnippetCommands.moc"
