// The tag tools, the colour-value tools and the mail-link tool.

#include "commands/TagCommands.h"

#include <QBrush>
#include <QTextCharFormat>
#include <QTextCursor>
#include <optional>

#include "commands/AttributeValues.h"
#include "commands/CommandHooks.h"
#include "core/base/Dispatcher.h"
#include "core/base/AppState.h"
#include "core/base/Preferences.h"
#include "core/base/Helpers.h"
#include "core/base/Version.h"
#include "core/pickers/Pickers.h"
#include "documents/DocWriter.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/Prompts.h"
#include "platform/RichEdit.h"

namespace {

const QString CrLf = QStringLiteral("\r\n");

// An input box answered with Cancel comes back null; OK with an empty field
// comes back empty but not null, which some questions accept as an answer.
bool cancelled(const QString &answer)
{
    return answer.isNull();
}

// The selected text cut at line feeds the way the tokenizer cuts it: a text
// without a line feed is one line, and a line feed at the end leaves an
// empty last line.
QStringList linesOf(QString text)
{
    QStringList lines;
    bool more = true;
    while (more)
        lines << GetNextPart2(text, QStringLiteral("\n"), more);
    return lines;
}

// A list over the selected lines: the opening tag on a line of its own, each
// line behind a tab and "<LI>", then the closing tag.
DocPieces listPieces(const QString &open, const QString &selected, const QString &close)
{
    DocPieces p{{PieceRole::Tag, open + CrLf}};
    for (const QString &line : linesOf(selected)) {
        p << DocPiece{PieceRole::Tag, QStringLiteral("\t<LI>")};
        p << DocPiece{PieceRole::Text, line + CrLf};
    }
    p << DocPiece{PieceRole::Tag, close + CrLf};
    return p;
}

// A list without a selection: an empty item between the two tags, the caret behind.
QString listSkeleton(const QString &open, const QString &close)
{
    return open + CrLf + QStringLiteral("\t<LI>") + CrLf + close + CrLf;
}

DocPieces tagPieces(const QString &name)
{
    return {{PieceRole::Text, QStringLiteral("<")}, {PieceRole::Tag, name}, {PieceRole::Text, QStringLiteral(">")}};
}

// What the constructs of AddTagg need while they write.
struct ConstructRun {
    DocWriter &w;
    RichEdit *ed;
    QString selected;
    // The whole text a construct wrote around the selection; when it is set
    // at the end, the text that was selected is selected again.
    QString result;
    // False when the construct stopped before writing.
    bool goOn = true;
};

void pair(ConstructRun &r, const QString &start, const QString &end)
{
    r.result = r.w.wrapSelection(start, end);
}

void bulletedList(ConstructRun &r, const QString &open)
{
    const QString close = QStringLiteral("</UL>");
    if (!r.selected.isEmpty()) {
        r.w.write(listPieces(open, r.selected, close));
        return;
    }
    r.ed->setFocus();
    r.w.write(PieceRole::Tag, listSkeleton(open, close));
}

void numberedList(ConstructRun &r, bool letters)
{
    const QString close = QStringLiteral("</OL>");
    const QString type = letters ? QStringLiteral("A") : QStringLiteral("1");
    const QString opening = QStringLiteral("<OL TYPE=%1 START=").arg(type);
    if (r.selected.isEmpty()) {
        r.ed->setFocus();
        r.w.write(PieceRole::Tag, listSkeleton(opening + QStringLiteral("1>"), close));
        return;
    }
    const QString count = QString::number(linesOf(r.selected).size());
    const QString answer =
        letters ? inputBox(QStringLiteral("Välj mellan 1 och %1, där 1=A och så vidare:").arg(count),
                           QStringLiteral("Ange vilken bokstav listan skall skall börja med"), QStringLiteral("1"))
                : inputBox(QStringLiteral("Välj mellan 1 och %1:").arg(count),
                           QStringLiteral("Ange vilket nummer numreringen skall börja med"), QStringLiteral("1"));
    if (cancelled(answer)) {
        r.goOn = false;
        return;
    }
    r.w.write(listPieces(opening + answer + QLatin1Char('>'), r.selected, close));
}

void definitionList(ConstructRun &r)
{
    if (!r.selected.isEmpty()) {
        DocPieces p{{PieceRole::Tag, QStringLiteral("<DL>") + CrLf}};
        bool first = true;
        for (const QString &line : linesOf(r.selected)) {
            p << DocPiece{PieceRole::Tag, first ? QStringLiteral("<DT>") : QStringLiteral("<DD>")};
            p << DocPiece{PieceRole::Text, line + CrLf};
            first = false;
        }
        p << DocPiece{PieceRole::Tag, QStringLiteral("</DL>") + CrLf};
        r.w.write(p);
        return;
    }
    // The line breaks come from the editor's own Enter, so typing assistance
    // sees them as it sees the user's.
    r.ed->setFocus();
    r.w.write(tagPieces(QStringLiteral("DL")));
    r.w.keys(QStringLiteral("~"));
    r.w.write(tagPieces(QStringLiteral("DT")));
    r.w.keys(QStringLiteral("~"));
    r.w.write(tagPieces(QStringLiteral("DD")));
    r.w.keys(QStringLiteral("~"));
    r.w.write(tagPieces(QStringLiteral("/DL")));
}

void lineBreak(ConstructRun &r, const QString &tag)
{
    if (!r.selected.isEmpty()) {
        r.result = tag + r.selected + CrLf;
        r.w.write(PieceRole::Tag, r.result);
        return;
    }
    r.w.write(PieceRole::Tag, tag + CrLf);
}

// The caret ends behind the anchor also when a name was selected: selecting
// "from the first '>'" would there select the tag's tail, not the name.
void anchor(ConstructRun &r)
{
    const auto element = [](const QString &name) {
        return QStringLiteral("<A NAME=") + quotedValue(name) + QStringLiteral("></A>");
    };
    if (!r.selected.isEmpty()) {
        r.w.write(PieceRole::Tag, element(r.selected));
        return;
    }
    const QString name =
        inputBox(QStringLiteral("Ange 'ankare' för lokal länk, den plats att hoppa till i detta dokument:"),
                 QStringLiteral("Ankare för lokal länk"));
    if (name.isEmpty()) {
        r.goOn = false;
        return;
    }
    r.w.write(PieceRole::Tag, element(name));
}

void localLink(ConstructRun &r)
{
    const auto startTag = [](const QString &anchorName) {
        return QStringLiteral("<A HREF=") + quotedValue(QLatin1Char('#') + anchorName) + QLatin1Char('>');
    };
    if (!r.selected.isEmpty()) {
        r.w.write(PieceRole::Tag, startTag(r.selected) + QStringLiteral("</A>"));
        return;
    }
    const QString target =
        inputBox(QStringLiteral("Ange lokal länk, den plats man hoppar från till ankaret i detta dokument:"),
                 QStringLiteral("Lokal länk"));
    if (target.isEmpty()) {
        r.goOn = false;
        return;
    }
    const QString visible = inputBox(QStringLiteral("Ange synlig text för lokal länk, den text man ser av länken:"),
                                     QStringLiteral("Synlig text för länk"));
    if (visible.isEmpty()) {
        r.goOn = false;
        return;
    }
    r.w.write({{PieceRole::Tag, startTag(target)},
               {PieceRole::Text, visible},
               {PieceRole::Tag, QStringLiteral("</A>")}});
}

void baseFont(ConstructRun &r)
{
    if (!r.selected.isEmpty()) {
        msgBox(Version::AppTitle, QStringLiteral("Du kan inte ha text markerad under denna funktion!"),
               MsgIcon::Exclamation, MsgButtons::OK);
        r.goOn = false;
        return;
    }
    const QString size = inputBox(
        QStringLiteral("Ange grundstorlek på typsnitten i din hemsida, giltiga värden är 1-7 där 7 är störst:"),
        QStringLiteral("Attribut för BASEFONT"), QStringLiteral("3"));
    if (cancelled(size)) {
        r.goOn = false;
        return;
    }
    r.w.write(PieceRole::Tag, QStringLiteral("<BASEFONT SIZE=") + size + QLatin1Char('>'));
}

void multiColumn(ConstructRun &r)
{
    const QString title = QStringLiteral("Attribut för MULTICOL");
    const QString cols = inputBox(QStringLiteral("Hur många kolumner vill du använda?"), title);
    if (cancelled(cols)) {
        r.goOn = false;
        return;
    }
    const QString gutter =
        inputBox(QStringLiteral("Ange avståndet mellan kolumnerna i pixels:"), title, QStringLiteral("10"));
    if (cancelled(gutter)) {
        r.goOn = false;
        return;
    }
    // An empty width is an answer: the columns then take the whole width.
    const QString width = inputBox(QStringLiteral("Ange bredden på kolumnerna i pixels, om du ej anger värde så "
                                                  "används hela den befintliga ytan som utrymme för bredd:"),
                                   title);
    if (cancelled(width)) {
        r.goOn = false;
        return;
    }
    pair(r,
         QStringLiteral("MULTICOL COLS=") + cols + QStringLiteral(" GUTTER=") + gutter + QStringLiteral(" WIDTH=") +
             width,
         QStringLiteral("/MULTICOL"));
}

// The plain pairs of the table: start and end inside the brackets.
struct PairCode {
    int code;
    const char16_t *start;
    const char16_t *end;
};

constexpr PairCode Pairs[] = {
    {43, u"CENTER", u"/CENTER"},
    {44, u"B", u"/B"},
    {45, u"I", u"/I"},
    {46, u"U", u"/U"},
    {48, u"UL", u"/UL"},
    {51, u"LI", u""},
    {58, u"HR ALIGN=CENTER WIDTH=100% SIZE=2", u""},
    {60, u"ADDRESS", u"/ADDRESS"},
    {62, u"BLOCKQUOTE", u"/BLOCKQUOTE"},
    {63, u"CITE", u"/CITE"},
    {64, u"CODE", u"/CODE"},
    {65, u"DFN", u"/DFN"},
    {66, u"EM", u"/EM"},
    {67, u"KBD", u"/KBD"},
    {68, u"PARAM NAME=\"...\" VALUE=\"...\"", u""},
    {69, u"SAMPLE", u"/SAMPLE"},
    {70, u"SMALL", u"/SMALL"},
    {71, u"STRIKE", u"/STRIKE"},
    {72, u"SUB", u"/SUB"},
    {73, u"SUP", u"/SUP"},
    {74, u"PRE", u"/PRE"},
    {80, u"DIV ALIGN=\"LEFT\"", u"/DIV"},
    {81, u"DIV ALIGN=\"RIGHT\"", u"/DIV"},
    {82, u"NOBR", u"/NOBR"},
    {83, u"WBR", u""},
    {84, u"BLINK", u"/BLINK"},
    {85, u"LIT", u"/LIT"},
    {86, u"BIG", u"/BIG"},
    {88, u"HR ALIGN=CENTER WIDTH=100% NOSHADE SIZE=1", u""},
};

const PairCode *pairOf(int code)
{
    for (const PairCode &p : Pairs)
        if (p.code == code)
            return &p;
    return nullptr;
}

// The construct of a code; false for a code that has none.
bool runConstruct(ConstructRun &r, int code)
{
    if (const PairCode *p = pairOf(code)) {
        pair(r, QString::fromUtf16(p->start), QString::fromUtf16(p->end));
        return true;
    }
    switch (code) {
    case 18: anchor(r); break;
    case 19: localLink(r); break;
    case 52: bulletedList(r, QStringLiteral("<UL TYPE=disc>")); break;
    case 53: numberedList(r, false); break;
    case 54: numberedList(r, true); break;
    case 55: definitionList(r); break;
    case 56: lineBreak(r, QStringLiteral("<P>")); break;
    case 57: lineBreak(r, QStringLiteral("<BR>")); break;
    case 59:
        if (Form1 *doc = r.w.document())
            commandHooks().checkBrokenLinks(r.ed->text(), doc->Caption());
        break;
    case 61: baseFont(r); break;
    case 87: bulletedList(r, QStringLiteral("<UL TYPE=circle>")); break;
    case 94: multiColumn(r); break;
    case 95: bulletedList(r, QStringLiteral("<UL TYPE=square>")); break;
    default: return false;
    }
    return true;
}

// The role whose colour the text at the caret has, so that what is put in
// there without a colour of its own looks like its neighbours.
PieceRole roleAtCaret(RichEdit *ed)
{
    if (!Prefs::UseColorTaggs.get())
        return PieceRole::Text;
    // A freshly opened text may still be waiting for its colours there.
    ed->colorAround(ed->selStart(), ed->selStart());
    QTextCursor c(ed->document());
    c.setPosition(ed->selStart());
    const QBrush b = c.charFormat().foreground();
    const int colour = b.style() == Qt::NoBrush ? 0 : RichEdit::toColorNumber(b.color());
    if (colour == Prefs::ColorTagg.get())
        return PieceRole::Tag;
    if (colour == Prefs::ColorLink.get())
        return PieceRole::Link;
    if (colour == Prefs::ColorImg.get())
        return PieceRole::Picture;
    if (colour == Prefs::ColorRem.get())
        return PieceRole::Comment;
    return PieceRole::Text;
}

// A colour from the picker, or nothing when it was closed without a choice.
std::optional<QString> pickColour()
{
    Colorpalett::showModal();
    const QString chosen = state().ChosenColor;
    if (chosen == NoColorChosen)
        return std::nullopt;
    return chosen;
}

struct ToolCode {
    const char16_t *tool;
    int code;
};

constexpr ToolCode TagTools[] = {
    {u"Ankare lokal länk", 18},
    {u"Lokal länk", 19},
    {u"Extern länk", 20},
    {u"Centrera", 43},
    {u"Fetstil", 44},
    {u"Kursivera", 45},
    {u"Stryk under", 46},
    {u"ALIGN", 47},
    {u"TAB", 48},
    {u"Målfönster", 49},
    {u"Rubrik", 50},
    {u"Punkt ", 51},
    {u"Styckepunkter ", 52},
    {u"Styckenumeriska ", 53},
    {u"Styckebokstäver", 54},
    {u"Definitionslista", 55},
    {u"Nytt stycke", 56},
    {u"Ny rad", 57},
    {u"3D-linje", 58},
    {u"ADR", 60},
    {u"BAS", 61},
    {u"BLO", 62},
    {u"CIT", 63},
    {u"COD", 64},
    {u"DFN", 65},
    {u"EM", 66},
    {u"KBD", 67},
    {u"PAR", 68},
    {u"SAM", 69},
    {u"SMA", 70},
    {u"STR", 71},
    {u"SUB", 72},
    {u"SUP", 73},
    {u"PRE", 74},
    {u"Vänster-justera", 80},
    {u"Höger-justera", 81},
    {u"Ej radbrytning", 82},
    {u"Bryt ord", 83},
    {u"BlinkTxt", 84},
    {u"Litterär text", 85},
    {u"Öka text", 86},
    {u"Cirklar", 87},
    {u"Vanlig linje", 88},
    {u"MUL", 94},
    {u"Styckefyrkanter", 95},
};

} // namespace

