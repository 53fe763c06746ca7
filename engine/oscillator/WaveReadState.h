#pragma once

// How an oscillator reads its tables during one sample: which morph frames and band-limit
// levels, how they blend, and the set-up of the synthesised "Pulse" and "Sync" layers.
struct WaveReadState
{
    int frameA = 0;
    int frameB = 0;
    int levelA = 0;
    int levelB = 0;
    float frameMix = 0.0f;
    float levelMix = 0.0f;
    float highFrequencyFade = 1.0f;

    double pulseWidth = 0.5;
    double pulseGain = 1.0;

    double syncRatio = 1.0;
    double cyclesPerSample = 0.0;
    double syncResetHeight = 1.0;
    double syncOffset = 0.0;
    double syncGain = 1.0;

    // Sets the offset and gain that centre and level a saw hard-synced at this slave-to-master
    // ratio; returns the rms of the uncorrected synced saw.
    // Recomputed only when the ratio changes.
    double updateSyncGain (double ratio) noexcept;

private:
    double syncGainRatio = -1.0; // ratio the offset and gain were set for
    double syncRms = 1.0;
};
