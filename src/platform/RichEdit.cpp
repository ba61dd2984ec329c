#include "RichEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImageReader>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextObjectInterface>
#include <QTimer>
#include <QUrl>
#include <QtMath>
#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "platform/UndoPause.h"

namespace {

constexpr QChar kPicture(0xFFFC);
constexpr QChar kParagraph(0x2029);

// Draws the inline pictures; the plain-text layout has no handler of its own.
class PictureHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    explicit PictureHandler(QObject *parent) : QObject(parent) {}

    QSizeF intrinsicSize(QTextDocument *doc, int, const QTextFormat &format) override
    {
        const QImage img = image(doc, format);
        return img.isNull() ? QSizeF(16, 16) : QSizeF(img.size());
    }

    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *doc, int, const QTextFormat &format) override
    {
        const QImage img = image(doc, format);
        if (img.isNull())
            painter->drawRect(rect.adjusted(0, 0, -1, -1));
        else
            painter->drawImage(rect, img);
    }

private:
    static QImage image(QTextDocument *doc, const QTextFormat &format)
    {
        const QVariant v = doc->resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()));
        return v.value<QImage>();
    }
};

// Characters drawn with the same glyphs whether the font's shaping rules are
// applied or not: Latin, Greek, Cyrillic and Armenian letters, accented
// ones included, the Latin additions, punctuation, symbols and arrows, the
// Latin ligature letters and the picture marker. What unshaped text goes
// without is the font's kerning of letter pairs ("AV", "To" stand a little
// wider apart). A combining mark needs the font's rules: a font may hold the
// letter with its accent but not the accent alone, and unshaped "e" with
// U+0301 then shows "e" and a missing-glyph box where shaped it shows "é".
// So do the scripts that join or reorder (Arabic, the Indic scripts, ...),
// joiners and everything outside the BMP (emoji sequences).
bool looksTheSameUnshaped(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x0300)
        return true;
    if (u < 0x0590)
        return !c.isMark();
    if (u >= 0x1D00 && u < 0x2C00)
        return u != 0x200C && u != 0x200D && !c.isMark();
    return (u >= 0xFB00 && u <= 0xFB06) || u == 0xFFFC;
}

bool needsShaping(QStringView text)
{
    return !std::all_of(text.cbegin(), text.cend(), looksTheSameUnshaped);
}

// Shaping goes on for good (the editor's font keeps it from then on).
void turnShapingOn(RichEdit *editor)
{
    QFont f = editor->font();
    f.setStyleStrategy(QFont::PreferDefault);
    editor->setFont(f);
}

// The editor whose text was looked at before it went in (setText and
// setSelText have it at hand; reading it back out would cost more).
const RichEdit *g_checkedInsert = nullptr;

class CheckedInsert {
public:
    CheckedInsert(RichEdit *editor, QStringView text) : m_outer(g_checkedInsert)
    {
        if ((editor->font().styleStrategy() & QFont::PreferNoShaping) && needsShaping(text))
            turnShapingOn(editor);   // before the text is laid out, so it is laid out once
        g_checkedInsert = editor;
    }
    ~CheckedInsert() { g_checkedInsert = m_outer; }
    CheckedInsert(const CheckedInsert &) = delete;
    CheckedInsert &operator=(const CheckedInsert &) = delete;

private:
    const RichEdit *m_outer;
};

// Text added some other way (typing, a paste, undo, a cursor of the
// document's own): looked at line by line, where it now stands.
void shapeIfNeeded(RichEdit *editor, int from, int added)
{
    if (g_checkedInsert == editor)
        return;
    const QTextDocument *doc = editor->document();
    const int end = from + added;
    for (QTextBlock b = doc->findBlock(from); b.isValid() && b.position() < end; b = b.next()) {
        const QString t = b.text();
        const int lo = qMax(0, from - b.position());
        const int hi = qMin(int(t.size()), end - b.position());
        if (lo < hi && needsShaping(QStringView(t).mid(lo, hi - lo))) {
            // Told before the new text is laid out, so it is laid out once, shaped.
            turnShapingOn(editor);
            return;
        }
    }
}

// Wrapped at word boundaries, a line is first laid out up to the end of the
// word it is in, and only then, when that is too wide, broken anywhere: on a
// run with nowhere to break, every screen line of it lays out the rest of
// the run again (a run of 200,000 characters took a second per key, one of a
// megabyte 15 seconds to open). A line holding such a run (minified script
// or style, inline data) is wrapped anywhere instead, which lays each screen
// line out once; every other line keeps its words whole, and a line whose
// run is gone wraps between words again. Each line is looked at when it is
// laid out, so the decision is always the one its text calls for.
constexpr int kLongUnbrokenRun = 2000;

bool holdsLongUnbrokenRun(const QTextBlock &b)
{
    if (b.length() <= kLongUnbrokenRun)
        return false;
    const QString t = b.text();
    int run = 0;
    for (const QChar c : t) {
        if (c.isSpace())
            run = 0;
        else if (++run > kLongUnbrokenRun)
            return true;
    }
    return false;
}

// Whether a line's layout was made for the text it holds now: inside an
// edit block a changed line keeps the layout of its old text until the block
// ends.
bool layoutFits(const QTextBlock &b)
{
    const QTextLayout *layout = b.layout();
    if (!layout || layout->lineCount() == 0)
        return true;
    const QTextLine last = layout->lineAt(layout->lineCount() - 1);
    return last.textStart() + last.textLength() == b.length() - 1;
}

// How far around the caret a program's step is coloured before it begins.
constexpr int kStepReach = 1 << 15;

// Up to this many runs are coloured at once; a bigger set (a document of
// some hundred kilobytes) is coloured on screen first and the rest later.
constexpr qsizetype kColorAtOnce = 20000;
// Runs per step of the idle colouring, and the time one round may take.
constexpr qsizetype kColorStep = 512;
constexpr int kColorRoundMs = 5;

// How much work a long run of changes does between turns to the program's
// events.
constexpr qint64 kTurnMs = 40;

