/*
 * Reads a help index file and answers lookups on it. load reads the file through readHelpFile and
 * hands the joined lines to parse, which fills the title, the contents topic, the context table,
 * the keyword list and the caption-to-key list. Each lookup then turns a stored relative topic
 * name into a full path under the index's folder. HelpTopicText reads one topic the same way and
 * reduces its HTML to plain text.
 */
#include "core/help/HelpIndex.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTextDocument>

TextCodec::CheckedData readHelpFile(const QString &path)
{
    return TextCodec::readCheckedDataLines(path);
}

std::optional<HelpIndex> HelpIndex::load(const QString &indexPath, TextCodec::CheckedData *problem)
{
    TextCodec::CheckedData read = readHelpFile(indexPath);
    // On failure the whole CheckedData, with its reason, is moved to the caller when a place for
    // it was given, and no partial index is returned.
    if (!read.ok()) {
        if (problem)
            *problem = std::move(read);
        return std::nullopt;
    }
    // The lines are joined again because parse takes one text. The index file's folder becomes the
    // base of every topic path, so "a/b.htm" in an index at "/h/orbelune.hlp" names "/h/a/b.htm".
    return parse(read.lines.join(QLatin1Char('\n')), QFileInfo(indexPath).absolutePath());
}

HelpIndex HelpIndex::parse(const QString &text, const QString &folder)
{
    HelpIndex idx;
    idx.m_folder = folder;
    QString all = text;
    // Windows and lone-CR line ends both become '\n' before splitting, and a leading byte-order
    // mark is dropped, so text handed straight to parse is read the same way as a file.
    all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    all.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (all.startsWith(QChar(0xFEFF)))
        all.remove(0, 1);
    const QStringList lines = all.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // A comment needs '#' in the first column. With blanks before the '#', the line is read as
        // an entry whose kind matches nothing, so it is skipped all the same.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char('\t'));
        // The kind is matched regardless of case and surrounding blanks. Fields beyond those a
        // kind needs are ignored, and a line with too few fields is dropped without notice.
        const QString kind = f.value(0).trimmed().toLower();
        if (kind == QStringLiteral("titel") && f.size() >= 2) {
            idx.m_title = f.at(1).trimmed();
        } else if (kind == QStringLiteral("innehåll") && f.size() >= 2) {
            idx.m_contents = f.at(1).trimmed();
        } else if (kind == QStringLiteral("kontext") && f.size() >= 3) {
            bool ok = false;
            const int n = f.at(1).trimmed().toInt(&ok);
            // For a repeated context number the first line wins, and a number that does not parse
            // as an integer drops the line.
            if (ok && !idx.m_contexts.contains(n))
                idx.m_contexts.insert(n, f.at(2).trimmed());
        } else if (kind == QStringLiteral("nyckelord") && f.size() >= 3) {
            // A keyword may hold blanks at its ends only by mistake; inside, it is kept as written.
            const QString kw = f.at(1).trimmed();
            // Repeated keywords are all stored. topicForKeyword returns the first of them, and
            // keywords() lists it once.
            if (!kw.isEmpty())
                idx.m_keywords.append({kw, f.at(2).trimmed()});
        } else if (kind == QStringLiteral("knapp") && f.size() >= 3) {
            const QString caption = f.at(1).trimmed();
            const QString key = f.at(2).trimmed();
            // A caption or key that is empty after trimming drops the line. Repeated captions are
            // stored, but buttonKey only ever finds the first.
            if (!caption.isEmpty() && !key.isEmpty())
                idx.m_buttons.append({caption, key});
        }
    }
    return idx;
}

QString HelpIndex::fullPath(const QString &relative) const
{
    if (relative.isEmpty())
        return QString();
    // cleanPath folds "." and ".." steps, so folder "/h" with "bilder/../start.htm" gives
    // "/h/start.htm".
    return QDir::cleanPath(m_folder + QLatin1Char('/') + relative);
}

QString HelpIndex::contentsTopic() const
{
    return fullPath(m_contents);
}

QString HelpIndex::topicForContext(int context) const
{
    // A context number the index lacks yields an empty name, which fullPath turns into an empty
    // result.
    return fullPath(m_contexts.value(context));
}

QString HelpIndex::topicForKeyword(const QString &keyword) const
{
    const QString k = keyword.trimmed();
    for (const auto &e : m_keywords) {
        // The trimmed search text is compared with each stored keyword without regard to case, and
        // the first match in file order wins.
        if (e.first.compare(k, Qt::CaseInsensitive) == 0)
            return fullPath(e.second);
    }
    return QString();
}

QString HelpIndex::buttonKey(const QString &caption) const
{
    for (const auto &e : m_buttons) {
        // Unlike keywords, captions must match exactly, letter case and inner blanks included.
        if (e.first == caption)
            return e.second;
    }
    return QString();
}

QStringList HelpIndex::keywords() const
{
    QStringList out;
    QSet<QString> seen;
    for (const auto &e : m_keywords) {
        // Case folding makes "Spara" and "spara" one keyword, listed with the spelling of its
        // first appearance.
        const QString folded = e.first.toCaseFolded();
        if (seen.contains(folded))
            continue;
        seen.insert(folded);
        out << e.first;
    }
    return out;
}

QStringList HelpIndex::keywordsMatching(const QString &text) const
{
    const QString t = text.trimmed();
    const QStringList all = keywords();
    if (t.isEmpty())
        return all;
    QStringList starts, contains;
    for (const QString &k : all) {
        // With keywords "Spara", "Autospara" and "Öppna" and the text "spa": "Spara" goes to
        // starts, "Autospara" goes to contains, and "Öppna" is left out. The result is "Spara",
        // "Autospara".
        if (k.startsWith(t, Qt::CaseInsensitive))
            starts << k;
        else if (k.contains(t, Qt::CaseInsensitive))
            contains << k;
    }
    return starts + contains;
}

QStringList HelpIndex::topicFiles() const
{
    QStringList out;
    QSet<QString> seen;
    auto add = [&](const QString &rel) {
        const QString p = fullPath(rel);
        if (!p.isEmpty() && !seen.contains(p)) {
            seen.insert(p);
            out << p;
        }
    };
    add(m_contents);
    // Context topics come in the hash's iteration order, not the file's. A path already added by
    // any kind is skipped.
    for (auto it = m_contexts.cbegin(); it != m_contexts.cend(); ++it)
        add(it.value());
    for (const auto &e : m_keywords)
        add(e.second);
    return out;
}

QString HelpTopicText(const QString &topicPath)
{
    const TextCodec::CheckedData read = readHelpFile(topicPath);
    if (!read.ok())
        return QString();
    QTextDocument doc;
    // The HTML is laid out in a throwaway document only to get its visible text. A topic that
    // cannot be read gives an empty string, not an error text.
    doc.setHtml(read.lines.join(QLatin1Char('\n')));
    return doc.toPlainText().trimmed();
}
