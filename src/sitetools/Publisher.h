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

// A symbolic link that stood in the publication folder where a file or a
// folder was published, replaced by it; what it led to was not touched.
struct ReplacedLink {
    QString path;      // the link, in the publication folder
    QString leadsTo;   // where it led
    bool operator==(const ReplacedLink &) const = default;
};

// A file of the site published at a place its pages name it by through a
// symbolic link of the site: a copy of its own there.
struct LinkedPlace {
    QString target;   // the copy, in the publication folder
    QString real;     // the file it is, where it really lies
    bool operator==(const LinkedPlace &) const = default;
};

struct PublishResult {
    int total = 0;       // distinct files to copy
    int attempted = 0;   // of them, tried
    int copied = 0;      // of them, copied
    QList<CopyFailure> failures;
    QString base;                 // the top folder: the publication folder stands for it
    QString outsideFolder;        // the publication's folder for files from outside it, when there are any
    QList<PublishedFile> files;   // those copied
    QStringList leftOut;          // files from outside the top folder that were not to be copied
    bool cancelled = false;       // progress stopped the copying
    QList<ReplacedLink> replacedLinks;   // in the order replaced
    QList<LinkedPlace> linkedPlaces;     // in the order copied
    // Why nothing was written at all (the folder is the site's own, lies in
    // it or holds it); empty otherwise.
    QString refused;
};

// Why a publication cannot be written into folder: it is the site's
// folder or holds it, or it is or holds one of fileFolders (the folders of
// the files to publish), each read where its symbolic links lead and
// compared by whole folder names; empty when it can. A publication there
// would write over, into or through what it reads. A new folder inside the
// site's folder that holds none of the files can take it.
QString folderOverSite(const QString &folder, const QString &site, const QStringList &fileFolders = {});
// The folders of files, each once, in order.
QStringList foldersOf(const QStringList &files);

// Publishing again under a name that is taken replaces the publication
// whole: the new one is written into a folder of its own beside it, then
// put in its place, and the old one goes to the trash, never deleted,
// listed there under the publication's own name and place. A replacement
// cut off at any moment leaves the old publication or the new one whole
// under the name; what it left beside it goes at the next publication
// (sweepReplacements).
// The program's own temporary names begin with ".orbelune-": no
// publication may be named so.
bool isTemporaryName(const QString &name);
// A new, empty folder beside folder to publish into; empty when it cannot
// be made (why).
QString beginReplacement(const QString &folder, QString *why = nullptr);
enum class Replaced {
    Whole,     // the new publication stands in place, the old one is in the trash
    OldKept,   // the same, but the old one could not go to the trash: it lies at oldAt
    Failed     // nothing changed (why); the new publication is gone
};
// Puts the publication written into written (from beginReplacement) in
// folder's place and moves the old one to the trash.
Replaced finishReplacement(const QString &folder, const QString &written, QString *oldAt = nullptr,
                           QString *why = nullptr);
// Removes a new publication that will not be used (cancelled or refused).
void dropReplacement(const QString &written);
// What cut-off replacements left in the publications folder: a new
// publication half written goes; one written whole takes its place when
// nothing stands there, else goes to the trash, as does an old one on its
// way out. Only what a replacement recorded as its own is touched: a
// folder of the program's names without that record stays as it is.
void sweepReplacements(const QString &publications);
// The result's paths in the publication, moved from one folder to another.
void movedResult(PublishResult &result, const QString &from, const QString &to);

// Whether files that really lie outside the top folder are copied.
enum class Outside { Copy, LeaveOut };

// A listed file that really lies outside the top folder.
struct OutsideFile {
    QString source;    // as listed
    QString real;      // where it lies, symbolic links followed
    QString namedBy;   // the page or style sheet naming it; empty when it was added by hand
    bool operator==(const OutsideFile &) const = default;
};

// The deepest folder that holds every path ("/" at the top, no trailing
// "/" otherwise); empty for no paths.
QString commonFolder(const QStringList &paths);

