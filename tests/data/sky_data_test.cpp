// The committed sky data checked against its sources: STARBASE.I and DSBASE.I in share/,
// the constellation figures and the Greek letters compiled into the program.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/constellations.h"
#include "data/greek_letters.h"
#include "platform/files.h"
#include "skyview/catalogs.h"

#if LUMEN_HAVE_ERFA
#include <erfa.h>
#endif

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180.0;

struct Direction {
  double lon, lat;  // degrees
};

// J2000 equatorial to the ecliptic of J2000.0, from an independent reference when present.
Direction Ecliptic(double raDeg, double decDeg) {
#if LUMEN_HAVE_ERFA
  // ERFA takes the date as a two-part Julian day and the angles in radians. 2451545.0 is J2000.0
  // itself, so the ecliptic of date that it returns is the fixed one wanted here.
  double l, b;
  eraEqec06(2451545.0, 0.0, raDeg * kRad, decDeg * kRad, &l, &b);
  return {l / kRad, b / kRad};
#else
  // Without the library, this is a plain rotation about the equinox by the J2000 obliquity. The
  // atan2 arguments are both divided by cos(d), which is positive away from the poles, so the
  // quadrant survives.
  const double e = 23.4392911 * kRad, a = raDeg * kRad, d = decDeg * kRad;
  const double l = std::atan2(std::sin(a) * std::cos(e) + std::tan(d) * std::sin(e), std::cos(a));
  const double b = std::asin(std::sin(d) * std::cos(e) - std::cos(d) * std::sin(e) * std::sin(a));
  // atan2 answers from -180 to 180 degrees; adding a turn and taking the remainder brings that to
  // 0 to 360, so -90 becomes 270.
  return {std::fmod(l / kRad + 360.0, 360.0), b / kRad};
#endif
}

// Angle between two directions, degrees.
double Separation(Direction p, Direction q) {
  // The spherical law of cosines. Longitudes enter only through the cosine of their difference, so
  // 359.9 and 0.1 count as 0.2 degrees apart without any wrapping.
  const double c =
      std::sin(p.lat * kRad) * std::sin(q.lat * kRad) +
      std::cos(p.lat * kRad) * std::cos(q.lat * kRad) * std::cos((p.lon - q.lon) * kRad);
  // Rounding can lift the cosine of two coinciding directions just above 1, where acos gives NaN.
  // Every "less than" test on NaN is false, so an exact match would be missed without the clamp.
  return std::acos(std::min(1.0, c)) / kRad;
}

Direction StarAt(int r) { return {StarLongitude(StarRecordAt(r)), StarLatitude(StarRecordAt(r))}; }
Direction DeepSkyAt(int r) {
  return {DeepSkyLongitude(DeepSkyRecordAt(r)), DeepSkyLatitude(DeepSkyRecordAt(r))};
}

class SkyData : public ::testing::Test {
 protected:
  // Each test reads them: the records are reset before every test.
  void SetUp() override {
    platform::SetDataDirectory(std::string(LUMEN_SOURCE_DIR) + "/share");
    // ReadCatalogs answers an error text, empty on success. A fatal failure here makes googletest
    // skip the test body, so no test runs on records that were not read.
    ASSERT_EQ(ReadCatalogs(), "");
  }
};

struct ReferenceStar {
  int label, hr;
  double raHours, decDeg, magnitude;
  std::string designation;
};

std::vector<ReferenceStar> ReferenceStars() {
  std::ifstream in(std::string(LUMEN_SOURCE_DIR) + "/tests/fixtures/catalogs/reference_stars.txt");
  std::vector<ReferenceStar> stars;
  std::string line;
  while (std::getline(in, line)) {
    // Blank lines and # comments are skipped; the rest are columns parted by white space. A file
    // that cannot be opened gives an empty list, which the caller's check of the size catches.
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    ReferenceStar s;
    fields >> s.label >> s.hr >> s.raHours >> s.decDeg >> s.magnitude >> s.designation;
    stars.push_back(s);
  }
  return stars;
}

