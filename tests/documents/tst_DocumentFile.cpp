/*
 * Tests the conversion between file bytes and editor text. decodeDocumentBytes chooses
 * Windows-1252 or UTF-8, the line-break kind and whether a final break exists, and returns a
 * DocumentRead with a status, text, format, notices, a reason and a stamp. encodeDocumentText
 * writes text back out with a DocumentFormat and reports whether every character fits the
 * encoding. The round-trip rows pass the decoded text through a RichEdit and require the exact
 * original bytes back. readDocumentFile adds checks on the file itself (missing, a directory, not
 * a regular file, a size cap) and records a stamp that compareWithDisk checks against the disk.
 */
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QTest>
#include <sys/stat.h>

#include "documents/DocumentFile.h"
#include "platform/RichEdit.h"
#include "support/TestEnv.h"

using TextCodec::Encoding;
using TextCodec::LineBreak;

// Lets the refused rows put a status in a table column.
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
    void noticesAtOpen_data();
    void noticesAtOpen();
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();
    void sizeCap();
    void stampOfWhatWasRead();
};

// The 32 bytes from 0x80 to 0x9F, the range where Windows-1252 differs from ISO-8859-1. The
// round-trip row expects each one to come back unchanged.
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
    // A single invalid UTF-8 sequence makes the whole file Windows-1252, even though a valid UTF-8
    // pair follows it.
    QTest::newRow("invalid utf-8 is windows-1252") << QByteArray("\xc3\x28 \xe5\xe4 \xc3\xa5\n") << cp << lf;
    // A byte-order mark does not force UTF-8 when the rest is invalid, and its bytes must still
    // come back as they were.
    QTest::newRow("bom then invalid utf-8") << QByteArray("\xef\xbb\xbf\xe5\n") << cp << lf;
    QTest::newRow("control characters") << QByteArray("\x01\x1b\t\x0b\x0c x\x7f\n") << cp << lf;
    QTest::newRow("no-break space") << QByteArray("a\xa0\x62&nbsp;\n") << cp << lf;
    QTest::newRow("utf-8 line separator") << QByteArray("a\xe2\x80\xa8\x62\n") << u8 << lf;
    // All 253 remaining byte values must survive the trip through Windows-1252 and be reported as
    // fitting.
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
    // The decoded text holds only '\n' breaks. The format remembers the original kind, and
    // encoding with it restores the original bytes.
    const DocumentRead r = decodeDocumentBytes(bytes);
    QCOMPARE(r.status, DocumentRead::Status::Ok);
    QCOMPARE(int(r.format.encoding), encoding);
    QCOMPARE(int(r.format.lineBreak), lineBreak);
    QVERIFY(!r.text.contains(QLatin1Char('\r')));
    // Passing through the editor checks that setText followed by toRawText changes nothing that
    // the encoder relies on.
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
    // In UTF-16 text the ASCII characters carry zero bytes, so it is refused as NulBytes rather
    // than guessed at.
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
    // A refused read carries no text, only a non-empty reason.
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
    // A default DocumentFormat writes each of these three characters as one byte and adds a final
    // '\n'. A character outside that encoding sets fits to false, and the same character in UTF-8
    // fits.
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
    // A directory is refused with CannotOpen, like a missing file.
    QCOMPARE(readDocumentFile(env.root()).status, DocumentRead::Status::CannotOpen);
    const QString p = env.writeFile(QStringLiteral("a.htm"), "\xe5\r\n");
    const DocumentRead r = readDocumentFile(p);
    QCOMPARE(r.status, DocumentRead::Status::Ok);
    // One high byte with a CRLF break comes back as "å\n", so the break is normalised.
    QCOMPARE(r.text, QStringLiteral("å\n"));
}

void TestDocumentFile::noticesAtOpen_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<QByteArray>("saved");   // what the unchanged text is saved as
    const QString mixed = QStringLiteral("Filen har blandade radbrytningar.");
    const QString broken = QStringLiteral("Filen är inte giltig UTF-8");
    // Every pure kind goes back as it came, without a word.
    QTest::newRow("lf") << QByteArray("a\nb\n") << QStringList() << QByteArray("a\nb\n");
    QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QStringList() << QByteArray("a\r\nb\r\n");
    QTest::newRow("cr") << QByteArray("a\rb\r") << QStringList() << QByteArray("a\rb\r");
    QTest::newRow("none") << QByteArray("ab") << QStringList() << QByteArray("ab");
    QTest::newRow("empty") << QByteArray() << QStringList() << QByteArray();
    // Mixed: one kind, the first, and the user is told which.
    QTest::newRow("crlf and lf") << QByteArray("a\r\nb\nc\r\n") << QStringList{mixed, "CR LF (Windows)"}
                                 << QByteArray("a\r\nb\r\nc\r\n");
    QTest::newRow("lf and crlf") << QByteArray("a\nb\r\nc") << QStringList{mixed, "LF (Linux och macOS)"}
                                 << QByteArray("a\nb\nc");
    QTest::newRow("lone cr inside a line") << QByteArray("a\rb\r\n") << QStringList{mixed, "CR (äldre Mac)"}
                                           << QByteArray("a\rb\r");
    // Valid UTF-8 mixed with an invalid byte is read as Windows-1252 with a notice. When there is
    // no valid UTF-8 sequence at all, as in the next row, no notice is given.
    QTest::newRow("utf-8 with a bad byte") << QByteArray("\xc3\xa5 \xe5\n") << QStringList{broken, "Windows-1252"}
                                           << QByteArray("\xc3\xa5 \xe5\n");
    QTest::newRow("bad bytes only") << QByteArray("\xc3\x28\xff\n") << QStringList() << QByteArray("\xc3\x28\xff\n");
    QTest::newRow("both") << QByteArray("\xc3\xa5\xff\r\n\n") << QStringList{broken, mixed}
                          << QByteArray("\xc3\xa5\xff\r\n\r\n");
    // Bytes that are UTF-8 only by chance are the letters of the set the
    // head names, and go back as they came, without a word.
    QTest::newRow("LÖ and a no-break space under a windows-1252 head")
        << QByteArray("<meta charset=windows-1252>L\xd6\xa0\n") << QStringList()
        << QByteArray("<meta charset=windows-1252>L\xd6\xa0\n");
}

