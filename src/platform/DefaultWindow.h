#pragma once
#include <QCloseEvent>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <optional>

#include "DefaultInstance.h"
#include "Prompts.h"

// A window with a default instance that unloads when it closes: the close
// box, close() and whatever else closes it leave the next touch a fresh
// window. A window that is no longer the default instance (unloaded, with a
// fresh one made since) is only closed. Widget is the Qt class the window is
// (QDialog, QWidget, QMainWindow); its constructors are this class's.
//
//   class Tablebox : public DefaultDialog<Tablebox> {
//       Q_OBJECT
//       friend class DefaultInstance<Tablebox>;
//       ...
//   };
//   Tablebox::Tablebox() : DefaultDialog(mainWindow()) { ... }
//
// A window with more to do on closing overrides closeEvent, does its part and
// calls this one; one that refuses to close ignores the event and returns
// without calling it. The unloading goes through T::unload(), so a class
// that declares its own unload() has it run here too.
//
// A handler that closes its own window may go on with it until an event loop
// turns: the window is destroyed then, its own processEvents() included
// (unlike a direct unload(), which waits for the loop it was called from).
template<class T, class Widget = QDialog, class Load = RunLoadStep>
class DefaultWindow : public Widget, public DefaultInstance<T, Load> {
public:
    using Widget::Widget;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        event->accept();
        if (DefaultInstance<T, Load>::isDefaultInstance(static_cast<T *>(this)))
            T::unload();
    }
};

// The question Escape asks before it throws away what the user filled in.
struct DiscardQuestion {
    QString title;
    QString text;
};

// A dialog whose Escape (and every reject()) closes it as its close box does:
// it unloads, and a closeEvent of the window's own has its say first, so a
// window that refuses to close while busy refuses Escape too. QDialog's own
// reject() would only hide it and leave the old window loaded.
//
// Escape is quickly pressed, often meant for something else: a dialog that
// holds what the user filled in and has not written yet says so in
// discardQuestion(), and Escape then closes it only when the user answers
// "Ja" to that question ("Nej" the default).
template<class T, class Load = RunLoadStep>
class DefaultDialog : public DefaultWindow<T, QDialog, Load> {
public:
    using DefaultWindow<T, QDialog, Load>::DefaultWindow;

    void reject() override
    {
        if (const std::optional<DiscardQuestion> q = discardQuestion()) {
            QPointer<QDialog> self(this);
            const int answer = msgBox(q->title, q->text, MsgIcon::Question, MsgButtons::YesNo, Answer::No);
            if (!self || answer != Answer::Yes)
                return;
        }
        this->close();
    }

protected:
    // The question, while the dialog holds input that Escape would lose.
    virtual std::optional<DiscardQuestion> discardQuestion() const { return std::nullopt; }
};
