/*
 * Tests the text-jump side page in two layers. The first layer runs data-driven checks of
 * TextJump::scan, which gives the entries a text yields for one kind, and TextJump::locate, which
 * finds where the n-th entry with given words stands. The second layer drives a TextJumpPage
 * against the active document's editor. Before each test, init makes a fresh state, a fresh Form1
 * and a new page, and cleanup deletes the page before closing the documents. A page test sets the
 * editor text, picks a kind with an option button and fills List2 with CheckWhatToLoad. It then
 * clicks an entry or a button and checks the selection, the text, the Label8 count and the prompts
 * that DocumentCase recorded.
 */
#include <QtTest>

#include "core/base/AppState.h"
#include "documents/Form1.h"
#include "platform/RichEdit.h"
#include "sidepanel/TextJumpPage.h"
#include "support/DocumentCase.h"

using namespace Qt::StringLiterals;
using TextJump::Kind;

// Registers Kind with the meta-type system; without it, addColumn<Kind> and QFETCH(Kind, …) in the
// data-driven tests would not compile.
Q_DECLARE_METATYPE(TextJump::Kind)

// The text-jump page: what each kind lists, what a click selects, and the
// page's buttons working on the active document.
class TstTextJumpPage : public QObject {
    Q_OBJECT

    DocumentCase m_doc;
    // Set by init to the fresh document. Tests that close the documents set it back to null so
    // that editor() is not reached afterwards.
    Form1 *m_form = nullptr;
    // Owned by the test object: a new page per test function, so the chosen kind and the list
    // contents never carry over between tests.
    TextJumpPage *m_page = nullptr;

    // The document's rich edit; it needs m_form to be non-null.
    RichEdit *editor() const { return m_form->Text1; }
    // Collects List2's texts in row order so that a whole list can be compared with one QCOMPARE.
    QStringList listed() const
    {
        QStringList out;
        for (int i = 0; i < m_page->List2->count(); ++i)
            out << m_page->List2->item(i)->text();
        return out;
    }
    void setText(const QString &text)
    {
        // Replaces the whole text, and then the caret is put at the start, so every test starts
        // from the same selection.
        editor()->setText(text);
        editor()->setSelStart(0);
    }

private Q_SLOTS:
    // The document case is started once for the whole run and stopped once at its end.
    void initTestCase() { m_doc.start(); }
    void cleanupTestCase() { m_doc.stop(); }
    void init()
    {
        // Fresh state comes before the fresh document, so every test function begins with one new
        // open document; QVERIFY stops the test if none was made.
        m_doc.freshState();
        m_form = m_doc.freshDocument();
        QVERIFY(m_form);
        m_page = new TextJumpPage;
    }
    void cleanup()
    {
        // The page is deleted before the documents are closed.
        delete m_page;
        m_page = nullptr;
        m_doc.closeDocuments();
    }

    // The scan and locate tests call the functions directly on strings; the tests below them go
    // through the page.
    void scan_data();
    void scan();
    void locate_data();
    void locate();

    void fillsTheChosenKindAndCounts();
    void emptyDocumentShowsZero();
    void clickSelectsThePlace_data();
    void clickSelectsThePlace();
    void clickOnAnEntryNoLongerThereTells();
    void entryStandsForItsPlace_data();
    void entryStandsForItsPlace();
    void deleteRemovesTheSelectionAndRefreshes();
    void deleteWithoutSelectionChangesNothing();
    void withoutDocumentTheListIsEmpty();
};