// Besides the listed strings, notices must be empty exactly when the row expects none. The
// unchanged text must then save as the row's saved bytes.
void TestDocumentFile::noticesAtOpen()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, told);
    QFETCH(QByteArray, saved);
    const DocumentRead r = decodeDocumentBytes(bytes);
    QCOMPARE(r.status, DocumentRead::Status::Ok);
    const QString all = r.notices.join(QLatin1Char('\n'));
    for (const QString &t : told)
        QVERIFY2(all.contains(t), qPrintable(all));
    // The contains checks alone would pass when extra notices appear, so this catches notices on
    // rows that expect silence.
    QCOMPARE(r.notices.isEmpty(), told.isEmpty());
    RichEdit ed;
    ed.setText(r.text);
    QCOMPARE(encodeDocumentText(ed.toRawText(), r.format), saved);
}

void TestDocumentFile::onlyRegularFilesAreRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("fifo") << "fifo" << "namngiven pipe (FIFO)";
    QTest::newRow("link to /dev/zero") << "zero" << "enhet i datorn";
    QTest::newRow("/dev/null") << "null" << "enhet i datorn";
    QTest::newRow("socket") << "socket" << "socket";
}

// Each kind of special file is refused with CannotOpen. The reason must name the kind, say that
// only regular files open, and never mention Windows.
void TestDocumentFile::onlyRegularFilesAreRead()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    TestEnv env(false);
    QString path = env.file(QStringLiteral("special"));
    QLocalServer server;
    if (kind == QLatin1String("fifo")) {
        // Opened without care, this blocks until some program writes to it.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    } else if (kind == QLatin1String("zero")) {
        // A symlink to a device is refused too, so the check looks at what the link points to.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else if (kind == QLatin1String("null")) {
        path = QStringLiteral("/dev/null");
    } else {
        // Listening on the path creates a socket file there.
        QVERIFY(server.listen(path));
    }
    const DocumentRead r = readDocumentFile(path);
    QCOMPARE(r.status, DocumentRead::Status::CannotOpen);
    QVERIFY2(r.reason.contains(reason), qPrintable(r.reason));
    QVERIFY(r.reason.contains(QStringLiteral("Bara vanliga filer kan öppnas")));
    QVERIFY(!r.reason.contains(QStringLiteral("Windows")));
}

void TestDocumentFile::sizeCap()
{
    TestEnv env(false);
    const QString path = env.writeFile(QStringLiteral("a.htm"), QByteArray(100, 'a'));
    // The cap is inclusive: a 100-byte file opens with a cap of 100 and is TooBig with a cap of
    // 99.
    QCOMPARE(readDocumentFile(path, 100).status, DocumentRead::Status::Ok);
    const DocumentRead small = readDocumentFile(path, 99);
    QCOMPARE(small.status, DocumentRead::Status::TooBig);
    QVERIFY(small.text.isEmpty());

    // Refused by its size, before anything is read: the file is sparse.
    const QString big = env.file(QStringLiteral("stor.htm"));
    {
        QFile f(big);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Resizing without writing makes a sparse file one byte over kMaxDocumentBytes, so only
        // the reported size can refuse it.
        QVERIFY(f.resize(kMaxDocumentBytes + 1));
    }
    const DocumentRead r = readDocumentFile(big);
    QCOMPARE(r.status, DocumentRead::Status::TooBig);
    QCOMPARE(r.reason, QStringLiteral("Filen är för stor för att öppnas som dokument (256 MB). Ett dokument får vara "
                                      "högst 256 MB, så att datorns minne räcker."));

    // A file that tells no size holds more than it says: reading stops one byte past the cap.
    if (!QFileInfo::exists(QStringLiteral("/proc/self/status")))
        QSKIP("no /proc");
    // This file reports size 0 but has content, so only counting while reading can enforce a cap
    // of 16. Under the default cap it reads normally.
    QCOMPARE(QFileInfo(QStringLiteral("/proc/self/status")).size(), 0);
    QCOMPARE(readDocumentFile(QStringLiteral("/proc/self/status"), 16).status, DocumentRead::Status::TooBig);
    QCOMPARE(readDocumentFile(QStringLiteral("/proc/self/status")).status, DocumentRead::Status::Ok);
}

void TestDocumentFile::stampOfWhatWasRead()
{
    TestEnv env(false);
    const QString path = env.writeFile(QStringLiteral("a.htm"), "abc\n");
    const DocumentRead r = readDocumentFile(path);
    QVERIFY(r.stamp.valid);
    // The stamp records the 4 bytes of "abc\n", and compareWithDisk sees no change right after the
    // read. Decoding bytes alone involves no file, so that stamp is invalid.
    QCOMPARE(r.stamp.size, 4);
    QCOMPARE(compareWithDisk(path, r.stamp), DiskChange::Same);
    QVERIFY(!decodeDocumentBytes("abc").stamp.valid);
}

QTEST_MAIN(TestDocumentFile)
#include "tst_DocumentFile.moc"
