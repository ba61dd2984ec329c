/*
 * Commands that write attributes, head lines, links, dates and times into the active document,
 * plus one that opens a character map. Attribute tools go through insertAttributeText, which
 * places the text after any selection within one DocWriter step. Head lines go through
 * InsertInHead, which puts the caret just after the first "<head>", writes a newline and then the
 * line. Prompted values come from inputBox and are also stored in state().ChosenPath, and an empty
 * answer ends the command without writing. registerHeadCommands binds every tool name to its
 * handler.
 */
#include "HeadCommands.h"

#include <QLocale>

#include "commands/AttributeValues.h"
#include "commands/CharacterTable.h"
#include "core/base/Dispatcher.h"
#include "core/base/AppState.h"
#include "documents/DocWriter.h"
#include "documents/Form1.h"
#include "documents/Stamps.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"

namespace {

void focusEditor(const DocWriter &w)
{
    if (RichEdit *ed = w.editor())
        ed->setFocus();
}

// CaretInQuotes leaves the caret between the empty quotes of ` VSPACE="" `, because two steps left
// from the end pass the trailing blank and the closing quote. SelectAll re-selects the original
// text plus the attribute.
enum class AfterAttribute { CaretInQuotes, SelectAll };

// The attribute goes after the selected text (the user is told first) or at
// the caret, in the colour of the tag it belongs to.
void insertAttributeText(const QString &text, AfterAttribute after)
{
    std::optional<DocWriter> w = DocWriter::forActive(DocWriter::IfNone::Quiet);
    if (!w)
        return;
    RichEdit *ed = w->editor();
    // Start and length are read before the message box, because the caret is moved to the end of
    // the selection and the selection is rebuilt from these values afterwards.
    const int start = ed->selStart();
    const int selected = ed->selLength();
    if (selected > 0)
        msgBox(QStringLiteral("Markerad text upptäckt"),
               QStringLiteral("Du har text markerad, vald kod kommer att läggas till i slutet av markerad text..."),
               MsgIcon::Information, MsgButtons::OK);
    // The document is checked again after the message box, so nothing is written if it has gone
    // away.
    if (!w->document())
        return;
    {
        // The caret move, the write and the key steps share one DocWriter::Step scope, which
        // closes before the selection is reset.
        DocWriter::Step step(*w);
        // Start 10 with 5 characters selected puts the caret at 15, just after the selection.
        ed->setSelStart(start + selected);
        w->write(PieceRole::Tag, text);
        if (after == AfterAttribute::CaretInQuotes)
            w->keys(QStringLiteral("{LEFT 2}"));
    }
    if (!w->document())
        return;
    // With start 10, 5 characters selected and an attribute text of length n, the selection
    // becomes (10, 5 + n). This relies on the write inserting exactly the text's characters.
    if (after == AfterAttribute::SelectAll && selected > 0)
        ed->select(start, selected + int(text.size()));
    focusEditor(*w);
}

QLocale swedish()
{
    return QLocale(QLocale::Swedish, QLocale::Sweden);
}

} // namespace

// ---------------------------------------------------------------------------
// Attributes

QString attributeText(const QString &name)
{
    // attributeText("VSPACE") gives ` VSPACE="" `, with a blank on each side.
    return QLatin1Char(' ') + name + QStringLiteral("=\"\" ");
}

QString alignText(const QString &value)
{
    return QStringLiteral(" ALIGN=") + quotedValue(value) + QLatin1Char(' ');
}

QString targetText(const QString &value)
{
    return QStringLiteral(" TARGET=") + quotedValue(value);
}

QString fixedTargetValue(int kind)
{
    // Kinds 1, 2, 3 and 5 have fixed window names. Kind 4 is asked for in InsertTarget, and any
    // other kind gives an empty value, which writes nothing.
    switch (kind) {
    case 1:
        return QStringLiteral("_self");
    case 2:
        return QStringLiteral("_top");
    case 3:
        return QStringLiteral("_blank");
    case 5:
        return QStringLiteral("_parent");
    default:
        return QString();
    }
}

