/*
 * Checks the form builder in two layers: FormWriter::pieces, which turns a Form value and a mail
 * address into coloured document pieces, and the Formbox dialog, whose buttons, combos and prompts
 * fill that Form. Writer tests compare the exact written text and colour roles. Dialog tests click
 * controls, then read back formState, the preview widgets and the editor contents. Every test gets
 * a fresh document and a FakePrompts queue from m_doc, and cleanup fails if a queued answer went
 * unused. Because of that queue, each expectInput or expect must be queued before the click that
 * raises the prompt.
 */
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QWindow>

#include "core/base/AppState.h"
#include "core/base/MainWindow.h"
#include "dialogs/FormWriter.h"
#include "dialogs/Formbox.h"
#include "documents/DocWriter.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/Controls.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"
#include "support/DocumentCase.h"
#include "support/MarkedText.h"

// The form builder and the form it writes.
namespace {

using FormWriter::Form;

// The lines of the example with one of every kind of field, centred, the
// select list holding A and B and no address given.
const QStringList OneOfEachLines{
    "<CENTER>",
    "<TD>",
    "<FORM ENCTYPE=\"text/plain\" METHOD=\"POST\" ACTION=\"mailto:\">",
    "Password:<BR>",
    "<INPUT TYPE=\"Password\" NAME=\"password1\"><P>",
    "Ange val:<BR>",
    "<SELECT NAME=\"Select1\" SIZE=1>",
    "<OPTION>A",
    "<OPTION>B",
    "</SELECT><P>",
    "Ange text för etikett här!<BR>",
    "<INPUT TYPE=\"text\" NAME=\"input0\" SIZE=40><P>",
    "",
    "<INPUT TYPE=\"checkbox\" NAME=\"check2\">Checkbox<P>",
    "<INPUT TYPE=\"radio\" NAME=\"radio1\">Option<P>",
    "<INPUT TYPE=\"radio\" NAME=\"radio1\">Option<P>",
    "Meddelande:<BR>",
    "<TEXTAREA NAME=\"text01\" ROWS=10 COLS=40>",
    "</TEXTAREA><P>",
    "<INPUT TYPE=\"submit\" NAME=\"Submit\" VALUE=\"OK\">",
    "<INPUT TYPE=\"reset\" NAME=\"Reset\" VALUE=\"Avbryt\">",
    "</FORM>",
    "</CENTER>",
};

// What of the example is plain text, in order: labels, entries, the empty line.
const QStringList OneOfEachText{"Password:", "Ange val:", "A\r\n", "B\r\n", "Ange text för etikett här!", "\r\n",
                                "Checkbox", "Option", "Option", "Meddelande:"};

// Built to match OneOfEachLines exactly with an empty address. Field names come from array
// indexes: textFields[0] is written as input0 and checks[2] as check2. Both radios share radio1
// whatever their index.
Form oneOfEach()
{
    Form f;
    f.centred = true;
    f.password = true;
    f.select = true;
    f.entries = {"A", "B"};
    // The three values are on, label and size. Size 40 gives SIZE=40 in the written line.
    f.textFields[0] = {true, QStringLiteral("Ange text för etikett här!"), QStringLiteral("40")};
    f.checks[2] = {true, QStringLiteral("Checkbox")};
    f.radios[0] = {true, QStringLiteral("Option")};
    f.radios[1] = {true, QStringLiteral("Option")};
    f.textArea = true;
    return f;
}

// Closes every written form. When the form is centred, the writer adds "</CENTER>" after this,
// with no line end of its own.
const QString Tail = QStringLiteral("<INPUT TYPE=\"submit\" NAME=\"Submit\" VALUE=\"OK\">\n"
                                    "<INPUT TYPE=\"reset\" NAME=\"Reset\" VALUE=\"Avbryt\">\n"
                                    "</FORM>\n");
// Opens an uncentred form with no address given, so ACTION ends at "mailto:".
const QString Head = QStringLiteral("<TD>\n<FORM ENCTYPE=\"text/plain\" METHOD=\"POST\" ACTION=\"mailto:\">\n");

// Keeps only the Text-role pieces, in order, and drops tags. Tests use it to see which parts are
// written in the text colour.
QStringList textPieces(const DocPieces &pieces)
{
    QStringList out;
    for (const DocPiece &p : pieces)
        if (p.role == PieceRole::Text)
            out << p.text;
    return out;
}

// The insert button asks this before writing. A test must queue an answer for it before any insert
// that reaches the writer.
const QString AddressPrompt = QStringLiteral("Vill du posta detta formulär till denna Email-adress?");

} // namespace

