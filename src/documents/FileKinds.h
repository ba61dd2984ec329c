#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// What the file page knows of the files it lists, without any widget: the
// seven groups a folder's web files fall into. The tag written or dragged
// into a document for a file is the file page's own.
namespace FileKinds {

struct Group {
    QString key;          // "DocR" ...
    QString text;         // "HTML-DOKUMENT" ...
    int image = 0;        // 1 page, 2 GIF picture, 3 film, 4 sound, 5 JPG picture
    QStringList suffixes;
};
// The groups in the order the tree shows them.
const QList<Group> &groups();

// The files the page lists.
inline const QString Pattern = QStringLiteral("*.htm;*.html;*.gif;*.jpg;*.wav;*.mid;*.au;*.avi");

// A file's type is its last suffix, in lower case ("b.htm" of "a.b.htm" is
// "htm"); empty for a name without a dot.
QString typeOf(const QString &fileName);
// The group of a file by its type; -1 when none takes it.
int groupOf(const QString &fileName);

// The folder's files that some group takes, in name order (the names as
// they are on disk). Nothing for a folder that cannot be read.
QStringList listedFiles(const QString &folder);

// Sends the files to the trash. 0 when every one went there, else the number
// that did not.
int DeleteToRecycleBin(const QStringList &paths);
// Why a file could not be sent to the trash, in a sentence for the user.
QString trashFailureReason(const QString &path);

} // namespace FileKinds
