/*
 * Draws a CommandBar model as Qt widgets in a QMainWindow: menu-bar entries, movable toolbars,
 * tabbed toolbars, status-bar widgets and pop-up menus. Each tool gets one QAction that is shared
 * by every menu showing it, and BarButton or BarCombo widgets that re-read their tool on sync().
 * The bar's signals drive the view: a structure change schedules update(), which compares a
 * signature of the bands with the last one drawn, then either refills only the toolbars and
 * pop-ups whose tools changed or tears everything down and rebuilds. Replaced objects wait in a
 * trash list until no command is running. captureLayout writes the user's toolbar places and
 * visibility back into the bands before a rebuild or a save. The free functions choose menu
 * mnemonic letters: given positions first, then the digits of numbered series, then free letters
 * and digits, moving other captions along chains where needed.
 */
#include "CommandBarView.h"
#include "Controls.h"
#include "AppPaths.h"
#include "CustomizeDialog.h"
#include "Services.h"

#include <QHelpEvent>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QStatusBar>
#include <QToolTip>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <utility>

namespace {

// Padding inside a BarButton on each side (one pixel less at top and bottom), and the gap between
// its icon and caption.
const int kMargin = 4;
const int kSpacing = 3;
const int kArrow = 10;   // room for the small arrow of a tool that opens a band

// Maps a band's dock to a Qt toolbar area; any dock not listed, Floating included, goes to the top
// area.
Qt::ToolBarArea areaOf(CommandBand::Dock dock)
{
    switch (dock) {
    case CommandBand::Dock::Bottom: return Qt::BottomToolBarArea;
    case CommandBand::Dock::Left: return Qt::LeftToolBarArea;
    case CommandBand::Dock::Right: return Qt::RightToolBarArea;
    default: return Qt::TopToolBarArea;
    }
}

// The reverse of areaOf: an area not listed gives Top, so a band never gets Floating back from
// here.
CommandBand::Dock dockOf(Qt::ToolBarArea area)
{
    switch (area) {
    case Qt::BottomToolBarArea: return CommandBand::Dock::Bottom;
    case Qt::LeftToolBarArea: return CommandBand::Dock::Left;
    case Qt::RightToolBarArea: return CommandBand::Dock::Right;
    default: return CommandBand::Dock::Top;
    }
}

// What a menu shows of a tool: a numbered tool's number before its caption.
QString menuText(const CommandTool *tool)
{
    // Example: number 3 with caption "Open" gives "3 Open"; a number of zero or less shows the
    // caption alone.
    if (tool->menuNumber() <= 0)
        return tool->caption();
    return QString::number(tool->menuNumber()) + QLatin1Char(' ') + tool->caption();
}

// Where a numbered tool's letter stands in its menu text: the last digit of
// its number; -1 for any other tool.
int numberLetter(const CommandTool *tool)
{
    // The number leads the menu text, so its last digit sits at the number's length minus one:
    // number 12 gives index 1, the '2' of "12 Open".
    return tool->menuNumber() > 0 ? int(QString::number(tool->menuNumber()).size()) - 1 : -1;
}

// Gives each of the tools its letter, as one menu shows them.
void assignLetters(const QList<CommandTool *> &tools, QHash<const CommandTool *, int> &letters)
{
    // Texts and given positions are built in the order of the tools, so index i of the result
    // belongs to tools[i]. Each tool's entry is overwritten, and -1 means no letter.
    QStringList texts;
    QList<int> given;
    for (const CommandTool *t : tools) {
        texts << menuText(t);
        given << numberLetter(t);
    }
    const QList<int> found = menuLetters(texts, numberedCaptionKeys(texts, given));
    for (int i = 0; i < tools.size(); ++i)
        letters.insert(tools.at(i), found.at(i));
}

} // namespace

// Returns, for each caption, the index of its mnemonic character, or -1. Given positions that are
// in range stay fixed and are never moved. After them, every caption tries letters, and only
// captions still without a key try digits.
QList<int> menuLetters(const QStringList &captions, const QList<int> &given)
{
    const int count = int(captions.size());
    QList<int> out(count, -1);
    QList<bool> fixed(count, false);
    QHash<QString, int> owner;   // a key taken, and the caption that has it
    // Keys are compared in lower case, so 'F' in one caption and 'f' in another clash.
    const auto keyAt = [&captions](int item, int pos) { return QString(captions.at(item).at(pos).toLower()); };
    for (int i = 0; i < count; ++i) {
        const int pos = given.value(i, -1);
        // A given position that is negative or past the caption's end is ignored, and the caption
        // competes like any other.
        if (pos < 0 || pos >= captions.at(i).size())
            continue;
        out[i] = pos;
        fixed[i] = true;
        // Two given positions on the same key both keep it; the first caption is recorded as its
        // owner.
        if (!owner.contains(keyAt(i, pos)))
            owner.insert(keyAt(i, pos), i);
    }
    // A caption without a key takes one: a free one of its own, else one a
    // chain of others gives up by each moving to another of their own (the
    // shortest chain, so as few as possible change).
    const auto freeOne = [&](int start, auto usable) {
        // Breadth-first search from start. via maps a caption that will move to the caption taking
        // its key, and at which position. When any queued caption finds a free key, the walk goes
        // back along via until start holds a key. Example: "ab" holds 'a' and "a" has none. "a"
        // queues "ab", which finds 'b' free and moves to it, and then "a" takes 'a'. If no chain
        // exists, start stays at -1.
        QHash<int, QPair<int, int>> via;   // a caption moving on, and who takes its key at which place
        QList<int> queue{start};
        QSet<int> seen{start};
        for (qsizetype q = 0; q < queue.size(); ++q) {
            const int item = queue.at(q);
            for (int pos = 0; pos < captions.at(item).size(); ++pos) {
                if (!usable(captions.at(item).at(pos)))
                    continue;
                const QString key = keyAt(item, pos);
                const int holder = owner.value(key, -1);
                if (holder < 0) {
                    int taker = item;
                    int at = pos;
                    for (;;) {
                        out[taker] = at;
                        owner.insert(keyAt(taker, at), taker);
                        if (taker == start)
                            return;
                        const QPair<int, int> prev = via.value(taker);
                        taker = prev.first;
                        at = prev.second;
                    }
                }
                // A caption cannot give up a key it holds itself, fixed captions never move, and
                // seen keeps the search from looping between captions.
                if (holder == item || fixed.at(holder) || seen.contains(holder))
                    continue;
                seen.insert(holder);
                via.insert(holder, {item, pos});
                queue.append(holder);
            }
        }
    };
    // A greedy pass first gives each keyless caption its first free usable character, in caption
    // order. Chains run only for captions still without a key, so early captions keep their first
    // letters.
    const auto takeKeys = [&](auto usable) {
        for (int i = 0; i < count; ++i) {
            if (out.at(i) >= 0)
                continue;
            for (int pos = 0; pos < captions.at(i).size(); ++pos)
                if (usable(captions.at(i).at(pos)) && !owner.contains(keyAt(i, pos))) {
                    out[i] = pos;
                    owner.insert(keyAt(i, pos), i);
                    break;
                }
        }
        for (int i = 0; i < count; ++i)
            if (out.at(i) < 0)
                freeOne(i, usable);
    };
    // Letters first for all captions; the digit pass reaches only captions that got no letter, and
    // a caption can still end at -1.
    takeKeys([](QChar c) { return c.isLetter(); });
    takeKeys([](QChar c) { return c.isDigit(); });
    return out;
}