// Lets Form travel through QTest::addColumn and QFETCH in the data-driven writer test.
Q_DECLARE_METATYPE(FormWriter::Form)

class TstFormbox : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // The writer.
    void writer_data();
    void writer();
    void writerColours();
    void rowsOfTheSelectEntry();

    // The dialog.
    void freshDialog();
    void staysOverTheMainWindow();
    void sectionSwitches();
    void textFieldToggles();
    void itemTogglesAndPreview();
    void sizes();
    void selectEntries();
    void labels();
    void rightClickNamesARadioButton();
    void labelsShowAmpersandsAsTyped();
    void insertWritesTheForm();
    void insertAsksForTheAddress();
    void insertWithoutDocumentKeepsTheChoices();
    void cancelDiscards();

private:
    // init checks that no dialog is loaded, so the first call in a test yields a dialog with every
    // default. After an insert or cancel unloads the dialog, calling this again gives a fresh one.
    Formbox *box() { return Formbox::instance(); }
    // m_form is replaced in every init, so this always points at the current test's document.
    RichEdit *editor() const { return m_form->Text1; }

    // Started once for the whole run. It supplies a fresh state, fresh documents and the prompt
    // fake for each test.
    DocumentCase m_doc;
    // Records messages and input prompts that were shown, and hands back the answers queued with
    // expect/expectInput.
    FakePrompts *m_prompts = nullptr;
    Form1 *m_form = nullptr;
};

void TstFormbox::initTestCase()
{
    // Makes the "Formulär" command available to MarkedText::run by name.
    registerFormboxCommands();
    m_doc.start();
}

void TstFormbox::cleanupTestCase()
{
    // The dialog singleton is removed before the document fixture stops.
    Formbox::destroyInstance();
    m_doc.stop();
}

void TstFormbox::init()
{
    // The text colour is pinned so the colour checks know which colour counts as text. MyMailLink
    // is removed so the address prompt has no default unless a test sets one.
    m_prompts = m_doc.freshState();
    Services::settings().set(QStringLiteral("Default"), QStringLiteral("ColorText"),
                             QString::number(MarkedText::TextColor));
    Services::settings().removeKey(QStringLiteral("Default"), QStringLiteral("MyMailLink"));
    m_form = m_doc.freshDocument();
    QVERIFY(m_form);
    // Guards against a dialog left over from the previous test. cleanup's destroyInstance is what
    // makes this hold.
    QVERIFY(!Formbox::isLoaded());
}

void TstFormbox::cleanup()
{
    Formbox::destroyInstance();
    m_doc.closeDocuments();
    // On failure, the message lists the prompts that were still queued, joined by '|'. That
    // exposes a click that never reached its prompt.
    QVERIFY2(m_prompts->allUsed(), qPrintable(m_prompts->pending().join(u'|')));
}

// ---------------------------------------------------------------------------
// The writer

