/*
 * Builds and hands out one shared instance per platform service, kept in a function-local static
 * Holder. Most accessors create the real Qt-backed implementation on first use, unless a setter
 * has already installed a replacement. File dialogs work differently: callers always get the same
 * RememberingFileDialogs object. It forwards each call to whatever FileDialogs the holder holds
 * and records the folder of every successful open, save or folder choice, which lastChosenFolder()
 * reports. reset() drops all replacements and cached stores, so the next call builds the real ones
 * again.
 */
#include "Services.h"
#include "ChosenFolder.h"
#include "ProgramWatch.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
// Each pointer stays null until its first use or until a setter fills it. fileDialogs holds the
// inner dialogs that the remembering wrapper forwards to, not the wrapper itself.
struct Holder {
    std::unique_ptr<Prompts> prompts;
    std::unique_ptr<FileDialogs> fileDialogs;
    std::unique_ptr<Launcher> launcher;
    std::unique_ptr<Registry> registry;
    std::unique_ptr<Trash> trash;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<Sound> sound;
    std::unique_ptr<ModalRunner> modal;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<SettingsStore> ftpSettings;
};
// A function-local static, so it is built on the first call rather than at program start.
Holder &holder()
{
    static Holder h;
    return h;
}
// Creates Real only when p is null, so a replacement installed earlier is kept. The returned
// reference lives until that pointer is replaced or reset.
template<typename T, typename Real>
T &getOrMake(std::unique_ptr<T> &p)
{
    if (!p)
        p = std::make_unique<Real>();
    return *p;
}

// Every file dialog goes through here, whoever shows it, so the folder the
// user last chose is known wherever a picker needs a place to start.
class RememberingFileDialogs : public FileDialogs {
public:
    QString lastFolder;

    std::optional<QString> openFile(const FileDialogRequest &request) override
    {
        return remember(dialogs().openFile(request), false);
    }
    std::optional<QString> saveFile(const FileDialogRequest &request) override
    {
        return remember(dialogs().saveFile(request), false);
    }
    std::optional<QString> folder(const QString &title, const QString &startDir) override
    {
        return remember(dialogs().folder(title, startDir), true);
    }
    std::optional<QColor> color(const QColor &initial, const QString &title) override
    {
        return dialogs().color(initial, title);
    }
    std::optional<QFont> font(const QFont &initial, const QString &title) override
    {
        return dialogs().font(initial, title);
    }
    std::optional<PrintPages> print(QPrinter &printer, const QString &title, const QString &fileName) override
    {
        return dialogs().print(printer, title, fileName);
    }

private:
    // Looks the holder up on every call, so a replacement given to setFileDialogs takes effect at
    // once without rebuilding the wrapper.
    static FileDialogs &dialogs() { return getOrMake<FileDialogs, QtFileDialogs>(holder().fileDialogs); }

    // For a file, the folder is the file's parent; for a folder choice, it is the chosen path
    // itself. For example, "/home/u/docs/a.txt" becomes "/home/u/docs". A cancelled dialog, an
    // empty path or a folder that is not an existing directory leaves lastFolder as it was. The
    // choice is returned unchanged.
    std::optional<QString> remember(std::optional<QString> chosen, bool isFolder)
    {
        if (chosen && !chosen->isEmpty()) {
            const QFileInfo info(QDir::fromNativeSeparators(*chosen));
            const QString folder = QDir::cleanPath(isFolder ? info.absoluteFilePath() : info.absolutePath());
            if (QFileInfo(folder).isDir())
                lastFolder = folder;
        }
        return chosen;
    }
};

RememberingFileDialogs &rememberingDialogs()
{
    static RememberingFileDialogs d;
    return d;
}

} // namespace

QString lastChosenFolder()
{
    return rememberingDialogs().lastFolder;
}

// For example, "orb_ftp" gives "<generic config dir>/Orbelune/orb_ftp.ini"; the folder is created
// only when the store writes.
QString Services::settingsFilePath(const QString &application)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Orbelune/") +
           application + QStringLiteral(".ini");
}

Prompts &Services::prompts() { return getOrMake<Prompts, QtPrompts>(holder().prompts); }
// Returns the wrapper, never the holder's pointer, so every choice is recorded whichever dialogs
// are installed.
FileDialogs &Services::fileDialogs() { return rememberingDialogs(); }
Launcher &Services::launcher() { return getOrMake<Launcher, QtWatchingLauncher>(holder().launcher); }
Registry &Services::registry() { return getOrMake<Registry, NoRegistry>(holder().registry); }
Trash &Services::trash() { return getOrMake<Trash, QtTrash>(holder().trash); }
Clock &Services::clock() { return getOrMake<Clock, SystemClock>(holder().clock); }
Sound &Services::sound() { return getOrMake<Sound, QtSound>(holder().sound); }
ModalRunner &Services::modal() { return getOrMake<ModalRunner, QtModalRunner>(holder().modal); }

// Built from its file path on first use; setSettings can install a store before then or replace it
// later.
SettingsStore &Services::settings()
{
    auto &p = holder().settings;
    if (!p)
        p = std::make_unique<SettingsStore>(settingsFilePath(QStringLiteral("Orbelune")));
    return *p;
}

SettingsStore &Services::ftpSettings()
{
    auto &p = holder().ftpSettings;
    if (!p)
        p = std::make_unique<SettingsStore>(settingsFilePath(QStringLiteral("orb_ftp")));
    return *p;
}

void Services::setPrompts(std::unique_ptr<Prompts> p) { holder().prompts = std::move(p); }
// The remembered folder came from the previous dialogs, so it is cleared along with them.
void Services::setFileDialogs(std::unique_ptr<FileDialogs> p)
{
    holder().fileDialogs = std::move(p);
    rememberingDialogs().lastFolder.clear();
}
void Services::setLauncher(std::unique_ptr<Launcher> p) { holder().launcher = std::move(p); }
void Services::setRegistry(std::unique_ptr<Registry> p) { holder().registry = std::move(p); }
void Services::setTrash(std::unique_ptr<Trash> p) { holder().trash = std::move(p); }
void Services::setClock(std::unique_ptr<Clock> p) { holder().clock = std::move(p); }
void Services::setSound(std::unique_ptr<Sound> p) { holder().sound = std::move(p); }
void Services::setModal(std::unique_ptr<ModalRunner> p) { holder().modal = std::move(p); }
void Services::setSettings(std::unique_ptr<SettingsStore> p) { holder().settings = std::move(p); }

void Services::reset()
{
    Holder &h = holder();
    h.prompts.reset();
    h.fileDialogs.reset();
    rememberingDialogs().lastFolder.clear();
    h.launcher.reset();
    h.registry.reset();
    h.trash.reset();
    h.clock.reset();
    h.sound.reset();
    h.modal.reset();
    h.settings.reset();
    h.ftpSettings.reset();
}
