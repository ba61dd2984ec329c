/*
 * Tests the font-template settings across three parts. FontTemplateFile reads and writes one
 * template as Template, Font, Size and Color lines. FontMallSetup edits ten numbered slots, each
 * stored as a file in the konfigdata folder. Saved names appear in the command bar's "Fontmallar"
 * combo, from which AddFontMall inserts a FONT tag into the document. One DocumentCase serves the
 * whole run, and each case gets fresh state, an empty konfigdata folder and a fresh document. The
 * colour picker and other modal dialogs are answered by callbacks set as the environment's modal
 * driver.
 */
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "core/base/Dispatcher.h"
#include "commands/FontLists.h"
#include "shell/RegisterAll.h"
#include "core/base/AppState.h"
#include "core/pickers/Pickers.h"
#include "shell/MDIForm1.h"
#include "dialogs/FontTemplates.h"
#include "documents/Form1.h"
#include "platform/AppPaths.h"
#include "platform/CommandBar.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"
#include "platform/TextCodec.h"
#include "support/DocumentCase.h"
#include "support/MarkedText.h"

using namespace Qt::StringLiterals;

namespace {

// The colour number a template stores for red: picking FF0000 is expected to save "Color: 255" and
// to insert COLOR=#FF0000.
constexpr int Red = 255;
// What the combo shows for a slot that has no template.
const QString Dashes = QString(49, u'-');

// Reads a saved file byte for byte so that its encoding and line ends can be compared; returns an
// empty array if the file cannot be opened.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

} // namespace

class TstFontTemplates : public QObject {
    Q_OBJECT

    DocumentCase m_doc;
    FakePrompts *m_prompts = nullptr;
    Form1 *m_form = nullptr;

    static FontMallSetup *dialog() { return FontMallSetup::instance(); }
    // Entries of the bar's template combo, or an empty list when no such tool is found.
    static QStringList comboEntries()
    {
        CommandTool *t = FontComboTool(u"Fontmallar"_s);
        return t ? t->items() : QStringList();
    }
    // The colour picker answers with the colour, or is closed without one.
    void pickColor(const QString &rrggbb)
    {
        // Runs when a dialog is shown modally; the lambda keeps its own copy of the colour text.
        m_doc.env()->modal->driver = [rrggbb](QDialog *d) {
            auto *p = qobject_cast<Colorpalett *>(d);
            QVERIFY(p);
            // An empty colour closes the palette without a choice, as a cancelled picker would.
            if (rrggbb.isEmpty()) {
                p->close();
                return;
            }
            // Clicks the colour swatch, then Command2 to accept it.
            p->HtmlColor1->clickColor(rrggbb);
            p->Command2->click();
        };
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_doc.start();
        // The combos that comboEntries reads belong to this bar.
        MDIForm1::instance()->InitializeBar();
        registerAllCommands();
    }
    void cleanupTestCase() { m_doc.stop(); }

    void init()
    {
        // freshState hands back the fake prompts used for this case.
        m_prompts = m_doc.freshState();
        const QString folder = AppPaths::path(u"konfigdata"_s);
        QFile::remove(folder);          // a case may leave a file in its place
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        // Cleared so that deleting can check that only its own file went to the trash.
        m_doc.env()->trash->trashed.clear();
        m_form = m_doc.freshDocument();   // the first document fills the combos
        QVERIFY(m_form);
        QVERIFY(FontCombosReady());
        // Loads from the folder just emptied, so slots without a file show dashes in the combo.
        LoadFontTemplates();
    }

    void cleanup()
    {
        // Cleared so that a driver from one case never answers another case's dialog.
        m_doc.env()->modal->driver = nullptr;
        Colorpalett::unload();
        FontMallSetup::destroyInstance();
        m_doc.closeDocuments();
        QVERIFY2(m_prompts->allUsed(), qPrintable(m_prompts->pending().join(u'|')));
    }

    // ---- the file ----

    void fileLines()
    {
        // The lines are written in the fixed order Template, Font, Size, Color.
        QCOMPARE(FontTemplateFile::lines(u"Rubriktext"_s, u"Verdana"_s, u"Storlek 3"_s, Red),
                 (QStringList{u"Template:Rubriktext"_s, u"Font:Verdana"_s, u"Size:Storlek 3"_s, u"Color: 255"_s}));
        // The colour never chosen is the system colour, negative as a number: no blank.
        QCOMPARE(FontTemplateFile::lines(u""_s, u""_s, u""_s, FontTemplateFile::SystemWindowText).last(),
                 u"Color:-2147483640"_s);
        // A non-negative colour gets a blank before the number, as in "Color: 255"; the negative
        // system colour has none.
        QCOMPARE(FontTemplateFile::colorText(0), u" 0"_s);
    }

