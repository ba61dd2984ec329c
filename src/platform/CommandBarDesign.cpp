// The designed layout of the command bar: the bar as it stands before the
// user has changed anything, authored as data in the installation folder.
//
// Format (UTF-8 JSON):
//   {
//     "format": "orbelune-standardmeny", "version": 1,
//     "tools": { "<name>": { "caption", "tooltip", "picture", "shortcut",
//                            "subBand", "kind", "style", "captionPos",
//                            "split", "visible", "id" }, ... },
//     "bands": [ { "name", "caption", "kind", "dock", "line", "offset",
//                  "visible", "tabPosition", "style", "captionPos",
//                  "tools": [ entry, ... ],
//                  "tabs": [ { "name", "caption", "style", "captionPos",
//                              "tools": [ entry, ... ] }, ... ] }, ... ]
//   }
// A tool entry is the tool's name (one tool object, shared by every band that
// names it, so its state holds wherever it stands), "-" for a separator, or
// an object {"tool": name, ...} for a copy of its own that overrides some of
// the properties (the same command shown with another caption).
// kind of a band: "menubar", "popup", "toolbar", "tabbed", "status";
// kind of a tool: "button", "combo", "label"; dock: "top", "bottom", "left", "right".
// "style" and "captionPos" of a band are the defaults of the tools first
// placed in it; display style 1 captions, 2 icons, 3 both; caption position
// 1 left of the icon, 2 right, 3 above, 4 below.

#include "CommandBar.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

const char *kDesignFormat = "orbelune-standardmeny";

// Writes the text into error only when the caller passed a pointer, and always returns false, so a
// check can end with "return fail(...)".
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// Maps a band kind word to its enum value; an empty word counts as "toolbar". An unknown word sets
// *ok to false and returns 0, which callers use only after checking ok.
int bandKind(const QString &kind, bool *ok)
{
    *ok = true;
    if (kind.isEmpty() || kind == QLatin1String("toolbar"))
        return int(CommandBand::Kind::Toolbar);
    if (kind == QLatin1String("menubar"))
        return int(CommandBand::Kind::MenuBar);
    if (kind == QLatin1String("popup"))
        return int(CommandBand::Kind::Popup);
    if (kind == QLatin1String("status"))
        return int(CommandBand::Kind::Status);
    if (kind == QLatin1String("tabbed"))
        return int(CommandBand::Kind::Tabbed);
    *ok = false;
    return 0;
}

// The tool kinds a design may name are button, combo and label; an empty word gives a button.
// There is no word for a separator, which is made only from a "-" entry.
int toolKind(const QString &kind, bool *ok)
{
    *ok = true;
    if (kind.isEmpty() || kind == QLatin1String("button"))
        return int(CommandTool::Kind::Button);
    if (kind == QLatin1String("combo"))
        return int(CommandTool::Kind::Combo);
    if (kind == QLatin1String("label"))
        return int(CommandTool::Kind::Label);
    *ok = false;
    return 0;
}

// An empty dock word gives Top; "floating" is not accepted here, so a designed band always starts
// docked.
int dockOf(const QString &dock, bool *ok)
{
    *ok = true;
    if (dock.isEmpty() || dock == QLatin1String("top"))
        return int(CommandBand::Dock::Top);
    if (dock == QLatin1String("bottom"))
        return int(CommandBand::Dock::Bottom);
    if (dock == QLatin1String("left"))
        return int(CommandBand::Dock::Left);
    if (dock == QLatin1String("right"))
        return int(CommandBand::Dock::Right);
    *ok = false;
    return 0;
}

