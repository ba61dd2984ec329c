#include "Colorboxen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "commands/CommandHooks.h"
#include "commands/NewPage.h"
#include "core/base/Dispatcher.h"
#include "core/base/AppState.h"
#include "core/base/ModalRequest.h"
#include "core/base/Helpers.h"
#include "core/base/MainWindow.h"
#include "core/pickers/Pickers.h"
#include "documents/ColorCoding.h"
#include "documents/DocWriter.h"
#include "documents/DocumentEvents.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/Controls.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"

// ---------------------------------------------------------------------------
// The BODY tag's colours

namespace BodyColors {

namespace {

bool isAsciiBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool isBodyTag(QStringView text, const HtmlToken &t)
{
    return t.kind == HtmlTokenKind::StartTag && t.closed
           && sameNameIgnoringCase(tokenName(text, t), QStringView(u"body"));
}

// Where the attributes of a tag can take a value and where the last one
// ends. The reader gives the values' places; a name follows the previous
// attribute after blanks or a "/".
struct AttributePlaces {
    // Per attribute: where a value goes when it has none ("<body bgcolor>"
    // after the name, "<body bgcolor= >" after the "="), and whether an "="
    // must go with it.
    QList<qsizetype> valueAt;
    QList<bool> needsEquals;
    qsizetype end = 0;         // after the last attribute
    bool endNeedsValue = false;   // the last one ends in an "=" with no value
};

AttributePlaces attributePlaces(QStringView text, const HtmlToken &tag, const QList<HtmlAttribute> &attributes)
{
    AttributePlaces places;
    qsizetype at = tag.nameEnd;
    for (const HtmlAttribute &a : attributes) {
        qsizetype i = at;
        while (i < tag.end && (isAsciiBlank(text.at(i)) || text.at(i) == u'/'))
            ++i;
        if (!sameNameIgnoringCase(text.mid(i, a.name.size()), a.name)) {
            // Never expected; a search keeps the places in order all the same.
            qsizetype found = i;
            while (found + a.name.size() <= tag.end && !sameNameIgnoringCase(text.mid(found, a.name.size()), a.name))
                ++found;
            i = found;
        }
        const qsizetype nameEnd = i + a.name.size();
        places.endNeedsValue = false;
        if (a.valueStart >= 0) {
            places.valueAt.append(a.valueStart);
            places.needsEquals.append(false);
            at = a.valueEnd + (a.quote.isNull() ? 0 : 1);
            continue;
        }
        qsizetype j = nameEnd;
        while (j < tag.end && isAsciiBlank(text.at(j)))
            ++j;
        if (j < tag.end && text.at(j) == u'=') {
            // Only the tag's end can follow: the "=" takes the value.
            places.valueAt.append(j + 1);
            places.needsEquals.append(false);
            places.endNeedsValue = true;
            at = j + 1;
        } else {
            places.valueAt.append(nameEnd);
            places.needsEquals.append(true);
            at = nameEnd;
        }
    }
    places.end = at;
    return places;
}

} // namespace

QString attributeName(Attribute attribute)
{
    switch (attribute) {
    case Attribute::BgColor:
        return QStringLiteral("BGCOLOR");
    case Attribute::Text:
        return QStringLiteral("TEXT");
    case Attribute::Link:
        return QStringLiteral("LINK");
    case Attribute::VLink:
        return QStringLiteral("VLINK");
    case Attribute::ALink:
        break;
    }
    return QStringLiteral("ALINK");
}

std::optional<HtmlToken> findBodyTag(QStringView text)
{
    // Pages name their BODY near the top: the text before a candidate is
    // enough to tell whether a browser sees a tag there, so a long page is
    // not read whole on every opening.
    qsizetype from = 0;
    int tries = 0;
    for (;;) {
        const qsizetype p = text.indexOf(QStringView(u"<body"), from, Qt::CaseInsensitive);
        if (p < 0)
            return std::nullopt;
        from = p + 1;
        const qsizetype after = p + 5;
        if (after < text.size() && !isAsciiBlank(text.at(after)) && text.at(after) != u'/' && text.at(after) != u'>')
            continue;   // "<bodyx" is another tag
        if (++tries > 8) {
            // Many in comments or scripts: one pass over the whole page.
            for (const HtmlToken &t : tokenizeHtml(text))
                if (t.start >= p && isBodyTag(text, t))
                    return t;
            return std::nullopt;
        }
        // Inside a comment, a script or a tag the text before it ends in
        // an unfinished token; in the page's text it ends in none.
        const QList<HtmlToken> before = tokenizeHtml(text.left(p));
        if (!before.isEmpty()) {
            const HtmlToken &last = before.last();
            if (last.end == p
                && (!last.closed || last.kind == HtmlTokenKind::RawText
                    || last.kind == HtmlTokenKind::EscapableRawText))
                continue;
        }
        // The tag itself, read on until its end is found.
        for (qsizetype window = 256;; window *= 4) {
            const qsizetype length = qMin(window, text.size() - p);
            const QList<HtmlToken> tokens = tokenizeHtml(text.mid(p, length));
            if (!tokens.isEmpty() && tokens.first().start == 0 && tokens.first().closed) {
                HtmlToken t = tokens.first();
                t.start += int(p);
                t.end += int(p);
                t.nameStart += int(p);
                t.nameEnd += int(p);
                return t;
            }
            if (length == text.size() - p)
                break;   // never closed: a browser drops it
        }
    }
}

QList<Value> readTag(QStringView text, const HtmlToken &body)
{
    const QList<HtmlAttribute> attributes = tagAttributes(text, body);
    QList<Value> values;
    for (const Attribute a : Attributes) {
        const QString name = attributeName(a).toLower();
        for (const HtmlAttribute &attribute : attributes) {
            if (attribute.name != name)
                continue;
            values.append(Value{a, attribute.value, readHtmlColor(attribute.value)});
            break;
        }
    }
    return values;
}

QList<Value> readPage(QStringView text)
{
    const std::optional<HtmlToken> body = findBodyTag(text);
    return body ? readTag(text, *body) : QList<Value>();
}

QString messageTitle(Attribute attribute)
{
    return QStringLiteral("Ogiltigt färgvärde för ") + attributeName(attribute);
}

bool isValidColor(int number)
{
    return number >= 0 && number <= 0xFFFFFF;
}

QList<TextEdit> colorEdits(QStringView text, const HtmlToken &body, const QList<QPair<Attribute, int>> &colors)
{
    const QList<HtmlAttribute> attributes = tagAttributes(text, body);
    const AttributePlaces places = attributePlaces(text, body, attributes);
    const QStringView tagName = tokenName(text, body);
    // A tag written in lower case gets its new attributes so too.
    const bool lower = tagName == tagName.toString().toLower();
    QList<TextEdit> edits;
    QString added;
    for (const QPair<Attribute, int> &c : colors) {
        const QString value = QLatin1Char('#') + LongToHexColor(c.second);
        const QString name = attributeName(c.first).toLower();
        qsizetype index = -1;
        for (qsizetype i = 0; i < attributes.size() && index < 0; ++i)
            if (attributes.at(i).name == name)
                index = i;
        if (index < 0) {
            added += QLatin1Char(' ') + (lower ? name : attributeName(c.first)) + QLatin1Char('=') + value;
            continue;
        }
        const HtmlAttribute &a = attributes.at(index);
        if (a.valueStart >= 0)
            edits.append(TextEdit{int(a.valueStart), int(a.valueEnd - a.valueStart), value});
        else
            edits.append(TextEdit{int(places.valueAt.at(index)), 0,
                                  places.needsEquals.at(index) ? QString(QLatin1Char('=') + value) : value});
    }
    if (!added.isEmpty()) {
        // After the last attribute. A "/" right there would run into the
        // new value ("<body/>"); an "=" waiting for a value would take it.
        const QChar next = places.end < text.size() ? text.at(places.end) : QChar(u'>');
        if (!isAsciiBlank(next) && next != u'>')
            added += QLatin1Char(' ');
        const auto there = std::find_if(edits.begin(), edits.end(), [&](const TextEdit &e) {
            return e.start == places.end && e.length == 0;
        });
        if (there != edits.end())
            there->text += added;   // that attribute's own colour goes there already
        else
            edits.append(TextEdit{int(places.end), 0, places.endNeedsValue ? QString(QStringLiteral("\"\"") + added) : added});
    }
    std::sort(edits.begin(), edits.end(), [](const TextEdit &a, const TextEdit &b) { return a.start < b.start; });
    return edits;
}

QString newBodyTag(const QList<QPair<Attribute, int>> &colors)
{
    // The colours added to a bare tag, as they would be to the page's own.
    QString tag = QStringLiteral("<BODY>");
    const QList<TextEdit> edits = colorEdits(tag, tokenizeHtml(tag).first(), colors);
    for (qsizetype i = edits.size() - 1; i >= 0; --i)
        tag.replace(edits.at(i).start, edits.at(i).length, edits.at(i).text);
    return tag;
}

namespace {

bool isNamed(QStringView text, const HtmlToken &t, std::initializer_list<QStringView> names)
{
    const QStringView name = tokenName(text, t);
    return std::any_of(names.begin(), names.end(), [name](QStringView n) { return sameNameIgnoringCase(name, n); });
}

// What a browser keeps in the head, or reads there before the body starts.
bool isHeadElement(QStringView text, const HtmlToken &t)
{
    return isNamed(text, t,
                   {u"html", u"head", u"base", u"basefont", u"bgsound", u"link", u"meta", u"title", u"style",
                    u"script", u"noscript", u"noframes", u"template"});
}

// Elements whose content stays out of the page's own flow, though the
// tokenizer finds tags in it: a browser with scripts and frames reads it as
// text (a TEMPLATE keeps it apart). No tag in there starts a body or a
// frameset.
bool holdsOnlyText(QStringView text, const HtmlToken &t)
{
    return isNamed(text, t, {u"noscript", u"noframes", u"noembed", u"iframe", u"template"});
}

// Content after which a FRAMESET no longer replaces the body a browser has
// begun: these elements and any text that is not blank.
bool endsFramesetChance(QStringView text, const HtmlToken &t)
{
    if (isNamed(text, t, {u"input"})) {
        for (const HtmlAttribute &a : tagAttributes(text, t))
            if (a.name == u"type")
                return a.value.compare(u"hidden", Qt::CaseInsensitive) != 0;
        return true;
    }
    return isNamed(text, t,
                   {u"pre", u"listing", u"li", u"dd", u"dt", u"button", u"applet", u"marquee", u"object", u"table",
                    u"area", u"br", u"embed", u"img", u"image", u"keygen", u"wbr", u"hr", u"textarea", u"xmp",
                    u"iframe", u"select", u"body"});
}

bool isBlank(QStringView text)
{
    return std::all_of(text.begin(), text.end(), isAsciiBlank);
}

// Past the line break that follows at, if one does.
int afterLineBreak(QStringView text, qsizetype at)
{
    if (at < text.size() && text.at(at) == u'\r')
        ++at;
    if (at < text.size() && text.at(at) == u'\n')
        ++at;
    return int(at);
}

} // namespace

PageStart readPageStart(QStringView text)
{
    PageStart page;
    const QList<HtmlToken> tokens = tokenizeHtml(text);
    bool headEnded = false;      // "</head>": the body goes right after it
    bool bodyBegun = false;      // what follows is in the body; bodyAt stays
    qsizetype previousEnd = 0;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const HtmlToken &t = tokens.at(i);
        const bool blankBefore = isBlank(text.mid(previousEnd, t.start - previousEnd));
        previousEnd = t.end;
        // Text begins the body, and no frameset follows it; a tag the page
        // ends inside of is dropped, and nothing goes in front of it.
        if (!blankBefore || !t.closed)
            return page;
        const bool start = t.kind == HtmlTokenKind::StartTag;
        if (start && holdsOnlyText(text, t)) {
            // Passed whole, to its end tag.
            qsizetype j = i + 1;
            while (j < tokens.size()
                   && !(tokens.at(j).kind == HtmlTokenKind::EndTag
                        && sameNameIgnoringCase(tokenName(text, tokens.at(j)), tokenName(text, t))))
                ++j;
            if (j == tokens.size())
                return page;
            i = j;
            previousEnd = tokens.at(j).end;
            if (bodyBegun || headEnded || !isHeadElement(text, t)) {
                if (endsFramesetChance(text, t))
                    return page;
                bodyBegun = true;
            } else {
                page.bodyAt = afterLineBreak(text, previousEnd);
            }
            continue;
        }
        if (start && isNamed(text, t, {u"frameset"})) {
            page.frameset = true;
            return page;
        }
        if (start && (isNamed(text, t, {u"body"}) || (bodyBegun && endsFramesetChance(text, t))))
            return page;
        if (bodyBegun)
            continue;
        const bool endTag = t.kind == HtmlTokenKind::EndTag;
        if (endTag && isNamed(text, t, {u"head"})) {
            if (!headEnded)
                page.bodyAt = afterLineBreak(text, t.end);
            headEnded = true;
            continue;
        }
        // An end tag of the body or the page, a <BR>, or any element not of
        // the head starts the body; a FRAMESET may still take its place.
        const bool startsBody = start ? !isHeadElement(text, t)
                                      : endTag && isNamed(text, t, {u"body", u"html", u"br"});
        if (startsBody) {
            bodyBegun = true;
            if (endsFramesetChance(text, t))
                return page;
            continue;
        }
        if (!headEnded)
            page.bodyAt = afterLineBreak(text, t.end);
    }
    // Blanks at the end change nothing; other text begins the body.
    return page;
}

} // namespace BodyColors