void TstTextJumpPage::scan_data()
{
    // Each row gives a text, a kind and the entries scan must return, in order.
    QTest::addColumn<QString>("text");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("upper-case heading") << u"<H2>Title</H2>"_s << Kind::Headings << QStringList{u"Title"_s};
    // End tags are found in either case, so the next heading is still listed.
    QTest::newRow("lower-case end tag") << u"<h2>Title</h2><p>x</p><H3>Next</h3>"_s << Kind::Headings
                                        << QStringList{u"Title"_s, u"Next"_s};
    // Attributes of the start tag do not end up in the entry; only the text after its ">" is
    // listed.
    QTest::newRow("heading with attributes") << u"<H1 ALIGN=\"center\">Rubrik</H1>"_s << Kind::Headings
                                             << QStringList{u"Rubrik"_s};
    // None of HR, HEAD, HTML or H7 gives a heading, so this text yields an empty list.
    QTest::newRow("HR, HEAD and HTML are no headings")
        << u"<HTML><HEAD></HEAD><HR><H7>x</H7>"_s << Kind::Headings << QStringList();
    // A heading's text is kept raw, with inner tags included.
    QTest::newRow("heading holding a tag") << u"<H2><A NAME=\"a\">Ett</A></H2>"_s << Kind::Headings
                                           << QStringList{u"<A NAME=\"a\">Ett</A>"_s};
    // An empty heading gives one empty entry, not none.
    QTest::newRow("empty heading") << u"<H1></H1>"_s << Kind::Headings << QStringList{QString()};
    // With no matching end tag, the entry runs to the end of the text without its final ">". The
    // H2 inside is not listed separately, so the list has a single entry.
    QTest::newRow("heading without end tag takes the rest")
        << u"<H1>Början<P>mer</P><H2>inte</H2>"_s << Kind::Headings
        << QStringList{u"Början<P>mer</P><H2>inte</H2"_s};
    // Only the end tag of the same level ends the entry, so "</H2>" inside an H1 is part of its
    // text.
    QTest::newRow("heading end of another level is passed")
        << u"<H1>Ett</H2>två</H1>"_s << Kind::Headings << QStringList{u"Ett</H2>två"_s};

    // Pictures are listed as the whole tag, with case and quote style as written.
    QTest::newRow("pictures as written") << u"<IMG SRC=\"a.gif\"> <img src='b.jpg' alt=x>"_s << Kind::Pictures
                                         << QStringList{u"<IMG SRC=\"a.gif\">"_s, u"<img src='b.jpg' alt=x>"_s};
    // With two blanks between "img" and "src" the tag is not taken as a picture.
    QTest::newRow("two blanks before src is no picture") << u"<img  src=\"a.gif\">"_s << Kind::Pictures
                                                        << QStringList();
    // A link is an A tag with HREF; "<A NAME…>" is not listed.
    QTest::newRow("links") << u"<A HREF=\"x.htm\">x</A><A NAME=\"y\">"_s << Kind::Links
                           << QStringList{u"<A HREF=\"x.htm\">"_s};
    // A bare "<FONT>" is skipped; only font tags with attributes are listed.
    QTest::newRow("font tags need attributes")
        << u"<FONT FACE=\"Arial\">a</FONT><FONT>b</FONT>"_s << Kind::Fonts << QStringList{u"<FONT FACE=\"Arial\">"_s};
    // A last tag that the text ends inside is still listed, with ">" added to the entry.
    QTest::newRow("unclosed last tag is still tested")
        << u"text <A HREF=\"x.htm\">x</A> <a href=\"open.htm\""_s << Kind::Links
        << QStringList{u"<A HREF=\"x.htm\">"_s, u"<a href=\"open.htm\">"_s};
    QTest::newRow("no tags") << u"bara text"_s << Kind::Links << QStringList();
}

void TstTextJumpPage::scan()
{
    QFETCH(QString, text);
    QFETCH(Kind, kind);
    QFETCH(QStringList, entries);
    // scan must return exactly these entries in this order; an empty QStringList means none.
    QCOMPARE(TextJump::scan(text, kind), entries);
}

