/*
 * Keeps a list of every hook object while it lives (the constructor adds, the destructor removes),
 * which notInstalled() walks. noteInstall() remembers where the current answer was installed, and
 * keeps and logs a report when another place installs one over it.
 */
#include "core/base/Hooks.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(hooksLog, "orbelune.hooks")

QList<const HookBase *> &made()
{
    static QList<const HookBase *> list;
    return list;
}

QStringList &twice()
{
    static QStringList list;
    return list;
}

} // namespace

HookBase::HookBase(const char *name)
    : m_name(name)
{
    made().append(this);
}

HookBase::~HookBase()
{
    made().removeOne(this);
}

QList<const HookBase *> HookBase::all()
{
    return made();
}

QStringList HookBase::notInstalled()
{
    QStringList names;
    for (const HookBase *hook : made())
        if (!hook->installed())
            names << QString::fromLatin1(hook->name());
    return names;
}

QStringList HookBase::installedTwice()
{
    return twice();
}

void HookBase::noteInstall(bool installing, const std::source_location &where)
{
    // An empty answer forgets the place, so the next install counts as a first one.
    if (!installing) {
        m_installedFile = nullptr;
        m_installedLine = 0;
        return;
    }
    // Runs before the new answer is stored, so installed() still tells whether the earlier answer
    // stands; the same file and line again is no second place.
    const bool samePlace = m_installedFile && m_installedLine == where.line()
                           && qstrcmp(m_installedFile, where.file_name()) == 0;
    if (installed() && m_installedFile && !samePlace) {
        const QString report = QStringLiteral("%1 installed at %2:%3 and again at %4:%5")
                                   .arg(QString::fromLatin1(m_name), QString::fromUtf8(m_installedFile))
                                   .arg(m_installedLine)
                                   .arg(QString::fromUtf8(where.file_name()))
                                   .arg(where.line());
        twice().append(report);
        qCCritical(hooksLog, "%s", qPrintable(report));
    }
    m_installedFile = where.file_name();
    m_installedLine = where.line();
}

void HookBase::reportMissing() const
{
    qCWarning(hooksLog, "%s asked, but no room has installed it", m_name);
}
