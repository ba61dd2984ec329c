/*
 * Stores CSS style templates as comma-separated text in the settings and drives the modeless
 * window that edits, saves, deletes, exports and imports them. StyleTemplates turns a Values
 * record into one line of seventeen escaped fields and reads such a line back, tolerating shorter
 * or malformed lines. Export and import put the escaped template name in front of each line. The
 * StyleSheet window keeps the names in Combo1 and their stored lines in SavedStyles at the same
 * indexes, and loads a picked line into its fields. values() reads the fields and the two colour
 * members back, and the "&Infoga" button opens StyleInsert, which writes those values as CSS.
 */
#include "StyleSheets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include "core/base/Dispatcher.h"
#include "core/base/AppState.h"
#include "core/base/Helpers.h"
#include "core/help/Help.h"
#include "core/pickers/Pickers.h"
#include "core/base/MainWindow.h"
#include "dialogs/FontTemplates.h"
#include "dialogs/StyleInsert.h"
#include "platform/AppPaths.h"
#include "platform/BusyCursor.h"
#include "platform/Controls.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/TextCodec.h"

// ---------------------------------------------------------------------------
// Stored form

namespace StyleTemplates {

// Each of the five units starts at "pt", the first entry AddPkt lists. The other members keep
// whatever Values itself holds.
Values defaults()
{
    Values v;
    const QString pt = QStringLiteral("pt");
    v.sizeUnit = v.lineHeightUnit = v.indentUnit = v.marginLeftUnit = v.marginRightUnit = pt;
    return v;
}

// A comma becomes "\," so that a field's own commas do not split it when it is read back. For
// example "a,b\" becomes "a\,b\\": the trailing backslash is doubled, or else the joining comma
// behind it would read as an escaped one. "C:\x" stays as it is.
QString escapeField(const QString &field)
{
    QString out;
    out.reserve(field.size());
    const qsizetype n = field.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = field.at(i);
        if (c == QLatin1Char(',')) {
            out += QStringLiteral("\\,");
        } else if (c == QLatin1Char('\\')
                   && (i + 1 == n || field.at(i + 1) == QLatin1Char(',') || field.at(i + 1) == QLatin1Char('\\'))) {
            // Only where it would read as an escape: what was saved before,
            // with no such pair in it, reads as it always did.
            out += QStringLiteral("\\\\");
        } else {
            out += c;
        }
    }
    return out;
}

// Reads one field from the front of rest, up to its first unescaped comma, undoing escapeField's
// escapes, then cuts the field and its comma off rest. It returns false when no comma was left;
// the field is then the whole rest and rest is emptied. For example, rest "a\,b,c" gives field
// "a,b", rest "c" and true, and then field "c", rest "" and false.
bool takeField(QString &rest, QString &field)
{
    field.clear();
    const qsizetype n = rest.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = rest.at(i);
        if (c == QLatin1Char('\\') && i + 1 < n
            && (rest.at(i + 1) == QLatin1Char(',') || rest.at(i + 1) == QLatin1Char('\\'))) {
            field += rest.at(++i);
        } else if (c == QLatin1Char(',')) {
            rest.remove(0, i + 1);
            return true;
        } else {
            field += c;
        }
    }
    rest.clear();
    return false;
}

// Writes the seventeen fields in the order parse reads them. A colour is written as a decimal
// number, and an unset colour as an empty field.
QString valueText(const Values &v)
{
    const QStringList fields{v.face,       v.weight,     v.style,          v.size,
                             v.sizeUnit,   v.lineHeight, v.lineHeightUnit, v.decoration,
                             v.alignment,  v.indent,     v.indentUnit,     v.marginLeft,
                             v.marginLeftUnit, v.marginRight, v.marginRightUnit,
                             v.background ? QString::number(*v.background) : QString(),
                             v.text ? QString::number(*v.text) : QString()};
    QStringList written;
    for (const QString &f : fields)
        written << escapeField(f);
    return written.join(QLatin1Char(','));
}

