#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QAbstractTextDocumentLayout>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextDocument>
#include <QTextLayout>

#include "platform/RichEdit.h"
#include "support/TestEnv.h"

class TestRichEdit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textCountsALineBreakAsOneCharacter();
    void textIsCurrentInsideAnEditBlock();
    void selTextReplacesTheSelectionInTheTypingColour();
    void selectionPropertiesClampToTheText();
    void colourAndUnderlineOfTheSelection();
    void typingColourLeavesTheSelectionAlone_data();
    void typingColourLeavesTheSelectionAlone();
    void typingColourOfAMovedSelectionIsForgotten();
    void find_data();
    void find();
    void findHighlightsUnlessAskedNotTo();
    void upToAndSpan_data();
    void upToAndSpan();
    void hiddenSelectionStillWorks();
    void colourRunsInOnePassAreNotAnEdit();
    void manyColourRunsColourTheScreenFirst();
    void picturesAreShownButNeverSaved();
    void writingInAStepAtTheEndOfALongLine();
    void droppedPictureFileBecomesAPicture();
    void typingEmitsChangeAndShiftEnterIsAPlainBreak();
    void altWithALetterIsNeverTyped_data();
    void altWithALetterIsNeverTyped();
    void noBreakSpaceSurvives();
    void lineCountAndCaretLine();
    void longLinesKeepTheirLayoutOnlyWhileInUse();
    void editsInAKeptLineLayOutAsInAFreshLine();
    void textLooksTheSameUnshaped_data();
    void textLooksTheSameUnshaped();
    void textThatNeedsShapingTurnsItOn_data();
    void textThatNeedsShapingTurnsItOn();
    void unbrokenRunIsWrappedAnywhere_data();
    void unbrokenRunIsWrappedAnywhere();
    void wordsStayWholeBesideALongRun_data();
    void wordsStayWholeBesideALongRun();
    void editStepOpensAtTheCaret();
    void selectionShownInsideAStepIsDrawnWhenItEnds();
    void narrowingTheWidestLineMeasuresNoOtherLine();
    void linesLayOutAsInAFreshEditor_data();
    void linesLayOutAsInAFreshEditor();
    void aLineWiderThanTheWindowWidensTheScrollRange();
    void linesWrapAsInAFreshEditorAfterTheWidthChanged_data();
    void linesWrapAsInAFreshEditorAfterTheWidthChanged();
    void replaceEachIsOneStepAndLooksAtWhatItPutsIn();
};

void TestRichEdit::textCountsALineBreakAsOneCharacter()
{
    RichEdit ed;
    ed.setText(QStringLiteral("ab\r\ncd\nef"));
    QCOMPARE(ed.text(), QStringLiteral("ab\ncd\nef"));
    QCOMPARE(ed.textLength(), 8);
    ed.select(1, 3);
    QCOMPARE(ed.selText(), QStringLiteral("b\nc"));
    QCOMPARE(ed.selStart(), 1);
    QCOMPARE(ed.selLength(), 3);
    ed.setText(QStringLiteral("x\n"));
    QCOMPARE(ed.text(), QStringLiteral("x\n"));
    QCOMPARE(ed.toRawText(), QStringLiteral("x\n"));
}

void TestRichEdit::textIsCurrentInsideAnEditBlock()
{
    RichEdit ed;
    ed.setText(QStringLiteral("abc"));
    QCOMPARE(ed.text(), QStringLiteral("abc"));
    QTextCursor block(ed.document());
    block.beginEditBlock();
    ed.setSelStart(3);
    ed.setSelText(QStringLiteral("d\ne"));
    QCOMPARE(ed.text(), QStringLiteral("abcd\ne"));
    ed.setText(QStringLiteral("x"));
    QCOMPARE(ed.text(), QStringLiteral("x"));
    block.endEditBlock();
    QCOMPARE(ed.text(), QStringLiteral("x"));

    // Text put into an empty editor reads back as the editor holds it,
    // whether or not it had characters the editor turns into its own.
    for (const QString &put : {QStringLiteral("<p>\nå\t&nbsp;\u00a0"), QStringLiteral("a\rb\u2029c\u2028d")}) {
        RichEdit fresh;
        fresh.setSelText(put);
        const QString held = fresh.document()->toRawText().replace(QChar(0x2029), QLatin1Char('\n'));
        QCOMPARE(fresh.text(), held);
    }
}

void TestRichEdit::selTextReplacesTheSelectionInTheTypingColour()
{
    RichEdit ed;
    ed.setText(QStringLiteral("hello world"));
    ed.select(6, 5);
    ed.setSelText(QStringLiteral("there"));
    QCOMPARE(ed.text(), QStringLiteral("hello there"));
    QCOMPARE(ed.selStart(), 11);
    QCOMPARE(ed.selLength(), 0);

    ed.setSelStart(5);
    ed.setSelColor(255);
    ed.setSelText(QStringLiteral("<B>"));
    ed.setSelText(QStringLiteral("<I>"));   // the typing colour stays until changed
    ed.setSelColor(0);
    ed.setSelText(QStringLiteral("!"));
    QCOMPARE(ed.text(), QStringLiteral("hello<B><I>! there"));
    ed.select(5, 6);
    QCOMPARE(ed.selColor(), 255);
    ed.select(7, 4);
    QCOMPARE(ed.selColor(), 255);
    ed.select(11, 1);
    QCOMPARE(ed.selColor(), 0);
    ed.select(0, 5);
    QCOMPARE(ed.selColor(), 0);
}

void TestRichEdit::selectionPropertiesClampToTheText()
{
    RichEdit ed;
    ed.setText(QStringLiteral("abc"));
    ed.setSelStart(99);
    QCOMPARE(ed.selStart(), 3);
    ed.setSelStart(-4);
    QCOMPARE(ed.selStart(), 0);
    ed.setSelStart(1);
    ed.setSelLength(50);
    QCOMPARE(ed.selLength(), 2);
    QCOMPARE(ed.selText(), QStringLiteral("bc"));
}

void TestRichEdit::colourAndUnderlineOfTheSelection()
{
    RichEdit ed;
    ed.setText(QStringLiteral("one two three"));
    ed.select(4, 3);
    ed.setSelColor(0x800080);
    ed.setSelUnderline(true);
    QCOMPARE(ed.selColor(), 0x800080);
    QVERIFY(ed.selUnderline());
    ed.select(0, 3);
    QCOMPARE(ed.selColor(), 0);
    QVERIFY(!ed.selUnderline());
    // The colour number keeps red in its low byte.
    QCOMPARE(RichEdit::toQColor(255), QColor(255, 0, 0));
    QCOMPARE(RichEdit::toColorNumber(QColor(0, 0, 128)), 8388608);
}

namespace {

// One letter per character: r red, b blue, . black, ? anything else.
QString colours(RichEdit &ed)
{
    QString out;
    QTextCursor c(ed.document());
    for (int i = 0; i < ed.textLength(); ++i) {
        c.setPosition(i + 1);
        const QBrush b = c.charFormat().foreground();
        const int n = b.style() == Qt::NoBrush ? 0 : RichEdit::toColorNumber(b.color());
        out += n == 255 ? QLatin1Char('r') : n == 0xFF0000 ? QLatin1Char('b') : n == 0 ? QLatin1Char('.') : QLatin1Char('?');
    }
    return out;
}

} // namespace

void TestRichEdit::typingColourLeavesTheSelectionAlone_data()
{
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<int>("undos");
    // "ab <red> cd" with "<red>" selected; every edit is followed by typing
    // "z". Undo takes the replacement back in one step, the "z" in another
    // unless it joined the text put in before it.
    QTest::newRow("typed") << false << "key x" << "ab xz cd" << "...bb..." << 2;
    QTest::newRow("typed, selected backwards") << true << "key x" << "ab xz cd" << "...bb..." << 2;
    QTest::newRow("program text") << false << "setSelText" << "ab <i>z cd" << "...bbbb..." << 1;
    QTest::newRow("program text, backwards") << true << "setSelText" << "ab <i>z cd" << "...bbbb..." << 1;
    QTest::newRow("Backspace") << false << "Backspace" << "ab z cd" << "...b..." << 2;
    QTest::newRow("Delete") << true << "Delete" << "ab z cd" << "...b..." << 2;
    // A line break reads as the colour of the line it starts.
    QTest::newRow("Enter") << false << "Return" << "ab \nz cd" << "...bb..." << 2;
    QTest::newRow("paste") << true << "paste" << "ab <p>z cd" << "...bbbb..." << 2;
    QTest::newRow("input method") << false << "commit" << "ab éz cd" << "...bb..." << 1;
}

