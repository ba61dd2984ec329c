#include <QDir>
#include <QTest>

#include "commands/AttributeValues.h"
#include "support/BrowserReading.h"

using namespace Qt::StringLiterals;

using BrowserReading::readFirstValue;

// The one decision every writer of bare values makes: a value stays bare
// when a browser reads it whole, else it goes between double quotes.
class TstAttributeValues : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void written_data();
    void written();
    void readBackWhole();
    void browserReadsReferences_data();
    void browserReadsReferences();
    void fileAddresses_data();
    void fileAddresses();
    void colonAndBackslashReadAsABrowserReadsThem();
};

void TstAttributeValues::written_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("bare");     // attributeValue
    QTest::addColumn<QString>("quoted");   // quotedValue
    QTest::newRow("number") << u"100"_s << u"100"_s << u"\"100\""_s;
    QTest::newRow("percent") << u"50%"_s << u"50%"_s << u"\"50%\""_s;
    QTest::newRow("colour") << u"#FF0000"_s << u"#FF0000"_s << u"\"#FF0000\""_s;
    QTest::newRow("path, letters") << u"bilder/Ruta_ä-1.GIF"_s << u"bilder/Ruta_ä-1.GIF"_s
                                   << u"\"bilder/Ruta_ä-1.GIF\""_s;
    // A checker such as Tidy reads a bare "<" as the start of a tag.
    QTest::newRow("less-than") << u"a<b"_s << u"\"a<b\""_s << u"\"a<b\""_s;
    // An "&" before "#" or a letter would begin a character reference:
    // "a&reg_no=1" reads as "a®_no=1".
    QTest::newRow("ampersand before a letter") << u"a&reg_no=1"_s << u"\"a&amp;reg_no=1\""_s
                                               << u"\"a&amp;reg_no=1\""_s;
    QTest::newRow("ampersand, bare") << u"AT&T"_s << u"AT&amp;T"_s << u"\"AT&amp;T\""_s;
    QTest::newRow("a reference typed") << u"&#39;"_s << u"&amp;#39;"_s << u"\"&amp;#39;\""_s;
    QTest::newRow("ampersand alone") << u"a&"_s << u"a&"_s << u"\"a&\""_s;
    QTest::newRow("ampersand before a blank") << u"a & b"_s << u"\"a & b\""_s << u"\"a & b\""_s;
    QTest::newRow("blank") << u"mina bilder/rutor.gif"_s << u"\"mina bilder/rutor.gif\""_s
                           << u"\"mina bilder/rutor.gif\""_s;
    QTest::newRow("tab") << u"a\tb"_s << u"\"a\tb\""_s << u"\"a\tb\""_s;
    QTest::newRow("line break") << u"a\nb"_s << u"\"a\nb\""_s << u"\"a\nb\""_s;
    QTest::newRow("double quote") << u"Annas \"bästa\""_s << u"\"Annas &quot;bästa&quot;\""_s
                                  << u"\"Annas &quot;bästa&quot;\""_s;
    QTest::newRow("apostrophe") << u"it's"_s << u"\"it's\""_s << u"\"it's\""_s;
    QTest::newRow("greater-than") << u"a>b"_s << u"\"a>b\""_s << u"\"a>b\""_s;
    QTest::newRow("equals") << u"a=b"_s << u"\"a=b\""_s << u"\"a=b\""_s;
    QTest::newRow("backtick") << u"a`b"_s << u"\"a`b\""_s << u"\"a`b\""_s;
    // Bare and empty, a value would take the next attribute for its own.
    QTest::newRow("empty") << QString() << u"\"\""_s << u"\"\""_s;
}

void TstAttributeValues::written()
{
    QFETCH(QString, value);
    QFETCH(QString, bare);
    QFETCH(QString, quoted);
    QCOMPARE(attributeValue(value), bare);
    QCOMPARE(quotedValue(value), quoted);
}

// Whatever the value, a browser reads it whole and then the next attribute.
void TstAttributeValues::readBackWhole()
{
    const QStringList values{u"100"_s, u"rutor.gif"_s, u"mina bilder/rutor.gif"_s, u"\"x\""_s, u"'x'"_s,
                             u"'"_s,   u"a>b"_s,       u"=x"_s,                    u" lead"_s, u"trail "_s,
                             QString(), u"\"> Y=2"_s,       u"a&reg_no=1"_s,  u"a<b"_s,   u"&amp;"_s,
                             u"&#39;"_s, u"&#x41;"_s,     u"Sm&ouml;r"_s,             u"&copy=1"_s, u"x&"_s,
                             u"&quot;"_s};
    for (const QString &v : values) {
        for (const QString &written : {attributeValue(v), quotedValue(v)}) {
            const auto [value, rest] = readFirstValue(u"X="_s + written + u" Y=1>"_s);
            QCOMPARE(value, v);
            QCOMPARE(rest, u"Y=1>"_s);
        }
    }
}

