/*
 * Checks the path the save dialog returns through withFilterExtension, given a typed path and a
 * filter string from convertFilter. The rows cover names with and without an extension, a trailing
 * dot, a dot only in a folder name, the all-files type and an empty filter.
 */
#include <QTest>

#include "platform/FileDialogs.h"

// What the save dialog gives back for a typed name: the extension of the
// chosen file type is added only when the name has none.
class TestFileDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void extensionOfTheChosenType_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("expected");
        // convertFilter turns the pipe-separated descriptions and patterns into one string whose
        // entries split on ";;". The first entry is the htm type and the last the all-files type.
        const QString web = convertFilter(QStringLiteral("Htm-dokument|*.htm;*.html|Alla filer (*.*)|*.*"));
        const QString htm = web.split(QStringLiteral(";;")).first();
        const QString all = web.split(QStringLiteral(";;")).last();
        QTest::newRow("no extension") << "/w/min_sida" << htm << "/w/min_sida.htm";
        QTest::newRow("own extension kept") << "/w/sida.html" << htm << "/w/sida.html";
        QTest::newRow("other extension kept") << "/w/sida.txt" << htm << "/w/sida.txt";
        QTest::newRow("trailing dot") << "/w/sida." << htm << "/w/sida.htm";
        QTest::newRow("all files adds nothing") << "/w/sida" << all << "/w/sida";
        QTest::newRow("dot in a folder name") << "/w/v1.2/sida" << htm << "/w/v1.2/sida.htm";
        QTest::newRow("project") << "/p/mittprojekt" << convertFilter(QStringLiteral("Projekt (*.prj)|*.prj"))
                                 << "/p/mittprojekt.prj";
        QTest::newRow("no filter") << "/w/sida" << QString() << "/w/sida";
    }

    void extensionOfTheChosenType()
    {
        QFETCH(QString, typed);
        QFETCH(QString, filter);
        QFETCH(QString, expected);
        QCOMPARE(withFilterExtension(typed, filter), expected);
    }
};

QTEST_MAIN(TestFileDialogs)
#include "tst_FileDialogs.moc"
