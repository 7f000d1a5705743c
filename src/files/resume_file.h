// The resume file: the whole state of a simulation in one little-endian binary file of
// 623 + 48 S + 106 n bytes (S satellite vectors, n comets and asteroids), signature "Lum2.0".
// Loading reads and checks the whole file before it changes anything; saving writes a
// temporary file in the data directory and renames it over the old one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int kResumeHeaderBytes = 48;     // signature (7) and description (41)
constexpr int kResumeFixedBytes = 623;     // header, counts, planets and tail
constexpr int kResumeDescriptionMax = 40;
constexpr const char* kResumeSignature = "Lum2.0";

enum class ResumeResult { kLoaded, kNotFound, kRefused };

// Fields of the command layer that the file carries: the field scale kept when the view mode
// was last set and the request to keep the loaded view settings. The command layer installs
// them; unset, they are written as 64 and skipped.
struct ResumeHooks {
  float* entryScale = nullptr;
  bool* setViewState = nullptr;
};
// The resume file's record: the last refusal and the command layer's fields it carries.
struct ResumeFile {
  // The reason of the last refused load, save or conversion, for the prompt field.
  std::string resumeError{};
  ResumeHooks resumeHooks{};
};
extern ResumeFile resumeFile;

// Satellite vectors stored for planet (0..9) with or without an attached body: S.
int ResumeSatelliteVectors(int planet, bool attached);
// Length a file with these counts must have.
std::size_t ResumeFileLength(int minorCount, int planet, bool attached);

// The name with any extension replaced by ".RSM".
std::string ForceRsmExtension(std::string_view name);

// The rule for a name to save under, as the prompts state it: 1 to 8 letters or digits, with
// ".RSM" or nothing after them (blanks around are dropped). The file's name NAME.RSM, or empty
// when the text breaks the rule.
std::string ResumeNameOf(std::string_view typed);
constexpr const char* kResumeNameRule = "up to 8 letters or digits";
// The description offered when saving as file: the file's own, else the default text.
std::string OfferedDescription(const std::string& file);

// The present state in the file's layout.
std::vector<uint8_t> EncodeResume(std::string_view description);
// Checks a whole file image. True when it can be applied; otherwise error says why.
bool CheckResumeImage(const uint8_t* data, std::size_t size, std::string& error);
// Applies a checked image to the state (and the view fields that the file carries).
void ApplyResumeImage(const uint8_t* data, std::size_t size);

// The state from the file name in the data directory. Nothing changes unless kLoaded.
ResumeResult LoadResumeFile(std::string_view name);
// Writes the state to name (its extension forced to ".RSM"). False, with resumeError and the
// old file untouched, when it fails.
bool SaveResumeFile(std::string_view name, std::string_view description);
// What the picker shows for a file: " " and the description, or the old-format note.
std::string ReadResumeHeader(std::string_view name);
// The description of a file in the present format; false for any other file.
bool ReadResumeDescription(std::string_view name, std::string& description);
// Replaces the description of a file in the present format.
bool EditResumeDescription(std::string_view name, std::string_view description);
// A file of the earlier format (the same state without signature and description) gets
// the header; false when it is not such a file.
bool ConvertOldResumeFile(std::string_view name, std::string_view description);
