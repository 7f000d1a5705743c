/*
 * Reads the two binary sky catalogs, checks them, and turns their packed records into degrees,
 * label kinds and record ranges. At start-up LoadCatalogs fills the shape sizes, then ReadCatalogs
 * takes each file from disk into a buffer and has its parser check it. The global catalogs record
 * is filled only when both files have passed, so a failure leaves it as it was. Faults travel up
 * as one-line strings, the empty string meaning success. The decoding functions work on a record
 * pointer alone, while CatalogBand relies on the index order that the parser enforces.
 */
#include "skyview/catalogs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/backend.h"
#include "platform/files.h"

Catalogs catalogs;

const char* const deepSkyClassPrefix[kDeepSkyClasses] = {"M",  "BG", "VS", "GC", "OC",
                                                         "PS", "QS", "RS", "XS"};

// Entry 0 is a placeholder that keeps the numbering 1-based: label code 194 gives k = 194 - 175 =
// 19, Sirius. The order is therefore part of the file format.
const char* const starNames[kStarNameCount + 1] = {
    "",           "SN1987A",     "Deneb Kaitos", "Polaris",         "Achernar",
    "Hamal",      "Mirfak",      "Aldebaran",    "Capella",         "Rigel",
    "Bellatrix",  "Elnath",      "Alnilam",      "Alnitak",         "Betelgeuse",
    "Menkalinan", "Mirzam",      "Canopus",      "Alhena",          "Sirius",
    "Adhara",     "Wezen",       "Castor",       "Procyon",         "Pollux",
    "Avior",      "Miaplacidus", "Alphard",      "Regulus",         "Dubhe",
    "Acrux",      "Gacrux",      "Mimosa",       "Alioth",          "Spica",
    "Alkaid",     "Agena",       "Arcturus",     "Rigil Kentaurus", "Antares",
    "Atria",      "Shaula",      "Girtab",       "Kaus Austrailis", "Vega",
    "Nunki",      "Altair",      "Peacock",      "Deneb",           "Alnair",
    "Fomalhaut"};

namespace {

// The heap blocks behind starRecords and deepSkyRecords.
std::vector<uint8_t> starBlock;
std::vector<uint8_t> deepSkyBlock;

constexpr double kDegreesPer16Bit = 360.0 / 65536.0;
constexpr long kFullCircle20 = 1L << 20;

// Low byte first, unlike the angles inside the records, which are stored high byte first.
unsigned Word(const uint8_t* p) { return p[0] | (p[1] << 8); }

std::string Fault(const char* fileName, const std::string& what) {
  return std::string(fileName) + ": " + what;
}

// The layout shared by both files: count, records, index of 181 record numbers.
std::string ParseCatalog(const char* fileName, const char* what, int recordSize, int capacity,
                         const uint8_t* data, size_t size, CatalogImage& out) {
  if (size < 2)
    return Fault(fileName, "file is " + std::to_string(size) + " bytes, too short for its count");
  const unsigned count = Word(data);
  if (static_cast<int>(count) > capacity)
    return Fault(fileName, "count of " + std::to_string(count) + " " + what +
                               " exceeds the limit of " + std::to_string(capacity));
  // For 100 stars this is 2 + 700 + 362 = 1064 bytes. The match must be exact, and it comes before
  // the index is touched, because the index position follows from the count.
  const size_t expected = 2 + static_cast<size_t>(recordSize) * count + 2 * kIndexEntries;
  if (size != expected)
    return Fault(fileName, "file is " + std::to_string(size) + " bytes, but " +
                               std::to_string(count) + " " + what +
                               " and the latitude index need " + std::to_string(expected));
  const uint8_t* index = data + 2 + static_cast<size_t>(recordSize) * count;
  for (int j = 0; j < kIndexEntries; ++j) {
    const unsigned r = Word(index + 2 * j);
    // A record number of 0 passes here; CatalogBand raises it to 1.
    if (r > count)
      return Fault(fileName, "index entry for latitude " + std::to_string(j - 90) + " is record " +
                                 std::to_string(r) + ", beyond the " + std::to_string(count) +
                                 " records");
    // Records run north to south, so a higher latitude never has a later record.
    if (j > 0 && r > out.index[j - 1])
      return Fault(fileName, "index entry for latitude " + std::to_string(j - 90) +
                                 " is not in north-to-south order");
    out.index[j] = static_cast<uint16_t>(r);
  }
  out.count = static_cast<uint16_t>(count);
  // This points into the caller's buffer, which must outlive the image. On a fault the count and
  // records stay unset, though part of the index may be written.
  out.records = data + 2;
  return "";
}

std::string ReadWholeFile(const char* name, std::vector<uint8_t>& bytes) {
  std::FILE* f = platform::OpenDataFile(name, "rb");
  if (!f) return Fault(name, "not found in data directory " + platform::DataDirectory());
  bytes.clear();
  uint8_t buffer[65536];
  size_t got = 0;
  // A short block ends the loop, whether from end of file or an error. A file of exactly 65536
  // bytes takes a second, empty read.
  do {
    platform::ReadBlock(f, buffer, sizeof buffer, &got);
    bytes.insert(bytes.end(), buffer, buffer + got);
    // Far larger than any sound catalog: refuse rather than read on.
    if (bytes.size() > 1u << 20) {
      std::fclose(f);
      return Fault(name, "file is larger than any catalog can be");
    }
  } while (got == sizeof buffer);
  // The error flag has to be fetched before fclose, after which the stream can't be asked.
  const bool failed = std::ferror(f);
  std::fclose(f);
  return failed ? Fault(name, "read error") : "";
}

}  // namespace