    void reading_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("name");   // "-": not set
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("size");
        QTest::addColumn<int>("color");      // -1: not set
        // Each row gives the lines read and what each field should be; "-" and -1 mark a field the
        // lines did not set.
        QTest::newRow("as written")
            << QStringList{u"Template:Rubriktext"_s, u"Font:Verdana"_s, u"Size:Storlek 3"_s, u"Color: 255"_s}
            << u"Rubriktext"_s << u"Verdana"_s << u"Storlek 3"_s << Red;
        // Every key is looked for in every line and read from its fixed column.
        QTest::newRow("name beginning with Font:") << QStringList{u"Template:Font:X"_s} << u"Font:X"_s
                                                   << u"ate:Font:X"_s << u"-"_s << -1;
        QTest::newRow("system colour") << QStringList{u"Color:-2147483640"_s} << u"-"_s << u"-"_s << u"-"_s
                                       << FontTemplateFile::SystemWindowText;
        // The number after "Color:" is read up to the first character that is not part of it, and
        // 12.6 rounds to 13.
        QTest::newRow("number read up to the first stranger") << QStringList{u"Color:  12.6abc"_s} << u"-"_s
                                                              << u"-"_s << u"-"_s << 13;
        // A key with no number after it still sets the colour, to 0.
        QTest::newRow("no number is 0") << QStringList{u"Color:röd"_s} << u"-"_s << u"-"_s << u"-"_s << 0;
        // A value out of range for a colour number leaves the colour unset rather than clipped.
        QTest::newRow("too big for a colour number is left alone") << QStringList{u"Color: 99999999999"_s} << u"-"_s
                                                                   << u"-"_s << u"-"_s << -1;
        // Lines without a known key, and an empty line, set nothing.
        QTest::newRow("nothing known") << QStringList{u"tom rad"_s, u""_s} << u"-"_s << u"-"_s << u"-"_s << -1;
    }
    void reading()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, name);
        QFETCH(QString, face);
        QFETCH(QString, size);
        QFETCH(int, color);
        // Worked example for "Template:Font:X": the name is read after "Template:", giving
        // "Font:X". Because the line also contains "Font:", the face is taken from column 5 of the
        // whole line, giving "ate:Font:X".
        const FontTemplateFile::Loaded t = FontTemplateFile::read(lines);
        QCOMPARE(t.name.value_or(u"-"_s), name);
        QCOMPARE(t.face.value_or(u"-"_s), face);
        QCOMPARE(t.size.value_or(u"-"_s), size);
        QCOMPARE(t.color.value_or(-1), color);
    }

    void previewSize_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<int>("points");   // 0: unchanged
        // The points fit four plus twice the last digit: 1 gives 6, 3 gives 10 and 9 gives 22.
        QTest::newRow("Storlek 1") << u"Storlek 1"_s << 6;
        QTest::newRow("Storlek 3") << u"Storlek 3"_s << 10;
        QTest::newRow("Storlek 9") << u"Storlek 9"_s << 22;
        // Only the last digit counts, so "Storlek 12" reads as 2 and gives 8.
        QTest::newRow("typed 12: last digit") << u"Storlek 12"_s << 8;
        // A last digit of 0, a last letter or an empty text gives no point size, so the preview
        // keeps its size.
        QTest::newRow("ends in 0") << u"Storlek 10"_s << 0;
        QTest::newRow("ends in a letter") << u"stor"_s << 0;
        QTest::newRow("empty") << u""_s << 0;
    }
    void previewSize()
    {
        QFETCH(QString, size);
        QFETCH(int, points);
        QCOMPARE(FontTemplateFile::previewPointSize(size).value_or(0), points);
    }

    // ---- the dialog ----

    void opening()
    {
        // A saved slot 0 that the dialog must show as soon as it opens.
        QVERIFY(TextCodec::writeDataLines(FontMallSetup::slotPath(0),
                                          {u"Template:Brödtext"_s, u"Font:Georgia"_s, u"Size:Storlek 5"_s,
                                           u"Color: 255"_s}));
        FontMallSetup *d = dialog();
        QCOMPARE(d->windowTitle(), u"Inställningar av typsnittsmallar"_s);
        // There are ten slots, named "Mall 0" to "Mall 9", and slot 0 is selected at the start.
        QCOMPARE(d->MallPos->count(), 10);
        QCOMPARE(d->MallPos->itemText(9), u"Mall 9"_s);
        QCOMPARE(d->MallPos->currentIndex(), 0);
        // Only the ten slots can be chosen: no typed slot without a file name.
        QVERIFY(!d->MallPos->isEditable());
        // Nine sizes are listed, and the box is editable so that other sizes can be typed.
        QCOMPARE(d->FontSize2->count(), 9);
        QVERIFY(d->FontSize2->isEditable());
        // Slot 0 is loaded after the sizes are listed, so its size stays.
        QCOMPARE(d->Fontmall2->text(), u"Brödtext"_s);
        QCOMPARE(d->Fonts->text(), u"Georgia"_s);
        QCOMPARE(d->FontSize2->currentText(), u"Storlek 5"_s);
        QCOMPARE(d->fontColor(), Red);
        QCOMPARE(d->Label6->font().family(), u"Georgia"_s);
        // "Storlek 5" previews at four plus twice 5, which is 14 points.
        QCOMPARE(d->Label6->font().pointSize(), 14);
        QVERIFY(!d->Label6->isHidden());
    }

    void savingKeepsTheLoadedSize()
    {
        QVERIFY(TextCodec::writeDataLines(FontMallSetup::slotPath(0),
                                          {u"Template:Brödtext"_s, u"Font:Georgia"_s, u"Size:Storlek 5"_s,
                                           u"Color: 255"_s}));
        m_prompts->expect(u"Mall Brödtext sparad!"_s, Answer::OK, u"Klart"_s);
        dialog()->Command3->click();
        // The file is saved in a single-byte encoding with CRLF line ends, and it keeps the size
        // it was loaded with, "Storlek 5".
        QCOMPARE(fileBytes(FontMallSetup::slotPath(0)),
                 "Template:Br\xf6" "dtext\r\nFont:Georgia\r\nSize:Storlek 5\r\nColor: 255\r\n"_ba);
    }

    // Saved in the dialog, listed in the bar's combo, inserted by the combo.
    void roundTripToTheDocument()
    {
        FontMallSetup *d = dialog();
        // Slot 3 has no file, so selecting it empties the name box.
        d->MallPos->setCurrentIndex(3);
        QCOMPARE(d->Fontmall2->text(), QString());
        d->Fontmall2->setText(u"Rubriktext"_s);
        d->Fonts->setText(u"Verdana"_s);
        // Index 2 of the size list is "Storlek 3", which the preview shows at 10 points.
        d->FontSize2->setCurrentIndex(2);
        pickColor(u"FF0000"_s);
        d->SSCommand1->click();
        QCOMPARE(d->fontColor(), Red);
        // Once a colour is picked, the label names the chosen colour and the preview text turns
        // red.
        QCOMPARE(d->FontCol->text(), u"Vald färg på typsnitt"_s);
        QCOMPARE(d->Label6->font().pointSize(), 10);
        QCOMPARE(d->Label6->palette().color(QPalette::WindowText), QColor(Qt::red));

        m_prompts->expect(u"Mall Rubriktext sparad!"_s, Answer::OK, u"Klart"_s);
        d->Command3->click();
        QCOMPARE(m_prompts->shown.last().icon, MsgIcon::Information);
        // The size is stored as its text "Storlek 3", not as the list index.
        QCOMPARE(fileBytes(FontMallSetup::slotPath(3)),
                 "Template:Rubriktext\r\nFont:Verdana\r\nSize:Storlek 3\r\nColor: 255\r\n"_ba);
        // Saving refreshes the combo: slot 3 shows the new name, slot 4 still shows dashes and the
        // combos stay marked ready.
        const QStringList entries = comboEntries();
        QCOMPARE(entries.size(), 10);
        QCOMPARE(entries.at(3), u"Rubriktext"_s);
        QCOMPARE(entries.at(4), Dashes);
        QVERIFY(FontCombosReady());

        MarkedText::setUp(m_form->Text1, u"<P>|</P>"_s);
        AddFontMall(3);
        // The tag is inserted at the caret marked by "|". The face is followed by ",Arial", SIZE
        // is the size's last digit and COLOR comes from the stored 255.
        QCOMPARE(MarkedText::marked(m_form->Text1), u"<P><FONT FACE=\"Verdana,Arial\" SIZE=3 COLOR=#FF0000>|</P>"_s);

        // Loaded again, the same values come back.
        FontMallSetup::destroyInstance();
        // A new dialog reads slot 3 from its file, so these values come from disk rather than from
        // the old boxes.
        d = dialog();
        d->MallPos->setCurrentIndex(3);
        QCOMPARE(d->Fontmall2->text(), u"Rubriktext"_s);
        QCOMPARE(d->Fonts->text(), u"Verdana"_s);
        QCOMPARE(d->FontSize2->currentText(), u"Storlek 3"_s);
        QCOMPARE(d->fontColor(), Red);
    }

    void colourNeverChosen()
    {
        FontMallSetup *d = dialog();
        d->MallPos->setCurrentIndex(1);
        d->Fontmall2->setText(u"Grå"_s);
        d->Fonts->setText(u"Arial"_s);
        d->FontSize2->setCurrentIndex(1);
        m_prompts->expect(u"Mall Grå sparad!"_s, Answer::OK);
        d->Command3_Click();
        // With no colour picked, the slot saves the system colour number.
        QVERIFY(fileBytes(FontMallSetup::slotPath(1)).endsWith("Color:-2147483640\r\n"));
        // Switching away and back, with red set in between, shows that the colour is reloaded from
        // the slot's file.
        d->MallPos->setCurrentIndex(0);
        d->setFontColor(Red);
        d->MallPos->setCurrentIndex(1);
        QCOMPARE(d->fontColor(), FontTemplateFile::SystemWindowText);
        // The bar inserts such a template without a colour.
        MarkedText::setUp(m_form->Text1, u"|"_s);
        AddFontMall(1);
        // The system colour gives no COLOR attribute, and index 1 of the size list gives SIZE=2.
        QCOMPARE(m_form->Text1->text(), u"<FONT FACE=\"Arial,Arial\" SIZE=2>"_s);
    }

    void emptySlotEmptiesTheBoxes()
    {
        FontMallSetup *d = dialog();
        d->Fontmall2->setText(u"x"_s);
        d->Fonts->setText(u"y"_s);
        d->setFontColor(Red);
        // Slot 7 has no file, so the text boxes, the size and the colour label empty and the
        // preview hides.
        d->MallPos->setCurrentIndex(7);
        QCOMPARE(d->Fontmall2->text(), QString());
        QCOMPARE(d->Fonts->text(), QString());
        QCOMPARE(d->FontSize2->currentText(), QString());
        QCOMPARE(d->FontCol->text(), QString());
        QCOMPARE(d->fontColor(), Red);   // the colour stays
        QVERIFY(d->Label6->isHidden());
    }

    void missingFolderIsMade()
    {
        // With the folder gone, saving must make it again before slot 2 can be written.
        QDir(AppPaths::path(u"konfigdata"_s)).removeRecursively();
        FontMallSetup *d = dialog();
        d->MallPos->setCurrentIndex(2);
        d->Fontmall2->setText(u"Ny"_s);
        m_prompts->expect(u"Mall Ny sparad!"_s, Answer::OK);
        d->Command3_Click();
        QVERIFY(QFileInfo::exists(FontMallSetup::slotPath(2)));
        QCOMPARE(comboEntries().at(2), u"Ny"_s);
    }

    void failedSaveIsReported()
    {
        // A file where the folder should be: nothing can be written there.
        const QString folder = AppPaths::path(u"konfigdata"_s);
        QDir(folder).removeRecursively();
        // An empty file at the folder path, so nothing can be created inside it; init removes it
        // again.
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        FontMallSetup *d = dialog();
        d->MallPos->setCurrentIndex(2);
        d->Fontmall2->setText(u"Ny"_s);
        const QStringList before = comboEntries();
        m_prompts->expect(u"Mall Ny kunde inte sparas i "_s + FontMallSetup::slotPath(2), Answer::OK,
                          u"Fel vid sparande"_s);
        d->Command3_Click();
        // Only the failure prompt is shown, with an exclamation icon and no success message.
        QCOMPARE(m_prompts->shown.size(), 1);
        QCOMPARE(m_prompts->shown.first().icon, MsgIcon::Exclamation);
        QVERIFY(!m_prompts->shown.first().text.contains(u"sparad!"_s));
        // The combo keeps its old entries because nothing was saved.
        QCOMPARE(comboEntries(), before);
    }

    // Saving before any document opened leaves the first fill of the combos to come.
    void savingBeforeTheCombosAreFilled()
    {
        // Puts the combos back to unfilled, as they are before any document has opened.
        ResetFontCombos();
        FontMallSetup *d = dialog();
        d->Fontmall2->setText(u"Tidig"_s);
        m_prompts->expect(u"Mall Tidig sparad!"_s, Answer::OK);
        d->Command3_Click();
        // The save does not count as the first fill of the combos.
        QVERIFY(!FontCombosReady());
        // Fills the combos again, as the first document would have done.
        FillFontCombosOnce();
    }

    void deleting()
    {
        QVERIFY(TextCodec::writeDataLines(FontMallSetup::slotPath(4),
                                          {u"Template:Bort"_s, u"Font:Arial"_s, u"Size:Storlek 2"_s, u"Color: 0"_s}));
        LoadFontTemplates();
        QCOMPARE(comboEntries().at(4), u"Bort"_s);
        FontMallSetup *d = dialog();
        d->MallPos->setCurrentIndex(4);

        // Answering No keeps the file, so nothing reaches the trash.
        m_prompts->expect(u"Vill du radera Mall Bort?"_s, Answer::No, u"Radera mall"_s);
        d->Command1->click();
        // The question defaults to No.
        QCOMPARE(m_prompts->shown.last().defaultButton, int(Answer::No));
        QCOMPARE(m_prompts->shown.last().icon, MsgIcon::Information);
        QVERIFY(m_doc.env()->trash->trashed.isEmpty());

        // Set to a nonzero value so that the case can see deleting reset it to 0.
        state().DialogAnswer = 99;
        m_prompts->expect(u"Vill du radera Mall Bort?"_s, Answer::Yes);
        d->Command1_Click();
        // Answering Yes sends the slot's file to the trash and turns its combo entry back to
        // dashes.
        QCOMPARE(m_doc.env()->trash->trashed, QStringList{FontMallSetup::slotPath(4)});
        QCOMPARE(state().DialogAnswer, 0);
        QCOMPARE(comboEntries().at(4), Dashes);
        QCOMPARE(d->Fontmall2->text(), u"Bort"_s);   // the boxes keep the deleted template

        // Without a name nothing is asked.
        d->Fontmall2->clear();
        d->Command1_Click();
        // An empty name asks nothing, so the count stays at the two earlier prompts.
        QCOMPARE(m_prompts->shown.size(), 2);
    }

    void choosingAFace()
    {
        FontMallSetup *d = dialog();
        d->Fontmall2->setText(u"Mall"_s);
        // The fake font dialog answers with the next queued result.
        m_doc.env()->dialogs->fontResults << QFont(u"Courier New"_s);
        d->Command4->click();
        QCOMPARE(d->Fonts->text(), u"Courier New"_s);
        QVERIFY(!d->Label6->isHidden());
        QCOMPARE(d->Label6->font().family(), u"Courier New"_s);
        // Cancelled: the face box is emptied and the preview goes.
        m_doc.env()->dialogs->fontResults << std::nullopt;
        // An empty result stands for a cancelled font dialog.
        d->Command4_Click();
        QCOMPARE(d->Fonts->text(), QString());
        QVERIFY(d->Label6->isHidden());
    }

    void cancelledColourPicker()
    {
        FontMallSetup *d = dialog();
        d->setFontColor(Red);
        pickColor(QString());
        d->SSCommand1_Click();
        // Closing the picker without a choice keeps the colour already set.
        QCOMPARE(d->fontColor(), Red);
    }

    void toolShowsItModally()
    {
        QVERIFY(TextCodec::writeDataLines(FontMallSetup::slotPath(0), {u"Template:Noll"_s}));
        QString seen;
        // The driver runs while the dialog is shown modally; it reads slot 0's name and closes the
        // dialog through Command2.
        m_doc.env()->modal->driver = [&](QDialog *d) {
            auto *f = qobject_cast<FontMallSetup *>(d);
            QVERIFY(f);
            seen = f->Fontmall2->text();
            f->Command2->click();
        };
        // Running the bar tool "Typsnittsmallar" opens the dialog modally, and its title is
        // recorded as shown.
        MarkedText::run(u"Typsnittsmallar"_s);
        QCOMPARE(seen, u"Noll"_s);
        QCOMPARE(m_doc.env()->modal->shown.last(), u"Inställningar av typsnittsmallar"_s);
        // Once it is closed, the dialog is no longer loaded.
        QVERIFY(!FontMallSetup::isLoaded());
    }
};

QTEST_MAIN(TstFontTemplates)
#include "tst_FontTemplates.moc"
