/*
 * Fills in Swedish texts for Qt's own windows that the installed Qt catalogues leave in English,
 * and sets Swedish as the default locale. Two lookup tables are built once on first use: one keyed
 * by source text alone, and one keyed by context and source text together. GapTranslator answers
 * from them, checking the context table first. installSwedishQtCatalogue installs it before the
 * catalogue files. Qt asks the last installed translator first, so GapTranslator is asked only
 * after both catalogues have had their turn.
 */
#include "QtCatalogue.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Builds the key for gapsInContext. A context like "AB" with source "C" must not collide with "A"
// and "BC", so the two parts are joined by a control character rather than run together.
QString contextKey(const char *context, const char *sourceText)
{
    // For example, ("QCupsJobWidget", "None") becomes the context, the separator, then "None". A
    // row and a lookup produce the same key only when both parts match exactly.
    return QString::fromUtf8(context) + QChar(4) + QString::fromUtf8(sourceText);
}

// Texts of Qt's own windows that the catalogue Debian ships leaves in
// English (it predates the contexts Qt 6 asks in), by their English source.
// Only Qt asks for translations: the program's own texts are Swedish as
// written, so the source text alone is key enough.
const QHash<QString, QString> &gaps()
{
    // A function-local static, so the table is built once, on the first translate call that misses
    // the context table. The keys are Qt's English source texts exactly as Qt passes them, "&"
    // marks included, so "&Yes" and "Yes" are different entries. A row such as "OK" maps to the
    // same text; it still counts as a translation, so Qt gets a result for it.
    static const QHash<QString, QString> table{
        // Stock buttons
        {QStringLiteral("OK"), QStringLiteral("OK")},
        {QStringLiteral("Save"), QStringLiteral("Spara")},
        {QStringLiteral("Save All"), QStringLiteral("Spara alla")},
        {QStringLiteral("Open"), QStringLiteral("Öppna")},
        {QStringLiteral("&Yes"), QStringLiteral("&Ja")},
        {QStringLiteral("Yes to &All"), QStringLiteral("Ja till &alla")},
        {QStringLiteral("&No"), QStringLiteral("&Nej")},
        {QStringLiteral("N&o to All"), QStringLiteral("N&ej till alla")},
        {QStringLiteral("Abort"), QStringLiteral("Avbryt")},
        {QStringLiteral("Retry"), QStringLiteral("Försök igen")},
        {QStringLiteral("Ignore"), QStringLiteral("Ignorera")},
        {QStringLiteral("Close"), QStringLiteral("Stäng")},
        {QStringLiteral("Cancel"), QStringLiteral("Avbryt")},
        {QStringLiteral("Discard"), QStringLiteral("Förkasta")},
        {QStringLiteral("Help"), QStringLiteral("Hjälp")},
        {QStringLiteral("Apply"), QStringLiteral("Verkställ")},
        {QStringLiteral("Reset"), QStringLiteral("Återställ")},
        {QStringLiteral("Restore Defaults"), QStringLiteral("Återställ standardvärden")},
        // File and folder dialogs
        {QStringLiteral("Look in:"), QStringLiteral("Leta i:")},
        {QStringLiteral("&Choose"), QStringLiteral("&Välj")},
        {QStringLiteral("Back"), QStringLiteral("Bakåt")},
        {QStringLiteral("Forward"), QStringLiteral("Framåt")},
        {QStringLiteral("Parent Directory"), QStringLiteral("Överliggande katalog")},
        {QStringLiteral("Create New Folder"), QStringLiteral("Skapa ny mapp")},
        {QStringLiteral("List View"), QStringLiteral("Listvy")},
        {QStringLiteral("Detail View"), QStringLiteral("Detaljvy")},
        // Font and colour dialogs
        {QStringLiteral("Any"), QStringLiteral("Alla")},
        {QStringLiteral("&Pick Screen Color"), QStringLiteral("&Hämta färg från skärmen")},
        // Print dialog
        {QStringLiteral("&Name:"), QStringLiteral("&Namn:")},
        {QStringLiteral("Location:"), QStringLiteral("Plats:")},
        {QStringLiteral("Local file"), QStringLiteral("Lokal fil")},
        {QStringLiteral("Type:"), QStringLiteral("Typ:")},
        {QStringLiteral("Write PDF file"), QStringLiteral("Skriv PDF-fil")},
        {QStringLiteral("Output &file:"), QStringLiteral("Utdata&fil:")},
        {QStringLiteral("Page Set:"), QStringLiteral("Sidor:")},
        {QStringLiteral("Copies:"), QStringLiteral("Kopior:")},
        {QStringLiteral("P&roperties"), QStringLiteral("&Egenskaper")},
        {QStringLiteral("Preview"), QStringLiteral("Förhandsgranska")},
        {QStringLiteral("Color"), QStringLiteral("Färg")},
        {QStringLiteral("Grayscale"), QStringLiteral("Gråskala")},
        {QStringLiteral("Off"), QStringLiteral("Av")},
        {QStringLiteral("Long side binding"), QStringLiteral("Bindning längs långsidan")},
        {QStringLiteral("Short side binding"), QStringLiteral("Bindning längs kortsidan")},
        {QStringLiteral("Pages"), QStringLiteral("Sidor")},
        {QStringLiteral("Current Page"), QStringLiteral("Aktuell sida")},
        {QStringLiteral("Reverse"), QStringLiteral("Omvänd ordning")},
        {QStringLiteral("&Print"), QStringLiteral("&Skriv ut")},
        {QStringLiteral("&Options >>"), QStringLiteral("&Alternativ >>")},
        {QStringLiteral("&Options <<"), QStringLiteral("&Alternativ <<")},
        {QStringLiteral("Options"), QStringLiteral("Alternativ")},
        {QStringLiteral("Color Mode"), QStringLiteral("Färgläge")},
        {QStringLiteral("Double Sided Printing"), QStringLiteral("Dubbelsidig utskrift")},
        {QStringLiteral("Output Settings"), QStringLiteral("Utdatainställningar")},
        {QStringLiteral("Print to File (PDF)"), QStringLiteral("Skriv ut till fil (PDF)")},
        {QStringLiteral("All Pages"), QStringLiteral("Alla sidor")},
        {QStringLiteral("Odd Pages"), QStringLiteral("Udda sidor")},
        {QStringLiteral("Even Pages"), QStringLiteral("Jämna sidor")},
        {QStringLiteral("File %1 is not writable.\nPlease choose a different file name."),
         QStringLiteral("Det går inte att skriva till filen %1.\nVälj ett annat filnamn.")},
        {QStringLiteral("%1 already exists.\nDo you want to overwrite it?"),
         QStringLiteral("%1 finns redan.\nVill du ersätta den?")},
        {QStringLiteral("%1 is a directory.\nPlease choose a different file name."),
         QStringLiteral("%1 är en mapp.\nVälj ett annat filnamn.")},
        {QStringLiteral("The 'From' value cannot be greater than the 'To' value."),
         QStringLiteral("Värdet i \"från\" kan inte vara större än värdet i \"till\".")},
    };
    // A reference is returned, so each call reads the one shared table without copying it.
    return table;
}

