#pragma once
#include <QFontMetrics>
#include <QStyledItemDelegate>

// List and tree rows tall enough for the dots over a capital Å, Ä or Ö:
// a row as high as the font alone cuts them off with some fonts.
class RoomyRows : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(qMax(size.height(), QFontMetrics(option.font).lineSpacing() + 6));
        return size;
    }
};
