#include "core/info/CopyToWorkDir.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QStringList>
#include <QTemporaryFile>
#include <cstdio>

#include "core/base/AppState.h"
#include "core/base/Preferences.h"
#include "core/base/Helpers.h"
#include "core/info/StatusWindows.h"
#include "platform/BusyCursor.h"
#include "platform/Prompts.h"

namespace {

QString describe(const QFileInfo &file)
{
    const QLocale swedish(QLocale::Swedish, QLocale::Sweden);
    return file.absoluteFilePath() + QStringLiteral(" (") + swedish.toString(file.size()) + QStringLiteral(" byte, ändrad ")
           + swedish.toString(file.lastModified(), QLocale::ShortFormat) + QLatin1Char(')');
}

// Above this size a file is not read in a blink: the user is shown what
// goes on while it is copied or compared.
constexpr qint64 SlowFileSize = 10000;

enum class Verdict { Copy, AlreadyThere, Keep };

// A copy this program made into a working folder while it runs: the file it
// came from, and the copy's size and time as it was written, so a file the
// user has put in its place since counts as the user's own again.
struct OwnCopy {
    QString source;
    qint64 size = -1;
    QDateTime modified;
};

// By the copy's canonical path. Kept for the run only: after a restart a
// copy is a file like any other in the folder.
QHash<QString, OwnCopy> &ownCopies()
{
    static QHash<QString, OwnCopy> copies;
    return copies;
}

void rememberOwnCopy(const QString &target, const QFileInfo &src)
{
    const QFileInfo made(target);
    ownCopies().insert(made.canonicalFilePath(), {src.canonicalFilePath(), made.size(), made.lastModified()});
}

// The file the program's own copy at dst was made from, while the copy
// stands as the program wrote it.
std::optional<QString> ownCopySource(const QFileInfo &dst)
{
    const auto it = ownCopies().constFind(dst.canonicalFilePath());
    if (it == ownCopies().cend())
        return std::nullopt;
    if (it->size != dst.size() || it->modified != dst.lastModified()) {
        ownCopies().erase(it);
        return std::nullopt;
    }
    return it->source;
}

// The program's own copy of another file than src stands at dst, as the
// program wrote it.
bool ownCopyOfAnother(const QFileInfo &src, const QFileInfo &dst)
{
    const std::optional<QString> source = ownCopySource(dst);
    return source && *source != src.canonicalFilePath();
}

// Whether two files of the same size hold the same bytes. Reading two big
// files through takes a while (a gigabyte some ten seconds), so the user
// sees that something goes on.
bool sameBytes(const QFileInfo &src, const QFileInfo &dst)
{
    if (src.size() != dst.size())
        return false;
    if (src.size() <= SlowFileSize)
        return sameFileContent(src.filePath(), dst.filePath());
    BusyCursor busy;
    ShowStatus(QStringLiteral("Jämför filen med den i arbetskatalogen..."));
    const bool same = sameFileContent(src.filePath(), dst.filePath());
    HideStatus();
    return same;
}

// What becomes of the copy over what stands at target. The user's own file
// there is never replaced without a word: the working folder is a site's
// folder, and a page or picture of the same name in another folder is
// another file.
Verdict judge(const QFileInfo &src, const QFileInfo &dst)
{
    if (!dst.exists() && !dst.isSymLink())
        return Verdict::Copy;
    if (!dst.isFile())
        return Verdict::Keep;
    if (src.canonicalFilePath() == dst.canonicalFilePath() || sameBytes(src, dst))
        return Verdict::AlreadyThere;
    // A copy this program made there of another file is named by the page
    // (or another page of that folder) already: replacing it would change
    // that picture behind the user's back, so the chosen file stays where
    // it lies. The same file again, changed since, is the ordinary question:
    // Ja brings the copy up to date.
    if (ownCopyOfAnother(src, dst))
        return Verdict::Keep;
    const QString text = QStringLiteral("I arbetskatalogen finns redan en annan fil med namnet ") + dst.fileName()
                         + QStringLiteral(":\r\n") + describe(dst) + QStringLiteral("\r\n\r\nVill du ersätta den med ")
                         + describe(src) + QStringLiteral("?\r\n\r\nNej lämnar båda filerna som de är.");
    // Callers copy in the middle of their busy work: the question gets the ordinary pointer.
    BusyCursor pointer(Qt::ArrowCursor);
    return msgBox(QStringLiteral("Kopiera fil till arbetskatalog"), text, MsgIcon::Question, MsgButtons::YesNo,
                  Answer::No)
                   == Answer::Yes
               ? Verdict::Copy
               : Verdict::Keep;
}

// Copies beside the target first and then puts it in place in one step, so
// a failed copy never leaves a half file or removes the old one.
bool copyInPlace(const QString &source, const QString &target, const QFileInfo &dst)
{
    QTemporaryFile tmp(joinPath(dst.absolutePath(), QStringLiteral(".orbcopy-XXXXXX")));
    tmp.setAutoRemove(true);
    if (!tmp.open())
        return false;
    QFile in(source);
    bool ok = in.open(QIODevice::ReadOnly);
    while (ok && !in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        ok = !chunk.isEmpty() || in.atEnd();
        ok = ok && tmp.write(chunk) == chunk.size();
    }
    ok = ok && tmp.flush();
    if (!ok)
        return false;
    tmp.setPermissions(QFile::permissions(source) | QFile::WriteOwner | QFile::ReadOwner);
    const QByteArray from = QFile::encodeName(tmp.fileName());
    const QByteArray to = QFile::encodeName(target);
    tmp.close();
    if (std::rename(from.constData(), to.constData()) != 0)
        return false;
    tmp.setAutoRemove(false);
    return true;
}

// The working folder holds the chosen file under its name: the very file,
// or the same bytes.
bool workDirHolds(const QFileInfo &src, const QFileInfo &dst)
{
    if (!dst.isFile())
        return false;
    return src.canonicalFilePath() == dst.canonicalFilePath() || sameBytes(src, dst);
}

} // namespace

