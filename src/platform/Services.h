#pragma once
#include <memory>

#include "Clock.h"
#include "FileDialogs.h"
#include "Launcher.h"
#include "Modal.h"
#include "Prompts.h"
#include "Registry.h"
#include "SettingsStore.h"
#include "Sound.h"
#include "Trash.h"

// The one place where the program reaches the platform. Tests replace any
// member with a fake; nothing else in the program calls QMessageBox,
// QFileDialog, QProcess, QDesktopServices or the clock directly, nor shows a
// dialog modally other than through modal().
class Services {
public:
    static Prompts &prompts();
    static FileDialogs &fileDialogs();
    static Launcher &launcher();
    static Registry &registry();
    static Trash &trash();
    static Clock &clock();
    static Sound &sound();
    static ModalRunner &modal();
    // Application "Orbelune" and the FTP companion's "orb_ftp".
    static SettingsStore &settings();
    static SettingsStore &ftpSettings();

    static void setPrompts(std::unique_ptr<Prompts> p);
    static void setFileDialogs(std::unique_ptr<FileDialogs> p);
    static void setLauncher(std::unique_ptr<Launcher> p);
    static void setRegistry(std::unique_ptr<Registry> p);
    static void setTrash(std::unique_ptr<Trash> p);
    static void setClock(std::unique_ptr<Clock> p);
    static void setSound(std::unique_ptr<Sound> p);
    static void setModal(std::unique_ptr<ModalRunner> p);
    static void setSettings(std::unique_ptr<SettingsStore> p);

    // Drops every replacement and cached store; the next use builds the real ones
    // (the settings files are found again from XDG_CONFIG_HOME).
    static void reset();

    static QString settingsFilePath(const QString &application);
};
