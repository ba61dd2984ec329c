/*
 * Stores colour runs in chunks whose run positions are relative to a per-chunk shift. Edits go
 * through splice. It finds the chunks that touch the edited range and turns their runs back into
 * absolute positions. It then cuts the runs at the range, rebuilds them with appendChunks and
 * moves every later chunk by changing only its shift. Every query adds the shift back when it
 * reads a run.
 */
#include "ColorLayer.h"

#include <algorithm>

namespace {

// This is the target chunk size. A run list of up to twice this size stays in one chunk, so small
// edits do not leave many tiny chunks.
constexpr std::size_t kChunkRuns = 512;

} // namespace

void ColorLayer::appendChunks(std::vector<Chunk> &out, std::vector<Run> &&runs) const
{
    if (runs.empty())
        return;
    // For example, 1000 runs stay in one chunk, while 1100 runs become chunks of 512, 512 and 76.
    if (runs.size() <= 2 * kChunkRuns) {
        Chunk c;
        c.runs = std::move(runs);
        out.push_back(std::move(c));
        return;
    }
    for (std::size_t i = 0; i < runs.size(); i += kChunkRuns) {
        Chunk c;
        const std::size_t n = std::min(kChunkRuns, runs.size() - i);
        c.runs.assign(runs.begin() + qsizetype(i), runs.begin() + qsizetype(i + n));
        out.push_back(std::move(c));
    }
}

void ColorLayer::reset(const QList<Run> &runs)
{
    m_chunks.clear();
    std::vector<Run> kept;
    kept.reserve(std::size_t(runs.size()));
    for (const Run &r : runs) {
        // Empty runs are dropped here, which keeps each chunk's first() and end() meaningful.
        if (r.length > 0)
            kept.push_back(r);
    }
    appendChunks(m_chunks, std::move(kept));
}

void ColorLayer::clear()
{
    m_chunks.clear();
}

qsizetype ColorLayer::size() const
{
    qsizetype n = 0;
    for (const Chunk &c : m_chunks)
        n += qsizetype(c.runs.size());
    return n;
}

std::size_t ColorLayer::chunkAfter(int pos) const
{
    // Chunks are sorted and do not overlap, so their ends rise in order and a binary search finds
    // the first chunk that ends after pos.
    const auto it = std::partition_point(m_chunks.begin(), m_chunks.end(),
                                         [pos](const Chunk &c) { return c.end() <= pos; });
    return std::size_t(it - m_chunks.begin());
}

void ColorLayer::splice(int from, int to, int delta)
{
    const std::size_t first = chunkAfter(from);
    std::size_t last = first;   // one past the chunks to rebuild
    // Every chunk that starts before to is added to the range that is rebuilt.
    while (last < m_chunks.size() && m_chunks[last].first() < to)
        ++last;
    // A chunk holding a run that straddles an insertion point starts before it.
    if (last == first && first < m_chunks.size() && m_chunks[first].first() < from)
        ++last;

    std::vector<Run> before, after;
    for (std::size_t i = first; i < last; ++i) {
        const Chunk &c = m_chunks[i];
        for (const Run &raw : c.runs) {
            // Runs are turned into absolute positions. Runs that end at or before from stay where
            // they are. Runs that start at or after to move by delta. A run that crosses the range
            // keeps only its parts outside it. For example, a run 10..20 with from 12, 3 removed
            // and 5 added (delta 2) keeps 10..12 in before and gets 17..25 in after (to 15 + 2).
            const int s = raw.pos + c.shift;
            const int e = s + raw.length;
            if (e <= from) {
                before.push_back(Run{s, raw.length, raw.color});
            } else if (s >= to) {
                after.push_back(Run{s + delta, raw.length, raw.color});
            } else {
                if (s < from)
                    before.push_back(Run{s, from - s, raw.color});
                if (e > to)
                    after.push_back(Run{to + delta, e - to, raw.color});
            }
        }
    }
    std::vector<Run> merged = std::move(before);
    merged.insert(merged.end(), after.begin(), after.end());

    // The rebuilt chunks hold absolute positions with a shift of 0.
    std::vector<Chunk> rebuilt;
    appendChunks(rebuilt, std::move(merged));
    // Later chunks move with the text by a change to their shift alone; their runs are not
    // touched.
    for (std::size_t i = last; i < m_chunks.size(); ++i)
        m_chunks[i].shift += delta;
    m_chunks.erase(m_chunks.begin() + qsizetype(first), m_chunks.begin() + qsizetype(last));
    m_chunks.insert(m_chunks.begin() + qsizetype(first), std::make_move_iterator(rebuilt.begin()),
                    std::make_move_iterator(rebuilt.end()));
}

void ColorLayer::textChanged(int from, int removed, int added)
{
    // With no runs there is nothing to move, and an edit that removes and adds nothing changes no
    // position.
    if (m_chunks.empty() || (removed == 0 && added == 0))
        return;
    splice(from, from + removed, added - removed);
}

void ColorLayer::clip(int from, int to)
{
    if (m_chunks.empty() || to <= from)
        return;
    splice(from, to, 0);
}

QList<ColorLayer::Run> ColorLayer::takeFirst(qsizetype n)
{
    QList<Run> out;
    std::size_t whole = 0;
    while (whole < m_chunks.size() && out.size() < n) {
        Chunk &c = m_chunks[whole];
        const qsizetype want = n - out.size();
        const qsizetype have = qsizetype(c.runs.size());
        const qsizetype take = std::min(want, have);
        for (qsizetype i = 0; i < take; ++i) {
            const Run &r = c.runs[std::size_t(i)];
            out.append(Run{r.pos + c.shift, r.length, r.color});
        }
        // A chunk that is only partly taken keeps the rest of its runs and ends the loop. Only
        // chunks taken whole are erased below.
        if (take < have) {
            c.runs.erase(c.runs.begin(), c.runs.begin() + take);
            break;
        }
        ++whole;
    }
    m_chunks.erase(m_chunks.begin(), m_chunks.begin() + qsizetype(whole));
    return out;
}

QList<ColorLayer::Run> ColorLayer::runsIn(int from, int to) const
{
    QList<Run> out;
    for (std::size_t i = chunkAfter(from); i < m_chunks.size(); ++i) {
        const Chunk &c = m_chunks[i];
        // This chunk starts at or after to, so it and every later chunk lie outside the range.
        if (c.first() >= to)
            break;
        for (const Run &raw : c.runs) {
            const int s = raw.pos + c.shift;
            const int e = s + raw.length;
            if (e <= from)
                continue;
            // Runs are sorted, so the first run that starts at or after to ends the search.
            if (s >= to)
                return out;
            // The run is clipped to [from, to).
            const int a = std::max(s, from);
            out.append(Run{a, std::min(e, to) - a, raw.color});
        }
    }
    return out;
}

QList<ColorLayer::Run> ColorLayer::all() const
{
    QList<Run> out;
    for (const Chunk &c : m_chunks) {
        for (const Run &r : c.runs)
            out.append(Run{r.pos + c.shift, r.length, r.color});
    }
    return out;
}
