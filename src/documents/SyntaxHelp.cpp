/*
 * Shows the syntax-help line under a document's editor, finds the end tag for a typed start tag,
 * offers a tag-family tip and gives help on the selected text. Both data files are read through
 * typingHelpLines, which keeps each file's lines and problem per path while its existence, size
 * and modification time stay the same. A problem is reported through the single DataFileNotice
 * window, once per file state. LayOutDocWindow places the editor alone (mode 1) or above the help
 * line and its button (mode 2); ShowSyntaxHelp fills the line and then switches to mode 2.
 */
#include "SyntaxHelp.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/base/Dispatcher.h"
#include "core/base/AppState.h"
#include "core/base/Preferences.h"
#include "core/help/Assistant.h"
#include "core/help/Help.h"
#include "core/pickers/Pickers.h"
#include "core/base/MainWindow.h"
#include "documents/TagLibrary.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/AppPaths.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"
#include "platform/TextCodec.h"

namespace SyntaxHelp {

QString helpLineText(const QString &tag, const QString &libraryLine)
{
    QString help;
    // A library line without '=' gives no items, leaving just the upper-cased tag and a blank.
    // Example: tag "<table" and line "<TABLE>=BORDER|0|1,WIDTH" give "<TABLE BORDER|0|1 WIDTH ".
    if (const std::optional<QString> list = TagLibrary::attributeList(libraryLine)) {
        QStringList items;
        const int n = TagLibrary::ParseString(items, *list, QStringLiteral(","));
        // ParseString puts an empty string at index 0, so the pieces are items 1 to n.
        for (int i = 1; i <= n; ++i)
            help += items.at(i) + QLatin1Char(' ');
    }
    return tag.toUpper() + QLatin1Char(' ') + help;
}

QString endTagFromLines(const QString &tag, const QStringList &lines)
{
    // A typed end tag would otherwise find its own pair's line and get a
    // second, malformed end tag.
    if (tag.startsWith(QLatin1String("</")) || tag.size() < 3)
        return QString();
    const QString lowTag = tag.toLower();
    for (const QString &line : lines) {
        if (!line.toLower().contains(lowTag))
            continue;
        // A matching line without "><" gives no end tag; later lines are not tried.
        const qsizetype sep = line.indexOf(QLatin1String("><"));
        if (sep < 0)
            return QString();
        QString end = line.mid(sep + 2);
        end = line.toUpper().contains(tag) ? end.toUpper() : end.toLower();
        // Example: tag "<table>" (7 characters) on line "<table></table>" finds "><" at 6, takes
        // "/table>" and keeps its first 6 characters, "/table". The end is upper-cased only when
        // the upper-cased line holds the tag as typed, that is when it was typed all in capitals;
        // otherwise it is lower case.
        return end.left(tag.size() - 1);
    }
    return QString();
}

QString tagFamilyTopic(const QString &name)
{
    static const struct {
        const char *name;
        const char *topic;
    } table[] = {
        {"a", "Externa länkar"},
        {"img", "Infoga flera bilder samtidigt"},
        {"form", "Formulär - forms"},
        {"frames", "Frames"},
        {"map", "Imagemap"},
        {"area", "Imagemap"},
        {"table", "Kolumner - tables"},
        {"style", "Style Sheet"},
        {"script", "Plugin´s"},
    };
    // Matched case-insensitively against the table; a name not in it gives an empty topic.
    const QString low = name.toLower();
    for (const auto &row : table) {
        if (low == QLatin1String(row.name))
            return QString::fromUtf8(row.topic);
    }
    return QString();
}

} // namespace SyntaxHelp

