#pragma once
#include <QString>
#include <optional>

// There is no registry here: every read answers "not found" and writes are
// dropped. File associations are shipped as a .desktop file instead.
enum class RegRoot : quint32 {
    ClassesRoot = 0x80000000u,
    CurrentUser = 0x80000001u,
    LocalMachine = 0x80000002u,
    Users = 0x80000003u,
};

class Registry {
public:
    virtual ~Registry() = default;
    virtual std::optional<QString> readString(RegRoot root, const QString &keyPath, const QString &valueName) = 0;
    virtual void writeString(RegRoot root, const QString &keyPath, const QString &valueName, const QString &value) = 0;
};

class NoRegistry : public Registry {
public:
    std::optional<QString> readString(RegRoot, const QString &, const QString &) override { return std::nullopt; }
    void writeString(RegRoot, const QString &, const QString &, const QString &) override {}
};