// Inserts Qt's mnemonic '&' before the chosen character: "Open" with position 0 becomes "&Open".
// An out-of-range position adds no mark.
QString menuLetterCaption(const QString &caption, int position)
{
    if (position < 0 || position >= caption.size())
        return literalCaption(caption);
    return literalCaption(caption.left(position)) + QLatin1Char('&') + literalCaption(caption.mid(position));
}

// For captions that share the text before their first stand-alone number, a series such as "Window
// 1" and "Window 2", proposes that number's last digit as the key. Given positions pass through
// unchanged and their characters count as taken.
QList<int> numberedCaptionKeys(const QStringList &captions, const QList<int> &given)
{
    const int count = int(captions.size());
    QList<int> out(count, -1);
    for (int i = 0; i < count; ++i)
        out[i] = given.value(i, -1);
    // Each caption's first number that stands as a word: the words before
    // it, and where its last digit is (-1: none).
    QStringList before(count);
    QList<int> lastDigit(count, -1);
    QList<int> digits(count, 0);
    for (int i = 0; i < count; ++i) {
        const QString &c = captions.at(i);
        for (int p = 0; p < c.size(); ++p) {
            // A number starts only at a word start: the '2' in "A2" is not preceded by a space, so
            // it is passed over.
            if (!c.at(p).isDigit() || (p > 0 && c.at(p - 1).isLetterOrNumber()))
                continue;
            int q = p;
            while (q < c.size() && c.at(q).isDigit())
                ++q;
            // A number running into a letter, such as "3D", is not a word of its own, so the scan
            // skips past it. Example: "Window 12" gives the prefix "Window ", last digit 8 and 2
            // digits.
            if (q < c.size() && c.at(q).isLetterOrNumber()) {
                p = q;
                continue;
            }
            before[i] = c.left(p);
            lastDigit[i] = q - 1;
            digits[i] = q - p;
            break;
        }
    }
    QSet<QString> taken;
    for (int i = 0; i < count; ++i)
        if (out.at(i) >= 0 && out.at(i) < captions.at(i).size())
            taken.insert(captions.at(i).at(out.at(i)).toLower());
    // A caption is in a series only if another numbered caption has exactly the same prefix, so a
    // lone "Page 1" gets no digit here.
    const auto inSeries = [&](int i) {
        for (int j = 0; j < count; ++j)
            if (j != i && lastDigit.at(j) >= 0 && before.at(j) == before.at(i))
                return true;
        return false;
    };
    for (const bool oneDigit : {true, false}) {
        for (int i = 0; i < count; ++i) {
            // One-digit numbers are served first, so "Doc 1" gets its '1' before "Doc 11" can,
            // whatever their order.
            if (out.at(i) >= 0 || lastDigit.at(i) < 0 || (digits.at(i) == 1) != oneDigit || !inSeries(i))
                continue;
            const QString key = captions.at(i).at(lastDigit.at(i));
            // A digit already taken is left for menuLetters, which may give that caption a letter
            // instead.
            if (taken.contains(key))
                continue;
            out[i] = lastDigit.at(i);
            taken.insert(key);
        }
    }
    return out;
}

// Recurses into each submenu before lettering this menu's own non-separator entries. The whole
// text of each entry is reset from its current text.
void giveMenuLetters(QMenu *menu)
{
    if (!menu)
        return;
    QList<QAction *> items;
    QStringList captions;
    for (QAction *a : menu->actions()) {
        if (a->isSeparator())
            continue;
        items << a;
        captions << a->text();
        giveMenuLetters(a->menu());
    }
    const QList<int> found = menuLetters(captions, numberedCaptionKeys(captions));
    for (int i = 0; i < items.size(); ++i)
        items.at(i)->setText(menuLetterCaption(captions.at(i), found.at(i)));
}

// ---------------------------------------------------------------- BarButton

BarButton::BarButton(CommandTool *tool, int iconExtent, QWidget *parent)
    : QToolButton(parent), m_tool(tool), m_extent(iconExtent)
{
    // Flat until hovered, and it never takes keyboard focus. A label lets mouse events pass
    // through, so it is never clicked.
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setIconSize(QSize(iconExtent, iconExtent));
    if (tool && tool->kind() == CommandTool::Kind::Label)
        setAttribute(Qt::WA_TransparentForMouseEvents);
    sync();
}

// Re-reads caption, tip and state from the tool. updateGeometry is needed because a new caption or
// style changes sizeHint.
void BarButton::sync()
{
    if (!m_tool)
        return;
    setText(m_tool->caption());
    setToolTip(m_tool->toolTip().isEmpty() ? m_tool->caption() : m_tool->toolTip());
    // A label only shows a state; it is never greyed.
    setEnabled(m_tool->isEnabled() || m_tool->kind() == CommandTool::Kind::Label);
    updateGeometry();
    update();
}

bool BarButton::showsIcon() const
{
    // displayStyle 1 hides the icon, and a null picture shows none.
    return m_tool && m_tool->displayStyle() != 1 && !m_tool->picture().isNull();
}

bool BarButton::showsText() const
{
    if (!m_tool || m_tool->caption().isEmpty())
        return false;
    // Icons only, but no icon: the caption stands in, so the tool can still be found.
    return m_tool->displayStyle() != 2 || m_tool->picture().isNull();
}

