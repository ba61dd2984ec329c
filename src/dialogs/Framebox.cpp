/*
 * Builds the frame dialog, which turns an empty document window into a frameset page of 2, 3 or 4
 * frames. Each of the three tabs has a small picture of the layout with percentage sliders, a
 * document box and picker button per frame, and options for every frame. The slider positions live
 * in FBar, Line2 and Line3, in twips of a 3000 by 1935 panel, and the panels read them each time
 * they paint. "Infoga" reads only the tab shown, writes the page into the window opened with the
 * dialog (or a new one), and then offers to save it as index.htm. Form_Load records the work
 * folder, and unload restores it through Form_QueryUnload.
 */
#include "dialogs/Framebox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <functional>

#include "core/base/Dispatcher.h"
#include "commands/AttributeValues.h"
#include "commands/NewPage.h"
#include "core/base/AppState.h"
#include "core/base/Helpers.h"
#include "core/help/Help.h"
#include "core/info/StatusWindows.h"
#include "core/base/MainWindow.h"
#include "core/base/Preferences.h"
#include "core/info/CopyToWorkDir.h"
#include "dialogs/IndexPage.h"
#include "documents/DocWriter.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "documents/Openmenu.h"
#include "documents/RecentFiles.h"
#include "documents/RtfView.h"
#include "platform/Controls.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"

namespace {

// At 15 twips per pixel, the panel is 3000 / 15 = 200 by 1935 / 15 = 129 pixels.
constexpr int PanelWidth = 3000;    // twips
constexpr int PanelHeight = 1935;
constexpr int TwipsPerPixel = 15;
// The value is written as 0xBBGGRR (see paintEvent); its three bytes are equal, so it gives the
// same grey in either byte order.
constexpr int LightGrey = 0xC0C0C0;
// A box shows this text until a document is picked, and its width sets the box's minimum width.
const QString EmptyBoxText = QStringLiteral("Tryck på knappen till vänster...");

// The small picture of the layout: the dividing lines of the tab and the
// frame names in the parts they make.
class PreviewPanel : public QWidget {
public:
    // The lines come from a callback, not a copy, so update() alone is enough to show a slider's
    // new position.
    PreviewPanel(QWidget *parent, std::function<QList<Framebox::PreviewLine>()> lines, int frames)
        : QWidget(parent), m_lines(std::move(lines)), m_frames(frames)
    {
        setFixedSize(PanelWidth / TwipsPerPixel, PanelHeight / TwipsPerPixel);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        setPalette(p);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(QColor(0x80, 0x80, 0x80));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        const QList<Framebox::PreviewLine> lines = m_lines();
        for (const Framebox::PreviewLine &l : lines) {
            const int c = l.BorderColor;
            // The low byte is red, the next is green and the third is blue; a colour of 0 draws
            // black.
            painter.setPen(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
            painter.drawLine(px(l.X1), px(l.Y1), px(l.X2), px(l.Y2));
        }
        // The frame names in the middle of their parts.
        painter.setPen(Qt::black);
        const int bar = lines.isEmpty() ? PanelWidth / 2 : lines.at(0).X1;
        const int left = lines.size() > 1 ? lines.at(1).Y1 : PanelHeight;
        const int right = lines.size() > 2 ? lines.at(2).Y1 : PanelHeight;
        auto name = [&](int n, int x1, int y1, int x2, int y2) {
            painter.drawText(QRect(px(x1), px(y1), px(x2 - x1), px(y2 - y1)), Qt::AlignCenter,
                             QStringLiteral("Ram ") + QString::number(n));
        };
        if (m_frames == 2) {
            name(1, 0, 0, bar, PanelHeight);
            name(2, bar, 0, PanelWidth, PanelHeight);
        } else {
            name(1, 0, 0, bar, left);
            name(2, 0, left, bar, PanelHeight);
            if (m_frames == 3) {
                name(3, bar, 0, PanelWidth, PanelHeight);
            } else {
                name(3, bar, 0, PanelWidth, right);
                name(4, bar, right, PanelWidth, PanelHeight);
            }
        }
    }

private:
    // Integer division truncates: 1935 twips give 129 pixels.
    static int px(int twips) { return twips / TwipsPerPixel; }
    std::function<QList<Framebox::PreviewLine>()> m_lines;
    int m_frames;
};

QScrollBar *makeSlider(Qt::Orientation o, int position, const QString &tip, QWidget *parent)
{
    auto *s = new QScrollBar(o, parent);
    // Every slider runs from 0 to 100 and stands for a percentage of the panel's width or height.
    s->setRange(0, 100);
    s->setSingleStep(1);
    s->setPageStep(5);
    s->setValue(position);
    s->setToolTip(tip);
    if (o == Qt::Vertical)
        s->setFixedHeight(PanelHeight / TwipsPerPixel);
    else
        s->setFixedWidth(PanelWidth / TwipsPerPixel);
    return s;
}

QLineEdit *makePercentBox(const QString &text, QWidget *parent)
{
    auto *e = new QLineEdit(text, parent);
    e->setReadOnly(true);
    // Read-only, because only the sliders set the text; the width leaves room for the widest text,
    // "100%".
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("100%")) + 16);
    return e;
}

} // namespace

