#include "Prompts.h"
#include "Services.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <memory>

#include "PromptWindow.h"

int msgBox(const QString &title, const QString &text, MsgIcon icon, MsgButtons buttons, int defaultButton,
           bool systemModal)
{
    return Services::prompts().messageBox({title, text, icon, buttons, defaultButton, systemModal, {}});
}

QString inputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    return Services::prompts().inputBox(prompt, title, defaultText);
}

namespace {

// The window the box stands over may go while the box is up (and take the
// box with it): that reads as Escape.
int execGuarded(std::unique_ptr<PromptWindow> &box)
{
    const QPointer<PromptWindow> alive(box.get());
    const int escape = box->escapeAnswer();
    const int answer = box->exec();
    if (!alive) {
        (void)box.release();
        return escape;
    }
    return answer;
}

} // namespace

int QtPrompts::messageBox(const MessageRequest &r)
{
    std::unique_ptr<PromptWindow> box = PromptWindow::message(r, QApplication::activeWindow());
    return execGuarded(box);
}

QString QtPrompts::inputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    std::unique_ptr<PromptWindow> box = PromptWindow::input(prompt, title, defaultText, QApplication::activeWindow());
    if (execGuarded(box) != Answer::OK)
        return QString();
    // An untouched empty field reads as a null text, which is Cancel's answer.
    const QString typed = box->field()->text();
    return typed.isNull() ? QStringLiteral("") : typed;
}

int msgBoxWithList(const QString &title, const QString &text, const QStringList &details, MsgIcon icon,
                   MsgButtons buttons, int defaultButton)
{
    return Services::prompts().messageBox({title, text, icon, buttons, defaultButton, false, details});
}