// Example: icon 24 and caption 40 by 15 with the caption below give w = max(24, 40) = 40 and h =
// 24 + 3 + 15 = 42. The margins then give 48 by 48, and an instant-popup menu adds kArrow for 58
// by 48.
QSize BarButton::sizeHint() const
{
    const QFontMetrics fm(font());
    const int tw = showsText() ? fm.horizontalAdvance(m_tool->caption()) : 0;
    const int th = showsText() ? fm.height() : 0;
    const int iw = showsIcon() ? m_extent : 0;
    int w = 0, h = 0;
    if (iw && tw) {
        const int pos = m_tool->captionPosition();
        if (pos == 1 || pos == 2) {
            w = iw + kSpacing + tw;
            h = qMax(iw, th);
        } else {
            w = qMax(iw, tw);
            h = iw + kSpacing + th;
        }
    } else if (iw) {
        w = h = iw;
    } else {
        // Neither icon nor text: at least 8 pixels wide and one text line high, so the button
        // keeps an area.
        w = qMax(tw, 8);
        h = qMax(th, fm.height());
    }
    w += 2 * kMargin;
    h += 2 * kMargin - 2;
    // A split button takes the style's width for its arrow part; any other popup mode reserves
    // kArrow, which contentRect takes off again.
    if (menu()) {
        if (popupMode() == QToolButton::MenuButtonPopup)
            w += style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, this);
        else
            w += kArrow;
    }
    return QSize(w, h);
}

// The area icon and caption are laid out in: the style's button area, less the drop-down arrow
// room that sizeHint added, less the margins (one pixel less vertically, matching the -2 in
// sizeHint).
QRect BarButton::contentRect() const
{
    QStyleOptionToolButton opt;
    initStyleOption(&opt);
    QRect r = style()->subControlRect(QStyle::CC_ToolButton, &opt, QStyle::SC_ToolButton, this);
    if (menu() && popupMode() != QToolButton::MenuButtonPopup)
        r.setRight(r.right() - kArrow);
    return r.adjusted(kMargin, kMargin - 1, -kMargin, -(kMargin - 1));
}

QRect BarButton::iconRect() const
{
    if (!showsIcon())
        return QRect();
    const QRect c = contentRect();
    const QSize icon(m_extent, m_extent);
    // An icon alone is centred, nudged by one pixel.
    if (!showsText())
        return QRect(QPoint(c.center().x() - m_extent / 2 + 1, c.center().y() - m_extent / 2 + 1), icon);
    const QFontMetrics fm(font());
    const int tw = captionWidth();
    const int th = fm.height();
    switch (m_tool->captionPosition()) {
    case 1: {   // caption left of the icon
        // Caption, gap and icon are centred as one block, and the icon starts after the caption
        // and the gap. Example: centre x 30, tw 20 and extent 24 give a block of 47 starting at 7,
        // so the icon starts at x 30.
        const int x = c.center().x() - (tw + kSpacing + m_extent) / 2 + tw + kSpacing;
        return QRect(QPoint(x, c.center().y() - m_extent / 2 + 1), icon);
    }
    case 2: {   // caption right of the icon
        const int x = c.center().x() - (tw + kSpacing + m_extent) / 2;
        return QRect(QPoint(x, c.center().y() - m_extent / 2 + 1), icon);
    }
    case 3: {   // caption above the icon
        const int y = c.center().y() - (th + kSpacing + m_extent) / 2 + th + kSpacing;
        return QRect(QPoint(c.center().x() - m_extent / 2 + 1, y), icon);
    }
    default: {  // caption below the icon
        const int y = c.center().y() - (th + kSpacing + m_extent) / 2;
        return QRect(QPoint(c.center().x() - m_extent / 2 + 1, y), icon);
    }
    }
}

// The caption's full width, cut to the room left in the content rect after an icon beside it;
// never below zero. Layout and eliding both use it, so a squeezed button shortens its caption.
int BarButton::captionWidth() const
{
    const int whole = fontMetrics().horizontalAdvance(m_tool->caption());
    const bool beside = showsIcon() && (m_tool->captionPosition() == 1 || m_tool->captionPosition() == 2);
    const int room = contentRect().width() - (beside ? m_extent + kSpacing : 0);
    return qBound(0, room, whole);
}

QRect BarButton::textRect() const
{
    if (!showsText())
        return QRect();
    const QRect c = contentRect();
    const QFontMetrics fm(font());
    const int tw = captionWidth();
    const int th = fm.height();
    if (!showsIcon())
        return QRect(c.center().x() - tw / 2, c.center().y() - th / 2, tw + 1, th);
    const QRect ir = iconRect();
    switch (m_tool->captionPosition()) {
    // The caption is placed against the icon rect on its side, kSpacing away.
    case 1: return QRect(ir.left() - kSpacing - tw, c.center().y() - th / 2, tw + 1, th);
    case 2: return QRect(ir.right() + 1 + kSpacing, c.center().y() - th / 2, tw + 1, th);
    case 3: return QRect(c.center().x() - tw / 2, ir.top() - kSpacing - th, tw + 1, th);
    default: return QRect(c.center().x() - tw / 2, ir.bottom() + 1 + kSpacing, tw + 1, th);
    }
}

// The style draws only the button frame: text and icon are cleared, so they are drawn here at
// iconRect and textRect. A pressed tool is drawn as checked. A label loses hover, raised and
// sunken states, so it always looks flat.
void BarButton::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionToolButton opt;
    initStyleOption(&opt);
    opt.text.clear();
    opt.icon = QIcon();
    opt.toolButtonStyle = Qt::ToolButtonIconOnly;
    if (m_tool && m_tool->isPressed())
        opt.state |= QStyle::State_On;
    if (m_tool && m_tool->kind() == CommandTool::Kind::Label)
        opt.state &= ~(QStyle::State_MouseOver | QStyle::State_Raised | QStyle::State_Sunken);
    p.drawComplexControl(QStyle::CC_ToolButton, opt);
    if (!m_tool)
        return;
    const bool enabled = isEnabled();
    if (showsIcon()) {
        const QIcon::Mode mode = !enabled ? QIcon::Disabled : (underMouse() ? QIcon::Active : QIcon::Normal);
        const QPixmap pm = m_tool->picture().pixmap(QSize(m_extent, m_extent), devicePixelRatio(), mode);
        const QRect ir = iconRect();
        // The pixmap may be smaller than the extent; it is centred by its logical size, with the
        // device pixel ratio taken out.
        const QSize logical = pm.deviceIndependentSize().toSize();
        p.drawPixmap(QRect(ir.topLeft() + QPoint((ir.width() - logical.width()) / 2, (ir.height() - logical.height()) / 2),
                           logical),
                     pm);
    }
    if (showsText()) {
        p.setPen(palette().color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        p.drawText(textRect(), Qt::AlignCenter | Qt::TextSingleLine, shownCaption());
    }
}

QString BarButton::shownCaption() const
{
    if (!m_tool)
        return QString();
    // Squeezed (a status band in a narrow window): the caption ends in an
    // ellipsis instead of losing letters at both edges.
    return fontMetrics().elidedText(m_tool->caption(), Qt::ElideRight, captionWidth() + 1);
}

bool BarButton::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && m_tool && toolTip().isEmpty() && showsText()
        && shownCaption() != m_tool->caption()) {
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), m_tool->caption(), this);
        return true;
    }
    return QToolButton::event(event);
}

