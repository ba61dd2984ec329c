#pragma once
#include <QColor>
#include <QImage>
#include <QList>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <functional>

#include "platform/ColorLayer.h"

class QMimeData;
class QTextBlock;
class QTimer;

// The document editor: a plain-text editor whose document keeps character
// formats (colours, underline) and inline pictures. Positions count every
// character once, a line break included; a picture is one character
// (U+FFFC) in text() and selText() so positions agree, and it is never part
// of toRawText(), the text that is saved.
//
// Colours are colour numbers: red in the low byte, green in the second,
// blue in the third.
//
// Lines wrap at word boundaries, except a line that holds a run of more than
// 2,000 characters with no blank in it: that line wraps anywhere, since
// breaking such a run at word boundaries costs time that grows with the
// square of its length. Once the run is gone the line wraps between words
// again; other lines never notice it.
class RichEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    enum FindOption { WholeWord = 2, MatchCase = 4, NoHighlight = 8 };

    // pos, length and a colour number
    using ColorRun = ColorLayer::Run;

    explicit RichEdit(QWidget *parent = nullptr);
    ~RichEdit() override;

    // The whole text, line breaks as "\n", pictures as U+FFFC.
    QString text() const;
    // Replaces the whole text; it takes the typing format.
    void setText(const QString &text);
    // The text to save: line breaks as "\n", pictures left out, no-break spaces kept.
    QString toRawText() const;
    int textLength() const;

    // The selection. A caret is an empty selection.
    QString selText() const;
    // Replaces the selection (or inserts at the caret) in the typing format
    // and leaves the caret after the new text.
    void setSelText(const QString &text);
    int selStart() const;
    // Leaves a caret at pos (no selection).
    void setSelStart(int pos);
    int selLength() const;
    // Selects length characters from selStart().
    void setSelLength(int length);
    void select(int start, int length);

    // Colour of the selection's first character, or the typing colour at the caret.
    int selColor() const;
    // With a selection: colours it. Without one: the typing colour of what is inserted next.
    void setSelColor(int colorNumber);
    bool selUnderline() const;
    void setSelUnderline(bool on);
    // The colour of what is typed or put in next, at the caret or in place
    // of the selection. Text already there keeps its colour; the colour
    // lasts until the caret or the selection moves.
    void setTypingColor(int colorNumber);
    // The colour the next typed character gets.
    int typingColor() const;

    // Looks for what from start up to end (-1: the end of the text). Returns
    // the position found or -1. Case is ignored unless MatchCase is given;
    // unless NoHighlight is given, the occurrence found becomes the selection.
    int find(const QString &what, int start = 0, int end = -1, int options = 0);

    // Moves the caret up to (not onto) the first character that is in
    // charSet (negate: not in it), forwards or backwards. Nothing found: the
    // caret goes to the end (forwards) or the start (backwards) of the text.
    void upTo(const QString &charSet, bool forward = true, bool negate = false);
    // Extends the selection forwards (or backwards) over the characters that
    // are in charSet (negate: that are not in it).
    void span(const QString &charSet, bool forward = true, bool negate = false);

    // While true the selection is kept but not drawn. Shown again while an
    // EditStep is open, it is drawn when the outermost step ends: inside the
    // step the lines are not laid out anew, and drawing a selection over
    // lines laid out for the old text reads past their end.
    bool hideSelection() const { return m_hideSelection; }
    void setHideSelection(bool hide);

    // Program edits made while it lives are one undo step. The step is
    // opened at the caret, so undo and redo put the caret back where the
    // change was, not at the start of the text. Colours still waiting near
    // the caret are put in first, outside the step; a step that changes
    // places far apart calls finishColoring() before it. Steps nest; pause and resume let the lines be laid out in
    // between (a move by screen lines needs them): resumed, the step goes on
    // as the same undo step if it already changed something.
    class EditStep {
    public:
        explicit EditStep(RichEdit *editor);
        ~EditStep();
        EditStep(const EditStep &) = delete;
        EditStep &operator=(const EditStep &) = delete;
        void pause();
        void resume();

    private:
        QPointer<RichEdit> m_editor;
        QTextCursor m_block;
        int m_undoStepsBefore = 0;
        bool m_open = false;
    };

    // One replacement: length characters at pos become text.
    struct TextChange {
        int pos;
        int length;
        QString text;
        bool operator==(const TextChange &) const = default;
    };
    // Makes the changes one after another, each at its position in the text
    // as the ones before it left it, as one undo step opened at the caret
    // (undo and redo put the caret back there); the caret ends after the last
    // change's text. Colours still waiting are put in first. The selection is
    // hidden and the editor not drawn meanwhile. Unless a step of the
    // program's is open around it, meanwhile is called about every 40 ms of
    // work with the number of changes made so far (0 while the colours go
    // in), the text then whole and told, so that it may turn to the
    // program's events.
    void replaceEach(const QList<TextChange> &changes, const std::function<void(qsizetype made)> &meanwhile = {});

    // The undo step just made goes with the one before it: undo (the key or
    // undo()) takes back both, and redo brings both back.
    void joinLastStepToPrevious();
    // Undo and redo of the document, keeping such pairs together.
    void undo();
    void redo();

    // Colours many runs (sorted, not overlapping), meant for a text just put
    // in, in one format. Not counted as a change of the text, nor as a
    // modification of the document, nor as a step in the undo history. A
    // big set is coloured where it is on screen first and the rest a little
    // at a time while the program is idle, edits or no edits: the runs follow
    // the text. An edit, a colour question or a colour change first colours
    // the lines around the place it concerns, never more, so no key waits.
    // (Where the undo pause is not usable, see UndoPause, the first of them
    // colours everything instead, and the history starts after it.)
    void applyColorRuns(const QList<ColorRun> &runs);
    // Colours runs (sorted, not overlapping) as part of the undo step being
    // made, or of the last one made: undo and redo take the colours along
    // with the text. Not counted as a change of the text.
    void colorInStep(const QList<ColorRun> &runs);
    // How text that comes in from outside (the editor's own paste, the
    // middle button, a drop) is coloured: the runs for text standing at
    // offset, put in with it as one step. Without a rule it keeps the
    // typing colour.
    using ColorRule = std::function<QList<ColorRun>(QStringView text, int offset)>;
    void setColorRule(ColorRule rule) { m_colorRule = std::move(rule); }
    // Colours at once whatever still waits (for work on the whole text).
    void finishColoring();
    // Colours at once what still waits in [from, to) and in the lines around
    // it, for a reader of the formats there or before an edit there.
    void colorAround(int from, int to);
    bool isColoring() const { return !m_waiting.isEmpty(); }

    // Inserts a picture at the caret. It is shown, never saved, so it is no
    // change of the text (unless it replaces a selection).
    void insertPicture(const QImage &image);
    int pictureCount() const;

    // Lines of the document (at least 1) and the line (from 1) that holds
    // the caret or the start of the selection.
    int lineCount() const;
    int caretLine() const;

    // Lines at least this long keep their shaped text between layouts while
    // they hold the caret or are on screen (see keepLongLayouts).
    static constexpr int KeptLayoutLength = 1000;
    // Whether the line holding pos keeps its shaped text now.
    bool keepsLayoutAt(int pos) const;

    void setBackColor(int colorNumber);

    static QColor toQColor(int colorNumber);
    static int toColorNumber(const QColor &color);

    // Alt with a letter: the key of a menu or a button, which the editor
    // never types (AltGr does not come as Alt, and Ctrl+Alt is left to the
    // keyboard's own use).
    static bool isMenuKey(const QKeyEvent *event);

