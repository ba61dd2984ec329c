#pragma once
#include <QString>
#include <functional>
#include <memory>

// Listening to a sound and watching a film clip inside the program (Qt
// Multimedia over GStreamer), without waiting for the end: the dialogs and
// the sound overview go on while it plays. A file the player cannot play
// (missing, damaged, or a format without a decoder here) is reported through
// the failure call, once, on a later turn of the event loop or at once.
class MediaPlayback {
public:
    virtual ~MediaPlayback() = default;
    // A film opens a small window of its own that stops the clip when it closes.
    virtual void play(const QString &path, bool film, std::function<void()> onFailure) = 0;
    virtual void stop() = 0;

    // The player in use; the real one is made on first use.
    static MediaPlayback &instance();
    // Replaces it (tests); nullptr goes back to the real one.
    static void setInstance(std::unique_ptr<MediaPlayback> player);
};

// Plays the file when the computer has a sound output: "Ljudkort saknas"
// otherwise. A file that cannot be played is reported under its name.
void ListenTo(const QString &path, bool film);
