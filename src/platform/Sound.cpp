/*
 * Plays wave files through one QSoundEffect, made on the first play and reused; any sound still
 * playing is stopped before the next one starts.
 */
#include "Sound.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

bool QtSound::hasOutputDevice()
{
    return !QMediaDevices::audioOutputs().isEmpty();
}

void QtSound::play(const QString &wavePath)
{
    static QSoundEffect *effect = nullptr;
    if (!effect)
        effect = new QSoundEffect;
    effect->stop();
    effect->setSource(QUrl::fromLocalFile(wavePath));
    effect->play();
}
