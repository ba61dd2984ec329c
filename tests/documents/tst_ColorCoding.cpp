#include <QtTest>
#include <QMenu>
#include <memory>

#include "core/base/AppState.h"
#include "core/base/Preferences.h"
#include "core/pickers/Pickers.h"
#include "documents/ColorCoding.h"
#include "documents/Documents.h"
#include "documents/FindReplace.h"
#include "documents/Form1.h"
#include "platform/RichEdit.h"
#include "platform/UndoPause.h"
#include "support/DocumentCase.h"

namespace {

constexpr int TextColor = 0x123456;

// In this program's text colour.
QString colourMask(RichEdit *ed)
{
    return ::colourMask(ed, TextColor);
}

int colourAt(RichEdit *ed, int pos)
{
    QTextCursor c(ed->document());
    c.setPosition(pos + 1);
    return RichEdit::toColorNumber(c.charFormat().foreground().color());
}

bool underlinedAt(RichEdit *ed, int pos)
{
    QTextCursor c(ed->document());
    c.setPosition(pos + 1);
    return c.charFormat().fontUnderline();
}

QString plain(int n)
{
    return QString(n, QLatin1Char('.'));
}

QString tagMask(const QString &inner, QChar kind)
{
    return QLatin1Char('.') + QString(inner.size(), kind) + QLatin1Char('.');
}

} // namespace

class TstColorCoding : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void tagRule_data();
    void tagRule();
    void limitBoundary_data();
    void limitBoundary();
    void limitSetting_data();
    void limitSetting();
    void loadLeavesDocumentUnedited();
    void loadPlainWhenColouringOff();
    void bigDocumentColouredToTheEnd();
    void editWhileColouringDoesNotWaitForIt();
    void replaceAllWhileColouringLeavesNoTagUncoloured();
    void marksWhileColouringAreOneUndoStep();
    void changesWhileColouringKeepEveryTagColour_data();
    void changesWhileColouringKeepEveryTagColour();
    void everyWayInColoursWhatItBrings_data();
    void everyWayInColoursWhatItBrings();
    void insertColoursOnlyTheNewText();
    void insertPlainAboveLimit();
    void updateColorCoding();
    void updateKeepsTheCaret_data();
    void updateKeepsTheCaret();
    void updateKeepsTheUndoHistory_data();
    void updateKeepsTheUndoHistory();
    void updateRefusedWhenOff();
    void updateAnsweredNo();
    void markAllOccurrences_data();
    void markAllOccurrences();
    void markUnderlineOnly();
    void findAndColorTextWithoutColour();
    void findAndColorTextCancelled();
    void setters_data();
    void setters();
    void settersDoNothingWhenOff();

private:
    Form1 *loadDoc(const QString &text);
    // Every case gets fresh prompts, settings and a new document.
    DocumentCase m_doc;
    FakePrompts *m_prompts = nullptr;
    Form1 *m_form = nullptr;
};

void TstColorCoding::initTestCase()
{
    m_doc.start();
}

void TstColorCoding::cleanupTestCase()
{
    m_doc.stop();
}

void TstColorCoding::init()
{
    m_prompts = m_doc.freshState();
    Services::settings().removeKey(QStringLiteral("Default"), QStringLiteral("MaxKbColorText"));
    Services::settings().set(QStringLiteral("Default"), QStringLiteral("ColorText"), QString::number(TextColor));
    m_form = m_doc.freshDocument();
    QVERIFY(m_form);
}

void TstColorCoding::cleanup()
{
    UndoPause::setUsable(std::nullopt);
    Colorpalett::unload();
    m_doc.closeDocuments();
}

Form1 *TstColorCoding::loadDoc(const QString &text)
{
    LoadDocTextColored(m_form->Tag, text);
    return m_form;
}

void TstColorCoding::tagRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("mask");
    QTest::newRow("a href") << "<a href=x.htm>" << tagMask("a href=x.htm", 'L');
    QTest::newRow("A HREF") << "<A HREF=x>" << tagMask("A HREF=x", 'L');
    QTest::newRow("/a") << "</a>" << tagMask("/a", 'T');
    QTest::newRow("A two blanks") << "<A  HREF=x>" << tagMask("A  HREF=x", 'T');
    QTest::newRow("A NAME") << "<A NAME=x>" << tagMask("A NAME=x", 'T');
    QTest::newRow("IMG SRC") << "<IMG SRC=x.gif>" << tagMask("IMG SRC=x.gif", 'I');
    QTest::newRow("img") << "<img>" << tagMask("img", 'I');
    QTest::newRow("comment") << "<!-- x -->" << tagMask("!-- x --", 'R');
    QTest::newRow("doctype") << "<!DOCTYPE HTML>" << tagMask("!DOCTYPE HTML", 'R');
    QTest::newRow("B") << "<B>" << tagMask("B", 'T');
    // Each tag is coloured where it stands: the word between keeps the text colour.
    QTest::newRow("P Paragraph P") << "<P>Paragraph<P>" << tagMask("P", 'T') + plain(9) + tagMask("P", 'T');
    QTest::newRow("p paragraph p") << "<p>paragraph<p>" << tagMask("p", 'T') + plain(9) + tagMask("p", 'T');
    QTest::newRow("no closing bracket") << "x <img src" << "...IIIIIII";
    QTest::newRow("no tags") << "bara text" << ".........";
    QTest::newRow("empty tag") << "a<>b" << "....";
    QTest::newRow("two lines") << "<b>\n<i>" << ".T...T.";
}