// ---------------------------------------------------------------------------
// The dialog

namespace {

const QString ColorsSection = QStringLiteral("Colors");

QLabel *makeSample(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setAutoFillBackground(true);
    l->setContentsMargins(6, 2, 6, 2);
    return l;
}

} // namespace

void Colorboxen::showModeless()
{
    const bool fresh = !isLoaded();
    s_showing = true;
    Colorboxen *w = instance();
    // Made hidden by a load, it may hold the colours of another document.
    if (!fresh)
        w->readShown();
    s_showing = false;
    w->show();
    w->raise();
    w->activateWindow();
    QCoreApplication::processEvents();
}

void Colorboxen::showModal()
{
    const bool fresh = !isLoaded();
    s_showing = true;
    Colorboxen *w = instance();
    if (!fresh)
        w->readShown();
    s_showing = false;
    execWithRequest(w, &Colorboxen::m_newPage, true);
}

void Colorboxen::readShown()
{
    const bool showing = s_showing;
    s_showing = true;
    ReadBodyColors();
    s_showing = showing;
}

Colorboxen::Colorboxen()
    : DefaultDialog(mainWindow())
{
    setWindowTitle(QStringLiteral("Färger i hemsida"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(false);
    // The samples shown are those of the document the user is in.
    connect(&DocumentEvents::instance(), &DocumentEvents::activated, this, [this] {
        if (isVisible())
            readShown();
    });
    connect(&DocumentEvents::instance(), &DocumentEvents::lastClosed, this, [this] {
        if (isVisible())
            setDefaults();
    });

    Label1 = new QLabel(QStringLiteral("Aktuell färgsättning:"), this);
    ColorNum = new QFrame(this);
    ColorNum->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ColorNum->setLineWidth(2);
    ColorNum->setAutoFillBackground(true);
    TxtColor = makeSample(QStringLiteral("Färg på text"), ColorNum);
    LinkColor = makeSample(QStringLiteral("Färg på länk"), ColorNum);
    AlinkColor = makeSample(QStringLiteral("Färg på aktiverad länk"), ColorNum);
    VlinkColor = makeSample(QStringLiteral("Färg på använd länk "), ColorNum);
    auto *samples = new QVBoxLayout(ColorNum);
    samples->setContentsMargins(12, 10, 12, 10);
    samples->setSpacing(4);
    for (QLabel *l : {TxtColor, LinkColor, AlinkColor, VlinkColor})
        samples->addWidget(l, 0, Qt::AlignLeft);

    BgFärg = makeButton(QStringLiteral("Bakgrund"), QStringLiteral("Anger färg på bakgrund"), this);
    TxtFärg = makeButton(QStringLiteral("Text"), QStringLiteral("Anger färg på text"), this);
    LinkFärg = makeButton(QStringLiteral("Länk"), QStringLiteral("Anger färg på länkar"), this);
    ALinkCol = makeButton(QStringLiteral("AnvLänk"), QStringLiteral("Anger färg på använda länkar"), this);
    VlinkCol = makeButton(QStringLiteral("AktLänk"), QStringLiteral("Anger färg på länkar vid aktivering"), this);
    auto *pickers = new QHBoxLayout;
    for (QPushButton *b : {BgFärg, TxtFärg, LinkFärg, ALinkCol, VlinkCol})
        pickers->addWidget(b);

    Frame2 = new QGroupBox(QStringLiteral("Sparade färgsättningar"), this);
    Label3 = new QLabel(QStringLiteral("Namn:"), Frame2);
    Combo1 = new QComboBox(Frame2);
    Combo1->setEditable(false);
    Combo1->setMinimumContentsLength(14);
    Combo1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Label3->setBuddy(Combo1);
    Command2 = makeButton(QStringLiteral("Visa"), QStringLiteral("Hämta och läs in aktuell färgsättning"), Frame2);
    Command3 = makeButton(QStringLiteral("Radera"), QStringLiteral("Radera aktuell färgsättning från lista"), Frame2);
    auto *savedButtons = new QHBoxLayout;
    savedButtons->addStretch(1);
    savedButtons->addWidget(Command2);
    savedButtons->addWidget(Command3);
    auto *saved = new QGridLayout(Frame2);
    saved->addWidget(Label3, 0, 0);
    saved->addWidget(Combo1, 0, 1);
    saved->addLayout(savedButtons, 1, 0, 1, 2);
    saved->setColumnStretch(1, 1);

    Frame1 = new QGroupBox(QStringLiteral("Spara aktuell färgsättning"), this);
    Label2 = new QLabel(QStringLiteral("Namn:"), Frame1);
    Text1 = new QLineEdit(Frame1);
    Label2->setBuddy(Text1);
    Command1 = makeButton(QStringLiteral("Spara"), QStringLiteral("Spara aktuell färgsättning i lista"), Frame1);
    auto *saveButtons = new QHBoxLayout;
    saveButtons->addStretch(1);
    saveButtons->addWidget(Command1);
    auto *save = new QGridLayout(Frame1);
    save->addWidget(Label2, 0, 0);
    save->addWidget(Text1, 0, 1);
    save->addLayout(saveButtons, 1, 0, 1, 2);
    save->setColumnStretch(1, 1);

    auto *frames = new QHBoxLayout;
    frames->addWidget(Frame2, 1);
    frames->addWidget(Frame1, 1);

    Command3D3 = makeButton(QStringLiteral("&Infoga färger"), QStringLiteral("Infoga färgkoder i dokumentet"), this);
    Command3D1 = makeButton(QStringLiteral("&Avbryt"), QStringLiteral("Avbryt funktion"), this);
    auto *closing = new QHBoxLayout;
    closing->addStretch(1);
    closing->addWidget(Command3D3);
    closing->addWidget(Command3D1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(ColorNum, 1);
    layout->addLayout(pickers);
    layout->addSpacing(6);
    layout->addLayout(frames);
    layout->addSpacing(6);
    layout->addLayout(closing);

    setDefaults();

    connect(BgFärg, &QPushButton::clicked, this, &Colorboxen::BgFärg_Click);
    connect(TxtFärg, &QPushButton::clicked, this, &Colorboxen::TxtFärg_Click);
    connect(LinkFärg, &QPushButton::clicked, this, &Colorboxen::LinkFärg_Click);
    connect(ALinkCol, &QPushButton::clicked, this, &Colorboxen::ALinkCol_Click);
    connect(VlinkCol, &QPushButton::clicked, this, &Colorboxen::VlinkCol_Click);
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this](int) { Combo1_Click(); });
    connect(Command1, &QPushButton::clicked, this, &Colorboxen::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Colorboxen::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Colorboxen::Command3_Click);
    connect(Command3D3, &QPushButton::clicked, this, &Colorboxen::Command3D3_Click);
    connect(Command3D1, &QPushButton::clicked, this, &Colorboxen::Command3D1_Click);
}

// ---------------------------------------------------------------------------
// Samples

int Colorboxen::backColor(const QWidget *sample)
{
    return RichEdit::toColorNumber(sample->palette().color(QPalette::Window));
}

int Colorboxen::foreColor(const QWidget *sample)
{
    return RichEdit::toColorNumber(sample->palette().color(QPalette::WindowText));
}

bool Colorboxen::setBackColor(QWidget *sample, int number)
{
    if (!BodyColors::isValidColor(number))
        return false;
    QPalette p = sample->palette();
    p.setColor(QPalette::Window, RichEdit::toQColor(number));
    sample->setPalette(p);
    return true;
}

bool Colorboxen::setForeColor(QWidget *sample, int number)
{
    if (!BodyColors::isValidColor(number))
        return false;
    QPalette p = sample->palette();
    p.setColor(QPalette::WindowText, RichEdit::toQColor(number));
    sample->setPalette(p);
    return true;
}

void Colorboxen::spreadBackground(QLabel *label)
{
    setBackColor(label, backColor(ColorNum));
}

void Colorboxen::setBackground(int number)
{
    setBackColor(ColorNum, number);
    for (QLabel *l : {TxtColor, LinkColor, AlinkColor, VlinkColor})
        spreadBackground(l);
}

void Colorboxen::setDefaults()
{
    m_chosen.fill(false);
    const PageText::PageColors &colors = PageText::DefaultColors;
    setForeColor(TxtColor, colors.text);
    setForeColor(LinkColor, colors.link);
    setForeColor(VlinkColor, colors.vlink);
    setForeColor(AlinkColor, colors.alink);
    setBackground(colors.background);
}

QLabel *Colorboxen::labelFor(BodyColors::Attribute attribute) const
{
    switch (attribute) {
    case BodyColors::Attribute::Text:
        return TxtColor;
    case BodyColors::Attribute::Link:
        return LinkColor;
    case BodyColors::Attribute::ALink:
        return AlinkColor;
    case BodyColors::Attribute::VLink:
        return VlinkColor;
    case BodyColors::Attribute::BgColor:
        break;
    }
    return nullptr;
}

int Colorboxen::sampleColor(BodyColors::Attribute attribute) const
{
    if (attribute == BodyColors::Attribute::BgColor)
        return backColor(ColorNum);
    return foreColor(labelFor(attribute));
}

void Colorboxen::applyBodyColors(const QList<BodyColors::Value> &values)
{
    // Only the page's colours: the message waits until they are all shown.
    QList<BodyColors::Value> unreadable;
    for (const BodyColors::Value &v : values) {
        bool taken = false;
        if (v.number) {
            if (v.attribute == BodyColors::Attribute::BgColor)
                taken = setBackColor(ColorNum, *v.number);
            else
                taken = setForeColor(labelFor(v.attribute), *v.number);
        }
        // An empty value names no colour, to a browser as to the user.
        if (!taken && !v.written.trimmed().isEmpty())
            unreadable.append(v);
    }
    for (QLabel *l : {TxtColor, LinkColor, AlinkColor, VlinkColor})
        spreadBackground(l);
    // Told only to a user looking at the colours, not on every opening of a page.
    if (!s_showing && !isVisible())
        return;
    QPointer<Colorboxen> self(this);
    for (const BodyColors::Value &v : unreadable) {
        msgBox(BodyColors::messageTitle(v.attribute),
               QStringLiteral("Ogiltigt färgvärde ") + v.written + QStringLiteral(" angivet!"), MsgIcon::Exclamation,
               MsgButtons::OK, 0, true);
        if (!self)
            return;
    }
}

// ---------------------------------------------------------------------------
// Opening and the stored sets

void Colorboxen::Form_Load()
{
    GetSavedColors();
    ReadBodyColors();
}

void Colorboxen::GetSavedColors()
{
    {
        const QSignalBlocker quiet(Combo1);
        Combo1->clear();
    }
    QCoreApplication::processEvents();
    SavedSetValues.fill(QString());
    const QList<QPair<QString, QString>> sets = Services::settings().list(ColorsSection);
    if (sets.isEmpty()) {
        Command2->setEnabled(false);
        Command3->setEnabled(false);
        return;
    }
    {
        // Adding the first name would select it before its value is in place.
        const QSignalBlocker quiet(Combo1);
        const qsizetype n = qMin<qsizetype>(sets.size(), SavedSetCapacity);
        for (qsizetype i = 0; i < n; ++i) {
            Combo1->addItem(sets.at(i).first);
            SavedSetValues[size_t(i)] = sets.at(i).second;
        }
        Combo1->setCurrentIndex(-1);
    }
    Combo1->setCurrentIndex(0);
    Command2->setEnabled(true);
    Command3->setEnabled(true);
}

void Colorboxen::Combo1_Click()
{
    Command2_Click();
}

void Colorboxen::Command2_Click()
{
    const int index = Combo1->currentIndex();
    if (index < 0 || index >= SavedSetCapacity)
        return;
    QString value = SavedSetValues[size_t(index)];
    // A part that is not a number (a value edited by hand) leaves its sample as it is.
    std::optional<int> parts[5];
    bool more = true;   // a missing part reads as empty
    for (std::optional<int> &part : parts) {
        bool ok = false;
        const int n = GetNextPart(value, QStringLiteral(","), more).trimmed().toInt(&ok);
        if (ok)
            part = n;
    }
    if (parts[0] && setBackColor(ColorNum, *parts[0]))
        choose(BodyColors::Attribute::BgColor);
    // A stored set keeps the active link before the visited link.
    QLabel *labels[] = {TxtColor, LinkColor, AlinkColor, VlinkColor};
    const BodyColors::Attribute attributes[] = {BodyColors::Attribute::Text, BodyColors::Attribute::Link,
                                                BodyColors::Attribute::ALink, BodyColors::Attribute::VLink};
    for (int i = 0; i < 4; ++i) {
        if (parts[i + 1] && setForeColor(labels[i], *parts[i + 1]))
            choose(attributes[i]);
        spreadBackground(labels[i]);
    }
}

void Colorboxen::Command1_Click()
{
    if (Text1->text().isEmpty()) {
        msgBox(QStringLiteral("Namn saknas"),
               QStringLiteral("Du måste ange ett namn på din färg innan du kan spara den..."), MsgIcon::Information,
               MsgButtons::OK, 0, true);
        Text1->setFocus();
        return;
    }
    const QString value = QString::number(backColor(ColorNum)) + QLatin1Char(',') + QString::number(foreColor(TxtColor))
                          + QLatin1Char(',') + QString::number(foreColor(LinkColor)) + QLatin1Char(',')
                          + QString::number(foreColor(AlinkColor)) + QLatin1Char(',')
                          + QString::number(foreColor(VlinkColor));
    Services::settings().set(ColorsSection, Text1->text(), value);
}

void Colorboxen::Command3_Click()
{
    const QString name = Combo1->currentText();
    if (name.isEmpty())
        return;
    const int answer = msgBox(QStringLiteral("Radera färgsättning"),
                              QStringLiteral("Radera ") + name + QStringLiteral(" från listan?"), MsgIcon::Question,
                              MsgButtons::YesNo, Answer::No);
    if (answer != Answer::Yes)
        return;
    Services::settings().removeKey(ColorsSection, name);
    GetSavedColors();
}

// ---------------------------------------------------------------------------
// Picking colours

std::optional<int> Colorboxen::pickColor()
{
    Colorpalett::showModal();
    if (state().ChosenColor == NoColorChosen)
        return std::nullopt;
    return HexColorToLong(state().ChosenColor);
}

void Colorboxen::BgFärg_Click()
{
    QPointer<Colorboxen> self(this);
    const std::optional<int> c = pickColor();
    if (!self || !c)
        return;
    setBackground(*c);
    choose(BodyColors::Attribute::BgColor);
}

void Colorboxen::TxtFärg_Click()
{
    QPointer<Colorboxen> self(this);
    const std::optional<int> c = pickColor();
    if (!self || !c)
        return;
    setForeColor(TxtColor, *c);
    choose(BodyColors::Attribute::Text);
}

void Colorboxen::LinkFärg_Click()
{
    QPointer<Colorboxen> self(this);
    const std::optional<int> c = pickColor();
    if (!self || !c)
        return;
    setForeColor(LinkColor, *c);
    choose(BodyColors::Attribute::Link);
}

void Colorboxen::ALinkCol_Click()
{
    QPointer<Colorboxen> self(this);
    const std::optional<int> c = pickColor();
    if (!self || !c)
        return;
    setForeColor(VlinkColor, *c);
    choose(BodyColors::Attribute::VLink);
}

void Colorboxen::VlinkCol_Click()
{
    QPointer<Colorboxen> self(this);
    const std::optional<int> c = pickColor();
    if (!self || !c)
        return;
    setForeColor(AlinkColor, *c);
    choose(BodyColors::Attribute::ALink);
}

// ---------------------------------------------------------------------------
// Writing and closing

void Colorboxen::Command3D3_Click()
{
    QPointer<Colorboxen> self(this);
    QCoreApplication::processEvents();
    if (!self)
        return;
    AppState &st = state();
    std::optional<DocWriter> w = DocWriter::forActive();
    if (!w)
        return;
    RichEdit *ed = w->editor();
    const QString text = ed->text();
    const BodyColors::PageStart page = BodyColors::readPageStart(text);
    if (page.frameset) {
        // A browser shows the frames' pages, never a body of this one: a
        // BODY here would blank out the frames or show nowhere.
        msgBox(QStringLiteral("Sida med ramar"),
               QStringLiteral("Denna sida består av ramar (FRAMESET) och visar ingen text av sin egen, så färgerna "
                              "skulle inte synas någonstans! Infoga färgerna i de sidor som visas i ramarna i "
                              "stället."),
               MsgIcon::Information, MsgButtons::OK);
        return;
    }
    if (foreColor(TxtColor) == backColor(ColorNum)) {
        st.DialogAnswer = msgBox(
            QStringLiteral("Varning"),
            QStringLiteral("Du har valt att använda samma färg på både bakgrund och text i ditt dokument! Detta "
                           "innebär att du inte kommer att kunna se texten i den färdiga hemsidan. Vill du verkligen "
                           "använda denna färgsättning?"),
            MsgIcon::Question, MsgButtons::YesNo, Answer::No, true);
        if (st.DialogAnswer != Answer::Yes || !self || !w->document())
            return;
    }

    const std::optional<HtmlToken> body = BodyColors::findBodyTag(text);
    const QList<BodyColors::Value> named = body ? BodyColors::readTag(text, *body) : QList<BodyColors::Value>();
    // Only the colours the user set, where they differ from what the page
    // names: a colour nobody chose stays the browser's (or the page's) own.
    QList<QPair<BodyColors::Attribute, int>> colors;
    for (const BodyColors::Attribute a : BodyColors::Attributes) {
        if (!isChosen(a))
            continue;
        const int color = sampleColor(a);
        const auto it = std::find_if(named.cbegin(), named.cend(),
                                     [a](const BodyColors::Value &v) { return v.attribute == a; });
        if (it != named.cend() && it->number == color)
            continue;
        colors.append({a, color});
    }

    if (body) {
        // The page's own tag takes them; all else in it stays as written.
        const QList<BodyColors::TextEdit> edits = BodyColors::colorEdits(text, *body, colors);
        if (!edits.isEmpty()) {
            DocWriter::Step step(*w);
            for (qsizetype i = edits.size() - 1; i >= 0; --i) {
                ed->select(edits.at(i).start, edits.at(i).length);
                w->write(PieceRole::Tag, edits.at(i).text);
            }
        }
    } else if (!colors.isEmpty()) {
        // A new page goes on writing after the tag; without one the new-page
        // procedure writes a plain BODY itself.
        const QString line = BodyColors::newBodyTag(colors) + QLatin1Char('\n');
        if (m_newPage) {
            w->write(PieceRole::Tag, line);
            w->keys(QStringLiteral("{DOWN 2}"));
        } else {
            ed->setFocus();
            ed->setSelStart(page.bodyAt);
            w->write(PieceRole::Tag, line);
        }
    }
    m_newPage = false;
    if (self)
        unload();
}

void Colorboxen::Command3D1_Click()
{
    unload();
}

// ---------------------------------------------------------------------------

void ReadBodyColors()
{
    if (!Colorboxen::isLoaded()) {
        // Making the dialog runs its load step, and that reads the colours.
        Colorboxen::instance();
        return;
    }
    Colorboxen *box = Colorboxen::existing();
    Form1 *form = ActiveDocument();
    box->setDefaults();
    if (!form)
        return;
    box->applyBodyColors(BodyColors::readPage(form->Text1->text()));
}

void registerColorboxenCommands()
{
    CommandHooks &hooks = commandHooks();
    hooks.askPageColors = [] {
        // Already open for another document it would write there: it reads
        // the new one (which has no colours yet) first.
        if (Colorboxen::isLoaded())
            ReadBodyColors();
        Colorboxen::showModal();
    };
    Dispatcher::registerCommand(QStringLiteral("Grundfärgsättning"), [](CommandTool *) { Colorboxen::showModeless(); });
}
