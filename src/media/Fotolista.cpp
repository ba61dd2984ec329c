/*
 * The non-blocking picture dialog. A folder browser picks a file, and clicking it previews the
 * picture centred in a fixed frame, with its size in the caption. The radio buttons and check
 * boxes decide what Command3D3_Click writes. That method copies the file to the working folder and
 * sends a reference to one of four places: the code wizard's cell, the BODY tag through
 * SearchColorLine, a table cell that is waiting, or the active document. m_forCodeWizard and the
 * two button-link fields carry state between the show calls, MakeButtPic_Click and the next
 * insert.
 */
#include "media/Fotolista.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QTreeWidget>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/base/AppState.h"
#include "core/base/ModalRequest.h"
#include "core/base/Helpers.h"
#include "core/info/CopyToWorkDir.h"
#include "core/pickers/FolderBrowser.h"
#include "core/pickers/Pickers.h"
#include "core/base/MainWindow.h"
#include "documents/DocWriter.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "media/PictureEditor.h"
#include "media/MediaHooks.h"
#include "core/base/PictureSize.h"
#include "media/SoundBrowse.h"
#include "media/PictureTags.h"
#include "platform/BusyCursor.h"
#include "platform/Controls.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"

namespace {

// The fixed size of Bildram. PreviewPic asks for pictures no larger than this less 4 pixels each
// way, which is 416 by 256.
constexpr QSize FrameSize(420, 260);

// Makes each option button the same way. The constructor then adds it to m_options, and that group
// is what makes the options exclusive.
QRadioButton *makeOption(const QString &text, const QString &tip, QWidget *parent)
{
    auto *b = new QRadioButton(text, parent);
    b->setToolTip(tip);
    return b;
}

// Returns true after warning the user when nothing is selected, so a handler can simply return. An
// empty name is the only case it refuses.
bool refuseWithoutFile(const QString &name)
{
    if (!name.isEmpty())
        return false;
    msgBox(QStringLiteral("Fil saknas"), QStringLiteral("Markera en fil först..."), MsgIcon::Exclamation);
    return true;
}

} // namespace