void TestRichEdit::typingColourLeavesTheSelectionAlone()
{
    QFETCH(bool, backwards);
    QFETCH(QString, edit);
    QFETCH(QString, text);
    QFETCH(QString, mask);
    QFETCH(int, undos);
    RichEdit ed;
    ed.setText(QStringLiteral("ab <red> cd"));
    ed.select(3, 5);
    ed.setSelColor(255);
    if (backwards) {
        QTextCursor c = ed.textCursor();
        c.setPosition(8);
        c.setPosition(3, QTextCursor::KeepAnchor);
        ed.setTextCursor(c);
    }
    ed.setTypingColor(0xFF0000);
    // Only what comes next takes the colour: the selection keeps its own.
    QCOMPARE(colours(ed), QStringLiteral("...rrrrr..."));
    QCOMPARE(ed.typingColor(), 0xFF0000);
    QCOMPARE(ed.selColor(), 255);

    if (edit == QLatin1String("key x")) {
        QTest::keyClick(&ed, Qt::Key_X);
    } else if (edit == QLatin1String("setSelText")) {
        ed.setSelText(QStringLiteral("<i>"));
    } else if (edit == QLatin1String("Backspace")) {
        QTest::keyClick(&ed, Qt::Key_Backspace);
    } else if (edit == QLatin1String("Delete")) {
        QTest::keyClick(&ed, Qt::Key_Delete);
    } else if (edit == QLatin1String("Return")) {
        QTest::keyClick(&ed, Qt::Key_Return);
    } else if (edit == QLatin1String("paste")) {
        QMimeData data;
        data.setText(QStringLiteral("<p>"));
        struct Probe : RichEdit {
            using RichEdit::insertFromMimeData;
        };
        static_cast<Probe &>(ed).insertFromMimeData(&data);
    } else {
        commitText(&ed, QStringLiteral("é"));
    }
    QCOMPARE(ed.typingColor(), 0xFF0000);
    QTest::keyClick(&ed, Qt::Key_Z);
    QCOMPARE(ed.text(), text);
    QCOMPARE(colours(ed), mask);
    for (int i = 0; i < undos; ++i)
        ed.undo();
    QCOMPARE(ed.text(), QStringLiteral("ab <red> cd"));
    QCOMPARE(colours(ed), QStringLiteral("...rrrrr..."));
}

void TestRichEdit::typingColourOfAMovedSelectionIsForgotten()
{
    RichEdit ed;
    ed.setText(QStringLiteral("ab cd"));
    ed.select(0, 2);
    ed.setTypingColor(0xFF0000);
    QCOMPARE(ed.typingColor(), 0xFF0000);
    // Another selection, by the program or by the user, types as before.
    ed.select(3, 2);
    QCOMPARE(ed.typingColor(), 0);
    ed.setSelText(QStringLiteral("x"));
    QCOMPARE(colours(ed), QStringLiteral("...."));
    ed.select(0, 2);
    ed.setTypingColor(0xFF0000);
    QTest::keyClick(&ed, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&ed, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(ed.selLength(), 2);
    QTest::keyClick(&ed, Qt::Key_Y);
    QCOMPARE(ed.text(), QStringLiteral("y x"));
    QCOMPARE(colours(ed), QStringLiteral("..."));
    // Without a selection it is the caret's typing colour, as with setSelColor.
    ed.setSelStart(1);
    ed.setTypingColor(0xFF0000);
    QTest::keyClick(&ed, Qt::Key_Q);
    QCOMPARE(colours(ed), QStringLiteral(".b.."));
}

void TestRichEdit::find_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("found");

    QTest::newRow("ignores case") << "abxAB" << "ab" << 1 << -1 << 0 << 3;
    QTest::newRow("match case") << "abxAB" << "AB" << 0 << -1 << int(RichEdit::MatchCase) << 3;
    QTest::newRow("match case misses") << "abxab" << "AB" << 0 << -1 << int(RichEdit::MatchCase) << -1;
    QTest::newRow("from start") << "P Paragraph P" << "P" << 1 << -1 << int(RichEdit::MatchCase) << 2;
    QTest::newRow("over a line break") << "a\nb<x>" << "b<x" << 0 << -1 << 0 << 2;
    QTest::newRow("up to end") << "aaXbb" << "bb" << 0 << 4 << 0 << -1;
    QTest::newRow("whole word") << "cat concat cat" << "cat" << 1 << -1 << int(RichEdit::WholeWord) << 11;
    QTest::newRow("empty text") << "abc" << "" << 0 << -1 << 0 << -1;
    QTest::newRow("swedish") << "Åsa åt" << "ÅT" << 0 << -1 << 0 << 4;
}

void TestRichEdit::find()
{
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, options);
    QFETCH(int, found);
    RichEdit ed;
    ed.setText(text);
    QCOMPARE(ed.find(what, start, end, options | RichEdit::NoHighlight), found);
}

void TestRichEdit::findHighlightsUnlessAskedNotTo()
{
    RichEdit ed;
    ed.setText(QStringLiteral("<P>Paragraph<P>"));
    ed.setSelStart(0);
    QCOMPARE(ed.find(QStringLiteral("P>"), 2, -1, RichEdit::NoHighlight), 13);
    QCOMPARE(ed.selLength(), 0);
    QCOMPARE(ed.find(QStringLiteral("P>"), 2), 13);
    QCOMPARE(ed.selStart(), 13);
    QCOMPARE(ed.selText(), QStringLiteral("P>"));
}

void TestRichEdit::upToAndSpan_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<bool>("useSpan");
    QTest::addColumn<QString>("set");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<bool>("negate");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");

    // A right click in a tag: back to after its "<", then over its text.
    QTest::newRow("up to < backwards") << "ab<img src=x>cd" << 8 << false << "<" << false << false << 3 << 0;
    QTest::newRow("span to > forwards") << "ab<img src=x>cd" << 3 << true << ">" << true << true << 3 << 9;
    QTest::newRow("up to > forwards") << "ab<img>cd" << 3 << false << ">" << true << false << 6 << 0;
    QTest::newRow("up to, none before") << "abc" << 2 << false << "<" << false << false << 0 << 0;
    QTest::newRow("up to, none after") << "abc" << 1 << false << ">" << true << false << 3 << 0;
    QTest::newRow("span over a set") << "aab c" << 0 << true << "ab" << true << false << 0 << 3;
    QTest::newRow("span backwards") << "x abc" << 5 << true << " " << false << true << 2 << 3;
    QTest::newRow("up to a line break") << "ab\ncd" << 0 << false << "\r\n" << true << false << 2 << 0;
}

void TestRichEdit::upToAndSpan()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(bool, useSpan);
    QFETCH(QString, set);
    QFETCH(bool, forward);
    QFETCH(bool, negate);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    RichEdit ed;
    ed.setText(text);
    ed.setSelStart(caret);
    if (useSpan)
        ed.span(set, forward, negate);
    else
        ed.upTo(set, forward, negate);
    QCOMPARE(ed.selStart(), selStart);
    QCOMPARE(ed.selLength(), selLength);
}

void TestRichEdit::hiddenSelectionStillWorks()
{
    RichEdit ed;
    ed.setText(QStringLiteral("abc abc"));
    ed.setHideSelection(true);
    QVERIFY(ed.hideSelection());
    ed.select(4, 3);
    // Not drawn: the widget's own cursor shows no selection...
    QVERIFY(!ed.textCursor().hasSelection());
    // ...but the control's selection is there and can be coloured.
    QCOMPARE(ed.selText(), QStringLiteral("abc"));
    ed.setSelColor(255);
    ed.setHideSelection(false);
    QCOMPARE(ed.textCursor().selectionStart(), 4);
    QCOMPARE(ed.textCursor().selectionEnd(), 7);
    QCOMPARE(ed.selColor(), 255);
}

