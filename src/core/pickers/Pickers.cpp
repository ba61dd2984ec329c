/*
 * Implements the picker windows: a 216-colour grid widget and the Colorpalett dialog around it,
 * the favourite-folder picker that reads the Favorites settings slots, the WorkdirBox
 * folder-and-file chooser built on FolderBrowser, and the GlobalInputbox value chooser. Each
 * dialog is a DefaultDialog reached through instance() and run with Services::modal().exec.
 * Colorpalett, WorkdirBox and GlobalInputbox hand back their answer in the shared state() fields
 * ChosenColor or ChosenPath. FavoritDirs instead emits folderChosen, which choose() catches for
 * the length of one modal run. Buttons end a dialog with unload(), after setResult(Accepted) when
 * they accept.
 */
#include "core/pickers/Pickers.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/base/DefineHooks.h"
#include "core/base/AppState.h"
#include "core/pickers/FolderBrowser.h"
#include "core/base/Helpers.h"
#include "platform/BusyCursor.h"
#include "platform/Controls.h"
#include "platform/PathLabel.h"
#include "platform/Services.h"

// ---------------------------------------------------------------------------
// Favourite folders in the settings

QString Favorites::key(int slotIndex)
{
    // No range check is made, so slotIndex 7 gives "FavoriteDir7" and any other int gives a key of
    // the same form.
    return QStringLiteral("FavoriteDir") + QString::number(slotIndex);
}

QString Favorites::value(int slotIndex)
{
    // A missing key yields the empty default, which callers read as a free slot.
    return Services::settings().get(QStringLiteral("Default"), key(slotIndex), QString());
}

Favorites::Entry Favorites::parse(const QString &value)
{
    Entry e;
    // Only the first comma splits: "Home,/a,b" gives label "Home" and folder "/a,b". ",/x" gives
    // an empty label with hasComma true. A value without a comma becomes the whole folder with
    // hasComma false.
    const int comma = value.indexOf(QLatin1Char(','));
    e.hasComma = comma >= 0;
    if (e.hasComma) {
        e.label = value.left(comma);
        e.folder = value.mid(comma + 1);
    } else {
        e.folder = value;
    }
    return e;
}

// ---------------------------------------------------------------------------
// The 216-colour palette

namespace {
constexpr int Cell = 16;
constexpr int Margin = 2;
// Six levels per channel give 6 × 6 × 6 = 216 colours.
const int Levels[6] = {0x00, 0x33, 0x66, 0x99, 0xCC, 0xFF};

// Each channel becomes two upper-case hex digits, zero-padded: (0x33, 0x00, 0xFF) gives "3300FF".
QString colorText(int r, int g, int b)
{
    return QStringLiteral("%1%2%3")
        .arg(r, 2, 16, QLatin1Char('0'))
        .arg(g, 2, 16, QLatin1Char('0'))
        .arg(b, 2, 16, QLatin1Char('0'))
        .toUpper();
}
} // namespace

