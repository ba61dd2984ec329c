#include <QTest>

#include "commands/AttributeValues.h"

using namespace Qt::StringLiterals;

namespace {

// What a browser reads as the value of the first attribute of a tag's
// inside, such as «X=value Y=1>», and what it reads as the rest: the value
// double- or single-quoted or bare (ended by a blank or ">"), "&quot;"
// decoded. Blanks before the value are passed over, as a browser does.
std::pair<QString, QString> readFirstValue(const QString &inside)
{
    qsizetype i = inside.indexOf(u'=') + 1;
    while (i < inside.size() && inside.at(i).isSpace())
        ++i;
    QString value;
    if (i < inside.size() && (inside.at(i) == u'"' || inside.at(i) == u'\'')) {
        const QChar quote = inside.at(i);
        const qsizetype close = inside.indexOf(quote, i + 1);
        const qsizetype end = close < 0 ? inside.size() : close;
        value = inside.mid(i + 1, end - i - 1);
        i = end + 1;
    } else {
        const qsizetype start = i;
        while (i < inside.size() && !inside.at(i).isSpace() && inside.at(i) != u'>')
            ++i;
        value = inside.mid(start, i - start);
    }
    value.replace(u"&quot;"_s, u"\""_s);
    return {value, inside.mid(i).trimmed()};
}

} // namespace

// The one decision every writer of bare values makes: a value stays bare
// when a browser reads it whole, else it goes between double quotes.
class TstAttributeValues : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void written_data();
    void written();
    void readBackWhole();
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
    QTest::newRow("ampersand, less-than") << u"a&b<c"_s << u"a&b<c"_s << u"\"a&b<c\""_s;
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
                             QString(), u"\"> Y=2"_s};
    for (const QString &v : values) {
        for (const QString &written : {attributeValue(v), quotedValue(v)}) {
            const auto [value, rest] = readFirstValue(u"X="_s + written + u" Y=1>"_s);
            QCOMPARE(value, v);
            QCOMPARE(rest, u"Y=1>"_s);
        }
    }
}

QTEST_GUILESS_MAIN(TstAttributeValues)
#include "tst_AttributeValues.moc"