// The one record nearest to a direction.
int NearestStar(Direction d, double& separation) {
  // Records count from 1, so 0 means that there were none. Any real separation is at most 180
  // degrees, so the first record replaces the starting 360; on a tie the lower number stays.
  int best = 0;
  separation = 360.0;
  for (int r = 1; r <= catalogs.starCount; ++r) {
    const double s = Separation(StarAt(r), d);
    if (s < separation) separation = s, best = r;
  }
  return best;
}

TEST_F(SkyData, StarsAreTheBrightStarCatalogueAndSN1987A) {
  EXPECT_EQ(catalogs.starCount, 9096 + 1);
  // North to south.
  for (int r = 2; r <= catalogs.starCount; ++r)
    ASSERT_GE(StarLatitude(StarRecordAt(r - 1)), StarLatitude(StarRecordAt(r))) << r;
}

TEST_F(SkyData, NamedStarsSitWhereTheCatalogueHasThem) {
  const std::vector<ReferenceStar> stars = ReferenceStars();
  ASSERT_EQ(stars.size(), 54u);  // 49 named, 3 Greek, 1 Flamsteed, 1 unlabelled
  for (const ReferenceStar& ref : stars) {
    // The record within 0.001 degree of the catalogue position with its magnitude: the
    // components of a double star lie closer together than that.
    const Direction expected = Ecliptic(ref.raHours * 15.0, ref.decDeg);
    std::vector<int> matches;
    for (int r = 1; r <= catalogs.starCount; ++r)
      if (Separation(StarAt(r), expected) < 0.001 &&
          StarMagnitude(StarRecordAt(r)) == std::lrint(ref.magnitude * 10))
        matches.push_back(r);
    // Position and magnitude (kept in tenths, 2.9 as 29) must single out one record. The assertion
    // also guards matches[0] below.
    ASSERT_EQ(matches.size(), 1u) << "HR " << ref.hr;
    EXPECT_EQ(StarLabel(StarRecordAt(matches[0])), ref.label) << "HR " << ref.hr;
  }
}

TEST_F(SkyData, EachNameIsCarriedByOneStar) {
  for (int k = 1; k <= kStarNameCount; ++k) {
    int carriers = 0;
    // Labels from 176 on stand for names: label 175 + k carries StarName(k). The comparison adds 1
    // for each carrier, so a name missing or given twice shows as 0 or 2.
    for (int r = 1; r <= catalogs.starCount; ++r) carriers += StarLabel(StarRecordAt(r)) == 175 + k;
    EXPECT_EQ(carriers, 1) << StarName(k);
  }
  // SN 1987A at 5h35m28s -69 16' 11", magnitude 2.9.
  double separation;
  // The minus sign covers the whole sum of degrees, minutes and seconds: the declination is
  // -69.2697, and the right ascension 5.5911 h * 15 = 83.8667 degrees.
  const int r = NearestStar(
      Ecliptic((5 + 35 / 60.0 + 28 / 3600.0) * 15, -(69 + 16 / 60.0 + 11 / 3600.0)), separation);
  EXPECT_LT(separation, 0.001);
  EXPECT_EQ(StarLabel(StarRecordAt(r)), 176);
  EXPECT_EQ(StarMagnitude(StarRecordAt(r)), 29);
}

// Entry j is the last record at or north of latitude j - 90; the next one lies south of it.
template <typename LatitudeOf>
void ExpectIndexMatchesRecords(const uint16_t* index, int count, LatitudeOf latitude) {
  for (int j = 0; j < kIndexEntries; ++j) {
    // As records run from north to south, r is also the number of records at or north of the
    // latitude. 0 means none lies that far north and count means none lies south, so each end
    // drops the check that would read outside the records.
    const int r = index[j];
    if (r >= 1) {
      EXPECT_GE(latitude(r), j - 90) << j;
    }
    if (r < count) {
      EXPECT_LT(latitude(r + 1), j - 90) << j;
    }
  }
}

