#pragma once
#include <QSet>
#include <QString>
#include <QWidget>

#include "documents/DocumentFile.h"

class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QPushButton;
class RichEdit;

// The document window: one per open document, held by a QMdiSubWindow of the
// main window's mdiArea and stored in DocWindows() at its slot (Tag).
//
// Editor events reach the Text1_* handlers through an event filter on Text1:
// a key press runs Text1_KeyDown (Qt key code, shift state 1 Shift, 2 Ctrl,
// 4 Alt) and, when the key types a character, Text1_KeyPress with that
// character's code. A handler swallows the key by setting keyCode or keyAscii
// to 0 (a key swallowed in KeyDown gets no KeyPress); KeyPress may change
// keyAscii to type another character instead. Mouse buttons are 1 left,
// 2 right, 4 middle; mouse coordinates are in twips from the editor's
// top-left corner. Text1_Click follows the release of the left button.
class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    RichEdit *Text1 = nullptr;
    QLineEdit *hlpText = nullptr;     // the syntax-help line
    QPushButton *MoreHlp = nullptr;   // "Mer..."
    QLabel *StartTid = nullptr;       // when the document was created or opened
    int Tag = 0;                      // the slot number
    QString MoreHlpTag;               // the keyword MoreHlp opens help at
    int AfterLt = 0;                  // 1 right after "<" was typed in this window

    // How the document's file is written back: encoding, byte-order mark,
    // line breaks and whether a final line break is added.
    DocumentFormat format;
    // The file as it was last read or written here; a save over it first
    // checks whether another program has changed it since.
    FileStamp diskStamp;
    // The files named by the template a new page was made from (canonical
    // paths). A template names them where the user keeps them; the page's
    // first save takes them in as Save As takes a file it no longer reaches
    // (copied into the page's folder with copying on), also into the
    // standard folder the page waits in.
    QSet<QString> templateFiles;

    // "Dokument:" and the slot for a document never saved, else its full path.
    QString Caption() const;
    void setCaption(const QString &caption);
    // The caption starts with "dokument:" (any case).
    bool isNeverSaved() const;
    // The document's working folder: the folder of its file, for a document
    // never saved the standard folder "StandKat". Its addresses are written
    // for this folder, and files it takes in are copied there.
    QString workDir() const;
    QMdiSubWindow *subWindow() const;
    // Closes the window through its sub-window; true when it closed. With
    // discardChanges a changed document goes without the save question.
    bool closeWindow(bool discardChanges);
    // Puts the caret at position, in view, and lets the pending events run;
    // key releases among them leave the row display alone (a new page is
    // still being laid out, its row shown once at the end).
    void placeCaretQuietly(int position);

    // Window events.
    void Form_Load();
    void Form_Activate();
    // False when the close is cancelled.
    bool Form_QueryUnload();
    void Form_Unload();
    void Form_Resize();

    // Editor events (bodies in Form1Keys.cpp).
    void Text1_Change();
    void Text1_KeyDown(int &keyCode, int shift);
    void Text1_KeyPress(int &keyAscii);
    void Text1_KeyUp(int keyCode, int shift);
    void Text1_MouseDown(int button, int shift, int x, int y);
    void Text1_MouseMove(int button, int shift, int x, int y);
    void Text1_MouseUp(int button, int shift, int x, int y);
    void Text1_GotFocus();
    void Text1_Click();
    void MoreHlp_Click();

    // Set from the moment the window starts closing for good.
    bool isUnloaded() const { return m_unloaded; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool m_forwarding = false;
    bool m_unloaded = false;
    // Set only for the length of a closeWindow call that discards the changes.
    bool m_discardChanges = false;
    bool m_placingCaret = false;
};