void BuildShapeSizes() {
  catalogs.shapeSize[0] = 0.0f;
  // Each size is e^(1/3), about 1.4 times, the one before, rounded to a tenth: 1.4 for shape 1,
  // 106.3 for shape 14.
  for (int i = 1; i <= 14; ++i)
    catalogs.shapeSize[i] = static_cast<float>(std::nearbyint(10.0 * std::exp(i / 3.0)) / 10.0);
  catalogs.shapeSize[15] = 150.0f;
}

// Codes 0, 175 and 226 upwards fall in none of the ranges and carry no label.
StarLabelKind LabelKind(int labelCode) {
  if (labelCode >= 1 && labelCode <= 150) return StarLabelKind::kNumber;
  if (labelCode >= 151 && labelCode <= 174) return StarLabelKind::kGreek;
  if (labelCode >= 176 && labelCode <= 225) return StarLabelKind::kName;
  return StarLabelKind::kNone;
}

const char* StarName(int k) { return k >= 1 && k <= kStarNameCount ? starNames[k] : ""; }


double StarLongitude(const uint8_t* rec, bool fine) {
  // The shift makes room for the signed nibble, -8..7. With a 16-bit angle of 0 and a nibble of
  // -1, v is -1 and wraps to 1048575, or 359.9997 degrees.
  long v = static_cast<long>(StarLongitude16(rec)) << 4;
  if (fine) v += StarLongitudeFine(rec);
  // The added nibble can take 0 just below zero: keep the result in 0..360.
  v = WrapIndex(v, kFullCircle20);
  return v * (360.0 / kFullCircle20);
}

double StarLatitude(const uint8_t* rec, bool fine) {
  long v = static_cast<long>(StarLatitude16(rec)) << 4;
  if (fine) v += StarLatitudeFine(rec);
  v = WrapIndex(v, kFullCircle20);
  const double degrees = v * (360.0 / kFullCircle20);
  // Southern latitudes are stored as angles above 180: 0xC000 decodes to 270 and comes out as -90.
  return degrees > 180.0 ? degrees - 360.0 : degrees;
}


double DeepSkyLongitude(const uint8_t* rec) { return DeepSkyLongitude16(rec) * kDegreesPer16Bit; }

double DeepSkyLatitude(const uint8_t* rec) {
  const double degrees = DeepSkyLatitude16(rec) * kDegreesPer16Bit;
  return degrees > 180.0 ? degrees - 360.0 : degrees;
}


