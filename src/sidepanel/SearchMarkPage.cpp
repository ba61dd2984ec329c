/*
 * Builds the search-and-mark page and colours every occurrence of a term in the active document.
 * load clears the chosen colour and fills the code list from the reference file. A colour button
 * sets MarkColor, and a list click or typing sets SearchTerm, whichever came last. Command1_Click
 * needs a colour, a term and an active document; it then adds the term to the combo box's list,
 * marks every occurrence and reports the count. MarkColor and SearchTerm stay on the page, so a
 * choice holds until load or a new choice replaces it.
 */
#include "sidepanel/SearchMarkPage.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/base/AppState.h"
#include "core/help/Help.h"
#include "documents/ColorCoding.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/AppPaths.h"
#include "platform/Prompts.h"
#include "platform/RichEdit.h"
#include "platform/TextCodec.h"
#include "sidepanel/PageIcons.h"

// Built on the first call; its order is the order of the buttons on the page and in
// colorButtonWidgets.
const QList<SearchMarkPage::ColorButton> &SearchMarkPage::colorButtons()
{
    static const QList<ColorButton> buttons{
        {"Command3", 0x808000, "Visa markerad text i blågrönt"},
        {"Command2", 0x008000, "Visa markerad text i grönt"},
        {"Command4", 0x800000, "Visa markerad text i mörkblått"},
        {"Command5", 0xFF0000, "Visa markerad text i blått"},
        {"Command6", 0x800080, "Visa markerad text i mörklila"},
        {"Command11", 0xFF00FF, "Visa markerad text i lila"},
        {"Command19", 0x000080, "Visa markerad text i mörkrött"},
        {"Command18", 0x0000FF, "Visa markerad text i rött"},
        {"Command34", 0x00FFFF, "Visa markerad text i gult"},
    };
    return buttons;
}

