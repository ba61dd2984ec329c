/*
 * Shows three busy and message windows, each reached through its class's default instance: a plain
 * status window, an animated wait window kept above the others, and a message window that gathers
 * lines. ShowStatus and ShowWaitAnim set the text, centre the window only when it is not yet
 * visible, show it and let it paint before returning, so the caller's long work can follow at
 * once. HideStatus and HideWaitAnim go through each class's unload. The message window is filled
 * in order: PrepareGlobalMessage sets the caption and clears the text, AddGlobalMessage appends
 * one line per call, and ShowGlobalMessages runs it modally.
 */
#include "core/info/StatusWindows.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMovie>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "core/base/AppState.h"
#include "core/base/MainWindow.h"
#include "platform/AppPaths.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"

namespace {

// Lets the window paint before the caller's work starts. Clicks and keys wait
// for the caller to finish: running a command in the middle of a save or a
// copy would work on half-done state.
void letPaint()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void centreOnScreen(QWidget *w)
{
    // adjustSize comes first so width() and height() below are the laid-out size; a 300x80 window
    // in a 1920x1040 area, whose centre is (959,519), moves to (809,479).
    w->adjustSize();
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen the window keeps its position.
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
}

QFrame *makeFrame(QDialog *owner)
{
    // The outer layout has no margins, so the raised panel fills the dialog and is the only border
    // of these frameless windows.
    auto *outer = new QVBoxLayout(owner);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(owner);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(2);
    outer->addWidget(frame);
    return frame;
}

} // namespace

// ---------------------------------------------------------------- StatBox

StatBox::StatBox()
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("StatBox"));
    // Non-modal, so the caller keeps running after show().
    setModal(false);
    Frame1 = makeFrame(this);
    auto *lay = new QHBoxLayout(Frame1);
    lay->setContentsMargins(14, 12, 18, 12);
    lay->setSpacing(12);
    Image2 = new QLabel(Frame1);
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    lay->addWidget(Image2);
    StatText = new QLabel(Frame1);
    // Plain text, so a message holding '<' is never read as markup.
    StatText->setTextFormat(Qt::PlainText);
    StatText->setMinimumWidth(260);
    lay->addWidget(StatText, 1);
}

void StatBox::Form_Load()
{
    letPaint();
}

void ShowStatus(const QString &message)
{
    StatBox *box = StatBox::instance();
    box->StatText->setText(message);
    // Centred only on the first showing: a new message while the window is up replaces the text
    // without moving it.
    if (!box->isVisible())
        centreOnScreen(box);
    box->show();
    // repaint draws the new text at once, since the caller's work that follows may keep the event
    // loop from running.
    box->repaint();
    letPaint();
}

void HideStatus()
{
    StatBox::unload();
}

// ------------------------------------------------------------ StatboxAnim

StatboxAnim::StatboxAnim()
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("StatboxAnim"));
    setModal(false);
    // The window stays on top without taking the focus from the window the user works in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    Frame1 = makeFrame(this);
    auto *lay = new QHBoxLayout(Frame1);
    lay->setContentsMargins(12, 10, 18, 10);
    lay->setSpacing(12);
    Animation1 = new QLabel(Frame1);
    Animation1->setFixedSize(100, 72);
    lay->addWidget(Animation1);
    StatText = new QLabel(Frame1);
    StatText->setTextFormat(Qt::PlainText);
    StatText->setWordWrap(true);
    StatText->setMinimumWidth(260);
    lay->addWidget(StatText, 1);
    m_movie = new QMovie(this);
}

QString StatboxAnim::animationFile()
{
    return AppPaths::path(QStringLiteral("sys/findfile.gif"));
}

bool StatboxAnim::openClip(const QString &path)
{
    // The movie is stopped before it is pointed at a new file; when the file is not a readable
    // animation the label drops the movie and the caller gets false.
    m_movie->stop();
    m_movie->setFileName(path);
    if (!m_movie->isValid()) {
        Animation1->setMovie(nullptr);
        return false;
    }
    Animation1->setMovie(m_movie);
    m_movie->start();
    return true;
}

bool StatboxAnim::isAnimating() const
{
    return m_movie->state() == QMovie::Running;
}

void ShowWaitAnim(const QString &message)
{
    StatboxAnim *w = StatboxAnim::instance();
    w->StatText->setText(message);
    const QString clip = StatboxAnim::animationFile();
    // A clip that is already running is not restarted, so repeated calls with new messages keep
    // the animation going; a missing file brings up an error box, and the window is still shown
    // with its text.
    if (QFileInfo::exists(clip)) {
        if (!w->isAnimating())
            w->openClip(clip);
    } else {
        msgBox(QStringLiteral("Fil saknas"),
               QStringLiteral("Filen ") + clip + QStringLiteral(" saknas, installera om detta program!"),
               MsgIcon::Critical);
    }
    if (!w->isVisible())
        centreOnScreen(w);
    w->show();
    w->raise();
    letPaint();
}

void HideWaitAnim()
{
    StatboxAnim::unload();
}

// --------------------------------------------------------- GlobalMessages

GlobalMessages::GlobalMessages()
    : DefaultWindow(mainWindow(), Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("GlobalMessages"));
    setWindowTitle(QStringLiteral("Meddelande"));
    auto *lay = new QVBoxLayout(this);
    Text1 = new QPlainTextEdit(this);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setReadOnly(true);
    Text1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    lay->addWidget(Text1, 1);
    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    Command1->setDefault(true);
    Command1->setAutoDefault(true);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(Command1);
    row->addStretch(1);
    lay->addLayout(row);
    resize(460, 300);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(230, 150));
    connect(Command1, &QPushButton::clicked, this, &GlobalMessages::Command1_Click);
}

void GlobalMessages::Command1_Click()
{
    // Only the default instance is unloaded; pending events then run before the handler returns.
    if (isDefaultInstance(this))
        unload();
    QCoreApplication::processEvents();
}

void PrepareGlobalMessage(const QString &caption)
{
    GlobalMessages *w = GlobalMessages::instance();
    w->setWindowTitle(caption);
    // Each round of messages starts empty, so lines of an earlier round do not carry over.
    w->Text1->clear();
}

void AddGlobalMessage(const QString &line)
{
    GlobalMessages *w = GlobalMessages::instance();
    // Each insert leaves the text cursor after its text, so lines follow each other in call order.
    w->Text1->insertPlainText(line + QLatin1Char('\n'));
}

void ShowGlobalMessages()
{
    // The instance shown is the one the earlier calls filled.
    Services::modal().exec(GlobalMessages::instance());
}
