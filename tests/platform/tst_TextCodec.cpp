/*
 * Exercises the TextCodec functions that turn bytes into text and back, both for HTML documents
 * and for the program's own data files, plus IniFile::read, through Qt Test data rows. Document
 * tests feed decodeDocument and require encodeDocument, given the returned encoding and mark flag,
 * to give back the exact input bytes. Data-file tests go through TestEnv temporary files with
 * writeDataLines, appendDataLine, readDataLines and readCheckedDataLines. Further rows cover the
 * charset prescan, ISO-8859-15, reporting of broken UTF-8, line-break detection and mixing, and
 * which lines count as text.
 */
#include <QtTest>

#include "platform/IniFile.h"
#include "platform/TextCodec.h"
#include "support/TestEnv.h"

using namespace TextCodec;
using namespace Qt::StringLiterals;

class TestTextCodec : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyCp1252ByteRoundTrips();
    void documentRule_data();
    void documentRule();
    void declaredCharset_data();
    void declaredCharset();
    void prescan_data();
    void prescan();
    void iso885915_data();
    void iso885915();
    void ownFilesReadBackAsWritten_data();
    void ownFilesReadBackAsWritten();
    void dataFilesIgnoreDeclarations();
    void appendedLinesReadBackAsWritten_data();
    void appendedLinesReadBackAsWritten();
    void brokenUtf8IsTold_data();
    void brokenUtf8IsTold();
    void unencodableIsReported();
    void mixedLineBreaks_data();
    void mixedLineBreaks();
    void lineBreaks_data();
    void lineBreaks();
    void iniRead_data();
    void iniRead();
    void damagedDataFiles_data();
    void damagedDataFiles();
    void textLines_data();
    void textLines();
};