Fotolista::Fotolista()
    : DefaultDialog(mainWindow())
{
    setWindowTitle(QStringLiteral("Infoga bild"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(false);

    // Picture2 and PicAnim are children of Bildram that PreviewPic places by hand, not through a
    // layout. Both start hidden, so the empty frame shows until the first preview.
    Bildram = new QLabel(this);
    Bildram->setFixedSize(FrameSize);
    Bildram->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Picture2 = new QLabel(Bildram);
    Picture2->hide();
    PicAnim = new QLabel(Bildram);
    PicAnim->hide();

    auto *LoadImageFrame = new QGroupBox(this);
    Dir1 = new FolderBrowser(FolderBrowser::Locations | FolderBrowser::Folders | FolderBrowser::Files, LoadImageFrame);
    SoundBrowse::reportUnavailable(Dir1);
    Dir1->setLabels(QStringLiteral("Enheter:"), QStringLiteral("Kataloger:"), QStringLiteral("Bilder:"));
    Dir1->locationList->setToolTip(QStringLiteral("Klicka på en enhet för att byta den"));
    Dir1->folderTree->setToolTip(QStringLiteral("Klicka på den katalog för att öppna den"));
    Dir1->fileList->setToolTip(QStringLiteral("Klicka på en bildfil för se den"));
    Command2 = new QToolButton(LoadImageFrame);
    Command2->setIcon(style()->standardIcon(QStyle::SP_DirLinkIcon));
    Command2->setToolTip(QStringLiteral("Hoppa till favoritkatalog"));

    AlignRight = makeOption(QStringLiteral("Högerställd"), QStringLiteral("Visa bilden högerställd i hemsidan"), LoadImageFrame);
    AlignCenter = makeOption(QStringLiteral("Centrerad"), QStringLiteral("Visa bilden centrerad i hemsidan"), LoadImageFrame);
    AlignLeft = makeOption(QStringLiteral("Vänsterställd"), QStringLiteral("Visa bilden vänsterställd i hemsidan"), LoadImageFrame);
    Option3D1 = makeOption(QStringLiteral("Nollställ ovan val"), QStringLiteral("Raderar gjorda val"), LoadImageFrame);
    AsBack = makeOption(QStringLiteral("Använd bild som bakgrund i hemsida"),
                        QStringLiteral("Visar vald bild som bakgrundsbild i hemsida"), LoadImageFrame);
    MakeButtPic = makeOption(QStringLiteral("Skapa en extern hyperlänk-knapp av bild"),
                             QStringLiteral("Skapar en länk av vald bild"), LoadImageFrame);
    // One exclusive group for all six options. Checking AsBack or MakeButtPic therefore clears any
    // alignment, and Option3D1 stands for none of the others.
    m_options = new QButtonGroup(this);
    for (QRadioButton *b : {AlignRight, AlignCenter, AlignLeft, Option3D1, AsBack, MakeButtPic})
        m_options->addButton(b);
    ChangeSize = new QCheckBox(QStringLiteral("Lägg till värde med aktuell storlek på bild"), LoadImageFrame);
    ChangeSize->setToolTip(QStringLiteral("Lägger till \"HEIGHT=n% WIDTH=n%\""));
    // Starts checked, so a size attribute is written by default. AsBack_Click and
    // MakeButtPic_Click uncheck it.
    ChangeSize->setChecked(true);
    PictPath = new QCheckBox(QStringLiteral("Inkludera komplett sökväg till bild"), LoadImageFrame);
    PictPath->setToolTip(QStringLiteral("Lägger till katalognamnet före filnamnet"));

    Command3D2 = makeButton(QStringLiteral("&Stäng"), QStringLiteral("Stäng detta fönster"), LoadImageFrame);
    SSCommand1 = makeButton(QStringLiteral("Bildmapp"), QStringLiteral("Skapa bildmapp/Imagemap av markerad bild"), LoadImageFrame);
    Command3D1 = makeButton(QStringLiteral("Redigera"), QStringLiteral("Öppna annat program för redigering av bild"), LoadImageFrame);
    Command3D3 = makeButton(QStringLiteral("Infoga"), QStringLiteral("Infoga markerad bild där markören står i dokumentet"),
                            LoadImageFrame);

    auto *options = new QVBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{AlignRight, AlignCenter, AlignLeft, Option3D1, AsBack,
                                                        MakeButtPic, ChangeSize, PictPath})
        options->addWidget(w);
    options->addStretch(1);
    auto *buttons = new QVBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{Command3D3, Command3D1, SSCommand1, Command3D2})
        buttons->addWidget(w);
    buttons->addStretch(1);
    auto *browse = new QGridLayout;
    browse->addWidget(Dir1, 0, 0, 2, 1);
    browse->addWidget(Command2, 0, 1, Qt::AlignTop);
    auto *frame = new QHBoxLayout(LoadImageFrame);
    frame->addLayout(browse, 3);
    frame->addLayout(options, 2);
    frame->addLayout(buttons);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(Bildram, 0, Qt::AlignHCenter);
    lay->addWidget(LoadImageFrame, 1);
    resize(860, 640);

    // The clicked name is ignored; PreviewPic reads the selection again through selectedPath.
    connect(Dir1, &FolderBrowser::fileClicked, this, [this](const QString &) { PreviewPic(); });
    // Enter answers the row with the focus, also when Ctrl and a click took
    // its selection away: it becomes the chosen (and previewed) picture.
    connect(Dir1, &FolderBrowser::fileActivated, this, [this](const QString &name) {
        // selectFile is called only when the selection differs from the activated row. If it
        // fails, nothing is inserted.
        if (Dir1->selectedFile() != name && !Dir1->selectFile(name))
            return;
        Command3D3_Click();
    });
    connect(Command2, &QToolButton::clicked, this, &Fotolista::Command2_Click);
    connect(Command3D2, &QPushButton::clicked, this, &Fotolista::Command3D2_Click);
    connect(SSCommand1, &QPushButton::clicked, this, &Fotolista::SSCommand1_Click);
    connect(Command3D1, &QPushButton::clicked, this, &Fotolista::Command3D1_Click);
    connect(Command3D3, &QPushButton::clicked, this, &Fotolista::Command3D3_Click);
    connect(AsBack, &QRadioButton::clicked, this, &Fotolista::AsBack_Click);
    // toggled rather than clicked, so the link is asked for whenever the option turns on. Turning
    // it off asks nothing and keeps the last link.
    connect(MakeButtPic, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            MakeButtPic_Click();
    });
    connect(Option3D1, &QRadioButton::clicked, this, &Fotolista::Option3D1_Click);
}