namespace {

// The marker 64 stands for "no number": such a colour loads as white. Only
// an empty field, which nothing wrote before, is no colour.
std::optional<int> colorField(const std::optional<QString> &part)
{
    // A missing field, as at the end of a line with fewer than seventeen fields, loads as white.
    if (!part)
        return White;
    if (part->isEmpty())
        return std::nullopt;
    bool ok = false;
    const qlonglong n = part->trimmed().toLongLong(&ok);
    // Text that is not a whole number, a value outside 0 to 0xFFFFFF, and the marker all load as
    // white.
    if (!ok || n == 64 || n < 0 || n > 0xFFFFFF)
        return White;
    return int(n);
}

} // namespace

Values parse(const QString &value)
{
    // Each field is the text before the next comma; when no comma is left the
    // whole rest, and empty texts after that.
    QString rest = value;
    bool more = true;
    // take returns nothing once an earlier field ended without a comma, so every field after the
    // line's last one is absent rather than empty.
    auto take = [&]() -> std::optional<QString> {
        if (!more)
            return std::nullopt;
        QString field;
        more = takeField(rest, field);
        return field;
    };
    // The text fields treat an absent field as empty; only the two colours tell absent from empty.
    auto next = [&]() -> QString { return take().value_or(QString()); };
    Values v;
    QString *texts[] = {&v.face,       &v.weight,         &v.style,          &v.size,       &v.sizeUnit,
                        &v.lineHeight, &v.lineHeightUnit, &v.decoration,     &v.alignment,  &v.indent,
                        &v.indentUnit, &v.marginLeft,     &v.marginLeftUnit, &v.marginRight, &v.marginRightUnit};
    for (QString *t : texts)
        *t = next();
    // For "Arial,bold" the face and weight are read, the other thirteen texts are empty, and both
    // colours are absent and so white. A line from valueText with an unset text colour ends in a
    // comma, so that field is empty and the colour stays unset.
    const std::optional<QString> background = take();
    const std::optional<QString> text = take();
    v.background = colorField(background);
    v.text = colorField(text);
    return v;
}

// Only the name is escaped here. The value is taken as the settings hold it, already escaped field
// by field by valueText, and the first unescaped comma separates name from value.
QStringList exportLines(const QList<QPair<QString, QString>> &templates)
{
    QStringList lines;
    for (const QPair<QString, QString> &t : templates)
        lines << escapeField(t.first) + QLatin1Char(',') + t.second;
    return lines;
}

// The name is everything before the first unescaped comma, unescaped; the value is the rest
// exactly as it stands. A line with no such comma is refused, as is one with an empty name.
std::optional<QPair<QString, QString>> importLine(const QString &line)
{
    QString value = line;
    QString name;
    // A line without a name would make a template nobody can pick or delete.
    if (!takeField(value, name) || name.isEmpty())
        return std::nullopt;
    return QPair<QString, QString>(name, value);
}

} // namespace StyleTemplates

// ---------------------------------------------------------------------------
// The dialog

namespace {

// Makes a read-only swatch that never takes focus and shows a colour through its background.
QLineEdit *makeSample(QWidget *parent)
{
    auto *s = new QLineEdit(parent);
    s->setReadOnly(true);
    s->setFocusPolicy(Qt::NoFocus);
    s->setMaximumWidth(80);
    return s;
}

// A set colour paints the swatch's base; an unset one shows the application's base colour with the
// placeholder "ingen".
void paintSample(QLineEdit *sample, std::optional<int> color)
{
    QPalette p = sample->palette();
    p.setColor(QPalette::Base, color ? RichEdit::toQColor(*color) : QApplication::palette(sample).color(QPalette::Base));
    sample->setPalette(p);
    sample->setPlaceholderText(color ? QString() : QStringLiteral("ingen"));
}

// InsertCaption is the title the constructor sets; showEditMode replaces it with EditCaption.
const QString InsertCaption = QStringLiteral("Layout-mallar / Cascading Style Sheet (Internet Explorer)");
const QString EditCaption = QStringLiteral("Redigering av Layout-mallar / Cascading Style Sheet");

} // namespace

