#pragma once
#include <QList>
#include <QRect>
#include <QString>

// Edit commands on the active document as a whole, the companions for spell
// checking and for search and replace in files, the file manager, and the
// arrangement of the document windows.

// Undo in the active document (tools "Ångra/gör om" and "ÅngraGörOm").
void DoUndo();
// Selects the whole text of the active document.
void SelectAllText();
// The spell-check companion on a copy of the active document.
void RunSpellChecker();
// The search-and-replace-in-files companion.
void StartReplaceInFiles();
// The desktop's file manager on the working folder.
void OpenFileManager();

namespace WindowArrangement {
enum class Mode { Cascade = 0, TileHorizontally = 1, TileVertically = 2, ArrangeIcons = 3 };
// The places of count windows tiled in area: horizontally one above the
// other, each the full width; vertically side by side, each the full height.
// Sizes differ by at most one pixel and cover the area.
QList<QRect> tiles(int count, const QRect &area, Mode mode);
// The places of count windows cascaded in area, back to front: each offset
// from the one before by offset across and down, all of one size, as large
// as the area allows with those offsets. The windows stay at least half the
// area wide and high; more than fit so start again at the top left corner.
QList<QRect> cascade(int count, const QRect &area, int offset);
// The places of count minimised windows of the given size in rows from the
// bottom left corner of area.
QList<QRect> iconPlaces(int count, const QRect &area, const QSize &iconSize);
// Arranges the main window's document windows.
void arrange(Mode mode);
} // namespace WindowArrangement

// The companion programs, looked for under the installation folder.
QString spellCheckerProgram();
QString replaceInFilesProgram();

// The tools of the edit, search and window commands not registered elsewhere.
void registerWindowCommands();
