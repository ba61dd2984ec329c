/*
 * Tests the tag tools and the colour-value tools. Tools are run by name through
 * Dispatcher::handler, and numbered codes are run through AddTagg. setUp and marked turn a string
 * with '|' for the caret and '[ ]' for a selection into editor state and back. The mask helpers
 * build the expected colour string: 'T' for tag colour, '.' for text colour and '/' for a line
 * break. answer queues prompt fragments and replies in pairs. init fixes the settings and
 * preferences and opens a new document. cleanup unloads the colour dialogs, closes documents and
 * checks that every queued prompt was used. Each construct row runs twice, once with tag colouring
 * on and once with it off.
 */
#include <QtTest>

#include "core/base/Dispatcher.h"
#include "shell/RegisterAll.h"
#include "commands/TagCommands.h"
#include "core/base/AppState.h"
#include "core/base/Preferences.h"
#include "core/base/Helpers.h"
#include "core/pickers/Pickers.h"
#include "dialogs/Colorboxen.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"
#include "support/BrowserReading.h"
#include "support/DocumentCase.h"

// The tag tools and the colour-value tools, run as a click on the tool runs them.
namespace {

// This value is stored as the ColorText setting in init, so characters in this colour read as '.'
// in colourMask.
constexpr int TextColor = 0x123456;

// Prompt fragment and answer, in turn; a null answer is Cancel, an empty
// one that is not null is OK on an empty field.
using Answers = QStringList;
// A non-null empty string, unlike QString(), which is null; answer() passes this difference
// through to expectInput.
const QString Empty = QStringLiteral("");

QString T(int n)
{
    return QString(n, QLatin1Char('T'));
}

QString D(int n)
{
    return QString(n, QLatin1Char('.'));
}

// A line break has no colour of its own on screen: masks show it as "/".
const QString NL = QStringLiteral("/");

QString visibleMask(RichEdit *ed)
{
    QString mask = colourMask(ed, TextColor);
    const QString text = ed->text();
    // Only positions present in both the text and the mask are changed, and each '\n' position
    // becomes '/'.
    for (qsizetype i = 0; i < text.size() && i < mask.size(); ++i)
        if (text.at(i) == QLatin1Char('\n'))
            mask[i] = NL.at(0);
    return mask;
}

// The mask of a text that is all in the text colour.
QString plainMask(const QString &text)
{
    QString mask(text.size(), QLatin1Char('.'));
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.at(i) == QLatin1Char('\n'))
            mask[i] = NL.at(0);
    return mask;
}

// "<" name ">" as the pair construct colours it.
QString tagMask(const QString &name)
{
    // For example, tagMask("B") is ".T.": the angle brackets are in the text colour and the name
    // in the tag colour.
    return D(1) + T(int(name.size())) + D(1);
}

// "ab|cd" is a caret after "ab"; "a[bc]d" selects "bc". The text goes in as
// typing leaves it: in the text colour, tagColoured puts it in the tag colour.
void setUp(RichEdit *ed, const QString &marked, bool tagColoured = false)
{
    QString text = marked;
    const qsizetype caret = text.indexOf(QLatin1Char('|'));
    const qsizetype open = text.indexOf(QLatin1Char('['));
    text.remove(QLatin1Char('|')).remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    // The colour is set before the text is inserted, so the inserted text takes it.
    ed->setSelColor(tagColoured ? Prefs::ColorTagg.get() : TextColor);
    ed->setSelText(text);
    if (open >= 0)
        ed->select(int(open), int(marked.indexOf(QLatin1Char(']')) - open - 1));
    else
        ed->setSelStart(caret >= 0 ? int(caret) : int(text.size()));
    // Clearing the undo history leaves only the tool's own steps for the undo checks.
    ed->document()->clearUndoRedoStacks();
}

QString marked(RichEdit *ed)
{
    QString t = ed->text();
    if (ed->selLength() == 0)
        return t.insert(ed->selStart(), QLatin1Char('|'));
    // ']' is inserted first so that selStart still points at the right place when '[' goes in.
    t.insert(ed->selStart() + ed->selLength(), QLatin1Char(']'));
    return t.insert(ed->selStart(), QLatin1Char('['));
}

void run(const QString &tool)
{
    // A tool with no registered handler fails the test with its name as the message.
    const CommandHandler h = Dispatcher::handler(tool);
    QVERIFY2(h, qPrintable(tool));
    h(nullptr);
}

