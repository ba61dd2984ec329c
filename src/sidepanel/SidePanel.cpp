#include "SidePanel.h"

#include <QMainWindow>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QPointer<SidePanel> g_panel;

// The pages by number: the drag-and-drop menu is the last, the link structure the fifth.
constexpr int PageCount = 7;
constexpr int LinkStructurePage = 4;
constexpr int DragMenuPage = 6;
}

SidePanel::SidePanel(QMainWindow *mainWindow) : QDockWidget(QStringLiteral("Sidopanel"), mainWindow)
{
    setObjectName(QStringLiteral("DragPlatta"));
    DragPlatta = new QWidget(this);
    auto *lay = new QVBoxLayout(DragPlatta);
    lay->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < PageCount; ++i) {
        auto *page = new QWidget(DragPlatta);
        page->setObjectName(QStringLiteral("Dropbox%1").arg(i));
        page->hide();
        lay->addWidget(page);
        Dropbox.append(page);
    }
    Command24 = new QToolButton(DragPlatta);
    Command24->hide();
    setWidget(DragPlatta);
    mainWindow->addDockWidget(Qt::LeftDockWidgetArea, this);
    hide();
}

bool SidePanel::isPageShown(int index) const
{
    return index >= 0 && index < Dropbox.size() && Dropbox.at(index) && Dropbox.at(index)->isVisible();
}

// The pages' own work comes later; until then the frame's calls find an empty panel.
void SidePanel::TreeInit() {}
void SidePanel::CheckWhatToLoad() {}
void SidePanel::LoadTreeDocument(const QString &) {}

SidePanel *sidePanel()
{
    return g_panel;
}

void setSidePanel(SidePanel *panel)
{
    g_panel = panel;
}

void showSidePanel(bool show)
{
    if (SidePanel *p = sidePanel())
        p->setVisible(show);
}

void showDragMenuPage()
{
    SidePanel *p = sidePanel();
    if (!p)
        return;
    p->setVisible(true);
    if (p->Dropbox.size() > DragMenuPage && p->Dropbox.at(DragMenuPage))
        p->Dropbox.at(DragMenuPage)->setVisible(true);
    ArrangeSidePanels();
}

void ArrangeSidePanels() {}
void FillFileTypeTree() {}

void LoadTreeDocument(const QString &path)
{
    if (SidePanel *p = sidePanel())
        p->LoadTreeDocument(path);
}

void SidePanelTreeInit()
{
    if (SidePanel *p = sidePanel())
        p->TreeInit();
}

void SidePanelDocumentActivated()
{
    if (SidePanel *p = sidePanel())
        if (p->isPageShown(LinkStructurePage))
            p->CheckWhatToLoad();
}
