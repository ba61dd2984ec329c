/*
 * Tests the line-sorting tool and the bookmark tools through a main window with a fake
 * environment. SortLines::itemsOf splits a selection into items and SortLines::sorted orders them.
 * The SortBox dialog collects items and writes them back either as lines, optionally with <BR>, or
 * as running text. Bookmarks::entriesOf finds bookmark comments in the text, and BookmarkBox lists
 * them so the editor can select one. Each test opens a new document. Cleanup destroys both
 * dialogs, checks that every expected prompt was used and closes the document without saving, so
 * checks on isLoaded start from an unloaded dialog.
 */
#include <QtTest>

#include "core/base/Dispatcher.h"
#include "commands/SortBookmarks.h"
#include "core/base/AppState.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/CommandBar.h"
#include "platform/RichEdit.h"
#include "support/MainWindowFixture.h"

using namespace Qt::StringLiterals;

class TstSortBookmarks : public QObject {
    Q_OBJECT

    MainWindowWithEnv *m_fx = nullptr;
    // A new document for each test, closed in cleanup with its changes discarded.
    Form1 *m_doc = nullptr;
    FakePrompts *prompts() { return m_fx->env.prompts; }
    RichEdit *ed() { return m_doc->Text1; }

    void run(const QString &name)
    {
        // The tool is sent through the dispatcher, as a click on the command bar would send it.
        // The test fails if dispatch returns false.
        CommandTool tool(nullptr, name);
        QVERIFY(Dispatcher::dispatch(&tool));
    }
    // The document's text with the given part selected.
    void setText(const QString &before, const QString &selected, const QString &after)
    {
        ed()->setText(before + selected + after);
        // Selects `selected` by start and length, so the text after it is left unselected.
        ed()->select(int(before.size()), int(selected.size()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_fx = new MainWindowWithEnv;
        // Only the sort and bookmark commands are registered in this fixture.
        registerSortBookmarkCommands();
    }
    void cleanupTestCase() { delete m_fx; }
    void init()
    {
        m_doc = NewDocument();
        QVERIFY(m_doc);
    }
    void cleanup()
    {
        // Both dialogs are single instances; destroying them lets each test start with no dialog
        // loaded.
        SortBox::destroyInstance();
        BookmarkBox::destroyInstance();
        QVERIFY2(prompts()->allUsed(), qPrintable(prompts()->pending().join(u'|')));
        MainWindowFixture::closeDoc(m_doc, UnsavedChanges::Discard);
    }

    void items_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QStringList>("items");
        // A final line break ends the last item and does not add an empty one.
        QTest::newRow("final break") << u"banan\nCitron\napelsin\n"_s << QStringList{u"banan"_s, u"Citron"_s, u"apelsin"_s};
        QTest::newRow("no final break") << u"banan\nCitron\napelsin"_s << QStringList{u"banan"_s, u"Citron"_s, u"apelsin"_s};
        QTest::newRow("CR LF") << u"a\r\nb\r\n"_s << QStringList{u"a"_s, u"b"_s};
        QTest::newRow("empty line inside") << u"x\n\ny\n"_s << QStringList{u"x"_s, QString(), u"y"_s};
        // A lone line break is one empty item.
        QTest::newRow("one line break") << u"\n"_s << QStringList{QString()};
        QTest::newRow("part of a line") << u"ana"_s << QStringList{u"ana"_s};
    }
    void items()
    {
        QFETCH(QString, selection);
        QFETCH(QStringList, items);
        QCOMPARE(SortLines::itemsOf(selection), items);
    }

    void collation_data()
    {
        QTest::addColumn<QStringList>("in");
        QTest::addColumn<QStringList>("out");
        QTest::newRow("case ignored") << QStringList{u"banan"_s, u"Citron"_s, u"apelsin"_s}
                                      << QStringList{u"apelsin"_s, u"banan"_s, u"Citron"_s};
        QTest::newRow("Å Ä Ö after Z") << QStringList{u"Örn"_s, u"Äpple"_s, u"Zebra"_s, u"ål"_s, u"Ärta"_s}
                                       << QStringList{u"Zebra"_s, u"ål"_s, u"Äpple"_s, u"Ärta"_s, u"Örn"_s};
        // An empty item sorts before every letter.
        QTest::newRow("empty first") << QStringList{u"b"_s, QString(), u"a"_s} << QStringList{QString(), u"a"_s, u"b"_s};
        // "B" and "b" compare equal when case is ignored, so they keep their input order and both
        // follow "a".
        QTest::newRow("equal keep their order") << QStringList{u"B"_s, u"a"_s, u"b"_s}
                                                << QStringList{u"a"_s, u"B"_s, u"b"_s};
    }
    void collation()
    {
        QFETCH(QStringList, in);
        QFETCH(QStringList, out);
        QCOMPARE(SortLines::sorted(in), out);
        // The dialog's list sorts as it is filled.
        for (const QString &s : in)
            SortBox::instance()->addItem(s);
        QCOMPARE(SortBox::instance()->items(), out);
    }

    // Sorting the selection and writing it back in either form.
    void sortAndInsert_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("button");      // 2 as it looks, 3 running text
        QTest::addColumn<int>("brAnswer");    // 0: no question
        QTest::addColumn<QString>("result");
        const QString fruit = u"banan\nCitron\napelsin\n"_s;
        QTest::newRow("lines with BR") << fruit << 2 << int(Answer::Yes)
                                       << u"före\napelsin<BR>\nbanan<BR>\nCitron<BR>\nefter"_s;
        QTest::newRow("lines without BR") << fruit << 2 << int(Answer::No) << u"före\napelsin\nbanan\nCitron\nefter"_s;
        // Running text joins the sorted items with a blank and ends them with a line break before
        // "efter".
        QTest::newRow("running text") << fruit << 3 << 0 << u"före\napelsin banan Citron\nefter"_s;
        // Without the final line break the text after the selection stays where it was.
        QTest::newRow("no final break") << u"banan\nCitron\napelsin"_s << 2 << int(Answer::No)
                                        << u"före\napelsin\nbanan\nCitron\nefter"_s;
        QTest::newRow("empty line, lines") << u"x\n\ny\n"_s << 2 << int(Answer::No) << u"före\n\nx\ny\nefter"_s;
        // The empty item sorts first, so the running text starts with a blank: " x y".
        QTest::newRow("empty line, running") << u"x\n\ny\n"_s << 3 << 0 << u"före\n x y\nefter"_s;
        QTest::newRow("two items running") << u"b\na"_s << 3 << 0 << u"före\na b\nefter"_s;
        QTest::newRow("Swedish") << u"Äpple\nZebra\n"_s << 3 << 0 << u"före\nZebra Äpple\nefter"_s;
    }
    void sortAndInsert()
    {
        QFETCH(QString, selected);
        QFETCH(int, button);
        QFETCH(int, brAnswer);
        QFETCH(QString, result);
        // When the selection has no final line break, "efter" is put on its own line, so every row
        // begins the following text on a new line.
        setText(u"före\n"_s, selected, selected.endsWith(u'\n') ? u"efter"_s : u"\nefter"_s);
        run(u"Sortera"_s);
        // The sort box stays open, not modal, after the command returns.
        QVERIFY(SortBox::existing() && SortBox::existing()->isVisible());
        // The selection is left as it was.
        QCOMPARE(ed()->selText(), selected);
        // The <BR> question is expected only for writing as lines; running text asks nothing, so 0
        // means no expected prompt.
        if (brAnswer)
            prompts()->expect(u"Vill du lägga till HTML-koden för radbrytning efter varje ord?"_s, brAnswer,
                              u"Lägga till <BR>"_s);
        if (button == 2)
            SortBox::existing()->Command2->click();
        else
            SortBox::existing()->Command3->click();
        QCOMPARE(ed()->text(), result);
        if (brAnswer) {
            // The question defaults to No and carries the question icon.
            QCOMPARE(prompts()->shown.last().defaultButton, int(Answer::No));
            QCOMPARE(prompts()->shown.last().icon, MsgIcon::Question);
        }
        // Writing in either form closes and unloads the box.
        QVERIFY(!SortBox::isLoaded());
    }

