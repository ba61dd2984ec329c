#pragma once
#include <QDialog>

#include "platform/DefaultWindow.h"

class QLabel;
class QPushButton;
class QRadioButton;

// "Välj teckentabell för konvertering": which character table a conversion
// uses. Opens with the HTML-code table chosen every time.
class KonvertType : public DefaultDialog<KonvertType> {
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

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    KonvertType();
};
