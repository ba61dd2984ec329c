#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Copying the files of a publication into its folder, keeping the folders
// they lie in, checking the published pages' addresses, and the result log.
// No windows here.
namespace Publication {

// A publication or project name: one folder or file name, so no "/" or "\",
// not "." or "..", and not empty (blanks alone count as empty).
bool isValidName(const QString &name);

// The log's line for an error number: 53 missing source, 75 a target that
// cannot be replaced (write-protected, or a folder of that name), 76 a
// folder that cannot be used, 57 any other failure to read or write.
QString errorLine(int code);

struct CopyFailure {
    QString source;
    QString target;
    int code = 0;
    QString reason;   // in Swedish words
};

struct PublishedFile {
    QString source;
    QString target;
    bool outside = false;   // from outside the top folder
};

struct PublishResult {
    int attempted = 0;   // distinct files tried
    int copied = 0;      // of them, copied
    QList<CopyFailure> failures;
    QString base;                 // the top folder: the publication folder stands for it
    QString outsideFolder;        // the publication's folder for files from outside it, when there are any
    QList<PublishedFile> files;   // those copied
};

// The deepest folder that holds every path ("/" at the top, no trailing
// "/" otherwise); empty for no paths.
QString commonFolder(const QStringList &paths);

// Copies every source (in order; a path listed twice is copied once) to
// folder + its path below top, making the folders on the way, so an address
// from one listed file to another works the same in the publication. top is
// the folder of the page the site starts from (empty: the sources' common
// folder), so that page stays at the top of the publication. Files from
// outside top go into a folder of their own, "extern" (or "extern2" ... when
// the site has a folder of that name), below the folder common to them.
// A file there is replaced unless it is write-protected. progress is called
// before each copy with the source.
PublishResult publishFiles(const QStringList &sources, const QString &folder, const QString &top = QString(),
                           const std::function<void(const QString &source)> &progress = {});

// An address of a published page that does not work where it is published.
struct AddressProblem {
    // Stale: the address finds a file in the publication folder that this
    // publication did not put there (one left from an earlier publication).
    enum class Kind { LocalDisk, Unresolved, Stale };
    Kind kind = Kind::Unresolved;
    QString page;            // the page as it was listed
    QString address;         // as written
    QString caseOnlyMatch;   // Unresolved only: the file there in another letter case, from the page's folder
    bool operator==(const AddressProblem &) const = default;
};

// Reads every published page (isPage) and style sheet (isStyleSheet) in the
// publication and looks up each address a browser would load or follow
// from it (forEachPageValue, styleSheetAddresses) the way a case-sensitive
// web server would, among the files this publication copied: a file the
// folder holds from an earlier publication is reported as such, not counted
// as working, and a folder's address works when its start page
// (folderIndexPage) does. siteFolder is the site's top folder before
// publishing: an address starting with "/" counts from its place in the
// publication. Addresses off the disk ("http:", "mailto:" ...) and anchors
// of the page itself are not looked up; one on the computer's own disk is
// reported as such. Each address is reported once per page or sheet.
QList<AddressProblem> checkPublishedPages(const PublishResult &result, const QString &folder,
                                          const QString &siteFolder);

// The files in the publication folder that this publication did not copy
// (left by an earlier one), relative to the folder, sorted.
QStringList leftoverFiles(const PublishResult &result, const QString &folder);

// The lines of one failure in the result log: the error's line, the source
// and target, the reason, an empty line.
QStringList failureLines(const CopyFailure &failure);
// The result log's lines for the files copied from outside the top folder:
// a heading, each file with its address from the top, an empty line;
// nothing when there are none.
QStringList outsideLines(const PublishResult &result, const QString &folder);
// The result log's lines for the files left in the folder: a heading, each
// file, an empty line; nothing when there are none.
QStringList leftoverLines(const QStringList &leftovers);
// The result log's lines for the addresses that do not work: a heading for
// each kind that occurs, a line for each address with its page, an empty line.
QStringList addressLines(const QList<AddressProblem> &problems);
// "1 fil kopierades till publikationskatalogen ...", "2 filer ...".
QString copiedLine(int copied, const QString &folder);
// The closing lines: "Publikation utfördes ok!" when nothing failed and
// every address works, then the count of copied files and, after failures,
// the count of those that failed and of the addresses that do not work.
QStringList summaryLines(const PublishResult &result, const QString &folder, int addressProblems = 0);

} // namespace Publication
