#pragma once
#include <QDialog>
#include <QString>

#include "platform/DefaultInstance.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// "Inställning för egen knapp": caption, tooltip, icon and text of one own
// button. Shown modally by EditEgetButton, which reads the fields after OK;
// nothing is stored by the dialog itself.
class EgenTextMassa : public QDialog, public DefaultInstance<EgenTextMassa> {
    Q_OBJECT
    friend class DefaultInstance<EgenTextMassa>;

public:
    QLabel *Label1 = nullptr;
    QLineEdit *Knapptext = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *ToolText = nullptr;
    QLabel *Label2 = nullptr;
    QPlainTextEdit *Text1 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *icoPicture = nullptr;
    QLabel *Picture1 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;
    QPushButton *Command4 = nullptr;
    QToolButton *SSCommand1 = nullptr;

    // The picture icoPicture holds, by name as the layout keeps it (a path
    // relative to the installation folder, or absolute); empty while none.
    QString iconName() const { return m_iconName; }
    // The default own-button icon that Picture1 holds.
    static QString defaultIconName();
    // Puts a text into Text1, cut to its limit; true when it was cut.
    bool setBoxText(const QString &text);
    // Puts the button's stored text into Text1 whole, also one longer than
    // the limit (stored before it, or written by hand): OK writes back what
    // the box holds, and only what comes in later is held to the limit.
    void setStoredText(const QString &text);

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void SSCommand1_Click();

private:
    EgenTextMassa();
    void setIcon(const QString &name);
    void keepTextWithinLimit(int position, int added);
    QString m_iconName;
    bool m_cutting = false;
};

// Shows EgenTextMassa for the own button of the settings tool and stores what
// the user confirmed.
void EditEgetButton(const QString &toolName, const QString &caption);
// The settings tools of the own buttons, "InstEget1" and on.
void registerOwnButtonSettingsCommands();
