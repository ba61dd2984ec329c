/*
 * Opens the program's help and answers help requests for toolbar buttons. The viewing roads load
 * the help file into the single help window through viewerFor, which reports a missing or damaged
 * file in a message box and then stops the request. ButtonHelpTable is built once from two fixed
 * lists leading captions either to a context number or to a keyword; FindButtonHelp looks a
 * caption up there exactly, then by its shown text, then through the help file's index.
 * ShowButtonHelp shows what was found or falls back to a keyword search, ending with the default
 * pointer back and the what-is-this mode over.
 */
#include "core/help/Help.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>

#include "core/help/HelpViewer.h"
#include "core/base/Dispatcher.h"
#include "platform/AppPaths.h"
#include "platform/BusyCursor.h"
#include "platform/Prompts.h"

namespace {

// The message for a missing file: its path followed by a request to reinstall.
QString missingFileText(const QString &path)
{
    return path + QStringLiteral(" saknas, installera om detta program!");
}

// A help file that is there but damaged is told for what it is, not as missing.
void tellUnreadableHelp(const QString &path, const TextCodec::CheckedData &problem)
{
    // A Missing problem gets the missing-file message; any other gets the path with the reason
    // from problem.why.
    if (problem.problem == TextCodec::CheckedData::Problem::Missing)
        msgBox(QStringLiteral("Fil saknas"), missingFileText(path), MsgIcon::Exclamation);
    else
        msgBox(QStringLiteral("Hjälpfilen kan inte läsas"),
               QStringLiteral("Filen ") + path + QLatin1Char(' ') + problem.why +
                   QStringLiteral(" Installera om detta program!"),
               MsgIcon::Exclamation);
}

// Loads the help file into the help window; a missing file is said once, here.
HelpViewer *viewerFor(const QString &helpFile)
{
    // On failure the help window is closed only if it is hidden, so one already showing an earlier
    // page stays open; nullptr tells the caller to do nothing more.
    HelpViewer *v = HelpViewer::instance();
    TextCodec::CheckedData problem;
    if (!v->openHelpFile(helpFile, &problem)) {
        tellUnreadableHelp(helpFile, problem);
        if (!v->isVisible())
            v->close();
        return nullptr;
    }
    return v;
}

// The busy pointer and the what-is-this pointer are taken down together:
// the mode lasts exactly one help request.
void restoreDefaultPointer()
{
    // Override pointers stack, so each one is taken off until none is left.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// A help context number with the captions that lead to it.
struct ContextRow {
    int context;
    QList<QString> keys;
};
// A help keyword with the captions that lead to it.
struct KeywordRow {
    QString keyword;
    QList<QString> keys;
};

// Flattens both lists into one entry per caption, context rows first and in listed order, since
// lookups return the first match. Context rows carry an empty keyword, keyword rows context 0 and
// their keyword: "Sök bokmärke" gives {101, ""} and "Bomb" gives {0, "UL"}. Captions written with
// "&&" match a button showing one ampersand through ButtonHelpKeyText.
QList<ButtonHelpEntry> buildTable()
{
    const QList<ContextRow> contexts = {
        {3, {QStringLiteral("Nytt dokument")}},
        {5, {QStringLiteral("Spara")}},
        {6, {QStringLiteral("Inställningar")}},
        {7, {QStringLiteral("Ångra/gör om")}},
        {17, {QStringLiteral("Hjälp om knappar")}},
        {67, {QStringLiteral("Centrera")}},
        {90, {QStringLiteral("Skriv ut")}},
        {94, {QStringLiteral("Dalvire")}},
        {97, {QStringLiteral("Klipp ut")}},
        {98, {QStringLiteral("Kopiera")}},
        {99, {QStringLiteral("Klistra in")}},
        {101, {QStringLiteral("Sök bokmärke"), QStringLiteral("Lägg till bokmärke"), QStringLiteral("Bokmärken")}},
        {104, {QStringLiteral("Kodguiden")}},
        {105, {QStringLiteral("Auto-uppdatering")}},
        {106, {QStringLiteral("Aktiv"), QStringLiteral("Beskrivning"), QStringLiteral("Epost-svar"), QStringLiteral("Författare"), QStringLiteral("Nyckelord"), QStringLiteral("SBU"), QStringLiteral("Reviderat"), QStringLiteral("Slutdatum"), QStringLiteral("Version")}},
        {107, {QStringLiteral("Katalog-struktur")}},
        {108, {QStringLiteral("Specialtecken")}},
        {109, {QStringLiteral("Klockslag")}},
        {114, {QStringLiteral("Bakgrund")}},
        {117, {QStringLiteral("Fotoalbum")}},
        {158, {QStringLiteral("Rättstavning")}},
        {165, {QStringLiteral("PRE")}},
        {1004, {QStringLiteral("Sortera text")}},
        {1011, {QStringLiteral("Fönster/\"Frames\"")}},
        {1013, {QStringLiteral("Snabbgranska"), QStringLiteral("Netscape"), QStringLiteral("Internet Explorer")}},
        {1014, {QStringLiteral("Systeminformation")}},
        {1015, {QStringLiteral("Dokumentinformation")}},
        {1021, {QStringLiteral("Kommentar")}},
        {1023, {QStringLiteral("Formulär")}},
        {1034, {QStringLiteral("Grundfärger")}},
        {1039, {QStringLiteral("Klickbar")}},
        {1040, {QStringLiteral("Öppna")}},
        {1051, {QStringLiteral("Ankare lokal länk"), QStringLiteral("Lokal länk")}},
        {1054, {QStringLiteral("Fetstil")}},
        {1056, {QStringLiteral("Grundstorlek")}},
        {1058, {QStringLiteral("Öka text")}},
        {1061, {QStringLiteral("Rad")}},
        {1071, {QStringLiteral("Definitionslista")}},
        {1079, {QStringLiteral("H1"), QStringLiteral("H2"), QStringLiteral("H3"), QStringLiteral("H4"), QStringLiteral("H5"), QStringLiteral("H6"), QStringLiteral("Rubrik")}},
        {1080, {QStringLiteral("3D-linje"), QStringLiteral("Vanlig linje")}},
        {1082, {QStringLiteral("Kursivera")}},
        {1085, {QStringLiteral("Textfält"), QStringLiteral("Textbox"), QStringLiteral("Lista"), QStringLiteral("Knapp"), QStringLiteral("Kryssruta"), QStringLiteral("Radioknapp")}},
        {1092, {QStringLiteral("Kolumn")}},
        {1095, {QStringLiteral("Numrera"), QStringLiteral("Bokstäver")}},
        {1098, {QStringLiteral("Stycke")}},
        {1101, {QStringLiteral("Minska")}},
        {1103, {QStringLiteral("Stryk över")}},
        {1109, {QStringLiteral("Tabell")}},
        {1116, {QStringLiteral("Bomber"), QStringLiteral("Cirklar"), QStringLiteral("Fyrkanter")}},
        {1122, {QStringLiteral("Justera till vänster (LEFT)"), QStringLiteral("Centrera (CENTER)"), QStringLiteral("Justera till höger (RIGHT)"), QStringLiteral("Justera högst upp (TOP)"), QStringLiteral("Justera textens baslinje med bildens mittlinje (MIDDLE)"), QStringLiteral("Justera längst ner (BOTTOM)"), QStringLiteral("Justera högst upp (TEXTTOP)"), QStringLiteral("Justera textens mittlinje med bildens mittlinje  ( ABSMIDDLE)"), QStringLiteral("Justera bildens nedre kant med textens nedre kant (ABSBOTTOM)"), QStringLiteral("Justera bildens nedre kant med textens baslinje (BASELINE)"), QStringLiteral("Vertikalt urymme ovan && under bild (VSPACE)"), QStringLiteral("Horisontalt urymme till vänster && höger om bild (HSPACE)"), QStringLiteral("META"), QStringLiteral("Justera")}},
        {1125, {QStringLiteral("Gemener")}},
        {1126, {QStringLiteral("Versaler")}},
        {1132, {QStringLiteral("Bilder"), QStringLiteral("Ljud")}},
        {1134, {QStringLiteral("Epost-länk")}},
        {1139, {QStringLiteral("Utforskaren")}},
        {1141, {QStringLiteral("Automatisk länkning")}},
        {1143, {QStringLiteral("Datum siffror"), QStringLiteral("Datum bokstäver")}},
        {1144, {QStringLiteral("JPG-bild"), QStringLiteral("GIF-bild")}},
        {1146, {QStringLiteral("AVI/Filmklipp")}},
        {1147, {QStringLiteral("WAV-fil")}},
        {1148, {QStringLiteral("MID-fil")}},
        {1149, {QStringLiteral("AU-fil")}},
        {1150, {QStringLiteral("Färgvärde")}},
        {1151, {QStringLiteral("Indrag")}},
        {1152, {QStringLiteral("Extern länk")}},
        {1160, {QStringLiteral("BallongHelp")}},
        {1170, {QStringLiteral("Brutna länkar")}},
        {1173, {QStringLiteral("Målfönster")}},
        {1174, {QStringLiteral("Layout-mallar / CSS")}},
        {1176, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("14"), QStringLiteral("15")}},
        {1179, {QStringLiteral("Uppdatera")}},
        {1183, {QStringLiteral("Flera bilder")}},
        {1184, {QStringLiteral("Flera länkar")}},
        {1195, {QStringLiteral("Svenska tecken till HTML")}},
        {1196, {QStringLiteral("HTML till svenska tecken")}},
        {1197, {QStringLiteral("Bryt ord")}},
        {1198, {QStringLiteral("Ej radbryt")}},
        {1199, {QStringLiteral("Samma fönster"), QStringLiteral("Nytt fönster"), QStringLiteral("Ny webläsare"), QStringLiteral("Fönsternamn i ram/frame")}},
    };
    const QList<KeywordRow> keywords = {
        {QStringLiteral("Autokonvertera tecken till Html-kod"), {QStringLiteral("HTML till övriga tecken"), QStringLiteral("Övriga tecken till HTML")}},
        {QStringLiteral("UL"), {QStringLiteral("Bomb")}},
        {QStringLiteral("pre"), {QStringLiteral("Behåll format")}},
        {QStringLiteral("big"), {QStringLiteral("Öka")}},
        {QStringLiteral("DragDrop-menyn"), {QStringLiteral("Dokumentstruktur"), QStringLiteral("Infoga/granska olika filtyper"), QStringLiteral("Extra HTML-koder"), QStringLiteral("Sök och markera text"), QStringLiteral("Bildmarkera texter"), QStringLiteral("Texthopp"), QStringLiteral("Scriptfiler"), QStringLiteral("Stäng Drag och Släpp-menyn")}},
        {QStringLiteral("Automatisk <BR>"), {QStringLiteral("1137")}},
        {QStringLiteral("Textredigering med markören"), {QStringLiteral("Inkludera HTML-radmatning vid entertryck")}},
        {QStringLiteral("embed"), {QStringLiteral("LiveAudio-objekt")}},
        {QStringLiteral("DIV"), {QStringLiteral("Vänster"), QStringLiteral("Höger")}},
        {QStringLiteral("U"), {QStringLiteral("Stryk under")}},
    };
    QList<ButtonHelpEntry> table;
    for (const ContextRow &r : contexts)
        for (const QString &k : r.keys)
            table.append({k, HelpTarget{r.context, QString()}});
    for (const KeywordRow &r : keywords)
        for (const QString &k : r.keys)
            table.append({k, HelpTarget{0, r.keyword}});
    return table;
}

} // namespace

