#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QLineEdit>
#include <QFile>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

#include "core/base/Dispatcher.h"
#include "core/base/AppState.h"
#include "shell/MDIForm1.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/CommandBar.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"
#include "sidepanel/LinkStructurePage.h"
#include "sidepanel/SidePanel.h"
#include "sidepanel/TextJumpPage.h"
#include "sidepanel/CodeLibraryPage.h"
#include "sidepanel/PictureMarkerPage.h"
#include "sidepanel/ScriptsPage.h"
#include "sidepanel/SearchMarkPage.h"
#include "support/MainWindowFixture.h"

using namespace Qt::StringLiterals;

// The panel frame with its page tools, and the link-structure page over a
// small site opened as the user opens it.
class TestSidePanel : public QObject {
    Q_OBJECT

    static void run(const QString &tool)
    {
        const CommandHandler h = Dispatcher::handler(tool);
        QVERIFY2(h, qPrintable(tool));
        h(nullptr);
    }

    static QString setting()
    {
        return Services::settings().get(u"Default"_s, u"ShowDragMenuYes"_s, u"-"_s);
    }

    static void write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // A small site: the index links a page in other letter case, a page in
    // a folder, a missing page, an anchor, a web address and a page that
    // links back.
    static QString makeSite(const TestEnv &env)
    {
        const QString site = env.root() + u"/webb"_s;
        write(site + u"/index.htm"_s,
              "<HTML><BODY>\r\n<A HREF=\"om.htm\">Om</A>\r\n<a href=\"bilder/galleri.htm\">g</a>\r\n"
              "<a href=\"saknas.htm\">s</a>\r\n<a href=\"om.htm#slut\">slut</a>\r\n"
              "<a href=\"http://www.exempel.se/\">w</a>\r\n<a href=\"#topp\">t</a>\r\n</BODY></HTML>\r\n");
        write(site + u"/om.htm"_s, "<a href=\"index.htm\">hem</a>");
        write(site + u"/bilder/galleri.htm"_s, "<a href=\"../index.htm\">hem</a> <a href=\"bild1.htm\">1</a>");
        return site;
    }

    static LinkStructurePage *linkPage() { return sidePanel()->linkPage; }

    // The links of the document shown are read beside the window's work:
    // the tree is whole once that is done.
    static void settle() { QTRY_VERIFY_WITH_TIMEOUT(!linkPage()->isBuilding(), 30000); }

    static QStringList childTexts(QTreeWidgetItem *item)
    {
        QStringList out;
        for (int i = 0; i < item->childCount(); ++i)
            out << item->child(i)->text(0);
        return out;
    }

    static QTreeWidgetItem *childNamed(QTreeWidgetItem *item, const QString &text)
    {
        for (int i = 0; i < item->childCount(); ++i)
            if (item->child(i)->text(0) == text)
                return item->child(i);
        return nullptr;
    }

    // The document node of the tree.
    static QTreeWidgetItem *docItem()
    {
        QTreeWidgetItem *root = linkPage()->Tree->topLevelItem(0);
        return root && root->childCount() ? root->child(0) : nullptr;
    }

    // Opens the page as the open command does, its tree asked for and built.
    static Form1 *openWithTree(const QString &path)
    {
        if (!OpenDocument(path))
            return nullptr;
        Form1 *doc = ActiveDocument();
        if (doc)
            LoadTreeDocument(doc->Caption());
        settle();
        return doc;
    }

    Form1 *openSite(MainWindowWithEnv &fx, QString *sitePath = nullptr)
    {
        const QString site = makeSite(fx.env);
        if (sitePath)
            *sitePath = site;
        return openWithTree(site + u"/index.htm"_s);
    }

private Q_SLOTS:
    void initTestCase()
    {
        registerSidePanelCommands();
    }

