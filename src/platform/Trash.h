#pragma once
#include <QString>

class Trash {
public:
    virtual ~Trash() = default;
    // True only when the file really left its place for the trash.
    virtual bool moveToTrash(const QString &path) = 0;
    // The same for a file that stands where another one stood, under a name
    // of its own: the trash lists it under the name and place of shownAs,
    // and putting it back puts it there. True as moveToTrash, also when the
    // trash could not rename its entry and keeps path's own name.
    virtual bool moveToTrashAs(const QString &path, const QString &shownAs) = 0;
};

class QtTrash : public Trash {
public:
    bool moveToTrash(const QString &path) override;
    bool moveToTrashAs(const QString &path, const QString &shownAs) override;
};