// ---------------------------------------------------------------- BarCombo

BarCombo::BarCombo(CommandTool *tool, QWidget *parent) : QComboBox(parent), m_tool(tool)
{
    // Takes focus only when clicked, and is sized for about 15 characters instead of its longest
    // entry.
    setFocusPolicy(Qt::ClickFocus);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(15);
    // Only the user's pick is a pick: changes made by the program raise nothing.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (m_tool)
            m_tool->pick(index);
    });
    sync();
}

void BarCombo::sync()
{
    if (!m_tool)
        return;
    // The combo's own signals stay silent while items and index are reset from the model.
    const QSignalBlocker block(this);
    QStringList now;
    for (int i = 0; i < count(); ++i)
        now << itemText(i);
    // Items are replaced only when the list differs, so an unchanged list is left alone.
    if (now != m_tool->items()) {
        clear();
        addItems(m_tool->items());
    }
    // An index outside the items shows no selection, and the placeholder shows the tool's text, or
    // its caption when the text is empty.
    const int index = m_tool->listIndex();
    if (index >= 0 && index < count()) {
        setCurrentIndex(index);
    } else {
        setCurrentIndex(-1);
        setPlaceholderText(m_tool->text().isEmpty() ? m_tool->caption() : m_tool->text());
    }
    // A text the program set ("Arial") is the combo's value, not a hint:
    // drawn as the entries are, dark while enabled and grey while disabled.
    QPalette pal = palette();
    // With no text set, the application's placeholder colour is put back, undoing an earlier
    // override.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::PlaceholderText,
                     m_tool->text().isEmpty() ? QApplication::palette().color(group, QPalette::PlaceholderText)
                                              : pal.color(group, QPalette::ButtonText));
    setPalette(pal);
    setEnabled(m_tool->isEnabled());
    setToolTip(m_tool->toolTip().isEmpty() ? m_tool->caption() : m_tool->toolTip());
}

// ---------------------------------------------------------------- CommandBarView

CommandBarView::CommandBarView(CommandBar *bar, QMainWindow *window) : QObject(window), m_bar(bar), m_window(window)
{
    // Changes made while captureLayout writes to the bands, or while drawing, schedule nothing.
    connect(bar, &CommandBar::structureChanged, this, [this] {
        if (!m_capturing && !m_rebuilding)
            scheduleRebuild();
    });
    connect(bar, &CommandBar::toolChanged, this, &CommandBarView::onToolChanged);
    connect(bar, &CommandBar::refreshed, this, &CommandBarView::update);
    connect(bar, &CommandBar::customizeRequested, this, &CommandBarView::showCustomizeDialog);
    // F10 opens the menus as in the desktop's own programs; the focus may be
    // anywhere in the window, a document's text included.
    m_menuKey = new QAction(this);
    m_menuKey->setShortcutContext(Qt::WindowShortcut);
    connect(m_menuKey, &QAction::triggered, this, &CommandBarView::openFirstMenu);
    m_window->addAction(m_menuKey);
    // The layout is written into the bands before the bar saves it, and objects waiting for
    // deletion go once a command finishes.
    connect(bar, &CommandBar::aboutToSaveLayout, this, &CommandBarView::captureLayout);
    connect(bar, &CommandBar::commandFinished, this, &CommandBarView::emptyTrash);
    rebuild();
}

CommandBarView::~CommandBarView()
{
    m_rebuilding = true;   // no band events while the window goes away
}

// Many structure changes in one pass of the event loop lead to a single update on a zero timer.
// update and rebuild clear m_pending, so a timer firing after a direct rebuild does nothing.
void CommandBarView::scheduleRebuild()
{
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_pending)
            update();
    });
}

// Flattens the bands in model order, each top band followed by its child bands, with the tool
// pointers of each. update compares this list with the one last drawn.
QList<CommandBarView::BandSig> CommandBarView::signature() const
{
    QList<BandSig> out;
    auto add = [&out](const CommandBand *b, bool child) {
        BandSig s;
        s.name = b->name();
        s.kind = int(b->kind());
        s.caption = b->caption();
        s.visible = b->isVisible();
        s.dock = int(b->dock());
        s.line = b->dockLine();
        s.offset = b->dockOffset();
        s.tabPosition = b->tabPosition();
        s.child = child;
        for (const CommandTool *t : b->tools())
            s.tools.append(t);
        out.append(s);
    };
    for (const CommandBand *b : m_bar->bands()) {
        add(b, false);
        for (const CommandBand *c : b->childBands())
            add(c, true);
    }
    return out;
}

// Rebuilds everything unless the band count, the background and every band's shape match what was
// drawn. Even then, changed tools force a rebuild unless their band is a top-level toolbar or
// pop-up, which is refilled in place.
void CommandBarView::update()
{
    if (m_rebuilding)
        return;
    m_pending = false;
    const QList<BandSig> now = signature();
    bool same = now.size() == m_drawn.size() && m_bar->backgroundPicture() == m_drawnBackground;
    QList<CommandBand *> changed;
    for (int i = 0; same && i < now.size(); ++i) {
        if (!now.at(i).sameShape(m_drawn.at(i))) {
            same = false;
            break;
        }
        // A tool deleted since drawing counts as a change, even if a new tool was created at the
        // same address.
        const bool lost = std::any_of(m_drawn.at(i).tools.cbegin(), m_drawn.at(i).tools.cend(),
                                      [this](const CommandTool *t) { return m_gone.contains(t); });
        if (lost || now.at(i).tools != m_drawn.at(i).tools) {
            CommandBand *b = m_bar->band(now.at(i).name);
            // A band missing from the model, a child band or any other kind cannot be refilled and
            // forces a full rebuild.
            const bool simple = b && !now.at(i).child &&
                                (b->kind() == CommandBand::Kind::Toolbar || b->kind() == CommandBand::Kind::Popup);
            if (!simple)
                same = false;
            else
                changed.append(b);
        }
    }
    if (!same) {
        rebuild();
        return;
    }
    // Only the tools of some toolbars or pop-ups changed (a document opened, the
    // recent files were read again): those bands are drawn anew, the rest stays.
    m_rebuilding = true;
    for (CommandBand *b : changed)
        refillBand(b);
    m_rebuilding = false;
    m_drawn = now;
    m_gone.clear();
    emptyTrash();
}

// A null object is ignored; the trash holds guarded pointers, so an object deleted elsewhere
// meanwhile is skipped.
void CommandBarView::discard(QObject *object)
{
    if (object)
        m_trash.append(object);
}

