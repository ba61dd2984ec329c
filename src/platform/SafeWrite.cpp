#include "SafeWrite.h"

#include <QSaveFile>

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *errorString)
{
    QSaveFile f(path);
    // Unbuffered, so a short write on a full disk shows in write()'s count:
    // buffered, Qt 6.4 commits a truncated file and reports success.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (errorString)
            *errorString = f.errorString();
        return false;
    }
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = f.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            if (errorString)
                *errorString = f.errorString().isEmpty() || f.error() == QFileDevice::NoError
                                   ? QStringLiteral("Disken är full eller skrivskyddad")
                                   : f.errorString();
            f.cancelWriting();
            return false;
        }
        done += n;
    }
    if (!f.commit()) {
        if (errorString)
            *errorString = f.errorString();
        return false;
    }
    return true;
}
