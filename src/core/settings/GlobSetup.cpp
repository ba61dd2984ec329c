/*
 * Builds the settings dialog: a page tree on the left, a stack of group-box pages on the right,
 * and OK and Avbryt below. The TreeRows table sets the tree's order and grouping. LoadTree adds
 * the nodes from it, the constructor sizes the tree from its captions, and wayToPage walks it to
 * find a page's group. A click on a page node is matched by caption against pageNodes, which gives
 * the Box index to bring forward, so a caption in TreeRows does nothing unless pageNodes lists the
 * same text. Form_Load fills the controls from the settings store and Prefs, and OK applies every
 * changed page, reloads, then unloads or hides the dialog.
 */
#include "core/settings/GlobSetup.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTreeWidget>

#include "platform/RoomyRows.h"
#include <QVBoxLayout>

#include "core/base/AppState.h"
#include "core/base/Preferences.h"
#include "core/pickers/FolderBrowser.h"
#include "core/help/Help.h"
#include "core/help/TipsBox.h"
#include "core/base/MainWindow.h"
#include "core/pickers/Pickers.h"
#include "core/settings/Setup.h"
#include "platform/AppPaths.h"
#include "platform/BusyCursor.h"
#include "platform/Services.h"

// ---------------------------------------------------------------------------
// ColorSwatch

ColorSwatch::ColorSwatch(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setMinimumSize(24, 18);
    // Starts at colour number 0 so that m_color and the palette agree from the first paint.
    setBackColor(0);
}

void ColorSwatch::setBackColor(int colorNumber)
{
    m_color = colorNumber;
    QPalette p = palette();
    // The number holds red in the low byte, green in the next and blue in the third: 0x0000FF
    // gives (255, 0, 0), pure red, and 0xFF0000 gives pure blue.
    p.setColor(QPalette::Window, QColor(colorNumber & 0xFF, (colorNumber >> 8) & 0xFF, (colorNumber >> 16) & 0xFF));
    setPalette(p);
}

void ColorSwatch::mousePressEvent(QMouseEvent *event)
{
    // Only the left button emits clicked; every press still reaches QFrame below.
    if (event->button() == Qt::LeftButton)
        Q_EMIT clicked();
    QFrame::mousePressEvent(event);
}

// ---------------------------------------------------------------------------
// WrapCheckBox

namespace {
constexpr int WrapCheckWidth = 420;   // the width a caption wraps at when nothing else is asked
// What a window manager's frame (borders and title bar) may take, per edge.
constexpr int WindowFrameAllowance = 16;
}

WrapCheckBox::WrapCheckBox(const QString &text, QWidget *parent) : QCheckBox(text, parent)
{
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Height-for-width lets a layout give the box more height when a narrower width makes the
    // caption wrap onto more lines.
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
}

int WrapCheckBox::indicatorWidth() const
{
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // The indicator, its gap to the label and 2 px of slack: where the caption starts in
    // paintEvent and how much width heightForWidth takes off.
    return style()->pixelMetric(QStyle::PM_IndicatorWidth, &opt, this) +
           style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &opt, this) + 2;
}

int WrapCheckBox::heightForWidth(int width) const
{
    // At least 40 px for text, so a very narrow width still measures a real wrap instead of a zero
    // or negative width.
    const int textWidth = qMax(40, width - indicatorWidth());
    // The 100000 px tall rectangle lets boundingRect report the full wrapped height without
    // clipping it.
    const QRect r = fontMetrics().boundingRect(QRect(0, 0, textWidth, 100000), Qt::TextWordWrap, text());
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorHeight, &opt, this);
    // No lower than the indicator, plus 4 px padding: a 13 px indicator beside two 16 px lines
    // gives 32 + 4 = 36.
    return qMax(indicator, r.height()) + 4;
}

QSize WrapCheckBox::sizeHint() const
{
    const int textWidth = fontMetrics().horizontalAdvance(text());
    // A 600 px caption with a 20 px indicator would want 624 px but is held to 420, so it wraps
    // and heightForWidth(420) gives the matching taller height.
    const int width = qMin(textWidth + indicatorWidth() + 4, WrapCheckWidth);
    return QSize(width, heightForWidth(width));
}

