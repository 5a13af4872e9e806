#!/usr/bin/env python3
"""Writes doc/TARNBEK.DOC, the manual that TARNDOC shows.

TARNDOC finds each topic only by the line it starts on, so every topic below
is padded out to its start line. The file is code page 437 with CR LF line
ends, at most 80 characters a line (colour codes included: TARNDOC keeps the
first 80 characters it reads). A bar always starts a colour code of two
digits, so the text holds no other bars. Run it from anywhere:

    python3 tools/make_manual.py
"""

import pathlib
import re
import sys

TOPICS = [
    ("Disclaimer", 24),
    ("Introduction", 51),
    ("Features", 70),
    ("Table Of Contents", 119),
    ("Line Editing Operations", 160),
    ("Main Menu Operations", 177),
    ("Twit Filter", 264),
    ("Message Area Editor", 378),
    ("Import AREAS.BBS File", 472),
    ("Message Areas Listing", 498),
    ("Auto-Post Text File", 544),
    ("Message Deletor", 731),
    ("Echomail Statistics", 777),
    ("Log File", 799),
    ("Notes On v2.00", 817),
    ("Contacting Quenbrook(tm)", 829),
    ("Closing", 855),
]
MAX_LINES = 901
WIDTH = 80

DOUBLE_RULE = "═" * 77
BULLETIN_RULE = " " + "═" * 78


def dotted(name, messages, marked):
    """A per-area line of the deletion job as the log shows it."""
    return f"  @ 04:30:05 {name.ljust(45, '.')} {messages.ljust(5)} {marked}"


COVER = rf"""
|09{DOUBLE_RULE}
|14               TARNBEK v2.01 - Message Area Maintenance For Renegade BBS
|09{DOUBLE_RULE}

|15                              The Sysop's Manual

This is the manual of TARNBEK, the maintenance tool for the message areas of
a Renegade bulletin-board system, and of TARNDOC, the small program that
shows this manual on the screen.

Reading it with TARNDOC: start TARNDOC in the directory that holds
TARNBEK.DOC (the BBS main directory). The keys are:

  |15Up|07, |15Down|07        scroll the text by one line
  |15PgUp|07, |15PgDn|07      scroll the text by a page of 23 lines
  |15F|07               the "Search" window with the topics: pick one with
                  the arrows and press |15Enter|07; |15Escape|07 closes it
  |15Escape|07          leave TARNDOC

The file is plain DOS text (code page 437, CR LF line ends), so it can be
printed or read in any editor too; the colour codes then show as text.
"""

SECTIONS = {}

SECTIONS["Disclaimer"] = r"""
TARNBEK and TARNDOC come with |15NO WARRANTY|07 of any kind, express or implied:
not of merchantability, not of fitness for a particular purpose, and not that
they are free of faults. You use them entirely at your own risk. Nobody who
wrote or passed on these programs is liable for any loss or damage that comes
from using them: lost messages, lost message areas, lost mail, or the time it
takes to put things right.

TARNBEK changes the BBS's own files. It marks messages deleted in the message
bases, lowers users' waiting-mail counts in USERS.DAT, deletes *.MSG files,
rewrites MBASES.DAT and, when you ask it to, deletes the files and
directories of message areas. It is careful with them (see "Features"), but
no program can protect you from a wrong setting, a failing disk or a power
cut.

|15Make backups.|07 Before the first run, and regularly afterwards, copy the
data directory (MBASES.DAT, USERS.DAT), the message-base directory, the
echomail and netmail directories and the BBS main directory (RENEGADE.DAT,
TWITS.DAT, TARNBEK.DAT). Try new settings, above all "Days To Delete Msgs", the
twit list and deleting tagged areas, on a copy of the BBS first, and keep
the activity log switched on: it records what every job did.
"""

SECTIONS["Introduction"] = r"""
TARNBEK looks after the message areas of a Renegade BBS. It deletes old
messages area by area, cleans up old private mail, removes the messages of
unwanted users ("twits"), posts text files as messages, writes an echomail
bulletin, imports an AREAS.BBS echomail list, lists your areas, and edits
one or many message areas at once.

Always start it from the BBS main directory, the one that holds RENEGADE.DAT:
it finds every other file through the directories stored there.

  |15tarnbek|07             the main menu (see "Main Menu Operations")
  |15tarnbek /?|07          the command-line switches in brief
  |15tarnbek /P /N /D|07    jobs run unattended, as in a nightly event

Started with switches it asks nothing, so it can run from an event batch
file or from cron. It ends with exit level 0 when all went well, 2 when a job
refused what it was asked (see "Main Menu Operations"), and 1 when a file it
needs is missing or a disk operation failed.
"""

