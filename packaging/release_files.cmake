# Writes one file of the release at build time; run with cmake -P:
#   -DMODE=man       -DIN=doc/x.1 -DOUT=x.1.gz -DVERSION=2.01
#       the man page with the package version in its footer, gzipped
#   -DMODE=gzip      -DIN=file -DOUT=file.gz
#   -DMODE=copyright -DIN=LICENSE -DOUT=copyright
#       the machine-readable Debian copyright file holding the licence text
# Compressed files are gzip -9n: the best compression, and no name or time
# stamp in them, so the same sources give the same bytes.
cmake_minimum_required(VERSION 3.20)

function(gzip_to text out)
  set(plain "${out}.plain")
  file(WRITE "${plain}" "${text}")
  execute_process(COMMAND gzip -9nc "${plain}" OUTPUT_FILE "${out}" RESULT_VARIABLE failed)
  file(REMOVE "${plain}")
  if(failed)
    message(FATAL_ERROR "gzip failed on ${IN}")
  endif()
endfunction()

file(READ "${IN}" text)
if(MODE STREQUAL "man")
  # .TH NAME 1 "date" "tarnbek X.YY" ...: the footer names the package version.
  string(REGEX REPLACE "(\\.TH [^\n]*\"tarnbek )[^\"]*\"" "\\1${VERSION}\"" text "${text}")
  gzip_to("${text}" "${OUT}")
elseif(MODE STREQUAL "gzip")
  gzip_to("${text}" "${OUT}")
elseif(MODE STREQUAL "copyright")
  # The licence's first line is its name and the next paragraph the notice;
  # the whole text follows in the License field, indented, with " ." for an
  # empty line, as the format wants.
  string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" notice "${text}")
  set(holder "${CMAKE_MATCH_1}")
  string(REGEX REPLACE "\n+$" "" body "${text}")
  string(REPLACE "\n\n" "\n.\n" body "${body}")
  string(REPLACE "\n" "\n " body "${body}")
  file(WRITE "${OUT}"
       "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
       "Upstream-Name: tarnbek\n"
       "Upstream-Contact: The TARNBEK developers <tarnbek@invalid.example>\n"
       "Comment: The MIT License (called Expat here), the same text as the file\n"
       " LICENSE in the source tree.\n"
       "\n"
       "Files: *\n"
       "Copyright: ${holder}\n"
       "License: Expat\n"
       " ${body}\n")
else()
  message(FATAL_ERROR "unknown MODE ${MODE}")
endif()
