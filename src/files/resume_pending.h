// TEMPORARY until the resume file module is merged: its loading call, as it will be declared
// in files/resume_file.h. Replace this include by that header and delete this file and
// resume_pending.cpp.
#pragma once

#include <string>
#include <string_view>

enum class ResumeResult { kLoaded, kNotFound, kRefused };
extern std::string resumeError;
ResumeResult LoadResumeFile(std::string_view name);
