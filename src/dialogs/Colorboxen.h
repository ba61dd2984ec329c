#pragma once
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <array>
#include <optional>

#include "documents/HtmlTokenizer.h"
#include "platform/DefaultWindow.h"

class Form1;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The colours of a page's BODY start tag, read as a browser reads them, and
// the changes that give that tag other colours. Pure text work, so it can be
// checked without any window.
namespace BodyColors {

// In the order a new BODY tag names them: BGCOLOR TEXT LINK VLINK ALINK.
enum class Attribute { BgColor, Text, Link, VLink, ALink };
inline constexpr Attribute Attributes[] = {Attribute::BgColor, Attribute::Text, Attribute::Link, Attribute::VLink,
                                           Attribute::ALink};
inline constexpr int AttributeCount = 5;
inline int indexOf(Attribute a) { return int(a); }
// The attribute's name as a new tag writes it: "BGCOLOR", "TEXT", ...
QString attributeName(Attribute attribute);

// What the page names for one colour.
struct Value {
    Attribute attribute;
    QString written;              // the value as a browser reads it (its character references decoded)
    std::optional<int> number;    // colour number, red in the low byte; nothing when it reads as no colour
    bool operator==(const Value &) const = default;
};

// The BODY start tag a browser takes for the page's: the first one outside
// comments, scripts and the like, with its ">"; nothing when there is none.
std::optional<HtmlToken> findBodyTag(QStringView text);
// The colour attributes the tag names, in the order of Attributes; where
// one is named twice the first counts, as in a browser.
QList<Value> readTag(QStringView text, const HtmlToken &body);
// Both: the colours of the page's BODY tag; empty without one.
QList<Value> readPage(QStringView text);

// The title of the message about an unusable value of the attribute.
QString messageTitle(Attribute attribute);
// A number a sample can show: 0 to hex FFFFFF.
bool isValidColor(int number);

// One change of the text: length characters from start become text.
struct TextEdit {
    int start;
    int length;
    QString text;
    bool operator==(const TextEdit &) const = default;
};
// The changes that give the BODY tag these colours and change nothing else:
// a value the tag names is replaced where it stands (inside its quotes, the
// name as written), an attribute it lacks is added after the last one, in
// the letter case of the tag's name. Every other attribute stays as
// written. In text order, not overlapping; made from the last, each leaves
// the places of those before it as they were.
QList<TextEdit> colorEdits(QStringView text, const HtmlToken &body, const QList<QPair<Attribute, int>> &colors);
// A new BODY start tag naming these colours and no others, in upper case:
// «<BODY BGCOLOR=#FFFFCC>» for a background alone.
QString newBodyTag(const QList<QPair<Attribute, int>> &colors);

// How a browser starts the body of a page, read from its beginning.
struct PageStart {
    // A FRAMESET takes the body's place: the page shows only its frames'
    // pages, and colours of its own would show nowhere.
    bool frameset = false;
    // Where a BODY start tag of its own goes: after the head's end tag and
    // its line break; without one, after everything a browser puts before
    // the body (a DOCTYPE, comments, the HTML and HEAD start tags, TITLE,
    // META, LINK, STYLE, SCRIPT and the like) and the line break after it.
    // Never in front of the DOCTYPE, which would turn the page to quirks mode.
    int bodyAt = 0;
    bool operator==(const PageStart &) const = default;
};
PageStart readPageStart(QStringView text);

} // namespace BodyColors

// "Färger i hemsida": the five colours of a page (background, text, link,
// active link, visited link) shown in a sample, kept as named sets in the
// settings section "Colors", and written into the active document's BODY
// start tag (a page without one gets one after its head; a frameset page
// gets none). While shown it follows the active document's colours.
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
    // Puts the colours a page names into the samples, every label taking
    // the background as well. A value that reads as no colour is told (while
    // the dialog is shown, or being shown) and leaves its sample as it was.
    void applyBodyColors(const QList<BodyColors::Value> &values);
    // Whether the user set the sample (a picker or a stored set) since the
    // page's colours were last read: only those are written, into the
    // page's own BODY tag or a new one.
    bool isChosen(BodyColors::Attribute attribute) const { return m_chosen[size_t(BodyColors::indexOf(attribute))]; }

private:
    Colorboxen();
    friend void ReadBodyColors();
    QLabel *labelFor(BodyColors::Attribute attribute) const;
    // Shows the picker; the chosen colour number, or nothing.
    static std::optional<int> pickColor();
    void setBackground(int number);
    // Gives the labels the background of ColorNum.
    void spreadBackground(QLabel *label);
    int sampleColor(BodyColors::Attribute attribute) const;
    void choose(BodyColors::Attribute attribute) { m_chosen[size_t(BodyColors::indexOf(attribute))] = true; }
    // Reads the active document again, telling about unreadable values.
    void readShown();
    bool m_newPage = false;
    std::array<bool, BodyColors::AttributeCount> m_chosen{};
    // Set while the dialog is being shown: what it reads then is told.
    static inline bool s_showing = false;
};

// Reads the colours of the active document's BODY tag into the page colours
// dialog, made hidden when it does not exist yet. Every call starts from a
// new page's colours, which stay where the page names none (also without an
// active document), and forgets what the user had chosen.
void ReadBodyColors();

// The command "Grundfärgsättning".
void registerColorboxenCommands();
