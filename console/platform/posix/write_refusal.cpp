// Who owns a file and why this run may not write it, on POSIX: the owner and
// mode from lstat, the user names from the password database.
#include "console/platform/write_refusal.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "console/platform/dos_files.h"
#include "console/platform/posix/paths.h"

namespace {

// Falls back to the number when the lookup fails or the uid has no entry: getpwuid_r returns 0 for
// a missing entry too, so `found` must be tested as well. The name points into `buffer`, so it is
// copied out on return.
std::string UserName(uid_t uid) {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
    return found->pw_name;
  }
  return "uid " + std::to_string(uid);
}

// "rw-r--r--"
std::string ModeText(mode_t mode) {
  // Each turn takes three bits, owner first: 0640 gives 6, 4 and 0, so "rw-r-----".
  std::string text;
  for (int shift = 6; shift >= 0; shift -= 3) {
    text += (mode >> shift) & 4 ? 'r' : '-';
    text += (mode >> shift) & 2 ? 'w' : '-';
    text += (mode >> shift) & 1 ? 'x' : '-';
  }
  return text;
}

// `error` comes by value, so the user lookups below cannot disturb it. Errors other than these
// three give an empty reason.
std::string WhyNotWritten(int error, const struct stat& st, const std::string& what) {
  if (error == EROFS) return "the file system is read-only";
  if (error == EACCES || error == EPERM) {
    return what + " belongs to " + UserName(st.st_uid) + " and its permissions (" +
           ModeText(st.st_mode) + ") do not let " + UserName(geteuid()) + " write it";
  }
  return std::string();
}

std::string Quoted(const std::string& path) {
  return path.find_first_of(" '\"\\$`") == std::string::npos ? path : "'" + path + "'";
}

// The owner of the directory is most likely who the BBS's files belong to
// (the account the nodes run as): the run should be that user, and the file
// theirs.
std::string WhatToDo(const WriteRefusal& r) {
  // No reason was found: the probe succeeded, or failed with an error WhyNotWritten does not
  // explain.
  if (r.Why.empty()) return "check its permissions";
  // These two searches match the wording set by WhyNotWritten and DescribeWriteRefusal; rewording
  // a reason there changes the advice here.
  if (r.Why.find("read-only") != std::string::npos) return "mount the file system read-write";
  if (r.Why.find("ordinary file") != std::string::npos) {
    return "move it out of the way (" + Quoted(r.HostPath) + ")";
  }
  // The file's own owner stands in when the directory's could not be read.
  const std::string& bbsUser = r.DirectoryOwner.empty() ? r.Owner : r.DirectoryOwner;
  if (!r.Exists) {
    return bbsUser == r.User ? "give " + r.User + " write permission on the directory"
                             : "run tarnbek as " + bbsUser + ", who owns the directory (sudo -u " +
                                   bbsUser + " tarnbek)";
  }
  if (bbsUser == r.User) {
    if (r.Owner == r.User) return "make it writable (chmod u+w " + Quoted(r.HostPath) + ")";
    return "give it to " + r.User + ", who owns the directory (as root: chown " + r.User + " " +
           Quoted(r.HostPath) + ")";
  }
  std::string text =
      "run tarnbek as " + bbsUser + ", who owns the directory (sudo -u " + bbsUser + " tarnbek)";
  // A file of root's in a directory of bbs, with the run as a third user, gets both pieces of
  // advice: run as bbs, and chown the file to bbs.
  if (r.Owner != bbsUser)
    text +=
        ", and give the file to " + bbsUser + " (chown " + bbsUser + " " + Quoted(r.HostPath) + ")";
  return text;
}

}  // namespace

// Finds the reason by looking at the path afresh, not from the error of the failed write. WhatToDo
// goes last, since it reads the owners, Exists and Why; an unresolved path returns before it, with
// no advice set.
WriteRefusal DescribeWriteRefusal(std::string_view dosPath) {
  WriteRefusal refusal;
  refusal.User = UserName(geteuid());
  auto path = ResolveDosPath(dosPath);
  if (!path) {
    refusal.HostPath = DescribeHostPath(dosPath);
    refusal.Why = "its directory does not exist";
    return refusal;
  }
  refusal.HostPath = path->Host;
  const std::string dir = HostParent(path->Host);
  struct stat dirStat {};
  if (stat(dir.c_str(), &dirStat) == 0) refusal.DirectoryOwner = UserName(dirStat.st_uid);
  struct stat st {};
  // lstat looks at a link itself, so that a link is reported as one and not as its target.
  if (lstat(path->Host.c_str(), &st) != 0) {
    // Not there: its directory refused the new file.
    refusal.Owner = refusal.DirectoryOwner;
    if (access(dir.c_str(), W_OK) != 0)
      refusal.Why = WhyNotWritten(errno, dirStat, "its directory");
    refusal.WhatToDo = WhatToDo(refusal);
    return refusal;
  }
  refusal.Exists = true;
  refusal.Owner = UserName(st.st_uid);
  if (!S_ISREG(st.st_mode)) {
    refusal.Why = S_ISLNK(st.st_mode)   ? "it is a symbolic link, not an ordinary file"
                  : S_ISDIR(st.st_mode) ? "it is a directory, not an ordinary file"
                                        : "it is not an ordinary file";
  } else {
    // A trial open lets the system decide, which also shows a read-only file system. Without
    // O_CREAT or O_TRUNC it leaves the content alone; O_NONBLOCK keeps it from hanging if a FIFO
    // has taken the name since lstat.
    HostDescriptor fd(open(path->Host.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0) refusal.Why = WhyNotWritten(errno, st, "it");
  }
  refusal.WhatToDo = WhatToDo(refusal);
  return refusal;
}
