/*
 * Fills the three font combos of the main command bar (templates, sizes and installed faces) and
 * turns a pick in each into pieces written into the active document. FillFontCombosOnce runs the
 * three loaders once per bar and records that bar in a guarded pointer, so a later main window's
 * bar is filled anew. Each loader holds a Filling guard while it runs, so FontCombosReady reports
 * false while the program changes the combos. A template goes in at the caret, while a face or a
 * size wraps the selection. registerFontCommands binds the combos and the two font-tool commands
 * to the dispatcher by tool name.
 */
#include "FontLists.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>

#include "commands/AttributeValues.h"
#include "core/base/Dispatcher.h"
#include "core/base/AppState.h"
#include "core/base/Helpers.h"
#include "core/help/Help.h"
#include "core/info/StatusWindows.h"
#include "core/base/MainWindow.h"
#include "documents/DocWriter.h"
#include "documents/Form1.h"
#include "platform/AppPaths.h"
#include "platform/BusyCursor.h"
#include "platform/CommandBar.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"
#include "platform/TextCodec.h"

// Looks in the band "Standard" first, then anywhere on the bar; without a main bar the result is
// null, and every caller then returns without doing anything.
CommandTool *FontComboTool(const QString &name)
{
    CommandBar *bar = mainBar();
    if (!bar)
        return nullptr;
    if (CommandBand *standard = bar->band(QStringLiteral("Standard")))
        if (CommandTool *t = standard->tool(name))
            return t;
    return bar->tool(name);
}

namespace {

// The bar whose combos had their first fill: a new main window's bar starts unfilled.
QPointer<CommandBar> &filledBar()
{
    // A QPointer turns null when its bar is destroyed, so a deleted bar never counts as filled,
    // even if a new bar is later compared against it.
    static QPointer<CommandBar> bar;
    return bar;
}

// Depth of the Filling guards that are alive; it is nonzero while any loader runs.
int fillsUnderWay = 0;

// Keeps the combos' change reports from counting as picks while the program fills them.
class Filling {
public:
    Filling() { ++fillsUnderWay; }
    ~Filling() { --fillsUnderWay; }
    Filling(const Filling &) = delete;
    Filling &operator=(const Filling &) = delete;
};

} // namespace

bool FontCombosReady()
{
    // All three must hold: no loader running, a filled bar still alive, and that bar being the
    // current main bar.
    return fillsUnderWay == 0 && filledBar() && filledBar() == mainBar();
}

void ResetFontCombos()
{
    filledBar() = nullptr;
}

void FillFontCombosOnce()
{
    CommandBar *bar = mainBar();
    // A second call for the same bar returns at once, and the bar is recorded only after all three
    // loaders finish.
    if (!bar || filledBar() == bar)
        return;
    LoadFontTemplates();
    LoadFontSizes();
    FillFontCombo();
    filledBar() = bar;
}

void LoadFontTemplates()
{
    const Filling quiet;
    CommandTool *combo = FontComboTool(QStringLiteral("Fontmallar"));
    if (!combo)
        return;
    QStringList entries;
    // Ten slots, 0 to 9, one entry each, so a list index equals the slot number that AddFontMall
    // receives.
    for (int n = 0; n <= 9; ++n) {
        const QString path = fontTemplatePath(n);
        // A missing file, an unreadable file or a first line without "Template:" all leave the
        // placeholder in the slot.
        QString entry = EmptyFontTemplate;
        if (QFileInfo(path).isFile()) {
            const std::optional<QStringList> lines = TextCodec::readDataLines(path);
            // mid(9) drops the first nine characters, the length of "Template:", so
            // "Template:Rubrik" gives "Rubrik".
            if (lines && !lines->isEmpty() && lines->first().contains(QLatin1String("Template:")))
                entry = lines->first().mid(9);
        }
        entries << entry;
    }
    combo->setItems(entries);
    combo->setListIndex(0);
    combo->setComboStyle(1);
}

void LoadFontSizes()
{
    const Filling quiet;
    CommandTool *combo = FontComboTool(QStringLiteral("Fontstorlek"));
    if (!combo)
        return;
    // Entries 0 and 1 step the size down or up, and the rest are sizes 1 to 9; only the text after
    // the colon reaches the tag (see fontSizeValue).
    QStringList entries{QStringLiteral("Minska typsnitt: -1"), QStringLiteral("Öka typsnitt: +1")};
    for (int n = 1; n <= 9; ++n)
        entries << QStringLiteral("Annan storlek: %1").arg(n);
    combo->setItems(entries);
    combo->setListIndex(0);
    combo->setComboStyle(1);
}

