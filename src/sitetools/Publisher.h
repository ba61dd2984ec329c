#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Copying the files of a publication side by side into its folder, and the
// result log. No windows here.
namespace Publication {

// A publication or project name: one folder or file name, so no "/" or "\",
// not "." or "..", and not empty (blanks alone count as empty).
bool isValidName(const QString &name);

// The log's line for an error number: 53 missing source, 75 a target that
// cannot be replaced (write-protected, or already taken by a file of the
// same name from another folder), 76 a folder that cannot be used, 57 any
// other failure to read or write.
QString errorLine(int code);

struct CopyFailure {
    QString source;
    QString target;
    int code = 0;
    QString reason;   // in Swedish words
};

struct PublishResult {
    int attempted = 0;   // distinct files tried
    int copied = 0;      // of them, copied
    QList<CopyFailure> failures;
};

// Copies every source (in order; a path listed twice is copied once) to
// folder + "/" + its file name, replacing a file there unless it is
// write-protected. A second file of a name already copied from another
// folder is not copied and counts as failed. progress is called before each
// copy with the source.
PublishResult publishFiles(const QStringList &sources, const QString &folder,
                           const std::function<void(const QString &source)> &progress = {});

// The lines of one failure in the result log: the error's line, the source
// and target, the reason, an empty line.
QStringList failureLines(const CopyFailure &failure);
// The closing lines: "Publikation utfördes ok!" when nothing failed, then
// the count of copied files and, after failures, the count of those that failed.
QStringList summaryLines(const PublishResult &result, const QString &folder);

} // namespace Publication
