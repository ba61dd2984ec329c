/*
 * Builds a window that does not block, in which the user picks a sound file from a folder browser,
 * sets a player's size, start, repeat, volume, visibility and look, and writes one embed tag into
 * the active document. Command3D3_Click fills a SoundTags::Embed field by field from the widgets
 * and takes the player controls from the checked look. SoundTags::embedTag turns that record into
 * text, and a DocWriter writes it as a tag piece. Clicking a look copies its width and height into
 * the two boxes, and Form_Load centres the window and fills the four lists.
 */
#include "media/EmbedBox.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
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
#include "platform/Controls.h"
#include "platform/Prompts.h"

namespace {

// Replaces the list's items first and then sets the shown text, so a value that matches an item,
// such as "nej" among the yes/no items, becomes the current one.
void fill(QComboBox *combo, const QStringList &items, const QString &shown)
{
    combo->clear();
    combo->addItems(items);
    combo->setCurrentText(shown);
}

} // namespace

EmbedBox::EmbedBox()
    : DefaultWindow(mainWindow())
{
    setWindowTitle(QStringLiteral("Inbädda ljudfiler som objekt - LiveAudio i Netscape"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(false);

    Dir1 = SoundBrowse::makeBrowser(this);
    Dir1->setPattern(QStringLiteral("*.wav;*.mid;*.au"));
    Command2 = SoundBrowse::makeFavouriteButton(this);
    SSCommand1 = SoundBrowse::makeListenButton(this);
    Label12 = new QLabel(QStringLiteral("Välj en ljudil genom att markera den. Lyssna på den genom att klicka på knappen "
                                        "med högtalaren om du önskar, välj de inställningar du önskar och klicka på "
                                        "infoga för att använda ljudfilen i din hemsida. Resultatet blir att en "
                                        "ljudspelare visas!"),
                         this);
    Label12->setWordWrap(true);

    Frame1 = new QGroupBox(QStringLiteral("Inställningar:"), this);
    Text2 = new QLineEdit(QStringLiteral("140"), Frame1);
    Text3 = new QLineEdit(QStringLiteral("60"), Frame1);
    Combo4 = makeEditableList(Frame1);
    Combo3 = makeEditableList(Frame1);
    Combo5 = makeEditableList(Frame1);
    Combo6 = makeEditableList(Frame1);
    auto *values = new QFormLayout;
    values->addRow(QStringLiteral("Bredd:"), Text2);
    values->addRow(QStringLiteral("Höjd:"), Text3);
    values->addRow(QStringLiteral("Autostart:"), Combo4);
    values->addRow(QStringLiteral("Repetera:"), Combo3);
    values->addRow(QStringLiteral("Volym:"), Combo5);
    values->addRow(QStringLiteral("Osynlig:"), Combo6);
    auto *looks = new QVBoxLayout;
    const QList<SoundTags::PlayerLook> &all = SoundTags::playerLooks();
    // Each look gets a radio button in playerLooks order, and the lambda keeps its index i.
    // Option.at(i) and playerLooks().at(i) therefore name the same look in Option_Click and
    // Command3D3_Click.
    for (int i = 0; i < all.size(); ++i) {
        auto *b = new QRadioButton(all.at(i).caption, Frame1);
        Option << b;
        looks->addWidget(b);
        connect(b, &QRadioButton::clicked, this, [this, i]() { Option_Click(i); });
    }
    looks->addStretch(1);
    // The first look starts checked, so its controls go into the tag unless another is chosen. Its
    // size reaches the boxes only when a button is clicked, so they start at 140 and 60.
    Option.first()->setChecked(true);
    auto *frame = new QHBoxLayout(Frame1);
    frame->addLayout(values, 1);
    frame->addLayout(looks);

    Command3D3 = new QPushButton(QStringLiteral("Infoga"), this);
    Command3D1 = new QPushButton(QStringLiteral("Stäng"), this);
    // Without auto-default, pressing Enter in a box does not trigger insert or close through
    // QDialog's default-button rule.
    for (QPushButton *b : {Command3D3, Command3D1})
        b->setAutoDefault(false);

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(SoundBrowse::browserRow(Dir1, Command2, SSCommand1), 1);
    lay->addWidget(Label12);
    lay->addWidget(Frame1);
    lay->addLayout(SoundBrowse::closingRow(Command3D3, Command3D1));
    resize(680, 620);

    // A single click only shows the file's size in the title. Activating a file inserts it at
    // once, as "Infoga" does.
    connect(Dir1, &FolderBrowser::fileClicked, this, [this](const QString &) { File1_Click(); });
    connect(Dir1, &FolderBrowser::fileActivated, this, [this](const QString &) { Command3D3_Click(); });
    connect(Command2, &QToolButton::clicked, this, &EmbedBox::Command2_Click);
    connect(SSCommand1, &QToolButton::clicked, this, &EmbedBox::SSCommand1_Click);
    connect(Command3D3, &QPushButton::clicked, this, &EmbedBox::Command3D3_Click);
    connect(Command3D1, &QPushButton::clicked, this, &EmbedBox::Command3D1_Click);
}

void EmbedBox::Form_Load()
{
    // Centres on the main window's screen. On an area at x 0 that is 1920 wide, the 680-wide
    // window goes to x (1920 - 680) / 2 = 620. Without a main window or screen, the position stays
    // as it is.
    if (QScreen *screen = mainWindow() ? mainWindow()->screen() : nullptr) {
        const QRect area = screen->availableGeometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    fill(Combo4, SoundTags::yesNoItems(), QStringLiteral("nej"));
    fill(Combo6, SoundTags::yesNoItems(), QStringLiteral("nej"));
    fill(Combo5, SoundTags::volumeItems(), QStringLiteral("50"));
    fill(Combo3, SoundTags::loopItems(), QStringLiteral("nej"));
}

void EmbedBox::showDialog()
{
    EmbedBox *w = instance();
    w->show();
    w->raise();
    w->activateWindow();
}

void EmbedBox::Option_Click(int index)
{
    const SoundTags::PlayerLook &look = SoundTags::playerLooks().at(index);
    Text2->setText(look.width);
    Text3->setText(look.height);
}

void EmbedBox::File1_Click()
{
    // An empty caption leaves the previous title in place.
    const QString caption = SoundBrowse::sizeCaption(Dir1);
    if (!caption.isEmpty())
        setWindowTitle(caption);
}

void EmbedBox::SSCommand1_Click()
{
    SoundBrowse::listen(Dir1);
}

void EmbedBox::Command2_Click()
{
    jumpToFavoriteFolder(this, Dir1);
}

void EmbedBox::Command3D3_Click()
{
    const QString name = Dir1->selectedFile();
    if (name.isEmpty()) {
        msgBox(QStringLiteral("Fil saknas"), QStringLiteral("Välj en ljudfil från listan att infoga..."),
               MsgIcon::Exclamation);
        return;
    }
    // The busy cursor covers the copy and the write, and it is ended before the window closes.
    BusyCursor busy;
    SoundTags::Embed e;
    e.name = name;
    e.width = Text2->text();
    e.height = Text3->text();
    e.autostart = Combo4->currentText();
    e.loop = Combo3->currentText();
    e.volume = Combo5->currentText();
    e.hidden = Combo6->currentText();
    // If several buttons were checked, the last one would win; with none checked, controls keeps
    // its default.
    for (int i = 0; i < Option.size(); ++i)
        if (Option.at(i)->isChecked())
            e.controls = SoundTags::playerLooks().at(i).controls;
    // Checked before copying, so nothing is copied into the working folder when there is no
    // document to write into. The writer is fetched again after the copy.
    if (!DocWriter::forActive())
        return;
    // Copied first: the tag names the copy, or the file where it lies.
    e.name = CopyToWorkDir(Dir1->folder(), name);
    std::optional<DocWriter> w = DocWriter::forActive();
    if (!w)
        return;
    w->write(PieceRole::Tag, SoundTags::embedTag(e));
    busy.end();
    unload();
    // Lets pending events, such as the close, be handled before control returns.
    QCoreApplication::processEvents();
}

void EmbedBox::Command3D1_Click()
{
    unload();
    QCoreApplication::processEvents();
}
