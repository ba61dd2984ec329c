#include "RtfWriter.h"

#include <QTextBlock>
#include <QTextDocument>

#include "documents/RtfReader.h"

namespace RtfWriter {

namespace {

void appendChar(QByteArray &out, QChar c)
{
    const char16_t u = c.unicode();
    switch (u) {
    case u'\\':
        out += "\\\\";
        return;
    case u'{':
        out += "\\{";
        return;
    case u'}':
        out += "\\}";
        return;
    case u'\t':
        out += "\\tab ";
        return;
    case 0x00A0:
        out += "\\~";
        return;
    case 0xFFFC:   // a picture of the editor's: shown there, never saved
        return;
    default:
        break;
    }
    if (u >= 0x20 && u < 0x7F) {
        out += char(u);
        return;
    }
    if (u < 0x20)
        return;
    // \u takes a signed 16-bit number; the byte after it is what a reader
    // without Unicode shows instead.
    out += "\\u" + QByteArray::number(qint16(u));
    const uchar fallback = Rtf::unicodeToCp1252(c);
    if (fallback >= 0x80)
        out += "\\'" + QByteArray::number(fallback, 16).rightJustified(2, '0');
    else
        out += '?';
}

} // namespace

QByteArray write(const QList<Run> &runs)
{
    QList<int> colors;
    for (const Run &r : runs)
        if (r.rgb >= 0 && !colors.contains(r.rgb))
            colors << r.rgb;

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1"
                     "{\\fonttbl{\\f0\\fmodern\\fcharset0 Courier New;}}\r\n";
    if (!colors.isEmpty()) {
        out += "{\\colortbl;";
        for (int rgb : colors)
            out += "\\red" + QByteArray::number((rgb >> 16) & 0xFF) + "\\green" + QByteArray::number((rgb >> 8) & 0xFF)
                   + "\\blue" + QByteArray::number(rgb & 0xFF) + ';';
        out += "}\r\n";
    }
    out += "\\pard\\plain\\f0\\fs20 ";

    int color = -1;
    bool underline = false;
    for (const Run &r : runs) {
        if (r.rgb != color) {
            color = r.rgb;
            out += "\\cf" + QByteArray::number(color < 0 ? 0 : colors.indexOf(color) + 1) + ' ';
        }
        if (r.underline != underline) {
            underline = r.underline;
            out += underline ? "\\ul " : "\\ulnone ";
        }
        for (QChar c : r.text) {
            if (c == u'\n')
                out += "\\par\r\n";
            else
                appendChar(out, c);
        }
    }
    // Every paragraph ends with \par, the last one too, so that an empty
    // last line (a text ending in a line break) is a paragraph of its own.
    out += "\\par\r\n}\r\n";
    return out;
}

QList<Run> runsOf(const QTextDocument *document)
{
    QList<Run> runs;
    auto add = [&runs](const QString &text, int rgb, bool underline) {
        if (text.isEmpty())
            return;
        if (!runs.isEmpty() && runs.last().rgb == rgb && runs.last().underline == underline)
            runs.last().text += text;
        else
            runs.append(Run{text, rgb, underline});
    };
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
        if (b != document->begin()) {
            // The break takes the colour of what is before it, so it joins that run.
            if (runs.isEmpty())
                runs.append(Run{QStringLiteral("\n"), -1, false});
            else
                runs.last().text += u'\n';
        }
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.isValid())
                continue;
            const QTextCharFormat fmt = f.charFormat();
            const QBrush brush = fmt.foreground();
            const int rgb = brush.style() == Qt::NoBrush ? -1 : int(brush.color().rgb() & 0xFFFFFF);
            QString text = f.text();
            text.remove(QChar(0xFFFC));
            text.replace(QChar::LineSeparator, u'\n');
            add(text, rgb, fmt.fontUnderline());
        }
    }
    return runs;
}

} // namespace RtfWriter
