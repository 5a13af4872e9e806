#include "bbsdata/protected_files.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_set>

#include "bbsdata/area_record.h"
#include "bbsdata/companion_record.h"
#include "bbsdata/message_base.h"
#include "bbsdata/msg_file_header.h"
#include "bbsdata/scan_mark.h"
#include "bbsdata/undo_journal.h"
#include "console/platform/dos_directory.h"
#include "console/platform/dos_names.h"
#include "console/text_helpers.h"

namespace {

constexpr std::array<std::string_view, 3> kProtectedNames = {kScanMarkFileName, "AREAS.BBS",
                                                             "TARNBEK.DOC"};
constexpr std::array<std::string_view, 5> kDataFiles = {"STRING.DAT", "SCHEME.DAT", kAreaFileName,
                                                        kAreaCopyFileName, "USERS.DAT"};
constexpr std::array<std::string_view, 5> kMainFiles = {
    "RENEGADE.DAT", "TWITS.DAT", kCompanionFileName, kUndoJournalName, kUndoJournalCopyName};

bool Contains(const std::vector<FileIdentity>& set, const FileIdentity& identity) {
  return identity.Known() && std::find(set.begin(), set.end(), identity) != set.end();
}

void AddDirectory(ProtectedFiles& files, std::string_view dosPath) {
  if (dosPath.empty()) return;  // not set: it names nothing of the BBS's
  if (auto dir = DosDirectory::Open(dosPath)) files.Directories.push_back(dir->Identity());
}

// The entries of one directory whose names are wanted (DOS upper case),
// found with one listing of it.
void AddNamed(ProtectedFiles& files, std::string_view dosDir,
              const std::vector<std::string>& names) {
  auto dir = DosDirectory::Open(dosDir);
  if (!dir) return;
  // A board of hundreds of areas has hundreds of names wanted among as many
  // entries: each is looked up once in DOS upper case, not compared with all.
  std::unordered_set<std::string> wanted;
  for (const std::string& name : names) {
    files.Names.emplace_back(dir->Identity(), name);
    wanted.insert(DosUpperCase(name));
  }
  for (const DirEntry& entry : dir->List("*.*", FileAttr::kHidden | FileAttr::kSystem)) {
    if (!wanted.contains(DosUpperCase(entry.Name))) continue;
    if (entry.Identity.Known()) {
      files.Files.push_back(entry.Identity);
    } else if (auto identity = dir->EntryIdentity(entry.Name)) {
      files.Files.push_back(*identity);
    }
  }
}

void AddFile(ProtectedFiles& files, std::string_view dosPath, FileIdentity* into = nullptr) {
  std::string name;
  auto dir = DosDirectory::OpenParent(dosPath, &name);
  if (!dir) return;
  files.Names.emplace_back(dir->Identity(), name);
  if (auto identity = dir->EntryIdentity(name))
    (into ? *into : files.Files.emplace_back()) = *identity;
}

void AddAreas(ProtectedFiles& files, const BbsContext& bbs, std::vector<std::string>& baseNames) {
  auto areas = AreaFile::Open(bbs.DataPath + std::string(kAreaFileName));
  if (!areas) return;
  for (const AreaRecord& area : areas->ReadAll()) {
    const std::string name = area.FileName().Bytes();
    for (std::string_view ext : kBaseExtensions) {
      const std::string base = name + std::string(ext);
      // A base name with a directory part leads elsewhere: looked up on its own.
      if (name.find_first_of("\\/:") == std::string::npos) {
        baseNames.push_back(base);
      } else {
        AddFile(files, bbs.MsgPath + base);
      }
    }
    if (!area.IsEchomail() || area.Path().empty()) continue;
    const std::string path = AddTrailingBackslash(area.Path().Bytes());
    files.MessageDirectories.push_back(path);
    // Nothing is made inside an echomail directory, and its scan mark is
    // named for a file not there yet. The mark's identity matters only for
    // a file of several names, and finding it in any case means reading
    // every name of the directory: it is looked for with the *.MSG files.
    if (auto dir = DosDirectory::Open(path)) {
      files.Directories.push_back(dir->Identity());
      files.Names.emplace_back(dir->Identity(), std::string(kScanMarkFileName));
    }
  }
  areas->Close();
}

// A *.MSG file or an echomail directory's scan mark, in any case.
bool IsMessageOrScanMark(std::string_view name) {
  return IsMessageName(name) || SameDosName(name, kScanMarkFileName);
}

// The identity of every *.MSG file and scan mark in the netmail and
// echomail directories; a directory that cannot be opened has none to
// protect.
std::vector<FileIdentity> MessageIdentities(const std::vector<std::string>& directories) {
  std::vector<FileIdentity> identities;
  for (const std::string& dosDir : directories) {
    auto dir = DosDirectory::Open(dosDir);
    if (!dir) continue;
    for (const std::string& name : dir->ListNames("*.*")) {
      if (!IsMessageOrScanMark(name)) continue;
      if (auto identity = dir->EntryIdentity(name)) identities.push_back(*identity);
    }
  }
  return identities;
}

}  // namespace

