#include "Publisher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

#include "core/base/Helpers.h"
#include "platform/SafeRead.h"
#include "platform/SafeWrite.h"
#include "documents/LinkTree.h"
#include "sitetools/PublicationCollector.h"

namespace Publication {

bool isValidName(const QString &name)
{
    const QString t = name.trimmed();
    if (t.isEmpty() || t == QLatin1String(".") || t == QLatin1String(".."))
        return false;
    return !t.contains(QLatin1Char('/')) && !t.contains(QLatin1Char('\\'));
}

QString errorLine(int code)
{
    switch (code) {
    case 53:
        return QStringLiteral("Fel 53, angiven fil saknades i källkatalogen: ");
    case 75:
        return QStringLiteral("Fel 75, fel sökväg eller så fanns denna fil redan i målkatalogen: ");
    case 76:
        return QStringLiteral("Fel 76, felaktig sökväg i käll- eller målkatalog: ");
    default:
        return QStringLiteral("Fel 57, filen kunde inte läsas eller skrivas: ");
    }
}

namespace {

CopyFailure readFailure(const QString &source, const QString &target, const FileRead &r)
{
    CopyFailure f{source, target, 57, QString()};
    switch (r.status) {
    case FileRead::Status::Missing:
        f.code = 53;
        f.reason = QStringLiteral("Filen finns inte.");
        // A web server tells letter case apart, so a link spelt otherwise
        // than its file stays broken: name the file so the link can be mended.
        if (const QString real = LinkTree::PathResolver().resolve(QStringLiteral("/"), source).caseOnlyMatch;
            !real.isEmpty())
            f.reason += QStringLiteral(" Filen heter ") + real
                        + QStringLiteral(" på disken; rätta länken så att stora och små bokstäver stämmer.");
        break;
    case FileRead::Status::Directory:
        f.reason = QStringLiteral("Sökvägen leder till en katalog, inte en fil.");
        break;
    case FileRead::Status::Special:
        f.reason = QStringLiteral("Sökvägen leder inte till en vanlig fil.");
        break;
    case FileRead::Status::TooBig:
        f.reason = QStringLiteral("Filen är för stor för att kopieras (%1 byte).").arg(r.size);
        break;
    case FileRead::Status::Incomplete:
        f.reason = QStringLiteral("Filen ändrades medan den lästes.");
        break;
    default:
        f.reason = fileErrorText(r.error) + QLatin1Char('.');
        break;
    }
    return f;
}

} // namespace

QString commonFolder(const QStringList &paths)
{
    QStringList common;
    bool first = true;
    for (const QString &path : paths) {
        QStringList parts = QDir::cleanPath(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (!parts.isEmpty())
            parts.removeLast();
        if (first) {
            common = parts;
            first = false;
            continue;
        }
        qsizetype same = 0;
        while (same < common.size() && same < parts.size() && common.at(same) == parts.at(same))
            ++same;
        common.resize(same);
    }
    if (first)
        return QString();
    return QLatin1Char('/') + common.join(QLatin1Char('/'));
}

PublishResult publishFiles(const QStringList &sources, const QString &folder,
                           const std::function<void(const QString &source)> &progress)
{
    PublishResult result;
    QStringList clean;
    for (const QString &source : sources)
        clean << QDir::cleanPath(QFileInfo(source).absoluteFilePath());
    result.base = commonFolder(clean);
    QSet<QString> done;
    const bool folderOk = QFileInfo(folder).isDir();
    for (qsizetype i = 0; i < sources.size(); ++i) {
        const QString &source = sources.at(i);
        const QString &path = clean.at(i);
        if (done.contains(path))
            continue;
        done.insert(path);
        ++result.attempted;
        if (progress)
            progress(source);
        // Every source lies below the common folder, so the target cannot
        // leave the publication folder.
        const QString below = result.base == QLatin1String("/") ? path.mid(1) : path.mid(result.base.size() + 1);
        const QString target = joinPath(folder, below);
        if (!folderOk || fileNamePart(path).isEmpty()) {
            result.failures << CopyFailure{source, target, 76,
                                           folderOk ? QStringLiteral("Sökvägen saknar filnamn.")
                                                    : QStringLiteral("Publikationskatalogen finns inte.")};
            continue;
        }
        // Read first: a file that cannot come leaves no empty folder behind.
        const FileRead r = readRegularFile(source);
        if (r.status != FileRead::Status::Ok) {
            result.failures << readFailure(source, target, r);
            continue;
        }
        const QString targetFolder = QFileInfo(target).path();
        if (!QDir().mkpath(targetFolder) || !QFileInfo(targetFolder).isDir()) {
            result.failures << CopyFailure{source, target, 76,
                                           QStringLiteral("Katalogen %1 kunde inte skapas i publikationskatalogen.")
                                               .arg(targetFolder)};
            continue;
        }
        const QFileInfo targetInfo(target);
        // A file without any write permission is write-protected, also for
        // a user (root) whom the system would let replace it.
        const bool writeProtected =
            !targetInfo.isWritable() ||
            !(targetInfo.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
        if (targetInfo.exists() && (!targetInfo.isFile() || writeProtected)) {
            result.failures << CopyFailure{source, target, 75,
                                           targetInfo.isFile()
                                               ? QStringLiteral("Filen i publikationskatalogen är skrivskyddad.")
                                               : QStringLiteral("I publikationskatalogen finns redan en katalog "
                                                                "med samma namn.")};
            continue;
        }
        QString why;
        if (!writeFileAtomically(target, r.bytes, &why)) {
            result.failures << CopyFailure{source, target, 57, why.isEmpty() ? QStringLiteral("Okänt fel.") : why};
            continue;
        }
        result.files << PublishedFile{source, target};
        ++result.copied;
    }
    return result;
}

namespace {

enum class Lookup { Works, Stale, Missing };

// The files of one publication, and the folders that hold them, up to the
// publication folder.
struct Published {
    QString root;
    QSet<QString> files;
    QSet<QString> folders;

    Published(const PublishResult &result, const QString &folder) : root(QDir::cleanPath(folder))
    {
        for (const PublishedFile &f : result.files) {
            QString path = QDir::cleanPath(f.target);
            files.insert(path);
            while (path.size() > root.size()) {
                path.truncate(path.lastIndexOf(QLatin1Char('/')));
                if (folders.contains(path))
                    break;
                folders.insert(path);
            }
        }
    }
    bool holds(const QString &path) const { return path == root || isInside(path, root); }
};

// Looks up a local address of a published page the way a server would, and
// whether what it finds belongs to this publication: a file left in the
// folder by an earlier publication would be served, but is not the site's.
Lookup lookUp(LinkTree::PathResolver &resolver, const Published &published, const QString &pageFolder,
              const QString &siteRoot, const QString &address, QString *caseOnlyMatch)
{
    QString path = address;
    for (qsizetype i = 0; i < path.size(); ++i)
        if (path.at(i) == QLatin1Char('#') || path.at(i) == QLatin1Char('?')) {
            path.truncate(i);
            break;
        }
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Only an anchor or a query: the page itself.
    if (path.isEmpty())
        return Lookup::Works;
    const QString from = path.startsWith(QLatin1Char('/')) ? siteRoot : pageFolder;
    const bool folderTarget = path.endsWith(QLatin1Char('/'));
    const auto find = [&](const QString &p) {
        const LinkTree::PathResolver::Result r = resolver.resolve(from, p);
        const QString found = QDir::cleanPath(r.path);
        // What lies outside the publication folder does not go to the server.
        if (r.exists && (r.isDir || !folderTarget) && published.holds(found))
            return (r.isDir ? published.folders : published.files).contains(found) ? Lookup::Works : Lookup::Stale;
        if (caseOnlyMatch->isEmpty() && !r.caseOnlyMatch.isEmpty())
            *caseOnlyMatch = QDir(pageFolder).relativeFilePath(r.caseOnlyMatch);
        return Lookup::Missing;
    };
    const Lookup plain = find(path);
    // A server reads "%20" as the blank of the file's name.
    if (plain != Lookup::Works && path.contains(QLatin1Char('%'))) {
        const Lookup decoded = find(QUrl::fromPercentEncoding(path.toUtf8()));
        if (decoded != Lookup::Missing)
            return decoded;
    }
    return plain;
}

} // namespace

QList<AddressProblem> checkPublishedPages(const PublishResult &result, const QString &folder,
                                          const QString &siteFolder)
{
    const QString site = QDir::cleanPath(siteFolder);
    // The site's top folder in the publication, for addresses that start with "/".
    QString siteRoot = folder;
    if (!result.base.isEmpty() && site != result.base && isInside(site, result.base))
        siteRoot = joinPath(folder, QDir(result.base).relativeFilePath(site));
    LinkTree::PathResolver resolver;
    const Published published(result, folder);
    QList<AddressProblem> problems;
    for (const PublishedFile &file : result.files) {
        if (!isPage(file.target))
            continue;
        const std::optional<QString> text = readPageText(file.target);
        if (!text)
            continue;
        const QString pageFolder = QFileInfo(file.target).path();
        QSet<QString> seen;
        forEachTag(*text, [&](QStringView inner) {
            for (const Attribute &a : tagAttributes(inner.toString())) {
                if (!isAddressAttribute(a.name))
                    continue;
                const QString value = a.value.trimmed();
                if (value.isEmpty() || value.startsWith(QLatin1Char('#')) || seen.contains(value))
                    continue;
                AddressProblem p{AddressProblem::Kind::LocalDisk, file.source, value, QString()};
                if (!isLocalDiskAddress(value, siteRoot)) {
                    if (isExternal(value))
                        continue;
                    const Lookup found = lookUp(resolver, published, pageFolder, siteRoot, value, &p.caseOnlyMatch);
                    if (found == Lookup::Works)
                        continue;
                    p.kind = found == Lookup::Stale ? AddressProblem::Kind::Stale : AddressProblem::Kind::Unresolved;
                }
                seen.insert(value);
                problems << p;
            }
        });
    }
    return problems;
}

QStringList addressLines(const QList<AddressProblem> &problems)
{
    QStringList lines;
    const auto section = [&](AddressProblem::Kind kind, const QString &heading) {
        bool any = false;
        for (const AddressProblem &p : problems) {
            if (p.kind != kind)
                continue;
            if (!any)
                lines << heading;
            any = true;
            QString line = p.page + QStringLiteral(": ") + p.address;
            if (p.kind == AddressProblem::Kind::Stale)
                line += QStringLiteral(" (finns bara kvar från en tidigare publikation)");
            else if (!p.caseOnlyMatch.isEmpty())
                line += QStringLiteral(" (heter ") + p.caseOnlyMatch + QStringLiteral(" på disken)");
            lines << line;
        }
        if (any)
            lines << QString();
    };
    section(AddressProblem::Kind::LocalDisk,
            QStringLiteral("Adresser till filer på den egna datorn, som inte följer med publikationen: "));
    section(AddressProblem::Kind::Unresolved,
            QStringLiteral("Adresser som inte leder till någon fil i publikationskatalogen: "));
    section(AddressProblem::Kind::Stale,
            QStringLiteral("Adresser till filer som inte hör till denna publikation: "));
    return lines;
}

QStringList failureLines(const CopyFailure &failure)
{
    QString reason = failure.reason;
    if (!reason.isEmpty() && !reason.endsWith(QLatin1Char('.')))
        reason += QLatin1Char('.');
    return {errorLine(failure.code), failure.source + QStringLiteral(" -> ") + failure.target,
            QStringLiteral("Orsak: ") + reason, QString()};
}

QStringList summaryLines(const PublishResult &result, const QString &folder, int addressProblems)
{
    QStringList lines;
    if (result.failures.isEmpty() && addressProblems == 0)
        lines << QStringLiteral("Publikation utfördes ok!");
    lines << QString::number(result.copied) + QStringLiteral(" filer kopierades till publikationskatalogen ") + folder +
                 QLatin1Char('.');
    if (!result.failures.isEmpty())
        lines << QString::number(result.failures.size()) + QStringLiteral(" filer kunde inte kopieras.");
    if (addressProblems > 0)
        lines << QString::number(addressProblems) + QStringLiteral(" adresser i de publicerade sidorna fungerar inte.");
    return lines;
}

} // namespace Publication
