// The observing site's civil time: a named zone of the system's database (a city's, or
// --tz), whose offset with daylight saving the date line shows; without one, the longitude in
// whole hours (and daylightSaving), as ever.
#pragma once

#include <cstdint>
#include <string>

#include "astro/time_zone.h"

struct SiteZone {
  bool active = false;        // a named zone is in force
  TimeZone zone;
  int32_t offsetSeconds = 0;  // the zone's offset in force on the date line (taken when a date is
                              // set, moved on as a run passes a change: FollowZoneOffset)
};
extern SiteZone siteZone;

// Makes the named zone the site's; false (nothing changed) with the reason.
bool SetSiteZone(const std::string& name, std::string& error);
// Back to the longitude's whole hours.
void ClearSiteZone();
// Hours east of UT of the date line's time: the zone's offset, or Round(longitude / 15), plus
// daylightSaving.
double SiteZoneHours();
// Takes the zone's offset in force at the date line's date and the local time of day.
void FixSiteZoneOffset(int32_t secondsOfDay);
// The zone's offset at the UT instant the date line names at a local time of day (seconds,
// may lie outside the day) under the offset in force.
int32_t ZoneOffsetAtLine(int64_t secondsOfDay);
// The zone's offset (seconds) at a UT instant, or the longitude's rule without a zone.
int32_t SiteOffsetAtUt(int64_t utSeconds);
// "UT+11", "UT-3:30", "UT" for an offset in seconds.
std::string OffsetText(int32_t seconds);
