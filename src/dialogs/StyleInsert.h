#pragma once
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <optional>

#include "platform/DefaultWindow.h"

struct DocPiece;
class Form1;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace StyleTemplates {
struct Values;
}

// Writing a style template into a document as CSS.
namespace StyleCss {

enum class Form { StyleElement = 1, Span = 2, Attribute = 3, RuleBody = 4 };

// A number typed into a field as CSS writes it: blanks around it dropped,
// a decimal comma (as a Swedish user types "14,5") written as a point, a
// point with no digit after it left out. Nothing when the text is no
// number: digits with at most one decimal sign and an optional sign in
// front. An empty text stays empty.
std::optional<QString> number(const QString &typed);
// The declarations the values set, of twelve in a fixed order, each
// "property: value; ", the last one included; a number (as number()
// writes it) and its unit joined, colours as "#" and six hex digits. An
// empty value, a unit without its number, a measure that is no number and
// a colour the template does not set are left out.
QString declarations(const StyleTemplates::Values &v);
// The pieces of one form for a declaration list; the STYLE element holds
// it as the rule of the page's BODY. The SPAN element goes
// around the selected text; the other forms replace a selection.
QList<DocPiece> pieces(Form form, const QString &list, const QString &selected = QString());
// Where the STYLE element goes: behind the first head start tag ("<head>" in
// any case, also with attributes) and the line break that follows it; nothing
// when the text has no head start tag.
std::optional<int> headInsertPosition(const QString &text);

} // namespace StyleCss

// "Infoga layout-mall, välj typ:": writes the template dialog's values into
// the document as a STYLE element in its head, a SPAN element, a STYLE
// attribute or a bare rule body, then closes itself and the template dialog.
// Modeless, opened by the template dialog's "&Infoga"; it writes into the
// document that was active when it opened (the active one when none was).
class StyleInsert : public DefaultDialog<StyleInsert> {
    Q_OBJECT
    friend class DefaultInstance<StyleInsert>;

public:
    static void showModeless();

    QGroupBox *Frame1 = nullptr;
    QRadioButton *Option1 = nullptr;  // "<STYLE>...</STYLE>"
    QRadioButton *Option2 = nullptr;  // "<SPAN STYLE>...</STYLE>"
    QRadioButton *Option3 = nullptr;  // "STYLE="
    QRadioButton *Option4 = nullptr;  // "{ }"
    QPushButton *Command2 = nullptr;  // "&OK"
    QPushButton *Command1 = nullptr;  // "&Avbryt"

    StyleCss::Form chosenForm() const;

    void Command2_Click();
    void Command1_Click();

private:
    StyleInsert();
};