QString HelpFilePath()
{
    return AppPaths::path(QStringLiteral("hjälp/orbelune.hlp"));
}

QString AssistHelpFilePath()
{
    return AppPaths::path(QStringLiteral("hjälp/assist.hlp"));
}

// When the file cannot be loaded nothing more happens; viewerFor has already given the message.
void ShowHelpFileKey(const QString &helpFile, const QString &keyword)
{
    if (HelpViewer *v = viewerFor(helpFile))
        v->showKeyword(keyword);
}

void ShowHelpContents(const QString &helpFile)
{
    if (HelpViewer *v = viewerFor(helpFile))
        v->showContents();
}

void ShowHelpOnHelp()
{
    ShowHelpFileKey(HelpFilePath(), QStringLiteral("Hjälp om hjälpen"));
}

void ShowHelpKey(const QString &keyword)
{
    ShowHelpFileKey(HelpFilePath(), keyword);
}

void ShowHelpKey2(const QString &keyword)
{
    ShowHelpKey(keyword);
}

void ShowTipsHelp()
{
    ShowHelpKey(QStringLiteral("Tips & Trix"));
}

// Reads the help file's index and shows the topic as a popup at the mouse pointer. An unreadable
// file gets the same message as in viewerFor; a context with no topic, or whose topic file is not
// there, gets a message naming the number and the help file.
void ShowHelpPopup(int contextNumber)
{
    const QString helpFile = HelpFilePath();
    TextCodec::CheckedData problem;
    const std::optional<HelpIndex> idx = HelpIndex::load(helpFile, &problem);
    if (!idx) {
        tellUnreadableHelp(helpFile, problem);
        return;
    }
    const QString topic = idx->topicForContext(contextNumber);
    if (topic.isEmpty() || !QFileInfo::exists(topic)) {
        msgBox(QStringLiteral("Hjälp"),
               QStringLiteral("Hjälpavsnitt nummer %1 finns inte i hjälpfilen %2.").arg(contextNumber).arg(helpFile),
               MsgIcon::Exclamation);
        return;
    }
    HelpPopup::showTopic(topic, QCursor::pos(), helpFile);
}

