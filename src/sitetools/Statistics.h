#pragma once
#include <QDialog>
#include <QString>

#include "platform/DefaultWindow.h"

class QLabel;
class QPushButton;

// Counts of a document's text, as the statistics window shows them. The
// page is read as a browser reads it (pageAddresses): every tag however it
// is written (attributes in any order, quoted either way or not at all,
// any letter case), none inside a comment or a script.
// - Pictures are counted one by one: each address the page loads (not one
//   it follows: the HREF of a link, a FORM's ACTION, a META refresh) whose
//   file is a GIF (".gif") or a JPEG (".jpg", ".jpeg"); the candidates of a
//   SRCSET are one picture, that of the tag's SRC when it has one.
// - Links are counted one by one: each HREF of an A or AREA tag is one link,
//   and it is a link within the page (its address begins with "#"), a mail
//   link ("mailto:") or another link, never two of these.
// - Tables: every TABLE start tag a browser finds, whatever its attributes.
// - Forms by lines: a line counts once when it holds "</form", letter case
//   ignored.
struct DocStatistics {
    int gifs = 0;
    int jpegs = 0;
    int tables = 0;
    int forms = 0;
    int allLinks = 0;
    int localLinks = 0;
    int mailLinks = 0;
    int otherLinks = 0;
};
DocStatistics CountDocStatistics(const QString &text);

// A number as the window writes counts of lines and characters: digits with
// the locale's group separator ("0" for none).
QString FormatStatNumber(qint64 value);

// The statistics window "Dokumentstatistik": one row per value.
class StatistikBox : public DefaultWindow<StatistikBox> {
    Q_OBJECT
    friend class DefaultInstance<StatistikBox>;

public:
    QLabel *Label1 = nullptr, *Giffar = nullptr;      // "Gif-bilder:"
    QLabel *Label5 = nullptr, *Jpeggar = nullptr;     // "Jpg-bilder:"
    QLabel *Label10 = nullptr, *AntTables = nullptr;  // "Tabeller:"
    QLabel *Label9 = nullptr, *AntForms = nullptr;    // "Formulär:"
    QLabel *Label3 = nullptr, *Rlinkar = nullptr;     // "Totalt antal länkar:"
    QLabel *Label2 = nullptr, *Llinkar = nullptr;     // "Lokala länkar:"
    QLabel *Label6 = nullptr, *ELinkar = nullptr;     // "Externa länkar:"
    QLabel *Label4 = nullptr, *mailar = nullptr;      // "Mail länkar:"
    QLabel *Label8 = nullptr, *TotLines = nullptr;    // "Antal textrader:"
    QLabel *Label7 = nullptr, *DocLength = nullptr;   // "Dokument storlek:"
    QLabel *Label11 = nullptr, *Timestamp = nullptr;  // "Öppnat/skapat:"
    QPushButton *Command1 = nullptr;                  // "&OK"

    // Fills the count labels.
    void showCounts(const DocStatistics &counts, int lines, qint64 length);

    void Command1_Click();

    // Escape closes it as "&OK" does.
    void reject() override;

private:
    StatistikBox();
    // Takes the active document's time of opening or creation.
    void Form_Load();
};

// Counts the active document and shows the window without blocking; nothing
// without a document.
void ShowDocStatistics();
// The tool "Dokumentinformation".
void registerStatisticsCommands();
