#pragma once
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "dialogs/TableWriter.h"
#include "platform/DefaultWindow.h"

class Form1;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Kolumn-meny": lays out a table (rows and columns of cells holding text,
// links or pictures, placement, borders, spacing, colours, background
// picture) and writes it into the document it was opened for with "Infoga".
// One default instance, shown without blocking; closing it in any way
// forgets everything, its wait for a cell with it: from its first "Länk" or
// picture button until it closes, the link and picture dialogs put their
// results into its current cell.
class Tablebox : public DefaultDialog<Tablebox> {
    Q_OBJECT
    friend class DefaultInstance<Tablebox>;

public:
    // Column width and the height a row gets when a cell is filled, in pixels
    // (3500 and 900 twips).
    static constexpr int ColumnWidth = 233;
    static constexpr int FilledRowHeight = 60;

    // The tool "Tabell".
    static void showModeless();
    // Whether the dialog is there and waits for a link or picture for its
    // current cell.
    static bool waitsForCell();

    // The current cell: where the link and picture dialogs deliver.
    QString currentCellText() const;
    void setCurrentCellText(const QString &text);
    QString cellText(int row, int column) const;
    void setCellText(int row, int column, const QString &text);
    // The grid's line width in pixels: the border width, 1 for "0".
    int gridLineWidth() const;
    // What "Infoga" writes, from the controls as they stand.
    TableWriter::Table table() const;

    QComboBox *Rowsar = nullptr;
    QComboBox *Colsar = nullptr;
    QComboBox *AlignType = nullptr;
    QComboBox *ColAlign = nullptr;
    QComboBox *BordWidth = nullptr;
    QComboBox *RViddProc = nullptr;
    QComboBox *CellSpac = nullptr;
    QComboBox *CellPadd = nullptr;
    QLineEdit *ColorLight = nullptr;
    QLineEdit *ColorDark = nullptr;
    QLineEdit *BgColor = nullptr;
    QLineEdit *BgPic = nullptr;
    QPushButton *Command4 = nullptr;     // light border colour
    QPushButton *Command5 = nullptr;     // dark border colour
    QPushButton *Command6 = nullptr;     // background colour
    QPushButton *Command7 = nullptr;     // background picture
    QTableWidget *Grid1 = nullptr;
    QGroupBox *CellFrame = nullptr;      // "Infoga i celler"
    QPushButton *SSCommand1 = nullptr;   // "Text"
    QPushButton *Command3D3 = nullptr;   // "Länk"
    QPushButton *Command3D5 = nullptr;   // "JPG-bild"
    QPushButton *SSCommand3 = nullptr;   // "GIF-bild"
    QPushButton *SSCommand2 = nullptr;   // "Radera cell"
    QPushButton *ResetValues = nullptr;  // "Nollställ allt"
    QPushButton *Command3D4 = nullptr;   // "Infoga"
    QPushButton *Command3D2 = nullptr;   // "Stäng"
    QPushButton *Command28 = nullptr;    // help
    QGroupBox *TemplateFrame = nullptr;  // "Mallar"
    QPushButton *Command2 = nullptr;     // "Hämta"
    QPushButton *Command1 = nullptr;     // "Spara"
    QPushButton *Command3 = nullptr;     // "Radera"
    QLabel *Mallfil = nullptr;

    void Form_Load();
    void Reset();
    void SetColBredd();
    void Rowsar_Click();
    void Colsar_Click();
    void BordWidth_Click();
    void Grid1_DblClick();
    void Grid1_KeyPress(const QString &typed, bool backspace);
    void Grid1_RightButton();
    void SSCommand1_Click();
    void SSCommand2_Click();
    void Command3D3_Click();
    void Command3D5_Click();
    void SSCommand3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command3D4_Click();
    void Command3D2_Click();
    void Command28_Click();
    // The templates: "Spara", "Hämta", "Radera".
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

protected:
    // Escape: with cells filled in, only after the user agrees to lose them.
    std::optional<DiscardQuestion> discardQuestion() const override;

private:
    Tablebox();
    bool hasFilledCells() const;
    void pickColor(QLineEdit *box);
    void beginCellRequest();
    void fillCurrentRow();
    int m_lineWidth = 1;
    bool m_waitsForCell = false;
};

void registerTableboxCommands();