SECTIONS["Features"] = r"""
|11The jobs|07
 * Message Deletor (/D): marks messages older than each area's own "Days To
   Delete Msgs" deleted, with a line per area and a totals box.
 * Private mail clean-up (/E:##): the same for the EMAIL base, lowering each
   recipient's waiting-mail count once per message.
 * Twit Filter (/P, with /N for netmail): deletes the *.MSG files written by
   or to up to ten users on the twit list; scan marks (TARNBEK.SCN) let it
   examine each echomail message only once. /R removes the scan marks.
 * Auto-post (/A=, or the menu): a text file as e-mail, netmail or a public
   message, with tear and origin lines where they belong.
 * Echomail statistics (/B=): a five-line bulletin with the time of the last
   echomail transfer and the number of messages on the system.
 * AREAS.BBS import into placeholder areas; a listing of all areas.
 * Multiple Message Base Editor: one area, or chosen settings of all tagged
   areas at once; tagging; deleting areas.
 * An activity log with five categories you switch on and off.

|11Safe with your files|07
 * It never removes or moves a message header or a message text, and never
   shortens, copies or packs a message base: deleting a message only sets the
   deleted flag of its header and writes that header back in place.
 * It reads and writes whole records, one at a time, and every byte it does
   not understand goes back to the file exactly as it was read.
 * It shares the files with a running BBS: files are opened with sharing
   allowed, and every change is written at once, not saved up.
 * Deleting tagged areas with their files never sweeps a drive root, the BBS
   main directory, or the data, message-base or netmail directory, nor one
   reached through a symbolic link; files and directories that an area you
   keep still uses stay too. The log says what was kept.
 * While MBASES.DAT is rebuilt, a complete copy of the old one is kept in
   MBASES.DA1 until the new one is written.
 * It never writes RENEGADE.DAT, STRING.DAT or SCHEME.DAT, and a listing or a
   bulletin never replaces a file of the BBS or of TARNBEK.

|11The files it reads and writes|07
  RENEGADE.DAT STRING.DAT SCHEME.DAT  read at start-up, never written
  MBASES.DAT, the areas' .HDR files   read; records rewritten in place
  the areas' .DAT message texts       read; auto-post appends to them
  USERS.DAT                           read; waiting-mail counts lowered
  *.MSG (echomail and netmail)        read; the twits' files deleted
  TWITS.DAT TARNBEK.DAT TARNBEK.SCN   its own settings and working files
  MBASES.DA1                          only while tagged areas are deleted
  the log, the bulletin, the listing  text files it writes
An area's .HDR, .DAT and .SCN files, and its directory, are deleted only when
you delete the area in the editor and ask for its files to go as well.
"""

SECTIONS["Table Of Contents"] = r"""
  |11Topic                        Line   What it covers|07
  Disclaimer                     24   no warranty; backups
  Introduction                   51   what TARNBEK is, how to start it
  Features                       70   the jobs, safety, the files it uses
  Table Of Contents             119   this page
  Line Editing Operations       160   the keys of every input field
  Main Menu Operations          177   the menu, logging levels, the
                                      switches, batch files, crontab,
                                      exit levels
  Twit Filter                   264   the twit list, /P /N /R, scan marks
  Message Area Editor           378   editing, tagging, deleting areas
  Import AREAS.BBS File         472   filling placeholder areas
  Message Areas Listing         498   a text file of all your areas
  Auto-Post Text File           544   /A= and its switches, the dialog
  Message Deletor               731   /D and /E:##, message ages, totals
  Echomail Statistics           777   the /B= bulletin
  Log File                      799   settings, line format, categories
  Notes On v2.00                817   this edition, on Linux
  Contacting Quenbrook(tm)      829   how to report a problem
  Closing                       855   drive letters, headless runs, the
                                      first night on your own board

Press |15F|07 in TARNDOC to jump to any of these topics.

|11Keys on any terminal|07
The arrows, Home, End, PgUp, PgDn, Ins, Del and F1 to F10 work as on the PC
from xterm, PuTTY, rxvt, the Linux console, tmux and screen, whatever TERM
says; Shift, Ctrl or Alt with them is ignored (Ctrl-Home is Home). Keys the
programs have no use for (F11, F12 ...) do nothing. |15Alt|07 with a letter or
a digit counts as |15Escape|07 and then that key, as a script of keys spells
it, so it may leave a screen: type the key without Alt. While the terminal is
smaller than 80x25 a notice asks for more room and keys typed meanwhile are
dropped; at full size again the screen comes back and waits for a new key.
"""

SECTIONS["Line Editing Operations"] = r"""
Every text you type (file names, names, subjects, twit names, area settings)
is entered in the same kind of field. The current value shows highlighted:
the first character you type replaces it, an editing key keeps it.
  |15Enter|07           accept the text
  |15Escape|07          cancel: the field keeps the value it had
  |15Left|07, |15Right|07     move the cursor (a beep at either end)
  |15Home|07, |15End|07       to the start, to the end of the text
  |15Backspace|07       delete the character before the cursor
  |15Del|07             delete the character under the cursor
  |15Ins|07             insert (normal cursor) or overwrite (block cursor)
  |15Ctrl-Y|07          empty the whole field
Insert mode is on when a field opens. A character that does not fit is
ignored. File names, area names and passwords are turned into capitals as
you type; names and subjects keep the case you type.
"""