void TestRichEdit::colourRunsInOnePassAreNotAnEdit()
{
    RichEdit ed;
    ed.setText(QStringLiteral("<a href=x>y</a> <!-- c -->"));
    QSignalSpy changes(&ed, &RichEdit::change);
    ed.applyColorRuns({{1, 8, 8388608}, {12, 2, 32768}, {17, 8, 255}, {100, 5, 1}});
    QCOMPARE(changes.count(), 0);
    // Nor a step to undo: the one step is still the text put in.
    QCOMPARE(ed.document()->availableUndoSteps(), 1);
    ed.select(1, 8);
    QCOMPARE(ed.selColor(), 8388608);
    ed.select(0, 1);
    QCOMPARE(ed.selColor(), 0);
    ed.select(12, 2);
    QCOMPARE(ed.selColor(), 32768);
    ed.select(17, 8);
    QCOMPARE(ed.selColor(), 255);
    QCOMPARE(ed.text(), QStringLiteral("<a href=x>y</a> <!-- c -->"));
    // A colour set by hand is not a change of the text either.
    ed.select(0, 2);
    ed.setSelColor(255);
    QCOMPARE(changes.count(), 0);
}

namespace {

int storedColour(RichEdit &ed, int pos)
{
    QTextCursor c(ed.document());
    c.setPosition(pos + 1);
    return RichEdit::toColorNumber(c.charFormat().foreground().color());
}

} // namespace

void TestRichEdit::manyColourRunsColourTheScreenFirst()
{
    RichEdit ed;
    ed.resize(400, 300);
    ed.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ed));
    QString text;
    for (int i = 0; i < 30000; ++i)
        text += QStringLiteral("<b>x</b>\n");   // 9 characters a line, "b" at 1
    ed.setText(text);
    ed.setSelStart(0);
    ed.verticalScrollBar()->setValue(0);
    ed.document()->setModified(false);
    const int stepsBefore = ed.document()->availableUndoSteps();
    QList<RichEdit::ColorRun> runs;
    for (int i = 0; i < 30000; ++i)
        runs.append({i * 9 + 1, 1, 255});
    const int lastLine = 29999 * 9 + 1;
    ed.applyColorRuns(runs);
    QVERIFY(ed.isColoring());
    QCOMPARE(storedColour(ed, 1), 255);
    QCOMPARE(storedColour(ed, lastLine), 0);
    // Lines brought on screen are coloured before they are drawn; moving
    // about does not wait for the rest.
    QTest::keyClick(&ed, Qt::Key_End, Qt::ControlModifier);
    ed.viewport()->repaint();
    QCOMPARE(storedColour(ed, lastLine), 255);
    QVERIFY(ed.isColoring());
    // The rest follows while idle, as no edit and nothing to undo.
    QSignalSpy done(&ed, &RichEdit::coloringFinished);
    QTRY_VERIFY_WITH_TIMEOUT(!ed.isColoring(), 30000);
    QCOMPARE(done.count(), 1);
    QCOMPARE(storedColour(ed, 15000 * 9 + 1), 255);
    QVERIFY(!ed.document()->isModified());
    QCOMPARE(ed.document()->availableUndoSteps(), stepsBefore);

    // A key that edits does not wait for the colouring: the lines around it
    // are coloured before it goes in, the rest follows, and the key stays
    // the step to undo on top of the history there was.
    ed.setText(text);
    ed.document()->clearUndoRedoStacks();
    ed.applyColorRuns(runs);
    QVERIFY(ed.isColoring());
    ed.setSelStart(15000 * 9 + 1);
    QTest::keyClick(&ed, Qt::Key_Delete);   // the "b" of that line
    QVERIFY(ed.isColoring());
    QCOMPARE(storedColour(ed, 14999 * 9 + 1), 255);
    QCOMPARE(storedColour(ed, 15001 * 9), 255);   // one character back now
    QCOMPARE(storedColour(ed, 15100 * 9), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!ed.isColoring(), 30000);
    QCOMPARE(storedColour(ed, lastLine - 1), 255);
    QCOMPARE(ed.document()->availableUndoSteps(), 1);
    ed.document()->undo();
    QCOMPARE(ed.text(), text);
    // What the key took away comes back in its colour.
    QCOMPARE(storedColour(ed, 15000 * 9 + 1), 255);
    QCOMPARE(storedColour(ed, 15000 * 9 + 2), 0);
}

// Inside a step the lines are laid out only when it ends; the caret placed
// after each piece written must not be drawn from the old layout.
void TestRichEdit::writingInAStepAtTheEndOfALongLine()
{
    RichEdit ed;
    ed.resize(600, 400);
    ed.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ed));
    QString line;
    while (line.size() < 200000)
        line += QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");
    ed.setText(QStringLiteral("<p>\n") + line + QStringLiteral("\n</p>\n"));
    const int end = 4 + int(line.size());
    ed.setSelStart(end);
    ed.ensureCursorVisible();
    ed.viewport()->repaint();
    {
        RichEdit::EditStep step(&ed);
        ed.setSelText(QStringLiteral("</b>"));
        ed.select(end + 1, 2);   // past the end of the line as it was laid out
        ed.setSelText(QStringLiteral("/i"));
        ed.setSelStart(end + 4);
    }
    ed.viewport()->repaint();
    QCOMPARE(ed.text().mid(end, 5), QStringLiteral("</i>\n"));
}

void TestRichEdit::picturesAreShownButNeverSaved()
{
    RichEdit ed;
    ed.resize(300, 200);
    ed.setText(QStringLiteral("ab\ncd"));
    QSignalSpy changes(&ed, &RichEdit::change);
    ed.setSelStart(1);
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(Qt::red);
    ed.insertPicture(img);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(ed.pictureCount(), 1);
    // A picture is one position, so what follows keeps its place in text().
    QCOMPARE(ed.text(), QString(QStringLiteral("a")) + QChar(0xFFFC) + QStringLiteral("b\ncd"));
    QCOMPARE(ed.toRawText(), QStringLiteral("ab\ncd"));
    QCOMPARE(ed.find(QStringLiteral("cd"), 0, -1, RichEdit::NoHighlight), 4);
    // Typing after it still counts as an edit.
    ed.setSelStart(ed.textLength());
    ed.setSelText(QStringLiteral("!"));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(ed.toRawText(), QStringLiteral("ab\ncd!"));

    // The layout's handler draws the picture.
    ed.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ed));
    const QImage shot = ed.viewport()->grab().toImage();
    bool red = false;
    for (int y = 0; y < shot.height() && !red; ++y)
        for (int x = 0; x < shot.width() && !red; ++x)
            red = shot.pixelColor(x, y) == QColor(Qt::red);
    QVERIFY(red);
    // A picture put in place of a selection takes that text away, which is
    // a change of the text.
    ed.select(4, 2);
    ed.insertPicture(img);
    QCOMPARE(changes.count(), 2);
    QCOMPARE(ed.toRawText(), QStringLiteral("ab\n!"));
    QCOMPARE(ed.pictureCount(), 2);
    // Re-inserting the text (recolouring) loses the picture.
    ed.setText(ed.text());
    QCOMPARE(ed.pictureCount(), 0);
}

void TestRichEdit::droppedPictureFileBecomesAPicture()
{
    TestEnv env(false);
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::blue);
    const QString png = env.file(QStringLiteral("bild.png"));
    QVERIFY(img.save(png));
    const QString txt = env.writeFile(QStringLiteral("text.txt"), "hej");

    struct Probe : RichEdit {
        using RichEdit::canInsertFromMimeData;
        using RichEdit::insertFromMimeData;
    } ed;
    QMimeData pictureFile;
    pictureFile.setUrls({QUrl::fromLocalFile(png)});
    QVERIFY(ed.canInsertFromMimeData(&pictureFile));
    ed.insertFromMimeData(&pictureFile);
    QCOMPARE(ed.pictureCount(), 1);
    QCOMPARE(ed.toRawText(), QString());

    QMimeData plain;
    plain.setText(QStringLiteral("<b>"));
    ed.insertFromMimeData(&plain);
    QCOMPARE(ed.toRawText(), QStringLiteral("<b>"));

    QMimeData textFile;
    textFile.setUrls({QUrl::fromLocalFile(txt)});
    ed.insertFromMimeData(&textFile);
    QCOMPARE(ed.pictureCount(), 1);
}

void TestRichEdit::typingEmitsChangeAndShiftEnterIsAPlainBreak()
{
    RichEdit ed;
    QSignalSpy changes(&ed, &RichEdit::change);
    typeText(&ed, QStringLiteral("åä"));
    QTest::keyClick(&ed, Qt::Key_Return, Qt::ShiftModifier);
    typeText(&ed, QStringLiteral("ö"));
    QCOMPARE(ed.text(), QStringLiteral("åä\nö"));
    QCOMPARE(ed.toRawText(), QStringLiteral("åä\nö"));
    QCOMPARE(changes.count(), 4);
}

