#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPaintEngine>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/FileDialogs.h"
#include "platform/RichEdit.h"
#include "sitetools/Printing.h"
#include "sitetools/SiteServices.h"
#include "support/MainWindowFixture.h"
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

// Prints to a PDF file of A4 pages.
void toA4Pdf(QPrinter &printer, const QString &path)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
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

// The size of the PDF file's first page, in points.
QSizeF pdfPageSize(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression box(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]"));
    const QRegularExpressionMatch m = box.match(QString::fromLatin1(f.readAll()));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}
// What a print queue's printer answers: it makes the copies itself. Its
// paper, resolution and choices start as the PDF printer's it replaces.
class OwnCopiesEngine : public QPrintEngine {
public:
    void takeOver(const QPrintEngine &from)
    {
        for (int key = 0; key < 64; ++key)
            m_props.insert(key, from.property(PrintEnginePropertyKey(key)));
    }
    void setProperty(PrintEnginePropertyKey key, const QVariant &value) override { m_props.insert(key, value); }
    QVariant property(PrintEnginePropertyKey key) const override
    {
        if (key == PPK_SupportsMultipleCopies)
            return true;
        return m_props.value(key);
    }
    bool newPage() override { return true; }
    bool abort() override { return false; }
    int metric(QPaintDevice::PaintDeviceMetric metric) const override
    {
        const QPageLayout layout = m_props.value(PPK_QPageLayout).value<QPageLayout>();
        const int resolution = m_props.value(PPK_Resolution).toInt();
        switch (metric) {
        case QPaintDevice::PdmWidth:
            return layout.paintRectPixels(resolution).width();
        case QPaintDevice::PdmHeight:
            return layout.paintRectPixels(resolution).height();
        case QPaintDevice::PdmWidthMM:
            return qRound(layout.paintRect(QPageLayout::Millimeter).width());
        case QPaintDevice::PdmHeightMM:
            return qRound(layout.paintRect(QPageLayout::Millimeter).height());
        case QPaintDevice::PdmNumColors:
            return INT_MAX;
        case QPaintDevice::PdmDepth:
            return 32;
        case QPaintDevice::PdmDevicePixelRatio:
            return 1;
        case QPaintDevice::PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:   // the resolutions
            return resolution;
        }
    }
    QPrinter::PrinterState printerState() const override { return QPrinter::Idle; }

private:
    QHash<int, QVariant> m_props;
};

// A printer to a PDF file (its resolution, page and choices) whose pages are
// recorded instead of written: every text drawn, where and how wide, in what
// font and whether clipped, and every line drawn, as the program draws them
// on that paint device.
// One made with MakesCopies answers as a print queue does.
class RecordingPrinter : public QPrinter {
public:
    struct Text {
        int sheet;      // from 0, in the order the sheets come out
        QPointF at;     // start of its baseline, in the printer's pixels
        qreal width;
        QString text;
        QFont font;     // as the painter had it
        bool clipped;
    };
    enum Copies { CopiesLaidOut, MakesCopies };
    explicit RecordingPrinter(Copies copies = CopiesLaidOut) : QPrinter(QPrinter::HighResolution)
    {
        // No file name: the pages go to the recording alone.
        setOutputFormat(QPrinter::PdfFormat);
        setPageSize(QPageSize(QPageSize::A4));
        if (copies == MakesCopies) {
            m_ownCopies.takeOver(*printEngine());
            setEngines(&m_ownCopies, &m_engine);
        }
    }
    QPaintEngine *paintEngine() const override { return &m_engine; }
    bool newPage() override
    {
        ++m_engine.sheet;
        return true;
    }
    const QList<Text> &texts() const { return m_engine.texts; }
    // The lines drawn across a sheet (the header's rules): where each stands, top to bottom.
    QList<qreal> rulesOf(int sheet) const
    {
        QList<qreal> ys;
        for (const auto &[at, line] : m_engine.lines) {
            if (at == sheet)
                ys << line.y1();
        }
        std::sort(ys.begin(), ys.end());
        return ys;
    }
    int sheets() const { return m_engine.texts.isEmpty() ? 0 : m_engine.sheet + 1; }
    // Each sheet's page number in its header ("Sida:") and its first text line.
    QList<QPair<int, QString>> headedSheets() const
    {
        QList<QPair<int, QString>> out;
        const QList<Text> &all = texts();
        for (qsizetype i = 0; i + 2 < all.size(); ++i) {
            if (all.at(i).text == u"Sida:"_s)
                out.append({all.at(i + 1).text.toInt(), all.at(i + 2).text});
        }
        return out;
    }
    // Where each text line of the first sheet ends, from its left edge, top to bottom.
    QList<qreal> lineEnds() const
    {
        QMap<qreal, qreal> ends;
        bool body = false;
        qreal headerY = 0;
        for (const Text &t : texts()) {
            if (t.sheet != 0)
                break;
            if (t.text == u"Sida:"_s) {
                headerY = t.at.y();
                body = true;
            } else if (body && t.at.y() > headerY) {
                ends[t.at.y()] = qMax(ends.value(t.at.y()), t.at.x() + t.width);
            }
        }
        return ends.values();
    }

private:
    struct Engine : QPaintEngine {
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice *) override
        {
            sheet = 0;
            texts.clear();
            lines.clear();
            return true;
        }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawLines(const QLineF *drawn, int count) override
        {
            for (int i = 0; i < count; ++i)
                lines.append({sheet, drawn[i]});
        }
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            texts.append({sheet, p, item.width(), item.text(), item.font(), painter()->hasClipping()});
        }
        Type type() const override { return QPaintEngine::User; }
        int sheet = 0;
        QList<Text> texts;
        QList<QPair<int, QLineF>> lines;
    };
    mutable Engine m_engine;
    OwnCopiesEngine m_ownCopies;
};

