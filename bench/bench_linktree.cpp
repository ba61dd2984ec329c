// The link structure of a site of 2,000 pages: the first level of an index
// that links every page (names written in other letter case than on disk,
// anchors and a missing page among them), the whole site walked page by
// page as clicks would, and the link page's tree shown for the index.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_linktree
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "sidepanel/LinkStructurePage.h"
#include "documents/LinkTree.h"

namespace {

constexpr int Pages = 2000;

QString pageName(int i)
{
    return QStringLiteral("sidor/sida%1.htm").arg(i, 4, 10, QLatin1Char('0'));
}

} // namespace

class BenchLinkTree : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_site;
    QString m_index;
    QString m_indexText;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_site = m_dir.path() + QStringLiteral("/site");
        QVERIFY(QDir().mkpath(m_site + QStringLiteral("/sidor")));
        QString index = QStringLiteral("<HTML><BODY>\r\n");
        for (int i = 0; i < Pages; ++i) {
            // Every page links the index back, its neighbours and a picture.
            QFile f(m_site + QLatin1Char('/') + pageName(i));
            QVERIFY(f.open(QIODevice::WriteOnly));
            const QString next = QFileInfo(pageName((i + 1) % Pages)).fileName();
            const QString prev = QFileInfo(pageName((i + Pages - 1) % Pages)).fileName();
            f.write(QStringLiteral("<A HREF=\"../index.htm\">Hem</A> <a href=\"%1\">n</a> <a href=\"%2#topp\">f</a>"
                                   " <IMG SRC=\"bild.gif\"> <a href=\"../bilder/\">b</a>\r\n")
                        .arg(next, prev)
                        .toUtf8());
            const QString written = i % 2 ? pageName(i).toUpper() : pageName(i);
            index += QStringLiteral("<A HREF=\"%1\">Sida %2</A><BR>\r\n").arg(written).arg(i);
        }
        index += QStringLiteral("<A HREF=\"saknas.htm\">x</A>\r\n</BODY></HTML>\r\n");
        m_index = m_site + QStringLiteral("/index.htm");
        QFile f(m_index);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(index.toUtf8());
        m_indexText = index;
    }

    void firstLevel()
    {
        int added = 0;
        QBENCHMARK {
            LinkTree::Model m;
            const int doc = m.addDocument(m_index, m_site);
            added = m.addLinks(doc, m_indexText);
        }
        QCOMPARE(added, Pages + 1);
    }

    void wholeSiteWalked()
    {
        int nodes = 0;
        QBENCHMARK {
            LinkTree::Model m;
            const int doc = m.addDocument(m_index, m_site);
            m.addLinks(doc, m_indexText);
            QString text;
            for (int i = doc + 1; i < m.count(); ++i) {
                const LinkTree::Node n = m.node(i);
                if (n.file.isEmpty() || n.isFolder)
                    continue;
                if (LinkTree::readPageText(n.file, text) == LinkTree::ReadResult::Ok)
                    m.addLinks(i, text);
            }
            nodes = m.count();
        }
        QVERIFY(nodes > Pages);
    }

    void pageShowsTheIndex()
    {
        LinkStructurePage page;
        page.resize(300, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QBENCHMARK {
            page.showDocument(m_index, m_indexText);
            QCoreApplication::processEvents();
        }
        QCOMPARE(page.Tree->topLevelItem(0)->child(0)->childCount(), Pages + 1);
    }
};

QTEST_MAIN(BenchLinkTree)
#include "bench_linktree.moc"
