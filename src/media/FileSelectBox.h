#pragma once
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "platform/DefaultWindow.h"

class FolderBrowser;
class Form1;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QToolButton;

// "Infoga flera bilder automatiskt": marks any number of files of a folder
// and writes one IMG tag per picture, or one link per file, at the caret of
// the document that was active when it was shown. The caller sets the
// caption, adds the types to Combo1 and selects the first (which sets the
// pattern), then shows it without blocking.
class FileSelectBox : public DefaultDialog<FileSelectBox> {
    Q_OBJECT
    friend class DefaultInstance<FileSelectBox>;

public:
    // Prepares and shows the dialog as the two tools do.
    static void showFor(const QString &caption, const QStringList &types);

    void Form_Load();
    void Form_Activate();
    void Combo1_Click();
    void File1_PathChange();
    void File1_PatternChange();
    void Check4_Click();
    void Slider1_Scroll();
    void Command2_Click();     // favourite folder
    void Command3D3_Click();   // "OK"
    void Command3D1_Click();   // "Avbryt"

    QLabel *Label1 = nullptr;
    QComboBox *Combo1 = nullptr;
    FolderBrowser *Dir1 = nullptr;   // drive, folder and file lists; its file list takes several marks
    QLabel *Label4 = nullptr;
    QToolButton *Command2 = nullptr;
    QCheckBox *Check4 = nullptr;
    QCheckBox *Check1 = nullptr;
    QCheckBox *Check2 = nullptr;
    QCheckBox *Check3 = nullptr;
    QGroupBox *Frame1 = nullptr;
    QSlider *Slider1 = nullptr;
    QLabel *Label5 = nullptr;
    QPushButton *Command3D3 = nullptr;
    QPushButton *Command3D1 = nullptr;

    // The marked files, in list order.
    QStringList markedFiles() const;
    // Marks the files named (a click with Ctrl does the same).
    void markFiles(const QStringList &names);

protected:
    void showEvent(QShowEvent *event) override;

private:
    FileSelectBox();
};
