#pragma once
#include <QDialog>
#include <QPointer>
#include <QSize>
#include <QString>
#include <optional>

#include "platform/DefaultWindow.h"

class FolderBrowser;
class Form1;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QMovie;
class QPushButton;
class QRadioButton;
class QToolButton;

// "Infoga bild": browse for a picture, see it with its size, and insert an
// IMG tag for it (sized, aligned, centred, or as a picture button), make it
// the page's background, hand it to the image-map editor or open it in the
// picture editor. Shown without blocking; it writes into the document that
// was active when it was shown, or, when another dialog asked for a picture
// (the table dialog waiting for a cell, or the code wizard through
// showForCodeWizard), into that dialog.
//
//   Fotolista::showWithPattern(QStringLiteral("*.gif"));   // caption "Infoga GIF-bild"
class Fotolista : public DefaultDialog<Fotolista> {
    Q_OBJECT
    friend class DefaultInstance<Fotolista>;

public:
    // Sets the file pattern (which moves the folder list to the working
    // folder and may set the caption) and shows the dialog without blocking.
    static void showWithPattern(const QString &pattern);
    // The code wizard's picker, shown modally: a picture's name is all it can
    // give (no placement, size, background, link button or image map), from
    // the GIF and JPEG files, into the wizard's current cell.
    static void showForCodeWizard();
    bool isForCodeWizard() const { return m_forCodeWizard; }

    // Puts name as background picture into the BODY tag of the document (the
    // active one when none is given): before the ">" that closes each BODY
    // start tag, or as a new BODY tag at the caret when there is none.
    static void SearchColorLine(const QString &name);

    // The pattern handler: the folder list moves to the working folder;
    // "*.gif" and "*.jpg" give their captions.
    void setPattern(const QString &pattern);
    void PreviewPic();

    // Handlers.
    void Command3D3_Click();   // "Infoga"
    void Command3D1_Click();   // "Redigera"
    void Command3D2_Click();   // "&Stäng"
    void SSCommand1_Click();   // "Bildmapp"
    void Command2_Click();     // favourite folder
    void AsBack_Click();
    void MakeButtPic_Click();
    void Option3D1_Click();

    QLabel *Bildram = nullptr;
    QLabel *Picture2 = nullptr;
    QLabel *PicAnim = nullptr;
    FolderBrowser *Dir1 = nullptr;   // drive, folder and file lists
    QToolButton *Command2 = nullptr;
    QPushButton *Command3D2 = nullptr;
    QPushButton *SSCommand1 = nullptr;
    QPushButton *Command3D1 = nullptr;
    QPushButton *Command3D3 = nullptr;
    QRadioButton *AlignRight = nullptr;
    QRadioButton *AlignCenter = nullptr;
    QRadioButton *AlignLeft = nullptr;
    QRadioButton *Option3D1 = nullptr;
    QRadioButton *AsBack = nullptr;
    QRadioButton *MakeButtPic = nullptr;
    QCheckBox *ChangeSize = nullptr;
    QCheckBox *PictPath = nullptr;

    // The previewed picture's size in pixels; nothing before a preview or
    // for a file that is not a picture.
    std::optional<QSize> previewSize() const { return m_size; }
    // Where the picture goes when no other dialog asked for it.
    // The full path of the selected file, empty when none is selected.
    QString selectedPath() const;

private:
    Fotolista();
    std::optional<QSize> m_size;
    // The picture button's link, as the link dialog answered it.
    QString m_buttonUrl;
    QString m_buttonExtras;
    bool m_forCodeWizard = false;
    QMovie *m_movie = nullptr;
    QButtonGroup *m_options = nullptr;
};
