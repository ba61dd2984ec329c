/*
 * Builds the HTML that the sound dialog and the embedded-sound dialog insert, plus the combo-box
 * lists and the mappings from each list's shown text to the tag's value. File names reach SRC and
 * DYNSRC through source, which applies fileAddress and then quotedValue. embedTag writes all eight
 * fields of an Embed in a fixed attribute order and maps only autostart, loop, volume and hidden
 * through the value functions.
 */
#include "media/SoundTags.h"

#include "commands/AttributeValues.h"
#include "core/base/Helpers.h"

namespace SoundTags {

namespace {

// The file's name as the address a browser loads it by.
QString source(const QString &name)
{
    return quotedValue(fileAddress(name));
}

// Inclusive at both ends: 0 to 9 gives ten items, and a from greater than to gives none.
QStringList numbers(int from, int to)
{
    QStringList list;
    for (int i = from; i <= to; ++i)
        list << QString::number(i);
    return list;
}

} // namespace

bool isFilm(const QString &name)
{
    // A suffix test that ignores letter case: "clip.AVI" is a film, "klipp.avi.wav" is not.
    return name.endsWith(QLatin1String(".avi"), Qt::CaseInsensitive);
}

QString ljudboxTag(const QString &name, Play play)
{
    // For a film the play choice is ignored; the clip is set to start on mouse-over and when the
    // file opens.
    if (isFilm(name))
        return QStringLiteral("<IMG SRC=") + quotedValue(QStringLiteral("orbelune.gif")) + QStringLiteral(" DYNSRC=")
               + source(name) + QStringLiteral(" START=MOUSEOVER,FILEOPEN><BR>");
    // Always adds an endless loop, while Once writes no LOOP at all.
    return QStringLiteral("<BGSOUND SRC=") + source(name)
           + (play == Play::Always ? QStringLiteral(" LOOP=INFINITE>") : QStringLiteral(">"));
}

const QList<PlayerLook> &playerLooks()
{
    // Built on the first call and shared after that; widths and heights are text because they go
    // straight into quotedValue.
    static const QList<PlayerLook> looks{
        {QStringLiteral("Komplett kontrollpanel"), QStringLiteral("console"), QStringLiteral("140"), QStringLiteral("60")},
        {QStringLiteral("Liten kontrollpanel"), QStringLiteral("smallconsole"), QStringLiteral("140"), QStringLiteral("15")},
        {QStringLiteral("Endast startknapp"), QStringLiteral("playbutton"), QStringLiteral("37"), QStringLiteral("22")},
        {QStringLiteral("Endast pauseknapp"), QStringLiteral("pausebutton"), QStringLiteral("37"), QStringLiteral("22")},
        {QStringLiteral("Endast stoppknapp"), QStringLiteral("stopbutton"), QStringLiteral("37"), QStringLiteral("22")},
        {QStringLiteral("Endast volymreglage"), QStringLiteral("volumelever"), QStringLiteral("74"), QStringLiteral("20")},
    };
    return looks;
}

QStringList yesNoItems()
{
    return {QStringLiteral("nej"), QStringLiteral("ja")};
}

QStringList loopItems()
{
    // Twelve items: "nej", "ja", then "0" through "9".
    return yesNoItems() + numbers(0, 9);
}

QStringList volumeItems()
{
    // 101 items, from "0" through "100".
    return numbers(0, 100);
}

QString yesNoValue(const QString &shown)
{
    // Only exactly "ja" gives "true"; any other text, the empty text included, gives "false".
    return shown == QLatin1String("ja") ? QStringLiteral("true") : QStringLiteral("false");
}

QString loopValue(const QString &shown)
{
    if (shown == QLatin1String("ja"))
        return QStringLiteral("true");
    if (shown == QLatin1String("nej"))
        return QStringLiteral("false");
    // A loop count passes through unchanged: "3" stays "3".
    return shown;
}

QString volumeValue(const QString &shown)
{
    return shown;
}

QString embedTag(const Embed &e)
{
    // The NOEMBED text shows only the file's name part, not the address written in SRC.
    return QStringLiteral("<EMBED SRC=") + source(e.name) + QStringLiteral(" WIDTH=") + quotedValue(e.width)
           + QStringLiteral(" HEIGHT=") + quotedValue(e.height) + QStringLiteral(" AUTOSTART=")
           + quotedValue(yesNoValue(e.autostart)) + QStringLiteral(" LOOP=") + quotedValue(loopValue(e.loop))
           + QStringLiteral(" VOLUME=") + quotedValue(volumeValue(e.volume)) + QStringLiteral(" CONTROLS=")
           + quotedValue(e.controls) + QStringLiteral(" HIDDEN=") + quotedValue(yesNoValue(e.hidden))
           + QStringLiteral("><NOEMBED>Inbäddat objekt ") + fileNamePart(e.name) + QStringLiteral(" stöds ej!</NOEMBED>");
}

} // namespace SoundTags
