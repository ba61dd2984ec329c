/*
 * A modal choice between two character tables for a conversion. Each radio click, and again the OK
 * button, records the choice in the shared state's DialogAnswer: 1 for the HTML-code table, 2 for
 * the numeric one. choose() shows the single instance, unloads it if it is still there afterwards,
 * and maps the outcome to 0, 1 or 2. Closing the window any other way marks it Rejected, which
 * gives 0.
 */
#include "KonvertType.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/base/AppState.h"
#include "core/base/MainWindow.h"
#include "platform/Services.h"

KonvertType::KonvertType() : DefaultDialog(mainWindow())
{
    setWindowTitle(QStringLiteral("Välj teckentabell för konvertering"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    Label2 = new QLabel(QStringLiteral("Standard-konvertering enligt ISO standard 8879:1986"), this);
    Option2 = new QRadioButton(QStringLiteral("Teckentabell med HTML-koder"), this);
    Label1 = new QLabel(QStringLiteral("Numerisk konvertering enligt ISO-8859-1 / ASCII"), this);
    Option1 = new QRadioButton(QStringLiteral("Teckentabell med ASCII-koder"), this);
    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    Command1->setDefault(true);
    // Because the instance is unloaded after each showing, every new one starts with the HTML-code
    // table checked.
    Option2->setChecked(true);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(Label2);
    lay->addWidget(Option2);
    lay->addSpacing(8);
    lay->addWidget(Label1);
    lay->addWidget(Option1);
    lay->addSpacing(8);
    lay->addWidget(Command1, 0, Qt::AlignRight);
    lay->setSizeConstraint(QLayout::SetFixedSize);

    connect(Option1, &QRadioButton::clicked, this, &KonvertType::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &KonvertType::Option2_Click);
    connect(Command1, &QPushButton::clicked, this, &KonvertType::Command1_Click);
}

int KonvertType::choose()
{
    // A QPointer, because the OK button unloads the dialog while exec is still running.
    QPointer<KonvertType> dialog = instance();
    const int result = Services::modal().exec(dialog);
    // A showing that ended without OK leaves a window behind; the next one starts fresh.
    if (dialog && isDefaultInstance(dialog))
        unload();
    if (result != QDialog::Accepted)
        return 0;
    // Any stored value other than 2 gives 1. An accepted dialog always has a fresh value, because
    // the OK button sets it before accepting.
    return state().DialogAnswer == 2 ? 2 : 1;
}

void KonvertType::Option1_Click()
{
    state().DialogAnswer = 2;
}

void KonvertType::Option2_Click()
{
    state().DialogAnswer = 1;
}

void KonvertType::Command1_Click()
{
    if (Option1->isChecked())
        state().DialogAnswer = 2;
    else
        state().DialogAnswer = 1;
    // The result is set before unload so that exec reports Accepted.
    setResult(QDialog::Accepted);
    unload();
}

void KonvertType::closeEvent(QCloseEvent *event)
{
    // Covers the title-bar close and any other close that is not the OK button, so choose()
    // returns 0.
    setResult(QDialog::Rejected);
    DefaultDialog::closeEvent(event);
}
