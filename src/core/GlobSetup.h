#pragma once
#include <QDialog>
#include <QFrame>

class QCheckBox;
class QLineEdit;
class QRadioButton;

// A colour sample whose back colour is a colour number (red in the low byte).
class ColorSwatch : public QFrame {
    Q_OBJECT
public:
    explicit ColorSwatch(QWidget *parent = nullptr);
    int backColor() const { return m_color; }
    void setBackColor(int colorNumber);
Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    int m_color = 0;
};

// The settings dialog "Inställningar i Orbelune". One default instance,
// loaded hidden on first use; LoadSetup spreads the preferences over its controls.
class GlobSetup : public QDialog {
    Q_OBJECT
public:
    static GlobSetup *instance();   // loads it (hidden) when needed
    static bool isLoaded();
    static void unload();

    // Runs when the dialog is loaded.
    void Form_Load();
    // Loads the preferences again (OK, and the load while SetupReady is true).
    void ReloadSetup();

    // Controls that the preference load fills.
    QRadioButton *ChkCodeYes = nullptr, *ChkCodeNo = nullptr;
    QRadioButton *AutoCopyYes = nullptr, *AutoCopyNo = nullptr;
    QRadioButton *AddLogoYes = nullptr, *AddLogoNo = nullptr;
    QRadioButton *Sidfot = nullptr, *Sidhuvud = nullptr;
    QLineEdit *PhotoEdit = nullptr;
    QCheckBox *UseColorTaggs = nullptr;
    ColorSwatch *ColorTagg = nullptr, *ColorRem = nullptr, *ColorImg = nullptr, *ColorLink = nullptr;
    QRadioButton *BrYes = nullptr, *BrNo = nullptr;
    QCheckBox *Autokod = nullptr;
    QRadioButton *KonvSweCharYes = nullptr, *KonvSweCharNo = nullptr;
    QLineEdit *StandKat = nullptr;
    QLineEdit *EpostAdress = nullptr;
    QCheckBox *ChkBrokelinks = nullptr;
    QCheckBox *SyntaxHelp = nullptr;
    QCheckBox *AssHelp = nullptr;
    QCheckBox *ChkCreateNew = nullptr;
    QCheckBox *ShowRemind = nullptr;
    QLineEdit *DefOpenValuesAuthor = nullptr, *DefOpenValuesDescription = nullptr, *DefOpenValuesKeywords = nullptr;
    QLineEdit *PathNS = nullptr;
    QRadioButton *TipsYes = nullptr, *TipsNo = nullptr;

private:
    GlobSetup();
    ~GlobSetup() override;
    void createControls();
};
