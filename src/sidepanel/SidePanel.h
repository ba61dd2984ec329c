#pragma once
#include <QDockWidget>
#include <QIcon>
#include <QList>
#include <QString>

class QMainWindow;
class QToolButton;

// The side panel: a dock of the main window ("DragPlatta") holding the seven
// pages (the drag-and-drop menu, the link structure, ...). Made hidden with the
// main window; the pages come with their own work.
class SidePanel : public QDockWidget {
    Q_OBJECT
public:
    explicit SidePanel(QMainWindow *mainWindow);

    QWidget *DragPlatta = nullptr;      // holder of the pages
    QList<QWidget *> Dropbox;           // the seven pages
    QToolButton *Command24 = nullptr;   // lock button of the link-structure page
    QIcon picUnlocked, picLocked;

    // The link-structure tree: emptied, filled for the active document when
    // its page is shown, and for a document just opened.
    void TreeInit();
    void CheckWhatToLoad();
    void LoadTreeDocument(const QString &path);

    // True when page number index (0..6) is shown.
    bool isPageShown(int index) const;
};

// The main window's side panel; nullptr while there is no main window.
SidePanel *sidePanel();
// Made by the main window; it registers its panel here and forgets it when it goes.
void setSidePanel(SidePanel *panel);

// Shows or hides the side panel; the drag-and-drop page too when asked.
void showSidePanel(bool show);
void showDragMenuPage();

// The side panel's services used by the frame and the documents; nothing
// without a main window.
void ArrangeSidePanels();
void FillFileTypeTree();
void LoadTreeDocument(const QString &path);
void SidePanelTreeInit();
void SidePanelDocumentActivated();