// Records run north to south, so the northern edge gives the first record and the southern edge
// the last. An empty catalog gives first = 1 and last = 0, hence false.
bool CatalogBand(const uint16_t* index, int count, int north, int south, int& first, int& last) {
  north = north < -90 ? -90 : (north > 90 ? 90 : north);
  south = south < -90 ? -90 : (south > 90 ? 90 : south);
  first = index[north + 90];
  last = index[south + 90];
  if (first < 1) first = 1;
  if (last > count) last = count;
  return first <= last;
}

std::string ParseStarCatalog(const char* fileName, const uint8_t* data, size_t size,
                             CatalogImage& out) {
  return ParseCatalog(fileName, "stars", kStarRecordSize, kStarCapacity, data, size, out);
}

std::string ParseDeepSkyCatalog(const char* fileName, const uint8_t* data, size_t size,
                                CatalogImage& out) {
  std::string fault =
      ParseCatalog(fileName, "objects", kDeepSkyRecordSize, kDeepSkyCapacity, data, size, out);
  if (!fault.empty()) return fault;
  // The class picks a prefix and a menu entry: one beyond 8 would read past those tables.
  for (int r = 1; r <= out.count; ++r) {
    // The class is taken from the image, since DeepSkyRecordAt reads the global catalogs, which
    // aren't filled yet. The low nibble could hold up to 15.
    const int cls = out.records[kDeepSkyRecordSize * (r - 1) + 4] & 15;
    if (cls >= kDeepSkyClasses)
      return Fault(fileName, "record " + std::to_string(r) + " has class " + std::to_string(cls) +
                                 ", not 0..8");
  }
  return "";
}

std::string ReadCatalogs() {
  std::vector<uint8_t> stars, deepSky;
  CatalogImage starImage, deepSkyImage;
  std::string fault = ReadWholeFile("STARBASE.I", stars);
  // Each step runs only if those before it succeeded, so the first fault is the one reported.
  if (fault.empty()) fault = ParseStarCatalog("STARBASE.I", stars.data(), stars.size(), starImage);
  if (fault.empty()) fault = ReadWholeFile("DSBASE.I", deepSky);
  if (fault.empty())
    fault = ParseDeepSkyCatalog("DSBASE.I", deepSky.data(), deepSky.size(), deepSkyImage);
  if (!fault.empty()) return fault;

  // The images point into the local buffers, which die on return, so the records are copied. A
  // repeated load may move these blocks, so record pointers must not be kept across it.
  starBlock.assign(starImage.records, starImage.records + kStarRecordSize * starImage.count);
  deepSkyBlock.assign(deepSkyImage.records,
                      deepSkyImage.records + kDeepSkyRecordSize * deepSkyImage.count);
  catalogs.starCount = starImage.count;
  catalogs.deepSkyCount = deepSkyImage.count;
  // Taken after the assign calls, which may reallocate.
  catalogs.starRecords = starBlock.data();
  catalogs.deepSkyRecords = deepSkyBlock.data();
  for (int j = 0; j < kIndexEntries; ++j) {
    catalogs.starIndex[j] = starImage.index[j];
    catalogs.deepSkyIndex[j] = deepSkyImage.index[j];
  }
  return "";
}

std::string ReadCatalogs(const std::string& dataDir) {
  const std::string previous = platform::DataDirectory();
  if (!platform::SetDataDirectory(dataDir))
    return "STARBASE.I: data directory " + dataDir + " not found";
  std::string fault = ReadCatalogs();
  // Restored whether or not the read succeeded; a fault text naming the directory has already been
  // built with dataDir in force.
  platform::SetDataDirectory(previous);
  return fault;
}

void LoadCatalogs() {
  BuildShapeSizes();
  const std::string fault = ReadCatalogs();
  if (fault.empty()) return;
  std::fprintf(stderr, "%s\n", fault.c_str());
  platform::EndProgram(1);
}
