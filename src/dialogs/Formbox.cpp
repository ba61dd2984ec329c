/*
 * Builds the "Konfigurera formulär" dialog: six tabs of controls for a mail-posted form, a white
 * preview beside them, and the buttons that insert the form or close the dialog. Whether a section
 * or row is on is never stored apart from the widgets. The password and select sections read it
 * from their button text ("Inaktiv"/"Aktiv"), and every other part from whether its key control is
 * enabled. The preview dummies are shown or hidden from those same flags. On "Infoga", formState
 * reads the controls into a FormWriter::Form, and FormWriter::pieces turns it into text for the
 * active document's DocWriter.
 */
#include "Formbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/base/Dispatcher.h"
#include "core/base/MainWindow.h"
#include "core/info/StatusWindows.h"
#include "documents/DocWriter.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/BusyCursor.h"
#include "platform/Controls.h"
#include "platform/Services.h"

namespace {

// Property names under which each widget keeps the size it was given in twips; widthTwips and
// heightTwips read them back, and give 0 for a widget never sized this way.
const char *const TwipsWidth = "twipsWidth";
const char *const TwipsHeight = "twipsHeight";

// The button text is the state itself: Command8_Click and Command1_Click compare the text with
// Inactive to decide which way to switch.
const QString Inactive = QStringLiteral("Inaktiv");
const QString Active = QStringLiteral("Aktiv");
const QString SwitchTip = QStringLiteral("Klicka här för att lägga till/ta bort kontroll ");

// 1440 twips make an inch, so the result is twips times dots per inch over 1440. For example, 4000
// twips at 96 dpi gives 4000 * 96 / 1440 = 266.7, which rounds to 267 pixels.
int twipsToPixels(const QWidget *w, int twips, bool horizontal)
{
    return qRound(twips * (horizontal ? w->logicalDpiX() : w->logicalDpiY()) / 1440.0);
}

// Keeps the twips value as well as fixing the pixel width, so the design size can be read back
// without converting pixels to twips.
void setWidthTwips(QWidget *w, int twips)
{
    w->setProperty(TwipsWidth, twips);
    w->setFixedWidth(twipsToPixels(w, twips, true));
}

void setHeightTwips(QWidget *w, int twips)
{
    w->setProperty(TwipsHeight, twips);
    w->setFixedHeight(twipsToPixels(w, twips, false));
}

// The number an entry of the size lists stands for (they hold 1 to 100 only).
int entryNumber(const QComboBox *box)
{
    // An empty current text, as while a list has no selection (index -1), converts to 0, so the
    // widget being sized gets a width or height of 0 pixels.
    return box->currentText().toInt();
}

void setBase(QLineEdit *box, const QColor &color)
{
    // The Base colour is set with no colour group, so it applies to enabled and disabled states
    // alike. That is why a switched-off field shows the grey it is given here.
    QPalette p = box->palette();
    p.setColor(QPalette::Base, color);
    // A field switched off keeps a grey face; its text stays readable on it.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x40, 0x40, 0x40));
    box->setPalette(p);
}

// A page whose controls may grow wider or taller than the tab.
QScrollArea *scrolled(QWidget *content)
{
    // With widgetResizable, the page stretches to fill the viewport, and scroll bars only appear
    // once the page's minimum size is larger than the tab.
    auto *area = new QScrollArea;
    area->setWidget(content);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    return area;
}

} // namespace

void Formbox::showModeless()
{
    // The status text stays up only while instance() builds or finds the window; show, raise and
    // activateWindow then bring it to the front even if it was already open.
    ShowStatus(QStringLiteral("Laddar form-meny, vänta..."));
    Formbox *w = instance();
    HideStatus();
    w->show();
    w->raise();
    w->activateWindow();
}

int Formbox::widthTwips(const QWidget *w)
{
    return w->property(TwipsWidth).toInt();
}

