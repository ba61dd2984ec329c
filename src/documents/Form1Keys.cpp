#include "Form1.h"

#include <QApplication>
#include <QBitmap>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTextDocument>
#include <new>

#include "core/base/Dispatcher.h"
#include "core/base/AppState.h"
#include "core/base/Preferences.h"
#include "core/help/Help.h"
#include "core/base/MainWindow.h"
#include "documents/ColorCoding.h"
#include "documents/DocumentHooks.h"
#include "documents/DocWriter.h"
#include "documents/Documents.h"
#include "documents/DocumentsInternal.h"
#include "documents/EditCommands.h"
#include "documents/SyntaxHelp.h"
#include "platform/CommandBar.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"

// The editor's keystroke, mouse and clipboard handling, with the typing
// assistance that runs on every typed character. Nothing here may touch the
// whole text on a keystroke: documents can be many megabytes.

namespace {

constexpr int ShiftBit = 1;
constexpr int CtrlBit = 2;
constexpr int AltBit = 4;

// The left edge of the editor (in twips) where the pointer becomes the
// mirrored arrow that points up and to the right.
constexpr int LeftEdgeTwips = 210;

Qt::KeyboardModifiers modifiersOf(int shift)
{
    Qt::KeyboardModifiers m;
    if (shift & ShiftBit)
        m |= Qt::ShiftModifier;
    if (shift & CtrlBit)
        m |= Qt::ControlModifier;
    if (shift & AltBit)
        m |= Qt::AltModifier;
    return m;
}

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool movesCaret(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

const QCursor &leftEdgeCursor()
{
    static const QCursor cursor = [] {
        // The standard arrow, mirrored, tip at (12, 0).
        const QPolygon arrow({QPoint(12, 0), QPoint(12, 16), QPoint(8, 12), QPoint(5, 19), QPoint(3, 18),
                              QPoint(6, 11), QPoint(1, 11)});
        QPixmap pix(32, 32);
        pix.fill(Qt::transparent);
        QPainter p(&pix);
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        p.drawPolygon(arrow);
        p.end();
        return QCursor(pix, 12, 0);
    }();
    return cursor;
}

RichEdit *activeEditor()
{
    Form1 *f = ActiveDocument();
    return f ? f->Text1 : nullptr;
}

// Characters an input method commits (dead keys, compose sequences) are typed
// characters too: they go through the same key-press handling.
class CommitFilter : public QObject {
public:
    explicit CommitFilter(Form1 *form) : QObject(form), m_form(form) { setObjectName(QStringLiteral("CommitFilter")); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::InputMethod)
            return false;
        auto *ime = static_cast<QInputMethodEvent *>(event);
        if (ime->commitString().isEmpty() || !ime->preeditString().isEmpty() || ime->replacementLength() != 0)
            return false;
        const QString text = ime->commitString();
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c.isHighSurrogate() && i + 1 < text.size()) {
                m_form->Text1->setSelText(text.mid(i, 2));
                ++i;
                continue;
            }
            int keyAscii = c.unicode();
            m_form->Text1_KeyPress(keyAscii);
            if (keyAscii != 0)
                m_form->Text1->setSelText(QString(QChar(keyAscii)));
        }
        return true;
    }

private:
    Form1 *m_form;
};

void ensureCommitFilter(Form1 *form)
{
    if (form->findChild<CommitFilter *>(QStringLiteral("CommitFilter"), Qt::FindDirectChildrenOnly))
        return;
    form->Text1->installEventFilter(new CommitFilter(form));
}

