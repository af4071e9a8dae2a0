// Decoding cost per byte of terminal input: ordinary typing, key sequences, and single escape
// sequences of 2 KB to 2 MB, which must cost the same per byte whatever their length.
#include <benchmark/benchmark.h>

#include <string>

#include "kit/terminal/input/key_decoder.h"

namespace {

void Decode(benchmark::State& state, const std::string& bytes) {
  size_t events = 0;
  for (auto _ : state) {
    kit::KeyDecoder decoder("UTF-8");
    for (char b : bytes) decoder.Add(static_cast<unsigned char>(b));
    decoder.Timeout();
    while (decoder.HasEvent()) {
      decoder.TakeEvent();
      ++events;
    }
  }
  benchmark::DoNotOptimize(events);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

std::string Repeat(const std::string& unit, size_t bytes) {
  std::string out;
  while (out.size() < bytes) out += unit;
  return out;
}

void BM_DecodeTyping(benchmark::State& state) {
  Decode(state, Repeat("Night Owl BBS \xc3\xa9\r", 200 * 1024));
}
BENCHMARK(BM_DecodeTyping);

void BM_DecodeKeySequences(benchmark::State& state) {
  Decode(state, Repeat("\x1b[A\x1b[1;5D\x1b[15~\x1bOP\x1b[<0;10;5M", 200 * 1024));
}
BENCHMARK(BM_DecodeKeySequences);

void BM_DecodeOneLongSequence(benchmark::State& state) {
  const std::string bytes = "\x1b[" + std::string(static_cast<size_t>(state.range(0)), ';') + "Ax";
  Decode(state, bytes);
}
BENCHMARK(BM_DecodeOneLongSequence)->RangeMultiplier(10)->Range(2 << 10, 2 << 20);

}  // namespace
