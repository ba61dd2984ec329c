#include "core/base/AppIcon.h"

QIcon ApplicationIcon()
{
    // The files are read when a size is first drawn, so making it is cheap.
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/orbelune/orbelune-%1.png").arg(size), QSize(size, size));
    return icon;
}
