#include <QtTest>

#include "platform/IniFile.h"
#include "platform/TextCodec.h"
#include "support/TestEnv.h"

using namespace TextCodec;

class TestTextCodec : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyCp1252ByteRoundTrips();
    void documentRule_data();
    void documentRule();
    void unencodableIsReported();
    void lineBreaks_data();
    void lineBreaks();
    void iniRead_data();
    void iniRead();
};

void TestTextCodec::everyCp1252ByteRoundTrips()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = decodeCp1252(all);
    QCOMPARE(text.size(), 256);
    QCOMPARE(text.at(0x80), QChar(0x20AC));
    QCOMPARE(text.at(0xE5), QChar(u'å'));
    bool ok = false;
    QCOMPARE(encodeCp1252(text, &ok), all);
    QVERIFY(ok);
}

void TestTextCodec::documentRule_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<bool>("bom");
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii is 1252") << QByteArray("<p>hej</p>") << int(Encoding::Windows1252) << false << "<p>hej</p>";
    QTest::newRow("1252 swedish") << QByteArray("r\xe4ksm\xf6rg\xe5s \x80") << int(Encoding::Windows1252) << false
                                  << QString::fromUtf8("räksmörgås €");
    QTest::newRow("utf8") << QByteArray("r\xc3\xa4ksm\xc3\xb6rg\xc3\xa5s") << int(Encoding::Utf8) << false
                          << QString::fromUtf8("räksmörgås");
    QTest::newRow("utf8 bom") << QByteArray("\xef\xbb\xbfhej") << int(Encoding::Utf8) << true << "hej";
    QTest::newRow("broken utf8 is 1252") << QByteArray("\xc3\xa4\xc3") << int(Encoding::Windows1252) << false
                                         << QString::fromUtf8("Ã¤Ã");
}

void TestTextCodec::documentRule()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    QFETCH(bool, bom);
    QFETCH(QString, text);
    const Decoded d = decodeDocument(bytes);
    QCOMPARE(int(d.encoding), encoding);
    QCOMPARE(d.bom, bom);
    QCOMPARE(d.text, text);
    bool ok = false;
    QCOMPARE(encodeDocument(d.text, d.encoding, d.bom, &ok), bytes);
    QVERIFY(ok);
}

void TestTextCodec::unencodableIsReported()
{
    bool ok = true;
    encodeDocument(QString::fromUtf8("Ω"), Encoding::Windows1252, false, &ok);
    QVERIFY(!ok);
    QVERIFY(!fitsCp1252(QString::fromUtf8("a→b")));
    QVERIFY(fitsCp1252(QString::fromUtf8("åäö€™")));
}

void TestTextCodec::lineBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("crlf") << "a\r\nb\r\n" << int(LineBreak::CrLf) << QStringList{"a", "b"};
    QTest::newRow("lf") << "a\nb" << int(LineBreak::Lf) << QStringList{"a", "b"};
    QTest::newRow("cr") << "a\rb\r" << int(LineBreak::Cr) << QStringList{"a", "b"};
    QTest::newRow("none") << "ab" << int(LineBreak::Lf) << QStringList{"ab"};
    QTest::newRow("empty lines") << "a\n\nb\n\n" << int(LineBreak::Lf) << QStringList{"a", "", "b", ""};
}

void TestTextCodec::lineBreaks()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(QStringList, lines);
    QCOMPARE(int(detectLineBreak(text)), kind);
    QCOMPARE(splitLines(text), lines);
    QCOMPARE(applyLineBreaks(normalizeLineBreaks(text), LineBreak(kind)), text);
}

void TestTextCodec::iniRead_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("found");
    QTest::newRow("plain") << "Plugin" << "Description" << QString::fromUtf8("Skript för räknare") << true;
    QTest::newRow("case") << "PLUGIN" << "description" << QString::fromUtf8("Skript för räknare") << true;
    QTest::newRow("quoted") << "Plugin" << "Name" << "Kalkyl" << true;
    QTest::newRow("first wins") << "Plugin" << "Twice" << "first" << true;
    QTest::newRow("other section") << "Other" << "Description" << "annat" << true;
    QTest::newRow("missing key") << "Plugin" << "Nope" << "" << false;
    QTest::newRow("missing section") << "Nope" << "Description" << "" << false;
}

void TestTextCodec::iniRead()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QFETCH(bool, found);
    TestEnv env(false);
    const QString path = env.writeFile("p.pli", "; plug-in\r\n[Plugin]\r\nDescription = Skript f\xf6r r\xe4knare \r\n"
                                                "Name=\"Kalkyl\"\r\nTwice=first\r\nTwice=second\r\n[Other]\r\nDescription=annat\r\n");
    const std::optional<QString> v = IniFile::read(path, section, key);
    QCOMPARE(v.has_value(), found);
    if (found)
        QCOMPARE(*v, expected);
    QVERIFY(!IniFile::read(env.file("missing.ini"), section, key));
}

QTEST_MAIN(TestTextCodec)
#include "tst_TextCodec.moc"
