#include "app/formats/catalogue_reader.h"

#include <new>
#include <string_view>

#include "kit/text/text.h"

namespace app {
namespace {

// One replacement of every occurrence of pattern (letter case ignored), made on characters as
// they pass, left to right and never looking back, as a replacement in a whole text makes it.
// The pattern's first character occurs in it only once, so a partial match that fails hides
// no other match: what it held can go on at once.
class Replacement {
 public:
  Replacement(std::string_view pattern, std::string_view replacement)
      : pattern_(pattern), replacement_(replacement) {}

  // Passes c on; emit receives every character that comes out.
  template <typename Emit>
  void Put(char c, Emit&& emit) {
    if (!matched_.empty() && !Matches(c, matched_.size())) Flush(emit);
    if (!Matches(c, matched_.size())) {
      emit(c);
      return;
    }
    matched_ += c;
    if (matched_.size() < pattern_.size()) return;
    for (char r : replacement_) emit(r);
    matched_.clear();
  }
  // The end of the text: a partial match is text after all.
  template <typename Emit>
  void Flush(Emit&& emit) {
    for (char m : matched_) emit(m);
    matched_.clear();
  }

 private:
  bool Matches(char c, size_t at) const {
    return kit::UpperAscii(static_cast<unsigned char>(c)) ==
           kit::UpperAscii(static_cast<unsigned char>(pattern_[at]));
  }

  std::string_view pattern_, replacement_;
  Text matched_;  // the characters of a partial match, as they came
};

// A description cleaned as it is read: "/NOVICE" removed, then "@ENTRY$(2)" replaced. No more
// than limit characters of the result are kept; the rest of the item is read past unheld.
class DescriptionCleaner final : public TextReader::ItemSink {
 public:
  explicit DescriptionCleaner(size_t limit) : limit_(limit) {}

  size_t Take(std::string_view piece) override {
    for (size_t i = 0; i < piece.size() && clean_.size() < limit_; ++i)
      novice_.Put(piece[i], [this](char c) { PutEntry(c); });
    return piece.size();
  }
  Text Finish() {
    novice_.Flush([this](char c) { PutEntry(c); });
    entry_.Flush([this](char c) { Keep(c); });
    return std::move(clean_);
  }

 private:
  void PutEntry(char c) {
    entry_.Put(c, [this](char d) { Keep(d); });
  }
  void Keep(char c) {
    if (clean_.size() < limit_) clean_ += c;
  }

  size_t limit_;
  Replacement novice_{"/NOVICE", ""};
  Replacement entry_{"@ENTRY$(2)", "your BBS"};
  Text clean_;
};

}  // namespace

FlagCatalogue ReadFlagCatalogue(TextReader& reader) {
  FlagCatalogue catalogue;
  reader.ReadLine(0);  // the header, read past unkept
  while (!reader.AtEnd()) {
    reader.ReadNumber();
    // A record cut short after its first item is no record.
    if (reader.AtEnd()) break;
    const int flagNumber = reader.ReadNumber();
    reader.ReadNumber();
    // No more of a description is kept than a list line shows.
    DescriptionCleaner description(kDescriptionWidth);
    reader.ScanItem(description);
    if (!catalogue.Add(flagNumber, description.Finish())) break;
  }
  reader.Close();
  return catalogue;
}

FoundCatalogue FindFlagCatalogue(const std::vector<std::string>& places) {
  using Outcome = FoundCatalogue::Outcome;
  for (const std::string& place : places) {
    try {
      TextReader reader(place);
      if (!reader.IsOpen()) continue;
      FlagCatalogue catalogue = ReadFlagCatalogue(reader);
      // Half a catalogue would show some flags and hide others: none is safer.
      if (reader.Error() != 0) return {Outcome::kUnreadable, place, {}};
      return {Outcome::kFound, place, std::move(catalogue)};
    } catch (const std::bad_alloc&) {
      // Without the list the flags stay as the file has them, and the form is not lost.
      return {Outcome::kUnreadable, place, {}};
    }
  }
  return {};
}

FlagCatalogue LoadFlagCatalogue(const std::vector<std::string>& places) {
  return FindFlagCatalogue(places).catalogue;
}

}  // namespace app
