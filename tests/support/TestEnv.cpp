#include "TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTest>
#include <filesystem>

#include "commands/FontLists.h"
#include "core/base/AppState.h"
#include "core/base/Preferences.h"
#include "documents/Documents.h"
#include "platform/AppPaths.h"
#include "sitetools/Browsers.h"

TestEnv::TestEnv(bool withInstall)
{
    m_oldHome = qgetenv("ORBELUNE_HOME");
    m_oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("ORBELUNE_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/app")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/config")));
    QDir().mkpath(m_dir.path() + QStringLiteral("/app"));
    // The user's documents folder as a Swedish desktop names it, inside the
    // test's own folder (documentsPath()).
    writeTestFile(m_dir.path() + QStringLiteral("/config/user-dirs.dirs"),
                  "XDG_DOCUMENTS_DIR=\"" + QFile::encodeName(documentsPath()) + "\"\n");
    Services::reset();
    AppState::reset();
    SetDocumentActivation(false);
    ResetFontCombos();
    auto p = std::make_unique<FakePrompts>();
    prompts = p.get();
    Services::setPrompts(std::move(p));
    auto d = std::make_unique<FakeFileDialogs>();
    dialogs = d.get();
    Services::setFileDialogs(std::move(d));
    auto l = std::make_unique<FakeLauncher>();
    launcher = l.get();
    Services::setLauncher(std::move(l));
    auto c = std::make_unique<FakeClock>();
    clock = c.get();
    Services::setClock(std::move(c));
    auto s = std::make_unique<FakeSound>();
    sound = s.get();
    Services::setSound(std::move(s));
    auto t = std::make_unique<FakeTrash>();
    trash = t.get();
    Services::setTrash(std::move(t));
    auto m = std::make_unique<FakeModal>();
    modal = m.get();
    Services::setModal(std::move(m));
    // No default browser of the machine running the tests is found (nor,
    // through the fake launcher, any of its programs); a test that wants one
    // puts it here.
    BrowserDetection::defaultBrowserName = [] { return QString(); };
    if (withInstall) {
        AppPaths::ensureInstalled();
        // The standard folder of new pages, as the settings load at start makes it.
        QDir().mkpath(Prefs::StandKat.fallback());
    }
}

TestEnv::~TestEnv()
{
    Services::reset();
    AppState::reset();
    if (m_oldHome.isNull())
        qunsetenv("ORBELUNE_HOME");
    else
        qputenv("ORBELUNE_HOME", m_oldHome);
    if (m_oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
}

QString TestEnv::appPath() const
{
    return AppPaths::appPath();
}

QString TestEnv::documentsPath() const
{
    return m_dir.path() + QStringLiteral("/Dokument");
}

QString TestEnv::file(const QString &relative) const
{
    return m_dir.path() + QLatin1Char('/') + relative;
}

QString TestEnv::writeFile(const QString &relative, const QByteArray &bytes) const
{
    const QString p = file(relative);
    writeTestFile(p, bytes);
    return p;
}

void writeTestFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("writeTestFile: cannot write %s", qPrintable(path));
    f.write(bytes);
}

void fillInstallation()
{
    std::filesystem::copy(AppPaths::shippedDir().toStdString(), AppPaths::appPath().toStdString(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
}

void typeText(QWidget *widget, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x80 && c.isPrint()) {
            QTest::keyClick(widget, c.toLatin1());
            continue;
        }
        int key = Qt::Key_unknown;
        if (c == QLatin1Char('\n'))
            key = Qt::Key_Return;
        else if (c == QLatin1Char('\t'))
            key = Qt::Key_Tab;
        // A character beyond the first 65536 (an emoji) is one key's text,
        // both halves of its surrogate pair.
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const QString t = (key == Qt::Key_Return) ? QStringLiteral("\r") : pair ? text.mid(i++, 2) : QString(c);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, t);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, t);
        QApplication::sendEvent(widget, &release);
    }
}

void commitText(QWidget *widget, const QString &text)
{
    QInputMethodEvent ev;
    ev.setCommitString(text);
    QApplication::sendEvent(widget, &ev);
}

void pressPlatformKey(QWidget *widget, const QString &name)
{
    struct PlatformKey {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        char16_t text;
    };
    static const PlatformKey keys[] = {
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, 0x08}, {"Delete", Qt::Key_Delete, Qt::NoModifier, 0x7F},
        {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, 0x01},       {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, 0x16},
        {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, 0x1A},       {"Left", Qt::Key_Left, Qt::NoModifier, 0},
    };
    for (const PlatformKey &k : keys) {
        if (name == QLatin1String(k.name)) {
            QTest::sendKeyEvent(QTest::Click, widget, k.key, k.text ? QString(QChar(k.text)) : QString(), k.modifiers);
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no such key: ") + name));
}

#include <csignal>
#include <sys/resource.h>

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    m_oldCur = old.rlim_cur;
    m_oldMax = old.rlim_max;
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim{rlim_t(bytes), old.rlim_max};
    setrlimit(RLIMIT_FSIZE, &lim);
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit lim{rlim_t(m_oldCur), rlim_t(m_oldMax)};
    setrlimit(RLIMIT_FSIZE, &lim);
}
