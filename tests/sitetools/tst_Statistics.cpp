#include <QtTest>

#include "core/base/MainWindow.h"
#include "dialogs/TableWriter.h"
#include "documents/DocWriter.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/RichEdit.h"
#include "sitetools/Statistics.h"
#include "support/DocumentCase.h"
#include "support/HandWrittenPage.h"

using namespace Qt::StringLiterals;

using Counts = QList<int>;   // gif, jpg, tables, forms, all links, local, mail, other

// Document statistics: the counts of small documents, and the window over
// the active document.
class TstStatistics : public QObject {
    Q_OBJECT

    DocumentCase m_doc;
    Form1 *m_form = nullptr;

    static Counts asList(const DocStatistics &s)
    {
        return {s.gifs, s.jpegs, s.tables, s.forms, s.allLinks, s.localLinks, s.mailLinks, s.otherLinks};
    }
    static Counts shown(const StatistikBox *b)
    {
        Counts out;
        for (const QLabel *l : {b->Giffar, b->Jpeggar, b->AntTables, b->AntForms, b->Rlinkar, b->Llinkar, b->mailar,
                                b->ELinkar})
            out << l->text().toInt();
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_doc.start();
        QLocale::setDefault(QLocale::c());
    }
    void cleanupTestCase()
    {
        StatistikBox::destroyInstance();
        m_doc.stop();
    }
    void init()
    {
        m_doc.freshState();
        m_form = m_doc.freshDocument();
        QVERIFY(m_form);
    }
    void cleanup()
    {
        StatistikBox::destroyInstance();
        QVERIFY(m_doc.prompts()->shown.isEmpty());
        m_doc.closeDocuments();
    }

