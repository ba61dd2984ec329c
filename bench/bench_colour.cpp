// Opening and typing in big HTML documents, through the program's own open
// path: read, decode, document window, tag colouring and the first paint.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_colour [--keys N]
//
// Prints the open-and-colour time of generated documents of 1 MB and 10 MB,
// the time of one keystroke (its handling and the repaint it causes) with the
// caret at 0.1 %, 50 % and 99.9 % of the 10 MB document, and the time of
// typing "<!--" near its top. A key and a paste ("Klistra in") made at once
// after opening, while the idle colouring goes on, are timed too.
//
// On a page of 11 MB and 200,000 lines: keys that make the widest line wider
// and narrower again (an added character and Backspace, in turns), and
// "Ersätt alla" of "Rad 1" by "Linje 1" at its 111,111 places, once with the
// colouring done and once at once after opening, with the longest time the
// program did not turn to its events meanwhile.
//
// Last, a 10 MB page opened with the link-structure page in view: when its
// tree showed the page's links, and the longest time the program did not turn
// to its events meanwhile (the window painted, the colouring going on).
//
// Each figure is given as wall-clock time and as the thread's own CPU time,
// which other programs on the machine do not disturb. With BENCH_ROUNDS set
// in the environment every pause of the idle colouring longer than 10 ms is
// printed with its number.

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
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
#include "core/info/StatusWindows.h"
#include "documents/Documents.h"
#include "documents/FindReplace.h"
#include "documents/Form1.h"
#include "documents/TagScanner.h"
#include "platform/AppPaths.h"
#include "platform/HeapTuning.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"
#include "sidepanel/LinkStructurePage.h"
#include "sidepanel/SidePanel.h"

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

// 200,000 lines of about 56 bytes with "Rad" and the line's number, so "Rad 1"
// stands in the 111,111 lines whose number begins with 1; the line widest
// says a little more than the others, not so much that it wraps.
QByteArray generateLines(int lines, int widest)
{
    QString s;
    s.reserve(qsizetype(lines) * 60);
    for (int i = 0; i < lines; ++i) {
        s += QStringLiteral("<p>Rad ") + QString::number(i) + QStringLiteral(" <b>fet</b> och <a href=\"s.htm\">ny</a></p>");
        if (i == widest)
            s += QStringLiteral(" och här fortsätter raden med mer text så att den blir bredast");
        s += QLatin1Char('\n');
    }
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

// How long the program went at most without turning to its events (and so
// without repainting), and the last line its status window showed.
class LoopWatch {
public:
    LoopWatch()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = qMax(m_longest, now - m_last);
            m_last = now;
            if (StatBox *b = StatBox::existing(); b && b->isVisible())
                m_status = b->StatText->text();
        });
        m_clock.start();
        m_timer.start();
    }
    qint64 stop()
    {
        m_timer.stop();
        return qMax(m_longest, m_clock.nsecsElapsed() - m_last);
    }
    QString status() const { return m_status; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    QString m_status;
};

// "Ersätt alla" in the replace window, from the start of the document.
void replaceAllTimed(RichEdit *ed)
{
    ed->setSelStart(0);
    frmFindRepl *d = frmFindRepl::instance();
    d->Text1->setText(QStringLiteral("Rad 1"));
    d->Text2->setText(QStringLiteral("Linje 1"));
    const QString before = ed->text();
    const bool coloring = ed->isColoring();
    LoopWatch watch;
    QElapsedTimer t;
    const qint64 cpu0 = cpuNow();
    t.start();
    d->Command2_Click();
    const qint64 wall = t.nsecsElapsed();
    const qint64 cpu = cpuNow() - cpu0;
    const qint64 longest = watch.stop();
    frmFindRepl::unload();
    const QString text = ed->text();
    std::printf("11 MB  \"Ersätt alla\" Rad 1 -> Linje 1 %s: %lld ersatta, %7.1f ms (cpu %7.1f ms); längsta tid utan "
                "att programmet tog emot händelser %6.1f ms; statusraden: \"%s\"\n",
                coloring ? "medan det färgkodas" : "(färgkodat)", (long long)text.count(QStringLiteral("Linje 1")),
                ms(wall), ms(cpu), ms(longest), qPrintable(watch.status()));
    std::fflush(stdout);
    // One undo takes it all back.
    QElapsedTimer u;
    const qint64 ucpu0 = cpuNow();
    u.start();
    ed->undo();
    QCoreApplication::processEvents();
    const qint64 uwall = u.nsecsElapsed();
    const qint64 ucpu = cpuNow() - ucpu0;
    std::printf("11 MB  ett \"Ångra\" efteråt: %7.1f ms (cpu %7.1f ms), texten %s\n", ms(uwall), ms(ucpu),
                ed->text() == before ? "som före" : "INTE som före");
    std::fflush(stdout);
}

