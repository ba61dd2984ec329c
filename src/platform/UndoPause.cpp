#include "UndoPause.h"

#include <QTextDocument>
#include <QtGlobal>
#include <cstring>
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

std::optional<bool> &decided()
{
    static std::optional<bool> usable;
    return usable;
}

} // namespace

bool UndoPause::sameQt(const char *running, const char *built)
{
    // A renamed member fails the build, a moved one would not: only the very
    // release the private header came from is trusted.
    return running && built && std::strcmp(running, built) == 0;
}

bool UndoPause::usable()
{
    std::optional<bool> &u = decided();
    if (!u)
        u = sameQt(qVersion(), QT_VERSION_STR);
    return *u;
}

void UndoPause::setUsable(std::optional<bool> usable)
{
    decided() = usable;
}

UndoPause::UndoPause(QTextDocument *doc)
{
    if (!doc || !usable())
        return;
    m_doc = doc;
    m_wasRecording = recording(doc);
    recording(doc) = false;
}

UndoPause::~UndoPause()
{
    if (m_doc)
        recording(m_doc) = m_wasRecording;
}
