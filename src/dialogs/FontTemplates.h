#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/DefaultWindow.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The files of the ten font templates ("konfigdata/prefont0.dat" to
// "prefont9.dat"): four lines "Template:" name, "Font:" face, "Size:" size
// text and "Color:" colour number. The command bar reads them too (its
// template combo and the template insert), by the columns these lines fix.
namespace FontTemplateFile {

// The colour box's colour until a colour is chosen: the system's window-text
// colour, a reference rather than a colour number.
constexpr int SystemWindowText = int(0x80000008u);

// The number as the colour line carries it: a blank before a number that is
// not negative, the minus sign before one that is.
QString colorText(int color);
QStringList lines(const QString &name, const QString &face, const QString &size, int color);

// What a template file sets in the dialog; a key the file lacks sets nothing.
// Each line is tested for every key, wherever it stands in the line.
struct Loaded {
    std::optional<QString> name, face, size;
    std::optional<int> color;
};
Loaded read(const QStringList &lines);

// A number as the classic Val reads it: leading blanks skipped, an optional
// sign, digits with at most one decimal point, the rest ignored; no digit at
// all gives 0. Nothing when the value does not fit 32 bits.
std::optional<int> leadingNumber(const QString &text);

// The preview's point size for a size text: its last character 1 to 9 gives
// 6, 8, ... 22 points; anything else leaves the size as it was.
std::optional<int> previewPointSize(const QString &sizeText);

} // namespace FontTemplateFile

// The font dialog of the main window, reduced to a face: the chosen family,
// or the empty text when the user cancels. Used by the template dialogs.
QString ShowFontDialog();

// "Inställningar av typsnittsmallar": makes, shows, saves and deletes the ten
// font templates that the command bar's template combo lists and inserts.
// Shown modally by the tool "Typsnittsmallar"; every opening starts afresh
// at slot 0.
class FontMallSetup : public DefaultDialog<FontMallSetup> {
    Q_OBJECT
    friend class DefaultInstance<FontMallSetup>;

public:
    static void showModal();
    // The file of a slot.
    static QString slotPath(int slot);

    QLabel *Rubrik = nullptr;
    QLabel *Label9 = nullptr;
    QLabel *Label5 = nullptr;
    QComboBox *MallPos = nullptr;      // the ten slots; pick-only
    QLabel *Label1 = nullptr;
    QLineEdit *Fontmall2 = nullptr;    // template name
    QLabel *Label2 = nullptr;
    QLineEdit *Fonts = nullptr;        // face
    QPushButton *Command4 = nullptr;   // font dialog
    QLabel *Label3 = nullptr;
    QComboBox *FontSize2 = nullptr;    // size, typed text allowed
    QLabel *Label4 = nullptr;
    QLineEdit *FontCol = nullptr;      // its text colour is the template colour
    QPushButton *SSCommand1 = nullptr; // colour picker
    QFrame *Picture1 = nullptr;
    QLabel *Label6 = nullptr;          // the preview
    QPushButton *Command3 = nullptr;   // "&Spara"
    QPushButton *Command1 = nullptr;   // "&Radera"
    QPushButton *Command2 = nullptr;   // "&Avsluta"

    // The template colour as a colour number (SystemWindowText until chosen).
    int fontColor() const { return m_color; }
    void setFontColor(int color);

    void AdjustSize();
    void LoadPreFont();
    void UpdateFonts();

    void Form_Load();
    void MallPos_Click();
    void FontSize2_Click();
    void Command4_Click();
    void SSCommand1_Click();
    void Command3_Click();
    void Command1_Click();
    void Command2_Click();

private:
    FontMallSetup();
    int m_color = FontTemplateFile::SystemWindowText;
};

// The tool "Typsnittsmallar".
void registerFontTemplateCommands();
