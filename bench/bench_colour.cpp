// Opening and typing in big HTML documents, through the program's own open
// path: read, decode, document window, tag colouring and the first paint.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_colour [--keys N]
//
// Prints the open-and-colour time of generated documents of 1 MB and 10 MB,
// the time of one keystroke (its handling and the repaint it causes) with the
// caret at 0.1 %, 50 % and 99.9 % of the 10 MB document, and the time of
// typing "<!--" near its top. A key and a paste ("Klistra in") made at once
// after opening, while the idle colouring goes on, are timed too. Each figure is given as wall-clock time and as
// the thread's own CPU time, which other programs on the machine do not
// disturb. With BENCH_ROUNDS set in the environment every pause of the idle
// colouring longer than 10 ms is printed with its number.

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMdiSubWindow>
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
#include "documents/TagScanner.h"
#include "platform/AppPaths.h"
#include "platform/HeapTuning.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"

namespace {

// Nothing may wait for a person: every box answers at once.
class AnswerEverything : public Prompts {
public:
    int messageBox(const MessageRequest &r) override
    {
        std::fprintf(stderr, "  (meddelande: %s)\n", qPrintable(r.title));
        return r.buttons == MsgButtons::YesNo || r.buttons == MsgButtons::YesNoCancel ? Answer::No : Answer::OK;
    }
    QString inputBox(const QString &, const QString &, const QString &) override { return QString(); }
};

// HTML of the kind a site holds: headings, prose with inline tags and
// links, tables, pictures, lists and comments, about one tag per 30 characters.
QByteArray generateHtml(qsizetype bytes)
{
    QString s;
    s.reserve(bytes + 4096);
    s += QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html>\n<head>\n"
                        "<title>Provsida</title>\n<meta name=\"author\" content=\"Orbelune\">\n</head>\n"
                        "<body bgcolor=\"#FFFFFF\" text=\"#000000\">\n");
    int i = 0;
    while (s.size() < bytes) {
        const QString n = QString::number(i++);
        s += QStringLiteral("<!-- Avsnitt ") + n + QStringLiteral(" -->\n<h2>Avsnitt ") + n
             + QStringLiteral("</h2>\n<p>Det här är ett vanligt stycke text som beskriver något på sidan, med en "
                              "<b>fet fras</b> och\nen <a href=\"sida")
             + n
             + QStringLiteral(".htm\">länk till nästa sida</a> mitt i meningen. Texten fortsätter en stund till\n"
                              "innan stycket tar slut, <i>precis</i> som på en riktig hemsida från förr.</p>\n"
                              "<table border=\"1\" width=\"100%\">\n<tr><td>Namn</td><td>Värde ")
             + n
             + QStringLiteral("</td></tr>\n</table>\n<p><img src=\"bilder/bild") + n
             + QStringLiteral(".gif\" width=\"120\" height=\"80\" alt=\"Bild\"> Bildtext till bilden.</p>\n"
                              "<ul>\n<li>Första punkten i listan</li>\n<li>Andra punkten</li>\n</ul>\n");
    }
    s += QStringLiteral("</body>\n</html>\n");
    return s.toUtf8();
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

struct Times {
    qint64 wall = 0;
    qint64 cpu = 0;
};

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

// One key as the platform delivers it, with the repaint it causes.
Times pressKey(RichEdit *ed, int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    QElapsedTimer t;
    const qint64 cpu0 = cpuNow();
    t.start();
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(ed, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(ed, &release);
    // The repaint of what the keystroke changed, as the event loop does it.
    QCoreApplication::processEvents();
    return Times{t.nsecsElapsed(), cpuNow() - cpu0};
}

// One typed character.
Times typeKey(RichEdit *ed, QChar c)
{
    int key = Qt::Key_unknown;
    QString text(c);
    if (c == QLatin1Char('\n')) {
        key = Qt::Key_Return;
        text = QStringLiteral("\r");
    } else if (c.unicode() < 0x80 && c.isLetter()) {
        key = Qt::Key_A + (c.toUpper().unicode() - 'A');
    } else if (c.unicode() < 0x80) {
        key = c.unicode();
    }
    return pressKey(ed, key, Qt::NoModifier, text);
}

void placeCaret(RichEdit *ed, double fraction)
{
    ed->setSelStart(int(ed->textLength() * fraction));
    ed->ensureCursorVisible();
    ed->viewport()->repaint();
    QCoreApplication::processEvents();
}

// Opens a file and prints how long it took until the window showed it with
// the lines on screen coloured, and until the whole document was coloured
// (the rest is coloured while the program is idle).
Form1 *openTimed(const QString &path, const char *label, qsizetype bytes)
{
    QElapsedTimer t;
    const qint64 cpu0 = cpuNow();
    t.start();
    OpenDocument(path);
    Form1 *f = ActiveDocument();
    if (!f) {
        std::fprintf(stderr, "%s: kunde inte öppnas\n", label);
        return nullptr;
    }
    f->Text1->viewport()->repaint();
    QCoreApplication::processEvents();
    const qint64 wall = t.nsecsElapsed();
    const qint64 cpu = cpuNow() - cpu0;
    QList<qint64> rounds;
    while (f->Text1->isColoring()) {
        QElapsedTimer round;
        round.start();
        QCoreApplication::processEvents();
        rounds << round.nsecsElapsed();
    }
    const qint64 allWall = t.nsecsElapsed();
    const qint64 allCpu = cpuNow() - cpu0;
    const QString text = f->Text1->text();
    std::printf("%-6s %6.2f MB, %7lld rader, %7lld taggar: visad och färgkodad på skärmen efter %7.1f ms (cpu %7.1f ms)\n",
                label, bytes / 1048576.0, (long long)f->Text1->lineCount(), (long long)scanTags(text).size(),
                ms(wall), ms(cpu));
    if (!rounds.isEmpty()) {
        if (qEnvironmentVariableIsSet("BENCH_ROUNDS")) {
            for (int i = 0; i < rounds.size(); ++i)
                if (rounds[i] > 10000000)
                    std::printf("  avbrott %d: %.1f ms\n", i, ms(rounds[i]));
        }
        const Stats r = stats(rounds);
        std::printf("%-6s hela dokumentet färgkodat efter %7.1f ms (cpu %7.1f ms); %lld avbrott för färgkodning: "
                    "median %5.2f ms, p95 %5.2f ms, längsta %5.2f ms\n",
                    label, ms(allWall), ms(allCpu), (long long)rounds.size(), r.median, r.p95, r.max);
    }
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    tuneHeapForBigDocuments(argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int keys = 300;
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--keys") == 0)
            keys = qMax(20, atoi(argv[i + 1]));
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

    const auto write = [&dir](const QString &name, const QByteArray &bytes) {
        const QString p = dir.path() + QLatin1Char('/') + name;
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return p;
    };
    const QByteArray small = generateHtml(1 << 20);
    const QByteArray big = generateHtml(10 << 20);
    const QString warmPath = write(QStringLiteral("uppvärmning.htm"), generateHtml(20000));
    const QString eagerPath = write(QStringLiteral("tio_mb_genast.htm"), big);
    const QString smallPath = write(QStringLiteral("en_mb.htm"), small);
    const QString bigPath = write(QStringLiteral("tio_mb.htm"), big);

    std::printf("Orbelune: öppna och skriva i stora HTML-dokument (%d tangenttryck per läge; heapen %s)\n", keys,
                qgetenv("GLIBC_TUNABLES").contains("hugetlb=1") ? "i stora sidor" : "i vanliga sidor");
    openTimed(warmPath, "20 kB", 20000);
    openTimed(smallPath, "1 MB", small.size());
    // A key typed at once, before the idle colouring is done, waits for the rest.
    {
        OpenDocument(eagerPath);
        Form1 *first = ActiveDocument();
        if (!first)
            return 1;
        first->Text1->viewport()->repaint();
        QCoreApplication::processEvents();
        const Times t = typeKey(first->Text1, QLatin1Char('x'));
        std::printf("10 MB  ett tangenttryck genast efter öppnandet: %7.1f ms (cpu %7.1f ms)\n", ms(t.wall), ms(t.cpu));
        // "Klistra in" (Ctrl+V) in the middle while the colouring goes on: the
        // paste colours its own stretch, as a key does.
        first->Text1->setSelStart(first->Text1->textLength() / 2);
        QGuiApplication::clipboard()->setText(QStringLiteral(
            "<p>Inklistrad <b>text</b> med en <a href=\"sida.htm\">länk</a> och en <img src=\"b.gif\"></p>\n"));
        const bool coloring = first->Text1->isColoring();
        const Times p = pressKey(first->Text1, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
        std::printf("10 MB  \"Klistra in\" mitt i dokumentet %s: %7.1f ms (cpu %7.1f ms)\n",
                    coloring ? "medan det färgkodas" : "(färgkodningen var redan klar)", ms(p.wall), ms(p.cpu));
        // Its colouring would go on beside the next document's.
        CloseDocumentWindow(first, UnsavedChanges::Discard);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    Form1 *f = openTimed(bigPath, "10 MB", big.size());
    if (!f)
        return 1;
    RichEdit *ed = f->Text1;
    f->subWindow()->showMaximized();
    QCoreApplication::processEvents();

    // Writing HTML line by line: a tag with attributes (the help line comes
    // and goes at the blank, the end tag follows its ">"), text with a Swedish
    // letter, and Enter.
    const QString cycle = QStringLiteral("<p class=x>Hej på dig\n");
    for (const double fraction : {0.001, 0.5, 0.999}) {
        placeCaret(ed, fraction);
        QList<qint64> wall, cpu;
        for (int k = 0; k < keys; ++k) {
            const Times t = typeKey(ed, cycle.at(k % cycle.size()));
            wall << t.wall;
            cpu << t.cpu;
        }
        const Stats w = stats(wall), c = stats(cpu);
        std::printf("tangenttryck vid %5.1f %%: median %5.2f ms, p95 %5.2f ms, längsta %5.2f ms"
                    " (cpu: median %5.2f, p95 %5.2f, längsta %5.2f ms)\n",
                    fraction * 100, w.median, w.p95, w.max, c.median, c.p95, c.max);
    }

    placeCaret(ed, 0.001);
    ed->setSelText(QStringLiteral("\n"));
    QList<qint64> wall, cpu;
    for (const QChar c : QStringLiteral("<!--")) {
        const Times t = typeKey(ed, c);
        wall << t.wall;
        cpu << t.cpu;
    }
    qint64 sumWall = 0, sumCpu = 0;
    for (int i = 0; i < wall.size(); ++i) {
        sumWall += wall[i];
        sumCpu += cpu[i];
    }
    std::printf("skriva \"<!--\" nära början: %5.2f ms sammanlagt, längsta tryck %5.2f ms (cpu %5.2f ms, %5.2f ms)\n",
                ms(sumWall), stats(wall).max, ms(sumCpu), stats(cpu).max);

    CloseDocumentWindows(UnsavedChanges::Discard);
    MDIForm1::destroyInstance();
    return 0;
}