// The reader above reads references as a browser does, so a value written
// raw would come back changed.
void TstAttributeValues::browserReadsReferences_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("read");
    QTest::newRow("legacy name without ;") << u"\"a&reg_no=1\""_s << u"a®_no=1"_s;
    QTest::newRow("legacy name before =") << u"\"a&copy=1\""_s << u"a&copy=1"_s;
    QTest::newRow("legacy name before a letter") << u"\"&aumlx\""_s << u"&aumlx"_s;
    QTest::newRow("with ;") << u"'Sm&ouml;r &amp; br&ouml;d'"_s << u"Smör & bröd"_s;
    QTest::newRow("numeric") << u"&#39;&#x41;&#228"_s << u"'Aä"_s;
    QTest::newRow("unknown name") << u"\"&foo; &\""_s << u"&foo; &"_s;
}

void TstAttributeValues::browserReadsReferences()
{
    QFETCH(QString, written);
    QFETCH(QString, read);
    QCOMPARE(readFirstValue(u"X="_s + written + u">"_s).first, read);
}

// A file name as an address: a browser asks for that very file.
void TstAttributeValues::fileAddresses_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::newRow("plain") << u"sol.gif"_s << u"sol.gif"_s;
    QTest::newRow("number sign") << u"Bild #1.gif"_s << u"Bild %231.gif"_s;
    QTest::newRow("question mark") << u"sol?.gif"_s << u"sol%3F.gif"_s;
    QTest::newRow("percent") << u"a%41.gif"_s << u"a%2541.gif"_s;
    QTest::newRow("blank kept") << u"min bild.gif"_s << u"min bild.gif"_s;
    QTest::newRow("Swedish letters kept") << u"räksmörgås.gif"_s << u"räksmörgås.gif"_s;
    QTest::newRow("folders") << u"bilder/100%/#1?.GIF"_s << u"bilder/100%25/%231%3F.GIF"_s;
    QTest::newRow("whole path") << u"///home/anna/Bild #1.gif"_s << u"///home/anna/Bild %231.gif"_s;
    // Bare, "foto:1.gif" is an address of the scheme "foto".
    QTest::newRow("colon in the name") << u"foto:1.gif"_s << u"foto%3A1.gif"_s;
    QTest::newRow("colon in the first folder") << u"kl:12/bild.gif"_s << u"kl%3A12/bild.gif"_s;
    QTest::newRow("colon after a folder") << u"bilder/foto:1.gif"_s << u"bilder/foto:1.gif"_s;
    QTest::newRow("colon on the way up") << u"../foto:1.gif"_s << u"../foto:1.gif"_s;
    // A browser reads "\" as "/".
    QTest::newRow("backslash") << u"back\\slash.gif"_s << u"back%5Cslash.gif"_s;
    QTest::newRow("backslash in a folder") << u"a\\b/c\\d.gif"_s << u"a%5Cb/c%5Cd.gif"_s;
}

void TstAttributeValues::fileAddresses()
{
    QFETCH(QString, name);
    QFETCH(QString, address);
    QCOMPARE(fileAddress(name), address);
    if (name.startsWith(u"///"_s))
        QCOMPARE(BrowserReading::resolvedFile(address), name.mid(2));
    else
        QCOMPARE(BrowserReading::resolvedFile(address), QDir::cleanPath(u"/site/"_s + name));
    // Written into a tag, it is read back as that address.
    QCOMPARE(readFirstValue(u"SRC="_s + quotedValue(address) + u">"_s).first, address);
}

// The browser-style reader the tests read addresses with reads these two
// as a browser does, so a writer that leaves them bare is caught.
void TstAttributeValues::colonAndBackslashReadAsABrowserReadsThem()
{
    QCOMPARE(BrowserReading::resolvedFile(u"foto:1.gif"_s), QString());
    QCOMPARE(BrowserReading::resolvedFile(u"back\\slash.gif"_s), u"/site/back/slash.gif"_s);
    QCOMPARE(BrowserReading::resolvedFile(u"./foto:1.gif"_s), u"/site/foto:1.gif"_s);
}

QTEST_GUILESS_MAIN(TstAttributeValues)
#include "tst_AttributeValues.moc"
