/*
 * Checks when UndoPause may reach into a document's undo history and what it leaves there. sameQt
 * must accept only the exact release string, and usable() must agree with comparing the running Qt
 * to the one built against. setUsable forces either case so both paths run on any Qt. The forced
 * value is cleared after each row.
 */
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/UndoPause.h"

class TestUndoPause : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void sameQt_data();
    void sameQt();
    void formatsGoUnrecordedOnlyWhenUsable_data();
    void formatsGoUnrecordedOnlyWhenUsable();
};

void TestUndoPause::cleanup()
{
    // Clearing the forced value lets the next row and usable() see the real version comparison
    // again.
    UndoPause::setUsable(std::nullopt);
}

// Only the very release the program was built against may be reached into.
void TestUndoPause::sameQt_data()
{
    QTest::addColumn<QByteArray>("running");
    QTest::addColumn<QByteArray>("built");
    QTest::addColumn<bool>("same");
    QTest::newRow("same release") << QByteArray("6.4.2") << QByteArray("6.4.2") << true;
    QTest::newRow("point release") << QByteArray("6.4.3") << QByteArray("6.4.2") << false;
    QTest::newRow("older") << QByteArray("6.4.1") << QByteArray("6.4.2") << false;
    QTest::newRow("shorter") << QByteArray("6.4") << QByteArray("6.4.2") << false;
    QTest::newRow("nothing") << QByteArray() << QByteArray("6.4.2") << false;
}

void TestUndoPause::sameQt()
{
    QFETCH(QByteArray, running);
    QFETCH(QByteArray, built);
    QFETCH(bool, same);
    // The "nothing" row passes a null pointer rather than an empty string, and it must come out
    // false.
    QCOMPARE(UndoPause::sameQt(running.isNull() ? nullptr : running.constData(), built.constData()), same);
    // With nothing forced, usable() must give the same answer as comparing the running release
    // with the built one.
    QCOMPARE(UndoPause::usable(), UndoPause::sameQt(qVersion(), QT_VERSION_STR));
}

void TestUndoPause::formatsGoUnrecordedOnlyWhenUsable_data()
{
    QTest::addColumn<bool>("usable");
    QTest::newRow("the Qt built against") << true;
    QTest::newRow("another Qt") << false;
}

void TestUndoPause::formatsGoUnrecordedOnlyWhenUsable()
{
    QFETCH(bool, usable);
    UndoPause::setUsable(usable);
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("abc"));
    const int before = doc.availableUndoSteps();
    QTextCharFormat red;
    red.setForeground(Qt::red);
    c.beginEditBlock();
    {
        const UndoPause pause(&doc);
        c.setPosition(0);
        c.setPosition(2, QTextCursor::KeepAnchor);
        c.mergeCharFormat(red);
    }
    c.endEditBlock();
    // Not usable, the pause leaves the document alone: the colour is
    // recorded as any change is.
    QCOMPARE(doc.availableUndoSteps() > before, !usable);
    QTextCursor first(&doc);
    first.setPosition(1);
    QCOMPARE(first.charFormat().foreground().color(), QColor(Qt::red));
    // Either way the history records again afterwards, and is whole.
    c.setPosition(0);
    c.insertText(QStringLiteral("d"));
    QVERIFY(doc.availableUndoSteps() > before);
    doc.undo();
    QCOMPARE(doc.toPlainText(), QStringLiteral("abc"));
    // When not usable, the colour change is its own step between "d" and "abc". Undoing it takes
    // one more step before the typed text goes.
    if (!usable)
        doc.undo();
    doc.undo();
    QCOMPARE(doc.toPlainText(), QString());
}

QTEST_MAIN(TestUndoPause)
#include "tst_UndoPause.moc"