    void counts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Counts>("counts");
        QTest::newRow("empty") << QString() << Counts{0, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("gif and jpeg on one line")
            << u"<IMG SRC=\"a.gif\"><IMG SRC=\"b.JPG\">"_s << Counts{1, 1, 0, 0, 0, 0, 0, 0};
        // Every picture counts, however many stand on a line.
        QTest::newRow("two gifs on one line") << u"<IMG SRC=\"a.gif\"> <IMG SRC=\"b.gif\">"_s
                                              << Counts{2, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("gifs on two lines") << u"<IMG SRC=\"a.gif\">\r\n<IMG SRC=\"b.GIF\">\n"_s
                                           << Counts{2, 0, 0, 0, 0, 0, 0, 0};
        // However the tag is written.
        QTest::newRow("picture without quotes") << u"<IMG SRC=a.gif>"_s << Counts{1, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("attributes in any order and quoting")
            << u"<IMG alt='Ikon' src=ikon.gif><img class=foto alt=Borta src=borta.jpg>"
               u"<IMG SRC='sol.JPEG' ALT=\"Sol\"><a class=meny target=_top href='om.htm'>Om</a>"_s
            << Counts{1, 2, 0, 0, 1, 0, 0, 1};
        QTest::newRow("the same picture twice") << u"<img src=a.gif><img alt=x src=\"a.gif\">"_s
                                                << Counts{2, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("address with a query") << u"<img src=\"a.gif?v=2\"><img src='b.jpg#x'>"_s
                                              << Counts{1, 1, 0, 0, 0, 0, 0, 0};
        // Every picture the page loads, in whatever tag or style.
        QTest::newRow("page background") << u"<BODY BACKGROUND=\"bg.gif\" TEXT=navy>"_s
                                         << Counts{1, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("picture of a style") << u"<div style=\"background:url('m.gif')\"><style>p{background:"
                                               u"url(n.jpg)}</style>"_s
                                            << Counts{1, 1, 0, 0, 0, 0, 0, 0};
        QTest::newRow("picture button and poster") << u"<input type=image src=knapp.gif><video poster=a.jpg>"_s
                                                   << Counts{1, 1, 0, 0, 0, 0, 0, 0};
        // A SRCSET offers one picture in several sizes.
        QTest::newRow("srcset alone") << u"<img srcset=\"a.jpg 1x, b.jpg 2x\">"_s << Counts{0, 1, 0, 0, 0, 0, 0, 0};
        QTest::newRow("srcset beside src") << u"<img srcset=\"a.jpg 1x, b.jpg 2x\" src=a.gif>"_s
                                           << Counts{1, 0, 0, 0, 0, 0, 0, 0};
        // A link to a picture is a link; a name in the text is nothing.
        QTest::newRow("link to a picture") << u"<a href=\"stor.jpg\">Stor</a> bild.gif\" och foto.jpg\""_s
                                           << Counts{0, 0, 0, 0, 1, 0, 0, 1};
        QTest::newRow("not what a browser reads")
            << u"<!-- <img src=\"a.gif\"> <a href=\"b.htm\"> --><script>s='<img src=\"c.jpg\"><a href=d.htm>'"
               u"</script><img src=\"e.gif\""_s
            << Counts{0, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("link within the page") << u"<A HREF=\"#topp\">upp</A>"_s << Counts{0, 0, 0, 0, 1, 1, 0, 0};
        QTest::newRow("outside link") << u"<a href=\"http://www.exempel.se/\">w</a>"_s
                                      << Counts{0, 0, 0, 0, 1, 0, 0, 1};
        QTest::newRow("mail link") << u"<A HREF=\"MAILTO:eva@exempel.se\">Eva</A>"_s
                                   << Counts{0, 0, 0, 0, 1, 0, 1, 0};
        // Each link counted once, in one kind: never a negative count.
        QTest::newRow("mail and local link on one line")
            << u"<A HREF=\"#a\">a</A> <A HREF=\"mailto:x@y.se\">x</A>"_s << Counts{0, 0, 0, 0, 2, 1, 1, 0};
        QTest::newRow("local and outside link on one line")
            << u"<A HREF=\"#a\">a</A> <A HREF=\"om.htm\">om</A>"_s << Counts{0, 0, 0, 0, 2, 1, 0, 1};
        QTest::newRow("two outside links on one line") << u"<A HREF=\"a.htm\">a</A><A HREF=b.htm>b</A>"_s
                                                       << Counts{0, 0, 0, 0, 2, 0, 0, 2};
        QTest::newRow("anchor to another page is outside") << u"<A HREF=\"om.htm#slut\">s</A>"_s
                                                           << Counts{0, 0, 0, 0, 1, 0, 0, 1};
        QTest::newRow("a name is no link") << u"<A NAME=\"topp\">"_s << Counts{0, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("links written every way")
            << u"<a class=x target=_top href='om.htm'>o</a><A\nHREF=#topp>u</A><a title=\"E\" href=MAILTO:e@x.se>e</a>"
               u"<a href = \" #mitt\">m</a>"_s
            << Counts{0, 0, 0, 0, 4, 2, 1, 1};
        QTest::newRow("image-map area") << u"<AREA SHAPE=rect COORDS=\"0,0,5,5\" HREF=\"a.htm\">"_s
                                        << Counts{0, 0, 0, 0, 1, 0, 0, 1};
        QTest::newRow("style sheet and form are no links")
            << u"<link rel=stylesheet href=stil.css><form action=\"skicka.php\">"_s << Counts{0, 0, 0, 0, 0, 0, 0, 0};
        // Every TABLE start tag counts, whatever its attributes and however
        // many stand on a line; what a browser takes for no table does not.
        QTest::newRow("every table start tag")
            << u"<TABLE BORDER=1><TR><TD><table border=\"0\">\n<TABLE>\n<TABLE BORDER=2>"_s
            << Counts{0, 0, 4, 0, 0, 0, 0, 0};
        QTest::newRow("table of the table dialog")
            << piecesText(TableWriter::tablePieces(TableWriter::Table{})) << Counts{0, 0, 1, 0, 0, 0, 0, 0};
        QTest::newRow("attributes on the next line") << u"<TABLE\nWIDTH=100% BORDER=1>"_s
                                                     << Counts{0, 0, 1, 0, 0, 0, 0, 0};
        QTest::newRow("no table: end tag, comment, other names, script")
            << u"</TABLE><!-- <TABLE> --><TABLES><THEAD><SCRIPT>s='<table>'</SCRIPT>"_s
            << Counts{0, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("forms by their end tag") << u"<FORM ACTION=x>\n</FORM>\n<form>\n</form>"_s
                                                << Counts{0, 0, 0, 2, 0, 0, 0, 0};
    }
    void counts()
    {
        QFETCH(QString, text);
        QFETCH(Counts, counts);
        QCOMPARE(asList(CountDocStatistics(text)), counts);
    }

    void numbersAreGrouped_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << u"C"_s << qint64(0) << u"0"_s;
        QTest::newRow("small") << u"C"_s << qint64(999) << u"999"_s;
        QTest::newRow("thousands") << u"C"_s << qint64(12345) << u"12,345"_s;
        QTest::newRow("swedish") << u"sv_SE"_s << qint64(1234567) << u"1\u00A0234\u00A0567"_s;
    }
    void numbersAreGrouped()
    {
        QFETCH(QString, locale);
        QFETCH(qint64, value);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(locale));
        const QString got = FormatStatNumber(value);
        QLocale::setDefault(QLocale::c());
        QCOMPARE(got, text);
    }

    void windowShowsTheActiveDocument()
    {
        const QString text = u"<HTML>\n<IMG SRC=\"a.gif\"><A HREF=\"#x\">x</A>\n<A HREF=\"mailto:a@b.se\">a</A>"
                             u"<A HREF=\"c.htm\">c</A>\n<TABLE WIDTH=100% BORDER=1>\n</FORM>"_s;
        m_form->Text1->setText(text);
        ShowDocStatistics();
        StatistikBox *box = StatistikBox::existing();
        QVERIFY(box && box->isVisible());
        QCOMPARE(box->windowTitle(), u"Dokumentstatistik"_s);
        const QStringList captions{box->Label1->text(), box->Label5->text(), box->Label10->text(),
                                   box->Label9->text(), box->Label3->text(), box->Label2->text(),
                                   box->Label6->text(), box->Label4->text(), box->Label8->text(),
                                   box->Label7->text(), box->Label11->text()};
        QCOMPARE(captions, (QStringList{u"Gif-bilder:"_s, u"Jpg-bilder:"_s, u"Tabeller:"_s, u"Formulär:"_s,
                                        u"Totalt antal länkar:"_s, u"Lokala länkar:"_s, u"Externa länkar:"_s,
                                        u"Mail länkar:"_s, u"Antal textrader:"_s, u"Dokument storlek:"_s,
                                        u"Öppnat/skapat:"_s}));
        QCOMPARE(shown(box), (Counts{1, 0, 1, 1, 3, 1, 1, 1}));
        QCOMPARE(box->TotLines->text(), u"5"_s);
        QCOMPARE(box->DocLength->text(), QString::number(text.size()) + u" bytes"_s);
        QCOMPARE(box->Timestamp->text(), m_form->StartTid->text());
        QVERIFY(!box->Timestamp->text().isEmpty());
        box->Command1->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!StatistikBox::existing());
    }

    // "Dokumentinformation" over a hand-written page counts the pictures
    // the browser loads and the links it can follow.
    void handWrittenPageAsTheBrowserRequestsIt()
    {
        Counts browser{0, 0, 0, 1, 0, 0, 0, 0};   // no table; one form
        for (const HandWrittenPage::Request &r : HandWrittenPage::requests()) {
            if (r.where == u"a href"_s) {
                ++browser[4];
                if (r.address.startsWith(u'#'))
                    ++browser[5];
                else if (r.address.startsWith(u"mailto:"_s))
                    ++browser[6];
                else
                    ++browser[7];
            }
            // The candidates of a SRCSET beside a SRC are that picture.
            if (!r.loads || r.where == u"img srcset"_s)
                continue;
            if (r.address.endsWith(u".gif"_s))
                ++browser[0];
            else if (r.address.endsWith(u".jpg"_s))
                ++browser[1];
        }
        QCOMPARE(browser, (Counts{4, 4, 0, 1, 8, 1, 1, 6}));
        m_form->Text1->setText(HandWrittenPage::text());
        ShowDocStatistics();
        StatistikBox *box = StatistikBox::existing();
        QVERIFY(box);
        QCOMPARE(shown(box), browser);
    }

    void emptyDocumentShowsZeroBytesAndOneLine()
    {
        ShowDocStatistics();
        StatistikBox *box = StatistikBox::existing();
        QVERIFY(box);
        QCOMPARE(box->DocLength->text(), u"0 bytes"_s);
        QCOMPARE(box->TotLines->text(), u"1"_s);
        QCOMPARE(shown(box), (Counts{0, 0, 0, 0, 0, 0, 0, 0}));
    }

    // A document with CR LF line breaks: each counts two bytes, as in its file.
    void sizeCountsLineBreaksAsTheFileHoldsThem()
    {
        m_form->Text1->setText(u"ab\ncd\n"_s);
        m_form->format.lineBreak = TextCodec::LineBreak::CrLf;
        ShowDocStatistics();
        QCOMPARE(StatistikBox::existing()->DocLength->text(), u"8 bytes"_s);
        m_form->Text1->setText(QString(12000, u'x'));
        m_form->format.lineBreak = TextCodec::LineBreak::Lf;
        ShowDocStatistics();
        QCOMPARE(StatistikBox::existing()->DocLength->text(), u"12,000 bytes"_s);
    }

    // While open, a new run refreshes the counts; the time stays that of the
    // document the window was opened for.
    void secondRunRefreshesCountsButKeepsTheTime()
    {
        m_form->Text1->setText(u"<A HREF=\"a.htm\">"_s);
        m_form->StartTid->setText(u"2026-12-14 08:00"_s);
        ShowDocStatistics();
        StatistikBox *box = StatistikBox::existing();
        Form1 *other = m_doc.freshDocument();
        QVERIFY(other);
        other->StartTid->setText(u"2026-12-14 09:00"_s);
        other->Text1->setText(u"<IMG SRC=\"x.jpg\">\n<IMG SRC=\"y.jpg\">"_s);
        ShowDocStatistics();
        QCOMPARE(StatistikBox::existing(), box);
        QCOMPARE(shown(box), (Counts{0, 2, 0, 0, 0, 0, 0, 0}));
        QCOMPARE(box->TotLines->text(), u"2"_s);
        QCOMPARE(box->Timestamp->text(), u"2026-12-14 08:00"_s);
        // Closed and opened again: the new document's time.
        box->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!StatistikBox::existing());
        ShowDocStatistics();
        QCOMPARE(StatistikBox::existing()->Timestamp->text(), u"2026-12-14 09:00"_s);
    }

    // The window is the main window's: a click into a page leaves it in
    // front, and asked for again it comes forward with the keys, also for
    // another document.
    void shownAgainItTakesTheKeys_data()
    {
        QTest::addColumn<bool>("otherDocument");
        QTest::newRow("same document") << false;
        QTest::newRow("another document") << true;
    }
    void shownAgainItTakesTheKeys()
    {
        QFETCH(bool, otherDocument);
        QWidget *main = mainWindow();
        QVERIFY(main);
        ShowDocStatistics();
        StatistikBox *box = StatistikBox::existing();
        QVERIFY(box && box->isVisible());
        QVERIFY(box->isWindow());
        QCOMPARE(box->parentWidget(), main);
        QCOMPARE(box->windowHandle()->transientParent(), main->windowHandle());
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(box));

        Form1 *doc = otherDocument ? m_doc.freshDocument() : m_form;
        QVERIFY(doc);
        main->activateWindow();
        doc->Text1->setFocus();
        QTRY_COMPARE(QApplication::activeWindow(), main);
        QVERIFY(box->isVisible());
        QCOMPARE(box->windowHandle()->transientParent(), main->windowHandle());

        ShowDocStatistics();
        QCOMPARE(StatistikBox::existing(), box);
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(box));
        QCOMPARE(QGuiApplication::focusWindow(), box->windowHandle());
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_X);
        QCOMPARE(doc->Text1->text(), QString());
    }

    void withoutDocumentNothingShows()
    {
        m_doc.closeDocuments();
        ShowDocStatistics();
        QVERIFY(!StatistikBox::existing());
    }
};

QTEST_MAIN(TstStatistics)
#include "tst_Statistics.moc"
