// Reading the settings file at start: 5,000 and 20,000 keys (document paths
// of "Recent Files" and style names, as a long-used installation gathers),
// each file read whole and every key looked up once. The 20,000-key row
// should take about four times the 5,000-key row, not sixteen.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_settings
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/SettingsStore.h"

class BenchSettings : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    QString writeFile(int keys)
    {
        const QString path = m_dir.filePath(QStringLiteral("s%1.ini").arg(keys));
        QByteArray bytes("[Default]\r\nShowTip=0\r\n[Recent Files]\r\n");
        for (int i = 0; i < keys / 2; ++i)
            bytes += QStringLiteral("/home/åsa/webb/avdelning%1/sida%2.htm=%2\r\n").arg(i % 97).arg(i).toUtf8();
        bytes += "[StyleSheets]\r\n";
        for (int i = 0; i < keys - keys / 2; ++i)
            bytes += QStringLiteral("Stil nummer %1=font-family: Arial; color: #%2\r\n").arg(i).arg(i % 999999).toUtf8();
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return {};
        return path;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void readAndLookUp_data()
    {
        QTest::addColumn<int>("keys");
        QTest::newRow("5,000 keys") << 5000;
        QTest::newRow("20,000 keys") << 20000;
    }

    void readAndLookUp()
    {
        QFETCH(int, keys);
        const QString path = writeFile(keys);
        QVERIFY(!path.isEmpty());
        int found = 0;
        QBENCHMARK {
            SettingsStore store(path);
            found = 0;
            for (int i = 0; i < keys / 2; ++i)
                found += store.contains(QStringLiteral("recent files"),
                                        QStringLiteral("/home/åsa/webb/avdelning%1/sida%2.htm").arg(i % 97).arg(i));
            for (int i = 0; i < keys - keys / 2; ++i)
                found += store.contains(QStringLiteral("STYLESHEETS"), QStringLiteral("stil nummer %1").arg(i));
        }
        QCOMPARE(found, keys);
    }
};

QTEST_MAIN(BenchSettings)
#include "bench_settings.moc"
