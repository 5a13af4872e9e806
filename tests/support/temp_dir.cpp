/*
 * Gives a test its own directory and shields it from the drive variables of the surrounding
 * process. The constructor saves the current directory and the variables for A to Z, clears the
 * variables and enters the new directory; the destructor puts them back and removes the tree.
 * Methods that change the directory or a variable reset the drive table afterwards. All this is
 * state of the whole process, so objects may nest but must not overlap otherwise.
 */
#include "support/temp_dir.h"

#ifdef _WIN32
#include <process.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "console/platform/dos_files.h"
#include "console/platform/drive_map.h"

namespace fs = std::filesystem;

#ifdef _WIN32
namespace {

// The C library's environment and the process's, both.
void setenv(const char* name, const char* value, int /*overwrite*/) {
  _putenv_s(name, value);
}
void unsetenv(const char* name) {
  // On Windows an empty value removes the variable.
  _putenv_s(name, "");
}

char* mkdtemp(char* pattern) {
  std::string text = pattern;
  for (unsigned attempt = 0; attempt < 1000; ++attempt) {
    std::string name = text.substr(0, text.size() - 6);
    unsigned value = unsigned(std::rand()) ^ (attempt * 7919u) ^ unsigned(_getpid());
    for (int i = 0; i < 6; ++i, value /= 36)
      name += "0123456789abcdefghijklmnopqrstuvwxyz"[value % 36];
    std::error_code error;
    // create_directory returns true only for a directory it has just made, so a name already taken
    // leads to another attempt.
    if (fs::create_directory(name, error)) {
      std::copy(name.begin(), name.end(), pattern);
      return pattern;
    }
  }
  return nullptr;
}

}  // namespace
#endif

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "tarnbek-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  // Canonical, so that it compares equal to what getcwd reports.
  path_ = fs::canonical(pattern).string();
  oldCwd_ = fs::current_path().string();
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    std::string name = std::string("TARNBEK_DRIVE_") + letter;
    const char* value = getenv(name.c_str());
    // nullopt keeps "was not set" apart from "was set to nothing". The value is copied before
    // unsetenv can invalidate the pointer.
    savedEnv_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    unsetenv(name.c_str());
  }
  Enter("");
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Leaves the tree first, since Windows won't remove a current directory. The error_code forms
  // keep the destructor from throwing.
  fs::current_path(oldCwd_, ignored);
  for (const auto& [name, value] : savedEnv_) {
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  ResetDriveMap();
  fs::remove_all(path_, ignored);
}

std::string TempDir::operator/(std::string_view rel) const {
  return rel.empty() ? path_ : path_ + "/" + std::string(rel);
}

void TempDir::WriteFile(std::string_view rel, std::string_view bytes) const {
  fs::path path = *this / rel;
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

std::string TempDir::ReadFile(std::string_view rel) const {
  // A file that can't be opened reads as an empty string.
  std::ifstream in(*this / rel, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void TempDir::MakeDirs(std::string_view rel) const {
  fs::create_directories(*this / rel);
}

void TempDir::Enter(std::string_view rel) const {
  fs::current_path(*this / rel);
  ResetDriveMap();
}

void TempDir::MapDrive(char letter, std::string_view rel) {
  std::string name = std::string("TARNBEK_DRIVE_") + letter;
  // The test for "/" is needed on Windows, where a path without a drive is not absolute.
  const bool absolute = !rel.empty() && (rel.front() == '/' || fs::path(rel).is_absolute());
  std::string value = absolute ? std::string(rel) : *this / rel;
  setenv(name.c_str(), value.c_str(), 1);
  ResetDriveMap();
}

#ifdef _WIN32
int TempDir::RunUnprivileged(const std::function<int()>& /*body*/) const {
  return -1;  // no fork on Windows: the tests that need it are POSIX's only
}
#else
int TempDir::RunUnprivileged(const std::function<int()>& body) const {
  // mkdtemp makes the directory for its owner alone; without this the child running as nobody
  // could not enter it.
  fs::permissions(path_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
  pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    // The group goes first: after setuid the process may no longer change it.
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(125);
    // _exit skips destructors, so the child can't remove the parent's tree. Only the low 8 bits of
    // the result reach the parent.
    _exit(body());
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}
#endif
