#include "ColorCoding.h"

#include <QCoreApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <optional>

#include "core/base/Dispatcher.h"
#include "core/base/AppState.h"
#include "core/base/Helpers.h"
#include "core/base/Preferences.h"
#include "core/pickers/Pickers.h"
#include "core/info/StatusWindows.h"
#include "documents/DocWriter.h"
#include "documents/DocumentEvents.h"
#include "documents/Documents.h"
#include "documents/DocumentsInternal.h"
#include "documents/Form1.h"
#include "platform/Services.h"

namespace ColorCoding {

int textColor()
{
    return Prefs::ColorText.get();
}

qint64 colorLimit()
{
    return Prefs::MaxKbColorText.get();
}

bool shouldColor(qsizetype length)
{
    return Prefs::UseColorTaggs.get() && length <= colorLimit();
}

int colorFor(TagKind kind)
{
    switch (kind) {
    case TagKind::Rem:
        return Prefs::ColorRem.get();
    case TagKind::Link:
        return Prefs::ColorLink.get();
    case TagKind::Img:
        return Prefs::ColorImg.get();
    case TagKind::Tagg:
        break;
    }
    return Prefs::ColorTagg.get();
}

QList<RichEdit::ColorRun> colorRuns(QStringView text, int offset)
{
    const int colors[] = {colorFor(TagKind::Rem), colorFor(TagKind::Link), colorFor(TagKind::Img),
                          colorFor(TagKind::Tagg)};
    QList<RichEdit::ColorRun> runs;
    runs.reserve(qMin<qsizetype>(text.size() / 24 + 16, 1 << 22));
    forEachTag(text, offset, [&](const TagRun &r) {
        runs.append(RichEdit::ColorRun{r.pos, r.length, colors[int(r.kind)]});
    });
    return runs;
}

QString editorText(const QString &text)
{
    // The editor keeps one character per line break and never takes a
    // picture marker from text, so positions agree only after this.
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QChar(0xFFFC)))
        return text;
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.remove(QChar(0xFFFC));
    return t;
}


int insertAndColor(RichEdit *editor, const QString &text, bool setTextColor)
{
    const QString t = editorText(text);
    const bool wasHidden = editor->hideSelection();
    editor->setHideSelection(true);
    // One step for undo, and one layout update for the whole insertion. It
    // does not wait for a big document's colouring: the step colours the
    // stretch around the caret first, the selection the text replaces
    // included, so that comes back coloured on undo; the colours still
    // waiting further off follow the text.
    std::optional<RichEdit::EditStep> step(std::in_place, editor);
    if (setTextColor) {
        if (editor->selLength() > 0)
            editor->setSelText(QString());
        editor->setTypingColor(textColor());
    }
    const int p = editor->selStart();
    editor->setSelText(t);
    editor->colorInStep(colorRuns(t, p));
    editor->setSelStart(p + int(t.size()));
    step.reset();
    editor->setHideSelection(wasHidden);
    return p;
}

} // namespace ColorCoding

using namespace ColorCoding;

namespace {

Form1 *formOf(RichEdit *editor)
{
    for (QWidget *w = editor; w; w = w->parentWidget()) {
        if (auto *f = qobject_cast<Form1 *>(w))
            return f;
    }
    return nullptr;
}

void markNotEdited(Form1 *form)
{
    if (form->Tag > 0 && form->Tag < DocStates().size())
        DocStates()[form->Tag].Dirty = false;
    form->Text1->document()->setModified(false);
    ShowActiveDocEdited();
}

} // namespace

