// Whose a file is and what this run may do with it, on Windows: the
// attributes for what it is and the read-only bit, an open with deny-none
// sharing for the rights and for another program holding it, the security
// descriptor for its owner.
#include <aclapi.h>

#include "console/platform/file_trouble.h"
#include "console/platform/win32/host.h"

namespace {

std::string AccountName(PSID sid) {
  wchar_t name[256], domain[256];
  DWORD nameSize = 256, domainSize = 256;
  SID_NAME_USE use;
  if (!sid || !LookupAccountSidW(nullptr, sid, name, &nameSize, domain, &domainSize, &use)) {
    return {};
  }
  return Narrow(name);
}

std::string OwnerOf(const std::wstring& path) {
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner,
                            nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS) {
    return {};
  }
  std::string name = AccountName(owner);
  LocalFree(descriptor);
  return name;
}

std::string ThisUser() {
  wchar_t name[256];
  DWORD size = 256;
  return GetUserNameW(name, &size) ? Narrow(name) : std::string();
}

// Tries an open as the program's own opens are made (deny none); false with
// *held when another program keeps the file without sharing.
bool Opens(const std::wstring& path, DWORD access, bool* held) {
  HANDLE handle =
      CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) *held = true;
    return false;
  }
  CloseHandle(handle);
  return true;
}

}  // namespace

HostFileState StateOfHostFile(const std::string& hostPath) {
  HostFileState state;
  state.User = ThisUser();
  const std::wstring path = Widen(hostPath);
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return state;
  state.Owner = OwnerOf(path);
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    state.What = HostFileState::Kind::Directory;
    return state;
  }
  state.What = HostFileState::Kind::Regular;
  state.ReadOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  state.MayRead = Opens(path, GENERIC_READ, &state.Held);
  state.MayWrite = !state.ReadOnly && Opens(path, GENERIC_READ | GENERIC_WRITE, &state.Held);
  return state;
}

std::string HostParentOf(const std::string& hostPath) {
  const size_t slash = hostPath.find_last_of("\\/");
  if (slash == std::string::npos) return ".";
  return hostPath.substr(0, slash == 2 && hostPath[1] == ':' ? 3 : slash);
}
