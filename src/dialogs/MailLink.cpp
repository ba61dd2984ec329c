/*
 * Builds the pieces of a "mailto:" link and runs the dialog that writes them. The MailHtml
 * functions each give three pieces: the start tag, then the visible text or a picture tag, then
 * "</A>". Form_Load fills the address and visible text. Command3_Click can swap the text for a
 * picture, which it gets from the picture picker hook through the shared AppState fields
 * ChosenPath and ChosenFile. Command2_Click writes the pieces at the active document through a
 * DocWriter and then unloads the dialog.
 */
#include "dialogs/MailLink.h"

#include "documents/DocWriter.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "commands/AttributeValues.h"
#include "core/base/AppState.h"
#include "core/info/CopyToWorkDir.h"
#include "core/settings/GlobSetup.h"
#include "core/base/MainWindow.h"
#include "dialogs/DialogHooks.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"

namespace {
const QString DefaultSection = QStringLiteral("Default");
const QString DefaultVisibleText = QStringLiteral("Skicka brev till mig...");
// The settings page of the user's own e-mail address.
constexpr int MailPage = 1;

QString startTag(const QString &address)
{
    return QStringLiteral("<A HREF=") + quotedValue(QStringLiteral("mailto:") + address) + QLatin1Char('>');
}
} // namespace

namespace MailHtml {

DocPieces textLink(const QString &address, const QString &visibleText)
{
    return {{PieceRole::Link, startTag(address)},
            {PieceRole::Text, visibleText},
            {PieceRole::Tag, QStringLiteral("</A>")}};
}

DocPieces pictureLink(const QString &address, const QString &pictureFile)
{
    // The file name goes through fileAddress before quoting, so the SRC value is that address and
    // not the bare name.
    return {{PieceRole::Link, startTag(address)},
            {PieceRole::Picture, QStringLiteral("<IMG SRC=") + quotedValue(fileAddress(pictureFile))
                                     + QStringLiteral(" BORDER=\"0\">")},
            {PieceRole::Tag, QStringLiteral("</A>")}};
}

} // namespace MailHtml

void MailLink::showModeless()
{
    // Bringing the window to the front also makes an already open instance come forward instead of
    // staying behind the main window.
    MailLink *w = instance();
    w->show();
    w->raise();
    w->activateWindow();
}

MailLink::MailLink()
    : DefaultDialog(mainWindow())
{
    setWindowTitle(QStringLiteral("Skapa Epost-länk"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(false);

    auto *addressLabel = new QLabel(QStringLiteral("Epost-adress:"), this);
    Text1 = new QLineEdit(this);
    addressLabel->setBuddy(Text1);
    auto *textLabel = new QLabel(QStringLiteral("Synlig text i länk:"), this);
    Text2 = new QLineEdit(DefaultVisibleText, this);
    textLabel->setBuddy(Text2);
    Command3 = new QPushButton(QStringLiteral("Ersätt synlig text mot bild"), this);
    Command2 = new QPushButton(QStringLiteral("Infoga"), this);
    Command1 = new QPushButton(QStringLiteral("Stäng"), this);
    // With no auto-default button, pressing Enter in a field does not set off Infoga or Stäng.
    for (QPushButton *b : {Command1, Command2, Command3})
        b->setAutoDefault(false);

    auto *fields = new QGridLayout;
    fields->addWidget(addressLabel, 0, 0);
    fields->addWidget(Text1, 0, 1);
    fields->addWidget(textLabel, 1, 0);
    fields->addWidget(Text2, 1, 1);
    fields->addWidget(Command3, 2, 1, Qt::AlignLeft);
    fields->setColumnStretch(1, 1);
    auto *closing = new QHBoxLayout;
    closing->addStretch(1);
    closing->addWidget(Command2);
    closing->addWidget(Command1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addLayout(closing);
    resize(460, 170);

    connect(Command3, &QPushButton::clicked, this, &MailLink::Command3_Click);
    connect(Command2, &QPushButton::clicked, this, &MailLink::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &MailLink::Command1_Click);
}

void MailLink::Form_Load()
{
    AppState &st = state();
    SettingsStore &settings = Services::settings();
    // The load starts with no picker result left in the shared state.
    st.ChosenPath.clear();
    QString address = settings.get(DefaultSection, QStringLiteral("RegMailLink"));
    if (address.isEmpty()) {
        // Reminded once; the dialog opens whatever the user did in the settings.
        QPointer<MailLink> self(this);
        msgBox(QStringLiteral("Din/företagets epost-adress saknas"),
               QStringLiteral("Du har inte angivet någon epost-adress under \"") + GlobSetup::wayToPage(MailPage)
                   + QStringLiteral("\"! Gör det för att slippa denna påminnelse..."),
               MsgIcon::Exclamation, MsgButtons::OK);
        GlobSetup *setup = GlobSetup::instance();
        setup->showBox(MailPage);
        Services::modal().exec(setup);
        if (!self)
            return;
        // The address is read again to pick up what the user saved; it can still be empty.
        address = settings.get(DefaultSection, QStringLiteral("RegMailLink"));
    }
    if (Form1 *document = ActiveDocument()) {
        // Selected text in the active editor replaces the address, even one taken from the
        // settings.
        const QString selected = document->Text1->selText();
        if (!selected.isEmpty())
            address = selected;
    }
    Text1->setText(address);
    const QString remembered = settings.get(DefaultSection, QStringLiteral("MyMailText"));
    if (!remembered.isEmpty())
        Text2->setText(remembered);
}

void MailLink::Command3_Click()
{
    QPointer<MailLink> self(this);
    AppState &st = state();
    // A picker that is not there chooses nothing: no earlier result is taken for a choice.
    st.ChosenPath.clear();
    dialogHooks().pickPicture();
    // A picker closed without a choice keeps the picture chosen before.
    if (!self || st.ChosenPath.isEmpty())
        return;
    // Kept until Command2_Click, where a non-empty file name makes the link a picture link.
    m_pictureFolder = st.ChosenPath;
    m_pictureFile = st.ChosenFile;
    Text2->setText(QString::fromUtf16(ChosenPictureText));
    // The field shows the placeholder and cannot be edited, so the picture stays the link's
    // content.
    Text2->setEnabled(false);
}

void MailLink::Command2_Click()
{
    std::optional<DocWriter> w = DocWriter::forActive();
    // With no writable document nothing is written and the dialog stays open.
    if (!w)
        return;
    const QString address = Text1->text();
    if (!m_pictureFile.isEmpty()) {
        // The picture is copied to the working folder, and the name that call returns is the one
        // the IMG tag uses.
        const QString picture = CopyToWorkDir(m_pictureFolder, m_pictureFile);
        w->write(MailHtml::pictureLink(address, picture));
    } else {
        const QString visible = Text2->text();
        // Only a text link checks its values; a missing one shows the notice and still closes the
        // dialog.
        if (address.isEmpty() || visible.isEmpty()) {
            msgBox(QStringLiteral("Fel"), QStringLiteral("Något värde saknas, försök igen..."), MsgIcon::Exclamation,
                   MsgButtons::OK);
            unload();
            return;
        }
        // The placeholder text is never stored as the remembered visible text.
        if (visible != QString::fromUtf16(ChosenPictureText))
            Services::settings().set(DefaultSection, QStringLiteral("MyMailText"), visible);
        w->write(MailHtml::textLink(address, visible));
    }
    // Focus goes back to the editor so that typing goes on at the caret.
    if (RichEdit *ed = w->editor())
        ed->setFocus();
    unload();
}

void MailLink::Command1_Click()
{
    unload();
}
