#include "core/info/CopyToWorkDir.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

#include "core/base/AppState.h"
#include "core/base/Preferences.h"
#include "core/base/Helpers.h"
#include "core/info/StatusWindows.h"

void CopyToWorkDir(const QString &sourceFolder, const QString &fileName)
{
    AppState &s = state();
    if (s.WorkDir.isEmpty() || !Prefs::AutoCopyYes.get())
        return;
    const QString source = joinPath(sourceFolder, fileName);
    const QString target = joinPath(s.WorkDir, fileName);
    const QFileInfo src(source);
    if (src.exists() && src.size() > 10000)
        ShowStatus(QStringLiteral("Kopierar fil till arbetskatalog..."));
    const QFileInfo dst(target);
    const bool sameFile = dst.exists() && src.exists() && src.canonicalFilePath() == dst.canonicalFilePath();
    if (src.isFile() && !sameFile) {
        // Copy beside the target first and then put it in place in one step,
        // so a failed copy never leaves a half file or removes the old one.
        QTemporaryFile tmp(joinPath(dst.absolutePath(), QStringLiteral(".orbcopy-XXXXXX")));
        tmp.setAutoRemove(true);
        if (tmp.open()) {
            QFile in(source);
            bool ok = in.open(QIODevice::ReadOnly);
            while (ok && !in.atEnd()) {
                const QByteArray chunk = in.read(1 << 20);
                ok = !chunk.isEmpty() || in.atEnd();
                ok = ok && tmp.write(chunk) == chunk.size();
            }
            ok = ok && tmp.flush();
            if (ok) {
                tmp.setPermissions(QFile::permissions(source) | QFile::WriteOwner | QFile::ReadOwner);
                const QByteArray from = QFile::encodeName(tmp.fileName());
                const QByteArray to = QFile::encodeName(target);
                tmp.close();
                if (std::rename(from.constData(), to.constData()) == 0)
                    tmp.setAutoRemove(false);
            }
        }
    }
    HideStatus();
}
