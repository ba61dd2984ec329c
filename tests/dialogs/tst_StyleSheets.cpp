/*
 * Tests the layout-template dialog (StyleSheet), the comma-separated form StyleTemplates stores
 * templates in, the CSS that StyleCss writes, and the StyleInsert choice of how that CSS goes into
 * a document. One DocumentCase is started for the whole test case; every test function gets fresh
 * state, a fresh document and an empty template section, and cleanup unloads the colour palette,
 * StyleInsert and StyleSheet before closing documents and checking that every expected prompt was
 * shown. A stored template's fields run from the face, weight and size at the front to the
 * right-margin unit and then the background and text colours, as two integers with red in the low
 * byte, so FF0000 is 255. The CSS readers in the anonymous namespace check written text the way a
 * browser would keep it, not only as text.
 */
#include <QAbstractItemView>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <optional>
#include <unistd.h>

#include "shell/RegisterAll.h"
#include "core/base/AppState.h"
#include "core/base/Preferences.h"
#include "core/pickers/Pickers.h"
#include "dialogs/StyleInsert.h"
#include "dialogs/StyleSheets.h"
#include "documents/ColorCoding.h"
#include "documents/Form1.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/TextCodec.h"
#include "support/BrowserReading.h"
#include "support/TestEnv.h"
#include "support/DocumentCase.h"
#include "support/MarkedText.h"

using namespace Qt::StringLiterals;
using StyleTemplates::Values;

namespace {

// Settings section that holds one entry per template, name to stored value.
const QString Section = u"StyleSheets"_s;
// A fresh template sets nothing: no face, decoration, alignment or colour.
const QString FreshValue = u",,,,pt,,pt,,,,pt,,pt,,pt,,"_s;
// A fresh template with a weight and a size.
const QString FreshBoldValue = u",bold,,12,pt,,pt,,,,pt,,pt,,pt,,"_s;
// The declarations a template with only weight and size writes: font-size comes before
// font-weight, and each declaration ends with "; ".
const QString FreshBoldList = u"font-size: 12pt; font-weight: bold; "_s;
// Bold 12-point Arial, left-aligned, black on white, as templates were saved
// before a template could leave things out.
const QString BoldValue = u"Arial,bold,,12,pt,,pt,none,left,,pt,,pt,,pt,16777215,0"_s;
// Colours are written as "#RRGGBB", so text colour 0 and background 16777215 become #000000 and
// #FFFFFF.
const QString BoldList = u"font-size: 12pt; font-family: Arial; font-weight: bold; text-decoration: none; "
                         u"text-align: left; color: #000000; background: #FFFFFF; "_s;

// The section's name/value pairs in the order the store keeps them.
QList<QPair<QString, QString>> stored()
{
    return Services::settings().list(Section);
}

// What a browser's CSS reader keeps of a declaration block: each "name:
// value" with a value, names in lower case; a colour ("color",
// "background") only when it is one a page in standards mode shows.
QMap<QString, QString> readDeclarations(const QString &block)
{
    // A colour is kept only as '#' with three or six hex digits, so "color: 800000" would be
    // dropped.
    static const QRegularExpression hexColor(u"^#([0-9a-fA-F]{3}|[0-9a-fA-F]{6})$"_s);
    QMap<QString, QString> kept;
    // Blocks are cut at ';', and a part without ':' or with an empty name or value is skipped; a
    // later declaration of the same name replaces an earlier one in the map.
    for (const QString &d : block.split(u';')) {
        const qsizetype colon = d.indexOf(u':');
        if (colon < 0)
            continue;
        const QString name = d.left(colon).trimmed().toLower();
        const QString value = d.mid(colon + 1).trimmed();
        if (name.isEmpty() || value.isEmpty())
            continue;
        if ((name == "color"_L1 || name == "background"_L1) && !hexColor.match(value).hasMatch())
            continue;
        kept.insert(name, value);
    }
    return kept;
}

struct CssRule {
    QString selector;
    QMap<QString, QString> declarations;
};

// The rules a browser keeps of a style sheet: "<!--" and "-->" between rules
// passed over, and a rule without a selector dropped.
QList<CssRule> readStyleSheet(QString css)
{
    // The "<!--" and "-->" around a STYLE element's rules become blanks, so they never end up
    // inside a selector.
    css.replace(u"<!--"_s, u" "_s).replace(u"-->"_s, u" "_s);
    QList<CssRule> rules;
    qsizetype from = 0;
    for (;;) {
        // Each selector is the text between the end of the previous rule, or the start, and the
        // next '{'; the scan stops at the first brace without its partner.
        const qsizetype open = css.indexOf(u'{', from);
        if (open < 0)
            break;
        const qsizetype close = css.indexOf(u'}', open);
        if (close < 0)
            break;
        // For "\n BODY { font-size: 12pt; }\n" this gives the selector "BODY" and one declaration.
        const QString selector = css.mid(from, open - from).simplified();
        if (!selector.isEmpty())
            rules.append({selector, readDeclarations(css.mid(open + 1, close - open - 1))});
        from = close + 1;
    }
    return rules;
}

// The rules of a page's first STYLE element, as a browser keeps them.
QList<CssRule> styleElementRules(const QString &page)
{
    // Starts one past the '>' that closes the STYLE start tag, so its TYPE attribute is not read
    // as CSS.
    const qsizetype open = page.indexOf(u'>', page.indexOf(u"<STYLE"_s)) + 1;
    return readStyleSheet(page.mid(open, page.indexOf(u"</STYLE>"_s) - open));
}

} // namespace

class TstStyleSheets : public QObject {
    Q_OBJECT

    DocumentCase m_doc;
    // Replaced in each init by freshState(), so expected prompts never carry over between tests.
    FakePrompts *m_prompts = nullptr;
    Form1 *m_form = nullptr;
    TestEnv *env() const { return m_doc.env(); }
    // Creates the dialog when none is loaded; after destroyInstance() the next call gives a fresh
    // dialog with default values.
    static StyleSheet *sheet() { return StyleSheet::instance(); }
    // The number field and the unit list of a measure, by the field's label.
    static QLineEdit *measureField(StyleSheet *s, const QString &label)
    {
        // Maps the labels used in the "måste vara ett tal" prompts to the number fields; an
        // unknown label gives nullptr.
        const QHash<QString, QLineEdit *> fields{{u"Storlek"_s, s->Text4},
                                                 {u"Inledande"_s, s->Text5},
                                                 {u"Indrag"_s, s->Text6},
                                                 {u"Vä-marginal"_s, s->Text7},
                                                 {u"Hö-marginal"_s, s->Text8}};
        return fields.value(label);
    }
    static QComboBox *unitList(StyleSheet *s, const QString &label)
    {
        // The unit list beside each of the same fields, each holding pt first and px fourth.
        const QHash<QString, QComboBox *> units{{u"Storlek"_s, s->Combo5},
                                                {u"Inledande"_s, s->Combo7},
                                                {u"Indrag"_s, s->Combo11},
                                                {u"Vä-marginal"_s, s->Combo13},
                                                {u"Hö-marginal"_s, s->Combo15}};
        return units.value(label);
    }
    RichEdit *editor() const { return m_form->Text1; }

    // Installs a driver for the next modal colour palette: it clicks the given colour and accepts
    // with Command2, or with an empty string closes the palette, which leaves the colour as it
    // was.
    void pickColor(const QString &rrggbb)
    {
        env()->modal->driver = [rrggbb](QDialog *d) {
            auto *p = qobject_cast<Colorpalett *>(d);
            QVERIFY(p);
            if (rrggbb.isEmpty()) {
                p->close();
                return;
            }
            p->HtmlColor1->clickColor(rrggbb);
            p->Command2->click();
        };
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_doc.start();
        // Commands are registered once, so MarkedText::run can start tools by name as modes does.
        registerAllCommands();
    }
    void cleanupTestCase() { m_doc.stop(); }

    void init()
    {
        // freshState() gives this test's prompt recorder; the section is then emptied so a test
        // sees only the templates it stores.
        m_prompts = m_doc.freshState();
        Services::settings().removeSection(Section);
        Services::settings().set(u"Default"_s, u"ColorText"_s, QString::number(MarkedText::TextColor));
        Prefs::SyntaxHelp.set(QStringLiteral("0"));
        Prefs::AssistanceHelp.set(QStringLiteral("0"));
        Prefs::BrYes.set(QStringLiteral("0"));
        // Queued file dialog answers are dropped, so an answer a test left unused cannot reach the
        // next one.
        env()->dialogs->openResults.clear();
        env()->dialogs->saveResults.clear();
        // Every test writes into a fresh document's editor.
        m_form = m_doc.freshDocument();
        QVERIFY(m_form);
    }

    void cleanup()
    {
        // The driver is cleared first so no lambda from the test runs while the dialogs are torn
        // down.
        env()->modal->driver = nullptr;
        Colorpalett::unload();
        StyleInsert::destroyInstance();
        StyleSheet::destroyInstance();
        m_doc.closeDocuments();
        QVERIFY2(m_prompts->allUsed(), qPrintable(m_prompts->pending().join(u'|')));
    }

    // ---- the stored form ----

