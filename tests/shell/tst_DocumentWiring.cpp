#include <QFile>
#include <QTest>
#include <QTreeWidget>

#include "commands/FontLists.h"
#include "core/base/AppState.h"
#include "core/base/Dispatcher.h"
#include "core/base/Helpers.h"
#include "core/info/StatusWindows.h"
#include "commands/BarCommands.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "documents/Openmenu.h"
#include "platform/AppPaths.h"
#include "platform/CommandBar.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"
#include "sidepanel/LinkStructurePage.h"
#include "sidepanel/SidePanel.h"
#include "sitetools/Notes.h"
#include "support/MainWindowFixture.h"

using namespace Qt::StringLiterals;

// The rooms above the documents follow them through the shell's wiring, with
// no command unit registered (only the side panel, whose registration hands
// the tool state its way to show and hide the panel): the tools, the link and
// code checks, the document's note and the link structure, each at its step
// and in the order the documents take them.
class TstDocumentWiring : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void toolsFollowTheDocuments();
    void linkCheckAtOpen_data();
    void linkCheckAtOpen();
    void noteAtOpenComesLast();
    void codeCheckBeforeTheWrite_data();
    void codeCheckBeforeTheWrite();
    void openCommandShowsTheLinkStructure();
    void otherCommandsShowTheLinkStructure_data();
    void otherCommandsShowTheLinkStructure();

private:
    static void setDefault(const char *key, const QString &value)
    {
        Services::settings().set(u"Default"_s, QString::fromLatin1(key), value);
    }
};

// A document opened makes every tool usable; the last one closed leaves the
// base tools, hides the side panel and empties the link structure.
void TstDocumentWiring::toolsFollowTheDocuments()
{
    MainWindowWithEnv fx(MainWindowFixture::Options{.bar = MainWindowFixture::Bar::Designed});
    registerSidePanelCommands();
    CommandBar *bar = fx.bar();
    for (CommandTool *t : bar->tools())
        t->setEnabled(false);
    const QString path = fx.env.writeFile(u"sida.htm"_s, "<p>text</p>\r\n");
    QVERIFY(OpenDocument(path));
    QVERIFY(bar->tool(u"Fetstil"_s)->isEnabled());
    QVERIFY(FontCombosReady());
    QVERIFY(!sidePanel()->isHidden());
    LoadTreeDocument(path);
    QVERIFY(sidePanel()->linkPage->Tree->topLevelItem(0)->childCount() > 0);

    QVERIFY(MainWindowFixture::closeDoc(ActiveDocument()));
    QVERIFY(!bar->tool(u"Fetstil"_s)->isEnabled());
    QVERIFY(bar->tool(u"Öppna"_s)->isEnabled());
    QVERIFY(sidePanel()->isHidden());
    QCOMPARE(sidePanel()->linkPage->Tree->topLevelItemCount(), 1);
    QCOMPARE(sidePanel()->linkPage->Tree->topLevelItem(0)->childCount(), 0);
}

void TstDocumentWiring::linkCheckAtOpen_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("answer");   // 0: nothing asked
    QTest::addColumn<bool>("underlined");
    QTest::newRow("on, underline") << u"1"_s << int(Answer::Yes) << true;
    QTest::newRow("on, leave") << u"1"_s << int(Answer::No) << false;
    QTest::newRow("off") << u"0"_s << 0 << false;
}

// The broken-link check of an opened document: what it underlines is no
// edit, the document counts as unchanged once open.
void TstDocumentWiring::linkCheckAtOpen()
{
    QFETCH(QString, setting);
    QFETCH(int, answer);
    QFETCH(bool, underlined);
    MainWindowWithEnv fx;
    setDefault("ChkBrokenLinks", setting);
    const QString path = fx.env.writeFile(u"Sida.htm"_s, "<p><a href=\"borta.htm\">x</a></p>\r\n");
    if (answer)
        fx.env.prompts->expect(u"Dokumentet Sida.htm innehåller brutna länkar"_s, answer,
                               u"Varning: 1 st brutna länkar"_s);
    QVERIFY(OpenDocument(path));
    QVERIFY(fx.env.prompts->allUsed());
    QCOMPARE(fx.env.prompts->shown.size(), answer ? 1 : 0);
    Form1 *f = ActiveDocument();
    QVERIFY(f);
    f->Text1->select(f->Text1->text().indexOf(u"borta"_s), 5);
    QCOMPARE(f->Text1->selUnderline(), underlined);
    QVERIFY(!DocStates()[f->Tag].Dirty);
    QCOMPARE(fx.statusTool(u"DocRed"_s)->caption(), u"Ej redigerat"_s);
}

// The document's own note is the last step of opening it: after the link
// check, with the document counting as unchanged.
void TstDocumentWiring::noteAtOpenComesLast()
{
    MainWindowWithEnv fx;
    setDefault("ChkBrokenLinks", u"1"_s);
    const QString path = fx.env.writeFile(u"sida.htm"_s, "<a href=\"borta.htm\">x</a>\r\n");
    const QString note = AppPaths::path(u"anteckningar/"_s + Notes::noteFileName(path));
    {
        QFile f(note);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Dokument fr\xe5n: 2026-12-14 10:30\r\n\r\nByt bild\r\n");
    }
    Notes::registerNote(path, note);
    fx.env.prompts->expect(u"innehåller brutna länkar"_s, Answer::Yes);
    int questionsBeforeNote = -1;
    bool dirtyAtNote = true;
    QString statusAtNote, noteText;
    fx.env.modal->driver = [&](QDialog *d) {
        auto *g = qobject_cast<GlobalMessages *>(d);
        QVERIFY(g);
        noteText = g->Text1->toPlainText();
        questionsBeforeNote = int(fx.env.prompts->shown.size());
        Form1 *f = ActiveDocument();
        dirtyAtNote = f && DocStates()[f->Tag].Dirty;
        statusAtNote = fx.statusTool(u"DocRed"_s)->caption();
        d->reject();
    };
    QVERIFY(OpenDocument(path));
    fx.env.modal->driver = nullptr;
    QVERIFY(fx.env.prompts->allUsed());
    QVERIFY(noteText.contains(u"Byt bild"_s));
    QCOMPARE(questionsBeforeNote, 1);
    QVERIFY(!dirtyAtNote);
    QCOMPARE(statusAtNote, u"Ej redigerat"_s);
}