// Reuses the default instance. processEvents lets the show and raise be handled before the caller
// goes on.
void Fotolista::showWithPattern(const QString &pattern)
{
    Fotolista *w = instance();
    w->setPattern(pattern);
    w->show();
    w->raise();
    w->activateWindow();
    QCoreApplication::processEvents();
}

// The options disabled here mean nothing to a cell that takes only a name. The pattern limits the
// list to GIF and JPEG files.
void Fotolista::showForCodeWizard()
{
    Fotolista *f = instance();
    for (QWidget *w : std::initializer_list<QWidget *>{f->AsBack, f->MakeButtPic, f->AlignLeft, f->AlignCenter,
                                                        f->AlignRight, f->Option3D1, f->ChangeSize, f->SSCommand1})
        w->setEnabled(false);
    f->setPattern(QStringLiteral("*.jpg;*.gif"));
    // Command3D3_Click reads m_forCodeWizard to send the reference to the wizard's cell, and
    // clears it there.
    execWithRequest(f, &Fotolista::m_forCodeWizard, true);
}

void Fotolista::setPattern(const QString &pattern)
{
    // An empty WorkDir leaves the browser in the folder it had.
    Dir1->setPattern(pattern);
    const QString workDir = state().WorkDir;
    if (!workDir.isEmpty())
        Dir1->setFolder(workDir);
    // The match ignores case, so "*.GIF" gets the GIF caption. Any other pattern, such as
    // "*.gif;*.jpg", keeps the caption as it was.
    const QString lower = pattern.toLower();
    if (lower == QLatin1String("*.gif"))
        setWindowTitle(QStringLiteral("Infoga GIF-bild"));
    else if (lower == QLatin1String("*.jpg"))
        setWindowTitle(QStringLiteral("Infoga JPG-bild"));
}

QString Fotolista::selectedPath() const
{
    const QString name = Dir1->selectedFile();
    return name.isEmpty() ? QString() : joinPath(Dir1->folder(), name);
}

// Loads the selected picture scaled to the frame, records its natural size, puts it in the caption
// and shows it centred. A file name containing ".gif" is played as a QMovie instead of a still
// pixmap.
void Fotolista::PreviewPic()
{
    const QString path = selectedPath();
    if (path.isEmpty())
        return;
    BusyCursor busy;
    // ".gif" anywhere in the lower-cased path counts, so "a.GIF.png" is also played as a movie.
    const bool animated = path.toLower().contains(QLatin1String(".gif"));
    // A photo larger than the frame is shown reduced to fit it.
    const LoadedPicture picture = loadPicture(path, FrameSize - QSize(4, 4));
    const QImage &image = picture.image;
    // The natural size is kept only when it is valid and non-empty. m_size is set before the
    // failure check, so a file that fails to load leaves previewSize empty.
    const std::optional<QSize> natural =
        picture.natural.isValid() && !picture.natural.isEmpty() ? std::optional<QSize>(picture.natural) : std::nullopt;
    m_size = natural;
    // The busy cursor ends before the message box. Returning here leaves the previous preview and
    // caption on screen.
    if (image.isNull()) {
        busy.end();
        msgBox(QStringLiteral("Bild kan ej visas"),
               picture.tooBig ? TooBigToShow : QStringLiteral("Okänt bildformat upptäckt vid inläsning av bilden!"),
               MsgIcon::Exclamation);
        return;
    }
    // The caption shows the natural size when known. A 1600 by 1200 photo shown reduced still
    // reads as 1600 by 1200; otherwise the loaded image's size is used.
    const QSize n = natural.value_or(image.size());
    setWindowTitle(QStringLiteral("Storlek i pixels: ") + pixelSizeText(n) + QStringLiteral(", ")
                   + QString::number(QFileInfo(path).size()) + QStringLiteral(" bytes"));
    Picture2->hide();
    PicAnim->hide();
    // The old movie is detached from PicAnim before it is deleted, so the label never holds a
    // deleted movie.
    if (m_movie) {
        PicAnim->setMovie(nullptr);
        delete m_movie;
        m_movie = nullptr;
    }
    QLabel *view = Picture2;
    if (animated) {
        m_movie = new QMovie(path, QByteArray(), this);
        // The movie is scaled to the loaded image's size, so a large GIF shrinks just as a still
        // picture would.
        m_movie->setScaledSize(image.size());
        PicAnim->setMovie(m_movie);
        m_movie->start();
        view = PicAnim;
    } else {
        Picture2->setPixmap(QPixmap::fromImage(image));
    }
    view->setFixedSize(image.size());
    // Centres the view in the frame. For example, a 200 by 100 image in the 420 by 260 frame moves
    // to (110, 80).
    view->move((Bildram->width() - image.width()) / 2, (Bildram->height() - image.height()) / 2);
    view->show();
}

