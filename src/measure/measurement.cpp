/*
 * Parses text exports of frequency responses into Measurement and samples them at chosen
 * frequencies. ParseMeasurement walks the text line by line. Comment lines, told apart by their
 * first character, decide the kind. One optional header line picks the field positions through
 * ColumnsOfHeader. Each data line is checked for a positive, strictly rising frequency and a phase
 * consistent with the first line, and the phase is unwrapped as it is read. MeasuredAt finds the
 * bracketing points and Between interpolates linearly in log-frequency. The span overload advances
 * one index across rising frequencies.
 */
#include "measure/measurement.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "core/safe_file.h"

namespace korvan {
namespace {

bool IsSeparator(char c) {
  return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '\r';
}

// Splits a line at runs of separators.
template <typename Sep>
int Split(std::string_view line, std::array<std::string_view, 8>& fields, Sep isSeparator) {
  int n = 0;
  size_t i = 0;
  // At most eight fields are kept; anything after the eighth is ignored.
  while (i < line.size() && n < static_cast<int>(fields.size())) {
    while (i < line.size() && isSeparator(line[i])) ++i;
    const size_t start = i;
    while (i < line.size() && !isSeparator(line[i])) ++i;
    // Only non-empty runs are stored, so leading, trailing or repeated separators produce no empty
    // fields.
    if (i > start) fields[n++] = line.substr(start, i - start);
  }
  return n;
}

int SplitFields(std::string_view line, std::array<std::string_view, 8>& fields) {
  return Split(line, fields, IsSeparator);
}

// A header's names may hold blanks ("SPL (dB)") when commas, semicolons or tabs separate them.
int SplitHeader(std::string_view line, std::array<std::string_view, 8>& fields) {
  // A header with only blanks splits on blanks. Otherwise blanks stay inside names, so "Freq (Hz),
  // SPL (dB)" gives two fields.
  if (line.find_first_of(",;\t") == std::string_view::npos) return SplitFields(line, fields);
  return Split(line, fields, [](char c) { return c == ',' || c == ';' || c == '\t'; });
}

bool ReadNumber(std::string_view s, double& v) {
  // std::from_chars does not accept a leading '+', so it is dropped first.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole field must be consumed and the value finite, so "12abc", "inf" and "nan" are
  // refused.
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(v);
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t'))
    s.remove_suffix(1);
  return s;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Which field holds what, from a CSV header; the first three otherwise.
struct Columns {
  int freq = 0, db = 1, phase = 2;
};

Columns ColumnsOfHeader(const std::array<std::string_view, 8>& fields, int n) {
  Columns c;
  int freq = -1, db = -1, phase = -1;
  for (int i = 0; i < n; ++i) {
    const std::string f = Lower(fields[i]);
    const auto has = [&f](const char* w) { return f.find(w) != std::string::npos; };
    // Each field takes at most one role, tested in the order phase, frequency, level; for each
    // role, the first matching field wins.
    if (phase < 0 && (has("phase") || has("deg")))
      phase = i;
    else if (freq < 0 && (has("freq") || has("hz")))
      freq = i;
    else if (db < 0 && (has("spl") || has("db") || has("mag") || has("level")))
      db = i;
  }
  if (freq >= 0) c.freq = freq;
  if (db >= 0) c.db = db;
  // A header naming both frequency and level but no phase means no phase column (−1); a header
  // missing either falls back to field 2 for phase.
  c.phase = phase >= 0 ? phase : (freq >= 0 && db >= 0 ? -1 : 2);
  return c;
}

std::string Num(double v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace

std::optional<Measurement> ParseMeasurement(std::string_view text, std::string_view name,
                                            std::string& error) {
  const std::string who(name);
  if (text.find('\0') != std::string_view::npos) {
    error = who + " is not a text file.";
    return std::nullopt;
  }
  Measurement m;
  bool rewComments = false, otherComments = false, header = false;
  Columns cols;
  // The phase column is fixed by the first data line and held for the rest of the file.
  int phaseCol = -1;  // decided on the first data line
  size_t pos = 0;
  int lineNo = 0;
  std::array<std::string_view, 8> fields;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trimmed(text.substr(pos, end - pos));
    pos = end + 1;
    ++lineNo;
    if (line.empty()) continue;
    // Only '*' comments mark a REW export; any '#' or ';' comment marks the file as something
    // else.
    if (line.front() == '*' || line.front() == '#' || line.front() == ';') {
      (line.front() == '*' ? rewComments : otherComments) = true;
      continue;
    }
    const int n = SplitFields(line, fields);
    // The number of fields the frequency and level need; with the default columns 0 and 1 that is
    // 2.
    const int need = std::max(cols.freq, cols.db) + 1;
    double f = 0, db = 0, ph = 0;
    const bool numeric =
        n >= need && ReadNumber(fields[cols.freq], f) && ReadNumber(fields[cols.db], db);
    if (!numeric) {
      // One header line may name the columns, before any data.
      double first = 0;
      // A header has at least two fields, a first field that is not a number, and at least one
      // letter.
      const bool named = n >= 2 && !ReadNumber(fields[0], first) &&
                         std::any_of(line.begin(), line.end(), [](char c) {
                           return std::isalpha(static_cast<unsigned char>(c)) != 0;
                         });
      // A header is accepted only once and only before the first data line; any other non-numeric
      // line is an error.
      if (!header && m.freq.empty() && named) {
        header = true;
        // SplitHeader re-splits the line into the same fields array before the names are matched.
        cols = ColumnsOfHeader(fields, SplitHeader(line, fields));
        continue;
      }
      error = who + " is not a measurement: line " + std::to_string(lineNo) +
              " is neither a comment nor a frequency, level and phase.";
      return std::nullopt;
    }
    // If the first data line has no field at the phase position, the file is read as having no
    // phase, and later lines' extra fields are ignored.
    if (m.freq.empty()) phaseCol = cols.phase >= 0 && cols.phase < n ? cols.phase : -1;
    // Once a phase column is chosen, every later line must hold a readable phase there.
    if (phaseCol >= 0 && (phaseCol >= n || !ReadNumber(fields[phaseCol], ph))) {
      error = who + " is not a measurement: line " + std::to_string(lineNo) +
              " has no phase where the lines before it have one.";
      return std::nullopt;
    }
    if (f <= 0) {
      error = who + ": the frequency on line " + std::to_string(lineNo) + " (" + Num(f) +
              " Hz) is not above 0 Hz.";
      return std::nullopt;
    }
    if (!m.freq.empty() && f <= m.freq.back()) {
      error = who + ": the frequency on line " + std::to_string(lineNo) + " (" + Num(f) +
              " Hz) does not rise above the one before it (" + Num(m.freq.back()) + " Hz).";
      return std::nullopt;
    }
    m.freq.push_back(f);
    m.db.push_back(db);
    if (phaseCol >= 0) {
      // Unwrapped as it is read: each step taken the short way round.
      if (!m.phase.empty()) {
        const double prev = m.phase.back();
        // std::remainder gives a step in [−180, 180]. For example, prev 170 and read −175 give a
        // difference of −345, a remainder of 15, and 185 is stored.
        ph = prev + std::remainder(ph - prev, 360.0);
      }
      m.phase.push_back(ph);
    }
  }
  if (m.freq.empty()) {
    error = who + " holds no data line.";
    return std::nullopt;
  }
  // A header makes the file CSV; only '*' comments make it REW; anything else, including no
  // comments at all, makes it FRD.
  m.kind = header ? MeasurementKind::Csv
                  : (rewComments && !otherComments ? MeasurementKind::Rew : MeasurementKind::Frd);
  return m;
}

std::optional<Measurement> ReadMeasurementFile(const std::string& path, std::string& error) {
  std::vector<uint8_t> bytes;
  if (ReadRegularFile(path, bytes, error) != FileFault::None) return std::nullopt;
  // The bytes are handed over as text; the parser refuses any that contain a NUL.
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return ParseMeasurement(text, path, error);
}

namespace {

MeasuredPoint Between(const Measurement& m, size_t i, double f) {
  // An exact hit, or the last point, returns that point directly, since no i + 1 exists to
  // interpolate with.
  if (m.freq[i] == f || i + 1 >= m.freq.size()) return {m.db[i], m.HasPhase() ? m.phase[i] : 0.0};
  // The interpolation weight is taken in log-frequency: between 100 and 200 Hz, f = 141.4 Hz gives
  // t ≈ 0.5.
  const double t = std::log(f / m.freq[i]) / std::log(m.freq[i + 1] / m.freq[i]);
  const auto lerp = [t, i](const std::vector<double>& v) { return v[i] + t * (v[i + 1] - v[i]); };
  return {lerp(m.db), m.HasPhase() ? lerp(m.phase) : 0.0};
}

bool InRange(const Measurement& m, double f) {
  return !m.freq.empty() && f >= m.freq.front() && f <= m.freq.back();
}

}  // namespace

std::optional<MeasuredPoint> MeasuredAt(const Measurement& m, double f) {
  if (!InRange(m, f)) return std::nullopt;
  // The last point at or below f.
  const size_t i = std::upper_bound(m.freq.begin(), m.freq.end(), f) - m.freq.begin() - 1;
  return Between(m, i, f);
}

void MeasuredAt(const Measurement& m, std::span<const double> freqs,
                std::span<std::optional<MeasuredPoint>> out) {
  // i carries over between frequencies, so freqs must rise; the total walk is one pass over the
  // measurement.
  size_t i = 0;
  for (size_t k = 0; k < freqs.size() && k < out.size(); ++k) {
    const double f = freqs[k];
    if (!InRange(m, f)) {
      out[k].reset();
      continue;
    }
    while (i + 1 < m.freq.size() && m.freq[i + 1] <= f) ++i;
    out[k] = Between(m, i, f);
  }
}

}  // namespace korvan
