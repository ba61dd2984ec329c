/*
 * Models a command bar. The bar creates and owns every tool; bands only hold pointers to tools and
 * may hold one level of child bands. Each change is reported by signal so a view can redraw.
 * Because bands only refer to tools, one tool can appear in several bands, and detach deletes a
 * tool only when no band shows it any more. Clicks and combo picks reach the bar's signals through
 * runCommand, which counts nested commands and emits commandFinished when the outermost one ends.
 * The layout is written to and read from JSON, and every reference is checked before the bar's
 * content is replaced.
 */
#include "CommandBar.h"
#include "AppPaths.h"
#include "SafeRead.h"
#include "SafeWrite.h"

#include <QDir>
#include <QFile>
#include <QBitmap>
#include <QFileInfo>
#include <QPixmap>
#include <QStandardPaths>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <functional>

// ---------------------------------------------------------------- CommandTool

CommandTool::CommandTool(CommandBar *bar, const QString &name, Kind kind)
    : QObject(bar), m_bar(bar), m_name(name), m_kind(kind), m_caption(name)
{
}

// Setters call this after they store a value, so the tool's own changed signal and the bar's
// toolChanged fire together. Several setters return early when the value is the same, so they send
// no signal.
void CommandTool::notify()
{
    Q_EMIT changed(this);
    if (m_bar)
        Q_EMIT m_bar->toolChanged(this);
}

void CommandTool::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    notify();
}

void CommandTool::setToolTip(const QString &tip)
{
    if (tip == m_toolTip)
        return;
    m_toolTip = tip;
    notify();
}

void CommandTool::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    notify();
}

void CommandTool::setPressed(bool pressed)
{
    if (pressed == m_pressed)
        return;
    m_pressed = pressed;
    notify();
}

void CommandTool::setPicture(const QIcon &icon, const QString &name)
{
    m_picture = icon;
    m_pictureName = name;
    notify();
}

void CommandTool::setDisplayStyle(int style)
{
    // A style outside 1..3 is ignored and the old style stays.
    if (style < 1 || style > 3 || style == m_style)
        return;
    m_style = style;
    notify();
}

void CommandTool::setCaptionPosition(int position)
{
    // A position outside 1..4 is ignored.
    if (position < 1 || position > 4 || position == m_captionPos)
        return;
    m_captionPos = position;
    notify();
}

void CommandTool::setShortcut(const QKeySequence &shortcut)
{
    m_shortcut = shortcut;
    notify();
}

void CommandTool::setSubBand(const QString &band)
{
    m_subBand = band;
    notify();
}

void CommandTool::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    notify();
}

void CommandTool::setSplitDropDown(bool split)
{
    if (split == m_split)
        return;
    m_split = split;
    notify();
}

void CommandTool::setMenuNumber(int number)
{
    // A negative number is stored as 0.
    number = qMax(0, number);
    if (number == m_menuNumber)
        return;
    m_menuNumber = number;
    notify();
}

void CommandTool::clearItems()
{
    m_items.clear();
    m_listIndex = -1;
    notify();
}

void CommandTool::addItem(const QString &text)
{
    m_items.append(text);
    notify();
}

void CommandTool::setItems(const QStringList &items)
{
    m_items = items;
    m_listIndex = -1;
    notify();
}

void CommandTool::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    // The list index follows the text; it is -1 when the text matches no item.
    m_listIndex = int(m_items.indexOf(text));
    notify();
}

void CommandTool::setListIndex(int index)
{
    // An index of -1 clears the selection but keeps the text. An index beyond the list is ignored.
    if (index < -1 || index >= m_items.size())
        return;
    m_listIndex = index;
    if (index >= 0)
        m_text = m_items.at(index);
    notify();
}

void CommandTool::pick(int index)
{
    // A disabled tool or an out-of-range index does nothing. The index is set before the pick is
    // raised, so handlers already read the new text.
    if (!m_enabled || index < 0 || index >= m_items.size())
        return;
    setListIndex(index);
    if (m_bar)
        m_bar->raiseComboPick(this);
}

