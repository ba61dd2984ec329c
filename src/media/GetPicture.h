#pragma once
#include <QDialog>
#include <QString>

#include "platform/DefaultWindow.h"

class FolderBrowser;
class QLabel;
class QPushButton;
class QToolButton;

// "Välj bild": the picture picker. It opens where PickerStartFolder says; a
// caller may set the caption and point it at another folder, then shows it
// modally:
//
//   GetPicture *p = GetPicture::instance();          // its load empties ChosenPath
//   p->setWindowTitle(...); p->pointAt(folder);       // both optional
//   state().ChosenFile.clear();
//   GetPicture::showModal();
//
// Only "OK" with a file selected leaves a choice: state().ChosenPath the
// folder with its "/", state().ChosenFile the file's name, both as spelt on
// disk. OK with no file selected, or closed any other way, both are empty.
class GetPicture : public DefaultDialog<GetPicture> {
    Q_OBJECT
    friend class DefaultInstance<GetPicture>;

public:
    // True when a picture was chosen.
    static bool showModal();

    void Form_Load();
    // Points the lists at a folder; false when it cannot be read.
    bool pointAt(const QString &folder);

    void File1_Click(const QString &name);
    void Command2_Click();   // favourite folder
    void Command1_Click();   // "OK"

    // Drive, folder and file lists in one; pattern "*.gif;*.jpg".
    FolderBrowser *Dir1 = nullptr;
    QToolButton *Command2 = nullptr;
    QLabel *Picture1 = nullptr;   // the preview
    QLabel *Label1 = nullptr;     // "Storlek:"
    QLabel *Size = nullptr;
    QPushButton *Command1 = nullptr;

    // The full path of the file last clicked; the picker's own, never a result.
    QString clickedPath() const { return m_clicked; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    GetPicture();
    QString m_clicked;
};
