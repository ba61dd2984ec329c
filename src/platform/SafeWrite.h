#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QFileDevice;

// Why a file could not be read or written, in Swedish words for the user:
// from an errno value, or from a Qt file's last error.
QString fileErrorText(int errnoValue);
QString fileErrorText(const QFileDevice &file);

// Replaces a file's content in one step: the new bytes go to a temporary file
// beside it, which takes the old file's place only when every byte was
// written. A failed write (full disk, no permission) leaves the old file
// whole. A symbolic link is kept and its target replaced; permissions stay.
// Where a new file would lose something of the old one, the file is written
// in place instead and read back to check it: when the folder allows no new
// file, when the file has further hard links, or belongs to another user or
// group. *errorString gets the reason in Swedish.
bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *errorString = nullptr);

// writeFileAtomically in two steps, for a file whose writing may be given up
// on after it began: stage() writes the new bytes beside the file, on any
// thread, and commit() puts them in its place; a file staged and never
// committed (discard(), or the object's end) is left as it was. Where the
// file must be rewritten in place (see above), that is done by commit().
class StagedFile {
public:
    StagedFile();
    ~StagedFile();
    StagedFile(const StagedFile &) = delete;
    StagedFile &operator=(const StagedFile &) = delete;

    bool stage(const QString &path, const QByteArray &bytes, QString *errorString = nullptr);
    bool commit(QString *errorString = nullptr);
    void discard();

private:
    struct State;
    std::unique_ptr<State> d;
};

// The same for a folder the program fills with copies of its own (a
// publication): what stands at the path is replaced, never written through.
// A symbolic link there is replaced by the file (*replacedLink is then
// true) and what it leads to is not touched; a file with further hard links
// gets a new file of its own. Unlike writeFileAtomically it does not look
// for temporary files that cut-off saves left in the folder: listing the
// folder for each of thousands of copies into it would make copying them
// take the square of the time. The caller calls removeLeftOverTemporaries
// once for each folder it writes into.
bool replaceFileAtomically(const QString &path, const QByteArray &bytes, QString *errorString = nullptr,
                           bool *replacedLink = nullptr);

// The same for a copy of a whole regular file, opened for reading
// (openRegularFile) with its size: streamed from file to file through the
// kernel in pieces, never held in memory, the holes of a sparse file kept,
// and put in place only when all of it was copied. keepGoing is asked
// before each piece (a few megabytes); false stops the copy: nothing is
// replaced, the temporary file goes, *stopped is true and the call fails.
// A source that changes its size meanwhile fails the copy. Unlike
// replaceFileAtomically it never rewrites a file in place.
bool replaceFileWithCopy(int sourceFd, qint64 size, const QString &path, QString *errorString = nullptr,
                         bool *replacedLink = nullptr, const std::function<bool()> &keepGoing = {},
                         bool *stopped = nullptr);

// Writes all of data into the open file fd from offset `at` on, whatever
// the file's own offset; 0 or the errno of the failing write. A write that
// takes nothing counts as a full disk.
int writeAllAt(int fd, const char *data, qint64 size, qint64 at);

// Copies length bytes of the open file in, from offset inAt on, into the
// open file out at outAt, whatever the files' own offsets: through the
// kernel where it can, else through a small buffer. 0 or the errno of the
// failing call; *copied is what was copied, less than length when the
// source ended first.
int copyAllAt(int in, qint64 inAt, int out, qint64 outAt, qint64 length, qint64 *copied);

// Where a copy of a damaged file goes: "<file>.skadad", or with ".1", ".2", ...
// added when earlier copies hold those names, so no copy is ever replaced.
QString unusedBackupPath(const QString &path);
