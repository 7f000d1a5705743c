// TEMPORARY until the resume file module is merged (see resume_pending.h): every resume file
// counts as refused, so that pages that need one show their error and nothing is changed.
#include "files/resume_pending.h"

#include "platform/files.h"

std::string resumeError;

ResumeResult LoadResumeFile(std::string_view name) {
  if (!platform::DataFileExists(name)) return ResumeResult::kNotFound;
  resumeError = "resume files cannot be read yet";
  return ResumeResult::kRefused;
}
