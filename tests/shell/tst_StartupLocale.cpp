#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include "core/pickers/FolderBrowser.h"
#include "shell/Startup.h"
#include "documents/Form1.h"
#include "documents/Openmenu.h"
#include "platform/FileDialogs.h"
#include "sitetools/Statistics.h"
#include "support/DocumentCase.h"

using namespace Qt::StringLiterals;

// The start-up's language set-up on a machine whose locale is not Swedish
// (this program runs under the C locale, set before the application is
// made): dates, type names and Qt's own texts still come out Swedish.
class TstStartupLocale : public QObject {
    Q_OBJECT

    DocumentCase m_doc;

    // The text in a column of the file dialog's detail view for the entry of
    // that name; empty while the entry is not listed.
    static QString cellOf(QTreeView *view, const QString &name, int col)
    {
        QAbstractItemModel *model = view ? view->model() : nullptr;
        if (!model)
            return QString();
        const QModelIndex root = view->rootIndex();
        for (int r = 0; r < model->rowCount(root); ++r)
            if (model->index(r, 0, root).data().toString() == name)
                return model->index(r, col, root).data().toString();
        return QString();
    }

    QString makeFolder()
    {
        const QString folder = m_doc.env()->file(u"webb"_s);
        m_doc.env()->writeFile(u"webb/sida.html"_s, "<html><body>Hej</body></html>\r\n");
        QDir().mkpath(folder + u"/bilder.html"_s);
        return folder;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The fault shows only when the machine's own locale is another.
        QCOMPARE(QLocale::system().name(), u"C"_s);
        SetUpSwedish();
        m_doc.start();
    }
    void cleanupTestCase()
    {
        StatistikBox::destroyInstance();
        m_doc.stop();
    }

    void numbersAndDatesAreSwedish()
    {
        QCOMPARE(QLocale().name(), u"sv_SE"_s);
        QCOMPARE(QLocale().toString(QDate(2026, 12, 15), QLocale::ShortFormat), u"2026-12-15"_s);
    }

    // The open-document dialog: the type names of the system's file types
    // and the creation dates.
    void openDialogTypesAndDates()
    {
        const QString folder = makeFolder();
        Openmenu dlg;
        dlg.Combo1->addItems({u"HTML-dokument (*.html)"_s});
        QVERIFY(dlg.Dir1->setFolder(folder));
        QCOMPARE(dlg.entryColumns(u"sida.html"_s).value(Openmenu::ColType), u"html-dokument"_s);
        QCOMPARE(dlg.entryColumns(u"bilder.html"_s).value(Openmenu::ColType), u"mapp"_s);
        static const QRegularExpression swedishDate(u"^\\d{4}-\\d{2}-\\d{2}$"_s);
        const QString created = dlg.entryColumns(u"sida.html"_s).value(Openmenu::ColCreated);
        QVERIFY2(swedishDate.match(created).hasMatch(), qPrintable(created));
    }

    // Document statistics: when the document was opened.
    void statisticsDate()
    {
        m_doc.freshState();
        m_doc.env()->clock->current = QDateTime(QDate(2026, 12, 15), QTime(8, 50, 48));
        Form1 *form = m_doc.freshDocument();
        QVERIFY(form);
        ShowDocStatistics();
        StatistikBox *box = StatistikBox::existing();
        QVERIFY(box);
        QCOMPARE(box->Timestamp->text(), u"2026-12-15, 08:50"_s);
        StatistikBox::destroyInstance();
        m_doc.closeDocuments();
    }

    // Qt's file dialog: a file's size in the detail view, in the program's
    // locale and whole in its column.
    void fileDialogSizes_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("bytes") << qint64(28) << u"28 byte"_s;
        QTest::newRow("MiB") << qint64(1530000) << u"1,46 MiB"_s;
    }
    void fileDialogSizes()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, shown);
        const QString name = QLatin1String(QTest::currentDataTag()) + u".bin"_s;
        const QString folder = makeFolder();
        m_doc.env()->writeFile(u"webb/"_s + name, QByteArray(bytes, 'x'));
        QString size;
        bool whole = false;
        QTimer::singleShot(0, this, [&] {
            auto *dlg = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            auto *view = dlg->findChild<QTreeView *>(u"treeView"_s);
            // The folder is read in the background.
            if (QTest::qWaitFor([&] { return !cellOf(view, name, 1).isEmpty(); })) {
                size = cellOf(view, name, 1);
                whole = view->header()->sectionResizeMode(1) == QHeaderView::ResizeToContents;
            }
            dlg->reject();
        });
        FileDialogRequest request;
        request.title = u"Öppna"_s;
        request.startDir = folder;
        QVERIFY(!QtFileDialogs().openFile(request));
        QCOMPARE(size, shown);
        QVERIFY(whole);
    }

    // Qt's file dialog: a folder's type, the dates of the detail view and
    // the side list's entry for the whole file system.
    void fileDialogDetails()
    {
        const QString folder = makeFolder();
        QString folderType, fileType, fileDate;
        QStringList sideList;
        QTimer::singleShot(0, this, [&] {
            auto *dlg = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            auto *view = dlg->findChild<QTreeView *>(u"treeView"_s);
            const auto column = [view](const QString &name, int col) { return cellOf(view, name, col); };
            // The folder is read in the background.
            const bool listed = QTest::qWaitFor(
                [&] { return !column(u"bilder.html"_s, 2).isEmpty() && !column(u"sida.html"_s, 2).isEmpty(); });
            if (listed) {
                folderType = column(u"bilder.html"_s, 2);
                fileType = column(u"sida.html"_s, 2);
                fileDate = column(u"sida.html"_s, 3);
            }
            if (auto *side = dlg->findChild<QListView *>(u"sidebar"_s)) {
                for (int r = 0; r < side->model()->rowCount(); ++r)
                    sideList << side->model()->index(r, 0).data().toString();
            }
            dlg->reject();
        });
        FileDialogRequest request;
        request.title = u"Öppna"_s;
        request.startDir = folder;
        QVERIFY(!QtFileDialogs().openFile(request));
        QCOMPARE(folderType, u"Mapp"_s);
        QCOMPARE(fileType, u"HTML-dokument"_s);
        static const QRegularExpression swedishDateTime(u"^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}$"_s);
        QVERIFY2(swedishDateTime.match(fileDate).hasMatch(), qPrintable(fileDate));
        QVERIFY2(sideList.contains(u"Dator"_s), qPrintable(sideList.join(u'|')));
    }
};

int main(int argc, char **argv)
{
    qputenv("LC_ALL", "C");
    qputenv("LANG", "C");
    QApplication app(argc, argv);
    TstStartupLocale test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_StartupLocale.moc"