void LoadDocTextColored(int slot, const QString &text)
{
    QList<Form1 *> &windows = DocWindows();
    if (slot <= 0 || slot >= windows.size() || !windows[slot])
        return;
    Form1 *form = windows[slot];
    RichEdit *ed = form->Text1;
    const QString t = editorText(text);
    QTextDocument *doc = ed->document();
    // Loading is not an edit the user can undo.
    doc->setUndoRedoEnabled(false);
    if (!shouldColor(t.size())) {
        ed->setVisible(false);
        ed->setSelText(t);
        ed->setSelStart(0);
        ed->setVisible(true);
        doc->setUndoRedoEnabled(true);
        markNotEdited(form);
        return;
    }
    ShowWaitAnim(QStringLiteral("Bearbetar färgkodning av texten i dokumentet, vänta..."));
    ed->setVisible(false);
    ed->setHideSelection(true);
    ed->setTypingColor(textColor());
    ed->setSelText(t);
    ed->applyColorRuns(colorRuns(t, 0));
    ed->setVisible(true);
    ed->setHideSelection(false);
    ed->setSelStart(0);
    doc->setUndoRedoEnabled(true);
    if (form->Tag > 0 && form->Tag < DocStates().size())
        DocStates()[form->Tag].Dirty = false;
    ed->document()->setModified(false);
    Q_EMIT DocumentEvents::instance().pageColorsChanged();
    ShowActiveDocEdited();
    HideWaitAnim();
    // Keys typed meanwhile wait for the window to be all there: they are
    // the user's edits of the document opened.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void InsertTextColored(const QString &text)
{
    std::optional<DocWriter> w = DocWriter::forActive(DocWriter::IfNone::Quiet);
    if (!w)
        return;
    w->write(PieceRole::Html, text);
    QCoreApplication::processEvents();
}

void InsertTextColored(RichEdit *editor, const QString &text)
{
    if (!editor)
        return;
    if (!shouldColor(editorText(text).size())) {
        editor->setSelText(editorText(text));
        return;
    }
    ShowWaitAnim(QStringLiteral("Uppdaterar färgkodning av texten i dokumentet, vänta..."));
    editor->setVisible(false);
    insertAndColor(editor, text, true);
    editor->setVisible(true);
    HideWaitAnim();
}

void UpdateColorCoding()
{
    AppState &st = state();
    if (!Prefs::UseColorTaggs.get()) {
        msgBox(QStringLiteral("Uppdatera färgkodning"),
               QStringLiteral("Denna funktion kan ej användas då färgkodning av dokumenten är deaktiverad..."),
               MsgIcon::Exclamation);
        return;
    }
    st.DialogAnswer = msgBox(QStringLiteral("Viktigt"),
                             QStringLiteral("När du uppdaterar färgkodningen i dokumentet försvinner de eventuella "
                                            "bildmarkeringar du gjort.\n\nVill du uppdatera i alla fall?"),
                             MsgIcon::Question, MsgButtons::YesNo, Answer::Yes);
    if (st.DialogAnswer == Answer::No)
        return;
    Form1 *form = ActiveDocument();
    if (!form)
        return;
    RichEdit *ed = form->Text1;
    // Colours still waiting go in first, while the history they need off is
    // still as it was.
    ed->finishColoring();
    const QString old = ed->text();
    const QString t = editorText(old);
    // The caret (and a selection) stay where they were in the text; the
    // picture markers that go take no place.
    const auto place = [&old](int pos) { return pos - int(QStringView(old).first(qBound(0, pos, int(old.size()))).count(QChar(0xFFFC))); };
    const int selFrom = place(ed->selStart());
    const int selTo = place(ed->selStart() + ed->selLength());
    ShowWaitAnim(QStringLiteral("Bearbetar färgkodning av texten i dokumentet, vänta..."));
    ed->setVisible(false);
    // The text goes in anew in the plain text colour: marks, underlines and
    // pictures of the old text do not come along. Recolouring is no change
    // of the user's: with the history on (switching it off would empty it)
    // it is a step that undo and redo take together with the user's last
    // one, so the earlier history stays. With no history the recolouring is
    // left out of it altogether.
    QTextDocument *doc = ed->document();
    const bool inHistory = doc->isUndoAvailable();
    if (!inHistory)
        doc->setUndoRedoEnabled(false);
    QTextCharFormat base;
    base.setForeground(RichEdit::toQColor(textColor()));
    {
        RichEdit::EditStep step(ed);
        QTextCursor c(doc);
        c.select(QTextCursor::Document);
        c.removeSelectedText();
        c.setBlockCharFormat(base);
        c.insertText(t, base);
        ed->colorInStep(colorRuns(t, 0));
    }
    if (inHistory)
        ed->joinLastStepToPrevious();
    else
        doc->setUndoRedoEnabled(true);
    ed->setVisible(true);
    ed->select(selFrom, selTo - selFrom);
    HideWaitAnim();
    QCoreApplication::processEvents();
}

int MarkAllOccurrences(RichEdit *editor, const QString &text, int color, int colorFlag, int underlineFlag)
{
    QList<MarkRange> ranges;
    const int n = int(text.size());
    if (editor && n > 0)
        for (int pos = editor->find(text, 0, -1, RichEdit::NoHighlight); pos >= 0;
             pos = editor->find(text, pos + n, -1, RichEdit::NoHighlight))
            ranges.append({pos, n});
    return MarkRanges(editor, ranges, color, colorFlag, underlineFlag);
}

int MarkRanges(RichEdit *editor, const QList<MarkRange> &ranges, int color, int colorFlag, int underlineFlag)
{
    AppState &st = state();
    st.DialogAnswer = 0;
    if (!editor)
        return 0;
    int count = 0;
    Form1 *form = formOf(editor);
    if (!form)
        form = ActiveDocument();
    SetDocumentDirty(form);
    editor->finishColoring();
    const bool wasHidden = editor->hideSelection();
    editor->setHideSelection(true);
    // One undo step, and typing goes on in the text colour afterwards, as after any write.
    std::optional<DocWriter> writer;
    if (form && form->Text1 == editor)
        writer = DocWriter::forDocument(form, DocWriter::IfNone::Quiet);
    std::optional<DocWriter::Step> step;
    QTextCursor block(editor->document());
    if (writer)
        step.emplace(*writer);
    else
        block.beginEditBlock();
    for (const MarkRange &r : ranges) {
        if (r.length <= 0)
            continue;
        ++count;
        ++st.DialogAnswer;
        editor->select(r.start, r.length);
        if (colorFlag == 1)
            editor->setSelColor(color);
        if (underlineFlag == 1)
            editor->setSelUnderline(true);
    }
    if (!writer)
        block.endEditBlock();
    step.reset();
    editor->setHideSelection(wasHidden);
    return count;
}

void FindAndColorText()
{
    AppState &st = state();
    msgBox(QStringLiteral("Sök och markera text med färg"), QStringLiteral("Välj den färg som funnen text skall visas med..."),
           MsgIcon::Information);
    st.ChosenColor = NoColorChosen;
    Colorpalett::showModal();
    if (st.ChosenColor == NoColorChosen) {
        st.ChosenColor = QStringLiteral("FF00FF");
        msgBox(QStringLiteral("Färg ej angiven"),
               QStringLiteral("Ingen färg vald, programmet kommer att använda lila färg automatiskt..."),
               MsgIcon::Exclamation);
    }
    Form1 *form = ActiveDocument();
    if (!form)
        return;
    st.ChosenPath = inputBox(QStringLiteral("Ange text att söka efter:"), QStringLiteral("Sök och markera text med färg"),
                             form->Text1->selText());
    if (st.ChosenPath.isEmpty())
        return;
    MarkAllOccurrences(form->Text1, st.ChosenPath, HexColorToLong(st.ChosenColor), 1, 0);
    msgBox(QStringLiteral("Klart"),
           QString::number(st.DialogAnswer) + QStringLiteral(" textsträngar hittades och har markerats med angiven färg!"),
           MsgIcon::Information);
}

void SetColorTagg()
{
    DocWriter::setTyping(DocWriter::colorTarget(), PieceRole::Tag);
}

void SetColorText()
{
    DocWriter::setTyping(DocWriter::colorTarget(), PieceRole::Text);
}

void SetColorLink()
{
    DocWriter::setTyping(DocWriter::colorTarget(), PieceRole::Link);
}

void SetColorImg()
{
    DocWriter::setTyping(DocWriter::colorTarget(), PieceRole::Picture);
}

void SetColorRem()
{
    DocWriter::setTyping(DocWriter::colorTarget(), PieceRole::Comment);
}

void SetColorRem2()
{
    SetColorRem();
}

void SetColorBlack()
{
    if (!Prefs::UseColorTaggs.get())
        return;
    if (RichEdit *ed = DocWriter::colorTarget())
        ed->setTypingColor(0);
}

void BeginColorCoding()
{
    if (!Prefs::UseColorTaggs.get())
        return;
    ShowWaitAnim(QStringLiteral("Bearbetar färgkodning av texten i dokumentet, vänta..."));
    if (QWidget *editor = ActiveEditor())
        editor->setVisible(false);
}

void EndColorCoding()
{
    if (!Prefs::UseColorTaggs.get())
        return;
    if (QWidget *editor = ActiveEditor())
        editor->setVisible(true);
    HideWaitAnim();
}

void registerColorCodingCommands()
{
    Dispatcher::registerCommand(QStringLiteral("Uppdatera färgkodning"), [](CommandTool *) { UpdateColorCoding(); });
    Dispatcher::registerCommand(QStringLiteral("SökBytMedFärg"), [](CommandTool *) { FindAndColorText(); });
}