void TstFormbox::writer_data()
{
    // Each row holds a Form, the address passed to the writer, and the whole expected text with
    // plain '\n' line ends.
    QTest::addColumn<Form>("form");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("text");

    QTest::newRow("one of each") << oneOfEach() << "" << OneOfEachLines.join(u'\n');
    // The empty line between Head and Tail appears even with nothing on. Every row writes it after
    // the text-field section, so it sits before any checkbox, radio or text area.
    QTest::newRow("nothing on") << Form{} << "" << Head + "\n" + Tail;
    Form centred;
    centred.centred = true;
    // Centring wraps everything, Head included, in CENTER tags.
    QTest::newRow("nothing on, centred") << centred << "" << "<CENTER>\n" + Head + "\n" + Tail + "</CENTER>";
    // The address goes straight after "mailto:" inside ACTION.
    QTest::newRow("address") << Form{} << "ola@exempel.se"
                             << "<TD>\n<FORM ENCTYPE=\"text/plain\" METHOD=\"POST\" ACTION=\"mailto:ola@exempel.se\">\n\n"
                                    + Tail;
    // Names follow the row, not a count of the fields on; an emptied label
    // leaves out its line break too.
    Form fields;
    // Field 2 has an empty label, so it gets no label line at all. Field 7's label is written as
    // "Namn:<BR>" on its own line.
    fields.textFields[2] = {true, QString(), QStringLiteral("12")};
    fields.textFields[7] = {true, QStringLiteral("Namn:"), QStringLiteral("100")};
    QTest::newRow("text fields 2 and 7") << fields << ""
                                         << Head + "<INPUT TYPE=\"text\" NAME=\"input2\" SIZE=12><P>\n"
                                                   "Namn:<BR>\n<INPUT TYPE=\"text\" NAME=\"input7\" SIZE=100><P>\n\n"
                                                + Tail;
    // Without entries, SELECT opens and closes with nothing between them. SIZE comes from
    // selectRows.
    Form select;
    select.select = true;
    select.selectRows = QStringLiteral("100");
    QTest::newRow("select without entries")
        << select << "" << Head + "Ange val:<BR>\n<SELECT NAME=\"Select1\" SIZE=100>\n</SELECT><P>\n\n" + Tail;
    // An empty checkbox label still gets its line. Radio labels are written without escaping, and
    // radios 4 and 5 both use NAME radio1.
    Form marks;
    marks.checks[9] = {true, QString()};
    marks.radios[4] = {true, QStringLiteral("Ja & <nej>")};
    marks.radios[5] = {true, QStringLiteral("Kanske")};
    QTest::newRow("marks as typed, radios one group without VALUE")
        << marks << ""
        << Head + "\n<INPUT TYPE=\"checkbox\" NAME=\"check9\"><P>\n"
                  "<INPUT TYPE=\"radio\" NAME=\"radio1\">Ja & <nej><P>\n"
                  "<INPUT TYPE=\"radio\" NAME=\"radio1\">Kanske<P>\n"
           + Tail;
    // Rows and cols go into ROWS and COLS as given.
    Form area;
    area.textArea = true;
    area.rows = QStringLiteral("3");
    area.cols = QStringLiteral("72");
    QTest::newRow("text area") << area << ""
                               << Head + "\nMeddelande:<BR>\n<TEXTAREA NAME=\"text01\" ROWS=3 COLS=72>\n"
                                         "</TEXTAREA><P>\n"
                                      + Tail;
    // A size a browser would cut short or misread goes between double
    // quotes; the plain sizes above stay bare.
    Form odd;
    // A space, a double quote, '>', a leading '=' and an empty value all make a size quoted.
    // Inside quotes, '"' becomes &quot; while '>' stays as it is. The address is escaped the same
    // way inside ACTION.
    odd.select = true;
    odd.selectRows = QStringLiteral("1 2");
    odd.textFields[0] = {true, QString(), QStringLiteral("4\"0")};
    odd.textFields[1] = {true, QString(), QStringLiteral("4>0")};
    odd.textArea = true;
    odd.rows = QStringLiteral("=3");
    odd.cols = QString();
    QTest::newRow("sizes that cannot stand bare")
        << odd << "a\"b@exempel.se"
        << "<TD>\n<FORM ENCTYPE=\"text/plain\" METHOD=\"POST\" ACTION=\"mailto:a&quot;b@exempel.se\">\n"
           "Ange val:<BR>\n<SELECT NAME=\"Select1\" SIZE=\"1 2\">\n</SELECT><P>\n"
           "<INPUT TYPE=\"text\" NAME=\"input0\" SIZE=\"4&quot;0\"><P>\n"
           "<INPUT TYPE=\"text\" NAME=\"input1\" SIZE=\"4>0\"><P>\n\n"
           "Meddelande:<BR>\n<TEXTAREA NAME=\"text01\" ROWS=\"=3\" COLS=\"\">\n</TEXTAREA><P>\n"
           + Tail;
}

void TstFormbox::writer()
{
    QFETCH(Form, form);
    QFETCH(QString, address);
    QFETCH(QString, text);
    // The same pieces feed both the text comparison and the line-end check below.
    const DocPieces pieces = FormWriter::pieces(form, address);
    QCOMPARE(piecesText(pieces), text);
    // Every line ends in CR LF.
    for (const DocPiece &p : pieces)
        QVERIFY2(!p.text.contains(QRegularExpression(QStringLiteral("[^\r]\n|^\n"))), qPrintable(p.text));
}

void TstFormbox::writerColours()
{
    // Labels and entries in the text colour, every tag in the tag colour.
    const DocPieces pieces = FormWriter::pieces(oneOfEach(), QString());
    // The entries A and B carry their own CR LF as text. The lone "\r\n" is the empty line before
    // the checkbox, so that line counts as text and is not a tag.
    QCOMPARE(textPieces(pieces), OneOfEachText);
    for (const DocPiece &p : pieces)
        QVERIFY(p.role == PieceRole::Text || p.role == PieceRole::Tag);
    // The closing CENTER tag is a piece of its own with no line end.
    QCOMPARE(pieces.last(), (DocPiece{PieceRole::Tag, QStringLiteral("</CENTER>")}));
}

