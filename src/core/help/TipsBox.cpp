/*
 * Shows a modal box with one tip at a time, taken from a text file found through AppPaths.
 * Form_Load sets up the random source and loads the file. LoadTips adds the file's lines to the
 * tip list, and ShowRandomTip, also run by the Next button, picks a 1-based number through
 * TipIndex and shows that line. Unticking the box stores that tips are off at start-up and calls
 * the showTipsOffInSettings hook when one is set.
 */
#include "core/help/TipsBox.h"

#include <QRadioButton>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

#include "core/base/DefineHooks.h"
#include "platform/AppPaths.h"
#include "platform/Services.h"
#include "platform/TextCodec.h"

namespace {

const QString TipsFileName = QStringLiteral("quicktip.txt");

// A small light bulb beside the tip.
QPixmap bulbPicture()
{
    // Drawn in code on a 48x64 transparent pixmap: a glass outline filled with a radial glow, a
    // filament, three base rings and a dark tip below them.
    QPixmap pix(48, 64);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient glow(22, 22, 22, 18, 16);
    glow.setColorAt(0, QColor(255, 255, 220));
    glow.setColorAt(1, QColor(250, 210, 60));
    p.setPen(QPen(QColor(150, 110, 20), 1.5));
    p.setBrush(glow);
    QPainterPath bulb;
    bulb.moveTo(15, 40);
    bulb.cubicTo(15, 32, 4, 28, 4, 19);
    bulb.cubicTo(4, 8, 13, 2, 24, 2);
    bulb.cubicTo(35, 2, 44, 8, 44, 19);
    bulb.cubicTo(44, 28, 33, 32, 33, 40);
    bulb.closeSubpath();
    p.drawPath(bulb);
    p.setPen(QPen(QColor(160, 120, 30), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(20, 40), QPointF(22, 24));
    p.drawLine(QPointF(28, 40), QPointF(26, 24));
    p.drawArc(QRectF(20, 20, 8, 6), 0, 180 * 16);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(170, 170, 175));
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRectF(15, 41 + i * 5, 18, 5), 2, 2);
    p.setBrush(QColor(80, 80, 80));
    p.drawEllipse(QRectF(20, 56, 8, 5));
    return pix;
}

} // namespace

TipsBox::TipsBox()
{
    setWindowTitle(QStringLiteral("Tips om Orbelune"));
    // MSWindowsFixedSizeDialogHint, together with the SetFixedSize layout constraint below, keeps
    // the box at the size its layout asks for.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);

    auto *picture1 = new QFrame(this);
    picture1->setObjectName(QStringLiteral("Picture1"));
    picture1->setFrameShape(QFrame::StyledPanel);
    picture1->setAutoFillBackground(true);
    QPalette pal = picture1->palette();
    pal.setColor(QPalette::Window, QColor(128, 128, 128));
    picture1->setPalette(pal);
    auto *picLayout = new QVBoxLayout(picture1);
    picLayout->setContentsMargins(10, 14, 10, 14);
    Image1 = new QLabel(picture1);
    Image1->setPixmap(bulbPicture());
    picLayout->addWidget(Image1, 0, Qt::AlignHCenter | Qt::AlignTop);
    picLayout->addStretch();

    auto *textPanel = new QFrame(this);
    textPanel->setFrameShape(QFrame::StyledPanel);
    textPanel->setAutoFillBackground(true);
    QPalette tp = textPanel->palette();
    tp.setColor(QPalette::Window, Qt::white);
    tp.setColor(QPalette::WindowText, Qt::black);
    textPanel->setPalette(tp);
    Label1 = new QLabel(QStringLiteral("Visste du att..."), textPanel);
    QFont heading = Label1->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.4);
    Label1->setFont(heading);
    lblTipText = new QLabel(textPanel);
    lblTipText->setObjectName(QStringLiteral("lblTipText"));
    lblTipText->setWordWrap(true);
    lblTipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain-text format shows each tip as written, so a line holding markup is not rendered as
    // HTML.
    lblTipText->setTextFormat(Qt::PlainText);
    lblTipText->setMinimumSize(300, 120);
    auto *textLayout = new QVBoxLayout(textPanel);
    textLayout->setContentsMargins(12, 10, 12, 10);
    textLayout->addWidget(Label1);
    textLayout->addWidget(lblTipText, 1);

    auto *top = new QHBoxLayout;
    top->setSpacing(0);
    top->addWidget(picture1);
    top->addWidget(textPanel, 1);

    chkLoadTipsAtStartup = new QCheckBox(QStringLiteral("&Visa tips nästa gång"), this);
    cmdNextTip = new QPushButton(QStringLiteral("&Nästa tips"), this);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(chkLoadTipsAtStartup);
    buttons->addStretch();
    buttons->addWidget(cmdNextTip);
    buttons->addWidget(cmdOK);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // With the text panel fixed at 360 pixels wide, tips wrap at that width, and the fixed-size
    // layout sets the dialog to its size hint.
    textPanel->setFixedWidth(360);

    connect(cmdNextTip, &QPushButton::clicked, this, &TipsBox::cmdNextTip_Click);
    connect(cmdOK, &QPushButton::clicked, this, &TipsBox::cmdOK_Click);
    // Programmatic changes count too: the start-up ticks the box before showing it.
    connect(chkLoadTipsAtStartup, &QCheckBox::toggled, this, &TipsBox::chkLoadTipsAtStartup_Click);
}