void TstColorCoding::tagRule()
{
    QFETCH(QString, text);
    QFETCH(QString, mask);
    Form1 *f = loadDoc(text);
    QCOMPARE(f->Text1->toRawText(), text);
    QCOMPARE(colourMask(f->Text1), mask);
}

void TstColorCoding::limitBoundary_data()
{
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("coloured");
    QTest::newRow("exactly the limit") << "5" << "<b>xy" << true;
    QTest::newRow("one more") << "4" << "<b>xy" << false;
    QTest::newRow("zero, empty text") << "0" << "" << true;
    QTest::newRow("zero, one character") << "0" << "<" << false;
    QTest::newRow("zero, a tag") << "0" << "<b>" << false;
}

void TstColorCoding::limitBoundary()
{
    QFETCH(QString, limit);
    QFETCH(QString, text);
    QFETCH(bool, coloured);
    Services::settings().set(QStringLiteral("Default"), QStringLiteral("MaxKbColorText"), limit);
    QCOMPARE(ColorCoding::shouldColor(text.size()), coloured);
    Form1 *f = loadDoc(text);
    QCOMPARE(f->Text1->toRawText(), text);
    if (text.size() > 1)
        QCOMPARE(colourAt(f->Text1, 1) == Prefs::ColorTagg.get(), coloured);
}

void TstColorCoding::limitSetting_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<qint64>("limit");
    QTest::newRow("missing") << QString() << qint64(50000);
    QTest::newRow("number") << "120" << qint64(120);
    QTest::newRow("blanks around") << " 300 " << qint64(300);
    QTest::newRow("not a number") << "mycket" << qint64(50000);
    QTest::newRow("fraction") << "12.5" << qint64(50000);
    QTest::newRow("empty") << "" << qint64(50000);
    QTest::newRow("large") << "20000000" << qint64(20000000);
}

void TstColorCoding::limitSetting()
{
    QFETCH(QString, value);
    QFETCH(qint64, limit);
    if (!value.isNull())
        Services::settings().set(QStringLiteral("Default"), QStringLiteral("MaxKbColorText"), value);
    QCOMPARE(ColorCoding::colorLimit(), limit);
}

void TstColorCoding::loadLeavesDocumentUnedited()
{
    Form1 *f = loadDoc(QStringLiteral("<html>\n<body>hej</body>\n</html>\n"));
    QVERIFY(!DocStates()[f->Tag].Dirty);
    QCOMPARE(f->Text1->selStart(), 0);
    QCOMPARE(f->Text1->selLength(), 0);
    QVERIFY(f->Text1->isVisible());
    QVERIFY(!f->Text1->hideSelection());
    // Loading is not an edit that can be undone.
    QVERIFY(!f->Text1->document()->isUndoAvailable());
    // The first edit afterwards marks it.
    QTest::keyClick(f->Text1, Qt::Key_X);
    QVERIFY(DocStates()[f->Tag].Dirty);
}

void TstColorCoding::loadPlainWhenColouringOff()
{
    Prefs::UseColorTaggs.set(QStringLiteral("0"));
    Form1 *f = loadDoc(QStringLiteral("<b>x</b>"));
    QCOMPARE(f->Text1->toRawText(), QStringLiteral("<b>x</b>"));
    QVERIFY(!colourMask(f->Text1).contains(QLatin1Char('T')));
    QVERIFY(!DocStates()[f->Tag].Dirty);
}

namespace {

QString bigText()
{
    QString text;
    for (int i = 0; i < 5000; ++i)
        text += QStringLiteral("<p>Rad %1 med <a href=\"s%1.htm\">länk</a> och <img src=\"b.gif\"></p>\n").arg(i);
    return text;
}

// The colour mask the rule gives one line of bigText().
QString bigLineMask(int i)
{
    const QString n = QString::number(i);
    return QStringLiteral(".T.") + QString(QStringLiteral("Rad  med ").size() + n.size(), QLatin1Char('.'))
           + tagMask(QStringLiteral("a href=\"s") + n + QStringLiteral(".htm\""), 'L') + plain(4)
           + tagMask(QStringLiteral("/a"), 'T') + plain(5) + tagMask(QStringLiteral("img src=\"b.gif\""), 'I')
           + tagMask(QStringLiteral("/p"), 'T') + QStringLiteral(".");
}

} // namespace

void TstColorCoding::bigDocumentColouredToTheEnd()
{
    const QString text = bigText();
    Services::settings().set(QStringLiteral("Default"), QStringLiteral("MaxKbColorText"), QString::number(text.size()));
    Form1 *f = loadDoc(text);
    RichEdit *ed = f->Text1;
    // The first lines are coloured at once, the rest while the program is idle.
    const int firstEnd = int(text.indexOf(QLatin1Char('\n'))) + 1;
    QCOMPARE(colourMask(ed).left(firstEnd), bigLineMask(0));
    QVERIFY(ed->isColoring());
    QTRY_VERIFY_WITH_TIMEOUT(!ed->isColoring(), 30000);
    const QString mask = colourMask(ed);
    QCOMPARE(mask.size(), text.size());
    const int last = int(text.lastIndexOf(QStringLiteral("<p>")));
    QCOMPARE(mask.mid(last), bigLineMask(4999));
    // Colouring is neither an edit nor a step to undo.
    QVERIFY(!DocStates()[f->Tag].Dirty);
    QVERIFY(!ed->document()->isModified());
    QVERIFY(!ed->document()->isUndoAvailable());
}

