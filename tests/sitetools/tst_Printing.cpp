#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTest>

#include "platform/FileDialogs.h"
#include "sitetools/Printing.h"
#include "sitetools/SiteServices.h"
#include "support/TestEnv.h"

using namespace Qt::StringLiterals;

namespace {
QString lines(int count, const QString &end = QString())
{
    QStringList l;
    for (int i = 1; i <= count; ++i)
        l << QStringLiteral("rad %1").arg(i);
    return l.join(QLatin1Char('\n')) + end;
}

int pdfPageCount(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    const QString data = QString::fromLatin1(f.readAll());
    int n = 0;
    for (auto it = page.globalMatch(data); it.hasNext(); it.next())
        ++n;
    return n;
}
} // namespace

class tst_Printing : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> m_env;

private Q_SLOTS:
    void initTestCase() { m_env = std::make_unique<TestEnv>(); }
    void cleanupTestCase() { m_env.reset(); }
    void init()
    {
        m_env->prompts->shown.clear();
        m_env->dialogs->titles.clear();
    }
    void pagination_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("pageSizes");
        QTest::newRow("130 lines") << lines(130) << QList<int>{60, 60, 10};
        QTest::newRow("60 lines") << lines(60) << QList<int>{60};
        // A final line break starts no page with only its header.
        QTest::newRow("60 lines and a final break") << lines(60, "\n") << QList<int>{60};
        QTest::newRow("61 lines") << lines(61, "\r\n") << QList<int>{60, 1};
        QTest::newRow("one long line") << QString(250, QLatin1Char('x')) << QList<int>{3};
        QTest::newRow("empty lines count") << QStringLiteral("a\n\n\nb") << QList<int>{4};
        QTest::newRow("nothing") << QString() << QList<int>{0};
    }
    void pagination()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, pageSizes);
        const QList<QStringList> pages = PaginateText(text);
        QList<int> sizes;
        for (const QStringList &p : pages)
            sizes << int(p.size());
        QCOMPARE(sizes, pageSizes);
    }

    void longLinesSplitAt110()
    {
        const QString line = QString(110, QLatin1Char('a')) + QString(110, QLatin1Char('b')) + QString(30, QLatin1Char('c'));
        const QList<QStringList> pages = PaginateText(QStringLiteral("före\r\n") + line + QStringLiteral("\r\nefter"));
        QCOMPARE(pages.size(), 1);
        const QStringList &p = pages.first();
        QCOMPARE(p.size(), 5);
        QCOMPARE(p.at(0), QStringLiteral("före"));
        QCOMPARE(p.at(1), QString(110, QLatin1Char('a')));
        QCOMPARE(p.at(2), QString(110, QLatin1Char('b')));
        QCOMPARE(p.at(3), QString(30, QLatin1Char('c')));
        QCOMPARE(p.at(4), QStringLiteral("efter"));
        QCOMPARE(PaginateText(QString(110, QLatin1Char('x'))).first().size(), 1);
    }

    void splitToWidth_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("fits") << u"abcdefghij"_s << QStringList{u"abcdefghij"_s};
        QTest::newRow("one over") << u"abcdefghijk"_s << QStringList{u"abcdefghij"_s, u"k"_s};
        QTest::newRow("wide letters") << u"WWWWWWWa"_s << QStringList{u"WWW"_s, u"WWW"_s, u"Wa"_s};
        QTest::newRow("wide and narrow") << u"aaaaaaaaWbb"_s << QStringList{u"aaaaaaaa"_s, u"Wbb"_s};
        // A letter wider than the page still prints, alone on its line.
        QTest::newRow("letter wider than the page") << u"a@b"_s << QStringList{u"a"_s, u"@"_s, u"b"_s};
        // Never between the halves of a character outside the BMP, nor
        // between a letter and its accent.
        QTest::newRow("surrogate pair") << (u"aaaaaaaaa"_s + QString::fromUcs4(U"\U0001F600") + u"b"_s)
                                        << QStringList{u"aaaaaaaaa"_s, QString::fromUcs4(U"\U0001F600") + u"b"_s};
        QTest::newRow("accent") << u"aaaaaaaaae\u0301b"_s << QStringList{u"aaaaaaaaa"_s, u"e\u0301b"_s};
        QTest::newRow("empty") << QString() << QStringList{QString()};
    }
    void splitToWidth()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, parts);
        // Each UTF-16 unit one unit wide, "W" three, "@" twelve; the page ten.
        const PrintMeasure measure = [](const QString &s) {
            qreal w = 0;
            for (QChar c : s)
                w += c == u'W' ? 3 : c == u'@' ? 12 : 1;
            return w;
        };
        QCOMPARE(SplitToWidth(line, measure, 10), parts);
    }

    // On A4, with the metrics the printing itself uses: every character of
    // a wide line prints, and no printed line is wider than the page.
    void wideLinesReachThePaper_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("109 W") << QString(109, u'W');
        QTest::newRow("a long tag")
            << u"<BODY BGCOLOR=\"#FFFFFF\" TEXT=\"#000000\" LINK=\"#0000FF\" VLINK=\"#800080\" "
               "BACKGROUND=\"bilder/BAKGRUND.GIF\" ALINK=\"#FF0000\">"_s;
        QTest::newRow("250 Swedish letters") << QString(250, QChar(0x00C5));
        QTest::newRow("tabs") << (QString(30, u'\t') + QString(40, u'M'));
    }
    void wideLinesReachThePaper()
    {
        QFETCH(QString, line);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_env->file(QStringLiteral("bred.pdf")));
        printer.setPageSize(QPageSize(QPageSize::A4));
        const PrintMeasure measure = PrintLineMeasure(printer);
        const qreal width = PrintLineWidth(printer);
        QVERIFY(width > 0);
        const QString text = u"före\r\n"_s + line + u"\r\nefter"_s;
        const QList<QStringList> pages = PaginateTextFor(printer, text);
        QStringList printed;
        for (const QStringList &page : pages) {
            QVERIFY(page.size() <= PrintLinesPerPage);
            printed += page;
        }
        QVERIFY(printed.size() >= 3);
        QCOMPARE(printed.first(), u"före"_s);
        QCOMPARE(printed.last(), u"efter"_s);
        const QStringList middle = printed.mid(1, printed.size() - 2);
        QCOMPARE(middle.join(QString()), line);
        for (const QString &l : middle)
            QVERIFY2(l.size() == 1 || measure(l) <= width, qPrintable(l));
        m_env->dialogs->printResults << true;
        PrintTextPages(text, u"bred.htm"_s, printer);
        QCOMPARE(pdfPageCount(printer.outputFileName()), 1);
    }

    // Lines broken at the page's width count towards its sixty.
    void brokenLinesFillPages()
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_env->file(QStringLiteral("sidor.pdf")));
        printer.setPageSize(QPageSize(QPageSize::A4));
        const QString wide = QString(109, u'W');
        const qsizetype perLine = SplitToWidth(wide, PrintLineMeasure(printer), PrintLineWidth(printer)).size();
        QVERIFY(perLine >= 2);
        const QList<QStringList> pages = PaginateTextFor(printer, QStringList(60, wide).join(u'\n'));
        qsizetype total = 0;
        for (const QStringList &page : pages) {
            QVERIFY(page.size() <= PrintLinesPerPage);
            total += page.size();
        }
        QCOMPARE(total, 60 * perLine);
        QCOMPARE(pages.size(), (60 * perLine + PrintLinesPerPage - 1) / PrintLinesPerPage);
    }

    void headerNamesTheDocument()
    {
        const QDateTime now(QDate(2026, 12, 14), QTime(10, 30));
        for (int page = 1; page <= 3; ++page) {
            const auto fields = PrintHeaderFields(QStringLiteral("/webb/Sida.htm"), page, now);
            QCOMPARE(fields.size(), 4);
            QCOMPARE(fields.at(0), qMakePair(QStringLiteral("Dokument:"), QStringLiteral("/webb/Sida.htm")));
            QCOMPARE(fields.at(1).first, QStringLiteral("Datum:"));
            QCOMPARE(fields.at(1).second, QLocale::system().toString(now.date(), QLocale::ShortFormat));
            QCOMPARE(fields.at(2).first, QStringLiteral("Tid:"));
            QCOMPARE(fields.at(3), qMakePair(QStringLiteral("Sida:"), QString::number(page)));
        }
    }

    void printsToPdf()
    {
        TestEnv &env = *m_env;
        const QString pdf = env.file(QStringLiteral("utskrift.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        env.dialogs->printResults << true;
        PrintTextPages(lines(130) + QStringLiteral("\n") + QString(300, QChar(0x00E5)), QStringLiteral("Dokument:1"),
                       printer);
        QCOMPARE(env.dialogs->titles, QStringList{QStringLiteral("Skriv ut")});
        QVERIFY(QFile::exists(pdf));
        // 130 lines and one of 300 characters (three printed lines): 60, 60 and 13.
        QCOMPARE(pdfPageCount(pdf), 3);
        QVERIFY(env.prompts->shown.isEmpty());
    }

    void cancelPrintsNothing()
    {
        TestEnv &env = *m_env;
        const QString pdf = env.file(QStringLiteral("inget.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        env.dialogs->printResults << false;
        PrintTextPages(lines(10), QStringLiteral("a.htm"), printer);
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(env.prompts->shown.isEmpty());
    }

    // Where a print to a file goes unless the user says otherwise: "@" stands
    // for a folder that exists, "~" for the home folder.
    void printFileProposal_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("proposal");
        QTest::newRow("saved document") << QStringLiteral("@/stat.htm") << QStringLiteral("@/stat.pdf");
        QTest::newRow("dots in the name") << QStringLiteral("@/rapport.final.htm") << QStringLiteral("@/rapport.final.pdf");
        QTest::newRow("folder gone") << QStringLiteral("/finns/inte/stat.htm") << QStringLiteral("~/stat.pdf");
        QTest::newRow("new document") << QStringLiteral("rapport.pdf") << QStringLiteral("~/rapport.pdf");
        QTest::newRow("no name") << QString() << QStringLiteral("~/dokument.pdf");
    }

    void printFileProposal()
    {
        QFETCH(QString, name);
        QFETCH(QString, proposal);
        const QString folder = m_env->root();
        const auto expand = [&folder](QString s) {
            if (s.startsWith(QLatin1Char('@')))
                return folder + s.mid(1);
            if (s.startsWith(QLatin1Char('~')))
                return QDir::homePath() + s.mid(1);
            return s;
        };
        QCOMPARE(PrintFileProposal(expand(name)), expand(proposal));
    }

    // Qt's print dialog takes the proposal into its output-file box.
    void printDialogShowsTheProposal()
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(QStringLiteral("stat.htm"));
        QPrintDialog dialog(&printer);
        const QString pdf = m_env->file(QStringLiteral("stat.pdf"));
        proposePrintFile(dialog, pdf);
        auto *box = dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
        QVERIFY(box);
        QCOMPARE(box->text(), pdf);
    }

    void unwritableOutputIsReported()
    {
        TestEnv &env = *m_env;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(env.file(QStringLiteral("finns/inte/ut.pdf")));
        env.dialogs->printResults << true;
        env.prompts->expect(QStringLiteral("kunde inte skrivas ut"), Answer::OK, QStringLiteral("Utskrift"));
        PrintTextPages(lines(3), QStringLiteral("a.htm"), printer);
        QVERIFY(env.prompts->allUsed());
    }
};

QTEST_MAIN(tst_Printing)
#include "tst_Printing.moc"
