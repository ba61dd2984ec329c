/*
 * Tests ColorLayer, a sorted list of coloured runs (position, length, colour) over text. The tests
 * cover how runs shift, split or vanish as text is inserted, removed or replaced, and how clip,
 * runsIn and takeFirst cut them, with thousands of runs as well as a few. Short string pictures
 * are turned into runs and back, so each case reads as text.
 */
#include <QTest>

#include "platform/ColorLayer.h"

using Run = ColorLayer::Run;
Q_DECLARE_METATYPE(QList<Run>)

namespace {

// "a..bb" style pictures: a letter is a run's colour (a=1, b=2, ...), a dot
// is a character without one; neighbouring letters that are alike form one
// run unless a "|" parts them.
QList<Run> runsOf(const QString &picture)
{
    QList<Run> out;
    int pos = 0;
    for (int i = 0; i < picture.size(); ++i) {
        const QChar c = picture.at(i);
        if (c == QLatin1Char('|'))
            continue;
        if (c != QLatin1Char('.')) {
            const int color = c.unicode() - 'a' + 1;
            // Example: "aa|a" gives Run{0,2,1} and Run{2,1,1}, because the bar takes no position
            // but breaks the join; "a.a" gives two runs because the dot advances pos.
            const bool joins = i > 0 && picture.at(i - 1) == c && !out.isEmpty()
                               && out.last().pos + out.last().length == pos;
            if (joins)
                ++out.last().length;
            else
                out.append(Run{pos, 1, color});
        }
        ++pos;
    }
    return out;
}

QString pictureOf(const ColorLayer &layer, int length)
{
    // Positions at or past length are dropped, so a run reaching beyond the picture is cut off
    // rather than lengthening the string.
    QString s(length, QLatin1Char('.'));
    for (const Run &r : layer.all())
        for (int i = r.pos; i < r.pos + r.length && i < length; ++i)
            s[i] = QChar(char16_t('a' + r.color - 1));
    return s;
}

} // namespace

class TestColorLayer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textChanged_data();
    void textChanged();
    void clip();
    void runsInCutsToTheRange();
    void manyRunsAcrossChunks();
    void takeFirstEmptiesFromTheStart();
};

void TestColorLayer::textChanged_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("added");
    QTest::addColumn<QString>("after");

    //                                   0123456789
    QTest::newRow("insert before a run") << "..aaa..bb." << 1 << 0 << 2 << "....aaa..bb.";
    QTest::newRow("insert at a run's start") << "..aaa....." << 2 << 0 << 1 << "...aaa....";
    QTest::newRow("insert at a run's end") << "..aaa....." << 5 << 0 << 1 << "..aaa.....";
    // Text inserted inside a run stays uncoloured and splits the run in two; the row before shows
    // that text inserted at a run's end does not lengthen the run.
    QTest::newRow("insert inside a run") << "..aaa....." << 3 << 0 << 2 << "..a..aa...";
    QTest::newRow("delete inside a run") << "..aaaa...." << 3 << 2 << 0 << "..aa....";
    QTest::newRow("delete a whole run") << ".aa.bb.cc." << 3 << 4 << 0 << ".aacc.";
    QTest::newRow("delete across two runs") << ".aaa.bbb.." << 2 << 4 << 0 << ".abb..";
    QTest::newRow("replace in a run") << "..aaaa...." << 3 << 2 << 3 << "..a...a....";
    QTest::newRow("edit after every run") << "aa........" << 5 << 3 << 1 << "aa......";
    QTest::newRow("delete everything") << "aa.bb" << 0 << 5 << 0 << "";
}

void TestColorLayer::textChanged()
{
    QFETCH(QString, before);
    QFETCH(int, from);
    QFETCH(int, removed);
    QFETCH(int, added);
    QFETCH(QString, after);
    ColorLayer layer;
    layer.reset(runsOf(before));
    layer.textChanged(from, removed, added);
    // The two extra dots catch any run left beyond the end of the edited text.
    QCOMPARE(pictureOf(layer, int(after.size()) + 2), after + QStringLiteral(".."));
}

