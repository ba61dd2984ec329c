#pragma once
#include <QDockWidget>
#include <QIcon>
#include <QList>
#include <QString>
#include <functional>

class FilePage;
class Form1;
class LinkStructurePage;
class QAbstractButton;
class QMainWindow;
class QStackedWidget;
class QToolButton;
class QTreeWidget;

// The side panel ("DragPlatta"): a strip along the right edge of the main
// window holding seven pages as one stack, so exactly one page is shown
// while the panel is. The pages by number:
//   0 files by type, 1 code library, 2 search and mark, 3 picture markers,
//   4 text jump, 5 scripts, 6 link structure.
// Pages 0 and 6 are built here. A page built elsewhere takes its slot with
// setPageWidget(); until then its slot shows the page's title.
class SidePanel : public QDockWidget {
    Q_OBJECT
public:
    enum Page { Files = 0, CodeLibrary = 1, SearchMark = 2, PictureMarkers = 3, TextJump = 4, Scripts = 5, LinkStructure = 6 };
    static constexpr int PageCount = 7;
    // LoadDropbox's number for hiding the panel.
    static constexpr int HidePanel = 27;

    explicit SidePanel(QMainWindow *mainWindow);

    QStackedWidget *DragPlatta = nullptr;   // the page stack
    QList<QWidget *> Dropbox;               // the seven page slots, by number
    FilePage *filePage = nullptr;
    LinkStructurePage *linkPage = nullptr;
    // The link page's lock button and its two pictures.
    QToolButton *Command24 = nullptr;
    QIcon picUnlocked, picLocked;

    // Shows page 0..6 (hiding the others) and remembers that the panel is
    // open; HidePanel hides the panel and remembers that. Any other number
    // changes nothing.
    void LoadDropbox(int page);

    // A page built elsewhere takes slot page (1..5, or 0 and 6 to replace
    // those built here): the panel owns the widget from then on. load is
    // what the page's tool runs after showing it (and, for the text-jump
    // page, what a document's activation runs while that page is shown).
    void setPageWidget(int page, QWidget *widget, std::function<void()> load = {});
    // The widget in a slot (the title placeholder until a page is set).
    QWidget *pageWidget(int page) const;
    // Runs the load of a page set with setPageWidget; nothing without one.
    void runPageLoad(int page);
    // The title a slot shows until its page is built, and the panel's title
    // while the page is shown.
    static QString pageTitle(int page);

    // Puts the focus on the first control of the page shown (in the order
    // Tab goes through it); false when the panel is hidden or the page has
    // no control that takes the focus.
    bool focusShownPage();

    // The page shown, or -1 while the panel is hidden.
    int shownPage() const;
    bool isPageShown(int page) const;

    // The link-structure page.
    void TreeInit();
    void LoadTreeDocument(const QString &path);
    void CheckWhatToLoad();

private:
    QList<std::function<void()>> m_load;
};

// The main window's side panel; nullptr while there is no main window.
SidePanel *sidePanel();
// Made by the main window; it registers its panel here and forgets it when it goes.
void setSidePanel(SidePanel *panel);

// Shows or hides the panel as it stands (the page shown stays).
void showSidePanel(bool show);
// The panel with its link-structure page, as a document opening shows it;
// nothing is remembered.
void showDragMenuPage();

// The panel's services to the rest of the program; each does nothing
// without a main window.
void LoadDropbox(int page);
// Lays the shown page out again after the command bar changed the panel's
// room: its main list or tree reaches the panel's bottom edge.
void ArrangeSidePanels();
// "+": every node expanded and the caption "-"; "-": every node collapsed and
// the caption "+"; any other caption: nothing.
void ChkTreeAction(QTreeWidget *tree, QAbstractButton *button);
void FillFileTypeTree();
void LoadTreeDocument(const QString &path);
void SidePanelTreeInit();
// What the documents tell the panel's pages: a window activated, a file read
// into its window, a window closed.
void SidePanelDocumentActivated(Form1 *doc);
void SidePanelDocumentOpened(Form1 *doc);
void SidePanelDocumentClosed(Form1 *doc);
// The key that moves between the panel and the document: from the panel to
// the active document's text, from anywhere else to the page shown (to the
// document while the panel is hidden). False when there is nowhere to go.
bool SwitchPanelFocus();
// The file page's folder (without a trailing "/"), and the file clicked
// there: its name as shown (lower case) and its full path; empty when none.
QString FilePageFolder();
QString FilePageFilePath();
// Moves the file page to a folder (the settings' "DragDir" at start).
void SetFilePageFolder(const QString &folder);

// The side-panel tools of the command bar ("25", "3", "77", "21", "89", "76", "93", "98").
void registerSidePanelCommands();
