#pragma once
#include <QDialog>
#include <QPointer>
#include <QList>
#include <QString>

#include "platform/DefaultInstance.h"

// The pieces of documents/DocWriter.h, declared here so that this header
// stays light.
struct DocPiece;
using DocPieces = QList<DocPiece>;
class DocWriter;

class Form1;
class QLabel;
class QPushButton;
class QRadioButton;

// The heading element: "<H2 ALIGN=CENTER>" and its end tag around the
// selected text, or an empty pair. Pure text work.
namespace HeadingHtml {
// " ALIGN=LEFT", " ALIGN=CENTER" or " ALIGN=RIGHT" for 0, 1 and 2.
QString alignText(int choice);
// With a selection the whole tags in the tag colour around the text;
// without one the brackets in the text colour and the inside in the tag colour.
DocPieces headingPieces(const QString &tag, const QString &align, const QString &selected);
} // namespace HeadingHtml

// "Infoga rubrik": the alignment of a heading H1 to H6 (the tag in
// ChosenFile), written at the caret of the active document. Shown modally
// by InsertHeading; unloaded after "&OK".
class RubbBox : public QDialog, public DefaultInstance<RubbBox> {
    Q_OBJECT
    friend class DefaultInstance<RubbBox>;

public:
    static constexpr const char16_t *Prompt = u"Klicka på något av valen nedan för att justera din rubrik!";

    QLabel *Label1 = nullptr;         // the preview
    QRadioButton *Attr1 = nullptr;    // "Vänsterställd"
    QRadioButton *Attr2 = nullptr;    // "Centrerad"
    QRadioButton *Attr3 = nullptr;    // "Högerställd"
    QPushButton *Command1 = nullptr;  // "&OK"

    void Attr1_Click();
    void Attr2_Click();
    void Attr3_Click();
    void Command1_Click();

private:
    RubbBox();
    friend void InsertHeading(const QString &tag);
};

// The heading tools H1 to H6.
void InsertHeading(const QString &tag);

void registerRubbBoxCommands();
