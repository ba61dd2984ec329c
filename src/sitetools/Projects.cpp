/*
 * Manages project files, which are plain lists of document paths, one per line, kept as ".prj"
 * files in the "projekt" folder. SaveProjectFile writes the paths of the open documents to a file
 * the user names. ProjektKonf builds, edits and deletes such files by hand on its two tabs.
 * Projbox2 lists the projects, shows the documents of the one clicked, and opens them all once the
 * open documents have been closed. Both windows read through ProjectFile::readLines, so a damaged
 * file is refused the same way in each, and Projbox2 then filters with documents and resolves each
 * path with onDiskPath.
 */
#include "sitetools/Projects.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/base/Dispatcher.h"
#include "core/base/AppState.h"
#include "core/base/Helpers.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "documents/Openmenu.h"
#include "platform/AppPaths.h"
#include "platform/BusyCursor.h"
#include "platform/Controls.h"
#include "platform/Prompts.h"
#include "platform/Services.h"
#include "platform/TextCodec.h"
#include "sitetools/Publisher.h"

// Saves every open document that has a path into one project file, in the order the document band
// shows them.
void SaveProjectFile()
{
    FileDialogRequest r;
    r.title = QStringLiteral("Ange namn på projektet som alla öppna dokument skall sparas i:");
    r.startDir = AppPaths::path(QStringLiteral("projekt/"));
    r.fileName.clear();
    r.filter = QStringLiteral("Projekt (*.prj)|*.prj");
    r.filterIndex = 1;
    const std::optional<QString> chosen = Services::fileDialogs().saveFile(r);
    if (!chosen || chosen->isEmpty())
        return;
    // "site." has an empty suffix, so its trailing dots are dropped first and it becomes
    // "site.prj", not "site..prj". A name ending in a separator has an empty file name and is kept
    // as typed.
    QString name = *chosen;
    // A name typed without an extension becomes a project file all the same.
    if (QFileInfo(name).suffix().isEmpty() && !QFileInfo(name).fileName().isEmpty()) {
        while (name.endsWith(QLatin1Char('.')))
            name.chop(1);
        name += QStringLiteral(".prj");
    }
    if (QFileInfo::exists(name)) {
        // The default answer is No, so pressing Enter keeps the existing file.
        const int answer = msgBox(QStringLiteral("Projektet finns redan"),
                                  QStringLiteral("Filen ") + name +
                                      QStringLiteral(" finns redan! Vill du skriva över den?"),
                                  MsgIcon::Information, MsgButtons::YesNo, Answer::No);
        if (answer != Answer::Yes)
            return;
    }

    QStringList lines;
    for (const BandDocument &d : DocumentsInBandOrder()) {
        // A document that was never saved has no path to record. The user is told once for each
        // such document, and the rest are still saved.
        if (d.neverSaved) {
            msgBox(QStringLiteral("Dokument kan ej sparas i projekt"),
                   QStringLiteral("Dokument \"") + d.toolTip +
                       QStringLiteral("\" är inte sparat ännu, därför kan det inte infogas i projektet..."),
                   MsgIcon::Exclamation, MsgButtons::OK);
            continue;
        }
        lines << d.path;
    }
    // The file is written even when no document qualifies, which gives an empty project. readLines
    // accepts an empty project.
    if (!TextCodec::writeDataLines(name, lines)) {
        msgBox(QStringLiteral("Kan inte spara projekt"),
               QStringLiteral("Projektfilen ") + name +
                   QStringLiteral(" kunde inte skrivas. Kontrollera att mappen finns, att du får skriva i den och att disken inte är full."),
               MsgIcon::Critical, MsgButtons::OK);
    }
}

// ---------------------------------------------------------------------------
// Project files

