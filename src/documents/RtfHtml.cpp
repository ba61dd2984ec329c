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

class Writer {
public:
    Result run(const Rtf::Document &doc)
    {
        Result r;
        r.problems = doc.problems;
        QString body;
        bool inTable = false;
        for (const Rtf::Block &b : doc.blocks) {
            if (b.tableRow != inTable) {
                body += inTable ? QStringLiteral("</TABLE>") + kLineBreak
                                : QStringLiteral("<TABLE BORDER=1>") + kLineBreak;
                inTable = b.tableRow;
            }
            if (b.tableRow) {
                body += QStringLiteral("<TR>");
                for (const Rtf::Runs &cell : b.cells) {
                    const QString inner = runs(cell);
                    body += QStringLiteral("<TD>") + (inner.isEmpty() ? QStringLiteral("&nbsp;") : inner)
                            + QStringLiteral("</TD>");
                }
                body += QStringLiteral("</TR>") + kLineBreak;
                continue;
            }
            if (b.heading > 0) {
                const int level = std::min(b.heading, 6);
                const QString anchor = QStringLiteral("RTFT") + QString::number(++m_headings);
                const QString h = QStringLiteral("H") + QString::number(level);
                body += QLatin1Char('<') + h + QStringLiteral("><A NAME=\"") + anchor + QStringLiteral("\">")
                        + runs(b.runs) + QStringLiteral("</A></") + h + QLatin1Char('>') + kLineBreak;
                QString title = escaped(Rtf::plainText(b.runs).simplified());
                if (title.isEmpty())
                    title = QStringLiteral("(Rubrik ") + QString::number(m_headings) + QLatin1Char(')');
                m_contents += QString(level - 1, QLatin1Char(' ')).replace(QStringLiteral(" "), QStringLiteral("&nbsp;&nbsp;"))
                              + QStringLiteral("<A HREF=\"temp.html#") + anchor + QStringLiteral("\">") + title
                              + QStringLiteral("</A><BR>") + kLineBreak;
                continue;
            }
            const QString inner = runs(b.runs);
            body += inner.isEmpty() ? QStringLiteral("<BR>") + kLineBreak
                                    : QStringLiteral("<P>") + inner + QStringLiteral("</P>") + kLineBreak;
        }
        if (inTable)
            body += QStringLiteral("</TABLE>") + kLineBreak;

        r.html = page(QStringLiteral("Konverterat dokument"), body);
        if (m_headings > 0)
            r.contents = page(QStringLiteral("Innehållsförteckning"), m_contents);
        return r;
    }

private:
    static QString page(const QString &title, const QString &body)
    {
        return QStringLiteral("<HTML>") + kLineBreak + QStringLiteral("<HEAD>") + kLineBreak
               + QStringLiteral("<TITLE>") + title + QStringLiteral("</TITLE>") + kLineBreak
               + QStringLiteral("</HEAD><BODY>") + kLineBreak + body + QStringLiteral("</BODY>") + kLineBreak
               + QStringLiteral("</HTML>") + kLineBreak;
    }

    QString runs(const Rtf::Runs &list)
    {
        QString out;
        for (const Rtf::Run &run : list) {
            if (!run.picture.isEmpty()) {
                out += QStringLiteral("<A HREF=\"bild") + QString::number(++m_pictures) + QLatin1Char('.') + run.picture
                       + QStringLiteral("\">Click here for Picture </A>");
                continue;
            }
            if (run.text.isEmpty())
                continue;
            QString open, close;
            const Rtf::CharFormat &f = run.format;
            const bool sized = f.halfPoints > 0 && htmlFontSize(f.halfPoints) != 3;
            if (f.rgb >= 0 || sized) {
                open += QStringLiteral("<FONT");
                if (f.rgb >= 0)
                    open += QStringLiteral(" COLOR=\"#")
                            + QStringLiteral("%1").arg(f.rgb, 6, 16, QLatin1Char('0')).toUpper() + QLatin1Char('"');
                if (sized)
                    open += QStringLiteral(" SIZE=") + QString::number(htmlFontSize(f.halfPoints));
                open += QLatin1Char('>');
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

    int m_headings = 0;
    int m_pictures = 0;
    QString m_contents;
};

// Windows-1252 bytes with every other character as a numeric reference.
QByteArray encode(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const uchar b = Rtf::unicodeToCp1252(c);
        if (b != 0 && !(c.unicode() >= 0x80 && c.unicode() <= 0x9F)) {
            out += char(b);
            continue;
        }
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, text.at(i + 1));
            ++i;
        }
        out += "&#" + QByteArray::number(quint32(code)) + ';';
    }
    return out;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(bytes) != bytes.size())
        return false;
    return f.commit();
}

} // namespace

Result convert(const Rtf::Document &document)
{
    return Writer().run(document);
}

int convertFile(const QString &input, QString *why)
{
    const QFileInfo in(input);
    const QString base = in.dir().filePath(in.completeBaseName());
    const QString htmPath = base + QStringLiteral(".htm");
    const QString contentsPath = base + QStringLiteral("(.htm");
    const QString problemsPath = base + QStringLiteral(".txt");
    for (const QString &old : {htmPath, contentsPath, problemsPath})
        QFile::remove(old);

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

    Rtf::Document document = Rtf::read(read.bytes);
    // The bytes are done with once read: the page is built without them.
    read.bytes = QByteArray();
    const Result r = convert(document);
    if (!writeFile(htmPath, encode(r.html)))
        return fail(QStringLiteral("Filen ") + htmPath + QStringLiteral(" kan inte skrivas."));
    if (!r.contents.isEmpty())
        writeFile(contentsPath, encode(r.contents));
    if (!r.problems.isEmpty())
        writeFile(problemsPath, encode(r.problems.join(kLineBreak) + kLineBreak));
    return 0;
}

} // namespace RtfHtml
