#pragma once
#include <QString>

// Where a folder and file picker opens when its caller points it nowhere
// else: the active document's folder, else the folder last chosen in a file
// dialog, else the installation folder. A folder that has gone since is
// passed over for the next one.
QString PickerStartFolder();
