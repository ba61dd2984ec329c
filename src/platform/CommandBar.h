#pragma once
#include <QHash>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class CommandBand;
class CommandBar;

// One tool of the command bar. A tool is found by its name, which is the
// program's command identifier. A designed tool can stand in several bands
// (a menu and a toolbar): it is one object, so its caption and enabled state
// hold wherever it is shown. Tools made at run time (document and recent-file
// tools) share one name and are told apart by their ID or caption.
class CommandTool : public QObject {
    Q_OBJECT
public:
    enum class Kind { Button, Combo, Label, Separator };
    // Display style: 1 captions only, 2 icons only, 3 icons with captions.
    // Caption position: 1 left of the icon, 2 right, 3 above, 4 below.

    CommandTool(CommandBar *bar, const QString &name, Kind kind = Kind::Button);

    CommandBar *bar() const { return m_bar; }
    QString name() const { return m_name; }
    Kind kind() const { return m_kind; }

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    QString toolTip() const { return m_toolTip; }
    void setToolTip(const QString &tip);
    int id() const { return m_id; }
    void setId(int id) { m_id = id; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isPressed() const { return m_pressed; }
    void setPressed(bool pressed);
    QIcon picture() const { return m_picture; }
    QString pictureName() const { return m_pictureName; }   // the icon's file or theme name, kept in the layout
    void setPicture(const QIcon &icon, const QString &name = QString());
    int displayStyle() const { return m_style; }
    void setDisplayStyle(int style);
    int captionPosition() const { return m_captionPos; }
    void setCaptionPosition(int position);
    QKeySequence shortcut() const { return m_shortcut; }
    void setShortcut(const QKeySequence &shortcut);
    // The band a tool opens as its drop-down or pop-up ("Justering" for "ALIGN").
    QString subBand() const { return m_subBand; }
    void setSubBand(const QString &band);
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    // A tool with a drop-down band: true when a click on the tool runs its own
    // command and only its arrow opens the band; false when a click opens the band.
    bool splitDropDown() const { return m_split; }
    void setSplitDropDown(bool split);
    // A tool a menu lists under a number (the recent files): the number
    // stands before its caption there, and its last digit is the item's
    // letter, so an entry keeps the key of its place however the captions
    // read. 0 for none.
    int menuNumber() const { return m_menuNumber; }
    void setMenuNumber(int number);

    // Combo tools.
    void clearItems();
    void addItem(const QString &text);
    // The whole entry list at once (one change for hundreds of fonts).
    void setItems(const QStringList &items);
    QStringList items() const { return m_items; }
    QString text() const { return m_text; }
    void setText(const QString &text);
    int listIndex() const { return m_listIndex; }   // -1 when nothing is chosen
    void setListIndex(int index);
    int comboStyle() const { return m_comboStyle; }
    void setComboStyle(int style) { m_comboStyle = style; }
    // What a user's pick does: sets the text and index, then raises the bar's combo event.
    void pick(int index);
    // What a user's click does: raises the bar's click event when the tool is enabled.
    void click();

Q_SIGNALS:
    void changed(CommandTool *tool);

private:
    friend class CommandBar;
    void notify();
    CommandBar *m_bar;
    QString m_name;
    Kind m_kind;
    QString m_caption, m_toolTip, m_subBand, m_pictureName, m_text;
    int m_id = 0;
    bool m_enabled = true, m_pressed = false, m_visible = true, m_split = false;
    QIcon m_picture;
    int m_style = 3, m_captionPos = 2;
    QKeySequence m_shortcut;
    QStringList m_items;
    int m_listIndex = -1;
    int m_comboStyle = 0;
    int m_menuNumber = 0;
};

// A band: the menu bar, a menu, a toolbar, a pop-up or drop-down band, the
// tabbed band with its child bands (tabs), or the status band.
class CommandBand : public QObject {
    Q_OBJECT
public:
    enum class Kind { Toolbar = 0, MenuBar = 1, Popup = 2, Status = 3, Tabbed = 4 };
    enum class Dock { Top, Bottom, Left, Right, Floating };

    CommandBand(CommandBar *bar, const QString &name, Kind kind = Kind::Toolbar);