void CommandTool::click()
{
    // A separator or a disabled tool never raises a click.
    if (!m_enabled || m_kind == Kind::Separator)
        return;
    if (m_bar)
        m_bar->raiseClick(this);
}

// ---------------------------------------------------------------- CommandBand

CommandBand::CommandBand(CommandBar *bar, const QString &name, Kind kind)
    : QObject(bar), m_bar(bar), m_name(name), m_kind(kind)
{
}

// Any change to a band counts as a structure change of the whole bar.
void CommandBand::notify()
{
    if (m_bar)
        Q_EMIT m_bar->structureChanged();
}

void CommandBand::setCaption(const QString &caption)
{
    m_caption = caption;
    notify();
}

void CommandBand::setKind(Kind kind)
{
    m_kind = kind;
    notify();
}

void CommandBand::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    notify();
}

void CommandBand::setDock(Dock dock)
{
    m_dock = dock;
    notify();
}

void CommandBand::setDockPlace(int line, int offset)
{
    m_line = line;
    m_offset = offset;
    notify();
}

CommandTool *CommandBand::tool(const QString &name) const
{
    for (CommandTool *t : m_tools)
        if (t->name() == name)
            return t;
    return nullptr;
}

CommandTool *CommandBand::toolById(int id) const
{
    for (CommandTool *t : m_tools)
        if (t->id() == id)
            return t;
    return nullptr;
}

CommandTool *CommandBand::addTool(int id, const QString &name, CommandTool::Kind kind)
{
    // The tool is created and owned by the bar; the band keeps only the pointer.
    CommandTool *t = m_bar->createTool(name, kind);
    t->setId(id);
    m_tools.append(t);
    notify();
    return t;
}

void CommandBand::insertTool(CommandTool *tool, int position)
{
    if (!tool)
        return;
    // A position outside 0..size appends the tool.
    if (position < 0 || position > m_tools.size())
        m_tools.append(tool);
    else
        m_tools.insert(position, tool);
    notify();
}

void CommandBand::removeTool(CommandTool *tool)
{
    // The tool leaves this list before detach runs, so detach sees only the other bands. A tool
    // that is not in this band is ignored.
    if (!m_tools.removeOne(tool))
        return;
    m_bar->detach(tool);
    notify();
}

void CommandBand::removeAllTools()
{
    // The list is emptied before detach runs, so each tool that no other band shows is released.
    const QList<CommandTool *> old = m_tools;
    m_tools.clear();
    for (CommandTool *t : old)
        m_bar->detach(t);
    notify();
}

void CommandBand::moveTool(int from, int to)
{
    if (from < 0 || from >= m_tools.size() || to < 0 || to >= m_tools.size())
        return;
    m_tools.move(from, to);
    notify();
}

CommandBand *CommandBand::childBand(int index) const
{
    return (index >= 0 && index < m_children.size()) ? m_children.at(index) : nullptr;
}

CommandBand *CommandBand::addChildBand(const QString &name, const QString &caption)
{
    // A child band is always a toolbar. band(), tools() and detach search only this one level of
    // children.
    auto *child = new CommandBand(m_bar, name, Kind::Toolbar);
    child->m_caption = caption;
    child->m_parent = this;
    m_children.append(child);
    notify();
    return child;
}

void CommandBand::setTabPosition(int position)
{
    // Only tab positions 1 and 2 are accepted; any other value is ignored.
    if (position != 1 && position != 2)
        return;
    m_tabPosition = position;
    notify();
}

void CommandBand::setCurrentTab(int index)
{
    if (index < 0 || index >= m_children.size())
        return;
    m_currentTab = index;
    notify();
}

// ---------------------------------------------------------------- CommandBar

CommandBar::CommandBar(QObject *parent) : QObject(parent) {}

