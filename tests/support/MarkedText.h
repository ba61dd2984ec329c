#pragma once
#include <QString>
#include <QTest>

#include "core/base/Dispatcher.h"
#include "platform/RichEdit.h"

// A document's text with its caret or selection written into it: "ab|c" is
// the caret before "c", "a[b]c" the selection of "b". Tests of the writing
// tools set a document up from such a text and read the result back as one.
namespace MarkedText {

// The colour the set-up text is written in, told apart from every tag colour.
constexpr int TextColor = 0x123456;

inline void setUp(RichEdit *ed, const QString &marked)
{
    QString text = marked;
    const qsizetype caret = text.indexOf(u'|');
    const qsizetype open = text.indexOf(u'[');
    text.remove(u'|').remove(u'[').remove(u']');
    ed->setSelColor(TextColor);
    ed->setSelText(text);
    if (open >= 0)
        ed->select(int(open), int(marked.indexOf(u']') - open - 1));
    else
        ed->setSelStart(caret >= 0 ? int(caret) : int(text.size()));
    ed->document()->clearUndoRedoStacks();
}

inline QString marked(RichEdit *ed)
{
    QString t = ed->text();
    if (ed->selLength() == 0)
        return t.insert(ed->selStart(), u'|');
    t.insert(ed->selStart() + ed->selLength(), u']');
    return t.insert(ed->selStart(), u'[');
}

inline void run(const QString &tool)
{
    const CommandHandler h = Dispatcher::handler(tool);
    QVERIFY2(h, qPrintable(tool));
    h(nullptr);
}

} // namespace MarkedText
