/*
 * Builds the program's three information windows and the pure text helpers behind them. The
 * InfoText functions turn raw system data (the contents of /proc files, counts, sizes and locale
 * names) into Swedish display text, and SysBox::Form_Load feeds them live values and fills one
 * label per row. Creditbox is a frameless window with a picture: Form_Load loads the picture, and
 * FixaPos stacks the thank-you lines and the button below it using ComputeCreditLayout in twips.
 * ShowAboutBox builds a fresh dialog on each call. registerInfoCommands binds the About, credits
 * and system-information commands to the dispatcher.
 */
#include "core/info/InfoWindows.h"

#include <QCloseEvent>
#include <QFile>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLocale>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStorageInfo>
#include <QSysInfo>
#include <QThread>
#include <QVBoxLayout>
#include <cmath>

#include "core/base/AppIcon.h"
#include "core/base/Helpers.h"
#include "core/base/MainWindow.h"
#include "core/base/Version.h"
#include "core/base/Dispatcher.h"
#include "platform/AppPaths.h"
#include "platform/Prompts.h"

namespace {

// The credit layout is computed in these units and converted back to pixels, so a 420-pixel-wide
// window is 6300 twips.
constexpr int TwipsPerPixel = 15;   // 1440 twips per inch at 96 dots per inch

int nearestInt(double v)
{
    // Under the default rounding mode, halves go to the even neighbour: 2.5 gives 2 and 3.5 gives
    // 4.
    return int(std::nearbyint(v));
}

QLocale swedish()
{
    return QLocale(QLocale::Swedish, QLocale::Sweden);
}

// An unreadable file gives an empty string, which the formatters treat as no data: MemoryText then
// returns nothing, and ProcessorText falls back to the architecture and core count.
QString readProcFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// Maps the Qt platform plugin name to a readable one: "wayland-egl" becomes "Wayland", and any
// other name, such as "offscreen", is shown unchanged.
QString graphicsSystemText(const QString &platform)
{
    if (platform == QLatin1String("xcb"))
        return QStringLiteral("X11 (xcb)");
    if (platform.startsWith(QLatin1String("wayland")))
        return QStringLiteral("Wayland");
    return platform;
}

QString operatingSystemText()
{
    QString kernel = QSysInfo::kernelType();
    // Capitalises the kernel type, so "linux" reads "Linux-kärna" followed by the kernel version.
    if (!kernel.isEmpty())
        kernel[0] = kernel.at(0).toUpper();
    return QSysInfo::prettyProductName() + QStringLiteral(", ") + kernel + QStringLiteral("-kärna ")
           + QSysInfo::kernelVersion();
}


} // namespace

// ---------------------------------------------------------------------------
// Pure parts.

