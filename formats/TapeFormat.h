#ifndef VORN_FORMATS_TAPE_FORMAT_H_
#define VORN_FORMATS_TAPE_FORMAT_H_

// The name and version of the tape format that the first line of every tape
// gives (docs/tape.md): {"tape": kTapeFormatName, "version": kTapeVersion}.
// Version 2 holds paths by their levels and rootText and texts that are not
// UTF-8 as their bytes; version 1 held paths as text, which cannot hold
// every path, so its tapes are refused rather than read.
inline constexpr char kTapeFormatName[] = "vorn-host-tape";
inline constexpr int kTapeVersion = 2;

#endif  // VORN_FORMATS_TAPE_FORMAT_H_
