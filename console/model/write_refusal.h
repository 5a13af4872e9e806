// Why this run may not write a file of its own (TWITS.DAT, TARNBEK.DAT), in
// the words a sysop needs to put it right: whose the file is, who this run
// is, and what stands in the way. A root-owned TWITS.DAT left by a first run
// with sudo is the usual case.
#pragma once

#include <string>

struct WriteRefusal {
  std::string HostPath;        // the file on the host, as far as it was found
  bool Exists = false;         // the file is there (else its directory refused the new file)
  std::string Owner;           // whose the file is (its directory's, when it does not exist)
  std::string DirectoryOwner;  // whose its directory is: who the BBS's files likely belong to
  std::string User;            // the user this run is
  // What stands in the way, in lower case for the middle of a sentence
  // (file_trouble.h): "permission denied: it belongs to root (rw-r--r--)
  // and this run is bbs", "read-only", "not an ordinary file (a
  // directory)", "on a read-only file system", "another program ... holds
  // it open".
  std::string Why;
  // What the sysop can do about it, in lower case, with the host's own
  // commands: "run tarnbek as bbs, who owns the directory (sudo -u bbs
  // tarnbek), or give the file to bbs (chown bbs /srv/bbs/RG/TWITS.DAT)".
  std::string WhatToDo;
};
