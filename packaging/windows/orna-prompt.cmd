@echo off
rem The Start menu's "Orna Editor command line": a console in the install folder.
cd /d "%~dp0"
title Orna Editor command line
orna.exe --version
echo.
echo   orna help              the commands
echo   orna help COMMAND      one command and its options
echo   orna info FILE.ent     what a frame file holds
echo   orna read --port COM3 --slot 3 --what all -o copy.ent
echo.
