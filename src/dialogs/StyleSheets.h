#pragma once
#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/DefaultWindow.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// One set of text-layout values and its stored form: a key of the settings
// section "StyleSheets" whose value is 17 fields joined by ",".
namespace StyleTemplates {

inline const QString Section = QStringLiteral("StyleSheets");
constexpr int White = 16777215;
constexpr int Black = 0;

struct Values {
    QString face, weight, style;
    QString size, sizeUnit;
    QString lineHeight, lineHeightUnit;
    QString decoration, alignment;
    QString indent, indentUnit;
    QString marginLeft, marginLeftUnit;
    QString marginRight, marginRightUnit;
    // Colour numbers, red in the low byte; nothing when the template sets none.
    std::optional<int> background;
    std::optional<int> text;
    bool operator==(const Values &) const = default;
};

// What a fresh dialog shows: nothing chosen but the "pt" units, which alone
// set nothing.
Values defaults();
// A field as it is written between the commas: a comma in it as "\,", and
// a "\" as "\\" where it stands before a comma, a "\" or the field's end.
// A field without a comma is written as it stands unless it holds such a
// pair, so what was saved before reads as it did.
QString escapeField(const QString &field);
// Takes the first field off rest, its escapes read, up to the first comma
// that is no "\,"; rest keeps what follows that comma. False when no such
// comma was left: the field is then the whole rest, and rest empty.
bool takeField(QString &rest, QString &field);

// The stored value: fields 1 to 15 as they stand, then the background and the
// text colour as decimal numbers, an empty field for no colour; each field
// escaped (escapeField), so a font list "Georgia, Times" stays one field.
QString valueText(const Values &v);
// Reads a stored value. Missing text fields are empty; a colour field that
// is empty is no colour; one that is missing, not a number, the marker 64
// or no colour at all gives white, as such values always read.
Values parse(const QString &value);

// The lines of an export file: the name (escaped) "," the value, in the given order.
QStringList exportLines(const QList<QPair<QString, QString>> &templates);
// A line of an import file as name and value (split at its first comma that
// is no "\,"); nothing for an empty line, a line without a comma or one with
// no name.
std::optional<QPair<QString, QString>> importLine(const QString &line);

} // namespace StyleTemplates

// "Layout-mallar / Cascading Style Sheet (Internet Explorer)": edits one set
// of layout values, keeps named sets in the settings, exports them to and
// imports them from ".sts" files, and hands its values to the insertion
// choice (StyleInsert). Modeless, one default instance.
class StyleSheet : public DefaultDialog<StyleSheet> {
    Q_OBJECT
    friend class DefaultInstance<StyleSheet>;

public:
    // The tool "CSS" (and the document window): export and import hidden.
    static void showInsertMode();
    // The tool "SkapaCSS": the insert button hidden, the editing caption.
    static void showEditMode();

    // The values of the controls.
    StyleTemplates::Values values() const;
    void setValues(const StyleTemplates::Values &v);

    // Whether the measure fields (Storlek, Inledande, Indrag, Vä-marginal,
    // Hö-marginal) each hold a number (StyleCss::number) or nothing. The
    // first that holds something else is told, saying why, and gets the
    // focus with its text selected: then nothing may be saved or written.
    bool checkNumbers();

    // Colour samples: the sample's background is the colour; nothing when
    // the template sets no colour (the sample then says "ingen").
    std::optional<int> textColor() const { return m_textColor; }
    std::optional<int> backgroundColor() const { return m_backgroundColor; }
    void setTextColor(std::optional<int> color);
    void setBackgroundColor(std::optional<int> color);

    // The stored value of the template at each position of Combo1.
    QStringList SavedStyles;

    // Shows the file dialog for a ".sts" file; the path, or empty on Cancel.
    static QString FileHandle(const QString &title, bool save);
    void GetSavedStyles();
    static void AddPkt(QComboBox *list);

    void Form_Load();
    void Combo1_Click();
    void Command1_Click();
    void Command3_Click();
    void Command2_Click();
    void Command9_Click();
    void Command7_Click();
    void Command8_Click();
    void SSCommand1_Click();
    void Command10_Click();
    void Command11_Click();
    void Command6_Click();
    void Command5_Click();
    void Command4_Click();
    void Command21_Click();
    void Image1_Click();

    QGroupBox *Frame2 = nullptr;
    QLineEdit *Text3 = nullptr;       // face
    QPushButton *Command7 = nullptr;
    QComboBox *Combo3 = nullptr;      // weight
    QComboBox *Combo2 = nullptr;      // style
    QLineEdit *Text4 = nullptr;       // size
    QComboBox *Combo5 = nullptr;
    QLineEdit *Text5 = nullptr;       // line height
    QComboBox *Combo7 = nullptr;
    QComboBox *Combo8 = nullptr;      // decoration
    QComboBox *Combo9 = nullptr;      // alignment
    QLineEdit *Text6 = nullptr;       // indent
    QComboBox *Combo11 = nullptr;
    QLineEdit *Text7 = nullptr;       // left margin
    QComboBox *Combo13 = nullptr;
    QLineEdit *Text8 = nullptr;       // right margin
    QComboBox *Combo15 = nullptr;
    QLineEdit *Text1 = nullptr;       // text colour sample
    QPushButton *Command8 = nullptr;
    QLineEdit *Text2 = nullptr;       // background colour sample
    QPushButton *SSCommand1 = nullptr;
    QPushButton *Command10 = nullptr; // no text colour
    QPushButton *Command11 = nullptr; // no background colour

    QGroupBox *Frame1 = nullptr;
    QComboBox *Combo1 = nullptr;      // template names
    QPushButton *Command1 = nullptr;  // "Spara"
    QPushButton *Command3 = nullptr;  // "Radera"

    QPushButton *Command6 = nullptr;  // "&Infoga"
    QPushButton *Command5 = nullptr;  // "&Rensa"
    QPushButton *Command4 = nullptr;  // "&Stäng"
    QPushButton *Command2 = nullptr;  // "&Exportera"
    QPushButton *Command9 = nullptr;  // "I&mportera"
    QPushButton *Command21 = nullptr; // help
    QPushButton *Image1 = nullptr;    // the browser note

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    StyleSheet();
    static void showModeless(StyleSheet *w);
    std::optional<int> m_textColor;
    std::optional<int> m_backgroundColor;
};

// The tool "CSS": the template dialog for inserting.
void ShowStyleSheetInsert();

// The tools "CSS" and "SkapaCSS".
void registerStyleSheetCommands();
