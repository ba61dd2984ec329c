#pragma once
#include <QDialog>
#include <QList>
#include <QPointer>

#include "platform/DefaultWindow.h"

class FolderBrowser;
class Form1;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

// "Inbädda ljudfiler som objekt - LiveAudio i Netscape": a sound embedded as
// a player with its size, start, repeat, volume, look and visibility,
// followed by a text for browsers without the player. Shown without
// blocking; it writes into the document that was active when it was shown.
class EmbedBox : public DefaultWindow<EmbedBox> {
    Q_OBJECT
    friend class DefaultInstance<EmbedBox>;

public:
    static void showDialog();

    void File1_Click();
    void SSCommand1_Click();   // listen
    void Command2_Click();     // favourite folder
    void Command3D3_Click();   // "Infoga"
    void Command3D1_Click();   // "Stäng"
    void Option_Click(int index);   // a player look: its size into the boxes

    FolderBrowser *Dir1 = nullptr;   // drive, folder and file lists ("*.wav;*.mid;*.au")
    QToolButton *Command2 = nullptr;
    QToolButton *SSCommand1 = nullptr;
    QLabel *Label12 = nullptr;
    QGroupBox *Frame1 = nullptr;
    QLineEdit *Text2 = nullptr;   // width
    QLineEdit *Text3 = nullptr;   // height
    QComboBox *Combo4 = nullptr;  // AUTOSTART
    QComboBox *Combo3 = nullptr;  // LOOP
    QComboBox *Combo5 = nullptr;  // VOLUME
    QComboBox *Combo6 = nullptr;  // HIDDEN
    QList<QRadioButton *> Option; // Option1 .. Option6 at 0 .. 5
    QPushButton *Command3D3 = nullptr;
    QPushButton *Command3D1 = nullptr;

    void reject() override { Command3D1_Click(); }

private:
    EmbedBox();
    void Form_Load();
};