// decodeCp1252 must give exactly one character per byte for all 256 values, with 0x80 as the euro
// sign and 0xE5 as å, and encodeCp1252 must turn that text back into the same bytes.
void TestTextCodec::everyCp1252ByteRoundTrips()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = decodeCp1252(all);
    QCOMPARE(text.size(), 256);
    QCOMPARE(text.at(0x80), QChar(0x20AC));
    QCOMPARE(text.at(0xE5), QChar(u'å'));
    // ok starts false, so passing proves that encodeCp1252 sets it to true.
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
    // Pure ASCII is reported as Windows-1252, not UTF-8.
    QTest::newRow("ascii is 1252") << QByteArray("<p>hej</p>") << int(Encoding::Windows1252) << false << "<p>hej</p>";
    QTest::newRow("1252 swedish") << QByteArray("r\xe4ksm\xf6rg\xe5s \x80") << int(Encoding::Windows1252) << false
                                  << QString::fromUtf8("räksmörgås €");
    QTest::newRow("utf8") << QByteArray("r\xc3\xa4ksm\xc3\xb6rg\xc3\xa5s") << int(Encoding::Utf8) << false
                          << QString::fromUtf8("räksmörgås");
    QTest::newRow("utf8 bom") << QByteArray("\xef\xbb\xbfhej") << int(Encoding::Utf8) << true << "hej";
    // A sequence cut off at the end makes the whole input not UTF-8, so it is read as Windows-1252
    // and the valid pair before it shows as two letters.
    QTest::newRow("broken utf8 is 1252") << QByteArray("\xc3\xa4\xc3") << int(Encoding::Windows1252) << false
                                         << QString::fromUtf8("Ã¤Ã");
    // With no UTF-8 sequence in the bytes, the declared ISO-8859-15 decides how the high bytes
    // decode.
    QTest::newRow("iso-8859-15 declared") << QByteArray("<meta charset=iso-8859-15>\xa4\xe5") << int(Encoding::Iso8859_15)
                                          << false << QString::fromUtf8("<meta charset=iso-8859-15>€å");
    // Bytes that are UTF-8 were written as UTF-8, whatever the head says.
    QTest::newRow("utf-8 under iso-8859-15") << QByteArray("<meta charset=iso-8859-15>\xe2\x82\xac")
                                             << int(Encoding::Utf8) << false
                                             << QString::fromUtf8("<meta charset=iso-8859-15>€");
    // A word of several genuine two-byte letters is read as UTF-8 despite the windows-1252 head.
    QTest::newRow("a greek word under windows-1252")
        << "<meta charset=windows-1252>\xce\x9a\xce\xb1\xce\xbb\xce\xae"_ba << int(Encoding::Utf8) << false
        << u"<meta charset=windows-1252>Καλή"_s;
    // Bytes that make UTF-8 only by chance: the head's set, as a browser reads them.
    QTest::newRow("LÖ and a no-break space under windows-1252")
        << "<meta charset=windows-1252><td>L\xd6\xa0</td>"_ba << int(Encoding::Windows1252) << false
        << u"<meta charset=windows-1252><td>LÖ\u00a0</td>"_s;
    // The same accidental pair under an ISO-8859-15 head keeps that declared set.
    QTest::newRow("LÖ and a no-break space under iso-8859-15")
        << "<meta charset=iso-8859-15><td>L\xd6\xa0</td>"_ba << int(Encoding::Iso8859_15) << false
        << u"<meta charset=iso-8859-15><td>LÖ\u00a0</td>"_s;
    // Several accidental pairs together still do not outweigh the declaration.
    QTest::newRow("capitals before no-break spaces and a degree sign")
        << "<meta charset=windows-1252>M\xc5\xa0 L\xd6\xa0 S\xd6\xa0 \xc4\xb0"_ba << int(Encoding::Windows1252)
        << false << u"<meta charset=windows-1252>MÅ\u00a0 LÖ\u00a0 SÖ\u00a0 Ä°"_s;
    // Unlike the four-letter Greek row, two real UTF-8 letters under a windows-1252 head stay
    // Windows-1252; any change to the rule must keep both rows passing.
    QTest::newRow("two letters of two bytes under windows-1252")
        << "<meta charset=windows-1252>\xce\xa9\xce\xb1"_ba << int(Encoding::Windows1252) << false
        << u"<meta charset=windows-1252>Î©Î±"_s;
    // Under a UTF-8 head the accidental pair is taken as UTF-8 and decodes to a single character.
    QTest::newRow("LÖ and a no-break space under utf-8")
        << "<meta charset=utf-8>L\xd6\xa0"_ba << int(Encoding::Utf8) << false << u"<meta charset=utf-8>L\u05a0"_s;
    // The mark says UTF-8 plainly; without a head the bytes decide.
    QTest::newRow("LÖ and a no-break space, marked")
        << "\xef\xbb\xbf<meta charset=windows-1252>L\xd6\xa0"_ba << int(Encoding::Utf8) << true
        << u"<meta charset=windows-1252>L\u05a0"_s;
    // With neither a mark nor a head, the valid sequence makes the bytes UTF-8.
    QTest::newRow("LÖ and a no-break space, no head") << "L\xd6\xa0"_ba << int(Encoding::Utf8) << false
                                                      << u"L\u05a0"_s;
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
    // Re-encoding with what the decoder reported, including whether a mark was present, must
    // rebuild the exact input; ok starts false, so it must be set.
    QCOMPARE(encodeDocument(d.text, d.encoding, d.bom, &ok), bytes);
    QVERIFY(ok);
}

