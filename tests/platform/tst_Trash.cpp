#include <QtTest>

#include "platform/Trash.h"

using namespace Qt::StringLiterals;

// The desktop's trash (the freedesktop one, in the user's data folder): what
// goes there is listed by a name and a place, and putting it back puts it
// at that place. A folder that stood in for another under a name of its
// own is listed as the one it stood for.
class TstTrash : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void listedUnderItsOwnName();
    void listedAsTheOneItStoodFor_data();
    void listedAsTheOneItStoodFor();

private:
    QString trash() const { return m_dir->path() + u"/data/Trash"_s; }
    QString makeFolder(const QString &name, const QByteArray &content);
    QString infoOf(const QString &entry) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_oldHome, m_oldData;
};

void TstTrash::init()
{
    // The trash of a home of the test's own, on the disk of the files trashed.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_oldHome = qgetenv("HOME");
    m_oldData = qgetenv("XDG_DATA_HOME");
    qputenv("HOME", QFile::encodeName(m_dir->path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir->path() + u"/data"_s));
}

void TstTrash::cleanup()
{
    qputenv("HOME", m_oldHome);
    qputenv("XDG_DATA_HOME", m_oldData);
    m_dir.reset();
}

QString TstTrash::makeFolder(const QString &name, const QByteArray &content)
{
    const QString folder = m_dir->path() + u"/publikationer/"_s + name;
    if (!QDir().mkpath(folder))
        return QString();
    QFile f(folder + u"/index.htm"_s);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        return QString();
    return folder;
}

QString TstTrash::infoOf(const QString &entry) const
{
    QFile f(trash() + u"/info/"_s + entry + u".trashinfo"_s);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void TstTrash::listedUnderItsOwnName()
{
    const QString folder = makeFolder(u"gammal"_s, "g");
    QVERIFY(!folder.isEmpty());
    QtTrash t;
    QVERIFY(t.moveToTrash(folder));
    QVERIFY(!QFileInfo::exists(folder));
    QVERIFY(QFileInfo::exists(trash() + u"/files/gammal/index.htm"_s));
    QVERIFY(infoOf(u"gammal"_s).contains(u"\nPath="_s + QString::fromLatin1(QUrl::toPercentEncoding(folder, "/"))
                                         + u'\n'));
    QVERIFY(!t.moveToTrash(folder));   // gone already
}

void TstTrash::listedAsTheOneItStoodFor_data()
{
    QTest::addColumn<QString>("shownAs");   // the name the publication had
    QTest::addColumn<QString>("encoded");   // as the trash info writes it
    QTest::newRow("plain") << u"Sajt"_s << u"Sajt"_s;
    QTest::newRow("blanks and Swedish letters") << u"Min sajt å"_s << u"Min%20sajt%20%C3%A5"_s;
}

void TstTrash::listedAsTheOneItStoodFor()
{
    QFETCH(QString, shownAs);
    QFETCH(QString, encoded);
    const QString place = m_dir->path() + u"/publikationer/"_s + shownAs;
    QtTrash t;
    // Twice: the second entry of the name gets a name of its own, as the
    // trash gives one, and the first stays as it was.
    const QStringList entries{shownAs, shownAs + u"-0001"_s};
    for (int n = 0; n < 2; ++n) {
        const QString hidden = u".orbelune-klar-abc12"_s + QString::number(n) + u'-' + shownAs;
        const QString folder = makeFolder(hidden, QByteArray::number(n));
        QVERIFY(!folder.isEmpty());
        QVERIFY(t.moveToTrashAs(folder, place));
        QVERIFY(!QFileInfo::exists(folder));
        QFile kept(trash() + u"/files/"_s + entries.at(n) + u"/index.htm"_s);
        QVERIFY2(kept.open(QIODevice::ReadOnly), qPrintable(kept.fileName()));
        QCOMPARE(kept.readAll(), QByteArray::number(n));
        const QString info = infoOf(entries.at(n));
        QVERIFY(info.startsWith(u"[Trash Info]\n"_s));
        QVERIFY2(info.contains(u"\nPath="_s + QString::fromLatin1(QUrl::toPercentEncoding(m_dir->path(), "/"))
                               + u"/publikationer/"_s + encoded + u'\n'),
                 qPrintable(info));
        QVERIFY(info.contains(u"\nDeletionDate="_s));
        // Nothing is left under the name it had.
        QVERIFY(!QFileInfo::exists(trash() + u"/files/"_s + hidden));
        QVERIFY(!QFileInfo::exists(trash() + u"/info/"_s + hidden + u".trashinfo"_s));
    }
    QCOMPARE(QDir(trash() + u"/files"_s).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
    QCOMPARE(QDir(trash() + u"/info"_s).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
}

QTEST_GUILESS_MAIN(TstTrash)
#include "tst_Trash.moc"