    void sortingAgainAddsToTheOpenList()
    {
        setText(QString(), u"b\nd\n"_s, u"c\na\n"_s);
        run(u"Sortera"_s);
        // In "b\nd\nc\na\n" this selects the four characters "c\na\n" starting at offset 4.
        ed()->select(4, 4);
        run(u"Sortera"_s);
        // The second run adds its items to the list that is still open instead of starting a new
        // one.
        QCOMPARE(SortBox::existing()->items(), (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s}));
        // Command1 closes the box without writing, so the text is unchanged.
        SortBox::existing()->Command1->click();
        QVERIFY(!SortBox::isLoaded());
        QCOMPARE(ed()->text(), u"b\nd\nc\na\n"_s);
    }

    void nothingSelected()
    {
        ed()->setText(u"rad"_s);
        prompts()->expect(u"Du har inte markerat några textrader för sortering, försök igen..."_s, Answer::OK,
                          u"Sortera textrader i dokument"_s);
        run(u"Sortera"_s);
        QCOMPARE(prompts()->shown.last().icon, MsgIcon::Exclamation);
        // Without a selection only the warning appears and the box is never loaded.
        QVERIFY(!SortBox::isLoaded());
    }

    void insertBookmark_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("caret");
        const QString mark = u"<!===BOKMÄRKE:Start===!>"_s;
        // The mark "<!===BOKMÄRKE:Start===!>" has 24 characters. In an empty document it is
        // written between two line breaks and the caret lands after it, at 26.
        QTest::newRow("empty document") << QString() << QString() << u"Start"_s << u"\n"_s + mark + u"\n"_s
                                        << int(mark.size()) + 2;
        // The bookmark goes after the end of the selection on a new line. The caret ends at 4 + 24
        // + 2 = 30 with nothing selected.
        QTest::newRow("selection stays") << u"x"_s << u"abc"_s << u"Start"_s << u"xabc\n"_s + mark + u"\n"_s
                                         << int(mark.size()) + 6;
        // A null name is Cancel: nothing is written and the caret stays at 1.
        QTest::newRow("cancelled") << u"x"_s << QString() << QString() << u"x"_s << 1;
    }
    void insertBookmark()
    {
        QFETCH(QString, before);
        QFETCH(QString, selected);
        QFETCH(QString, name);
        QFETCH(QString, result);
        QFETCH(int, caret);
        setText(before, selected, QString());
        prompts()->expectInput(u"Ange nytt bokmärke:"_s, name);
        run(u"Lägg till bokmärke"_s);
        QCOMPARE(ed()->text(), result);
        QCOMPARE(ed()->selStart(), caret);
        QCOMPARE(ed()->selLength(), 0);
    }

    void entries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("entries");
        // Entries come back in upper case, stopping at the first "===!>".
        QTest::newRow("as written") << u"a\n<!===BOKMÄRKE:Start===!>\nb"_s
                                    << QStringList{u"<!===BOKMÄRKE:START===!>"_s};
        // Text before the mark on the same line is kept in the entry; text after the end mark is
        // dropped.
        QTest::newRow("text around") << u"  <!===bokmärke:Start===!> tail"_s
                                     << QStringList{u"  <!===BOKMÄRKE:START===!>"_s};
        QTest::newRow("first end only") << u"<!===BOKMÄRKE:a===!>b===!>"_s << QStringList{u"<!===BOKMÄRKE:A===!>"_s};
        // A mark with no end is not an entry.
        QTest::newRow("no end mark") << u"<!===BOKMÄRKE:halv"_s << QStringList{};
        QTest::newRow("duplicates kept") << u"<!===BOKMÄRKE:x===!>\n<!===bokmärke:X===!>"_s
                                         << QStringList{u"<!===BOKMÄRKE:X===!>"_s, u"<!===BOKMÄRKE:X===!>"_s};
        QTest::newRow("none") << u"<p>ingenting</p>"_s << QStringList{};
    }
    void entries()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, entries);
        QCOMPARE(Bookmarks::entriesOf(text), entries);
    }

    void goTo_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");   // "<entry>": the entry the box chose
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("missing");
        const QString doc = u"Hello\n  <!===bokmärke:Start===!> tail\n<!===BOKMÄRKE:Slut===!>\n"_s;
        // The first entry's line starts at 6, after "Hello\n", and the selection covers its two
        // leading blanks plus the 24-character mark, giving 26.
        QTest::newRow("first entry") << doc << u"<entry>"_s << 6 << 26 << false;
        QTest::newRow("typed word, any case") << doc << u"hello"_s << 0 << 5 << false;
        QTest::newRow("missing") << doc << u"Saknas"_s << 0 << 0 << true;
        // An empty field selects nothing at 0 and shows no message.
        QTest::newRow("empty field") << doc << QString() << 0 << 0 << false;
        // Upper case that would change the length keeps positions those of the text.
        QTest::newRow("ß before") << u"Straße\n<!===BOKMÄRKE:X===!>"_s << u"<entry>"_s << 7 << 20 << false;
    }
    void goTo()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(bool, missing);
        ed()->setText(text);
        // The caret starts at 3 so that the missing case can show the selection was left alone.
        ed()->setSelStart(3);
        run(u"Sök bokmärke"_s);
        BookmarkBox *box = BookmarkBox::existing();
        QVERIFY(box && box->isVisible());
        // "<entry>" leaves the combo's preselected entry; any other value is typed into the field.
        if (field != u"<entry>"_s)
            box->Combo1->setEditText(field);
        if (missing)
            prompts()->expect(u"Kunde inte hitta bokmärket \""_s + field + u"\"..."_s, Answer::OK, u"Bokmärke saknas"_s);
        box->GoToIt->click();
        if (missing) {
            // The "not found" message has no icon.
            QCOMPARE(prompts()->shown.last().icon, MsgIcon::None);
            QCOMPARE(ed()->selStart(), 3);
        } else {
            QCOMPARE(ed()->selStart(), start);
            QCOMPARE(ed()->selLength(), length);
        }
        // GoToIt unloads the box both when it finds the entry and when it does not.
        QVERIFY(!BookmarkBox::isLoaded());
    }

    void listIsSortedAndFilledOnLoad()
    {
        ed()->setText(u"<!===BOKMÄRKE:beta===!>\n<!===BOKMÄRKE:Alfa===!>\n"_s);
        run(u"Sök bokmärke"_s);
        BookmarkBox *box = BookmarkBox::existing();
        QCOMPARE(box->Combo1->count(), 2);
        // Entries are sorted case-insensitively, and the first one is preselected.
        QCOMPARE(box->Combo1->itemText(0), u"<!===BOKMÄRKE:ALFA===!>"_s);
        QCOMPARE(box->Combo1->currentText(), u"<!===BOKMÄRKE:ALFA===!>"_s);
        // Open again: no new scan.
        ed()->setText(QString());
        run(u"Sök bokmärke"_s);
        QCOMPARE(BookmarkBox::existing()->Combo1->count(), 2);
        box->DontFind->click();
        QVERIFY(!BookmarkBox::isLoaded());
        // Unloaded: the next opening scans again.
        run(u"Sök bokmärke"_s);
        // After DontFind unloads the box, the next opening scans the now-empty text again and
        // shows no entries.
        QCOMPARE(BookmarkBox::existing()->Combo1->count(), 0);
        QCOMPARE(BookmarkBox::existing()->Combo1->currentText(), QString());
    }
};

QTEST_MAIN(TstSortBookmarks)
#include "tst_SortBookmarks.moc"
