#include "sitetools/Statistics.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/Dispatcher.h"
#include "documents/Documents.h"
#include "documents/HtmlTokenizer.h"
#include "documents/Form1.h"
#include "platform/RichEdit.h"
#include "platform/TextCodec.h"

namespace {

const QString LinkStart = QStringLiteral("<a href=");

} // namespace

DocStatistics CountDocStatistics(const QString &text)
{
    DocStatistics s;
    const QString lower = text.toLower();
    // Pictures, tables and forms: by lines, split at every line feed.
    qsizetype from = 0;
    while (from <= lower.size()) {
        qsizetype end = lower.indexOf(QLatin1Char('\n'), from);
        if (end < 0)
            end = lower.size();
        const QStringView line = QStringView(lower).mid(from, end - from);
        if (line.contains(u".gif\""))
            ++s.gifs;
        if (line.contains(u".jpg\""))
            ++s.jpegs;
        if (line.contains(u"</form"))
            ++s.forms;
        from = end + 1;
    }
    // Tables: every TABLE start tag where a browser finds one, whatever
    // attributes it has (the table dialog writes "<TABLE WIDTH=100% BORDER=...>").
    for (const HtmlToken &t : tokenizeHtml(text))
        if (t.kind == HtmlTokenKind::StartTag && t.closed && sameNameIgnoringCase(tokenName(text, t), u"table"))
            ++s.tables;
    // Links: each one once, by what follows its "<a href=".
    for (qsizetype at = lower.indexOf(LinkStart); at >= 0; at = lower.indexOf(LinkStart, at + LinkStart.size())) {
        const QStringView rest = QStringView(lower).mid(at + LinkStart.size());
        ++s.allLinks;
        if (rest.startsWith(u"\"#"))
            ++s.localLinks;
        else if (rest.startsWith(u"\"mailto:"))
            ++s.mailLinks;
        else
            ++s.otherLinks;
    }
    return s;
}

QString FormatStatNumber(qint64 value)
{
    // Grouped in every locale (the C locale leaves groups out unless told).
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(value);
}

StatistikBox::StatistikBox()
{
    setObjectName(QStringLiteral("StatistikBox"));
    setWindowTitle(QStringLiteral("Dokumentstatistik"));
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    int row = 0;
    auto addRow = [&](QLabel *&caption, QLabel *&value, const char *captionName, const char *valueName,
                      const QString &text) {
        caption = new QLabel(text, this);
        caption->setObjectName(QString::fromLatin1(captionName));
        value = new QLabel(this);
        value->setObjectName(QString::fromLatin1(valueName));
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
    Timestamp->setText(doc && doc->StartTid ? doc->StartTid->text() : QString());
}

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
    if (isDefaultInstance(this))
        unload();
}

void StatistikBox::reject()
{
    Command1_Click();
}

void ShowDocStatistics()
{
    Form1 *doc = ActiveDocument();
    if (!doc || !doc->Text1)
        return;
    const QString text = doc->Text1->toRawText();
    // The size counts a line break as the file holds it.
    qint64 length = text.size();
    if (doc->format.lineBreak == TextCodec::LineBreak::CrLf)
        length += text.count(QLatin1Char('\n'));
    StatistikBox *box = StatistikBox::instance();
    box->showCounts(CountDocStatistics(text), doc->Text1->lineCount(), length);
    box->show();
    box->raise();
    QCoreApplication::processEvents();
}

void registerStatisticsCommands()
{
    Dispatcher::registerCommand(QStringLiteral("Dokumentinformation"), [](CommandTool *) { ShowDocStatistics(); });
}