QSize WrapCheckBox::minimumSizeHint() const
{
    // The minimum never exceeds 220 px, so a layout may squeeze the box further and the caption
    // wraps onto more lines.
    const int width = qMin(sizeHint().width(), 220);
    return QSize(width, heightForWidth(width));
}

bool WrapCheckBox::hitButton(const QPoint &pos) const
{
    // The whole widget reacts to clicks, because the caption is drawn here and not in the style's
    // label area.
    return rect().contains(pos);
}

void WrapCheckBox::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // The text is cleared so the style draws only the box and not a one-line caption of its own.
    opt.text.clear();
    // The box stands beside the first line of the caption.
    const int lineHeight = fontMetrics().height() + 4;
    // A one-line-high rectangle puts the indicator beside the first caption line, not centred on
    // the whole wrapped height.
    opt.rect = QRect(0, 0, width(), lineHeight);
    const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, this);
    QStyleOptionButton box = opt;
    box.rect = indicator;
    p.drawPrimitive(QStyle::PE_IndicatorCheckBox, box);
    // The caption starts where indicatorWidth ends and 2 px down, matching the padding in
    // lineHeight.
    const QRect textRect(indicatorWidth(), 2, width() - indicatorWidth(), height() - 2);
    p.drawItemText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, palette(), isEnabled(), text(),
                   QPalette::WindowText);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The focus frame hugs the wrapped text, widened by 1 px each side and 1 px below.
        focus.rect = fontMetrics().boundingRect(textRect, Qt::TextWordWrap, text()).adjusted(-1, 0, 1, 1);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

// ---------------------------------------------------------------------------
// The page tree

namespace {

// The tree as LoadTree adds it: a group node (key and picture) followed by its pages.
struct TreeRow {
    const char *caption;
    const char *key;   // nullptr for a page node
    // The 1-based number of the group's picture in ImageList1, 0 for page nodes; LoadTree reads it
    // as index picture - 1.
    int picture;
};
// Order matters: each page row belongs to the group row last above it, both in LoadTree and in
// wayToPage.
const TreeRow TreeRows[] = {
    {"AUTO-FUNKTIONER", "auto", 1},
    {"Autogranska", nullptr, 0},
    {"Autokonvertera till svenska samt övriga tecken", nullptr, 0},
    {"Autokopiera filer", nullptr, 0},
    {"Automatisk radbrytning", nullptr, 0},
    {"FÄRGER", "farger", 5},
    {"Färg på HTML-koder", nullptr, 0},
    {"KATALOGER", "kataloger", 6},
    {"Egna favoritkataloger", nullptr, 0},
    {"Standard arbetskatalog", nullptr, 0},
    {"KNAPPAR & MENYER", "dragdrop", 7},
    {"Ändra utseende", nullptr, 0},
    {"META OCH LOGOTYPE", "logotyp", 3},
    {"Egen logotype", nullptr, 0},
    {"Standardval för meta", nullptr, 0},
    {"WEBLÄSARE", "netscape", 4},
    {"Sökväg till Netscape", nullptr, 0},
    {"ÖVRIGT", "ovrigt", 2},
    {"Aktivera tipsboxen", nullptr, 0},
    {"Egen bild-editor", nullptr, 0},
    {"Egen epost-adress", nullptr, 0},
    {"Systeminställningar", nullptr, 0},
    {"Övriga inställningar", nullptr, 0},
};

// A small picture of four colours for the colour group.
QIcon colorsIcon()
{
    QPixmap pm(16, 16);
    // The transparent fill keeps the pixels the squares and frame leave uncovered clear.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.fillRect(1, 1, 7, 7, QColor(0x00, 0x80, 0x00));
    p.fillRect(8, 1, 7, 7, QColor(0xFF, 0x00, 0x00));
    p.fillRect(1, 8, 7, 7, QColor(0x80, 0x00, 0x80));
    p.fillRect(8, 8, 7, 7, QColor(0x00, 0x00, 0x80));
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawRect(0, 0, 15, 15);
    return QIcon(pm);
}

// A small picture of a menu bar over a row of buttons for the group of buttons and menus.
QIcon buttonsIcon()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.fillRect(0, 1, 16, 4, QColor(0x30, 0x50, 0x90));
    p.fillRect(0, 6, 16, 9, QColor(0xD8, 0xD8, 0xD8));
    p.setPen(QColor(0x60, 0x60, 0x60));
    p.drawRect(0, 6, 15, 9);
    const QColor faces[3] = {QColor(0xE0, 0x40, 0x30), QColor(0x30, 0xA0, 0x40), QColor(0xF0, 0xC0, 0x20)};
    for (int i = 0; i < 3; ++i)
        p.fillRect(2 + i * 5, 8, 3, 5, faces[i]);
    return QIcon(pm);
}
} // namespace

