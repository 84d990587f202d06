// system.h - what the command needs of its platform: its arguments and its
// messages in UTF-8 whatever the system's code page, and an end on a signal
// or a console event that leaves no file of its own behind. One definition
// per platform; each also holds the process's entry point, which calls
// cli_Main.
#pragma once

#include <string>
#include <vector>

// The command itself, on its arguments in UTF-8 (the program's name first).
int cli_Main(const std::vector<std::string>& args);

// Writes a message line ("\n" included) to standard error, readable on the
// console and as UTF-8 elsewhere.
void cli_WriteError(const std::string& line);
// Writes `text` to standard output, readable on the console and as UTF-8
// elsewhere; false when it could not (errno says why where it can).
bool cli_WriteOutput(const std::string& text);
// From now on what libraries write to standard error goes nowhere, and
// only cli_WriteError's lines reach it: libxlsxwriter prints its own
// "[ERROR]" lines, whose meaning the command says in its own words.
void cli_SilenceLibraries();
// A path as the platform's own messages show it: one kind of separator,
// and on one line (cli_Printable).
std::string cli_ShowPath(const std::string& path);
// Makes standard output take the CSV's bytes as they are.
void cli_BinaryStandardOutput();
// From now on every signal whose default action ends the process and that
// comes from outside it (SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGPIPE, SIGALRM,
// SIGUSR1 ...) removes the outputs in progress and ends the process by
// that signal (the shell's 128 + its number); SIGXFSZ is ignored, so that a
// write past the file size limit fails instead. On Windows, Ctrl+C,
// Ctrl+Break and closing the console end it with 128 + the number of
// SIGINT or SIGHUP. A signal ignored when the process started (nohup, a
// background job) stays ignored.
void cli_EndOnSignals();
// True when the process is alone on a console made for it that a person
// types into: Explorer's double-click, or Wine's `start`. A console shared
// with the shell or a script that started it, no console at all, or a
// standard input that is not the console answer false. `programFolder`
// gets the folder the program's file is in.
bool cli_StartedAlone(std::string& programFolder);
// Shows `prompt` on a line of its own and waits for a key on the console.
void cli_WaitForKey(const std::string& prompt);
