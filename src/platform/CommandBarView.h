#pragma once
#include <QComboBox>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QToolButton>

#include "CommandBar.h"

class QAction;
class QMainWindow;
class QMenu;
class QStatusBar;
class QTabWidget;
class QToolBar;

// A tool drawn on a toolbar, a tab or the status band. It draws the tool's
// own display style and any of the four caption positions, greyed while the
// tool is disabled and sunken while it is pressed.
class BarButton : public QToolButton {
    Q_OBJECT
public:
    BarButton(CommandTool *tool, int iconExtent, QWidget *parent = nullptr);
    CommandTool *tool() const { return m_tool; }
    // Takes the tool's state again (caption, picture, enabled, ...).
    void sync();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // Where the picture and the caption are drawn, for the button's current size.
    QRect iconRect() const;
    QRect textRect() const;
    // The caption as drawn: whole, or shortened with an ellipsis when the
    // button is narrower than it (its whole text is then its tooltip).
    QString shownCaption() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    bool showsIcon() const;
    bool showsText() const;
    QRect contentRect() const;
    int captionWidth() const;
    QPointer<CommandTool> m_tool;
    int m_extent;
};

// A combo tool: its entries, its text and its chosen entry follow the tool;
// only a pick by the user raises the bar's combo event.
class BarCombo : public QComboBox {
    Q_OBJECT
public:
    explicit BarCombo(CommandTool *tool, QWidget *parent = nullptr);
    CommandTool *tool() const { return m_tool; }
    void sync();

private:
    QPointer<CommandTool> m_tool;
};

// The letter each main menu is opened by with Alt (and each item of a menu
// by, once it is open): for every caption, the place of its key in it, or -1
// when it has none. Keys match without regard to case. A caption with a
// place in `given` (0 or more) keeps that key. The others take, in order,
// their first letter no caption before them has taken; one whose letters
// are all taken has one freed for it when a caption holding one of them can
// move to a free letter of its own; one that still has none takes its first
// free digit.
QList<int> menuLetters(const QStringList &captions, const QList<int> &given = {});
// The caption as a menu shows it with its letter underlined at `position`
// (-1: none); every other "&" is shown as it is.
QString menuLetterCaption(const QString &caption, int position);
// `given` with the keys numbered captions take: a caption one of a series
// (a number standing as a word of its own, after the same words as another
// caption's number: "Rubrik 1 (H1)" … "Rubrik 6 (H6)", "knapp 1" … "knapp
// 15") is keyed by its number's last digit where no caption has that key
// yet; the one-digit numbers choose first, so "knapp 11" never takes the
// "1" of "knapp 1". A place already given stays.
QList<int> numberedCaptionKeys(const QStringList &captions, const QList<int> &given = {});
// Gives every item of a menu made in code its key, submenus too, as the
// bar's own menus get theirs: the actions' texts are taken as plain
// captions (an "&" in them is shown as it is), so call it once, when the
// menu is filled.
void giveMenuLetters(QMenu *menu);

// Draws a command bar in a main window: the menu bar, toolbars, the tabbed
// band (a toolbar holding tabs), pop-up and drop-down bands as menus, and the
// status band. It follows the model's signals; a change of bands or tools is
// drawn anew at the next turn of the event loop, or at once by the bar's refresh.
class CommandBarView : public QObject {
    Q_OBJECT
public:
    CommandBarView(CommandBar *bar, QMainWindow *window);
    ~CommandBarView() override;

    CommandBar *bar() const { return m_bar; }
    QMainWindow *window() const { return m_window; }

    // Draws every band again from the model now.
    void rebuild();
    // Brings the drawing up to date with the model: nothing when nothing changed,
    // only the changed bands when only toolbars' or pop-ups' tools changed.
    void update();
    // Writes where the user has put the toolbars (dock side, row, order) and
    // which ones are shown into the model, so that a saved layout keeps them.
    void captureLayout();

    QToolBar *toolBar(const QString &band) const;
    QMenu *menu(const QString &band) const;
    QTabWidget *tabWidget(const QString &band) const;
    QStatusBar *statusBar() const;
    // The one action that stands for the tool in menus.
    QAction *action(const CommandTool *tool) const;
    // The buttons and combos that show the tool on toolbars, tabs and the status band.
    QList<QWidget *> widgets(const CommandTool *tool) const;
    // Opens the menu bar's first menu, as F10 does.
    void openFirstMenu();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct BandSig {
        QString name;
        int kind = 0;
        QString caption;
        bool visible = true;
        int dock = 0, line = 0, offset = 0, tabPosition = 1;
        bool child = false;
        QList<const CommandTool *> tools;
        bool sameShape(const BandSig &o) const
        {
            return name == o.name && kind == o.kind && caption == o.caption && visible == o.visible &&
                   dock == o.dock && line == o.line && offset == o.offset && tabPosition == o.tabPosition &&
                   child == o.child;
        }
    };
    QList<BandSig> signature() const;
    void refillBand(CommandBand *band);
    void scheduleRebuild();
    void onToolChanged(CommandTool *tool);
    void syncAction(QAction *action, CommandTool *tool);
    QAction *makeAction(CommandTool *tool);
    QMenu *buildMenu(CommandBand *band);
    void fillMenu(QMenu *menu, CommandBand *band);
    void fillToolBar(QToolBar *tb, CommandBand *band, int extent);
    QToolBar *makeToolBar(CommandBand *band);
    void placeToolBars();
    void buildStatus(CommandBand *band);
    void applyBackground();
    CommandBand *menuBarBand() const;
    void assignMenuLetters();
    // The items of a pop-up band, as its menu is drawn: each the first letter
    // of its caption that no item above it has taken.
    void assignItemLetters(CommandBand *band);
    void showCustomizeDialog();
    void teardown();
    // Keeps an object the drawing no longer uses until no command runs.
    void discard(QObject *object);
    void emptyTrash();

    CommandBar *m_bar;
    QMainWindow *m_window;
    bool m_rebuilding = false;
    bool m_pending = false;
    bool m_capturing = false;
    QHash<const CommandTool *, QAction *> m_actions;
    QHash<const CommandTool *, QList<QPointer<QWidget>>> m_widgets;
    QHash<QString, QMenu *> m_menus;
    QHash<QString, QToolBar *> m_toolBars;
    QHash<QString, QTabWidget *> m_tabs;
    QList<QPointer<QWidget>> m_statusWidgets;
    QList<QPointer<QObject>> m_trash;
    QSet<QString> m_forcedHidden;   // toolbars hidden because they hold no tool
    QList<BandSig> m_drawn;         // what the drawing shows
    QSet<const CommandTool *> m_gone;   // tools deleted since: their address may come back
    QString m_drawnBackground;
    QHash<const CommandTool *, int> m_menuLetters;   // main menus: where their letter stands in the caption
    QHash<const CommandTool *, int> m_itemLetters;   // menu items, as their menu was last drawn
    QAction *m_menuKey = nullptr;                    // F10
};
