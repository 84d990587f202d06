# windows_text.cmake - copies a UTF-8 text file for Windows' Notepad: a byte
# order mark in front and CRLF line ends, so older Notepads, which take a
# file without the mark for the ANSI code page, show the Japanese right too.
# Use: cmake -DIN=README.ja.md -DOUT=README.ja.txt -P windows_text.cmake
file(READ "${IN}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
string(ASCII 239 187 191 bom)
file(WRITE "${OUT}" "${bom}${text}")
