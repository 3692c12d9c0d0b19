#pragma once
// A small deterministic number generator (xorshift): the same numbers for a
// seed on every machine, so sample data and benchmark sources repeat.

namespace velka::sample {

class Random {
 public:
  explicit Random(unsigned seed) : s_(seed * 2654435761u + 12345u) {}
  unsigned next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  int between(int lo, int hi) { return lo + static_cast<int>(next() % unsigned(hi - lo + 1)); }

 private:
  unsigned s_;
};

}  // namespace velka::sample
