/*
 * Runs the scripts page: it lists the ".pli" files of the plugins folder, shows the clicked file's
 * description, and puts that file's script into the active document, either with the insert button
 * or by dragging. Clicking an entry sets SelectedScript, and selectedPath joins it to m_folder.
 * Inserting, editing and dragging all read that path, so an entry must be clicked first. The
 * ScriptFiles helpers read the description from the file's INI part and cut the script out after
 * its first "start:". A drag carries a private format that the shared drop filter hands to
 * dropScript, which writes the script at the drop point.
 */
#include "sidepanel/ScriptsPage.h"

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/base/AppState.h"
#include "core/base/Helpers.h"
#include "core/help/Help.h"
#include "documents/DocWriter.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/AppPaths.h"
#include "platform/Prompts.h"
#include "platform/RichEdit.h"
#include "platform/SafeRead.h"
#include "platform/SafeWrite.h"
#include "platform/TextCodec.h"
#include "sidepanel/EditorDrops.h"
#include "sidepanel/PageIcons.h"
#include "core/base/PlainTextEditor.h"

namespace {

// Searched for without regard to case by scriptOf, so the "Start:" that newFileLines writes is
// found too.
const QString StartMarker = QStringLiteral("start:");
// The INI section name: newFileLines writes it as the file's header, and descriptionOf reads the
// description from it.
const QString PlugInSection = QStringLiteral("Orbelune PlugIn");
// A script dragged from the page: its text goes in through the document
// writer with its tags coloured, not as the editor's own plain drop.
const QString DropFormat = QStringLiteral("application/x-orbelune-script");
// Script files are small; a bigger file is no script of ours.
constexpr qint64 MaxScriptBytes = qint64(16) * 1024 * 1024;

// One filter for the whole run, made on the first call and kept after that; it matches drops
// carrying DropFormat and passes them to dropScript.
EditorDropFilter *dropTargets()
{
    static auto *t = new EditorDropFilter(DropFormat, &ScriptsPage::dropScript);
    return t;
}

} // namespace

namespace ScriptFiles {

// Example: for "Desc=x\r\nStart:\r\nabc" the match is at index 8, the marker is 6 long, and
// mid(14) gives "\r\nabc", keeping the break after the marker. Only the first match counts, so a
// later "start:" stays in the script.
std::optional<QString> scriptOf(const QString &fileText)
{
    const qsizetype at = fileText.indexOf(StartMarker, 0, Qt::CaseInsensitive);
    if (at < 0)
        return std::nullopt;
    return fileText.mid(at + StartMarker.size());
}

// Nine lines: the section header, author, description, a blank line, the start marker, then a
// script element with two blank lines inside it; the caller adds the line ends.
QStringList newFileLines(const QString &author, const QString &description)
{
    return {QLatin1Char('[') + PlugInSection + QLatin1Char(']'),
            QStringLiteral("From=") + author,
            QStringLiteral("Description=") + description,
            QString(),
            QStringLiteral("Start:"),
            QStringLiteral("<SCRIPT LANGUAGE=\"JavaScript\">"),
            QString(),
            QString(),
            QStringLiteral("</SCRIPT>")};
}

QString countCaption(int count)
{
    return QString::number(count)
           + QStringLiteral(" st tillgängliga script. Dra in och släpp dem i dokumentet eller Infoga dem...");
}

// Read through the INI reader; an empty value and a missing key both give the placeholder text.
QString descriptionOf(const QString &path)
{
    const QString d = ReadIniString(PlugInSection, QStringLiteral("Description"), QString(), path);
    return d.isEmpty() ? QStringLiteral("Beskrivning saknas...") : d;
}

// Reads at most MaxScriptBytes. Any status other than Ok gives nothing, and so does text without
// the marker. Line breaks are normalised last, so "\r\nabc" comes back starting with "\n".
std::optional<QString> readScript(const QString &path)
{
    const FileRead f = readRegularFile(path, MaxScriptBytes);
    if (f.status != FileRead::Status::Ok)
        return std::nullopt;
    const std::optional<QString> script = scriptOf(TextCodec::decodeText(f.bytes).text);
    if (!script)
        return std::nullopt;
    return TextCodec::normalizeLineBreaks(*script);
}

} // namespace ScriptFiles