void TestRichEdit::altWithALetterIsNeverTyped_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");
    QTest::newRow("letter") << int(Qt::Key_A) << int(Qt::NoModifier) << QStringLiteral("a") << QStringLiteral("xa");
    QTest::newRow("Shift") << int(Qt::Key_A) << int(Qt::ShiftModifier) << QStringLiteral("A") << QStringLiteral("xA");
    QTest::newRow("Alt") << int(Qt::Key_A) << int(Qt::AltModifier) << QStringLiteral("a") << QStringLiteral("x");
    QTest::newRow("Alt+Shift") << int(Qt::Key_A) << int(Qt::AltModifier | Qt::ShiftModifier) << QStringLiteral("A")
                               << QStringLiteral("x");
    QTest::newRow("Alt+ö") << int(Qt::Key_Odiaeresis) << int(Qt::AltModifier) << QStringLiteral("ö") << QStringLiteral("x");
    QTest::newRow("Alt+digit") << int(Qt::Key_1) << int(Qt::AltModifier) << QStringLiteral("1") << QStringLiteral("x");
    // Ctrl+Alt is how some keyboards type their third letters.
    QTest::newRow("Ctrl+Alt") << int(Qt::Key_2) << int(Qt::ControlModifier | Qt::AltModifier) << QStringLiteral("@")
                              << QStringLiteral("x@");
}

void TestRichEdit::altWithALetterIsNeverTyped()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(QString, after);
    RichEdit ed;
    ed.setText(QStringLiteral("x"));
    ed.setSelStart(1);
    QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
    QApplication::sendEvent(&ed, &press);
    QCOMPARE(ed.text(), after);
    // Not taken: the window may give it to a menu or a button.
    QCOMPARE(press.isAccepted(), after != QStringLiteral("x"));
}

void TestRichEdit::noBreakSpaceSurvives()
{
    RichEdit ed;
    const QString t = QStringLiteral("a") + QChar(0xA0) + QStringLiteral("b");
    ed.setText(t);
    QCOMPARE(ed.toRawText(), t);
    ed.select(0, 3);
    QCOMPARE(ed.selText(), t);
}

void TestRichEdit::lineCountAndCaretLine()
{
    RichEdit ed;
    QCOMPARE(ed.lineCount(), 1);
    QCOMPARE(ed.caretLine(), 1);
    ed.setText(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9\n10"));
    ed.setSelStart(4);
    QCOMPARE(ed.caretLine(), 3);
    QCOMPARE(ed.lineCount(), 10);
    ed.select(4, 6);   // the start of the selection counts
    QCOMPARE(ed.caretLine(), 3);
}

namespace {

// Some short lines, then a long line of tags and text, then more short
// lines; longStart is where the long line begins.
QString withLongLine(int longLength, int linesBefore, int linesAfter, int *longStart)
{
    QString t;
    for (int i = 0; i < linesBefore; ++i)
        t += QStringLiteral("<p>rad %1</p>\n").arg(i);
    *longStart = int(t.size());
    QString line;
    while (line.size() < longLength)
        line += QStringLiteral("<a href=\"sida.htm\">länk</a> och <b>fet</b> text, ");
    line.truncate(longLength);
    t += line + QLatin1Char('\n');
    for (int i = 0; i < linesAfter; ++i)
        t += QStringLiteral("<p>rad %1</p>\n").arg(i);
    return t;
}

void showAt(RichEdit &ed, int pos)
{
    ed.setSelStart(pos);
    ed.ensureCursorVisible();
    ed.viewport()->repaint();
}

// Where the caret stands at every step-th position of the line holding
// from, as its layout has it: the screen line and x within it.
QList<QPointF> caretSpots(RichEdit &ed, int from, int step)
{
    const QTextBlock block = ed.document()->findBlock(from);
    ed.document()->documentLayout()->blockBoundingRect(block);   // laid out if it was not
    const QTextLayout *layout = block.layout();
    QList<QPointF> spots;
    for (int p = 0; p < block.length() - 1; p += step) {
        const QTextLine line = layout->lineForTextPosition(p);
        spots << QPointF(line.cursorToX(p), line.lineNumber());
    }
    return spots;
}

} // namespace

void TestRichEdit::longLinesKeepTheirLayoutOnlyWhileInUse()
{
    RichEdit ed;
    ed.resize(400, 300);
    ed.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ed));
    int first = 0;
    QString text = withLongLine(3000, 1, 150, &first);
    const int second = int(text.size());
    QString tail;
    for (int i = 0; i < 4000; ++i)
        tail += QLatin1Char(char('a' + i % 26));
    text += tail;
    ed.setText(text);

    // A short line never keeps its layout, even with the caret in it.
    showAt(ed, 2);
    QVERIFY(!ed.keepsLayoutAt(2));
    // A long line keeps it as soon as the caret stands in it.
    ed.setSelStart(first + 1500);
    QVERIFY(ed.keepsLayoutAt(first + 1500));
    // Another long line far below: once the caret and the screen have moved
    // there, the first one lets go of its layout.
    showAt(ed, second + 10);
    QVERIFY(ed.keepsLayoutAt(second + 10));
    QVERIFY(!ed.keepsLayoutAt(first + 1500));

    // Split in the middle and joined again: the half with the caret keeps
    // its layout, so does the joined line, and the text is whole.
    showAt(ed, second + 2000);
    QTest::keyClick(&ed, Qt::Key_Return);
    ed.viewport()->repaint();
    QCOMPARE(ed.lineCount(), 154);
    QCOMPARE(ed.selStart(), second + 2001);
    QVERIFY(ed.keepsLayoutAt(second + 2010));
    QTest::keyClick(&ed, Qt::Key_Backspace);
    ed.viewport()->repaint();
    QCOMPARE(ed.text(), text);
    QCOMPARE(ed.selStart(), second + 2000);
    QVERIFY(ed.keepsLayoutAt(second + 10));

    // A line made long by typing keeps its layout from then on; one made
    // short by deleting does not.
    showAt(ed, 0);
    ed.setSelText(QString(1200, QLatin1Char('x')));
    ed.viewport()->repaint();
    QVERIFY(ed.keepsLayoutAt(0));
    ed.select(0, 1200);
    QTest::keyClick(&ed, Qt::Key_Delete);
    ed.viewport()->repaint();
    QVERIFY(!ed.keepsLayoutAt(0));
    QCOMPARE(ed.text(), text);
    // The whole text replaced, and back by undo and away by redo: the
    // cursors kept for long lines follow without harm.
    ed.setText(QString());
    ed.viewport()->repaint();
    QCOMPARE(ed.text(), QString());
    ed.document()->undo();
    ed.viewport()->repaint();
    QCOMPARE(ed.text(), text);
    ed.document()->redo();
    ed.viewport()->repaint();
    QCOMPARE(ed.text(), QString());
    ed.document()->undo();
    showAt(ed, second + 10);
    QCOMPARE(ed.text(), text);
    QVERIFY(ed.keepsLayoutAt(second + 10));
}

void TestRichEdit::editsInAKeptLineLayOutAsInAFreshLine()
{
    // Typing, deleting, a picture and colours in a line that keeps its
    // layout: every caret position is where a line laid out afresh from the
    // same text and formats puts it, so nothing shaped before an edit
    // survives it.
    int longStart = 0;
    const QString text = withLongLine(3000, 60, 40, &longStart);
    const int mid = longStart + 1500;
    QImage img(30, 12, QImage::Format_RGB32);
    img.fill(Qt::red);

    RichEdit kept;
    kept.resize(400, 300);
    kept.show();
    QVERIFY(QTest::qWaitForWindowExposed(&kept));
    kept.setText(text);
    showAt(kept, mid);
    QVERIFY(kept.keepsLayoutAt(mid));
    const QList<QPointF> before = caretSpots(kept, mid, 37);
    typeText(&kept, QStringLiteral("<i>WWW åäö</i>"));
    QTest::keyClick(&kept, Qt::Key_Backspace);
    kept.viewport()->repaint();
    QCOMPARE_NE(caretSpots(kept, mid, 37), before);
    kept.select(mid - 100, 50);
    kept.setSelColor(255);
    kept.setSelUnderline(true);
    kept.setSelStart(mid + 200);
    kept.insertPicture(img);
    kept.viewport()->repaint();
    kept.select(mid + 300, 40);
    kept.setSelText(QStringLiteral("MMMM"));
    kept.viewport()->repaint();
    QVERIFY(kept.keepsLayoutAt(mid));
    const QString after = kept.text();

    // The same text and formats put in at once, in a line that was never on
    // screen nor held the caret.
    RichEdit fresh;
    fresh.resize(400, 300);
    fresh.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh));
    fresh.setHideSelection(true);
    QString plain = after;
    plain.remove(QChar(0xFFFC));
    fresh.setText(plain);
    fresh.select(mid - 100, 50);
    fresh.setSelColor(255);
    fresh.setSelUnderline(true);
    fresh.setSelStart(int(after.indexOf(QChar(0xFFFC))));
    fresh.insertPicture(img);
    fresh.setSelStart(0);
    fresh.setHideSelection(false);
    fresh.verticalScrollBar()->setValue(0);
    fresh.viewport()->repaint();
    QCOMPARE(fresh.text(), after);
    QVERIFY(!fresh.keepsLayoutAt(mid));
    QCOMPARE(caretSpots(kept, mid, 37), caretSpots(fresh, mid, 37));
    QCOMPARE(kept.document()->findBlock(mid).lineCount(), fresh.document()->findBlock(mid).lineCount());
}

