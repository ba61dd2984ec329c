/*
 * Tests the RTF path end to end. RtfWriter turns editor runs into ASCII-only RTF, and Rtf::read
 * parses bytes into a Document of blocks, runs, cells and problem messages. RtfHtml::convert makes
 * a page and a table of contents from that model, and RtfHtml::convertFile writes them beside an
 * input file while it reads. loadRtfView fills a RichEdit either from the model or straight from
 * bytes. Reader tests feed handmade and damaged bytes and check the plain text and the messages.
 * Filter and view tests require the streamed output to equal what the whole model gives.
 */
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include "documents/RtfHtml.h"
#include "documents/RtfReader.h"
#include "documents/RtfView.h"
#include "documents/RtfWriter.h"
#include "platform/RichEdit.h"

using namespace Qt::StringLiterals;

// RTF written from the editor's content, read back for viewing, and turned
// into HTML by the conversion filter; damaged files included.
class TestRtf : public QObject {
    Q_OBJECT

    // One colour per character of the read text (-1 where none was given),
    // line breaks between blocks counted as characters of the colour before.
    static QList<int> colorsOf(const Rtf::Document &doc)
    {
        QList<int> out;
        bool first = true;
        for (const Rtf::Block &b : doc.blocks) {
            // For blocks "ab" and "c" with colours 1 and 2 the result is 1,1,1,2. The break takes
            // the colour of the last character, or -1 when none came before.
            if (!first)
                out << (out.isEmpty() ? -1 : out.last());
            first = false;
            for (const Rtf::Run &r : b.runs)
                for (qsizetype i = 0; i < r.text.size(); ++i)
                    out << r.format.rgb;
        }
        return out;
    }

    // Writer runs carry their line breaks as characters, so this list lines up with the reader's
    // list when colours survive the round trip.
    static QList<int> colorsOf(const QList<RtfWriter::Run> &runs)
    {
        QList<int> out;
        for (const RtfWriter::Run &r : runs)
            for (qsizetype i = 0; i < r.text.size(); ++i)
                out << r.rgb;
        return out;
    }

    static QByteArray read(const QString &path)
    {
        QFile f(path);
        // An open failure gives an empty array, and the later content comparison then fails.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        // A failed check here returns only from this helper; the test goes on, already marked
        // failed.
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
    }

    static QString html(const QByteArray &rtf) { return RtfHtml::convert(Rtf::read(rtf)).html; }

    // The bytes the filter writes for a page: Windows-1252, every other
    // character as a numeric reference.
    static QByteArray windows1252(const QString &text)
    {
        QByteArray out;
        for (char32_t c : text.toUcs4()) {
            // Code points above 0xFFFF and characters the code page has no byte for become
            // references. So does any code point from 0x80 to 0x9F, whatever byte it maps to. For
            // example, 😀 (128512) gives &#128512;, while € maps to a byte and is written as that
            // byte.
            const uchar b = c <= 0xFFFF ? Rtf::unicodeToCp1252(QChar(char16_t(c))) : 0;
            if (b != 0 && !(c >= 0x80 && c <= 0x9F))
                out += char(b);
            else
                out += "&#" + QByteArray::number(quint32(c)) + ';';
        }
        return out;
    }

    // Headings, tables, pictures and characters outside the code page, long
    // enough that the page is written in many pieces.
    static QByteArray mixedDocument(int paragraphs)
    {
        // Paragraph kinds cycle by n % 4. Headings use style 1 + n % 8 / 4: n=0 gives s1, n=4
        // gives s2 (4 % 8 = 4, 4 / 4 = 1), and n=8 gives s1 again.
        QByteArray out = "{\\rtf1{\\stylesheet{\\s1 heading 1;}{\\s2 heading 2;}}"
                         "{\\colortbl;\\red0\\green128\\blue0;}\n";
        for (int n = 0; n < paragraphs; ++n) {
            const QByteArray k = QByteArray::number(n);
            switch (n % 4) {
            case 0:
                out += "\\pard\\s" + QByteArray::number(1 + n % 8 / 4) + " Rubrik " + k + " \\u937?\\par\n";
                break;
            case 1:
                // Bold coloured text, code-page escapes, a surrogate pair and a line break inside
                // one paragraph.
                out += "\\pard Text {\\b\\cf1 fet " + k + "} r\\'e4ksm\\'f6rg\\'e5s \\u-10179?\\u-8704?\\line rad\\par\n";
                break;
            case 2:
                out += "\\trowd\\cellx1000\\cellx2000\\pard\\intbl A" + k + "\\cell {\\i B}\\cell\\row\n";
                break;
            default:
                // A picture group whose data must not reach the text, next to characters the page
                // must escape.
                out += "\\pard Bild {\\pict\\jpegblip 0011aabb} <&>\\par\n";
                break;
            }
        }
        return out;
    }

private Q_SLOTS:
    // ---- the writer ----