namespace ProjectFile {

QString folder()
{
    return AppPaths::path(QStringLiteral("projekt"));
}

// Builds the path from a bare name without checking it. ProjektKonf::Command2_Click checks the
// name with Publication::isValidName before calling this.
QString pathOf(const QString &name)
{
    return folder() + QLatin1Char('/') + name + QStringLiteral(".prj");
}

// The inverse of pathOf, also for names typed in other letter cases. "/x/projekt/Site.PRJ" gives
// "Site".
QString nameOf(const QString &path)
{
    QString name = fileNamePart(path);
    if (name.endsWith(QLatin1String(".prj"), Qt::CaseInsensitive))
        name.chop(4);
    return name;
}

// A line that could name a file: no longer than a path can be, and no
// name in it longer than a name can be.
static bool couldBePath(const QString &line)
{
    // A line longer than 4096 characters, or with more than 255 characters between two separators,
    // is taken as data that is not a path. Both "/" and "\\" reset the count.
    constexpr qsizetype MaxPath = 4096, MaxName = 255;
    if (line.size() > MaxPath)
        return false;
    qsizetype run = 0;
    for (const QChar c : line) {
        run = (c == QLatin1Char('/') || c == QLatin1Char('\\')) ? 0 : run + 1;
        if (run > MaxName)
            return false;
    }
    return true;
}

// On failure this returns nullopt, and why, when given, gets the reason as a sentence that
// refuseProject puts after " Den ". Reading stops at MaxBytes.
std::optional<QStringList> readLines(const QString &path, QString *why)
{
    const TextCodec::CheckedData read = TextCodec::readCheckedDataLines(path, nullptr, MaxBytes);
    // A project of no documents is empty, not damaged.
    if (!read.ok() && read.problem != TextCodec::CheckedData::Problem::Empty) {
        if (why)
            *why = read.why;
        return std::nullopt;
    }
    // Empty lines are skipped, so a blank line between paths does not count as damage.
    QStringList out;
    for (const QString &line : read.lines) {
        if (line.isEmpty())
            continue;
        // The row reported is where the first line with that text stands in the file, counting
        // empty rows. An earlier identical line would already have failed, so this is the row of
        // the offending line.
        if (!couldBePath(line)) {
            if (why)
                *why = QStringLiteral("innehåller rader som inte är sökvägar till dokument (rad %1).")
                           .arg(read.lines.indexOf(line) + 1);
            return std::nullopt;
        }
        out << line;
    }
    return out;
}

// Keeps only lines with a "." in them. A line without one, such as a bare folder, is not listed or
// opened.
QStringList documents(const QStringList &lines)
{
    QStringList out;
    for (const QString &line : lines)
        if (!line.isEmpty() && line.contains(QLatin1Char('.')))
            out << line;
    return out;
}

// Relative lines are resolved against the current directory and cleaned, so "a/../b.htm" becomes
// ".../b.htm". A path that exists as written is returned unchanged.
QString onDiskPath(const QString &line)
{
    const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(line));
    if (QFileInfo::exists(absolute))
        return absolute;
    // Step by step from the root, taking each name as the disk spells it
    // when exactly one entry matches it without regard to case.
    const QStringList parts = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // For example, when "/home/u/Site/Index.HTM" is missing but the disk holds
    // "/home/u/site/index.htm", each part not found exactly is replaced by the single entry that
    // matches it without regard to case.
    QString found = QStringLiteral("/");
    for (const QString &part : parts) {
        const QString exact = joinPath(found, part);
        if (QFileInfo::exists(exact)) {
            found = exact;
            continue;
        }
        QStringList matches;
        const QStringList entries =
            QDir(found).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &e : entries)
            if (e.compare(part, Qt::CaseInsensitive) == 0)
                matches << e;
        // No match or more than one match (for example "a.htm" and "A.htm") leaves nothing to
        // pick, so the cleaned path goes back as it was. The caller then finds it missing.
        if (matches.size() != 1)
            return absolute;
        found = joinPath(found, matches.first());
    }
    return found;
}

} // namespace ProjectFile