namespace {

bool shapes(const RichEdit &ed)
{
    return !(ed.font().styleStrategy() & QFont::PreferNoShaping)
           && !(ed.document()->defaultFont().styleStrategy() & QFont::PreferNoShaping);
}

// What a line draws for the character at pos of its block: each glyph's
// font, number and place. A glyph that several characters share (a ligature,
// a letter with its accents) is drawn for each of them at the same place.
struct Glyph
{
    QString font;
    quint32 index;
    QPointF at;
    bool operator==(const Glyph &) const = default;
};

QList<Glyph> glyphsAt(const QTextLine &line, int pos)
{
    QList<Glyph> out;
    for (const QGlyphRun &run : line.glyphRuns(pos, 1)) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> places = run.positions();
        for (qsizetype g = 0; g < glyphs.size(); ++g)
            out.append({run.rawFont().familyName(), glyphs.at(g), places.value(g)});
    }
    return out;
}

QString describe(const QList<Glyph> &glyphs)
{
    QStringList out;
    for (const Glyph &g : glyphs)
        out << g.font + QLatin1Char('/') + QString::number(g.index);
    return out.join(u' ');
}

QStringList fontsOf(const QList<Glyph> &glyphs)
{
    QStringList out;
    for (const Glyph &g : glyphs)
        out << g.font;
    out.removeDuplicates();
    out.sort();
    return out;
}

bool hasMissingGlyph(const QList<Glyph> &glyphs)
{
    return std::any_of(glyphs.cbegin(), glyphs.cend(), [](const Glyph &g) { return g.index == 0; });
}

int missingGlyphs(const QTextLayout *layout)
{
    int n = 0;
    for (const QGlyphRun &run : layout->glyphRuns()) {
        const QList<quint32> glyphs = run.glyphIndexes();
        n += int(std::count(glyphs.cbegin(), glyphs.cend(), 0u));
    }
    return n;
}

// Where the characters from..end of a line end up in one shaped cluster:
// the end of the cluster that begins at from.
int clusterEnd(const QTextLine &line, int from, int end)
{
    QList<Glyph> cluster = glyphsAt(line, from);
    int i = from + 1;
    for (; i < end; ++i) {
        const QList<Glyph> next = glyphsAt(line, i);
        if (std::none_of(next.cbegin(), next.cend(), [&](const Glyph &g) { return cluster.contains(g); }))
            break;
        cluster += next;
    }
    return i;
}

} // namespace

void TestRichEdit::textLooksTheSameUnshaped_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("html") << QStringLiteral(
        "<p>Välkommen till <b>Tomas</b> sida, <a href=\"sida.htm\">länk</a> AV To Ty We Yo fi fl office</p>\n"
        "<td align=\"left\">Värde, AVATAR Tävling; W.A. Yvonne \"LT\" 1/2 {x} [y] |z| ~</td>");
    QString latin;
    for (int c = 0x20; c < 0x250; ++c) {
        if (c >= 0x7F && c < 0xA0)
            continue;
        latin += QChar(c);
        if (c % 64 == 0)
            latin += QLatin1Char('\n');
    }
    QTest::newRow("latin") << latin;
    QTest::newRow("accents and punctuation")
        << QStringLiteral("\u00e9 \u00e4 \u00f1 \u2013 \u2014 \u2018a\u2019 \u201cb\u201d \u20ac \u2122 \u2026 \ufb01 \u1ea0\u1ec7");
    QTest::newRow("greek and cyrillic") << QStringLiteral("Καλημέρα κόσμε, Здравствуй мир, Ѐ ѐ");
}

void TestRichEdit::textLooksTheSameUnshaped()
{
    // The editor leaves shaping off while the text needs none. Laid out
    // beside an editor with shaping on, whatever the fonts and their hinting:
    // every character is drawn with the same glyph of the same font, except
    // where shaping joins characters into one glyph (a ligature such as "fi",
    // a letter with its accents), which unshaped text draws one by one in the
    // same font; no character becomes a missing-glyph box, the lines break at
    // the same places, and each line is as wide give or take the font's
    // kerning of letter pairs, which unshaped text goes without.
    QFETCH(QString, text);
    RichEdit unshaped, shaped;
    for (RichEdit *ed : {&unshaped, &shaped}) {
        ed->resize(1400, 300);
        ed->show();
        QVERIFY(QTest::qWaitForWindowExposed(ed));
    }
    unshaped.setText(text);
    QVERIFY(!shapes(unshaped));
    shaped.setText(QStringLiteral("\u0645\u0631\u062d\u0628\u0627"));
    QVERIFY(shapes(shaped));
    shaped.setText(text);
    QVERIFY(shapes(shaped));
    for (RichEdit *ed : {&unshaped, &shaped}) {
        ed->setSelStart(0);
        ed->verticalScrollBar()->setValue(0);
        ed->viewport()->repaint();
    }
    QCOMPARE(unshaped.document()->blockCount(), shaped.document()->blockCount());
    QTextBlock s = shaped.document()->begin();
    for (QTextBlock u = unshaped.document()->begin(); u.isValid(); u = u.next(), s = s.next()) {
        const QTextLayout *ul = u.layout();
        const QTextLayout *sl = s.layout();
        QVERIFY(ul && sl);
        QVERIFY(ul->lineCount() > 0);
        QCOMPARE(ul->lineCount(), sl->lineCount());
        QVERIFY(missingGlyphs(ul) <= missingGlyphs(sl));
        const QString t = u.text();
        for (int n = 0; n < ul->lineCount(); ++n) {
            const QTextLine a = ul->lineAt(n);
            const QTextLine b = sl->lineAt(n);
            QCOMPARE(a.textStart(), b.textStart());
            QCOMPARE(a.textLength(), b.textLength());
            const int end = a.textStart() + a.textLength();
            for (int i = a.textStart(); i < end;) {
                const int next = clusterEnd(b, i, end);
                const QString at =
                    QStringLiteral("U+%1 at %2: ").arg(t.at(i).unicode(), 4, 16, QLatin1Char('0')).arg(i);
                if (next == i + 1) {
                    QCOMPARE(at + describe(glyphsAt(a, i)), at + describe(glyphsAt(b, i)));
                } else {
                    // Joined shaped, one by one unshaped: the same font, and
                    // no box where the shaped text has none.
                    QList<Glyph> drawn;
                    for (int k = i; k < next; ++k)
                        drawn += glyphsAt(a, k);
                    const QList<Glyph> joined = glyphsAt(b, i);
                    QCOMPARE(at + fontsOf(drawn).join(u','), at + fontsOf(joined).join(u','));
                    QVERIFY2(!hasMissingGlyph(drawn) || hasMissingGlyph(joined), qPrintable(at + describe(drawn)));
                }
                i = next;
            }
            const qreal wa = a.naturalTextWidth(), wb = b.naturalTextWidth();
            QVERIFY2(qAbs(wa - wb) <= 0.04 * wb + 2, qPrintable(QStringLiteral("%1 against %2").arg(wa).arg(wb)));
        }
    }
}

