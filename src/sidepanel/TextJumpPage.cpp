/*
 * Finds tags and headings in a document's text and lists them in a side-panel page whose entries
 * jump the editor to them. places() scans the whole text on each call, yielding each entry with
 * the span it came from; scan() keeps the entries and locate() picks the occurrence-th equal one.
 * The page refills its list from the active editor when a kind's button turns on, on refresh, or
 * after a deletion; a click counts equal entries above it and selects the span locate() returns.
 */
#include "TextJumpPage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/help/Help.h"
#include "documents/DocWriter.h"
#include "documents/Form1.h"
#include "platform/BusyCursor.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"

namespace TextJump {

namespace {

// What a tag's inner text, lower-cased, must begin with to be listed.
QString prefixOf(Kind kind)
{
    switch (kind) {
    case Kind::Fonts:
        return QStringLiteral("font ");
    case Kind::Pictures:
        return QStringLiteral("img src=");
    case Kind::Links:
        return QStringLiteral("a href=");
    case Kind::Headings:
        break;
    }
    return QString();
}

// The heading level ("H1" to "H6") a tag's inner text starts with, else empty.
QString headingLevel(const QString &inner)
{
    // Only the first two characters count, upper-cased: "h2 class=x" gives "H2", while "hr" or
    // "h7" give empty; whatever follows the digit is not checked, so "h1x" also passes.
    if (inner.size() < 2)
        return QString();
    const QString level = inner.left(2).toUpper();
    if (level.at(0) == QLatin1Char('H') && level.at(1) >= QLatin1Char('1') && level.at(1) <= QLatin1Char('6'))
        return level;
    return QString();
}

} // namespace

QList<Place> places(const QString &text, Kind kind)
{
    QList<Place> found;
    const QString prefix = prefixOf(kind);
    qsizetype pos = 0;
    const qsizetype n = text.size();
    // Each round: the text before the next "<" is passed over, the text up to
    // the next ">" is the tag's inner text. A "<" with no ">" after it makes
    // the rest of the text the last inner text.
    while (pos <= n) {
        const qsizetype lt = text.indexOf(QLatin1Char('<'), pos);
        if (lt < 0)
            break;
        const qsizetype gt = text.indexOf(QLatin1Char('>'), lt + 1);
        const bool last = gt < 0;
        const QString inner = last ? text.mid(lt + 1) : text.mid(lt + 1, gt - lt - 1);
        pos = last ? n + 1 : gt + 1;

        if (kind != Kind::Headings) {
            // Matching is case-insensitive but the entry keeps the text's own case; e.g. in "a<IMG
            // SRC=x.png>b" the inner text "IMG SRC=x.png" matches "img src=" and yields "<IMG
            // SRC=x.png>" with span start 1, length 15.
            if (inner.toLower().startsWith(prefix)) {
                const QString entry = QLatin1Char('<') + inner + QLatin1Char('>');
                // An unclosed tag is still listed but without a span, so a click on it finds
                // nothing to select.
                found << Place{entry, last ? std::nullopt : std::optional<Span>(Span{int(lt), int(entry.size())})};
            }
            continue;
        }
        const QString level = headingLevel(inner);
        if (level.isEmpty())
            continue;
        // The heading runs to its end tag, written in either case; without
        // one it takes the rest of the text and the scan ends.
        const qsizetype from = pos;
        QString piece;
        if (last) {
            piece.clear();
        } else {
            // E.g. "<h2>Intro</h2>": inner "h2", pos 4, "/h2" found at 10, piece "Intro<" becomes
            // "Intro" after the chop, span {4, 5}, and the scan resumes at 11.
            const qsizetype end = text.indexOf(QLatin1Char('/') + level, pos, Qt::CaseInsensitive);
            if (end < 0) {
                piece = text.mid(pos);
                pos = n + 1;
            } else {
                piece = text.mid(pos, end - pos);
                pos = end + 1;
            }
        }
        // The piece ends with the end tag's "<".
        if (!piece.isEmpty())
            piece.chop(1);
        // A heading with nothing between its tags is still listed, as an empty entry.
        found << Place{piece, Span{int(qMin(from, n)), int(piece.size())}};
    }
    return found;
}

QStringList scan(const QString &text, Kind kind)
{
    QStringList entries;
    for (const Place &p : places(text, kind))
        entries << p.entry;
    return entries;
}

// Rescans the text as it is now, so edits since the list was filled can shift or remove the match;
// occurrence counts from 0 among equal entries only.
std::optional<Span> locate(const QString &text, const QString &entry, int occurrence, Kind kind)
{
    int seen = 0;
    for (const Place &p : places(text, kind)) {
        if (p.entry != entry)
            continue;
        if (seen++ == occurrence)
            return p.span;
    }
    return std::nullopt;
}

QString countCaption(int count)
{
    return QStringLiteral("Antal rader: ") + QString::number(count);
}

} // namespace TextJump

