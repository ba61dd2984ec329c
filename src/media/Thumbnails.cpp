/*
 * Builds and drives the photo album dialog: a grid of twelve framed slots, each a picture label
 * inside a frame with a name label below, beside an information panel and command buttons.
 * LoadNewPictures is the central step. It sets the page buttons, empties every slot, records which
 * path each slot waits for, and asks the ThumbnailLoader for those paths plus the next page.
 * showThumbnail then fills the slots as thumbnails arrive. The folder and the pattern feed
 * readFiles, whose sorted list m_files is paged by m_pageStart in steps of twelve. A press on a
 * slot stores the selection in m_selectedName and m_selectedFolder, which the insert and edit
 * buttons read.
 */
#include "media/Thumbnails.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/base/AppState.h"
#include "core/base/Helpers.h"
#include "core/help/Help.h"
#include "core/info/CopyToWorkDir.h"
#include "core/pickers/FolderBrowser.h"
#include "core/pickers/Pickers.h"
#include "core/base/MainWindow.h"
#include "documents/DocWriter.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "media/GranskaBild.h"
#include "media/PictureEditor.h"
#include "core/base/PictureSize.h"
#include "media/PictureTags.h"
#include "media/ThumbnailLoader.h"
#include "platform/BusyCursor.h"
#include "platform/Controls.h"
#include "platform/Prompts.h"
#include "platform/RichEdit.h"

namespace {

// Dynamic property that tags each frame and picture label with its slot index, so that one event
// filter can tell which slot was pressed.
const char SlotProperty[] = "albumSlot";

// Read-only value field of the information panel: sunken, with white background and black text
// whatever the palette. It is tall enough for the given number of text lines plus 6 pixels, and
// wraps words only when more than one line is asked for.
QLabel *valueLabel(QWidget *parent, int lines = 1)
{
    auto *l = new QLabel(parent);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(p);
    l->setWordWrap(lines > 1);
    l->setMinimumHeight(l->fontMetrics().height() * lines + 6);
    l->setMinimumWidth(150);
    return l;
}

} // namespace

