/*
 * Checks the star and deep-sky catalogs from single record bytes up to whole files. The first
 * tests decode hand-made records and look up latitude bands, the next parse fixture images in
 * memory, and the last load files through ReadCatalogs into the global catalogs. Parsers and
 * ReadCatalogs return an empty string on success and a one-line message on a fault, whereas
 * LoadCatalogs ends the program. The file tests also change the process-wide data directory, so
 * each sets it to a directory of its own.
 */
#include "skyview/catalogs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files.h"

namespace {

const std::string kFixtures = std::string(LUMEN_SOURCE_DIR) + "/tests/fixtures/catalogs";

std::vector<uint8_t> ReadFixture(const std::string& name) {
  std::ifstream in(kFixtures + "/" + name, std::ios::binary);
  // EXPECT rather than ASSERT, since ASSERT needs a function returning void. After a failed open
  // the result is an empty vector.
  EXPECT_TRUE(in.good()) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A position has 16 bits plus a signed fine nibble of 4 bits, so 16 of these fine steps make one
// kStep16.
constexpr double kStep20 = 360.0 / (1 << 20);
constexpr double kStep16 = 360.0 / 65536.0;

TEST(StarRecordDecoding, FineNibblesAreAddedAndLatitudeIsSigned) {
  struct Case {
    // Bytes 0 and 1 hold the longitude, bytes 2 and 4 the latitude, high byte first, with the
    // magnitude between them in byte 3. Byte 5 has the fine nibble of the longitude in its high
    // half and that of the latitude in its low half. So 0x40, 0x00 is 0x4000 / 65536 of a circle,
    // 90 degrees, and 0x78 adds 7 fine steps to the longitude and takes 8 from the latitude.
    uint8_t rec[7];
    double lon, lat;      // full resolution, degrees
    double lon16, lat16;  // ignoring the fine nibbles
  };
  const Case cases[] = {
      // A negative longitude nibble on zero gives just below 360, not an or-ed 15/16 step.
      {{0, 0, 0, 0, 0, 0xF0, 0}, 360.0 - kStep20, 0.0, 0.0, 0.0},
      // 255/255 with nibble 0 is 359.9945 degrees, read as -0.0055.
      {{0, 0, 255, 0, 255, 0x00, 0}, 0.0, -kStep16, 0.0, -kStep16},
      // Positive nibbles add up to 7 steps; -8 takes 8 away.
      {{0x40, 0x00, 0x10, 0, 0x00, 0x78, 0}, 90.0 + 7 * kStep20, 22.5 - 8 * kStep20, 90.0, 22.5},
      // Latitude -45 degrees = 315; longitude 359.99 at 16 bits.
      {{0xFF, 0xFF, 0xE0, 0, 0x00, 0x01, 0},
       360.0 - kStep16,
       -45.0 + kStep20,
       360.0 - kStep16,
       -45.0},
      // A latitude that decodes to just above 180 is read as just above -180.
      {{0, 0, 0x80, 0, 0x00, 0x01, 0}, 0.0, -180.0 + kStep20, 0.0, 180.0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(StarLongitude(c.rec), c.lon, 1e-9);
    EXPECT_NEAR(StarLatitude(c.rec), c.lat, 1e-9);
    EXPECT_NEAR(StarLongitude(c.rec, false), c.lon16, 1e-9);
    // Exactly 180 stays positive; only values above it are moved down by 360, as the last case
    // shows at its two resolutions.
    EXPECT_NEAR(StarLatitude(c.rec, false), c.lat16, 1e-9);
    EXPECT_GE(StarLongitude(c.rec), 0.0);
    // The upper bound is exclusive, so a nibble of -1 on zero must wrap to just below 360 and not
    // stay negative.
    EXPECT_LT(StarLongitude(c.rec), 360.0);
  }
}

TEST(StarRecordDecoding, SixteenBitReadingDividesTheCircleLikeTheFullOne) {
  // Half a circle is 0x8000 of 65536 steps: 180 degrees at either resolution (a reading in
  // 65535ths would put Find 0.0027 degrees beside the star the renderer draws).
  const uint8_t rec[7] = {0x80, 0x00, 0x20, 0, 0x00, 0x00, 0};
  EXPECT_DOUBLE_EQ(StarLongitude(rec, false), 180.0);
  // Byte 5 is zero, so the full reading has nothing to add and both must agree to double
  // precision.
  EXPECT_DOUBLE_EQ(StarLongitude(rec), StarLongitude(rec, false));
  EXPECT_DOUBLE_EQ(StarLatitude(rec, false), 45.0);
}

TEST(StarRecordDecoding, MagnitudeIsSignedTenths) {
  // The byte is two's complement: -14 is stored as 242 and means magnitude -1.4.
  const uint8_t bright[7] = {0, 0, 0, static_cast<uint8_t>(-14), 0, 0, 0};
  const uint8_t faint[7] = {0, 0, 0, 127, 0, 0, 0};
  const uint8_t darkest[7] = {0, 0, 0, 128, 0, 0, 0};
  EXPECT_EQ(StarMagnitude(bright), -14);
  EXPECT_EQ(StarMagnitude(faint), 127);
  EXPECT_EQ(StarMagnitude(darkest), -128);
}

TEST(StarRecordDecoding, SignedNibbles) {
  // From 8 upwards 16 is subtracted, so 15 means -1.
  const int expected[16] = {0, 1, 2, 3, 4, 5, 6, 7, -8, -7, -6, -5, -4, -3, -2, -1};
  for (int n = 0; n < 16; ++n) EXPECT_EQ(SignedNibble(n), expected[n]) << n;
}

// One byte covers three kinds of label: 1 to 150 are numbers, 151 to 174 the 24 Greek letters, and
// 176 to 225 the 50 names. Codes 0, 175 and those above 225 give no label, so both sides of each
// border are tried.
TEST(StarLabels, CodesSelectNumberLetterOrName) {
  struct Case {
    int code;
    StarLabelKind kind;
  };
  const Case cases[] = {{0, StarLabelKind::kNone},     {1, StarLabelKind::kNumber},
                        {150, StarLabelKind::kNumber}, {151, StarLabelKind::kGreek},
                        {174, StarLabelKind::kGreek},  {175, StarLabelKind::kNone},
                        {176, StarLabelKind::kName},   {225, StarLabelKind::kName},
                        {226, StarLabelKind::kNone},   {255, StarLabelKind::kNone}};
  for (const Case& c : cases) EXPECT_EQ(LabelKind(c.code), c.kind) << c.code;
  // A name's number is its code less 175, so names count from 1; 0 and 51 fall outside and give an
  // empty string.
  EXPECT_STREQ(StarName(176 - 175), "SN1987A");
  EXPECT_STREQ(StarName(225 - 175), "Fomalhaut");
  EXPECT_STREQ(StarName(44), "Vega");
  EXPECT_STREQ(StarName(0), "");
  EXPECT_STREQ(StarName(51), "");
  for (int k = 1; k <= kStarNameCount; ++k) EXPECT_LE(std::string(StarName(k)).size(), 15u) << k;
}

TEST(DeepSkyRecordDecoding, LatitudeFirstAndClassInTheLowNibble) {
  // Both coordinates are high byte first in units of 360 / 256 = 1.40625 degrees: 0x17, 0x80 is
  // 23.5 units, about 33.05 degrees north. In byte 4 the high nibble is the shape and the low
  // nibble the class.
  const uint8_t m31[6] = {0x17, 0x80, 0x12, 0x40, 0xF0, 30};
  EXPECT_NEAR(DeepSkyLatitude(m31), (0x17 + 0x80 / 256.0) * 1.40625, 1e-9);
  EXPECT_NEAR(DeepSkyLongitude(m31), (0x12 + 0x40 / 256.0) * 1.40625, 1e-9);
  EXPECT_EQ(DeepSkyShape(m31), 15);
  EXPECT_EQ(DeepSkyClass(m31), 0);
  EXPECT_EQ(DeepSkyNumber(m31), 30);

  const uint8_t south[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0x38, 255};
  // The latitude is signed but the longitude is not: the same bytes 0xFF, 0xFF read as just below
  // 0 in one and just below 360 in the other.
  EXPECT_NEAR(DeepSkyLatitude(south), -kStep16, 1e-9);
  EXPECT_NEAR(DeepSkyLongitude(south), 360.0 - kStep16, 1e-9);
  EXPECT_EQ(DeepSkyShape(south), 3);
  EXPECT_EQ(DeepSkyClass(south), 8);
  EXPECT_EQ(DeepSkyNumber(south), 255);
  EXPECT_STREQ(deepSkyClassPrefix[0], "M");
  EXPECT_STREQ(deepSkyClassPrefix[8], "XS");
}

TEST(ShapeSizes, ExponentialLadderRoundedToTenths) {
  BuildShapeSizes();
  // Entries 1 to 14 are e^(i/3) rounded to tenths: e^1 gives 2.7 and e^2 gives 7.4. The two ends
  // leave the curve, with 0 in place of 1 and 150 in place of 148.4.
  const float expected[16] = {0,     1.4f,  1.9f,  2.7f,  3.8f,  5.3f,  7.4f,   10.3f,
                              14.4f, 20.1f, 28.0f, 39.1f, 54.6f, 76.2f, 106.3f, 150};
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(catalogs.shapeSize[i], expected[i]) << i;
}

TEST(LatitudeBands, IndexRangesAreClampedAndInclusive) {
  uint16_t index[kIndexEntries];
  // Five records: the entry for latitude l is the last record at or north of l.
  for (int j = 0; j < kIndexEntries; ++j) {
    const int lat = j - 90;
    // The entries put record 1 at latitude 60, records 2 and 3 at 30, record 4 at 0 and record 5
    // at -50.
    index[j] = lat > 60 ? 0 : lat > 30 ? 1 : lat > 0 ? 3 : lat > -50 ? 4 : 5;
  }
  int first, last;
  // The band starts with the record that the northern entry names, so record 3 at latitude 30 is
  // returned although no record lies between 20 and 10.
  ASSERT_TRUE(CatalogBand(index, 5, 20, 10, first, last));  // equal entries: one record
  EXPECT_EQ(first, 3);
  EXPECT_EQ(last, 3);
  ASSERT_TRUE(CatalogBand(index, 5, 90, -90, first, last));  // entry 0 starts at record 1
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 5);
  ASSERT_TRUE(CatalogBand(index, 5, 400, -3000, first, last));  // wild bands are clamped
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 5);
  // The entry for -60 is 5 and that for 40 is 1, so the first record would come after the last.
  EXPECT_FALSE(CatalogBand(index, 5, -60, 40, first, last));  // north below south: empty

  const uint16_t empty[kIndexEntries] = {};
  // With no records, raising first from 0 to 1 must not produce a band of one record.
  EXPECT_FALSE(CatalogBand(empty, 0, 90, -90, first, last));
}

TEST(LatitudeBands, WrapIndexKeepsNegativeAnglesInTheTable) {
  // Plain % would give -1 here, an index before the start of the table.
  EXPECT_EQ(WrapIndex(-1, 256), 255);
  EXPECT_EQ(WrapIndex(-256, 256), 0);
  EXPECT_EQ(WrapIndex(-257, 256), 255);
  EXPECT_EQ(WrapIndex(511, 256), 255);
  EXPECT_EQ(WrapIndex(-365, 360), 355);
}

TEST(CatalogParse, SoundFixturesParse) {
  const std::vector<uint8_t> stars = ReadFixture("STARBASE.I");
  CatalogImage image;
  ASSERT_EQ(ParseStarCatalog("STARBASE.I", stars.data(), stars.size(), image), "");
  EXPECT_EQ(image.count, 3);
  // Index entries run from latitude -90 at position 0, hence the 90 added. The southernmost entry
  // names the last record, so it equals the count.
  EXPECT_EQ(image.index[90 + 60], 1);
  EXPECT_EQ(image.index[90 + 10], 2);
  EXPECT_EQ(image.index[0], 3);

  const std::vector<uint8_t> empty = ReadFixture("dsbase_empty.i");
  ASSERT_EQ(ParseDeepSkyCatalog("DSBASE.I", empty.data(), empty.size(), image), "");
  EXPECT_EQ(image.count, 0);
}

// A star file is 2 bytes of count, 7 bytes a star and 362 bytes of index; for 4 stars that is 2 +
// 28 + 362 = 392, the figure in the third message. The message must also name the latitude or
// record at fault.
TEST(CatalogParse, RefusesFilesWhoseSizeCountsOrIndexDisagree) {
  struct Case {
    const char* fixture;
    bool deepSky;
    const char* fault;  // part of the message
  };
  const Case cases[] = {
      {"starbase_truncated.i", false, "STARBASE.I: file is 123 bytes, but 3 stars"},
      {"starbase_short_records.i", false, "STARBASE.I: file is 12 bytes"},
      {"starbase_count_too_large.i", false, "but 4 stars and the latitude index need 392"},
      {"starbase_index_beyond_count.i", false, "latitude 10 is record 7, beyond the 3 records"},
      {"starbase_index_unordered.i", false, "latitude 80 is not in north-to-south order"},
      {"dsbase_bad_class.i", true, "DSBASE.I: record 2 has class 9"},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> bytes = ReadFixture(c.fixture);
    CatalogImage image;
    const std::string fault =
        c.deepSky ? ParseDeepSkyCatalog("DSBASE.I", bytes.data(), bytes.size(), image)
                  : ParseStarCatalog("STARBASE.I", bytes.data(), bytes.size(), image);
    EXPECT_NE(fault.find(c.fault), std::string::npos) << c.fixture << ": " << fault;
    EXPECT_EQ(fault.find('\n'), std::string::npos);
  }
}

TEST(CatalogParse, RefusesEmptyAndOverCapacityImages) {
  CatalogImage image;
  const uint8_t one = 0;
  // One valid byte is passed, so the pointer is good even for size 0; neither size holds the
  // two-byte count.
  EXPECT_NE(ParseStarCatalog("STARBASE.I", &one, 0, image).find("0 bytes, too short"),
            std::string::npos);
  EXPECT_NE(ParseStarCatalog("STARBASE.I", &one, 1, image).find("1 bytes, too short"),
            std::string::npos);
  // 9362 stars could not be held in one block of 65,528 bytes.
  std::vector<uint8_t> big(2 + 7 * 9362 + 362, 0);
  // The count is stored low byte first: 9362 = 36 * 256 + 146. It agrees with the size of the
  // image, so only the capacity can be at fault: 7 * 9362 = 65,534 bytes, while 9361 stars need
  // 65,527 and fit.
  big[0] = 9362 & 255;
  big[1] = 9362 >> 8;
  EXPECT_NE(ParseStarCatalog("STARBASE.I", big.data(), big.size(), image).find("exceeds the limit"),
            std::string::npos);
}

// Gives each test an empty data directory named after it, so that the files it copies are the only
// ones found.
class CatalogFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::path(LUMEN_TEST_OUTPUT_DIR) / "catalogs" /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Clears what an earlier run left behind; copy_file would otherwise fail on a file that
    // already exists.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    platform::SetDataDirectory(dir.string());
  }
  // Stores a fixture under another name, which lets a test put bad or differently spelled files
  // where the loader looks.
  void Copy(const std::string& fixture, const std::string& as) {
    std::filesystem::copy_file(kFixtures + "/" + fixture, dir / as);
  }
  std::filesystem::path dir;
};