CommandBar::~CommandBar() = default;

CommandBand *CommandBar::band(const QString &name) const
{
    // Searches the top bands and their direct children and returns the first band with that name.
    for (CommandBand *b : m_bands) {
        if (b->name() == name)
            return b;
        for (CommandBand *c : b->childBands())
            if (c->name() == name)
                return c;
    }
    return nullptr;
}

CommandBand *CommandBar::addBand(const QString &name, CommandBand::Kind kind)
{
    auto *b = new CommandBand(this, name, kind);
    m_bands.append(b);
    Q_EMIT structureChanged();
    return b;
}

void CommandBar::removeBand(const QString &name)
{
    for (int i = 0; i < m_bands.size(); ++i) {
        CommandBand *b = m_bands.at(i);
        if (b->name() != name)
            continue;
        m_bands.removeAt(i);
        // The band has already left m_bands, so detach finds its tools nowhere else and frees
        // tools shown only here. Deletion is deferred with deleteLater.
        for (CommandBand *c : b->childBands()) {
            c->removeAllTools();
            c->deleteLater();
        }
        b->removeAllTools();
        b->deleteLater();
        Q_EMIT structureChanged();
        return;
    }
}

QList<CommandTool *> CommandBar::tools() const
{
    QList<CommandTool *> out;
    // A tool shown in several bands is listed once, at its first appearance. toolAt and the name
    // and id lookups all read this order.
    QSet<CommandTool *> seen;
    auto take = [&](const CommandBand *b) {
        for (CommandTool *t : b->tools())
            if (!seen.contains(t)) {
                seen.insert(t);
                out.append(t);
            }
    };
    for (const CommandBand *b : m_bands) {
        take(b);
        for (const CommandBand *c : b->childBands())
            take(c);
    }
    return out;
}

CommandTool *CommandBar::toolAt(int index) const
{
    // The whole list is rebuilt on each call, so an index lookup takes time linear in the number
    // of tools.
    const QList<CommandTool *> all = tools();
    return (index >= 0 && index < all.size()) ? all.at(index) : nullptr;
}

CommandTool *CommandBar::tool(const QString &name) const
{
    for (CommandTool *t : tools())
        if (t->name() == name)
            return t;
    return nullptr;
}

QList<CommandTool *> CommandBar::toolsNamed(const QString &name) const
{
    QList<CommandTool *> out;
    for (CommandTool *t : tools())
        if (t->name() == name)
            out.append(t);
    return out;
}

CommandTool *CommandBar::toolById(int id) const
{
    for (CommandTool *t : tools())
        if (t->id() == id)
            return t;
    return nullptr;
}

CommandTool *CommandBar::createTool(const QString &name, CommandTool::Kind kind)
{
    auto *t = new CommandTool(this, name, kind);
    m_owned.append(t);
    return t;
}

void CommandBar::detach(CommandTool *tool)
{
    // A tool still shown in another band lives on.
    for (const CommandBand *b : m_bands) {
        if (b->tools().contains(tool))
            return;
        for (const CommandBand *c : b->childBands())
            if (c->tools().contains(tool))
                return;
    }
    // Deletion is deferred, so a tool removed from inside one of its own signal handlers is not
    // freed while it is still in use.
    m_owned.removeOne(tool);
    tool->deleteLater();
}

void CommandBar::setDisplayStyleAll(int style)
{
    for (CommandTool *t : tools())
        t->setDisplayStyle(style);
}

void CommandBar::setBackgroundPicture(const QString &path)
{
    m_background = path;
    Q_EMIT structureChanged();
}

bool CommandBar::isShortcut(int key, Qt::KeyboardModifiers modifiers)
{
    // Builds the key with its modifiers and clicks the first tool, in tools() order, whose
    // shortcut is an exact match; a partial match does not count. The click still goes through
    // click(), so a disabled tool swallows the key and the method returns true.
    const QKeySequence pressed(QKeyCombination(modifiers, Qt::Key(key)));
    for (CommandTool *t : tools()) {
        if (!t->shortcut().isEmpty() && t->shortcut().matches(pressed) == QKeySequence::ExactMatch) {
            t->click();
            return true;
        }
    }
    return false;
}

