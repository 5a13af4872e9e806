// DOS file handles over the backend's reads and writes, the same on every
// host: after the open every failure is a run-time error that names the
// file, the offset and the caller; in what-if mode the changes go to memory
// (what_if_files.h) and later reads see them.
#include "console/platform/host_files.h"
#include "console/platform/stop_request.h"
#include "console/platform/what_if_files.h"

namespace {

[[noreturn]] void Fail(const HostStatus& status, const std::string& name, const char* what,
                       uint64_t offset, std::source_location where) {
  throw RunTimeError(
      status.Error, name + ": " + what + " at offset " + std::to_string(offset) + ": " + status.Why,
      where);
}

void RequireOpen(const DosFile& file, std::source_location where) {
  if (!file.IsOpen()) {
    throw RunTimeError(DosError::kFileNotOpen, file.Name() + ": file not open", where);
  }
}

}  // namespace

void HostDescriptor::Reset() {
  if (fd_ != -1) HostClose(Release());
}

DosFile DosFile::Made(int fd, std::string name, std::string changeKey) {
  DosFile file(fd, std::move(name), false);
  file.changeKey_ = std::move(changeKey);
  return file;
}

Opened<DosFile> DosFile::OpenHost(const std::string& hostPath) {
  int fd = -1;
  HostFacts facts;
  HostStatus opened = HostOpenPath(hostPath, &fd, &facts);
  if (!opened.Ok()) return Opened<DosFile>::Failed(opened.Error, opened.Fault);
  HostDescriptor held(fd);
  if (facts.Kind != HostKind::Regular) {
    return Opened<DosFile>::Failed(DosError::kAccessDenied, FileFault::NotOrdinaryFile);
  }
  return DosFile(held.Release(), hostPath, false);
}

ChangedFile* DosFile::Changes(bool making) {
  if (changeKey_.empty()) return nullptr;
  if (making) return &ChangesOf(changeKey_, fd_.Get());
  auto& changed = TheWhatIfFiles().Changed;
  auto found = changed.find(changeKey_);
  return found == changed.end() ? nullptr : &found->second;
}

FileIdentity DosFile::Identity() const {
  HostFacts facts;
  if (fd_.Get() == -1 || !HostStat(fd_.Get(), &facts).Ok()) return {};
  return facts.Identity;
}

// The safe points where a requested stop (a signal) ends the run: before a
// file is opened or read, and after a write has completed, never inside one.
size_t DosFile::ReadAt(uint64_t offset, std::span<uint8_t> buffer, std::source_location where) {
  StopIfRequested();
  RequireOpen(*this, where);
  if (ChangedFile* changes = Changes(false)) {
    int error = 0;
    int64_t got = changes->Read(fd_.Get(), offset, buffer, &error);
    if (got < 0) Fail({error, FileFault::Other, "read failed"}, name_, "read", offset, where);
    return size_t(got);
  }
  size_t done = 0;
  if (HostStatus read = HostRead(fd_.Get(), offset, buffer, &done); !read.Ok()) {
    Fail(read, name_, "read", offset + done, where);
  }
  return done;
}

void DosFile::WriteAt(uint64_t offset, std::span<const uint8_t> bytes, std::source_location where) {
  RequireOpen(*this, where);
  if (ChangedFile* changes = Changes(true)) {
    if (int error = changes->Write(fd_.Get(), offset, bytes); error != 0) {
      Fail({error, FileFault::Other, "read failed"}, name_, "read", offset, where);
    }
    return;
  }
  if (HostStatus written = HostWrite(fd_.Get(), offset, bytes); !written.Ok()) {
    Fail(written, name_, "write", offset + written.Done, where);
  }
  StopIfRequested();
}

void DosFile::Append(std::span<const uint8_t> bytes, std::source_location where) {
  RequireOpen(*this, where);
  // Opened for appending: every write lands at the end, even when another
  // node appends to the same log between our writes.
  if (!changeKey_.empty() || !appends_) return WriteAt(Size(where), bytes, where);
  if (HostStatus written = HostAppend(fd_.Get(), bytes); !written.Ok()) {
    Fail(written, name_, "append", Size(where), where);
  }
  StopIfRequested();
}

uint64_t DosFile::Size(std::source_location where) {
  RequireOpen(*this, where);
  if (ChangedFile* changes = Changes(false)) return changes->Size();
  if (!changeKey_.empty() && fd_.Get() == -1) return 0;  // made in memory, never written
  uint64_t size = 0;
  if (HostStatus sized = HostSize(fd_.Get(), &size); !sized.Ok()) {
    Fail(sized, name_, "size", 0, where);
  }
  return size;
}

void DosFile::Truncate(uint64_t size, std::source_location where) {
  RequireOpen(*this, where);
  if (ChangedFile* changes = Changes(true)) return changes->Truncate(size);
  if (HostStatus cut = HostTruncate(fd_.Get(), size); !cut.Ok()) {
    Fail(cut, name_, "truncate", size, where);
  }
}

void DosFile::Close(std::source_location where) {
  RequireOpen(*this, where);
  changeKey_.clear();
  if (fd_.Get() == -1) return;  // a file that exists only in memory
  // After a failed close the handle is gone either way.
  if (HostStatus closed = HostCloseChecked(fd_.Release()); !closed.Ok()) {
    throw RunTimeError(closed.Error, name_ + ": close: " + closed.Why, where);
  }
}
