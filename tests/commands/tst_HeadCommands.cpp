/*
 * Qt Test suite for the editor's head-section, tag-attribute, meta-line, date/time and
 * special-character tools, run through the shared DocumentCase fixture. Each test seeds the editor
 * with marked text, where "|" is the caret and "[...]" a selection. It then runs a tool by its
 * name and compares the marked result, the colour mask, the boxes asked and the state left behind.
 * initTestCase starts the fixture and registers the commands once. init gives each test fresh
 * state, fixed preferences and a new document, and cleanup fails the test if scripted prompts
 * remain unused.
 */
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextDocument>
#include <QtTest>

#include "commands/CharacterTable.h"
#include "core/base/Dispatcher.h"
#include "commands/HeadCommands.h"
#include "shell/RegisterAll.h"
#include "core/base/AppState.h"
#include "core/base/Preferences.h"
#include "documents/Form1.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"
#include "support/BrowserReading.h"
#include "support/DocumentCase.h"
#include "support/MarkedText.h"

using namespace Qt::StringLiterals;

namespace {

using namespace MarkedText;

// Input boxes answered in order; each records what it offered. The answer
// "=" takes the offered default, as the user pressing Enter does.
class AnsweringPrompts : public FakePrompts {
public:
    // One recorded input-box call, kept with all three arguments so tests can check the title, the
    // prompt and the default offered.
    struct Asked {
        QString prompt, title, defaultText;
    };
    // Consumed from the front, one per input box, so the order of the list must match the order in
    // which the tool asks.
    QStringList answers;
    // Grows by one on every call, unscripted ones included, so its size counts the boxes the tool
    // opened.
    QList<Asked> asked;

    // The call is logged before the answer is chosen. For example, with answers {"=", "x"} and
    // default "10", the first box returns "10" and the second "x". With no answers left, the
    // current test fails and an empty string is returned.
    QString inputBox(const QString &prompt, const QString &title, const QString &defaultText) override
    {
        asked.append({prompt, title, defaultText});
        if (answers.isEmpty()) {
            QTest::qFail(qPrintable(u"Unscripted input box: "_s + prompt), __FILE__, __LINE__);
            return QString();
        }
        const QString a = answers.takeFirst();
        return a == "="_L1 ? defaultText : a;
    }
};

} // namespace

class TstHeadCommands : public QObject {
    Q_OBJECT

    DocumentCase m_doc;
    // The prompt service the current test scripts. It is set by init from freshState and replaced
    // by answering(), and cleanup checks it.
    FakePrompts *m_prompts = nullptr;
    // A new document window for each test, made in init.
    Form1 *m_form = nullptr;
    RichEdit *editor() const { return m_form->Text1; }

    // Installs an AnsweringPrompts holding the given answers as the prompt service; call it before
    // run() so the tool asks it. The unique_ptr is moved into Services, so the returned pointer is
    // only borrowed.
    AnsweringPrompts *answering(const QStringList &answers)
    {
        auto p = std::make_unique<AnsweringPrompts>();
        p->answers = answers;
        // Taken before the move, because the unique_ptr is empty afterwards.
        AnsweringPrompts *raw = p.get();
        Services::setPrompts(std::move(p));
        // Pointing m_prompts at the new instance makes cleanup check this one's unused answers
        // instead of the replaced service's.
        m_prompts = raw;
        return raw;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_doc.start();
        registerAllCommands();
    }
    void cleanupTestCase() { m_doc.stop(); }

    // The text colour is stored as a number string, and the four preferences are set to "0" so
    // every test starts from the same settings. The launcher logs are cleared so that calls.size()
    // counts only this test's launches.
    void init()
    {
        m_prompts = m_doc.freshState();
        Services::settings().set(u"Default"_s, u"ColorText"_s, QString::number(TextColor));
        Prefs::SyntaxHelp.set(QStringLiteral("0"));
        Prefs::AssistanceHelp.set(QStringLiteral("0"));
        Prefs::BrYes.set(QStringLiteral("0"));
        Prefs::KonvSweCharYes.set(QStringLiteral("0"));
        m_doc.env()->launcher->calls.clear();
        m_doc.env()->launcher->opened.clear();
        m_form = m_doc.freshDocument();
        QVERIFY(m_form);
    }