void TestRichEdit::textThatNeedsShapingTurnsItOn_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("arabic") << QStringLiteral("\u0645\u0631\u062d\u0628\u0627");
    QTest::newRow("hebrew") << QStringLiteral("\u05e9\u05dc\u05d5\u05dd");
    QTest::newRow("emoji sequence") << QStringLiteral("\U0001F468\u200D\U0001F469");
    QTest::newRow("joiner") << QStringLiteral("a\u200Db");
    // A font may hold the composed letter and not the accent alone: unshaped,
    // "e" and a combining accent show a letter and a missing-glyph box.
    QTest::newRow("combining accent, which a font may lack alone") << QStringLiteral("e\u0301");
    QTest::newRow("combining marks supplement") << QStringLiteral("a\u1DC4");
    QTest::newRow("combining mark for symbols") << QStringLiteral("x\u20D7");
}

void TestRichEdit::textThatNeedsShapingTurnsItOn()
{
    QFETCH(QString, text);
    // Typed, put in by the program or pasted into a line: the text is laid
    // out shaped from then on.
    {
        RichEdit ed;
        ed.setText(QStringLiteral("<p>åäö</p>"));
        QVERIFY(!shapes(ed));
        // (The key helper types no surrogate pairs.)
        if (std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSurrogate(); }))
            ed.setSelText(text);
        else
            typeText(&ed, text);
        QVERIFY(shapes(ed));
        QCOMPARE(ed.text(), QStringLiteral("<p>åäö</p>") + text);
    }
    {
        RichEdit ed;
        ed.setSelText(QStringLiteral("ab\n") + text + QStringLiteral("\ncd"));
        QVERIFY(shapes(ed));
    }
    {
        struct Probe : RichEdit {
            using RichEdit::insertFromMimeData;
        } ed;
        ed.setText(QStringLiteral("abc"));
        ed.setSelStart(1);
        QMimeData pasted;
        pasted.setText(QStringLiteral("x\n") + text + QStringLiteral("\ny"));
        ed.insertFromMimeData(&pasted);
        QVERIFY(shapes(ed));
        QCOMPARE(ed.text(), QStringLiteral("ax\n") + text + QStringLiteral("\nybc"));
    }
}

// A line with nowhere to break (minified script, inline data) is wrapped
// anywhere, however it came in; text with blanks keeps its words whole.
void TestRichEdit::unbrokenRunIsWrappedAnywhere_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("anywhere");
    const QString run = QString(5000, QLatin1Char('x'));
    QString spaced;
    while (spaced.size() < 50000)
        spaced += QStringLiteral("ord och mer text ");
    QTest::newRow("set") << "set" << QStringLiteral("<p>\n") + run + QStringLiteral("\n</p>") << true;
    QTest::newRow("inserted") << "insert" << run << true;
    QTest::newRow("typed at the end of a run") << "type" << QString(2000, QLatin1Char('y')) << true;
    QTest::newRow("spaced long line") << "set" << spaced << false;
    QTest::newRow("a run just short") << "set" << QString(2000, QLatin1Char('z')) + QStringLiteral(" a") << false;
}

void TestRichEdit::unbrokenRunIsWrappedAnywhere()
{
    QFETCH(QString, how);
    QFETCH(QString, text);
    QFETCH(bool, anywhere);
    RichEdit ed;
    ed.resize(400, 300);
    ed.show();
    QCOMPARE(ed.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    if (how == QLatin1String("set")) {
        ed.setText(text);
    } else if (how == QLatin1String("insert")) {
        ed.setText(QStringLiteral("a b\nc d"));
        ed.setSelStart(2);
        ed.setSelText(text);
    } else {
        ed.setText(text);
        QCOMPARE(ed.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
        ed.setFocus();
        QTest::keyClicks(&ed, QStringLiteral("yy"));
    }
    // The editor's own setting stays: only the long line wraps its own way.
    QCOMPARE(ed.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Either way the long line fits the window: it is broken into many.
    ed.viewport()->repaint();
    QTextBlock longest = ed.document()->begin();
    for (QTextBlock b = longest; b.isValid(); b = b.next())
        if (b.length() > longest.length())
            longest = b;
    QVERIFY(longest.lineCount() > 10);
    QCOMPARE(longest.layout()->textOption().wrapMode(),
             anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
}

// Undo of a step puts the caret where the step began, also when the step
// made its changes far from there; redo puts back the changes.
void TestRichEdit::editStepOpensAtTheCaret()
{
    RichEdit ed;
    ed.setText(QStringLiteral("0123456789abcdefghij"));
    ed.document()->clearUndoRedoStacks();
    ed.setSelStart(12);
    {
        RichEdit::EditStep step(&ed);
        ed.select(18, 1);
        ed.setSelText(QStringLiteral("IJ"));
        ed.select(2, 1);
        ed.setSelText(QStringLiteral("TWO"));
    }
    QCOMPARE(ed.text(), QStringLiteral("01TWO3456789abcdefghIJj"));
    ed.undo();
    QCOMPARE(ed.text(), QStringLiteral("0123456789abcdefghij"));
    QVERIFY(!ed.document()->isUndoAvailable());
    QCOMPARE(ed.textCursor().position(), 12);
    ed.redo();
    QCOMPARE(ed.text(), QStringLiteral("01TWO3456789abcdefghIJj"));
}

// Drawing a selection over lines laid out for the text before the step
// would read past their end: shown again inside a step, the selection is
// drawn when the outermost step ends.
void TestRichEdit::selectionShownInsideAStepIsDrawnWhenItEnds()
{
    RichEdit ed;
    ed.resize(400, 300);
    ed.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ed));
    QString text;
    for (int i = 0; i < 300; ++i)
        text += QStringLiteral("rad %1 med text\n").arg(i);
    ed.setText(text);
    ed.select(2000, 40);
    ed.setHideSelection(true);
    {
        RichEdit::EditStep outer(&ed);
        RichEdit::EditStep inner(&ed);
        ed.select(0, ed.textLength());
        ed.setSelText(QStringLiteral("kort"));
        ed.setSelStart(2);
        ed.setHideSelection(false);
        QVERIFY(ed.hideSelection());   // not yet
        QCOMPARE(ed.textCursor().hasSelection(), false);
    }
    QVERIFY(!ed.hideSelection());
    QCOMPARE(ed.textCursor().position(), 2);
    ed.viewport()->repaint();
}

namespace {

// The line breaks of the line holding pos, as its layout has them.
QList<int> lineStarts(RichEdit &ed, int pos)
{
    const QTextBlock block = ed.document()->findBlock(pos);
    ed.document()->documentLayout()->blockBoundingRect(block);   // laid out if it was not
    QList<int> starts;
    for (int i = 0; i < block.layout()->lineCount(); ++i)
        starts << block.layout()->lineAt(i).textStart();
    return starts;
}

// Short lines with one wider than the rest at widestAt.
QString shortLinesAndAWideOne(int *widestAt)
{
    QString text;
    for (int i = 0; i < 60; ++i) {
        if (i == 3) {
            *widestAt = int(text.size());
            text += QStringLiteral("<p>den bredaste raden av dem alla, med lite mer</p>\n");
        }
        text += QStringLiteral("<p>rad %1</p>\n").arg(i);
    }
    return text;
}

} // namespace

// The widest width the layout knows sizes the horizontal scroll bar only.
// Qt's own layout measured every line of the text again whenever its widest
// line got narrower (a second on a page of 200,000 lines); the editor keeps
// the width it has, whether a key changes a line or breaks and joins lines.
void TestRichEdit::narrowingTheWidestLineMeasuresNoOtherLine()
{
    RichEdit ed;
    ed.resize(500, 300);
    ed.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ed));
    int widest = 0;
    const QString text = shortLinesAndAWideOne(&widest);
    ed.setText(text);
    const int end = int(text.indexOf(QLatin1Char('\n'), widest));
    showAt(ed, end);
    const QAbstractTextDocumentLayout *layout = ed.document()->documentLayout();
    const qreal width = layout->documentSize().width();
    QTest::keyClick(&ed, Qt::Key_Backspace);
    ed.viewport()->repaint();
    QCOMPARE(layout->documentSize().width(), width);
    ed.setSelStart(widest + 10);
    QTest::keyClick(&ed, Qt::Key_Return);
    ed.viewport()->repaint();
    QCOMPARE(layout->documentSize().width(), width);
    QTest::keyClick(&ed, Qt::Key_Backspace);
    ed.viewport()->repaint();
    QCOMPARE(layout->documentSize().width(), width);
    QCOMPARE(ed.text(), text.left(end - 1) + text.mid(end));
}

// A line that gets more or fewer screen lines by a key, a break or a paste
// is laid out as an editor given the text at once lays it out, and the
// scroll bar counts its lines.
void TestRichEdit::linesLayOutAsInAFreshEditor_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("typed into a wrapped line") << "type";
    QTest::newRow("deleted from a wrapped line") << "delete";
    QTest::newRow("a wrapped line broken in two") << "break";
    QTest::newRow("pasted across lines") << "paste";
}