void TestColorLayer::clip()
{
    ColorLayer layer;
    layer.reset(runsOf(QStringLiteral("aaaa.bbbb.cccc")));
    // Colour from position 2 up to 7 is cleared; the runs are cut, not shifted, so later runs keep
    // their positions.
    layer.clip(2, 7);
    QCOMPARE(pictureOf(layer, 14), QStringLiteral("aa.....bb.cccc"));
    layer.clip(0, 14);
    QVERIFY(layer.isEmpty());
}

void TestColorLayer::runsInCutsToTheRange()
{
    ColorLayer layer;
    layer.reset(runsOf(QStringLiteral(".aaaa..bb...c")));
    // Runs that overlap the range are trimmed to it; 5..7 falls in the gap between runs, and
    // runsIn leaves the layer's size unchanged.
    QCOMPARE(layer.runsIn(3, 9), (QList<Run>{{3, 2, 1}, {7, 2, 2}}));
    QCOMPARE(layer.runsIn(5, 7), QList<Run>());
    QCOMPARE(layer.runsIn(0, 100).size(), 3);
    QCOMPARE(layer.size(), 3);
}

void TestColorLayer::manyRunsAcrossChunks()
{
    // Thousands of runs, as a big page gives: edits anywhere move exactly
    // what follows them.
    QList<Run> runs;
    for (int i = 0; i < 5000; ++i)
        runs.append(Run{i * 10 + 1, 3, 1 + i % 3});
    ColorLayer layer;
    layer.reset(runs);
    // Run 2500 spans 25001 to 25003; seven characters at 25002 split it into 25001 (length 1) and
    // 25009 (length 2), and every later run moves up by 7.
    layer.textChanged(25002, 0, 7);        // inside run 2500
    // Removing 10..29 deletes runs 1 (11 to 13) and 2 (21 to 23), so run k now sits at index k-2,
    // and every later run moves back by 20.
    layer.textChanged(10, 20, 0);          // removes runs 1 and 2
    layer.textChanged(49900, 5, 5);        // replaces the text around run 4990
    const QList<Run> all = layer.all();
    QCOMPARE(all.first(), (Run{1, 3, 1}));
    QCOMPARE(all.at(1), (Run{11, 3, 1}));   // run 3, moved back by 20
    // Run 2500 was cut after its first character.
    const qsizetype i2500 = 2500 - 2;
    QCOMPARE(all.at(i2500), (Run{24981, 1, 1 + 2500 % 3}));
    QCOMPARE(all.at(i2500 + 1), (Run{24989, 2, 1 + 2500 % 3}));
    QCOMPARE(all.at(i2500 + 2), (Run{24998, 3, 1 + 2501 % 3}));
    // Removing 5 and adding 5 leaves later positions alone, so the last run ends up at 49991, plus
    // 7, minus 20.
    QCOMPARE(all.last(), (Run{49991 - 20 + 7, 3, 1 + 4999 % 3}));
    // Whatever the edits, the runs stay sorted and never overlap.
    for (qsizetype i = 1; i < all.size(); ++i)
        QVERIFY(all.at(i - 1).pos + all.at(i - 1).length <= all.at(i).pos);
    // The range ends at 24989, where the second piece starts, so only the first piece is returned.
    QCOMPARE(layer.runsIn(24981, 24989), (QList<Run>{{24981, 1, 1 + 2500 % 3}}));
}

void TestColorLayer::takeFirstEmptiesFromTheStart()
{
    QList<Run> runs;
    for (int i = 0; i < 1500; ++i)
        runs.append(Run{i * 4, 2, 1});
    ColorLayer layer;
    layer.reset(runs);
    QList<Run> taken = layer.takeFirst(700);
    QCOMPARE(taken.size(), 700);
    QCOMPARE(taken.last(), (Run{699 * 4, 2, 1}));
    taken = layer.takeFirst(1000);
    // Asking for more runs than remain returns the 800 that are left, and the layer is then empty.
    QCOMPARE(taken.size(), 800);
    QCOMPARE(taken.first(), (Run{700 * 4, 2, 1}));
    QVERIFY(layer.isEmpty());
}

// ColorLayer needs no application object, so the test runs without one.
QTEST_APPLESS_MAIN(TestColorLayer)
#include "tst_ColorLayer.moc"