SECTIONS["Main Menu Operations"] = r"""
Started without switches, TARNBEK shows its menu. Move the bar with the
arrow keys and press |15Enter|07, or press an entry's key. Each entry comes back
to the menu with the bar on the entry just used. |15Q|07 or |15Escape|07 quits.
  |151|07  Edit Twit Listing             the twit list, see "Twit Filter"
  |152|07  Multiple Message Base Editor  see "Message Area Editor"
  |153|07  Import AREAS.BBS File         see "Import AREAS.BBS File"
  |154|07  Make Message Areas Listing    see "Message Areas Listing"
  |155|07  Automatically Post Text File  see "Auto-Post Text File"
  |15L|07  Logging Levels                the activity log settings, below
  |15C|07  Command-Line Parameters       the switches in brief; a key returns
  |15Q|07  Quit; Exit Program
The "Multitasking" panel on the left always shows "None" on Linux, where
waiting for a key takes no processor time anyway.

|11Logging Levels|07
Keys |151|07 to |155|07 switch the five log categories on and off: ~ twit
filter, ! areas editor, @ message deleting, # AREAS.BBS import and
% auto-posting. Key |156|07 edits the log file name (up to 12 characters; an
empty name switches all logging off, which is how a new TWITS.DAT starts).
Every key is saved to TWITS.DAT at once. |15Enter|07 or |15Escape|07 returns.
See "Log File".

|11Command-line switches|07
Letters may be typed in either case. The jobs always run in this order,
whatever the order on the command line: /P, /R, /E:, /D, /A=, /B=.
  /P           twit filter: delete twits' *.MSG files in echomail areas
  /N           with /P: search the netmail directory first
  /R           remove the TARNBEK.SCN scan marks
  /E:##        mark private mail older than ## days deleted
  /D           mark messages older than each area's days limit deleted
  /W           what-if: report what the other switches would do, change
               no file at all (no message, user record, scan mark or log)
  /B=file      write the echomail statistics bulletin to that file
  /A=file      post a text file; after it come a type (/TE, /TN or
               /TP=area), -T=to, -F=from, -S=subject and, for netmail,
               /Y=your and /T=their network address
  /? /H -? -H  show the switches and do nothing else (also --help)
  --version    print the version (tarnbek 2.01), read no file at all
In -T=, -F= and -S= an underscore stands for a blank: -F=Sysop_Name.
A switch that is not known, or an auto-post switch before /A=, shows "The
Parameter ... is *NOT* a valid Parameter." and no job runs at all. "/E:"
without a number shows "Invalid Days To Remove Parameter..." and the jobs
after it (/D, /A=, /B=) do not run; /E:0 does nothing. /N alone does
nothing. An auto-post request that lacks a part shows "Not Enough
Parameters Specified For Function To Operate." (/B= then does not run).
A what-if run (/W with the batch switches) shows the same screens and
figures as the real run, then "Would Post ..." and the bulletin's text, and
leaves every file of the BBS as it was. Try it first on your board.

|11Exit levels|07
  0  every job asked for ran (also after the help screen, or a file that a
     job can do without: it is shown for two seconds and skipped)
  2  the run went on, but a job refused its request: a switch that is not
     known, /E: without a number, an auto-post request that lacks a part,
     or an auto-post that was refused (no such user or area, no text file,
     a bad address, a text too long), or a bulletin file that names a file
     of the BBS or this program. Each refusal is logged (category %
     for the auto-post, - for the others) and printed on standard error.
     The jobs that run after a refusal still run (/B= after /A=).
  1  a file the program cannot do without was missing (RENEGADE.DAT,
     STRING.DAT, SCHEME.DAT, MBASES.DAT; TARNBEK.DAT for /D, EMAIL.HDR for
     /E:, USERS.DAT for auto-post), a disk read or write failed, or keys
     were needed and none were left (a headless run), or a signal
     (SIGTERM, SIGHUP, SIGINT) stopped the run at a safe point
The last words on the screen and in the log are "Exiting With Errorlevel 0"
(or 2, or 1); a failed disk operation shows "Exiting With Run-Time Error 101
at SSSS:OOOO" with its error number (100 read error, 101 write error ...).
Once the screen is gone, one line on standard error gives the reason for a
level other than 0: the refused switch, the missing file with the host path
tried and the drive mapping (C: = /srv/bbs), the run-time error and its file.

|11A nightly event batch file (DOS)|07
  CD \RG
  TARNBEK /P /N /E:60 /D /B=ECHOSTAT.TXT
  IF ERRORLEVEL 2 GOTO REFUSED
  IF ERRORLEVEL 1 GOTO TROUBLE
|11The same from cron on Linux|07 (crontab -e, one line)
  30 4 * * * cd /srv/bbs/RG && tarnbek /P /N /D /B=ECHOSTAT.TXT >> tarnbek.out
Run without a terminal, TARNBEK draws nothing: the text of its windows goes
to standard output as plain lines, so keep it in a file as above. The exit
level is the shell's $? after the run; see "Closing" for a whole script.
"""

