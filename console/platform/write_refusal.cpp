/*
 * Explains a refused write from the states of the file and its directory. DescribeWriteRefusal
 * resolves the path, reads both states, looks for a program holding the file and picks the reason.
 * It fills in owners, user and existence before calling WhatToDo, which chooses its advice from
 * them. A path whose directory is missing returns early, without advice.
 */
#include "console/platform/write_refusal.h"

#include <optional>

#include "console/platform/dos_files.h"
#include "console/platform/file_trouble.h"
#include "console/platform/replace_host.h"
#include "console/platform/run_time_error.h"

namespace {

std::string Quoted(const std::string& path) {
  return path.find_first_of(" '\"\\$`") == std::string::npos ? path : "'" + path + "'";
}

// The owner of the directory is most likely who the BBS's files belong to
// (the account the nodes run as): the run should be that user, and the file
// theirs. A host without modes (Windows) has its own words for it.
std::string WhatToDo(const WriteRefusal& r, const HostFileState& file, bool held) {
  // A holder or a read-only file system stops the write whatever the owner and mode are, so both
  // are ruled out before any advice about accounts.
  if (held || file.Held) return "wait until the program that holds it has ended, then try again";
  if (file.ReadOnlyFs) return "mount the file system read-write";
  // Exists is tested first because a missing file carries its directory's state, which is not that
  // of a regular file either.
  if (r.Exists && file.What != HostFileState::Kind::Regular) {
    return "move it out of the way (" + r.HostPath + ")";
  }
  const bool windows = file.Mode.empty();
  if (windows && file.ReadOnly)
    return "clear its read-only attribute (attrib -r \"" + r.HostPath + "\")";
  if (windows) {
    return "run tarnbek as " + (r.Owner.empty() ? std::string("its owner") : r.Owner) +
           ", or give " + r.User + " the right to write it (its Properties, Security)";
  }
  // Falls back to the file's owner when the directory's owner is unknown.
  const std::string& bbsUser = r.DirectoryOwner.empty() ? r.Owner : r.DirectoryOwner;
  if (!r.Exists) {
    return bbsUser == r.User ? "give " + r.User + " write permission on the directory"
                             : "run tarnbek as " + bbsUser + ", who owns the directory (sudo -u " +
                                   bbsUser + " tarnbek)";
  }
  if (bbsUser == r.User) {
    // With the directory and the run both belonging to "bbs", a file of "bbs" needs only chmod,
    // while a file of "root" has to be handed over with chown.
    if (r.Owner == r.User) return "make it writable (chmod u+w " + Quoted(r.HostPath) + ")";
    return "give it to " + r.User + ", who owns the directory (as root: chown " + r.User + " " +
           Quoted(r.HostPath) + ")";
  }
  std::string text =
      "run tarnbek as " + bbsUser + ", who owns the directory (sudo -u " + bbsUser + " tarnbek)";
  // If "sam" runs this in a directory of "bbs" and the file belongs to "root", changing user is
  // not enough, so the chown advice is added. A file already owned by "bbs" gets the first half
  // alone.
  if (r.Owner != bbsUser) {
    text +=
        ", and give the file to " + bbsUser + " (chown " + bbsUser + " " + Quoted(r.HostPath) + ")";
  }
  return text;
}

}  // namespace

WriteRefusal DescribeWriteRefusal(std::string_view dosPath) {
  WriteRefusal refusal;
  const std::optional<TriedHostPath> tried = TryHostPath(dosPath);
  if (!tried || !tried->Missing.empty()) {
    refusal.HostPath = DescribeHostPath(dosPath);
    refusal.Why = "its directory does not exist";
    return refusal;
  }
  refusal.HostPath = tried->Host;
  refusal.Exists = tried->Exists;
  const HostFileState directory = StateOfHostFile(HostParentOf(tried->Host));
  // For a missing file the directory decides whether it can be created, so its state, owner
  // included, is used in place of the file's.
  const HostFileState file = refusal.Exists ? StateOfHostFile(tried->Host) : directory;
  refusal.DirectoryOwner = directory.Owner;
  refusal.Owner = file.Owner;
  refusal.User = file.User.empty() ? directory.User : file.User;
  const bool held = refusal.Exists && HostHeldAgainstRename(tried->Host);
  if (held) {
    refusal.Why = "another program (a nightly run on another node?) holds it open";
  } else {
    refusal.Why = DescribeFileTrouble(dosPath, DosError::kAccessDenied,
                                      refusal.Exists ? FileUse::Write : FileUse::Create)
                      .Reason;
  }
  refusal.WhatToDo = WhatToDo(refusal, file, held);
  return refusal;
}