SearchMarkPage::SearchMarkPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SearchMarkPage"));
    Label6 = new QLabel(QStringLiteral("Eget sökbegrepp:"), this);
    Text1 = new QComboBox(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setEditable(true);
    // Only a marking adds to the list, also a term that is there already.
    Text1->setInsertPolicy(QComboBox::NoInsert);
    Text1->setDuplicatesEnabled(true);
    Text1->setToolTip(QStringLiteral("Skriv in egen text att söka efter"));
    Label13 = new QLabel(QStringLiteral("Markeringsfärg:"), this);

    auto *colors = new QHBoxLayout;
    colors->setSpacing(2);
    for (const ColorButton &c : colorButtons()) {
        auto *b = new QToolButton(this);
        // The table's names become the object names, which colorButtonNamed searches by.
        b->setObjectName(QString::fromLatin1(c.name));
        b->setToolTip(QString::fromUtf8(c.tip));
        // The icon is a 14-pixel square of the colour; the table's number goes through
        // RichEdit::toQColor, so the byte order is that function's.
        QPixmap swatch(14, 14);
        swatch.fill(RichEdit::toQColor(c.color));
        b->setIcon(QIcon(swatch));
        b->setFixedSize(20, 20);
        // Copied into the lambda so that each button passes its own colour.
        const int color = c.color;
        connect(b, &QToolButton::clicked, this, [this, color] { colorButton_Click(color); });
        colors->addWidget(b);
        colorButtonWidgets << b;
    }
    colors->addStretch(1);

    Command1 = new QPushButton(QStringLiteral("Sök text och markera"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("Sök och markera funnen text med färg"));
    Command25 = new QToolButton(this);
    Command25->setObjectName(QStringLiteral("Command25"));
    Command25->setIcon(sidePanelIcon(QStringLiteral("help-browser"), QStyle::SP_DialogHelpButton));
    Command25->setToolTip(QStringLiteral("Funktionstips om denna meny"));
    auto *search = new QHBoxLayout;
    search->addWidget(Command1, 1);
    search->addWidget(Command25);

    Label12 = new QLabel(QStringLiteral("Kodlista:"), this);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setToolTip(QStringLiteral("Markera den kod du vill söka efter"));

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    lay->addWidget(Label6);
    lay->addWidget(Text1);
    lay->addWidget(Label13);
    lay->addLayout(colors);
    lay->addLayout(search);
    lay->addSpacing(6);
    lay->addWidget(Label12);
    lay->addWidget(List1, 1);

    connect(List1, &QListWidget::itemClicked, this, &SearchMarkPage::List1_Click);
    // Typing changes the term; picking from the drop-down list does not.
    connect(Text1->lineEdit(), &QLineEdit::textEdited, this, &SearchMarkPage::Text1_Change);
    connect(Command1, &QPushButton::clicked, this, &SearchMarkPage::Command1_Click);
    connect(Command25, &QToolButton::clicked, this, &SearchMarkPage::Command25_Click);
}

// A linear search over the nine buttons; an unknown name gives nullptr.
QToolButton *SearchMarkPage::colorButtonNamed(const QString &name) const
{
    for (QToolButton *b : colorButtonWidgets)
        if (b->objectName() == name)
            return b;
    return nullptr;
}

void SearchMarkPage::load()
{
    // Reset before reading, so even a failed read leaves no colour chosen and an empty list.
    MarkColor = NoMarkColor;
    List1->clear();
    const QString path = AppPaths::path(QStringLiteral("sys/refkoder.dat"));
    const TextCodec::CheckedData read = TextCodec::readCheckedDataLines(path);
    if (!read.ok()) {
        // A damaged list is told, never shown as if it held no codes.
        if (read.problem != TextCodec::CheckedData::Problem::Missing &&
            read.problem != TextCodec::CheckedData::Problem::Empty)
            msgBox(QStringLiteral("Referensfilen kan inte läsas"), QStringLiteral("Filen ") + path + QLatin1Char(' ') + read.why,
                   MsgIcon::Exclamation);
        // A missing or empty file returns here without a message, leaving the list empty.
        return;
    }
    const QStringList &lines = read.lines;
    List1->addItems(lines);
    // The lines pass through the shared path variable, which keeps the last.
    if (!lines.isEmpty())
        state().ChosenPath = lines.last();
}

void SearchMarkPage::colorButton_Click(int color)
{
    MarkColor = color;
}

void SearchMarkPage::List1_Click(QListWidgetItem *item)
{
    // A null item keeps the previous term.
    if (item)
        SearchTerm = item->text();
}

void SearchMarkPage::Text1_Change(const QString &text)
{
    // Typing and list clicks both write SearchTerm, so the last one before marking wins.
    SearchTerm = text;
}

void SearchMarkPage::Command1_Click()
{
    // The colour is checked first, so without one the user is told even when there is no term or
    // document.
    if (MarkColor == NoMarkColor) {
        msgBox(QStringLiteral("Ingen markeringsfärg vald"),
               QStringLiteral("Du måste välja en markeringsfärg först! Klicka på någon av de nio färgknapparna i samma "
                              "menyfönster..."),
               MsgIcon::Exclamation, MsgButtons::OK);
        return;
    }
    Form1 *doc = ActiveDocument();
    // An empty term or no active document ends here without a message.
    if (SearchTerm.isEmpty() || !doc)
        return;
    {
        // The list grows; the typed text stays as it is.
        const QString typed = Text1->currentText();
        Text1->addItem(SearchTerm);
        Text1->setEditText(typed);
    }
    // The returned count is shown as it is; a count of 0 still gives the done message.
    const int count = MarkAllOccurrences(doc->Text1, SearchTerm, MarkColor, 1, 0);
    msgBox(QStringLiteral("Klart"),
           QString::number(count) + QStringLiteral(" textsträngar hittades och har markerats med angiven färg!"),
           MsgIcon::Information, MsgButtons::OK);
}

void SearchMarkPage::Command25_Click()
{
    ShowHelpPopup(1171);
}
