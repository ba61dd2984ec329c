#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QCursor>
#include <QRegularExpression>
#include <QScreen>

#include "commands/BarCommands.h"
#include "core/base/AppState.h"
#include "core/base/Helpers.h"
#include "core/base/MainWindow.h"
#include "core/base/Preferences.h"
#include "core/pickers/FolderBrowser.h"
#include "dialogs/Framebox.h"
#include "dialogs/FramesetWriter.h"
#include "dialogs/MapBox.h"
#include "dialogs/MapWriter.h"
#include "dialogs/UrlBox.h"
#include "documents/DocWriter.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "documents/Openmenu.h"
#include "documents/RecentFiles.h"
#include "media/Fotolista.h"
#include "media/PictureCommands.h"
#include "media/MediaHooks.h"
#include "platform/RichEdit.h"
#include "support/BrowserReading.h"
#include "support/ChosenNames.h"
#include "support/DocumentCase.h"
#include "support/MainWindowFixture.h"
#include "support/MarkedText.h"
#include "support/TestPictures.h"
#include "core/base/PictureSize.h"

using FramesetWriter::Frameset;
Q_DECLARE_METATYPE(FramesetWriter::Frameset)

namespace {

const QString CrLf = QStringLiteral("\r\n");

QString lines(const QStringList &l)
{
    return l.join(CrLf) + CrLf;
}

QString joined(const DocPieces &pieces)
{
    QString s;
    for (const DocPiece &p : pieces)
        s += p.text;
    return s;
}

// A FRAME line as the writer makes it, with the default choices.
QString frame(const QString &src, int n, const QString &tail = QStringLiteral(" NORESIZE>"),
              const QString &margins = QString(), const QString &scrolling = QStringLiteral("AUTO"))
{
    return QStringLiteral("       <FRAME SRC=\"%1\" NAME=\"Ram%2\" MARGINWIDTH=\"%3\" MARGINHEIGHT=\"%3\" SCROLLING=\"%4\"")
               .arg(src)
               .arg(n)
               .arg(margins, scrolling)
           + tail;
}

const QString Hidden = QStringLiteral(" FRAMEBORDER=\"NO\" BORDER=\"0\" FRAMESPACING=\"0\"");

Frameset frames(int count, const QStringList &docs)
{
    Frameset f;
    f.frames = count;
    f.documents = docs;
    return f;
}

// A white picture file of the given size.
QString whitePicture(const QString &path, int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QDir().mkpath(QFileInfo(path).absolutePath());
    img.save(path, "PNG");
    return path;
}

} // namespace

class TstFramesAndMaps : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // The frameset page.
    void framesetWriter_data();
    void framesetWriter();
    void framesetValues_data();
    void framesetValues();
    void pageTextAndColours();

    // The frames dialog.
    void frameboxLists();
    void slidersMoveThePreview_data();
    void slidersMoveThePreview();
    void invisibleBorders();
    void pickedDocumentsAndTheirFolder();
    void pickedDocumentIsTheFramesAddress_data();
    void pickedDocumentIsTheFramesAddress();
    void pickedFramesLeadToThePickedPages();
    void closingRestoresTheWorkingFolder();
    void importantHint();
    void insertWritesAndSavesThePage();
    void insertNeverOverwritesAnotherDocument_data();
    void insertNeverOverwritesAnotherDocument();
    void failedSaveIsNotReportedAsDone();

    // The map writer.
    void mapPieces();
    void mapPictureFileNames_data();
    void mapPictureFileNames();
    void mapNames_data();
    void mapNames();
    void dragDirection_data();
    void dragDirection();
    void markTint_data();
    void markTint();
    void pointsStayOnThePicture_data();
    void pointsStayOnThePicture();

    // The map editor.
    void openingCaptions_data();
    void openingCaptions();
    void drawingTwoAreas();
    void editorComesBackToTheFront();
    void linkDialogStandsOverTheEditor();
    void cancelledLinkLeavesNoMark();
    void areaStaysMarkedWhileItsLinkIsAsked_data();
    void areaStaysMarkedWhileItsLinkIsAsked();
    void wrongDirectionIsRefused();
    void tableShowsAndHides();
    void deletingALine();
    void resetAndAnotherPicture();
    void saveWritesTheMap();
    void saveNameQuestion();
    void saveRefusedWithoutPicture();
    void saveIsOneUndoStep();
    void toolHookOpensTheEditor();
    void photoOnItsSideIsShownTurned_data();
    void photoOnItsSideIsShownTurned();
    void largePhotoOpensFirstThing();
    void bigPhotoScrollsAndKeepsItsCoordinates();
    void dragHeldPastTheEdgeKeepsScrolling();
    void dragPastTheCornerStaysOnThePicture_data();
    void dragPastTheCornerStaysOnThePicture();
    void scrolledPhotoIsPaintedWhereItIs();
    void menusHaveTheirLetters();
    void pictureTooBigIsToldSo_data();
    void pictureTooBigIsToldSo();

private:
    Framebox *openFramebox();
    MapBox *openMap(const QString &picture, bool fromAlbum = false);
    // Answers the link dialog with the address, or closes it when empty.
    void answerLinks(const QStringList &addresses);
    void drag(MapBox *m, QPoint from, QPoint to);

    MainWindowWithEnv *m_fx = nullptr;
    DocumentCase m_doc;
    FakePrompts *m_prompts = nullptr;
    Form1 *m_form = nullptr;
    QStringList m_answers;
};

void TstFramesAndMaps::initTestCase()
{
    registerFileCommands();   // a page saved into another folder carries its addresses
    registerFrameboxCommands();
    registerMapBoxCommands();
    registerPictureCommands();
    m_fx = new MainWindowWithEnv;
}

void TstFramesAndMaps::cleanupTestCase()
{
    delete m_fx;
}

void TstFramesAndMaps::init()
{
    m_prompts = m_doc.freshState();
    SetDocumentActivation(true);
    Framebox::FrameDocFolder.clear();
    m_form = m_doc.freshDocument();
    QVERIFY(m_form);
}

void TstFramesAndMaps::cleanup()
{
    m_fx->env.modal->driver = nullptr;
    m_fx->env.dialogs->openResults.clear();
    m_fx->env.dialogs->saveResults.clear();
    m_fx->env.dialogs->requests.clear();
    DecodeBudget::setTotalMegabytes(0);
    UrlBox::unload();
    Framebox::unload();
    MapBox::unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_doc.closeDocuments();
    QVERIFY2(m_prompts->allUsed(), qPrintable(m_prompts->pending().join(u'|')));
}

Framebox *TstFramesAndMaps::openFramebox()
{
    MarkedText::run(QStringLiteral("Fönster/Ram"));
    Framebox *b = Framebox::existing();
    return b;
}

// ---------------------------------------------------------------------------
// The frameset page

void TstFramesAndMaps::framesetWriter_data()
{
    QTest::addColumn<Frameset>("frameset");
    QTest::addColumn<QString>("expected");

    // Each document as it is spelt on disk: a case-sensitive server finds nothing else.
    QTest::newRow("2 frames, defaults") << frames(2, {"A.htm", "b.htm"})
                                        << lines({"<FRAMESET COLS=\"20%,*\">", frame("A.htm", 1), frame("b.htm", 2),
                                                  "</FRAMESET>", ""});
    QTest::newRow("3 frames") << frames(3, {"a.htm", "b.htm", "c.htm"})
                              << lines({"<FRAMESET COLS=\"20%,*\">", "<FRAMESET ROWS=\"20%,*\">", frame("a.htm", 1),
                                        frame("b.htm", 2), "</FRAMESET>", "", "<FRAMESET ROWS=\"100%\" >",
                                        frame("c.htm", 3), "</FRAMESET>", "</FRAMESET>", ""});
    Frameset four = frames(4, {"a.htm", "b.htm", "c.htm", "d.htm"});
    four.width = QStringLiteral("30%");
    four.height1 = QStringLiteral("40%");
    four.height3 = QStringLiteral("70%");
    QTest::newRow("4 frames, 30/40/70")
        << four
        << lines({"<FRAMESET COLS=\"30%,*\">", "   <FRAMESET ROWS=\"40%,*\">", frame("a.htm", 1), frame("b.htm", 2),
                  "   </FRAMESET>", "", "<FRAMESET ROWS=\"70%,*\">", frame("c.htm", 3), frame("d.htm", 4),
                  "   </FRAMESET>", "</FRAMESET>", ""});

    // Invisible borders: every set and frame, the 100% set before its " >",
    // and scrolling forced to AUTO.
    Frameset hidden = frames(3, {"a.htm", "b.htm", "c.htm"});
    hidden.invisibleBorders = true;
    hidden.scrolling = QStringLiteral("Nej");
    QTest::newRow("3 frames, invisible borders")
        << hidden
        << lines({"<FRAMESET COLS=\"20%,*\"" + Hidden + ">", "<FRAMESET ROWS=\"20%,*\"" + Hidden + ">",
                  frame("a.htm", 1, " NORESIZE" + Hidden + ">"), frame("b.htm", 2, " NORESIZE" + Hidden + ">"),
                  "</FRAMESET>", "", "<FRAMESET ROWS=\"100%\"" + Hidden + " >",
                  frame("c.htm", 3, " NORESIZE" + Hidden + ">"), "</FRAMESET>", "</FRAMESET>", ""});

    Frameset resizable = frames(2, {"a.htm", "b.htm"});
    resizable.resizable = QStringLiteral("Ja");
    resizable.marginWidth = QStringLiteral("5");
    resizable.marginHeight = QStringLiteral("5");
    resizable.scrolling = QStringLiteral("Ja");
    QTest::newRow("resizable, margins 5, scrolling Ja")
        << resizable
        << lines({"<FRAMESET COLS=\"20%,*\">", frame("a.htm", 1, " >", "5", "YES"), frame("b.htm", 2, " >", "5", "YES"),
                  "</FRAMESET>", ""});

    Frameset hiddenResizable = frames(2, {"a.htm", "b.htm"});
    hiddenResizable.resizable = QStringLiteral("Ja");
    hiddenResizable.invisibleBorders = true;
    QTest::newRow("resizable with invisible borders")
        << hiddenResizable
        << lines({"<FRAMESET COLS=\"20%,*\"" + Hidden + ">", frame("a.htm", 1, " " + Hidden + ">"),
                  frame("b.htm", 2, " " + Hidden + ">"), "</FRAMESET>", ""});

    // A blank and a ">" stand whole between the double quotes; a double
    // quote of the value's own is written so that it does not end them.
    Frameset typed = frames(2, {"mina sidor/a b.htm", "\"x\">.htm"});
    typed.width = QStringLiteral("2\"0%");
    typed.marginWidth = QStringLiteral("5 \"");
    typed.marginHeight = QStringLiteral("5 \"");
    QTest::newRow("values with a blank, a quote and >")
        << typed
        << lines({"<FRAMESET COLS=\"2&quot;0%,*\">", frame("mina sidor/a b.htm", 1, " NORESIZE>", "5 &quot;"),
                  frame("&quot;x&quot;>.htm", 2, " NORESIZE>", "5 &quot;"), "</FRAMESET>", ""});

    // A frame never picked keeps the box's first text.
    QTest::newRow("unpicked frame") << frames(2, {"Tryck på knappen till vänster...", "b.htm"})
                                    << lines({"<FRAMESET COLS=\"20%,*\">",
                                              frame("Tryck på knappen till vänster...", 1), frame("b.htm", 2),
                                              "</FRAMESET>", ""});
}

