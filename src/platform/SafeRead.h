#pragma once
#include <QByteArray>
#include <QString>

// Reading a whole file the user named, safely: only a regular file is opened
// (a FIFO would block the program in open(), a device such as /dev/zero
// never ends), its size is checked before a byte is read, and no more than
// the cap is ever held, even when the file grows while it is read.

// The largest file read whole into memory.
constexpr qint64 kMaxReadBytes = qint64(256) * 1024 * 1024;

// What a file looked like when it was read or written, to tell later whether
// another program has changed it since.
struct FileStamp {
    bool valid = false;
    qint64 size = 0;
    qint64 mtimeNs = 0;       // modification time, nanoseconds since the epoch
    quint64 device = 0, inode = 0;
    size_t hash = 0;          // of the content
    // Modified within a second of being stamped: a later change in the same
    // tick of the file system's clock would keep the time, so only the
    // content can tell.
    bool recent = false;
};

struct FileRead {
    enum class Status { Ok, Missing, Directory, Special, TooBig, Failed, Incomplete };
    enum class Kind { Regular, Fifo, Socket, Device, Other };
    Status status = Status::Failed;
    Kind kind = Kind::Regular;   // for Special
    QByteArray bytes;
    qint64 size = 0;             // for TooBig: the size found
    int error = 0;               // errno for Failed
    FileStamp stamp;             // for Ok
};

// Reads the whole file (symbolic links followed). Anything but all of a
// regular file of at most maxBytes is a failure.
FileRead readRegularFile(const QString &path, qint64 maxBytes = kMaxReadBytes);

// Opens a file for a reader that streams it, with the same checks as
// readRegularFile but no cap: status Ok, *fd open for reading (the caller
// closes it) and size the file's size; otherwise *fd is -1 and the status
// tells why, as readRegularFile's does.
FileRead openRegularFile(const QString &path, int *fd);

// The stamp of a file just written with the given content.
FileStamp stampFile(const QString &path, const QByteArray &content);

enum class DiskChange { Same, Changed, Gone };
// Compares the file with its stamp: size and time first, the content when
// those cannot tell. An invalid stamp is always Same.
DiskChange compareWithDisk(const QString &path, const FileStamp &stamp);
