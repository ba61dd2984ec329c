#pragma once
#include <QDialog>
#include <QPointer>
#include <QList>
#include <QString>

#include "platform/DefaultWindow.h"

// The pieces of documents/DocWriter.h, declared here so that this header
// stays light.
struct DocPiece;
using DocPieces = QList<DocPiece>;
class DocWriter;

class Form1;
class QLabel;
class QLineEdit;
class QPushButton;

// The texts of an e-mail link. Pure text work.
namespace MailHtml {
// Start tag in the link colour, the visible text, the end tag.
DocPieces textLink(const QString &address, const QString &visibleText);
// Start tag, a picture tag (in the picture colour) by its file name, the end tag.
DocPieces pictureLink(const QString &address, const QString &pictureFile);
} // namespace MailHtml

// "Skapa Epost-länk": an A element with a "mailto:" address around a text or
// a picture, written at the caret of the document it was opened for. The
// address is the text selected there, else the user's own address of the
// settings ("RegMailLink"); the visible text is remembered ("MyMailText").
// One default instance, shown without blocking, loaded at each showing.
class MailLink : public DefaultDialog<MailLink> {
    Q_OBJECT
    friend class DefaultInstance<MailLink>;

public:
    static constexpr const char16_t *ChosenPictureText = u"<Vald bild>";

    // The tool "Epost-länk".
    static void showModeless();

    QLineEdit *Text1 = nullptr;     // "Epost-adress:"
    QLineEdit *Text2 = nullptr;     // "Synlig text i länk:"
    QPushButton *Command3 = nullptr;   // "Ersätt synlig text mot bild"
    QPushButton *Command2 = nullptr;   // "Infoga"
    QPushButton *Command1 = nullptr;   // "Stäng"

    // The picture chosen: its folder (ending with "/") and file name.
    QString pictureFolder() const { return m_pictureFolder; }
    QString pictureFile() const { return m_pictureFile; }

    void Form_Load();
    void Command3_Click();
    void Command2_Click();
    void Command1_Click();

private:
    MailLink();
    QString m_pictureFolder;
    QString m_pictureFile;
};
