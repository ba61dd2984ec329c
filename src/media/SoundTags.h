#pragma once
#include <QString>
#include <QStringList>

// What the sound and film dialogs write, as pure functions of their choices.
// File names keep the letter case they have on disk, as the picture tags do,
// and go into SRC and DYNSRC as addresses (fileAddress); every value is
// written by quotedValue.
namespace SoundTags {

// A film is told by its file's suffix (".avi", any letter case); a sound
// whose name merely holds ".avi" further in ("klipp.avi.wav") stays a sound.
bool isFilm(const QString &name);

// The sound dialog: a background sound played once or all the time, or for a
// film the picture with the clip as DYNSRC.
enum class Play { Once, Always };
QString ljudboxTag(const QString &name, Play play);

// The embedded player's looks, in the order of the dialog's options.
struct PlayerLook {
    QString caption;
    QString controls;   // the CONTROLS value
    QString width;
    QString height;
};
const QList<PlayerLook> &playerLooks();

// The combo boxes' lists.
QStringList yesNoItems();      // "nej", "ja"
QStringList loopItems();       // "nej", "ja", "0" .. "9"
QStringList volumeItems();     // "0" .. "100"

// What a combo box's text becomes in the tag.
QString yesNoValue(const QString &shown);    // "true" for "ja", else "false"
QString loopValue(const QString &shown);     // "true"/"false" for "ja"/"nej", else the text
QString volumeValue(const QString &shown);   // the text as it stands

struct Embed {
    QString name;        // as the page names it: as listed, or the way to the file; the text shows its own name
    QString width;
    QString height;
    QString autostart;   // the combo boxes' texts
    QString loop;
    QString volume;
    QString controls;
    QString hidden;
};
QString embedTag(const Embed &embed);

} // namespace SoundTags
