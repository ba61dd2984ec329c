/*
 * Qt Test cases for TagScanner. classifyTag sorts the text between "<" and ">" into a TagKind.
 * scanTags returns one TagRun (pos, length, kind) for each tag's inner text, in text order. tagEnd
 * finds the ">" that closes a tag and passes over any ">" inside a quoted attribute value. The
 * rows are data-driven, and expected runs are compared as whole lists.
 */
#include <QtTest>

#include "documents/TagScanner.h"

using namespace Qt::StringLiterals;

// Registers the type so that QList<TagRun> can serve as a QTest column and be read with QFETCH.
Q_DECLARE_METATYPE(QList<TagRun>)

namespace {
TagRun run(int pos, int length, TagKind kind) { return TagRun{pos, length, kind}; }
}

class TstTagScanner : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void classify_data();
    void classify();
    void scan_data();
    void scan();
    void offsetShiftsEveryRun();
    void bigTextIsOnePassInOrder();
    void tagEndRespectsQuotes_data();
    void tagEndRespectsQuotes();
};

// A quote opens a value only after "=", with blanks allowed around the "=". A quote that is never
// closed quotes nothing, and a quoted value may span lines.
void TstTagScanner::tagEndRespectsQuotes_data()
{
    QTest::addColumn<QString>("text");   // "^" marks the expected end; none: -1
    QTest::addColumn<int>("from");
    QTest::newRow("plain tag") << u"<BODY BGCOLOR=#FFFFFF^>x>"_s << 0;
    QTest::newRow("double-quoted >") << u"<BODY ONLOAD=\"if (a>b) go()\"^>"_s << 0;
    QTest::newRow("single-quoted >") << u"<a title='1>0' href=x^>"_s << 0;
    QTest::newRow("blanks round =") << u"<a title = \"a>b\" ^>"_s << 0;
    // From 3 the search starts past the first ">", and the quote in "it"s" does not follow "=".
    QTest::newRow("quote not after = quotes nothing") << u"<p>it\"s^>"_s << 3;
    QTest::newRow("apostrophe in a word") << u"<IMG ALT=Peter's^> and 'x>'"_s << 0;
    QTest::newRow("quote inside a value's text") << u"<IMG ALT=\"Vår 'bild'\"^>"_s << 0;
    QTest::newRow("unclosed quote quotes nothing") << u"<a href=\"x.htm^>text"_s << 0;
    QTest::newRow("value spans lines") << u"<a title=\"a\n>b\"\n^>"_s << 0;
    // Index 6 is the "X", so the search starts inside the tag and still sees the quoted ">" as
    // part of a value.
    QTest::newRow("from inside the tag") << u"<BODY X=\">\" Y=1^>"_s << 6;
    QTest::newRow("no end") << u"<BODY X=\">\""_s << 0;
    QTest::newRow("empty") << QString() << 0;
}

void TstTagScanner::tagEndRespectsQuotes()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    // Since "^" stands just before the ">", its index equals that ">" after removal. With no "^",
    // indexOf gives -1, which is the expected "not found".
    const qsizetype mark = text.indexOf(u'^');
    text.remove(u'^');
    QCOMPARE(tagEnd(text, from), mark);
}

// Link needs "a", exactly one space and then "href", in any case; "a" followed by a tab, two
// blanks or another attribute is Tagg. A name beginning "img" is Img, but "IM" is too short. Text
// starting with "!" is Rem, while a blank before the "!" gives Tagg.
void TstTagScanner::classify_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("kind");
    const int rem = int(TagKind::Rem), link = int(TagKind::Link), img = int(TagKind::Img), tagg = int(TagKind::Tagg);
    QTest::newRow("a href") << "a href=x.htm" << link;
    QTest::newRow("A HREF") << "A HREF=x" << link;
    QTest::newRow("a Href mixed") << "a Href=x" << link;
    QTest::newRow("end tag /a") << "/a" << tagg;
    QTest::newRow("A two blanks") << "A  HREF=x" << tagg;
    QTest::newRow("A tab") << "A\tHREF=x" << tagg;
    QTest::newRow("A NAME") << "A NAME=x" << tagg;
    QTest::newRow("IMG SRC") << "IMG SRC=x.gif" << img;
    QTest::newRow("img") << "img" << img;
    QTest::newRow("Img mixed") << "iMg src=a" << img;
    QTest::newRow("comment") << "!-- x --" << rem;
    QTest::newRow("doctype") << "!DOCTYPE HTML" << rem;
    QTest::newRow("B") << "B" << tagg;
    QTest::newRow("i alone") << "i" << tagg;
    QTest::newRow("address") << "address" << tagg;
    QTest::newRow("IM too short") << "IM" << tagg;
    QTest::newRow("blank then !") << " !x" << tagg;
}