Thumbnails::Thumbnails()
    : DefaultDialog(mainWindow())
{
    setWindowTitle(QStringLiteral("Fotoalbum"));
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::MSWindowsFixedSizeDialogHint);
    setModal(false);
    // Created with the dialog as parent, so it is destroyed with it; every thumbnail it reports
    // goes to showThumbnail.
    m_loader = new ThumbnailLoader(FrameSide, this);
    connect(m_loader, &ThumbnailLoader::ready, this, &Thumbnails::showThumbnail);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(2);
    QFont nameFont(QStringLiteral("serif"));
    nameFont.setPointSizeF(7);
    // Two lines of the name, with room for what stands above the capitals
    // ("Ö", "Å") and hangs below the line: in whatever font "serif" turns
    // out to be, those may reach past the font's ascent and descent.
    const QFontMetrics nameMetrics(nameFont);
    // Extra height that the accented capitals reach above the ascent. For example, a bounding top
    // of -11 with an ascent of 9 gives 2; capitals that fit give 0.
    const int rise = qMax(0, -nameMetrics.boundingRect(QStringLiteral("ÅÄÖÉ")).top() - nameMetrics.ascent());
    const int drop =
        qMax(0, nameMetrics.boundingRect(QStringLiteral("gjpqyÅÄÖ")).bottom() + 1 - nameMetrics.descent());
    // Two lines of text plus both measured margins, never less than 29 pixels.
    const int nameHeight = qMax(29, rise + nameMetrics.ascent() + nameMetrics.lineSpacing()
                                        + nameMetrics.descent() + drop);
    for (int i = 0; i < SlotCount; ++i) {
        // Each slot is a fixed square frame with its picture label as a child, which showThumbnail
        // centres. Both carry the slot index and send their presses to eventFilter, and the
        // picture label stays hidden until a thumbnail arrives.
        Picture1[size_t(i)] = new QFrame(this);
        QFrame *f = Picture1[size_t(i)];
        f->setFixedSize(FrameSide, FrameSide);
        f->setFrameStyle(QFrame::Box | QFrame::Plain);
        f->setProperty(SlotProperty, i);
        f->installEventFilter(this);
        f->setToolTip(QStringLiteral("Normal storlek, ej animerad..."));
        picture2[size_t(i)] = new QLabel(f);
        QLabel *p = picture2[size_t(i)];
        p->setProperty(SlotProperty, i);
        p->installEventFilter(this);
        p->hide();
        Bildnamn[size_t(i)] = new QLabel(this);
        QLabel *n = Bildnamn[size_t(i)];
        n->setFont(nameFont);
        n->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        n->setWordWrap(true);
        // The name label's margins take the measured rise and drop, so that marks above and below
        // the line are not clipped.
        n->setContentsMargins(0, rise, 0, drop);
        n->setFixedSize(FrameSide, nameHeight);
        n->setAutoFillBackground(true);
        // Slots run four to a row, each frame above its name: slot 5 goes to column 1, with its
        // frame on grid row 2 and its name on row 3.
        grid->addWidget(f, (i / 4) * 2, i % 4);
        grid->addWidget(n, (i / 4) * 2 + 1, i % 4);
    }

    Label3 = new QLabel(QStringLiteral("Information:"), this);
    Picname = valueLabel(this, 2);
    SizeKb = valueLabel(this);
    SizePixels = valueLabel(this);
    LastEdited = valueLabel(this);
    Zoom = valueLabel(this);
    Command1 = makeButton(QStringLiteral("Gif"), QStringLiteral("Visa endast Gif-bilder"), this);
    Command2 = makeButton(QStringLiteral("Jpg"), QStringLiteral("Visa endast Jpg-bilder"), this);
    Command3 = makeButton(QStringLiteral("Gif och Jpg"), QStringLiteral("Visa både Gif och Jpg-bilder"), this);
    Command9 = makeButton(QStringLiteral("Redigera bild"), QStringLiteral("Öppna bild för redigering i annat program"), this);
    Command7 = makeButton(QStringLiteral("Byt katalog"), QStringLiteral("Visa bilder i annan katalog på hårddisken"), this);
    Command10 = makeIconButton(QStyle::SP_DirLinkIcon, QStringLiteral("Hoppa till favoritkatalog"), this);
    Command21 = makeIconButton(QStyle::SP_MessageBoxQuestion, QStringLiteral("Funktionstips om fotoalbumet..."), this);
    // The paging buttons show the numbers of the page's first and last picture; LoadNewPictures
    // resets these texts.
    Command4 = makeButton(QStringLiteral("0"), QStringLiteral("Bläddra en bildserie bakåt"), this);
    Command4->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    Command5 = makeButton(QStringLiteral("12"), QStringLiteral("Bläddra en bildserie framåt"), this);
    Command5->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    Command8 = makeButton(QStringLiteral("Infoga"), QStringLiteral("Infoga markerad bild i dokument där markören står"), this);
    Command6 = makeButton(QStringLiteral("Stäng"), QStringLiteral("Stäng detta fönster"), this);

    auto *panel = new QVBoxLayout;
    panel->setSpacing(2);
    panel->addWidget(Label3);
    panel->addWidget(Picname);
    const QList<QPair<QString, QLabel *>> rows = {{QStringLiteral("Storlek i bytes:"), SizeKb},
                                                  {QStringLiteral("Storlek i pixels:"), SizePixels},
                                                  {QStringLiteral("Senast ändrad:"), LastEdited},
                                                  {QStringLiteral("Visas i ordinarie storlek:"), Zoom}};
    for (const auto &[caption, value] : rows) {
        panel->addSpacing(4);
        panel->addWidget(new QLabel(caption, this));
        panel->addWidget(value);
    }
    panel->addSpacing(6);
    auto *types = new QHBoxLayout;
    types->addWidget(Command1);
    types->addWidget(Command2);
    panel->addLayout(types);
    panel->addWidget(Command3);
    panel->addWidget(Command9);
    auto *folder = new QHBoxLayout;
    folder->addWidget(Command7, 1);
    folder->addWidget(Command10);
    folder->addWidget(Command21);
    panel->addLayout(folder);
    auto *pages = new QHBoxLayout;
    pages->addWidget(Command4);
    pages->addWidget(Command5);
    panel->addLayout(pages);
    panel->addStretch(1);
    panel->addWidget(Command8);
    panel->addWidget(Command6);

    auto *lay = new QHBoxLayout(this);
    lay->addLayout(grid);
    lay->addSpacing(8);
    lay->addLayout(panel);
    // The dialog takes the size of its contents and cannot be resized.
    lay->setSizeConstraint(QLayout::SetFixedSize);

    connect(Command1, &QPushButton::clicked, this, &Thumbnails::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Thumbnails::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Thumbnails::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Thumbnails::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Thumbnails::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Thumbnails::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &Thumbnails::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, &Thumbnails::Command8_Click);
    connect(Command9, &QPushButton::clicked, this, &Thumbnails::Command9_Click);
    connect(Command10, &QToolButton::clicked, this, &Thumbnails::Command10_Click);
    connect(Command21, &QToolButton::clicked, this, &Thumbnails::Command21_Click);
    ResetColors();
    ResetBildInfo();
}