int Formbox::heightTwips(const QWidget *w)
{
    return w->property(TwipsHeight).toInt();
}

// The white box of dummies showing what has been chosen so far.
QFrame *Formbox::makePreview()
{
    // Every dummy is a child of the preview frame, so it is deleted with the dialog. The order
    // they are added to the layout fixes where each one appears whenever it is shown.
    auto *preview = new QFrame(this);
    preview->setFrameShape(QFrame::StyledPanel);
    preview->setAutoFillBackground(true);
    QPalette pp = preview->palette();
    pp.setColor(QPalette::Window, Qt::white);
    preview->setPalette(pp);
    // A fixed width, so that showing a dummy does not move the sections about.
    preview->setFixedWidth(240);
    dSelect = new QComboBox(preview);
    dSelect->addItem(QStringLiteral("Select"));
    dPassword = new QLineEdit(QStringLiteral("Passwordbox"), preview);
    dTextarea = new QLineEdit(QStringLiteral("Textarea"), preview);
    dOptionbox = new QRadioButton(QStringLiteral("Opt"), preview);
    dOptionbox->setChecked(true);
    dCheckbox = new QCheckBox(QStringLiteral("Check"), preview);
    dCheckbox->setChecked(true);
    dTextbox = new QPlainTextEdit(preview);
    dTextbox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    dTextbox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    dTextbox->setFixedHeight(70);
    dSubmit = makeButton(QStringLiteral("Submit"), preview);
    dReset = makeButton(QStringLiteral("Reset"), preview);
    // Every section starts off, so its dummy starts hidden; Submit and Reset are never hidden,
    // because every form gets them.
    for (QWidget *d : std::initializer_list<QWidget *>{dSelect, dPassword, dTextarea, dOptionbox, dCheckbox, dTextbox})
        d->hide();
    auto *pl = new QVBoxLayout(preview);
    pl->addWidget(dSelect);
    pl->addWidget(dPassword);
    pl->addWidget(dTextarea);
    auto *marks = new QHBoxLayout;
    marks->addWidget(dOptionbox);
    marks->addWidget(dCheckbox);
    marks->addStretch(1);
    pl->addLayout(marks);
    pl->addWidget(dTextbox);
    auto *pb = new QHBoxLayout;
    pb->addWidget(dSubmit);
    pb->addWidget(dReset);
    pb->addStretch(1);
    pl->addLayout(pb);
    pl->addStretch(1);
    return preview;
}

// 0 "Textbox": the text area.
void Formbox::makeTextboxSection()
{
    // The text area and its two size lists start disabled together; TextboxOnOff_Click switches
    // all three at once, and Text's enabled state is the section's on flag.
    auto *page = new QWidget;
    TextboxOnOff = makeButton(QStringLiteral("På/Av"), SwitchTip, page);
    Rows = new QComboBox(page);
    Cols = new QComboBox(page);
    Text = new QPlainTextEdit(page);
    Text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text->setEnabled(false);
    Rows->setEnabled(false);
    Cols->setEnabled(false);
    auto *row = new QHBoxLayout;
    row->addWidget(TextboxOnOff);
    row->addWidget(new QLabel(QStringLiteral("Rad/Kol:"), page));
    row->addWidget(Rows);
    row->addWidget(Cols);
    row->addStretch(1);
    auto *lay = new QVBoxLayout(page);
    lay->addLayout(row);
    lay->addWidget(Text, 0, Qt::AlignLeft | Qt::AlignTop);
    lay->addStretch(1);
    SSIndexTab1->addTab(scrolled(page), QStringLiteral("Textbox"));
}