// Every tool this unit answers.
const QStringList &ownTools()
{
    // Every name is written exactly, including the trailing blanks, because lookup uses the full
    // string.
    static const QStringList tools{
        QStringLiteral("Ankare lokal länk"), QStringLiteral("Lokal länk"), QStringLiteral("Extern länk"),
        QStringLiteral("Centrera"), QStringLiteral("Fetstil"), QStringLiteral("Kursivera"),
        QStringLiteral("Stryk under"), QStringLiteral("ALIGN"), QStringLiteral("TAB"), QStringLiteral("Målfönster"),
        QStringLiteral("Rubrik"), QStringLiteral("Punkt "), QStringLiteral("Styckepunkter "),
        QStringLiteral("Styckenumeriska "), QStringLiteral("Styckebokstäver"), QStringLiteral("Definitionslista"),
        QStringLiteral("Nytt stycke"), QStringLiteral("Ny rad"), QStringLiteral("3D-linje"), QStringLiteral("ADR"),
        QStringLiteral("BAS"), QStringLiteral("BLO"), QStringLiteral("CIT"), QStringLiteral("COD"),
        QStringLiteral("DFN"), QStringLiteral("EM"), QStringLiteral("KBD"), QStringLiteral("PAR"),
        QStringLiteral("SAM"), QStringLiteral("SMA"), QStringLiteral("STR"), QStringLiteral("SUB"),
        QStringLiteral("SUP"), QStringLiteral("PRE"), QStringLiteral("Vänster-justera"),
        QStringLiteral("Höger-justera"), QStringLiteral("Ej radbrytning"), QStringLiteral("Bryt ord"),
        QStringLiteral("BlinkTxt"), QStringLiteral("Litterär text"), QStringLiteral("Öka text"),
        QStringLiteral("Cirklar"), QStringLiteral("Vanlig linje"), QStringLiteral("MUL"),
        QStringLiteral("Styckefyrkanter"), QStringLiteral("Färgvärde i hex"), QStringLiteral("Endast färgvärde i hex"),
        QStringLiteral("Epost-länk"),
    };
    return tools;
}

} // namespace

class TstTagCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void constructs_data();
    void constructs();
    void cancelWritesNothing_data();
    void cancelWritesNothing();
    void namesAreReadBackWhole_data();
    void namesAreReadBackWhole();
    void baseFontRefusesASelection();
    void eachConstructIsOneUndoStep_data();
    void eachConstructIsOneUndoStep();
    void brokenLinkCheckWritesNothing();
    void codesWithoutAConstruct_data();
    void codesWithoutAConstruct();
    void toolNamesAreExact();
    void noDocument();

    void colourValues_data();
    void colourValues();
    void colourValueIsReadBackAsPageColour();

private:
    RichEdit *editor() const { return m_form->Text1; }
    void answer(const Answers &answers);
    DocumentCase m_doc;
    FakePrompts *m_prompts = nullptr;
    Form1 *m_form = nullptr;
};

void TstTagCommands::initTestCase()
{
    m_doc.start();
    registerAllCommands();
}

void TstTagCommands::cleanupTestCase()
{
    m_doc.stop();
}

void TstTagCommands::init()
{
    m_prompts = m_doc.freshState();
    SettingsStore &s = Services::settings();
    // AddStopTaggs is "0" in every test, the setting the expected texts are written against.
    s.set(QStringLiteral("Default"), QStringLiteral("ColorText"), QString::number(TextColor));
    s.set(QStringLiteral("Default"), QStringLiteral("AddStopTaggs"), QStringLiteral("0"));
    Prefs::SyntaxHelp.set(QStringLiteral("0"));
    Prefs::AssistanceHelp.set(QStringLiteral("0"));
    Prefs::BrYes.set(QStringLiteral("0"));
    Prefs::KonvSweCharYes.set(QStringLiteral("0"));
    m_form = m_doc.freshDocument();
    QVERIFY(m_form);
}

void TstTagCommands::cleanup()
{
    // Unloads both colour dialogs so that a picker or colour box from one test does not carry into
    // the next.
    Colorpalett::unload();
    Colorboxen::unload();
    m_doc.closeDocuments();
    QVERIFY2(m_prompts->allUsed(), qPrintable(m_prompts->pending().join(QLatin1Char('|'))));
}

void TstTagCommands::answer(const Answers &answers)
{
    // Items are taken as fragment/reply pairs; an odd last item is ignored.
    for (qsizetype i = 0; i + 1 < answers.size(); i += 2)
        m_prompts->expectInput(answers.at(i), answers.at(i + 1));
}