void CommandBar::setCustomizeTexts(const QString &semicolonSeparated)
{
    // Empty parts are kept, so "a;;b" gives three texts.
    m_customizeTexts = semicolonSeparated.split(QLatin1Char(';'));
}

void CommandBar::customize()
{
    // preCustomizeMenu goes out first, so listeners can prepare before the customize request
    // arrives.
    Q_EMIT preCustomizeMenu();
    Q_EMIT customizeRequested();
}

namespace {
// An icon of the installed icon theme. Its bitmap sizes are taken directly, so
// no icon-engine plugin is needed and the look does not depend on the desktop.
QIcon themeIcon(const QString &iconName)
{
    QIcon icon;
    // For each size, the first group that holds the name wins, so the icon gets at most one file
    // per size.
    static const char *const sizes[] = {"16x16", "22x22", "24x24", "32x32", "48x48"};
    for (const char *size : sizes) {
        for (const char *group : {"legacy", "actions", "apps", "places", "mimetypes", "devices", "status"}) {
            const QString rel = QStringLiteral("icons/Adwaita/%1/%2/%3.png")
                                    .arg(QLatin1String(size), QLatin1String(group), iconName);
            const QString found = QStandardPaths::locate(QStandardPaths::GenericDataLocation, rel);
            if (!found.isEmpty()) {
                icon.addFile(found);
                break;
            }
        }
    }
    // When no bitmap is found in any size, the icon is looked up in the desktop theme.
    if (icon.isNull())
        icon = QIcon::fromTheme(iconName);
    return icon;
}
} // namespace

QIcon CommandBar::resolvePicture(const QString &name)
{
    if (name.isEmpty())
        return QIcon();
    // For example, "theme:document-open" looks up "document-open".
    if (name.startsWith(QLatin1String("theme:")))
        return themeIcon(name.mid(6));
    // A relative name is taken under the installation folder. A name that is not an existing file
    // gives an empty icon.
    const QString path = QDir::isAbsolutePath(name) ? name : AppPaths::path(name);
    if (!QFileInfo(path).isFile())
        return QIcon();
    // Bitmaps (the own buttons' icons) are drawn with light grey as the
    // transparent colour, as the bar has always drawn them.
    if (path.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive)) {
        QPixmap pm(path);
        if (pm.isNull())
            return QIcon();
        pm.setMask(pm.createMaskFromColor(QColor(0xC0, 0xC0, 0xC0), Qt::MaskInColor));
        return QIcon(pm);
    }
    QIcon icon(path);
    // A larger drawing beside it ("x@2x.png") serves screens with more pixels.
    const QFileInfo fi(path);
    const QString big = fi.path() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral("@2x.") + fi.suffix();
    if (QFileInfo(big).isFile())
        icon.addFile(big);
    return icon;
}

void CommandBar::setPictureByName(CommandTool *tool, const QString &name)
{
    if (tool)
        tool->setPicture(resolvePicture(name), name);
}

void CommandBar::refresh()
{
    Q_EMIT refreshed();
}

template<typename Raise>
void CommandBar::runCommand(Raise raise)
{
    // The count comes down however the handler leaves (it may throw), and a
    // bar deleted by its own command is not touched again.
    struct Depth {
        // A guarded pointer becomes null when the bar is deleted, so the destructor then leaves
        // the counter and the signal alone.
        QPointer<CommandBar> bar;
        ~Depth()
        {
            if (bar && --bar->m_running == 0)
                Q_EMIT bar->commandFinished();
        }
    } depth{this};
    // The count rises before raising. A command started from inside a handler brings it to 2, and
    // only the end of the outermost command emits commandFinished.
    ++m_running;
    raise();
}