SECTIONS["Twit Filter"] = r"""
A "twit" is a user whose messages you do not want on your system. The twit
filter deletes the FidoNet stored-message files (*.MSG) written by or
addressed to any of up to ten names on the twit list. It works on the *.MSG
directories of your echomail areas and, with /N, on the netmail directory.

|11The twit list|07 (main menu |151|07, "Edit Twit Listing")
The window "Twit Listing" shows the ten slots 0 to 9 and "Quit; Return to
Main Menu". Press a digit to edit that slot at once, or move the bar with the
arrows and press |15Enter|07. Names are stored in capitals whatever you type; an
empty slot is free. Each edit is saved to TWITS.DAT at once. To return to
the menu press |15Q|07 or |15Escape|07, or |15Enter|07 on the Quit line.

A name is compared whole and exactly (apart from case), so enter the full
name as it stands in the messages' From and To fields. Use at most 35
characters: the names in a *.MSG file are never longer, so a name of 36
never matches.

|11Running it|07
  tarnbek /P          the echomail areas
  tarnbek /P /N       the netmail directory first, then the echomail areas
/N without /P does nothing.

Netmail: every *.MSG file in the netmail directory named in RENEGADE.DAT is
examined on every run.

Echomail: the areas are taken in MBASES.DAT order. An area is scanned when it
is an echomail area and its "Scan For Twits" setting is Yes (Message Area
Editor, field O; a new area starts with Yes). Local and groupmail areas, and
areas set to No, are listed in light blue and not touched.

|11What is removed|07
A message goes when its From name or its To name, in capitals, is exactly a
twit name: with JOE TWIT on the list, messages from "Joe Twit" and to "joe
twit" go, but not those from "JOE TWIT " (a trailing blank) or from "JOE". A
message whose From or To name is empty always stays. A message is removed
once, and counted for the first slot that matches. Removing means deleting
the *.MSG file, nothing else.

A *.MSG file that cannot be read (shorter than its 190-byte header) or cannot
be deleted (read-only) stops the run with a run-time error and exit level 1;
what was done before stays done.

|11Scan marks: TARNBEK.SCN|07
In each echomail directory the filter keeps a file TARNBEK.SCN holding one
number, the number of the last message it examined there. The next run
examines only messages numbered above it, so each echomail message is looked
at once. The mark is rewritten after every message, so a run that is stopped
half way loses nothing. Files whose names are not numbers are never examined
in echomail directories. A missing or damaged TARNBEK.SCN counts as 1, so a
first run examines every message from 2.MSG on (1.MSG is often the tosser's
high-water mark). A read-only TARNBEK.SCN is still read; its first rewrite
stops the run with run-time error 5, the file named on standard error. A
TARNBEK.SCN that is a symbolic link is neither read nor written: error 5
before that area's first message. A message that another node's run removed
first is passed over.

|11Removing the scan marks: /R|07
  tarnbek /R          delete TARNBEK.SCN in every area's directory
  tarnbek /P /R       filter first, then delete the fresh marks
After /R the next /P examines every echomail message again: use it after you
add a name to the twit list, to catch that user's older messages. /R walks
the areas of TARNBEK.DAT, which the Message Area Editor writes: areas added
since the editor was last entered are not visited, and without TARNBEK.DAT
you get "Invalid Or Missing TARNBEK.DAT..." and nothing is removed.

|11On the screen|07
Two progress bars (this area, all areas), the file being examined, the areas
done, the messages removed and the time taken, then the window "Twit Totals"
with each twit's count for this run ("UNUSED" for a free slot). The counts
are then set back to 0 in TWITS.DAT. Each count is saved as its message is
removed, and only the count: twit names or log settings changed on another
node while the filter runs are kept.

|11In the log|07 (category ~, when "Log Twit Filter" is on)
  ~ 04:30:02 Processing Area Fido Chit Chat
  ~ 04:30:02    Removed 1234.MSG By/To JOE TWIT(1)
  ~ 04:31:00 Removed TARNBEK.SCN Files
A removal from the netmail directory is logged under the area name "Private
Netmail".

|11Nightly|07
  DOS batch file:  TARNBEK /P /N /D
  crontab line:    30 4 * * * cd /srv/bbs/RG && tarnbek /P /N >> tarnbek.out
  monthly reset:   0 3 1 * * cd /srv/bbs/RG && tarnbek /R >> tarnbek.out
The monthly /R makes the next night's /P look at every message again.
"""