// The start tag that a ">" typed at pos closes, as "<" and its name as
// written ("<table", "<TABLE"): from the nearest "<" before pos up to the
// first blank or line break after it. Empty when a ">" comes first (this one
// closes no tag) or no "<" stands within a tag's reach. Read character by
// character: the document may be many megabytes.
QString startTagBefore(const QTextDocument *doc, int pos)
{
    constexpr int Reach = 4096;
    const int stop = qMax(0, pos - Reach);
    for (int i = pos - 1; i >= stop; --i) {
        const QChar c = doc->characterAt(i);
        if (c == u'>')
            return QString();
        if (c != u'<')
            continue;
        QString tag(u'<');
        for (int j = i + 1; j < pos; ++j) {
            const QChar n = doc->characterAt(j);
            if (n.isSpace())
                break;
            tag += n;
        }
        return tag;
    }
    return QString();
}

// The Swedish letters and the entity names they become, without the ";"
// (the typed character becomes the ";").
const char *swedishEntity(int c)
{
    switch (c) {
    case 246:
        return "&ouml";
    case 229:
        return "&aring";
    case 228:
        return "&auml";
    case 214:
        return "&Ouml";
    case 197:
        return "&Aring";
    case 196:
        return "&Auml";
    default:
        return nullptr;
    }
}

} // namespace

void Form1::Text1_Change()
{
    QList<DocumentState> &states = DocStates();
    if (Tag <= 0 || Tag >= states.size())
        return;
    if (!states[Tag].Dirty)
        SetDocumentDirty(this);
}

void Form1::Text1_GotFocus()
{
    ensureCommitFilter(this);
    ShowRowCount();
}

void Form1::Text1_Click()
{
    ShowRowCount();
    if (const QCursor *c = QApplication::overrideCursor(); c && c->shape() == Qt::WhatsThisCursor)
        ShowButtonHelp(QStringLiteral("Inkludera HTML-radmatning vid entertryck"));
}

void Form1::Text1_KeyDown(int &keyCode, int shift)
{
    if (CommandBar *bar = mainBar(); bar && keyCode != 0) {
        if (bar->isShortcut(keyCode, modifiersOf(shift))) {
            keyCode = 0;
            return;
        }
    }
    if (movesCaret(keyCode))
        ForgetTypedTag();
    // The editor's own Shift+Enter would give a soft break that is no line
    // break in the file, so the modified Enters break the line here.
    // The modified Enters and Ctrl+Space write through the document's writer:
    // each is one undo step and ends in the text colour outside a tag.
    if (isEnter(keyCode) && (shift & ShiftBit)) {
        keyCode = 0;
        if (std::optional<DocWriter> w = DocWriter::forDocument(this, DocWriter::IfNone::Quiet)) {
            const DocWriter::Step step(*w);
            w->write(PieceRole::Tag, QStringLiteral("<BR>"));
            int enter = 13;
            Text1_KeyPress(enter);
            if (enter == 13)
                w->write(PieceRole::Text, QStringLiteral("\n"));
        }
        return;
    }
    if (isEnter(keyCode) && (shift & AltBit)) {
        keyCode = 0;
        if (std::optional<DocWriter> w = DocWriter::forDocument(this, DocWriter::IfNone::Quiet))
            w->write({{PieceRole::Tag, QStringLiteral("<HR>")}, {PieceRole::Text, QStringLiteral("\n")}});
        return;
    }
    if (isEnter(keyCode) && (shift & CtrlBit)) {
        keyCode = 0;
        if (std::optional<DocWriter> w = DocWriter::forDocument(this, DocWriter::IfNone::Quiet))
            w->write({{PieceRole::Tag, QStringLiteral("<P>")}, {PieceRole::Text, QStringLiteral("\n")}});
        return;
    }
    if (keyCode == Qt::Key_Space && (shift & CtrlBit)) {
        if (std::optional<DocWriter> w = DocWriter::forDocument(this, DocWriter::IfNone::Quiet))
            w->write(PieceRole::Text, QStringLiteral(" &#160; "));
        return;
    }
    if (!(shift & CtrlBit))
        return;
    if (keyCode == Qt::Key_C) {
        keyCode = 0;
        EditCopy();
    } else if (keyCode == Qt::Key_V) {
        keyCode = 0;
        EditPaste();
    } else if (keyCode == Qt::Key_X) {
        keyCode = 0;
        EditCut();
    }
}

