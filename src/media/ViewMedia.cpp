/*
 * Lists the pictures or sounds that the active document's text links to, as a tree whose root is
 * the document and whose children are the files MediaOverview finds. ViewMedia holds the shared
 * part. loadFor reads the document, CollectLinks builds the tree and passes the found nodes to
 * collected, and a click turns a node into SelectedName and hands it to showInfo. The go-to button
 * selects the matching tag in the editor. ViewPics adds a preview, the pixel size, totals over all
 * pictures and an edit button; ViewSounds adds optional playback. While the window is shown, the
 * list follows whichever document becomes active.
 */
#include "media/ViewMedia.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QScreen>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/base/Helpers.h"
#include "core/info/StatusWindows.h"
#include "core/base/MainWindow.h"
#include "documents/DocumentEvents.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "media/MediaPlayback.h"
#include "media/PictureEditor.h"
#include "core/base/PictureSize.h"
#include "platform/AppPaths.h"
#include "platform/BusyCursor.h"
#include "platform/Prompts.h"
#include "platform/RichEdit.h"

using MediaOverview::Kind;

namespace {

// For example, a sound with picture 4 gives index 2 and au.png. A picture with picture 4 also
// gives index 2, which is past the two picture files, so it gets the themed generic image icon; so
// does any index whose PNG file is missing.
QIcon iconFor(int picture, Kind kind, const QStyle *style)
{
    // The overview's image list: 1 a document; pictures 2 GIF, 3 JPEG;
    // sounds 2 WAV, 3 MIDI, 4 AU. The file kinds wear the command bar's
    // own pictures for them.
    static const char *const pictureFiles[] = {"gif", "jpg"};
    static const char *const soundFiles[] = {"wav", "mid", "au"};
    if (picture <= 0)
        return QIcon();
    if (picture == 1)
        return QIcon::fromTheme(QStringLiteral("text-html"), style->standardIcon(QStyle::SP_FileIcon));
    const bool pictures = kind == Kind::Pictures;
    const int index = picture - 2;
    const int count = pictures ? 2 : 3;
    if (index < count) {
        const QString file = AppPaths::path(QStringLiteral("ikoner/knappar/%1.png")
                                                .arg(QLatin1String(pictures ? pictureFiles[index] : soundFiles[index])));
        if (QFileInfo(file).isFile())
            return QIcon(file);
    }
    if (pictures)
        return QIcon::fromTheme(QStringLiteral("image-x-generic"), style->standardIcon(QStyle::SP_FileIcon));
    return QIcon::fromTheme(QStringLiteral("audio-x-generic"), style->standardIcon(QStyle::SP_MediaVolume));
}


QString lastChangeText(const QFileInfo &fi)
{
    return QLocale().toString(fi.lastModified(), QLocale::ShortFormat);
}

// What a node of a file keeps besides its label.
constexpr int WrittenNameRole = Qt::UserRole;
// The label as it was first shown, kept so that a click can tell whether the user has edited it
// since.
constexpr int ShownLabelRole = Qt::UserRole + 1;

// Room above and below a line of text for what a font draws past its
// ascent and descent: the dots of "Ö" and the ring of "Å" over capitals,
// the tails of "g" and "j", in whatever font the label turns out to have.
QMargins roomForMarks(const QFontMetrics &fm)
{
    // Example: a bounding top of -13 for the accented capitals with an ascent of 11 gives a rise
    // of 2; marks that fit inside the line give 0.
    const int rise = qMax(0, -fm.boundingRect(QStringLiteral("ÅÄÖÉ")).top() - fm.ascent());
    const int drop = qMax(0, fm.boundingRect(QStringLiteral("gjpqyÅÄÖ")).bottom() + 1 - fm.descent());
    return QMargins(0, rise, 0, drop);
}

QLabel *valueLabel(QWidget *parent)
{
    auto *l = new QLabel(parent);
    // The text can be selected with the mouse, for example to copy a size or a date.
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

} // namespace

ViewMedia::ViewMedia(Kind kind, const QString &designCaption)
    : QDialog(mainWindow()), m_kind(kind), m_designCaption(designCaption)
{
    setWindowTitle(designCaption);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(false);

    lst = new QTreeWidget(this);
    lst->setHeaderHidden(true);
    // Labels can be edited with the edit key or by clicking an already selected item;
    // lst_NodeClick reads the edited text.
    lst->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    lst->setMinimumWidth(260);
    Frame1 = new QGroupBox(this);
    Bildtyp = valueLabel(Frame1);
    SizeKb = valueLabel(Frame1);
    LastChange = valueLabel(Frame1);
    GoTill = new QPushButton(QStringLiteral("Gå till"), this);
    Exit = new QPushButton(QStringLiteral("Stäng"), this);
    // Turning off auto-default keeps either button from becoming the dialog's default button when
    // it has focus.
    for (QPushButton *b : {GoTill, Exit})
        b->setAutoDefault(false);

    connect(lst, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { lst_NodeClick(item); });
    connect(GoTill, &QPushButton::clicked, this, &ViewMedia::GoTill_Click);
    connect(Exit, &QPushButton::clicked, this, &ViewMedia::Exit_Click);
    // The list is always that of the document the user is in.
    connect(&DocumentEvents::instance(), &DocumentEvents::activated, this, [this](Form1 *doc) {
        // A hidden window is not reloaded here; it is loaded again through showFor when it is
        // opened.
        if (isVisible())
            loadFor(doc);
    });
    // When the last document closes, the list shrinks to an empty root.
    connect(&DocumentEvents::instance(), &DocumentEvents::lastClosed, this, [this] {
        if (isVisible())
            loadFor(nullptr);
    });
}

Form1 *ViewMedia::document() const
{
    return ActiveDocument();
}

void ViewMedia::loadFor(Form1 *doc)
{
    // The count and the selection are reset before the tree is rebuilt, so nothing from the
    // previous document can be selected or gone to.
    ListedCount = 0;
    SelectedName.clear();
    const QString caption = doc ? doc->Caption() : QString();
    // Links resolve against the document's folder only when the document has been saved; a
    // never-saved document, or no document, gives an empty folder.
    m_folder = doc && !doc->isNeverSaved() ? folderPart(caption) : QString();
    CollectLinks(doc ? doc->Text1->text() : QString(), caption);
    clearInfo();
}

void ViewMedia::CollectLinks(const QString &text, const QString &rootLabel)
{
    lst->clear();
    // The root stands for the document, is labelled with its caption, and is editable like its
    // children.
    auto *root = new QTreeWidgetItem(lst, {rootLabel});
    root->setIcon(0, iconFor(1, m_kind, style()));
    root->setFlags(root->flags() | Qt::ItemIsEditable);
    const QList<MediaOverview::Node> found = MediaOverview::nodes(text, m_kind, m_folder);
    // last ends as the final file, or as the root when nothing was found, so the scroll shows the
    // end of the list.
    QTreeWidgetItem *last = root;
    for (const MediaOverview::Node &n : found) {
        auto *item = new QTreeWidgetItem(root, {n.label});
        // The label shows the file's own name; the tag names it as written.
        item->setData(0, WrittenNameRole, n.name);
        item->setData(0, ShownLabelRole, n.label);
        item->setIcon(0, iconFor(n.picture, m_kind, style()));
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        last = item;
        ++ListedCount;
    }
    // The title gives the number of files; when there are none it returns to the caption passed at
    // construction.
    if (ListedCount > 0)
        setWindowTitle(MediaOverview::caption(ListedCount, m_kind));
    else
        setWindowTitle(m_designCaption);
    root->setExpanded(true);
    lst->scrollToItem(last);
    // Subclasses see every found node here; ViewPics sums their sizes.
    collected(found);
}

void ViewMedia::clearInfo()
{
    for (QLabel *l : {Bildtyp, SizeKb, LastChange})
        l->clear();
}

void ViewMedia::lst_NodeClick(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // An edited label counts as it reads now.
    const QString label = node->text(0);
    const QVariant shown = node->data(0, ShownLabelRole);
    // If the label is unchanged, the written name stored on the node is used. After an edit, or on
    // the root, which has no stored label, the name is worked out from the current text.
    SelectedName = shown.isValid() && shown.toString() == label ? node->data(0, WrittenNameRole).toString()
                                                                : MediaOverview::nameOfLabel(label);
    showInfo(SelectedName);
}

void ViewMedia::GoTill_Click()
{
    const bool pictures = m_kind == Kind::Pictures;
    if (SelectedName.isEmpty()) {
        msgBox(pictures ? QStringLiteral("Gå till bild") : QStringLiteral("Gå till kod"),
               pictures ? QStringLiteral("Du måste markera en bild först...")
                        : QStringLiteral("Du måste markera en kod först..."),
               MsgIcon::Exclamation);
        return;
    }
    // The search runs on the active document's current text. With no document the span stays empty
    // and the not-found message appears, so doc is used below only when a tag was found.
    Form1 *doc = ActiveDocument();
    HideStatus();
    ShowStatus(pictures ? QStringLiteral("Letar efter vald bild i editorn, vänta...")
                        : QStringLiteral("Letar efter vald kod i editorn, vänta..."));
    const std::optional<MediaOverview::Span> span =
        doc ? MediaOverview::findTag(doc->Text1->text(), m_kind, SelectedName) : std::nullopt;
    HideStatus();
    if (!span) {
        msgBox(pictures ? QStringLiteral("Bilden saknas i aktuellt dokument")
                        : QStringLiteral("Koden saknas i aktuellt dokument"),
               (pictures ? QStringLiteral("Hittade inte bilden: ") : QStringLiteral("Hittade inte koden: "))
                   + SelectedName + QStringLiteral(" i dokumentet!"),
               MsgIcon::Exclamation);
        return;
    }
    RichEdit *ed = doc->Text1;
    // The tag is selected in the editor, the list is closed, and focus goes to the editor so the
    // selection can be seen.
    ed->setSelStart(span->start);
    ed->setSelLength(span->length);
    ListedCount = 0;
    unloadSelf();
    ed->setFocus();
}

void ViewMedia::Exit_Click()
{
    ListedCount = 0;
    unloadSelf();
    QCoreApplication::processEvents();
}

void ViewMedia::closeEvent(QCloseEvent *event)
{
    // The close is accepted and handled the same way as the close button.
    event->accept();
    ListedCount = 0;
    unloadSelf();
}

// ---- pictures

ViewPics::ViewPics()
    : ViewMedia(Kind::Pictures, QStringLiteral("Inkluderade bilder"))
{
    // The preview sits in a scroll area inside the frame. The label, created without a parent, is
    // owned by the scroll area once it is set as its widget.
    PictureArea = new QScrollArea(Frame1);
    PictureArea->setFrameShape(QFrame::NoFrame);
    PictureArea->setAlignment(Qt::AlignCenter);
    PictureArea->setMinimumSize(240, 180);
    Picture1 = new QLabel;
    PictureArea->setWidget(Picture1);
    SizePix = valueLabel(Frame1);
    TotSize = valueLabel(Frame1);
    Mod14 = valueLabel(Frame1);
    Mod28 = valueLabel(Frame1);
    EditPic = new QPushButton(QStringLiteral("Redigera bild"), this);
    EditPic->setAutoDefault(false);

    auto *info = new QFormLayout;
    info->addRow(QStringLiteral("Bildtyp:"), Bildtyp);
    info->addRow(QStringLiteral("Filstorlek:"), SizeKb);
    info->addRow(QStringLiteral("Storlek i pixels:"), SizePix);
    info->addRow(QStringLiteral("Senast ändrad:"), LastChange);
    auto *line1 = new QFrame(Frame1);
    line1->setFrameShape(QFrame::HLine);
    auto *Label7 = new QLabel(QStringLiteral("Överföringstid för alla bilder"), Frame1);
    Label7->setContentsMargins(roomForMarks(Label7->fontMetrics()));
    auto *totals = new QFormLayout;
    totals->addRow(QStringLiteral("Total storlek:"), TotSize);
    totals->addRow(QStringLiteral("Tid via 14.400 modem:"), Mod14);
    totals->addRow(QStringLiteral("Tid via 28.800 modem:"), Mod28);
    auto *frame = new QVBoxLayout(Frame1);
    frame->addWidget(PictureArea, 1);
    frame->addLayout(info);
    frame->addWidget(line1);
    frame->addWidget(Label7);
    frame->addLayout(totals);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(EditPic);
    buttons->addWidget(GoTill);
    buttons->addWidget(Exit);
    auto *panes = new QHBoxLayout;
    panes->addWidget(lst, 1);
    panes->addWidget(Frame1, 1);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(panes, 1);
    lay->addLayout(buttons);
    resize(720, 520);

    connect(EditPic, &QPushButton::clicked, this, &ViewPics::EditPic_Click);
}

void ViewPics::showFor(Form1 *doc)
{
    // Opening always loads the list for the given document before the window is shown.
    ViewPics *w = instance();
    w->loadFor(doc);
    w->show();
    w->raise();
    w->activateWindow();
}

void ViewPics::collected(const QList<MediaOverview::Node> &nodes)
{
    // The totals cover every picture found, not only the selected one, and both modem times are
    // worked out from the same total.
    TotalBytes = 0;
    for (const MediaOverview::Node &n : nodes)
        TotalBytes += n.bytes;
    TotSize->setText(kbText(TotalBytes));
    Mod14->setText(MediaOverview::modemTime(TotalBytes, 6));
    Mod28->setText(MediaOverview::modemTime(TotalBytes, 3));
}

void ViewPics::clearInfo()
{
    ViewMedia::clearInfo();
    SizePix->clear();
    Picture1->clear();
    // The label is shrunk to nothing so the scroll area has nothing left to scroll.
    Picture1->resize(0, 0);
    m_shownPath.clear();
}

void ViewPics::showInfo(const QString &name)
{
    const QString lower = name.toLower();
    // The name is cut right after the first ".gif" or ".jpg", checked in that order and without
    // regard to case, keeping the name's own case: "Foto.JPG?x" becomes "Foto.JPG". A name
    // containing neither clears the panel.
    for (const QString &suffix : {QStringLiteral(".gif"), QStringLiteral(".jpg")}) {
        const qsizetype at = lower.indexOf(suffix);
        if (at >= 0) {
            PreviewPic(MediaOverview::resolve(m_folder, name.left(at + suffix.size())));
            return;
        }
    }
    clearInfo();
}

void ViewPics::PreviewPic(const QString &path)
{
    BusyCursor busy;
    // Shown at its own size; one too large for that, reduced to what the
    // screen holds.
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    const LoadedPicture picture = loadFullPicture(path, screen.size());
    const QImage &image = picture.image;
    // On failure the panel is cleared, and the type field says whether the picture was too large
    // to decode or could not be read.
    if (image.isNull()) {
        clearInfo();
        Bildtyp->setText(picture.tooBig ? TooBigToShow : QStringLiteral("Okänt bildformat/fil saknas..."));
        return;
    }
    // The path is stored only for a picture that was actually shown.
    m_shownPath = path;
    Picture1->setPixmap(QPixmap::fromImage(image));
    Picture1->resize(image.size());
    // The tooltip appears only when the picture exceeded the decoding budget.
    Picture1->setToolTip(picture.tooBig ? TooBigForFullSize : QString());
    const QString lower = path.toLower();
    if (lower.contains(QLatin1String(".gif")))
        Bildtyp->setText(QStringLiteral("GIF"));
    else if (lower.contains(QLatin1String(".jpg")))
        Bildtyp->setText(QStringLiteral("JPG"));
    // The picture's own size is shown, even when the preview is reduced.
    SizePix->setText(pixelSizeText(picture.natural));
    const QFileInfo fi(path);
    SizeKb->setText(QString::number(fi.size()) + QStringLiteral(" bytes"));
    LastChange->setText(lastChangeText(fi));
}

void ViewPics::EditPic_Click()
{
    if (SelectedName.isEmpty()) {
        msgBox(QStringLiteral("Fil ej markerad"), QStringLiteral("Markera en fil först..."), MsgIcon::Exclamation);
        return;
    }
    // A name that cannot be resolved, or that is not a file, does nothing.
    const QString path = MediaOverview::resolve(m_folder, SelectedName);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    QPointer<ViewPics> self(this);
    // After an editor run that was waited for, the preview is reloaded unless the window was
    // destroyed in the meantime.
    if (RunPictureEditor(path) == EditorRun::Waited && self)
        PreviewPic(path);
}

// ---- sounds

ViewSounds::ViewSounds()
    : ViewMedia(Kind::Sounds, QStringLiteral("Inkluderade ljud"))
{
    Check1 = new QCheckBox(QStringLiteral("Spela upp ljud vid musklick:"), Frame1);
    // Right-to-left layout puts the tick box after its text.
    Check1->setLayoutDirection(Qt::RightToLeft);
    auto *info = new QFormLayout;
    info->addRow(QStringLiteral("Ljudtyp:"), Bildtyp);
    info->addRow(QStringLiteral("Filstorlek:"), SizeKb);
    info->addRow(QStringLiteral("Ändrad:"), LastChange);
    auto *frame = new QVBoxLayout(Frame1);
    frame->addWidget(Check1, 0, Qt::AlignLeft);
    frame->addLayout(info);
    frame->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(GoTill);
    buttons->addWidget(Exit);
    auto *panes = new QHBoxLayout;
    panes->addWidget(lst, 1);
    panes->addWidget(Frame1, 1);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(panes, 1);
    lay->addLayout(buttons);
    resize(620, 360);
}

void ViewSounds::showFor(Form1 *doc)
{
    ViewSounds *w = instance();
    w->loadFor(doc);
    w->show();
    w->raise();
    w->activateWindow();
}

void ViewSounds::showInfo(const QString &name)
{
    const QString lower = name.toLower();
    // This is a substring test, so a name containing ".wav" anywhere, not only at its end, counts
    // as a sound.
    for (const char *suffix : {".wav", ".mid", ".au"})
        if (lower.contains(QLatin1String(suffix))) {
            PreviewPic(name);
            return;
        }
    clearInfo();
}

void ViewSounds::PreviewPic(const QString &name)
{
    const QString lower = name.toLower();
    // The type follows the first matching suffix, checked in this order.
    if (lower.contains(QLatin1String(".wav")))
        Bildtyp->setText(QStringLiteral("WAV"));
    else if (lower.contains(QLatin1String(".mid")))
        Bildtyp->setText(QStringLiteral("MID"));
    else if (lower.contains(QLatin1String(".au")))
        Bildtyp->setText(QStringLiteral("AU, kan ej spelas upp"));
    const QString path = MediaOverview::resolve(m_folder, name);
    const QFileInfo fi(path);
    const bool there = !path.isEmpty() && fi.isFile();
    // A missing file shows no size or date rather than those of the sound clicked before.
    SizeKb->setText(there ? QString::number(fi.size()) + QStringLiteral(" bytes") : QString());
    LastChange->setText(there ? lastChangeText(fi) : QString());
    // The sound is played only when the box is ticked; the size and date above are shown either
    // way.
    if (!Check1->isChecked())
        return;
    QPointer<ViewSounds> self(this);
    // The message names the resolved path, or the name as written when it could not be resolved.
    const QString title = path.isEmpty() ? name : path;
    // Shared by both failure paths: the missing-file case calls it at once, and the player is
    // given it for failures during playback. It holds the window through a guarded pointer, so it
    // clears the panel only if the window still exists.
    auto failed = [self, title]() {
        msgBox(title, QStringLiteral("Okänt ljudformat eller så saknas filen i aktuell katalog!"), MsgIcon::Exclamation);
        if (self)
            self->clearInfo();
    };
    if (!there) {
        failed();
        return;
    }
    MediaPlayback::instance().play(path, false, failed);
}