void TstTagCommands::constructs_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("before");
    QTest::addColumn<Answers>("answers");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QStringList>("prompts");

    // One construct case; name must stay valid until newRow reads it.
    struct Row {
        const char *name;
        QString tool, before;
        Answers answers;
        QString after, mask;
        QStringList prompts;
    };
    QList<Row> rows;

    // The plain pairs: every tool with its exact start and end, around a
    // selection (selected again) and at a caret (left between the tags).
    struct PairTool {
        QString tool, start, end;
    };
    const QList<PairTool> pairs{
        {"Centrera", "CENTER", "/CENTER"},
        {"Fetstil", "B", "/B"},
        {"Kursivera", "I", "/I"},
        {"Stryk under", "U", "/U"},
        {"TAB", "UL", "/UL"},
        {"Punkt ", "LI", ""},
        {"3D-linje", "HR ALIGN=CENTER WIDTH=100% SIZE=2", ""},
        {"ADR", "ADDRESS", "/ADDRESS"},
        {"BLO", "BLOCKQUOTE", "/BLOCKQUOTE"},
        {"CIT", "CITE", "/CITE"},
        {"COD", "CODE", "/CODE"},
        {"DFN", "DFN", "/DFN"},
        {"EM", "EM", "/EM"},
        {"KBD", "KBD", "/KBD"},
        {"PAR", "PARAM NAME=\"...\" VALUE=\"...\"", ""},
        {"SAM", "SAMPLE", "/SAMPLE"},
        {"SMA", "SMALL", "/SMALL"},
        {"STR", "STRIKE", "/STRIKE"},
        {"SUB", "SUB", "/SUB"},
        {"SUP", "SUP", "/SUP"},
        {"PRE", "PRE", "/PRE"},
        {"Vänster-justera", "DIV ALIGN=\"LEFT\"", "/DIV"},
        {"Höger-justera", "DIV ALIGN=\"RIGHT\"", "/DIV"},
        {"Ej radbrytning", "NOBR", "/NOBR"},
        {"Bryt ord", "WBR", ""},
        {"BlinkTxt", "BLINK", "/BLINK"},
        {"Litterär text", "LIT", "/LIT"},
        {"Öka text", "BIG", "/BIG"},
        {"Vanlig linje", "HR ALIGN=CENTER WIDTH=100% NOSHADE SIZE=1", ""},
    };
    // Each QByteArray keeps its own buffer, so the constData pointers stored in rows stay valid
    // while the rows are added.
    QList<QByteArray> names;   // keeps the row names alive
    for (const PairTool &p : pairs) {
        const QString startTag = QLatin1Char('<') + p.start + QLatin1Char('>');
        const QString endTag = p.end.isEmpty() ? QString() : QLatin1Char('<') + p.end + QLatin1Char('>');
        const QString endMask = p.end.isEmpty() ? QString() : tagMask(p.end);
        names << (p.tool.trimmed() + QStringLiteral(", selection")).toUtf8();
        // Fetstil example: "a<B>ord</B>b" gives ".", ".T.", "...", ".TT." and "." in that order,
        // and the selection is placed back on "ord".
        rows.append({names.last().constData(), p.tool, "a[ord]b", {}, "a" + startTag + "[ord]" + endTag + "b",
                     D(1) + tagMask(p.start) + D(3) + endMask + D(1), {}});
        names << (p.tool.trimmed() + QStringLiteral(", caret")).toUtf8();
        // At a caret the caret ends between the two tags; tools without an end tag leave it after
        // the start tag.
        rows.append({names.last().constData(), p.tool, "x|", {}, "x" + startTag + "|" + endTag,
                     D(1) + tagMask(p.start) + endMask, {}});
    }

    // "\t<LI>" is five tag-coloured characters, followed by one text-coloured letter and a line
    // break.
    const QString item = T(5) + D(1) + NL;   // "\t<LI>" and a one-letter line
    // List tags are coloured whole, brackets included: "<UL TYPE=disc>" is T(14) and "</UL>" is
    // T(5).
    const QString bullets = T(14) + NL + item + item + T(5) + NL;
    rows.append({"bullets over two lines", "Styckepunkter ", "[a\nb]", {},
                 "<UL TYPE=disc>\n\t<LI>a\n\t<LI>b\n</UL>\n|", bullets, {}});
    rows.append({"bullets between lines", "Styckepunkter ", "x\n[a\nb]\ny", {},
                 "x\n<UL TYPE=disc>\n\t<LI>a\n\t<LI>b\n</UL>\n|\ny",
                 D(1) + NL + bullets + NL + D(1), {}});
    rows.append({"bullets, no selection", "Styckepunkter ", "x|", {}, "x<UL TYPE=disc>\n\t<LI>\n</UL>\n|",
                 D(1) + T(14) + NL + T(5) + NL + T(5) + NL, {}});
    rows.append({"circles, no selection", "Cirklar", "x|", {}, "x<UL TYPE=circle>\n\t<LI>\n</UL>\n|",
                 D(1) + T(16) + NL + T(5) + NL + T(5) + NL, {}});
    rows.append({"squares over one line", "Styckefyrkanter", "[a]", {}, "<UL TYPE=square>\n\t<LI>a\n</UL>\n|",
                 T(16) + NL + item + T(5) + NL, {}});
    // The upper bound in the prompt is the number of selected lines (3). The reply becomes
    // START=3, and "<OL TYPE=1 START=3>" is 19 characters.
    rows.append({"numbers over three lines", "Styckenumeriska ", "[a\nb\nc]", {"Välj mellan", "3"},
                 "<OL TYPE=1 START=3>\n\t<LI>a\n\t<LI>b\n\t<LI>c\n</OL>\n|",
                 T(19) + NL + item + item + item + T(5) + NL, {"Välj mellan 1 och 3:"}});
    // A trailing line break makes a third, empty item, and the prompt bound counts it.
    rows.append({"a trailing line break is an empty item", "Styckenumeriska ", "[a\nb\n]", {"Välj mellan", "1"},
                 "<OL TYPE=1 START=1>\n\t<LI>a\n\t<LI>b\n\t<LI>\n</OL>\n|",
                 T(19) + NL + item + item + T(5) + NL + T(5) + NL, {"Välj mellan 1 och 3:"}});
    // Without a selection there is no prompt and START is 1.
    rows.append({"numbers, no selection asks nothing", "Styckenumeriska ", "x|", {},
                 "x<OL TYPE=1 START=1>\n\t<LI>\n</OL>\n|", D(1) + T(19) + NL + T(5) + NL + T(5) + NL, {}});
    rows.append({"letters over two lines", "Styckebokstäver", "[a\nb]", {"Välj mellan", "2"},
                 "<OL TYPE=A START=2>\n\t<LI>a\n\t<LI>b\n</OL>\n|", T(19) + NL + item + item + T(5) + NL,
                 {"Välj mellan 1 och 2, där 1=A och så vidare:"}});
    rows.append({"letters, no selection", "Styckebokstäver", "x|", {}, "x<OL TYPE=A START=1>\n\t<LI>\n</OL>\n|",
                 D(1) + T(19) + NL + T(5) + NL + T(5) + NL, {}});
    // An empty reply is written as given, so the start tag shrinks to 18 characters.
    rows.append({"numbers, OK on an empty start is written as it is", "Styckenumeriska ", "[a]",
                 {"Välj mellan", Empty}, "<OL TYPE=1 START=>\n\t<LI>a\n</OL>\n|", T(18) + NL + item + T(5) + NL,
                 {"Välj mellan 1 och 1:"}});
    rows.append({"definitions over three lines", "Definitionslista", "[a\nb\nc]", {},
                 "<DL>\n<DT>a\n<DD>b\n<DD>c\n</DL>\n|",
                 T(4) + NL + T(4) + D(1) + NL + T(4) + D(1) + NL + T(4) + D(1) + NL + T(5) + NL, {}});
    // With no selection the definition tags are coloured like pair tags, with brackets in the text
    // colour, and there is no line break after </DL>.
    rows.append({"definitions, no selection", "Definitionslista", "x|", {}, "x<DL>\n<DT>\n<DD>\n</DL>|",
                 D(1) + tagMask("DL") + NL + tagMask("DT") + NL + tagMask("DD") + NL + tagMask("/DL"), {}});
    // "<P>" goes before the selection and a line break after it; the selection is kept.
    rows.append({"paragraph before a selection", "Nytt stycke", "a[ord]b", {}, "a<P>[ord]\nb", D(1) + T(6) + NL + D(1),
                 {}});
    rows.append({"paragraph at a caret", "Nytt stycke", "x|", {}, "x<P>\n|", D(1) + T(3) + NL, {}});
    rows.append({"line break at a caret", "Ny rad", "x|y", {}, "x<BR>\n|y", D(1) + T(4) + NL + D(1), {}});
    // "<BR>" goes before the selection and a line break after it, with the selection kept.
    rows.append({"line break before a selection", "Ny rad", "[a\nb]", {}, "<BR>[a\nb]\n", T(5) + NL + T(1) + NL, {}});
    // The selected text becomes the anchor name without any prompt, and the caret moves past </A>.
    rows.append({"anchor from a selection, caret behind", "Ankare lokal länk", "a[ord]b", {},
                 "a<A NAME=\"ord\"></A>|b", D(1) + T(18) + D(1), {}});
    rows.append({"anchor asked for", "Ankare lokal länk", "x|", {"Ange 'ankare'", "topp"},
                 "x<A NAME=\"topp\"></A>|", D(1) + T(19),
                 {"Ange 'ankare' för lokal länk, den plats att hoppa till i detta dokument:"}});
    rows.append({"local link from a selection, caret behind", "Lokal länk", "a[ord]b", {},
                 "a<A HREF=\"#ord\"></A>|b", D(1) + T(19) + D(1), {}});
    // With no selection, the link target and the visible text are asked for in that order.
    rows.append({"local link asked for", "Lokal länk", "x|",
                 {"Ange lokal länk", "topp", "Ange synlig text", "Till toppen"}, "x<A HREF=\"#topp\">Till toppen</A>|",
                 D(1) + T(16) + D(11) + T(4),
                 {"Ange lokal länk, den plats man hoppar från till ankaret i detta dokument:",
                  "Ange synlig text för lokal länk, den text man ser av länken:"}});
    rows.append({"base font", "BAS", "x|", {"Ange grundstorlek", "5"}, "x<BASEFONT SIZE=5>|", D(1) + T(17),
                 {"Ange grundstorlek på typsnitten i din hemsida, giltiga värden är 1-7 där 7 är störst:"}});
    rows.append({"base font, OK on an empty size is written as it is", "BAS", "x|", {"Ange grundstorlek", Empty},
                 "x<BASEFONT SIZE=>|", D(1) + T(16), {}});
    // An empty width is written as "WIDTH=", and the selection is kept between the tags.
    rows.append({"columns around a selection, empty width", "MUL", "a[ord]b",
                 {"Hur många kolumner", "2", "avståndet mellan", "10", "bredden på kolumnerna", Empty},
                 "a<MULTICOL COLS=2 GUTTER=10 WIDTH=>[ord]</MULTICOL>b",
                 D(1) + tagMask("MULTICOL COLS=2 GUTTER=10 WIDTH=") + D(3) + tagMask("/MULTICOL") + D(1),
                 {"Hur många kolumner vill du använda?", "Ange avståndet mellan kolumnerna i pixels:",
                  "Ange bredden på kolumnerna i pixels, om du ej anger värde så används hela den befintliga ytan som "
                  "utrymme för bredd:"}});
    rows.append({"columns at a caret", "MUL", "x|",
                 {"Hur många kolumner", "3", "avståndet mellan", "8", "bredden på kolumnerna", "300"},
                 "x<MULTICOL COLS=3 GUTTER=8 WIDTH=300>|</MULTICOL>",
                 D(1) + tagMask("MULTICOL COLS=3 GUTTER=8 WIDTH=300") + tagMask("/MULTICOL"), {}});

    // Each row once with tag colouring on, and once off: the same text, no colours.
    for (const Row &r : rows) {
        QTest::newRow(r.name) << r.tool << r.before << r.answers << r.after << r.mask << r.prompts;
        QTest::addRow("%s, colouring off", r.name)
            << r.tool << r.before << r.answers << r.after << QString() << QStringList();
    }
}

