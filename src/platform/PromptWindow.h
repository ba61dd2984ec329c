#pragma once
#include <QDialog>
#include <QDialogButtonBox>
#include <QList>
#include <QRect>
#include <memory>

#include "Prompts.h"

// A button of a message box, with the answer it gives; the buttons of a
// set in the order they stand.
struct PromptButton {
    int answer;
    QString text;
    QDialogButtonBox::ButtonRole role;
};
QList<PromptButton> promptButtons(MsgButtons buttons);

class QKeyEvent;
class QPushButton;

// A message box answers a plain letter key as the desktop's own message
// boxes do: the letter a button underlines (its "&" letter) clicks it, as
// Alt and the letter do. For a box where no control takes typed letters.
class LetterAnswers : public QObject {
public:
    // Watches box (and is owned by it).
    LetterAnswers(QDialog *box, QList<QPushButton *> buttons);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QPushButton *> m_buttons;
};

class QLineEdit;
class QListWidget;
class QTextEdit;

// The window of a message box or an input box. Its text wraps, between
// words where it can and inside a word (a long path) where it must; the
// window stays inside the screen's available area with its buttons in
// sight, and a text too tall for that scrolls. A message with details shows
// them in a list below its text, which gives way first when the screen is
// short. exec() returns the answer of the button the user chose (Escape and
// the close box: Cancel where there is one, else the last button). A text
// that scrolls, else the list, scrolls with Page Up, Page Down, Up, Down,
// Ctrl+Home and Ctrl+End wherever the focus is; Enter still answers with the
// default button.
class PromptWindow : public QDialog {
    Q_OBJECT

public:
    // Both are built for the screen of parent (else the primary screen) and
    // not yet shown.
    static std::unique_ptr<PromptWindow> message(const MessageRequest &request, QWidget *parent = nullptr);
    static std::unique_ptr<PromptWindow> input(const QString &prompt, const QString &title,
                                               const QString &defaultText, QWidget *parent = nullptr);

    // The buttons in the order given; each answers with its Answer value.
    const QList<QPushButton *> &buttons() const { return m_buttons; }
    QPushButton *button(int answer) const;
    int escapeAnswer() const { return m_escapeAnswer; }
    QTextEdit *textView() const { return m_text; }
    QLineEdit *field() const { return m_field; }   // the input box's; none in a message box
    QListWidget *list() const { return m_list; }   // a message's details; none without them

    // Sizes the window for the screen area given, its frame included.
    void fitInto(const QRect &available);

    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool scrollText(const QKeyEvent &key);
    PromptWindow(const QString &title, const QString &text, QWidget *parent);
    void addButtons(const QList<PromptButton> &wanted, int defaultAnswer);
    void fitForScreen();

    QDialogButtonBox *m_box = nullptr;
    QTextEdit *m_text = nullptr;
    QLineEdit *m_field = nullptr;
    QListWidget *m_list = nullptr;
    QList<QPushButton *> m_buttons;
    QList<int> m_answers;
    int m_escapeAnswer = Answer::Cancel;
    int m_titleRoom = 0;
};
