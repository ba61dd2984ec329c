/*
 * A modal picture picker that reports its result through the shared AppState fields ChosenPath and
 * ChosenFile. Form_Load empties ChosenPath and opens at PickerStartFolder. Clicking a file
 * previews it and shows its size, and OK or Enter stores the folder and name and accepts. Every
 * other way out clears both fields: showModal ending without Accepted, OK with nothing selected,
 * or a close event on the default instance.
 */
#include "media/GetPicture.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/base/AppState.h"
#include "core/base/Helpers.h"
#include "core/pickers/FolderBrowser.h"
#include "core/pickers/Pickers.h"
#include "core/base/MainWindow.h"
#include "core/base/PictureSize.h"
#include "documents/PickerStart.h"
#include "media/SoundBrowse.h"
#include "platform/BusyCursor.h"
#include "platform/Services.h"

namespace {

// Previews are loaded at no more than this size, which is also Picture1's fixed size.
constexpr QSize PreviewSize(421, 285);

} // namespace

bool GetPicture::showModal()
{
    // Any result other than Accepted clears both fields, whatever closed the dialog.
    if (Services::modal().exec(instance()) == QDialog::Accepted)
        return true;
    // However it went away without OK, nothing was chosen.
    state().ChosenPath.clear();
    state().ChosenFile.clear();
    return false;
}

GetPicture::GetPicture()
    : DefaultDialog(mainWindow())
{
    setWindowTitle(QStringLiteral("Välj bild"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    Dir1 = new FolderBrowser(FolderBrowser::Locations | FolderBrowser::Folders | FolderBrowser::Files, this);
    SoundBrowse::reportUnavailable(Dir1);
    // The three lists get empty labels.
    Dir1->setLabels(QString(), QString(), QString());
    Dir1->setPattern(QStringLiteral("*.gif;*.jpg"));
    Command2 = new QToolButton(this);
    Command2->setIcon(style()->standardIcon(QStyle::SP_DirLinkIcon));
    Command2->setToolTip(QStringLiteral("Hoppa till favoritkatalog"));

    Picture1 = new QLabel(this);
    Picture1->setFixedSize(PreviewSize);
    Picture1->setAlignment(Qt::AlignCenter);
    Picture1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Label1 = new QLabel(QStringLiteral("Storlek:"), this);
    Size = new QLabel(this);
    Size->setMinimumWidth(125);
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    // OK is not made default when it takes focus. Enter on a file reaches it through fileActivated
    // instead.
    Command1->setAutoDefault(false);

    auto *left = new QGridLayout;
    left->addWidget(Dir1, 0, 0, 2, 1);
    left->addWidget(Command2, 0, 1, Qt::AlignTop);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Label1);
    bottom->addWidget(Size, 1);
    bottom->addWidget(Command1);
    auto *top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addWidget(Picture1, 0, Qt::AlignTop);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top, 1);
    lay->addLayout(bottom);
    // Room for folder and file names beside the preview.
    Dir1->setMinimumWidth(500);
    resize(980, 400);

    connect(Dir1, &FolderBrowser::fileClicked, this, &GetPicture::File1_Click);
    // Enter or activation on a file acts as OK. The name is ignored, and Command1_Click reads the
    // selection.
    connect(Dir1, &FolderBrowser::fileActivated, this, [this](const QString &) { Command1_Click(); });
    connect(Command2, &QToolButton::clicked, this, &GetPicture::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &GetPicture::Command1_Click);
}

void GetPicture::Form_Load()
{
    state().ChosenPath.clear();
    Dir1->setFolder(PickerStartFolder());
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Centres on the primary screen's free area. A 980 by 400 window on a 1920 by 1040 area at
        // (0, 0) goes to (470, 320). Without a screen the position is left as it is.
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }
}

bool GetPicture::pointAt(const QString &folder)
{
    return Dir1->setFolder(folder);
}

// Previews the clicked file at PreviewSize and shows its size. On failure the old pixmap stays,
// but Size and m_clicked still switch to the new file.
void GetPicture::File1_Click(const QString &name)
{
    BusyCursor busy;
    const QString path = joinPath(Dir1->folder(), name);
    // Large photos are read at the preview's size: far less to decode.
    const LoadedPicture picture = loadPicture(path, PreviewSize);
    const QImage &image = picture.image;
    if (image.isNull()) {
        busy.end();
        msgBox(QStringLiteral("Bild kan ej visas"),
               picture.tooBig ? TooBigToShow : QStringLiteral("Okänt bildformat upptäckt vid inläsning av bilden!"),
               MsgIcon::Exclamation);
    } else {
        Picture1->setPixmap(QPixmap::fromImage(image));
    }
    Size->setText(kbText(QFileInfo(path).size()));
    m_clicked = path;
}

void GetPicture::Command2_Click()
{
    jumpToFavoriteFolder(this, Dir1);
}

void GetPicture::Command1_Click()
{
    AppState &st = state();
    const QString file = Dir1->selectedFile();
    if (file.isEmpty()) {
        // OK without a picture chooses nothing: the caller keeps what it had.
        st.ChosenPath.clear();
        st.ChosenFile.clear();
        setResult(QDialog::Rejected);
    } else {
        const QString folder = Dir1->folder();
        // The folder always ends in one "/": "C:/Bilder" becomes "C:/Bilder/", while "C:/" stays
        // as it is.
        st.ChosenPath = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
        st.ChosenFile = file;
        // The result is set before unload, so showModal's exec sees Accepted only for a chosen
        // file.
        setResult(QDialog::Accepted);
    }
    unload();
}

void GetPicture::closeEvent(QCloseEvent *event)
{
    // Only the default instance clears the shared fields; any other instance closes without
    // touching them.
    if (isDefaultInstance(this)) {
        // Closed without OK: nothing was chosen.
        state().ChosenPath.clear();
        state().ChosenFile.clear();
    }
    DefaultDialog::closeEvent(event);
}