void Thumbnails::showAlbum(const QString &folder)
{
    // An album that is already open is only brought to the front; none of the folder setup below
    // runs.
    if (Thumbnails *open = existing()) {
        open->show();
        open->raise();
        open->activateWindow();
        return;
    }
    Thumbnails *w = instance();
    w->show();
    // The window is centred on the free area of the primary screen after show(). For example, an
    // area 1920 wide and a window 800 wide give a left edge 560 pixels in.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        w->move(area.left() + (area.width() - w->width()) / 2, area.top() + (area.height() - w->height()) / 2);
    }
    // The album starts at the first page, and the folder's files are read before the page is
    // loaded.
    w->m_pageStart = 0;
    w->setAlbumFolder(folder);
    w->LoadNewPictures();
}

void Thumbnails::setAlbumFolder(const QString &folder)
{
    // An empty folder means the working directory. The slash added at the end lets every path be
    // built as m_folder plus a file name.
    const QString f = folder.isEmpty() ? QDir::currentPath() : FolderBrowser::cleanFolder(folder);
    m_folder = f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/');
    readFiles();
}

void Thumbnails::readFiles()
{
    QStringList filters;
    // The pattern is a semicolon-separated list, so "*.gif;*.jpg" gives two name filters; empty
    // parts are skipped.
    for (const QString &p : m_pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        filters << p.trimmed();
    // Only plain files are listed, sorted by name without regard to case and in the locale's
    // order. This order decides which pictures share a page.
    m_files = QDir(m_folder).entryList(filters, QDir::Files, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
}

void Thumbnails::LoadNewPictures()
{
    BusyCursor busy;
    QString shownFolder = m_folder;
    // The trailing slash is dropped only for the title, and a lone "/" is kept as it is.
    if (shownFolder.size() > 1 && shownFolder.endsWith(QLatin1Char('/')))
        shownFolder.chop(1);
    setWindowTitle(QStringLiteral("Fotoalbum: ") + QString::number(m_files.size()) + QStringLiteral(" bilder, ")
                   + shownFolder);
    // The buttons show picture numbers: at page start 12 they read 13 and 24. Back is enabled past
    // the first page. Forward is enabled only when a picture lies beyond this page, so 24 files at
    // start 12 leave it disabled.
    Command4->setText(QString::number(m_pageStart + 1));
    Command5->setText(QString::number(m_pageStart + 12));
    Command4->setEnabled(m_pageStart != 0);
    Command5->setEnabled(m_pageStart + 12 < m_files.size());
    ResetColors();
    ResetBildInfo();

    QStringList wanted;
    m_pending = 0;
    for (int i = 0; i < SlotCount; ++i) {
        // Each slot is emptied first. A slot past the end of the list then stays blank, and a late
        // thumbnail from the previous page finds no matching path.
        picture2[size_t(i)]->clear();
        picture2[size_t(i)]->hide();
        Bildnamn[size_t(i)]->clear();
        m_tags[size_t(i)].clear();
        m_slotPaths[size_t(i)].clear();
        // With the tag and the name cleared, this resets the slot's tip to the plain one.
        setTips(i);
        const int entry = m_pageStart + i;
        if (entry < m_files.size()) {
            m_slotPaths[size_t(i)] = m_folder + m_files.at(entry);
            wanted << m_slotPaths[size_t(i)];
            ++m_pending;
        }
    }
    // The next page is made ahead, so paging forward finds it ready.
    QStringList ahead;
    // At most twelve entries after this page, cut off at the end of the list; they go to the cache
    // only and are never shown.
    for (int entry = m_pageStart + SlotCount; entry < qMin(m_files.size(), m_pageStart + 2 * SlotCount); ++entry)
        ahead << m_folder + m_files.at(entry);
    // This call must come after the loop. Cached thumbnails reach showThumbnail before request
    // returns, and they need the slot paths and the pending count already set.
    m_loader->request(wanted, ahead);
}

void Thumbnails::showThumbnail(const Thumbnail &t)
{
    for (int i = 0; i < SlotCount; ++i) {
        // Only a slot that waits for this path and has no tag yet takes the thumbnail. A second
        // delivery of the same path therefore neither counts twice nor redraws the slot.
        if (m_slotPaths[size_t(i)] != t.path || !m_tags[size_t(i)].isEmpty())
            continue;
        // The slot is counted even when its picture fails, because it no longer waits for
        // anything.
        --m_pending;
        // A picture that cannot be read leaves its slot empty.
        if (t.image.isNull()) {
            // Clearing the path keeps any later delivery of this path away from the slot. Its name
            // stays empty, so presses on it are ignored.
            m_slotPaths[size_t(i)].clear();
            continue;
        }
        QLabel *p = picture2[size_t(i)];
        p->setPixmap(QPixmap::fromImage(t.image));
        p->setFixedSize(t.image.size());
        // The image is centred in the frame: an image 105 by 70 is placed at 0, 17.
        p->move((FrameSide - t.image.width()) / 2, (FrameSide - t.image.height()) / 2);
        p->show();
        // The tag records whether the thumbnail shows the picture at its own size. The panel
        // displays it and setTips reads it, and a non-empty tag also marks the slot as filled.
        m_tags[size_t(i)] = t.ownSize ? QStringLiteral("Ja") : QStringLiteral("Nej");
        Bildnamn[size_t(i)]->setText(QFileInfo(t.path).fileName());
        setTips(i);
    }
}

void Thumbnails::setTips(int index)
{
    // GIF is judged from the shown name, so an empty slot gets the tip for a non-GIF picture.
    const bool gif = Bildnamn[size_t(index)]->text().toLower().contains(QLatin1String(".gif"));
    QString tip;
    // "Nej" means the thumbnail was reduced, so the tip offers the original size. In both cases a
    // GIF's tip also mentions animation.
    if (m_tags[size_t(index)] == QLatin1String("Nej"))
        tip = gif ? QStringLiteral("Klicka med höger musknapp för att se bild i originalstorlek, samt e.v animerad...")
                  : QStringLiteral("Klicka med höger musknapp för att se bild i originalstorlek...");
    else
        tip = gif ? QStringLiteral("Klicka med höger musknapp för att se bild e.v animerad...")
                  : QStringLiteral("Normal storlek, ej animerad...");
    Picture1[size_t(index)]->setToolTip(tip);
    picture2[size_t(index)]->setToolTip(tip);
}

void Thumbnails::ResetColors()
{
    for (QLabel *n : Bildnamn) {
        QPalette p = n->palette();
        // Every name goes back to the button colours, which undoes any selection highlight.
        p.setColor(QPalette::Window, palette().color(QPalette::Button));
        p.setColor(QPalette::WindowText, palette().color(QPalette::ButtonText));
        n->setPalette(p);
    }
}

void Thumbnails::ResetBildInfo()
{
    // An empty m_selectedFolder is what the insert and edit buttons take as "nothing selected".
    m_selectedName.clear();
    m_selectedFolder.clear();
    Label3->setText(QStringLiteral("Information"));
    for (QLabel *l : {Picname, SizeKb, SizePixels, LastEdited, Zoom})
        l->clear();
}

void Thumbnails::ChkBildInfo(int index)
{
    const QString name = Bildnamn[size_t(index)]->text();
    // A slot that is not loaded yet, or could not be read, has no name and clears the panel
    // instead.
    if (name.isEmpty()) {
        ResetBildInfo();
        return;
    }
    BusyCursor busy;
    m_selectedName = name;
    // The folder is stored together with the name, so insert and edit use the folder the picture
    // was listed in.
    m_selectedFolder = m_folder;
    const QString path = m_folder + name;
    // The number counts across pages: page start 12 and slot 3 give picture 16.
    Label3->setText(QStringLiteral("Information om bild ") + QString::number(m_pageStart + index + 1));
    Picname->setText(name);
    const QFileInfo fi(path);
    SizeKb->setText(byteCountText(fi.size()));
    // The pixel size is read from the file itself. When it cannot be read, the field is cleared
    // rather than left showing the previous picture's size.
    if (const std::optional<QSize> s = pictureSize(path))
        SizePixels->setText(pixelSizeText(*s));
    else
        SizePixels->clear();
    // The date is shown only for a file that exists, in the locale's short format.
    LastEdited->setText(fi.exists() ? QLocale().toString(fi.lastModified(), QLocale::ShortFormat) : QString());
    Zoom->setText(m_tags[size_t(index)]);
}

int Thumbnails::slotOf(QObject *object) const
{
    const QVariant v = object->property(SlotProperty);
    // Returns -1 for any object without the slot property, so the filter passes that object's
    // events on.
    return v.isValid() ? v.toInt() : -1;
}

bool Thumbnails::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const int index = slotOf(watched);
        if (index >= 0) {
            // Presses on a slot are consumed here whatever the button, so neither the frame nor
            // the label sees them.
            slotPressed(index, static_cast<QMouseEvent *>(event)->button());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Thumbnails::slotPressed(int index, Qt::MouseButton button)
{
    // Out-of-range indices are ignored, and so is a slot that has no name yet.
    if (index < 0 || index >= SlotCount)
        return;
    const QString name = Bildnamn[size_t(index)]->text();
    if (name.isEmpty())
        return;
    // Any button other than the right one selects. The panel is filled, and this name is
    // highlighted after all names are reset, so only one name stays highlighted.
    if (button != Qt::RightButton) {
        ResetColors();
        ChkBildInfo(index);
        QPalette p = Bildnamn[size_t(index)]->palette();
        p.setColor(QPalette::Window, palette().color(QPalette::Highlight));
        p.setColor(QPalette::WindowText, palette().color(QPalette::HighlightedText));
        Bildnamn[size_t(index)]->setPalette(p);
        return;
    }
    BusyCursor busy;
    // The viewer is given the full path and the bare file name.
    GranskaBild::showPicture(m_folder + name, name);
}

void Thumbnails::filter(const QString &pattern)
{
    // A new pattern changes the file list, so paging restarts at the first page.
    m_pattern = pattern;
    readFiles();
    m_pageStart = 0;
    LoadNewPictures();
}

void Thumbnails::Command1_Click()
{
    filter(QStringLiteral("*.gif"));
}

void Thumbnails::Command2_Click()
{
    filter(QStringLiteral("*.jpg"));
}

void Thumbnails::Command3_Click()
{
    filter(QStringLiteral("*.gif;*.jpg"));
}

void Thumbnails::Command4_Click()
{
    // Page starts are always multiples of 12, so this test holds only from 12 upwards. At 12 the
    // page goes back to 0; at 0 it stays put and is simply reloaded.
    if (m_pageStart - 11 >= 0)
        m_pageStart -= 12;
    LoadNewPictures();
}

void Thumbnails::Command5_Click()
{
    // Never to a page past the last picture.
    if (m_pageStart + 12 < m_files.size())
        m_pageStart += 12;
    // The page is reloaded even when it did not move.
    LoadNewPictures();
}

void Thumbnails::Command6_Click()
{
    // The picture viewer closes together with the album, and focus returns to the active
    // document's text if there is one.
    GranskaBild::unload();
    unload();
    if (Form1 *doc = ActiveDocument())
        doc->Text1->setFocus();
}

void Thumbnails::Command7_Click()
{
    AppState &st = state();
    // Cleared first, so that a stale choice from an earlier use of the chooser is not taken for a
    // new one.
    st.ChosenPath.clear();
    st.ChosenFile.clear();
    // The modal chooser and the event processing after it may destroy this dialog. If that
    // happens, self becomes null and the handler stops.
    QPointer<Thumbnails> self(this);
    WorkdirBox *box = WorkdirBox::instance();
    box->Label1->setText(QStringLiteral("Tillgängliga bilder:"));
    // The chooser lists the album's picture types and opens on the current album folder when there
    // is one.
    box->Dir1->setPattern(QStringLiteral("*.gif;*.jpg"));
    if (!m_folder.isEmpty())
        box->Dir1->setFolder(m_folder);
    WorkdirBox::showModal();
    QCoreApplication::processEvents();
    if (!self || st.ChosenPath.isEmpty())
        return;
    // The chooser gives the folder, followed by a file when one was selected.
    setAlbumFolder(folderPart(st.ChosenPath));
    // Resets the pattern to both types and the page to the first, re-reading the new folder's
    // files with that pattern.
    filter(QStringLiteral("*.gif;*.jpg"));
}

void Thumbnails::Command10_Click()
{
    QPointer<Thumbnails> self(this);
    // choose() may outlast this dialog. A closed album, or a choice that is empty or not a folder,
    // leaves the album as it was.
    const QString chosen = FavoritDirs::choose();
    if (!self)
        return;
    if (chosen.isEmpty() || !QFileInfo(chosen).isDir())
        return;
    setAlbumFolder(chosen);
    filter(QStringLiteral("*.gif;*.jpg"));
}

void Thumbnails::Command21_Click()
{
    ShowHelpPopup(213);
}

void Thumbnails::Command8_Click()
{
    if (m_selectedFolder.isEmpty()) {
        msgBox(QStringLiteral("Kan ej infoga bild"),
               QStringLiteral("Ingen bild vald, markera bild genom att klicka på den och försök igen..."),
               MsgIcon::Exclamation);
        return;
    }
    // Without an active document, the writer is only requested with IfNone::Tell and nothing is
    // written.
    if (!ActiveDocument()) {
        DocWriter::forActive(DocWriter::IfNone::Tell);
        return;
    }
    // The name and folder are captured before the question, so the picture inserted is the one the
    // user was asked about.
    const QString name = m_selectedName;
    const QString folder = m_selectedFolder;
    QPointer<Thumbnails> self(this);
    if (msgBox(QStringLiteral("Infoga bild"),
               QStringLiteral("Infoga ") + name + QStringLiteral(" där markören är placerad i dokumentet?"),
               MsgIcon::Question, MsgButtons::YesNo, 0, true)
        != Answer::Yes)
        return;
    // Copied first: the tag names the copy, or the picture where it lies.
    const QString written = CopyToWorkDir(folder, name);
    // The writer is requested again after the copy. The size attribute is read from the picture in
    // its album folder, not from the copy.
    if (std::optional<DocWriter> w = DocWriter::forActive(DocWriter::IfNone::Tell))
        w->write(PictureTags::albumPieces(written, GetImageSizeAttr(folder + name)));
}

void Thumbnails::Command9_Click()
{
    if (m_selectedFolder.isEmpty()) {
        msgBox(QStringLiteral("Bild kan ej redigeras"),
               QStringLiteral("Ingen bild vald, markera bild genom att klicka på den och försök igen..."),
               MsgIcon::Exclamation);
        return;
    }
    QPointer<Thumbnails> self(this);
    // The page is reloaded only after an editor run that was waited for, so the edited picture's
    // thumbnail is made anew. The reload is skipped if the dialog was destroyed in the meantime.
    if (RunPictureEditor(m_selectedFolder + m_selectedName) == EditorRun::Waited && self)
        LoadNewPictures();
}

void Thumbnails::closeEvent(QCloseEvent *event)
{
    // Pending thumbnail requests are dropped on close only for the default instance.
    if (isDefaultInstance(this))
        m_loader->cancel();
    DefaultDialog::closeEvent(event);
}
