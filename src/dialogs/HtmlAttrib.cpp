/*
 * Offers the attributes not yet used in the tag selected in the active editor, and inserts the
 * chosen one into that tag. ShowAttribPopup reloads the dialog so that Form_Load fills the list
 * from the tag library for the selection's tag name. If the list is empty, it tells the user
 * instead of showing it. OK or a double-click writes the attribute after the selected text, in the
 * colour of the tag's kind, and closes the dialog. A value in parentheses is then left selected
 * for the user to replace. registerHtmlAttrib puts the show and close functions into the document
 * hooks.
 */
#include "HtmlAttrib.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/base/AppState.h"
#include "core/help/Help.h"
#include "documents/TagLibrary.h"
#include "documents/DocWriter.h"
#include "documents/DocumentHooks.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"

namespace {

// The colour an attribute takes inside a tag: that of the tag's kind, told
// by its first character as when the tag is typed.
PieceRole roleInside(const QString &tag)
{
    // A null QChar for an empty tag matches no kind, so it gives the plain tag colour.
    // Upper-casing makes "img" and "IMG" both give the picture colour.
    const QChar first = tag.isEmpty() ? QChar() : tag.at(0).toUpper();
    if (first == QLatin1Char('!'))
        return PieceRole::Comment;
    if (first == QLatin1Char('I'))
        return PieceRole::Picture;
    if (first == QLatin1Char('A'))
        return PieceRole::Link;
    return PieceRole::Tag;
}

} // namespace

void ShowAttribPopup()
{
    // A fresh load, so the list belongs to the tag selected now.
    HtmlAttrib::unload();
    HtmlAttrib *dialog = HtmlAttrib::instance();
    // An empty list comes from a missing library, no line for the tag, or every attribute already
    // being used. The dialog is unloaded before the message, so no empty dialog stays loaded.
    if (dialog->Hotmeny->count() == 0) {
        HtmlAttrib::unload();
        msgBox(QStringLiteral("Addera attribut till markerad kod"),
               QStringLiteral("Det finns inga fler oanvända attribut för markerad html-kod..."), MsgIcon::Information,
               MsgButtons::OK, 0, true);
        return;
    }
    // Modal: this returns only after OK or Cancel has unloaded the dialog.
    Services::modal().exec(dialog);
}

void CloseAttribPopup()
{
    // The check keeps a close request from doing anything when no dialog is loaded.
    if (HtmlAttrib::isLoaded())
        HtmlAttrib::unload();
}

void registerHtmlAttrib()
{
    DocumentHooks &hooks = documentHooks();
    // Document code opens and closes this dialog only through these two hooks.
    hooks.showAttributeDialog = &ShowAttribPopup;
    hooks.closeAttributeDialog = &CloseAttribPopup;
}

HtmlAttrib::HtmlAttrib()
{
    setWindowTitle(QStringLiteral("Addera attribut till kod"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    Hotmeny = new QListWidget(this);
    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    Command1->setToolTip(QStringLiteral("Addera markerat attribut..."));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("&Avbryt"), this);
    Command2->setToolTip(QStringLiteral("Stäng detta fönster..."));
    Command21 = new QPushButton(this);
    Command21->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    Command21->setToolTip(QStringLiteral("Visa hjälp om markerat attribut..."));
    // Only OK is the default button, so Enter adds the attribute rather than opening help or
    // cancelling.
    Command21->setAutoDefault(false);
    Command2->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command21);
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Hotmeny);
    layout->addLayout(buttons);
    resize(320, 300);

    connect(Command1, &QPushButton::clicked, this, &HtmlAttrib::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &HtmlAttrib::Command2_Click);
    connect(Command21, &QPushButton::clicked, this, &HtmlAttrib::Command21_Click);
    connect(Hotmeny, &QListWidget::itemDoubleClicked, this, &HtmlAttrib::Hotmeny_DblClick);
    connect(Hotmeny, &QListWidget::itemSelectionChanged, this, &HtmlAttrib::updateButtons);
    // Both buttons start disabled because nothing is selected yet.
    updateButtons();
}

QString HtmlAttrib::chosenEntry() const
{
    const QListWidgetItem *item = Hotmeny->currentItem();
    // The current item can exist without being selected, so both are required. The empty result
    // means "no choice" to every caller.
    return item && item->isSelected() ? item->text() : QString();
}

void HtmlAttrib::updateButtons()
{
    // Nothing to add or to explain until an attribute is chosen.
    const bool chosen = !chosenEntry().isEmpty();
    Command1->setEnabled(chosen);
    Command21->setEnabled(chosen);
}

int HtmlAttrib::ParseString(QStringList &result, const QString &text, const QString &separator)
{
    return TagLibrary::ParseString(result, text, separator);
}

