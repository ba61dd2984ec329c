#pragma once
#include <QApplication>
#include <QCursor>

// The busy pointer for as long as the guard lives, taken down again however
// the work ends (an early return or an exception included). end() takes it
// down sooner, for a question that must get the ordinary pointer; either way
// the guard takes its pointer down once. Without a GUI application (command
// line tools, plain-core tests) it does nothing.
class BusyCursor {
public:
    explicit BusyCursor(Qt::CursorShape shape = Qt::WaitCursor)
    {
        if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
            QApplication::setOverrideCursor(QCursor(shape));
            m_active = true;
        }
    }
    ~BusyCursor() { end(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

    void end()
    {
        if (!m_active)
            return;
        m_active = false;
        QApplication::restoreOverrideCursor();
    }

private:
    bool m_active = false;
};
