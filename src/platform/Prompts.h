#pragma once
#include <QString>
#include <QStringList>

class QWidget;

// Message boxes and input boxes. Answers use the classic numbering that the
// program's callers compare against (DialogAnswer keeps the last one).
namespace Answer {
enum : int { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
}

enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgButtons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel };

struct MessageRequest {
    QString title;
    QString text;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::OK;
    int defaultButton = 0;      // an Answer value; 0 means the first button
    bool systemModal = false;   // application-modal here
    // Lines (paths, names) shown below the text in a list that scrolls, so
    // that a long list leaves the box within the screen, buttons in sight.
    QStringList details = {};
};

class Prompts {
public:
    virtual ~Prompts() = default;
    virtual int messageBox(const MessageRequest &request) = 0;
    // Returns the typed text, or the empty text when the user cancelled.
    // Cancel's empty text is a null QString; OK on an empty field gives an
    // empty text that is not null, for questions where empty is an answer.
    virtual QString inputBox(const QString &prompt, const QString &title, const QString &defaultText) = 0;
};

// Short forms used all over the program.
int msgBox(const QString &title, const QString &text, MsgIcon icon = MsgIcon::None,
           MsgButtons buttons = MsgButtons::OK, int defaultButton = 0, bool systemModal = false);
QString inputBox(const QString &prompt, const QString &title, const QString &defaultText = QString());
// A message with a list of lines below its text (MessageRequest::details).
int msgBoxWithList(const QString &title, const QString &text, const QStringList &details,
                   MsgIcon icon = MsgIcon::None, MsgButtons buttons = MsgButtons::OK, int defaultButton = 0);

class QtPrompts : public Prompts {
public:
    int messageBox(const MessageRequest &request) override;
    QString inputBox(const QString &prompt, const QString &title, const QString &defaultText) override;
};