namespace {

// The window's design sizes are in twips (1/1440 inch).
constexpr int HelpLineTwips = 735;
constexpr int GapTwips = 30;
constexpr int MoreButtonTwips = 795;

// Twips to pixels by the widget's logical DPI, rounded: at 96 DPI the help line's 735 twips are 49
// pixels, the 30-twip gap 2 pixels and the 795-twip button 53 pixels.
int twipsX(const QWidget *w, int twips)
{
    return qRound(twips * w->logicalDpiX() / 1440.0);
}

int twipsY(const QWidget *w, int twips)
{
    return qRound(twips * w->logicalDpiY() / 1440.0);
}

const QString GoOnText = QStringLiteral("\nDu kan skriva vidare; syntaxhjälpen visas inte så länge filen saknas eller är skadad.");
const QString EndTagsGoOnText =
    QStringLiteral("\nDu kan skriva vidare; sluttaggar läggs inte till så länge filen saknas eller är skadad.");

// A data file of the typing help that is missing or cannot be read is told
// while the user types: a modal box would take the keys typed meanwhile, once
// per tag. So it is said once, until the file changes, in a window that never
// takes the keyboard, and typing goes on without that help.
class DataFileNotice : public QWidget {
public:
    // The one notice shown, or nullptr; say creates it on first use and the destructor clears the
    // pointer.
    static DataFileNotice *existing() { return s_notice; }
    static void say(const QString &text)
    {
        if (!s_notice) {
            s_notice = new DataFileNotice(mainWindow());
            s_notice->label->setText(text);
        } else {
            // A further problem while the notice is up is added below the text already shown,
            // after a blank line, instead of opening another window.
            s_notice->label->setText(s_notice->label->text() + QStringLiteral("\n\n") + text);
        }
        // Run after each text change, so an appended message grows the window to fit.
        s_notice->fitText();
        s_notice->placeBesideEditor();
        s_notice->show();
    }

    QLabel *label = nullptr;

private:
    explicit DataFileNotice(QWidget *parent)
        : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
    {
        setObjectName(QStringLiteral("DataFileNotice"));
        setWindowTitle(QStringLiteral("Syntaxhjälpen kan ej visas"));
        // Closing deletes the window, and through the destructor the next say builds a new one.
        setAttribute(Qt::WA_DeleteOnClose);
        // Shown without activation and with no focus on it or its button, so keys typed meanwhile
        // keep going to the editor.
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusPolicy(Qt::NoFocus);
        auto *icon = new QLabel(this);
        icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
        label = new QLabel(this);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setFixedWidth(LabelWidth);
        auto *ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setFocusPolicy(Qt::NoFocus);
        ok->setAutoDefault(false);
        connect(ok, &QPushButton::clicked, this, &QWidget::close);
        auto *row = new QHBoxLayout;
        row->addWidget(icon, 0, Qt::AlignTop);
        row->addWidget(label, 1);
        auto *lay = new QVBoxLayout(this);
        lay->addLayout(row);
        lay->addWidget(ok, 0, Qt::AlignRight);
    }
    ~DataFileNotice() override
    {
        // Only the registered notice clears the pointer.
        if (s_notice == this)
            s_notice = nullptr;
    }
    // A wrapped label's height follows its width, which a window sized from
    // size hints does not ask for: given both, no line is cut at top or bottom.
    static constexpr int LabelWidth = 380;
    void fitText()
    {
        label->setFixedHeight(label->heightForWidth(LabelWidth));
        adjustSize();
    }
    // In the lower right corner of the document area, away from the caret's usual place.
    void placeBesideEditor()
    {
        const QWidget *w = parentWidget();
        if (!w)
            return;
        const QRect area = w->geometry();
        // Offsets of 24 and 48 pixels from the right and bottom edges of the parent's geometry; a
        // notice without a parent is not moved.
        move(area.right() - width() - 24, area.bottom() - height() - 48);
    }