void TstFramesAndMaps::framesetWriter()
{
    QFETCH(Frameset, frameset);
    QFETCH(QString, expected);
    const DocPieces pieces = FramesetWriter::framesetPieces(frameset);
    QCOMPARE(joined(pieces), expected);
    QCOMPARE(piecesMask(pieces), QString(piecesText(pieces).size(), u'T'));
    const QString text = joined(pieces);
    QCOMPARE(text.count(QStringLiteral("<FRAMESET")), text.count(QStringLiteral("</FRAMESET>")));
}

void TstFramesAndMaps::framesetValues_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("invisible");
    QTest::addColumn<QString>("scrolling");
    QTest::newRow("AUTO") << "AUTO" << false << "AUTO";
    QTest::newRow("Ja") << "Ja" << false << "YES";
    QTest::newRow("Nej") << "Nej" << false << "NO";
    QTest::newRow("typed text") << "kanske" << false << "";
    QTest::newRow("lower-case ja") << "ja" << false << "";
    QTest::newRow("Nej, invisible borders") << "Nej" << true << "AUTO";
    QTest::newRow("typed, invisible borders") << "kanske" << true << "AUTO";
}

void TstFramesAndMaps::framesetValues()
{
    QFETCH(QString, list);
    QFETCH(bool, invisible);
    QFETCH(QString, scrolling);
    QCOMPARE(FramesetWriter::scrollingValue(list, invisible), scrolling);
    QCOMPARE(FramesetWriter::marginValue(QStringLiteral("0")), QString());
    QCOMPARE(FramesetWriter::marginValue(QStringLiteral("12")), QStringLiteral("12"));
    QCOMPARE(FramesetWriter::resizeText(QStringLiteral("Ja")), QString());
    QCOMPARE(FramesetWriter::resizeText(QStringLiteral("Nej")), QStringLiteral("NORESIZE"));
}

// The head in tag colour around a text-coloured title; the no-frames part,
// "</HTML>" with it, in the comment colour.
void TstFramesAndMaps::pageTextAndColours()
{
    const DocPieces pieces = FramesetWriter::pagePieces(QStringLiteral("Min sida"), frames(2, {"a.htm", "b.htm"}));
    const QString text = piecesText(pieces);
    const QString mask = piecesMask(pieces);
    QVERIFY(text.startsWith(QStringLiteral("<HTML>\n<HEAD>\n<TITLE>Min sida</TITLE>\n</HEAD>\n\n<FRAMESET COLS=")));
    const auto span = [&](const QString &what) { return mask.mid(text.indexOf(what), what.size()); };
    QCOMPARE(span(QStringLiteral("<TITLE>")), QStringLiteral("TTTTTTT"));
    QCOMPARE(span(QStringLiteral("Min sida")), QString(8, u'.'));
    QCOMPARE(span(QStringLiteral("</TITLE>")), QString(8, u'T'));
    const qsizetype noframes = text.indexOf(QStringLiteral("<!-- Om användaren"));
    QVERIFY(noframes > 0);
    QCOMPARE(mask.mid(noframes), QString(text.size() - noframes, u'R'));
    const QString tail = joined(FramesetWriter::noFramesPieces());
    QCOMPARE(tail.count(CrLf), 9);
    QVERIFY(tail.endsWith(QStringLiteral("</NOFRAMES>\r\n</HTML>\r\n")));
    QVERIFY(tail.contains(QStringLiteral("requires \r\n<A HREF=\"") + FramesetWriter::BrowserMakerAddress
                          + QStringLiteral("\">Netscape Navigator 2.0</A> or more to be viewed! </FONT></P>")));
    QVERIFY(tail.contains(QStringLiteral("<STRONG>Tyvärr:</STRONG> Denna hemsida kräver \r\n<A HREF=")));
}

// ---------------------------------------------------------------------------
// The frames dialog

void TstFramesAndMaps::frameboxLists()
{
    Framebox *b = openFramebox();
    QVERIFY(b && b->isVisible() && !b->isModal());
    // The page gets its own new, empty window.
    QVERIFY(b->pageDocument() && b->pageDocument() != m_form);
    QVERIFY(b->pageDocument()->Text1->text().isEmpty());
    QCOMPARE(b->SSTab1->currentIndex(), 0);
    QCOMPARE(b->SSTab1->tabText(2), QStringLiteral("Fönster med 4 st ramar "));
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(b->Combo1[i]->count(), 101);
        QCOMPARE(b->Combo2[i]->itemText(100), QStringLiteral("100"));
        QCOMPARE(b->Combo1[i]->currentText(), QStringLiteral("0"));
        QCOMPARE(b->Combo3[i]->currentText(), QStringLiteral("AUTO"));
        QCOMPARE(b->Combo3[i]->count(), 3);
        QCOMPARE(b->Combo5[i]->currentText(), QStringLiteral("Nej"));
        QCOMPARE(b->Combo5[i]->itemText(1), QStringLiteral("Ja"));
        QCOMPARE(b->ProcDel[i]->text(), QStringLiteral("20%"));
        QCOMPARE(b->Text1[i]->text(), QStringLiteral("Tryck på knappen till vänster..."));
        QVERIFY(!b->InvisibleFram[i]->isChecked());
    }
    QCOMPARE(b->ProcDel3->text(), QStringLiteral("80%"));
    QCOMPARE(b->PickDoc3[2]->text(), QStringLiteral("Infoga dokument i ram 4"));
    // The defaults make the plain page.
    const Frameset f = b->frameset();
    QCOMPARE(f.frames, 2);
    QCOMPARE(joined(FramesetWriter::framesetPieces(f)),
             lines({"<FRAMESET COLS=\"20%,*\">", frame("Tryck på knappen till vänster...", 1),
                    frame("Tryck på knappen till vänster...", 2), "</FRAMESET>", ""}));
}

void TstFramesAndMaps::slidersMoveThePreview_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("slider");   // 0 width, 1 frame-1 height, 2 frame-3 height
    QTest::addColumn<int>("value");
    QTest::newRow("2 frames, width 35") << 0 << 0 << 35;
    QTest::newRow("2 frames, width 0") << 0 << 0 << 0;
    QTest::newRow("2 frames, width 100") << 0 << 0 << 100;
    QTest::newRow("3 frames, width 50") << 1 << 0 << 50;
    QTest::newRow("3 frames, height 40") << 1 << 1 << 40;
    QTest::newRow("4 frames, width 30") << 2 << 0 << 30;
    QTest::newRow("4 frames, height 40") << 2 << 1 << 40;
    QTest::newRow("4 frames, height 3 at 70") << 2 << 2 << 70;
}

void TstFramesAndMaps::slidersMoveThePreview()
{
    QFETCH(int, tab);
    QFETCH(int, slider);
    QFETCH(int, value);
    Framebox *b = openFramebox();
    QVERIFY(b);
    b->SSTab1->setCurrentIndex(tab);
    const auto fbar = b->FBar;
    const auto line2 = b->Line2;
    const auto line3 = b->Line3;
    if (slider == 0) {
        b->HScroll1[tab]->setValue(value);
        QCOMPARE(b->ProcDel[tab]->text(), QString::number(value) + u'%');
        QCOMPARE(b->FBar[tab].X1, value * 30);
        QCOMPARE(b->FBar[tab].X2, value * 30);
        // The bars of the other tabs stay.
        for (int t = 0; t < 3; ++t)
            if (t != tab)
                QCOMPARE(b->FBar[t].X1, fbar[t].X1);
        // The dividers of the right column follow the bar on its own tab only.
        QCOMPARE(b->Line2[0].X2, tab == 1 ? value * 30 : line2[0].X2);
        QCOMPARE(b->Line2[1].X2, tab == 2 ? value * 30 : line2[1].X2);
        QCOMPARE(b->Line3.X1, tab == 2 ? value * 30 : line3.X1);
        QCOMPARE(b->Line3.X2, 3000);
        QCOMPARE(b->frameset().width, QString::number(value) + u'%');
    } else if (slider == 1) {
        b->VScroll1[tab - 1]->setValue(value);
        QCOMPARE(b->ProcDel2[tab - 1]->text(), QString::number(value) + u'%');
        QCOMPARE(b->Line2[tab - 1].Y1, value * 20);
        QCOMPARE(b->Line2[tab - 1].Y2, value * 20);
        QCOMPARE(b->frameset().height1, QString::number(value) + u'%');
    } else {
        b->VScroll2->setValue(value);
        QCOMPARE(b->ProcDel3->text(), QString::number(value) + u'%');
        QCOMPARE(b->Line3.Y1, value * 20);
        QCOMPARE(b->frameset().height3, QString::number(value) + u'%');
    }
}

void TstFramesAndMaps::invisibleBorders()
{
    Framebox *b = openFramebox();
    QVERIFY(b);
    b->SSTab1->setCurrentIndex(2);
    QCheckBox *box = b->InvisibleFram[0];   // the 4-frame tab's
    box->click();
    QVERIFY(!b->Combo3[2]->isEnabled());
    QVERIFY(!b->Combo5[2]->isEnabled());
    QVERIFY(b->Combo3[0]->isEnabled());
    for (int c : {b->FBar[2].BorderColor, b->Line2[1].BorderColor, b->Line3.BorderColor})
        QCOMPARE(c, 0xC0C0C0);
    QCOMPARE(b->FBar[0].BorderColor, 0);
    QVERIFY(b->frameset().invisibleBorders);
    box->click();
    QVERIFY(b->Combo3[2]->isEnabled());
    QVERIFY(b->Combo5[2]->isEnabled());
    for (int c : {b->FBar[2].BorderColor, b->Line2[1].BorderColor, b->Line3.BorderColor})
        QCOMPARE(c, 0);
    QVERIFY(!b->frameset().invisibleBorders);
}