void TestTextCodec::declaredCharset_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    // Apart from the ISO-8859-15 row, each row expects either UTF-8 or Windows-1252; unknown
    // labels such as koi8-r fall back to the ordinary byte rule.
    const int u8 = int(Encoding::Utf8), cp = int(Encoding::Windows1252);
    QTest::newRow("meta charset") << QByteArray("<html><head><meta charset=\"utf-8\"></head><p>hej") << u8;
    QTest::newRow("capitals, no quotes") << QByteArray("<HEAD>\r\n<META CHARSET=UTF-8>\r\n</HEAD>") << u8;
    QTest::newRow("single quotes, blanks") << QByteArray("<meta charset = 'Utf-8' />") << u8;
    QTest::newRow("http-equiv")
        << QByteArray("<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></head>") << u8;
    QTest::newRow("http-equiv, no blank, capitals")
        << QByteArray("<HEAD><META HTTP-EQUIV=Content-Type CONTENT='text/html;charset=UTF-8'>") << u8;
    QTest::newRow("utf8 alias") << QByteArray("<meta charset=utf8>") << u8;
    QTest::newRow("windows-1252") << QByteArray("<meta charset=\"windows-1252\">") << cp;
    QTest::newRow("iso-8859-1")
        << QByteArray("<meta http-equiv=\"content-type\" content=\"text/html; charset=ISO-8859-1\">") << cp;
    // Only the first declaration counts, even when a later one names UTF-8.
    QTest::newRow("first declaration wins") << QByteArray("<meta charset=iso-8859-1><meta charset=utf-8>") << cp;
    QTest::newRow("other charset: the usual rule") << QByteArray("<meta charset=koi8-r>") << cp;
    QTest::newRow("no declaration") << QByteArray("<head><title>utf-8</title></head>") << cp;
    // A browser looks through the first 1024 bytes, the body's beginning too.
    QTest::newRow("in the body") << QByteArray("<head></head><body><meta charset=utf-8>") << u8;
    // 1100 filler bytes inside a comment push the declaration past the first 1024 bytes, so the
    // default applies.
    QTest::newRow("past where a browser looks")
        << (QByteArray("<head><!--") + QByteArray(1100, 'x') + "--><meta charset=utf-8></head>") << cp;
    QTest::newRow("iso-8859-15") << QByteArray("<meta charset=\"ISO-8859-15\">") << int(Encoding::Iso8859_15);
    // A declaration inside a comment is not seen.
    QTest::newRow("inside a comment") << QByteArray("<head><!-- <meta charset=utf-8> --></head>") << cp;
    // The tag name must be exactly meta; a longer name that starts with meta does not count.
    QTest::newRow("not a meta tag") << QByteArray("<metadata charset=utf-8>") << cp;
    // Bytes past ASCII: the bytes decide, not the declaration.
    QTest::newRow("windows-1252 bytes declared utf-8") << QByteArray("<meta charset=utf-8>r\xe4ksm\xf6rg\xe5s") << cp;
    QTest::newRow("utf-8 bytes declared windows-1252")
        << QByteArray("<meta charset=windows-1252>r\xc3\xa4ksm\xc3\xb6rg\xc3\xa5s") << u8;
}

void TestTextCodec::declaredCharset()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    const Decoded d = decodeDocument(bytes);
    QCOMPARE(int(d.encoding), encoding);
    // None of these inputs starts with a byte-order mark, so none may be reported.
    QVERIFY(!d.bom);
    bool ok = false;
    QCOMPARE(encodeDocument(d.text, d.encoding, d.bom, &ok), bytes);
    QVERIFY(ok);
    // What is typed later is saved the way the page declares.
    const QByteArray typed = encodeDocument(QStringLiteral("å"), d.encoding, d.bom);
    // å is UTF-8's two-byte form or a single byte; it sits at the same byte in Windows-1252 and
    // ISO-8859-15, so one expectation covers both single-byte sets.
    QCOMPARE(typed, encoding == int(Encoding::Utf8) ? QByteArray("\xc3\xa5") : QByteArray("\xe5"));
}