namespace InfoText {

QString SingleText(double value, QChar decimalPoint)
{
    // Narrows to float first, so digits beyond single precision are lost before formatting. There
    // are three cases: whole numbers below 1e7 are printed as integers, magnitudes of 1e7 and
    // above use E notation with six mantissa decimals, and all other values use seven significant
    // digits. For example, 16777216 becomes "1.677722E+07". NaN fails both comparisons and takes
    // the 'g' branch.
    const float f = float(value);
    QString out;
    if (std::fabs(f) < 1e7f && f == std::floor(f)) {
        out = QString::number(qint64(f));
    } else if (std::fabs(f) >= 1e7f) {
        out = QString::number(double(f), 'E', 6);
        // Trailing zeros of the mantissa are not written: 1E+08, 1.5E+08.
        const int e = int(out.indexOf(QLatin1Char('E')));
        QString mantissa = out.left(e);
        const QString exponent = out.mid(e);
        if (mantissa.contains(QLatin1Char('.'))) {
            while (mantissa.endsWith(QLatin1Char('0')))
                mantissa.chop(1);
            if (mantissa.endsWith(QLatin1Char('.')))
                mantissa.chop(1);
        }
        // The mantissa is trimmed, so 100000000 goes from "1.000000E+08" to "1E+08", and 150000000
        // becomes "1.5E+08".
        out = mantissa + exponent;
    } else {
        out = QString::number(double(f), 'g', 7);
    }
    // This replacement comes last so the mantissa trimming above still finds '.'; with ',' the
    // result is "1,5E+08".
    out.replace(QLatin1Char('.'), decimalPoint);
    return out;
}

QString ScreenSizeText(int width, int height)
{
    return QString::number(width) + QStringLiteral(" x ") + QString::number(height);
}

QString SoundCardText(int outputDevices)
{
    // Zero or a negative count gives "Nej"; two outputs give "Ja: 2".
    return outputDevices > 0 ? QStringLiteral("Ja: ") + QString::number(outputDevices) : QStringLiteral("Nej");
}

QString MemoryText(const QString &meminfo)
{
    // MultilineOption lets ^ match at every line start, so a field anywhere in the text is found;
    // a missing field gives -1.
    auto field = [&meminfo](const QString &name) -> qint64 {
        const QRegularExpression re(QStringLiteral("^%1:\\s*(\\d+)\\s*kB").arg(name), QRegularExpression::MultilineOption);
        const auto m = re.match(meminfo);
        return m.hasMatch() ? m.captured(1).toLongLong() : -1;
    };
    const qint64 total = field(QStringLiteral("MemTotal"));
    const qint64 avail = field(QStringLiteral("MemAvailable"));
    const QLocale sv = swedish();
    // Without MemTotal the result is empty, even when MemAvailable was found.
    if (total < 0)
        return QString();
    // kB are divided by 1024 with truncation, and the result uses Swedish digit grouping: MemTotal
    // 16384000 kB gives "16 000 MB".
    QString out = sv.toString(total / 1024) + QStringLiteral(" MB");
    if (avail >= 0)
        out += QStringLiteral(", varav ") + sv.toString(avail / 1024) + QStringLiteral(" MB ledigt");
    return out;
}

QString ProcessorText(const QString &cpuinfo, const QString &architecture, int cores)
{
    QString model;
    // Only the first matching line counts, so a model name repeated once per core in /proc/cpuinfo
    // is taken once. Any of the four keys is accepted.
    const QRegularExpression re(QStringLiteral("^(model name|Model|Hardware|cpu model)\\s*:\\s*(.+)$"),
                                QRegularExpression::MultilineOption);
    const auto m = re.match(cpuinfo);
    if (m.hasMatch())
        model = m.captured(2).simplified();
    // The pieces combine like this: model "X", architecture "x86_64" and 8 cores give "X (x86_64,
    // 8 kärnor)". With no model the detail stands alone, and with nothing at all the result is
    // empty.
    QString detail = architecture;
    if (cores > 0) {
        if (!detail.isEmpty())
            detail += QStringLiteral(", ");
        detail += QString::number(cores) + (cores == 1 ? QStringLiteral(" kärna") : QStringLiteral(" kärnor"));
    }
    if (model.isEmpty())
        return detail;
    return detail.isEmpty() ? model : model + QStringLiteral(" (") + detail + QLatin1Char(')');
}

QString DiskText(qint64 freeBytes, qint64 totalBytes)
{
    // A total of zero or less yields an empty string, so an undeterminable disk shows nothing
    // rather than a division result.
    if (totalBytes <= 0)
        return QString();
    const QLocale sv = swedish();
    const double gb = 1024.0 * 1024.0 * 1024.0;
    // Binary gigabytes with one Swedish decimal: 53687091200 free of 107374182400 gives "50,0 GB
    // ledigt av 100,0 GB".
    return sv.toString(freeBytes / gb, 'f', 1) + QStringLiteral(" GB ledigt av ") + sv.toString(totalBytes / gb, 'f', 1)
           + QStringLiteral(" GB");
}

QString LanguageText(const QString &localeName)
{
    // The languages' names as a Swedish reader calls them, by their ISO 639 code.
    static const struct {
        const char *code;
        const char *name;
    } names[] = {
        {"af", "afrikaans"},    {"am", "amhariska"},   {"ar", "arabiska"},      {"be", "vitryska"},
        {"bg", "bulgariska"},   {"bn", "bengali"},     {"bs", "bosniska"},      {"ca", "katalanska"},
        {"cs", "tjeckiska"},    {"cy", "walesiska"},   {"da", "danska"},        {"de", "tyska"},
        {"el", "grekiska"},     {"en", "engelska"},    {"eo", "esperanto"},     {"es", "spanska"},
        {"et", "estniska"},     {"eu", "baskiska"},    {"fa", "persiska"},      {"fi", "finska"},
        {"fo", "färöiska"},     {"fr", "franska"},     {"ga", "iriska"},        {"gl", "galiciska"},
        {"he", "hebreiska"},    {"hi", "hindi"},       {"hr", "kroatiska"},     {"hu", "ungerska"},
        {"hy", "armeniska"},    {"id", "indonesiska"}, {"is", "isländska"},     {"it", "italienska"},
        {"ja", "japanska"},     {"ka", "georgiska"},   {"kk", "kazakiska"},     {"kl", "grönländska"},
        {"ko", "koreanska"},    {"ku", "kurdiska"},    {"lt", "litauiska"},     {"lv", "lettiska"},
        {"mk", "makedonska"},   {"ms", "malajiska"},   {"mt", "maltesiska"},    {"nb", "norskt bokmål"},
        {"nl", "nederländska"}, {"nn", "nynorska"},    {"no", "norska"},        {"pl", "polska"},
        {"pt", "portugisiska"}, {"ro", "rumänska"},    {"ru", "ryska"},         {"se", "nordsamiska"},
        {"sk", "slovakiska"},   {"sl", "slovenska"},   {"so", "somaliska"},     {"sq", "albanska"},
        {"sr", "serbiska"},     {"sv", "svenska"},     {"sw", "swahili"},       {"ta", "tamil"},
        {"th", "thailändska"},  {"ti", "tigrinja"},    {"tr", "turkiska"},      {"uk", "ukrainska"},
        {"ur", "urdu"},         {"vi", "vietnamesiska"}, {"yi", "jiddisch"},    {"zh", "kinesiska"},
    };
    // The C and POSIX locales name no language: the system runs without a
    // language setting of its own ("C.UTF-8" too).
    const QString base = localeName.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    // Encoding and modifier are cut off first, so both "C.UTF-8" and "POSIX" land here.
    if (base == QLatin1String("C") || base == QLatin1String("POSIX"))
        return QStringLiteral("ingen språkinställning (") + localeName + QLatin1Char(')');
    // Only the part before '_' or '-' is looked up, lowercased: "sv_SE" gives "sv", which yields
    // "svenska (sv_SE)". A code not in the table returns the locale name alone.
    const QString code = localeName.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0).toLower();
    for (const auto &n : names) {
        if (code == QLatin1String(n.code))
            return QString::fromUtf8(n.name) + QStringLiteral(" (") + localeName + QLatin1Char(')');
    }
    return localeName;
}

} // namespace InfoText