void TstTextJumpPage::locate_data()
{
    // Each row asks for the occurrence-th entry with these words and expects its start and length
    // in the text.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("occurrence");   // of the entries with these words
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("start");   // -1: not found
    QTest::addColumn<int>("length");

    // Worked example: "ab" takes 0–1 and "<H1>" takes 2–5, so "Title" starts at 6 with length 5.
    // The span covers only the words, not the tags.
    QTest::newRow("heading text between the tags") << u"ab<H1>Title</H1>"_s << u"Title"_s << 0 << Kind::Headings
                                                   << 6 << 5;
    // The bare "Title" at 0 is not inside a heading, so it is skipped. "<H1>" takes 6–9, which
    // puts the heading text at 10.
    QTest::newRow("heading text elsewhere does not count")
        << u"Title <H1>Title</H1>"_s << u"Title"_s << 0 << Kind::Headings << 10 << 5;
    // "<title>" takes 0–6, "Rubrik" 7–12, "</title>" 13–20, the newline 21 and "<h1>" 22–25, so
    // the heading's words begin at 26. Even though the title holds the same text between ">" and
    // "<", it does not count.
    QTest::newRow("the title holds the heading's words")
        << u"<title>Rubrik</title>\n<h1>Rubrik</h1>"_s << u"Rubrik"_s << 0 << Kind::Headings << 26 << 6;
    // Both "Om" in p and b are skipped: "<h2>" takes 18–21, so the heading's "Om" is at 22.
    QTest::newRow("an earlier element between > and < with the words")
        << u"<p>Om</p><b>Om</b><h2>Om</h2>"_s << u"Om"_s << 0 << Kind::Headings << 22 << 2;
    // In "<H1>X</H1><H2>X</H2>", occurrence 0 is the X at 4 and occurrence 1 the X at 14.
    QTest::newRow("two identical headings: the first") << u"<H1>X</H1><H2>X</H2>"_s << u"X"_s << 0
                                                      << Kind::Headings << 4 << 1;
    QTest::newRow("two identical headings: the second") << u"<H1>X</H1><H2>X</H2>"_s << u"X"_s << 1
                                                       << Kind::Headings << 14 << 1;
    // The stray ">" at 1 followed by "<" at 2 holds nothing between them, yet the empty entry is
    // found at 6, inside "<H3></H3>".
    QTest::newRow("an empty heading") << u"a><H3></H3>"_s << QString() << 0 << Kind::Headings << 6 << 0;
    // The whole tag is the span: "<IMG SRC="a.gif">" is 17 characters starting at 2.
    QTest::newRow("whole tag") << u"x <IMG SRC=\"a.gif\">"_s << u"<IMG SRC=\"a.gif\">"_s << 0 << Kind::Pictures
                               << 2 << 17;
    // The first tag is 16 characters (0–15), then "1" and "</A>" fill 16–20 and a blank 21, so the
    // second identical tag starts at 22.
    QTest::newRow("the second of two identical tags")
        << u"<A HREF=\"a.htm\">1</A> <A HREF=\"a.htm\">2</A>"_s << u"<A HREF=\"a.htm\">"_s << 1 << Kind::Links
        << 22 << 16;
    // scan lists this tag with a ">" added, but that text never appears, so locate finds nothing.
    QTest::newRow("a tag the text ends inside of is not there")
        << u"x <img src=a"_s << u"<img src=a>"_s << 0 << Kind::Pictures << -1 << 0;
    QTest::newRow("gone") << u"<H1>Ny</H1>"_s << u"Gammal"_s << 0 << Kind::Headings << -1 << 0;
    // Occurrence 1 asks for a second X heading that the text no longer has.
    QTest::newRow("fewer than before") << u"<H1>X</H1>"_s << u"X"_s << 1 << Kind::Headings << -1 << 0;
}

void TstTextJumpPage::locate()
{
    QFETCH(QString, text);
    QFETCH(QString, entry);
    QFETCH(int, occurrence);
    QFETCH(Kind, kind);
    QFETCH(int, start);
    QFETCH(int, length);
    // Here a start of -1 in the data means an empty optional.
    const std::optional<TextJump::Span> span = TextJump::locate(text, entry, occurrence, kind);
    if (start < 0) {
        QVERIFY(!span);
        return;
    }
    QVERIFY(span);
    QCOMPARE(span->start, start);
    QCOMPARE(span->length, length);
    // The span must cover exactly the entry's text, not just start at it.
    QCOMPARE(text.mid(start, length), entry);
}

// Through the page: the entry clicked is the place that is selected and
// that "Radera" empties, also when other text holds the same words and
// when text was typed above it since the list was filled.
void TstTextJumpPage::entryStandsForItsPlace_data()
{
    // Each row holds a text, the list row to click, text to insert at the start after the list was
    // filled (empty for none) and the text expected after "Radera".
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typedAtTop");
    QTest::addColumn<QString>("afterDelete");

    // Deleting after clicking row 0 empties the h1, and the title's equal words stay.
    QTest::newRow("title equal to the first heading")
        << u"<title>Rubrik</title>\n<h1>Rubrik</h1>"_s << 0 << QString()
        << u"<title>Rubrik</title>\n<h1></h1>"_s;
    QTest::newRow("the second of two equal headings")
        << u"<h1>Rubrik</h1><h2>Rubrik</h2>"_s << 1 << QString() << u"<h1>Rubrik</h1><h2></h2>"_s;
    // The inserted "<p>B</p>" puts another "B" before the heading, yet row 1 still stands for the
    // heading's "B", because only heading texts are counted.
    QTest::newRow("text typed above since the list was filled")
        << u"<h1>A</h1><h2>B</h2>"_s << 1 << u"<p>B</p>"_s << u"<p>B</p><h1>A</h1><h2></h2>"_s;
}