// Texts that are Swedish only in one of Qt's windows: a word such as
// "Page" or "None" means something else elsewhere, so these are looked up by
// the context Qt asks them in (its class name) as well.
const QHash<QString, QString> &gapsInContext()
{
    // An immediately invoked lambda fills the static once. Its rows are plain C strings that get
    // converted here, rather than QStringLiteral pairs, because each key has to be combined from
    // two parts by contextKey.
    static const QHash<QString, QString> table = [] {
        // One table row: the context Qt passes (its class name), the English source, and the
        // Swedish text. All three are UTF-8 literals.
        struct Row {
            const char *context;
            const char *source;
            const char *swedish;
        };
        // Context and source together must be unique among the rows. With a duplicate key,
        // QHash::insert in the loop below keeps the later row's Swedish text.
        static const Row rows[] = {
            // File dialogs: the type column, the side list
            {"QAbstractFileIconProvider", "Folder", "Mapp"},
            {"QAbstractFileIconProvider", "File", "Fil"},
            {"QAbstractFileIconProvider", "Drive", "Enhet"},
            {"QAbstractFileIconProvider", "Shortcut", "Genväg"},
            {"QAbstractFileIconProvider", "Unknown", "Okänd"},
            {"QFileSystemModel", "Computer", "Dator"},
            // File dialogs: the file list's menu and the column header's menu
            // ("Show " comes before the column's name)
            {"QFileDialog", "&New Folder", "&Ny mapp"},
            {"QFileDialog", "New Folder", "Ny mapp"},
            {"QFileDialog", "Show ", "Visa "},
            // The right-click menu of text boxes of several lines, in the
            // words of the one-line boxes' menu (Qt's catalogue has them
            // only under the older context name)
            {"QWidgetTextControl", "&Undo", "&Ångra"},
            {"QWidgetTextControl", "&Redo", "&Gör om"},
            {"QWidgetTextControl", "Cu&t", "Klipp &ut"},
            {"QWidgetTextControl", "&Copy", "&Kopiera"},
            {"QWidgetTextControl", "Copy &Link Location", "Kopiera &länkplats"},
            {"QWidgetTextControl", "&Paste", "Klistra &in"},
            {"QWidgetTextControl", "Delete", "Ta bort"},
            {"QWidgetTextControl", "Select All", "Markera alla"},
            // Font dialog: the styles Qt names itself (a font's own style
            // names, such as "Bold Italic", come from the font)
            {"QFontDatabase", "Normal", "Normal"},
            {"QFontDatabase", "Italic", "Kursiv"},
            {"QFontDatabase", "Oblique", "Lutande"},
            {"QFontDatabase", "Bold", "Fet"},
            {"QFontDatabase", "Demi Bold", "Halvfet"},
            {"QFontDatabase", "Light", "Tunn"},
            {"QFontDatabase", "Black", "Svart"},
            // Font dialog: writing systems
            {"QFontDatabase", "Latin", "Latinskt"},
            {"QFontDatabase", "Greek", "Grekiskt"},
            {"QFontDatabase", "Cyrillic", "Kyrilliskt"},
            {"QFontDatabase", "Armenian", "Armeniskt"},
            {"QFontDatabase", "Hebrew", "Hebreiskt"},
            {"QFontDatabase", "Arabic", "Arabiskt"},
            {"QFontDatabase", "Syriac", "Syriskt"},
            {"QFontDatabase", "Thaana", "Thaana"},
            {"QFontDatabase", "Devanagari", "Devanagari"},
            {"QFontDatabase", "Bengali", "Bengaliskt"},
            {"QFontDatabase", "Gurmukhi", "Gurmukhi"},
            {"QFontDatabase", "Gujarati", "Gujarati"},
            {"QFontDatabase", "Oriya", "Oriya"},
            {"QFontDatabase", "Tamil", "Tamilskt"},
            {"QFontDatabase", "Telugu", "Telugu"},
            {"QFontDatabase", "Kannada", "Kannada"},
            {"QFontDatabase", "Malayalam", "Malayalam"},
            {"QFontDatabase", "Sinhala", "Singalesiskt"},
            {"QFontDatabase", "Thai", "Thailändskt"},
            {"QFontDatabase", "Lao", "Laotiskt"},
            {"QFontDatabase", "Tibetan", "Tibetanskt"},
            {"QFontDatabase", "Myanmar", "Burmesiskt"},
            {"QFontDatabase", "Georgian", "Georgiskt"},
            {"QFontDatabase", "Khmer", "Khmer"},
            {"QFontDatabase", "Simplified Chinese", "Förenklad kinesiska"},
            {"QFontDatabase", "Traditional Chinese", "Traditionell kinesiska"},
            {"QFontDatabase", "Japanese", "Japanska"},
            {"QFontDatabase", "Korean", "Koreanska"},
            {"QFontDatabase", "Vietnamese", "Vietnamesiska"},
            {"QFontDatabase", "Symbol", "Symboler"},
            {"QFontDatabase", "Ogham", "Ogham"},
            {"QFontDatabase", "Runic", "Runor"},
            {"QFontDatabase", "N'Ko", "N'Ko"},
            // Print dialog: the printer's properties window
            {"QPrintPropertiesDialog", "Printer Properties", "Skrivaregenskaper"},
            {"QPrintPropertiesDialog", "Job Options", "Utskriftsalternativ"},
            {"QPrintPropertiesWidget", "Page", "Sida"},
            {"QPrintPropertiesWidget", "Advanced", "Avancerat"},
            {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
             "Några alternativ går inte ihop. Rätta till dem."},
            // ... its page page (also the page set-up window)
            {"QPageSetupWidget", "Paper", "Papper"},
            {"QPageSetupWidget", "Width:", "Bredd:"},
            {"QPageSetupWidget", "Height:", "Höjd:"},
            {"QPageSetupWidget", "Orientation", "Orientering"},
            {"QPageSetupWidget", "Reverse landscape", "Omvänt liggande"},
            {"QPageSetupWidget", "Reverse portrait", "Omvänt stående"},
            {"QPageSetupWidget", "Margins", "Marginaler"},
            {"QPageSetupWidget", "top margin", "övre marginal"},
            {"QPageSetupWidget", "left margin", "vänster marginal"},
            {"QPageSetupWidget", "right margin", "höger marginal"},
            {"QPageSetupWidget", "bottom margin", "nedre marginal"},
            {"QPageSetupWidget", "Page Layout", "Sidlayout"},
            {"QPageSetupWidget", "Page order:", "Sidordning:"},
            {"QPageSetupWidget", "Pages per sheet:", "Sidor per ark:"},
            {"QPageSetupWidget", "Millimeters (mm)", "Millimeter (mm)"},
            {"QPageSetupWidget", "Inches (in)", "Tum (in)"},
            {"QPageSetupWidget", "Points (pt)", "Punkter (pt)"},
            {"QPageSetupWidget", "Custom", "Anpassad"},
            {"QPrintDialog", "Left to Right, Top to Bottom", "Vänster till höger, uppifrån och ned"},
            {"QPrintDialog", "Left to Right, Bottom to Top", "Vänster till höger, nedifrån och upp"},
            {"QPrintDialog", "Right to Left, Bottom to Top", "Höger till vänster, nedifrån och upp"},
            {"QPrintDialog", "Right to Left, Top to Bottom", "Höger till vänster, uppifrån och ned"},
            {"QPrintDialog", "Bottom to Top, Left to Right", "Nedifrån och upp, vänster till höger"},
            {"QPrintDialog", "Bottom to Top, Right to Left", "Nedifrån och upp, höger till vänster"},
            {"QPrintDialog", "Top to Bottom, Left to Right", "Uppifrån och ned, vänster till höger"},
            {"QPrintDialog", "Top to Bottom, Right to Left", "Uppifrån och ned, höger till vänster"},
            // ... and its job page
            {"QCupsJobWidget", "Job", "Jobb"},
            {"QCupsJobWidget", "Job Control", "Jobbhantering"},
            {"QCupsJobWidget", "Scheduled printing:", "Schemalagd utskrift:"},
            {"QCupsJobWidget", "Billing information:", "Faktureringsinformation:"},
            {"QCupsJobWidget", "Job priority:", "Jobbprioritet:"},
            {"QCupsJobWidget", "Banner Pages", "Försättsblad"},
            {"QCupsJobWidget", "Start:", "Början:"},
            {"QCupsJobWidget", "End:", "Slutet:"},
            {"QCupsJobWidget", "Print Immediately", "Skriv ut genast"},
            {"QCupsJobWidget", "Hold Indefinitely", "Vänta tills vidare"},
            {"QCupsJobWidget", "Day (06:00 to 17:59)", "Dag (06:00 till 17:59)"},
            {"QCupsJobWidget", "Night (18:00 to 05:59)", "Natt (18:00 till 05:59)"},
            {"QCupsJobWidget", "Second Shift (16:00 to 23:59)", "Andra skiftet (16:00 till 23:59)"},
            {"QCupsJobWidget", "Third Shift (00:00 to 07:59)", "Tredje skiftet (00:00 till 07:59)"},
            {"QCupsJobWidget", "Weekend (Saturday to Sunday)", "Helg (lördag till söndag)"},
            {"QCupsJobWidget", "Specific Time", "Vid en viss tid"},
            {"QCupsJobWidget", "None", "Inget"},
            {"QCupsJobWidget", "Unclassified", "Ej klassificerad"},
            {"QCupsJobWidget", "Confidential", "Konfidentiell"},
            {"QCupsJobWidget", "Classified", "Klassificerad"},
            {"QCupsJobWidget", "Secret", "Hemlig"},
            {"QCupsJobWidget", "Top Secret", "Kvalificerat hemlig"},
            // ... and its page range box
            {"QPrintSettingsOutput",
             "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a hyphen. "
             "E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
             "Ange sidor eller intervall åtskilda med kommatecken. Ett intervall anges med två tal och ett bindestreck "
             "emellan. Exempel: 3,5-7,9 skriver ut sidorna 3, 5, 6, 7 och 9."},
        };
        // Each Swedish text is decoded from UTF-8, so letters like "å", "ä" and "ö" come through
        // intact. Reading the bytes as Latin-1 would garble them.
        QHash<QString, QString> out;
        for (const Row &row : rows)
            out.insert(contextKey(row.context, row.source), QString::fromUtf8(row.swedish));
        // The finished hash is returned by value into the static, which then serves every later
        // lookup.
        return out;
    }();
    // Every caller shares this one table. It is never changed after it is built.
    return table;
}

