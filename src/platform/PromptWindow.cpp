#include "PromptWindow.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <cmath>
#include <memory>

#include "Controls.h"
#include "WindowPlacement.h"

namespace {

// Before the first window is shown the window manager's frame is not known:
// a title bar and thin borders are assumed.
QMargins frameAllowance()
{
    const QMargins seen = WindowPlacement::usualFrame();
    return {std::max(seen.left(), 8), std::max(seen.top(), 32), std::max(seen.right(), 8),
            std::max(seen.bottom(), 8)};
}

// A text line wider than this wraps: a message reads better as a block than
// as one long line across the screen.
constexpr int ComfortableTextWidth = 520;

} // namespace

QList<PromptButton> promptButtons(MsgButtons buttons)
{
    // Each button answers Alt and its underlined letter, as in the desktop's
    // own boxes; the letters differ in every set.
    const PromptButton ok{Answer::OK, QStringLiteral("&OK"), QDialogButtonBox::AcceptRole};
    const PromptButton cancel{Answer::Cancel, QStringLiteral("&Avbryt"), QDialogButtonBox::RejectRole};
    const PromptButton yes{Answer::Yes, QStringLiteral("&Ja"), QDialogButtonBox::YesRole};
    const PromptButton no{Answer::No, QStringLiteral("&Nej"), QDialogButtonBox::NoRole};
    switch (buttons) {
    case MsgButtons::OK: return {ok};
    case MsgButtons::OKCancel: return {ok, cancel};
    case MsgButtons::YesNo: return {yes, no};
    case MsgButtons::YesNoCancel: return {yes, no, cancel};
    case MsgButtons::RetryCancel:
        return {{Answer::Retry, QStringLiteral("&Försök igen"), QDialogButtonBox::AcceptRole}, cancel};
    }
    return {ok};
}

LetterAnswers::LetterAnswers(QDialog *box, QList<QPushButton *> buttons) : QObject(box), m_buttons(std::move(buttons))
{
    box->installEventFilter(this);
}

bool LetterAnswers::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))
        return false;
    const QString typed = key->text();
    if (typed.size() != 1 || !typed.at(0).isLetter())
        return false;
    for (QPushButton *b : std::as_const(m_buttons)) {
        const QString text = b->text();
        const qsizetype amp = text.indexOf(QLatin1Char('&'));
        if (amp >= 0 && amp + 1 < text.size() && text.at(amp + 1).toCaseFolded() == typed.at(0).toCaseFolded()
            && b->isVisible() && b->isEnabled()) {
            b->click();
            return true;
        }
    }
    return false;
}

PromptWindow::PromptWindow(const QString &title, const QString &text, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(title);
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::MSWindowsFixedSizeDialogHint);

    // A read-only text view rather than a label: it wraps inside a word that
    // is wider than the window, and scrolls what the screen cannot hold.
    m_text = new QTextEdit(this);
    m_text->setObjectName(QStringLiteral("promptText"));
    m_text->setReadOnly(true);
    m_text->setAcceptRichText(false);
    m_text->setPlainText(text);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setFocusPolicy(Qt::NoFocus);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_text->setLineWrapMode(QTextEdit::WidgetWidth);
    m_text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_text->document()->setDocumentMargin(0);
    m_text->viewport()->setAutoFillBackground(false);
    QPalette pal = m_text->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Window));
    m_text->setPalette(pal);

    m_box = new QDialogButtonBox(Qt::Horizontal, this);

    // A title longer than the window is cut by the window manager: the box
    // is made wide enough for the whole title, its icon and its buttons.
    m_titleRoom = titleBarWidth(title);
}

