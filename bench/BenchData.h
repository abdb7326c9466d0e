// Benchmark input: a deterministic CSV shaped like the bench kit's data (id, qty, name, code,
// price, ratio, two dates, a free-text comment, a city), written once per flavour into a
// private temporary file that lives until the benchmark binary ends.
//   - kAscii: the same shape with ASCII words only; fields quoted only when they hold a comma.
//   - kMixed: names, comments and cities in UTF-8 (accents, CJK, emoji: about an eighth of
//     the bytes are non-ASCII), commas and doubled quotes inside quoted fields, and about 8 %
//     of the other fields quoted anyway.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace quarlo::bench {

enum class CsvFlavor { kAscii, kMixed };

inline constexpr std::size_t kBenchFileBytes = 64u << 20;

/// About `bytes` bytes of CSV (whole records, LF endings, header first).
inline std::string generateCsv(std::size_t bytes, CsvFlavor flavor) {
  static const char* const kAsciiNames[] = {"John Smith", "Mary Jones", "Peter Brown", "Anna Li",
                                            "Ike Tanaka", "Wei Novak", "Jones, Mary", "Dupont, Anna"};
  static const char* const kMixedNames[] = {"Jos\xC3\xA9 Garc\xC3\xAD" "a", "Zo\xC3\xAB M\xC3\xBCller",
                                            "\xC5\x81ukasz \xC5\xBB\xC3\xB3\xC5\x82\xC4\x87",
                                            "Fran\xC3\xA7ois O'Brien", "S\xC3\xB8ren \xC3\x98stergaard",
                                            "Nguy\xE1\xBB\x85n, Wei", "Bront\xC3\xAB, Chlo\xC3\xAB", "John Smith"};
  static const char* const kAsciiWords[] = {"the", "order", "was", "delivered", "late", "item", "box", "damaged",
                                            "ok", "returned", "paid", "refund", "pending", "check", "customer",
                                            "called", "twice", "please", "ship", "Monday", "v2.3", "10%", "#42"};
  static const char* const kMixedWords[] = {"the", "order", "caf\xC3\xA9", "na\xC3\xAFve", "r\xC3\xA9sum\xC3\xA9",
                                            "\xC3\xBC" "ber", "stra\xC3\x9F" "e", "Z\xC3\xBCrich",
                                            "\xE6\x9D\xB1\xE4\xBA\xAC", "\xEC\x82\xAC\xEA\xB3\xBC",
                                            "\xF0\x9F\x98\x80", "\xF0\x9F\x9A\x80", "\xE2\x82\xAC", "\xC2\xBD",
                                            "item", "box", "damaged", "ok", "paid", "please", "ship", "n/a"};
  static const char* const kAsciiCities[] = {"Paris", "New York", "Oslo", "Dublin", "Washington, D.C.",
                                             "Portland, OR", "Koeln", "Geneve"};
  static const char* const kMixedCities[] = {"S\xC3\xA3o Paulo", "Z\xC3\xBCrich", "Krak\xC3\xB3w",
                                             "Washington, D.C.", "\xC5\x81\xC3\xB3" "d\xC5\xBA",
                                             "Montr\xC3\xA9" "al", "Paris", "H\xC3\xA0 N\xE1\xBB\x99i"};
  const bool mixed = flavor == CsvFlavor::kMixed;
  std::mt19937 random(20180816);
  const auto pick = [&](const auto& list) { return list[random() % std::size(list)]; };
  const auto field = [&](std::string& out, const std::string& value) {
    const bool needsQuotes = value.find_first_of(",\"") != std::string::npos;
    if (!needsQuotes && !(mixed && random() % 100 < 8)) {
      out += value;
      return;
    }
    out += '"';
    for (char c : value) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  };
  std::string out = "id,qty,name,code,price,ratio,order_date,ship_date,comment,city\n";
  out.reserve(bytes + 512);
  char number[64];
  for (std::size_t id = 1; out.size() < bytes; ++id) {
    std::string comment;
    for (unsigned n = 2 + random() % 10; n > 0; --n) {
      comment += mixed ? pick(kMixedWords) : pick(kAsciiWords);
      if (random() % 8 == 0) comment += ',';
      if (n > 1) comment += ' ';
    }
    if (mixed && random() % 14 == 0) comment = "he said \"" + comment + "\"";
    std::snprintf(number, sizeof number, "%zu,%d,", id, static_cast<int>(random() % 101000) - 1000);
    out += number;
    field(out, mixed ? pick(kMixedNames) : pick(kAsciiNames));
    out += ',';
    std::snprintf(number, sizeof number, "ORD-%u/%u", 100 + static_cast<unsigned>(random() % 999900),
                  1 + static_cast<unsigned>(random() % 99));
    field(out, number);
    std::snprintf(number, sizeof number, ",%.2f,%.6f,20%02u-%02u-%02u,20%02u-%02u-%02u,",
                  static_cast<double>(random() % 1000000) / 100.0, static_cast<double>(random() % 2000000) / 1e6 - 1.0,
                  static_cast<unsigned>(random() % 26), 1 + static_cast<unsigned>(random() % 12),
                  1 + static_cast<unsigned>(random() % 28), static_cast<unsigned>(random() % 26),
                  1 + static_cast<unsigned>(random() % 12), 1 + static_cast<unsigned>(random() % 28));
    out += number;
    field(out, comment);
    out += ',';
    field(out, mixed ? pick(kMixedCities) : pick(kAsciiCities));
    out += '\n';
  }
  return out;
}

/// A private temporary file holding generated CSV, removed when the object goes.
class BenchFile {
 public:
  BenchFile(std::size_t bytes, CsvFlavor flavor) {
    const char* base = std::getenv("TMPDIR");
    path_ = std::string(base && *base ? base : "/tmp") + "/quarlo-bench-XXXXXX";
    const int fd = ::mkstemp(path_.data());  // created with mode 0600
    if (fd < 0) return;
    const std::string content = generateCsv(bytes, flavor);
    size_ = content.size();
    for (std::size_t at = 0; at < content.size();) {
      const ssize_t n = ::write(fd, content.data() + at, content.size() - at);
      if (n <= 0) break;
      at += static_cast<std::size_t>(n);
    }
    ::close(fd);
  }
  ~BenchFile() { ::unlink(path_.c_str()); }
  BenchFile(const BenchFile&) = delete;
  BenchFile& operator=(const BenchFile&) = delete;

  const std::string& path() const { return path_; }
  std::size_t size() const { return size_; }

  /// The shared file of a flavour, generated on first use.
  static const BenchFile& of(CsvFlavor flavor) {
    static const BenchFile ascii(kBenchFileBytes, CsvFlavor::kAscii);
    static const BenchFile mixedFile(kBenchFileBytes, CsvFlavor::kMixed);
    return flavor == CsvFlavor::kAscii ? ascii : mixedFile;
  }

 private:
  std::string path_;
  std::size_t size_ = 0;
};

}  // namespace quarlo::bench
