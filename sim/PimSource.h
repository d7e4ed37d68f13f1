#pragma once
// The PIM source of the simulated feed line: the level of each IM product the receiver sees,
// from the two carrier levels, the product's order and frequency, plus seeded noise.
#include <cstdint>
#include <random>

class PimSource {
public:
    struct Settings {
        double levelDbm = -110.0;      // IM3 level with both carriers at 43 dBm
        double refMhz = 0.0;           // frequency at which levelDbm holds (0 = no dependence)
        double slopeDbPerMhz = 0.0;    // level change per MHz away from refMhz
        double orderStepDb = 8.0;      // each higher order (5, 7, ...) this much lower
        double noiseDb = 0.2;          // standard deviation of the level noise
        double floorDbm = -130.0;      // receiver noise floor (also the RSSI with carriers off)
    };

    explicit PimSource(uint64_t seed = 1) : m_rng(seed) {}

    Settings settings;
    void reseed(uint64_t seed) { m_rng.seed(seed); }

    // Level in dBm of the IM product of odd `order` at imMhz; `strong` is the level of the
    // carrier that enters (order + 1) / 2 times, `weak` the one that enters (order - 1) / 2 times.
    double imLevel(int order, double imMhz, double strongDbm, double weakDbm);
    // What the receiver reads where no product falls: the noise floor with noise.
    double floorLevel();
    // Small noise with the given standard deviation.
    double noise(double sigma);

private:
    std::mt19937_64 m_rng;
};