    void writerEscapesAndStaysAscii()
    {
        // Runs mix braces and a backslash, code-page letters, Greek letters outside the code page,
        // an emoji beyond 0xFFFF, a tab, a newline and an underlined run.
        const QList<RtfWriter::Run> runs{
            {u"Åsa & Örjan {x} \\ "_s, -1, false},
            {u"röd\nrad två\t€ Ωμέγα 😀"_s, 0xCC0000, false},
            {u" understruken"_s, 0xCC0000, true},
        };
        const QByteArray rtf = RtfWriter::write(runs);
        // Checks every byte, so a single raw byte of 0x80 or above fails.
        for (char c : rtf)
            QVERIFY2(uchar(c) < 0x80, "every character outside ASCII goes as an escape");
        QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
        QVERIFY(rtf.contains("\\u197\\'c5sa"));               // Å with its Windows-1252 stand-in
        QVERIFY(rtf.contains("\\{x\\} \\\\"));
        QVERIFY(rtf.contains("\\par\r\n"));
        QVERIFY(rtf.contains("\\u8364\\'80"));                 // € is 0x80 in the code page
        QVERIFY(rtf.contains("\\u937?"));                      // Ω has no byte there
        // U+1F600 splits into 0xD83D and 0xDE00; as signed 16-bit values these are 55357 - 65536 =
        // -10179 and 56832 - 65536 = -8704.
        QVERIFY(rtf.contains("\\u-10179?\\u-8704?"));          // outside the BMP: a surrogate pair, signed
        // 0xCC0000 read as RGB gives red 204 and no green or blue; the table starts with an empty
        // entry before it.
        QVERIFY(rtf.contains("{\\colortbl;\\red204\\green0\\blue0;}"));
        QVERIFY(rtf.contains("\\ul "));
        QVERIFY(rtf.trimmed().endsWith('}'));
    }

    void writerReaderRoundTrip()
    {
        // Covers a blank line (two newlines), a leading tab, quotes and dashes from the code page,
        // and runs with and without colour.
        const QList<RtfWriter::Run> runs{
            {u"Rubrik: smörgåsbord på Åland\n"_s, 0x800000, false},
            {u"<P>"_s, 0x0000FF, false},
            {u"Hej {där} \\ ÄÖÜ ß é € “citat” – Ωμέγα 😀\n\n"_s, -1, false},
            {u"</P>"_s, 0x0000FF, false},
            {u"\tslut"_s, -1, true},
        };
        QString text;
        for (const auto &r : runs)
            text += r.text;
        const Rtf::Document doc = Rtf::read(RtfWriter::write(runs));
        // The messages are joined into the failure text, so an unexpected one is shown.
        QVERIFY2(doc.problems.isEmpty(), qPrintable(doc.problems.join(u" | "_s)));
        QCOMPARE(Rtf::plainText(doc), text);
        QCOMPARE(colorsOf(doc), colorsOf(runs));
        // The underline mark comes back on its run.
        const Rtf::Runs &last = doc.blocks.last().runs;
        QVERIFY(last.last().format.underline);
        QVERIFY(!doc.blocks.first().runs.first().format.underline);
    }

