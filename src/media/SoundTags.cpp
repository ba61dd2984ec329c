#include "media/SoundTags.h"

namespace SoundTags {

namespace {

const QString Q = QStringLiteral("\"");

QString quoted(const QString &value)
{
    return Q + value + Q;
}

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
    return name.endsWith(QLatin1String(".avi"), Qt::CaseInsensitive);
}

QString ljudboxTag(const QString &name, Play play)
{
    if (isFilm(name))
        return QStringLiteral("<IMG SRC=") + quoted(QStringLiteral("orbelune.gif")) + QStringLiteral(" DYNSRC=")
               + quoted(name) + QStringLiteral(" START=MOUSEOVER,FILEOPEN><BR>");
    return QStringLiteral("<BGSOUND SRC=") + quoted(name)
           + (play == Play::Always ? QStringLiteral(" LOOP=INFINITE>") : QStringLiteral(">"));
}

const QList<PlayerLook> &playerLooks()
{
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
    return yesNoItems() + numbers(0, 9);
}

QStringList volumeItems()
{
    return numbers(0, 100);
}

QString yesNoValue(const QString &shown)
{
    return shown == QLatin1String("ja") ? QStringLiteral("true") : QStringLiteral("false");
}

QString loopValue(const QString &shown)
{
    if (shown == QLatin1String("ja"))
        return QStringLiteral("true");
    if (shown == QLatin1String("nej"))
        return QStringLiteral("false");
    return shown;
}

QString volumeValue(const QString &shown)
{
    return shown;
}

QString embedTag(const Embed &e)
{
    return QStringLiteral("<EMBED SRC=") + quoted(e.name) + QStringLiteral(" WIDTH=") + quoted(e.width)
           + QStringLiteral(" HEIGHT=") + quoted(e.height) + QStringLiteral(" AUTOSTART=") + quoted(yesNoValue(e.autostart))
           + QStringLiteral(" LOOP=") + quoted(loopValue(e.loop)) + QStringLiteral(" VOLUME=") + quoted(volumeValue(e.volume))
           + QStringLiteral(" CONTROLS=") + quoted(e.controls) + QStringLiteral(" HIDDEN=") + quoted(yesNoValue(e.hidden))
           + QStringLiteral("><NOEMBED>Inbäddat objekt ") + e.name + QStringLiteral(" stöds ej!</NOEMBED>");
}

} // namespace SoundTags
