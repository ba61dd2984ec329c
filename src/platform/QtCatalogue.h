#pragma once

// Swedish is the program's locale whatever the machine's: dates, numbers and
// the names of file types (and Qt's own windows) follow it. Called once at
// start, before the first window.
void useSwedishLocale();

// Qt's own windows (font, folder, print and file dialogs, stock buttons)
// speak Swedish through Qt's Swedish catalogue, which the system ships
// among Qt's translations, and the program's own additions to it. Installs
// both on the running application; false when no catalogue could be loaded
// (the windows then keep only the program's additions).
bool installSwedishQtCatalogue();
