#pragma once
#include <QIcon>
#include <QList>
#include <QMainWindow>

class CommandBar;
class CommandBand;
class CommandTool;
class CommandBarView;
class QMdiArea;

// The main window: the frame that holds the document windows, the command
// bar and the side panel (sidepanel/SidePanel.h). One instance for the
// program's life. Other subsystems reach its parts through core/shell/Shell.h.
class MDIForm1 : public QMainWindow {
    Q_OBJECT
public:
    // The default instance, made on first use.
    static MDIForm1 *instance();
    // The instance if it exists, else nullptr (it never makes one).
    static MDIForm1 *existing();
    // Forgets the instance (tests; the window itself is deleted).
    static void destroyInstance();

    QMdiArea *mdiArea = nullptr;
    CommandBar *barMain = nullptr;
    QIcon EditedYes, EditedNo;          // edited indicator pictures

    // Start-up and shut-down.
    void MDIForm_Load();
    void SaveSettingsOnExit();
    void MDIForm_Resize();
    // Saves the settings and ends the program (the close has been accepted).
    void MDIForm_Unload();
    // Window placement is stored in twips.
    static constexpr int TwipsPerPixel = 15;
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

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    MDIForm1();
    ~MDIForm1() override;
    void buildFrame();
};