namespace {

// Used by both windows. An empty why leaves just the "invalid" sentence.
void refuseProject(const QString &path, const QString &why)
{
    msgBox(QStringLiteral("Kan inte öppna projekt"),
           QStringLiteral("Projektfil '") + path + QStringLiteral("' är ogiltig!") +
               (why.isEmpty() ? QString() : QStringLiteral(" Den ") + why),
           MsgIcon::Exclamation, MsgButtons::OK);
}

} // namespace

// With 20 missing documents, the text gives the count, the first 15 paths one per line, and "...
// och 5 till.", so the message box stays a readable size.
QString missingDocumentsText(const QStringList &missing)
{
    if (missing.size() == 1)
        return QStringLiteral("Dokumentet ") + missing.first() + QStringLiteral(" saknas, kan ej öppnas...");
    constexpr int Shown = 15;
    QString text = QString::number(missing.size()) + QStringLiteral(" dokument i projektet saknas, kan ej öppnas:\n");
    for (int i = 0; i < missing.size() && i < Shown; ++i)
        text += QStringLiteral("\n") + missing.at(i);
    if (missing.size() > Shown)
        text += QStringLiteral("\n... och ") + QString::number(missing.size() - Shown) + QStringLiteral(" till.");
    return text;
}

namespace {

// An icon-only button with a 20×20 icon, used for the open, trash and fetch buttons of
// ProjektKonf.
QToolButton *pictureButton(QWidget *parent, QStyle::StandardPixmap pixmap, const QString &tip = QString())
{
    QToolButton *b = makeIconButton(pixmap, tip, parent);
    b->setIconSize(QSize(20, 20));
    return b;
}

// The list's texts top to bottom. This is what Command2_Click writes as the project's lines.
QStringList listLines(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

} // namespace

// ---------------------------------------------------------------------------
// ProjektKonf

ProjektKonf::ProjektKonf()
{
    setObjectName(QStringLiteral("ProjektKonf"));
    setWindowTitle(QStringLiteral("Konfigurera projekt"));
    auto *lay = new QVBoxLayout(this);
    // Two tabs follow. The first creates or changes a project (Text1, List1); the second picks a
    // project and deletes it (Text3, List3).
    Label5 = new QLabel(
        QStringLiteral("Med denna meny kan du skapa och underhålla projekt. Ett projekt är en struktur med "
                       "Html-dokument. På detta sätt kan du få en bättre översikt på de dokument som ingår i en "
                       "hemsida, där hemsidan kan jämställas med projektet och de länkade dokumenten i hemsidan är de "
                       "dokument som ingår i projektet."),
        this);
    Label5->setWordWrap(true);
    lay->addWidget(Label5);

    SSTab1 = new QTabWidget(this);
    auto *edit = new QWidget(SSTab1);
    auto *g = new QGridLayout(edit);
    g->addWidget(new QLabel(QStringLiteral("Namn på nytt projekt:"), edit), 0, 0);
    Text1 = new QLineEdit(edit);
    Text1->setToolTip(QStringLiteral("Använd ej tecknen (å,ä,ö)"));
    g->addWidget(Text1, 0, 1);
    Command9 = new QPushButton(QStringLiteral("Öppna"), edit);
    Command9->setAutoDefault(false);
    g->addWidget(Command9, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Inkludera dokument:"), edit), 1, 0);
    Command1 = pictureButton(edit, QStyle::SP_DialogOpenButton, QStringLiteral("Öppna filhanterare"));
    g->addWidget(Command1, 1, 1, Qt::AlignLeft);
    g->addWidget(new QLabel(QStringLiteral("Inkluderade dokument i projekt:"), edit), 2, 0, 1, 3);
    List1 = new QListWidget(edit);
    g->addWidget(List1, 3, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Ta bort dokument:"), edit), 4, 0);
    Command4 = pictureButton(edit, QStyle::SP_TrashIcon);
    g->addWidget(Command4, 4, 1, Qt::AlignLeft);
    Command2 = new QPushButton(QStringLiteral("S&para projekt"), edit);
    Command2->setAutoDefault(false);
    // "Spara projekt" starts disabled and is enabled only while Text1 holds a name, through the
    // textChanged connection below.
    Command2->setEnabled(false);
    g->addWidget(Command2, 4, 2);
    g->setRowStretch(3, 1);
    SSTab1->addTab(edit, QStringLiteral("&Skapa/ändra projekt"));

    auto *del = new QWidget(SSTab1);
    auto *d = new QGridLayout(del);
    d->addWidget(new QLabel(QStringLiteral("Öppna projekt:"), del), 0, 0);
    Command7 = pictureButton(del, QStyle::SP_DialogOpenButton);
    d->addWidget(Command7, 0, 1, Qt::AlignLeft);
    d->addWidget(new QLabel(QStringLiteral("Namn på projekt:"), del), 1, 0);
    Text3 = new QLineEdit(del);
    d->addWidget(Text3, 1, 1, 1, 2);
    d->addWidget(new QLabel(QStringLiteral("Inkluderade dokument i projekt:"), del), 2, 0, 1, 3);
    List3 = new QListWidget(del);
    d->addWidget(List3, 3, 0, 1, 3);
    Command8 = new QPushButton(QStringLiteral("Radera projekt"), del);
    Command8->setAutoDefault(false);
    // "Radera projekt" stays disabled until Command7 has been pressed once. Command8_Click still
    // checks for an empty path.
    Command8->setEnabled(false);
    d->addWidget(Command8, 4, 2);
    d->setRowStretch(3, 1);
    SSTab1->addTab(del, QStringLiteral("Radera projekt"));
    lay->addWidget(SSTab1, 1);

    auto *row = new QHBoxLayout;
    row->addStretch();
    Command3 = new QPushButton(QStringLiteral("St&äng"), this);
    Command3->setAutoDefault(false);
    row->addWidget(Command3);
    lay->addLayout(row);
    resize(520, 480);

    // The keys start in the project's name, not on the tab bar.
    Text1->setFocus();

    connect(Text1, &QLineEdit::textChanged, this, [this](const QString &t) { Command2->setEnabled(!t.isEmpty()); });
    connect(Command9, &QPushButton::clicked, this, &ProjektKonf::Command9_Click);
    connect(Command1, &QToolButton::clicked, this, &ProjektKonf::Command1_Click);
    connect(Command4, &QToolButton::clicked, this, &ProjektKonf::Command4_Click);
    connect(Command2, &QPushButton::clicked, this, &ProjektKonf::Command2_Click);
    connect(Command7, &QToolButton::clicked, this, &ProjektKonf::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, &ProjektKonf::Command8_Click);
    // "Stäng" accepts the dialog. Changes not saved with "Spara projekt" are dropped without a
    // question.
    connect(Command3, &QPushButton::clicked, this, &QDialog::accept);
}

void ProjektKonf::showModal()
{
    Services::modal().exec(instance());
}

// Fills nameBox with the chosen file's full path and listBox with its lines. On Cancel or a
// refused file, both boxes are left as they were, which is how Command9_Click tells the cases
// apart.
void ProjektKonf::GetProj(QLineEdit *nameBox, QListWidget *listBox)
{
    FileDialogRequest r;
    r.title = QStringLiteral("Hämta projekt:");
    r.filter = QStringLiteral("Projekt (*.prj)|*.prj");
    r.filterIndex = 1;
    r.startDir = ProjectFile::folder();
    const std::optional<QString> chosen = Services::fileDialogs().openFile(r);
    if (!chosen || chosen->isEmpty())
        return;
    QString why;
    const std::optional<QStringList> lines = ProjectFile::readLines(*chosen, &why);
    if (!lines) {
        refuseProject(*chosen, why);
        return;
    }
    nameBox->setText(*chosen);
    listBox->clear();
    listBox->addItems(*lines);
}

void ProjektKonf::Command9_Click()
{
    // Text1 is emptied so an unchanged empty box afterwards means nothing was loaded; the old name
    // is then put back. Emptying it also disables "Spara projekt" until a name returns.
    const QString before = Text1->text();
    Text1->clear();
    GetProj(Text1, List1);
    if (Text1->text().isEmpty())
        Text1->setText(before);
    else
        Text1->setText(ProjectFile::nameOf(Text1->text()));
}

void ProjektKonf::Command1_Click()
{
    const int chosen = ShowOpenmenu(m_includeFolder, QStringLiteral("HTM-dokument (*.htm)"),
                                    QStringLiteral("HTML-dokument (*.html)"), QStringLiteral("CGI-script (*.cgi)"),
                                    QStringLiteral("UNIX-script (*.sh)"), QStringLiteral("Active server page (*.asp)"),
                                    QStringLiteral("Text-dokument (*.txt)"), QStringLiteral("Inkludera dokument"));
    // The chosen file comes back through the shared state's ChosenFile. The menu's result must be
    // 1 and the file non-empty for it to be used.
    const QString file = state().ChosenFile;
    if (chosen != 1 || file.isEmpty())
        return;
    List1->addItem(file);
    // The next "Inkludera dokument" starts in the folder of the document just added.
    m_includeFolder = folderPart(file);
}

void ProjektKonf::Command4_Click()
{
    QListWidgetItem *item = List1->currentItem();
    if (!item)
        return;
    // Removes only the selected entry, after a Yes. The default answer is No.
    if (msgBox(QStringLiteral("Radera dokument"),
               QStringLiteral("Ta bort dokument ") + item->text() + QStringLiteral("?"),
               MsgIcon::Information, MsgButtons::YesNo, Answer::No) == Answer::Yes)
        delete List1->takeItem(List1->row(item));
}

void ProjektKonf::Command2_Click()
{
    const QString name = Text1->text();
    if (!Publication::isValidName(name)) {
        msgBox(QStringLiteral("Spara projekt"),
               QStringLiteral("Ange endast ett projektnamn, utan tecknen / och \\ och inte bara \".\" eller \"..\"! "
                              "Försök igen..."),
               MsgIcon::Exclamation, MsgButtons::OK);
        return;
    }
    const QString path = ProjectFile::pathOf(name);
    if (QFileInfo::exists(path) &&
        msgBox(QStringLiteral("Spara projekt"),
               QStringLiteral("Filen ") + path + QStringLiteral(" finns redan! Vill du skriva över den?"),
               MsgIcon::Information, MsgButtons::YesNo, Answer::No) != Answer::Yes)
        return;
    // The project folder may not exist yet on a new installation, and writing into it would fail
    // without it.
    QDir().mkpath(ProjectFile::folder());
    if (!TextCodec::writeDataLines(path, listLines(List1)))
        msgBox(QStringLiteral("Kan inte spara projekt"),
               QStringLiteral("Projektfilen ") + path +
                   QStringLiteral(" kunde inte skrivas. Kontrollera att mappen finns, att du får skriva i den och att "
                                  "disken inte är full."),
               MsgIcon::Critical, MsgButtons::OK);
}

void ProjektKonf::Command7_Click()
{
    // Unlike Command9_Click, this keeps the full path in Text3, since Command8_Click deletes
    // exactly that file.
    GetProj(Text3, List3);
    Command8->setEnabled(true);
}

void ProjektKonf::Command8_Click()
{
    const QString path = Text3->text();
    // Nothing chosen: there is nothing to delete.
    if (path.isEmpty())
        return;
    if (msgBox(QStringLiteral("Radera projekt"), QStringLiteral("Ta bort projekt ") + path + QStringLiteral("?"),
               MsgIcon::Information, MsgButtons::YesNo, Answer::No) != Answer::Yes)
        return;
    // The file may have gone since it was loaded, or Text3 may have been edited into a path that
    // is no file.
    if (!QFileInfo(path).isFile()) {
        msgBox(QStringLiteral("Radera projekt"), QStringLiteral("Filen ") + path + QStringLiteral(" saknas!"),
               MsgIcon::Exclamation, MsgButtons::OK);
        return;
    }
    const bool moved = Services::trash().moveToTrash(path);
    // Leaves 0 in the shared DialogAnswer when the project went to the trash and 1 when it did
    // not.
    state().DialogAnswer = moved ? 0 : 1;
    if (!moved) {
        msgBox(QStringLiteral("Radera projekt"),
               QStringLiteral("Projektet ") + path + QStringLiteral(" kunde inte flyttas till papperskorgen."),
               MsgIcon::Exclamation, MsgButtons::OK);
        return;
    }
    // Cleared after a successful delete, so a second press finds an empty path and does nothing.
    Text3->clear();
    List3->clear();
}

// ---------------------------------------------------------------------------
// Projbox2

namespace {
// TreeView1 items keep the project file's full path in this role. TreeView2 items keep the
// document line as read from the project.
constexpr int PathRole = Qt::UserRole;
}

Projbox2::Projbox2()
{
    setObjectName(QStringLiteral("Projbox2"));
    setWindowTitle(QStringLiteral("Öppna projekt"));
    setModal(false);
    auto *lay = new QVBoxLayout(this);
    Label3 = new QLabel(QStringLiteral("Projekt:"), this);
    lay->addWidget(Label3);
    TreeView1 = new QTreeWidget(this);
    TreeView1->setHeaderHidden(true);
    TreeView1->setRootIsDecorated(false);
    lay->addWidget(TreeView1, 1);
    Label2 = new QLabel(QStringLiteral("Projektdokument:"), this);
    lay->addWidget(Label2);
    TreeView2 = new QTreeWidget(this);
    TreeView2->setHeaderHidden(true);
    TreeView2->setRootIsDecorated(false);
    lay->addWidget(TreeView2, 1);
    auto *row = new QHBoxLayout;
    Command4 = new QPushButton(QStringLiteral("&Öppna"), this);
    Command3 = new QPushButton(QStringLiteral("Konfigurera"), this);
    Command1 = new QPushButton(QStringLiteral("&Avbryt"), this);
    for (QPushButton *b : {Command4, Command3, Command1}) {
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    lay->addLayout(row);
    resize(420, 460);

    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *node) { TreeView1_NodeClick(node); });
    // A double click opens whatever documents TreeView2 lists at that moment.
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] { Command4_Click(); });
    connect(Command4, &QPushButton::clicked, this, &Projbox2::Command4_Click);
    // The configuration dialog is modal. Projects made there appear here through the
    // WindowActivate reload in event.
    connect(Command3, &QPushButton::clicked, this, [] { ProjektKonf::showModal(); });
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
}