// 1 "Checkbox" and 2 "Optionbox": one row per item.
void Formbox::makeChoiceSections()
{
    auto *checks = new QWidget;
    auto *options = new QWidget;
    auto *cl = new QGridLayout(checks);
    auto *ol = new QGridLayout(options);
    // Grid row i holds item i of each array. A check box or radio button that is disabled counts
    // as a row that is off.
    for (int i = 0; i < Items; ++i) {
        Check1[i] = new QCheckBox(QStringLiteral("Checkbox"), checks);
        Check1[i]->setEnabled(false);
        Command9[i] = makeButton(QStringLiteral("På / Av"), checks);
        Label[i] = makeButton(QStringLiteral("Ettikett:"), checks);
        cl->addWidget(Check1[i], i, 0);
        cl->addWidget(Command9[i], i, 1);
        cl->addWidget(Label[i], i, 2);
        Option1[i] = new QRadioButton(QStringLiteral("Option"), options);
        Option1[i]->setEnabled(false);
        // The filter sends mouse presses on each radio button to eventFilter, which lets a right
        // press rename the button.
        Option1[i]->installEventFilter(this);
        Command10[i] = makeButton(QStringLiteral("På / Av"), options);
        LabelOpt[i] = makeButton(QStringLiteral("Ettikett:"), options);
        ol->addWidget(Option1[i], i, 0);
        ol->addWidget(Command10[i], i, 1);
        ol->addWidget(LabelOpt[i], i, 2);
    }
    cl->setColumnStretch(0, 1);
    ol->setColumnStretch(0, 1);
    // An empty stretching row below the last item keeps the ten rows packed at the top when the
    // tab is taller than they are.
    cl->setRowStretch(Items, 1);
    ol->setRowStretch(Items, 1);
    // Only the first row of each column gets the tooltips.
    Command9[0]->setToolTip(SwitchTip);
    Command10[0]->setToolTip(SwitchTip);
    Label[0]->setToolTip(QStringLiteral("Ange rubriktext/ettikett för checkbox"));
    LabelOpt[0]->setToolTip(QStringLiteral("Ange rubriktext/ettikett för radioknapp"));
    SSIndexTab1->addTab(scrolled(checks), QStringLiteral("Checkbox"));
    SSIndexTab1->addTab(scrolled(options), QStringLiteral("Optionbox"));
}

// 3 "Textfält".
void Formbox::makeTextFieldSection()
{
    auto *page = new QWidget;
    auto *lay = new QGridLayout(page);
    for (int i = 0; i < Items; ++i) {
        Textonoff[i] = makeButton(QStringLiteral("På / Av"), page);
        Textbox[i] = new QLineEdit(QStringLiteral("Ange text för etikett här!"), page);
        // A text field starts off, disabled and grey; its size list stays empty until Form_Load
        // fills it.
        Textbox[i]->setEnabled(false);
        setBase(Textbox[i], QColor(0xC0, 0xC0, 0xC0));
        Combo1[i] = new QComboBox(page);
        lay->addWidget(Textonoff[i], i, 0);
        lay->addWidget(Textbox[i], i, 1, Qt::AlignLeft);
        lay->addWidget(Combo1[i], i, 2, Qt::AlignLeft);
    }
    lay->setColumnStretch(3, 1);
    lay->setRowStretch(Items, 1);
    Textonoff[0]->setToolTip(SwitchTip);
    Textbox[0]->setToolTip(QStringLiteral("Skriv in rubriktext/ettikett för textfält"));
    SSIndexTab1->addTab(scrolled(page), QStringLiteral("Textfält"));
}

// 4 "Password".
void Formbox::makePasswordSection()
{
    auto *page = new QWidget;
    Passwd = new QLineEdit(page);
    Passwd->setEchoMode(QLineEdit::Password);
    Passwd->setEnabled(false);
    // The button starts as "Inaktiv", matching the disabled field beside it.
    Command8 = makeButton(Inactive, SwitchTip, page);
    auto *lay = new QHBoxLayout(page);
    lay->addWidget(Passwd, 0, Qt::AlignTop);
    lay->addWidget(Command8, 0, Qt::AlignTop);
    lay->addStretch(1);
    SSIndexTab1->addTab(page, QStringLiteral("Password"));
}

