#include "Prompts.h"
#include "Services.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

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
    if (!r.details.isEmpty())
        return messageWithList(r);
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

namespace {

QStyle::StandardPixmap iconPixmap(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Critical: return QStyle::SP_MessageBoxCritical;
    case MsgIcon::Question: return QStyle::SP_MessageBoxQuestion;
    case MsgIcon::Exclamation: return QStyle::SP_MessageBoxWarning;
    default: return QStyle::SP_MessageBoxInformation;
    }
}

} // namespace

int QtPrompts::messageWithList(const MessageRequest &r)
{
    QWidget *parent = QApplication::activeWindow();
    QDialog dlg(parent);
    dlg.setWindowTitle(r.title);
    dlg.setWindowModality(Qt::ApplicationModal);
    auto *lay = new QVBoxLayout(&dlg);
    auto *top = new QHBoxLayout;
    if (r.icon != MsgIcon::None) {
        auto *icon = new QLabel(&dlg);
        const int size = dlg.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &dlg);
        icon->setPixmap(dlg.style()->standardIcon(iconPixmap(r.icon), nullptr, &dlg).pixmap(size, size));
        top->addWidget(icon, 0, Qt::AlignTop);
    }
    auto *text = new QLabel(r.text, &dlg);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    top->addWidget(text, 1);
    lay->addLayout(top);

    auto *list = new QListWidget(&dlg);
    list->setUniformItemSizes(true);
    list->addItems(r.details);
    lay->addWidget(list, 1);

    auto *box = new QDialogButtonBox(&dlg);
    const QList<PromptButton> wanted = promptButtons(r.buttons);
    int escape = wanted.last().answer;
    QList<QPushButton *> made;
    for (const PromptButton &b : wanted) {
        QPushButton *pb = box->addButton(b.text, b.role);
        made.append(pb);
        const int answer = b.answer;
        QObject::connect(pb, &QPushButton::clicked, &dlg, [&dlg, answer] { dlg.done(answer); });
        if (answer == r.defaultButton || (r.defaultButton == 0 && b.answer == wanted.first().answer)) {
            pb->setDefault(true);
            pb->setFocus();
        }
        if (answer == Answer::Cancel)
            escape = answer;
    }
    lay->addWidget(box);
    new LetterAnswers(&dlg, made);

    // As large as the list wants, within the screen: the list gives way
    // first (it scrolls), never the text or the buttons.
    const QScreen *screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // Room for the frame the window manager puts around the window.
    const QSize room = avail.size() - QSize(40, 60);
    const int rowHeight = qMax(list->sizeHintForRow(0), list->fontMetrics().height());
    const int frame = 2 * list->frameWidth() + list->horizontalScrollBar()->sizeHint().height();
    list->setMinimumHeight(3 * rowHeight + frame);
    const int listWidth = list->sizeHintForColumn(0) + 2 * list->frameWidth()
                          + list->verticalScrollBar()->sizeHint().width() + 4;
    const QMargins margins = lay->contentsMargins();
    const int width = qBound(qMin(480, room.width()), listWidth + margins.left() + margins.right(), room.width());
    const int listWish = int(qMin<qsizetype>(r.details.size(), 15)) * rowHeight + frame;
    const int height = qMin(lay->totalHeightForWidth(width) - list->sizeHint().height()
                                + qMax(listWish, list->minimumHeight()),
                            room.height());
    dlg.resize(width, height);
    // Centred on the window it belongs to, and wholly on its screen, frame included.
    const QPoint centre = parent ? parent->frameGeometry().center() : avail.center();
    const int x = qBound(avail.left(), centre.x() - width / 2,
                         avail.left() + avail.width() - width - (avail.width() - room.width()) / 2);
    const int y = qBound(avail.top(), centre.y() - height / 2,
                         avail.top() + avail.height() - height - (avail.height() - room.height()));
    dlg.move(x, y);
    const int result = dlg.exec();
    return result == QDialog::Rejected ? escape : result;
}
