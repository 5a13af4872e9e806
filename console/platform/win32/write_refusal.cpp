// Who owns a file and why this run may not write it, on Windows: the owner
// from the file's security descriptor, the attributes, and what an open for
// writing with every sharing allowed says.
#include "console/platform/write_refusal.h"

#include <aclapi.h>

#include <string>

#include "console/platform/win32/host.h"
#include "console/platform/win32/paths.h"

namespace {

// Gives "DOMAIN\name", or the bare name when the domain comes back empty. A SID that cannot be
// resolved, or a name too long for the 256-character buffers, gives an empty string, which the
// code below takes as owner unknown.
std::string AccountName(PSID sid) {
  wchar_t name[256], domain[256];
  DWORD nameSize = 256, domainSize = 256;
  SID_NAME_USE use;
  if (!LookupAccountSidW(nullptr, sid, name, &nameSize, domain, &domainSize, &use)) return {};
  std::string text = Narrow(domain);
  return text.empty() ? Narrow(name) : text + "\\" + Narrow(name);
}

std::string OwnerOf(const std::wstring& path) {
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner,
                            nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS) {
    return {};
  }
  // The owner SID points into the descriptor's memory, so the name has to be looked up before
  // LocalFree releases it.
  std::string name = owner ? AccountName(owner) : std::string();
  LocalFree(descriptor);
  return name;
}

std::string ThisUser() {
  wchar_t name[256];
  DWORD size = 256;
  return GetUserNameW(name, &size) ? Narrow(name) : std::string();
}

}  // namespace

// The checks go from the plainest cause to the least plain, and the first that applies returns.
// The trial opens come last because their error codes alone cannot tell a directory or a read-only
// file from missing rights.
WriteRefusal DescribeWriteRefusal(std::string_view dosPath) {
  WriteRefusal refusal;
  refusal.User = ThisUser();
  auto path = ResolveWinPath(dosPath);
  if (!path) {
    refusal.HostPath = std::string(dosPath);
    refusal.Why = "its directory does not exist";
    return refusal;
  }
  refusal.HostPath = Narrow(path->Host);
  const std::wstring dir = WinParent(path->Host);
  refusal.DirectoryOwner = OwnerOf(dir);
  if (!path->Exists) {
    // A missing file has no owner, so its directory's owner stands in, since creating the file
    // depends on the directory's permissions.
    refusal.Owner = refusal.DirectoryOwner;
    refusal.Why = "its directory does not let " + refusal.User + " create files";
    refusal.WhatToDo =
        "give " + refusal.User + " the right to write in the directory (its Properties, Security)";
    return refusal;
  }
  refusal.Exists = true;
  refusal.Owner = OwnerOf(path->Host);
  // Opening a directory this way fails with ERROR_ACCESS_DENIED, so without this test it would be
  // reported below as a question of ownership.
  if (path->Attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) {
    refusal.Why = "it is not an ordinary file";
    refusal.WhatToDo = "move it out of the way (" + refusal.HostPath + ")";
    return refusal;
  }
  // The read-only attribute also makes an open for writing fail with ERROR_ACCESS_DENIED, whoever
  // owns the file, so it must be ruled out before that error is read as missing rights.
  if (path->Attributes & FILE_ATTRIBUTE_READONLY) {
    refusal.Why = "it has the read-only attribute";
    refusal.WhatToDo = "clear the attribute (attrib -r \"" + refusal.HostPath + "\")";
    return refusal;
  }
  // OPEN_EXISTING keeps the trial from creating or emptying the file. As every kind of sharing is
  // granted here, a sharing violation can only come from what another handle refuses to share.
  HANDLE handle = CreateFileW(path->Host.c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    CloseHandle(handle);
    // Writable, yet not replaced: a program holds it without delete
    // sharing, so no new file can take its name while it is open.
    HANDLE asking = CreateFileW(path->Host.c_str(), DELETE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (asking == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION) {
      refusal.Why = "another program (a nightly run on another node?) holds it open";
      refusal.WhatToDo = "wait until that run has ended, then try again";
      return refusal;
    }
    if (asking != INVALID_HANDLE_VALUE) CloseHandle(asking);
    // Neither trial named a cause, so Why is left unset and only general advice is given.
    refusal.WhatToDo = "check its permissions";
    return refusal;
  }
  // Read straight after the failed open, before building strings or other calls can replace the
  // thread's last error.
  const DWORD error = GetLastError();
  if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) {
    refusal.Why = "another program holds it without sharing it";
    refusal.WhatToDo = "close that program, then run tarnbek again";
  } else if (error == ERROR_ACCESS_DENIED) {
    refusal.Why = "it belongs to " + (refusal.Owner.empty() ? "another account" : refusal.Owner) +
                  " and its permissions do not let " + refusal.User + " write it";
    refusal.WhatToDo = "run tarnbek as " +
                       (refusal.Owner.empty() ? "that account" : refusal.Owner) + ", or give " +
                       refusal.User + " the right to write the file (its Properties, Security)";
  } else {
    refusal.Why = Win32ErrorText(error);
    refusal.WhatToDo = "check the file and its permissions";
  }
  return refusal;
}
