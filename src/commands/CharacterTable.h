#pragma once
#include <QDialog>
#include <QString>

#include "platform/DefaultWindow.h"

class QGridLayout;
class QLabel;

// "Specialtecken": a table of the characters beyond plain ASCII that a page
// may hold. A click puts the character in at the caret of the active
// document. Not modal; it stays open for the next character.
class CharacterTable : public DefaultWindow<CharacterTable> {
    Q_OBJECT
    friend class DefaultInstance<CharacterTable>;

public:
    // The characters offered, in table order.
    static QString characters();
    // Writes the character into the active document.
    void pick(QChar character);
    // The button of a character (nullptr when it is not in the table).
    QWidget *button(QChar character) const;

    QLabel *Label1 = nullptr;   // the code of the character under the pointer

private:
    CharacterTable();
};