// The picks fill their boxes; the folder of the last one is where the next
// picker starts, also in the dialog opened again.
void TstFramesAndMaps::pickedDocumentsAndTheirFolder()
{
    TestEnv &env = m_fx->env;
    const QString one = env.file(QStringLiteral("ett"));
    const QString two = env.file(QStringLiteral("två"));
    env.writeFile(QStringLiteral("ett/Meny.htm"), "<html>");
    env.writeFile(QStringLiteral("två/sida.htm"), "<html>");
    QStringList startFolders;
    QStringList titles;
    QList<QPair<QString, QString>> picks{{one, QStringLiteral("Meny.htm")}, {two, QStringLiteral("sida.htm")},
                                         {QString(), QString()}};
    env.modal->driver = [&](QDialog *d) {
        auto *o = qobject_cast<Openmenu *>(d);
        QVERIFY(o);
        startFolders << o->Dir1->folder();
        titles << o->windowTitle();
        const auto pick = picks.takeFirst();
        state().ChosenPath = pick.second;
        state().ChosenFile = pick.first.isEmpty() ? QString() : pick.first + u'/' + pick.second;
    };
    Framebox *b = openFramebox();
    QVERIFY(b);
    // Each box holds the way from the new page's folder to the picked document.
    const QString pageFolder = QDir(b->pageDocument()->workDir()).absolutePath() + u'/';
    b->PickDoc[0]->click();
    QCOMPARE(BrowserReading::resolvedFile(b->Text1[0]->text(), pageFolder), one + QStringLiteral("/Meny.htm"));
    QCOMPARE(Framebox::FrameDocFolder, one + u'/');
    b->SSTab1->setCurrentIndex(2);
    b->PickDoc3[2]->click();
    QCOMPARE(BrowserReading::resolvedFile(b->Text3[2]->text(), pageFolder), two + QStringLiteral("/sida.htm"));
    QCOMPARE(Framebox::FrameDocFolder, two + u'/');
    QPointer<Framebox> alive(b);
    b->Command3D2_Click();
    QVERIFY(!Framebox::isLoaded());
    QVERIFY(alive);   // deleted once its button has finished
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!alive);

    // A cancelled pick changes nothing; the picker starts in the last folder.
    b = openFramebox();
    QVERIFY(b);
    b->PickDoc2[0]->click();
    QCOMPARE(b->Text2[0]->text(), QStringLiteral("Tryck på knappen till vänster..."));
    QCOMPARE(Framebox::FrameDocFolder, two + u'/');
    QCOMPARE(titles, QStringList(3, QStringLiteral("Infoga Html-dokument")));
    QCOMPARE(startFolders.at(1), one);
    QCOMPARE(startFolders.at(2), two);
}

// A document picked for a frame whose name holds "#", "?", "%", a blank or
// national letters: the frame loads that very file. A name typed into the
// box stands as typed.
void TstFramesAndMaps::pickedDocumentIsTheFramesAddress_data()
{
    ChosenNames::addRows(ChosenNames::pages);
}

void TstFramesAndMaps::pickedDocumentIsTheFramesAddress()
{
    QFETCH(QString, name);
    TestEnv &env = m_fx->env;
    const QString file = env.writeFile(QStringLiteral("ramar/") + name, "<html>");
    env.modal->driver = [&](QDialog *) {
        state().ChosenPath = name;
        state().ChosenFile = file;
    };
    Framebox *b = openFramebox();
    QVERIFY(b);
    const QString pageFolder = QDir(b->pageDocument()->workDir()).absolutePath() + u'/';
    b->PickDoc[0]->click();
    const QString typed = QStringLiteral("http://example.org/a b.htm?x=1&y=\"2\"");
    b->Text2[0]->setText(typed);
    const QList<BrowserReading::StartTag> frames =
        BrowserReading::readStartTags(piecesText(FramesetWriter::framesetPieces(b->frameset())));
    QCOMPARE(frames.size(), 3);
    QCOMPARE(frames.at(1).name, QStringLiteral("frame"));
    QCOMPARE(BrowserReading::resolvedFile(frames.at(1).value(QStringLiteral("src")), pageFolder), file);
    QCOMPARE(frames.at(2).value(QStringLiteral("src")), typed);
}

// The pages picked for the frames lead there from the new page's folder,
// also where that folder holds another page of the same name; saved beside
// them, the page names them bare. Nothing is copied or asked.
void TstFramesAndMaps::pickedFramesLeadToThePickedPages()
{
    TestEnv &env = m_fx->env;
    const QString keptStandard = Prefs::StandKat.get();
    const auto restore = qScopeGuard([&] { Prefs::StandKat.set(keptStandard); });
    const QString standard = env.file(QStringLiteral("egen/Webbsidor"));
    QVERIFY(QDir().mkpath(standard));
    Prefs::StandKat.set(standard);
    Prefs::AutoCopyYes.set(QStringLiteral("1"));
    env.writeFile(QStringLiteral("egen/Webbsidor/meny.htm"), "<html>en annan meny</html>");
    const QString site = env.file(QStringLiteral("webbplats")) + u'/';
    const QByteArray menu = "<html>sajtens meny</html>";
    const QByteArray main = "<html>huvudsida</html>";
    env.writeFile(QStringLiteral("webbplats/meny.htm"), menu);
    env.writeFile(QStringLiteral("webbplats/main.htm"), main);
    QStringList picks{QStringLiteral("meny.htm"), QStringLiteral("main.htm")};
    env.modal->driver = [&](QDialog *) {
        state().ChosenPath = picks.takeFirst();
        state().ChosenFile = site + state().ChosenPath;
    };
    const auto loaded = [](const QString &html, const QString &folder) {
        QList<QByteArray> out;
        for (const BrowserReading::StartTag &t : BrowserReading::readStartTags(html)) {
            if (t.name != QLatin1String("frame"))
                continue;
            QFile f(BrowserReading::resolvedFile(t.value(QStringLiteral("src")), folder));
            out << (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
        }
        return out;
    };

    Framebox *b = openFramebox();
    QVERIFY(b);
    QPointer<Form1> page = b->pageDocument();
    b->PickDoc[0]->click();
    b->PickDoc2[0]->click();
    QVERIFY(picks.isEmpty());
    QCOMPARE(loaded(piecesText(FramesetWriter::framesetPieces(b->frameset())), standard + u'/'),
             (QList<QByteArray>{menu, main}));

    const QString path = site + QStringLiteral("index.htm");
    m_prompts->expectInput(QStringLiteral("Ange titel"), QStringLiteral("Ramar"));
    m_prompts->expect(QStringLiteral("filnamnet 'index.htm'"), Answer::OK);
    m_prompts->expect(QStringLiteral("Skapa eller redigera"), Answer::OK);
    env.dialogs->saveResults << path;
    b->Command3D4_Click();
    QVERIFY(m_prompts->allUsed());
    QCOMPARE(m_prompts->shown.size(), 2);
    QVERIFY(page);
    QCOMPARE(page->Caption(), path);
    QStringList sources;
    for (const BrowserReading::StartTag &t : BrowserReading::readStartTags(page->Text1->text()))
        if (t.name == QLatin1String("frame"))
            sources << t.value(QStringLiteral("src"));
    QCOMPARE(sources, (QStringList{QStringLiteral("meny.htm"), QStringLiteral("main.htm")}));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(loaded(QString::fromUtf8(saved.readAll()), site), (QList<QByteArray>{menu, main}));
    QCOMPARE(QDir(site).entryList(QDir::Files),
             (QStringList{QStringLiteral("index.htm"), QStringLiteral("main.htm"), QStringLiteral("meny.htm")}));
}

void TstFramesAndMaps::closingRestoresTheWorkingFolder()
{
    Framebox *b = openFramebox();
    QVERIFY(b);
    const QString atOpening = state().WorkDir;
    state().WorkDir = QStringLiteral("/någon/annan/");
    b->close();
    QVERIFY(!Framebox::isLoaded());
    QCOMPARE(state().WorkDir, atOpening);
}

void TstFramesAndMaps::importantHint()
{
    Framebox *b = openFramebox();
    QVERIFY(b);
    m_prompts->expect(QStringLiteral("Ram1 till dokumentet i Ram2"), Answer::OK, QStringLiteral("Viktigt ang länkar"));
    b->Command3D1->click();
    QCOMPARE(m_prompts->shown.last().text.section(u'\n', 2),
             QStringLiteral("<A HREF=\"index2.htm\" TARGET=\"Ram2\">"));
    QVERIFY(!m_prompts->shown.last().text.contains(u'\r'));
}

void TstFramesAndMaps::insertWritesAndSavesThePage()
{
    TestEnv &env = m_fx->env;
    const QString site = env.file(QStringLiteral("webb"));
    QDir().mkpath(site);
    Framebox::FrameDocFolder = site + u'/';
    m_form->Text1->setSelText(QStringLiteral("annat dokument"));
    state().OwnerName = QStringLiteral("Eva");

    Framebox *b = openFramebox();
    QVERIFY(b);
    QPointer<Form1> page = b->pageDocument();
    b->SSTab1->setCurrentIndex(1);
    b->Text1[1]->setText(QStringLiteral("Meny.HTM"));
    b->Text2[1]->setText(QStringLiteral("fot.htm"));
    b->Text3[0]->setText(QStringLiteral("main.htm"));
    const Frameset expected = b->frameset();

    const QString path = site + QStringLiteral("/index.htm");
    m_prompts->expectInput(QStringLiteral("Ange titel på din hemsida"), QStringLiteral("Evas sida"));
    m_prompts->expect(QStringLiteral("filnamnet 'index.htm'"), Answer::OK, QStringLiteral("Spara som Index-sida"));
    m_prompts->expect(QStringLiteral("Skapa eller redigera"), Answer::OK, QStringLiteral("Index-sidan med dina ramar är klar"));
    env.dialogs->saveResults << path;
    QPointer<Framebox> alive(b);
    b->Command3D4_Click();
    QVERIFY(!Framebox::isLoaded());
    QVERIFY(alive);
    QCOMPARE(m_prompts->inputTitles.last(), QStringLiteral("TITEL PÅ HEMSIDA"));
    QCOMPARE(m_prompts->inputDefaults.last(), QStringLiteral("Eva´s hemsida"));
    const FileDialogRequest &r = env.dialogs->requests.last();
    QCOMPARE(r.title, QStringLiteral("Spara Index-sida"));
    QCOMPARE(r.fileName, QStringLiteral("index.htm"));
    QCOMPARE(r.startDir, site + u'/');

    QVERIFY(page);
    const QString text = page->Text1->text();
    QVERIFY(text.startsWith(QStringLiteral("<!DOCTYPE")));
    QVERIFY(text.contains(piecesText(FramesetWriter::pagePieces(QStringLiteral("Evas sida"), expected))));
    // The document as it was picked, letter case kept.
    QVERIFY(text.contains(QStringLiteral("<FRAME SRC=\"Meny.HTM\" NAME=\"Ram1\"")));
    QCOMPARE(m_form->Text1->text(), QStringLiteral("annat dokument"));
    // Saved, remembered, and the working folder is the page's.
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(saved.readAll().contains("<FRAMESET ROWS=\"100%\" >"));
    QCOMPARE(page->Caption(), path);
    QVERIFY(IsInRecentFiles(path));
    QCOMPARE(state().WorkDir, site + u'/');
}

void TstFramesAndMaps::insertNeverOverwritesAnotherDocument_data()
{
    QTest::addColumn<QString>("pageWindow");
    QTest::newRow("empty") << "empty";
    QTest::newRow("typed into") << "typed";
    QTest::newRow("closed") << "closed";
}

// The page goes into its own empty window; once that holds text or is gone,
// into a new one. The save dialog cancelled leaves it unsaved.
void TstFramesAndMaps::insertNeverOverwritesAnotherDocument()
{
    QFETCH(QString, pageWindow);
    Framebox *b = openFramebox();
    QVERIFY(b);
    QPointer<Form1> page = b->pageDocument();
    if (pageWindow == QLatin1String("typed"))
        page->Text1->setSelText(QStringLiteral("mitt eget"));
    if (pageWindow == QLatin1String("closed"))
        QVERIFY(MainWindowFixture::closeDoc(page));
    MainWindowFixture::activate(m_form);
    m_form->Text1->setSelText(QStringLiteral("aktivt"));
    const QList<Form1 *> before = DocWindows();

    m_prompts->expectInput(QStringLiteral("Ange titel"), QString());
    m_prompts->expect(QStringLiteral("filnamnet 'index.htm'"), Answer::OK);
    m_fx->env.dialogs->saveResults << std::nullopt;
    b->Command3D4->click();

    QCOMPARE(m_form->Text1->text(), QStringLiteral("aktivt"));
    Form1 *written = nullptr;
    for (Form1 *f : DocWindows())
        if (f && f->Text1->text().contains(QStringLiteral("<FRAMESET")))
            written = f;
    QVERIFY(written);
    QVERIFY(written->isNeverSaved());
    if (pageWindow == QLatin1String("empty")) {
        QCOMPARE(written, page.data());
    } else {
        QVERIFY(written != page.data());
        if (page)
            QCOMPARE(page->Text1->text(), QStringLiteral("mitt eget"));
    }
    QVERIFY(written->Text1->text().contains(QStringLiteral("<TITLE></TITLE>")));
    QCOMPARE(m_prompts->shown.size(), 1);
    // Saved later, it proposes the name the frames expect of it, not its empty title.
    MainWindowFixture::activate(written);
    m_fx->env.dialogs->saveResults << std::nullopt;
    QString name;
    QVERIFY(GetSaveAsName(name).isEmpty());
    QCOMPARE(m_fx->env.dialogs->requests.last().fileName, QStringLiteral("index.htm"));
}

// Declining to replace an existing index page: not remembered, working
// folder as it was, no "klar".
void TstFramesAndMaps::failedSaveIsNotReportedAsDone()
{
    TestEnv &env = m_fx->env;
    const QString path = env.writeFile(QStringLiteral("annan/index.htm"), "gammal");
    Framebox *b = openFramebox();
    QVERIFY(b);
    m_prompts->expectInput(QStringLiteral("Ange titel"), QStringLiteral("T"));
    m_prompts->expect(QStringLiteral("filnamnet 'index.htm'"), Answer::OK);
    m_prompts->expect(QStringLiteral("finns redan"), Answer::No);
    env.dialogs->saveResults << path;
    b->Command3D4->click();
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("gammal"));
    QVERIFY(!IsInRecentFiles(path));
    QVERIFY(state().WorkDir != folderPart(path));
    for (const MessageRequest &m : m_prompts->shown)
        QVERIFY(!m.title.contains(QStringLiteral("klar")));
}

