/*
 * Tries candidates in order and returns the first one that QFileInfo::isDir accepts: the folder of
 * the active document's Caption when the document has been saved, then lastChosenFolder() when it
 * is not empty, then AppPaths::appPath(), which is returned unchecked.
 */
#include "documents/PickerStart.h"

#include <QFileInfo>

#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/AppPaths.h"
#include "platform/ChosenFolder.h"

QString PickerStartFolder()
{
    if (const Form1 *document = ActiveDocument(); document && !document->isNeverSaved()) {
        const QString folder = QFileInfo(document->Caption()).absolutePath();
        if (QFileInfo(folder).isDir())
            return folder;
    }
    const QString last = lastChosenFolder();
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    return AppPaths::appPath();
}
