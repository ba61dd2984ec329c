/*
 * Keeps one settings dialog and the colour samples in it. A ColorSwatch stores a colour number and
 * paints it as its background; it emits clicked on a left press. The one GlobSetup is held by a
 * guarded pointer: instance() builds it on demand and runs Form_Load. Form_Load loads the
 * preferences through ReloadSetup only once SetupReady is set. unload() deletes the dialog, and
 * the next instance() builds a fresh one.
 */
#include "GlobSetup.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>

#include "AppState.h"
#include "Setup.h"

ColorSwatch::ColorSwatch(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setMinimumSize(24, 18);
    setBackColor(0);
}

void ColorSwatch::setBackColor(int colorNumber)
{
    m_color = colorNumber;
    QPalette p = palette();
    // The low byte is red, the next byte green and the third blue; for example 0x336699 gives red
    // 0x99, green 0x66 and blue 0x33, and any higher bits are dropped.
    p.setColor(QPalette::Window, QColor(colorNumber & 0xFF, (colorNumber >> 8) & 0xFF, (colorNumber >> 16) & 0xFF));
    setPalette(p);
}

void ColorSwatch::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT clicked();
    // The press still goes on to QFrame's own handling after the signal.
    QFrame::mousePressEvent(event);
}

namespace {
// A QPointer turns null when the dialog is deleted by any route, so instance() rebuilds it and
// isLoaded() then reports false.
QPointer<GlobSetup> g_setup;
}

GlobSetup *GlobSetup::instance()
{
    if (!g_setup) {
        g_setup = new GlobSetup;
        // Runs once per new instance, after its controls exist.
        g_setup->Form_Load();
    }
    return g_setup;
}

bool GlobSetup::isLoaded()
{
    return !g_setup.isNull();
}

void GlobSetup::unload()
{
    delete g_setup.data();
    g_setup = nullptr;
}

GlobSetup::GlobSetup()
{
    setWindowTitle(QStringLiteral("Inställningar i Orbelune"));
    createControls();
}

GlobSetup::~GlobSetup() = default;

void GlobSetup::createControls()
{
    // Every control is parented to the dialog, so it is deleted with it.
    auto radio = [this](QRadioButton *&b, const char *text) { b = new QRadioButton(QString::fromUtf8(text), this); };
    auto check = [this](QCheckBox *&b, const char *text) { b = new QCheckBox(QString::fromUtf8(text), this); };
    auto edit = [this](QLineEdit *&e) { e = new QLineEdit(this); };
    radio(ChkCodeYes, "Ja");
    radio(ChkCodeNo, "Nej");
    radio(AutoCopyYes, "Ja");
    radio(AutoCopyNo, "Nej");
    radio(AddLogoYes, "Ja");
    radio(AddLogoNo, "Nej");
    radio(Sidfot, "Som sidfot");
    radio(Sidhuvud, "Som sidhuvud");
    edit(PhotoEdit);
    check(UseColorTaggs, "Färgkoda taggar");
    ColorTagg = new ColorSwatch(this);
    ColorRem = new ColorSwatch(this);
    ColorImg = new ColorSwatch(this);
    ColorLink = new ColorSwatch(this);
    radio(BrYes, "Ja");
    radio(BrNo, "Nej");
    check(Autokod, "Automatiska sluttaggar");
    radio(KonvSweCharYes, "Ja");
    radio(KonvSweCharNo, "Nej");
    edit(StandKat);
    edit(EpostAdress);
    check(ChkBrokelinks, "Kontrollera länkar");
    check(SyntaxHelp, "Syntaxhjälp");
    check(AssHelp, "Assistent");
    check(ChkCreateNew, "Skapa sidmall");
    check(ShowRemind, "Påminnelser");
    edit(DefOpenValuesAuthor);
    edit(DefOpenValuesDescription);
    edit(DefOpenValuesKeywords);
    edit(PathNS);
    radio(TipsYes, "Ja");
    radio(TipsNo, "Nej");
}

void GlobSetup::Form_Load()
{
    if (state().SetupReady)
        ReloadSetup();
}

void GlobSetup::ReloadSetup()
{
    LoadSetup();
}
