/*
 * Checks shortenedInMiddle with Qt Test's data-driven rows: each _data slot fills a table of
 * inputs and expected results, and its paired slot runs once per row, fetching the columns by
 * name. One pair compares exact outputs for plain and path-like text. The other walks limits 2 to
 * 29 over strings of emoji and of combining accents, and checks that the ellipsis leaves no half
 * character on either side.
 */
#include <QTest>

#include "platform/ShortText.h"

class TestShortText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shortened_data();
    void shortened();
    void neverSplitsACharacter_data();
    void neverSplitsACharacter();
};

void TestShortText::shortened_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("expected");
    QTest::newRow("fits") << "/home/anna/sida.htm" << 40 << "/home/anna/sida.htm";
    QTest::newRow("exactly the limit") << "abcdefghij" << 10 << "abcdefghij";
    // One character over a limit of 10 leaves four characters before the ellipsis and five after
    // it (4 + 1 + 5 = 10), so the tail gets the larger share.
    QTest::newRow("one over") << "abcdefghijk" << 10 << QStringLiteral("abcd…ghijk");
    // The 24 characters split as 11 from the start, the ellipsis, and 12 from the end, so the file
    // name at the end stays whole.
    QTest::newRow("path keeps its file name")
        << "/home/anna/mycket/lång/mapp/med/många/nivåer/index.htm" << 24
        << QStringLiteral("/home/anna/…er/index.htm");
    // With a limit of one, only the ellipsis itself remains.
    QTest::newRow("limit of one") << "abc" << 1 << QStringLiteral("…");
    QTest::newRow("empty") << "" << 5 << "";
}

void TestShortText::shortened()
{
    QFETCH(QString, text);
    QFETCH(int, max);
    QFETCH(QString, expected);
    const QString result = shortenedInMiddle(text, max);
    QCOMPARE(result, expected);
    // The size bound is checked beside the exact comparison; qMax lets a limit under one still
    // allow the single ellipsis.
    QVERIFY(result.size() <= qMax(max, 1));
}

void TestShortText::neverSplitsACharacter_data()
{
    QTest::addColumn<QString>("text");
    // An emoji (a surrogate pair) and a combining accent at every cut point.
    QString emoji;
    for (int i = 0; i < 40; ++i)
        emoji += QString::fromUcs4(U"\U0001F600");
    QTest::newRow("surrogate pairs") << emoji;
    QString accents;
    for (int i = 0; i < 40; ++i)
        accents += QStringLiteral("e\u0301");
    QTest::newRow("combining accents") << accents;
}

void TestShortText::neverSplitsACharacter()
{
    QFETCH(QString, text);
    // Each limit cuts the repeating two-unit pattern at a different place, so both cut positions
    // within a pair are tried.
    for (int max = 2; max < 30; ++max) {
        const QString result = shortenedInMiddle(text, max);
        QVERIFY2(result.size() <= max, qPrintable(QString::number(max)));
        // U+2026 is the ellipsis. Each input is 80 UTF-16 units, longer than any limit here, so
        // the ellipsis must be present.
        const qsizetype cut = result.indexOf(QChar(0x2026));
        QVERIFY(cut >= 0);
        // Both sides are whole: no lone surrogate, no accent without its letter.
        QVERIFY(!result.at(qMax<qsizetype>(cut - 1, 0)).isHighSurrogate() || cut == 0);
        if (cut + 1 < result.size()) {
            QVERIFY(!result.at(cut + 1).isLowSurrogate());
            QVERIFY(result.at(cut + 1).category() != QChar::Mark_NonSpacing);
        }
    }
}

QTEST_GUILESS_MAIN(TestShortText)
#include "tst_ShortText.moc"
