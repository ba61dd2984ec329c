// Typing in a very long line: a document of ordinary HTML lines with one line
// of 200,000 characters (HTML written without line breaks, as some tools
// save it), opened through the program's own open path with tag colouring.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_long_line [--keys N] [--length N] [--picture | --unbroken]
//
// With --unbroken the long line is one run of letters and digits with no
// blank anywhere (minified script, long data): nowhere to break it.
// Measured on this machine: a key there must take at most 30 ms, for a run of
// 200,000 characters and one of 1,000,000 (--length 1000000), and the
// megabyte must open in under 2 s.
// Prints the time of one keystroke (its handling and the repaint it causes)
// in the middle of the long line, at its start and at its end, and on an
// ordinary line of the same document; then the same for a bare
// QPlainTextEdit holding the same text without formats, with and without
// wrapping, for comparison. Each figure is wall-clock time and the thread's
// own CPU time. With BENCH_EACH set in the environment every key's CPU time
// is printed as well.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "core/base/AppState.h"
#include "core/base/Preferences.h"
#include "shell/MDIForm1.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/AppPaths.h"
#include "platform/HeapTuning.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"

namespace {

class AnswerEverything : public Prompts {
public:
    int messageBox(const MessageRequest &r) override
    {
        std::fprintf(stderr, "  (meddelande: %s)\n", qPrintable(r.title));
        return r.buttons == MsgButtons::YesNo || r.buttons == MsgButtons::YesNoCancel ? Answer::No : Answer::OK;
    }
    QString inputBox(const QString &, const QString &, const QString &) override { return QString(); }
};

// One section of ordinary HTML, several lines.
QString section(int n)
{
    const QString i = QString::number(n);
    return QStringLiteral("<!-- Avsnitt ") + i + QStringLiteral(" -->\n<h2>Avsnitt ") + i
           + QStringLiteral("</h2>\n<p>Det här är ett vanligt stycke text som beskriver något på sidan, med en "
                            "<b>fet fras</b> och\nen <a href=\"sida")
           + i
           + QStringLiteral(".htm\">länk till nästa sida</a> mitt i meningen. Texten fortsätter en stund till\n"
                            "innan stycket tar slut, <i>precis</i> som på en riktig hemsida från förr.</p>\n"
                            "<table border=\"1\" width=\"100%\">\n<tr><td>Namn</td><td>Värde ")
           + i
           + QStringLiteral("</td></tr>\n</table>\n<p><img src=\"bilder/bild") + i
           + QStringLiteral(".gif\" width=\"120\" height=\"80\" alt=\"Bild\"> Bildtext till bilden.</p>\n");
}

// Ordinary lines, then the long line, then ordinary lines again. The long
// line is sections without line breaks or, with picture, one picture tag
// whose source is inline data (nowhere to break the line but anywhere).
QString document(int longLength, bool picture, bool unbroken, int *longStart)
{
    QString s = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html>\n<head>\n"
                               "<title>Provsida</title>\n</head>\n<body>\n");
    int n = 0;
    for (int k = 0; k < 60; ++k)
        s += section(n++);
    QString line;
    if (unbroken) {
        const QString chunk = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");
        while (line.size() < longLength)
            line += chunk;
        line.truncate(longLength);
    } else if (picture) {
        line = QStringLiteral("<img src=\"data:image/png;base64,");
        const QString digits = QStringLiteral("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg");
        while (line.size() < longLength - 2)
            line += digits;
        line.truncate(longLength - 2);
        line += QStringLiteral("\">");
    } else {
        while (line.size() < longLength) {
            QString part = section(n++);
            part.replace(QLatin1Char('\n'), QLatin1Char(' '));
            line += part;
        }
        line.truncate(longLength);
    }
    *longStart = int(s.size());
    s += line + QLatin1Char('\n');
    for (int k = 0; k < 60; ++k)
        s += section(n++);
    return s + QStringLiteral("</body>\n</html>\n");
}

double ms(qint64 ns)
{
    return ns / 1e6;
}

qint64 cpuNow()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

struct Stats {
    double median = 0, p95 = 0, max = 0;
};

Stats stats(QList<qint64> ns)
{
    std::sort(ns.begin(), ns.end());
    Stats s;
    if (ns.isEmpty())
        return s;
    s.median = ms(ns.at(ns.size() / 2));
    s.p95 = ms(ns.at(qMin<qsizetype>(ns.size() - 1, (ns.size() * 95) / 100)));
    s.max = ms(ns.last());
    return s;
}