    void editorContentRoundTrip()
    {
        RichEdit editor;
        editor.setText(u"<B>Räksmörgås</B>\nåäö ÅÄÖ\n\nsista raden"_s);
        // The selections cover "<B>" (0 to 2), "Räksmörgås" (3 to 12), "</B>" (13 to 16) and "åäö"
        // (18 to 20, after the newline at 17).
        editor.select(0, 3);
        editor.setSelColor(0x0000FF);        // colour numbers: red in the low byte
        editor.select(3, 10);
        editor.setSelColor(0x008000);
        editor.select(13, 4);
        editor.setSelColor(0x0000FF);
        editor.select(18, 3);
        editor.setSelUnderline(true);
        editor.setSelStart(editor.textLength());
        editor.insertPicture(QImage(4, 4, QImage::Format_RGB32));   // shown, never saved

        // Concatenated, the runs must equal the editor's raw text, with no character lost or
        // added.
        const QList<RtfWriter::Run> runs = RtfWriter::runsOf(editor.document());
        QString fromRuns;
        for (const auto &r : runs)
            fromRuns += r.text;
        QCOMPARE(fromRuns, editor.toRawText());

        const Rtf::Document doc = Rtf::read(RtfWriter::write(runs));
        QCOMPARE(Rtf::plainText(doc), editor.toRawText());
        const Rtf::Run &tag = doc.blocks.at(0).runs.at(0);
        QCOMPARE(tag.text, u"<B>"_s);
        // The editor's 0x0000FF has red in its low byte; the reader reports RGB with red in the
        // high byte, hence 0xFF0000.
        QCOMPARE(tag.format.rgb, 0xFF0000);   // the editor's red as RGB
        QCOMPARE(doc.blocks.at(0).runs.at(1).text, u"Räksmörgås"_s);
        QCOMPARE(doc.blocks.at(0).runs.at(1).format.rgb, 0x008000);
        // Block 1 is the second line; the run holding åäö must carry the underline.
        bool underlined = false;
        for (const Rtf::Run &r : doc.blocks.at(1).runs)
            if (r.text.contains(u"åäö"_s))
                underlined = r.format.underline;
        QVERIFY(underlined);
    }

    // ---- the reader ----

    void readerFormats()
    {
        // The tables, info, header, field instruction and starred unknown group must add no text.
        // The field result is kept, and the no-break escape becomes U+00A0.
        const QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\n"
            "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\n"
            "{\\info{\\title Hemlig titel}{\\author N}}{\\header sidhuvud\\par}\n"
            "\\pard\\plain\\fs24 Vanlig {\\b fet}{\\i kursiv}{\\ul under}{\\fs40 stor}{\\cf2 bl\\'e5}\\~x\\par\n"
            "{\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt l\\'e4nk}}{\\*\\okand gömd}\\par\n"
            "\\b halv\\plain vanlig\\par}";
        const Rtf::Document doc = Rtf::read(rtf);
        QVERIFY(doc.problems.isEmpty());
        QCOMPARE(Rtf::plainText(doc), u"Vanlig fetkursivunderstorblå\u00A0x\nlänk\nhalvvanlig"_s);
        const Rtf::Runs &runs = doc.blocks.at(0).runs;
        auto runWith = [&runs](const QString &text) {
            for (const Rtf::Run &r : runs)
                if (r.text == text)
                    return r.format;
            // A run that is not found gives halfPoints -1, so a size check fails instead of
            // matching a default.
            return Rtf::CharFormat{.halfPoints = -1};
        };
        QVERIFY(runWith(u"fet"_s).bold);
        QVERIFY(runWith(u"kursiv"_s).italic);
        QVERIFY(runWith(u"under"_s).underline);
        QCOMPARE(runWith(u"stor"_s).halfPoints, 40);
        // The plain text gets its size from \fs24 after \plain.
        QCOMPARE(runWith(u"Vanlig "_s).halfPoints, 24);
        // Colour index 2 is the table's third entry, blue 255, which is 0x0000FF as RGB.
        QCOMPARE(runWith(u"blå"_s).rgb, 0x0000FF);
        QVERIFY(!runWith(u"blå"_s).bold);   // the group ended the bold
        // Block 2 is the last paragraph: its first run is bold, and \plain resets the second.
        QVERIFY(doc.blocks.at(2).runs.at(0).format.bold);
        QVERIFY(!doc.blocks.at(2).runs.at(1).format.bold);   // \plain
    }