// Checks one band's tool entries.
bool validEntries(const QJsonArray &entries, const QString &band, QString *error)
{
    // A string entry passes as long as it is not empty, so "-" is accepted here and becomes a
    // separator when the band is filled. An object entry needs a non-empty "tool", and any "kind"
    // it overrides must be a known tool kind. Entries are not checked against the "tools"
    // definitions.
    for (const QJsonValue v : entries) {
        if (v.isString()) {
            if (v.toString().isEmpty())
                return fail(error, QStringLiteral("Tomt verktygsnamn i menyn \"%1\"").arg(band));
            continue;
        }
        if (!v.isObject() || v.toObject().value(QStringLiteral("tool")).toString().isEmpty())
            return fail(error, QStringLiteral("Ogiltig post i menyn \"%1\"").arg(band));
        bool ok = true;
        toolKind(v.toObject().value(QStringLiteral("kind")).toString(), &ok);
        if (!ok)
            return fail(error, QStringLiteral("Okänd verktygstyp i menyn \"%1\"").arg(band));
    }
    return true;
}

} // namespace

bool CommandBar::loadDesign(const QString &path, QString *error)
{
    QFile f(path);
    // The file's error text is set here; every other failure comes from setDesignData.
    if (!f.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("Filen %1 kan inte läsas").arg(path));
    return setDesignData(f.readAll(), error);
}

