#pragma once
#include <QDialog>

#include "platform/DefaultInstance.h"

class QLabel;
class QPushButton;
class QRadioButton;

// "Välj teckentabell för konvertering": which character table a conversion
// uses. Opens with the HTML-code table chosen every time.
class KonvertType : public QDialog, public DefaultInstance<KonvertType> {
    Q_OBJECT
    friend class DefaultInstance<KonvertType>;

public:
    // Shows it modally. 1 the HTML-code table, 2 the numeric table (also left
    // in DialogAnswer), or 0 when the window was closed without its OK button:
    // then nothing is to be converted.
    static int choose();

    QLabel *Label2 = nullptr;
    QRadioButton *Option2 = nullptr;   // "Teckentabell med HTML-koder"
    QLabel *Label1 = nullptr;
    QRadioButton *Option1 = nullptr;   // "Teckentabell med ASCII-koder"
    QPushButton *Command1 = nullptr;   // "&OK"

    void Option1_Click();
    void Option2_Click();
    void Command1_Click();

    // Escape closes the window as its close box does.
    void reject() override { close(); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    KonvertType();
};