void TstTagCommands::constructs()
{
    QFETCH(QString, tool);
    QFETCH(QString, before);
    QFETCH(Answers, answers);
    QFETCH(QString, after);
    QFETCH(QString, mask);
    QFETCH(QStringList, prompts);

    // Colouring-off rows carry a null mask; D and T never produce a null string.
    const bool colouring = !mask.isNull();
    Prefs::UseColorTaggs.set(QString::fromLatin1(colouring ? "1" : "0"));
    setUp(editor(), before);
    answer(answers);
    run(tool);
    QCOMPARE(marked(editor()), after);
    if (colouring) {
        QCOMPARE(visibleMask(editor()), mask);
        // No tag is left open once the tool is done.
        QVERIFY(!state().InTag);
    } else {
        // With colouring off, no character may be in the tag colour.
        QVERIFY(!colourMask(editor(), TextColor).contains(QLatin1Char('T')));
    }
    // Colouring-off rows carry no prompt list, so their prompts are not compared.
    if (!prompts.isEmpty())
        QCOMPARE(m_prompts->inputPrompts, prompts);
}

void TstTagCommands::cancelWritesNothing_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("before");
    QTest::addColumn<Answers>("answers");

    QTest::newRow("anchor name") << "Ankare lokal länk" << "ab|c" << Answers{"Ange 'ankare'", QString()};
    // An empty anchor name is treated like Cancel.
    QTest::newRow("anchor name left empty") << "Ankare lokal länk" << "ab|c" << Answers{"Ange 'ankare'", Empty};
    // An empty visible text for the link also writes nothing, even after a target was given.
    QTest::newRow("local link text left empty")
        << "Lokal länk" << "ab|c" << Answers{"Ange lokal länk", "topp", "Ange synlig text", Empty};
    QTest::newRow("local link target") << "Lokal länk" << "ab|c" << Answers{"Ange lokal länk", QString()};
    QTest::newRow("local link text") << "Lokal länk" << "ab|c"
                                     << Answers{"Ange lokal länk", "topp", "Ange synlig text", QString()};
    QTest::newRow("numbered start") << "Styckenumeriska " << "[a\nb]" << Answers{"Välj mellan", QString()};
    QTest::newRow("letter start") << "Styckebokstäver" << "x[a\nb]" << Answers{"Välj mellan", QString()};
    QTest::newRow("base font size") << "BAS" << "ab|c" << Answers{"Ange grundstorlek", QString()};
    QTest::newRow("columns count") << "MUL" << "a[ord]b" << Answers{"Hur många kolumner", QString()};
    QTest::newRow("columns gutter") << "MUL" << "a[ord]b"
                                    << Answers{"Hur många kolumner", "2", "avståndet mellan", QString()};
    QTest::newRow("columns width") << "MUL" << "ab|c"
                                   << Answers{"Hur många kolumner", "2", "avståndet mellan", "10",
                                              "bredden på kolumnerna", QString()};
}