// ---------------------------------------------------------------------------
// The map writer

void TstFramesAndMaps::mapPieces()
{
    const QStringList areas{LinkHtml::areaLine(QStringLiteral("12,30,140,95"), QStringLiteral("sida.htm"), QString()),
                            LinkHtml::areaLine(QStringLiteral("150,10,200,60"), QStringLiteral("kontakt.htm"), QString())};
    const DocPieces pieces = MapWriter::mapPieces(QStringLiteral("Karta.GIF"), QStringLiteral("meny"), areas);
    QCOMPARE(joined(pieces),
             lines({"", "<!-----IMAGEMAP----->", "<IMG SRC=\"Karta.GIF\" BORDER=\"0\" USEMAP=\"#meny\">",
                    "<MAP NAME=\"meny\">",
                    "<AREA SHAPE=\"RECT\" COORDS=\"12,30,140,95\" HREF=\"sida.htm\" TARGET=\"_top\">",
                    "<AREA SHAPE=\"RECT\" COORDS=\"150,10,200,60\" HREF=\"kontakt.htm\" TARGET=\"_top\">", "</MAP>",
                    ""}));
    const QString text = piecesText(pieces);
    const QString mask = piecesMask(pieces);
    const auto span = [&](const QString &what) { return mask.mid(text.indexOf(what), what.size()); };
    QCOMPARE(span(QStringLiteral("<!-----IMAGEMAP----->")), QString(21, u'R'));
    QCOMPARE(span(QStringLiteral("<MAP NAME=\"meny\">")), QString(17, u'I'));
    QCOMPARE(span(areas.at(1)), QString(areas.at(1).size(), u'L'));
    QCOMPARE(span(QStringLiteral("</MAP>")), QString(6, u'T'));
    QVERIFY(mask.startsWith(u'.') && mask.endsWith(u'.'));

    // A blank and ">" stand whole between the double quotes, a double quote
    // is written so that it does not end them.
    QCOMPARE(joined(MapWriter::mapPieces(QStringLiteral("mina bilder/\"a\">.gif"), QStringLiteral("m \"1\""), {})),
             lines({"", "<!-----IMAGEMAP----->",
                    "<IMG SRC=\"mina bilder/&quot;a&quot;>.gif\" BORDER=\"0\" USEMAP=\"#m &quot;1&quot;\">",
                    "<MAP NAME=\"m &quot;1&quot;\">", "</MAP>", ""}));

    // No areas: the MAP element stands empty.
    QCOMPARE(joined(MapWriter::mapPieces(QStringLiteral("a.png"), QStringLiteral("Tom"), {})).count(QStringLiteral("AREA")),
             0);
}

// The picture's name is a file's: a browser must load that file.
void TstFramesAndMaps::mapPictureFileNames_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"Bild #1.gif", "sol?.gif", "a%41.gif", "min bild.gif", "räksmörgås.gif"})
        QTest::newRow(name) << QString::fromUtf8(name);
}

void TstFramesAndMaps::mapPictureFileNames()
{
    QFETCH(QString, name);
    const QList<BrowserReading::StartTag> tags =
        BrowserReading::readStartTags(piecesText(MapWriter::mapPieces(name, QStringLiteral("meny"), {})));
    QCOMPARE(tags.size(), 2);
    QCOMPARE(tags.first().name, QStringLiteral("img"));
    QCOMPARE(BrowserReading::resolvedFile(tags.first().value(QStringLiteral("src"))), QStringLiteral("/site/") + name);
    QCOMPARE(tags.first().value(QStringLiteral("usemap")), QStringLiteral("#meny"));
}

void TstFramesAndMaps::mapNames_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("used");
    QTest::newRow("same name") << "<IMG SRC=\"a.gif\" USEMAP=\"#meny\">" << "meny" << true;
    QTest::newRow("other case") << "<IMG SRC=\"a.gif\" USEMAP=\"#Meny\">" << "meny" << false;
    QTest::newRow("longer name") << "<IMG USEMAP=\"#menyer\">" << "meny" << false;
    QTest::newRow("without blank before") << "<IMG\tUSEMAP=\"#meny\">" << "meny" << false;
    QTest::newRow("only a MAP") << "<MAP NAME=\"meny\">" << "meny" << false;
    // Found as the writer writes it.
    QTest::newRow("quote in the name") << "<IMG USEMAP=\"#a&quot;b\">" << "a\"b" << true;
    QTest::newRow("quote in the name, bare") << "<IMG USEMAP=\"#a\"b\">" << "a\"b" << false;
}

void TstFramesAndMaps::mapNames()
{
    QFETCH(QString, document);
    QFETCH(QString, name);
    QFETCH(bool, used);
    QCOMPARE(MapWriter::mapNameUsed(document, name), used);
}

void TstFramesAndMaps::dragDirection_data()
{
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QPoint>("end");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("coords");
    QTest::newRow("right and down") << QPoint(12, 30) << QPoint(140, 95) << true << "12,30,140,95";
    QTest::newRow("a click") << QPoint(40, 20) << QPoint(40, 20) << true << "40,20,40,20";
    QTest::newRow("only down") << QPoint(40, 20) << QPoint(40, 60) << true << "40,20,40,60";
    QTest::newRow("up and left") << QPoint(140, 95) << QPoint(12, 30) << false << "";
    QTest::newRow("only left") << QPoint(40, 20) << QPoint(39, 60) << false << "";
    QTest::newRow("only up") << QPoint(40, 20) << QPoint(80, 19) << false << "";
}

void TstFramesAndMaps::dragDirection()
{
    QFETCH(QPoint, start);
    QFETCH(QPoint, end);
    QFETCH(bool, accepted);
    QFETCH(QString, coords);
    QCOMPARE(MapWriter::isDrawnRightwardsDown(start, end), accepted);
    if (accepted)
        QCOMPARE(MapWriter::areaCoords(start, end, QSize(200, 120)), coords);
}