using Choices = FakeFileDialogs::PrintChoices;

// A paper as the print dialog's "Egenskaper" set it: size, orientation and
// margins in millimetres (negative: the printer's own).
struct Paper {
    QPageSize::PageSizeId size = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    qreal margin = -1;
};

void setPaper(QPrinter &printer, const Paper &paper)
{
    printer.setPageSize(QPageSize(paper.size));
    printer.setPageOrientation(paper.orientation);
    if (paper.margin >= 0)
        QVERIFY(printer.setPageMargins(QMarginsF(paper.margin, paper.margin, paper.margin, paper.margin),
                                       QPageLayout::Millimeter));
}

// The rows of one sheet as printed, top to bottom: the baseline, the line
// spacing of the font the row was drawn in, and where its letters' ink
// reaches, measured on the printer with that font.
struct Row {
    qreal y;
    qreal spacing;
    qreal ascent;
    QRectF ink;
    bool body;
};

QList<Row> rowsOf(QPrinter &printer, const QList<RecordingPrinter::Text> &texts, int sheet)
{
    QMap<qreal, Row> rows;
    for (const RecordingPrinter::Text &t : texts) {
        if (t.sheet != sheet)
            continue;
        const QFontMetricsF fm(t.font, &printer);
        const QRectF ink = fm.tightBoundingRect(t.text).translated(t.at);
        auto it = rows.find(t.at.y());
        if (it == rows.end())
            rows.insert(t.at.y(), {t.at.y(), fm.lineSpacing(), fm.ascent(), ink, !t.font.bold()});
        else
            it->ink = it->ink.united(ink);
    }
    return rows.values();
}

// Lines of tab-separated text for the editor: each "{s}" becomes letters
// reaching s of the editor's tab stop in its own font (0.85: most of the
// way to the first stop, 1.3: past it), so the columns stand where the
// pattern says whatever the fonts.
QString fillToStops(const QString &pattern, const RichEdit &editor)
{
    const QFontMetricsF fm(editor.font(), editor.viewport());
    static const QRegularExpression share(QStringLiteral("\\{([0-9.]+)\\}"));
    QString out;
    qsizetype from = 0;
    for (auto it = share.globalMatch(pattern); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += pattern.mid(from, m.capturedStart() - from);
        const qreal reach = m.captured(1).toDouble() * editor.tabStopDistance();
        QString letters;
        for (int i = 0; fm.horizontalAdvance(letters + QChar(u'a' + i % 26)) <= reach; ++i)
            letters += QChar(u'a' + i % 26);
        out += letters;
        from = m.capturedEnd();
    }
    return out + pattern.mid(from);
}

// Where each run of text between tabs starts, line by line, from the
// line's start, as the editor lays it out; empty when a line wraps.
QList<QList<qreal>> editorColumns(RichEdit &editor)
{
    QList<QList<qreal>> columns;
    for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next()) {
        editor.document()->documentLayout()->blockBoundingRect(block);   // laid out if it was not
        if (block.layout()->lineCount() != 1)
            return {};
        const QTextLine line = block.layout()->lineAt(0);
        const QString text = block.text();
        QList<qreal> starts;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text.at(i) != u'\t' && (i == 0 || text.at(i - 1) == u'\t'))
                starts << line.cursorToX(int(i)) - line.cursorToX(0);
        }
        columns << starts;
    }
    return columns;
}

// The same on the first sheet, as printed: where each text of a line starts, line by line.
QList<QList<qreal>> printedColumns(const QList<RecordingPrinter::Text> &texts)
{
    QMap<qreal, QList<qreal>> lines;
    for (const RecordingPrinter::Text &t : texts) {
        if (t.sheet == 0 && !t.font.bold())
            lines[t.at.y()] << t.at.x();
    }
    QList<QList<qreal>> columns;
    for (QList<qreal> starts : std::as_const(lines)) {
        std::sort(starts.begin(), starts.end());
        columns << starts;
    }
    return columns;
}
} // namespace