// The function is unit-agnostic. Labels take 90% of the width, centred and stacked from textTop
// without gaps. The button is centred CreditGap below the last label, and the window ends
// CreditGap below the button. Example: width 6300 gives w 5670 and margin 315; heights 300 and 300
// from top 1000 put the labels at 1000 and 1300.
CreditLayout ComputeCreditLayout(int windowWidth, int textTop, const QList<int> &labelHeights, QSize buttonSize)
{
    CreditLayout out;
    const int w = nearestInt(windowWidth * 0.9);
    // Integer division: when the leftover width is odd, the extra unit falls on the right side.
    const int margin = (windowWidth - w) / 2;
    int top = textTop;
    for (const int h : labelHeights) {
        out.labels.append(QRect(margin, top, w, h));
        top += h;
    }
    out.button = QRect((windowWidth - buttonSize.width()) / 2, top + CreditGap, buttonSize.width(), buttonSize.height());
    out.windowHeight = out.button.top() + out.button.height() + CreditGap;
    return out;
}

// ---------------------------------------------------------------------------
// Creditbox.

Creditbox::Creditbox() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Creditbox"));
    // A frameless top-level window that is deleted once a close is accepted.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Tack till"));

    const QStringList lines = {
        Version::FileDescription + QStringLiteral(", ") + Version::text(),
        QStringLiteral("Ett varmt tack till alla som har provat programmet"),
        QStringLiteral("och skickat in felrapporter, idéer och förslag."),
        QStringLiteral("Tack också till alla som har bidragit med tips,"),
        QStringLiteral("mallar och bilder till programmet!"),
    };
    // These two arrays and lines are walked in parallel by index 0 to 4, so all three must stay in
    // the same order with five entries. The first, the version line, is bold at 1.2 times the
    // size.
    QLabel **labels[] = {&Label10, &Label5, &Label3, &Label12, &Label1};
    const char *names[] = {"Label10", "Label5", "Label3", "Label12", "Label1"};
    for (int i = 0; i < 5; ++i) {
        auto *l = new QLabel(lines.at(i), this);
        l->setObjectName(QLatin1String(names[i]));
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        // The labels paint no background, so the light cream text sits on the fill that paintEvent
        // draws below the picture.
        l->setAttribute(Qt::WA_TranslucentBackground);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, QColor(255, 246, 214));
        l->setPalette(p);
        QFont f = l->font();
        f.setBold(i == 0);
        if (i == 0)
            f.setPointSizeF(f.pointSizeF() * 1.2);
        l->setFont(f);
        *labels[i] = l;
    }
    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &Creditbox::Command1_Click);

    // The designed places, used when the picture is missing.
    resize(420, 300);
    // Fallback places: labels 36 px apart from y 40, which leaves y at 220 after five labels and
    // puts the button at (165, 228), sized 90 by 28.
    int y = 40;
    for (QLabel *l : {Label10, Label5, Label3, Label12, Label1}) {
        l->setGeometry(20, y, 380, 32);
        y += 36;
    }
    Command1->setGeometry((420 - 90) / 2, y + 8, 90, 28);
}

