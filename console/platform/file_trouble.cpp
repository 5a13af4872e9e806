/*
 * Turns a failed operation on a DOS path into a reason and a note of where it was looked for. The
 * path is resolved to a host path again. If an entry exists there, the host's view of it is judged
 * by the intended use; otherwise the search for a reason moves to what is missing. Each chain of
 * tests returns its first match, so their order decides the wording, and the DOS error serves only
 * when no test matches.
 */
#include "console/platform/file_trouble.h"

#include <optional>

#include "console/platform/dos_files.h"
#include "console/platform/run_time_error.h"

namespace {

// The host path text says the file is there and would not open; the
// reason says why, so the note goes.
std::string WithoutGenericNote(std::string tried) {
  // Must equal the text DescribeHostPath appends, leading blank included; if the two differ, the
  // note stays in.
  static constexpr std::string_view kNote = " (it exists but cannot be opened)";
  if (size_t at = tried.find(kNote); at != std::string::npos) tried.erase(at, kNote.size());
  return tried;
}

// "it belongs to root (rw-r--r--) and this run is bbs"
std::string Whose(const HostFileState& state, std::string_view what) {
  std::string text = std::string(what) + " belongs to " +
                     (state.Owner.empty() ? std::string("another user") : state.Owner);
  if (!state.Mode.empty()) text += " (" + state.Mode + ")";
  if (!state.User.empty()) text += " and this run is " + state.User;
  return text;
}

// When the host shows nothing wrong, the DOS error is all there is to say.
std::string DosErrorReason(int error) {
  switch (error) {
    case DosError::kFileNotFound:
      return "not found";
    case DosError::kPathNotFound:
      return "a directory on the way not found";
    case DosError::kTooManyOpenFiles:
      return "too many files open";
    case DosError::kAccessDenied:
      return "access denied";
    default:
      // Zero means the caller had no error number to pass on.
      return error == 0 ? "cannot be opened" : "DOS error " + std::to_string(error);
  }
}

bool NamesNoFile(std::string_view dosPath) {
  // The empty test comes first because back() needs at least one character. "C:" and "C:\RG\" both
  // end before any file name.
  return dosPath.empty() || dosPath.back() == '\\' || dosPath.back() == '/' ||
         dosPath.back() == ':';
}

std::string MissingReason(std::string_view dosPath, int dosError, FileUse use) {
  if (use != FileUse::Create) return "not found";
  // A new file: what stands in the way is its directory.
  std::optional<TriedHostPath> path = TryHostPath(dosPath);
  // Missing is set when a directory above the last component could not be entered, so there is no
  // parent whose rights could be examined.
  if (!path || !path->Missing.empty()) return "not found";
  const HostFileState directory = StateOfHostFile(HostParentOf(path->Host));
  if (directory.ReadOnlyFs) return "on a read-only file system";
  if (!directory.MayWrite) return "permission denied: " + Whose(directory, "its directory");
  return DosErrorReason(dosError);
}

std::string DirectoryReason(const HostFileState& state, int dosError) {
  // Both missing kinds are tested before the general test, which would otherwise report them as
  // "not a directory".
  if (state.What == HostFileState::Kind::Missing) return "not found";
  if (state.What == HostFileState::Kind::DanglingLink)
    return "not found (a symbolic link to nowhere)";
  if (state.What != HostFileState::Kind::Directory) return "not a directory";
  if (!state.MayRead) return "permission denied: " + Whose(state, "it");
  return DosErrorReason(dosError);
}

// A file is erased from its directory: the directory's rights decide.
std::string EraseReason(const std::string& hostPath, int dosError) {
  const HostFileState directory = StateOfHostFile(HostParentOf(hostPath));
  if (directory.ReadOnlyFs) return "on a read-only file system";
  if (!directory.MayWrite) return "permission denied: " + Whose(directory, "its directory");
  const HostFileState file = StateOfHostFile(hostPath);
  if (file.Held) return "held by another program";
  if (file.ReadOnly) return "read-only";
  return DosErrorReason(dosError);
}

std::string PresentReason(const HostFileState& state, int dosError, FileUse use) {
  if (use == FileUse::List) return DirectoryReason(state, dosError);
  // Create counts as writing here, since the file already exists.
  const bool writing = use != FileUse::Read;
  switch (state.What) {
    case HostFileState::Kind::Missing:
      return "not found";
    case HostFileState::Kind::DanglingLink:
      return "not found (a symbolic link to nowhere)";
    case HostFileState::Kind::Directory:
      return "not an ordinary file (a directory)";
    case HostFileState::Kind::Other:
      return "not an ordinary file (" + state.KindText + ")";
    case HostFileState::Kind::Regular:
      break;
  }
  // From here on the entry is an ordinary file. The read-only causes come before the permission
  // test, so that a file that is merely read-only is not blamed on its owner.
  if (state.Held) return "held by another program";
  if (writing && state.ReadOnlyFs) return "on a read-only file system";
  if (writing && state.ReadOnly) return "read-only";
  if (!state.MayRead || (writing && !state.MayWrite)) {
    return "permission denied: " + Whose(state, "it");
  }
  return DosErrorReason(dosError);
}

}  // namespace

FileTrouble DescribeFileTrouble(std::string_view dosPath, int dosError, FileUse use) {
  if (NamesNoFile(dosPath)) return {"no file name given", {}};
  FileTrouble trouble;
  trouble.Tried = WithoutGenericNote(DescribeHostPath(dosPath));
  std::optional<TriedHostPath> tried = TryHostPath(dosPath);
  std::optional<std::string> host;
  // Stays empty for an unmapped drive, a broken walk or an absent last component; erasing such a
  // path therefore gives "not found" through MissingReason.
  if (tried && tried->Exists) host = tried->Host;
  if (host && use == FileUse::Erase) {
    trouble.Reason = EraseReason(*host, dosError);
    return trouble;
  }
  trouble.Reason = host ? PresentReason(StateOfHostFile(*host), dosError, use)
                        : MissingReason(dosPath, dosError, use);
  return trouble;
}