// Inserts the selected file. The reference is either the full-path form or whatever CopyToWorkDir
// returned, and it goes to the first place that applies, in the order the code tests them.
void Fotolista::Command3D3_Click()
{
    const QString name = Dir1->selectedFile();
    if (refuseWithoutFile(name))
        return;
    // A picture for the document needs one; the window stays with the user's choice.
    const bool forDocument = !m_forCodeWizard && !mediaHooks().tableWaitsForCell();
    // With no active document the dialog returns here, and nothing is copied or written.
    if (forDocument && !DocWriter::forActive())
        return;
    const QString folder = Dir1->folder();
    // The file is copied even when PictPath asks for the full path instead of the copy's
    // reference.
    const QString written = CopyToWorkDir(folder, name);

    const QString ref = PictPath->isChecked() ? PictureTags::reference(folder, name, true) : written;
    if (m_forCodeWizard) {
        // Cleared before the cell is written, so a later non-modal use of the same instance writes
        // into documents again.
        m_forCodeWizard = false;
        mediaHooks().writeCodeWizardCell(ref);
        unload();
        return;
    }
    if (AsBack->isChecked()) {
        // SearchColorLine shows message boxes, and the dialog may be destroyed while one is open.
        // It is unloaded only if it still exists.
        QPointer<Fotolista> self(this);
        SearchColorLine(ref);
        if (self)
            unload();
        return;
    }

    const PictureTags::Kind kind = PictureTags::kindOf(ChangeSize->isChecked(), MakeButtPic->isChecked());
    PictureTags::Choice choice;
    choice.ref = ref;
    // Option3D1, AsBack or MakeButtPic being checked gives Align::None with centred false.
    // Centring is a separate flag, not an Align value.
    choice.align = AlignLeft->isChecked()    ? PictureTags::Align::Left
                   : AlignRight->isChecked() ? PictureTags::Align::Right
                                             : PictureTags::Align::None;
    choice.centred = AlignCenter->isChecked();
    // The size of the picture being inserted, measured now: never a size
    // another window left behind.
    choice.sizeText = sizeAttrText(pictureSize(joinPath(folder, name)));
    // These are the fields from the last link answer. They are passed on even when MakeButtPic is
    // not checked.
    choice.url = m_buttonUrl;
    choice.extras = m_buttonExtras;

    // A waiting table cell is tested before the document. The cell gets the tag built with the
    // extra true argument.
    if (mediaHooks().tableWaitsForCell()) {
        mediaHooks().writeTableCell(PictureTags::fotolistaTag(kind, choice, true));
    } else if (std::optional<DocWriter> w = DocWriter::forActive()) {
        RichEdit *ed = w->editor();
        // A selection stays where it is and the picture follows it.
        ed->setSelStart(ed->selStart() + ed->selLength());
        w->write(PieceRole::Picture, PictureTags::fotolistaTag(kind, choice));
        ed->setFocus();
    }
    // Reached whether or not a document took the tag.
    unload();
}