// Owned by the main window: a click on the main window leaves the settings
// in front of it, not hidden behind.
GlobSetup::GlobSetup()
    : DefaultDialog(mainWindow())
{
    setWindowTitle(QStringLiteral("Inställningar i Orbelune"));
    createControls();
}

void GlobSetup::showInFront()
{
    show();
    raise();
    // Also when it was open already: what the user types next is for the settings.
    activateWindow();
}

GlobSetup::~GlobSetup() = default;

void GlobSetup::createControls()
{
    // Listed in picture-number order, 1 to 7, because LoadTree picks ImageList1.value(row.picture
    // - 1) for each group.
    ImageList1 = {
        style()->standardIcon(QStyle::SP_BrowserReload),             // 1 auto functions
        style()->standardIcon(QStyle::SP_FileDialogDetailedView),    // 2 other
        style()->standardIcon(QStyle::SP_FileIcon),                  // 3 META and logo
        style()->standardIcon(QStyle::SP_DriveNetIcon),              // 4 browsers
        colorsIcon(),                                                // 5 colours
        style()->standardIcon(QStyle::SP_DirIcon),                   // 6 folders
        buttonsIcon(),                                               // 7 buttons and menus
    };

    TreeView1 = new QTreeWidget(this);
    TreeView1->setHeaderHidden(true);
    TreeView1->setIconSize(QSize(16, 16));
    TreeView1->setTextElideMode(Qt::ElideNone);
    TreeView1->setItemDelegate(new RoomyRows(TreeView1));
    {
        // Wide enough for every caption, so none is cut off.
        QFont bold = TreeView1->font();
        bold.setBold(true);
        const QFontMetrics groupMetrics(bold);
        const QFontMetrics pageMetrics(TreeView1->font());
        const int indent = TreeView1->indentation();
        int widest = 0;
        for (const TreeRow &row : TreeRows) {
            const QString caption = QString::fromUtf8(row.caption);
            // A group node takes one indent, the 16 px icon and 8 px margin and bold text; a page
            // node two indents and plain text. With indent 20 and a 300 px caption, a page row
            // needs 2 * 20 + 8 + 300 = 348.
            const int w = row.key ? indent + 16 + 8 + groupMetrics.horizontalAdvance(caption)
                                  : 2 * indent + 8 + pageMetrics.horizontalAdvance(caption);
            widest = qMax(widest, w);
        }
        // The widest row plus the frame on both sides, room for a vertical scroll bar and 8 px
        // slack.
        TreeView1->setMinimumWidth(widest + 2 * TreeView1->frameWidth() +
                                   style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8);
    }
    Check1 = new QCheckBox(QStringLiteral("Visa alla undermenyer"), this);
    Command2 = new QPushButton(QStringLiteral("&OK"), this);
    // With autoDefault off, neither button becomes the default just by having focus.
    Command2->setAutoDefault(false);
    Command2->setMinimumWidth(100);
    CancelButton = new QPushButton(QStringLiteral("Avbryt"), this);
    CancelButton->setAutoDefault(false);
    CancelButton->setMinimumWidth(100);
    CancelButton->setToolTip(QStringLiteral("Stäng utan att spara ändringar som inte verkställts"));

    m_pages = new QStackedWidget(this);
    // createPages needs m_pages, and connectHandlers below needs the pages' controls.
    createPages();

    auto *left = new QVBoxLayout;
    left->addWidget(TreeView1, 1);
    left->addWidget(Check1);
    auto *right = new QVBoxLayout;
    right->addWidget(m_pages, 1);
    auto *okRow = new QHBoxLayout;
    okRow->addStretch(1);
    okRow->addWidget(Command2);
    okRow->addWidget(CancelButton);
    right->addLayout(okRow);
    auto *lay = new QHBoxLayout(this);
    lay->addLayout(left);
    lay->addLayout(right, 1);

    connectHandlers();
    // Roomy where the screen has the space, but never wider or taller than
    // its free area with a window frame around it: OK and the help buttons
    // stay on a 1024 by 768 screen.
    QSize size(qMax(sizeHint().width(), 1040), qMax(sizeHint().height(), 600));
    if (const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(s->availableGeometry().size() - QSize(WindowFrameAllowance, 2 * WindowFrameAllowance));
    // The minimum size hint wins over the screen bound when the two disagree.
    resize(size.expandedTo(minimumSizeHint()));
}

const QList<GlobSetup::PageNode> &GlobSetup::pageNodes()
{
    // Built once on first call; box is the index into Box, and this order differs from the tree's.
    static const QList<PageNode> nodes = {
        {QStringLiteral("Sökväg till Netscape"), 0},
        {QStringLiteral("Egen epost-adress"), 1},
        {QStringLiteral("Aktivera tipsboxen"), 2},
        {QStringLiteral("Autogranska"), 3},
        {QStringLiteral("Autokopiera filer"), 4},
        {QStringLiteral("Systeminställningar"), 5},
        {QStringLiteral("Egen logotype"), 6},
        {QStringLiteral("Övriga inställningar"), 7},
        {QStringLiteral("Egen bild-editor"), 8},
        {QStringLiteral("Automatisk radbrytning"), 9},
        {QStringLiteral("Autokonvertera till svenska samt övriga tecken"), 10},
        {QStringLiteral("Standard arbetskatalog"), 11},
        {QStringLiteral("Ändra utseende"), 12},
        {QStringLiteral("Egna favoritkataloger"), 13},
        {QStringLiteral("Färg på HTML-koder"), 14},
        {QStringLiteral("Standardval för meta"), 15},
    };
    return nodes;
}

QString GlobSetup::wayToPage(int box)
{
    QString page;
    // When two nodes had the same box, the last one listed would win.
    for (const PageNode &node : pageNodes())
        if (node.box == box)
            page = node.caption;
    // The group the page stands under in the tree.
    QString group;
    // group always holds the latest group row, and the loop stops at the page's own row: box 1
    // gives "Egen epost-adress" under "ÖVRIGT".
    for (const TreeRow &row : TreeRows) {
        const QString caption = QString::fromUtf8(row.caption);
        if (row.key)
            group = caption;
        else if (caption == page)
            break;
    }
    return QStringLiteral("Verktyg > Inställningar > ") + group + QStringLiteral(" > ") + page;
}

void GlobSetup::showBox(int index)
{
    // An index outside Box is ignored and the page in front stays.
    if (index >= 0 && index < Box.size())
        m_pages->setCurrentWidget(Box.at(index));
}

int GlobSetup::frontBox() const
{
    // -1 when the page in front is not one of Box.
    return Box.indexOf(qobject_cast<QGroupBox *>(m_pages->currentWidget()));
}

std::optional<int> GlobSetup::positiveWholeNumber(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Only the ASCII digits 0 to 9 pass, so "+5", "-3" and "1.0" are refused; surrounding spaces
    // are trimmed first, so " 012 " gives 12.
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const int v = t.toInt(&ok);
    // Rejects zero and digit strings too long for an int, where toInt reports failure.
    if (!ok || v <= 0)
        return std::nullopt;
    return v;
}

void GlobSetup::Form_Load()
{
    SettingsStore &s = Services::settings();
    const QString def = defaultSection();

    // The combo shows the limit that colour coding goes by.
    MaxKb->clear();
    MaxKb->addItems({QStringLiteral("30000"), QStringLiteral("50000"), QStringLiteral("80000"), QStringLiteral("100000")});
    const QString limit = QString::number(Prefs::MaxKbColorText.get());
    // A stored limit among the four listed is selected; any other, such as 60000, goes into the
    // combo's edit text.
    const int listed = MaxKb->findText(limit);
    if (listed >= 0)
        MaxKb->setCurrentIndex(listed);
    else
        MaxKb->setEditText(limit);

    // The swatch changes only when a value is stored; otherwise it keeps its colour.
    if (const std::optional<int> textColor = Prefs::ColorText.stored())
        ColorText->setBackColor(*textColor);

    // Box 7 is in front before the tree is filled, and LoadTree then leaves no node selected.
    showBox(7);
    LoadTree();

    SidfotText->setText(s.get(def, QStringLiteral("SidFotText"), QString()));
    SidfotLogo->setText(s.get(def, QStringLiteral("SidfotLogo"), QString()));
    SidFotUrl->setText(s.get(def, QStringLiteral("SidfotUrl"), QString()));
    MailText->setText(s.get(def, QStringLiteral("MyMailLink"), QString()));
    // The browser page writes both paths, so both show what is stored.
    showBrowserPaths();

    EditBackCol->setBackColor(Prefs::EditorBackColor.get());

    {
        // The blocker keeps setValue from firing FavNum's change signal; UpDown2_Change is then
        // called once by hand.
        QSignalBlocker block(FavNum);
        FavNum->setValue(1);
    }
    UpDown2_Change();

    // The tip option shows the stored choice however the window is loaded.
    showTipChoice();
    // The preferences are spread over the controls only once SetupReady is true.
    if (state().SetupReady)
        ReloadSetup();
}

void GlobSetup::showBrowserPaths()
{
    SettingsStore &s = Services::settings();
    PathNS->setText(s.get(defaultSection(), QStringLiteral("PathNS"), QString()));
    PathIE->setText(s.get(defaultSection(), QStringLiteral("PathIE"), QString()));
}

void GlobSetup::showTipChoice()
{
    if (Prefs::ShowTip.get())
        TipsYes->setChecked(true);
    else
        TipsNo->setChecked(true);
}

void GlobSetup::LoadTree()
{
    // Signals are blocked so clearing and refilling the tree fire no node handlers.
    QSignalBlocker block(TreeView1);
    TreeView1->clear();
    QTreeWidgetItem *group = nullptr;
    for (const TreeRow &row : TreeRows) {
        const QString caption = QString::fromUtf8(row.caption);
        if (row.key) {
            // Group nodes are top-level; each page row goes under the group made last before it.
            group = new QTreeWidgetItem(TreeView1, {caption});
            group->setData(0, Qt::UserRole, QString::fromUtf8(row.key));
            group->setIcon(0, ImageList1.value(row.picture - 1));
            QFont f = group->font(0);
            f.setBold(true);
            group->setFont(0, f);
        } else {
            new QTreeWidgetItem(group, {caption});
        }
    }
    // No current item, so no page node shows as chosen whichever page is in front.
    TreeView1->setCurrentItem(nullptr);
    TreeView1->clearSelection();
}

void GlobSetup::ReloadSetup()
{
    BusyCursor busy;
    LoadSetup();
    // LoadSetup may have made a fresh dialog if this one was unloaded meanwhile.
    if (!isDefaultInstance(this))
        return;
    showTipChoice();
}

void GlobSetup::TreeView1_NodeClick(QTreeWidgetItem *node)
{
    if (!node)
        return;
    const QString caption = node->text(0);
    // The first node with the same caption text wins; a caption not in pageNodes does nothing.
    for (const PageNode &page : pageNodes()) {
        if (page.caption != caption)
            continue;
        showBox(page.box);
        // Box 13 refreshes the favourite slot shown; Box 12 rebuilds the menu-picture list each
        // time its node is clicked.
        if (page.box == 13) {
            UpDown2_Change();
        } else if (page.box == 11) {
            const QString folder = StandKat->text();
            if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
                // The rollback holds m_showingStandKat true only while Dir1 moves, so Dir1_Change
                // does not count this as the user's change.
                const QScopedValueRollback<bool> showing(m_showingStandKat, true);
                Dir1->setFolder(folder);
            }
        } else if (page.box == 12) {
            SetupMenuBox();
        }
        return;
    }
}

