#pragma once
#include <optional>

class QTextDocument;

// While one lives, changes of the document's formats go unrecorded in its
// undo history, and the history there is stays whole. Qt's own switch
// (setUndoRedoEnabled) empties the history, so colouring a loaded text in
// the background could not go on once the user had typed. Only for format
// changes, inside an edit block opened before the pause and closed after
// it: text changed unrecorded would leave the recorded steps pointing at
// the wrong places.
//
// The pause reaches into the private half of Qt's document, laid out as in
// the Qt the program was built against. With another Qt library in use (a
// point release installed under the built program may lay it out
// differently) it is not usable: it then leaves the document alone, and the
// caller uses Qt's own switch instead.
class UndoPause {
public:
    explicit UndoPause(QTextDocument *doc);
    ~UndoPause();
    UndoPause(const UndoPause &) = delete;
    UndoPause &operator=(const UndoPause &) = delete;

    // Whether the Qt library in use is the one the program was built
    // against; looked at once, on first use.
    static bool usable();
    // Puts another answer in place (nothing: look at the versions again),
    // so a test can run the editor the way it runs under another Qt.
    static void setUsable(std::optional<bool> usable);
    // The check usable() makes: the running Qt's version text against the
    // one the program was built with.
    static bool sameQt(const char *running, const char *built);

private:
    QTextDocument *m_doc = nullptr;   // null when not usable
    bool m_wasRecording = false;
};
