#pragma once
#include <QStringList>
#include <QtTest>

// Names a user gives files and addresses that a writer could turn into
// something else: in an address "#" begins a fragment, "?" a query and
// "%41" is an escape for "A"; a double quote ends a quoted value and "&copy="
// reads as "©=" when bare. Blanks and national letters must come through as
// they are. Tests take their rows from here, so every writer meets the same
// names.
namespace ChosenNames {

// Pages picked with a file button; in the page's text "<lt>" would read as
// a tag and "&amp;" as "&".
inline const QStringList pages{
    QStringLiteral("Sida #1.htm"), QStringLiteral("sol?.htm"),  QStringLiteral("a%41.htm"),
    QStringLiteral("min sida.htm"), QStringLiteral("räksmörgås.htm"), QStringLiteral("<lt>&.htm"),
    QStringLiteral("&amp;&lt;.htm"),
};

// Sound and film files; the last is a film (DYNSRC).
inline const QStringList sounds{
    QStringLiteral("ljud \"x\" #1&b.wav"),
    QStringLiteral("sol?.wav"),
    QStringLiteral("a%41.mid"),
    QStringLiteral("film #2.avi"),
};

// Addresses typed by hand, which must be read back as typed.
inline const QStringList typedAddresses{
    QStringLiteral("http://example.org/a b.htm?x=1&y=\"2\""),
    QStringLiteral("sida.htm?a=1&copy=2"),
    QStringLiteral("min sida.htm"),
    QStringLiteral("x.htm?a=1&b=2#del"),
};

// One data row per name, in the column "name".
inline void addRows(const QStringList &names)
{
    QTest::addColumn<QString>("name");
    for (const QString &name : names)
        QTest::newRow(name.toUtf8().constData()) << name;
}

} // namespace ChosenNames
