/*
 * Keeps one process-wide table of optional callbacks, with one slot for each cross-dialog action.
 * Each setter replaces its slot, and each caller runs that slot when one is set. With no hook
 * installed, a caller does nothing, returns nullopt or returns false, so a window may call before
 * a dialog has installed its hook.
 */
#include "media/PictureSeams.h"

namespace PictureSeams {

namespace {

struct Hooks {
    AskAddress ask;
    ShowMapEditor map;
    WriteCell table;
    WriteCell wizard;
    ShowOverview overview;
    InsertPictureLink pictureLink;
    ShowWindow codeWizard;
};

Hooks &hooks()
{
    // A function-local static, built on first use, so a hook installed during start-up
    // registration finds the table already there.
    static Hooks h;
    return h;
}

} // namespace

void setAskPictureButtonAddress(AskAddress hook)
{
    hooks().ask = std::move(hook);
}

std::optional<QString> askPictureButtonAddress(QWidget *owner)
{
    // With no hook, the answer is nullopt, the same answer the link dialog gives when the user
    // closes it.
    if (hooks().ask)
        return hooks().ask(owner);
    return std::nullopt;
}

void setShowMapEditor(ShowMapEditor hook)
{
    hooks().map = std::move(hook);
}

void showMapEditor(const QString &picturePath, bool fromAlbum)
{
    if (hooks().map)
        hooks().map(picturePath, fromAlbum);
}

void setTableCellWriter(WriteCell hook)
{
    hooks().table = std::move(hook);
}

void setCodeWizardCellWriter(WriteCell hook)
{
    hooks().wizard = std::move(hook);
}

bool writeTableCell(const QString &text)
{
    // True means only that a writer was called, because the writer itself reports no outcome.
    if (!hooks().table)
        return false;
    hooks().table(text);
    return true;
}

bool writeCodeWizardCell(const QString &text)
{
    if (!hooks().wizard)
        return false;
    hooks().wizard(text);
    return true;
}

void setShowPictureOverview(ShowOverview hook)
{
    hooks().overview = std::move(hook);
}

void showPictureOverview(const QString &documentPath)
{
    if (hooks().overview)
        hooks().overview(documentPath);
}

void setInsertPictureLink(InsertPictureLink hook)
{
    hooks().pictureLink = std::move(hook);
}

void insertPictureLink(const QString &folder, const QString &fileName)
{
    if (hooks().pictureLink)
        hooks().pictureLink(folder, fileName);
}

void setShowCodeWizard(ShowWindow hook)
{
    hooks().codeWizard = std::move(hook);
}

void showCodeWizard()
{
    if (hooks().codeWizard)
        hooks().codeWizard();
}

void reset()
{
    // Every slot is emptied at once, so every caller afterwards falls back to its no-hook answer.
    hooks() = Hooks{};
}

} // namespace PictureSeams
