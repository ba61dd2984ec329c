#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

// The texts of the open-document dialog, apart from its window.
namespace OpenmenuText {

// The wildcard pattern of a type entry: the text between its first "(" and
// its first ")" ("HTM-dokument (*.htm)" -> "*.htm"); empty without both.
QString GetTypePattern(const QString &typeEntry);

// A file size in whole units of 1000 bytes after adding half a unit and
// rounding halves up, grouped in threes, with " kb": 0 and 999 bytes give
// "1 kb", 1000 bytes "2 kb".
QString FormatSizeKb(qint64 size, const QLocale &locale = QLocale());

// The page picture of a document, relative to "Dokumentbilder/": the name up
// to and including its first ".", then "gif" ("my.page.htm" -> "my.gif";
// a name without "." gives "gif").
QString SnapshotName(const QString &documentName);

// The short date of a time; empty when the time is not valid.
QString FileTimeToDateStr(const QDateTime &time, const QLocale &locale = QLocale());

// The preview of a document from its first bytes. When the file goes on
// past them (cut), a character that the cut splits at the end is left out
// before the encoding is decided, so the prefix is read as the whole file
// would be: a UTF-8 file stays UTF-8. Line breaks come back as LF.
QString PreviewText(const QByteArray &prefix, bool cut);

// The ten lines of the property list.
QStringList PropertyLines(const QString &folder, const QString &fileName, const QString &fileType,
                          const QDateTime &lastChanged, const QString &sizeText, const QString &title,
                          const QLocale &locale = QLocale());

} // namespace OpenmenuText
