#pragma once

// Qt's own windows (font, folder, print and file dialogs, stock buttons)
// speak Swedish through Qt's Swedish catalogue, which the system ships
// among Qt's translations. Installs it on the running application; false
// when no catalogue could be loaded (the windows then stay in English).
bool installSwedishQtCatalogue();
