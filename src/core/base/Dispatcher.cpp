#include "Dispatcher.h"

#include <QApplication>
#include <QCursor>
#include <QHash>
#include <exception>

#include "platform/CommandBar.h"
#include "platform/Prompts.h"

namespace {
QHash<QString, CommandHandler> &table()
{
    static QHash<QString, CommandHandler> t;
    return t;
}

QHash<QString, CommandHandler> &comboTable()
{
    static QHash<QString, CommandHandler> t;
    return t;
}

bool g_whatsThis = false;

void reportFailure(const QString &caption, const QString &why)
{
    QString text = QStringLiteral("Kommandot \"%1\" kunde inte utföras.").arg(caption);
    if (!why.isEmpty())
        text += QStringLiteral("\n\n") + why;
    text += QStringLiteral("\n\nProgrammet fortsätter som vanligt.");
    msgBox(QStringLiteral("Fel i kommando"), text, MsgIcon::Critical);
}

// A command runs to its end; whatever it throws is told to the user instead of
// ending the program, and a pointer it left busy is set back.
bool runGuarded(const QHash<QString, CommandHandler> &from, CommandTool *tool)
{
    if (!tool)
        return false;
    const auto it = from.constFind(tool->name());
    if (it == from.constEnd() || !it.value())
        return false;
    const CommandHandler handler = it.value();   // a command may register others meanwhile
    // The tool may be gone when the command returns (a command can rebuild its band).
    const QString caption = tool->caption().isEmpty() ? tool->name() : tool->caption();
    const bool busyBefore = QApplication::overrideCursor() != nullptr;
    auto dropBusyPointer = [busyBefore] {
        if (!busyBefore)
            while (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor)
                QApplication::restoreOverrideCursor();
    };
    try {
        handler(tool);
    } catch (const std::exception &e) {
        dropBusyPointer();
        reportFailure(caption, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        dropBusyPointer();
        reportFailure(caption, QString());
    }
    return true;
}
} // namespace

namespace Dispatcher {

void registerCommand(const QString &name, CommandHandler handler)
{
    table().insert(name, std::move(handler));
}

bool hasCommand(const QString &name)
{
    return table().contains(name);
}

CommandHandler handler(const QString &name)
{
    return table().value(name);
}

void unregisterCommand(const QString &name)
{
    table().remove(name);
}

QStringList commandNames()
{
    return table().keys();
}

bool dispatch(CommandTool *tool)
{
    return runGuarded(table(), tool);
}

void registerComboHandler(const QString &name, CommandHandler handler)
{
    comboTable().insert(name, std::move(handler));
}

bool dispatchCombo(CommandTool *tool)
{
    return runGuarded(comboTable(), tool);
}

} // namespace Dispatcher

namespace WhatsThis {

bool isOn()
{
    return g_whatsThis;
}

void start()
{
    if (g_whatsThis)
        return;
    g_whatsThis = true;
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::setOverrideCursor(Qt::WhatsThisCursor);
}

void end()
{
    if (!g_whatsThis)
        return;
    g_whatsThis = false;
    // Only our own pointer is taken back; help may already have reset it.
    if (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WhatsThisCursor)
        QApplication::restoreOverrideCursor();
}

} // namespace WhatsThis