    void pageToolsShowOnePage_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<int>("page");
        QTest::newRow("files") << u"25"_s << 0;
        QTest::newRow("code library") << u"3"_s << 1;
        QTest::newRow("search and mark") << u"77"_s << 2;
        QTest::newRow("picture markers") << u"21"_s << 3;
        QTest::newRow("text jump") << u"89"_s << 4;
        QTest::newRow("scripts") << u"76"_s << 5;
        QTest::newRow("link structure") << u"93"_s << 6;
    }

    // Each tool shows its page alone and remembers the panel as open; "98"
    // closes it and remembers that.
    void pageToolsShowOnePage()
    {
        QFETCH(QString, tool);
        QFETCH(int, page);
        MainWindowWithEnv fx;
        write(fx.env.appPath() + u"/sys/refkoder.dat"_s, "<A>\r\n<B>\r\n");
        SidePanel *p = sidePanel();
        QVERIFY(p->isHidden());
        run(u"89"_s);   // another page first
        run(tool);
        QCOMPARE(p->shownPage(), page);
        int visible = 0;
        for (QWidget *slot : p->Dropbox)
            visible += slot->isVisible() ? 1 : 0;
        QCOMPARE(visible, 1);
        QVERIFY(p->Dropbox.at(page)->isVisible());
        QCOMPARE(p->windowTitle(), SidePanel::pageTitle(page));
        QCOMPARE(setting(), u"1"_s);
        run(u"98"_s);
        QVERIFY(p->isHidden());
        QCOMPARE(p->shownPage(), -1);
        QCOMPARE(setting(), u"0"_s);
        QVERIFY(fx.env.prompts->shown.isEmpty());
    }

    void pageToolsPutTheFocusOnThePage_data() { pageToolsShowOnePage_data(); }

    // A page chosen from the menu takes the keys: the focus leaves the document for it.
    void pageToolsPutTheFocusOnThePage()
    {
        QFETCH(QString, tool);
        QFETCH(int, page);
        MainWindowWithEnv fx;
        write(fx.env.appPath() + u"/sys/refkoder.dat"_s, "<A>\r\n<B>\r\n");
        Form1 *doc = NewDocument();
        QVERIFY(doc);
        fx.main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fx.main));
        doc->Text1->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), doc->Text1);
        run(tool);
        QWidget *shown = sidePanel()->pageWidget(page);
        QTRY_VERIFY2(shown->isAncestorOf(QApplication::focusWidget()),
                     qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                                            : "nothing"));
    }

    // F6: where the focus is, whether the panel is shown, where F6 puts it.
    void f6GoesBetweenPanelAndDocument_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("panelShown");
        QTest::addColumn<QString>("to");
        QTest::newRow("document to panel") << u"document"_s << true << u"panel"_s;
        QTest::newRow("panel to document") << u"panel"_s << true << u"document"_s;
        QTest::newRow("panel hidden: stays") << u"document"_s << false << u"document"_s;
        QTest::newRow("elsewhere to panel") << u"elsewhere"_s << true << u"panel"_s;
        QTest::newRow("elsewhere, panel hidden: document") << u"elsewhere"_s << false << u"document"_s;
    }

    void f6GoesBetweenPanelAndDocument()
    {
        QFETCH(QString, from);
        QFETCH(bool, panelShown);
        QFETCH(QString, to);
        MainWindowWithEnv fx;
        Form1 *doc = NewDocument();
        QVERIFY(doc);
        fx.main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fx.main));
        SidePanel *p = sidePanel();
        run(u"25"_s);
        if (!panelShown)
            run(u"98"_s);
        QWidget *start = doc->Text1;
        if (from == u"panel"_s) {
            QVERIFY(p->focusShownPage());
            start = QApplication::focusWidget();
        } else if (from == u"elsewhere"_s) {
            // A control of the main window that is neither (a line edit in a docked strip).
            auto *other = new QLineEdit(fx.main);
            auto *dock = new QDockWidget(fx.main);
            dock->setWidget(other);
            fx.main->addDockWidget(Qt::TopDockWidgetArea, dock);
            dock->show();
            start = other;
        }
        start->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), start);
        QTest::keyClick(start, Qt::Key_F6);
        QWidget *now = QApplication::focusWidget();
        if (to == u"panel"_s)
            QVERIFY(p->pageWidget(p->shownPage())->isAncestorOf(now));
        else
            QCOMPARE(now, doc->Text1);
    }

    // Every page slot holds its own page, none a title placeholder.
    void everyPageIsBuilt()
    {
        MainWindowWithEnv fx;
        for (int page = 0; page < 7; ++page)
            QVERIFY2(!sidePanel()->pageWidget(page)->findChild<QLabel *>(u"PageTitle"_s),
                     qPrintable(QString::number(page)));
        QCOMPARE(SidePanel::pageTitle(4), u"Texthopp"_s);
        QVERIFY(qobject_cast<TextJumpPage *>(sidePanel()->pageWidget(SidePanel::TextJump)));
        QVERIFY(qobject_cast<PictureMarkerPage *>(sidePanel()->pageWidget(SidePanel::PictureMarkers)));
        QVERIFY(qobject_cast<ScriptsPage *>(sidePanel()->pageWidget(SidePanel::Scripts)));
        QVERIFY(qobject_cast<CodeLibraryPage *>(sidePanel()->pageWidget(SidePanel::CodeLibrary)));
        QVERIFY(qobject_cast<SearchMarkPage *>(sidePanel()->pageWidget(SidePanel::SearchMark)));
    }

    void unknownPageNumberChangesNothing()
    {
        MainWindowWithEnv fx;
        LoadDropbox(4);
        Services::settings().set(u"Default"_s, u"ShowDragMenuYes"_s, u"x"_s);
        for (int n : {-1, 7, 26, 28}) {
            LoadDropbox(n);
            QCOMPARE(sidePanel()->shownPage(), 4);
        }
        QCOMPARE(setting(), u"x"_s);
    }

    void searchPageNeedsItsDataFile()
    {
        MainWindowWithEnv fx;
        QFile::remove(fx.env.appPath() + u"/sys/refkoder.dat"_s);
        LoadDropbox(5);
        Services::settings().set(u"Default"_s, u"ShowDragMenuYes"_s, u"0"_s);
        fx.env.prompts->expect(u"refkoder.dat med koder saknas för tillfället!"_s, Answer::OK, u"Fil saknas"_s);
        run(u"77"_s);
        QVERIFY(fx.env.prompts->allUsed());
        QCOMPARE(fx.env.prompts->shown.last().icon, MsgIcon::Exclamation);
        QCOMPARE(sidePanel()->shownPage(), 5);
        QCOMPARE(setting(), u"0"_s);
    }

    // A page built elsewhere takes its slot; its tool shows it and runs its
    // load, and the text-jump page's load also runs when a document is
    // activated while that page is shown.
    void laterPagesTakeTheirSlot()
    {
        MainWindowWithEnv fx;
        SidePanel *p = sidePanel();
        int loads = 0;
        auto *page = new QWidget;
        p->setPageWidget(SidePanel::TextJump, page, [&loads] { ++loads; });
        QCOMPARE(p->pageWidget(SidePanel::TextJump), page);
        QCOMPARE(page->parentWidget(), p->Dropbox.at(SidePanel::TextJump));

        Form1 *a = NewDocument();
        Form1 *b = NewDocument();
        QVERIFY(a && b);
        run(u"89"_s);
        QCOMPARE(loads, 1);
        QVERIFY(page->isVisible());
        MainWindowFixture::activate(a);
        const int afterActivation = loads;
        QVERIFY(afterActivation > 1);
        LoadDropbox(SidePanel::LinkStructure);
        MainWindowFixture::activate(b);
        QCOMPARE(loads, afterActivation);
    }

    void treeButtonFlipsAndExpands()
    {
        QTreeWidget tree;
        QPushButton button(u"+"_s);
        ChkTreeAction(&tree, &button);
        QCOMPARE(button.text(), u"-"_s);
        ChkTreeAction(&tree, &button);
        QCOMPARE(button.text(), u"+"_s);
        auto *top = new QTreeWidgetItem(&tree, {u"a"_s});
        auto *mid = new QTreeWidgetItem(top, {u"b"_s});
        new QTreeWidgetItem(mid, {u"c"_s});
        ChkTreeAction(&tree, &button);
        QVERIFY(top->isExpanded() && mid->isExpanded());
        ChkTreeAction(&tree, &button);
        QVERIFY(!top->isExpanded() && !mid->isExpanded());
        button.setText(u"Ok"_s);
        ChkTreeAction(&tree, &button);
        QCOMPARE(button.text(), u"Ok"_s);
        QVERIFY(!top->isExpanded());
    }

    // Opening a page of the site shows its links with the missing one marked.
    void linkPageShowsTheOpenedDocument()
    {
        MainWindowWithEnv fx;
        QString site;
        Form1 *doc = openSite(fx, &site);
        QVERIFY(doc);
        QVERIFY(!sidePanel()->isHidden());
        QCOMPARE(sidePanel()->shownPage(), int(SidePanel::LinkStructure));
        QTreeWidgetItem *root = linkPage()->Tree->topLevelItem(0);
        QCOMPARE(root->text(0), u"[DOKUMENT-STRUKTUR]"_s);
        QTreeWidgetItem *d = docItem();
        QVERIFY(d);
        QCOMPARE(d->text(0), u"index.htm"_s);
        QCOMPARE(childTexts(d), (QStringList{u"om.htm"_s, u"bilder/galleri.htm"_s, u"saknas.htm"_s,
                                             u"om.htm#slut"_s, u"#topp"_s}));
        QCOMPARE(LinkStructurePage::imageOf(childNamed(d, u"saknas.htm"_s)), int(LinkTree::MissingImage));
        QCOMPARE(LinkStructurePage::imageOf(childNamed(d, u"om.htm"_s)), int(LinkTree::FoundImage));
        QVERIFY(d->isExpanded());
        QVERIFY(!linkPage()->Command23->isEnabled());

        // All links: the web address joins.
        linkPage()->Command28_Click();
        QCOMPARE(linkPage()->Command28->text(), u"Visa alla länkar"_s);
        settle();
        QVERIFY(childTexts(docItem()).contains(u"http://www.exempel.se/"_s));
        QCOMPARE(LinkStructurePage::imageOf(childNamed(docItem(), u"http://www.exempel.se/"_s)),
                 int(LinkTree::WebImage));
        linkPage()->Command28_Click();
        QCOMPARE(linkPage()->Command28->text(), u"Visa dokument"_s);
        settle();
        QVERIFY(!childTexts(docItem()).contains(u"http://www.exempel.se/"_s));

        // Closing the last document leaves only the root.
        fx.env.prompts->answerAllWith(Answer::No);
        QVERIFY(MainWindowFixture::closeDoc(doc));
        QCOMPARE(linkPage()->Tree->topLevelItemCount(), 1);
        QCOMPARE(linkPage()->Tree->topLevelItem(0)->childCount(), 0);
    }

    // A click reads the linked page and adds its links; the link back to the
    // document is not added again.
    void clickExpandsALinkedPage()
    {
        MainWindowWithEnv fx;
        QVERIFY(openSite(fx));
        QTreeWidgetItem *gallery = childNamed(docItem(), u"bilder/galleri.htm"_s);
        QVERIFY(gallery);
        linkPage()->Tree_NodeClick(gallery);
        QVERIFY(linkPage()->Command23->isEnabled());
        QCOMPARE(childTexts(gallery), QStringList{u"bild1.htm"_s});
        QCOMPARE(LinkStructurePage::imageOf(gallery->child(0)), int(LinkTree::MissingImage));
        // Again: nothing more.
        linkPage()->Tree_NodeClick(gallery);
        QCOMPARE(gallery->childCount(), 1);

        // A missing page cannot be read: the user is told.
        fx.env.prompts->expect(u"Kunde ej öppna dokument..."_s, Answer::OK, u"Ogiltigt dokument"_s);
        linkPage()->Tree_NodeClick(childNamed(docItem(), u"saknas.htm"_s));
        QVERIFY(fx.env.prompts->allUsed());
    }

    void lockKeepsTheTree()
    {
        MainWindowWithEnv fx;
        QString site;
        QVERIFY(openSite(fx, &site));
        linkPage()->Command24_Click();
        QVERIFY(linkPage()->isLocked());
        QCOMPARE(linkPage()->Command24->toolTip(), u"Uppdatera ej struktur när nytt dokumentfönster aktiveras..."_s);
        QVERIFY(OpenDocument(site + u"/om.htm"_s));
        LoadTreeDocument(ActiveDocument()->Caption());
        QCOMPARE(docItem()->text(0), u"index.htm"_s);
        QVERIFY(!linkPage()->Command23->isEnabled());
        linkPage()->Command24_Click();
        QVERIFY(!linkPage()->isLocked());
        run(u"93"_s);
        QCOMPARE(docItem()->text(0), u"om.htm"_s);
    }

    // The tree follows the active document, as the lock's tooltip says: a
    // document opened by any road but the tree's own button, another window
    // activated, the window whose tree is shown closed. Locked it stays, but
    // never on a closed document; with no document it is empty.
    void linkPageFollowsTheActiveDocument()
    {
        MainWindowWithEnv fx;
        QString site;
        Form1 *index = openSite(fx, &site);
        QVERIFY(index);
        const auto shown = [] {
            settle();
            QTreeWidgetItem *d = docItem();
            return d ? d->text(0) + u": "_s + childTexts(d).join(u", "_s) : QString();
        };
        const QString indexTree = shown();
        QVERIFY(indexTree.startsWith(u"index.htm: om.htm, bilder/galleri.htm"_s));
        const QString omTree = u"om.htm: index.htm"_s;

        // Opened without the link structure asked for (as a publication or
        // the command line opens one).
        QVERIFY(OpenDocument(site + u"/om.htm"_s));
        Form1 *om = ActiveDocument();
        QCOMPARE(shown(), omTree);
        QVERIFY(OpenDocument(site + u"/bilder/galleri.htm"_s));
        Form1 *gallery = ActiveDocument();
        QCOMPARE(shown(), u"galleri.htm: ../index.htm, bild1.htm"_s);

        // Activating another window shows its tree, from the text it holds now.
        MainWindowFixture::type(index, u"<a href=\"ny.htm\">ny</a>"_s);
        MainWindowFixture::activate(index);
        QCOMPARE(ActiveDocument(), index);
        QVERIFY(shown().startsWith(indexTree));
        QVERIFY(shown().endsWith(u", ny.htm"_s));
        QVERIFY(!linkPage()->Command23->isEnabled());
        MainWindowFixture::activate(om);
        QCOMPARE(shown(), omTree);

        // Closing a window in the background leaves the tree shown.
        fx.env.prompts->answerAllWith(Answer::No);
        QVERIFY(MainWindowFixture::closeDoc(gallery));
        QCOMPARE(shown(), omTree);
        // Closing the window whose tree is shown: the active one's comes.
        QVERIFY(MainWindowFixture::closeDoc(om));
        QCOMPARE(ActiveDocument(), index);
        QVERIFY(shown().startsWith(indexTree));

        // Locked, the tree stays while others open and come forward...
        linkPage()->Command24_Click();
        QVERIFY(OpenDocument(site + u"/om.htm"_s));
        om = ActiveDocument();
        MainWindowFixture::activate(index);
        MainWindowFixture::activate(om);
        QVERIFY(shown().startsWith(indexTree));
        // ... but not when its own document closes.
        QVERIFY(MainWindowFixture::closeDoc(index));
        QCOMPARE(linkPage()->Tree->topLevelItemCount(), 1);
        QCOMPARE(linkPage()->Tree->topLevelItem(0)->childCount(), 0);
        QVERIFY(linkPage()->shownDocument().isEmpty());
        linkPage()->Command24_Click();
        QVERIFY(!linkPage()->isLocked());

        // The last one closed: empty.
        run(u"93"_s);
        QCOMPARE(shown(), omTree);
        QVERIFY(MainWindowFixture::closeDoc(om));
        QCOMPARE(linkPage()->Tree->topLevelItem(0)->childCount(), 0);
    }

    void openButtonOpensOrCreates()
    {
        MainWindowWithEnv fx;
        QString site;
        QVERIFY(openSite(fx, &site));
        QTreeWidget *tree = linkPage()->Tree;

        // A found page opens in its own window; the tree stays, to be walked
        // on, until the user brings another window forward.
        tree->setCurrentItem(childNamed(docItem(), u"om.htm#slut"_s));
        linkPage()->Command23_Click();
        QCOMPARE(ActiveDocument()->Caption(), site + u"/om.htm"_s);
        QCOMPARE(docItem()->text(0), u"index.htm"_s);
        Form1 *om = ActiveDocument();
        MainWindowFixture::activate(DocWindows()[1]);
        MainWindowFixture::activate(om);
        QCOMPARE(docItem()->text(0), u"om.htm"_s);
        MainWindowFixture::activate(DocWindows()[1]);
        QCOMPARE(docItem()->text(0), u"index.htm"_s);
        settle();

        // A link within the page cannot be opened.
        fx.env.prompts->expect(u"Du har markerat en lokal länk"_s, Answer::OK, u"Lokal länk kan ej öppnas"_s);
        tree->setCurrentItem(childNamed(docItem(), u"#topp"_s));
        linkPage()->Command23_Click();
        QVERIFY(fx.env.prompts->allUsed());

        // A missing page: No leaves everything, Yes makes a new page saved where the link points.
        const int before = int(DocumentsInBandOrder().size());
        tree->setCurrentItem(childNamed(docItem(), u"saknas.htm"_s));
        fx.env.prompts->expect(u"Det dokument du vill öppna saknas på hårddisken"_s, Answer::No);
        linkPage()->Command23_Click();
        QCOMPARE(int(DocumentsInBandOrder().size()), before);
        QCOMPARE(state().DialogAnswer, int(Answer::No));
        QVERIFY(fx.env.prompts->shown.last().systemModal);
        fx.env.prompts->expect(u"Det dokument du vill öppna saknas på hårddisken"_s, Answer::Yes);
        fx.env.prompts->expectInput(u"Ange titel"_s, u"Saknas"_s);
        fx.env.prompts->answerAllWith(Answer::OK);
        linkPage()->Command23_Click();
        QCOMPARE(int(DocumentsInBandOrder().size()), before + 1);
        QCOMPARE(ActiveDocument()->Caption(), site + u"/saknas.htm"_s);
        QVERIFY(fx.docCaptions().contains(u"saknas.htm"_s));
        QCOMPARE(DocumentsInBandOrder().last().toolTip, site + u"/saknas.htm"_s);

        // Nothing selected: nothing happens.
        const qsizetype shown = fx.env.prompts->shown.size();
        tree->setCurrentItem(nullptr);
        linkPage()->Command23_Click();
        QCOMPARE(fx.env.prompts->shown.size(), shown);
    }

    // An address is read as the browser reads it: "%20" is the blank of the
    // folder's name, so the page there is found and opens, and a missing
    // one is made in that folder, not in one named "bilder%20och%20ljud".
    void percentEscapesLeadIntoTheFolder()
    {
        MainWindowWithEnv fx;
        const QString site = fx.env.root() + u"/webb"_s;
        write(site + u"/index.htm"_s, "<a href=\"bilder%20och%20ljud/h\xc3\xa4st10.htm\">h</a>\r\n"
                                      "<a href=\"bilder%20och%20ljud/f&ouml;l.htm\">f</a>\r\n");
        write(site + u"/bilder och ljud/häst10.htm"_s, "<a href=\"../index.htm\">hem</a>");
        QVERIFY(openWithTree(site + u"/index.htm"_s));
        // Shown as the page writes them, opened where the browser finds them.
        QCOMPARE(childTexts(docItem()),
                 (QStringList{u"bilder%20och%20ljud/häst10.htm"_s, u"bilder%20och%20ljud/föl.htm"_s}));
        QTreeWidget *tree = linkPage()->Tree;
        tree->setCurrentItem(childNamed(docItem(), u"bilder%20och%20ljud/häst10.htm"_s));
        linkPage()->Command23_Click();
        QVERIFY(fx.env.prompts->allUsed());
        QCOMPARE(ActiveDocument()->Caption(), site + u"/bilder och ljud/häst10.htm"_s);

        tree->setCurrentItem(childNamed(docItem(), u"bilder%20och%20ljud/föl.htm"_s));
        fx.env.prompts->expect(u"Det dokument du vill öppna saknas på hårddisken"_s, Answer::Yes);
        fx.env.prompts->expectInput(u"Ange titel"_s, u"Föl"_s);
        fx.env.prompts->answerAllWith(Answer::OK);
        linkPage()->Command23_Click();
        QCOMPARE(ActiveDocument()->Caption(), site + u"/bilder och ljud/föl.htm"_s);
        QVERIFY(!QFileInfo::exists(site + u"/bilder%20och%20ljud"_s));
    }

    // Out of view the tree is never built: neither an opened document nor an
    // activated window reads its links, with the panel closed or another
    // page shown. Brought into view, it is built for the active document.
    void treeIsBuiltOnlyInView()
    {
        MainWindowWithEnv fx;
        QString site;
        Form1 *index = openSite(fx, &site);
        QVERIFY(index);
        run(u"98"_s);
        const int builds = linkPage()->buildCount();

        QVERIFY(OpenDocument(site + u"/om.htm"_s));
        QVERIFY(sidePanel()->isHidden());
        Form1 *om = ActiveDocument();
        MainWindowFixture::activate(index);
        MainWindowFixture::activate(om);
        LoadTreeDocument(om->Caption());
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(!linkPage()->isBuilding());
        QCOMPARE(linkPage()->buildCount(), builds);
        QCOMPARE(linkPage()->shownDocument(), index->Caption());

        run(u"89"_s);
        QVERIFY(!linkPage()->isVisible());
        MainWindowFixture::activate(index);
        QCoreApplication::processEvents();
        QVERIFY(!linkPage()->isBuilding());
        QCOMPARE(linkPage()->buildCount(), builds);

        // The page again, as the panel shows it: the active document's tree.
        LoadDropbox(SidePanel::LinkStructure);
        QVERIFY(linkPage()->isVisible());
        QCOMPARE(linkPage()->shownDocument(), index->Caption());
        settle();
        QCOMPARE(linkPage()->buildCount(), builds + 1);
        QCOMPARE(childTexts(docItem()).mid(0, 2), (QStringList{u"om.htm"_s, u"bilder/galleri.htm"_s}));

        // In view, it follows the windows again.
        MainWindowFixture::activate(om);
        QCOMPARE(linkPage()->shownDocument(), om->Caption());
        settle();
        QCOMPARE(linkPage()->buildCount(), builds + 2);
        QCOMPARE(childTexts(docItem()), QStringList{u"index.htm"_s});
    }

    // The document's node comes with its window; its links once the window
    // has had its turn, from the text it holds then. A window brought
    // forward before they came takes their place.
    void linksComeAfterTheWindow()
    {
        MainWindowWithEnv fx;
        QString site;
        QVERIFY(openSite(fx, &site));
        QVERIFY(OpenDocument(site + u"/om.htm"_s));
        Form1 *om = ActiveDocument();
        QCOMPARE(linkPage()->shownDocument(), om->Caption());
        QVERIFY(linkPage()->isBuilding());
        QCOMPARE(docItem()->text(0), u"om.htm"_s);
        QCOMPARE(docItem()->childCount(), 0);
        settle();
        QCOMPARE(childTexts(docItem()), QStringList{u"index.htm"_s});

        QVERIFY(OpenDocument(site + u"/bilder/galleri.htm"_s));
        QVERIFY(linkPage()->isBuilding());
        MainWindowFixture::activate(om);
        MainWindowFixture::type(om, u"<a href=\"ny.htm\">ny</a>"_s);
        MainWindowFixture::activate(DocWindows()[1]);
        MainWindowFixture::activate(om);
        settle();
        QCOMPARE(linkPage()->shownDocument(), om->Caption());
        QCOMPARE(childTexts(docItem()), (QStringList{u"index.htm"_s, u"ny.htm"_s}));
        // Nothing of a build dropped on the way turns up later.
        QTest::qWait(50);
        QCOMPARE(linkPage()->shownDocument(), om->Caption());
        QCOMPARE(linkPage()->Tree->topLevelItem(0)->childCount(), 1);
    }

    void overtakenBuildIsNeverApplied_data()
    {
        QTest::addColumn<QString>("newer");   // what asks for a newer tree
        QTest::addColumn<QString>("tree");    // the tree shown in the end
        QTest::newRow("another window") << u"window"_s << u"om.htm: index.htm"_s;
        QTest::newRow("all links")
            << u"all links"_s
            << u"index.htm: om.htm, bilder/galleri.htm, saknas.htm, om.htm#slut, http://www.exempel.se/, #topp"_s;
        QTest::newRow("the text changed")
            << u"text"_s
            << u"index.htm: om.htm, bilder/galleri.htm, saknas.htm, om.htm#slut, #topp, ny.htm"_s;
    }

    // A tree read for what was wanted before, handed in after a newer
    // request was made, is never shown: the newer request's tree is.
    void overtakenBuildIsNeverApplied()
    {
        QFETCH(QString, newer);
        QFETCH(QString, tree);
        MainWindowWithEnv fx;
        QString site;
        Form1 *index = openSite(fx, &site);
        QVERIFY(index);
        QVERIFY(OpenDocument(site + u"/om.htm"_s));
        Form1 *om = ActiveDocument();
        settle();

        // Each tree read is held here until the test hands it in.
        QList<std::function<void()>> held;
        LinkStructurePage::readTreeArrived = [&held](std::function<void()> take) { held.append(std::move(take)); };
        const auto unhook = qScopeGuard([] { LinkStructurePage::readTreeArrived = nullptr; });

        MainWindowFixture::activate(index);
        QCOMPARE(linkPage()->shownDocument(), index->Caption());
        QTRY_COMPARE_WITH_TIMEOUT(held.size(), qsizetype(1), 30000);
        if (newer == u"window"_s) {
            MainWindowFixture::activate(om);
        } else if (newer == u"all links"_s) {
            linkPage()->Command28_Click();
        } else {
            MainWindowFixture::type(index, u"<a href=\"ny.htm\">ny</a>"_s);
            run(u"93"_s);
        }
        QVERIFY(linkPage()->isBuilding());
        // The older tree comes while the newer one is being read: dropped.
        held.takeFirst()();
        QCoreApplication::processEvents();
        QVERIFY(linkPage()->isBuilding());
        QCOMPARE(docItem()->childCount(), 0);

        QTRY_COMPARE_WITH_TIMEOUT(held.size(), qsizetype(1), 30000);
        held.takeFirst()();
        settle();
        QCOMPARE(docItem()->text(0) + u": "_s + childTexts(docItem()).join(u", "_s), tree);
    }

    // A link to a file of the writer's own disk is missing wherever the page
    // is served, as the link check says: listed always, and neither read nor
    // made into a page. One from the server's top is no file of the page's
    // folder: listed only among all links, as a web address.
    void linksOutsideTheSite()
    {
        MainWindowWithEnv fx;
        const QString site = fx.env.root() + u"/webb"_s;
        write(site + u"/index.htm"_s, "<a href=\"file:///C:/Mina%20dokument/sida.htm\">c</a>\r\n"
                                      "<a href=\"/om.htm\">o</a>\r\n<a href=\"om.htm\">o</a>\r\n");
        write(site + u"/om.htm"_s, "x");
        QVERIFY(openWithTree(site + u"/index.htm"_s));
        const QString disk = u"file:///C:/Mina%20dokument/sida.htm"_s;
        QCOMPARE(childTexts(docItem()), (QStringList{disk, u"om.htm"_s}));
        QTreeWidgetItem *item = childNamed(docItem(), disk);
        QCOMPARE(LinkStructurePage::imageOf(item), int(LinkTree::MissingImage));

        // Nothing to read (no question either), nothing to make.
        linkPage()->Tree_NodeClick(item);
        QCOMPARE(item->childCount(), 0);
        const qsizetype windows = DocWindows().size();
        linkPage()->Tree->setCurrentItem(item);
        fx.env.prompts->expect(u"Markerat dokument kan ej öppnas..."_s, Answer::OK, u"Ogiltigt dokument"_s);
        linkPage()->Command23_Click();
        QVERIFY(fx.env.prompts->allUsed());
        QCOMPARE(DocWindows().size(), windows);

        linkPage()->Command28_Click();
        settle();
        QCOMPARE(childTexts(docItem()), (QStringList{disk, u"/om.htm"_s, u"om.htm"_s}));
        QCOMPARE(LinkStructurePage::imageOf(childNamed(docItem(), u"/om.htm"_s)), int(LinkTree::WebImage));
    }

    void treeFollowsItsDocumentThroughASave_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::newRow("unlocked") << false;
        QTest::newRow("locked") << true;
    }

    // A new page saved for the first time keeps its tree under its name,
    // locked or not, with its links found from its folder now; closed, its
    // tree goes, also when the page is locked.
    void treeFollowsItsDocumentThroughASave()
    {
        QFETCH(bool, locked);
        MainWindowWithEnv fx;
        const QString site = makeSite(fx.env);
        Form1 *page = NewDocument();
        MainWindowFixture::type(page, u"<a href=\"om.htm\">om</a>"_s);
        LoadTreeDocument(page->Caption());
        settle();
        QCOMPARE(linkPage()->shownDocument(), page->Caption());
        QCOMPARE(LinkStructurePage::imageOf(childNamed(docItem(), u"om.htm"_s)), int(LinkTree::MissingImage));
        if (locked)
            linkPage()->Command24_Click();

        const QString target = site + u"/ny.htm"_s;
        QVERIFY(SaveDocument(target, -1));
        QCOMPARE(page->Caption(), target);
        QCOMPARE(linkPage()->shownDocument(), target);
        settle();
        QCOMPARE(docItem()->text(0), u"ny.htm"_s);
        QCOMPARE(LinkStructurePage::imageOf(childNamed(docItem(), u"om.htm"_s)), int(LinkTree::FoundImage));

        // The document node's button opens it no more once it is closed: the tree is gone.
        QVERIFY(OpenDocument(site + u"/om.htm"_s));
        settle();
        QCOMPARE(linkPage()->shownDocument(), locked ? target : site + u"/om.htm"_s);
        MainWindowFixture::activate(page);
        settle();
        QVERIFY(MainWindowFixture::closeDoc(page));
        settle();
        if (locked) {
            QCOMPARE(linkPage()->Tree->topLevelItem(0)->childCount(), 0);
            QVERIFY(linkPage()->shownDocument().isEmpty());
        } else {
            QCOMPARE(linkPage()->shownDocument(), site + u"/om.htm"_s);
        }
    }

    // Unlocked again, the tree is the active document's at once.
    void unlockingShowsTheActiveDocument()
    {
        MainWindowWithEnv fx;
        QString site;
        Form1 *index = openSite(fx, &site);
        QVERIFY(index);
        linkPage()->Command24_Click();
        QVERIFY(OpenDocument(site + u"/om.htm"_s));
        settle();
        QCOMPARE(linkPage()->shownDocument(), index->Caption());
        linkPage()->Command24_Click();
        QVERIFY(!linkPage()->isLocked());
        QCOMPARE(linkPage()->shownDocument(), site + u"/om.htm"_s);
        settle();
        QCOMPARE(childTexts(docItem()), QStringList{u"index.htm"_s});
        // Locked and unlocked over the document shown: its tree stays as it was walked.
        QTreeWidgetItem *back = childNamed(docItem(), u"index.htm"_s);
        linkPage()->Tree_NodeClick(back);
        QVERIFY(back->childCount() > 0);
        const int builds = linkPage()->buildCount();
        linkPage()->Command24_Click();
        linkPage()->Command24_Click();
        QCOMPARE(linkPage()->buildCount(), builds);
        QVERIFY(!linkPage()->isBuilding());
        QVERIFY(childNamed(docItem(), u"index.htm"_s)->childCount() > 0);
    }
};

QTEST_MAIN(TestSidePanel)
#include "tst_SidePanel.moc"