TEST_F(CatalogFiles, NamesAreFoundWhateverTheirCase) {
  Copy("STARBASE.I", "starbase.i");
  Copy("DSBASE.I", "DsBase.I");
  ASSERT_EQ(ReadCatalogs(), "");
  EXPECT_EQ(catalogs.starCount, 3);
  EXPECT_EQ(catalogs.deepSkyCount, 2);
  // Records are numbered from 1, in the same way as the index entries, where 0 means no record.
  EXPECT_EQ(StarLabel(StarRecordAt(1)), 151);
  EXPECT_EQ(StarMagnitude(StarRecordAt(2)), -14);
  EXPECT_NEAR(StarLatitude(StarRecordAt(3)), -45.0, kStep16);
  EXPECT_EQ(DeepSkyNumber(DeepSkyRecordAt(1)), 30);
  EXPECT_EQ(DeepSkyClass(DeepSkyRecordAt(2)), 4);
  EXPECT_EQ(catalogs.starIndex[90 + 60], 1);
  EXPECT_EQ(catalogs.deepSkyIndex[0], 2);
}

TEST_F(CatalogFiles, MissingOrTruncatedFilesAreNamedInOneLine) {
  // Both files are missing here, yet only the star catalog is named: it is looked for first, and
  // the first fault ends the load.
  EXPECT_EQ(ReadCatalogs(), "STARBASE.I: not found in data directory " + platform::DataDirectory());
  Copy("STARBASE.I", "STARBASE.I");
  EXPECT_EQ(ReadCatalogs(), "DSBASE.I: not found in data directory " + platform::DataDirectory());
  // A star fixture under the deep-sky name shows that the message takes the name of the file asked
  // for.
  Copy("starbase_truncated.i", "DSBASE.I");
  EXPECT_NE(ReadCatalogs().find("DSBASE.I: file is 123 bytes"), std::string::npos);
}