void InsertAttribute(const QString &name)
{
    insertAttributeText(attributeText(name), AfterAttribute::CaretInQuotes);
}

void InsertAlign(const QString &value)
{
    insertAttributeText(alignText(value), AfterAttribute::SelectAll);
}

void InsertTarget(int kind)
{
    // Without an editor the command ends before any prompt.
    if (!ActiveEditor())
        return;
    // ChosenPath is cleared first, so it ends up holding the value used, or stays empty on a
    // cancelled prompt.
    QString &value = state().ChosenPath;
    value.clear();
    if (kind == 4)
        value = inputBox(QStringLiteral("Ange namnet på det fönster du vill att länken du adderar denna kod till, "
                                        "skall öppnas i:"),
                         QStringLiteral("Öppna länk i fönster"));
    else
        value = fixedTargetValue(kind);
    if (value.isEmpty())
        return;
    insertAttributeText(targetText(value), AfterAttribute::SelectAll);
}

// ---------------------------------------------------------------------------
// The head

int headSectionPos(const QString &text)
{
    // Case is ignored on the text itself: an upper-cased copy can differ in
    // length ("ß" becomes "SS") and so in positions.
    static const QString head = QStringLiteral("<head>");
    // "<HTML><HEAD>" finds "<head>" at 6, so the returned position is 12, just after the tag.
    // Without a match the result is -1.
    const qsizetype at = text.indexOf(head, 0, Qt::CaseInsensitive);
    return at < 0 ? -1 : int(at + head.size());
}

bool GotoHeadSection(DocWriter &writer)
{
    RichEdit *ed = writer.editor();
    if (!ed)
        return false;
    const int pos = headSectionPos(ed->text());
    if (pos < 0)
        return false;
    DocWriter::Step step(writer);
    ed->setSelStart(pos);
    // A newline goes in at that position, so the head line written next starts on its own line.
    writer.write(PieceRole::Text, QStringLiteral("\n"));
    return true;
}

bool GotoHeadSection()
{
    std::optional<DocWriter> w = DocWriter::forActive(DocWriter::IfNone::Quiet);
    return w && GotoHeadSection(*w);
}

void InsertInHead(const QString &line)
{
    std::optional<DocWriter> w = DocWriter::forActive(DocWriter::IfNone::Quiet);
    if (!w)
        return;
    {
        DocWriter::Step step(*w);
        // Without a "<head>" nothing moves and the line goes in at the current caret.
        GotoHeadSection(*w);
        w->write(PieceRole::Tag, line);
    }
    focusEditor(*w);
}

const QList<MetaTool> &metaTools()
{
    using D = MetaTool::Default;
    // Built once on first use and kept for the program's life. registerHeadCommands copies each
    // entry into its handler.
    static const QList<MetaTool> tools{
        {QStringLiteral("Version"), QStringLiteral("Meta Version"), QStringLiteral("Ange version:"), D::None, {}, false,
         QStringLiteral("version")},
        {QStringLiteral("Slutdatum"), QStringLiteral("Meta Expires"),
         QStringLiteral("Ange slut-datum, se exemplet nedan:"), D::Fixed,
         QStringLiteral("Sun, 06 Apr 1997 23:15:38 GMT"), true, QStringLiteral("expires")},
        {QStringLiteral("Reviderat"), QStringLiteral("Meta Revised"),
         QStringLiteral("Ange datum i amerikanskt format då hemsidan reviderats:"), D::Today, {}, false,
         QStringLiteral("revised")},
        {QStringLiteral("SBU"), QStringLiteral("Meta SBU"), QStringLiteral("Ange värde:"), D::None, {}, false,
         QStringLiteral("SBU")},
        {QStringLiteral("Nyckelord"), QStringLiteral("Meta Keywords"),
         QStringLiteral("Ange ett eller flera nyckelord som olika sökrobotar skall använda för att hitta din hemsida "
                        "på internet:"),
         D::Fixed, QStringLiteral("Namn,Ämne,Stad,Hobby"), false, QStringLiteral("keywords")},
        {QStringLiteral("Författare"), QStringLiteral("Meta Author"),
         QStringLiteral("Ange namnet på författaren av denna hemsida:"), D::Owner, {}, false, QStringLiteral("author")},
        {QStringLiteral("Epost-svar"), QStringLiteral("Meta Reply-To"), QStringLiteral("Ange epost-adress för svarspost:"),
         D::None, {}, true, QStringLiteral("Reply-to")},
        {QStringLiteral("Beskrivning"), QStringLiteral("Meta Description"),
         QStringLiteral("Ange en beskrivning av denna hemsida som sökrobotar skall läsa och lagra:"), D::None, {},
         false, QStringLiteral("description")},
        {QStringLiteral("Aktiv"), QStringLiteral("Meta Active"), QStringLiteral("Ange värde:"), D::Fixed,
         QStringLiteral("Optional"), false, QStringLiteral("active")},
    };
    return tools;
}

