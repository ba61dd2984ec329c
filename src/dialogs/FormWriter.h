#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

// The pieces a writer takes (documents/DocWriter.h).
struct DocPiece;
using DocPieces = QList<DocPiece>;

// The mail-posted form that "Konfigurera formulär" writes, worked out
// without any window: a FORM sent as plain text to a mailto address.
namespace FormWriter {

// Text fields, check boxes and radio buttons come in rows 0 to 9; the row
// number is also the number in the names the fields get.
constexpr int ItemCount = 10;

struct TextField {
    bool on = false;
    QString label;
    QString size = QStringLiteral("40");
};

struct Item {
    bool on = false;
    QString label;
};

struct Form {
    bool centred = false;
    bool password = false;
    bool select = false;
    QStringList entries;                  // the select list's entries, in order
    QString selectRows = QStringLiteral("1");
    std::array<TextField, ItemCount> textFields{};
    std::array<Item, ItemCount> checks{};
    std::array<Item, ItemCount> radios{};
    bool textArea = false;
    QString rows = QStringLiteral("10");
    QString cols = QStringLiteral("40");
};

// The rows of an entry of the select list's row choice, "Visa " N " rader
// i taget i denna meny": N.
QString rowsOfEntry(const QString &entry);
// That entry for N.
QString rowsEntry(int n);

// The form as pieces: tags in the tag colour, labels and entries in the
// text colour, every line ending in CR LF except the last "</CENTER>". The
// sections always come in one order: password, select list, text fields,
// check boxes, radio buttons, text area. Labels and entries go in as typed.
DocPieces pieces(const Form &form, const QString &address);

} // namespace FormWriter
