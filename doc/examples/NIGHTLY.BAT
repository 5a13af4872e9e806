@ECHO OFF
REM NIGHTLY.BAT: the nightly TARNBEK run from the BBS's own event, for a
REM board whose event can start TARNBEK on the same machine. A board
REM run under DOSBox or dosemu on Linux cannot start the Linux program from
REM its event: use the crontab line or the systemd timer of these examples
REM instead, at a time the event leaves the board idle.
REM
REM TARNBEK runs in the BBS main directory, the one that holds RENEGADE.DAT.
REM Its exit level: 0 done, 1 a missing file or a run-time error, 2 a job
REM refused; the activity log says which.
C:
CD \RG
TARNBEK /P /N /D /B=ECHOSTAT.TXT
IF ERRORLEVEL 2 GOTO REFUSED
IF ERRORLEVEL 1 GOTO FAILED
GOTO DONE
:REFUSED
ECHO TARNBEK refused a job: see the activity log.
GOTO DONE
:FAILED
ECHO TARNBEK stopped early: see the activity log.
:DONE