void TstTextJumpPage::entryStandsForItsPlace()
{
    QFETCH(QString, text);
    QFETCH(int, row);
    QFETCH(QString, typedAtTop);
    QFETCH(QString, afterDelete);
    setText(text);
    // Option1 is the headings kind, as the data comment of clickSelectsThePlace says.
    m_page->Option1->setChecked(true);
    m_page->CheckWhatToLoad();
    // The insertion comes after the list is filled, so the list is stale when the row is clicked.
    if (!typedAtTop.isEmpty()) {
        editor()->setSelStart(0);
        editor()->setSelText(typedAtTop);
    }
    m_page->List2_Click(m_page->List2->item(row));
    // No prompt shown means the clicked entry was found in the current text.
    QVERIFY(m_doc.prompts()->shown.isEmpty());
    // Command27 is the "Radera" button; it removes the selected words.
    m_page->Command27->click();
    QCOMPARE(editor()->text(), afterDelete);
}

void TstTextJumpPage::fillsTheChosenKindAndCounts()
{
    setText(u"<H1>Ett</H1>\n<IMG SRC=\"a.gif\">\n<A HREF=\"b.htm\">b</A>\n<FONT SIZE=\"2\">"_s);
    // Until the list is filled, the label carries no number.
    QCOMPARE(m_page->Label8->text(), u"Antal rader:"_s);
    // No option was set, and headings are listed, so headings is the kind the page starts with.
    m_page->CheckWhatToLoad();
    QCOMPARE(listed(), QStringList{u"Ett"_s});
    QCOMPARE(m_page->Label8->text(), u"Antal rader: 1"_s);

    // Choosing another kind fills the list at once.
    m_page->Option3->setChecked(true);
    QCOMPARE(listed(), QStringList{u"<IMG SRC=\"a.gif\">"_s});
    m_page->Option4->setChecked(true);
    QCOMPARE(listed(), QStringList{u"<A HREF=\"b.htm\">"_s});
    m_page->Option2->setChecked(true);
    QCOMPARE(listed(), QStringList{u"<FONT SIZE=\"2\">"_s});

    // Typing does not refresh the list; "Uppdatera" does.
    editor()->setSelStart(editor()->textLength());
    editor()->setSelText(u"<FONT COLOR=\"red\">"_s);
    QCOMPARE(listed().size(), 1);
    // Command26 is "Uppdatera"; it rescans, and the label follows the new count of 2.
    m_page->Command26->click();
    QCOMPARE(listed().size(), 2);
    QCOMPARE(m_page->Label8->text(), u"Antal rader: 2"_s);
}

void TstTextJumpPage::emptyDocumentShowsZero()
{
    setText(u"<H1>Ett</H1>"_s);
    m_page->CheckWhatToLoad();
    QCOMPARE(m_page->List2->count(), 1);
    // Emptying the text and refilling gives an empty list and the label "…: 0" rather than the
    // bare label.
    setText(QString());
    m_page->CheckWhatToLoad();
    QCOMPARE(m_page->List2->count(), 0);
    QCOMPARE(m_page->Label8->text(), u"Antal rader: 0"_s);
}

void TstTextJumpPage::clickSelectsThePlace_data()
{
    // Only the values 1 and 3 are used: any value other than 1 checks Option3.
    QTest::addColumn<int>("option");   // 1 headings, 3 pictures
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("start");

    // In the test text, "<H1>Ett</H1>" takes 0–11, the newline 12 and "<h2>" 13–16, so "Två"
    // starts at 17. "</h2>" and the second newline take 20–25, which puts the IMG tag at 26.
    QTest::newRow("heading") << 1 << 1 << u"Två"_s << 17;
    QTest::newRow("picture tag") << 3 << 0 << u"<IMG SRC=\"a.gif\">"_s << 26;
}