StyleSheet::StyleSheet()
    : DefaultDialog(mainWindow())
{
    setWindowTitle(InsertCaption);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(false);

    Frame2 = new QGroupBox(QStringLiteral("Inställningar"), this);
    Text3 = new QLineEdit(Frame2);
    Command7 = makeButton(QString(), QStringLiteral("Välj typsnitt från lista"), Frame2);
    Command7->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    Combo3 = makeEditableList(Frame2);
    Combo2 = makeEditableList(Frame2);
    Text4 = new QLineEdit(Frame2);
    Combo5 = makeEditableList(Frame2);
    Text5 = new QLineEdit(Frame2);
    Combo7 = makeEditableList(Frame2);
    Combo8 = makeEditableList(Frame2);
    Combo9 = makeEditableList(Frame2);
    Text6 = new QLineEdit(Frame2);
    Combo11 = makeEditableList(Frame2);
    Text7 = new QLineEdit(Frame2);
    Combo13 = makeEditableList(Frame2);
    Text8 = new QLineEdit(Frame2);
    Combo15 = makeEditableList(Frame2);
    Text1 = makeSample(Frame2);
    Command8 = makeButton(QString(), QStringLiteral("Välj färg från lista"), Frame2);
    Text2 = makeSample(Frame2);
    SSCommand1 = makeButton(QString(), QStringLiteral("Välj färg från lista"), Frame2);
    for (QPushButton *b : {Command8, SSCommand1})
        b->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    Command10 = makeButton(QStringLiteral("Ingen"), QStringLiteral("Mallen anger ingen textfärg"), Frame2);
    Command11 = makeButton(QStringLiteral("Ingen"), QStringLiteral("Mallen anger ingen bakgrundsfärg"), Frame2);

    auto *values = new QGridLayout(Frame2);
    int row = 0;
    // Each row puts its label in column 0, the field in column 1 and an optional unit list or
    // button in column 2. row only counts upward, so the order of the calls is the order on
    // screen.
    auto addRow = [&](const QString &label, QWidget *field, QWidget *extra) {
        auto *l = new QLabel(label, Frame2);
        l->setBuddy(field);
        values->addWidget(l, row, 0);
        values->addWidget(field, row, 1);
        if (extra)
            values->addWidget(extra, row, 2);
        ++row;
    };
    addRow(QStringLiteral("Typsnitt:"), Text3, Command7);
    addRow(QStringLiteral("Vikt:"), Combo3, nullptr);
    addRow(QStringLiteral("Stil:"), Combo2, nullptr);
    addRow(QStringLiteral("Storlek:"), Text4, Combo5);
    addRow(QStringLiteral("Inledande:"), Text5, Combo7);
    addRow(QStringLiteral("Dekoration:"), Combo8, nullptr);
    addRow(QStringLiteral("Justering:"), Combo9, nullptr);
    addRow(QStringLiteral("Indrag:"), Text6, Combo11);
    addRow(QStringLiteral("Vä-marginal:"), Text7, Combo13);
    addRow(QStringLiteral("Hö-marginal:"), Text8, Combo15);
    auto *textColor = new QHBoxLayout;
    textColor->addWidget(Text1);
    textColor->addWidget(Command8);
    textColor->addWidget(Command10);
    textColor->addStretch(1);
    auto *backColor = new QHBoxLayout;
    backColor->addWidget(Text2);
    backColor->addWidget(SSCommand1);
    backColor->addWidget(Command11);
    backColor->addStretch(1);
    // The two colour rows span columns 1 and 2 with their swatch, palette button and "Ingen"
    // button.
    values->addWidget(new QLabel(QStringLiteral("Textfärg:"), Frame2), row, 0);
    values->addLayout(textColor, row++, 1, 1, 2);
    values->addWidget(new QLabel(QStringLiteral("Bakgrundsfärg:"), Frame2), row, 0);
    values->addLayout(backColor, row++, 1, 1, 2);
    values->setColumnStretch(1, 1);

    Frame1 = new QGroupBox(QStringLiteral("Mallar"), this);
    Combo1 = makeEditableList(Frame1);
    Combo1->setMinimumContentsLength(18);
    // A template is loaded only when it is picked from the list, never because
    // of typing: no inline completion puts a stored name over what is typed
    // (so "Rub" stays "Rub" beside "Rubrik"), and a typed name that equals a
    // stored one picks nothing when Enter is pressed or the box is left.
    Combo1->setCompleter(nullptr);
    QObject::disconnect(Combo1->lineEdit(), &QLineEdit::editingFinished, nullptr, nullptr);
    QObject::disconnect(Combo1->lineEdit(), &QLineEdit::returnPressed, nullptr, nullptr);
    Command1 = makeButton(QStringLiteral("Spara"), QStringLiteral("Spara samtliga inställningar som en mall"), Frame1);
    Command3 = makeButton(QStringLiteral("Radera"), QStringLiteral("Radera aktuell mall"), Frame1);
    auto *templates = new QVBoxLayout(Frame1);
    templates->addWidget(Combo1);
    auto *templateButtons = new QHBoxLayout;
    templateButtons->addWidget(Command1);
    templateButtons->addWidget(Command3);
    templates->addLayout(templateButtons);

    Command6 = makeButton(QStringLiteral("&Infoga"), QString(), this);
    Command5 = makeButton(QStringLiteral("&Rensa"), QString(), this);
    Command4 = makeButton(QStringLiteral("&Stäng"), QString(), this);
    Command2 = makeButton(QStringLiteral("&Exportera"),
                          QStringLiteral("Spara mallarna i fil för import i Orbelune på annan dator"), this);
    Command9 = makeButton(QStringLiteral("I&mportera"),
                          QStringLiteral("Lägg till mallar från Orbelune från annan dator i egen lista"), this);
    Command21 = makeButton(QString(), QStringLiteral("Funktionstips om denna meny"), this);
    Command21->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    Image1 = makeButton(QString(), QString(), this);
    Image1->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    Image1->setFlat(true);

    auto *side = new QVBoxLayout;
    side->addWidget(Frame1);
    for (QPushButton *b : {Command6, Command5, Command4, Command2, Command9})
        side->addWidget(b);
    side->addStretch(1);
    auto *corner = new QHBoxLayout;
    corner->addWidget(Image1);
    corner->addStretch(1);
    corner->addWidget(Command21);
    side->addLayout(corner);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(Frame2, 1);
    layout->addLayout(side);

    // Paints both swatches from the colour members as they stand at construction.
    setTextColor(m_textColor);
    setBackgroundColor(m_backgroundColor);

    // activated is emitted only when the user picks an entry, so changing the list in code never
    // loads a template.
    connect(Combo1, &QComboBox::activated, this, [this](int) { Combo1_Click(); });
    connect(Command1, &QPushButton::clicked, this, &StyleSheet::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &StyleSheet::Command3_Click);
    connect(Command2, &QPushButton::clicked, this, &StyleSheet::Command2_Click);
    connect(Command9, &QPushButton::clicked, this, &StyleSheet::Command9_Click);
    connect(Command7, &QPushButton::clicked, this, &StyleSheet::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, &StyleSheet::Command8_Click);
    connect(SSCommand1, &QPushButton::clicked, this, &StyleSheet::SSCommand1_Click);
    connect(Command10, &QPushButton::clicked, this, &StyleSheet::Command10_Click);
    connect(Command11, &QPushButton::clicked, this, &StyleSheet::Command11_Click);
    connect(Command6, &QPushButton::clicked, this, &StyleSheet::Command6_Click);
    connect(Command5, &QPushButton::clicked, this, &StyleSheet::Command5_Click);
    connect(Command4, &QPushButton::clicked, this, &StyleSheet::Command4_Click);
    connect(Command21, &QPushButton::clicked, this, &StyleSheet::Command21_Click);
    connect(Image1, &QPushButton::clicked, this, &StyleSheet::Image1_Click);
}