    void readerHeadingsTablesPictures()
    {
        // The style sheet defines four styles. In the body, \outlinelevel2 gives heading 3 (level
        // plus one), and the second row's first-shape picture group sits next to its old-reader
        // alternative.
        const QByteArray rtf = "{\\rtf1\\ansi{\\stylesheet{\\s0 Normal;}{\\s1\\outlinelevel0 heading 1;}{\\s2\\sbasedon0 Rubrik 2;}{\\*\\cs10 Default Paragraph Font;}}\n"
            "\\pard\\plain\\s1 Kapitel\\par\n"
            "\\pard\\plain\\s2 Avsnitt\\par\n"
            "\\pard\\plain\\outlinelevel2 Niv\\'e5 tre\\par\n"
            "\\pard\\plain Text\\par\n"
            "\\trowd\\cellx1000\\cellx2000\\pard\\intbl A1\\cell B1\\par rad2\\cell\\row\n"
            "\\trowd\\pard\\intbl \\cell {\\*\\shppict{\\pict\\jpegblip ffd8}}{\\nonshppict{\\pict\\wmetafile8 0100}}\\cell\\row\n"
            "\\pard Efter\\par}";
        const Rtf::Document doc = Rtf::read(rtf);
        QVERIFY(doc.problems.isEmpty());
        // Seven blocks: three headings, plain text, two table rows and the last paragraph.
        QCOMPARE(doc.blocks.size(), 7);
        QCOMPARE(doc.blocks.at(0).heading, 1);
        QCOMPARE(doc.blocks.at(1).heading, 2);
        QCOMPARE(doc.blocks.at(2).heading, 3);
        QCOMPARE(doc.blocks.at(3).heading, 0);   // \pard ends a heading
        QVERIFY(doc.blocks.at(4).tableRow);
        QCOMPARE(doc.blocks.at(4).cells.size(), 2);
        // A \par inside a cell is a line break within that cell, not a new block.
        QCOMPARE(Rtf::plainText(doc.blocks.at(4).cells.at(1)), u"B1\nrad2"_s);
        const Rtf::Block &second = doc.blocks.at(5);
        // The second row has no \cellx, yet its two cells come from its two \cell marks.
        QCOMPARE(second.cells.size(), 2);
        QVERIFY(second.cells.at(0).isEmpty());
        // One picture: the stand-in for old readers is not a second one.
        QCOMPARE(second.cells.at(1).size(), 1);
        QCOMPARE(second.cells.at(1).at(0).picture, u"jpg"_s);
        QCOMPARE(Rtf::plainText(doc.blocks.at(6).runs), u"Efter"_s);
    }