// The declaration as the HTML standard's prescan finds it; a label the
// program cannot write is still the declaration.
void TestTextCodec::prescan_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("label");   // empty: none found
    QTest::addColumn<int>("encoding");    // -1: not one of ours
    const int u8 = int(Encoding::Utf8), cp = int(Encoding::Windows1252), l9 = int(Encoding::Iso8859_15);
    QTest::newRow("charset") << QByteArray("<meta charset=\"utf-8\">") << u"utf-8"_s << u8;
    QTest::newRow("blanks inside the quotes") << QByteArray("<meta charset=' UTF-8 '>") << u"utf-8"_s << u8;
    QTest::newRow("slash before the attribute") << QByteArray("<meta/charset=utf-8>") << u"utf-8"_s << u8;
    // The content attribute counts once http-equiv appears anywhere in the tag, even after it.
    QTest::newRow("http-equiv after content")
        << QByteArray("<meta content='text/html; charset=\"l9\"' http-equiv=Content-Type>") << u"l9"_s << l9;
    QTest::newRow("content without http-equiv") << QByteArray("<meta content=\"text/html; charset=utf-8\">")
                                                << QString() << -1;
    // When both forms sit in one tag, the charset attribute wins.
    QTest::newRow("charset outranks content")
        << QByteArray("<meta http-equiv=content-type content=\"charset=utf-8\" charset=windows-1252>")
        << u"windows-1252"_s << cp;
    QTest::newRow("latin-1 is windows-1252") << QByteArray("<meta charset=iso-8859-1>") << u"iso-8859-1"_s << cp;
    // A UTF-16 label keeps its text but maps to UTF-8, since the head could be read as ASCII.
    QTest::newRow("utf-16 in a head read as ascii")
        << QByteArray("<meta charset=utf-16le>") << u"utf-16le"_s << u8;
    // A known set the program cannot write is still the declaration: the later UTF-8 meta is not
    // consulted, and the encoding stays empty.
    QTest::newRow("a set of no use here") << QByteArray("<meta charset=iso-8859-2><meta charset=utf-8>")
                                           << u"iso-8859-2"_s << -1;
    // An empty label is skipped, and the next meta supplies the declaration.
    QTest::newRow("an empty label is none") << QByteArray("<meta charset=\"\"><meta charset=utf-8>") << u"utf-8"_s
                                             << u8;
    QTest::newRow("inside an attribute value")
        << QByteArray("<a title=\"<meta charset=utf-8>\">x</a>") << QString() << -1;
    // <!--> closes the comment at once, so the meta after it is read.
    QTest::newRow("after a comment that ends at once")
        << QByteArray("<!--><meta charset=utf-8>-->") << u"utf-8"_s << u8;
    QTest::newRow("inside a processing instruction")
        << QByteArray("<?x <meta charset=utf-8> ?>") << QString() << -1;
    // 1010 spaces plus the 20-byte tag end at byte 1030, so the tag is cut off; with 1000 spaces
    // it ends at byte 1020 and is found.
    QTest::newRow("cut off at 1024 bytes")
        << (QByteArray(1010, ' ') + "<meta charset=utf-8>") << QString() << -1;
    QTest::newRow("whole within 1024 bytes")
        << (QByteArray(1000, ' ') + "<meta charset=utf-8>") << u"utf-8"_s << u8;
    // A tag without its closing bracket yields no declaration.
    QTest::newRow("ends inside the tag") << QByteArray("<meta charset=utf-8") << QString() << -1;
}

void TestTextCodec::prescan()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, label);
    QFETCH(int, encoding);
    const std::optional<Declaration> d = TextCodec::declaredCharset(bytes);
    // An empty expected label means that no declaration should be found.
    QCOMPARE(d.has_value(), !label.isEmpty());
    if (!d)
        return;
    QCOMPARE(d->label, label);
    // -1 stands for a label that maps to none of the program's encodings.
    QCOMPARE(d->encoding ? int(*d->encoding) : -1, encoding);
}

void TestTextCodec::iso885915_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("fits");
    // Each of the eight code points where ISO-8859-15 differs from Latin-1 encodes to one byte.
    QTest::newRow("the eight places") << u"€ŠšŽžŒœŸ"_s << "\xa4\xa6\xa8\xb4\xb8\xbc\xbd\xbe"_ba << true;
    QTest::newRow("latin-1 letters") << u"åäö é"_s << "\xe5\xe4\xf6 \xe9"_ba << true;
    // The characters that those bytes hold in Latin-1 have no place in ISO-8859-15, so each
    // becomes a question mark and ok is false.
    QTest::newRow("what the eight places held") << u"¤½"_s << "??"_ba << false;
    // A character that only Windows-1252 has also falls back to a question mark.
    QTest::newRow("windows-1252 only") << u"…"_s << "?"_ba << false;
}