TEST_F(SkyData, LatitudeIndexesMatchTheRecords) {
  ExpectIndexMatchesRecords(catalogs.starIndex, catalogs.starCount,
                            [](int r) { return StarLatitude(StarRecordAt(r)); });
  ExpectIndexMatchesRecords(catalogs.deepSkyIndex, catalogs.deepSkyCount,
                            [](int r) { return DeepSkyLatitude(DeepSkyRecordAt(r)); });
}

TEST_F(SkyData, DeepSkyClassesAreNumberedWithoutGaps) {
  const int expected[kDeepSkyClasses] = {110, 149, 38, 204, 137, 17, 19, 15, 19};
  std::set<int> numbers[kDeepSkyClasses];
  for (int r = 1; r <= catalogs.deepSkyCount; ++r) {
    const uint8_t* rec = DeepSkyRecordAt(r);
    // insert reports false for a number already in the class, so a duplicate fails at its own
    // record.
    EXPECT_TRUE(numbers[DeepSkyClass(rec)].insert(DeepSkyNumber(rec)).second) << r;
  }
  for (int c = 0; c < kDeepSkyClasses; ++c) {
    EXPECT_EQ(static_cast<int>(numbers[c].size()), expected[c]) << deepSkyClassPrefix[c];
    if (!numbers[c].empty()) {
      // Numbers start at 0. With 110 distinct ones and 109 the highest, class 0 can have no gap.
      EXPECT_EQ(*numbers[c].rbegin(), expected[c] - 1) << c;
    }
  }
}

int FindDeepSky(int cls, int label) {
  // The label is one above the stored number: M31 is stored as 30. 0 is free to mean "not found"
  // because records start at 1.
  for (int r = 1; r <= catalogs.deepSkyCount; ++r)
    if (DeepSkyClass(DeepSkyRecordAt(r)) == cls && DeepSkyNumber(DeepSkyRecordAt(r)) == label - 1)
      return r;
  return 0;
}

TEST_F(SkyData, LandmarksOfTheDeepSky) {
  struct Case {
    int cls, label;
    double raDeg, decDeg;  // OpenNGC or published J2000 positions
    int shape;             // -1: any
  };
  const Case cases[] = {
      {0, 31, 10.6848, 41.2691, 15},   // M31, drawn as the tilted ellipse
      {0, 1, 83.6331, 22.0145, -1},    // M1
      {0, 42, 83.8221, -5.3911, -1},   // M42
      {1, 10, 13.1866, -72.8286, 15},  // BG10, the Small Magellanic Cloud
      {1, 44, 80.8938, -69.7561, 15},  // BG44, the Large Magellanic Cloud
  };
  for (const Case& c : cases) {
    const int r = FindDeepSky(c.cls, c.label);
    ASSERT_GT(r, 0) << deepSkyClassPrefix[c.cls] << c.label;
    EXPECT_LT(Separation(DeepSkyAt(r), Ecliptic(c.raDeg, c.decDeg)), 0.01)
        << deepSkyClassPrefix[c.cls] << c.label;
    if (c.shape >= 0) {
      EXPECT_EQ(DeepSkyShape(DeepSkyRecordAt(r)), c.shape) << c.label;
    }
  }
}

TEST(ConstellationTable, EightyEightFiguresInTableOrder) {
  EXPECT_STREQ(constellationNames[1], "Andromeda");
  EXPECT_STREQ(constellationNames[13], "Canes Venatici");
  EXPECT_STREQ(constellationNames[81], "Triang. Australe");
  EXPECT_STREQ(constellationNames[88], "Vulpecula");
  EXPECT_STREQ(constellationCodes[60], "Ori");
  EXPECT_EQ(constellationTable[1].firstPoint, 1);
  // Entry 89 closes the table: its firstPoint is one past the last point, so the range from entry
  // k to entry k + 1 also works for the last figure.
  EXPECT_EQ(constellationTable[89].firstPoint, kFigurePointCount + 1);
  EXPECT_EQ(constellationTable[89].lon, 0);
  EXPECT_EQ(constellationTable[89].lat, 0);
  for (int k = 1; k <= kConstellationCount; ++k) {
    const int first = constellationTable[k].firstPoint, end = constellationTable[k + 1].firstPoint;
    ASSERT_LT(first, end) << constellationNames[k];
    EXPECT_EQ(figurePoints[first].pen, 0) << constellationNames[k];
    // Only the two low bits are held to 0, 1 or 2; higher bits of pen may be set.
    for (int n = first; n < end; ++n) EXPECT_LE(figurePoints[n].pen & 3, 2) << n;
    EXPECT_LE(std::string(constellationNames[k]).size(), 16u);
  }
}