SECTIONS["Message Area Editor"] = r"""
Main menu |152|07, "Multiple Message Base Editor", changes the settings of your
message areas, one at a time or many tagged areas at once, and deletes areas.
Every change is written at once to MBASES.DAT and TARNBEK.DAT.

|11On entry.|07 TARNBEK.DAT is rebuilt from MBASES.DAT (the bar "Comparing
MBASES.DAT And TARNBEK.DAT"). The two settings of TARNBEK's own, "Scan For
Twits" and "Days To Delete Msgs", are kept in TWITS.DAT by area file name, so
they follow an area even when MBASES.DAT was changed by another program; an
unknown file name starts with Yes and 0 days. With more than 1024 areas the
editor refuses to start and changes nothing.

|11The list.|07 One line per area: tag, number, name, ACS, Scan For Twits, Days
To Delete Msgs. Tagged areas are yellow, the bar is cyan.
  |15Up|07 |15Left|07 / |15Down|07 |15Right|07   the previous / next area
  |15PgUp|07 / |15PgDn|07         17 areas back / on
  |15Space|07               tag or untag the area under the bar
  |15+|07 / |15-|07 / |15*|07           tag all / untag all / swap every tag
  |15T|07                   a range: asks the first and the last area number,
                      and each area of the range changes its tag
  |15V|07 / |15M|07 / |15D|07           view one / modify tagged / delete tagged
  |15?|07                   the list of these commands
  |15Escape|07              save and return to the menu (|15Q|07 does not leave)

|11V: View/Modify One Area.|07 A letter changes that setting: A Description,
B FileName, C Path, D ACS, E Post ACS, F MCI ACS, G SysOp ACS, H Max
Messages, I Anonymous, J Password, K Msg Base Stats, L Address, M Colors,
N Origin Line, O Scan For Twits, P Days To Delete Msgs. |15Left|07 and
|15Right|07 step to the previous or next area; |15Q|07 or |15Escape|07 returns.
Text fields use the line editor (|15Escape|07 keeps the old value). A new
FileName asks, when files of the old name exist in the message-base
directory, "Rename, Erase or Leave? [R/e/l]" for its .HDR, .DAT and .SCN
files. A FileName that another area (or EMAIL, the private mail) already
has is refused before anything changes; the notice names that area.
A new Path gets its final backslash, and you are offered to create
the directory. The choosers:
  I  1 No, 2 Yes, 3 Forced, 4 DearAbby, 5 AnyName
  K  the keys K S O T I R U A P F switch the flags: strip kludge, SEEN-BY
     and origin lines; add tear/origin lines; Internet base; real names
     forced; visible without access; filter ANSI; private messages allowed;
     forced reading
  L  0 to 9: one of the ten network addresses of RENEGADE.DAT
  M  four digit keys: the text, quote, tear and origin colours
  O  Y or N
Arrows move a choice; |15Enter|07 or |15Escape|07 closes it, keeping the choice.

|11M: Modify Tagged Areas.|07 Fill in new values for A ACS, B Post ACS, C MCI
ACS, D SysOp ACS, E Maximum Messages, F Anonymous, G Password, H Base Flags,
I Network Address, J Colors, K Origin Line, L Scan For Twits and M Days To
Delete Msgs. Each edit of a field marks it (a red square); a second edit
unmarks it. |15P|07 writes the marked fields into every tagged area, logs
"Updated" and the area's name for each, and untags them; |15Q|07 or |15Escape|07
changes nothing. H replaces an area's whole flag set, bits that no screen
shows included.

|11D: Delete tagged areas.|07 First: "Delete All Files And Directories? [Y/n]".
|15Y|07 or |15Enter|07: for each tagged area, its .HDR, .DAT and .SCN files,
every ordinary file in its path, and then the directory are deleted. Any
other key: only the areas go, their files stay. Then MBASES.DAT and
TARNBEK.DAT are rebuilt without the tagged areas; the old MBASES.DAT is kept
in MBASES.DA1 until the new one is complete. A path that is a drive root,
the BBS main directory, or the data, message-base or netmail directory is
never swept, nor is a directory reached through a symbolic link anywhere on
its path or lying outside its drive; the log says the sweep was skipped.
Base files and directories that an area you keep still uses (a second area
made for one AREAS.BBS tag, an area on EMAIL) stay, with a notice and a log
line. If another program changed MBASES.DAT since you entered the editor, so
that a tagged area no longer holds what the list shows, nothing is deleted:
leave the editor and enter it again.
If a delete is ever cut short (a power cut), MBASES.DA1 is left beside
MBASES.DAT and holds all your areas as they were: the editor then refuses to
start, and /P, /D, /A= and /B= refuse to run (exit level 1, the reason in the
log and on standard error), until you copy MBASES.DA1 over MBASES.DAT, or
remove it.

|11Leaving.|07 |15Escape|07 on the list shows "Saving Stored Data ...": each
tag is cleared and the per-area settings are written to TWITS.DAT in area order.
The log (category !) shows "Comparing MBASES.DAT and TARNBEK.DAT", the
"Updated", "Removed" and "Re-Built" lines, and "Saved Stored Data".
"""

SECTIONS["Import AREAS.BBS File"] = r"""
Main menu |153|07 copies the areas of an AREAS.BBS file (the echomail area list
of FidoNet-style mail tossers) into MBASES.DAT. It adds no records: it fills
the placeholder areas whose file name is NEWBOARD (in capitals), one area
line each, in MBASES.DAT order. So first make as many placeholder areas as
you mean to import. Type the file name at "File Name? :"; an empty name does
nothing. From each area line (path, blanks, tag, and anything after it):
  path  the area's Path, with a final backslash added (at most 40)
  tag   the area's name (at most 40) and, cut to 8, its file name
Every other setting of the placeholder stays. Skipped: the first line that is
neither a comment nor empty (it holds the default origin), comment lines
(starting with ";"), empty lines and lines without a tag. Lines left over
when the placeholders run out are ignored; placeholders left over stay as
they are. Tags are not checked: one that is already an area comes in again.
Nothing is shown while it runs; each area is logged (category #) as
  # 21:14:03 Imported FIDO_CHAT
An example AREAS.BBS:
  My BBS Default Origin ! Sysop Name
  ; comments are skipped
  C:\BBS\ECHO\CHAT\  FIDO_CHAT  2:280/1
  C:\BBS\ECHO\DEV    DEVELOP
Afterwards enter the Message Area Editor to set the new areas up: type,
address and "Days To Delete Msgs".
"""