void Projbox2::showModeless()
{
    Projbox2 *w = instance();
    w->ReloadBooks();
    w->show();
    w->raise();
    w->activateWindow();
    // Lets the window paint before the command returns.
    QCoreApplication::processEvents();
}

bool Projbox2::event(QEvent *e)
{
    // Projects made in the configuration dialog show when this window is active again.
    if (e->type() == QEvent::WindowActivate)
        ReloadBooks();
    // Each reload rebuilds TreeView1 with no item marked open, while TreeView2 keeps the documents
    // last shown.
    return QDialog::event(e);
}

void Projbox2::ReloadBooks()
{
    BusyCursor busy;
    TreeView1->clear();
    const QFileInfoList files =
        QDir(ProjectFile::folder()).entryInfoList({QStringLiteral("*.prj")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    const QIcon normal = style()->standardIcon(QStyle::SP_DirIcon);
    for (const QFileInfo &fi : files) {
        auto *node = new QTreeWidgetItem(TreeView1, {ProjectFile::nameOf(fi.fileName())});
        node->setData(0, PathRole, fi.filePath());
        node->setIcon(0, normal);
    }
    Label3->setText(QString::number(TreeView1->topLevelItemCount()) + QStringLiteral(" st projekt:"));
}

void Projbox2::ReloadDocs(const QString &projectPath)
{
    BusyCursor busy;
    TreeView2->clear();
    QString why;
    const std::optional<QStringList> lines = ProjectFile::readLines(projectPath, &why);
    if (!lines) {
        // The busy cursor is ended before the message box, so the user does not answer it under a
        // busy cursor.
        busy.end();
        refuseProject(projectPath, why);
        Label2->setText(QStringLiteral("0 st projektmedlemmar/dokument:"));
        return;
    }
    const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
    // Only lines that documents keeps are shown, and so only those can be opened.
    for (const QString &line : ProjectFile::documents(*lines)) {
        auto *node = new QTreeWidgetItem(TreeView2, {line});
        node->setData(0, PathRole, line);
        node->setIcon(0, icon);
    }
    Label2->setText(QString::number(TreeView2->topLevelItemCount()) +
                    QStringLiteral(" st projektmedlemmar/dokument:"));
}

void Projbox2::TreeView1_NodeClick(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // Every project gets the closed-folder icon back, so only the clicked one shows as open.
    for (int i = 0; i < TreeView1->topLevelItemCount(); ++i)
        TreeView1->topLevelItem(i)->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
    node->setIcon(0, style()->standardIcon(QStyle::SP_DirOpenIcon));
    ReloadDocs(node->data(0, PathRole).toString());
}

void Projbox2::Command4_Click()
{
    // The document lines are taken from TreeView2 before anything is closed.
    QStringList lines;
    for (int i = 0; i < TreeView2->topLevelItemCount(); ++i)
        lines << TreeView2->topLevelItem(i)->data(0, PathRole).toString();
    // If the user stops the closing of the open documents, nothing is opened and the window stays.
    if (!CloseAllDocuments())
        return;
    // The QPointer becomes null if the window is destroyed while the documents open, so the close
    // below is skipped.
    QPointer<Projbox2> self(this);
    hide();
    BusyCursor busy;
    int opened = 0;
    // Told together at the end: one box per missing document would keep the
    // user clicking through a project whose folder has moved.
    QStringList missing;
    for (const QString &line : lines) {
        if (line.isEmpty())
            continue;
        // Paths stored in another letter case are resolved to the spelling on disk. Whatever still
        // does not exist as a file is reported as missing, under its line as written.
        const QString path = ProjectFile::onDiskPath(line);
        if (!QFileInfo(path).isFile()) {
            missing << line;
            continue;
        }
        QString copy = path;
        GetFolderPart(copy);
        // Only what really opened counts: a document already open or one
        // that cannot be read is not.
        if (OpenDocument(path))
            ++opened;
    }
    if (self)
        self->close();
    QCoreApplication::processEvents();
    // Called after the window has closed and pending events have run, so the documents just opened
    // are in place.
    UserChoseActiveDocument();
    busy.end();
    QCoreApplication::processEvents();
    // Missing documents are reported first, then how many documents really opened. A project where
    // none opened gives no "Klart" box.
    if (!missing.isEmpty())
        msgBox(QStringLiteral("Fil saknas"), missingDocumentsText(missing), MsgIcon::Exclamation, MsgButtons::OK);
    if (opened > 0)
        msgBox(QStringLiteral("Klart"), QString::number(opened) + QStringLiteral(" dokument öppnades från projektet."),
               MsgIcon::Information, MsgButtons::OK);
}

void registerProjectCommands()
{
    // Three tools: the modeless project list, the modal configuration dialog, and saving the open
    // documents as a project.
    Dispatcher::registerCommand(QStringLiteral("Öppna projekt"), [](CommandTool *) { Projbox2::showModeless(); });
    Dispatcher::registerCommand(QStringLiteral("EditProjekt"), [](CommandTool *) { ProjektKonf::showModal(); });
    Dispatcher::registerCommand(QStringLiteral("SaveProject"), [](CommandTool *) { SaveProjectFile(); });
}