const QList<ButtonHelpEntry> &ButtonHelpTable()
{
    // Built on the first call only; C++ runs that first construction once even with several
    // threads.
    static const QList<ButtonHelpEntry> table = buildTable();
    return table;
}

// Turns a caption into the text it shows: a single '&' marks the accelerator and is dropped, "&&"
// becomes one '&', and a trailing "..." or "…" is cut with the spaces before it. "&Öppna ..."
// becomes "Öppna", and "A && B" becomes "A & B". A lone '&' at the very end is dropped, and only
// one ellipsis is cut.
QString ButtonHelpKeyText(const QString &caption)
{
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&'))
                out += caption.at(++i);
            continue;
        }
        out += caption.at(i);
    }
    for (const QString &dots : {QStringLiteral("..."), QStringLiteral("\u2026")}) {
        if (out.endsWith(dots)) {
            out.chop(dots.size());
            while (out.endsWith(QLatin1Char(' ')))
                out.chop(1);
            break;
        }
    }
    return out;
}

namespace {

// The exact key wins first, ampersands and dots included; then captions are compared by shown
// text, so "&Spara..." finds the "Spara" entry. A key whose shown text is empty, such as "&",
// matches nothing by text. Every entry is normalised again on each call.
std::optional<HelpTarget> findInTable(const QString &key)
{
    const QList<ButtonHelpEntry> &table = ButtonHelpTable();
    for (const ButtonHelpEntry &e : table) {
        if (e.key == key)
            return e.target;
    }
    const QString text = ButtonHelpKeyText(key);
    if (text.isEmpty())
        return std::nullopt;
    for (const ButtonHelpEntry &e : table) {
        if (ButtonHelpKeyText(e.key) == text)
            return e.target;
    }
    return std::nullopt;
}

} // namespace