void CommandBarView::emptyTrash()
{
    // A command started from a menu entry, button or combo may still be on
    // the stack (a window it opened, the exit saving the layout); what the
    // drawing no longer uses is deleted only once no command runs.
    if (m_bar->isRunningCommand())
        return;
    // The list is taken and left empty, so anything discarded during deletion lands in a fresh
    // list; deleteLater defers the actual deletion to the event loop.
    const QList<QPointer<QObject>> trash = std::exchange(m_trash, {});
    for (const QPointer<QObject> &o : trash)
        if (o)
            o->deleteLater();
}

// Only tools without an action get a new one, and existing actions stay. A pop-up is then cleared
// and refilled with the shared actions. A toolbar's old widgets are unlisted, hidden and discarded
// with their holder actions before the toolbar is refilled.
void CommandBarView::refillBand(CommandBand *band)
{
    for (CommandTool *t : band->tools()) {
        if (t->kind() == CommandTool::Kind::Separator || m_actions.contains(t))
            continue;
        QAction *a = makeAction(t);
        // A tool put back with its key (a menu reset) takes the key, unless
        // another tool holds it: the first keeps it, as when the bar is drawn.
        const QKeySequence key = t->shortcut();
        // The new action itself has no shortcut yet, so it never matches here.
        if (key.isEmpty() || std::any_of(m_actions.cbegin(), m_actions.cend(),
                                         [&key](const QAction *other) { return other->shortcut() == key; }))
            continue;
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        m_window->addAction(a);
    }
    if (band->kind() == CommandBand::Kind::Popup) {
        QMenu *m = m_menus.value(band->name());
        if (!m)
            return;
        m->clear();
        fillMenu(m, band);
        return;
    }
    QToolBar *tb = m_toolBars.value(band->name());
    if (!tb)
        return;
    // Only the toolbar's direct BarButton and BarCombo children are removed; the toolbar's own
    // parts are left alone.
    for (QWidget *w : tb->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (qobject_cast<BarButton *>(w) || qobject_cast<BarCombo *>(w)) {
            for (auto it = m_widgets.begin(); it != m_widgets.end(); ++it)
                it->removeAll(w);
            w->hide();
            // The holder is the action addWidget returned, stored on the widget under "orbHolder".
            discard(w->property("orbHolder").value<QObject *>());
            discard(w);
        }
    tb->clear();
    fillToolBar(tb, band, 24);
    // A toolbar with no visible tool is hidden and listed in m_forcedHidden, so captureLayout does
    // not record that as the user's choice.
    const bool hasTools = std::any_of(band->tools().cbegin(), band->tools().cend(),
                                      [](CommandTool *t) { return t->isVisible(); });
    if (hasTools)
        m_forcedHidden.remove(band->name());
    else
        m_forcedHidden.insert(band->name());
    tb->setVisible(band->isVisible() && hasTools);
}

QToolBar *CommandBarView::toolBar(const QString &band) const
{
    return m_toolBars.value(band);
}

QMenu *CommandBarView::menu(const QString &band) const
{
    return m_menus.value(band);
}

QTabWidget *CommandBarView::tabWidget(const QString &band) const
{
    return m_tabs.value(band);
}

QStatusBar *CommandBarView::statusBar() const
{
    return m_window->statusBar();
}

// Null for a separator or for a tool not drawn.
QAction *CommandBarView::action(const CommandTool *tool) const
{
    return m_actions.value(tool);
}

// Widgets already deleted are left out.
QList<QWidget *> CommandBarView::widgets(const CommandTool *tool) const
{
    QList<QWidget *> out;
    for (const QPointer<QWidget> &w : m_widgets.value(tool))
        if (w)
            out.append(w);
    return out;
}

void CommandBarView::syncAction(QAction *a, CommandTool *tool)
{
    // "&" is a mnemonic sign in Qt's texts; the bar's captions show it as it
    // is. A main menu's letter is added to the drawing only: the caption the
    // model keeps (and the customise dialog shows) stays as it was given.
    const int letter = m_menuLetters.contains(tool) ? m_menuLetters.value(tool) : m_itemLetters.value(tool, -1);
    a->setText(menuLetterCaption(menuText(tool), letter));
    a->setToolTip(tool->toolTip().isEmpty() ? tool->caption() : tool->toolTip());
    a->setIcon(tool->picture());
    a->setEnabled(tool->isEnabled());
    a->setVisible(tool->isVisible());
    // The action is checkable only while the tool is pressed, so a tool that is not pressed shows
    // as a plain entry.
    a->setCheckable(tool->isPressed());
    a->setChecked(tool->isPressed());
}

QAction *CommandBarView::makeAction(CommandTool *tool)
{
    // Both the tool and the action are guarded: a click may delete the tool or start a rebuild
    // that discards this action.
    auto *a = new QAction(this);
    syncAction(a, tool);
    QPointer<CommandTool> p(tool);
    QPointer<QAction> self(a);
    connect(a, &QAction::triggered, this, [p, self] {
        if (!p)
            return;
        p->click();
        // The command may have ended the tool or this drawing of it.
        if (p && self) {
            const QSignalBlocker block(self.data());
            // Puts the check mark back in step with the tool after Qt toggled it on trigger, with
            // signals blocked.
            self->setChecked(p->isPressed());
        }
    });
    m_actions.insert(tool, a);
    // On the tool's deletion, update learns of it through m_gone, and the action leaves the
    // window's shortcuts and goes to the trash.
    connect(tool, &QObject::destroyed, this, [this, tool] {
        m_gone.insert(tool);
        m_itemLetters.remove(tool);
        if (QAction *old = m_actions.take(tool)) {
            m_window->removeAction(old);
            discard(old);
        }
        m_widgets.remove(tool);
    });
    return a;
}

// Combos are never shown in menus, and tools without an action are skipped. When nothing visible
// remains, a disabled entry is added, so the menu never opens empty.
void CommandBarView::fillMenu(QMenu *m, CommandBand *band)
{
    for (CommandTool *t : band->tools()) {
        if (t->kind() == CommandTool::Kind::Separator) {
            m->addSeparator();
            continue;
        }
        if (t->kind() == CommandTool::Kind::Combo)
            continue;
        if (QAction *a = m_actions.value(t))
            m->addAction(a);
    }
    if (m->actions().isEmpty() || std::none_of(m->actions().cbegin(), m->actions().cend(),
                                               [](QAction *a) { return a->isVisible() && !a->isSeparator(); })) {
        QAction *empty = m->addAction(QStringLiteral("(tom)"));
        empty->setEnabled(false);
    }
}

// The menu must already exist in m_menus. Letters are worked out each time it opens, and band
// events 0 and 1 are raised on show and hide. The band is looked up by name at that moment, so a
// band that has gone raises nothing.
QMenu *CommandBarView::buildMenu(CommandBand *band)
{
    QMenu *m = m_menus.value(band->name());
    fillMenu(m, band);
    connect(m, &QMenu::aboutToShow, this, [this, name = band->name()] {
        if (CommandBand *b = m_bar->band(name)) {
            assignItemLetters(b);
            m_bar->raiseBandEvent(b, 0);
        }
    });
    connect(m, &QMenu::aboutToHide, this, [this, name = band->name()] {
        if (CommandBand *b = m_bar->band(name))
            m_bar->raiseBandEvent(b, 1);
    });
    return m;
}

// Each tool gets its own widget through addWidget; showing and hiding then go through the returned
// holder action. Each widget is listed under its tool, so onToolChanged can sync it.
void CommandBarView::fillToolBar(QToolBar *tb, CommandBand *band, int extent)
{
    tb->setIconSize(QSize(extent, extent));
    for (CommandTool *t : band->tools()) {
        if (t->kind() == CommandTool::Kind::Separator) {
            tb->addSeparator();
            continue;
        }
        QWidget *w = nullptr;
        if (t->kind() == CommandTool::Kind::Combo) {
            w = new BarCombo(t);
        } else {
            auto *b = new BarButton(t, extent);
            // A subBand that names no pop-up menu gives the button no menu.
            if (QMenu *m = m_menus.value(t->subBand())) {
                b->setMenu(m);
                b->setPopupMode(t->splitDropDown() ? QToolButton::MenuButtonPopup : QToolButton::InstantPopup);
            }
            QPointer<CommandTool> p(t);
            connect(b, &QToolButton::clicked, this, [p] {
                if (p)
                    p->click();
            });
            b->sync();
            w = b;
        }
        QAction *holder = tb->addWidget(w);
        holder->setVisible(t->isVisible());
        w->setProperty("orbHolder", QVariant::fromValue<QObject *>(holder));
        m_widgets[t].append(w);
    }
}

// The "band:" prefix is what eventFilter strips (five characters) to find the band. The toolbar
// can be dragged but not floated, so it always sits in a dock area that captureLayout can read.
QToolBar *CommandBarView::makeToolBar(CommandBand *band)
{
    auto *tb = new QToolBar(band->caption(), m_window);
    tb->setObjectName(QStringLiteral("band:") + band->name());
    tb->setMovable(true);
    tb->setFloatable(false);
    tb->installEventFilter(this);
    m_toolBars.insert(band->name(), tb);
    return tb;
}

// The first non-separator tool stretches on the left; each later one becomes a permanent widget on
// the right. Icons are 16 pixels here, against 24 in toolbars.
void CommandBarView::buildStatus(CommandBand *band)
{
    QStatusBar *sb = m_window->statusBar();
    bool first = true;
    for (CommandTool *t : band->tools()) {
        if (t->kind() == CommandTool::Kind::Separator)
            continue;
        QWidget *w = nullptr;
        if (t->kind() == CommandTool::Kind::Combo) {
            w = new BarCombo(t);
        } else {
            auto *b = new BarButton(t, 16);
            QPointer<CommandTool> p(t);
            connect(b, &QToolButton::clicked, this, [p] {
                if (p)
                    p->click();
            });
            w = b;
        }
        w->setVisible(t->isVisible());
        if (first)
            sb->addWidget(w, 1);
        else
            sb->addPermanentWidget(w);
        first = false;
        m_statusWidgets.append(w);
        m_widgets[t].append(w);
    }
}

// Empties every map and hands each toolbar, status widget, menu and action to the trash. The menu
// bar is only cleared, not replaced.
void CommandBarView::teardown()
{
    // Nothing is deleted here: a command may be running inside one of these
    // (see emptyTrash).
    m_window->menuBar()->clear();
    m_menuLetters.clear();
    m_itemLetters.clear();
    for (QToolBar *tb : std::as_const(m_toolBars)) {
        tb->removeEventFilter(this);
        m_window->removeToolBar(tb);
        discard(tb);
    }
    m_toolBars.clear();
    m_tabs.clear();
    for (const QPointer<QWidget> &w : std::as_const(m_statusWidgets))
        if (w) {
            m_window->statusBar()->removeWidget(w);
            discard(w);
        }
    m_statusWidgets.clear();
    for (QMenu *m : std::as_const(m_menus))
        discard(m);
    m_menus.clear();
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        // Every tool still in m_actions is alive: a deleted one has taken itself out.
        disconnect(const_cast<CommandTool *>(it.key()), &QObject::destroyed, this, nullptr);
        m_window->removeAction(it.value());
        it.value()->setShortcut(QKeySequence());   // the new drawing's action takes it over
        discard(it.value());
    }
    m_actions.clear();
    m_widgets.clear();
    m_forcedHidden.clear();
}