TipsBox::~TipsBox() = default;

int TipsBox::TipIndex(double r, int count)
{
    // Maps r in [0,1) to a 1-based tip number. With 4 tips, r 0.5 gives floor(2)+1 = 3 and r 0.999
    // gives 4; r 1.0 would give 5 and is bounded to 4. With no tips the result is 0, which
    // DisplayCurrentTip ignores.
    if (count <= 0)
        return 0;
    const int i = int(std::floor(r * count)) + 1;
    return qBound(1, i, count);
}

void TipsBox::Form_Load()
{
    // A random source that is already set is kept. Otherwise a generator seeded from the clock's
    // milliseconds, cut to 32 bits, supplies doubles in [0,1).
    if (!m_random) {
        auto gen = std::make_shared<QRandomGenerator>(quint32(Services::clock().now().toMSecsSinceEpoch()));
        m_random = [gen] { return gen->generateDouble(); };
    }
    // The hint text appears only when LoadTips fails. A file that loads but holds no lines leaves
    // the label empty.
    if (!LoadTips(AppPaths::path(TipsFileName))) {
        lblTipText->setText(QStringLiteral("Filen ") + TipsFileName + QStringLiteral(" saknas? ")
                            + QStringLiteral("\n\n") + QStringLiteral("Skapa en textfil med namnet ") + TipsFileName
                            + QStringLiteral(" via t ex NotePad med 1 tips per rad. ")
                            + QStringLiteral("Spara den sedan i samma katalog som detta program... "));
    }
}

bool TipsBox::LoadTips(const QString &path)
{
    // Only an existing regular file is read. An empty path, a folder or a missing file returns
    // false without touching the list.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    const std::optional<QStringList> lines = TextCodec::readDataLines(path);
    if (!lines)
        return false;
    // Lines are appended to any tips already held, so a file loaded twice holds its tips twice. A
    // tip is shown straight away.
    m_tips += *lines;
    ShowRandomTip();
    return true;
}

void TipsBox::ShowRandomTip()
{
    // Without a random source r is 0, so the first tip is chosen. Each pick is independent, so
    // Next can show the same tip again.
    const double r = m_random ? m_random() : 0.0;
    CurrentTip = TipIndex(r, int(m_tips.size()));
    DisplayCurrentTip();
}

void TipsBox::DisplayCurrentTip()
{
    // A number outside 1 to the tip count, including the 0 from an empty list, leaves the label as
    // it is.
    if (m_tips.isEmpty() || CurrentTip < 1 || CurrentTip > m_tips.size())
        return;
    lblTipText->setText(m_tips.at(CurrentTip - 1));
}

void TipsBox::cmdNextTip_Click()
{
    ShowRandomTip();
}

void TipsBox::cmdOK_Click()
{
    close();
}

void TipsBox::chkLoadTipsAtStartup_Click()
{
    // Ticking the box writes nothing. Only unticking stores ShowTip as "0" in the Default section
    // and calls the hook when one is set.
    if (chkLoadTipsAtStartup->isChecked())
        return;
    Services::settings().set(QStringLiteral("Default"), QStringLiteral("ShowTip"), QStringLiteral("0"));
    if (tipsHooks().showTipsOffInSettings)
        tipsHooks().showTipsOffInSettings();
}

DEFINE_HOOKS(TipsHooks, tipsHooks)
