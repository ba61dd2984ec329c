#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

class CommandTool;

// The fifteen own buttons of the tab "Egna knappar": each inserts a text the
// user stored for it (konfigdata/EgetN.dat); its settings tool InstEgetN
// opens EgenTextMassa for caption, tooltip, icon and text.

namespace OwnButtons {

constexpr int Count = 15;
// The most characters the button's text holds (a line break counts as one).
constexpr int MaxText = 29000;

// The delivered tooltip of an own button, without its number.
QString deliveredToolTip();
// "konfigdata/<name>.dat" under the installation folder.
QString dataFile(const QString &toolName);
// What the tooltip becomes at OK: as typed when it already carries
// "(Knapp nr: ", else with " (Knapp nr: N)" added.
QString storedToolTip(const QString &typed, const QString &number);
// The tooltip as the dialog shows it: the part before " (Knapp nr: ".
QString shownToolTip(const QString &stored);
// The data file's text as the box shows it: one line break per "\n", and
// the one line break that OK adds at the end taken off again.
QString textForBox(const QString &fileText);
// The box's text as the data file holds it: CR LF breaks and one final CR LF,
// Windows-1252 (UTF-8 when a character does not fit).
QByteArray fileBytes(const QString &boxText);
// The text stored in a button's data file, line breaks as in the file, read
// and judged by the one reader the click and the button's dialog share: a
// damaged file (binary data, UTF-16, not a file) gives nothing, never a text
// to insert or show, and *why says what is wrong, to follow "Filen <path> ".
// An empty file is no damage.
std::optional<QString> storedText(const QString &path, QString *why);
// The caption the reset button gives: the title's part after "knapp "
// (case ignored), or the empty text.
QString resetCaption(const QString &title);
// The own button tool of a name: on the tab "Egna knappar" (position 11 of
// "Flik-meny"), else wherever the bar has it; nullptr without a bar.
CommandTool *findButton(const QString &toolName);
// Where a picture file is kept in the layout: relative to the installation
// folder when it lies inside it.
QString pictureName(const QString &path);
// The icon a button keeps, by name as the layout holds it: a picture in the
// installation's ikoner folder as it is; any other is copied into ikoner
// first, so that the button keeps its icon when the picked file goes. The
// copy takes the file's own name when that is free, else a number is added;
// a file there with the same bytes is used again. Nothing when the copy
// could not be made, with the reason in *why.
std::optional<QString> keptIconName(const QString &name, QString *why = nullptr);

} // namespace OwnButtons

// Inserts the own button's text at the caret of the active document.
void InsertEgetText(const QString &toolName);
// The open dialog for text files; the empty text when nothing was chosen.
QString ShowOpenTextDialog(const QString &title);
// Inserts konfigdata/eknappN.dat (no tool is bound to it).
void InsertEgenKnapp(int n);

// Eget1..15 and the help on the menu system (the settings tools InstEget1..15
// belong to their dialog, EgenTextMassa).
void registerOwnButtonCommands();