    // Destroying the table keeps a table from one test out of the next, which
    // characterMapInstalled relies on when it checks isLoaded. Any pending prompt work is reported
    // joined by '|'.
    void cleanup()
    {
        CharacterTable::destroyInstance();
        m_doc.closeDocuments();
        QVERIFY2(m_prompts->allUsed(), qPrintable(m_prompts->pending().join(u'|')));
    }

    // ---- attributes of the tag being typed ----

    void attributes_data()
    {
        // tool is the name passed to run(); before and after are marked texts.
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // Without a selection, ALIGN is added at the caret with a trailing blank and the caret
        // left after it.
        QTest::newRow("CENTER after an unfinished picture tag")
            << u"CENTER"_s << u"<IMG SRC=a.gif|"_s << u"<IMG SRC=a.gif ALIGN=\"CENTER\" |"_s;
        // With a selection, the attribute goes at the end of the selected text, and the selection
        // grows to include it.
        QTest::newRow("LEFT with the tag selected") << u"LEFT"_s << u"[<P]"_s << u"[<P ALIGN=\"LEFT\" ]"_s;
        QTest::newRow("BASELINE") << u"BASELINE"_s << u"x|"_s << u"x ALIGN=\"BASELINE\" |"_s;
        // SPACE attributes leave the caret between empty quotes, ready for the value.
        QTest::newRow("HSPACE, caret between the quotes") << u"HSPACE"_s << u"<IMG|>"_s << u"<IMG HSPACE=\"|\" >"_s;
        // Here the selection ends before ">", and it is replaced by a caret between the new
        // quotes.
        QTest::newRow("VSPACE after a selection") << u"VSPACE"_s << u"[<IMG]>"_s << u"<IMG VSPACE=\"|\" >"_s;
        // TARGET rows get no trailing blank, unlike the ALIGN rows.
        QTest::newRow("same window") << u"Samma fönster"_s << u"<A HREF=x|"_s << u"<A HREF=x TARGET=\"_self\"|"_s;
        QTest::newRow("new window") << u"Nytt fönster"_s << u"<A|"_s << u"<A TARGET=\"_top\"|"_s;
        QTest::newRow("new browser, selected") << u"Ny webläsare"_s << u"[<A]"_s << u"[<A TARGET=\"_blank\"]"_s;
        QTest::newRow("above the main window") << u"Ovanför huvudfönster"_s << u"<A|"_s
                                               << u"<A TARGET=\"_parent\"|"_s;
    }

    // A selection is detected from selLength, and only then is the information box expected. For
    // the colour check, the first match of ALIGN, SPACE or TARGET must lie after the tag name. In
    // "<IMG SRC=a.gif ALIGN=..." it is at index 15, and the mask there must read 'T'.
    void attributes()
    {
        QFETCH(QString, tool);
        QFETCH(QString, before);
        QFETCH(QString, after);
        setUp(editor(), before);
        const bool selected = editor()->selLength() > 0;
        if (selected)
            m_prompts->expect(u"Du har text markerad, vald kod kommer att läggas till i slutet av markerad text..."_s,
                              Answer::OK, u"Markerad text upptäckt"_s);
        run(tool);
        QCOMPARE(m_prompts->shown.size(), selected ? 1 : 0);
        if (selected)
            QCOMPARE(m_prompts->shown.first().icon, MsgIcon::Information);
        QCOMPARE(marked(editor()), after);
        // The attribute belongs to the tag: tag colour.
        const qsizetype at = editor()->text().indexOf(QRegularExpression(u"ALIGN|SPACE|TARGET"_s));
        QVERIFY(at > 0);
        QCOMPARE(colourMask(editor(), TextColor).at(at), u'T');
    }

