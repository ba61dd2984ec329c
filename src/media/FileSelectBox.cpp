/*
 * Builds a dialog that does not block, in which the user marks several files in a folder browser
 * and writes picture tags or links for all of them into the active document. showFor loads the
 * caller's types into Combo1 and selects the first, and Combo1_Click then sets the browser's
 * pattern. Showing the window, or calling showFor while it is already visible, runs Form_Activate,
 * which shows the reduction frame for the picture type. On OK, each marked file is copied or named
 * where it lies, and pictures are measured at the slider's percentage.
 * PictureTags::multiInsertPieces then builds pieces from the files, and one DocWriter writes them.
 */
#include "media/FileSelectBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/base/AppState.h"
#include "core/base/Preferences.h"
#include "core/base/Helpers.h"
#include "core/info/CopyToWorkDir.h"
#include "core/pickers/FolderBrowser.h"
#include "core/pickers/Pickers.h"
#include "core/base/MainWindow.h"
#include "documents/DocWriter.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "documents/PickerStart.h"
#include "core/base/PictureSize.h"
#include "media/SoundBrowse.h"
#include "media/PictureTags.h"
#include "platform/BusyCursor.h"

FileSelectBox::FileSelectBox()
    : DefaultDialog(mainWindow())
{
    setWindowTitle(QStringLiteral("Infoga flera bilder automatiskt"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(false);

    Label1 = new QLabel(QStringLiteral("Typ:"), this);
    Combo1 = new QComboBox(this);
    Combo1->setEditable(true);
    Label1->setBuddy(Combo1);
    Dir1 = new FolderBrowser(FolderBrowser::Locations | FolderBrowser::Folders | FolderBrowser::Files, this);
    SoundBrowse::reportUnavailable(Dir1);
    Dir1->setLabels(QStringLiteral("Enhet:"), QStringLiteral("Katalog:"), QString());
    Dir1->setPattern(QStringLiteral("*.gif;*.jpg"));
    // Extended selection lets Shift and Ctrl clicks mark ranges and extra files, and markedFiles
    // reads the marks back.
    Dir1->fileList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Dir1->fileList->setToolTip(QStringLiteral("Markera flera filer med shift- eller controlknappen..."));
    Label4 = new QLabel(QStringLiteral("Antal filer: 0"), this);
    Command2 = new QToolButton(this);
    Command2->setIcon(style()->standardIcon(QStyle::SP_DirLinkIcon));
    Command2->setToolTip(QStringLiteral("Hoppa till favoritkatalog"));

    Check4 = new QCheckBox(QStringLiteral("Markera alla filer"), this);
    Check4->setToolTip(QStringLiteral("Markera alla filer i listboxen ovan..."));
    Check1 = new QCheckBox(QStringLiteral("Skapa som separata rader"), this);
    Check1->setToolTip(QStringLiteral("Lägger till koden <BR> efter varje bild..."));
    Check2 = new QCheckBox(QStringLiteral("Centrera i hemsidan"), this);
    Check2->setToolTip(QStringLiteral("Lägger till koden <CENTER>...</CENTER>"));
    Check3 = new QCheckBox(QStringLiteral("Kopiera till arbetskatalogen"), this);

    Frame1 = new QGroupBox(QStringLiteral("Förminska bild"), this);
    Slider1 = new QSlider(Qt::Horizontal, Frame1);
    // The size is given in percent, from 5 to 100, where 100 means full size.
    Slider1->setRange(5, 100);
    Slider1->setValue(100);
    Slider1->setSingleStep(1);
    Slider1->setPageStep(10);
    Slider1->setToolTip(QStringLiteral("Anger i vilken storlek bilderna skall visas i hemsidan..."));
    Label5 = new QLabel(QStringLiteral("Visa bilder i 100% storlek"), Frame1);
    auto *frame = new QVBoxLayout(Frame1);
    frame->addWidget(Slider1);
    frame->addWidget(Label5);

    Command3D3 = new QPushButton(QStringLiteral("OK"), this);
    Command3D3->setToolTip(QStringLiteral("Infoga i dokumentet..."));
    Command3D3->setAutoDefault(false);
    Command3D1 = new QPushButton(QStringLiteral("Avbryt"), this);
    Command3D1->setToolTip(QStringLiteral("Stäng fönstret..."));
    Command3D1->setAutoDefault(false);

    auto *type = new QHBoxLayout;
    type->addWidget(Label1);
    type->addWidget(Combo1, 1);
    auto *browse = new QGridLayout;
    browse->addWidget(Dir1, 0, 0, 2, 1);
    browse->addWidget(Command2, 0, 1, Qt::AlignTop);
    auto *right = new QVBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{Check4, Check1, Check2, Check3, Frame1})
        right->addWidget(w);
    right->addStretch(1);
    right->addWidget(Command3D3);
    right->addWidget(Command3D1);
    auto *middle = new QHBoxLayout;
    middle->addLayout(browse, 1);
    middle->addLayout(right);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(type);
    lay->addLayout(middle, 1);
    lay->addWidget(Label4);
    resize(720, 480);

    // Any change of the current type sets the pattern, and showFor relies on this signal to apply
    // the first type.
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this](int) { Combo1_Click(); });
    connect(Dir1, &FolderBrowser::folderChanged, this, [this](const QString &) { File1_PathChange(); });
    connect(Check4, &QCheckBox::clicked, this, &FileSelectBox::Check4_Click);
    // valueChanged fires for drags, keys and the wheel alike, so the label follows every value.
    connect(Slider1, &QSlider::valueChanged, this, [this](int) { Slider1_Scroll(); });
    connect(Command2, &QToolButton::clicked, this, &FileSelectBox::Command2_Click);
    connect(Command3D3, &QPushButton::clicked, this, &FileSelectBox::Command3D3_Click);
    connect(Command3D1, &QPushButton::clicked, this, &FileSelectBox::Command3D1_Click);
}

