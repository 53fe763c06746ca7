#pragma once

#include <vector>

// Magnitude response of the voice filters as the filter page draws it: closed-form transfer
// functions of the twelve filter types, evaluated per drawn frequency. A drawing model, close
// enough to show cutoff, resonance, feedback, comb spacing and the ladder's drive.

// One filter's settings as they are drawn.
struct FilterSet
{
    int type = 1; // FilterType
    double cutoff = 1000.0; // Hz
    double resonance = 0.0;
    double sampleRate = 44100.0;
    double feedback = 0.0;
    double drive = 0.0;
};

// Level in dB of filter `type` at `frequency`: 10 log10(max(|H|^2, 1e-12)), 60 when not finite.
double filterResponseDb (int type, double cutoff, double resonance, double frequency, double sampleRate,
                         double feedback, double drive) noexcept;

double filterResponseDb (const FilterSet& set, double frequency) noexcept;

// Frequency axis of the curves: 20 Hz at position 0 to 20 kHz at position 1, logarithmic.
double filterPlotFrequency (double position) noexcept;
double filterPlotPosition (double frequency) noexcept;

// Position where the curves end: 0.49 of the sample rate when that is below 20 kHz.
double filterCurveEndPosition (double sampleRate) noexcept;

struct FilterCurvePoint
{
    double position; // 0..1 along the frequency axis
    double levelDb;
};

// Points of one drawn curve `widthPixels` wide. The level of a point is the sum in dB of the
// given sets (one set, or both for the serial routing). A comb curve is power-averaged over
// each point's pixel and blends into the average over one comb period near its top end.
std::vector<FilterCurvePoint> computeFilterCurve (const FilterSet* sets, int numSets, bool comb, double combFrequency,
                                                  double widthPixels);

// Level axis of the filter drawing: +18 dB at the top to -36 dB at the bottom.
double filterLevelToY (double levelDb, double top, double height) noexcept;
