#pragma once
#include <QList>
#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;

// Page 2 of the side panel: colours every occurrence of a term in the
// active document with one of nine mark colours. The term comes from the
// reference codes ("sys/refkoder.dat", one entry per line) or is typed.
class SearchMarkPage : public QWidget {
    Q_OBJECT
public:
    // No colour chosen: a value none of the nine buttons has.
    static constexpr int NoMarkColor = -1;

    struct ColorButton {
        const char *name;
        int color;          // colour number, red in the low byte
        const char *tip;
    };
    // The nine buttons in their order on the page.
    static const QList<ColorButton> &colorButtons();

    explicit SearchMarkPage(QWidget *parent = nullptr);

    QLabel *Label6 = nullptr;        // "Eget sökbegrepp:"
    QComboBox *Text1 = nullptr;      // the typed term and the terms marked so far
    QLabel *Label13 = nullptr;       // "Markeringsfärg:"
    QList<QToolButton *> colorButtonWidgets;   // Command3, Command2, ... Command34
    QPushButton *Command1 = nullptr; // "Sök text och markera"
    QToolButton *Command25 = nullptr; // help
    QLabel *Label12 = nullptr;       // "Kodlista:"
    QListWidget *List1 = nullptr;    // the reference codes

    // The colour of the next marking and the term; both live as long as the page.
    int MarkColor = NoMarkColor;
    QString SearchTerm;

    // The page tool's fill (the tool has checked that the file is there):
    // the colour back to none, the list filled with every line of the file.
    void load();

    // A colour button's click: its colour for the next marking.
    void colorButton_Click(int color);
    void List1_Click(QListWidgetItem *item);
    void Text1_Change(const QString &text);
    void Command1_Click();
    void Command25_Click();

    // A colour button by its name ("Command3" ...), or nullptr.
    QToolButton *colorButtonNamed(const QString &name) const;
};