void CommandBar::raiseClick(CommandTool *tool)
{
    runCommand([&] { Q_EMIT toolClicked(tool); });
}

void CommandBar::raiseComboPick(CommandTool *tool)
{
    runCommand([&] { Q_EMIT comboSelChange(tool); });
}

void CommandBar::raiseBandEvent(CommandBand *band, int which)
{
    // 0 means opened, 1 closed, 2 moved; any other number means resized.
    switch (which) {
    case 0: Q_EMIT bandOpened(band); break;
    case 1: Q_EMIT bandClosed(band); break;
    case 2: Q_EMIT bandMoved(band); break;
    default: Q_EMIT bandResized(band); break;
    }
}

void CommandBar::clear()
{
    // The lists are emptied at once, so lookups made right after see an empty bar, while the
    // objects are deleted later.
    const QList<CommandBand *> old = m_bands;
    m_bands.clear();
    for (CommandBand *b : old) {
        for (CommandBand *c : b->childBands())
            c->deleteLater();
        b->deleteLater();
    }
    // Every tool the bar made is deleted, including one that no band showed.
    for (CommandTool *t : m_owned)
        t->deleteLater();
    m_owned.clear();
    Q_EMIT structureChanged();
}

// ---------------------------------------------------------------- layout file

namespace {
const char *kFormat = "orbelune-commandbar";
const int kVersion = 1;
// A layout of ours is some hundred kilobytes at most.
constexpr qint64 kMaxLayoutBytes = qint64(16) * 1024 * 1024;

// Where leaveOut.restingLooks holds a caption, tooltip or picture for this tool's name, that value
// is written instead of the current one.
QJsonObject toolJson(const CommandTool *t, const CommandBar::RunTimeParts &leaveOut)
{
    QJsonObject o;
    o[QStringLiteral("name")] = t->name();
    o[QStringLiteral("kind")] = int(t->kind());
    const CommandBar::RunTimeParts::Look rest = leaveOut.restingLooks.value(t->name());
    o[QStringLiteral("caption")] = rest.caption.value_or(t->caption());
    o[QStringLiteral("tooltip")] = rest.toolTip.value_or(t->toolTip());
    o[QStringLiteral("id")] = t->id();
    o[QStringLiteral("picture")] = rest.picture.value_or(t->pictureName());
    o[QStringLiteral("style")] = t->displayStyle();
    o[QStringLiteral("captionPos")] = t->captionPosition();
    o[QStringLiteral("shortcut")] = t->shortcut().toString(QKeySequence::PortableText);
    o[QStringLiteral("subBand")] = t->subBand();
    o[QStringLiteral("visible")] = t->isVisible();
    o[QStringLiteral("comboStyle")] = t->comboStyle();
    o[QStringLiteral("split")] = t->splitDropDown();
    return o;
}

bool leftOut(const CommandBand *b, const CommandBar::RunTimeParts &leaveOut)
{
    return leaveOut.bands.contains(b->name());
}

bool withoutTools(const CommandBand *b, const CommandBar::RunTimeParts &leaveOut)
{
    return leaveOut.toolsOf.contains(b->name());
}

QJsonObject bandJson(const CommandBand *b, const QHash<const CommandTool *, int> &index,
                     const CommandBar::RunTimeParts &leaveOut)
{
    QJsonObject o;
    o[QStringLiteral("name")] = b->name();
    o[QStringLiteral("caption")] = b->caption();
    o[QStringLiteral("kind")] = int(b->kind());
    o[QStringLiteral("visible")] = b->isVisible();
    o[QStringLiteral("dock")] = int(b->dock());
    o[QStringLiteral("line")] = b->dockLine();
    o[QStringLiteral("offset")] = b->dockOffset();
    o[QStringLiteral("tabPosition")] = b->tabPosition();
    o[QStringLiteral("currentTab")] = b->currentTab();
    QJsonArray tools;
    // Tools are written as indexes into the root tools array. A band named in toolsOf is written
    // with an empty tools list.
    if (!withoutTools(b, leaveOut))
        for (const CommandTool *t : b->tools())
            tools.append(index.value(t));
    o[QStringLiteral("tools")] = tools;
    QJsonArray children;
    for (const CommandBand *c : b->childBands())
        if (!leftOut(c, leaveOut))
            children.append(bandJson(c, index, leaveOut));
    o[QStringLiteral("children")] = children;
    return o;
}
} // namespace