    static inline DataFileNotice *s_notice = nullptr;
};

// What was known of a file when it was read or reported; any change in existence, size or
// modification time counts as a different state.
struct FileSeen {
    bool exists = false;
    qint64 size = -1;
    QDateTime modified;
    bool operator==(const FileSeen &o) const { return exists == o.exists && size == o.size && modified == o.modified; }
};

// Per path, the file state for which a problem was last told; a state equal to it is not told
// again.
QHash<QString, FileSeen> &reportedFiles()
{
    static QHash<QString, FileSeen> files;
    return files;
}

struct KeptDataFile {
    FileSeen seen;
    TextCodec::CheckedData data;
};

// Per path, the file state and the result of the last read, reused while the state stays the same.
QHash<QString, KeptDataFile> &keptDataFiles()
{
    static QHash<QString, KeptDataFile> files;
    return files;
}

// Passed to readCheckedDataLines as the test for a tag line, one starting with '<'.
bool isTagLine(const QString &line)
{
    return line.startsWith(QLatin1Char('<'));
}

// The lines of a data file of the typing help, or nothing after telling
// (once for the file as it is now) that it is missing or damaged. Read on
// every blank and ">" typed in a tag: the verdict is kept while the file is
// unchanged, so typing never waits for the disk.
std::optional<QStringList> typingHelpLines(const QString &path, const QString &missing, const QString &damagedHead,
                                           const QString &goOn)
{
    QHash<QString, KeptDataFile> &kept = keptDataFiles();
    const QFileInfo fi(path);
    // A symbolic link counts as present even when its target is gone.
    const FileSeen seen{fi.exists() || fi.isSymLink(), fi.size(), fi.lastModified()};
    auto it = kept.find(path);
    if (it == kept.end() || !(it->seen == seen))
        it = kept.insert(path, KeptDataFile{seen, TextCodec::readCheckedDataLines(path, isTagLine)});
    const TextCodec::CheckedData &data = it->data;
    if (data.ok()) {
        // A good read drops the report, so a later problem with the same file is told again.
        reportedFiles().remove(path);
        return data.lines;
    }
    const auto told = reportedFiles().constFind(path);
    // Same problem, same file state: stay silent and give no lines.
    if (told != reportedFiles().constEnd() && *told == seen)
        return std::nullopt;
    reportedFiles().insert(path, seen);
    // A missing file gets the missing text; any other problem gets the head, the reader's reason
    // and the go-on text.
    DataFileNotice::say(data.problem == TextCodec::CheckedData::Problem::Missing
                            ? missing + goOn
                            : damagedHead + QLatin1Char(' ') + data.why + goOn);
    return std::nullopt;
}

} // namespace

namespace SyntaxHelp {

QWidget *dataFileNotice()
{
    return DataFileNotice::existing();
}

void forgetDataFileNotices()
{
    // Clearing both maps makes the next use read the files again and report anew.
    reportedFiles().clear();
    keptDataFiles().clear();
    if (DataFileNotice *n = DataFileNotice::existing())
        n->close();
}

} // namespace SyntaxHelp

// Mode 1 or 2; any other mode, like a null window, changes nothing.
void LayOutDocWindow(Form1 *w, int mode)
{
    if (!w)
        return;
    const int width = w->width();
    const int height = w->height();
    if (mode == 1) {
        // A minimized sub-window keeps its editor geometry.
        if (QMdiSubWindow *sub = w->subWindow(); sub && sub->isMinimized())
            return;
        // A window too small to hold the editor keeps the editor's size in that direction.
        QRect r = w->Text1->geometry();
        r.moveTopLeft(QPoint(0, 0));
        // 20 twips are 1 pixel at 96 DPI.
        if (width > twipsX(w, 20))
            r.setWidth(width);
        if (height > twipsY(w, 20))
            r.setHeight(height);
        w->Text1->setGeometry(r);
        w->Text1->raise();
    } else if (mode == 2) {
        const int lineHeight = twipsY(w, HelpLineTwips);
        const int gap = twipsY(w, GapTwips);
        const int buttonWidth = twipsX(w, MoreButtonTwips);
        // Example at 96 DPI for a window 600 pixels wide and 400 high: the editor gets 400 - 49 -
        // 2 = 349 pixels, the help line starts at y 351 with width 600 - 53 = 547, and the button
        // fills the last 53 pixels. Sizes are clamped at 0 in a window smaller than the strip.
        const int editorHeight = qMax(0, height - lineHeight - gap);
        w->Text1->setGeometry(0, 0, width, editorHeight);
        const int lineWidth = qMax(0, width - buttonWidth);
        w->hlpText->setGeometry(0, editorHeight + gap, lineWidth, lineHeight);
        w->MoreHlp->setGeometry(lineWidth, editorHeight + gap, buttonWidth, lineHeight);
        w->MoreHlp->setVisible(true);
        // Raised above the editor, which mode 1 may have stretched over them.
        w->hlpText->raise();
        w->MoreHlp->raise();
    }
}