// Opens a file and shows its window, with the lines on screen coloured; the
// rest is still being coloured.
Form1 *openShown(const QString &path)
{
    OpenDocument(path);
    Form1 *f = ActiveDocument();
    if (!f)
        return nullptr;
    f->Text1->viewport()->repaint();
    QCoreApplication::processEvents();
    return f;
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

// Opens a file with the link-structure page in view and prints when the page
// showed its links, counted from the open, and the longest time the program
// did not turn to its events from the window's first paint until then.
void linkTreeTimed(const QString &path, const char *label)
{
    SidePanel *panel = sidePanel();
    LinkStructurePage *page = panel ? panel->linkPage : nullptr;
    if (!page)
        return;
    LoadDropbox(SidePanel::LinkStructure);
    QElapsedTimer t;
    t.start();
    OpenDocument(path);
    Form1 *f = ActiveDocument();
    if (!f)
        return;
    f->Text1->viewport()->repaint();
    QCoreApplication::processEvents();
    const qint64 shown = t.nsecsElapsed();
    LoopWatch watch;
    while (page->isBuilding())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const qint64 tree = t.nsecsElapsed();
    const qint64 longest = watch.stop();
    std::printf("%-6s Dokumentstruktur %s: %d noder visade efter %7.1f ms (fönstret visat efter %7.1f ms); längsta tid "
                "utan att programmet tog emot händelser därefter %6.1f ms\n",
                label, page->isVisible() ? "i sikte" : "INTE i sikte", page->model().count(), ms(tree), ms(shown),
                ms(longest));
    std::fflush(stdout);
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
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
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
        Form1 *first = openShown(eagerPath);
        if (!first)
            return 1;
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

    // A page of 200,000 lines, opened in a window that has its size already
    // (as every window after a maximized one), so nothing lays its lines out
    // anew after the text came.
    CloseDocumentWindows(UnsavedChanges::Discard);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    constexpr int lineCount = 200000;
    constexpr int widest = lineCount / 2;
    const QByteArray lines = generateLines(lineCount, widest);
    const QString linesPath = write(QStringLiteral("rader.htm"), lines);
    const QString linesAgainPath = write(QStringLiteral("rader_genast.htm"), lines);
    OpenDocument(warmPath);
    if (Form1 *w = ActiveDocument())
        w->subWindow()->showMaximized();
    QCoreApplication::processEvents();
    Form1 *g = openTimed(linesPath, "11 MB", lines.size());
    if (!g)
        return 1;
    RichEdit *lined = g->Text1;
    std::printf("11 MB  fönstret %s när texten kom\n", g->subWindow()->isMaximized() ? "maximerat" : "INTE maximerat");
    {
        // At the end of the widest line: a character makes it wider, Backspace
        // narrower again.
        QTextBlock b = lined->document()->findBlockByNumber(widest);
        lined->setSelStart(b.position() + b.length() - 1);
        lined->ensureCursorVisible();
        lined->viewport()->repaint();
        QCoreApplication::processEvents();
        QList<qint64> wall, cpu;
        for (int k = 0; k < 40; ++k) {
            const Times t = k % 2 ? pressKey(lined, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"))
                                  : typeKey(lined, QLatin1Char('x'));
            wall << t.wall;
            cpu << t.cpu;
        }
        const Stats w = stats(wall), c = stats(cpu);
        std::printf("11 MB  tangenttryck som gör den bredaste raden bredare och smalare: första smalare %5.2f ms, median "
                    "%5.2f ms, p95 %5.2f ms, längsta %5.2f ms (cpu: första smalare %5.2f, median %5.2f, p95 %5.2f, "
                    "längsta %5.2f ms)\n",
                    ms(wall.at(1)), w.median, w.p95, w.max, ms(cpu.at(1)), c.median, c.p95, c.max);
        // Keys typed in the middle of lines here and there, Backspace among them.
        QList<qint64> wall2, cpu2;
        for (const double fraction : {0.25, 0.5, 0.75}) {
            const QTextBlock mid = lined->document()->findBlock(int(lined->textLength() * fraction));
            lined->setSelStart(mid.position() + mid.length() / 2);
            lined->ensureCursorVisible();
            lined->viewport()->repaint();
            QCoreApplication::processEvents();
            for (int k = 0; k < 30; ++k) {
                const Times t = k % 3 == 2 ? pressKey(lined, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"))
                                           : typeKey(lined, QLatin1Char(k % 3 ? 'a' : ' '));
                wall2 << t.wall;
                cpu2 << t.cpu;
            }
        }
        const Stats w2 = stats(wall2), c2 = stats(cpu2);
        std::printf("11 MB  tangenttryck mitt i rader: median %5.2f ms, p95 %5.2f ms, längsta %5.2f ms"
                    " (cpu: median %5.2f, p95 %5.2f, längsta %5.2f ms)\n",
                    w2.median, w2.p95, w2.max, c2.median, c2.p95, c2.max);
        std::fflush(stdout);
    }
    // The keys above changed no "Rad 1".
    replaceAllTimed(lined);
    CloseDocumentWindow(g, UnsavedChanges::Discard);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    {
        Form1 *h = openShown(linesAgainPath);
        if (!h)
            return 1;
        replaceAllTimed(h->Text1);
    }

    CloseDocumentWindows(UnsavedChanges::Discard);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    linkTreeTimed(write(QStringLiteral("tio_mb_struktur.htm"), big), "10 MB");

    CloseDocumentWindows(UnsavedChanges::Discard);
    MDIForm1::destroyInstance();
    return 0;
}
