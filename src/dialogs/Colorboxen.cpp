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

#include "commands/CommandHooks.h"
#include "commands/NewPage.h"
#include "core/base/Dispatcher.h"
#include "core/base/AppState.h"
#include "core/base/ModalRequest.h"
#include "documents/TagScanner.h"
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
// Reading a BODY line

namespace BodyColors {

namespace {

struct AttributeName {
    QLatin1String name;
    Attribute attribute;
};

// In the order a token is compared with them.
constexpr AttributeName AttributeNames[] = {
    {QLatin1String("bgcolor"), Attribute::BgColor}, {QLatin1String("text"), Attribute::Text},
    {QLatin1String("link"), Attribute::Link},       {QLatin1String("alink"), Attribute::ALink},
    {QLatin1String("vlink"), Attribute::VLink},
};

} // namespace

std::optional<QString> findBodyLine(const QString &text)
{
    // Walks the lines in place: a long document is not cut into pieces.
    const QStringView all(text);
    qsizetype start = 0;
    for (;;) {
        qsizetype end = all.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = all.size();
        const QStringView line = all.mid(start, end - start);
        if (line.startsWith(u"<BODY ", Qt::CaseInsensitive))
            return line.toString();
        if (end >= all.size())
            return std::nullopt;
        start = end + 1;
    }
}

QList<Value> readLine(const QString &line)
{
    QList<Value> values;
    for (const QStringView token : QStringView(line).split(QLatin1Char(' '))) {
        const QString start = token.left(7).toString().toLower();
        for (const AttributeName &a : AttributeNames) {
            if (!start.startsWith(a.name))
                continue;
            const qsizetype hash = token.indexOf(QLatin1Char('#'));
            const QString taken = (hash >= 0 ? token.mid(hash + 1, 6) : token.left(6)).toString();
            values.append(Value{a.attribute, taken, HexColorToLong(taken)});
            break;
        }
    }
    return values;
}

QString messageTitle(Attribute attribute)
{
    switch (attribute) {
    case Attribute::BgColor:
        return QStringLiteral("Ogiltigt färgvärde för BGCOLOR");
    case Attribute::Text:
        return QStringLiteral("Ogiltigt färgvärde för TEXT");
    case Attribute::Link:
        return QStringLiteral("Ogiltigt färgvärde för LINK");
    case Attribute::ALink:
        return QStringLiteral("Ogiltigt färgvärde för ALINK");
    case Attribute::VLink:
        break;
    }
    return QStringLiteral("Ogiltigt färgvärde för VLINK");
}

bool isValidColor(int number)
{
    return number >= 0 && number <= 0xFFFFFF;
}

std::optional<TextSpan> oldBodyTag(const QString &text)
{
    const qsizetype start = text.indexOf(QLatin1String("<BODY BGCOLOR="), 0, Qt::CaseInsensitive);
    if (start < 0)
        return std::nullopt;
    const qsizetype gt = tagEnd(text, start);
    qsizetype end = gt < 0 ? -1 : gt + 1;
    if (end < 0) {
        // Never closed: the tag ends with its line.
        const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), start);
        end = lineEnd < 0 ? text.size() : lineEnd;
        if (end > start && text.at(end - 1) == QLatin1Char('\r'))
            --end;
    }
    // A tag that was its line's only content takes the line break with it.
    const qsizetype lineStart = text.lastIndexOf(QLatin1Char('\n'), start) + 1;
    qsizetype after = end;
    if (after < text.size() && text.at(after) == QLatin1Char('\r'))
        ++after;
    if (after < text.size() && text.at(after) == QLatin1Char('\n')
        && text.mid(lineStart, start - lineStart).trimmed().isEmpty())
        end = after + 1;
    return TextSpan{int(start), int(end - start)};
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
    Colorboxen *w = instance();
    // Made hidden by a load, it may hold the colours of another document.
    if (!fresh)
        ReadBodyColors();
    w->show();
    w->raise();
    w->activateWindow();
    QCoreApplication::processEvents();
}