void TstTagCommands::cancelWritesNothing()
{
    QFETCH(QString, tool);
    QFETCH(QString, before);
    QFETCH(Answers, answers);
    setUp(editor(), before);
    answer(answers);
    run(tool);
    // After Cancel, the text, caret, selection and colours are unchanged and no undo step exists.
    QCOMPARE(marked(editor()), before);
    QCOMPARE(visibleMask(editor()), plainMask(editor()->text()));
    QVERIFY(!editor()->document()->isUndoAvailable());
    // No wait cursor is left behind after a cancelled tool.
    QVERIFY(!QApplication::overrideCursor());
}

// A name with a double quote, an apostrophe, an "&" or a blank, typed or
// selected, is what a browser reads as the anchor's name and the link's
// target.
void TstTagCommands::namesAreReadBackWhole_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("attribute");
    for (const char *name : {"Ram \"2\"", "Anna's", "a&reg_no=1", "till toppen"}) {
        QTest::addRow("anchor asked for, %s", name) << "Ankare lokal länk" << false << name << "name";
        QTest::addRow("anchor selected, %s", name) << "Ankare lokal länk" << true << name << "name";
        QTest::addRow("local link asked for, %s", name) << "Lokal länk" << false << name << "href";
        QTest::addRow("local link selected, %s", name) << "Lokal länk" << true << name << "href";
    }
}