void TstFormbox::rowsOfTheSelectEntry()
{
    // rowsEntry and rowsOfEntry convert both ways between a row count and its menu wording. An
    // empty entry gives an empty count.
    QCOMPARE(FormWriter::rowsEntry(12), QStringLiteral("Visa 12 rader i taget i denna meny"));
    QCOMPARE(FormWriter::rowsOfEntry(QStringLiteral("Visa 12 rader i taget i denna meny")), QStringLiteral("12"));
    QCOMPARE(FormWriter::rowsOfEntry(FormWriter::rowsEntry(1)), QStringLiteral("1"));
    QCOMPARE(FormWriter::rowsOfEntry(FormWriter::rowsEntry(100)), QStringLiteral("100"));
    QCOMPARE(FormWriter::rowsOfEntry(QString()), QString());
}

// ---------------------------------------------------------------------------
// The dialog

void TstFormbox::freshDialog()
{
    // existing() is used rather than box(), so the test proves the command itself created and
    // showed the dialog.
    MarkedText::run(QStringLiteral("Formulär"));
    Formbox *b = Formbox::existing();
    QVERIFY(b);
    QVERIFY(b->isVisible());
    QVERIFY(!b->isModal());
    QCOMPARE(b->windowTitle(), QStringLiteral("Konfigurera formulär"));
    // Six tabs, and the dialog opens on the first one.
    QCOMPARE(b->SSIndexTab1->count(), 6);
    QCOMPARE(b->SSIndexTab1->currentIndex(), 0);
    QCOMPARE(b->SSIndexTab1->tabText(3), QStringLiteral("Textfält"));
    // Every section off.
    QVERIFY(!b->Passwd->isEnabled());
    QVERIFY(!b->Selectt->isEnabled());
    QVERIFY(!b->Text->isEnabled());
    // Each item starts disabled, with size 40 chosen out of 100 choices. Widths run at 100 twips
    // per size step, so 40 gives 4000.
    for (int i = 0; i < Formbox::Items; ++i) {
        QVERIFY(!b->Textbox[i]->isEnabled());
        QVERIFY(!b->Check1[i]->isEnabled());
        QVERIFY(!b->Option1[i]->isEnabled());
        QCOMPARE(b->Combo1[i]->currentText(), QStringLiteral("40"));
        QCOMPARE(b->Combo1[i]->count(), 100);
        QCOMPARE(Formbox::widthTwips(b->Textbox[i]), 4000);
        // The grey base marks a text field that is off. Turning it on changes the base to white,
        // as textFieldToggles shows.
        QCOMPARE(b->Textbox[i]->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
    }
    QCOMPARE(b->Command8->text(), QStringLiteral("Inaktiv"));
    QCOMPARE(b->Command1->text(), QStringLiteral("Inaktiv"));
    QCOMPARE(b->Rows->currentText(), QStringLiteral("10"));
    QCOMPARE(b->Cols->currentText(), QStringLiteral("40"));
    // The text area uses the same scale: 40 columns give 4000 twips wide and 10 rows give 1000
    // twips high.
    QCOMPARE(Formbox::widthTwips(b->Text), 4000);
    QCOMPARE(Formbox::heightTwips(b->Text), 1000);
    // This is rowsEntry(1), the wording for one visible row.
    QCOMPARE(b->AntSelects->currentText(), QStringLiteral("Visa 1 rader i taget i denna meny"));
    QCOMPARE(b->AntSelects->count(), 100);
    QCOMPARE(b->Selectt->count(), 0);
    // Only the two buttons in the preview.
    for (QWidget *d : std::initializer_list<QWidget *>{b->dPassword, b->dSelect, b->dTextarea, b->dTextbox,
                                                       b->dCheckbox, b->dOptionbox})
        QVERIFY(d->isHidden());
    QVERIFY(b->dSubmit->isVisible());
    QVERIFY(b->dReset->isVisible());
    // Written as it is: only the two buttons.
    QCOMPARE(piecesText(FormWriter::pieces(b->formState(), QString())), Head + "\n" + Tail);

    // The keys start in the first field of the section shown: Space there
    // switches the text area on.
    b->activateWindow();
    // Focus is only placed once the window is really active, so checking focusWidget before this
    // would race.
    QVERIFY(QTest::qWaitForWindowActive(b));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(b->TextboxOnOff));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(b->Text->isEnabled());
}