TextJumpPage::TextJumpPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TextJumpPage"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 0);   // as the other pages: the frames stay clear of the panel's edge

    Frame2 = new QGroupBox(QStringLiteral("Ange typ av kod"), this);
    auto *grid = new QGridLayout(Frame2);
    Option1 = new QRadioButton(QStringLiteral("Rubriker"), Frame2);
    Option1->setToolTip(QStringLiteral("Visa alla rubriker i dokumentet"));
    Option3 = new QRadioButton(QStringLiteral("Bilder"), Frame2);
    Option3->setToolTip(QStringLiteral("Visa alla bilder i dokumentet"));
    Option4 = new QRadioButton(QStringLiteral("Länkar"), Frame2);
    Option4->setToolTip(QStringLiteral("Visa alla länkar i dokumentet"));
    Option2 = new QRadioButton(QStringLiteral("Typsnitt"), Frame2);
    Option2->setToolTip(QStringLiteral("Visa alla koder relaterade till typsnitt i dokumentet"));
    grid->addWidget(Option1, 0, 0);
    grid->addWidget(Option3, 0, 1);
    grid->addWidget(Option4, 1, 0);
    grid->addWidget(Option2, 1, 1);
    // Checked before the toggled handlers are connected below, so building the page scans no
    // document; the first scan comes from CheckWhatToLoad.
    Option1->setChecked(true);
    lay->addWidget(Frame2);

    auto *buttons = new QHBoxLayout;
    Command26 = new QPushButton(QStringLiteral("Uppdatera"), this);
    Command26->setToolTip(QStringLiteral("Sök i dokumentet och uppdatera lista "));
    Command27 = new QPushButton(QStringLiteral("Radera"), this);
    Command27->setToolTip(QStringLiteral("Radera markerad text i dokumentet"));
    Command22 = new QToolButton(this);
    Command22->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    Command22->setToolTip(QStringLiteral("Hjälp om denna meny"));
    buttons->addWidget(Command26);
    buttons->addWidget(Command27);
    buttons->addStretch();
    buttons->addWidget(Command22);
    lay->addLayout(buttons);

    Label8 = new QLabel(QStringLiteral("Antal rader:"), this);
    lay->addWidget(Label8);
    List2 = new QListWidget(this);
    List2->setToolTip(QStringLiteral("Klicka på den textrad du vill hoppa till i dokumentet..."));
    lay->addWidget(List2, 1);

    const auto onOption = [this](QRadioButton *option, TextJump::Kind kind) {
        // Only the button turning on loads: switching kinds fires toggled twice, and the one
        // turning off is ignored.
        connect(option, &QRadioButton::toggled, this, [this, kind](bool on) {
            if (on)
                load(kind);
        });
    };
    onOption(Option1, TextJump::Kind::Headings);
    onOption(Option3, TextJump::Kind::Pictures);
    onOption(Option4, TextJump::Kind::Links);
    onOption(Option2, TextJump::Kind::Fonts);
    connect(List2, &QListWidget::itemClicked, this, &TextJumpPage::List2_Click);
    connect(Command26, &QPushButton::clicked, this, &TextJumpPage::Command26_Click);
    connect(Command27, &QPushButton::clicked, this, &TextJumpPage::Command27_Click);
    connect(Command22, &QToolButton::clicked, this, &TextJumpPage::Command22_Click);
}

TextJump::Kind TextJumpPage::chosenKind() const
{
    if (Option1->isChecked())
        return TextJump::Kind::Headings;
    if (Option3->isChecked())
        return TextJump::Kind::Pictures;
    if (Option4->isChecked())
        return TextJump::Kind::Links;
    return TextJump::Kind::Fonts;
}

void TextJumpPage::CheckWhatToLoad()
{
    if (!Option1->isChecked() && !Option3->isChecked() && !Option4->isChecked() && !Option2->isChecked())
        return;
    load(chosenKind());
}

void TextJumpPage::load(TextJump::Kind kind)
{
    BusyCursor busy;
    List2->clear();
    RichEdit *ed = ActiveEditor();
    const QString text = ed ? ed->text() : QString();
    // An empty document (or none) has nothing to list, and the count says so.
    const QStringList entries = text.isEmpty() ? QStringList() : TextJump::scan(text, kind);
    List2->addItems(entries);
    // The caption counts the rows actually listed, so it reads 0 for an empty or absent document.
    Label8->setText(TextJump::countCaption(List2->count()));
}

void TextJumpPage::List2_Click(QListWidgetItem *item)
{
    if (!item)
        return;
    const QString entry = item->text();
    List2->setToolTip(entry);
    RichEdit *ed = ActiveEditor();
    if (!ed)
        return;
    // The entry stands for the place it was read from: the how-manyth of
    // the entries with its words it is.
    int occurrence = 0;
    // Counts earlier rows with the same text; e.g. rows "Intro", "Mål", "Intro": clicking the
    // third gives occurrence 1, so locate picks the second "Intro" place in the text.
    for (int row = List2->row(item) - 1; row >= 0; --row)
        occurrence += List2->item(row)->text() == entry ? 1 : 0;
    // The kind is read from the buttons at click time and the text from the editor as it is now.
    const std::optional<TextJump::Span> span = TextJump::locate(ed->text(), entry, occurrence, chosenKind());
    if (!span) {
        msgBox(QStringLiteral("Rubrik saknas"),
               QStringLiteral("Kunde inte hitta rubriken \"") + entry + QStringLiteral("\"..."), MsgIcon::None,
               MsgButtons::OK);
        return;
    }
    ed->select(span->start, span->length);
    ed->ensureCursorVisible();
}

void TextJumpPage::Command26_Click()
{
    CheckWhatToLoad();
}

void TextJumpPage::Command27_Click()
{
    std::optional<DocWriter> w = DocWriter::forActive(DocWriter::IfNone::Quiet);
    // Nothing happens without an active document, an editor or a selected text.
    if (!w || !w->editor() || w->editor()->selText().isEmpty())
        return;
    w->write(PieceRole::Text, QString());
    // The list is rescanned because the deletion moves or removes the listed places.
    CheckWhatToLoad();
}

void TextJumpPage::Command22_Click()
{
    ShowHelpKey(QStringLiteral("Text-hopp"));
}
