#pragma once
#include <QDialog>
#include <QPointer>
#include <QList>
#include <QString>
#include <functional>

#include "platform/DefaultWindow.h"

// The pieces of documents/DocWriter.h, declared here so that this header
// stays light.
struct DocPiece;
using DocPieces = QList<DocPiece>;
class DocWriter;

class Form1;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class OwnLinkList;

// The texts the link dialog writes. Pure text work, checked without windows.
namespace LinkHtml {

enum class Target { None, Top, Blank, Frame };

// ` onMouseOver="self.status='text';return true"` (one leading blank), or
// the empty text for an empty status text. In the text "'" and "\" go in
// as "\'" and "\\", line breaks as "\n" and "\r", a double quote as
// "&quot;" and an "&" before "#" or a letter as "&amp;".
QString statusExtras(const QString &statusText);
// ` TARGET="value"` (one leading blank): "_top", "_blank" or the frame name
// (written as quotedValue writes it); the empty text for Target::None.
QString targetExtras(Target target, const QString &frameName);
// In each of these the address stands as the address box holds it, written
// by quotedValue, so a browser reads that address whole.
// The A element at the caret: start tag in the link colour, the description
// in the text colour, the end tag in the tag colour.
DocPieces documentLink(const QString &address, const QString &description, const QString &extras);
// The same element as one text, for a table cell.
QString cellLink(const QString &address, const QString &description, const QString &extras);
// The image map's AREA line; its TARGET="_top" is always there.
QString areaLine(const QString &coords, const QString &address, const QString &extras);
// The META refresh element, in the tag colour: interval, "; URL=" and the
// address as one CONTENT value.
DocPieces metaRefresh(const QString &interval, const QString &address);
// A picture that is a link: A around IMG with BORDER="0" and the size text.
// The picture's file name becomes its address.
DocPieces pictureLink(const QString &address, const QString &pictureName, const QString &sizeText);

} // namespace LinkHtml

// "Externa länkar (URL)": composes a link from an address (Url) and a
// description (Adress) and writes it where the opener wants it. A modal
// opener names its request (Request); without one the result goes
//
//   while the table dialog waits for a cell   the whole A element into its current cell
//   otherwise   the A element at the caret of the document the dialog was
//               opened for (the active one when none was open)
//
// The page-refresh mode (showRefresh) writes a META refresh element into
// the head of that document instead; it is the dialog's own mode, so no
// shared answer variable can turn a link into a refresh. Callers that want
// the target options out of the way disable Frame1 after instance().
class UrlBox : public DefaultDialog<UrlBox> {
    Q_OBJECT
    friend class DefaultInstance<UrlBox>;

public:
    // Who receives the insert of a modal showing.
    enum class Request {
        None,            // the document, or the table dialog's cell (above)
        MapArea,         // an AREA line around the rectangle (askMapArea)
        WizardAddress,   // the bare address (askAddress)
        TreeFile,        // the bare address, in ChosenFile
        PictureButton,   // nothing: the dialog only hides, and the picture
                         // dialog reads Url->text() and linkExtras(), then unloads it
    };

    // A modal showing stands over the window that asks (owner), which stays
    // in sight under it; without an owner, over the main window, as do the
    // showings without blocking.
    //
    // Modal (the link tool, the file tree, the picture button): returns once
    // the dialog is closed or hidden.
    static void showModal(Request request = Request::None, QWidget *owner = nullptr);
    // Modal, for the image map editor: an insert hands answer the AREA line
    // around coords (the rectangle in pixels, "x1,y1,x2,y2") after the dialog
    // has unloaded; closed, it hands over nothing.
    static void askMapArea(QWidget *owner, const QString &coords,
                           std::function<void(const QString &areaLine)> answer);
    // Modal, for the code wizard: an insert hands answer the address as typed.
    static void askAddress(QWidget *owner, std::function<void(const QString &address)> answer);
    // Without blocking (the table dialog's "Länk").
    static void showModeless();
    // "Automatisk länkning": without blocking, in page-refresh mode.
    static void showRefresh();
    // Forgets the instance; the local-file mark goes with it.
    static void unload();

    bool isRefreshMode() const { return m_refresh; }
    // The request of the modal showing under way; None otherwise.
    Request request() const { return m_asked.kind; }
    // Whether the address was taken from a file on disk ("..."): such a link
    // goes in without the check of both fields. Cleared when the file
    // dialog is cancelled and by the insert that used it.
    bool linkIsLocalFile() const { return m_localFile; }
    // The extra attributes of the last insert (status text, target), with a
    // leading blank; made afresh for every insert.
    QString linkExtras() const { return m_extras; }

    QLineEdit *Url = nullptr;      // "Adress:"
    QLineEdit *Adress = nullptr;   // "Beskrivning:"
    QGroupBox *Frame1 = nullptr;   // "Tillval"
    QRadioButton *Option1 = nullptr;
    QRadioButton *Option2 = nullptr;
    QRadioButton *Option3 = nullptr;
    QRadioButton *Option4 = nullptr;
    QString Option4Tag;            // the frame name of Option4
    QCheckBox *AddHelp = nullptr;
    QPushButton *Command3D4 = nullptr;   // "Infoga"
    QPushButton *Command3D2 = nullptr;   // "Stäng"
    QPushButton *SSCommand1 = nullptr;   // a file from disk
    QPushButton *HlpLinks = nullptr;
    // The link lists: the own list and bookmark files with their buttons;
    // ListView1 is the list widget's own ("Beskrivning", "Adress").
    QGroupBox *Frame2 = nullptr;         // "Länklistor"
    OwnLinkList *Links = nullptr;
    QTreeWidget *ListView1 = nullptr;
    QRadioButton *SSOption1 = nullptr;   // "Endast beskrivningar"
    QRadioButton *SSOption2 = nullptr;   // "Allt"

    void Command3D4_Click();
    void Command3D2_Click();
    void Option4_Click();
    void SSCommand1_Click();
    void HlpLinks_Click();
    void ListView1_ItemClick(QTreeWidgetItem *item);
    void SSOption1_Click();
    void SSOption2_Click();
    // The last part of a path, after its last separator.
    static QString ParseDir(const QString &path);

private:
    UrlBox();
    // A modal showing's request with what belongs to it; value-initialised
    // it is no request.
    struct Asked {
        Request kind = Request::None;
        QString mapCoords;
        std::function<void(const QString &)> answer;
    };
    static void showModal(Asked asked, QWidget *owner);
    // Makes owner (the main window when none) the window this one stands over.
    void belongTo(QWidget *owner);
    void prepare(bool refresh);
    void writeRefresh(DocWriter &w);
    bool m_refresh = false;
    bool m_localFile = false;
    Asked m_asked;
    QString m_extras;
    // The description as the dialog itself last filled it in (from a file or
    // a list entry): a chosen file may replace that, never what the user typed.
    QString m_filledDescription;
    QButtonGroup *m_targets = nullptr;
};

// The link tools.
void ShowAutoLink();
// A picture of the file page as a link: asks for the address in the link
// dialog and writes A around IMG at the caret. folder and fileName name the
// picture selected in the file tree.
void InsertLinkToTreeFile(const QString &folder, const QString &fileName);

void registerUrlBoxCommands();