// ---------------------------------------------------------------------------
// Opening and closing

void Framebox::ShowFrameBox()
{
    // A new document is made on every call, even if the dialog is already open, and it replaces
    // the one remembered. The QPointer becomes null if that window is closed.
    QPointer<Form1> doc = NewDocument();
    ShowStatus(QStringLiteral("Laddar ram/frame meny, vänta..."));
    Framebox *w = instance();
    w->m_document = doc;
    w->show();
    w->raise();
    w->activateWindow();
    QCoreApplication::processEvents();
    HideStatus();
}

void Framebox::unload()
{
    // If the dialog exists, its work folder is restored before the base unload runs.
    if (Framebox *w = existing())
        w->Form_QueryUnload();
    DefaultInstance<Framebox>::unload();
}

Framebox::Framebox()
    : DefaultDialog(mainWindow())
{
    setWindowTitle(QStringLiteral("Ramar/Frame meny"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(false);

    Label2 = new QLabel(QStringLiteral("Skapa en hemsida med flera ramar (Frames) genom att välja hur många ramar du "
                                       "vill använda, och sedan infoga färdiga html-dokument för varje ram. När du är "
                                       "klar med detta klickar du på knappen \"Infoga\"..."),
                        this);
    Label2->setWordWrap(true);

    SSTab1 = new QTabWidget(this);
    SSTab1->addTab(makeTab(0), QStringLiteral("Fönster med 2 st ramar "));
    SSTab1->addTab(makeTab(1), QStringLiteral("Fönster med 3 st ramar "));
    SSTab1->addTab(makeTab(2), QStringLiteral("Fönster med 4 st ramar "));

    Command3D4 = new QPushButton(QStringLiteral("&Infoga"), this);
    Command3D1 = new QPushButton(QStringLiteral("Viktigt!"), this);
    Command3D2 = new QPushButton(QStringLiteral("St&äng"), this);
    Agentbutt = new QPushButton(QStringLiteral("?"), this);
    Agentbutt->setToolTip(QStringLiteral("Mer information..."));
    for (QPushButton *b : {Command3D4, Command3D1, Command3D2, Agentbutt})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Agentbutt);
    buttons->addWidget(Command3D1);
    buttons->addStretch(1);
    buttons->addWidget(Command3D4);
    buttons->addWidget(Command3D2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label2);
    layout->addWidget(SSTab1, 1);
    layout->addLayout(buttons);

    connect(Command3D4, &QPushButton::clicked, this, &Framebox::Command3D4_Click);
    connect(Command3D1, &QPushButton::clicked, this, &Framebox::Command3D1_Click);
    connect(Command3D2, &QPushButton::clicked, this, &Framebox::Command3D2_Click);
    connect(Agentbutt, &QPushButton::clicked, this, &Framebox::Agentbutt_Click);
}

QWidget *Framebox::makeTab(int tab)
{
    auto *page = new QWidget;
    // Tabs 0, 1 and 2 hold 2, 3 and 4 frames.
    const int frames = tab + 2;

    // The layout picture with its sliders.
    FBar[tab] = {600, 0, 600, 1920, 0};
    std::function<QList<PreviewLine>()> lines;
    // Each tab draws only its own lines: tab 0 the bar, tab 1 the bar and Line2[0], tab 2 the bar,
    // Line2[1] and Line3.
    if (tab == 0)
        lines = [this] { return QList<PreviewLine>{FBar[0]}; };
    else if (tab == 1)
        lines = [this] { return QList<PreviewLine>{FBar[1], Line2[0]}; };
    else
        lines = [this] { return QList<PreviewLine>{FBar[2], Line2[1], Line3}; };
    SSPanel3[tab] = new PreviewPanel(page, lines, frames);

    HScroll1[tab] = makeSlider(Qt::Horizontal, 20, QStringLiteral("Justerar rambredd"), page);
    ProcDel[tab] = makePercentBox(QStringLiteral("20%"), page);
    connect(HScroll1[tab], &QScrollBar::valueChanged, this, [this, tab] { MoveBar(tab); });

    auto *picture = new QGridLayout;
    picture->addWidget(SSPanel3[tab], 0, 0);
    picture->addWidget(HScroll1[tab], 1, 0);
    auto *widthRow = new QHBoxLayout;
    widthRow->addWidget(new QLabel(QStringLiteral("Ramfördelning bredd:"), page));
    widthRow->addWidget(ProcDel[tab]);
    widthRow->addStretch(1);
    picture->addLayout(widthRow, 2, 0);
    auto *heights = new QVBoxLayout;
    if (tab >= 1) {
        const int i = tab - 1;
        // The tab with 3 frames uses Line2[0] and the tab with 4 uses Line2[1]. Each starts as a
        // horizontal line from the left edge to the bar.
        Line2[i] = {0, 360, 600, 360, 0};
        VScroll1[i] = makeSlider(Qt::Vertical, 20, QStringLiteral("Justerar ramhöjd för ram 1 och 2"), page);
        ProcDel2[i] = makePercentBox(QStringLiteral("20%"), page);
        connect(VScroll1[i], &QScrollBar::valueChanged, this, [this, i] { MoveLine2(i); });
        picture->addWidget(VScroll1[i], 0, 1);
        heights->addWidget(new QLabel(QStringLiteral("Ramfördelning höjd:"), page));
        heights->addWidget(ProcDel2[i]);
    }
    if (tab == 2) {
        // Line3 runs from the bar to the right edge and divides frames 3 and 4, which exist only
        // on the tab with 4 frames.
        Line3 = {600, 1560, 3000, 1560, 0};
        VScroll2 = makeSlider(Qt::Vertical, 80, QStringLiteral("Justerar ramhöjd för ram 3 och 4"), page);
        ProcDel3 = makePercentBox(QStringLiteral("80%"), page);
        connect(VScroll2, &QScrollBar::valueChanged, this, [this] { MoveLine3(); });
        picture->addWidget(VScroll2, 0, 2);
        heights->addWidget(new QLabel(QStringLiteral("Ramfördelning höjd:"), page));
        heights->addWidget(ProcDel3);
    }
    heights->addStretch(1);

    // The documents, one per frame.
    auto *docs = new QGridLayout;
    // Frame n goes in grid row n - 1. The member pointer and index let a single lambda serve every
    // picker button.
    const auto addDoc = [&](int frame, QLineEdit *&box, QPushButton *&button, void (Framebox::*click)(int), int index) {
        box = new QLineEdit(EmptyBoxText, page);
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(EmptyBoxText) + 24);
        button = new QPushButton(QStringLiteral("Infoga dokument i ram ") + QString::number(frame), page);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, click, index] { (this->*click)(index); });
        docs->addWidget(button, frame - 1, 0);
        docs->addWidget(box, frame - 1, 1);
    };
    addDoc(1, Text1[tab], PickDoc[tab], &Framebox::PickDoc_Click, tab);
    addDoc(2, Text2[tab], PickDoc2[tab], &Framebox::PickDoc2_Click, tab);
    if (tab == 1)
        addDoc(3, Text3[0], PickDoc3[0], &Framebox::PickDoc3_Click, 0);
    if (tab == 2) {
        addDoc(3, Text3[1], PickDoc3[1], &Framebox::PickDoc3_Click, 1);
        addDoc(4, Text3[2], PickDoc3[2], &Framebox::PickDoc3_Click, 2);
    }
    docs->setRowStretch(4, 1);

    // What applies to every frame of the page.
    auto *all = new QGroupBox(page);
    auto *options = new QGridLayout(all);
    Combo1[tab] = makeEditableList(all);
    Combo2[tab] = makeEditableList(all);
    Combo3[tab] = makeEditableList(all);
    Combo5[tab] = makeEditableList(all);
    // This check box is numbered in reverse, so tab 0 uses InvisibleFram[2] and tab 2 uses
    // InvisibleFram[0]; frameset reads it with the same 2 - t.
    const int check = 2 - tab;
    InvisibleFram[check] = new QCheckBox(all);
    InvisibleFram[check]->setToolTip(
        QStringLiteral("Kryssa i denna ruta för att gömma \"rull-listerna\" på de olika fönstren"));
    connect(InvisibleFram[check], &QCheckBox::clicked, this, [this, check] { InvisibleFram_Click(check); });
    const QList<QPair<QString, QWidget *>> rows{
        {QStringLiteral("Vä/Hö marginal:"), Combo1[tab]},     {QStringLiteral("Öv/Un marginal:"), Combo2[tab]},
        {QStringLiteral("Visa rullningslist:"), Combo3[tab]}, {QStringLiteral("Justerbara ramar:"), Combo5[tab]},
        {QStringLiteral("Osynliga ramkanter:"), InvisibleFram[check]},
    };
    for (int i = 0; i < rows.size(); ++i) {
        auto *label = new QLabel(rows.at(i).first, all);
        label->setBuddy(rows.at(i).second);
        // Rows fill three at a time down two column pairs. Item 4 (i = 4), for example, goes to
        // row 1, label in column 2 and widget in column 3.
        options->addWidget(label, i % 3, (i / 3) * 2);
        options->addWidget(rows.at(i).second, i % 3, (i / 3) * 2 + 1);
    }
    options->setColumnStretch(4, 1);

    auto *top = new QHBoxLayout;
    top->addLayout(picture);
    top->addLayout(heights);
    top->addSpacing(12);
    top->addLayout(docs, 1);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(all);
    return page;
}