std::unique_ptr<PromptWindow> PromptWindow::message(const MessageRequest &r, QWidget *parent)
{
    std::unique_ptr<PromptWindow> w(new PromptWindow(r.title, r.text, parent));
    auto *layout = new QGridLayout(w.get());
    QStyle::StandardPixmap icon = QStyle::SP_CustomBase;
    switch (r.icon) {
    case MsgIcon::None: break;
    case MsgIcon::Critical: icon = QStyle::SP_MessageBoxCritical; break;
    case MsgIcon::Question: icon = QStyle::SP_MessageBoxQuestion; break;
    case MsgIcon::Exclamation: icon = QStyle::SP_MessageBoxWarning; break;
    case MsgIcon::Information: icon = QStyle::SP_MessageBoxInformation; break;
    }
    if (icon != QStyle::SP_CustomBase) {
        auto *picture = new QLabel(w.get());
        const int side = w->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, w.get());
        picture->setPixmap(w->style()->standardIcon(icon, nullptr, w.get()).pixmap(side, side));
        picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
        layout->addWidget(picture, 0, 0, Qt::AlignTop);
    }
    layout->addWidget(w->m_text, 0, 1);
    if (!r.details.isEmpty()) {
        w->m_list = new QListWidget(w.get());
        w->m_list->setObjectName(QStringLiteral("promptList"));
        w->m_list->setUniformItemSizes(true);
        w->m_list->addItems(r.details);
        // Like the text, the list never takes the focus: the keys that scroll
        // reach it from the buttons, and a typed letter answers rather than
        // going to the list's search.
        w->m_list->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(w->m_list, 1, 0, 1, 2);
    }
    layout->addWidget(w->m_box, 2, 0, 1, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    w->addButtons(promptButtons(r.buttons), r.defaultButton);
    // No field takes the letters typed: a plain letter answers too.
    new LetterAnswers(w.get(), w->m_buttons);
    w->fitForScreen();
    return w;
}