// The listed files, cleaned, and where each really lies; the top folder
// and where it really lies. Worked out once for a publishing: finding
// where a million files really lie takes a while.
struct Sources {
    QStringList listed, clean, real;
    QList<bool> outside;   // real lies outside realBase
    QString base, realBase;
    bool complete = true;   // false when keepGoing stopped it half-way
    bool isOutside(qsizetype i) const;
};
// The sources of a publication from the top folder (empty: the sources'
// common folder). keepGoing is asked now and then; false stops it, and
// the result is not complete.
Sources findSources(const QStringList &sources, const QString &top = QString(),
                    const std::function<bool()> &keepGoing = {});

// Copies every source (in order; a path listed twice is copied once) to
// folder + its path below top, making the folders on the way, so an address
// from one listed file to another works the same in the publication. top is
// the folder of the page the site starts from (empty: the sources' common
// folder), so that page stays at the top of the publication. Files from
// outside top go into a folder of their own, "extern" (or "extern2" ... when
// the site has a folder of that name), each under its own file name ("-2",
// "-3" ... before the extension where two names meet), and the published
// copies of the pages and style sheets that name them are given addresses
// that lead there (the listed files themselves are never changed).
// Files are known by where they really lie: a symbolic link counts as the
// file it leads to, so a link inside the site to a file outside it is an
// outside file, copied once however many paths list it. A file of the site
// is published at every place it is listed by, so that an address through a
// symbolic link of the site ("alias/x.gif" with alias leading to "bilder",
// or "genvag.gif" leading to "bilder/x.gif") finds it in the publication as
// it does in the site (linkedPlaces). Outside files
// are left out (listed in leftOut) unless outside is Copy.
// Every file is copied whatever its size, streamed (replaceFileWithCopy);
// only a page or style sheet whose addresses change is read whole, up to
// kMaxReadBytes (a bigger one that names a file from outside fails with
// the limit), and its addresses are changed only to files that were copied
// (one that could not be keeps the address it had). keepGoing is also
// asked between the pieces of a long copy and while a page is read and
// rewritten; false stops it there, the file left as it was (cancelled).
// Before anything is written, what cut-off copies left under the program's
// temporary names in every folder of the publication goes, and a folder
// that is the site's own, lies in it or holds it is refused (refused).
// A file there is replaced unless it is write-protected. A symbolic link in
// the publication folder, where a file or a folder is published, is itself
// replaced (replacedLinks), never written through: nothing outside folder is
// written. progress is called before each copy with the source; false stops
// the copying (cancelled).
PublishResult publishFiles(const QStringList &sources, const QString &folder, const QString &top = QString(),
                           const std::function<bool(const QString &source)> &progress = {},
                           Outside outside = Outside::Copy);
// keepGoing is asked now and then while the list is gone through between
// copies (files skipped, repeated or left out); false stops it as progress does.
PublishResult publishFiles(const Sources &sources, const QString &folder,
                           const std::function<bool(const QString &source)> &progress = {},
                           Outside outside = Outside::Copy, const std::function<bool()> &keepGoing = {});

// The most entries of one kind the result log lists one by one; a site of a
// million missing files would give a log no one reads, and no window holds.
constexpr int LogEntriesShown = 1000;
// "… och 12 till": the entries of a list not shown.
QString moreLine(qsizetype more);
// One list cut at the limit, the one way every list of the result log is
// cut: the lines of the first shown entries (linesOf(i) gives those of
// entry i), then moreLine for the rest. Only the entries shown are looked at.
QStringList limitedLines(qsizetype count, const std::function<QStringList(qsizetype)> &linesOf,
                         int shown = LogEntriesShown);

