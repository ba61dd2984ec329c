#include "Publisher.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include "core/base/Helpers.h"
#include "platform/SafeRead.h"
#include "platform/SafeWrite.h"
#include "documents/LinkTree.h"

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

PublishResult publishFiles(const QStringList &sources, const QString &folder,
                           const std::function<void(const QString &source)> &progress)
{
    PublishResult result;
    QSet<QString> done;
    QHash<QString, QString> takenBy;   // target name -> the source copied there
    const bool folderOk = QFileInfo(folder).isDir();
    for (const QString &source : sources) {
        if (done.contains(source))
            continue;
        done.insert(source);
        ++result.attempted;
        if (progress)
            progress(source);
        const QString name = fileNamePart(source);
        const QString target = joinPath(folder, name);
        if (!folderOk || name.isEmpty()) {
            result.failures << CopyFailure{source, target, 76,
                                           folderOk ? QStringLiteral("Sökvägen saknar filnamn.")
                                                    : QStringLiteral("Publikationskatalogen finns inte.")};
            continue;
        }
        if (const auto it = takenBy.constFind(name); it != takenBy.cend()) {
            result.failures << CopyFailure{source, target, 75,
                                           QStringLiteral("En annan fil med samma namn (%1) har redan kopierats "
                                                          "till publikationen; den skrivs inte över.")
                                               .arg(it.value())};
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
        const FileRead r = readRegularFile(source);
        if (r.status != FileRead::Status::Ok) {
            result.failures << readFailure(source, target, r);
            continue;
        }
        QString why;
        if (!writeFileAtomically(target, r.bytes, &why)) {
            result.failures << CopyFailure{source, target, 57, why.isEmpty() ? QStringLiteral("Okänt fel.") : why};
            continue;
        }
        takenBy.insert(name, source);
        ++result.copied;
    }
    return result;
}

QStringList failureLines(const CopyFailure &failure)
{
    QString reason = failure.reason;
    if (!reason.isEmpty() && !reason.endsWith(QLatin1Char('.')))
        reason += QLatin1Char('.');
    return {errorLine(failure.code), failure.source + QStringLiteral(" -> ") + failure.target,
            QStringLiteral("Orsak: ") + reason, QString()};
}

QStringList summaryLines(const PublishResult &result, const QString &folder)
{
    QStringList lines;
    if (result.failures.isEmpty())
        lines << QStringLiteral("Publikation utfördes ok!");
    lines << QString::number(result.copied) + QStringLiteral(" filer kopierades till publikationskatalogen ") + folder +
                 QLatin1Char('.');
    if (!result.failures.isEmpty())
        lines << QString::number(result.failures.size()) + QStringLiteral(" filer kunde inte kopieras.");
    return lines;
}

} // namespace Publication