void GlobSetup::Check1_Click()
{
    if (Check1->isChecked())
        TreeView1->expandAll();
    else
        TreeView1->collapseAll();
}

void GlobSetup::Command2_Click()
{
    // An empty working folder stops OK before any page is applied.
    if (StandKat->text().isEmpty()) {
        msgBox(QStringLiteral("Arbetskatalog saknas"),
               QStringLiteral("Standard arbetskatalog saknas! Ange ny arbetskatalog under fliken \"Standard "
                              "arbetskatalog\"..."),
               MsgIcon::Exclamation);
        return;
    }
    // OK takes what the user changed on every page, as each page's own
    // "Verkställ" would; closing the window (Avbryt) takes none of it.
    if (!applyChangedPages())
        return;
    // The reload after applying makes the controls show what was just stored.
    ReloadSetup();
    setResult(QDialog::Accepted);
    // The default instance is unloaded; any other instance is only hidden.
    if (isDefaultInstance(this))
        unload();
    else
        hide();
    QCoreApplication::processEvents();
}

void GlobSetup::SyntaxHelp_Click()
{
    if (SyntaxHelp->isChecked()) {
        Autokod->setEnabled(true);
    } else {
        // End tags lean on the syntax help; with it off they are stored off at once.
        Autokod->setEnabled(false);
        // The value is written to section "Default" at once, without waiting for an apply or OK.
        Services::settings().set(QStringLiteral("Default"), QStringLiteral("AddStopTaggs"), QStringLiteral("0"));
    }
}

