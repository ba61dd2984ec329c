/*
 * A dialog that edits one own button: its caption, its tooltip, the text it inserts into a
 * document, and its icon. EditEgetButton makes a fresh dialog and fills it from the button and
 * from the button's data file. It then runs the dialog modally, and on OK it writes caption,
 * tooltip and icon back to the button and saves the bar layout. Finally it writes the text
 * atomically into the data file. The text box is held to OwnButtons::MaxText characters by
 * keepTextWithinLimit, and the m_cutting flag keeps that check away from text the code sets
 * itself.
 */
#include "dialogs/EgenTextMassa.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

#include "commands/BarLayout.h"
#include "commands/OwnButtons.h"
#include "core/base/Dispatcher.h"
#include "core/base/AppState.h"
#include "platform/AppPaths.h"
#include "platform/CommandBar.h"
#include "documents/DocWriter.h"
#include "documents/Form1.h"
#include "platform/Prompts.h"
#include "platform/RichEdit.h"
#include "platform/SafeWrite.h"
#include "platform/Services.h"
#include "platform/TextCodec.h"

namespace {

// A framed 24×24 square that centres a 16×16 pixmap. It serves both the icon chosen for the button
// and the hidden default-icon sample.
QLabel *iconBox(QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setFixedSize(24, 24);
    l->setFrameShape(QFrame::StyledPanel);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

} // namespace

// A name relative to the icon lookup of CommandBar::resolvePicture, not a file path. Command4
// gives it back to a button being reset.
QString EgenTextMassa::defaultIconName()
{
    return QStringLiteral("ikoner/knappar/eget.png");
}

EgenTextMassa::EgenTextMassa()
{
    setWindowTitle(QStringLiteral("Inställning för egen knapp"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Label1 = new QLabel(QStringLiteral("Text på knapp (max 30 tkn):"), this);
    Knapptext = new QLineEdit(this);
    Knapptext->setMaxLength(30);
    Knapptext->setToolTip(QStringLiteral("Skriv in den text som skall visas i knappen..."));
    Label3 = new QLabel(QStringLiteral("Text i tipsrutan för knapp (max 100 tkn):"), this);
    ToolText = new QLineEdit(this);
    ToolText->setMaxLength(100);
    // Wide enough to show the longest tip the box takes.
    ToolText->setMinimumWidth(ToolText->fontMetrics().averageCharWidth() * 100);
    ToolText->setToolTip(QStringLiteral("Skriv in den text som skall visas då muspekaren rör vid knappen..."));
    Label2 = new QLabel(QStringLiteral("Text att infoga i dokument vid knapptryckning:"), this);
    Text1 = new QPlainTextEdit(this);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setToolTip(QStringLiteral("Skriv in den text som skall infogas i dokument när du klickar på knappen..."));
    Text1->setMinimumSize(420, 200);
    Label4 = new QLabel(QStringLiteral("Ny ikon:"), this);
    icoPicture = iconBox(this);
    // Disabled until setIcon runs. EditEgetButton applies an icon only when this box is enabled,
    // so a dialog closed with OK without picking an icon leaves the button's icon alone.
    icoPicture->setEnabled(false);
    Picture1 = iconBox(this);
    Picture1->setPixmap(CommandBar::resolvePicture(defaultIconName()).pixmap(16, 16));
    Picture1->hide();

    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    Command1->setToolTip(QStringLiteral("Spara ny konfiguration..."));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("&Klistra in"), this);
    Command2->setToolTip(QStringLiteral("Klistra in text från klippbordet..."));
    Command3 = new QPushButton(QStringLiteral("Byt ikon på knapp"), this);
    Command3->setToolTip(QStringLiteral("Byt ut aktuell ikon på knappen i menyn..."));
    Command4 = new QPushButton(QStringLiteral("Radera denna knapp"), this);
    Command4->setToolTip(QStringLiteral("Radera denna knapp från menyn..."));
    SSCommand1 = new QToolButton(this);
    SSCommand1->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    SSCommand1->setToolTip(QStringLiteral("Läs in text från annat dokument på hårddisk..."));

    auto *grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Knapptext, 1, 0);
    grid->addWidget(Label4, 0, 1);
    grid->addWidget(icoPicture, 1, 1);
    grid->addWidget(Label3, 2, 0, 1, 2);
    grid->addWidget(ToolText, 3, 0, 1, 2);
    auto *textHead = new QHBoxLayout;
    textHead->addWidget(Label2, 1);
    textHead->addWidget(SSCommand1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);
    buttons->addWidget(Command4);
    buttons->addStretch(1);
    auto *top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(textHead);
    top->addWidget(Text1, 1);
    top->addLayout(buttons);
    top->addWidget(Picture1);
    // Fixed to the size its layout asks for, so the dialog cannot be resized.
    setFixedSize(sizeHint());

    // contentsChange passes position, removed and added counts. Only insertions can push the text
    // over the limit, so the removed count is ignored.
    connect(Text1->document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { keepTextWithinLimit(position, added); });
    connect(Command1, &QPushButton::clicked, this, &EgenTextMassa::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &EgenTextMassa::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &EgenTextMassa::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &EgenTextMassa::Command4_Click);
    connect(SSCommand1, &QToolButton::clicked, this, &EgenTextMassa::SSCommand1_Click);
}

// The box takes no more than MaxText characters however the text comes in
// (typed, pasted with the keyboard, dropped): what goes over is dropped from
// the end of what came in. What the box already held is never touched, also
// when a stored text is longer than the limit.
void EgenTextMassa::keepTextWithinLimit(int position, int added)
{
    // m_cutting stops this from running again on its own removal. It also stops it for text set by
    // setBoxText and setStoredText. A change that only removes text is never cut.
    if (m_cutting || added <= 0)
        return;
    // characterCount counts the closing paragraph separator as well, hence the minus one.
    const int length = Text1->document()->characterCount() - 1;
    const int over = length - OwnButtons::MaxText;
    if (over <= 0)
        return;
    m_cutting = true;
    QTextCursor c(Text1->document());
    // Say the limit were 10. A box holding 8 characters gets 5 pasted at 8: length 13, over 3, so
    // 10..13 is removed and 2 pasted characters stay. A stored text of 12 with one character typed
    // at 3: length 13, over 3, end 4, and max(1, 3) = 3 removes only the typed one.
    const int end = std::min(position + added, length);
    c.setPosition(std::max(end - over, position));
    c.setPosition(end, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    m_cutting = false;
}

// Replaces the whole text, cut to MaxText after line breaks are normalized. It returns whether
// anything was cut so that the caller can warn. The flag keeps keepTextWithinLimit from acting on
// this insertion.
bool EgenTextMassa::setBoxText(const QString &text)
{
    const QString lf = TextCodec::normalizeLineBreaks(text);
    const bool cut = lf.size() > OwnButtons::MaxText;
    m_cutting = true;
    Text1->setPlainText(cut ? lf.left(OwnButtons::MaxText) : lf);
    m_cutting = false;
    return cut;
}

// Unlike setBoxText, this never cuts. A stored text longer than the limit is shown whole.
void EgenTextMassa::setStoredText(const QString &text)
{
    m_cutting = true;
    Text1->setPlainText(TextCodec::normalizeLineBreaks(text));
    m_cutting = false;
}

// Marks the icon to be applied on OK. The name is what EditEgetButton hands to
// OwnButtons::keptIconName.
void EgenTextMassa::setIcon(const QString &name)
{
    icoPicture->setEnabled(true);
    icoPicture->setPixmap(CommandBar::resolvePicture(name).pixmap(16, 16));
    m_iconName = name;
}

void EgenTextMassa::Command1_Click()
{
    accept();
    // Pending events are handled before Services::modal().exec returns to EditEgetButton.
    QCoreApplication::processEvents();
}

void EgenTextMassa::Command2_Click()
{
    const QString text = QApplication::clipboard()->text();
    // With an empty clipboard the box keeps its text. Otherwise the clipboard text replaces the
    // whole box, not just the text at the caret.
    if (text.isEmpty()) {
        msgBox(QStringLiteral("Viktigt"), QStringLiteral("Det finns ingen urklippt text i klippbordet..."),
               MsgIcon::Information);
        return;
    }
    if (setBoxText(text))
        msgBox(QStringLiteral("Varning"),
               QStringLiteral("Texten i klippbordet är större än de maximalt tillåtna %1 tecknen, texten klipps "
                              "därför av i slutet...")
                   .arg(OwnButtons::MaxText),
               MsgIcon::Exclamation, MsgButtons::OK, 0, true);
}

void EgenTextMassa::Command3_Click()
{
    // Linux file managers show bitmaps as they are: there is nothing to offer
    // about picture display here.
    AppState &st = state();
    // Cleared first, so that a cancelled picker leaves it empty and the method returns.
    st.ChosenPath.clear();
    FileDialogRequest request;
    request.title = QStringLiteral("Välj ikon:");
    request.filter = QStringLiteral("*.bmp");
    request.startDir = AppPaths::path(QStringLiteral("ikoner"));
    st.ChosenPath = Services::fileDialogs().openFile(request).value_or(QString());
    // The path must contain ".bmp" somewhere, in any letter case.
    if (st.ChosenPath.isEmpty() || !st.ChosenPath.toLower().contains(QLatin1String(".bmp")))
        return;
    const QString name = OwnButtons::pictureName(st.ChosenPath);
    // Both the lookup by the button's picture name and loading the file itself must succeed.
    // Otherwise the user is told and the icon is unchanged.
    if (CommandBar::resolvePicture(name).isNull() || QPixmap(st.ChosenPath).isNull()) {
        msgBox(QStringLiteral("Byt ikon på knapp"),
               QStringLiteral("Bilden ") + st.ChosenPath + QStringLiteral(" kunde inte läsas, välj en annan ikon..."),
               MsgIcon::Exclamation);
        return;
    }
    setIcon(name);
}

// Resets the dialog to a new button's settings. Setting the default icon also enables icoPicture,
// so OK writes that icon to the button. Nothing reaches the button or its file before OK.
void EgenTextMassa::Command4_Click()
{
    setIcon(defaultIconName());
    Knapptext->setText(OwnButtons::resetCaption(windowTitle()));
    ToolText->setText(OwnButtons::deliveredToolTip());
    ToolText->home(false);
    Text1->clear();
}

void EgenTextMassa::SSCommand1_Click()
{
    AppState &st = state();
    st.ChosenPath = ShowOpenTextDialog(QStringLiteral("Läs in text:"));
    // A cancelled choice, or a path that is not a file, leaves the box as it was.
    if (st.ChosenPath.isEmpty() || !QFileInfo(st.ChosenPath).isFile())
        return;
    const std::optional<QString> text = TextCodec::readDataFile(st.ChosenPath);
    if (!text) {
        msgBox(QStringLiteral("Läs in text"),
               QStringLiteral("Filen ") + st.ChosenPath + QStringLiteral(" kunde inte läsas..."), MsgIcon::Exclamation);
        return;
    }
    st.ChosenPath = *text;
    if (setBoxText(*text))
        msgBox(QStringLiteral("Varning"),
               QStringLiteral("Filen du har valt att använda med den egna knappen är större än de maximalt tillåtna 30 "
                              "Kb, filen klipps därför av i slutet..."),
               MsgIcon::Exclamation, MsgButtons::OK, 0, true);
}

// For toolName "InstEget1", name is "Eget1" and number is "1". The number goes into the stored
// tooltip and the name selects the button and its data file.
void EditEgetButton(const QString &toolName, const QString &caption)
{
    AppState &st = state();
    st.ChosenPath.clear();
    const QString name = toolName.mid(4);
    const QString number = name.mid(4);
    const QString path = OwnButtons::dataFile(name);

    // Unloaded first so each edit starts from a new dialog. A read-only box or disabled buttons
    // from an earlier edit do not carry over.
    EgenTextMassa::unload();
    EgenTextMassa *dlg = EgenTextMassa::instance();
    dlg->setWindowTitle(caption);
    // Without a button only the text file is edited. The caption and tooltip fields are then left
    // empty and never read.
    CommandTool *button = OwnButtons::findButton(name);
    if (button) {
        dlg->Knapptext->setText(button->caption());
        dlg->ToolText->setText(OwnButtons::shownToolTip(button->toolTip()));
        // A text longer than the box is read from its start.
        dlg->Knapptext->home(false);
        dlg->ToolText->home(false);
    }
    // A stored text that cannot be read is never replaced by the empty box:
    // the user is told why, and OK then keeps the file as it is.
    bool keepFile = false;
    // Without a data file the text box starts empty, and OK creates the file.
    if (QFileInfo::exists(path)) {
        QString why;
        if (const std::optional<QString> text = OwnButtons::storedText(path, &why)) {
            dlg->setStoredText(OwnButtons::textForBox(*text));
        } else {
            keepFile = true;
            dlg->Text1->setReadOnly(true);
            dlg->Command2->setEnabled(false);
            dlg->SSCommand1->setEnabled(false);
            msgBox(QStringLiteral("Egen knapp"),
                   QStringLiteral("Filen ") + path + QLatin1Char(' ') + why +
                       QStringLiteral(" Knappens text kan därför inte visas, och OK sparar ingen ny text i filen. "
                                      "Rätta eller ta bort filen för att ge knappen en ny text."),
                   MsgIcon::Exclamation);
        }
    }

    // The dialog may be destroyed while exec runs. The QPointer is then null and nothing is read
    // from the dialog.
    QPointer<EgenTextMassa> guard(dlg);
    const int result = Services::modal().exec(dlg);
    if (!guard || result != QDialog::Accepted) {
        // Closed without OK: the button and its file stay as they were.
        EgenTextMassa::unload();
        return;
    }

    if (button) {
        button->setCaption(dlg->Knapptext->text());
        button->setToolTip(OwnButtons::storedToolTip(dlg->ToolText->text(), number));
        // An icon is applied only when one was chosen or reset in this dialog. If keptIconName
        // fails to copy it into the icon folder, the button keeps its old icon.
        if (dlg->icoPicture->isEnabled() && !dlg->iconName().isEmpty()) {
            QString why;
            if (const std::optional<QString> icon = OwnButtons::keptIconName(dlg->iconName(), &why))
                CommandBar::setPictureByName(button, *icon);
            else
                msgBox(QStringLiteral("Egen knapp"),
                       QStringLiteral("Ikonen ") + dlg->iconName() + QStringLiteral(" kunde inte kopieras till ") +
                           AppPaths::path(QStringLiteral("ikoner")) + QStringLiteral(": ") + why +
                           QStringLiteral(". Knappen behåller sin ikon."),
                       MsgIcon::Exclamation);
        }
        // Only a button on a bar is redrawn and has its layout saved.
        if (CommandBar *bar = button->bar()) {
            bar->refresh();
            // Caption, tooltip and icon live in the bar's layout: written now,
            // so that they are not lost when the program ends without its usual exit.
            QString why;
            if (!BarLayout::save(&why))
                msgBox(QStringLiteral("Egen knapp"),
                       QStringLiteral("Knappens text, tipsruta och ikon kunde inte sparas i menyfilen ") +
                           BarLayout::path() + QStringLiteral(": ") + why,
                       MsgIcon::Exclamation);
        }
    }

    QString why;
    // The folder of the data file is made first, so that the atomic write has a place to go.
    QDir().mkpath(QFileInfo(path).path());
    if (!keepFile && !writeFileAtomically(path, OwnButtons::fileBytes(dlg->Text1->toPlainText()), &why))
        msgBox(QStringLiteral("Egen knapp"),
               QStringLiteral("Texten för knappen kunde inte sparas i ") + path + QStringLiteral(": ") + why,
               MsgIcon::Exclamation);

    // The dialog is unloaded and events are handled before the focus returns to the active editor.
    EgenTextMassa::unload();
    QCoreApplication::processEvents();
    focusActiveEditor();
}

void registerOwnButtonSettingsCommands()
{
    // Registers InstEget1 through InstEget<Count>, each lambda capturing its own command name. A
    // null tool gives an empty caption, and that becomes the dialog's title.
    for (int n = 1; n <= OwnButtons::Count; ++n) {
        const QString settings = QStringLiteral("InstEget") + QString::number(n);
        Dispatcher::registerCommand(settings, [settings](CommandTool *tool) {
            EditEgetButton(settings, tool ? tool->caption() : QString());
        });
    }
}