HtmlColorPalette::HtmlColorPalette(QWidget *parent) : QWidget(parent)
{
    // The size is fixed from sizeHint, so the cell grid never stretches with the layout.
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

QStringList HtmlColorPalette::colors()
{
    // Red is the outer loop and blue the inner, so a colour's index is r*36 + g*6 + b; cellRect
    // decodes that order.
    QStringList out;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                out << colorText(Levels[r], Levels[g], Levels[b]);
    return out;
}

QSize HtmlColorPalette::sizeHint() const
{
    // Eighteen columns (three blocks of six) by twelve rows (two blocks), plus the margin on both
    // sides and one pixel for the last outline: 18*16+4+1 = 293 by 12*16+4+1 = 197.
    return QSize(18 * Cell + 2 * Margin + 1, 12 * Cell + 2 * Margin + 1);
}

QRect HtmlColorPalette::cellRect(int index) const
{
    // Six blocks, one per red level, three to a row; green down, blue across.
    const int block = index / 36;
    // Example: index 100 is r=2, g=4, b=4. Block 2, row 28/6 = 4 and column 4 give x = 2*6+4 = 16
    // and y = 0*6+4 = 4. The cell's top-left is then (2+256, 2+64).
    const int row = (index % 36) / 6;
    const int col = index % 6;
    const int x = (block % 3) * 6 + col;
    const int y = (block / 3) * 6 + row;
    return QRect(Margin + x * Cell, Margin + y * Cell, Cell, Cell);
}

int HtmlColorPalette::indexAt(const QPoint &pos) const
{
    // Cells do not overlap, so the first hit is the only one; the margin and the gaps return -1.
    for (int i = 0; i < 216; ++i) {
        if (cellRect(i).contains(pos))
            return i;
    }
    return -1;
}

void HtmlColorPalette::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    const QStringList all = colors();
    // The matching cell is only noted during the loop. Its frame is drawn after all cells, so no
    // neighbour's outline paints over it.
    int selected = -1;
    for (int i = 0; i < all.size(); ++i) {
        const QRect r = cellRect(i);
        p.fillRect(r, QColor(QLatin1Char('#') + all.at(i)));
        p.setPen(QColor(0x80, 0x80, 0x80));
        // The outline is shrunk by one pixel so a one-pixel pen stays inside the cell.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        if (all.at(i) == m_value)
            selected = i;
    }
    if (selected >= 0) {
        // A black two-pixel frame with a white frame inside it keeps the selection visible on both
        // dark and light colours.
        const QRect r = cellRect(selected).adjusted(-1, -1, 0, 0);
        p.setPen(QPen(Qt::black, 2));
        p.drawRect(r);
        p.setPen(QPen(Qt::white, 1));
        p.drawRect(r.adjusted(2, 2, -2, -2));
    }
}

void HtmlColorPalette::clickColor(const QString &rrggbb)
{
    // Upper-casing makes "ff0000" match the "FF0000" of colors() when paintEvent looks for the
    // selected cell.
    m_value = rrggbb.toUpper();
    update();
    Q_EMIT colorClicked(m_value);
}

void HtmlColorPalette::mousePressEvent(QMouseEvent *event)
{
    const int i = indexAt(event->position().toPoint());
    // Only the left button picks a colour; other buttons over a cell are ignored.
    if (i >= 0 && event->button() == Qt::LeftButton)
        clickColor(colors().at(i));
}

void HtmlColorPalette::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int i = indexAt(event->position().toPoint());
    // This only emits the signal and does not itself change m_value.
    if (i >= 0 && event->button() == Qt::LeftButton)
        Q_EMIT colorDoubleClicked(colors().at(i));
}