void TstDocumentWiring::codeCheckBeforeTheWrite_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("folderGone");
    QTest::newRow("on, written") << u"1"_s << false;
    QTest::newRow("on, the write fails") << u"1"_s << true;
    QTest::newRow("off") << u"0"_s << false;
}

// With the setting on, the code check runs on the document before it is
// written, whether the write then succeeds or not.
void TstDocumentWiring::codeCheckBeforeTheWrite()
{
    QFETCH(QString, setting);
    QFETCH(bool, folderGone);
    MainWindowWithEnv fx;
    setDefault("ChkCodeYes", setting);
    QFile reference(AppPaths::path(u"sys/refkoder.dat"_s));
    QVERIFY(reference.open(QIODevice::WriteOnly | QIODevice::Truncate));
    reference.write("<P>\r\n");
    reference.close();
    const QString path = fx.env.writeFile(u"sida.htm"_s, "<p><blink>x\r\n");
    QVERIFY(OpenDocument(path));
    Form1 *f = ActiveDocument();
    QVERIFY(f);
    MainWindowFixture::type(f, u"y"_s);
    const QString target = folderGone ? fx.env.file(u"borta/sida.htm"_s) : path;
    const bool checked = setting == "1"_L1;
    if (checked)
        fx.env.prompts->expect(u"<blink>\n\n"_s, Answer::No, u"Okänd html-kod upptäckt"_s);
    if (folderGone)
        fx.env.prompts->expect(u"kunde ej spara dokument "_s + target, Answer::OK);
    QCOMPARE(SaveDocument(target, 0), !folderGone);
    QVERIFY(fx.env.prompts->allUsed());
    QStringList titles;
    for (const MessageRequest &box : std::as_const(fx.env.prompts->shown))
        titles << box.title;
    QStringList expected;
    if (checked)
        expected << u"Okänd html-kod upptäckt"_s;
    if (folderGone)
        expected << u"Orbelune"_s;
    QCOMPARE(titles, expected);
}

// The open command's document is shown in the link structure, as is one
// opened by itself: the structure follows the active document.
void TstDocumentWiring::openCommandShowsTheLinkStructure()
{
    registerOpenmenuCommands();
    MainWindowWithEnv fx;
    const QString first = fx.env.writeFile(u"Sajt/forsta.htm"_s, "<a href=\"om.htm\">om</a>\r\n");
    const QString index = fx.env.writeFile(u"Sajt/Index.htm"_s, "<a href=\"kontakt.htm\">k</a>\r\n");
    QTreeWidget *tree = sidePanel()->linkPage->Tree;
    QVERIFY(OpenDocument(first));
    QCOMPARE(tree->topLevelItem(0)->child(0)->text(0), u"forsta.htm"_s);

    state().WorkDir = folderPart(index);
    fx.env.modal->driver = [](QDialog *d) {
        auto *o = qobject_cast<Openmenu *>(d);
        QVERIFY(o);
        QVERIFY(o->clickEntry(u"Index.htm"_s));
        o->Command5->click();
    };
    CommandBar bar;
    CommandTool tool(&bar, u"Öppna"_s);
    QVERIFY(Dispatcher::dispatch(&tool));
    QCOMPARE(ActiveDocument()->Caption(), index);
    QTreeWidgetItem *root = tree->topLevelItem(0);
    QCOMPARE(root->childCount(), 1);
    QCOMPARE(root->child(0)->text(0), u"Index.htm"_s);
}

void TstDocumentWiring::otherCommandsShowTheLinkStructure_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("recent file") << u"MRUFile"_s;
    QTest::newRow("document band") << u"docList"_s;
}

// A recent file opened, or a document chosen in the document band, brings
// its link structure as the open dialog does.
void TstDocumentWiring::otherCommandsShowTheLinkStructure()
{
    QFETCH(QString, command);
    registerFileCommands();
    MainWindowWithEnv fx;
    const QString first = fx.env.writeFile(u"Sajt/forsta.htm"_s, "<a href=\"om.htm\">om</a>\r\n");
    const QString index = fx.env.writeFile(u"Sajt/Index.htm"_s, "<a href=\"kontakt.htm\">k</a>\r\n");
    CommandBar bar;
    CommandTool tool(&bar, command);
    if (command == u"MRUFile"_s) {
        tool.setCaption(index);
    } else {
        QVERIFY(OpenDocument(index));
        tool.setId(ActiveDocument()->Tag);
    }
    QVERIFY(OpenDocument(first));
    QTreeWidget *tree = sidePanel()->linkPage->Tree;
    QCOMPARE(tree->topLevelItem(0)->child(0)->text(0), u"forsta.htm"_s);

    QVERIFY(Dispatcher::dispatch(&tool));
    QCOMPARE(ActiveDocument()->Caption(), index);
    QTreeWidgetItem *root = tree->topLevelItem(0);
    QCOMPARE(root->childCount(), 1);
    QCOMPARE(root->child(0)->text(0), u"Index.htm"_s);
}

QTEST_MAIN(TstDocumentWiring)
#include "tst_DocumentWiring.moc"
