#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// A file rewritten in place (it keeps its inode because it has further hard
// links, another owner, or a folder that takes no new file) is neither the
// old nor the new version while the write runs. Before such a write the old
// content is kept, synced, in a copy beside the file, or in the program's own
// folder when the file's folder takes no new file; the copy goes only once
// the new content is on the disk. A copy found later tells of a save that
// was cut off, and the user decides which version stays.

struct KeptCopy {
    QString path;         // the copy itself
    QString target;       // the file that was being rewritten
    qint64 oldSize = 0;   // of the content kept in the copy
    qint64 newSize = 0;   // of the content the save was writing
    QByteArray newHash;   // SHA-1 of that content
    qint64 dataOffset = 0;
};

// The folder in the program's own folder that takes copies of files whose
// own folder takes no new file.
QString keptCopyFolder();

// Keeps the old content of `target` (open for reading at fd) before it is
// rewritten with `newBytes`. Empty on failure, with errno-style *error.
QString keepCopyBeforeRewrite(const QByteArray &target, int fd, const QByteArray &newBytes, int *error);

// The copy at `path`; false when it is not a whole copy of ours.
bool keptCopyAt(const QString &path, KeptCopy *copy);
// The copies left for one file, beside it and in the program's own folder.
QList<KeptCopy> keptCopiesOf(const QString &target);
// Every copy left in the given folders (beside the files there) and in the program's own folder.
QList<KeptCopy> keptCopiesIn(const QStringList &folders);

// The old content a copy keeps; false when the copy cannot be read whole.
bool readKeptContent(const KeptCopy &copy, QByteArray *content);

enum class KeptState { SameAsOld, SameAsNew, Neither };
// What the file holds now compared with both versions of the save.
KeptState keptState(const KeptCopy &copy);

// Asks about every copy left for `target` (when the file holds neither
// version) and carries out the answer; a copy whose save did end whole, or
// never began, is removed without a word. What cut-off saves left under
// the temporary names beside the file and in the program's own folder goes.
void resolveInterruptedSaves(const QString &target);
// The same at start: the copies in the program's own folder and beside the files in `folders`.
void resolveInterruptedSavesIn(const QStringList &folders);

// Removes what ordinary saves left in a folder when they were cut off: only
// regular files of our own under the program's temporary names
// (".orbelune-<letters>.tmp"), and only those no running save holds.
void removeLeftOverTemporaries(const QString &folder);
// The same beside `target` and in the program's own folder, where a save in
// place that was cut off while it kept the old content leaves its copy under
// a temporary name. Such a copy never holds the only version of anything:
// the file itself is not touched before the copy has its own name.
void removeLeftOverTemporariesOf(const QString &target);

// The folders where saves are under way, kept in a small record in the
// installation folder ("sys/sparmappar.dat"), so that a start after a crash
// sweeps what a cut-off save left wherever it was, not only beside the files
// used lately. A folder is entered before its first save writes anything;
// while it stays in the record later saves there write nothing more, so many
// saves (a publication's thousands of copies) cost one small write per
// folder. Folders whose saves have ended leave the record when it would grow
// past a few dozen, when the start has swept them and when the program ends.
class SaveUnderWay {
public:
    explicit SaveUnderWay(const QString &folder);
    ~SaveUnderWay();
    SaveUnderWay(const SaveUnderWay &) = delete;
    SaveUnderWay &operator=(const SaveUnderWay &) = delete;

private:
    QString m_folder;
};
// The record itself.
QString savesUnderWayRecordPath();
// The folders the record names, and the record's own folder.
QStringList foldersWithSavesUnderWay();
// Drops from the record every folder no save holds now (the file goes when none is left).
void forgetFinishedSaves();

// Test seam: called with the name of each step of a save in place, so a
// test can end the writing process at that point or check the steps' order.
void setInPlaceStepHook(std::function<void(const char *step)> hook);
void inPlaceStep(const char *step);
