/*
 * Registers the command-bar sound tools with the dispatcher, each as a closure that opens the
 * sound dialog with its caption, file pattern and film flag. Also provides the two overview entry
 * points, which act only on the active document.
 */
#include "media/SoundCommands.h"

#include "core/base/Dispatcher.h"
#include "core/info/StatusWindows.h"
#include "documents/DocWriter.h"
#include "documents/Documents.h"
#include "documents/Form1.h"
#include "media/EmbedBox.h"
#include "media/Ljudbox.h"
#include "media/ViewMedia.h"

namespace {

struct SoundTool {
    const char16_t *name;
    const char16_t *caption;
    const char16_t *pattern;
    bool film;
};

// One entry per file tool, and only the AVI entry opens the dialog in film mode.
const SoundTool SoundTools[] = {
    {u"WAV-fil", u"Infoga ljudfil i WAV-format:", u"*.wav", false},
    {u"MID-fil", u"Infoga ljudfil i MID-format:", u"*.mid", false},
    {u"AU-fil", u"Infoga ljudfil i AU-format:", u"*.au", false},
    {u"AVI/Filmklipp", u"Infoga filmklipp i AVI-format:", u"*.avi", true},
};

// Window must offer a static showFor taking the document; the wait window stays up for the whole
// of that call.
template<class Window>
void showOverview(const QString &waitText)
{
    Form1 *doc = ActiveDocument();
    if (!doc) {
        DocWriter::forActive();   // tells the user there is no document
        return;
    }
    ShowWaitAnim(waitText);
    Window::showFor(doc);
    HideWaitAnim();
}

} // namespace

void ShowPictureOverview()
{
    showOverview<ViewPics>(QStringLiteral("Söker efter bilder..."));
}

void ShowSoundOverview()
{
    showOverview<ViewSounds>(QStringLiteral("Söker efter ljudfiler..."));
}

void registerSoundCommands()
{
    for (const SoundTool &t : SoundTools) {
        const QString caption = QString::fromUtf16(t.caption);
        // Converted to QString once at registration and captured by value, so each command keeps
        // its own texts.
        const QString pattern = QString::fromUtf16(t.pattern);
        const bool film = t.film;
        Dispatcher::registerCommand(QString::fromUtf16(t.name), [caption, pattern, film](CommandTool *) {
            Ljudbox::showFor(caption, pattern, film);
        });
    }
    // These two commands take nothing from the table, and neither uses the CommandTool it is
    // passed.
    Dispatcher::registerCommand(QStringLiteral("LiveAudio-objekt"), [](CommandTool *) { EmbedBox::showDialog(); });
    Dispatcher::registerCommand(QStringLiteral("Granska ljud"), [](CommandTool *) { ShowSoundOverview(); });
}
