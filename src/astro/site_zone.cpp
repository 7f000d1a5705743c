/*
 * Holds the site's named zone and gives the offset between the date line and UT, falling back on
 * the longitude when no zone is active. After SetSiteZone the stored offset is still the old one
 * until FixSiteZoneOffset takes it for the date in state.
 */
#include "astro/site_zone.h"

#include <cmath>
#include <cstdlib>

#include "state/state.h"

SiteZone siteZone;

bool SetSiteZone(const std::string& name, std::string& error) {
  TimeZone zone;
  if (!LoadTimeZone(name, zone, error)) return false;
  siteZone.zone = std::move(zone);
  siteZone.active = true;
  return true;
}

void ClearSiteZone() {
  siteZone.active = false;
  siteZone.offsetSeconds = 0;
}

double SiteZoneHours() {
  // offsetSeconds leaves out daylightSaving, which is in hours and is added on top.
  if (siteZone.active) return siteZone.offsetSeconds / 3600.0 + state.daylightSaving;
  // A tie goes to the even hour.
  return std::nearbyint(state.siteLongitude / 150.0) + state.daylightSaving;
}

void FixSiteZoneOffset(int32_t secondsOfDay) {
  if (!siteZone.active) return;
  const int64_t days = DaysFromCivil(state.baseYear + state.yearOffset, state.month, state.day);
  siteZone.offsetSeconds = UtcOffsetAtLocal(siteZone.zone, days * 86400 + secondsOfDay);
}

int32_t ZoneOffsetAtLine(int64_t secondsOfDay) {
  const int64_t days = DaysFromCivil(state.baseYear + state.yearOffset, state.month, state.day);
  // The offset in force turns local time into UT first; the zone is then asked at that instant.
  return UtcOffsetAt(siteZone.zone, days * 86400 + secondsOfDay - siteZone.offsetSeconds - state.daylightSaving * 3600);
}

int32_t SiteOffsetAtUt(int64_t utSeconds) {
  // Includes daylightSaving, unlike ZoneOffsetAtLine, so the two results aren't interchangeable.
  if (siteZone.active) return UtcOffsetAt(siteZone.zone, utSeconds) + state.daylightSaving * 3600;
  return static_cast<int32_t>(std::lround(SiteZoneHours() * 3600));
}

std::string OffsetText(int32_t seconds) {
  if (seconds == 0) return "UT";
  const int32_t a = std::abs(seconds);
  std::string text = std::string("UT") + (seconds < 0 ? "-" : "+") + std::to_string(a / 3600);
  // Odd seconds are dropped: 1172 gives "UT+0:19".
  if (a % 3600 != 0) {
    const int minutes = (a % 3600) / 60;
    text += (minutes < 10 ? ":0" : ":") + std::to_string(minutes);
  }
  return text;
}
