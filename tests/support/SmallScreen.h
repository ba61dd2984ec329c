#pragma once
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>

// Gives the offscreen platform one screen of the size given (the program's
// windows must fit a small screen); made before the QApplication. Under a
// real display the screen is what it is.
class SmallScreen {
public:
    SmallScreen(int width, int height) : m_file(QDir::tempPath() + QStringLiteral("/orbelune-screen-XXXXXX.json"))
    {
        if (qgetenv("QT_QPA_PLATFORM") != "offscreen" || !m_file.open())
            return;
        m_file.write(QByteArrayLiteral(R"({"screens": [{"name": "Skärm", "x": 0, "y": 0, "width": )")
                     + QByteArray::number(width) + QByteArrayLiteral(R"(, "height": )") + QByteArray::number(height)
                     + QByteArrayLiteral(R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})"));
        m_file.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(m_file.fileName()));
    }

private:
    QTemporaryFile m_file;
};
