// The quiz's source of chance, injected so that tests can fix it.
#pragma once

#include <chrono>
#include <random>

namespace enigmo {

class RandomSource {
  public:
    virtual ~RandomSource() = default;
    virtual void reseed() = 0; // at the start of every game
    virtual double next() = 0; // uniform on [0, 1)
};

// The program's generator: a Mersenne twister reseeded from the clock.
class ClockRandom final : public RandomSource {
  public:
    void reseed() override
    {
        m_engine.seed(static_cast<std::mt19937::result_type>(
            std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    }
    double next() override { return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine); }

  private:
    std::mt19937 m_engine{std::random_device{}()};
};

} // namespace enigmo