Q_SIGNALS:
    // The text changed (typing, deleting or any program edit); colour and
    // underline changes do not count.
    void change();
    // The last waiting colour runs were applied.
    void coloringFinished();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    class SteadyWidthLayout;
    SteadyWidthLayout *m_layout = nullptr;

    QTextCursor cur() const;
    void setCur(const QTextCursor &c);
    const QString &cachedText() const;
    void onContentsChange(int from, int removed, int added);
    static QList<QImage> imagesIn(const QMimeData *source);
    void colorNow(const QList<ColorRun> &runs);
    void colorAroundSelection();
    void colorWaitingOnScreen();
    void colorSomeWaiting();
    void keepLongLayouts();
    void keepLayoutOf(const QTextBlock &block);
    bool typingColorWaitsFor(const QTextCursor &c) const;
    void forgetTypingColorUnlessAt(const QTextCursor &c);
    // What an edit of the user's (a key, an input method, a paste) does to
    // the selection: begin before it, end after it.
    struct SelectionEdit {
        bool active = false;
        int start = 0;
        int lengthAfterRemoval = 0;
        quint64 edits = 0;
        QTextCharFormat format;
    };
    SelectionEdit beginSelectionEdit();
    void endSelectionEdit(const SelectionEdit &edit);

    bool m_hideSelection = false;
    bool m_showSelectionAfterStep = false;
    int m_editSteps = 0;
    void stepEnded();
    QTextCursor m_hiddenCursor;
    // Changes of formats only, and a picture put in: neither is a change of
    // the text (the picture still moves what follows it).
    int m_formatOnly = 0;
    int m_pictureOnly = 0;
    mutable QString m_text;
    mutable bool m_textValid = false;
    int m_pictureSerial = 0;
    QObject *m_pictureHandler = nullptr;
    ColorLayer m_waiting;   // runs not yet applied
    ColorRule m_colorRule;
    QTimer *m_colorTimer = nullptr;
    // A typing colour set while there was a selection: it is for the text
    // that replaces that selection, so it waits here instead of colouring it.
    QTextCursor m_typingAt;
    QTextCharFormat m_typingFormat;
    int m_selectionEdits = 0;
    // Text changes so far, and where the latest one began.
    quint64 m_textEdits = 0;
    int m_lastEditFrom = 0;
    // The long lines whose layouts keep their shaped text, one cursor at
    // each (cursors follow the edits; a block handle would not).
    QList<QTextCursor> m_keptLayouts;
};