void HtmlAttrib::RunParser(const QString &attributeList)
{
    const RichEdit *ed = ActiveEditor();
    const QString selection = ed ? ed->selText() : QString();
    // With no editor the selection is empty. The library gets the full attribute list and drops
    // those the selection already has.
    Hotmeny->addItems(TagLibrary::missingAttributeEntries(selection, attributeList));
}

void HtmlAttrib::Form_Load()
{
    // Clearing first means each early return below leaves the list empty, which ShowAttribPopup
    // reports.
    Hotmeny->clear();
    updateButtons();
    const RichEdit *ed = ActiveEditor();
    if (!ed)
        return;
    const QString name = TagLibrary::selectionTagName(ed->selText());
    // A missing library leaves the list empty; the caller tells the user.
    const std::optional<QStringList> lines = TagLibrary::readLines();
    if (!lines)
        return;
    // With no line for the tag name the list stays empty. A line without an attribute list passes
    // an empty string.
    if (const std::optional<QString> line = TagLibrary::findAttribDialogLine(*lines, name))
        RunParser(TagLibrary::attributeList(*line).value_or(QString()));
}

void HtmlAttrib::Command1_Click()
{
    const QString entry = chosenEntry();
    if (entry.isEmpty())
        return;
    // With no active document, forActive tells the user, and the dialog closes without writing.
    std::optional<DocWriter> w = DocWriter::forActive(DocWriter::IfNone::Tell);
    if (!w) {
        unload();
        return;
    }
    RichEdit *ed = w->editor();
    const QString tag = ed->selText();
    // This puts the caret at the end of the selected text, so the attribute follows it. For
    // example, 4 characters selected at position 10 give position 14.
    ed->setSelStart(ed->selStart() + int(tag.size()));
    QString attribute = entry;
    const qsizetype eq = entry.indexOf(QLatin1Char('='));
    // Only the text after the first '=' is quoted, and everything is upper-cased with a leading
    // blank. For example "align=center" becomes ` ALIGN="CENTER"`. An entry without '=' is written
    // bare.
    if (eq >= 0)
        attribute = entry.left(eq + 1) + QLatin1Char('"') + entry.mid(eq + 1) + QLatin1Char('"');
    w->write(roleInside(tag), QLatin1Char(' ') + attribute.toUpper());
    // A '(' anywhere in the entry marks a value the user must supply.
    const bool placeholder = entry.contains(QLatin1Char('('));
    setResult(QDialog::Accepted);
    unload();
    if (!placeholder) {
        // With no placeholder, the caret moves one character past where the attribute was written.
        ed->setSelStart(ed->selStart() + 1);
        return;
    }
    // The value in parentheses is for the user to replace: select it.
    ed->upTo(QStringLiteral("("), false, false);
    ed->span(QStringLiteral(")"), true, true);
    const int n = ed->selLength();
    // If span left the n characters inside the parentheses selected, this widens the selection by
    // one on each side. For example, start 20 and length 3 become start 19 and length 5, so the
    // parentheses are replaced too.
    ed->select(ed->selStart() - 1, n + 2);
    SettingsStore &settings = Services::settings();
    // A missing setting counts as "1", so the reminder shows until the user answers No, which
    // stores "0".
    if (settings.get(QStringLiteral("Default"), QStringLiteral("HideManualLinkInfo"), QStringLiteral("1"))
        == QLatin1String("1")) {
        state().DialogAnswer =
            msgBox(QStringLiteral("Viktigt: Markerad text mellan paranteser måste ersättas"),
                   QStringLiteral("Markerad text i infogat attribut måste ersättas av dig för att html-koden skall "
                                  "fungera korrekt! Den markerade texten anger vilken typ av värde du skall skriva...")
                       + QStringLiteral("\n\nVill du bli påmind om detta nästa gång igen?"),
                   MsgIcon::Question, MsgButtons::YesNo, 0, true);
        if (state().DialogAnswer == Answer::No)
            settings.set(QStringLiteral("Default"), QStringLiteral("HideManualLinkInfo"), QStringLiteral("0"));
    }
}

void HtmlAttrib::Command2_Click()
{
    // The result is set before unload so the modal exec in ShowAttribPopup ends as rejected.
    setResult(QDialog::Rejected);
    unload();
}

void HtmlAttrib::Command21_Click()
{
    const QString entry = chosenEntry();
    // The help key is the name before '=', so "ALIGN=CENTER" asks for "ALIGN". Entries without '='
    // show no help.
    const qsizetype eq = entry.indexOf(QLatin1Char('='));
    if (eq >= 0)
        ShowHelpKey(entry.left(eq));
}

void HtmlAttrib::Hotmeny_DblClick()
{
    // A double-click acts exactly like OK, including its checks for an empty choice.
    Command1_Click();
}
