#pragma once
#include <QString>

#include "platform/CommandBar.h"

// The main window's command bar as it is kept between runs, in
// sys/orbmeny.tb: the user's arrangement, captions, tooltips and icons.
namespace BarLayout {

// "sys/orbmeny.tb" under the installation folder.
QString path();
// What only a running program shows and the file never holds: the recent
// files, the document tools and the status texts of the moment.
CommandBar::RunTimeParts runTimeParts();
// Writes the main bar's layout without its run-time parts; the bar itself is
// not changed. Nothing is written after a reset of the settings (the restart
// takes the delivered layout) nor over a stored layout that could neither be
// read nor kept aside; that is no failure. False, with the reason, when the
// file could not be written.
bool save(QString *why = nullptr);
// Set by the start-up: the stored layout could neither be read nor kept
// aside, so no save may write over it.
void leaveStoredLayout(bool leave);
bool leavesStoredLayout();

} // namespace BarLayout
