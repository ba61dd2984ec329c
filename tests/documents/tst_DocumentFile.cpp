#include <QTest>

#include "documents/DocumentFile.h"
#include "platform/RichEdit.h"
#include "support/TestEnv.h"

using TextCodec::Encoding;
using TextCodec::LineBreak;

Q_DECLARE_METATYPE(DocumentRead::Status)

class TestDocumentFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTripThroughTheEditor_data();
    void roundTripThroughTheEditor();
    void refused_data();
    void refused();
    void finalLineBreak_data();
    void finalLineBreak();
    void encodingThatCannotHoldTheText();
    void unreadablePaths();
};

static QByteArray highBytes()
{
    QByteArray b;
    for (int c = 0x80; c <= 0x9F; ++c)
        b.append(char(c));
    return b;
}

void TestDocumentFile::roundTripThroughTheEditor_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<int>("lineBreak");

    const int cp = int(Encoding::Windows1252), u8 = int(Encoding::Utf8);
    const int crlf = int(LineBreak::CrLf), lf = int(LineBreak::Lf), cr = int(LineBreak::Cr);
    QTest::newRow("windows-1252 swedish and 0x80-0x9F")
        << QByteArray("<p>R\xe4ksm\xf6rg\xe5s \xc5\xc4\xd6 \xe9</p>\r\n") + highBytes() + QByteArray("\r\n") << cp << crlf;
    QTest::newRow("utf-8") << QByteArray("<p>R\xc3\xa4ksm\xc3\xb6rg\xc3\xa5s \xe2\x82\xac \xce\xa9</p>\n") << u8 << lf;
    QTest::newRow("utf-8 with bom") << QByteArray("\xef\xbb\xbf<b>\xc3\xa5</b>\r\n") << u8 << crlf;
    QTest::newRow("ascii with bom") << QByteArray("\xef\xbb\xbf" "abc\n") << u8 << lf;
    QTest::newRow("crlf") << QByteArray("<html>\r\n<body>\r\n</body>\r\n</html>\r\n") << cp << crlf;
    QTest::newRow("lf") << QByteArray("<html>\n<body>\n\n</body>\n") << cp << lf;
    QTest::newRow("cr") << QByteArray("a\rb\r") << cp << cr;
    QTest::newRow("no final line break") << QByteArray("<p>a</p>\n<p>b</p>") << cp << lf;
    QTest::newRow("no final line break crlf") << QByteArray("a\r\nb") << cp << crlf;
    QTest::newRow("no line break at all") << QByteArray("abc") << cp << lf;
    QTest::newRow("only line breaks") << QByteArray("\r\n\r\n") << cp << crlf;
    QTest::newRow("empty") << QByteArray() << cp << lf;
    QTest::newRow("invalid utf-8 is windows-1252") << QByteArray("\xc3\x28 \xe5\xe4 \xc3\xa5\n") << cp << lf;
    QTest::newRow("bom then invalid utf-8") << QByteArray("\xef\xbb\xbf\xe5\n") << cp << lf;
    QTest::newRow("control characters") << QByteArray("\x01\x1b\t\x0b\x0c x\x7f\n") << cp << lf;
    QTest::newRow("no-break space") << QByteArray("a\xa0\x62&nbsp;\n") << cp << lf;
    QTest::newRow("utf-8 line separator") << QByteArray("a\xe2\x80\xa8\x62\n") << u8 << lf;
    QTest::newRow("every byte but nul and line breaks") << [] {
        QByteArray b;
        for (int c = 1; c < 256; ++c)
            if (c != '\n' && c != '\r')
                b.append(char(c));
        return b + "\r\n";
    }() << cp << crlf;
}