// Each run as far as it lies within a text of n characters, as [from, to)
// with its colour; runs left empty are left out.
template<class Fn>
void forEachRun(const QList<ColorLayer::Run> &runs, int n, Fn fn)
{
    for (const ColorLayer::Run &r : runs) {
        const int from = qBound(0, r.pos, n);
        const int to = qBound(from, r.pos + r.length, n);
        if (to > from)
            fn(from, to, r.color);
    }
}


QString breaksToLf(QString s)
{
    s.replace(kParagraph, QLatin1Char('\n'));
    return s;
}

} // namespace

// Qt's plain-text layout keeps the width of the widest line it has laid out
// and, when that line gets narrower (a key in it), measures every line of the
// text again: on 200,000 lines that took milliseconds a key, and a second the
// first time, when each line got its layout object. This layout lays out
// every line itself, as Qt's does, and keeps the widest width as it was.
// That width only sizes the horizontal scroll bar, which wrapped lines do not
// need; a line wider still widens it, so nothing is cut off. Laying out every
// line itself also lets each line wrap its own way (see kLongUnbrokenRun):
// Qt's layout would wrap every line as the document's option says.
class RichEdit::SteadyWidthLayout : public QPlainTextDocumentLayout {
public:
    explicit SteadyWidthLayout(QTextDocument *doc) : QPlainTextDocumentLayout(doc) {}

    // The width Qt's layout wraps at: the viewport's, whenever its width
    // changed, set before any line is laid out at it. Qt's layout then
    // forgets its widest line, and so does this one.
    void setWrapWidth(qreal width)
    {
        m_wrapWidth = width;
        m_widest = 0;
    }

    // The editor measures its scroll range again only when it is told the
    // size changed, and this layout tells that only when the count of
    // screen lines changed.
    void tellSize() { Q_EMIT documentSizeChanged(documentSize()); }

    QSizeF documentSize() const override
    {
        const QSizeF size = QPlainTextDocumentLayout::documentSize();
        return QSizeF(qMax(size.width(), m_widest), size.height());
    }

    QRectF blockBoundingRect(const QTextBlock &block) const override
    {
        if (block.isValid() && block.layout()->lineCount() == 0)
            const_cast<SteadyWidthLayout *>(this)->layOut(block);
        return QPlainTextDocumentLayout::blockBoundingRect(block);
    }

protected:
    void documentChanged(int from, int removed, int added) override
    {
        // A change within one line (a key) is laid out here; one across
        // lines only clears theirs, and they are laid out here when shown.
        const QTextDocument *doc = document();
        const QTextBlock block = doc->findBlock(from);
        if (!block.isValid() || doc->blockCount() != m_blockCount
            || block != doc->findBlock(qMax(0, from + removed + added - 1))) {
            QPlainTextDocumentLayout::documentChanged(from, removed, added);
            m_blockCount = doc->blockCount();
            return;
        }
        const qreal height = blockBoundingRect(block).height();
        layOut(block);
        if (blockBoundingRect(block).height() == height)
            Q_EMIT updateBlock(block);
        else
            Q_EMIT update(QRectF(0., -doc->documentMargin(), 1e9, 1e9));
    }

private:
    void layOut(const QTextBlock &block)
    {
        const QTextDocument *doc = document();
        const qreal margin = doc->documentMargin();
        QTextOption option = doc->defaultTextOption();
        const QTextOption::WrapMode wrap = option.wrapMode();
        if ((wrap == QTextOption::WordWrap || wrap == QTextOption::WrapAtWordBoundaryOrAnywhere)
            && holdsLongUnbrokenRun(block))
            option.setWrapMode(QTextOption::WrapAnywhere);
        QTextLayout *layout = block.layout();
        layout->setTextOption(option);
        qreal room = (m_wrapWidth > 0 ? m_wrapWidth : qreal(INT_MAX)) - 2 * margin;
        if (option.flags() & QTextOption::AddSpaceForLineAndParagraphSeparators)
            room -= QFontMetrics(block.charFormat().font()).horizontalAdvance(QChar(0x21B5));
        qreal top = 0;
        qreal widest = 0;
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(room);
            line.setPosition(QPointF(margin, top));
            top += line.height();
            if (line.leading() < 0)
                top += qCeil(line.leading());
            widest = qMax(widest, line.naturalTextWidth() + 2 * margin);
        }
        layout->endLayout();
        const bool wider = widest > documentSize().width();
        if (wider)
            m_widest = widest;
        const int lines = doc->lineCount();
        QTextBlock(block).setLineCount(block.isVisible() ? layout->lineCount() : 0);
        // The editor sizes its scroll bar on this, asking for lines to be
        // laid out meanwhile: those tell no more until it is done.
        if ((wider || doc->lineCount() != lines) && !m_telling) {
            m_telling = true;
            Q_EMIT documentSizeChanged(documentSize());
            m_telling = false;
        }
    }

    qreal m_wrapWidth = 0;
    qreal m_widest = 0;
    int m_blockCount = 1;
    bool m_telling = false;
};

RichEdit::RichEdit(QWidget *parent) : QPlainTextEdit(parent)
{
    {
        QTextDocument *doc = document();
        m_layout = new SteadyWidthLayout(doc);
        doc->setDocumentLayout(m_layout);
        m_layout->setPaintDevice(viewport());
        setDocument(doc);   // the editor takes the new layout as its own
        m_layout->setWrapWidth(viewport()->width());
    }
    // Shaping a line costs most of a keystroke's relayout (a line is laid
    // out whole on each key: 200,000 characters take three times as long
    // shaped). Latin, Greek and Cyrillic text, accents and punctuation are
    // drawn with the same glyphs without it, only not kerned, so it is off
    // until the text holds a character that needs it.
    QFont f(QStringLiteral("Arial"), 10);
    f.setStyleStrategy(QFont::PreferNoShaping);
    setFont(f);
    // A scroll bar that came and went with the length of the text would
    // change the width the lines wrap at, and every line of a big document
    // would be laid out again (a quarter of a second for 10 MB).
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pictureHandler = new PictureHandler(this);
    document()->documentLayout()->registerHandler(QTextFormat::ImageObject, m_pictureHandler);
    connect(document(), &QTextDocument::contentsChange, this, &RichEdit::onContentsChange);
    // A typing colour waiting for a selection is for that selection only.
    const auto follow = [this] {
        forgetTypingColorUnlessAt(cur());
        keepLayoutOf(textCursor().block());
    };
    connect(this, &QPlainTextEdit::selectionChanged, this, follow);

    connect(this, &QPlainTextEdit::cursorPositionChanged, this, follow);
}