void GlobSetup::HlpLinks_Click()
{
    ShowHelpKey(QStringLiteral("Automatisk kontroll av brutna länkar"));
}

void GlobSetup::HlpSyntax_Click()
{
    ShowHelpKey(QStringLiteral("Syntaxhjälp - automatiskt hjälp med kodattribut"));
}

void GlobSetup::GetFile(const QString &title, const QString &fileName, const QString &filter, QLineEdit *target,
                        const QString &initialFolder)
{
    // A null target returns before any dialog opens.
    if (!target)
        return;
    FileDialogRequest request;
    request.title = title;
    request.startDir = initialFolder;
    request.fileName = fileName;
    request.filter = filter;
    const std::optional<QString> chosen = Services::fileDialogs().openFile(request);
    // Cancel or an empty choice leaves the target and the page's changed mark as they were.
    if (chosen && !chosen->isEmpty()) {
        target->setText(*chosen);
        markChanged(target);
    }
}

void GlobSetup::OpenLogo_Click()
{
    GetFile(QStringLiteral("Välj bild för logotype:"), QString(), QStringLiteral("Gif Jpg|*.gif;*.jpg"), SidfotLogo,
            QString());
}

void GlobSetup::SetupMenuBox()
{
    const QString folder = AppPaths::path(QStringLiteral("sys/meny"));
    // The list is enabled only when the folder exists and setFolder accepts it.
    if (QFileInfo(folder).isDir() && File1->setFolder(folder))
        File1->setEnabled(true);
    else
        File1->setEnabled(false);
}