    CommandBar *bar() const { return m_bar; }
    QString name() const { return m_name; }
    QString caption() const { return m_caption.isEmpty() ? m_name : m_caption; }
    void setCaption(const QString &caption);
    Kind kind() const { return m_kind; }
    void setKind(Kind kind);
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    Dock dock() const { return m_dock; }
    void setDock(Dock dock);
    int dockLine() const { return m_line; }       // row of its dock area, from 0
    int dockOffset() const { return m_offset; }   // position in the row
    void setDockPlace(int line, int offset);
    // The band setting the start-up switches off for four bands; kept, read by nobody.
    bool wrapTools() const { return m_wrapTools; }
    void setWrapTools(bool on) { m_wrapTools = on; }
    // Set on the document band whenever a document tool is added.
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on) { m_autoSize = on; }

    // Tools in band order.
    const QList<CommandTool *> &tools() const { return m_tools; }
    CommandTool *tool(const QString &name) const;          // the first of that name
    CommandTool *toolById(int id) const;
    // A new run-time tool at the end of the band.
    CommandTool *addTool(int id, const QString &name, CommandTool::Kind kind = CommandTool::Kind::Button);
    // Puts an existing tool (a designed tool shared with other bands) into this band.
    void insertTool(CommandTool *tool, int position = -1);
    void removeTool(CommandTool *tool);
    void removeAllTools();
    void moveTool(int from, int to);

    // Tabs of a tabbed band, from 0.
    const QList<CommandBand *> &childBands() const { return m_children; }
    CommandBand *childBand(int index) const;
    CommandBand *addChildBand(const QString &name, const QString &caption = QString());
    CommandBand *parentBand() const { return m_parent; }
    int tabPosition() const { return m_tabPosition; }   // 1 tabs above the tools, 2 below
    void setTabPosition(int position);
    int currentTab() const { return m_currentTab; }
    void setCurrentTab(int index);

private:
    friend class CommandBar;
    void notify();
    CommandBar *m_bar;
    QString m_name, m_caption;
    Kind m_kind;
    bool m_visible = true, m_wrapTools = true, m_autoSize = false;
    Dock m_dock = Dock::Top;
    int m_line = 0, m_offset = 0;
    QList<CommandTool *> m_tools;
    QList<CommandBand *> m_children;
    QPointer<CommandBand> m_parent;
    int m_tabPosition = 1, m_currentTab = 0;
};

// The command bar control: bands and tools by name, events for clicks,
// combo picks and band changes, and its layout saved and loaded in its own
// file format. Drawing is done by a view that follows the model's signals.
class CommandBar : public QObject {
    Q_OBJECT
public:
    explicit CommandBar(QObject *parent = nullptr);
    ~CommandBar() override;

    // Bands.
    const QList<CommandBand *> &bands() const { return m_bands; }
    CommandBand *band(const QString &name) const;     // exact name; tabs included
    CommandBand *addBand(const QString &name, CommandBand::Kind kind = CommandBand::Kind::Toolbar);
    void removeBand(const QString &name);

    // Every tool of the bar, in band order, each once.
    QList<CommandTool *> tools() const;
    int toolCount() const { return tools().size(); }
    CommandTool *toolAt(int index) const;
    CommandTool *tool(const QString &name) const;     // the first of that name
    // Every tool of that name (copies of one command on several bands).
    QList<CommandTool *> toolsNamed(const QString &name) const;
    CommandTool *toolById(int id) const;              // the first with that ID
    // A designed tool, made once and placed into bands with insertTool.
    CommandTool *createTool(const QString &name, CommandTool::Kind kind = CommandTool::Kind::Button);

    // Look shared by all tools.
    void setDisplayStyleAll(int style);
    QString backgroundPicture() const { return m_background; }
    void setBackgroundPicture(const QString &path);   // empty: none

    // True when key and modifiers are one of the bar's shortcuts; the bar then runs that tool.
    bool isShortcut(int key, Qt::KeyboardModifiers modifiers);

