#pragma once
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <array>
#include <optional>

#include "platform/DefaultWindow.h"

class Form1;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Reading the colour attributes of a page's BODY start tag. Pure text work,
// so it can be checked without any window.
namespace BodyColors {

enum class Attribute { BgColor, Text, Link, ALink, VLink };

struct Value {
    Attribute attribute;
    QString taken;   // the characters the number was made of
    int number;      // colour number, red in the low byte
};

// The first line whose upper-cased text begins with "<BODY " (a blank after
// the name), without its line break; nothing when no line does.
std::optional<QString> findBodyLine(const QString &text);
// The colour attributes of one line, in the order they stand. Every blank
// separated token counts, the tag name and text after ">" included.
QList<Value> readLine(const QString &line);
// The title of the message about an unusable value of the attribute.
QString messageTitle(Attribute attribute);
// A number a sample can show: 0 to hex FFFFFF.
bool isValidColor(int number);
struct TextSpan {
    int start;
    int length;
    bool operator==(const TextSpan &) const = default;
};
// The first "<BODY BGCOLOR=" tag of text (any case), from its "<" to the ">"
// that closes it: a ">" inside a quoted value does not. Text before or after
// it on its line is not part of it; a tag alone on its line takes its line
// break along. A tag left unclosed ends with its line.
std::optional<TextSpan> oldBodyTag(const QString &text);

} // namespace BodyColors

// "Färger i hemsida": the five colours of a page (background, text, link,
// active link, visited link) shown in a sample, kept as named sets in the
// settings section "Colors", and written as one BODY start tag into the
// active document. While shown it follows the active document's colours.
// One default instance: made (and loaded) when it is first
// shown or when ReadBodyColors first touches its samples, forgotten when it
// closes.
class Colorboxen : public DefaultDialog<Colorboxen> {
    Q_OBJECT
    friend class DefaultInstance<Colorboxen>;

public:
    static constexpr int SavedSetCapacity = 51;

    // The tool "Grundfärgsättning": shown without blocking.
    static void showModeless();
    // A new page asking for colours: shown modally; the BODY line goes at the caret.
    static void showModal();
    // Shown by showModal for a new page, until it returns.
    bool isNewPageMode() const { return m_newPage; }

    // The samples.
    QFrame *ColorNum = nullptr;       // background
    QLabel *TxtColor = nullptr;       // text
    QLabel *LinkColor = nullptr;      // link
    QLabel *AlinkColor = nullptr;     // active link
    QLabel *VlinkColor = nullptr;     // visited link
    QLabel *Label1 = nullptr;

    // The pickers. ALinkCol sets the visited link, VlinkCol the active link,
    // as their captions say.
    QPushButton *BgFärg = nullptr;
    QPushButton *TxtFärg = nullptr;
    QPushButton *LinkFärg = nullptr;
    QPushButton *ALinkCol = nullptr;
    QPushButton *VlinkCol = nullptr;

    // Stored sets.
    QGroupBox *Frame2 = nullptr;
    QComboBox *Combo1 = nullptr;
    QLabel *Label3 = nullptr;
    QPushButton *Command2 = nullptr;  // "Visa"
    QPushButton *Command3 = nullptr;  // "Radera"

    // Saving the current colours.
    QGroupBox *Frame1 = nullptr;
    QLineEdit *Text1 = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *Command1 = nullptr;  // "Spara"

    QPushButton *Command3D3 = nullptr;  // "&Infoga färger"
    QPushButton *Command3D1 = nullptr;  // "&Avbryt"

    // The stored value of the set listed at each position of Combo1.
    std::array<QString, SavedSetCapacity> SavedSetValues;

    // Lists the stored sets again and selects the first one.
    void GetSavedColors();

    void Form_Load();
    void Combo1_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command3D3_Click();
    void Command3D1_Click();
    void BgFärg_Click();
    void TxtFärg_Click();
    void LinkFärg_Click();
    void ALinkCol_Click();
    void VlinkCol_Click();

    // Sample colours as colour numbers. A number that is not a colour
    // (see BodyColors::isValidColor) is refused: false, the sample keeps its colour.
    static int backColor(const QWidget *sample);
    static int foreColor(const QWidget *sample);
    static bool setBackColor(QWidget *sample, int number);
    static bool setForeColor(QWidget *sample, int number);

    // Every sample in a new page's colours (PageText::DefaultColors): where
    // a page names no colour of its own, that is what a browser shows.
    void setDefaults();
    // Puts read values into the samples, each label taking the current
    // background as well; an unusable value is reported and skipped.
    void applyBodyColors(const QList<BodyColors::Value> &values);

private:
    Colorboxen();
    friend void ReadBodyColors();
    QLabel *labelFor(BodyColors::Attribute attribute) const;
    // Shows the picker; the chosen colour number, or nothing.
    static std::optional<int> pickColor();
    void setBackground(int number);
    // Gives the labels the background of ColorNum.
    void spreadBackground(QLabel *label);
    bool m_newPage = false;
};

// Reads the colours of the active document's first BODY line into the page
// colours dialog, made hidden when it does not exist yet. Every call starts
// from a new page's colours, which stay where the page names none (also
// without an active document).
void ReadBodyColors();

// The command "Grundfärgsättning".
void registerColorboxenCommands();
