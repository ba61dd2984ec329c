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
// never began, is removed without a word. What cut-off saves of this file
// left under its temporary names beside it and in the program's own folder goes.
void resolveInterruptedSaves(const QString &target);
// The same at start: the copies in the program's own folder and beside the
// files in `folders`, and every left-over in those folders. Gives the folders
// it could not sweep whole (a folder that cannot be read, a left-over that
// cannot be removed, a copy the user left for later): the record keeps them
// until a start sweeps them.
QStringList resolveInterruptedSavesIn(const QStringList &folders);

// A save's temporary files are named after the file it saves: a few names
// for each file name (slot 0, 1, ...), so that what a cut-off save left is
// found again by the file's name, without listing a folder of many files.
QString saveTemporaryName(const QString &fileName, int slot);
// A new temporary file in the folder `dir` for a save of the file `name`
// there, under the first of its names that is free, locked while the save
// holds it; -1 with errno when none can be made.
int createSaveTemporary(const QByteArray &dir, const QByteArray &name, QByteArray *path, int mode);

// Removes what ordinary saves left in a folder when they were cut off: only
// regular files of our own under the program's temporary names
// (".orbelune-<letters>.tmp"), and only those no running save holds. False
// when the folder could not be read, or a left-over could not be removed.
bool removeLeftOverTemporaries(const QString &folder);
// What cut-off saves of `target` left under its temporary names, beside it
// and in the program's own folder, where a save in place that was cut off
// while it kept the old content leaves its copy under a temporary name. Such
// a copy never holds the only version of anything: the file itself is not
// touched before the copy has its own name. No folder is listed.
void removeLeftOverTemporariesOf(const QString &target);

// The folders where saves are under way, kept in a small record in the
// installation folder ("sys/sparmappar.dat"), so that a start after a crash
// sweeps what a cut-off save left wherever it was, not only beside the files
// used lately. A folder is entered before its first save writes anything;
// while it stays in the record later saves there write nothing more, so many
// saves (a publication's thousands of copies) cost one small write per
// folder. Folders whose saves have ended leave the record when it would grow
// past a few dozen (those saved in longest ago first), when the start has
// swept them and when the program ends; a folder the start could not sweep
// stays until one can.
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
// Drops from the record every folder no save holds now and nothing is known
// to be left in (the file goes when none is left).
void forgetFinishedSaves();

// Test seam: called with the name of each step of a save in place, so a
// test can end the writing process at that point or check the steps' order.
void setInPlaceStepHook(std::function<void(const char *step)> hook);
void inPlaceStep(const char *step);