void Framebox::Form_Load()
{
    QStringList numbers;
    // The margin lists get the entries 0 to 100, so index 0 selects a margin of "0".
    for (int n = 0; n <= 100; ++n)
        numbers << QString::number(n);
    for (int i = 0; i < 3; ++i) {
        Combo1[i]->addItems(numbers);
        Combo2[i]->addItems(numbers);
    }
    for (int i = 0; i < 3; ++i) {
        Combo3[i]->addItems({QStringLiteral("AUTO"), QStringLiteral("Ja"), QStringLiteral("Nej")});
        Combo5[i]->addItems({QStringLiteral("Nej"), QStringLiteral("Ja")});
        for (QComboBox *c : {Combo1[i], Combo2[i], Combo3[i], Combo5[i]})
            c->setCurrentIndex(0);
    }
    // The work folder recorded here is restored when the dialog unloads.
    m_savedWorkDir = state().WorkDir;
}

bool Framebox::Form_QueryUnload()
{
    // The flag makes the restore happen only once however many times this is called; it returns
    // true in every case.
    if (!m_closing) {
        m_closing = true;
        state().WorkDir = m_savedWorkDir;
    }
    return true;
}

void Framebox::Command3D2_Click()
{
    // Unloaded here rather than through close(): a window deleted from
    // inside its own close event would go in the processEvents below, under
    // the button still being clicked.
    unload();
    QCoreApplication::processEvents();
}