void TestRichEdit::linesLayOutAsInAFreshEditor()
{
    QFETCH(QString, how);
    QString text;
    for (int i = 0; i < 80; ++i)
        text += i == 5 ? QStringLiteral("<p>%1</p>\n").arg(QStringLiteral("ord och mer text ").repeated(20))
                       : QStringLiteral("<p>rad %1</p>\n").arg(i);
    const int wrapped = int(text.indexOf(QStringLiteral("ord och")));
    RichEdit ed;
    ed.resize(400, 300);
    ed.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ed));
    ed.setText(text);
    showAt(ed, wrapped + 100);
    if (how == QLatin1String("type")) {
        typeText(&ed, QStringLiteral("ett långt ord till och ännu ett till här "));
    } else if (how == QLatin1String("delete")) {
        ed.select(wrapped + 20, 120);
        QTest::keyClick(&ed, Qt::Key_Delete);
    } else if (how == QLatin1String("break")) {
        QTest::keyClick(&ed, Qt::Key_Return);
    } else {
        QGuiApplication::clipboard()->setText(QStringLiteral("inklistrad\ntext över flera rader, ")
                                              + QStringLiteral("ord ").repeated(40));
        ed.paste();
    }
    ed.viewport()->repaint();

    RichEdit fresh;
    fresh.resize(400, 300);
    fresh.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh));
    fresh.setText(ed.text());
    showAt(fresh, ed.selStart());
    for (QTextBlock b = ed.document()->begin(); b.isValid(); b = b.next())
        QCOMPARE(lineStarts(ed, b.position()), lineStarts(fresh, b.position()));
    QCOMPARE(ed.document()->lineCount(), fresh.document()->lineCount());
    QCOMPARE(ed.verticalScrollBar()->maximum(), fresh.verticalScrollBar()->maximum());
}

namespace {

// Prose lines of some length, each wrapped into a few screen lines at the
// widths used here, with words long enough that breaking inside them shows.
QStringList proseLines()
{
    QStringList lines;
    for (int i = 0; i < 14; ++i)
        lines << QStringLiteral("<p>Rad %1: kappan hänger kvar på kroken i hallen, ").arg(i)
                     + QStringLiteral("vinterkängorna står bredvid dörrmattan ").repeated(i % 4 + 1)
                     + QStringLiteral("och paraplyet väntar.</p>");
    return lines;
}

// The screen lines of every line as the text wraps in an editor of that
// size: for each line, where its screen lines start.
QList<QList<int>> wrapOf(RichEdit &ed)
{
    QList<QList<int>> out;
    for (QTextBlock b = ed.document()->begin(); b.isValid(); b = b.next())
        out << lineStarts(ed, b.position());
    return out;
}

} // namespace

// One long unbroken run (inline data, minified script) in a page of prose:
// only the line holding it wraps anywhere. Every other line breaks between
// words exactly where an editor of the same text without the run breaks it,
// whether the run came with the page, was pasted, pasted and taken back,
// deleted by hand or stands in the middle of a prose line; and the run's own
// line stays inside the window.
void TestRichEdit::wordsStayWholeBesideALongRun_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("page opened with a long run") << "opened";
    QTest::newRow("run pasted") << "pasted";
    QTest::newRow("run pasted and undone") << "undone";
    QTest::newRow("run deleted by hand") << "deleted";
    QTest::newRow("run in the middle of a prose line") << "inline";
}

void TestRichEdit::wordsStayWholeBesideALongRun()
{
    QFETCH(QString, how);
    QString run = QStringLiteral("<img src=\"data:image/png;base64,");
    while (run.size() < 3000)
        run += QStringLiteral("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJ");
    run += QStringLiteral("\">");
    QStringList lines = proseLines();
    const QString prose = lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    QStringList withRun = lines;
    if (how == QLatin1String("inline")) {
        QString &line = withRun[6];
        line.insert(line.indexOf(QStringLiteral("i hallen")), run + QLatin1Char(' '));
    } else {
        withRun.insert(7, run);
    }
    const QString page = withRun.join(QLatin1Char('\n')) + QLatin1Char('\n');
    const int runAt = int(page.indexOf(run));

    RichEdit ed;
    ed.resize(420, 400);
    ed.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ed));
    ed.setFocus();
    if (how == QLatin1String("pasted") || how == QLatin1String("undone")) {
        // A page of prose laid out first, as the user reads it, then the run.
        ed.setText(prose);
        showAt(ed, runAt);
        QGuiApplication::clipboard()->setText(run + QLatin1Char('\n'));
        QTest::keyClick(&ed, Qt::Key_V, Qt::ControlModifier);
        ed.viewport()->repaint();
        QCOMPARE(ed.text(), page);
        if (how == QLatin1String("undone")) {
            QTest::keyClick(&ed, Qt::Key_Z, Qt::ControlModifier);
            ed.viewport()->repaint();
            QCOMPARE(ed.text(), prose);
        }
    } else {
        ed.setText(page);
        showAt(ed, runAt);
        if (how == QLatin1String("deleted")) {
            ed.select(runAt, int(run.size()));
            QTest::keyClick(&ed, Qt::Key_Delete);
            ed.viewport()->repaint();
        }
    }
    QString without = ed.text();
    without.remove(run);

    RichEdit fresh;
    fresh.resize(ed.size());
    fresh.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh));
    QCOMPARE(fresh.viewport()->width(), ed.viewport()->width());
    fresh.setText(without);
    const QList<QList<int>> expected = wrapOf(fresh);
    const QList<QList<int>> wrap = wrapOf(ed);
    QCOMPARE(wrap.size(), expected.size());
    const int runLine = ed.text().contains(run) ? ed.document()->findBlock(runAt).blockNumber() : -1;
    int wrappedLines = 0;
    for (int i = 0; i < wrap.size(); ++i) {
        if (i == runLine)
            continue;
        QVERIFY2(wrap.at(i) == expected.at(i), qPrintable(QStringLiteral("line %1 breaks elsewhere").arg(i)));
        wrappedLines += expected.at(i).size() > 1;
    }
    QVERIFY(wrappedLines >= 10);   // the prose does wrap at this width

    if (runLine < 0)
        return;
    const QTextBlock block = ed.document()->findBlockByNumber(runLine);
    const QTextLayout *layout = block.layout();
    QVERIFY(layout->lineCount() > 10);
    const qreal room = ed.viewport()->width() - 2 * ed.document()->documentMargin();
    for (int i = 0; i < layout->lineCount(); ++i)
        QVERIFY2(layout->lineAt(i).naturalTextWidth() <= room,
                 qPrintable(QStringLiteral("screen line %1 of the run's line is %2 px wide, the room %3 px")
                                .arg(i).arg(layout->lineAt(i).naturalTextWidth()).arg(room)));
}

// Without wrapping, a line wider than any before widens the scroll range.
void TestRichEdit::aLineWiderThanTheWindowWidensTheScrollRange()
{
    RichEdit ed;
    ed.resize(400, 300);
    ed.setLineWrapMode(QPlainTextEdit::NoWrap);
    ed.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ed));
    ed.setText(QStringLiteral("<p>kort</p>\n<p>rad</p>\n"));
    ed.viewport()->repaint();
    QCOMPARE(ed.horizontalScrollBar()->maximum(), 0);
    ed.setSelStart(3);
    ed.setSelText(QStringLiteral("en rad som är mycket bredare än fönstret den står i, ").repeated(5));
    ed.viewport()->repaint();
    QVERIFY(ed.horizontalScrollBar()->maximum() > 0);
    const QTextLine line = ed.document()->begin().layout()->lineAt(0);
    QVERIFY(ed.document()->documentLayout()->documentSize().width() >= line.naturalTextWidth());
}