QString metaLine(bool httpEquiv, const QString &name, const QString &content)
{
    // Either attribute name is followed by the quoted name, then CONTENT and the quoted answer.
    return (httpEquiv ? QStringLiteral("<META HTTP-EQUIV=") : QStringLiteral("<META NAME=")) + quotedValue(name)
        + QStringLiteral(" CONTENT=") + quotedValue(content) + QLatin1Char('>');
}

QString metaDefault(const MetaTool &tool)
{
    switch (tool.defaultKind) {
    case MetaTool::Default::None:
        return QString();
    case MetaTool::Default::Fixed:
        return tool.fixedDefault;
    case MetaTool::Default::Today:
        // dateInDigits ends in a blank, and chopped(1) drops it so the prompt's default has none.
        return dateInDigits(Services::clock().now().date()).chopped(1);
    case MetaTool::Default::Owner:
        return state().OwnerName;
    }
    // Reached only by a value outside the enum's listed cases.
    return QString();
}

void AddMetaLine(const MetaTool &tool)
{
    if (!ActiveEditor())
        return;
    // The prompt opens with the tool's default filled in.
    const QString answer = inputBox(tool.prompt, tool.title, metaDefault(tool));
    // The answer is stored even when empty, so a cancelled prompt clears ChosenPath.
    state().ChosenPath = answer;
    if (answer.isEmpty())
        return;
    InsertInHead(metaLine(tool.httpEquiv, tool.name, answer));
}

void AddAutoRefresh()
{
    if (!ActiveEditor())
        return;
    const QString answer = inputBox(QStringLiteral("Ange intervall i antal sekunder mellan varje uppdatering:"),
                                    QStringLiteral("Automatisk uppdatering av denna hemsida"), QStringLiteral("10"));
    state().ChosenPath = answer;
    if (answer.isEmpty())
        return;
    // Quoted: "10; URL=sida.htm" bare would be the interval 10 and an
    // attribute URL of its own, and the page would reload itself.
    InsertInHead(QStringLiteral("<META HTTP-EQUIV=REFRESH CONTENT=") + quotedValue(answer) + QLatin1Char('>'));
}

void AddKatalogLink()
{
    if (!ActiveEditor())
        return;
    const QString title = QStringLiteral("Visa filinnehåll i katalog");
    // Two prompts follow, and ChosenPath ends up holding the later answer. Cancelling either one
    // ends the command.
    const QString folder = inputBox(QStringLiteral("Ange sökväg till katalog att visa filer i:"), title);
    state().ChosenPath = folder;
    if (folder.isEmpty())
        return;
    const QString comment = inputBox(QStringLiteral("Ange synlig kommentar för länk:"), title);
    state().ChosenPath = comment;
    if (comment.isEmpty())
        return;
    // The folder is quoted into HREF while the comment goes in as it stands, as the link's text.
    if (std::optional<DocWriter> w = DocWriter::forActive(DocWriter::IfNone::Quiet))
        w->write(PieceRole::Html,
                 QStringLiteral("<A HREF=") + quotedValue(folder) + QLatin1Char('>') + comment + QStringLiteral("</A>"));
}