void Form1::Text1_KeyPress(int &keyAscii)
{
    AppState &st = state();
    if (st.HelpPaneShown) {
        st.HelpPaneShown = false;
        ArrangeSyntaxHelp(1);
    }
    if (keyAscii == 0)
        return;

    if (Prefs::SyntaxHelp.get()) {
        st.TypedBuf += QChar(keyAscii);
        if (keyAscii == ' ') {
            const qsizetype lt = st.TypedBuf.indexOf(QLatin1Char('<'));
            if (lt >= 0) {
                QString tag = st.TypedBuf.mid(lt);
                ShowSyntaxHelp(tag);
            }
            st.TypedBuf.clear();
        }
    }

    if (Prefs::AssistanceHelp.get()) {
        st.HintBuf += QChar(keyAscii);
        if (keyAscii == ' ') {
            const qsizetype lt = st.HintBuf.indexOf(QLatin1Char('<'));
            if (lt >= 0) {
                QString name = st.HintBuf.mid(lt + 1);
                ShowTagFamilyHint(name);
            }
            st.HintBuf.clear();
        }
    }

    if (Prefs::BrYes.get() && keyAscii == 13) {
        if (std::optional<DocWriter> w = DocWriter::forDocument(this, DocWriter::IfNone::Quiet))
            w->write(PieceRole::Tag, QStringLiteral("<BR>"));
    }

    if (Prefs::KonvSweCharYes.get()) {
        if (const char *entity = swedishEntity(keyAscii)) {
            Text1->setSelText(QLatin1String(entity));
            keyAscii = ';';
        }
    }

    if (keyAscii == 13) {
        SetColorText();
        st.TypedBuf.clear();
    }

    // The first character after "<" decides the colour of the tag being typed.
    if (AfterLt == 1) {
        AfterLt = 0;
        if (st.InTag && keyAscii == '!') {
            keyAscii = 0;
            SetColorRem2();
            Text1->setSelText(QStringLiteral("!"));
        } else if (st.InTag && (keyAscii == 'I' || keyAscii == 'i')) {
            const QChar c(keyAscii);
            keyAscii = 0;
            SetColorImg();
            Text1->setSelText(QString(c));
        } else if (st.InTag && (keyAscii == 'A' || keyAscii == 'a')) {
            const QChar c(keyAscii);
            keyAscii = 0;
            SetColorLink();
            Text1->setSelText(QString(c));
        }
    }

    if (keyAscii == '<') {
        keyAscii = 0;
        Text1->setSelText(QStringLiteral("<"));
        SetColorTagg();
        AfterLt = 1;
    } else if (keyAscii == '>') {
        // The end tag answers the start tag this ">" closes as the page holds
        // it now, whatever was typed, deleted, undone or found on the way.
        QString tag = Prefs::SyntaxHelp.get() ? startTagBefore(Text1->document(), Text1->selStart()) : QString();
        st.TypedBuf.clear();
        keyAscii = 0;
        SetColorText();
        if (Form1 *w = ActiveDocument()) {
            w->hlpText->setVisible(false);
            w->MoreHlp->setVisible(false);
        }
        ArrangeSyntaxHelp(1);
        Text1->setSelText(QStringLiteral(">"));
        if (!tag.isEmpty()) {
            const QString end = AddEndTag(tag);
            st.ChosenPath = end;
            if (!end.isEmpty()) {
                // The end tag is one undo step of its own, the caret between the two tags.
                if (std::optional<DocWriter> w = DocWriter::forDocument(this, DocWriter::IfNone::Quiet)) {
                    w->write({{PieceRole::Text, QStringLiteral("<")}, {PieceRole::Tag, end},
                              {PieceRole::Text, QStringLiteral(">")}});
                    Text1->setSelStart(Text1->selStart() - int(end.size() + 2));
                }
            }
        }
        AfterLt = 0;
    }
}

