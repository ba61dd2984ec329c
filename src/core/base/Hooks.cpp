#include "core/base/Hooks.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(hooksLog, "orbelune.hooks")

QList<const HookBase *> &made()
{
    static QList<const HookBase *> list;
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

void HookBase::reportMissing() const
{
    qCWarning(hooksLog, "%s asked, but no room has installed it", m_name);
}