void Colorboxen::showModal()
{
    const bool fresh = !isLoaded();
    Colorboxen *w = instance();
    if (!fresh)
        ReadBodyColors();
    execWithRequest(w, &Colorboxen::m_newPage, true);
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
            ReadBodyColors();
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

void Colorboxen::applyBodyColors(const QList<BodyColors::Value> &values)
{
    QPointer<Colorboxen> self(this);
    for (const BodyColors::Value &v : values) {
        if (!self)
            return;
        bool taken = false;
        if (v.attribute == BodyColors::Attribute::BgColor) {
            taken = setBackColor(ColorNum, v.number);
        } else {
            QLabel *label = labelFor(v.attribute);
            taken = setForeColor(label, v.number);
            spreadBackground(label);
        }
        if (!taken)
            msgBox(BodyColors::messageTitle(v.attribute),
                   QStringLiteral("Ogiltigt färgvärde ") + v.taken + QStringLiteral(" angivet!"), MsgIcon::Exclamation,
                   MsgButtons::OK, 0, true);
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
    if (parts[0])
        setBackColor(ColorNum, *parts[0]);
    QLabel *labels[] = {TxtColor, LinkColor, AlinkColor, VlinkColor};
    for (int i = 0; i < 4; ++i) {
        if (parts[i + 1])
            setForeColor(labels[i], *parts[i + 1]);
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
    if (self && c)
        setBackground(*c);
}

void Colorboxen::TxtFärg_Click()
{
    QPointer<Colorboxen> self(this);
    const std::optional<int> c = pickColor();
    if (self && c)
        setForeColor(TxtColor, *c);
}

void Colorboxen::LinkFärg_Click()
{
    QPointer<Colorboxen> self(this);
    const std::optional<int> c = pickColor();
    if (self && c)
        setForeColor(LinkColor, *c);
}

void Colorboxen::ALinkCol_Click()
{
    QPointer<Colorboxen> self(this);
    const std::optional<int> c = pickColor();
    if (self && c)
        setForeColor(VlinkColor, *c);
}

void Colorboxen::VlinkCol_Click()
{
    QPointer<Colorboxen> self(this);
    const std::optional<int> c = pickColor();
    if (self && c)
        setForeColor(AlinkColor, *c);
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

    // Every question comes before the first change, so that the change is
    // one undo step and no message box waits in the middle of it.
    RichEdit *ed = w->editor();
    const QStringList lines = ed->text().split(QLatin1Char('\n'));
    QList<qsizetype> bodyLines;
    int existingAnswer = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString upper = lines.at(i).toUpper();
        if (upper.contains(QLatin1String(" BACKGROUND=")))
            msgBox(QStringLiteral("Bakgrundsbild upptäckt"),
                   QStringLiteral("Det finns en bakgrundsbild i BODY-taggen som kommer att raderas! Du bör infoga den "
                                  "igen om du vill ha den kvar, efter att de nya färgerna är infogade!"),
                   MsgIcon::Exclamation, MsgButtons::OK);
        if (!self || !w->document())
            return;
        if (!upper.contains(QLatin1String("<BODY BGCOLOR=")))
            continue;
        bodyLines.append(i);
        if (existingAnswer == 0)
            existingAnswer = msgBox(QStringLiteral("Befintlig färgkod upptäckt"),
                                    QStringLiteral("Befintlig färgkod finns redan i ditt dokument! Vill du radera den?"),
                                    MsgIcon::Question, MsgButtons::YesNo, Answer::Yes);
        if (!self || !w->document())
            return;
    }

    DocWriter::Step step(*w);
    for (qsizetype n = 0; n < bodyLines.size(); ++n) {
        if (existingAnswer == Answer::Yes) {
            // Only the old tag goes: what else stands on its line is the user's.
            if (const std::optional<BodyColors::TextSpan> tag = BodyColors::oldBodyTag(ed->text())) {
                ed->select(tag->start, tag->length);
                w->write(PieceRole::Text, QString());
            }
        } else {
            // Kept for the user to compare, but no longer a BODY tag.
            const int pos = ed->find(QStringLiteral("<BODY BGCOLOR="), 0, -1, RichEdit::NoHighlight);
            if (pos >= 0) {
                ed->setSelStart(pos + 1);
                w->write(PieceRole::Tag, QStringLiteral("!"));
            }
        }
    }

    const QString body = PageText::bodyTag({backColor(ColorNum), foreColor(TxtColor), foreColor(LinkColor),
                                             foreColor(VlinkColor), foreColor(AlinkColor)})
                         + QLatin1Char('\n');
    if (m_newPage) {
        w->write(PieceRole::Tag, body);
        w->keys(QStringLiteral("{DOWN 2}"));
        m_newPage = false;
    } else {
        ed->setFocus();
        const int head = ed->find(QStringLiteral("</head>"), 0, -1, RichEdit::NoHighlight);
        int at = 0;
        if (head >= 0) {
            // After the end tag and its line break; never inside the text that follows.
            at = head + 7;
            const QString text = ed->text();
            if (at < text.size() && text.at(at) == QLatin1Char('\n'))
                ++at;
        }
        ed->setSelStart(at);
        w->write(PieceRole::Tag, body);
    }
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
    const QString text = form ? form->Text1->text() : QString();
    box->setDefaults();
    if (!form)
        return;
    const std::optional<QString> line = BodyColors::findBodyLine(text);
    if (line)
        box->applyBodyColors(BodyColors::readLine(*line));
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
