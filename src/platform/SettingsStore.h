#pragma once
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

// The per-user settings store: one INI file per application name, one
// section per settings section, written in UTF-8 (a file of Windows-1252 is
// read as documents are). Sections and keys match without
// regard to case and keep their first spelling; any text can be a key
// (document paths are keys); listing gives keys in the order they were
// first written; a missing key is told from an empty one; every change is
// written at once and atomically.
class SettingsStore {
public:
    // TooLarge: bigger than the store ever writes, so not read at all.
    enum class LoadProblem { None, Unreadable, Damaged, TooLarge };
    // The largest file the store writes and reads. A bigger file is no
    // settings file of ours: it is kept as a backup and not read, rather than
    // holding up the start. The store never writes past it, so what it wrote
    // is what it reads at the next start.
    static constexpr qint64 kMaxFileBytes = qint64(8) * 1024 * 1024;

    // An empty file path keeps everything in memory (tests).
    explicit SettingsStore(const QString &filePath = QString());

    QString filePath() const { return m_path; }
    LoadProblem loadProblem() const { return m_problem; }
    // Where a damaged file is kept before it is first rewritten: "<file>.skadad",
    // or with ".1", ".2", ... added when earlier backups hold those names;
    // a backup is never replaced.
    QString backupPath() const;
    // True after a write that could not reach the disk.
    bool writeFailed() const { return m_writeFailed; }

    QString get(const QString &section, const QString &key, const QString &defaultValue = QString()) const;
    std::optional<QString> value(const QString &section, const QString &key) const;
    bool contains(const QString &section, const QString &key) const { return value(section, key).has_value(); }
    // Why the last change did not reach the file, if it did not.
    enum class SaveProblem { None, TooLarge, WriteFailed };
    SaveProblem lastSaveProblem() const { return m_lastProblem; }
    QString lastSaveError() const { return m_lastError; }   // in Swedish words

    // False when the change did not reach the file. A change that would
    // grow the file past kMaxFileBytes is refused: the settings stay as they
    // were, and the user is told, every time. A file that cannot be written
    // keeps the change in force for this run, and that is told once (again
    // after a write that worked).
    bool set(const QString &section, const QString &key, const QString &value);
    // Many keys of one section at once, as set() would one by one, with the
    // file written once at the end: an import of thousands of lines. All or
    // nothing: false, with nothing changed and nothing told, when the file
    // would grow past kMaxFileBytes or could not be written; the caller tells
    // it (lastSaveProblem()).
    bool setMany(const QString &section, const QList<QPair<QString, QString>> &entries);
    // How many times the store has written its file (or would have, in memory).
    int writeCount() const { return m_writeCount; }
    bool removeKey(const QString &section, const QString &key);
    bool removeSection(const QString &section);
    QList<QPair<QString, QString>> list(const QString &section) const;
    QStringList sections() const;

    // Reads the file again (after another program changed it).
    void reload();

    // The text form, used for the file and by tests.
    static QByteArray serialize(const SettingsStore &store);

private:
    // Sections and keys are found through tables of their case-folded names,
    // so that reading a file of many thousand keys (document paths) takes
    // time in proportion to its size.
    struct Section {
        QString name;
        QList<QPair<QString, QString>> entries;
        QHash<QString, int> index;   // folded key -> position in entries
        int find(const QString &key) const { return index.value(key.toCaseFolded(), -1); }
        // Adds the key or gives it the value; false when it held that value.
        bool put(const QString &key, const QString &value);
        void reindex();
    };
    int findSection(const QString &name) const;
    // The section of that name, made when there is none.
    Section &sectionFor(const QString &name);
    void parse(const QByteArray &data);
    SaveProblem save();
    void tellWriteFailure();

    QString m_path;
    QList<Section> m_sections;
    QHash<QString, int> m_sectionIndex;   // folded name -> position in m_sections
    LoadProblem m_problem = LoadProblem::None;
    bool m_writeFailed = false;
    bool m_reportedWriteFailure = false;
    bool m_backupDone = false;
    int m_writeCount = 0;
    SaveProblem m_lastProblem = SaveProblem::None;
    QString m_lastError;
};
