// A chance source for tests: returns the given values in turn, over and over.
#pragma once

#include "core/random.h"

#include <cstddef>
#include <utility>
#include <vector>

class ScriptedRandom final : public enigmo::RandomSource {
  public:
    explicit ScriptedRandom(std::vector<double> values = {0.0}) : m_values(std::move(values)) {}
    void reseed() override { ++reseeds; }
    double next() override
    {
        const double v = m_values[m_next % m_values.size()];
        ++m_next;
        return v;
    }
    void script(std::vector<double> values)
    {
        m_values = std::move(values);
        m_next = 0;
    }
    int reseeds = 0;

  private:
    std::vector<double> m_values;
    std::size_t m_next = 0;
};