// A point past the picture is kept on it: a browser reads an area's
// coordinates as the lines between pixels, from 0 to the width and height,
// so the edge itself is the farthest an area goes.
void TstFramesAndMaps::pointsStayOnThePicture_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QPoint>("kept");
    QTest::newRow("inside") << QPoint(12, 30) << QPoint(12, 30);
    QTest::newRow("on the far edges") << QPoint(200, 120) << QPoint(200, 120);
    QTest::newRow("past the top-left corner") << QPoint(-5, -7) << QPoint(0, 0);
    QTest::newRow("past the top-right corner") << QPoint(260, -1) << QPoint(200, 0);
    QTest::newRow("past the bottom-left corner") << QPoint(-40, 121) << QPoint(0, 120);
    QTest::newRow("past the bottom-right corner") << QPoint(201, 5000) << QPoint(200, 120);
    QTest::newRow("past the left edge") << QPoint(-1, 60) << QPoint(0, 60);
    QTest::newRow("past the bottom edge") << QPoint(70, 150) << QPoint(70, 120);
}

void TstFramesAndMaps::pointsStayOnThePicture()
{
    QFETCH(QPoint, at);
    QFETCH(QPoint, kept);
    const QSize picture(200, 120);
    QCOMPARE(MapWriter::onPicture(at, picture), kept);
    QCOMPARE(MapWriter::areaCoords(at, at, picture),
             QStringLiteral("%1,%2,%1,%2").arg(kept.x()).arg(kept.y()));
    QCOMPARE(MapWriter::areaCoords(QPoint(-3, -3), at, picture),
             QStringLiteral("0,0,%1,%2").arg(kept.x()).arg(kept.y()));
}

void TstFramesAndMaps::markTint_data()
{
    QTest::addColumn<int>("colour");
    QTest::addColumn<QColor>("onWhite");
    QTest::newRow("Lila") << MapWriter::MarkPurple << QColor(255, 63, 255);
    QTest::newRow("Grön") << MapWriter::MarkGreen << QColor(63, 255, 63);
    QTest::newRow("Grå") << MapWriter::MarkGrey << QColor(127, 127, 127);
}

void TstFramesAndMaps::markTint()
{
    QFETCH(int, colour);
    QFETCH(QColor, onWhite);
    QCOMPARE(QColor(MapWriter::tinted(0xFFFFFFFFu, colour)), onWhite);
    QCOMPARE(MapWriter::tinted(0xFF000000u, colour), 0xFF000000u);
}

// ---------------------------------------------------------------------------
// The map editor

MapBox *TstFramesAndMaps::openMap(const QString &picture, bool fromAlbum)
{
    mediaHooks().showMapEditor(picture, fromAlbum);
    return MapBox::existing();
}

void TstFramesAndMaps::answerLinks(const QStringList &addresses)
{
    m_answers = addresses;
    m_fx->env.modal->driver = [this](QDialog *d) {
        auto *u = qobject_cast<UrlBox *>(d);
        QVERIFY(u);
        QVERIFY(u->request() == UrlBox::Request::MapArea);
        const QString a = m_answers.takeFirst();
        if (a.isEmpty()) {
            u->Command3D2->click();
            return;
        }
        u->Url->setText(a);
        u->Command3D4->click();
    };
}

void TstFramesAndMaps::drag(MapBox *m, QPoint from, QPoint to)
{
    QTest::mousePress(m->Canvas, Qt::LeftButton, {}, from);
    QTest::mouseMove(m->Canvas, (from + to) / 2);
    QTest::mouseRelease(m->Canvas, Qt::LeftButton, {}, to);
}

void TstFramesAndMaps::openingCaptions_data()
{
    QTest::addColumn<bool>("fromAlbum");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("caption");   // "name", "path" or the text itself
    QTest::addColumn<bool>("marking");
    QTest::newRow("picker") << false << true << "name" << true;
    QTest::newRow("album") << true << true << "path" << true;
    QTest::newRow("picker, missing file: silent") << false << false << "Skapa bildmap/imagemap av Gif- eller Jpgbild"
                                                  << false;
    QTest::newRow("album, missing file") << true << false << "Ingen bild laddad" << false;
}

void TstFramesAndMaps::openingCaptions()
{
    QFETCH(bool, fromAlbum);
    QFETCH(bool, exists);
    QFETCH(QString, caption);
    QFETCH(bool, marking);
    const QString path =
        m_fx->env.file(QStringLiteral("bilder/") + QLatin1String(QTest::currentDataTag()) + QStringLiteral("/Karta.png"));
    if (exists)
        whitePicture(path, 40, 30);
    if (!exists && fromAlbum)
        m_prompts->expect(QStringLiteral("Kan ej öppna bilden ") + path, Answer::OK);
    MapBox *m = openMap(path, fromAlbum);
    QVERIFY(m && m->isVisible());
    const QString expected = caption == QLatin1String("name")   ? QStringLiteral("Karta.png")
                             : caption == QLatin1String("path") ? path
                                                                : caption;
    QCOMPARE(m->windowTitle(), expected);
    QCOMPARE(m->hasPicture(), exists);
    QCOMPARE(m->pointer() == MapBox::Pointer::Cross, marking);
    if (exists)
        QCOMPARE(m->shownImage().size(), QSize(40, 30));
    QVERIFY(!m->isTableShown());
    QVERIFY(m->Hidelist->isChecked() && !m->Visa->isChecked());
    QVERIFY(m->Purple->isChecked());
}

// Once the link dialog has answered (or was closed) the user goes on marking
// in the editor: it is in front with the focus, not the main window.
void TstFramesAndMaps::editorComesBackToTheFront()
{
    MapBox *m = openMap(whitePicture(m_fx->env.file(QStringLiteral("karta.png")), 200, 120));
    QVERIFY(m);
    answerLinks({QStringLiteral("sida.htm"), QString()});
    for (int round = 0; round < 2; ++round) {
        mainWindow()->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), mainWindow());
        drag(m, QPoint(10 + 60 * round, 20), QPoint(50 + 60 * round, 50));
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(m));
    }
    QCOMPARE(m->areaLines().size(), 1);
}

// The link dialog stands over the editor that asked, so the picture stays
// in sight under it; the main window's link tool has it over the main window.
void TstFramesAndMaps::linkDialogStandsOverTheEditor()
{
    MapBox *m = openMap(whitePicture(m_fx->env.file(QStringLiteral("karta.png")), 200, 120));
    QVERIFY(m);
    QWidget *owner = nullptr;
    bool editorInSight = false;
    m_fx->env.modal->driver = [&](QDialog *d) {
        auto *u = qobject_cast<UrlBox *>(d);
        QVERIFY(u);
        owner = u->parentWidget();
        editorInSight = m->isVisible() && !m->isMinimized();
        u->Url->setText(QStringLiteral("sida.htm"));
        u->Command3D4->click();
    };
    drag(m, QPoint(10, 20), QPoint(60, 50));
    QCOMPARE(owner, static_cast<QWidget *>(m));
    QVERIFY(editorInSight);
    QCOMPARE(m->areaLines().size(), 1);

    m_fx->env.modal->driver = [&](QDialog *d) {
        owner = d->parentWidget();
        d->close();
    };
    UrlBox::showModal();
    QCOMPARE(owner, mainWindow());
}

void TstFramesAndMaps::drawingTwoAreas()
{
    MapBox *m = openMap(whitePicture(m_fx->env.file(QStringLiteral("karta.png")), 200, 120));
    QVERIFY(m);
    answerLinks({QStringLiteral("sida.htm"), QStringLiteral("kontakt.htm")});
    drag(m, QPoint(10, 20), QPoint(60, 50));
    m->chooseMarkColour(m->Green);
    QVERIFY(m->Green->isChecked() && !m->Purple->isChecked());
    drag(m, QPoint(100, 30), QPoint(150, 90));
    QCOMPARE(m->areaLines(),
             QStringList({"<AREA SHAPE=\"RECT\" COORDS=\"10,20,60,50\" HREF=\"sida.htm\" TARGET=\"_top\">",
                          "<AREA SHAPE=\"RECT\" COORDS=\"100,30,150,90\" HREF=\"kontakt.htm\" TARGET=\"_top\">"}));
    QCOMPARE(m->List1->currentRow(), 0);
    QCOMPARE(m->pointer(), MapBox::Pointer::Cross);
    // Each finished mark tints its inside in the colour of its time; the
    // border and the rest stay as they were.
    const QImage &img = m->shownImage();
    QCOMPARE(QColor(img.pixel(30, 35)), QColor(255, 63, 255));
    QCOMPARE(QColor(img.pixel(120, 60)), QColor(63, 255, 63));
    QCOMPARE(QColor(img.pixel(10, 20)), QColor(Qt::white));
    QCOMPARE(QColor(img.pixel(80, 10)), QColor(Qt::white));
}

void TstFramesAndMaps::cancelledLinkLeavesNoMark()
{
    MapBox *m = openMap(whitePicture(m_fx->env.file(QStringLiteral("karta.png")), 100, 80));
    QVERIFY(m);
    state().ChosenPath = QStringLiteral("1");   // left over from elsewhere
    answerLinks({QString()});
    drag(m, QPoint(10, 10), QPoint(50, 50));
    QVERIFY(m->areaLines().isEmpty());
    QCOMPARE(QColor(m->shownImage().pixel(30, 30)), QColor(Qt::white));
    QCOMPARE(m->pointer(), MapBox::Pointer::Cross);
}

namespace {

// The pixels of the canvas's rows y0 to y1, from x0 to x1, that are not
// white: where the dotted band shows the picture's inverse.
int markedPixels(QWidget *canvas, int y0, int y1, int x0, int x1)
{
    const QImage shot = canvas->grab().toImage();
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (QColor(shot.pixel(x, y)) != QColor(Qt::white))
                ++n;
    return n;
}

} // namespace

// While the link dialog asks, the user sees which area it asks for: the
// dotted band stays where the button was released, until the link is given
// or refused.
void TstFramesAndMaps::areaStaysMarkedWhileItsLinkIsAsked_data()
{
    QTest::addColumn<QString>("address");   // empty: the dialog is closed without one
    QTest::newRow("link given") << QStringLiteral("sida.htm");
    QTest::newRow("link refused") << QString();
}

