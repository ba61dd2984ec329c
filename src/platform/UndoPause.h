#pragma once

class QTextDocument;

// While one lives, changes of the document's formats go unrecorded in its
// undo history, and the history there is stays whole. Qt's own switch
// (setUndoRedoEnabled) empties the history, so colouring a loaded text in
// the background could not go on once the user had typed. Only for format
// changes, inside an edit block opened before the pause and closed after
// it: text changed unrecorded would leave the recorded steps pointing at
// the wrong places.
class UndoPause {
public:
    explicit UndoPause(QTextDocument *doc);
    ~UndoPause();
    UndoPause(const UndoPause &) = delete;
    UndoPause &operator=(const UndoPause &) = delete;

private:
    QTextDocument *m_doc;
    bool m_wasRecording;
};