// Asked after the catalogue (installed before it): fills only its gaps.
class GapTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;
    // A QTranslator with no file loaded reports itself empty. This one answers from its tables
    // instead, so it says it is not empty.
    bool isEmpty() const override { return false; }
    // The disambiguation and the plural count are ignored. A source text gets the same Swedish
    // text whatever comment or number Qt passes with it.
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        // The context table wins, so a word like "None" can get one meaning in QCupsJobWidget
        // without changing "None" everywhere else.
        const QString own = gapsInContext().value(contextKey(context, sourceText));
        // Example: ("QFileDialog", "Cancel") misses the context table and finds "Avbryt" by source
        // alone. ("QFileDialog", "Page") misses both, and QHash::value then returns a null
        // QString. Qt reads that as no translation and keeps the English text.
        return own.isEmpty() ? gaps().value(QString::fromUtf8(sourceText)) : own;
    }
};

} // namespace

// Any QLocale built with the default constructor from now on is Swedish, which shapes the number
// and date formatting that uses it. The catalogue loading below names its files directly and does
// not depend on this.
void useSwedishLocale()
{
    // Locales created before this call keep whatever default they were given.
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
}

// Returns true when at least one Swedish catalogue file was loaded and installed. GapTranslator
// alone does not make it true. Callers can read false as "only the tables below are in use", or
// "no application yet".
bool installSwedishQtCatalogue()
{
    // A translator can only be installed once an application object exists. Each translator is
    // parented to it and is deleted along with it.
    QCoreApplication *app = QCoreApplication::instance();
    // Called too early, this installs nothing and the tables go unused.
    if (!app)
        return false;
    // Installed first, so asked last: its tables are a fallback and never override a text the
    // catalogues do translate. Its install result does not affect the return value.
    QCoreApplication::installTranslator(new GapTranslator(app));
    // The catalogues come from Qt's own translations folder, not from a folder of the program's
    // own.
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Stays false unless a catalogue both loads and installs.
    bool any = false;
    // "qt_sv" is the catalogue Debian ships; "qtbase_sv" is Qt's newer split
    // of it, loaded too where present. The last installed is asked first.
    for (const char *name : {"qt_sv", "qtbase_sv"}) {
        // Parented to the application, so an installed translator lives as long as the application
        // does.
        auto *translator = new QTranslator(app);
        // load tries the name with the usual ".qm" suffix in that folder. A file that is missing
        // or unreadable makes it fail, and the translator is then deleted at once rather than kept
        // around empty. qtbase_sv is installed after qt_sv, so Qt asks it first, then qt_sv, then
        // GapTranslator.
        if (translator->load(QString::fromLatin1(name), folder) && QCoreApplication::installTranslator(translator))
            any = true;
        else
            delete translator;
    }
    // A false result still leaves GapTranslator installed when the application exists, so the
    // texts in the tables are translated either way.
    return any;
}