std::unique_ptr<PromptWindow> PromptWindow::input(const QString &prompt, const QString &title,
                                                  const QString &defaultText, QWidget *parent)
{
    std::unique_ptr<PromptWindow> w(new PromptWindow(title, prompt, parent));
    auto *layout = new QGridLayout(w.get());
    w->m_field = new QLineEdit(w.get());
    w->m_field->setText(defaultText);
    w->m_field->selectAll();
    layout->addWidget(w->m_text, 0, 0);
    layout->addWidget(w->m_field, 1, 0);
    layout->addWidget(w->m_box, 2, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    w->addButtons(promptButtons(MsgButtons::OKCancel), Answer::OK);
    w->m_field->setFocus();
    w->fitForScreen();
    return w;
}

void PromptWindow::addButtons(const QList<PromptButton> &wanted, int defaultAnswer)
{
    for (const PromptButton &b : wanted) {
        QPushButton *pb = m_box->addButton(b.text, b.role);
        m_buttons.append(pb);
        m_answers.append(b.answer);
        const int answer = b.answer;
        connect(pb, &QPushButton::clicked, this, [this, answer] { done(answer); });
        // The keys that scroll a text scroll the message also while a
        // button has the focus.
        pb->installEventFilter(this);
    }
    if (m_buttons.isEmpty())
        return;
    QPushButton *chosen = button(defaultAnswer);
    if (!chosen)
        chosen = m_buttons.first();
    chosen->setDefault(true);
    if (!m_field)
        chosen->setFocus();
    // Escape and the close box give Cancel when there is one, otherwise the last button.
    m_escapeAnswer = m_answers.contains(Answer::Cancel) ? int(Answer::Cancel) : m_answers.last();
}

QPushButton *PromptWindow::button(int answer) const
{
    const qsizetype i = m_answers.indexOf(answer);
    return i < 0 ? nullptr : m_buttons.at(i);
}

void PromptWindow::reject()
{
    done(m_escapeAnswer);
}

bool PromptWindow::scrollText(const QKeyEvent &key)
{
    QScrollBar *bar = m_text->verticalScrollBar();
    if (bar->maximum() <= bar->minimum() && m_list)
        bar = m_list->verticalScrollBar();
    if (bar->maximum() <= bar->minimum())
        return false;
    QAbstractSlider::SliderAction action = QAbstractSlider::SliderNoAction;
    if (key.matches(QKeySequence::MoveToNextPage))
        action = QAbstractSlider::SliderPageStepAdd;
    else if (key.matches(QKeySequence::MoveToPreviousPage))
        action = QAbstractSlider::SliderPageStepSub;
    else if (key.matches(QKeySequence::MoveToEndOfDocument))
        action = QAbstractSlider::SliderToMaximum;
    else if (key.matches(QKeySequence::MoveToStartOfDocument))
        action = QAbstractSlider::SliderToMinimum;
    else if (key.matches(QKeySequence::MoveToNextLine))
        action = QAbstractSlider::SliderSingleStepAdd;
    else if (key.matches(QKeySequence::MoveToPreviousLine))
        action = QAbstractSlider::SliderSingleStepSub;
    if (action == QAbstractSlider::SliderNoAction)
        return false;
    bar->triggerAction(action);
    return true;
}

bool PromptWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && scrollText(*static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void PromptWindow::keyPressEvent(QKeyEvent *event)
{
    // Keys the input field leaves alone (Page Down, Down) come here.
    if (!scrollText(*event))
        QDialog::keyPressEvent(event);
}

void PromptWindow::fitForScreen()
{
    const QWidget *near = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen *screen = near && near->screen() ? near->screen() : QGuiApplication::primaryScreen();
    if (screen)
        fitInto(screen->availableGeometry());
}

void PromptWindow::fitInto(const QRect &available)
{
    const QMargins frame = frameAllowance();
    const QSize room = available.size().shrunkBy(frame);

    // The text's own width, unwrapped, up to a comfortable block; a title
    // that needs more widens the window as far as the screen allows.
    // Measured on a copy: the view lays its own document out at the view's
    // width whatever width is asked of it.
    const std::unique_ptr<QTextDocument> probe(m_text->document()->clone());
    probe->setDefaultFont(m_text->font());
    probe->setDocumentMargin(m_text->document()->documentMargin());
    QTextDocument *doc = probe.get();
    doc->setTextWidth(-1);
    const int natural = int(std::ceil(doc->idealWidth()));
    int textWidth = std::max(std::min(natural, ComfortableTextWidth), 1);
    const auto heightAt = [doc](int width) {
        doc->setTextWidth(width);
        return int(std::ceil(doc->size().height()));
    };
    int textHeight = heightAt(textWidth);
    m_text->setFixedSize(textWidth, textHeight);
    // The details list: as wide as its longest line and up to 15 lines
    // tall; it gives way before the text does, down to three lines.
    int listLeast = 0;
    if (m_list) {
        const int row = std::max(m_list->sizeHintForRow(0), m_list->fontMetrics().height());
        const int bar = m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list);
        const int frame = 2 * m_list->frameWidth();
        const int rows = int(std::min<qsizetype>(m_list->count(), 15));
        listLeast = int(std::min(rows, 3)) * row + frame + bar;
        m_list->setFixedSize(m_list->sizeHintForColumn(0) + frame + bar + 4, rows * row + frame + bar);
    }
    layout()->activate();
    int extra = m_titleRoom - sizeHint().width();
    if (extra > 0) {
        // A short text stands narrower than the buttons or the field, and
        // widening it by the room missing would not widen the window: what
        // the window adds around the text is measured where the text is its
        // widest part.
        const int probe = std::max(room.width(), sizeHint().width());
        m_text->setFixedWidth(probe);
        layout()->activate();
        const int around = sizeHint().width() - probe;
        textWidth = std::max(textWidth, std::min(m_titleRoom, room.width()) - around);
        textHeight = heightAt(textWidth);
        m_text->setFixedSize(textWidth, textHeight);
        layout()->activate();
    }

    // Too wide (a long line of the list, the buttons, or the screen is
    // narrow): the list gives way, then the text.
    extra = sizeHint().width() - room.width();
    if (extra > 0 && m_list && m_list->width() > textWidth) {
        m_list->setFixedWidth(std::max(m_list->width() - extra, std::max(textWidth, 120)));
        layout()->activate();
        extra = sizeHint().width() - room.width();
    }
    if (extra > 0) {
        textWidth = std::max(textWidth - extra, 40);
        textHeight = heightAt(textWidth);
        m_text->setFixedSize(textWidth, textHeight);
        layout()->activate();
    }
    // Too tall: the text scrolls, and its scroll bar takes room from the text,
    // not from the window.
    extra = sizeHint().height() - room.height();
    if (extra > 0 && m_list && m_list->height() > listLeast) {
        m_list->setFixedHeight(std::max(m_list->height() - extra, listLeast));
        layout()->activate();
        extra = sizeHint().height() - room.height();
    }
    if (extra > 0) {
        const int bar = m_text->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_text);
        const int widthWithBar = textWidth + bar <= room.width() - (sizeHint().width() - textWidth) ? textWidth + bar
                                                                                                     : textWidth;
        m_text->setFixedSize(widthWithBar, std::max(textHeight - extra, fontMetrics().height()));
        layout()->activate();
    }
    adjustSize();
    // A short list fills the width the text or the buttons give the window.
    if (m_list) {
        const QMargins margins = layout()->contentsMargins();
        const int cell = sizeHint().width() - margins.left() - margins.right();
        if (cell > m_list->width()) {
            m_list->setFixedWidth(cell);
            adjustSize();
        }
    }
}
