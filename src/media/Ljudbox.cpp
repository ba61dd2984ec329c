/*
 * Runs the non-blocking dialog that picks a sound or film file and writes its tag at the caret of
 * the active document. A single click in the folder browser only updates the caption, while
 * activating a file inserts it at once. The listen and favourite buttons hand the browser to
 * shared helpers. Inserting copies the file to the working folder before the tag is written, then
 * unloads the dialog. Cancelling unloads it without writing anything.
 */
#include "media/Ljudbox.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/info/CopyToWorkDir.h"
#include "core/pickers/FolderBrowser.h"
#include "core/base/MainWindow.h"
#include "core/pickers/Pickers.h"
#include "documents/DocWriter.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "media/SoundBrowse.h"
#include "media/SoundTags.h"
#include "platform/BusyCursor.h"
#include "platform/Prompts.h"
#include "platform/RichEdit.h"

Ljudbox::Ljudbox()
    : DefaultWindow(mainWindow())
{
    setWindowTitle(QStringLiteral("Välj en ljudfil"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Non-modal, so the document and other windows stay usable while a sound is listened to.
    setModal(false);

    Dir1 = SoundBrowse::makeBrowser(this);
    Command2 = SoundBrowse::makeFavouriteButton(this);
    SSCommand1 = SoundBrowse::makeListenButton(this);
    Option1 = new QRadioButton(QStringLiteral("Spela ljud 1 gång i hemsidan (Internet Explorer)"), this);
    Option2 = new QRadioButton(QStringLiteral("Spela ljudet hela tiden i hemsidan (Internet Explorer)"), this);
    // Option1 is checked at construction, so an untouched dialog writes a play-once tag.
    Option1->setChecked(true);
    Command3D3 = new QPushButton(QStringLiteral("Infoga"), this);
    Command3D1 = new QPushButton(QStringLiteral("Avbryt"), this);
    // Without auto-default, Enter typed in the lists is not turned into a click on a button that
    // last had focus; activating a file inserts through fileActivated instead.
    for (QPushButton *b : {Command3D3, Command3D1})
        b->setAutoDefault(false);

    auto *lay = new QVBoxLayout(this);
    // Stretch 1 gives the browser row all extra height when the dialog is resized.
    lay->addLayout(SoundBrowse::browserRow(Dir1, Command2, SSCommand1), 1);
    lay->addWidget(Option1);
    lay->addWidget(Option2);
    lay->addLayout(SoundBrowse::closingRow(Command3D3, Command3D1));
    resize(620, 420);

    connect(Dir1, &FolderBrowser::fileClicked, this, [this](const QString &) { File1_Click(); });
    connect(Dir1, &FolderBrowser::fileActivated, this, [this](const QString &) { Command3D3_Click(); });
    connect(Command2, &QToolButton::clicked, this, &Ljudbox::Command2_Click);
    connect(SSCommand1, &QToolButton::clicked, this, &Ljudbox::SSCommand1_Click);
    connect(Command3D3, &QPushButton::clicked, this, &Ljudbox::Command3D3_Click);
    connect(Command3D1, &QPushButton::clicked, this, &Ljudbox::Command3D1_Click);
}

void Ljudbox::showFor(const QString &caption, const QString &pattern, bool film)
{
    Ljudbox *w = instance();
    w->show();
    w->raise();
    w->activateWindow();
    // The play options belong to sounds; a film has none.
    w->Option1->setVisible(!film);
    w->Option2->setVisible(!film);
    w->setWindowTitle(caption);
    // The caption set here stays until a click on a file yields a non-empty size caption in
    // File1_Click.
    w->Dir1->setPattern(pattern);
}

void Ljudbox::File1_Click()
{
    const QString caption = SoundBrowse::sizeCaption(Dir1);
    // An empty size caption keeps the tool's caption from showFor in place.
    if (!caption.isEmpty())
        setWindowTitle(caption);
}

void Ljudbox::SSCommand1_Click()
{
    SoundBrowse::listen(Dir1);
}

void Ljudbox::Command2_Click()
{
    jumpToFavoriteFolder(this, Dir1);
}

void Ljudbox::Command3D3_Click()
{
    const QString name = Dir1->selectedFile();
    // With no file selected, a warning is shown and the dialog stays open.
    if (name.isEmpty()) {
        msgBox(QStringLiteral("Fil saknas"), QStringLiteral("Välj en fil från listan att infoga..."), MsgIcon::Exclamation);
        return;
    }
    const QString folder = Dir1->folder();
    {
        BusyCursor busy;
        // This is checked before copying, so no file is copied when no document is active; the
        // writer is fetched and checked again after the copy, and either failure returns with the
        // dialog still open.
        if (!DocWriter::forActive())
            return;
        // For a film the options are hidden but still read, so the play mode comes from whichever
        // option was last checked.
        const SoundTags::Play play = Option2->isChecked() ? SoundTags::Play::Always : SoundTags::Play::Once;
        // Copied first: the tag names the copy, or the file where it lies.
        const QString written = CopyToWorkDir(folder, name);
        std::optional<DocWriter> w = DocWriter::forActive();
        if (!w)
            return;
        w->write(PieceRole::Tag, SoundTags::ljudboxTag(written, play));
        if (SoundTags::isFilm(name)) {
            // The busy cursor ends before the message box, which waits for the user.
            busy.end();
            // The dialog can be destroyed while the message box waits; if it is gone, no member is
            // touched.
            QPointer<Ljudbox> self(this);
            msgBox(QStringLiteral("Viktigt"), QStringLiteral("Denna funktion fungerar endast i webläsaren Internet Explorer!"),
                   MsgIcon::Exclamation);
            if (!self)
                return;
        }
        if (Form1 *doc = w->document())
            doc->Text1->setFocus();
    }
    // Runs after the block, so the busy cursor has already ended; processEvents then runs pending
    // events before returning.
    unload();
    QCoreApplication::processEvents();
}

void Ljudbox::Command3D1_Click()
{
    unload();
    QCoreApplication::processEvents();
}