// ---------------------------------------------------------------------------
// Sliders and the preview

void Framebox::repaintPreview()
{
    // All three panels are repainted, including those on hidden tabs, so each shows current
    // positions when its tab is next opened.
    for (QWidget *panel : SSPanel3)
        if (panel)
            panel->update();
}

void Framebox::MoveBar(int Index)
{
    const int w = HScroll1[Index]->value();
    // The slider's percentage times 30 gives twips across the 3000-twip panel. For example, 20
    // gives 600 and 100 gives 3000.
    FBar[Index].X1 = FBar[Index].X2 = w * 30;
    // The tab shown decides which horizontal lines move with the bar, so that their ends keep
    // meeting it.
    const int tab = SSTab1->currentIndex();
    if (tab == 1) {
        Line2[0].X2 = w * 30;
    } else if (tab == 2) {
        Line2[1].X2 = w * 30;
        Line3.X1 = w * 30;
    }
    ProcDel[Index]->setText(QString::number(w) + QLatin1Char('%'));
    repaintPreview();
}

void Framebox::MoveLine2(int Index)
{
    const int h = VScroll1[Index]->value();
    // The percentage times 20 gives twips down the panel. For example, 50 gives 1000.
    Line2[Index].Y1 = Line2[Index].Y2 = h * 20;
    ProcDel2[Index]->setText(QString::number(h) + QLatin1Char('%'));
    repaintPreview();
}