// ---------------------------------------------------------------------------
// Date, time, characters

QString dateInWords(const QDate &date)
{
    // Weekday and month names come from the Swedish locale, and the result ends in a blank so that
    // typing can follow.
    return swedish().toString(date, QStringLiteral("dddd, d MMMM yyyy")) + QLatin1Char(' ');
}

QString dateInDigits(const QDate &date)
{
    return Stamps::shortDate(date) + QLatin1Char(' ');
}

QString timeOfDay(const QTime &time)
{
    // A 24-hour time with seconds, followed by a blank.
    return time.toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(' ');
}

namespace {

void writeTextAndFocus(const QString &text)
{
    if (std::optional<DocWriter> w = DocWriter::forActive(DocWriter::IfNone::Quiet)) {
        w->write(PieceRole::Text, text);
        focusEditor(*w);
    }
}

} // namespace

void ShowCharacterMap()
{
    const QString program = Services::launcher().findFirstProgram({QStringLiteral("gucharmap"),
                                                                   QStringLiteral("kcharselect")});
    // If neither desktop program starts, the built-in character table is shown instead.
    if (!program.isEmpty() && Services::launcher().startDetached(program, {}))
        return;
    CharacterTable *table = CharacterTable::instance();
    // The table is shown, raised and activated so that it comes to the front even when it is
    // already open.
    table->show();
    table->raise();
    table->activateWindow();
}

void registerHeadCommands()
{
    using Dispatcher::registerCommand;
    // The numbers are the kinds fixedTargetValue and InsertTarget read, and 4 is the one that
    // prompts for a window name.
    const QList<QPair<QString, int>> targets{
        {QStringLiteral("Samma fönster"), 1}, {QStringLiteral("Nytt fönster"), 2},
        {QStringLiteral("Ny webläsare"), 3},  {QStringLiteral("Fönsternamn i ram/frame"), 4},
        {QStringLiteral("Ovanför huvudfönster"), 5},
    };
    for (const auto &[name, kind] : targets)
        registerCommand(name, [kind](CommandTool *) { InsertTarget(kind); });
    for (const char *align :
         {"LEFT", "CENTER", "RIGHT", "TOP", "MIDDLE", "BOTTOM", "TEXTTOP", "ABSMIDDLE", "ABSBOTTOM", "BASELINE"}) {
        const QString value = QString::fromLatin1(align);
        registerCommand(value, [value](CommandTool *) { InsertAlign(value); });
    }
    for (const char *attribute : {"VSPACE", "HSPACE"}) {
        const QString name = QString::fromLatin1(attribute);
        registerCommand(name, [name](CommandTool *) { InsertAttribute(name); });
    }
    for (const MetaTool &tool : metaTools())
        registerCommand(tool.tool, [tool](CommandTool *) { AddMetaLine(tool); });
    registerCommand(QStringLiteral("Datum i  annat format"),
                    [](CommandTool *) { writeTextAndFocus(dateInWords(Services::clock().now().date())); });
    registerCommand(QStringLiteral("Datum i siffer-format"),
                    [](CommandTool *) { writeTextAndFocus(dateInDigits(Services::clock().now().date())); });
    registerCommand(QStringLiteral("Tid"),
                    [](CommandTool *) { writeTextAndFocus(timeOfDay(Services::clock().now().time())); });
    // The tool opens its drop-down band "Meta-koder", whose tools write the lines.
    registerCommand(QStringLiteral("META"), [](CommandTool *) {});
    registerCommand(QStringLiteral("Specialtecken"), [](CommandTool *) { ShowCharacterMap(); });
    registerCommand(QStringLiteral("Katalog-struktur"), [](CommandTool *) { AddKatalogLink(); });
    registerCommand(QStringLiteral("Auto-uppdatering"), [](CommandTool *) {
        AddAutoRefresh();
        // Focus returns to the editor even when the prompt was cancelled and nothing was written.
        if (RichEdit *ed = ActiveEditor())
            ed->setFocus();
    });
}
