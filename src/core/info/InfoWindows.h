#pragma once
#include <QDialog>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include "platform/DefaultWindow.h"

class QLabel;
class QPushButton;

// Windows that only inform: the credits, the system information and the
// About box. None of them changes anything in the program.

// ---------------------------------------------------------------------------
// Pure parts.

namespace InfoText {
// A number as a single-precision value is written: up to seven significant
// digits, exponent form from ten million on (16777216 -> "1.677722E+07"),
// with the given decimal separator.
QString SingleText(double value, QChar decimalPoint = QLatin1Char('.'));
// "800 x 600".
QString ScreenSizeText(int width, int height);
// "Ja: 2" with wave output devices, "Nej" without.
QString SoundCardText(int outputDevices);
// Total and available memory from the text of /proc/meminfo, for example
// "7 812 MB, varav 5 120 MB ledigt"; empty when the text tells neither.
QString MemoryText(const QString &meminfo);
// The processor from the text of /proc/cpuinfo and the architecture, for
// example "Intel(R) Core(TM) i5 (x86_64, 4 kärnor)".
QString ProcessorText(const QString &cpuinfo, const QString &architecture, int cores);
// Free and total space of a volume: "120,5 GB ledigt av 250,0 GB".
QString DiskText(qint64 freeBytes, qint64 totalBytes);
// A language in Swedish with its locale's name: "de_DE" -> "tyska (de_DE)";
// a language without a Swedish name here is told by the locale's name alone;
// the C and POSIX locales, which name none, as "ingen språkinställning".
QString LanguageText(const QString &localeName);
}

// The credits' layout, in twips (1/1440 inch). The picture carries text of
// its own, so the lines go below it: five labels from textTop down, each
// given its height and none over another, the button under the last one,
// and the window's height that holds them all.
struct CreditLayout {
    QList<QRect> labels;
    QRect button;
    int windowHeight = 0;
};
constexpr int CreditGap = 120;   // twips between picture, lines, button and edge
CreditLayout ComputeCreditLayout(int windowWidth, int textTop, const QList<int> &labelHeights, QSize buttonSize);

// ---------------------------------------------------------------------------

// The credits, on the splash picture. One default instance, shown without blocking.
class Creditbox : public QWidget, public DefaultInstance<Creditbox> {
    Q_OBJECT
    friend class DefaultInstance<Creditbox>;

public:
    QLabel *Label10 = nullptr, *Label5 = nullptr, *Label3 = nullptr, *Label12 = nullptr, *Label1 = nullptr;
    QPushButton *Command1 = nullptr;
    QPixmap picture() const { return m_picture; }

    void Form_Load();
    void FixaPos();
    void Command1_Click();

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;   // Form_QueryUnload
    void keyPressEvent(QKeyEvent *event) override;

private:
    Creditbox();
    ~Creditbox() override;
    QPixmap m_picture;
};

// "Systeminformation": what the computer is, read afresh on every opening.
class SysBox : public DefaultDialog<SysBox> {
    Q_OBJECT
    friend class DefaultInstance<SysBox>;

public:
    // Value labels, "?" until filled. Rows of the original that described
    // Windows drivers show what this system has in their place.
    QLabel *WinVers = nullptr;      // "Operativsystem:"
    QLabel *Proc = nullptr;         // "Processor:"
    QLabel *PCTyp = nullptr;        // "Minne:"
    QLabel *MatteProc = nullptr;    // "Disk:"
    QLabel *TBord = nullptr;        // "Språk:"
    QLabel *Vdriver = nullptr;      // "Grafiksystem:"
    QLabel *ScrSize = nullptr;      // "Skärm upplösning:"
    QLabel *ScrCol = nullptr;       // "Antal färger:"
    QLabel *Ljudkort = nullptr;     // "Ljudkort:"
    QPushButton *Command3D2 = nullptr;

    // The caption label of a value label.
    QString captionOf(const QLabel *value) const;

    void Form_Load();
    void Command3D2_Click();

private:
    SysBox();
    ~SysBox() override;
    QList<QPair<QLabel *, QLabel *>> m_rows;
};

// The About box of the program: the owner's icon, the title and a second line.
// Application-modal; returns at once with the box shown.
QDialog *ShowAboutBox(QWidget *owner, const QString &title, const QString &secondText);

// The commands "About", "TackTill" and "Systeminformation".
void registerInfoCommands();