void TstTagCommands::namesAreReadBackWhole()
{
    QFETCH(QString, tool);
    QFETCH(bool, selected);
    QFETCH(QString, name);
    QFETCH(QString, attribute);
    setUp(editor(), selected ? QStringLiteral("x[") + name + QStringLiteral("]y") : QStringLiteral("x|"));
    if (!selected && tool == QStringLiteral("Lokal länk"))
        answer({"Ange lokal länk", name, "Ange synlig text", "Till toppen"});
    else if (!selected)
        answer({"Ange 'ankare'", name});
    run(tool);
    // readStartTag parses the first start tag in the text the way a browser would.
    const std::optional<BrowserReading::StartTag> tag = BrowserReading::readStartTag(editor()->text());
    QVERIFY(tag);
    QCOMPARE(tag->name, QStringLiteral("a"));
    QCOMPARE(tag->attributes.size(), 1);
    // A link's href is the name with '#' in front; an anchor's name is the name as given.
    QCOMPARE(tag->value(attribute), attribute == QStringLiteral("href") ? QLatin1Char('#') + name : name);
}

void TstTagCommands::baseFontRefusesASelection()
{
    setUp(editor(), QStringLiteral("a[ord]b"));
    // The base-font tool refuses a selection with this warning and asks for nothing.
    m_prompts->expect(QStringLiteral("Du kan inte ha text markerad under denna funktion!"), Answer::OK,
                      QStringLiteral("Orbelune"));
    run(QStringLiteral("BAS"));
    QCOMPARE(m_prompts->shown.size(), 1);
    QCOMPARE(m_prompts->shown.first().icon, MsgIcon::Exclamation);
    QVERIFY(m_prompts->inputPrompts.isEmpty());
    // The selection is removed from the text only for the comparison; the text itself is
    // unchanged.
    QCOMPARE(editor()->text(), QStringLiteral("aordb"));
    QVERIFY(!editor()->document()->isUndoAvailable());
}