TEST_F(CatalogFiles, ReadingAnotherDirectoryKeepsTheDataDirectory) {
  const std::string other = (dir / "other").string();
  std::filesystem::create_directories(other);
  std::filesystem::copy_file(kFixtures + "/STARBASE.I", other + "/STARBASE.I");
  std::filesystem::copy_file(kFixtures + "/DSBASE.I", other + "/DSBASE.I");
  EXPECT_EQ(ReadCatalogs(other), "");
  EXPECT_EQ(catalogs.starCount, 3);
  EXPECT_EQ(platform::DataDirectory(), dir.string());
  // A missing directory has its own message, distinct from a missing file in an existing one.
  EXPECT_EQ(ReadCatalogs(other + "/none"),
            "STARBASE.I: data directory " + other + "/none not found");
}

TEST_F(CatalogFiles, OversizedFileIsRefusedBeforeItIsAllRead) {
  Copy("STARBASE.I", "STARBASE.I");
  // The file has 1,118,576 bytes. The message gives no byte count, unlike the other size faults.
  std::ofstream(dir / "DSBASE.I", std::ios::binary) << std::string((1 << 20) + 70000, 'x');
  EXPECT_EQ(ReadCatalogs(), "DSBASE.I: file is larger than any catalog can be");
}

TEST_F(CatalogFiles, EmptyDeepSkyCatalogGivesEmptyBands) {
  Copy("STARBASE.I", "STARBASE.I");
  Copy("dsbase_empty.i", "DSBASE.I");
  ASSERT_EQ(ReadCatalogs(), "");
  EXPECT_EQ(catalogs.deepSkyCount, 0);
  int first, last;
  EXPECT_FALSE(CatalogBand(catalogs.deepSkyIndex, catalogs.deepSkyCount, 90, -90, first, last));
  EXPECT_TRUE(CatalogBand(catalogs.starIndex, catalogs.starCount, 90, -90, first, last));
  EXPECT_EQ(last - first + 1, 3);
}