// Adds the four units with "pt" chosen, the same unit defaults() sets.
void StyleSheet::AddPkt(QComboBox *list)
{
    list->addItems({QStringLiteral("pt"), QStringLiteral("in"), QStringLiteral("cm"), QStringLiteral("px")});
    list->setCurrentIndex(0);
}

void StyleSheet::Form_Load()
{
    // A fresh template sets nothing: no face, no decoration, no alignment.
    Combo3->addItems({QStringLiteral("normal"), QStringLiteral("bold"), QStringLiteral("italic")});
    // An index of -1 leaves an editable list's text empty. values() then reads an empty weight,
    // style, decoration or alignment until one is chosen, and declarations leaves it out.
    Combo3->setCurrentIndex(-1);
    Combo2->addItem(QStringLiteral("italic"));
    Combo2->setCurrentIndex(-1);
    Combo8->addItems({QStringLiteral("none"), QStringLiteral("italic"), QStringLiteral("line-through"),
                      QStringLiteral("underline")});
    Combo8->setCurrentIndex(-1);
    Combo9->addItems({QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right")});
    Combo9->setCurrentIndex(-1);
    for (QComboBox *unit : {Combo5, Combo7, Combo11, Combo13, Combo15})
        AddPkt(unit);
    GetSavedStyles();
}

// Each colour lives in a member because the swatch holds no text to read it from. Setting a colour
// also repaints its swatch, so member and swatch always agree.
void StyleSheet::setTextColor(std::optional<int> color)
{
    m_textColor = color;
    paintSample(Text1, color);
}

void StyleSheet::setBackgroundColor(std::optional<int> color)
{
    m_backgroundColor = color;
    paintSample(Text2, color);
}

// Collects the current fields as one Values. The units are read from the editable lists as typed,
// and the colours from the members.
StyleTemplates::Values StyleSheet::values() const
{
    StyleTemplates::Values v;
    v.face = Text3->text();
    v.weight = Combo3->currentText();
    v.style = Combo2->currentText();
    v.size = Text4->text();
    v.sizeUnit = Combo5->currentText();
    v.lineHeight = Text5->text();
    v.lineHeightUnit = Combo7->currentText();
    v.decoration = Combo8->currentText();
    v.alignment = Combo9->currentText();
    v.indent = Text6->text();
    v.indentUnit = Combo11->currentText();
    v.marginLeft = Text7->text();
    v.marginLeftUnit = Combo13->currentText();
    v.marginRight = Text8->text();
    v.marginRightUnit = Combo15->currentText();
    v.background = m_backgroundColor;
    v.text = m_textColor;
    return v;
}

// setEditText puts a stored value into an editable list even when the list has no such entry, such
// as a unit typed by hand.
void StyleSheet::setValues(const StyleTemplates::Values &v)
{
    Text3->setText(v.face);
    // The face field shows its text in that typeface at the field's own point size; an empty face
    // goes back to the application's font for the field.
    Text3->setFont(v.face.isEmpty() ? QApplication::font(Text3) : QFont(v.face, Text3->font().pointSize()));
    Combo3->setEditText(v.weight);
    Combo2->setEditText(v.style);
    Text4->setText(v.size);
    Combo5->setEditText(v.sizeUnit);
    Text5->setText(v.lineHeight);
    Combo7->setEditText(v.lineHeightUnit);
    Combo8->setEditText(v.decoration);
    Combo9->setEditText(v.alignment);
    Text6->setText(v.indent);
    Combo11->setEditText(v.indentUnit);
    Text7->setText(v.marginLeft);
    Combo13->setEditText(v.marginLeftUnit);
    Text8->setText(v.marginRight);
    Combo15->setEditText(v.marginRightUnit);
    setBackgroundColor(v.background);
    setTextColor(v.text);
}

// Checks the five measure fields in screen order against StyleCss::number and stops at the first
// failure with one message. "14,5" and an empty field pass, while "12px" fails. Returns true only
// when all five pass.
bool StyleSheet::checkNumbers()
{
    const QPair<QLineEdit *, QString> fields[] = {{Text4, QStringLiteral("Storlek")},
                                                  {Text5, QStringLiteral("Inledande")},
                                                  {Text6, QStringLiteral("Indrag")},
                                                  {Text7, QStringLiteral("Vä-marginal")},
                                                  {Text8, QStringLiteral("Hö-marginal")}};
    for (const auto &[field, label] : fields) {
        if (StyleCss::number(field->text()))
            continue;
        // msgBox runs its own event loop, in which the window can be deleted. Only a window that
        // still exists moves the focus back to the bad field with its text selected.
        QPointer<StyleSheet> self(this);
        msgBox(QStringLiteral("Ogiltigt tal"),
               label + QStringLiteral(" måste vara ett tal, till exempel 12 eller 14,5! \"") + field->text()
                   + QStringLiteral("\" är inget tal. Skriv bara talet i rutan och välj enheten i listan bredvid."),
               MsgIcon::Exclamation, MsgButtons::OK);
        if (self) {
            activateWindow();
            field->setFocus();
            field->selectAll();
        }
        return false;
    }
    return true;
}

// Rebuilds Combo1 and SavedStyles from the settings section, so that entry i of the list and line
// i of SavedStyles belong to the same template.
void StyleSheet::GetSavedStyles()
{
    {
        // The blockers keep the box from emitting signals while it is cleared and filled.
        const QSignalBlocker quiet(Combo1);
        Combo1->clear();
        Combo1->setEditText(QString());
    }
    SavedStyles.clear();
    const QList<QPair<QString, QString>> templates = Services::settings().list(StyleTemplates::Section);
    {
        const QSignalBlocker quiet(Combo1);
        for (const QPair<QString, QString> &t : templates) {
            Combo1->addItem(t.first);
            SavedStyles << t.second;
        }
        // Listing chooses no template; the name box starts empty.
        Combo1->setCurrentIndex(-1);
        Combo1->setEditText(QString());
    }
    // Delete is enabled only when at least one template is stored.
    Command3->setEnabled(!templates.isEmpty());
    // Also after the last template has gone, so no old count stays behind.
    Frame1->setTitle(QString::number(templates.size()) + QStringLiteral(" mallar finns sparade"));
}

// Loads the stored line of the picked entry into the fields. The bounds check covers an index with
// no line in SavedStyles, as after closeEvent has emptied it.
void StyleSheet::Combo1_Click()
{
    const int index = Combo1->currentIndex();
    if (index < 0 || index >= SavedStyles.size())
        return;
    setValues(StyleTemplates::parse(SavedStyles.at(index)));
    state().ChosenPath.clear();
}

// Saves all fields under the name in the box. A missing name or a measure that is no number stops
// before anything is written.
void StyleSheet::Command1_Click()
{
    const QString name = Combo1->currentText();
    if (name.isEmpty()) {
        msgBox(QStringLiteral("Namn för mall saknas"), QStringLiteral("Ange namn för mall att spara..."),
               MsgIcon::Exclamation, MsgButtons::OK);
        return;
    }
    if (!checkNumbers())
        return;
    QPointer<StyleSheet> self(this);
    AppState &st = state();
    // Yes stands unless a listed name equals the typed one, ignoring case. Each such entry asks,
    // with No as the default, and the last answer decides.
    st.DialogAnswer = Answer::Yes;
    const QString lower = name.toLower();
    for (int i = 0; i < Combo1->count(); ++i) {
        if (Combo1->itemText(i).toLower() != lower)
            continue;
        st.DialogAnswer = msgBox(QStringLiteral("Spara mall"),
                                 QStringLiteral("Mallen ") + name
                                     + QStringLiteral(" finns redan sparad! Vill du ersätta den befintliga mallen?"),
                                 MsgIcon::Question, MsgButtons::YesNo, Answer::No, true);
        // The question runs an event loop, so a window deleted meanwhile must not be touched.
        if (!self)
            return;
    }
    if (st.DialogAnswer == Answer::No)
        return;
    // The settings key is the name as typed. The list is then rebuilt so that the new or replaced
    // template shows.
    Services::settings().set(StyleTemplates::Section, name, StyleTemplates::valueText(values()));
    GetSavedStyles();
}

void StyleSheet::Command3_Click()
{
    const QString name = Combo1->currentText();
    // Only a stored template can be deleted; a name merely typed has none.
    if (name.isEmpty() || !Services::settings().contains(StyleTemplates::Section, name))
        return;
    // Deleting needs confirmation, with No as the default. The list is rebuilt afterwards so that
    // Combo1 and SavedStyles stay in step.
    QPointer<StyleSheet> self(this);
    const int answer = msgBox(QStringLiteral("Radera mall"),
                              QStringLiteral("Radera mallen ") + name + QStringLiteral(" från listan?"),
                              MsgIcon::Question, MsgButtons::YesNo, Answer::No);
    if (!self || answer != Answer::Yes)
        return;
    Services::settings().removeKey(StyleTemplates::Section, name);
    GetSavedStyles();
}

// Asks for an .sts file, starting in the application folder, with a save or an open dialog as save
// says. Returns an empty string when no file is chosen.
QString StyleSheet::FileHandle(const QString &title, bool save)
{
    FileDialogRequest r;
    r.title = title;
    r.startDir = AppPaths::appPath();
    r.filter = QStringLiteral("Style Sheet (*.sts)|*.sts");
    r.filterIndex = 1;
    const std::optional<QString> chosen =
        save ? Services::fileDialogs().saveFile(r) : Services::fileDialogs().openFile(r);
    return chosen.value_or(QString());
}

// Exports every template in the settings section, one line each as exportLines builds it. Each
// step that shows a dialog is followed by a check that the window still exists.
void StyleSheet::Command2_Click()
{
    QPointer<StyleSheet> self(this);
    const QString path = FileHandle(QStringLiteral("Exportera mallar till fil för import på annan dator"), true);
    if (path.isEmpty() || !self)
        return;
    if (!ConfirmOverwrite(path, QStringLiteral("0"), QStringLiteral("Exportera mallar"), Answer::No) || !self)
        return;
    const QStringList lines = StyleTemplates::exportLines(Services::settings().list(StyleTemplates::Section));
    if (!TextCodec::writeDataLines(path, lines))
        msgBox(QStringLiteral("Export misslyckades"),
               QStringLiteral("Mallarna kunde inte sparas i filen ") + path + QLatin1Char('!'), MsgIcon::Exclamation,
               MsgButtons::OK);
}

// Reads the chosen file line by line, collects every text line that importLine accepts, and stores
// them all in one write. A file that cannot be read gives no lines.
void StyleSheet::Command9_Click()
{
    QPointer<StyleSheet> self(this);
    const QString path = FileHandle(QStringLiteral("Importera mallar från fil som exporterats från annan dator"), false);
    if (path.isEmpty() || !self)
        return;
    QList<QPair<QString, QString>> templates;
    bool stored = true;
    {
        BusyCursor busy;
        const QStringList lines = TextCodec::readDataLines(path).value_or(QStringList());
        for (const QString &line : lines) {
            // A line of binary data is no template, whatever commas it holds.
            if (!TextCodec::isTextLine(line))
                continue;
            state().ChosenPath = line;
            if (const std::optional<QPair<QString, QString>> t = StyleTemplates::importLine(line))
                templates << *t;
        }
        // The settings are written once for the whole file.
        stored = Services::settings().setMany(StyleTemplates::Section, templates);
    }
    // On a failed write the message says either that the file would be too large, naming the limit
    // in whole MB rounded down by integer division, or why the settings file could not be written.
    if (!stored) {
        // Nothing of the file was taken, whatever kept it from the settings file.
        const SettingsStore &settings = Services::settings();
        const QString why =
            settings.lastSaveProblem() == SettingsStore::SaveProblem::TooLarge
                ? QStringLiteral(" ryms inte i inställningarna: inställningsfilen skulle bli större än %1 MB. ")
                      .arg(SettingsStore::kMaxFileBytes / (1024 * 1024))
                : QStringLiteral(" kunde inte sparas i inställningarna: inställningsfilen ") + settings.filePath()
                      + QStringLiteral(" kunde inte skrivas (") + settings.lastSaveError() + QStringLiteral("). ");
        msgBox(QStringLiteral("Import misslyckades"),
               QStringLiteral("Mallarna i filen ") + path + why
                   + QStringLiteral("Inga mallar importerades, och din egen lista är som förut."),
               MsgIcon::Exclamation, MsgButtons::OK);
        return;
    }
    // The count is of accepted lines, including names that replace existing ones. Zero, as for an
    // empty or unreadable file, gives the failure message.
    const qsizetype saved = templates.size();
    GetSavedStyles();
    if (saved > 0)
        msgBox(QStringLiteral("Import lyckades"), QStringLiteral("Mallarna är sparade i din egen lista!"),
               MsgIcon::Information, MsgButtons::OK);
    else
        msgBox(QStringLiteral("Import misslyckades"), QStringLiteral("Inga mallar sparades i din egen lista!"),
               MsgIcon::Exclamation, MsgButtons::OK);
}

// ChosenPath is cleared before the font dialog and holds the chosen face afterwards. The face goes
// into the field whatever it is, an empty one included, but only a non-empty face changes the
// field's font.
void StyleSheet::Command7_Click()
{
    QPointer<StyleSheet> self(this);
    state().ChosenPath.clear();
    BusyCursor busy;
    const QString face = ShowFontDialog();
    if (!self)
        return;
    Text3->setText(face);
    state().ChosenPath = face;
    if (!face.isEmpty())
        Text3->setFont(QFont(face, Text3->font().pointSize()));
}

// NoColorChosen in ChosenColor means the palette was left without a choice, and then the colour
// stays. Otherwise the hex text becomes the number that the swatch and valueText use.
void StyleSheet::Command8_Click()
{
    QPointer<StyleSheet> self(this);
    Colorpalett::showModal();
    if (self && state().ChosenColor != NoColorChosen)
        setTextColor(HexColorToLong(state().ChosenColor));
}

// Works as Command8_Click does, but for the background colour.
void StyleSheet::SSCommand1_Click()
{
    QPointer<StyleSheet> self(this);
    Colorpalett::showModal();
    if (self && state().ChosenColor != NoColorChosen)
        setBackgroundColor(HexColorToLong(state().ChosenColor));
}

// "Ingen" unsets the colour, so the template then sets no colour declaration and the swatch shows
// "ingen".
void StyleSheet::Command10_Click()
{
    setTextColor(std::nullopt);
}

void StyleSheet::Command11_Click()
{
    setBackgroundColor(std::nullopt);
}

// StyleInsert reads this window's values when its OK is pressed, so changes made in the meantime
// are written too.
void StyleSheet::Command6_Click()
{
    StyleInsert::showModeless();
}

// "&Rensa" closes the window, lets the close's pending events be handled, and then shows the
// window that instance() gives.
void StyleSheet::Command5_Click()
{
    close();
    QCoreApplication::processEvents();
    showModeless(instance());
}

void StyleSheet::Command4_Click()
{
    close();
}

void StyleSheet::Command21_Click()
{
    ShowHelpKey(QStringLiteral("Style"));
}

void StyleSheet::Image1_Click()
{
    msgBox(QStringLiteral("Viktigt"), QStringLiteral("Layout-mallar fungerar endast tillsammans med Internet Explorer!"),
           MsgIcon::Information, MsgButtons::OK);
}

// With SavedStyles emptied on close, Combo1_Click loads nothing until GetSavedStyles runs again.
void StyleSheet::closeEvent(QCloseEvent *event)
{
    SavedStyles.clear();
    DefaultDialog::closeEvent(event);
}

// Shows, raises and activates the window, so one that is already open comes to the front.
void StyleSheet::showModeless(StyleSheet *w)
{
    w->show();
    w->raise();
    w->activateWindow();
}

// Insert mode hides export and import, while edit mode hides "&Infoga" and takes the edit title.
// Both modes work on the same instance.
void StyleSheet::showInsertMode()
{
    StyleSheet *w = instance();
    w->Command2->hide();
    w->Command9->hide();
    showModeless(w);
}

void StyleSheet::showEditMode()
{
    BusyCursor busy;
    StyleSheet *w = instance();
    w->Command6->hide();
    w->setWindowTitle(EditCaption);
    showModeless(w);
}

void ShowStyleSheetInsert()
{
    StyleSheet::showInsertMode();
}

// "CSS" opens the window in insert mode and "SkapaCSS" opens it in edit mode.
void registerStyleSheetCommands()
{
    Dispatcher::registerCommand(QStringLiteral("CSS"), [](CommandTool *) { ShowStyleSheetInsert(); });
    Dispatcher::registerCommand(QStringLiteral("SkapaCSS"), [](CommandTool *) { StyleSheet::showEditMode(); });
}