// The listed files that really lie outside top (as publishFiles counts
// them), once each, in order; namedBy is left empty.
QList<OutsideFile> outsideFiles(const QStringList &sources, const QString &top = QString());
// keepGoing is asked now and then; false stops it, with the files found so far.
QList<OutsideFile> outsideFiles(const Sources &sources, const std::function<bool()> &keepGoing = {});
// The question asked before any of them is copied: that they lie outside
// the site's folder, and what Ja and what Nej does. The files themselves go
// in a list beside it (outsideQuestionList).
QString outsideQuestion(const QList<OutsideFile> &files, const QString &top);
// The rows of that list: each file with where a symbolic link leads and the
// page or style sheet naming it (from top when it lies there), each path
// shortened in the middle; at most shown of them, then moreLine.
QStringList outsideQuestionList(const QList<OutsideFile> &files, const QString &top,
                                int shown = LogEntriesShown);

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
// Folders are read once, so the check's time follows the number of
// addresses. keepGoing is asked now and then; false ends the check early.
// A page or style sheet too big to be read whole (kMaxReadBytes) goes into
// tooBig, as it was listed.
QList<AddressProblem> checkPublishedPages(const PublishResult &result, const QString &folder,
                                          const QString &siteFolder, const std::function<bool()> &keepGoing = {},
                                          QStringList *tooBig = nullptr);

// The files in the publication folder that this publication did not copy
// (left by an earlier one), relative to the folder, sorted. keepGoing is
// asked now and then; false stops it, with the files found so far.
QStringList leftoverFiles(const PublishResult &result, const QString &folder,
                          const std::function<bool()> &keepGoing = {});

// The lines of one failure in the result log: the error's line, the source
// and target, the reason, an empty line.
QStringList failureLines(const CopyFailure &failure);
// Every list of the result log below lists at most LogEntriesShown entries,
// then says how many more there are.
// The result log's lines for the failures: each failure's lines, and after
// the last one shown, how many more failed and an empty line.
QStringList failureListLines(const QList<CopyFailure> &failures);
// The result log's lines for the files copied from outside the top folder:
// a heading, each file with its address from the top, an empty line;
// nothing when there are none.
QStringList outsideLines(const PublishResult &result, const QString &folder);
// The result log's lines for the outside files that were not copied: a
// heading, each file with the page naming it, an empty line; nothing when
// there are none.
QStringList leftOutLines(const QList<OutsideFile> &files);
// The result log's lines for the symbolic links the publication replaced: a
// heading, each link (relative to the folder) with where it led, at most
// LogEntriesShown of them and then moreLine, an empty line; nothing when
// there are none.
QStringList replacedLinkLines(const PublishResult &result, const QString &folder);
// The result log's lines for the files published at a place a symbolic
// link of the site gives them: a heading, each copy (relative to the
// folder) with the file it is (relative to the site's folder), at most
// LogEntriesShown of them and then moreLine, an empty line; nothing when
// there are none.
QStringList linkedPlaceLines(const PublishResult &result, const QString &folder, const QString &realBase);

// The result log's lines for the files left in the folder: a heading, each
// file, an empty line; nothing when there are none.
QStringList leftoverLines(const QStringList &leftovers);
// The result log's lines for the addresses that do not work: a heading for
// each kind that occurs, a line for each address with its page (at most
// shown of each kind, then moreLine), an empty line.
QStringList addressLines(const QList<AddressProblem> &problems, int shown = LogEntriesShown);
// The result log's lines for the pages and style sheets too big to be read
// whole: each once, with the limit and what was not done (the files only it
// names not collected, its addresses not checked), at most LogEntriesShown
// of them and then moreLine, an empty line; nothing when there are none.
QStringList tooBigLines(const QStringList &notCollected, const QStringList &notChecked);
// "1 fil kopierades till publikationskatalogen ...", "2 filer ...".
QString copiedLine(int copied, const QString &folder);
// The line that tells a publishing stopped half-way how far it came.
QString cancelledLine(const PublishResult &result, const QString &folder);
// The closing lines: "Publikation utfördes ok!" when nothing failed, every
// address works and every page was read, then the count of copied files
// and, after failures, the count of those that failed, of the addresses
// that do not work and of the pages too big to be read.
QStringList summaryLines(const PublishResult &result, const QString &folder, int addressProblems = 0,
                         int unreadPages = 0);

} // namespace Publication
