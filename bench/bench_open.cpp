// Opening (and saving) a 10 MB HTML document without tag colouring.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_open
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "core/base/AppState.h"
#include "core/base/Preferences.h"
#include "shell/MDIForm1.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"

namespace {

// Nothing may wait for a user here: a message box is printed and answered Cancel.
class NoPrompts : public Prompts {
public:
    int messageBox(const MessageRequest &r) override
    {
        qWarning("unexpected message box: %s", qPrintable(r.text));
        return Answer::Cancel;
    }
    QString inputBox(const QString &, const QString &, const QString &) override { return QString(); }
};

// Rows are appended until the buffer reaches 10 MiB (10,485,760 bytes), so the result overshoots
// by at most one row plus the closing tags. The row number appears twice in each row, so no two
// rows are alike. The \xe4, \xf6 and \xe5 bytes are single Latin-1 bytes, not UTF-8.
QByteArray tenMegabytesOfHtml()
{
    QByteArray out = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\">\r\n<HTML>\r\n<HEAD>\r\n"
                     "<TITLE>Stor sida</TITLE>\r\n</HEAD>\r\n<BODY BGCOLOR=\"#FFFFFF\">\r\n";
    int row = 0;
    while (out.size() < 10 * 1024 * 1024) {
        out += "<TR><TD><A HREF=\"sida" + QByteArray::number(row) + ".htm\">R\xe4ksm\xf6rg\xe5s nummer "
               + QByteArray::number(row) + "</A></TD><TD><IMG SRC=\"bild.gif\" WIDTH=10 HEIGHT=10></TD>"
               "<TD><!-- kommentar --><B>fet</B> och <I>kursiv</I> text</TD></TR>\r\n";
        ++row;
    }
    return out + "</BODY>\r\n</HTML>\r\n";
}

// Takes the list by value, so sorting leaves the caller's list alone. With five timings it returns
// index 2, the third smallest; with an even count it returns the upper of the two middle values.
qint64 median(QList<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

} // namespace

class BenchOpen : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_path;

private Q_SLOTS:
    // The home and config variables are pointed into the temporary folder before the services and
    // app state are reset and the main window is created. Colouring is switched off here, so every
    // open below is timed without tag colouring.
    void initTestCase()
    {
        qputenv("ORBELUNE_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/app")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/config")));
        Services::reset();
        Services::setPrompts(std::make_unique<NoPrompts>());
        AppState::reset();
        Prefs::UseColorTaggs.set(QStringLiteral("0"));
        SetDocumentActivation(true);
        m_path = m_dir.path() + QStringLiteral("/stor.htm");
        QFile f(m_path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(tenMegabytesOfHtml());
        f.close();
        MDIForm1 *m = MDIForm1::instance();
        m->resize(1200, 800);
        m->show();
        QVERIFY(QTest::qWaitForWindowExposed(m));
    }

    void cleanupTestCase() { MDIForm1::destroyInstance(); }

    void openTenMegabytes()
    {
        QList<qint64> open, shown, save;
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer t;
            t.start();
            QVERIFY(OpenDocument(m_path));
            open << t.elapsed();
            QCoreApplication::processEvents();   // the first paint
            // The timer is not restarted after the first read, so this figure includes the open
            // and always is at least the open time.
            shown << t.elapsed();
            Form1 *f = ActiveDocument();
            QVERIFY(f);
            // The check uses 10,000,000, which is below the 10,485,760 bytes written, so a load
            // that stops short of the whole file fails here.
            QCOMPARE(f->Text1->textLength() > 10'000'000, true);
            t.restart();
            QVERIFY(SaveDocument(m_path, 0));
            save << t.elapsed();
            CloseDocumentWindow(f, UnsavedChanges::Discard);
            // Objects queued for deferred deletion are destroyed now, so each round starts without
            // the previous window still alive.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        qInfo("10 MB HTML, colouring off, median of 5: open %lld ms, open and first paint %lld ms, save %lld ms",
              median(open), median(shown), median(save));
        // Only open and close are repeated here; saving is timed only in the loop above.
        QBENCHMARK {
            QVERIFY(OpenDocument(m_path));
            CloseDocumentWindow(ActiveDocument(), UnsavedChanges::Discard);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};

QTEST_MAIN(BenchOpen)
#include "bench_open.moc"
