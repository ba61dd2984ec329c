#include "QtCatalogue.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// Texts of Qt's own windows that the catalogue Debian ships leaves in
// English (it predates the contexts Qt 6 asks in), by their English source.
// Only Qt asks for translations: the program's own texts are Swedish as
// written, so the source text alone is key enough.
const QHash<QString, QString> &gaps()
{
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
    return table;
}

// Asked after the catalogue (installed before it): fills only its gaps.
class GapTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char *, const char *sourceText, const char *, int) const override
    {
        return gaps().value(QString::fromUtf8(sourceText));
    }
};

} // namespace

bool installSwedishQtCatalogue()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    QCoreApplication::installTranslator(new GapTranslator(app));
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    bool any = false;
    // "qt_sv" is the catalogue Debian ships; "qtbase_sv" is Qt's newer split
    // of it, loaded too where present. The last installed is asked first.
    for (const char *name : {"qt_sv", "qtbase_sv"}) {
        auto *translator = new QTranslator(app);
        if (translator->load(QString::fromLatin1(name), folder) && QCoreApplication::installTranslator(translator))
            any = true;
        else
            delete translator;
    }
    return any;
}
