#include "UndoPause.h"

#include <QTextDocument>
#include <private/qtextdocument_p.h>

namespace {

// Qt offers no public way to leave a change out of the history without
// emptying it; the recording flag is a private member of the document's
// private half. An explicit instantiation may name a private member, so
// this reaches it without changing any access rules; should Qt rename it,
// the build fails here instead of the program misbehaving.
template <typename Tag, typename Tag::Type Member>
struct Reach {
    friend typename Tag::Type member(Tag) { return Member; }
};

struct RecordsUndo {
    using Type = bool QTextDocumentPrivate::*;
    friend Type member(RecordsUndo);
};

template struct Reach<RecordsUndo, &QTextDocumentPrivate::undoEnabled>;

bool &recording(QTextDocument *doc)
{
    return QTextDocumentPrivate::get(doc)->*member(RecordsUndo{});
}

} // namespace

UndoPause::UndoPause(QTextDocument *doc) : m_doc(doc), m_wasRecording(recording(doc))
{
    recording(doc) = false;
}

UndoPause::~UndoPause()
{
    recording(m_doc) = m_wasRecording;
}