// Asks whether the background should be fixed, then adds the background attribute before each
// position planBackground finds in the editor's text. When there is none, it writes a new BODY tag
// at the caret.
void Fotolista::SearchColorLine(const QString &name)
{
    std::optional<DocWriter> w = DocWriter::forActive();
    if (!w)
        return;
    const bool fixed = msgBox(QStringLiteral("Fixera bakgrundsbild (endast Internet Explorer)"),
                              QStringLiteral("Vill du att bakgrundsbilden skall vara fixerad?"), MsgIcon::Question,
                              MsgButtons::YesNo, Answer::No)
                       == Answer::Yes;
    // The document is checked again after the question, because the box leaves time for it to
    // close. The same reason applies after the warning below.
    if (!w->document())
        return;
    RichEdit *ed = w->editor();
    const PictureTags::BackgroundPlan plan = PictureTags::planBackground(ed->text());
    // withBackground counts existing background pictures. The new one is added anyway, after the
    // warning.
    if (plan.withBackground > 0) {
        msgBox(QStringLiteral("Gammal bakgrundsbild upptäckt"),
               QStringLiteral("Det finns redan en bakgrundsbild i BODY-taggen! Orbelune lägger till den nya sist i "
                              "samma tagg, men du måste radera den gamla bakgrundsbilden själv för att den nya skall "
                              "fungera!"),
               MsgIcon::Exclamation);
        if (!w->document())
            return;
    }
    const QString attr = PictureTags::backgroundAttr(name, fixed);
    if (plan.positions.isEmpty()) {
        w->write(PieceRole::Tag, PictureTags::newBodyTag(name, fixed));
        return;
    }
    DocWriter::Step step(*w);
    // From the last to the first, so each position still holds.
    for (qsizetype i = plan.positions.size() - 1; i >= 0; --i) {
        // With positions 12 and 80 and a 30-character attribute, writing at 80 first keeps 12
        // correct. Writing at 12 first would push the second place to 110.
        ed->setSelStart(plan.positions.at(i));
        w->write(PieceRole::Tag, attr);
    }
}

// Opens the selected file in the picture editor. The preview is not reloaded afterwards, which is
// why the user is told to click the file again.
void Fotolista::Command3D1_Click()
{
    const QString name = Dir1->selectedFile();
    if (refuseWithoutFile(name))
        return;
    QPointer<Fotolista> self(this);
    // The reminder is shown only when the run waited for the editor and this dialog still exists.
    if (RunPictureEditor(joinPath(Dir1->folder(), name)) == EditorRun::Waited && self)
        msgBox(QStringLiteral("Viktigt"),
               QStringLiteral("Om du har redigerat bilden ") + name
                   + QStringLiteral(" måste du klicka på den igen för att uppdatera den i fönstret..."),
               MsgIcon::Information);
}

void Fotolista::Command3D2_Click()
{
    // processEvents lets the close be handled before the click handler returns.
    unload();
    QCoreApplication::processEvents();
}

void Fotolista::SSCommand1_Click()
{
    const QString name = Dir1->selectedFile();
    if (refuseWithoutFile(name))
        return;
    // The map editor gets the full path of the selected file.
    mediaHooks().showMapEditor(joinPath(Dir1->folder(), name), true);
    QCoreApplication::processEvents();
}

void Fotolista::Command2_Click()
{
    jumpToFavoriteFolder(this, Dir1);
}

void Fotolista::AsBack_Click()
{
    // A background picture gets no size attribute by default; the user may check the box again.
    ChangeSize->setChecked(false);
}

void Fotolista::MakeButtPic_Click()
{
    ChangeSize->setChecked(false);
    // DialogAnswer is reset to 0 before the link dialog is shown.
    state().DialogAnswer = 0;
    QPointer<Fotolista> self(this);
    const std::optional<PictureButtonLink> link = mediaHooks().askPictureButtonAddress(this);
    // The dialog may be gone once the link dialog returns; in that case nothing is stored.
    if (!self)
        return;
    // A cancelled link dialog empties both fields, so the next insert carries no URL or extras.
    m_buttonUrl = link ? link->address : QString();
    m_buttonExtras = link ? link->extras : QString();
}

void Fotolista::Option3D1_Click()
{
    // The group lets one option stand; the three alignments go with this one on.
    for (QRadioButton *b : {AlignCenter, AlignLeft, AlignRight})
        b->setChecked(false);
}
