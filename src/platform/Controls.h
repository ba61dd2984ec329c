#pragma once
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

// The small controls the windows make the same way.

// A caption for a button or label that shows what the user typed as it is:
// a lone "&" would otherwise mark a shortcut key and vanish.
inline QString literalCaption(const QString &text)
{
    QString s = text;
    return s.replace(QLatin1Char('&'), QLatin1String("&&"));
}
// The typed text back from such a caption.
inline QString typedFromCaption(const QString &caption)
{
    QString s = caption;
    return s.replace(QLatin1String("&&"), QLatin1String("&"));
}

// The width a window needs so that the window manager shows its whole title:
// the title in the application's font with room for a larger or bold title
// font, and room for the window's icon and its buttons beside it.
inline int titleBarWidth(const QString &title)
{
    return QFontMetrics(QApplication::font()).horizontalAdvance(title) * 5 / 4 + 140;
}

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