QString AddCode(const QString &start, const QString &end)
{
    std::optional<DocWriter> w = DocWriter::forActive(DocWriter::IfNone::Quiet);
    if (!w)
        return QString();
    return w->wrapSelection(start, end);
}

void AddTagg(int code)
{
    std::optional<DocWriter> w = DocWriter::forActive(DocWriter::IfNone::Quiet);
    if (!w)
        return;
    // The link dialog writes by itself, after the user has filled it in.
    if (code == 20) {
        commandHooks().showLinkDialog();
        return;
    }
    RichEdit *ed = w->editor();
    const int s0 = ed->selStart();
    ConstructRun r{*w, ed, ed->selText(), QString(), true};
    {
        DocWriter::Step step(*w);
        if (runConstruct(r, code) && r.goOn && w->document() && !r.result.isEmpty()) {
            // The text that was selected stands behind the first '>' now.
            const qsizetype gt = r.result.indexOf(QLatin1Char('>'));
            ed->select(s0 + int(gt) + 1, int(r.selected.size()));
        }
    }
    if (w->document())
        ed->setFocus();
}

void ChangeHexColor()
{
    std::optional<DocWriter> w = DocWriter::forActive(DocWriter::IfNone::Quiet);
    if (!w)
        return;
    const std::optional<QString> colour = pickColour();
    if (!colour || !w->document())
        return;
    RichEdit *ed = w->editor();
    const QString startTag = QStringLiteral("<FONT COLOR=#") + *colour + QLatin1Char('>');
    const QString selected = ed->selText();
    if (selected.isEmpty())
        w->write(PieceRole::Tag, startTag);
    else
        w->write({{PieceRole::Tag, startTag},
                  {PieceRole::Text, selected},
                  {PieceRole::Tag, QStringLiteral("</FONT COLOR>")}});
    ed->setFocus();
}

