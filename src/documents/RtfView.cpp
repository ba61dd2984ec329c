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

} // namespace

void loadRtfView(RichEdit *editor, const Rtf::Document &document)
{
    if (!editor)
        return;
    QTextDocument *doc = editor->document();
    editor->setText(QString());
    doc->setUndoRedoEnabled(false);
    QTextCursor c(doc);
    c.beginEditBlock();
    bool first = true;
    for (const Rtf::Block &b : document.blocks) {
        if (!first)
            c.insertBlock();
        first = false;
        if (!b.tableRow) {
            insertRuns(c, b.runs);
            continue;
        }
        for (qsizetype i = 0; i < b.cells.size(); ++i) {
            if (i > 0)
                c.insertText(QStringLiteral("\t"), QTextCharFormat());
            insertRuns(c, b.cells.at(i));
        }
    }
    c.endEditBlock();
    doc->setUndoRedoEnabled(true);
    doc->setModified(false);
    editor->setSelStart(0);
}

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

QString UnsavedName(const Form1 *form)
{
    if (!form || !form->isNeverSaved())
        return QString();
    const QString prefix = QStringLiteral("Dokument:") + QString::number(form->Tag) + QLatin1Char(' ');
    const QString caption = form->Caption();
    return caption.startsWith(prefix) ? caption.mid(prefix.size()) : QString();
}