// When the table has nothing, the help file's index may name a key for the shown text: that name
// is looked up in the table in turn, and otherwise used as a keyword itself. An index that fails
// to load counts as no name, with no message here.
std::optional<HelpTarget> FindButtonHelp(const QString &key)
{
    if (std::optional<HelpTarget> t = findInTable(key))
        return t;
    const QString text = ButtonHelpKeyText(key);
    if (text.isEmpty())
        return std::nullopt;
    const std::optional<HelpIndex> idx = HelpIndex::load(HelpFilePath());
    const QString named = idx ? idx->buttonKey(text) : QString();
    if (named.isEmpty())
        return std::nullopt;
    if (std::optional<HelpTarget> t = findInTable(named))
        return t;
    return HelpTarget{0, named};
}

// The busy pointer covers the lookup and the showing. Context targets open a popup, keyword
// targets the help window.
void ShowButtonHelp(const QString &key)
{
    BusyCursor busy;
    const std::optional<HelpTarget> target = FindButtonHelp(key);
    if (target) {
        if (target->isContext())
            ShowHelpPopup(target->context);
        else
            ShowHelpKey(target->keyword);
    } else {
        // The message waits for a click, so it gets the ordinary pointer.
        busy.end();
        restoreDefaultPointer();
        msgBox(QStringLiteral("Hjälp saknades"),
               QStringLiteral("Denna funktion kunde inte hittas, försöker söka efter den i hjälpfilen..."),
               MsgIcon::Information, MsgButtons::OK, 0, true);
        // The search looks for the words the caption shows.
        const QString text = ButtonHelpKeyText(key);
        // An empty shown text falls back to the raw key.
        ShowHelpKey(text.isEmpty() ? key : text);
    }
    // Reached on both roads, so the busy pointer ends and every override pointer is removed
    // whether or not a target was found.
    busy.end();
    restoreDefaultPointer();
    // A help request ends the what-is-this mode, whoever asked for it.
    WhatsThis::end();
}