// 5 "Select".
void Formbox::makeSelectSection()
{
    auto *page = new QWidget;
    Selectt = new QComboBox(page);
    Selectt->setMinimumContentsLength(20);
    Selectt->setEnabled(false);
    AntSelects = new QComboBox(page);
    // The row-count list and both edit buttons start disabled with the list; Command1_Click
    // switches all four together.
    AntSelects->setEnabled(false);
    Command1 = makeButton(Inactive, SwitchTip, page);
    Command2 = makeButton(QStringLiteral("Lägg till"), QStringLiteral("Lägg till nytt listval"), page);
    Command2->setEnabled(false);
    Command3 = makeButton(QStringLiteral("Ta bort"), QStringLiteral("Radera markerat listval"), page);
    Command3->setEnabled(false);
    auto *lay = new QGridLayout(page);
    lay->addWidget(Selectt, 0, 0);
    lay->addWidget(Command1, 0, 1);
    lay->addWidget(AntSelects, 1, 0);
    auto *edit = new QHBoxLayout;
    edit->addWidget(Command2);
    edit->addWidget(Command3);
    edit->addStretch(1);
    lay->addLayout(edit, 2, 0, 1, 2);
    lay->setRowStretch(3, 1);
    lay->setColumnStretch(2, 1);
    SSIndexTab1->addTab(page, QStringLiteral("Select"));
}

void Formbox::connectHandlers()
{
    // All five section builders and the constructor's bottom buttons must exist before this runs,
    // because every connect uses their pointers. The size lists get their handlers here, so only
    // selections made after this call reach the size handlers.
    connect(Command8, &QPushButton::clicked, this, &Formbox::Command8_Click);
    connect(Command1, &QPushButton::clicked, this, &Formbox::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Formbox::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Formbox::Command3_Click);
    connect(TextboxOnOff, &QPushButton::clicked, this, &Formbox::TextboxOnOff_Click);
    connect(Rows, &QComboBox::currentIndexChanged, this, &Formbox::Rows_Click);
    connect(Cols, &QComboBox::currentIndexChanged, this, &Formbox::Cols_Click);
    connect(Command3D4, &QPushButton::clicked, this, &Formbox::Command3D4_Click);
    connect(Command3D2, &QPushButton::clicked, this, &Formbox::Command3D2_Click);
    for (int i = 0; i < Items; ++i) {
        // Each lambda captures its row number, so a single handler method serves all ten rows of a
        // column.
        connect(Textonoff[i], &QPushButton::clicked, this, [this, i] { Textonoff_Click(i); });
        connect(Command9[i], &QPushButton::clicked, this, [this, i] { Command9_Click(i); });
        connect(Command10[i], &QPushButton::clicked, this, [this, i] { Command10_Click(i); });
        connect(Label[i], &QPushButton::clicked, this, [this, i] { Label_Click(i); });
        connect(LabelOpt[i], &QPushButton::clicked, this, [this, i] { LabelOpt_Click(i); });
        connect(Combo1[i], &QComboBox::currentIndexChanged, this, [this, i] { Combo1_Click(i); });
    }
}