    // The twenty texts of the customise dialog.
    QStringList customizeTexts() const { return m_customizeTexts; }
    void setCustomizeTexts(const QString &semicolonSeparated);
    // Raises the before-customise event, then asks the view to show the customise dialog.
    void customize();
    // Bands the program addresses by name: the customise dialog does not delete them.
    QStringList protectedBands() const { return m_protected; }
    void setProtectedBands(const QStringList &names) { m_protected = names; }

    // The designed layout (see CommandBarDesign.cpp for its format): replaces
    // the whole bar; false, and the bar unchanged, when the data cannot be read.
    // The data is kept, so a band can be reset to its designed state later.
    bool setDesignData(const QByteArray &data, QString *error = nullptr);
    bool loadDesign(const QString &path, QString *error = nullptr);
    QByteArray designData() const { return m_design; }

    // Pictures are kept in the layout by name: "theme:<icon name>" for an icon
    // of the installed icon theme, else a file path, relative to the
    // installation folder unless absolute.
    static QIcon resolvePicture(const QString &name);
    // Sets a tool's picture from a name, as the layout file does.
    static void setPictureByName(CommandTool *tool, const QString &name);

    // Asks the view to lay itself out again.
    void refresh();

    // What a stored layout leaves out: it keeps the user's arrangement, not
    // what one run of the program happened to show.
    struct RunTimeParts {
        // What is not given is written as the tool has it; the picture by name.
        struct Look {
            std::optional<QString> caption, toolTip, picture;
        };
        QStringList bands;                  // made anew at every start: not written at all
        QStringList toolsOf;                // bands whose tools come and go: written without tools
        QHash<QString, Look> restingLooks;  // tools that show a state of the moment, by name: written with this look
        // False for a band whose tools the stored layout does not carry.
        bool keepsTools(const QString &band) const { return !bands.contains(band) && !toolsOf.contains(band); }
    };
    // What the program makes anew at every run, told once at set-up, so that
    // the customise dialog offers no band whose added tools a restart loses.
    void setRunTimeParts(const RunTimeParts &parts) { m_runTime = parts; }
    const RunTimeParts &runTimeParts() const { return m_runTime; }

    // Layout file in the bar's own format; false when it could not be read or written.
    bool saveLayout(const QString &path, const RunTimeParts &leaveOut = {}, QString *why = nullptr) const;
    bool loadLayout(const QString &path);
    QByteArray layoutData(const RunTimeParts &leaveOut = {}) const;
    bool setLayoutData(const QByteArray &data);
    // Removes every band and tool.
    void clear();

    // What a click and a combo pick deliver (CommandTool::click and pick raise them).
    void raiseClick(CommandTool *tool);
    void raiseComboPick(CommandTool *tool);
    // True while a click or a pick is being handled: the handler may still be
    // inside a menu entry, button or combo of the bar, so a view must not
    // delete those until commandFinished.
    bool isRunningCommand() const { return m_running > 0; }
    // Band events, raised by the view.
    void raiseBandEvent(CommandBand *band, int which);   // 0 open, 1 close, 2 move, 3 resize

Q_SIGNALS:
    void toolClicked(CommandTool *tool);
    void comboSelChange(CommandTool *tool);
    void bandOpened(CommandBand *band);
    void bandClosed(CommandBand *band);
    void bandMoved(CommandBand *band);
    void bandResized(CommandBand *band);
    void preCustomizeMenu();
    void customizeRequested();
    // Just before the layout is written: the view puts the bands' places into the model.
    void aboutToSaveLayout();
    // A tool's look or state changed.
    void toolChanged(CommandTool *tool);
    // Bands or the tools of a band were added, removed or moved.
    void structureChanged();
    void refreshed();
    // The outermost click or pick has been handled.
    void commandFinished();

private:
    friend class CommandBand;
    friend class CommandTool;
    void detach(CommandTool *tool);
    template<typename Raise>
    void runCommand(Raise raise);
    int m_running = 0;
    QList<CommandBand *> m_bands;
    QList<CommandTool *> m_owned;   // every tool object, for lifetime
    QStringList m_customizeTexts;
    QString m_background;
    QStringList m_protected;
    RunTimeParts m_runTime;
    QByteArray m_design;
};