SECTIONS["Message Areas Listing"] = rf"""
Main menu |154|07 writes a text file that lists every message area in
MBASES.DAT order, for you to publish as a bulletin or a file. It asks:
  File Name? :                     the file to write (an existing file is
                                   replaced; an empty name does nothing)
  Include Base Type? [Y/n]:        |15Y|07 or |15Enter|07: yes, |15N|07: no
  Include Network Addresses? [Y/n]:  the same
A file of the BBS or of TARNBEK (RENEGADE.DAT, STRING.DAT, SCHEME.DAT,
MBASES.DAT, MBASES.DA1, USERS.DAT, TWITS.DAT, TARNBEK.DAT, the log, AREAS.BBS,
TARNBEK.DOC, any area's or EMAIL's .HDR, .DAT or .SCN, any *.MSG or
TARNBEK.SCN), and anything but an ordinary file, is never replaced, whatever
the case or path you type: a notice names it, the log says so, and nothing
is written.
The file starts with "Message Area Listing" and "Last Updated On Dec 22,
2026" (today's date), centred between lines of "─", then an entry per area,
its name without colour codes, and ends with a line of "─" and "Total
Message Base(s): 25", the number of areas.

Both answers yes, one line per area, the type from column 46:
  {'General Chat'.ljust(45)}(Local)
  {'Fido Chit Chat'.ljust(45)}(Echomail) (2:280/5.0)
  {'Games Network'.ljust(45)}(Groupmail)
Base type only: the name, and the type on the next line; an empty line
follows Local and Groupmail areas. Addresses only: the name, and for an
echomail area its address on the next line. Neither: the names alone. The
address is the area's network address of RENEGADE.DAT.

Without MBASES.DAT the program ends with exit level 1 (the listing file has
been created empty by then).
"""

SECTIONS["Auto-Post Text File"] = r"""
Auto-post turns a text file into a message of the BBS, from the command line
(for example in an event) or from main menu |155|07. There are three types:
  E  Email    private mail to a user of this BBS
  N  Netmail  private mail to anyone at a network address
  P  Public   a message in the public area you name (by its file name)
The sender is always a user of this BBS.

|11From the command line|07
  /A=file       the text file (a name without a directory is in the main
                directory); this switch comes first, the others after it
  /TE           type Email
  /TN           type Netmail
  /TP=area      type Public, into the area with this file name (8 letters)
  -T=to         the recipient        -F=from   the sender
  -S=subject    the subject (at most 40 characters are kept)
  /Y=address    netmail: your address, one of the ten of RENEGADE.DAT
  /T=address    netmail: their address
In -T=, -F= and -S= an underscore stands for a blank; these keep the case
you type. Addresses are zone:net/node.point; without a point ".0" is added.
Without /Y= and /T= both addresses are 0:0/0.0.

Examples:
  tarnbek /A=NEWS.TXT /TP=GENERAL -T=All -F=Sysop_Name -S=Weekly_News
  tarnbek /A=WELCOME.TXT /TE -T=John_Smith -F=Sysop_Name -S=Welcome
  tarnbek /A=STATS.TXT /TN -T=Hub_Coordinator -F=Sysop_Name -S=Stats
          /Y=2:280/5 /T=2:280/1          (all on one line)

The screen shows "Processing File..." and "Done.". A request without a type,
without -T=, -F= or -S=, or a netmail without addresses shows "Not Enough
Parameters Specified For Function To Operate." and posts nothing; the jobs
before it have run, /B= does not.

|11From the menu|07 (|155|07, "Automatically Post Text File")
The window asks in turn:
  File Name? :                               the text file
  Type Of Message? [Email,Netmail,Public] :  press E, N or P
  Message Area File Name (8 Chars) :         Public only
  To:   From:   Subject:                     as typed, case kept
  Your Network Address  :                    Netmail only
  Their Network Address :                    Netmail only
A field left empty posts nothing, without a message.

|11What is checked, in this order|07 (each refusal posts nothing at all)
  1. USERS.DAT must exist, or the program ends with exit level 1.
  2. The sender must be a user: its name or real name, in any case.
     Otherwise "From User Not Found".
  3. Email: the recipient must be a user too ("To User Not Found").
  4. The text file must open ("Invalid Or Missing NEWS.TXT...").
  5. Public: MBASES.DAT must open, and an area must have exactly that file
     name ("Area Not Found.").
  6. Netmail: both addresses must read as numbers ("Zone Messed", "Net
     Messed", "Node Messed" or "Point Messed"), and your address must be
     exactly one of the ten addresses of RENEGADE.DAT ("Invalid Address").
  7. The area's .HDR and .DAT files must open (a notice with the area name).
  8. The text must fit in one message: a text of more than 65535 bytes is
     refused with a notice naming the file.

|11The message|07
The text file's lines are copied as they are (a line longer than 255
characters keeps its first 255), then an empty line. For netmail, and for
public messages in an echomail or groupmail area, two lines follow:
  --- Renegade v1-2 Exp
   * Origin: My BBS Origin Line (2:280/5.0)
A public message's origin line is the area's own origin line and network
address; a netmail's is the default origin of RENEGADE.DAT and your
address. A local area gets neither line. The recipient's name is
capitalised: "jean-luc o'neil" becomes "Jean-Luc O'neil" (a capital at the
start and after every blank or "-"; no letter is made small). The sender is
written with the names stored in USERS.DAT. Email and netmail go to the
private mail base EMAIL and are marked private; netmail also carries both
addresses. The text is written first and the header last, so a failure half
way never leaves a header pointing at missing text.

|11In the log|07 (category %, when "Log Auto-Posting" is on)
  % 06:00:01 Auto-Posted NEWS.TXT in General Chat
  % 06:00:02 Auto-Posted WELCOME.TXT in Private Mail
A refused posting is logged too, and the run ends with exit level 2:
  % 06:00:03 Auto-Post NEWS.TXT Refused - From User Not Found: Sysop Name

|11A weekly news posting|07
In a DOS event batch file:
  CD \RG
  TARNBEK /A=NEWS.TXT /TP=GENERAL -T=All -F=Sysop_Name -S=Weekly_News
-F= names a user of USERS.DAT (Sysop_Name stands for your own user name).
On Linux, in a script /srv/bbs/news.sh:
  #!/bin/sh
  cd /srv/bbs/RG && tarnbek /A=NEWS.TXT /TP=GENERAL -T=All \
      -F=Sysop_Name -S=Weekly_News >> tarnbek.out
and the crontab line, every Monday at six:
  0 6 * * 1 /srv/bbs/news.sh

|11Hints|07
 * Names with a blank need the underscore: -T=All_Users gives "All Users".
 * The area name of /TP= is the area's file name, not its description; it is
   upper-cased, so /TP=general finds GENERAL.
 * An empty text file still posts a message: one empty line, plus the tear
   and origin lines in a network area.
 * A public posting also sets a flag (one the editor does not show) in the
   area's MBASES.DAT record; the rest of the record stays as it was.
"""