// Over the main window: a click on a document leaves it in front, and the
// keys typed into it stay out of the page.
Formbox::Formbox()
    : DefaultDialog(mainWindow())
{
    setWindowTitle(QStringLiteral("Konfigurera formulär"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // Left: what has been chosen.
    auto *heading = new QLabel(QStringLiteral("Formulär"), this);
    QFont hf = heading->font();
    hf.setBold(true);
    hf.setPointSizeF(hf.pointSizeF() * 1.4);
    heading->setFont(hf);
    heading->setFrameShape(QFrame::Panel);
    heading->setFrameShadow(QFrame::Raised);
    heading->setMargin(6);
    auto *strip = new QLabel(QStringLiteral("Detta har du valt att infoga:"), this);
    strip->setFrameShape(QFrame::Panel);
    strip->setFrameShadow(QFrame::Sunken);
    strip->setMargin(2);
    QFrame *preview = makePreview();

    // Right: the instruction and the six sections.
    auto *instruction = new QLabel(
        QStringLiteral("I denna meny kan du skapa formulär! Aktivera de kontroller du behöver och konfigurera dom "
                       "med t ex rätt rubriker eller innehåll. Se den vita boxen till vänster för att kontrollera "
                       "vilka kontroller du har valt."),
        this);
    instruction->setWordWrap(true);
    SSIndexTab1 = new QTabWidget(this);

    // The order of these calls fixes the tab indices: 0 Textbox, 1 Checkbox, 2 Optionbox, 3
    // Textfält, 4 Password, 5 Select.
    makeTextboxSection();
    makeChoiceSections();
    makeTextFieldSection();
    makePasswordSection();
    makeSelectSection();
    // Opens on the Textbox tab, whose on/off button gets the keyboard focus below.
    SSIndexTab1->setCurrentIndex(0);

    CentForm = new QCheckBox(QStringLiteral("Centrera formulär i hemsida"), this);
    Command3D4 = makeButton(QStringLiteral("Infoga"), this);
    Command3D4->setDefault(true);
    Command3D2 = makeButton(QStringLiteral("Avbryt"), this);

    heading->setFixedWidth(240);
    strip->setFixedWidth(240);
    auto *left = new QVBoxLayout;
    left->addWidget(heading);
    left->addWidget(strip);
    left->addWidget(preview, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(instruction);
    right->addWidget(SSIndexTab1, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(CentForm);
    bottom->addStretch(1);
    bottom->addWidget(Command3D4);
    bottom->addWidget(Command3D2);
    right->addLayout(bottom);
    auto *lay = new QHBoxLayout(this);
    lay->addLayout(left);
    lay->addLayout(right, 1);
    resize(820, 560);
    // The keys start in the first field of the section shown, not on the
    // preview's dummies.
    TextboxOnOff->setFocus();

    connectHandlers();
}

void Formbox::Form_Load()
{
    // Each size list gets the entries 1 to 100, so index k holds k + 1. The select list's row
    // choice gets the same range as text, built by rowsEntry.
    for (int n = 1; n <= 100; ++n) {
        Rows->addItem(QString::number(n));
        Cols->addItem(QString::number(n));
        AntSelects->addItem(FormWriter::rowsEntry(n));
    }
    for (int n = 1; n <= 100; ++n) {
        for (QComboBox *c : Combo1)
            c->addItem(QString::number(n));
    }
    // Choosing runs the size updates, as the user's choice does.
    for (QComboBox *c : Combo1) {
        // Going through -1 makes the next selection a real change, so the size handler runs even
        // if index 39 was already current. While the index is -1, the empty text gives a width of
        // 0. Index 39 is "40", which gives 4000 twips.
        c->setCurrentIndex(-1);
        c->setCurrentIndex(39);
    }
    Rows->setCurrentIndex(-1);
    // Index 9 is "10" rows, giving 1000 twips of height; Cols index 39 is "40", giving 4000 twips
    // of width. These match the Form defaults.
    Rows->setCurrentIndex(9);
    Cols->setCurrentIndex(-1);
    Cols->setCurrentIndex(39);
    AntSelects->setCurrentIndex(0);
}

void Formbox::Command8_Click()
{
    // The text is still "Inaktiv" when an off section is pressed, so on is true, the field is
    // enabled and the dummy is shown.
    const bool on = Command8->text() == Inactive;
    Command8->setText(on ? Active : Inactive);
    Passwd->setEnabled(on);
    dPassword->setVisible(on);
}

void Formbox::Command1_Click()
{
    const bool on = Command1->text() == Inactive;
    Command1->setText(on ? Active : Inactive);
    // The add and remove buttons and the row-count list are enabled only while the list is, so no
    // entry can be added to a section that is off.
    for (QWidget *w : std::initializer_list<QWidget *>{Selectt, AntSelects, Command2, Command3})
        w->setEnabled(on);
    dSelect->setVisible(on);
}

void Formbox::Textonoff_Click(int index)
{
    QLineEdit *box = Textbox.at(index);
    // The enabled state is the row's on flag. The face turns white when on and back to the grey it
    // started with when off.
    const bool on = !box->isEnabled();
    box->setEnabled(on);
    setBase(box, on ? QColor(Qt::white) : QColor(0xC0, 0xC0, 0xC0));
    SetPreviewTextarea();
}

void Formbox::Command9_Click(int index)
{
    Check1.at(index)->setEnabled(!Check1.at(index)->isEnabled());
    SetPreviewCheckbox();
}

void Formbox::Command10_Click(int index)
{
    Option1.at(index)->setEnabled(!Option1.at(index)->isEnabled());
    SetPreviewOptionbox();
}

void Formbox::TextboxOnOff_Click()
{
    const bool on = !Text->isEnabled();
    Text->setEnabled(on);
    Cols->setEnabled(on);
    Rows->setEnabled(on);
    SetPreviewTextbox();
}

void Formbox::SetPreviewTextarea()
{
    bool any = false;
    // The one-line dummy stands for all ten text fields, so it stays visible while any row is on.
    for (const QLineEdit *b : Textbox)
        any = any || b->isEnabled();
    dTextarea->setVisible(any);
}

void Formbox::SetPreviewCheckbox()
{
    bool any = false;
    for (const QCheckBox *b : Check1)
        any = any || b->isEnabled();
    dCheckbox->setVisible(any);
}

void Formbox::SetPreviewOptionbox()
{
    bool any = false;
    for (const QRadioButton *b : Option1)
        any = any || b->isEnabled();
    dOptionbox->setVisible(any);
}

void Formbox::SetPreviewTextbox()
{
    dTextbox->setVisible(Text->isEnabled());
}

void Formbox::Combo1_Click(int index)
{
    // The entry number times 100 gives twips. For example, "25" gives 2500 twips, which is 167
    // pixels at 96 dpi.
    setWidthTwips(Textbox.at(index), entryNumber(Combo1.at(index)) * 100);
}

void Formbox::Rows_Click()
{
    setHeightTwips(Text, entryNumber(Rows) * 100);
}

void Formbox::Cols_Click()
{
    setWidthTwips(Text, entryNumber(Cols) * 100);
}

void Formbox::Command2_Click()
{
    // A blank answer adds nothing, whether the user cancelled the box or left it empty.
    const QString answer = inputBox(QStringLiteral("Ange text för att skapa nytt val:"), QString());
    if (!answer.isEmpty())
        Selectt->addItem(answer);
    // Still empty after a cancelled first entry: nothing to choose.
    if (Selectt->count() > 0)
        Selectt->setCurrentIndex(0);
}

void Formbox::Command3_Click()
{
    // currentIndex is -1 when the list is empty, so pressing remove on an empty list does nothing.
    const int at = Selectt->currentIndex();
    if (at >= 0)
        Selectt->removeItem(at);
}

QString Formbox::GetNewLabel()
{
    return inputBox(QStringLiteral("Ange ettikett:"), QStringLiteral("NY ETTIKETT"), QString());
}

void Formbox::Label_Click(int index)
{
    // Only a row that is on can be named; an off row gets a warning instead and keeps its caption.
    if (!Check1.at(index)->isEnabled()) {
        msgBox(QStringLiteral("KAN EJ SKAPA ETTIKETT"),
               QStringLiteral("Denna meny är ej aktiv, aktivera den och försök igen..."), MsgIcon::Exclamation);
        return;
    }
    // The caption holds the label through literalCaption; formState turns it back with
    // typedFromCaption.
    Check1.at(index)->setText(literalCaption(GetNewLabel()));
}

void Formbox::LabelOpt_Click(int index)
{
    if (!Option1.at(index)->isEnabled()) {
        msgBox(QStringLiteral("NO LABEL"), QStringLiteral("Denna meny är ej aktiv, aktivera den och försök igen..."),
               MsgIcon::Exclamation);
        return;
    }
    Option1.at(index)->setText(literalCaption(GetNewLabel()));
}

void Formbox::Option1_MouseDown(int index, Qt::MouseButton button)
{
    // Presses with any other mouse button leave the caption as it is.
    if (button == Qt::RightButton)
        Option1.at(index)->setText(literalCaption(GetNewLabel()));
}

bool Formbox::eventFilter(QObject *watched, QEvent *event)
{
    // Only presses on one of the ten radio buttons are handled here; every other event and object
    // goes to the base filter.
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < Items; ++i) {
            if (watched != Option1.at(i))
                continue;
            const auto *me = static_cast<QMouseEvent *>(event);
            Option1_MouseDown(i, me->button());
            // A right press names the item; it does not select it.
            return me->button() == Qt::RightButton;
        }
    }
    return QDialog::eventFilter(watched, event);
}

FormWriter::Form Formbox::formState() const
{
    FormWriter::Form f;
    f.centred = CentForm->isChecked();
    f.password = Passwd->isEnabled();
    f.select = Selectt->isEnabled();
    for (int i = 0; i < Selectt->count(); ++i)
        f.entries << Selectt->itemText(i);
    // The entry text holds the number inside a sentence, and rowsOfEntry takes the number out.
    f.selectRows = FormWriter::rowsOfEntry(AntSelects->currentText());
    for (int i = 0; i < Items; ++i) {
        // The size list's text, "1" to "100", goes into the form unchanged as the field's size.
        f.textFields[i] = {Textbox.at(i)->isEnabled(), Textbox.at(i)->text(), Combo1.at(i)->currentText()};
        // The captions show the labels as typed; the page gets the typed text.
        f.checks[i] = {Check1.at(i)->isEnabled(), typedFromCaption(Check1.at(i)->text())};
        f.radios[i] = {Option1.at(i)->isEnabled(), typedFromCaption(Option1.at(i)->text())};
    }
    f.textArea = Text->isEnabled();
    f.rows = Rows->currentText();
    f.cols = Cols->currentText();
    return f;
}

void Formbox::Command3D2_Click()
{
    // The dialog is unloaded, and pending events are then handled before the click handler
    // returns.
    unload();
    QCoreApplication::processEvents();
}

void Formbox::Command3D4_Click()
{
    // Without a document the choices stay, so nothing is lost.
    if (!DocWriter::forActive())
        return;
    // The dialog is hidden before the address prompt, so the prompt does not appear over it.
    hide();
    QCoreApplication::processEvents();
    const QString fallback =
        Services::settings().get(QStringLiteral("Default"), QStringLiteral("MyMailLink"), QString());
    const QString address = inputBox(QStringLiteral("Vill du posta detta formulär till denna Email-adress?"),
                                     QStringLiteral("Adress till mottagare av formulär"), fallback);
    {
        BusyCursor busy;
        // The active document is looked up again because the prompt runs its own event loop, and
        // the document may have changed or closed meanwhile. If no writer is found, nothing is
        // written, but the dialog is still unloaded.
        if (std::optional<DocWriter> w = DocWriter::forActive())
            w->write(FormWriter::pieces(formState(), address));
    }
    unload();
    QCoreApplication::processEvents();
}

void registerFormboxCommands()
{
    // The command only opens the window; the dialog does all the work after that.
    Dispatcher::registerCommand(QStringLiteral("Formulär"), [](CommandTool *) { Formbox::showModeless(); });
}