    void valueText()
    {
        // A default template leaves every value empty but keeps "pt" in each unit field, and
        // leaves both colour fields empty.
        QCOMPARE(StyleTemplates::valueText(StyleTemplates::defaults()), FreshValue);
        QCOMPARE(StyleTemplates::parse(FreshValue), StyleTemplates::defaults());
        Values v = StyleTemplates::defaults();
        v.weight = u"bold"_s;
        v.size = u"12"_s;
        QCOMPARE(StyleTemplates::valueText(v), FreshBoldValue);
        v.face = u"Arial"_s;
        v.decoration = u"none"_s;
        v.alignment = u"left"_s;
        // Background white and text black fill the last two fields.
        v.background = 16777215;
        v.text = 0;
        QCOMPARE(StyleTemplates::valueText(v), BoldValue);
        QCOMPARE(StyleTemplates::parse(BoldValue), v);
    }

    void parsing_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("rightUnit");
        QTest::addColumn<int>("background");
        QTest::addColumn<int>("text");
        QTest::newRow("whole") << u"Verdana,,,,pt,,pt,none,left,,pt,,pt,,cm,255,65280"_s << u"Verdana"_s << u"cm"_s
                               << 255 << 65280;
        // Fields missing from a short value read as empty and both colours as white, not as no
        // colour.
        QTest::newRow("fewer fields: the rest empty, colours white") << u"Verdana,bold"_s << u"Verdana"_s << u""_s
                                                                     << 16777215 << 16777215;
        // 64 in a colour field is not taken as a colour and reads as white, as does a field that
        // is no number or lies outside 0 to 16777215.
        QTest::newRow("64 is the marker, not a colour") << u"A,,,,,,,,,,,,,,,64,64"_s << u"A"_s << u""_s << 16777215
                                                        << 16777215;
        QTest::newRow("no number") << u"A,,,,,,,,,,,,,,,blå,0"_s << u"A"_s << u""_s << 16777215 << 0;
        // Only a template saved with a colour left out has an empty colour field.
        QTest::newRow("no colour") << u"A,,,,,,,,,,,,,,,,"_s << u"A"_s << u""_s << -1 << -1;
        QTest::newRow("no background colour") << u"A,,,,,,,,,,,,,,,,255"_s << u"A"_s << u""_s << -1 << 255;
        QTest::newRow("beyond a colour") << u"A,,,,,,,,,,,,,,,16777216,-5"_s << u"A"_s << u""_s << 16777215
                                         << 16777215;
        // A wholly empty value reads like a short one: white colours, not no colour.
        QTest::newRow("empty") << u""_s << u""_s << u""_s << 16777215 << 16777215;
        // Saved before commas were kept: read as they always were.
        QTest::newRow("quotes in the face") << u"\"Times\",,,,pt,,pt,none,left,,pt,,pt,,px,255,0"_s
                                            << u"\"Times\""_s << u"px"_s << 255 << 0;
        QTest::newRow("backslashes in the face") << u"C:\\Fonts\\A b\\c,,,,pt,,pt,none,left,,pt,,pt,,px,255,0"_s
                                                 << u"C:\\Fonts\\A b\\c"_s << u"px"_s << 255 << 0;
        // The unescaped comma splits the face into two fields and moves everything one place on:
        // the right-margin unit becomes empty, "px" lands in the background field and reads as
        // white, and 255 becomes the text colour.
        QTest::newRow("a comma in the face shifts the fields")
            << u"Georgia, Times,,,,pt,,pt,none,left,,pt,,pt,,px,255,0"_s << u"Georgia"_s << u""_s << 16777215
            << 255;
        // What is written now.
        QTest::newRow("escaped commas") << u"Georgia\\, \"Times\"\\, serif,,,,pt,,pt,none,left,,pt,,pt,,px,255,0"_s
                                        << u"Georgia, \"Times\", serif"_s << u"px"_s << 255 << 0;
    }

    void parsing()
    {
        QFETCH(QString, value);
        QFETCH(QString, face);
        QFETCH(QString, rightUnit);
        QFETCH(int, background);
        QFETCH(int, text);
        const Values v = StyleTemplates::parse(value);
        QCOMPARE(v.face, face);
        QCOMPARE(v.marginRightUnit, rightUnit);
        QCOMPARE(v.background.value_or(-1), background);
        QCOMPARE(v.text.value_or(-1), text);
        // Saved again, it reads the same.
        QCOMPARE(StyleTemplates::parse(StyleTemplates::valueText(v)), v);
    }

    // Any field, commas and backslashes included, reads back as it was saved;
    // a field without a comma is written as it stands.
    void fieldsRoundTrip_data()
    {
        QTest::addColumn<QString>("field");
        // A comma gets a backslash, and a backslash is doubled when it is followed by another
        // backslash, a comma or the field's end: "a\,b" becomes "a\\\,b", and two backslashes
        // become three.
        QTest::addColumn<QString>("written");
        QTest::newRow("font list") << u"Georgia, \"Times\""_s << u"Georgia\\, \"Times\""_s;
        QTest::newRow("only commas") << u",,"_s << u"\\,\\,"_s;
        QTest::newRow("plain") << u"Arial Black"_s << u"Arial Black"_s;
        QTest::newRow("backslash inside") << u"a\\b"_s << u"a\\b"_s;
        QTest::newRow("backslash at the end") << u"a\\"_s << u"a\\\\"_s;
        QTest::newRow("backslash before a comma") << u"a\\,b"_s << u"a\\\\\\,b"_s;
        QTest::newRow("two backslashes") << u"a\\\\b"_s << u"a\\\\\\b"_s;
        QTest::newRow("empty") << QString() << QString();
    }
    void fieldsRoundTrip()
    {
        QFETCH(QString, field);
        QFETCH(QString, written);
        QCOMPARE(StyleTemplates::escapeField(field), written);
        Values v = StyleTemplates::defaults();
        v.face = field;
        v.decoration = field;
        v.marginRightUnit = field;
        v.text = 255;
        QCOMPARE(StyleTemplates::parse(StyleTemplates::valueText(v)), v);
        // In an export file the name is one field too.
        const QString name = u"Mall"_s + field;
        // Export writes the name as an escaped field too, so a name with commas or backslashes
        // reads back whole.
        const auto line = StyleTemplates::importLine(StyleTemplates::exportLines({{name, BoldValue}}).first());
        QVERIFY(line);
        QCOMPARE(line->first, name);
        QCOMPARE(line->second, BoldValue);
    }

    void importLines_data()
    {
        QTest::addColumn<QString>("line");
        // The name is everything before the first unescaped comma; an empty line, a line without a
        // comma or an empty name gives no template.
        QTest::addColumn<QString>("name");   // "-": skipped
        QTest::addColumn<QString>("value");
        QTest::newRow("template") << u"Rubrik,"_s + BoldValue << u"Rubrik"_s << BoldValue;
        QTest::newRow("empty") << u""_s << u"-"_s << u""_s;
        QTest::newRow("no comma") << u"bara text"_s << u"-"_s << u""_s;
        QTest::newRow("no name") << u","_s + BoldValue << u"-"_s << u""_s;
        // A name with a comma is cut there; the rest joins the value.
        QTest::newRow("comma in the name") << u"A,B,"_s + BoldValue << u"A"_s << u"B,"_s + BoldValue;
    }
    void importLines()
    {
        QFETCH(QString, line);
        QFETCH(QString, name);
        QFETCH(QString, value);
        const auto t = StyleTemplates::importLine(line);
        QCOMPARE(t ? t->first : u"-"_s, name);
        if (t)
            QCOMPARE(t->second, value);
    }

    // ---- the dialog ----

    void freshDialog()
    {
        // Fresh dialog checks: nothing chosen, units at "pt", delete disabled without templates,
        // and "ingen" shown in both colour samples while no colour is set.
        StyleSheet *s = sheet();
        QCOMPARE(s->windowTitle(), u"Layout-mallar / Cascading Style Sheet (Internet Explorer)"_s);
        // Nothing chosen: no face, decoration, alignment or colour.
        QCOMPARE(s->Text3->text(), QString());
        QCOMPARE(s->Combo3->currentText(), QString());
        QCOMPARE(s->Combo3->count(), 3);
        QCOMPARE(s->Combo2->count(), 1);
        QCOMPARE(s->Combo8->currentText(), QString());
        QCOMPARE(s->Combo8->itemText(0), u"none"_s);
        QCOMPARE(s->Combo8->itemText(1), u"italic"_s);
        QCOMPARE(s->Combo9->currentText(), QString());
        QCOMPARE(s->Combo9->itemText(0), u"left"_s);
        for (QComboBox *unit : {s->Combo5, s->Combo7, s->Combo11, s->Combo13, s->Combo15}) {
            QCOMPARE(unit->currentText(), u"pt"_s);
            QCOMPARE(unit->count(), 4);
            QCOMPARE(unit->itemText(3), u"px"_s);
        }
        QCOMPARE(s->values(), StyleTemplates::defaults());
        QVERIFY(!s->Command3->isEnabled());
        QCOMPARE(s->textColor(), std::optional<int>());
        QCOMPARE(s->backgroundColor(), std::optional<int>());
        QCOMPARE(s->Text1->placeholderText(), u"ingen"_s);
        QCOMPARE(s->Text2->placeholderText(), u"ingen"_s);

        s->Combo1->setEditText(u"Ny"_s);
        // Saving a new name asks nothing, writes the default value, updates the count in the frame
        // title, enables delete and leaves DialogAnswer at Yes.
        s->Command1->click();
        QCOMPARE(Services::settings().value(Section, u"Ny"_s), FreshValue);
        QCOMPARE(s->Frame1->title(), u"1 mallar finns sparade"_s);
        QVERIFY(s->Command3->isEnabled());
        QCOMPARE(state().DialogAnswer, int(Answer::Yes));
    }

    void savingWithoutName()
    {
        m_prompts->expect(u"Ange namn för mall att spara..."_s, Answer::OK, u"Namn för mall saknas"_s);
        sheet()->Command1_Click();
        // Without a name the save warns with an exclamation icon and stores nothing.
        QCOMPARE(m_prompts->shown.first().icon, MsgIcon::Exclamation);
        QVERIFY(stored().isEmpty());
    }

    void savingUnderAnExistingName()
    {
        // Stored in lower case so that typing "Rubrik" still finds it: names are compared
        // regardless of case.
        Services::settings().set(Section, u"rubrik"_s, FreshValue);
        StyleSheet *s = sheet();
        s->Text4->setText(u"12"_s);
        s->Combo3->setEditText(u"bold"_s);
        s->Combo1->setEditText(u"Rubrik"_s);
        const QString question = u"Mallen Rubrik finns redan sparad! Vill du ersätta den befintliga mallen?"_s;
        m_prompts->expect(question, Answer::No, u"Spara mall"_s);
        s->Command1_Click();
        QCOMPARE(Services::settings().value(Section, u"rubrik"_s), FreshValue);
        QCOMPARE(state().DialogAnswer, int(Answer::No));
        const MessageRequest r = m_prompts->shown.last();
        // The replace question defaults to No and is system modal, so Enter keeps the stored
        // template.
        QCOMPARE(r.defaultButton, int(Answer::No));
        QVERIFY(r.systemModal);

        // The name is typed again before the second save.
        s->Combo1->setEditText(u"Rubrik"_s);
        m_prompts->expect(question, Answer::Yes);
        s->Command1_Click();
        // Yes replaces the value but keeps the stored spelling "rubrik", and the name list still
        // holds one item.
        QCOMPARE(stored(), (QList<QPair<QString, QString>>{{u"rubrik"_s, FreshBoldValue}}));
        QCOMPARE(s->Combo1->count(), 1);
    }

    // Saved from the dialog and loaded into a fresh one: the same values.
    void templateWithCommasThroughTheDialog()
    {
        StyleSheet *s = sheet();
        s->Text3->setText(u"Georgia, \"Times New Roman\", serif"_s);
        s->Text4->setText(u"12"_s);
        s->Combo3->setEditText(u"bold"_s);
        s->Combo15->setEditText(u"px"_s);
        pickColor(u"FF0000"_s);
        s->Command8_Click();
        QCOMPARE(s->textColor(), std::optional<int>(255));
        const Values saved = s->values();
        s->Combo1->setEditText(u"Brödtext, liten"_s);
        s->Command1->click();
        // The face's commas are escaped, the right-margin unit is px, the background field stays
        // empty because no background was chosen, and the red text colour is stored as 255.
        QCOMPARE(Services::settings().value(Section, u"Brödtext, liten"_s),
                 u"Georgia\\, \"Times New Roman\"\\, serif,bold,,12,pt,,pt,,,,pt,,pt,,px,,255"_s);

        StyleSheet::destroyInstance();
        s = sheet();
        // A fresh dialog shows defaults until a name is picked and Combo1_Click loads it.
        QCOMPARE(s->values(), StyleTemplates::defaults());
        s->Combo1->setCurrentIndex(0);
        s->Combo1_Click();
        QCOMPARE(s->values(), saved);
        QCOMPARE(s->Text3->text(), u"Georgia, \"Times New Roman\", serif"_s);
    }

    void loadingATemplate()
    {
        Services::settings().set(Section, u"Första"_s, FreshValue);
        Services::settings().set(Section, u"Kort"_s, u"Verdana,bold"_s);
        Services::settings().set(Section, u"Färg"_s, u"Georgia,,italic,2,cm,3,in,underline,center,4,px,5,cm,6,in,255,16711680"_s);
        StyleSheet *s = sheet();
        // The list follows the store's order, so index 2 is "Färg" and index 1 is "Kort".
        QCOMPARE(s->Combo1->count(), 3);
        QCOMPARE(s->SavedStyles.size(), 3);
        QCOMPARE(s->Frame1->title(), u"3 mallar finns sparade"_s);
        s->Combo1->setCurrentIndex(2);
        s->Combo1_Click();
        // A fully given value loads and writes back to exactly the stored text; the face sample is
        // also set in that font.
        QCOMPARE(StyleTemplates::valueText(s->values()), Services::settings().get(Section, u"Färg"_s));
        QCOMPARE(s->Text3->font().family(), u"Georgia"_s);
        // A short value empties the missing fields and whitens both samples.
        s->Combo1->setCurrentIndex(1);
        s->Combo1_Click();
        QCOMPARE(s->Text3->text(), u"Verdana"_s);
        QCOMPARE(s->Combo3->currentText(), u"bold"_s);
        // Alignment and right-margin unit are missing from "Verdana,bold", so they load empty, not
        // as "pt".
        QCOMPARE(s->Combo9->currentText(), QString());
        QCOMPARE(s->Combo15->currentText(), QString());
        QCOMPARE(s->backgroundColor(), std::optional<int>(16777215));
        QCOMPARE(s->textColor(), std::optional<int>(16777215));
    }

    // Typing in the name box never loads a stored template over the user's
    // values, Enter included, and the name is saved as it was typed.
    void typingANameLoadsNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("replaces");
        QTest::newRow("prefix of a stored name") << u"Rub"_s << false;
        QTest::newRow("prefix in other letter case") << u"rubrik"_s << false;
        QTest::newRow("a whole stored name") << u"Rubrik/Ett"_s << true;
    }
    void typingANameLoadsNothing()
    {
        QFETCH(QString, typed);
        QFETCH(bool, replaces);
        Services::settings().set(Section, u"Rubrik/Ett"_s, FreshValue);
        Services::settings().set(Section, u"Rubrik/Två"_s, FreshValue);
        // The window must be shown and active for real key events; QTRY_VERIFY waits until the
        // name box has focus.
        StyleSheet::showEditMode();
        StyleSheet *s = StyleSheet::existing();
        QVERIFY(QTest::qWaitForWindowActive(s));
        s->Text4->setText(u"12"_s);
        s->Combo3->setEditText(u"bold"_s);
        s->activateWindow();
        s->Combo1->setFocus();
        QTRY_VERIFY(s->Combo1->hasFocus());
        // Typing, Enter and Tab must leave the typed name and the user's size and weight as they
        // are.
        QTest::keyClicks(s->Combo1, typed);
        QCOMPARE(s->Combo1->currentText(), typed);
        QTest::keyClick(s->Combo1, Qt::Key_Return);
        QTest::keyClick(s->Combo1, Qt::Key_Tab);
        QVERIFY(!s->Combo1->hasFocus());
        QCOMPARE(s->Combo1->currentText(), typed);
        QCOMPARE(s->values().size, u"12"_s);
        QCOMPARE(s->values().weight, u"bold"_s);

        // Only a whole stored name, compared regardless of case, makes Spara ask to replace.
        if (replaces)
            m_prompts->expect(u"Mallen "_s + typed + u" finns redan sparad!"_s, Answer::Yes, u"Spara mall"_s);
        s->Command1->click();
        QCOMPARE(Services::settings().value(Section, typed), FreshBoldValue);
        QCOMPARE(Services::settings().value(Section, u"Rubrik/Två"_s), FreshValue);
        if (!replaces)
            QCOMPARE(Services::settings().value(Section, u"Rubrik/Ett"_s), FreshValue);
        // Replacing keeps two names in the list; a new name, even a prefix of a stored one, makes
        // three.
        QCOMPARE(s->Combo1->count(), replaces ? 2 : 3);
    }

    // A name picked from the list loads its template.
    void pickingFromTheListLoads()
    {
        Services::settings().set(Section, u"Rubrik/Ett"_s, FreshValue);
        Services::settings().set(Section, u"Rubrik/Två"_s, BoldValue);
        StyleSheet::showEditMode();
        StyleSheet *s = StyleSheet::existing();
        QVERIFY(QTest::qWaitForWindowActive(s));
        // The popup must be exposed before visualRect gives the row's real place to click.
        s->Combo1->showPopup();
        QAbstractItemView *view = s->Combo1->view();
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        const QRect item = view->visualRect(view->model()->index(1, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
        QTRY_VERIFY(!view->isVisible());
        // Clicking row 1 picks the second stored name and loads its values, unlike typing.
        QCOMPARE(s->Combo1->currentText(), u"Rubrik/Två"_s);
        QCOMPARE(StyleTemplates::valueText(s->values()), BoldValue);
    }

    void deleting()
    {
        Services::settings().set(Section, u"Ett"_s, FreshValue);
        Services::settings().set(Section, u"Två"_s, FreshValue);
        StyleSheet *s = sheet();
        QCOMPARE(s->Frame1->title(), u"2 mallar finns sparade"_s);
        s->Combo1->setEditText(u"Ett"_s);
        // The question defaults to No, and No deletes nothing.
        m_prompts->expect(u"Radera mallen Ett från listan?"_s, Answer::No, u"Radera mall"_s);
        s->Command3->click();
        QCOMPARE(stored().size(), 2);
        QCOMPARE(m_prompts->shown.last().defaultButton, int(Answer::No));
        m_prompts->expect(u"Radera mallen Ett från listan?"_s, Answer::Yes);
        s->Command3_Click();
        QCOMPARE(s->Frame1->title(), u"1 mallar finns sparade"_s);
        // Deleting also matches the name regardless of case, so "två" removes "Två".
        s->Combo1->setEditText(u"två"_s);
        m_prompts->expect(u"Radera mallen två från listan?"_s, Answer::Yes);
        s->Command3_Click();
        QVERIFY(stored().isEmpty());
        QCOMPARE(s->Frame1->title(), u"0 mallar finns sparade"_s);
        // Delete is disabled once no template is left.
        QVERIFY(!s->Command3->isEnabled());
        // A name with no template behind it asks nothing.
        s->Combo1->setEditText(u"Ingen"_s);
        s->Command3_Click();
        // The count stays at three: the unknown name was deleted without any prompt.
        QCOMPARE(m_prompts->shown.size(), 3);
    }

    void manyTemplates()
    {
        // Each value is only a number, which parse reads as the face, so template i shows face "i"
        // once loaded.
        for (int i = 0; i < 130; ++i)
            Services::settings().set(Section, u"Mall %1"_s.arg(i), QString::number(i));
        StyleSheet *s = sheet();
        QCOMPARE(s->Combo1->count(), 130);
        QCOMPARE(s->Frame1->title(), u"130 mallar finns sparade"_s);
        s->Combo1->setCurrentIndex(120);
        s->Combo1_Click();
        // Loading by index still works well past the first hundred names.
        QCOMPARE(s->Text3->text(), u"120"_s);
    }

    // Exported, then imported into settings that hold nothing: the same templates.
    void exportImportRoundTrip()
    {
        // Names with '/', '\', a comma and mixed case, to see that export and import keep each
        // spelling.
        const QList<QPair<QString, QString>> templates{
            {u"Rubrik/Stor"_s, BoldValue},
            {u"Brödtext\\Liten"_s, u"Georgia,,italic,2,cm,3,in,underline,center,4,px,5,cm,6,in,255,16711680"_s},
            {u"MiXaT Namn"_s, FreshValue},
            {u"Rubrik, stor"_s, u"Georgia\\, Times,bold,,12,pt,,pt,none,left,,pt,,pt,,pt,16777215,0"_s},
        };
        for (const auto &t : templates)
            Services::settings().set(Section, t.first, t.second);
        const QString file = env()->file(u"mallar.sts"_s);
        env()->dialogs->saveResults << file;
        StyleSheet *s = sheet();
        s->Command2->click();
        const FileDialogRequest r = env()->dialogs->requests.last();
        QCOMPARE(r.title, u"Exportera mallar till fil för import på annan dator"_s);
        QCOMPARE(r.filter, u"Style Sheet (*.sts)|*.sts"_s);
        QVERIFY(m_prompts->shown.isEmpty());
        // Each exported line is "name,value" in store order.
        QCOMPARE(TextCodec::readDataLines(file).value_or(QStringList()).first(), u"Rubrik/Stor,"_s + BoldValue);

        // Settings that hold no template.
        Services::settings().removeSection(Section);
        StyleSheet::destroyInstance();
        s = sheet();
        QCOMPARE(s->Combo1->count(), 0);
        env()->dialogs->openResults << file;
        m_prompts->expect(u"Mallarna är sparade i din egen lista!"_s, Answer::OK, u"Import lyckades"_s);
        s->Command9->click();
        QCOMPARE(env()->dialogs->requests.last().title,
                 u"Importera mallar från fil som exporterats från annan dator"_s);
        QCOMPARE(m_prompts->shown.last().icon, MsgIcon::Information);
        // As the settings file holds them, names spelt as they were.
        QVERIFY(!Services::settings().filePath().isEmpty());
        // A new SettingsStore reads the file from disk, so this checks what was written, not only
        // what is held in memory.
        QCOMPARE(SettingsStore(Services::settings().filePath()).list(Section), templates);
        QCOMPARE(s->Combo1->count(), 4);
        QCOMPARE(s->Combo1->itemText(0), u"Rubrik/Stor"_s);
        s->Combo1->setCurrentIndex(3);
        s->Combo1_Click();
        // Template 3's escaped comma survives export and import: its face loads as "Georgia,
        // Times".
        QCOMPARE(s->Text3->text(), u"Georgia, Times"_s);
        QCOMPARE(s->values().size, u"12"_s);
    }

    void importSkipsWhatIsNoTemplate()
    {
        Services::settings().set(Section, u"Gammal"_s, FreshValue);
        // The first three lines (empty, no comma, no name) give no template; "gammal" matches
        // "Gammal" regardless of case.
        const QString file = env()->writeFile(u"blandat.sts"_s, "\r\nutan komma\r\n,utan namn\r\ngammal,Verdana\r\nNy,"
                                                                 "Arial\r\n");
        env()->dialogs->openResults << file;
        m_prompts->expect(u"Mallarna är sparade"_s, Answer::OK);
        sheet()->Command9_Click();
        // Replaced without a question, whatever the case of its name.
        QCOMPARE(stored(), (QList<QPair<QString, QString>>{{u"Gammal"_s, u"Verdana"_s}, {u"Ny"_s, u"Arial"_s}}));

        const QString empty = env()->writeFile(u"tom.sts"_s, "\r\n\r\n");
        env()->dialogs->openResults << empty;
        m_prompts->expect(u"Inga mallar sparades i din egen lista!"_s, Answer::OK, u"Import misslyckades"_s);
        // A file with only empty lines saves nothing and warns.
        sheet()->Command9_Click();
        QCOMPARE(m_prompts->shown.last().icon, MsgIcon::Exclamation);

        // A file that cannot be read saves nothing either.
        env()->dialogs->openResults << env()->file(u"finns-inte.sts"_s);
        m_prompts->expect(u"Inga mallar sparades"_s, Answer::OK);
        sheet()->Command9_Click();
        QCOMPARE(stored().size(), 2);

        // Cancelled: nothing at all.
        env()->dialogs->openResults << std::nullopt;
        sheet()->Command9_Click();
        // A cancelled open shows no prompt, so the total stays at three.
        QCOMPARE(m_prompts->shown.size(), 3);
    }

    // Ten thousand templates and lines of binary data among them: the text
    // lines are taken, the others skipped, and the settings file is written
    // once for the whole import.
    void largeImportWritesTheSettingsOnce()
    {
        QByteArray bytes;
        for (int i = 0; i < 10000; ++i) {
            // Template i stores "Arial" as face, bold as weight and i % 40 as size.
            bytes += "Mall " + QByteArray::number(i) + ",Arial,bold,," + QByteArray::number(i % 40) + ",pt\r\n";
            if (i % 1000 == 0)
                bytes += QByteArray("\x01\x02\x7f" "ELF,\x90\x00x", 10) + "\r\n";
        }
        // "mall 5" matches "Mall 5" regardless of case: the value changes, while the stored
        // spelling and the place at index 5 stay.
        bytes += "mall 5,Georgia\r\n";   // the same name again: the last one stands
        const QString file = env()->writeFile(u"stor.sts"_s, bytes);
        StyleSheet *s = sheet();
        const int writesBefore = Services::settings().writeCount();
        env()->dialogs->openResults << file;
        m_prompts->expect(u"Mallarna är sparade i din egen lista!"_s, Answer::OK, u"Import lyckades"_s);
        QElapsedTimer clock;
        clock.start();
        s->Command9_Click();
        // The time is only logged, not checked.
        qInfo("10 000 mallar importerade på %lld ms", clock.elapsed());
        // The whole import costs exactly one write of the settings file.
        QCOMPARE(Services::settings().writeCount(), writesBefore + 1);
        const QList<QPair<QString, QString>> all = stored();
        QCOMPARE(all.size(), 10000);
        QCOMPARE(all.at(5), (QPair<QString, QString>(u"Mall 5"_s, u"Georgia"_s)));
        for (const auto &t : all)
            QVERIFY2(TextCodec::isTextLine(t.first + t.second), qPrintable(t.first));
        QCOMPARE(SettingsStore(Services::settings().filePath()).list(Section).size(), 10000);
        QCOMPARE(s->Frame1->title(), u"10000 mallar finns sparade"_s);
    }

    // An import the settings file cannot hold is refused before anything is
    // stored: the store would not read such a file at the next start.
    void importPastTheSettingsCapIsRefused()
    {
        Services::settings().set(Section, u"Gammal"_s, BoldValue);
        const QString ini = Services::settings().filePath();
        QFile before(ini);
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray bytesBefore = before.readAll();
        before.close();
        QByteArray bytes;
        // Grows the import until it is over the cap by more than 256 KiB; each line is a full
        // template plus padding.
        for (int i = 0; bytes.size() <= SettingsStore::kMaxFileBytes + 256 * 1024; ++i)
            bytes += "Mall " + QByteArray::number(i) + ",Arial,bold,,12,pt,,pt,none,left,,pt,,pt,,pt,16777215,0,"
                     + QByteArray(40, 'x') + "\r\n";
        const QString file = env()->writeFile(u"jatte.sts"_s, bytes);
        StyleSheet *s = sheet();
        const int writesBefore = Services::settings().writeCount();
        env()->dialogs->openResults << file;
        m_prompts->expect(u"Mallarna i filen "_s + file + u" ryms inte i inställningarna"_s, Answer::OK,
                          u"Import misslyckades"_s);
        s->Command9_Click();
        QCOMPARE(m_prompts->shown.last().icon, MsgIcon::Exclamation);
        // No write at all: the settings file on disk is byte for byte as before, and the list
        // still holds only the old template.
        QCOMPARE(Services::settings().writeCount(), writesBefore);
        QCOMPARE(stored(), (QList<QPair<QString, QString>>{{u"Gammal"_s, BoldValue}}));
        QFile after(ini);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QVERIFY(after.readAll() == bytesBefore);
        QCOMPARE(s->Combo1->count(), 1);
    }

    // A settings file that takes no write: the import is told as failed, with why, and nothing of
    // the file is in the list.
    void importIntoAnUnwritableSettingsFileFails_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("the disk is full") << u"full"_s;
        QTest::newRow("the settings file is read-only") << u"read-only"_s;
    }
    void importIntoAnUnwritableSettingsFileFails()
    {
        QFETCH(QString, how);
        if (how == u"read-only"_s && ::geteuid() == 0)
            QSKIP("root writes every file");
        Services::settings().set(Section, u"Gammal"_s, BoldValue);
        const QString ini = Services::settings().filePath();
        const qint64 size = QFileInfo(ini).size();
        const QString file = env()->writeFile(u"mallar.sts"_s, "Ny," + BoldValue.toLatin1() + "\r\nAnnan,Arial\r\n");
        StyleSheet *s = sheet();
        env()->dialogs->openResults << file;
        m_prompts->expect(u"Mallarna i filen "_s + file + u" kunde inte sparas i inställningarna"_s, Answer::OK,
                          u"Import misslyckades"_s);
        {
            std::optional<FileSizeLimit> full;
            // In the "full" row the FileSizeLimit, held to the end of the block, is what makes the
            // write fail; the other row takes away write permission instead.
            if (how == u"full"_s)
                full.emplace(size + 10);
            else
                QFile::setPermissions(ini, QFile::ReadOwner);
            s->Command9_Click();
            QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);
        }
        QVERIFY2(m_prompts->allUsed(), qPrintable(m_prompts->pending().join(u'|')));
        // Only the failure is shown, with no success message before it.
        QCOMPARE(m_prompts->shown.size(), 1);
        QCOMPARE(m_prompts->shown.last().icon, MsgIcon::Exclamation);
        QCOMPARE(stored(), (QList<QPair<QString, QString>>{{u"Gammal"_s, BoldValue}}));
        QCOMPARE(s->Combo1->count(), 1);
        // What is kept in memory must equal what the file on disk holds, so the failed import left
        // neither partly written.
        QCOMPARE(SettingsStore(ini).list(Section), stored());
    }

    // Near the cap of the settings file a new template is refused: it is not in the list, each Spara
    // tells it, and a later change of the templates never writes it.
    void templatePastTheSettingsCapIsRefused()
    {
        // Other settings fill the file to just below the cap.
        QList<QPair<QString, QString>> filler;
        // About 120 bytes are counted per filler entry until the file would be 8 KiB under the
        // cap.
        for (qint64 size = 0; size < SettingsStore::kMaxFileBytes - 8 * 1024; size += 120)
            filler.append({u"Färg %1"_s.arg(filler.size()), QString(100, u'f')});
        QVERIFY(Services::settings().setMany(u"Colors"_s, filler));
        // The room left is measured from the file's actual size, and the padding leaves 4096 bytes
        // of it free, so a 16 KiB face cannot fit.
        const qint64 room = SettingsStore::kMaxFileBytes - QFileInfo(Services::settings().filePath()).size();
        QVERIFY(Services::settings().set(u"Colors"_s, u"Fyllnad"_s, QString(int(room) - 4096, u'f')));
        Services::settings().set(Section, u"Gammal"_s, FreshValue);
        Services::settings().set(Section, u"Annan"_s, FreshValue);
        StyleSheet *s = sheet();
        QCOMPARE(s->Combo1->count(), 2);
        s->Text3->setText(QString(16 * 1024, u'A'));   // a face name longer than the room left
        s->Combo1->setEditText(u"Ny mall"_s);
        // Two tries show that each Spara refuses and warns again, and that the refused template is
        // neither listed nor stored.
        for (int attempt = 0; attempt < 2; ++attempt) {
            m_prompts->expect(u"större än 8 MB"_s, Answer::OK, u"Inställningar kan inte sparas"_s);
            s->Command1->click();
            QVERIFY2(m_prompts->allUsed(), qPrintable(m_prompts->pending().join(u'|')));
            QCOMPARE(s->Combo1->count(), 2);
            QVERIFY(!Services::settings().contains(Section, u"Ny mall"_s));
            // The name is typed again for the next try.
            s->Combo1->setEditText(u"Ny mall"_s);
        }
        // Another template deleted: the file is written, without the refused one.
        s->Combo1->setEditText(u"Annan"_s);
        m_prompts->expect(u"Radera mallen Annan"_s, Answer::Yes);
        s->Command3->click();
        // The deletion writes the file, and the refused template is not in it.
        QCOMPARE(SettingsStore(Services::settings().filePath()).list(Section),
                 (QList<QPair<QString, QString>>{{u"Gammal"_s, FreshValue}}));
        // The large section is removed, since init only empties the template section.
        Services::settings().removeSection(u"Colors"_s);
    }

    void exportEdges()
    {
        // An existing file is replaced only on Ja; Enter (Nej) keeps it.
        const QString file = env()->writeFile(u"tom.sts"_s, "gammal");
        env()->dialogs->saveResults << file;
        m_prompts->expect(u"finns redan sparad"_s, Answer::No, u"Exportera mallar"_s);
        sheet()->Command2_Click();
        QCOMPARE(m_prompts->shown.last().defaultButton, int(Answer::No));
        // No leaves the six-byte file as it was.
        QCOMPARE(QFileInfo(file).size(), 6);
        env()->dialogs->saveResults << file;
        m_prompts->expect(u"finns redan sparad"_s, Answer::Yes, u"Exportera mallar"_s);
        sheet()->Command2_Click();
        QVERIFY(QFileInfo::exists(file));
        // With no templates stored, Yes writes an empty file.
        QCOMPARE(QFileInfo(file).size(), 0);

        Services::settings().set(Section, u"A"_s, FreshValue);
        const QString nowhere = env()->file(u"saknas/mallar.sts"_s);
        env()->dialogs->saveResults << nowhere;
        // A path in a folder that does not exist makes the export fail with a message.
        m_prompts->expect(u"Mallarna kunde inte sparas i filen "_s + nowhere, Answer::OK, u"Export misslyckades"_s);
        sheet()->Command2_Click();
    }

    void modes()
    {
        StyleSheet::showInsertMode();
        StyleSheet *s = StyleSheet::existing();
        QVERIFY(s && s->isVisible());
        // Insert mode hides export and import and shows Command6, the button that inserts.
        QVERIFY(s->Command2->isHidden());
        QVERIFY(s->Command9->isHidden());
        QVERIFY(!s->Command6->isHidden());
        // The other tool on the open dialog changes that same dialog.
        MarkedText::run(u"SkapaCSS"_s);
        QCOMPARE(StyleSheet::existing(), s);
        QVERIFY(s->Command6->isHidden());
        QCOMPARE(s->windowTitle(), u"Redigering av Layout-mallar / Cascading Style Sheet"_s);
        // "&Rensa": a fresh dialog with every button and the insertion caption.
        s->Text4->setText(u"99"_s);
        // QPointer becomes null if Rensa deletes the old dialog; otherwise the old one must at
        // least be hidden and differ from the new one.
        QPointer<StyleSheet> old(s);
        s->Command5->click();
        StyleSheet *fresh = StyleSheet::existing();
        QVERIFY(fresh);
        QVERIFY(!old || (old != fresh && !old->isVisible()));
        QVERIFY(fresh->isVisible());
        for (QPushButton *b : {fresh->Command2, fresh->Command9, fresh->Command6})
            QVERIFY(!b->isHidden());
        QCOMPARE(fresh->Text4->text(), QString());
        QCOMPARE(fresh->windowTitle(), u"Layout-mallar / Cascading Style Sheet (Internet Explorer)"_s);
        // Command4 unloads the dialog; "CSS" then opens it again in insert mode, which hides
        // Command9.
        fresh->Command4->click();
        QVERIFY(!StyleSheet::isLoaded());
        MarkedText::run(u"CSS"_s);
        QVERIFY(StyleSheet::existing()->Command9->isHidden());
    }

    void pickers()
    {
        StyleSheet *s = sheet();
        pickColor(u"FF0000"_s);
        s->Command8->click();
        // FF0000 is stored as 255 and 0000FF as 16711680.
        QCOMPARE(s->textColor(), std::optional<int>(255));
        pickColor(u"0000FF"_s);
        s->SSCommand1->click();
        QCOMPARE(s->backgroundColor(), std::optional<int>(16711680));
        QCOMPARE(s->Text2->palette().color(QPalette::Base), QColor(Qt::blue));
        pickColor(QString());
        s->Command8_Click();
        // A closed palette leaves the text colour as it was.
        QCOMPARE(s->textColor(), std::optional<int>(255));

        env()->dialogs->fontResults << QFont(u"Georgia"_s);
        s->Command7->click();
        QCOMPARE(s->Text3->text(), u"Georgia"_s);
        // The chosen face is also left in ChosenPath.
        QCOMPARE(state().ChosenPath, u"Georgia"_s);
        env()->dialogs->fontResults << std::nullopt;
        s->Command7_Click();
        // A cancelled font dialog empties the face, unlike a cancelled palette.
        QCOMPARE(s->Text3->text(), QString());

        m_prompts->expect(u"Layout-mallar fungerar endast tillsammans med Internet Explorer!"_s, Answer::OK,
                          u"Viktigt"_s);
        s->Image1->click();
    }

    // ---- writing CSS ----

    void declarations()
    {
        Values v = StyleTemplates::defaults();
        // Default values write no declaration at all, so nothing in a page is overridden.
        QCOMPARE(StyleCss::declarations(v), QString());
        v.weight = u"bold"_s;
        v.size = u"12"_s;
        QCOMPARE(StyleCss::declarations(v), FreshBoldList);
        // A template saved before reads and writes as it was saved, colours included.
        QCOMPARE(StyleCss::declarations(StyleTemplates::parse(BoldValue)), BoldList);
        // Blanks alone set nothing either.
        v.style = u" "_s;
        v.lineHeight = u" "_s;
        QCOMPARE(StyleCss::declarations(v), FreshBoldList);
    }

    // A fresh template with one field set writes that one declaration and
    // nothing else, whichever form it takes.
    void oneFieldSet_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("declaration");
        QTest::newRow("Storlek") << u"Storlek"_s << u"14"_s << u"font-size: 14pt"_s;
        QTest::newRow("Storlek in px") << u"Storlek px"_s << u"14"_s << u"font-size: 14px"_s;
        QTest::newRow("Vikt") << u"Vikt"_s << u"bold"_s << u"font-weight: bold"_s;
        QTest::newRow("Inledande") << u"Inledande"_s << u"18"_s << u"line-height: 18pt"_s;
        QTest::newRow("Dekoration") << u"Dekoration"_s << u"underline"_s << u"text-decoration: underline"_s;
        QTest::newRow("Justering") << u"Justering"_s << u"center"_s << u"text-align: center"_s;
        QTest::newRow("Typsnitt") << u"Typsnitt"_s << u"Georgia"_s << u"font-family: Georgia"_s;
        QTest::newRow("Textfärg") << u"Textfärg"_s << u"800000"_s << u"color: #800000"_s;
        QTest::newRow("Bakgrundsfärg") << u"Bakgrundsfärg"_s << u"FFFFCC"_s << u"background: #FFFFCC"_s;
    }
    void oneFieldSet()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, declaration);
        // The page's own bgcolor attribute must stay the only background it sets.
        const QString page = u"<html>\n<head>\n|<title>x</title>\n</head>\n<body bgcolor=\"#ffff00\">\n</body>"_s;
        MarkedText::setUp(editor(), page);
        StyleSheet::showInsertMode();
        StyleSheet *s = StyleSheet::existing();
        if (field == "Storlek"_L1) {
            s->Text4->setText(value);
        } else if (field == "Storlek px"_L1) {
            s->Text4->setText(value);
            // Index 3 of the size unit list is "px".
            s->Combo5->setCurrentIndex(3);
        } else if (field == "Vikt"_L1) {
            s->Combo3->setCurrentIndex(s->Combo3->findText(value));
        } else if (field == "Inledande"_L1) {
            s->Text5->setText(value);
        } else if (field == "Dekoration"_L1) {
            s->Combo8->setCurrentIndex(s->Combo8->findText(value));
        } else if (field == "Justering"_L1) {
            s->Combo9->setCurrentIndex(s->Combo9->findText(value));
        } else if (field == "Typsnitt"_L1) {
            env()->dialogs->fontResults << QFont(value);
            s->Command7->click();
        } else if (field == u"Textfärg"_s) {
            pickColor(value);
            s->Command8->click();
        } else {
            pickColor(value);
            s->SSCommand1->click();
        }
        // The default form, the STYLE element after the head line, is inserted.
        s->Command6->click();
        StyleInsert *ins = StyleInsert::existing();
        ins->Command2->click();
        const QString text = editor()->text();
        // Declarations end with "; " and the rule with " }", which gives two blanks before the
        // brace.
        QVERIFY2(text.contains(u"BODY { "_s + declaration + u";  }"_s), qPrintable(text));
        const QList<CssRule> rules = styleElementRules(text);
        QCOMPARE(rules.size(), 1);
        const qsizetype colon = declaration.indexOf(u':');
        // The browser-style reader must keep exactly that one declaration, so nothing else was
        // written.
        QCOMPARE(rules.first().declarations,
                 (QMap<QString, QString>{{declaration.left(colon), declaration.mid(colon + 2)}}));
        // So the page's own background stays what the browser shows.
        if (field != u"Bakgrundsfärg"_s)
            QVERIFY(!text.contains(u"background"_s));
    }

    // A measure as the CSS gets it: "-" where the text is no number.
    void typedNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("css");
        // A comma becomes a point, blanks around are trimmed and a sign, '+' included, is kept.
        QTest::newRow("decimal comma") << u"14,5"_s << u"14.5"_s;
        QTest::newRow("decimal point") << u"14.5"_s << u"14.5"_s;
        QTest::newRow("whole") << u"12"_s << u"12"_s;
        QTest::newRow("blanks around") << u" 0,25 "_s << u"0.25"_s;
        QTest::newRow("signs") << u"-1,5"_s << u"-1.5"_s;
        QTest::newRow("plus") << u"+3"_s << u"+3"_s;
        // ",5" becomes ".5" and "12," becomes "12".
        QTest::newRow("no digit before the comma") << u",5"_s << u".5"_s;
        QTest::newRow("no digit after the comma") << u"12,"_s << u"12"_s;
        // Empty or blank input is still a number, an empty one, so it is not refused but writes no
        // declaration.
        QTest::newRow("empty") << u""_s << u""_s;
        QTest::newRow("blanks only") << u"  "_s << u""_s;
        // Anything else, including a unit, a blank inside or non-ASCII digits, gives nullopt,
        // which the column shows as "-".
        QTest::newRow("with its unit") << u"14,5pt"_s << u"-"_s;
        QTest::newRow("two decimal signs") << u"1,5,2"_s << u"-"_s;
        QTest::newRow("a blank inside") << u"1 000"_s << u"-"_s;
        QTest::newRow("a word") << u"stor"_s << u"-"_s;
        QTest::newRow("a sign alone") << u"-"_s << u"-"_s;
        QTest::newRow("a comma alone") << u","_s << u"-"_s;
        QTest::newRow("other digits") << u"\u0661\u0662"_s << u"-"_s;
    }
    void typedNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(QString, css);
        QCOMPARE(StyleCss::number(typed).value_or(u"-"_s), css);
    }

    // A measure typed with a Swedish decimal comma is written with a point,
    // which a browser reads; with the comma it drops the declaration.
    void decimalComma_data()
    {
        // Each entry is "label:typed:unit"; section() splits at the colons, so the blanks in "
        // 0,25 " reach the field as typed.
        QTest::addColumn<QStringList>("entries");   // label:typed:unit
        QTest::addColumn<QString>("list");          // the declarations written
        QTest::newRow("Storlek 14,5, Inledande 1,5 cm")
            << QStringList{u"Storlek:14,5:pt"_s, u"Inledande:1,5:cm"_s} << u"font-size: 14.5pt; line-height: 1.5cm; "_s;
        QTest::newRow("Indrag with blanks") << QStringList{u"Indrag: 0,25 :in"_s} << u"text-indent: 0.25in; "_s;
        QTest::newRow("a negative margin") << QStringList{u"Vä-marginal:-1,5:cm"_s} << u"margin-left: -1.5cm; "_s;
        QTest::newRow("no digit before the comma") << QStringList{u"Hö-marginal:,5:px"_s} << u"margin-right: .5px; "_s;
        QTest::newRow("no digit after the comma") << QStringList{u"Storlek:12,:px"_s} << u"font-size: 12px; "_s;
        QTest::newRow("a point stays") << QStringList{u"Storlek:14.5:pt"_s} << u"font-size: 14.5pt; "_s;
    }
    // Enter in the type window is its OK, as in the program's other dialogs.
    void enterInsertsTheChosenForm()
    {
        MarkedText::setUp(editor(), u"<html>\n<head>\n|<title>x</title>\n</head>\n<body></body>"_s);
        StyleSheet::showInsertMode();
        StyleSheet *s = StyleSheet::existing();
        measureField(s, u"Storlek"_s)->setText(u"12"_s);
        s->Command6->click();
        StyleInsert *ins = StyleInsert::existing();
        QVERIFY(ins && ins->isVisible());
        // Return works as the OK button: StyleInsert unloads and ChosenPath holds the declarations
        // that were written.
        QTest::keyClick(ins, Qt::Key_Return);
        QVERIFY(!StyleInsert::isLoaded());
        QCOMPARE(state().ChosenPath, u"font-size: 12pt; "_s);
    }
    void decimalComma()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, list);
        MarkedText::setUp(editor(), u"<html>\n<head>\n|<title>x</title>\n</head>\n<body></body>"_s);
        StyleSheet::showInsertMode();
        StyleSheet *s = StyleSheet::existing();
        for (const QString &e : entries) {
            // The label picks both the number field and its unit list.
            measureField(s, e.section(u':', 0, 0))->setText(e.section(u':', 1, 1));
            QComboBox *unit = unitList(s, e.section(u':', 0, 0));
            unit->setCurrentIndex(unit->findText(e.section(u':', 2, 2)));
        }
        s->Command6->click();
        StyleInsert::existing()->Command2->click();
        // No prompt: every comma value was accepted.
        QVERIFY(m_prompts->shown.isEmpty());
        QVERIFY(!StyleInsert::isLoaded());
        QCOMPARE(state().ChosenPath, list);
        // As a browser reads it: each value a CSS length, kept.
        const QList<CssRule> rules = styleElementRules(editor()->text());
        QCOMPARE(rules.size(), 1);
        // Each written value must be an optionally signed number with a point, followed by one of
        // the four units, as a browser keeps it.
        static const QRegularExpression length(u"^[+-]?([0-9]+|[0-9]*\\.[0-9]+)(pt|in|cm|px)$"_s);
        QMap<QString, QString> expected;
        for (const QString &d : list.split(u"; "_s, Qt::SkipEmptyParts)) {
            expected.insert(d.section(u": "_s, 0, 0), d.section(u": "_s, 1));
            QVERIFY2(length.match(d.section(u": "_s, 1)).hasMatch(), qPrintable(d));
        }
        QCOMPARE(rules.first().declarations, expected);
    }

    // A measure that is no number is refused at its field, saying why,
    // whether the template is inserted or saved; put right, it goes through.
    void noNumberRefusedAtTheField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("how");   // "insert" or "save"
        QTest::newRow("Storlek with its unit, inserted") << u"Storlek"_s << u"14,5pt"_s << u"insert"_s;
        QTest::newRow("Inledande with two commas, inserted") << u"Inledande"_s << u"1,5,2"_s << u"insert"_s;
        QTest::newRow("Vä-marginal with a blank, inserted") << u"Vä-marginal"_s << u"1 000"_s << u"insert"_s;
        QTest::newRow("Indrag a word, saved") << u"Indrag"_s << u"en"_s << u"save"_s;
        QTest::newRow("Hö-marginal a sign alone, saved") << u"Hö-marginal"_s << u"-"_s << u"save"_s;
        QTest::newRow("Storlek with its unit, saved") << u"Storlek"_s << u"12pt"_s << u"save"_s;
    }
    void noNumberRefusedAtTheField()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, how);
        const QString page = u"<html>\n<head>\n</head>\n"_s;
        MarkedText::setUp(editor(), page + u"|"_s);
        StyleSheet::showInsertMode();
        StyleSheet *s = StyleSheet::existing();
        QLineEdit *box = measureField(s, field);
        // A good number in another field does not hide the bad one.
        (box == s->Text4 ? s->Text5 : s->Text4)->setText(u"1,5"_s);
        box->setText(typed);
        s->Combo1->setEditText(u"Mall"_s);
        // The prompt names the field; below, its text also quotes what was typed.
        m_prompts->expect(field + u" måste vara ett tal"_s, Answer::OK, u"Ogiltigt tal"_s);
        if (how == "insert"_L1) {
            s->Command6->click();
            StyleInsert::existing()->Command2->click();
            // On insert nothing is written and StyleInsert stays open for another try.
            QCOMPARE(editor()->text(), page);
            QVERIFY(StyleInsert::isLoaded());
        } else {
            s->Command1->click();
            QVERIFY(stored().isEmpty());
        }
        QVERIFY(m_prompts->allUsed());
        QVERIFY(m_prompts->shown.last().text.contains(u"\""_s + typed + u"\" är inget tal"_s));
        QVERIFY(StyleSheet::isLoaded());
        // At the field: its text selected, to be typed over.
        QCOMPARE(box->selectedText(), typed);
        QCOMPARE(s->focusWidget(), box);

        box->setText(u"2,5"_s);
        if (how == "insert"_L1) {
            StyleInsert::existing()->Command2->click();
            // The corrected "2,5" is written with a point, in the default unit pt.
            QVERIFY2(editor()->text().contains(u": 2.5pt; "_s), qPrintable(editor()->text()));
        } else {
            s->Command1->click();
            QCOMPARE(stored().size(), 1);
            // Kept as typed; written with a point only into the page.
            QCOMPARE(StyleTemplates::parse(stored().first().second), s->values());
        }
        // Only the first refusal showed a prompt.
        QCOMPARE(m_prompts->shown.size(), 1);
    }

    // A colour chosen and then set back to none is written nowhere, and a
    // template saved so keeps it none.
    void colourBackToNone()
    {
        MarkedText::setUp(editor(), u"<P |>"_s);
        StyleSheet *s = sheet();
        pickColor(u"FFFFFF"_s);
        s->SSCommand1->click();
        pickColor(u"000000"_s);
        s->Command8->click();
        // The white background is stored as 16777215.
        QCOMPARE(s->backgroundColor(), std::optional<int>(16777215));
        // Command11 sets the background back to none: "ingen" returns and the sample takes the
        // application's base colour again.
        s->Command11->click();
        QCOMPARE(s->backgroundColor(), std::optional<int>());
        QCOMPARE(s->Text2->placeholderText(), u"ingen"_s);
        QCOMPARE(s->Text2->palette().color(QPalette::Base), QApplication::palette(s->Text2).color(QPalette::Base));
        QCOMPARE(s->textColor(), std::optional<int>(0));
        // The black text colour stays set, so its sample shows no placeholder.
        QCOMPARE(s->Text1->placeholderText(), QString());
        s->Text4->setText(u"14"_s);
        s->Combo1->setEditText(u"Utan bakgrund"_s);
        s->Command1->click();
        // The background field stays empty while the text field holds 0.
        QCOMPARE(Services::settings().value(Section, u"Utan bakgrund"_s), u",,,14,pt,,pt,,,,pt,,pt,,pt,,0"_s);
        // Command10 sets the text colour back to none.
        s->Command10->click();
        QCOMPARE(s->textColor(), std::optional<int>());

        StyleSheet::destroyInstance();
        s = sheet();
        s->Combo1->setCurrentIndex(0);
        s->Combo1_Click();
        QCOMPARE(s->backgroundColor(), std::optional<int>());
        QCOMPARE(s->textColor(), std::optional<int>(0));
        s->Command6_Click();
        StyleInsert *ins = StyleInsert::existing();
        ins->Option3->setChecked(true);
        ins->Command2_Click();
        // The STYLE attribute form writes only the size and the black text colour, no background.
        QCOMPARE(editor()->text(), u"<P STYLE=\"font-size: 14pt; color: #000000; \">"_s);
    }

    // Templates saved before read as they were saved: picked from the list,
    // saved again and exported, the same value; inserted, their colours too.
    void oldTemplateReadsAsSaved()
    {
        Services::settings().set(Section, u"Rubrik"_s, BoldValue);
        const QString other = u"Georgia,,italic,2,cm,3,in,underline,center,4,px,5,cm,6,in,255,16711680"_s;
        Services::settings().set(Section, u"Färg"_s, other);
        MarkedText::setUp(editor(), u"|"_s);
        StyleSheet::showInsertMode();
        StyleSheet *s = StyleSheet::existing();
        s->Combo1->setCurrentIndex(0);
        s->Combo1_Click();
        QCOMPARE(s->Text3->text(), u"Arial"_s);
        QCOMPARE(s->Combo8->currentText(), u"none"_s);
        QCOMPARE(s->Combo9->currentText(), u"left"_s);
        QCOMPARE(s->backgroundColor(), std::optional<int>(16777215));
        QCOMPARE(s->textColor(), std::optional<int>(0));
        // The old template is written back exactly, colours included.
        QCOMPARE(StyleTemplates::valueText(s->values()), BoldValue);
        s->Combo1->setCurrentIndex(1);
        s->Combo1_Click();
        QCOMPARE(StyleTemplates::valueText(s->values()), other);
        m_prompts->expect(u"Mallen Färg finns redan sparad!"_s, Answer::Yes, u"Spara mall"_s);
        s->Command1->click();
        // Saving the second template under its own name keeps its old value unchanged.
        QCOMPARE(Services::settings().value(Section, u"Färg"_s), other);
        s->Combo1->setCurrentIndex(0);
        s->Combo1_Click();
        s->Command6->click();
        StyleInsert *ins = StyleInsert::existing();
        ins->Option4->setChecked(true);
        ins->Command2->click();
        // The rule-body form writes only "{declarations }" at the caret, colours included.
        QCOMPARE(editor()->text(), u"{"_s + BoldList + u" }"_s);
    }

    void headPosition_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");   // -1: none
        // The position is just past the HEAD start tag plus its line break: "<html>\n<head>\n"
        // gives 14.
        QTest::newRow("after the line") << u"<html>\n<head>\n<title>"_s << 14;
        QTest::newRow("upper case") << u"<HTML>\n<HEAD>\n"_s << 14;
        // Attributes are allowed: "<head lang=\"sv\">\n" gives 17.
        QTest::newRow("with attributes") << u"<head lang=\"sv\">\n<title>"_s << 17;
        // Without a line break the position is just after '>', here 6.
        QTest::newRow("no line break") << u"<head><title>"_s << 6;
        QTest::newRow("at the end") << u"<head>"_s << 6;
        QTest::newRow("header is no head") << u"<header>\n<p>"_s << -1;
        // "<header>" is passed over and the later HEAD is found: 8 + 1 + 6 + 1 = 16.
        QTest::newRow("header, then head") << u"<header>\n<head>\nx"_s << 16;
        QTest::newRow("none") << u"<p>text</p>"_s << -1;
        // A HEAD tag without its '>' gives no position.
        QTest::newRow("unfinished") << u"<head"_s << -1;
    }
    void headPosition()
    {
        QFETCH(QString, text);
        QFETCH(int, position);
        QCOMPARE(StyleCss::headInsertPosition(text).value_or(-1), position);
    }

    void writing_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // In these rows '|' marks the caret and brackets the selection, as the undo check below
        // strips them.
        const QString block = u"<STYLE TYPE=\"text/css\">\n<!--\nBODY { "_s + FreshBoldList + u" }\n-->\n</STYLE>\n"_s;
        QTest::newRow("element after the head line")
            << 1 << u"<html>\n<head>\n<title>x</title>\n</head>\n<p>te|xt</p>"_s
            << u"<html>\n<head>\n"_s + block + u"|<title>x</title>\n</head>\n<p>text</p>"_s;
        QTest::newRow("element, HEAD with attributes")
            << 1 << u"<HEAD PROFILE=\"x\">\n|"_s << u"<HEAD PROFILE=\"x\">\n"_s + block + u"|"_s;
        // Without a head the element goes in at the caret and replaces the selection.
        QTest::newRow("element without a head: at the caret, over the selection")
            << 1 << u"<p>[ord]</p>"_s << u"<p>"_s + block + u"|</p>"_s;
        // The span form ignores the head, wraps the selection, and puts a line break before the
        // caret.
        QTest::newRow("span around the selection, also with a head")
            << 2 << u"<head>\n</head>\n<p>ett [ord]</p>"_s
            << u"<head>\n</head>\n<p>ett <SPAN STYLE=\""_s + FreshBoldList + u"\">ord</SPAN>\n|</p>"_s;
        QTest::newRow("span at the caret") << 2 << u"|"_s << u"<SPAN STYLE=\""_s + FreshBoldList + u"\"></SPAN>\n|"_s;
        QTest::newRow("attribute inside a tag, at the caret")
            << 3 << u"<head>\n<P |>"_s << u"<head>\n<P STYLE=\""_s + FreshBoldList + u"\"|>"_s;
        QTest::newRow("rule body") << 4 << u"P |"_s << u"P {"_s + FreshBoldList + u" }|"_s;
    }
    void writing()
    {
        QFETCH(int, form);
        QFETCH(QString, before);
        QFETCH(QString, after);
        MarkedText::setUp(editor(), before);
        StyleSheet::showInsertMode();
        StyleSheet *s = StyleSheet::existing();
        s->Combo3->setEditText(u"bold"_s);
        s->Command6->click();
        StyleInsert *ins = StyleInsert::existing();
        QVERIFY(ins && ins->isVisible());
        QCOMPARE(ins->windowTitle(), u"Infoga layout-mall, välj typ:"_s);
        QVERIFY(ins->Option1->isChecked());
        // Values changed while the choice is open are the ones written.
        s->Text4->setText(u"12"_s);
        QRadioButton *options[] = {ins->Option1, ins->Option2, ins->Option3, ins->Option4};
        options[form - 1]->setChecked(true);
        ins->Command2->click();
        QCOMPARE(MarkedText::marked(editor()), after);
        QCOMPARE(state().ChosenPath, FreshBoldList);
        // Inserting unloads both dialogs.
        QVERIFY(!StyleInsert::isLoaded());
        QVERIFY(!StyleSheet::isLoaded());
        // The typing colour is back to plain text and the editor is not left inside a tag.
        QCOMPARE(editor()->typingColor(), ColorCoding::textColor());
        QVERIFY(!state().InTag);
        // One undo removes the whole insertion.
        editor()->undo();
        QCOMPARE(editor()->text(), QString(before).remove(u'|').remove(u'[').remove(u']'));
    }

    // Each form as a browser reads it: a rule that applies to something, and
    // the colours with their "#".
    void writtenAsABrowserReadsIt_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("before");
        QTest::newRow("STYLE element") << 1 << u"<html>\n<head>\n|<title>x</title>\n</head>\n<body></body>"_s;
        QTest::newRow("SPAN element") << 2 << u"<p>ett [ord]</p>"_s;
        QTest::newRow("STYLE attribute") << 3 << u"<P |>text</P>"_s;
        QTest::newRow("rule body") << 4 << u"H1 |"_s;
    }
    void writtenAsABrowserReadsIt()
    {
        QFETCH(int, form);
        QFETCH(QString, before);
        MarkedText::setUp(editor(), before);
        StyleSheet *s = sheet();
        s->Text3->setText(u"Georgia"_s);
        s->Text4->setText(u"12"_s);
        s->Combo3->setEditText(u"bold"_s);
        pickColor(u"FF0000"_s);
        s->Command8_Click();
        pickColor(u"FFFFCC"_s);
        s->SSCommand1_Click();
        s->Command6_Click();
        StyleInsert *ins = StyleInsert::existing();
        QRadioButton *options[] = {ins->Option1, ins->Option2, ins->Option3, ins->Option4};
        options[form - 1]->setChecked(true);
        ins->Command2_Click();
        const QString text = editor()->text();

        QMap<QString, QString> declarations;
        // Forms 1 and 4 are read as a style sheet, forms 2 and 3 as a style attribute.
        if (form == 1 || form == 4) {
            QString sheetText = text;
            if (form == 1) {
                // A browser must see a style start tag with type "text/css".
                const QList<BrowserReading::StartTag> tags = BrowserReading::readStartTags(text);
                QVERIFY(std::any_of(tags.cbegin(), tags.cend(), [](const BrowserReading::StartTag &t) {
                    return t.name == "style"_L1 && t.value(u"type"_s) == "text/css"_L1;
                }));
                const qsizetype open = text.indexOf(u'>', text.indexOf(u"<STYLE"_s)) + 1;
                sheetText = text.mid(open, text.indexOf(u"</STYLE>"_s) - open);
                // In the head, where the page's style belongs.
                QVERIFY(text.indexOf(u"<STYLE"_s) < text.indexOf(u"</head>"_s));
            }
            const QList<CssRule> rules = readStyleSheet(sheetText);
            QCOMPARE(rules.size(), 1);
            // The element form uses BODY; the rule-body form keeps the page's own selector "H1".
            QCOMPARE(rules.first().selector, form == 1 ? u"BODY"_s : u"H1"_s);
            declarations = rules.first().declarations;
        } else {
            const std::optional<BrowserReading::StartTag> tag = BrowserReading::readStartTag(
                text.mid(text.indexOf(form == 2 ? u"<SPAN"_s : u"<P"_s)));
            QVERIFY(tag);
            declarations = readDeclarations(tag->value(u"style"_s));
        }
        // The colours must keep their '#', or readDeclarations drops them as a browser would.
        QCOMPARE(declarations.value(u"color"_s), u"#FF0000"_s);
        QCOMPARE(declarations.value(u"background"_s), u"#FFFFCC"_s);
        QCOMPARE(declarations.value(u"font-family"_s), u"Georgia"_s);
        QCOMPARE(declarations.value(u"font-size"_s), u"12pt"_s);
        QCOMPARE(declarations.value(u"font-weight"_s), u"bold"_s);
    }

    // The window is wide enough for the window manager to show its whole
    // title, its icon and buttons beside it, and still fits a 1024 x 768 screen.
    void titleShowsWhole()
    {
        MarkedText::setUp(editor(), u"|"_s);
        sheet()->Command6_Click();
        StyleInsert *ins = StyleInsert::existing();
        QVERIFY(ins && ins->isVisible());
        // 100 pixels are added to the title's width to leave room for the icon and buttons.
        const int title = QFontMetrics(QApplication::font()).horizontalAdvance(ins->windowTitle());
        QVERIFY2(ins->width() >= title + 100, qPrintable(u"%1 for a title of %2"_s.arg(ins->width()).arg(title)));
        QVERIFY(ins->frameGeometry().width() <= 1024);
        // The minimum width keeps the whole title when the user narrows the window.
        QVERIFY(ins->minimumWidth() >= title + 100);   // it stays so when the user narrows it
    }

    void writingColours()
    {
        MarkedText::setUp(editor(), u"<P |>"_s);
        sheet()->Command6_Click();
        StyleInsert *ins = StyleInsert::existing();
        ins->Option3->setChecked(true);
        ins->Command2_Click();
        // The attribute stands inside a tag and takes the tag colour.
        editor()->select(3, 1);
        QCOMPARE(editor()->selColor(), Prefs::ColorTagg.get());
    }

    void writingWithTheTemplateDialogClosed()
    {
        MarkedText::setUp(editor(), u"|"_s);
        sheet()->Command6_Click();
        // StyleInsert still inserts after the template dialog is gone, using default values.
        StyleSheet::destroyInstance();
        StyleInsert *ins = StyleInsert::existing();
        ins->Option4->setChecked(true);
        ins->Command2_Click();
        // Defaults write no declaration, so this is "{" followed by " }".
        QCOMPARE(editor()->text(), u"{"_s + StyleCss::declarations(StyleTemplates::defaults()) + u" }"_s);
    }

    void cancelling()
    {
        MarkedText::setUp(editor(), u"<head>\n|"_s);
        sheet()->Command6_Click();
        // Command1 closes only StyleInsert and writes nothing; the template dialog stays.
        StyleInsert::existing()->Command1->click();
        QVERIFY(!StyleInsert::isLoaded());
        QVERIFY(StyleSheet::isLoaded());
        QCOMPARE(editor()->text(), u"<head>\n"_s);
    }

    void writingWithoutADocument()
    {
        MarkedText::setUp(editor(), u"|"_s);
        sheet()->Command6_Click();
        m_doc.closeDocuments();
        m_prompts->expect(u"Det finns inget öppet dokument"_s, Answer::OK, u"Dokument saknas"_s);
        // With no document open the insert is refused with a message, and both dialogs stay open.
        StyleInsert::existing()->Command2_Click();
        QVERIFY(StyleInsert::isLoaded());
        QVERIFY(StyleSheet::isLoaded());
    }
};

QTEST_MAIN(TstStyleSheets)
#include "tst_StyleSheets.moc"