void FileSelectBox::showFor(const QString &caption, const QStringList &types)
{
    FileSelectBox *w = instance();
    w->setWindowTitle(caption);
    // Shown again by the other command, the window takes that command's
    // file types and what they write.
    {
        // The blocker keeps clear, addItems and the reset to -1 from running Combo1_Click. Ending
        // at -1 makes the following setCurrentIndex(0) a real change, so its signal sets the
        // pattern even when index 0 was current before. With no types, the index stays -1 and the
        // pattern is unchanged.
        const QSignalBlocker quiet(w->Combo1);
        w->Combo1->clear();
        w->Combo1->addItems(types);
        w->Combo1->setCurrentIndex(-1);
    }
    w->Combo1->setCurrentIndex(0);
    // Read before show, since after show it is always true.
    const bool shown = w->isVisible();
    w->show();
    // Already shown, it gets no show event to set its options by.
    if (shown)
        w->Form_Activate();
    w->raise();
    w->activateWindow();
}

void FileSelectBox::Form_Load()
{
    // Centres on the primary screen: on an area 1920 wide starting at 0, the 720-wide window goes
    // to x 600.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }
    // The tooltip shows the working folder as it was at load time.
    Check3->setToolTip(QStringLiteral("Aktuell arbetskatalog: ") + state().WorkDir);
    // The tags name each file without its folder, so the files are copied
    // beside the page whenever automatic copying is on, as every other
    // picture path does.
    Check3->setChecked(Prefs::AutoCopyYes.get());
    Dir1->setFolder(PickerStartFolder());
    // Sets the count label right after the start folder, whether or not the browser reported a
    // folder change for it.
    File1_PathChange();
}

void FileSelectBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Form_Activate();
}

