/*
 * Shows a read RTF file in the editor. formatOf turns the reader's character formats into Qt
 * formats, insertRuns writes runs with pictures as grey italic "[Bild]", and ViewLoader is a sink
 * that writes each block as it arrives. Both loadRtfView overloads build a loader, which clears
 * the editor and opens one edit block with undo off, feed it the blocks, then call finish. The
 * last two functions build and read back the "Dokument:<Tag> name" caption of a document not yet
 * saved.
 */
#include "RtfView.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "documents/DocumentsInternal.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "documents/RtfReader.h"
#include "platform/CommandBar.h"
#include "platform/RichEdit.h"

namespace {

// Only the attributes the file gave are set, so the rest come from the editor's defaults. Example:
// 24 half points give 12 pt.
QTextCharFormat formatOf(const Rtf::CharFormat &f)
{
    QTextCharFormat out;
    if (f.bold)
        out.setFontWeight(QFont::Bold);
    if (f.italic)
        out.setFontItalic(true);
    if (f.underline)
        out.setFontUnderline(true);
    if (f.halfPoints > 0)
        out.setFontPointSize(f.halfPoints / 2.0);
    if (f.rgb >= 0)
        out.setForeground(QColor(QRgb(0xFF000000u | quint32(f.rgb))));
    return out;
}

void insertRuns(QTextCursor &c, const Rtf::Runs &runs)
{
    for (const Rtf::Run &run : runs) {
        if (!run.picture.isEmpty()) {
            QTextCharFormat f = formatOf(run.format);
            f.setForeground(QColor(Qt::gray));
            f.setFontItalic(true);
            c.insertText(QStringLiteral("[Bild]"), f);
            continue;
        }
        c.insertText(run.text, formatOf(run.format));
    }
}

// Puts the blocks into the editor as the reader hands them over, so that the
// file is never held as a model beside the editor's own text.
class ViewLoader : public Rtf::BlockSink {
public:
    explicit ViewLoader(RichEdit *editor) : m_editor(editor), m_doc(editor->document())
    {
        m_editor->setText(QString());
        m_doc->setUndoRedoEnabled(false);
        m_cursor = QTextCursor(m_doc);
        m_cursor.beginEditBlock();
    }

    // A new editor block is opened before every block but the first, so the text starts with no
    // empty line. A table row becomes one line, its cells separated by tabs in the default format.
    void block(const Rtf::Block &b) override
    {
        if (!m_first)
            m_cursor.insertBlock();
        m_first = false;
        if (!b.tableRow) {
            insertRuns(m_cursor, b.runs);
            return;
        }
        for (qsizetype i = 0; i < b.cells.size(); ++i) {
            if (i > 0)
                m_cursor.insertText(QStringLiteral("\t"), QTextCharFormat());
            insertRuns(m_cursor, b.cells.at(i));
        }
    }

    // Must be called after the last block: it closes the edit block, turns undo back on, marks the
    // text unmodified and puts the caret at the start.
    void finish()
    {
        m_cursor.endEditBlock();
        m_doc->setUndoRedoEnabled(true);
        m_doc->setModified(false);
        m_editor->setSelStart(0);
    }

private:
    RichEdit *m_editor;
    QTextDocument *m_doc;
    QTextCursor m_cursor;
    bool m_first = true;
};

} // namespace

void loadRtfView(RichEdit *editor, const Rtf::Document &document)
{
    if (!editor)
        return;
    ViewLoader loader(editor);
    for (const Rtf::Block &b : document.blocks)
        loader.block(b);
    loader.finish();
}

QStringList loadRtfView(RichEdit *editor, const QByteArray &rtf)
{
    if (!editor)
        return {};
    ViewLoader loader(editor);
    const QStringList problems = Rtf::read(rtf, loader);
    loader.finish();
    return problems;
}

// Sets the form's caption "Dokument:", the Tag, a space and the name, then the tool button's text
// and tip; the document tab is chosen by that same caption.
void ShowUnsavedName(Form1 *form, const QString &name, const QString &buttonCaption)
{
    if (!form)
        return;
    const QString caption = QStringLiteral("Dokument:") + QString::number(form->Tag) + QLatin1Char(' ') + name;
    form->setCaption(caption);
    if (CommandTool *t = DocTool(form->Tag)) {
        t->setCaption(buttonCaption.isEmpty() ? name : buttonCaption);
        // The band finds the active document's button by its tip.
        t->setToolTip(caption);
    }
    SelectDocTab(caption);
    RefreshBar();
}

// The reverse of ShowUnsavedName: the name after the caption's prefix, or empty when the form has
// been saved or its caption lacks the prefix.
QString UnsavedName(const Form1 *form)
{
    if (!form || !form->isNeverSaved())
        return QString();
    const QString prefix = QStringLiteral("Dokument:") + QString::number(form->Tag) + QLatin1Char(' ');
    const QString caption = form->Caption();
    return caption.startsWith(prefix) ? caption.mid(prefix.size()) : QString();
}
