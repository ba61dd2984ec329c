#pragma once
#include <QString>

class Trash {
public:
    virtual ~Trash() = default;
    // True only when the file really left its place for the trash.
    virtual bool moveToTrash(const QString &path) = 0;
};

class QtTrash : public Trash {
public:
    bool moveToTrash(const QString &path) override;
};
