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