void FileSelectBox::Form_Activate()
{
    // A type that is neither picture nor link leaves the frame as it was.
    const PictureTags::MultiType type = PictureTags::multiTypeOf(Combo1->currentText());
    if (type == PictureTags::MultiType::Picture)
        Frame1->show();
    else if (type == PictureTags::MultiType::Link)
        Frame1->hide();
}

void FileSelectBox::Combo1_Click()
{
    // Combo1's text is used as the pattern as it stands, and the count label then speaks of
    // pictures.
    Dir1->setPattern(Combo1->currentText());
    File1_PatternChange();
}

void FileSelectBox::File1_PathChange()
{
    // Counts every entry of the file list, whether marked or not.
    Label4->setText(QStringLiteral("Antal filer: ") + QString::number(Dir1->fileList->count()));
}

void FileSelectBox::File1_PatternChange()
{
    Label4->setText(QStringLiteral("Antal bilder: ") + QString::number(Dir1->fileList->count()));
}

void FileSelectBox::Check4_Click()
{
    // Check4 follows only its own clicks: marks changed by hand afterwards do not untick it.
    if (Check4->isChecked())
        Dir1->fileList->selectAll();
    else
        Dir1->fileList->clearSelection();
}

void FileSelectBox::Slider1_Scroll()
{
    Label5->setText(QStringLiteral("Visa bilder i ") + QString::number(Slider1->value()) + QStringLiteral("% storlek"));
}

void FileSelectBox::Command2_Click()
{
    // A favourite that is gone leaves the lists where they are.
    jumpToFavoriteFolder(this, Dir1);
}

QStringList FileSelectBox::markedFiles() const
{
    QStringList names;
    // Walks the whole list instead of the selection, so names come back in list order, not in the
    // order they were marked.
    for (int i = 0; i < Dir1->fileList->count(); ++i)
        if (Dir1->fileList->item(i)->isSelected())
            names << Dir1->fileList->item(i)->text();
    return names;
}

void FileSelectBox::markFiles(const QStringList &names)
{
    // Only adds marks: marks already set stay, and names not in the list are ignored.
    for (int i = 0; i < Dir1->fileList->count(); ++i)
        if (names.contains(Dir1->fileList->item(i)->text()))
            Dir1->fileList->item(i)->setSelected(true);
}

void FileSelectBox::Command3D3_Click()
{
    // Without a document the window stays with the user's marks.
    if (!DocWriter::forActive())
        return;
    BusyCursor busy;
    // Hidden while the files are copied and measured, then unloaded at the end.
    hide();
    const QString folder = Dir1->folder();
    const PictureTags::MultiType type = PictureTags::multiTypeOf(Combo1->currentText());
    const int percent = Slider1->value();
    QList<PictureTags::MultiFile> files;
    // Not copied, a file is named by the way to it where it lies, unless the
    // working folder holds it under its name.
    const WorkDirCopy copy = Check3->isChecked() ? WorkDirCopy::AsSet : WorkDirCopy::Never;
    for (const QString &name : markedFiles()) {
        // CopyToFolder gives the name the tag uses. sizeText stays empty unless the type is
        // picture; then it is measured on the file where it lies, at the slider's percentage, for
        // example 50 for half size.
        PictureTags::MultiFile f{CopyToFolder(state().WorkDir, folder, name, copy), QString()};
        if (type == PictureTags::MultiType::Picture)
            f.sizeText = GetPictureSizeAttr(joinPath(folder, name), percent);
        files.append(f);
    }
    const DocPieces pieces = PictureTags::multiInsertPieces(type, files, Check1->isChecked(), Check2->isChecked());
    // An empty result writes nothing, and the writer is fetched afresh. Either way, the window is
    // unloaded.
    if (!pieces.isEmpty())
        if (std::optional<DocWriter> w = DocWriter::forActive())
            w->write(pieces);
    unload();
    QCoreApplication::processEvents();
}

void FileSelectBox::Command3D1_Click()
{
    unload();
    // Lets the pending close be handled before control returns to the caller.
    QCoreApplication::processEvents();
}
