/*
 * Checks that a BusyCursor pushes its shape onto the application's override-cursor stack for as
 * long as it lives, that nested ones unwind in order, that leaving by an exception still pops it,
 * and that end() pops only its own entry, once.
 */
#include <QApplication>
#include <QTest>
#include <stdexcept>

#include "platform/BusyCursor.h"

namespace {
// The shape on top of the override stack, or -1 when the stack is empty.
int topShape()
{
    const QCursor *c = QApplication::overrideCursor();
    return c ? int(c->shape()) : -1;
}
} // namespace

class TestBusyCursor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Each test starts from an empty stack, so a topShape() of -1 means every pushed cursor
        // was popped again.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    void upForItsLifeInTheShapeAsked()
    {
        {
            BusyCursor busy;
            QCOMPARE(topShape(), int(Qt::WaitCursor));
            {
                BusyCursor inner(Qt::BusyCursor);
                QCOMPARE(topShape(), int(Qt::BusyCursor));
            }
            QCOMPARE(topShape(), int(Qt::WaitCursor));
        }
        QCOMPARE(topShape(), -1);
    }

    void downAgainWhenTheWorkThrows()
    {
        try {
            BusyCursor busy;
            // Unwinding must run the destructor, which pops the wait cursor.
            throw std::runtime_error("fel");
        } catch (const std::runtime_error &) {
        }
        QCOMPARE(topShape(), -1);
    }

    void endTakesDownOnlyItsOwnPointerOnce()
    {
        QApplication::setOverrideCursor(Qt::WhatsThisCursor);   // somebody else's mode
        {
            BusyCursor busy;
            busy.end();
            QCOMPARE(topShape(), int(Qt::WhatsThisCursor));
            // A second end(), and then the destructor, must not pop the cursor the test pushed
            // itself.
            busy.end();
            QCOMPARE(topShape(), int(Qt::WhatsThisCursor));
        }
        QCOMPARE(topShape(), int(Qt::WhatsThisCursor));
        QApplication::restoreOverrideCursor();
    }
};

// QTEST_MAIN creates the QApplication that owns the override-cursor stack.
QTEST_MAIN(TestBusyCursor)
#include "tst_BusyCursor.moc"
