/*
 * Writes a mail form as HTML, and reads and writes the "Visa n rader…" menu text that carries a
 * select box's row count. pieces emits the markup as an ordered list of tag and text pieces:
 * password, select list, text fields, check boxes, radio buttons and message area as the form
 * turns them on, then the submit and reset buttons.
 */
#include "FormWriter.h"

#include "commands/AttributeValues.h"
#include "documents/DocWriter.h"
#include "documents/Form1.h"

namespace FormWriter {

namespace {
const QString Crlf = QStringLiteral("\r\n");
}

QString rowsOfEntry(const QString &entry)
{
    // The number stands between "Visa " and " rader".
    const qsizetype at = entry.indexOf(QLatin1String("rader"));
    // For "Visa 12 rader i taget…", "rader" is at 8 and mid(5, 8 - 6) gives "12"; a text not
    // starting with "Visa ", or with "rader" missing or too early, gives the empty text.
    if (!entry.startsWith(QLatin1String("Visa ")) || at < 6)
        return QString();
    return entry.mid(5, at - 6);
}

QString rowsEntry(int n)
{
    // The inverse of rowsOfEntry: rowsEntry(12) reads back as "12".
    return QStringLiteral("Visa ") + QString::number(n) + QStringLiteral(" rader i taget i denna meny");
}

DocPieces pieces(const Form &form, const QString &address)
{
    // Tags and visible text go into separate pieces by role, in document order; the mailto address
    // is quoted through quotedValue.
    DocPieces out;
    const auto tag = [&out](const QString &text) { out.append({PieceRole::Tag, text}); };
    const auto text = [&out](const QString &t) { out.append({PieceRole::Text, t}); };

    if (form.centred)
        tag(QStringLiteral("<CENTER>") + Crlf);
    // Every form is written after a table-cell start tag.
    tag(QStringLiteral("<TD>") + Crlf);
    tag(QStringLiteral("<FORM ENCTYPE=\"text/plain\" METHOD=\"POST\" ACTION=")
        + quotedValue(QStringLiteral("mailto:") + address) + QStringLiteral(">") + Crlf);

    if (form.password) {
        text(QStringLiteral("Password:"));
        tag(QStringLiteral("<BR>") + Crlf);
        tag(QStringLiteral("<INPUT TYPE=\"Password\" NAME=\"password1\"><P>") + Crlf);
    }
    if (form.select) {
        text(QStringLiteral("Ange val:"));
        tag(QStringLiteral("<BR>") + Crlf);
        tag(QStringLiteral("<SELECT NAME=\"Select1\" SIZE=") + attributeValue(form.selectRows) + QStringLiteral(">")
            + Crlf);
        // Each entry becomes one OPTION with no VALUE, its text followed by CRLF.
        for (const QString &e : form.entries) {
            tag(QStringLiteral("<OPTION>"));
            text(e + Crlf);
        }
        tag(QStringLiteral("</SELECT><P>") + Crlf);
    }
    // Only the first ItemCount text fields are read; field i is named "input" plus i, so the
    // numbers follow the slot and leave gaps where a field is off.
    for (int i = 0; i < ItemCount; ++i) {
        const TextField &f = form.textFields.at(i);
        if (!f.on)
            continue;
        if (!f.label.isEmpty()) {
            text(f.label);
            tag(QStringLiteral("<BR>") + Crlf);
        }
        tag(QStringLiteral("<INPUT TYPE=\"text\" NAME=\"input") + QString::number(i) + QStringLiteral("\" SIZE="));
        tag(attributeValue(f.size));
        tag(QStringLiteral("><P>") + Crlf);
    }
    // A bare line break as text separates the text fields from the check boxes.
    text(Crlf);
    for (int i = 0; i < ItemCount; ++i) {
        const Item &c = form.checks.at(i);
        if (!c.on)
            continue;
        // Check boxes are named "check" plus their slot number, with gaps where one is off, like
        // the text fields.
        tag(QStringLiteral("<INPUT TYPE=\"checkbox\" NAME=\"check") + QString::number(i) + QStringLiteral("\">"));
        text(c.label);
        tag(QStringLiteral("<P>") + Crlf);
    }
    for (const Item &r : form.radios) {
        if (!r.on)
            continue;
        // All radio buttons are one group and carry no VALUE.
        tag(QStringLiteral("<INPUT TYPE=\"radio\" NAME=\"radio1\">"));
        text(r.label);
        tag(QStringLiteral("<P>") + Crlf);
    }
    if (form.textArea) {
        text(QStringLiteral("Meddelande:"));
        tag(QStringLiteral("<BR>") + Crlf);
        tag(QStringLiteral("<TEXTAREA NAME=\"text01\" ROWS=") + attributeValue(form.rows) + QStringLiteral(" COLS=")
            + attributeValue(form.cols) + QStringLiteral(">") + Crlf);
        tag(QStringLiteral("</TEXTAREA><P>") + Crlf);
    }
    tag(QStringLiteral("<INPUT TYPE=\"submit\" NAME=\"Submit\" VALUE=\"OK\">") + Crlf);
    tag(QStringLiteral("<INPUT TYPE=\"reset\" NAME=\"Reset\" VALUE=\"Avbryt\">") + Crlf);
    tag(QStringLiteral("</FORM>") + Crlf);
    if (form.centred)
        tag(QStringLiteral("</CENTER>"));
    return out;
}

} // namespace FormWriter
