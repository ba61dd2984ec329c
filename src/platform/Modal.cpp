/*
 * Runs a dialog modally; a dialog deleted during its showing counts as rejected.
 */
#include "Modal.h"

#include <QDialog>
#include <QPointer>

int QtModalRunner::exec(QDialog *dialog)
{
    if (!dialog)
        return QDialog::Rejected;
    QPointer<QDialog> guard(dialog);
    const int result = dialog->exec();
    return guard ? result : int(QDialog::Rejected);
}
