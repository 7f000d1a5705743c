// The star and deep-sky catalogs STARBASE.I and DSBASE.I: their in-memory form, the loader
// and the one set of decoding rules that every reader (renderer, strip, Find) uses.
//
// Both files hold positions as ecliptic longitude/latitude of the equinox J2000.0 in binary
// angles (value x 360 / 2^n degrees), records sorted from north to south, followed by an
// index of 181 record numbers by whole degree of latitude. To carry a position to the date,
// add PrecessionSinceJ2000() to the longitude.
//
// Reading a star (rec = StarRecordAt(r), r = 1..starCount):
//   StarLongitude(rec)        ecliptic longitude, degrees 0 <= l < 360, J2000 (20-bit)
//   StarLatitude(rec)         ecliptic latitude, degrees -90..90, J2000 (20-bit)
//   StarLongitude(rec, false) / StarLatitude(rec, false): the same at 16-bit resolution,
//                             65536 steps to the circle (for Find and other 16-bit readers)
//   StarMagnitude(rec)        visual magnitude in tenths, signed (45 = 4.5, -14 = -1.4)
//   StarLabel(rec)            label code: LabelKind(code) says which; 1..150 the number,
//                             151..174 GreekLetterImage(code - 150) (data/greek_letters.h),
//                             176..225 StarName(code - 175)
//   The catalog holds no colour or spectral class: the renderer colours stars by magnitude.
//
// Reading a deep-sky object (rec = DeepSkyRecordAt(r), r = 1..deepSkyCount):
//   DeepSkyLongitude(rec), DeepSkyLatitude(rec)   degrees, J2000, 16-bit resolution
//   DeepSkyClass(rec)    0..8 (Messier, BG, VS, GC, OC, PS, QS, RS, XS; see deepSkyClassPrefix)
//   DeepSkyShape(rec)    0 point, 1..14 filled ellipse of shapeSize[shape], 15 circle
//   DeepSkyNumber(rec)   stored number 0..255; the label shows prefix + (number + 1)
//   Deep-sky objects carry no magnitude; the renderer takes 2.0 for all of them.
//
// Latitude bands: CatalogBand gives the record range of a band of whole degrees.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr int kStarRecordSize = 7;
constexpr int kDeepSkyRecordSize = 6;
constexpr int kIndexEntries = 181;       // latitude -90..90, entry j for latitude j - 90
constexpr int kStarCapacity = 9361;      // 65,528 bytes of 7-byte records
constexpr int kDeepSkyCapacity = 10921;  // 65,528 bytes of 6-byte records
constexpr int kDeepSkyClasses = 9;
constexpr int kStarNameCount = 50;

// The catalogs' record: in memory, filled by LoadCatalogs and alive for the whole run.
struct Catalogs {
  uint16_t starCount = 0;
  uint16_t deepSkyCount = 0;
  const uint8_t* starRecords = nullptr;  // 7 x starCount bytes, records unchanged
  const uint8_t* deepSkyRecords = nullptr;  // 6 x deepSkyCount bytes
  uint16_t starIndex[kIndexEntries]{};  // [latitude + 90]: 1-based record number
  uint16_t deepSkyIndex[kIndexEntries]{};  // same for the deep-sky records
  // Sizes of the deep-sky shapes 0..15 (arc minutes across), set by BuildShapeSizes.
  float shapeSize[16]{};
};
extern Catalogs catalogs;
void BuildShapeSizes();

// Deep-sky class prefixes "M", "BG", ... "XS" and the 50 star names, index 1..50.
extern const char* const deepSkyClassPrefix[kDeepSkyClasses];
extern const char* const starNames[kStarNameCount + 1];

// Label codes of the star records.
enum class StarLabelKind { kNone, kNumber, kGreek, kName };
StarLabelKind LabelKind(int labelCode);
const char* StarName(int k);  // k = 1..50; "" outside

