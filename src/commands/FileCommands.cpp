// File commands of the command bar that open documents and switch between them.

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "commands/Dispatcher.h"
#include "core/base/AppState.h"
#include "core/base/Helpers.h"
#include "core/shell/MDIForm1.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "documents/RecentFiles.h"
#include "platform/CommandBar.h"
#include "platform/RichEdit.h"

namespace {

void rebuildStructureOfActive()
{
    if (Form1 *doc = ActiveDocument())
        MDIForm1::instance()->LoadTreeDocument(doc->Caption());
}

// A tool of the document band: its ID is the document's slot.
const CommandRegistration regDocList(QStringLiteral("docList"), [](CommandTool *tool) {
    const int slot = tool->id();
    const QList<Form1 *> &windows = DocWindows();
    if (slot <= 0 || slot >= windows.size() || !windows.at(slot))
        return;
    if (slot < DocStates().size() && DocStates().at(slot).Deleted)
        return;
    Form1 *doc = windows.at(slot);
    MDIForm1 *main = MDIForm1::instance();
    if (QMdiSubWindow *sub = doc->subWindow())
        main->mdiArea->setActiveSubWindow(sub);
    if (doc->Text1)
        doc->Text1->setFocus();
    else
        doc->setFocus();
    QCoreApplication::processEvents();
    rebuildStructureOfActive();
});

// A recent file: its caption is the file's full path. The list itself stays as it is.
const CommandRegistration regRecentFile(QStringLiteral("MRUFile"), [](CommandTool *tool) {
    const QString path = tool->caption();
    if (path.isEmpty())
        return;
    QString copy = path;
    state().OpeningFileName = GetPathPart(copy, 3);
    OpenDocument(path);
    QCoreApplication::processEvents();
    MDIForm1::instance()->LoadTreeDocument(path);
});

const CommandRegistration regSaveProject(QStringLiteral("SaveProject"), [](CommandTool *) { SaveProjectFile(); });

} // namespace