void TstFramesAndMaps::areaStaysMarkedWhileItsLinkIsAsked()
{
    QFETCH(QString, address);
    MapBox *m = openMap(whitePicture(m_fx->env.file(QStringLiteral("karta.png")), 200, 120));
    QVERIFY(m);
    int top = -1, bottom = -1, inside = -1, outside = -1;
    m_fx->env.modal->driver = [&](QDialog *d) {
        auto *u = qobject_cast<UrlBox *>(d);
        QVERIFY(u);
        // The band's edges, give or take the pen's pixel.
        top = markedPixels(m->Canvas, 19, 21, 10, 60);
        bottom = markedPixels(m->Canvas, 49, 52, 10, 60);
        inside = markedPixels(m->Canvas, 25, 45, 15, 55);
        outside = markedPixels(m->Canvas, 60, 119, 0, 199) + markedPixels(m->Canvas, 0, 15, 0, 199);
        if (address.isEmpty()) {
            u->Command3D2->click();
            return;
        }
        u->Url->setText(address);
        u->Command3D4->click();
    };
    // Released away from where the mouse last moved: the band ends where the button came up.
    drag(m, QPoint(10, 20), QPoint(60, 50));
    QVERIFY2(top > 10, qPrintable(QString::number(top)));
    QVERIFY2(bottom > 10, qPrintable(QString::number(bottom)));
    QCOMPARE(inside, 0);
    QCOMPARE(outside, 0);
    // Answered, the band is gone; a given link leaves the finished mark,
    // whose border leaves the picture as it is.
    QCOMPARE(markedPixels(m->Canvas, 19, 20, 0, 199), 0);
    QCOMPARE(markedPixels(m->Canvas, 50, 52, 0, 199), 0);
    QCOMPARE(markedPixels(m->Canvas, 35, 35, 20, 50), address.isEmpty() ? 0 : 31);
    QCOMPARE(m->areaLines().size(), address.isEmpty() ? 0 : 1);
}

void TstFramesAndMaps::wrongDirectionIsRefused()
{
    MapBox *m = openMap(whitePicture(m_fx->env.file(QStringLiteral("karta.png")), 100, 80));
    QVERIFY(m);
    const qsizetype shown = m_fx->env.modal->shown.size();
    m_prompts->expect(QStringLiteral("från vänster ner mot höger"), Answer::OK, QStringLiteral("Fel markeringsmetod"));
    drag(m, QPoint(50, 50), QPoint(10, 10));
    QCOMPARE(m_fx->env.modal->shown.size(), shown);
    QVERIFY(m->areaLines().isEmpty());

    // Without a picture that could be opened there is no marking at all.
    m_prompts->expect(QStringLiteral("Kan ej öppna bilden"), Answer::OK);
    m = openMap(m_fx->env.file(QStringLiteral("borta.gif")), true);
    drag(m, QPoint(10, 10), QPoint(50, 50));
    QVERIFY(m->areaLines().isEmpty());
}

void TstFramesAndMaps::tableShowsAndHides()
{
    MapBox *m = openMap(whitePicture(m_fx->env.file(QStringLiteral("karta.png")), 100, 80));
    QVERIFY(m);
    QVERIFY(!m->DelMap->isEnabled());
    QTest::mousePress(m->Canvas, Qt::RightButton, {}, QPoint(5, 5));
    QVERIFY(m->isTableShown());
    QVERIFY(m->Visa->isChecked() && !m->Hidelist->isChecked());
    QVERIFY(m->DelMap->isEnabled());
    QVERIFY(!m->Arkiv->menuAction()->isEnabled());
    QVERIFY(!m->MarkColor->menuAction()->isEnabled());
    QTest::mousePress(m->List1->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    QVERIFY(!m->isTableShown());
    QVERIFY(m->Hidelist->isChecked() && !m->Visa->isChecked());
    QVERIFY(!m->DelMap->isEnabled());
    QVERIFY(m->Arkiv->menuAction()->isEnabled() && m->MarkColor->menuAction()->isEnabled());
    m->Visa->trigger();
    QVERIFY(m->isTableShown() && m->Visa->isChecked() && !m->Hidelist->isChecked());
    m->Hidelist->trigger();
    QVERIFY(!m->isTableShown() && m->Hidelist->isChecked() && !m->Visa->isChecked());
}

void TstFramesAndMaps::deletingALine()
{
    MapBox *m = openMap(whitePicture(m_fx->env.file(QStringLiteral("karta.png")), 100, 80));
    QVERIFY(m);
    m->List1->addItems({QStringLiteral("<AREA a>"), QStringLiteral("<AREA b>")});
    m->List1->setCurrentRow(1);
    m->Visa_Click();
    m_prompts->expect(QStringLiteral("Vill du ta bort vald map <AREA b>?"), Answer::No, QStringLiteral("Ta bort map"));
    m->DelMap->trigger();
    QCOMPARE(m->areaLines().size(), 2);
    m_prompts->expect(QStringLiteral("Vill du ta bort vald map <AREA b>?"), Answer::Yes);
    m->DelMap->trigger();
    QCOMPARE(m->areaLines(), QStringList{QStringLiteral("<AREA a>")});
    QCOMPARE(m_prompts->shown.first().defaultButton, int(Answer::No));
}

void TstFramesAndMaps::resetAndAnotherPicture()
{
    TestEnv &env = m_fx->env;
    const QString first = whitePicture(env.file(QStringLiteral("ett.png")), 100, 80);
    const QString second = whitePicture(env.file(QStringLiteral("två.png")), 60, 50);
    MapBox *m = openMap(first);
    QVERIFY(m);
    answerLinks({QStringLiteral("a.htm")});
    drag(m, QPoint(10, 10), QPoint(50, 50));
    QCOMPARE(m->areaLines().size(), 1);

    // Another picture keeps the table.
    env.dialogs->openResults << second;
    m->GetGif->trigger();
    QCOMPARE(env.dialogs->requests.last().title, QStringLiteral("Välj en Gif-bild att skapa map av:"));
    QCOMPARE(m->windowTitle(), second);
    QCOMPARE(m->shownImage().size(), QSize(60, 50));
    QCOMPARE(m->areaLines().size(), 1);

    // Starting over removes marks and lines.
    answerLinks({QStringLiteral("b.htm")});
    drag(m, QPoint(5, 5), QPoint(40, 40));
    QVERIFY(QColor(m->shownImage().pixel(20, 20)) != QColor(Qt::white));
    m->ResetBegin->trigger();
    QVERIFY(m->areaLines().isEmpty());
    QCOMPARE(QColor(m->shownImage().pixel(20, 20)), QColor(Qt::white));

    // Gone meanwhile: said so, and still the table is emptied.
    m->List1->addItem(QStringLiteral("<AREA x>"));
    QFile::remove(second);
    m_prompts->expect(QStringLiteral("Bilden ") + second + QStringLiteral(" kunde inte hittas vid ny inläsning"),
                      Answer::OK, QStringLiteral("Bild kunde ej läsas"));
    m->ResetBegin->trigger();
    QVERIFY(!m->hasPicture());
    QVERIFY(m->areaLines().isEmpty());

    // A picture that cannot be opened from the open dialog.
    env.dialogs->openResults << env.file(QStringLiteral("saknas.gif"));
    m_prompts->expect(QStringLiteral("Kan ej öppna bilden"), Answer::OK);
    m->GetGif->trigger();
    QCOMPARE(m->windowTitle(), QStringLiteral("Ingen bild laddad"));
    QCOMPARE(m->pointer(), MapBox::Pointer::Arrow);
    // Cancel changes nothing.
    env.dialogs->openResults << std::nullopt;
    m->GetGif->trigger();
    QCOMPARE(m->windowTitle(), QStringLiteral("Ingen bild laddad"));
}

void TstFramesAndMaps::saveWritesTheMap()
{
    TestEnv &env = m_fx->env;
    const QString picture = whitePicture(env.file(QStringLiteral("bilder/Karta.PNG")), 200, 120);
    MarkedText::setUp(m_form->Text1, QStringLiteral("före|efter"));
    MapBox *m = openMap(picture, 1);
    QVERIFY(m);
    answerLinks({QStringLiteral("sida.htm"), QStringLiteral("kontakt.htm")});
    drag(m, QPoint(10, 20), QPoint(60, 50));
    drag(m, QPoint(100, 30), QPoint(150, 90));
    m_prompts->expectInput(QStringLiteral("Ange ett unikt namn"), QStringLiteral("meny"));
    // The picture dialog the map was asked from goes with it.
    Fotolista::instance();
    QPointer<MapBox> alive(m);
    m->SaveAll_Click();
    // Gone from view at once, deleted only once its menu has finished.
    QVERIFY(alive);
    QVERIFY(!MapBox::isLoaded());
    QVERIFY(!Fotolista::isLoaded());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!alive);
    const QString expected =
        piecesText(MapWriter::mapPieces(QStringLiteral("Karta.PNG"), QStringLiteral("meny"),
                                        {LinkHtml::areaLine(QStringLiteral("10,20,60,50"), QStringLiteral("sida.htm"), {}),
                                         LinkHtml::areaLine(QStringLiteral("100,30,150,90"),
                                                            QStringLiteral("kontakt.htm"), {})}));
    QCOMPARE(MarkedText::marked(m_form->Text1), QStringLiteral("före") + expected + QStringLiteral("|efter"));
}

// The name question: empty asks again, a used name is refused, Cancel
// writes nothing and keeps the areas.
void TstFramesAndMaps::saveNameQuestion()
{
    MarkedText::setUp(m_form->Text1, QStringLiteral("<IMG SRC=\"x.gif\" USEMAP=\"#meny\">|"));
    MapBox *m = openMap(whitePicture(m_fx->env.file(QStringLiteral("karta.png")), 100, 80));
    QVERIFY(m);
    m->List1->addItem(QStringLiteral("<AREA a>"));
    m_prompts->expectInput(QStringLiteral("Ange ett unikt namn"), QStringLiteral(""));
    m_prompts->expectInput(QStringLiteral("Ange ett unikt namn"), QStringLiteral("meny"));
    m_prompts->expect(QStringLiteral("används redan på en annan map"), Answer::OK, QStringLiteral("Namn fanns redan"));
    m_prompts->expectInput(QStringLiteral("Ange ett unikt namn"), QString());
    const QString before = m_form->Text1->text();
    m->SaveAll->trigger();
    QCOMPARE(m_prompts->inputPrompts.size(), 3);
    QVERIFY(MapBox::isLoaded());
    QCOMPARE(m_form->Text1->text(), before);
    QCOMPARE(m->areaLines(), QStringList{QStringLiteral("<AREA a>")});

    m_prompts->expectInput(QStringLiteral("Ange ett unikt namn"), QStringLiteral("Meny"));
    m->SaveAll->trigger();
    QVERIFY(m_form->Text1->text().contains(QStringLiteral("<MAP NAME=\"Meny\">\n<AREA a>\n</MAP>")));
}