void Framebox::MoveLine3()
{
    const int h = VScroll2->value();
    Line3.Y1 = Line3.Y2 = h * 20;
    ProcDel3->setText(QString::number(h) + QLatin1Char('%'));
    repaintPreview();
}

// ---------------------------------------------------------------------------
// Documents, borders, help

void Framebox::pickInto(QLineEdit *box)
{
    // ShowOpenmenu runs its own dialog, and this window may be unloaded meanwhile. The guard stops
    // writing into a box that no longer exists.
    QPointer<Framebox> self(this);
    const int chosen = ShowOpenmenu(FrameDocFolder, QStringLiteral("HTM-dokument (*.htm)"),
                                    QStringLiteral("HTML-dokument (*.html)"), QStringLiteral("CGI-script (*.cgi)"),
                                    QStringLiteral("UNIX-script (*.sh)"), QStringLiteral("Active server page (*.asp)"),
                                    QStringLiteral("Text-dokument (*.txt)"), QStringLiteral("Infoga Html-dokument"));
    // A result other than 1 means nothing was picked, so the box and the folder stay as they were.
    if (chosen != 1)
        return;
    const AppState &st = state();
    // The picking folder is remembered even if the dialog has gone; the next pick, and the save
    // prompt for index.htm, start there.
    FrameDocFolder = folderPart(st.ChosenFile);
    if (!self)
        return;
    // The box shows the address the frame gets, the way from the page's
    // folder to the picked document where it lies (the page is new, so its
    // folder is the standard one until it is saved, which carries the
    // address over); typed over, it stands as typed. The documents are
    // never copied.
    const Form1 *page = emptyPageWindow();
    const QString pageFolder = page ? page->workDir() : Prefs::StandKat.get();
    box->setText(fileAddress(CopyToFolder(pageFolder, FrameDocFolder, st.ChosenPath, WorkDirCopy::Never)));
}

void Framebox::PickDoc_Click(int Index)
{
    pickInto(Text1[Index]);
}

void Framebox::PickDoc2_Click(int Index)
{
    pickInto(Text2[Index]);
}

void Framebox::PickDoc3_Click(int Index)
{
    pickInto(Text3[Index]);
}

void Framebox::InvisibleFram_Click(int Index)
{
    const int tab = SSTab1->currentIndex();
    if (tab < 0)
        return;
    // The scrolling and resizable lists are flipped, not set from the check mark, so they stay in
    // step with it only as long as each click toggles both.
    for (QComboBox *c : {Combo3[tab], Combo5[tab]})
        c->setEnabled(!c->isEnabled());
    // While the check box is ticked, the tab's dividing lines are drawn light grey; otherwise they
    // are drawn black.
    const int colour = InvisibleFram[Index]->isChecked() ? LightGrey : 0;
    FBar[tab].BorderColor = colour;
    if (tab >= 1)
        Line2[tab - 1].BorderColor = colour;
    if (tab == 2)
        Line3.BorderColor = colour;
    repaintPreview();
}

void Framebox::Agentbutt_Click()
{
    ShowHelpKey(QStringLiteral("FRAMES"));
}

void Framebox::Command3D1_Click()
{
    msgBox(QStringLiteral("Viktigt ang länkar"),
           QStringLiteral("Om du t ex vill skapa lokala länkar från dokumentet i Ram1 till dokumentet i Ram2 måste "
                          "följande kommando användas:\n\n<A HREF=\"index2.htm\" TARGET=\"Ram2\">"),
           MsgIcon::Information, MsgButtons::OK);
}

// ---------------------------------------------------------------------------
// The page

Form1 *Framebox::pageDocument() const
{
    return m_document.data();
}

Form1 *Framebox::emptyPageWindow() const
{
    // The window counts only while it still exists and its text is empty; once anything is in it,
    // the page goes to a new window instead.
    return m_document && m_document->Text1->text().isEmpty() ? m_document.data() : nullptr;
}