void Form1::Text1_KeyUp(int keyCode, int)
{
    if (!m_placingCaret) {
        switch (keyCode) {
        case Qt::Key_Delete:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Up:
        case Qt::Key_Down:
            ShowRowCount();
            break;
        default:
            break;
        }
    }
    // Home and End leave a tag: type on in the text colour.
    if (keyCode == Qt::Key_Home || keyCode == Qt::Key_End)
        SetColorText();
}

void Form1::Text1_MouseDown(int, int, int, int)
{
    ForgetTypedTag();
    documentHooks().closeAttributeDialog();
}

void Form1::Text1_MouseMove(int, int, int x, int)
{
    QWidget *vp = Text1->viewport();
    const bool atEdge = x < LeftEdgeTwips;
    const bool showingEdge = vp->cursor().shape() == Qt::BitmapCursor;
    if (atEdge && !showingEdge)
        vp->setCursor(leftEdgeCursor());
    else if (!atEdge && showingEdge)
        vp->setCursor(Qt::IBeamCursor);
}

void Form1::Text1_MouseUp(int button, int, int x, int y)
{
    if (button != 2)
        return;
    const QPoint point(qRound(x * Text1->logicalDpiX() / 1440.0), qRound(y * Text1->logicalDpiY() / 1440.0));
    const int clicked = Text1->cursorForPosition(point).position();
    Text1->setSelStart(clicked);
    // Select the text of the tag around the click, between its "<" and ">".
    Text1->upTo(QStringLiteral("<"), false, false);
    const int start = Text1->selStart();
    const QString &text = Text1->text();
    if (start == 0 || text.at(start - 1) != QLatin1Char('<')) {
        Text1->setSelStart(clicked);
        return;
    }
    Text1->span(QStringLiteral(">"), true, true);
    const int end = Text1->selStart() + Text1->selLength();
    if (end >= text.size() || text.at(end) != QLatin1Char('>')) {
        Text1->setSelStart(clicked);
        return;
    }
    documentHooks().showAttributeDialog();
}

void Form1::MoreHlp_Click()
{
    setCursor(Qt::WaitCursor);
    Form1 *w = ActiveDocument();
    ShowHelpKey(w ? w->MoreHlpTag : MoreHlpTag);
    unsetCursor();
}

void Form1::Form_Resize()
{
    ensureCommitFilter(this);
    LayOutDocWindow(this, hlpText->isHidden() ? 1 : 2);
}

void EditCopy()
{
    RichEdit *ed = activeEditor();
    if (!ed)
        return;
    QString t = ed->selText();
    t.remove(QChar(0xFFFC));
    QGuiApplication::clipboard()->setText(t);
}

void EditCut()
{
    RichEdit *ed = activeEditor();
    if (!ed)
        return;
    EditCopy();
    ed->setSelText(QString());
}

void EditPaste()
{
    RichEdit *ed = activeEditor();
    if (!ed)
        return;
    try {
        const QString t = QGuiApplication::clipboard()->text();
        // Nothing to paste: a selection is kept, not deleted.
        if (t.isEmpty())
            return;
        ColorCoding::insertAndColor(ed, t, false);
        ed->setFocus();
    } catch (const std::bad_alloc &) {
        msgBox(QStringLiteral("Minnesbrist"), QStringLiteral("Minnet är slut i klippbordet, kommandot avbryts..."),
               MsgIcon::Critical);
    }
}

void registerClipboardCommands()
{
    Dispatcher::registerCommand(QStringLiteral("Kopiera"), [](CommandTool *) { EditCopy(); });
    Dispatcher::registerCommand(QStringLiteral("Klipp ut"), [](CommandTool *) { EditCut(); });
    Dispatcher::registerCommand(QStringLiteral("Klistra in"), [](CommandTool *) { EditPaste(); });
}
