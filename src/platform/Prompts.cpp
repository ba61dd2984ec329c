#include "Prompts.h"
#include "Services.h"

#include <QApplication>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

int msgBox(const QString &title, const QString &text, MsgIcon icon, MsgButtons buttons, int defaultButton,
           bool systemModal)
{
    return Services::prompts().messageBox({title, text, icon, buttons, defaultButton, systemModal});
}

QString inputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    return Services::prompts().inputBox(prompt, title, defaultText);
}

int QtPrompts::messageBox(const MessageRequest &r)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(r.title);
    box.setTextFormat(Qt::PlainText);
    box.setText(r.text);
    box.setWindowModality(Qt::ApplicationModal);
    switch (r.icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    }
    // Debian ships no Swedish Qt catalogue, so the button texts are set here.
    struct B { int answer; const char *text; QMessageBox::ButtonRole role; };
    QList<B> wanted;
    switch (r.buttons) {
    case MsgButtons::OK: wanted = {{Answer::OK, "OK", QMessageBox::AcceptRole}}; break;
    case MsgButtons::OKCancel:
        wanted = {{Answer::OK, "OK", QMessageBox::AcceptRole}, {Answer::Cancel, "Avbryt", QMessageBox::RejectRole}};
        break;
    case MsgButtons::YesNo:
        wanted = {{Answer::Yes, "Ja", QMessageBox::YesRole}, {Answer::No, "Nej", QMessageBox::NoRole}};
        break;
    case MsgButtons::YesNoCancel:
        wanted = {{Answer::Yes, "Ja", QMessageBox::YesRole}, {Answer::No, "Nej", QMessageBox::NoRole},
                  {Answer::Cancel, "Avbryt", QMessageBox::RejectRole}};
        break;
    case MsgButtons::RetryCancel:
        wanted = {{Answer::Retry, "Försök igen", QMessageBox::AcceptRole},
                  {Answer::Cancel, "Avbryt", QMessageBox::RejectRole}};
        break;
    }
    QList<QPair<QAbstractButton *, int>> made;
    for (const B &b : wanted) {
        QPushButton *pb = box.addButton(QString::fromUtf8(b.text), b.role);
        made.append({pb, b.answer});
        if (b.answer == r.defaultButton || (r.defaultButton == 0 && made.size() == 1))
            box.setDefaultButton(pb);
    }
    // Escape and the close box give Cancel when there is one, otherwise the last button.
    box.setEscapeButton(made.last().first);
    for (const auto &m : made)
        if (m.second == Answer::Cancel)
            box.setEscapeButton(m.first);
    box.exec();
    for (const auto &m : made)
        if (box.clickedButton() == m.first)
            return m.second;
    return made.last().second;
}

QString QtPrompts::inputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    QInputDialog dlg(QApplication::activeWindow());
    dlg.setWindowTitle(title);
    dlg.setLabelText(prompt);
    dlg.setTextValue(defaultText);
    // A title longer than the window is cut by the window manager: the box
    // is made wide enough for the whole title, its icon and its buttons. The
    // dialog's layout sets its size from its contents, so the field is widened.
    const int titleRoom = QFontMetrics(QApplication::font()).horizontalAdvance(title) * 5 / 4 + 140;
    if (auto *field = dlg.findChild<QLineEdit *>())
        field->setMinimumWidth(titleRoom);
    dlg.setOkButtonText(QStringLiteral("OK"));
    dlg.setCancelButtonText(QStringLiteral("Avbryt"));
    dlg.setWindowModality(Qt::ApplicationModal);
    if (dlg.exec() != QDialog::Accepted)
        return QString();
    // An untouched empty field reads as a null text, which is Cancel's answer.
    const QString typed = dlg.textValue();
    return typed.isNull() ? QStringLiteral("") : typed;
}