void TstTagCommands::eachConstructIsOneUndoStep_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("before");
    QTest::addColumn<Answers>("answers");
    QTest::newRow("pair around a selection") << "Fetstil" << "a[ord]b" << Answers{};
    QTest::newRow("pair at a caret") << "Kursivera" << "ab|" << Answers{};
    QTest::newRow("list over lines") << "Styckenumeriska " << "[a\nb]" << Answers{"Välj mellan", "1"};
    QTest::newRow("definitions typed with Enter") << "Definitionslista" << "x|" << Answers{};
    QTest::newRow("local link in three parts")
        << "Lokal länk" << "x|" << Answers{"Ange lokal länk", "a", "Ange synlig text", "b"};
    QTest::newRow("columns") << "MUL" << "a[ord]b"
                             << Answers{"Hur många kolumner", "2", "avståndet mellan", "10", "bredden på", "5"};
}

void TstTagCommands::eachConstructIsOneUndoStep()
{
    QFETCH(QString, tool);
    QFETCH(QString, before);
    QFETCH(Answers, answers);
    setUp(editor(), before);
    const QString original = editor()->text();
    answer(answers);
    run(tool);
    QVERIFY(editor()->text() != original);
    // One undo must bring back the original text and leave no further undo step, however many
    // parts the tool wrote.
    editor()->undo();
    QCOMPARE(editor()->text(), original);
    QVERIFY(!editor()->document()->isUndoAvailable());
}

// Code 59 runs the broken-link check on the document's text and writes nothing.
void TstTagCommands::brokenLinkCheckWritesNothing()
{
    QTemporaryDir folder;
    // The work folder is a new empty directory, so saknas.htm does not exist and the check reports
    // one broken link.
    state().WorkDir = folder.path() + QLatin1Char('/');
    const QString text = QStringLiteral("<A HREF=\"saknas.htm\">a[ord]b</A>");
    setUp(editor(), text);
    // The warning is matched by fragment; answering No leaves the text as it was.
    m_prompts->expect(QStringLiteral("innehåller brutna länkar"), Answer::No,
                      QStringLiteral("Varning: 1 st brutna länkar finns i dokumentet"));
    AddTagg(59);
    QVERIFY(m_prompts->allUsed());
    QCOMPARE(marked(editor()), text);
}

void TstTagCommands::codesWithoutAConstruct_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<int>("code");
    QTest::newRow("ALIGN") << "ALIGN" << 0;
    QTest::newRow("Målfönster") << "Målfönster" << 0;
    QTest::newRow("Rubrik") << "Rubrik" << 0;
    // These codes and -1 change nothing: no text, no colour and no undo step.
    for (int code : {0, 17, 21, 42, 47, 75, 79, 89, 93, 96, -1})
        QTest::addRow("code %d", code) << "" << code;
}

void TstTagCommands::codesWithoutAConstruct()
{
    QFETCH(QString, tool);
    QFETCH(int, code);
    setUp(editor(), QStringLiteral("a[ord]b"));
    if (tool.isEmpty())
        AddTagg(code);
    else
        run(tool);
    QCOMPARE(marked(editor()), QStringLiteral("a[ord]b"));
    // "aordb" stays entirely in the text colour.
    QCOMPARE(visibleMask(editor()), D(5));
    QVERIFY(!editor()->document()->isUndoAvailable());
}

// Three tool names end in a blank; the name without it is no tool.
void TstTagCommands::toolNamesAreExact()
{
    for (const QString &name : ownTools())
        QVERIFY2(Dispatcher::hasCommand(name), qPrintable(name));
    for (const char *name : {"Punkt", "Styckepunkter", "Styckenumeriska", "fetstil", "FETSTIL"})
        QVERIFY2(!Dispatcher::hasCommand(QString::fromUtf8(name)), name);
}