void TstColorCoding::editWhileColouringDoesNotWaitForIt()
{
    const QString text = bigText();
    Services::settings().set(QStringLiteral("Default"), QStringLiteral("MaxKbColorText"), QString::number(text.size()));
    Form1 *f = loadDoc(text);
    RichEdit *ed = f->Text1;
    QVERIFY(ed->isColoring());
    // A word typed in the last line at once goes in without the rest of the
    // colouring: its own line is coloured first, so the word splits the tag
    // colours around it as it would in a coloured text.
    const int last = int(text.lastIndexOf(QStringLiteral("<p>")));
    const int middle = int(text.indexOf(QStringLiteral("<p>Rad 2500 ")));
    ed->setSelStart(last + 3);
    typeText(ed, QStringLiteral("Ny "));
    QVERIFY(ed->isColoring());
    QCOMPARE(colourMask(ed).mid(last, 3), bigLineMask(4999).left(3));
    QCOMPARE(colourMask(ed).mid(last + 6), bigLineMask(4999).mid(3));
    // The word is the one step to undo, also once the rest is coloured.
    QTRY_VERIFY_WITH_TIMEOUT(!ed->isColoring(), 30000);
    QCOMPARE(colourMask(ed).mid(middle, bigLineMask(2500).size()), bigLineMask(2500));
    QCOMPARE(ed->document()->availableUndoSteps(), 1);
    ed->document()->undo();
    QVERIFY(!ed->document()->isUndoAvailable());
    QCOMPARE(ed->text(), text);
    QCOMPARE(colourMask(ed).mid(last), bigLineMask(4999));
}

// Changes far apart in one step are told as one change from the first to
// the last: the tags in between must still get their colours.
void TstColorCoding::replaceAllWhileColouringLeavesNoTagUncoloured()
{
    const QString text = bigText();
    Services::settings().set(QStringLiteral("Default"), QStringLiteral("MaxKbColorText"), QString::number(text.size()));
    Form1 *f = loadDoc(text);
    RichEdit *ed = f->Text1;
    QVERIFY(ed->isColoring());
    const int first = int(text.indexOf(QStringLiteral("Rad 1 ")));
    const int last = int(text.indexOf(QStringLiteral("Rad 4998 ")));
    ApplyTextChanges(ed, {{first, 3, QStringLiteral("RAD")}, {last, 3, QStringLiteral("RAD")}});
    QTRY_VERIFY_WITH_TIMEOUT(!ed->isColoring(), 30000);
    const int middle = int(text.indexOf(QStringLiteral("<p>Rad 2500 ")));
    QCOMPARE(colourMask(ed).mid(middle, bigLineMask(2500).size()), bigLineMask(2500));
    QCOMPARE(ed->text().mid(last, 9), QStringLiteral("RAD 4998 "));
}

void TstColorCoding::marksWhileColouringAreOneUndoStep()
{
    const QString text = bigText();
    Services::settings().set(QStringLiteral("Default"), QStringLiteral("MaxKbColorText"), QString::number(text.size()));
    Form1 *f = loadDoc(text);
    RichEdit *ed = f->Text1;
    QVERIFY(ed->isColoring());
    const int last = int(text.lastIndexOf(QStringLiteral("<p>")));
    const QString before = colourMask(ed).mid(last);   // not coloured yet
    QCOMPARE(MarkAllOccurrences(ed, QStringLiteral("Rad 4999 "), 0x00FF00, 1, 0), 1);
    QVERIFY(!ed->isColoring());
    QCOMPARE(colourMask(ed).mid(last + 3, 9), QString(9, QLatin1Char('?')));
    // One undo takes the marks back and leaves the tag colours.
    ed->document()->undo();
    QVERIFY(!ed->document()->isUndoAvailable());
    QCOMPARE(colourMask(ed).mid(last), bigLineMask(4999));
    QVERIFY(before != bigLineMask(4999));
}