void TstTagScanner::classify()
{
    QFETCH(QString, tag);
    QFETCH(int, kind);
    QCOMPARE(int(classifyTag(tag)), kind);
}

// pos is the index just after "<", and length runs up to the ">". For example, in "x<a
// href=x.htm>y" the "<" is at 1, so pos is 2 and the inner text "a href=x.htm" has length 12.
void TstTagScanner::scan_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<TagRun>>("runs");
    using K = TagKind;
    QTest::newRow("link") << "x<a href=x.htm>y" << QList<TagRun>{run(2, 12, K::Link)};
    QTest::newRow("link with end tag") << "<A HREF=x>t</A>" << QList<TagRun>{run(1, 8, K::Link), run(12, 2, K::Tagg)};
    QTest::newRow("picture") << "<IMG SRC=x.gif>" << QList<TagRun>{run(1, 13, K::Img)};
    QTest::newRow("comment") << "<!-- hej -->" << QList<TagRun>{run(1, 10, K::Rem)};
    QTest::newRow("doctype") << "<!DOCTYPE HTML>" << QList<TagRun>{run(1, 13, K::Rem)};
    // Each tag is coloured where it stands, not where its text is found first.
    QTest::newRow("P Paragraph P") << "<P>Paragraph<P>" << QList<TagRun>{run(1, 1, K::Tagg), run(13, 1, K::Tagg)};
    QTest::newRow("p paragraph p") << "<p>paragraph<p>" << QList<TagRun>{run(1, 1, K::Tagg), run(13, 1, K::Tagg)};
    QTest::newRow("B pair after earlier B") << "<B>a</B> <B>b</B>"
                                            << QList<TagRun>{run(1, 1, K::Tagg), run(5, 2, K::Tagg),
                                                             run(10, 1, K::Tagg), run(14, 2, K::Tagg)};
    // A tag with no ">" runs to the end of the text: pos 6, length 9.
    QTest::newRow("no closing bracket") << "text <img src=a" << QList<TagRun>{run(6, 9, K::Img)};
    QTest::newRow("no tags") << "plain text > here" << QList<TagRun>{};
    QTest::newRow("empty text") << "" << QList<TagRun>{};
    QTest::newRow("empty tag") << "a<>b" << QList<TagRun>{};
    QTest::newRow("final lt") << "abc<" << QList<TagRun>{};
    QTest::newRow("single lt") << "<" << QList<TagRun>{};
    // A second "<" inside a tag does not start a new one, so the run covers "a<b".
    QTest::newRow("lt inside tag") << "<a<b>" << QList<TagRun>{run(1, 3, K::Tagg)};
    QTest::newRow("gt before lt") << ">x<b>" << QList<TagRun>{run(3, 1, K::Tagg)};
    QTest::newRow("tag across lines") << "<p\nclass=x>" << QList<TagRun>{run(1, 9, K::Tagg)};
    QTest::newRow("adjacent tags") << "<b><i>" << QList<TagRun>{run(1, 1, K::Tagg), run(4, 1, K::Tagg)};
}

void TstTagScanner::scan()
{
    QFETCH(QString, text);
    QFETCH(QList<TagRun>, runs);
    QCOMPARE(scanTags(text), runs);
}

void TstTagScanner::offsetShiftsEveryRun()
{
    // The offset is added to every pos: runs at 1 and 5 become 101 and 105.
    const QList<TagRun> runs = scanTags(u"<b>x</b>", 100);
    QCOMPARE(runs, (QList<TagRun>{run(101, 1, TagKind::Tagg), run(105, 2, TagKind::Tagg)}));
}

void TstTagScanner::bigTextIsOnePassInOrder()
{
    QString text;
    // 20000 cells with two tags each give 40000 runs. Each run's pos must be greater than the
    // last, with "<" just before it and ">" just after.
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("<td>cell %1</td>").arg(i);
    const QList<TagRun> runs = scanTags(text);
    QCOMPARE(runs.size(), 40000);
    int last = -1;
    for (const TagRun &r : runs) {
        QVERIFY(r.pos > last);
        QCOMPARE(text.at(r.pos - 1), QLatin1Char('<'));
        QCOMPARE(text.at(r.pos + r.length), QLatin1Char('>'));
        last = r.pos;
    }
}

QTEST_MAIN(TstTagScanner)
#include "tst_TagScanner.moc"