bool HtmlColorPalette::event(QEvent *event)
{
    // The tip is bound to the cell's rectangle, so it goes away once the pointer leaves that cell.
    // Returning true keeps the base class from handling the tooltip as well.
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int i = indexAt(help->pos());
        if (i >= 0)
            QToolTip::showText(help->globalPos(), QLatin1Char('#') + colors().at(i), this, cellRect(i));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

// ---------------------------------------------------------------------------
// Colorpalett

void Colorpalett::showModal()
{
    Services::modal().exec(instance());
}

Colorpalett::Colorpalett()
{
    setWindowTitle(QStringLiteral("Färglåda (216 färger)"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    HtmlColor1 = new HtmlColorPalette(this);
    Command1 = makeButton(QStringLiteral("&Fler färger"), QString(), this);
    Command2 = makeButton(QStringLiteral("&OK"), QStringLiteral("Infoga färgval"), this);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addStretch(1);
    buttons->addWidget(Command2);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(HtmlColor1, 0, Qt::AlignHCenter);
    lay->addLayout(buttons);
    lay->setSizeConstraint(QLayout::SetFixedSize);

    connect(HtmlColor1, &HtmlColorPalette::colorClicked, this, &Colorpalett::HtmlColor1_Click);
    connect(HtmlColor1, &HtmlColorPalette::colorDoubleClicked, this, &Colorpalett::HtmlColor1_DblClick);
    connect(Command1, &QPushButton::clicked, this, &Colorpalett::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Colorpalett::Command2_Click);
}

void Colorpalett::Form_Load()
{
    // Resetting here means a run that ends without any pick leaves NoColorChosen.
    state().ChosenColor = NoColorChosen;
}

void Colorpalett::HtmlColor1_Click(const QString &rrggbb)
{
    // A single click already stores the colour; OK only closes, so closing the window any other
    // way keeps the last clicked colour.
    state().ChosenColor = rrggbb.toUpper();
}

void Colorpalett::HtmlColor1_DblClick(const QString &rrggbb)
{
    HtmlColor1_Click(rrggbb);
    // A double click acts as a click followed by OK.
    Command2_Click();
}

void Colorpalett::Command1_Click()
{
    const std::optional<QColor> c =
        Services::fileDialogs().color(QColor(255, 0, 0), QStringLiteral("Välj färg för typsnitt i hemsida:"));
    // When the colour dialog is cancelled, the previous ChosenColor stands.
    if (!c)
        return;
    // Red goes in the low byte, green in the next and blue above: (255, 0, 0) passes 255, and (0,
    // 0, 255) passes 16711680.
    state().ChosenColor = LongToHexColor(c->red() + c->green() * 256 + c->blue() * 65536);
}

void Colorpalett::Command2_Click()
{
    // The result is set before unload, so it is already Accepted when the window goes.
    setResult(QDialog::Accepted);
    unload();
    QCoreApplication::processEvents();
}

// ---------------------------------------------------------------------------
// FavoritDirs

QString FavoritDirs::choose()
{
    QString chosen;
    // The QPointer turns null if the picker is destroyed during the modal run; the disconnect
    // below checks it.
    QPointer<FavoritDirs> box(instance());
    const QMetaObject::Connection answer =
        connect(box, &FavoritDirs::folderChosen, box, [&chosen](const QString &folder) { chosen = folder; });
    Services::modal().exec(box);
    // A picker left loaded answers no later caller into this one.
    if (box)
        disconnect(answer);
    // Empty when the picker closed with Avbryt, closed otherwise, or sent the user to the
    // settings.
    return chosen;
}

FavoritDirs::FavoritDirs()
{
    setWindowTitle(QStringLiteral("Hoppa till favoritkatalog"));
    TreeView1 = new QTreeWidget(this);
    TreeView1->setHeaderHidden(true);
    TreeView1->setRootIsDecorated(false);
    TreeView1->setMinimumSize(320, 220);
    Label2 = new PathLabel(this);
    Label2->setFrameShape(QFrame::StyledPanel);
    Label2->setFrameShadow(QFrame::Sunken);
    Label1 = new QLabel(this);
    Command1 = makeButton(QStringLiteral("&OK"), QStringLiteral("Använd vald favoritkatalog"), this);
    Command2 = makeButton(QStringLiteral("&Avbryt"), QStringLiteral("Stäng detta fönster"), this);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Label1, 1);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(TreeView1, 1);
    lay->addWidget(Label2);
    lay->addLayout(buttons);

    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { TreeView1_NodeClick(item); });
    // Keyboard moves select as clicks do; the null current item that clearing the tree produces is
    // skipped.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *item) { if (item) TreeView1_NodeClick(item); });
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] { TreeView1_DblClick(); });
    connect(TreeView1, &QTreeWidget::itemActivated, this, [this] { TreeView1_DblClick(); });
    connect(Command1, &QPushButton::clicked, this, &FavoritDirs::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FavoritDirs::Command2_Click);
}