RichEdit::~RichEdit() = default;

QColor RichEdit::toQColor(int n)
{
    return QColor(n & 0xFF, (n >> 8) & 0xFF, (n >> 16) & 0xFF);
}

int RichEdit::toColorNumber(const QColor &c)
{
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

QTextCursor RichEdit::cur() const
{
    return m_hideSelection ? m_hiddenCursor : textCursor();
}

void RichEdit::setCur(const QTextCursor &c)
{
    forgetTypingColorUnlessAt(c);
    if (m_hideSelection) {
        m_hiddenCursor = c;
        return;
    }
    if (m_editSteps > 0) {
        // Inside a step a changed line is laid out anew only when the step
        // ends, and placing the caret measures the lines under the old and
        // the new caret: measured against the layout of a line's old text,
        // that read past its end (a caret put after an end tag written at
        // the end of a long line crashed the program). Such a line is laid
        // out again first.
        const QTextCursor old = textCursor();
        for (const QTextCursor *x : {&old, &c}) {
            const QTextBlock last = document()->findBlock(x->selectionEnd());
            for (QTextBlock b = document()->findBlock(x->selectionStart()); b.isValid(); b = b.next()) {
                if (!layoutFits(b))
                    b.clearLayout();
                if (b == last)
                    break;
            }
        }
    }
    setTextCursor(c);
}

const QString &RichEdit::cachedText() const
{
    if (!m_textValid) {
        m_text = breaksToLf(document()->toRawText());
        m_textValid = true;
    }
    return m_text;
}

void RichEdit::onContentsChange(int from, int removed, int added)
{
    // Colour changes (the colouring of a whole document among them) are told
    // as a change of the characters they cover, with none added or taken
    // away; anything else moved the text.
    if (m_formatOnly && removed == added)
        return;
    m_textValid = false;
    // The colour runs still waiting follow every change of the characters,
    // whichever way it came (a key, a paste, a drop, a picture, undo): the
    // edits colour the lines around their place first, so nothing they
    // touch is still waiting, and everything after moves with the text.
    if (!m_waiting.isEmpty())
        m_waiting.textChanged(from, removed, added);
    if ((removed || added) && !m_pictureOnly) {
        ++m_textEdits;
        m_lastEditFrom = from;
        Q_EMIT change();
    }
    if (added > 0 && (font().styleStrategy() & QFont::PreferNoShaping))
        shapeIfNeeded(this, from, added);
}

QString RichEdit::text() const
{
    return cachedText();
}

void RichEdit::setText(const QString &text)
{
    finishColoring();
    QTextCursor c = cur();
    c.select(QTextCursor::Document);
    QString t = text;
    t.remove(kPicture);
    {
        const CheckedInsert checked(this, t);
        c.insertText(t);
    }
    m_textValid = false;   // inside an edit block the change is told only when it ends
    setCur(c);
}

QString RichEdit::toRawText() const
{
    QString t = cachedText();
    t.remove(kPicture);
    return t;
}

int RichEdit::textLength() const
{
    return document()->characterCount() - 1;
}

QString RichEdit::selText() const
{
    return breaksToLf(cur().selectedText());
}

// True when the editor keeps every character of text as it is (it turns
// line-break characters into its own breaks and keeps some for itself).
static bool keptAsIs(QStringView text)
{
    for (const char16_t c : {u'\r', u'\u2028', u'\u2029', u'\ufdd0', u'\ufdd1'})
        if (text.contains(QChar(c)))
            return false;
    return true;
}

void RichEdit::setSelText(const QString &text)
{
    colorAroundSelection();
    QTextCursor c = cur();
    QString t = text;
    t.remove(kPicture);
    const bool wasEmpty = document()->isEmpty();
    {
        const CheckedInsert checked(this, t);
        if (typingColorWaitsFor(c)) {
            const QTextCharFormat f = m_typingFormat;
            m_typingAt = QTextCursor();
            c.beginEditBlock();
            c.removeSelectedText();
            c.mergeCharFormat(f);
            c.insertText(t);
            c.endEditBlock();
        } else {
            c.insertText(t);
        }
    }
    // Inside an edit block the change is told only when the block ends.
    m_textValid = false;
    setCur(c);
    // A whole document just put in need not be read back out of the editor
    // (tens of milliseconds for a big one) the first time someone asks.
    if (wasEmpty && keptAsIs(t)) {
        m_text = t;
        m_textValid = true;
    }
}

int RichEdit::selStart() const
{
    return cur().selectionStart();
}

void RichEdit::setSelStart(int pos)
{
    QTextCursor c = cur();
    c.setPosition(qBound(0, pos, textLength()));
    setCur(c);
}

int RichEdit::selLength() const
{
    const QTextCursor c = cur();
    return c.selectionEnd() - c.selectionStart();
}

void RichEdit::setSelLength(int length)
{
    select(selStart(), length);
}

void RichEdit::select(int start, int length)
{
    const int n = textLength();
    start = qBound(0, start, n);
    const int end = qBound(start, start + qMax(0, length), n);
    QTextCursor c = cur();
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    setCur(c);
}

static int colorOf(const QTextCharFormat &f)
{
    const QBrush b = f.foreground();
    return b.style() == Qt::NoBrush ? 0 : RichEdit::toColorNumber(b.color());
}

int RichEdit::selColor() const
{
    // Colouring there changes nothing the caller can see but the answer.
    const_cast<RichEdit *>(this)->colorAroundSelection();
    const QTextCursor c = cur();
    if (!c.hasSelection())
        return colorOf(c.charFormat());
    QTextCursor first(document());
    first.setPosition(c.selectionStart() + 1);
    return colorOf(first.charFormat());
}

int RichEdit::typingColor() const
{
    const QTextCursor c = cur();
    if (typingColorWaitsFor(c))
        return colorOf(m_typingFormat);
    // Colouring there changes nothing the caller can see but the answer.
    const_cast<RichEdit *>(this)->colorAroundSelection();
    return colorOf(cur().charFormat());
}

void RichEdit::setTypingColor(int colorNumber)
{
    QTextCharFormat f;
    f.setForeground(toQColor(colorNumber));
    QTextCursor c = cur();
    if (c.hasSelection()) {
        // Colouring the selection here would recolour text the user only
        // selected; the colour waits for what replaces it.
        m_typingAt = c;
        m_typingFormat = f;
        return;
    }
    m_typingAt = QTextCursor();
    c.mergeCharFormat(f);   // the caret's format only: no text changes
    setCur(c);
}

bool RichEdit::typingColorWaitsFor(const QTextCursor &c) const
{
    return !m_typingAt.isNull() && c.hasSelection() && c.anchor() == m_typingAt.anchor()
           && c.position() == m_typingAt.position();
}

void RichEdit::forgetTypingColorUnlessAt(const QTextCursor &c)
{
    if (!m_typingAt.isNull() && !typingColorWaitsFor(c))
        m_typingAt = QTextCursor();
}

RichEdit::SelectionEdit RichEdit::beginSelectionEdit()
{
    SelectionEdit e;
    if (m_selectionEdits++ > 0)
        return e;
    const QTextCursor c = textCursor();
    if (!typingColorWaitsFor(c))
        return e;
    e.active = true;
    e.start = c.selectionStart();
    e.lengthAfterRemoval = textLength() - (c.selectionEnd() - c.selectionStart());
    e.edits = m_textEdits;
    e.format = m_typingFormat;
    return e;
}

void RichEdit::endSelectionEdit(const SelectionEdit &e)
{
    --m_selectionEdits;
    if (!e.active || m_textEdits == e.edits || m_lastEditFrom != e.start)
        return;
    QTextCursor c = textCursor();
    const int added = textLength() - e.lengthAfterRemoval;
    // Only when the selection was replaced (or removed) and the caret
    // stands after what took its place.
    if (c.hasSelection() || added < 0 || c.position() != e.start + added)
        return;
    m_typingAt = QTextCursor();
    if (added > 0) {
        // Part of the same undo step as the typing itself.
        QTextCursor typed(document());
        ++m_formatOnly;
        typed.joinPreviousEditBlock();
        typed.setPosition(e.start);
        typed.setPosition(e.start + added, QTextCursor::KeepAnchor);
        typed.mergeCharFormat(e.format);
        typed.endEditBlock();
        --m_formatOnly;
    }
    c = textCursor();
    c.mergeCharFormat(e.format);
    setTextCursor(c);
}

void RichEdit::setSelColor(int colorNumber)
{
    // The tags there get their colours first, so the mark goes over them
    // and undoing it brings them back.
    colorAroundSelection();
    QTextCharFormat f;
    f.setForeground(toQColor(colorNumber));
    QTextCursor c = cur();
    ++m_formatOnly;
    c.mergeCharFormat(f);
    setCur(c);
    --m_formatOnly;
}

bool RichEdit::selUnderline() const
{
    // Colouring there changes nothing the caller can see but the answer.
    const_cast<RichEdit *>(this)->colorAroundSelection();
    const QTextCursor c = cur();
    if (!c.hasSelection())
        return c.charFormat().fontUnderline();
    QTextCursor first(document());
    first.setPosition(c.selectionStart() + 1);
    return first.charFormat().fontUnderline();
}

void RichEdit::setSelUnderline(bool on)
{
    colorAroundSelection();
    QTextCharFormat f;
    f.setFontUnderline(on);
    QTextCursor c = cur();
    ++m_formatOnly;
    c.mergeCharFormat(f);
    setCur(c);
    --m_formatOnly;
}

static bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

int RichEdit::find(const QString &what, int start, int end, int options)
{
    if (what.isEmpty())
        return -1;
    const QString &t = cachedText();
    const int n = int(t.size());
    const int limit = end < 0 ? n : qMin(end, n);
    const Qt::CaseSensitivity cs = (options & MatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    qsizetype i = t.indexOf(what, qBound(0, start, n), cs);
    while (i >= 0) {
        if (i + what.size() > limit)
            return -1;
        const bool wordOk = !(options & WholeWord)
                            || ((i == 0 || !isWordChar(t.at(i - 1)))
                                && (i + what.size() >= n || !isWordChar(t.at(i + what.size()))));
        if (wordOk)
            break;
        i = t.indexOf(what, i + 1, cs);
    }
    if (i < 0)
        return -1;
    if (!(options & NoHighlight))
        select(int(i), int(what.size()));
    return int(i);
}

static bool inSet(const QString &set, QChar c)
{
    if (set.contains(c))
        return true;
    // A line break is one character; a set naming CR or LF means it.
    return c == QLatin1Char('\n') && set.contains(QLatin1Char('\r'));
}

void RichEdit::upTo(const QString &charSet, bool forward, bool negate)
{
    const QString &t = cachedText();
    const int n = int(t.size());
    int p = cur().position();
    if (forward) {
        while (p < n && inSet(charSet, t.at(p)) == negate)
            ++p;
    } else {
        while (p > 0 && inSet(charSet, t.at(p - 1)) == negate)
            --p;
    }
    setSelStart(p);
}

void RichEdit::span(const QString &charSet, bool forward, bool negate)
{
    const QString &t = cachedText();
    const int n = int(t.size());
    const QTextCursor c = cur();
    int s = c.selectionStart();
    int e = c.selectionEnd();
    QTextCursor out = c;
    if (forward) {
        while (e < n && inSet(charSet, t.at(e)) != negate)
            ++e;
        out.setPosition(s);
        out.setPosition(e, QTextCursor::KeepAnchor);
    } else {
        while (s > 0 && inSet(charSet, t.at(s - 1)) != negate)
            --s;
        out.setPosition(e);
        out.setPosition(s, QTextCursor::KeepAnchor);
    }
    setCur(out);
}

void RichEdit::setHideSelection(bool hide)
{
    if (m_editSteps > 0 && m_hideSelection) {
        m_showSelectionAfterStep = !hide;
        return;
    }
    if (hide == m_hideSelection)
        return;
    if (hide) {
        m_hiddenCursor = textCursor();
        m_hideSelection = true;
        QTextCursor shown = m_hiddenCursor;
        shown.clearSelection();
        setTextCursor(shown);
    } else {
        m_hideSelection = false;
        setTextCursor(m_hiddenCursor);
    }
}

void RichEdit::stepEnded()
{
    if (--m_editSteps > 0 || !m_showSelectionAfterStep)
        return;
    m_showSelectionAfterStep = false;
    setHideSelection(false);
}

RichEdit::EditStep::EditStep(RichEdit *editor) : m_editor(editor)
{
    if (!editor)
        return;
    // A step is told as one change over all it touched, and colours still
    // waiting inside that stretch cannot follow it: a stretch around the
    // caret wide enough for what a step writes near it is coloured first.
    // (Changes far apart colour the whole text before their step.)
    if (editor->isColoring()) {
        const QTextCursor c = editor->cur();
        editor->colorAround(c.selectionStart() - kStepReach, c.selectionEnd() + kStepReach);
    }
    m_block = QTextCursor(editor->document());
    m_block.setPosition(editor->selStart());
    m_undoStepsBefore = editor->document()->availableUndoSteps();
    m_block.beginEditBlock();
    ++editor->m_editSteps;
    m_open = true;
}

RichEdit::EditStep::~EditStep()
{
    pause();
}

void RichEdit::EditStep::pause()
{
    if (!m_open)
        return;
    m_open = false;
    m_block.endEditBlock();
    if (m_editor)
        m_editor->stepEnded();
}

void RichEdit::EditStep::resume()
{
    if (m_open || !m_editor)
        return;
    if (m_editor->document()->availableUndoSteps() > m_undoStepsBefore)
        m_block.joinPreviousEditBlock();
    else
        m_block.beginEditBlock();
    ++m_editor->m_editSteps;
    m_open = true;
}

namespace {

// The steps of a document's history that go with the one below them, known
// by the undo count (Qt counts changes, not steps) with them on top. Undone,
// a pair remembers the count below it, where redo must take both again. A
// change made where a joined step stood (after undoing it) forgets it.
class JoinedSteps : public QObject {
    Q_OBJECT
public:
    struct Pair {
        int top = 0;
        int below = -1;
        bool undone = false;
    };

    explicit JoinedSteps(QTextDocument *doc) : QObject(doc)
    {
        connect(doc, &QTextDocument::undoCommandAdded, this, [this, doc] {
            const int n = doc->availableUndoSteps();
            pairs.removeIf([n](const Pair &p) { return p.undone || n <= p.top; });
        });
    }
    static JoinedSteps *of(QTextDocument *doc, bool make)
    {
        auto *j = doc->findChild<JoinedSteps *>(QString(), Qt::FindDirectChildrenOnly);
        return j || !make ? j : new JoinedSteps(doc);
    }
    QList<Pair> pairs;
};

} // namespace

void RichEdit::replaceEach(const QList<TextChange> &changes, const std::function<void(qsizetype)> &meanwhile)
{
    if (changes.isEmpty())
        return;
    const QPointer<RichEdit> self(this);
    // A step of the program's open around this one keeps the text untold
    // (and its lines laid out for the old text) until it ends: nothing may
    // look at them before.
    const bool mayTurn = meanwhile && m_editSteps == 0;
    QElapsedTimer clock;
    clock.start();
    const auto due = [&] { return mayTurn && clock.elapsed() >= kTurnMs; };
    const auto turn = [&](qsizetype made) {
        meanwhile(made);
        clock.restart();
        return !self.isNull();
    };
    // Changes all over the text in one step are told as one change from the
    // first to the last; colours still waiting in between could not follow.
    if (m_colorTimer)
        m_colorTimer->stop();
    while (!m_waiting.isEmpty()) {
        colorNow(m_waiting.takeFirst(kColorStep));
        if (m_waiting.isEmpty())
            Q_EMIT coloringFinished();
        else if (due() && !turn(0))
            return;
    }
    // The texts are looked at here, once; what the step tells at its ends
    // need not be read back out of the editor.
    if (font().styleStrategy() & QFont::PreferNoShaping) {
        if (std::any_of(changes.cbegin(), changes.cend(), [](const TextChange &c) { return needsShaping(c.text); }))
            turnShapingOn(this);
    }
    const bool hidden = m_hideSelection;
    const bool drawn = updatesEnabled();
    setHideSelection(true);
    setUpdatesEnabled(false);
    QTextCursor c = cur();
    {
        EditStep step(this);
        const auto tell = [&] {
            const CheckedInsert checked(this, QStringView());
            step.pause();
        };
        for (qsizetype i = 0; i < changes.size(); ++i) {
            const TextChange &change = changes.at(i);
            const int n = textLength();
            const int p = qBound(0, change.pos, n);
            c.setPosition(p);
            c.setPosition(qBound(p, p + change.length, n), QTextCursor::KeepAnchor);
            if (change.text.contains(kPicture))
                c.insertText(QString(change.text).remove(kPicture));
            else
                c.insertText(change.text);
            if (i + 1 < changes.size() && due()) {
                tell();
                if (!turn(i + 1))
                    return;
                step.resume();
            }
        }
        tell();
    }
    m_textValid = false;
    setCur(c);
    setUpdatesEnabled(drawn);
    setHideSelection(hidden);
}

void RichEdit::joinLastStepToPrevious()
{
    const int n = document()->availableUndoSteps();
    JoinedSteps *j = JoinedSteps::of(document(), true);
    if (n > 0 && std::none_of(j->pairs.cbegin(), j->pairs.cend(), [n](const auto &p) { return p.top == n; }))
        j->pairs.append({n, -1, false});
}

void RichEdit::undo()
{
    QTextDocument *d = document();
    const int n = d->availableUndoSteps();
    QPlainTextEdit::undo();
    if (JoinedSteps *j = JoinedSteps::of(d, false)) {
        for (JoinedSteps::Pair &p : j->pairs) {
            if (p.top == n && !p.undone && d->isUndoAvailable()) {
                p.below = d->availableUndoSteps();
                p.undone = true;
                QPlainTextEdit::undo();
                break;
            }
        }
    }
}

void RichEdit::redo()
{
    QTextDocument *d = document();
    QPlainTextEdit::redo();
    if (JoinedSteps *j = JoinedSteps::of(d, false)) {
        const int n = d->availableUndoSteps();
        for (JoinedSteps::Pair &p : j->pairs) {
            if (p.undone && p.below == n && d->isRedoAvailable()) {
                p.undone = false;
                QPlainTextEdit::redo();
                break;
            }
        }
    }
}

void RichEdit::colorNow(const QList<ColorRun> &runs)
{
    if (runs.isEmpty())
        return;
    QTextDocument *d = document();
    const bool modified = d->isModified();
    ++m_formatOnly;
    const int n = textLength();
    // Tag colours are no step of the user's, and the user may have typed
    // since the text came: the history stays as it is. Without the pause
    // Qt's own switch leaves them out, and empties the history; the edits
    // then finish the colouring before they begin (see colorAround), so
    // there is none yet.
    const bool paused = UndoPause::usable();
    const bool recording = d->isUndoRedoEnabled();
    if (!paused && recording) {
        d->setUndoRedoEnabled(false);
        if (JoinedSteps *j = JoinedSteps::of(d, false))
            j->pairs.clear();
    }
    QTextCursor c(d);
    c.beginEditBlock();
    std::optional<UndoPause> unrecorded(std::in_place, d);
    // The runs colour text just put in, all of it in one format, and every
    // change of it finishes the colouring first: so each run gets that
    // format in its colour, made once per colour and set whole. Merging it
    // into each run's own format cost a tenth more.
    QTextCharFormat base;
    QList<QPair<int, QTextCharFormat>> formats;
    const auto formatFor = [&](int color) -> const QTextCharFormat & {
        for (const auto &f : std::as_const(formats))
            if (f.first == color)
                return f.second;
        QTextCharFormat f = base;
        f.setForeground(toQColor(color));
        formats.append({color, f});
        return formats.last().second;
    };
    bool first = true;
    forEachRun(runs, n, [&](int p, int e, int color) {
        c.setPosition(p);
        if (first) {
            c.setPosition(p + 1);
            base = c.charFormat();
            first = false;
            c.setPosition(p);
        }
        c.setPosition(e, QTextCursor::KeepAnchor);
        c.setCharFormat(formatFor(color));
    });
    unrecorded.reset();
    c.endEditBlock();
    if (!paused && recording)
        d->setUndoRedoEnabled(true);
    d->setModified(modified);
    --m_formatOnly;
}

void RichEdit::colorInStep(const QList<ColorRun> &runs)
{
    if (runs.isEmpty())
        return;
    const int n = textLength();
    QTextCursor c(document());
    ++m_formatOnly;
    c.joinPreviousEditBlock();
    QTextCharFormat f;
    int last = INT_MIN;
    forEachRun(runs, n, [&](int p, int e, int color) {
        if (color != last) {
            f.setForeground(toQColor(color));
            last = color;
        }
        c.setPosition(p);
        c.setPosition(e, QTextCursor::KeepAnchor);
        c.mergeCharFormat(f);
    });
    c.endEditBlock();
    --m_formatOnly;
}

void RichEdit::applyColorRuns(const QList<ColorRun> &runs)
{
    finishColoring();
    if (runs.size() <= kColorAtOnce) {
        colorNow(runs);
        return;
    }
    m_waiting.reset(runs);
    colorWaitingOnScreen();
    if (!m_colorTimer) {
        m_colorTimer = new QTimer(this);
        m_colorTimer->setSingleShot(true);
        m_colorTimer->setInterval(0);
        connect(m_colorTimer, &QTimer::timeout, this, &RichEdit::colorSomeWaiting);
    }
    m_colorTimer->start();
    viewport()->update();
}

void RichEdit::finishColoring()
{
    if (m_waiting.isEmpty())
        return;
    const QList<ColorRun> runs = m_waiting.all();
    m_waiting.clear();
    if (m_colorTimer)
        m_colorTimer->stop();
    colorNow(runs);
    Q_EMIT coloringFinished();
}

void RichEdit::colorAround(int from, int to)
{
    if (m_waiting.isEmpty())
        return;
    // Without the undo pause, colouring after an edit would empty the
    // history the edit began: everything is coloured before it instead.
    if (!UndoPause::usable()) {
        finishColoring();
        return;
    }
    // The line before and the line after too: a key deletes across a line
    // break, and a word at a time. A long line is coloured only this far
    // around the place.
    constexpr int kReach = 1 << 16;
    const QTextDocument *d = document();
    QTextBlock first = d->findBlock(qMax(0, from));
    if (first.previous().isValid())
        first = first.previous();
    QTextBlock last = d->findBlock(qMax(0, to));
    if (last.next().isValid())
        last = last.next();
    const int a = qMax(first.position(), from - kReach);
    const int b = qMin(last.isValid() ? last.position() + last.length() : textLength(), to + kReach);
    const QList<ColorRun> runs = m_waiting.runsIn(a, b);
    if (runs.isEmpty())
        return;
    m_waiting.clip(a, b);
    colorNow(runs);
    if (m_waiting.isEmpty()) {
        if (m_colorTimer)
            m_colorTimer->stop();
        Q_EMIT coloringFinished();
    }
}

void RichEdit::colorAroundSelection()
{
    if (m_waiting.isEmpty())
        return;
    const QTextCursor c = cur();
    colorAround(c.selectionStart(), c.selectionEnd());
}

void RichEdit::colorSomeWaiting()
{
    QElapsedTimer t;
    t.start();
    while (!m_waiting.isEmpty() && t.elapsed() < kColorRoundMs)
        colorNow(m_waiting.takeFirst(kColorStep));
    if (!m_waiting.isEmpty())
        m_colorTimer->start();
    else
        Q_EMIT coloringFinished();
}

void RichEdit::colorWaitingOnScreen()
{
    if (m_waiting.isEmpty())
        return;
    QTextBlock b = firstVisibleBlock();
    if (!b.isValid())
        return;
    const int from = b.position();
    const qreal bottom = viewport()->height();
    qreal top = blockBoundingGeometry(b).translated(contentOffset()).top();
    QTextBlock last = b;
    while (b.isValid() && top <= bottom) {
        last = b;
        top += blockBoundingRect(b).height();
        b = b.next();
    }
    const int to = last.position() + last.length();
    const QList<ColorRun> runs = m_waiting.runsIn(from, to);
    if (runs.isEmpty())
        return;
    m_waiting.clip(from, to);
    colorNow(runs);
    if (m_waiting.isEmpty())
        Q_EMIT coloringFinished();
}

void RichEdit::paintEvent(QPaintEvent *event)
{
    // The lines about to be drawn get their colours first, so no line is
    // ever shown uncoloured.
    colorWaitingOnScreen();
    keepLongLayouts();
    QPlainTextEdit::paintEvent(event);
}

// After each layout Qt throws the shaped text of a line away, so a key typed
// in a line of 200,000 characters had the whole line shaped three times over:
// for the caret's position, for the line's layout and for the repaint. A long
// line that holds the caret or is on screen keeps its shaped text instead (a
// few megabytes at most: only lines on screen and the caret's); the layout and
// so the look are the same.
void RichEdit::keepLayoutOf(const QTextBlock &block)
{
    if (!block.isValid() || block.length() < KeptLayoutLength)
        return;
    QTextLayout *layout = block.layout();
    if (!layout)
        return;
    for (const QTextCursor &c : std::as_const(m_keptLayouts)) {
        if (c.block() == block && layout->cacheEnabled())
            return;
    }
    layout->setCacheEnabled(true);
    QTextCursor at(document());
    at.setPosition(block.position());
    m_keptLayouts << at;
}

void RichEdit::keepLongLayouts()
{
    QList<QTextBlock> wanted;
    const auto want = [&wanted](const QTextBlock &b) {
        if (b.isValid() && b.length() >= KeptLayoutLength && !wanted.contains(b))
            wanted << b;
    };
    want(textCursor().block());
    if (m_hideSelection)
        want(m_hiddenCursor.block());
    QTextBlock b = firstVisibleBlock();
    if (b.isValid()) {
        const qreal bottom = viewport()->height();
        qreal top = blockBoundingGeometry(b).translated(contentOffset()).top();
        while (b.isValid() && top <= bottom) {
            want(b);
            top += blockBoundingRect(b).height();
            b = b.next();
        }
    }
    // A line no longer wanted lets Qt free its shaped text at its next
    // layout. A cursor may have moved into another line when its own was
    // joined or removed; what counts is the line it stands in now.
    for (const QTextCursor &c : std::as_const(m_keptLayouts)) {
        const QTextBlock kb = c.block();
        if (kb.isValid() && kb.layout() && !wanted.contains(kb))
            kb.layout()->setCacheEnabled(false);
    }
    m_keptLayouts.clear();
    for (const QTextBlock &w : std::as_const(wanted))
        keepLayoutOf(w);
}

bool RichEdit::keepsLayoutAt(int pos) const
{
    const QTextBlock b = document()->findBlock(pos);
    return b.isValid() && b.layout() && b.layout()->cacheEnabled();
}

void RichEdit::insertPicture(const QImage &image)
{
    if (image.isNull())
        return;
    colorAroundSelection();
    const QString name = QStringLiteral("orbelune-bild:%1").arg(++m_pictureSerial);
    document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat f;
    f.setName(name);
    QTextCursor c = cur();
    // A picture is never saved, so putting one in changes no text; one put
    // in place of a selection takes that text away, which does.
    const bool onlyAPicture = !c.hasSelection();
    if (onlyAPicture)
        ++m_pictureOnly;
    c.insertImage(f);
    m_textValid = false;
    setCur(c);
    if (onlyAPicture)
        --m_pictureOnly;
}

int RichEdit::pictureCount() const
{
    return int(cachedText().count(kPicture));
}

int RichEdit::lineCount() const
{
    return qMax(1, document()->blockCount());
}

int RichEdit::caretLine() const
{
    return document()->findBlock(cur().selectionStart()).blockNumber() + 1;
}

void RichEdit::setBackColor(int colorNumber)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, toQColor(colorNumber));
    setPalette(p);
}

