#include "StyleInsert.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "core/base/AppState.h"
#include "core/base/Helpers.h"
#include "core/base/MainWindow.h"
#include "dialogs/StyleSheets.h"
#include "documents/DocWriter.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "documents/TagScanner.h"
#include "platform/Controls.h"
#include "platform/RichEdit.h"

// ---------------------------------------------------------------------------
// The CSS text

namespace StyleCss {

std::optional<QString> number(const QString &typed)
{
    static const QRegularExpression pattern(QStringLiteral("^([+-]?)([0-9]*)(?:[.,]([0-9]*))?$"));
    const QString t = typed.trimmed();
    const QRegularExpressionMatch m = pattern.match(t);
    if (!m.hasMatch() || (m.capturedLength(2) == 0 && m.capturedLength(3) == 0))
        return t.isEmpty() ? std::optional<QString>(QString()) : std::nullopt;
    QString css = m.captured(1) + m.captured(2);
    if (m.capturedLength(3) > 0)
        css += QLatin1Char('.') + m.captured(3);
    return css;
}

QString declarations(const StyleTemplates::Values &v)
{
    // A number's unit alone sets nothing: the declaration needs its number.
    // One that is no number (the window refuses it; a template saved
    // before may hold one) would be dropped by a browser all the same.
    auto measure = [](const QString &typed, const QString &unit) {
        const QString n = number(typed).value_or(QString());
        return n.isEmpty() ? QString() : QString(n + unit);
    };
    // A browser reads a colour without its "#" only in quirks mode.
    auto color = [](const std::optional<int> &c) {
        return c ? QString(QLatin1Char('#') + LongToHexColor(*c)) : QString();
    };
    const QPair<QLatin1String, QString> list[] = {
        {QLatin1String("font-size: "), measure(v.size, v.sizeUnit)},
        {QLatin1String("font-family: "), v.face},
        {QLatin1String("font-weight: "), v.weight},
        {QLatin1String("font-style: "), v.style},
        {QLatin1String("line-height: "), measure(v.lineHeight, v.lineHeightUnit)},
        {QLatin1String("text-decoration: "), v.decoration},
        {QLatin1String("text-align: "), v.alignment},
        {QLatin1String("text-indent: "), measure(v.indent, v.indentUnit)},
        {QLatin1String("margin-left: "), measure(v.marginLeft, v.marginLeftUnit)},
        {QLatin1String("margin-right: "), measure(v.marginRight, v.marginRightUnit)},
        {QLatin1String("color: "), color(v.text)},
        {QLatin1String("background: "), color(v.background)},
    };
    // Only what the template sets: an empty declaration would be dropped by
    // a browser at best, and a colour nobody chose would cover the page's.
    QString text;
    for (const auto &d : list)
        if (!d.second.trimmed().isEmpty())
            text += d.first + d.second + QStringLiteral("; ");
    return text;
}

DocPieces pieces(Form form, const QString &list, const QString &selected)
{
    const QChar q = QLatin1Char('"');
    switch (form) {
    case Form::StyleElement:
        // A rule without a selector is dropped by every browser: this one is the page's.
        return {{PieceRole::Html, QStringLiteral("<STYLE TYPE=") + q + QStringLiteral("text/css") + q
                                      + QStringLiteral(">\n<!--\nBODY { ") + list
                                      + QStringLiteral(" }\n-->\n</STYLE>\n")}};
    case Form::Span:
        // A selection stays, between the tags, rather than being replaced by them.
        return {{PieceRole::Html, QStringLiteral("<SPAN STYLE=") + q + list + q + QLatin1Char('>') + selected
                                      + QStringLiteral("</SPAN>\n")}};
    case Form::Attribute:
        // Goes inside a tag: it takes the tag colour.
        return {{PieceRole::Tag, QStringLiteral("STYLE=") + q + list + q}};
    case Form::RuleBody:
        break;
    }
    return {{PieceRole::Text, QLatin1Char('{') + list + QStringLiteral(" }")}};
}

std::optional<int> headInsertPosition(const QString &text)
{
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(QLatin1String("<head"), from, Qt::CaseInsensitive);
        if (at < 0)
            return std::nullopt;
        const qsizetype after = at + 5;
        // "<header>" and the like are other tags.
        if (after < text.size() && text.at(after) != QLatin1Char('>') && !text.at(after).isSpace()) {
            from = after;
            continue;
        }
        const qsizetype close = tagEnd(text, after);
        if (close < 0)
            return std::nullopt;
        qsizetype pos = close + 1;
        if (pos < text.size() && text.at(pos) == QLatin1Char('\r'))
            ++pos;
        if (pos < text.size() && text.at(pos) == QLatin1Char('\n'))
            ++pos;
        return int(pos);
    }
}

} // namespace StyleCss