// The dialog is a window of the main window's: a click on a document leaves
// it in front, and what is typed into it stays out of the page.
void TstFormbox::staysOverTheMainWindow()
{
    // The checks below need a shown main window with a native handle.
    QWidget *main = mainWindow();
    QVERIFY(main);
    QVERIFY(QTest::qWaitForWindowExposed(main));
    MarkedText::run(QStringLiteral("Formulär"));
    Formbox *b = Formbox::existing();
    QVERIFY(b && b->isVisible());
    QVERIFY(b->isWindow());
    QCOMPARE(b->parentWidget(), main);
    QVERIFY(QTest::qWaitForWindowExposed(b));
    // A transient parent keeps the dialog above the main window at the window-system level.
    QCOMPARE(b->windowHandle()->transientParent(), main->windowHandle());
    main->activateWindow();
    editor()->setFocus();
    // QTRY_COMPARE polls because activation arrives asynchronously.
    QTRY_COMPARE(QApplication::activeWindow(), main);
    QVERIFY(b->isVisible());
    QCOMPARE(b->windowHandle()->transientParent(), main->windowHandle());
}

void TstFormbox::sectionSwitches()
{
    Formbox *b = box();
    // Command8 toggles the password section. Its caption alternates between the on and off words,
    // and the preview field follows it.
    b->Command8->click();
    QCOMPARE(b->Command8->text(), QStringLiteral("Aktiv"));
    QVERIFY(b->Passwd->isEnabled());
    QVERIFY(!b->dPassword->isHidden());
    b->Command8->click();
    QCOMPARE(b->Command8->text(), QStringLiteral("Inaktiv"));
    QVERIFY(!b->Passwd->isEnabled());
    QVERIFY(b->dPassword->isHidden());

    // The select section enables the list, the rows combo and the add and remove buttons together.
    b->Command1->click();
    QCOMPARE(b->Command1->text(), QStringLiteral("Aktiv"));
    for (QWidget *w : std::initializer_list<QWidget *>{b->Selectt, b->AntSelects, b->Command2, b->Command3})
        QVERIFY(w->isEnabled());
    QVERIFY(!b->dSelect->isHidden());

    // TextboxOnOff drives the text area along with Rows and Cols. The preview that follows it is
    // dTextbox.
    b->TextboxOnOff->click();
    QVERIFY(b->Text->isEnabled() && b->Rows->isEnabled() && b->Cols->isEnabled());
    QVERIFY(!b->dTextbox->isHidden());
    b->TextboxOnOff->click();
    QVERIFY(!b->Text->isEnabled() && !b->Rows->isEnabled() && !b->Cols->isEnabled());
    QVERIFY(b->dTextbox->isHidden());
}