bool isNamedWhereItLies(const QString &fileName)
{
    static const QStringList readFromTheirFolder{QStringLiteral("htm"),   QStringLiteral("html"),
                                                 QStringLiteral("shtml"), QStringLiteral("dhtml"),
                                                 QStringLiteral("xhtml"), QStringLiteral("asp"),
                                                 QStringLiteral("css")};
    return readFromTheirFolder.contains(QFileInfo(fileName).suffix().toLower());
}

QString shortestWay(const QString &folder, const QString &file)
{
    // A browser takes "../" off the path as written, also where a folder
    // on it is a symbolic link: the way is counted on the paths as given.
    const QString from = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString to = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
    return QDir(from).relativeFilePath(to);
}

QString CopyToWorkDir(const QString &sourceFolder, const QString &fileName)
{
    return CopyToFolder(state().WorkDir, sourceFolder, fileName, WorkDirCopy::AsSet);
}

QString CopyToFolder(const QString &workDir, const QString &sourceFolder, const QString &fileName, WorkDirCopy copy)
{
    if (workDir.isEmpty())
        return fileName;
    const QString source = joinPath(sourceFolder, fileName);
    const QString target = joinPath(workDir, fileName);
    const QFileInfo src(source);
    const QFileInfo dst(target);
    if (!src.isFile()) {
        HideStatus();
        return fileName;
    }
    // A copy of a page or a style sheet reads its own addresses from
    // another folder: it is named where it lies.
    if (isNamedWhereItLies(fileName))
        return shortestWay(workDir, source);
    if (copy == WorkDirCopy::Never || !Prefs::AutoCopyYes.get()) {
        const bool there = workDirHolds(src, dst);
        HideStatus();
        return there ? fileName : shortestWay(workDir, source);
    }
    // Asked before the status window shows, so the question stands alone.
    Verdict verdict = judge(src, dst);
    if (verdict == Verdict::Copy) {
        if (src.size() > SlowFileSize)
            ShowStatus(QStringLiteral("Kopierar fil till arbetskatalog..."));
        if (!copyInPlace(source, target, dst))
            verdict = Verdict::Keep;
        else
            rememberOwnCopy(target, src);
    }
    HideStatus();
    return verdict == Verdict::Keep ? shortestWay(workDir, source) : fileName;
}

std::optional<QString> chosenFileOfCopy(const QString &path)
{
    const QFileInfo copy(path);
    if (!copy.isFile())
        return std::nullopt;
    const std::optional<QString> source = ownCopySource(copy);
    if (!source || !QFileInfo(*source).isFile())
        return std::nullopt;
    return source;
}