TEST_F(SkyData, EveryFigurePointLiesOnAStar) {
  for (int n = 1; n <= kFigurePointCount; ++n) {
    // A longitude unit is 360 / 65535, about 0.0055 degree, and a latitude unit half that.
    // Rounding to the nearest unit thus shifts a point by about 0.003 degree at most, inside the
    // 0.005 allowed below.
    const Direction p{figurePoints[n].lon * 360.0 / 65535.0, figurePoints[n].lat * 180.0 / 65536.0};
    double separation;
    NearestStar(p, separation);
    ASSERT_LT(separation, 0.005) << "figure point " << n;
  }
}

TEST_F(SkyData, ConstellationCentresLieAmongTheirStars) {
  for (int k = 1; k <= kConstellationCount; ++k) {
    const Direction c{constellationTable[k].lon * 360.0 / 65535.0,
                      constellationTable[k].lat * 90.0 / 32768.0};
    double nearest = 360.0, farthest = 0.0;
    for (int n = constellationTable[k].firstPoint; n < constellationTable[k + 1].firstPoint; ++n) {
      const double s = Separation(
          c, {figurePoints[n].lon * 360.0 / 65535.0, figurePoints[n].lat * 180.0 / 65536.0});
      nearest = std::min(nearest, s);
      farthest = std::max(farthest, s);
    }
    // Within the figure's own extent, not off in another part of the sky.
    EXPECT_LT(nearest, 20.0) << constellationNames[k];
    EXPECT_LT(farthest, 60.0) << constellationNames[k];
  }
}

TEST(GreekLetters, TwentyFourDistinctImagesInPlaneEight) {
  EXPECT_EQ(greekLetterImages.size(), 973u);
  std::set<std::vector<uint8_t>> distinct;
  for (int k = 1; k <= kGreekLetterCount; ++k) {
    const uint8_t* image = GreekLetterImage(k);
    EXPECT_EQ(image, greekLetterImages.data() + (k - 1) * kGreekLetterBytes);
    EXPECT_EQ(image[0] | image[1] << 8, 4) << k;  // width - 1
    EXPECT_EQ(image[2] | image[3] << 8, 7) << k;  // height - 1
    int lit = 0;
    for (int row = 0; row < 8; ++row) {
      // After the four header bytes each row holds one byte for each of four planes, so row 7 ends
      // at byte 35. Bits in the last plane alone give colour 8.
      const uint8_t* planes = image + 4 + 4 * row;
      EXPECT_EQ(planes[0] | planes[1] | planes[2], 0) << k;
      // The leftmost pixel is bit 7, so five pixels fill bits 7 to 3 and the low three stay clear.
      EXPECT_EQ(planes[3] & 0x07, 0) << k;  // 5 pixels wide
      lit += __builtin_popcount(planes[3]);
    }
    EXPECT_GE(lit, 5) << k;
    // The header and rows take 4 + 8 * 4 = 36 bytes; the rest of the letter's slot is padding.
    for (int i = 36; i < kGreekLetterBytes; ++i) EXPECT_EQ(image[i], 0) << k;
    distinct.insert(std::vector<uint8_t>(image, image + kGreekLetterBytes));
  }
  EXPECT_EQ(distinct.size(), 24u);
  for (size_t i = kGreekLetterCount * kGreekLetterBytes; i < greekLetterImages.size(); ++i)
    EXPECT_EQ(greekLetterImages[i], 0);
}

}  // namespace
