/*
 * Turns RTF into an HTML page and, when the text has headings, a second page that lists them as
 * links. Writer takes blocks in order as an Rtf::BlockSink and writes HTML to two Output targets
 * as the blocks arrive. convert feeds it a whole model and collects strings; convertFile lets
 * Rtf::read pass blocks straight into FileOutput files. These files encode to Windows-1252 with
 * numeric references and replace their targets only when committed. Writer's finish must come
 * after the last block and before the outputs are used, because it closes any open table and both
 * pages.
 */
#include "RtfHtml.h"
#include "platform/SafeRead.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace RtfHtml {

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

// HTML's seven font sizes from a size in half points (12 points is size 3).
int htmlFontSize(int halfPoints)
{
    // The half points are halved by integer division before the steps are applied: 24 half points
    // is 12 points and gives size 3, while 21 half points is 10 points and gives size 2.
    const int points = halfPoints / 2;
    if (points <= 8)
        return 1;
    if (points <= 10)
        return 2;
    if (points <= 12)
        return 3;
    if (points <= 14)
        return 4;
    if (points <= 18)
        return 5;
    if (points <= 24)
        return 6;
    return 7;
}

QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case u'&':
            out += QStringLiteral("&amp;");
            break;
        case u'<':
            out += QStringLiteral("&lt;");
            break;
        case u'>':
            out += QStringLiteral("&gt;");
            break;
        case u'"':
            out += QStringLiteral("&quot;");
            break;
        // U+00A0 becomes &nbsp;, a newline becomes <BR> followed by CRLF, and a tab becomes four
        // non-breaking spaces.
        case 0x00A0:
            out += QStringLiteral("&nbsp;");
            break;
        case u'\n':
            out += QStringLiteral("<BR>") + kLineBreak;
            break;
        case u'\t':
            out += QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Where the writer's text goes: a string, or a file written as it comes.
class Output {
public:
    virtual ~Output() = default;
    virtual void put(const QString &text) = 0;
};

class StringOutput : public Output {
public:
    void put(const QString &text) override { m_text += text; }
    QString m_text;
};

// Writes a page while the reader is still reading, so that neither the page
// nor the model it is made from is held whole.
class Writer : public Rtf::BlockSink {
public:
    Writer(Output &page, Output &contents) : m_page(page), m_contents(contents)
    {
        // The page head is written at construction, so even a document with no blocks produces a
        // complete page. The contents page gets its head only at the first heading.
        m_page.put(pageHead(QStringLiteral("Konverterat dokument")));
    }

    void block(const Rtf::Block &b) override
    {
        // A TABLE is opened or closed only when tableRow changes, so consecutive rows share one
        // table.
        if (b.tableRow != m_inTable) {
            m_page.put(m_inTable ? QStringLiteral("</TABLE>") + kLineBreak
                                 : QStringLiteral("<TABLE BORDER=1>") + kLineBreak);
            m_inTable = b.tableRow;
        }
        if (b.tableRow) {
            QString row = QStringLiteral("<TR>");
            for (const Rtf::Runs &cell : b.cells) {
                const QString inner = runs(cell);
                // An empty cell gets &nbsp; so that it still has content.
                row += QStringLiteral("<TD>") + (inner.isEmpty() ? QStringLiteral("&nbsp;") : inner)
                       + QStringLiteral("</TD>");
            }
            m_page.put(row + QStringLiteral("</TR>") + kLineBreak);
            return;
        }
        if (b.heading > 0) {
            // The level is clamped to 6: heading 8 becomes H6.
            const int level = std::min(b.heading, 6);
            // Anchors are numbered RTFT1, RTFT2… across the whole document, in the order the
            // headings occur.
            const QString anchor = QStringLiteral("RTFT") + QString::number(++m_headings);
            const QString h = QStringLiteral("H") + QString::number(level);
            m_page.put(QLatin1Char('<') + h + QStringLiteral("><A NAME=\"") + anchor + QStringLiteral("\">")
                       + runs(b.runs) + QStringLiteral("</A></") + h + QLatin1Char('>') + kLineBreak);
            // The heading's title is its plain text, with runs of whitespace collapsed and then
            // escaped. An empty title becomes "(Rubrik n)" using the heading's number.
            QString title = escaped(Rtf::plainText(b.runs).simplified());
            if (title.isEmpty())
                title = QStringLiteral("(Rubrik ") + QString::number(m_headings) + QLatin1Char(')');
            if (m_headings == 1)
                m_contents.put(pageHead(QStringLiteral("Innehållsförteckning")));
            // Indents by two &nbsp; for each level below 1: level 3 gets four &nbsp;.
            m_contents.put(QString(level - 1, QLatin1Char(' ')).replace(QStringLiteral(" "), QStringLiteral("&nbsp;&nbsp;"))
                           + QStringLiteral("<A HREF=\"temp.html#") + anchor + QStringLiteral("\">") + title
                           + QStringLiteral("</A><BR>") + kLineBreak);
            return;
        }
        const QString inner = runs(b.runs);
        // An empty paragraph becomes a single <BR>, not an empty <P>.
        m_page.put(inner.isEmpty() ? QStringLiteral("<BR>") + kLineBreak
                                   : QStringLiteral("<P>") + inner + QStringLiteral("</P>") + kLineBreak);
    }