// The user's toolbar places are captured before teardown, so they are not lost. The guard makes a
// nested call a no-op.
void CommandBarView::rebuild()
{
    if (m_rebuilding)
        return;
    m_pending = false;
    captureLayout();
    m_rebuilding = true;
    teardown();

    // One action per tool: the menus share it, so its state holds in all of them.
    QSet<QKeySequence> taken;
    for (CommandTool *t : m_bar->tools()) {
        if (t->kind() == CommandTool::Kind::Separator)
            continue;
        QAction *a = makeAction(t);
        if (!t->shortcut().isEmpty() && !taken.contains(t->shortcut())) {
            // A shortcut given twice would fire neither: the first tool keeps it.
            taken.insert(t->shortcut());
            a->setShortcut(t->shortcut());
            a->setShortcutContext(Qt::WindowShortcut);
            m_window->addAction(a);
        }
    }

    // Pop-up and drop-down bands become menus; tools that open one carry it.
    for (CommandBand *b : m_bar->bands())
        if (b->kind() == CommandBand::Kind::Popup)
            m_menus.insert(b->name(), new QMenu(b->caption(), m_window));
    // Every menu exists before any is filled or attached, so any tool can open any pop-up whatever
    // the band order, and fillToolBar finds them too.
    for (CommandBand *b : m_bar->bands())
        if (b->kind() == CommandBand::Kind::Popup)
            buildMenu(b);
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        if (QMenu *m = m_menus.value(it.key()->subBand()))
            it.value()->setMenu(m);

    bool menuBarDone = false;
    // Only the first menu-bar band goes on the window's menu bar; any further one falls through
    // and becomes a toolbar.
    for (CommandBand *b : m_bar->bands()) {
        switch (b->kind()) {
        case CommandBand::Kind::MenuBar:
            if (!menuBarDone) {
                menuBarDone = true;
                QMenuBar *mb = m_window->menuBar();
                for (CommandTool *t : b->tools()) {
                    if (t->kind() == CommandTool::Kind::Separator)
                        mb->addSeparator();
                    else if (QAction *a = m_actions.value(t))
                        mb->addAction(a);
                }
                mb->setVisible(b->isVisible());
                assignMenuLetters();
                break;
            }
            [[fallthrough]];
        case CommandBand::Kind::Toolbar: {
            QToolBar *tb = makeToolBar(b);
            fillToolBar(tb, b, 24);
            break;
        }
        case CommandBand::Kind::Tabbed: {
            QToolBar *tb = makeToolBar(b);
            // A tabbed band is a toolbar holding a QTabWidget, with one fixed toolbar page per
            // child band; tabPosition 2 puts the tabs below.
            auto *tabs = new QTabWidget;
            tabs->setObjectName(QStringLiteral("tabs:") + b->name());
            tabs->setDocumentMode(true);
            tabs->setUsesScrollButtons(true);
            tabs->setTabPosition(b->tabPosition() == 2 ? QTabWidget::South : QTabWidget::North);
            tabs->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            for (CommandBand *child : b->childBands()) {
                auto *page = new QToolBar(child->caption());
                page->setObjectName(QStringLiteral("tab:") + child->name());
                page->setMovable(false);
                page->setFloatable(false);
                fillToolBar(page, child, 24);
                tabs->addTab(page, child->caption());
            }
            // The current tab is set before the handler is connected, so this first setting is not
            // written back to the band.
            tabs->setCurrentIndex(b->currentTab());
            connect(tabs, &QTabWidget::currentChanged, this, [this, name = b->name()](int index) {
                CommandBand *band = m_bar->band(name);
                if (!band || m_rebuilding)
                    return;
                // m_capturing keeps setCurrentTab's structure notice from scheduling a rebuild
                // while the tab is switching.
                m_capturing = true;
                band->setCurrentTab(index);
                m_capturing = false;
                if (CommandBand *child = band->childBand(index))
                    m_bar->raiseBandEvent(child, 0);
            });
            tb->addWidget(tabs);
            m_tabs.insert(b->name(), tabs);
            break;
        }
        case CommandBand::Kind::Status:
            buildStatus(b);
            m_window->statusBar()->setVisible(b->isVisible());
            break;
        case CommandBand::Kind::Popup:
            break;
        }
    }
    // A tool that was given F10 keeps it.
    const QKeySequence f10(Qt::Key_F10);
    // The menu key takes F10 only when no tool has claimed F10.
    m_menuKey->setShortcut(taken.contains(f10) ? QKeySequence() : f10);
    placeToolBars();
    applyBackground();
    // Activating the layout gives the new bars their geometry at once while the window is shown.
    if (m_window->isVisible() && m_window->layout())
        m_window->layout()->activate();
    // What was just drawn is recorded for update to compare against.
    m_drawn = signature();
    m_drawnBackground = m_bar->backgroundPicture();
    m_gone.clear();
    m_rebuilding = false;
    emptyTrash();
}

