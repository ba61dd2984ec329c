/*
 * Rewrites the creator and time stamp comment lines of a document in place, through its editor's
 * selection; the form without arguments passes on the active document's editor. Lines are read
 * from a copy of the text, while an offset tracks where each line stands in the edited text.
 */
#include "Stamps.h"

#include <QLocale>

#include "core/base/AppState.h"
#include "core/base/Version.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"

void UpdateCreatedStamp()
{
    if (Form1 *f = ActiveDocument())
        UpdateCreatedStamp(f->Text1);
}

void UpdateCreatedStamp(RichEdit *editor)
{
    if (!editor)
        return;
    AppState &st = state();
    const QString copy = editor->text();
    // With neither stamp anywhere, in any letter case, nothing is written and the caret goes to
    // the start.
    if (!copy.contains(QLatin1String("<!skapad av"), Qt::CaseInsensitive)
        && !copy.contains(QLatin1String("<!tid:"), Qt::CaseInsensitive)) {
        st.MoreParts = false;
        editor->setSelStart(0);
        return;
    }
    st.MoreParts = true;
    const QStringList lines = copy.split(QLatin1Char('\n'));
    st.MoreParts = false;
    const QDateTime now = Services::clock().now();
    // Each stamp keeps its line's first and last character (the comment's
    // brackets); everything between them is written anew.
    int offset = 0;
    for (const QString &line : lines) {
        const QString lower = line.toLower();
        QString replacement;
        if (lower.contains(QLatin1String("<!skapad av")))
            replacement = QStringLiteral("!Skapad av ") + st.OwnerName + QStringLiteral(" med ") + Version::AppTitle;
        else if (lower.contains(QLatin1String("<!tid:")))
            replacement = QStringLiteral("!Tid: ") + now.time().toString(QStringLiteral("hh.mm")) + QStringLiteral(" Datum: ")
                          + QLocale::system().toString(now.date(), QLocale::ShortFormat);
        if (!replacement.isEmpty() && line.size() >= 2) {
            // Example: a 12-character stamp line at offset 40 selects 10 characters, starting at
            // 41.
            editor->select(offset + 1, int(line.size()) - 2);
            editor->setSelText(replacement);
            // The edited line is now the replacement plus its two kept characters, plus 1 for the
            // line feed removed by the split.
            offset += int(replacement.size()) + 2 + 1;
        } else {
            offset += int(line.size()) + 1;
        }
    }
    editor->setSelStart(0);
}
