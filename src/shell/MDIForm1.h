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
class QMenu;

// The main window: the frame that holds the document windows, the command
// bar and the side panel (sidepanel/SidePanel.h). One instance for the
// program's life, made on first use; the start-up runs its MDIForm_Load, and
// the program's end destroys it. The rooms below reach its parts through
// core/base/MainWindow.h, which it fills when it is made.
class MDIForm1 : public QMainWindow, public DefaultInstance<MDIForm1, NoLoadStep> {
    Q_OBJECT
    friend class DefaultInstance<MDIForm1, NoLoadStep>;

public:
    QMdiArea *mdiArea = nullptr;
    CommandBar *barMain = nullptr;
    QIcon EditedYes, EditedNo;          // edited indicator pictures

    // Start-up and shut-down.
    void MDIForm_Load();
    void SaveSettingsOnExit();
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
    // Draws barMain in this window (made by InitializeBar).
    CommandBarView *barView = nullptr;
    // The menu of the bars and the side panel that a right click on the
    // command bar opens: each entry with a key of its own.
    QMenu *createPopupMenu() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    MDIForm1();
    ~MDIForm1() override;
    void buildFrame();
};

// Answers what the rooms below ask of the main window: to be made
// (core/base/MainWindow.h), to close (commands/CommandHooks.h).
void registerMainWindow();