// One typed character as the platform delivers it, with the repaint it causes.
void typeKey(QWidget *ed, QChar c, qint64 *wall, qint64 *cpu)
{
    int key = Qt::Key_unknown;
    if (c.unicode() < 0x80 && c.isLetter())
        key = Qt::Key_A + (c.toUpper().unicode() - 'A');
    else if (c.unicode() < 0x80)
        key = c.unicode();
    QElapsedTimer t;
    const qint64 cpu0 = cpuNow();
    t.start();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(ed, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(ed, &release);
    QCoreApplication::processEvents();
    *wall = t.nsecsElapsed();
    *cpu = cpuNow() - cpu0;
}

void placeCaret(QPlainTextEdit *ed, int pos)
{
    QTextCursor c = ed->textCursor();
    c.setPosition(pos);
    ed->setTextCursor(c);
    ed->ensureCursorVisible();
    ed->viewport()->repaint();
    QCoreApplication::processEvents();
}

// Types keys characters at pos and prints the figures. A tag with an
// attribute (its end tag follows the ">"), text with a Swedish letter and
// blanks; never a line break, so the line stays long.
void typeAt(QPlainTextEdit *ed, int pos, int keys, const char *label)
{
    placeCaret(ed, pos);
    const QString cycle = QStringLiteral("<b class=x>Hej på dig ");
    QList<qint64> wall, cpu;
    for (int k = 0; k < keys; ++k) {
        qint64 w = 0, c = 0;
        typeKey(ed, cycle.at(k % cycle.size()), &w, &c);
        if (qEnvironmentVariableIsSet("BENCH_EACH"))
            std::printf("  '%s' %.1f ms\n", qPrintable(QString(cycle.at(k % cycle.size()))), ms(c));
        wall << w;
        cpu << c;
    }
    const Stats w = stats(wall), c = stats(cpu);
    std::printf("%-44s median %8.2f ms, p95 %8.2f ms, längsta %8.2f ms (cpu: median %8.2f, p95 %8.2f, längsta %8.2f)\n",
                label, w.median, w.p95, w.max, c.median, c.p95, c.max);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    // The heap as the program sets it: a key in a long line makes its layout
    // anew, and where that memory comes from is much of what a key costs.
    tuneHeapForBigDocuments(argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int keys = 40;
    int length = 200000;
    bool picture = false;
    bool unbroken = false;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--picture") == 0)
            picture = true;
        if (qstrcmp(argv[i], "--unbroken") == 0)
            unbroken = true;
        if (i + 1 == argc)
            break;
        if (qstrcmp(argv[i], "--keys") == 0)
            keys = qMax(5, atoi(argv[i + 1]));
        else if (qstrcmp(argv[i], "--length") == 0)
            length = qMax(1000, atoi(argv[i + 1]));
    }
    QTemporaryDir dir;
    qputenv("ORBELUNE_HOME", QFile::encodeName(dir.path() + QStringLiteral("/app")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + QStringLiteral("/config")));
    QApplication app(argc, argv);
    AppPaths::ensureInstalled();
    Services::setPrompts(std::make_unique<AnswerEverything>());
    SettingsStore &settings = Services::settings();
    settings.set(QStringLiteral("Default"), QStringLiteral("MaxKbColorText"), QStringLiteral("100000000"));
    settings.set(QStringLiteral("Default"), QStringLiteral("ChkBrokenLinks"), QStringLiteral("0"));
    settings.set(QStringLiteral("Default"), QStringLiteral("AddStopTaggs"), QStringLiteral("1"));
    Prefs::UseColorTaggs.set(QStringLiteral("1"));
    Prefs::SyntaxHelp.set(QStringLiteral("1"));
    Prefs::AssistanceHelp.set(QStringLiteral("0"));

    MDIForm1 *main = MDIForm1::instance();
    main->resize(1280, 900);
    main->show();
    QCoreApplication::processEvents();

    int longStart = 0;
    const QString text = document(length, picture, unbroken, &longStart);
    const QString path = dir.path() + QStringLiteral("/lång_rad.htm");
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0)
            return 1;
    }
    std::printf("Orbelune: skriva i en rad på %d tecken bland vanliga rader (%d tangenttryck per läge)\n", length, keys);

    QElapsedTimer open;
    open.start();
    if (!OpenDocument(path))
        return 1;
    Form1 *f = ActiveDocument();
    if (!f)
        return 1;
    RichEdit *ed = f->Text1;
    f->subWindow()->showMaximized();
    ed->viewport()->repaint();
    QCoreApplication::processEvents();
    ed->finishColoring();
    std::printf("öppnad och färgkodad på %.1f ms; %d rader\n", ms(open.nsecsElapsed()), ed->lineCount());

    const int mid = longStart + length / 2;
    typeAt(ed, mid, keys, "Orbelune, mitt i den långa raden:");
    typeAt(ed, longStart, keys, "Orbelune, i början av den långa raden:");
    typeAt(ed, ed->document()->findBlock(longStart).position() + ed->document()->findBlock(longStart).length() - 1,
           keys, "Orbelune, i slutet av den långa raden:");
    typeAt(ed, longStart / 2, keys, "Orbelune, på en vanlig rad:");
    CloseDocumentWindows(UnsavedChanges::Discard);
    MDIForm1::destroyInstance();

    // The same text in a bare editor of the same size, for comparison.
    for (const bool wrap : {true, false}) {
        // Word wrapping takes minutes on an unbroken run: that is what is measured above.
        if (wrap && unbroken)
            continue;
        QPlainTextEdit bare;
        bare.setFont(QFont(QStringLiteral("Arial"), 10));
        bare.setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        bare.resize(1260, 780);
        bare.show();
        bare.setPlainText(text);
        QCoreApplication::processEvents();
        typeAt(&bare, mid, keys, wrap ? "QPlainTextEdit med radbrytning, mitt i:" : "QPlainTextEdit utan radbrytning, mitt i:");
    }
    return 0;
}
