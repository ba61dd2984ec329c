/*
 * Builds a non-modal window with one button per character from characters(), sixteen to a row. A
 * click writes that character into the active document through DocWriter and returns focus to the
 * editor. Each button is named "char" followed by the character's code, which is how button()
 * finds it again.
 */
#include "CharacterTable.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/base/MainWindow.h"
#include "documents/DocWriter.h"
#include "documents/Form1.h"
#include "platform/RichEdit.h"

namespace {
constexpr int Columns = 16;
}

QString CharacterTable::characters()
{
    QString chars;
    // Latin-1 from the inverted exclamation mark to "ÿ", then what
    // Windows-1252 adds in 0x80-0x9F.
    for (ushort c = 0xA1; c <= 0xFF; ++c)
        if (c != 0xAD)   // the soft hyphen cannot be seen on a button
            chars += QChar(c);
    chars += QStringLiteral("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ");
    return chars;
}

CharacterTable::CharacterTable() : DefaultWindow(mainWindow())
{
    setWindowTitle(QStringLiteral("Specialtecken"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *grid = new QGridLayout;
    grid->setSpacing(1);
    const QString chars = characters();
    for (qsizetype i = 0; i < chars.size(); ++i) {
        const QChar c = chars.at(i);
        auto *b = new QToolButton(this);
        b->setText(QString(c));
        // button() searches for this exact object name, so both places must build it in the same
        // form.
        b->setObjectName(QStringLiteral("char%1").arg(c.unicode()));
        b->setToolTip(QStringLiteral("&#%1;").arg(c.unicode()));
        b->setAutoRaise(true);
        b->setFixedSize(28, 28);
        connect(b, &QToolButton::clicked, this, [this, c] { pick(c); });
        // Row and column come from the index: the 20th character (i = 19) lands in row 1, column
        // 3.
        grid->addWidget(b, int(i / Columns), int(i % Columns));
    }
    Label1 = new QLabel(QStringLiteral("Klicka på ett tecken för att infoga det i dokumentet."), this);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addWidget(Label1);
    // The window takes the size its buttons need and cannot be resized.
    lay->setSizeConstraint(QLayout::SetFixedSize);
}

void CharacterTable::pick(QChar character)
{
    std::optional<DocWriter> w = DocWriter::forActive();
    // With no active document the click does nothing.
    if (!w)
        return;
    w->write(PieceRole::Text, QString(character));
    if (w->editor())
        w->editor()->setFocus();
}

QWidget *CharacterTable::button(QChar character) const
{
    return findChild<QToolButton *>(QStringLiteral("char%1").arg(character.unicode()));
}
