// File commands of the command bar that open documents and switch between them.

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "commands/BarCommands.h"
#include "commands/Dispatcher.h"
#include "core/base/AppState.h"
#include "core/base/Helpers.h"
#include "core/shell/Shell.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/CommandBar.h"
#include "platform/RichEdit.h"
#include "sidepanel/SidePanel.h"
#include "sitetools/Projects.h"

namespace {

void rebuildStructureOfActive()
{
    if (Form1 *doc = ActiveDocument())
        LoadTreeDocument(doc->Caption());
}

} // namespace

void registerFileCommands()
{
    // A tool of the document band: its ID is the document's slot.
    Dispatcher::registerCommand(QStringLiteral("docList"), [](CommandTool *tool) {
        const int slot = tool->id();
        const QList<Form1 *> &windows = DocWindows();
        if (slot <= 0 || slot >= windows.size() || !windows.at(slot))
            return;
        if (slot < DocStates().size() && DocStates().at(slot).Deleted)
            return;
        Form1 *doc = windows.at(slot);
        if (QMdiSubWindow *sub = doc->subWindow())
            if (QMdiArea *area = documentArea())
                area->setActiveSubWindow(sub);
        if (doc->Text1)
            doc->Text1->setFocus();
        else
            doc->setFocus();
        QCoreApplication::processEvents();
        rebuildStructureOfActive();
    });
    // A recent file: its caption is the file's full path. The list itself stays as it is.
    Dispatcher::registerCommand(QStringLiteral("MRUFile"), [](CommandTool *tool) {
        const QString path = tool->caption();
        if (path.isEmpty())
            return;
        state().OpeningFileName = fileNamePart(path);
        OpenDocument(path);
        QCoreApplication::processEvents();
        LoadTreeDocument(path);
    });
    Dispatcher::registerCommand(QStringLiteral("SaveProject"), [](CommandTool *) { SaveProjectFile(); });
}
