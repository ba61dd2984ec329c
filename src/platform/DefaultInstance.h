#pragma once
#include <QPointer>
#include <type_traits>

// RunLoadStep (the default): making the window runs its Form_Load.
// NoLoadStep: the window's load runs elsewhere (on each opening, or from the
// start-up), so making it only makes it.
struct RunLoadStep {};
struct NoLoadStep {};

// A window with one default instance that the program reaches by its class
// name. The first touch (instance()) makes it, unshown, and runs its load
// step: Form_Load, when the class has one. unload() forgets it at once and
// destroys it at the next turn of the event loop, so a handler of the window
// that unloads its own window can still finish; the next touch makes a fresh
// one. A window that goes by itself (closed with Qt::WA_DeleteOnClose) is
// forgotten as well. Callers that keep the pointer across a call that may
// unload the window hold it in a QPointer.
//
//   class Colorpalett : public QDialog, public DefaultInstance<Colorpalett> {
//       friend class DefaultInstance<Colorpalett>;   // private constructor, load step
//       ...
//   };
//
// The friend line matters: a private Form_Load the template cannot reach is
// not seen as a load step.
//
// A class with more to do on unloading declares its own static unload() and
// calls DefaultInstance<T>::unload() from it.
//
// A window that unloads when it closes takes DefaultWindow or DefaultDialog
// (DefaultWindow.h) as its base instead; they bring this template along.
template<class T, class Load = RunLoadStep>
class DefaultInstance {
public:
    static T *instance()
    {
        QPointer<T> &p = slot();
        if (p)
            return p.data();
        T *w = new T;
        p = w;
        if constexpr (std::is_same_v<Load, RunLoadStep> && requires(T &t) { t.Form_Load(); }) {
            QPointer<T> made(w);
            w->Form_Load();
            // A load step that unloads its own window leaves the caller the
            // unshown window until it goes, never a null pointer.
            if (!p && made)
                return made.data();
        }
        return p.data();
    }

    // The default instance if it is loaded, else nullptr; never makes one.
    static T *existing() { return slot().data(); }
    static bool isLoaded() { return !slot().isNull(); }

    static void unload()
    {
        QPointer<T> &p = slot();
        T *w = p.data();
        p = nullptr;
        if (!w)
            return;
        w->hide();
        w->deleteLater();
    }

    // Forgets and destroys the default instance at once: for the program's
    // end and for tests, never from the window's own handlers.
    static void destroyInstance()
    {
        QPointer<T> &p = slot();
        T *w = p.data();
        p = nullptr;
        delete w;
    }

protected:
    // True while w is the default instance: a window that closes unloads
    // only itself, never a fresh default instance made in the meantime.
    static bool isDefaultInstance(const T *w) { return w && slot().data() == w; }

private:
    static QPointer<T> &slot()
    {
        static QPointer<T> p;
        return p;
    }
};