void RichEdit::resizeEvent(QResizeEvent *event)
{
    // Qt drops every line's layout when the viewport's width changed and at
    // once lays out the last screenful again to size the scroll bar; a line
    // laid out then is kept, so the new width must be in place before.
    if (event->oldSize().width() != event->size().width())
        m_layout->setWrapWidth(viewport()->width());
    QPlainTextEdit::resizeEvent(event);
}

void RichEdit::changeEvent(QEvent *event)
{
    QPlainTextEdit::changeEvent(event);
    // A new font drops every line's layout; the lines may be as many as
    // before but of another height, and the scroll range counts how many of
    // the last ones fill the window (Ctrl+End left the caret under its edge).
    if (event->type() != QEvent::FontChange)
        return;
    m_layout->tellSize();
    // Qt's editor keeps the top of the view as a screen line plus the
    // fraction of a pixel its last scroll left over, which makes the view's
    // offset a whole number of pixels. The screen line's own place has a
    // fraction of the font's (a line of an unhinted font is 20.19 pixels
    // high, say): after a font change the old fraction no longer makes up
    // for it, every line is drawn up to a pixel off, and each later scroll
    // carries the error along. Scrolled to the top without drawing (which
    // leaves no fraction) and back, the view stands where an editor opened
    // with this font and scrolled there does.
    const qreal y = contentOffset().y();
    QScrollBar *bar = verticalScrollBar();
    if (y == std::floor(y) || !viewport()->isVisible() || bar->maximum() == 0)
        return;
    const int line = bar->value();
    viewport()->setUpdatesEnabled(false);
    bar->setValue(line == 0 ? 1 : 0);
    if (line == 0)
        bar->setValue(0);
    viewport()->setUpdatesEnabled(true);
    bar->setValue(line);
    viewport()->update();
}