void TstFramesAndMaps::saveRefusedWithoutPicture()
{
    MapBox *m = openMap(QString());   // the picker cancelled
    QVERIFY(m);
    QVERIFY(!m->hasPicture());
    m->List1->addItem(QStringLiteral("<AREA a>"));
    m_prompts->expect(QStringLiteral("ingen bild"), Answer::OK, QStringLiteral("Bild saknas"));
    m->SaveAll->trigger();
    QVERIFY(MapBox::isLoaded());
    QVERIFY(m_form->Text1->text().isEmpty());
    QCOMPARE(m->areaLines().size(), 1);

    // With a picture but no document: the notice, nothing asked.
    m_doc.closeDocuments();
    m = openMap(whitePicture(m_fx->env.file(QStringLiteral("karta.png")), 100, 80));
    m_prompts->expect(QStringLiteral(""), Answer::OK, QStringLiteral("Dokument saknas"));
    m->SaveAll->trigger();
    QVERIFY(m_prompts->inputPrompts.isEmpty());
    QVERIFY(MapBox::isLoaded());
}

// "Spara och infoga bildmapp..." is one write: one Ctrl+Z takes all of it
// back, and nothing is left to undo.
void TstFramesAndMaps::saveIsOneUndoStep()
{
    MarkedText::setUp(m_form->Text1, QStringLiteral("före|efter"));
    m_form->Text1->document()->clearUndoRedoStacks();
    const QString before = m_form->Text1->text();
    MapBox *m = openMap(whitePicture(m_fx->env.file(QStringLiteral("karta.png")), 100, 80));
    QVERIFY(m);
    m->List1->addItem(QStringLiteral("<AREA SHAPE=\"RECT\" COORDS=\"1,1,20,20\" HREF=\"a.htm\">"));
    m->List1->addItem(QStringLiteral("<AREA SHAPE=\"RECT\" COORDS=\"30,1,60,20\" HREF=\"b.htm\">"));
    m_prompts->expectInput(QStringLiteral("Ange ett unikt namn"), QStringLiteral("meny"));
    m->SaveAll_Click();
    QVERIFY(m_form->Text1->text().contains(QStringLiteral("</MAP>")));
    QTest::keyClick(m_form->Text1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_form->Text1->text(), before);
    QVERIFY(!m_form->Text1->document()->isUndoAvailable());
}

// The picture windows open the editor through their hook; "Avbryt" closes it.
void TstFramesAndMaps::toolHookOpensTheEditor()
{
    const QString path = whitePicture(m_fx->env.file(QStringLiteral("bild.png")), 30, 30);
    mediaHooks().showMapEditor(path, true);
    QVERIFY(MapBox::isLoaded());
    QCOMPARE(MapBox::existing()->picturePath(), path);
    MapBox::existing()->Avsluta->trigger();
    QVERIFY(!MapBox::isLoaded());
}

// A camera's portrait photo, stored on its side with the orientation that
// stands it up, is marked out as browsers show it: the areas drawn fit the
// picture on the page.
void TstFramesAndMaps::photoOnItsSideIsShownTurned_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<QPoint>("red");   // a point in the stored top-left quarter, as shown
    QTest::newRow("1 as stored") << 1 << QSize(400, 300) << QPoint(100, 75);
    QTest::newRow("6 turned right") << 6 << QSize(300, 400) << QPoint(225, 100);
    QTest::newRow("8 turned left") << 8 << QSize(300, 400) << QPoint(75, 300);
}

void TstFramesAndMaps::photoOnItsSideIsShownTurned()
{
    QFETCH(int, orientation);
    QFETCH(QSize, shown);
    QFETCH(QPoint, red);
    const QString path = m_fx->env.file(QStringLiteral("bilder/foto%1.jpg").arg(orientation));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QVERIFY(TestPictures::writeBytes(path, TestPictures::jpegWithOrientation(400, 300, orientation)));
    MapBox *m = openMap(path, true);
    QVERIFY(m && m->hasPicture());
    QCOMPARE(m->shownImage().size(), shown);
    const QColor c = m->shownImage().pixelColor(red);
    QVERIFY2(c.red() > 150 && c.blue() < 100, qPrintable(c.name()));
}

// Opened with "Öppna ny bild..." first thing in a session, before any other
// window has read a large picture: a 36-megapixel photo opens.
void TstFramesAndMaps::largePhotoOpensFirstThing()
{
    const QString path = m_fx->env.file(QStringLiteral("stort foto.jpg"));
    QVERIFY(TestPictures::writeJpeg(path, 6000, 6000, 50));
    // Qt's own decoding limit, as a session starts with it.
    QImageReader::setAllocationLimit(128);
    MapBox *m = openMap(QString());   // the picker cancelled
    QVERIFY(m && !m->hasPicture());
    m_fx->env.dialogs->openResults << path;
    m->GetGif->trigger();
    QVERIFY(m->hasPicture());
    QCOMPARE(m->shownImage().size(), QSize(6000, 6000));
    QCOMPARE(m->windowTitle(), path);
    QCOMPARE(m->pointer(), MapBox::Pointer::Cross);
    m->ResetBegin->trigger();
    QVERIFY(m->hasPicture());
}

// A photo larger than the window scrolls: its far corner can be marked, and
// an area marked there is given in the photo's own pixels, not the window's.
// A drag past the window's edge takes the picture along.
void TstFramesAndMaps::bigPhotoScrollsAndKeepsItsCoordinates()
{
    const QString path = m_fx->env.file(QStringLiteral("bilder/kamera.jpg"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QVERIFY(TestPictures::writeJpeg(path, 7360, 4912, 50));
    MapBox *m = openMap(path, true);
    QVERIFY(m && m->hasPicture());
    QCOMPARE(m->shownImage().size(), QSize(7360, 4912));
    QWidget *view = m->Scroller->viewport();
    QScrollBar *across = m->Scroller->horizontalScrollBar();
    QScrollBar *down = m->Scroller->verticalScrollBar();
    QTRY_VERIFY(view->width() > 200 && view->height() > 200);
    QVERIFY(view->width() < 7360 && view->height() < 4912);

    // The picture's bottom-right corner comes into sight.
    across->setValue(across->maximum());
    down->setValue(down->maximum());
    QVERIFY(view->rect().contains(m->Canvas->mapTo(view, QPoint(7359, 4911))));

    // A drag where the window shows the corner, sent where the window sends it.
    const QPoint from(view->width() - 100, view->height() - 80);
    const QPoint to(view->width() - 20, view->height() - 10);
    QWidget *target = view->childAt(from);
    QCOMPARE(target, m->Canvas);
    const QColor before = m->shownImage().pixelColor(7300, 4870);
    answerLinks({QStringLiteral("hörn.htm")});
    QTest::mousePress(target, Qt::LeftButton, {}, target->mapFrom(view, from));
    QTest::mouseMove(target, target->mapFrom(view, (from + to) / 2));
    QTest::mouseRelease(target, Qt::LeftButton, {}, target->mapFrom(view, to));
    QCOMPARE(m->areaLines(),
             QStringList{"<AREA SHAPE=\"RECT\" COORDS=\"7260,4832,7340,4902\" HREF=\"hörn.htm\" TARGET=\"_top\">"});
    // The mark lies on the photo where the area is.
    QVERIFY(m->shownImage().pixelColor(7300, 4870) != before);
    QCOMPARE(m->shownImage().pixelColor(7200, 4870), before);

    // From the top-left corner the mouse is dragged out past the window's
    // bottom-right edge: the picture follows it.
    across->setValue(0);
    down->setValue(0);
    answerLinks({QString()});
    QTest::mousePress(m->Canvas, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(m->Canvas, QPoint(view->width() + 150, view->height() + 120));
    QVERIFY(across->value() >= 150 && down->value() >= 120);
    QTest::mouseRelease(m->Canvas, Qt::LeftButton, {}, QPoint(view->width() + 150, view->height() + 120));
    QCOMPARE(m->areaLines().size(), 1);

    // Another picture starts at its top-left corner.
    m_fx->env.dialogs->openResults << whitePicture(m_fx->env.file(QStringLiteral("liten.png")), 100, 80);
    across->setValue(across->maximum());
    m->GetGif->trigger();
    QCOMPARE(m->shownImage().size(), QSize(100, 80));
    QCOMPARE(across->value(), 0);
}

namespace {

// Runs one round of a running timer, as its time coming does.
void tick(QTimer *timer)
{
    if (!timer->isActive())
        return;
    QTimerEvent event(timer->timerId());
    QCoreApplication::sendEvent(timer, &event);
}

// The mouse of a drag moved to a place in the view (or past it), the
// pointer there too: the window reads it again when the picture moves
// under it.
void moveHeld(QWidget *canvas, QWidget *view, QPoint inView)
{
    QCursor::setPos(view->mapToGlobal(inView));
    QTest::mouseMove(canvas, canvas->mapFrom(view, inView));
}

// The COORDS of an AREA line, as numbers.
QList<int> coordsOf(const QString &areaLine)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("COORDS=\"([^\"]*)\"")).match(areaLine);
    QList<int> out;
    for (const QString &n : m.captured(1).split(u','))
        out << n.toInt();
    return out;
}

} // namespace

// The mouse of a drag held still past the window's edge: the picture goes
// on scrolling under it, one step at each round of the timer, and the area
// grows with it; back inside the window it stops. Let go out there, the area
// ends where the mouse was over the picture.
void TstFramesAndMaps::dragHeldPastTheEdgeKeepsScrolling()
{
    MapBox *m = openMap(whitePicture(m_fx->env.file(QStringLiteral("bred.png")), 3000, 2400));
    QVERIFY(m && m->hasPicture());
    QWidget *view = m->Scroller->viewport();
    QScrollBar *across = m->Scroller->horizontalScrollBar();
    QScrollBar *down = m->Scroller->verticalScrollBar();
    // Maximized, as it opens: the view has its size before the mouse goes past its edge.
    QTRY_COMPARE(m->frameGeometry(), m->screen()->availableGeometry());
    QVERIFY(view->width() > 200 && view->height() > 200);
    QCOMPARE(across->value(), 0);
    QCOMPARE(down->value(), 0);

    // Held 40 pixels past the right edge, half-way down.
    const QPoint held(view->width() + 40, view->height() / 2);
    QTest::mousePress(m->Canvas, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(!m->DragScroll->isActive());
    moveHeld(m->Canvas, view, held);
    QVERIFY(m->DragScroll->isActive());
    int before = across->value();
    QVERIFY(before > 0);
    for (int i = 0; i < 5; ++i) {
        tick(m->DragScroll);
        QVERIFY2(across->value() > before, qPrintable(QString::number(across->value())));
        before = across->value();
    }
    QCOMPARE(down->value(), 0);
    // Left to itself, the timer goes on.
    QTRY_VERIFY(across->value() > before);

    // Back in the window, it stops.
    moveHeld(m->Canvas, view, QPoint(view->width() - 50, view->height() / 2));
    QVERIFY(!m->DragScroll->isActive());

    // Past the bottom edge now, and let go there.
    const QPoint below(view->width() / 2, view->height() + 25);
    moveHeld(m->Canvas, view, below);
    QVERIFY(m->DragScroll->isActive());
    const int acrossThen = across->value();
    before = down->value();
    QVERIFY(before > 0);
    for (int i = 0; i < 3; ++i) {
        tick(m->DragScroll);
        QVERIFY(down->value() > before);
        before = down->value();
    }
    QCOMPARE(across->value(), acrossThen);
    answerLinks({QStringLiteral("sida.htm")});
    const QPoint end = m->Canvas->mapFrom(view, below);
    QTest::mouseRelease(m->Canvas, Qt::LeftButton, {}, end);
    QVERIFY(!m->DragScroll->isActive());
    QCOMPARE(m->areaLines().size(), 1);
    QCOMPARE(coordsOf(m->areaLines().at(0)), (QList<int>{10, 10, end.x(), end.y()}));
    QCOMPARE(end, QPoint(across->value() + below.x(), down->value() + below.y()));
}

// However far past the picture a drag goes, its area stays on the picture:
// past the right or bottom edge it ends at the edge, a drag begun beside a
// picture smaller than the window begins at the edge, and the finished mark
// takes in the picture's last row and column.
void TstFramesAndMaps::dragPastTheCornerStaysOnThePicture_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QString>("coords");   // empty: refused as drawn the wrong way
    QTest::newRow("past the right edge") << QPoint(150, 30) << QPoint(300, 60) << "150,30,200,60";
    QTest::newRow("past the bottom edge") << QPoint(20, 100) << QPoint(60, 400) << "20,100,60,120";
    QTest::newRow("past the bottom-right corner") << QPoint(150, 90) << QPoint(260, 170) << "150,90,200,120";
    QTest::newRow("past the bottom-right corner and the window")
        << QPoint(150, 90) << QPoint(5000, 4000) << "150,90,200,120";
    QTest::newRow("begun right of the picture") << QPoint(250, 30) << QPoint(300, 60) << "200,30,200,60";
    QTest::newRow("begun below the picture, past the corner") << QPoint(20, 150) << QPoint(260, 170)
                                                               << "20,120,200,120";
    QTest::newRow("past the top-right corner") << QPoint(150, 30) << QPoint(260, -20) << "";
    QTest::newRow("past the bottom-left corner") << QPoint(150, 30) << QPoint(-20, 160) << "";
}

void TstFramesAndMaps::dragPastTheCornerStaysOnThePicture()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QString, coords);
    MapBox *m = openMap(whitePicture(m_fx->env.file(QStringLiteral("karta.png")), 200, 120));
    QVERIFY(m);
    QTRY_VERIFY(m->Canvas->width() > 300 && m->Canvas->height() > 200);
    if (coords.isEmpty())
        m_prompts->expect(QStringLiteral("Markera områden i bilden genom att dra musen från vänster ner mot höger!"),
                          Answer::OK);
    else
        answerLinks({QStringLiteral("sida.htm")});
    QTest::mousePress(m->Canvas, Qt::LeftButton, {}, from);
    QTest::mouseMove(m->Canvas, to);
    QTest::mouseRelease(m->Canvas, Qt::LeftButton, {}, to);
    QVERIFY(!m->DragScroll->isActive());
    if (coords.isEmpty()) {
        QVERIFY(m->areaLines().isEmpty());
        return;
    }
    QCOMPARE(m->areaLines(),
             QStringList{"<AREA SHAPE=\"RECT\" COORDS=\"" + coords + "\" HREF=\"sida.htm\" TARGET=\"_top\">"});
    const QList<int> c = coordsOf(m->areaLines().at(0));
    const QImage &img = m->shownImage();
    QCOMPARE(img.size(), QSize(200, 120));
    // Where the area reaches the edge, the mark takes in the last pixels.
    const bool hasInside = c[2] > c[0] + 1 && c[3] > c[1] + 1;
    if (hasInside && c[2] == 200)
        QCOMPARE(QColor(img.pixel(199, (c[1] + c[3]) / 2)), QColor(255, 63, 255));
    if (hasInside && c[3] == 120)
        QCOMPARE(QColor(img.pixel((c[0] + c[2]) / 2, 119)), QColor(255, 63, 255));
}