void FavoritDirs::Form_Load()
{
    // The selection from an earlier run is forgotten, so OK needs a fresh pick.
    m_selected.clear();
    BusyCursor busy;
    {
        // Signals are blocked so clearing the tree reports no change of current item to the
        // selection handlers.
        QSignalBlocker block(TreeView1);
        TreeView1->clear();
    }
    const QIcon picture = style()->standardIcon(QStyle::SP_DirIcon);
    for (int slot = 0; slot < Favorites::SlotCount; ++slot) {
        const QString value = Favorites::value(slot);
        if (value.isEmpty())
            continue;
        const Favorites::Entry e = Favorites::parse(value);
        // Only entries with a comma, a non-empty folder and an existing directory are listed.
        // Every other stored value, including one without a comma, shows its own warning.
        if (e.hasComma && !e.folder.isEmpty() && QFileInfo(e.folder).isDir()) {
            // Two favourites may name one folder; each is listed under its own name.
            QSignalBlocker block(TreeView1);
            // An empty label shows the folder itself. The folder is kept in UserRole, so the shown
            // text can differ from the path used.
            auto *node = new QTreeWidgetItem(TreeView1, {e.label.isEmpty() ? e.folder : e.label});
            node->setData(0, Qt::UserRole, e.folder);
            node->setIcon(0, picture);
            node->setToolTip(0, e.folder);
        } else {
            msgBox(QStringLiteral("Varning angående favoritkataloger"),
                   QStringLiteral("Katalogen \"") + e.folder +
                       QStringLiteral("\" som du sparat som en favoritkatalog, saknas på hårddisken! Denna katalog "
                                      "kommer ej att kunna visas i menyn..."),
                   MsgIcon::Exclamation);
        }
    }
    // With nothing listed, OK leads to the settings instead, as Command1_Click shows.
    if (TreeView1->topLevelItemCount() == 0) {
        // The notice wraps, to be read whole.
        Label2->setWordWrap(true);
        Label2->setText(
            QStringLiteral("Bokmärken till dina favoritkataloger saknas! Klicka på OK för att skapa nya..."));
    }
    Label1->setText(QString::number(TreeView1->topLevelItemCount()) + QStringLiteral(" st bokmärken"));
}

void FavoritDirs::TreeView1_NodeClick(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // The path is taken from UserRole, not from the item's text, which may be a label.
    m_selected = node->data(0, Qt::UserRole).toString();
    // Wrapping is turned off again for paths, since the empty-list notice turns it on.
    Label2->setWordWrap(false);
    Label2->setText(m_selected);
}

void FavoritDirs::TreeView1_DblClick()
{
    Command1_Click();
}

void FavoritDirs::Command1_Click()
{
    // There are three outcomes: favourites with none selected asks for one, favourites with one
    // selected emits it and accepts, and no favourites leads to the settings.
    if (TreeView1->topLevelItemCount() > 0) {
        if (m_selected.isEmpty()) {
            msgBox(QStringLiteral("Inget val utfört"), QStringLiteral("Välj ett bokmärke först..."), MsgIcon::Information);
            return;
        }
        Q_EMIT folderChosen(m_selected);
        setResult(QDialog::Accepted);
        unload();
        return;
    }
    // No favourites yet: the settings page where they are made.
    unload();
    QCoreApplication::processEvents();
    // When the settings room has installed no hook, nothing further happens.
    if (pickerHooks().showFavoriteFolderSettings)
        pickerHooks().showFavoriteFolderSettings();
}

void FavoritDirs::Command2_Click()
{
    unload();
}

DEFINE_HOOKS(PickerHooks, pickerHooks)

void tellFolderUnavailable()
{
    msgBox(QStringLiteral("Fel"), QStringLiteral("Vald enhet ej tillgänglig..."), MsgIcon::Exclamation);
}

void tellFolderUnreadable(const QString &path)
{
    // Not being a directory (gone or never there) gets the "no longer exists" text. An existing
    // directory gets the permission text.
    if (!QFileInfo(path).isDir()) {
        msgBox(QStringLiteral("Katalogen finns inte"),
               QStringLiteral("Katalogen ") + path + QStringLiteral(" finns inte längre..."), MsgIcon::Exclamation);
        return;
    }
    msgBox(QStringLiteral("Katalogen kan ej läsas"),
           QStringLiteral("Du har inte behörighet att läsa katalogen ") + path
               + QStringLiteral(", så dess filer kan inte visas..."),
           MsgIcon::Exclamation);
}

void jumpToFavoriteFolder(QWidget *owner, FolderBrowser *browser)
{
    // The picker's modal run can unload owner; the QPointer shows that, and then the browser is
    // not touched.
    QPointer<QWidget> self(owner);
    const QString chosen = FavoritDirs::choose();
    if (!self || chosen.isEmpty())
        return;
    // A false result leaves the browser on its previous folder.
    if (!browser->setFolder(chosen))
        tellFolderUnavailable();
}

