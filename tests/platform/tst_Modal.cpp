/*
 * Checks that Services::modal().exec shows a dialog modally and returns the dialog's own result,
 * and that a dialog deleted while shown, or a null one, gives QDialog::Rejected. Zero-delay timers
 * fire inside the loop exec runs, so they act while the dialog is shown.
 */
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "platform/Modal.h"
#include "platform/Services.h"

class TestModal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after every test function, so each one starts from freshly reset services.
    void cleanup() { Services::reset(); }

    void theDialogsOwnAnswerComesBack_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("accepted") << true;
        QTest::newRow("rejected") << false;
    }

    void theDialogsOwnAnswerComesBack()
    {
        QFETCH(bool, accept);
        QDialog dlg;
        bool modalWhileShown = false;
        QTimer::singleShot(0, &dlg, [&] {
            modalWhileShown = dlg.isVisible() && dlg.isModal();
            if (accept)
                dlg.accept();
            else
                dlg.reject();
        });
        QCOMPARE(Services::modal().exec(&dlg), accept ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QVERIFY(modalWhileShown);
        QVERIFY(!dlg.isVisible());
    }

    void aDialogGoneWhileShownCountsAsRejected()
    {
        QPointer<QDialog> dlg = new QDialog;
        // Setting Accepted just before deleting the dialog shows that a deleted dialog still
        // counts as rejected. QPointer becomes null once the dialog is gone.
        QTimer::singleShot(0, dlg, [&] {
            dlg->setResult(QDialog::Accepted);
            delete dlg.data();
        });
        QCOMPARE(Services::modal().exec(dlg), int(QDialog::Rejected));
        QVERIFY(!dlg);
    }

    void noDialogCountsAsRejected()
    {
        QCOMPARE(Services::modal().exec(nullptr), int(QDialog::Rejected));
    }
};

QTEST_MAIN(TestModal)
#include "tst_Modal.moc"