QStringList fontFaceNames(const QStringList &families)
{
    // Where two foundries make a family of one name, the font database tells
    // them apart as "Name [foundry]"; a browser knows only "Name".
    static const QRegularExpression foundry(QStringLiteral("\\s*\\[[^\\]]*\\]\\s*$"));
    QStringList faces;
    QSet<QString> seen;
    for (const QString &family : families) {
        // "Helvetica [Adobe]" becomes "Helvetica". Duplicates are compared case-folded, so the
        // first spelling met is the one kept.
        const QString name = QString(family).remove(foundry).trimmed();
        if (name.isEmpty() || seen.contains(name.toCaseFolded()))
            continue;
        seen.insert(name.toCaseFolded());
        faces << name;
    }
    // The Swedish collator places å, ä and ö after z. The stable sort keeps input order among
    // names the collator finds equal.
    QCollator swedish{QLocale(QLocale::Swedish, QLocale::Sweden)};
    swedish.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(faces.begin(), faces.end(),
                     [&swedish](const QString &a, const QString &b) { return swedish.compare(a, b) < 0; });
    return faces;
}

void FillFontCombo()
{
    const Filling quiet;
    CommandTool *combo = FontComboTool(QStringLiteral("Infoga typsnitt"));
    if (!combo)
        return;
    const QStringList faces = fontFaceNames(QFontDatabase::families());
    // The status line is shown only for lists of more than 101 faces and is hidden again once the
    // items are set.
    const bool many = faces.size() > 101;
    if (many)
        ShowStatus(QStringLiteral("Läser in %1 st befintliga typsnitt...").arg(faces.size()));
    combo->setItems(faces);
    combo->setComboStyle(3);
    combo->setText(QStringLiteral("Arial"));
    if (many)
        HideStatus();
}

// ---------------------------------------------------------------------------
// Templates

QString fontTemplatePath(int slot)
{
    // The slot number becomes part of the file name, so slot 3 reads "konfigdata/prefont3.dat"
    // under the program's data path.
    return AppPaths::path(QStringLiteral("konfigdata/prefont%1.dat").arg(slot));
}

FontTemplate parseFontTemplate(const QStringList &lines)
{
    FontTemplate t;
    // Every line is checked for all three keys, and a later matching line overwrites an earlier
    // value.
    for (const QString &line : lines) {
        if (line.contains(QLatin1String("Font:")))
            t.face = line.mid(5);
        if (line.contains(QLatin1String("Size:")))
            t.size = line.mid(13);
        if (line.contains(QLatin1String("Color:"))) {
            bool ok = false;
            // The colour is read as a decimal number. A non-number or a value outside 0 to
            // 16777215 sets color to none, even if an earlier Color line was valid.
            const int number = line.mid(7).trimmed().toInt(&ok);
            t.color = ok && number >= 0 && number <= 0xFFFFFF ? std::optional<QString>(LongToHexColor(number))
                                                               : std::nullopt;
        }
    }
    return t;
}

DocPieces fontTemplatePieces(const FontTemplate &t)
{
    // ",Arial" follows the template face as a fallback in the FACE list.
    QString tag = QStringLiteral("FONT FACE=") + quotedValue(t.face + QStringLiteral(",Arial"))
                  + QStringLiteral(" SIZE=") + attributeValue(t.size);
    if (t.color)
        tag += QStringLiteral(" COLOR=#") + *t.color;
    // The angle brackets go in as separate text pieces on each side of the tag piece.
    return {{PieceRole::Text, QStringLiteral("<")}, {PieceRole::Tag, tag}, {PieceRole::Text, QStringLiteral(">")}};
}

DocPieces fontFacePieces(const QString &face, const QString &selected)
{
    const DocPiece open{PieceRole::Tag,
                        QStringLiteral("<FONT FACE=") + quotedValue(face + QStringLiteral(",Arial")) + QLatin1Char('>')};
    // With no selection only the opening tag is written.
    if (selected.isEmpty())
        return {open};
    return {open, {PieceRole::Html, selected}, {PieceRole::Tag, QStringLiteral("</FONT FACE>")}};
}

QString fontSizeValue(const QString &entry)
{
    const qsizetype colon = entry.indexOf(QLatin1Char(':'));
    // "Annan storlek: 5" gives " 5", and "Minska typsnitt: -1" gives " -1".
    return colon < 0 ? entry : entry.mid(colon + 1);
}

DocPieces fontSizePieces(const QString &value, const QString &selected)
{
    // The list's values ("Annan storlek: 5" gives " 5") go in as they are: a
    // browser passes over the blank after "=" and reads the number whole.
    DocPieces pieces{{PieceRole::Text, QStringLiteral("<")},
                     {PieceRole::Tag, QStringLiteral("FONT SIZE=") + value},
                     {PieceRole::Text, QStringLiteral(">")}};
    if (!selected.isEmpty())
        pieces << DocPiece{PieceRole::Html, selected} << DocPiece{PieceRole::Text, QStringLiteral("<")}
               << DocPiece{PieceRole::Tag, QStringLiteral("/FONT SIZE")} << DocPiece{PieceRole::Text, QStringLiteral(">")};
    return pieces;
}