void ArrangeSyntaxHelp(int mode)
{
    LayOutDocWindow(ActiveDocument(), mode);
}

void ShowSyntaxHelp(QString &tag)
{
    AppState &st = state();
    const QString path = TagLibrary::path();
    // The caller's tag is trimmed in place before the lookup.
    tag = tag.trimmed();
    const std::optional<QStringList> lines = typingHelpLines(
        path, QStringLiteral("Datafilen ") + path + QStringLiteral(" som innehåller syntaxhjälpen saknas!"),
        QStringLiteral("Datafilen ") + path + QStringLiteral(" som innehåller syntaxhjälpen"), GoOnText);
    // Without the library's lines (missing or damaged, told once) the help line is left as it is.
    if (!lines)
        return;
    const std::optional<QString> line = TagLibrary::findSyntaxHelpLine(*lines, tag);
    if (!line)
        return;
    // The pane counts as shown once a line is found, even when no document is active.
    st.HelpPaneShown = true;
    Form1 *w = ActiveDocument();
    if (!w)
        return;
    w->hlpText->setText(SyntaxHelp::helpLineText(tag, *line));
    w->hlpText->setCursorPosition(0);
    // Stored without its first character, "<table" becoming "table".
    w->MoreHlpTag = tag.mid(1);
    w->hlpText->setVisible(true);
    ArrangeSyntaxHelp(2);
    // Focus goes back to the editor so typing goes on.
    w->Text1->setFocus();
}

void ForgetTypedTag()
{
    state().TypedBuf.clear();
}

QString AddEndTag(QString &tag)
{
    // With the preference off nothing is read and the tag argument stays untouched.
    if (!Prefs::AddStopTaggs.get())
        return QString();
    const QString path = AppPaths::path(QStringLiteral("sys/endtaggs.dat"));
    // The caller's tag becomes the trimmed tag with '>', the form endTagFromLines expects.
    tag = tag.trimmed() + QLatin1Char('>');
    const std::optional<QStringList> lines = typingHelpLines(
        path,
        QStringLiteral("Datafilen ") + path
            + QStringLiteral(" som innehåller syntaxhjälpen saknas! Installera om programmet..."),
        QStringLiteral("Datafilen ") + path + QStringLiteral(" som innehåller syntaxhjälpen"), EndTagsGoOnText);
    if (!lines)
        return QString();
    const QString end = SyntaxHelp::endTagFromLines(tag, *lines);
    // The end tag, empty or not, is also left in the application state.
    state().ChosenPath = end;
    return end;
}

void ShowTagFamilyHint(QString &name)
{
    name = name.trimmed();
    const QString topic = SyntaxHelp::tagFamilyTopic(name);
    if (topic.isEmpty())
        return;
    ShowAssistTip(QStringLiteral("Klicka här om du vill veta hur du kan hantera \"") + topic
                      + QStringLiteral("\" i detta program..."),
                  topic);
}

void HelpOnSelText()
{
    Form1 *w = ActiveDocument();
    if (!w)
        return;
    const QString selected = w->Text1->selText();
    // No selection: an information box instead of help.
    if (selected.isEmpty()) {
        msgBox(QStringLiteral("Hjälp om markerad text"),
               QStringLiteral("Du måste markera den text du vill få hjälp om, försök igen..."), MsgIcon::Information);
        return;
    }
    ShowHelpKey(selected);
}

void registerSyntaxHelpCommands()
{
    Dispatcher::registerCommand(QStringLiteral("HelpSeltext"), [](CommandTool *) { HelpOnSelText(); });
}
