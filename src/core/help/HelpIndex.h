#pragma once
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/TextCodec.h"

// The index of one of our help files ("hjälp/orbelune.hlp", "hjälp/assist.hlp").
// It is a UTF-8 text file, one entry per line, fields separated by a TAB:
//
//   # a comment
//   titel      <TAB> the viewer's window title
//   innehåll   <TAB> topic file of the contents page
//   kontext    <TAB> context number <TAB> topic file
//   nyckelord  <TAB> keyword        <TAB> topic file
//   knapp      <TAB> caption        <TAB> key
//
// A "knapp" line ties a caption of the designed command-bar layout to the
// button help of the tool it names in other words: the key is a key of the
// button-help table ("Kursiv" -> "Kursivera"), or else a keyword of this
// index. Captions are written as the button help compares them: without "&"
// accelerators and without a trailing "...".
//
// Topic files are HTML in UTF-8, named relative to the index's folder.
// Keywords are found without regard to letter case, as help keywords always were.
class HelpIndex {
public:
    // Nothing when the index cannot be read or is no text; *problem then says why.
    static std::optional<HelpIndex> load(const QString &indexPath, TextCodec::CheckedData *problem = nullptr);
    // Reads the index from text; folder is where its topic files lie.
    static HelpIndex parse(const QString &text, const QString &folder);

    QString title() const { return m_title; }
    QString folder() const { return m_folder; }
    // Full paths of topic files; empty when the index does not name one.
    QString contentsTopic() const;
    QString topicForContext(int context) const;
    QString topicForKeyword(const QString &keyword) const;

    // Every keyword once, in the index's order.
    QStringList keywords() const;
    // Keywords for a typed search text: those that begin with it first, then
    // those that contain it elsewhere; every letter case matches.
    QStringList keywordsMatching(const QString &text) const;
    QList<int> contexts() const { return m_contexts.keys(); }
    // The key a "knapp" line gives a caption (compared exactly), or empty.
    QString buttonKey(const QString &caption) const;
    // Every topic file the index names, as full paths, each once.
    QStringList topicFiles() const;

private:
    QString fullPath(const QString &relative) const;
    QString m_title;
    QString m_folder;
    QString m_contents;
    QHash<int, QString> m_contexts;
    QList<QPair<QString, QString>> m_keywords;   // keyword, topic (first entry of a keyword wins)
    QList<QPair<QString, QString>> m_buttons;    // caption, key (first entry of a caption wins)
};

// The visible text of a topic file (tags and entities resolved); empty when it cannot be read.
QString HelpTopicText(const QString &topicPath);
// A help file (index or topic) read through the safe reader and judged as
// text, so that a damaged one is told for what it is.
TextCodec::CheckedData readHelpFile(const QString &path);
