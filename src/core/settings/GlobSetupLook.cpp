// The colour page and the command bar's look page.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/base/AppState.h"
#include "core/pickers/FolderBrowser.h"
#include "core/settings/GlobSetup.h"
#include "core/base/Helpers.h"
#include "core/pickers/Pickers.h"
#include "platform/CommandBar.h"
#include "platform/Services.h"

namespace {
// Same section name as the apply handlers use.
const QString Def = QStringLiteral("Default");
}

// ---------------------------------------------------------------------------
// Colours

void GlobSetup::pickSwatchColor(ColorSwatch *swatch)
{
    // Blocks until the palette closes. The choice comes back through the shared state rather than
    // a return value, and NoColorChosen leaves the swatch as it was.
    Colorpalett::showModal();
    if (state().ChosenColor != NoColorChosen) {
        swatch->setBackColor(HexColorToLong(state().ChosenColor));
        // Swatches are not among the controls trackChanges connects, so the page is marked here.
        markChanged(swatch);
    }
}

void GlobSetup::CodeColor_Click()
{
    pickSwatchColor(ColorTagg);
}

void GlobSetup::CommentColor_Click()
{
    pickSwatchColor(ColorRem);
}

void GlobSetup::Command29_Click()
{
    pickSwatchColor(ColorImg);
}

void GlobSetup::Command30_Click()
{
    pickSwatchColor(ColorLink);
}

void GlobSetup::Command32_Click()
{
    pickSwatchColor(ColorText);
}

void GlobSetup::Command17_Click()
{
    pickSwatchColor(EditBackCol);
}

void GlobSetup::Command1_Click()
{
    // A preset only sets the swatches; nothing is stored until the colour page is applied.
    ColorImg->setBackColor(8388736);
    ColorLink->setBackColor(8388608);
    ColorTagg->setBackColor(32768);
    ColorRem->setBackColor(255);
    EditBackCol->setBackColor(16777215);
    ColorText->setBackColor(4210752);
    // One call is enough: every swatch sits on page 14, so marking through any of them marks that
    // page.
    markChanged(ColorText);
}

void GlobSetup::Command8_Click()
{
    // Unlike Command1_Click, this preset leaves the editor background swatch unchanged.
    ColorImg->setBackColor(8388736);
    ColorLink->setBackColor(8421376);
    ColorTagg->setBackColor(12582912);
    ColorRem->setBackColor(192);
    ColorText->setBackColor(0);
    markChanged(ColorText);
}

void GlobSetup::Command21_Click()
{
    applyColourPage();
}