void TestDocumentFile::roundTripThroughTheEditor()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    QFETCH(int, lineBreak);
    const DocumentRead r = decodeDocumentBytes(bytes);
    QCOMPARE(r.status, DocumentRead::Status::Ok);
    QCOMPARE(int(r.format.encoding), encoding);
    QCOMPARE(int(r.format.lineBreak), lineBreak);
    QVERIFY(!r.text.contains(QLatin1Char('\r')));
    RichEdit ed;
    ed.setText(r.text);
    bool fits = false;
    QCOMPARE(encodeDocumentText(ed.toRawText(), r.format, &fits), bytes);
    QVERIFY(fits);
}

void TestDocumentFile::refused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<DocumentRead::Status>("status");
    QTest::newRow("nul byte") << QByteArray("<p>a\0b</p>", 10) << DocumentRead::Status::NulBytes;
    QTest::newRow("utf-16 text") << QByteArray("\xff\xfe<\0p\0>\0", 8) << DocumentRead::Status::NulBytes;
    QTest::newRow("paragraph separator") << QByteArray("a\xe2\x80\xa9\x62") << DocumentRead::Status::Unsupported;
    QTest::newRow("object replacement") << QByteArray("a\xef\xbf\xbc\x62") << DocumentRead::Status::Unsupported;
    QTest::newRow("frame marker") << QByteArray("a\xef\xb7\x90\x62") << DocumentRead::Status::Unsupported;
}

void TestDocumentFile::refused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(DocumentRead::Status, status);
    const DocumentRead r = decodeDocumentBytes(bytes);
    QCOMPARE(r.status, status);
    QVERIFY(r.text.isEmpty());
    QVERIFY(!r.reason.isEmpty());
}

void TestDocumentFile::finalLineBreak_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("finalBreak");
    QTest::addColumn<int>("lineBreak");
    QTest::addColumn<QByteArray>("bytes");
    const int crlf = int(LineBreak::CrLf), lf = int(LineBreak::Lf);
    // Added only when the text does not end with one.
    QTest::newRow("new, no break") << "<p>" << true << lf << QByteArray("<p>\n");
    QTest::newRow("new, ends with one") << "<p>\n" << true << lf << QByteArray("<p>\n");
    QTest::newRow("new, empty") << "" << true << lf << QByteArray();
    QTest::newRow("crlf file") << "a\nb" << true << crlf << QByteArray("a\r\nb\r\n");
    QTest::newRow("file without one keeps it so") << "a\nb" << false << crlf << QByteArray("a\r\nb");
}

void TestDocumentFile::finalLineBreak()
{
    QFETCH(QString, text);
    QFETCH(bool, finalBreak);
    QFETCH(int, lineBreak);
    QFETCH(QByteArray, bytes);
    DocumentFormat f;
    f.finalLineBreak = finalBreak;
    f.lineBreak = LineBreak(lineBreak);
    QCOMPARE(encodeDocumentText(text, f), bytes);
}

void TestDocumentFile::encodingThatCannotHoldTheText()
{
    DocumentFormat f;
    bool fits = true;
    QCOMPARE(encodeDocumentText(QStringLiteral("€åä"), f, &fits), QByteArray("\x80\xe5\xe4\n"));
    QVERIFY(fits);
    encodeDocumentText(QStringLiteral("Ω"), f, &fits);
    QVERIFY(!fits);
    f.encoding = Encoding::Utf8;
    QCOMPARE(encodeDocumentText(QStringLiteral("Ω"), f, &fits), QByteArray("\xce\xa9\n"));
    QVERIFY(fits);
}

void TestDocumentFile::unreadablePaths()
{
    TestEnv env(false);
    QCOMPARE(readDocumentFile(env.file(QStringLiteral("saknas.htm"))).status, DocumentRead::Status::CannotOpen);
    QCOMPARE(readDocumentFile(env.root()).status, DocumentRead::Status::CannotOpen);
    const QString p = env.writeFile(QStringLiteral("a.htm"), "\xe5\r\n");
    const DocumentRead r = readDocumentFile(p);
    QCOMPARE(r.status, DocumentRead::Status::Ok);
    QCOMPARE(r.text, QStringLiteral("å\n"));
}

QTEST_MAIN(TestDocumentFile)
#include "tst_DocumentFile.moc"