SECTIONS["Message Deletor"] = rf"""
/D marks old messages deleted, area by area in MBASES.DAT order. Each area
has its own limit, "Days To Delete Msgs" (Message Area Editor, field P, or M
on tagged areas); an area with 0 or less is "Not Being Processed".

A message's age is the number of days since it was written: one written
today has age 0. With a limit of 30 a message 30 days old is kept and one 31
days old is marked. A Permanent message is never marked. Marking sets the
deleted flag in the message's header and writes that header back in place;
the text stays, and the BBS's own packing reclaims the space. A header that
is already marked is marked and counted again.

On screen each area shows "Processing:" and its name, its messages and the
number marked, or "Not Being Processed", "No Messages" or "Invalid" (no .HDR
file: the area is skipped). Then the "Totals" window: areas, messages,
messages deleted, original size, deleted size, new size (bytes of text) and
the time taken. The log (category @) gets a line per area, and the totals in
a box:
{dotted("General Chat", "312", "17")}

/D reads the limits from TARNBEK.DAT, which the Message Area Editor writes.
When MBASES.DAT has more areas than TARNBEK.DAT (areas were added since),
the job stops after the last area it knows, with "You Need To Update
TARNBEK.DAT..." and no totals: enter the editor once and leave it with
|15Escape|07. Without MBASES.DAT or TARNBEK.DAT nothing changes; exit level 1.

|11Private mail: /E:##|07
/E:30 marks private mail (the EMAIL base, e-mail and netmail alike) older
than 30 days in the same way, and lowers each recipient's waiting-mail count
in USERS.DAT once per message. It runs before /D. /E:0 does nothing; "/E:"
with anything but a number shows "Invalid Days To Remove Parameter..." and
the jobs after it do not run. The log line says 120 messages, 7 marked:
  @ 04:30:01 Processing Private Mail - 120 7
A missing EMAIL.HDR ends the run with exit level 1; without USERS.DAT the
messages are marked, the counts are left alone and a notice is shown.

Nightly:  tarnbek /E:60 /D
"""

SECTIONS["Echomail Statistics"] = rf"""
/B=file writes a short bulletin for your callers: the time of the last
echomail transfer (the moment the bulletin is written) and the number of
messages on the system (every header of every area, those marked deleted
but not yet packed included). Put it last in the event that runs your mail
tosser; it runs after every other job and replaces the file each time:

{BULLETIN_RULE}
         Last Echomail Transfer Occured at 07:05:09 on Mon Mar 06, 1995.

         There are currently 3120 messages on the system for you to view
{BULLETIN_RULE}

  tarnbek /B=C:\BBS\ECHOSTAT.TXT       (a bare name is in the main directory)
An area whose .HDR file is missing is not counted. Without MBASES.DAT a
notice is shown and the bulletin stays empty. Point a bulletin of your BBS
at the file. A name that leads to a file of the BBS (as for the listing) or
to anything but an ordinary file is refused: nothing is written, the log and
standard error say why, and the run ends with exit level 2.
"""

SECTIONS["Log File"] = r"""
The activity log is a plain text file, one line per event; it is opened,
appended to and closed for every line. Set its name and categories with
"Logging Levels" on the main menu. An empty name (the default) means no log
at all; a name without a directory is a file in the BBS main directory.
Each line: category, blank, time HH:MM:SS, blank, text. The categories:
  -  always: start, missing files, exit     ~  twit filter, scan marks
  !  Message Area Editor                    @  message deleting, private mail
  #  AREAS.BBS import                       %  auto-posting
Every run starts with two lines and ends with two, for example:
  ---------- Tarnbek (v2.01) Tue 22 Dec 2026.
  - 04:30:00 Running With SHARE.EXE Loaded Under DOS v5.00
  - 04:31:12 Exiting With Errorlevel 0
and a line holding one blank. A missing file shows as
  - 04:30:00 File MBASES.DAT Invalid OR Missing...
"""