// ---------------------------------------------------------------------------
// The dialog

StyleInsert::StyleInsert()
    : DefaultDialog(mainWindow())
{
    setWindowTitle(QStringLiteral("Infoga layout-mall, välj typ:"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(false);

    Frame1 = new QGroupBox(this);
    Option1 = new QRadioButton(QStringLiteral("<STYLE>...</STYLE>"), Frame1);
    Option2 = new QRadioButton(QStringLiteral("<SPAN STYLE>...</STYLE>"), Frame1);
    Option3 = new QRadioButton(QStringLiteral("STYLE="), Frame1);
    Option4 = new QRadioButton(QStringLiteral("{ }"), Frame1);
    Option1->setChecked(true);
    auto *options = new QVBoxLayout(Frame1);
    for (QRadioButton *o : {Option1, Option2, Option3, Option4})
        options->addWidget(o);

    Command2 = new QPushButton(QStringLiteral("&OK"), this);
    Command1 = new QPushButton(QStringLiteral("&Avbryt"), this);
    Command2->setAutoDefault(false);
    Command1->setAutoDefault(false);
    // Enter takes the form chosen, as OK does.
    Command2->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command2);
    buttons->addWidget(Command1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(buttons);

    connect(Command2, &QPushButton::clicked, this, &StyleInsert::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &StyleInsert::Command1_Click);
    // The choices are short; the title, which asks the question, is not.
    setMinimumWidth(qMax(minimumSizeHint().width(), titleBarWidth(windowTitle())));
}

void StyleInsert::showModeless()
{
    StyleInsert *w = instance();
    w->show();
    w->raise();
    w->activateWindow();
    QCoreApplication::processEvents();
}

StyleCss::Form StyleInsert::chosenForm() const
{
    if (Option2->isChecked())
        return StyleCss::Form::Span;
    if (Option3->isChecked())
        return StyleCss::Form::Attribute;
    if (Option4->isChecked())
        return StyleCss::Form::RuleBody;
    return StyleCss::Form::StyleElement;
}

void StyleInsert::Command2_Click()
{
    // The template dialog's values at this moment; a closed one counts as fresh.
    StyleSheet *sheet = StyleSheet::existing();
    // A measure that is no number is shown at its field, not written.
    if (sheet && !sheet->checkNumbers())
        return;
    const StyleTemplates::Values values = sheet ? sheet->values() : StyleTemplates::defaults();
    const QString list = StyleCss::declarations(values);
    state().ChosenPath = list;

    std::optional<DocWriter> w = DocWriter::forActive();
    if (!w)
        return;
    const StyleCss::Form form = chosenForm();
    RichEdit *ed = w->editor();
    // The element belongs in the head; the other forms go where the user put the caret.
    if (form == StyleCss::Form::StyleElement) {
        if (const std::optional<int> at = StyleCss::headInsertPosition(ed->text()))
            ed->setSelStart(*at);
    }
    w->write(StyleCss::pieces(form, list, form == StyleCss::Form::Span ? ed->selText() : QString()));
    StyleSheet::unload();
    unload();
}

void StyleInsert::Command1_Click()
{
    close();
}