TEST_F(CatalogFiles, FailedLoadLeavesThePreviousCatalogs) {
  Copy("STARBASE.I", "STARBASE.I");
  Copy("DSBASE.I", "DSBASE.I");
  ASSERT_EQ(ReadCatalogs(), "");
  // Needed because copy_file without options does not overwrite an existing file.
  std::filesystem::remove(dir / "DSBASE.I");
  Copy("dsbase_bad_class.i", "DSBASE.I");
  EXPECT_NE(ReadCatalogs(), "");
  EXPECT_EQ(catalogs.starCount, 3);
  EXPECT_EQ(catalogs.deepSkyCount, 2);
  // Record 2 of the bad file has class 9, so finding 4 shows that the old records are still there,
  // not just equal counts.
  EXPECT_EQ(DeepSkyClass(DeepSkyRecordAt(2)), 4);
}

TEST_F(CatalogFiles, LoadCatalogsEndsTheProgramWithStatus1) {
  // No deep-sky file is needed, since the fault in the star catalog is reported first.
  Copy("starbase_index_unordered.i", "STARBASE.I");
  // EXPECT_EXIT runs the call in a child process, so the exit does not end the test run, and
  // matches its error output; the anchors allow nothing but the one line.
  EXPECT_EXIT(LoadCatalogs(), ::testing::ExitedWithCode(1),
              "^STARBASE.I: index entry for latitude 80 is not in north-to-south order\n$");
}

}  // namespace