FramesetWriter::Frameset Framebox::frameset() const
{
    // Clamped, so a current index of -1 (no tab) is read as tab 0.
    const int t = qBound(0, SSTab1->currentIndex(), 2);
    FramesetWriter::Frameset f;
    f.frames = t + 2;
    // Each size goes in as its percentage box text, such as "20%".
    f.width = ProcDel[t]->text();
    if (t >= 1)
        f.height1 = ProcDel2[t - 1]->text();
    if (t == 2)
        f.height3 = ProcDel3->text();
    // The documents are listed in frame order, Ram 1 first.
    f.documents = {Text1[t]->text(), Text2[t]->text()};
    if (t == 1)
        f.documents << Text3[0]->text();
    if (t == 2)
        f.documents << Text3[1]->text() << Text3[2]->text();
    f.marginWidth = Combo1[t]->currentText();
    f.marginHeight = Combo2[t]->currentText();
    f.scrolling = Combo3[t]->currentText();
    f.resizable = Combo5[t]->currentText();
    f.invisibleBorders = InvisibleFram[2 - t]->isChecked();
    return f;
}

void Framebox::Command3D4_Click()
{
    QPointer<Framebox> self(this);
    // The settings are read before any prompt, while the dialog still holds them.
    const FramesetWriter::Frameset f = frameset();
    // The page goes into the empty window made for it; never over the text
    // of another document.
    QPointer<Form1> doc = emptyPageWindow();
    // If the window opened with the dialog has since been closed or filled, the page gets a new
    // window.
    if (!doc)
        doc = NewDocument();

    AppState &st = state();
    const QString title = inputBox(
        QStringLiteral("Ange titel på din hemsida, denna titel visas sedan i alla webläsare på internet:"),
        QStringLiteral("TITEL PÅ HEMSIDA"), st.OwnerName + QStringLiteral("´s hemsida"));
    // The title prompt runs an event loop, during which the target window may have been closed.
    if (!doc)
        return;
    {
        std::optional<DocWriter> w = DocWriter::forDocument(doc);
        if (!w)
            return;
        // Both writes happen inside one Step; the scope ends it before the window is renamed.
        DocWriter::Step step(*w);
        w->write(PageText::docTypeHeader(st.OwnerName, Services::clock().now()));
        w->write(FramesetWriter::pagePieces(title, f));
    }
    // Until it is saved the page carries the name the frames expect of it.
    if (doc->isNeverSaved())
        ShowUnsavedName(doc, QStringLiteral("index.htm"));
    // The dialog is unloaded only if it still exists and is the default instance. Its unload
    // restores the old work folder, and a successful save below then sets a new one.
    if (self && isDefaultInstance(this))
        unload();
    QCoreApplication::processEvents();

    msgBox(QStringLiteral("Spara som Index-sida"),
           QStringLiteral("Spara detta nya html-dokument med filnamnet 'index.htm' i samma katalog där dokumenten finns "
                          "som du infogade i Ram1, Ram2 o.s.v! Klicka på OK för att spara..."),
           MsgIcon::Information, MsgButtons::OK);
    const QString path = GetIndexPageName(FrameDocFolder, QStringLiteral("index.htm"));
    if (path.isEmpty() || !doc)
        return;
    // What is saved is the page's window, whichever window the user went to meanwhile.
    if (QMdiArea *area = documentArea())
        if (QMdiSubWindow *sub = doc->subWindow())
            area->setActiveSubWindow(sub);
    if (ActiveDocument() != doc || !SaveDocument(path, -1))
        return;
    AddRecentFile(path);
    // On a successful save, the work folder becomes the page's folder, replacing the one the
    // unload restored.
    st.WorkDir = folderPart(path);
    msgBox(QStringLiteral("Index-sidan med dina ramar är klar"),
           QStringLiteral("Skapa eller redigera de infogade ram-dokumenten som ingår i din nya index-sida om det "
                          "behövs!\r\n\r\nFör att se dina ramar som en hemsida, granska denna index-sida tillsammans "
                          "med förvald webläsare..."),
           MsgIcon::Information, MsgButtons::OK);
}

void registerFrameboxCommands()
{
    // The command only opens the dialog and its new empty window.
    Dispatcher::registerCommand(QStringLiteral("Fönster/Ram"), [](CommandTool *) { Framebox::ShowFrameBox(); });
}