void TstTextJumpPage::clickSelectsThePlace()
{
    QFETCH(int, option);
    QFETCH(int, row);
    QFETCH(QString, selected);
    QFETCH(int, start);
    setText(u"<H1>Ett</H1>\n<h2>Två</h2>\n<IMG SRC=\"a.gif\">"_s);
    (option == 1 ? m_page->Option1 : m_page->Option3)->setChecked(true);
    m_page->CheckWhatToLoad();
    QListWidgetItem *item = m_page->List2->item(row);
    QVERIFY(item);
    m_page->List2_Click(item);
    QCOMPARE(editor()->selText(), selected);
    QCOMPARE(editor()->selStart(), start);
    // The list's tooltip shows the clicked entry's text.
    QCOMPARE(m_page->List2->toolTip(), item->text());
    QVERIFY(m_doc.prompts()->shown.isEmpty());
}

void TstTextJumpPage::clickOnAnEntryNoLongerThereTells()
{
    setText(u"<H1>Gammal</H1>"_s);
    m_page->CheckWhatToLoad();
    // The list still holds "Gammal" from before, while the text now only has "Ny".
    setText(u"<H1>Ny</H1>"_s);
    editor()->select(0, 2);
    // The page must show this message with OK, this title and no icon, then leave the selection of
    // 0–2 untouched.
    m_doc.prompts()->expect(u"Kunde inte hitta rubriken \"Gammal\"..."_s, Answer::OK, u"Rubrik saknas"_s);
    m_page->List2_Click(m_page->List2->item(0));
    QVERIFY(m_doc.prompts()->allUsed());
    QCOMPARE(m_doc.prompts()->shown.last().icon, MsgIcon::None);
    // The selection stays as it was.
    QCOMPARE(editor()->selStart(), 0);
    QCOMPARE(editor()->selLength(), 2);
}

void TstTextJumpPage::deleteRemovesTheSelectionAndRefreshes()
{
    // Selecting row 1 and deleting empties the second heading.
    setText(u"<H1>Ett</H1><H2>Två</H2>"_s);
    m_page->CheckWhatToLoad();
    QCOMPARE(m_page->List2->count(), 2);
    m_page->List2_Click(m_page->List2->item(1));
    QCOMPARE(editor()->selText(), u"Två"_s);
    m_page->Command27->click();
    QCOMPARE(editor()->text(), u"<H1>Ett</H1><H2></H2>"_s);
    // After the delete the list is refilled at once, and the now empty H2 appears as an empty
    // entry.
    QCOMPARE(listed(), (QStringList{u"Ett"_s, QString()}));
    // One undo step brings it back.
    editor()->undo();
    QCOMPARE(editor()->text(), u"<H1>Ett</H1><H2>Två</H2>"_s);
}

void TstTextJumpPage::deleteWithoutSelectionChangesNothing()
{
    setText(u"<H1>Ett</H1>"_s);
    m_page->CheckWhatToLoad();
    // With the list emptied and the editor selection empty after setText, "Radera" has nothing to
    // remove.
    m_page->List2->clear();
    m_page->Command27->click();
    QCOMPARE(editor()->text(), u"<H1>Ett</H1>"_s);
    // No refresh either.
    QCOMPARE(m_page->List2->count(), 0);
}

void TstTextJumpPage::withoutDocumentTheListIsEmpty()
{
    setText(u"<H1>Ett</H1>"_s);
    m_page->CheckWhatToLoad();
    // With every document closed, m_form is cleared so that editor() is never called on a closed
    // form.
    m_doc.closeDocuments();
    m_form = nullptr;
    // With no document, filling gives an empty list and a count of 0.
    m_page->CheckWhatToLoad();
    QCOMPARE(m_page->List2->count(), 0);
    QCOMPARE(m_page->Label8->text(), u"Antal rader: 0"_s);
    // The delete button is pressed with no document; the test checks only that the click returns.
    m_page->Command27->click();
}

// Makes the test executable's main, and the moc include is needed because the Q_OBJECT class is
// declared in this .cpp.
QTEST_MAIN(TstTextJumpPage)
#include "tst_TextJumpPage.moc"