// The record layouts, read only through the functions below (inline: the renderer calls
// them for every star it draws). Star: longitude high and low byte, latitude high byte,
// magnitude, latitude low byte, the two fine nibbles (longitude high, latitude low), label.
// Deep-sky: latitude high and low, longitude high and low, shape << 4 | class, number.

inline int SignedNibble(int nibble) {  // 0..7 as they are, 8..15 as -8..-1
  nibble &= 15;
  return nibble >= 8 ? nibble - 16 : nibble;
}

// Star record fields.
inline const uint8_t* StarRecordAt(int r) { return catalogs.starRecords + kStarRecordSize * (r - 1); }  // r = 1..starCount
// The 16-bit binary angles (65536 to the circle) and their signed 1/16 refinements.
inline uint16_t StarLongitude16(const uint8_t* rec) { return static_cast<uint16_t>(rec[0] << 8 | rec[1]); }
inline uint16_t StarLatitude16(const uint8_t* rec) { return static_cast<uint16_t>(rec[2] << 8 | rec[4]); }
inline int StarLongitudeFine(const uint8_t* rec) { return SignedNibble(rec[5] >> 4); }
inline int StarLatitudeFine(const uint8_t* rec) { return SignedNibble(rec[5]); }
inline int StarMagnitude(const uint8_t* rec) { return static_cast<int8_t>(rec[3]); }
inline int StarLabel(const uint8_t* rec) { return rec[6]; }
double StarLongitude(const uint8_t* rec, bool fine = true);
double StarLatitude(const uint8_t* rec, bool fine = true);

// Deep-sky record fields.
inline const uint8_t* DeepSkyRecordAt(int r) { return catalogs.deepSkyRecords + kDeepSkyRecordSize * (r - 1); }  // r = 1..deepSkyCount
inline uint16_t DeepSkyLongitude16(const uint8_t* rec) { return static_cast<uint16_t>(rec[2] << 8 | rec[3]); }
inline uint16_t DeepSkyLatitude16(const uint8_t* rec) { return static_cast<uint16_t>(rec[0] << 8 | rec[1]); }
inline int DeepSkyClass(const uint8_t* rec) { return rec[4] & 15; }
inline int DeepSkyShape(const uint8_t* rec) { return rec[4] >> 4; }
inline int DeepSkyNumber(const uint8_t* rec) { return rec[5]; }
double DeepSkyLongitude(const uint8_t* rec);
double DeepSkyLatitude(const uint8_t* rec);

// Remainder of v in 0..n-1 for either sign: table indices of angles that may be negative.
inline int WrapIndex(long v, int n) {
  const long r = v % n;
  return static_cast<int>(r < 0 ? r + n : r);
}

// Records first..last (1-based, inclusive) of the band [south, north] in whole degrees,
// clamped to -90..90 and to the records present. False when the band is empty.
bool CatalogBand(const uint16_t* index, int count, int north, int south, int& first, int& last);

// One catalog file as parsed from its bytes.
struct CatalogImage {
  uint16_t count = 0;
  const uint8_t* records = nullptr;  // into the parsed buffer
  uint16_t index[kIndexEntries]{};
};

// Checks one file image; returns "" when it is sound, else one line naming the file and
// the fault. Nothing is read outside [data, data + size).
std::string ParseStarCatalog(const char* fileName, const uint8_t* data, size_t size,
                             CatalogImage& out);
std::string ParseDeepSkyCatalog(const char* fileName, const uint8_t* data, size_t size,
                                CatalogImage& out);

// Reads STARBASE.I and DSBASE.I from the data directory (platform/files.h) into the globals
// above; returns "" or the one-line error, leaving the globals as they were.
std::string ReadCatalogs();
// The same from another directory, leaving the data directory as it was (tests, tools).
std::string ReadCatalogs(const std::string& dataDir);

// Start-up: shape sizes, then ReadCatalogs; on failure prints the line and ends with status 1.
void LoadCatalogs();