bool GlobSetup::applyColourPage()
{
    // Colour coding reads the limit as a number: only a positive whole number is stored.
    const std::optional<int> limit = positiveWholeNumber(MaxKb->currentText());
    // The test comes before any write, so a refused limit stores none of the colours either.
    if (!limit) {
        msgBox(QStringLiteral("Ogiltig storlek"),
               QStringLiteral("Maximal storlek att färgsätta måste vara ett positivt heltal, till exempel 50000. "
                              "Försök igen..."),
               MsgIcon::Exclamation);
        MaxKb->setFocus();
        return false;
    }
    SettingsStore &s = Services::settings();
    s.set(Def, QStringLiteral("UseColorTaggs"), UseColorTaggs->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // Colours are stored as the decimal text of backColor().
    s.set(Def, QStringLiteral("ColorImg"), QString::number(ColorImg->backColor()));
    s.set(Def, QStringLiteral("ColorLink"), QString::number(ColorLink->backColor()));
    s.set(Def, QStringLiteral("ColorTagg"), QString::number(ColorTagg->backColor()));
    s.set(Def, QStringLiteral("ColorRem"), QString::number(ColorRem->backColor()));
    s.set(Def, QStringLiteral("EditorBackColor"), QString::number(EditBackCol->backColor()));
    s.set(Def, QStringLiteral("ColorText"), QString::number(ColorText->backColor()));
    // The parsed number is written, not the raw text from the combo box.
    s.set(Def, QStringLiteral("MaxKbColorText"), QString::number(*limit));
    m_changed.remove(14);
    return true;
}

// ---------------------------------------------------------------------------
// The command bar's look

void GlobSetup::setTabToolsLook(int displayStyle, int captionPosition)
{
    // Changes the tools in every child band of the Flik-meny band; with no bar or no such band,
    // nothing happens. A 0 for either argument leaves that property on each tool as it is.
    CommandBar *b = bar();
    CommandBand *tabs = b ? b->band(QStringLiteral("Flik-meny")) : nullptr;
    if (!tabs)
        return;
    for (CommandBand *child : tabs->childBands()) {
        for (CommandTool *tool : child->tools()) {
            if (captionPosition)
                tool->setCaptionPosition(captionPosition);
            if (displayStyle)
                tool->setDisplayStyle(displayStyle);
        }
    }
}

void GlobSetup::Command34_Click()
{
    // These look buttons act on the live bar at once and store nothing; refresh redraws the bar.
    // This one sets both style and caption position. The position group is disabled here and by
    // Command7_Click, and enabled by Command24_Click and Command13_Click.
    setTabToolsLook(3, 4);
    PosBox->setEnabled(false);
    if (CommandBar *b = bar())
        b->refresh();
}

void GlobSetup::Command24_Click()
{
    setTabToolsLook(3, 0);
    PosBox->setEnabled(true);
    if (CommandBar *b = bar())
        b->refresh();
}

void GlobSetup::Command13_Click()
{
    setTabToolsLook(1, 0);
    PosBox->setEnabled(true);
    if (CommandBar *b = bar())
        b->refresh();
}

void GlobSetup::Command7_Click()
{
    setTabToolsLook(2, 0);
    PosBox->setEnabled(false);
    if (CommandBar *b = bar())
        b->refresh();
}

void GlobSetup::Command3_Click()
{
    // The four caption-position buttons pass style 0, so only the caption position changes.
    setTabToolsLook(0, 2);
    if (CommandBar *b = bar())
        b->refresh();
}

void GlobSetup::Command35_Click()
{
    setTabToolsLook(0, 1);
    if (CommandBar *b = bar())
        b->refresh();
}

void GlobSetup::Command36_Click()
{
    setTabToolsLook(0, 3);
    if (CommandBar *b = bar())
        b->refresh();
}

void GlobSetup::Command37_Click()
{
    setTabToolsLook(0, 4);
    if (CommandBar *b = bar())
        b->refresh();
}

void GlobSetup::setTabPosition(int position)
{
    CommandBar *b = bar();
    if (!b)
        return;
    if (CommandBand *tabs = b->band(QStringLiteral("Flik-meny")))
        tabs->setTabPosition(position);
    // The bar is refreshed even when the Flik-meny band is missing.
    b->refresh();
}

void GlobSetup::Command47_Click()
{
    setTabPosition(1);
}

void GlobSetup::Command48_Click()
{
    setTabPosition(2);
}

void GlobSetup::Command31_Click()
{
    if (CommandBar *b = bar()) {
        // An empty name removes the background picture.
        b->setBackgroundPicture(QString());
        b->refresh();
    }
}

void GlobSetup::Command38_Click()
{
    const QString name = File1->selectedFile();
    // With no file selected there is nothing to do.
    if (name.isEmpty())
        return;
    const float colors = GetScreenColors();
    // The picture is used only when the screen reports more than 256 colours; otherwise the user
    // is offered the display settings instead.
    if (colors > 256) {
        if (CommandBar *b = bar()) {
            b->setBackgroundPicture(File1->folder() + QLatin1Char('/') + name);
            b->refresh();
        }
        return;
    }
    // The answer is kept in the shared state's DialogAnswer as well as tested below.
    state().DialogAnswer =
        msgBox(QStringLiteral("Ogiltig färgupplösning"),
               QStringLiteral("För att kunna använda en bakgrundsbild i menyerna, måste du använda en färgpalett som "
                              "innehåller fler än de ") +
                   QString::number(double(colors)) +
                   QStringLiteral(" färger som ditt grafik-kort nu har konfigurerats med. Vill du ändra på "
                                  "färgpaletten för ditt grafik-kort?"),
               MsgIcon::Question, MsgButtons::YesNo, 0, true);
    if (state().DialogAnswer != Answer::Yes)
        return;
    if (!DesktopSettings::find(DesktopSettings::Display)) {
        startDesktopSettings(DesktopSettings::Display);   // says that no settings program is there
        return;
    }
    // The instructions come first, and then the display panel opens.
    msgBox(QStringLiteral("Gör så här..."),
           QStringLiteral("Snart öppnas ett nytt fönster där du kan ändra på inställningen för färgpaletten. Välj "
                          "menyfliken 'Inställningar' och öka värdet i fältet 'Färgpalett' till (High Color - 16 "
                          "bitar)..."),
           MsgIcon::Information, MsgButtons::OK, 0, true);
    startDesktopSettings(DesktopSettings::Display);
}