void TestTextCodec::iso885915()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, fits);
    // ok starts opposite to the expected result, so the call must change it in either case.
    bool ok = !fits;
    QCOMPARE(encodeDocument(text, Encoding::Iso8859_15, false, &ok), bytes);
    QCOMPARE(ok, fits);
    QCOMPARE(TextCodec::fits(text, Encoding::Iso8859_15), fits);
    if (fits)
        QCOMPARE(decodeSingleByte(bytes, Encoding::Iso8859_15), text);
    // Every byte reads as one character and back.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    QCOMPARE(encodeDocument(decodeSingleByte(all, Encoding::Iso8859_15), Encoding::Iso8859_15, false), all);
}

// What the program writes into its own files it reads back unchanged; what
// Windows-1252 keeps as it is stays Windows-1252, as the files always were.
void TestTextCodec::ownFilesReadBackAsWritten_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // Text that, written as Windows-1252, would read back as UTF-8 is written as UTF-8 behind a
    // mark instead, so reading it back cannot mistake it.
    QTest::newRow("windows-1252 bytes that make utf-8")
        << u"Ã¥ ser ut\r\n"_s << "\xef\xbb\xbf\xc3\x83\xc2\xa5 ser ut\r\n"_ba;
    // Text that begins with what Windows-1252 shows for the mark's bytes is marked too, so its
    // first characters are not taken as the file's own mark.
    QTest::newRow("windows-1252 bytes that make the mark") << u"ï»¿start"_s
                                                           << "\xef\xbb\xbf\xc3\xaf\xc2\xbb\xc2\xbfstart"_ba;
    QTest::newRow("swedish letters") << u"räksmörgås €\r\n"_s << "r\xe4ksm\xf6rg\xe5s \x80\r\n"_ba;
    // A lead byte followed by a space forms no UTF-8 sequence, so Windows-1252 is kept.
    QTest::newRow("a pair that is no utf-8 alone") << u"Ã och å"_s << "\xc3 och \xe5"_ba;
    // Text beyond Windows-1252 goes out as unmarked UTF-8.
    QTest::newRow("beyond windows-1252") << u"Ω och å"_s << "\xce\xa9 och \xc3\xa5"_ba;
    // Once the text needs UTF-8 anyway, the look-alike letters need no mark either.
    QTest::newRow("beyond windows-1252, with Ã¥") << u"Ω Ã¥"_s << "\xce\xa9 \xc3\x83\xc2\xa5"_ba;
    QTest::newRow("ascii") << u"<B>fet</B>"_s << "<B>fet</B>"_ba;
}

void TestTextCodec::ownFilesReadBackAsWritten()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(encodeText(text), bytes);
    QCOMPARE(decodeText(bytes).text, text);
    // The same through the files' writer and reader.
    TestEnv env(false);
    const QString path = env.file("egen.dat");
    // splitLines drops the final break, and the lines must survive a write and a read, both plain
    // and checked.
    const QStringList lines = splitLines(text);
    QVERIFY(writeDataLines(path, lines));
    QCOMPARE(readDataLines(path), std::optional<QStringList>(lines));
    QCOMPARE(readCheckedDataLines(path).lines, lines);
}

// A data file may hold a page's head as text: a declaration in it says nothing of the file.
void TestTextCodec::dataFilesIgnoreDeclarations()
{
    // decodeText ignores the head: the same byte is ¤ through decodeText but € through
    // decodeDocument, which follows the ISO-8859-15 declaration.
    const QByteArray bytes("<meta charset=\"iso-8859-15\">\r\n\xa4 \xe5\r\n");
    QCOMPARE(decodeText(bytes).text, u"<meta charset=\"iso-8859-15\">\r\n¤ å\r\n"_s);
    QCOMPARE(decodeDocument(bytes).text, u"<meta charset=\"iso-8859-15\">\r\n€ å\r\n"_s);
    QCOMPARE(decodeText(bytes).encoding, Encoding::Windows1252);
    // An ASCII file under a UTF-8 declaration is still reported as Windows-1252.
    const QByteArray ascii("<meta charset=utf-8>\r\n");
    QCOMPARE(decodeText(ascii).encoding, Encoding::Windows1252);
}

