/*
 * Counts the pictures, tables, forms and links of an HTML text, and shows them in the StatistikBox
 * window together with the line count, the size and the time of opening. CountDocStatistics
 * tokenizes the text once. It uses the tokens both for tables and, through forEachPageAddress, for
 * every address on the page. It finds forms with a separate line-by-line search of the lowered
 * text. ShowDocStatistics, run by the tool "Dokumentinformation", reads the active editor, works
 * out the size with the document's line breaks, and fills in and shows the window.
 */
#include "sitetools/Statistics.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/Dispatcher.h"
#include "core/base/MainWindow.h"
#include "documents/Documents.h"
#include "documents/HtmlTokenizer.h"
#include "documents/PageAddresses.h"
#include "documents/Form1.h"
#include "platform/RichEdit.h"
#include "platform/TextCodec.h"

namespace {

// A link is only the href attribute of an a or area tag. An href on any other tag is not a link
// here.
bool isLink(const PageAddress &a)
{
    return a.place == PageAddressPlace::Attribute && a.attribute.name == QLatin1String("href")
           && (a.tagName == QLatin1String("a") || a.tagName == QLatin1String("area"));
}

// An address the browser follows when asked to, rather than loads with the page.
bool isFollowed(const PageAddress &a)
{
    // Links, META refresh addresses and FORM actions. These are not counted as pictures, even when
    // they end in ".gif".
    return isLink(a) || a.place == PageAddressPlace::Refresh
           || (a.place == PageAddressPlace::Attribute && a.attribute.name == QLatin1String("action"));
}

enum class PictureKind { None, Gif, Jpeg };

// The path that addressPath gives of the trimmed address is lowered first, so ".GIF" and ".Jpeg"
// count as well.
PictureKind pictureKind(const QString &address)
{
    const QString path = addressPath(trimmedAddress(address)).toLower();
    if (path.endsWith(QLatin1String(".gif")))
        return PictureKind::Gif;
    if (path.endsWith(QLatin1String(".jpg")) || path.endsWith(QLatin1String(".jpeg")))
        return PictureKind::Jpeg;
    return PictureKind::None;
}

// An address of any other kind counts nothing.
void countPicture(DocStatistics &s, PictureKind kind)
{
    if (kind == PictureKind::Gif)
        ++s.gifs;
    else if (kind == PictureKind::Jpeg)
        ++s.jpegs;
}

} // namespace