    // Closes the page, and the table of contents when there is one; nothing
    // goes to the table of contents of a file without headings.
    void finish()
    {
        if (m_inTable)
            m_page.put(QStringLiteral("</TABLE>") + kLineBreak);
        m_page.put(pageTail());
        if (m_headings > 0)
            m_contents.put(pageTail());
    }

private:
    static QString pageHead(const QString &title)
    {
        return QStringLiteral("<HTML>") + kLineBreak + QStringLiteral("<HEAD>") + kLineBreak
               + QStringLiteral("<TITLE>") + title + QStringLiteral("</TITLE>") + kLineBreak
               + QStringLiteral("</HEAD><BODY>") + kLineBreak;
    }

    static QString pageTail()
    {
        return QStringLiteral("</BODY>") + kLineBreak + QStringLiteral("</HTML>") + kLineBreak;
    }

    QString runs(const Rtf::Runs &list)
    {
        QString out;
        for (const Rtf::Run &run : list) {
            if (!run.picture.isEmpty()) {
                // Pictures are numbered across the whole document, so the third picture links to
                // bild3.<picture>.
                out += QStringLiteral("<A HREF=\"bild") + QString::number(++m_pictures) + QLatin1Char('.') + run.picture
                       + QStringLiteral("\">Click here for Picture </A>");
                continue;
            }
            if (run.text.isEmpty())
                continue;
            QString open, close;
            const Rtf::CharFormat &f = run.format;
            // Size 3, and a size of 0 half points, give no SIZE attribute. A negative rgb means no
            // color.
            const bool sized = f.halfPoints > 0 && htmlFontSize(f.halfPoints) != 3;
            if (f.rgb >= 0 || sized) {
                open += QStringLiteral("<FONT");
                if (f.rgb >= 0)
                    open += QStringLiteral(" COLOR=\"#")
                            + QStringLiteral("%1").arg(f.rgb, 6, 16, QLatin1Char('0')).toUpper() + QLatin1Char('"');
                if (sized)
                    open += QStringLiteral(" SIZE=") + QString::number(htmlFontSize(f.halfPoints));
                open += QLatin1Char('>');
                // Each closing tag is put in front of the previous ones, so the tags nest in
                // reverse order: <FONT><B>x</B><FONT> order is never produced, only
                // <FONT><B>x</B></FONT>.
                close.prepend(QStringLiteral("</FONT>"));
            }
            if (f.bold) {
                open += QStringLiteral("<B>");
                close.prepend(QStringLiteral("</B>"));
            }
            if (f.italic) {
                open += QStringLiteral("<I>");
                close.prepend(QStringLiteral("</I>"));
            }
            if (f.underline) {
                open += QStringLiteral("<U>");
                close.prepend(QStringLiteral("</U>"));
            }
            out += open + escaped(run.text) + close;
        }
        return out;
    }

    Output &m_page;
    Output &m_contents;
    bool m_inTable = false;
    int m_headings = 0;
    int m_pictures = 0;
};


// Windows-1252 bytes with every other character as a numeric reference.
void encodeInto(QByteArray &out, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const uchar b = Rtf::unicodeToCp1252(c);
        // A zero byte means the character has no Windows-1252 byte. U+0080 to U+009F always go out
        // as references, because those byte values stand for other characters in Windows-1252.
        if (b != 0 && !(c.unicode() >= 0x80 && c.unicode() <= 0x9F)) {
            out += char(b);
            continue;
        }
        char32_t code = c.unicode();
        // A surrogate pair becomes one reference: U+1F600 is written as "&#128512;". A lone
        // surrogate is written as its own code.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, text.at(i + 1));
            ++i;
        }
        out += "&#" + QByteArray::number(quint32(code)) + ';';
    }
}