    void readerUnicode_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("text");
        QTest::newRow("stand-in skipped") << QByteArray("{\\rtf1 \\u228\\'e4 \\u246?x}") << u"ä öx"_s;
        QTest::newRow("uc2") << QByteArray("{\\rtf1\\uc2 \\u8364??y}") << u"€y"_s;
        QTest::newRow("uc0") << QByteArray("{\\rtf1\\uc0 \\u229 z}") << u"åz"_s;
        // -3 + 65536 = 65533, which is U+FFFD.
        QTest::newRow("negative") << QByteArray("{\\rtf1 \\u-3?}") << u"\uFFFD"_s;
        QTest::newRow("surrogate pair") << QByteArray("{\\rtf1 \\u-10179?\\u-8704?!}") << u"😀!"_s;
        QTest::newRow("stand-in ends with the group") << QByteArray("{\\rtf1 {\\uc3\\u228}abc}") << u"äabc"_s;
        // Hex escapes and a raw byte above 0x7F are both read through Windows-1252.
        QTest::newRow("cp1252 bytes") << QByteArray("{\\rtf1 \\'80 \\'93q\\'94 \xe5}") << u"€ “q” å"_s;
        // Named symbols and escaped braces and backslash become their characters.
        QTest::newRow("symbols") << QByteArray("{\\rtf1 a\\emdash b\\tab c\\{\\}\\\\}") << u"a—b\tc{}\\"_s;
    }

    void readerUnicode()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, text);
        const Rtf::Document doc = Rtf::read(rtf);
        QCOMPARE(Rtf::plainText(doc), text);
    }

    // Damaged and hostile files: each is read as far as it goes and ends
    // with a message or with the text that was there, never a crash or a hang.
    void hostileFiles_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        // Part of a message; empty: none expected; "*": whatever the bytes make
        // of it, and the text need only begin with the column's.
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("text");       // what must have been read

        // A fixed seed makes the garbage the same on every run.
        QRandomGenerator gen(27);
        QByteArray garbage(200000, '\0');
        for (char &c : garbage)
            c = char(gen.bounded(256));
        garbage[0] = 'M';
        garbage[1] = 'Z';
        // Ten megabytes of hex digits to stand as picture data.
        const QByteArray hex = QByteArray(10 * 1024 * 1024, 'a');

        QTest::newRow("braces never closed") << QByteArray("{\\rtf1 Hej {\\b fet {\\i kursiv")
                                             << u"slutar innan"_s << u"Hej fet kursiv"_s;
        QTest::newRow("too many closing braces") << QByteArray("{\\rtf1 A}} B}")
                                                 << u"fler avslutande"_s << u"A B"_s;
        // The explicit size keeps the three NUL bytes: 9 bytes of RTF, 2 of CR LF and 3 NULs make
        // 14.
        QTest::newRow("padding after the end") << QByteArray("{\\rtf1 A}\r\n\0\0\0", 14) << QString() << u"A"_s;
        // The picture data is dropped; the spaces on both sides of its group remain, giving two
        // spaces.
        QTest::newRow("10 MB picture") << QByteArray("{\\rtf1 f\\'f6re {\\pict\\pngblip " + hex + "} efter}")
                                       << QString() << u"före  efter"_s;
        QTest::newRow("10 MB picture never closed") << QByteArray("{\\rtf1 f\\'f6re {\\pict\\pngblip " + hex)
                                                    << u"slutar innan"_s << u"före "_s;
        QTest::newRow("binary garbage") << garbage << u"inte en RTF-fil"_s << QString();
        // Bytes 2 to 5001 of the garbage after a valid start; what they make depends on the bytes,
        // so only the start of the text is checked.
        QTest::newRow("garbage after the header") << QByteArray("{\\rtf1 text " + garbage.mid(2, 5000) + "}")
                                                  << u"*"_s << u"text "_s;
        QTest::newRow("bin longer than the file") << QByteArray("{\\rtf1 A\\bin999999999 xyz}")
                                                  << u"binärt block"_s << u"A"_s;
        // The \bin count does not fit in an int and must still give the block message, not a
        // crash.
        QTest::newRow("bin past int") << QByteArray("{\\rtf1 A\\bin99999999999999999999 xyz}")
                                      << u"binärt block"_s << u"A"_s;
        // The three bytes after \bin3 and its delimiter space are "}}{", skipped unread. What
        // follows, "}B}", closes the group, adds B and ends the file, with no message.
        QTest::newRow("bin skips its bytes") << QByteArray("{\\rtf1 A{\\*\\objdata\\bin3 }}{}B}")
                                             << QString() << u"AB"_s;
        // 200000 unclosed braces test how deep the reader nests.
        QTest::newRow("deep nesting") << QByteArray("{\\rtf1 djup" + QByteArray(200000, '{') + "x")
                                      << u"djupt nästlade"_s << u"djup"_s;
        QTest::newRow("huge numbers") << QByteArray("{\\rtf1\\fs99999999999999999999\\cf-99999999999999\\uc99999999 Q\\s-5\\outlinelevel99999999999 R}")
                                      << QString() << u"QR"_s;
        QTest::newRow("long control word") << QByteArray("{\\rtf1 \\" + QByteArray(100000, 'w') + "1 ok}")
                                           << QString() << u"ok"_s;
        QTest::newRow("backslash at the end") << QByteArray("{\\rtf1 A\\") << u"slutar innan"_s << u"A"_s;
        QTest::newRow("hex escape at the end") << QByteArray("{\\rtf1 A\\'") << u"slutar innan"_s << u"A"_s;
        // An explicit size of 13 is needed because the bytes contain a NUL: 8 bytes before it,
        // then NUL, B, 0x01, C and the brace.
        QTest::newRow("NUL and control bytes") << QByteArray("{\\rtf1 A\0B\x01" "C}", 13)
                                               << u"inte hör hemma"_s << u"ABC"_s;
        // Escapes naming control characters add nothing to the text and raise no message.
        QTest::newRow("control characters as escapes") << QByteArray("{\\rtf1 A\\u0?B\\u1?C\\u-65535?D}")
                                                       << QString() << u"ABCD"_s;
        QTest::newRow("empty file") << QByteArray() << u"inte en RTF-fil"_s << QString();
        QTest::newRow("only a header") << QByteArray("{\\rtf") << u"slutar innan"_s << QString();
        // Colour indexes past the one-entry table, or negative, leave the text as read with no
        // message.
        QTest::newRow("colour index out of range") << QByteArray("{\\rtf1{\\colortbl;}\\cf7 X\\cf-1 Y}")
                                                   << QString() << u"XY"_s;
    }

    void hostileFiles()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, problem);
        QFETCH(QString, text);
        const Rtf::Document doc = Rtf::read(rtf);
        const QString joined = doc.problems.join(u" | "_s);
        // An asterisk checks only the start of the text. An empty column requires no messages. Any
        // other value must appear in the joined messages.
        if (problem == u"*"_s)
            QVERIFY(Rtf::plainText(doc).startsWith(text));
        else if (problem.isEmpty())
            QVERIFY2(doc.problems.isEmpty(), qPrintable(joined));
        else
            QVERIFY2(joined.contains(problem), qPrintable(joined));
        if (problem != u"*"_s)
            QCOMPARE(Rtf::plainText(doc), text);
        // The filter writes a page of whatever was read.
        const RtfHtml::Result r = RtfHtml::convert(doc);
        QVERIFY(r.html.contains(u"</HEAD><BODY>"_s));
        QCOMPARE(r.problems, doc.problems);
    }

    // ---- the conversion filter ----

    void htmlPage_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QStringList>("inPage");
        QTest::addColumn<QStringList>("inContents");   // empty: no table of contents

        // Headings get anchors RTFT1, RTFT2 numbered in order, with < and > escaped; the contents
        // link each one to temp.html.
        QTest::newRow("headings")
            << QByteArray("{\\rtf1{\\stylesheet{\\s1 heading 1;}{\\s2 heading 2;}}\\pard\\s1 Inledning\\par\\pard Text\\par\\pard\\s2 Bakgrund och <m\\'e5l>\\par}")
            << QStringList{u"</HEAD><BODY>\r\n<H1><A NAME=\"RTFT1\">Inledning</A></H1>\r\n<P>Text</P>\r\n"_s,
                           u"<H2><A NAME=\"RTFT2\">Bakgrund och &lt;mål&gt;</A></H2>"_s}
            << QStringList{u"<A HREF=\"temp.html#RTFT1\">Inledning</A><BR>"_s,
                           u"<A HREF=\"temp.html#RTFT2\">Bakgrund och &lt;mål&gt;</A><BR>"_s, u"</HEAD><BODY>"_s};
        // Each row becomes a TR and each \cell closes a TD; the rows are wrapped in one TABLE
        // between the paragraphs.
        QTest::newRow("table")
            << QByteArray("{\\rtf1\\pard F\\'f6re\\par\\trowd\\pard\\intbl Namn\\cell {\\b \\'c5lder}\\cell\\row\\trowd\\pard\\intbl Eva\\cell 42\\cell\\row\\pard Efter\\par}")
            << QStringList{u"<P>Före</P>\r\n<TABLE BORDER=1>\r\n<TR><TD>Namn</TD><TD><B>Ålder</B></TD></TR>\r\n"
                           "<TR><TD>Eva</TD><TD>42</TD></TR>\r\n</TABLE>\r\n<P>Efter</P>"_s}
            << QStringList{};
        // The cells of a row are its cells with or without "\\intbl".
        QTest::newRow("table without intbl")
            << QByteArray("{\\rtf1\\pard F\\'f6re\\par\\trowd\\cellx1000\\cellx2000\\pard Namn\\cell {\\b \\'c5lder}\\cell\\row"
                          "\\trowd\\cellx1000\\cellx2000 Eva\\par Svensson\\cell 42\\cell\\row\\pard Efter\\par}")
            << QStringList{u"<P>Före</P>\r\n<TABLE BORDER=1>\r\n<TR><TD>Namn</TD><TD><B>Ålder</B></TD></TR>\r\n"
                           "<TR><TD>Eva<BR>\r\nSvensson</TD><TD>42</TD></TR>\r\n</TABLE>\r\n<P>Efter</P>"_s}
            << QStringList{};
        // Pictures become numbered links with their type's suffix; the old-reader alternative
        // beside the second is not counted, so there is no third link.
        QTest::newRow("pictures")
            << QByteArray("{\\rtf1\\pard Se {\\pict\\pngblip 89504e47} och {\\*\\shppict{\\pict\\jpegblip ffd8}}{\\nonshppict{\\pict\\wmetafile8 01}}.\\par}")
            << QStringList{u"<P>Se <A HREF=\"bild1.png\">Click here for Picture </A> och "
                           "<A HREF=\"bild2.jpg\">Click here for Picture </A>.</P>"_s}
            << QStringList{};
        // Colour, size, bold, italic and underline nest in that order inside the paragraph. An
        // empty paragraph gives a lone BR.
        QTest::newRow("formats")
            << QByteArray("{\\rtf1{\\colortbl;\\red0\\green128\\blue0;}\\pard {\\cf1\\fs36\\b\\i\\ul A&B}\\line ny\\par\\pard\\par}")
            << QStringList{u"<P><FONT COLOR=\"#008000\" SIZE=5><B><I><U>A&amp;B</U></I></B></FONT><BR>\r\nny</P>\r\n<BR>\r\n"_s}
            << QStringList{};
    }

    void htmlPage()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QStringList, inPage);
        QFETCH(QStringList, inContents);
        const RtfHtml::Result r = RtfHtml::convert(Rtf::read(rtf));
        for (const QString &part : inPage)
            QVERIFY2(r.html.contains(part), qPrintable(r.html));
        // Every page ends with the closing BODY and HTML tags, whatever came before.
        QVERIFY(r.html.endsWith(u"</BODY>\r\n</HTML>\r\n"_s));
        if (inContents.isEmpty())
            QVERIFY(r.contents.isEmpty());
        for (const QString &part : inContents)
            QVERIFY2(r.contents.contains(part), qPrintable(r.contents));
    }

    void filterFiles()
    {
        QTemporaryDir dir;
        const QString in = dir.filePath(u"temp.rtf"_s);
        // Left from an earlier run: must not pass for this one's.
        write(dir.filePath(u"temp(.htm"_s), "gammal");
        write(dir.filePath(u"temp.txt"_s), "gammal");
        write(in, "{\\rtf1\\pard R\\'e4ksm\\'f6rg\\'e5s \\u937?\\u-10179?\\u-8704? slut\\par}");
        // 0 means success.
        QCOMPARE(RtfHtml::convertFile(in), 0);
        const QByteArray page = read(dir.filePath(u"temp.htm"_s));
        // Windows-1252, with what it cannot hold as references.
        QVERIFY2(page.contains("<P>R\xe4ksm\xf6rg\xe5s &#937;&#128512; slut</P>\r\n"), page.constData());
        QVERIFY(!QFile::exists(dir.filePath(u"temp(.htm"_s)));
        QVERIFY(!QFile::exists(dir.filePath(u"temp.txt"_s)));

        // A heading, then text cut off in a bold group: the conversion still succeeds and writes
        // all three files.
        write(in, "{\\rtf1{\\stylesheet{\\s1 heading 1;}}\\pard\\s1 Del\\par\\pard Text {\\b halv");
        QCOMPARE(RtfHtml::convertFile(in), 0);
        QVERIFY(read(dir.filePath(u"temp(.htm"_s)).contains("temp.html#RTFT1"));
        QVERIFY(read(dir.filePath(u"temp.htm"_s)).contains("<B>halv</B>"));
        QVERIFY(read(dir.filePath(u"temp.txt"_s)).contains("slutar innan"));

        QString why;
        // A missing input returns 1, names the path in the reason, and writes no page.
        QCOMPARE(RtfHtml::convertFile(dir.filePath(u"saknas.rtf"_s), &why), 1);
        QVERIFY(why.contains(u"saknas.rtf"_s));
        QVERIFY(!QFile::exists(dir.filePath(u"saknas.htm"_s)));
    }

    void filterFileIsTheConvertedPage_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::newRow("short") << mixedDocument(12);
        // 20000 paragraphs, so the page is written in many pieces.
        QTest::newRow("many pieces") << mixedDocument(20000);
        // Dropping the last 30 bytes cuts the document mid-paragraph.
        QTest::newRow("cut short") << mixedDocument(401).chopped(30);
        QTest::newRow("no headings") << QByteArray("{\\rtf1\\pard Bara text\\par\\trowd\\pard\\intbl A\\cell\\row}");
        QTest::newRow("not rtf") << QByteArray("Hej");
    }

    // The filter writes its files while it reads; they hold exactly the page
    // and the table of contents made from the whole model.
    void filterFileIsTheConvertedPage()
    {
        QFETCH(QByteArray, rtf);
        QTemporaryDir dir;
        const QString in = dir.filePath(u"temp.rtf"_s);
        write(in, rtf);
        // The call returns 0 even for bytes that are not RTF; that case shows up in the messages
        // file instead.
        QCOMPARE(RtfHtml::convertFile(in), 0);
        const RtfHtml::Result r = RtfHtml::convert(Rtf::read(rtf));
        QCOMPARE(read(dir.filePath(u"temp.htm"_s)), windows1252(r.html));
        QCOMPARE(QFile::exists(dir.filePath(u"temp(.htm"_s)), !r.contents.isEmpty());
        if (!r.contents.isEmpty())
            QCOMPARE(read(dir.filePath(u"temp(.htm"_s)), windows1252(r.contents));
        // The messages file exists only when there are messages: each followed by CR LF and
        // encoded like the page.
        QCOMPARE(QFile::exists(dir.filePath(u"temp.txt"_s)), !r.problems.isEmpty());
        if (!r.problems.isEmpty())
            QCOMPARE(read(dir.filePath(u"temp.txt"_s)), windows1252(r.problems.join(u"\r\n"_s) + u"\r\n"_s));
    }

    // ---- the view ----

    void viewShowsFormats()
    {
        // The source has plain, bold and coloured text, a two-cell row and a picture.
        const QByteArray rtf = "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\pard Vanlig {\\b fet} {\\cf1 r\\'f6d}\\par\n"
            "\\trowd\\pard\\intbl A\\cell B\\cell\\row\\pard {\\pict\\pngblip 00}\\par}";
        RichEdit editor;
        editor.setText(u"gammal text"_s);
        loadRtfView(&editor, Rtf::read(rtf));
        // The old text is replaced. Row cells are joined by a tab, and the picture shows as a text
        // marker.
        QCOMPARE(editor.toRawText(), u"Vanlig fet röd\nA\tB\n[Bild]"_s);
        // The load adds no undo step and leaves the document unmodified.
        QVERIFY(!editor.document()->isUndoAvailable());
        QVERIFY(!editor.document()->isModified());
        QTextCursor at(editor.document());
        at.setPosition(8);   // the format of the character before: the "f" of "fet"
        QCOMPARE(at.charFormat().fontWeight(), int(QFont::Bold));
        // Position 7 takes the format of the space before "fet".
        at.setPosition(7);
        QCOMPARE(at.charFormat().fontWeight(), int(QFont::Normal));
        // Character 11 is the r of "röd", coloured by \cf1, whose table entry is red 255.
        editor.select(11, 1);
        QCOMPARE(editor.selColor(), 0x0000FF);   // colour number: red in the low byte
    }

    void viewFromBytes_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::newRow("short") << mixedDocument(12);
        QTest::newRow("longer") << mixedDocument(1000);
        // The same document cut off mid-paragraph, so the bytes load must stop and report as the
        // model did.
        QTest::newRow("cut short") << mixedDocument(401).chopped(30);
        QTest::newRow("not rtf") << QByteArray("Hej");
    }

    // Read straight into the editor, a file shows as from the whole model,
    // formats included, and tells the same problems.
    void viewFromBytes()
    {
        QFETCH(QByteArray, rtf);
        const Rtf::Document doc = Rtf::read(rtf);
        RichEdit fromModel, fromBytes;
        loadRtfView(&fromModel, doc);
        fromBytes.setText(u"gammal text"_s);
        // Loading from bytes returns the same messages the model holds.
        QCOMPARE(loadRtfView(&fromBytes, rtf), doc.problems);
        QCOMPARE(fromBytes.toRawText(), fromModel.toRawText());
        // Comparing the HTML of both documents also compares formats, not only text.
        QCOMPARE(fromBytes.document()->toHtml(), fromModel.document()->toHtml());
        QVERIFY(!fromBytes.document()->isUndoAvailable());
        QVERIFY(!fromBytes.document()->isModified());
    }
};

QTEST_MAIN(TestRtf)
#include "tst_Rtf.moc"