    // An empty answer stands for a cancelled box.
    void targetByName_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("after");
        QTest::newRow("named frame") << u"<A|"_s << u"huvud"_s << u"<A TARGET=\"huvud\"|"_s;
        QTest::newRow("cancelled, with a selection: nothing at all") << u"[<A]"_s << u""_s << u"[<A]"_s;
    }

    // Exactly one box is asked, with an empty default and no message shown. ChosenPath keeps the
    // answer as typed, which is empty for the cancelled row.
    void targetByName()
    {
        QFETCH(QString, before);
        QFETCH(QString, answer);
        QFETCH(QString, after);
        AnsweringPrompts *p = answering({answer});
        setUp(editor(), before);
        run(u"Fönsternamn i ram/frame"_s);
        QCOMPARE(p->asked.size(), 1);
        QCOMPARE(p->asked.first().title, u"Öppna länk i fönster"_s);
        QVERIFY(p->asked.first().defaultText.isEmpty());
        QVERIFY(p->shown.isEmpty());
        QCOMPARE(marked(editor()), after);
        QCOMPARE(state().ChosenPath, answer);
    }

    // A typed window name or folder with a double quote, an apostrophe, an
    // "&" or a blank is what a browser reads as the target and the address.
    void typedValuesAreReadBackWhole_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("double quote") << u"Ram \"2\""_s;
        QTest::newRow("apostrophe") << u"Anna's"_s;
        QTest::newRow("ampersand") << u"a&reg_no=1"_s;
        QTest::newRow("blank") << u"mitt fönster"_s;
    }

    // Reads the written tag back with BrowserReading. The window name must come back whole, as the
    // second of the two attributes HREF and TARGET. Then the folder link must have a single HREF
    // equal to the typed folder and end with its link text "Visa".
    void typedValuesAreReadBackWhole()
    {
        QFETCH(QString, value);
        answering({value});
        setUp(editor(), u"<A HREF=x|>"_s);
        run(u"Fönsternamn i ram/frame"_s);
        std::optional<BrowserReading::StartTag> tag = BrowserReading::readStartTag(editor()->text());
        QVERIFY(tag);
        QCOMPARE(tag->attributes.size(), 2);
        QCOMPARE(tag->value(u"target"_s), value);

        // Cleared so that the second tool's link is the only start tag read back.
        editor()->setText(QString());
        // A second prompt service with two answers, for folder and link text; cleanup checks only
        // this one.
        answering({value, u"Visa"_s});
        setUp(editor(), u"x|"_s);
        run(u"Katalog-struktur"_s);
        tag = BrowserReading::readStartTag(editor()->text());
        QVERIFY(tag);
        QCOMPARE(tag->attributes.size(), 1);
        QCOMPARE(tag->value(u"href"_s), value);
        QVERIFY(editor()->text().endsWith(u">Visa</A>"_s));
    }

    // ---- the head ----

    void headSection_data()
    {
        // headSectionPos gives the index just after a bare "<head>" matched in any case, or -1.
        // For example, "<html><head><title>" gives 6 + 6 = 12. A head tag with attributes or
        // "<header>" gives -1, and of two heads the first counts.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pos");
        QTest::newRow("lower case") << u"<html><head><title>"_s << 12;
        QTest::newRow("upper case") << u"<HTML><HEAD><TITLE>"_s << 12;
        QTest::newRow("mixed case") << u"<Head>"_s << 6;
        QTest::newRow("attributes on the head tag") << u"<HEAD PROFILE=x><TITLE>"_s << -1;
        QTest::newRow("no head") << u"<BODY>text</BODY>"_s << -1;
        QTest::newRow("header is no head") << u"<header></header>"_s << -1;
        QTest::newRow("the first of two") << u"<head></head><head>"_s << 6;
        // Upper-casing "ß" gives two letters; the position is still that of the text.
        QTest::newRow("ß before it") << u"<!-- straße --><HEAD>"_s << 21;
        // A case-changed copy can differ in length from the text, so the index must be counted in
        // the original text: 3 + 6 = 9.
        QTest::newRow("dotted İ before it") << u"İİİ<head>"_s << 9;
    }

    void headSection()
    {
        QFETCH(QString, text);
        QFETCH(int, pos);
        QCOMPARE(headSectionPos(text), pos);
    }

    // With a recognised head, a newline and the META line go right after "<head>", and the caret
    // follows the line. "<HEAD ID=a>" is not recognised, so the line replaces the selection at the
    // caret without a newline.
    void lineIntoTheHead_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("head and title on one line")
            << u"<HTML><HEAD><TITLE>x</TITLE>|"_s << u"<HTML><HEAD>\n<META NAME=\"active\" CONTENT=\"Optional\">|<TITLE>x</TITLE>"_s;
        QTest::newRow("head on its own line, caret elsewhere")
            << u"<html>\n<head>\n</head>\n<body>[x]"_s
            << u"<html>\n<head>\n<META NAME=\"active\" CONTENT=\"Optional\">|\n</head>\n<body>x"_s;
        QTest::newRow("only the first head")
            << u"<HEAD></HEAD><HEAD>|"_s << u"<HEAD>\n<META NAME=\"active\" CONTENT=\"Optional\">|</HEAD><HEAD>"_s;
        QTest::newRow("no head: at the caret, replacing the selection")
            << u"<HEAD ID=a>[x]y"_s << u"<HEAD ID=a><META NAME=\"active\" CONTENT=\"Optional\">|y"_s;
    }

    // "=" takes the offered "Optional". No marker precedes "<META" in any expected text, so its
    // index there equals its index in the plain text. Its 39 characters are the whole META line,
    // and all of them must be in tag colour.
    void lineIntoTheHead()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        answering({u"="_s});
        setUp(editor(), before);
        run(u"Aktiv"_s);
        QCOMPARE(marked(editor()), after);
        // In the tag colour, one step to undo.
        const int start = int(after.indexOf(u"<META"_s));
        QCOMPARE(colourMask(editor(), TextColor).mid(start, 39), QString(39, u'T'));
        // A single undo must restore the starting text without markers, proving the insertion is
        // one undo step.
        editor()->document()->undo();
        QCOMPARE(editor()->text(), QString(before).remove(u'|').remove(u'[').remove(u']'));
    }

    // Without a head, GotoHeadSection returns false and leaves both caret and selection as they
    // were. With "<HEAD>", it returns true, inserts a newline after the tag and puts the caret at
    // the start of the next line.
    void gotoHeadSectionWithoutHeadChangesNothing()
    {
        setUp(editor(), u"<BODY>a[b]c"_s);
        QVERIFY(!GotoHeadSection());
        QCOMPARE(marked(editor()), u"<BODY>a[b]c"_s);
        editor()->setText(QString());
        setUp(editor(), u"<HEAD>x|"_s);
        QVERIFY(GotoHeadSection());
        QCOMPARE(marked(editor()), u"<HEAD>\n|x"_s);
    }

    // answer is the scripted reply. title, prompt and offered are the expected box arguments, and
    // line is the META line expected after "<HEAD>\n".
    void metaLines_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("line");
        QTest::newRow("Version") << u"Version"_s << u"1.2"_s << u"Meta Version"_s << u"Ange version:"_s << u""_s
                                 << u"<META NAME=\"version\" CONTENT=\"1.2\">"_s;
        // The expiry box offers a fixed example date, and "=" writes it unchanged.
        QTest::newRow("Slutdatum") << u"Slutdatum"_s << u"="_s << u"Meta Expires"_s
                                   << u"Ange slut-datum, se exemplet nedan:"_s << u"Sun, 06 Apr 1997 23:15:38 GMT"_s
                                   << u"<META HTTP-EQUIV=\"expires\" CONTENT=\"Sun, 06 Apr 1997 23:15:38 GMT\">"_s;
        QTest::newRow("Reviderat") << u"Reviderat"_s << u"="_s << u"Meta Revised"_s
                                   << u"Ange datum i amerikanskt format då hemsidan reviderats:"_s << u"2026-12-14"_s
                                   << u"<META NAME=\"revised\" CONTENT=\"2026-12-14\">"_s;
        QTest::newRow("SBU") << u"SBU"_s << u"x"_s << u"Meta SBU"_s << u"Ange värde:"_s << u""_s
                             << u"<META NAME=\"SBU\" CONTENT=\"x\">"_s;
        QTest::newRow("Nyckelord") << u"Nyckelord"_s << u"="_s << u"Meta Keywords"_s
                                   << u"Ange ett eller flera nyckelord som olika sökrobotar skall använda för att hitta "
                                      u"din hemsida på internet:"_s
                                   << u"Namn,Ämne,Stad,Hobby"_s
                                   << u"<META NAME=\"keywords\" CONTENT=\"Namn,Ämne,Stad,Hobby\">"_s;
        // The author box offers OwnerName, which metaLines sets just before running.
        QTest::newRow("Författare") << u"Författare"_s << u"="_s << u"Meta Author"_s
                                    << u"Ange namnet på författaren av denna hemsida:"_s << u"Åsa Öberg"_s
                                    << u"<META NAME=\"author\" CONTENT=\"Åsa Öberg\">"_s;
        QTest::newRow("Epost-svar") << u"Epost-svar"_s << u"a@b.se"_s << u"Meta Reply-To"_s
                                    << u"Ange epost-adress för svarspost:"_s << u""_s
                                    << u"<META HTTP-EQUIV=\"Reply-to\" CONTENT=\"a@b.se\">"_s;
        // A double quote of the answer would end the CONTENT value there.
        QTest::newRow("Beskrivning, quotes kept in the value")
            << u"Beskrivning"_s << u"Annas \"bästa\" <sida>"_s << u"Meta Description"_s
            << u"Ange en beskrivning av denna hemsida som sökrobotar skall läsa och lagra:"_s << u""_s
            << u"<META NAME=\"description\" CONTENT=\"Annas &quot;bästa&quot; <sida>\">"_s;
        // The same tool and line that lineIntoTheHead inserts.
        QTest::newRow("Aktiv") << u"Aktiv"_s << u"="_s << u"Meta Active"_s << u"Ange värde:"_s << u"Optional"_s
                               << u"<META NAME=\"active\" CONTENT=\"Optional\">"_s;
    }

    // OwnerName is set so the author row has a default to offer. Each tool must ask exactly one
    // box. ChosenPath ends up holding the value written, which is the offered default when the
    // answer is "=".
    void metaLines()
    {
        QFETCH(QString, tool);
        QFETCH(QString, answer);
        QFETCH(QString, title);
        QFETCH(QString, prompt);
        QFETCH(QString, offered);
        QFETCH(QString, line);
        state().OwnerName = u"Åsa Öberg"_s;
        AnsweringPrompts *p = answering({answer});
        setUp(editor(), u"<HEAD>|"_s);
        run(tool);
        QCOMPARE(p->asked.size(), 1);
        QCOMPARE(p->asked.first().title, title);
        QCOMPARE(p->asked.first().prompt, prompt);
        QCOMPARE(p->asked.first().defaultText, offered);
        QCOMPARE(editor()->text(), u"<HEAD>\n"_s + line);
        QCOMPARE(state().ChosenPath, answer == "="_L1 ? offered : answer);
    }

    // An empty answer cancels the box, so no META line is written and the caret stays where it
    // was.
    void metaCancelledWritesNothing()
    {
        answering({u""_s});
        setUp(editor(), u"<HEAD>|"_s);
        run(u"Version"_s);
        QCOMPARE(marked(editor()), u"<HEAD>|"_s);
    }

    // Runs on the fresh empty document. With no owner name, the author box offers an empty
    // default, and the empty answer cancels it.
    void authorWithoutUserName()
    {
        AnsweringPrompts *p = answering({u""_s});
        state().OwnerName.clear();
        run(u"Författare"_s);
        QVERIFY(p->asked.first().defaultText.isEmpty());
    }

    // "tio" is written as typed, showing that the answer is not checked for digits.
    void autoRefresh_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("after");
        QTest::newRow("default") << u"="_s << u"<HEAD>\n<META HTTP-EQUIV=REFRESH CONTENT=\"10\">|"_s;
        QTest::newRow("letters as typed") << u"tio"_s << u"<HEAD>\n<META HTTP-EQUIV=REFRESH CONTENT=\"tio\">|"_s;
        QTest::newRow("cancelled") << u""_s << u"<HEAD>|"_s;
    }

    // The interval is one value whatever it holds: an address typed after
    // it is the page to go to, not an attribute of its own (which would make
    // the page reload itself).
    void autoRefreshReadBackAsTyped_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("address after the interval") << u"10; URL=sida.htm"_s;
        QTest::newRow("blank, quote and &copy=") << u"5; URL=min sida.htm?a=\"1\"&copy=2"_s;
        QTest::newRow("quote alone") << u"\""_s;
    }

    // Reads the text back like a browser. There must be two start tags, HEAD and META, and META
    // must carry exactly HTTP-EQUIV and CONTENT. For example, "10; URL=sida.htm" must come back
    // whole as the CONTENT value.
    void autoRefreshReadBackAsTyped()
    {
        QFETCH(QString, answer);
        answering({answer});
        setUp(editor(), u"<HEAD>|"_s);
        run(u"Auto-uppdatering"_s);
        const QList<BrowserReading::StartTag> tags = BrowserReading::readStartTags(editor()->text());
        QCOMPARE(tags.size(), 2);
        QCOMPARE(tags.last().name, u"meta"_s);
        QCOMPARE(tags.last().attributes.size(), 2);
        QCOMPARE(tags.last().value(u"http-equiv"_s), u"REFRESH"_s);
        QCOMPARE(tags.last().value(u"content"_s), answer);
    }

    // Checks the box's title and prompt, then the text and caret for each answer.
    void autoRefresh()
    {
        QFETCH(QString, answer);
        QFETCH(QString, after);
        AnsweringPrompts *p = answering({answer});
        setUp(editor(), u"<HEAD>|"_s);
        run(u"Auto-uppdatering"_s);
        QCOMPARE(p->asked.first().title, u"Automatisk uppdatering av denna hemsida"_s);
        QCOMPARE(p->asked.first().prompt, u"Ange intervall i antal sekunder mellan varje uppdatering:"_s);
        QCOMPARE(marked(editor()), after);
    }

    // Two boxes ask for the folder and then the link text. An empty folder stops after the first
    // box. An empty link text writes nothing, although both boxes were asked.
    void folderLink_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("boxes");
        QTest::newRow("both answered") << QStringList{u"/hem/bilder"_s, u"Mina bilder"_s}
                                       << u"x<A HREF=\"/hem/bilder\">Mina bilder</A>|"_s << 2;
        QTest::newRow("no folder: no second box") << QStringList{u""_s} << u"x|"_s << 1;
        QTest::newRow("no comment") << QStringList{u"/hem"_s, u""_s} << u"x|"_s << 2;
    }

    // Only the first box's title is checked, and the link is written at the caret with the caret
    // after "</A>".
    void folderLink()
    {
        QFETCH(QStringList, answers);
        QFETCH(QString, after);
        QFETCH(int, boxes);
        AnsweringPrompts *p = answering(answers);
        setUp(editor(), u"x|"_s);
        run(u"Katalog-struktur"_s);
        QCOMPARE(p->asked.size(), boxes);
        QCOMPARE(p->asked.first().title, u"Visa filinnehåll i katalog"_s);
        QCOMPARE(marked(editor()), after);
    }

    // ---- date, time, characters ----

    void dateAndTime_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("written");
        QTest::newRow("in words") << u"Datum i  annat format"_s << u"måndag, 14 december 2026 "_s;
        QTest::newRow("in digits") << u"Datum i siffer-format"_s << u"2026-12-14 "_s;
        QTest::newRow("time") << u"Tid"_s << u"10:30:05 "_s;
    }

    // The fake clock is fixed at 14 December 2026, 10:30:05, which is a Monday. Each tool replaces
    // the selected "b" with its text and a trailing blank, leaving the caret before "c".
    void dateAndTime()
    {
        QFETCH(QString, tool);
        QFETCH(QString, written);
        m_doc.env()->clock->current = QDateTime(QDate(2026, 12, 14), QTime(10, 30, 5));
        setUp(editor(), u"a[b]c"_s);
        run(tool);
        QCOMPARE(marked(editor()), u"a"_s + written + u"|c"_s);
    }

    // Expected form: Swedish weekday, comma, day without a leading zero, month in lower case, year
    // and a trailing blank. 1 March 2027 falls on a Monday and 15 August 2026 on a Saturday.
    void dateInWordsAllYear_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("first of March") << QDate(2027, 3, 1) << u"måndag, 1 mars 2027 "_s;
        QTest::newRow("Saturday in August") << QDate(2026, 8, 15) << u"lördag, 15 augusti 2026 "_s;
    }

    void dateInWordsAllYear()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QCOMPARE(dateInWords(date), text);
    }

    // With kcharselect given to ProgramsInstalled, the tool makes exactly one launcher call, to
    // that program's path and without waiting. The built-in table is never loaded.
    void characterMapInstalled()
    {
        ProgramsInstalled programs(m_doc.env()->launcher, {u"kcharselect"_s});
        run(u"Specialtecken"_s);
        QCOMPARE(m_doc.env()->launcher->calls.size(), 1);
        QCOMPARE(m_doc.env()->launcher->calls.first().program, programs.path(u"kcharselect"_s));
        QVERIFY(!m_doc.env()->launcher->calls.first().waited);
        QVERIFY(!CharacterTable::isLoaded());
    }

    // With no program listed, nothing is launched and the built-in table is shown instead.
    // Clicking é twice inserts it twice at the caret, and the table stays open.
    void characterTableOfOurOwn()
    {
        ProgramsInstalled programs(m_doc.env()->launcher, {});
        setUp(editor(), u"a|b"_s);
        run(u"Specialtecken"_s);
        QVERIFY(m_doc.env()->launcher->calls.isEmpty());
        CharacterTable *table = CharacterTable::existing();
        QVERIFY(table && table->isVisible());
        QVERIFY(CharacterTable::characters().contains(u'é'));
        QVERIFY(CharacterTable::characters().contains(u'€'));
        auto *e = qobject_cast<QAbstractButton *>(table->button(u'é'));
        QVERIFY(e);
        e->click();
        e->click();
        QCOMPARE(marked(editor()), u"aéé|b"_s);
        QVERIFY(table->isVisible());   // open for the next one
    }

    // The program is listed but fails to start, so the built-in table must exist afterwards.
    // startResult is reset right after run(), because init clears only the launcher's logs and
    // later tests expect launches to succeed.
    void characterMapThatCannotStart()
    {
        ProgramsInstalled programs(m_doc.env()->launcher, {u"gucharmap"_s});
        m_doc.env()->launcher->startResult = false;
        run(u"Specialtecken"_s);
        m_doc.env()->launcher->startResult = true;
        QVERIFY(CharacterTable::existing());
    }
};

// QTEST_MAIN supplies main() and runs every private slot in order. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstHeadCommands)
#include "tst_HeadCommands.moc"