void TestTextCodec::appendedLinesReadBackAsWritten_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QByteArray>("bytes");
    // The appended line follows the file's CRLF breaks and its Windows-1252 bytes.
    QTest::newRow("windows-1252 file, a letter") << "r\xe4ka\r\n"_ba << u"båt"_s << "r\xe4ka\r\nb\xe5t\r\n"_ba;
    // The file's own letters keep it from reading as UTF-8: every byte stays.
    QTest::newRow("windows-1252 file, bytes that make utf-8")
        << "r\xe4ka\r\n"_ba << u"Ã¥"_s << "r\xe4ka\r\n\xc3\xa5\r\n"_ba;
    // Written plainly into a pure ASCII file, the line would read back as UTF-8, so the writer
    // puts a mark at the front and keeps the file's LF breaks.
    QTest::newRow("ascii file, bytes that make utf-8")
        << "a\n"_ba << u"Ã¥"_s << "\xef\xbb\xbf" "a\n\xc3\x83\xc2\xa5\n"_ba;
    // With no file, the line is written behind a mark and ended with CRLF.
    QTest::newRow("no file") << QByteArray() << u"Ã¥"_s << "\xef\xbb\xbf\xc3\x83\xc2\xa5\r\n"_ba;
    // A file that is already UTF-8 takes the line as UTF-8 without a mark.
    QTest::newRow("utf-8 file") << "\xc3\xa5\r\n"_ba << u"Ã¥"_s << "\xc3\xa5\r\n\xc3\x83\xc2\xa5\r\n"_ba;
    // A marked file keeps its single mark, and the line is appended as UTF-8.
    QTest::newRow("marked file") << "\xef\xbb\xbf" "a\r\n"_ba << u"ä"_s << "\xef\xbb\xbf" "a\r\n\xc3\xa4\r\n"_ba;
}

void TestTextCodec::appendedLinesReadBackAsWritten()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, line);
    QFETCH(QByteArray, bytes);
    TestEnv env(false);
    const QString path = file.isEmpty() ? env.file("koder.ini") : env.writeFile("koder.ini", file);
    // A missing file reads as no lines, so before is empty for the no-file row.
    const QStringList before = readDataLines(path).value_or(QStringList());
    QVERIFY(appendDataLine(path, line));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), bytes);
    // Reading back must give the earlier lines unchanged plus the new one.
    QCOMPARE(readDataLines(path), std::optional<QStringList>(before + QStringList{line}));
}

void TestTextCodec::brokenUtf8IsTold_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("broken");
    // Mostly valid UTF-8 with one stray byte is flagged as broken.
    QTest::newRow("utf-8 with one bad byte") << QByteArray("r\xc3\xa4ksm\xc3\xb6rg\xe5s") << true;
    QTest::newRow("three-byte sequence and a cut one") << QByteArray("\xe2\x82\xac \xc3") << true;
    // A mark followed by a byte that is not UTF-8 counts as broken.
    QTest::newRow("byte-order mark, then windows-1252") << QByteArray("\xef\xbb\xbf\xe5") << true;
    QTest::newRow("windows-1252") << QByteArray("r\xe4ksm\xf6rg\xe5s \x80") << false;
    // "Ö" before a no-break space is also a valid two-byte sequence.
    QTest::newRow("windows-1252, Ö and no-break space") << QByteArray("\xd6\xa0stra g\xe5rden") << false;
    // Even two accidental pairs among Windows-1252 letters are not taken as broken UTF-8.
    QTest::newRow("windows-1252, two such pairs")
        << QByteArray("\xd6\xa0 \xd6\xa0 r\xe4ksm\xf6rg\xe5s") << false;
    // Input with no valid multi-byte sequence at all, including overlong forms and encoded
    // surrogates, is plain Windows-1252 rather than broken UTF-8.
    QTest::newRow("only broken sequences") << QByteArray("\xc3\x28 \xff\xfe") << false;
    QTest::newRow("overlong form") << QByteArray("\xc0\xaf \xe0\x80\xaf \xe5") << false;
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80 \xe5") << false;
    QTest::newRow("valid utf-8") << QByteArray("\xc3\xa5") << false;
    QTest::newRow("ascii") << QByteArray("abc") << false;
}