// ---------------------------------------------------------------------------
// WorkdirBox

void WorkdirBox::showModal()
{
    Services::modal().exec(instance());
}

WorkdirBox::WorkdirBox()
{
    setWindowTitle(QStringLiteral("Välj ny katalog"));
    Dir1 = new FolderBrowser(FolderBrowser::Locations | FolderBrowser::Folders | FolderBrowser::Files, this);
    Dir1->setLabels(QStringLiteral("Enhet:"), QStringLiteral("Katalog:"), QStringLiteral("Tillgängliga html-dokument:"));
    // The pattern is set after the labels; callers may still change it before showing the dialog.
    Dir1->setPattern(QStringLiteral("*.htm"));
    // Label1 is the browser's own file caption, not a separate widget.
    Label1 = Dir1->fileLabel;
    Command3D3 = makeButton(QStringLiteral("OK"), QString(), this);
    Command3D1 = makeButton(QStringLiteral("Avbryt"), QString(), this);
    Command2 = makeButton(QStringLiteral("Hoppa till favoritkatalog"), QString(), this);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command2);
    buttons->addStretch(1);
    buttons->addWidget(Command3D3);
    buttons->addWidget(Command3D1);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(Dir1, 1);
    lay->addLayout(buttons);
    resize(620, 420);

    // Activating a file in the list acts as OK.
    connect(Dir1, &FolderBrowser::fileActivated, this, [this] { Command3D3_Click(); });
    connect(Command2, &QPushButton::clicked, this, &WorkdirBox::Command2_Click);
    connect(Command3D3, &QPushButton::clicked, this, &WorkdirBox::Command3D3_Click);
    connect(Command3D1, &QPushButton::clicked, this, &WorkdirBox::Command3D1_Click);
}

void WorkdirBox::Form_Load()
{
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Centring on the primary screen's free area: an area of 1920×1040 at (0,0) and a 620×420
        // window give (650, 310).
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }
}

QString WorkdirBox::joinPath(const QString &folder, const QString &fileName)
{
    return ::joinPath(folder, fileName);
}

void WorkdirBox::Command2_Click()
{
    const QString chosen = FavoritDirs::choose();
    // Unlike jumpToFavoriteFolder, a folder that setFolder refuses gives no message; the browser
    // stays where it was.
    if (!chosen.isEmpty())
        Dir1->setFolder(chosen);
}

void WorkdirBox::Command3D3_Click()
{
    // For example, folder "/home/a" and file "index.htm" give "/home/a/index.htm".
    state().ChosenPath = joinPath(Dir1->folder(), Dir1->selectedFile());
    setResult(QDialog::Accepted);
    unload();
    QCoreApplication::processEvents();
}

void WorkdirBox::Command3D1_Click()
{
    unload();
    QCoreApplication::processEvents();
}

// ---------------------------------------------------------------------------
// GlobalInputbox

void GlobalInputbox::showModal()
{
    Services::modal().exec(instance());
}

GlobalInputbox::GlobalInputbox()
{
    setWindowTitle(QStringLiteral("Välj värde"));
    Combo1 = new QComboBox(this);
    // Not editable, so only values the caller put into the list can be returned.
    Combo1->setEditable(false);
    Combo1->setMinimumContentsLength(30);
    Combo1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Command1 = makeButton(QStringLiteral("&OK"), QString(), this);
    Command2 = makeButton(QStringLiteral("&Avbryt"), QString(), this);
    // Enter in the list accepts the value shown, as in any dialog.
    Command1->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(Combo1);
    lay->addLayout(buttons);
    connect(Command1, &QPushButton::clicked, this, &GlobalInputbox::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &GlobalInputbox::Command2_Click);
}

void GlobalInputbox::Command1_Click()
{
    // An empty combo has index -1, which yields an empty ChosenPath instead of text.
    state().ChosenPath = Combo1->currentIndex() >= 0 ? Combo1->currentText() : QString();
    setResult(QDialog::Accepted);
    unload();
}

void GlobalInputbox::Command2_Click()
{
    // Avbryt clears the value even when the caller left something in it.
    state().ChosenPath.clear();
    unload();
}