// Drag only, so the list takes no drops; single selection means each drag holds one script.
ScriptList::ScriptList(ScriptsPage *page, QWidget *parent) : QListWidget(parent), m_page(page)
{
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

// The supported actions are not used; runDrag decides how the drag runs.
void ScriptList::startDrag(Qt::DropActions)
{
    // The entry pressed is the one dragged, as if clicked first.
    if (QListWidgetItem *item = currentItem(); item && item->isSelected())
        m_page->Javafiler_Click(item);
    // Null when no entry has been clicked (the page has then shown its notice) or when the file
    // gives no script; either way no drag starts.
    QMimeData *data = m_page->Javafiler_OLEStartDrag();
    if (!data)
        return;
    dropTargets()->runDrag(this, data);
}

// m_folder starts as the plugins path even when that folder is missing; ReloadJavaScript replaces
// it only with a folder that exists.
ScriptsPage::ScriptsPage(QWidget *parent) : QWidget(parent), m_folder(AppPaths::path(QStringLiteral("plugins")))
{
    setObjectName(QStringLiteral("ScriptsPage"));

    Command14 = new QPushButton(QStringLiteral("Infoga"), this);
    Command14->setObjectName(QStringLiteral("Command14"));
    Command14->setToolTip(QStringLiteral("Infoga aktuellt script i dokumentet..."));
    Command15 = new QPushButton(QStringLiteral("Redigera"), this);
    Command15->setObjectName(QStringLiteral("Command15"));
    Command15->setToolTip(QStringLiteral("Redigera aktuellt script..."));
    Command7 = new QPushButton(QStringLiteral("Nytt"), this);
    Command7->setObjectName(QStringLiteral("Command7"));
    Command7->setToolTip(QStringLiteral("Skapa nytt script..."));
    Command31 = new QToolButton(this);
    Command31->setObjectName(QStringLiteral("Command31"));
    Command31->setIcon(sidePanelIcon(QStringLiteral("help-browser"), QStyle::SP_DialogHelpButton));
    Command31->setToolTip(QStringLiteral("Mer information..."));

    // Starts empty; ReloadJavaScript puts the count here, and each click on an entry replaces it
    // with that script's description.
    Tree3Label = new QLabel(this);
    Tree3Label->setObjectName(QStringLiteral("Tree3Label"));
    Tree3Label->setToolTip(QStringLiteral("Förklaringar till varje script..."));
    Tree3Label->setWordWrap(true);
    // A long description wraps in the page's width and never widens the panel.
    Tree3Label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Tree3Label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Tree3Label->setAutoFillBackground(true);
    QPalette pal = Tree3Label->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    Tree3Label->setPalette(pal);
    QFont bold = Tree3Label->font();
    bold.setBold(true);
    Tree3Label->setFont(bold);
    Tree3Label->setMinimumHeight(53);
    Tree3Label->setMargin(2);

    // Given the page so that a drag can read the clicked script through the page's methods.
    Javafiler = new ScriptList(this, this);
    Javafiler->setObjectName(QStringLiteral("Javafiler"));
    Javafiler->setToolTip(QStringLiteral("Välj script, drag in det eller infoga det i dokumentet..."));

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(3);
    buttons->addWidget(Command14);
    buttons->addWidget(Command15);
    buttons->addWidget(Command7);
    buttons->addWidget(Command31);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addLayout(buttons);
    lay->addWidget(Tree3Label);
    // Only the list stretches, so extra height goes to it and not to the buttons or the label.
    lay->addWidget(Javafiler, 1);

    connect(Javafiler, &QListWidget::itemClicked, this, &ScriptsPage::Javafiler_Click);
    connect(Command14, &QPushButton::clicked, this, &ScriptsPage::Command14_Click);
    connect(Command15, &QPushButton::clicked, this, &ScriptsPage::Command15_Click);
    connect(Command7, &QPushButton::clicked, this, &ScriptsPage::Command7_Click);
    connect(Command31, &QToolButton::clicked, this, &ScriptsPage::Command31_Click);
}

QString ScriptsPage::selectedPath() const
{
    // With no click yet this is the folder with a trailing "/", which is why Command15_Click also
    // checks SelectedScript.
    return m_folder + QLatin1Char('/') + SelectedScript;
}

void ScriptsPage::refreshList()
{
    Javafiler->clear();
    // Only readable regular files matching "*.pli", sorted by name without regard to case.
    const QStringList names = QDir(m_folder).entryList({QStringLiteral("*.pli")}, QDir::Files | QDir::Readable,
                                                       QDir::Name | QDir::IgnoreCase);
    Javafiler->addItems(names);
    // The clear removed the old items, so the entry is found again by its exact name. A file that
    // is gone leaves nothing marked, but SelectedScript keeps its value.
    const QList<QListWidgetItem *> same = Javafiler->findItems(SelectedScript, Qt::MatchExactly);
    if (!SelectedScript.isEmpty() && !same.isEmpty())
        Javafiler->setCurrentItem(same.first());
}

void ScriptsPage::ReloadJavaScript()
{
    // Checked before anything changes, so a missing folder leaves the list, m_folder and the label
    // as they were.
    const QString plugins = AppPaths::path(QStringLiteral("plugins"));
    if (!QFileInfo(plugins).isDir())
        return;
    m_folder = plugins;
    refreshList();
    // Lets pending events run before the count is written.
    QCoreApplication::processEvents();
    Tree3Label->setText(ScriptFiles::countCaption(Javafiler->count()));
}

void ScriptsPage::Javafiler_Click(QListWidgetItem *item)
{
    if (!item)
        return;
    SelectedScript = item->text();
    Tree3Label->setText(ScriptFiles::descriptionOf(selectedPath()));
}

QMimeData *ScriptsPage::Javafiler_OLEStartDrag()
{
    // This is the only case that tells the user; a failed readScript below returns null with no
    // message.
    if (SelectedScript.isEmpty()) {
        msgBox(QStringLiteral("Välj javascript"),
               QStringLiteral("Markera det javascript du vill använda och försök igen..."), MsgIcon::Information);
        return nullptr;
    }
    const std::optional<QString> script = ScriptFiles::readScript(selectedPath());
    if (!script)
        return nullptr;
    // Carries the script twice: as plain text that any text target can take, and as UTF-8 under
    // DropFormat, which dropScript reads back.
    auto *data = new QMimeData;
    data->setText(*script);
    data->setData(DropFormat, script->toUtf8());
    return data;
}

void ScriptsPage::Command14_Click()
{
    // Only a Yes answer goes on. After that the editor gets focus before SelectedScript is
    // checked, so it is focused even when nothing is inserted.
    if (msgBox(QStringLiteral("Infoga script"),
               QStringLiteral("Infoga script '") + SelectedScript
                   + QStringLiteral("' i dokumentet där markören är placerad?"),
               MsgIcon::Question, MsgButtons::YesNo)
        != Answer::Yes)
        return;
    Form1 *doc = ActiveDocument();
    if (!doc)
        return;
    doc->Text1->setFocus();
    if (SelectedScript.isEmpty())
        return;
    const std::optional<QString> script = ScriptFiles::readScript(selectedPath());
    if (!script)
        return;
    // Quiet: when no writer can be made, the insert stops without a message.
    std::optional<DocWriter> w = DocWriter::forDocument(doc, DocWriter::IfNone::Quiet);
    if (!w)
        return;
    // Coloured behind the wait window when within the colouring limit, plain
    // otherwise; either way the editor is shown again afterwards.
    w->write(PieceRole::Html, *script);
    doc->Text1->setVisible(true);
    doc->Text1->setFocus();
}

void ScriptsPage::Command15_Click()
{
    const QString path = selectedPath();
    // Both cases give the same notice, which names the full path.
    if (SelectedScript.isEmpty() || !QFileInfo(path).isFile()) {
        msgBox(QStringLiteral("Fil saknas"), QStringLiteral("Filen ") + path + QStringLiteral(" saknas..."),
               MsgIcon::Exclamation);
        return;
    }
    // The list is read again after editing so that it matches the folder.
    EditTextFile(path);
    refreshList();
}

void ScriptsPage::Command7_Click()
{
    const QString name = inputBox(
        QStringLiteral("Ange namn på den fil scriptet skall sparas i, samt lägg till filändelsen (.pli):"),
        QStringLiteral("Skapa nytt script"), QStringLiteral("nytt script.pli"));
    // An empty answer stops here, before any check or prompt.
    if (name.isEmpty())
        return;
    // The name is joined to the scripts folder: a separator or ".." would
    // put the file somewhere else.
    if (!isPlainFileName(name)) {
        msgBox(QStringLiteral("Skapa nytt script"),
               QStringLiteral("Ange bara ett filnamn, utan katalog, snedstreck eller \"..\", till exempel "
                              "nytt script.pli"),
               MsgIcon::Exclamation);
        return;
    }
    const QString path = m_folder + QLatin1Char('/') + name;
    // An existing file is never overwritten; the user has to choose another name.
    if (QFileInfo::exists(path)) {
        msgBox(QStringLiteral("Scriptfil finns redan"),
               QStringLiteral("Filen ") + path + QStringLiteral(" finns redan, använd ett annat filnamn..."),
               MsgIcon::Exclamation);
        return;
    }
    // The description is written as given, even when empty.
    const QString description = inputBox(QStringLiteral("Ange en beskrivning av vad det nya scriptet utför:"),
                                         QStringLiteral("Beskrivning av script"), QStringLiteral("Script som..."));
    QString text;
    // Every line ends in CR LF, the last one included, matching the files' line break.
    for (const QString &line : ScriptFiles::newFileLines(state().OwnerName, description))
        text += line + QStringLiteral("\r\n");
    const QByteArray bytes = TextCodec::encodeText(text);
    QString why;
    // The folder is created first if it is missing. When the write fails, the reason is shown and
    // the editor is not opened.
    if (!QDir().mkpath(m_folder) || !writeFileAtomically(path, bytes, &why)) {
        msgBox(QStringLiteral("Skapa nytt script"),
               QStringLiteral("Filen ") + path + QStringLiteral(" kunde inte skapas. ") + why, MsgIcon::Critical);
        return;
    }
    EditTextFile(path);
    refreshList();
}

void ScriptsPage::Command31_Click()
{
    ShowHelpKey(QStringLiteral("Script"));
}

// Static so the shared filter can call it without a page. The text comes from the DropFormat
// bytes, not from the plain text, so the UTF-8 copy made at drag start is what gets written. When
// writerAtDropPoint gives no writer, the drop also counts as not handled.
bool ScriptsPage::dropScript(Form1 *document, const QPoint &viewportPos, const QMimeData *data)
{
    if (!data || !data->hasFormat(DropFormat))
        return false;
    std::optional<DocWriter> w = writerAtDropPoint(document, viewportPos);
    if (!w)
        return false;
    w->write(PieceRole::Html, QString::fromUtf8(data->data(DropFormat)));
    document->Text1->setVisible(true);
    document->Text1->setFocus();
    return true;
}

// Returns the same object that drags use, creating it if no drag has run yet.
QObject *ScriptsPage::dropFilter()
{
    return dropTargets();
}
