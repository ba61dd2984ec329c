/*
 * Builds heading tags H1 to H6 with an ALIGN attribute, and the modal dialog that chooses the
 * alignment. A heading command calls InsertHeading with its tag. InsertHeading stores the tag in
 * ChosenFile, previews the selection in Label1 and runs the dialog. Its OK button reads the tag
 * back, turns the checked radio button into the attribute through HeadingHtml, and writes the
 * pieces into the active document through DocWriter.
 */
#include "dialogs/RubbBox.h"

#include "documents/DocWriter.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/base/Dispatcher.h"
#include "core/base/AppState.h"
#include "core/base/MainWindow.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"

namespace HeadingHtml {

// Any number other than 1 or 2, one out of range included, gives the left alignment.
QString alignText(int choice)
{
    switch (choice) {
    case 1:
        return QStringLiteral(" ALIGN=CENTER");
    case 2:
        return QStringLiteral(" ALIGN=RIGHT");
    default:
        return QStringLiteral(" ALIGN=LEFT");
    }
}

// For "H2", " ALIGN=CENTER" and the selection "Intro", the pieces are "<H2 ALIGN=CENTER>", "Intro"
// and "</H2>". With an empty selection they are the six pieces "<", "H2 ALIGN=CENTER", ">", "<",
// "/H2", ">".
DocPieces headingPieces(const QString &tag, const QString &align, const QString &selected)
{
    if (!selected.isEmpty())
        return {{PieceRole::Tag, QLatin1Char('<') + tag + align + QLatin1Char('>')},
                {PieceRole::Text, selected},
                {PieceRole::Tag, QStringLiteral("</") + tag + QLatin1Char('>')}};
    const QString lt = QStringLiteral("<");
    const QString gt = QStringLiteral(">");
    return {{PieceRole::Text, lt}, {PieceRole::Tag, tag + align},         {PieceRole::Text, gt},
            {PieceRole::Text, lt}, {PieceRole::Tag, QLatin1Char('/') + tag}, {PieceRole::Text, gt}};
}

} // namespace HeadingHtml

RubbBox::RubbBox()
    : QDialog(mainWindow())
{
    setWindowTitle(QStringLiteral("Infoga rubrik"));
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::MSWindowsFixedSizeDialogHint);

    // Label1 shows the prompt until InsertHeading replaces it with the selected text, which then
    // previews the chosen alignment.
    Label1 = new QLabel(QString::fromUtf16(Prompt), this);
    Label1->setAutoFillBackground(true);
    {
        QPalette p = Label1->palette();
        p.setColor(QPalette::Window, Qt::white);
        p.setColor(QPalette::WindowText, Qt::black);
        Label1->setPalette(p);
    }
    Label1->setWordWrap(true);
    Label1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Label1->setMinimumSize(360, 60);
    Label1->setMargin(6);

    auto *choices = new QGroupBox(this);
    Attr1 = new QRadioButton(QStringLiteral("Vänsterställd"), choices);
    Attr2 = new QRadioButton(QStringLiteral("Centrerad"), choices);
    Attr3 = new QRadioButton(QStringLiteral("Högerställd"), choices);
    Attr1->setChecked(true);
    auto *options = new QHBoxLayout(choices);
    for (QRadioButton *r : {Attr1, Attr2, Attr3})
        options->addWidget(r);

    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    Command1->setDefault(true);
    auto *closing = new QHBoxLayout;
    closing->addStretch(1);
    closing->addWidget(Command1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1, 1);
    layout->addWidget(choices);
    layout->addLayout(closing);
    // Left is checked at the start, and this call aligns the preview to match before any click.
    Attr1_Click();

    connect(Attr1, &QRadioButton::clicked, this, &RubbBox::Attr1_Click);
    connect(Attr2, &QRadioButton::clicked, this, &RubbBox::Attr2_Click);
    connect(Attr3, &QRadioButton::clicked, this, &RubbBox::Attr3_Click);
    connect(Command1, &QPushButton::clicked, this, &RubbBox::Command1_Click);
}

void RubbBox::Attr1_Click()
{
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void RubbBox::Attr2_Click()
{
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}

void RubbBox::Attr3_Click()
{
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void RubbBox::Command1_Click()
{
    // The guard lets the dialog be unloaded only if it still exists after processEvents and the
    // write.
    QPointer<RubbBox> self(this);
    // Attr2 gives 1 and Attr3 gives 2, matching alignText; anything else gives 0, which is left.
    const int choice = Attr2->isChecked() ? 1 : Attr3->isChecked() ? 2 : 0;
    const QString align = HeadingHtml::alignText(choice);
    // InsertHeading left the tag in ChosenFile before running the dialog.
    const QString tag = state().ChosenFile;
    // Without a document the dialog stays with the user's choice.
    if (!DocWriter::forActive())
        return;
    // The dialog is hidden before writing, and the writer is fetched again afterwards, because
    // processEvents can change which document is active.
    hide();
    QCoreApplication::processEvents();
    std::optional<DocWriter> w = DocWriter::forActive();
    if (w) {
        RichEdit *ed = w->editor();
        const QString selected = ed->selText();
        DocWriter::Step step(*w);
        if (!selected.isEmpty()) {
            state().ChosenPath = selected;
            w->write(HeadingHtml::headingPieces(tag, align, selected));
        } else {
            w->write(HeadingHtml::headingPieces(tag, align, QString()));
            // For "H2" the end tag "</H2>" has 2 + 3 = 5 characters, so the caret moves LEFT 5 and
            // lands between the two tags.
            ed->setFocus();
            // Back over the end tag: the caret ends between the two tags.
            w->keys(QStringLiteral("{LEFT %1}").arg(tag.size() + 3));
        }
    }
    if (self)
        unload();
}

void InsertHeading(const QString &tag)
{
    // Without an active document no dialog is shown and nothing is stored.
    Form1 *document = ActiveDocument();
    if (!document)
        return;
    RubbBox *box = RubbBox::instance();
    const QString selected = document->Text1->selText();
    if (!selected.isEmpty())
        box->Label1->setText(selected);
    state().ChosenFile = tag;
    // The dialog is unloaded after the modal run also when it was closed without OK. The editor of
    // whichever document is active then gets the focus back.
    Services::modal().exec(box);
    RubbBox::unload();
    if (Form1 *f = ActiveDocument())
        f->Text1->setFocus();
}

void registerRubbBoxCommands()
{
    // Registers one command per level, H1 to H6, and each lambda holds its own copy of its tag.
    for (int i = 1; i <= 6; ++i) {
        const QString tag = QStringLiteral("H%1").arg(i);
        Dispatcher::registerCommand(tag, [tag](CommandTool *) { InsertHeading(tag); });
    }
}