// A file written in pieces as the text comes, through a buffer of its own;
// it is created at the first piece and replaces the file of its name only
// when committed.
class FileOutput : public Output {
public:
    explicit FileOutput(const QString &path) : m_file(path) {}

    void put(const QString &text) override
    {
        // The file is opened at the first put. If opening fails, m_ok stays false and every later
        // write is skipped.
        if (!m_opened) {
            m_opened = true;
            m_ok = m_file.open(QIODevice::WriteOnly);
            // The extra 4096 bytes leave room for a piece that takes the buffer past kBufferBytes
            // before it is flushed.
            m_buffer.reserve(kBufferBytes + 4096);
        }
        encodeInto(m_buffer, text);
        if (m_buffer.size() >= kBufferBytes)
            flush();
    }

    bool used() const { return m_opened; }

    bool commit()
    {
        // Committing an output that was never used still creates an empty file.
        if (!m_opened)
            put(QString());
        flush();
        // If any write failed, commit is not called, so the existing file of that name is not
        // replaced.
        return m_ok && m_file.commit();
    }

private:
    static constexpr qsizetype kBufferBytes = 256 * 1024;

    void flush()
    {
        // A short write marks the output as failed. The buffer is emptied either way.
        if (m_ok && !m_buffer.isEmpty() && m_file.write(m_buffer) != m_buffer.size())
            m_ok = false;
        m_buffer.resize(0);
    }

    QSaveFile m_file;
    QByteArray m_buffer;
    bool m_opened = false;
    bool m_ok = false;
};

bool writeFile(const QString &path, const QString &text)
{
    FileOutput out(path);
    out.put(text);
    return out.commit();
}

} // namespace

Result convert(const Rtf::Document &document)
{
    StringOutput page, contents;
    Writer writer(page, contents);
    for (const Rtf::Block &b : document.blocks)
        writer.block(b);
    writer.finish();
    return Result{page.m_text, contents.m_text, document.problems};
}

int convertFile(const QString &input, QString *why)
{
    const QFileInfo in(input);
    // completeBaseName drops only the last suffix: "a.b.rtf" gives the outputs "a.b.htm",
    // "a.b(.htm" and "a.b.txt".
    const QString base = in.dir().filePath(in.completeBaseName());
    const QString htmPath = base + QStringLiteral(".htm");
    const QString contentsPath = base + QStringLiteral("(.htm");
    const QString problemsPath = base + QStringLiteral(".txt");
    // Old outputs are removed first, so a failed run leaves none of the previous run's files
    // behind.
    for (const QString &old : {htmPath, contentsPath, problemsPath})
        QFile::remove(old);

    // The conversion returns 1 on any failure and 0 on success. why is written only when it is not
    // null.
    auto fail = [why](const QString &text) {
        if (why)
            *why = text;
        return 1;
    };
    FileRead read = readRegularFile(input, kMaxRtfBytes);
    switch (read.status) {
    case FileRead::Status::Ok:
        break;
    case FileRead::Status::Missing:
        return fail(QStringLiteral("Filen ") + input + QStringLiteral(" finns inte."));
    case FileRead::Status::Directory:
    case FileRead::Status::Special:
        return fail(QStringLiteral("Filen ") + input + QStringLiteral(" är ingen vanlig fil."));
    case FileRead::Status::TooBig:
        return fail(QStringLiteral("Filen ") + input + QStringLiteral(" är för stor."));
    case FileRead::Status::Failed:
    case FileRead::Status::Incomplete:
        return fail(QStringLiteral("Filen ") + input + QStringLiteral(" kan inte läsas."));
    }

    // The page and its table of contents are written while the file is read:
    // a large file is never held as a model or as a page.
    FileOutput page(htmPath), contents(contentsPath);
    Writer writer(page, contents);
    const QStringList problems = Rtf::read(read.bytes, writer);
    // The input bytes are released once every block has been written, before the pages are closed
    // and committed.
    read.bytes = QByteArray();
    writer.finish();
    if (!page.commit())
        return fail(QStringLiteral("Filen ") + htmPath + QStringLiteral(" kan inte skrivas."));
    // The contents file is written only when a heading put something into it. Its commit result,
    // and the result of writing the problems file, are not checked.
    if (contents.used())
        contents.commit();
    if (!problems.isEmpty())
        writeFile(problemsPath, problems.join(kLineBreak) + kLineBreak);
    return 0;
}

} // namespace RtfHtml
