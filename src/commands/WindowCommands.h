#pragma once
#include <QList>
#include <QRect>
#include <QString>

class QMdiSubWindow;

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
// Sizes differ by at most one pixel and cover the area. Where such strips
// would be smaller than minimum, the windows go in a grid instead, in their
// order: row by row when tiling horizontally, column by column when tiling
// vertically, with as few windows in a row (column) as keep each at least
// minimum; a last row (column) that is not full is shared by its windows.
// Where no grid keeps minimum, the one that comes closest in proportion.
QList<QRect> tiles(int count, const QRect &area, Mode mode, const QSize &minimum = QSize());
// The places of count windows cascaded in area, back to front: each offset
// from the one before by offset across and down, all of one size, as large
// as the area allows with those offsets. The windows stay at least half the
// area wide and high; more than fit so down start a new round at the top, a
// step to the right of the last window, so that a part of every title bar
// stays in sight. Where the width has no room for a full step per window,
// the steps across shrink to what it has.
QList<QRect> cascade(int count, const QRect &area, int offset);
// The places of count minimised windows of the given size in rows from the
// bottom left corner of area.
QList<QRect> iconPlaces(int count, const QRect &area, const QSize &iconSize);
// The least a tiled window keeps: room for tileLines lines of its document's
// text (in its editor's font, frames and margins included) and tileWidth
// pixels across.
inline constexpr int tileLines = 5;
inline constexpr int tileWidth = 150;
QSize minimumTileSize(const QList<QMdiSubWindow *> &windows);
// Arranges the main window's document windows. The open windows are arranged
// above the row of icons of the minimised ones, which stay minimised where
// they are and in front; when the active window is minimised, the open window
// used last becomes the active one.
void arrange(Mode mode);
} // namespace WindowArrangement

// The companion programs, looked for under the installation folder.
QString spellCheckerProgram();
QString replaceInFilesProgram();

// The tools of the edit, search and window commands not registered elsewhere.
void registerWindowCommands();
