#pragma once
#include <QIcon>
#include <QList>
#include <QMainWindow>

#include "platform/DefaultInstance.h"

class CommandBar;
class CommandBand;
class CommandTool;
class CommandBarView;
class QMdiArea;
class QDockWidget;
class QToolButton;

// The main window: the frame that holds the document windows, the command
// bar and the side panel. One instance for the program's life, made on first
// use; the start-up runs its MDIForm_Load, and the program's end destroys it.
class MDIForm1 : public QMainWindow, public DefaultInstance<MDIForm1, NoLoadStep> {
    Q_OBJECT
    friend class DefaultInstance<MDIForm1, NoLoadStep>;

public:
    QMdiArea *mdiArea = nullptr;
    CommandBar *barMain = nullptr;
    QDockWidget *sidePanelDock = nullptr;
    QWidget *DragPlatta = nullptr;      // holder of the side panel
    QList<QWidget *> Dropbox;           // the side panel's seven pages
    QToolButton *Command24 = nullptr;   // lock button of the link-structure page
    QIcon EditedYes, EditedNo;          // edited indicator pictures
    QIcon picUnlocked, picLocked;

    // Start-up and shut-down.
    void MDIForm_Load();
    void SaveSettingsOnExit();
    void MDIForm_Resize();
    // Saves the settings and ends the program (the close has been accepted).
    void MDIForm_Unload();
    // Window placement is stored in twips.
    static constexpr int TwipsPerPixel = 15;
    // A stored placement as it is used: unchanged when the screens show all of
    // it, else fitted onto the screen that shows most of it.
    static QRect PlaceOnScreen(const QRect &wanted);
    // Command-bar set-up and band events.
    void InitializeBar();
    void barMain_BandOpen(CommandBand *band);
    void barMain_BandClose(CommandBand *band);
    void barMain_BandMove(CommandBand *band);
    void barMain_BandResize(CommandBand *band);
    void barMain_PreCustomizeMenu();
    // The command dispatcher.
    void barMain_Click(CommandTool *tool);
    void barMain_ComboSelChange(CommandTool *tool);
    // The what-is-this help: help for the selected word, or the mode in which
    // the next click on a tool shows that tool's help.
    void StartBallongHelp();
    // Draws barMain in this window (made by InitializeBar).
    CommandBarView *barView = nullptr;
    // The stored layout could not be read nor kept aside: the exit leaves it as it is.
    bool KeepStoredLayout = false;
    // Side panel.
    void TreeInit();
    void CheckWhatToLoad();
    void LoadTreeDocument(const QString &path);

    // The side panel is shown.
    void showSidePanel(bool show);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    MDIForm1();
    ~MDIForm1() override;
    void buildFrame();
};