void AddFontMall(int slot)
{
    const QString path = fontTemplatePath(slot);
    // A slot outside 0 to 9 (including the -1 sent for a null tool) or a missing file ends the
    // pick silently.
    if (slot < 0 || slot > 9 || !QFileInfo(path).isFile())
        return;
    std::optional<DocWriter> w = DocWriter::forActive(DocWriter::IfNone::Quiet);
    if (!w)
        return;
    // An unreadable file gives an empty list, so the template has an empty face and size and no
    // colour.
    const FontTemplate t = parseFontTemplate(TextCodec::readDataLines(path).value_or(QStringList()));
    // A selection is refused with a message; templates only go in at the caret.
    if (!w->editor()->selText().isEmpty()) {
        msgBox(QStringLiteral("Viktigt"), QStringLiteral("Du kan inte använda markerad text med denna funktion..."),
               MsgIcon::Information, MsgButtons::OK);
        return;
    }
    w->write(fontTemplatePieces(t));
}

void AddFontFace(const QString &face)
{
    // In What's This mode the pick shows the button's help and writes nothing.
    if (WhatsThis::isOn()) {
        WhatsThis::end();
        ShowButtonHelp(QStringLiteral("FontName"));
        return;
    }
    // The face is stored before the empty check, so an empty pick clears ChosenPath.
    state().ChosenPath = face;
    if (face.isEmpty())
        return;
    BusyCursor busy;
    std::optional<DocWriter> w = DocWriter::forActive(DocWriter::IfNone::Quiet);
    if (!w)
        return;
    // The selected text is kept in ChosenFile and then written again inside the opening and
    // closing tags.
    state().ChosenFile = w->editor()->selText();
    w->write(fontFacePieces(face, state().ChosenFile));
    focusActiveEditor();
}

void AddFontSize(const QString &entry)
{
    std::optional<DocWriter> w = DocWriter::forActive(DocWriter::IfNone::Quiet);
    if (!w)
        return;
    state().ChosenFile = w->editor()->selText();
    w->write(fontSizePieces(fontSizeValue(entry), state().ChosenFile));
    focusActiveEditor();
}

// ---------------------------------------------------------------------------
// Font tools

void ViewFonts()
{
    // The companion viewer is tried first, and the desktop viewers are used only when its file is
    // absent.
    const QString viewer = AppPaths::path(QStringLiteral("program/vimbrel"));
    if (!QFileInfo(viewer).isFile()) {
        // Without the companion viewer the desktop's own font viewer serves.
        const QString desktopViewer = Services::launcher().findFirstProgram({QStringLiteral("gnome-font-viewer"),
                                                                             QStringLiteral("font-manager")});
        // If the launch fails, the missing-viewer message follows anyway.
        if (!desktopViewer.isEmpty() && Services::launcher().startDetached(desktopViewer, {}))
            return;
        msgBox(QStringLiteral("Programtillbehör saknas"),
               QStringLiteral("Tillbehörsprogrammet ") + viewer + QStringLiteral(" saknas. Installera om Orbelune..."),
               MsgIcon::Exclamation, MsgButtons::OK);
        return;
    }
    // Once the viewer run returns, the face combo shows the font stored under
    // Default/LastViewedFont.
    RunAndWait(viewer);
    if (CommandTool *faces = FontComboTool(QStringLiteral("Infoga typsnitt")))
        faces->setText(Services::settings().get(QStringLiteral("Default"), QStringLiteral("LastViewedFont")));
}

void EditFonts()
{
    const QString manager = Services::launcher().findFirstProgram({QStringLiteral("font-manager"),
                                                                   QStringLiteral("gnome-font-viewer")});
    // If no font manager starts, the user's font folder is opened instead.
    if (!manager.isEmpty() && Services::launcher().startDetached(manager, {}))
        return;
    // The fonts of the user's own, where the desktop's font settings find them.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/fonts");
    // The folder is created first so that opening it does not fail just because it does not exist
    // yet.
    QDir().mkpath(folder);
    // The lambda reports that the folder could not be opened.
    Services::launcher().openUrl(QUrl::fromLocalFile(folder), [folder] {
        msgBox(QStringLiteral("Editera typsnitt"),
               QStringLiteral("Typsnittsmappen ") + folder + QStringLiteral(" kunde inte öppnas..."),
               MsgIcon::Exclamation, MsgButtons::OK);
    });
}

void registerFontCommands()
{
    // A null tool passes an empty text or -1. Each handler then ends without writing, except
    // AddFontFace, which still clears ChosenPath.
    Dispatcher::registerComboHandler(QStringLiteral("Infoga typsnitt"),
                                     [](CommandTool *tool) { AddFontFace(tool ? tool->text() : QString()); });
    Dispatcher::registerComboHandler(QStringLiteral("Fontstorlek"),
                                     [](CommandTool *tool) { AddFontSize(tool ? tool->text() : QString()); });
    Dispatcher::registerComboHandler(QStringLiteral("Fontmallar"),
                                     [](CommandTool *tool) { AddFontMall(tool ? tool->listIndex() : -1); });
    Dispatcher::registerCommand(QStringLiteral("Granska typsnitt"), [](CommandTool *) { ViewFonts(); });
    Dispatcher::registerCommand(QStringLiteral("Editera typsnitt"), [](CommandTool *) { EditFonts(); });
}