// Many changes made at once: one undo step that brings the caret back, the
// caret after the last change, the editor drawn and its selection shown
// again, and what was put in looked at for the shaping it needs (the step
// does not read it back out of the editor).
void TestRichEdit::replaceEachIsOneStepAndLooksAtWhatItPutsIn()
{
    RichEdit ed;
    const QString text = QStringLiteral("ett två ett tre ett");
    ed.setText(text);
    ed.document()->clearUndoRedoStacks();
    ed.setSelStart(4);
    QVERIFY(!shapes(ed));
    ed.replaceEach({{0, 3, QStringLiteral("EN")}, {7, 3, QStringLiteral("\u0645\u0631")}, {14, 3, QStringLiteral("X\uFFFC")}});
    QCOMPARE(ed.text(), QStringLiteral("EN två \u0645\u0631 tre X"));
    QVERIFY(shapes(ed));
    QCOMPARE(ed.selStart(), 15);
    QCOMPARE(ed.selLength(), 0);
    QVERIFY(!ed.hideSelection());
    QVERIFY(ed.updatesEnabled());
    ed.undo();
    QCOMPARE(ed.text(), text);
    QVERIFY(!ed.document()->isUndoAvailable());
    QCOMPARE(ed.textCursor().position(), 4);
    ed.redo();
    QCOMPARE(ed.text(), QStringLiteral("EN två \u0645\u0631 tre X"));
}

namespace {

// Every line of the editor as it stands: where its screen lines start and
// where it begins, each line laid out first if it was not (those laid out
// already are taken as they are, so a line kept from another width shows).
QStringList wrapOfEveryLine(RichEdit &ed)
{
    QStringList lines;
    qreal top = 0;
    for (QTextBlock b = ed.document()->begin(); b.isValid(); b = b.next()) {
        const QList<int> starts = lineStarts(ed, b.position());
        QStringList at;
        for (int s : starts)
            at << QString::number(s);
        lines << QStringLiteral("line %1: %2 screen lines at %3, top %4")
                     .arg(b.blockNumber()).arg(starts.size()).arg(at.join(QLatin1Char(' '))).arg(top);
        top += ed.document()->documentLayout()->blockBoundingRect(b).height();
    }
    return lines;
}

// The rows of the window where a screen line begins, as a click at the
// left edge finds them: a view put a fraction of a pixel off moves some of
// them by one, whatever the caret's rounding hides.
QString screenLineRows(RichEdit &ed)
{
    QStringList rows;
    QPair<int, int> last(-1, -1);
    for (int y = 0; y < ed.viewport()->height(); ++y) {
        const QTextCursor c = ed.cursorForPosition(QPoint(0, y));
        const QPair<int, int> at(c.blockNumber(),
                                 c.block().layout()->lineForTextPosition(c.positionInBlock()).lineNumber());
        if (at != last)
            rows << QString::number(y);
        last = at;
    }
    return rows.join(QLatin1Char(' '));
}

// What the user sees after Ctrl+End from the top of the text: the line and
// screen line the caret stands in, where it is drawn, the line at the top of
// the window, where a click on the caret's place lands and where each screen
// line begins.
QString caretAfterCtrlEnd(RichEdit &ed)
{
    QTest::keyClick(&ed, Qt::Key_Home, Qt::ControlModifier);
    ed.viewport()->repaint();
    QTest::keyClick(&ed, Qt::Key_End, Qt::ControlModifier);
    ed.viewport()->repaint();
    const QTextCursor c = ed.textCursor();
    const QTextLine line = c.block().layout()->lineForTextPosition(c.positionInBlock());
    const QRect r = ed.cursorRect();
    const int clicked = ed.cursorForPosition(r.center()).position();
    return QStringLiteral("caret in line %1, screen line %2, drawn at %3; top line %4; a click there lands at %5; "
                          "screen lines begin at rows %6")
        .arg(c.blockNumber()).arg(line.lineNumber()).arg(r.top()).arg(ed.cursorForPosition(QPoint(0, 0)).blockNumber())
        .arg(clicked).arg(screenLineRows(ed));
}

} // namespace

// A document window is made wider and narrower, maximised, given less room
// by the side panel and more when it goes, and its font changes: every line,
// on screen and off it, then wraps as in an editor made at that width, and
// the caret, the view and a click land where they do in that editor, also
// after a key. The editor stands in a document area beside a panel, as in
// the main window; each size is compared with a fresh editor of the same
// width under the same fonts, never with figures of its own.
void TestRichEdit::linesWrapAsInAFreshEditorAfterTheWidthChanged_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("wrapping");
    const auto steps = [](const char *s) { return QString::fromLatin1(s).split(QLatin1Char(' ')); };
    QTest::newRow("wider") << steps("400 800") << true;
    QTest::newRow("narrower") << steps("800 300") << true;
    QTest::newRow("wider, narrower, wider") << steps("400 800 300 650") << true;
    QTest::newRow("maximised") << steps("400 maximise") << true;
    QTest::newRow("maximised, then back") << steps("400 maximise restore") << true;
    QTest::newRow("side panel shown") << steps("400 maximise panel") << true;
    QTest::newRow("side panel hidden") << steps("400 panel maximise nopanel") << true;
    QTest::newRow("side panel shown and hidden") << steps("400 maximise panel nopanel") << true;
    QTest::newRow("font changed") << steps("650 font") << true;
    QTest::newRow("font changed, then narrower") << steps("650 font 400") << true;
    // As many screen lines as before, each of another height.
    QTest::newRow("font changed, lines that fit") << steps("650 font") << false;
}

void TestRichEdit::linesWrapAsInAFreshEditorAfterTheWidthChanged()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, wrapping);
    QString text;
    // Lines from 60 to 220 characters: whatever the fonts, some of them
    // break differently at each of the widths.
    for (int i = 0; wrapping && i < 14; ++i)
        text += QStringLiteral("<p>Rad %1 med ord och mer text, ").arg(i)
                + QStringLiteral("ett ord till ").repeated(i + 2) + QStringLiteral("här.</p>\n");
    for (int i = 0; !wrapping && i < 40; ++i)
        text += QStringLiteral("<p>Rad %1</p>\n").arg(i);

    QWidget window;
    auto *row = new QHBoxLayout(&window);
    row->setContentsMargins(0, 0, 0, 0);
    auto *area = new QMdiArea;
    auto *panel = new QWidget;
    panel->setFixedWidth(250);
    panel->hide();
    row->addWidget(area, 1);
    row->addWidget(panel);
    auto *ed = new RichEdit;
    QMdiSubWindow *sub = area->addSubWindow(ed);
    window.resize(1000, 500);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    sub->resize(steps.first().toInt(), 320);
    sub->show();
    ed->setText(text);
    showAt(*ed, 0);
    QTest::keyClick(ed, Qt::Key_End, Qt::ControlModifier);
    ed->viewport()->repaint();

    for (const QString &step : steps.mid(1)) {
        if (step == QLatin1String("maximise")) {
            sub->showMaximized();
        } else if (step == QLatin1String("restore")) {
            sub->showNormal();
        } else if (step == QLatin1String("panel")) {
            panel->show();
        } else if (step == QLatin1String("nopanel")) {
            panel->hide();
        } else if (step == QLatin1String("font")) {
            QFont f = ed->font();
            f.setPointSize(f.pointSize() + 3);
            ed->setFont(f);
        } else {
            sub->showNormal();
            sub->resize(step.toInt(), 320);
        }
        QCoreApplication::processEvents();
        ed->viewport()->repaint();
    }

    // Ctrl+End from where the user is (at the end already) shows the caret.
    QTest::keyClick(ed, Qt::Key_End, Qt::ControlModifier);
    ed->viewport()->repaint();
    QVERIFY2(ed->viewport()->rect().contains(ed->cursorRect()),
             qPrintable(QStringLiteral("caret at %1 in a window %2 high").arg(ed->cursorRect().top())
                            .arg(ed->viewport()->height())));

    RichEdit fresh;
    fresh.setFont(ed->font());
    fresh.resize(ed->size());
    fresh.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh));
    QCOMPARE(fresh.viewport()->size(), ed->viewport()->size());
    fresh.setText(text);
    showAt(fresh, 0);

    QCOMPARE(caretAfterCtrlEnd(*ed), caretAfterCtrlEnd(fresh));
    QCOMPARE(wrapOfEveryLine(*ed), wrapOfEveryLine(fresh));
    for (RichEdit *e : {ed, &fresh}) {
        e->setSelStart(int(text.indexOf(QStringLiteral("Rad 9"))));
        QTest::keyClick(e, Qt::Key_X);
        e->viewport()->repaint();
    }
    QCOMPARE(caretAfterCtrlEnd(*ed), caretAfterCtrlEnd(fresh));
    QCOMPARE(wrapOfEveryLine(*ed), wrapOfEveryLine(fresh));
    QCOMPARE(ed->verticalScrollBar()->maximum(), fresh.verticalScrollBar()->maximum());
}

QTEST_MAIN(TestRichEdit)
#include "tst_RichEdit.moc"