QByteArray CommandBar::layoutData(const RunTimeParts &leaveOut) const
{
    // Only the tools of the bands that are written: a tool of a band left out
    // would come back at the next start as a tool of no band.
    QHash<const CommandTool *, int> index;
    QJsonArray tools;
    auto take = [&](const CommandBand *b) {
        if (withoutTools(b, leaveOut))
            return;
        for (const CommandTool *t : b->tools())
            if (!index.contains(t)) {
                index.insert(t, int(tools.size()));
                tools.append(toolJson(t, leaveOut));
            }
    };
    for (const CommandBand *b : m_bands) {
        if (leftOut(b, leaveOut))
            continue;
        take(b);
        for (const CommandBand *c : b->childBands())
            if (!leftOut(c, leaveOut))
                take(c);
    }
    QJsonArray bands;
    for (const CommandBand *b : m_bands)
        if (!leftOut(b, leaveOut))
            bands.append(bandJson(b, index, leaveOut));
    QJsonObject root;
    root[QStringLiteral("format")] = QLatin1String(kFormat);
    root[QStringLiteral("version")] = kVersion;
    root[QStringLiteral("background")] = m_background;
    root[QStringLiteral("tools")] = tools;
    root[QStringLiteral("bands")] = bands;
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool CommandBar::saveLayout(const QString &path, const RunTimeParts &leaveOut, QString *why) const
{
    // Where the user has dragged the bands is known to the view only.
    Q_EMIT const_cast<CommandBar *>(this)->aboutToSaveLayout();
    return writeFileAtomically(path, layoutData(leaveOut), why);
}

bool CommandBar::loadLayout(const QString &path)
{
    // The layout is small: anything past the cap is not a layout of ours.
    const FileRead read = readRegularFile(path, kMaxLayoutBytes);
    // Any status other than Ok returns false before parsing, and the bar is left as it was.
    return read.status == FileRead::Status::Ok && setLayoutData(read.bytes);
}

bool CommandBar::setLayoutData(const QByteArray &data)
{
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(data, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject root = doc.object();
    // A file with a different format name or version is rejected whole.
    if (root.value(QStringLiteral("format")).toString() != QLatin1String(kFormat) ||
        root.value(QStringLiteral("version")).toInt() != kVersion)
        return false;
    const QJsonArray toolArr = root.value(QStringLiteral("tools")).toArray();
    const QJsonArray bandArr = root.value(QStringLiteral("bands")).toArray();
    // Check every reference before anything is replaced: a bad file leaves the bar as it was.
    std::function<bool(const QJsonObject &)> valid = [&](const QJsonObject &b) {
        if (b.value(QStringLiteral("name")).toString().isEmpty())
            return false;
        for (const QJsonValue v : b.value(QStringLiteral("tools")).toArray())
            if (!v.isDouble() || v.toInt() < 0 || v.toInt() >= toolArr.size())
                return false;
        for (const QJsonValue c : b.value(QStringLiteral("children")).toArray())
            if (!c.isObject() || !valid(c.toObject()))
                return false;
        return true;
    };
    // Each tool entry must be an object with a non-empty name.
    for (const QJsonValue t : toolArr)
        if (!t.isObject() || t.toObject().value(QStringLiteral("name")).toString().isEmpty())
            return false;
    for (const QJsonValue b : bandArr)
        if (!b.isObject() || !valid(b.toObject()))
            return false;

    // The old content is released only here, after every check has passed.
    clear();
    QList<CommandTool *> made;
    for (const QJsonValue v : toolArr) {
        const QJsonObject o = v.toObject();
        // Out-of-range numbers are clamped rather than rejected: kind to 0..3, style to 1..3
        // (default 3) and caption position to 1..4 (default 2).
        const auto kind = CommandTool::Kind(qBound(0, o.value(QStringLiteral("kind")).toInt(), 3));
        CommandTool *t = createTool(o.value(QStringLiteral("name")).toString(), kind);
        // Fields are set directly, so no change signal fires for each tool; a single
        // structureChanged goes out at the end.
        t->m_caption = o.value(QStringLiteral("caption")).toString();
        t->m_toolTip = o.value(QStringLiteral("tooltip")).toString();
        t->m_id = o.value(QStringLiteral("id")).toInt();
        t->m_pictureName = o.value(QStringLiteral("picture")).toString();
        t->m_style = qBound(1, o.value(QStringLiteral("style")).toInt(3), 3);
        t->m_captionPos = qBound(1, o.value(QStringLiteral("captionPos")).toInt(2), 4);
        t->m_shortcut = QKeySequence::fromString(o.value(QStringLiteral("shortcut")).toString(), QKeySequence::PortableText);
        t->m_subBand = o.value(QStringLiteral("subBand")).toString();
        t->m_visible = o.value(QStringLiteral("visible")).toBool(true);
        t->m_comboStyle = o.value(QStringLiteral("comboStyle")).toInt();
        t->m_split = o.value(QStringLiteral("split")).toBool(false);
        // The picture is resolved at load time; a file that cannot be found gives an empty icon.
        t->m_picture = resolvePicture(t->m_pictureName);
        made.append(t);
    }
    std::function<void(CommandBand *, const QJsonObject &)> fill = [&](CommandBand *b, const QJsonObject &o) {
        b->m_caption = o.value(QStringLiteral("caption")).toString();
        b->m_visible = o.value(QStringLiteral("visible")).toBool(true);
        b->m_dock = CommandBand::Dock(qBound(0, o.value(QStringLiteral("dock")).toInt(), 4));
        b->m_line = o.value(QStringLiteral("line")).toInt();
        b->m_offset = o.value(QStringLiteral("offset")).toInt();
        // Any tab position other than 2 is read as 1.
        b->m_tabPosition = o.value(QStringLiteral("tabPosition")).toInt(1) == 2 ? 2 : 1;
        for (const QJsonValue v : o.value(QStringLiteral("tools")).toArray())
            b->m_tools.append(made.at(v.toInt()));
        for (const QJsonValue c : o.value(QStringLiteral("children")).toArray()) {
            const QJsonObject co = c.toObject();
            // A child is always made as a toolbar, whatever kind the file holds for it.
            auto *child = new CommandBand(this, co.value(QStringLiteral("name")).toString(), CommandBand::Kind::Toolbar);
            child->m_parent = b;
            fill(child, co);
            b->m_children.append(child);
        }
        // The current tab is clamped to the children just read; with no children it is 0.
        b->m_currentTab = qBound(0, o.value(QStringLiteral("currentTab")).toInt(), qMax(0, int(b->m_children.size()) - 1));
    };
    for (const QJsonValue v : bandArr) {
        const QJsonObject o = v.toObject();
        // A top band's kind is clamped to 0..4.
        auto kind = CommandBand::Kind(qBound(0, o.value(QStringLiteral("kind")).toInt(), 4));
        auto *b = new CommandBand(this, o.value(QStringLiteral("name")).toString(), kind);
        fill(b, o);
        m_bands.append(b);
    }
    // A missing background gives an empty string.
    m_background = root.value(QStringLiteral("background")).toString();
    Q_EMIT structureChanged();
    return true;
}
