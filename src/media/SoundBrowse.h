#pragma once
#include <QString>

class FolderBrowser;
class QHBoxLayout;
class QPushButton;
class QToolButton;
class QWidget;

// What the sound dialog and the embedded-sound dialog share: the drive,
// folder and file lists, the favourite-folder button, the loudspeaker button
// and the caption that tells the size of the file clicked.
namespace SoundBrowse {

// The lists under "Enhet:", "Kataloger:" and "Filer:", on the working folder
// (the current folder while none is known).
FolderBrowser *makeBrowser(QWidget *parent);
QToolButton *makeFavouriteButton(QWidget *parent);
QToolButton *makeListenButton(QWidget *parent);
// The lists with the two buttons stacked at their right.
QHBoxLayout *browserRow(FolderBrowser *browser, QToolButton *favourite, QToolButton *listen);
// The dialog's two closing buttons ("Infoga" and its closing one) at the right.
QHBoxLayout *closingRow(QPushButton *insert, QPushButton *close);

// The caption after a click on a file: its size in kilobytes.
QString sizeCaption(const FolderBrowser *browser);

// The loudspeaker: the selected file played, or "Fil saknas" with none selected.
void listen(const FolderBrowser *browser);

// "Vald enhet ej tillgänglig..." whenever the user picks a location or
// folder in the browser's lists that cannot be read.
void reportUnavailable(FolderBrowser *browser);

} // namespace SoundBrowse