// What the window shows after the photo is scrolled is the photo there:
// each pixel in view is the photo's pixel at the scrolled-to place, after
// every step of scrolling, the strip newly come into sight included.
void TstFramesAndMaps::scrolledPhotoIsPaintedWhereItIs()
{
    // Every pixel its own colour.
    QImage photo(1900, 1500, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 32 + (y / 256) * 4));
    const QString path = m_fx->env.file(QStringLiteral("bilder/mönster.png"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QVERIFY(photo.save(path, "PNG"));
    MapBox *m = openMap(path, true);
    QVERIFY(m && m->hasPicture());
    QVERIFY(QTest::qWaitForWindowExposed(m));
    QWidget *view = m->Scroller->viewport();
    QScrollBar *across = m->Scroller->horizontalScrollBar();
    QScrollBar *down = m->Scroller->verticalScrollBar();
    QTRY_COMPARE(m->frameGeometry(), m->screen()->availableGeometry());
    QVERIFY(view->width() > 200 && view->height() > 200);
    QVERIFY(view->width() < photo.width() && view->height() < photo.height());

    // The pixels in view, as the window holds them, that are not the photo's
    // at the place scrolled to.
    const auto wrongPixels = [&] {
        const QPoint origin = view->mapTo(m, QPoint(0, 0));
        const QImage shot =
            m->screen()->grabWindow(m->winId(), origin.x(), origin.y(), view->width(), view->height()).toImage();
        if (shot.size() != view->size())
            return -1;
        const QPoint scrolled(across->value(), down->value());
        int wrong = 0;
        for (int y = 0; y < view->height(); y += 7)
            for (int x = 0; x < view->width(); x += 7)
                if (QColor(shot.pixel(x, y)) != QColor(photo.pixel(scrolled + QPoint(x, y))))
                    ++wrong;
        return wrong;
    };
    QTRY_COMPARE(wrongPixels(), 0);
    // Step by step, as the scroll bars and the wheel move it.
    const QList<QPoint> steps{{40, 0}, {337, 0}, {337, 211}, {300, 190}, {across->maximum(), down->maximum()},
                              {across->maximum() - 123, down->maximum() - 45}};
    for (const QPoint &to : steps) {
        across->setValue(to.x());
        down->setValue(to.y());
        QCOMPARE(across->value(), to.x());
        QCOMPARE(down->value(), to.y());
        QTRY_COMPARE(wrongPixels(), 0);
    }
}

// Every menu of the editor and every item in it has a letter of its own,
// with the captions as they are.
void TstFramesAndMaps::menusHaveTheirLetters()
{
    MapBox *m = openMap(whitePicture(m_fx->env.file(QStringLiteral("karta.png")), 100, 80));
    QVERIFY(m);
    const auto keysOf = [](const QList<QAction *> &actions, QStringList &captions) {
        QStringList keys;
        for (QAction *a : actions) {
            if (a->isSeparator())
                continue;
            const QKeySequence key = QKeySequence::mnemonic(a->text());
            keys << key.toString();
            QVERIFY2(!key.isEmpty(), qPrintable(a->text()));
            captions << QString(a->text()).remove(QLatin1Char('&'));
        }
        QCOMPARE(QSet<QString>(keys.cbegin(), keys.cend()).size(), keys.size());
    };
    QStringList captions;
    keysOf(m->menuBar()->actions(), captions);
    QCOMPARE(captions, (QStringList{"Arkiv", "Markeringsfärg", "Bildmapps-tabell", "Hjälp"}));
    const QList<QPair<QMenu *, QStringList>> menus{
        {m->Arkiv,
         {"Öppna ny bild...", "Nollställ allt och börja om",
          "Spara och infoga bildmapp i dokumentet där markören är placerad", "Avbryt"}},
        {m->MarkColor, {"Lila", "Grön", "Grå"}},
        {m->Maplista, {"Visa", "Dölj", "Ta bort markerad rad"}}};
    for (const auto &[menu, expected] : menus) {
        captions.clear();
        keysOf(menu->actions(), captions);
        QCOMPARE(captions, expected);
    }
}

// A picture more than the decoding budget holds is told as too big, however
// it comes to the editor.
void TstFramesAndMaps::pictureTooBigIsToldSo_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("from the album") << QStringLiteral("album");
    QTest::newRow("from the picker") << QStringLiteral("picker");
    QTest::newRow("Öppna ny bild...") << QStringLiteral("open");
}

void TstFramesAndMaps::pictureTooBigIsToldSo()
{
    QFETCH(QString, way);
    const QString path = m_fx->env.file(QStringLiteral("stor.jpg"));
    QVERIFY(TestPictures::writeJpeg(path, 2000, 2000, 50));
    DecodeBudget::setTotalMegabytes(8);
    m_prompts->expect(QStringLiteral("Kan ej öppna bilden ") + path + QStringLiteral(", den är för stor"), Answer::OK,
                      QStringLiteral("Bild kunde ej öppnas"));
    MapBox *m = nullptr;
    if (way == QLatin1String("open")) {
        m = openMap(QString());
        m_fx->env.dialogs->openResults << path;
        m->GetGif->trigger();
        QCOMPARE(m->windowTitle(), QStringLiteral("Ingen bild laddad"));
    } else {
        m = openMap(path, way == QLatin1String("album"));
    }
    QVERIFY(m && !m->hasPicture());
    QCOMPARE(m->pointer(), MapBox::Pointer::Arrow);
    QVERIFY(m_prompts->allUsed());
}

QTEST_MAIN(TstFramesAndMaps)
#include "tst_FramesAndMaps.moc"
