#pragma once
#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>

#include "TestEnv.h"

// One page written by hand, as people write pages: attributes in any order,
// quoted either way or not at all, colour names, a script that writes tags,
// an inline style, a commented-out part, a SRCSET, a form, a META refresh,
// a poster, a drive path, and folders with and without an index page. Beside
// it, what a browser requests for it, written out by hand, so that every
// tool that follows or counts the page's addresses is compared with the
// browser and not with another tool.
namespace HandWrittenPage {

inline QString text()
{
    return QStringLiteral(
        "<!DOCTYPE html>\n"
        "<html>\n"
        "<head>\n"
        "<title>Min sida</title>\n"
        "<meta content=\"5; URL='ny.htm'\" http-equiv=Refresh>\n"
        "<style type=\"text/css\">\n"
        "@import \"bas.css\";\n"
        "body { background: url(monster.png) }\n"
        "</style>\n"
        "<script type=\"text/javascript\">\n"
        "document.write('<img src=\"skript.gif\">');\n"
        "var s = \"<a href='skript.htm'>\";\n"
        "</script>\n"
        "</head>\n"
        "<body bgcolor=white text=\"navy\" onload=\"start()\">\n"
        "<!-- <img src=\"kommentar.gif\"> <a href=\"kommentar.htm\">gammal</a> -->\n"
        "<a name=topp></a>\n"
        "<IMG alt='Ikon' src=ikon.gif>\n"
        "<img class=foto alt=Borta src=borta.jpg>\n"
        "<IMG SRC=\"foto.jpg\" WIDTH=10 HEIGHT=10>\n"
        "<img src=\"liten.jpg\" srcset=\"liten.jpg 1x, stor.jpg 2x\" alt=\"\">\n"
        "<IMG SRC='ikon.gif' ALT=\"Ikon igen\">\n"
        "<a class=meny target=_top href='om.htm'>Om</a>\n"
        "<A HREF=\"kontakt.htm\">Kontakt</A>\n"
        "<a href=#topp>Upp</a>\n"
        "<a href=\"mailto:eva@exempel.se\">Eva</a>\n"
        "<a target=_blank href=\"http://www.exempel.se/\">Webb</a>\n"
        "<a href=\"../finns\">Finns</a> <a href=\"../tom\">Tom</a> <a href=\"under/\">Under</a>\n"
        "<div style=\"background-image: url('bakgrund.gif'); color: red\">Text</div>\n"
        "<form method=post action=\"skicka.php\"><input type=submit value=Skicka></form>\n"
        "<video poster=affisch.jpg src=\"film.mp4\" controls></video>\n"
        "<img src=\"C:\\Bilder\\bild.gif\">\n"
        "<bgsound loop=infinite src='ljud.wav'>\n"
        "<font color=red>Slut</font>\n"
        "</body>\n"
        "</html>\n");
}

// What the browser asks for, in the order it meets it.
struct Request {
    QString where;     // tag and attribute: "img src", "style url", "meta refresh", ...
    QString address;   // as the browser reads it
    bool loads;        // loaded with the page (a picture, a style sheet); else followed when asked (a link, a form)
    bool local;        // a file of the site: no scheme, not only a place in the page
    bool served;       // a local address the site has: a file, a folder written with "/", a folder's index page
};

inline QList<Request> requests()
{
    return {
        {QStringLiteral("meta refresh"), QStringLiteral("ny.htm"), false, true, true},
        {QStringLiteral("style @import"), QStringLiteral("bas.css"), true, true, true},
        {QStringLiteral("style url"), QStringLiteral("monster.png"), true, true, false},
        {QStringLiteral("img src"), QStringLiteral("ikon.gif"), true, true, true},
        {QStringLiteral("img src"), QStringLiteral("borta.jpg"), true, true, false},
        {QStringLiteral("img src"), QStringLiteral("foto.jpg"), true, true, true},
        {QStringLiteral("img src"), QStringLiteral("liten.jpg"), true, true, true},
        {QStringLiteral("img srcset"), QStringLiteral("liten.jpg"), true, true, true},
        {QStringLiteral("img srcset"), QStringLiteral("stor.jpg"), true, true, false},
        {QStringLiteral("img src"), QStringLiteral("ikon.gif"), true, true, true},
        {QStringLiteral("a href"), QStringLiteral("om.htm"), false, true, true},
        {QStringLiteral("a href"), QStringLiteral("kontakt.htm"), false, true, false},
        {QStringLiteral("a href"), QStringLiteral("#topp"), false, false, true},
        {QStringLiteral("a href"), QStringLiteral("mailto:eva@exempel.se"), false, false, true},
        {QStringLiteral("a href"), QStringLiteral("http://www.exempel.se/"), false, false, true},
        // A server sends a folder's index page; without one, nothing to show.
        {QStringLiteral("a href"), QStringLiteral("../finns"), false, true, true},
        {QStringLiteral("a href"), QStringLiteral("../tom"), false, true, false},
        {QStringLiteral("a href"), QStringLiteral("under/"), false, true, true},
        {QStringLiteral("div style"), QStringLiteral("bakgrund.gif"), true, true, true},
        {QStringLiteral("form action"), QStringLiteral("skicka.php"), false, true, false},
        {QStringLiteral("video poster"), QStringLiteral("affisch.jpg"), true, true, false},
        {QStringLiteral("video src"), QStringLiteral("film.mp4"), true, true, true},
        // A drive of the writer's own computer: nothing on the web.
        {QStringLiteral("img src"), QStringLiteral("C:\\Bilder\\bild.gif"), true, true, false},
        {QStringLiteral("bgsound src"), QStringLiteral("ljud.wav"), true, true, true},
    };
}

// The requests of the given kinds ("img src", "a href", ...), in order.
inline QList<Request> requests(const QStringList &where)
{
    QList<Request> out;
    for (const Request &r : requests())
        if (where.contains(r.where))
            out << r;
    return out;
}

// Writes the site under root: the page as "sajt/index.htm", the files it
// has, "finns/" beside it with an index page, "tom/" with a page but no
// index, and "sajt/under/" holding only a folder. Returns the page's folder.
inline QString write(const QString &root)
{
    const QString site = root + QStringLiteral("/sajt");
    writeTestFile(site + QStringLiteral("/index.htm"), text().toUtf8());
    for (const char *name : {"ny.htm", "bas.css", "ikon.gif", "foto.jpg", "liten.jpg", "om.htm", "bakgrund.gif",
                             "film.mp4", "ljud.wav", "skript.gif", "skript.htm", "kommentar.gif", "kommentar.htm"})
        writeTestFile(site + QLatin1Char('/') + QLatin1String(name), QByteArray("x ") + name);
    writeTestFile(root + QStringLiteral("/finns/index.htm"), "<p>finns</p>");
    writeTestFile(root + QStringLiteral("/tom/sida.htm"), "<p>tom</p>");
    QDir().mkpath(site + QStringLiteral("/under/djup"));
    return site;
}

} // namespace HandWrittenPage
