/*
 * Returns the fixed list of tool names the dispatcher answers to, built once on the first call
 * from a table of UTF-8 literals and returned by reference on every later call. The names are kept
 * exactly as written, including the trailing blanks, the doubled blank and the numeric names,
 * because a lookup matches a tool's name exactly. Trimming or re-spelling any entry would stop it
 * matching. The list keeps the order of the table.
 */
#include "commands/CommandIndex.h"

const QStringList &commandIndex()
{
    // A function-local static is built the first time commandIndex is called, and C++ guarantees
    // that this first build runs once even when threads reach it together; the returned reference
    // stays valid until the program ends.
    static const QStringList names = [] {
        // The literals hold letters such as "ö" and "Å" as UTF-8 bytes, and fromUtf8 below reads
        // them as such, so "Sök" keeps its letter.
        static const char *const raw[] = {
            "Hjälp om knappar", "HelpAbout", "Cirklar", "Öka text", "Ej radbrytning", "Bryt ord", "Litterär text",
            "BlinkTxt", "Extern länk", "Lokal länk", "Ankare lokal länk", "SUP", "SUB", "STR", "SMA", "SAM", "PRE", "PAR",
            "MUL", "KBD", "EM", "DFN", "COD", "CIT", "BLO", "BAS", "ADR", "3D-linje", "Vanlig linje", "Ny rad",
            "Nytt stycke", "Definitionslista", "Målfönster", "Styckebokstäver", "Styckenumeriska ", "Styckefyrkanter",
            "Styckepunkter ", "Punkt ", "Rubrik", "TAB", "ALIGN", "Stryk under", "Kursivera", "Fetstil", "Höger-justera",
            "Centrera", "Vänster-justera", "Epost-länk", "Uppdatera färgkodning", "Färgvärde i hex",
            "Endast färgvärde i hex", "Nytt dokument", "Radera alla HTML-koder", "HTML till övriga tecken",
            "Övriga tecken till HTML", "FormatText", "HTMLSve", "SveHTML", "Gemener", "Versaler", "Bortkommentera",
            "Samma fönster", "Nytt fönster", "Ny webläsare", "Fönsternamn i ram/frame", "Ovanför huvudfönster", "H1", "H2",
            "H3", "H4", "H5", "H6", "LEFT", "CENTER", "RIGHT", "TOP", "MIDDLE", "BOTTOM", "TEXTTOP", "ABSMIDDLE",
            "ABSBOTTOM", "BASELINE", "VSPACE", "HSPACE", "Version", "Slutdatum", "Reviderat", "SBU", "Nyckelord",
            "Författare", "Epost-svar", "Beskrivning", "Aktiv", "Automatisk länkning", "Datum i  annat format",
            "Datum i siffer-format", "Tid", "Specialtecken", "Katalog-struktur", "META", "Auto-uppdatering", "end if",
            "else", "if", "<%=%>", "<% %>", "Infoga fil", "Server variabler", "ASP Taggar", "Radioknapp", "Kryssruta",
            "Knapp", "Lista", "Textbox", "Textfält", "Editera typsnitt", "Granska typsnitt", "Typsnittsmallar",
            "Menysystemet - skapa egna menyer samt menyknappar", "EditMenuButtons", "Ändra menyer", "InstEget1",
            "InstEget2", "InstEget3", "InstEget4", "InstEget5", "InstEget6", "InstEget7", "InstEget8", "InstEget9",
            "InstEget10", "InstEget11", "InstEget12", "InstEget13", "InstEget14", "InstEget15", "Eget1", "Eget2", "Eget3",
            "Eget4", "Eget5", "Eget6", "Eget7", "Eget8", "Eget9", "Eget10", "Eget11", "Eget12", "Eget13", "Eget14",
            "Eget15", "Sök bokmärke", "Lägg till bokmärke", "Sortera", "Bokmärken", "Fotoalbum", "Flera länkar",
            "Grundfärgsättning", "LiveAudio-objekt", "AU-fil", "MID-fil", "WAV-fil", "AVI/Filmklipp", "Flera bilder",
            "Klickbar bild/bildmapp", "Bakgrundsbild", "GIF-bild", "JPG-bild", "Rtf-dokument för Word", "SparaGenväg",
            "SparaNyttDok", "MRUFile", "Spara", "Öppna", "KonvertInfo", "StartKonvert", "ImportWinfile", "ImportRtf",
            "Exportera", "SaveProject", "SaveDokMall", "SaveAllOpen", "Öppna projekt", "OpenDokmall", "OpenInternet",
            "docList", "CloseAllDokNoSave", "IE", "Netscape", "Print", "IP-information", "FTP", "Telnet",
            "WhatIsPublication", "ShowPublication", "MakePublication", "CloseAllDok", "CloseDok", "SaveFTP", "OpenFTP",
            "end", "CSS", "Ångra/gör om", "Kodguiden", "Fönster/Ram", "Formulär", "Tabell", "Klipp ut", "Kopiera",
            "Klistra in", "Rättstavning", "Utforskaren", "OrdnaIkoner", "Justera vertikalt", "Justera horisontalt",
            "miWCascade", "EditProjekt", "SkapaCSS", "MarkeraAllt", "SökFilerIDisk", "SökBytutIFiler", "SökBytMedFärg",
            "SökErsätt", "SökIgen", "Sök", "PasteDel", "AddSelText", "ÅngraGörOm", "Filmklipp", "Tarvik Webresurs OnLine",
            "Tarvik Webresurs OffLine", "Inställningar", "Systeminformation", "Dokumentinformation", "Dalvire",
            "Brutna länkar", "Granska ljud", "Granska bilder", "Skriv ut", "About", "TackTill", "HowToUseHelp",
            "ConnectHome", "ConnectToNews", "ConnectToHtmlShop", "HTML-Verkstad", "Tips och trix", "HtmlKoder", "HelpSetup",
            "News", "HelpUse", "HelpSeltext", "ÖppnaHjälpfil", "WhatAnt", "AntToDoc", "AnteckToDat", "DoDefaultSetup",
            "VisaStartmeny", "RaderaMRU", "ChkDefWebbrowser", "76", "89", "98", "93", "25", "3", "77", "21",
        };
        QStringList out;
        // Reserved to the table's entry count, which std::size works out at compile time, so the
        // appends below never have to grow the list.
        out.reserve(int(std::size(raw)));
        // One QString per literal, in table order, with nothing trimmed.
        for (const char *n : raw)
            out << QString::fromUtf8(n);
        // Returned by value into the static, which then lives for the rest of the program's run.
        return out;
    }();
    return names;
}