// Without a document no tool writes, asks or shows anything.
void TstTagCommands::noDocument()
{
    m_doc.closeDocuments();
    QVERIFY(!ActiveDocument());
    const qsizetype shownBefore = m_doc.env()->modal->shown.size();
    for (const QString &name : ownTools())
        run(name);
    // Every code from 0 to 99 is run as well, so no code reaches the editor, a prompt or a dialog
    // when there is no document.
    for (int code = 0; code < 100; ++code)
        AddTagg(code);
    // AddCode returns an empty string when there is no document.
    QCOMPARE(AddCode(QStringLiteral("B"), QStringLiteral("/B")), QString());
    QVERIFY(m_prompts->shown.isEmpty());
    QVERIFY(m_prompts->inputPrompts.isEmpty());
    QCOMPARE(m_doc.env()->modal->shown.size(), shownBefore);
}

void TstTagCommands::colourValues_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("tagColoured");
    QTest::addColumn<QString>("chosen");   // empty: the picker closed without a choice
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("mask");

    const QString hex = QStringLiteral("Färgvärde i hex");
    const QString only = QStringLiteral("Endast färgvärde i hex");
    // "<FONT COLOR=#FF0000>" is 20 tag-coloured characters and "</FONT COLOR>" is 13; the caret
    // goes after the end tag.
    QTest::newRow("pair around a selection")
        << hex << "[röd]" << false << "FF0000" << "<FONT COLOR=#FF0000>röd</FONT COLOR>|" << T(20) + D(3) + T(13);
    // The chosen value is written in upper case, so "00ff80" becomes "00FF80".
    QTest::newRow("start tag at a caret")
        << hex << "x|y" << false << "00ff80" << "x<FONT COLOR=#00FF80>|y" << D(1) + T(20) + D(1);
    QTest::newRow("picker closed") << hex << "a[röd]b" << false << "" << "a[röd]b" << D(5);
    QTest::newRow("value alone in text") << only << "x|y" << false << "FF0000" << "xFF0000|y" << D(8);
    QTest::newRow("value alone replaces a selection")
        << only << "a[000000]b" << false << "0000FF" << "a0000FF|b" << D(8);
    // Inside a tag-coloured tag the value takes the tag colour, so all 22 characters of <BODY
    // BGCOLOR=#C0C0C0> read 'T'.
    QTest::newRow("value alone inside a tag looks like the tag")
        << only << "<BODY BGCOLOR=#|>" << true << "C0C0C0" << "<BODY BGCOLOR=#C0C0C0|>" << T(22);
    QTest::newRow("value alone, picker closed") << only << "x|y" << false << "" << "x|y" << D(2);
}

void TstTagCommands::colourValues()
{
    QFETCH(QString, tool);
    QFETCH(QString, before);
    QFETCH(bool, tagColoured);
    QFETCH(QString, chosen);
    QFETCH(QString, after);
    QFETCH(QString, mask);

    setUp(editor(), before, tagColoured);
    // A chosen value is clicked in the picker and then confirmed with Command2; an empty one
    // closes the picker without a choice.
    m_doc.env()->modal->driver = [chosen](QDialog *d) {
        auto *p = qobject_cast<Colorpalett *>(d);
        QVERIFY(p);
        if (chosen.isEmpty()) {
            p->close();
            return;
        }
        p->HtmlColor1_Click(chosen);
        p->Command2_Click();
    };
    const qsizetype shownBefore = m_doc.env()->modal->shown.size();
    run(tool);
    // The picker is shown exactly once per run.
    QCOMPARE(m_doc.env()->modal->shown.size(), shownBefore + 1);
    QCOMPARE(marked(editor()), after);
    QCOMPARE(visibleMask(editor()), mask);
    QVERIFY(!state().InTag);
    // Closing the picker without a choice leaves no undo step.
    if (chosen.isEmpty())
        QVERIFY(!editor()->document()->isUndoAvailable());
}

// The value put in alone is read back into the page colours at once.
void TstTagCommands::colourValueIsReadBackAsPageColour()
{
    setUp(editor(), QStringLiteral("<HTML>\n<BODY BGCOLOR=#| TEXT=#000000>\n</HTML>"), true);
    m_doc.env()->modal->driver = [](QDialog *d) {
        auto *p = qobject_cast<Colorpalett *>(d);
        p->HtmlColor1_Click(QStringLiteral("00FF00"));
        p->Command2_Click();
    };
    run(QStringLiteral("Endast färgvärde i hex"));
    QVERIFY(Colorboxen::existing());
    // The colour box is loaded but stays hidden, and the colour under its ColorNum is the value
    // just written.
    QCOMPARE(Colorboxen::backColor(Colorboxen::existing()->ColorNum), HexColorToLong(QStringLiteral("00FF00")));
    QVERIFY(!Colorboxen::existing()->isVisible());
}

QTEST_MAIN(TstTagCommands)
#include "tst_TagCommands.moc"