SECTIONS["Notes On v2.00"] = r"""
This edition runs on Linux and other POSIX systems, in a terminal of at
least 80x25 (UTF-8 shows the line drawing best) or with no terminal at all.
It reads and writes the same DOS files as ever, so they can stay shared
with a BBS running under DOS. Paths are the DOS paths stored in the BBS's
files; "Closing" tells how drive letters find their directories. No
multitasker is detected ("None"), SHARE always counts as loaded (files are
always shared) and the DOS version reads 5.00. TARNDOC cannot show the bar
character: it always starts a colour code.
"""

SECTIONS["Contacting Quenbrook(tm)"] = r"""
There is no company, postal address or telephone line to call. Questions
and problem reports go to the project that maintains TARNBEK and TARNDOC:
open an issue on the issue tracker of the source repository you got the
programs from. Look through the open issues first; yours may be known.

A good report lets somebody else see what you saw:
 * what you ran: the command line, or the menu entries and keys you pressed;
 * the exit level (on Linux: echo $? straight after the run);
 * the activity log lines of that run, from "---------- Tarnbek" to the
   blank line after "Exiting With", with the categories switched on;
 * the last screen, or the output of a headless run;
 * the version (v2.01) and whether the BBS was running at the same time.
Copy the files involved (MBASES.DAT, the area's .HDR file and so on) before
you try again. Attach them only when they hold nothing private: user names
and private mail are.
"""

SECTIONS["Closing"] = r"""
To close, how TARNBEK finds its way on a Linux host, and the first night.
The examples use one tree: drive C: is /srv/bbs, the BBS main directory
C:\RG (with RENEGADE.DAT) is /srv/bbs/RG, the messages C:\RG\MSGS\.

|11Drive letters.|07 The BBS's files hold DOS paths such as C:\RG\MSGS\. Set
TARNBEK_DRIVE_C (likewise A to Z) to the host directory that stands for C:;
with TARNBEK_DRIVE_C=/srv/bbs, C:\RG\MSGS\ is /srv/bbs/RG/MSGS. Without it,
TARNBEK takes as the drive's root the nearest directory above the current
one (or the current one) that holds the path's first directory (RG here);
if there is none, the path counts as not found. A path without a drive
(\RG\MSGS\, MSGS\) is on the drive of the current directory. Names are
matched without regard to case (mbases.dat, Msgs/General.hdr are found).

|11Headless runs.|07 When standard input or output is not a terminal (cron,
systemd, a script), nothing is drawn: the text of the windows goes to
standard output as plain lines, and the pauses (the help screen's too) are
skipped. Keys may be piped in; when they run out and a key is needed,
TARNBEK ends with exit level 1 and says so on standard error.

|11The first run on your own board.|07 Back up the message bases, then:
  1. cd /srv/bbs/RG; export TARNBEK_DRIVE_C=/srv/bbs; tarnbek: the menu.
  2. Enter the Multiple Message Base Editor (key 2) once: it builds
     TARNBEK.DAT, which /D needs. There set "Days To Delete Msgs" for each
     area (P on one area, or M for all tagged ones); 0 keeps every message.
  3. Edit Twit Listing (key 1): the names whose *.MSG files /P removes.
  4. Logging Levels (key L): key 6 names the log file, e.g. TARNBEK.LOG,
     and keys 1 to 5 choose what it records.
  5. A what-if run shows what a night would do and changes no file at all:
       tarnbek /W /P /N /D
  6. Then the nightly run. The script /srv/bbs/nightly.sh:
  #!/bin/sh
  export TARNBEK_DRIVE_C=/srv/bbs
  cd /srv/bbs/RG && tarnbek /P /N /E:60 /D /B=ECHOSTAT.TXT >> tarnbek.out
  level=$?
  if [ $level -ne 0 ]; then echo "tarnbek ended with $level" >&2; fi
and in the crontab (crontab -e), every night at half past four:
  30 4 * * * /srv/bbs/nightly.sh
On DOS, use the event batch file shown under "Main Menu Operations".
Then read the activity log now and then, keep your backups fresh, and
enjoy a tidy message base.
"""


def fail(message):
    sys.exit(f"make_manual: {message}")


def body_lines(text):
    return [line.rstrip() for line in text.strip("\n").splitlines()]


def build():
    lines = body_lines(COVER)
    for title, start in TOPICS:
        if len(lines) >= start:
            fail(f"the text before {title!r} runs past line {start - 1}")
        lines += [""] * (start - 1 - len(lines))
        lines += ["|14" + title, "|09" + "─" * len(title)]
        lines += body_lines(SECTIONS[title])
    if len(lines) > MAX_LINES:
        fail(f"{len(lines)} lines; TARNDOC keeps {MAX_LINES}")
    out = bytearray()
    faults = []
    for number, line in enumerate(lines, 1):
        if re.search(r"\|(?!\d\d)", line):
            faults.append(f"line {number}: a bar that is not a colour code")
        data = line.encode("cp437")
        if len(data) > WIDTH:
            faults.append(f"line {number} has {len(data)} characters: {line!r}")
        out += data + b"\r\n"
    if faults:
        fail("\n".join(faults))
    return bytes(out)


def main():
    target = pathlib.Path(__file__).resolve().parent.parent / "doc" / "TARNBEK.DOC"
    target.parent.mkdir(exist_ok=True)
    target.write_bytes(build())
    print(f"wrote {target}")


if __name__ == "__main__":
    main()