void TestTextCodec::brokenUtf8IsTold()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, broken);
    const Decoded d = decodeDocument(bytes);
    QCOMPARE(d.brokenUtf8, broken);
    // Broken input is always decoded as Windows-1252.
    if (broken)
        QCOMPARE(d.encoding, Encoding::Windows1252);
}

void TestTextCodec::unencodableIsReported()
{
    // ok starts true, so the call must clear it for a character that Windows-1252 lacks.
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
    // Text without any break reports LF.
    QTest::newRow("none") << "ab" << int(LineBreak::Lf) << QStringList{"ab"};
    // Empty lines are kept, and only the final break ends the list.
    QTest::newRow("empty lines") << "a\n\nb\n\n" << int(LineBreak::Lf) << QStringList{"a", "", "b", ""};
}

void TestTextCodec::lineBreaks()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(QStringList, lines);
    QCOMPARE(int(detectLineBreak(text)), kind);
    QCOMPARE(splitLines(text), lines);
    // Normalizing and then reapplying the detected kind must rebuild the original text, so no
    // break is lost for text that uses one kind.
    QCOMPARE(applyLineBreaks(normalizeLineBreaks(text), LineBreak(kind)), text);
}

void TestTextCodec::mixedLineBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("mixed");
    QTest::newRow("crlf and lf") << "a\r\nb\nc\r\n" << true;
    QTest::newRow("lf then crlf") << "a\nb\r\n" << true;
    // A CR not followed by LF, beside CRLF breaks, counts as mixing.
    QTest::newRow("lone cr inside a crlf line") << "a\rb\r\nc\r\n" << true;
    QTest::newRow("cr and lf") << "a\rb\n" << true;
    QTest::newRow("crlf only") << "a\r\nb\r\n" << false;
    QTest::newRow("lf only") << "a\nb\n" << false;
    QTest::newRow("cr only") << "a\rb\r" << false;
    // LF then CR is two breaks, one LF and one CR, not a reversed CRLF.
    QTest::newRow("lf cr is two breaks of one kind each") << "a\n\rb" << true;
    QTest::newRow("none") << "ab" << false;
    QTest::newRow("empty") << "" << false;
}

void TestTextCodec::mixedLineBreaks()
{
    QFETCH(QString, text);
    QFETCH(bool, mixed);
    QCOMPARE(hasMixedLineBreaks(text), mixed);
}

void TestTextCodec::iniRead_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("found");
    QTest::newRow("plain") << "Plugin" << "Description" << QString::fromUtf8("Skript för räknare") << true;
    // Section and key names match without regard to case.
    QTest::newRow("case") << "PLUGIN" << "description" << QString::fromUtf8("Skript för räknare") << true;
    // Surrounding double quotes are removed from the value.
    QTest::newRow("quoted") << "Plugin" << "Name" << "Kalkyl" << true;
    // When a key repeats, the first value wins.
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
    // The file is Windows-1252 with CRLF breaks, a semicolon comment line and a trailing space
    // after Description, which the expected value lacks.
    const QString path = env.writeFile("p.pli", "; plug-in\r\n[Plugin]\r\nDescription = Skript f\xf6r r\xe4knare \r\n"
                                                "Name=\"Kalkyl\"\r\nTwice=first\r\nTwice=second\r\n[Other]\r\nDescription=annat\r\n");
    const std::optional<QString> v = IniFile::read(path, section, key);
    QCOMPARE(v.has_value(), found);
    if (found)
        QCOMPARE(*v, expected);
    // A missing file gives no value for any section and key.
    QVERIFY(!IniFile::read(env.file("missing.ini"), section, key));
}

