#pragma once
#include <QList>
#include <vector>

// Colour runs waiting to be applied to a text: sorted, not overlapping, and
// their positions follow the edits of the text. A big document's tags are
// coloured on screen first and the rest bit by bit, so the runs wait here.
//
// The runs are kept in chunks of a few hundred, each with its own offset, so
// an edit touches one chunk and moves the rest by changing one number each.
class ColorLayer {
public:
    struct Run {
        int pos = 0;
        int length = 0;
        int color = 0;
        bool operator==(const Run &o) const { return pos == o.pos && length == o.length && color == o.color; }
    };

    // Replaces every run. The runs must be sorted by position and must not
    // overlap; empty runs are left out.
    void reset(const QList<Run> &runs);
    void clear();
    bool isEmpty() const { return m_chunks.empty(); }
    qsizetype size() const;

    // The text changed at from: removed characters went and added ones came
    // in their place. Colour in the removed part goes, a run cut by the edit
    // keeps both ends, and what follows moves with the text. The new
    // characters are not covered.
    void textChanged(int from, int removed, int added);
    // Removes the colour of [from, to); runs cut there keep their ends.
    void clip(int from, int to);

    // Removes and returns up to n runs from the start.
    QList<Run> takeFirst(qsizetype n);

    // The runs that cover any of [from, to), cut to it.
    QList<Run> runsIn(int from, int to) const;
    QList<Run> all() const;

private:
    struct Chunk {
        int shift = 0;
        std::vector<Run> runs;   // positions without shift
        int first() const { return runs.front().pos + shift; }
        int end() const { return runs.back().pos + runs.back().length + shift; }
    };

    // The first chunk whose last run ends after pos.
    std::size_t chunkAfter(int pos) const;
    void splice(int from, int to, int delta);
    void appendChunks(std::vector<Chunk> &out, std::vector<Run> &&runs) const;

    std::vector<Chunk> m_chunks;
};