void CommandBarView::placeToolBars()
{
    struct Item {
        CommandBand *band;
        QToolBar *tb;
        int order;
    };
    QList<Item> items;
    int order = 0;
    for (CommandBand *b : m_bar->bands())
        if (QToolBar *tb = m_toolBars.value(b->name()))
            items.append({b, tb, order++});
    for (const auto dock : {CommandBand::Dock::Top, CommandBand::Dock::Bottom, CommandBand::Dock::Left,
                            CommandBand::Dock::Right}) {
        QList<Item> here;
        for (const Item &it : items) {
            const auto d = it.band->dock() == CommandBand::Dock::Floating ? CommandBand::Dock::Top : it.band->dock();
            if (d == dock)
                here.append(it);
        }
        std::stable_sort(here.begin(), here.end(), [](const Item &a, const Item &b) {
            if (a.band->dockLine() != b.band->dockLine())
                return a.band->dockLine() < b.band->dockLine();
            if (a.band->dockOffset() != b.band->dockOffset())
                return a.band->dockOffset() < b.band->dockOffset();
            return a.order < b.order;
        });
        const Qt::ToolBarArea area = areaOf(dock);
        for (int i = 0; i < here.size(); ++i) {
            if (i > 0 && here.at(i).band->dockLine() != here.at(i - 1).band->dockLine())
                m_window->addToolBarBreak(area);
            m_window->addToolBar(area, here.at(i).tb);
        }
    }
    for (const Item &it : items) {
        // An empty toolbar (the document band with no document) shows only a grip.
        const bool hasTools = it.band->kind() == CommandBand::Kind::Tabbed
                                  ? !it.band->childBands().isEmpty()
                                  : std::any_of(it.band->tools().cbegin(), it.band->tools().cend(),
                                                [](CommandTool *t) { return t->isVisible(); });
        // A tabbed band counts as having tools when it has child bands. Empty bands are listed as
        // forced hidden, so their hidden state is not taken as the user's choice.
        if (!hasTools)
            m_forcedHidden.insert(it.band->name());
        it.tb->setVisible(it.band->isVisible() && hasTools);
    }
}

// A relative picture path is resolved through AppPaths. If no picture is set or it fails to load,
// every bar gets the application's Window brush back and auto-fill off. Menus get a style sheet
// with the resolved path.
void CommandBarView::applyBackground()
{
    QString path = m_bar->backgroundPicture();
    QPixmap pm;
    if (!path.isEmpty()) {
        if (QDir::isRelativePath(path))
            path = AppPaths::path(path);
        pm.load(path);
    }
    // The brush colour is taken from the picture at mid-width, a quarter of the way down.
    const QColor shade = pm.isNull() ? QColor() : pm.toImage().pixelColor(pm.width() / 2, pm.height() / 4);
    QList<QWidget *> targets;
    targets << m_window->menuBar() << m_window->statusBar();
    for (QToolBar *tb : std::as_const(m_toolBars)) {
        targets << tb;
        // The search is recursive, so the tab pages of tabbed bands get the background too.
        for (QToolBar *page : tb->findChildren<QToolBar *>())
            targets << page;
    }
    for (QWidget *w : targets) {
        QPalette pal = w->palette();
        if (pm.isNull()) {
            w->setAutoFillBackground(false);
            pal.setBrush(QPalette::Window, QApplication::palette(w).brush(QPalette::Window));
        } else {
            w->setAutoFillBackground(true);
            // The style shades bars from the brush's colour, which a bare
            // picture brush leaves black.
            pal.setBrush(QPalette::Window, QBrush(shade, pm));
        }
        w->setPalette(pal);
    }
    const QString sheet = pm.isNull() ? QString()
                                      : QStringLiteral("QMenu { background-image: url(\"%1\"); }").arg(path);
    for (QMenu *m : std::as_const(m_menus))
        m->setStyleSheet(sheet);
}