bool ProtectedByName(std::string_view name) {
  if (name.size() >= 4 && SameDosName(name.substr(name.size() - 4), ".MSG")) return true;
  return std::any_of(
      kProtectedNames.begin(), kProtectedNames.end(),
      [&](std::string_view protectedName) { return SameDosName(name, protectedName); });
}

ProtectedFiles ProtectedFiles::Gather(const BbsContext& bbs, std::string_view logName) {
  ProtectedFiles files;
  for (std::string_view name : kMainFiles) AddFile(files, name);
  std::vector<std::string> dataNames(kDataFiles.begin(), kDataFiles.end());
  AddNamed(files, bbs.DataPath, dataNames);
  std::vector<std::string> baseNames;
  baseNames.reserve(kBaseExtensions.size());
  for (std::string_view ext : kBaseExtensions) {
    baseNames.push_back(std::string("EMAIL") +
                        std::string(ext));  // NOLINT(performance-inefficient-vector-operation)
  }
  AddAreas(files, bbs, baseNames);
  AddNamed(files, bbs.MsgPath, baseNames);
  if (!logName.empty()) AddFile(files, logName, &files.Log);
  AddDirectory(files, bbs.DataPath);
  AddDirectory(files, bbs.MsgPath);
  if (!bbs.NetmailPath.empty()) {
    const std::string netmail = AddTrailingBackslash(bbs.NetmailPath);
    files.MessageDirectories.push_back(netmail);
    AddDirectory(files, netmail);
  }
  return files;
}

FileFault ProtectedFiles::Check(const FileFacts& facts, bool isLog) {
  // The log may be itself, but nothing else of the BBS's.
  if (facts.Identity.Known() && !isLog && facts.Identity == Log) return FileFault::BbsFile;
  if (Contains(Files, facts.Identity)) return FileFault::BbsFile;
  if (Contains(Directories, facts.Directory)) return FileFault::BbsDirectory;
  if (!facts.Identity.Known()) return FileFault::None;  // not there yet, or made in memory
  if (facts.Links > 1) {
    // A second name: it may be one of the *.MSG files or a scan mark, which
    // are too many to look at for every output that has one name only.
    if (!HasMessages) {
      Messages = MessageIdentities(MessageDirectories);
      HasMessages = true;
    }
    if (Contains(Messages, facts.Identity)) return FileFault::BbsFile;
  }
  return FileFault::None;
}

bool ProtectedFiles::Named(const FileIdentity& directory, std::string_view name) const {
  return std::any_of(Names.begin(), Names.end(), [&](const auto& entry) {
    return entry.first == directory && SameDosName(entry.second, name);
  });
}
