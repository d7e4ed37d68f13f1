/*
 * Models received intermodulation levels as a linear dB sum plus Gaussian noise, never below a
 * noisy floor.
 */
#include "PimSource.h"

#include <algorithm>

double PimSource::noise(double sigma)
{
    if (sigma <= 0)
        return 0.0;
    std::normal_distribution<double> d(0.0, sigma);
    return d(m_rng);
}

double PimSource::imLevel(int order, double imMhz, double strongDbm, double weakDbm)
{
    // With default settings and both carriers at 43 dBm, order 5 gives -110 - 8 * 2 / 2 = -118 dBm
    // before noise.
    const int m = (order + 1) / 2;
    double level = settings.levelDbm + m * (strongDbm - 43.0) + (m - 1) * (weakDbm - 43.0) -
                   settings.orderStepDb * (order - 3) / 2.0;
    if (settings.refMhz > 0)
        level += settings.slopeDbPerMhz * (imMhz - settings.refMhz);
    level += noise(settings.noiseDb);
    // The receiver cannot see below its floor.
    return std::max(level, floorLevel());
}

double PimSource::floorLevel() { return settings.floorDbm + noise(settings.noiseDb); }