Creditbox::~Creditbox() = default;

void Creditbox::Form_Load()
{
    const QString path = AppPaths::path(QStringLiteral("sys/splash2.gif"));
    QPixmap pix;
    // On success the window takes the picture's size and FixaPos then extends its height for the
    // text. On failure the user is told, and the designed places from the constructor stay.
    if (QFile::exists(path) && pix.load(path) && !pix.isNull()) {
        m_picture = pix;
        resize(pix.size());
        FixaPos();
    } else {
        msgBox(QStringLiteral("Fil saknas"),
               QStringLiteral("Bildfilen ") + path + QStringLiteral(" saknas, installera om programmet!"),
               MsgIcon::Exclamation, MsgButtons::OK);
    }
    // The window is centred within the primary screen's available area, using whatever size the
    // steps above left.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->availableGeometry();
        move(s.left() + (s.width() - width()) / 2, s.top() + (s.height() - height()) / 2);
    }
}

void Creditbox::FixaPos()
{
    const QList<QLabel *> labels = {Label10, Label5, Label3, Label12, Label1};
    // Labels are measured at 90% of the pixel width, and each height is the larger of the wrapped
    // height and the size hint, so a line never gets less than its one-line height.
    const int wPx = nearestInt(width() * 0.9);
    QList<int> heights;
    for (QLabel *l : labels)
        heights.append(qMax(l->heightForWidth(wPx), l->sizeHint().height()) * TwipsPerPixel);
    const QSize button(Command1->sizeHint().width() * TwipsPerPixel, Command1->sizeHint().height() * TwipsPerPixel);
    const int pictureHeight = m_picture.isNull() ? 0 : m_picture.height();
    const CreditLayout layout
        = ComputeCreditLayout(width() * TwipsPerPixel, pictureHeight * TwipsPerPixel + CreditGap, heights, button);
    auto toPixels = [](const QRect &t) {
        return QRect(nearestInt(double(t.left()) / TwipsPerPixel), nearestInt(double(t.top()) / TwipsPerPixel),
                     nearestInt(double(t.width()) / TwipsPerPixel), nearestInt(double(t.height()) / TwipsPerPixel));
    };
    for (int i = 0; i < labels.size(); ++i)
        labels.at(i)->setGeometry(toPixels(layout.labels.at(i)));
    Command1->setGeometry(toPixels(layout.button));
    // The width stays that of the picture; only the height grows to hold the lines and the button.
    resize(width(), nearestInt(double(layout.windowHeight) / TwipsPerPixel));
}

void Creditbox::Command1_Click()
{
    close();
}