// Line filter passed to readCheckedDataLines; the lines of digits in the no-usable-line row fail
// it.
static bool startsWithLetter(const QString &line)
{
    return !line.isEmpty() && line.at(0).isLetter();
}

void TestTextCodec::damagedDataFiles_data()
{
    using P = CheckedData::Problem;
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("problem");
    // why holds a fragment of the Swedish message that c.why must contain.
    QTest::addColumn<QString>("why");
    QTest::newRow("sound, windows-1252") << QByteArray("r\xe4ka\r\nb\r\n") << int(P::None) << QString();
    QTest::newRow("sound, utf-8, tab and form feed") << QByteArray("r\xc3\xa4ka\tx\f\nb\n") << int(P::None) << QString();
    // A final end-of-file control byte is tolerated.
    QTest::newRow("end-of-file mark") << QByteArray("a\r\n\x1a") << int(P::None) << QString();
    QTest::newRow("utf-16 le, marked") << QByteArray("\xff\xfe" "a\0=\0b\0", 8) << int(P::Utf16) << u"UTF-16"_s;
    QTest::newRow("utf-16 be, marked") << QByteArray("\xfe\xff\0a\0=\0b", 8) << int(P::Utf16) << u"UTF-16"_s;
    // UTF-16 is recognized even without a mark.
    QTest::newRow("utf-16 le, unmarked") << QByteArray("a\0b\0c\0=\0d\0\r\0\n\0", 14) << int(P::Utf16)
                                         << u"UTF-16"_s;
    QTest::newRow("nul bytes") << QByteArray("ab\0\0\0\0cd", 8) << int(P::NotText) << u"binära data"_s;
    // Control characters other than tab and form feed make the file count as binary.
    QTest::newRow("control characters") << QByteArray("ab\x01\x02" "cd") << int(P::NotText) << u"binära data"_s;
    QTest::newRow("empty") << QByteArray() << int(P::Empty) << u"är tom."_s;
    // Lines of only blanks and tabs count as an empty file.
    QTest::newRow("blank lines") << QByteArray(" \r\n\t\r\n") << int(P::Empty) << u"är tom."_s;
    // The file has lines, but none passes startsWithLetter.
    QTest::newRow("no usable line") << QByteArray("1\r\n2\r\n") << int(P::NoEntries) << u"inga giltiga rader"_s;
}

void TestTextCodec::damagedDataFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, problem);
    QFETCH(QString, why);
    TestEnv env(false);
    const QString path = env.file("data.dat");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    const CheckedData c = readCheckedDataLines(path, startsWithLetter);
    QCOMPARE(int(c.problem), problem);
    // Only a substring is compared, so the rest of the message may change; the full text is
    // printed when the check fails.
    QVERIFY2(c.why.contains(why), qPrintable(c.why));
    QCOMPARE(c.ok(), problem == int(CheckedData::Problem::None));
    if (c.ok())
        QCOMPARE(c.lines.size(), 2);
}

void TestTextCodec::textLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("text");
    QTest::newRow("letters, tab, euro") << u"Rubrik,\tÅäö €"_s << true;
    // Characters beyond Windows-1252, including ones outside the basic plane, are still text.
    QTest::newRow("beyond windows-1252") << u"Ω 😀"_s << true;
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("control character") << u"a\u0002b"_s << false;
    QTest::newRow("nul") << QString(QChar(0)) << false;
    // A byte that Windows-1252 leaves undefined decodes to a character that does not count as
    // text.
    QTest::newRow("byte windows-1252 lacks") << decodeCp1252("a\x81") << false;
    QTest::newRow("delete") << u"a\u007fb"_s << false;
    // The replacement character marks lost data, so such a line is not text.
    QTest::newRow("replacement character") << u"a\ufffd"_s << false;
}

void TestTextCodec::textLines()
{
    QFETCH(QString, line);
    QFETCH(bool, text);
    QCOMPARE(isTextLine(line), text);
}

QTEST_MAIN(TestTextCodec)
#include "tst_TextCodec.moc"
