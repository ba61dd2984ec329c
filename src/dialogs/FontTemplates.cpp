/*
 * Edits the ten font-template files and reads and writes their four-line format. FontTemplateFile
 * turns a name, face, size text and colour number into lines and back, with leadingNumber parsing
 * the colour and previewPointSize turning the size text into a preview size. In FontMallSetup,
 * Form_Load fills the size and slot combos, and each slot pick runs LoadPreFont and then
 * UpdateFonts to fill the boxes and the preview. Save and delete write or trash the slot's file
 * through slotPath and then call LoadFontTemplates. The template colour lives in m_color and is
 * shown only as FontCol's text colour.
 */
#include "FontTemplates.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>

#include "core/base/Dispatcher.h"
#include "commands/FontLists.h"
#include "core/base/AppState.h"
#include "core/base/Helpers.h"
#include "core/pickers/Pickers.h"
#include "core/base/MainWindow.h"
#include "platform/AppPaths.h"
#include "platform/BusyCursor.h"
#include "platform/Controls.h"
#include "platform/RichEdit.h"
#include "platform/SafeWrite.h"
#include "platform/Services.h"
#include "platform/TextCodec.h"

// ---------------------------------------------------------------------------
// The template file

namespace FontTemplateFile {

// Gives 5 as " 5" and -3 as "-3", so the number starts in the same column after "Color:" either
// way; SystemWindowText is negative as an int and takes the minus form.
QString colorText(int color)
{
    return color < 0 ? QString::number(color) : QLatin1Char(' ') + QString::number(color);
}

// The lines in file order; the size is written as the combo's text, as typed.
QStringList lines(const QString &name, const QString &face, const QString &size, int color)
{
    return {QStringLiteral("Template:") + name, QStringLiteral("Font:") + face, QStringLiteral("Size:") + size,
            QStringLiteral("Color:") + colorText(color)};
}

// Takes each value as the rest of the line after the key's length (9, 5, 5 and 6 characters),
// which is the value when the key starts the line; when several lines match one key, the last one
// wins. A colour number that does not fit 32 bits leaves the colour unset.
Loaded read(const QStringList &lines)
{
    Loaded t;
    for (const QString &line : lines) {
        if (line.contains(QLatin1String("Template:")))
            t.name = line.mid(9);
        if (line.contains(QLatin1String("Font:")))
            t.face = line.mid(5);
        if (line.contains(QLatin1String("Size:")))
            t.size = line.mid(5);
        if (line.contains(QLatin1String("Color:"))) {
            if (const std::optional<int> n = leadingNumber(line.mid(6)))
                t.color = *n;
        }
    }
    return t;
}

// Example: " -12.6px" skips the blank, collects "-12.6", stops at 'p' and rounds to -13. Only
// ASCII digits count, and a second point ends the number, so "1.2.3" reads as 1.2 and gives 1.
std::optional<int> leadingNumber(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    QString number;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        number += text.at(i++);
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isDigit() && c.unicode() < 128)
            number += c;
        else if (c == QLatin1Char('.') && !point) {
            point = true;
            number += c;
        } else
            break;
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok)
        return 0;
    // Rounds in the current rounding mode, to nearest even by default, so 2.5 gives 2 and 3.5
    // gives 4; the range is tested on the rounded value.
    const double rounded = std::nearbyint(value);
    if (rounded < -2147483648.0 || rounded > 2147483647.0)
        return std::nullopt;
    return int(rounded);
}

std::optional<int> previewPointSize(const QString &sizeText)
{
    if (sizeText.isEmpty())
        return std::nullopt;
    const QChar last = sizeText.back();
    if (last < QLatin1Char('1') || last > QLatin1Char('9'))
        return std::nullopt;
    // "Storlek 3" ends in '3' and gives 6 + 2*2 = 10 points; "Storlek 10" ends in '0' and gives
    // nothing, so the preview keeps its size.
    return 6 + 2 * (last.unicode() - '1');
}

} // namespace FontTemplateFile

// Opens on Arial at 12 points and keeps only the chosen family; the size and style picked in the
// dialog are dropped.
QString ShowFontDialog()
{
    QFont initial(QStringLiteral("Arial"));
    initial.setPointSize(12);
    const std::optional<QFont> f = Services::fileDialogs().font(initial, QStringLiteral("Teckensnitt"));
    return f ? f->family() : QString();
}

// ---------------------------------------------------------------------------
// The dialog