bool RichEdit::isMenuKey(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers held = event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
    return held == Qt::AltModifier && !event->text().isEmpty() && event->text().at(0).isPrint();
}

static bool mayEdit(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        break;
    }
    return !event->text().isEmpty() || event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)
           || event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo);
}

void RichEdit::keyPressEvent(QKeyEvent *event)
{
    // Left to the window: a menu's letter opens it, an unknown one does nothing.
    if (isMenuKey(event)) {
        event->ignore();
        return;
    }
    // An edit does not wait for the colouring: only the lines it may touch
    // are coloured first, so what it takes away comes back coloured on undo
    // and what it types takes the colour of its neighbours.
    if (mayEdit(event))
        colorAroundSelection();
    // Alt+Backspace is an undo key too, the one users of older editors know.
    // It is told apart before the platform's key bindings are asked: some
    // desktops bind it to Undo, others to nothing, and it undoes on all.
    const bool altBackspace = event->key() == Qt::Key_Backspace
                              && (event->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier;
    const bool redoKey = !altBackspace && event->matches(QKeySequence::Redo);
    if (altBackspace || redoKey || event->matches(QKeySequence::Undo)) {
        if (!isReadOnly()) {
            redoKey ? redo() : undo();
            event->accept();
            return;
        }
    }
    const SelectionEdit edit = beginSelectionEdit();
    // A line break in an empty line also gives the new line its character
    // format, a change of its own in the document's history: kept in one
    // block with the break, one Ctrl+Z takes back one Enter.
    const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QTextCursor step(document());
    if (lineBreak)
        step.beginEditBlock();
    // A line break is always a plain one: Shift+Enter would otherwise put a
    // line separator into the text, which no file holds.
    if (event->matches(QKeySequence::InsertLineSeparator)) {
        QKeyEvent plain(event->type(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QPlainTextEdit::keyPressEvent(&plain);
        event->setAccepted(plain.isAccepted());
    } else {
        QPlainTextEdit::keyPressEvent(event);
    }
    if (lineBreak)
        step.endEditBlock();
    // After the block has ended: only then has the document told what changed.
    endSelectionEdit(edit);
    // The new line is laid out only now that the block has ended.
    if (lineBreak)
        ensureCursorVisible();
}

QList<QImage> RichEdit::imagesIn(const QMimeData *source)
{
    QList<QImage> out;
    if (!source)
        return out;
    if (source->hasImage()) {
        const QImage img = source->imageData().value<QImage>();
        if (!img.isNull())
            out << img;
        return out;
    }
    if (!source->hasUrls())
        return out;
    for (const QUrl &u : source->urls()) {
        if (!u.isLocalFile())
            return {};
        const QString path = u.toLocalFile();
        if (!QFileInfo(path).isFile() || QImageReader::imageFormat(path).isEmpty())
            return {};
        const QImage img(path);
        if (img.isNull())
            return {};
        out << img;
    }
    return out;
}

bool RichEdit::canInsertFromMimeData(const QMimeData *source) const
{
    if (source && (source->hasImage() || source->hasUrls()) && !imagesIn(source).isEmpty())
        return true;
    return QPlainTextEdit::canInsertFromMimeData(source);
}

void RichEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (!event->commitString().isEmpty() || event->replacementLength() != 0)
        colorAroundSelection();
    QTextCursor c = textCursor();
    if (!event->commitString().isEmpty() && event->preeditString().isEmpty() && event->replacementLength() == 0
        && typingColorWaitsFor(c)) {
        // The committed text takes the selection's place in the typing colour.
        const QTextCharFormat f = m_typingFormat;
        c.beginEditBlock();
        c.removeSelectedText();
        c.mergeCharFormat(f);
        setTextCursor(c);
        QPlainTextEdit::inputMethodEvent(event);
        c.endEditBlock();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void RichEdit::dropEvent(QDropEvent *event)
{
    // A drop is one change from the text dragged away (a selection moved
    // within the editor) to the place it goes: whatever waits in between is
    // coloured first, and what is dragged away comes back coloured on undo.
    if (isColoring()) {
        const QTextCursor sel = textCursor();
        const int at = cursorForPosition(event->position().toPoint()).position();
        colorAround(qMin(sel.selectionStart(), at), qMax(sel.selectionEnd(), at));
    }
    QPlainTextEdit::dropEvent(event);
}

void RichEdit::insertFromMimeData(const QMimeData *source)
{
    colorAroundSelection();
    const QList<QImage> images = imagesIn(source);
    if (!images.isEmpty()) {
        for (const QImage &img : images)
            insertPicture(img);
        return;
    }
    // A paste, the middle button and a drop all come here (a drop inside
    // its own step, with the text dragged away already gone).
    const QTextCursor at = textCursor();
    const int from = at.selectionStart();
    const int rest = textLength() - (at.selectionEnd() - from);
    const SelectionEdit edit = beginSelectionEdit();
    QPlainTextEdit::insertFromMimeData(source);
    endSelectionEdit(edit);
    const int added = textLength() - rest;
    if (added <= 0 || !m_colorRule)
        return;
    QTextCursor brought(document());
    brought.setPosition(from);
    brought.setPosition(from + added, QTextCursor::KeepAnchor);
    colorInStep(m_colorRule(breaksToLf(brought.selectedText()), from));
}

#include "RichEdit.moc"
