#pragma once
#include <QComboBox>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

// The small controls the windows make the same way.

// A push button that the Enter key of a text box in its dialog never
// presses: the buttons act only when clicked or chosen by their own key.
inline QPushButton *makeButton(const QString &caption, const QString &tip, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    b->setToolTip(tip);
    return b;
}

inline QPushButton *makeButton(const QString &caption, QWidget *parent)
{
    return makeButton(caption, QString(), parent);
}

// A drop-down list the user may also type into; what is typed stays a value
// of its own and never joins the list.
inline QComboBox *makeEditableList(QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

// A tool button showing one of the style's standard pictures.
inline QToolButton *makeIconButton(QStyle::StandardPixmap icon, const QString &tip, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setIcon(b->style()->standardIcon(icon));
    b->setToolTip(tip);
    return b;
}
