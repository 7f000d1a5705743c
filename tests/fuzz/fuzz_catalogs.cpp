// libFuzzer target: any byte string as STARBASE.I and as DSBASE.I. A sound parse must give
// records and index entries that every decoder and every latitude band can walk safely.
#include <cstddef>
#include <cstdint>

#include "skyview/catalogs.h"

namespace {

volatile double sink;

void Walk(const CatalogImage& image, int recordSize, bool deepSky) {
  // Whole sky, poles, one degree, empty and out-of-range bands.
  const int bands[][2] = {{91, -91},  {90, -90},  {45, 10}, {10, 10}, {0, -1},
                          {-30, -60}, {-90, -90}, {20, 40}, {95, 85}, {-200, -300}};
  for (const auto& band : bands) {
    int first, last;
    if (!CatalogBand(image.index, image.count, band[0], band[1], first, last)) continue;
    for (int r = first; r <= last; ++r) {
      const uint8_t* rec = image.records + recordSize * (r - 1);
      if (deepSky) {
        sink = DeepSkyLongitude(rec) + DeepSkyLatitude(rec) + DeepSkyShape(rec) +
               deepSkyClassPrefix[DeepSkyClass(rec)][0] + DeepSkyNumber(rec);
      } else {
        sink = StarLongitude(rec) + StarLatitude(rec) + StarLongitude(rec, false) +
               StarMagnitude(rec) + StarName(StarLabel(rec) - 175)[0];
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CatalogImage image;
  if (ParseStarCatalog("STARBASE.I", data, size, image).empty())
    Walk(image, kStarRecordSize, false);
  if (ParseDeepSkyCatalog("DSBASE.I", data, size, image).empty())
    Walk(image, kDeepSkyRecordSize, true);
  return 0;
}