void GlobSetup::File1_Click()
{
    const QString name = File1->selectedFile();
    if (name.isEmpty())
        return;
    const QString path = File1->folder() + QLatin1Char('/') + name;
    QPixmap picture(path);
    // A file that does not load as a picture clears the preview, shows a message and disables
    // Command38.
    if (picture.isNull()) {
        Picture4->setPixmap(QPixmap());
        Picture4->setText(QStringLiteral("Bilden kan inte visas"));
        Command38->setEnabled(false);
        return;
    }
    Picture4->setText(QString());
    // Scaled to the label's current size, keeping the picture's proportions.
    Picture4->setPixmap(picture.scaled(Picture4->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    Command38->setEnabled(true);
}

void GlobSetup::Dir1_Change()
{
    const QString before = StandKat->text();
    StandKat->setText(Dir1->folder());
    // The list following the box when its page comes forward is no change of the user's.
    if (!m_showingStandKat && StandKat->text() != before)
        markChanged(StandKat);
}

CommandBar *GlobSetup::bar() const
{
    // Makes sure the main window exists before its command bar is asked for.
    ensureMainWindow();
    return mainBar();
}

void registerSettingsHooks()
{
    pickerHooks().showFavoriteFolderSettings = [] {
        GlobSetup *setup = GlobSetup::instance();
        // The favourites page (Box 13) is brought forward before the dialog runs modally.
        setup->showBox(13);
        Services::modal().exec(setup);
    };
    tipsHooks().showTipsOffInSettings = [] {
        // An open settings window shows the change; a later one reads it from the store.
        if (GlobSetup *setup = GlobSetup::existing(); setup && setup->TipsNo)
            setup->TipsNo->setChecked(true);
    };
}
