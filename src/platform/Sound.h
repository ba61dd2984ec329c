/*
 * Sound output behind an interface with one Qt implementation; callers can check for an output
 * device before playing.
 */
#pragma once
#include <QString>

class Sound {
public:
    virtual ~Sound() = default;
    virtual bool hasOutputDevice() = 0;
    // Starts playing and returns at once.
    virtual void play(const QString &wavePath) = 0;
};

class QtSound : public Sound {
public:
    bool hasOutputDevice() override;
    void play(const QString &wavePath) override;
};