void Creditbox::keyPressEvent(QKeyEvent *event)
{
    // A window without a frame has no close box: Escape closes it, as it does a dialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Command1_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Creditbox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_picture.isNull()) {
        p.drawPixmap(0, 0, m_picture);
        // The lines stand below the picture, on its own bottom colour darkened
        // so that the light text stays readable.
        const QRect below(0, m_picture.height(), width(), height() - m_picture.height());
        // The picture's bottom-left pixel supplies the colour that continues it downward; a
        // picture with no readable pixel gets the fixed navy instead.
        const QImage bottom = m_picture.copy(0, m_picture.height() - 1, 1, 1).toImage();
        p.fillRect(below, bottom.isNull() ? QColor(24, 40, 88) : bottom.pixelColor(0, 0));
        // A navy overlay with alpha 170 of 255 darkens that colour under the text.
        p.fillRect(below, QColor(0, 0, 32, 170));
    } else {
        p.fillRect(rect(), QColor(24, 40, 88));
        p.setPen(palette().color(QPalette::Dark));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void Creditbox::closeEvent(QCloseEvent *event)
{
    hide();
    // Releases the picture's memory before the accepted close lets WA_DeleteOnClose delete the
    // window.
    m_picture = QPixmap();
    event->accept();
}

// ---------------------------------------------------------------------------
// SysBox.

SysBox::SysBox()
{
    setObjectName(QStringLiteral("SysBox"));
    setWindowTitle(QStringLiteral("Systeminformation"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(8);
    // Each caption is paired with the member that receives its value label, so only this table
    // decides which member shows which row. Every value reads "?" until Form_Load fills it.
    const QList<QPair<QString, QLabel **>> rows = {
        {QStringLiteral("Operativsystem:"), &WinVers},
        {QStringLiteral("Processor:"), &Proc},
        {QStringLiteral("Minne:"), &PCTyp},
        {QStringLiteral("Disk:"), &MatteProc},
        {QStringLiteral("Språk:"), &TBord},
        {QStringLiteral("Grafiksystem:"), &Vdriver},
        {QStringLiteral("Skärm upplösning:"), &ScrSize},
        {QStringLiteral("Antal färger:"), &ScrCol},
        {QStringLiteral("Ljudkort:"), &Ljudkort},
    };
    int r = 0;
    for (const auto &[caption, target] : rows) {
        auto *cap = new QLabel(caption, this);
        QFont f = cap->font();
        f.setBold(true);
        cap->setFont(f);
        auto *val = new QLabel(QStringLiteral("?"), this);
        val->setTextInteractionFlags(Qt::TextSelectableByMouse);
        val->setWordWrap(true);
        val->setMinimumWidth(360);
        grid->addWidget(cap, r, 0, Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(val, r, 1, Qt::AlignLeft | Qt::AlignTop);
        *target = val;
        m_rows.append(qMakePair(cap, val));
        ++r;
    }
    WinVers->setObjectName(QStringLiteral("WinVers"));
    Proc->setObjectName(QStringLiteral("Proc"));
    PCTyp->setObjectName(QStringLiteral("PCTyp"));
    MatteProc->setObjectName(QStringLiteral("MatteProc"));
    TBord->setObjectName(QStringLiteral("TBord"));
    Vdriver->setObjectName(QStringLiteral("Vdriver"));
    ScrSize->setObjectName(QStringLiteral("ScrSize"));
    ScrCol->setObjectName(QStringLiteral("ScrCol"));
    Ljudkort->setObjectName(QStringLiteral("Ljudkort"));

    Command3D2 = new QPushButton(QStringLiteral("OK"), this);
    Command3D2->setDefault(true);
    connect(Command3D2, &QPushButton::clicked, this, &SysBox::Command3D2_Click);

    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setLayout(grid);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command3D2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    // The dialog takes its layout's size hint and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

SysBox::~SysBox() = default;

// Linear search over the rows built in the constructor; a label not among them gives an empty
// string.
QString SysBox::captionOf(const QLabel *value) const
{
    for (const auto &[cap, val] : m_rows) {
        if (val == value)
            return cap->text();
    }
    return QString();
}

void SysBox::Form_Load()
{
    WinVers->setText(operatingSystemText());
    Proc->setText(InfoText::ProcessorText(readProcFile(QStringLiteral("/proc/cpuinfo")),
                                          QSysInfo::currentCpuArchitecture(), QThread::idealThreadCount()));
    PCTyp->setText(InfoText::MemoryText(readProcFile(QStringLiteral("/proc/meminfo"))));
    // Reports the file system that holds the program's folder, not the home folder.
    const QStorageInfo disk(AppPaths::appPath());
    MatteProc->setText(InfoText::DiskText(disk.bytesAvailable(), disk.bytesTotal()));
    // The keyboard is the machine's: the language its input is typed in.
    const QLocale keys = QGuiApplication::inputMethod()->locale();
    TBord->setText(InfoText::LanguageText(keys.name()));
    Vdriver->setText(graphicsSystemText(QGuiApplication::platformName()));
    // Prefers the screen the dialog is on and falls back to the primary one; with neither, both
    // screen rows keep "?".
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        ScrSize->setText(InfoText::ScreenSizeText(screen->size().width(), screen->size().height()));
        // Formatted through SingleText with the current locale's decimal point, so a value of
        // 16777216 reads "1.677722E+07" with that locale's separator.
        ScrCol->setText(InfoText::SingleText(GetScreenColors(), QLocale().decimalPoint().at(0)));
    }
    // The count of audio output devices the multimedia module reports.
    Ljudkort->setText(InfoText::SoundCardText(int(QMediaDevices::audioOutputs().size())));
    if (QScreen *s = QGuiApplication::primaryScreen()) {
        // Sizing comes first, so the centring below uses the dialog's final fixed size.
        adjustSize();
        const QRect g = s->availableGeometry();
        move(g.left() + (g.width() - width()) / 2, g.top() + (g.height() - height()) / 2);
    }
}

void SysBox::Command3D2_Click()
{
    close();
}

// ---------------------------------------------------------------------------
// About.

QDialog *ShowAboutBox(QWidget *owner, const QString &title, const QString &secondText)
{
    auto *box = new QDialog(owner);
    box->setObjectName(QStringLiteral("AboutBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(QStringLiteral("Om ") + title);
    box->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Application-modal, but shown with show() rather than exec(): the call returns at once with
    // the box, which deletes itself on close.
    box->setWindowModality(Qt::ApplicationModal);

    // The icon is looked up in turn from the owner, then the application, then ApplicationIcon. If
    // all three are empty, the label stays blank.
    QIcon icon = owner ? owner->windowIcon() : QIcon();
    if (icon.isNull())
        icon = QGuiApplication::windowIcon();
    if (icon.isNull())
        icon = ApplicationIcon();
    auto *iconLabel = new QLabel(box);
    iconLabel->setObjectName(QStringLiteral("icon"));
    if (!icon.isNull())
        iconLabel->setPixmap(icon.pixmap(48, 48));

    auto *titleLabel = new QLabel(title, box);
    titleLabel->setObjectName(QStringLiteral("title"));
    QFont f = titleLabel->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.5);
    titleLabel->setFont(f);
    auto *second = new QLabel(secondText, box);
    second->setObjectName(QStringLiteral("second"));
    // One line: in a box of fixed size a wrapping label is made as narrow as
    // it can be, which broke "Version 6.6" in two.
    second->setWordWrap(false);
    // Two lines: the operating system's product name and the Qt version in use at run time.
    auto *system = new QLabel(QSysInfo::prettyProductName() + QStringLiteral("\nQt ") + QString::fromLatin1(qVersion()), box);
    system->setObjectName(QStringLiteral("system"));
    auto *ok = new QPushButton(QStringLiteral("OK"), box);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, box, &QDialog::accept);

    auto *text = new QVBoxLayout;
    text->addWidget(titleLabel);
    text->addWidget(second);
    text->addSpacing(8);
    text->addWidget(system);
    auto *top = new QHBoxLayout;
    top->addWidget(iconLabel, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(text, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto *layout = new QVBoxLayout(box);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    box->show();
    return box;
}

// About builds a new box on each run. The other two commands show the class's instance and raise
// it, so a repeated command brings an already open window to the front.
void registerInfoCommands()
{
    Dispatcher::registerCommand(QStringLiteral("About"), [](CommandTool *) {
        ShowAboutBox(ensureMainWindow(), Version::AppTitle, Version::FileDescription + QStringLiteral(", ") + Version::text());
    });
    Dispatcher::registerCommand(QStringLiteral("TackTill"), [](CommandTool *) {
        Creditbox *box = Creditbox::instance();
        box->show();
        box->raise();
    });
    Dispatcher::registerCommand(QStringLiteral("Systeminformation"), [](CommandTool *) {
        SysBox *box = SysBox::instance();
        box->show();
        box->raise();
    });
}
