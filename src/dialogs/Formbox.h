#pragma once
#include <QDialog>
#include <QPointer>
#include <array>

#include "dialogs/FormWriter.h"
#include "platform/DefaultWindow.h"

class Form1;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// "Konfigurera formulär": puts a mail-posted form together (password,
// select list, ten text fields, ten check boxes, ten radio buttons, a text
// area, centring) with a preview of what is switched on; "Infoga" asks for
// the address and writes the form. Shown without blocking; every opening
// starts from the defaults. A section or row is on exactly when its key
// control is enabled.
class Formbox : public DefaultDialog<Formbox> {
    Q_OBJECT
    friend class DefaultInstance<Formbox>;

public:
    static constexpr int Items = FormWriter::ItemCount;

    // The tool "Formulär": the status window while loading, then shown without blocking.
    static void showModeless();

    QPushButton *Command3D4 = nullptr;   // "Infoga"
    QPushButton *Command3D2 = nullptr;   // "Avbryt"
    QCheckBox *CentForm = nullptr;       // centre the form in the page
    QTabWidget *SSIndexTab1 = nullptr;

    // Password.
    QLineEdit *Passwd = nullptr;
    QPushButton *Command8 = nullptr;     // "Inaktiv" / "Aktiv"
    // Select list.
    QComboBox *Selectt = nullptr;
    QComboBox *AntSelects = nullptr;
    QPushButton *Command1 = nullptr;     // "Inaktiv" / "Aktiv"
    QPushButton *Command2 = nullptr;     // "Lägg till"
    QPushButton *Command3 = nullptr;     // "Ta bort"
    // Text fields.
    std::array<QLineEdit *, Items> Textbox{};
    std::array<QPushButton *, Items> Textonoff{};
    std::array<QComboBox *, Items> Combo1{};
    // Check boxes.
    std::array<QCheckBox *, Items> Check1{};
    std::array<QPushButton *, Items> Command9{};
    std::array<QPushButton *, Items> Label{};
    // Radio buttons.
    std::array<QRadioButton *, Items> Option1{};
    std::array<QPushButton *, Items> Command10{};
    std::array<QPushButton *, Items> LabelOpt{};
    // Text area.
    QPlainTextEdit *Text = nullptr;
    QComboBox *Rows = nullptr;
    QComboBox *Cols = nullptr;
    QPushButton *TextboxOnOff = nullptr;
    // The preview.
    QLineEdit *dPassword = nullptr;
    QComboBox *dSelect = nullptr;
    QLineEdit *dTextarea = nullptr;      // stands for the one-line text fields
    QPlainTextEdit *dTextbox = nullptr;  // stands for the text area
    QCheckBox *dCheckbox = nullptr;
    QRadioButton *dOptionbox = nullptr;
    QPushButton *dReset = nullptr;
    QPushButton *dSubmit = nullptr;

    void Form_Load();
    void Command8_Click();
    void Command1_Click();
    void Textonoff_Click(int index);
    void Command9_Click(int index);
    void Command10_Click(int index);
    void TextboxOnOff_Click();
    void Combo1_Click(int index);
    void Rows_Click();
    void Cols_Click();
    void Command2_Click();
    void Command3_Click();
    void Label_Click(int index);
    void LabelOpt_Click(int index);
    void Option1_MouseDown(int index, Qt::MouseButton button);
    void Command3D2_Click();
    void Command3D4_Click();

    // What the controls hold now, as the form writer takes it.
    FormWriter::Form formState() const;
    // A control's design size in twips.
    static int widthTwips(const QWidget *w);
    static int heightTwips(const QWidget *w);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Formbox();
    // What the window is built of: the preview, the six sections, the handlers.
    QFrame *makePreview();
    void makeTextboxSection();
    void makeChoiceSections();
    void makeTextFieldSection();
    void makePasswordSection();
    void makeSelectSection();
    void connectHandlers();
    void SetPreviewTextbox();
    void SetPreviewCheckbox();
    void SetPreviewOptionbox();
    void SetPreviewTextarea();
    QString GetNewLabel();
    // Where "Infoga" writes: the document the dialog was opened for.
};

// The command "Formulär".
void registerFormboxCommands();