Q_DECLARE_METATYPE(Choices)
Q_DECLARE_METATYPE(Paper)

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
        m_env->dialogs->printChoices.clear();
        m_env->dialogs->printOpened.clear();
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
        QTest::addColumn<qreal>("width");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("fits") << u"abcdefghij"_s << 10.0 << QStringList{u"abcdefghij"_s};
        QTest::newRow("one over") << u"abcdefghijk"_s << 10.0 << QStringList{u"abcdefghij"_s, u"k"_s};
        QTest::newRow("wide letters") << u"WWWWWWWa"_s << 10.0 << QStringList{u"WWW"_s, u"WWW"_s, u"Wa"_s};
        QTest::newRow("wide and narrow") << u"aaaaaaaaWbb"_s << 10.0 << QStringList{u"aaaaaaaa"_s, u"Wbb"_s};
        // A letter wider than the page still prints, alone on its line.
        QTest::newRow("letter wider than the page") << u"a@b"_s << 10.0 << QStringList{u"a"_s, u"@"_s, u"b"_s};
        // Never between the halves of a character outside the BMP, nor
        // between a letter and its accent.
        QTest::newRow("surrogate pair") << (u"aaaaaaaaa"_s + QString::fromUcs4(U"\U0001F600") + u"b"_s) << 10.0
                                        << QStringList{u"aaaaaaaaa"_s, QString::fromUcs4(U"\U0001F600") + u"b"_s};
        QTest::newRow("accent") << u"aaaaaaaaae\u0301b"_s << 10.0 << QStringList{u"aaaaaaaaa"_s, u"e\u0301b"_s};
        QTest::newRow("empty") << QString() << 10.0 << QStringList{QString()};
        // A long line is cut where the first of the two limits falls, 110
        // characters or the width, so no short stub stands between full lines.
        QTest::newRow("the width first") << QString(250, u'x') << 100.0
                                         << QStringList{QString(100, u'x'), QString(100, u'x'), QString(50, u'x')};
        QTest::newRow("110 first") << QString(250, u'x') << 1000.0
                                   << QStringList{QString(110, u'x'), QString(110, u'x'), QString(30, u'x')};
        QTest::newRow("each limit in turn") << (QString(40, u'W') + QString(150, u'x')) << 120.0
                                            << QStringList{QString(40, u'W'), QString(110, u'x'), QString(40, u'x')};
    }
    void splitToWidth()
    {
        QFETCH(QString, line);
        QFETCH(qreal, width);
        QFETCH(QStringList, parts);
        // Each UTF-16 unit one unit wide, "W" three, "@" twelve.
        const PrintMeasure measure = [](const QString &s) {
            qreal w = 0;
            for (QChar c : s)
                w += c == u'W' ? 3 : c == u'@' ? 12 : 1;
            return w;
        };
        QCOMPARE(SplitToWidth(line, measure, width), parts);
    }

    // A 300 KB line without a break (a picture written into the page) on A4,
    // measured as the printing measures: every printed line but the last is
    // full, by either limit, and the pages are the fewest those lines need.
    void unbrokenLineFillsEveryLine()
    {
        QPrinter printer(QPrinter::HighResolution);
        toA4Pdf(printer, m_env->file(QStringLiteral("rad.pdf")));
        const PrintMeasure measure = PrintLineMeasure(printer);
        const qreal width = PrintLineWidth(printer);
        const QString digits = u"iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg"_s;
        QString line;
        while (line.size() < 300000)
            line += digits;
        line.truncate(300000);
        const QList<QStringList> pages = PaginateTextFor(printer, line);
        QStringList printed;
        for (const QStringList &page : pages)
            printed += page;
        QCOMPARE(printed.join(QString()), line);
        qsizetype at = 0;
        int byWidth = 0;
        for (qsizetype i = 0; i + 1 < printed.size(); ++i) {
            const QString &l = printed.at(i);
            at += l.size();
            const bool full = l.size() == PrintMaxLineLength || measure(l + line.at(at)) > width;
            QVERIFY2(full && measure(l) <= width, qPrintable(QStringLiteral("line %1: %2").arg(i).arg(l)));
            byWidth += l.size() < PrintMaxLineLength;
        }
        // The page is narrower than 110 of these letters: the width is the limit that bites.
        QVERIFY(byWidth > 0);
        QCOMPARE(pages.size(), (printed.size() + PrintLinesPerPage - 1) / PrintLinesPerPage);
        m_env->dialogs->printResults << true;
        PrintTextPages(line, u"rad.htm"_s, printer);
        QCOMPARE(pdfPageCount(printer.outputFileName()), int(pages.size()));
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
        toA4Pdf(printer, m_env->file(QStringLiteral("bred.pdf")));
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
        toA4Pdf(printer, m_env->file(QStringLiteral("sidor.pdf")));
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

    // Pieces of 110 characters as the reader counts them: a character made of
    // two UTF-16 units, or of a letter and its accent, is never torn.
    void piecesOf110Characters_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("pieces");
        const QString smiley = QString::fromUcs4(U"\U0001F600");
        const QString flag = QString::fromUcs4(U"\U0001F1F8\U0001F1EA");   // two regional indicators, one flag
        QTest::newRow("110 letters") << QString(110, u'a') << QStringList{QString(110, u'a')};
        QTest::newRow("111 letters") << QString(111, u'a') << QStringList{QString(110, u'a'), u"a"_s};
        QTest::newRow("emoji as the 110th")
            << (QString(109, u'a') + smiley + u"bc"_s) << QStringList{QString(109, u'a') + smiley, u"bc"_s};
        QTest::newRow("emoji as the 111th")
            << (QString(110, u'a') + smiley) << QStringList{QString(110, u'a'), smiley};
        QTest::newRow("110 emoji") << QStringList(110, smiley).join(QString()) + u"x"_s
                                   << QStringList{QStringList(110, smiley).join(QString()), u"x"_s};
        QTest::newRow("flag") << (QString(109, u'a') + flag + u"b"_s)
                              << QStringList{QString(109, u'a') + flag, u"b"_s};
        QTest::newRow("accent") << (QString(109, u'a') + u"e\u0301b"_s)
                                << QStringList{QString(109, u'a') + u"e\u0301"_s, u"b"_s};
    }
    void piecesOf110Characters()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, pieces);
        QCOMPARE(PrintPieces(line), pieces);
        QCOMPARE(PaginateText(line).first(), pieces);
    }

    // Where the runs of a line between its tabs print: each tab moves on to
    // the next stop ("x" one unit wide, the stops every 8 characters).
    void tabStops_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QList<qreal>>("starts");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("no tab") << u"xx"_s << QList<qreal>{0} << QStringList{u"xx"_s};
        QTest::newRow("two tabs") << u"\t\txx"_s << QList<qreal>{16} << QStringList{u"xx"_s};
        QTest::newRow("text before the stop") << u"xxx\tx"_s << QList<qreal>{0, 8} << QStringList{u"xxx"_s, u"x"_s};
        QTest::newRow("text up to the stop") << u"xxxxxxxx\tx"_s << QList<qreal>{0, 16}
                                              << QStringList{u"xxxxxxxx"_s, u"x"_s};
        QTest::newRow("ends in a tab") << u"x\t"_s << QList<qreal>{0, 8} << QStringList{u"x"_s, QString()};
        QTest::newRow("only tabs") << u"\t\t\t"_s << QList<qreal>{24} << QStringList{QString()};
        QTest::newRow("empty") << QString() << QList<qreal>{0} << QStringList{QString()};
    }
    void tabStops()
    {
        QFETCH(QString, line);
        QFETCH(QList<qreal>, starts);
        QFETCH(QStringList, texts);
        const PrintMeasure units = [](const QString &t) { return qreal(t.size()); };
        QCOMPARE(PrintTabWidth(units, 8), 8.0);
        QList<qreal> x;
        QStringList t;
        for (const PrintRun &run : PrintRuns(line, units, PrintTabWidth(units, 8))) {
            x << run.x;
            t << run.text;
        }
        QCOMPARE(x, starts);
        QCOMPARE(t, texts);
    }

    // On an A4 PDF printer, with the measures the printing itself uses: an
    // indented line prints on one line, a line of tabs on as few as its
    // stops need, and an emoji reaches the paper whole.
    void tabsAndEmojiOnA4()
    {
        QPrinter printer(QPrinter::HighResolution);
        toA4Pdf(printer, m_env->file(QStringLiteral("tabbar.pdf")));
        const PrintMeasure measure = PrintLineMeasure(printer);
        const qreal width = PrintLineWidth(printer);
        // A tab reaches the editor's stop in the print font, at any resolution.
        const qreal tab = PrintTabWidth(measure, StandardTabCharacters());
        QVERIFY(tab > 0);
        QVERIFY(qAbs(measure(u"\t"_s) - tab) < 0.01);
        QVERIFY(qAbs(measure(u"\t\tx"_s) - (2 * tab + measure(u"x"_s))) < 0.01);
        const QString smiley = QString::fromUcs4(U"\U0001F600");
        const QString indented = u"\t\t<td>cell</td>"_s;
        const QString tabs(44, u'\t');
        const QString emoji = QString(109, u'a') + smiley + u"slut"_s;
        const QString text = u"<tr>\r\n"_s + indented + u"\r\n"_s + tabs + u"\r\n"_s + emoji + u"\r\nefter"_s;
        const QList<QStringList> pages = PaginateTextFor(printer, text);
        QCOMPARE(pages.size(), 1);
        const QStringList printed = pages.first();
        QCOMPARE(printed.at(0), u"<tr>"_s);
        QCOMPARE(printed.at(1), indented);
        // 44 tabs reach 44 stops: as many lines as that width needs, not one a tab.
        const int stopsPerLine = int(std::floor(width / tab));
        QVERIFY2(stopsPerLine >= 4, qPrintable(QString::number(stopsPerLine)));
        const int tabLines = (44 + stopsPerLine - 1) / stopsPerLine;
        QCOMPARE(printed.mid(2, tabLines).join(QString()), tabs);
        const QStringList emojiLines = printed.mid(2 + tabLines, printed.size() - 3 - tabLines);
        QCOMPARE(emojiLines.join(QString()), emoji);
        QCOMPARE(printed.last(), u"efter"_s);
        for (const QString &line : printed) {
            QVERIFY2(measure(line) <= width + 0.01, qPrintable(line));
            for (qsizetype i = 0; i < line.size(); ++i) {
                const QChar c = line.at(i);
                if (c.isHighSurrogate()) {
                    QVERIFY2(i + 1 < line.size() && line.at(i + 1).isLowSurrogate(), qPrintable(line));
                    ++i;
                } else {
                    QVERIFY2(!c.isLowSurrogate(), qPrintable(line));
                }
            }
        }
        QVERIFY(std::any_of(emojiLines.cbegin(), emojiLines.cend(),
                            [&](const QString &l) { return l.contains(smiley); }));
        m_env->dialogs->printResults << true;
        PrintTextPages(text, u"tabbar.htm"_s, printer);
        QCOMPARE(pdfPageCount(printer.outputFileName()), 1);
        QVERIFY(m_env->prompts->shown.isEmpty());
    }

    // Where a tab-indented word lands on the paper: at the stop the editor's
    // tab reaches, in characters of the print font as they are drawn on the
    // printer's own paint device (a stop measured with the screen's metrics
    // lands a fraction of that from the edge).
    void tabbedWordsLandOnTheStops()
    {
        RecordingPrinter printer;
        const QString sample = PrintTabSample();
        m_env->dialogs->printResults << true;
        PrintTextPages(sample + u"\nord\n\tord\nab\tord\n\t\tord\nabcdefghijklmnopqrstuvwxyz\tord"_s, u"tabb.htm"_s,
                       printer);
        const QList<qreal> ends = printer.lineEnds();
        QCOMPARE(ends.size(), 6);
        const qreal word = ends.at(1);
        // The editor's stop in characters as drawn.
        const qreal stop = StandardTabCharacters() * ends.at(0) / sample.size();
        QVERIFY(stop > word / 3);
        // The word's start, in stops from the edge: one tab, text short of
        // the first stop, two tabs, text past the first stop (on to the
        // next stop it has not reached).
        const QList<qreal> stops{1, 1, 2, std::round((ends.at(5) - word) / stop)};
        QVERIFY(stops.at(3) >= 2);
        for (int i = 0; i < stops.size(); ++i) {
            const qreal expected = word + stops.at(i) * stop;
            QVERIFY2(qAbs(ends.at(i + 2) - expected) <= stop / 50,
                     qPrintable(QStringLiteral("line %1 ends at %2, not %3").arg(i + 3).arg(ends.at(i + 2)).arg(expected)));
        }
    }

    // Columns lined up with tabs in the editor stay lined up on paper, and
    // columns apart stay apart in the same order: a tab reaches on paper
    // the stop it reaches in the editor, though the texts before it differ
    // in length. "{s}" is text reaching s of the editor's tab stop.
    void tabbedColumnsStayLinedUp_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<qreal>("tabDistance");   // the editor's, in pixels; 0: as it starts out
        QTest::newRow("one column after texts of every length") << u"{0.1}\tB\n{0.45}\tB\n{0.85}\tB\n\tB"_s << 0.0;
        QTest::newRow("two columns") << u"{0.2}\t{0.8}\tC\n{0.7}\t{0.15}\tC\n\t\tC\n{0.5}\t\tC"_s << 0.0;
        QTest::newRow("text past a stop takes a tab fewer") << u"{1.3}\tC\n{0.3}\t\tC\n{1.8}\tC\n\t\tC"_s << 0.0;
        QTest::newRow("indentation and text reach one stop")
            << u"\t\t\t<td>\n{2.5}\t<td>\n{0.6}\t{0.6}\t{0.6}\t<td>\n{1.4}\t\t<td>"_s << 0.0;
        QTest::newRow("the editor's stops closer") << u"{0.2}\t\tB\n{0.85}\t\tB\n{1.5}\tB\n\t\tB"_s << 40.0;
    }
    void tabbedColumnsStayLinedUp()
    {
        QFETCH(QString, pattern);
        QFETCH(qreal, tabDistance);
        RichEdit editor;
        editor.resize(2000, 400);
        if (tabDistance > 0)
            editor.setTabStopDistance(tabDistance);
        const QString text = fillToStops(pattern, editor);
        editor.setText(text);
        const QList<QList<qreal>> inEditor = editorColumns(editor);
        QCOMPARE(inEditor.size(), pattern.count(u'\n') + 1);
        // The pattern's last column is lined up in the editor.
        for (const QList<qreal> &line : inEditor)
            QVERIFY2(qAbs(line.last() - inEditor.first().last()) < 0.5, qPrintable(text));

        RecordingPrinter printer;
        m_env->dialogs->printResults << true;
        PrintTextPages(text, u"kolumner.htm"_s, printer, QString(), EditorTabCharacters(editor));
        const QList<QList<qreal>> onPaper = printedColumns(printer.texts());
        QCOMPARE(onPaper.size(), inEditor.size());
        struct Start {
            qreal editor, paper;
            QString where;
        };
        QList<Start> starts;
        for (qsizetype line = 0; line < inEditor.size(); ++line) {
            QCOMPARE(onPaper.at(line).size(), inEditor.at(line).size());
            for (qsizetype column = 0; column < inEditor.at(line).size(); ++column)
                starts.append({inEditor.at(line).at(column), onPaper.at(line).at(column),
                               QStringLiteral("line %1, column %2").arg(line + 1).arg(column + 1)});
        }
        const qreal paperStop = onPaper.first().last() / std::round(inEditor.first().last() / editor.tabStopDistance());
        for (const Start &a : std::as_const(starts)) {
            for (const Start &b : std::as_const(starts)) {
                const QString pair = a.where + u" and "_s + b.where;
                if (qAbs(a.editor - b.editor) < 0.5)
                    QVERIFY2(qAbs(a.paper - b.paper) < paperStop / 1000, qPrintable(pair + u" apart on paper"_s));
                else
                    QVERIFY2((a.paper < b.paper) == (a.editor < b.editor) && qAbs(a.paper - b.paper) > paperStop / 10,
                             qPrintable(pair + u" lined up or swapped on paper"_s));
            }
        }
    }

    // What the print dialog was set to reaches the paper: the pages from and
    // to, the copies, collated or not, and the order. A page of 2,000 lines
    // has 34 pages; each sheet is named by its page's header number and its
    // first line, and the same print to a PDF file has as many pages.
    void printDialogChoices_data()
    {
        QTest::addColumn<Choices>("choices");
        QTest::addColumn<QList<int>>("sheets");
        QList<int> all;
        for (int page = 1; page <= 34; ++page)
            all << page;
        QTest::newRow("every page") << Choices{} << all;
        QTest::newRow("pages 2 to 3") << Choices{2, 3} << QList<int>{2, 3};
        QTest::newRow("page 5 alone") << Choices{5, 5} << QList<int>{5};
        QTest::newRow("past the end") << Choices{33, 40} << QList<int>{33, 34};
        QTest::newRow("two copies") << Choices{0, 0, 2} << all + all;
        QTest::newRow("two copies collated") << Choices{2, 3, 2, true} << QList<int>{2, 3, 2, 3};
        QTest::newRow("two copies not collated") << Choices{2, 3, 2, false} << QList<int>{2, 2, 3, 3};
        QList<int> reversed = all;
        std::reverse(reversed.begin(), reversed.end());
        QTest::newRow("reverse") << Choices{0, 0, 1, true, true} << reversed;
        QTest::newRow("reverse, collated") << Choices{2, 4, 2, true, true} << QList<int>{4, 3, 2, 4, 3, 2};
        QTest::newRow("reverse, not collated") << Choices{2, 3, 3, false, true} << QList<int>{3, 3, 3, 2, 2, 2};
    }
    void printDialogChoices()
    {
        QFETCH(Choices, choices);
        QFETCH(QList<int>, sheets);
        const QString text = lines(2000);
        RecordingPrinter recorder;
        m_env->dialogs->printResults << true;
        m_env->dialogs->printChoices << choices;
        PrintTextPages(text, u"lang.htm"_s, recorder);
        QList<QPair<int, QString>> expected;
        for (int page : sheets)
            expected.append({page, QStringLiteral("rad %1").arg((page - 1) * PrintLinesPerPage + 1)});
        QCOMPARE(recorder.headedSheets(), expected);
        QCOMPARE(recorder.sheets(), int(sheets.size()));

        QPrinter printer(QPrinter::HighResolution);
        toA4Pdf(printer, m_env->file(QStringLiteral("val.pdf")));
        m_env->dialogs->printResults << true;
        m_env->dialogs->printChoices << choices;
        PrintTextPages(text, u"lang.htm"_s, printer);
        QCOMPARE(pdfPageCount(printer.outputFileName()), int(sheets.size()));
        QVERIFY(m_env->prompts->shown.isEmpty());
    }

    // A printer that makes the copies itself (a print queue) gets one set of
    // sheets, in the order asked for; the copies are its own work.
    void copiesMadeByThePrinter_data()
    {
        QTest::addColumn<Choices>("choices");
        QTest::addColumn<QList<int>>("sheets");
        QTest::newRow("two copies") << Choices{0, 0, 2} << QList<int>{1, 2, 3};
        QTest::newRow("two copies not collated") << Choices{2, 3, 2, false} << QList<int>{2, 3};
        QTest::newRow("three copies, reverse") << Choices{0, 0, 3, true, true} << QList<int>{3, 2, 1};
    }
    void copiesMadeByThePrinter()
    {
        QFETCH(Choices, choices);
        QFETCH(QList<int>, sheets);
        RecordingPrinter printer(RecordingPrinter::MakesCopies);
        QVERIFY(printer.supportsMultipleCopies());
        const int perPage = PrintLinesPerPageFor(printer);
        QVERIFY(perPage > 10);
        m_env->dialogs->printResults << true;
        m_env->dialogs->printChoices << choices;
        PrintTextPages(lines(3 * perPage), u"kopior.htm"_s, printer);
        QList<QPair<int, QString>> expected;
        for (int page : sheets)
            expected.append({page, QStringLiteral("rad %1").arg((page - 1) * perPage + 1)});
        QCOMPARE(printer.headedSheets(), expected);
        QCOMPARE(printer.sheets(), int(sheets.size()));
        // The printer is still told how many it makes.
        QCOMPARE(printer.copyCount(), choices.copies);
        QVERIFY(m_env->prompts->shown.isEmpty());
    }

    // Every letter prints whole, with its ring and its tail, and no row
    // touches the next, whatever the paper, its orientation and margins: each
    // row at least the line spacing of its own font from the next, drawn
    // unclipped and within the printable area's height. A page too short for sixty
    // such rows holds as many as fit.
    void everyLetterPrintsWhole_data()
    {
        QTest::addColumn<Paper>("paper");
        QTest::addColumn<int>("sixty");   // 1: a page holds sixty lines, 0: fewer, -1: as the font has it
        using O = QPageLayout::Orientation;
        QTest::newRow("A4") << Paper{} << -1;
        QTest::newRow("A4 landscape") << Paper{QPageSize::A4, O::Landscape} << 0;
        QTest::newRow("A4 landscape, 35 mm margins") << Paper{QPageSize::A4, O::Landscape, 35} << 0;
        QTest::newRow("A4 landscape, no margins") << Paper{QPageSize::A4, O::Landscape, 0} << 0;
        QTest::newRow("A4, 50 mm margins") << Paper{QPageSize::A4, O::Portrait, 50} << 0;
        QTest::newRow("A5 landscape") << Paper{QPageSize::A5, O::Landscape, 10} << 0;
        QTest::newRow("Letter landscape") << Paper{QPageSize::Letter, O::Landscape, 25.4} << 0;
        QTest::newRow("Legal") << Paper{QPageSize::Legal, O::Portrait, 10} << 1;
        QTest::newRow("A7 landscape") << Paper{QPageSize::A7, O::Landscape, 5} << 0;
    }
    void everyLetterPrintsWhole()
    {
        QFETCH(Paper, paper);
        QFETCH(int, sixty);
        RecordingPrinter printer;
        setPaper(printer, paper);
        const int perPage = PrintLinesPerPageFor(printer);
        QVERIFY2(perPage >= 1, qPrintable(QString::number(perPage)));
        if (sixty >= 0)
            QCOMPARE(perPage == PrintLinesPerPage, sixty == 1);
        QStringList text;
        for (int i = 0; i < 130; ++i)
            text << (i % 2 ? u"gpj ÅÄÖ gpj ÅÄÖ"_s : u"ÅÄÖgpj"_s);
        m_env->dialogs->printResults << true;
        PrintTextPages(text.join(u"\r\n"_s), u"/hem/Åsa/Öppning gpj.htm"_s, printer);
        QVERIFY(m_env->prompts->shown.isEmpty());

        const QRectF area(QPointF(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
        QStringList printed;
        for (const RecordingPrinter::Text &t : printer.texts()) {
            QVERIFY2(!t.clipped, qPrintable(t.text));
            if (!t.font.bold())
                printed << t.text;
        }
        QCOMPARE(printed, text);
        QCOMPARE(printer.sheets(), int((text.size() + perPage - 1) / perPage));
        for (int sheet = 0; sheet < printer.sheets(); ++sheet) {
            const QList<Row> rows = rowsOf(printer, printer.texts(), sheet);
            QVERIFY(!rows.isEmpty());
            int body = 0;
            for (qsizetype i = 0; i < rows.size(); ++i) {
                const Row &row = rows.at(i);
                const QString where = QStringLiteral("sheet %1, row %2").arg(sheet + 1).arg(i + 1);
                // Top to bottom inside the printable area (across, the width of a
                // line is the line splitting's to keep).
                QVERIFY2(row.ink.top() >= area.top() && row.ink.bottom() <= area.bottom(), qPrintable(where));
                body += row.body;
                if (i + 1 == rows.size())
                    break;
                const Row &next = rows.at(i + 1);
                QVERIFY2(next.y - row.y >= qMax(row.spacing, next.spacing) - 1e-6, qPrintable(where));
                QVERIFY2(row.ink.bottom() < next.ink.top(), qPrintable(where));
            }
            if (sheet + 1 < printer.sheets()) {
                QCOMPARE(body, perPage);
                // No room is left unused: one row more would run past the printable area.
                const Row &last = rows.last();
                QVERIFY(perPage == PrintLinesPerPage || last.y - last.ascent + 2 * last.spacing > area.height());
            }
        }
    }

    // Below each of the header's two rules one empty line of the header font
    // stands before the next printed row, on every sheet and paper: the
    // labels start a line below the first, the text a line below the second.
    void emptyLineBelowEachRule_data()
    {
        QTest::addColumn<Paper>("paper");
        QTest::addColumn<int>("rule");   // 0: the first, above the labels; 1: the second, above the text
        const Paper a5Landscape{QPageSize::A5, QPageLayout::Landscape, 10};
        QTest::newRow("A4, above the labels") << Paper{} << 0;
        QTest::newRow("A4, above the text") << Paper{} << 1;
        QTest::newRow("A5 landscape, above the labels") << a5Landscape << 0;
        QTest::newRow("A5 landscape, above the text") << a5Landscape << 1;
    }
    void emptyLineBelowEachRule()
    {
        QFETCH(Paper, paper);
        QFETCH(int, rule);
        RecordingPrinter printer;
        setPaper(printer, paper);
        const int perPage = PrintLinesPerPageFor(printer);
        QVERIFY(perPage >= 1);
        m_env->dialogs->printResults << true;
        PrintTextPages(lines(perPage + 1), u"/webb/regler.htm"_s, printer);
        QCOMPARE(printer.sheets(), 2);
        for (int sheet = 0; sheet < printer.sheets(); ++sheet) {
            const QList<qreal> rules = printer.rulesOf(sheet);
            QCOMPARE(rules.size(), 2);
            const qreal ruleY = rules.at(rule);
            // The top of the first row below the rule, and a line of the header font.
            qreal next = std::numeric_limits<qreal>::max();
            qreal headerLine = 0;
            for (const RecordingPrinter::Text &t : printer.texts()) {
                if (t.sheet != sheet)
                    continue;
                const QFontMetricsF fm(t.font, &printer);
                if (t.font.bold())
                    headerLine = fm.lineSpacing();
                if (t.at.y() - fm.ascent() > ruleY)
                    next = qMin(next, t.at.y() - fm.ascent());
            }
            QVERIFY(headerLine > 0);
            const qreal gap = next - ruleY;
            QVERIFY2(gap >= headerLine - 1e-6 && gap < 2 * headerLine,
                     qPrintable(QStringLiteral("sheet %1: the next row %2 header lines below the rule")
                                    .arg(sheet + 1)
                                    .arg(gap / headerLine)));
        }
    }

    // A page with no room for even one line under its header prints nothing
    // and says why.
    void pageTooSmallIsTold()
    {
        QPrinter printer(QPrinter::HighResolution);
        toA4Pdf(printer, m_env->file(QStringLiteral("liten.pdf")));
        setPaper(printer, Paper{QPageSize::A7, QPageLayout::Landscape, 25});
        QCOMPARE(PrintLinesPerPageFor(printer), 0);
        m_env->dialogs->printResults << true;
        m_env->prompts->expect(u"Sidan är för liten"_s, Answer::OK, u"Utskrift"_s);
        PrintTextPages(lines(10), u"liten.htm"_s, printer);
        QVERIFY(m_env->prompts->allUsed());
        QVERIFY(!QFile::exists(printer.outputFileName()));
    }

    // Pages asked for backwards are told and nothing is printed, on paper
    // or into a file.
    void backwardsRangeIsTold()
    {
        RecordingPrinter recorder;
        m_env->dialogs->printResults << true;
        m_env->dialogs->printChoices << Choices{5, 3};
        m_env->prompts->expect(u"Sidorna från 5 till 3 går inte att skriva ut"_s, Answer::OK, u"Utskrift"_s);
        PrintTextPages(lines(2000), u"lang.htm"_s, recorder);
        QVERIFY(m_env->prompts->allUsed());
        QCOMPARE(recorder.sheets(), 0);

        QPrinter printer(QPrinter::HighResolution);
        toA4Pdf(printer, m_env->file(QStringLiteral("baklanges.pdf")));
        m_env->dialogs->printResults << true;
        m_env->dialogs->printChoices << Choices{5, 3};
        m_env->prompts->expect(u"Sidorna från 5 till 3"_s, Answer::OK, u"Utskrift"_s);
        PrintTextPages(lines(2000), u"lang.htm"_s, printer);
        QVERIFY(m_env->prompts->allUsed());
        QVERIFY(!QFile::exists(printer.outputFileName()));
    }

    // Qt's own dialog leaves "från 5 till 3" on the printer as page 5 alone;
    // the print seam hands on the pages as they were typed.
    void printDialogTellsTheRangeAsTyped()
    {
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog dialog(&printer);
        preparePrintDialog(dialog, u"Skriv ut"_s, m_env->file(QStringLiteral("dialog.pdf")));
        auto *range = dialog.findChild<QRadioButton *>(QStringLiteral("printRange"));
        auto *from = dialog.findChild<QSpinBox *>(QStringLiteral("from"));
        auto *to = dialog.findChild<QSpinBox *>(QStringLiteral("to"));
        QVERIFY(range && from && to);
        range->setChecked(true);
        from->setValue(5);
        to->setValue(3);
        dialog.accept();
        const PrintPages asked = printPagesAsked(dialog);
        QCOMPARE(asked.from, 5);
        QCOMPARE(asked.to, 3);
        to->setValue(7);
        dialog.accept();
        QCOMPARE(printPagesAsked(dialog).to, 7);
        dialog.findChild<QRadioButton *>(QStringLiteral("printAll"))->setChecked(true);
        dialog.accept();
        QCOMPARE(printPagesAsked(dialog).from, 0);
    }

    // Pages that start after the last one: told, and no file is made.
    void pagesPastTheEndAreTold()
    {
        QPrinter printer(QPrinter::HighResolution);
        toA4Pdf(printer, m_env->file(QStringLiteral("inga.pdf")));
        m_env->dialogs->printResults << true;
        m_env->dialogs->printChoices << Choices{40, 50};
        m_env->prompts->expect(u"bara 34 sidor, så sidorna från 40 till 50 finns inte"_s, Answer::OK, u"Utskrift"_s);
        PrintTextPages(lines(2000), u"lang.htm"_s, printer);
        QVERIFY(m_env->prompts->allUsed());
        QVERIFY(!QFile::exists(printer.outputFileName()));
    }

    // A path wider than the header is shortened in its middle: its start
    // and its file name stay; a path that fits prints whole.
    void longPathShortenedInTheHeader()
    {
        QPrinter printer(QPrinter::HighResolution);
        toA4Pdf(printer, m_env->file(QStringLiteral("huvud.pdf")));
        const QDateTime now(QDate(2026, 12, 14), QTime(10, 30));
        const QString shortPath = u"/hem/anna/webb/Sida.htm"_s;
        QCOMPARE(PrintHeaderFieldsFor(printer, shortPath, 1, now).at(0).second, shortPath);
        const QString longPath = u"/hem/anna/"_s + QStringList(40, u"en mapp med långt namn"_s).join(u'/') +
                                 u"/Sida.htm"_s;
        const auto fields = PrintHeaderFieldsFor(printer, longPath, 2, now);
        QCOMPARE(fields.size(), 4);
        QCOMPARE(fields.at(0).first, u"Dokument:"_s);
        const QString shown = fields.at(0).second;
        QVERIFY2(shown.size() < longPath.size() / 2, qPrintable(shown));
        QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
        QVERIFY2(shown.startsWith(u"/hem/anna/"_s), qPrintable(shown));
        QVERIFY2(shown.endsWith(u"/Sida.htm"_s), qPrintable(shown));
        QCOMPARE(fields.at(3), qMakePair(u"Sida:"_s, u"2"_s));
        m_env->dialogs->printResults << true;
        PrintTextPages(u"rad"_s, longPath, printer);
        QCOMPARE(pdfPageCount(printer.outputFileName()), 1);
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

    // The paper, orientation and margins chosen under "Egenskaper" are where
    // the next print of the session starts, and it comes out on them; the
    // pages and copies asked for were for the first print alone.
    void printerKeptForTheSession_data()
    {
        QTest::addColumn<Paper>("paper");
        using O = QPageLayout::Orientation;
        QTest::newRow("A5 landscape, 20 mm margins") << Paper{QPageSize::A5, O::Landscape, 20};
        QTest::newRow("Letter, 10 mm margins") << Paper{QPageSize::Letter, O::Portrait, 10};
        QTest::newRow("A4 landscape") << Paper{QPageSize::A4, O::Landscape, 15};
        QTest::newRow("A3, no margins") << Paper{QPageSize::A3, O::Portrait, 0};
    }
    void printerKeptForTheSession()
    {
        QFETCH(Paper, paper);
        MainWindowFixture window({.show = false, .activate = false, .statusTools = {}});
        Form1 *form = NewDocument();
        QVERIFY(form);
        form->Text1->setText(lines(3));
        QPrinter chosen(QPrinter::HighResolution);
        setPaper(chosen, paper);
        const QPageLayout layout = chosen.pageLayout();
        const QString first = m_env->file(QStringLiteral("forsta.pdf"));
        const QString second = m_env->file(QStringLiteral("andra.pdf"));
        Choices firstChoice{1, 1, 2};
        firstChoice.paper = layout;
        firstChoice.outputFile = first;
        Choices secondChoice;
        secondChoice.outputFile = second;
        m_env->dialogs->printChoices << firstChoice << secondChoice;
        m_env->dialogs->printResults << true << true;
        PrintDocument();
        PrintDocument();
        QVERIFY(m_env->prompts->shown.isEmpty());
        QCOMPARE(m_env->dialogs->printOpened.size(), 2);
        const Choices opened = m_env->dialogs->printOpened.at(1);
        QVERIFY(opened.paper);
        QCOMPARE(opened.paper->pageSize().id(), paper.size);
        QCOMPARE(opened.paper->orientation(), paper.orientation);
        QVERIFY2(opened.paper->isEquivalentTo(layout),
                 qPrintable(QStringLiteral("margins %1 mm").arg(opened.paper->margins(QPageLayout::Millimeter).left())));
        QCOMPARE(opened.fromPage, 0);
        QCOMPARE(opened.copies, 1);
        const QSizeF page = layout.fullRectPoints().size();
        QCOMPARE(pdfPageSize(first).toSize(), page.toSize());
        QCOMPARE(pdfPageSize(second).toSize(), page.toSize());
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

    // Qt's print dialog takes the proposal into its output-file box, and
    // offers no choice the printing does not honour.
    void printDialogShowsTheProposal()
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(QStringLiteral("stat.htm"));
        QPrintDialog dialog(&printer);
        const QString pdf = m_env->file(QStringLiteral("stat.pdf"));
        preparePrintDialog(dialog, u"Skriv ut"_s, pdf);
        auto *box = dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
        QVERIFY(box);
        QCOMPARE(box->text(), pdf);
        QCOMPARE(dialog.windowTitle(), u"Skriv ut"_s);
        QVERIFY(dialog.testOption(QAbstractPrintDialog::PrintPageRange));
        QVERIFY(dialog.testOption(QAbstractPrintDialog::PrintCollateCopies));
        QVERIFY(!dialog.testOption(QAbstractPrintDialog::PrintSelection));
        QVERIFY(!dialog.testOption(QAbstractPrintDialog::PrintCurrentPage));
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