DocStatistics CountDocStatistics(const QString &text)
{
    DocStatistics s;
    const QList<HtmlToken> tokens = tokenizeHtml(text);
    // Forms: by lines, split at every line feed.
    const QString lower = text.toLower();
    // The loop also visits the text after the last line feed. The condition from <= size lets that
    // final piece, which may be empty, be looked at.
    qsizetype from = 0;
    while (from <= lower.size()) {
        qsizetype end = lower.indexOf(QLatin1Char('\n'), from);
        if (end < 0)
            end = lower.size();
        // Example: "a</form>\n</FORM>" counts 2, while two "</form" on one line count 1.
        if (QStringView(lower).mid(from, end - from).contains(u"</form"))
            ++s.forms;
        from = end + 1;
    }
    // Tables: every TABLE start tag where a browser finds one, whatever
    // attributes it has (the table dialog writes "<TABLE WIDTH=100% BORDER=...>").
    for (const HtmlToken &t : tokens)
        if (t.kind == HtmlTokenKind::StartTag && t.closed && sameNameIgnoringCase(tokenName(text, t), u"table"))
            ++s.tables;
    // Pictures and links, each once.
    struct Srcset {
        // Remembers the last srcset tag seen, so that its candidates count as one picture. A
        // change of tag start marks the next tag.
        int tag = -1;              // the tag's start
        // Starts as true when the tag has a SRC. That SRC is reported as its own address and
        // counted as a picture, so the candidates add nothing. Example: <img src=a.gif
        // srcset="a.gif 1x, b.gif 2x"> counts one GIF, and <img srcset="a.jpg 1x, b.jpg 2x">
        // counts one JPEG, taken from its first candidate.
        bool counted = false;      // its picture counted already
    } srcset;
    forEachPageAddress(text, tokens, [&](const PageAddress &a) {
        if (isLink(a)) {
            const QString address = trimmedAddress(a.address);
            // Each link falls into exactly one group. "#top" is local, "MAILTO:x" is a mail link
            // because letter case is ignored, and everything else, including an address that is
            // empty after trimming, is another link.
            ++s.allLinks;
            if (address.startsWith(QLatin1Char('#')))
                ++s.localLinks;
            else if (address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
                ++s.mailLinks;
            else
                ++s.otherLinks;
            return;
        }
        // A FORM action or a refresh address is neither a link nor a picture.
        if (isFollowed(a))
            return;
        if (a.place != PageAddressPlace::Srcset) {
            // Any other address the page loads, such as an IMG's SRC, counts by its file ending
            // alone.
            countPicture(s, pictureKind(a.address));
            return;
        }
        // The candidates are one picture in several sizes; the tag's SRC,
        // when it has one, is that picture.
        if (srcset.tag != a.tag.start)
            srcset = Srcset{a.tag.start, tagHasAttribute(text, a.tag, u"src")};
        if (!srcset.counted) {
            srcset.counted = true;
            countPicture(s, pictureKind(a.address));
        }
    });
    return s;
}

// Example: 1234567 is written "1 234 567" in a Swedish locale and "1,234,567" in an English one.
// The default QLocale sets which of these.
QString FormatStatNumber(qint64 value)
{
    // Grouped in every locale (the C locale leaves groups out unless told).
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(value);
}

// Owned by the main window: a click on the main window leaves the counts
// in front of it, not hidden behind.
StatistikBox::StatistikBox()
    : DefaultWindow(mainWindow())
{
    setObjectName(QStringLiteral("StatistikBox"));
    setWindowTitle(QStringLiteral("Dokumentstatistik"));
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    int row = 0;
    // Each call adds one caption-and-value row at the next free grid row and stores both labels in
    // the members it is given. row is captured by reference so that it advances.
    auto addRow = [&](QLabel *&caption, QLabel *&value, const char *captionName, const char *valueName,
                      const QString &text) {
        caption = new QLabel(text, this);
        caption->setObjectName(QString::fromLatin1(captionName));
        value = new QLabel(this);
        value->setObjectName(QString::fromLatin1(valueName));
        // The values can be selected with the mouse, for example to copy them.
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(caption, row, 0);
        grid->addWidget(value, row, 1);
        ++row;
    };
    addRow(Label1, Giffar, "Label1", "Giffar", QStringLiteral("Gif-bilder:"));
    addRow(Label5, Jpeggar, "Label5", "Jpeggar", QStringLiteral("Jpg-bilder:"));
    addRow(Label10, AntTables, "Label10", "AntTables", QStringLiteral("Tabeller:"));
    addRow(Label9, AntForms, "Label9", "AntForms", QStringLiteral("Formulär:"));
    addRow(Label3, Rlinkar, "Label3", "Rlinkar", QStringLiteral("Totalt antal länkar:"));
    addRow(Label2, Llinkar, "Label2", "Llinkar", QStringLiteral("Lokala länkar:"));
    addRow(Label6, ELinkar, "Label6", "ELinkar", QStringLiteral("Externa länkar:"));
    addRow(Label4, mailar, "Label4", "mailar", QStringLiteral("Mail länkar:"));
    addRow(Label8, TotLines, "Label8", "TotLines", QStringLiteral("Antal textrader:"));
    addRow(Label7, DocLength, "Label7", "DocLength", QStringLiteral("Dokument storlek:"));
    addRow(Label11, Timestamp, "Label11", "Timestamp", QStringLiteral("Öppnat/skapat:"));
    grid->setColumnStretch(1, 1);

    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    // As the default button, "&OK" is pressed by Enter.
    Command1->setDefault(true);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addWidget(Command1, 0, Qt::AlignHCenter);
    setMinimumWidth(300);
    connect(Command1, &QPushButton::clicked, this, &StatistikBox::Command1_Click);
}

void StatistikBox::Form_Load()
{
    Form1 *doc = ActiveDocument();
    // A document without StartTid gives an empty time rather than a failure.
    Timestamp->setText(doc && doc->StartTid ? doc->StartTid->text() : QString());
}

// The eight counts are written as plain digits. The line count and the size are grouped by
// FormatStatNumber, and the size gets " bytes" after it.
void StatistikBox::showCounts(const DocStatistics &counts, int lines, qint64 length)
{
    Giffar->setText(QString::number(counts.gifs));
    Jpeggar->setText(QString::number(counts.jpegs));
    AntTables->setText(QString::number(counts.tables));
    AntForms->setText(QString::number(counts.forms));
    Rlinkar->setText(QString::number(counts.allLinks));
    Llinkar->setText(QString::number(counts.localLinks));
    ELinkar->setText(QString::number(counts.otherLinks));
    mailar->setText(QString::number(counts.mailLinks));
    TotLines->setText(FormatStatNumber(lines));
    DocLength->setText(FormatStatNumber(length) + QStringLiteral(" bytes"));
}

void StatistikBox::Command1_Click()
{
    // Only the window that isDefaultInstance accepts is unloaded; for any other, a click does
    // nothing.
    if (isDefaultInstance(this))
        unload();
}

void StatistikBox::reject()
{
    // Escape is routed through Command1_Click, so it unloads the window as OK does instead of only
    // hiding it.
    Command1_Click();
}

void ShowDocStatistics()
{
    Form1 *doc = ActiveDocument();
    // A document without an editor counts nothing.
    if (!doc || !doc->Text1)
        return;
    const QString text = doc->Text1->toRawText();
    // The size counts a line break as the file holds it.
    qint64 length = text.size();
    if (doc->format.lineBreak == TextCodec::LineBreak::CrLf)
        length += text.count(QLatin1Char('\n'));
    StatistikBox *box = StatistikBox::instance();
    // The line count comes from the editor itself, not from the text.
    box->showCounts(CountDocStatistics(text), doc->Text1->lineCount(), length);
    box->show();
    box->raise();
    // Also when it was open already: the keys go to it, not to the page.
    box->activateWindow();
    // Lets the window paint its values before the caller goes on.
    QCoreApplication::processEvents();
}

void registerStatisticsCommands()
{
    Dispatcher::registerCommand(QStringLiteral("Dokumentinformation"), [](CommandTool *) { ShowDocStatistics(); });
}