bool CommandBar::setDesignData(const QByteArray &data, QString *error)
{
    QJsonParseError perr{};
    const QJsonDocument doc = QJsonDocument::fromJson(data, &perr);
    // A document that parses but is not a JSON object is refused as well.
    if (perr.error != QJsonParseError::NoError || !doc.isObject())
        return fail(error, perr.errorString());
    const QJsonObject root = doc.object();
    // Both the format tag and the version must match exactly; a missing "version" reads as 0 and
    // fails.
    if (root.value(QStringLiteral("format")).toString() != QLatin1String(kDesignFormat) ||
        root.value(QStringLiteral("version")).toInt() != 1)
        return fail(error, QStringLiteral("Okänt format"));
    const QJsonObject toolDefs = root.value(QStringLiteral("tools")).toObject();
    const QJsonArray bandArr = root.value(QStringLiteral("bands")).toArray();

    // Everything is checked before the bar is touched.
    for (auto it = toolDefs.begin(); it != toolDefs.end(); ++it) {
        bool ok = true;
        // Every tool definition must be an object with a known kind. Unknown keys inside it are
        // ignored.
        if (!it.value().isObject())
            return fail(error, QStringLiteral("Ogiltigt verktyg \"%1\"").arg(it.key()));
        toolKind(it.value().toObject().value(QStringLiteral("kind")).toString(), &ok);
        if (!ok)
            return fail(error, QStringLiteral("Okänd verktygstyp för \"%1\"").arg(it.key()));
    }
    QSet<QString> bandNames;
    for (const QJsonValue bv : bandArr) {
        if (!bv.isObject())
            return fail(error, QStringLiteral("Ogiltig meny"));
        const QJsonObject b = bv.toObject();
        const QString name = b.value(QStringLiteral("name")).toString();
        bool ok = true;
        bandKind(b.value(QStringLiteral("kind")).toString(), &ok);
        // Band and tab names share one set, so a tab may not repeat the name of any band or any
        // other tab. For example, a band "Edit" and a tab "Edit" are refused.
        if (name.isEmpty() || !ok || bandNames.contains(name))
            return fail(error, QStringLiteral("Ogiltig eller dubbel meny \"%1\"").arg(name));
        dockOf(b.value(QStringLiteral("dock")).toString(), &ok);
        if (!ok)
            return fail(error, QStringLiteral("Okänd placering för \"%1\"").arg(name));
        bandNames.insert(name);
        if (!validEntries(b.value(QStringLiteral("tools")).toArray(), name, error))
            return false;
        // A tab is checked only for its name and its entries; its kind is always toolbar.
        for (const QJsonValue tv : b.value(QStringLiteral("tabs")).toArray()) {
            const QJsonObject t = tv.toObject();
            const QString tabName = t.value(QStringLiteral("name")).toString();
            if (tabName.isEmpty() || bandNames.contains(tabName))
                return fail(error, QStringLiteral("Ogiltig eller dubbel flik \"%1\"").arg(tabName));
            bandNames.insert(tabName);
            if (!validEntries(t.value(QStringLiteral("tools")).toArray(), tabName, error))
                return false;
        }
    }

    // Only now, once every check has passed, is the old bar cleared. A failure above therefore
    // leaves the bar and the kept design data as they were.
    clear();
    m_design = data;
    m_background.clear();

    // A tool shared by a menu and a toolbar takes its look from the first
    // toolbar, tab or status band that shows it: menus do not use the look.
    QHash<QString, QPair<int, int>> look;
    // Only plain-name entries are noted, and only the first band that shows a name counts. A
    // band's "style" and "captionPos" override the defaults passed in, and a tab inherits its
    // parent band's values unless it sets its own.
    auto noteLook = [&](const QJsonObject &b, int style, int pos) {
        style = b.value(QStringLiteral("style")).toInt(style);
        pos = b.value(QStringLiteral("captionPos")).toInt(pos);
        for (const QJsonValue v : b.value(QStringLiteral("tools")).toArray())
            if (v.isString() && !look.contains(v.toString()))
                look.insert(v.toString(), {style, pos});
    };
    for (const QJsonValue bv : bandArr) {
        const QJsonObject b = bv.toObject();
        bool ok = true;
        const auto kind = CommandBand::Kind(bandKind(b.value(QStringLiteral("kind")).toString(), &ok));
        // Menus are skipped because they do not show the look. Suppose "Paste" stands first in a
        // popup with style 1 and later in a toolbar with style 2. The shared tool is made while
        // the popup is filled, yet it still takes style 2 from this table.
        if (kind == CommandBand::Kind::Popup || kind == CommandBand::Kind::MenuBar)
            continue;
        const int style = b.value(QStringLiteral("style")).toInt(3);
        const int pos = b.value(QStringLiteral("captionPos")).toInt(2);
        noteLook(b, style, pos);
        for (const QJsonValue tv : b.value(QStringLiteral("tabs")).toArray())
            noteLook(tv.toObject(), style, pos);
    }

    QHash<QString, CommandTool *> shared;
    // Only keys present in the object change the tool, so anything left out keeps the value it had
    // when created. Style and caption position are always set, clamped to 1..3 and 1..4. For
    // example, a style of 5 becomes 3 and a style of 0 becomes 1.
    auto applyProps = [](CommandTool *t, const QJsonObject &o, int style, int pos) {
        if (o.contains(QStringLiteral("caption")))
            t->m_caption = o.value(QStringLiteral("caption")).toString();
        if (o.contains(QStringLiteral("tooltip")))
            t->m_toolTip = o.value(QStringLiteral("tooltip")).toString();
        if (o.contains(QStringLiteral("picture"))) {
            t->m_pictureName = o.value(QStringLiteral("picture")).toString();
            t->m_picture = resolvePicture(t->m_pictureName);
        }
        if (o.contains(QStringLiteral("shortcut")))
            t->m_shortcut = QKeySequence::fromString(o.value(QStringLiteral("shortcut")).toString(), QKeySequence::PortableText);
        if (o.contains(QStringLiteral("subBand")))
            t->m_subBand = o.value(QStringLiteral("subBand")).toString();
        if (o.contains(QStringLiteral("split")))
            t->m_split = o.value(QStringLiteral("split")).toBool();
        // A "visible" value that is not a boolean counts as true.
        if (o.contains(QStringLiteral("visible")))
            t->m_visible = o.value(QStringLiteral("visible")).toBool(true);
        if (o.contains(QStringLiteral("id")))
            t->m_id = o.value(QStringLiteral("id")).toInt();
        t->m_style = qBound(1, o.value(QStringLiteral("style")).toInt(style), 3);
        t->m_captionPos = qBound(1, o.value(QStringLiteral("captionPos")).toInt(pos), 4);
    };
    auto kindOf = [](const QJsonObject &o) {
        bool ok = true;
        return CommandTool::Kind(toolKind(o.value(QStringLiteral("kind")).toString(), &ok));
    };
    // Tools are appended straight into the band's list in entry order, without going through
    // insertTool.
    auto fillBand = [&](CommandBand *band, const QJsonObject &b, int style, int pos) {
        style = b.value(QStringLiteral("style")).toInt(style);
        pos = b.value(QStringLiteral("captionPos")).toInt(pos);
        for (const QJsonValue v : b.value(QStringLiteral("tools")).toArray()) {
            // Each "-" gets a separator object of its own, never shared, with an empty caption.
            if (v.isString() && v.toString() == QLatin1String("-")) {
                CommandTool *sep = createTool(QStringLiteral("-"), CommandTool::Kind::Separator);
                sep->m_caption.clear();
                band->m_tools.append(sep);
                continue;
            }
            if (v.isString()) {
                const QString name = v.toString();
                CommandTool *t = shared.value(name);
                // The first band to name a tool creates it, and every later band reuses the same
                // object. A name missing from "tools" yields a plain button with only default
                // properties.
                if (!t) {
                    const QJsonObject def = toolDefs.value(name).toObject();
                    t = createTool(name, kindOf(def));
                    // A tool that appears only in menus has no entry in the look table. It falls
                    // back to the style of the band being filled.
                    const QPair<int, int> own = look.value(name, {style, pos});
                    applyProps(t, def, own.first, own.second);
                    shared.insert(name, t);
                }
                band->m_tools.append(t);
                continue;
            }
            // An override entry starts from the tool's definition and replaces every key except
            // "tool". For example, {"tool": "Save", "caption": "Save all"} keeps Save's picture
            // and id but shows the new caption. The copy is a separate object, not stored in
            // shared, and it takes the band's style rather than the look table.
            const QJsonObject entry = v.toObject();
            const QString name = entry.value(QStringLiteral("tool")).toString();
            QJsonObject def = toolDefs.value(name).toObject();
            for (auto it = entry.begin(); it != entry.end(); ++it)
                if (it.key() != QLatin1String("tool"))
                    def.insert(it.key(), it.value());
            CommandTool *t = createTool(name, kindOf(def));
            applyProps(t, def, style, pos);
            band->m_tools.append(t);
        }
    };

    for (const QJsonValue bv : bandArr) {
        const QJsonObject b = bv.toObject();
        bool ok = true;
        // ok is ignored here because every kind and dock was checked in the first pass.
        const auto kind = CommandBand::Kind(bandKind(b.value(QStringLiteral("kind")).toString(), &ok));
        auto *band = new CommandBand(this, b.value(QStringLiteral("name")).toString(), kind);
        band->m_caption = b.value(QStringLiteral("caption")).toString();
        band->m_visible = b.value(QStringLiteral("visible")).toBool(true);
        band->m_dock = CommandBand::Dock(dockOf(b.value(QStringLiteral("dock")).toString(), &ok));
        band->m_line = b.value(QStringLiteral("line")).toInt();
        band->m_offset = b.value(QStringLiteral("offset")).toInt();
        // Any tab position other than 2 becomes 1, so 0 or 3 puts the tabs above the tools.
        band->m_tabPosition = b.value(QStringLiteral("tabPosition")).toInt(1) == 2 ? 2 : 1;
        const int style = b.value(QStringLiteral("style")).toInt(3);
        const int pos = b.value(QStringLiteral("captionPos")).toInt(2);
        // The band is listed before its tools and tabs are filled. Tabs are kept only in the
        // parent's child list with m_parent set, not in m_bands.
        m_bands.append(band);
        fillBand(band, b, style, pos);
        for (const QJsonValue tv : b.value(QStringLiteral("tabs")).toArray()) {
            const QJsonObject t = tv.toObject();
            auto *child = new CommandBand(this, t.value(QStringLiteral("name")).toString(), CommandBand::Kind::Toolbar);
            child->m_caption = t.value(QStringLiteral("caption")).toString();
            child->m_parent = band;
            band->m_children.append(child);
            fillBand(child, t, style, pos);
        }
    }
    // One structureChanged is raised for the whole rebuilt bar, after the last band is filled.
    Q_EMIT structureChanged();
    return true;
}
