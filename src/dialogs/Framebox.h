#pragma once
#include <QDialog>
#include <QPointer>
#include <QString>
#include <array>

#include "dialogs/FramesetWriter.h"
#include "platform/DefaultWindow.h"

class Form1;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTabWidget;
class QWidget;

// "Ramar/Frame meny": composes a frameset page of 2, 3 or 4 frames (one tab
// each), the division set with sliders while a small preview follows, a
// document picked for every frame, margins, scroll bars, resizing and
// invisible borders for all frames. "&Infoga" writes the page into the empty
// document window made for it and offers to save it as the site's index page.
// One default instance, shown without blocking.
class Framebox : public DefaultDialog<Framebox> {
    Q_OBJECT
    friend class DefaultInstance<Framebox>;

public:
    // A line of the preview, in twips of its 3000 by 1935 panel; colour as a
    // colour number (0 black, 0xC0C0C0 light grey).
    struct PreviewLine {
        int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
        int BorderColor = 0;
    };

    // The tool "Fönster/Ram": a new, empty document window for the page,
    // then the dialog without blocking.
    static void ShowFrameBox();
    // Closing in any way puts the working folder back as it was at opening.
    static void unload();

    // The folder (with its trailing "/") of the document picked last: where
    // the next picker and the index page's save dialog start. Kept for the
    // whole run, whether the dialog is open or not.
    static inline QString FrameDocFolder;

    // The page as the selected tab describes it.
    FramesetWriter::Frameset frameset() const;
    // The document window the page goes into.
    Form1 *pageDocument() const;

    QTabWidget *SSTab1 = nullptr;
    QLabel *Label2 = nullptr;
    std::array<QScrollBar *, 3> HScroll1{};
    std::array<QScrollBar *, 2> VScroll1{};
    QScrollBar *VScroll2 = nullptr;
    std::array<QLineEdit *, 3> ProcDel{};
    std::array<QLineEdit *, 2> ProcDel2{};
    QLineEdit *ProcDel3 = nullptr;
    std::array<QWidget *, 3> SSPanel3{};
    std::array<PreviewLine, 3> FBar{};
    std::array<PreviewLine, 2> Line2{};
    PreviewLine Line3;
    std::array<QLineEdit *, 3> Text1{};
    std::array<QLineEdit *, 3> Text2{};
    std::array<QLineEdit *, 3> Text3{};   // Text3[0] on the 3-frame tab, [1] and [2] on the 4-frame tab
    std::array<QPushButton *, 3> PickDoc{};
    std::array<QPushButton *, 3> PickDoc2{};
    std::array<QPushButton *, 3> PickDoc3{};
    std::array<QComboBox *, 3> Combo1{};   // "Vä/Hö marginal:"
    std::array<QComboBox *, 3> Combo2{};   // "Öv/Un marginal:"
    std::array<QComboBox *, 3> Combo3{};   // "Visa rullningslist:"
    std::array<QComboBox *, 3> Combo5{};   // "Justerbara ramar:"
    std::array<QCheckBox *, 3> InvisibleFram{};   // index 2 minus the tab
    QPushButton *Command3D4 = nullptr;   // "&Infoga"
    QPushButton *Command3D1 = nullptr;   // "Viktigt!"
    QPushButton *Command3D2 = nullptr;   // "St&äng"
    QPushButton *Agentbutt = nullptr;    // help

    void Form_Load();
    bool Form_QueryUnload();
    void MoveBar(int Index);
    void MoveLine2(int Index);
    void MoveLine3();
    void PickDoc_Click(int Index);
    void PickDoc2_Click(int Index);
    void PickDoc3_Click(int Index);
    void InvisibleFram_Click(int Index);
    void Agentbutt_Click();
    void Command3D1_Click();
    void Command3D2_Click();
    void Command3D4_Click();

private:
    Framebox();
    QWidget *makeTab(int tab);
    void pickInto(QLineEdit *box);
    // The window the page goes into: the empty one made for it; none once
    // that holds text or is gone (a new page is made for it then).
    Form1 *emptyPageWindow() const;
    void repaintPreview();
    QPointer<Form1> m_document;
    QString m_savedWorkDir;
    bool m_closing = false;
};

void registerFrameboxCommands();