namespace {

// Only 0 to 0xFFFFFF is taken as a colour number; anything else, SystemWindowText included, shows
// as the text colour of w's palette.
QColor shownColor(int color, const QWidget *w)
{
    // The system colour reference shows as the window's own text colour.
    if (color < 0 || color > 0xFFFFFF)
        return w->palette().color(QPalette::Text);
    return RichEdit::toQColor(color);
}

} // namespace

// The shared instance runs through the modal service, which returns once the dialog closes.
void FontMallSetup::showModal()
{
    FontMallSetup *w = instance();
    Services::modal().exec(w);
    // Every opening starts from slot 0 again.
    unload();
}

// Command3_Click, Command1_Click and LoadPreFont all reach the slot's file through here.
QString FontMallSetup::slotPath(int slot)
{
    return fontTemplatePath(slot);
}

// Builds the widgets and layouts with the main window as parent but loads no template; the slot
// and size combos stay empty until Form_Load fills them.
FontMallSetup::FontMallSetup()
    : DefaultDialog(mainWindow())
{
    setWindowTitle(QStringLiteral("Inställningar av typsnittsmallar"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    Rubrik = new QLabel(QStringLiteral("Typsnittsmallar"), this);
    QFont big = Rubrik->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    Rubrik->setFont(big);
    Rubrik->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Rubrik->setAlignment(Qt::AlignCenter);
    Rubrik->setMinimumHeight(36);
    Label9 = new QLabel(QStringLiteral("I denna meny kan du skapa mallar som du sedan kan infoga i dina dokument! I "
                                       "stället för att infoga typsnitt, storlek och färg separat, så kan du infoga "
                                       "samtliga värden på en gång via en mall."),
                        this);
    Label9->setWordWrap(true);

    Label5 = new QLabel(QStringLiteral("Mall:"), this);
    MallPos = new QComboBox(this);
    MallPos->setEditable(false);
    Label1 = new QLabel(QStringLiteral("Namn på mall:"), this);
    Fontmall2 = new QLineEdit(this);
    Label2 = new QLabel(QStringLiteral("Typsnitt:"), this);
    Fonts = new QLineEdit(this);
    Command4 = makeButton(QString(), this);
    Command4->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    Command4->setToolTip(QStringLiteral("Välj typsnitt från lista"));
    Label3 = new QLabel(QStringLiteral("Storlek:"), this);
    FontSize2 = new QComboBox(this);
    FontSize2->setEditable(true);
    FontSize2->setInsertPolicy(QComboBox::NoInsert);
    Label4 = new QLabel(QStringLiteral("Färg:"), this);
    FontCol = new QLineEdit(this);
    FontCol->setReadOnly(true);
    FontCol->setText(QStringLiteral("Vald färg på typsnitt"));
    SSCommand1 = makeButton(QString(), this);
    SSCommand1->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    SSCommand1->setToolTip(QStringLiteral("Välj färg"));
    Label5->setBuddy(MallPos);
    Label1->setBuddy(Fontmall2);
    Label2->setBuddy(Fonts);
    Label3->setBuddy(FontSize2);

    // A white sunken panel; Label6 inside it is the preview whose face, size and colour
    // UpdateFonts and AdjustSize set.
    Picture1 = new QFrame(this);
    Picture1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Picture1->setAutoFillBackground(true);
    QPalette white = Picture1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Picture1->setPalette(white);
    Picture1->setMinimumHeight(56);
    Label6 = new QLabel(QStringLiteral("Test av valt typsnitt"), Picture1);
    auto *preview = new QHBoxLayout(Picture1);
    preview->addWidget(Label6, 0, Qt::AlignCenter);

    Command3 = makeButton(QStringLiteral("&Spara"), this);
    Command1 = makeButton(QStringLiteral("&Radera"), this);
    Command2 = makeButton(QStringLiteral("&Avsluta"), this);

    auto *grid = new QGridLayout;
    grid->addWidget(Label5, 0, 0);
    grid->addWidget(MallPos, 0, 1);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(Fontmall2, 1, 1, 1, 2);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(Fonts, 2, 1);
    grid->addWidget(Command4, 2, 2);
    grid->addWidget(Label3, 3, 0);
    grid->addWidget(FontSize2, 3, 1);
    grid->addWidget(Label4, 4, 0);
    grid->addWidget(FontCol, 4, 1);
    grid->addWidget(SSCommand1, 4, 2);
    grid->setColumnStretch(1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command3);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Rubrik);
    layout->addWidget(Label9);
    layout->addLayout(grid);
    layout->addWidget(Picture1);
    layout->addLayout(buttons);
    setMinimumWidth(460);

    // Shows the starting colour, SystemWindowText, as FontCol's text colour before any template is
    // loaded.
    setFontColor(m_color);

    // Index changes of MallPos load a slot; both index changes and typed text of FontSize2 resize
    // the preview.
    connect(MallPos, &QComboBox::currentIndexChanged, this, [this](int) { MallPos_Click(); });
    connect(FontSize2, &QComboBox::currentIndexChanged, this, [this](int) { FontSize2_Click(); });
    connect(FontSize2, &QComboBox::editTextChanged, this, [this](const QString &) { AdjustSize(); });
    connect(Command4, &QPushButton::clicked, this, &FontMallSetup::Command4_Click);
    connect(SSCommand1, &QPushButton::clicked, this, &FontMallSetup::SSCommand1_Click);
    connect(Command3, &QPushButton::clicked, this, &FontMallSetup::Command3_Click);
    connect(Command1, &QPushButton::clicked, this, &FontMallSetup::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FontMallSetup::Command2_Click);
}

// Repaints only FontCol's text colour; the preview takes the new m_color on the next UpdateFonts.
void FontMallSetup::setFontColor(int color)
{
    m_color = color;
    QPalette p = FontCol->palette();
    p.setColor(QPalette::Text, shownColor(color, this));
    FontCol->setPalette(p);
}

void FontMallSetup::Form_Load()
{
    // The sizes come first: selecting the first size after slot 0 was
    // loaded would replace the size that slot 0 holds.
    {
        const QSignalBlocker quiet(FontSize2);
        for (int n = 1; n <= 9; ++n)
            FontSize2->addItem(QStringLiteral("Storlek %1").arg(n));
        FontSize2->setCurrentIndex(0);
    }
    // Called by hand because the blocker swallowed the index change, so the preview starts at size
    // 1, which is 6 points.
    FontSize2_Click();
    {
        const QSignalBlocker quiet(MallPos);
        for (int n = 0; n <= 9; ++n)
            MallPos->addItem(QStringLiteral("Mall %1").arg(n));
        // The first addItem already selected index 0 silently; resetting to -1 while blocked and
        // then setting 0 unblocked makes exactly one index change, so slot 0 loads once through
        // MallPos_Click.
        MallPos->setCurrentIndex(-1);
    }
    MallPos->setCurrentIndex(0);
}

void FontMallSetup::MallPos_Click()
{
    // The boxes are filled first because UpdateFonts reads them.
    LoadPreFont();
    UpdateFonts();
}

void FontMallSetup::LoadPreFont()
{
    const int slot = MallPos->currentIndex();
    // An index of -1 means no slot is chosen, and nothing is loaded.
    if (slot < 0)
        return;
    const QString path = slotPath(slot);
    // A missing file and a failed read both take the empty-box branch.
    const std::optional<QStringList> lines = QFileInfo(path).isFile() ? TextCodec::readDataLines(path) : std::nullopt;
    if (!lines) {
        // No template in this slot (or none that can be read): empty boxes.
        Fontmall2->clear();
        Fonts->clear();
        FontSize2->setEditText(QString());
        FontCol->clear();
        return;
    }
    const FontTemplateFile::Loaded t = FontTemplateFile::read(*lines);
    // A key the file lacks leaves its box, and m_color, as they were before this slot was picked.
    if (t.name)
        Fontmall2->setText(*t.name);
    if (t.face)
        Fonts->setText(*t.face);
    if (t.size)
        FontSize2->setEditText(*t.size);
    if (t.color) {
        // The label text is put back because the empty branch clears FontCol.
        FontCol->setText(QStringLiteral("Vald färg på typsnitt"));
        setFontColor(*t.color);
    }
}

void FontMallSetup::AdjustSize()
{
    // Runs on every edit of the size text, so typing "Storlek 12" ends in '2' and gives 8 points.
    if (const std::optional<int> points = FontTemplateFile::previewPointSize(FontSize2->currentText())) {
        QFont f = Label6->font();
        f.setPointSize(*points);
        Label6->setFont(f);
    }
}

void FontMallSetup::UpdateFonts()
{
    // A cleared slot or a cancelled font dialog leaves a box empty and hides the preview.
    if (Fontmall2->text().isEmpty() || Fonts->text().isEmpty()) {
        Label6->hide();
        return;
    }
    Label6->show();
    QFont f = Label6->font();
    f.setFamily(Fonts->text());
    Label6->setFont(f);
    QPalette p = Label6->palette();
    p.setColor(QPalette::WindowText, shownColor(m_color, this));
    Label6->setPalette(p);
    AdjustSize();
}

void FontMallSetup::FontSize2_Click()
{
    AdjustSize();
}

void FontMallSetup::Command4_Click()
{
    // The font dialog runs its own event loop, and this dialog can be destroyed during it; the
    // guard stops any use of this dialog afterwards.
    QPointer<FontMallSetup> self(this);
    BusyCursor busy;
    const QString face = ShowFontDialog();
    if (!self)
        return;
    // A cancel gives an empty face, which clears Fonts and hides the preview.
    Fonts->setText(face);
    UpdateFonts();
}

void FontMallSetup::SSCommand1_Click()
{
    QPointer<FontMallSetup> self(this);
    Colorpalett::showModal();
    // The palette reports through state().ChosenColor; with NoColorChosen the template colour
    // stays as it was.
    if (!self || state().ChosenColor == NoColorChosen)
        return;
    // HexColorToLong turns the chosen hex text into the colour number kept in m_color.
    setFontColor(HexColorToLong(state().ChosenColor));
    FontCol->setText(QStringLiteral("Vald färg på typsnitt"));
    UpdateFonts();
}

void FontMallSetup::Command3_Click()
{
    const int slot = MallPos->currentIndex();
    if (slot < 0)
        return;
    const QString path = slotPath(slot);
    const QString name = Fontmall2->text();
    // The folder may be missing in an installation made by hand.
    QString why;
    bool written = QDir().mkpath(QFileInfo(path).absolutePath());
    if (!written) {
        why = QStringLiteral("mappen kunde inte skapas");
    } else {
        QString text;
        // Each line ends in CRLF, the last one included.
        for (const QString &l : FontTemplateFile::lines(name, Fonts->text(), FontSize2->currentText(), m_color))
            text += l + QStringLiteral("\r\n");
        // On failure, why is filled in for the error box below.
        written = writeFileAtomically(path, TextCodec::encodeText(text), &why);
    }
    if (!written) {
        msgBox(QStringLiteral("Fel vid sparande"),
               QStringLiteral("Mall ") + name + QStringLiteral(" kunde inte sparas i ") + path + QStringLiteral(": ")
                   + why,
               MsgIcon::Exclamation, MsgButtons::OK);
        return;
    }
    // The refill is no pick of the user's, and a first fill still to come happens.
    LoadFontTemplates();
    msgBox(QStringLiteral("Klart"), QStringLiteral("Mall ") + name + QStringLiteral(" sparad!"), MsgIcon::Information,
           MsgButtons::OK);
}

void FontMallSetup::Command1_Click()
{
    const QString name = Fontmall2->text();
    const int slot = MallPos->currentIndex();
    // Without a name nothing is offered for deletion, even when the slot has a file.
    if (name.isEmpty() || slot < 0)
        return;
    QPointer<FontMallSetup> self(this);
    // The default button is No; the guard covers the dialog going away while the message box runs.
    const int answer = msgBox(QStringLiteral("Radera mall"), QStringLiteral("Vill du radera Mall ") + name + QLatin1Char('?'),
                              MsgIcon::Information, MsgButtons::YesNo, Answer::No);
    if (!self || answer != Answer::Yes)
        return;
    const QString path = slotPath(slot);
    // A name typed into an empty slot has no file to delete.
    const bool gone = !QFileInfo::exists(path) || Services::trash().moveToTrash(path);
    // Records 0 when the file is gone or never existed, and 1 when moving it to the trash failed.
    state().DialogAnswer = gone ? 0 : 1;
    if (!gone)
        msgBox(QStringLiteral("Radera mall"),
               QStringLiteral("Mall ") + name + QStringLiteral(" kunde inte flyttas till papperskorgen: ") + path,
               MsgIcon::Exclamation, MsgButtons::OK);
    // The list is reloaded whether or not the file went; the dialog's boxes keep their contents.
    LoadFontTemplates();
}

void FontMallSetup::Command2_Click()
{
    // close ends the modal run; pending events are then processed before the handler returns.
    close();
    QCoreApplication::processEvents();
}

void registerFontTemplateCommands()
{
    // The command tool is ignored; each run shows the dialog modally.
    Dispatcher::registerCommand(QStringLiteral("Typsnittsmallar"), [](CommandTool *) { FontMallSetup::showModal(); });
}
