#pragma once
#include <QDialog>
#include <QPointer>
#include <QString>

#include "platform/DefaultWindow.h"

class FolderBrowser;
class Form1;
class QPushButton;
class QRadioButton;
class QToolButton;

// "Välj en ljudfil": a background sound (played once or all the time) or a
// film clip, picked from the folder lists, listened to first, and written at
// the caret of the document that was active when the dialog was shown.
// Shown without blocking; its insert and close buttons unload it, so every
// tool starts from a fresh dialog.
//
//   Ljudbox::showFor(QStringLiteral("Infoga ljudfil i WAV-format:"), QStringLiteral("*.wav"), false);
class Ljudbox : public DefaultWindow<Ljudbox> {
    Q_OBJECT
    friend class DefaultInstance<Ljudbox>;

public:
    // Shows the dialog, then sets its caption and file pattern; a film hides
    // the two play options.
    static void showFor(const QString &caption, const QString &pattern, bool film);

    void File1_Click();
    void SSCommand1_Click();   // listen
    void Command2_Click();     // favourite folder
    void Command3D3_Click();   // "Infoga"
    void Command3D1_Click();   // "Avbryt"

    FolderBrowser *Dir1 = nullptr;   // drive, folder and file lists
    QToolButton *Command2 = nullptr;
    QToolButton *SSCommand1 = nullptr;
    QRadioButton *Option1 = nullptr;
    QRadioButton *Option2 = nullptr;
    QPushButton *Command3D3 = nullptr;
    QPushButton *Command3D1 = nullptr;

    void reject() override { Command3D1_Click(); }

private:
    Ljudbox();
};
