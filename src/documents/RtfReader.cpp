#include "RtfReader.h"

#include <QHash>
#include <QRegularExpression>
#include <limits>
#include <utility>
#include <vector>

namespace Rtf {

namespace {

// 0x80 to 0x9F of Windows-1252; the rest of the code page is Latin-1. The
// five unused bytes stay as their C1 code points.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Deeper nesting than any word processor writes: a file beyond it is broken
// or made to exhaust memory, and the reader stops there.
constexpr int kMaxDepth = 2000;

// Where the current group's text goes. openGroup copies it from the parent, so a nested group
// stays in its parent's destination until a word of its own changes it.
enum class Dest {
    Text,        // shown text
    Skip,        // a group whose text is not shown
    FontTable,
    ColorTable,
    StyleSheet,
    Picture,
};

// One entry per open group. closeGroup pops it, so any bold, size or destination set inside a
// group ends with the group.
struct GroupState {
    Dest dest = Dest::Text;
    CharFormat format;
    int ucSkip = 1;        // characters that stand in for each \u
    bool starred = false;  // the group began with \*
    // Together with starred, this decides whether a word after \* names the group's destination:
    // only the group's first control word does. \* itself leaves fresh set.
    bool fresh = true;     // no control word or text has come yet in this group
};

// A stylesheet entry reduced to what decides whether its paragraphs are headings.
struct Style {
    QString name;
    int outline = -1;
};

// The destinations whose text is not part of the document's own text.
bool isSkippedDestination(QByteArrayView word)
{
    // Checked against every control word in every destination, one by one, before the destination
    // switch.
    static const char *const words[] = {
        "filetbl", "listtable", "listoverridetable", "revtbl", "info", "header", "headerl", "headerr", "headerf",
        "footer", "footerl", "footerr", "footerf", "footnote", "object", "fldinst", "xe", "tc", "bkmkstart",
        "bkmkend", "themedata", "colorschememapping", "datastore", "latentstyles", "rsidtbl", "generator",
        "nonshppict", "pgdsctbl", "private", "annotation", "atnid", "atnauthor", "txe", "rxe", "template",
        "userprops", "docvar", "xmlnstbl", "mmathPr", "pnseclvl", "listpicture", "passwordhash", "wgrffmtfilter",
        "fchars", "lchars", "ftnsep", "ftnsepc", "ftncn", "aftnsep", "aftnsepc", "aftncn", "pn", "comment",
        "author", "operator", "title", "subject", "keywords", "doccomm", "company", "creatim", "revtim", "printim",
        "buptim", "objdata", "objclass", "objname", "shpinst", "sp", "sn", "sv", "falt", "panose", "fname",
        "oldcprops", "oldpprops", "oldtprops", "oldsprops", "blipuid",
    };
    for (const char *w : words)
        if (word == w)
            return true;
    return false;
}

// An outline level of 0 to 8 wins and gives heading 1 to 9. Otherwise a name such as " Heading 3 "
// or "rubrik 2" gives its digit, in any case and with any blanks. Example: outline 1 gives 2;
// outline -1 with the name "Normal" gives 0, as does the default Style of an unknown number.
int headingFromStyle(const Style &style)
{
    if (style.outline >= 0 && style.outline <= 8)
        return style.outline + 1;
    static const QRegularExpression re(QStringLiteral("^\\s*(heading|rubrik|överskrift)\\s*([1-9])\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(style.name);
    return m.hasMatch() ? m.captured(2).toInt() : 0;
}

class Reader {
public:
    Reader(const QByteArray &bytes, BlockSink &sink) : m_data(bytes), m_sink(sink) {}

    // Returns the problems found. A file not starting with "{\rtf" after leading blanks gives that
    // one problem and no blocks.
    QStringList run()
    {
        qsizetype start = 0;
        while (start < m_data.size() && isBlank(uchar(m_data.at(start))))
            ++start;
        // Only blanks are skipped, so any other byte before the brace fails the check.
        if (!QByteArrayView(m_data).sliced(start).startsWith("{\\rtf")) {
            m_problems << QStringLiteral("Filen är inte en RTF-fil (den börjar inte med {\\rtf).");
            return m_problems;
        }
        m_pos = start;
        m_stack.reserve(64);
        // The base entry keeps st() valid before the first brace; closeGroup never pops it, which
        // is how it spots extra closing braces.
        m_stack.push_back(GroupState{});   // outside every group
        parse();
        // Runs even when parsing stopped early, so the last paragraph or row read still reaches
        // the sink.
        finish();
        return m_problems;
    }

private:
    static bool isBlank(uchar c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }
    static bool isLetter(uchar c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(uchar c) { return c >= '0' && c <= '9'; }

    GroupState &st() { return m_stack.back(); }

    // A fault repeated thousands of times is listed only once.
    void problem(const QString &text)
    {
        if (!m_problems.contains(text))
            m_problems << text;
    }

    // Dispatches one byte at a time until the data ends or m_stopped is set (nesting too deep, or
    // the document closed). Bare CR and LF are layout of the file, not text; a tab is text; other
    // control bytes only raise m_badChars.
    void parse()
    {
        const qsizetype n = m_data.size();
        const char *d = m_data.constData();
        while (m_pos < n && !m_stopped) {
            const uchar c = uchar(d[m_pos]);
            switch (c) {
            case '{':
                ++m_pos;
                openGroup();
                break;
            case '}':
                ++m_pos;
                closeGroup();
                break;
            case '\\':
                ++m_pos;
                controlSequence();
                break;
            case '\r':
            case '\n':
                ++m_pos;
                break;
            default:
                ++m_pos;
                st().fresh = false;
                if (c == '\t')
                    character(QChar(u'\t'));
                else if (c < 0x20 || c == 0x7F)
                    m_badChars = true;
                else
                    byteChar(c);
                break;
            }
        }
    }

    void openGroup()
    {
        // The size includes the base entry, so at most kMaxDepth groups are open. Stopping here
        // also makes finish report unclosed groups.
        if (int(m_stack.size()) > kMaxDepth) {
            problem(QStringLiteral("Filen har för djupt nästlade grupper; läsningen avbröts där."));
            m_stopped = true;
            return;
        }
        GroupState next = st();
        next.starred = false;
        next.fresh = true;
        m_stack.push_back(next);
        m_pendingSkip = 0;
    }

    void closeGroup()
    {
        if (m_stack.size() <= 1) {
            // More closing braces than opening ones: read what follows all the same.
            problem(QStringLiteral("Filen har fler avslutande klamrar } än inledande {."));
            return;
        }
        // Copied because the pop below would destroy it.
        const GroupState closed = st();
        // A style in its own group inside the stylesheet ends at its brace even without ';'. If
        // its ';' already ended it, the draft was reset to an empty name and outline -1, so
        // endStyle inserts nothing.
        if (closed.dest == Dest::StyleSheet && m_stack.size() >= 2 && m_stack[m_stack.size() - 2].dest == Dest::StyleSheet)
            endStyle();
        // A colour whose words were not followed by ';' before the brace is still added.
        if (closed.dest == Dest::ColorTable && m_color.given)
            endColor();
        m_stack.pop_back();
        m_pendingSkip = 0;
        if (m_stack.size() == 1)
            documentEnded();
    }

    // The outermost group has closed: the document ends here. Blanks and NUL
    // bytes that some writers pad files with are nothing; anything else is
    // read all the same, as text that lost its group to a stray brace.
    void documentEnded()
    {
        // Scans from just after the closing brace.
        for (qsizetype i = m_pos; i < m_data.size(); ++i) {
            const uchar c = uchar(m_data.at(i));
            if (!isBlank(c) && c != 0) {
                problem(QStringLiteral("Filen har fler avslutande klamrar } än inledande {."));
                return;
            }
        }
        // Only when the rest is padding; otherwise reading goes on and later text is still taken
        // in.
        m_stopped = true;
    }

    void controlSequence()
    {
        const qsizetype n = m_data.size();
        // A backslash as the last byte stands for nothing.
        if (m_pos >= n) {
            return;
        }
        const char *d = m_data.constData();
        const uchar c = uchar(d[m_pos]);
        if (!isLetter(c)) {
            ++m_pos;
            controlSymbol(c);
            return;
        }
        const qsizetype wordStart = m_pos;
        // At most 32 letters form the word.
        while (m_pos < n && isLetter(uchar(d[m_pos])) && m_pos - wordStart < 32)
            ++m_pos;
        const QByteArrayView word(d + wordStart, m_pos - wordStart);
        // Letters past the longest word a writer may use belong to no word:
        // they are dropped with it.
        while (m_pos < n && isLetter(uchar(d[m_pos])))
            ++m_pos;
        bool hasParam = false;
        bool negative = false;
        qint64 value = 0;
        // A '-' counts as a sign only when a digit follows it.
        if (m_pos < n && d[m_pos] == '-' && m_pos + 1 < n && isDigit(uchar(d[m_pos + 1]))) {
            negative = true;
            ++m_pos;
        }
        while (m_pos < n && isDigit(uchar(d[m_pos]))) {
            hasParam = true;
            if (value < std::numeric_limits<int>::max())
                value = value * 10 + (d[m_pos] - '0');
            ++m_pos;
        }
        if (value > std::numeric_limits<int>::max())
            value = std::numeric_limits<int>::max();
        if (negative)
            value = -value;
        // A single space ends the word and is not text.
        if (m_pos < n && d[m_pos] == ' ')
            ++m_pos;
        // Without digits hasParam is false and the value passed is 0.
        controlWord(word, hasParam, int(value));
    }

    void controlSymbol(uchar c)
    {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            st().fresh = false;
            // An escaped backslash or brace is a literal character.
            character(QChar(char16_t(c)));
            return;
        case '~':
            character(QChar(u'\u00A0'));
            return;
        case '_':
            character(QChar(u'\u2011'));
            return;
        case '-':
            return;   // an optional hyphen
        case '*':
            st().starred = true;
            return;
        case '\'': {
            const qsizetype n = m_data.size();
            int value = 0;
            int digits = 0;
            while (digits < 2 && m_pos < n) {
                const int h = hexValue(uchar(m_data.at(m_pos)));
                if (h < 0)
                    break;
                value = value * 16 + h;
                ++digits;
                ++m_pos;
            }
            // Even "\'" with no hex digit ends the group's fresh state, though nothing is added.
            st().fresh = false;
            if (digits > 0)
                byteChar(uchar(value));
            return;
        }
        case '\r':
        case '\n':
            // A backslash before a line end ends the paragraph, the same as \par.
            endParagraph();
            return;
        case '\t':
            character(QChar(u'\t'));
            return;
        default:
            return;   // a symbol we do not know stands for nothing
        }
    }

    static int hexValue(uchar c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    void controlWord(QByteArrayView w, bool hasParam, int param)
    {
        GroupState &s = st();
        const bool firstInGroup = s.fresh;
        s.fresh = false;

        // The characters that stand in for a \u are skipped, a control word counting as one.
        if (m_pendingSkip > 0 && w != "u") {
            --m_pendingSkip;
            return;
        }

        // Destinations.
        if (w == "fonttbl") {
            s.dest = Dest::FontTable;
            return;
        }
        if (w == "colortbl") {
            s.dest = Dest::ColorTable;
            // A later colour table replaces the earlier one, not adding to it.
            m_colors.clear();
            m_color = {};
            return;
        }
        if (w == "stylesheet") {
            s.dest = Dest::StyleSheet;
            return;
        }
        if (w == "pict") {
            // A picture outside the text (in a skipped group) is no place of the document's.
            if (m_stack.size() >= 2 && m_stack[m_stack.size() - 2].dest == Dest::Text) {
                s.dest = Dest::Picture;
                addPicture();
            } else {
                s.dest = Dest::Skip;
            }
            return;
        }
        if (w == "bin") {
            // Binary data of the given length follows; a length past the end
            // of the file only skips what is there.
            const qint64 left = m_data.size() - m_pos;
            // A missing or negative length skips nothing.
            const qint64 skip = hasParam && param > 0 ? param : 0;
            if (skip > left)
                problem(QStringLiteral("Ett binärt block (\\bin) är längre än resten av filen."));
            m_pos += std::min(skip, left);
            return;
        }
        // Examples: "{\*\bkmkstart x}" is in the list; "{\*\foo ...}" is an unknown starred
        // destination; "{\*\shppict{\pict ...}}" is read.
        if (isSkippedDestination(w) || (s.starred && firstInGroup && !isKnownStarred(w))) {
            s.dest = Dest::Skip;
            return;
        }
        if (s.starred && firstInGroup && w == "shppict")
            return;   // holds the picture itself: read on

        switch (s.dest) {
        case Dest::Skip:
        case Dest::FontTable:
            return;
        case Dest::Picture:
            // The picture's hex data arrives as bytes and is dropped in byteChar, so only the kind
            // word is kept.
            pictureWord(w);
            return;
        case Dest::ColorTable:
            if (w == "red")
                m_color.r = std::clamp(param, 0, 255);
            else if (w == "green")
                m_color.g = std::clamp(param, 0, 255);
            else if (w == "blue")
                m_color.b = std::clamp(param, 0, 255);
            // Any word in the table marks the draft as given, even one other than red, green or
            // blue; a missing parameter counts as 0.
            m_color.given = true;
            return;
        case Dest::StyleSheet:
            // A paragraph style with no \s keeps the draft's default number 0.
            if (w == "s")
                m_style.number = param;
            else if (w == "cs" || w == "ds" || w == "ts")
                m_style.number = -1;   // character, section and table styles make no headings
            else if (w == "outlinelevel")
                m_style.outline = param;
            return;
        case Dest::Text:
            break;
        }
        textWord(w, hasParam, param);
    }

    static bool isKnownStarred(QByteArrayView w)
    {
        return w == "shppict" || w == "pict";
    }

    void textWord(QByteArrayView w, bool hasParam, int param)
    {
        CharFormat &f = st().format;
        // "\b" and "\b1" turn bold on, "\b0" turns it off.
        const bool on = !hasParam || param != 0;
        if (w == "par" || w == "sect" || w == "page") {
            endParagraph();
        } else if (w == "line") {
            character(QChar(u'\n'));
        } else if (w == "tab") {
            character(QChar(u'\t'));
        } else if (w == "u") {
            unicode(param);
        } else if (w == "uc") {
            // Kept per group, so the count ends with the group that set it.
            st().ucSkip = std::clamp(param, 0, 16);
        } else if (w == "b") {
            f.bold = on;
        } else if (w == "i") {
            f.italic = on;
        } else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "uldash" || w == "ulwave"
                   || w == "ulth" || w == "uldashd" || w == "uldashdd" || w == "ulhwave" || w == "ulldash"
                   || w == "ulthd" || w == "ulthdash" || w == "ululdbwave") {
            f.underline = on;
        } else if (w == "ulnone") {
            f.underline = false;
        } else if (w == "fs") {
            // 3276 half points is 1638 pt. "\fs" with no number returns to "not given".
            f.halfPoints = hasParam ? std::clamp(param, 0, 3276) : 0;
        } else if (w == "cf") {
            f.rgb = colorAt(param);
        } else if (w == "plain") {
            f = CharFormat{};
        } else if (w == "pard") {
            // Only \pard ends \intbl; m_inRow stays until \row. The heading set here and by \s or
            // \outlinelevel holds for every following paragraph until one of those changes it.
            m_paraHeading = 0;
            m_inTable = false;
        } else if (w == "s") {
            m_paraHeading = headingFromStyle(m_styles.value(param));
        } else if (w == "outlinelevel") {
            m_paraHeading = param >= 0 && param <= 8 ? param + 1 : 0;
        } else if (w == "intbl") {
            m_inTable = true;
        } else if (w == "trowd") {
            // A row definition opens a row: its cells follow, with or
            // without "\intbl" on their paragraphs.
            m_inRow = true;
        } else if (w == "cell" || w == "nestcell") {
            endCell();
        } else if (w == "row" || w == "nestrow") {
            endRow();
        } else if (w == "emdash") {
            character(QChar(u'\u2014'));
        } else if (w == "endash") {
            character(QChar(u'\u2013'));
        } else if (w == "bullet") {
            character(QChar(u'\u2022'));
        } else if (w == "lquote") {
            character(QChar(u'\u2018'));
        } else if (w == "rquote") {
            character(QChar(u'\u2019'));
        } else if (w == "ldblquote") {
            character(QChar(u'\u201C'));
        } else if (w == "rdblquote") {
            character(QChar(u'\u201D'));
        } else if (w == "emspace" || w == "enspace" || w == "qmspace") {
            character(QChar(u' '));
        }
        // Every other word changes nothing we show.
    }

    // Maps the picture's format word to a file kind and sets it on the run addPicture made.
    // Without such a word the run keeps "gif". The place is cleared when a paragraph or cell ends,
    // so a late word tags nothing.
    void pictureWord(QByteArrayView w)
    {
        QString kind;
        if (w == "pngblip")
            kind = QStringLiteral("png");
        else if (w == "jpegblip")
            kind = QStringLiteral("jpg");
        else if (w == "emfblip")
            kind = QStringLiteral("emf");
        else if (w == "wmetafile")
            kind = QStringLiteral("wmf");
        else if (w == "dibitmap" || w == "wbitmap")
            kind = QStringLiteral("bmp");
        else if (w == "macpict")
            kind = QStringLiteral("pct");
        if (kind.isEmpty() || !m_pictureAt.valid)
            return;
        Runs &runs = runsAt(m_pictureAt);
        if (m_pictureAt.run < runs.size())
            runs[m_pictureAt.run].picture = kind;
    }

    void unicode(int value)
    {
        // Negative values are signed 16-bit: -3913 becomes 61623.
        const int code = value < 0 ? value + 65536 : value;
        // The stand-ins that follow are skipped once the character itself is in.
        const int skip = st().ucSkip;
        m_pendingSkip = 0;
        unicodeChar(code);
        m_pendingSkip = skip;
    }

    void unicodeChar(int code)
    {
        // Control characters are no text: a NUL would cut the page short.
        if (code < 0 || code > 0xFFFF || (code < 0x20 && code != '\t'))
            return;
        const QChar ch{char16_t(code)};
        if (ch.isHighSurrogate()) {
            m_highSurrogate = ch;
            return;
        }
        if (ch.isLowSurrogate()) {
            if (!m_highSurrogate.isNull()) {
                const QChar pair[2] = {m_highSurrogate, ch};
                m_highSurrogate = QChar();
                appendText(QString(pair, 2));
            }
            return;
        }
        m_highSurrogate = QChar();
        character(ch);
    }

    void byteChar(uchar c)
    {
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            return;
        }
        if (st().dest == Dest::StyleSheet) {
            styleNameChar(c);
            return;
        }
        if (st().dest == Dest::ColorTable) {
            if (c == ';')
                endColor();
            return;
        }
        if (st().dest != Dest::Text)
            return;
        const QChar ch = cp1252ToUnicode(c);
        if (ch.unicode() < 0x20 && ch != u'\t') {
            m_badChars = true;
            return;
        }
        appendText(QString(ch));
    }

    // A character given by a control word or symbol; nothing to skip for it
    // unless it stands in for a \u.
    void character(QChar ch)
    {
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            return;
        }
        if (st().dest == Dest::StyleSheet) {
            // ASCII goes through styleNameChar, so a ';' here also ends the style.
            if (ch.unicode() < 0x80)
                styleNameChar(uchar(ch.unicode()));
            else
                m_style.name += ch;
            return;
        }
        if (st().dest != Dest::Text)
            return;
        appendText(QString(ch));
    }

    void styleNameChar(uchar c)
    {
        if (c == ';') {
            endStyle();
            return;
        }
        m_style.name += cp1252ToUnicode(c);
    }

    // The stylesheet entry being read. A number of -1 marks a character, section or table style,
    // which endStyle drops.
    struct StyleDraft {
        int number = 0;
        int outline = -1;
        QString name;
    };

    void endStyle()
    {
        // Kept only with a number of 0 or more and a non-blank name or an outline level. A later
        // entry with the same number replaces the earlier one.
        if (m_style.number >= 0 && (!m_style.name.trimmed().isEmpty() || m_style.outline >= 0))
            m_styles.insert(m_style.number, Style{m_style.name.trimmed(), m_style.outline});
        m_style = {};
    }

    // given stays false for an entry that is ";" alone, the automatic colour.
    struct ColorDraft {
        int r = 0, g = 0, b = 0;
        bool given = false;
    };

    void endColor()
    {
        // Example: \red255\green128\blue0; gives 0xFF8000; a bare ";" gives -1.
        m_colors << (m_color.given ? (m_color.r << 16 | m_color.g << 8 | m_color.b) : -1);
        m_color = {};
    }

    int colorAt(int index) const
    {
        // Index 0 always means the automatic colour, even if the table gives entry 0 a colour; an
        // index past the table does too.
        if (index <= 0 || index >= m_colors.size())
            return -1;
        return m_colors.at(index);
    }

    // Where text goes: the paragraph, or the cell being read.
    // A picture's run, for the kind that follows its \\pict.
    struct Place {
        // Cleared when a paragraph or cell ends, so that pictureWord cannot tag a run that is
        // gone.
        bool valid = false;
        // Selects m_cell rather than m_para in runsAt.
        bool inCell = false;
        int run = 0;
    };

    // True after \intbl until \pard or \row, or after \trowd until \row.
    bool inCell() const { return m_inTable || m_inRow; }
    Runs &currentRuns() { return inCell() ? m_cell : m_para; }

    Runs &runsAt(const Place &p) { return p.inCell ? m_cell : m_para; }

    void appendText(const QString &text)
    {
        Runs &runs = currentRuns();
        const CharFormat &f = st().format;
        // A picture run never takes text, so each picture stays a run of its own.
        if (!runs.isEmpty() && runs.last().picture.isEmpty() && runs.last().format == f)
            runs.last().text += text;
        else
            runs.append(Run{text, f, QString()});
    }

    void addPicture()
    {
        Runs &runs = currentRuns();
        // Kept as a GIF when the file does not say what the picture is.
        runs.append(Run{QString(), st().format, QStringLiteral("gif")});
        // Records where this run is in the current buffer.
        m_pictureAt = Place{true, inCell(), int(runs.size()) - 1};
    }

    void endParagraph()
    {
        // Paragraph marks in a cell become "\n" in the cell; endCell trims the trailing ones.
        if (inCell()) {
            // A paragraph inside a cell: a line of the cell.
            appendText(QStringLiteral("\n"));
            return;
        }
        // A pending row goes first, so blocks reach the sink in file order.
        flushRow();
        Block b;
        b.runs = std::move(m_para);
        b.heading = m_paraHeading;
        m_para = Runs();
        // Sent even when it has no runs, so empty paragraphs are kept as blank blocks.
        m_sink.block(b);
        m_pictureAt = {};
    }

    void endCell()
    {
        // Line breaks that only ended the cell's last paragraph are not text of it.
        while (!m_cell.isEmpty() && m_cell.last().picture.isEmpty() && m_cell.last().text.endsWith(u'\n')) {
            m_cell.last().text.chop(1);
            if (m_cell.last().text.isEmpty())
                m_cell.removeLast();
        }
        m_row.append(std::move(m_cell));
        m_cell = Runs();
        m_pictureAt = {};
    }

    void endRow()
    {
        // A last cell not closed by \cell is closed here; an empty one is not added.
        if (!m_cell.isEmpty())
            endCell();
        flushRow();
        // Both flags are cleared, so paragraphs after the row are body text again.
        m_inTable = false;
        m_inRow = false;
    }

    void flushRow()
    {
        // No cells make no block.
        if (m_row.isEmpty())
            return;
        Block b;
        b.tableRow = true;
        b.cells = std::move(m_row);
        m_row = QList<Runs>();
        m_sink.block(b);
    }

    void finish()
    {
        // Checked before the flushes below; the problems come in this order.
        if (m_stack.size() > 1)
            problem(QStringLiteral("Filen slutar innan alla grupper är avslutade; texten kan vara ofullständig."));
        if (m_badChars)
            problem(QStringLiteral("Filen innehåller tecken som inte hör hemma i en RTF-fil; de har hoppats över."));
        // A last row or paragraph that had no \row or \par still reaches the sink; a final
        // paragraph with no runs does not.
        if (!m_cell.isEmpty() || !m_row.isEmpty())
            endRow();
        if (!m_para.isEmpty())
            endParagraph();
    }

    QByteArray m_data;
    // Held by reference: the sink must outlive the reader.
    BlockSink &m_sink;
    qsizetype m_pos = 0;
    std::vector<GroupState> m_stack;
    QStringList m_problems;
    Runs m_para, m_cell;
    QList<Runs> m_row;
    // 0 for a body paragraph, 1 to 9 for a heading, read when endParagraph sends the block.
    int m_paraHeading = 0;
    bool m_inTable = false;
    bool m_inRow = false;   // between a row definition and its "\row"
    int m_pendingSkip = 0;
    // Null when no high surrogate is waiting.
    QChar m_highSurrogate;
    // Indexed by \cf; -1 entries mean the automatic colour.
    QList<int> m_colors;
    ColorDraft m_color;
    QHash<int, Style> m_styles;
    StyleDraft m_style;
    Place m_pictureAt;
    bool m_stopped = false;
    bool m_badChars = false;
};

} // namespace

// Example: 0x80 gives U+20AC and 0xE5 gives U+00E5.
QChar cp1252ToUnicode(uchar byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return QChar(kCp1252High[byte - 0x80]);
    return QChar(char16_t(byte));
}

// The reverse of cp1252ToUnicode. The five C1 code points kept in the table for unused bytes are
// refused, so U+0081 gives 0 like any character outside the code page.
uchar unicodeToCp1252(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return uchar(u);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == u && !(u >= 0x80 && u <= 0x9F))
            return uchar(0x80 + i);
    return 0;
}

namespace {

// Keeps every block in a list, for callers that want the whole Document.
class Collector : public BlockSink {
public:
    explicit Collector(QList<Block> &blocks) : m_blocks(blocks) {}
    void block(const Block &block) override { m_blocks.append(block); }

private:
    QList<Block> &m_blocks;
};

} // namespace

Document read(const QByteArray &rtf)
{
    Document document;
    // Fills document.blocks while read runs, so the document holds every block once read returns.
    Collector collector(document.blocks);
    document.problems = read(rtf, collector);
    return document;
}

QStringList read(const QByteArray &rtf, BlockSink &sink)
{
    return Reader(rtf, sink).run();
}

QString plainText(const Runs &runs)
{
    QString out;
    for (const Run &r : runs)
        out += r.text;
    return out;
}

// Blocks are joined by '\n', so a "\n" line break inside a run makes an extra line too.
QString plainText(const Document &document)
{
    QStringList lines;
    for (const Block &b : document.blocks) {
        if (!b.tableRow) {
            lines << plainText(b.runs);
            continue;
        }
        QStringList cells;
        for (const Runs &cell : b.cells)
            cells << plainText(cell);
        lines << cells.join(u'\t');
    }
    return lines.join(u'\n');
}

} // namespace Rtf