// Positions mean nothing while the window is hidden, and during drawing they are in flux, so both
// cases return at once. m_capturing keeps the band setters from scheduling a rebuild.
void CommandBarView::captureLayout()
{
    if (!m_window->isVisible() || m_rebuilding)
        return;
    if (m_window->layout())
        m_window->layout()->activate();
    m_capturing = true;
    QHash<Qt::ToolBarArea, QList<int>> lines;   // the rows of each side, by their position across
    QList<QPair<CommandBand *, QToolBar *>> shown;
    for (CommandBand *b : m_bar->bands()) {
        QToolBar *tb = m_toolBars.value(b->name());
        if (!tb || m_forcedHidden.contains(b->name()))
            continue;
        // A band shown or hidden in the model since it was drawn (the
        // customise dialog's "Visa menyn") keeps that: the screen has not
        // caught up with it yet. Otherwise the screen tells what the user
        // did with the toolbar.
        const auto drawn = std::find_if(m_drawn.begin(), m_drawn.end(),
                                        [b](const BandSig &sig) { return !sig.child && sig.name == b->name(); });
        const bool changedInModel = drawn != m_drawn.end() && drawn->visible != b->isVisible();
        if (!changedInModel) {
            b->setVisible(!tb->isHidden());
            // The model and the screen agree again.
            if (drawn != m_drawn.end())
                drawn->visible = b->isVisible();
        }
        // A hidden band keeps the dock place it had before.
        if (!b->isVisible() || tb->isHidden())
            continue;
        const Qt::ToolBarArea area = m_window->toolBarArea(tb);
        const bool horizontal = area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea;
        const int across = horizontal ? tb->y() : tb->x();
        if (!lines[area].contains(across))
            lines[area].append(across);
        shown.append({b, tb});
    }
    for (auto it = lines.begin(); it != lines.end(); ++it)
        std::sort(it->begin(), it->end());
    for (const auto &[b, tb] : shown) {
        const Qt::ToolBarArea area = m_window->toolBarArea(tb);
        const bool horizontal = area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea;
        const int across = horizontal ? tb->y() : tb->x();
        b->setDock(dockOf(area));
        // The offset runs along the row: x on the top and bottom, y on the sides.
        b->setDockPlace(int(lines.value(area).indexOf(across)), horizontal ? tb->x() : tb->y());
    }
    m_capturing = false;
}

// The first menu-bar band, the same one rebuild puts on the window's menu bar; null if there is
// none.
CommandBand *CommandBarView::menuBarBand() const
{
    for (CommandBand *b : m_bar->bands())
        if (b->kind() == CommandBand::Kind::MenuBar)
            return b;
    return nullptr;
}

// Only visible main-menu tools with an action compete for letters; then every main-menu action is
// re-synced, so a hidden one loses its old letter.
void CommandBarView::assignMenuLetters()
{
    m_menuLetters.clear();
    CommandBand *band = menuBarBand();
    if (!band)
        return;
    QList<CommandTool *> tools;
    for (CommandTool *t : band->tools())
        if (t->kind() != CommandTool::Kind::Separator && t->isVisible() && m_actions.contains(t))
            tools << t;
    assignLetters(tools, m_menuLetters);
    // Tools without an action, separators among them, are skipped.
    for (CommandTool *t : band->tools())
        if (QAction *a = m_actions.value(t))
            syncAction(a, t);
}

void CommandBarView::assignItemLetters(CommandBand *band)
{
    // Letters are given as the menu is drawn, among the items it shows: a
    // tool in two menus may have another letter in each.
    QList<CommandTool *> tools;
    // Main-menu tools are left out, so they keep their menu-bar letter. Combos are left out
    // because fillMenu never shows them.
    for (CommandTool *t : band->tools()) {
        if (t->kind() == CommandTool::Kind::Separator || t->kind() == CommandTool::Kind::Combo || !t->isVisible() ||
            !m_actions.contains(t) || m_menuLetters.contains(t))
            continue;
        tools << t;
    }
    assignLetters(tools, m_itemLetters);
    for (CommandTool *t : tools)
        if (QAction *a = m_actions.value(t))
            syncAction(a, t);
}

// Does nothing while the menu bar is hidden; otherwise makes the first visible, enabled entry
// active.
void CommandBarView::openFirstMenu()
{
    QMenuBar *mb = m_window->menuBar();
    if (!mb->isVisible())
        return;
    for (QAction *a : mb->actions())
        if (!a->isSeparator() && a->isVisible() && a->isEnabled()) {
            mb->setActiveAction(a);
            return;
        }
}

// A tool on the main menu bar re-letters the whole bar; any other tool only re-syncs its action.
// Then every widget drawing the tool is synced and shown or hidden.
void CommandBarView::onToolChanged(CommandTool *tool)
{
    if (m_rebuilding)
        return;
    // A main menu's new caption or visibility may move the letters of those after it.
    CommandBand *menus = menuBarBand();
    if (menus && menus->tools().contains(tool) && m_actions.contains(tool))
        assignMenuLetters();
    else if (QAction *a = m_actions.value(tool))
        syncAction(a, tool);
    for (const QPointer<QWidget> &w : m_widgets.value(tool)) {
        if (!w)
            continue;
        if (auto *b = qobject_cast<BarButton *>(w))
            b->sync();
        else if (auto *c = qobject_cast<BarCombo *>(w))
            c->sync();
        // A toolbar widget is shown through its holder action, because the toolbar controls
        // visibility that way; a status widget has no holder and is shown directly.
        if (auto *holder = qobject_cast<QAction *>(w->property("orbHolder").value<QObject *>()))
            holder->setVisible(tool->isVisible());
        else
            w->setVisible(tool->isVisible());
    }
}

// Only toolbars made by makeToolBar carry this filter. Show, hide, move and resize become band
// events 0 to 3. The event always passes on.
bool CommandBarView::eventFilter(QObject *watched, QEvent *event)
{
    auto *tb = qobject_cast<QToolBar *>(watched);
    if (tb && !m_rebuilding && m_window->isVisible()) {
        // Strips the "band:" prefix that makeToolBar set.
        const QString name = tb->objectName().mid(5);
        CommandBand *band = m_bar->band(name);
        if (band) {
            switch (event->type()) {
            case QEvent::Show: m_bar->raiseBandEvent(band, 0); break;
            case QEvent::Hide: m_bar->raiseBandEvent(band, 1); break;
            case QEvent::Move: m_bar->raiseBandEvent(band, 2); break;
            case QEvent::Resize: m_bar->raiseBandEvent(band, 3); break;
            default: break;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

// The dialog runs modally through Services, and a full rebuild follows however it was closed.
void CommandBarView::showCustomizeDialog()
{
    CustomizeDialog dlg(m_bar, m_window);
    Services::modal().exec(&dlg);
    rebuild();
}