void ChangeOnlyHexColor()
{
    std::optional<DocWriter> w = DocWriter::forActive(DocWriter::IfNone::Quiet);
    if (!w)
        return;
    const std::optional<QString> colour = pickColour();
    if (!colour || !w->document())
        return;
    RichEdit *ed = w->editor();
    w->write(roleAtCaret(ed), *colour);
    TellPageColorsChanged();
    if (w->document())
        ed->setFocus();
}

void AddMailTagg()
{
    if (!ActiveDocument())
        return;
    commandHooks().showMailLinkDialog();
}

void registerTagCommands()
{
    for (const ToolCode &t : TagTools) {
        const int code = t.code;
        Dispatcher::registerCommand(QString::fromUtf16(t.tool), [code](CommandTool *) { AddTagg(code); });
    }
    Dispatcher::registerCommand(QStringLiteral("Färgvärde i hex"), [](CommandTool *) {
        ChangeHexColor();
        if (RichEdit *ed = ActiveEditor())
            ed->setFocus();
    });
    Dispatcher::registerCommand(QStringLiteral("Endast färgvärde i hex"), [](CommandTool *) { ChangeOnlyHexColor(); });
    Dispatcher::registerCommand(QStringLiteral("Epost-länk"), [](CommandTool *) { AddMailTagg(); });
}
