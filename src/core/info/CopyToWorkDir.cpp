#include "core/info/CopyToWorkDir.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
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

// Whether the copy may go in over what stands at target. The user's own
// file there is never replaced without a word: the working folder is a
// site's folder, and a page or picture of the same name in another folder
// is another file.
bool mayReplace(const QFileInfo &src, const QFileInfo &dst)
{
    if (!dst.exists() && !dst.isSymLink())
        return true;
    if (!dst.isFile())
        return false;
    if (src.canonicalFilePath() == dst.canonicalFilePath() || sameFileContent(src.filePath(), dst.filePath()))
        return false;
    const QString text = QStringLiteral("I arbetskatalogen finns redan en annan fil med namnet ") + dst.fileName()
                         + QStringLiteral(":\r\n") + describe(dst) + QStringLiteral("\r\n\r\nVill du ersätta den med ")
                         + describe(src) + QStringLiteral("?\r\n\r\nNej lämnar båda filerna som de är.");
    // Callers copy in the middle of their busy work: the question gets the ordinary pointer.
    BusyCursor pointer(Qt::ArrowCursor);
    return msgBox(QStringLiteral("Kopiera fil till arbetskatalog"), text, MsgIcon::Question, MsgButtons::YesNo,
                  Answer::No)
           == Answer::Yes;
}

// Copies beside the target first and then puts it in place in one step, so
// a failed copy never leaves a half file or removes the old one.
void copyInPlace(const QString &source, const QString &target, const QFileInfo &dst)
{
    QTemporaryFile tmp(joinPath(dst.absolutePath(), QStringLiteral(".orbcopy-XXXXXX")));
    tmp.setAutoRemove(true);
    if (!tmp.open())
        return;
    QFile in(source);
    bool ok = in.open(QIODevice::ReadOnly);
    while (ok && !in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        ok = !chunk.isEmpty() || in.atEnd();
        ok = ok && tmp.write(chunk) == chunk.size();
    }
    ok = ok && tmp.flush();
    if (!ok)
        return;
    tmp.setPermissions(QFile::permissions(source) | QFile::WriteOwner | QFile::ReadOwner);
    const QByteArray from = QFile::encodeName(tmp.fileName());
    const QByteArray to = QFile::encodeName(target);
    tmp.close();
    if (std::rename(from.constData(), to.constData()) == 0)
        tmp.setAutoRemove(false);
}

} // namespace

void CopyToWorkDir(const QString &sourceFolder, const QString &fileName)
{
    AppState &s = state();
    if (s.WorkDir.isEmpty() || !Prefs::AutoCopyYes.get())
        return;
    const QString source = joinPath(sourceFolder, fileName);
    const QString target = joinPath(s.WorkDir, fileName);
    const QFileInfo src(source);
    const QFileInfo dst(target);
    // Asked before the status window shows, so the question stands alone.
    if (src.isFile() && mayReplace(src, dst)) {
        if (src.size() > 10000)
            ShowStatus(QStringLiteral("Kopierar fil till arbetskatalog..."));
        copyInPlace(source, target, dst);
    }
    HideStatus();
}