namespace {

QString bigTextMask()
{
    QString mask;
    for (int i = 0; i < 5000; ++i)
        mask += bigLineMask(i);
    return mask;
}

// One change of a document still being coloured, made the way a row names:
// where it is, how much it took away, and what came in its place with the
// colours that must show there (empty: a picture, whose colour is none).
struct Change {
    int from = 0;
    int removed = 0;
    int added = 0;
    QString mask;
};

// Data dragged onto the editor and let go at spot (no drag runs in a test:
// the events the drag would bring are sent one after another).
void dropAt(RichEdit *ed, const QPoint &spot, const QMimeData *data)
{
    QDragEnterEvent enter(spot, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(ed->viewport(), &enter);
    QDragMoveEvent move(spot, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(ed->viewport(), &move);
    QDropEvent drop(QPointF(spot), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(ed->viewport(), &drop);
}

Change makeChange(Form1 *f, const QString &how, const QString &text)
{
    RichEdit *ed = f->Text1;
    const int line2500 = int(text.indexOf(QStringLiteral("<p>Rad 2500 ")));
    const int line2500Length = int(bigLineMask(2500).size()) - 1;   // without its line break
    QImage img(6, 6, QImage::Format_RGB32);
    img.fill(Qt::red);
    if (how == QLatin1String("picture")) {
        ed->setSelStart(3);
        ed->insertPicture(img);
        return {3, 0, 1, QString()};
    }
    if (how == QLatin1String("pasted picture")) {
        // The way in of the middle button and of the editor's own menu.
        ed->setSelStart(3);
        QGuiApplication::clipboard()->setImage(img);
        ed->paste();
        return {3, 0, 1, QString()};
    }
    if (how == QLatin1String("dropped text")) {
        QTextCursor at(ed->document());
        at.setPosition(int(text.indexOf(QStringLiteral("<p>Rad 3 "))));
        QMimeData mime;
        mime.setText(QStringLiteral("x"));
        dropAt(ed, ed->cursorRect(at).center(), &mime);
        return {at.position(), 0, 1, QStringLiteral(".")};
    }
    if (how == QLatin1String("pasted text over waiting tags")) {
        ed->select(line2500, line2500Length);
        QGuiApplication::clipboard()->setText(QStringLiteral("x"));
        ed->paste();
        return {line2500, line2500Length, 1, QStringLiteral(".")};
    }
    if (how == QLatin1String("Klistra in over waiting tags")) {
        ed->select(line2500, line2500Length);
        QGuiApplication::clipboard()->setText(QStringLiteral("<b>ny</b>"));
        QTest::keyClick(ed, Qt::Key_V, Qt::ControlModifier);
        return {line2500, line2500Length, 9, QStringLiteral(".T....TT.")};
    }
    if (how == QLatin1String("key")) {
        ed->setSelStart(line2500 + 3);
        typeText(ed, QStringLiteral("Ny "));
        return {line2500 + 3, 0, 3, QStringLiteral("...")};
    }
    QTest::qFail("unknown change", __FILE__, __LINE__);
    return {};
}

void compareMasks(RichEdit *ed, const Change &c, const QString &whole)
{
    const QString mask = colourMask(ed);
    QCOMPARE(mask.size(), whole.size() - c.removed + c.added);
    QCOMPARE(mask.left(c.from), whole.left(c.from));
    QCOMPARE(mask.mid(c.from + c.added), whole.mid(c.from + c.removed));
    if (!c.mask.isEmpty())
        QCOMPARE(mask.mid(c.from, c.added), c.mask);
}

} // namespace

// Every way a change comes in (a picture, a paste through the editor's own
// way in, a drop, "Klistra in") moves the tag colours still waiting with the
// text, and what it replaced comes back coloured on undo. None waits for the
// colouring of the whole document.
//
// Under a Qt library other than the one the program was built against the
// undo pause is left alone: a change then finishes the colouring before it
// begins, and is still the one step to undo.
void TstColorCoding::changesWhileColouringKeepEveryTagColour_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("paused");
    for (const char *how : {"picture", "pasted picture", "dropped text", "pasted text over waiting tags",
                            "Klistra in over waiting tags"})
        QTest::newRow(how) << QString::fromUtf8(how) << true;
    for (const char *how : {"key", "picture", "Klistra in over waiting tags"})
        QTest::newRow(qPrintable(QStringLiteral("without the undo pause: ") + QLatin1String(how)))
            << QString::fromUtf8(how) << false;
}

void TstColorCoding::changesWhileColouringKeepEveryTagColour()
{
    QFETCH(QString, how);
    QFETCH(bool, paused);
    if (!paused)
        UndoPause::setUsable(false);
    const QString text = bigText();
    const QString whole = bigTextMask();
    Services::settings().set(QStringLiteral("Default"), QStringLiteral("MaxKbColorText"), QString::number(text.size()));
    Form1 *f = loadDoc(text);
    RichEdit *ed = f->Text1;
    QVERIFY(ed->isColoring());
    const int line2500 = int(text.indexOf(QStringLiteral("<p>Rad 2500 ")));
    QVERIFY(colourMask(ed).mid(line2500, bigLineMask(2500).size()) != bigLineMask(2500));   // still waiting
    const Change c = makeChange(f, how, text);
    QCOMPARE(ed->isColoring(), paused);
    QTRY_VERIFY_WITH_TIMEOUT(!ed->isColoring(), 30000);
    compareMasks(ed, c, whole);
    // One step to undo, and the text and every colour are as they were.
    ed->undo();
    QVERIFY(!ed->document()->isUndoAvailable());
    QCOMPARE(ed->text(), text);
    QCOMPARE(colourMask(ed), whole);
    ed->redo();
    compareMasks(ed, c, whole);
}

// Every way text comes in colours the tags it brings by the rule, as
// "Klistra in" does, whether the document is still being coloured or not;
// one undo takes it back with every colour as it was. (The editor shows no
// context menu, its right button has another use; the menu's paste is the
// editor's own paste, which the input method reaches too.)
void TstColorCoding::everyWayInColoursWhatItBrings_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("coloring");
    for (const bool coloring : {true, false}) {
        for (const char *way : {"Ctrl+V", "Shift+Insert", "context menu's paste", "middle button", "drop from outside",
                                "drop of the editor's own selection", "picture"})
            QTest::newRow(qPrintable(QString::fromUtf8(way) + (coloring ? QStringLiteral(", still colouring")
                                                                          : QStringLiteral(", coloured"))))
                << QString::fromUtf8(way) << coloring;
    }
}

void TstColorCoding::everyWayInColoursWhatItBrings()
{
    QFETCH(QString, way);
    QFETCH(bool, coloring);
    const QString brought = QStringLiteral("<b>x</b>");
    const QString broughtMask = QStringLiteral(".T...TT.");
    const QString text = brought + QLatin1Char('\n') + bigText();
    const QString whole = broughtMask + QLatin1Char('.') + bigTextMask();
    Services::settings().set(QStringLiteral("Default"), QStringLiteral("MaxKbColorText"), QString::number(text.size()));
    Form1 *f = loadDoc(text);
    RichEdit *ed = f->Text1;
    QVERIFY(ed->isColoring());
    if (!coloring)
        QTRY_VERIFY_WITH_TIMEOUT(!ed->isColoring(), 30000);
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (way == QLatin1String("drop of the editor's own selection")) {
        ed->select(0, int(brought.size()));
        ed->copy();
    }
    // After the "<p>" of a line that waits for its colours while the
    // document is being coloured.
    const int at = int(text.indexOf(QStringLiteral("<p>Rad 2500 "))) + 3;
    ed->setSelStart(at);
    ed->ensureCursorVisible();
    QTextCursor place(ed->document());
    place.setPosition(at);
    const QPoint spot = ed->cursorRect(place).center();
    Change change{at, 0, int(brought.size()), broughtMask};
    if (way == QLatin1String("Ctrl+V")) {
        clipboard->setText(brought);
        QTest::keyClick(ed, Qt::Key_V, Qt::ControlModifier);
    } else if (way == QLatin1String("Shift+Insert")) {
        clipboard->setText(brought);
        QTest::keyClick(ed, Qt::Key_Insert, Qt::ShiftModifier);
    } else if (way == QLatin1String("context menu's paste")) {
        clipboard->setText(brought);
        const std::unique_ptr<QMenu> menu(ed->createStandardContextMenu());
        QAction *paste = menu->findChild<QAction *>(QStringLiteral("edit-paste"));
        QVERIFY(paste && paste->isEnabled());
        paste->trigger();
    } else if (way == QLatin1String("middle button")) {
        if (clipboard->supportsSelection()) {
            clipboard->setText(brought, QClipboard::Selection);
            QTest::mouseClick(ed->viewport(), Qt::MiddleButton, {}, spot);
        } else {
            // Without a selection to paste on this platform: the middle
            // button hands its data in by the same way as the editor's paste.
            clipboard->setText(brought);
            ed->paste();
        }
    } else if (way == QLatin1String("drop from outside")) {
        QMimeData data;
        data.setText(brought);
        dropAt(ed, spot, &data);
    } else if (way == QLatin1String("drop of the editor's own selection")) {
        dropAt(ed, spot, clipboard->mimeData());
    } else {
        QImage img(6, 6, QImage::Format_RGB32);
        img.fill(Qt::red);
        QMimeData data;
        data.setImageData(img);
        dropAt(ed, spot, &data);
        change = {at, 0, 1, QString()};
    }
    QTRY_VERIFY_WITH_TIMEOUT(!ed->isColoring(), 30000);
    QCOMPARE(ed->text().mid(at, change.added), change.mask.isEmpty() ? QString(QChar(0xFFFC)) : brought);
    compareMasks(ed, change, whole);
    ed->undo();
    QCOMPARE(ed->text(), text);
    QCOMPARE(colourMask(ed), whole);
    QVERIFY(!ed->document()->isUndoAvailable());
    ed->redo();
    compareMasks(ed, change, whole);
}

void TstColorCoding::insertColoursOnlyTheNewText()
{
    Form1 *f = loadDoc(QStringLiteral("<B>gammal</B> slut"));
    RichEdit *ed = f->Text1;
    ed->select(14, 4);   // "slut" is replaced
    InsertTextColored(QStringLiteral("<B>ny</B>\r\nrad"));
    QCOMPARE(ed->toRawText(), QStringLiteral("<B>gammal</B> <B>ny</B>\nrad"));
    const QString b = tagMask(QStringLiteral("B"), 'T'), endB = tagMask(QStringLiteral("/B"), 'T');
    QCOMPARE(colourMask(ed), b + plain(6) + endB + plain(1) + b + plain(2) + endB + plain(4));
    // The caret stands after the inserted text, nothing selected.
    QCOMPARE(ed->selStart(), ed->textLength());
    QCOMPARE(ed->selLength(), 0);
    QVERIFY(ed->isVisible());
    QVERIFY(!ed->hideSelection());
    QVERIFY(DocStates()[f->Tag].Dirty);
    // One undo takes the whole insertion back, the caret where it went in
    // (after the text it had replaced); redo puts it back with the caret after it.
    ed->undo();
    QCOMPARE(ed->toRawText(), QStringLiteral("<B>gammal</B> slut"));
    QCOMPARE(ed->textCursor().position(), 18);
    ed->redo();
    QCOMPARE(ed->toRawText(), QStringLiteral("<B>gammal</B> <B>ny</B>\nrad"));
    QVERIFY(ed->textCursor().position() >= 14);
}

void TstColorCoding::insertPlainAboveLimit()
{
    Services::settings().set(QStringLiteral("Default"), QStringLiteral("MaxKbColorText"), QStringLiteral("3"));
    Form1 *f = loadDoc(QString());
    InsertTextColored(QStringLiteral("<b>x"));
    QCOMPARE(f->Text1->toRawText(), QStringLiteral("<b>x"));
    QCOMPARE(colourMask(f->Text1).count(QLatin1Char('T')), 0);
    QCOMPARE(f->Text1->selStart(), 4);
}

void TstColorCoding::updateColorCoding()
{
    Prefs::UseColorTaggs.set(QStringLiteral("0"));
    Form1 *f = loadDoc(QStringLiteral("<p>ett <b>två</b></p>"));
    Prefs::UseColorTaggs.set(QStringLiteral("1"));
    MarkAllOccurrences(f->Text1, QStringLiteral("ett"), 255, 0, 1);
    QVERIFY(underlinedAt(f->Text1, 3));
    m_prompts->expect(QStringLiteral("bildmarkeringar"), Answer::Yes, QStringLiteral("Viktigt"));
    UpdateColorCoding();
    QVERIFY(m_prompts->allUsed());
    QCOMPARE(state().DialogAnswer, int(Answer::Yes));
    QCOMPARE(f->Text1->toRawText(), QStringLiteral("<p>ett <b>två</b></p>"));
    QCOMPARE(colourMask(f->Text1), tagMask(QStringLiteral("p"), 'T') + plain(4) + tagMask(QStringLiteral("b"), 'T') + plain(3)
                                       + tagMask(QStringLiteral("/b"), 'T') + tagMask(QStringLiteral("/p"), 'T'));
    QVERIFY(!underlinedAt(f->Text1, 3));
    QVERIFY(f->Text1->isVisible());
}

// The caret (or the selection) stays where it was in the text; a picture
// marker before it goes and takes no place.
void TstColorCoding::updateKeepsTheCaret_data()
{
    QTest::addColumn<int>("picture");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("startAfter");
    QTest::addColumn<int>("lengthAfter");
    QTest::newRow("caret inside") << -1 << 5 << 0 << 5 << 0;
    QTest::newRow("caret at the end") << -1 << 21 << 0 << 21 << 0;
    QTest::newRow("selection") << -1 << 3 << 3 << 3 << 3;
    QTest::newRow("picture before the caret") << 2 << 9 << 0 << 8 << 0;
    QTest::newRow("picture inside the selection") << 5 << 3 << 4 << 3 << 3;
    QTest::newRow("picture after the caret") << 10 << 4 << 0 << 4 << 0;
}

void TstColorCoding::updateKeepsTheCaret()
{
    QFETCH(int, picture);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(int, startAfter);
    QFETCH(int, lengthAfter);
    Form1 *f = loadDoc(QStringLiteral("<p>ett <b>två</b></p>"));
    RichEdit *ed = f->Text1;
    if (picture >= 0) {
        ed->setSelStart(picture);
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(Qt::red);
        ed->insertPicture(img);
    }
    ed->select(start, length);
    m_prompts->expect(QStringLiteral("bildmarkeringar"), Answer::Yes, QStringLiteral("Viktigt"));
    UpdateColorCoding();
    QCOMPARE(ed->pictureCount(), 0);
    QCOMPARE(ed->selStart(), startAfter);
    QCOMPARE(ed->selLength(), lengthAfter);
}

// Recolouring takes no undo step of its own: undo right after it takes back
// the user's last change (a key, an insertion, a mark), and what came before
// it stays to be undone after. With no history there is nothing to undo.
void TstColorCoding::updateKeepsTheUndoHistory_data()
{
    QTest::addColumn<QString>("last");
    QTest::newRow("typed") << "typed";
    QTest::newRow("inserted") << "inserted";
    QTest::newRow("marked") << "marked";
    QTest::newRow("no history") << "";
}

void TstColorCoding::updateKeepsTheUndoHistory()
{
    QFETCH(QString, last);
    Form1 *f = loadDoc(QStringLiteral("<p>ett</p>"));
    RichEdit *ed = f->Text1;
    const QString inserted = QStringLiteral("<p>ett <b>två</b></p>");
    const QString insertedMask = tagMask(QStringLiteral("p"), 'T') + plain(4) + tagMask(QStringLiteral("b"), 'T')
                                 + plain(3) + tagMask(QStringLiteral("/b"), 'T') + tagMask(QStringLiteral("/p"), 'T');
    if (!last.isEmpty()) {
        ed->setSelStart(6);
        InsertTextColored(QStringLiteral(" <b>två</b>"));
        MarkAllOccurrences(ed, QStringLiteral("ett"), 255, 0, 1);
        QVERIFY(underlinedAt(ed, 3));
    }
    if (last == QLatin1String("typed")) {
        ed->setFocus();
        ed->setSelStart(17);
        typeText(ed, QStringLiteral("åö"));
        QCOMPARE(ed->toRawText(), QStringLiteral("<p>ett <b>två</b>åö</p>"));
    } else if (last == QLatin1String("inserted")) {
        ed->setSelStart(17);
        InsertTextColored(QStringLiteral("<i>ö"));
    } else if (last == QLatin1String("marked")) {
        MarkAllOccurrences(ed, QStringLiteral("två"), 255, 1, 0);
    }
    ed->setSelStart(4);
    m_prompts->expect(QStringLiteral("bildmarkeringar"), Answer::Yes, QStringLiteral("Viktigt"));
    UpdateColorCoding();
    QVERIFY(!underlinedAt(ed, 3));
    QCOMPARE(ed->selStart(), 4);
    const QString recoloured = colourMask(ed);
    if (last.isEmpty()) {
        // Nothing to undo: the text and its new colours stay.
        QVERIFY(!ed->document()->isUndoAvailable());
        ed->undo();
        QCOMPARE(ed->toRawText(), QStringLiteral("<p>ett</p>"));
        QCOMPARE(colourMask(ed), tagMask(QStringLiteral("p"), 'T') + plain(3) + tagMask(QStringLiteral("/p"), 'T'));
        return;
    }
    // Ctrl+Z takes back the last change with the recolouring: the text and
    // its marks are as they were before that change.
    ed->setFocus();
    QTest::keyClick(ed, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(ed->toRawText(), inserted);
    QVERIFY(underlinedAt(ed, 3));
    QCOMPARE(colourMask(ed), insertedMask);
    // Redo brings both back, and undo takes both again.
    ed->redo();
    QVERIFY(!underlinedAt(ed, 3));
    QCOMPARE(colourMask(ed), recoloured);
    ed->undo();
    QCOMPARE(ed->toRawText(), inserted);
    QVERIFY(underlinedAt(ed, 3));
    // The earlier history stays: the mark, then the insertion.
    ed->undo();
    QVERIFY(!underlinedAt(ed, 3));
    QCOMPARE(ed->toRawText(), inserted);
    ed->undo();
    QCOMPARE(ed->toRawText(), QStringLiteral("<p>ett</p>"));
}

void TstColorCoding::updateRefusedWhenOff()
{
    Prefs::UseColorTaggs.set(QStringLiteral("0"));
    loadDoc(QStringLiteral("<b>x</b>"));
    m_prompts->expect(QStringLiteral("deaktiverad"), Answer::OK, QStringLiteral("Uppdatera färgkodning"));
    UpdateColorCoding();
    QVERIFY(m_prompts->allUsed());
    QCOMPARE(m_prompts->shown.size(), 1);
    QCOMPARE(m_prompts->shown[0].icon, MsgIcon::Exclamation);
}

void TstColorCoding::updateAnsweredNo()
{
    Prefs::UseColorTaggs.set(QStringLiteral("0"));
    Form1 *f = loadDoc(QStringLiteral("<b>x</b>"));
    Prefs::UseColorTaggs.set(QStringLiteral("1"));
    m_prompts->expect(QStringLiteral("bildmarkeringar"), Answer::No);
    UpdateColorCoding();
    QCOMPARE(state().DialogAnswer, int(Answer::No));
    QCOMPARE(colourMask(f->Text1).count(QLatin1Char('T')), 0);
    QVERIFY(!DocStates()[f->Tag].Dirty);
}

void TstColorCoding::markAllOccurrences_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("positions");
    QTest::newRow("ab in abxab") << "abxab" << "ab" << 2 << QList<int>{0, 3};
    QTest::newRow("case ignored") << "abxab" << "AB" << 2 << QList<int>{0, 3};
    QTest::newRow("no overlap") << "aaa" << "aa" << 1 << QList<int>{0};
    QTest::newRow("empty") << "abxab" << "" << 0 << QList<int>{};
    QTest::newRow("not found") << "abxab" << "q" << 0 << QList<int>{};
    QTest::newRow("across a line break") << "a\nb a\nb" << "a\nb" << 2 << QList<int>{0, 4};
}

void TstColorCoding::markAllOccurrences()
{
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(int, count);
    QFETCH(QList<int>, positions);
    Form1 *f = loadDoc(text);
    state().DialogAnswer = 99;
    const int marked = 0x00FF00;
    QCOMPARE(MarkAllOccurrences(f->Text1, what, marked, 1, 0), count);
    QCOMPARE(state().DialogAnswer, count);
    QVERIFY(DocStates()[f->Tag].Dirty);
    for (int i = 0; i < text.size(); ++i) {
        bool inside = false;
        for (int p : positions)
            inside = inside || (i >= p && i < p + what.size());
        QCOMPARE(colourAt(f->Text1, i) == marked, inside);
        QVERIFY(!underlinedAt(f->Text1, i));
    }
    // The last occurrence stays selected.
    if (count > 0) {
        QCOMPARE(f->Text1->selStart(), positions.last());
        QCOMPARE(f->Text1->selLength(), int(what.size()));
    }
    QVERIFY(!f->Text1->hideSelection());
    QVERIFY(!state().InTag);
    // Every mark goes with one undo.
    if (count > 0) {
        f->Text1->undo();
        for (int i = 0; i < text.size(); ++i)
            QVERIFY(colourAt(f->Text1, i) != marked);
    }
}

void TstColorCoding::markUnderlineOnly()
{
    Form1 *f = loadDoc(QStringLiteral("ab ab"));
    QCOMPARE(MarkAllOccurrences(f->Text1, QStringLiteral("ab"), 0x00FF00, 0, 1), 2);
    QVERIFY(underlinedAt(f->Text1, 0));
    QVERIFY(!underlinedAt(f->Text1, 2));
    QVERIFY(underlinedAt(f->Text1, 4));
    QCOMPARE(colourAt(f->Text1, 0), TextColor);
    // Both flags 0: only counted.
    QCOMPARE(MarkAllOccurrences(f->Text1, QStringLiteral("b"), 0x00FF00, 0, 0), 2);
    QCOMPARE(colourAt(f->Text1, 1), TextColor);
}

void TstColorCoding::findAndColorTextWithoutColour()
{
    Form1 *f = loadDoc(QStringLiteral("abxab"));
    m_doc.env()->modal->driver = [](QDialog *d) { d->close(); };
    m_prompts->expect(QStringLiteral("Välj den färg"), Answer::OK, QStringLiteral("Sök och markera text med färg"));
    m_prompts->expect(QStringLiteral("Ingen färg vald"), Answer::OK, QStringLiteral("Färg ej angiven"));
    m_prompts->expectInput(QStringLiteral("Ange text att söka efter:"), QStringLiteral("ab"));
    m_prompts->expect(QStringLiteral("2 textsträngar hittades och har markerats med angiven färg!"), Answer::OK,
                           QStringLiteral("Klart"));
    FindAndColorText();
    QVERIFY2(m_prompts->allUsed(), qPrintable(m_prompts->pending().join(QLatin1Char('|'))));
    QCOMPARE(state().ChosenColor, QStringLiteral("FF00FF"));
    QCOMPARE(colourAt(f->Text1, 0), 0xFF00FF);
    QCOMPARE(colourAt(f->Text1, 2), TextColor);
    QCOMPARE(colourAt(f->Text1, 4), 0xFF00FF);
}

void TstColorCoding::findAndColorTextCancelled()
{
    Form1 *f = loadDoc(QStringLiteral("abxab"));
    f->Text1->select(0, 2);
    m_doc.env()->modal->driver = [](QDialog *d) { d->close(); };
    m_prompts->answerAllWith(Answer::OK);
    m_prompts->expectInput(QStringLiteral("Ange text"), QString());
    FindAndColorText();
    QCOMPARE(m_prompts->shown.size(), 2);   // the two colour notices, no "Klart"
    QCOMPARE(colourAt(f->Text1, 0), TextColor);
    QVERIFY(!DocStates()[f->Tag].Dirty);
}

void TstColorCoding::setters_data()
{
    QTest::addColumn<int>("setter");
    QTest::addColumn<int>("colour");
    QTest::addColumn<int>("inTag");   // -1 unchanged
    QTest::newRow("SetColorTagg") << 0 << Prefs::ColorTagg.fallback << 1;
    QTest::newRow("SetColorLink") << 1 << Prefs::ColorLink.fallback << 1;
    QTest::newRow("SetColorImg") << 2 << Prefs::ColorImg.fallback << 1;
    QTest::newRow("SetColorText") << 3 << TextColor << 0;
    QTest::newRow("SetColorRem") << 4 << Prefs::ColorRem.fallback << -1;
    QTest::newRow("SetColorRem2") << 5 << Prefs::ColorRem.fallback << -1;
    QTest::newRow("SetColorBlack") << 6 << 0 << -1;
}

static void callSetter(int setter)
{
    switch (setter) {
    case 0: SetColorTagg(); break;
    case 1: SetColorLink(); break;
    case 2: SetColorImg(); break;
    case 3: SetColorText(); break;
    case 4: SetColorRem(); break;
    case 5: SetColorRem2(); break;
    default: SetColorBlack(); break;
    }
}

void TstColorCoding::setters()
{
    QFETCH(int, setter);
    QFETCH(int, colour);
    QFETCH(int, inTag);
    loadDoc(QString());
    for (const bool before : {false, true}) {
        state().InTag = before;
        callSetter(setter);
        QCOMPARE(m_form->Text1->typingColor(), colour);
        QCOMPARE(state().InTag, inTag < 0 ? before : inTag == 1);
    }
    m_form->Text1->setSelText(QStringLiteral("x"));
    QCOMPARE(colourAt(m_form->Text1, 0), colour);
}

void TstColorCoding::settersDoNothingWhenOff()
{
    loadDoc(QString());
    SetColorText();
    Prefs::UseColorTaggs.set(QStringLiteral("0"));
    state().InTag = false;
    for (int s = 0; s <= 6; ++s)
        callSetter(s);
    QCOMPARE(m_form->Text1->typingColor(), TextColor);
    QVERIFY(!state().InTag);
}

QTEST_MAIN(TstColorCoding)
#include "tst_ColorCoding.moc"