void TstFormbox::textFieldToggles()
{
    Formbox *b = box();
    // A text field that is on gets a white base, and the dTextarea preview appears.
    b->Textonoff[3]->click();
    QVERIFY(b->Textbox[3]->isEnabled());
    QCOMPARE(b->Textbox[3]->palette().color(QPalette::Base), QColor(Qt::white));
    QVERIFY(!b->dTextarea->isHidden());
    b->Textonoff[5]->click();
    // That preview stays while any text field is on. It hides only when the last one goes off.
    b->Textonoff[3]->click();
    QCOMPARE(b->Textbox[3]->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
    // Field 5 is still on.
    QVERIFY(!b->dTextarea->isHidden());
    b->Textonoff[5]->click();
    QVERIFY(b->dTextarea->isHidden());
    // The toggles keep their captions.
    QCOMPARE(b->Textonoff[5]->text(), QStringLiteral("På / Av"));
}

void TstFormbox::itemTogglesAndPreview()
{
    Formbox *b = box();
    // Command9 toggles checkboxes and Command10 toggles radios. Each preview hides only when its
    // own kind has nothing on.
    b->Command9[9]->click();
    QVERIFY(b->Check1[9]->isEnabled());
    QVERIFY(!b->dCheckbox->isHidden());
    b->Command10[0]->click();
    QVERIFY(b->Option1[0]->isEnabled());
    QVERIFY(!b->dOptionbox->isHidden());
    b->Command9[9]->click();
    QVERIFY(b->dCheckbox->isHidden());
    QVERIFY(!b->dOptionbox->isHidden());
    const Form f = b->formState();
    QVERIFY(!f.checks[9].on);
    QVERIFY(f.radios[0].on);
    // A radio that was never labelled carries "Option".
    QCOMPARE(f.radios[0].label, QStringLiteral("Option"));
}

void TstFormbox::sizes()
{
    Formbox *b = box();
    // Index 99 means size 100, which gives 10000 twips. On screen the width converts at 1440 twips
    // per inch, so at 96 dpi that is 960000/1440 ≈ 667 pixels.
    b->Combo1[0]->setCurrentIndex(99);
    QCOMPARE(Formbox::widthTwips(b->Textbox[0]), 10000);
    QCOMPARE(b->Textbox[0]->width(), qRound(10000 * b->Textbox[0]->logicalDpiX() / 1440.0));
    // Index 0 is size 1, which gives 100 twips. formState reports it as "1".
    b->Combo1[0]->setCurrentIndex(0);
    QCOMPARE(Formbox::widthTwips(b->Textbox[0]), 100);
    b->TextboxOnOff->click();
    // Rows index 2 means 3 rows, which gives 300 twips. Cols index 71 means 72 columns, which
    // gives 7200 twips.
    b->Rows->setCurrentIndex(2);
    b->Cols->setCurrentIndex(71);
    QCOMPARE(Formbox::heightTwips(b->Text), 300);
    QCOMPARE(Formbox::widthTwips(b->Text), 7200);
    b->Command1->click();
    // The last menu choice is read back as "100" through rowsOfEntry.
    b->AntSelects->setCurrentIndex(99);
    const Form f = b->formState();
    QCOMPARE(f.rows, QStringLiteral("3"));
    QCOMPARE(f.cols, QStringLiteral("72"));
    QCOMPARE(f.selectRows, QStringLiteral("100"));
    QCOMPARE(f.textFields[0].size, QStringLiteral("1"));
}

void TstFormbox::selectEntries()
{
    Formbox *b = box();
    b->Command1->click();
    const QString prompt = QStringLiteral("Ange text för att skapa nytt val:");
    // A cancelled or empty first entry: nothing to choose, nothing breaks.
    m_prompts->expectInput(prompt, QString());
    b->Command2->click();
    QCOMPARE(b->Selectt->count(), 0);
    b->Command3->click();
    m_prompts->expectInput(prompt, QStringLiteral("Ett"));
    m_prompts->expectInput(prompt, QStringLiteral("Två"));
    m_prompts->expectInput(prompt, QStringLiteral(""));
    m_prompts->expectInput(prompt, QStringLiteral("Tre"));
    // Four prompts, but the empty third answer is skipped, leaving three entries. The selection
    // stays on the first one added.
    for (int i = 0; i < 4; ++i)
        b->Command2->click();
    QCOMPARE(b->Selectt->count(), 3);
    QCOMPARE(b->Selectt->currentIndex(), 0);
    b->Selectt->setCurrentIndex(1);
    // This removes the selected second entry, "Två".
    b->Command3->click();
    QCOMPARE(b->formState().entries, (QStringList{"Ett", "Tre"}));
}

void TstFormbox::labels()
{
    Formbox *b = box();
    // Naming a checkbox that is off only warns, with this title and an exclamation icon, and
    // leaves the caption unchanged. The radio warning has its own text and title.
    m_prompts->expect(QStringLiteral("Denna meny är ej aktiv, aktivera den och försök igen..."), Answer::OK,
                      QStringLiteral("KAN EJ SKAPA ETTIKETT"));
    b->Label[4]->click();
    QCOMPARE(m_prompts->shown.last().icon, MsgIcon::Exclamation);
    QCOMPARE(b->Check1[4]->text(), QStringLiteral("Checkbox"));
    m_prompts->expect(QStringLiteral("Denna meny är ej aktiv"), Answer::OK, QStringLiteral("NO LABEL"));
    b->LabelOpt[4]->click();
    QCOMPARE(b->Option1[4]->text(), QStringLiteral("Option"));

    b->Command9[4]->click();
    m_prompts->expectInput(QStringLiteral("Ange ettikett:"), QStringLiteral("Nyhetsbrev"));
    b->Label[4]->click();
    // Once the checkbox is on, the same button asks for the label under its own input title.
    QCOMPARE(m_prompts->inputTitles.last(), QStringLiteral("NY ETTIKETT"));
    QCOMPARE(b->Check1[4]->text(), QStringLiteral("Nyhetsbrev"));
    b->Command10[4]->click();
    // Cancel gives an empty label, written as such.
    m_prompts->expectInput(QStringLiteral("Ange ettikett:"), QString());
    b->LabelOpt[4]->click();
    QCOMPARE(b->Option1[4]->text(), QString());
    const QStringList text = textPieces(FormWriter::pieces(b->formState(), QString()));
    // These are the empty separator line, the checkbox label, and an empty Text piece for the
    // radio whose label was cancelled.
    QCOMPARE(text, (QStringList{"\r\n", "Nyhetsbrev", ""}));
    // Text-field labels are typed straight into the field.
    b->Textonoff[1]->click();
    b->Textbox[1]->setText(QStringLiteral("E-post:"));
    QCOMPARE(b->formState().textFields[1].label, QStringLiteral("E-post:"));
}

void TstFormbox::rightClickNamesARadioButton()
{
    Formbox *b = box();
    b->SSIndexTab1->setCurrentIndex(2);
    b->show();
    QVERIFY(QTest::qWaitForWindowExposed(b));
    b->Command10[2]->click();
    QVERIFY(b->Option1[2]->isVisible());
    m_prompts->expectInput(QStringLiteral("Ange ettikett:"), QStringLiteral("Kanske"));
    // The dialog is shown on the radio tab so real mouse events reach the button. A right press at
    // x=8, half-way down, asks for a label without checking the button.
    QTest::mousePress(b->Option1[2], Qt::RightButton, {}, QPoint(8, b->Option1[2]->height() / 2));
    QCOMPARE(b->Option1[2]->text(), QStringLiteral("Kanske"));
    QVERIFY(!b->Option1[2]->isChecked());
    // A left press only selects it.
    QTest::mouseClick(b->Option1[2], Qt::LeftButton, {}, QPoint(8, b->Option1[2]->height() / 2));
    QVERIFY(b->Option1[2]->isChecked());
    // Only the right press asked for input.
    QCOMPARE(m_prompts->inputPrompts.size(), 1);
}

// A label with "&" reads as typed in the dialog's own captions (no
// shortcut marker) and goes into the page unchanged.
void TstFormbox::labelsShowAmpersandsAsTyped()
{
    Formbox *b = box();
    const QString typed = QStringLiteral("Äpple & päron && co");
    b->Command9[3]->click();
    m_prompts->expectInput(QStringLiteral("Ange ettikett:"), typed);
    b->Label[3]->click();
    b->Command10[5]->click();
    m_prompts->expectInput(QStringLiteral("Ange ettikett:"), typed);
    b->LabelOpt[5]->click();
    for (QAbstractButton *shown : {static_cast<QAbstractButton *>(b->Check1[3]),
                                   static_cast<QAbstractButton *>(b->Option1[5])}) {
        QVERIFY(QKeySequence::mnemonic(shown->text()).isEmpty());
        // Each typed '&' is doubled in the caption, so "&&" becomes "&&&&" and no shortcut is
        // created.
        QCOMPARE(shown->text(), QStringLiteral("Äpple && päron &&&& co"));
    }
    const FormWriter::Form f = b->formState();
    QCOMPARE(f.checks[3].label, typed);
    QCOMPARE(f.radios[5].label, typed);
    // formState and the page get the text as typed, not the caption form.
    QVERIFY(textPieces(FormWriter::pieces(f, QString())).contains(typed));
    QCOMPARE(typedFromCaption(literalCaption(typed)), typed);
}

void TstFormbox::insertWritesTheForm()
{
    // In the result, the bracketed old text is gone and the form stands in its place.
    MarkedText::setUp(editor(), QStringLiteral("<BODY>\n[gammal text]\n</BODY>"));
    MarkedText::run(QStringLiteral("Formulär"));
    Formbox *b = Formbox::existing();
    // The example, put together in the order a user might: the sections come out in their own order.
    b->TextboxOnOff->click();
    b->Command10[0]->click();
    b->Command10[1]->click();
    b->Command9[2]->click();
    b->Textonoff[0]->click();
    b->Command1->click();
    m_prompts->expectInput(QStringLiteral("Ange text för att skapa nytt val:"), QStringLiteral("A"));
    m_prompts->expectInput(QStringLiteral("Ange text för att skapa nytt val:"), QStringLiteral("B"));
    b->Command2->click();
    b->Command2->click();
    b->Command8->click();
    b->Passwd->setText(QStringLiteral("hemligt"));
    b->Text->setPlainText(QStringLiteral("skrivet i rutan"));
    b->CentForm->setChecked(true);
    // An empty address gives a bare "mailto:", which matches OneOfEachLines.
    m_prompts->expectInput(AddressPrompt, QString());
    b->Command3D4->click();
    // A successful insert unloads the dialog.
    QVERIFY(!Formbox::isLoaded());
    QCOMPARE(MarkedText::marked(editor()),
             QStringLiteral("<BODY>\n") + OneOfEachLines.join(u'\n') + QStringLiteral("|\n</BODY>"));
    // The colours as written: labels in the text colour, tags in the tag colour.
    const QString mask = colourMask(editor(), MarkedText::TextColor);
    const QString text = editor()->text();
    const qsizetype label = text.indexOf(QStringLiteral("Ange text för"));
    QCOMPARE(mask.mid(label, 26), QString(26, u'.'));
    QCOMPARE(mask.mid(text.indexOf(QStringLiteral("<TEXTAREA")), 9), QString(9, u'T'));
    // A new opening starts from the defaults.
    b = box();
    QVERIFY(!b->CentForm->isChecked());
    QVERIFY(!b->Passwd->isEnabled());
    QCOMPARE(b->Selectt->count(), 0);
}

void TstFormbox::insertAsksForTheAddress()
{
    // This setting becomes the default answer offered by the address prompt.
    Services::settings().set(QStringLiteral("Default"), QStringLiteral("MyMailLink"), QStringLiteral("jag@hem.se"));
    MarkedText::setUp(editor(), QStringLiteral("|"));
    Formbox *b = box();
    m_prompts->expectInput(AddressPrompt, QStringLiteral("kundtjanst@firma.se"));
    // The handler is called directly rather than through a click.
    b->Command3D4_Click();
    QCOMPARE(m_prompts->inputTitles.last(), QStringLiteral("Adress till mottagare av formulär"));
    QCOMPARE(m_prompts->inputDefaults.last(), QStringLiteral("jag@hem.se"));
    QVERIFY(editor()->text().contains(QStringLiteral("ACTION=\"mailto:kundtjanst@firma.se\">")));
    // The typed address is not kept: the next form offers the setting again.
    b = box();
    m_prompts->expectInput(AddressPrompt, QString());
    b->Command3D4_Click();
    QCOMPARE(m_prompts->inputDefaults.last(), QStringLiteral("jag@hem.se"));
    // The second answer was empty, so ACTION is bare again even though a setting exists.
    QVERIFY(editor()->text().endsWith(QStringLiteral("ACTION=\"mailto:\">\n\n") + Tail));
}

void TstFormbox::insertWithoutDocumentKeepsTheChoices()
{
    Formbox *b = box();
    b->Command8->click();
    m_doc.closeDocuments();
    QVERIFY(!ActiveDocument());
    m_prompts->expect(QStringLiteral("Det finns inget öppet dokument att infoga i..."), Answer::OK);
    // With no document open, insert shows only this message. The dialog stays loaded with its
    // choices, and no address is asked.
    b->Command3D4_Click();
    QVERIFY(Formbox::isLoaded());
    QVERIFY(b->Passwd->isEnabled());
    QVERIFY(m_prompts->inputPrompts.isEmpty());

    // Opened for a document that has gone: written into the active one.
    Form1 *later = m_doc.freshDocument();
    QVERIFY(later);
    m_prompts->expectInput(AddressPrompt, QStringLiteral("a@b.se"));
    // The dialog writes into whichever document is active when insert runs.
    b->Command3D4_Click();
    QVERIFY(later->Text1->text().contains(QStringLiteral("<INPUT TYPE=\"Password\" NAME=\"password1\"><P>")));
}

void TstFormbox::cancelDiscards()
{
    MarkedText::setUp(editor(), QStringLiteral("a|b"));
    Formbox *b = box();
    b->Command8->click();
    // Command3D2 cancels. The editor is left untouched and the dialog is unloaded, so the next
    // box() starts from defaults.
    b->Command3D2->click();
    QVERIFY(!Formbox::isLoaded());
    QCOMPARE(MarkedText::marked(editor()), QStringLiteral("a|b"));
    QVERIFY(!box()->Passwd->isEnabled());
}

// The moc include is needed because the Q_OBJECT test class is declared in this .cpp file.
QTEST_MAIN(TstFormbox)
#include "tst_Formbox.moc"
