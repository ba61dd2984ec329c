#include "SyntaxHelp.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

#include "commands/Dispatcher.h"
#include "core/base/AppState.h"
#include "core/base/Preferences.h"
#include "core/help/Assistant.h"
#include "core/help/Help.h"
#include "core/pickers/Pickers.h"
#include "dialogs/HtmlAttrib.h"
#include "dialogs/TagLibrary.h"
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
    if (const std::optional<QString> list = TagLibrary::attributeList(libraryLine)) {
        QStringList items;
        const int n = TagLibrary::ParseString(items, *list, QStringLiteral(","));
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
        const qsizetype sep = line.indexOf(QLatin1String("><"));
        if (sep < 0)
            return QString();
        QString end = line.mid(sep + 2);
        end = line.toUpper().contains(tag) ? end.toUpper() : end.toLower();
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

int twipsX(const QWidget *w, int twips)
{
    return qRound(twips * w->logicalDpiX() / 1440.0);
}

int twipsY(const QWidget *w, int twips)
{
    return qRound(twips * w->logicalDpiY() / 1440.0);
}

} // namespace

void LayOutDocWindow(Form1 *w, int mode)
{
    if (!w)
        return;
    const int width = w->width();
    const int height = w->height();
    if (mode == 1) {
        if (QMdiSubWindow *sub = w->subWindow(); sub && sub->isMinimized())
            return;
        // A window too small to hold the editor keeps the editor's size in that direction.
        QRect r = w->Text1->geometry();
        r.moveTopLeft(QPoint(0, 0));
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
        const int editorHeight = qMax(0, height - lineHeight - gap);
        w->Text1->setGeometry(0, 0, width, editorHeight);
        const int lineWidth = qMax(0, width - buttonWidth);
        w->hlpText->setGeometry(0, editorHeight + gap, lineWidth, lineHeight);
        w->MoreHlp->setGeometry(lineWidth, editorHeight + gap, buttonWidth, lineHeight);
        w->MoreHlp->setVisible(true);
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
    tag = tag.trimmed();
    // Remembered before any lookup: the end tag follows even for a tag the
    // library does not know.
    st.LastTypedTag = tag;
    if (!QFileInfo(path).isFile()) {
        msgBox(QStringLiteral("Syntaxhjälpen kan ej visas"),
               QStringLiteral("Datafilen ") + path + QStringLiteral(" som innehåller syntaxhjälpen saknas!"),
               MsgIcon::Exclamation);
        return;
    }
    const std::optional<QStringList> lines = TagLibrary::readLines(path);
    if (!lines)
        return;
    const std::optional<QString> line = TagLibrary::findSyntaxHelpLine(*lines, tag);
    if (!line)
        return;
    st.HelpPaneShown = true;
    Form1 *w = ActiveDocument();
    if (!w)
        return;
    w->hlpText->setText(SyntaxHelp::helpLineText(tag, *line));
    w->hlpText->setCursorPosition(0);
    w->MoreHlpTag = tag.mid(1);
    w->hlpText->setVisible(true);
    ArrangeSyntaxHelp(2);
    w->Text1->setFocus();
}

QString AddEndTag(QString &tag)
{
    if (!Prefs::AddStopTaggs.get())
        return QString();
    const QString path = AppPaths::path(QStringLiteral("sys/endtaggs.dat"));
    tag = tag.trimmed() + QLatin1Char('>');
    if (!QFileInfo(path).isFile()) {
        msgBox(QStringLiteral("Syntaxhjälpen kan ej visas"),
               QStringLiteral("Datafilen ") + path
                   + QStringLiteral(" som innehåller syntaxhjälpen saknas! Installera om programmet..."),
               MsgIcon::Exclamation);
        return QString();
    }
    const std::optional<QStringList> lines = TagLibrary::readLines(path);
    const QString end = lines ? SyntaxHelp::endTagFromLines(tag, *lines) : QString();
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

void ShowAttribPopup()
{
    // A fresh load, so the list belongs to the tag selected now.
    HtmlAttrib::unload();
    HtmlAttrib *dialog = HtmlAttrib::instance();
    if (dialog->Hotmeny->count() == 0) {
        HtmlAttrib::unload();
        msgBox(QStringLiteral("Addera attribut till markerad kod"),
               QStringLiteral("Det finns inga fler oanvända attribut för markerad html-kod..."), MsgIcon::Information,
               MsgButtons::OK, 0, true);
        return;
    }
    ModalShow::exec(dialog);
}

void HelpOnSelText()
{
    Form1 *w = ActiveDocument();
    if (!w)
        return;
    const QString selected = w->Text1->selText();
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
